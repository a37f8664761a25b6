/*
 * Converts between bytes and base64 text with OpenSSL's block functions. Three bytes correspond to
 * four digits, and both directions size their buffer from that ratio before the call. Decoding
 * checks the length, the padding and the alphabet itself first, so OpenSSL sees only well-formed
 * text.
 */
#include "libs/qvlibs/gp/text/Base64.h"

#include <openssl/evp.h>

#include <limits>
#include <stdexcept>

namespace QV::GP {
namespace {

constexpr std::size_t kBytesPerGroup = 3;
constexpr std::size_t kDigitsPerGroup = 4;
constexpr std::size_t kMaxPadding = 2;
constexpr std::string_view kAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// OpenSSL takes and returns lengths as `int`. The limit is 536,870,911 groups of 3 bytes, whose
// encoded form of 2,147,483,644 digits still fits. Decoding shares this limit, though its output
// is shorter than its input.
int toBlockLength(std::size_t length)
{
    if (length > std::numeric_limits<int>::max() / kDigitsPerGroup * kBytesPerGroup) {
        throw std::length_error("error: base64 input is too long");
    }
    return static_cast<int>(length);
}

} // namespace

std::string binaryToBase64(void const* bytes, std::size_t count)
{
    auto const length = toBlockLength(count);
    // Rounds up to whole groups: 4 bytes need 2 groups, so 8 digits.
    std::string text((count + kBytesPerGroup - 1) / kBytesPerGroup * kDigitsPerGroup, '\0');
    // OpenSSL also writes a terminating zero after the digits; it lands on the string's own
    // terminator.
    EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), static_cast<unsigned char const*>(bytes), length);
    return text;
}

std::string binaryToBase64(std::span<std::uint8_t const> bytes)
{
    return binaryToBase64(bytes.data(), bytes.size());
}

std::vector<std::uint8_t> base64ToBinary(std::string_view text)
{
    if (text.size() % kDigitsPerGroup != 0) {
        throw std::logic_error("error: missing padding in base64 input string");
    }

    // OpenSSL would take "=" anywhere and skip white space at the ends.
    auto const digits = text.substr(0, text.find_last_not_of('=') + 1);
    // For "TQ==" the digits are "TQ" and the padding is 2. An "=" before the last digit stays
    // among the digits and fails the alphabet check.
    auto const padding = text.size() - digits.size();
    if (padding > kMaxPadding || digits.find_first_not_of(kAlphabet) != std::string_view::npos) {
        throw std::logic_error("error: invalid character in base64 input string");
    }

    std::vector<std::uint8_t> bytes(text.size() / kDigitsPerGroup * kBytesPerGroup);
    if (!bytes.empty()) {
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<unsigned char const*>(text.data()), toBlockLength(text.size()));
        // OpenSSL decodes padding as zero bytes and counts them, so "TQ==" gives 3 bytes, of which
        // 1 is kept.
        bytes.resize(bytes.size() - padding);
    }
    return bytes;
}

} // namespace QV::GP
