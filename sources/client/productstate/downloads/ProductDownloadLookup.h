#pragma once

#include "client/productstate/downloads/ProductDownload.h"

namespace qv::cloud::client {

/// The answer of the downloads model. The download is empty unless it was found.
struct ProductDownloadLookup
{
    enum Status
    {
        /// Nothing is known yet.
        NotFound,
        /// It is known that there is none.
        NoDownload,
        Found,
    };

    Status status = NotFound;
    ProductDownload download{};

    bool found() const { return status == Found; }

    friend bool operator==(ProductDownloadLookup const&, ProductDownloadLookup const&) = default;
};

} // namespace qv::cloud::client
