#pragma once

#include "sdk/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

struct ApiFieldError;

/// An error as the server describes it.
struct ApiError
{
    /// Whom the message is written for.
    enum class Target : std::int32_t
    {
        User,
        Developer,
    };

    std::string code;
    std::string message;
    Target target = Target::Developer;
    /// Null when the server named no field.
    std::shared_ptr<std::vector<ApiFieldError>> fieldErrors;
};

/// An error about one field of the request.
struct ApiFieldError
{
    std::string code;
    std::string field;
    std::string message;
    ApiError::Target target = ApiError::Target::Developer;

    bool operator==(ApiFieldError const&) const = default;
};

/// The server refused a call, or answered it with something that makes no sense.
class ApiException : public Exception
{
public:
    ApiException(std::string const& code, std::string const& message, ApiError::Target target,
                 std::shared_ptr<std::vector<ApiFieldError>> fieldErrors = nullptr);

    [[nodiscard]] std::string const& code() const noexcept { return m_error.code; }
    [[nodiscard]] std::string const& message() const noexcept { return m_error.message; }
    [[nodiscard]] ApiError::Target target() const noexcept { return m_error.target; }

    /// Null when the server named no field.
    [[nodiscard]] std::shared_ptr<std::vector<ApiFieldError>> const& fieldErrors() const noexcept
    {
        return m_error.fieldErrors;
    }

private:
    ApiError m_error;
};

} // namespace qv::cloud::sdk
