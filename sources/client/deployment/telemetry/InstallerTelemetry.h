#pragma once

#include "client/deployment/telemetry/EventLoggerUpdates.h"

#include <QObject>

namespace qv::cloud::client {

/// Tells an installation event logger about the jobs of `Source`, which is `InstallerManager` or `ContentInstallation`.
/// Lives on the worker thread.
template <typename Source>
class InstallerTelemetry final : public QObject
{
public:
    InstallerTelemetry(Source& source, InstallationEventLogger& logger)
        : m_logger(logger)
    {
        connect(&source, &Source::enqueued, this, &InstallerTelemetry::logEnqueued);
        connect(&source, &Source::started, this, &InstallerTelemetry::logStarted);
        connect(&source, &Source::succeeded, this, &InstallerTelemetry::logSucceeded);
        connect(&source, &Source::failed, this, &InstallerTelemetry::logFailed);
    }

private:
    using State = InstallationEventLogger::State;

    void logEnqueued(InstallableArtifact const& artifact) { log(artifact, State::Enqueued, {}, false); }
    void logStarted(InstallableArtifact const& artifact) { log(artifact, State::Started, {}, false); }

    void logSucceeded(InstallableArtifact const& artifact, bool isReinstall)
    {
        log(artifact, State::Succeeded, {}, isReinstall);
    }

    void logFailed(InstallableArtifact const& artifact, Error const& error, bool isReinstall)
    {
        log(artifact, State::Failed, loggedFailureReason(error), isReinstall);
    }

    void log(InstallableArtifact const& artifact, State state, QString const& message, bool isReinstall)
    {
        updateInstallationEventLogger(m_logger, artifact, isReinstall);
        m_logger.log(state, message);
    }

    InstallationEventLogger& m_logger;
};

} // namespace qv::cloud::client
