#include "uret/config/Registry.h"

#include "libs/qvlibs/gp/system/Registry2.h"
#include "platform/PreferenceDomain.h"
#include "platform/SystemLog.h"

#include <mutex>
#include <set>

namespace qv::uret::reg {
namespace {

using namespace QV::GP::Registry2;

constexpr unsigned forReading = eModeUser | eModeRead;
constexpr unsigned forWriting = forReading | eModeWrite | eModeCreate;

std::string domainOf(std::string const& configurationName)
{
    return "com.velmora." + configurationName;
}

/// A consent or a crash marker that is not stored changes what the next run does, so the user's log shows it.
bool logFailure(bool stored, std::string const& configurationName, std::string const& key)
{
    if (!stored) {
        platform::writeSystemLog(platform::LogPriority::Warning,
                                 "Could not store " + key + " in " + domainOf(configurationName));
    }
    return stored;
}

/// These domains say where usage data goes and whether it goes at all, so one whose file another user could have
/// written is neither read nor changed. Each such file is named in the log once.
bool isTrusted(std::string const& configurationName)
{
    auto const domain = domainOf(configurationName);
    auto const distrust = platform::PreferenceDomain(domain, platform::PreferenceScope::User).distrust();
    if (distrust.empty()) {
        return true;
    }
    static std::mutex mutex;
    static std::set<std::string> named;
    std::scoped_lock const lock(mutex);
    if (named.insert(domain + distrust).second) {
        platform::writeSystemLog(platform::LogPriority::Warning, "Ignored " + domain + ": " + distrust);
    }
    return false;
}

} // namespace

std::optional<bool> getRegistryFlag(std::string const& configurationName, std::string const& key)
{
    tKey domain;
    std::int32_t number = 0;
    if (!isTrusted(configurationName) || !domain.open(domainOf(configurationName), forReading)
        || !domain.getValueSint32(key, number)) {
        return std::nullopt;
    }
    return number == 1;
}

void setRegistryFlag(std::string const& configurationName, std::string const& key, bool flag)
{
    tKey domain;
    logFailure(isTrusted(configurationName) && domain.open(domainOf(configurationName), forWriting)
                   && domain.setValueUint32(key, flag ? 1 : 0),
               configurationName, key);
}

std::optional<std::string> getRegistryString(std::string const& configurationName, std::string const& key)
{
    tKey domain;
    std::string text;
    if (!isTrusted(configurationName) || !domain.open(domainOf(configurationName), forReading)
        || !domain.getValueString(key, text)) {
        return std::nullopt;
    }
    return text;
}

bool setRegistryString(std::string const& configurationName, std::string const& key, std::string const& text)
{
    tKey domain;
    return logFailure(isTrusted(configurationName) && domain.open(domainOf(configurationName), forWriting)
                          && domain.setValueString(key, text),
                      configurationName, key);
}

} // namespace qv::uret::reg
