// The body of a reply with which the cloud refuses a call, in Protocol Buffers or in JSON. Whatever it holds, it
// becomes one of the client's exceptions, or for JSON of another kind than an object, the JSON library's error.

#include "sdk/Exception.h"
#include "sdk/http/ErrorResponse.h"
#include "tests/fuzz/Harness.h"

#include <cpprest/json.h>

using namespace qv::cloud::sdk;

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    try {
        util::parseErrorResponse(Bytes(data, data + size));
    } catch (Exception const&) {
    }

    std::error_code invalid;
    auto const json = web::json::value::parse(std::string(qv::fuzz::asText(data, size)), invalid);
    if (!invalid) {
        try {
            util::parseErrorResponse(json);
        } catch (Exception const&) {
        } catch (web::json::json_exception const&) {
        }
    }
    return 0;
}
