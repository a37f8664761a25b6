#include "sdk/HttpStatusCodeException.h"

#include <string>

namespace qv::cloud::sdk {

HttpStatusCodeException::HttpStatusCodeException(std::int32_t statusCode)
    : Exception(Type::HttpStatusCode, "http status code " + std::to_string(statusCode))
    , m_statusCode(statusCode)
{
}

} // namespace qv::cloud::sdk
