#pragma once

#include "libs/commons/UPID.h"

#include <cstdint>

namespace qv::cloud::sdk {

/// Asks for one kind of download of one product.
struct ProductDownloadMetadataRequest
{
    enum class Type : std::int32_t
    {
        Unspecified,
        FullProduct,
        Update,
        Player,
    };

    Type type = Type::Unspecified;
    commons::UPID upid;
};

/// Asks for one kind of download of all the products that the user owns.
enum class ArtifactType : std::int32_t
{
    FullProducts,
    Updates,
};

} // namespace qv::cloud::sdk
