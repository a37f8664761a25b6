#pragma once

#include <string>

namespace qv::uret {

/// Keeps a marker in the preferences for as long as it lives, so that the next run can tell whether this one crashed.
class Sentry
{
public:
    explicit Sentry(std::string configurationName);
    ~Sentry();

    Sentry(Sentry const&) = delete;
    Sentry& operator=(Sentry const&) = delete;

    [[nodiscard]] bool previousRunAborted() const { return m_previousRunAborted; }

private:
    std::string m_name;
    bool m_previousRunAborted;
};

} // namespace qv::uret
