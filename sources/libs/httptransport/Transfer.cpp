/*
 * Turns one request into a configured libcurl easy handle and passes the reply to the receiver as
 * it arrives. The constructor checks the address and the headers and sets the options; libcurl
 * then calls back with header lines, body bytes and progress, which also feed the idle clock and
 * the pace meter. A callback that gives up records its reason and returns 0, and libcurl's own
 * error that follows is replaced by that reason. `end` closes the exchange: it cuts the way to the
 * queue, settles the outcome, frees the libcurl objects and only then tells the receiver.
 */
#include "libs/httptransport/Transfer.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::httptransport {

namespace {

bool isUnsafeInHeader(std::string_view text)
{
    // The length is given because a view made from the bare literal would stop at the NUL and
    // never look for it.
    return text.find_first_of(std::string_view{"\r\n\0", 3}) != std::string_view::npos;
}

bool hasHeader(std::vector<Header> const& headers, std::string_view name)
{
    // Header names are compared without regard to case, so a caller's "accept" counts as "Accept".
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
    // Without a flag to guess it, an address that has no scheme fails to parse. The `&&` matters
    // below too: `scheme` may still be null when either call fails, and is read only if both
    // succeeded.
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
        // The append copies the line, so `lines` may go when the function returns. On failure it
        // returns null and leaves the old list to its owner, which is why `list` is kept until the
        // result is known.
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

/// How far a count of libcurl's has grown; a count that went back moved nothing.
std::uint64_t growth(curl_off_t before, curl_off_t now)
{
    return now > before ? static_cast<std::uint64_t>(now - before) : 0;
}

bool isRedirection(int status)
{
    constexpr int firstRedirection = 300;
    constexpr int firstClientError = 400;
    return status >= firstRedirection && status < firstClientError;
}

} // namespace

Transfer::Transfer(Request request, Receiver receiver, TransportLimits const& limits, CancellationQueue& queue)
    : m_request(std::move(request))
    , m_receiver(std::move(receiver))
    , m_url(parsedUrl(m_request.url))
    , m_handle(curl_easy_init())
    , m_queue(&queue)
    , m_pace(limits, m_request.body.size())
{
    // No destructor runs for a constructor that throws, so what was already made is released by
    // hand, here and below.
    if (m_handle == nullptr) {
        release();
        throw std::bad_alloc{};
    }
    try {
        // Must agree with `configureMethod`: whatever is not a plain GET goes out through the POST
        // options, even with an empty body, and libcurl would then add a form Content-Type.
        m_headers = headerList(m_request.headers, !m_request.body.empty() || m_request.method != "GET");
    } catch (...) {
        release();
        throw;
    }
    configure();
}

Transfer::~Transfer()
{
    release();
}

void Transfer::cancel()
{
    // Held across the call into the queue. `detach` takes the same mutex, so the transport cannot
    // finish ending this transfer, and so cannot go away, while the call is under way. The queue's
    // own lock is taken inside this one; code that holds the queue's lock must therefore never
    // call `end`.
    std::scoped_lock const lock{m_queueMutex};
    if (m_queue != nullptr) {
        m_queue->cancel(weak_from_this());
    }
}

Transfer& Transfer::of(CURL* handle)
{
    char* self = nullptr;
    curl_easy_getinfo(handle, CURLINFO_PRIVATE, &self);
    return *static_cast<Transfer*>(static_cast<void*>(self));
}

void Transfer::end(Outcome::Kind kind, std::string message)
{
    // The order counts. After `detach` a late `cancel` does nothing; the outcome is settled while
    // the failure is at hand; the receiver is moved out so that a second `end` would find nothing
    // to call. It is called last, with no lock held and the handle gone, so it may itself send or
    // cancel.
    detach();
    auto const outcome = outcomeOf(kind, std::move(message));
    auto receiver = std::exchange(m_receiver, {});
    release();
    if (receiver.end) {
        try {
            receiver.end(outcome);
        } catch (...) {
            // The receiver's failure is its own to report.
        }
    }
}

void Transfer::end(CURLcode result)
{
    switch (result) {
    case CURLE_OK:
        // A redirect is a success to libcurl, since following is switched off: a 302 ends here as
        // `RedirectRefused`, after its head and body went to the receiver.
        end(isRedirection(m_status) ? Outcome::Kind::RedirectRefused : Outcome::Kind::Completed, {});
        return;
    default:
        break;
    }
    // libcurl gathers each header line whole before it hands it on, and gives up for lack of room on one that is longer
    // than it holds: the head's own limit is then never reached.
    if (result == CURLE_OUT_OF_MEMORY && !m_head.complete()) {
        end(Outcome::Kind::HeadTooLarge, "A header line of the reply is longer than its limit");
        return;
    }
    // The error buffer starts zeroed and often says more than the code does; the general text
    // stands in when libcurl wrote nothing.
    end(Outcome::Kind::NetworkFailure, m_errorText[0] != '\0' ? m_errorText.data() : curl_easy_strerror(result));
}

std::chrono::milliseconds Transfer::idleTimeout() const
{
    // A time-out of zero or less becomes 1 ms; with 0 the transfer would count as idle at the very
    // moment its clock starts.
    return std::max(m_request.idleTimeout, std::chrono::milliseconds{1});
}

Outcome Transfer::outcomeOf(Outcome::Kind kind, std::string message) const
{
    // What a callback recorded comes first. When the receiver refuses the body, for instance,
    // libcurl reports only a write error, yet the outcome is `Refused`.
    if (m_failure) {
        return {*m_failure, m_failureMessage};
    }
    auto const completed = kind == Outcome::Kind::Completed || kind == Outcome::Kind::RedirectRefused;
    if (completed && !m_headDelivered) {
        return {Outcome::Kind::NetworkFailure, "The reply ended before its head"};
    }
    return {kind, std::move(message)};
}

void Transfer::configure()
{
    auto* const handle = m_handle;
    curl_easy_setopt(handle, CURLOPT_PRIVATE, this);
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
    configureMethod();
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, m_headers);
    configureCallbacks();
}

void Transfer::configureMethod()
{
    if (m_request.method == "GET" && m_request.body.empty()) {
        curl_easy_setopt(m_handle, CURLOPT_HTTPGET, 1L);
        return;
    }
    // libcurl does not copy the body: it reads from `m_request`, which is const and lives as long
    // as the transfer. The explicit size lets a body hold NUL bytes. These options make the
    // request a POST, and a custom method, such as PUT, changes only the word in the request line.
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
    curl_easy_setopt(m_handle, CURLOPT_POSTFIELDS, m_request.body.data());
    if (m_request.method != "POST") {
        curl_easy_setopt(m_handle, CURLOPT_CUSTOMREQUEST, m_request.method.c_str());
    }
}

void Transfer::configureCallbacks()
{
    auto* const handle = m_handle;
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, m_errorText.data());
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Transfer::onHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Transfer::onBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, this);
    // Progress is off by default, and `onProgress` would then never be called.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
}

void Transfer::release()
{
    if (m_handle != nullptr) {
        // The easy handle goes first, since it still refers to the header list and the parsed
        // address. Each pointer is nulled as it is freed, so the destructor may run this again
        // after `end`.
        curl_easy_cleanup(std::exchange(m_handle, nullptr));
    }
    if (m_headers != nullptr) {
        curl_slist_free_all(std::exchange(m_headers, nullptr));
    }
    if (m_url != nullptr) {
        curl_url_cleanup(std::exchange(m_url, nullptr));
    }
}

void Transfer::detach()
{
    std::scoped_lock const lock{m_queueMutex};
    m_queue = nullptr;
}

std::size_t Transfer::fail(Outcome::Kind kind, std::string message)
{
    m_failure = kind;
    m_failureMessage = std::move(message);
    // Fewer bytes than were handed over makes libcurl abandon the transfer with a write error.
    return 0;
}

std::size_t Transfer::onHeaderLine(char* bytes, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<Transfer*>(self);
    auto const length = size * count;
    transfer.m_lastActivity = Clock::now();
    // Head bytes are counted here because libcurl's download count, used in `onProgress`, covers
    // the body alone.
    transfer.m_pace.received(length, transfer.m_lastActivity);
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

bool Transfer::deliverHead()
{
    m_headDelivered = true;
    auto head = m_head.take();
    m_status = head.status;
    auto taken = false;
    try {
        // A receiver without a `head` function refuses the reply, and so does one that throws: no
        // exception may pass through libcurl's C code.
        taken = m_receiver.head && m_receiver.head(std::move(head));
    } catch (...) {
        taken = false;
    }
    if (!taken) {
        fail(Outcome::Kind::Refused, "The head of the reply was refused");
    }
    return taken;
}

std::size_t Transfer::onBody(char* bytes, std::size_t size, std::size_t count, void* self)
{
    auto& transfer = *static_cast<Transfer*>(self);
    auto const length = size * count;
    transfer.m_lastActivity = Clock::now();
    if (!transfer.m_headDelivered) {
        return transfer.fail(Outcome::Kind::NetworkFailure, "The reply's body came before its head");
    }
    auto taken = false;
    try {
        taken =
            transfer.m_receiver.body && transfer.m_receiver.body(reinterpret_cast<std::uint8_t const*>(bytes), length);
    } catch (...) {
        taken = false;
    }
    return taken ? length : transfer.fail(Outcome::Kind::Refused, "The body of the reply was refused");
}

int Transfer::onProgress(void* self, curl_off_t /*downloadTotal*/, curl_off_t downloaded, curl_off_t /*uploadTotal*/,
                         curl_off_t uploaded)
{
    auto& transfer = *static_cast<Transfer*>(self);
    // libcurl also calls this when nothing has moved. Only a changed count is activity; otherwise
    // the idle time-out could never run out. Body bytes reach the pace meter here and not in
    // `onBody`, where they would be counted twice.
    if (downloaded != transfer.m_downloaded || uploaded != transfer.m_uploaded) {
        auto const now = Clock::now();
        transfer.m_pace.sent(growth(transfer.m_uploaded, uploaded), now);
        transfer.m_pace.received(growth(transfer.m_downloaded, downloaded), now);
        transfer.m_downloaded = downloaded;
        transfer.m_uploaded = uploaded;
        transfer.m_lastActivity = now;
    }
    return 0;
}

} // namespace qv::httptransport
