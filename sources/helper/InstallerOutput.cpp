#include "helper/InstallerOutput.h"

#include "platform/Root.h"
#include "platform/files/Files.h"
#include "platform/files/NamedPipe.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <chrono>
#include <utility>

namespace qv::cloud::helper::detail {

namespace {

using namespace std::chrono_literals;
using platform::FileDescriptor;

constexpr auto pollInterval = 50ms;
constexpr std::size_t longestErrorLine = 1023;

bool arrivesWithin(std::shared_future<InstallerResult> const& result, std::chrono::milliseconds time)
{
    return result.wait_for(time) == std::future_status::ready;
}

std::optional<platform::UniqueFile> createTemporaryFile(char const* prefix)
{
    auto const folder = platform::temporaryFolder();
    return folder ? platform::createUniqueFile(*folder / prefix) : std::nullopt;
}

} // namespace

InstallerOutput::InstallerOutput(Client::LineCallback onLine)
    : m_onLine(std::move(onLine))
{
    if (auto const file = createTemporaryFile("qvi.stdout.")) {
        m_pipeName = file->path.string();
        platform::removeFile(m_pipeName);
    }
    if (auto file = createTemporaryFile("qvi.stderr.")) {
        m_errorFileName = file->path.string();
        m_errorFile = std::move(file->descriptor);
    }
}

InstallerOutput::~InstallerOutput()
{
    // The helper deletes the pipe, unless it was killed first.
    platform::removeFile(m_pipeName);
    platform::removeFile(m_errorFileName);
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
        if (auto pipe = platform::openPipeForReading(m_pipeName)) {
            return pipe;
        }
    } while (!arrivesWithin(result, pollInterval));
    return {};
}

void InstallerOutput::readPipe(FileDescriptor const& pipe, std::shared_future<InstallerResult> const& result)
{
    for (auto done = false; !done;) {
        auto const atEnd = !platform::waitForPipe(pipe, pollInterval);
        drain(pipe);
        // At its end the pipe no longer makes us wait, so the result has to be waited for instead.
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
    for (auto chunk = platform::readFromPipe(pipe); !chunk.empty(); chunk = platform::readFromPipe(pipe)) {
        deliverWholeLines(chunk);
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
    auto const contents = m_errorFile.readAll().value_or("");
    for (std::string_view rest = contents; !rest.empty();) {
        auto const line = rest.substr(0, std::min(rest.find('\n'), longestErrorLine - 1) + 1);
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
