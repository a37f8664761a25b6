#include "sdk/http/SDKTaskBase.h"

#include "sdk/Exception.h"
#include "sdk/HttpStatusCodeException.h"
#include "sdk/SessionImpl.h"
#include "sdk/endpoints/RefreshTokenTaskImpl.h"

#include "libs/httptasks/ExchangeTask.h"
#include "libs/httptransport/Transport.h"

#include <chrono>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace qv::cloud::sdk {

namespace {

constexpr auto protobufContentType = "application/x-protobuf";
constexpr auto supportMessage =
    R"(Something went wrong, please try again later or <a href="https://support.velmora.example/">contact support</a> if the problem persists)";

constexpr web::http::status_code firstServerFailure = 500;
constexpr web::http::status_code lastServerFailure = 599;

/// The body of a server failure is never read, so it need not arrive either.
web::http::http_response throwOnServerFailure(web::http::http_response response, ReplySink& sink)
{
    if (response.status_code() >= firstServerFailure && response.status_code() <= lastServerFailure) {
        sink.refuse();
        throw HttpStatusCodeException{response.status_code()};
    }
    return response;
}

[[noreturn]] void throwAsClientException(std::exception_ptr const& failure, bool cancelled)
{
    try {
        std::rethrow_exception(failure);
    } catch (Exception const&) {
        throw;
    } catch (pplx::task_canceled const&) {
        throw Exception{Exception::Type::TaskCancelled, supportMessage};
    } catch (web::http::http_exception const&) {
        // A call cancelled just as its exchange failed for a reason of the network's is still a cancelled call.
        if (cancelled) {
            throw Exception{Exception::Type::TaskCancelled, supportMessage};
        }
        throw Exception{Exception::Type::NetworkError, "network error has occurred"};
    } catch (std::exception const& error) {
        throw Exception{Exception::Type::GeneralClientError, error.what()};
    }
}

/// How the transport's end of an exchange reaches the steps; nothing when it completed.
std::exception_ptr failureOf(httptransport::Outcome const& outcome)
{
    using Kind = httptransport::Outcome::Kind;
    switch (outcome.kind) {
    case Kind::Completed:
    // The redirect's own body is read as any other reply that is not a success.
    case Kind::RedirectRefused:
        return nullptr;
    case Kind::Cancelled:
        return std::make_exception_ptr(pplx::task_canceled{});
    case Kind::HeadTooLarge:
        return std::make_exception_ptr(Exception{Exception::Type::ResponseDeserialization, headTooLargeMessage()});
    case Kind::Refused:
    case Kind::TimedOut:
    case Kind::TooSlow:
    case Kind::Closed:
    case Kind::NetworkFailure:
        break;
    }
    return std::make_exception_ptr(web::http::http_exception{outcome.message});
}

web::http::http_response responseOf(httptransport::Head head)
{
    web::http::http_response response{static_cast<web::http::status_code>(head.status)};
    response.set_reason_phrase(head.reason);
    for (auto& [name, value] : head.headers) {
        response.headers().add(name, value);
    }
    return response;
}

/// One exchange, seen as the HTTP library's reply: it yields the reply once its head is there, while the body goes on
/// arriving in the sink, and the body's end completes once the body has all arrived, or fails as the exchange did.
class Exchange
{
public:
    struct Started
    {
        pplx::task<web::http::http_response> head;
        pplx::task<void> bodyEnded;
    };

    [[nodiscard]] static Started start(httptransport::Transport& transport, httptransport::Request request,
                                       std::shared_ptr<ReplySink> const& sink, pplx::cancellation_token const& token)
    {
        auto const exchange = std::make_shared<Exchange>();
        httptasks::sendAsTask(
            transport, std::move(request),
            {
                .head = [exchange,
                         sink](httptransport::Head head) { return exchange->receiveHead(std::move(head), *sink); },
                .body = [sink](std::uint8_t const* bytes, std::size_t count) { return sink->write(bytes, count); },
            },
            token)
            .then([exchange](httptransport::Outcome const& outcome) { exchange->end(outcome); });
        Started started{pplx::create_task(exchange->m_head), pplx::create_task(exchange->m_bodyEnded)};
        observe(started.bodyEnded);
        return started;
    }

private:
    bool receiveHead(httptransport::Head head, ReplySink& sink)
    {
        auto const response = responseOf(std::move(head));
        // Here, before the transport takes any of the body: the steps that read the reply may come much later.
        limitByHead(response, sink);
        m_headArrived = true;
        m_head.set(response);
        // A body refused already is not read at all.
        return !sink.overflowed();
    }

    void end(httptransport::Outcome const& outcome)
    {
        auto failure = failureOf(outcome);
        if (!m_headArrived) {
            failure = failure ? failure : std::make_exception_ptr(web::http::http_exception{outcome.message});
            m_head.set_exception(failure);
        }
        if (failure) {
            m_bodyEnded.set_exception(failure);
        } else {
            m_bodyEnded.set();
        }
    }

    pplx::task_completion_event<web::http::http_response> m_head;
    pplx::task_completion_event<void> m_bodyEnded;
    // Written on the transport's thread, before the end.
    bool m_headArrived = false;
};

/// Returns the new access token. A failure, be it only the network's, leaves the session without tokens: that is how
/// the waiting calls and the application learn that the user is signed out.
std::string refresh(Session const& session, ClientConfiguration const& configuration)
{
    Session renewed;
    try {
        renewed = requestSessionFromRefreshToken(configuration, session.refreshToken());
    } catch (...) {
        session.impl().finishRefresh(Session{});
        throw;
    }
    session.impl().finishRefresh(renewed);
    return renewed.accessToken();
}

} // namespace

SDKTaskBase::SDKTaskBase(ClientConfiguration configuration, std::string token, std::string path,
                         std::uint64_t replyLimit)
    : m_configuration(std::move(configuration))
    , m_token(std::move(token))
    , m_path(std::move(path))
    , m_replyLimit(replyLimit)
    // On a copy of the source, because cancelling may release the last share of this task.
    , m_cancelAtShutdown(m_configuration.shutdown,
                         [this] { pplx::cancellation_token_source(m_cancellationSource).cancel(); })
{
}

void SDKTaskBase::setOnDoneCallback(std::function<void()> callback)
{
    std::scoped_lock const lock{m_mutex};
    m_onDoneCallback = std::move(callback);
    if (m_finished || isDone()) {
        callOnDoneCallbackOnce();
    }
}

bool SDKTaskBase::hasOnDoneCallback() const
{
    std::scoped_lock const lock{m_mutex};
    return static_cast<bool>(m_onDoneCallback);
}

void SDKTaskBase::cancel()
{
    std::scoped_lock const lock{m_mutex};
    m_cancellationSource.cancel();
}

void SDKTaskBase::notifyFinished()
{
    std::scoped_lock const lock{m_mutex};
    m_finished = true;
    callOnDoneCallbackOnce();
}

void SDKTaskBase::callOnDoneCallbackOnce()
{
    if (m_onDoneCallback && !std::exchange(m_onDoneCallbackCalled, true)) {
        m_onDoneCallback();
    }
}

void SDKTaskBase::prepareRequestHeaders(web::http::http_request& request) const
{
    using web::http::header_names;

    request.set_method(web::http::methods::POST);
    auto& headers = request.headers();
    headers[header_names::authorization] = "Bearer " + m_token;
    headers[header_names::content_type] = protobufContentType;
    headers[header_names::accept] = protobufContentType;
    headers[header_names::accept_language] = m_configuration.language;
    if (!m_configuration.userAgent.empty()) {
        headers[header_names::user_agent] = m_configuration.userAgent;
    }
}

pplx::task<web::http::http_response> SDKTaskBase::send(Bytes body) const
{
    web::http::http_request request;
    prepareRequestHeaders(request);

    if (m_configuration.transport == nullptr) {
        throw std::logic_error{"The call has no transport to go through"};
    }
    httptransport::Request outgoing{
        .method = request.method(),
        .url = url().to_string(),
        .headers = {},
        .body = std::move(body),
        .proxy = m_configuration.proxy,
        .idleTimeout = std::chrono::duration_cast<std::chrono::milliseconds>(m_configuration.timeout),
    };
    for (auto const& [name, value] : request.headers()) {
        outgoing.headers.push_back({name, value});
    }

    // The body goes to the sink a piece at a time as it arrives, and the sink holds no more of it than its limit.
    auto sink = ReplySink::create(m_replyLimit);
    auto started = Exchange::start(*m_configuration.transport, std::move(outgoing), sink, cancellationToken());
    m_reply = {.sink = sink, .ended = started.bodyEnded};
    return started.head.then(
        [sink](web::http::http_response const& response) { return throwOnServerFailure(response, *sink); });
}

web::uri SDKTaskBase::url() const
{
    return web::uri_builder{}
        .set_scheme(m_configuration.scheme)
        .set_host(m_configuration.host)
        .set_port(m_configuration.port)
        .set_path(m_configuration.requestVersion)
        .append_path(m_path)
        .to_uri();
}

pplx::task<std::string> SDKTaskBase::recoverFrom(std::exception_ptr const& failure) const
{
    try {
        throwAsClientException(failure, cancellationToken().is_canceled());
    } catch (Exception const& error) {
        if (error.type() != Exception::Type::SessionExpired || m_session == nullptr) {
            throw;
        }
    }

    return renewedAccessToken().then([failure](std::string accessToken) {
        if (accessToken.empty()) {
            std::rethrow_exception(failure);
        }
        return accessToken;
    });
}

pplx::task<std::string> SDKTaskBase::renewedAccessToken() const
{
    auto const session = *m_session;
    pplx::task_completion_event<std::string> const renewed;
    auto const receive = [renewed](std::string const& accessToken) { renewed.set(accessToken); };

    if (session.impl().beginRefresh(m_token, receive)) {
        receive(refresh(session, m_configuration));
    }
    return pplx::create_task(renewed);
}

} // namespace qv::cloud::sdk
