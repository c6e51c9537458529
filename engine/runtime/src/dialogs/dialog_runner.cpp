// Running a dialog stack: the request into the dialog data, the stack found
// from the running handler's stack and opened modally with statement
// stepping off, and the reply read back from the dialog data.
#include "dialogs/dialog_common.h"
#include "foundation/foundation.h"
#include "runtime/dialog_ops.h"
#include "runtime/interface_screen_settings.h"
#include "script/context_stack.h"
#include "script/debugger.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/navigation_interface.h"

namespace {

// "answer %@" or "ask %@" of the word, then a NUL and each argument.
bool MakeRequest(bool ask, ZnStringRef word, const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_request) {
  ZnStringRef head = nullptr;
  if (!ZnStringFormat(&head, ask ? "ask %@" : "answer %@", word != nullptr ? word : kZnEmptyString)) return false;
  ZnStringRef request = nullptr;
  const bool made = ZnStringMutableCopy(head, &request);
  ZnValueRelease(head);
  if (!made) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (!ZnStringAppendNativeChar(request, '\0') || (arguments[i] != nullptr && !ZnStringAppend(request, arguments[i]))) {
      ZnValueRelease(request);
      return false;
    }
  }
  *r_request = request;
  return true;
}

// Statement stepping stays off while a dialog is up, so that the dialog
// stack's own scripts are not stepped through.
class SteppingOff {
 public:
  SteppingOff() : saved_(Zndebugactive) { Zndebugactive = false; }
  ~SteppingOff() { Zndebugactive = saved_; }
  SteppingOff(const SteppingOff&) = delete;
  SteppingOff& operator=(const SteppingOff&) = delete;

 private:
  bool saved_;
};

bool RunDialog(ZnExecContext& context, bool ask, ZnStringRef stack_name, ZnStringRef word, bool sheet,
               const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_reply) {
  ZnStringRef request = nullptr;
  if (!MakeRequest(ask, word, arguments, count, &request)) return ZnDialogFail(context);
  ZnInterfaceSetDialogData(context, request);
  ZnValueRelease(request);

  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) return ZnDialogFail(context);
  ZnObjectBase* from = navigation->StackOf(context.object);
  if (from == nullptr) from = navigation->DefaultStack();
  ZnObjectBase* stack = navigation->FindStackByString(from, stack_name);
  if (stack == nullptr) return ZnDialogFail(context);
  bool opened = false;
  {
    SteppingOff stepping;
    ZnExecContextStackEntry entry(context);
    opened = navigation->OpenDialogStack(context, stack, sheet);
  }
  if (!opened) return ZnDialogFail(context);

  ZnValueRef data = nullptr;
  ZnInterfaceGetDialogData(context, &data);
  ZnStringRef reply = nullptr;
  const bool converted = data != nullptr && ZnExecConvertToString(context, data, &reply);
  ZnValueRelease(data);
  if (!converted) return ZnDialogFail(context);
  *r_reply = reply;
  return true;
}

}  // namespace

bool ZnDialogFail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
  return false;
}

void ZnDialogDeliverReply(ZnExecContext& context, ZnStringRef reply, bool cancelled) {
  if (cancelled) {
    ZnExecContextSetItToEmpty(context);
    ZnResultSetToCString("Cancel");
    return;
  }
  if (!ZnExecContextSetItToValue(context, reply != nullptr ? reply : kZnEmptyString)) ZnExecDropPendingError();
  ZnResultClear();
}

bool ZnDialogExecCustomAnswerDialog(ZnExecContext& context, ZnStringRef stack_name, ZnStringRef word, bool sheet,
                                    const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_reply) {
  return RunDialog(context, false, stack_name, word, sheet, arguments, count, r_reply);
}

bool ZnDialogExecCustomAskDialog(ZnExecContext& context, ZnStringRef stack_name, ZnStringRef word, bool sheet,
                                 const ZnStringRef* arguments, uint32_t count, ZnStringRef* r_reply,
                                 bool* r_cancelled) {
  if (!RunDialog(context, true, stack_name, word, sheet, arguments, count, r_reply)) return false;
  *r_cancelled = ZnStringGetLength(*r_reply) == 1 && ZnStringGetCharAtIndex(*r_reply, 0) == 0;
  return true;
}
