#pragma once
// A size-bounded, thread-safe memory cache of the two-queue family. New entries wait in a FIFO
// queue (In), entries pushed out of it wait in a second FIFO queue (Out), and an entry read again
// while it waits in Out is promoted to an LRU queue of hot entries (Hot). Entries read once, such
// as those of a long scan, pass through In and Out without flushing Hot. Sizes are counted in the
// units of SizeOf (by default 1 per entry, so the cache counts entries).
#include "content/cache/CacheTraits.h"
#include "content/cache/LinkedHashSet.h"

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Tamrook::Cache {

// The queues and budgets of a cache at one moment, for read-outs and checks.
template <class K> struct Cache2QState {
    std::vector<K> In, Out, Hot; // oldest (Hot: least recently used) first
    int64_t SizeIn = 0, SizeOut = 0, SizeHot = 0;
    int MaxSizeIn = 0, MaxSizeOut = 0, MaxSizeHot = 0;
};

template <class K, class V, class Hash = std::hash<K>, class KeyEqual = std::equal_to<K>> class Cache2Q {
public:
    using Map = std::unordered_map<K, V, Hash, KeyEqual>;
    using Result = Maybe<V>; // the value, or none

    explicit Cache2Q(int maxSize) {
        if (maxSize <= 0)
            throw std::out_of_range("Size was out of range. Must be non-negative and more than zero.\r\n"
                                    "Parameter name: maxSize");
        SetSize(maxSize);
    }
    virtual ~Cache2Q() = default;
    Cache2Q(const Cache2Q&) = delete;
    Cache2Q& operator=(const Cache2Q&) = delete;

    // The cached value, or none. A key read while in Out moves to Hot; a key in Hot becomes the most
    // recently used; a key in In stays where it is.
    Result Get(const K& key) {
        CheckKey(key);
        std::lock_guard lock(lockObject);
        const auto it = elements.find(key);
        if (it == elements.end()) return Result{};
        if (elementsHot.MoveToEnd(key) || !elementsOut.Contains(key)) return it->second;
        V value = it->second; // promoting may evict this very entry
        const int size = SizeOf(key, value);
        elementsHot.Add(key);
        sizeHot += size;
        TrimMapHot();
        if (elementsOut.Remove(key)) sizeOut -= size;
        return value;
    }

    // Stores the value and returns it. A key already present keeps its queue and place; only the
    // sizes change, and nothing is trimmed until the next new entry or promotion.
    V Put(const K& key, const V& value) {
        CheckKey(key);
        if constexpr (Nullable<V>) {
            if (!value) throw std::invalid_argument("'value' can't be null.");
        }
        std::lock_guard lock(lockObject);
        if (const auto it = elements.find(key); it != elements.end()) {
            const int64_t delta = int64_t{SafeSizeOf(key, value)} - SizeOf(key, it->second);
            for (Queue& queue : Queues())
                if (queue.keys->Contains(key)) *queue.size += delta;
            it->second = value;
            return value;
        }
        const int size = SafeSizeOf(key, value);
        const bool placed = Add2Slot(key, size) || TrimMapIn(key, size);
        elements.emplace(key, value);
        if (!placed) { // larger than In's budget: straight to Hot
            elementsHot.Add(key);
            sizeHot += size;
            TrimMapHot();
        }
        return value;
    }

    // Takes the entry out and returns its value, or none when the key is absent.
    Result Remove(const K& key) {
        CheckKey(key);
        std::lock_guard lock(lockObject);
        const auto it = elements.find(key);
        if (it == elements.end()) return Result{};
        V value = std::move(it->second);
        elements.erase(it);
        for (Queue& queue : Queues())
            if (queue.keys->Remove(key)) *queue.size -= SizeOf(key, value);
        EntryRemoved(false, key, value, Result{});
        return value;
    }

    // Empties the cache without reporting the entries to EntryRemoved.
    void EvictAll() {
        std::lock_guard lock(lockObject);
        elements.clear();
        for (Queue& queue : Queues()) {
            queue.keys->Clear();
            *queue.size = 0;
        }
    }

    // New budgets; the current entries are admitted again under them (and may move or be dropped).
    void SetMaxSize(int maxSize) {
        SetSize(maxSize);
        std::lock_guard lock(lockObject);
        const Map entries = std::move(elements);
        EvictAll();
        for (const auto& [key, value] : entries)
            Put(key, value);
    }

    // A copy of every cached entry.
    Map GetElements() const {
        std::lock_guard lock(lockObject);
        return elements;
    }
    int64_t Size() const {
        std::lock_guard lock(lockObject);
        return sizeIn + sizeOut + sizeHot;
    }
    int MaxSize() const {
        std::lock_guard lock(lockObject);
        return maxSizeIn + maxSizeOut + maxSizeHot;
    }
    Cache2QState<K> GetState() const {
        std::lock_guard lock(lockObject);
        return {{elementIn.begin(), elementIn.end()},
                {elementsOut.begin(), elementsOut.end()},
                {elementsHot.begin(), elementsHot.end()},
                sizeIn,
                sizeOut,
                sizeHot,
                maxSizeIn,
                maxSizeOut,
                maxSizeHot};
    }

    // Hook for building a missing value; the cache never calls it and builds nothing.
    Result Create(const K&) const { return Result{}; }

protected:
    // The size of one entry in the cache's units; must not be negative and must not change while
    // the entry is cached.
    virtual int SizeOf(const K&, const V&) const { return 1; }
    // Called when an entry leaves the cache: evicted (true) or removed by Remove (false).
    virtual void EntryRemoved(bool /*evicted*/, const K& /*key*/, const V& /*oldValue*/,
                              const Result& /*newValue*/) {}

private:
    using KeySet = LinkedHashSet<K, Hash, KeyEqual>;
    struct Queue {
        KeySet* keys;
        int64_t* size;
        int maxSize;
    };
    // The three queues in the order new keys try them.
    std::array<Queue, 3> Queues() {
        return {{{&elementIn, &sizeIn, maxSizeIn},
                 {&elementsOut, &sizeOut, maxSizeOut},
                 {&elementsHot, &sizeHot, maxSizeHot}}};
    }

    static void CheckKey(const K& key) {
        if constexpr (Nullable<K>) {
            if (!key) throw std::invalid_argument("'key' can't be null.");
        }
    }

    void SetSize(int maxSize) {
        std::lock_guard lock(lockObject);
        maxSizeIn = static_cast<int>(static_cast<float>(maxSize) * 0.25f);
        maxSizeOut = 2 * maxSizeIn;
        maxSizeHot = maxSize - 3 * maxSizeIn;
    }

    int SafeSizeOf(const K& key, const V& value) const {
        const int size = SizeOf(key, value);
        if (size < 0) throw std::invalid_argument("Negative size: " + ToText(key) + "=" + ToText(value));
        return size;
    }

    // Places a new key in the first queue with room for it.
    bool Add2Slot(const K& key, int size) {
        for (Queue& queue : Queues()) {
            if (*queue.size + size <= queue.maxSize) {
                queue.keys->Add(key);
                *queue.size += size;
                return true;
            }
        }
        return false;
    }

    // Makes room in In by demoting its oldest keys to Out, dropping the oldest of Out as needed.
    // False when the key is larger than In's whole budget.
    bool TrimMapIn(const K& key, int size) {
        if (size > maxSizeIn) return false;
        while (sizeIn + size > maxSizeIn && elementIn.Count() != 0) {
            const K demoted = *elementIn.begin();
            elementIn.Remove(demoted);
            const int demotedSize = SizeOf(demoted, elements.at(demoted));
            sizeIn -= demotedSize;
            while (sizeOut + demotedSize > maxSizeOut && elementsOut.Count() != 0) {
                auto [dropped, value] = DropOldest(elementsOut, sizeOut);
                EntryRemoved(true, dropped, value, Result{});
            }
            elementsOut.Add(demoted);
            sizeOut += demotedSize;
        }
        elementIn.Add(key);
        sizeIn += size;
        return true;
    }

    // Evicts least recently used hot entries until Hot is within budget. The lock is taken anew
    // for each entry and released before EntryRemoved is called.
    void TrimMapHot() {
        for (;;) {
            std::unique_lock lock(lockObject);
            if (sizeHot < 0 || (elementsHot.Count() == 0 && sizeHot != 0))
                throw std::runtime_error(ShortTypeName(typeid(*this)) +
                                         ".SizeOf() is reporting inconsistent results!");
            if (sizeHot <= maxSizeHot || elementsHot.Count() == 0) return;
            auto [key, value] = DropOldest(elementsHot, sizeHot);
            lock.unlock();
            EntryRemoved(true, key, value, Result{});
        }
    }

    // Takes the oldest key of a queue out of the queue and the cache.
    std::pair<K, V> DropOldest(KeySet& queue, int64_t& size) {
        K key = *queue.begin();
        queue.Remove(key);
        auto entry = elements.extract(key);
        size -= SizeOf(key, entry.mapped());
        return {std::move(key), std::move(entry.mapped())};
    }

    Map elements;
    KeySet elementIn;
    KeySet elementsOut;
    KeySet elementsHot;
    // Sums of SizeOf per queue; wider than a size so that replaced values cannot overflow them.
    int64_t sizeIn = 0, sizeOut = 0, sizeHot = 0;
    int maxSizeIn = 0, maxSizeOut = 0, maxSizeHot = 0;
    mutable std::recursive_mutex lockObject;
};

} // namespace Tamrook::Cache
