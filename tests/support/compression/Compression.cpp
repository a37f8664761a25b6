/*
 * Compresses a whole text in one call for each coding. The gzip and zlib forms share one routine
 * and differ only in the window argument. Each buffer starts at the library's upper bound and is
 * then cut to the size really written.
 */
#include "tests/support/compression/Compression.h"

#include <brotli/encode.h>
#include <zlib.h>

#include <stdexcept>

namespace qv::test {

namespace {

/// zlib's window of 32 KiB, written with the wrapper of each coding.
constexpr int zlibWrapper = MAX_WBITS;
// Adding 16 makes zlib write a gzip header and trailer: 15 + 16 = 31.
constexpr int gzipWrapper = MAX_WBITS + 16;

std::string zlibCompressed(std::string_view text, int windowBits)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, MAX_MEM_LEVEL, Z_DEFAULT_STRATEGY) != Z_OK) {
        throw std::runtime_error{"zlib cannot start"};
    }
    // With room for the worst case, a single `deflate` with `Z_FINISH` can reach the end of the
    // stream.
    std::string packed(deflateBound(&stream, text.size()), '\0');
    // zlib only reads the input, but its field may be declared without const.
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
    stream.avail_in = static_cast<uInt>(text.size());
    stream.next_out = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_out = static_cast<uInt>(packed.size());
    auto const result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    // Comes before the check, so that a failure frees the state too.
    deflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw std::runtime_error{"zlib cannot compress"};
    }
    return packed;
}

} // namespace

std::string gzipMember(std::string_view text)
{
    return zlibCompressed(text, gzipWrapper);
}

std::string deflated(std::string_view text)
{
    return zlibCompressed(text, zlibWrapper);
}

std::string brotliCompressed(std::string_view text)
{
    std::string packed(BrotliEncoderMaxCompressedSize(text.size()), '\0');
    // Goes in as the room available and comes out as the bytes written.
    auto size = packed.size();
    if (BrotliEncoderCompress(BROTLI_DEFAULT_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, text.size(),
                              reinterpret_cast<std::uint8_t const*>(text.data()), &size,
                              reinterpret_cast<std::uint8_t*>(packed.data()))
        == BROTLI_FALSE) {
        throw std::runtime_error{"brotli cannot compress"};
    }
    packed.resize(size);
    return packed;
}

} // namespace qv::test
