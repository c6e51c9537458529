// The object model's side of click, drag, type, grab and focus.
#pragma once

#include "script/user_actions.h"

class ZnObjectsUserActions : public ZnUserActions {
 public:
  bool DefaultStackHasWindow() override;
  bool Click(uint32_t button, ZnPoint point, uint16_t modifiers) override;
  bool Drag(uint32_t button, ZnPoint start, ZnPoint end, uint16_t modifiers) override;
  bool Type(ZnStringRef text, uint16_t modifiers) override;
  void Grab(ZnObjectBase* control) override;
  bool FocusOn(ZnObjectBase* control) override;
  void FocusOnNothing() override;
};
