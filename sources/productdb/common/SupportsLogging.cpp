/*
 * Filters messages by level, puts a prefix before errors and warnings, and passes the rest to the
 * shared logger. The `char const*` overload converts from the system encoding and then calls the
 * virtual string overload, so an override of that one receives both kinds.
 */
#include "productdb/common/SupportsLogging.h"

#include "libs/qvlibs/gp/text/StringEncoding.h"

namespace QV::FY3 {

namespace {

char const* prefixOf(unsigned int level)
{
    switch (level) {
    case eLogError:
        return "ERROR: ";
    case eLogWarning:
        return "WARNING: ";
    default:
        return "";
    }
}

} // namespace

SupportsLogging::SupportsLogging(unsigned int levelOffset)
    : m_levelOffset(levelOffset)
{
}

void SupportsLogging::log(char const* message, unsigned int level) const
{
    if (isLogged(level)) {
        log(GP::StringEncoding(message, GP::StringEncoding::eEncodingSystem).str(), level);
    }
}

void SupportsLogging::log(std::string const& message, unsigned int level) const
{
    if (!message.empty() && isLogged(level)) {
        // Cut at the first NUL; without one, `find` gives `npos` and the whole text is kept.
        getLogger().log(prefixOf(level) + message.substr(0, message.find('\0')), effectiveLevel(level));
    }
}

bool SupportsLogging::isLogged(unsigned int level) const
{
    auto const& logger = getLogger();
    auto const configured = logger.getLogLevel();
    return configured != eLogOff && configured >= effectiveLevel(level) && logger.loggingEnabled();
}

unsigned int SupportsLogging::effectiveLevel(unsigned int level) const
{
    // With an offset of 10, an ordinary level n is compared and passed on as n + 10.
    return level == eLogError || level == eLogWarning ? level : level + m_levelOffset;
}

} // namespace QV::FY3
