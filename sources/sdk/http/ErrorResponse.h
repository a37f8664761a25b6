#pragma once

#include "sdk/http/Bytes.h"

namespace web::json {
class value;
}

namespace qv::cloud::sdk::util {

/// Throws the exception that the body of an error reply stands for: `SessionExpired` for an expired token, and
/// `ApiException` for any other error that the body describes.
[[noreturn]] void parseErrorResponse(Bytes const& body);

/// The same for the JSON form, which has no field errors and whose errors are for the user unless they say otherwise.
[[noreturn]] void parseErrorResponse(web::json::value const& body);

} // namespace qv::cloud::sdk::util
