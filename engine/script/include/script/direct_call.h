// A call that goes straight to a handler of the calling object's own script:
// its parameters evaluated onto the native stack (ZnCallArguments), the
// calling context listed while the handler runs, its outcome settled as the
// call routine settles it. The way to the handler is given by whoever runs
// the call: the object model runs a function call of its own script inlined
// here (ZnHandlerCallPath::CallOwnFunction), so that such a call takes one
// native frame between the caller's expression and the handler's body.
#pragma once

#include <cstdint>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "script/call_arguments.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/parameter.h"
#include "script/script_call.h"
#include "script/statement_list.h"

// The error at the call's position.
inline void ZnCallThrowAt(ZnExecContext& context, uint16_t line, uint16_t column, uint16_t code, ZnNameRef hint) {
  context.line = line;
  context.column = column;
  ZnExecContextThrow(context, code, hint);
}

// The call failed at its position (the error is raised already).
inline void ZnCallFailAt(ZnExecContext& context, uint16_t line, uint16_t column) {
  context.line = line;
  context.column = column;
  context.status = kZnExecStatusError;
}

inline bool ZnCallIsNotHandled(int32_t status) {
  return status == kZnExecStatusNotHandled || status == kZnExecStatusNotHandledOther;
}

// What a command's message path answered, as the command's outcome: an
// error, a pass or (unless the extension hooks had their say) no handler
// fails the call; an exit ends it as normal.
[[gnu::always_inline]] inline int32_t ZnCallCommandOutcome(ZnExecContext& context, int32_t result, bool hooks_asked,
                                                           ZnNameRef name, uint16_t line, uint16_t column) {
  if (result == kZnExecStatusError || result == kZnExecStatusPass || (!hooks_asked && ZnCallIsNotHandled(result))) {
    ZnCallThrowAt(context, line, column, kZnExecErrorCommandCall, name);
    return kZnExecStatusError;
  }
  return result == kZnExecStatusExitHandler ? kZnExecStatusNormal : result;
}

// The call's status left in the context at the call's position: a handler
// that exited or passed ends the call as normal.
[[gnu::always_inline]] inline void ZnCallSettle(ZnExecContext& context, int32_t result, uint16_t line,
                                                uint16_t column) {
  if (result == kZnExecStatusNormal || result == kZnExecStatusExitHandler || result == kZnExecStatusPass)
    result = kZnExecStatusNormal;
  context.line = line;
  context.column = column;
  context.status = result;
}

// The call offered along the message path: the front scripts, then the
// context's object and everything after it. A function that the front
// scripts passed and nobody else handled is not handled (the caller raises
// 219): taking the pass as success would give the caller whatever the
// result happened to hold. A command fails either way.
[[gnu::always_inline]] inline int32_t ZnCallSendAlongThePath(ZnHandlerCallPath* path, ZnExecContext& context,
                                                             uint8_t kind, ZnNameRef name, ZnParameter* parameters,
                                                             const ZnHandlerCallCache* cache) {
  if (path == nullptr) return kZnExecStatusNotHandled;
  // Without front scripts (the common case) none is asked.
  if (Znfrontscripts != nullptr) {
    int32_t status = path->SendToFrontScripts(kind, name, parameters);
    if (status != kZnExecStatusPass && status != kZnExecStatusNotHandled) return status;
  }
  return path->HandleMessage(context, kind, name, parameters, cache);
}

// A call that may go straight to `own` (the handler its site's cache holds
// for the context's object): the outcome of the call routine, with the
// parameters evaluated onto the native stack in the order and with the
// errors of binding them into the chain. `run_own(kind, name, own,
// arguments)` takes the call to the handler; when evaluating parameters
// that are not quiet changed the way, the call takes the message path.
// Such a call is never offered to the extension hooks (those take the call
// routine).
template <bool is_function, typename RunOwn>
[[gnu::always_inline]] inline void ZnCallDirect(ZnHandlerCallPath* path, ZnExecContext& context, ZnHandler* own,
                                                ZnParameter* parameters, ZnCallChains& nested, uint32_t& x_running,
                                                ZnNameRef name, uint16_t line, uint16_t column,
                                                ZnHandlerCallCache& cache, bool quiet, const RunOwn& run_own) {
  if (ZnExecAbortKeyPressed()) {
    ZnCallThrowAt(context, line, column, kZnExecErrorInterrupted, nullptr);
    return;
  }
  constexpr uint8_t kind = is_function ? kZnHandlerKindFunction : kZnHandlerKindMessage;
  constexpr uint16_t code = is_function ? kZnExecErrorFunctionParameter : kZnExecErrorCommandParameter;
  if (is_function) Znexittotop = false;
  ZnCallArguments arguments(parameters, nested, x_running, context.string_options);
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
    context.line = parameter->line;
    context.column = parameter->column;
    ZnCallArguments::Item& item = arguments.Add();
    if (parameter->expression == nullptr) {
      item.value.valueref = ZnValueRetainInline(kZnEmptyString);
      item.value.type = kZnExecTypeValueRef;
      arguments.Stored(item);
      continue;
    }
    if (parameter->MayNameContainer()) {
      if (ZnVariable* whole = parameter->expression->EvalVariable(context)) {
        item.whole = whole;
        continue;
      }
    }
    bool evaluated = !context.IsFailedStatus();
    if (evaluated) {
      parameter->expression->Eval(context, item.value);
      arguments.Stored(item);
      evaluated = !context.IsFailedStatus();
      if (!evaluated) ZnExecContextThrow(context, code, nullptr);
    }
    if (!evaluated) {
      ZnCallFailAt(context, line, column);
      return;
    }
  }
  // The calling context is listed while the handler runs ("do in caller").
  context.line = line;
  context.column = column;
  ZnExecContextStackEntry listed(context);
  int32_t result;
  // Evaluating the parameters may have changed scripts or put a front
  // script in the way: unless they are quiet, the way is asked again.
  if (quiet || (cache.Holds(context.object) && cache.own == own && Znfrontscripts == nullptr)) {
    result = run_own(kind, name, own, arguments);
  } else {
    ZnParameter* chain = nullptr;
    if (!arguments.Chain(&chain)) {
      ZnCallThrowAt(context, line, column, code, nullptr);
      return;
    }
    result = ZnCallSendAlongThePath(path, context, kind, name, chain, &cache);
  }
  if (!is_function) result = ZnCallCommandOutcome(context, result, false, name, line, column);
  ZnCallSettle(context, result, line, column);
}

// The value a function call ended with, as the call's value: a number
// returned as it is stays one.
[[gnu::always_inline]] inline void ZnCallTakeFunctionValue(ZnExecContext& context, ZnExecValue& r_value) {
  double number = 0;
  if (ZnExecTakeFunctionNumber(&number)) {
    r_value.bits = 0;
    r_value.double_value = number;
    r_value.type = kZnExecTypeDouble;
    return;
  }
  ZnValueRef value = nullptr;
  ZnExecTakeFunctionResult(&value);
  if (value == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  r_value.bits = 0;
  r_value.valueref = value;
  r_value.type = kZnExecTypeValueRef;
}

template <typename RunOwn>
[[gnu::always_inline]] inline void ZnScriptFunctionCall::EvalDirect(ZnHandlerCallPath* path, ZnExecContext& context,
                                                                    ZnHandler* own, ZnExecValue& r_value,
                                                                    const RunOwn& run_own) {
  ZnCallDirect<true>(path, context, own, parameters_, nested_, running_, name_, line, column, cache_,
                     (flags_ & kZnCallFlagQuietArguments) != 0, run_own);
  // (The settling left an exit or a pass as normal.)
  if (context.status != kZnExecStatusNormal) [[unlikely]] {
    ZnCallThrowAt(context, line, column, kZnExecErrorFunctionCall, name_);
    return;
  }
  ZnCallTakeFunctionValue(context, r_value);
}
