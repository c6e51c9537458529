// Delivering a pending message that has come due: "idle", which keeps
// itself going, and every other queued message, which falls back to running
// its text when nobody handles it.
#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/parameter.h"
#include "script/statement_list.h"

namespace {

// The queued values as the first parameters of a chain; a longer list is
// cut at the chain's size.
constexpr uint32_t kMaximumParameters = 16;

ZnParameter* BuildChain(ZnMessageParameter* values, ZnParameter (&chain)[kMaximumParameters]) {
  uint32_t count = 0;
  for (ZnMessageParameter* value = values; value != nullptr && count < kMaximumParameters; value = value->next) {
    if (!chain[count].SetValue(value->value != nullptr ? value->value : kZnEmptyString)) ZnExecDropPendingError();
    if (count > 0) chain[count - 1].next = &chain[count];
    ++count;
  }
  return count > 0 ? chain : nullptr;
}

// A failure that the send left in the error list (the send reports it
// itself unless errors were suppressed meanwhile): printed without a user
// interface, else offered to the scripts unless it is "errorDialog" that
// failed.
void ReportLeftoverError(ZnObject* object, ZnNameRef name) {
  if (Znexecerrors->Count() == 0) return;
  if (Znnoui) {
    ZnEnginePrintExecutionError(object);
  } else if (!ZnNameIsEqualToCaseless(name, ZnNAME("errorDialog"))) {
    ZnEngineReportExecutionError(object);
  }
}

}  // namespace

void ZnObject::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* values) {
  ZnParameter chain[kMaximumParameters];
  ZnParameter* parameters = BuildChain(values, chain);
  ZnObjectRef self;
  self.Set(this);

  if (ZnNameIsEqualToCaseless(name, ZnNAME("idle"))) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    bool browsing = stack == nullptr || stack->GetEffectiveTool(this) == 1;
    // A plug-in's idle function of this stack runs first and keeps the
    // ticks going while it stays set, whatever the scripts do.
    ZnStack* own = ZnStack::From(this);
    bool plug_in_ticks = false;
    if (own != nullptr && own->GetExternalIdleCallback() != nullptr && IsOpen()) {
      own->GetExternalIdleCallback()();
      if (self.Get() == nullptr) return;
      plug_in_ticks = own->GetExternalIdleCallback() != nullptr && IsOpen();
    }
    bool script_ticks = false;
    if (IsOpen() && (handler_bits_ & kZnHandlerBitIdle) != 0 && browsing) {
      int32_t status = SendMessage(name, parameters, true, true, false);
      if (self.Get() == nullptr) return;
      script_ticks = status != kZnExecStatusError;
      if (!script_ticks) ReportLeftoverError(this, name);
    }
    if ((plug_in_ticks || script_ticks) && Znscreen != nullptr)
      Znscreen->PendingMessages().DelayMessage(this, name, Znidlerate);
    return;
  }

  Znmessagepassed = false;
  int32_t status = SendMessage(name, parameters, true, true, false);
  ZnObject* alive = From(self.Get());
  if (status == kZnExecStatusNotHandled && !Znmessagepassed && alive != nullptr) {
    // Nobody handled it: the message and its first parameter run as text,
    // unless the object's own script keeps a private handler of that name.
    ZnHandler* own = FindHandler(kZnHandlerKindMessage, name);
    if (own != nullptr && own->IsPrivate()) return;
    ZnStringRef text = nullptr;
    ZnStringRef first = nullptr;
    ZnExecContext conversion;
    bool made = values != nullptr ? ZnExecConvertToString(conversion, values->value != nullptr ? values->value
                                                                                             : kZnEmptyString,
                                                          &first) &&
                                        ZnStringFormat(&text, "%@ %@", name, first)
                                  : ZnStringFormat(&text, "%@", name);
    ZnValueRelease(first);
    if (!made) {
      ZnExecDropPendingError();
      return;
    }
    ExecuteMessageText(text, true);
    ZnValueRelease(text);
  } else if (status == kZnExecStatusError) {
    ReportLeftoverError(alive, name);
  }
}
