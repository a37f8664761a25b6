/*
 * Forwards every call to the ApplicationImpl that the object owns, and adds no logic, locking or
 * error handling. A request returns at once with a Task: its id is that of the message sent, and
 * its future delivers the converted reply or throws. Registrations hand a callback on to the event
 * processing, which has been running since construction.
 */
#include "dravosdk/Application.h"

#include "dravosdk/ApplicationImpl.h"

namespace dravo {

// The flag decides whether the implementation looks up the path of the daemon's executable; the
// endpoint is fixed to the default one.
Application::Application(bool autoStart)
    : m_impl(std::make_unique<ApplicationImpl>(defaultDaemonEndpoint,
                                               autoStart ? AutoStartMode::Enabled : AutoStartMode::Disabled))
{
}

// Defaulted here and not in the header, because std::unique_ptr needs the complete ApplicationImpl
// to delete it.
Application::~Application() = default;

void Application::shutDown()
{
    // m_impl stays in place until destruction, so other threads may still call through it after
    // this.
    m_impl->shutDown();
}

Task<void> Application::startLoginUI()
{
    return m_impl->startLoginUI();
}

Task<bool> Application::isConnectedToDaemon()
{
    // A failed ping makes the future yield false where the other requests throw `Exception`.
    return m_impl->isConnectedToDaemon();
}

Task<bool> Application::isConnectedToSoundsApi()
{
    return m_impl->isConnectedToSoundsApi();
}

bool Application::isDaemonInstalled()
{
    // Looks for the executable's path without asking the daemon, hence a plain bool and no Task.
    return m_impl->isDaemonInstalled();
}

Task<bool> Application::isLoggedIn()
{
    return m_impl->isLoggedIn();
}

Task<void> Application::login(user::Credentials const& credentials)
{
    return m_impl->login(credentials);
}

Task<void> Application::logout()
{
    return m_impl->logout();
}

Task<SoundSearchResponse> Application::soundSearch(SoundSearchRequest const& request)
{
    return m_impl->soundSearch(request);
}

Task<std::string> Application::soundsDownloadPath()
{
    return m_impl->soundsDownloadPath();
}

Task<std::string> Application::soundDownloadUrl(unsigned long long soundId)
{
    return m_impl->soundDownloadUrl(soundId);
}

Task<std::string> Application::downloadProductInfoXml()
{
    // The result is the path that the daemon names, not the XML text.
    return m_impl->downloadProductInfoXml();
}

Task<std::vector<std::string>> Application::retrieveSyncEvents(SyncEventsRequest const& request)
{
    return m_impl->retrieveSyncEvents(request);
}

Task<std::string> Application::registerSyncApplication(SyncApplicationRequest const& request)
{
    // Yields the download path from the daemon's reply.
    return m_impl->registerSyncApplication(request);
}

Task<std::vector<ProductInfo>> Application::getDeployableProducts()
{
    return m_impl->getDeployableProducts();
}

Task<std::vector<ProductInfo>> Application::getAvailableUpdates()
{
    return m_impl->getAvailableUpdates();
}

Task<DeploymentID> Application::deploy(ProductId const& product)
{
    // The task ends with the daemon's answer to the start request, not with the deployment.
    // Progress and outcome arrive through the registered callbacks under the same DeploymentID,
    // which is also what pausing, resuming and cancelling take.
    return m_impl->deploy(product);
}

Task<DeploymentID> Application::update(ProductId const& product)
{
    return m_impl->update(product);
}

Task<void> Application::pauseDownload(DeploymentID const& deployment)
{
    return m_impl->pauseDownload(deployment);
}

Task<void> Application::resumeDownload(DeploymentID const& deployment)
{
    return m_impl->resumeDownload(deployment);
}

Task<void> Application::cancelDownload(DeploymentID const& deployment)
{
    return m_impl->cancelDownload(deployment);
}

Task<std::vector<OwnedProduct>> Application::getOwnedProducts()
{
    return m_impl->getOwnedProducts();
}

Task<std::vector<KnownProduct>> Application::getProductList()
{
    return m_impl->getProductList();
}

Task<void> Application::uninstall(ProductId const& product)
{
    // Here too the task covers the request alone; the uninstall callbacks tell how it ends, and
    // name the product, as there is no DeploymentID.
    return m_impl->uninstall(product);
}

void Application::registerDownloadEnqueuedCallback(DeploymentCallback const& callback)
{
    // As with the other registrations, the handler keeps a copy of the callback, so the caller's
    // object may go away, but whatever the callback refers to must remain valid.
    m_impl->registerDownloadEnqueuedCallback(callback);
}

void Application::registerDownloadStartedCallback(DeploymentCallback const& callback)
{
    m_impl->registerDownloadStartedCallback(callback);
}

void Application::registerDownloadProgressCallback(DeploymentProgressCallback const& callback)
{
    // The progress is passed on as the daemon sends it, neither scaled nor clamped.
    m_impl->registerDownloadProgressCallback(callback);
}

void Application::registerDownloadSuccessCallback(DeploymentCallback const& callback)
{
    m_impl->registerDownloadSuccessCallback(callback);
}

void Application::registerDownloadFailureCallback(DeploymentFailureCallback const& callback)
{
    m_impl->registerDownloadFailureCallback(callback);
}

void Application::registerInstallationStartedCallback(DeploymentCallback const& callback)
{
    m_impl->registerInstallationStartedCallback(callback);
}

void Application::registerInstallationSuccessCallback(DeploymentCallback const& callback)
{
    m_impl->registerInstallationSuccessCallback(callback);
}

void Application::registerInstallationFailureCallback(DeploymentFailureCallback const& callback)
{
    m_impl->registerInstallationFailureCallback(callback);
}

void Application::registerPreDownloadCheckFailureCallback(PreDownloadCheckFailureCallback const& callback)
{
    m_impl->registerPreDownloadCheckFailureCallback(callback);
}

void Application::registerDaemonStatusCallback(DaemonStatusCallback const& callback)
{
    m_impl->registerDaemonStatusCallback(callback);
}

Task<std::vector<ProductInfo>> Application::getSystemUpdates()
{
    return m_impl->getSystemUpdates();
}

Task<DeploymentID> Application::deploySystemUpdate()
{
    // Takes no product, since the request carries none; the daemon decides what to deploy.
    return m_impl->deploySystemUpdate();
}

Task<DeviceCodeLoginResponse> Application::deviceCodeLogin(std::string const& clientName)
{
    return m_impl->deviceCodeLogin(clientName);
}

Task<CheckForAccessResponse> Application::checkForAccess()
{
    return m_impl->checkForAccess();
}

Task<UserInfo> Application::userInfo()
{
    return m_impl->userInfo();
}

Task<Auth0AccessTokenResponse> Application::auth0Login(std::string const& authCode, std::string const& codeVerifier,
                                                       std::string const& redirectUri)
{
    return m_impl->auth0Login(authCode, codeVerifier, redirectUri);
}

Task<Auth0AccessTokenResponse> Application::auth0getTokens()
{
    return m_impl->auth0getTokens();
}

Task<void> Application::auth0Logout()
{
    return m_impl->auth0Logout();
}

Task<ApiConnectionStatus> Application::apiConnectionStatus()
{
    return m_impl->apiConnectionStatus();
}

Task<Preferences> Application::getPreferences()
{
    return m_impl->getPreferences();
}

Task<Preferences> Application::setPreferences(Preferences const& preferences)
{
    // Yields the preferences in the daemon's reply, not an echo of the argument, so a caller that
    // wants to show the stored state should use the result.
    return m_impl->setPreferences(preferences);
}

void Application::registerUninstallStartedCallback(UninstallCallback const& callback)
{
    m_impl->registerUninstallStartedCallback(callback);
}

void Application::registerUninstallSucceededCallback(UninstallCallback const& callback)
{
    m_impl->registerUninstallSucceededCallback(callback);
}

void Application::registerUninstallFailedCallback(UninstallFailureCallback const& callback)
{
    m_impl->registerUninstallFailedCallback(callback);
}

} // namespace dravo
