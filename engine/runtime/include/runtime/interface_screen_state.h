// The screen's state as the interface functions answer it: the screen's
// place and depth, the modifier keys now (from the screen) and in the event
// being handled, keys held, clicks, the depth of waits, and the flushing of
// pending events by class ("all", "mouseDown", ... compared without case).
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "foundation/api.h"

void ZnInterfaceEvalScreenLoc(ZnExecContext& context, ZnValueRef* r_loc);
void ZnInterfaceEvalScreenDepth(ZnExecContext&, int32_t* r_depth);
void ZnInterfaceEvalScreenColors(ZnExecContext&, double* r_colors);
void ZnInterfaceEvalScreenName(ZnExecContext&, ZnValueRef* r_name);
void ZnInterfaceEvalWaitDepth(ZnExecContext&, int32_t* r_depth);
void ZnInterfaceEvalKeysDown(ZnExecContext& context, ZnValueRef* r_keys);
void ZnInterfaceEvalMouseClick(ZnExecContext& context, bool* r_click);
void ZnInterfaceEvalMouseColor(ZnExecContext&, ZnColor* r_color);
void ZnInterfaceEvalMovingControls(ZnExecContext&, ZnValueRef* r_controls);
void ZnInterfaceExecFlushEvents(ZnExecContext&, ZnValueRef name, ZnValueRef* r_result);
void ZnInterfaceEvalShiftKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalEventShiftKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalCommandKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalEventCommandKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalControlKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalEventControlKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalOptionKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalEventOptionKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalCapsLockKey(ZnExecContext&, ZnValueRef* r_state);
void ZnInterfaceEvalEventCapsLockKey(ZnExecContext&, ZnValueRef* r_state);
