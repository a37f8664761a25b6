#pragma once

#include "dravosdk/AccountRecords.h"
#include "dravosdk/EventRecords.h"
#include "dravosdk/Exception.h"
#include "dravosdk/Identifiers.h"
#include "dravosdk/ProductRecords.h"
#include "dravosdk/SoundRecords.h"
#include "dravosdk/Task.h"

#include <string>
#include <vector>

namespace dravo {

/// Everything that a client can ask of the Dravo daemon. Safe to call from any thread.
///
/// An operation that returns a `Task` returns at once. Its future rethrows `NotLoggedInException` when the daemon
/// wants a log-in or refuses one, and `Exception` for a time-out, an unusable reply or any other error of the daemon.
/// A lack of sockets or threads arrives unchanged, as another `std::exception`.
///
/// Each kind of event has one callback, which must not be empty and which a later registration replaces. Callbacks
/// run on the event thread, one at a time and in order of arrival, and may throw nothing but `Exception`.
class IApplication
{
public:
    virtual ~IApplication() = default;

    // Session and status

    /// Asks the daemon for its log-in program and starts it in the background.
    virtual Task<void> startLoginUI() = 0;
    /// Yields false, and never a `dravo::Exception`, for a daemon that is absent, slow, incompatible or failing.
    virtual Task<bool> isConnectedToDaemon() = 0;
    virtual Task<bool> isConnectedToSoundsApi() = 0;
    /// Whether there is a daemon to relaunch. Sends no request and never throws.
    virtual bool isDaemonInstalled() = 0;
    virtual Task<bool> isLoggedIn() = 0;
    virtual Task<void> login(user::Credentials const& credentials) = 0;
    virtual Task<void> logout() = 0;

    // Sound library

    /// The call itself throws `dravo::Exception` when a value of the request lies outside its enumeration.
    virtual Task<SoundSearchResponse> soundSearch(SoundSearchRequest const& request) = 0;
    virtual Task<std::string> soundsDownloadPath() = 0;
    virtual Task<std::string> soundDownloadUrl(unsigned long long soundId) = 0;

    // Products and deployments

    /// Yields the path of the downloaded file.
    virtual Task<std::string> downloadProductInfoXml() = 0;
    /// Yields the modified paths.
    virtual Task<std::vector<std::string>> retrieveSyncEvents(SyncEventsRequest const& request) = 0;
    /// Yields the application's download folder.
    virtual Task<std::string> registerSyncApplication(SyncApplicationRequest const& request) = 0;
    virtual Task<std::vector<ProductInfo>> getDeployableProducts() = 0;
    virtual Task<std::vector<ProductInfo>> getAvailableUpdates() = 0;
    /// Completes once the deployment has started; its progress and outcome arrive as events.
    virtual Task<DeploymentID> deploy(ProductId const& product) = 0;
    virtual Task<DeploymentID> update(ProductId const& product) = 0;
    virtual Task<void> pauseDownload(DeploymentID const& deployment) = 0;
    virtual Task<void> resumeDownload(DeploymentID const& deployment) = 0;
    virtual Task<void> cancelDownload(DeploymentID const& deployment) = 0;
    virtual Task<std::vector<OwnedProduct>> getOwnedProducts() = 0;
    virtual Task<std::vector<KnownProduct>> getProductList() = 0;
    /// Completes once the daemon has accepted the request; the outcome arrives as an event.
    virtual Task<void> uninstall(ProductId const& product) = 0;

    // Deployment and daemon events

    virtual void registerDownloadEnqueuedCallback(DeploymentCallback const& callback) = 0;
    virtual void registerDownloadStartedCallback(DeploymentCallback const& callback) = 0;
    virtual void registerDownloadProgressCallback(DeploymentProgressCallback const& callback) = 0;
    virtual void registerDownloadSuccessCallback(DeploymentCallback const& callback) = 0;
    virtual void registerDownloadFailureCallback(DeploymentFailureCallback const& callback) = 0;
    virtual void registerInstallationStartedCallback(DeploymentCallback const& callback) = 0;
    virtual void registerInstallationSuccessCallback(DeploymentCallback const& callback) = 0;
    virtual void registerInstallationFailureCallback(DeploymentFailureCallback const& callback) = 0;
    virtual void registerPreDownloadCheckFailureCallback(PreDownloadCheckFailureCallback const& callback) = 0;
    virtual void registerDaemonStatusCallback(DaemonStatusCallback const& callback) = 0;

    // System updates

    virtual Task<std::vector<ProductInfo>> getSystemUpdates() = 0;
    virtual Task<DeploymentID> deploySystemUpdate() = 0;

    // Account and preferences

    virtual Task<DeviceCodeLoginResponse> deviceCodeLogin(std::string const& clientName) = 0;
    virtual Task<CheckForAccessResponse> checkForAccess() = 0;
    virtual Task<UserInfo> userInfo() = 0;
    /// Has the daemon exchange an authorization code with its proof key (RFC 7636) for tokens.
    virtual Task<Auth0AccessTokenResponse> auth0Login(std::string const& authCode, std::string const& codeVerifier,
                                                      std::string const& redirectUri) = 0;
    virtual Task<Auth0AccessTokenResponse> auth0getTokens() = 0;
    virtual Task<void> auth0Logout() = 0;
    virtual Task<ApiConnectionStatus> apiConnectionStatus() = 0;
    virtual Task<Preferences> getPreferences() = 0;
    /// Yields the preferences now in force, which need not equal the argument.
    virtual Task<Preferences> setPreferences(Preferences const& preferences) = 0;

    // Uninstallation events

    virtual void registerUninstallStartedCallback(UninstallCallback const& callback) = 0;
    virtual void registerUninstallSucceededCallback(UninstallCallback const& callback) = 0;
    virtual void registerUninstallFailedCallback(UninstallFailureCallback const& callback) = 0;
};

} // namespace dravo
