#include "productdb/common/SNPID.h"

#include "productdb/common/WholeNumber.h"

#include <fmt/core.h>

#include <string_view>

namespace QV::PA {

namespace {

constexpr std::size_t kTextLength = 3;
constexpr std::uint32_t kFirstBase36Value = 4096;
/// Makes the first number beyond the hexadecimal ones "00G", the first text that is not hexadecimal.
constexpr std::uint32_t kBase36Offset = 4080;
constexpr std::string_view kBase36Digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
/// Too easily mistaken for 1 and 0.
constexpr std::string_view kAmbiguousLetters = "IOio";

} // namespace

SNPID SNPID::createFromString(std::string const& text)
{
    auto const code = std::string_view(text).substr(0, kTextLength);
    if (code.find_first_of(kAmbiguousLetters) != std::string_view::npos) {
        return {};
    }
    if (auto const value = parseWholeNumber<std::uint32_t>(code, 16)) {
        return SNPID(*value);
    }
    auto const value = parseWholeNumber<std::uint32_t>(code, 36);
    return value ? SNPID(*value + kBase36Offset) : SNPID();
}

std::string SNPID::toString() const
{
    return toSNPIDString(m_value);
}

std::string toSNPIDString(std::uint32_t value)
{
    if (value < kFirstBase36Value) {
        return fmt::format("{:03x}", value);
    }

    std::string text;
    for (std::size_t rest = value - kBase36Offset; rest != 0 || text.size() < kTextLength;
         rest /= kBase36Digits.size()) {
        text.insert(text.begin(), kBase36Digits[rest % kBase36Digits.size()]);
    }
    return text;
}

} // namespace QV::PA
