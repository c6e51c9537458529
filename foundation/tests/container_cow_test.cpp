// Copy-on-write independence across every container: an immutable copy of a
// mutable value keeps its contents when the value is edited, mutable copies
// edit independently of each other and of what they were copied from, and
// consuming copies of a shared value never change the other holder's view.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "foundation/string_compare.h"
#include "test_values.h"

namespace {

// What the fixture needs of one container type.
struct Container {
  // Used in test names and in the skip message.
  const char* name;
  // A new mutable value with some contents.
  ZnValueRef (*make)();
  // Changes the contents of a mutable value (each call differently).
  bool (*edit)(ZnValueRef value, int step);
  // The contents as text.
  std::string (*contents)(ZnValueRef value);
  // Leaves the caller's reference to `value` untouched and stores a new immutable one.
  bool (*copy)(ZnValueRef value, ZnValueRef* r_copy);
  // Like `copy`, but uses up one of the caller's references to `value`.
  bool (*copy_and_release)(ZnValueRef value, ZnValueRef* r_copy);
  // Null for a type without mutable copies.
  bool (*mutable_copy)(ZnValueRef value, ZnValueRef* r_copy);
  bool (*mutable_copy_and_release)(ZnValueRef value, ZnValueRef* r_copy);
  // Null for the list too. The tests that call it leave earlier when there are no mutable copies.
  bool (*is_mutable)(ZnValueRef value);
};

// Test output names a container by its type.
void PrintTo(const Container& container, std::ostream* out) { *out << container.name; }

// The text stays null if the description fails, and the empty string then avoids reading through
// it. The characters are copied before the holder lets the text go.
std::string Describe(ZnValueRef value) {
  Held text;
  EXPECT_TRUE(ZnValueCopyDescription(value, text.out()));
  return text.get() != nullptr ? ZnStringGetCString(text.get()) : "";
}

// Returns a new reference that the caller has to release. The callers here put it straight into a
// Held.
ZnValueRef Number(int32_t value) {
  ZnNumberRef number = nullptr;
  EXPECT_TRUE(ZnNumberCreateWithInteger(value, &number));
  return number;
}

// Data.
ZnValueRef MakeData() {
  // Filled in by the create call; the reference passes to the caller, as with the other make
  // functions.
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateMutable(0, &data));
  EXPECT_TRUE(ZnDataAppendBytes(data, "abc", 3));
  return data;
}
// Even steps append a digit and odd steps drop the first byte, so steps 0 to 3 turn "abc" into
// "abc0", "bc0", "bc02" and "c02".
bool EditData(ZnValueRef data, int step) {
  return step % 2 == 0 ? ZnDataAppendByte(data, static_cast<uint8_t>('0' + step)) : ZnDataRemove(data, 0, 1);
}
// Built from pointer and length, because the bytes need not end in a null.
std::string DataContents(ZnValueRef data) {
  return std::string(reinterpret_cast<const char*>(ZnDataGetBytePtr(data)), ZnDataGetLength(data));
}

// Lists.
ZnValueRef MakeList() {
  ZnListRef list = nullptr;
  EXPECT_TRUE(ZnListCreateMutable(',', &list));
  EXPECT_TRUE(ZnListAppendNativeChars(list, "a", 1));
  return list;
}
// The step number is part of the item text, so every step appends something different.
bool EditList(ZnValueRef list, int step) { return ZnListAppendFormat(list, "item%d", step); }
std::string ListContents(ZnValueRef list) {
  Held text;
  EXPECT_TRUE(ZnListCopyAsString(list, text.out()));
  return ZnStringGetCString(text.get());
}

// Proper lists.
ZnValueRef MakeProperList() {
  ZnProperListRef list = nullptr;
  EXPECT_TRUE(ZnProperListCreateMutable(&list));
  for (int32_t i = 1; i <= 3; ++i) {
    Held n(Number(i));
    // The list keeps its own reference to the number, since the holder drops this one at the end
    // of each round.
    EXPECT_TRUE(ZnProperListPushElementOntoBack(list, n.get()));
  }
  return list;
}
// Cycles through three edits: append at the back, remove the first element, insert at index 1.
// From 1, 2, 3 the steps 0 to 3 give 1, 2, 3, 100, then 2, 3, 100, then 2, 102, 3, 100, and
// finally 103 at the back. That moves elements as well as adding them, which an edit at the end
// alone would not do.
bool EditProperList(ZnValueRef list, int step) {
  if (step % 3 == 1) return ZnProperListRemoveElement(list, 0);
  Held n(Number(100 + step));
  return step % 3 == 0 ? ZnProperListPushElementOntoBack(list, n.get()) : ZnProperListInsertElement(list, n.get(), 1);
}

// Sets.
ZnValueRef MakeSet() {
  ZnSetRef set = nullptr;
  EXPECT_TRUE(ZnSetCreateMutable(&set));
  EXPECT_TRUE(ZnSetIncludeIndex(set, 1));
  EXPECT_TRUE(ZnSetIncludeIndex(set, 33));
  return set;
}
// Even steps add 70 + step and odd steps remove 1. By step 3 the 1 is already gone, so removing an
// absent index has to succeed without changing the set.
bool EditSet(ZnValueRef set, int step) {
  return step % 2 == 0 ? ZnSetIncludeIndex(set, static_cast<uint32_t>(70 + step)) : ZnSetExcludeIndex(set, 1);
}

// Records of two number fields; the type lives while the suite runs.
ZnTypeInfoRef g_pair_type = nullptr;
// Null until the suite's setup has run, so MakeRecord can be called from within the tests but not
// during static initialisation.
ZnTypeInfoRef PairType() { return g_pair_type; }
ZnValueRef MakeRecord() {
  ZnRecordRef record = nullptr;
  EXPECT_TRUE(ZnRecordCreateMutable(PairType(), &record));
  Held one(Number(1)), two(Number(2));
  EXPECT_TRUE(ZnRecordStoreValue(record, ZnNAME("first"), one.get()));
  EXPECT_TRUE(ZnRecordStoreValue(record, ZnNAME("second"), two.get()));
  return record;
}
// Even steps write the first field and odd steps the second, with 10 * step as the value: step 0
// stores 0 over the initial 1, and step 1 stores 10 over the initial 2.
bool EditRecord(ZnValueRef record, int step) {
  Held n(Number(10 * step));
  return ZnRecordStoreValue(record, ZnNAME(step % 2 == 0 ? "first" : "second"), n.get());
}
std::string RecordContents(ZnValueRef record) {
  std::string out;
  // The iteration keeps its position here. It has to start at 0 and is passed by pointer so that
  // each call can move it on.
  uint32_t index = 0;
  ZnNameRef name;
  ZnValueRef value;
  while (ZnRecordIterate(record, &index, &name, &value))
    out += std::string(ZnStringGetCString(ZnNameGetString(name))) + "=" + Describe(value) + ";";
  return out;
}

// The entries are filled in by position, so they must follow the order of Container's fields. Just
// function pointers are stored, which is why the table can be built before the record type exists.
const Container kContainers[] = {
    {"data", MakeData, EditData, DataContents, ZnDataCopy, ZnDataCopyAndRelease, ZnDataMutableCopy,
     ZnDataMutableCopyAndRelease, ZnDataIsMutable},
    {"list", MakeList, EditList, ListContents, ZnListCopy, ZnListCopyAndRelease, nullptr, nullptr, nullptr},
    {"proper list", MakeProperList, EditProperList, Describe, ZnProperListCopy, ZnProperListCopyAndRelease,
     ZnProperListMutableCopy, ZnProperListMutableCopyAndRelease, ZnProperListIsMutable},
    {"set", MakeSet, EditSet, Describe, ZnSetCopy, ZnSetCopyAndRelease, ZnSetMutableCopy,
     ZnSetMutableCopyAndRelease, ZnSetIsMutable},
    {"record", MakeRecord, EditRecord, RecordContents, ZnRecordCopy, ZnRecordCopyAndRelease, ZnRecordMutableCopy,
     ZnRecordMutableCopyAndRelease, ZnRecordIsMutable},
};

// Runs each test once per container, going through the function pointers so that the same rules
// are checked for all of them.
class ContainerCopyOnWrite : public ::testing::TestWithParam<Container> {
 protected:
  // Creates the record type once for all parameters, before any make function needs it.
  static void SetUpTestSuite() {
    ZnRecordTypeInfoField fields[] = {{ZnNAME("first"), kZnNumberTypeInfo}, {ZnNAME("second"), kZnNumberTypeInfo}};
    ASSERT_TRUE(ZnRecordTypeInfoCreate(fields, 2, nullptr, &g_pair_type));
  }
  // Runs after the last test, when the records of this type have been released by their holders.
  static void TearDownTestSuite() {
    ZnValueRelease(g_pair_type);
    g_pair_type = nullptr;
  }
};

// Takes the contents as text before any edit and compares against that text, since comparing two
// values would miss an edit that reached both.
TEST_P(ContainerCopyOnWrite, ImmutableCopyKeepsItsContents) {
  const Container& c = GetParam();
  Held value(c.make());
  std::string before = c.contents(value.get());
  Held copy;
  ASSERT_TRUE(c.copy(value.get(), copy.out()));
  EXPECT_EQ(c.contents(copy.get()), before);
  // Four steps, so that each kind of edit a container offers is applied while the copy is alive.
  for (int step = 0; step < 4; ++step) {
    ASSERT_TRUE(c.edit(value.get(), step)) << step;
    EXPECT_EQ(c.contents(copy.get()), before) << step;
  }
  EXPECT_NE(c.contents(value.get()), before);
  // The copy is immutable: editing it is refused.
  EXPECT_FALSE(c.edit(copy.get(), 0));
  ZnErrorRef error = nullptr;
  // A refused edit may leave an error pending. Catching it hands over a reference, which is
  // released, and keeps the error from disturbing later calls.
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  EXPECT_EQ(c.contents(copy.get()), before);
  // A copy taken after the edits sees them, and the first copy still does not.
  Held second;
  ASSERT_TRUE(c.copy(value.get(), second.out()));
  EXPECT_EQ(c.contents(second.get()), c.contents(value.get()));
  EXPECT_EQ(c.contents(copy.get()), before);
}

// Three mutable copies are made, two from the same immutable value and one from the mutable
// original, and each gets a different edit. For data the results are "abc0", "bc" and "abc2". Any
// contents still shared would show up as one holder seeing another's change.
TEST_P(ContainerCopyOnWrite, MutableCopiesEditIndependently) {
  const Container& c = GetParam();
  if (c.mutable_copy == nullptr) GTEST_SKIP() << c.name << " has no mutable copies";
  Held value(c.make());
  Held frozen;
  ASSERT_TRUE(c.copy(value.get(), frozen.out()));
  std::string original = c.contents(frozen.get());
  Held a, b, from_mutable;
  ASSERT_TRUE(c.mutable_copy(frozen.get(), a.out()));
  ASSERT_TRUE(c.mutable_copy(frozen.get(), b.out()));
  ASSERT_TRUE(c.mutable_copy(value.get(), from_mutable.out()));
  EXPECT_TRUE(c.is_mutable(a.get()));
  ASSERT_TRUE(c.edit(a.get(), 0));
  // Recorded before the other two copies are edited, so the comparison further down shows whether
  // their edits reached this one.
  std::string a_after = c.contents(a.get());
  ASSERT_TRUE(c.edit(b.get(), 1));
  ASSERT_TRUE(c.edit(from_mutable.get(), 2));
  EXPECT_NE(a_after, original);
  EXPECT_EQ(c.contents(a.get()), a_after);
  EXPECT_NE(c.contents(b.get()), original);
  EXPECT_NE(c.contents(b.get()), a_after);
  EXPECT_EQ(c.contents(frozen.get()), original);
  EXPECT_EQ(c.contents(value.get()), original);
  // The original is edited last, after its copies have already separated, to check the opposite
  // direction as well.
  ASSERT_TRUE(c.edit(value.get(), 3));
  EXPECT_EQ(c.contents(a.get()), a_after);
  EXPECT_EQ(c.contents(frozen.get()), original);
}

// While another reference exists, a consuming copy may not simply turn the value itself into the
// result. Without the extra retain the call would use up the reference that `value` still needs
// for the edit and for its own release.
TEST_P(ContainerCopyOnWrite, ConsumingCopiesOfASharedValue) {
  const Container& c = GetParam();
  Held value(c.make());
  std::string before = c.contents(value.get());
  ZnValueRetain(value.get());  // a second holder, whose reference the copy takes
  Held copy;
  ASSERT_TRUE(c.copy_and_release(value.get(), copy.out()));
  ASSERT_TRUE(c.edit(value.get(), 0));
  EXPECT_EQ(c.contents(copy.get()), before);
  if (c.mutable_copy_and_release == nullptr) return;
  // Gives the immutable copy a second reference for the next call to consume, for the same reason
  // as above.
  ZnValueRetain(copy.get());
  Held thawed;
  ASSERT_TRUE(c.mutable_copy_and_release(copy.get(), thawed.out()));
  // The thawed value must be a new one, because making `copy` itself mutable would change what its
  // remaining holder sees.
  EXPECT_NE(thawed.get(), copy.get());
  ASSERT_TRUE(c.edit(thawed.get(), 2));
  EXPECT_EQ(c.contents(copy.get()), before);
  EXPECT_FALSE(c.is_mutable(copy.get()));
}

// Goes through the general copy function instead of the container's own, so the type is picked
// from the value. Equal values must have equal hashes, which is checked before the edit;
// afterwards just inequality is tested, as unequal values may still share a hash.
TEST_P(ContainerCopyOnWrite, ValueCoreCopyIsImmutable) {
  const Container& c = GetParam();
  Held value(c.make());
  Held copy;
  ASSERT_TRUE(ZnValueCopy(value.get(), copy.out()));
  EXPECT_EQ(c.contents(copy.get()), c.contents(value.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(copy.get(), value.get()));
  EXPECT_EQ(ZnValueHash(copy.get()), ZnValueHash(value.get()));
  ASSERT_TRUE(c.edit(value.get(), 0));
  EXPECT_FALSE(ZnValueIsEqualTo(copy.get(), value.get()));
}

INSTANTIATE_TEST_SUITE_P(AllContainers, ContainerCopyOnWrite, ::testing::ValuesIn(kContainers),
                         [](const ::testing::TestParamInfo<Container>& info) {
                           // Test names may hold letters, digits and underscores but no blanks, so
                           // "proper list" becomes "proper_list".
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == ' ') ch = '_';
                           return name;
                         });

}  // namespace
