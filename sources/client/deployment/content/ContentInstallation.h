#pragma once

#include "client/common/Error.h"
#include "client/productstate/installations/InstallableArtifact.h"
#include "productdb/common/ProductTypes.h"
#include "productdb/common/SNPID.h"

#include <QObject>
#include <boost/filesystem/path.hpp>

#include <memory>

namespace qv::cloud::client {

/// Makes a content library that is already on disk an installed product, without an installer. Reports its jobs as the
/// installer queue does. Lives on the worker thread.
class ContentInstallation : public QObject
{
    Q_OBJECT

public:
    enum class InstallType
    {
        Locate = 0,
        AddLibrary = 1,
    };

    /// Whether `path` is the product's library file or the folder that holds it. Safe to call from any thread.
    /// @{
    [[nodiscard]] virtual QV::PA::eProductLocationValidity
    libraryPathIsValid(commons::UPID const& upid, boost::filesystem::path const& path) const = 0;
    [[nodiscard]] virtual QV::PA::eProductLocationValidity
    libraryPathIsValid(QV::PA::SNPID const& snpid, boost::filesystem::path const& path) const = 0;
    /// @}

    /// Returns when the job has ended. A path without the product's library gives a message, but no job and no signal.
    virtual void installLibrary(commons::UPID const& upid, QV::PA::SNPID const& snpid, QString const& path,
                                std::shared_ptr<EventContext> eventContext) = 0;

Q_SIGNALS:
    void enqueued(qv::cloud::client::InstallableArtifact const& artifact);
    void started(qv::cloud::client::InstallableArtifact const& artifact);
    void succeeded(qv::cloud::client::InstallableArtifact const& artifact, bool isReinstall = false);
    void failed(qv::cloud::client::InstallableArtifact const& artifact, qv::cloud::client::Error const& error,
                bool isReinstall = false);
};

} // namespace qv::cloud::client
