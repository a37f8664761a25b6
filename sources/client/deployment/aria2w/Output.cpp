/*
 * Picks progress and file paths out of single lines of aria2c's output. A path counts only when
 * its label stands at the expected column, so the same words further along in a line do not match.
 * The paths returned are views into the line, so a caller that keeps one must copy it before the
 * line goes.
 */
#include "client/deployment/aria2w/Output.h"

#include <array>
#include <cctype>
#include <charconv>

namespace qv::aria2w {
namespace {

// Only the length of this sample time stamp matters: messages start at column 15.
constexpr auto messageColumn = std::string_view("12/31 23:59:59 ").size();

/// What stands directly before a path, and where in the line.
struct PathLabel
{
    std::size_t column;
    std::string_view text;
};

constexpr PathLabel summaryLabel{0, "FILE: "};

constexpr std::array transferredLabels{
    PathLabel{messageColumn, "[NOTICE] Download complete: "},
    PathLabel{messageColumn, "[ERROR] Checksum error detected. file="},
};

// Here too only the length counts: 15 for the time stamp and 38 for the text up to the end of the
// 16-digit GID put the label at column 53.
constexpr PathLabel unfinishedLabel{messageColumn + std::string_view("[NOTICE] Download GID#0123456789abcdef").size(),
                                    " not complete: "};

std::string_view withoutTrailingControls(std::string_view text)
{
    // The cast is needed because `iscntrl` is undefined for negative values, which the bytes of a
    // non-ASCII file name can be.
    while (!text.empty() && std::iscntrl(static_cast<unsigned char>(text.back()))) {
        text.remove_suffix(1);
    }
    return text;
}

std::optional<std::string_view> pathAfter(PathLabel const& label, std::string_view line)
{
    // `find` gives the first occurrence, so a label that also appears earlier in the line is no
    // match. A match also proves the line long enough for the `substr` below.
    if (line.find(label.text) != label.column) {
        return std::nullopt;
    }
    return withoutTrailingControls(line.substr(label.column + label.text.size()));
}

/// Takes a number and the `suffix` after it from the front of `text`.
std::optional<std::uint64_t> takeNumber(std::string_view& text, std::string_view suffix)
{
    std::uint64_t number = 0;
    auto const [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    // A number too large for 64 bits is refused here as well, not cut short.
    if (error != std::errc{} || !text.starts_with(suffix)) {
        return std::nullopt;
    }
    text.remove_prefix(suffix.size());
    return number;
}

} // namespace

std::optional<Progress> progressIn(std::string_view line)
{
    auto const blank = line.find(' ');
    if (!line.starts_with("[#") || blank == std::string_view::npos) {
        return std::nullopt;
    }

    line.remove_prefix(blank + 1);
    // From "[#a1b2c3 1024B/4096B(25%)]", the first call takes "1024B/" and leaves "4096B(25%)]"
    // for the second, which gives 1024 of 4096. The order of the calls matters, as each shortens
    // `line`.
    auto const completed = takeNumber(line, "B/");
    auto const total = takeNumber(line, "B");
    if (!completed || !total) {
        return std::nullopt;
    }
    return Progress{*completed, *total};
}

std::optional<std::string_view> artifactPathIn(std::string_view line)
{
    // A run of less than a second prints no summary, so only its last message names the file.
    auto const path = pathAfter(summaryLabel, line);
    return path ? path : transferredPathIn(line);
}

std::optional<std::string_view> transferredPathIn(std::string_view line)
{
    for (auto const& label : transferredLabels) {
        if (auto const path = pathAfter(label, line)) {
            return path;
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> unfinishedPathIn(std::string_view line)
{
    return pathAfter(unfinishedLabel, line);
}

} // namespace qv::aria2w
