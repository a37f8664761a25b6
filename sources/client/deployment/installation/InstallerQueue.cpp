#include "client/deployment/installation/InstallerQueue.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/LoggingCategories.h"
#include "client/deployment/installation/InstallerConfiguration.h"
#include "client/productstate/installations/IProductReinstallationModel.h"
#include "client/productstate/media/MediumFiles.h"
#include "installer/Exception.h"
#include "uret/application/tracking/EventContext.h"

#include <QFile>
#include <QtConcurrentRun>

#include <algorithm>
#include <stdexcept>

namespace qv::cloud::client {
namespace {

Error toError(installer::Exception const& exception)
{
    auto const message = QString::fromStdString(exception.message());
    auto const detail = QString::fromStdString(exception.detail());
    qCDebug(lcInstallation).noquote() << "Caught installer exception:" << message << detail;

    switch (exception.type()) {
    case installer::Exception::Type::UnzipError:
        return makeError(message);
    case installer::Exception::Type::UninstallError:
        return makeError(cfg::uninstallErrorMessage(), message, detail);
    default:
        return makeError(message, message, detail);
    }
}

Error toError(std::exception const& exception, char const* logLine)
{
    qCDebug(lcInstallation) << logLine << exception.what();
    return makeError(QString::fromUtf8(exception.what()));
}

Error unknownInstallerError()
{
    return makeError(InstallerManager::tr("An unkown error occurred while running the installer. Please restart "
                                          "Portavo and try again. If the problem persists, please contact support."),
                     QStringLiteral("Unknown error while running installer"));
}

/// The medium may have swapped a folder for a link since it offered the file, and the installer runs with
/// administrator rights: what it is handed has to lie on the medium still.
void requireOnInstallMedium(InstallableArtifact const& artifact)
{
    if (artifact.installMediumPath.isEmpty()) {
        return;
    }
    if (auto const reason = whyOffVolume(artifact.installMediumPath, artifact.path)) {
        qCWarning(lcInstallation) << "Refusing an installer that is no longer on its medium:" << artifact.path
                                  << *reason;
        throw installer::Exception(installer::Exception::Type::InstallerNotFound,
                                   QStringLiteral("%1 is not on the install medium %2: %3")
                                       .arg(artifact.path, artifact.installMediumPath, *reason)
                                       .toStdString());
    }
}

/// False for a state that means nothing to us.
bool logRestartState(installer::RestartState state)
{
    switch (state) {
    case installer::RestartState::NoRestart:
        qCDebug(lcInstallation) << "No restart required";
        return true;
    case installer::RestartState::RestartRequired:
        qCDebug(lcInstallation) << "Restart required";
        return true;
    }
    qCDebug(lcInstallation) << "Unknown restart state" << static_cast<int>(state);
    return false;
}

} // namespace

InstallerQueue::InstallerQueue(IEasyPAL& pal, Configuration& configuration, boost::filesystem::path temporaryFolder,
                               IProductReinstallationModel& reinstallations, StartEventSender sendStartEvent,
                               RunInstaller runInstaller)
    : m_pal(pal)
    , m_configuration(configuration)
    , m_temporaryFolder(std::move(temporaryFolder))
    , m_reinstallations(reinstallations)
    , m_sendStartEvent(std::move(sendStartEvent))
    , m_runInstaller(runInstaller)
{
}

InstallerQueue::~InstallerQueue()
{
    std::scoped_lock const lock(m_futuresMutex);
    m_futures.setCancelOnWait(true);
    m_futures.waitForFinished();
}

void InstallerQueue::enqueue(std::vector<InstallableArtifact> const& artifacts)
{
    for (auto const& artifact : artifacts) {
        append(artifact);
    }
    startIfNotStarted();
}

bool InstallerQueue::neverInstalledBefore() const
{
    return !m_configuration.firstInstallationConfirmed();
}

bool InstallerQueue::isRunning() const
{
    std::scoped_lock const lock(m_queueMutex);
    return m_running || !m_queue.empty();
}

void InstallerQueue::append(InstallableArtifact const& artifact)
{
    std::scoped_lock const lock(m_queueMutex);
    if (std::ranges::find(m_queue, artifact) != m_queue.end()) {
        return;
    }

    qCDebug(lcInstallation).noquote() << "Enqueuing installer for" << toQString(artifact);
    m_queue.push_back(artifact);
    qCDebug(lcInstallation) << "  enqueued";
    // Under the lock, so that a running queue cannot report the job's start first.
    Q_EMIT enqueued(artifact);
}

void InstallerQueue::startIfNotStarted()
{
    auto const future = QtConcurrent::run(QThreadPool::globalInstance(), [this] { processQueue(); });
    std::scoped_lock const lock(m_futuresMutex);
    m_futures.addFuture(future);
}

void InstallerQueue::processQueue()
{
    if (!claimQueue()) {
        return;
    }
    qCDebug(lcInstallation) << "Processing installer queue";

    bool needsRestart = false;
    while (auto const artifact = takeNext()) {
        reportStart(*artifact);
        auto const outcome = install(*artifact);
        needsRestart = needsRestart || outcome.needsRestart;
        if (outcome.error) {
            reportFailure(*artifact, *outcome.error);
        } else {
            reportSuccess(*artifact);
        }
    }
    if (needsRestart) {
        Q_EMIT restartRequired();
    }
}

bool InstallerQueue::claimQueue()
{
    std::scoped_lock const lock(m_queueMutex);
    return !std::exchange(m_running, true);
}

std::optional<InstallableArtifact> InstallerQueue::takeNext()
{
    std::scoped_lock const lock(m_queueMutex);
    if (m_queue.empty()) {
        m_running = false;
        return std::nullopt;
    }
    auto artifact = std::move(m_queue.front());
    m_queue.pop_front();
    return artifact;
}

void InstallerQueue::reportStart(InstallableArtifact const& artifact)
{
    auto& context = *artifact.eventContext;
    m_sendStartEvent({.success = true, .failure_reason = {}, .installation_id = context.installationId});
    context.installationStartTime = std::chrono::system_clock::now();

    Q_EMIT started(artifact);
    qCDebug(lcInstallation).noquote() << "Attempting install:" << toQString(artifact);
}

InstallerQueue::Outcome InstallerQueue::install(InstallableArtifact const& artifact)
{
    try {
        requireOnInstallMedium(artifact);
        auto config = createInstallerConfig(artifact, m_pal, m_configuration, m_temporaryFolder);
        config.progressCallback = [this, artifact](float fraction) { Q_EMIT progress(artifact, fraction); };
        return evaluate(m_runInstaller(config));
    } catch (installer::Exception const& exception) {
        return {.error = toError(exception)};
    } catch (std::runtime_error const& exception) {
        return {.error = toError(exception, "Could not create installer configuration from PAL:")};
    } catch (std::exception const& exception) {
        return {.error = toError(exception, "Caught unknown exception invoking installer:")};
    }
}

InstallerQueue::Outcome InstallerQueue::evaluate(installer::InstallationResult const& result)
{
    Outcome outcome{.needsRestart = result.restart == installer::RestartState::RestartRequired};
    if (!logRestartState(result.restart) || !result.succeeded) {
        outcome.error = unknownInstallerError();
    }

    if (!result.succeeded) {
        for (auto const& line : result.messages) {
            qCCritical(lcInstallation) << "No successful installation detected" << line.c_str();
        }
    }
    return outcome;
}

void InstallerQueue::reportSuccess(InstallableArtifact const& artifact)
{
    qCDebug(lcInstallation).noquote() << "Installation successful" << toQString(artifact.upid);
    Q_EMIT succeeded(artifact, m_reinstallations.isReinstallation(artifact.upid));

    if (m_configuration.deleteDownloads() && !artifact.hasLocalInstallMedia) {
        QFile::remove(artifact.path);
    }
}

void InstallerQueue::reportFailure(InstallableArtifact const& artifact, Error const& error)
{
    qCDebug(lcInstallation).noquote() << "Installation failed" << toQString(artifact.upid);
    Q_EMIT failed(artifact, error, m_reinstallations.isReinstallation(artifact.upid));
}

QString cfg::uninstallErrorMessage()
{
    return QStringLiteral(
        "<br/><br/>An error was encountered while trying to remove the previous installation. For more information "
        "on how to resolve this issue please consult the "
        "<a href=\"https://support.velmora.example/articles/removing-a-previous-installation\">knowledge base</a>.");
}

} // namespace qv::cloud::client
