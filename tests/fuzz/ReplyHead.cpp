// The head of a reply, line by line as the transport hands it on, and then its body into the sink under a limit. The
// head is complete at most once, holds only what its lines held, and nothing passes either limit.

#include "libs/httpreply/ReplySink.h"
#include "libs/httptransport/HeadCollector.h"
#include "tests/fuzz/Harness.h"

#include <algorithm>
#include <string>
#include <string_view>

using qv::httptransport::HeadCollector;

namespace {

constexpr std::size_t bodyLimit = 4096;

bool isClean(std::string const& text)
{
    return text.find_first_of("\r\n") == std::string::npos;
}

/// The next line of `text`, with its line end, as the transport hands header lines on.
std::string_view nextLine(std::string_view& text)
{
    auto const end = text.find('\n');
    auto const line = text.substr(0, end == std::string_view::npos ? text.size() : end + 1);
    text.remove_prefix(line.size());
    return line;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    auto text = qv::fuzz::asText(data, size);
    HeadCollector collector;
    std::size_t fed = 0;
    auto step = HeadCollector::Step::More;
    while (!text.empty() && step == HeadCollector::Step::More) {
        auto const line = nextLine(text);
        fed += line.size();
        step = collector.feed(line);
        FUZZ_CHECK(step == HeadCollector::Step::TooLarge || fed <= HeadCollector::limit);
    }
    if (step != HeadCollector::Step::Complete) {
        FUZZ_CHECK(!collector.complete());
        return 0;
    }

    auto const head = collector.take();
    FUZZ_CHECK(head.status >= 200 && head.status <= 999);
    FUZZ_CHECK(isClean(head.reason));
    std::size_t held = head.reason.size();
    std::string coding;
    for (auto const& [name, value] : head.headers) {
        FUZZ_CHECK(!name.empty() && name.find(':') == std::string::npos && isClean(name) && isClean(value));
        held += name.size() + value.size();
        if (name == "Content-Encoding") {
            coding = value;
        }
    }
    FUZZ_CHECK(held <= fed);

    // What follows the head is its body, or with a blank line first, trailers that are counted and dropped.
    auto const sink = qv::httpreply::ReplySink::create(bodyLimit);
    auto const decoded = sink->decode(coding);
    auto body = text;
    while (!body.empty()) {
        auto const piece =
            body.substr(0, std::min<std::size_t>(body.size(), 1 + static_cast<unsigned char>(body.front()) % 64));
        body.remove_prefix(piece.size());
        if (!sink->write(reinterpret_cast<std::uint8_t const*>(piece.data()), piece.size())) {
            break;
        }
    }
    FUZZ_CHECK(decoded || sink->received() == 0);
    FUZZ_CHECK(sink->received() <= bodyLimit);
    FUZZ_CHECK(sink->takeBytes().size() <= bodyLimit);

    while (!text.empty()) {
        auto const trailer = collector.feed(nextLine(text));
        FUZZ_CHECK(trailer == HeadCollector::Step::More || trailer == HeadCollector::Step::TooLarge);
        if (trailer == HeadCollector::Step::TooLarge) {
            break;
        }
    }
    return 0;
}
