// Popup widgets: the popup stack, showing a widget of a kind at a point
// and waiting in a modal loop until it closes, and the widget module's
// natives that open, test and close popups.
#include "widget_popup.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "engine/stack_window.h"
#include "extension/engine_module.h"
#include "extension/value_conversion.h"
#include "extension/widget_module.h"
#include "extension/widget_statements.h"
#include "extension/loaded_extensions.h"
#include "script/exec_context_ops.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "render/drawing_context.h"
#include "widget_module_private.h"

namespace {

// Shows a widget in a window of its own and holds the caller until it closes. ZnWidgetPopupOpen
// builds an internal stack with one control, sets its properties, sizes it and opens it;
// ZnWidgetPopupWidget then runs the event loop until a click outside, the widget itself or the
// engine's quitting ends it; ZnWidgetPopupFinish takes the result and deletes the stack. Popups
// can nest: s_current_popup names the innermost one, and the pointer saved by an open must go to
// the matching finish. The result travels in the stack, so it must be set before the close.
constexpr uint32_t kModePopup = 8;

// Not an owning pointer. It is set before the control is made, so that code run by the new widget
// already finds its popup.
ZnPopupWidgetStack* s_current_popup = nullptr;

void DiscardPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

bool Inside(const ZnRectangle& rect, int32_t x, int32_t y) {
  // Right and bottom edges are outside: a control 100 wide at 0 takes x 0 to 99.
  return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

// The card point of the stack under the mouse as a screen point.
ZnPoint ToScreen(ZnPoint at) {
  // Without a stack under the mouse the point is taken to be a screen point already.
  ZnStack* stack = ZnStack::From(Znmousestack.Get());
  if (stack == nullptr) return at;
  const ZnPoint window = stack->MapPointToWindow(at);
  const ZnRectangle& rect = stack->GetRect();
  // The sum is made in 32 bits and limited before it is cut to 16: a stack at 32760 and a window
  // point at 20 give 32780, which becomes 32767 rather than wrapping to a negative place.
  const int32_t x = std::clamp<int32_t>(rect.x + window.x, -32768, 32767);
  const int32_t y = std::clamp<int32_t>(rect.y + window.y, -32768, 32767);
  return ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
}

// Sets one property of the control as scripts would ("set the NAME of").
bool SetControlProperty(ZnValueRef object, ZnNameRef key, ZnValueRef value) {
  // The setter returns no status, so failure is read from the pending error; no error may be
  // pending on entry.
  ZnEngineExecSetPropertyOfScriptObject(value, ZnNameGetString(key), object);
  return !ZnErrorIsPending();
}

// A number of the size as scripts see it: a number, or a text that reads as
// one.
bool SizeNumber(ZnValueRef value, uint32_t* r_number) {
  if (value == nullptr) return false;
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    *r_number = ZnNumberFetchAsUnsignedInteger(static_cast<ZnNumberRef>(value));
    return true;
  }
  if (ZnValueGetTypeCode(value) != kZnValueTypeCodeString) return false;
  ZnNumberRef number = nullptr;
  if (!ZnNumberParse(static_cast<ZnStringRef>(value), &number)) {
    // A text that is no number is an ordinary "no" here, so the parser's error is dropped and
    // PreferredSize throws the size error in its place.
    DiscardPendingError();
    return false;
  }
  *r_number = ZnNumberFetchAsUnsignedInteger(number);
  ZnValueRelease(number);
  return true;
}

// The size the widget asks for, else the control's own.
bool PreferredSize(ZnWidget* control, ZnValueRef object, uint32_t* r_width, uint32_t* r_height) {
  ZnValueRef size = nullptr;
  ZnEngineExecGetPropertyOfScriptObject(ZnSTR("preferredSize"), object, &size);
  // An error from the widget's own getter goes to the caller as it is, without turning into the
  // size format error.
  if (ZnErrorIsPending()) {
    if (size != nullptr) ZnValueRelease(size);
    return false;
  }
  if (size == nullptr || ZnValueIsEmpty(size)) {
    if (size != nullptr) ZnValueRelease(size);
    *r_width = control->GetRect().width;
    *r_height = control->GetRect().height;
    return true;
  }
  ZnValueRef width = nullptr, height = nullptr;
  // The size must be an array of exactly two entries, counted from 1. The entries 200 and "100"
  // give 200 by 100, while the single text "200,100" is no array and throws. The numbers are read
  // before the array is released, because the entries are the array's own.
  const bool pair = ZnValueGetTypeCode(size) == kZnValueTypeCodeArray &&
                    ZnArrayGetCount(static_cast<ZnArrayRef>(size)) == 2 &&
                    ZnArrayFetchValueAtIndex(static_cast<ZnArrayRef>(size), 1, &width) &&
                    ZnArrayFetchValueAtIndex(static_cast<ZnArrayRef>(size), 2, &height) &&
                    SizeNumber(width, r_width) && SizeNumber(height, r_height);
  ZnValueRelease(size);
  if (!pair) return ZnErrorCreateAndThrow(ZnWidgetSizeFormatErrorTypeInfo(), nullptr);
  return true;
}

// Deletes the popup stack with errors unreported; the object goes once the
// deletion pool drains.
void DeletePopup(ZnPopupWidgetStack* popup) {
  // Closing and deleting can run handlers whose errors would otherwise be reported; the depth is a
  // counter, so nested deletions balance. An error the caller wants to keep must be caught
  // beforehand, because the last line here drops what is pending.
  Znerrorsuppressdepth += 1;
  if (popup->IsOpen()) popup->Close();
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->RemoveInternalStack(popup);
  // When the ordinary deletion is refused, the stack is cut from its parent and put up for
  // deletion directly, so that it cannot stay behind.
  if (!popup->Delete()) {
    popup->SetParent(nullptr);
    popup->ScheduleDeletion();
  }
  Znerrorsuppressdepth -= 1;
  DiscardPendingError();
}

}  // namespace

// ---- The popup stack ---------------------------------------------------------------------

ZnPopupWidgetStack::ZnPopupWidgetStack() : result_(ZnValueRetain(kZnNull)) {
  SetName(ZnNAME("Popup Widget"));
  SetReceivesMessages(false);
  ZnCard* card = NewCardFromTemplate(false);
  if (card == nullptr)
    DiscardPendingError();
  else
    card->SetReceivesMessages(false);
}

ZnPopupWidgetStack::~ZnPopupWidgetStack() {
  // Keeps the pointer from outliving the stack when it goes by some way other than
  // ZnWidgetPopupFinish.
  if (s_current_popup == this) s_current_popup = nullptr;
  ZnValueRelease(result_);
}

bool ZnPopupWidgetStack::MakeControl(ZnNameRef kind) {
  ZnObject* card = GetCurrentCard();
  auto* control = new (std::nothrow) ZnWidget;
  // The control is still unparented at this point, so it is deleted by hand; deleting null does
  // nothing. Having no card is reported as out of memory too.
  if (control == nullptr || card == nullptr) {
    delete control;
    return ZnErrorThrowOutOfMemory();
  }
  // The parent is set before the kind is bound, so that the widget already has its place in the
  // stack when its module starts it.
  control->SetParent(this);
  control->Bind(kind, nullptr);
  control->PlaceNewControl(kZnPlaceAsIs, false);
  control_ = control;
  return true;
}

void ZnPopupWidgetStack::SetResult(ZnValueRef value) { ZnValueAssign(&result_, value != nullptr ? value : kZnNull); }

// Hands the stack's reference to the caller and puts a fresh null value in its place, so that
// result_ always holds something the destructor can release.
ZnValueRef ZnPopupWidgetStack::TakeResult() {
  ZnValueRef result = result_;
  result_ = ZnValueRetain(kZnNull);
  return result;
}

void ZnPopupWidgetStack::Close() {
  ZnStack::Close();
  // The dispatcher's menu stack is cleared just when it is this popup, since a nested popup may
  // have taken that place.
  if (ZnDispatch* dispatch = ZnDispatch::Get(); dispatch != nullptr && dispatch->GetMenuStack() == this)
    dispatch->ClearMenuStack();
}

bool ZnPopupWidgetStack::MouseDown(uint32_t button) {
  const bool inside = control_ != nullptr && Inside(control_->GetRect(), Znmouseloc.x, Znmouseloc.y);
  // A click outside closes the popup and counts as handled, so it goes no further; the result
  // keeps its null value. Clicks inside take the stack's usual path to the control.
  if (!inside) {
    Close();
    return true;
  }
  return ZnStack::MouseDown(button);
}

void ZnPopupWidgetStack::RenderToSurface(ZnStackSurface* surface, ZnGRegion*) {
  if (surface == nullptr) return;
  const ZnRectangle& rect = GetRect();
  const ZnGIntegerRectangle area = {0, 0, rect.width, rect.height};
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  // A successful lock must be matched by the unlock at the end; nothing between them returns.
  if (!surface->LockGraphics(area, &context, &raster)) return;
  ZnGContextSave(context);
  // Old pixels are cleared first, so that parts the widget does not paint stay transparent. The
  // save and restore keep the clear mode away from the widget's own drawing.
  ZnGContextSetBlendMode(context, kZnGBlendModeClear);
  ZnGContextAddRectangle(context, ZnGRectangle{0, 0, float(rect.width), float(rect.height)});
  ZnGContextFill(context);
  ZnGContextRestore(context);
  if (control_ != nullptr) {
    ZnGraphicsContext drawing(context);
    control_->Draw(drawing, ZnRectangle{0, 0, rect.width, rect.height}, true, false);
  }
  surface->UnlockGraphics(area, context, raster);
}

ZnPopupWidgetStack* ZnWidgetGetCurrentPopup() { return s_current_popup; }

// ---- Showing a popup -------------------------------------------------------------------------

bool ZnWidgetPopupOpen(ZnNameRef kind, ZnPoint screen, ZnArrayRef properties, ZnPopupWidgetStack** r_popup,
                       ZnPopupWidgetStack** r_saved) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch == nullptr) return ZnErrorThrowGeneric(ZnSTR("no dispatcher"));
  auto* popup = new (std::nothrow) ZnPopupWidgetStack;
  if (popup == nullptr) return ZnErrorThrowOutOfMemory();
  ZnPopupWidgetStack* saved = s_current_popup;
  s_current_popup = popup;
  popup->SetParent(ZnObject::From(Zndispatcher));
  // MakeControl runs after the stack has its parent and is known to the dispatcher. If either step
  // fails the control may be null, and the steps below are skipped through ok.
  bool ok = dispatch->AddInternalStack(popup) && popup->MakeControl(kind);
  ZnWidget* control = popup->GetControl();
  ZnValueRef object = nullptr;
  if (ok) ok = ZnEngineScriptObjectCreate(control, 0, &object);
  // The properties in the array's order; names that are no built-in
  // property reach the widget's module.
  if (ok && properties != nullptr) {
    uint32_t position = 0;
    ZnNameRef key = nullptr;
    ZnValueRef value = nullptr;
    while (ok && ZnArrayIterate(properties, &position, &key, &value)) ok = SetControlProperty(object, key, value);
    // The loop also ends when the array runs out, so an error left pending is checked for once
    // more.
    if (ok && ZnErrorIsPending()) ok = false;
  }
  uint32_t width = 0, height = 0;
  // The size is asked for after the properties are set, since they may change what the widget
  // prefers.
  if (ok) ok = PreferredSize(control, object, &width, &height);
  if (object != nullptr) ZnValueRelease(object);
  if (ok) {
    // Rectangles hold 16-bit sizes: a width of 70000 becomes 65535, where a plain cast would give
    // 4464.
    width = std::min<uint32_t>(width, 65535);
    height = std::min<uint32_t>(height, 65535);
    dispatch->SetMenuStack(popup);
    control->SetRect(ZnRectangle{0, 0, static_cast<uint16_t>(width), static_cast<uint16_t>(height)});
    // The control sits at 0,0 in its stack, and the stack has the same size at the screen point,
    // so the window shows just the widget.
    const ZnRectangle at = {screen.x, screen.y, static_cast<uint16_t>(width), static_cast<uint16_t>(height)};
    popup->SetRectRaw(at);
    // A handler may close the popup while it opens, so a good return is not enough: the stack must
    // still be open.
    ok = popup->OpenInRect(at, kModePopup, nullptr, 0, 0) == 1 && popup->IsOpen();
    if (!ok && !ZnErrorIsPending()) ZnErrorThrowGeneric(ZnSTR("cannot open the popup"));
  }
  if (!ok) {
    ZnErrorRef error = nullptr;
    // The error is taken out before DeletePopup, which drops pending errors, and is thrown again
    // once the outer popup is current.
    ZnErrorCatch(&error);
    DeletePopup(popup);
    s_current_popup = saved;
    if (error != nullptr) {
      ZnErrorThrow(error);
      ZnValueRelease(error);
    }
    return false;
  }
  *r_popup = popup;
  *r_saved = saved;
  return true;
}

// The result is taken first because the deletion may destroy the stack that holds it. The outer
// popup becomes current again last, since the deletion can still run code of this one.
void ZnWidgetPopupFinish(ZnPopupWidgetStack* popup, ZnPopupWidgetStack* saved, ZnValueRef* r_result) {
  *r_result = popup->TakeResult();
  DeletePopup(popup);
  s_current_popup = saved;
}

bool ZnWidgetPopupWidget(ZnNameRef kind, ZnPoint at, ZnArrayRef properties, ZnValueRef* r_result) {
  ZnPopupWidgetStack* popup = nullptr;
  ZnPopupWidgetStack* saved = nullptr;
  if (!ZnWidgetPopupOpen(kind, ToScreen(at), properties, &popup, &saved)) return false;
  // The engine goes on running until the popup closes. Headless, where no
  // user can click, a popup that nothing can close any more closes as a
  // click outside it would.
  while (popup->IsOpen() && Znquit == 0) {
    if (Znnoui && ZnEngineNothingCanWake()) {
      popup->Close();
      break;
    }
    // The order repeats on each turn: locks are reset, pending work runs if there is any, signals
    // are delivered, and then the wait begins. Work done before the wait may have closed the
    // popup, and the wait's time limit then bounds the delay.
    ZnEngineResetLocks(false);
    if ((Zndeferredwork & 1u) != 0) ZnEngineRunPending(UINT32_MAX);
    ZnScreenDeliverSignals();
    // Without a screen there is nothing to wait on, so the loop ends and the popup is finished as
    // usual.
    if (Znscreen == nullptr) break;
    // Each event ends the wait, so that the loop sees the popup close at once.
    Znscreen->Wait(10.0, true, true);
  }
  ZnWidgetPopupFinish(popup, saved, r_result);
  return true;
}

// The popup widget statement: at the point, else at the click. What the
// widget closes the popup with goes into "it"; a failure (reported on the
// context) or no value makes the result "Cancel" and "it" empty.
void ZnInterfaceExecPopupWidget(ZnExecContext& context, ZnNameRef kind, bool has_point, int32_t x, int32_t y,
                                ZnArrayRef properties) {
  // A given point is limited to 16 bits; the click location has that form already. Both are card
  // points, which ZnWidgetPopupWidget turns into screen points.
  const ZnPoint at = has_point ? ZnPoint{static_cast<int16_t>(std::clamp(x, -32768, 32767)),
                                         static_cast<int16_t>(std::clamp(y, -32768, 32767))}
                               : Znclickloc;
  ZnValueRef result = nullptr;
  const bool shown = ZnWidgetPopupWidget(kind, at, properties, &result);
  // A value that scripts cannot hold is dropped, and the statement then ends as a cancel with the
  // conversion's error on the context.
  if (shown && result != nullptr && !ZnExtensionConvertToScriptValue(context, &result)) {
    ZnValueRelease(result);
    result = nullptr;
  }
  // A failure, a click outside and an empty answer all end here, so a script cannot tell a widget
  // that returned empty from a cancelled one by the result alone.
  if (result == nullptr || result == kZnNull || ZnValueIsEmpty(result)) {
    if (result != nullptr) ZnValueRelease(result);
    ZnEngineCatchExtensionError(context);
    ZnResultSetToCString("Cancel");
    ZnExecContextSetItToValue(context, kZnEmptyString);
    return;
  }
  ZnResultClear();
  ZnExecContextSetItToValue(context, result);
  ZnValueRelease(result);
}

bool ZnWidgetPopupsInitialize() {
  s_current_popup = nullptr;
  return true;
}

void ZnWidgetPopupsFinalize() {}

// ---- The natives -------------------------------------------------------------------------------

namespace {

// The popup showing the current widget's tree, or null.
ZnPopupWidgetStack* PopupOfCurrent(ZnWidgetBase* widget) {
  ZnPopupWidgetStack* popup = s_current_popup;
  // Just the innermost popup is compared. While a second popup is open, a widget of the first gets
  // null here, so it does not count as a popup and its close request does nothing.
  if (popup == nullptr || popup->GetControl() == nullptr || popup->GetControl() != widget->GetHost()) return nullptr;
  return popup;
}

}  // namespace

ZN_API void ZnWidgetEvalIsPopup(bool* r_is_popup) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget != nullptr) *r_is_popup = PopupOfCurrent(widget) != nullptr;
}

ZN_API void ZnWidgetExecClosePopupWithResult(ZnValueRef result) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return;
  ZnPopupWidgetStack* popup = PopupOfCurrent(widget);
  if (popup == nullptr) return;
  // The result goes in before the close, because the waiting loop takes it once the stack is no
  // longer open. Closing does not delete: the widget's code is still running, and
  // ZnWidgetPopupFinish deletes the stack after the loop.
  popup->SetResult(result);
  popup->Close();
}

// Closing without a result stores the null value, as a click outside leaves it.
ZN_API void ZnWidgetExecClosePopup() { ZnWidgetExecClosePopupWithResult(nullptr); }

ZN_API ZnValueRef ZnWidgetExecPopupAtLocationWithProperties(ZnStringRef kind, ZnValueRef point, ZnValueRef properties) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return nullptr;
  // The point is turned into card coordinates while the calling widget is at hand, before the
  // modal loop runs other code.
  const ZnPoint at = ZnWidgetModuleCardPoint(widget, point);
  ZnNameRef name = nullptr;
  if (!ZnNameCreate(kind, &name)) return nullptr;
  // Properties of another type than an array are ignored, and the popup opens without them.
  ZnArrayRef array = properties != nullptr && ZnValueGetTypeCode(properties) == kZnValueTypeCodeArray
                         ? static_cast<ZnArrayRef>(properties)
                         : nullptr;
  ZnValueRef result = nullptr;
  // The call returns after the popup has closed. Null means that it failed and the error is
  // pending; a cancelled popup gives the null value instead.
  if (!ZnWidgetPopupWidget(name, at, array, &result)) result = nullptr;
  ZnValueRelease(name);
  return result;
}

ZN_API ZnValueRef ZnWidgetExecPopupAtLocation(ZnStringRef kind, ZnValueRef point) {
  return ZnWidgetExecPopupAtLocationWithProperties(kind, point, kZnEmptyArray);
}
