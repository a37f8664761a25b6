#include "sdk/endpoints/FeatureTogglesTaskImpl.h"

#include "halvex/api/toggles/proto/toggles.pb.h"
#include "sdk/ApiException.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

#include <stdexcept>

namespace qv::cloud::sdk {

namespace {

commons::UPID parseUpid(std::string const& text)
{
    try {
        return commons::toUPID(text);
    } catch (std::invalid_argument const&) {
        throw ApiException{"invalid_toggles-upid", "invalid upid received", ApiError::Target::Developer};
    }
}

FeatureToggles parseFeatureToggles(Bytes const& body, commons::UPID const& requestedUpid)
{
    auto const reply = parseReply<api::toggles::ServerToClient>(body);
    if (parseUpid(reply.response_body().upid()) != requestedUpid) {
        throw ApiException{"toggles-upid-mismatch", "received upid does not match the requested upid",
                           ApiError::Target::Developer};
    }

    FeatureToggles toggles;
    for (auto const& toggle : reply.response_body().feature_toggles()) {
        toggles[toggle.key()] = toggle.value();
    }
    return toggles;
}

} // namespace

FeatureTogglesTaskImpl::FeatureTogglesTaskImpl(ClientConfiguration const& configuration, std::string const& accessToken,
                                               commons::UPID const& upid)
    : SDKTaskHttpGet(configuration, accessToken, "/toggles/" + commons::toString(upid), replyLimits::message)
{
}

pplx::task<FeatureToggles> FeatureTogglesTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then([upid = request()](Bytes const& body) {
        return parseFeatureToggles(body, upid);
    });
}

} // namespace qv::cloud::sdk
