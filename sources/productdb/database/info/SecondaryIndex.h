#pragma once

#include "libs/commons/UPID.h"

#include <map>
#include <utility>
#include <vector>

namespace QV::FY3 {

/// Finds objects by a key that several may share. Those of one key are ordered by their UPID.
template <typename Key, typename T>
class SecondaryIndex
{
public:
    void insert(Key const& key, qv::commons::UPID const& upid, T& object)
    {
        m_entries.try_emplace({key, upid}, &object);
    }
    void erase(Key const& key, qv::commons::UPID const& upid) { m_entries.erase({key, upid}); }
    void clear() { m_entries.clear(); }

    /// Null when no object has the key.
    [[nodiscard]] T* findFirst(Key const& key) const
    {
        auto const entry = m_entries.lower_bound({key, {}});
        return hasKey(entry, key) ? entry->second : nullptr;
    }

    [[nodiscard]] std::vector<T*> findAll(Key const& key) const
    {
        std::vector<T*> objects;
        for (auto entry = m_entries.lower_bound({key, {}}); hasKey(entry, key); ++entry) {
            objects.push_back(entry->second);
        }
        return objects;
    }

    /// In the order of the keys.
    [[nodiscard]] std::vector<T*> all() const
    {
        std::vector<T*> objects;
        objects.reserve(m_entries.size());
        for (auto const& entry : m_entries) {
            objects.push_back(entry.second);
        }
        return objects;
    }

private:
    using tEntries = std::map<std::pair<Key, qv::commons::UPID>, T*>;

    [[nodiscard]] bool hasKey(typename tEntries::const_iterator entry, Key const& key) const
    {
        return entry != m_entries.end() && entry->first.first == key;
    }

    tEntries m_entries;
};

} // namespace QV::FY3
