#pragma once

#include "client/productstate/downloads/ProductDownloadLookup.h"

namespace qv::cloud::client {

class ProductDownloadsModel;

/// How a product is obtained: from the cloud, or from an install medium and perhaps an update on top.
struct RelevantFullProductDownloads
{
    /// What is to be deployed.
    ProductDownloadLookup fullProduct;
    /// The update for the version on the medium; `NotFound` until it is known whether there is one.
    /// `NoDownload` for a product that does not come from a medium.
    ProductDownloadLookup update;
    /// What the cloud offers instead of the medium. `NoDownload` for a product that does not come from a medium.
    ProductDownloadLookup onlineFullProduct;

    friend bool operator==(RelevantFullProductDownloads const&, RelevantFullProductDownloads const&) = default;
};

/// A medium is preferred to the cloud, unless the cloud's download has been started.
[[nodiscard]] RelevantFullProductDownloads relevantFullProductDownloads(ProductDownloadsModel const& model,
                                                                        commons::UPID const& upid);

} // namespace qv::cloud::client
