#pragma once

#include <map>
#include <utility>

namespace almanova {

// Values kept from one paint to the next: what a paint did not use is dropped at its end, so the
// cache never holds more than one paint needs.
template <typename TKey, typename TValue>
class TPaintCache {
public:
    // The value stored under key, marked as used by this paint; null when there is none.
    TValue* Find(const TKey& key)
    {
        const auto it = FEntries.find(key);
        if (it == FEntries.end())
            return nullptr;
        it->second.Used = true;
        return &it->second.Value;
    }
    TValue& Store(const TKey& key, TValue value)
    {
        TEntry& entry = FEntries[key];
        entry.Value = std::move(value);
        entry.Used = true;
        return entry.Value;
    }
    void Remove(const TKey& key) { FEntries.erase(key); }
    // Ends a paint: drops every value it did not use.
    void Prune()
    {
        for (auto it = FEntries.begin(); it != FEntries.end();) {
            if (it->second.Used) {
                it->second.Used = false;
                ++it;
            } else {
                it = FEntries.erase(it);
            }
        }
    }

private:
    struct TEntry {
        TValue Value;
        bool Used = false;
    };
    std::map<TKey, TEntry> FEntries;
};

} // namespace almanova
