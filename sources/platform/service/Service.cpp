#include "platform/service/Service.h"

#include "platform/Root.h"

namespace qv::platform {

Service::Service(std::string_view label)
    : m_label(label)
    , m_root(platform::root())
{
}

boost::filesystem::path Service::executable() const
{
    return m_root / "Library/PrivilegedHelperTools" / m_label;
}

boost::filesystem::path Service::jobFile() const
{
    return m_root / "Library/LaunchDaemons" / (m_label + ".plist");
}

boost::filesystem::path Service::socket() const
{
    return m_root / "var/run/services" / m_label;
}

boost::filesystem::path Service::processFile() const
{
    return m_root / "var/run/services" / (m_label + ".pid");
}

} // namespace qv::platform
