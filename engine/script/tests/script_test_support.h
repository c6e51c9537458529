// What the script tests share: whole scripts parsed into a handler list and
// run, texts of values and error lists, and a "probe" command, answered by
// an extension hook, that records the text of its parameters so that tests
// can look into running handlers.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/extension_hooks.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/parameter.h"
#include "script/script_startup.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "test_values.h"

namespace script_test {

// The value's text as a script would show it ("<array>" for arrays).
inline std::string ValueText(ZnValueRef value) {
  if (value == nullptr) return "";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) return "<array>";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return "<no text>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

inline std::string ErrorText(const ZnErrorList* list) {
  ZnStringRef text = nullptr;
  if (list == nullptr || !list->CopyText(&text)) return "<none>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

// The numbers of the lines of an error list, in order.
inline std::vector<int> ErrorNumbers(const ZnErrorList* list) {
  std::vector<int> numbers;
  std::string all = list != nullptr ? ErrorText(list) : std::string();
  size_t start = 0;
  while (start < all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty()) numbers.push_back(std::stoi(line.substr(0, line.find(','))));
    start = end + 1;
  }
  return numbers;
}

inline std::vector<std::string> g_probed;

inline bool HandlesProbe(ZnNameRef name) { return ValueText(name) == "probe"; }

inline bool CallProbe(ZnNameRef, ZnParameter* parameters, int32_t* r_status) {
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
    ZnValueRef value = nullptr;
    EXPECT_TRUE(parameter->CopyValue(&value));
    g_probed.push_back(ValueText(value));
    ZnValueRelease(value);
  }
  *r_status = kZnExecStatusNormal;
  return true;
}

inline const ZnExtensionHandlerCallbacks kProbe = {HandlesProbe, CallProbe};

// The message path of a script without objects, for the script library's
// own tests: the running script (the context's handler list) is the only
// station; its private handlers are found for calls and its public ones
// handle what reaches the path. Each handler runs on a fresh context of its
// own script.
class RunningScriptPath : public ZnHandlerCallPath {
 public:
  ZnHandler* FindRunningScriptHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                      ZnHandlerCallCache*) override {
    ZnHandler* handler = nullptr;
    if (context.handler_list == nullptr || context.handler_list->FindHandler(kind, name, &handler) != 1)
      return nullptr;
    return handler;
  }
  int32_t RunHandler(ZnExecContext& context, ZnHandler* handler, ZnParameter* parameters) override {
    if (ZnExecRecursionLimitReached()) {
      Znexecerrors->AddAt(2, 0, 0);
      return kZnExecStatusError;
    }
    ZnExecContext callee(context.object, handler->List(), handler);
    return handler->Execute(callee, parameters);
  }
  int32_t SendToFrontScripts(uint8_t, ZnNameRef, ZnParameter*) override { return kZnExecStatusNotHandled; }
  int32_t HandleMessage(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnParameter* parameters,
                        const ZnHandlerCallCache*) override {
    ZnHandler* handler = FindRunningScriptHandler(context, kind, name, nullptr);
    if (handler == nullptr || handler->IsPrivate()) return kZnExecStatusNotHandled;
    return RunHandler(context, handler, parameters);
  }
};

inline RunningScriptPath g_running_script_path;

class ScriptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnRuntimeInitialize();
    ASSERT_TRUE(ZnScriptInitialize());
    ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kProbe));
    ZnScriptSetHandlerCallPath(&g_running_script_path);
    Znparseerrors->Clear();
    Znexecerrors->Clear();
    g_probed.clear();
    Znexittotop = false;
  }
  void TearDown() override {
    list_.Clear();
    ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kProbe);
    ZnScriptSetHandlerCallPath(nullptr);
    ZnExecContextStackReset();
    Znexplicitvariables = false;
    Znquit = 0;
    Znexitcode = 0;
    Znexittotop = false;
    ZnScriptFinalize();
  }

  // Parses the text as a whole script.
  bool Load(const std::string& text) {
    list_.Clear();
    Held string(MakeString(text));
    return list_.Parse(nullptr, static_cast<ZnStringRef>(string.get()));
  }
  // Runs the command handler of that name on a fresh context; its status.
  int32_t Run(const char* name) {
    ZnHandler* handler = nullptr;
    Held handler_name(MakeName(name));
    if (list_.FindHandler(kZnHandlerKindMessage, static_cast<ZnNameRef>(handler_name.get()), &handler) != 1) {
      ADD_FAILURE() << "no handler " << name;
      return -1;
    }
    ZnExecContext context(nullptr, &list_, handler);
    return handler->Execute(context, nullptr);
  }

  static ZnVariable* Global(const char* name) { return ZnGlobalVariableFindByCString(name); }

 public:
  // Run, for code that runs outside the test's own frame (on a fiber).
  int32_t RunHandler(const char* name) { return Run(name); }

 protected:
  // The text of the global ("<none>" when there is no such global).
  static std::string GlobalText(const char* name) {
    ZnVariable* variable = Global(name);
    return variable != nullptr ? ValueText(variable->GetValue()) : "<none>";
  }

  ZnHandlerList list_;
};

}  // namespace script_test
