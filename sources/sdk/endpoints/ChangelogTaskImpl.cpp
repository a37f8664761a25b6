#include "sdk/endpoints/ChangelogTaskImpl.h"

#include "halvex/api/changelog/proto/changelog.pb.h"
#include "sdk/ApiException.h"
#include "sdk/http/Messages.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"

#include <fmt/format.h>

#include <stdexcept>

namespace qv::cloud::sdk {

namespace {

constexpr unsigned versionComponents = 3;

std::string path(ChangelogRequest const& request)
{
    auto const product = commons::toString(request.upid);
    commons::VersionNumber const notGiven{};
    if (request.fromVersion == notGiven && request.toVersion == notGiven) {
        return "/changelogs/" + product;
    }
    return fmt::format("/changelogs/{}/{}/{}", product, commons::toString(request.fromVersion, versionComponents),
                       commons::toString(request.toVersion, versionComponents));
}

Changelog parseChangelog(Bytes const& body)
{
    auto const reply = parseReply<api::changelog::ServerToClient>(body);
    auto const& changelog = reply.response_body().changelog();
    try {
        return {commons::toUPID(changelog.upid()), changelog.html()};
    } catch (std::invalid_argument const&) {
        throw ApiException{"changelogs-invalid_upid", "invalid UPID received", ApiError::Target::Developer};
    }
}

} // namespace

ChangelogTaskImpl::ChangelogTaskImpl(ClientConfiguration const& configuration, std::string const& appToken,
                                     ChangelogRequest const& request)
    : SDKTaskHttpGet(configuration, appToken, path(request), replyLimits::changelog)
{
}

Bytes ChangelogTaskImpl::prepareRequest(ChangelogRequest const& request) const
{
    if (request.fromVersion > request.toVersion) {
        throw Exception{Exception::Type::RequestDataInvalid, "invalid changelog version range"};
    }
    return {};
}

pplx::task<Changelog> ChangelogTaskImpl::processResponse(web::http::http_response const& response) const
{
    return readBody(response, replySink()).then(parseChangelog);
}

} // namespace qv::cloud::sdk
