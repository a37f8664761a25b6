#include "helper/InstallerOutput.h"

#include "platform/Root.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdlib>
#include <utility>

namespace qv::cloud::helper::detail {

namespace {

using namespace std::chrono_literals;
using platform::FileDescriptor;

constexpr auto pollInterval = 50ms;
constexpr std::size_t bufferSize = 1024;

bool arrivesWithin(std::shared_future<InstallerResult> const& result, std::chrono::milliseconds time)
{
    return result.wait_for(time) == std::future_status::ready;
}

/// Sets `name` only when the file has been made.
FileDescriptor createUniqueFile(char const* nameTemplate, std::string& name)
{
    auto const folder = platform::temporaryFolder();
    if (!folder) {
        return {};
    }
    auto path = (*folder / nameTemplate).string();
    FileDescriptor file(::mkostemp(path.data(), O_CLOEXEC));
    if (file) {
        name = std::move(path);
    }
    return file;
}

} // namespace

InstallerOutput::InstallerOutput(Client::LineCallback onLine)
    : m_onLine(std::move(onLine))
{
    if (createUniqueFile("qvi.stdout.XXXXXX", m_pipeName)) {
        ::unlink(m_pipeName.c_str());
    }
    m_errorFile = createUniqueFile("qvi.stderr.XXXXXX", m_errorFileName);
}

InstallerOutput::~InstallerOutput()
{
    // The helper deletes the pipe, unless it was killed first.
    ::unlink(m_pipeName.c_str());
    ::unlink(m_errorFileName.c_str());
}

void InstallerOutput::read(std::shared_future<InstallerResult> const& result)
{
    if (auto const pipe = awaitPipe(result)) {
        readPipe(pipe, result);
    }
    readErrorFile();
    if (m_callbackFailure) {
        std::rethrow_exception(m_callbackFailure);
    }
}

FileDescriptor InstallerOutput::awaitPipe(std::shared_future<InstallerResult> const& result) const
{
    // No output is missed by giving up: the helper starts the installer only once the pipe has a reader.
    do {
        if (auto pipe = FileDescriptor::open(m_pipeName, O_RDONLY | O_NONBLOCK)) {
            return pipe;
        }
    } while (!arrivesWithin(result, pollInterval));
    return {};
}

void InstallerOutput::readPipe(FileDescriptor const& pipe, std::shared_future<InstallerResult> const& result)
{
    for (auto done = false; !done;) {
        pollfd wait{.fd = pipe.get(), .events = POLLIN};
        ::poll(&wait, 1, static_cast<int>(pollInterval.count()));
        drain(pipe);
        // At end of file poll() no longer waits, so the result has to be waited for instead.
        auto const atEnd = (wait.revents & POLLHUP) != 0;
        done = arrivesWithin(result, atEnd ? pollInterval : 0ms);
    }
    // Only what is there by now: a process that the installer left running may keep the pipe open for good.
    drain(pipe);
    if (!m_unfinishedLine.empty()) {
        deliver(m_unfinishedLine);
    }
}

void InstallerOutput::drain(FileDescriptor const& pipe)
{
    std::array<char, bufferSize> buffer{};
    for (;;) {
        auto const count = ::read(pipe.get(), buffer.data(), buffer.size());
        if (count <= 0) {
            return;
        }
        deliverWholeLines({buffer.data(), static_cast<std::size_t>(count)});
    }
}

void InstallerOutput::deliverWholeLines(std::string_view chunk)
{
    for (auto end = chunk.find('\n'); end != std::string_view::npos; end = chunk.find('\n')) {
        deliver(std::exchange(m_unfinishedLine, {}).append(chunk.substr(0, end)));
        chunk.remove_prefix(end + 1);
    }
    m_unfinishedLine += chunk;
}

void InstallerOutput::readErrorFile()
{
    constexpr auto longestLine = bufferSize - 1;

    auto const contents = m_errorFile.readAll().value_or("");
    for (std::string_view rest = contents; !rest.empty();) {
        auto const line = rest.substr(0, std::min(rest.find('\n'), longestLine - 1) + 1);
        deliver(std::string(line));
        rest.remove_prefix(line.size());
    }
}

void InstallerOutput::deliver(std::string const& line)
{
    if (m_callbackFailure) {
        return;
    }
    try {
        m_onLine(line);
    } catch (...) {
        m_callbackFailure = std::current_exception();
    }
}

} // namespace qv::cloud::helper::detail
