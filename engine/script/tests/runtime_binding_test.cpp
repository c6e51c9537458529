// The binding of runtime modules: method rows found by name and calling
// shape, overloads of one name, descriptors by name, unbinding, and the
// error of an operation that is not bound. Then the conversions of the
// enumerated, set-valued and custom property kinds.
#include "script/runtime_binding.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/foundation.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"
#include "statements/files/statement_words.h"
#include "test_values.h"

namespace {

// Builds two small module tables, both named "Server", from plain functions and constant
// descriptors, and checks how the runtime finds and uses them. The fixture binds the first table
// before each test and unbinds it afterwards, because the binding is shared by the whole process.
// Lookups go by full name plus calling shape for methods and by name for descriptors. The
// conversion tests pass the descriptors directly to the format and parse functions. Failures go to
// Znexecerrors, which the fixture creates before binding.
void GetCount(ZnExecContext&, int32_t* r_value) { *r_value = 7; }
// Differs from GetCount only in taking the number by value instead of through a pointer, so the
// shape alone must tell the two "Server.Count" rows apart.
void SetCount(ZnExecContext&, int32_t) {}
void Twice(ZnExecContext&, double value, double* r_result) { *r_result = value * 2; }
void Half(ZnExecContext&, double value, double* r_result) { *r_result = value / 2; }
// Bound in kOtherServerMethods under the name "Server.Twice", so that a result of 18 instead of 12
// for the input 6 tells which table answered.
void Thrice(ZnExecContext&, double value, double* r_result) { *r_result = value * 3; }

// "Server.ErrorMode": "debugger" is shown but never accepted.
constexpr ZnExecEnumEntry kErrorModeEntries[] = {
    {"debugger", 0, true}, {"quiet", 1, false}, {"inline", 2, false}, {"stderr", 3, false}};
// The number before the array is its entry count and has to be changed together with it; the set
// descriptor below follows the same pattern.
constexpr ZnExecEnumTypeInfo kErrorMode = {"Server.ErrorMode", 4, kErrorModeEntries};
const ZnExecEnumTypeInfo* const kEnumerations[] = {&kErrorMode};

constexpr ZnExecSetEntry kCategoryEntries[] = {{"disk", 0}, {"network", 1}, {"process", 2}, {"wrapped", 33}};
constexpr ZnExecSetTypeInfo kCategories = {"Server.Categories", 4, kCategoryEntries};
const ZnExecSetTypeInfo* const kSets[] = {&kCategories};

// A custom record of two numbers written "a:b"; its free counts calls.
struct Pair {
  int32_t a;
  int32_t b;
};
// Shared by the whole process, so a test that counts frees sets it to 0 first.
int g_frees = 0;
// Both numbers are read into locals and the record is written only once both were found, so a
// refused text leaves the caller's record as it was. "12:5" gives a = 12 and b = 5, while "twelve"
// converts nothing and throws 777.
bool ParsePair(ZnExecContext& context, ZnStringRef text, void* r_record) {
  int a = 0, b = 0;
  const char* c = ZnStringGetCString(text);
  if (c == nullptr || std::sscanf(c, "%d:%d", &a, &b) != 2) {
    ZnExecContextThrow(context, 777, nullptr);
    return false;
  }
  *static_cast<Pair*>(r_record) = {a, b};
  return true;
}
// Hands a new string to the caller through r_value; {3, -4} becomes "3:-4".
bool FormatPair(ZnExecContext&, const void* record, ZnValueRef* r_value) {
  const Pair* pair = static_cast<const Pair*>(record);
  std::string text = std::to_string(pair->a) + ":" + std::to_string(pair->b);
  return ZnStringCreateWithCString(text.c_str(), r_value);
}
// A Pair owns nothing, so there is only the call to count.
void FreePair(ZnExecContext&, void*) { ++g_frees; }
constexpr ZnExecCustomTypeInfo kPairType = {"Server.Pair", sizeof(Pair), ParsePair, FormatPair, FreePair};
const ZnExecCustomTypeInfo* const kCustoms[] = {&kPairType};

// Sorted by name; "Server.Count" has a get and a set row.
constexpr ZnMethod kServerMethods[] = {
    ZnMethodRow<GetCount>("Server.Count"),
    ZnMethodRow<SetCount>("Server.Count"),
    ZnMethodRow<Twice>("Server.Twice"),
};
// Each array is followed by its number of entries. The three rows include "Server.Count" twice,
// once for each shape.
constexpr ZnRuntimeModule kServer = {"Server", kServerMethods, 3, kEnumerations, 1, kSets, 1, kCustoms, 1};
const ZnRuntimeModule* const kModules[] = {&kServer};
// The same module with other rows, for statements that keep what they found.
constexpr ZnMethod kOtherServerMethods[] = {
    ZnMethodRow<Half>("Server.Half"),
    ZnMethodRow<Thrice>("Server.Twice"),
};
// Has the module name of kServer but no descriptors, so binding it replaces the method rows a
// statement may have kept.
constexpr ZnRuntimeModule kOtherServer = {"Server", kOtherServerMethods, 2, nullptr, 0, nullptr, 0, nullptr, 0};
const ZnRuntimeModule* const kOtherModules[] = {&kOtherServer};

class RuntimeBindingTest : public testing::Test {
 protected:
  void SetUp() override {
    // The lists have to exist before a test runs, since throwing an error writes to Znexecerrors.
    ASSERT_TRUE(ZnErrorListsInitialize());
    ZnRuntimeModulesBind(kModules, 1);
  }
  void TearDown() override {
    ZnRuntimeModulesBind(nullptr, 0);
    ZnErrorListsFinalize();
  }
  static std::string ExecErrors() {
    Held text;
    EXPECT_TRUE(Znexecerrors->CopyText(text.out()));
    return AsciiText(static_cast<ZnStringRef>(text.get()));
  }
  // A string value as a typed value (the reference passes to it).
  static ZnExecValue Text(const char* text) {
    ZnExecValue value = ZnExecValueMakeNone();
    ZnExecValueSetValue(value, MakeString(text));
    return value;
  }
  // Releases the value whatever its type, so one out variable can serve several conversions in a
  // row. The type check does not stop the test; on another type the text is simply empty.
  static std::string TextOf(ZnExecValue& value) {
    EXPECT_EQ(value.type, kZnExecTypeStringRef);
    std::string text = value.type == kZnExecTypeStringRef ? AsciiText(value.stringref) : "";
    ZnExecValueRelease(value);
    return text;
  }
  // Used for the whole of one test, so an error status stays set until the test puts it back to
  // normal.
  ZnExecContext context_;
};

TEST_F(RuntimeBindingTest, FindsRowsByNameAndShape) {
  using Getter = void (*)(ZnExecContext&, int32_t*);
  using Setter = void (*)(ZnExecContext&, int32_t);
  using Unary = void (*)(ZnExecContext&, double, double*);
  const ZnMethod* getter = ZnRuntimeMethodFind("Server.Count", ZnMethodShapeOf<Getter>());
  const ZnMethod* setter = ZnRuntimeMethodFind("Server.Count", ZnMethodShapeOf<Setter>());
  ASSERT_NE(getter, nullptr);
  ASSERT_NE(setter, nullptr);
  EXPECT_NE(getter, setter);
  // The context argument is not counted: the getter has 1 parameter and Twice, with its value and
  // result, has 2.
  EXPECT_EQ(getter->info.parameter_count, 1u);
  EXPECT_STREQ(getter->info.name, "Server.Count");
  int32_t count = 0;
  getter->CodeAs<Getter>()(context_, &count);
  EXPECT_EQ(count, 7);
  // A row answers only in its own shape.
  EXPECT_EQ(getter->CodeAs<Setter>(), nullptr);

  Unary twice = ZnRuntimeMethodCode<Unary>("Server.Twice");
  ASSERT_NE(twice, nullptr);
  double result = 0;
  twice(context_, 4.5, &result);
  EXPECT_EQ(result, 9);
  EXPECT_EQ(ZnRuntimeMethodFind("Server.Twice", ZnMethodShapeOf<Unary>())->info.parameter_count, 2u);

  // Wrong shape, unknown row, unknown module, no module part.
  EXPECT_EQ(ZnRuntimeMethodCode<Getter>("Server.Twice"), nullptr);
  // Thrice exists as a function here, but kServer has no row of that name.
  EXPECT_EQ(ZnRuntimeMethodCode<Unary>("Server.Thrice"), nullptr);
  EXPECT_EQ(ZnRuntimeMethodCode<Unary>("Strings.Twice"), nullptr);
  EXPECT_EQ(ZnRuntimeMethodCode<Unary>("Twice"), nullptr);
  // "Serve" is a leading part of "Server", so this fails unless module names are compared in full.
  EXPECT_EQ(ZnRuntimeMethodCode<Unary>("Serve.Twice"), nullptr);
  EXPECT_EQ(ZnRuntimeModuleFind("Server"), &kServer);
}

// A statement's operation is kept between runs: another name of the same
// shape, and every new binding, are looked up again.
TEST_F(RuntimeBindingTest, StatementOperationsFollowTheNameAndTheBinding) {
  using Unary = void (*)(ZnExecContext&, double, double*);
  // Tries one operation on 6 and gives -1 when none is found, as code is then not called and
  // result keeps its start value. With the tables above Twice gives 12, Half 3 and Thrice 18.
  auto run = [this](const char* method) {
    double result = -1;
    if (Unary code = ZnStatementOperation<Unary>(context_, "word", method)) code(context_, 6, &result);
    return result;
  };
  EXPECT_EQ(run("Server.Twice"), 12);
  EXPECT_EQ(run("Server.Twice"), 12);
  // Same shape as the operation just kept but another name, so the kept code must not answer for
  // it.
  EXPECT_EQ(run("Server.Half"), -1);
  EXPECT_EQ(ExecErrors(), "1,0,0,word: Server.Half is not available in this engine");
  Znexecerrors->Clear();
  // A failed lookup leaves nothing behind that would block the next one.
  EXPECT_EQ(run("Server.Twice"), 12);
  // Binds over the earlier table without unbinding it first. The next call has the name and shape
  // of the last one, so 12 instead of 18 would mean that code of the old table was still in use.
  ZnRuntimeModulesBind(kOtherModules, 1);
  EXPECT_EQ(run("Server.Twice"), 18);
  EXPECT_EQ(run("Server.Half"), 3);
  EXPECT_EQ(run("Server.Twice"), 18);
  EXPECT_EQ(ExecErrors(), "");
  ZnRuntimeModulesBind(nullptr, 0);
  EXPECT_EQ(run("Server.Twice"), -1);
  EXPECT_EQ(ExecErrors(), "1,0,0,word: Server.Twice is not available in this engine");
}

TEST_F(RuntimeBindingTest, DescriptorsByNameAndUnbinding) {
  EXPECT_EQ(ZnRuntimeEnumTypeFind("Server.ErrorMode"), &kErrorMode);
  EXPECT_EQ(ZnRuntimeSetTypeFind("Server.Categories"), &kCategories);
  EXPECT_EQ(ZnRuntimeCustomTypeFind("Server.Pair"), &kPairType);
  // Enumerations and sets are looked up apart: a name known as a set is not found as an
  // enumeration.
  EXPECT_EQ(ZnRuntimeEnumTypeFind("Server.Categories"), nullptr);
  EXPECT_EQ(ZnRuntimeSetTypeFind("Interface.Categories"), nullptr);

  ZnRuntimeModulesBind(nullptr, 0);
  EXPECT_EQ(ZnRuntimeMethodCode<void (*)(ZnExecContext&, double, double*)>("Server.Twice"), nullptr);
  EXPECT_EQ(ZnRuntimeEnumTypeFind("Server.ErrorMode"), nullptr);
  EXPECT_EQ(ZnRuntimeModuleFind("Server"), nullptr);
}

TEST_F(RuntimeBindingTest, NotAvailableNamesTheFunction) {
  context_.line = 4;
  context_.column = 9;
  // The script word comes first and then the function's name; with a null name, as further down,
  // only the word is left in the message. Line and column are those of the context.
  ZnExecContextThrowNotAvailable(context_, "length", "Strings.Length");
  EXPECT_EQ(context_.status, kZnExecStatusError);
  EXPECT_EQ(ExecErrors(), "1,4,9,length: Strings.Length is not available in this engine");
  Znexecerrors->Clear();
  ZnExecContextThrowNotAvailable(context_, "offset", nullptr);
  EXPECT_EQ(ExecErrors(), "1,4,9,offset is not available in this engine");
}

TEST_F(RuntimeBindingTest, EnumerationTagsAndValues) {
  ZnExecValue out = ZnExecValueMakeNone();
  // The first entry is refused on input but is still written out as its tag.
  ZnExecFormatEnum(context_, kErrorMode, 0, out);
  EXPECT_EQ(TextOf(out), "debugger");
  ZnExecFormatEnum(context_, kErrorMode, 3, out);
  EXPECT_EQ(TextOf(out), "stderr");
  // A value no entry has leaves the out value alone.
  ZnExecFormatEnum(context_, kErrorMode, 9, out);
  // This relies on TextOf above having released the value, which sets its type back to none.
  EXPECT_EQ(out.type, kZnExecTypeNone);

  uint32_t value = 99;
  // Tags match without regard to case, so "QUIET" gives the value 1 of "quiet". The parse also
  // consumes the tag, whose type is none afterwards.
  ZnExecValue tag = Text("QUIET");
  EXPECT_TRUE(ZnExecParseEnum(context_, kErrorMode, tag, &value));
  EXPECT_EQ(value, 1u);
  EXPECT_EQ(tag.type, kZnExecTypeNone);

  // An output-only tag and an unknown tag are refused with 855.
  for (const char* refused : {"debugger", "loud", ""}) {
    // Each round needs its own clean status and list, or the error of the round before would
    // satisfy or spoil the checks.
    context_.status = kZnExecStatusNormal;
    Znexecerrors->Clear();
    value = 99;
    ZnExecValue text = Text(refused);
    EXPECT_FALSE(ZnExecParseEnum(context_, kErrorMode, text, &value)) << refused;
    EXPECT_EQ(context_.status, kZnExecStatusError);
    EXPECT_EQ(ExecErrors(), "855,0,0") << refused;
    // A refused tag does not write the value, so the caller's 99 is still there.
    EXPECT_EQ(value, 99u);
  }
}

TEST_F(RuntimeBindingTest, SetMasksAndTags) {
  ZnExecValue out = ZnExecValueMakeNone();
  // Bits 0 and 2 are set, which are "disk" and "process"; the tags come out in the order of the
  // entries.
  ASSERT_TRUE(ZnExecFormatSet(context_, kCategories, 0b101, out));
  EXPECT_EQ(TextOf(out), "disk,process");
  ASSERT_TRUE(ZnExecFormatSet(context_, kCategories, 0, out));
  EXPECT_EQ(TextOf(out), "");
  // Bit 33 is bit 1 of the word.
  ASSERT_TRUE(ZnExecFormatSet(context_, kCategories, 0b10, out));
  EXPECT_EQ(TextOf(out), "network,wrapped");

  struct Case {
    const char* text;
    uint32_t mask;
  };
  // Exact case, no trimming; unknown pieces are ignored.
  const Case kCases[] = {{"process,disk", 0b101}, {"Disk,network", 0b10}, {"disk, network", 0b1},
                         {"nothing", 0},          {"", 0},                {",,disk,", 0b1}};
  for (const Case& c : kCases) {
    // Starts with bits set to show that the parse replaces the mask, even when the text names no
    // entry and the result is 0.
    uint32_t mask = 0xFFFF;
    ZnExecValue text = Text(c.text);
    EXPECT_TRUE(ZnExecParseSet(context_, kCategories, text, &mask)) << c.text;
    EXPECT_EQ(mask, c.mask) << c.text;
  }
  EXPECT_EQ(context_.status, kZnExecStatusNormal);
}

TEST_F(RuntimeBindingTest, CustomRecordsAreFreedAfterUse) {
  g_frees = 0;
  Pair pair = {3, -4};
  ZnExecValue out = ZnExecValueMakeNone();
  ASSERT_TRUE(ZnExecFormatCustom(context_, kPairType, &pair, out));
  EXPECT_EQ(TextOf(out), "3:-4");
  // Formatting frees the record it was given, so the caller must not free it again. A parsed
  // record is the caller's to free, which brings the count to 2 below.
  EXPECT_EQ(g_frees, 1);

  Pair parsed = {};
  ZnExecValue text = Text("12:5");
  ASSERT_TRUE(ZnExecParseCustom(context_, kPairType, text, &parsed));
  EXPECT_EQ(parsed.a, 12);
  EXPECT_EQ(parsed.b, 5);
  ZnExecFreeCustom(context_, kPairType, &parsed);
  EXPECT_EQ(g_frees, 2);

  // A refused text keeps the type's own error and needs no free.
  ZnExecValue bad = Text("twelve");
  EXPECT_FALSE(ZnExecParseCustom(context_, kPairType, bad, &parsed));
  EXPECT_EQ(context_.status, kZnExecStatusError);
  // Only the type's own 777 is listed; the conversion adds no general error after it.
  EXPECT_EQ(ExecErrors(), "777,0,0");
  EXPECT_EQ(g_frees, 2);
}

}  // namespace
