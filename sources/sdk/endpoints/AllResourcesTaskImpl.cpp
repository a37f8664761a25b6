#include "sdk/endpoints/AllResourcesTaskImpl.h"

#include "halvex/api/product/proto/resource_all_list.pb.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

namespace qv::cloud::sdk {

namespace {

using Reply = api::product::resource_all_list::ServerToClient;

ProductResource toProductResource(api::resource::Resource const& resource)
{
    return {commons::toUuid(resource.resource_id()), resource.key(), resource.md5(), resource.type(), resource.value()};
}

ProductResources toProductResources(Reply::ResponseBody const& body)
{
    ProductResources grouped;
    for (auto const& mapping : body.mappings()) {
        auto& resources = grouped[commons::toUPID(mapping.upid())];
        for (auto const& resource : mapping.resources()) {
            resources.push_back(toProductResource(resource));
        }
    }
    return grouped;
}

} // namespace

AllResourcesTaskImpl::AllResourcesTaskImpl(ClientConfiguration const& configuration, std::string const& appToken)
    : SDKTaskHttpGet(configuration, appToken, "/resources/", replyLimits::listing)
{
}

pplx::task<ProductResources> AllResourcesTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([](Bytes const& body) {
        return toProductResources(parseReply<Reply>(body).response_body());
    });
}

} // namespace qv::cloud::sdk
