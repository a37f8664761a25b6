#pragma once

#include "uret/transfer/HttpCompletion.h"

#include <chrono>
#include <memory>
#include <string>

namespace qv::httptransport {
class Transport;
}

namespace qv::uret {

/// Asynchronous HTTP requests that can all be cancelled at once. Safe to call from any thread.
///
/// A completion runs at most once, on a task thread. That of a cancelled request is released without being called.
class HttpClient
{
public:
    /// Sends through `transport`, which must outlive its use here. With none, a request is refused as one to an
    /// unusable address is.
    explicit HttpClient(httptransport::Transport* transport = nullptr);
    /// Cancels what is in flight and waits for it.
    ~HttpClient();

    HttpClient(HttpClient const&) = delete;
    HttpClient& operator=(HttpClient const&) = delete;

    /// Throws when the URL is not a usable HTTP address.
    void get(std::string const& url, HttpCompletion completion);
    /// Does nothing but release the completion when the URL is not a usable HTTP address.
    void post(std::string const& url, std::string const& body, HttpCompletion completion);

    /// Sends the later requests through `transport`. Before ending a transport, wait for the requests that went
    /// through it (`cancelAndReset`) and set another, or none.
    void setTransport(httptransport::Transport* transport);

    /// Switching off cancels the requests in flight, and every later one until the client is switched on again.
    void setActive(bool active);

    /// Leaves the requests in flight alone until the deadline, then cancels them. When it returns, none of their
    /// completions is running or still to come, and the client takes new requests.
    void cancelAndReset(std::chrono::steady_clock::time_point deadline);

private:
    struct Requests;
    std::unique_ptr<Requests> m_requests;
};

} // namespace qv::uret
