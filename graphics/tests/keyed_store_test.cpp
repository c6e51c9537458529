// The keyed byte store.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/value.h"
#include "graphics/keyed_store.h"

namespace {

// Copies the text into a fresh block and hands it over: the store owns the key after an insert, so
// nothing in these tests frees it. A failed allocation is reported, but the test goes on.
void* Key(const std::string& text) {
  void* block = nullptr;
  EXPECT_TRUE(ZnMemoryAllocateCopy(text.data(), text.size(), &block));
  return block;
}

// The value lives only for this call, so later lookups depend on the store having copied its four
// bytes.
void Insert(ZnKeyedStoreRef store, const std::string& key, uint32_t value) {
  ZnKeyedStoreInsert(store, Key(key), uint32_t(key.size()), &value, 4);
}

// A null slot means the key is absent, which keeps a stored 0 apart from a miss. On a miss r_value
// is left as it was.
bool Find(ZnKeyedStoreRef store, const std::string& key, uint32_t* r_value) {
  void* slot = ZnKeyedStoreFind(store, key.data(), uint32_t(key.size()));
  if (slot == nullptr) return false;
  std::memcpy(r_value, slot, 4);
  return true;
}

TEST(KeyedStore, CreationChecksTheBudget) {
  ZnKeyedStoreRef store = nullptr;
  // 100 slots of 16 bytes plus 24 come to 1,624, exactly the budget, and that is refused: the
  // budget has to exceed the fixed cost.
  EXPECT_FALSE(ZnKeyedStoreCreate(100, 10, 100 * 16 + 24, &store));
  ASSERT_TRUE(ZnKeyedStoreCreate(65535, 32767, 0xffff00, &store));
  EXPECT_EQ(ZnKeyedStoreGetBytesUsed(store), 65535u * 16 + 24);
  ZnKeyedStoreDestroy(store);
  ZnKeyedStoreDestroy(nullptr);
}

TEST(KeyedStore, InsertFindReplaceAndClear) {
  ZnKeyedStoreRef store = nullptr;
  ASSERT_TRUE(ZnKeyedStoreCreate(16, 10, 10000, &store));
  uint32_t value = 0;
  EXPECT_FALSE(Find(store, "width", &value));
  Insert(store, "width", 0);
  ASSERT_TRUE(Find(store, "width", &value));
  EXPECT_EQ(value, 0u) << "a stored 0 is found like any value";
  Insert(store, "width", 42);  // the second copy of the key is freed (the sanitizer build checks)
  ASSERT_TRUE(Find(store, "width", &value));
  EXPECT_EQ(value, 42u);
  EXPECT_EQ(ZnKeyedStoreGetCount(store), 1u);
  // 256 for the slots, 24 fixed and 5 for one copy of "width" make 285. The four value bytes are
  // not counted.
  EXPECT_EQ(ZnKeyedStoreGetBytesUsed(store), 16u * 16 + 24 + 5);
  // The empty key is a key like any other, with a length of 0.
  Insert(store, "", 7);
  ASSERT_TRUE(Find(store, "", &value));
  EXPECT_EQ(value, 7u);
  ZnKeyedStoreClear(store);
  EXPECT_EQ(ZnKeyedStoreGetCount(store), 0u);
  EXPECT_EQ(ZnKeyedStoreGetBytesUsed(store), 16u * 16 + 24);
  EXPECT_FALSE(Find(store, "width", &value));
  Insert(store, "width", 3);
  ASSERT_TRUE(Find(store, "width", &value));
  EXPECT_EQ(value, 3u);
  ZnKeyedStoreDestroy(store);
  EXPECT_EQ(ZnKeyedStoreFind(nullptr, "x", 1), nullptr);
  ZnKeyedStoreInsert(nullptr, Key("x"), 1, &value, 4);  // frees the key
  ZnKeyedStoreClear(nullptr);
}

TEST(KeyedStore, EvictsWhenTheCountOrTheBytesRunOut) {
  ZnKeyedStoreRef store = nullptr;
  // Eight slots but a limit of two entries, so the count runs out while slots are still free.
  ASSERT_TRUE(ZnKeyedStoreCreate(8, 2, 10000, &store));
  Insert(store, "one", 1);
  Insert(store, "two", 2);
  Insert(store, "three", 3);
  uint32_t value = 0;
  EXPECT_EQ(ZnKeyedStoreGetCount(store), 2u);
  ASSERT_TRUE(Find(store, "three", &value));
  EXPECT_EQ(int(Find(store, "one", &value)) + int(Find(store, "two", &value)), 1) << "one of the earlier two went";
  ZnKeyedStoreDestroy(store);

  // A byte budget of the slots and 10 key bytes: the eleventh byte evicts.
  ASSERT_TRUE(ZnKeyedStoreCreate(8, 100, 8 * 16 + 24 + 10, &store));
  Insert(store, "abcdefghij", 1);
  Insert(store, "k", 2);
  EXPECT_EQ(ZnKeyedStoreGetCount(store), 1u);
  EXPECT_FALSE(Find(store, "abcdefghij", &value));
  ZnKeyedStoreDestroy(store);
}

TEST(KeyedStore, AFullStoreOverwritesTheHomeSlot) {
  ZnKeyedStoreRef store = nullptr;
  // Two slots with a count limit of 100 and ample bytes: neither limit is reached, so the third
  // insert meets a table without a free slot.
  ASSERT_TRUE(ZnKeyedStoreCreate(2, 100, 10000, &store));
  Insert(store, "a", 1);
  Insert(store, "b", 2);
  Insert(store, "c", 3);
  uint32_t value = 0;
  EXPECT_EQ(ZnKeyedStoreGetCount(store), 2u);
  // A full store finds nothing by probing; the new key took its home slot.
  EXPECT_FALSE(Find(store, "c", &value));
  ZnKeyedStoreDestroy(store);
}

}  // namespace
