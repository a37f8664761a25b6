/*
 * Wraps one exchange of the transport in a pplx task. A shared `Ending` links the two sides: the
 * transport's `end` handler completes the task through it, and the caller's token cancels the
 * exchange through it. The exchange may end before `send` has even returned, so a mutex and a flag
 * settle whether there is still something to cancel.
 */
#include "libs/httptasks/ExchangeTask.h"

#include <memory>
#include <mutex>
#include <optional>
#include <utility>

namespace qv::httptasks {

namespace {

using httptransport::Outcome;

bool arrived(Outcome const& outcome)
{
    return outcome.kind == Outcome::Kind::Completed || outcome.kind == Outcome::Kind::RedirectRefused;
}

/// Ties the exchange to the caller's cancellation until it has ended.
class Ending
{
public:
    explicit Ending(pplx::cancellation_token token)
        : m_token(std::move(token))
    {
    }

    [[nodiscard]] pplx::task<Outcome> outcome() const { return pplx::create_task(m_ended); }

    void cancelWith(std::shared_ptr<httptransport::Exchange> const& exchange)
    {
        // pplx throws when a callback is registered on a token that cannot be cancelled.
        if (!m_token.is_cancelable()) {
            return;
        }
        std::scoped_lock const lock{m_mutex};
        // If the exchange has already ended, `end` will not run again to remove a registration, so
        // none is made.
        if (!m_done) {
            // The weak pointer lets the exchange go while the token still holds the callback.
            m_registration = m_token.register_callback([weak = std::weak_ptr{exchange}] {
                if (auto const cancelled = weak.lock()) {
                    cancelled->cancel();
                }
            });
        }
    }

    void end(Outcome outcome)
    {
        {
            std::scoped_lock const lock{m_mutex};
            m_done = true;
            if (m_registration) {
                m_token.deregister_callback(*std::exchange(m_registration, std::nullopt));
            }
        }
        // The transport may end a cancelled exchange with one of its own failures, such as a closed connection. A reply
        // that has arrived whole stays what it is.
        if (m_token.is_canceled() && !arrived(outcome)) {
            outcome = {Outcome::Kind::Cancelled, "Cancelled"};
        }
        m_ended.set(std::move(outcome));
    }

private:
    pplx::cancellation_token const m_token;
    pplx::task_completion_event<Outcome> m_ended;

    std::mutex m_mutex;
    bool m_done = false;
    std::optional<pplx::cancellation_token_registration> m_registration;
};

} // namespace

pplx::task<Outcome> sendAsTask(httptransport::Transport& transport, httptransport::Request request,
                               ReplyHandlers handlers, pplx::cancellation_token const& token)
{
    // Shared, because the `end` handler may need it long after this function has returned.
    auto const ending = std::make_shared<Ending>(token);
    auto const exchange =
        transport.send(std::move(request), {
                                               .head = std::move(handlers.head),
                                               .body = std::move(handlers.body),
                                               .end = [ending](Outcome outcome) { ending->end(std::move(outcome)); },
                                           });
    // The exchange exists only after `send`, so the token is tied to it here. A token cancelled in
    // the meantime is not missed: pplx then runs the callback at once.
    ending->cancelWith(exchange);
    return ending->outcome();
}

} // namespace qv::httptasks
