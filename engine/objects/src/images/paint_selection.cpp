// The select tool's selection on a bitmap being painted: the marquee, the
// lifted pixels moved, copied and stamped back, and the edits of the
// selection or the whole bitmap (clear, select all, paste, flip, rotate).
#include <algorithm>
#include <cstdlib>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/bitmap_edits.h"
#include "images/rotate.h"
#include "images/scale.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "paint_state.h"
#include "runtime/interface_settings.h"
#include "script/exec_context_ops.h"

namespace {

// Bits of Znmodifiers. In this tool shift keeps a new marquee square, and command makes a move
// leave a copy of the pixels behind.
constexpr uint16_t kModifierShift = 1;
constexpr uint16_t kModifierCommand = 2;

// The bitmap's bounds in its own coordinates, with the origin at 0, 0. The bitmap must not be
// null.
ZnRectangle WholeOf(const ZnImageBitmap* bitmap) {
  return {0, 0, static_cast<uint16_t>(bitmap->width), static_cast<uint16_t>(bitmap->height)};
}

// Asks the screen to send the image a delayed "internal" message. Without a screen nothing is
// scheduled, and a failed request only has its error dropped, so the gesture that asked for it
// carries on.
void ScheduleTick(ZnImage* image, uint32_t delay) {
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(image, ZnNAME("internal"), delay))
    ZnExecDropPendingError();
}

// x × a + d × (255 − a), divided by 255 and rounded.
uint32_t Blend(uint32_t x) { return (x + 128 + ((x + 128) >> 8)) >> 8; }

}  // namespace

// ---- Select tool gestures -------------------------------------------------------------------------

void ZnEditableImageRep::BeginSelectDrag() {
  // At most one image holds the paint selection. If another image holds it, that image's gesture
  // is ended before this one can take over.
  ZnImage* holder = ZnPaintGetSelectionHolder();
  if (holder != nullptr && holder != owner_) holder->EndPaintToolDrag();
  if (HasSelection()) {
    // The hit test uses the raw pointer position and snapping comes after it, so a coarse grid
    // cannot push a press that landed inside the selection out of it, or the reverse.
    if (ZnRectangleContainsPoint(selection_, BitmapX(current_x_), BitmapY(current_y_))) {
      ZnUtilSnapToGrid(&current_x_);
      ZnUtilSnapToGrid(&current_y_);
      previous_x_ = current_x_;
      previous_y_ = current_y_;
      BeginMoveSelection();
      return;
    }
    // The stored tool is copied first because CommitSelection resets it to 0. A press outside the
    // selection then gives the user back that tool and returns without starting a new marquee.
    const uint32_t previous_tool = ZnPaintGetPreviousTool();
    if (previous_tool != 0) {
      Zntool = previous_tool;
      CommitSelection();
      return;
    }
    CommitSelection();
  }
  ZnUtilSnapToGrid(&current_x_);
  ZnUtilSnapToGrid(&current_y_);
  // The snapped press point becomes the marquee's fixed corner, or its centre when the centred
  // setting is on. ContinueSelectDrag measures from it at each step.
  previous_x_ = current_x_;
  previous_y_ = current_y_;
  selection_ = {BitmapX(current_x_), BitmapY(current_y_), 1, 1};
  state_ |= kZnPaintStateSelection | kZnPaintStateDragging;
  ZnPaintSetSelectionHolder(owner_);
  ScheduleTick(owner_, Znmovespeed);
  Redraw(ToCard(selection_));
}

// Handles both kinds of drag. With the moving bit set the rectangle is shifted whole, otherwise it
// is rebuilt from the press point. The redraw covers the union of the old and new rectangles so
// that the place just left is painted again as well.
void ZnEditableImageRep::ContinueSelectDrag() {
  ZnUtilSnapToGrid(&current_x_);
  ZnUtilSnapToGrid(&current_y_);
  const ZnRectangle old = selection_;
  if ((state_ & kZnPaintStateMoving) != 0) {
    ZnRectangle moved = selection_;
    moved.x = static_cast<int16_t>(moved.x + current_x_ - previous_x_);
    moved.y = static_cast<int16_t>(moved.y + current_y_ - previous_y_);
    const ZnRectangle kept = ZnRectangleConstrainTo(moved, 0, 0, width_, height_);
    // The part of the move that the constraint took back is carried into the previous point, so
    // the pointer keeps its grip on the same spot. Take a selection at x 5 grabbed at 100 and
    // dragged to 90: moved.x is -5, and if it is held at 0, previous_x_ becomes 95. The selection
    // then stays put until the pointer is back past 95.
    previous_x_ = static_cast<int16_t>(current_x_ + kept.x - moved.x);
    previous_y_ = static_cast<int16_t>(current_y_ + kept.y - moved.y);
    selection_ = kept;
  } else {
    int32_t x = current_x_, y = current_y_;
    // Shift shortens the longer side to the shorter one and keeps the direction of the drag. From
    // (10, 10) to (30, 15), dx is 20 and dy is 5, so x becomes 15 and the marquee is 6 by 6
    // pixels, both ends included.
    if ((Znmodifiers & kModifierShift) != 0) {
      const int32_t dx = x - previous_x_, dy = y - previous_y_;
      if (std::abs(dy) < std::abs(dx)) {
        x = previous_x_ + (dx < 0 ? -std::abs(dy) : std::abs(dy));
      } else {
        y = previous_y_ + (dy < 0 ? -std::abs(dx) : std::abs(dx));
      }
    }
    int32_t far_x = previous_x_, far_y = previous_y_;
    // When centred, the far corner is the pointer mirrored through the press point: a press at 50
    // and a pointer at 70 put it at 30.
    if (ZnInterfaceGetPaintSettings().centered) {
      far_x = 2 * previous_x_ - x;
      far_y = 2 * previous_y_ - y;
    }
    ZnRectangle rect = {static_cast<int16_t>(std::min(far_x, x)), static_cast<int16_t>(std::min(far_y, y)),
                        static_cast<uint16_t>(std::abs(x - far_x) + 1), static_cast<uint16_t>(std::abs(y - far_y) + 1)};
    // The corners so far are in card coordinates, so the rectangle is clipped to the image's card
    // rectangle first and only then shifted by the origin into the bitmap's coordinates.
    rect = ZnRectangleIntersect(rect, owner_->GetRect());
    selection_ = {static_cast<int16_t>(rect.x - origin_x_), static_cast<int16_t>(rect.y - origin_y_), rect.width,
                  rect.height};
  }
  Redraw(ToCard(ZnRectangleUnion(old, selection_)));
}

// Ending a move keeps the floating pixels, so the selection can be dragged again. Ending a marquee
// drops any floating bitmap along with the lifted bit, because the new rectangle has lifted
// nothing yet.
void ZnEditableImageRep::EndSelectDrag() {
  if ((state_ & kZnPaintStateMoving) != 0) {
    state_ &= ~uint32_t{kZnPaintStateMoving};
  } else {
    ZnImageBitmapDestroy(floating_);
    floating_ = nullptr;
    state_ &= ~uint32_t{kZnPaintStateLifted};
  }
  // A marquee under 3 pixels on either side is treated as a plain click and dissolved.
  // BeginSelectDrag starts it at 1 by 1, so a press without a drag ends up here.
  if (selection_.width < 3 || selection_.height < 3) CommitSelection();
}

// The first move lifts the pixels, clearing the place they came from unless command is down. On a
// later move the pixels are already floating, so command stamps them where they are and the same
// pixels move on, leaving one copy for each such press.
void ZnEditableImageRep::BeginMoveSelection() {
  state_ |= kZnPaintStateMoving;
  const bool command = (Znmodifiers & kModifierCommand) != 0;
  if ((state_ & kZnPaintStateLifted) == 0) {
    LiftSelection(!command);
  } else if (command) {
    StampSelection();
  }
}

// Moves or copies the selected pixels into floating_, which this object owns. If the copy fails
// the bitmap is left untouched and the lifted bit stays unset, as the clearing comes only after
// the copy has succeeded.
void ZnEditableImageRep::LiftSelection(bool clear) {
  ZnImageBitmapDestroy(floating_);
  floating_ = nullptr;
  if (!ZnImageBitmapCopySubImage(bitmap_, selection_, &floating_)) {
    ZnExecDropPendingError();
    floating_ = nullptr;
    return;
  }
  // A floating selection holds straight pixels, as a pasted one does.
  ZnImageBitmapUnpremultiply(floating_);
  if (clear) {
    // The selection is cut to the bitmap because its signed position is cast to unsigned for the
    // clear; a negative x would turn into a huge column.
    const ZnRectangle part = ZnRectangleIntersect(selection_, WholeOf(bitmap_));
    if (part.width != 0 && part.height != 0)
      ZnImageBitmapClearRect(bitmap_, uint32_t(part.x), uint32_t(part.y), part.width, part.height);
  }
  state_ |= kZnPaintStateLifted;
}

// The floating pixels, straight, over the bitmap's premultiplied ones at
// the selection's place: the result is premultiplied again.
void ZnEditableImageRep::StampSelection() {
  if (floating_ == nullptr || bitmap_ == nullptr) return;
  // The selection and the floating bitmap can differ in size, so only the part common to both is
  // read. Rows and columns that fall outside the bitmap are skipped: with selection_.x at -3, the
  // first three source columns are not drawn.
  const uint32_t width = std::min<uint32_t>(selection_.width, floating_->width);
  const uint32_t height = std::min<uint32_t>(selection_.height, floating_->height);
  for (uint32_t sy = 0; sy < height; ++sy) {
    const int32_t y = selection_.y + int32_t(sy);
    if (y < 0 || y >= int32_t(bitmap_->height)) continue;
    const uint32_t* from = ZnImageBitmapRow(floating_, sy);
    uint32_t* to = ZnImageBitmapRow(bitmap_, uint32_t(y));
    for (uint32_t sx = 0; sx < width; ++sx) {
      const int32_t x = selection_.x + int32_t(sx);
      if (x < 0 || x >= int32_t(bitmap_->width)) continue;
      const uint32_t source = from[sx], alpha = source >> 24;
      if (alpha == 0) continue;
      const uint32_t destination = to[x];
      uint32_t blended = 0;
      // The source is multiplied by its alpha here, while the destination already carries its own.
      // A source of 200 with alpha 128 over 100 gives 200 × 128 + 100 × 127 = 38300, which Blend
      // turns into 150. The alpha channel takes the same formula with 255 as its source.
      for (uint32_t shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (source >> shift) & 0xFF, d = (destination >> shift) & 0xFF;
        blended |= Blend(s * alpha + d * (255 - alpha)) << shift;
      }
      blended |= Blend(255 * alpha + (destination >> 24) * (255 - alpha)) << 24;
      to[x] = blended;
    }
  }
  ZnImageBitmapCheckTransparency(bitmap_);
  state_ |= kZnPaintStateModified;
}

// ---- Selection operations ------------------------------------------------------------------------

bool ZnEditableImageRep::GetSelectionBitmap(ZnImageBitmap** r_bitmap) {
  *r_bitmap = nullptr;
  bool made = false;
  if (!HasSelection()) {
    made = ZnImageBitmapCopy(bitmap_, r_bitmap);
  } else if ((state_ & kZnPaintStateLifted) != 0 && floating_ != nullptr) {
    // Floating pixels are already straight, so this path returns before the conversion below.
    // Unpremultiplying them a second time would brighten every half-transparent colour. On success
    // the caller owns the new bitmap.
    made = ZnImageBitmapCopy(floating_, r_bitmap);
    if (made) return true;
  } else {
    made = ZnImageBitmapCopySubImage(bitmap_, selection_, r_bitmap);
  }
  if (!made) {
    ZnExecDropPendingError();
    return false;
  }
  ZnImageBitmapUnpremultiply(*r_bitmap);
  return true;
}

void ZnEditableImageRep::DrawSelection(ZnGContextRef context, bool scripted_drag) {
  if (!HasSelection()) return;
  const ZnRectangle card = ToCard(selection_);
  if ((state_ & kZnPaintStateLifted) != 0 && floating_ != nullptr) {
    ZnGImageRef image = nullptr;
    if (ZnImageBitmapCopyAsGImage(floating_, false, &image)) {
      ZnGContextDrawRectOfImage(context, image, {0, 0, float(selection_.width), float(selection_.height)},
                                {float(card.x), float(card.y), float(selection_.width), float(selection_.height)},
                                static_cast<ZnGImageFilter>(0));
      ZnGImageRelease(image);
    }
  }
  // A scripted drag shows the floating pixels but no outline.
  if (scripted_drag) return;
  // The marching ants: black and white dashes of four from the phase.
  ZnGContextSave(context);
  ZnGContextSetShouldAntialias(context, false);
  ZnGContextSetStrokeWidth(context, 1);
  ZnGContextSetStrokeCapStyle(context, kZnGCapStyleRound);
  ZnGContextSetStrokeJoinStyle(context, kZnGJoinStyleMiter);
  // The half-pixel inset centres the one-pixel stroke on the border pixels. A selection 10 wide at
  // x 20 is outlined from 20.5 to 29.5, which covers pixels 20 to 29.
  const ZnGRectangle outline = {card.x + 0.5f, card.y + 0.5f, card.width - 1.0f, card.height - 1.0f};
  // A solid white outline goes down first, so white shows through the gaps of the black dashes
  // drawn over it.
  ZnGContextSetStrokeRGBAColor(context, 1, 1, 1, 1);
  ZnGContextBeginPath(context);
  ZnGContextAddRectangle(context, outline);
  ZnGContextStroke(context);
  const float dashes[2] = {4, 4};
  ZnGContextSetStrokeDashes(context, float(Znpaintdashphase), dashes, 2);
  ZnGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
  ZnGContextBeginPath(context);
  ZnGContextAddRectangle(context, outline);
  ZnGContextStroke(context);
  ZnGContextRestore(context);
}

// Dissolves the selection, first stamping any floating pixels into the bitmap. selection_ keeps
// its values, which the redraw below relies on. The stored tool is reset to 0, so a caller that
// still needs it must read it beforehand.
void ZnEditableImageRep::CommitSelection() {
  if ((state_ & kZnPaintStateLifted) != 0) {
    StampSelection();
    ZnImageBitmapDestroy(floating_);
    floating_ = nullptr;
  }
  state_ &= ~uint32_t{kZnPaintStateSelection | kZnPaintStateLifted};
  if (ZnPaintGetSelectionHolder() == owner_) ZnPaintSetSelectionHolder(nullptr);
  Redraw(ToCard(selection_));
  ZnPaintSetPreviousTool(0);
}

// Clears the floating pixels when there are some, leaving the bitmap below them alone. Otherwise
// it clears the selected part of the bitmap, or all of it when nothing is selected. The selection
// itself remains.
void ZnEditableImageRep::ClearSelection() {
  if ((state_ & kZnPaintStateLifted) != 0 && floating_ != nullptr) {
    ZnImageBitmapClear(floating_);
  } else {
    const ZnRectangle part = ZnRectangleIntersect(HasSelection() ? selection_ : WholeOf(bitmap_), WholeOf(bitmap_));
    if (part.width != 0 && part.height != 0)
      ZnImageBitmapClearRect(bitmap_, uint32_t(part.x), uint32_t(part.y), part.width, part.height);
  }
  Redraw(ToCard(HasSelection() ? selection_ : WholeOf(bitmap_)));
}

void ZnEditableImageRep::SwitchToSelectTool() {
  // The tool is stored only on a real change, so a second call cannot overwrite it with the select
  // tool itself.
  if (Zntool != kZnPaintToolSelect) {
    ZnPaintSetPreviousTool(Zntool);
    Zntool = kZnPaintToolSelect;
  }
}

void ZnEditableImageRep::SelectAll() {
  SwitchToSelectTool();
  const uint32_t previous_tool = ZnPaintGetPreviousTool();
  if (HasSelection()) CommitSelection();
  // A commit forgets the tool to return to; select all keeps it.
  ZnPaintSetPreviousTool(previous_tool);
  state_ |= kZnPaintStateSelection | kZnPaintStateModified;
  selection_ = WholeOf(bitmap_);
  ScheduleTick(owner_, Znrepeatrate);
  ZnPaintSetSelectionHolder(owner_);
  ZnPaintSetEditedImage(owner_);
  // Taken after the commit, so the bitmap it finds already includes the pixels of the former
  // selection.
  TakeUndo();
  RedrawAll();
}

void ZnEditableImageRep::PasteBitmap(const ZnImageBitmap* bitmap) {
  SwitchToSelectTool();
  const uint32_t previous_tool = ZnPaintGetPreviousTool();
  ZnRectangle frame = WholeOf(bitmap_);
  if (HasSelection()) {
    // The old selection is remembered as the frame in which the pasted bitmap is centred; without
    // one the whole bitmap is the frame. A failed copy returns after the tool switch and the
    // commit, both of which stand.
    frame = selection_;
    CommitSelection();
  }
  ZnPaintSetPreviousTool(previous_tool);
  ZnImageBitmap* copy = nullptr;
  if (!ZnImageBitmapCopy(bitmap, &copy)) {
    ZnExecDropPendingError();
    return;
  }
  ZnImageBitmapDestroy(floating_);
  // The object keeps its own copy and the caller's bitmap is not touched. From here the pasted
  // pixels behave like lifted ones: they can be moved, and a commit stamps them.
  floating_ = copy;
  state_ |= kZnPaintStateSelection | kZnPaintStateLifted;
  selection_ = ZnRectangleCenterIn(frame, WholeOf(bitmap));
  ZnPaintSetSelectionHolder(owner_);
  RedrawAll();
}

void ZnEditableImageRep::Flip(bool horizontal) {
  if (bitmap_ == nullptr) return;
  if (!HasSelection()) selection_ = WholeOf(bitmap_);
  // With floating pixels, source is floating_ itself, flipped in place, and must not be destroyed.
  // Otherwise it is a temporary copy that is written back and freed. Flipping only reorders
  // pixels, so premultiplied ones need no conversion.
  const bool lifted = (state_ & kZnPaintStateLifted) != 0 && floating_ != nullptr;
  ZnImageBitmap* source = nullptr;
  if (lifted) {
    source = floating_;
  } else if (!ZnImageBitmapCopySubImage(bitmap_, selection_, &source)) {
    ZnExecDropPendingError();
    return;
  }
  // Horizontal reverses each row, vertical the order of the rows.
  ZnImageBitmapFlip(source, horizontal, !horizontal);
  if (!lifted) {
    ZnImageBitmapCopyRect(source, bitmap_, 0, 0, selection_.x, selection_.y, selection_.width, selection_.height);
    ZnImageBitmapDestroy(source);
  }
  RedrawAll();
}

void ZnEditableImageRep::Rotate(int16_t angle) {
  if (bitmap_ == nullptr) return;
  const bool had_selection = HasSelection();
  if (!had_selection) {
    // Without a selection, selection_ serves as a working rectangle for the whole bitmap, and no
    // selection bit is set. An existing selection is lifted first, so it turns as floating pixels.
    selection_ = WholeOf(bitmap_);
  } else if ((state_ & kZnPaintStateLifted) == 0) {
    LiftSelection(true);
  }
  const bool lifted = (state_ & kZnPaintStateLifted) != 0 && floating_ != nullptr;
  ZnImageBitmap* source = nullptr;
  if (!ZnImageBitmapCopy(lifted ? floating_ : bitmap_, &source)) {
    ZnExecDropPendingError();
    return;
  }
  if (!lifted) ZnImageBitmapUnpremultiply(source);
  if (lifted) {
    ZnImageBitmapClear(floating_);
  } else {
    ZnImageBitmapClearRect(bitmap_, uint32_t(selection_.x), uint32_t(selection_.y), selection_.width,
                           selection_.height);
  }
  // Both kinds of source are straight at this point. They are premultiplied for the rotation so
  // that smoothing does not mix in the colour of transparent pixels, and the result is made
  // straight again afterwards.
  ZnImageBitmapPremultiply(source);
  ZnImageBitmap* rotated = nullptr;
  const bool bilinear = owner_->GetResizeQuality() != kZnImageResizeNormal;
  const bool made = ZnImageBitmapRotate(source, angle, bilinear, 0, &rotated);
  ZnImageBitmapDestroy(source);
  if (!made) {
    ZnExecDropPendingError();
    return;
  }
  ZnImageBitmapUnpremultiply(rotated);
  // Only the box around the visible pixels is kept, which trims the empty corners a turn adds. If
  // nothing is visible there is nothing to place, and the method ends with a redraw.
  const ZnRectangle content = ZnImageBitmapContentBounds(rotated, 0);
  if (content.width == 0 || content.height == 0) {
    ZnImageBitmapDestroy(rotated);
    RedrawAll();
    return;
  }
  int32_t content_x = content.x, content_y = content.y;
  bool replaced = false;
  const bool lock_location = (owner_->GetFlags() & kZnControlFlagLockLocation) != 0;
  // Floating pixels, and images whose location is locked, keep the image's size and fit the result
  // inside it. In the other case the image itself takes the size of the result.
  if (lock_location || lifted) {
    // Centres the result on the old selection, then holds it inside the bitmap. A selection at x
    // 10 and 40 wide with content 60 wide gives 10 + (-20 / 2) = 0. If the content is wider than
    // the bitmap the limit goes negative, and the later maximum brings it back to 0.
    int32_t x = std::min<int32_t>(int32_t(bitmap_->width) - content.width,
                                  selection_.x + (int32_t(selection_.width) - content.width) / 2);
    int32_t y = std::min<int32_t>(int32_t(bitmap_->height) - content.height,
                                  selection_.y + (int32_t(selection_.height) - content.height) / 2);
    selection_.x = static_cast<int16_t>(std::max(x, 0));
    selection_.y = static_cast<int16_t>(std::max(y, 0));
    selection_.width = static_cast<uint16_t>(std::min<uint32_t>(bitmap_->width, content.width));
    selection_.height = static_cast<uint16_t>(std::min<uint32_t>(bitmap_->height, content.height));
    // Content larger than the bitmap is trimmed evenly. At 120 wide in a bitmap of 100, content_x
    // advances by 10, so 10 columns go on each side.
    if (content.width > selection_.width) content_x += (content.width - selection_.width) / 2;
    if (content.height > selection_.height) content_y += (content.height - selection_.height) / 2;
    // The floating bitmap is replaced only when it is too small for the new selection. A larger
    // one stays, already cleared above, and StampSelection reads no further than the selection's
    // size.
    if (lifted && (floating_->width < selection_.width || floating_->height < selection_.height)) {
      ZnImageBitmap* cleared = nullptr;
      if (ZnImageBitmapCreate(selection_.width, selection_.height, &cleared)) {
        ZnImageBitmapClear(cleared);
        ZnImageBitmapDestroy(floating_);
        floating_ = cleared;
      } else {
        ZnExecDropPendingError();
      }
    }
  } else {
    // The origin moves by half the change in size so that the image turns about its centre: at x
    // 100, going from 80 wide to 60 puts it at 110.
    origin_x_ = static_cast<int16_t>(origin_x_ + (int32_t(width_) - content.width) / 2);
    origin_y_ = static_cast<int16_t>(origin_y_ + (int32_t(height_) - content.height) / 2);
    width_ = content.width;
    height_ = content.height;
    selection_ = {0, 0, width_, height_};
    if (width_ != bitmap_->width || height_ != bitmap_->height) {
      ZnImageBitmap* cleared = nullptr;
      if (ZnImageBitmapCreate(width_, height_, &cleared)) {
        ZnImageBitmapClear(cleared);
        ZnImageBitmapDestroy(bitmap_);
        bitmap_ = cleared;
        // The undo copy belongs to the bitmap just destroyed and has its old size. It is dropped
        // here and taken again at the end, once the new bitmap holds the rotated pixels.
        ZnImageBitmapDestroy(undo_copy_);
        undo_copy_ = nullptr;
        replaced = true;
      } else {
        ZnExecDropPendingError();
      }
    }
  }
  // The floating selection takes the pixels straight, the bitmap
  // premultiplied; the bitmap's part keeps its place in the middle of the
  // old one.
  if (lifted) {
    ZnImageBitmapCopyRect(rotated, floating_, content_x, content_y, 0, 0, selection_.width, selection_.height);
  } else {
    ZnImageBitmapPremultiply(rotated);
    ZnImageBitmapCopyRect(rotated, bitmap_, content_x, content_y, selection_.x, selection_.y, selection_.width,
                          selection_.height);
  }
  ZnImageBitmapDestroy(rotated);
  if (replaced) TakeUndo();
  owner_->SetSizeAndInvalidate({origin_x_, origin_y_, width_, height_});
}
