#pragma once
// A hash set that remembers insertion order: lookups by hash, enumeration from the oldest element
// to the newest. The queues of the two-queue cache are built on it. It has no lock of its own.
#include "content/cache/CacheTraits.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>

namespace Tamrook::Cache {

template <class T, class Hash = std::hash<T>, class KeyEqual = std::equal_to<T>> class LinkedHashSet {
    // Each element lives once, as a key of dict; its links chain the elements in insertion order.
    struct Links {
        std::pair<const T, Links>* prev = nullptr;
        std::pair<const T, Links>* next = nullptr;
    };
    using Node = std::pair<const T, Links>;

public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;

        const_iterator() = default;
        reference operator*() const { return node->first; }
        pointer operator->() const { return &node->first; }
        const_iterator& operator++() {
            node = node->second.next;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator&) const = default;

    private:
        friend class LinkedHashSet;
        explicit const_iterator(const Node* at) : node(at) {}
        const Node* node = nullptr;
    };
    using iterator = const_iterator;

    LinkedHashSet() = default;
    explicit LinkedHashSet(std::size_t initialCapacity) { dict.reserve(initialCapacity); }
    template <std::ranges::input_range R> explicit LinkedHashSet(const R& e) : LinkedHashSet(0, e) {}
    template <std::ranges::input_range R>
    LinkedHashSet(std::size_t initialCapacity, const R& e) : LinkedHashSet(initialCapacity) {
        for (const auto& item : e)
            Add(item);
    }
    LinkedHashSet(const LinkedHashSet& other) : LinkedHashSet(other.Count(), other) {}
    LinkedHashSet(LinkedHashSet&& other) noexcept { swap(other); }
    LinkedHashSet& operator=(LinkedHashSet other) noexcept {
        swap(other);
        return *this;
    }
    void swap(LinkedHashSet& other) noexcept {
        dict.swap(other.dict);
        spare.swap(other.spare);
        std::swap(first, other.first);
        std::swap(last, other.last);
    }

    // Adds the item as the newest element; an item already present keeps its place.
    bool Add(const T& item) {
        if (spare.empty()) {
            auto [it, added] = dict.try_emplace(item);
            if (added) Link(&*it);
            return added;
        }
        spare.key() = item;
        auto result = dict.insert(std::move(spare));
        if (result.inserted)
            Link(&*result.position);
        else
            spare = std::move(result.node);
        return result.inserted;
    }
    bool Remove(const T& item) {
        const auto it = dict.find(item);
        if (it == dict.end()) return false;
        Unlink(&*it);
        spare = dict.extract(it);
        return true;
    }
    // Makes a present item the newest element without reallocating it; false when absent.
    bool MoveToEnd(const T& item) {
        const auto it = dict.find(item);
        if (it == dict.end()) return false;
        if (&*it != last) {
            Unlink(&*it);
            Link(&*it);
        }
        return true;
    }
    bool Contains(const T& item) const { return dict.contains(item); }
    void Clear() {
        dict.clear();
        first = last = nullptr;
    }
    std::size_t Count() const { return dict.size(); }
    bool IsReadOnly() const { return false; }

    // Copies the elements, oldest first, into array starting at arrayIndex.
    void CopyTo(std::span<T> array, std::size_t arrayIndex) const {
        if (arrayIndex > array.size()) throw std::out_of_range("arrayIndex is past the end of the array");
        if (array.size() - arrayIndex < Count())
            throw std::invalid_argument("The array is too small to hold the set from arrayIndex");
        std::ranges::copy(*this, array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
    }

    const_iterator begin() const { return const_iterator(first); }
    const_iterator end() const { return const_iterator(); }
    // A new enumeration of the elements, oldest first.
    std::ranges::subrange<const_iterator> GetEnumerator() const { return {begin(), end()}; }

    // Set operations. `other` is a range of elements, or a pointer to one (which must not be null).
    // Elements that are added go to the end, in the order of `other`.
    template <class Other> void UnionWith(const Other& other) {
        for (const auto& item : Items(other))
            Add(item);
    }
    template <class Other> void ExceptWith(const Other& other) {
        const auto& items = Items(other);
        if (IsThis(items)) return Clear();
        for (const auto& item : items)
            Remove(item);
    }
    template <class Other> void IntersectWith(const Other& other) {
        WithSet(other, [this](const LinkedHashSet& keep) {
            for (Node* node = first; node != nullptr;) {
                Node* next = node->second.next;
                if (!keep.Contains(node->first)) Remove(node->first);
                node = next;
            }
        });
    }
    template <class Other> void SymmetricExceptWith(const Other& other) {
        const auto& items = Items(other);
        if (IsThis(items)) return Clear();
        WithSet(items, [this](const LinkedHashSet& toggle) {
            for (const T& item : toggle)
                if (!Remove(item)) Add(item);
        });
    }
    template <class Other> bool IsSubsetOf(const Other& other) const {
        return WithSet(other, [this](const LinkedHashSet& set) {
            return Count() <= set.Count() && set.ContainsAll(*this);
        });
    }
    template <class Other> bool IsProperSubsetOf(const Other& other) const {
        return WithSet(other, [this](const LinkedHashSet& set) {
            return Count() < set.Count() && set.ContainsAll(*this);
        });
    }
    template <class Other> bool IsSupersetOf(const Other& other) const { return ContainsAll(Items(other)); }
    template <class Other> bool IsProperSupersetOf(const Other& other) const {
        return WithSet(
            other, [this](const LinkedHashSet& set) { return set.Count() < Count() && ContainsAll(set); });
    }
    template <class Other> bool Overlaps(const Other& other) const {
        for (const auto& item : Items(other))
            if (Contains(item)) return true;
        return false;
    }
    // Counts the distinct elements of `other` first, so repeated elements do not confuse it.
    template <class Other> bool SetEquals(const Other& other) const {
        return WithSet(
            other, [this](const LinkedHashSet& set) { return set.Count() == Count() && ContainsAll(set); });
    }

private:
    template <class Other> static const auto& Items(const Other& other) {
        if constexpr (Nullable<Other>) {
            if (!other) throw std::invalid_argument("other cannot be null");
            return *other;
        } else {
            return other;
        }
    }
    template <class R> bool IsThis(const R& items) const {
        if constexpr (std::is_same_v<R, LinkedHashSet>)
            return &items == this;
        else
            return false;
    }
    // Calls f with the distinct elements of other as a set (other itself when it is one).
    template <class Other, class F> static decltype(auto) WithSet(const Other& other, F&& f) {
        const auto& items = Items(other);
        if constexpr (std::is_same_v<std::remove_cvref_t<decltype(items)>, LinkedHashSet>)
            return f(items);
        else
            return f(LinkedHashSet(items));
    }
    template <class R> bool ContainsAll(const R& items) const {
        for (const auto& item : items)
            if (!Contains(item)) return false;
        return true;
    }

    void Link(Node* node) {
        node->second.prev = last;
        node->second.next = nullptr;
        (last ? last->second.next : first) = node;
        last = node;
    }
    void Unlink(Node* node) {
        (node->second.prev ? node->second.prev->second.next : first) = node->second.next;
        (node->second.next ? node->second.next->second.prev : last) = node->second.prev;
    }

    using Map = std::unordered_map<T, Links, Hash, KeyEqual>;
    Map dict;
    typename Map::node_type spare; // the last removed element's node, reused by the next Add
    Node* first = nullptr;         // oldest element
    Node* last = nullptr;          // newest element
};

} // namespace Tamrook::Cache
