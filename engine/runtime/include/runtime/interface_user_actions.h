// The Interface module's operations behind the statements that act as a
// user would: moving an object along a path over time, drag, click, type,
// beep, grab and the keyboard focus.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/foundation.h"

class ZnObjectBase;

void ZnInterfaceExecMoveObjectBetween(ZnExecContext& context, ZnObjectBase* object, ZnPoint start, ZnPoint end,
                                      double duration, uint32_t unit, bool wait, bool messages);
// A single point is a move from the object's centre to it (an offset from
// the centre when relative).
void ZnInterfaceExecMoveObjectAlong(ZnExecContext& context, ZnObjectBase* object, const ZnPoint* points,
                                    uint32_t count, bool relative, double duration, uint32_t unit, bool wait,
                                    bool messages);
void ZnInterfaceExecStopMovingObject(ZnExecContext& context, ZnObjectBase* object);
void ZnInterfaceExecDrag(ZnExecContext& context, uint32_t button, ZnPoint start, ZnPoint end, uint16_t modifiers);
void ZnInterfaceExecClickCmd(ZnExecContext& context, uint32_t button, ZnPoint point, uint16_t modifiers);
void ZnInterfaceExecType(ZnExecContext& context, ZnStringRef text, uint16_t modifiers);
void ZnInterfaceExecBeep(ZnExecContext& context, uint32_t count);
void ZnInterfaceExecGrab(ZnExecContext& context, ZnObjectBase* control, uint32_t part);
void ZnInterfaceExecFocusOn(ZnExecContext& context, ZnObjectBase* object, uint32_t part);
void ZnInterfaceExecFocusOnNothing(ZnExecContext& context);
