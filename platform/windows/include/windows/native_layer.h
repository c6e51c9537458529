// Native layers: a native view (a window of our window layer, such as a
// player's or a browser's) put into a stack window at the place of an
// engine control, inside a container window of its own that clips it to
// the part of the control its group lets show. It moves, shows, hides and
// restacks with the control.
//
// The layer keeps the rules of when geometry is applied and when it shows:
// it shows exactly while the control is visible and the tool is browse or
// help; while it neither shows nor can render into a context, geometry is
// held back and applied when it shows again.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/geometry.h"
#include "winapi/user.h"

struct ZnGContext;

// The stack's device transform: a point (x, y) of the card goes to
// (a x + c y + tx, b x + d y + ty) in the stack window.
struct ZnNativeLayerTransform {
  double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
};

// What a layer asks of the engine object it belongs to.
class ZnNativeLayerHost {
 public:
  virtual ~ZnNativeLayerHost() = default;
  // The window of the object's stack; null while it has none.
  virtual HWND GetStackWindow() = 0;
  // The stack's view transform scaled by its scale factor.
  virtual ZnNativeLayerTransform GetDeviceTransform() = 0;
  // The effective tool of the object's stack for the object.
  virtual uint32_t GetEffectiveTool() = 0;
  // Redraws the control when it is open.
  virtual void Redraw() = 0;
  // The native view of the last control before the object, in its parent's
  // layer order, that has a layer; null when there is none.
  virtual HWND GetViewBelow() = 0;
};

// The container windows' class, registered once per desktop.
constexpr char kZnContainerClassName[] = "KTCONTAINER";

// A child window of the class "KTCONTAINER" in the stack window, at 0, 0
// and 1 by 1, clipping its children; false when there is no stack window
// or it cannot be made.
bool ZnWin32CreateContainerWindow(HWND stack_window, HWND* r_window);

// The object model's notices reach a layer as: open Attach, close Detach,
// its rect SetGeometry, its group's viewport SetViewportGeometry, a
// refresh RefreshGeometry, visibility SetVisible, the tool OnToolChanged,
// the layer order OnLayerChanged.
class ZnWin32NativeLayer {
 public:
  ZnWin32NativeLayer(std::unique_ptr<ZnNativeLayerHost> host, HWND view);
  // Hides and unparents the view and the container, and destroys the
  // container; the view is left to its owner.
  virtual ~ZnWin32NativeLayer();
  ZnWin32NativeLayer(const ZnWin32NativeLayer&) = delete;
  ZnWin32NativeLayer& operator=(const ZnWin32NativeLayer&) = delete;

  void Attach();
  void Detach();
  bool RenderToContext(ZnGContext* context) { return DoPaint(context); }
  void SetGeometry(const ZnRectangle& rect);
  void RefreshGeometry() { DoSetGeometry(rect_); }
  void SetViewportGeometry(const ZnRectangle& rect);
  void SetVisible(bool visible);
  void OnToolChanged(uint32_t unused);
  void OnLayerChanged() { DoRelayer(); }
  bool GetNativeView(HWND* r_view) const;
  bool GetCanRenderToContext() const { return can_render_; }
  void SetCanRenderToContext(bool can_render);
  bool IsAttached() const { return attached_; }
  bool ShouldShow() const { return tool_allows_ && visible_; }

  // The state, for the tests.
  bool IsHeldBack() const { return held_back_; }
  const ZnRectangle& GetRect() const { return rect_; }
  const ZnRectangle& GetViewport() const { return viewport_; }
  HWND GetContainer() const { return container_; }
  // The container's place in the stack window (the rect and the viewport
  // intersected, a rectangle of no width or height limiting nothing).
  const RECT& GetVisibleRect() const { return visible_rect_; }

 protected:
  // The platform's part: the windows are parented, placed, shown and
  // ordered here.
  virtual void DoAttach();
  virtual void DoDetach();
  virtual bool DoPaint(ZnGContext* context);
  virtual void DoSetVisible(bool visible);
  virtual void DoSetGeometry(const ZnRectangle& rect);
  virtual void DoSetViewportGeometry(const ZnRectangle& rect);
  virtual void DoRelayer();

 private:
  void UpdateVisibility();
  // Places the container at the visible part of the control and the view
  // at the control, inside the container.
  void PlaceWindows();

  std::unique_ptr<ZnNativeLayerHost> host_;
  bool attached_ = false;
  bool visible_ = false;
  bool tool_allows_ = false;
  bool can_render_ = true;
  ZnRectangle rect_ = {0, 0, 0, 0};
  ZnRectangle viewport_ = {0, 0, 0, 0};
  bool held_back_ = true;
  ZnRectangle held_rect_ = {0, 0, 0, 0};
  ZnRectangle held_viewport_ = {0, 0, 0, 0};

  HWND view_ = nullptr;
  HWND container_ = nullptr;
  RECT visible_rect_ = {0, 0, 0, 0};
};
