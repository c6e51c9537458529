// The bitmap effects of controls on the engine's side: the property
// operations on a control's record pointer, and the effects block of the
// stack files' extension record read and written through object streams.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/object_streams.h"
#include "render/bitmap_effects.h"

class ZnExecContext;

// Property 653 (dropShadow) .. 657 (colorOverlay), with a key (errors 686
// and 687) or whole; empty when the effect is absent.
bool ZnBitmapEffectsGetProperty(ZnExecContext& context, ZnBitmapEffects* const* effects, ZnNameRef key,
                                uint32_t property, ZnValueRef* r_value);
// Creates, changes or frees the record; r_changed when anything stored
// differs afterwards.
bool ZnBitmapEffectsSetProperty(ZnExecContext& context, ZnBitmapEffects** x_effects, ZnNameRef key,
                                uint32_t property, ZnValueRef value, bool* r_changed);

// The block; a read replaces *x_effects only when the whole block was good
// (status 2 for a length shorter than its effects need, or memory).
int32_t ZnBitmapEffectsWrite(const ZnBitmapEffects* effects, ZnObjectOutputStream& stream);
int32_t ZnBitmapEffectsRead(ZnBitmapEffects** x_effects, ZnObjectInputStream& stream);
