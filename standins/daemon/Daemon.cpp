/*
 * One background thread polls the client socket, the subscriber socket and the reading end of an
 * in-process outbox. Replies and events take the same route: the calling thread locks the mutex,
 * tags the message and writes it to the outbox, and the background thread strips the tag and sends
 * the rest to the network. Incoming requests are stored with their routing identities, so that a
 * reply can be posted at once, on `resume`, or later by index. The end marker travels through the
 * same queue, behind everything posted earlier.
 */
#include "standins/daemon/Daemon.h"

#include <zmq_addon.hpp>

#include <algorithm>
#include <array>
#include <cerrno>
#include <iostream>
#include <iterator>
#include <mutex>
#include <set>
#include <thread>
#include <utility>

namespace standins::daemon {
namespace {

using Frames = Daemon::Frames;

constexpr auto outboxAddress = "inproc://outbox";

// The first frame of a message in the outbox says which socket it is for.
constexpr auto forClient = "reply";
constexpr auto forSubscribers = "event";
constexpr auto toEnd = "end";

/// How long an ending daemon goes on handing its subscribers what it published before, as a daemon that quits does.
constexpr int handOverMilliseconds = 10'000;

Frames receiveFrames(zmq::socket_t& socket)
{
    std::vector<zmq::message_t> messages;
    Frames frames;
    if (zmq::recv_multipart(socket, std::back_inserter(messages))) {
        std::ranges::transform(messages, std::back_inserter(frames), &zmq::message_t::to_string);
    }
    return frames;
}

void sendFrames(zmq::socket_t& socket, Frames const& frames)
{
    for (auto const& frame : frames) {
        // The last frame is recognised by its address, since frames may have equal contents. The
        // others carry `sndmore`, which makes them parts of one message.
        socket.send(zmq::buffer(frame), &frame == &frames.back() ? zmq::send_flags::none : zmq::send_flags::sndmore);
    }
}

Frames concatenate(Frames head, Frames const& tail)
{
    head.insert(head.end(), tail.begin(), tail.end());
    return head;
}

// Without a send limit, posting to the outbox cannot block. That matters because posting happens
// under the mutex, and the server thread, which drains the outbox, takes that mutex too. A linger
// of 0 drops unsent messages on closing.
zmq::socket_t makeSocket(zmq::context_t& context, zmq::socket_type type, int lingerMilliseconds = 0)
{
    constexpr int unlimited = 0;
    zmq::socket_t socket(context, type);
    socket.set(zmq::sockopt::linger, lingerMilliseconds);
    socket.set(zmq::sockopt::sndhwm, unlimited);
    return socket;
}

} // namespace

/// Only its thread touches the network sockets. What any thread wants sent goes through the outbox, a socket pair.
class Daemon::Server
{
public:
    explicit Server(StateFolder state)
        : m_state(std::move(state))
    {
        m_clients.bind(requestEndpoint);
        m_subscribers.bind(eventEndpoint);
        m_outboxReader.bind(outboxAddress);
        m_outboxWriter.connect(outboxAddress);
        // Comes last, when all sockets are bound: from here on the network sockets and the outbox
        // reader belong to the new thread. If a bind throws, no thread is left to join.
        m_thread = std::thread(&Server::run, this);
    }

    /// Ends after everything posted before, and publishes what is left unread as long as the subscribers read it.
    ~Server()
    {
        {
            // The lock must be released before the join, because the server thread may need the
            // mutex before it gets to the end marker.
            std::scoped_lock const lock(m_mutex);
            sendFrames(m_outboxWriter, {toEnd});
        }
        m_thread.join();
    }

    StateFolder const& state() const { return m_state; }

    std::vector<DravoMessage> requests() const
    {
        std::scoped_lock const lock(m_mutex);
        std::vector<DravoMessage> messages;
        std::ranges::transform(m_requests, std::back_inserter(messages), &Request::message);
        return messages;
    }

    void hold()
    {
        std::scoped_lock const lock(m_mutex);
        m_holding = true;
    }

    void resume()
    {
        // Under one lock with `onRequest`, so a request is either already in the list and answered
        // here, or arrives later and finds `m_holding` false.
        std::scoped_lock const lock(m_mutex);
        m_holding = false;
        for (auto& request : m_requests) {
            if (!request.answered) {
                postStandardReply(request);
            }
        }
    }

    void answer(std::size_t request, Frames const& frames)
    {
        std::scoped_lock const lock(m_mutex);
        // An unknown index throws `std::out_of_range` in the caller's thread. An earlier answer is
        // no obstacle: a second one is sent as well.
        postReply(m_requests.at(request), frames);
    }

    // Looks for exactly this subscription, whereas ZeroMQ matches by prefix: a subscriber to "ne"
    // receives "news", but does not make this true for "news".
    bool hasSubscriber(std::string const& channel) const
    {
        std::scoped_lock const lock(m_mutex);
        return m_subscriptions.contains(channel);
    }

    void publish(Frames const& frames)
    {
        std::scoped_lock const lock(m_mutex);
        sendFrames(m_outboxWriter, concatenate({forSubscribers}, frames));
    }

private:
    struct Request
    {
        Frames identities;
        DravoMessage message;
        bool answered = false;
    };

    void run()
    {
        while (true) {
            try {
                if (!serveOnce()) {
                    return;
                }
            } catch (zmq::error_t const& error) {
                // An interrupted call is simply tried again. This handler must precede the next
                // one, as `zmq::error_t` is a `std::exception` too.
                if (error.num() != EINTR) {
                    return; // The sockets are of no use any more.
                }
            } catch (std::exception const& error) {
                // A failure such as an unwritable log costs the message at hand, not the daemon.
                std::cerr << "Stand-in daemon: " << error.what() << '\n';
            }
        }
    }

    /// False once the end was posted.
    bool serveOnce()
    {
        std::array<zmq::pollitem_t, 3> items{{
            {m_clients.handle(), 0, ZMQ_POLLIN, 0},
            {m_subscribers.handle(), 0, ZMQ_POLLIN, 0},
            {m_outboxReader.handle(), 0, ZMQ_POLLIN, 0},
        }};
        // Waits without a timeout. One message is taken from each ready socket per pass; what
        // remains queued makes the next poll return at once.
        zmq::poll(items);

        auto const& [clients, subscribers, outbox] = items;
        if (clients.revents & ZMQ_POLLIN) {
            onRequest(receiveFrames(m_clients));
        }
        if (subscribers.revents & ZMQ_POLLIN) {
            onSubscription(receiveFrames(m_subscribers).at(0));
        }
        if (outbox.revents & ZMQ_POLLIN) {
            auto const frames = receiveFrames(m_outboxReader);
            if (frames.at(0) == toEnd) {
                return false;
            }
            // {"reply", id, "", body} leaves the router as {id, "", body}, and the router uses up
            // the id to find the peer. As the tag is a frame of its own, a channel named "end"
            // cannot be mistaken for the end marker.
            sendFrames(frames.at(0) == forClient ? m_clients : m_subscribers, {frames.begin() + 1, frames.end()});
        }
        return true;
    }

    void onRequest(Frames const& frames)
    {
        constexpr auto delimiterAndBody = 2;
        auto const delimiter = std::ranges::find_if(frames, &std::string::empty);
        DravoMessage message;
        // In {id, "", body} the delimiter is at 1 and 3 - 1 = 2. With no empty frame the distance
        // is 0. A malformed request gets no reply and no index in the list.
        if (frames.end() - delimiter != delimiterAndBody || !message.ParseFromString(frames.back())) {
            m_state.noteFault("Malformed request");
            return;
        }
        // Logged before it is stored, so a request that `requests` returns is already in the log.
        m_state.noteRequest(kindOf(message));

        std::scoped_lock const lock(m_mutex);
        m_requests.push_back({.identities = {frames.begin(), delimiter}, .message = std::move(message)});
        if (!m_holding) {
            postStandardReply(m_requests.back());
        }
    }

    /// The notice is a byte, 1 for the channel's first subscriber or 0 when its last has left, and then the channel.
    void onSubscription(std::string const& notice)
    {
        std::scoped_lock const lock(m_mutex);
        if (notice.starts_with('\1')) {
            m_subscriptions.insert(notice.substr(1));
        } else {
            m_subscriptions.erase(notice.substr(1));
        }
    }

    // The caller of these two holds the mutex.

    void postStandardReply(Request& request)
    {
        // The request takes effect here, not on arrival: a held login changes the session on
        // `resume`, and not at all if the test answers it first.
        postReply(request, {"", standardReply(request.message, m_state).SerializeAsString()});
    }

    void postReply(Request& request, Frames const& frames)
    {
        request.answered = true;
        sendFrames(m_outboxWriter, concatenate(concatenate({forClient}, request.identities), frames));
    }

    StateFolder const m_state;
    // Declared before the sockets so that it is destroyed after them; its destruction then waits
    // for lingering events.
    zmq::context_t m_context;
    zmq::socket_t m_clients = makeSocket(m_context, zmq::socket_type::router);
    /// To its peers this is a plain publisher, but it also tells us of their subscriptions.
    zmq::socket_t m_subscribers = makeSocket(m_context, zmq::socket_type::xpub, handOverMilliseconds);
    zmq::socket_t m_outboxReader = makeSocket(m_context, zmq::socket_type::pair);

    // Guards the members from here to `m_holding`. The outbox writer needs it because several
    // threads use that socket, the server thread among them.
    mutable std::mutex m_mutex;
    zmq::socket_t m_outboxWriter = makeSocket(m_context, zmq::socket_type::pair);
    std::vector<Request> m_requests;
    std::set<std::string> m_subscriptions;
    bool m_holding = false;

    std::thread m_thread;
};

Daemon::Daemon(StateFolder state)
    : m_server(std::make_unique<Server>(std::move(state)))
{
}

// Defined here, where `Server` is complete, as `std::unique_ptr` needs to delete it.
Daemon::~Daemon() = default;

StateFolder const& Daemon::state() const
{
    return m_server->state();
}

std::vector<DravoMessage> Daemon::requests() const
{
    return m_server->requests();
}

void Daemon::hold()
{
    m_server->hold();
}

void Daemon::resume()
{
    m_server->resume();
}

void Daemon::answer(std::size_t request, DravoMessage const& reply)
{
    answerWithFrames(request, {"", reply.SerializeAsString()});
}

void Daemon::answerWithFrames(std::size_t request, Frames const& frames)
{
    m_server->answer(request, frames);
}

bool Daemon::hasSubscriber(std::string const& channel) const
{
    return m_server->hasSubscriber(channel);
}

void Daemon::publish(std::string const& channel, DravoMessage const& event)
{
    publishFrames({channel, event.SerializeAsString()});
}

void Daemon::publishFrames(Frames const& frames)
{
    m_server->publish(frames);
}

} // namespace standins::daemon
