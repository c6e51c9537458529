// Functions that compute with numbers alone, made from the input's bytes,
// answer the same whether their numeric forms answer or their handlers
// run as always: each script runs on a button once as made and once with a
// statement the forms do not take at the end of every function, and both
// runs must leave the same log, status and errors.
#include <cstdint>
#include <cstdio>
#include <regex>
#include <string>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "fuzz_support.h"
#include "message_path_fixture.h"
#include "engine/exec_context.h"
#include "objects/deletion_pool.h"
#include "objects/object.h"
#include "objects/objects_startup.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_value.h"
#include "script/statement_list.h"
#include "script/variable.h"

namespace {

constexpr uint32_t kStepBudget = 20000;
uint32_t g_steps_left = 0;
bool g_budget_spent = false;

bool BudgetSpent() {
  if (g_steps_left == 0) {
    g_budget_spent = true;
    return true;
  }
  g_steps_left -= 1;
  return false;
}

// The input's bytes, one choice at a time (0 once they run out).
class Choices {
 public:
  Choices(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint32_t Next(uint32_t count) { return at_ < size_ ? data_[at_++] % count : 0; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

constexpr uint32_t kMaximumFunctions = 3;

class ScriptMaker {
 public:
  explicit ScriptMaker(Choices& choices) : choices_(choices) {
    functions_ = 1 + choices_.Next(kMaximumFunctions);
    for (uint32_t i = 0; i < functions_; ++i) parameters_[i] = choices_.Next(3);
  }

  // Each function calls only those after it, and itself with its first
  // parameter one less after a first line that returns below 1: the runs
  // end, or meet the recursion limit or the step budget.
  void Make() {
    for (uint32_t i = 0; i < functions_; ++i) {
      current_ = i;
      std::string text = "function f" + std::to_string(i);
      for (uint32_t p = 0; p < parameters_[i]; ++p) text += (p == 0 ? " p" : ", p") + std::to_string(p);
      text += "\n";
      recursive_ = parameters_[i] > 0 && choices_.Next(2) == 0;
      if (recursive_) text += "  if p0 < 1 then return " + Leaf() + "\n";
      text += Statements(0) + "@end f" + std::to_string(i) + "\n";
      functions_text_ += text;
    }
    // Each site is called more than once, so that it goes straight to its
    // handler.
    main_ = "on main\n  repeat with i = 1 to 3\n    put " + Call(0, "i") + " & comma after gLog\n  end repeat\nend main\n";
  }

  // The script, as made or with the tail statement in every function.
  std::string Script(bool as_always) const {
    std::string functions;
    for (char c : functions_text_) {
      if (c == '@')
        functions += as_always ? "  put 0 into tAsAlways\n" : "";
      else
        functions += c;
    }
    return "global gLog\n" + main_ + functions;
  }

 private:
  std::string Statements(uint32_t nesting) {
    std::string text;
    uint32_t count = 1 + choices_.Next(3);
    for (uint32_t i = 0; i < count; ++i) {
      if (nesting < 2 && choices_.Next(2) == 0) {
        std::string condition = Expression(0) + Comparison() + Expression(0);
        switch (choices_.Next(3)) {
          case 0:
            text += "  if " + condition + " then return " + Expression(0) + "\n";
            break;
          case 1:
            text += "  if " + condition + " then return " + Expression(0) + " else return " + Expression(0) + "\n";
            break;
          default:
            // Each branch ends with a return, so that its last line is no
            // one-line "if" that the "else" would belong to.
            text += "  if " + condition + " then\n" + Statements(nesting + 1) + "  return " + Leaf() + "\n  else\n" +
                    Statements(nesting + 1) + "  end if\n";
            break;
        }
      } else {
        text += "  return " + Expression(0) + "\n";
      }
    }
    return text;
  }

  std::string Comparison() {
    static const char* const kComparisons[] = {" < ", " <= ", " > ", " >= ", " = ", " <> "};
    return kComparisons[choices_.Next(6)];
  }

  std::string Leaf() {
    static const char* const kLiterals[] = {"0", "1", "2", "-1", "0.5", "01", "1e3", "3.0", "10", "7"};
    if (parameters_[current_] > 0 && choices_.Next(2) == 0)
      return "p" + std::to_string(choices_.Next(parameters_[current_]));
    return kLiterals[choices_.Next(10)];
  }

  std::string Expression(uint32_t depth) {
    static const char* const kOperators[] = {" + ", " - ", " * ", " / ", " mod "};
    switch (depth >= 3 ? 0 : choices_.Next(4)) {
      case 0:
        return Leaf();
      case 1:
        return "(" + Expression(depth + 1) + kOperators[choices_.Next(5)] + Expression(depth + 1) + ")";
      case 2:
        // ("--" would begin a comment.)
        return "-(" + Expression(depth + 1) + ")";
      default: {
        uint32_t callee = current_ + choices_.Next(functions_ - current_);
        if (callee == current_ && !recursive_) return Leaf();
        return Call(callee, callee == current_ ? "self" : "");
      }
    }
  }

  // A call of function `index`: its arguments made from `from` ("i" for
  // main's, "self" for a function's call of itself) or from expressions
  // without calls.
  std::string Call(uint32_t index, const std::string& from) {
    std::string text = "f" + std::to_string(index) + "(";
    for (uint32_t p = 0; p < parameters_[index]; ++p) {
      if (p > 0) text += ", ";
      if (from == "i")
        text += "(i * " + std::to_string(p + 1) + ")";
      else if (from == "self" && p == 0)
        text += "p0 - 1";
      else
        text += Expression(3);
    }
    return text + ")";
  }

  Choices& choices_;
  uint32_t functions_;
  uint32_t parameters_[kMaximumFunctions] = {};
  uint32_t current_ = 0;
  bool recursive_ = false;
  std::string functions_text_;
  std::string main_;
};

struct Outcome {
  int32_t status;
  std::string log;
  std::string errors;
};

// A value's text, as the scripts see it (unit by unit: the scripts make
// only digits, signs, points, commas and the error list's names).
std::string Text(ZnValueRef value) {
  if (value == nullptr) return "";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return "<no text>";
  std::string out;
  for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) out += static_cast<char>(ZnStringGetCharAtIndex(text, i));
  ZnValueRelease(text);
  return out;
}

Outcome Run(fixture::MessagePath& objects, uint32_t id, const std::string& script) {
  ZnObject* button = objects.AddControl(objects.card, id, script);
  ZnVariable* log = ZnGlobalVariableFindByCString("gLog");
  if (log != nullptr) log->SetValue(kZnEmptyString);
  Znexecerrors->Clear();
  g_steps_left = kStepBudget;
  g_budget_spent = false;
  int32_t status = button->SendMessage(ZnNAME("main"), nullptr, true, true, false);
  ZnExecContextStackReset();
  log = ZnGlobalVariableFindByCString("gLog");
  ZnStringRef errors = nullptr;
  std::string error_text;
  if (Znexecerrors->CopyText(&errors)) {
    error_text = Text(errors);
    ZnValueRelease(errors);
  }
  // The two runs' buttons have ids of their own.
  error_text = std::regex_replace(error_text, std::regex("button id [0-9]+"), "button");
  FuzzDropPendingError();
  return {status, log == nullptr ? "" : Text(log->GetValue()), error_text};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 512) return 0;
  FuzzStartScript();
  static const bool objects_started = [] {
    ZnObjectsInitialize();
    return ZnDeletionPoolsInitialize();
  }();
  FuzzCheck(objects_started, "the object model starts");
  Choices choices(data, size);
  ScriptMaker maker(choices);
  maker.Make();

  Znnoui = true;
  char stack_base = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&stack_base);
  ZnExecSetInterruptCheck(BudgetSpent);
  {
    fixture::MessagePath objects;
    Outcome numeric = Run(objects, 2000, maker.Script(false));
    bool numeric_spent = g_budget_spent;
    Outcome as_always = Run(objects, 2001, maker.Script(true));
    // A run stopped by the budget stops where the budget ran out.
    if (!numeric_spent && !g_budget_spent &&
        (numeric.status != as_always.status || numeric.log != as_always.log || numeric.errors != as_always.errors)) {
      std::fprintf(stderr, "%s\nnumeric: %d [%s] [%s]\nas always: %d [%s] [%s]\n", maker.Script(false).c_str(),
                   numeric.status, numeric.log.c_str(), numeric.errors.c_str(), as_always.status,
                   as_always.log.c_str(), as_always.errors.c_str());
      FuzzCheck(false, "numeric forms answer as the handlers run");
    }
  }
  ZnExecSetInterruptCheck(nullptr);
  ZnDeletionPoolsDrainAll();
  ZnGlobalVariablesFinalize();
  Znstackbottom = 0;
  return 0;
}
