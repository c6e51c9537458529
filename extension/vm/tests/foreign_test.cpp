// Foreign handlers: the binding grammar, the program's own exports, native
// libraries found through the resolver, conventions, out parameters and
// the failures of binding.
#include <gtest/gtest.h>

#include "interpreter/frame.h"
#include "module/module_record.h"
#include "vm/foreign.h"
#include "vm_test_support.h"

namespace {

// A global because the resolver is a plain function with no argument for context. SetUp fills it
// before the resolver is installed.
std::string g_library_path;

// Knows the single name "testlib" and returns false for others, which leaves a relative library
// path unresolved. The path string created here is handed to the caller.
bool ResolveTestLibrary(ZnScriptModuleRef, ZnStringRef name, ZnStringRef* r_path) {
  if (!ZnStringIsEqualToCString(name, "testlib", kZnStringOptionExact)) return false;
  return ZnStringCreateWithCString(g_library_path.c_str(), r_path);
}

// The counter gives each module a name of its own, since several are made within one test. Call
// invokes Twice, while Fetch only takes it as a value, so the two ways of reaching a binding can
// be tested apart.
std::string Binding(const char* binding) {
  static int made = 0;
  return TestModule(std::string("test.binding") + std::to_string(++made),
                    std::string("foreign handler Twice(in pValue as Int32, out rValue as Int32) returns nothing binds \"") +
                        binding +
                        "\"\n"
                        "handler Call(in pValue as Number) returns Number\n  local tResult as Number\n"
                        "  invoke Twice %0 pValue tResult\n  return tResult\nend handler\n"
                        "handler Fetch() returns optional any\n  fetch %0 Twice\n  return %0\nend handler\n");
}

// The name must belong to a foreign handler, because the definition is cast without a look at its
// kind. A missing handler gives null.
ZnScriptForeignHandlerDefinition* ForeignNamed(ZnScriptInstanceRef instance, const char* name) {
  ZnScriptDefinition* definition = nullptr;
  if (!ZnScriptModuleFindHandler(ZnScriptInstanceGetModule(instance), ZnNAME(name), &definition)) return nullptr;
  return ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(definition);
}

}  // namespace

// The resolver is installed after the base class has set up and cleared before it tears down, so
// it does not outlast the test that needs it.
class Foreign : public VmModules {
 protected:
  void SetUp() override {
    VmModules::SetUp();
    g_library_path = KESTROVA_VM_TEST_LIBRARY;
    ZnScriptSetLibraryResolver(ResolveTestLibrary);
  }
  void TearDown() override {
    ZnScriptSetLibraryResolver(nullptr);
    VmModules::TearDown();
  }
  // Calls Call with 21; the number, or -1 with the message.
  double CallTwice(ZnScriptInstanceRef instance, std::string* r_error) {
    // The number passed is 21, so a working binding gives 42. The -1 for a failed call cannot be
    // mistaken for a result that these tests expect.
    Held value(Number(21));
    Held result(Call(instance, "Call", {value.get()}, r_error));
    return result.get() != nullptr ? ZnNumberFetchAsReal(result.get()) : -1;
  }
};

// In the script's invoke, %0 takes the return value, which is nothing here, and tY is filled
// through the out parameter. The binding is a bare function name, with no library before ">" and
// no convention after "!".
TEST_F(Foreign, TheProgramsOwnExportBindsWithTheDefaultConvention) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.sine", "foreign handler Sine(in pX as Number, out rY as Number) returns nothing binds \"ZnMathEvalSinNumber\"\n"
                   "handler Call(in pX as Number) returns Number\n  local tY as Number\n  invoke Sine %0 pX tY\n"
                   "  return tY\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  Held zero(Number(0));
  Held result(Call(instance, "Call", {zero.get()}));
  ASSERT_NE(result.get(), nullptr);
  EXPECT_EQ(ZnNumberFetchAsReal(result.get()), 0);
  // Read after the call, since a handler is bound when it is first needed and not when its
  // instance is made.
  EXPECT_EQ(ForeignNamed(instance, "Sine")->abi, 5u);
}

TEST_F(Foreign, ALibraryFoundThroughTheResolverTakesItsConvention) {
  std::string error;
  // The binding reads as library, ">", function, "!", convention. The next instance spells the
  // convention in capitals and must end with the same abi.
  ZnScriptInstanceRef lower = Instance(Binding("testlib>ZnVmTestTwice!stdcall"));
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(CallTwice(lower, &error), 42) << error;
  EXPECT_EQ(ForeignNamed(lower, "Twice")->abi, 2u);
  ZnScriptInstanceRef upper = Instance(Binding("testlib>ZnVmTestTwice!STDCALL"));
  EXPECT_EQ(CallTwice(upper, &error), 42) << error;
  EXPECT_EQ(ForeignNamed(upper, "Twice")->abi, 2u);
  // An absolute path loads as it is; a library without the function fails
  // on every call.
  ZnScriptInstanceRef absolute = Instance(Binding((g_library_path + ">ZnVmTestTwice").c_str()));
  EXPECT_EQ(CallTwice(absolute, &error), 42) << error;
  // The library itself loads; it is the function that cannot be found. Making the instance still
  // succeeds, and the error appears with the call.
  ZnScriptInstanceRef lacking = Instance(Binding("testlib>ZnVmTestMissing"));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(CallTwice(lacking, &error), -1);
    EXPECT_EQ(error.rfind("Unable to bind foreign handler", 0), 0u) << error;
  }
}

TEST_F(Foreign, TheGrammarsRefusals) {
  // The message is only the start of the expected error, because some errors go on with names that
  // differ from row to row.
  struct Row {
    const char* binding;
    const char* message;
  };
  const Row rows[] = {
      {"ZnVmTestTwice!winapi", "unknown calling convention"},
      {"java:com.example.Twice", "java binding not supported on this platform"},
      {"objc:Twice", "objc binding not supported on this platform"},
      {"cpp:Twice", "c++ binding not implemented yet"},
      {"c:testlib>Numbers.Twice", "class not allowed in c binding string"},
      {"c:testlib>", "Unable to bind foreign handler test."},
      {"nowhere/relative.so>Twice", "unable to load foreign library"},
      // Only names on the program's export lists bind: not the C library's.
      {"exit", "Unable to bind foreign handler"},
      {"abs", "Unable to bind foreign handler"},
  };
  for (const Row& row : rows) {
    ZnScriptInstanceRef instance = Instance(Binding(row.binding));
    // A bad binding string does not stop the module from being built or its instance from being
    // made; the refusal comes with the call below.
    ASSERT_NE(instance, nullptr) << row.binding;
    std::string error;
    EXPECT_EQ(CallTwice(instance, &error), -1) << row.binding;
    // Searching backwards from position 0 can only match at the very start, so this is a test for
    // a prefix.
    EXPECT_EQ(error.rfind(row.message, 0), 0u) << row.binding << ": " << error;
  }
  // Fetched only, java gives no handler value and no error.
  ZnScriptInstanceRef java = Instance(Binding("java:com.example.Twice"));
  // Fetch asks for the handler as a value without calling it. The same binding fails with an error
  // in the table above, where it is invoked.
  Held value(Call(java, "Fetch", {}));
  EXPECT_EQ(value.get(), kZnNull);
  // "lib>" has nothing after its separator: a function of the program.
  ZnScriptInstanceRef bare = Instance(Binding("ZnMathEvalAbsInteger>"));
  std::string error;
  // The function returns the absolute value, so 21 stays 21. A result of 42 would mean that Twice
  // from the test library had been called.
  EXPECT_EQ(CallTwice(bare, &error), 21) << error;
}

TEST_F(Foreign, OutParametersTakeWhatTheNativeLeft) {
  ZnScriptInstanceRef instance = Instance(TestModule(
      "test.outs",
      "use com.kestrova.list\nimport handler ZnListEvalHeadOf from com.kestrova.list\n"
      "handler Head(in pList as List) returns optional any\n  local tHead as optional any\n"
      "  invoke ZnListEvalHeadOf %0 pList tHead\n  return tHead\nend handler\n"));
  ASSERT_NE(instance, nullptr);
  // The element is the null value, which differs from a C++ nullptr: the first is a real result
  // and the second means that the call failed.
  ZnValueRef elements[1] = {kZnNull};
  Held list;
  ASSERT_TRUE(ZnProperListCreate(elements, 1, list.out()));
  Held head(Call(instance, "Head", {list.get()}));
  // The out parameter has to carry null back as an assigned value and not treat it as unassigned.
  EXPECT_EQ(head.get(), kZnNull);
  std::string error;
  // An empty list has no head, so the native function raises an error, and that error has to come
  // back through the script handler.
  EXPECT_EQ(Call(instance, "Head", {kZnEmptyProperList}, &error), nullptr);
  EXPECT_EQ(error, "chunk index out of range");
}
