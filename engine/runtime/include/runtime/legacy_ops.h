// The legacy module's operations on objects: the selected button of a
// family of radio buttons.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// The name of the hilited button of the family (card or background
// buttons) on the default stack's current card, or on the given card;
// empty when none is hilited. Buttons join families with the controls
// subsystem; until then no family has a member.
// The stack stops editing a background and its family tidies the per-card
// data of its controls.
void ZnLegacyExecCompactStack(ZnExecContext& context, ZnObjectBase* stack);
void ZnLegacyEvalSelectedButton(ZnExecContext& context, bool background, uint32_t family, ZnStringRef* r_button);
void ZnLegacyEvalSelectedButtonOf(ZnExecContext& context, bool background, uint32_t family, ZnObjectBase* object,
                                  uint32_t part, ZnStringRef* r_button);
