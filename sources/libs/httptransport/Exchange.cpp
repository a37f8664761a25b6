/*
 * Reads the body length that a reply declares, from the first header named Content-Length in any
 * case.
 */
#include "libs/httptransport/Exchange.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string_view>

namespace qv::httptransport {

namespace {

bool sameName(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, [](char one, char other) {
        return std::tolower(static_cast<unsigned char>(one)) == std::tolower(static_cast<unsigned char>(other));
    });
}

} // namespace

std::optional<std::uint64_t> contentLength(Head const& head)
{
    auto const header =
        std::ranges::find_if(head.headers, [](Header const& one) { return sameName(one.name, "Content-Length"); });
    if (header == head.headers.end()) {
        return std::nullopt;
    }
    auto const& value = header->value;
    std::uint64_t length = 0;
    auto const* const end = value.data() + value.size();
    // No sign, no blank and nothing after the digits.
    auto const [stop, error] = std::from_chars(value.data(), end, length);
    // The whole value has to be one number: "123" gives 123, while "12 " stops at the blank and
    // gives nothing. 18446744073709551616, one more than 64 bits hold, is reported as an error by
    // `from_chars` and gives nothing either.
    if (value.empty() || value.front() == '-' || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return length;
}

} // namespace qv::httptransport
