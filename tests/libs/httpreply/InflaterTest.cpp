#include "libs/httpreply/Inflater.h"
#include "tests/support/compression/Compression.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace qv::httpreply {

namespace {

using test::brotliCompressed;
using test::deflated;
using test::gzipMember;

constexpr std::size_t mebibyte = 1024 * 1024;

/// What an inflater made of a whole body, and whether it took it as the whole stream.
struct Unpacked
{
    Inflater::Outcome outcome;
    bool finished;
    std::string text;
};

/// Feeds `body` in pieces of `pieceSize` to a new inflater for `coding`, taking at most `limit` unpacked bytes.
Unpacked unpack(std::string_view coding, std::string_view body, std::size_t pieceSize, std::size_t limit)
{
    auto const inflater = Inflater::forCoding(coding);
    Unpacked result{Inflater::Outcome::Taken, false, {}};
    auto const take = [&](std::uint8_t const* bytes, std::size_t count) {
        if (count > limit - result.text.size()) {
            return false;
        }
        result.text.append(reinterpret_cast<char const*>(bytes), count);
        return true;
    };
    for (std::size_t at = 0; at < body.size() && result.outcome == Inflater::Outcome::Taken; at += pieceSize) {
        auto const piece = body.substr(at, pieceSize);
        result.outcome = inflater->feed(reinterpret_cast<std::uint8_t const*>(piece.data()), piece.size(), take);
    }
    result.finished = inflater->finished();
    return result;
}

std::string cut(std::string text, std::size_t bytes)
{
    text.resize(text.size() - bytes);
    return text;
}

/// `text` as one gzip member whose header carries an extra field, a file name and a comment.
std::string gzipMemberWithHeaderFields(std::string_view text)
{
    using namespace std::string_literals;
    constexpr std::size_t plainHeader = 10;
    constexpr char extraNameAndComment = 0x04 | 0x08 | 0x10;
    auto const header = "\x1f\x8b\x08"s + extraNameAndComment + "\0\0\0\0\0\x03"s + "\x04\0AP\0\0"s + "hints.xml\0"s
                        + "from the cloud\0"s;
    return header + gzipMember(text).substr(plainHeader);
}

/// `text` as a zlib stream that names a preset dictionary, which no HTTP reply can give.
std::string deflatedWithADictionary(std::string_view text)
{
    constexpr std::size_t zlibHeader = 2;
    constexpr unsigned char presetDictionary = 0x20;
    constexpr unsigned checkDivisor = 31;
    auto const plain = deflated(text);
    auto const method = static_cast<unsigned char>(plain[0]);
    auto flags = static_cast<unsigned char>((plain[1] & 0xe0) | presetDictionary);
    flags = static_cast<unsigned char>(flags + (checkDivisor - (method * 256U + flags) % checkDivisor) % checkDivisor);
    return std::string{static_cast<char>(method), static_cast<char>(flags)} + "dict" + plain.substr(zlibHeader);
}

/// `text` with the byte at `from` of its end flipped.
std::string flipped(std::string text, std::size_t from)
{
    text[text.size() - from] = static_cast<char>(~text[text.size() - from]);
    return text;
}

struct Case
{
    char const* name;
    char const* coding;
    std::string body;
    Inflater::Outcome outcome;
    bool finished;
    std::string text;
};

TEST(Inflater, DecodesEveryGzipMemberAndTakesNothingElseAfterTheEndOfAStream)
{
    using enum Inflater::Outcome;
    std::string const head = "<ProductHints><Product name='Lumbra'/>";
    std::string const tail = "<Product name='Tessaro'/></ProductHints>";
    std::string const zeros(3 * mebibyte, '\0');
    constexpr std::size_t limit = 4 * mebibyte;

    std::vector<Case> const cases = {
        {"one member", "gzip", gzipMember(head + tail), Taken, true, head + tail},
        {"two members", "gzip", gzipMember(head) + gzipMember(tail), Taken, true, head + tail},
        {"an empty member between two", "gzip", gzipMember(head) + gzipMember("") + gzipMember(tail), Taken, true,
         head + tail},
        {"two members, cut in the second", "gzip", gzipMember(head) + cut(gzipMember(tail), 12), Taken, false, head},
        {"a second member cut in its header", "gzip", gzipMember(head) + gzipMember(tail).substr(0, 4), Taken, false,
         head},
        {"garbage after a gzip member", "gzip", gzipMember(head) + "trailing", Corrupt, false, head},
        {"garbage after a deflate stream", "deflate", deflated(head) + "trailing", Corrupt, true, head},
        {"a second stream after a deflate stream", "deflate", deflated(head) + deflated(tail), Corrupt, true, head},
        {"garbage after a brotli stream", "br", brotliCompressed(head) + "trailing", Corrupt, true, head},
        {"a cut deflate stream", "deflate", cut(deflated(head + tail), 6), Taken, false, {}},
        {"a cut brotli stream", "br", cut(brotliCompressed(head + tail), 2), Taken, false, {}},
        {"a member whose checksum is wrong", "gzip", gzipMember(head) + flipped(gzipMember(tail), 8), Corrupt, false,
         head},
        {"a member whose length is wrong", "gzip", flipped(gzipMember(head + tail), 1), Corrupt, false, {}},
        {"a header with its optional fields", "gzip", gzipMemberWithHeaderFields(head + tail), Taken, true,
         head + tail},
        {"a header cut in its file name", "gzip", gzipMemberWithHeaderFields(head).substr(0, 20), Taken, false, {}},
        {"a deflate stream that needs a dictionary", "deflate", deflatedWithADictionary(head), Corrupt, false, {}},
        {"a second stream after a brotli stream", "br", brotliCompressed(head) + brotliCompressed(tail), Corrupt, true,
         head},
        {"a bomb across members", "gzip", gzipMember(zeros) + gzipMember(zeros), Stopped, false, {}},
    };

    for (auto const& [name, coding, body, outcome, finished, text] : cases) {
        for (std::size_t const pieceSize : {body.size(), std::size_t{1}}) {
            SCOPED_TRACE(std::string{name} + " in pieces of " + std::to_string(pieceSize));
            auto const unpacked = unpack(coding, body, pieceSize, limit);
            EXPECT_EQ(unpacked.outcome, outcome);
            EXPECT_EQ(unpacked.finished, finished);
            if (outcome == Stopped) {
                EXPECT_LE(unpacked.text.size(), limit);
                EXPECT_GT(unpacked.text.size(), limit - Inflater::pieceSize);
            } else {
                // A cut stream may have handed on part of what it was cut in.
                EXPECT_TRUE(unpacked.text.starts_with(text)) << unpacked.text.size();
                if (finished) {
                    EXPECT_EQ(unpacked.text, text);
                }
            }
        }
    }
}

} // namespace

} // namespace qv::httpreply
