#pragma once

#include "libs/commons/UPID.h"

namespace qv::cloud::sdk {

/// A product that the signed-in user owns.
struct OwnedProduct
{
    commons::UPID upid;

    bool operator==(OwnedProduct const&) const = default;
};

} // namespace qv::cloud::sdk
