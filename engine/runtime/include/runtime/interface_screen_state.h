// The screen's state as the interface functions answer it, from whatever
// screen the engine made (the headless one has no displays and its mouse
// stays at 0,0): the displays' rectangles, the screen's place and depth,
// the mouse position, the modifier keys now (from the screen) and in the event
// being handled, keys held, clicks, the depth of waits, and the flushing of
// pending events by class ("all", "mouseDown", ... compared without case).
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

// A display's rectangle as "left,top,right,bottom" (all displays, one a
// line, when plural; "0,0,0,0" for a display that is not there); the
// working area in place of the viewport when working is not 0.
void ZnInterfaceEvalScreenRect(ZnExecContext& context, uint32_t display, bool plural, uint32_t working,
                               ZnStringRef* r_rect);
void ZnInterfaceGetScreenRectOf(ZnExecContext&, uint32_t display, bool working, bool effective, ZnRectangle* r_rect);
// The first display's rectangle, and all of them one a line.
void ZnInterfaceGetScreenRect(ZnExecContext& context, bool working, bool effective, ZnRectangle* r_rect);
void ZnInterfaceEvalScreenRects(ZnExecContext& context, bool working, bool effective, ZnStringRef* r_rects);
// The screen's mouse position in the default stack's coordinates.
void ZnInterfaceEvalMouseH(ZnExecContext&, int32_t* r_h);
void ZnInterfaceEvalMouseV(ZnExecContext&, int32_t* r_v);
void ZnInterfaceEvalMouseLoc(ZnExecContext& context, ZnValueRef* r_loc);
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
