#include "libs/commons/VersionNumber.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>
#include <ostream>
#include <tuple>
#include <vector>

namespace qv::commons {
namespace {

constexpr std::string_view separators = ".-_/ ";
constexpr unsigned componentCount = 4;

void skipAll(std::string_view& text, std::string_view characters)
{
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
}

bool skipOne(std::string_view& text, std::string_view characters)
{
    if (text.empty() || characters.find(text.front()) == std::string_view::npos) {
        return false;
    }
    text.remove_prefix(1);
    return true;
}

std::optional<std::uint32_t> takeNumber(std::string_view& text)
{
    std::uint32_t number = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (error != std::errc{}) {
        return std::nullopt;
    }
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return number;
}

std::optional<std::uint32_t> releaseMark(std::string_view text)
{
    skipAll(text, separators);
    return skipOne(text, "(") && skipOne(text, "CR") ? takeNumber(text) : std::nullopt;
}

std::vector<std::uint32_t> leadingNumbers(std::string_view text)
{
    std::vector<std::uint32_t> numbers;
    skipAll(text, " \t");
    while (auto const number = takeNumber(text)) {
        numbers.push_back(*number);
        if (!skipOne(text, separators)) {
            break;
        }
    }
    if (auto const mark = releaseMark(text); mark && !numbers.empty()) {
        numbers.push_back(*mark);
    }
    return numbers;
}

} // namespace

std::weak_ordering operator<=>(VersionNumber const& left, VersionNumber const& right)
{
    auto const order = std::tie(left.major, left.minor, left.micro) <=> std::tie(right.major, right.minor, right.micro);
    if (order != 0 || left.hasBuild != right.hasBuild) {
        return order;
    }
    return left.build <=> right.build;
}

bool operator==(VersionNumber const& left, VersionNumber const& right)
{
    return (left <=> right) == 0;
}

VersionNumber toVersionNumber(std::string_view text)
{
    auto numbers = leadingNumbers(text);
    bool const hasBuild = numbers.size() >= componentCount;
    numbers.resize(componentCount);
    return {numbers[0], numbers[1], numbers[2], numbers[3], hasBuild};
}

std::string toString(VersionNumber const& version, unsigned components)
{
    std::array const values{version.major, version.minor, version.micro, version.build};
    auto text = std::to_string(values.front());
    for (unsigned index = 1; index < std::min(components, componentCount); ++index) {
        text.append(1, '.').append(std::to_string(values[index]));
    }
    return text;
}

std::ostream& operator<<(std::ostream& stream, VersionNumber const& version)
{
    return stream << toString(version, version.hasBuild ? componentCount : componentCount - 1);
}

} // namespace qv::commons
