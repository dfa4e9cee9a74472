/*
 * Pins down how TArrayEx behaves at its edges: which arguments it rejects, which it cuts or pads,
 * and when it copies. Insertion, deletion, range sorting and searching run from case tables, where
 * a row holds the input and the expected outcome; the other tests are written out step by step.
 * Most checks compare ToArray with a plain vector, so a failure shows the content. The range rules
 * differ between operations and even between forms of Insert, so a change to one of them has to be
 * checked against the tables and the rejection tests together.
 */
#include "monthview/ArrayEx.h"

#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <ostream>
#include <string>
#include <vector>

namespace almanova {
namespace {

using TInts = TArrayEx<int>;
using TIndex = TInts::TIndex;
using Ints = std::vector<int>;

// Positive when Left is the smaller, which puts the larger value first: for 1 and 3 it gives 2, so
// 1 goes after 3. The subtraction cannot overflow with the small values used here.
const TComparer<int> Descending = [](const int& Left, const int& Right) { return Right - Left; };

// Result is the expected return value: the index of the new element, or -1 for a rejected index,
// in which case After equals Start.
struct InsertCase {
    std::string Name;
    Ints Start;
    TIndex Index;
    TIndex Result;
    Ints After;
};
// GoogleTest finds this by the argument's namespace and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const InsertCase& c, std::ostream* out) { *out << c.Name; }

class InsertOne : public ::testing::TestWithParam<InsertCase> {};

TEST_P(InsertOne, PlacesTheValueOrRejectsTheIndex)
{
    // The single-value form reports a bad index by returning -1. The forms that take a list or an
    // array throw instead, as OutOfRangeArgumentsAreRejected shows.
    const InsertCase& c = GetParam();
    TInts array(c.Start);
    EXPECT_EQ(array.Insert(c.Index, 9), c.Result);
    EXPECT_EQ(array.ToArray(), c.After);
}

// The last argument turns the case name into part of the test name, so names have to be unique and
// free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, InsertOne,
                         ::testing::Values(InsertCase{"AtCountAppends", {1, 2, 3}, 3, 3, {1, 2, 3, 9}},
                                           InsertCase{"AtZeroOfEmpty", {}, 0, 0, {9}},
                                           InsertCase{"InTheMiddle", {1, 2, 3}, 1, 1, {1, 9, 2, 3}},
                                           InsertCase{"BeforeTheFirst", {1, 2, 3}, 0, 0, {9, 1, 2, 3}},
                                           InsertCase{"MinusOneIsRejected", {1, 2, 3}, -1, -1, {1, 2, 3}},
                                           InsertCase{"PastCountIsRejected", {1, 2, 3}, 4, -1, {1, 2, 3}}),
                         [](const auto& info) { return info.param.Name; });

// A negative count is never a valid run, which leaves -2 free to select the other overload.
struct DeleteCase {
    std::string Name;
    TIndex From;
    TIndex Count;  // -2: the one-argument form
    Ints After;
};
void PrintTo(const DeleteCase& c, std::ostream* out) { *out << c.Name; }

class DeleteRun : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteRun, RemovesWhatExistsOfTheRun)
{
    const DeleteCase& c = GetParam();
    // Each element equals its index, so After reads directly as the positions that were kept.
    TInts array{0, 1, 2, 3, 4};
    if (c.Count == -2)
        array.Delete(c.From);
    else
        array.Delete(c.From, c.Count);
    EXPECT_EQ(array.ToArray(), c.After);
}

// A start at or past the count is no error for Delete and removes nothing. A run that is too long
// is cut: from 1 with count 10 only the four existing elements go, leaving {0}. Negative arguments
// are different and throw.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteRun,
                         ::testing::Values(DeleteCase{"OneAtCount", 5, -2, {0, 1, 2, 3, 4}},
                                           DeleteCase{"OneBeyondCount", 10, -2, {0, 1, 2, 3, 4}},
                                           DeleteCase{"OneLast", 4, -2, {0, 1, 2, 3}},
                                           DeleteCase{"OneFirst", 0, -2, {1, 2, 3, 4}},
                                           DeleteCase{"RunPastTheEndIsCut", 1, 10, {0}},
                                           DeleteCase{"EmptyRun", 2, 0, {0, 1, 2, 3, 4}},
                                           DeleteCase{"RunInside", 1, 3, {0, 4}},
                                           DeleteCase{"RunAtCount", 5, 2, {0, 1, 2, 3, 4}}),
                         [](const auto& info) { return info.param.Name; });

TEST(ArrayEx, ClearEmptiesAndEmptyStaysEmpty)
{
    TInts array;
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
    array.SetValue({1, 2});
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
}

TEST(ArrayEx, CloneIsIndependent)
{
    EXPECT_EQ(TInts().Clone().Count(), 0);

    TArrayEx<QString> original{QStringLiteral("a"), QStringLiteral("b")};
    TArrayEx<QString> clone = original.Clone();
    // One replacement and one growth, so that sharing of either the elements or the length would
    // show in the original.
    clone.SetItem(0, QStringLiteral("changed"));
    clone.Append(QStringLiteral("c"));
    EXPECT_EQ(original.ToArray(), (std::vector<QString>{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(TArrayEx<QString>::Create(original), original);
}

TEST(ArrayEx, ElementsAreHandedOutAsCopies)
{
    TArrayEx<QString> array{QStringLiteral("a")};
    QString item = array.GetItem(0);
    item += u'x';
    EXPECT_EQ(array.GetItem(0), QStringLiteral("a"));
}

TEST(ArrayEx, SubArrayPadsWithDefaults)
{
    const TInts five{10, 11, 12, 13, 14};
    // The result has the requested length whatever exists: from 3 there are two elements, 13 and
    // 14, and eight zeros fill the rest. A start equal to the count is allowed and gives defaults
    // only.
    EXPECT_EQ(five.SubArray(3, 10).ToArray(), (Ints{13, 14, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(five.SubArray(5, 2).ToArray(), (Ints{0, 0}));
    EXPECT_EQ(five.SubArray(1, 2).ToArray(), (Ints{11, 12}));
}

TEST(ArrayEx, LengthAndBytes)
{
    TInts array{1, 2, 3};
    // Growing adds default values at the end; shrinking drops elements from the end.
    array.SetLen(5);
    EXPECT_EQ(array.ToArray(), (Ints{1, 2, 3, 0, 0}));
    array.SetLen(1);
    EXPECT_EQ(array.GetLen(), 1);
    EXPECT_EQ(array.ByteLen(), static_cast<TIndex>(sizeof(int)));
}

TEST(ArrayEx, ManyElementFormsInsertAndAppend)
{
    TInts array{1, 5};
    // The content goes {1, 5}, {1, 2, 3, 5}, {1, 2, 3, 4, 5} before the appends. The return value
    // is the index of the first inserted element.
    EXPECT_EQ(array.Insert(1, {2, 3}), 1);
    EXPECT_EQ(array.Insert(3, Ints{4}), 3);
    array.Append(TInts{6, 7});
    array.Append(Ints{8});
    array.Append({9});
    // Inserting nothing at a valid index still returns that index, not -1.
    EXPECT_EQ(array.Insert(0, TInts()), 0);
    EXPECT_EQ(array.ToArray(), (Ints{1, 2, 3, 4, 5, 6, 7, 8, 9}));

    TInts self{1, 2};
    // The source is the array being changed, so it has to be read as it was before the call: {1,
    // 2} becomes {1, 1, 2, 2}, and appending that to itself doubles it.
    self.Insert(1, self);
    self.Append(self);
    EXPECT_EQ(self.ToArray(), (Ints{1, 1, 2, 2, 1, 1, 2, 2}));
}

// The operations the callers must keep in range reject a bad argument and change nothing.
TEST(ArrayEx, OutOfRangeArgumentsAreRejected)
{
    TInts array{1, 2, 3};
    // The content is checked after each call, so one array serves all calls and a partial change
    // is caught at the call that made it.
    const auto rejects = [&array](auto operation) {
        EXPECT_THROW(operation(), std::out_of_range);
        EXPECT_EQ(array.ToArray(), (Ints{1, 2, 3}));
    };
    rejects([&] { return array.GetItem(-1); });
    rejects([&] { return array.GetItem(3); });
    rejects([&] { array.SetItem(3, 0); });
    rejects([&] { array.SetItem(-1, 0); });
    rejects([&] { array.Delete(-1); });
    rejects([&] { array.Delete(0, -1); });
    rejects([&] { return array.SubArray(-1, 1); });
    rejects([&] { return array.SubArray(0, -1); });
    // The braces select the list form, which throws where the single-value form would return -1.
    rejects([&] { return array.Insert(4, {7}); });
    rejects([&] { return array.Insert(-1, TInts{7}); });
    rejects([&] { array.SetLen(-1); });
    // A new enumerator stands before the first element, so Current has nothing to return until
    // MoveNext has succeeded.
    rejects([&] { return array.GetEnumerator().Current(); });
}

struct SortCase {
    std::string Name;
    Ints Start;
    TIndex Index;
    TIndex Count;
    Ints After;
};
void PrintTo(const SortCase& c, std::ostream* out) { *out << c.Name; }

class SortRange : public ::testing::TestWithParam<SortCase> {};

// Index and Count name the run to sort. In the Middle case 5, 4, 3 become 3, 4, 5, while the 9
// before and the 0 after stay in place although they are out of order.
TEST_P(SortRange, SortsOnlyTheRun)
{
    const SortCase& c = GetParam();
    TInts array(c.Start);
    array.Sort(DefaultCompare<int>, c.Index, c.Count);
    EXPECT_EQ(array.ToArray(), c.After);
}

INSTANTIATE_TEST_SUITE_P(Cases, SortRange,
                         ::testing::Values(SortCase{"Whole", {3, 1, 2}, 0, 3, {1, 2, 3}},
                                           SortCase{"Middle", {9, 5, 4, 3, 0}, 1, 3, {9, 3, 4, 5, 0}},
                                           SortCase{"EmptyRunAtCount", {2, 1}, 2, 0, {2, 1}},
                                           SortCase{"OneElementRun", {2, 1}, 0, 1, {2, 1}},
                                           SortCase{"EmptyArray", {}, 0, 0, {}}),
                         [](const auto& info) { return info.param.Name; });

TEST(ArrayEx, SortRangeOutsideTheArrayIsRejected)
{
    TInts array{3, 1, 2};
    // With three elements, {4, 0} is rejected for its start although the run is empty, and {2, 2}
    // because it would end at 4. An empty run starting exactly at the count is accepted, as in
    // EmptyRunAtCount.
    for (const auto& [index, count] : {std::pair<TIndex, TIndex>{-1, 1}, {0, 4}, {0, -1}, {4, 0}, {2, 2}}) {
        // Caught by hand because the message is checked as well as the type.
        try {
            array.Sort(DefaultCompare<int>, index, count);
            ADD_FAILURE() << "accepted index " << index << " count " << count;
        } catch (const std::out_of_range& error) {
            EXPECT_STREQ(error.what(), "Argument out of range");
        }
    }
    EXPECT_EQ(array.ToArray(), (Ints{3, 1, 2}));
}

TEST(ArrayEx, SortMatchesAnOrderedCopy)
{
    // A fixed seed repeats the same values on each run, so a failure can be reproduced.
    std::mt19937 random(7);
    std::uniform_int_distribution<int> value(0, 50);  // many repeats
    // Covers the empty and one-element arrays; at 257 elements from 51 possible values, repeats
    // are certain.
    for (int size : {0, 1, 2, 3, 10, 257}) {
        Ints values(static_cast<size_t>(size));
        std::generate(values.begin(), values.end(), [&] { return value(random); });
        TInts ascending(values);
        TInts descending(values);
        ascending.Sort();
        descending.Sort(Descending);
        Ints expected = values;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(ascending.ToArray(), expected) << size;
        // Reversing gives the expected descending order because equal integers cannot be told
        // apart; the order among equals is not tested.
        std::reverse(expected.begin(), expected.end());
        EXPECT_EQ(descending.ToArray(), expected) << size;
    }
}

// A comparer that contradicts itself gives some order but never leads the sort outside the array.
TEST(ArrayEx, SortSurvivesAComparerThatContradictsItself)
{
    std::mt19937 random(11);
    // The remainder is 0, 1 or 2, so the result is -1, 0 or 1. The cast comes before the
    // subtraction because the generator's values are unsigned and 0 - 1 would wrap.
    const TComparer<int> coin = [&random](const int&, const int&) { return static_cast<int>(random() % 3) - 1; };
    const TComparer<int> alwaysLess = [](const int&, const int&) { return -1; };
    const TComparer<int> alwaysGreater = [](const int&, const int&) { return 1; };
    for (const auto& comparer : {coin, alwaysLess, alwaysGreater}) {
        TInts array{5, 3, 8, 1, 9, 2, 7, 4, 6, 0};
        array.Sort(comparer);
        // The order is unspecified here, so the content is sorted before comparing: no element may
        // be lost or doubled.
        Ints content = array.ToArray();
        std::sort(content.begin(), content.end());
        EXPECT_EQ(content, (Ints{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
    }
}

struct SearchCase {
    std::string Name;
    int Item;
    bool Found;
    TIndex FoundIndex;
};
void PrintTo(const SearchCase& c, std::ostream* out) { *out << c.Name; }

class Search : public ::testing::TestWithParam<SearchCase> {};

TEST_P(Search, FindsTheFirstOfEqualsOrTheInsertionPoint)
{
    const SearchCase& c = GetParam();
    const TInts array{1, 3, 3, 5};
    // No expected index is -7, so a search that leaves the output unset on a miss is noticed.
    TIndex found = -7;
    EXPECT_EQ(array.BinarySearch(c.Item, found), c.Found);
    EXPECT_EQ(found, c.FoundIndex);
}

// A hit gives the first of equal elements: 3 is found at 1, not 2. A miss gives the place that
// keeps the order: 4 belongs at 3, before the 5, and 6 at 4, which is the count.
INSTANTIATE_TEST_SUITE_P(Cases, Search,
                         ::testing::Values(SearchCase{"RepeatedValue", 3, true, 1}, SearchCase{"Missing", 4, false, 3},
                                           SearchCase{"BeforeAll", 0, false, 0}, SearchCase{"AfterAll", 6, false, 4},
                                           SearchCase{"First", 1, true, 0}, SearchCase{"Last", 5, true, 3}),
                         [](const auto& info) { return info.param.Name; });

TEST(ArrayEx, BinarySearchOfARun)
{
    const TInts array{1, 3, 3, 5};
    TIndex found = -7;
    // An empty run finds nothing and gives its own start as the insertion point.
    EXPECT_FALSE(array.BinarySearch(3, found, DefaultCompare<int>, 2, 0));
    EXPECT_EQ(found, 2);
    EXPECT_TRUE(array.BinarySearch(5, found, DefaultCompare<int>, 2, 2));
    // The index counts from the start of the array, not of the run.
    EXPECT_EQ(found, 3);
    // The 1 at index 0 lies outside the run, so it is not found, and the insertion point goes no
    // lower than the run's start.
    EXPECT_FALSE(array.BinarySearch(1, found, DefaultCompare<int>, 2, 2));
    EXPECT_EQ(found, 2);

    const TInts descending{5, 3, 3, 1};
    // The comparer has to match the order the array is already in.
    EXPECT_TRUE(descending.BinarySearch(3, found, Descending));
    EXPECT_EQ(found, 1);

    EXPECT_THROW(array.BinarySearch(3, found, DefaultCompare<int>, -1, 2), std::out_of_range);
    // Index 3 exists, but two elements from there would end at 5, past the count of 4.
    EXPECT_THROW(array.BinarySearch(3, found, DefaultCompare<int>, 3, 2), std::out_of_range);
}

TEST(ArrayEx, UniqueKeepsLastOccurrencesInReverse)
{
    TArrayEx<QString> letters{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a"), QStringLiteral("c")};
    // Walking from the back gives c, a, b; the a at the front is dropped because the later one was
    // already taken.
    letters.Unique();
    EXPECT_EQ(letters.ToArray(), (std::vector<QString>{QStringLiteral("c"), QStringLiteral("a"), QStringLiteral("b")}));

    TInts empty;
    empty.Unique();
    EXPECT_EQ(empty.Count(), 0);
}

TEST(ArrayEx, EnumeratorWalksOnceAndStaysAtTheEnd)
{
    TInts empty;
    auto none = empty.GetEnumerator();
    EXPECT_FALSE(none.MoveNext());
    EXPECT_FALSE(none.MoveNext());

    const TInts array{4, 5, 6};
    auto walk = array.GetEnumerator();
    Ints seen;
    while (walk.MoveNext())
        seen.push_back(walk.Current());
    EXPECT_EQ(seen, (Ints{4, 5, 6}));
    // Repeated calls after the end have to stay false and not start over.
    EXPECT_FALSE(walk.MoveNext());
    EXPECT_FALSE(walk.MoveNext());
}

// The enumerator reads the array it was made from, not a copy, and never past its current end.
TEST(ArrayEx, EnumeratorSeesTheArrayAsItIsNow)
{
    TInts array{1, 2, 3};
    auto walk = array.GetEnumerator();
    ASSERT_TRUE(walk.MoveNext());
    array.SetItem(1, 20);
    ASSERT_TRUE(walk.MoveNext());
    EXPECT_EQ(walk.Current(), 20);
    // The walk stands at index 1 and only one element is left, so the next step has to compare
    // with the current count, not the one at the start.
    array.Delete(1, 2);
    EXPECT_FALSE(walk.MoveNext());
}

TEST(ArrayEx, ConversionsCopy)
{
    const Ints plain{1, 2};
    // Conversion from a vector is implicit and copies, so the change below must not reach plain.
    TInts fromPlain = plain;
    fromPlain.SetItem(0, 9);
    EXPECT_EQ(plain, (Ints{1, 2}));

    const Ints back = fromPlain;
    EXPECT_EQ(back, (Ints{9, 2}));
    EXPECT_EQ(static_cast<Ints>(fromPlain), back);

    const TInts listed = {3, 4};
    EXPECT_EQ(listed.ToArray(), (Ints{3, 4}));
    EXPECT_EQ(TInts::Create({5, 6}).ToArray(), (Ints{5, 6}));
    // A single number becomes the one element, not a length.
    EXPECT_EQ(TInts::Create(7).ToArray(), (Ints{7}));
}

TEST(ArrayEx, AdditionJoinsWithoutChangingTheOperands)
{
    const TInts left{1, 2};
    const TInts right{3};
    EXPECT_EQ((left + right).ToArray(), (Ints{1, 2, 3}));
    EXPECT_EQ((left + 9).ToArray(), (Ints{1, 2, 9}));
    EXPECT_EQ((9 + left).ToArray(), (Ints{9, 1, 2}));
    // A braced list cannot be an operand by itself, so the type is spelled out.
    EXPECT_EQ((left + std::initializer_list<int>{7, 8}).ToArray(), (Ints{1, 2, 7, 8}));
    EXPECT_EQ((std::initializer_list<int>{7, 8} + left).ToArray(), (Ints{7, 8, 1, 2}));
    EXPECT_EQ((left + Ints{4}).ToArray(), (Ints{1, 2, 4}));
    EXPECT_EQ(left.ToArray(), (Ints{1, 2}));
    EXPECT_EQ(right.ToArray(), (Ints{3}));
}

TEST(ArrayEx, EqualityAndMembership)
{
    const TInts array{1, 2, 3};
    EXPECT_TRUE(array == array);
    EXPECT_TRUE(TInts() == TInts());
    EXPECT_TRUE(array == (Ints{1, 2, 3}));
    EXPECT_TRUE((Ints{1, 2, 3}) == array);
    // The extra parentheses keep the macro from splitting its argument at the commas inside the
    // braces.
    EXPECT_TRUE((array == std::initializer_list<int>{1, 2, 3}));
    EXPECT_TRUE((std::initializer_list<int>{1, 2, 3} == array));
    // A matching beginning is not enough: the length has to agree too, and the last check shows
    // that order counts.
    EXPECT_FALSE(array == (Ints{1, 2}));
    EXPECT_FALSE(array == (Ints{1, 2, 4}));
    EXPECT_TRUE(array != (TInts{3, 2, 1}));

    EXPECT_TRUE(array.Contains(3));
    EXPECT_FALSE(array.Contains(4));
    EXPECT_FALSE(TInts().Contains(0));
}

} // namespace
} // namespace almanova
