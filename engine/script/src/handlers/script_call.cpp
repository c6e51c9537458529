// Command and function calls of script handlers, and the call routine that
// binds their parameters, finds the handler and maps its outcome.
#include "script/script_call.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/extension_hooks.h"
#include "script/call_arguments.h"
#include "script/context_stack.h"
#include "script/direct_call.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/operators.h"
#include "script/parameter.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "script/variable_ref.h"

namespace {

ZnHandlerCallPath* g_path = nullptr;

// (Always inline: each parameter of every call is bound here.)
[[gnu::always_inline]] inline bool BindParameter(ZnExecContext& context, ZnParameter& parameter, uint16_t code) {
  if (parameter.MayNameContainer()) {
    // A whole variable (the common case) is bound without a container of
    // its own.
    if (ZnVariable* whole = parameter.expression->EvalVariable(context)) {
      parameter.BindWholeVariable(whole, ZnExecContextIsCaseSensitive(context));
      parameter.variable = nullptr;
      ZnExecValueRelease(parameter.value);
      return true;
    }
    ZnContainer* container = nullptr;
    if (parameter.EvalContainer(context, container)) {
      parameter.BindContainer(container);
      parameter.variable = nullptr;
      ZnExecValueRelease(parameter.value);
      return true;
    }
  }
  if (context.IsFailedStatus()) return false;
  parameter.BindContainer(nullptr);
  if (parameter.expression == nullptr) {
    parameter.SetValueAndUnbind(kZnEmptyString);
    return true;
  }
  // Evaluated here as ZnExecContextEvalExprAsExecValue does: every call
  // evaluates its parameters.
  ZnExecValue value = ZnExecValueMakeNone();
  parameter.expression->Eval(context, value);
  if (context.IsFailedStatus()) {
    ZnExecValueRelease(value);
    ZnExecContextThrow(context, code, nullptr);
    return false;
  }
  parameter.TakeTypedAndUnbind(value);
  return true;
}

// Binds each parameter to the container its expression names, or stores its
// value; false (status 0) at the first that cannot be evaluated.
[[gnu::always_inline]] inline bool BindParameters(ZnExecContext& context, ZnParameter* parameters, uint16_t code) {
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
    context.line = parameter->line;
    context.column = parameter->column;
    if (!BindParameter(context, *parameter, code)) return false;
  }
  return true;
}

[[gnu::always_inline]] inline void ReleaseParameters(ZnParameter* parameters) {
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) parameter->Clear();
}

}  // namespace

bool ZnParameterBind(ZnExecContext& context, ZnParameter& parameter, uint16_t code) {
  return BindParameter(context, parameter, code);
}

void ZnScriptSetHandlerCallPath(ZnHandlerCallPath* path) { g_path = path; }

ZnHandlerCallPath* ZnScriptGetHandlerCallPath() { return g_path; }

bool ZnCallArguments::Chain(ZnParameter** r_first) {
  if ((drops_ & kDropChain) != 0) {
    *r_first = chain_;
    return true;
  }
  ZnParameter* chain = nested_.Enter(own_, running_);
  drops_ |= kDropChain;
  if (chain == nullptr && own_ != nullptr) return false;
  chain_ = chain;
  // Bound as BindParameter binds them: a whole variable in the record, a
  // value stored.
  uint16_t i = 0;
  for (ZnParameter* parameter = chain; parameter != nullptr && i < count_; parameter = parameter->next, ++i) {
    const Item& item = items_[i];
    if (item.whole != nullptr) {
      parameter->BindWholeVariable(item.whole, (string_options_ & kZnExecStringOptionCaseInsensitive) == 0);
      parameter->variable = nullptr;
      ZnExecValueRelease(parameter->value);
    } else {
      parameter->BindContainer(nullptr);
      if (!parameter->SetTypedAndUnbind(item.value)) {
        ZnExecDropPendingError();
        parameter->SetValueAndUnbind(kZnEmptyString);
      }
    }
  }
  *r_first = chain;
  return true;
}

void ZnCallArguments::Drop() {
  // A whole variable's item holds no value.
  if ((drops_ & kDropValues) != 0) {
    for (uint16_t i = 0; i < count_; ++i)
      if (ZnExecValueTypeIsValueRef(items_[i].value.type)) ZnValueReleaseInline(items_[i].value.valueref);
  }
  if ((drops_ & kDropChain) != 0) {
    ReleaseParameters(chain_);
    ZnCallChains::Leave(running_);
  }
}

int32_t ZnHandlerCallPath::CallOwnHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name, ZnHandler* handler,
                                          ZnCallArguments& arguments) {
  ZnParameter* chain = nullptr;
  if (!arguments.Chain(&chain)) return kZnExecStatusError;
  ZnHandlerCallCache found;
  found.generation = Znhandlerlistgeneration;
  found.holder = context.object;
  found.own = handler;
  return HandleMessage(context, kind, name, chain, &found);
}

void ZnHandlerCallPath::CallOwnFunction(ZnExecContext& context, ZnScriptFunctionCall& call, ZnHandler* own,
                                        ZnExecValue& r_value) {
  call.EvalDirect(this, context, own, r_value,
                  [this, &context](uint8_t kind, ZnNameRef name, ZnHandler* handler, ZnCallArguments& arguments) {
                    return CallOwnHandler(context, kind, name, handler, arguments);
                  });
}

namespace {

// The call routine. The call nodes run it inlined with the arguments they
// always give (no handler found beforehand, their own kind), so that the
// branches they never take are left out of their copy.
[[gnu::always_inline]] inline void CallHandler(ZnExecContext& context, bool skip_private, ZnHandler* handler,
                                               ZnParameter* parameters, ZnNameRef name, uint16_t line,
                                               uint16_t column, bool allow_hooks, bool is_function,
                                               ZnHandlerCallCache* cache) {
  if (ZnExecAbortKeyPressed()) {
    ZnCallThrowAt(context, line, column, kZnExecErrorInterrupted, nullptr);
    return;
  }
  uint8_t kind = is_function ? kZnHandlerKindFunction : kZnHandlerKindMessage;
  // A private handler of the running script comes before the message path.
  if (!skip_private && g_path != nullptr) {
    // Without a behavior the running script is the context's object's own:
    // a call site's cache kept for that object answers without the path
    // being asked.
    ZnHandler* own = cache != nullptr && context.behavior == nullptr && context.object != nullptr &&
                             cache->Holds(context.object)
                         ? cache->own
                         : g_path->FindRunningScriptHandler(context, kind, name, cache);
    if (own != nullptr && own->IsPrivate()) handler = own;
  }
  if (is_function) Znexittotop = false;
  uint16_t code = is_function ? kZnExecErrorFunctionParameter : kZnExecErrorCommandParameter;
  if (!BindParameters(context, parameters, code)) {
    ReleaseParameters(parameters);
    ZnCallFailAt(context, line, column);
    return;
  }
  // The calling context is listed while the handler runs ("do in caller").
  context.line = line;
  context.column = column;
  ZnExecContextStackEntry listed(context);
  int32_t result;
  if (handler != nullptr) {
    result = g_path != nullptr ? g_path->RunHandler(context, handler, parameters) : kZnExecStatusNotHandled;
    if (result == kZnExecStatusError || result == kZnExecStatusPass) {
      ZnCallThrowAt(context, line, column, is_function ? kZnExecErrorFunctionCall : kZnExecErrorCommandCall,
              handler->Name());
      if (Znerrorobject.Get() == nullptr) Znerrorobject.Set(context.object);
      result = kZnExecStatusError;
    } else if (result == kZnExecStatusExitHandler) {
      result = kZnExecStatusNormal;
    }
  } else {
    // Binding the parameters may have changed scripts: the cache is asked
    // whether it still holds.
    result = ZnCallSendAlongThePath(g_path, context, kind, name, parameters, skip_private ? nullptr : cache);
    if (allow_hooks && ZnCallIsNotHandled(result)) {
      int32_t hook_status = kZnExecStatusNotHandled;
      result = ZnEngineCallExtensionHandler(name, parameters, &hook_status) ? hook_status : kZnExecStatusNotHandled;
    }
    if (!is_function) result = ZnCallCommandOutcome(context, result, allow_hooks, name, line, column);
  }
  ZnCallSettle(context, result, line, column);
  ReleaseParameters(parameters);
}

// Whether the parameters let the call evaluate them onto the native stack:
// few enough, each empty, a value or a whole variable.
bool TakesDirectArguments(ZnParameter* parameters) {
  uint16_t count = 0;
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next) {
    if (++count > ZnCallArguments::kMaximum) return false;
    if (parameter->expression != nullptr && parameter->MayNameContainer() &&
        !static_cast<const ZnVariableRef*>(parameter->expression)->NamesWholeVariable())
      return false;
  }
  return true;
}

// Whether evaluating the expression can run no script, nor change a script
// or the front scripts: a number literal, a variable without keys, or
// arithmetic of those (a prefix sign has no left operand).
bool RunsNoScript(const ZnExpression* expression) {
  if (expression == nullptr) return true;
  double number = 0;
  if (expression->ConstantNumber(&number)) return true;
  if (const auto* reference = dynamic_cast<const ZnVariableRef*>(expression)) return reference->KeyCount() == 0;
  return dynamic_cast<const ZnOpArithmetic*>(expression) != nullptr && RunsNoScript(expression->left) &&
         RunsNoScript(expression->right);
}

// The flags of a call that may go straight to a handler: direct, and quiet
// when none of its parameters can run script.
uint8_t DirectFlags(ZnParameter* parameters) {
  if (!TakesDirectArguments(parameters)) return 0;
  for (ZnParameter* parameter = parameters; parameter != nullptr; parameter = parameter->next)
    if (!RunsNoScript(parameter->expression)) return kZnCallFlagDirect;
  return kZnCallFlagDirect | kZnCallFlagQuietArguments;
}

// The handler a call may go straight to: the one its site's cache holds
// for the context's object, public and binding ZnCallArguments, with the
// running script the object's own and no front script in the way.
[[gnu::always_inline]] inline ZnHandler* DirectHandler(const ZnExecContext& context,
                                                      const ZnHandlerCallCache& cache) {
  if (context.behavior != nullptr || context.object == nullptr || !cache.Holds(context.object) ||
      Znfrontscripts != nullptr || g_path == nullptr)
    return nullptr;
  ZnHandler* own = cache.own;
  return own->TakesDirectCalls() ? own : nullptr;
}

// A command call that DirectHandler lets go straight to `own`. Inlined into
// the command node, except in sanitizer builds: there the arguments'
// records would widen the unoptimised native frame of every call, which
// the recursion limit counts.
#if defined(__SANITIZE_ADDRESS__)
[[gnu::noinline]]
#else
[[gnu::always_inline]] inline
#endif
void CallOwnCommand(ZnExecContext& context, ZnHandler* own, ZnParameter* parameters, ZnCallChains& nested,
                    uint32_t& x_running, ZnNameRef name, uint16_t line, uint16_t column, ZnHandlerCallCache& cache,
                    bool quiet) {
  ZnCallDirect<false>(g_path, context, own, parameters, nested, x_running, name, line, column, cache, quiet,
                      [&context](uint8_t kind, ZnNameRef called, ZnHandler* handler, ZnCallArguments& arguments) {
                        return g_path->CallOwnHandler(context, kind, called, handler, arguments);
                      });
}


}  // namespace

ZnCallChains::~ZnCallChains() {
  if (made_ == nullptr) return;
  for (uint32_t i = 0; i < made_->count; ++i) {
    // The expressions are the call's own chain's.
    for (ZnParameter* parameter = made_->chains[i]; parameter != nullptr; parameter = parameter->next)
      parameter->expression = nullptr;
    ZnParameterChainDelete(made_->chains[i]);
  }
  delete[] made_->chains;
  delete made_;
}

ZnParameter* ZnCallChains::MakeFor(ZnParameter* own, uint32_t index) {
  if (made_ == nullptr) {
    made_ = new (std::nothrow) Made{nullptr, 0, 0};
    if (made_ == nullptr) return nullptr;
  }
  if (index >= made_->capacity) {
    uint32_t capacity = made_->capacity == 0 ? 4 : made_->capacity * 2;
    while (capacity <= index) capacity *= 2;
    ZnParameter** grown = new (std::nothrow) ZnParameter*[capacity];
    if (grown == nullptr) return nullptr;
    for (uint32_t i = 0; i < made_->count; ++i) grown[i] = made_->chains[i];
    delete[] made_->chains;
    made_->chains = grown;
    made_->capacity = capacity;
  }
  while (made_->count <= index) {
    // A chain of records that evaluate the call's own expressions.
    ZnParameter* first = nullptr;
    ZnParameter** link = &first;
    for (const ZnParameter* parameter = own; parameter != nullptr; parameter = parameter->next) {
      ZnParameter* copy = new (std::nothrow) ZnParameter();
      if (copy == nullptr) {
        for (ZnParameter* made = first; made != nullptr; made = made->next) made->expression = nullptr;
        ZnParameterChainDelete(first);
        return nullptr;
      }
      copy->line = parameter->line;
      copy->column = parameter->column;
      copy->expression = parameter->expression;
      *link = copy;
      link = &copy->next;
    }
    made_->chains[made_->count++] = first;
  }
  return made_->chains[index];
}

void ZnExecCallHandler(ZnExecContext& context, bool skip_private, ZnHandler* handler, ZnParameter* parameters,
                       ZnNameRef name, uint16_t line, uint16_t column, bool allow_hooks, bool is_function,
                       ZnHandlerCallCache* cache) {
  CallHandler(context, skip_private, handler, parameters, name, line, column, allow_hooks, is_function, cache);
}

// ---- Command calls ---------------------------------------------------------

ZnScriptCommandCall::ZnScriptCommandCall(ZnNameRef name) : name_(ZnValueRetainInline(name)) {}

ZnScriptCommandCall::~ZnScriptCommandCall() {
  ZnParameterChainDelete(parameters_);
  ZnValueReleaseInline(name_);
}

ZnParseStatus ZnScriptCommandCall::Parse(ZnScriptCursor& cursor) {
  SetPosition(cursor);
  if (ZnParseCommandParameters(cursor, &parameters_) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorCommandCall, cursor);
    return kZnParseError;
  }
  if (ZnEngineCallExtensionHooks(name_))
    flags_ |= kZnCallFlagSkipPrivate | kZnCallFlagAllowHooks;
  else
    flags_ |= DirectFlags(parameters_);
  return kZnParseNormal;
}

void ZnScriptCommandCall::Exec(ZnExecContext& context) {
  if ((flags_ & kZnCallFlagDirect) != 0) {
    if (ZnHandler* own = DirectHandler(context, cache_)) {
      CallOwnCommand(context, own, parameters_, nested_, running_, name_, line, column, cache_,
                     (flags_ & kZnCallFlagQuietArguments) != 0);
      ZnExecContextTakeCommandResult(context);
      return;
    }
  }
  ZnParameter* chain = nested_.Enter(parameters_, running_);
  if (chain == nullptr && parameters_ != nullptr) {
    ZnCallChains::Leave(running_);
    ZnCallThrowAt(context, line, column, kZnExecErrorCommandParameter, nullptr);
    return;
  }
  CallHandler(context, (flags_ & kZnCallFlagSkipPrivate) != 0, nullptr, chain, name_, line, column,
              (flags_ & kZnCallFlagAllowHooks) != 0, false, &cache_);
  ZnCallChains::Leave(running_);
  ZnExecContextTakeCommandResult(context);
}

// ---- Function calls --------------------------------------------------------

ZnScriptFunctionCall::ZnScriptFunctionCall(ZnNameRef name) : name_(ZnValueRetainInline(name)) {}

ZnScriptFunctionCall::~ZnScriptFunctionCall() {
  ZnParameterChainDelete(parameters_);
  ZnValueReleaseInline(name_);
}

ZnParseStatus ZnScriptFunctionCall::Parse(ZnScriptCursor& cursor, bool) {
  object_ = cursor.Object();
  SetPosition(cursor);
  if (ZnExpressionParseParameterChain(cursor, &parameters_) != kZnParseNormal) {
    Znparseerrors->AddAtScriptCursor(kZnParseErrorFunctionCall, cursor);
    return kZnParseError;
  }
  if (ZnEngineCallExtensionHooks(name_))
    flags_ |= kZnCallFlagSkipPrivate | kZnCallFlagAllowHooks;
  else
    flags_ |= DirectFlags(parameters_);
  return kZnParseNormal;
}

void ZnScriptFunctionCall::Eval(ZnExecContext& context, ZnExecValue& r_value) {
  ZnHandler* own = (flags_ & kZnCallFlagDirect) != 0 ? DirectHandler(context, cache_) : nullptr;
  // (Both ways are the last call made here: DirectHandler found the path.)
  if (own != nullptr) [[likely]]
    return g_path->CallOwnFunction(context, *this, own, r_value);
  return EvalByCallRoutine(context, r_value);
}

void ZnScriptFunctionCall::EvalByCallRoutine(ZnExecContext& context, ZnExecValue& r_value) {
  ZnParameter* chain = nested_.Enter(parameters_, running_);
  if (chain == nullptr && parameters_ != nullptr) {
    ZnCallChains::Leave(running_);
    ZnCallThrowAt(context, line, column, kZnExecErrorFunctionParameter, nullptr);
    return;
  }
  CallHandler(context, (flags_ & kZnCallFlagSkipPrivate) != 0, nullptr, chain, name_, line, column,
              (flags_ & kZnCallFlagAllowHooks) != 0, true, &cache_);
  ZnCallChains::Leave(running_);
  if (context.status != kZnExecStatusNormal && context.status != kZnExecStatusExitHandler &&
      context.status != kZnExecStatusPass) {
    ZnCallThrowAt(context, line, column, kZnExecErrorFunctionCall, name_);
    return;
  }
  ZnCallTakeFunctionValue(context, r_value);
}
