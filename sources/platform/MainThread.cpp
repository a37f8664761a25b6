#include "platform/MainThread.h"

#include <mutex>
#include <utility>

namespace qv::platform {

namespace {

// Not function-local, so that they outlive the singletons that post while the process exits.
std::mutex dispatcherMutex;
MainThreadDispatcher currentDispatcher;

} // namespace

void setMainThreadDispatcher(MainThreadDispatcher dispatcher)
{
    std::scoped_lock const lock(dispatcherMutex);
    currentDispatcher = std::move(dispatcher);
}

void postToMainThread(std::function<void()> task)
{
    {
        std::scoped_lock const lock(dispatcherMutex);
        if (currentDispatcher) {
            currentDispatcher(std::move(task));
            return;
        }
    }
    task();
}

} // namespace qv::platform
