// The widget event manager: one for the engine, between the widget controls
// and the widgets inside them. It keeps the pointer state of all widgets
// (where the mouse is, the widget under it, the widget holding the press,
// the click count), picks the widget each event goes to and offers the
// pointer handlers up the owner chain until one consumes them.
#pragma once

#include <cstdint>

#include "extension/widget.h"

class ZnWidget;
struct ZnMessageParameter;

class ZnWidgetEventManager {
 public:
  // The double-click interval and delta are the global properties' now.
  ZnWidgetEventManager();
  ~ZnWidgetEventManager();
  ZnWidgetEventManager(const ZnWidgetEventManager&) = delete;
  ZnWidgetEventManager& operator=(const ZnWidgetEventManager&) = delete;

  // ---- What the widget control forwards (it has a widget) -------------------------

  bool MouseMove(ZnWidget* control, int16_t x, int16_t y);
  bool MouseDown(ZnWidget* control, uint32_t button);
  bool MouseDoubleDown(ZnWidget* control, uint32_t button);
  bool MouseUp(ZnWidget* control, uint32_t button, bool release);
  bool MouseDoubleUp(ZnWidget* control, uint32_t button);
  void MouseRelease(ZnWidget* control);
  // Wheel keys scroll the widget under the pointer; always false, so the
  // control's own key handling runs as well.
  bool KeyDown(ZnWidget* control, uint32_t key);
  bool KeyUp(ZnWidget*, uint32_t) { return false; }
  void FocusIn(ZnWidget*) {}
  void FocusOut(ZnWidget*) {}
  bool ContainsPoint(ZnWidget* control, int32_t x, int32_t y);
  void ControlOpened(ZnWidget* control);
  void ControlClosed(ZnWidget* control);
  void ToolChanged(ZnWidget* control, uint32_t tool);
  void LayerChanged(ZnWidget* control);
  void GeometryChanged(ZnWidget* control);
  void VisibilityChanged(ZnWidget* control, bool visible);
  void ParentPropertyChanged(ZnWidget* control);
  void Timer(ZnWidget* control, ZnNameRef name, ZnMessageParameter* parameters);
  bool Paint(ZnWidget* control, ZnGContextRef context);

  // ---- What the tree tells -------------------------------------------------------------

  void WidgetPlaced(ZnWidgetRef child);
  void WidgetUnplaced(ZnWidgetRef child);
  // The widget is going: the manager lets go of it.
  void Forget(ZnWidgetRef widget);

  // ---- Queries -----------------------------------------------------------------------

  void GetMousePosition(float* r_x, float* r_y) const {
    *r_x = mouse_x_;
    *r_y = mouse_y_;
  }
  void GetClickPosition(float* r_x, float* r_y) const {
    *r_x = click_x_;
    *r_y = click_y_;
  }
  uint32_t GetClickButton() const { return click_button_; }
  uint32_t GetClickCount() const { return click_count_; }
  uint32_t GetButtonMask() const { return button_mask_; }
  ZnWidgetRef GetHoverWidget() const { return hover_; }
  ZnWidgetRef GetPressWidget() const { return press_; }
  // The target handlers see (not retained): null while the first widget of
  // a chain handles an event, the child it came from for its owners.
  ZnWidgetRef GetTarget() const { return target_; }
  ZnWidgetRef SetTarget(ZnWidgetRef target) {
    ZnWidgetRef previous = target_;
    target_ = target;
    return previous;
  }

  // ---- Routing -------------------------------------------------------------------------

  // Offers the handler from the widget up to the root: with broadcast to
  // every one, else until one consumes it. False when a handler failed.
  bool Bubble(bool broadcast, ZnWidgetRef widget, ZnNameRef name, ZnValueRef* arguments, uint32_t count);
  void Enter(ZnWidgetRef widget);
  void Leave(ZnWidgetRef widget);
  bool Press(ZnWidgetRef widget, uint32_t button);
  bool ButtonUp(ZnWidgetRef widget, uint32_t button);
  void CancelPress(ZnWidgetRef widget);
  void Scroll(ZnWidgetRef widget, double dx, double dy);

 private:
  void SetHover(ZnWidgetRef widget);
  void SetPress(ZnWidgetRef widget);

  float mouse_x_;
  float mouse_y_;
  float click_x_;
  float click_y_;
  uint32_t last_click_time_ = 0;
  uint32_t click_count_ = 0;
  uint32_t click_button_ = 0;
  uint32_t button_mask_ = 0;
  ZnWidgetRef hover_ = nullptr;
  ZnWidgetRef press_ = nullptr;
  ZnWidgetRef target_ = nullptr;
  uint32_t double_click_interval_;
  float double_click_delta_;
};

// The engine's manager, made by ZnWidgetsInstall; null before.
extern ZnWidgetEventManager* Znwidgetevents;
