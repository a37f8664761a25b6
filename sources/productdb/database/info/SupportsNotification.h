#pragma once

#include <functional>
#include <string>
#include <utility>

namespace QV::FY3 {

/// Base of a record that tells an observer about the problems it meets while it is read.
class SupportsNotification
{
public:
    enum eNotificationCode : unsigned int
    {
        eNotifyWarning = 1,
        eNotifyError = 2,
    };

    using tCallback = std::function<void(unsigned int code, std::string const& message)>;

    void setNotificationCallback(tCallback callback) { m_callback = std::move(callback); }

protected:
    void notify(eNotificationCode code, std::string const& message) const
    {
        if (m_callback) {
            m_callback(code, message);
        }
    }

private:
    tCallback m_callback;
};

} // namespace QV::FY3
