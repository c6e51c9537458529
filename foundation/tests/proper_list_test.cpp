// Proper lists: element access, insertion and removal, pushing and popping,
// element and sub-list searches, mapping, plain and stable sorting, equality,
// description and copies.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/proper_list.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

// Hands back a new reference that the caller has to release, which is why callers wrap the result
// in Held at once.
ZnNumberRef Num(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

// A mutable list of the integers.
ZnProperListRef MakeMutableList(std::initializer_list<int32_t> values) {
  // The result is a raw reference owned by the caller. The list keeps its own reference to each
  // number it is given, so each Held can drop its one at the end of its pass.
  ZnProperListRef list = nullptr;
  EXPECT_TRUE(ZnProperListCreateMutable(&list));
  for (int32_t v : values) {
    Held n(Num(v));
    EXPECT_TRUE(ZnProperListPushElementOntoBack(list, n.get()));
  }
  return list;
}

// Builds the list in mutable form and then freezes it. ZnProperListCopyAndRelease uses up the
// mutable reference, so the caller has just the returned one to release.
ZnProperListRef MakeList(std::initializer_list<int32_t> values) {
  ZnProperListRef list = MakeMutableList(values);
  ZnProperListRef copy = nullptr;
  EXPECT_TRUE(ZnProperListCopyAndRelease(list, &copy));
  return copy;
}

// Reads a list into plain integers so that contents can be compared with one EXPECT_EQ, whether or
// not the list is mutable. The list may hold only numbers, and the elements are borrowed: nothing
// here releases them.
std::vector<int32_t> IntsOf(ZnProperListRef list) {
  std::vector<int32_t> out;
  // The iterator keeps its place in this index, so it has to start at 0 and be left alone by the
  // loop.
  uint32_t index = 0;
  ZnValueRef element;
  while (ZnProperListIterate(list, &index, &element)) out.push_back(ZnNumberFetchAsInteger(element));
  return out;
}

using Ints = std::vector<int32_t>;

TEST(ProperListTest, EmptyConstantAndCreation) {
  EXPECT_TRUE(ZnProperListIsEmpty(kZnEmptyProperList));
  EXPECT_FALSE(ZnProperListIsMutable(kZnEmptyProperList));
  EXPECT_FALSE(ZnValueIsEmpty(kZnEmptyProperList));  // the value core counts no proper list as empty
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnProperListTypeInfo), kZnEmptyProperList);
  Held empty;
  // A null array is accepted when the count is 0, and the result is the shared constant itself,
  // not a new empty list.
  ASSERT_TRUE(ZnProperListCreate(nullptr, 0, empty.out()));
  EXPECT_EQ(empty.get(), kZnEmptyProperList);
  Held a(Num(1)), b(MakeString("two"));
  ZnValueRef values[] = {a.get(), b.get()};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(values, 2, list.out()));
  EXPECT_FALSE(ZnProperListIsMutable(list.get()));
  EXPECT_EQ(ZnProperListGetLength(list.get()), 2u);
  EXPECT_EQ(ZnProperListFetchHead(list.get()), a.get());
  EXPECT_EQ(ZnProperListFetchTail(list.get()), b.get());
  EXPECT_EQ(ZnProperListFetchElementAtIndex(list.get(), 1), b.get());
  // Index 2 is one past the end of this two-element list; it yields kZnNull instead of an error.
  EXPECT_EQ(ZnProperListFetchElementAtIndex(list.get(), 2), kZnNull);
  // One reference belongs to the Held and one to the list. FetchHead above added none, so fetched
  // elements are borrowed and must not be released.
  EXPECT_EQ(ZnValueGetRetainCount(a.get()), 2u);
}

// A mutable value placed in a list is stored as an immutable copy, so an edit made through the
// original reference afterwards cannot change what the list contains.
TEST(ProperListTest, CreationStoresImmutableCopies) {
  Held m(MakeMutableList({1}));
  ZnValueRef values[] = {m.get()};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(values, 1, list.out()));
  ZnValueRef stored = ZnProperListFetchHead(list.get());
  EXPECT_FALSE(ZnProperListIsMutable(stored));
  Held two(Num(2));
  // m becomes {1, 2} here, while the stored element has to stay {1}.
  ASSERT_TRUE(ZnProperListPushElementOntoBack(m.get(), two.get()));
  EXPECT_EQ(IntsOf(stored), Ints({1}));
}

TEST(ProperListTest, InsertionTable) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing. The
    // removal cases share the signature and leave the value unused.
    bool (*edit)(ZnProperListRef, ZnValueRef);
    Ints expected;
  };
  const Case cases[] = {
      {"insert 0", [](ZnProperListRef l, ZnValueRef v) { return ZnProperListInsertElement(l, v, 0); }, {9, 1, 2, 3}},
      {"insert 2", [](ZnProperListRef l, ZnValueRef v) { return ZnProperListInsertElement(l, v, 2); }, {1, 2, 9, 3}},
      {"insert end", [](ZnProperListRef l, ZnValueRef v) { return ZnProperListInsertElement(l, v, 3); }, {1, 2, 3, 9}},
      {"push back", [](ZnProperListRef l, ZnValueRef v) { return ZnProperListPushElementOntoBack(l, v); }, {1, 2, 3, 9}},
      {"push front", [](ZnProperListRef l, ZnValueRef v) { return ZnProperListPushElementOntoFront(l, v); }, {9, 1, 2, 3}},
      {"insert many",
       [](ZnProperListRef l, ZnValueRef v) {
         // The same value twice checks that a duplicate becomes an element of its own. With count
         // 2 and index 1, {1, 2, 3} turns into {1, 9, 9, 2, 3}.
         ZnValueRef vs[] = {v, v};
         return ZnProperListInsertElements(l, vs, 2, 1);
       },
       {1, 9, 9, 2, 3}},
      {"push many back",
       [](ZnProperListRef l, ZnValueRef v) {
         ZnValueRef vs[] = {v, v};
         return ZnProperListPushElementsOntoBack(l, vs, 2);
       },
       {1, 2, 3, 9, 9}},
      {"push many front",
       [](ZnProperListRef l, ZnValueRef v) {
         ZnValueRef vs[] = {v, v};
         return ZnProperListPushElementsOntoFront(l, vs, 2);
       },
       {9, 9, 1, 2, 3}},
      {"remove range", [](ZnProperListRef l, ZnValueRef) { return ZnProperListRemoveElements(l, 0, 2); }, {3}},
      {"remove one", [](ZnProperListRef l, ZnValueRef) { return ZnProperListRemoveElement(l, 1); }, {1, 3}},
      {"remove all", [](ZnProperListRef l, ZnValueRef) { return ZnProperListRemoveElements(l, 0, 3); }, {}},
  };
  // Each case edits its list in place, so each one starts from a fresh {1, 2, 3}; sharing a list
  // would make a case depend on those before it.
  for (const Case& c : cases) {
    Held list(MakeMutableList({1, 2, 3}));
    Held nine(Num(9));
    ASSERT_TRUE(c.edit(list.get(), nine.get())) << c.name;
    EXPECT_EQ(IntsOf(list.get()), c.expected) << c.name;
  }
}

TEST(ProperListTest, InsertingAListIntoItselfCopiesFirst) {
  Held list(MakeMutableList({1, 2, 3}));
  // Source and target are the same list, so the source must be fixed before elements move. The
  // result is the first element, then the whole old list, then the rest: {1} + {1, 2, 3} + {2, 3}.
  ASSERT_TRUE(ZnProperListInsertList(list.get(), list.get(), 1));
  EXPECT_EQ(IntsOf(list.get()), Ints({1, 1, 2, 3, 2, 3}));
  Held other(MakeList({7, 8}));
  ASSERT_TRUE(ZnProperListAppendList(list.get(), other.get()));
  EXPECT_EQ(IntsOf(list.get()), Ints({1, 1, 2, 3, 2, 3, 7, 8}));
  Held small(MakeMutableList({4}));
  // Appending a list to itself adds the elements it had at the time of the call, so {4} grows to
  // {4, 4} and stops there.
  ASSERT_TRUE(ZnProperListAppendList(small.get(), small.get()));
  EXPECT_EQ(IntsOf(small.get()), Ints({4, 4}));
}

TEST(ProperListTest, PoppingHandsOverTheReference) {
  Held list(MakeMutableList({1, 2, 3}));
  Held front, back;
  ASSERT_TRUE(ZnProperListPopFront(list.get(), front.out()));
  EXPECT_EQ(ZnNumberFetchAsInteger(front.get()), 1);
  // The list held the sole reference to this number, since MakeMutableList had dropped its own. A
  // count of 1 after the pop shows that the reference moved to the caller, who must now release
  // it.
  EXPECT_EQ(ZnValueGetRetainCount(front.get()), 1u);
  ASSERT_TRUE(ZnProperListPopBack(list.get(), back.out()));
  EXPECT_EQ(ZnNumberFetchAsInteger(back.get()), 3);
  EXPECT_EQ(IntsOf(list.get()), Ints({2}));
  EXPECT_EQ(ZnProperListGetLength(list.get()), 1u);
}

TEST(ProperListTest, TypeQueries) {
  Held n(Num(1)), s(MakeString("s"));
  ZnValueRef mixed_values[] = {n.get(), s.get()};
  Held mixed, numbers(MakeList({1, 2}));
  ASSERT_TRUE(ZnProperListCreate(mixed_values, 2, mixed.out()));
  // Starts at a value that neither expected result uses, so the checks below can tell that the
  // code was really written.
  uint32_t code = 99;
  EXPECT_FALSE(ZnProperListIsHomogeneous(mixed.get(), &code));
  EXPECT_TRUE(ZnProperListIsHomogeneous(numbers.get(), &code));
  EXPECT_EQ(code, kZnValueTypeCodeNumber);
  // An empty list counts as homogeneous but has no element to take a type from, so the code
  // reported is 0.
  EXPECT_TRUE(ZnProperListIsHomogeneous(kZnEmptyProperList, &code));
  EXPECT_EQ(code, 0u);
  EXPECT_TRUE(ZnProperListIsListOfType(numbers.get(), kZnValueTypeCodeNumber));
  EXPECT_FALSE(ZnProperListIsListOfType(mixed.get(), kZnValueTypeCodeNumber));
  // With no element to contradict it, the empty list passes as a list of strings too.
  EXPECT_TRUE(ZnProperListIsListOfType(kZnEmptyProperList, kZnValueTypeCodeString));
}

TEST(ProperListTest, PrefixSuffixAndEquality) {
  Held list(MakeList({1, 2, 3, 4}));
  Held head(MakeList({1, 2})), tail(MakeList({3, 4})), other(MakeList({2, 3}));
  // Same elements as list but mutable, to show that mutability plays no part in equality or in the
  // hash.
  Held same(MakeMutableList({1, 2, 3, 4}));
  EXPECT_TRUE(ZnProperListBeginsWithList(list.get(), head.get()));
  EXPECT_FALSE(ZnProperListBeginsWithList(list.get(), tail.get()));
  EXPECT_TRUE(ZnProperListEndsWithList(list.get(), tail.get()));
  // The suffix asked for is longer than the list itself (4 against 2), which has to give false and
  // not read before the first element.
  EXPECT_FALSE(ZnProperListEndsWithList(head.get(), list.get()));
  EXPECT_TRUE(ZnProperListBeginsWithList(list.get(), kZnEmptyProperList));
  EXPECT_TRUE(ZnProperListIsEqualTo(list.get(), same.get()));
  EXPECT_FALSE(ZnProperListIsEqualTo(list.get(), other.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(list.get(), same.get()));
  // Pins the exact hash of this four-element list, so a change to how lists are hashed has to
  // change this number as well.
  EXPECT_EQ(ZnValueHash(list.get()), 4u);
  EXPECT_EQ(ZnValueHash(same.get()), ZnValueHash(list.get()));
}

TEST(ProperListTest, Sublists) {
  Held list(MakeList({0, 1, 2, 3, 4}));
  struct Case {
    uint32_t start, count;
    Ints expected;
  };
  // A count beyond the end is cut to what is left: {3, UINT32_MAX} gives {3, 4}, although 3 +
  // UINT32_MAX would wrap round to 2 in 32 bits. A start past the end, as in {9, 1}, gives an
  // empty list and still succeeds.
  const Case cases[] = {
      {1, 2, {1, 2}}, {3, UINT32_MAX, {3, 4}}, {9, 1, {}}, {0, 5, {0, 1, 2, 3, 4}}, {2, 0, {}},
  };
  for (const Case& c : cases) {
    Held sub;
    ASSERT_TRUE(ZnProperListCopySublist(list.get(), c.start, c.count, sub.out()));
    EXPECT_EQ(IntsOf(sub.get()), c.expected) << c.start << "," << c.count;
    EXPECT_FALSE(ZnProperListIsMutable(sub.get()));
  }
}

TEST(ProperListTest, ElementSearches) {
  Held list(MakeList({5, 6, 5, 7, 5}));
  Held five(Num(5)), seven(Num(7)), eight(Num(8));
  uint32_t offset = 0;
  EXPECT_TRUE(ZnProperListFirstIndexOfElementInRange(list.get(), five.get(), 1, UINT32_MAX, &offset));
  EXPECT_EQ(offset, 1u);  // index 2, relative to start 1
  // The range covers indices 0 to 3, which leaves out the 5 at index 4; the last match inside it
  // is index 2.
  EXPECT_TRUE(ZnProperListLastIndexOfElementInRange(list.get(), five.get(), 0, 4, &offset));
  EXPECT_EQ(offset, 2u);
  EXPECT_TRUE(ZnProperListFirstIndexOfElement(list.get(), seven.get(), 0, &offset));
  EXPECT_EQ(offset, 3u);
  EXPECT_FALSE(ZnProperListFirstIndexOfElement(list.get(), eight.get(), 0, &offset));
  // From index 4 only the final 5 remains, and the count of 10 running past the end is accepted.
  // The 7 at index 3 lies before the range.
  EXPECT_FALSE(ZnProperListFirstIndexOfElementInRange(list.get(), seven.get(), 4, 10, &offset));
  // Finding nothing is an ordinary false result: the failed searches above raise no error that a
  // caller would have to catch.
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST(ProperListTest, SublistSearches) {
  Held list(MakeList({1, 2, 1, 2, 3}));
  Held needle(MakeList({1, 2})), whole(MakeList({1, 2, 1, 2, 3})), absent(MakeList({2, 2}));
  uint32_t offset = 99;
  // An empty list is not found by a search, although ZnProperListBeginsWithList accepts it as a
  // prefix.
  EXPECT_FALSE(ZnProperListFirstOffsetOfListInRange(list.get(), kZnEmptyProperList, 0, UINT32_MAX, &offset));
  EXPECT_TRUE(ZnProperListFirstOffsetOfListInRange(list.get(), whole.get(), 0, UINT32_MAX, &offset));
  EXPECT_EQ(offset, 0u);
  // The search starts at 1, so the match at index 0 is passed over and the one at index 2 is
  // reported relative to the start: 2 - 1 = 1.
  EXPECT_TRUE(ZnProperListFirstOffsetOfList(list.get(), needle.get(), 1, &offset));
  EXPECT_EQ(offset, 1u);
  EXPECT_TRUE(ZnProperListLastOffsetOfListInRange(list.get(), needle.get(), 0, UINT32_MAX, &offset));
  EXPECT_EQ(offset, 2u);
  // A range of one element cannot contain a needle of two, even though the needle's first element
  // is there.
  EXPECT_FALSE(ZnProperListLastOffsetOfListInRange(list.get(), needle.get(), 0, 1, &offset));
  // The list contains 2 twice but not side by side, so {2, 2} has no match.
  EXPECT_FALSE(ZnProperListFirstOffsetOfList(list.get(), absent.get(), 0, &offset));
  EXPECT_FALSE(ZnErrorIsPending());
}

TEST(ProperListTest, ApplyAndMap) {
  Held list(MakeList({1, 2, 3}));
  int32_t sum = 0;
  EXPECT_TRUE(ZnProperListApply(
      list.get(),
      [](void* context, ZnValueRef element) {
        *static_cast<int32_t*>(context) += ZnNumberFetchAsInteger(element);
        // Returning true asks for the next element; Apply returns true when no callback has
        // stopped it.
        return true;
      },
      &sum));
  EXPECT_EQ(sum, 6);
  int32_t seen = 0;
  // The callback returns 1 < 2, then 2 < 2. The second result is false, so Apply stops there,
  // returns false itself and leaves the third element unvisited.
  EXPECT_FALSE(ZnProperListApply(
      list.get(),
      [](void* context, ZnValueRef) { return ++*static_cast<int32_t*>(context) < 2; }, &seen));
  EXPECT_EQ(seen, 2);

  Held doubled;
  ASSERT_TRUE(ZnProperListMap(
      list.get(),
      [](void*, ZnValueRef element, ZnValueRef* r_new) {
        // Each callback gives Map a new reference through r_new, and the finished list becomes its
        // owner.
        return ZnNumberCreateWithInteger(ZnNumberFetchAsInteger(element) * 2, r_new);
      },
      doubled.out(), nullptr));
  EXPECT_EQ(IntsOf(doubled.get()), Ints({2, 4, 6}));
  EXPECT_FALSE(ZnProperListIsMutable(doubled.get()));

  // A failing callback releases what was made so far (checked by the leak checker).
  Held failed;
  EXPECT_FALSE(ZnProperListMap(
      list.get(),
      [](void*, ZnValueRef element, ZnValueRef* r_new) {
        // The first two elements succeed, so Map already owns two new numbers when the third
        // callback fails.
        if (ZnNumberFetchAsInteger(element) == 3) return ZnErrorThrowGeneric(nullptr);
        return ZnNumberCreateWithInteger(0, r_new);
      },
      failed.out(), nullptr));
  ZnErrorRef error = nullptr;
  // Catching takes the error out of the pending state, so it cannot show up in a later check, and
  // hands over a reference that has to be released.
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
}

TEST(ProperListTest, PlainSort) {
  Held list(MakeMutableList({5, 3, 9, 1, 7}));
  // This comparator gets pointers to the elements, so each has to be dereferenced, unlike the
  // values passed to CompareKeys. Subtraction gives the sign, and values this small cannot
  // overflow it.
  ASSERT_TRUE(ZnProperListSort(list.get(), false, [](const ZnValueRef* a, const ZnValueRef* b) {
    return ZnNumberFetchAsInteger(*a) - ZnNumberFetchAsInteger(*b);
  }));
  EXPECT_EQ(IntsOf(list.get()), Ints({1, 3, 5, 7, 9}));
}

// Pairs (key, tag) encoded as key * 100 + tag; compared by key alone.
int32_t CompareKeys(void* context, ZnValueRef left, ZnValueRef right) {
  // The context is the caller's counter, which lets a test see that the comparator was really
  // used.
  ++*static_cast<int*>(context);
  // Integer division drops the tag: 301 / 100 and 306 / 100 are both 3, so the two compare as
  // equal and only stability decides their order.
  return ZnNumberFetchAsInteger(left) / 100 - ZnNumberFetchAsInteger(right) / 100;
}

TEST(ProperListTest, StableSortKeepsEqualKeysInOrder) {
  const std::initializer_list<int32_t> pairs = {301, 102, 303, 204, 105, 306, 207, 108, 309};
  struct Case {
    bool descending;
    Ints expected;
  };
  // Descending order reverses the keys but not the ties: 301 still comes before 309. Reversing the
  // ascending result would put 309 first and break this.
  const Case cases[] = {
      {false, {102, 105, 108, 204, 207, 301, 303, 306, 309}},
      {true, {301, 303, 306, 309, 204, 207, 102, 105, 108}},
  };
  for (const Case& c : cases) {
    Held list(MakeMutableList(pairs));
    int calls = 0;
    ASSERT_TRUE(ZnProperListStableSort(list.get(), c.descending, CompareKeys, &calls));
    EXPECT_EQ(IntsOf(list.get()), c.expected) << c.descending;
    EXPECT_GT(calls, 0);
  }
  // All keys equal: the order is unchanged.
  Held same(MakeMutableList({101, 102, 103, 104}));
  int calls = 0;
  // Asking for descending order makes this stricter, since a sort that simply reversed its output
  // would give 104 first.
  ASSERT_TRUE(ZnProperListStableSort(same.get(), true, CompareKeys, &calls));
  EXPECT_EQ(IntsOf(same.get()), Ints({101, 102, 103, 104}));
  // Sorting a shared list leaves its immutable copy alone.
  Held base(MakeMutableList({3, 1, 2}));
  Held copy;
  ASSERT_TRUE(ZnProperListCopy(base.get(), copy.out()));
  ASSERT_TRUE(ZnProperListStableSort(base.get(), false, CompareKeys, &calls));
  EXPECT_EQ(IntsOf(copy.get()), Ints({3, 1, 2}));
}

TEST(ProperListTest, Description) {
  Held list(MakeList({1, 2}));
  Held text;
  ASSERT_TRUE(ZnValueCopyDescription(list.get(), text.out()));
  Held one, two;
  Held n1(Num(1)), n2(Num(2));
  ASSERT_TRUE(ZnValueCopyDescription(n1.get(), one.out()));
  ASSERT_TRUE(ZnValueCopyDescription(n2.get(), two.out()));
  // Built from the elements' own descriptions, so the test fixes the brackets and the separator
  // but not how a number is written.
  std::string expected = std::string("[") + ZnStringGetCString(one.get()) + ", " + ZnStringGetCString(two.get()) + "]";
  EXPECT_STREQ(ZnStringGetCString(text.get()), expected.c_str());
  Held empty;
  ASSERT_TRUE(ZnValueCopyDescription(kZnEmptyProperList, empty.out()));
  EXPECT_TRUE(ZnStringIsEqualToCString(empty.get(), "[]", 0));
}

TEST(ProperListTest, CopiesAndMutableCopies) {
  Held list(MakeMutableList({1, 2}));
  Held copy;
  ASSERT_TRUE(ZnProperListCopy(list.get(), copy.out()));
  Held three(Num(3));
  // The list is edited after the copy was taken; the copy must keep {1, 2} whether or not the two
  // shared storage until now.
  ASSERT_TRUE(ZnProperListPushElementOntoBack(list.get(), three.get()));
  EXPECT_EQ(IntsOf(copy.get()), Ints({1, 2}));
  EXPECT_EQ(IntsOf(list.get()), Ints({1, 2, 3}));

  Held m1, m2;
  // Two mutable copies of one immutable list: popping from the first must leave both the second
  // and the source as they were.
  ASSERT_TRUE(ZnProperListMutableCopy(copy.get(), m1.out()));
  ASSERT_TRUE(ZnProperListMutableCopy(copy.get(), m2.out()));
  EXPECT_TRUE(ZnProperListIsMutable(m1.get()));
  Held popped;
  ASSERT_TRUE(ZnProperListPopFront(m1.get(), popped.out()));
  EXPECT_EQ(IntsOf(m1.get()), Ints({2}));
  EXPECT_EQ(IntsOf(m2.get()), Ints({1, 2}));
  EXPECT_EQ(IntsOf(copy.get()), Ints({1, 2}));

  // Raw references are used from here on because each AndRelease call uses up the one it is given.
  // A Held would release it a second time.
  ZnProperListRef only = MakeMutableList({4});
  ZnProperListRef frozen = nullptr;
  ASSERT_TRUE(ZnProperListCopyAndRelease(only, &frozen));
  // With a single holder there is nobody to protect from the change, so the list is frozen in
  // place and keeps its address.
  EXPECT_EQ(frozen, only);
  EXPECT_FALSE(ZnProperListIsMutable(frozen));
  ZnProperListRef thawed = nullptr;
  ASSERT_TRUE(ZnProperListMutableCopyAndRelease(frozen, &thawed));
  EXPECT_EQ(thawed, frozen);
  EXPECT_TRUE(ZnProperListIsMutable(thawed));
  // One reference has passed through all three names, so a single release ends it.
  ZnValueRelease(thawed);
}

TEST(ProperListTest, FirstEditTakesOverAnUnsharedTarget) {
  Held one(Num(1));
  ZnValueRef values[] = {one.get()};
  ZnProperListRef base = nullptr;
  ASSERT_TRUE(ZnProperListCreate(values, 1, &base));
  Held m;
  ASSERT_TRUE(ZnProperListMutableCopy(base, m.out()));
  // The count is one for the Held and one for base. Making the mutable copy added none, so m
  // refers to base's elements at this point instead of holding its own.
  EXPECT_EQ(ZnValueGetRetainCount(one.get()), 2u);
  // Leaves m as the sole holder of the list it refers to, which is the condition for the takeover
  // below.
  ZnValueRelease(base);
  // The only holder of the target takes its array: no element is retained again.
  ASSERT_TRUE(ZnProperListRemoveElements(m.get(), 0, 0));
  EXPECT_EQ(ZnValueGetRetainCount(one.get()), 2u);
  // A shared target has its references copied.
  Held frozen;
  ASSERT_TRUE(ZnProperListCopy(m.get(), frozen.out()));
  Held two(Num(2));
  ASSERT_TRUE(ZnProperListPushElementOntoBack(m.get(), two.get()));
  // The Held, frozen and m now have one reference each: the push gave m an array of its own
  // because frozen shares the old one.
  EXPECT_EQ(ZnValueGetRetainCount(one.get()), 3u);
  EXPECT_EQ(IntsOf(frozen.get()), Ints({1}));
  EXPECT_EQ(IntsOf(m.get()), Ints({1, 2}));
}

TEST(ProperListTest, EditingAnImmutableListFails) {
  Held list(MakeList({1}));
  Held two(Num(2));
  // Editing an immutable list is an error and not just a false result, so something is pending and
  // has to be caught.
  EXPECT_FALSE(ZnProperListPushElementOntoBack(list.get(), two.get()));
  ZnErrorRef error = nullptr;
  ASSERT_TRUE(ZnErrorCatch(&error));
  ZnValueRelease(error);
  EXPECT_EQ(IntsOf(list.get()), Ints({1}));
}

}  // namespace
