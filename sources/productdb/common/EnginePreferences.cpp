#include "productdb/common/EnginePreferences.h"

#include "libs/qvlibs/gp/system/Registry2.h"
#include "platform/PreferenceDomain.h"

#include <mutex>

namespace QV::FY3 {

using namespace GP::Registry2;

namespace {

std::string domainName(char const* key)
{
    return std::string(FY_REGKEY_PREFIX) + key;
}

} // namespace

/// The mutex guards only the opening: an open handle never changes again.
struct EnginePreferences::tDomains
{
    std::mutex mutex;
    tKey systemKey;
    tKey userKey;
};

EnginePreferences::EnginePreferences()
    : m_domains(std::make_unique<tDomains>())
{
}

EnginePreferences::~EnginePreferences() = default;

bool EnginePreferences::openFYRegKey(bool system) const
{
    std::scoped_lock const lock(m_domains->mutex);
    auto& key = system ? m_domains->systemKey : m_domains->userKey;
    if (key.valid()) {
        return true;
    }
    // The domains say where the engine writes its log and its database and which proxy it names, so one that another
    // user could have written is not read: its values count as missing.
    auto const name = domainName(system ? FY_REGKEY_SYSTEM : FY_REGKEY_USER);
    auto const distrust = qv::platform::PreferenceDomain(name, system ? qv::platform::PreferenceScope::AllUsers
                                                                      : qv::platform::PreferenceScope::User)
                              .distrust();
    if (!distrust.empty()) {
        log("Did not read " + name + ": " + distrust, eLogWarning);
        return false;
    }
    if (key.open(name, eModeRead | (system ? eModeAllUsers : eModeUser))) {
        return true;
    }
    log(system ? "Could not open Mosswick System-Registry" : "Could not open Mosswick User-Registry", eLogWarning);
    return false;
}

std::optional<std::string> EnginePreferences::getSystemString(char const* name) const
{
    std::string value;
    return openFYRegKey(true) && m_domains->systemKey.getValueString(name, value) ? std::optional(value) : std::nullopt;
}

std::optional<std::string> EnginePreferences::getUserString(char const* name) const
{
    std::string value;
    return openFYRegKey(false) && m_domains->userKey.getValueString(name, value) ? std::optional(value) : std::nullopt;
}

std::optional<std::uint32_t> EnginePreferences::getUserNumber(char const* name) const
{
    std::uint32_t value = 0;
    return openFYRegKey(false) && m_domains->userKey.getValueUint32(name, value) ? std::optional(value) : std::nullopt;
}

std::string EnginePreferences::getLogKey() const
{
    auto const key = getUserString(FY_REGVAL_LOGKEY).value_or("");
    return key.empty() ? s_defaultLogKey : key;
}

std::uint32_t EnginePreferences::getScramblingSeed() const
{
    return getUserNumber(FY_REGVAL_SCRAMBLINGSEED).value_or(s_defaultScramblingSeed);
}

bool EnginePreferences::storeProxy(std::string const& host, std::uint32_t port) const
{
    tKey key;
    return key.open(domainName(FY_REGKEY_USER), eModeRead | eModeWrite | eModeCreate | eModeUser)
           && key.setValueString(FY_REGVAL_PROXYHOST, host) && key.setValueUint32(FY_REGVAL_PROXYPORT, port);
}

} // namespace QV::FY3
