#pragma once

#include <exception>
#include <string>
#include <utility>

namespace dravo::messenger {

/// A failure of the transport. The facade's callers see it as a `dravo::Exception` with the same text.
class DRAVOMessengerException : public std::exception
{
public:
    explicit DRAVOMessengerException(std::string message)
        : m_message(std::move(message))
    {
    }

    [[nodiscard]] char const* what() const noexcept override { return m_message.c_str(); }

private:
    std::string m_message;
};

class TimeoutException : public DRAVOMessengerException
{
public:
    using DRAVOMessengerException::DRAVOMessengerException;
};

class CommunicationException : public DRAVOMessengerException
{
public:
    using DRAVOMessengerException::DRAVOMessengerException;
};

/// One message made no sense. The socket that it came from is still good for the next.
class UnreadableMessageException : public CommunicationException
{
public:
    using CommunicationException::CommunicationException;
};

} // namespace dravo::messenger
