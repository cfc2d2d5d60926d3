/*
 * Checks a set that remembers the order in which elements were added. Elements turns a set into a
 * list through its iterators, so most comparisons test content and order together. The set
 * operations run against lists with repeats, against the set itself and against pointers, because
 * each kind of argument can go wrong in its own way. Operations that change the set must also keep
 * the order of the elements that stay.
 */
#include "CacheTestSupport.h"

#include "content/cache/LinkedHashSet.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using Tamrook::Cache::LinkedHashSet;
using Set = LinkedHashSet<int>;
using Ints = std::vector<int>;

Ints Elements(const Set& set) {
    return {set.begin(), set.end()};
}

TEST(LinkedHashSet, KeepsInsertionOrderThroughAddsAndRemoves) {
    Set set;
    for (int item : {5, 3, 9, 1})
        EXPECT_TRUE(set.Add(item));
    EXPECT_FALSE(set.Add(3)); // already present: keeps its place
    EXPECT_EQ(Elements(set), (Ints{5, 3, 9, 1}));

    // Removing the first, a middle and the last element relinks the neighbours in a different way
    // each time.
    EXPECT_TRUE(set.Remove(5));  // oldest
    EXPECT_TRUE(set.Remove(9));  // middle
    EXPECT_TRUE(set.Remove(1));  // newest
    EXPECT_FALSE(set.Remove(7)); // never there
    EXPECT_EQ(Elements(set), (Ints{3}));
    EXPECT_FALSE(set.Add(3)); // a removed element's node is reused, not linked twice
    EXPECT_TRUE(set.Add(5));
    EXPECT_EQ(Elements(set), (Ints{3, 5}));
    EXPECT_EQ(set.Count(), 2u);
    EXPECT_TRUE(set.Contains(5));
    EXPECT_FALSE(set.Contains(9));
    EXPECT_FALSE(set.IsReadOnly());

    // The result tells whether the element was present. An absent one, such as 4, is not added.
    EXPECT_TRUE(set.MoveToEnd(3));
    EXPECT_FALSE(set.MoveToEnd(4));
    EXPECT_EQ(Elements(set), (Ints{5, 3}));

    set.Clear();
    EXPECT_EQ(set.Count(), 0u);
    EXPECT_EQ(set.begin(), set.end());
    // Adding after Clear shows that no link to the former elements is left.
    set.Add(8);
    EXPECT_EQ(Elements(set), (Ints{8}));
}

TEST(LinkedHashSet, ConstructorsCopiesAndEnumerations) {
    const Ints source{4, 2, 4, 7, 2};
    // A repeated element keeps its first place: the second 4 and the second 2 are ignored.
    EXPECT_EQ(Elements(Set(source)), (Ints{4, 2, 7}));
    EXPECT_EQ(Elements(Set(100, source)), (Ints{4, 2, 7}));
    // A lone number is a capacity, not an element, so the set starts empty.
    EXPECT_EQ(Set(16).Count(), 0u);

    Set original(source);
    Set copy = original; // a copy has links of its own
    // Removing and adding 2 again moves it to the end of the copy, while the original must keep it
    // in the middle.
    copy.Remove(2);
    copy.Add(2);
    original.Add(1);
    EXPECT_EQ(Elements(original), (Ints{4, 2, 7, 1}));
    EXPECT_EQ(Elements(copy), (Ints{4, 7, 2}));

    Set moved = std::move(copy);
    moved.Add(9);
    EXPECT_EQ(Elements(moved), (Ints{4, 7, 2, 9}));
    // The source of the move can be assigned to again and then holds a full copy.
    copy = original;
    EXPECT_EQ(Elements(copy), Elements(original));

    Ints firstPass, secondPass;
    for (int item : original.GetEnumerator())
        firstPass.push_back(item);
    // Each call starts a new pass from the first element, so the second loop is not empty.
    for (int item : original.GetEnumerator())
        secondPass.push_back(item);
    EXPECT_EQ(firstPass, (Ints{4, 2, 7, 1}));
    EXPECT_EQ(secondPass, firstPass);
}

TEST(LinkedHashSet, CopyToWritesInOrderAndRejectsArraysTooSmall) {
    const Set set(Ints{3, 1, 2});
    Ints array(5, 0);
    set.CopyTo(array, 1);
    EXPECT_EQ(array, (Ints{0, 3, 1, 2, 0}));
    // Only slots 2 to 4 are written, so slot 1 still holds the 3 from the call before.
    set.CopyTo(array, 2);
    EXPECT_EQ(array, (Ints{0, 3, 3, 1, 2}));

    // Start 3 lies inside the array but leaves two slots for three elements. Start 6 is past the
    // end of five slots, which is a different kind of failure.
    EXPECT_THROW(set.CopyTo(array, 3), std::invalid_argument);
    EXPECT_THROW(set.CopyTo(array, 6), std::out_of_range);
    Ints empty;
    Set().CopyTo(empty, 0); // nothing to copy, nothing to fail
}

// One table row: apply runs on a set of 1 to 4 with other as its argument, and expected lists what
// is left, in order.
struct Mutation {
    const char* name;
    std::function<void(Set&, const Ints&)> apply;
    Ints other;
    Ints expected;
};

TEST(LinkedHashSet, MutatingSetOperations) {
    const auto unionWith = [](Set& s, const Ints& o) { s.UnionWith(o); };
    const auto exceptWith = [](Set& s, const Ints& o) { s.ExceptWith(o); };
    const auto intersectWith = [](Set& s, const Ints& o) { s.IntersectWith(o); };
    const auto symmetric = [](Set& s, const Ints& o) { s.SymmetricExceptWith(o); };
    // Repeats in the argument must act once. For the symmetric case with {5, 2, 6, 5, 2}, handling
    // each item in turn would add 5 and take it out again, and would bring 2 back.
    const Mutation cases[] = {
        {"union appends new elements in order", unionWith, {6, 1, 5, 6}, {1, 2, 3, 4, 6, 5}},
        {"union with nothing", unionWith, {}, {1, 2, 3, 4}},
        {"except", exceptWith, {4, 2, 9, 2}, {1, 3}},
        {"intersect keeps this set's order", intersectWith, {4, 9, 1, 4}, {1, 4}},
        {"intersect with nothing", intersectWith, {}, {}},
        {"symmetric except", symmetric, {5, 2, 6, 5, 2}, {1, 3, 4, 5, 6}},
        {"symmetric except with itself as a list", symmetric, {1, 2, 3, 4}, {}},
    };
    for (const auto& c : cases) {
        Set set(Ints{1, 2, 3, 4});
        c.apply(set, c.other);
        EXPECT_EQ(Elements(set), c.expected) << c.name;
    }
}

TEST(LinkedHashSet, SetOperationsWithItself) {
    Set set(Ints{1, 2, 3});
    // With the set as its own argument, an operation could change the very elements it is walking
    // through. Union and intersection must leave the set as it was, the other two must empty it.
    set.UnionWith(set);
    set.IntersectWith(set);
    EXPECT_EQ(Elements(set), (Ints{1, 2, 3}));
    EXPECT_TRUE(set.SetEquals(set));
    EXPECT_TRUE(set.IsSubsetOf(set));
    EXPECT_FALSE(set.IsProperSubsetOf(set));
    set.SymmetricExceptWith(set);
    EXPECT_EQ(set.Count(), 0u);
    set.UnionWith(Ints{1, 2});
    set.ExceptWith(set);
    EXPECT_EQ(set.Count(), 0u);
}

TEST(LinkedHashSet, SetComparisonsCountDistinctElements) {
    struct Case {
        Ints other;
        bool subset, properSubset, superset, properSuperset, overlaps, equals;
    };
    // Sizes have to be compared by distinct elements. {1, 1, 1} has as many items as the set but
    // only one element, so the set is a proper superset of it.
    const Case cases[] = {
        {{1, 2, 3}, true, false, true, false, true, true},
        {{3, 1, 3, 2, 2}, true, false, true, false, true, true}, // repeats do not count twice
        {{1, 1, 1}, false, false, true, true, true, false},
        {{1, 2, 3, 4}, true, true, false, false, true, false},
        {{2, 4}, false, false, false, false, true, false},
        {{7, 8, 9}, false, false, false, false, false, false},
        {{}, false, false, true, true, false, false},
    };
    const Set set(Ints{1, 2, 3});
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.other));
        EXPECT_EQ(set.IsSubsetOf(c.other), c.subset);
        EXPECT_EQ(set.IsProperSubsetOf(c.other), c.properSubset);
        EXPECT_EQ(set.IsSupersetOf(c.other), c.superset);
        EXPECT_EQ(set.IsProperSupersetOf(c.other), c.properSuperset);
        EXPECT_EQ(set.Overlaps(c.other), c.overlaps);
        EXPECT_EQ(set.SetEquals(c.other), c.equals);
        // The same answer must come out when the argument is already a set instead of a list.
        EXPECT_EQ(set.SetEquals(Set(c.other)), c.equals);
    }
    const Set empty;
    EXPECT_TRUE(empty.IsSubsetOf(Ints{}));
    EXPECT_TRUE(empty.IsProperSubsetOf(Ints{1}));
    EXPECT_TRUE(empty.SetEquals(Ints{}));
}

TEST(LinkedHashSet, SetOperationsTakeAPointerThatMustNotBeNull) {
    // Typed null pointers, one raw and one shared, since the operations accept both forms.
    const Ints* missing = nullptr;
    const std::shared_ptr<Set> missingSet;
    Set set(Ints{1, 2});
    const std::function<void()> calls[] = {
        [&] { set.UnionWith(missing); },
        [&] { set.ExceptWith(missing); },
        [&] { set.IntersectWith(missing); },
        [&] { set.SymmetricExceptWith(missing); },
        [&] { set.IsSubsetOf(missing); },
        [&] { set.IsProperSubsetOf(missing); },
        [&] { set.IsSupersetOf(missing); },
        [&] { set.IsProperSupersetOf(missing); },
        [&] { set.Overlaps(missing); },
        [&] { set.SetEquals(missing); },
        [&] { set.SymmetricExceptWith(missingSet); },
        [&] { set.IsSubsetOf(missingSet); },
    };
    for (const auto& call : calls)
        QuiltraTest::ExpectFailure<std::invalid_argument>(call, "other cannot be null");
    // The null check must come before any change, so the set still holds what it started with.
    EXPECT_EQ(Elements(set), (Ints{1, 2}));

    const Ints present{2, 3};
    set.UnionWith(&present);
    EXPECT_EQ(Elements(set), (Ints{1, 2, 3}));
    EXPECT_TRUE(set.IsSupersetOf(std::make_shared<Set>(present)));
}

TEST(LinkedHashSet, TextElements) {
    LinkedHashSet<std::string> set(std::vector<std::string>{"b", "a"});
    set.Add("c");
    set.Remove("b");
    // Already present, so it stays ahead of "c".
    set.Add("a");
    set.Add("d");
    EXPECT_EQ((std::vector<std::string>{set.begin(), set.end()}), (std::vector<std::string>{"a", "c", "d"}));
    EXPECT_FALSE(set.Contains("b"));
}

} // namespace
