#pragma once

#include "helpertool/common/Common.h"
#include "libs/commons/VersionNumber.h"

#include <boost/filesystem/path.hpp>

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qv::platform {
class ServiceConnection;
}

namespace qv::cloud::helper {

struct InstallerResult
{
    InstallCode code = InstallCode::Success;

    [[nodiscard]] bool succeeded() const { return code == InstallCode::Success; }
};

/// The application's only road to the privileged helper tool. Safe to call from any thread.
///
/// Every asynchronous operation ends in exactly one callback: on the main thread, or at once on the caller's thread
/// when the helper is not installed. The blocking forms return what that callback would get, and do not need the main
/// thread. An empty callback is refused with `std::bad_function_call` on the caller's thread, and nothing is sent. A
/// missing helper and a lost connection read as false, or as version 0.0.0.0; once lost, the connection is made anew
/// only by `installService`. The helper serves requests in order, so one may wait for a whole installation.
class Client
{
public:
    using Path = boost::filesystem::path;
    using ResultCallback = std::function<void(bool success)>;
    using VersionCallback = std::function<void(commons::VersionNumber version)>;
    using LineCallback = std::function<void(std::string const& line)>;

    [[nodiscard]] static Client& instance();

    Client(Client const&) = delete;
    Client& operator=(Client const&) = delete;

    /// Whether the helper's executable and job file exist. Throws `boost::filesystem::filesystem_error` when that
    /// cannot be told, as does every operation below.
    [[nodiscard]] static bool serviceInstalled();

    /// Installs the helper that the application bundle carries and connects to it. False when that is refused or fails.
    [[nodiscard]] bool installService();

    void serviceVersion(VersionCallback callback);
    void selfUninstall(ResultCallback callback);

    /// Writes into the all-users preferences. The helper puts "com.velmora." in front of a domain that lacks it.
    void defaultsWrite(std::string const& domain, std::string const& key, std::string const& value,
                       ResultCallback callback);
    void defaultsWrite(std::string const& domain, std::string const& key, int value, ResultCallback callback);
    [[nodiscard]] bool defaultsWriteSync(std::string const& domain, std::string const& key, std::string const& value);
    [[nodiscard]] bool defaultsWriteSync(std::string const& domain, std::string const& key, int value);

    void createDir(Path const& path, ResultCallback callback);
    [[nodiscard]] bool createDirSync(Path const& path);

    void remove(Path const& path, bool recursive, ResultCallback callback);
    [[nodiscard]] bool removeSync(Path const& path, bool recursive);

    void copyFile(Path const& source, Path const& destination, bool overwrite, ResultCallback callback);
    [[nodiscard]] bool copyFileSync(Path const& source, Path const& destination, bool overwrite);

    void extractArchive(Path const& source, Path const& destination, std::vector<std::string> const& options,
                        ResultCallback callback);
    [[nodiscard]] bool extractArchiveSync(Path const& source, Path const& destination,
                                          std::vector<std::string> const& options);

    void expandPackage(Path const& source, Path const& destination, ResultCallback callback);
    [[nodiscard]] bool expandPackageSync(Path const& source, Path const& destination);

    /// Runs the system's package installer with `arguments` and waits for it.
    ///
    /// `onLine` runs on a reader thread: first for each line of the output, without its newline, then for each line of
    /// the error output, with it. If it throws it gets no further lines, and the exception leaves this function once
    /// the installer has ended.
    [[nodiscard]] InstallerResult runInstaller(std::vector<std::string> const& arguments, LineCallback const& onLine);

private:
    Client();
    ~Client();

    void connect();
    /// Null while the helper is missing.
    [[nodiscard]] std::shared_ptr<platform::ServiceConnection> connection();

    /// `onReply` gets an empty dictionary, which reads as failure, when there is no helper or no reply.
    void send(XPCObject request, std::function<void(XPCObject const& reply)> onReply);
    void sendForResult(XPCObject request, ResultCallback callback);
    [[nodiscard]] bool sendAndWait(XPCObject request);
    void runInstallerImpl(std::vector<std::string> const& arguments, std::string const& outputName,
                          std::string const& errorFileName, std::promise<InstallerResult> result);

    std::mutex m_installMutex;
    std::mutex m_connectionMutex;
    std::shared_ptr<platform::ServiceConnection> m_connection;
};

} // namespace qv::cloud::helper
