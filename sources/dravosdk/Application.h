/*
 * Declares the concrete IApplication behind a pointer to its implementation, so that the class
 * definition names nothing of the messaging beneath it. Requests return a Task, which pairs the id
 * of the request with a future for the reply, while events reach the caller through registered
 * callbacks. A deployment uses both: deploy() or update() yields an id, and the callbacks then
 * report under it.
 */
#pragma once

#include "dravosdk/IApplication.h"

#include <memory>

namespace dravo {

// Left incomplete on purpose: a change to the implementation's members does not force the users of
// this header to recompile.
class ApplicationImpl;

/// The client of the daemon on this machine. It runs from construction to destruction, whether or not the daemon does.
/// Requests still in flight at destruction fail with `Exception`. Safe to call from any thread.
class Application final : public IApplication
{
public:
    /// With `autoStart`, a request that goes unanswered starts the installed daemon and waits once more.
    explicit Application(bool autoStart);
    // Must be defined where ApplicationImpl is complete, so it cannot be defaulted in the class.
    ~Application() override;

    // One object owns the connection to the daemon. Declaring these also suppresses the implicit
    // moves, so m_impl is never left empty by a move.
    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    /// Fails the requests in flight and all later ones, as destruction would, for an owner whose other threads still
    /// wait.
    void shutDown();

    Task<void> startLoginUI() override;
    Task<bool> isConnectedToDaemon() override;
    Task<bool> isConnectedToSoundsApi() override;
    // The one query that returns its answer directly, because it looks at the local installation
    // and sends nothing.
    bool isDaemonInstalled() override;
    Task<bool> isLoggedIn() override;
    Task<void> login(user::Credentials const& credentials) override;
    Task<void> logout() override;

    // The requests take their arguments by reference, but the message is built from them before
    // the call returns.
    Task<SoundSearchResponse> soundSearch(SoundSearchRequest const& request) override;
    Task<std::string> soundsDownloadPath() override;
    Task<std::string> soundDownloadUrl(unsigned long long soundId) override;

    Task<std::string> downloadProductInfoXml() override;
    Task<std::vector<std::string>> retrieveSyncEvents(SyncEventsRequest const& request) override;
    Task<std::string> registerSyncApplication(SyncApplicationRequest const& request) override;
    Task<std::vector<ProductInfo>> getDeployableProducts() override;
    Task<std::vector<ProductInfo>> getAvailableUpdates() override;
    // Both this and update() yield the id that pauseDownload(), resumeDownload() and
    // cancelDownload() expect.
    Task<DeploymentID> deploy(ProductId const& product) override;
    Task<DeploymentID> update(ProductId const& product) override;
    Task<void> pauseDownload(DeploymentID const& deployment) override;
    Task<void> resumeDownload(DeploymentID const& deployment) override;
    Task<void> cancelDownload(DeploymentID const& deployment) override;
    Task<std::vector<OwnedProduct>> getOwnedProducts() override;
    Task<std::vector<KnownProduct>> getProductList() override;
    Task<void> uninstall(ProductId const& product) override;

    // Register the callbacks before starting a deployment, or its first events may come before
    // there is a handler for them.
    void registerDownloadEnqueuedCallback(DeploymentCallback const& callback) override;
    void registerDownloadStartedCallback(DeploymentCallback const& callback) override;
    void registerDownloadProgressCallback(DeploymentProgressCallback const& callback) override;
    void registerDownloadSuccessCallback(DeploymentCallback const& callback) override;
    void registerDownloadFailureCallback(DeploymentFailureCallback const& callback) override;
    void registerInstallationStartedCallback(DeploymentCallback const& callback) override;
    void registerInstallationSuccessCallback(DeploymentCallback const& callback) override;
    void registerInstallationFailureCallback(DeploymentFailureCallback const& callback) override;
    void registerPreDownloadCheckFailureCallback(PreDownloadCheckFailureCallback const& callback) override;
    void registerDaemonStatusCallback(DaemonStatusCallback const& callback) override;

    Task<std::vector<ProductInfo>> getSystemUpdates() override;
    Task<DeploymentID> deploySystemUpdate() override;

    Task<DeviceCodeLoginResponse> deviceCodeLogin(std::string const& clientName) override;
    Task<CheckForAccessResponse> checkForAccess() override;
    Task<UserInfo> userInfo() override;
    Task<Auth0AccessTokenResponse> auth0Login(std::string const& authCode, std::string const& codeVerifier,
                                              std::string const& redirectUri) override;
    Task<Auth0AccessTokenResponse> auth0getTokens() override;
    Task<void> auth0Logout() override;
    Task<ApiConnectionStatus> apiConnectionStatus() override;
    Task<Preferences> getPreferences() override;
    Task<Preferences> setPreferences(Preferences const& preferences) override;

    // These identify the product rather than a deployment, since uninstall() hands out no id.
    void registerUninstallStartedCallback(UninstallCallback const& callback) override;
    void registerUninstallSucceededCallback(UninstallCallback const& callback) override;
    void registerUninstallFailedCallback(UninstallFailureCallback const& callback) override;

private:
    // Set in the constructor and not replaced afterwards, so the methods use it without a null
    // check.
    std::unique_ptr<ApplicationImpl> m_impl;
};

} // namespace dravo
