#include "libs/httptransport/Transport.h"

#include "tests/support/Wait.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace qv::httptransport {

namespace {

using namespace std::chrono_literals;
using Kind = Outcome::Kind;

/// Limits that a test can see at work within a second or two.
constexpr TransportLimits quickLimits{.slowestRate = 1024, .slowPeriod = 1s};

/// A server on the loopback interface that reads the head of each request and then plays its part, written by the
/// test, on the connection: it may write, pause and stop. The destructor ends every connection.
class ScriptedServer
{
public:
    class Connection
    {
    public:
        Connection(int socket, ScriptedServer& server)
            : m_socket(socket)
            , m_server(server)
        {
        }

        /// False once the client has gone or the server is stopping.
        bool write(std::string const& bytes)
        {
            std::size_t sent = 0;
            while (sent < bytes.size()) {
                auto const written = ::send(m_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
                if (written <= 0) {
                    return false;
                }
                sent += static_cast<std::size_t>(written);
            }
            return !m_server.stopping();
        }

        /// False when the server stops meanwhile.
        bool pause(std::chrono::milliseconds duration) { return m_server.pause(duration); }

    private:
        int m_socket;
        ScriptedServer& m_server;
    };

    using Script = std::function<void(Connection& connection)>;

    explicit ScriptedServer(Script script)
        : m_script(std::move(script))
    {
        m_listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), length) != 0
            || listen(m_listener, 16) != 0
            || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
            throw std::runtime_error{"No listener"};
        }
        m_port = ntohs(address.sin_port);
        m_acceptor = std::thread{[this] { accept(); }};
    }

    ~ScriptedServer()
    {
        {
            std::scoped_lock const lock{m_mutex};
            m_stopping = true;
        }
        m_stopped.notify_all();
        shutdown(m_listener, SHUT_RDWR);
        m_acceptor.join();
        for (auto& connection : m_connections) {
            connection.join();
        }
        close(m_listener);
    }

    ScriptedServer(ScriptedServer const&) = delete;
    ScriptedServer& operator=(ScriptedServer const&) = delete;

    [[nodiscard]] std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/"; }

private:
    void accept()
    {
        for (;;) {
            auto const socket = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (socket < 0) {
                return;
            }
            std::scoped_lock const lock{m_mutex};
            m_connections.emplace_back([this, socket] { serve(socket); });
        }
    }

    void serve(int socket)
    {
        std::string head;
        char byte = 0;
        while (head.find("\r\n\r\n") == std::string::npos && recv(socket, &byte, 1, 0) == 1) {
            head += byte;
        }
        Connection connection{socket, *this};
        m_script(connection);
        close(socket);
    }

    bool stopping()
    {
        std::scoped_lock const lock{m_mutex};
        return m_stopping;
    }

    bool pause(std::chrono::milliseconds duration)
    {
        std::unique_lock lock{m_mutex};
        return !m_stopped.wait_for(lock, duration, [this] { return m_stopping; });
    }

    Script const m_script;
    int m_listener = -1;
    std::uint16_t m_port = 0;
    std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::list<std::thread> m_connections;
    std::thread m_acceptor;
};

/// Writes `piece` again and again, `interval` apart, until the client goes.
ScriptedServer::Script drip(std::string first, std::string piece, std::chrono::milliseconds interval)
{
    return [first, piece, interval](ScriptedServer::Connection& connection) {
        if (!connection.write(first)) {
            return;
        }
        while (connection.pause(interval) && connection.write(piece)) {
        }
    };
}

ScriptedServer::Script answer(std::string reply)
{
    return [reply](ScriptedServer::Connection& connection) { static_cast<void>(connection.write(reply)); };
}

/// Sends nothing back until the server stops.
void hold(ScriptedServer::Connection& connection)
{
    while (connection.pause(1h)) {
    }
}

/// What an exchange handed its receiver.
struct Received
{
    std::optional<Head> head;
    std::string body;
    std::optional<Outcome> outcome;
    int ends = 0;
};

/// Receives into `received`, which the test reads once `ended` is ready; refuses the body when `refuseBody` is set.
Receiver receiverOf(std::shared_ptr<Received> const& received, std::shared_ptr<std::promise<void>> const& ended,
                    bool refuseBody = false)
{
    return {
        .head =
            [received](Head head) {
                received->head = std::move(head);
                return true;
            },
        .body =
            [received, refuseBody](std::uint8_t const* bytes, std::size_t count) {
                received->body.append(reinterpret_cast<char const*>(bytes), count);
                return !refuseBody;
            },
        .end =
            [received, ended](Outcome outcome) {
                received->outcome = std::move(outcome);
                if (++received->ends == 1) {
                    ended->set_value();
                }
            },
    };
}

constexpr auto okReply = "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok";

struct Case
{
    char const* name;
    ScriptedServer::Script script;
    Kind expected;
    std::chrono::milliseconds idleTimeout = 30s;
    bool refuseBody = false;
    /// What the test does to the exchange, or to the transport, once it is under way.
    std::function<void(std::unique_ptr<Transport>& transport, Exchange& exchange)> meddle = {};
};

TEST(HttpTransport, EndsEachExchangeWithAnOutcomeOfItsOwn)
{
    auto const endlessHeaders = drip("HTTP/1.1 200 OK\r\n", std::string(1000, 'x') + ": y\r\n", 0ms);
    std::vector<Case> const cases{
        {"done", answer(okReply), Kind::Completed},
        {"redirect", answer("HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:1/\r\nContent-Length: 0\r\n\r\n"),
         Kind::RedirectRefused},
        {"silent", hold, Kind::TimedOut, 200ms},
        {"a byte now and then", drip("HTTP/1.1 200 OK\r\n", "X", 100ms), Kind::TooSlow},
        {"headers without end", endlessHeaders, Kind::HeadTooLarge},
        {"one header line without end", drip("HTTP/1.1 200 OK\r\nX-Long: ", std::string(4096, 'x'), 0ms),
         Kind::HeadTooLarge},
        {"body refused", answer(okReply), Kind::Refused, 30s, true},
        {"no status line", answer("hello\r\n\r\n"), Kind::NetworkFailure},
        {"cancelled", hold, Kind::Cancelled, 30s, false, [](auto&, Exchange& exchange) { exchange.cancel(); }},
        {"transport ended", hold, Kind::Closed, 30s, false, [](auto& transport, auto&) { transport.reset(); }},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        ScriptedServer server{test.script};
        auto transport = std::make_unique<Transport>(quickLimits);
        auto const received = std::make_shared<Received>();
        auto const ended = std::make_shared<std::promise<void>>();
        auto const exchange = transport->send({.url = server.url(), .idleTimeout = test.idleTimeout},
                                              receiverOf(received, ended, test.refuseBody));
        if (test.meddle) {
            test.meddle(transport, *exchange);
        }

        ASSERT_EQ(ended->get_future().wait_for(test::deadline), std::future_status::ready);
        transport.reset();
        EXPECT_EQ(received->outcome->kind, test.expected) << received->outcome->message;
        EXPECT_EQ(received->ends, 1);
    }
}

TEST(HttpTransport, HandsOnTheReplyAsItCame)
{
    ScriptedServer server{answer("HTTP/1.1 201 Made\r\nETag: \"a\"\r\nContent-Length: 5\r\n\r\nhello")};
    Transport transport;
    auto const received = std::make_shared<Received>();
    auto const ended = std::make_shared<std::promise<void>>();
    auto const exchange = transport.send({.url = server.url()}, receiverOf(received, ended));

    ASSERT_EQ(ended->get_future().wait_for(test::deadline), std::future_status::ready);
    EXPECT_EQ(received->outcome->kind, Kind::Completed);
    ASSERT_TRUE(received->head);
    EXPECT_EQ(received->head->status, 201);
    EXPECT_EQ(received->head->reason, "Made");
    EXPECT_THAT(received->head->headers, testing::Contains(Header{"ETag", "\"a\""}));
    EXPECT_EQ(contentLength(*received->head), 5);
    EXPECT_EQ(received->body, "hello");
}

TEST(HttpTransport, EndsAReplyThatDripsJustInsideTheIdleTimeOutButCompletesOneThatIsSlowAndSteady)
{
    // A short header line, or a byte of the body, each a little within the idle time-out.
    auto const interval = 300ms;
    auto const inTheHead = drip("HTTP/1.1 200 OK\r\n", "X-Still: here\r\n", interval);
    auto const inTheBody = drip("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n", "x", interval);
    // Some 16 KiB a second, for three times the period over which the rate is measured.
    constexpr std::size_t piece = 1024;
    constexpr int pieces = 48;
    auto const steady = [](ScriptedServer::Connection& connection) {
        if (!connection.write("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(piece * pieces) + "\r\n\r\n")) {
            return;
        }
        for (int sent = 0; sent < pieces && connection.write(std::string(piece, 's')); ++sent) {
            connection.pause(60ms);
        }
    };
    for (auto const& [name, script, expected] :
         {std::tuple{"head", inTheHead, Kind::TooSlow}, std::tuple{"body", inTheBody, Kind::TooSlow},
          std::tuple{"steady", ScriptedServer::Script{steady}, Kind::Completed}}) {
        SCOPED_TRACE(name);
        ScriptedServer server{script};
        Transport transport{quickLimits};
        auto const received = std::make_shared<Received>();
        auto const ended = std::make_shared<std::promise<void>>();
        auto const exchange =
            transport.send({.url = server.url(), .idleTimeout = 2 * interval}, receiverOf(received, ended));

        ASSERT_EQ(ended->get_future().wait_for(test::deadline), std::future_status::ready);
        EXPECT_EQ(received->outcome->kind, expected) << received->outcome->message;
        if (expected == Kind::Completed) {
            EXPECT_EQ(received->body.size(), piece * pieces);
        }
    }
}

TEST(HttpTransport, EndsAReplyThatComesInBurstsWellBelowTheSlowestRateOnAverage)
{
    // Each burst alone is faster than the slowest rate for a few seconds, and the bursts together bring less than
    // two thirds of what the rate asks for over the period.
    constexpr TransportLimits limits{.slowestRate = 1024, .slowPeriod = 8s};
    auto const burst = std::string(6 * 1024, 'b');
    ScriptedServer server{drip("HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\n\r\n" + burst, burst, 10s)};
    Transport transport{limits};
    auto const received = std::make_shared<Received>();
    auto const ended = std::make_shared<std::promise<void>>();
    auto const exchange = transport.send({.url = server.url()}, receiverOf(received, ended));

    // The first period alone is too slow; allow the next two, and the time to notice.
    ASSERT_EQ(ended->get_future().wait_for(3 * limits.slowPeriod + 2s), std::future_status::ready);
    EXPECT_EQ(received->outcome->kind, Kind::TooSlow) << received->outcome->message;
}

/// Thinks for `silence`, then sends a reply of `pieces` pieces of `piece` bytes, `interval` apart, the head with the
/// first.
ScriptedServer::Script thinkThenSend(std::chrono::milliseconds silence, std::size_t piece,
                                     std::chrono::milliseconds interval, int pieces)
{
    return [=](ScriptedServer::Connection& connection) {
        if (!connection.pause(silence)) {
            return;
        }
        auto const head = "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(piece * pieces) + "\r\n\r\n";
        for (int sent = 0; sent < pieces; ++sent) {
            if ((sent > 0 && !connection.pause(interval))
                || !connection.write((sent == 0 ? head : "") + std::string(piece, 'b'))) {
                return;
            }
        }
    };
}

TEST(HttpTransport, MeasuresTheRateFromTheFirstByteOfTheReplySoThatAServerMayThinkFirst)
{
    // The application's figures, ten times as fast: an idle time-out of 30 s and a rate measured over a minute, and a
    // server that thinks for 25 s before it sends its reply, at one and a half times the slowest rate or faster.
    // Counted from the request, the first period would hold less than the rate asks for.
    constexpr TransportLimits limits{.slowestRate = 1024, .slowPeriod = 6s};
    constexpr auto idleTimeout = 3s;
    constexpr auto silence = 2500ms;
    constexpr auto interval = 250ms;
    // Past a whole period after the first byte.
    constexpr int pieces = 28;
    struct Row
    {
        char const* name;
        std::string method;
        std::vector<std::uint8_t> body;
        std::size_t piece;
    };
    std::vector<Row> const rows{
        {"bursts", "GET", {}, 384},
        {"bursts after a request body", "POST", std::vector<std::uint8_t>(100, 'r'), 384},
        {"steady at 2 KiB a second", "GET", {}, 512},
    };
    Transport transport{limits};
    std::list<ScriptedServer> servers;
    std::vector<std::shared_ptr<Received>> receipts;
    std::vector<std::future<void>> ends;
    std::vector<std::shared_ptr<Exchange>> exchanges;
    for (auto const& row : rows) {
        auto const& server = servers.emplace_back(thinkThenSend(silence, row.piece, interval, pieces));
        auto const ended = std::make_shared<std::promise<void>>();
        ends.push_back(ended->get_future());
        receipts.push_back(std::make_shared<Received>());
        exchanges.push_back(
            transport.send({.method = row.method, .url = server.url(), .body = row.body, .idleTimeout = idleTimeout},
                           receiverOf(receipts.back(), ended)));
    }

    for (std::size_t index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(rows[index].name);
        ASSERT_EQ(ends[index].wait_for(test::deadline), std::future_status::ready);
        EXPECT_EQ(receipts[index]->outcome->kind, Kind::Completed) << receipts[index]->outcome->message;
        EXPECT_EQ(receipts[index]->body.size(), rows[index].piece * pieces);
    }
}

TEST(HttpTransport, EndsCleanlyWhileOtherThreadsCancelTheExchangesItRuns)
{
    ScriptedServer server{hold};
    std::vector<std::shared_ptr<Received>> receipts;
    std::vector<std::shared_ptr<Exchange>> exchanges;
    std::atomic<bool> done = false;
    std::vector<std::thread> cancellers;
    {
        Transport transport;
        for (int sent = 0; sent < 12; ++sent) {
            receipts.push_back(std::make_shared<Received>());
            exchanges.push_back(transport.send({.url = server.url()},
                                               receiverOf(receipts.back(), std::make_shared<std::promise<void>>())));
        }
        for (int thread = 0; thread < 3; ++thread) {
            cancellers.emplace_back([&exchanges, &done, thread] {
                // Cancels every third exchange, over and over, also once the transport has ended.
                while (!done) {
                    for (std::size_t index = thread; index < exchanges.size(); index += 3) {
                        exchanges[index]->cancel();
                    }
                }
            });
        }
    }
    EXPECT_THROW(static_cast<void>(Transport{}.send({.url = "ftp://127.0.0.1/"}, {})), std::invalid_argument);
    done = true;
    for (auto& thread : cancellers) {
        thread.join();
    }
    for (auto const& received : receipts) {
        EXPECT_EQ(received->ends, 1);
        EXPECT_THAT(received->outcome->kind, testing::AnyOf(Kind::Cancelled, Kind::Closed));
        // The transport has let go of the receiver.
        EXPECT_EQ(received.use_count(), 1);
    }
}

TEST(HttpTransport, ReadsOnlyAPlainDecimalContentLength)
{
    for (auto const& [value, expected] : {
             std::pair<std::string, std::optional<std::uint64_t>>{"0", 0},
             {"8589934592", 8589934592},
             {"", std::nullopt},
             {"-1", std::nullopt},
             {"+1", std::nullopt},
             {"1 2", std::nullopt},
             {"12x", std::nullopt},
             {"99999999999999999999999", std::nullopt},
         }) {
        SCOPED_TRACE(value);
        EXPECT_EQ(contentLength({.status = 200, .reason = {}, .headers = {{"content-LENGTH", value}}}), expected);
    }
    EXPECT_EQ(contentLength({.status = 200, .reason = {}, .headers = {{"Content-Type", "1"}}}), std::nullopt);
}

} // namespace

} // namespace qv::httptransport
