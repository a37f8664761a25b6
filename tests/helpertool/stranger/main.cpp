// A program that is not the helper's client: it opens connections to the helper's socket, sends the same bytes on each,
// says "sent", and then "answered" if the helper answered any of them or "refused" once it has closed them all. Its
// tests pad copies of it to the size that they need.
//
//     helper_stranger SOCKET REQUEST-FILE [CONNECTIONS]

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

int connectTo(char const* path)
{
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    std::strncpy(address.sun_path, path, sizeof address.sun_path - 1);
    auto const socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (socket < 0 || ::connect(socket, reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        std::perror(path);
        std::exit(EXIT_FAILURE);
    }
    return socket;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: helper_stranger SOCKET REQUEST-FILE [CONNECTIONS]\n";
        return EXIT_FAILURE;
    }
    std::ifstream file(argv[2], std::ios::binary);
    std::string const request{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    auto const count = argc > 3 ? std::atoi(argv[3]) : 1;

    std::vector<int> connections;
    for (int index = 0; index < count; ++index) {
        connections.push_back(connectTo(argv[1]));
        // A connection that the helper has refused already is closed at its end.
        if (::send(connections.back(), request.data(), request.size(), MSG_NOSIGNAL)
                != static_cast<ssize_t>(request.size())
            && errno != EPIPE && errno != ECONNRESET) {
            std::perror("send");
            return EXIT_FAILURE;
        }
    }
    std::cout << "sent" << std::endl;

    auto answered = false;
    for (auto const connection : connections) {
        char first = 0;
        answered = ::recv(connection, &first, 1, 0) > 0 || answered;
    }
    std::cout << (answered ? "answered" : "refused") << std::endl;
    return EXIT_SUCCESS;
}
