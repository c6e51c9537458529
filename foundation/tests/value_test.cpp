// The value core: hashing, memory, reference counting, uniquing, custom
// values, null and the booleans.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/foundation.h"
#include "value/uniquing_table.h"
#include "value/value_private.h"

namespace {

// Compares the hash functions with fixed numbers, then exercises the memory helpers, reference
// counts, shared constants, uniquing table and custom values through their public calls. The
// uniquing tests take no table argument: they all work on one table shared by the process and read
// back its slot index, used count and capacity. For that reason they compare against counts read
// during the test, not absolute ones. References taken here are dropped again, because an interned
// value stays in the table until its last release and would otherwise still occupy a slot in the
// tests that follow.
TEST(ValueHash, ElfHashOfBytes) {
  struct Case {
    const char* text;
    uint32_t hash;
  };
  // Seven characters are the shortest of these texts to reach the top four bits. "abcdef" gives
  // 0x6789ab6; adding "g" gives 0x6789abc7, whose leading 6 is folded into the low byte (0xc7 ^
  // 0x60 = 0xa7) and cleared, leaving 0x0789aba7.
  const Case cases[] = {{"", 0}, {"a", 0x61}, {"printf", 0x077905a6}, {"abcdefg", 0x0789aba7}};
  for (const Case& c : cases) EXPECT_EQ(ZnHashBytes(c.text, std::strlen(c.text)), c.hash) << c.text;
}

// Input is consumed four bytes at a time and a shorter tail is dropped, so "efg" changes nothing,
// either after "abcd" or on its own, where the seed 0x1234 comes back untouched. A caller that
// splits its data at other places than multiples of four gets a different hash.
TEST(ValueHash, StreamHashMixesWholeWordsOnly) {
  EXPECT_EQ(ZnHashBytesStream(0, "abcdefg", 7), ZnHashBytesStream(0, "abcd", 4));
  EXPECT_EQ(ZnHashBytesStream(0, "abcd", 4), 0x67894u);
  EXPECT_EQ(ZnHashBytesStream(0x1234, "efg", 3), 0x1234u);
}

// A real that is a whole number has to hash like the equal integer, or the two could not be found
// under one another in a hash table. The sign is dropped first, so 5 and -5 collide on purpose of
// the assertion below.
TEST(ValueHash, IntegralRealsHashLikeIntegers) {
  EXPECT_EQ(ZnHashDouble(5.0), ZnHashInteger(5));
  EXPECT_EQ(ZnHashDouble(5.0), ZnHashInteger(-5));
  EXPECT_EQ(ZnHashDouble(-5.0), ZnHashInteger(5));
  EXPECT_EQ(ZnHashInteger(5), 5u * 0x9E3779B1u);
  // The magnitude of the smallest integer, 0x80000000, does not fit in int32_t, so it must be
  // formed in unsigned arithmetic.
  EXPECT_EQ(ZnHashInteger(std::numeric_limits<int32_t>::min()), 0x80000000u * 0x9E3779B1u);
  // A fraction is scaled to the 32-bit range: 0.25 * 4294967295 is 1073741823.75, truncated to
  // 1073741823.
  EXPECT_EQ(ZnHashDouble(0.25), static_cast<uint32_t>(0.25 * 4294967295.0));
  // Infinity and NaN have no defined conversion to uint32_t, so they hash to the fixed value 0.
  EXPECT_EQ(ZnHashDouble(std::numeric_limits<double>::infinity()), 0u);
  EXPECT_EQ(ZnHashDouble(std::nan("")), 0u);
}

// The addresses differ only in bit 32. Hashing the low half alone would make them equal. The
// pointers are never dereferenced.
TEST(ValueHash, PointersFoldBothHalves) {
  const void* low = reinterpret_cast<const void*>(uintptr_t{0x12345678});
  const void* high = reinterpret_cast<const void*>(uintptr_t{0x0000000100000000ull} | 0x12345678);
  EXPECT_EQ(ZnHashPointer(low), 0x12345678u * 0x9E3779B1u);
  EXPECT_NE(ZnHashPointer(low), ZnHashPointer(high));
}

// A request for zero bytes still has to give a block of at least four writable bytes, after an
// allocation as after a reallocation; ZnMemoryNew must also clear them.
TEST(ValueMemory, ZeroSizedBlocksAreUsable) {
  void* block = nullptr;
  ASSERT_TRUE(ZnMemoryAllocate(0, &block));
  std::memset(block, 0xAB, 4);
  ASSERT_TRUE(ZnMemoryReallocate(block, 0, &block));
  ZnMemoryDeallocate(block);
  ASSERT_TRUE(ZnMemoryNew(0, &block));
  EXPECT_EQ(std::memcmp(block, "\0\0\0\0", 4), 0);
  ZnMemoryDelete(block);
}

TEST(ValueMemory, ResizedArraysZeroTheirNewElements) {
  void* block = nullptr;
  size_t count = 0;
  ASSERT_TRUE(ZnMemoryNewArrayWithCount(2, sizeof(uint32_t), &block, &count));
  static_cast<uint32_t*>(block)[0] = 7;
  static_cast<uint32_t*>(block)[1] = 8;
  // Both the block and the count are updated in place, so the old pointer must not be kept across
  // the call. Growing from 2 to 5 elements keeps 7 and 8 and clears the 12 bytes behind them.
  ASSERT_TRUE(ZnMemoryResizeArray(5, sizeof(uint32_t), &block, &count));
  EXPECT_EQ(count, 5u);
  const uint32_t expected[] = {7, 8, 0, 0, 0};
  EXPECT_EQ(std::memcmp(block, expected, sizeof expected), 0);
  ZnMemoryDeleteArray(block);
  EXPECT_EQ(ZnMemoryCompare("ab", "ac", 2), -1);
  // Bytes compare as unsigned: 0xff is above 0x01, where signed characters would put it below. The
  // result is exactly 1, not the difference of 254.
  EXPECT_EQ(ZnMemoryCompare("\xff", "\x01", 1), 1);
  EXPECT_TRUE(ZnMemoryIsEqual("ab", "ab", 2));
}

// Creation hands over one reference, and a retain returns the same pointer with the count raised.
// The last release here balances the creation.
TEST(ValueCore, ReleaseOfNullIsIgnoredAndCountsMove) {
  ZnValueRelease(nullptr);
  ZnNumberRef number;
  ASSERT_TRUE(ZnNumberCreateWithInteger(42, &number));
  EXPECT_EQ(ZnValueGetRetainCount(number), 1u);
  EXPECT_EQ(ZnValueRetain(number), number);
  EXPECT_EQ(ZnValueGetRetainCount(number), 2u);
  ZnValueRelease(number);
  EXPECT_EQ(ZnValueGetRetainCount(number), 1u);
  ZnValueRelease(number);
}

TEST(ValueCore, NullAndBooleans) {
  EXPECT_EQ(ZnValueGetTypeCode(kZnNull), kZnValueTypeCodeNull);
  EXPECT_EQ(ZnValueGetTypeCode(kZnTrue), kZnValueTypeCodeBoolean);
  EXPECT_EQ(ZnValueHash(kZnNull), 0xDEADBEEFu);
  EXPECT_EQ(ZnValueHash(kZnTrue), 0xFEEDBEEFu);
  EXPECT_EQ(ZnValueHash(kZnFalse), 0xDEADFEEDu);
  EXPECT_FALSE(ZnValueIsEqualTo(kZnTrue, kZnFalse));
  EXPECT_TRUE(ZnValueIsUnique(kZnNull) && ZnValueIsUnique(kZnTrue) && ZnValueIsUnique(kZnFalse));
  ZnBooleanRef boolean;
  // Creating a boolean gives the shared constant instead of a new cell, yet the caller still owns
  // a reference and must release it.
  ASSERT_TRUE(ZnBooleanCreateWithBool(true, &boolean));
  EXPECT_EQ(boolean, kZnTrue);
  ZnValueRelease(boolean);
  ZnStringRef text;
  ASSERT_TRUE(ZnValueCopyDescription(kZnNull, &text));
  EXPECT_TRUE(ZnStringIsEqualToCString(text, "<null>", kZnStringOptionExact));
  ZnValueRelease(text);
  ASSERT_TRUE(ZnValueCopyDescription(kZnFalse, &text));
  EXPECT_TRUE(ZnStringIsEqualToCString(text, "false", kZnStringOptionExact));
  ZnValueRelease(text);
}

// Emptiness means null or no content, not falsehood: false and zero are not empty.
TEST(ValueCore, EmptinessByType) {
  EXPECT_TRUE(ZnValueIsEmpty(kZnNull));
  EXPECT_FALSE(ZnValueIsEmpty(kZnFalse));
  EXPECT_FALSE(ZnValueIsEmpty(kZnZero));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyString));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyName));
  EXPECT_TRUE(ZnValueIsEmpty(kZnEmptyArray));
  EXPECT_FALSE(ZnValueIsEmpty(kZnTrueString));
  EXPECT_TRUE(ZnValueIsArray(kZnEmptyArray));
  EXPECT_FALSE(ZnValueIsArray(kZnEmptyString));
}

TEST(ValueCore, CopyOfImmutableValuesIsTheValueItself) {
  ZnValueRef copy;
  ASSERT_TRUE(ZnValueCopy(kZnOne, &copy));
  EXPECT_EQ(copy, kZnOne);
  ZnValueRelease(copy);
  EXPECT_FALSE(ZnValueIsMutable(kZnOne));
  // A value with no mutable form is refused without raising an error, so the false result is the
  // only sign of it. Nothing is handed over, and copy is not released again.
  EXPECT_FALSE(ZnValueMutableCopy(kZnOne, &copy));
  EXPECT_FALSE(ZnErrorIsPending());
}

// The remainder by multiplication is the remainder, for every capacity.
TEST(UniquingTable, SlotOfAHashIsItsRemainder) {
  const uint32_t hashes[] = {0u, 1u, 2u, 3u, 7u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFEu, 0xFFFFFFFFu, 0x811C9DC5u,
                             123456789u, 2166136261u, 4294967291u};
  // Index 0 is left out because its capacity is 0, which has no remainder.
  for (uint32_t index = 1; index < 40; ++index) {
    uint32_t capacity = kZnHashTableCapacities[index];
    for (uint32_t hash : hashes) EXPECT_EQ(ZnHashTableSlotOf(hash, index), hash % capacity) << hash << " " << capacity;
    uint32_t hash = 0x9E3779B9u;
    for (int i = 0; i < 2000; ++i) {
      // The unsigned product wraps modulo 2^32, which gives the same sequence of hashes on every
      // run and makes a mismatch repeatable.
      hash = hash * 1664525u + 1013904223u;
      ASSERT_EQ(ZnHashTableSlotOf(hash, index), hash % capacity) << hash << " " << capacity;
      ASSERT_EQ(ZnHashTableSlotOf(capacity * (hash % 7) + (hash % capacity), index), hash % capacity);
    }
  }
}

TEST(UniquingTable, CapacityIndexForCounts) {
  struct Case {
    uint32_t count;
    uint32_t capacity;
  };
  // A full table of 3 grows to 7 for a fourth value; one of 127 to 251.
  const Case cases[] = {{0, 0}, {1, 3}, {3, 3}, {4, 7}, {7, 13}, {12, 23}, {119, 251}, {128, 251}};
  for (const Case& c : cases)
    EXPECT_EQ(kZnHashTableCapacities[ZnHashTableCapacityIndexFor(c.count)], c.capacity) << c.count;
}

TEST(UniquingTable, EqualStringsShareOneCellAndDeletedSlotsAreReused) {
  ZnStringRef first, second, unique_first, unique_second;
  ASSERT_TRUE(ZnStringCreateWithCString("uniquing probe text", &first));
  ASSERT_TRUE(ZnStringCreateWithCString("uniquing probe text", &second));
  ASSERT_NE(first, second);
  // An immutable string is itself marked and stored.
  ASSERT_TRUE(ZnValueInter(first, &unique_first));
  // The second string is only looked up: the result is the first cell with one more reference, and
  // the second cell stays outside the table.
  ASSERT_TRUE(ZnValueInter(second, &unique_second));
  EXPECT_EQ(unique_first, unique_second);
  EXPECT_EQ(unique_first, first);
  EXPECT_TRUE(ZnValueIsUnique(unique_first));
  int64_t slot = ZnUniquingTableSlotIndexOf(unique_first);
  ASSERT_GE(slot, 0);
  uint32_t used = ZnUniquingTableUsedCount();
  // Four references are outstanding, two from creation and two from interning. The cell leaves the
  // table only when the three on the first string are gone.
  ZnValueRelease(second);
  ZnValueRelease(unique_second);
  ZnValueRelease(unique_first);
  ZnValueRelease(first);
  EXPECT_EQ(ZnUniquingTableUsedCount(), used - 1);

  ZnStringRef again, unique_again;
  ASSERT_TRUE(ZnStringCreateWithCString("uniquing probe text", &again));
  // This call consumes the reference to again, so only the interned result is left to release. The
  // equal text has the same hash and lands in the slot that was just vacated.
  ASSERT_TRUE(ZnValueInterAndRelease(again, &unique_again));
  EXPECT_EQ(ZnUniquingTableSlotIndexOf(unique_again), slot);
  ZnValueRelease(unique_again);
}

TEST(UniquingTable, GrowsOnlyWhenEverySlotIsLive) {
  // The references are held until the end, since a released number would free its slot and the
  // table might never fill.
  ZnValueRef numbers[400];
  uint32_t grown_at_used = 0, old_capacity = ZnUniquingTableCapacity(), new_capacity = 0;
  int made = 0;
  for (; made < 400 && new_capacity == 0; ++made) {
    ZnNumberRef number;
    ASSERT_TRUE(ZnNumberCreateWithInteger(1000000 + made, &number));
    // Read before interning, so that at the moment of growth it tells how many values the old
    // table held without the new one.
    uint32_t used_before = ZnUniquingTableUsedCount();
    ASSERT_TRUE(ZnValueInterAndRelease(number, &numbers[made]));
    if (ZnUniquingTableCapacity() != old_capacity) {
      grown_at_used = used_before;
      new_capacity = ZnUniquingTableCapacity();
    }
  }
  ASSERT_NE(new_capacity, 0u);
  // Deleted slots left by earlier tests are reused first, so the table grows
  // only when it holds nothing but live values.
  EXPECT_EQ(grown_at_used, old_capacity);
  EXPECT_EQ(new_capacity, kZnHashTableCapacities[ZnHashTableCapacityIndexFor(grown_at_used + 1)]);
  // The loop counts the number that caused the growth too, so made covers every reference taken.
  for (int i = 0; i < made; ++i) ZnValueRelease(numbers[i]);
}

// A stored value must not change, or its hash would no longer match its slot. The mutable array is
// therefore copied, stays unmarked itself, and both arrays are released separately.
TEST(UniquingTable, InterningAMutableArrayStoresAnImmutableCopy) {
  ZnArrayRef mutable_array, unique;
  ASSERT_TRUE(ZnArrayCreateMutable(&mutable_array));
  ASSERT_TRUE(ZnArrayStoreValue(mutable_array, false, kZnTrueName, kZnOne));
  ASSERT_TRUE(ZnValueInter(mutable_array, &unique));
  EXPECT_NE(unique, mutable_array);
  EXPECT_FALSE(ZnArrayIsMutable(unique));
  EXPECT_TRUE(ZnValueIsUnique(unique));
  EXPECT_FALSE(ZnValueIsUnique(mutable_array));
  ZnValueRelease(unique);
  ZnValueRelease(mutable_array);
}

TEST(CustomValue, WithoutCallbacksIdentityAddressAndDescription) {
  // With every callback null, the defaults apply: equality is identity, the hash is that of the
  // address, and a copy is the same cell retained.
  ZnValueCustomCallbacks callbacks = {};
  ZnTypeInfoRef type;
  ASSERT_TRUE(ZnCustomTypeInfoCreate(kZnNullTypeInfo, &callbacks, &type));
  ZnCustomValueRef one, two;
  ASSERT_TRUE(ZnValueCreateCustom(type, 16, &one));
  ASSERT_TRUE(ZnValueCreateCustom(type, 0, &two));
  EXPECT_EQ(ZnValueGetTypeCode(one), kZnValueTypeCodeCustom);
  EXPECT_EQ(ZnValueGetTypeInfo(one), type);
  EXPECT_TRUE(ZnValueIsEqualTo(one, one));
  EXPECT_FALSE(ZnValueIsEqualTo(one, two));
  EXPECT_EQ(ZnValueHash(one), ZnHashPointer(one));
  EXPECT_FALSE(ZnValueIsUnique(one));
  // The extra bytes asked for at creation start out as zero.
  EXPECT_EQ(std::memcmp(ZnValueGetExtraBytesPtr(one), "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16), 0);
  ZnStringRef description, expected;
  ASSERT_TRUE(ZnValueCopyDescription(one, &description));
  ASSERT_TRUE(ZnStringFormat(&expected, "<custom: %p>", static_cast<void*>(one)));
  EXPECT_TRUE(ZnStringIsEqualTo(description, expected, kZnStringOptionExact));
  ZnValueRef copy;
  ASSERT_TRUE(ZnValueCopy(one, &copy));
  EXPECT_EQ(copy, one);
  ZnValueRelease(copy);
  EXPECT_FALSE(ZnValueMutableCopy(one, &copy));
  for (ZnValueRef v : {description, expected, one, two, type}) ZnValueRelease(v);
}

// Kept outside the test because a lambda without captures can reach only variables of static
// storage.
int s_destroyed = 0;

TEST(CustomValue, CallbacksDecideUniquenessEqualityAndDestruction) {
  ZnValueCustomCallbacks callbacks = {};
  // The flag alone makes values of this type count as unique, so interning returns the same cell
  // with another reference.
  callbacks.flags = kZnCustomTypeFlagUnique;
  callbacks.destroy = [](ZnValueRef) { ++s_destroyed; };
  callbacks.hash = [](ZnValueRef) -> uint32_t { return 77; };
  ZnTypeInfoRef type;
  ASSERT_TRUE(ZnCustomTypeInfoCreate(kZnNullTypeInfo, &callbacks, &type));
  ZnCustomValueRef value, unique;
  ASSERT_TRUE(ZnValueCreateCustom(type, 0, &value));
  EXPECT_TRUE(ZnValueIsUnique(value));
  EXPECT_EQ(ZnValueHash(value), 77u);
  ASSERT_TRUE(ZnValueInter(value, &unique));
  EXPECT_EQ(unique, value);
  ZnValueRelease(unique);
  // Reset here so that the count covers the final release alone, which must run the destroy
  // callback exactly once.
  s_destroyed = 0;
  ZnValueRelease(value);
  EXPECT_EQ(s_destroyed, 1);
  ZnValueRelease(type);
}

}  // namespace
