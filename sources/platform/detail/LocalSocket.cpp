#include "platform/detail/LocalSocket.h"

#include "platform/ShortSocketPath.h"

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace qv::platform::detail {

namespace {

using AddressCall = int (*)(int, sockaddr const*, socklen_t);

FileDescriptor openSocket(boost::filesystem::path const& path, AddressCall attach)
{
    ShortSocketPath const alias(path);
    auto const& shortPath = alias.path().string();
    sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
    if (shortPath.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return {};
    }
    shortPath.copy(address.sun_path, shortPath.size());

    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket || attach(socket.get(), reinterpret_cast<sockaddr const*>(&address), sizeof address) != 0) {
        return {};
    }
    return socket;
}

} // namespace

FileDescriptor listenAt(boost::filesystem::path const& path)
{
    ::unlink(path.c_str());
    auto socket = openSocket(path, ::bind);
    if (!socket || ::chmod(path.c_str(), S_IRUSR | S_IWUSR) != 0 || ::listen(socket.get(), SOMAXCONN) != 0) {
        return {};
    }
    return socket;
}

FileDescriptor connectTo(boost::filesystem::path const& path)
{
    return openSocket(path, ::connect);
}

} // namespace qv::platform::detail
