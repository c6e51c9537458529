// The library resolver of loaded extensions: a module loaded without a
// resource path finds no native library through the engine; with one, its
// libraries lie in its code folder.
#include <gtest/gtest.h>

#include "engine/exec_context.h"
#include "extension/extension_language.h"
#include "extension/loaded_extensions.h"
#include "kmod/assembler.h"
#include "script/exec_context_ops.h"
#include "test_values.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"

namespace {

// Assembles a one-line library module in memory and returns data that the caller must release. The
// checks are EXPECT because a fatal ASSERT can only be used in a function returning void.
ZnDataRef ModuleData(const char* name) {
  std::string bytes, error;
  EXPECT_TRUE(ZnKmodAssemble(std::string("module ") + name + " library\n", "test.kmod", &bytes, &error)) << error;
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()), &data));
  return data;
}

// Turns a failed lookup into null, so a test can assert on the module directly.
ZnScriptModuleRef Loaded(const char* name) {
  ZnScriptModuleRef module = nullptr;
  return ZnScriptModuleFind(ZnNAME(name), &module) ? module : nullptr;
}

}  // namespace

class Loading : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnExtensionLanguageInstall();
    ASSERT_TRUE(ZnScriptModulesInitialize());
    ASSERT_TRUE(ZnScriptInitialize());
  }
  void TearDown() override {
    // Extensions are unloaded first, while the script engine and its modules are still up.
    ZnEngineUnloadAllExtensions();
    ZnScriptFinalize();
    ZnScriptModulesFinalize();
    ZnExtensionLanguageRemove();
  }
};

TEST_F(Loading, TheResolverNeedsAResourcePath) {
  ZnExecContext context;
  Held plain(ModuleData("test.plain")), placed(ModuleData("test.placed"));
  ZnEngineLoadExtensionFromData(context, plain.get(), nullptr);
  Held folder(MakeString("/opt/extensions/placed"));
  ZnEngineLoadExtensionFromData(context, placed.get(), folder.get());
  // The load calls give no result that is checked, so finding each module by name is the proof
  // that it loaded.
  ASSERT_NE(Loaded("test.plain"), nullptr);
  ASSERT_NE(Loaded("test.placed"), nullptr);
  Held name(MakeString("native")), path;
  EXPECT_FALSE(ZnEngineResolveExtensionLibrary(Loaded("test.plain"), name.get(), path.out()));
  ASSERT_TRUE(ZnEngineResolveExtensionLibrary(Loaded("test.placed"), name.get(), path.out()));
  // The path is the resource folder, then "/code/linux-x86_64/", then the name with ".so" added:
  // "native" becomes "native.so". The expected text therefore holds only for that platform.
  EXPECT_EQ(Utf8Text(path.get()), "/opt/extensions/placed/code/linux-x86_64/native.so");
  EXPECT_EQ(Utf8Text(ZnExtensionGetResourceFolder(Loaded("test.placed"))), "/opt/extensions/placed");
}
