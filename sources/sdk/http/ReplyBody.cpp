#include "sdk/http/ReplyBody.h"

#include "sdk/http/ErrorResponse.h"

namespace qv::cloud::sdk {

pplx::task<Bytes> readBody(web::http::http_response const& response)
{
    if (response.status_code() == web::http::status_codes::OK) {
        return response.extract_vector();
    }
    return response.extract_vector().then([](Bytes const& body) -> Bytes { util::parseErrorResponse(body); });
}

pplx::task<std::string> readText(web::http::http_response const& response)
{
    return readBody(response).then([](Bytes const& body) { return std::string{body.begin(), body.end()}; });
}

pplx::task<std::string> readJsonText(web::http::http_response const& response)
{
    if (response.status_code() == web::http::status_codes::OK) {
        return readText(response);
    }
    return response.extract_json().then(
        [](web::json::value const& body) -> std::string { util::parseErrorResponse(body); });
}

} // namespace qv::cloud::sdk
