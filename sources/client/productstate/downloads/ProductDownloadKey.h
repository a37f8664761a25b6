#pragma once

#include "client/productstate/downloads/ProductDownload.h"

#include <QHash>

#include <optional>

namespace qv::cloud::client {

/// Names the slot of a download: its product and its base version.
struct ProductDownloadKey
{
    commons::UPID upid;
    commons::VersionNumber version;

    friend bool operator==(ProductDownloadKey const&, ProductDownloadKey const&) = default;
};

/// Leaves the build out, because a version without one equals the same version with any.
inline uint qHash(ProductDownloadKey const& key, uint seed = 0) noexcept
{
    return qHash(key.upid, seed) ^ key.version.major ^ key.version.minor ^ key.version.micro;
}

/// What one check found. An entry without a value says that there is no download for its key.
using ProductDownloadBatch = QHash<ProductDownloadKey, std::optional<ProductDownload>>;

} // namespace qv::cloud::client

Q_DECLARE_METATYPE(qv::cloud::client::ProductDownloadBatch)
