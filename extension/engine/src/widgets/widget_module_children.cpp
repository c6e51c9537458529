// The widget module's natives on child widgets: the target, the children,
// making, placing and unplacing them, their geometry, enabled state,
// properties and annotations, and the native layer of a widget's host.
#include "engine/screen.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_values.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "objects/native_layer.h"
#include "objects/stack.h"
#include "widget_module_private.h"

namespace {

// A child's new frame; a root's frame is its control's and stays.
void SetChildFrame(ZnWidgetBase* widget, const ZnWidgetFrame& frame) {
  // The test must come before the cast, because a root is no ZnWidgetChild. Setting the geometry
  // of a root therefore does nothing and raises no error.
  if (widget->IsRoot()) return;
  static_cast<ZnWidgetChild*>(widget)->SetFrame(frame.x, frame.y, frame.width, frame.height);
}

bool NameOf(ZnStringRef text, ZnNameRef* r_name) { return ZnNameCreate(text, r_name); }

ZnStack* StackOf(ZnWidget* host) { return host != nullptr ? ZnStack::From(host->GetStackObject()) : nullptr; }

}  // namespace

// ---- The target, the children, new widgets ------------------------------------------------

ZN_API void ZnWidgetEvalTheTarget(ZnValueRef* r_target) {
  if (ZnWidgetModuleCurrent() == nullptr) return;
  // Without a target the out value is left as the caller set it.
  ZnWidgetRef target = Znwidgetevents != nullptr ? Znwidgetevents->GetTarget() : nullptr;
  if (target != nullptr) *r_target = ZnValueRetain(target);
}

ZN_API void ZnWidgetEvalMyChildren(ZnValueRef* r_children) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnProperListRef list = nullptr;
  // The list's reference passes to the caller through r_children, so it is not released here.
  if (widget->CopyChildren(&list)) *r_children = list;
}

ZN_API void ZnWidgetEvalANewWidget(ZnStringRef kind, ZnValueRef* r_widget) {
  ZnNameRef name = nullptr;
  // The name is this function's own and is released after the attempt, while the new widget's
  // reference passes to the caller. The widget has yet to be placed by one of the natives below.
  if (!NameOf(kind, &name)) return;
  ZnWidgetRef made = nullptr;
  if (ZnWidgetCreateChild(name, &made)) *r_widget = made;
  ZnValueRelease(name);
}

// ---- Placing -------------------------------------------------------------------------------

ZN_API void ZnWidgetExecPlaceWidget(ZnValueRef child) {
  // No relative widget and a false flag: the same call as placing at the front with
  // ZnWidgetExecPlaceWidgetAt.
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->Place(child, nullptr, false);
}

ZN_API void ZnWidgetExecPlaceWidgetAt(ZnValueRef child, bool at_back) {
  // Without a relative widget the flag picks the back or the front of the current widget's
  // children.
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->Place(child, nullptr, at_back);
}

ZN_API void ZnWidgetExecPlaceWidgetRelative(ZnValueRef child, bool behind, ZnValueRef relative) {
  // Here the same flag counts from the relative widget: true puts the child behind it, false in
  // front of it.
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->Place(child, relative, behind);
}

ZN_API void ZnWidgetExecUnplaceWidget(ZnValueRef child) {
  // The current widget does the unplacing, as it does the placing. The child is handed over
  // unchecked here, unlike in the of-widget natives below.
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->Unplace(child);
}

// ---- Geometry --------------------------------------------------------------------------------

ZN_API void ZnWidgetGetRectangleOfWidget(ZnValueRef of, ZnValueRef* r_rect) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  // A child's frame is in its owner's coordinates, the same ones in which
  // ZnWidgetSetRectangleOfWidget places it.
  const ZnWidgetFrame frame = widget->GetFrame();
  ZnCanvasRectangleCreate(ZnGRectangle{frame.x, frame.y, frame.width, frame.height}, r_rect);
}

ZN_API void ZnWidgetSetRectangleOfWidget(ZnValueRef rect, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  // The area starts as zeros, so a value that gives no rectangle sets an empty frame at 0,0.
  ZnGRectangle area = {0, 0, 0, 0};
  ZnCanvasRectangleGetFloatRect(rect, &area);
  SetChildFrame(widget, ZnWidgetFrame{area.x, area.y, area.width, area.height});
}

ZN_API void ZnWidgetGetWidthOfWidget(ZnValueRef of, float* r_width) {
  // When the precondition fails the error is pending and r_width keeps its old value.
  if (ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of)) *r_width = widget->GetFrame().width;
}

ZN_API void ZnWidgetGetHeightOfWidget(ZnValueRef of, float* r_height) {
  if (ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of)) *r_height = widget->GetFrame().height;
}

// A new width or height keeps the frame's centre.
ZN_API void ZnWidgetSetWidthOfWidget(float width, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  ZnWidgetFrame frame = widget->GetFrame();
  // The new x needs the old width, so it is worked out before the width is replaced. A frame at x
  // 10 and 100 wide has its centre at 60; a width of 40 moves x to 10 + 50 - 20 = 40, and the
  // centre stays at 60.
  frame.x = frame.x + frame.width * 0.5f - width * 0.5f;
  frame.width = width;
  SetChildFrame(widget, frame);
}

ZN_API void ZnWidgetSetHeightOfWidget(float height, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  ZnWidgetFrame frame = widget->GetFrame();
  // As with the width, y comes first: y 20 and height 50 have their centre at 45, and a height of
  // 80 moves y to 20 + 25 - 40 = 5.
  frame.y = frame.y + frame.height * 0.5f - height * 0.5f;
  frame.height = height;
  SetChildFrame(widget, frame);
}

// The location is the frame's centre.
ZN_API void ZnWidgetGetLocationOfWidget(ZnValueRef of, ZnValueRef* r_point) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  const ZnWidgetFrame frame = widget->GetFrame();
  ZnCanvasPointCreate(ZnGPoint{frame.x + frame.width * 0.5f, frame.y + frame.height * 0.5f}, r_point);
}

ZN_API void ZnWidgetSetLocationOfWidget(ZnValueRef point, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  ZnGPoint at = {0, 0};
  ZnCanvasPointGetFloatPoint(point, &at);
  ZnWidgetFrame frame = widget->GetFrame();
  // The size stays and the corner moves: a 40 by 20 frame set to the location 100,100 gets x 80
  // and y 90, which ZnWidgetGetLocationOfWidget reads back as 100,100.
  frame.x = at.x - frame.width * 0.5f;
  frame.y = at.y - frame.height * 0.5f;
  SetChildFrame(widget, frame);
}

// ---- Enabled and disabled ----------------------------------------------------------------------

ZN_API void ZnWidgetGetEnabledOfWidget(ZnValueRef of, bool* r_enabled) {
  if (ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of)) *r_enabled = !widget->IsDisabled();
}

ZN_API void ZnWidgetGetDisabledOfWidget(ZnValueRef of, bool* r_disabled) {
  if (ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of)) *r_disabled = widget->IsDisabled();
}

ZN_API void ZnWidgetSetDisabledOfWidget(bool disabled, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  // A root passes the precondition but is left as it is, since its enabled state is not set
  // through this native; the cast holds for children alone.
  if (widget != nullptr && !widget->IsRoot()) static_cast<ZnWidgetChild*>(widget)->SetDisabled(disabled);
}

ZN_API void ZnWidgetSetEnabledOfWidget(bool enabled, ZnValueRef of) { ZnWidgetSetDisabledOfWidget(!enabled, of); }

// ---- Properties and annotations -------------------------------------------------------------

ZN_API void ZnWidgetGetPropertyOfWidget(ZnStringRef property, ZnValueRef of, ZnValueRef* r_value) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  ZnNameRef name = nullptr;
  // The widget is tested before the name is made, so neither early return leaves a name to
  // release.
  if (widget == nullptr || !NameOf(property, &name)) return;
  ZnValueRef value = nullptr;
  // The value's reference passes to the caller. A failed read leaves r_value alone, and the name
  // is released either way.
  if (widget->GetProperty(name, &value)) *r_value = value;
  ZnValueRelease(name);
}

ZN_API void ZnWidgetSetPropertyOfWidget(ZnValueRef value, ZnStringRef property, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  ZnNameRef name = nullptr;
  if (widget == nullptr || !NameOf(property, &name)) return;
  // A null pointer is turned into the null value, so SetProperty is given a real value here.
  widget->SetProperty(name, value != nullptr ? value : kZnNull);
  ZnValueRelease(name);
}

ZN_API void ZnWidgetGetAnnotationOfWidget(ZnStringRef annotation, ZnValueRef of, ZnValueRef* r_value) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  ZnNameRef name = nullptr;
  if (widget == nullptr || !NameOf(annotation, &name)) return;
  ZnValueRef value = nullptr;
  // Handled like a property's value: the reference goes to the caller on success, and nothing is
  // written on failure.
  if (widget->GetAnnotation(name, &value)) *r_value = value;
  ZnValueRelease(name);
}

ZN_API void ZnWidgetSetAnnotationOfWidget(ZnValueRef value, ZnStringRef annotation, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  ZnNameRef name = nullptr;
  if (widget == nullptr || !NameOf(annotation, &name)) return;
  // A missing value is stored as the null value, as for properties.
  widget->SetAnnotation(name, value != nullptr ? value : kZnNull);
  ZnValueRelease(name);
}

// ---- The native layer of a widget's host ---------------------------------------------------------
//
// Layers here are the platform's own, made through its factory: the
// pointer handed out is the host's layer (null without one); a view handed
// in is a window of our window layer (a 32-bit handle), for which the host
// makes its layer, and null detaches. No layer of this platform renders
// into a drawing context.

ZN_API void ZnWidgetGetNativeLayerOfWidget(ZnValueRef of, void** r_layer) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  // A child answers with the layer of the host it is shown in, so widgets of one tree share a
  // layer; a widget without a host gives null.
  ZnWidget* host = widget->GetHost();
  *r_layer = host != nullptr ? static_cast<void*>(host->GetNativeLayer()) : nullptr;
}

ZN_API void ZnWidgetSetNativeLayerOfWidget(void* layer, ZnValueRef of) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  ZnWidget* host = widget->GetHost();
  if (host == nullptr) return;
  // The pointer carries a window handle as a number and is never followed. It is compared at full
  // width before the cast, because cutting it to 32 bits could name some other window.
  const uintptr_t view = reinterpret_cast<uintptr_t>(layer);
  // Anything wider than a window handle names no window.
  if (view > UINT32_MAX) return;
  host->SetNativeLayer(static_cast<uint32_t>(view));
}

ZN_API void ZnWidgetGetNativeLayerCanRenderToContext(ZnValueRef of, bool* r_can_render) {
  if (ZnWidgetModuleOfWidget(of) != nullptr) *r_can_render = false;
}

// The flag is ignored, but the widget is still checked, so that a wrong widget throws as it does
// in the getter.
ZN_API void ZnWidgetSetNativeLayerCanRenderToContext(bool, ZnValueRef of) { ZnWidgetModuleOfWidget(of); }

ZN_API void ZnWidgetGetStackNativeViewOfWidget(ZnValueRef of, void** r_view) {
  ZnWidgetBase* widget = ZnWidgetModuleOfWidget(of);
  if (widget == nullptr) return;
  // The way from widget to view goes through the host, its stack and that stack's window; a
  // missing host, stack or screen gives null.
  ZnStack* stack = StackOf(widget->GetHost());
  *r_view = stack != nullptr && Znscreen != nullptr ? Znscreen->GetNativeView(stack->GetWindow()) : nullptr;
}

ZN_API void ZnWidgetGetStackNativeDisplayOfWidget(ZnValueRef of, void** r_display) {
  if (ZnWidgetModuleOfWidget(of) == nullptr) return;
  void* display = nullptr;
  // The display belongs to the screen and not to the widget, which is checked but not used. It is
  // set back to null on failure, whatever the call may have left in it.
  if (Znscreen == nullptr || !Znscreen->GetNativeDisplay(&display)) display = nullptr;
  *r_display = display;
}

// The same for the current widget, which must pass as a widget of its own
// (so a placed child fails).
namespace {

// The value is not retained for the caller, who uses it at once as the argument of an of-widget
// native. Null means that the error has been thrown.
ZnValueRef CurrentAsWidget() {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return nullptr;
  if (ZnWidgetModuleOfWidget(widget->GetValue()) == nullptr) return nullptr;
  return widget->GetValue();
}

}  // namespace

ZN_API void ZnWidgetGetMyNativeLayer(void** r_layer) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetGetNativeLayerOfWidget(widget, r_layer);
}

ZN_API void ZnWidgetSetMyNativeLayer(void* layer) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetSetNativeLayerOfWidget(layer, widget);
}

ZN_API void ZnWidgetGetMyNativeLayerCanRenderToContext(bool* r_can_render) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetGetNativeLayerCanRenderToContext(widget, r_can_render);
}

ZN_API void ZnWidgetSetMyNativeLayerCanRenderToContext(bool can_render) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetSetNativeLayerCanRenderToContext(can_render, widget);
}

ZN_API void ZnWidgetGetMyStackNativeView(void** r_view) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetGetStackNativeViewOfWidget(widget, r_view);
}

ZN_API void ZnWidgetGetMyStackNativeDisplay(void** r_display) {
  if (ZnValueRef widget = CurrentAsWidget()) ZnWidgetGetStackNativeDisplayOfWidget(widget, r_display);
}
