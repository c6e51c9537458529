// Calls of script handlers: a statement that begins with a word that is not
// a statement keyword calls a command handler, and a word followed by a
// parenthesised list in an expression calls a function handler. Both hand
// the call to ZnExecCallHandler and pick up the handler's result.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "script/expression.h"
#include "script/handler_call_path.h"
#include "script/statement.h"

class ZnHandler;
class ZnObjectBase;
class ZnParameter;

// Parse and execution errors of calls.
enum : uint16_t {
  kZnParseErrorFunctionCall = 143,
  kZnParseErrorCommandCall = 395,
  kZnExecErrorFunctionCall = 219,
  kZnExecErrorFunctionParameter = 220,
  kZnExecErrorInterrupted = 240,
  kZnExecErrorCommandParameter = 572,
  kZnExecErrorCommandCall = 573,
};

// Call flags: bit 0 skips the private-handler lookup, bit 1 lets the
// extension hooks answer a call nobody handled, bit 2 lets the call
// evaluate its parameters onto the native stack when it goes straight to a
// handler of its object's own script (few enough of them, each a value or
// a whole variable), bit 3 says that evaluating them runs no script (so
// that the handler found before stays the one to run).
enum : uint8_t {
  kZnCallFlagSkipPrivate = 0x01,
  kZnCallFlagAllowHooks = 0x02,
  kZnCallFlagDirect = 0x04,
  kZnCallFlagQuietArguments = 0x08,
};

// Evaluates the parameters, finds the handler and runs it; the outcome is
// left in the context's status. A private handler of the running script
// comes first (unless skipped); otherwise the call travels the message path
// (handler_call_path.h). A command that nobody handles fails with 573; a
// function leaves status 10 (its caller raises 219). The call site's cache
// (when given) keeps the handler found between calls.
void ZnExecCallHandler(ZnExecContext& context, bool skip_private, ZnHandler* handler, ZnParameter* parameters,
                       ZnNameRef name, uint16_t line, uint16_t column, bool allow_hooks, bool is_function,
                       ZnHandlerCallCache* cache = nullptr);

// The parameter chains of a call's nested runs. A call runs again while it
// runs when a handler calls itself through it (or one of its parameters
// does): each nested run binds a chain of its own, made once for its depth
// and kept, so that the outer run still binds and passes on its own
// parameters.
class ZnCallChains {
 public:
  ZnCallChains() = default;
  ZnCallChains(const ZnCallChains&) = delete;
  ZnCallChains& operator=(const ZnCallChains&) = delete;
  ~ZnCallChains();

  // A run of the call begins (x_running counts the runs under way): the
  // chain it binds, the call's own when no other run is under way; null
  // when memory runs out for a nested run's. Every Enter is followed by
  // one Leave.
  ZnParameter* Enter(ZnParameter* own, uint32_t& x_running) {
    uint32_t depth = x_running++;
    if (depth == 0 || own == nullptr) return own;
    return made_ != nullptr && depth - 1 < made_->count ? made_->chains[depth - 1] : MakeFor(own, depth - 1);
  }
  static void Leave(uint32_t& x_running) { --x_running; }

 private:
  struct Made {
    ZnParameter** chains;
    uint32_t count;
    uint32_t capacity;
  };
  // Makes the chains up to that index (null when memory runs out).
  ZnParameter* MakeFor(ZnParameter* own, uint32_t index);

  // Made at the first nested run: most calls never have one.
  Made* made_ = nullptr;
};

class ZnScriptCommandCall : public ZnStatement {
 public:
  explicit ZnScriptCommandCall(ZnNameRef name);
  ~ZnScriptCommandCall() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor) override;
  void Exec(ZnExecContext& context) override;

  ZnNameRef Name() const { return name_; }

 private:
  ZnNameRef name_;
  ZnParameter* parameters_ = nullptr;
  ZnHandlerCallCache cache_;
  ZnCallChains nested_;
  // How many runs of the call are under way.
  uint32_t running_ = 0;
  uint8_t flags_ = 0;
};

class ZnScriptFunctionCall : public ZnExpression {
 public:
  explicit ZnScriptFunctionCall(ZnNameRef name);
  ~ZnScriptFunctionCall() override;
  ZnParseStatus Parse(ZnScriptCursor& cursor, bool after_the) override;
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override;

  // The call taken straight to `own`, which the site's cache holds for the
  // context's object (ZnHandlerCallPath::CallOwnFunction): `run_own` takes
  // it to the handler (direct_call.h).
  template <typename RunOwn>
  void EvalDirect(ZnHandlerCallPath* path, ZnExecContext& context, ZnHandler* own, ZnExecValue& r_value,
                  const RunOwn& run_own);

  ZnNameRef Name() const { return name_; }
  ZnParameter* Parameters() const { return parameters_; }
  uint8_t Flags() const { return flags_; }

 private:
  // Every other call: the call routine (out of line, so that a direct call
  // makes no frame of its own here).
  [[gnu::noinline]] void EvalByCallRoutine(ZnExecContext& context, ZnExecValue& r_value);

  ZnNameRef name_;
  ZnObjectBase* object_ = nullptr;
  ZnParameter* parameters_ = nullptr;
  ZnHandlerCallCache cache_;
  ZnCallChains nested_;
  // How many runs of the call are under way.
  uint32_t running_ = 0;
  uint8_t flags_ = 0;
};
