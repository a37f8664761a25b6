#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"
#include "tests/sdk/CloudTest.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/flood/FloodingServer.h"

#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace qv::cloud::sdk {

namespace {

using test::Flood;
using test::FloodingServer;

ClientConfiguration configurationOf(FloodingServer const& server)
{
    return {.scheme = "http", .host = standins::LoopbackServer::host, .port = server.port()};
}

std::string tooLarge(std::uint64_t limit)
{
    return failure(Exception::Type::ResponseDeserialization, tooLargeMessage(limit));
}

struct Endpoint
{
    char const* name;
    std::function<std::string(Client const&, Session&)> call;
};

Endpoint const endpoints[] = {
    {"owned products",
     [](Client const& client, Session& session) { return failureOf(client.retrieveOwnedProducts(session)); }},
    {"metalink",
     [](Client const& client, Session& session) { return failureOf(client.getMetalinkFile("/x", session)); }},
    {"download metadata as JSON",
     [](Client const& client, Session& session) {
         return failureOf(client.retrieveProductDownloadMetadataInBulk(ArtifactType::Updates, session));
     }},
    {"sign-in",
     [](Client const& client, Session&) {
         return failureOf(client.logIn({"a", "b"}));
     }},
};

struct Case
{
    Endpoint const& endpoint;
    int status;
    std::uint64_t limit;
};

Case const cases[] = {
    {endpoints[0], 200, replyLimits::listing},    {endpoints[1], 200, replyLimits::metalink},
    {endpoints[2], 200, replyLimits::listing},    {endpoints[3], 200, replyLimits::message},
    {endpoints[0], 404, replyLimits::errorReply}, {endpoints[2], 404, replyLimits::errorReply},
};

TEST(OversizedReply, FailsAtOnceWhenItDeclaresMoreThanItsLimit)
{
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        FloodingServer server{Flood::DeclaresEightGibibytes, status};
        Session session{"access", "refresh"};

        EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server)}, session), tooLarge(limit));
        EXPECT_LT(server.sentWhenDone(), FloodingServer::bytesInTransit);
    }
}

TEST(OversizedReply, FailsWhenAnEndlessBodyPassesItsLimit)
{
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        FloodingServer server{Flood::NeverEnds, status};
        Session session{"access", "refresh"};

        EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server)}, session), tooLarge(limit));
        EXPECT_THAT(server.sentWhenDone(),
                    testing::AllOf(testing::Ge(limit), testing::Lt(limit + FloodingServer::bytesInTransit)));
    }
}

/// The names of what lies in `folder`.
std::set<std::string> namesIn(boost::filesystem::path const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : boost::filesystem::directory_iterator{folder}) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

TEST(OversizedReply, OfTheProductHintsLeavesTheOldCopyAndNothingElse)
{
    for (auto const flood : {Flood::DeclaresEightGibibytes, Flood::NeverEnds}) {
        SCOPED_TRACE(flood == Flood::NeverEnds ? "never ends" : "declares 8 GiB");
        test::TemporaryRoot const root;
        auto const target = test::writeFile(root / "hints.xml", "the old copy").string();
        FloodingServer server{flood, 200};

        auto const download =
            Client{"app", configurationOf(server)}.downloadProductInfo({DownloadRequest::withCompression, target, {}});
        EXPECT_EQ(failureOf(download), apiFailure("download_error", tooLargeMessage(replyLimits::productHints)));
        EXPECT_EQ(test::readFile(target), "the old copy");
        EXPECT_THAT(namesIn(root.path()), testing::ElementsAre("hints.xml"));
        EXPECT_LT(server.sentWhenDone(), replyLimits::productHints + FloodingServer::bytesInTransit);
    }
}

} // namespace

} // namespace qv::cloud::sdk
