// The field's layout: its text metrics from its paragraphs, the geometry of
// its text area, the scroll ranges and scrolling with "scrollbarDrag", its
// embedded scrollbars' values and places, the relayouts that property
// changes ask for, the formatted sizes and the pages of its text.
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/looks.h"
#include "objects/scrollbar.h"
#include "script/exec_context_ops.h"

namespace {

// Measures the field's paragraphs and turns the totals into visible sizes, scroll limits,
// scrollbar values and page breaks. RecomputeLayout fills the text metrics that the geometry and
// scrolling methods read, then UpdateScrollbars clamps the offsets and passes them to the bars.
// Relayout wraps this in the order measure, reset, scroll, redraw. Vertical scrolling is carried
// in cached paragraph tops that VScroll shifts, while horizontal scrolling enters through
// GetContentOriginX. The page methods fit lines into the visible height and change nothing in the
// field.
constexpr uint32_t kPropertyHScroll = 560;
constexpr uint32_t kPropertyVScroll = 561;

// A plain cast would wrap, turning a width of -1 into 65535; here it becomes 0.
uint16_t ClampU16(int32_t value) { return static_cast<uint16_t>(value < 0 ? 0 : value > 65535 ? 65535 : value); }

}  // namespace

// ---- Metrics -----------------------------------------------------------------------------

void ZnField::RecomputeLayout(bool force) {
  if (!IsOpen()) return;
  const uint16_t line_height = GetEffectiveTextHeight();
  // The maxima are rebuilt from zero, which is how the text width can shrink again after
  // RedrawParagraphRange has only let it grow.
  max_ascent_ = max_descent_ = text_width_ = 0;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    paragraph->Layout(force, false);
    const uint16_t width = ClampU16(paragraph->GetWidth());
    const uint16_t ascent = ClampU16(static_cast<int32_t>(paragraph->MaxAscent()));
    const uint16_t descent = ClampU16(static_cast<int32_t>(paragraph->MaxDescent()));
    if (width > text_width_) text_width_ = width;
    if (ascent > max_ascent_) max_ascent_ = ascent;
    if (descent > max_descent_) max_descent_ = descent;
  });
  if (HasFlag(kZnFieldFlagFixedLineHeight)) {
    fixed_height_ = line_height;
    // With fixed lines the ascent is what the descent leaves: a line of 20 with descent 5 gives
    // 15, and a descent larger than the line gives 0.
    max_ascent_ = static_cast<uint16_t>(line_height > max_descent_ ? line_height - max_descent_ : 0);
  } else {
    fixed_height_ = 0;
  }
  // Heights need a second pass because they depend on fixed_height_, settled only after the first.
  // The sum is 64 bits wide and capped, so a very long text cannot overflow it.
  int64_t height = 0;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) { height += paragraph->GetHeight(fixed_height_); });
  text_height_ = height > INT32_MAX ? INT32_MAX : static_cast<int32_t>(height);
  UpdateScrollbars(false);
  if (Znclickedfield.Get() == this) Znclickedfield.Set(nullptr);
}

// The cheap path after an edit in one paragraph: only the focused one is laid out, and
// text_height_ changes by the difference. From 40 to 55 adds 15. A paragraph without lines counts
// as 0 before.
void ZnField::RedrawParagraphRange(bool relayout, bool force, bool) {
  if (!relayout || focused_ == nullptr) return;
  const uint32_t before = focused_->GetLines() != nullptr ? focused_->GetHeight(fixed_height_) : 0;
  focused_->Layout(force, false);
  const uint32_t after = focused_->GetHeight(fixed_height_);
  if (after != before) text_height_ += static_cast<int32_t>(after) - static_cast<int32_t>(before);
  const int32_t width = focused_->GetWidth();
  if (width > text_width_) text_width_ = ClampU16(width);
  // The bars are touched only when the height changed or the paragraph is wider than the view.
  if (after != before || GetVisibleWidth() < width) UpdateScrollbars(false);
}

// ---- Geometry -----------------------------------------------------------------------------

ZnRectangle ZnField::GetTextRect() const {
  ZnRectangle rect = ZnRectangleInset(GetRect(), GetBorderWidth());
  const int32_t shadow = GetShadowOffset();
  if (HasFlag(kZnObjectFlagShadow) && shadow < rect.width && shadow < rect.height) {
    rect.width = ClampU16(rect.width - shadow);
    rect.height = ClampU16(rect.height - shadow);
  }
  if (HasFlag(kZnControlFlagHScrollbar)) {
    const int32_t bar = hscrollbar_ != nullptr ? hscrollbar_->GetRect().height : scrollbar_width_;
    // The bar shares one unit with the text rectangle: a height of 100 with a bar of 16 leaves 85.
    if (scrollbar_width_ < rect.height) rect.height = ClampU16(rect.height + 1 - bar);
  }
  if (HasFlag(kZnControlFlagVScrollbar)) {
    const int32_t bar = vscrollbar_ != nullptr ? vscrollbar_->GetRect().width : scrollbar_width_;
    rect.width = ClampU16(rect.width - (bar - 1));
  }
  return rect;
}

int32_t ZnField::GetVisibleWidth() const {
  const int32_t border = GetBorderWidth();
  int32_t width = GetRect().width;
  if (border != 0) width += 4 - 2 * border;
  if (HasFlag(kZnObjectFlagShadow)) width -= GetShadowOffset();
  if (HasFlag(kZnControlFlagVScrollbar))
    width -= vscrollbar_ != nullptr ? vscrollbar_->GetRect().width : scrollbar_width_;
  // Callers get either 0 or a size from 1 to 65534, never a negative one.
  return width < 1 || width > 65534 ? 0 : width;
}

int32_t ZnField::GetVisibleHeight() const {
  int32_t height = GetRect().height - 2 * GetBorderWidth();
  if (HasFlag(kZnObjectFlagShadow)) height -= GetShadowOffset();
  if (HasFlag(kZnControlFlagHScrollbar))
    height -= hscrollbar_ != nullptr ? hscrollbar_->GetRect().height : scrollbar_width_;
  return height < 1 || height > 65534 ? 0 : height;
}

int32_t ZnField::GetWrapWidth() const {
  const int32_t width = GetVisibleWidth() - GetLeftMargin() - GetRightMargin();
  // Margins wider than the view still leave a wrap width of 1, so wrapping never gets zero or
  // less.
  return width < 1 ? 1 : width;
}

// The horizontal offset is already subtracted here, so content x values must not subtract hscroll_
// again.
int32_t ZnField::GetContentOriginX() const { return GetRect().x + GetLeftMargin() + GetBorderWidth() - hscroll_ - 2; }

// Unlike the x origin this leaves out vscroll_, because paragraph tops such as focused_top_
// already include it; subtracting it here too would scroll twice.
int32_t ZnField::GetContentOriginY() const { return GetRect().y + GetBorderWidth() - 6; }

int32_t ZnField::GetHorizontalRange() const {
  const int32_t range = text_width_ + GetLeftMargin() + GetRightMargin() - 8;
  return range < 0 ? 0 : range;
}

int32_t ZnField::GetVerticalRange() const { return text_height_ + GetTopMargin() + GetBottomMargin() - 12; }

// Walks from the first visible paragraph, adding heights forwards and then subtracting them
// backwards, so nearby paragraphs are found quickly and distant ones cost a pass over the text. A
// paragraph outside the ring yields the starting top, which the caller cannot tell from a real
// answer.
int32_t ZnField::GetParagraphTop(const ZnParagraph* paragraph) const {
  if (view_ == nullptr || paragraph == nullptr) return GetTopMargin() - vscroll_;
  ZnParagraph* start = first_visible_ != nullptr ? first_visible_ : view_;
  int32_t top = first_visible_ != nullptr ? first_visible_top_ : GetTopMargin() - vscroll_;
  // Forwards from the first visible paragraph to the end of the text.
  int32_t y = top;
  for (ZnParagraph* each = start;;) {
    if (each == paragraph) return y;
    y += static_cast<int32_t>(each->GetHeight(fixed_height_));
    each = each->NextParagraph();
    if (each == view_) break;
  }
  // Backwards before it.
  y = top;
  for (ZnParagraph* each = start; each != view_;) {
    each = each->PrevParagraph();
    y -= static_cast<int32_t>(each->GetHeight(fixed_height_));
    if (each == paragraph) return y;
  }
  return top;
}

// ---- Scrolling -------------------------------------------------------------------------------

namespace {

// The page that a scroll shows: the text rectangle, as the border draws it.
ZnRectangle PageRect(const ZnField& field) {
  ZnRectangle page = field.GetTextRect();
  const int32_t border = field.GetBorderWidth();
  if (border == 0) {
    page.width = ClampU16(page.width - 1);
    page.height = ClampU16(page.height - 1);
  } else if (border > 1 && !field.HasFlag(kZnObjectFlagShowBorder)) {
    page.x = static_cast<int16_t>(page.x - 2);
    page.y = static_cast<int16_t>(page.y - 2);
    // Moving the origin by -2 and widening by 4 grows both sides by 2. With a scrollbar the width
    // gains only 2, so the edge next to the bar stays put.
    page.width = ClampU16(page.width + (field.HasFlag(kZnControlFlagVScrollbar) ? 2 : 4));
    page.height = ClampU16(page.height + (field.HasFlag(kZnControlFlagHScrollbar) ? 2 : 4));
  }
  return page;
}

// The largest offset is limit - page: for limit 300 and page 100, 250 becomes 200 and -5 becomes
// 0. Text that fits the page stays at 0.
int32_t Clamp(int32_t scroll, int32_t limit, int32_t page) {
  if (scroll < 0 || limit < page) return 0;
  if (scroll > limit - page) return limit - page;
  return scroll;
}

}  // namespace

bool ZnField::HScroll(int32_t delta, bool redraw) {
  const int32_t old = hscroll_;
  const ZnRectangle page = PageRect(*this);
  const int32_t limit = GetLeftMargin() + GetRightMargin() + text_width_ - 4;
  hscroll_ = Clamp(static_cast<int32_t>(int64_t{hscroll_} + delta), limit, page.width);
  // An unchanged offset sends no message and redraws nothing, so a call with delta 0 serves to
  // clamp again after the text or the field changed size.
  if (hscroll_ == old) return true;
  if (IsOpen() && redraw) RedrawAll();
  NotePropertyChanged(kPropertyHScroll);
  SendMessageWithNumber(ZnNAME("scrollbarDrag"), hscroll_);
  return true;
}

bool ZnField::VScroll(int32_t delta, bool redraw) {
  const int32_t old = vscroll_;
  ZnRectangle page = PageRect(*this);
  const int32_t border = GetBorderWidth();
  if (border > 1 && !HasFlag(kZnObjectFlagShowBorder) && (GetState() & kZnObjectStateFocused) != 0 &&
      (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0 && Znlookandfeel == kLookMacintosh)
    page = ZnRectangleInset(page, 1);
  const int32_t limit = GetTopMargin() + GetBottomMargin() + text_height_ - 12;
  vscroll_ = Clamp(static_cast<int32_t>(int64_t{vscroll_} + delta), limit, page.height);
  if (vscroll_ == old) return true;
  const int32_t change = vscroll_ - old;
  // Cached tops are positions in the view and must move with the scroll, or clicks and caret would
  // land in the wrong place. Scrolling from 40 to 100 takes a top of 10 to -50.
  first_visible_top_ -= change;
  focused_top_ -= change;
  selection_start_top_ -= change;
  if (IsOpen() && redraw) RedrawAll();
  NotePropertyChanged(kPropertyVScroll);
  SendMessageWithNumber(ZnNAME("scrollbarDrag"), vscroll_);
  return true;
}

// With value_only just the thumb moves; otherwise page, line and range are set as well, as is
// needed once sizes change. Each offset is clamped first, which may send "scrollbarDrag", and a
// direction without a bar is not clamped here.
void ZnField::UpdateScrollbars(bool value_only) {
  const double line = GetEffectiveTextHeight();
  if (hscrollbar_ != nullptr) {
    HScroll(0, true);
    const int32_t range = GetHorizontalRange();
    int32_t page = GetTextRect().width;
    int32_t value = hscroll_;
    // Text smaller than the view gives a thumb as long as the whole range, at 0.
    if (page > range) {
      page = range;
      value = 0;
    }
    if (value_only) {
      hscrollbar_->SetThumbPosition(value);
    } else {
      hscrollbar_->SetValues(value, page, line, range);
    }
  }
  if (vscrollbar_ != nullptr) {
    VScroll(0, true);
    const int32_t range = GetVerticalRange();
    int32_t page = GetTextRect().height;
    int32_t value = vscroll_;
    if (page >= range) {
      page = range;
      value = 0;
    }
    if (value_only) {
      vscrollbar_->SetThumbPosition(value);
    } else {
      vscrollbar_->SetValues(value, page, line, range);
    }
  }
}

void ZnField::LayoutScrollbars() {
  const int32_t shadow = HasFlag(kZnObjectFlagShadow) ? GetShadowOffset() : 0;
  const int32_t border = GetBorderWidth();
  // The inset leaves out one unit of the border, so the bars lie over its innermost line.
  const ZnRectangle base = border != 0 ? ZnRectangleInset(GetRect(), border - 1) : GetRect();
  const int32_t right = base.x + base.width;
  const int32_t bottom = base.y + base.height;
  for (ZnScrollbar* bar : {hscrollbar_, vscrollbar_}) {
    if (bar == nullptr) continue;
    bar->SetBorderWidth(Znlookandfeel == kLookWindows95 ? 0 : 2);
    const int32_t across = bar == hscrollbar_ ? bar->GetRect().height : bar->GetRect().width;
    // Only the two widths 16 and 20 follow the bar's own size; any other width is kept.
    if ((scrollbar_width_ == 20 || scrollbar_width_ == 16) && (across == 20 || across == 16))
      scrollbar_width_ = static_cast<uint16_t>(across);
  }
  const int32_t width = scrollbar_width_;
  if (hscrollbar_ != nullptr) {
    int32_t x = base.x;
    int32_t y = bottom - width;
    int32_t w = base.width;
    if (shadow > 0) {
      y -= shadow;
    } else if (shadow < 0) {
      // A negative shadow moves the left edge out, and subtracting it from the width below adds
      // the same amount, so the right edge stays.
      x += shadow;
    }
    w -= shadow;
    // The bars overlap by one unit at the corner. At base 200 by 100 with width 16 and no shadow,
    // the horizontal bar is 185 wide and ends at 185, while the vertical one starts at 184.
    if (vscrollbar_ != nullptr) w = w - width + 1;
    hscrollbar_->SetRect({static_cast<int16_t>(x), static_cast<int16_t>(y), ClampU16(w), ClampU16(width)});
  }
  if (vscrollbar_ != nullptr) {
    int32_t x = right - width;
    int32_t y = base.y;
    int32_t h = base.height;
    if (shadow > 0) {
      x -= shadow;
    } else if (shadow < 0) {
      y += shadow;
    }
    h -= shadow;
    if (hscrollbar_ != nullptr) h = h - width + 1;
    vscrollbar_->SetRect({static_cast<int16_t>(x), static_cast<int16_t>(y), ClampU16(width), ClampU16(h)});
  }
  UpdateScrollbars(false);
}

void ZnField::SyncScrollFromScrollbars() {
  // The thumb gives an absolute position and HScroll wants a distance, hence the subtraction.
  if (hscrollbar_ != nullptr) HScroll(static_cast<int32_t>(hscrollbar_->GetThumbPosition()) - hscroll_, true);
  if (vscrollbar_ != nullptr) VScroll(static_cast<int32_t>(vscrollbar_->GetThumbPosition()) - vscroll_, true);
}

void ZnField::SetRectRaw(const ZnRectangle& rect) {
  const uint16_t old_width = GetRect().width;
  // The new rectangle must be in place before the bars are laid out, since they are positioned
  // from GetRect. Only a width change lays out the text again, because wrapping depends on the
  // width and not on the height.
  ZnControl::SetRectRaw(rect);
  LayoutScrollbars();
  if (IsOpen() && rect.width != old_width) RecomputeLayout(true);
}

// ---- Relayouts ------------------------------------------------------------------------------

void ZnField::Relayout(bool force, int32_t dh, int32_t dv) {
  if (!IsOpen()) return;
  RecomputeLayout(force);
  if (force) ResetView();
  // The scrolls follow the measuring because their limits come from the new text size; they leave
  // the drawing to the single RedrawAll at the end.
  HScroll(dh, false);
  VScroll(dv, false);
  UpdateScrollbars(true);
  RedrawAll();
}

// The offsets are copied as arguments before Relayout runs and are then added as distances, so
// this returns to the old place only if ResetView has put both offsets back to zero.
void ZnField::RelayoutKeepingScroll() { Relayout(true, hscroll_, vscroll_); }

void ZnField::RelayoutToTop() { Relayout(true, 0, 0); }

// Without force ResetView is skipped, so the offsets stay, apart from clamping.
void ZnField::LightRelayout() { Relayout(false, 0, 0); }

void ZnField::SyncScrollbarFlags() {
  const uint32_t copied = kZnObjectFlagThreeD | kZnObjectFlagOpaque | kZnObjectFlagDisabled;
  for (ZnScrollbar* bar : {hscrollbar_, vscrollbar_}) {
    if (bar == nullptr) continue;
    // Clearing first lets a flag that was turned off in the field go off in the bar too.
    bar->SetFlagBits(false, copied);
    bar->SetFlagBits(true, GetFlags() & copied);
  }
}

// ---- Formatted sizes and pages -------------------------------------------------------------------

int32_t ZnField::GetFormattedWidth() const {
  if (!IsOpen()) return 0;
  // The difference between the outer and visible width adds the room that border, shadow and bar
  // take. A wrapping field takes the vertical bar's share out again below.
  int32_t width = text_width_ + GetLeftMargin() + GetRightMargin() + (GetRect().width - GetVisibleWidth());
  if (HasFlag(kZnControlFlagVScrollbar) && !HasFlag(kZnFieldFlagDontWrap))
    width -= vscrollbar_ != nullptr ? vscrollbar_->GetRect().width : scrollbar_width_;
  return width;
}

int32_t ZnField::GetFormattedHeight() const {
  if (!IsOpen()) return 0;
  return text_height_ + GetTopMargin() + GetBottomMargin() + (GetRect().height - GetVisibleHeight()) - 12;
}

namespace {

// Fits a paragraph's lines, from a line on, into the room left on a page:
// the top space first (at the paragraph's first line), then each whole line,
// then the bottom space after the last. The line that did not fit, or null
// when all did; the positions the fitted lines hold are added to *x_count.
ZnLine* FitLines(const ZnParagraph* paragraph, ZnLine* from, uint16_t fixed, int32_t* x_remaining, int32_t* x_count) {
  if (paragraph->IsHidden()) return nullptr;
  ZnLine* lines = paragraph->GetLines();
  if (lines == nullptr) return nullptr;
  ZnLine* line = from != nullptr ? from : lines;
  // Top space is charged only where the paragraph begins, not when it continues on a later page.
  if (line == lines) *x_remaining -= paragraph->TopSpace();
  for (;;) {
    const int32_t height = fixed != 0 ? fixed : static_cast<int32_t>(line->HeightRounded());
    if (height > *x_remaining) return line;
    *x_remaining -= height;
    int32_t start = 0;
    int32_t length = 0;
    line->GetRange(&start, &length);
    *x_count += length;
    line = line->NextLine();
    if (line == lines) break;
  }
  *x_remaining -= paragraph->BottomSpace();
  // Bottom space never pushes a fitted line off the page: with 30 left, two lines of 10 and a
  // bottom space of 15 give -5, which becomes 0, a full page.
  if (*x_remaining < 0) *x_remaining = 0;
  return nullptr;
}

}  // namespace

std::vector<int32_t> ZnField::GetPageHeights() const {
  std::vector<int32_t> pages;
  if (!IsOpen() || view_ == nullptr) return pages;
  const int32_t page = GetVisibleHeight();
  const uint16_t fixed = HasFlag(kZnFieldFlagFixedLineHeight) ? fixed_height_ : 0;
  int32_t remaining = page;
  int32_t count = 0;
  const ZnParagraph* paragraph = view_;
  ZnLine* from = nullptr;
  for (;;) {
    const int32_t before = remaining;
    ZnLine* missed = FitLines(paragraph, from, fixed, &remaining, &count);
    if (missed != nullptr) {
      if (before == page) {
        pages.push_back(static_cast<int32_t>(paragraph->GetHeight(fixed)));
      } else {
        // The page gets the height actually used. With 60 of 100 left and lines of 25, two fit, 10
        // remain, 90 is recorded and the third line opens the next page.
        pages.push_back(page - remaining);
        remaining = page;
        from = missed == paragraph->GetLines() ? nullptr : missed;
        continue;
      }
    }
    from = nullptr;
    paragraph = paragraph->NextParagraph();
    if (paragraph == view_) break;
  }
  // A last page that took nothing is not recorded, and a text of one paragraph reports the full
  // page height.
  if (remaining != page) pages.push_back(view_->NextParagraph() == view_ ? page : page - remaining);
  return pages;
}

std::vector<std::pair<int32_t, int32_t>> ZnField::GetPageRanges() const {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  if (!IsOpen() || view_ == nullptr) return ranges;
  const int32_t page = GetVisibleHeight();
  const uint16_t fixed = HasFlag(kZnFieldFlagFixedLineHeight) ? fixed_height_ : 0;
  int32_t remaining = page;
  int32_t counted = 0;
  // Positions count from 1 and both ends are included, so a page ending at 40 is followed by one
  // starting at 41.
  int32_t page_start = 1;
  const ZnParagraph* paragraph = view_;
  ZnLine* from = nullptr;
  for (;;) {
    const int32_t before = remaining;
    ZnLine* missed = FitLines(paragraph, from, fixed, &remaining, &counted);
    if (missed == nullptr) {
      // Each paragraph that fits to its end takes one position beyond its lines: lengths 5 and 7
      // on one page give 5 + 1 + 7 + 1 = 14 and the range 1 to 14.
      counted += 1;
    } else {
      ranges.emplace_back(page_start, counted);
      page_start = counted + 1;
      if (before != page) {
        remaining = page;
        from = missed == paragraph->GetLines() ? nullptr : missed;
        continue;
      }
    }
    from = nullptr;
    paragraph = paragraph->NextParagraph();
    if (paragraph == view_) break;
  }
  if (remaining != page) ranges.emplace_back(page_start, counted);
  return ranges;
}
