#pragma once

#include "sdk/Exception.h"

#include <cstdint>

namespace qv::cloud::sdk {

/// A reply whose status is all there is to report: a server failure, or a refused product-information download.
class HttpStatusCodeException : public Exception
{
public:
    explicit HttpStatusCodeException(std::int32_t statusCode);

    [[nodiscard]] std::int32_t statusCode() const noexcept { return m_statusCode; }

private:
    std::int32_t m_statusCode;
};

} // namespace qv::cloud::sdk
