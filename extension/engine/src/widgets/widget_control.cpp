// The widget control: binding its kind to a module, its record in stack
// files, copying, drawing (the widget tree, or a placeholder without a
// widget), and the events it hands to the widget event manager.
#include "extension/widget_control.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/message_parameters.h"
#include "extension/value_conversion.h"
#include "extension/loaded_extensions.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/image.h"
#include "objects/byte_layer.h"
#include "objects/dispatch.h"
#include "objects/io_status.h"
#include "objects/object_record.h"
#include "objects/object_visitor.h"
#include "objects/stack_file.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

// Tool numbers as GetEffectiveTool returns them. Under browse, pointer events go to the widget;
// under pointer, they edit the control itself.
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolPointer = 16;
// Save compares the requested file version with this value. A request for 7999 writes nothing and
// still reports success, while 8000 writes the whole record.
constexpr uint32_t kWidgetFormatVersion = 8000;
// The top state bit. While it is set, MouseDown and MouseUp go straight to the ZnObject versions,
// past both the tool choice and the widget.
constexpr uint32_t kObjectStateDraggedInEditMode = 1u << 31;

// Takes the pending error and drops it, for failures that the control absorbs itself instead of
// reporting to a caller.
void DiscardPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// Printing: the root painted offscreen into premultiplied pixels of the
// dirty rectangle's size, cleared to transparent, then drawn as an image at
// the rectangle with no scaling.
void PrintOffscreen(ZnWidget* control, ZnDrawingContext& context, const ZnRectangle& dirty) {
  // With a dirty rectangle at (40, 25) of 100 by 50, the buffer takes 100 * 50 * 4 = 20000 bytes
  // and each row 400. The size is widened to size_t before the multiplication, so a large area
  // does not overflow a narrower integer.
  if (dirty.width == 0 || dirty.height == 0 || Znwidgetevents == nullptr) return;
  void* pixels = nullptr;
  if (!ZnMemoryNewArray(size_t(dirty.width) * dirty.height, 4, &pixels)) {
    DiscardPendingError();
    return;
  }
  ZnGRaster raster = {kZnGRasterFormatARGB, dirty.width, dirty.height, uint32_t(dirty.width) * 4u, pixels};
  ZnGContextRef graphics = nullptr;
  if (!ZnGContextCreateWithRaster(raster, &graphics)) {
    ZnMemoryDeleteArray(pixels);
    return;
  }
  // Widgets paint in the same coordinates as on screen, so the origin is shifted: for a dirty
  // rectangle at (40, 25), the point (40, 25) lands on pixel (0, 0) of the buffer.
  ZnGContextTranslateCTM(graphics, -float(dirty.x), -float(dirty.y));
  ZnGContextSave(graphics);
  Znwidgetevents->Paint(control, graphics);
  ZnGContextRestore(graphics);
  // The context draws into the pixels, so it is let go before they are copied into the image and
  // freed.
  ZnGContextRelease(graphics);
  ZnGImageRef image = nullptr;
  if (ZnGImageCreateWithRasterCopy(raster, &image)) {
    ZnImageDescriptor descriptor = {};
    descriptor.x_scale = 1.0f;
    descriptor.y_scale = 1.0f;
    descriptor.image = image;
    context.DrawImage(descriptor, 0, 0, dirty.width, dirty.height, dirty.x, dirty.y);
    ZnGImageRelease(image);
  }
  // The raster only points at this memory. It has to outlive both the context and the image copy
  // above, so it is freed last, also when no image could be made.
  ZnMemoryDeleteArray(pixels);
}

// True while the engine itself is the target of a drag. MouseMove and MouseRelease then use the
// base control's handling even under the browse tool. Without a dispatch object the answer is
// false.
bool DragOverEngine() {
  ZnDispatch* dispatch = ZnDispatch::Get();
  return dispatch != nullptr && dispatch->IsDragOver();
}

}  // namespace

// The widget goes first, so that the event manager and the root drop their links to this control
// before the rest of it is taken apart.
ZnWidget::~ZnWidget() {
  ReleaseWidget();
  if (kind_ != nullptr) ZnValueRelease(kind_);
  if (stored_rep_ != nullptr) ZnValueRelease(stored_rep_);
}

// Answers null both for something that is not a plain object and for an object of another type, so
// callers need only one test.
ZnWidget* ZnWidget::From(ZnObjectBase* object) {
  ZnObject* plain = ZnObject::From(object);
  return plain != nullptr && plain->GetType() == kZnObjectTypeWidget ? static_cast<ZnWidget*>(plain) : nullptr;
}

// Ends the tie between this control and its root widget. The field is cleared before anything
// else, so a call that comes back here during the teardown finds nothing left to release. Calling
// it without a widget does nothing.
void ZnWidget::ReleaseWidget() {
  if (widget_ == nullptr) return;
  ZnWidgetRef widget = widget_;
  widget_ = nullptr;
  if (Znwidgetevents != nullptr) {
    // Hover and press are shared by all controls, so only a widget hosted here is forgotten. This
    // must come before DetachHost, because the host is what tells whose widget it is.
    for (ZnWidgetRef held : {Znwidgetevents->GetHoverWidget(), Znwidgetevents->GetPressWidget()}) {
      ZnWidgetBase* base = ZnWidgetGetBase(held);
      if (base != nullptr && base->GetHost() == this) Znwidgetevents->Forget(held);
    }
  }
  // A reference held elsewhere keeps a root without a host; the last one
  // runs "OnDestroy". The timer is the host's pending message: it goes now.
  if (ZnWidgetBase* root = ZnWidgetGetBase(widget)) {
    root->CancelTimer();
    static_cast<ZnWidgetRoot*>(root)->DetachHost();
  }
  ZnValueRelease(widget);
}

// Replaces whatever was bound before. The order is: create the root, load its state if there is
// any, then open it if the control is already open. When creation or loading fails, the control
// keeps the kind and the state but no widget. It then draws the placeholder, and Save can still
// write the state back unchanged. The failure is not reported, since callers get no result.
void ZnWidget::Bind(ZnNameRef kind, ZnValueRef rep) {
  ReleaseWidget();
  ZnWidgetRef made = nullptr;
  bool bound = ZnWidgetCreateRoot(this, kind, &made);
  if (bound) {
    // Set before Load and ControlOpened, because the event manager finds the root through the
    // control.
    widget_ = made;
    // No state means a fresh widget that keeps its own initial values; Load is not called with
    // null.
    if (rep != nullptr) bound = ZnWidgetGetBase(widget_)->Load(rep);
  }
  if (bound && IsOpen() && Znwidgetevents != nullptr) Znwidgetevents->ControlOpened(this);
  // The new kind is retained before the old one is released, since both may be the same name with
  // this field holding a needed reference.
  ZnValueRetain(kind);
  if (kind_ != nullptr) ZnValueRelease(kind_);
  kind_ = kind;
  if (!bound) {
    DiscardPendingError();
    // Needed when the root was made but its state did not load: a half-loaded widget is not kept.
    // When creation itself failed there is nothing to release and the call returns at once.
    ReleaseWidget();
    if (rep != nullptr) ZnValueAssign(&stored_rep_, rep);
  }
}

// The caller receives its own reference and must release it. A control without a kind answers the
// empty name, never null.
bool ZnWidget::GetKind(ZnNameRef* r_kind) const {
  *r_kind = static_cast<ZnNameRef>(ZnValueRetain(kind_ != nullptr ? kind_ : kZnEmptyName));
  return true;
}

void ZnWidget::GetKindProperty(ZnExecContext&, ZnNameRef* r_kind) { GetKind(r_kind); }

// A live widget is asked for its present state; without one, the state kept by Bind is used.
// Having no state, or a null one, reads as an empty array. The caller owns the value returned.
bool ZnWidget::GetState(ZnExecContext& context, ZnValueRef* r_value) {
  ZnValueRef rep = nullptr;
  if (widget_ != nullptr) {
    if (!ZnWidgetGetBase(widget_)->Save(&rep)) rep = nullptr;
  } else if (stored_rep_ != nullptr) {
    rep = ZnValueRetain(stored_rep_);
  }
  if (rep == nullptr || rep == kZnNull) {
    if (rep != nullptr) ZnValueRelease(rep);
    rep = ZnValueRetain(kZnEmptyArray);
  }
  // The conversion works on the reference in place, so whatever rep holds afterwards is what is
  // handed out or, on failure, released.
  if (!ZnExtensionConvertToScriptValue(context, &rep)) {
    ZnValueRelease(rep);
    return ZnEngineCatchExtensionError(context);
  }
  *r_value = rep;
  return true;
}

// Lets a visitor tell this type apart without testing for it.
bool ZnWidget::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnWidget(this); }

// ---- The record ---------------------------------------------------------------------------

int32_t ZnWidget::Save(ZnIOHandle* handle, bool without_id, bool force_extension, uint32_t version) {
  // Older formats cannot hold a widget: it is left out, without an error.
  if (version < kWidgetFormatVersion) return kZnIOStatusOk;
  // The state is picked in three steps: the live widget's own, then the one kept from a failed
  // Bind, then null. Load turns that null back into no state at all, so a widget without state
  // comes back the same way.
  ZnValueRef rep = nullptr;
  if (widget_ != nullptr && !ZnWidgetGetBase(widget_)->Save(&rep)) rep = nullptr;
  if (rep == nullptr && stored_rep_ != nullptr) rep = ZnValueRetain(stored_rep_);
  if (rep == nullptr) rep = ZnValueRetain(kZnNull);
  ZnObjectRecord record;
  int32_t status = kZnIOStatusOk;
  // On failure the status turns to an error before the first byte goes out, so each write below is
  // skipped and no partial record is left by this call.
  if (!FillRecord(record, true, version)) {
    ZnExecDropPendingError();
    status = kZnIOStatusError;
  }
  // Each step runs only while the status is still good, and the order is the file format: tag,
  // object record, kind, state, property sets. ReadRecordBody and Load read back all but the tag
  // in that order, so a change here needs the same change there.
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(kZnStackFileTagWidget, handle);
  if (status == kZnIOStatusOk) status = WriteRecord(handle, record, without_id, force_extension, version);
  if (status == kZnIOStatusOk) status = ZnIOWriteName(kind_ != nullptr ? kind_ : kZnEmptyName, handle, true, 0);
  if (status == kZnIOStatusOk) status = ZnIOWriteValue(rep, handle);
  if (status == kZnIOStatusOk) status = SavePropertySets(handle, version);
  ZnValueRelease(rep);
  return status;
}

// Reads the record up to the state. The two outputs are set only on success, and the caller then
// owns both. A kind that was read before the state failed is released here.
int32_t ZnWidget::ReadRecordBody(ZnIOHandle* handle, uint32_t version, ZnNameRef* r_kind, ZnValueRef* r_rep) {
  int32_t status = ZnControl::Load(handle, version);
  if (status != kZnIOStatusOk) return status;
  ZnNameRef kind = nullptr;
  status = ZnIOReadName(&kind, handle, true, 0);
  if (status != kZnIOStatusOk) return status;
  ZnValueRef rep = nullptr;
  status = ZnIOReadValue(&rep, handle);
  if (status != kZnIOStatusOk) {
    ZnValueRelease(kind);
    return status;
  }
  *r_kind = kind;
  *r_rep = rep;
  return kZnIOStatusOk;
}

// A kind that cannot be bound does not fail the load: Bind keeps kind and state for the next save,
// and reading goes on with the property sets, which follow in the file either way.
int32_t ZnWidget::Load(ZnIOHandle* handle, uint32_t version) {
  ZnNameRef kind = nullptr;
  ZnValueRef rep = nullptr;
  int32_t status = ReadRecordBody(handle, version, &kind, &rep);
  if (status != kZnIOStatusOk) return status;
  Bind(kind, rep == kZnNull ? nullptr : rep);
  ZnValueRelease(kind);
  ZnValueRelease(rep);
  return LoadPropertySets(handle, version);
}

// The copy gets a widget of its own, made from the saved state of this one; the two controls do
// not share a root. Kept state of an unbound widget is carried over too, so the copy tries to bind
// again. Answers null if the copy cannot be allocated.
ZnControl* ZnWidget::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnWidget(*this);
  if (copy == nullptr) return nullptr;
  // Comes before Bind: if placing has opened the copy, Bind sees that and opens the new root as
  // well.
  if (attach) copy->PlaceNewControl(placement, invisible);
  ZnValueRef rep = nullptr;
  if (widget_ != nullptr) {
    if (!ZnWidgetGetBase(widget_)->Save(&rep)) rep = nullptr;
  } else if (stored_rep_ != nullptr) {
    rep = ZnValueRetain(stored_rep_);
  }
  // Null stands for no state, so it is dropped here as Load does, and Bind leaves the new widget
  // as created.
  if (rep == kZnNull) {
    ZnValueRelease(rep);
    rep = nullptr;
  }
  copy->Bind(kind_ != nullptr ? kind_ : kZnEmptyName, rep);
  if (rep != nullptr) ZnValueRelease(rep);
  return copy;
}

// ---- Drawing ---------------------------------------------------------------------------

void ZnWidget::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  // A false answer ends the drawing without EndDrawFrame. Past this point each path has to reach
  // that call.
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  if (widget_ != nullptr) {
    // A recording context gets the finished picture as an image; others are locked for direct
    // painting. If the lock fails, the widget is left unpainted but the frame is still closed.
    if (context.GetKind() == kZnDrawingContextRecording) {
      PrintOffscreen(this, context, dirty);
    } else if (Znwidgetevents != nullptr) {
      ZnGContextRef graphics = nullptr;
      if (context.LockGContext(&graphics)) {
        Znwidgetevents->Paint(this, graphics);
        context.UnlockGContext(graphics);
      }
    }
  } else {
    SetDrawingColor(context, 1, false);
    const ZnColor white = {0xFFFF, 0xFFFF, 0xFFFF, 0};
    const ZnColor black = {0, 0, 0, 0};
    context.SetBackground(white);
    context.SetFillStyle(3, nullptr, 0, 0);
    context.FillRect(dirty, false);
    // Background and fill style are changed only for the placeholder and set again before the
    // frame is finished.
    context.SetBackground(black);
    context.SetFillStyle(0, nullptr, 0, 0);
  }
  EndDrawFrame(context, isolated);
}

// Only a real overlap counts; rectangles that merely touch do not. With an own x of 10 and width
// of 20, a rect starting at x 30 gives left 30 and right 30, which is no hit. A hidden control
// counts only while invisible objects are shown.
bool ZnWidget::IntersectsRect(const ZnRectangle& rect) {
  if (!IsVisible(false) && !GetEffectiveShowInvisibles()) return false;
  const ZnRectangle& own = GetRect();
  const int32_t left = std::max<int32_t>(rect.x, own.x), top = std::max<int32_t>(rect.y, own.y);
  const int32_t right = std::min<int32_t>(rect.x + rect.width, own.x + own.width);
  const int32_t bottom = std::min<int32_t>(rect.y + rect.height, own.y + own.height);
  return right > left && bottom > top;
}

// The widget tree decides, not the rectangle. Without a live widget the answer is null, so the
// placeholder is not hit this way.
ZnControl* ZnWidget::ContainsPoint(int32_t x, int32_t y) {
  if (widget_ == nullptr || Znwidgetevents == nullptr) return nullptr;
  if (!IsShownForMouse()) return nullptr;
  return Znwidgetevents->ContainsPoint(this, x, y) ? this : nullptr;
}

// ---- Events --------------------------------------------------------------------------------

void ZnWidget::FocusIn() {
  // The base class goes first and the state is tested afterwards, so the widget hears of focus
  // only if the control really has it.
  ZnControl::FocusIn();
  if ((GetState() & kZnObjectStateFocused) != 0 && widget_ != nullptr && Znwidgetevents != nullptr)
    Znwidgetevents->FocusIn(this);
}

void ZnWidget::FocusOut() {
  // The reverse of FocusIn: the widget is told before the base class runs, while the focused state
  // tested here still stands.
  if ((GetState() & kZnObjectStateFocused) != 0 && widget_ != nullptr && Znwidgetevents != nullptr)
    Znwidgetevents->FocusOut(this);
  ZnControl::FocusOut();
}

bool ZnWidget::KeyDown(ZnStringRef text, uint32_t code) {
  // The manager answers false on every path, even after scrolling, so the base control sees the
  // key too.
  if (widget_ != nullptr && GetEffectiveTool() == kToolBrowse && Znwidgetevents != nullptr &&
      Znwidgetevents->KeyDown(this, code))
    return true;
  return ZnControl::KeyDown(text, code);
}

bool ZnWidget::MouseMove(int32_t x, int32_t y) {
  const uint32_t tool = GetEffectiveTool();
  if (!IsVisible(false) && !GetEffectiveShowInvisibles()) return false;
  // Only the browse tool is stopped by a disabled control; under other tools the move still
  // reaches the base class.
  if (IsDisabled() && tool == kToolBrowse) return false;
  if (tool != kToolBrowse || DragOverEngine()) return ZnControl::MouseMove(x, y);
  SetMousePosition(x, y);
  if (widget_ == nullptr || Znwidgetevents == nullptr) return false;
  return Znwidgetevents->MouseMove(this, static_cast<int16_t>(x), static_cast<int16_t>(y));
}

void ZnWidget::MouseRelease() {
  if (GetEffectiveTool() != kToolBrowse || DragOverEngine()) {
    ZnControl::MouseRelease();
    return;
  }
  if (widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->MouseRelease(this);
}

bool ZnWidget::MouseDown(uint32_t button) {
  // Skips ZnControl as well, by naming ZnObject directly.
  if ((GetState() & kObjectStateDraggedInEditMode) != 0) return ZnObject::MouseDown(button);
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolBrowse) {
    if (widget_ == nullptr || Znwidgetevents == nullptr) return false;
    return Znwidgetevents->MouseDown(this, button);
  }
  if (tool == kToolPointer) {
    // The pressed bit pairs a press with its release under the pointer tool: a second press before
    // the release is refused, and MouseUp ignores a release without a press.
    if ((GetState() & kZnObjectStateMousePressed) != 0) return false;
    SetStateBits(true, kZnObjectStateMousePressed);
    if (button == 1)
      EditModeMouseDown(true);
    else
      SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
    return true;
  }
  // Tools other than browse and pointer only send the message; the pressed bit stays as it is, so
  // MouseUp has nothing to undo for them.
  SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
  return true;
}

bool ZnWidget::MouseUp(uint32_t button, uint32_t release) {
  if ((GetState() & kObjectStateDraggedInEditMode) != 0) return ZnObject::MouseUp(button, release);
  const uint32_t tool = GetEffectiveTool();
  if (tool == kToolBrowse) {
    if (widget_ == nullptr || Znwidgetevents == nullptr) return false;
    return Znwidgetevents->MouseUp(this, button, release != 0);
  }
  if (tool == kToolPointer) {
    if ((GetState() & kZnObjectStateMousePressed) == 0) return false;
    SetStateBits(false, kZnObjectStateMousePressed);
    if (button == 1) EndEditDrag(true, release != 0);
  }
  return true;
}

bool ZnWidget::MouseDoubleDown(uint32_t button) {
  // No tool is tested here: the manager does that and calls the ZnControl version itself when the
  // tool is not a browsing one.
  if (widget_ == nullptr || Znwidgetevents == nullptr) return false;
  return Znwidgetevents->MouseDoubleDown(this, button);
}

bool ZnWidget::MouseDoubleUp(uint32_t button) {
  if (widget_ == nullptr || Znwidgetevents == nullptr) return false;
  return Znwidgetevents->MouseDoubleUp(this, button);
}

void ZnWidget::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  // This name marks the widget timer. It is consumed even when no widget is left, so it does not
  // reach the base class as an ordinary message.
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    if (widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->Timer(this, name, parameters);
    return;
  }
  ZnControl::DeliverPendingMessage(name, parameters);
}

bool ZnWidget::Delete() {
  // If the base class refuses the deletion, the control lives on with its widget untouched.
  if (!ZnControl::Delete()) return false;
  ReleaseWidget();
  return true;
}

void ZnWidget::Recompute() {
  if (widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->ParentPropertyChanged(this);
}

void ZnWidget::Open() {
  // Opens are counted, and the widget hears only of the first. IsOpen is asked again after the
  // base call in case the control did not open.
  const bool first = !IsOpen();
  ZnControl::Open();
  if (first && IsOpen() && widget_ != nullptr && Znwidgetevents != nullptr)
    Znwidgetevents->ControlOpened(this);
}

void ZnWidget::Close() {
  // Read before the base call lowers the count. Going from 2 to 1 tells the widget nothing; going
  // from 1 to 0 closes it.
  const bool last = GetOpenCount() == 1;
  ZnControl::Close();
  if (last && widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->ControlClosed(this);
}

void ZnWidget::SetRectRaw(const ZnRectangle& rect) {
  // Compares the rectangle stored before with the one stored after, not with the argument, so a
  // value the base class adjusts is judged by its result. Setting the same rectangle again sends
  // nothing.
  const ZnRectangle old = GetRect();
  ZnControl::SetRectRaw(rect);
  const ZnRectangle& now = GetRect();
  const bool changed = old.x != now.x || old.y != now.y || old.width != now.width || old.height != now.height;
  if (changed && widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->GeometryChanged(this);
}

void ZnWidget::SetDisabled(ZnExecContext& context, uint32_t part, bool on) {
  const bool was = IsDisabled();
  ZnControl::SetDisabled(context, part, on);
  // Tells the widget only when the answer of IsDisabled has changed, not each time the property is
  // set.
  if (IsDisabled() != was) Recompute();
}

void ZnWidget::NotifyLayerToolChanged(uint32_t tool) {
  ZnControl::NotifyLayerToolChanged(tool);
  if (widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->ToolChanged(this, tool);
}

void ZnWidget::NotifyLayerVisibilityChanged(bool visible) {
  ZnControl::NotifyLayerVisibilityChanged(visible);
  if (widget_ != nullptr && Znwidgetevents != nullptr) Znwidgetevents->VisibilityChanged(this, visible);
}
