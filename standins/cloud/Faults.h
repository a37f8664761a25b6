#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace standins::cloud {

/// A way for requests to go wrong: `{.path = "/files/", .times = 1, .cutAfterBytes = 4096}`.
struct Fault
{
    /// Meets every request whose path begins with this. Packages lie under "/files/", pictures under "/artwork/".
    std::string path{};
    /// How many requests it meets; without a number, all of them until the faults are cleared.
    std::optional<unsigned> times{};

    /// Answers with this status in place of the endpoint.
    std::optional<int> status{};
    /// The id of the error that then stands in the body, in the format that the request accepts.
    std::string errorId = "standin-injected_error";
    /// Answers with exactly this body in place of the endpoint, by default with status 200.
    std::optional<std::string> body{};
    /// The type of `body`, by default the one that the request accepts.
    std::optional<std::string> contentType{};
    /// Added to the reply.
    std::map<std::string, std::string> headers{};

    /// Keeps the finished reply back until the faults are cleared.
    bool hold = false;
    /// Throttles the body until the faults are cleared.
    std::optional<std::uint64_t> bytesPerSecond{};
    /// Sends this much of the body, and the rest when the faults are cleared.
    std::optional<std::uint64_t> stallAfterBytes{};
    /// Sends this much of the body and drops the connection.
    std::optional<std::uint64_t> cutAfterBytes{};
    /// Sends a body of the right length in which every byte is wrong.
    bool wrongBytes = false;

    /// Answers with a status line and then header lines without end, as no HTTP server library would.
    bool endlessHeaders = false;
    /// Answers with a chunked body whose one chunk declares this many bytes, which then come as fast as they are
    /// taken.
    std::optional<std::uint64_t> hugeChunk{};

    /// Whether it is one of the two above, which only the first request on a connection meets.
    [[nodiscard]] bool hostile() const { return endlessHeaders || hugeChunk; }
};

/// The faults that are in force. Safe to use from any thread.
class Faults
{
public:
    /// A fault that has met a request.
    struct Hit
    {
        Fault fault;
        std::uint64_t generation = 0;
    };

    /// Of several faults that fit a request, the oldest meets it.
    void add(Fault fault);
    /// Also lets every held, stalled or throttled reply run to its end.
    void clear();

    /// Uses the fault up by one request. The fault is a harmless one if none fits. Hostile faults are met only by
    /// `meetHostile`, and the others only by `meet`.
    [[nodiscard]] Hit meet(std::string const& path);
    [[nodiscard]] std::optional<Fault> meetHostile(std::string const& path);

    void waitUntilCleared(Hit const& hit) const;
    void waitUntilCleared(Hit const& hit, std::chrono::steady_clock::time_point latest) const;

private:
    [[nodiscard]] std::vector<Fault>::iterator find(std::string const& path, bool hostile);
    static Fault useUp(Fault& fault);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_cleared;
    std::vector<Fault> m_faults;
    std::uint64_t m_generation = 0;
};

} // namespace standins::cloud
