#pragma once

#include "productdb/common/AbstractLogger.h"

#include <fmt/core.h>

#include <string>
#include <utility>

namespace QV::FY3 {

/// Base of every class that writes to the engine's log; code outside a class logs through a temporary one.
/// Safe to call from any thread.
class SupportsLogging
{
public:
    /// `levelOffset` is added to every level but those of errors and warnings.
    explicit SupportsLogging(unsigned int levelOffset = 0);
    SupportsLogging(SupportsLogging const&) = default;
    SupportsLogging& operator=(SupportsLogging const&) = default;
    virtual ~SupportsLogging() = default;

    virtual void log(char const* message, unsigned int level) const;
    virtual void log(std::string const& message, unsigned int level) const;

    /// Whether a line of this level would be written: the test to make before building a costly text.
    [[nodiscard]] bool isLogged(unsigned int level) const;

    /// Formats the message only if it is going to be written.
    template <typename... Arguments>
    void logFormatted(unsigned int level, fmt::format_string<Arguments...> format, Arguments&&... arguments) const
    {
        if (isLogged(level)) {
            log(fmt::format(format, std::forward<Arguments>(arguments)...), level);
        }
    }

private:
    [[nodiscard]] unsigned int effectiveLevel(unsigned int level) const;

    unsigned int m_levelOffset;
};

} // namespace QV::FY3
