#include "uret/config/Registry.h"

#include "libs/qvlibs/gp/system/Registry2.h"

namespace qv::uret::reg {
namespace {

using namespace QV::GP::Registry2;

constexpr unsigned forReading = eModeUser | eModeRead;
constexpr unsigned forWriting = forReading | eModeWrite | eModeCreate;

std::string domainOf(std::string const& configurationName)
{
    return "com.velmora." + configurationName;
}

} // namespace

std::optional<bool> getRegistryFlag(std::string const& configurationName, std::string const& key)
{
    tKey domain;
    std::int32_t number = 0;
    if (!domain.open(domainOf(configurationName), forReading) || !domain.getValueSint32(key, number)) {
        return std::nullopt;
    }
    return number == 1;
}

void setRegistryFlag(std::string const& configurationName, std::string const& key, bool flag)
{
    if (tKey domain; domain.open(domainOf(configurationName), forWriting)) {
        domain.setValueUint32(key, flag ? 1 : 0);
    }
}

std::optional<std::string> getRegistryString(std::string const& configurationName, std::string const& key)
{
    tKey domain;
    std::string text;
    if (!domain.open(domainOf(configurationName), forReading) || !domain.getValueString(key, text)) {
        return std::nullopt;
    }
    return text;
}

bool setRegistryString(std::string const& configurationName, std::string const& key, std::string const& text)
{
    tKey domain;
    return domain.open(domainOf(configurationName), forWriting) && domain.setValueString(key, text);
}

} // namespace qv::uret::reg
