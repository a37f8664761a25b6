/*
 * Makes things that are not ordinary files, and keeps tests from hanging on readers that take them
 * for one. A reader can be tried in a forked child, which is killed at the deadline, or run in
 * this process while a helper thread stands ready to open the pipe's other end. Both ways take
 * their deadline from `waitUntil`.
 */
#include "tests/support/FilesInTheWay.h"

#include "tests/support/Wait.h"

#include <boost/filesystem/operations.hpp>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace qv::test {
namespace {

namespace fs = boost::filesystem;

void makePipe(fs::path const& path, std::uint64_t)
{
    if (::mkfifo(path.c_str(), 0600) != 0) {
        throw std::runtime_error("mkfifo " + path.string());
    }
}

/// Bound by its name within its folder, since a socket's whole path may hold little more than 100 bytes.
void makeSocket(fs::path const& path, std::uint64_t)
{
    sockaddr_un address = {.sun_family = AF_UNIX};
    auto const name = path.filename().string();
    // A name as long as the array is refused too, because strcpy also writes a terminating zero.
    if (name.size() >= sizeof(address.sun_path)) {
        throw std::runtime_error("too long for a socket: " + name);
    }
    std::strcpy(address.sun_path, name.c_str());
    // The working folder belongs to the whole process, so it is put back before a failed bind can
    // throw, and other threads must not rely on relative paths meanwhile.
    auto const previous = fs::current_path();
    fs::current_path(path.parent_path());
    auto const socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Binding creates the file, which stays after the socket is closed. If no socket could be had,
    // bind fails on the bad descriptor and is reported below.
    bool const bound = ::bind(socket, reinterpret_cast<sockaddr const*>(&address), sizeof(address)) == 0;
    ::close(socket);
    fs::current_path(previous);
    if (!bound) {
        throw std::runtime_error("bind " + path.string());
    }
}

/// Endless, so a reader that takes it for a file never ends.
void makeDeviceLink(fs::path const& path, std::uint64_t)
{
    fs::create_symlink("/dev/zero", path);
}

void makeFolder(fs::path const& path, std::uint64_t)
{
    fs::create_directory(path);
}

void makeSparseFile(fs::path const& path, std::uint64_t limit)
{
    auto const file = ::creat(path.c_str(), 0644);
    // One byte past the limit is the smallest size to refuse: a limit of 1000 gives 1001 bytes,
    // all of them a hole.
    if (file < 0 || ::ftruncate(file, static_cast<off_t>(limit + 1)) != 0) {
        throw std::runtime_error("sparse file " + path.string());
    }
    ::close(file);
}

} // namespace

std::vector<FileInTheWay> filesInTheWay()
{
    return {
        {"named pipe", makePipe, "named pipe"},
        {"folder", makeFolder, "folder"},
        {"socket", makeSocket, "socket"},
        {"link to a device", makeDeviceLink, "device"},
        {"file past the limit", makeSparseFile, "larger than"},
    };
}

bool returnsInTime(std::function<void()> const& read)
{
    auto const child = ::fork();
    if (child == 0) {
        // The child leaves through _exit, so it neither runs the parent's exit handlers nor writes
        // out its copy of buffered output.
        read();
        ::_exit(EXIT_SUCCESS);
    }
    int status = 0;
    auto const returned = waitUntil([&] { return ::waitpid(child, &status, WNOHANG) == child; });
    if (!returned) {
        ::kill(child, SIGKILL);
        ::waitpid(child, &status, 0);
    }
    // A child that crashed or ended with another code also counts as not having returned.
    return returned && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

PipeRelease::PipeRelease(boost::filesystem::path path)
    : m_path(std::move(path))
    , m_thread([this] {
        // The thread uses the other members at once, so `m_thread` must stay the last one
        // declared.
        if (waitUntil([this] { return m_done.load(); })) {
            return;
        }
        // Set before the first opening, so that a reader let go by it already finds `wasNeeded`
        // true.
        m_needed = true;
        // Goes on until destruction, since a reader may come late or open the pipe again.
        while (!m_done) {
            // Opening the writing end without waiting succeeds only while a reader waits, and closing it ends the read.
            if (auto const writer = ::open(m_path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC); writer >= 0) {
                ::close(writer);
            }
            std::this_thread::yield();
        }
    })
{
}

PipeRelease::~PipeRelease()
{
    // Ends whichever of the two waits the thread is in; destroying it unjoined would terminate the
    // program.
    m_done = true;
    m_thread.join();
}

} // namespace qv::test
