#pragma once

#include "uret/transfer/HttpCompletion.h"

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

namespace qv::uret {

/// The outcome of one request, for a thread that wants to wait for it. The first outcome stands.
class AsyncHttpResult
{
public:
    struct Outcome
    {
        bool succeeded = false;
        std::string responseText;

        bool operator==(Outcome const&) const = default;
    };

    void complete(Outcome outcome);

    /// Gives "Timeout expired" when nothing has arrived within the limit, and as soon as nothing can arrive any more.
    [[nodiscard]] Outcome waitForResult(std::chrono::milliseconds limit);

private:
    std::mutex m_mutex;
    std::condition_variable m_condition;
    bool m_completed = false;
    Outcome m_outcome;
};

/// A completion that fills `result` for as long as someone else keeps that alive. Releasing the completion without
/// calling it, as happens to a refused or cancelled request, ends the wait like a time-out.
[[nodiscard]] HttpCompletion asyncCompletionCallback(std::shared_ptr<AsyncHttpResult> const& result);

} // namespace qv::uret
