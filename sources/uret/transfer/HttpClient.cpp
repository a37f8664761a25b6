#include "uret/transfer/HttpClient.h"

#include "libs/httpreply/ReplySink.h"
#include "libs/httptasks/ExchangeTask.h"
#include "libs/httptransport/Transport.h"
#include "uret/Units.h"

#include <cpprest/base_uri.h>
#include <pplx/pplxtasks.h>
#include <pplx/threadpool.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>

namespace qv::uret {
namespace {

using httpreply::ReplySink;

constexpr auto postContentType = "text/plain; charset=utf-8";

/// The tracking service answers with a number, and the endpoint configuration is a few hundred bytes: a reply larger
/// than this comes from a broken or hostile server, and is not read.
constexpr std::uint64_t replyLimit = 1 * bytesPerMiB;

std::string tooLargeText()
{
    return "The reply of the tracking service is larger than " + std::to_string(toMiB(replyLimit)) + " MiB";
}

/// What a request came to; nothing for a cancelled one, whose completion is released without a call.
using Result = std::optional<std::pair<bool, std::string>>;

/// One request on its way: the reply's body goes to the sink a piece at a time, and its head is looked at first.
class Pending
{
public:
    explicit Pending(pplx::cancellation_token token)
        : m_token(std::move(token))
    {
    }

    [[nodiscard]] static pplx::task<Result> send(httptransport::Transport& transport, httptransport::Request request,
                                                 pplx::cancellation_token const& token)
    {
        auto const pending = std::make_shared<Pending>(token);
        return httptasks::sendAsTask(
                   transport, std::move(request),
                   {
                       .head = [pending](httptransport::Head const& head) { return pending->receiveHead(head); },
                       .body = [pending](std::uint8_t const* bytes,
                                         std::size_t count) { return pending->m_sink->write(bytes, count); },
                   },
                   token)
            .then([pending](httptransport::Outcome const& outcome) { return pending->resultOf(outcome); });
    }

private:
    bool receiveHead(httptransport::Head const& head)
    {
        constexpr int firstSuccess = 200;
        constexpr int firstRedirection = 300;
        if (head.status < firstSuccess || head.status >= firstRedirection) {
            m_refusal = "HTTP status code not in 2xx range";
        } else if (httptransport::contentLength(head).value_or(0) > replyLimit) {
            m_refusal = tooLargeText();
        }
        // Refusing the head drops the connection before the body.
        return m_refusal.empty();
    }

    [[nodiscard]] Result resultOf(httptransport::Outcome const& outcome) const
    {
        using Kind = httptransport::Outcome::Kind;
        // A batch whose answer arrives as it is cancelled stays queued all the same.
        if (outcome.kind == Kind::Cancelled || m_token.is_canceled()) {
            return std::nullopt;
        }
        if (!m_refusal.empty()) {
            return std::pair{false, m_refusal};
        }
        switch (outcome.kind) {
        case Kind::Completed: {
            auto const bytes = m_sink->takeBytes();
            return std::pair{true, std::string(bytes.begin(), bytes.end())};
        }
        case Kind::HeadTooLarge:
            return std::pair{false, httptransport::headTooLargeText("the tracking service's reply")};
        case Kind::Refused:
            if (m_sink->overflowed()) {
                return std::pair{false, tooLargeText()};
            }
            break;
        case Kind::RedirectRefused:
        case Kind::Cancelled:
        case Kind::TimedOut:
        case Kind::TooSlow:
        case Kind::Closed:
        case Kind::NetworkFailure:
            break;
        }
        return std::pair{false, outcome.message};
    }

    pplx::cancellation_token const m_token;
    std::shared_ptr<ReplySink> const m_sink = ReplySink::create(replyLimit);
    // Written on the transport's thread before the end.
    std::string m_refusal;
};

/// The returned task ends after the completion, and never fails.
pplx::task<void> complete(pplx::task<Result> const& outcome, HttpCompletion completion)
{
    // Continuations get copied, and whoever waits for the result relies on the completion's prompt release.
    auto const shared = std::make_shared<HttpCompletion>(std::move(completion));
    return outcome.then([shared](pplx::task<Result> const& ended) {
        try {
            auto const result = ended.get();
            auto const completion = std::exchange(*shared, nullptr);
            if (result) {
                completion(result->first, result->second);
            }
        } catch (std::exception const&) {
            // An exception that stays in a task ends the process.
        }
    });
}

} // namespace

struct HttpClient::Requests
{
    void start(std::string const& url, httptransport::Request request, HttpCompletion completion)
    {
        // The address comes from a downloaded document and can be anything.
        if (!web::uri::validate(url)) {
            throw std::invalid_argument{"Not an address: " + url};
        }
        request.url = url;

        std::scoped_lock const lock(mutex);
        auto const token = cancellation.get_token();
        if (token.is_canceled()) {
            return;
        }
        if (transport == nullptr) {
            throw std::logic_error{"The requests have no transport to go through"};
        }
        auto const task = complete(Pending::send(*transport, std::move(request), token), std::move(completion));
        lastTask = lastTask.is_done() ? task : lastTask && task;
    }

    std::mutex mutex;
    httptransport::Transport* transport = nullptr;
    bool active = true;
    pplx::cancellation_token_source cancellation;
    /// Ends when the latest request and all those before it have ended.
    pplx::task<void> lastTask = pplx::task_from_result();
};

HttpClient::HttpClient(httptransport::Transport* transport)
    : m_requests(std::make_unique<Requests>())
{
    m_requests->transport = transport;
    // Statics die in reverse order, and a static client needs the task threads until its own end.
    crossplat::threadpool::shared_instance();
}

HttpClient::~HttpClient()
{
    cancelAndReset(std::chrono::steady_clock::now());
}

void HttpClient::get(std::string const& url, HttpCompletion completion)
{
    m_requests->start(url, {.method = "GET"}, std::move(completion));
}

void HttpClient::post(std::string const& url, std::string const& body, HttpCompletion completion)
{
    httptransport::Request request{.method = "POST"};
    request.body.assign(body.begin(), body.end());
    request.headers.push_back({"Content-Type", postContentType});
    try {
        m_requests->start(url, std::move(request), std::move(completion));
    } catch (std::exception const&) {
        // The URL comes from a downloaded document and can be anything.
    }
}

void HttpClient::setTransport(httptransport::Transport* transport)
{
    std::scoped_lock const lock(m_requests->mutex);
    m_requests->transport = transport;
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
