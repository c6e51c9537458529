// An object's script: parsed into handlers when something first needs them,
// the handler lookup, and running text in the object's context.
#include <new>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "messages/message_path_generation.h"
#include "objects/object.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/statement_list.h"
#include "script/variable.h"

namespace {

// The frequent messages and their handlerBits bits, in the order the bits
// are set.
struct FrequentMessage {
  const char* name;
  uint8_t bit;
};
constexpr FrequentMessage kFrequentMessages[] = {
    {"idle", kZnHandlerBitIdle},
    {"mouseWithin", kZnHandlerBitMouseWithin},
    {"mouseStillDown", kZnHandlerBitMouseStillDown},
    {"preOpenControl", kZnHandlerBitPreOpenControl},
    {"openControl", kZnHandlerBitOpenControl},
    {"closeControl", kZnHandlerBitCloseControl},
    {"resizeControl", kZnHandlerBitResizeControl},
};

constexpr const char* kExpressionError = "Error parsing expression\n";

// Keeps the target {object, part 0} while it lives and puts the old one
// back afterwards.
class TargetScope {
 public:
  explicit TargetScope(ZnObject* object) {
    saved_.Assign(Zntarget);
    Zntarget.Set(object, 0);
  }
  ~TargetScope() { Zntarget.Swap(saved_); }
  TargetScope(const TargetScope&) = delete;
  TargetScope& operator=(const TargetScope&) = delete;

 private:
  ZnObjectPartRef saved_;
};

// "lockerrordialogs" set while the text runs, so that its errors are not
// offered to the debugger.
class ErrorDialogsLocked {
 public:
  ErrorDialogsLocked() : saved_(Znlockerrordialogs) { Znlockerrordialogs = true; }
  ~ErrorDialogsLocked() { Znlockerrordialogs = saved_; }
  ErrorDialogsLocked(const ErrorDialogsLocked&) = delete;
  ErrorDialogsLocked& operator=(const ErrorDialogsLocked&) = delete;

 private:
  bool saved_;
};

// The text in place of %@ in the frame.
bool Frame(const char* frame, ZnStringRef text, ZnStringRef* r_script) {
  return ZnStringFormat(r_script, frame, text != nullptr ? text : kZnEmptyString);
}

void SetExpressionError(ZnValueRef* r_value) { *r_value = ZnValueRetain(ZnSTR(kExpressionError)); }

// The script locals' names of a behavior's script before it is parsed
// again, so that the objects inheriting it keep the values of the locals
// that survive the change (by name) in their own copies.
class BehaviorLocals {
 public:
  BehaviorLocals(ZnObject* object, ZnHandlerList* list) : object_(object) {
    if ((object->GetInternalBits() & kZnObjectInternalIsBehavior) == 0) return;
    watching_ = true;
    count_ = list != nullptr ? list->GetScriptLocalCount() : 0;
    if (count_ == 0) return;
    names_ = new (std::nothrow) ZnNameRef[count_];
    if (names_ == nullptr) {
      count_ = 0;
      ZnExecDropPendingError();
      return;
    }
    for (uint32_t i = 0; i < count_; ++i)
      names_[i] = static_cast<ZnNameRef>(ZnValueRetain(list->GetScriptLocal(static_cast<uint16_t>(i))->name));
  }
  ~BehaviorLocals() {
    for (uint32_t i = 0; i < count_; ++i) ZnValueRelease(names_[i]);
    delete[] names_;
  }
  BehaviorLocals(const BehaviorLocals&) = delete;
  BehaviorLocals& operator=(const BehaviorLocals&) = delete;

  // The script parsed into the list: each old local moves to the new local
  // of its name.
  void Parsed(ZnHandlerList* list) {
    if (!watching_) return;
    uint32_t new_count = list->GetScriptLocalCount();
    auto* map = count_ > 0 ? new (std::nothrow) int32_t[count_] : nullptr;
    auto* initial = new_count > 0 ? new (std::nothrow) ZnValueRef[new_count] : nullptr;
    if ((count_ > 0 && map == nullptr) || (new_count > 0 && initial == nullptr)) {
      delete[] map;
      delete[] initial;
      Failed();
      return;
    }
    for (uint32_t i = 0; i < count_; ++i) {
      map[i] = -1;
      for (uint32_t j = 0; j < new_count && map[i] < 0; ++j)
        if (ZnNameIsEqualToCaseless(names_[i], list->GetScriptLocal(static_cast<uint16_t>(j))->name))
          map[i] = static_cast<int32_t>(j);
    }
    for (uint32_t j = 0; j < new_count; ++j) initial[j] = list->GetScriptLocalInitialValue(static_cast<uint16_t>(j));
    ZnParentScriptRemapVariables(object_, map, count_, initial, new_count);
    delete[] map;
    delete[] initial;
  }
  // The script failed to parse, or its old locals are not known: the
  // copies start again.
  void Failed() {
    if (watching_) ZnParentScriptClearVariables(object_);
  }

 private:
  ZnObject* object_;
  bool watching_ = false;
  uint32_t count_ = 0;
  ZnNameRef* names_ = nullptr;
};

}  // namespace

bool ZnObject::ParseScript(bool report, bool force) {
  if (!force && (handler_bits_ & kZnHandlerBitParseFailed) != 0) return false;
  if (ZnStringGetLength(script_) == 0 || GetParent() == nullptr) {
    if (handler_bits_ != 0) ZnMessagePathChanged();
    handler_bits_ = 0;
    return true;
  }
  if (!force && handlers_ != nullptr) return true;

  ZnPendingMessages* pending = Znscreen != nullptr ? &Znscreen->PendingMessages() : nullptr;
  if (pending != nullptr) pending->CancelMessagesForObject(this, ZnNAME("idle"), nullptr);
  handler_bits_ = 0;
  ZnMessagePathChanged();
  // A first parse after the handlers were let go keeps the instances'
  // locals as they are: the text, and so the locals' order, is the same.
  bool reparse = handlers_ != nullptr;
  BehaviorLocals locals(this, reparse ? handlers_ : nullptr);
  if (handlers_ == nullptr) handlers_ = new (std::nothrow) ZnHandlerList();
  if (handlers_ == nullptr || !handlers_->Parse(this, script_)) {
    locals.Failed();
    handler_bits_ |= kZnHandlerBitParseFailed;
    ZnMessagePathChanged();
    if (handlers_ == nullptr) ZnExecDropPendingError();
    if (report && GetParent() != nullptr) {
      // Without a user interface nobody may answer the message: the place
      // of the first error goes to standard error too.
      if (Znnoui) ZnEnginePrintParseError();
      ZnStringRef long_id = nullptr;
      if (!FormatName(kZnPropertyLongId, &long_id)) ZnExecDropPendingError();
      Znparseerrors->Add(kZnParseErrorScript, 0, 0, long_id);
      ZnValueRelease(long_id);
      ZnStringRef text = nullptr;
      if (Znparseerrors->CopyText(&text)) {
        SendMessageWithValue(ZnNAME("scriptParsingError"), text);
        ZnValueRelease(text);
      } else {
        ZnExecDropPendingError();
      }
      Znparseerrors->Clear();
    }
    DeleteHandlers();
    return false;
  }
  if (reparse) locals.Parsed(handlers_);
  for (const FrequentMessage& message : kFrequentMessages) {
    if (ZnHandlerListHasMessageHandler(handlers_, ZnNAME(message.name))) handler_bits_ |= message.bit;
  }
  if ((handler_bits_ & kZnHandlerBitIdle) != 0 && IsOpen() && pending != nullptr) {
    pending->DelayMessage(this, ZnNAME("idle"), Znidlerate);
  }
  return true;
}

ZnHandler* ZnObject::FindHandler(uint8_t kind, ZnNameRef name) {
  if (handlers_ == nullptr && !ParseScript(false, false)) return nullptr;
  ZnHandler* handler = nullptr;
  if (handlers_ == nullptr || handlers_->FindHandler(kind, name, &handler) != 1) return nullptr;
  return handler;
}

namespace {

// The frame of running text: the text's first line is the frame's second.
constexpr const char* kMessageFrame = "on message\n%@\nend message\n";
constexpr uint16_t kMessageFrameLines = 1;

enum class TextOutcome { kRan, kParseFailed, kFailed };

// Runs the text in the frame as the object's "message" handler; with
// `collect_parse_errors` clear the parse errors are not collected.
TextOutcome RunMessageText(ZnObject* object, ZnStringRef text, bool collect_parse_errors) {
  ZnStringRef script = nullptr;
  if (!Frame(kMessageFrame, text, &script)) {
    ZnExecDropPendingError();
    return TextOutcome::kParseFailed;
  }
  ZnHandlerList* list = new (std::nothrow) ZnHandlerList();
  bool parsed = false;
  if (list != nullptr) {
    if (!collect_parse_errors) Znerrorsuppression += 1;
    parsed = list->Parse(object, script);
    if (!collect_parse_errors) Znerrorsuppression -= 1;
  }
  ZnValueRelease(script);
  ZnHandler* handler = nullptr;
  if (!parsed || list->FindHandler(kZnHandlerKindMessage, ZnNAME("message"), &handler) != 1) {
    delete list;
    return TextOutcome::kParseFailed;
  }
  int32_t status;
  {
    TargetScope target(object);
    ZnRunningHandlerGuard running(object);
    ZnExecContext context(object, list, handler);
    ErrorDialogsLocked locked;
    status = handler->Execute(context, nullptr);
  }
  delete list;
  return status == kZnExecStatusNormal ? TextOutcome::kRan : TextOutcome::kFailed;
}

// A place in the frame as a place in the text.
uint16_t TextLine(uint16_t frame_line) { return frame_line > kMessageFrameLines ? frame_line - kMessageFrameLines : 0; }

}  // namespace

bool ZnObject::ExecuteMessageText(ZnStringRef text, bool clear_errors) {
  // The text's parse errors are not collected.
  TextOutcome outcome = RunMessageText(this, text, false);
  if (outcome == TextOutcome::kRan) return true;
  if (clear_errors) Znexecerrors->Clear();
  return false;
}

bool ZnObject::ExecuteMessageTextReporting(ZnStringRef text) {
  if (!Znnoui) return ExecuteMessageText(text, true);
  Znparseerrors->Clear();
  TextOutcome outcome = RunMessageText(this, text, true);
  uint16_t line = 0;
  uint16_t column = 0;
  if (outcome == TextOutcome::kParseFailed) {
    Znparseerrors->GetLineAndColumn(&line, &column);
    ZnEnginePrintScriptProblem(Znenginepath, "%s: Script parsing error at line %d, column %d\n", TextLine(line),
                               column, nullptr);
  } else if (outcome == TextOutcome::kFailed) {
    Znexecerrors->GetLineAndColumn(&line, &column);
    ZnStringRef name = nullptr;
    if (!FormatName(kZnPropertyName, &name)) ZnExecDropPendingError();
    ZnEnginePrintScriptProblem(Znenginepath, "%s: Script execution error at line %d, column %d in %s\n",
                               TextLine(line), column, name != nullptr ? name : kZnEmptyString);
    ZnValueRelease(name);
  }
  Znparseerrors->Clear();
  Znexecerrors->Clear();
  return outcome == TextOutcome::kRan;
}

void ZnObject::EvaluateExpressionText(ZnExecContext& context, ZnStringRef text, ZnValueRef* r_value) {
  ZnStringRef script = nullptr;
  ZnHandlerList* list = nullptr;
  ZnHandler* handler = nullptr;
  bool parsed = Frame("on eval\nreturn %@\nend eval\n", text, &script) &&
                (list = new (std::nothrow) ZnHandlerList()) != nullptr && list->Parse(this, script) &&
                list->FindHandler(kZnHandlerKindMessage, ZnNAME("eval"), &handler) == 1;
  ZnValueRelease(script);
  if (!parsed) {
    ZnExecDropPendingError();
    delete list;
    SetExpressionError(r_value);
    context.status = kZnExecStatusError;
    return;
  }
  int32_t status;
  {
    TargetScope target(this);
    ZnHandlerList* saved_list = context.handler_list;
    ZnHandler* saved_handler = context.handler;
    context.handler_list = list;
    context.handler = handler;
    ErrorDialogsLocked locked;
    ZnRunningHandlerGuard running(this);
    status = handler->Execute(context, nullptr);
    context.handler_list = saved_list;
    context.handler = saved_handler;
  }
  delete list;
  if (status == kZnExecStatusNormal) {
    // "return" in a message handler leaves its value in the result.
    context.status = kZnExecStatusNormal;
    if (ZnValueCopy(ZnResultGetValue(), r_value)) return;
    ZnExecDropPendingError();
  }
  SetExpressionError(r_value);
  context.status = kZnExecStatusError;
}

void ZnObject::SendEditScript(ZnValueRef position) {
  // The reference text of the request has the same forms as the long id: a
  // stack by its file or name, a substack within its main stack, any other
  // object by id within its owner, a template as "the template" and its
  // kind.
  ZnStringRef reference = nullptr;
  if (!FormatName(kZnPropertyLongId, &reference)) {
    ZnExecDropPendingError();
    return;
  }
  ZnObjectBase* card = GetCard(0);
  if (card != nullptr) {
    if (position != nullptr) {
      card->SendMessageWithValues(ZnNAME("editScript"), reference, position);
    } else {
      card->SendMessageWithValue(ZnNAME("editScript"), reference);
    }
  }
  ZnValueRelease(reference);
}
