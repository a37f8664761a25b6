#pragma once

#include "sdk/ClientConfiguration.h"
#include "sdk/Session.h"
#include "sdk/http/Bytes.h"
#include "sdk/http/ReplyBody.h"

#include <cpprest/http_msg.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>
#include <string>

namespace qv::cloud::sdk {

/// The task library ends the process over a failure that nobody has read, and nobody is obliged to read one: a caller
/// may drop its handle, and the body of a reply that is not going to be read may still fail.
template <class Result>
void observe(pplx::task<Result> const& task)
{
    task.then([](pplx::task<Result> const& outcome) {
        try {
            outcome.wait();
        } catch (...) {
            // Whoever cares learns of it from the task's `get`, or from the sink.
        }
    });
}

/// The side of a cloud call that does not depend on its input and result types: the HTTP exchange, the session
/// recovery, the cancellation and the done callback. The public operations are safe to call from any thread; the
/// others are steps of the call, which run one after another.
class SDKTaskBase
{
public:
    SDKTaskBase(SDKTaskBase const&) = delete;
    SDKTaskBase& operator=(SDKTaskBase const&) = delete;

    /// Lets the call recover when `session` has expired. Call it before the start; `session` must outlive the call.
    void setSession(Session& session) { m_session = &session; }

    void setOnDoneCallback(std::function<void()> callback);
    [[nodiscard]] bool hasOnDoneCallback() const;
    void cancel();

protected:
    /// `replyLimit` is the most that the body of a successful reply may hold (see `replyLimits`).
    SDKTaskBase(ClientConfiguration configuration, std::string token, std::string path, std::uint64_t replyLimit);
    virtual ~SDKTaskBase() = default;

    /// Makes it a POST with the bearer token, the language and the user agent, in Protocol Buffers both ways.
    virtual void prepareRequestHeaders(web::http::http_request& request) const;

    /// Yields the reply as soon as its headers are there; its body then arrives in `replySink`. A server failure
    /// becomes `HttpStatusCodeException`.
    [[nodiscard]] pplx::task<web::http::http_response> send(Bytes body) const;

    /// Where the body of the latest reply arrives, under the reply limit.
    [[nodiscard]] IncomingBody replySink() const { return m_reply; }

    /// Throws `failure` as one of the client's exceptions, unless it is the expiry of the call's session. In that case
    /// it yields the access token to send the request again with, or fails if the session cannot be renewed.
    [[nodiscard]] pplx::task<std::string> recoverFrom(std::exception_ptr const& failure) const;

    void setToken(std::string token) { m_token = std::move(token); }
    [[nodiscard]] pplx::cancellation_token cancellationToken() const { return m_cancellationSource.get_token(); }

    /// Runs the done callback, or leaves that to `setOnDoneCallback` if there is none yet.
    void notifyFinished();

private:
    /// Whether the outcome can be read, which may be so before `notifyFinished` has had its turn.
    [[nodiscard]] virtual bool isDone() const = 0;

    [[nodiscard]] web::uri url() const;
    [[nodiscard]] pplx::task<std::string> renewedAccessToken() const;
    void callOnDoneCallbackOnce();

    ClientConfiguration const m_configuration;
    std::string m_token;
    std::string const m_path;
    std::uint64_t const m_replyLimit;
    // One for each send; the steps of a call run one after another.
    mutable IncomingBody m_reply;
    Session* m_session = nullptr;

    mutable std::mutex m_mutex;
    pplx::cancellation_token_source m_cancellationSource;
    std::function<void()> m_onDoneCallback;
    bool m_onDoneCallbackCalled = false;
    bool m_finished = false;

    std::stop_callback<std::function<void()>> const m_cancelAtShutdown;
};

} // namespace qv::cloud::sdk
