#include "standins/tracking/TrackingService.h"

#include "platform/PreferenceDomain.h"
#include "standins/common/HostileServer.h"
#include "standins/common/LoopbackServer.h"
#include "standins/tracking/Payload.h"
#include "uret/config/Settings.h"

#include <httplib.h>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <stdexcept>

namespace standins::tracking {
namespace {

using httplib::Request;
using httplib::Response;
using nlohmann::json;

constexpr auto trackingPath = "/track";
constexpr auto textType = "text/plain; charset=utf-8";

constexpr int badRequest = 400;
constexpr int notFound = 404;
constexpr int serviceUnavailable = 503;

} // namespace

class TrackingService::Server
{
public:
    /// All that the service remembers.
    struct State
    {
        std::vector<json> payloads;
        std::vector<std::string> violations;
        std::size_t postCount = 0;
        std::optional<int> failureStatus;
        bool holding = false;
        std::optional<HostileReply> hostileReply;
        std::size_t hostileReplies = 0;
    };

    explicit Server(TrackingService& service)
        : m_front(0, m_http.port(), [this](std::string const& head) { return hostileReplyTo(head); })
    {
        routeService(service);
        routeControls(service);
        routeTheRest();
    }

    void start() { m_http.start(); }
    void stop()
    {
        m_front.stop();
        m_http.stop();
    }
    [[nodiscard]] int port() const { return m_front.port(); }

    template <typename Member>
    [[nodiscard]] Member read(Member State::*member) const
    {
        std::scoped_lock const lock(m_mutex);
        return m_state.*member;
    }

    void setMode(std::optional<int> failureStatus, bool holding, std::optional<HostileReply> hostileReply = {})
    {
        std::scoped_lock const lock(m_mutex);
        m_state.failureStatus = failureStatus;
        m_state.holding = holding;
        m_state.hostileReply = hostileReply;
        m_modeChanged.notify_all();
    }

private:
    /// The controls stay within reach whatever the service answers.
    std::optional<HostileReply> hostileReplyTo(std::string const& head)
    {
        if (requestPath(head).starts_with("/control/")) {
            return std::nullopt;
        }
        std::scoped_lock const lock(m_mutex);
        m_state.hostileReplies += m_state.hostileReply ? 1 : 0;
        return m_state.hostileReply;
    }

    void routeService(TrackingService const& service)
    {
        m_http.routes().Get(R"(/tracking\.cfg)", [this, &service](Request const&, Response& response) {
            if (auto const status = read(&State::failureStatus)) {
                response.status = *status;
            } else {
                response.set_content("TrackingServiceURL = " + service.url() + "\nVersion = 1\n", textType);
            }
        });
        m_http.routes().Post(trackingPath,
                             [this](Request const& request, Response& response) { track(request, response); });
    }

    void routeControls(TrackingService& service)
    {
        auto const report = [this, &service](char const* path, auto list) {
            m_http.routes().Get(path, [&service, list](Request const&, Response& response) {
                auto const text = json((service.*list)()).dump(-1, ' ', false, json::error_handler_t::replace);
                response.set_content(text, "application/json");
            });
        };
        report("/control/events", &TrackingService::events);
        report("/control/payloads", &TrackingService::payloads);
        report("/control/violations", &TrackingService::violations);

        m_http.routes().Post("/control/fail", [&service](Request const& request, Response&) {
            service.fail(request.has_param("status") ? std::stoi(request.get_param_value("status"))
                                                     : serviceUnavailable);
        });
        m_http.routes().Post("/control/hold", [&service](Request const&, Response&) { service.hold(); });
        m_http.routes().Get("/control/hostile", [this](Request const&, Response& response) {
            response.set_content(std::to_string(read(&State::hostileReplies)), "application/json");
        });
        m_http.routes().Post("/control/hostile", [&service](Request const& request, Response&) {
            if (request.has_param("chunk")) {
                service.answerWithOneHugeChunk(std::stoull(request.get_param_value("chunk")));
            } else {
                service.answerWithEndlessHeaders();
            }
        });
        m_http.routes().Post("/control/recover", [&service](Request const&, Response&) { service.recover(); });
    }

    void routeTheRest()
    {
        auto const refuse = [this](Request const& request, Response& response) {
            std::scoped_lock const lock(m_mutex);
            m_state.violations.push_back(request.method + ' ' + request.path + ": no such resource");
            response.status = notFound;
        };
        m_http.routes().Get(".*", refuse).Post(".*", refuse).Put(".*", refuse).Patch(".*", refuse).Delete(".*", refuse);
    }

    void track(Request const& request, Response& response)
    {
        std::unique_lock lock(m_mutex);
        ++m_state.postCount;
        auto payload = decode(request);
        if (!payload || m_state.failureStatus) {
            response.status = payload ? *m_state.failureStatus : badRequest;
            return;
        }

        m_state.payloads.push_back(std::move(*payload));
        m_modeChanged.wait(lock, [this] { return !m_state.holding; });
        response.set_content("1", textType);
    }

    /// Needs the lock.
    std::optional<json> decode(Request const& request)
    {
        try {
            if (auto const type = request.get_header_value("Content-Type"); type != textType) {
                throw std::invalid_argument("the content type is \"" + type + '"');
            }
            return decodeTrackingPayload(request.body);
        } catch (std::exception const& error) {
            m_state.violations.push_back(request.method + ' ' + request.path + ": " + error.what());
            return std::nullopt;
        }
    }

    mutable std::mutex m_mutex;
    std::condition_variable m_modeChanged;
    State m_state;

    LoopbackServer m_http;
    /// Where the clients connect: it answers in the hostile modes itself, and otherwise passes on to `m_http`.
    HostileFront m_front;
};

TrackingService::TrackingService()
    : m_server(std::make_unique<Server>(*this))
{
    m_server->start();
}

TrackingService::~TrackingService()
{
    recover();
    m_server->stop();
}

int TrackingService::port() const
{
    return m_server->port();
}

std::string TrackingService::host() const
{
    return LoopbackServer::host + (':' + std::to_string(port()));
}

std::string TrackingService::url() const
{
    return "http://" + host() + trackingPath;
}

void TrackingService::pointApplicationHere() const
{
    // In the shared domain the setting outlives a reset of the application's own settings.
    qv::platform::PreferenceDomain const shared("com.velmora.Shared", qv::platform::PreferenceScope::User);
    if (!shared.setValue(qv::uret::cfg::settings::configurationHost.key, host())) {
        throw std::runtime_error("Cannot write " + shared.file().string());
    }
}

std::vector<json> TrackingService::payloads() const
{
    return m_server->read(&Server::State::payloads);
}

std::vector<json> TrackingService::events() const
{
    std::vector<json> events;
    for (auto& payload : payloads()) {
        if (payload.is_array()) {
            std::move(payload.begin(), payload.end(), std::back_inserter(events));
        } else {
            events.push_back(std::move(payload));
        }
    }
    return events;
}

std::vector<std::string> TrackingService::eventNames() const
{
    std::vector<std::string> names;
    for (auto const& event : events()) {
        names.push_back(event.at("event").get<std::string>());
    }
    return names;
}

std::vector<std::string> TrackingService::violations() const
{
    return m_server->read(&Server::State::violations);
}

std::size_t TrackingService::postCount() const
{
    return m_server->read(&Server::State::postCount);
}

void TrackingService::fail(int status)
{
    m_server->setMode(status, false);
}

void TrackingService::answerWithEndlessHeaders()
{
    m_server->setMode(std::nullopt, false, HostileReply{.kind = HostileReply::Kind::EndlessHeaders});
}

void TrackingService::answerWithOneHugeChunk(std::uint64_t size)
{
    m_server->setMode(std::nullopt, false, HostileReply{.kind = HostileReply::Kind::OneHugeChunk, .chunkSize = size});
}

void TrackingService::hold()
{
    m_server->setMode(std::nullopt, true);
}

void TrackingService::recover()
{
    m_server->setMode(std::nullopt, false);
}

} // namespace standins::tracking
