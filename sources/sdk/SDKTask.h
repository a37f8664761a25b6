#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace qv::cloud::sdk {

/// The handle of a running cloud call with the input `Req` and the result `Resp`, made by `Client`. It may be copied
/// and used from any thread, and the call finishes even when every handle is dropped.
///
/// The members are instantiated in Client.cpp, which keeps the HTTP library out of the callers' sight.
template <class Req, class Resp, class Impl>
class SDKTask
{
public:
    explicit SDKTask(std::shared_ptr<Impl> task)
        : m_task(std::move(task))
    {
    }

    /// Blocks until the call has ended. Throws `Exception`, `ApiException` or `HttpStatusCodeException`.
    /// Not for use in a done callback: that runs on a thread which the HTTP exchange itself needs.
    Resp get() const;

    /// The callback runs at most once: on a worker thread when the call ends, or right here if it has ended already.
    /// It runs under the task's lock and so must not use this handle.
    void setOnDoneCallback(std::function<void()> callback) const;
    [[nodiscard]] bool hasOnDoneCallback() const;

    /// Ends the call with `Exception::Type::TaskCancelled`, unless its reply has already arrived.
    void cancel() const;

private:
    std::shared_ptr<Impl> m_task;
};

} // namespace qv::cloud::sdk
