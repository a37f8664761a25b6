#include "helper/Client.h"

#include "helper/HelperToolInstaller.h"
#include "helper/InstallerOutput.h"
#include "platform/MainThread.h"
#include "platform/SystemLog.h"
#include "platform/service/ServiceConnection.h"

#include <boost/filesystem/operations.hpp>

#include <functional>
#include <utility>

namespace qv::cloud::helper {

namespace {

using Reply = std::optional<XPCObject>;

/// An empty callback would fail only once the reply arrives on the main thread, where nothing can catch it; so it fails
/// here, as it does at once when there is no helper.
template <typename Callback>
Callback required(Callback callback)
{
    if (!callback) {
        throw std::bad_function_call();
    }
    return callback;
}

/// Bound to the log of the connection's own root, since an event can come at any time.
platform::ServiceConnection::EventHandler connectionEventLogger()
{
    return [file = platform::systemLogFile()](platform::ServiceConnection::Event const& event) {
        auto const* const prefix = event.isError ? "XPC event handler (error): " : "XPC event handler: ";
        platform::writeSystemLog(platform::LogPriority::Warning, prefix + event.description, file);
    };
}

} // namespace

Client& Client::instance()
{
    static Client client;
    return client;
}

Client::Client()
{
    connect();
}

Client::~Client() = default;

bool Client::serviceInstalled()
{
    platform::Service const service(helperLabel);
    return exists(service.jobFile()) && exists(service.executable());
}

bool Client::installService()
{
    std::scoped_lock const lock(m_installMutex);
    auto const blessed = detail::HelperToolInstaller().blessed();
    if (blessed) {
        connect();
    }
    return blessed;
}

void Client::serviceVersion(VersionCallback callback)
{
    send(versionRequest(), [callback = required(std::move(callback))](XPCObject const& reply) {
        callback(fromXPCObject<VersionResponse>(reply).version);
    });
}

void Client::selfUninstall(ResultCallback callback)
{
    sendForResult(toXPCObject(SelfUninstallRequest{}), std::move(callback));
}

void Client::defaultsWrite(std::string const& domain, std::string const& key, std::string const& value,
                           ResultCallback callback)
{
    sendForResult(toXPCObject(DefaultsWriteRequest<std::string>{domain, key, value}), std::move(callback));
}

void Client::defaultsWrite(std::string const& domain, std::string const& key, int value, ResultCallback callback)
{
    sendForResult(toXPCObject(DefaultsWriteRequest<std::int32_t>{domain, key, value}), std::move(callback));
}

bool Client::defaultsWriteSync(std::string const& domain, std::string const& key, std::string const& value)
{
    return sendAndWait(toXPCObject(DefaultsWriteRequest<std::string>{domain, key, value}));
}

bool Client::defaultsWriteSync(std::string const& domain, std::string const& key, int value)
{
    return sendAndWait(toXPCObject(DefaultsWriteRequest<std::int32_t>{domain, key, value}));
}

void Client::createDir(Path const& path, ResultCallback callback)
{
    sendForResult(toXPCObject(CreateDirRequest{path.string()}), std::move(callback));
}

bool Client::createDirSync(Path const& path)
{
    return sendAndWait(toXPCObject(CreateDirRequest{path.string()}));
}

void Client::remove(Path const& path, bool recursive, ResultCallback callback)
{
    sendForResult(toXPCObject(RemoveRequest{path.string(), recursive}), std::move(callback));
}

bool Client::removeSync(Path const& path, bool recursive)
{
    return sendAndWait(toXPCObject(RemoveRequest{path.string(), recursive}));
}

void Client::copyFile(Path const& source, Path const& destination, bool overwrite, ResultCallback callback)
{
    sendForResult(toXPCObject(CopyFileRequest{source.string(), destination.string(), overwrite}), std::move(callback));
}

bool Client::copyFileSync(Path const& source, Path const& destination, bool overwrite)
{
    return sendAndWait(toXPCObject(CopyFileRequest{source.string(), destination.string(), overwrite}));
}

void Client::extractArchive(Path const& source, Path const& destination, std::vector<std::string> const& options,
                            ResultCallback callback)
{
    sendForResult(toXPCObject(ExtractArchiveRequest{source.string(), destination.string(), options}),
                  std::move(callback));
}

bool Client::extractArchiveSync(Path const& source, Path const& destination, std::vector<std::string> const& options)
{
    return sendAndWait(toXPCObject(ExtractArchiveRequest{source.string(), destination.string(), options}));
}

void Client::expandPackage(Path const& source, Path const& destination, ResultCallback callback)
{
    sendForResult(toXPCObject(ExpandPackageRequest{source.string(), destination.string()}), std::move(callback));
}

bool Client::expandPackageSync(Path const& source, Path const& destination)
{
    return sendAndWait(toXPCObject(ExpandPackageRequest{source.string(), destination.string()}));
}

InstallerResult Client::runInstaller(std::vector<std::string> const& arguments, LineCallback const& onLine)
{
    // Else an installation without output would run, and one with output would end in the exception afterwards.
    detail::InstallerOutput output(required(onLine));
    std::promise<InstallerResult> promise;
    auto const result = promise.get_future().share();

    auto reader = std::async(std::launch::async, [&output, result] { output.read(result); });
    runInstallerImpl(arguments, output.pipeName(), output.errorFileName(), std::move(promise));
    reader.get();
    return result.get();
}

void Client::runInstallerImpl(std::vector<std::string> const& arguments, std::string const& outputName,
                              std::string const& errorFileName, std::promise<InstallerResult> result)
{
    auto const helper = connection();
    if (!helper) {
        result.set_value({InstallCode::HelperMissing});
        return;
    }
    helper->send(toXPCObject(fromArgs(arguments, outputName, errorFileName)),
                 [promise = std::make_shared<std::promise<InstallerResult>>(std::move(result))](Reply const& reply) {
                     promise->set_value({reply ? fromXPCObject<RunInstallerResponse>(*reply).returnCode
                                               : InstallCode::ConnectionLost});
                 });
}

void Client::connect()
{
    if (!serviceInstalled()) {
        return;
    }
    auto other = std::make_shared<platform::ServiceConnection>(platform::Service(helperLabel), connectionEventLogger());
    // The lock is gone before the old connection is, since that waits for handlers that may send again.
    std::scoped_lock const lock(m_connectionMutex);
    m_connection.swap(other);
}

std::shared_ptr<platform::ServiceConnection> Client::connection()
{
    if (!serviceInstalled()) {
        return nullptr;
    }
    std::scoped_lock const lock(m_connectionMutex);
    return m_connection;
}

void Client::send(XPCObject request, std::function<void(XPCObject const& reply)> onReply)
{
    auto const helper = connection();
    if (!helper) {
        onReply({});
        return;
    }
    helper->send(std::move(request), [onReply = std::move(onReply)](Reply reply) {
        platform::postToMainThread([onReply, reply = std::move(reply)] { onReply(reply.value_or(XPCObject())); });
    });
}

void Client::sendForResult(XPCObject request, ResultCallback callback)
{
    send(std::move(request), [callback = required(std::move(callback))](XPCObject const& reply) {
        callback(fromXPCObject<SimpleResponse>(reply).success);
    });
}

bool Client::sendAndWait(XPCObject request)
{
    auto const helper = connection();
    if (!helper) {
        return false;
    }
    // Completed on the connection's thread: at quit the main thread waits for the workers that call this.
    auto const promise = std::make_shared<std::promise<bool>>();
    auto success = promise->get_future();
    helper->send(std::move(request), [promise](Reply const& reply) {
        promise->set_value(fromXPCObjectVoidPtr<SimpleResponse>(reply ? &*reply : nullptr).success);
    });
    return success.get();
}

} // namespace qv::cloud::helper
