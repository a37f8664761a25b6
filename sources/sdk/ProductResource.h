#pragma once

#include "libs/commons/UPID.h"
#include "libs/commons/Uuid.h"

#include <map>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// A text, colour or picture reference of a product, exactly as the cloud sent it.
struct ProductResource
{
    commons::Uuid resourceId;
    std::string key;
    std::string md5;
    std::string type;
    std::string value;
};

using ProductResources = std::map<commons::UPID, std::vector<ProductResource>>;

} // namespace qv::cloud::sdk
