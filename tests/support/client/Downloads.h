/*
 * Builds downloads in the states that tests need and puts them into a `ProductDownloadsModel`. The
 * model is fed entries that pair a product and its base version with an optional download, so an
 * entry can also say that there is none.
 */
#pragma once

#include "client/productstate/downloads/ProductDownloadsModel.h"

#include <ostream>

namespace qv::cloud::client {

// GoogleTest finds this by the argument's namespace, so it has to stay in that of
// `ProductDownload`.
inline void PrintTo(ProductDownload const& download, std::ostream* stream)
{
    *stream << toQString(download).toStdString() << " in state " << download.state();
}

} // namespace qv::cloud::client

namespace qv::test {

/// An idle download of 1000 bytes with an ID of its own.
inline cloud::client::ProductDownload cloudDownload(commons::UPID const& upid,
                                                    cloud::client::ProductDownload::eType type,
                                                    commons::VersionNumber const& baseVersion = {})
{
    cloud::client::ProductDownload download({commons::randomUuid().bytes}, upid, type, QStringLiteral("Lumbra"),
                                            {2, 0, 0}, {}, {}, cloud::client::ProductDownload::Idle);
    // `offer` uses this version as part of the key.
    download.setBaseVersion(baseVersion);
    download.setFileSize(1000);
    download.setRemainingBytes(1000);
    return download;
}

/// A full product of version 1.0.0 as it is found on an install medium.
inline cloud::client::ProductDownload mediumDownload(commons::UPID const& upid,
                                                     QString const& volume = QStringLiteral("/Volumes/Disc"))
{
    using cloud::client::ProductDownload;
    // The ID is made from the product's own bytes, so two calls for one product give the same ID,
    // unlike `cloudDownload`.
    ProductDownload download({upid.bytes}, upid, ProductDownload::FullProduct, QStringLiteral("Lumbra"), {1, 0, 0}, {},
                             {}, ProductDownload::Complete);
    download.setHasLocalInstallMedia(true);
    download.setInstallMediumPath(volume);
    return download;
}

/// Adds the download as a check would, and returns it.
inline cloud::client::ProductDownload offer(cloud::client::ProductDownloadsModel& model,
                                            cloud::client::ProductDownload const& download)
{
    // The type goes in separately from the entry, and is taken from the download so that the two
    // agree.
    model.add({{{download.upid(), download.baseVersion()}, download}}, download.type());
    return download;
}

// Records for this product and base version that a check for updates found nothing.
inline void offerNoUpdate(cloud::client::ProductDownloadsModel& model, commons::UPID const& upid,
                          commons::VersionNumber const& baseVersion)
{
    model.add({{{upid, baseVersion}, std::nullopt}}, cloud::client::ProductDownload::Update);
}

} // namespace qv::test
