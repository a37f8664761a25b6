#pragma once

#include <exception>
#include <string>
#include <utility>

namespace dravo {

/// A failure that the daemon client detected: a time-out, an unusable reply, or an error that the daemon reported.
class Exception : public std::exception
{
public:
    explicit Exception(std::string message)
        : m_message(std::move(message))
    {
    }

    [[nodiscard]] char const* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

/// The daemon refused a log-in, or a request that needs one.
class NotLoggedInException : public Exception
{
public:
    using Exception::Exception;
};

} // namespace dravo
