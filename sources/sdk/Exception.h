#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace qv::cloud::sdk {

/// The failure of a cloud call. `ApiException` and `HttpStatusCodeException` derive from it.
class Exception : public std::runtime_error
{
public:
    enum class Type : std::int32_t
    {
        Api,
        GeneralClientError,
        Gzip,
        HttpStatusCode,
        NetworkError,
        RequestDataInvalid,
        RequestSerialization,
        ResponseDeserialization,
        SessionExpired,
        RealtimeNotification,
        TaskCancelled,
        UnexpectedServerStatus,
    };

    Exception(Type type, std::string const& message);

    [[nodiscard]] Type type() const noexcept { return m_type; }

    /// The type and the message together: `Type: <network error> Message: "network error has occurred"`.
    [[nodiscard]] char const* what() const noexcept override;

private:
    Type m_type;
    std::string m_description;
};

/// Empty for a value that is no enumerator.
[[nodiscard]] std::string toString(Exception::Type type);

} // namespace qv::cloud::sdk
