// What the statements that act as a user would ask of the engine's objects:
// a click, a drag and typing delivered to the default stack as real input
// is, a grab of the pressed control, and the keyboard focus. The object
// model installs its side at its start-up (ZnScriptSetUserActions); without
// one nothing happens.
#pragma once

#include <cstdint>

#include "engine/geometry.h"
#include "foundation/foundation.h"

class ZnObjectBase;

class ZnUserActions {
 public:
  virtual ~ZnUserActions() = default;
  // Whether the default stack is open in a window.
  virtual bool DefaultStackHasWindow() = 0;
  // Each answers false when the user aborted a wait along the way.
  virtual bool Click(uint32_t button, ZnPoint point, uint16_t modifiers) = 0;
  virtual bool Drag(uint32_t button, ZnPoint start, ZnPoint end, uint16_t modifiers) = 0;
  virtual bool Type(ZnStringRef text, uint16_t modifiers) = 0;
  // Nothing happens to a control that the mouse is not pressing.
  virtual void Grab(ZnObjectBase* control) = 0;
  // False for an object that cannot take the focus.
  virtual bool FocusOn(ZnObjectBase* control) = 0;
  virtual void FocusOnNothing() = 0;
};

// Installs the side (the caller keeps it alive); null removes it.
void ZnScriptSetUserActions(ZnUserActions* actions);
ZnUserActions* ZnScriptGetUserActions();
