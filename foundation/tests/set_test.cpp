// Sets: limbs and their growth, membership, the set algebra, iteration,
// hashing and equality across limb counts, descriptions and copies.
#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "foundation/foundation.h"
#include "foundation/set.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

// The caller gets a reference it must release, which the tests do by putting it in a Held. EXPECT
// is used here because ASSERT needs a function returning void; after a failed create the helper
// returns null and the test goes on.
ZnSetRef MakeSet(std::initializer_list<uint32_t> indices) {
  ZnSetRef set = nullptr;
  EXPECT_TRUE(ZnSetCreateWithIndices(indices.begin(), static_cast<uint32_t>(indices.size()), &set));
  return set;
}

// Adds the indices one at a time, so the limbs grow through ZnSetIncludeIndex. With an empty list
// the result is an empty set that can still be edited, unlike MakeSet({}).
ZnSetRef MakeMutableSet(std::initializer_list<uint32_t> indices) {
  ZnSetRef set = nullptr;
  EXPECT_TRUE(ZnSetCreateMutable(&set));
  for (uint32_t i : indices) EXPECT_TRUE(ZnSetIncludeIndex(set, i));
  return set;
}

// A set that owns exactly the given limbs.
ZnSetRef MakeSetWithLimbs(std::initializer_list<uint32_t> limbs) {
  void* block = nullptr;
  // The list's own array is gone after the call, so the set is given a heap copy to own. This size
  // is in bytes, while the create call below takes a count of limbs.
  EXPECT_TRUE(ZnMemoryAllocateCopy(limbs.begin(), sizeof(uint32_t) * limbs.size(), &block));
  ZnSetRef set = nullptr;
  EXPECT_TRUE(ZnSetCreateWithLimbsAndRelease(static_cast<uint32_t*>(block), static_cast<uint32_t>(limbs.size()), &set));
  return set;
}

// The position is a cursor: each successful call stores a member in index and moves the cursor
// past it. The index needs no start value because it is read only after a call returned true.
std::vector<uint32_t> MembersOf(ZnSetRef set) {
  std::vector<uint32_t> out;
  uint32_t position = 0, index;
  while (ZnSetIterate(set, &position, &index)) out.push_back(index);
  return out;
}

// The characters are copied into the std::string before Held releases the text at the end of the
// function.
std::string DescriptionOf(ZnValueRef value) {
  Held text;
  EXPECT_TRUE(ZnValueCopyDescription(value, text.out()));
  return ZnStringGetCString(text.get());
}

using Members = std::vector<uint32_t>;

TEST(SetTest, IncludingGrowsTheLimbs) {
  Held set(MakeMutableSet({}));
  ASSERT_TRUE(ZnSetIncludeIndex(set.get(), 40));
  // Two limbs with bit 8 of the second set: equal to a set built from limbs.
  Held limbs(MakeSetWithLimbs({0, 1u << 8}));
  EXPECT_TRUE(ZnSetIsEqualTo(set.get(), limbs.get()));
  EXPECT_TRUE(ZnSetContainsIndex(set.get(), 40));
  // 41 falls in the second limb, where its bit is clear. 1000 would be in limb 31, which the set
  // does not have, and is simply no member.
  EXPECT_FALSE(ZnSetContainsIndex(set.get(), 41));
  EXPECT_FALSE(ZnSetContainsIndex(set.get(), 1000));
  // The hash covers the limbs as raw bytes: two limbs of 4 bytes make 8.
  EXPECT_EQ(ZnValueHash(set.get()), ZnHashBytes((const uint32_t[]){0, 1u << 8}, 8));
  ASSERT_TRUE(ZnSetExcludeIndex(set.get(), 40));
  // Excluding an index far beyond the limbs succeeds and changes nothing.
  ASSERT_TRUE(ZnSetExcludeIndex(set.get(), 5000));
  EXPECT_TRUE(ZnSetIsEmpty(set.get()));
}

TEST(SetTest, TrailingZeroLimbsDoNotMatter) {
  Held one(MakeSetWithLimbs({0x5}));
  Held three(MakeSetWithLimbs({0x5, 0, 0}));
  // Compared both ways, so the set with more limbs is once the left and once the right operand.
  EXPECT_TRUE(ZnSetIsEqualTo(one.get(), three.get()));
  EXPECT_TRUE(ZnSetIsEqualTo(three.get(), one.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(one.get(), three.get()));
  // Equal sets must hash alike, so the hash has to leave out the two trailing zero limbs.
  EXPECT_EQ(ZnValueHash(one.get()), ZnValueHash(three.get()));
  Held zeros(MakeSetWithLimbs({0, 0}));
  EXPECT_TRUE(ZnSetIsEmpty(zeros.get()));
  Held empty(MakeSet({}));
  EXPECT_TRUE(ZnSetIsEqualTo(zeros.get(), empty.get()));
  EXPECT_EQ(ZnValueHash(zeros.get()), ZnValueHash(empty.get()));
}

TEST(SetTest, EmptySetIsShared) {
  Held a(MakeSet({})), b(MakeSet({}));
  // Pointers are compared: both calls give one object. It has to be immutable, as an edit would
  // reach all its holders.
  EXPECT_EQ(a.get(), b.get());
  EXPECT_FALSE(ZnSetIsMutable(a.get()));
  EXPECT_TRUE(ZnSetIsEmpty(a.get()));
  EXPECT_FALSE(ZnValueIsEmpty(a.get()));  // the value core counts no set as empty
  EXPECT_EQ(ZnTypeInfoGetDefault(kZnSetTypeInfo), a.get());
}

TEST(SetTest, IterationGivesMembersInOrder) {
  Held set(MakeSet({35, 3}));
  uint32_t position = 0, index = 0;
  ASSERT_TRUE(ZnSetIterate(set.get(), &position, &index));
  EXPECT_EQ(index, 3u);
  ASSERT_TRUE(ZnSetIterate(set.get(), &position, &index));
  EXPECT_EQ(index, 35u);
  EXPECT_FALSE(ZnSetIterate(set.get(), &position, &index));
  // The cursor rests one past the last member found, 35 + 1.
  EXPECT_EQ(position, 36u);
  // The first and last bit of each of three limbs, where a slip in the shift or the limb step
  // would show.
  Held edges(MakeSet({0, 31, 32, 63, 64, 95}));
  EXPECT_EQ(MembersOf(edges.get()), Members({0, 31, 32, 63, 64, 95}));
  // A walk may start at any position, and the start itself counts: from 32 the next member is 32,
  // not 63.
  position = 32;
  ASSERT_TRUE(ZnSetIterate(edges.get(), &position, &index));
  EXPECT_EQ(index, 32u);
  position = 1000;
  EXPECT_FALSE(ZnSetIterate(edges.get(), &position, &index));
}

TEST(SetTest, MembershipBetweenSets) {
  Held big(MakeSet({1, 2, 3, 40, 70}));
  Held sub(MakeSet({2, 40}));
  Held other(MakeSet({5, 100}));
  Held far(MakeSet({100}));
  EXPECT_TRUE(ZnSetContains(big.get(), sub.get()));
  EXPECT_FALSE(ZnSetContains(sub.get(), big.get()));
  // 100 is in limb 3 while the highest member of big, 70, is in limb 2, so the set asked about has
  // more limbs than the container.
  EXPECT_FALSE(ZnSetContains(big.get(), far.get()));
  EXPECT_TRUE(ZnSetContains(big.get(), Held(MakeSet({})).get()));
  EXPECT_TRUE(ZnSetIntersects(big.get(), sub.get()));
  // The members 5 and 1, 2, 3 share the first limb but no bit, so overlap is judged by bits and
  // not by limbs.
  EXPECT_FALSE(ZnSetIntersects(big.get(), other.get()));
}

TEST(SetTest, AlgebraTable) {
  struct Case {
    const char* name;
    bool (*op)(ZnSetRef, ZnSetRef);
    Members expected;
  };
  const Case cases[] = {
      {"union", ZnSetUnion, {1, 5, 40, 70, 100}},
      {"intersect", ZnSetIntersect, {40}},
      {"difference", ZnSetDifference, {1, 5}},
  };
  for (const Case& c : cases) {
    // The operation edits its left operand in place, so each case builds a new one. The left set
    // has two limbs and the right one four: the union must grow, and the other two operations meet
    // a longer right operand.
    Held left(MakeMutableSet({1, 5, 40}));
    Held right(MakeSet({40, 70, 100}));
    ASSERT_TRUE(c.op(left.get(), right.get())) << c.name;
    EXPECT_EQ(MembersOf(left.get()), c.expected) << c.name;
    EXPECT_EQ(MembersOf(right.get()), Members({40, 70, 100}));
  }
}

TEST(SetTest, IntersectShrinksToTheSmallerCount) {
  // Members 0 to 3, 32 to 35 and 64 to 67; the intersection with 0x3 keeps only 0 and 1.
  Held three(MakeSetWithLimbs({0xF, 0xF, 0xF}));
  Held wide;
  ASSERT_TRUE(ZnSetMutableCopy(three.get(), wide.out()));
  Held one(MakeSetWithLimbs({0x3}));
  ASSERT_TRUE(ZnSetIntersect(wide.get(), one.get()));
  EXPECT_EQ(MembersOf(wide.get()), Members({0, 1}));
  // One limb is left: a member beyond it can be added again from zero.
  ASSERT_TRUE(ZnSetIncludeIndex(wide.get(), 33));
  // Had the dropped limb come back with its old 0xF, 32, 34 and 35 would appear here too.
  EXPECT_EQ(MembersOf(wide.get()), Members({0, 1, 33}));
  Held empty_result;
  ASSERT_TRUE(ZnSetCreateMutable(empty_result.out()));
  ASSERT_TRUE(ZnSetIntersect(wide.get(), empty_result.get()));
  EXPECT_TRUE(ZnSetIsEmpty(wide.get()));
}

TEST(SetTest, ImmutableSetsRefuseEditsWithoutError) {
  Held set(MakeSet({1}));
  Held other(MakeSet({2}));
  EXPECT_FALSE(ZnSetIncludeIndex(set.get(), 2));
  EXPECT_FALSE(ZnSetExcludeIndex(set.get(), 1));
  EXPECT_FALSE(ZnSetUnion(set.get(), other.get()));
  EXPECT_FALSE(ZnSetIntersect(set.get(), other.get()));
  EXPECT_FALSE(ZnSetDifference(set.get(), other.get()));
  // A refused edit is told only by the false result, so callers cannot rely on a pending error to
  // notice it.
  EXPECT_FALSE(ZnErrorIsPending());
  EXPECT_EQ(MembersOf(set.get()), Members({1}));
}

TEST(SetTest, Descriptions) {
  struct Case {
    // The arrays behind these lists live as long as the table that is initialized with them. A
    // Case copied out to something longer-lived would point at dead storage.
    std::initializer_list<uint32_t> members;
    const char* expected;
  };
  const Case cases[] = {
      {{}, "{}"}, {{1, 3}, "{1,3}"}, {{7, 1, 5}, "{1,5,7}"}, {{0}, "{0}"}, {{100, 32}, "{32,100}"},
  };
  for (const Case& c : cases) {
    Held set(MakeSet(c.members));
    EXPECT_EQ(DescriptionOf(set.get()), c.expected);
  }
}

TEST(SetTest, SingletonAndCopies) {
  Held single;
  ASSERT_TRUE(ZnSetCreateSingleton(9, single.out()));
  EXPECT_EQ(MembersOf(single.get()), Members({9}));
  EXPECT_FALSE(ZnSetIsMutable(single.get()));

  Held same;
  ASSERT_TRUE(ZnSetCopy(single.get(), same.out()));
  // Copying an immutable set gives the same object with one more reference.
  EXPECT_EQ(same.get(), single.get());

  Held m;
  ASSERT_TRUE(ZnSetMutableCopy(single.get(), m.out()));
  EXPECT_NE(m.get(), single.get());
  ASSERT_TRUE(ZnSetIncludeIndex(m.get(), 10));
  EXPECT_EQ(MembersOf(single.get()), Members({9}));

  Held frozen;
  // Copying a mutable set takes an immutable snapshot, so 11, added afterwards, is not in it.
  ASSERT_TRUE(ZnSetCopy(m.get(), frozen.out()));
  ASSERT_TRUE(ZnSetIncludeIndex(m.get(), 11));
  EXPECT_EQ(MembersOf(frozen.get()), Members({9, 10}));
  EXPECT_FALSE(ZnSetIsMutable(frozen.get()));

  // Plain pointers instead of Held, because the calls below consume the reference they are given
  // and a Held would release it a second time.
  ZnSetRef only = MakeMutableSet({4});
  ZnSetRef out = nullptr;
  ASSERT_TRUE(ZnSetCopyAndRelease(only, &out));
  // With a single reference nobody else can see the change, so the set is switched to immutable in
  // place and back again below, without a new object.
  EXPECT_EQ(out, only);
  EXPECT_FALSE(ZnSetIsMutable(out));
  ZnSetRef again = nullptr;
  ASSERT_TRUE(ZnSetMutableCopyAndRelease(out, &again));
  EXPECT_EQ(again, out);
  EXPECT_TRUE(ZnSetIsMutable(again));
  // One reference has passed through both calls, and only, out and again are the same pointer, so
  // a single release ends it.
  ZnValueRelease(again);
}

}  // namespace
