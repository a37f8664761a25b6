#include "uret/Identity.h"

#include "libs/qvlibs/gp/text/Hash.h"
#include "libs/qvlibs/gp/text/StringUtil.h"
#include "uret/config/Configuration.h"
#include "uret/config/Registry.h"

#include <algorithm>
#include <utility>

namespace qv::uret::ident {
namespace {

/// With another salt the service would take every user for a new one.
constexpr auto salt = "q7Rk2VxN"
                      "8mLc0ZtH"
                      "u4EwYg==";

TrackingIdentity makeIdentity(std::string text, char const* source)
{
    std::ranges::transform(text, text.begin(), QV::GP::StringUtil::toAsciiLower);
    return {"UID" + QV::GP::HASH::getHash(salt + text, QV::GP::HASH::eHashSHA256), source};
}

std::string lastUserName()
{
    auto name = getUserName("Portavo", "LastLoggedInUsername");
    return name.empty() ? getUserName("Mosswick", "Username") : name;
}

} // namespace

std::string getUserName(std::string const& domainSuffix, std::string const& valueName)
{
    return reg::getRegistryString(domainSuffix, valueName).value_or("");
}

TrackingIdentity generateTrackingUserId()
{
    if (auto name = lastUserName(); !name.empty()) {
        return makeIdentity(std::move(name), "user");
    }
    if (auto machineId = cfg::acquireUUID("uret-distinct-id"); !machineId.empty()) {
        return makeIdentity(std::move(machineId), "machine");
    }
    return makeIdentity(cfg::randomUUID(), "random");
}

std::string generateUserIdAlias()
{
    return "ALIAS" + cfg::randomUUID();
}

} // namespace qv::uret::ident
