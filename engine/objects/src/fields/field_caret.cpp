// The engine's one caret: the field that shows it, its two rectangles (the
// second for the cursor of an input-method composition) and the x that up
// and down movement keep; placing it at the focused paragraph's caret,
// keeping it in view, and hiding it. A list field's caret is the frame of
// its focused line.
#include "objects/field.h"
#include "objects/looks.h"

#include <algorithm>

#include "engine/engine_globals.h"

// Turns the focused paragraph's caret into a card rectangle, scrolls the field until it is in
// view, clips it to the text area and keeps it in one record that the drawing code reads.
// ShowCaret picks the rectangle, PlaceCaret does the work, and HideCaret gives the record up. A
// change of place only asks for redraws, so the record must be right before the field next draws.
ZnFieldCaret Zncaret;

namespace {

bool IsEmptyRect(const ZnRectangle& rect) { return rect.width == 0 || rect.height == 0; }

}  // namespace

bool ZnField::OwnsCaret() const { return Zncaret.owner.Get() == this; }

bool ZnField::IsDropTarget() const { return (GetState() & kZnFieldStateDropTarget) != 0; }

void ZnField::HideCaret() {
  // A list field gets past this test even with nothing shown, because PlaceCaret can clear shown
  // and leave the field as owner.
  if (!IsOpen() || !OwnsCaret() || !(Zncaret.shown || HasFlag(kZnFieldFlagListBehavior))) return;
  Zncaret.shown = false;
  Zncaret.owner.Set(nullptr);
  RedrawIfVisible(Zncaret.primary);
  RedrawIfVisible(Zncaret.secondary);
}

void ZnField::ShowCaret(bool scroll, bool remember_x) {
  if (!IsOpen() || focused_ == nullptr) return;
  if (HasFlag(kZnFieldFlagListBehavior)) {
    const uint32_t height = focused_->GetHeight(fixed_height_);
    const ZnTextRect rect = {0, 0, focused_->GetWidth(), static_cast<int32_t>(height)};
    PlaceCaret(scroll, remember_x, rect, focused_top_, true);
    return;
  }
  // Emptied on each call, so DrawCaret skips the second rectangle unless a composition places it
  // again just below.
  Zncaret.secondary = {0, 0, 0, 0};
  int32_t start = 0, end = 0;
  if (GetCompositionRange(&start, &end) && end > start) {
    int32_t cursor = Zncomposition.start + Zncomposition.cursor, cursor_end = cursor;
    uint32_t number = 0;
    ZnParagraph* paragraph = FindParagraph(view_, &cursor, &cursor_end, &number);
    // The rectangle is placed from focused_top_, so it is right only for a cursor inside the
    // focused paragraph.
    if (paragraph == focused_) {
      const ZnTextRect rect = focused_->GetCaretRect(cursor, fixed_height_, false, 0);
      PlaceCaret(false, false, rect, focused_top_, false);
    }
  }
  const ZnTextRect rect = focused_->GetCaretRect(-1, fixed_height_, false, 0);
  PlaceCaret(scroll, remember_x, rect, focused_top_, true);
}

void ZnField::PlaceCaret(bool scroll, bool remember_x, ZnTextRect rect, int32_t paragraph_top, bool primary) {
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  if (list && Znlookandfeel != kLookWindows95) {
    rect.y -= 2;
    rect.height += 4;
  } else if (!list) {
    rect.y -= 1;
    rect.height += 2;
  }
  // Kept in paragraph coordinates, before margin and scroll are added, so that scrolling sideways
  // does not change it.
  if (remember_x) Zncaret.remembered_x = rect.x;
  const ZnRectangle& field_rect = GetRect();
  const int32_t border = GetBorderWidth();
  int32_t x = field_rect.x + border + rect.x + GetLeftMargin() - hscroll_ - 2;
  int32_t y = paragraph_top + border + field_rect.y + rect.y - 6;
  const ZnRectangle text = GetTextRect();
  if (scroll) {
    int32_t dv = 0;
    if (y < text.y + 1) dv = y - (text.y + 1);
    else if (y + rect.height > text.y + text.height) dv = y + rect.height - (text.y + text.height);
    bool scrolled = false;
    if (dv != 0) {
      const int32_t before = vscroll_;
      VScroll(dv, true);
      // Follows the distance really scrolled, not the one asked for, so y stays right if VScroll
      // moves less than dv.
      y -= vscroll_ - before;
      scrolled = vscroll_ != before;
    }
    if (!list) {
      int32_t dh = 0;
      const int32_t left = text.x + GetLeftMargin() - 2;
      if (x < left) {
        dh = x - left;
      } else if (x + rect.width > text.x + text.width) {
        dh = x + rect.width - (text.x + text.width);
      } else if (hscroll_ > 0) {
        // Takes back empty room right of the text. With a text area of 200, text_width_ 250,
        // margins of 8 and 8 and hscroll_ 100, 166 is filled and 34 unused, so dh is -34; the cap
        // at hscroll_ keeps the scroll from going below zero.
        const int32_t unused = text.width - (text_width_ + GetLeftMargin() + GetRightMargin() - hscroll_);
        if (unused > 0) dh = -std::min(unused, hscroll_);
      }
      if (dh != 0) {
        const int32_t before = hscroll_;
        HScroll(dh, true);
        x -= hscroll_ - before;
        scrolled = scrolled || hscroll_ != before;
      }
    }
    if (scrolled) UpdateScrollbars(!list);
  }
  const bool focused = (GetState() & kZnObjectStateFocused) != 0;
  bool shows = focused || IsDropTarget();
  if (!list && HasFlag(kZnFieldFlagLockText)) shows = false;
  if (shows && focused && !IsDropTarget() && !list && focused_ != nullptr && focused_->HasSelection() &&
      Znlookandfeel == kLookMacintosh)
    shows = false;
  ZnRectangle card = ZnRectangleIntersect(
      {static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(rect.width, 0)),
       static_cast<uint16_t>(std::max(rect.height, 0))},
      text);
  // With nothing to show, a primary caret clears shown but keeps the owner, while a secondary one
  // changes nothing.
  if (IsEmptyRect(card) || !IsOpen() || !shows) {
    if (primary) {
      if (OwnsCaret()) {
        RedrawIfVisible(Zncaret.primary);
        RedrawIfVisible(Zncaret.secondary);
      }
      if (OwnsCaret()) Zncaret.shown = false;
    }
    return;
  }
  if (list) {
    const int32_t inset = Znlookandfeel == kLookWindows95 ? 1 : 2;
    card.x = static_cast<int16_t>(text.x + inset);
    card.width = static_cast<uint16_t>(std::max(text.width - 2 * inset, 0));
  }
  ZnRectangle& slot = primary ? Zncaret.primary : Zncaret.secondary;
  // The old place must be redrawn before the slot is overwritten, or its image would stay on the
  // card.
  if (OwnsCaret() && Zncaret.shown) RedrawIfVisible(slot);
  slot = card;
  Zncaret.owner.Set(this);
  Zncaret.shown = true;
  RedrawIfVisible(slot);
}
