// The global property table and the property node: the table's rows in
// their order and the search, every row of a module this engine holds
// reading and writing through its kind, the names that custom references
// resolve to, the operations of the adjective forms, and a recursion limit
// far beyond the stack, which must still end in error 2.
#include "script/global_properties.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "runtime/engine_ops.h"
#include "winapi/fiber.h"
#include "runtime/runtime_frame.h"
#include "script/exec_context_ops.h"
#include "script/property.h"
#include "script/runtime_binding.h"
#include "script/variable_ref.h"
#include "script_test_support.h"

namespace {

using script_test::ErrorText;
using script_test::ValueText;

std::string ModuleOf(const char* method) {
  std::string name = method;
  return name.substr(0, name.find('.'));
}

TEST(GlobalPropertyTableTest, RowsInTheirOrder) {
  EXPECT_STREQ(kZnGlobalPropertyRows[0].name, "casesensitive");
  EXPECT_STREQ(kZnGlobalPropertyRows[4].name, "itemdel");
  EXPECT_EQ(kZnGlobalPropertyRows[4].property, 13u);
  EXPECT_STREQ(kZnGlobalPropertyRows[11].name, "numberformat");
  EXPECT_EQ(kZnGlobalPropertyRows[11].kind, 24u);
  EXPECT_STREQ(kZnGlobalPropertyRows[kZnGlobalPropertyRowCount - 1].name, "loadedextensions");

  // The plain and the effective stack limit: both distinguish effective.
  const ZnPropertyInfo* plain = ZnPropertyFindGlobalRow(false, false, 620);
  const ZnPropertyInfo* effective = ZnPropertyFindGlobalRow(false, true, 620);
  ASSERT_NE(plain, nullptr);
  ASSERT_NE(effective, nullptr);
  EXPECT_NE(plain, effective);
  EXPECT_STREQ(plain->setter, "Engine.StackLimit");
  EXPECT_EQ(effective->setter, nullptr);
  // Other rows do not care for "effective".
  EXPECT_EQ(ZnPropertyFindGlobalRow(false, true, 13), ZnPropertyFindGlobalRow(false, false, 13));

  // The indexed row of keyed data comes first and answers an index name.
  const ZnPropertyInfo* indexed = ZnPropertyFindGlobalRow(true, false, 123);
  const ZnPropertyInfo* whole = ZnPropertyFindGlobalRow(false, false, 123);
  ASSERT_NE(indexed, nullptr);
  ASSERT_NE(whole, nullptr);
  EXPECT_LT(indexed, whole);
  EXPECT_STREQ(indexed->getter, "Pasteboard.ClipboardDataIndexed");
  EXPECT_EQ(ZnPropertyFindGlobalRow(true, false, 13), nullptr);
  // Parsed, but without a row.
  EXPECT_EQ(ZnPropertyFindGlobalRow(false, false, 28), nullptr);
}

TEST(GlobalPropertyTableTest, ReadOnlyRowsAndTypeNames) {
  const std::set<std::string> read_only = {
      "printerfeatures", "printpaperrect", "printpagenumber", "printrect", "availableprinters",
      "scriptexecutionerrors", "scriptparsingerrors", "stacklimit", "imagecacheusage", "recentcards", "backlist",
      "textalign", "urlresponse", "securitycategories", "address", "libraries", "fontfilesinuse", "engine", "home",
      "documents", "desktop", "temporary", "networkinterfaces", "executioncontexts", "systempixelscale",
      "screenpixelscale", "screenpixelscales", "loadedextensions"};
  std::set<std::string> found;
  for (const ZnPropertyInfo& row : kZnGlobalPropertyRows) {
    ASSERT_NE(row.getter, nullptr) << row.name;
    if (row.setter == nullptr) found.insert(row.name);
    const bool typed = row.kind == kZnPropertyKindSet || row.kind == kZnPropertyKindEnum ||
                       row.kind == kZnPropertyKindCustom;
    EXPECT_EQ(row.type_name != nullptr, typed) << row.name;
    EXPECT_EQ(row.chunk_level, 0u) << row.name;
  }
  EXPECT_EQ(found, read_only);
  // The effective stack limit is the read-only one of its pair.
  EXPECT_EQ(ZnPropertyFindGlobalRow(false, true, 620)->setter, nullptr);
}

class GlobalPropertiesTest : public script_test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    saved_recursion_limit_ = Znrecursionlimit;
    saved_stack_size_ = Znpendingstacksize;
    saved_security_ = Znsecurityflags;
  }
  void TearDown() override {
    Znrecursionlimit = saved_recursion_limit_;
    Znpendingstacksize = saved_stack_size_;
    Znsecurityflags = saved_security_;
    Znallowinterrupts = true;
    ScriptTest::TearDown();
  }
  uint32_t saved_recursion_limit_ = 0;
  uint32_t saved_stack_size_ = 0;
  uint32_t saved_security_ = 0;
};

// Each row of the engine module reads its value and takes it back, but for
// the four that wait for stacks, fonts, extensions and the network; a row
// of any other module does the same or, while its operation is missing,
// fails with the one error that names the property.
TEST_F(GlobalPropertiesTest, EveryRowReadsAndWritesOrNamesItself) {
  const std::set<std::string> engine_rows_waiting = {"address", "libraries", "fontfilesinuse", "loadedextensions"};
  const std::map<std::string, std::string> kOwnErrors = {{"fullclipboarddata", "874,"},
                                                         {"fulldragdata", "874,"},
                                                         {"rawclipboarddata", "876,"},
                                                         {"rawdragdata", "876,"}};
  uint32_t engine_rows = 0;
  // The start-up values of the settings whose 0 no setter takes back (the
  // fixture does not start the engine).
  Zntool = 1;
  Znbrush = 108;
  Zneraser = 102;
  Znspray = 134;
  Znlookandfeel = 2;
  Znpaintcompression = 6;
  Znstackfileversion = 8100;
  Znrecordformat = 13;
  for (const ZnPropertyInfo& row : kZnGlobalPropertyRows) {
    ZnExecContext context;
    Znexecerrors->Clear();
    ZnExecValue value = ZnExecValueMakeNone();
    ZnNameRef index = row.indexed ? ZnNAME("text") : nullptr;
    ZnExecFetchProperty(context, row, index, value);
    const bool engine = ModuleOf(row.getter) == "Engine" && engine_rows_waiting.count(row.name) == 0;
    if (context.status != kZnExecStatusNormal) {
      EXPECT_FALSE(engine) << row.name << ": " << ErrorText(Znexecerrors);
      // The full views answer no content (and no key) with 874, the raw
      // views without the clipboard lock with 876.
      const auto own = kOwnErrors.find(row.name);
      if (own != kOwnErrors.end()) {
        EXPECT_EQ(ErrorText(Znexecerrors).rfind(own->second, 0), 0u) << row.name << ": " << ErrorText(Znexecerrors);
        ZnExecValueRelease(value);
        continue;
      }
      EXPECT_EQ(ErrorText(Znexecerrors).rfind(std::string("1,0,0,") + row.name + ": ", 0), 0u) << row.name;
      ZnExecValueRelease(value);
      continue;
    }
    if (engine) ++engine_rows;
    // Setting the secure mode is for good; it has a test of its own. The
    // drag image offset reads empty while there is no drag image, which is
    // no point to set (a script's empty leaves the offset as it is).
    if (row.setter == nullptr || row.property == 145 || std::string(row.name) == "dragimageoffset") {
      ZnExecValueRelease(value);
      continue;
    }
    ZnExecStoreProperty(context, row, index, value);
    // Without stacks the default stack and the default menu bar read
    // empty, and nothing has that name to take back; the pixel scale can
    // be neither set nor switched here; without a screen there is no beep
    // sound to take back.
    const std::map<std::string, std::string> refusals = {
        {"defaultstack", "454,"}, {"defaultmenubar", "455,"}, {"pixelscale", "803,"}, {"usepixelscaling", "804,"}};
    if (auto refusal = refusals.find(row.name); refusal != refusals.end()) {
      EXPECT_EQ(ErrorText(Znexecerrors).rfind(refusal->second, 0), 0u) << row.name << ": " << ErrorText(Znexecerrors);
      continue;
    }
    if (std::string(row.name) == "beepsound" && context.status != kZnExecStatusNormal) {
      EXPECT_EQ(Znscreen, nullptr);
      continue;
    }
    EXPECT_EQ(context.status, kZnExecStatusNormal) << row.name << ": " << ErrorText(Znexecerrors);
  }
  EXPECT_EQ(engine_rows, 23u);
}

// What a custom reference by a variable resolves to.
TEST_F(GlobalPropertiesTest, ResolveNameReadsTheVariable) {
  struct Case {
    const char* text;
    uint32_t property;
    const char* name;
    const char* key;
  };
  const Case cases[] = {
      {"myProp", kZnPropertyCustom, "myProp", nullptr},
      {"mySet[tKey]", kZnPropertyCustom, "mySet", "tKey"},
      {"mySet[\"tKey\"]", kZnPropertyCustom, "mySet", "tKey"},
      {"mySet[\"]", kZnPropertyCustom, "mySet", "\""},
      {"textFont", 297, nullptr, nullptr},
      {"textFont[x]", 297, nullptr, "x"},
      {"text font", kZnPropertyCustom, "text font", nullptr},
  };
  for (const Case& c : cases) {
    ZnVariable* variable = nullptr;
    ASSERT_TRUE(ZnVariable::CreateWithName(ZnNAME("tVar"), &variable));
    ASSERT_TRUE(variable->SetCString(c.text));
    ZnProperty node;
    node.property = kZnPropertyCustomByVariable;
    node.variable = variable->CreateRef();
    ZnExecContext context;
    uint32_t property = 0;
    ZnNameRef name = nullptr;
    ZnNameRef key = nullptr;
    ASSERT_TRUE(node.ResolveName(context, &property, &name, &key)) << c.text;
    EXPECT_EQ(property, c.property) << c.text;
    EXPECT_EQ(name != nullptr ? ValueText(name) : std::string("<none>"), c.name ? c.name : "<none>") << c.text;
    EXPECT_EQ(key != nullptr ? ValueText(key) : std::string("<none>"), c.key ? c.key : "<none>") << c.text;
    if (name != nullptr) ZnValueRelease(name);
    if (key != nullptr) ZnValueRelease(key);
    delete node.variable;
    node.variable = nullptr;
    delete variable;
  }
}

// The adjective forms hand their form to the date operations: "long" 3,
// "english" adds 1000, "system" 2000, "internet" stands alone.
std::vector<int32_t> g_forms;
void RecordDate(ZnExecContext&, int32_t form, ZnStringRef* r_text) {
  g_forms.push_back(form);
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}
void RecordScreenRect(ZnExecContext&, bool working, bool effective, ZnRectangle* r_rectangle) {
  g_forms.push_back((working ? 10 : 0) + (effective ? 1 : 0));
  *r_rectangle = ZnRectangleSet(1, 2, 3, 4);
}
constexpr ZnMethod kFakeDateMethods[] = {ZnMethodRow<RecordDate>("DateTime.GetDate"),
                                         ZnMethodRow<RecordDate>("DateTime.GetTime")};
constexpr ZnMethod kFakeInterfaceMethods[] = {ZnMethodRow<RecordScreenRect>("Interface.ScreenRect")};
constexpr ZnRuntimeModule kFakeDate = {"DateTime", kFakeDateMethods, 2, nullptr, 0, nullptr, 0, nullptr, 0};
constexpr ZnRuntimeModule kFakeInterface = {"Interface", kFakeInterfaceMethods, 1, nullptr, 0, nullptr, 0, nullptr, 0};
const ZnRuntimeModule* const kFakeModules[] = {&kFakeDate, &kFakeInterface};

TEST_F(GlobalPropertiesTest, AdjectivesGiveTheirForm) {
  ZnRuntimeModulesBind(kFakeModules, 2);
  g_forms.clear();
  ASSERT_TRUE(Load("on t\n"
                   "  get the short date & the long date & the abbreviated date\n"
                   "  get the english date & the long english date & the english long date\n"
                   "  get the system date & the long system date & the internet date\n"
                   "  get the long time & the system time\n"
                   "  get the working screenRect & the effective working screenRect\n"
                   "end t\n"))
      << ErrorText(Znparseerrors);
  EXPECT_EQ(Run("t"), kZnExecStatusNormal) << ErrorText(Znexecerrors);
  EXPECT_EQ(g_forms, (std::vector<int32_t>{1, 3, 2, 1006, 1003, 1003, 2007, 2003, 4, 3, 2007, 10, 11}));
  ZnRuntimeModulesBind(kZnRuntimeModules, kZnRuntimeModuleCount);
}

// A recursion limit set far beyond the fiber's stack is held within it, so
// runaway recursion still ends in error 2.
struct FiberRun {
  GlobalPropertiesTest* test;
  void* main_fiber;
  int32_t status;
};

void RunOnFiber(void* parameter) {
  FiberRun* run = static_cast<FiberRun*>(parameter);
  char bottom = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);
  run->status = run->test->RunHandler("t");
  SwitchToFiber(run->main_fiber);
}

TEST_F(GlobalPropertiesTest, AHugeRecursionLimitStillEndsInError2) {
  ASSERT_TRUE(Load("on t\n"
                   "  set the recursionLimit to 4000000000\n"
                   "  dive 1\n"
                   "end t\n"
                   "on dive n\n"
                   "  dive n + 1\n"
                   "end dive\n"));
  const uint32_t saved_stack = Znstacksize;
  const uintptr_t saved_bottom = Znstackbottom;
  Znstacksize = 512 * 1024;
  FiberRun run = {this, ConvertThreadToFiber(nullptr), -1};
  ASSERT_NE(run.main_fiber, nullptr);
  void* fiber = CreateFiberEx(65536, Znstacksize, 0, RunOnFiber, &run);
  ASSERT_NE(fiber, nullptr);
  SwitchToFiber(fiber);
  DeleteFiber(fiber);
  ConvertFiberToThread();
  EXPECT_EQ(Znrecursionlimit, Znstacksize - ZnEngineRecursionLimitMargin(Znstacksize));
  Znstacksize = saved_stack;
  Znstackbottom = saved_bottom;
  EXPECT_EQ(run.status, kZnExecStatusError);
  EXPECT_EQ(script_test::ErrorNumbers(Znexecerrors).front(), 2);
}

}  // namespace
