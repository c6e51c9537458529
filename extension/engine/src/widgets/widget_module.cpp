// The widget module's natives for the current widget: its start and stop,
// the preconditions, redraws and timers, the edit mode, send and post, its
// own geometry, state, font and paints, the pointer, and the
// point-in-rectangle tests.
#include "extension/widget_module.h"

#include <algorithm>
#include <cmath>

#include "engine/engine_globals.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "extension/canvas_values.h"
#include "extension/engine_module.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "images/image_pattern.h"
#include "objects/font.h"
#include "objects/image.h"
#include "script/exec_context_ops.h"
#include "widget_module_private.h"

namespace {

// Answers a widget module's calls about the widget whose code is running. A native that needs a
// widget gets it from ZnWidgetModuleCurrent or, for the host's script object and sends, from
// ZnWidgetModuleRoot; these throw when their check fails, and the native then returns with its out
// value untouched. Event data comes from the shared Znwidgetevents, with a fallback when there is
// no manager. ZnWidgetModuleInitialize makes the two error types that the typed errors need. The
// edit mode and rectangle tests work without a current widget.
constexpr uint32_t kToolBrowse = 1;

// Both types are owned here from ZnWidgetModuleInitialize to ZnWidgetModuleFinalize and are null
// outside that time, which ZnWidgetModuleThrowNoCurrentWidget allows for.
ZnTypeInfoRef s_no_current_widget = nullptr;
ZnTypeInfoRef s_size_format = nullptr;

bool MakeErrorType(const char* name, const char* message, ZnTypeInfoRef* r_type) {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateWithCString(message, &text)) return false;
  const bool made = ZnNamedErrorTypeInfoCreate(ZnNAME(name), ZnNAME("widget"), text, r_type);
  // The local reference to the text is given up whether or not the type was made.
  ZnValueRelease(text);
  return made;
}

// Clearing the slot lets the stop run twice, or after a start that made just one of the types.
void ReleaseType(ZnTypeInfoRef* slot) {
  if (*slot != nullptr) ZnValueRelease(*slot);
  *slot = nullptr;
}

bool MakeRectangle(float x, float y, float width, float height, ZnValueRef* r_rect) {
  return ZnCanvasRectangleCreate(ZnGRectangle{x, y, width, height}, r_rect);
}

// A card point in the widget's own coordinates, as a canvas point.
void HandOutPoint(ZnWidgetBase* widget, float x, float y, ZnValueRef* r_point) {
  const ZnGPoint mapped = widget->MapFromHost(ZnGPoint{x, y});
  ZnCanvasPointCreate(mapped, r_point);
}

int16_t Limit16(float value) {
  // Limiting comes before the cast because a float outside the 16-bit range has no defined
  // conversion: 40000 gives 32767, and -12.7 gives -12. With this argument order a NaN also ends
  // as 32767, since the comparison in std::min fails and keeps the limit.
  const double limited = std::max(-32768.0, std::min(32767.0, static_cast<double>(value)));
  return static_cast<int16_t>(std::trunc(limited));
}

}  // namespace

// ---- Start and stop ------------------------------------------------------------------

bool ZnWidgetModuleInitialize() {
  // The steps stop at the first failure, and the full stop then runs over whatever was made. So
  // the finalizers called there must accept parts that never started.
  const bool made = MakeErrorType("com.kestrova.widget.NoCurrentWidgetError", "No current widget.",
                                  &s_no_current_widget) &&
                    MakeErrorType("com.kestrova.widget.WidgetSizeFormatError", "Size must be a list of two numbers",
                                  &s_size_format) &&
                    ZnWidgetTypesInitialize() && ZnWidgetPopupsInitialize();
  if (!made) ZnWidgetModuleFinalize();
  return made;
}

// Takes the parts down in the reverse of the start's order, the error types last.
void ZnWidgetModuleFinalize() {
  ZnWidgetPopupsFinalize();
  ZnWidgetTypesFinalize();
  ReleaseType(&s_size_format);
  ReleaseType(&s_no_current_widget);
}

ZnTypeInfoRef ZnWidgetNoCurrentWidgetErrorTypeInfo() { return s_no_current_widget; }
ZnTypeInfoRef ZnWidgetSizeFormatErrorTypeInfo() { return s_size_format; }

// ---- Preconditions -------------------------------------------------------------------

bool ZnWidgetModuleThrowNoCurrentWidget() {
  // Before the start or after the stop there is no type to throw, so the same text goes out as a
  // generic error.
  if (s_no_current_widget == nullptr) return ZnErrorThrowGeneric(ZnSTR("No current widget."));
  return ZnErrorCreateAndThrow(s_no_current_widget, nullptr);
}

ZnWidgetBase* ZnWidgetModuleCurrent() {
  ZnWidgetBase* current = ZnWidgetGetBase(ZnWidgetGetCurrent());
  if (current == nullptr) ZnWidgetModuleThrowNoCurrentWidget();
  return current;
}

// Refuses a child widget with the same error as a missing one. Callers use it where the work goes
// to the host's script object, which a child may not address directly.
ZnWidgetBase* ZnWidgetModuleRoot() {
  ZnWidgetBase* current = ZnWidgetGetBase(ZnWidgetGetCurrent());
  if (current == nullptr || !current->IsRoot()) {
    ZnWidgetModuleThrowNoCurrentWidget();
    return nullptr;
  }
  return current;
}

ZnWidgetBase* ZnWidgetModuleOfWidget(ZnValueRef widget) {
  ZnWidgetBase* base = ZnWidgetGetBase(widget);
  if (base == nullptr) {
    ZnWidgetModuleThrowNoCurrentWidget();
    return nullptr;
  }
  ZnWidgetRef owner = base->GetOwner();
  // A widget without an owner passes even when no widget is current. An owned one passes just
  // while its owner is current, so a grandchild fails for its grandparent, and a child fails when
  // it is current itself.
  if (owner != nullptr && (ZnWidgetGetCurrent() == nullptr || owner != ZnWidgetGetCurrent())) {
    ZnWidgetModuleThrowNoCurrentWidget();
    return nullptr;
  }
  return base;
}

ZnWidget* ZnWidgetModuleHostOf(ZnWidgetBase* widget) { return widget != nullptr ? widget->GetHost() : nullptr; }

ZnPoint ZnWidgetModuleCardPoint(ZnWidgetBase* widget, ZnValueRef point) {
  // A null point or a value of another type counts as 0,0, so the result is then the card position
  // of the widget's own origin.
  ZnGPoint at = {0, 0};
  if (point != nullptr && ZnCanvasValueIsOfType(point, kZnCanvasPointTypeInfo)) ZnCanvasPointGetFloatPoint(point, &at);
  const ZnGPoint card = widget->MapToHost(at);
  return ZnPoint{Limit16(card.x), Limit16(card.y)};
}

// ---- Redraws, timers, the edit mode ------------------------------------------------------

ZN_API void ZnWidgetExecRedrawAll() {
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->Redraw();
}

ZN_API void ZnWidgetExecScheduleTimerIn(double seconds) {
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->ScheduleTimer(seconds);
}

ZN_API void ZnWidgetExecCancelTimer() {
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) widget->CancelTimer();
}

// Any tool other than browse counts as the edit mode. This reads the engine's global tool, so it
// answers without a current widget.
ZN_API void ZnWidgetEvalInEditMode(bool* r_in_edit_mode) { *r_in_edit_mode = Zntool != kToolBrowse; }

// ---- Send and post -----------------------------------------------------------------------

ZN_API void ZnWidgetGetMyScriptObject(ZnValueRef* r_object) {
  ZnWidgetBase* widget = ZnWidgetModuleRoot();
  if (widget == nullptr) return;
  ZnEngineScriptObjectCreate(widget->GetHost(), 0, r_object);
}

// Sends are for roots: a child gets the no-current-widget error here, whereas its posts go to its
// owner. Without a host there is no object to send to, which throws the same error. The answer is
// whatever the engine's send returns.
ZN_API ZnValueRef ZnWidgetExecSendWithArguments(bool is_function, ZnStringRef message, ZnValueRef arguments) {
  ZnWidgetBase* widget = ZnWidgetModuleRoot();
  if (widget == nullptr) return nullptr;
  ZnWidget* host = widget->GetHost();
  if (host == nullptr) {
    ZnWidgetModuleThrowNoCurrentWidget();
    return nullptr;
  }
  return ZnEngineSendToObject(host, is_function, message, arguments);
}

ZN_API ZnValueRef ZnWidgetExecSend(bool is_function, ZnStringRef message) {
  return ZnWidgetExecSendWithArguments(is_function, message, nullptr);
}

// A root posts to its host; a child calls its owner's "On" handler of the
// message at once, with itself as the target the owner sees.
ZN_API void ZnWidgetExecPostWithArguments(ZnStringRef message, ZnValueRef arguments) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  if (widget->IsRoot()) {
    if (ZnWidget* host = widget->GetHost()) ZnEnginePostToObject(host, message, arguments);
    return;
  }
  // A child that has not been placed has no owner, and its post is dropped without an error.
  ZnWidgetBase* owner = ZnWidgetGetBase(widget->GetOwner());
  if (owner == nullptr) return;
  ZnStringRef handler_text = nullptr;
  ZnNameRef handler = nullptr;
  // The message is put after "On" unchanged, so "Changed" calls "OnChanged" and "changed" calls
  // "Onchanged".
  if (!ZnStringFormat(&handler_text, "On%@", message)) return;
  if (!ZnNameCreateAndRelease(handler_text, &handler)) {
    ZnValueRelease(handler_text);
    return;
  }
  // Arguments that are not a proper list are passed on as none.
  ZnProperListRef list =
      arguments != nullptr && ZnValueGetTypeCode(arguments) == kZnValueTypeCodeProperList ? arguments : nullptr;
  // The old target is kept and put back after the call, because posts can nest: an owner that
  // posts in turn from its handler sets a target of its own, and the outer handler must find its
  // target again afterwards.
  ZnWidgetRef previous =
      Znwidgetevents != nullptr ? Znwidgetevents->SetTarget(widget->GetValue()) : nullptr;
  // The owner's value is held over the call, since the handler may drop the last other reference
  // to it.
  ZnValueRetain(owner->GetValue());
  owner->CallInContextWithList(handler, list);
  ZnValueRelease(owner->GetValue());
  if (Znwidgetevents != nullptr) Znwidgetevents->SetTarget(previous);
  ZnValueRelease(handler);
}

ZN_API void ZnWidgetExecPost(ZnStringRef message) { ZnWidgetExecPostWithArguments(message, nullptr); }

// ---- The current widget's own state --------------------------------------------------------

ZN_API void ZnWidgetGetMyBounds(ZnValueRef* r_rect) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  const ZnWidgetFrame frame = widget->GetFrame();
  // The bounds are in the widget's own coordinates, so their origin is 0,0; ZnWidgetGetMyRectangle
  // gives the same size at the frame's position.
  MakeRectangle(0, 0, frame.width, frame.height, r_rect);
}

ZN_API void ZnWidgetGetMyRectangle(ZnValueRef* r_rect) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  const ZnWidgetFrame frame = widget->GetFrame();
  MakeRectangle(frame.x, frame.y, frame.width, frame.height, r_rect);
}

ZN_API void ZnWidgetGetMyWidth(ZnValueRef* r_width) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnNumberCreateWithReal(widget->GetFrame().width, reinterpret_cast<ZnNumberRef*>(r_width));
}

ZN_API void ZnWidgetGetMyHeight(ZnValueRef* r_height) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnNumberCreateWithReal(widget->GetFrame().height, reinterpret_cast<ZnNumberRef*>(r_height));
}

ZN_API void ZnWidgetGetMyEnabled(bool* r_enabled) {
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) *r_enabled = !widget->IsDisabled();
}

ZN_API void ZnWidgetGetMyDisabled(bool* r_disabled) {
  if (ZnWidgetBase* widget = ZnWidgetModuleCurrent()) *r_disabled = widget->IsDisabled();
}

// The host's name; a widget without a host has the empty string.
ZN_API void ZnWidgetGetMyName(ZnValueRef* r_name) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnWidget* host = widget->GetHost();
  ZnNameRef name = host != nullptr ? host->GetName() : nullptr;
  *r_name = ZnValueRetain(name != nullptr ? ZnNameGetString(name) : kZnEmptyString);
}

// The host's font as a canvas font; a child widget has none.
ZN_API void ZnWidgetGetMyFont(ZnValueRef* r_font) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnFont* font = nullptr;
  // CopyFont hands over a reference to the font, which is given back once the canvas font has been
  // made.
  if (!widget->CopyFont(&font)) return;
  ZnCanvasFontCreate(font, r_font);
  ZnFontRelease(font);
}

namespace {

// The pattern paint of the image with the id as the host sees it: the
// pattern's own transform, then moved by the pattern's origin (the top-left
// of the object that sets it, 0,0 for a stack) less the host's top-left, so
// that the tiles line up with the card's. False when the image gives no
// pattern.
bool MakeHostPattern(ZnWidget* host, uint32_t image_id, const ZnObject* owner, ZnValueRef* r_paint) {
  // The use taken here is given back by the Release at the end, on success and on failure alike.
  ZnPattern* pattern = ZnImageUseList::AcquireById(image_id, host);
  if (pattern == nullptr) {
    // With the error dropped, the caller falls back to black. An error raised further down stays
    // pending, and the caller stops on it instead.
    ZnExecDropPendingError();
    return false;
  }
  ZnImageRep* rep = ZnPatternGetImageRep(pattern);
  ZnCanvasImageRef image = nullptr;
  bool made = rep != nullptr && ZnCanvasImageCreate(rep, &image);
  if (made) {
    ZnGAffineTransform transform = {1, 0, 0, 1, 0, 0};
    ZnPatternCopyTransform(pattern, &transform);
    // A stack's rectangle is its place on the screen, not on the card, so its pattern starts at
    // 0,0. For an owner at 20,30 and a host at 50,70 the move is -30,-40; for a stack with the
    // same host it is -50,-70. A host that sets its own pattern gets no move.
    const bool at_zero = owner->GetType() == kZnObjectTypeStack;
    const float origin_x = at_zero ? 0.0f : owner->GetRect().x;
    const float origin_y = at_zero ? 0.0f : owner->GetRect().y;
    transform = ZnGAffineTransformPreTranslate(transform, origin_x - host->GetRect().x, origin_y - host->GetRect().y);
    ZnCanvasPatternMakeWithTransformedImage(image, transform, r_paint);
    // Success is read from the out value, so r_paint must point to null on entry.
    made = *r_paint != nullptr;
  }
  ZnValueRelease(image);
  ZnImageUseList::Release(&pattern);
  return made;
}

}  // namespace

// The host's effective colour of the index as a solid paint, or its
// effective pattern as a pattern paint; opaque black when it has neither.
ZN_API void ZnWidgetGetMyPaint(uint32_t index, ZnValueRef* r_paint) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnWidget* host = widget->GetHost();
  uint32_t image_id = 0;
  const ZnObject* owner = nullptr;
  // The pattern is asked for before the colour, and an index of 8 or more skips both. A pattern
  // that gives no paint goes straight to black; the host's colour is not tried.
  if (host != nullptr && index < 8 && host->FindEffectivePattern(index, &image_id, &owner)) {
    if (MakeHostPattern(host, image_id, owner, r_paint) || ZnErrorIsPending()) return;
  } else {
    ZnColor color = {0, 0, 0, 0};
    if (host != nullptr && index < 8 && host->GetEffectiveColor(index, &color)) {
      // Channels of 16 bits become fractions of 1: 65535 gives 1.0 and 13107 gives 0.2. The alpha
      // is fixed at 1.
      ZnValueRef made = nullptr;
      ZnCanvasColorCreateRGBA(static_cast<float>(color.red / 65535.0), static_cast<float>(color.green / 65535.0),
                              static_cast<float>(color.blue / 65535.0), 1.0f, &made);
      if (made == nullptr) return;
      ZnCanvasSolidPaintMakeWithColor(made, r_paint);
      ZnValueRelease(made);
      return;
    }
  }
  ZnCanvasSolidPaintMakeWithColor(ZnCanvasOpaqueBlack(), r_paint);
}

// ---- The pointer ------------------------------------------------------------------------------

ZN_API void ZnWidgetGetMousePosition(bool current, ZnValueRef* r_point) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  float x = Znmouseloc.x, y = Znmouseloc.y;
  // The current form reads the live pointer. The plain form takes the position the event manager
  // holds, which may differ from the live one while an event is handled; without a manager the
  // live one stands.
  if (!current && Znwidgetevents != nullptr) Znwidgetevents->GetMousePosition(&x, &y);
  HandOutPoint(widget, x, y, r_point);
}

ZN_API void ZnWidgetGetClickPosition(bool current, ZnValueRef* r_point) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  float x = Znclickloc.x, y = Znclickloc.y;
  if (!current && Znwidgetevents != nullptr) Znwidgetevents->GetClickPosition(&x, &y);
  HandOutPoint(widget, x, y, r_point);
}

// The "current" forms are the module's error by definition: the text is the
// module's own message for them, which its scripts may test for; the plain
// forms answer from the event manager.
ZN_API void ZnWidgetGetClickButton(bool current, uint32_t* r_button) {
  if (ZnWidgetModuleCurrent() == nullptr) return;
  if (current) {
    ZnErrorThrowGeneric(ZnSTR("'the current click button' is not implemented yet"));
    return;
  }
  *r_button = Znwidgetevents != nullptr ? Znwidgetevents->GetClickButton() : 0;
}

ZN_API void ZnWidgetGetClickCount(bool current, uint32_t* r_count) {
  if (ZnWidgetModuleCurrent() == nullptr) return;
  if (current) {
    ZnErrorThrowGeneric(ZnSTR("'the current click count' is not implemented yet"));
    return;
  }
  *r_count = Znwidgetevents != nullptr ? Znwidgetevents->GetClickCount() : 0;
}

// Hands nothing out; it does no more than throw when there is no current widget.
ZN_API void ZnWidgetGetMouseButtonState() { ZnWidgetModuleCurrent(); }

// ---- Points in rectangles --------------------------------------------------------------------

ZN_API void ZnWidgetEvalIsPointWithinRect(ZnValueRef point, ZnValueRef rect, bool* r_within) {
  // Left and top edges are inside, right and bottom edges outside, so rectangles side by side
  // never share a point: in 0,0 with size 10 by 10, the point 0,0 is within and 10,5 is not. An
  // area of no width or height holds no point.
  ZnGPoint at = {0, 0};
  ZnGRectangle area = {0, 0, 0, 0};
  ZnCanvasPointGetFloatPoint(point, &at);
  ZnCanvasRectangleGetFloatRect(rect, &area);
  *r_within = at.x >= area.x && at.x < area.x + area.width && at.y >= area.y && at.y < area.y + area.height;
}

ZN_API void ZnWidgetEvalIsPointNotWithinRect(ZnValueRef point, ZnValueRef rect, bool* r_within) {
  bool within = false;
  ZnWidgetEvalIsPointWithinRect(point, rect, &within);
  *r_within = !within;
}
