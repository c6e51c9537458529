// The handling of a message inside objects: the base handling that passes
// a message on to the parent, the handling inside one object (its own
// handler and its behaviors' before, own and after handlers), running one
// handler, and the message watcher.
#include "behaviors/behavior_table.h"
#include "engine/call_extras.h"
#include "engine/object_generation.h"
#include "messages/handler_calls.h"
#include "messages/message_path_generation.h"
#include "objects/dispatch.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "properties/property_message_call.h"
#include "script/call_arguments.h"
#include "script/debugger.h"
#include "script/direct_call.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_call_path.h"
#include "script/handler_list.h"
#include "script/numeric_form.h"
#include "script/statement_list.h"

namespace {

// A chain that comes back to itself is cut off here.
constexpr uint32_t kMaximumBehaviorDepth = 1024;

// The handler of that kind and name in the list, when a message may reach
// it (private handlers are only called from their own script).
ZnHandler* MessageHandler(ZnHandlerList* list, uint8_t kind, ZnNameRef name) {
  ZnHandler* handler = nullptr;
  if (list == nullptr || list->FindHandler(kind, name, &handler) != 1 || handler->IsPrivate()) return nullptr;
  return handler;
}

// The text of the object's long id for an error hint (none when it cannot
// be made).
ZnStringRef LongIdHint(ZnObject* object) {
  ZnStringRef text = nullptr;
  if (object == nullptr || !object->FormatName(kZnPropertyLongId, &text)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  return text;
}

// A handler run while a stack is traced: the handlers of the traced stack
// run with tracing on; when the outermost of them ends the debugger hears
// "traceDone".
[[gnu::noinline]] int32_t RunTracedInContext(ZnObject* object, ZnObject* trace_stack, ZnHandler* handler,
                                             ZnParameter* parameters, ZnParentScriptUse* use) {
  ZnExecContext context(object, handler->List(), handler);
  context.behavior = use;
  bool was_tracing = ZnDebugIsTracing();
  if (object->GetStackObject() == trace_stack) ZnDebugSetTracing(true);
  int32_t status = handler->Execute(context, parameters);
  if (ZnDebugIsTracing() && !was_tracing) {
    ZnDebugDone(context);
    ZnDebugSetTracing(false);
  }
  return status;
}

// Where a handler failed: the handlers made here have no line offset, so
// the object whose script holds the handler is named.
[[gnu::noinline]] void AddHandlerFailedIn(ZnObject* named) {
  ZnStringRef hint = LongIdHint(named);
  Znexecerrors->Add(kZnExecErrorHandlerFailedIn, 0, 0, hint);
  ZnValueRelease(hint);
}

// The actual parameters of a call as its chain holds them.
struct ChainCall {
  static constexpr bool kPlain = false;
  static constexpr bool kNumeric = false;
  ZnParameter* parameters;
  int32_t Execute(ZnExecContext& context, ZnHandler* handler) const { return handler->Execute(context, parameters); }
  bool Chain(ZnParameter** r_first) const {
    *r_first = parameters;
    return true;
  }
};

// The actual parameters of a call evaluated by its caller; the chain is
// bound from them wherever the message takes it.
struct ArgumentsCall {
  static constexpr bool kPlain = false;
  static constexpr bool kNumeric = false;
  ZnCallArguments& arguments;
  int32_t Execute(ZnExecContext& context, ZnHandler* handler) const { return handler->Execute(context, arguments); }
  bool Chain(ZnParameter** r_first) const { return arguments.Chain(r_first); }
};

// The same, for a call made while no message watcher, dynamic path or
// traced stack is on (ZnCallRunsPlain).
// A function among such calls may be answered by its numeric form.
struct PlainArgumentsCall : ArgumentsCall {
  static constexpr bool kPlain = true;
  static constexpr bool kNumeric = true;
};

// The parameters of a property message to the object's own handler, made
// while ZnCallRunsPlain: the handler binds them from the call's record, and
// the message's chain is made where the message takes it.
struct PropertyCall {
  static constexpr bool kPlain = true;
  static constexpr bool kNumeric = false;
  ZnPropertyMessageCall& call;
  int32_t Execute(ZnExecContext& context, ZnHandler* handler) const {
    return handler->Execute(context, call.Arguments());
  }
  bool Chain(ZnParameter** r_first) const { return call.Chain(r_first); }
};

// Runs the handler on a context of the object. Every call comes through
// here, inlined into its callers: the rare cases are out of the way. A
// plain call knows that no stack is traced.
template <bool kPlain = false, typename Call>
[[gnu::always_inline]] inline int32_t RunCallOnObject(ZnObject* object, ZnObject* holder, ZnHandler* handler,
                                                      const Call& call, ZnParentScriptUse* use) {
  ZnObject* trace_stack = kPlain ? nullptr : ZnObject::From(Zntracestack.Get());
  int32_t status;
  ZnParameter* parameters = nullptr;
  if (!kPlain && trace_stack != nullptr && Zntracereturn) {
    status = call.Chain(&parameters) ? RunTracedInContext(object, trace_stack, handler, parameters, use)
                                     : kZnExecStatusError;
  } else {
    ZnExecContext context(object, handler->List(), handler);
    context.behavior = use;
    status = call.Execute(context, handler);
  }
  if (status == kZnExecStatusError) AddHandlerFailedIn(use == nullptr ? object : holder);
  return status;
}

[[gnu::always_inline]] inline int32_t RunOnObject(ZnObject* object, ZnObject* holder, ZnHandler* handler,
                                                  ZnParameter* parameters, ZnParentScriptUse* use) {
  return RunCallOnObject(object, holder, handler, ChainCall{parameters}, use);
}

// Whether a handler may run on the object: not beyond the recursion limit.
// (MayRunHandler tells the message watcher too; a plain call knows that it
// is closed.)
[[gnu::always_inline]] inline bool MayRunPlainly(ZnObject* object) {
  if (ZnExecRecursionLimitReached()) {
    Znexecerrors->AddAt(kZnExecErrorRecursion, 0, 0);
    Znerrorobject.Set(object);
    return false;
  }
  return true;
}

}  // namespace

// (Inline: every handler run asks it.)
[[gnu::always_inline]] inline bool ZnObject::MayRunHandler(ZnHandler* handler) {
  if (!MayRunPlainly(this)) return false;
  if (Znmessagemessages) NotifyMessageWatcher(handler->Kind(), handler->Name(), true);
  return true;
}

int32_t ZnObject::HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) {
  int32_t status = HandleInScript(kind, name, parameters);
  ZnObject* parent = GetParent();
  if (passing_from != nullptr && parent != nullptr && ZnMessageGoesOn(status)) {
    status = ZnMessageCombine(status, parent->HandleMessage(kind, name, parameters, this));
  }
  // The innermost object that failed is the one recorded.
  if (status == kZnExecStatusError && Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
  return status;
}

bool ZnObject::ScriptIsQuietFor(uint8_t kind, ZnNameRef name) const {
  if (behavior_use_ != nullptr) return false;
  if (handlers_ == nullptr) {
    // Nothing to parse (ParseForMessage would only clear bits that are
    // clear already), or a script that failed and is not parsed again.
    if ((handler_bits_ & kZnHandlerBitParseFailed) != 0) return true;
    return handler_bits_ == 0 && (!HasScriptText() || GetParent() == nullptr);
  }
  // Parsed and standing, as ParseForMessage finds it; private handlers
  // count too (this answers only "surely nothing").
  if ((handler_bits_ & kZnHandlerBitParseFailed) != 0 || GetParent() == nullptr || !HasScriptText())
    return false;
  ZnHandler* handler = nullptr;
  return handlers_->FindHandler(kind, name, &handler) != 1;
}

bool ZnObject::MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) {
  if (!ScriptIsQuietFor(kind, name)) return true;
  *r_next = GetParent();
  return false;
}

uint64_t Znmessagepathgeneration = 1;

namespace {

// Messages found to reach no handler, by the object they were sent to,
// kind and name (held), each standing while nothing that the look-ahead
// reads has changed since. The dispatcher's part of the path reads engine
// state that is asked again each time.
struct QuietPath {
  ZnObject* object;
  ZnNameRef name;
  uint8_t kind;
  uint64_t epoch;
};
constexpr uint32_t kQuietPathCount = 64;
QuietPath s_quiet_paths[kQuietPathCount];

// The three generations only move on, so their sum is the same exactly
// when none of them moved.
uint64_t MessagePathEpoch() { return Znobjectgeneration + Znhandlerlistgeneration + Znmessagepathgeneration; }

QuietPath& QuietPathSlot(const ZnObject* object, uint8_t kind, ZnNameRef name) {
  const uintptr_t mix =
      (reinterpret_cast<uintptr_t>(object) >> 4) * 31u + (reinterpret_cast<uintptr_t>(name) >> 4) + kind;
  return s_quiet_paths[(static_cast<uint32_t>(mix ^ (mix >> 32)) * 2654435761u) >> 26];
}

// The slot that answered "quiet" last (a loop sends one message again and
// again): asked before the slot is computed.
QuietPath* s_last_quiet_path = &s_quiet_paths[0];

QuietPath& QuietPathFor(const ZnObject* object, uint8_t kind, ZnNameRef name) {
  QuietPath* last = s_last_quiet_path;
  if (last->object == object && last->name == name && last->kind == kind) return *last;
  return QuietPathSlot(object, kind, name);
}

}  // namespace

void ZnMessagePathForgetAnswers() {
  for (QuietPath& entry : s_quiet_paths) {
    if (entry.name != nullptr) ZnValueRelease(entry.name);
    entry = QuietPath{};
  }
}

namespace {

// Whatever watches or intercepts messages takes the whole way; so does a
// path that ends at libraries or back scripts (the dispatcher offers every
// message to them), and it is not looked through.
[[gnu::always_inline]] inline bool PathIsWatched() {
  return Znmessagemessages || ZnDebugIsActive() || Znfrontscripts != nullptr ||
         (Zndynamicpath && Zndynamiccard.Get() != nullptr) || Znlibrarystacks != nullptr || Znbackscripts != nullptr;
}

// The remembered answer stands, and the dispatcher acts on nothing now.
bool StillQuiet(const QuietPath& known, const ZnObject* object, uint8_t kind, ZnNameRef name) {
  if (known.object != object || known.name != name || known.kind != kind || known.epoch != MessagePathEpoch())
    return false;
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnObject* next = nullptr;
  return dispatch == nullptr || !dispatch->MayActOnMessage(kind, name, &next);
}

}  // namespace

bool ZnMessagePathKnownQuiet(const ZnObject* object, uint8_t kind, ZnNameRef name) {
  QuietPath& known = QuietPathFor(object, kind, name);
  if (!StillQuiet(known, object, kind, name) || PathIsWatched()) return false;
  s_last_quiet_path = &known;
  return true;
}

namespace {

// Walks the path from the object: true when no station would act on the
// message, which the slot then remembers.
[[gnu::noinline]] bool LookAlongPath(QuietPath& x_known, ZnObject* object, uint8_t kind, ZnNameRef name) {
  const uint64_t epoch = MessagePathEpoch();
  // A path longer than any real one is not looked through.
  constexpr uint32_t kMaximumStations = 64;
  ZnObject* station = object;
  for (uint32_t i = 0; station != nullptr; ++i) {
    ZnObject* next = nullptr;
    if (i == kMaximumStations || station->MayActOnMessage(kind, name, &next)) return false;
    station = next;
  }
  if (x_known.name != name) {
    ZnValueRetain(name);
    if (x_known.name != nullptr) ZnValueRelease(x_known.name);
  }
  x_known = {object, name, kind, epoch};
  s_last_quiet_path = &x_known;
  return true;
}

}  // namespace

bool ZnObject::MessageFindsNoHandler(uint8_t kind, ZnNameRef name) {
  // The remembered answer is asked on its own; the walk is out of line.
  if (PathIsWatched()) return false;
  QuietPath& known = QuietPathFor(this, kind, name);
  if (StillQuiet(known, this, kind, name)) {
    s_last_quiet_path = &known;
    return true;
  }
  return LookAlongPath(QuietPathSlot(this, kind, name), this, kind, name);
}

int32_t ZnObject::HandleInScript(uint8_t kind, ZnNameRef name, ZnParameter* parameters) {
  const KnownHandler& hint = known_handler_;
  auto known_handler = [&] {
    return hint.object == this && hint.kind == kind && hint.name == name &&
           hint.generation == Znhandlerlistgeneration;
  };
  // Most stations of a path have no behavior and nothing to parse: their
  // handler is looked for at once, and where there is none nothing runs,
  // so nothing is guarded.
  ZnHandler* handler = nullptr;
  const bool looked = behavior_use_ == nullptr && ParseForMessageChangesNothing();
  if (looked) {
    handler = known_handler() ? hint.handler : MessageHandler(handlers_, kind, name);
    if (handler == nullptr) return kZnExecStatusNotHandled;
  }
  bool had_target = Zntarget.Get() != nullptr;
  ZnRunningHandlerGuard running(this);
  ParseForMessage();
  // A behavior that was not found yet (loaded before its stack, or deleted
  // and made again) is looked for when a message needs it.
  if (behavior_use_ != nullptr && !EnsureBehaviorChain()) ZnExecDropPendingError();

  int32_t around = kZnExecStatusNotHandled;
  bool behaviors = kind == kZnHandlerKindMessage && behavior_use_ != nullptr;
  if (behaviors) {
    around = HandleInBehaviors(kZnHandlerKindBefore, name, parameters);
    if (around == kZnExecStatusError || around == kZnExecStatusExitToTop) return around;
  }
  int32_t status = kZnExecStatusNotHandled;
  if (!looked) handler = known_handler() ? hint.handler : MessageHandler(handlers_, kind, name);
  if (handler != nullptr) {
    // This object is guarded already.
    status = RunHandlerOnGuarded(this, handler, parameters, nullptr);
    if (status == kZnExecStatusError) return status;
  }
  // A handler may have deleted the object: its behaviors are not asked.
  if (running.Get() != nullptr && behavior_use_ != nullptr && ZnMessageGoesOn(status)) {
    status = HandleInBehaviors(kind, name, parameters);
    if (status == kZnExecStatusError) return status;
  }
  if (running.Get() != nullptr && behaviors) {
    around = HandleInBehaviors(kZnHandlerKindAfter, name, parameters);
    if (around == kZnExecStatusError || around == kZnExecStatusExitToTop) return around;
  }
  // A target deleted meanwhile stops the message here.
  if (had_target && Zntarget.Get() == nullptr && ZnMessageGoesOn(around)) status = kZnExecStatusNormal;
  return status;
}

template <typename Call>
[[gnu::always_inline]] inline int32_t ZnObject::HandleOwnCall(uint8_t kind, ZnNameRef name, ZnHandler* handler,
                                                              const Call& call) {
  // Cards, stacks and the dispatcher pass messages their own way; behaviors
  // and the message watcher need the whole handling; a script that
  // ParseForMessage would parse again may no longer hold the handler.
  bool parsed = handlers_ != nullptr && (handler_bits_ & kZnHandlerBitParseFailed) == 0 && HasScriptText();
  ZnParameter* parameters = nullptr;
  if (behavior_use_ != nullptr || (!Call::kPlain && Znmessagemessages) || GetParent() == nullptr || !parsed ||
      !IsGroupOrControl()) {
    if (!call.Chain(&parameters)) return kZnExecStatusError;
    KnowHandler(this, kind, name, handler, Znhandlerlistgeneration);
    return HandleMessage(kind, name, parameters, this);
  }
  // A function that only computes with numbers gives its answer without
  // running: nothing else on the way would see the call.
  if constexpr (Call::kNumeric) {
    if (kind == kZnHandlerKindFunction && handler->NumericForm().MayRun(Znhandlerlistgeneration) &&
        ZnNumericFormRunCall(*handler, call.arguments))
      return kZnExecStatusNormal;
  }
  // HandleInScript and HandleMessage without the lookup: this object is
  // guarded while the handler runs.
  bool had_target = Zntarget.Get() != nullptr;
  int32_t status;
  {
    ZnRunningHandlerGuard running(this);
    // RunHandlerOnGuarded, inlined: this is the way of most calls.
    bool may_run = Call::kPlain ? MayRunPlainly(this) : MayRunHandler(handler);
    status = may_run ? RunCallOnObject<Call::kPlain>(this, this, handler, call, nullptr) : kZnExecStatusError;
    if (status == kZnExecStatusError) {
      if (Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
      return status;
    }
    // The handler may have given the object a behavior (or deleted it).
    if (ZnMessageGoesOn(status) && running.Get() != nullptr && behavior_use_ != nullptr) {
      status = call.Chain(&parameters) ? HandleInBehaviors(kind, name, parameters) : kZnExecStatusError;
      if (status == kZnExecStatusError) {
        if (Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
        return status;
      }
    }
  }
  // (A normal end stays normal: the target is asked only otherwise.)
  if (status != kZnExecStatusNormal && had_target && Zntarget.Get() == nullptr) status = kZnExecStatusNormal;
  // What goes on is offered to the parent, unless nothing on the rest of
  // the path would see it (the parent would answer 10, which changes no
  // status here).
  ZnObject* parent = ZnMessageGoesOn(status) ? GetParent() : nullptr;
  if (parent != nullptr && !parent->MessageFindsNoHandler(kind, name)) {
    status = call.Chain(&parameters)
                 ? ZnMessageCombine(status, parent->HandleMessage(kind, name, parameters, this))
                 : kZnExecStatusError;
  }
  if (status == kZnExecStatusError && Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
  return status;
}

int32_t ZnObject::HandleCallWithOwnHandler(uint8_t kind, ZnNameRef name, ZnParameter* parameters,
                                          ZnHandler* handler) {
  return HandleOwnCall(kind, name, handler, ChainCall{parameters});
}

int32_t ZnObject::HandlePropertyCallWithOwnHandler(uint8_t kind, ZnNameRef name, ZnHandler* handler,
                                                  ZnPropertyMessageCall& call) {
  return HandleOwnCall(kind, name, handler, PropertyCall{call});
}

namespace {

// A call of a handler of the context's object's own script (the site's
// cache holds it for that object), its parameters evaluated into
// `arguments`. Without a dynamic path, a message watcher or a traced stack
// the call leaves the dynamic path off as it is.
[[gnu::always_inline]] inline int32_t CallOwn(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                              ZnHandler* handler, ZnCallArguments& arguments) {
  ZnObject* object = ZnObject::From(context.object);
  if (ZnCallRunsPlain()) [[likely]]
    return object->HandleOwnCall(kind, name, handler, PlainArgumentsCall{{arguments}});
  bool saved = Zndynamicpath;
  ZnSetDynamicPath(Zndynamiccard.Get() != nullptr);
  int32_t status = object->HandleOwnCall(kind, name, handler, ArgumentsCall{arguments});
  ZnSetDynamicPath(saved);
  return status;
}

}  // namespace

// (Here, with the handling inlined: the way of most command calls of a
// script's own handlers.)
int32_t ZnObjectHandlerCallPath::CallOwnHandler(ZnExecContext& context, uint8_t kind, ZnNameRef name,
                                                ZnHandler* handler, ZnCallArguments& arguments) {
  return CallOwn(context, kind, name, handler, arguments);
}

// (The whole call here, with the handling inlined: the way of most function
// calls of a script's own handlers.)
void ZnObjectHandlerCallPath::CallOwnFunction(ZnExecContext& context, ZnScriptFunctionCall& call, ZnHandler* own,
                                              ZnExecValue& r_value) {
  call.EvalDirect(this, context, own, r_value,
                  [&context](uint8_t kind, ZnNameRef name, ZnHandler* handler, ZnCallArguments& arguments) {
                    return CallOwn(context, kind, name, handler, arguments);
                  });
}

int32_t ZnObject::HandleInBehaviors(uint8_t kind, ZnNameRef name, ZnParameter* parameters) {
  int32_t status = kZnExecStatusNotHandled;
  ZnParentScriptUse* use = behavior_use_;
  for (uint32_t depth = 0; use != nullptr && depth < kMaximumBehaviorDepth; ++depth) {
    ZnObject* behavior = use->GetParentScript()->GetObject();
    if (behavior == nullptr) break;
    behavior->ParseForMessage();
    ZnHandler* handler = MessageHandler(behavior->handlers_, kind, name);
    if (handler != nullptr) {
      status = RunBehaviorHandler(handler, parameters, use);
      if (!ZnMessageGoesOn(status)) return status;
    }
    // The next link belongs to this object too: it holds this object's copy
    // of the next behavior's script locals.
    use = use->GetParentUse();
  }
  return status;
}

int32_t ZnObject::RunOwnHandler(ZnHandler* handler, ZnParameter* parameters) {
  return RunHandler(this, handler, parameters, nullptr);
}

int32_t ZnObject::RunBehaviorHandler(ZnHandler* handler, ZnParameter* parameters, ZnParentScriptUse* use) {
  ZnObject* behavior = use->GetParentScript()->GetObject();
  return RunHandler(behavior != nullptr ? behavior : this, handler, parameters, use);
}

int32_t ZnObject::RunHandler(ZnObject* holder, ZnHandler* handler, ZnParameter* parameters, ZnParentScriptUse* use) {
  if (!MayRunHandler(handler)) return kZnExecStatusError;
  ZnRunningHandlerGuard running(holder);
  return RunOnObject(this, holder, handler, parameters, use);
}

int32_t ZnObject::RunHandlerOnGuarded(ZnObject* holder, ZnHandler* handler, ZnParameter* parameters,
                                     ZnParentScriptUse* use) {
  if (!MayRunHandler(handler)) return kZnExecStatusError;
  return RunOnObject(this, holder, handler, parameters, use);
}

void ZnObject::NotifyMessageWatcher(uint8_t kind, ZnNameRef name, bool handled) {
  static const char* const kKindNames[] = {"undefined", "message", "function", "getprop",
                                           "setprop",   "before",  "after",    "private"};
  ZnSetMessageMessages(false);
  ZnValueRef saved_result = ZnValueRetain(ZnResultGetValue());
  ZnStringRef kind_name = ZnSTR(kKindNames[kind < 8 ? kind : 0]);
  SendMessageWithValues(ZnNAME(handled ? "messageHandled" : "messageNotHandled"), kind_name, name);
  ZnResultSetToValue(saved_result);
  ZnValueRelease(saved_result);
  ZnSetMessageMessages(true);
}
