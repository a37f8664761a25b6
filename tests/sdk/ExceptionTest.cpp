#include "sdk/Exception.h"

#include "sdk/ApiException.h"
#include "sdk/HttpStatusCodeException.h"

#include <gtest/gtest.h>

namespace qv::cloud::sdk {

TEST(Exception, DescribesItselfWithTypeAndMessage)
{
    EXPECT_STREQ(Exception(Exception::Type::SessionExpired, "").what(), R"(Type: <session expired> Message: "")");
    EXPECT_STREQ(HttpStatusCodeException{502}.what(), R"(Type: <http status code> Message: "http status code 502")");
    EXPECT_STREQ(ApiException("id", "{}", ApiError::Target::User).what(), R"(Type: <api exception> Message: "{}")");
    EXPECT_EQ(toString(static_cast<Exception::Type>(12)), "");
}

} // namespace qv::cloud::sdk
