#pragma once

#include "uret/Event.h"
#include "uret/queue/Json.h"

#include <boost/filesystem/path.hpp>

#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace qv::uret {

/// The events that wait to be sent, oldest first, and the file in which they wait between runs.
/// Safe to call from any thread, once the offline cache has been configured.
class EventQueueManager
{
public:
    /// Told the outcome of the first transfer that carries an event.
    using Callback = std::function<void(bool delivered, std::string const& response)>;
    /// Runs under the queue's lock, so it must not call into the queue.
    using DynamicProperty = std::function<Value(void* tag)>;

    struct QueueItem
    {
        JsonValue payload;
        bool cacheable = true;
        Callback callback;
    };

    /// Appends an event that is already complete.
    void enqueue(JsonValue payload);
    /// Appends a new event. Super properties never replace a property of the event's own.
    void enqueue(Event event, void* tag, bool addSuperProperties, Callback callback);

    void addSuperProperty(std::string const& name, Value value);
    void addDynSuperProperty(std::string const& name, DynamicProperty property);

    [[nodiscard]] bool empty() const;
    /// Takes up to `count` of the oldest events.
    [[nodiscard]] std::vector<QueueItem> pop(std::size_t count);

    /// An empty path or a limit of 0 switches the cache off.
    void configureOfflineCache(boost::filesystem::path file, std::size_t maxEvents);
    /// Empties the queue and returns the newest cacheable events that fit the cache. A run that would lose its first
    /// events is dropped as a whole, because half a run would distort the reports.
    [[nodiscard]] std::vector<JsonValue> clearQueueAndPrepareCache();
    void storeCache();
    /// Appends the valid events of the cache file, marked as cached. The file stays as it is.
    void restoreCache();

private:
    [[nodiscard]] bool hasOfflineCache() const;
    void applySuperProperties(Event& event, void* tag) const;
    [[nodiscard]] std::size_t countEventsToDrop(std::vector<JsonValue> const& events) const;

    boost::filesystem::path m_cacheFile;
    std::size_t m_maxCachedEvents = 0;
    std::string m_sessionPropertyName;

    mutable std::mutex m_mutex;
    std::deque<QueueItem> m_queue;
    ValueMap m_superProperties;
    std::map<std::string, DynamicProperty> m_dynamicSuperProperties;
};

} // namespace qv::uret
