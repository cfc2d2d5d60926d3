#pragma once
// Test support for the caches: a cache of texts to numbers that counts each entry as 1 or as its
// value and records every EntryRemoved call, a check of the cache's bookkeeping, and a check of
// failures and their messages.
#include "content/cache/Cache2Q.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace QuiltraTest {

struct Removal {
    bool evicted;
    std::string key;
    int value;
    bool operator==(const Removal&) const = default;
};

class RecordingCache : public Tamrook::Cache::Cache2Q<std::string, int> {
public:
    explicit RecordingCache(int maxSize, bool sizedByValue = false)
        : Cache2Q(maxSize), sizedByValue(sizedByValue) {}

    int SizeFor(int value) const { return sizedByValue ? value : 1; }

    std::vector<Removal> removals;
    std::function<void(const Removal&)> onRemoved; // runs inside EntryRemoved

protected:
    int SizeOf(const std::string&, const int& value) const override { return SizeFor(value); }
    void EntryRemoved(bool evicted, const std::string& key, const int& oldValue,
                      const std::optional<int>& newValue) override {
        EXPECT_FALSE(newValue.has_value());
        removals.push_back({evicted, key, oldValue});
        if (onRemoved) onRemoved(removals.back());
    }

private:
    bool sizedByValue;
};

// Every cached key sits in exactly one queue and each queue's size is the sum of its entries' sizes.
inline void ExpectConsistent(const RecordingCache& cache) {
    const auto state = cache.GetState();
    const auto elements = cache.GetElements();
    std::set<std::string> queued;
    auto sumOf = [&](const std::vector<std::string>& keys) {
        int64_t sum = 0;
        for (const auto& key : keys) {
            EXPECT_TRUE(queued.insert(key).second) << key << " is in two queues";
            EXPECT_TRUE(elements.contains(key)) << key << " is queued but not cached";
            if (elements.contains(key)) sum += cache.SizeFor(elements.at(key));
        }
        return sum;
    };
    EXPECT_EQ(state.SizeIn, sumOf(state.In));
    EXPECT_EQ(state.SizeOut, sumOf(state.Out));
    EXPECT_EQ(state.SizeHot, sumOf(state.Hot));
    EXPECT_EQ(queued.size(), elements.size());
}

// The call fails with exactly this exception kind and message.
template <class Failure> void ExpectFailure(const std::function<void()>& call, const std::string& message) {
    try {
        call();
        ADD_FAILURE() << "no failure, expected: " << message;
    } catch (const Failure& e) {
        EXPECT_EQ(e.what(), message);
    }
}

} // namespace QuiltraTest
