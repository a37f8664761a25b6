/*
 * Reads and writes typed values in a preference domain through a handle. A successful `open` puts
 * the domain and its write permission into a shared block; a null block is what makes a handle
 * closed. Getters and setters check for that block first and then go straight to the domain.
 * Copies of a handle share the block, so closing one leaves the others open.
 */
#include "libs/qvlibs/gp/system/Registry2.h"

#include "platform/PreferenceDomain.h"

#include <utility>

namespace QV::GP::Registry2 {

using qv::platform::PreferenceDomain;
using qv::platform::PreferenceScope;

struct tKey::tData
{
    std::string name;
    PreferenceDomain domain;
    bool isWritable = false;
};

void tKey::createData()
{
    disposeData();
}

void tKey::disposeData()
{
    m_data.reset();
}

bool tKey::open(std::string const& domain, unsigned mode)
{
    auto const has = [mode](eMode bit) { return (mode & bit) != 0; };

    // Without `eModeAllUsers` the scope is the user's. For example, mode 0x06 (write and create)
    // opens the user's domain for writing and creates it if it is missing.
    tData data{
        domain, {domain, has(eModeAllUsers) ? PreferenceScope::AllUsers : PreferenceScope::User}, has(eModeWrite)};
    bool const exists = data.domain.exists() || (has(eModeCreate) && data.domain.create());
    bool const isOpen = exists && (!data.isWritable || data.domain.isWritable());
    // Assigned on failure too, so a refused `open` also closes what the handle held before.
    m_data = isOpen ? std::make_shared<tData>(std::move(data)) : nullptr;
    return isOpen;
}

bool tKey::valid() const
{
    return m_data != nullptr;
}

std::string tKey::getPath() const
{
    return valid() ? m_data->name : std::string();
}

bool tKey::getValueString(std::string const& name, std::string& value) const
{
    auto stored = valid() ? m_data->domain.get<std::string>(name) : std::nullopt;
    if (stored) {
        value = std::move(*stored);
    }
    // Moving the string out leaves the optional engaged, so this still reports that a value was
    // found.
    return stored.has_value();
}

bool tKey::getValueUint32(std::string const& name, std::uint32_t& value) const
{
    auto const stored = valid() ? m_data->domain.get<std::int64_t>(name) : std::nullopt;
    // Accepts -2^31 up to 2^32 - 1. A stored -1 passes as signed and comes out as 0xFFFFFFFF,
    // which `getValueSint32` turns back into -1; 5,000,000,000 is refused.
    if (!stored || !(std::in_range<std::uint32_t>(*stored) || std::in_range<std::int32_t>(*stored))) {
        return false;
    }
    value = static_cast<std::uint32_t>(*stored);
    return true;
}

bool tKey::getValueSint32(std::string const& name, std::int32_t& value) const
{
    std::uint32_t bits = 0;
    if (!getValueUint32(name, bits)) {
        return false;
    }
    value = static_cast<std::int32_t>(bits);
    return true;
}

bool tKey::setValueString(std::string const& name, std::string const& value)
{
    return valid() && m_data->isWritable && m_data->domain.setValue(name, value);
}

bool tKey::setValueUint32(std::string const& name, std::uint32_t value)
{
    // Widened to the 64-bit type that the integer getters ask for, so values above 2^31 - 1 stay
    // positive.
    return valid() && m_data->isWritable && m_data->domain.setValue(name, std::int64_t{value});
}

} // namespace QV::GP::Registry2
