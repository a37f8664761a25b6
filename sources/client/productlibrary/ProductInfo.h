#pragma once

#include "libs/commons/UPID.h"

#include <string>

namespace qv::cloud::client {

/// What the window tells about a product.
struct ProductInfo
{
    commons::UPID upid;
    std::string displayName;
    std::string company;
    /// The company, for a product that names no vendor.
    std::string vendor;
    std::string website;
    /// "Tessaro" for content that this engine plays, otherwise empty.
    std::string poweredBy;

    friend bool operator==(ProductInfo const&, ProductInfo const&) = default;
};

} // namespace qv::cloud::client
