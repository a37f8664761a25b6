#include "client/shell/ClientApplication.h"

#include "client/shell/automation/PVRobotXmlRpcServer.h"
#include "client/shell/services/Services.h"
#include "client/shell/window/MainWindow.h"
#include "client/viewmodels/ViewModels.h"
#include "client/viewmodels/usage/UsageStatistics.h"

#include <QQmlEngine>
#include <QThreadPool>

#include <chrono>

namespace qv::cloud::client {
namespace {

constexpr std::chrono::seconds daemonPatience{2};

} // namespace

ClientApplication::ClientApplication(CommandLineOptions const& options)
    : m_services(std::make_unique<Services>())
{
    loadSettings();
    m_services->selfUpdate.initSelfUpdate();
    createMainWindow();
    if (options.robotRpc) {
        startAutomationServer(options.robotQml);
    }
    announceFirstFrame();
    m_window->show();

    m_worker.start(m_services->workerObjects());
    // Its outcome sets off the self-update check, and that one everything else.
    QMetaObject::invokeMethod(&m_services->core.helperCheck, &HelperToolInstallCheck::retryInstallation);
}

ClientApplication::~ClientApplication()
{
    m_window->hide();
    stopServices();
    auto& telemetry = m_services->telemetry;
    telemetry.sink.log(toUsageStatistics(telemetry.usage, m_services->core.configuration));
}

ClientApplication::ReasonNotToClose ClientApplication::reasonNotToClose() const
{
    if (m_services->deployment.scheduler.isActive()) {
        return ReasonNotToClose::DownloadsActive;
    }
    if (m_services->deployment.installers.isRunning()) {
        return ReasonNotToClose::InstallerRunning;
    }
    return ReasonNotToClose::None;
}

void ClientApplication::safeQuit()
{
    auto const reason = reasonNotToClose();
    if (reason == ReasonNotToClose::None) {
        QCoreApplication::quit();
        return;
    }

    qInfo() << "Not closing:" << reason;
    m_services->core.log.log({
        .severity = LogMessage::Severity::Information,
        .title = tr("Portavo cannot close yet"),
        .text = reason == ReasonNotToClose::DownloadsActive
                    ? tr("Let the running and paused downloads finish, or cancel them, and then close Portavo.")
                    : tr("A product is being installed. Close Portavo when the installation has finished."),
        .subject = LogMessage::Subject::Application,
    });
}

void ClientApplication::raiseMainWindow()
{
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->raise();
    m_window->requestActivate();
}

bool ClientApplication::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Close) {
        return QObject::eventFilter(watched, event);
    }

    event->ignore();
    safeQuit();
    return true;
}

void ClientApplication::loadSettings()
{
    m_services->core.persistor.load();
    verifyFileLocations(m_services->core.configuration);
}

void ClientApplication::createMainWindow()
{
    auto& products = m_services->products;
    m_viewModels =
        std::make_unique<ViewModels>(products.updatesList, products.fullProductsList, products.installedList);
    m_window = std::make_unique<MainWindow>(*m_viewModels, *m_services, m_pictures);
    m_window->installEventFilter(this);
    connect(m_window->engine(), &QQmlEngine::quit, this, &ClientApplication::safeQuit);
}

void ClientApplication::announceFirstFrame()
{
    // Queued, since the frame may be swapped on the render thread, and so that the frame reaches the screen first.
    m_firstFrame = connect(
        m_window.get(), &QQuickWindow::frameSwapped, this,
        [this] {
            disconnect(m_firstFrame);
            Q_EMIT firstFrameShown();
        },
        Qt::QueuedConnection);
}

void ClientApplication::startAutomationServer(bool withQml)
{
    m_automationServer = std::make_unique<PVRobotXmlRpcServer>();
    if (withQml) {
        m_automationServer->bind(*m_window, m_window->qmlPropertyMap());
    }
    m_automationServer->bind(m_viewModels->login);
    m_automationServer->bind(m_viewModels->fullProductsList, m_viewModels->updatesList,
                             m_viewModels->installedProductsList, m_services->deployment.orchestrator,
                             m_viewModels->applicationState);
    m_automationServer->listen();
}

void ClientApplication::stopServices()
{
    // Without a network no download would ever end, and the self-update's occupies the worker thread.
    m_services->deployment.scheduler.pauseForQuit();
    m_services->selfUpdate.download.pauseForQuit();

    // The worker thread may also be waiting for the cloud or the daemon. Only the daemon gets a moment to answer, so
    // that a sign-out just before the quit still reaches it.
    m_services->core.cloudShutdown.request_stop();
    if (!m_worker.stop(daemonPatience)) {
        m_services->account.daemon.shutDown();
        m_worker.stop();
    }
    m_services->core.api.cancelAll();

    // A running installer is left to finish.
    QThreadPool::globalInstance()->waitForDone();
}

} // namespace qv::cloud::client

#include "moc_ClientApplication.cpp"
