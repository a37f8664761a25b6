#include "sdk/http/SDKTaskBase.h"

#include "sdk/Exception.h"
#include "sdk/HttpStatusCodeException.h"
#include "sdk/SessionImpl.h"
#include "sdk/endpoints/RefreshTokenTaskImpl.h"

#include <cerrno>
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
    } catch (web::http::http_exception const& error) {
        // Cancelling closes the socket, which between two steps of the exchange shows as some other error.
        if (cancelled || error.error_code().value() == ECANCELED) {
            throw Exception{Exception::Type::TaskCancelled, supportMessage};
        }
        throw Exception{Exception::Type::NetworkError, "network error has occurred"};
    } catch (std::exception const& error) {
        throw Exception{Exception::Type::GeneralClientError, error.what()};
    }
}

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

void SDKTaskBase::prepareHttpClientConfig(web::http::client::http_client_config& /*config*/) const {}

pplx::task<web::http::http_response> SDKTaskBase::send(Bytes body) const
{
    web::http::http_request request;
    prepareRequestHeaders(request);
    // Even an empty body would give a content type to a request that must have none.
    if (!body.empty()) {
        request.set_body(std::move(body));
    }

    // Left to itself, the HTTP layer would hold the whole body in memory, however large it said it was.
    auto sink = ReplySink::create(m_replyLimit);
    request.set_response_stream(sink->stream());
    m_replySink = sink;

    web::http::client::http_client client{url(), httpClientConfig()};
    return client.request(request, cancellationToken()).then([sink](web::http::http_response const& response) {
        return throwOnServerFailure(response, *sink);
    });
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

web::http::client::http_client_config SDKTaskBase::httpClientConfig() const
{
    web::http::client::http_client_config config;
    if (!m_configuration.proxy.empty()) {
        config.set_proxy(web::web_proxy{web::uri{m_configuration.proxy}});
    }
    config.set_timeout(m_configuration.timeout);
    // The library would follow a redirect with the bearer token in hand, to whatever host it names.
    config.set_max_redirects(0);
    prepareHttpClientConfig(config);
    return config;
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
