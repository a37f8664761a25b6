#pragma once

#include "libs/commons/UPID.h"

#include <boost/uuid/uuid.hpp>

#include <map>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

/// A text, colour or picture reference of a product, exactly as the cloud sent it.
struct ProductResource
{
    boost::uuids::uuid resourceId{};
    std::string key;
    std::string md5;
    std::string type;
    std::string value;
};

using ProductResources = std::map<commons::UPID, std::vector<ProductResource>>;

} // namespace qv::cloud::sdk
