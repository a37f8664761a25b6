#include "libs/httptransport/PaceMeter.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace qv::httptransport {

namespace {

using namespace std::chrono_literals;
using std::chrono::milliseconds;
using std::chrono::seconds;

enum class Way
{
    Sent,
    Received,
};

struct Moved
{
    milliseconds at;
    Way way;
    std::uint64_t bytes;
};

/// `times` pieces of `bytes`, `interval` apart from `first` on.
std::vector<Moved> every(milliseconds first, milliseconds interval, int times, Way way, std::uint64_t bytes)
{
    std::vector<Moved> pieces;
    for (int piece = 0; piece < times; ++piece) {
        pieces.push_back({first + piece * interval, way, bytes});
    }
    return pieces;
}

std::vector<Moved> operator+(std::vector<Moved> left, std::vector<Moved> const& right)
{
    left.insert(left.end(), right.begin(), right.end());
    std::ranges::sort(left, {}, &Moved::at);
    return left;
}

/// When the meter, under the application's own limits, first finds that the exchange crawls, looking once a second as
/// the transport's thread does at the least; nothing if it never does by `until`.
std::optional<seconds> crawlsAt(std::uint64_t requestBodySize, std::vector<Moved> const& moves, seconds until)
{
    PaceMeter meter{TransportLimits{}, requestBodySize};
    auto const start = PaceMeter::Clock::time_point{};
    auto next = moves.begin();
    for (seconds now{0}; now <= until; ++now) {
        for (; next != moves.end() && next->at <= now; ++next) {
            if (next->way == Way::Sent) {
                meter.sent(next->bytes, start + next->at);
            } else {
                meter.received(next->bytes, start + next->at);
            }
        }
        if (meter.crawledUntil(start + now)) {
            return now;
        }
    }
    return std::nullopt;
}

TEST(PaceMeter, MeasuresTheRequestBodyAndTheReplyEachFromItsFirstByte)
{
    constexpr std::uint64_t signIn = 200;
    constexpr std::uint64_t upload = 100 * 1024;
    auto const head = std::vector<Moved>{{0s, Way::Received, 40}};
    // 6 KiB every 4 s, one and a half times the slowest rate on average, for a reply of 128 KiB.
    auto const bursts = [](milliseconds first) { return every(first, 4s, 22, Way::Received, 6 * 1024); };
    struct Case
    {
        char const* name;
        std::uint64_t requestBodySize;
        std::vector<Moved> moves;
        std::optional<seconds> crawls;
    };
    std::vector<Case> const cases{
        {"a reply in bursts after the server thought for 25 s", 0, bursts(25s), std::nullopt},
        {"a request body sent at once, thought, then 2 KiB a second", signIn,
         std::vector<Moved>{{0s, Way::Sent, signIn}} + every(29s, 1s, 120, Way::Received, 2048), std::nullopt},
        {"a sign-in whose reply drips a byte a second", signIn,
         std::vector<Moved>{{0s, Way::Sent, signIn}} + head + every(1s, 1s, 120, Way::Received, 1), 60s},
        {"a request body that the server reads 100 bytes at a time, every 2 s", upload,
         every(0s, 2s, 120, Way::Sent, 100), 60s},
        {"a reply whose head came before the server thought", 0, head + bursts(25s), 60s},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(crawlsAt(test.requestBodySize, test.moves, 120s), test.crawls);
    }
}

} // namespace

} // namespace qv::httptransport
