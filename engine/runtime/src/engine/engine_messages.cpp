// The Engine module's messages: send, call and dispatch along the message
// path, running text in an object, messages sent in a time, cancelling them
// and the list of pending messages.
#include <new>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/engine_messages.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/object_access.h"
#include "script/parameter.h"
#include "script/run_script_text.h"
#include "script/script_cursor.h"
#include "script/statement_list.h"

namespace {

// The handler kind of commands.
constexpr uint8_t kKindCommand = 1;

bool IsBlank(ZnChar unit) {
  uint32_t kind = ZnScriptCursor::ClassifyChar(unit);
  return kind == kZnCharBlank || kind == kZnCharLineEnd;
}

// A message text taken apart: its name and its parameters' values.
class MessageText {
 public:
  ~MessageText() {
    ZnValueRelease(name_);
    delete[] parameters_;
  }

  // The name up to the first word break, then the rest split at commas
  // outside double quotes; each piece is evaluated as an expression in the
  // context, and a piece that does not evaluate stands for its own text.
  bool Parse(ZnExecContext& context, ZnStringRef text) {
    // For "  go 1,2" start is 2, end is 4 and rest is 5. A text of blanks alone leaves start and
    // end at length, so the name is made from a piece of length zero.
    uint32_t length = ZnStringGetLength(text);
    uint32_t start = 0;
    while (start < length && IsBlank(ZnStringGetCharAtIndex(text, start))) ++start;
    uint32_t end = start;
    while (end < length && !IsBlank(ZnStringGetCharAtIndex(text, end))) ++end;
    ZnStringRef name_text = nullptr;
    if (!ZnStringCopySubstring(text, start, end - start, &name_text) || !ZnNameCreateAndRelease(name_text, &name_)) {
      ZnValueRelease(name_text);
      return false;
    }
    uint32_t rest = end;
    while (rest < length && IsBlank(ZnStringGetCharAtIndex(text, rest))) ++rest;
    if (rest == length) return true;

    // A first pass sizes the array, since n commas outside quotes make n + 1 pieces: in go
    // 1,"a,b",3 the comma inside the quotes is skipped and count_ ends at 3. The array must not
    // move later, because the parameters are linked by address.
    count_ = 1;
    bool quoted = false;
    for (uint32_t i = rest; i < length; ++i) {
      ZnChar unit = ZnStringGetCharAtIndex(text, i);
      if (unit == '"') quoted = !quoted;
      if (unit == ',' && !quoted) count_ += 1;
    }
    parameters_ = new (std::nothrow) ZnParameter[count_];
    if (parameters_ == nullptr) return ZnErrorThrowOutOfMemory();
    uint32_t piece_start = rest;
    uint32_t index = 0;
    quoted = false;
    // The loop runs one step past the end, where a made-up comma closes the last piece even inside
    // an open quote. The quote rule must match the counting pass, or index could leave the array.
    // A trailing comma adds an empty piece: "go 1," stores two parameters.
    for (uint32_t i = rest; i <= length; ++i) {
      ZnChar unit = i < length ? ZnStringGetCharAtIndex(text, i) : ',';
      if (unit == '"') quoted = !quoted;
      if ((unit != ',' || quoted) && i < length) continue;
      ZnStringRef piece = nullptr;
      if (!ZnStringCopySubstring(text, piece_start, i - piece_start, &piece)) return false;
      bool stored = Evaluate(context, piece, parameters_[index]);
      ZnValueRelease(piece);
      if (!stored) return false;
      if (index > 0) parameters_[index - 1].next = &parameters_[index];
      index += 1;
      piece_start = i + 1;
      quoted = false;
    }
    return true;
  }

  ZnNameRef Name() const { return name_; }
  // The chain belongs to this object and must not be used after it is gone; it is null when the
  // text held a name alone.
  ZnParameter* Parameters() const { return count_ > 0 ? parameters_ : nullptr; }
  uint32_t Count() const { return count_; }

  // The parameters' values as a list the screen keeps for a pending
  // message (retained values); null for none.
  bool CopyValues(ZnMessageParameter** r_values) const {
    *r_values = nullptr;
    // The list is built whole or not at all: on a failure the part already appended is freed and
    // *r_values is null again, so the caller has nothing to release.
    for (uint32_t i = 0; i < count_; ++i) {
      ZnValueRef value = nullptr;
      if (!parameters_[i].CopyValue(&value) || !ZnMessageParameterAppend(r_values, value)) {
        ZnValueRelease(value);
        ZnMessageParametersFree(*r_values);
        *r_values = nullptr;
        return false;
      }
      ZnValueRelease(value);
    }
    return true;
  }

  // The name, a blank and the parameters as text joined by commas (the
  // name alone without parameters): the statement that runs when nobody
  // handles the message.
  bool FormatStatement(ZnExecContext& context, ZnStringRef* r_text) const {
    // The evaluated values are written, not the source pieces: the message go 1+1,3 becomes the
    // statement go 2,3.
    ZnStringRef text = nullptr;
    if (!ZnStringMutableCopy(ZnNameGetString(name_), &text)) return false;
    bool ok = true;
    for (uint32_t i = 0; i < count_ && ok; ++i) {
      ZnStringRef piece = nullptr;
      ok = ZnExecConvertToString(context, parameters_[i].GetValueRef(), &piece) &&
           ZnStringAppendNativeChar(text, i == 0 ? ' ' : ',') && ZnStringAppend(text, piece);
      ZnValueRelease(piece);
    }
    if (ok && ZnStringCopyAndRelease(text, r_text)) return true;
    ZnValueRelease(text);
    return false;
  }

 private:
  // Trying a piece as an expression must leave no trace when it fails: errors are suppressed by a
  // counter, which lets evaluations nest, the old status is put back and the pending error is
  // dropped. False means that the value could not be stored, not that the piece failed to
  // evaluate.
  static bool Evaluate(ZnExecContext& context, ZnStringRef piece, ZnParameter& r_parameter) {
    ZnValueRef value = nullptr;
    int32_t saved_status = context.status;
    Znerrorsuppression += 1;
    bool evaluated = ZnExecContextEvalStringAsExpression(context, piece, &value);
    Znerrorsuppression -= 1;
    context.status = saved_status;
    if (!evaluated) ZnExecDropPendingError();
    bool stored = r_parameter.SetValue(evaluated ? value : piece);
    ZnValueRelease(value);
    return stored;
  }

  ZnNameRef name_ = nullptr;
  ZnParameter* parameters_ = nullptr;
  uint32_t count_ = 0;
};

// The lock-messages flag is off while an explicit send or call travels.
class MessagesUnlocked {
 public:
  // The old value is saved rather than assumed, so nested sends restore the flag in reverse order
  // and a lock set earlier is back once the outermost one ends.
  MessagesUnlocked() : saved_(Znlockmessages) { Znlockmessages = false; }
  ~MessagesUnlocked() { Znlockmessages = saved_; }
  MessagesUnlocked(const MessagesUnlocked&) = delete;
  MessagesUnlocked& operator=(const MessagesUnlocked&) = delete;

 private:
  bool saved_;
};

void FailWithName(ZnExecContext& context, uint16_t code, ZnNameRef name) {
  ZnExecContextThrow(context, code, ZnNameGetString(name));
}

void RaiseMemory(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Delivers the parsed message, then decides by status: an error is thrown with the message's name,
// kZnExecStatusNotHandled goes on to the statement fallback, and every other status ends the work.
// Send and call differ only in the flag handed to ZnScriptSendMessage.
void SendOrCall(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target, bool send) {
  MessageText text;
  if (!text.Parse(context, message)) return RaiseMemory(context);
  ZnObjectBase* receiver = target != nullptr ? target : context.object;
  int32_t status;
  {
    // The block ends before the status is examined, so the lock flag is restored and the stack
    // entry is gone when an error is thrown or the fallback statement runs.
    MessagesUnlocked unlocked;
    ZnExecContextStackEntry entry(context);
    status = ZnScriptSendMessage(receiver, text.Name(), text.Parameters(), send, true);
  }
  if (status == kZnExecStatusError) return FailWithName(context, kZnExecErrorSendFailed, text.Name());
  if (status != kZnExecStatusNotHandled) return;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr || receiver == nullptr) return;
  // Sends do not reach private handlers.
  if (access->HasPrivateHandler(receiver, kKindCommand, text.Name()))
    return FailWithName(context, kZnExecErrorSendFailed, text.Name());
  // A built-in command of that name runs instead.
  ZnStringRef statement = nullptr;
  if (!text.FormatStatement(context, &statement)) return RaiseMemory(context);
  if (!access->ExecuteMessageText(receiver, statement, false)) context.status = kZnExecStatusError;
  ZnValueRelease(statement);
}

// Seconds of a delay in the unit of an "in" clause.
double Seconds(double delay, uint32_t unit) {
  // Units other than the two named count as sixtieths of a second, so a delay of 30 gives 0.5;
  // 1500 milliseconds give 1.5.
  switch (unit) {
    case kZnTimeUnitMilliseconds:
      return delay / 1000.0;
    case kZnTimeUnitSeconds:
      return delay;
    default:
      return delay / 60.0;
  }
}

}  // namespace

void ZnEngineExecSend(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target) {
  SendOrCall(context, message, target, true);
}

void ZnEngineExecCall(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target) {
  SendOrCall(context, message, target, false);
}

// The text is not taken apart as a message but handed over whole, with the lock off until it has
// run. A missing receiver or object access sets the error status here, whereas SendOrCall returns
// quietly when it finds either missing before its fallback.
void ZnEngineExecSendScript(ZnExecContext& context, ZnStringRef script, ZnObjectBase* target) {
  ZnObjectBase* receiver = target != nullptr ? target : context.object;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr || receiver == nullptr) {
    context.status = kZnExecStatusError;
    return;
  }
  MessagesUnlocked unlocked;
  ZnExecContextStackEntry entry(context);
  if (!access->ExecuteMessageText(receiver, script, false)) context.status = kZnExecStatusError;
}

void ZnEngineExecSendInTime(ZnExecContext& context, ZnStringRef message, ZnObjectBase* target, double delay,
                            uint32_t unit) {
  MessageText text;
  ZnMessageParameter* values = nullptr;
  if (!text.Parse(context, message) || !text.CopyValues(&values)) return RaiseMemory(context);
  ZnObjectBase* receiver = target != nullptr ? target : context.object;
  double time = ZnScreenGetCurrentTime() + Seconds(delay, unit);
  uint32_t id = 0;
  // The queue takes over the values only when it accepts the message; otherwise they are freed
  // here. Having no screen is reported with the same error as a refused message.
  if (Znscreen == nullptr ||
      !Znscreen->PendingMessages().SendMessageInTime(receiver, text.Name(), time, values, &id)) {
    ZnMessageParametersFree(values);
    ZnExecDropPendingError();
    return FailWithName(context, kZnExecErrorTooManyPendingMessages, text.Name());
  }
  // The id the cancel command takes, in decimal.
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", id);
  ZnResultSetToCString(digits);
}

void ZnEngineExecDispatch(ZnExecContext& context, uint32_t kind, ZnNameRef message, ZnObjectBase* target,
                          ZnParameter* parameters) {
  // Checked before anything is sent, so an aborted dispatch leaves "it" unchanged.
  if (ZnExecAbortKeyPressed()) {
    ZnRuntimeThrow(context, kZnExecErrorDispatchAborted);
    return;
  }
  ZnObjectBase* receiver = target != nullptr ? target : context.object;
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  // This status stands when there is no receiver or object access, so the script then reads
  // "unhandled".
  int32_t status = kZnExecStatusNotHandled;
  if (access != nullptr && receiver != nullptr) {
    MessagesUnlocked unlocked;
    ZnExecContextStackEntry entry(context);
    status = access->SendMessageAsTarget(receiver, static_cast<uint8_t>(kind), message, parameters);
  }
  const char* outcome = "";
  switch (status) {
    case kZnExecStatusNormal:
    case kZnExecStatusExitHandler:
      outcome = "handled";
      break;
    case kZnExecStatusPass:
      outcome = "passed";
      break;
    case kZnExecStatusNotHandled:
    case kZnExecStatusNotHandledOther:
      outcome = "unhandled";
      break;
    default:
      break;
  }
  // This comes before the throw, so "it" is set even when the handler failed; if setting it fails,
  // the pending error is dropped.
  if (!ZnExecContextSetItToValue(context, ZnSTR(outcome))) ZnExecDropPendingError();
  if (status == kZnExecStatusError) FailWithName(context, kZnExecErrorDispatchFailed, message);
}

void ZnEngineExecCancelMessage(ZnExecContext&, int32_t id) {
  // The engine's own timers carry id 0: cancelling 0 must not touch them.
  if (id <= 0 || Znscreen == nullptr) return;
  // Negative ids were turned away above; the cast would make 4294967295 of -1.
  Znscreen->PendingMessages().CancelMessageById(static_cast<uint32_t>(id));
}

void ZnEngineEvalPendingMessages(ZnExecContext& context, ZnValueRef* r_list) {
  ZnListRef list = nullptr;
  if (!ZnListCreateMutable('\n', &list)) return RaiseMemory(context);
  bool ok = true;
  ZnPendingMessages* messages = Znscreen != nullptr ? &Znscreen->PendingMessages() : nullptr;
  ZnPendingMessageInfo info;
  for (uint32_t i = 0; ok && messages != nullptr && messages->GetInfo(i, &info); ++i) {
    // Only what scripts sent, to objects that still exist.
    if (info.id == 0 || info.target == nullptr) continue;
    ZnStringRef time = nullptr;
    ZnStringRef long_id = nullptr;
    // A target whose name cannot be formatted keeps its line, with kZnEmptyString in the last
    // place; only a failure of the time or of the append fails the whole list.
    if (!ZnScriptFormatObjectName(info.target, kZnObjectNameLongId, &long_id)) long_id = nullptr;
    ok = ZnExecContextFormatReal(context, info.time, &time) &&
         ZnListAppendFormat(list, "%u,%@,%@,%@", info.id, time, info.name,
                            long_id != nullptr ? long_id : kZnEmptyString);
    ZnValueRelease(time);
    ZnValueRelease(long_id);
  }
  ZnStringRef text = nullptr;
  // The copy consumes the list only on success, so both failing cases release it here, and *r_list
  // is written on success alone.
  if (!ok || !ZnListCopyAsStringAndRelease(list, &text)) {
    ZnValueRelease(list);
    return RaiseMemory(context);
  }
  *r_list = text;
}
