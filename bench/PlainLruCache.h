/*
 * A list keeps the entries in order of use and a hash map finds each key's list node, so a hit, a
 * refresh or an eviction never scans the entries.
 */
#pragma once
// A plain least-recently-used cache behind one mutex, counting entries: the yardstick the
// two-queue cache is measured against.
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

template <class K, class V> class PlainLruCache {
public:
    explicit PlainLruCache(std::size_t maxSize) : maxSize(maxSize) {}

    std::optional<V> Get(const K& key) {
        std::lock_guard lock(mutex);
        const auto it = index.find(key);
        if (it == index.end()) return std::nullopt;
        // Even a read reorders the list, hence the lock; splice keeps iterators valid, so the
        // index needs no update.
        order.splice(order.end(), order, it->second);
        return it->second->second;
    }

    void Put(const K& key, const V& value) {
        std::lock_guard lock(mutex);
        if (const auto it = index.find(key); it != index.end()) {
            it->second->second = value;
            order.splice(order.end(), order, it->second);
            return;
        }
        order.emplace_back(key, value);
        index.emplace(key, std::prev(order.end()));
        if (index.size() > maxSize) {
            // Reads the key from the front node, so it must precede pop_front. With maxSize 0 the
            // entry just added goes.
            index.erase(order.front().first);
            order.pop_front();
        }
    }

private:
    std::size_t maxSize;
    std::list<std::pair<K, V>> order; // least recently used first
    std::unordered_map<K, typename std::list<std::pair<K, V>>::iterator> index;
    std::mutex mutex;
};
