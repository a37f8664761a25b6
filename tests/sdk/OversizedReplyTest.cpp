#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"
#include "standins/common/LoopbackServer.h"
#include "tests/sdk/CloudTest.h"
#include "tests/support/Files.h"
#include "tests/support/TemporaryRoot.h"

#include <httplib.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

namespace qv::cloud::sdk {

namespace {

using replyLimits::mebibyte;

constexpr std::uint64_t eightGibibytes = 8ULL * 1024 * mebibyte;
/// Where even a server that the client never hangs up on stops, so that a failing test ends.
constexpr std::uint64_t mostEverSent = 1024 * mebibyte;
/// What the sockets on the way may hold besides what the client took, and what the client reads at a time.
constexpr std::uint64_t bytesInTransit = 16 * mebibyte;
constexpr std::size_t pieceSize = 64 * 1024;

enum class Flood
{
    /// Declares 8 GiB in its Content-Length, and sends what it can of them.
    DeclaresEightGibibytes,
    /// Sends chunk after chunk without end.
    NeverEnds,
};

/// Answers every request with a body that is far too large, and counts how much of it went out before the client hung
/// up.
class FloodingServer
{
public:
    FloodingServer(Flood flood, int status)
    {
        auto const answer = [this, flood, status](httplib::Request const&, httplib::Response& response) {
            response.status = status;
            if (flood == Flood::DeclaresEightGibibytes) {
                response.set_content_provider(
                    eightGibibytes, "application/x-protobuf",
                    [this](std::size_t, std::size_t, httplib::DataSink& sink) { return sendPiece(sink); });
            } else {
                response.set_chunked_content_provider(
                    "application/x-protobuf", [this](std::size_t, httplib::DataSink& sink) { return sendPiece(sink); });
            }
        };
        m_server.routes().Get(".*", answer);
        m_server.routes().Post(".*", answer);
        m_server.start();
    }

    [[nodiscard]] ClientConfiguration configuration() const
    {
        return {.scheme = "http", .host = standins::LoopbackServer::host, .port = m_server.port()};
    }

    /// How much went out, once the server has stopped sending.
    [[nodiscard]] std::uint64_t sentWhenDone() const
    {
        EXPECT_TRUE(test::waitUntil([this] { return m_done.load(); }));
        return m_sent;
    }

private:
    bool sendPiece(httplib::DataSink& sink)
    {
        if (m_sent >= mostEverSent || !sink.write(m_piece.data(), m_piece.size())) {
            m_done = true;
            return false;
        }
        m_sent += m_piece.size();
        return true;
    }

    std::string const m_piece = std::string(pieceSize, 'x');
    std::atomic<std::uint64_t> m_sent = 0;
    std::atomic<bool> m_done = false;
    standins::LoopbackServer m_server;
};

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

        EXPECT_EQ(endpoint.call(Client{"app", server.configuration()}, session), tooLarge(limit));
        EXPECT_LT(server.sentWhenDone(), bytesInTransit);
    }
}

TEST(OversizedReply, FailsWhenAnEndlessBodyPassesItsLimit)
{
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        FloodingServer server{Flood::NeverEnds, status};
        Session session{"access", "refresh"};

        EXPECT_EQ(endpoint.call(Client{"app", server.configuration()}, session), tooLarge(limit));
        EXPECT_THAT(server.sentWhenDone(), testing::AllOf(testing::Ge(limit), testing::Lt(limit + bytesInTransit)));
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
            Client{"app", server.configuration()}.downloadProductInfo({DownloadRequest::withCompression, target, {}});
        EXPECT_EQ(failureOf(download), apiFailure("download_error", tooLargeMessage(replyLimits::productHints)));
        EXPECT_EQ(test::readFile(target), "the old copy");
        EXPECT_THAT(namesIn(root.path()), testing::ElementsAre("hints.xml"));
        EXPECT_LT(server.sentWhenDone(), replyLimits::productHints + bytesInTransit);
    }
}

} // namespace

} // namespace qv::cloud::sdk
