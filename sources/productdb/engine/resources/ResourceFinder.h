#pragma once

#include "productdb/common/Error.h"

#include <map>
#include <string>

namespace QV::FY3 {

/// Finds the resources of one type. Has no lock: the resource manager, its only caller, holds one.
class ResourceFinder
{
public:
    /// Values by the key that `makeCacheKey` gives their request.
    using tCacheEntries = std::map<std::string, std::string>;

    /// The level that is tried when a hierarchical look-up finds nothing in the level it names.
    static constexpr char s_defaultLevel[] = "default";

    ResourceFinder(ResourceFinder const&) = delete;
    ResourceFinder& operator=(ResourceFinder const&) = delete;
    virtual ~ResourceFinder() = default;

    [[nodiscard]] static std::string makeCacheKey(std::string const& type, std::string const& location,
                                                  std::string const& name, bool hierarchical);

    /// What the keys of all requests at and below a location begin with.
    [[nodiscard]] static std::string makeCacheKeyPrefix(std::string const& type, std::string const& location);

    /// `ERROR_DOES_NOT_EXIST`, with `value` cleared, when there is no such resource.
    [[nodiscard]] virtual PA::eError getResource(std::string const& location, std::string const& name,
                                                 std::string& value, bool hierarchical) = 0;

    /// Whether an earlier answer may be given again.
    [[nodiscard]] virtual bool isValidResourceValue(std::string const& value) const;

    /// The answers that `getResource` cannot find by itself.
    [[nodiscard]] virtual tCacheEntries prefetchCacheEntries();

protected:
    explicit ResourceFinder(std::string type);

    [[nodiscard]] std::string const& type() const { return m_type; }

private:
    std::string m_type;
};

} // namespace QV::FY3
