#include "standins/cloud/api/Routes.h"

#include "standins/cloud/api/AccountEndpoints.h"
#include "standins/cloud/api/DownloadEndpoints.h"
#include "standins/cloud/api/Messages.h"
#include "standins/cloud/api/ProductEndpoints.h"

#include <regex>
#include <set>

namespace standins::cloud {

namespace {

struct Route
{
    std::string method;
    std::regex path;
    /// What the request may ask for; empty for the static files, which demand no headers.
    std::set<std::string> accepted;
    Reply (*endpoint)(Call const&);
    std::string query{};
};

std::vector<Route> makeRoutes()
{
    using namespace endpoints;
    using namespace mediaType;
    using std::regex;

    std::string const id = "([0-9a-f]{8}(?:-[0-9a-f]{4}){3}-[0-9a-f]{12})";
    std::string const version = R"((\d+\.\d+\.\d+))";
    return {
        {"POST", regex{"/v1/auth/token"}, {protobuf}, logIn},
        {"POST", regex{"/v1/auth/refresh_token"}, {protobuf}, refreshToken},
        {"POST", regex{"/v1/users"}, {protobuf}, createAccount},
        {"GET", regex{"/v1/users/me/products"}, {protobuf}, ownedProducts},
        {"GET", regex{"/v1/resources/"}, {protobuf}, resources},
        {"GET", regex{"/v1/changelogs/" + id + "(?:/" + version + "/" + version + ")?"}, {protobuf}, changelog},
        {"GET", regex{"/v1/toggles/" + id}, {protobuf}, featureToggles},
        {"GET", regex{"/v1/download/full-products/" + id}, {protobuf, json}, fullProducts},
        {"GET", regex{"/v1/download/updates/" + id}, {protobuf, json}, updates},
        {"GET", regex{"/v1/download/players/" + id}, {protobuf, json}, players},
        {"GET", regex{"/v1/download/me/full-products"}, {json}, allFullProducts, "platform=mac"},
        {"GET", regex{"/v1/download/me/updates"}, {json}, allUpdates, "platform=mac"},
        {"GET", regex{"/v1/download/metalinks/" + id}, {mediaType::metalink}, endpoints::metalink},
        {"GET", regex{"/static/phints"}, {}, productInformation},
        {"GET", regex{"/files/" + id}, {}, packageFile},
        {"GET", regex{"/artwork/(.+)"}, {}, artwork},
    };
}

void checkHeaders(Request const& request, Route const& route)
{
    if (route.accepted.empty()) {
        return;
    }
    for (std::string const name : {"authorization", "accept-language"}) {
        if (!request.headers.contains(name)) {
            throw Violation{status::badRequest, "the header " + name + " is missing"};
        }
    }
    if (request.header("content-type") != mediaType::protobuf) {
        throw Violation{status::badRequest, "its content type is not Protocol Buffers"};
    }
    if (!route.accepted.contains(request.header("accept"))) {
        throw Violation{status::notAcceptable, "it does not accept what the endpoint sends"};
    }
}

Reply callEndpoint(Cloud& cloud, Request const& request)
{
    static auto const routes = makeRoutes();
    for (auto const& route : routes) {
        std::smatch match;
        if (route.method == request.method && route.query == request.query
            && std::regex_match(request.path, match, route.path)) {
            checkHeaders(request, route);
            return route.endpoint({cloud, request, {match.begin() + 1, match.end()}});
        }
    }
    throw Violation{status::notFound, "there is no such endpoint"};
}

Reply replyOfEndpoint(Cloud& cloud, Request const& request)
{
    try {
        return callEndpoint(cloud, request);
    } catch (Refusal const& refusal) {
        return errorReply(request, refusal);
    } catch (Violation const& violation) {
        cloud.log().recordViolation(request, violation.reason);
        return errorReply(request, {violation.status, "base-bad_request", violation.reason});
    } catch (std::exception const& error) {
        cloud.log().recordViolation(request, std::string{"the stand-in has failed: "} + error.what());
        return errorReply(request, {status::internalError, "base-internal_error", error.what()});
    }
}

std::optional<Reply> replyOfFault(Request const& request, Fault const& fault)
{
    if (fault.body) {
        return Reply{.status = fault.status.value_or(status::ok),
                     .contentType = fault.contentType.value_or(request.header("accept")),
                     .body = *fault.body};
    }
    if (fault.status) {
        return errorReply(request, {*fault.status, fault.errorId, "The stand-in was told to fail."});
    }
    return std::nullopt;
}

} // namespace

Reply answerApiRequest(Cloud& cloud, Request const& request, Fault const& fault)
{
    auto replacement = replyOfFault(request, fault);
    auto reply = replacement ? std::move(*replacement) : replyOfEndpoint(cloud, request);
    for (auto const& [name, value] : fault.headers) {
        reply.headers[name] = value;
    }
    return reply;
}

} // namespace standins::cloud
