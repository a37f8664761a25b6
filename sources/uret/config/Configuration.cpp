/*
 * Resolves consent, text settings and shared identifiers from two preference domains. Consent and
 * settings ask the library's own domain first, while identifiers ask the shared one first. The
 * consent is read once and then served from memory until `reset` names another domain, so name and
 * consent change together under one mutex.
 */
#include "uret/config/Configuration.h"

#include "libs/qvlibs/gp/UUID.h"
#include "uret/config/Registry.h"

#include <utility>

namespace qv::uret::cfg {
namespace {

constexpr auto consentKey = "uret-allow-transfer";

OptInStatus toOptInStatus(bool optIn)
{
    return optIn ? OptInStatus::OptedIn : OptInStatus::OptedOut;
}

OptInStatus readOptInStatus(std::string const& name)
{
    auto consent = reg::getRegistryFlag(name, consentKey);
    // Only an absent flag leads to the shared domain. A stored refusal is a present value of
    // false, so a shared consent cannot override it.
    if (!consent) {
        consent = reg::getRegistryFlag(Configuration::sharedRegistryKey, consentKey);
    }
    return consent ? toOptInStatus(*consent) : OptInStatus::NotSet;
}

} // namespace

Configuration g_configuration;

void Configuration::reset(std::string name)
{
    std::scoped_lock const lock(m_mutex);
    m_name = std::move(name);
    m_optInStatus = OptInStatus::NotRead;
}

std::string Configuration::name() const
{
    std::scoped_lock const lock(m_mutex);
    return m_name;
}

OptInStatus Configuration::getOptInStatus()
{
    std::scoped_lock const lock(m_mutex);
    if (m_optInStatus == OptInStatus::NotRead) {
        m_optInStatus = readOptInStatus(m_name);
    }
    return m_optInStatus;
}

void Configuration::setOptIn(bool optIn)
{
    std::scoped_lock const lock(m_mutex);
    // The comparison is with the status in memory. After `reset` that is `NotRead`, so the first
    // call stores its choice even if the domain already holds it, and a repeated call writes
    // nothing.
    if (auto const status = toOptInStatus(optIn); std::exchange(m_optInStatus, status) != status) {
        reg::setRegistryFlag(m_name, consentKey, optIn);
    }
}

std::string Configuration::setting(std::string const& key, std::string const& fallback) const
{
    // `name()` takes the mutex itself and gives it back, so this method must not hold it, and the
    // preferences are read without it.
    for (auto const& domain : {name(), std::string(sharedRegistryKey)}) {
        if (auto text = reg::getRegistryString(domain, key).value_or(""); !text.empty()) {
            return text;
        }
    }
    return fallback;
}

std::string acquireUUID(std::string const& key)
{
    auto uuid = reg::getRegistryString(Configuration::sharedRegistryKey, key).value_or("");
    if (!uuid.empty()) {
        return uuid;
    }

    uuid = reg::getRegistryString(g_configuration.name(), key).value_or("");
    if (uuid.empty()) {
        uuid = randomUUID();
    }
    // An identifier found in the own domain is copied to the shared one here. One that could not
    // be stored is withheld, because the next caller might get a different one.
    return reg::setRegistryString(Configuration::sharedRegistryKey, key, uuid) ? uuid : std::string();
}

std::string randomUUID()
{
    QV::GP::UUID uuid;
    uuid.generateRandom();
    return uuid.toString();
}

} // namespace qv::uret::cfg
