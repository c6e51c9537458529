// Helpers of the tests of do, value, return, set, quit and the
// declarations: whole scripts parsed into a handler list and handlers run on
// a context of their own, with readers of globals and of the error lists.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "runtime/runtime_startup.h"
#include "script/context_stack.h"
#include "script/control_statements.h"
#include "script/core_statements.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/expression_parser.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/statement_factory.h"
#include "script/variable.h"
#include "test_values.h"

namespace core_statements_test {

// The numbers of the lines of an error list text, in order.
inline std::vector<int> ErrorNumbers(const ZnErrorList* list) {
  std::vector<int> numbers;
  Held text;
  if (list == nullptr || !list->CopyText(reinterpret_cast<ZnStringRef*>(text.out()))) return numbers;
  std::string all = AsciiText(static_cast<ZnStringRef>(text.get()));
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

inline std::string ErrorText(const ZnErrorList* list) {
  Held text;
  if (list == nullptr || !list->CopyText(reinterpret_cast<ZnStringRef*>(text.out()))) return "<none>";
  return AsciiText(static_cast<ZnStringRef>(text.get()));
}

// Any value as text, through the conversions of a fresh context.
inline std::string ValueText(ZnValueRef value) {
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return "<no text>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

class ScriptFixture : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnScriptInitialize());
    ZnRuntimeInitialize();
    ZnCoreStatementsRegister();
    ZnPutStatementsRegister();
    ZnControlStatementsRegister();
    Znparseerrors->Clear();
    Znexecerrors->Clear();
  }

  void TearDown() override {
    list_.reset();
    ZnExecContextStackReset();
    Znexplicitvariables = false;
    Znquit = 0;
    Znexitcode = 0;
    Znexittotop = false;
    ZnScriptFinalize();
  }

  // Parses the text as a whole script.
  bool Load(const std::string& text) {
    list_ = std::make_unique<ZnHandlerList>();
    Held string(MakeString(text));
    return list_->Parse(nullptr, static_cast<ZnStringRef>(string.get()));
  }

  // Runs the command handler of that name on a fresh context; the final
  // status.
  int32_t Run(const char* name) {
    ZnHandler* handler = nullptr;
    Held handler_name(MakeName(name));
    if (list_ == nullptr || list_->FindHandler(kZnHandlerKindMessage, static_cast<ZnNameRef>(handler_name.get()),
                                               &handler) != 1) {
      ADD_FAILURE() << "no handler " << name;
      return -1;
    }
    ZnExecContext context(nullptr, list_.get(), handler);
    return handler->Execute(context, nullptr);
  }

  // The text of the global (or "<none>" when there is no such global).
  std::string Global(const char* name) {
    Held variable_name(MakeName(name));
    ZnVariable* variable = ZnGlobalVariableFind(static_cast<ZnNameRef>(variable_name.get()));
    if (variable == nullptr) return "<none>";
    return ValueText(variable->GetValue());
  }

  std::string Result() { return ValueText(ZnResultGetValue()); }

  std::vector<int> ParseErrors() const { return ErrorNumbers(Znparseerrors); }
  std::vector<int> ExecErrors() const { return ErrorNumbers(Znexecerrors); }

  std::unique_ptr<ZnHandlerList> list_;
};

}  // namespace core_statements_test
