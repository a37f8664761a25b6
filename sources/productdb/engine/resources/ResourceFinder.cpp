#include "productdb/engine/resources/ResourceFinder.h"

#include "productdb/database/cache/ResourceLevels.h"

#include <utility>

namespace QV::FY3 {

using FileResourceUtilities::lowerCased;

ResourceFinder::ResourceFinder(std::string type)
    : m_type(std::move(type))
{
}

std::string ResourceFinder::makeCacheKey(std::string const& type, std::string const& location, std::string const& name,
                                         bool hierarchical)
{
    return makeCacheKeyPrefix(type, location) + lowerCased(name) + kStrLocationSeparator + (hierarchical ? "1" : "0");
}

std::string ResourceFinder::makeCacheKeyPrefix(std::string const& type, std::string const& location)
{
    return lowerCased(type + kStrLocationSeparator + location + kStrLocationSeparator);
}

bool ResourceFinder::isValidResourceValue(std::string const& /*value*/) const
{
    return true;
}

ResourceFinder::tCacheEntries ResourceFinder::prefetchCacheEntries()
{
    return {};
}

} // namespace QV::FY3
