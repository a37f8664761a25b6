#include "uret/Sentry.h"

#include "uret/config/Registry.h"

#include <utility>

namespace qv::uret {
namespace {

constexpr auto markerKey = "uret-init";

} // namespace

Sentry::Sentry(std::string configurationName)
    : m_name(std::move(configurationName))
    , m_previousRunAborted(reg::getRegistryFlag(m_name, markerKey).value_or(false))
{
    if (!m_previousRunAborted) {
        reg::setRegistryFlag(m_name, markerKey, true);
    }
}

Sentry::~Sentry()
{
    reg::setRegistryFlag(m_name, markerKey, false);
}

} // namespace qv::uret
