/*
 * Adds up the disk space that pending downloads and the installations after them still need.
 * `calculateRequiredSizes` walks the full products and the updates, and `requiredSizes` gives each
 * one a download part and an install part. The two are decided separately: a finished download
 * needs no more download space, but may still wait for its installation. Nothing is stored between
 * calls, so each result reflects the models at that moment.
 */
#include "client/deployment/diskspace/DiskSpaceCalculator.h"

#include "client/deployment/diskspace/InstallSize.h"
#include "client/productlibrary/IEasyPAL.h"
#include "client/productstate/downloads/ProductDownloadsModel.h"
#include "client/productstate/downloads/RelevantFullProductDownloads.h"
#include "client/productstate/installations/ProductInstallationsModel.h"

namespace qv::cloud::client {
namespace {

// Of a file of 100 bytes with 40 remaining, a queued or failed download counts 100 and a paused
// one 40. With preallocation the paused one counts 0, since the whole file already takes up its
// space.
std::uint64_t bytesToDownload(ProductDownload const& download, bool supportsPreallocation)
{
    switch (download.state()) {
    case ProductDownload::Queued:
    case ProductDownload::Failed:
        return static_cast<std::uint64_t>(download.fileSize());
    case ProductDownload::Active:
    case ProductDownload::Problem:
    case ProductDownload::Paused:
        return supportsPreallocation ? 0 : download.remainingBytes();
    case ProductDownload::Idle:
    case ProductDownload::Complete:
        break;
    }
    return 0;
}

} // namespace

// Each kind of space is summed on its own, so that the total still tells downloads, applications
// and content apart.
DiskSpaceCalculator::RequiredSizes& DiskSpaceCalculator::RequiredSizes::operator+=(RequiredSizes const& other)
{
    downloadBytes += other.downloadBytes;
    applicationBytes += other.applicationBytes;
    contentBytes += other.contentBytes;
    return *this;
}

DiskSpaceCalculator::DiskSpaceCalculator(IEasyPAL const& pal, ProductDownloadsModel const& downloads,
                                         ProductInstallationsModel const& installations)
    : m_pal(pal)
    , m_downloads(downloads)
    , m_installations(installations)
{
}

DiskSpaceCalculator::RequiredSizes DiskSpaceCalculator::calculateRequiredSizes(bool supportsPreallocation) const
{
    RequiredSizes total;
    for (auto const& upid : m_downloads.downloadsOfType(ProductDownload::FullProduct)) {
        total +=
            requiredSizes(relevantFullProductDownloads(m_downloads, upid).fullProduct.download, supportsPreallocation);
    }
    for (auto const& upid : m_downloads.downloadsOfType(ProductDownload::Update)) {
        total += requiredSizes(m_downloads.updateDownload(upid, {}).download, supportsPreallocation);
    }
    return total;
}

DiskSpaceCalculator::RequiredSizes DiskSpaceCalculator::requiredSizes(ProductDownload const& download,
                                                                      bool supportsPreallocation) const
{
    auto sizes = awaitsInstallation(download) ? installPart(download) : RequiredSizes{};
    // Set after the install part, which fills only the application or content bytes. A complete
    // download with a queued installation gives 0 here and keeps its install bytes.
    sizes.downloadBytes = bytesToDownload(download, supportsPreallocation);
    return sizes;
}

bool DiskSpaceCalculator::awaitsInstallation(ProductDownload const& download) const
{
    if (download.state() != ProductDownload::Complete) {
        // Queued, running, paused and failed downloads all count as awaiting installation; an idle
        // one was not asked for.
        return download.state() != ProductDownload::Idle;
    }

    // A product on an install medium is complete from the start, so only its installation shows that it is wanted.
    auto const status = m_installations.get(download.upid()).status;
    // A failed installation still counts, so its space stays in the total until it succeeds or its
    // record is gone.
    return status != ProductInstallation::Status::None && status != ProductInstallation::Status::Success;
}

DiskSpaceCalculator::RequiredSizes DiskSpaceCalculator::installPart(ProductDownload const& download) const
{
    auto type = QV::PA::eProductTypeUnknown;
    if (m_pal.getProductType(download.upid(), type) != QV::PA::ERROR_NO_ERROR) {
        // Without a type there's no telling which sum the bytes belong to, so the install part is
        // left out. The caller still counts the download.
        return {};
    }

    // The install size is derived from the size of the whole download, not from what remains of
    // it.
    return installationSizes(type, installSize(static_cast<std::uint64_t>(download.fileSize())));
}

// The bytes go into exactly one sum, or into none for a type not listed here, so no product is
// counted twice.
DiskSpaceCalculator::RequiredSizes DiskSpaceCalculator::installationSizes(QV::PA::eProductType type,
                                                                          std::uint64_t installBytes)
{
    switch (type) {
    case QV::PA::eProductTypeApplication:
    case QV::PA::eProductTypeUtility:
    case QV::PA::eProductTypePlugin:
        return {.applicationBytes = installBytes};
    case QV::PA::eProductTypeContent:
        return {.contentBytes = installBytes};
    default:
        return {};
    }
}

} // namespace qv::cloud::client
