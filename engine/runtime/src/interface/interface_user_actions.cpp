// Moves of objects over time through the screen's moves, beeps, and the
// simulated mouse and keys of the object model's user-action side.
#include "runtime/interface_user_actions.h"

#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/user_actions.h"

namespace {

enum : uint16_t {
  kErrorClickAborted = 98,
  kErrorClickNoWindow = 102,
  kErrorDragAborted = 171,
  kErrorFocus = 213,
  kErrorMoveAborted = 324,
  kErrorTypeAborted = 604,
  kErrorBeepAborted = 624,
};

constexpr uint32_t kUnitMilliseconds = 129;
constexpr uint32_t kUnitTicks = 236;
constexpr double kSecondsBetweenBeeps = 0.5;

double ToSeconds(double duration, uint32_t unit) {
  if (unit == kUnitMilliseconds) return duration / 1000.0;
  if (unit == kUnitTicks) return duration / 60.0;
  return duration;
}

// Starts the move and, when asked, waits for it to end there.
void Move(ZnExecContext& context, ZnObjectBase* object, const ZnPoint* points, uint32_t count, double duration,
          uint32_t unit, bool wait, bool messages) {
  if (count < 2 || Znscreen == nullptr) return;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnMovePoint) * count, &block)) {
    ZnRuntimeFail(context);
    return;
  }
  auto* path = static_cast<ZnMovePoint*>(block);
  for (uint32_t index = 0; index < count; ++index) path[index] = ZnMovePoint{points[index].x, points[index].y};
  double seconds = ToSeconds(duration, unit);
  if (!Znscreen->ObjectMoves().Start(object, path, count, &seconds, false)) {
    ZnRuntimeFail(context);
    return;
  }
  if (!wait) return;
  ZnObjectRef held;
  held.Set(object);
  if (Znscreen->Wait(seconds, messages, false)) {
    ZnRuntimeThrow(context, kErrorMoveAborted);
    return;
  }
  if (held.Get() != nullptr) Znscreen->ObjectMoves().Stop(object, true);
}

ZnUserActions* Actions() { return ZnScriptGetUserActions(); }

}  // namespace

void ZnInterfaceExecMoveObjectBetween(ZnExecContext& context, ZnObjectBase* object, ZnPoint start, ZnPoint end,
                                      double duration, uint32_t unit, bool wait, bool messages) {
  const ZnPoint points[2] = {start, end};
  Move(context, object, points, 2, duration, unit, wait, messages);
}

void ZnInterfaceExecMoveObjectAlong(ZnExecContext& context, ZnObjectBase* object, const ZnPoint* points,
                                    uint32_t count, bool relative, double duration, uint32_t unit, bool wait,
                                    bool messages) {
  if (count != 1) {
    Move(context, object, points, count, duration, unit, wait, messages);
    return;
  }
  const ZnRectangle32 rect = object->GetObjectRect();
  const ZnPoint centre = {static_cast<int16_t>(rect.x + (rect.width >> 1)),
                          static_cast<int16_t>(rect.y + (rect.height >> 1))};
  ZnPoint end = points[0];
  if (relative) end = ZnPoint{static_cast<int16_t>(centre.x + end.x), static_cast<int16_t>(centre.y + end.y)};
  const ZnPoint path[2] = {centre, end};
  Move(context, object, path, 2, duration, unit, wait, messages);
}

void ZnInterfaceExecStopMovingObject(ZnExecContext&, ZnObjectBase* object) {
  if (Znscreen != nullptr) Znscreen->ObjectMoves().Stop(object, false);
}

void ZnInterfaceExecDrag(ZnExecContext& context, uint32_t button, ZnPoint start, ZnPoint end, uint16_t modifiers) {
  ZnUserActions* actions = Actions();
  if (actions != nullptr && !actions->Drag(button, start, end, modifiers)) ZnRuntimeThrow(context, kErrorDragAborted);
}

void ZnInterfaceExecClickCmd(ZnExecContext& context, uint32_t button, ZnPoint point, uint16_t modifiers) {
  ZnUserActions* actions = Actions();
  if (actions == nullptr || !actions->DefaultStackHasWindow()) {
    ZnRuntimeThrow(context, kErrorClickNoWindow);
    return;
  }
  if (!actions->Click(button, point, modifiers)) ZnRuntimeThrow(context, kErrorClickAborted);
}

void ZnInterfaceExecType(ZnExecContext& context, ZnStringRef text, uint16_t modifiers) {
  ZnUserActions* actions = Actions();
  if (actions != nullptr && !actions->Type(text, modifiers)) ZnRuntimeThrow(context, kErrorTypeAborted);
}

void ZnInterfaceExecBeep(ZnExecContext& context, uint32_t count) {
  if (Znscreen == nullptr) return;
  for (uint32_t beep = 0; beep < count; ++beep) {
    if (beep != 0 && Znscreen->Wait(kSecondsBetweenBeeps, false, false)) {
      ZnRuntimeThrow(context, kErrorBeepAborted);
      return;
    }
    Znscreen->Beep();
  }
}

void ZnInterfaceExecGrab(ZnExecContext&, ZnObjectBase* control, uint32_t) {
  if (ZnUserActions* actions = Actions()) actions->Grab(control);
}

void ZnInterfaceExecFocusOn(ZnExecContext& context, ZnObjectBase* object, uint32_t) {
  ZnUserActions* actions = Actions();
  if (actions == nullptr || !actions->FocusOn(object)) ZnRuntimeThrow(context, kErrorFocus);
}

void ZnInterfaceExecFocusOnNothing(ZnExecContext&) {
  if (ZnUserActions* actions = Actions()) actions->FocusOnNothing();
}
