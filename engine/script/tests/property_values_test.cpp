// Property values by kind: fetching through getters of each shape and
// storing through setters, with the conversions, ranges and errors of the
// kinds; and the delimited-list formats.
#include "script/property_values.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"
#include "script/runtime_binding.h"
#include "test_values.h"

namespace {

// What the test module's getters deliver and its setters received.
struct State {
  int32_t int_value = 0;
  uint32_t uint_value = 0;
  // Kept apart from the value because 0 is a valid value and must differ from "none".
  bool optional_set = false;
  uint32_t optional_value = 0;
  bool mixed = false;
  ZnRectangle32 rectangle = {};
  std::vector<int32_t> integers;
  uint32_t mask = 0;
  uint32_t enum_value = 0;
  std::string text;
  // Makes GetString return without touching its result.
  bool string_none = false;
  // Counts runs of the integer, optional, mask and enumeration setters, so that a test can tell a
  // refused store from one that arrived. The rectangle and integer list setters do not count.
  int calls = 0;
} g_state;

// The getters and setters are plain functions that receive only the context and their values, so
// they share their data with the tests through g_state.
void GetInt(ZnExecContext&, int32_t* r_value) { *r_value = g_state.int_value; }
void SetInt(ZnExecContext&, int32_t value) {
  g_state.int_value = value;
  ++g_state.calls;
}
// The caller passes a pointer to its own storage. Setting that pointer to null reports no value;
// otherwise the value is written through it.
void GetOptional(ZnExecContext&, uint32_t** x_value) {
  if (!g_state.optional_set) {
    *x_value = nullptr;
    return;
  }
  **x_value = g_state.optional_value;
}
// A null pointer means no value; optional_value is then set to 0 so that no old number remains.
void SetOptional(ZnExecContext&, const uint32_t* value) {
  g_state.optional_set = value != nullptr;
  g_state.optional_value = value != nullptr ? *value : 0;
  ++g_state.calls;
}
void GetRectangle(ZnExecContext&, ZnRectangle32* r_value) { *r_value = g_state.rectangle; }
void SetRectangle(ZnExecContext&, ZnRectangle32 value) { g_state.rectangle = value; }
void GetIntegers(ZnExecContext&, uint32_t* r_count, int32_t** r_items) {
  *r_count = static_cast<uint32_t>(g_state.integers.size());
  void* block = nullptr;
  // One element more than needed, so that an empty list still asks for 4 bytes and not for 0.
  // ASSERT_TRUE returns from the function on failure, which works only because the getter returns
  // void.
  ASSERT_TRUE(ZnMemoryAllocate(sizeof(int32_t) * (g_state.integers.size() + 1), &block));
  *r_items = static_cast<int32_t*>(block);
  for (size_t i = 0; i < g_state.integers.size(); ++i) (*r_items)[i] = g_state.integers[i];
}
void SetIntegers(ZnExecContext&, uint32_t count, const int32_t* items) {
  g_state.integers.assign(items, items + count);
}
void GetMask(ZnExecContext&, uint32_t* r_mask) { *r_mask = g_state.mask; }
void SetMask(ZnExecContext&, uint32_t mask) {
  g_state.mask = mask;
  ++g_state.calls;
}
void GetMixedEnum(ZnExecContext&, bool* r_mixed, uint32_t* r_value) {
  *r_mixed = g_state.mixed;
  *r_value = g_state.enum_value;
}
void SetEnum(ZnExecContext&, uint32_t value) {
  g_state.enum_value = value;
  ++g_state.calls;
}
void GetString(ZnExecContext&, ZnStringRef* r_value) {
  if (g_state.string_none) return;
  ASSERT_TRUE(ZnStringCreateWithCString(g_state.text.c_str(), r_value));
}
// Gives back the text of the index itself, which shows that the index reached the getter.
void GetIndexed(ZnExecContext&, ZnNameRef index, ZnStringRef* r_value) {
  ASSERT_TRUE(ZnStringCopy(ZnNameGetString(index), r_value));
}

// The flag marks a tag for output only: "debugger" is read for the value 0 but refused when
// stored.
constexpr ZnExecEnumEntry kModeEntries[] = {{"debugger", 0, true}, {"quiet", 1, false}, {"inline", 2, false}};
constexpr ZnExecEnumTypeInfo kMode = {"Test.Mode", 3, kModeEntries};
const ZnExecEnumTypeInfo* const kEnumerations[] = {&kMode};
// The numbers are bit positions, not masks: "network" (1) is the mask 2 and "process" (2) is the
// mask 4.
constexpr ZnExecSetEntry kFlagEntries[] = {{"disk", 0}, {"network", 1}, {"process", 2}};
constexpr ZnExecSetTypeInfo kFlags = {"Test.Flags", 3, kFlagEntries};
const ZnExecSetTypeInfo* const kSets[] = {&kFlags};

// A getter and its setter share one name, so a property row can give the same name for both
// directions.
constexpr ZnMethod kTestMethods[] = {
    ZnMethodRow<GetIndexed>("Test.Indexed"),  ZnMethodRow<GetInt>("Test.Int"),
    ZnMethodRow<SetInt>("Test.Int"),          ZnMethodRow<GetIntegers>("Test.Integers"),
    ZnMethodRow<SetIntegers>("Test.Integers"), ZnMethodRow<GetMask>("Test.Mask"),
    ZnMethodRow<SetMask>("Test.Mask"),        ZnMethodRow<GetMixedEnum>("Test.MixedEnum"),
    ZnMethodRow<SetEnum>("Test.MixedEnum"),   ZnMethodRow<GetOptional>("Test.Optional"),
    ZnMethodRow<SetOptional>("Test.Optional"), ZnMethodRow<GetRectangle>("Test.Rectangle"),
    ZnMethodRow<SetRectangle>("Test.Rectangle"), ZnMethodRow<GetString>("Test.String"),
};
// The method count follows from the array, but the two counts of 1 are written by hand and must
// change along with kEnumerations and kSets.
constexpr ZnRuntimeModule kTest = {
    "Test", kTestMethods, sizeof kTestMethods / sizeof kTestMethods[0], kEnumerations, 1, kSets, 1, nullptr, 0};
const ZnRuntimeModule* const kModules[] = {&kTest};

// Names the method twice, once for fetching and once for storing. "testprop" is the property name
// that shows up in error texts.
ZnPropertyInfo Row(uint32_t kind, const char* method, const char* type_name = nullptr, uint8_t indexed = 0) {
  return ZnPropertyInfo{1, 0, kind, type_name, method, method, 0, indexed, 0, "testprop"};
}

// Binds the test module around each test and moves texts through property rows, so that a test
// compares plain strings, a status and an error code.
class PropertyValuesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnErrorListsInitialize());
    ZnRuntimeModulesBind(kModules, 1);
    // g_state outlives a single test, so values and the call count have to start afresh here.
    g_state = State();
  }
  void TearDown() override {
    ZnRuntimeModulesBind(nullptr, 0);
    ZnErrorListsFinalize();
  }

  // Stores the text through the row: the status afterwards.
  int32_t Store(const ZnPropertyInfo& row, const char* text) {
    // One context serves all calls of a test; without the reset an earlier failure would still
    // show in the status.
    context_.status = kZnExecStatusNormal;
    ZnExecValue value = ZnExecValueMakeNone();
    ZnExecValueSetValue(value, MakeString(text));
    ZnExecStoreProperty(context_, row, nullptr, value);
    return context_.status;
  }
  // Stores an empty value of type 1 (any value).
  int32_t StoreEmptyAny(const ZnPropertyInfo& row) {
    context_.status = kZnExecStatusNormal;
    ZnExecValue value = ZnExecValueMakeNone();
    value.valueref = ZnValueRetain(kZnEmptyString);
    // The type is set by hand so that the empty string arrives as "any value". Store passes its
    // text as a string, which the optional kinds treat differently.
    value.type = kZnExecTypeValueRef;
    ZnExecStoreProperty(context_, row, nullptr, value);
    return context_.status;
  }
  // Fetches through the row and gives the value's text ("<none>" when
  // nothing was delivered).
  std::string Fetch(const ZnPropertyInfo& row, ZnNameRef index = nullptr) {
    context_.status = kZnExecStatusNormal;
    ZnExecValue value = ZnExecValueMakeNone();
    ZnExecFetchProperty(context_, row, index, value);
    // Returns before last_type_ is set, so that field keeps the type of the last value that was
    // delivered.
    if (value.type == kZnExecTypeNone) return "<none>";
    last_type_ = value.type;
    ZnValueRef as_value = nullptr;
    // Goes through the general conversions, so that values of any type compare as text: the
    // integer 40000 reads "40000".
    EXPECT_TRUE(ZnExecValueToValueRef(context_, value, &as_value));
    ZnStringRef text = nullptr;
    EXPECT_TRUE(ZnExecConvertToString(context_, as_value, &text));
    std::string result = AsciiText(text);
    // The characters are already copied into result, so both references can be given up.
    ZnValueRelease(text);
    ZnValueRelease(as_value);
    return result;
  }
  // Reads the digits before the first comma, so "1,0,0,testprop: ..." gives 1, and an empty list
  // gives 0. It also clears the list, so the next call sees only newer errors.
  int FirstError() {
    Held text;
    EXPECT_TRUE(Znexecerrors->CopyText(text.out()));
    std::string errors = AsciiText(text.get());
    Znexecerrors->Clear();
    return errors.empty() ? 0 : std::stoi(errors);
  }

  ZnExecContext context_;
  uint32_t last_type_ = 0;
};

TEST_F(PropertyValuesTest, RangedKindsRaise453AndLeaveThePropertyAlone) {
  // Both rows use the same getter and setter, so a difference in behaviour comes from the kind
  // alone.
  const ZnPropertyInfo int16 = Row(kZnPropertyKindInt16, "Test.Int");
  const ZnPropertyInfo int32 = Row(kZnPropertyKindInt32, "Test.Int");
  EXPECT_EQ(Store(int16, "-32768"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.int_value, -32768);
  // The upper end is 32767. The setter must not run, so the -32768 stored before is still there
  // afterwards.
  EXPECT_EQ(Store(int16, "40000"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 453);
  EXPECT_EQ(g_state.int_value, -32768);
  // A value that is no number is out of range too.
  EXPECT_EQ(Store(int16, "many"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 453);
  // The unranged kind stores it, and a failed conversion adds no error.
  EXPECT_EQ(Store(int32, "40000"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.int_value, 40000);
  EXPECT_EQ(Store(int32, "many"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 0);
  EXPECT_EQ(Fetch(int32), "40000");
  EXPECT_EQ(last_type_, kZnExecTypeInt);
}

TEST_F(PropertyValuesTest, OptionalKindsTakeEmptyAsNone) {
  const ZnPropertyInfo optional = Row(kZnPropertyKindOptionalUInt16, "Test.Optional");
  EXPECT_EQ(Fetch(optional), "");
  EXPECT_EQ(Store(optional, "12"), kZnExecStatusNormal);
  EXPECT_EQ(Fetch(optional), "12");
  EXPECT_EQ(last_type_, kZnExecTypeUInt);
  EXPECT_EQ(StoreEmptyAny(optional), kZnExecStatusNormal);
  EXPECT_FALSE(g_state.optional_set);
  // 70000 is above 65535, the 16-bit maximum. The flag stays false from the empty store before,
  // which shows that the setter was not reached.
  EXPECT_EQ(Store(optional, "70000"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 453);
  EXPECT_FALSE(g_state.optional_set);
  // An empty string is no "any value": it is converted (to 0).
  EXPECT_EQ(Store(optional, ""), kZnExecStatusNormal);
  EXPECT_TRUE(g_state.optional_set);
  EXPECT_EQ(g_state.optional_value, 0u);
  // At most 255 for the byte-sized kind.
  EXPECT_EQ(Store(Row(kZnPropertyKindOptionalUInt8, "Test.Optional"), "256"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 453);
}

TEST_F(PropertyValuesTest, RectanglesReadAndWriteAsLeftTopRightBottom) {
  const ZnPropertyInfo row = Row(kZnPropertyKindRectangle32, "Test.Rectangle");
  g_state.rectangle = {10, 20, 30, 40};
  // The text gives the right and bottom edges, while the rectangle holds width and height: 10 + 30
  // = 40 and 20 + 40 = 60.
  EXPECT_EQ(Fetch(row), "10,20,40,60");
  // Cleared so that the checks after the store cannot pass on the values set above.
  g_state.rectangle = {};
  EXPECT_EQ(Store(row, "10,20,40,60"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.rectangle.x, 10);
  EXPECT_EQ(g_state.rectangle.y, 20);
  EXPECT_EQ(g_state.rectangle.width, 30);
  EXPECT_EQ(g_state.rectangle.height, 40);
  // A wrong number of coordinates has its own error, 854, and not the range error 453.
  EXPECT_EQ(Store(row, "1,2,3"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 854);
}

TEST_F(PropertyValuesTest, IntegerListsJoinAndSplit) {
  const ZnPropertyInfo items = Row(kZnPropertyKindIntegerItems, "Test.Integers");
  const ZnPropertyInfo lines = Row(kZnPropertyKindIntegerLines, "Test.Integers");
  // An empty item between two delimiters counts as 0.
  EXPECT_EQ(Store(items, "1,,3"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.integers, (std::vector<int32_t>{1, 0, 3}));
  // A delimiter at the end adds no item, so "1,2," gives two numbers and not a third 0.
  EXPECT_EQ(Store(items, "1,2,"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.integers, (std::vector<int32_t>{1, 2}));
  EXPECT_EQ(Fetch(items), "1,2");
  // Same getter and same numbers; only the delimiter of the kind differs.
  EXPECT_EQ(Fetch(lines), "1\n2");
  // Empty text is an empty list, not a list with one 0.
  EXPECT_EQ(Store(items, ""), kZnExecStatusNormal);
  EXPECT_TRUE(g_state.integers.empty());
  EXPECT_EQ(Fetch(items), "");
  EXPECT_EQ(Store(items, "1,x"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 453);
}

TEST_F(PropertyValuesTest, SetsMatchTagsExactlyAndIgnoreTheRest) {
  const ZnPropertyInfo row = Row(kZnPropertyKindSet, "Test.Mask", "Test.Flags");
  // "network" and "process" give 2 + 4 = 6. "bogus" is unknown and "Disk" differs from "disk" in
  // case; both are passed over without an error.
  EXPECT_EQ(Store(row, "network,bogus,Disk,process"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.mask, 6u);
  EXPECT_EQ(Fetch(row), "network,process");
  // Nothing matches: the setter still runs, with no bits.
  EXPECT_EQ(Store(row, "none"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.mask, 0u);
  EXPECT_EQ(g_state.calls, 2);
  EXPECT_EQ(Fetch(row), "");
}

TEST_F(PropertyValuesTest, EnumerationsMatchCaselessAndRefuseOutputOnlyTags) {
  const ZnPropertyInfo row = Row(kZnPropertyKindMixedEnum, "Test.MixedEnum", "Test.Mode");
  EXPECT_EQ(Store(row, "QUIET"), kZnExecStatusNormal);
  EXPECT_EQ(g_state.enum_value, 1u);
  EXPECT_EQ(Fetch(row), "quiet");
  // Set directly, because "debugger" cannot be stored through the row.
  g_state.enum_value = 0;
  EXPECT_EQ(Fetch(row), "debugger");
  EXPECT_EQ(Store(row, "debugger"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 855);
  EXPECT_EQ(Store(row, "loud"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 855);
  // Only "QUIET" reached the setter; both refused tags stopped before it.
  EXPECT_EQ(g_state.calls, 1);
  // A value no entry has gives nothing.
  g_state.enum_value = 9;
  EXPECT_EQ(Fetch(row), "<none>");
  // A range that differs reads "mixed" whatever its value.
  g_state.mixed = true;
  EXPECT_EQ(Fetch(row), "mixed");
}

TEST_F(PropertyValuesTest, StringsAndIndexedRows) {
  const ZnPropertyInfo row = Row(kZnPropertyKindString, "Test.String");
  g_state.text = "abc";
  EXPECT_EQ(Fetch(row), "abc");
  EXPECT_EQ(last_type_, kZnExecTypeStringRef);
  // A getter that delivers none reads as the empty string.
  g_state.string_none = true;
  EXPECT_EQ(Fetch(row), "");
  EXPECT_EQ(last_type_, kZnExecTypeStringRef);
  // The last argument marks the row as indexed, which fits a getter that takes a name besides the
  // context.
  const ZnPropertyInfo indexed = Row(kZnPropertyKindString, "Test.Indexed", nullptr, 1);
  EXPECT_EQ(Fetch(indexed, ZnNAME("theKey")), "theKey");
}

TEST_F(PropertyValuesTest, AnUnboundOperationNamesTheProperty) {
  // The row names a module that is not bound. This comes out as an error when the property is
  // fetched, and no value is delivered.
  EXPECT_EQ(Fetch(Row(kZnPropertyKindBool, "Other.Flag")), "<none>");
  EXPECT_EQ(context_.status, kZnExecStatusError);
  Held text;
  ASSERT_TRUE(Znexecerrors->CopyText(text.out()));
  EXPECT_EQ(AsciiText(text.get()),
            "1,0,0,testprop: Other.Flag is not available in this engine");
  // Cleared by hand, since CopyText leaves the entries in place and the next FirstError would read
  // this one again.
  Znexecerrors->Clear();
  // A type descriptor that no bound module holds is named too.
  EXPECT_EQ(Store(Row(kZnPropertyKindEnum, "Test.MixedEnum", "Other.Mode"), "x"), kZnExecStatusError);
  EXPECT_EQ(FirstError(), 1);
}

// Calls the list functions directly, without the fixture, so no module is bound here.
TEST(PropertyListsTest, FormatsAndParses) {
  // A point with both coordinates at -32768 is written as an empty line, and an empty line is
  // parsed back to that point.
  const ZnPoint points[] = {{1, 2}, {-32768, -32768}, {3, 4}};
  Held text;
  ASSERT_TRUE(ZnExecFormatPointList(points, 3, '\n', text.out()));
  EXPECT_EQ(AsciiText(text.get()), "1,2\n\n3,4");
  const double reals[] = {1.5, -2};
  Held real_text;
  ASSERT_TRUE(ZnExecFormatRealList(reals, 2, ',', real_text.out()));
  EXPECT_EQ(AsciiText(real_text.get()), "1.500000,-2.000000");

  uint32_t count = 0;
  ZnPoint* parsed = nullptr;
  // The newline at the end adds no fourth point. The temporary Held lives until the end of the
  // full expression, so the text stays valid during the call.
  ASSERT_TRUE(ZnExecParsePointList(Held(MakeString("1,2\n\n3,4\n")).get(), '\n', &count, &parsed));
  ASSERT_EQ(count, 3u);
  EXPECT_EQ(parsed[1].x, -32768);
  EXPECT_EQ(parsed[2].y, 4);
  ZnMemoryDeallocate(parsed);

  ZnStringRef* strings = nullptr;
  // Unlike the number and point lists, a string list keeps the empty item after the last
  // delimiter: "a,,b," gives "a", "", "b" and "".
  ASSERT_TRUE(ZnExecParseStringList(Held(MakeString("a,,b,")).get(), ',', &count, &strings));
  ASSERT_EQ(count, 4u);
  EXPECT_EQ(AsciiText(strings[2]), "b");
  EXPECT_EQ(AsciiText(strings[3]), "");
  // The strings are released one by one before the array that holds them is freed.
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(strings[i]);
  ZnMemoryDeallocate(strings);

  double* parsed_reals = nullptr;
  // One item that is no number makes the whole list fail, although "1" before it is valid.
  EXPECT_FALSE(ZnExecParseRealList(Held(MakeString("1,zwei")).get(), ',', &count, &parsed_reals));
  ASSERT_TRUE(ZnExecParseRealList(Held(MakeString("")).get(), ',', &count, &parsed_reals));
  EXPECT_EQ(count, 0u);
}

}  // namespace
