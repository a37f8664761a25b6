#include "halvex/api/proto/response.pb.h"
#include "tests/sdk/CloudTest.h"

#include <functional>
#include <map>

namespace qv::cloud::sdk {

namespace {

using Type = Exception::Type;
using Target = ApiError::Target;
using api::base::ErrorResponse;

struct Case
{
    std::string body;
    std::string failure;
};

class ErrorReply : public CloudTest
{
protected:
    using Calls = std::map<std::string, std::function<std::string()>>;

    Calls protobufCalls()
    {
        return {
            {"log-in", [this] { return failureOf(client.logIn({})); }},
            {"refresh", [this] { return failureOf(client.tokenLogIn("token")); }},
            {"account", [this] { return failureOf(client.createAccount({})); }},
            {"metadata", [this] { return failureOf(client.retrieveProductDownloadMetadata(update, session)); }},
            {"resources", [this] { return failureOf(client.retrieveAllResources()); }},
            {"owned products", [this] { return failureOf(client.retrieveOwnedProducts(session)); }},
            {"changelog", [this] { return failureOf(client.getChangelog({someUpid})); }},
            {"toggles", [this] { return failureOf(client.getFeatureToggles(someUpid, session)); }},
        };
    }

    Calls textCalls()
    {
        return {
            {"JSON", [this] { return failureOf(client.retrieveProductDownloadMetadataAsJson(update, session)); }},
            {"bulk", [this] { return failureOf(client.retrieveProductDownloadMetadataInBulk({}, session)); }},
            {"metalink", [this] { return failureOf(client.getMetalinkFile("/x", session)); }},
        };
    }

    ProductDownloadMetadataRequest const update{ProductDownloadMetadataRequest::Type::Update, someUpid};
};

std::string protobufError(std::string const& errorMessage)
{
    return wire<ErrorResponse>(R"(response_head { id: "1" timestamp: 1 status: ERROR error_message { )" + errorMessage
                               + "}}");
}

std::string jsonError(std::string const& error)
{
    return R"({"response_head": {"error_message": {"error": )" + error + "}}}";
}

TEST_F(ErrorReply, EveryEndpointReportsAFailedExchange)
{
    auto const injected = apiFailure("no", "The stand-in was told to fail.");
    std::vector<std::pair<standins::cloud::Fault, std::string>> const cases{
        {{.status = 500}, statusFailure(500)},
        {{.status = 599, .errorId = standins::cloud::tokenExpiredErrorId, .cutAfterBytes = 3}, statusFailure(599)},
        {{.status = 202, .errorId = "no"}, injected},
        {{.status = 403, .errorId = "no"}, injected},
        {{.status = 600, .errorId = "no"}, injected},
        {{.status = 403, .cutAfterBytes = 3}, networkFailure},
        {{.body = "a long reply", .cutAfterBytes = 3}, networkFailure},
    };
    auto calls = protobufCalls();
    calls.merge(textCalls());

    for (auto const& [fault, expected] : cases) {
        cloud.faults().add(fault);
        for (auto const& [name, call] : calls) {
            EXPECT_EQ(call(), expected) << name;
        }
        cloud.faults().clear();
    }
    EXPECT_EQ(requestCount("/"), cases.size() * calls.size());
}

TEST_F(ErrorReply, EveryMessageEndpointRefusesABadSuccess)
{
    auto const emptyBody = std::string{"\x12\0", 2};
    for (auto const& [name, call] : protobufCalls()) {
        SCOPED_TRACE(name);
        answerWith("<html>");
        EXPECT_EQ(call(), unreadableFailure);
        answerWith(wire<ErrorResponse>("response_head { status: OK }") + emptyBody);
        EXPECT_EQ(call(), unreadableFailure);

        // The toggles' body has a required field.
        answerWith(wire<ErrorResponse>(errorHead) + (name == "toggles" ? "\x12\x03\x0a\x01u" : emptyBody));
        EXPECT_EQ(call(), apiFailure("response_error", "response has an error"));
    }
}

TEST_F(ErrorReply, InProtocolBuffers)
{
    for (auto const& [body, expected] : std::vector<Case>{
             {"", unreadableFailure},
             {"\xff\xff", unreadableFailure},
             {protobufError("error { message: 'no id' }"), unreadableFailure},
             {wire<ErrorResponse>(errorHead), failure(Type::UnexpectedServerStatus, "Unable to parse error message")},
             {protobufError("error { id: 'a' }"), apiFailure("a", "", Target::Developer)},
             {protobufError("error { id: 'a' message: 'b' target: USER }"), apiFailure("a", "b", Target::User)},
             {protobufError("error { id: 'base-token_expired_error' } field_errors { field: 'f' error { id: 'a' } }"),
              expiredFailure},
             {protobufError("error { id: 'base-token_expired_error2' }"), apiFailure("base-token_expired_error2", "")},
         }) {
        answerWith(body, 401);
        EXPECT_EQ(failureOf(client.retrieveAllResources()), expected) << testing::PrintToString(body);
    }
    EXPECT_EQ(requestCount(refreshPath), 0U);
}

TEST_F(ErrorReply, WithoutFieldErrorsHasNoList)
{
    answerWith(protobufError("error { id: 'a' }"), 400);
    EXPECT_THAT([this] { client.logIn({}).get(); },
                testing::Throws<ApiException>(testing::Property(&ApiException::fieldErrors, testing::IsNull())));
}

TEST_F(ErrorReply, InJson)
{
    auto const call = textCalls().at("bulk");
    auto const noHead = apiFailure("no_response_head_json", "No response_head in JSON data");
    for (auto const& [body, expected] : std::vector<Case>{
             {"", noHead},
             {"[]", noHead},
             {R"({"response_head": {}})",
              failure(Type::UnexpectedServerStatus, "No error_message in response_head of JSON data")},
             {R"({"response_head": {"error_message": {}}})",
              failure(Type::UnexpectedServerStatus, "No error in error_message of JSON data")},
             {jsonError("{}"), apiFailure("", "", Target::User)},
             {jsonError(R"({"id": "a", "message": "b", "target": "USER"})"), apiFailure("a", "b", Target::User)},
             {jsonError(R"({"id": "a", "target": "DEV"})"), apiFailure("a", "", Target::Developer)},
             {jsonError(R"({"id": 7})"), failure(Type::GeneralClientError, "not a string")},
             {jsonError(R"("a text")"), failure(Type::GeneralClientError, "not an object")},
             {R"({"response_head": []})", failure(Type::GeneralClientError, "not an object")},
         }) {
        answerWith(body, 400);
        EXPECT_EQ(call(), expected) << body;
    }

    answerWith("{", 400);
    EXPECT_THAT(call(), testing::HasSubstr("<general client error>"));

    cloud.faults().add({.status = 400, .body = "<html>", .contentType = "text/html"});
    EXPECT_EQ(call(), networkFailure);
}

} // namespace

} // namespace qv::cloud::sdk
