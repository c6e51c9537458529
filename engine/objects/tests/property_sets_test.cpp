// Custom property sets: the list of an object's sets, their keys, copies,
// and their records after the object's record in stack files.
#include <string>

#include "engine/stream_handle.h"
#include "objects/byte_layer.h"
#include "objects/property_sets.h"
#include "objects/stack_file.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::ValueText;

// Drives one linked list of property sets, held in list_, through creation, key replacement,
// copying, number changes and a trip through stack file records. The list starts out null; the
// first Ensure builds it, and the helpers then store, fetch and name its contents so that each
// test reads as plain steps. The record tests write the list to memory, read it back under several
// versions and compare the result through the same helpers.
class PropertySetsTest : public ObjectsTest {
 protected:
  void TearDown() override {
    // Some tests end with list_ still null, so the delete also runs on an empty list.
    ZnPropertySetsDelete(list_);
    ObjectsTest::TearDown();
  }

  // Finds the set or adds it; the list keeps ownership of the returned pointer. Called with false,
  // the lookup ignores case, so "FIRST" returns the set "first".
  ZnPropertySet* Ensure(const char* name) {
    Held set_name(MakeName(name));
    ZnPropertySet* set = nullptr;
    // A gtest ASSERT needs a function returning void, so a failure here is recorded and the
    // function still returns.
    EXPECT_TRUE(ZnPropertySetsEnsure(list_, static_cast<ZnNameRef>(set_name.get()), false, &set));
    return set;
  }
  void Store(ZnPropertySet* set, const char* key, ZnValueRef value) {
    Held key_name(MakeName(key));
    ZnExecContext context;
    EXPECT_TRUE(set->Store(context, static_cast<ZnNameRef>(key_name.get()), value));
  }
  static std::string Fetch(ZnPropertySet* set, const char* key) {
    Held key_name(MakeName(key));
    ZnExecContext context;
    ZnValueRef value = nullptr;
    return set->Fetch(context, static_cast<ZnNameRef>(key_name.get()), &value) ? ValueText(value) : "<none>";
  }
  // The names of the sets in list order, joined by "/".
  std::string Names() const {
    std::string names;
    for (ZnPropertySet* set = list_; set != nullptr; set = set->next) {
      // The separator depends on the position, not on names being empty: the default set's own
      // name is empty, so default plus "first" has to give "/first".
      if (set != list_) names += '/';
      names += AsciiText(ZnNameGetString(set->name));
    }
    return names;
  }

  ZnPropertySet* list_ = nullptr;
};

TEST_F(PropertySetsTest, ANewSetGoesBehindTheCurrentOneAndTheListStartsWithTheDefault) {
  EXPECT_EQ(AsciiText(ZnNameGetString(ZnPropertySetsGetCurrentName(list_))), "");
  Ensure("first");
  EXPECT_EQ(Names(), "/first");
  Ensure("second");
  // The newest set stands directly behind the default one, ahead of "first".
  EXPECT_EQ(Names(), "/second/first");
  // Matches the existing "first", two steps behind the head, and adds no set.
  EXPECT_EQ(Ensure("FIRST"), list_->next->next);
  Held empty(MakeName(""));
  EXPECT_EQ(ZnPropertySetsFind(list_, static_cast<ZnNameRef>(empty.get()), true), list_);
  Held missing(MakeName("missing"));
  EXPECT_EQ(ZnPropertySetsFind(list_, static_cast<ZnNameRef>(missing.get()), false), nullptr);
}

TEST_F(PropertySetsTest, KeysCanBeListedAndReplaced) {
  ZnPropertySet* set = Ensure("");
  Store(set, "a", ZnSTR("1"));
  Store(set, "b", ZnSTR("2"));
  ZnExecContext context;
  // The list repeats "b" and leaves out "a", so two keys must remain: "b" with its old value and
  // "c" with an empty one.
  Held keys(MakeString("b\nc\nb"));
  ASSERT_TRUE(set->SetKeys(context, static_cast<ZnStringRef>(keys.get())));
  EXPECT_EQ(ZnArrayGetCount(set->values), 2u);
  EXPECT_EQ(Fetch(set, "b"), "2");
  EXPECT_EQ(Fetch(set, "c"), "");
  EXPECT_EQ(Fetch(set, "a"), "<none>");
  // Keys compare with regard to case only while caseSensitive is true.
  EXPECT_EQ(Fetch(set, "B"), "2");
}

TEST_F(PropertySetsTest, ACopyIsDeep) {
  // Ensure makes the default set as well, so "s" is the second entry, and copy->next is its
  // counterpart.
  Store(Ensure("s"), "k", ZnSTR("v"));
  ZnPropertySet* copy = nullptr;
  ASSERT_TRUE(ZnPropertySetsCopy(list_, &copy));
  // Changes the original after the copy was made; a shared array would show "changed" in the copy
  // too.
  Store(Ensure("s"), "k", ZnSTR("changed"));
  EXPECT_EQ(Fetch(copy->next, "k"), "v");
  EXPECT_TRUE(ZnArrayIsMutable(copy->next->values));
  // TearDown frees only list_, so the copied list is deleted here.
  ZnPropertySetsDelete(copy);
}

TEST_F(PropertySetsTest, ANumberChangesInItsCellOnlyWhenTheSetAloneHoldsIt) {
  ZnPropertySet* set = Ensure("");
  ZnExecContext context;
  Held count(MakeName("count"));
  // Borrowed from count, which has to outlive each use of key.
  const auto key = static_cast<ZnNameRef>(count.get());
  // No value yet, then a text: nothing changes.
  EXPECT_FALSE(set->ChangeNumber(context, key, 1));
  Store(set, "count", ZnSTR("text"));
  EXPECT_FALSE(set->ChangeNumber(context, key, 1));
  EXPECT_EQ(Fetch(set, "count"), "text");

  // A number that only the set holds takes the new one, under any case of
  // the key.
  ZnNumberRef number = nullptr;
  ASSERT_TRUE(ZnNumberCreateWithReal(5, &number));
  Store(set, "count", number);
  // Drops the test's own reference. Without this the set would not be the only holder and the
  // change below would be refused.
  ZnValueRelease(number);
  Held upper(MakeName("COUNT"));
  EXPECT_TRUE(set->ChangeNumber(context, static_cast<ZnNameRef>(upper.get()), 6.5));
  EXPECT_EQ(Fetch(set, "count"), "6.5");

  // Held by someone else as well: unchanged for both.
  ZnValueRef current = nullptr;
  ASSERT_TRUE(set->Fetch(context, key, &current));
  // The extra reference is what makes the number shared; ChangeNumber must then return false and
  // leave 6.5 in place.
  Held other(ZnValueRetain(current));
  EXPECT_FALSE(set->ChangeNumber(context, key, 7));
  EXPECT_EQ(ValueText(other.get()), "6.5");
  EXPECT_EQ(Fetch(set, "count"), "6.5");

  // An array that a copy shares: unchanged in the copy.
  ASSERT_TRUE(ZnNumberCreateWithReal(8, &number));
  Store(set, "count", number);
  ZnValueRelease(number);
  ZnArrayRef copy = nullptr;
  ASSERT_TRUE(set->CopyValues(&copy));
  Held copied(copy);
  // The result is not checked, since only the value seen through the copy matters here.
  set->ChangeNumber(context, key, 9);
  ZnValueRef in_copy = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(copy, false, key, &in_copy));
  EXPECT_EQ(ValueText(in_copy), "8");
}

// The parameter is the file version handed to both the save and the load.
class PropertySetRecordsTest : public PropertySetsTest, public ::testing::WithParamInterface<uint32_t> {};

TEST_P(PropertySetRecordsTest, RecordsComeBackAndTheNextTagIsLeft) {
  const uint32_t version = GetParam();
  Store(Ensure(""), "plain", ZnSTR("p"));
  Store(Ensure("named"), "k", ZnSTR("v"));
  Store(Ensure("other"), "x", ZnSTR("y"));
  ZnIOHandle* out = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&out));
  ASSERT_EQ(ZnPropertySetsSave(list_, out, version), kZnIOStatusOk);
  // A foreign byte right behind the last record. The load has to stop in front of it, or the read
  // of next would not give 7.
  ASSERT_EQ(ZnIOWriteUInt8(7, out), kZnIOStatusOk);
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(out, &bytes, &length), kZnIOStatusOk);
  // Below 7000 the default set is not among the records.
  EXPECT_EQ(static_cast<uint8_t*>(bytes)[0], kZnStackFileTagPropertySet);

  ZnIOHandle* in = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes, length, &in));
  ZnPropertySet* loaded = nullptr;
  ASSERT_EQ(ZnPropertySetsLoad(loaded, in, version), kZnIOStatusOk);
  uint8_t next = 0;
  EXPECT_EQ(ZnIOReadUInt8(&next, in), kZnIOStatusOk);
  EXPECT_EQ(next, 7);
  // The handle was made over bytes, so it is closed before they are freed.
  ZnSHandleClose(in);
  ZnMemoryDeallocate(bytes);

  // From here the helpers and TearDown work on the loaded list, while loaded holds the original
  // for the delete below.
  std::swap(list_, loaded);
  // The order of saving is kept, and the leading "/" shows a default set at the head even for
  // 5500, where no record was written for it.
  EXPECT_EQ(Names(), "/other/named");
  EXPECT_EQ(Fetch(list_->next, "x"), "y");
  EXPECT_EQ(Fetch(list_->next->next, "k"), "v");
  EXPECT_EQ(Fetch(list_, "plain"), version >= 7000 ? "p" : "<none>");
  ZnPropertySetsDelete(loaded);
}

// One version below the 7000 boundary, one on it and one above.
INSTANTIATE_TEST_SUITE_P(Versions, PropertySetRecordsTest, ::testing::Values(5500u, 7000u, 8100u));

TEST_F(PropertySetsTest, ARecordThatIsNoArrayFails) {
  ZnIOHandle* out = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&out));
  // Builds a record by hand: tag, name, then a string where the array of values belongs.
  ZnIOWriteUInt8(kZnStackFileTagPropertySet, out);
  Held name(MakeName("s"));
  ZnIOWriteName(static_cast<ZnNameRef>(name.get()), out, true, 2);
  ZnIOWriteValue(ZnSTR("not an array"), out);
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(out, &bytes, &length), kZnIOStatusOk);
  ZnIOHandle* in = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes, length, &in));
  // The load must report the error and leave no half-built list behind.
  EXPECT_EQ(ZnPropertySetsLoad(list_, in, 7000), kZnIOStatusError);
  EXPECT_EQ(list_, nullptr);
  ZnSHandleClose(in);
  ZnMemoryDeallocate(bytes);
}

}  // namespace
