#pragma once

#include <functional>

// How code without an event loop of its own reaches the application's. Safe to call from any thread.
namespace qv::platform {

/// Queues a task for the main thread and returns without running it.
using MainThreadDispatcher = std::function<void(std::function<void()> task)>;

/// The application sets this once its event loop exists and sets an empty one before that goes. When the call returns,
/// the previous dispatcher is no longer in use.
void setMainThreadDispatcher(MainThreadDispatcher dispatcher);

/// Hands `task` to the dispatcher. Without one it runs at once, on the calling thread.
void postToMainThread(std::function<void()> task);

} // namespace qv::platform
