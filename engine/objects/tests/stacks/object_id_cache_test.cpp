// The object id cache: its capacities, probes through collisions and
// deleted entries, growth, objects that go or change their id, and the
// stack's lookups through it.
#include "objects/object_id_cache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "stacks_test_support.h"

namespace {

using stacks_test::Child;
using stacks_test::NewChild;

class ObjectIdCacheTest : public stacks_test::StacksTest {
 protected:
  // The objects go while their deletion pool is there.
  void TearDown() override {
    objects_.clear();
    StacksTest::TearDown();
  }
  // A control of the fixture's stack with the id, owned by the test.
  Child* Make(uint32_t id) {
    objects_.push_back(std::unique_ptr<Child>(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "b", id)));
    return objects_.back().get();
  }
  static bool Cached(const ZnObject* object) { return (object->GetWatchBits() & kZnObjectInIdCache) != 0; }

  // Ids whose home slots in a table of the capacity are the same.
  static std::vector<uint32_t> CollidingIds(uint32_t capacity, uint32_t count) {
    std::vector<uint32_t> ids;
    uint32_t home = ZnObjectIdCache::Hash(2000) % capacity;
    for (uint32_t id = 2000; ids.size() < count; ++id) {
      if (ZnObjectIdCache::Hash(id) % capacity == home) ids.push_back(id);
    }
    return ids;
  }

  std::vector<std::unique_ptr<Child>> objects_;
};

TEST_F(ObjectIdCacheTest, TheTablesOfCapacitiesAndThresholds) {
  for (uint32_t i = 1; i < ZnObjectIdCache::kCapacityCount; ++i) {
    uint32_t capacity = ZnObjectIdCache::kCapacities[i];
    EXPECT_GT(capacity, ZnObjectIdCache::kCapacities[i - 1]);
    EXPECT_GT(ZnObjectIdCache::kThresholds[i], ZnObjectIdCache::kThresholds[i - 1]);
    // Primes, so that every probe visits every slot.
    for (uint32_t divisor = 2; divisor * divisor <= capacity; ++divisor) ASSERT_NE(capacity % divisor, 0u) << capacity;
  }
  EXPECT_EQ(ZnObjectIdCache::kCapacities[39], 472907251u);
  EXPECT_EQ(ZnObjectIdCache::kThresholds[39], 292272755u);
  EXPECT_EQ(ZnObjectIdCache::kThresholds[2], 6u);
  // The home slot mixes the high bits of the id into the low ones.
  EXPECT_EQ(ZnObjectIdCache::Hash(0), 0u);
  EXPECT_EQ(ZnObjectIdCache::Hash(1), 1u);
  EXPECT_EQ(ZnObjectIdCache::Hash(0x1000), 0x1121u);
}

TEST_F(ObjectIdCacheTest, TheFirstObjectMakesThreeSlotsAndTheFourthGrowsThemToSeven) {
  ZnStack& stack = *path().stack;
  EXPECT_EQ(stack.GetIdCache(), nullptr);
  stack.CacheObject(Make(1001));
  ASSERT_NE(stack.GetIdCache(), nullptr);
  EXPECT_EQ(stack.GetIdCache()->GetCapacity(), 3u);
  stack.CacheObject(Make(1002));
  stack.CacheObject(Make(1003));
  EXPECT_EQ(stack.GetIdCache()->GetCapacity(), 3u);
  stack.CacheObject(Make(1004));
  EXPECT_EQ(stack.GetIdCache()->GetCapacity(), 7u);
  EXPECT_EQ(stack.GetIdCache()->GetCount(), 4u);
  for (uint32_t id = 1001; id <= 1004; ++id) EXPECT_EQ(stack.FindCachedObject(id), objects_[id - 1001].get());
  EXPECT_EQ(stack.FindCachedObject(1005), nullptr);
}

TEST_F(ObjectIdCacheTest, GrowingKeepsEveryEntryAndFollowsTheThresholds) {
  ZnStack& stack = *path().stack;
  // Full tables grow to the first capacity meant for one more entry:
  // 3, 7, 13, 23, 41, 71, then 127 holds a hundred.
  const uint32_t expected[] = {3, 7, 13, 23, 41, 71, 127};
  std::vector<uint32_t> seen;
  for (uint32_t i = 0; i < 100; ++i) {
    stack.CacheObject(Make(5000 + i * 7));
    uint32_t capacity = stack.GetIdCache()->GetCapacity();
    if (seen.empty() || seen.back() != capacity) seen.push_back(capacity);
  }
  EXPECT_EQ(seen, std::vector<uint32_t>(std::begin(expected), std::end(expected)));
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(stack.FindCachedObject(5000 + i * 7), objects_[i].get()) << i;
  EXPECT_EQ(stack.GetIdCache()->GetCount(), 100u);
}

TEST_F(ObjectIdCacheTest, CollidingIdsProbeOnPastDeletedEntries) {
  ZnObjectIdCache cache;
  ASSERT_TRUE(cache.Grow(4));
  ASSERT_EQ(cache.GetCapacity(), 7u);
  std::vector<uint32_t> ids = CollidingIds(7, 3);
  for (uint32_t id : ids) ASSERT_TRUE(cache.Add(Make(id)));
  for (size_t i = 0; i < ids.size(); ++i) EXPECT_EQ(cache.Lookup(ids[i]), objects_[i].get());
  // The first entry goes: the probe for the others passes its slot.
  cache.Remove(objects_[0].get());
  EXPECT_FALSE(Cached(objects_[0].get()));
  EXPECT_EQ(cache.Lookup(ids[0]), nullptr);
  EXPECT_EQ(cache.Lookup(ids[2]), objects_[2].get());
  EXPECT_EQ(cache.GetCount(), 2u);
  // The deleted slot is free again for the next insertion.
  int32_t free_slot = cache.Find(ids[0], ZnObjectIdCache::Hash(ids[0]), false);
  EXPECT_EQ(free_slot, static_cast<int32_t>(ZnObjectIdCache::Hash(ids[0]) % 7));
  ASSERT_TRUE(cache.Add(objects_[0].get()));
  EXPECT_EQ(cache.GetCapacity(), 7u);
  EXPECT_EQ(cache.Lookup(ids[0]), objects_[0].get());
  // A full table of colliding ids still finds each, and answers no free
  // slot without growing.
  std::vector<uint32_t> more = CollidingIds(7, 7);
  for (size_t i = 3; i < more.size(); ++i) ASSERT_TRUE(cache.Add(Make(more[i])));
  EXPECT_EQ(cache.GetCount(), 7u);
  EXPECT_EQ(cache.Find(1, ZnObjectIdCache::Hash(1), false), -1);
  for (uint32_t id : more) EXPECT_NE(cache.Lookup(id), nullptr) << id;
}

TEST_F(ObjectIdCacheTest, ProbesFromEveryHomeSlotWrapPastTheEndOfTheTable) {
  // Seven ids sharing one home slot fill a table of seven from that slot
  // on, wrapping to slot 0; for each home slot every id is found, a free
  // slot is the first one the probe meets after its home, and an object
  // that went turns into a free slot wherever the probe meets it.
  for (uint32_t home = 0; home < 7; ++home) {
    std::vector<uint32_t> ids;
    for (uint32_t id = 3000; ids.size() < 8; ++id)
      if (ZnObjectIdCache::Hash(id) % 7 == home) ids.push_back(id);
    const uint32_t absent = ids.back();
    ids.pop_back();
    objects_.clear();
    ZnObjectIdCache cache;
    ASSERT_TRUE(cache.Grow(4));
    ASSERT_EQ(cache.GetCapacity(), 7u);
    for (uint32_t id : ids) ASSERT_TRUE(cache.Add(Make(id)));
    for (size_t i = 0; i < ids.size(); ++i) {
      EXPECT_EQ(cache.Find(ids[i], ZnObjectIdCache::Hash(ids[i]), true), static_cast<int32_t>((home + i) % 7))
          << home << " " << i;
      EXPECT_EQ(cache.Lookup(ids[i]), objects_[i].get()) << home << " " << i;
    }
    EXPECT_EQ(cache.Find(absent, ZnObjectIdCache::Hash(absent), true), -1) << home;
    EXPECT_EQ(cache.Find(absent, ZnObjectIdCache::Hash(absent), false), -1) << home;
    // The fifth entry goes by removal, the sixth by its object going: the
    // first free slot met is the fifth's, and the probe that passes the
    // sixth's makes it free and uncounts it.
    cache.Remove(objects_[4].get());
    objects_[5].reset();
    EXPECT_EQ(cache.Find(absent, ZnObjectIdCache::Hash(absent), false), static_cast<int32_t>((home + 4) % 7)) << home;
    EXPECT_EQ(cache.GetCount(), 5u) << home;
    EXPECT_EQ(cache.Lookup(ids[6]), objects_[6].get()) << home;
    EXPECT_EQ(cache.Lookup(ids[5]), nullptr) << home;
    cache.Clear();
  }
}

TEST_F(ObjectIdCacheTest, AnObjectThatWentBecomesADeletedEntryWhenAProbeMeetsIt) {
  ZnStack& stack = *path().stack;
  Child* kept = Make(1001);
  stack.CacheObject(kept);
  {
    std::unique_ptr<Child> gone(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "gone", 1002));
    stack.CacheObject(gone.get());
    EXPECT_EQ(stack.GetIdCache()->GetCount(), 2u);
  }
  EXPECT_EQ(stack.FindCachedObject(1002), nullptr);
  EXPECT_EQ(stack.GetIdCache()->GetCount(), 1u);
  EXPECT_EQ(stack.FindCachedObject(1001), kept);
}

TEST_F(ObjectIdCacheTest, AddingTwiceKeepsOneEntryAndRemovingAnUncachedObjectChangesNothing) {
  ZnStack& stack = *path().stack;
  Child* object = Make(1001);
  stack.CacheObject(object);
  stack.CacheObject(object);
  EXPECT_EQ(stack.GetIdCache()->GetCount(), 1u);
  Child* other = Make(1002);
  stack.UncacheObject(other);
  EXPECT_EQ(stack.GetIdCache()->GetCount(), 1u);
  // Another object under a cached id is not taken for it.
  Child* twin = Make(1001);
  twin->SetWatchBits(kZnObjectInIdCache);
  stack.UncacheObject(twin);
  EXPECT_EQ(stack.FindCachedObject(1001), object);
}

TEST_F(ObjectIdCacheTest, AnObjectThatChangesItsIdIsFoundOnlyUnderTheNewOne) {
  ZnStack& stack = *path().stack;
  ZnObject* button = path().button;
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeButton, 1003, false), button);
  EXPECT_TRUE(Cached(button));
  button->SetId(1050);
  EXPECT_EQ(stack.FindCachedObject(1003), nullptr);
  EXPECT_EQ(stack.FindCachedObject(1050), button);
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeAnyControl, 1003, false), nullptr);
}

TEST_F(ObjectIdCacheTest, TheStacksLookupsCacheWhatTheyFindAndDeletionUncachesIt) {
  ZnStack& stack = *path().stack;
  ZnGroup* group = path().AddGroup(path().card, 1010, "");
  fixture::Control* inner = path().AddControl(group, 1011, "");
  // Members of groups are found only when asked for.
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeAnyControl, 1011, false), nullptr);
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeButton, 1011, true), inner);
  EXPECT_TRUE(Cached(inner));
  // A hit of the wrong type is not the answer.
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeField, 1011, true), nullptr);
  EXPECT_EQ(stack.FindControlById(kZnObjectTypeGroup, 1010, false), group);
  path().DeleteControl(inner);
  EXPECT_FALSE(Cached(inner));
  EXPECT_EQ(stack.FindCachedObject(1011), nullptr);
  // Destroying the cache clears the marks of what it held.
  stack.DestroyIdCache();
  EXPECT_FALSE(Cached(group));
  EXPECT_EQ(stack.GetIdCache(), nullptr);
}

}  // namespace
