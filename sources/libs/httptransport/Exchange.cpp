#include "libs/httptransport/Exchange.h"

#include <curl/curl.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <thread>
#include <utility>

namespace qv::httptransport {

namespace {

using Clock = std::chrono::steady_clock;

/// The longest that the thread sleeps without looking at the idle time-outs.
constexpr std::chrono::milliseconds longestWait{1000};

bool isUnsafeInHeader(std::string_view text)
{
    return text.find_first_of(std::string_view{"\r\n\0", 3}) != std::string_view::npos;
}

bool hasHeader(std::vector<Header> const& headers, std::string_view name)
{
    return std::ranges::any_of(headers, [name](Header const& header) {
        return std::ranges::equal(header.name, name, [](char left, char right) {
            return std::tolower(static_cast<unsigned char>(left)) == std::tolower(static_cast<unsigned char>(right));
        });
    });
}

/// The address, parsed once, so that what is checked is what is used.
CURLU* parsedUrl(std::string const& url)
{
    auto* const handle = curl_url();
    if (handle == nullptr) {
        throw std::bad_alloc{};
    }
    char* scheme = nullptr;
    auto const parsed = curl_url_set(handle, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK
                        && curl_url_get(handle, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    auto const usable = parsed && (std::string_view{scheme} == "http" || std::string_view{scheme} == "https");
    curl_free(scheme);
    if (!usable) {
        curl_url_cleanup(handle);
        throw std::invalid_argument{"Not an HTTP address: " + url};
    }
    return handle;
}

curl_slist* headerList(std::vector<Header> const& headers, bool hasBody)
{
    std::vector<std::string> lines;
    for (auto const& [name, value] : headers) {
        if (name.empty() || isUnsafeInHeader(name) || isUnsafeInHeader(value) || name.find(':') != std::string::npos) {
            throw std::invalid_argument{"A request header holds a line break: " + name};
        }
        // A header with a semicolon in place of the colon goes out with an empty value.
        lines.push_back(value.empty() ? name + ";" : name + ": " + value);
    }
    // Without these lines the transport would add a header of its own.
    lines.emplace_back("Expect:");
    if (!hasHeader(headers, "Accept")) {
        lines.emplace_back("Accept:");
    }
    if (hasBody && !hasHeader(headers, "Content-Type")) {
        lines.emplace_back("Content-Type:");
    }

    curl_slist* list = nullptr;
    for (auto const& line : lines) {
        auto* const longer = curl_slist_append(list, line.c_str());
        if (longer == nullptr) {
            curl_slist_free_all(list);
            throw std::bad_alloc{};
        }
        list = longer;
    }
    return list;
}

/// Where the certificates that TLS trusts lie, as the TLS library itself would find them.
void setTrust(CURL* handle)
{
    if (auto const* const file = std::getenv("SSL_CERT_FILE"); file != nullptr && *file != '\0') {
        curl_easy_setopt(handle, CURLOPT_CAINFO, file);
    }
    if (auto const* const folder = std::getenv("SSL_CERT_DIR"); folder != nullptr && *folder != '\0') {
        curl_easy_setopt(handle, CURLOPT_CAPATH, folder);
    }
}

class Transfer;

/// Whether the engine has begun to close, at the process's end: from then on nothing new is sent, and nothing reaches
/// the engine. Whoever hands the engine work holds the lock from the look at the flag until the work is handed on, so
/// that the engine cannot close in between. Never destroyed, so that it outlasts the engine's own destruction.
struct Closing
{
    std::mutex mutex;
    bool closed = false;
};

Closing& closing()
{
    static auto* const state = new Closing;
    return *state;
}

/// The one thread that runs every exchange, over one multi handle that only it touches.
class Engine
{
public:
    static Engine& instance()
    {
        static Engine engine;
        return engine;
    }

    Engine(Engine const&) = delete;
    Engine& operator=(Engine const&) = delete;

    void add(std::shared_ptr<Transfer> transfer)
    {
        std::scoped_lock const lock{m_mutex};
        m_added.push_back(std::move(transfer));
        curl_multi_wakeup(m_multi);
    }

    void cancel(std::weak_ptr<Transfer> transfer)
    {
        std::scoped_lock const lock{m_mutex};
        m_cancelled.push_back(std::move(transfer));
        curl_multi_wakeup(m_multi);
    }

private:
    Engine()
    {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        m_multi = curl_multi_init();
        if (m_multi == nullptr) {
            throw std::bad_alloc{};
        }
        m_thread = std::thread{[this] { run(); }};
    }

    ~Engine()
    {
        {
            std::scoped_lock const lock{closing().mutex};
            closing().closed = true;
        }
        {
            std::scoped_lock const lock{m_mutex};
            m_stopping = true;
            curl_multi_wakeup(m_multi);
        }
        m_thread.join();
        curl_multi_cleanup(m_multi);
        curl_global_cleanup();
    }

    void run();
    void finish(CURL* handle, Outcome::Kind kind, std::string message = {});
    [[nodiscard]] std::chrono::milliseconds endIdleTransfers();

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Transfer>> m_added;
    std::vector<std::weak_ptr<Transfer>> m_cancelled;
    bool m_stopping = false;

    CURLM* m_multi = nullptr;
    // The thread's alone.
    std::map<CURL*, std::shared_ptr<Transfer>> m_active;
    std::thread m_thread;
};

/// One exchange: its easy handle, what it sends and what receives the reply. Its callbacks run on the engine's thread.
class Transfer final : public Exchange, public std::enable_shared_from_this<Transfer>
{
public:
    Transfer(Request request, Receiver receiver)
        : m_request(std::move(request))
        , m_receiver(std::move(receiver))
        , m_url(parsedUrl(m_request.url))
        , m_handle(curl_easy_init())
    {
        if (m_handle == nullptr) {
            release();
            throw std::bad_alloc{};
        }
        try {
            m_headers = headerList(m_request.headers, !m_request.body.empty() || m_request.method != "GET");
        } catch (...) {
            release();
            throw;
        }
        configure();
    }

    ~Transfer() override { release(); }

    Transfer(Transfer const&) = delete;
    Transfer& operator=(Transfer const&) = delete;

    void cancel() override
    {
        std::scoped_lock const lock{closing().mutex};
        if (!closing().closed) {
            Engine::instance().cancel(weak_from_this());
        }
    }

    /// Lets go of the receiver and the handle without a word to the receiver.
    void drop()
    {
        auto const receiver = std::exchange(m_receiver, {});
        release();
    }

    [[nodiscard]] CURL* handle() const { return m_handle; }

    [[nodiscard]] bool idleSince(Clock::time_point now) const { return now - m_lastActivity >= idleTimeout(); }
    [[nodiscard]] Clock::time_point idleDeadline() const { return m_lastActivity + idleTimeout(); }
    void startClock() { m_lastActivity = Clock::now(); }

    /// Hands the outcome on and lets go of the receiver and the handle. A failure that the callbacks met explains
    /// the transport's own error better than the transport can.
    void end(Outcome::Kind kind, std::string message)
    {
        if (m_failure) {
            kind = *m_failure;
            message = m_failureMessage;
        } else if (kind == Outcome::Kind::Completed && !m_headDelivered) {
            kind = Outcome::Kind::NetworkFailure;
            message = "The reply ended before its head";
        } else if (kind == Outcome::Kind::NetworkFailure && m_errorText[0] != '\0') {
            message = m_errorText.data();
        }
        auto receiver = std::exchange(m_receiver, {});
        release();
        if (receiver.end) {
            try {
                receiver.end({kind, std::move(message)});
            } catch (...) {
                // The receiver's failure is its own to report.
            }
        }
    }

private:
    [[nodiscard]] std::chrono::milliseconds idleTimeout() const
    {
        return std::max(m_request.idleTimeout, std::chrono::milliseconds{1});
    }

    void configure()
    {
        auto* const handle = m_handle;
        curl_easy_setopt(handle, CURLOPT_CURLU, m_url);
        curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // A redirect would take the bearer token to whatever host it names.
        curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // Empty, it also keeps the proxy variables of the environment from being used.
        curl_easy_setopt(handle, CURLOPT_PROXY, m_request.proxy.c_str());
        curl_easy_setopt(handle, CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L);
        curl_easy_setopt(handle, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_1);
        // A compressed body reaches the receiver as it came, to be unpacked under its limit.
        curl_easy_setopt(handle, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        // Each exchange on a connection of its own, as a broken one must not serve the next.
        curl_easy_setopt(handle, CURLOPT_FRESH_CONNECT, 1L);
        curl_easy_setopt(handle, CURLOPT_FORBID_REUSE, 1L);
        setTrust(handle);

        if (m_request.method == "GET" && m_request.body.empty()) {
            curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        } else {
            curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
            curl_easy_setopt(handle, CURLOPT_POSTFIELDS, m_request.body.data());
            if (m_request.method != "POST") {
                curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, m_request.method.c_str());
            }
        }
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headers);

        curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorText.data());
        curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
        curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    }

    void release()
    {
        if (m_handle != nullptr) {
            curl_easy_cleanup(std::exchange(m_handle, nullptr));
        }
        if (m_headers != nullptr) {
            curl_slist_free_all(std::exchange(m_headers, nullptr));
        }
        if (m_url != nullptr) {
            curl_url_cleanup(std::exchange(m_url, nullptr));
        }
    }

    /// Returns what the transport takes as a refusal, for the callbacks to return.
    std::size_t fail(Outcome::Kind kind, std::string message)
    {
        m_failure = kind;
        m_failureMessage = std::move(message);
        return 0;
    }

    static std::size_t onHeaderLine(char* bytes, std::size_t size, std::size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        auto const length = size * count;
        transfer.m_lastActivity = Clock::now();
        switch (transfer.m_head.feed({bytes, length})) {
        case HeadCollector::Step::More:
            return length;
        case HeadCollector::Step::Complete:
            return transfer.deliverHead() ? length : 0;
        case HeadCollector::Step::TooLarge:
            return transfer.fail(Outcome::Kind::HeadTooLarge, "The head of the reply is larger than its limit");
        case HeadCollector::Step::Malformed:
            break;
        }
        return transfer.fail(Outcome::Kind::NetworkFailure, "The reply has no status line");
    }

    bool deliverHead()
    {
        m_headDelivered = true;
        auto taken = false;
        try {
            taken = m_receiver.head && m_receiver.head(m_head.take());
        } catch (...) {
            taken = false;
        }
        if (!taken) {
            fail(Outcome::Kind::Refused, "The head of the reply was refused");
        }
        return taken;
    }

    static std::size_t onBody(char* bytes, std::size_t size, std::size_t count, void* self)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        auto const length = size * count;
        transfer.m_lastActivity = Clock::now();
        if (!transfer.m_headDelivered) {
            return transfer.fail(Outcome::Kind::NetworkFailure, "The reply's body came before its head");
        }
        auto taken = false;
        try {
            taken = transfer.m_receiver.body
                    && transfer.m_receiver.body(reinterpret_cast<std::uint8_t const*>(bytes), length);
        } catch (...) {
            taken = false;
        }
        return taken ? length : transfer.fail(Outcome::Kind::Refused, "The body of the reply was refused");
    }

    static int onProgress(void* self, curl_off_t /*downloadTotal*/, curl_off_t downloaded, curl_off_t /*uploadTotal*/,
                          curl_off_t uploaded)
    {
        auto& transfer = *static_cast<Transfer*>(self);
        if (downloaded != transfer.m_downloaded || uploaded != transfer.m_uploaded) {
            transfer.m_downloaded = downloaded;
            transfer.m_uploaded = uploaded;
            transfer.m_lastActivity = Clock::now();
        }
        return 0;
    }

    Request const m_request;
    Receiver m_receiver;
    CURLU* m_url = nullptr;
    CURL* m_handle = nullptr;
    curl_slist* m_headers = nullptr;
    std::array<char, CURL_ERROR_SIZE> m_errorText{};

    // The engine's thread alone uses what follows.
    HeadCollector m_head;
    bool m_headDelivered = false;
    std::optional<Outcome::Kind> m_failure;
    std::string m_failureMessage;
    Clock::time_point m_lastActivity = Clock::now();
    curl_off_t m_downloaded = 0;
    curl_off_t m_uploaded = 0;
};

Outcome::Kind kindOf(CURLcode result)
{
    switch (result) {
    case CURLE_OK:
        return Outcome::Kind::Completed;
    case CURLE_OPERATION_TIMEDOUT:
        return Outcome::Kind::TimedOut;
    case CURLE_OUT_OF_MEMORY:
        // What the transport says of a header line longer than it holds, which it refuses before the line reaches
        // the head's own limit.
        return Outcome::Kind::HeadTooLarge;
    default:
        return Outcome::Kind::NetworkFailure;
    }
}

void Engine::run()
{
    for (;;) {
        std::vector<std::shared_ptr<Transfer>> added;
        std::vector<std::weak_ptr<Transfer>> cancelled;
        bool stopping = false;
        {
            std::scoped_lock const lock{m_mutex};
            added.swap(m_added);
            cancelled.swap(m_cancelled);
            stopping = m_stopping;
        }
        if (stopping) {
            // The process is ending, and what would receive the outcomes may be gone: they are dropped unheard, as
            // the exchanges are.
            for (auto const& [handle, transfer] : m_active) {
                curl_multi_remove_handle(m_multi, handle);
                transfer->drop();
            }
            m_active.clear();
            for (auto const& transfer : added) {
                transfer->drop();
            }
            return;
        }
        for (auto& transfer : added) {
            auto* const handle = transfer->handle();
            transfer->startClock();
            if (curl_multi_add_handle(m_multi, handle) == CURLM_OK) {
                m_active.emplace(handle, std::move(transfer));
            } else {
                transfer->end(Outcome::Kind::NetworkFailure, "The transport took no more requests");
            }
        }
        // After the additions, so that a request cancelled at once is found.
        for (auto const& weak : cancelled) {
            if (auto const transfer = weak.lock(); transfer && m_active.contains(transfer->handle())) {
                finish(transfer->handle(), Outcome::Kind::Cancelled, "Cancelled");
            }
        }

        int running = 0;
        curl_multi_perform(m_multi, &running);
        int left = 0;
        while (auto const* const message = curl_multi_info_read(m_multi, &left)) {
            if (message->msg == CURLMSG_DONE) {
                auto* const handle = message->easy_handle;
                auto const result = message->data.result;
                auto const kind = kindOf(result);
                finish(handle, kind,
                       kind == Outcome::Kind::HeadTooLarge ? "A header line of the reply is longer than its limit"
                                                           : curl_easy_strerror(result));
            }
        }
        auto const wait = endIdleTransfers();
        curl_multi_poll(m_multi, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
}

std::chrono::milliseconds Engine::endIdleTransfers()
{
    auto const now = Clock::now();
    std::vector<CURL*> idle;
    auto earliest = now + longestWait;
    for (auto const& [handle, transfer] : m_active) {
        if (transfer->idleSince(now)) {
            idle.push_back(handle);
        } else {
            earliest = std::min(earliest, transfer->idleDeadline());
        }
    }
    for (auto* const handle : idle) {
        finish(handle, Outcome::Kind::TimedOut, "Nothing arrived within the time-out");
    }
    auto const wait = std::chrono::ceil<std::chrono::milliseconds>(earliest - now);
    return idle.empty() ? std::max(wait, std::chrono::milliseconds{0}) : std::chrono::milliseconds{0};
}

void Engine::finish(CURL* handle, Outcome::Kind kind, std::string message)
{
    auto const found = m_active.find(handle);
    if (found == m_active.end()) {
        return;
    }
    auto const transfer = std::move(found->second);
    m_active.erase(found);
    curl_multi_remove_handle(m_multi, handle);
    transfer->end(kind, std::move(message));
}

} // namespace

std::shared_ptr<Exchange> send(Request request, Receiver receiver)
{
    std::scoped_lock const lock{closing().mutex};
    if (closing().closed) {
        throw std::runtime_error{"The transport has closed"};
    }
    auto& engine = Engine::instance();
    auto transfer = std::make_shared<Transfer>(std::move(request), std::move(receiver));
    engine.add(transfer);
    return transfer;
}

void startTransport()
{
    static_cast<void>(Engine::instance());
}

} // namespace qv::httptransport
