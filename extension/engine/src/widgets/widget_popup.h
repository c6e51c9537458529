// Popup widgets: a widget shown in a stack of its own that opens as the
// dispatcher's menu stack at a point and closes when the widget closes it
// with a result or when the user clicks outside the widget.
#pragma once

#include "extension/widget_control.h"
#include "objects/stack.h"

class ZnPopupWidgetStack : public ZnStack {
 public:
  // Named "Popup Widget", with one card from the template; neither sends
  // messages.
  ZnPopupWidgetStack();
  ~ZnPopupWidgetStack() override;

  // The widget control shown (owned through the stack), or null.
  ZnWidget* GetControl() const { return control_; }
  // Makes the control of the kind ("OnCreate" runs) and puts it in place.
  bool MakeControl(ZnNameRef kind);
  // The result, replaced (retained) or handed over.
  void SetResult(ZnValueRef value);
  ZnValueRef TakeResult();

  // Closing forgets the menu stack too.
  void Close() override;
  // A press outside the widget control closes the popup and is consumed.
  bool MouseDown(uint32_t button) override;
  // Clears the window to transparent, then draws the widget control.
  void RenderToSurface(ZnStackSurface* surface, ZnGRegion* region) override;

 private:
  ZnWidget* control_ = nullptr;
  ZnValueRef result_ = nullptr;
};

// The popup showing, or null.
ZnPopupWidgetStack* ZnWidgetGetCurrentPopup();

// The steps of ZnWidgetPopupWidget apart, so that tests can drive the
// popup without a modal loop: made and opened at the screen point (false,
// with nothing left, when that fails), and the result taken at the end
// with the popup deleted.
bool ZnWidgetPopupOpen(ZnNameRef kind, ZnPoint screen_point, ZnArrayRef properties, ZnPopupWidgetStack** r_popup,
                       ZnPopupWidgetStack** r_saved);
void ZnWidgetPopupFinish(ZnPopupWidgetStack* popup, ZnPopupWidgetStack* saved, ZnValueRef* r_result);
