#include "uret/transfer/HttpClient.h"

#include "libs/httpreply/ReplySink.h"
#include "libs/httptransport/Exchange.h"
#include "uret/Units.h"

#include <cpprest/base_uri.h>
#include <pplx/pplxtasks.h>
#include <pplx/threadpool.h>

#include <algorithm>
#include <cctype>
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

std::string headTooLargeText()
{
    constexpr std::size_t kibibyte = 1024;
    return "The headers of the tracking service's reply are larger than "
           + std::to_string(httptransport::HeadCollector::limit / kibibyte) + " KiB";
}

/// What a request came to; nothing for a cancelled one, whose completion is released without a call.
using Result = std::optional<std::pair<bool, std::string>>;

std::optional<std::uint64_t> contentLength(httptransport::Head const& head)
{
    for (auto const& [name, value] : head.headers) {
        if (name.size() == 14 && std::equal(name.begin(), name.end(), "content-length", [](char left, char right) {
                return std::tolower(static_cast<unsigned char>(left)) == right;
            })) {
            try {
                std::size_t used = 0;
                auto const length = std::stoull(value, &used);
                return used == value.size() ? std::optional{length} : std::nullopt;
            } catch (std::exception const&) {
                return std::nullopt;
            }
        }
    }
    return std::nullopt;
}

/// One request on its way: the reply's body goes to the sink a piece at a time, and the outcome to `ended`.
class Pending : public std::enable_shared_from_this<Pending>
{
public:
    explicit Pending(pplx::cancellation_token token)
        : m_token(std::move(token))
    {
    }

    [[nodiscard]] pplx::task<Result> outcome() const { return pplx::create_task(m_ended); }

    void send(httptransport::Request request)
    {
        auto self = shared_from_this();
        auto const exchange = httptransport::send(
            std::move(request), {
                                    .head = [self](httptransport::Head head) { return self->receiveHead(head); },
                                    .body = [self](std::uint8_t const* bytes,
                                                   std::size_t count) { return self->m_sink->write(bytes, count); },
                                    .end = [self](httptransport::Outcome const& outcome) { self->end(outcome); },
                                });
        std::scoped_lock const lock{m_mutex};
        if (!m_done && m_token.is_cancelable()) {
            m_registration = m_token.register_callback([weak = std::weak_ptr{exchange}] {
                if (auto const cancelled = weak.lock()) {
                    cancelled->cancel();
                }
            });
        }
    }

private:
    bool receiveHead(httptransport::Head const& head)
    {
        constexpr int firstSuccess = 200;
        constexpr int firstRedirection = 300;
        if (head.status < firstSuccess || head.status >= firstRedirection) {
            m_refusal = "HTTP status code not in 2xx range";
        } else if (contentLength(head).value_or(0) > replyLimit) {
            m_refusal = tooLargeText();
        }
        // Refusing the head drops the connection before the body.
        return m_refusal.empty();
    }

    void end(httptransport::Outcome const& outcome)
    {
        {
            std::scoped_lock const lock{m_mutex};
            m_done = true;
            if (m_registration) {
                m_token.deregister_callback(*m_registration);
            }
        }
        m_ended.set(resultOf(outcome));
    }

    [[nodiscard]] Result resultOf(httptransport::Outcome const& outcome) const
    {
        using Kind = httptransport::Outcome::Kind;
        // The transport may end a cancelled request with one of its own errors.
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
            return std::pair{false, headTooLargeText()};
        case Kind::Refused:
            if (m_sink->overflowed()) {
                return std::pair{false, tooLargeText()};
            }
            break;
        case Kind::Cancelled:
        case Kind::TimedOut:
        case Kind::NetworkFailure:
            break;
        }
        return std::pair{false, outcome.message};
    }

    pplx::cancellation_token const m_token;
    std::shared_ptr<ReplySink> const m_sink = ReplySink::create(replyLimit);
    pplx::task_completion_event<Result> m_ended;
    // Written on the transport's thread before the end.
    std::string m_refusal;

    std::mutex m_mutex;
    bool m_done = false;
    std::optional<pplx::cancellation_token_registration> m_registration;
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
        auto const pending = std::make_shared<Pending>(token);
        auto const outcome = pending->outcome();
        pending->send(std::move(request));
        auto const task = complete(outcome, std::move(completion));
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
    // Statics die in reverse order, and a static client needs the task threads and the transport until its own end.
    crossplat::threadpool::shared_instance();
    httptransport::startTransport();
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
