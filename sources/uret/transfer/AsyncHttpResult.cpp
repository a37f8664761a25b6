#include "uret/transfer/AsyncHttpResult.h"

#include <utility>

namespace qv::uret {
namespace {

AsyncHttpResult::Outcome timedOut()
{
    return {false, "Timeout expired"};
}

/// Shared by all copies of a completion, so that it dies with the last of them.
class Promise
{
public:
    explicit Promise(std::weak_ptr<AsyncHttpResult> result)
        : m_result(std::move(result))
    {
    }

    ~Promise() { fulfil(timedOut()); }

    Promise(Promise const&) = delete;
    Promise& operator=(Promise const&) = delete;

    void fulfil(AsyncHttpResult::Outcome outcome) const
    {
        if (auto const result = m_result.lock()) {
            result->complete(std::move(outcome));
        }
    }

private:
    std::weak_ptr<AsyncHttpResult> m_result;
};

} // namespace

void AsyncHttpResult::complete(Outcome outcome)
{
    std::scoped_lock const lock(m_mutex);
    if (!std::exchange(m_completed, true)) {
        m_outcome = std::move(outcome);
        m_condition.notify_all();
    }
}

AsyncHttpResult::Outcome AsyncHttpResult::waitForResult(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_mutex);
    return m_condition.wait_for(lock, limit, [this] { return m_completed; }) ? m_outcome : timedOut();
}

HttpCompletion asyncCompletionCallback(std::shared_ptr<AsyncHttpResult> const& result)
{
    return [promise = std::make_shared<Promise>(result)](bool delivered, std::string const& text) {
        promise->fulfil({delivered, text});
    };
}

} // namespace qv::uret
