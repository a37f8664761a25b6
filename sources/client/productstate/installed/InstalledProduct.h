#pragma once

#include "client/common/MetaTypes.h"

#include <QString>
#include <QUrl>
#include <QVector>

namespace qv::cloud::client {

/// One folder of an installed product.
struct InstallLocation
{
    enum class State
    {
        /// No folder is known.
        NotSet,
        Valid,
        /// The folder is gone, or the application that it should hold is.
        Broken,
    };

    QUrl url{};
    State state = State::NotSet;

    bool isBroken() const { return state == State::Broken; }

    friend bool operator==(InstallLocation const&, InstallLocation const&) = default;
};

/// A product that is installed on this machine.
struct InstalledProduct
{
    commons::UPID upid{};
    QString name{};
    /// The highest over all targets.
    commons::VersionNumber version{};
    /// Set for everything but applications, utilities and plug-ins.
    InstallLocation contentDir{};
    /// The standalone folder of an application, a utility or a plug-in.
    InstallLocation installDir{};
    InstallLocation installDirVst{};
    InstallLocation installDirVst64{};

    bool hasBrokenLocation() const;

    friend bool operator==(InstalledProduct const&, InstalledProduct const&) = default;
};

/// A row as the scan found it. Unlike the model's, it may lack a name.
using InstalledProductsScanProduct = InstalledProduct;
using InstalledProductsList = QVector<InstalledProduct>;

/// Tells the user which of the product's locations are broken.
QString missingComponentsFailureReason(InstalledProduct const& product);

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::InstalledProduct)
