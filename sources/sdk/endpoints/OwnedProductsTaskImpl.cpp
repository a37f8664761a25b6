#include "sdk/endpoints/OwnedProductsTaskImpl.h"

#include "halvex/api/product/proto/product_list.pb.h"
#include "sdk/Exception.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

namespace {

std::vector<OwnedProduct> parseOwnedProducts(Bytes const& body)
{
    auto const reply = parseReply<api::product::ServerToClient>(body);
    try {
        std::vector<OwnedProduct> products;
        for (auto const& product : reply.response_body().products()) {
            products.push_back({commons::toUPID(product.upid())});
        }
        return products;
    } catch (std::exception const&) {
        throw Exception{Exception::Type::GeneralClientError, "Invalid UPID received"};
    }
}

} // namespace

OwnedProductsTaskImpl::OwnedProductsTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken)
    : SDKTaskHttpGet(configuration, accessToken, "/users/me/products", replyLimits::listing)
{
}

pplx::task<std::vector<OwnedProduct>>
OwnedProductsTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then(parseOwnedProducts);
}

} // namespace qv::cloud::sdk
