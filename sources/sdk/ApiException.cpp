#include "sdk/ApiException.h"

#include <utility>

namespace qv::cloud::sdk {

ApiException::ApiException(std::string const& code, std::string const& message, ApiError::Target target,
                           std::shared_ptr<std::vector<ApiFieldError>> fieldErrors)
    : Exception(Type::Api, message)
    , m_error{code, message, target, std::move(fieldErrors)}
{
}

} // namespace qv::cloud::sdk
