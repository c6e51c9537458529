// The Debugging module: the breakpoint command and the debugger's
// properties.
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/debugging_ops.h"
#include "script/context_stack.h"
#include "script/debugger.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/object_access.h"

namespace {

void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// "<long id>,<handler>,<line>" of a listed context, and the behavior's
// object as a fourth item when asked and the handler is a behavior's.
bool AppendContext(ZnListRef lines, ZnExecContext& listed, bool with_behavior) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ZnStringRef long_id = nullptr;
  if (!ZnScriptFormatObjectName(listed.object, kZnObjectNameLongId, &long_id)) long_id = nullptr;
  ZnNameRef handler = listed.handler != nullptr ? listed.handler->Name() : kZnEmptyName;
  ZnStringRef behavior_id = nullptr;
  if (with_behavior && listed.behavior != nullptr && access != nullptr) {
    ZnObjectBase* behavior = access->GetScriptObject(listed);
    if (behavior != listed.object && !ZnScriptFormatObjectName(behavior, kZnObjectNameLongId, &behavior_id))
      behavior_id = nullptr;
  }
  ZnStringRef id = long_id != nullptr ? long_id : kZnEmptyString;
  bool ok = behavior_id != nullptr ? ZnListAppendFormat(lines, "%@,%@,%u,%@", id, handler, listed.line, behavior_id)
                                   : ZnListAppendFormat(lines, "%@,%@,%u", id, handler, listed.line);
  ZnValueRelease(long_id);
  ZnValueRelease(behavior_id);
  return ok;
}

bool Finish(ZnListRef lines, ZnStringRef* r_text) {
  if (ZnListCopyAsStringAndRelease(lines, r_text)) return true;
  ZnValueRelease(lines);
  return false;
}

// A text as a whole number: digits only.
bool AsNumber(ZnStringRef text, uint32_t* r_number) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 0 || length > 9) return false;
  uint32_t number = 0;
  for (uint32_t i = 0; i < length; ++i) {
    ZnChar unit = ZnStringGetCharAtIndex(text, i);
    if (unit < '0' || unit > '9') return false;
    number = number * 10 + (unit - '0');
  }
  *r_number = number;
  return true;
}

}  // namespace

void ZnDebuggingExecBreakpoint(ZnExecContext& context, uint32_t line, uint32_t column) {
  ZnDebugBreak(context, static_cast<uint16_t>(line), static_cast<uint16_t>(column));
}

void ZnDebuggingGetTraceAbort(ZnExecContext&, bool* r_value) { *r_value = Zntraceabort; }
void ZnDebuggingSetTraceAbort(ZnExecContext&, bool value) { Zntraceabort = value; }
void ZnDebuggingGetTraceDelay(ZnExecContext&, uint32_t* r_value) { *r_value = Zntracedelay; }
void ZnDebuggingSetTraceDelay(ZnExecContext&, uint32_t value) { Zntracedelay = static_cast<uint16_t>(value); }
void ZnDebuggingGetTraceReturn(ZnExecContext&, bool* r_value) { *r_value = Zntracereturn; }
void ZnDebuggingSetTraceReturn(ZnExecContext&, bool value) { Zntracereturn = value; }
void ZnDebuggingGetTraceUntil(ZnExecContext&, uint32_t* r_value) { *r_value = Zntraceuntil; }
void ZnDebuggingSetTraceUntil(ZnExecContext&, uint32_t value) { Zntraceuntil = static_cast<uint16_t>(value); }
void ZnDebuggingGetMessageMessages(ZnExecContext&, bool* r_value) { *r_value = Znmessagemessages; }
void ZnDebuggingSetMessageMessages(ZnExecContext&, bool value) { ZnSetMessageMessages(value); }

void ZnDebuggingGetTraceStack(ZnExecContext& context, ZnStringRef* r_value) {
  ZnObjectBase* stack = Zntracestack.Get();
  if (stack == nullptr || !ZnScriptFormatObjectName(stack, kZnObjectNameShortName, r_value)) {
    *r_value = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  }
  (void)context;
}

void ZnDebuggingSetTraceStack(ZnExecContext& context, ZnStringRef value) {
  if (value == nullptr || ZnStringGetLength(value) == 0) {
    ZnCallExtrasSetObject(Zntracestack, nullptr, kZnCallExtraTraceStack);
    return;
  }
  ZnObjectBase* stack = ZnScriptFindStackByName(value);
  if (stack == nullptr) {
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kZnExecErrorNoTraceStack);
    return;
  }
  ZnCallExtrasSetObject(Zntracestack, stack, kZnCallExtraTraceStack);
}

void ZnDebuggingGetBreakpoints(ZnExecContext& context, ZnStringRef* r_value) {
  if (!ZnDebugGetBreakpoints(r_value)) Fail(context);
}

void ZnDebuggingSetBreakpoints(ZnExecContext& context, ZnStringRef value) { ZnDebugSetBreakpoints(context, value); }

void ZnDebuggingGetWatchedVariables(ZnExecContext& context, ZnStringRef* r_value) {
  if (!ZnDebugGetWatches(r_value)) Fail(context);
}

void ZnDebuggingSetWatchedVariables(ZnExecContext& context, ZnStringRef value) { ZnDebugSetWatches(context, value); }

void ZnDebuggingGetDebugContext(ZnExecContext& context, ZnStringRef* r_value) {
  ZnExecContext* selected = ZnExecContextStackAt(ZnExecContextStackGetSelected());
  if (selected == nullptr) {
    *r_value = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    return;
  }
  ZnListRef text = nullptr;
  if (!ZnListCreateMutable('\n', &text)) return Fail(context);
  if (!AppendContext(text, *selected, false)) {
    ZnValueRelease(text);
    return Fail(context);
  }
  if (!Finish(text, r_value)) Fail(context);
}

void ZnDebuggingSetDebugContext(ZnExecContext& context, ZnStringRef value) {
  uint32_t count = ZnExecContextStackCount();
  uint32_t number = 0;
  if (AsNumber(value, &number)) {
    ZnExecContextStackSetSelected(number >= 1 && number <= count ? static_cast<uint16_t>(number - 1)
                                                                 : kZnExecContextStackNoSelection);
    return;
  }
  // An object and a line, split at the last comma.
  uint32_t length = ZnStringGetLength(value);
  uint32_t comma = length;
  while (comma > 0 && ZnStringGetCharAtIndex(value, comma - 1) != ',') --comma;
  if (comma == 0) return;
  ZnStringRef description = nullptr;
  ZnStringRef line_text = nullptr;
  uint32_t line = 0;
  if (ZnStringCopySubstring(value, 0, comma - 1, &description) &&
      ZnStringCopySubstring(value, comma, length - comma, &line_text) && AsNumber(line_text, &line)) {
    ZnObjectBase* object = ZnScriptResolveObjectText(context, description);
    for (uint32_t i = 0; object != nullptr && i < count; ++i) {
      ZnExecContext* listed = ZnExecContextStackAt(i);
      if (listed->object == object && listed->line == line) {
        ZnExecContextStackSetSelected(static_cast<uint16_t>(i));
        break;
      }
    }
  }
  ZnExecDropPendingError();
  ZnValueRelease(description);
  ZnValueRelease(line_text);
}

void ZnDebuggingGetExecutionContexts(ZnExecContext& context, ZnStringRef* r_value) {
  ZnExecContextStackEntry entry(context);
  ZnListRef lines = nullptr;
  if (!ZnListCreateMutable('\n', &lines)) return Fail(context);
  bool ok = true;
  for (uint32_t i = 0; ok && i < ZnExecContextStackCount(); ++i) {
    ok = AppendContext(lines, *ZnExecContextStackAt(i), true);
  }
  if (!ok) {
    ZnValueRelease(lines);
    return Fail(context);
  }
  if (!Finish(lines, r_value)) Fail(context);
}
