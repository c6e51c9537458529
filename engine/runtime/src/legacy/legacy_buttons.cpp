// The selected button of a family: the hilited card or background button
// of the family on a card (the default stack's current card, a stack's
// current card, or the card given).
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/legacy_ops.h"
#include "script/object_interface.h"

namespace {

void Answer(ZnExecContext& context, ZnObjectBase* object, bool background, uint32_t family, ZnStringRef* r_button) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnStringRef button = nullptr;
  const uint16_t error = objects != nullptr ? objects->HilitedButtonOfFamily(object, background, family, &button) : 0;
  if (error != 0) {
    ZnRuntimeThrow(context, error);
    return;
  }
  *r_button = button != nullptr ? button : static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

}  // namespace

void ZnLegacyEvalSelectedButton(ZnExecContext& context, bool background, uint32_t family, ZnStringRef* r_button) {
  Answer(context, nullptr, background, family, r_button);
}

void ZnLegacyEvalSelectedButtonOf(ZnExecContext& context, bool background, uint32_t family, ZnObjectBase* object,
                                  uint32_t, ZnStringRef* r_button) {
  Answer(context, object, background, family, r_button);
}
