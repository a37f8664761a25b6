#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qv::httptransport {

/// A header of a request or of a reply.
struct Header
{
    std::string name;
    std::string value;

    bool operator==(Header const&) const = default;
};

/// The status and the headers of a reply, as they arrived.
struct Head
{
    int status = 0;
    std::string reason;
    std::vector<Header> headers;
};

/// Gathers the head of a reply from its lines as they arrive, under a limit on all of them together: a server that
/// sends headers without end is stopped at the limit, never held whole. Interim replies (100 Continue and the like)
/// are skipped; lines after the final head, the trailers of a chunked body, count towards the limit and are dropped.
/// One for each exchange, and for one thread at a time.
class HeadCollector
{
public:
    /// Far more than any reply of the cloud or of the tracking service holds in its status line and headers together.
    static constexpr std::size_t limit = 64 * 1024;

    enum class Step
    {
        /// Go on.
        More,
        /// The final head is complete: `take` it.
        Complete,
        /// More than `limit` in all.
        TooLarge,
        /// A status line that is no status line.
        Malformed,
    };

    /// One line, with its line end if it has one.
    [[nodiscard]] Step feed(std::string_view line);

    /// Whether the final head has been completed.
    [[nodiscard]] bool complete() const { return m_complete; }

    /// The head, once `feed` has said that it is complete.
    [[nodiscard]] Head take();

private:
    [[nodiscard]] Step beginReply(std::string_view line);

    std::size_t m_received = 0;
    bool m_inReply = false;
    bool m_complete = false;
    Head m_head;
};

/// What a reply is refused with whose head passed `HeadCollector::limit`, naming `reply` ("the cloud's reply").
[[nodiscard]] std::string headTooLargeText(std::string_view reply);

/// The status of a status line such as "HTTP/1.1 200 OK", and its reason phrase; nothing for any other line.
[[nodiscard]] std::optional<std::pair<int, std::string>> parseStatusLine(std::string_view line);

} // namespace qv::httptransport
