#pragma once

#include "libs/commons/DownloadID.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

namespace qv::cloud::client {

struct EventContext;

/// Says whether some products fit on the disks, on top of the deployments that are under way.
class DiskSpaceChecker : public QObject
{
public:
    struct Request
    {
        commons::DownloadID downloadId;
        /// Never null.
        std::shared_ptr<EventContext> eventContext;
    };

    struct Result
    {
        bool fits = false;
        /// Rich text for the user; empty when the products fit.
        QString message;
    };

    /// Even no requests at all may not fit, when the deployments under way do not.
    [[nodiscard]] virtual Result canInstallProducts(std::vector<Request> const& requests) = 0;
};

} // namespace qv::cloud::client
