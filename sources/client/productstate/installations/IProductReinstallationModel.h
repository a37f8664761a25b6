#pragma once

#include "client/common/MetaTypes.h"

#include <QObject>

namespace qv::cloud::client {

/// Remembers whether the user's latest request for a product was to reinstall it. Safe to call from any thread.
class IProductReinstallationModel : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void setIsReinstallation(commons::UPID const& upid, bool reinstallation) = 0;

    /// False for a product that was never requested.
    [[nodiscard]] virtual bool isReinstallation(commons::UPID const& upid) const = 0;
    [[nodiscard]] virtual bool isReinstallation(commons::DownloadID const& id) const = 0;
};

} // namespace qv::cloud::client
