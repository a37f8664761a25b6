#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace standins::tracking {

/// Stands in for the usage-tracking service and its configuration host, on a free port of the loopback interface, for
/// as long as it lives. Safe to call from any thread.
///
/// It serves GET "/tracking.cfg" and POST "/track". Anything else, and any post that the real service would not
/// understand, is refused and noted as a violation. Other processes reach its controls over HTTP:
///
///     GET  /control/events       `events()`, as a JSON array; likewise /control/payloads and /control/violations
///     POST /control/fail         `fail(503)`, or with "?status=N" that status
///     POST /control/hold         `hold()`
///     POST /control/hostile      `answerWithEndlessHeaders()`, or with "?chunk=N" `answerWithOneHugeChunk(N)`
///     GET  /control/hostile      how many requests got such an answer
///     POST /control/recover      `recover()`
class TrackingService
{
public:
    /// Throws `std::runtime_error` when it cannot listen.
    TrackingService();
    ~TrackingService();

    TrackingService(TrackingService const&) = delete;
    TrackingService& operator=(TrackingService const&) = delete;

    [[nodiscard]] int port() const;
    /// "127.0.0.1:<port>"
    [[nodiscard]] std::string host() const;
    /// Where events are posted.
    [[nodiscard]] std::string url() const;

    /// Makes this the configuration host of the application under the current root. Throws `std::runtime_error` when
    /// the setting cannot be stored.
    void pointApplicationHere() const;

    /// What was accepted, post by post: an object for an alias request, an array for a batch.
    [[nodiscard]] std::vector<nlohmann::json> payloads() const;
    /// The accepted events in the order of their arrival, the alias events among them.
    [[nodiscard]] std::vector<nlohmann::json> events() const;
    [[nodiscard]] std::vector<std::string> eventNames() const;
    [[nodiscard]] std::vector<std::string> violations() const;

    /// How many posts have arrived, whatever became of them.
    [[nodiscard]] std::size_t postCount() const;

    /// Answers every request with that status, and accepts nothing.
    void fail(int status);
    /// Answers every request but the controls' with a status line and header lines without end, or with a chunked body
    /// whose one chunk declares `size` bytes: what no HTTP server library sends.
    void answerWithEndlessHeaders();
    void answerWithOneHugeChunk(std::uint64_t size);
    /// Accepts posts, but keeps back their answers.
    void hold();
    /// Works normally again, and gives the answers that were kept back.
    void recover();

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace standins::tracking
