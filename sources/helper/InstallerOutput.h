#pragma once

#include "helper/Client.h"
#include "platform/files/FileDescriptor.h"

#include <boost/filesystem/path.hpp>

#include <exception>
#include <future>
#include <string>
#include <string_view>

namespace qv::cloud::helper::detail {

/// The pipe and the error file through which one installation's output comes back from the helper. Neither outlives
/// the object. It may be used by one thread at a time.
class InstallerOutput
{
public:
    /// Chooses the pipe's name and creates the error file. A name stays empty when that fails, which the helper answers
    /// with the code for it.
    explicit InstallerOutput(Client::LineCallback onLine);
    ~InstallerOutput();

    InstallerOutput(InstallerOutput const&) = delete;
    InstallerOutput& operator=(InstallerOutput const&) = delete;

    [[nodiscard]] std::string const& pipeName() const { return m_pipeName; }
    [[nodiscard]] std::string const& errorFileName() const { return m_errorFileName; }

    /// Delivers the pipe's lines until `result` is in and the pipe is empty, then those of the error file. An exception
    /// from the callback is thrown only at the end, because an installer that nobody reads would block or die.
    void read(std::shared_future<InstallerResult> const& result);

private:
    [[nodiscard]] platform::FileDescriptor awaitPipe(std::shared_future<InstallerResult> const& result) const;
    void readPipe(platform::FileDescriptor const& pipe, std::shared_future<InstallerResult> const& result);
    void drain(platform::FileDescriptor const& pipe);
    void deliverWholeLines(std::string_view chunk);
    void readErrorFile();
    void deliver(std::string const& line);

    Client::LineCallback m_onLine;
    std::string m_pipeName;
    std::string m_errorFileName;
    platform::FileDescriptor m_errorFile;
    std::string m_unfinishedLine;
    std::exception_ptr m_callbackFailure;
};

} // namespace qv::cloud::helper::detail
