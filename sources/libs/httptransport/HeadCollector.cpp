/*
 * Builds the head of a reply from its lines, fed one at a time. Between replies `feed` expects a
 * status line; after that it gathers headers until an empty line. An interim reply, with a status
 * below 200, is then forgotten and the next status line starts afresh, while a final one completes
 * the head for `take`. One byte count runs through all of it, so a series of interim replies
 * cannot get round the limit.
 */
#include "libs/httptransport/HeadCollector.h"

#include <algorithm>
#include <utility>

namespace qv::httptransport {

namespace {

constexpr std::string_view whitespace = " \t";

std::string_view withoutLineEnd(std::string_view line)
{
    // The LF goes first, since the CR stands before it. At most one of each is removed.
    if (line.ends_with('\n')) {
        line.remove_suffix(1);
    }
    if (line.ends_with('\r')) {
        line.remove_suffix(1);
    }
    return line;
}

std::string_view trimmed(std::string_view text)
{
    auto const first = text.find_first_not_of(whitespace);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

/// A CR, LF or NUL inside a field means nothing, and a value that kept it could break a request that sends it back, as
/// an entity tag is: each becomes a space.
std::string fieldText(std::string_view text)
{
    std::string field{text};
    std::ranges::replace_if(
        field, [](char c) { return c == '\r' || c == '\n' || c == '\0'; }, ' ');
    return field;
}

bool isDigit(char character)
{
    return character >= '0' && character <= '9';
}

} // namespace

std::string headTooLargeText(std::string_view reply)
{
    constexpr std::size_t kibibyte = 1024;
    return "The headers of " + std::string{reply} + " are larger than "
           + std::to_string(HeadCollector::limit / kibibyte) + " KiB";
}

std::optional<std::pair<int, std::string>> parseStatusLine(std::string_view line)
{
    constexpr std::string_view protocol = "HTTP/";
    line = withoutLineEnd(line);
    if (!line.starts_with(protocol)) {
        return std::nullopt;
    }
    auto const afterVersion = line.find(' ');
    if (afterVersion == std::string_view::npos) {
        return std::nullopt;
    }
    auto rest = line.substr(afterVersion);
    // If nothing but blanks follows, the search finds no position and the whole rest is removed,
    // which the length test below then turns down.
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    constexpr std::size_t digits = 3;
    // Exactly three digits, then a space or the end: "HTTP/1.1 200 OK" gives 200 and "OK", "HTTP/2
    // 204" gives 204 and an empty reason, and "HTTP/1.1 2000" gives nothing.
    if (rest.size() < digits || !isDigit(rest[0]) || !isDigit(rest[1]) || !isDigit(rest[2])
        || (rest.size() > digits && rest[digits] != ' ')) {
        return std::nullopt;
    }
    auto const status = (rest[0] - '0') * 100 + (rest[1] - '0') * 10 + (rest[2] - '0');
    constexpr int lowestStatus = 100;
    if (status < lowestStatus) {
        return std::nullopt;
    }
    return std::pair{status, fieldText(trimmed(rest.substr(digits)))};
}

HeadCollector::Step HeadCollector::feed(std::string_view line)
{
    // Once past the limit, it stays there.
    if (m_received > limit || line.size() > limit - m_received) {
        // One above the limit makes the first test true for each later line, even an empty one.
        m_received = limit + 1;
        return Step::TooLarge;
    }
    m_received += line.size();
    // Lines after the final head, such as trailers, still count towards the limit but are not
    // kept.
    if (m_complete) {
        return Step::More;
    }
    if (!m_inReply) {
        return beginReply(line);
    }

    auto const content = withoutLineEnd(line);
    if (content.empty()) {
        m_inReply = false;
        constexpr int firstFinalStatus = 200;
        // After a 100 the collector waits for another status line; after a 200 or a 404 it is
        // done.
        m_complete = m_head.status >= firstFinalStatus;
        return m_complete ? Step::Complete : Step::More;
    }
    if (whitespace.find(content.front()) != std::string_view::npos) {
        // A value folded onto the next line continues the header before it.
        if (!m_head.headers.empty()) {
            // "a: 1" followed by an indented "2" gives the value "1 2". A folded line before the
            // first header is dropped.
            auto& value = m_head.headers.back().value;
            value += ' ';
            value += fieldText(trimmed(content));
        }
        return Step::More;
    }
    auto const colon = content.find(':');
    auto const name = trimmed(content.substr(0, std::min(colon, content.size())));
    // A line without a colon, or with an empty name or a control character in its name that
    // `fieldText` would replace, is skipped without failing the reply.
    if (colon == std::string_view::npos || name.empty() || fieldText(name) != name) {
        return Step::More;
    }
    m_head.headers.push_back({std::string{name}, fieldText(trimmed(content.substr(colon + 1)))});
    return Step::More;
}

HeadCollector::Step HeadCollector::beginReply(std::string_view line)
{
    auto status = parseStatusLine(line);
    if (!status) {
        return Step::Malformed;
    }
    // Replacing the whole head drops the headers of an interim reply before it.
    m_head = Head{.status = status->first, .reason = std::move(status->second), .headers = {}};
    m_inReply = true;
    return Step::More;
}

Head HeadCollector::take()
{
    // An empty head is left behind, but the collector stays complete, so later lines do not start
    // a new one.
    return std::exchange(m_head, {});
}

} // namespace qv::httptransport
