// The editable picture: its representation operations, the mouse events
// an image being painted hands it, the gesture framework that runs the
// tool in force, and the one step of undo.
#include "objects/editable_image_rep.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/image.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "paint_state.h"
#include "script/exec_context_ops.h"

bool Znpaintscripteddrag = false;
uint8_t Znpaintdashphase = 0;

namespace {

// The reference lives inside a function so that it is constructed at first use, not during static
// initialization.
ZnObjectRef& EditedImage() {
  static ZnObjectRef image;
  return image;
}
ZnObjectRef& SelectionHolder() {
  static ZnObjectRef image;
  return image;
}
uint32_t g_previous_tool = 0;

}  // namespace

ZnImage* ZnPaintGetEditedImage() { return ZnImage::From(EditedImage().Get()); }
void ZnPaintSetEditedImage(ZnImage* image) { EditedImage().Set(image); }
ZnImage* ZnPaintGetSelectionHolder() { return ZnImage::From(SelectionHolder().Get()); }
void ZnPaintSetSelectionHolder(ZnImage* image) { SelectionHolder().Set(image); }
uint32_t ZnPaintGetPreviousTool() { return g_previous_tool; }
void ZnPaintSetPreviousTool(uint32_t tool) { g_previous_tool = tool; }

ZnEditableImageRep::ZnEditableImageRep(ZnImage* owner, const ZnImageBitmap* bitmap) : owner_(owner) {
  // A failed copy does not fail the construction: the pending error is dropped and the rep stays
  // without a bitmap, whereupon GetGeometry and both lock methods return false.
  if (!ZnImageBitmapCopy(bitmap, &bitmap_)) {
    ZnExecDropPendingError();
    bitmap_ = nullptr;
  }
  SetRect(owner->GetRect());
}

ZnEditableImageRep::~ZnEditableImageRep() {
  ZnImageBitmapDestroy(bitmap_);
  ZnImageBitmapDestroy(floating_);
  ZnImageBitmapDestroy(undo_copy_);
  ZnImageBitmapDestroy(snapshot_);
  ZnImageBitmapDestroy(lock_copy_);
  FreeMask();
}

// ---- Representation operations ---------------------------------------------------------------

bool ZnEditableImageRep::GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) {
  if (index != 0) return false;
  *r_milliseconds = 0;
  return true;
}

bool ZnEditableImageRep::LockBitmapFrame(uint32_t index, double, ZnImageBitmap** r_bitmap) {
  // One bitmap lock can be held at a time; a second one fails until UnlockBitmapFrame has cleared
  // lock_copy_.
  if (index != 0 || bitmap_ == nullptr || lock_copy_ != nullptr) return false;
  ZnImageBitmap* copy = nullptr;
  if (!ZnImageBitmapCopy(bitmap_, &copy)) return false;
  // The caller gets unpremultiplied pixels, so the conversion is done on a copy. Changes made to
  // that copy do not reach bitmap_.
  ZnImageBitmapUnpremultiply(copy);
  lock_copy_ = copy;
  *r_bitmap = copy;
  ZnImageRepRetain(this);
  return true;
}

void ZnEditableImageRep::UnlockBitmapFrame(uint32_t, ZnImageBitmap* bitmap) {
  // Only the very bitmap handed out ends the lock; any other pointer is ignored and the reference
  // is kept.
  if (bitmap == nullptr || bitmap != lock_copy_) return;
  ZnImageBitmapDestroy(lock_copy_);
  lock_copy_ = nullptr;
  // This pairs with the retain in LockBitmapFrame and comes last, after the final use of a member.
  ZnImageRepRelease(this);
}

bool ZnEditableImageRep::LockImageFrame(uint32_t index, double, ZnGImageFrame* r_frame) {
  if (index != 0 || bitmap_ == nullptr) return false;
  ZnGRaster raster = {};
  ZnImageBitmapGetRaster(bitmap_, true, &raster);
  ZnGImageRef image = nullptr;
  // The image shares the pixels of bitmap_ instead of copying them, so the frame must be unlocked
  // before bitmap_ is replaced or destroyed. The retain below keeps the rep alive for that time.
  if (!ZnGImageCreateWithRasterNoCopy(raster, &image)) return false;
  *r_frame = {image, 1.0f, 1.0f};
  ZnImageRepRetain(this);
  return true;
}

void ZnEditableImageRep::UnlockImageFrame(uint32_t index, ZnGImageFrame* frame) {
  if (index != 0) return;
  ZnGImageRelease(frame->image);
  frame->image = nullptr;
  ZnImageRepRelease(this);
}

bool ZnEditableImageRep::GetGeometry(uint32_t* r_width, uint32_t* r_height) {
  if (bitmap_ == nullptr) return false;
  *r_width = bitmap_->width;
  *r_height = bitmap_->height;
  return true;
}

bool ZnEditableImageRep::GetMetadata(ZnImageMetadata* r_metadata) {
  *r_metadata = metadata_;
  return true;
}

// Only the placement changes here; bitmap_ keeps its size.
void ZnEditableImageRep::SetRect(const ZnRectangle& rect) {
  origin_x_ = rect.x;
  origin_y_ = rect.y;
  width_ = rect.width;
  height_ = rect.height;
}

// ---- Helpers ------------------------------------------------------------------------------------

// The tool of the owner's stack; an image on no stack follows the global
// tool.
uint32_t ZnEditableImageRep::Tool() const {
  return owner_->GetStackObject() != nullptr ? owner_->GetEffectiveTool() : Zntool;
}

ZnRectangle ZnEditableImageRep::ToCard(const ZnRectangle& rect) const {
  // Adds the image's origin: with an origin of 100, 50 a rectangle at 10, 20 lands at 110, 70.
  return {static_cast<int16_t>(rect.x + origin_x_), static_cast<int16_t>(rect.y + origin_y_), rect.width,
          rect.height};
}

void ZnEditableImageRep::Redraw(const ZnRectangle& card_rect) {
  // An empty rectangle means that a gesture step touched nothing, so the owner is not asked to
  // redraw.
  if (card_rect.width != 0 && card_rect.height != 0) owner_->RedrawRect(card_rect);
}

void ZnEditableImageRep::RedrawAll() { owner_->RedrawRect({origin_x_, origin_y_, width_, height_}); }

// The undo list gets a record that carries just the kind of step; the pixels are kept here in
// undo_copy_. When the copy fails undo_copy_ stays null, and Undo then does nothing.
void ZnEditableImageRep::TakeUndo() {
  ZnUndoList* undo = ZnUndoList::Get();
  if (undo != nullptr) {
    undo->Clear();
    auto* record = new (std::nothrow) ZnUndoRecord;
    if (record != nullptr) {
      record->kind = kZnUndoPaint;
      busy_ = true;
      undo->Add(owner_, record);
      busy_ = false;
    }
  }
  ZnImageBitmapDestroy(undo_copy_);
  undo_copy_ = nullptr;
  if (bitmap_ != nullptr && !ZnImageBitmapCopy(bitmap_, &undo_copy_)) {
    ZnExecDropPendingError();
    undo_copy_ = nullptr;
  }
}

// ---- Mouse events ---------------------------------------------------------------------------------

ZnPaintState& ZnPaintGetState() {
  // One state serves all editable images, so the erasing flag set by a press must be cleared when
  // its gesture ends.
  static ZnPaintState state;
  return state;
}

// True means that the move was used up here, by a running drag or by a selection under the select
// tool. With any other tool a selection left over is committed first, and the caller goes on as if
// there had been none.
bool ZnEditableImageRep::SetPoint(int32_t x, int32_t y) {
  current_x_ = static_cast<int16_t>(x);
  current_y_ = static_cast<int16_t>(y);
  if ((state_ & (kZnPaintStateDragging | kZnPaintStateMoving)) != 0) {
    ContinueDrag();
    return true;
  }
  if (!HasSelection()) return false;
  if (Tool() == kZnPaintToolSelect) return true;
  CommitSelection();
  return false;
}

bool ZnEditableImageRep::MouseDown(uint32_t button) {
  if (button != 1 && button != 3) return false;
  // Set only when a gesture starts: during a polygon the flag still has to tell which button began
  // it, for the comparison below.
  if (button == 3 && !IsDragging()) ZnPaintGetState().erasing = true;
  if (IsDragging()) {
    // Only the polygon keeps its gesture across presses.
    const std::vector<ZnPaintPoint>& points = ZnPaintGetState().points;
    const bool at_first = !points.empty() && points[0].x == current_x_ && points[0].y == current_y_;
    // True when the button is not the one that began the polygon: button 1 while erasing, or
    // button 3 while not erasing.
    const bool other_button = (button == 1) == ZnPaintGetState().erasing;
    if (at_first || other_button) {
      // Pressing on the first corner adds it once more to close the outline; the other button ends
      // the polygon where it stands.
      if (at_first) AppendPoint(current_x_, current_y_);
      EndDrag();
      ZnPaintGetState().erasing = false;
    } else if (points.size() + 1 < ZnPaintGetState().points_capacity) {
      AppendPoint(current_x_, current_y_);
      // The snapshot is taken anew so that it includes the edges drawn up to this corner.
      ZnImageBitmapDestroy(snapshot_);
      snapshot_ = nullptr;
      if (!ZnImageBitmapCopy(bitmap_, &snapshot_)) {
        ZnExecDropPendingError();
        snapshot_ = nullptr;
      }
      // ContinueDrag leaves the previous point alone for the polygon, so the new corner has to be
      // stored here as the start of the next edge.
      previous_x_ = current_x_;
      previous_y_ = current_y_;
    }
    return true;
  }
  // A polygon spans several presses, so the pointer is grabbed for its whole length; EndDrag
  // releases it.
  if (Tool() == kZnPaintToolPolygon && Znscreen != nullptr) {
    ZnStack* stack = ZnStack::From(owner_->GetStackObject());
    if (stack != nullptr) Znscreen->GrabPointer(stack->GetWindow());
  }
  BeginDrag();
  return true;
}

bool ZnEditableImageRep::MouseUp(uint32_t) {
  const uint32_t tool = Tool();
  if (tool == kZnPaintToolBrowse || tool == kZnPaintToolHelp || tool == kZnPaintToolImage ||
      tool == kZnPaintToolPointer)
    return false;
  // Releasing the button does not end a polygon; a press in MouseDown or a double click does.
  if (tool == kZnPaintToolPolygon) return true;
  if ((state_ & (kZnPaintStateDragging | kZnPaintStateMoving)) != 0) EndDrag();
  // Cleared after EndDrag, which still reads the flag to decide whether to draw the line a last
  // time.
  ZnPaintGetState().erasing = false;
  return true;
}

bool ZnEditableImageRep::MouseDoubleDown(uint32_t button) {
  // MouseDoubleUp uses this same test, so a double click is claimed only while a polygon is in
  // progress.
  return IsDragging() && (button == 1 || (button == 3 && ZnPaintGetState().erasing)) && Tool() == kZnPaintToolPolygon;
}

bool ZnEditableImageRep::MouseDoubleUp(uint32_t button) {
  if (!MouseDoubleDown(button)) return false;
  EndDrag();
  ZnPaintGetState().erasing = false;
  return true;
}

// ---- Gestures ---------------------------------------------------------------------------------------

void ZnEditableImageRep::BeginDrag() {
  ZnPaintSetEditedImage(owner_);
  const uint32_t tool = Tool();
  previous_x_ = current_x_;
  previous_y_ = current_y_;
  ZnImage* holder = ZnPaintGetSelectionHolder();
  // A selection held by another image is finished before this one starts its own.
  if (holder != nullptr && holder != owner_ && tool == kZnPaintToolSelect) holder->EndPaintToolDrag();
  state_ |= kZnPaintStateModified;
  // Taken before any tool paints, so that the copy holds the picture as it was before the gesture.
  TakeUndo();
  ZnRectangle touched = {0, 0, 0, 0};
  switch (tool) {
    case kZnPaintToolBrush:
    case kZnPaintToolEraser:
    case kZnPaintToolSpray:
      // The mask must exist before the first stroke and lasts until EndDrag frees it.
      InitMask();
      touched = PaintBrushStroke(tool);
      state_ |= kZnPaintStateDragging;
      break;
    case kZnPaintToolBucket: {
      const ZnRectangle rect = owner_->GetRect();
      // The fill is complete with the press: no dragging flag is set, so no drag follows from it.
      // A press outside the image fills nothing.
      if (ZnRectangleContainsPoint(rect, current_x_, current_y_)) BucketFill();
      touched = rect;
      break;
    }
    case kZnPaintToolPencil:
      state_ |= kZnPaintStateDragging;
      touched = DrawPencil();
      break;
    case kZnPaintToolLine:
    case kZnPaintToolOval:
    case kZnPaintToolRectangle:
    case kZnPaintToolRoundRect:
    case kZnPaintToolRegularPolygon:
      BeginShape();
      touched = DrawShapeStep(tool);
      break;
    case kZnPaintToolPolygon:
      BeginShape();
      touched = DrawLine(true);
      StartPoints();
      state_ |= kZnPaintStateDragging;
      break;
    case kZnPaintToolCurve:
      // Nothing is drawn yet, so touched stays empty and Redraw skips it.
      StartPoints();
      state_ |= kZnPaintStateDragging;
      break;
    case kZnPaintToolSelect: BeginSelectDrag(); return;
    default: break;
  }
  Redraw(touched);
}

void ZnEditableImageRep::ContinueDrag() {
  // The tool is asked for again in each phase, so it has to stay the same from BeginDrag to
  // EndDrag; otherwise the gesture would end on the path of another tool.
  const uint32_t tool = Tool();
  ZnRectangle touched = {0, 0, 0, 0};
  switch (tool) {
    case kZnPaintToolBrush:
    case kZnPaintToolEraser:
    case kZnPaintToolSpray:
      touched = PaintBrushStroke(tool);
      // Freehand tools move the previous point along, so the next step starts where this one
      // stopped. The line and the shapes keep it at the press, since each step draws them again
      // from there.
      previous_x_ = current_x_;
      previous_y_ = current_y_;
      break;
    case kZnPaintToolPencil:
      touched = DrawPencil();
      previous_x_ = current_x_;
      previous_y_ = current_y_;
      break;
    case kZnPaintToolCurve: touched = ContinueCurve(); break;
    case kZnPaintToolLine: touched = DrawLine(true); break;
    case kZnPaintToolPolygon: touched = DrawLine(false); break;
    case kZnPaintToolOval:
    case kZnPaintToolRectangle:
    case kZnPaintToolRoundRect:
    case kZnPaintToolRegularPolygon: touched = DrawShapeStep(tool); break;
    case kZnPaintToolSelect: ContinueSelectDrag(); return;
    default: break;
  }
  Redraw(touched);
}

void ZnEditableImageRep::EndDrag() {
  // Cleared before the branches because several of them return early.
  state_ &= ~uint32_t{kZnPaintStateDragging};
  const uint32_t tool = Tool();
  switch (tool) {
    case kZnPaintToolBrush:
    case kZnPaintToolEraser:
    // These tools return without FreeSnapshot; the mask is what they have to give back.
    case kZnPaintToolSpray: FreeMask(); return;
    case kZnPaintToolLine:
      if (!ZnPaintGetState().erasing) Redraw(DrawLine(true));
      break;
    case kZnPaintToolOval:
    case kZnPaintToolRectangle:
    case kZnPaintToolRoundRect:
    case kZnPaintToolRegularPolygon: Redraw(DrawShapeStep(tool)); break;
    case kZnPaintToolPolygon:
      ZnImageBitmapDestroy(snapshot_);
      snapshot_ = nullptr;
      // Ends the grab that MouseDown made for the polygon.
      if (Znscreen != nullptr) Znscreen->UngrabPointer();
      EndCurve();
      return;
    case kZnPaintToolCurve: EndCurve(); return;
    case kZnPaintToolSelect: EndSelectDrag(); return;
    default: break;
  }
  FreeSnapshot();
}

// ---- Undo --------------------------------------------------------------------------------------

void ZnEditableImageRep::Undo() {
  if (IsDragging() || undo_copy_ == nullptr) return;
  ZnImageBitmap* copy = nullptr;
  // The current picture is copied before anything is destroyed, so a failure leaves both bitmaps
  // as they were.
  if (!ZnImageBitmapCopy(bitmap_, &copy)) {
    ZnExecDropPendingError();
    return;
  }
  ZnImageBitmapDestroy(bitmap_);
  bitmap_ = undo_copy_;
  // The two pictures change places, so a second Undo brings the undone painting back.
  undo_copy_ = copy;
  RedrawAll();
}

void ZnEditableImageRep::FreeUndo() {
  ZnImageBitmapDestroy(undo_copy_);
  // With the pointer null, a later Undo returns at once.
  undo_copy_ = nullptr;
}
