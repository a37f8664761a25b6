#pragma once

#include "standins/daemon/Replies.h"
#include "standins/daemon/StateFolder.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace standins::daemon {

/// Stands in for the Dravo daemon on its two fixed ports, so a test that uses it needs a network of its own. It
/// listens from construction to destruction, on a thread of its own, and on destruction first hands its subscribers
/// what was published before, as long as they read it. Safe to call from any thread.
///
/// Left alone it gives the standard replies. After `hold` it answers nothing by itself, and the test answers each
/// request as it likes: with anything, late, or never.
class Daemon
{
public:
    using Frames = std::vector<std::string>;

    static constexpr auto requestEndpoint = "tcp://127.0.0.1:5146";
    static constexpr auto eventEndpoint = "tcp://127.0.0.1:5563";

    /// Throws `std::exception` when a port is taken.
    explicit Daemon(StateFolder state = StateFolder::installed());
    ~Daemon();

    [[nodiscard]] StateFolder const& state() const;

    /// Every request so far, in order of arrival. The `answer` functions take an index into this list.
    [[nodiscard]] std::vector<DravoMessage> requests() const;

    /// Leaves the requests that arrive from now on unanswered.
    void hold();
    /// Gives the standard reply to each request that is still unanswered, and to those that follow.
    void resume();

    void answer(std::size_t request, DravoMessage const& reply);
    /// Sends any frames after the request's identities. A well-formed reply is an empty frame and one more.
    void answerWithFrames(std::size_t request, Frames const& frames);

    /// An event that is published before its channel has a subscriber is lost.
    [[nodiscard]] bool hasSubscriber(std::string const& channel) const;
    void publish(std::string const& channel, DravoMessage const& event);
    /// A well-formed event is the channel and one more frame.
    void publishFrames(Frames const& frames);

private:
    class Server;
    std::unique_ptr<Server> m_server;
};

} // namespace standins::daemon
