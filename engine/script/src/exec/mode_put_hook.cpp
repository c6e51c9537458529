// The put hook of the running mode: puts without a destination and puts
// into the message box go into the message variable, whose after-change
// step shows its text.
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "script/mode_hooks.h"
#include "script/variable.h"

bool ZnModePutIntoMessage(ZnExecContext& context, uint32_t form, ZnValueRef value) {
  uint8_t mode = 0;
  switch (form) {
    case kZnModePutFormInto:
    case kZnModePutFormOutput:
      mode = kZnVariableSetInto;
      break;
    case kZnModePutFormAfter:
      mode = kZnVariableSetAfter;
      break;
    case kZnModePutFormBefore:
      mode = kZnVariableSetBefore;
      break;
    default:
      return false;
  }
  ZnVariable* message = ZnGlobalVariableFindByCString("msg");
  if (message == nullptr) return false;
  return message->Set(context, value, mode);
}
