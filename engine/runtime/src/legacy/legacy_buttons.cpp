// The selected button of a family.
#include "runtime/legacy_ops.h"

#include "foundation/foundation.h"

void ZnLegacyEvalSelectedButton(ZnExecContext&, bool, uint32_t, ZnStringRef* r_button) {
  *r_button = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

void ZnLegacyEvalSelectedButtonOf(ZnExecContext&, bool, uint32_t, ZnObjectBase*, uint32_t, ZnStringRef* r_button) {
  *r_button = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}
