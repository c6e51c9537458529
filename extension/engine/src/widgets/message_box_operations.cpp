// The run-time operations of the statements about the message box: putting
// into it, and the message box stack shown and hidden.
#include "engine/exec_context.h"
#include "extension/widget_statements.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/mode_hooks.h"

namespace {

constexpr uint16_t kExecErrorPutIntoMessage = 467;
constexpr uint32_t kPrepositionInto = 7;
constexpr uint32_t kPrepositionBefore = 4;
constexpr uint32_t kModeModeless = 4;

// The stack named "Message Box" as seen from the stack of the context's
// object: one of its family, else any loaded stack or stack file.
ZnStack* MessageBoxStack(ZnExecContext& context, ZnStack** r_from) {
  ZnObject* object = ZnObject::From(context.object);
  ZnStack* from = object != nullptr ? ZnStack::From(object->GetStackObject()) : nullptr;
  if (r_from != nullptr) *r_from = from;
  return from != nullptr ? from->FindStackByName(ZnNAME("Message Box")) : nullptr;
}

}  // namespace

void ZnIdeExecPutIntoMessage(ZnExecContext& context, ZnValueRef value, uint32_t preposition) {
  const uint32_t form = preposition == kPrepositionInto     ? kZnModePutFormInto
                        : preposition == kPrepositionBefore ? kZnModePutFormBefore
                                                            : kZnModePutFormAfter;
  if (!ZnModePutIntoMessage(context, form, value != nullptr ? value : kZnEmptyString))
    ZnExecContextThrow(context, kExecErrorPutIntoMessage, nullptr);
}

void ZnIdeExecHideMessageBox(ZnExecContext& context) {
  ZnStack* box = MessageBoxStack(context, nullptr);
  if (box != nullptr && box->IsOpen()) box->Close();
}

void ZnIdeExecShowMessageBox(ZnExecContext& context) {
  ZnStack* from = nullptr;
  ZnStack* box = MessageBoxStack(context, &from);
  if (box == nullptr) return;
  box->OpenInRect(from->GetRect(), kModeModeless, nullptr, 0, 0);
}
