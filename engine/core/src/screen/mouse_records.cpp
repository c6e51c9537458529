// Where the mouse is and where the last click was: each a stack and a
// location kept in the stack's coordinates.
#include "engine/engine_globals.h"
#include "engine/screen.h"

namespace {

// Converts a window point into the given stack's coordinates when storing it, and back through the
// same stack when reading, so the answer follows the stack's mapping at the time of the question.
// The mouse and click records are separate pairs of globals sharing these two helpers.
void SetRecord(ZnObjectRef& stack_ref, ZnPoint& location, ZnObjectBase* stack, ZnPoint window_point) {
  ZnPoint point = stack != nullptr ? stack->MapPointFromWindow(window_point) : window_point;
  stack_ref.Set(stack);
  location = point;
}

// Both outputs are written even when false is returned: the stack is then null and the location is
// passed on unmapped.
bool GetRecord(const ZnObjectRef& stack_ref, const ZnPoint& location, ZnObjectBase** r_stack, ZnPoint* r_point) {
  ZnObjectBase* stack = stack_ref.Get();
  *r_stack = stack;
  *r_point = stack != nullptr ? stack->MapPointToWindow(location) : location;
  return stack != nullptr;
}

}  // namespace

void ZnScreen::SetMouseStackAndLocation(ZnObjectBase* stack, ZnPoint window_point) {
  SetRecord(Znmousestack, Znmouseloc, stack, window_point);
}

void ZnScreen::SetClickStackAndLocation(ZnObjectBase* stack, ZnPoint window_point) {
  SetRecord(Znclickstack, Znclickloc, stack, window_point);
}

bool ZnScreen::GetClickStackAndLocation(ZnObjectBase** r_stack, ZnPoint* r_point) {
  return GetRecord(Znclickstack, Znclickloc, r_stack, r_point);
}

bool ZnMouseGetStackAndLocation(ZnObjectBase** r_stack, ZnPoint* r_point) {
  return GetRecord(Znmousestack, Znmouseloc, r_stack, r_point);
}
