#include "libs/httpreply/Inflater.h"
#include "libs/httptransport/HeadCollector.h"
#include "libs/httptransport/Transport.h"
#include "sdk/http/ReplyBody.h"
#include "sdk/http/ReplyLimits.h"
#include "standins/common/HostileServer.h"
#include "tests/sdk/CloudTest.h"
#include "tests/sdk/HeldSteps.h"
#include "tests/support/Files.h"
#include "tests/support/SocketBuffers.h"
#include "tests/support/TemporaryRoot.h"
#include "tests/support/flood/FloodingServer.h"

#include <httplib.h>
#include <sys/resource.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iostream>
#include <set>
#include <string>
#include <vector>

namespace qv::cloud::sdk {

namespace {

using test::Flood;
using test::FloodingServer;

ClientConfiguration configurationOf(FloodingServer const& server, httptransport::Transport& transport)
{
    return {.scheme = "http", .host = standins::LoopbackServer::host, .port = server.port(), .transport = &transport};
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
    httptransport::Transport transport;
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        FloodingServer server{Flood::DeclaresEightGibibytes, status};
        Session session{"access", "refresh"};

        EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server, transport)}, session), tooLarge(limit));
        EXPECT_LT(server.sentWhenDone(), FloodingServer::bytesInTransit);
    }
}

TEST(OversizedReply, FailsWhenAnEndlessBodyPassesItsLimit)
{
    httptransport::Transport transport;
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        FloodingServer server{Flood::NeverEnds, status};
        Session session{"access", "refresh"};

        EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server, transport)}, session), tooLarge(limit));
        EXPECT_THAT(server.sentWhenDone(),
                    testing::AllOf(testing::Ge(limit), testing::Lt(limit + FloodingServer::bytesInTransit)));
    }
}

ClientConfiguration configurationOf(standins::HostileFront const& server, httptransport::Transport& transport)
{
    return {.scheme = "http", .host = standins::LoopbackServer::host, .port = server.port(), .transport = &transport};
}

constexpr std::uint64_t chunkSizes[] = {256 * FloodingServer::mebibyte, 1024 * FloodingServer::mebibyte,
                                        2048 * FloodingServer::mebibyte - 1};

/// What may reach the client of a hostile reply besides the body that its limit lets in: the head, under a limit of its
/// own; the piece that the transport read when the sink refused it, and a packet that the kernel let in past a full
/// receive buffer, which together stay far below a mebibyte; and what the client's kernel took of the connection that
/// nobody read, which the receive buffer bounds. The kernel grows that buffer while the client keeps up, so a client
/// that stops at its limit may leave it full; how full depends on how the threads ran, never on the client's limit.
std::uint64_t mostDeliveredBesidesTheBody()
{
    constexpr std::uint64_t lastPieces = FloodingServer::mebibyte;
    return httptransport::HeadCollector::limit + lastPieces + test::largestReceiveBuffer();
}

/// However much one chunk declares, the body stops at its limit; and a head without end stops at the head's.
TEST(HostileReply, OneHugeChunkOrEndlessHeadersFailAtTheirLimit)
{
    httptransport::Transport transport;
    for (auto const& [endpoint, status, limit] : cases) {
        SCOPED_TRACE(std::string{endpoint.name} + ", status " + std::to_string(status));
        Session session{"access", "refresh"};
        for (auto const chunkSize : chunkSizes) {
            SCOPED_TRACE(chunkSize);
            standins::HostileServer server{{standins::HostileReply::Kind::OneHugeChunk, chunkSize, status}};
            EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server, transport)}, session), tooLarge(limit));
            ASSERT_TRUE(test::waitUntil([&] { return server.connectionsEnded() == 1; }));
            EXPECT_LT(server.delivered(), limit + mostDeliveredBesidesTheBody());
        }

        // Header lines without end, or one line without end.
        for (auto const kind :
             {standins::HostileReply::Kind::EndlessHeaders, standins::HostileReply::Kind::EndlessHeaderLine}) {
            SCOPED_TRACE(static_cast<int>(kind));
            standins::HostileServer server{{kind, 0, status}};
            EXPECT_EQ(endpoint.call(Client{"app", configurationOf(server, transport)}, session),
                      failure(Exception::Type::ResponseDeserialization, headTooLargeMessage()));
            ASSERT_TRUE(test::waitUntil([&] { return server.connectionsEnded() == 1; }));
            EXPECT_LT(server.delivered(), mostDeliveredBesidesTheBody());
        }
    }
}

/// What the head of a reply decides about its body, an error reply's own limit and the refusal of a body that declares
/// more than its limit, holds from the head on, however late the call's steps come to look at the reply.
TEST(HostileReply, IsHeldToWhatItsHeadDecidesHoweverLateTheCallLooksAtIt)
{
    using Kind = standins::HostileReply::Kind;
    struct Decision
    {
        char const* name;
        standins::HostileReply reply;
        std::uint64_t limit;
        std::uint64_t mostOfTheBody;
    };
    Decision const cases[] = {
        {"an error reply in one huge chunk",
         {Kind::OneHugeChunk, chunkSizes[0], 404},
         replyLimits::errorReply,
         replyLimits::errorReply},
        {"a reply that declares more than its limit",
         {Kind::DeclaredLength, chunkSizes[0], 200},
         replyLimits::listing,
         0},
    };
    httptransport::Transport transport;
    for (auto const& [name, reply, limit, mostOfTheBody] : cases) {
        SCOPED_TRACE(name);
        HeldSteps const steps;
        // From the request on, only the transport's thread runs until the connection has ended.
        standins::HostileFront server{0, 0, [&steps, reply](std::string const&) {
                                          steps.hold();
                                          return reply;
                                      }};
        Session session{"access", "refresh"};
        auto const call = Client{"app", configurationOf(server, transport)}.retrieveOwnedProducts(session);

        ASSERT_TRUE(test::waitUntil([&] { return server.connectionsEnded() == 1; }));
        EXPECT_LT(server.delivered(), mostOfTheBody + mostDeliveredBesidesTheBody());
        steps.release();
        EXPECT_EQ(failureOf(call), tooLarge(limit));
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
    httptransport::Transport transport;
    for (auto const flood : {Flood::DeclaresEightGibibytes, Flood::NeverEnds}) {
        SCOPED_TRACE(flood == Flood::NeverEnds ? "never ends" : "declares 8 GiB");
        test::TemporaryRoot const root;
        auto const target = test::writeFile(root / "hints.xml", "the old copy").string();
        FloodingServer server{flood, 200};

        auto const download = Client{"app", configurationOf(server, transport)}.downloadProductInfo(
            {DownloadRequest::withCompression, target, {}});
        EXPECT_EQ(failureOf(download), apiFailure("download_error", tooLargeMessage(replyLimits::productHints)));
        EXPECT_EQ(test::readFile(target), "the old copy");
        EXPECT_THAT(namesIn(root.path()), testing::ElementsAre("hints.xml"));
        EXPECT_LT(server.sentWhenDone(), replyLimits::productHints + FloodingServer::bytesInTransit);
    }
}

/// `size` zero bytes in gzip, which takes about a thousandth of that.
std::string gzippedZeros(std::uint64_t size)
{
    z_stream stream{};
    EXPECT_EQ(deflateInit2(&stream, 1, Z_DEFLATED, MAX_WBITS + 16, 9, Z_DEFAULT_STRATEGY), Z_OK);
    std::array<std::uint8_t, FloodingServer::mebibyte> zeros{};
    std::string packed;
    std::array<char, 64 * 1024> out{};
    for (std::uint64_t left = size; left > 0 || stream.avail_in > 0;) {
        if (stream.avail_in == 0) {
            auto const part = std::min<std::uint64_t>(left, zeros.size());
            stream.next_in = zeros.data();
            stream.avail_in = static_cast<uInt>(part);
            left -= part;
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = out.size();
        deflate(&stream, Z_NO_FLUSH);
        packed.append(out.data(), out.size() - stream.avail_out);
    }
    for (auto result = Z_OK; result != Z_STREAM_END;) {
        stream.next_out = reinterpret_cast<Bytef*>(out.data());
        stream.avail_out = out.size();
        result = deflate(&stream, Z_FINISH);
        packed.append(out.data(), out.size() - stream.avail_out);
    }
    deflateEnd(&stream);
    return packed;
}

TEST(CompressedReply, IsUnpackedABoundedPieceAtATime)
{
    auto const bomb = gzippedZeros(64 * FloodingServer::mebibyte);
    auto const inflater = httpreply::Inflater::forCoding("GZip");
    ASSERT_TRUE(inflater);
    std::size_t largest = 0;
    std::uint64_t unpacked = 0;
    auto const outcome = inflater->feed(reinterpret_cast<std::uint8_t const*>(bomb.data()), bomb.size(),
                                        [&](std::uint8_t const*, std::size_t count) {
                                            largest = std::max(largest, count);
                                            unpacked += count;
                                            return unpacked < FloodingServer::mebibyte;
                                        });

    EXPECT_EQ(outcome, httpreply::Inflater::Outcome::Stopped);
    EXPECT_EQ(largest, httpreply::Inflater::pieceSize);
    EXPECT_LT(unpacked, FloodingServer::mebibyte + httpreply::Inflater::pieceSize);
    EXPECT_FALSE(inflater->finished());
}

TEST(CompressedReply, ThatIsDamagedOrUnknownFails)
{
    for (auto const* coding : {"gzip", "deflate", "br"}) {
        SCOPED_TRACE(coding);
        std::string const damaged = "not compressed at all";
        auto const outcome = httpreply::Inflater::forCoding(coding)->feed(
            reinterpret_cast<std::uint8_t const*>(damaged.data()), damaged.size(),
            [](std::uint8_t const*, std::size_t) { return true; });
        EXPECT_EQ(outcome, httpreply::Inflater::Outcome::Corrupt);
    }
    EXPECT_FALSE(httpreply::Inflater::forCoding("compress"));
    EXPECT_FALSE(httpreply::Inflater::forCoding("gzip, br"));
}

/// The most that this process has held at once.
std::uint64_t peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<std::uint64_t>(usage.ru_maxrss) * 1024;
}

/// 1 GiB of zeros, gzipped into a single chunk: the HTTP layer holds the chunk, and would unpack it whole. Whether
/// the download failed as it should, and its peak stayed far below. What it made is gone when it returns.
bool downloadABombInOneChunk()
{
    constexpr auto unpacked = FloodingServer::mostEverSent;
    auto const bomb = gzippedZeros(unpacked);
    standins::LoopbackServer server;
    server.routes().Get(".*", [&bomb](httplib::Request const&, httplib::Response& response) {
        response.set_header("Content-Encoding", "gzip");
        // Of a type that the server does not compress a second time.
        response.set_chunked_content_provider("application/octet-stream",
                                              [&bomb](std::size_t, httplib::DataSink& sink) {
                                                  sink.write(bomb.data(), bomb.size());
                                                  sink.done();
                                                  return true;
                                              });
    });
    server.start();
    test::TemporaryRoot const root;
    auto const target = test::writeFile(root / "hints.xml", "the old copy").string();
    httptransport::Transport transport;
    ClientConfiguration const configuration{
        .scheme = "http", .host = standins::LoopbackServer::host, .port = server.port(), .transport = &transport};

    auto const download =
        Client{"app", configuration}.downloadProductInfo({DownloadRequest::withCompression, target, {}});
    auto const failure = failureOf(download);
    auto const peak = peakResidentBytes();
    server.stop();
    std::cerr << failure << "\npeak " << peak << " bytes\n";
    auto const failed = failure == apiFailure("download_error", tooLargeMessage(replyLimits::productHints));
    auto const oldCopyKept = test::readFile(target) == "the old copy";
    // Far below what unpacking the chunk whole would take, and above the limit and what the process holds anyway.
    auto const bounded = peak < unpacked / 2;
    return failed && oldCopyKept && bounded;
}

TEST(CompressedReplyDeathTest, OfTheProductHintsFailsAtItsLimitHoweverMuchOneChunkUnpacksTo)
{
    // A process of its own, so that its peak is its own.
    EXPECT_EXIT(std::_Exit(downloadABombInOneChunk() ? EXIT_SUCCESS : EXIT_FAILURE),
                testing::ExitedWithCode(EXIT_SUCCESS), "");
}

/// Ten metalinks at once, the way sign-in starts its calls, each from a server that declares one chunk of 2 GiB - 1,
/// and then ten whose heads never end. Whether all failed, and the peak stayed below one chunk.
bool receiveTenHostileRepliesAtOnce()
{
    httptransport::Transport transport;
    std::uint64_t held = 0;
    auto allFailed = true;
    for (auto const& reply : {standins::HostileReply{standins::HostileReply::Kind::OneHugeChunk, chunkSizes[2]},
                              standins::HostileReply{standins::HostileReply::Kind::EndlessHeaders}}) {
        standins::HostileServer server{reply};
        Session session{"access", "refresh"};
        Client const client{"app", configurationOf(server, transport)};
        std::vector<SDKTask<std::string, std::string, MetalinkFileTaskImpl>> calls;
        for (int call = 0; call < 10; ++call) {
            calls.push_back(client.getMetalinkFile("/x", session));
        }
        for (auto const& call : calls) {
            allFailed = allFailed && failureOf(call) != "no failure";
        }
        held = std::max(held, peakResidentBytes());
    }
    std::cerr << "peak " << held << " bytes\n";
    // Ten bodies at their limit, and what the process and the memory checker hold besides (about 190 MiB in all, and
    // 550 MiB under the address sanitizer's quarantine), below even one of the chunks held once.
    auto const bounded = held < chunkSizes[1];
    return allFailed && bounded;
}

TEST(HostileReplyDeathTest, TenAtOnceHoldNoMoreThanTheirLimits)
{
    EXPECT_EXIT(std::_Exit(receiveTenHostileRepliesAtOnce() ? EXIT_SUCCESS : EXIT_FAILURE),
                testing::ExitedWithCode(EXIT_SUCCESS), "");
}

} // namespace

} // namespace qv::cloud::sdk
