/*
 * Holds events as finished JSON: `enqueue` and `restoreCache` add at the back, `pop` takes from
 * the front, and `storeCache` moves what is left to the file. One mutex guards the queue and both
 * maps of super properties. The cache settings are outside it, so `configureOfflineCache` must
 * come before any use from several threads.
 */
#include "uret/queue/EventQueueManager.h"

#include "uret/Constants.h"
#include "uret/queue/JsonFile.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace qv::uret {
namespace {

// Stands for an event without an integer session property. Such events are never grouped into a
// run.
constexpr std::int32_t unknownRun = 0;

/// The cache holds a few thousand events of a few hundred bytes each.
constexpr std::uint64_t maximumOfflineCacheSize = std::uint64_t{32} << 20;

std::int32_t runOf(JsonValue const& event, std::string const& sessionPropertyName)
{
    JsonValue run;
    return json::getProperty(event, sessionPropertyName, run) && run.is_integer() ? run.as_integer() : unknownRun;
}

void markAsCached(JsonValue& event, bool wasCached)
{
    // Stored as the number 1 or 0, as the JSON conversion has no case for a bool.
    json::setProperty(event, constants::property::was_cached, std::uint64_t{wasCached});
}

} // namespace

void EventQueueManager::enqueue(JsonValue payload)
{
    std::scoped_lock const lock(m_mutex);
    // A restored event has no callback, but stays cacheable: if it is still waiting when this run
    // ends, it goes into the file again.
    m_queue.push_back({std::move(payload), true, {}});
}

void EventQueueManager::enqueue(Event event, void* tag, bool addSuperProperties, Callback callback)
{
    std::scoped_lock const lock(m_mutex);
    if (addSuperProperties) {
        // Dynamic properties are evaluated now and not at sending, so they describe the moment of
        // the event. This must precede `toJson`, which fixes the payload.
        applySuperProperties(event, tag);
    }
    auto payload = toJson(event.root);
    markAsCached(payload, false);
    m_queue.push_back({std::move(payload), event.cacheable, std::move(callback)});
}

void EventQueueManager::applySuperProperties(Event& event, void* tag) const
{
    for (auto const& [name, value] : m_superProperties) {
        if (!event.hasProperty(name)) {
            event[name] = value;
        }
    }
    for (auto const& [name, property] : m_dynamicSuperProperties) {
        if (!event.hasProperty(name)) {
            event[name] = property(tag);
        }
    }
}

void EventQueueManager::addSuperProperty(std::string const& name, Value value)
{
    std::scoped_lock const lock(m_mutex);
    // A name lives in one map only, so the latest registration counts, whichever kind it is. If an
    // old fixed value stayed beside a new dynamic one, `applySuperProperties` would set the fixed
    // one first and skip the other.
    m_dynamicSuperProperties.erase(name);
    m_superProperties.insert_or_assign(name, std::move(value));
}

void EventQueueManager::addDynSuperProperty(std::string const& name, DynamicProperty property)
{
    std::scoped_lock const lock(m_mutex);
    m_superProperties.erase(name);
    m_dynamicSuperProperties.insert_or_assign(name, std::move(property));
}

bool EventQueueManager::empty() const
{
    std::scoped_lock const lock(m_mutex);
    return m_queue.empty();
}

std::vector<EventQueueManager::QueueItem> EventQueueManager::pop(std::size_t count)
{
    std::scoped_lock const lock(m_mutex);
    // The limit keeps the iterator inside the queue: with 3 events waiting, `pop(100)` returns 3,
    // and an empty queue gives an empty vector.
    auto const end = m_queue.begin() + static_cast<std::ptrdiff_t>(std::min(count, m_queue.size()));
    std::vector<QueueItem> items(std::make_move_iterator(m_queue.begin()), std::make_move_iterator(end));
    // Moving the items out leaves hollow ones in the queue, which have to be removed under the
    // same lock.
    m_queue.erase(m_queue.begin(), end);
    return items;
}

void EventQueueManager::configureOfflineCache(boost::filesystem::path file, std::size_t maxEvents)
{
    m_cacheFile = std::move(file);
    m_maxCachedEvents = maxEvents;
    m_sessionPropertyName = constants::property::session_id;
}

bool EventQueueManager::hasOfflineCache() const
{
    return !m_cacheFile.empty() && m_maxCachedEvents != 0;
}

std::vector<JsonValue> EventQueueManager::clearQueueAndPrepareCache()
{
    std::deque<QueueItem> items;
    {
        std::scoped_lock const lock(m_mutex);
        // The swap keeps the lock short. Events queued after it are not part of the result, and
        // the callbacks of the removed items are discarded without being called.
        items.swap(m_queue);
    }

    std::vector<JsonValue> events;
    for (auto& item : items) {
        if (item.cacheable) {
            events.push_back(std::move(item.payload));
        }
    }
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(countEventsToDrop(events)));
    return events;
}

std::size_t EventQueueManager::countEventsToDrop(std::vector<JsonValue> const& events) const
{
    if (events.size() <= m_maxCachedEvents) {
        return 0;
    }
    // At least 1 here, so `cut - 1` is a valid index: it is the last event that has to go, and its
    // run is the one being cut.
    auto cut = events.size() - m_maxCachedEvents;
    auto const brokenRun = runOf(events[cut - 1], m_sessionPropertyName);
    // With a limit of 4 and the runs 1 1 1 2 2 2, `cut` starts at 2, inside run 1, and moves to 3,
    // so only the three events of run 2 remain. A single run longer than the limit is dropped
    // entirely.
    while (brokenRun != unknownRun && cut < events.size() && runOf(events[cut], m_sessionPropertyName) == brokenRun) {
        ++cut;
    }
    return cut;
}

void EventQueueManager::storeCache()
{
    if (!hasOfflineCache()) {
        return;
    }
    try {
        // Also written when no event is left: the empty array replaces the old cache, whose events
        // would otherwise be restored again.
        writeJsonToFile(m_cacheFile, json::array(clearQueueAndPrepareCache()));
    } catch (std::exception const&) {
        // Usage data is not worth disturbing the application's shutdown for.
    }
}

void EventQueueManager::restoreCache()
{
    if (!hasOfflineCache()) {
        return;
    }
    try {
        auto cache = readJsonFromFile(m_cacheFile, maximumOfflineCacheSize);
        // `as_array` throws when the file holds something else, which ends in the handler below. A
        // single invalid element is merely skipped.
        for (auto& event : cache.as_array()) {
            if (json::validateEvent(event)) {
                markAsCached(event, true);
                // Goes to the back of the queue, so the order stays oldest first only if the cache
                // is restored before new events are queued.
                enqueue(std::move(event));
            }
        }
    } catch (std::exception const&) {
        // The first run has no cache, and a damaged one is replaced when this run ends.
    }
}

} // namespace qv::uret
