#pragma once

#include "client/common/Error.h"
#include "client/productstate/installations/InstallableArtifact.h"

#include <QObject>

#include <vector>

namespace qv::cloud::client {

/// Runs installers one after the other. It is called on the worker thread, and `enqueued` comes from inside that call:
/// its receivers must not call the manager. The other signals may come from any thread.
class InstallerManager : public QObject
{
    Q_OBJECT

public:
    /// Skips an artifact that is already waiting. Each needs its event context.
    virtual void enqueue(std::vector<InstallableArtifact> const& artifacts) = 0;

    /// Whether the next installation is the user's first.
    [[nodiscard]] virtual bool neverInstalledBefore() const = 0;

Q_SIGNALS:
    void enqueued(qv::cloud::client::InstallableArtifact const& artifact);
    void started(qv::cloud::client::InstallableArtifact const& artifact);
    /// `percentage` runs from 0 to 1.
    void progress(qv::cloud::client::InstallableArtifact const& artifact, float percentage);
    void succeeded(qv::cloud::client::InstallableArtifact const& artifact, bool isReinstall);
    void failed(qv::cloud::client::InstallableArtifact const& artifact, qv::cloud::client::Error const& error,
                bool isReinstall = false);
    /// Once the queue is empty, if any of its installations asked for a restart of the machine.
    void restartRequired();
};

} // namespace qv::cloud::client
