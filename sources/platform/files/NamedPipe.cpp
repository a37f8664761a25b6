/*
 * Carries bytes one way between two processes through a named pipe: the writing end retries its
 * open until a reader is there or time runs out, while the reading end opens without waiting and
 * then alternates between a bounded poll and a read that cannot block.
 */
#include "platform/files/NamedPipe.h"

#include "platform/files/Files.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <climits>
#include <thread>
#include <utility>

namespace qv::platform {

namespace {

constexpr std::chrono::milliseconds readerPollInterval{5};

} // namespace

bool createNamedPipe(Folder const& folder, std::string const& name)
{
    return folder.makePipe(name, readableByAll);
}

FileDescriptor openPipeForWriting(Folder const& folder, std::string const& name, std::chrono::milliseconds timeLimit)
{
    // A plain open would wait for a reader without limit.
    auto const deadline = std::chrono::steady_clock::now() + timeLimit;
    for (;;) {
        if (auto pipe = folder.openPipeForWriting(name)) {
            // Clearing the status flags drops O_NONBLOCK, so later writes wait at a full pipe
            // instead of failing with EAGAIN.
            return ::fcntl(pipe.get(), F_SETFL, 0) == 0 ? std::move(pipe) : FileDescriptor();
        }
        // ENXIO means that no reader has the pipe open yet; another error ends the wait at once.
        // The deadline is checked after the attempt, so a limit of 0 still tries once.
        if (errno != ENXIO || std::chrono::steady_clock::now() >= deadline) {
            return {};
        }
        std::this_thread::sleep_for(readerPollInterval);
    }
}

FileDescriptor openPipeForReading(boost::filesystem::path const& path)
{
    // O_NONBLOCK stays set on the descriptor, and `readFromPipe` relies on it to return at once
    // from an empty pipe.
    return FileDescriptor::open(path, O_RDONLY | O_NONBLOCK);
}

bool waitForPipe(FileDescriptor const& pipe, std::chrono::milliseconds timeLimit)
{
    pollfd wait{.fd = pipe.get(), .events = POLLIN};
    ::poll(&wait, 1, static_cast<int>(timeLimit.count()));
    // True after a timeout as well, so it does not promise data. `poll` reports POLLHUP without
    // being asked for it.
    return (wait.revents & POLLHUP) == 0;
}

std::string readFromPipe(FileDescriptor const& pipe)
{
    std::array<char, PIPE_BUF> buffer;
    // End of file (0) and an empty pipe (-1 with EAGAIN) both give an empty string; `waitForPipe`
    // tells them apart.
    auto const count = ::read(pipe.get(), buffer.data(), buffer.size());
    return count > 0 ? std::string(buffer.data(), static_cast<std::size_t>(count)) : std::string();
}

} // namespace qv::platform
