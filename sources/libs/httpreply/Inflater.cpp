/*
 * Unpacks gzip, zlib and Brotli streams through one fixed buffer per inflater, which is handed to
 * the output each time the decoder has put something in it. `forCoding` picks the decoder; the
 * caller then feeds it the coded bytes in order and asks `finished` after the last of them. The
 * decoder's state lives on between calls, so a stream may be cut anywhere. After `Stopped` or
 * `Corrupt` part of the input may be unread, so feeding must not go on.
 */
#include "libs/httpreply/Inflater.h"

#include <brotli/decode.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <string>

namespace qv::httpreply {

namespace {

using Piece = std::array<std::uint8_t, Inflater::pieceSize>;

/// zlib's inflate, for one stream, or for gzip's members one after another.
class ZlibInflater final : public Inflater
{
public:
    enum class Members
    {
        /// Bytes after the end of the stream are damage.
        One,
        /// A gzip file may hold several members in a row, and is all of them.
        Several,
    };

    ZlibInflater(int windowBits, Members members)
        : m_members(members)
    {
        if (inflateInit2(&m_stream, windowBits) != Z_OK) {
            throw std::bad_alloc{};
        }
    }

    ~ZlibInflater() override { inflateEnd(&m_stream); }

    Outcome feed(std::uint8_t const* bytes, std::size_t count, Output const& output) override
    {
        while (count > 0) {
            // The next member is begun when bytes for it turn up, not when the last one ends. That
            // keeps `finished` true after the final member, and an empty feed changes nothing.
            if (m_finished && !beginNextMember()) {
                return Outcome::Corrupt;
            }
            // zlib counts its input in an unsigned int.
            auto const part = static_cast<uInt>(std::min<std::size_t>(count, std::numeric_limits<uInt>::max()));
            auto const outcome = feedPart(bytes, part, output);
            if (outcome != Outcome::Taken) {
                return outcome;
            }
            // If a member ends after 60 of 100 bytes, 40 are left in `avail_in`; the loop comes
            // round with those 40 as the start of the next member, or as damage where one stream
            // is allowed.
            auto const consumed = part - m_stream.avail_in;
            bytes += consumed;
            count -= consumed;
        }
        return Outcome::Taken;
    }

    bool finished() const override { return m_finished; }

private:
    [[nodiscard]] bool beginNextMember()
    {
        // The reset keeps the wrapper and the window chosen in the constructor.
        if (m_members != Members::Several || inflateReset(&m_stream) != Z_OK) {
            return false;
        }
        m_finished = false;
        return true;
    }

    /// Stops at the end of the stream, with what follows it left in `avail_in`.
    Outcome feedPart(std::uint8_t const* bytes, uInt count, Output const& output)
    {
        // The cast is for zlib's older, non-const interface; inflate does not write to its input.
        m_stream.next_in = const_cast<Bytef*>(bytes);
        m_stream.avail_in = count;
        do {
            m_stream.next_out = m_piece.data();
            m_stream.avail_out = m_piece.size();
            auto const result = inflate(&m_stream, Z_NO_FLUSH);
            // Z_BUF_ERROR means that no progress was possible, which more input can cure. A stream
            // that asks for a preset dictionary ends up as corrupt, as there is none to give.
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                return Outcome::Corrupt;
            }
            m_finished = result == Z_STREAM_END;
            auto const produced = m_piece.size() - m_stream.avail_out;
            if (produced > 0 && !output(m_piece.data(), produced)) {
                return Outcome::Stopped;
            }
            // A completely filled piece may hide more output inside zlib, so the loop runs again
            // even without input. If exactly 65,536 bytes were due, that extra call produces
            // nothing and ends here.
            if (result == Z_BUF_ERROR && produced == 0) {
                break;
            }
        } while (!m_finished && (m_stream.avail_in > 0 || m_stream.avail_out == 0));
        return Outcome::Taken;
    }

    Members const m_members;
    z_stream m_stream{};
    bool m_finished = false;
    Piece m_piece{};
};

class BrotliInflater final : public Inflater
{
public:
    BrotliInflater()
        : m_state(BrotliDecoderCreateInstance(nullptr, nullptr, nullptr))
    {
        if (m_state == nullptr) {
            throw std::bad_alloc{};
        }
    }

    ~BrotliInflater() override { BrotliDecoderDestroyInstance(m_state); }

    Outcome feed(std::uint8_t const* bytes, std::size_t count, Output const& output) override
    {
        // The loop does not depend on `count`, because the decoder can still hold output after it
        // has read all the input. It goes round with an emptied piece until the decoder asks for
        // input or reaches the end.
        while (!m_finished) {
            auto* next = m_piece.data();
            auto room = m_piece.size();
            auto const result = BrotliDecoderDecompressStream(m_state, &count, &bytes, &room, &next, nullptr);
            if (result == BROTLI_DECODER_RESULT_ERROR) {
                return Outcome::Corrupt;
            }
            m_finished = result == BROTLI_DECODER_RESULT_SUCCESS;
            // The decoder lowers `room` by what it writes, and moves `bytes` and `count` past what
            // it reads.
            auto const produced = m_piece.size() - room;
            if (produced > 0 && !output(m_piece.data(), produced)) {
                return Outcome::Stopped;
            }
            if (result == BROTLI_DECODER_RESULT_NEEDS_MORE_INPUT) {
                return Outcome::Taken;
            }
        }
        // Brotli has no members: what follows the end is not part of the body.
        return count == 0 ? Outcome::Taken : Outcome::Corrupt;
    }

    bool finished() const override { return m_finished; }

private:
    BrotliDecoderState* m_state;
    bool m_finished = false;
    Piece m_piece{};
};

/// zlib's window of 32 KiB, read with the wrapper of each coding.
constexpr int zlibWrapper = MAX_WBITS;
// Adding 16 makes zlib expect a gzip header and trailer instead of its own.
constexpr int gzipWrapper = MAX_WBITS + 16;

std::string lowered(std::string_view text)
{
    std::string result{text};
    // The parameter is unsigned because `tolower` is undefined for negative values, which a plain
    // char may hold.
    std::ranges::transform(result, result.begin(), [](unsigned char c) { return std::tolower(c); });
    return result;
}

} // namespace

std::unique_ptr<Inflater> Inflater::forCoding(std::string_view coding)
{
    auto const name = lowered(coding);
    if (name == "gzip" || name == "x-gzip") {
        return std::make_unique<ZlibInflater>(gzipWrapper, ZlibInflater::Members::Several);
    }
    // In HTTP this name means the zlib format, so zlib's header and checksum are expected around
    // the data.
    if (name == "deflate") {
        return std::make_unique<ZlibInflater>(zlibWrapper, ZlibInflater::Members::One);
    }
    if (name == "br") {
        return std::make_unique<BrotliInflater>();
    }
    return nullptr;
}

} // namespace qv::httpreply
