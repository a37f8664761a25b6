#include "client/deployment/diskspace/RealDiskSpaceChecker.h"

#include "client/common/Configuration.h"
#include "client/common/Conversions.h"
#include "client/common/FileLocations.h"
#include "client/common/RichText.h"
#include "client/deployment/diskspace/InstallSize.h"
#include "client/deployment/diskspace/StorageInformation.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "uret/application/tracking/EventContext.h"

#include <algorithm>
#include <map>

namespace qv::cloud::client {
namespace {

constexpr std::uint64_t bytesPerMiB = 1024 * 1024;
constexpr std::uint64_t largestFAT32File = 4096 * bytesPerMiB - 1;

constexpr char s_introErrorMessage[] = "You do not have enough free drive space to install the product(s):";
constexpr char s_volumeErrorMessage[] = "<br/>• %1 required on \"%2\": <b>please free an additional %3</b>";
constexpr char s_eventVolumeErrorMessage[] = "• %1 required: please free an additional %2";
constexpr char s_tmpErrorMessage[] =
    "<br/><br/>A sizeable portion of the required drive space is only needed temporarily and will be freed up after "
    "the installation ends. For more information please consult the "
    "<a href=\"https://support.velmora.example/articles/drive-space\">knowledge base</a>.";
constexpr char s_productInfoError[] = "Could not retrieve product's information. ";
constexpr char s_volumeInfoError[] = "Could not retrieve download and install volume information. ";
constexpr char s_FAT32FileSizeError[] =
    "Your download location uses the FAT32 file system. This file system limits the file size to 4 GB. The file "
    "you're trying to download is bigger than 4 GB. Please choose a different download location.";

struct DiskSpaceInfo
{
    std::uint64_t bytesAvailable = 0;
    std::uint64_t bytesRequired = 0;
};

} // namespace

struct RealDiskSpaceChecker::Volume
{
    QString rootPath;
    std::uint64_t bytesAvailable = 0;
};

struct RealDiskSpaceChecker::Volumes
{
    Volume download;
    Volume application;
    Volume content;
    Volume temporary;
};

struct RealDiskSpaceChecker::ProductBytes
{
    std::uint64_t download = 0;
    std::uint64_t install = 0;
    QV::PA::eProductType type = QV::PA::eProductTypeUnknown;
    /// A failed download stays among the sizes in progress, with its installation where they count one.
    bool alreadyCounted = false;

    /// What the product adds to the sizes in progress.
    [[nodiscard]] DiskSpaceCalculator::RequiredSizes charge() const;
};

struct RealDiskSpaceChecker::Shortage
{
    QString rootPath;
    std::uint64_t required = 0;
    std::uint64_t deficit = 0;
};

DiskSpaceCalculator::RequiredSizes RealDiskSpaceChecker::ProductBytes::charge() const
{
    // Every type but content is installed into the application folder, whether the sizes in progress count it or not.
    DiskSpaceCalculator::RequiredSizes sizes{.downloadBytes = download};
    (type == QV::PA::eProductTypeContent ? sizes.contentBytes : sizes.applicationBytes) = install;
    if (!alreadyCounted) {
        return sizes;
    }

    // The counted installation lies in the same field as ours, or nowhere.
    auto const counted = DiskSpaceCalculator::installationSizes(type, install);
    return {.downloadBytes = 0,
            .applicationBytes = sizes.applicationBytes - counted.applicationBytes,
            .contentBytes = sizes.contentBytes - counted.contentBytes};
}

QString cdUpUntilValidPathFound(QString path, PathPredicate const& isUsable)
{
    while (!path.isEmpty() && !isUsable(path)) {
        path.truncate(std::max(0, path.lastIndexOf(u'/')));
    }
    return path;
}

RealDiskSpaceChecker::RealDiskSpaceChecker(StorageInformation& storage, IEasyPAL const& pal,
                                           ProductDownloadsModel const& downloads, Configuration const& configuration,
                                           PathPredicate folderExists, InProgressSizes inProgressSizes,
                                           LocationPredicate supportsPreallocation, LocationPredicate isFAT32,
                                           tracking::Sender<Event> sendEvent)
    : m_pal(pal)
    , m_downloads(downloads)
    , m_configuration(configuration)
    , m_storage(storage)
    , m_folderExists(std::move(folderExists))
    , m_inProgressSizes(std::move(inProgressSizes))
    , m_supportsPreallocation(std::move(supportsPreallocation))
    , m_isFAT32(std::move(isFAT32))
    , m_sendEvent(std::move(sendEvent))
{
}

DiskSpaceChecker::Result RealDiskSpaceChecker::canInstallProducts(std::vector<Request> const& requests)
{
    std::scoped_lock const lock{m_mutex};

    auto const downloadLocation = m_configuration.downloadLocation();
    auto totals = m_inProgressSizes(m_supportsPreallocation(downloadLocation));
    auto const volumes = updateVolumes();
    if (!volumes) {
        return refuse(s_volumeInfoError, {});
    }

    // Installations run one at a time, so the temporary folder only ever holds one of them.
    std::uint64_t largestInstall = 0;
    std::vector<Event> events;
    events.reserve(requests.size());
    for (auto const& request : requests) {
        auto const bytes = getProductBytesAndType(request.downloadId);
        if (!bytes) {
            return refuse(s_productInfoError, events);
        }

        auto& event = events.emplace_back();
        event.artifact_size_mb = bytes->download / bytesPerMiB;
        event.space_requested_mb = bytes->install / bytesPerMiB;
        event.installation_id = request.eventContext->installationId;
        if (bytes->download > largestFAT32File && m_isFAT32(downloadLocation)) {
            return refuse(s_FAT32FileSizeError, events);
        }

        largestInstall = std::max(largestInstall, bytes->install);
        totals += bytes->charge();
    }

    if (auto const shortages = findShortages(*volumes, totals, largestInstall); !shortages.empty()) {
        return reportShortages(shortages, events);
    }

    sendDiskSpaceEvents(events, std::nullopt);
    return {.fits = true, .message = {}};
}

std::optional<RealDiskSpaceChecker::Volume> RealDiskSpaceChecker::readVolume(QString const& folder)
{
    auto const existing = cdUpUntilValidPathFound(folder, m_folderExists);
    if (existing.isEmpty()) {
        return std::nullopt;
    }
    m_storage.setPath(existing);
    return Volume{m_storage.rootPath(), m_storage.bytesAvailable()};
}

std::optional<RealDiskSpaceChecker::Volumes> RealDiskSpaceChecker::updateVolumes()
{
    auto const download = readVolume(m_configuration.downloadLocation().toLocalFile());
    auto const application = readVolume(m_configuration.appLocation().toLocalFile());
    auto const content = readVolume(m_configuration.contentLocation().toLocalFile());
    auto const temporary = readVolume(toQString(SystemTemporaryPath::path()));
    if (!download || !application || !content || !temporary) {
        return std::nullopt;
    }
    return Volumes{*download, *application, *content, *temporary};
}

std::optional<RealDiskSpaceChecker::ProductBytes>
RealDiskSpaceChecker::getProductBytesAndType(commons::DownloadID const& id) const
{
    auto const download = m_downloads.getProductDownloadByID(id);
    auto const fileSize = static_cast<std::uint64_t>(download.fileSize());

    ProductBytes bytes{.install = installSize(fileSize), .alreadyCounted = download.state() == ProductDownload::Failed};
    if (download.hasLocalInstallMedia()) {
        auto const update = m_downloads.updateDownload(download.upid(), download.version());
        bytes.download = update.found() ? static_cast<std::uint64_t>(update.download.fileSize()) : 0;
    } else if (download.state() != ProductDownload::Paused) {
        // What a paused download lacks is among the sizes in progress.
        bytes.download = fileSize;
    }

    if (m_pal.getProductType(download.upid(), bytes.type) != QV::PA::ERROR_NO_ERROR) {
        return std::nullopt;
    }
    return bytes;
}

std::vector<RealDiskSpaceChecker::Shortage>
RealDiskSpaceChecker::findShortages(Volumes const& volumes, DiskSpaceCalculator::RequiredSizes const& totals,
                                    std::uint64_t temporaryBytes)
{
    std::map<QString, DiskSpaceInfo> balances;
    auto const charge = [&balances](Volume const& volume, std::uint64_t bytes) {
        auto& balance = balances[volume.rootPath];
        balance.bytesAvailable = volume.bytesAvailable;
        balance.bytesRequired += bytes;
    };
    charge(volumes.temporary, temporaryBytes);
    charge(volumes.application, totals.applicationBytes);
    charge(volumes.content, totals.contentBytes);
    charge(volumes.download, totals.downloadBytes);

    std::vector<Shortage> shortages;
    for (auto const& [rootPath, balance] : balances) {
        if (balance.bytesRequired > balance.bytesAvailable) {
            shortages.push_back({rootPath, balance.bytesRequired, balance.bytesRequired - balance.bytesAvailable});
        }
    }
    return shortages;
}

DiskSpaceChecker::Result RealDiskSpaceChecker::reportShortages(std::vector<Shortage> const& shortages,
                                                               std::vector<Event> const& events)
{
    // The names of the user's volumes stay out of the usage events.
    QString userMessage = s_introErrorMessage;
    QString eventMessage = s_introErrorMessage;
    for (auto const& shortage : shortages) {
        auto const required = humanReadableBytes(shortage.required);
        auto const deficit = humanReadableBytes(shortage.deficit);
        m_storage.setPath(shortage.rootPath);
        userMessage += QString(s_volumeErrorMessage).arg(required, escapedForRichText(m_storage.name()), deficit);
        eventMessage += QString(s_eventVolumeErrorMessage).arg(required, deficit);
    }
    sendDiskSpaceEvents(events, eventMessage.toStdString());
    return {.fits = false, .message = userMessage + s_tmpErrorMessage};
}

DiskSpaceChecker::Result RealDiskSpaceChecker::refuse(QString const& reason, std::vector<Event> const& events) const
{
    sendDiskSpaceEvents(events, reason.toStdString());
    return {.fits = false, .message = reason};
}

void RealDiskSpaceChecker::sendDiskSpaceEvents(std::vector<Event> const& events,
                                               tracking::installation::FailureReason const& failureReason) const
{
    for (auto event : events) {
        event.success = !failureReason;
        event.failure_reason = failureReason;
        m_sendEvent(std::move(event));
    }
}

} // namespace qv::cloud::client
