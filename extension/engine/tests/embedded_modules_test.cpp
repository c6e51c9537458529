// The modules compiled into the program, with the natives of the whole
// program linked: every embedded module becomes usable and every foreign
// handler binds to an exported name, except exactly the names that no
// function of the program carries.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "foreign/program_exports.h"
#include "interpreter/frame.h"
#include "module/module_record.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"
#include "extension/extension_language.h"
#include "test_values.h"

namespace {

// Compared as a whole set, so the test fails both when a listed name starts to bind and when an
// unlisted one stops binding. When a handler is given a native function, its name must leave this
// list. As a set it holds a name once, however many modules declare a handler bound to it.
const std::set<std::string> kUnbound = {
    "ZnStringEvalBeginsWith",        "ZnStringEvalEndsWith",          "ZnStringEvalOffset",
    "ZnStringEvalOffsetAfter",       "ZnStringEvalLastOffset",        "ZnStringEvalLastOffsetBefore",
    "ZnStringEvalContainsChars",     "ZnBinaryEvalContainsBytes",     "ZnByteEvalIsInBytes",
    "ZnCharStoreBeforeCharOf",       "ZnCharStoreAfterCharOf",        "ZnCodeunitStoreBeforeCodeunitOf",
    "ZnCodeunitStoreAfterCodeunitOf", "ZnSortExecSortListAscendingDateTime",
    "ZnSortExecSortListDescendingDateTime", "exit",
    "ZnCanvasImageTransform",        "ZnCanvasImageScale",            "ZnCanvasImageRotate",
    "ZnCanvasImageCrop",             "ZnCanvasPretendToAssignThisCanvas",
    "ZnWidgetGetModifierKeys",       "ZnWidgetSnapshotWidget",        "ZnWidgetSnapshotWidgetAtSizeAsList",
    "ZnWidgetGetFontOfWidget",       "ZnWidgetSetFontOfWidget",
};

// Copies the characters into a std::string before the C buffer is deallocated, so the caller has
// nothing to free. A failed conversion gives an empty string.
std::string Native(ZnStringRef string) {
  char* chars = nullptr;
  std::string text;
  if (ZnStringConvertToCString(string, &chars)) text = chars;
  ZnMemoryDeallocate(chars);
  return text;
}

}  // namespace

class EmbeddedModules : public ::testing::Test {
 protected:
  void SetUp() override {
    // The language is installed before the modules are initialized, and TearDown undoes the steps
    // in reverse. A failed ASSERT here skips the test body, but TearDown still runs.
    ZnExtensionLanguageInstall();
    ASSERT_TRUE(ZnScriptModulesInitialize());
    ASSERT_TRUE(ZnScriptInitialize());
  }
  void TearDown() override {
    ZnScriptFinalize();
    ZnScriptModulesFinalize();
    ZnExtensionLanguageRemove();
  }
};

TEST_F(EmbeddedModules, EveryForeignHandlerBindsButTheMissingNames) {
  uint32_t count = 0;
  const ZnScriptEmbeddedModule* table = ZnScriptGetEmbeddedModules(&count);
  // Pins the size of the table: embedding another module means changing this number.
  ASSERT_EQ(count, 26u);
  std::set<std::string> unbound;
  uint32_t bound_count = 0;
  for (uint32_t i = 0; i < count; ++i) {
    ZnScriptModuleRef module = nullptr;
    ASSERT_TRUE(ZnScriptModuleFind(ZnNAME(table[i].name), &module));
    ASSERT_TRUE(ZnScriptModuleMakeUsable(module)) << table[i].name;
    for (uint32_t d = 0; d < module->definition_count; ++d) {
      // This check is what makes the cast below valid.
      if (module->definitions[d]->kind != kZnScriptDefinitionKindForeignHandler) continue;
      auto* foreign = ZnScriptDefinitionAs<ZnScriptForeignHandlerDefinition>(module->definitions[d]);
      std::string binding = Native(foreign->binding);
      bool bound = false;
      // A missing name is no error: the call still returns true and reports the miss through
      // bound.
      ASSERT_TRUE(ZnScriptBindForeignHandler(module, foreign, false, &bound)) << binding;
      if (!bound) {
        unbound.insert(binding);
        continue;
      }
      ++bound_count;
      // What binds is on the program's export lists, and its call layout
      // is made.
      EXPECT_TRUE(ZnScriptIsProgramExportName(binding.c_str())) << binding;
      EXPECT_TRUE(ZnScriptPrepareForeignLayout(module, foreign)) << binding;
    }
  }
  EXPECT_EQ(unbound, kUnbound);
  // A floor, so that a run binding almost nothing cannot pass; exactly 300 would fail.
  EXPECT_GT(bound_count, 300u);
}
