#pragma once

#include "client/deployment/diskspace/DiskSpaceCalculator.h"
#include "client/deployment/diskspace/DiskSpaceChecker.h"
#include "uret/application/tracking/Send.h"

#include <QUrl>

#include <functional>
#include <mutex>
#include <optional>

namespace qv::cloud::client {

class Configuration;
class StorageInformation;

using PathPredicate = std::function<bool(QString const& path)>;

/// `path` or its nearest ancestor that is usable; empty when there is none. Never tries "/".
[[nodiscard]] QString cdUpUntilValidPathFound(QString path, PathPredicate const& isUsable);

/// Charges the volumes of the download, application, content and temporary folders; folders on one volume share its
/// free space. Sends one usage event for each product that it has examined. Safe to call from any thread.
class RealDiskSpaceChecker final : public DiskSpaceChecker
{
public:
    using InProgressSizes = std::function<DiskSpaceCalculator::RequiredSizes(bool supportsPreallocation)>;
    using LocationPredicate = std::function<bool(QUrl const& location)>;
    using Event = tracking::installation::DiskSpaceCheckEvent;

    RealDiskSpaceChecker(StorageInformation& storage, IEasyPAL const& pal, ProductDownloadsModel const& downloads,
                         Configuration const& configuration, PathPredicate folderExists,
                         InProgressSizes inProgressSizes, LocationPredicate supportsPreallocation,
                         LocationPredicate isFAT32,
                         tracking::Sender<Event> sendEvent = tracking::defaultSender<Event>());

    [[nodiscard]] Result canInstallProducts(std::vector<Request> const& requests) override;

private:
    struct Volume;
    struct Volumes;
    struct ProductBytes;
    struct Shortage;

    std::optional<Volume> readVolume(QString const& folder);
    std::optional<Volumes> updateVolumes();
    std::optional<ProductBytes> getProductBytesAndType(commons::DownloadID const& id) const;
    static std::vector<Shortage> findShortages(Volumes const& volumes, DiskSpaceCalculator::RequiredSizes const& totals,
                                               std::uint64_t temporaryBytes);
    Result reportShortages(std::vector<Shortage> const& shortages, std::vector<Event> const& events);
    Result refuse(QString const& reason, std::vector<Event> const& events) const;
    void sendDiskSpaceEvents(std::vector<Event> const& events,
                             tracking::installation::FailureReason const& failureReason) const;

    IEasyPAL const& m_pal;
    ProductDownloadsModel const& m_downloads;
    Configuration const& m_configuration;
    /// Held for the whole of a check, since all checks share `m_storage`.
    std::mutex m_mutex;
    StorageInformation& m_storage;
    PathPredicate m_folderExists;
    InProgressSizes m_inProgressSizes;
    LocationPredicate m_supportsPreallocation;
    LocationPredicate m_isFAT32;
    tracking::Sender<Event> m_sendEvent;
};

} // namespace qv::cloud::client
