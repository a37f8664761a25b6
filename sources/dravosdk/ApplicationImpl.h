#pragma once

#include "dravosdk/EventProcessor.h"
#include "dravosdk/IApplication.h"
#include "dravosdk/ILaunchApplication.h"
#include "dravosdk/messenger/Request.h"
#include "dravosdk/messenger/SharedContext.h"
#include "dravosdk/messenger/Subscriber.h"
#include "dravosdk/messenger/ZMQMessageRouter.h"
#include "platform/network/LoopbackGate.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dravo {

inline constexpr auto defaultDaemonEndpoint = "tcp://127.0.0.1:5146";
inline constexpr auto daemonEventEndpoint = "tcp://127.0.0.1:5563";

enum class AutoStartMode
{
    Enabled = 0,
    Disabled = 1,
};

/// The machinery behind `Application`; `IApplication` documents the operations. It needs no lock, because nothing
/// that a request reads changes after construction.
///
/// The daemon's ports are reached only through a gate that talks to them only where the user or the administrator
/// holds them: anybody may listen on a port that is free, and whoever holds the daemon's would be sent the user's
/// password. Where someone else holds one, the daemon is as good as absent, and the system log names who holds it.
class ApplicationImpl
{
public:
    /// Yields the daemon's executable, or an empty string when there is none. May throw, and may be empty.
    using DaemonPathProvider = std::function<std::string()>;

    /// The endpoint is a port on the loopback interface, "tcp://127.0.0.1:" and its number; anything else throws
    /// `std::invalid_argument`, since nobody could say who answers there.
    ApplicationImpl(std::string const& endpoint, AutoStartMode mode);
    ApplicationImpl(std::string const& endpoint, DaemonPathProvider daemonPathProvider);

    void shutDown() { m_context.get().shutdown(); }

    Task<void> startLoginUI();
    Task<bool> isConnectedToDaemon();
    Task<bool> isConnectedToSoundsApi();
    bool isDaemonInstalled();
    Task<bool> isLoggedIn();
    Task<void> login(user::Credentials const& credentials);
    Task<void> logout();

    Task<SoundSearchResponse> soundSearch(SoundSearchRequest const& request);
    Task<std::string> soundsDownloadPath();
    Task<std::string> soundDownloadUrl(unsigned long long soundId);

    Task<std::string> downloadProductInfoXml();
    Task<std::vector<std::string>> retrieveSyncEvents(SyncEventsRequest const& request);
    Task<std::string> registerSyncApplication(SyncApplicationRequest const& request);
    Task<std::vector<ProductInfo>> getDeployableProducts();
    Task<std::vector<ProductInfo>> getAvailableUpdates();
    Task<DeploymentID> deploy(ProductId const& product);
    Task<DeploymentID> update(ProductId const& product);
    Task<void> pauseDownload(DeploymentID const& deployment);
    Task<void> resumeDownload(DeploymentID const& deployment);
    Task<void> cancelDownload(DeploymentID const& deployment);
    Task<std::vector<OwnedProduct>> getOwnedProducts();
    Task<std::vector<KnownProduct>> getProductList();
    Task<void> uninstall(ProductId const& product);

    void registerDownloadEnqueuedCallback(DeploymentCallback const& callback);
    void registerDownloadStartedCallback(DeploymentCallback const& callback);
    void registerDownloadProgressCallback(DeploymentProgressCallback const& callback);
    void registerDownloadSuccessCallback(DeploymentCallback const& callback);
    void registerDownloadFailureCallback(DeploymentFailureCallback const& callback);
    void registerInstallationStartedCallback(DeploymentCallback const& callback);
    void registerInstallationSuccessCallback(DeploymentCallback const& callback);
    void registerInstallationFailureCallback(DeploymentFailureCallback const& callback);
    void registerPreDownloadCheckFailureCallback(PreDownloadCheckFailureCallback const& callback);
    void registerDaemonStatusCallback(DaemonStatusCallback const& callback);

    Task<std::vector<ProductInfo>> getSystemUpdates();
    Task<DeploymentID> deploySystemUpdate();

    Task<DeviceCodeLoginResponse> deviceCodeLogin(std::string const& clientName);
    Task<CheckForAccessResponse> checkForAccess();
    Task<UserInfo> userInfo();
    Task<Auth0AccessTokenResponse> auth0Login(std::string const& authCode, std::string const& codeVerifier,
                                              std::string const& redirectUri);
    Task<Auth0AccessTokenResponse> auth0getTokens();
    Task<void> auth0Logout();
    Task<ApiConnectionStatus> apiConnectionStatus();
    Task<Preferences> getPreferences();
    Task<Preferences> setPreferences(Preferences const& preferences);

    void registerUninstallStartedCallback(UninstallCallback const& callback);
    void registerUninstallSucceededCallback(UninstallCallback const& callback);
    void registerUninstallFailedCallback(UninstallFailureCallback const& callback);

private:
    /// Sends `request` and hands the reply to `convert`, each on a thread of its own. Both threads may outlive this
    /// object, so `convert` must not refer to it.
    template <typename Converter>
    auto async_request(messenger::DravoMessage const& request, Converter convert, std::chrono::milliseconds timeout);

    /// Hands each event that `parse` is made for to `handle`.
    template <typename Parser, typename Handler>
    void onEvent(Parser const& parse, Handler handle);

    [[nodiscard]] messenger::RelaunchPredicate makeRelaunchPredicate() const;

    // The order matters: the event and router threads are stopped through the context, so it is shut down last.
    messenger::SharedContext m_context;
    qv::platform::LoopbackGate m_gate;
    messenger::ConnectionFactory m_connectionFactory;
    std::unique_ptr<messenger::ZMQMessageRouter> m_router;
    std::shared_ptr<utils::ILaunchApplication> m_launcher;
    DaemonPathProvider m_daemonPathProvider;
    messenger::Subscriber m_subscriber;
    EventProcessor m_eventProcessor;
};

} // namespace dravo
