#include "sdk/Exception.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <string_view>

namespace qv::cloud::sdk {

namespace {

struct TypeText
{
    Exception::Type type;
    std::string_view text;
};

constexpr std::array typeTexts{
    TypeText{Exception::Type::Api, "api exception"},
    TypeText{Exception::Type::GeneralClientError, "general client error"},
    TypeText{Exception::Type::Gzip, "gzip exception"},
    TypeText{Exception::Type::HttpStatusCode, "http status code"},
    TypeText{Exception::Type::NetworkError, "network error"},
    TypeText{Exception::Type::RequestDataInvalid, "request data invalid or out of range"},
    TypeText{Exception::Type::RequestSerialization, "request serialization error"},
    TypeText{Exception::Type::ResponseDeserialization, "response deserialization error"},
    TypeText{Exception::Type::SessionExpired, "session expired"},
    TypeText{Exception::Type::RealtimeNotification, "realtime notification exception"},
    TypeText{Exception::Type::TaskCancelled, "task cancelled"},
    TypeText{Exception::Type::UnexpectedServerStatus, "unexpected server status"},
};

} // namespace

Exception::Exception(Type type, std::string const& message)
    : std::runtime_error(message)
    , m_type(type)
    , m_description(fmt::format(R"(Type: <{}> Message: "{}")", toString(type), message))
{
}

char const* Exception::what() const noexcept
{
    return m_description.c_str();
}

std::string toString(Exception::Type type)
{
    auto const entry = std::ranges::find(typeTexts, type, &TypeText::type);
    return entry != typeTexts.end() ? std::string{entry->text} : std::string{};
}

} // namespace qv::cloud::sdk
