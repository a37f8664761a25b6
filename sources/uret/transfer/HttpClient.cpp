#include "uret/transfer/HttpClient.h"

// Asio uses std::exchange without including its header.
#include <utility>

#include "libs/httpreply/ReplySink.h"
#include "uret/Units.h"

#include <cpprest/http_client.h>
#include <pplx/threadpool.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qv::uret {
namespace {

namespace http = web::http;

using Bytes = std::vector<unsigned char>;
using httpreply::ReplySink;

constexpr auto postContentType = "text/plain; charset=utf-8";

/// The tracking service answers with a number, and the endpoint configuration is a few hundred bytes: a reply larger
/// than this comes from a broken or hostile server, and is not read.
constexpr std::uint64_t replyLimit = 1 * bytesPerMiB;

std::string tooLargeText()
{
    return "The reply of the tracking service is larger than " + std::to_string(toMiB(replyLimit)) + " MiB";
}

pplx::task<Bytes> readBody(http::http_response const& response, std::shared_ptr<ReplySink> const& sink)
{
    auto const status = response.status_code();
    if (status < http::status_codes::OK || status >= http::status_codes::MultipleChoices) {
        sink->refuse();
        throw http::http_exception("HTTP status code not in 2xx range");
    }
    if (response.headers().content_length() > replyLimit) {
        sink->refuseAsTooLarge();
        throw http::http_exception(tooLargeText());
    }
    return response.content_ready().then([sink](pplx::task<http::http_response> const& arrival) {
        try {
            arrival.wait();
        } catch (...) {
            if (sink->overflowed()) {
                throw http::http_exception(tooLargeText());
            }
            throw;
        }
        return sink->takeBytes();
    });
}

void complete(pplx::task<Bytes> const& body, pplx::cancellation_token const& token, HttpCompletion const& completion)
{
    try {
        auto const bytes = body.get();
        completion(true, std::string(bytes.begin(), bytes.end()));
    } catch (http::http_exception const& error) {
        // The transport reports a cancellation as one of its own errors.
        if (!token.is_canceled()) {
            completion(false, error.what());
        }
    }
}

/// The returned task ends after the completion, and never fails.
pplx::task<void> processResponse(pplx::task<http::http_response> const& response,
                                 std::shared_ptr<ReplySink> const& sink, pplx::cancellation_token token,
                                 HttpCompletion completion)
{
    // Continuations get copied, and whoever waits for the result relies on the completion's prompt release.
    auto const shared = std::make_shared<HttpCompletion>(std::move(completion));
    auto const body = [sink](http::http_response const& reply) { return readBody(reply, sink); };
    return response.then(body).then([token = std::move(token), shared](pplx::task<Bytes> const& body) {
        try {
            complete(body, token, std::exchange(*shared, nullptr));
        } catch (std::exception const&) {
            // An exception that stays in a task ends the process.
        }
    });
}

} // namespace

struct HttpClient::Requests
{
    void start(std::string const& url, http::http_request request, HttpCompletion completion)
    {
        http::client::http_client client(url);
        // Left to itself, the HTTP layer would hold the whole body in memory, however large it said it was.
        auto const sink = ReplySink::create(replyLimit);
        request.set_response_stream(sink->stream());

        std::scoped_lock const lock(mutex);
        auto const token = cancellation.get_token();
        if (token.is_canceled()) {
            return;
        }
        auto const task = processResponse(client.request(request, token), sink, token, std::move(completion));
        lastTask = lastTask.is_done() ? task : lastTask && task;
    }

    std::mutex mutex;
    bool active = true;
    pplx::cancellation_token_source cancellation;
    /// Ends when the latest request and all those before it have ended.
    pplx::task<void> lastTask = pplx::task_from_result();
};

HttpClient::HttpClient()
    : m_requests(std::make_unique<Requests>())
{
    // Statics die in reverse order, and a static client needs the task threads until its own end.
    crossplat::threadpool::shared_instance();
}

HttpClient::~HttpClient()
{
    cancelAndReset(std::chrono::steady_clock::now());
}

void HttpClient::get(std::string const& url, HttpCompletion completion)
{
    m_requests->start(url, http::http_request(http::methods::GET), std::move(completion));
}

void HttpClient::post(std::string const& url, std::string const& body, HttpCompletion completion)
{
    http::http_request request(http::methods::POST);
    // As bytes, because the library reads a text through a cast between unrelated stream types.
    request.set_body(Bytes(body.begin(), body.end()));
    request.headers().set_content_type(postContentType);
    try {
        m_requests->start(url, request, std::move(completion));
    } catch (std::exception const&) {
        // The URL comes from a downloaded document and can be anything.
    }
}

void HttpClient::setActive(bool active)
{
    std::scoped_lock const lock(m_requests->mutex);
    if (std::exchange(m_requests->active, active) == active) {
        return;
    }
    if (active) {
        m_requests->cancellation = {};
    } else {
        m_requests->cancellation.cancel();
    }
}

void HttpClient::cancelAndReset(std::chrono::steady_clock::time_point deadline)
{
    std::this_thread::sleep_until(deadline);

    std::unique_lock lock(m_requests->mutex);
    std::exchange(m_requests->cancellation, {}).cancel();
    m_requests->active = true;
    auto const cancelled = m_requests->lastTask;
    lock.unlock();

    cancelled.wait();
}

} // namespace qv::uret
