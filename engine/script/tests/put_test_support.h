// Helpers of the put, get and arithmetic statement tests: whole scripts are
// parsed and run, and a "probe" command answered by an extension hook
// records the text of its parameters so tests can look into running
// handlers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "engine/extension_hooks.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/core_statements.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/script_startup.h"
#include "script/variable.h"
#include "test_values.h"

namespace put_test {

// The value's text as the script would show it ("<array>" for arrays, the
// bytes for data).
inline std::string Text(ZnValueRef value) {
  if (value == nullptr) return "";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) return "<array>";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return "<none>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

inline std::vector<std::string> g_probed;

inline bool HandlesProbe(ZnNameRef name) { return Text(name) == "probe"; }

inline bool CallProbe(ZnNameRef, ZnParameter* parameters, int32_t* r_status) {
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
    ZnValueRef value = nullptr;
    EXPECT_TRUE(parameter->CopyValue(&value));
    g_probed.push_back(Text(value));
    ZnValueRelease(value);
  }
  *r_status = kZnExecStatusNormal;
  return true;
}

inline const ZnExtensionHandlerCallbacks kProbe = {HandlesProbe, CallProbe};

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnRuntimeInitialize();
    ASSERT_TRUE(ZnScriptInitialize());
    ZnPutStatementsRegister();
    ZnArithmeticStatementsRegister();
    ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kProbe));
    g_probed.clear();
  }
  void TearDown() override {
    list_.Clear();
    ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kProbe);
    ZnScriptFinalize();
  }

  // Parses "on main" with the body (lines without indentation are fine).
  bool ParseMain(const std::string& body) {
    std::string script = "on main\n" + body + "\nend main\n";
    Held text(MakeString(script));
    return list_.Parse(nullptr, static_cast<ZnStringRef>(text.get()));
  }
  int32_t RunMain() {
    ZnHandler* handler = nullptr;
    EXPECT_EQ(list_.FindHandler(kZnHandlerKindMessage, ZnNAME("main"), &handler), 1);
    if (handler == nullptr) return -1;
    ZnExecContext context(nullptr, &list_, handler);
    return handler->Execute(context, nullptr);
  }
  // Parses and runs; the parse must succeed.
  int32_t Run(const std::string& body) {
    if (!ParseMain(body)) {
      ADD_FAILURE() << body << "\n" << ListText(Znparseerrors);
      return -1;
    }
    return RunMain();
  }

  static std::string ListText(ZnErrorList* list) {
    ZnStringRef text = nullptr;
    EXPECT_TRUE(list->CopyText(&text));
    std::string result = AsciiText(text);
    ZnValueRelease(text);
    return result;
  }
  // The first error's code, or -1 when the list is empty.
  static int FirstCode(ZnErrorList* list) {
    std::string text = ListText(list);
    if (text.empty()) return -1;
    return std::stoi(text.substr(0, text.find(',')));
  }

  static ZnVariable* Global(const char* name) { return ZnGlobalVariableFindByCString(name); }
  static std::string GlobalText(const char* name) {
    ZnVariable* variable = Global(name);
    return variable != nullptr ? Text(variable->GetValue()) : "<no global>";
  }

  ZnHandlerList list_;
};

}  // namespace put_test
