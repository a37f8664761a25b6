#include "client/cloud/api/SDKTaskCanceler.h"

#include <mutex>
#include <utility>
#include <vector>

namespace qv::cloud::client {

struct SDKTaskCanceler::TaggedCancelFunction
{
    std::uint32_t tag = 0;
    std::function<void()> cancel;
};

/// A done callback takes this mutex under its task's lock, so no task is ever called with the mutex held.
struct SDKTaskCanceler::Registry
{
    void remove(std::uint32_t tag)
    {
        std::scoped_lock const lock{mutex};
        std::erase_if(entries, [tag](auto const& entry) { return entry.tag == tag; });
    }

    std::vector<TaggedCancelFunction> takeAll()
    {
        std::scoped_lock const lock{mutex};
        return std::exchange(entries, {});
    }

    std::mutex mutex;
    std::uint32_t lastTag = 0;
    std::vector<TaggedCancelFunction> entries;
};

SDKTaskCanceler::SDKTaskCanceler()
    : m_registry(std::make_shared<Registry>())
{
}

void SDKTaskCanceler::remove(std::uint32_t tag)
{
    m_registry->remove(tag);
}

void SDKTaskCanceler::cancelAll()
{
    for (auto const& entry : m_registry->takeAll()) {
        entry.cancel();
    }
}

void SDKTaskCanceler::close()
{
    m_closed = true;
    cancelAll();
}

std::uint32_t SDKTaskCanceler::insert(std::function<void()> cancel)
{
    std::scoped_lock const lock{m_registry->mutex};
    auto const tag = ++m_registry->lastTag;
    m_registry->entries.push_back({tag, std::move(cancel)});
    return tag;
}

std::function<void()> SDKTaskCanceler::removerOf(std::uint32_t tag) const
{
    // Nobody waits for a done callback, so at a quit it can come after we are gone.
    return [weakRegistry = std::weak_ptr{m_registry}, tag] {
        if (auto const registry = weakRegistry.lock()) {
            registry->remove(tag);
        }
    };
}

} // namespace qv::cloud::client
