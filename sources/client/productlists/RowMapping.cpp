/*
 * Turns the state of downloads and installations into rows for the product lists. `toRow` builds
 * the basic row from one download and the installation record of its UPID, and the public
 * overloads refine it with an update, a display name or installed folders. A status comes from one
 * of two tables, depending on whether the job has reached the installer. Nothing is stored here:
 * each call computes its row from its arguments, so a row is only as fresh as the state passed in.
 */
#include "client/productlists/RowMapping.h"

#include "client/common/Conversions.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductInstallationsModel.h"
#include "client/productstate/installed/InstalledProduct.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace qv::cloud::client {

namespace {

using Download = DownloadListModel::Download;
using Installation = ProductInstallation::Status;
using Status = DownloadListModel::eStatus;
using enum DownloadListModel::eStatus;

// Picks the column of the step tables. An active download, for example, is status 2 for a full
// product and 17 for an update.
enum class Subject
{
    FullProduct,
    Update,
};

/// How a row shows one state of a download or an installation.
template <typename State>
struct Step
{
    State state;
    Status fullProduct;
    Status update;
};

// A state without an entry here shows as `UnknownStatus`, so a new download state needs its own
// line with both columns filled.
constexpr auto downloadSteps = std::to_array<Step<ProductDownload::eState>>({
    {ProductDownload::Queued, FullProductDownloadQueuedStatus, UpdateDownloadQueuedStatus},
    {ProductDownload::Active, FullProductDownloadActiveStatus, UpdateDownloadActiveStatus},
    {ProductDownload::Problem, FullProductDownloadProblemStatus, UpdateDownloadProblemStatus},
    {ProductDownload::Paused, FullProductDownloadPausedStatus, UpdateDownloadPausedStatus},
    {ProductDownload::Failed, FullProductDownloadFailedStatus, UpdateDownloadFailedStatus},
    {ProductDownload::Complete, FullProductDownloadCompleteStatus, UpdateDownloadCompleteStatus},
});

// `None` has no entry on purpose of the lookup: a product without an installation job falls
// through to `UnknownStatus`, which means that nothing is going on.
constexpr auto installationSteps = std::to_array<Step<Installation>>({
    {Installation::Queued, FullProductInstallQueuedStatus, UpdateInstallQueuedStatus},
    {Installation::Active, FullProductInstallActiveStatus, UpdateInstallActiveStatus},
    {Installation::Success, FullProductInstallSuccessStatus, UpdateInstallSuccessStatus},
    {Installation::Failed, FullProductInstallFailedStatus, UpdateInstallFailedStatus},
});

// The array's element type fixes the state's type, so a download state cannot be looked up in the
// installation table by mistake.
template <typename State, std::size_t count>
Status toStatus(std::array<Step<State>, count> const& steps, State state, Subject subject)
{
    auto const step = std::ranges::find(steps, state, &Step<State>::state);
    if (step == steps.end()) {
        return UnknownStatus;
    }
    return subject == Subject::Update ? step->update : step->fullProduct;
}

Subject subjectOf(ProductDownload::eType type)
{
    // Every type other than `Update` is shown with the full product's statuses.
    return type == ProductDownload::Update ? Subject::Update : Subject::FullProduct;
}

Status statusOf(ProductDownload const& download, ProductInstallation const& installation, Subject subject)
{
    // Just one side speaks at a time. Once the installer has the job, the download's state no
    // longer shows: an update with an active installation gives 23, not the 21 of its completed
    // download.
    return hasReachedInstaller(download, installation) ? toStatus(installationSteps, installation.status, subject)
                                                       : toStatus(downloadSteps, download.state(), subject);
}

QString failureReasonOf(ProductDownload const& download, ProductInstallation const& installation)
{
    // The installer's error comes first, because by then the download itself has normally not
    // failed. A download's own reason is passed on only in its failed state, so a paused or active
    // one shows no text.
    if (hasReachedInstaller(download, installation) && installation.status == Installation::Failed) {
        return installation.error;
    }
    return download.state() == ProductDownload::Failed ? download.failureReason() : QString{};
}

/// Nothing while neither is running.
std::optional<float> progressOf(ProductDownload const& download, ProductInstallation const& installation)
{
    // The download is asked first, so its progress wins if both are active.
    if (download.state() == ProductDownload::Active) {
        return download.progress();
    }
    if (installation.status == Installation::Active) {
        return installation.progress;
    }
    return std::nullopt;
}

quint64 sizeOf(ProductDownload const& download)
{
    return static_cast<quint64>(download.fileSize());
}

Download toRow(ProductDownload const& download, ProductInstallation const& installation)
{
    // Fields that are not named keep their defaults, such as empty vendor data and a true
    // `artifactAvailable`. Both byte counts start out equal, and `addUpdateOnTop` is what makes
    // them differ.
    return {
        .upid = download.upid(),
        .downloadID = download.downloadId(),
        .name = download.displayName(),
        .version = toCardVersion(download.version()),
        .totalBytes = sizeOf(download),
        .status = statusOf(download, installation, subjectOf(download.type())),
        .remainingSeconds = download.remainingSeconds(),
        .remainingBytes = download.remainingBytes(),
        .progress = progressOf(download, installation).value_or(0),
        .deploymentSource = download.hasLocalInstallMedia() ? DownloadListModel::MediaDeploymentSource
                                                            : DownloadListModel::DownloadDeploymentSource,
        .localInstallMediaName = download.installMediumName(),
        .failureReason = failureReasonOf(download, installation),
        .downloadBytes = sizeOf(download),
        .changelog = download.info(),
    };
}

/// A medium's product is deployed in three steps: its update is downloaded, the product is installed, and then the
/// update is. This is the status during the middle one, and nothing during the others.
std::optional<Status> statusOfMediumInstallation(ProductDownload const& update, ProductInstallation const& installation)
{
    // First step: the update is still on its way, so the caller shows the update's download
    // instead.
    if (update.state() != ProductDownload::Complete) {
        return std::nullopt;
    }

    bool const isUpdateJob = installation.artifact.type == ProductDownload::Update;
    bool const isQueuedOrFurther = installation.status != Installation::None;
    // The update's job is recorded only once the product is installed, a moment before it is queued.
    if (isUpdateJob && !isQueuedOrFurther) {
        return FullProductInstallSuccessStatus;
    }
    // Middle step: the recorded job is the product's own. With the update complete and this job
    // active, the card shows `FullProductInstallActiveStatus`.
    if (!isUpdateJob && isQueuedOrFurther) {
        return toStatus(installationSteps, installation.status, Subject::FullProduct);
    }
    // Either the update's job is queued or further, or no job has been recorded yet. In both cases
    // the update's own state describes the card.
    return std::nullopt;
}

// Expects a row that `toRow` has filled from the medium's full product, since it reads and extends
// some of the values already there.
void addUpdateOnTop(Download& row, ProductDownload const& update, ProductInstallation const& installation)
{
    row.version = toCardVersion(update.version());
    row.deploymentSource = DownloadListModel::MediaAndUpdateDownloadDeploymentSource;
    row.downloadBytes = sizeOf(update);

    // While the product itself is being installed, the reason, progress and times that `toRow`
    // took from the full product stay in place, and `totalBytes` remains the product's size alone.
    if (auto const status = statusOfMediumInstallation(update, installation)) {
        row.status = *status;
        return;
    }
    row.status = statusOf(update, installation, Subject::Update);
    row.failureReason = update.failureReason();
    row.remainingSeconds = update.remainingSeconds();
    row.remainingBytes = update.remainingBytes();
    // Added to the product's size, whereas `downloadBytes` counts the update alone: a product of 5
    // GB with an update of 1 GB shows 6 GB in total and 1 GB to download.
    row.totalBytes += sizeOf(update);
    // If neither the update's download nor an installation is active, the value from `toRow`
    // stands.
    row.progress = progressOf(update, installation).value_or(row.progress);
}

using TextQuery = IEasyPAL::eError (IEasyPAL::*)(commons::UPID const&, std::string&) const;

/// Returns the answer, or an empty text after a failure, which leaves `field` alone.
std::string askInto(QString& field, IEasyPAL const& pal, TextQuery query, commons::UPID const& upid)
{
    std::string text;
    if ((pal.*query)(upid, text) != QV::PA::ERROR_NO_ERROR) {
        return {};
    }

    // A successful but empty answer does overwrite the field, though the returned text looks the
    // same as after a failure.
    field = QString::fromStdString(text);
    return text;
}

// Unlike `askInto`, this keeps a failed query apart from an empty name, so that callers can choose
// their own fallback.
std::optional<QString> displayName(IEasyPAL const& pal, commons::UPID const& upid)
{
    std::string name;
    if (pal.getDisplayName(upid, name) != QV::PA::ERROR_NO_ERROR) {
        return std::nullopt;
    }
    return QString::fromStdString(name);
}

} // namespace

Download toDownloadListModelDownload(ProductDownload const& download, ProductInstallationsModel const& installations)
{
    return toRow(download, installations.get(download.upid()));
}

Download toDownloadListModelDownload(RelevantFullProductDownloads const& downloads,
                                     ProductInstallationsModel const& installations)
{
    // One record, found by the full product's UPID, serves both the product's job and the
    // update's. `statusOfMediumInstallation` tells them apart by the artifact's type.
    auto const installation = installations.get(downloads.fullProduct.download.upid());
    auto row = toRow(downloads.fullProduct.download, installation);

    switch (downloads.update.status) {
    // The row stays exactly as `toRow` made it, including the deployment source chosen there.
    case ProductDownloadLookup::NoDownload:
        break;
    case ProductDownloadLookup::NotFound:
        // Until the update for the medium's version is known, the cloud's version is the best guess at the result.
        if (downloads.onlineFullProduct.found()) {
            row.version = toCardVersion(downloads.onlineFullProduct.download.version());
        }
        // Set here whatever `toRow` chose. Sizes, status and progress remain those of the full
        // product.
        row.deploymentSource = DownloadListModel::MediaDeploymentSource;
        break;
    case ProductDownloadLookup::Found:
        addUpdateOnTop(row, downloads.update.download, installation);
        break;
    }
    return row;
}

Download toDownloadListModelDownloadWithDisplayName(ProductDownload const& download,
                                                    ProductInstallationsModel const& installations, IEasyPAL const& pal)
{
    auto row = toDownloadListModelDownload(download, installations);
    // The library's name is preferred, and the download's own name stays when the query fails.
    row.name = displayName(pal, download.upid()).value_or(row.name);
    return row;
}

Download contentInstallationDownload(commons::UPID const& upid, ProductInstallation const& installation,
                                     bool isOemProduct, bool artifactAvailable, IEasyPAL const& pal,
                                     ProductsByUpid const& products)
{
    auto const name = displayName(pal, upid);
    // A product that the library cannot name yields a default row, without even its UPID.
    if (!name) {
        return {};
    }

    Download row{.upid = upid, .name = *name};
    assignVendorData(row, upid, pal);
    // No download takes part here, so the installation table alone decides. A record with status
    // `None` gives `UnknownStatus`.
    row.status = toStatus(installationSteps, installation.status, Subject::FullProduct);
    if (installation.status == Installation::Failed) {
        row.failureReason = installation.error;
    }
    // Has to follow `assignVendorData`, which sets the same field from its own query. In the
    // reverse order the caller's value would be lost.
    row.isOemProduct = isOemProduct;
    row.artifactAvailable = artifactAvailable;
    // A product that is not found leaves pictures and description empty, and the row is returned
    // all the same.
    if (auto const product = products.find(upid); product != products.end()) {
        assignResources(row, *product);
    }
    return row;
}

void assignVendorData(Download& row, commons::UPID const& upid, IEasyPAL const& pal)
{
    auto const company = askInto(row.company, pal, &IEasyPAL::getCompany, upid);
    auto const vendor = askInto(row.vendor, pal, &IEasyPAL::getVendor, upid);
    askInto(row.website, pal, &IEasyPAL::getWebsite, upid);
    // Uses the answers just received rather than the row's fields, which may still hold older text
    // after a failed query. The vendor goes first, and as both are plain strings the compiler
    // would not notice a swap.
    row.isOemProduct = pal.isOemProduct(vendor, company);
}

void assignInstalledProduct(Download& row, InstalledProduct const& product)
{
    row.installedVersion = toCardVersion(product.version);
    row.contentDir = product.contentDir.url;
    row.installDir = product.installDir.url;
    row.installDirVst = product.installDirVst.url;
    row.installDirVst64 = product.installDirVst64.url;
    row.contentDirBroken = product.contentDir.isBroken();
    row.installDirBroken = product.installDir.isBroken();
    row.installDirVstBroken = product.installDirVst.isBroken();
    row.installDirVst64Broken = product.installDirVst64.isBroken();

    // Needs the row's final status, so call this after the status has been set. A missing folder
    // turns status 0 into 26, but a running or failed job keeps its own status and reason, and
    // only the flags above reveal the missing folder.
    if (product.hasBrokenLocation() && row.status == UnknownStatus) {
        row.status = InstallationBrokenStatus;
        row.failureReason = missingComponentsFailureReason(product);
    }
}

QString toCardVersion(commons::VersionNumber const& version)
{
    // The version of a product whose files are missing cannot be read, and 0.0.0 is no version that it ever had.
    if (isNull(version)) {
        return {};
    }
    // Asks for three parts, so versions that differ only in their build read the same on a card.
    constexpr unsigned withoutBuild = 3;
    return toQString(version, withoutBuild);
}

} // namespace qv::cloud::client
