// Drawing a laid-out paragraph: its background, for each line in the clip
// the selection fills, the list label and the runs, the frame of found
// text and the underlines of an input-method composition; then its border
// and the grid lines of hGrid and vGrid.
#include <algorithm>
#include <cmath>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/looks.h"
#include "objects/paragraph.h"
#include "render/drawing_context.h"

namespace {

// Clamping comes before the cast, since converting a floating-point value that does not fit an
// integer type is undefined in C++. A box far outside the 16-bit range ends at the limit and does
// not wrap to the other side.
int16_t Clamp16(double value) { return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0)); }
uint16_t ClampSize(double value) { return static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0)); }

ZnRectangle RectOf(double x, double y, double width, double height) {
  return {Clamp16(x), Clamp16(y), ClampSize(width), ClampSize(height)};
}
ZnRectangle RectOf(const ZnTextRect& rect) { return RectOf(rect.x, rect.y, rect.width, rect.height); }

// A colour packed as 0xAARRGGBB, each channel widened by 257.
ZnColor Unpack(uint32_t packed) {
  return ZnColor{static_cast<uint16_t>(((packed >> 16) & 0xFF) * 257), static_cast<uint16_t>(((packed >> 8) & 0xFF) * 257),
                 static_cast<uint16_t>((packed & 0xFF) * 257), 0};
}

// A paragraph without a field draws in black, whatever colour index is asked for.
void SetColor(const ZnField* field, ZnDrawingContext& context, uint32_t index) {
  if (field != nullptr) field->SetDrawingColor(context, index, false);
  else context.SetForeground(context.GetBlack());
}

// Compares the upper 8 bits of each channel, so 0x1234 and 0x12FF count as equal.
bool SameColor(const ZnColor& a, const ZnColor& b) {
  return (a.red >> 8) == (b.red >> 8) && (a.green >> 8) == (b.green >> 8) && (a.blue >> 8) == (b.blue >> 8);
}

int32_t LineStart(const ZnLine* line) {
  int32_t start = 0, length = 0;
  line->GetRange(&start, &length);
  return start;
}
int32_t LineEnd(const ZnLine* line) {
  int32_t start = 0, length = 0;
  line->GetRange(&start, &length);
  return start + length;
}

}  // namespace

// The field's view is the head of the paragraph ring. A paragraph without a field is both first
// and last.
bool ZnParagraph::IsFieldFirst() const { return owner_ == nullptr || owner_->GetView() == this; }
bool ZnParagraph::IsFieldLast() const { return owner_ == nullptr || owner_->GetView() == NextParagraph(); }

// ---- Selection of one line ------------------------------------------------------------------

ZnRectangle ZnParagraph::DrawLineSelection(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top,
                                           int32_t height, int32_t box_x, int32_t box_width, int32_t paragraph_y) {
  const bool list = owner_ != nullptr && owner_->HasFlag(kZnFieldFlagListBehavior);
  const bool first_line = line == lines_, last_line = line->NextLine() == lines_;
  bool from_start = (state_ & kZnParagraphWholeFromStart) != 0;
  bool to_end = (state_ & kZnParagraphWholeToEnd) != 0;
  // Outside list behaviour the space above the field's first paragraph and below its last one is
  // not filled, even if the selection takes in the whole text.
  if (!list && first_line && IsFieldFirst()) from_start = false;
  if (!list && last_line && IsFieldLast()) to_end = false;
  int32_t s = 0, e = 0;
  GetSelectionRange(&s, &e);
  const int32_t line_start = LineStart(line), line_end = LineEnd(line);
  // A selection starting exactly at the end of a line belongs to the next line, except on the last
  // line, which has none after it. For a line of 0 to 10, a start of 10 is skipped if the line
  // wraps on and accepted if it is the last.
  const bool marks_overlap = s < e && s < line_end + (last_line ? 1 : 0) && e > line_start;
  ZnRectangle last_fill = {0, 0, 0, 0};
  if (!((from_start && first_line) || (to_end && last_line) || marks_overlap)) return last_fill;
  // These two tell whether the selection enters from before the line and whether it runs on past
  // it. They decide if the fill reaches out to the edges of the box or stops at the text.
  const bool from_before = (from_start && first_line) || s < line_start;
  const bool past_line = (to_end && last_line) || e > line_end;

  const int32_t padding = GetPadding();
  // The padding above belongs to the first line's fill and the padding below to the last line's,
  // so no strip stays unfilled between the text and the spaces handled separately below.
  int32_t fill_top = top - (first_line ? padding : 0);
  int32_t fill_height = height + (first_line ? padding : 0) + (last_line ? padding : 0);
  // With hGrid on and no top border of its own, the paragraph gives up one pixel at the top of
  // each line's fill, and the bottom edge stays put: a top of 20 with a height of 15 becomes 21
  // with 14.
  const bool grid_offset = GetHGrid() && TopBorder() == 0;
  if (grid_offset) {
    fill_top += 1;
    fill_height -= 1;
  }
  SetColor(owner_, context, kZnColorHilite);
  const auto fill = [&](double left, double right) {
    if (right <= left) return;
    // The edges are rounded outwards so that fractions of a pixel leave no gap between
    // neighbouring fills: 10.4 to 20.2 is drawn from 10 to 21. The rectangle is kept because the
    // highlight effect at the end is given the last one filled this way.
    last_fill = RectOf(std::floor(left), fill_top, std::ceil(right) - std::floor(left), fill_height);
    context.FillRect(last_fill, false);
  };
  if (from_start && first_line) {
    // The padding is left out because the first line's fill covers it.
    const int32_t space = TopSpace() - padding - (grid_offset ? 1 : 0);
    if (space > 0) context.FillRect(RectOf(box_x, paragraph_y + (grid_offset ? 1 : 0), box_width, space), false);
  }
  ZnSegment* first_segment = line->GetFirstSegment();
  ZnSegment* last_segment = line->GetLastSegment();
  if (first_segment != nullptr) {
    for (ZnSegment* segment = first_segment;; segment = segment->NextSegment()) {
      ZnBlock* first_run = segment->GetFirstBlock();
      ZnBlock* last_run = segment->GetLastBlock();
      const double edge = line_x + segment->LeftEdge();
      const double cell_left = line_x + segment->GetLeft(), cell_right = line_x + segment->GetRight();
      const int32_t runs_start = first_run->GetStart(), runs_end = last_run->GetEnd();
      // A selection starting exactly at the segment's first character takes in the room before it
      // only if it came from before the line. In the same way, just the line's last segment can be
      // passed by running beyond the line.
      const bool starts_before = s < runs_start || (s == runs_start && from_before);
      const bool goes_past = e > runs_end || (past_line && segment == last_segment);
      if (starts_before && goes_past) {
        // A segment selected from end to end is filled over its whole cell, including the room its
        // text leaves free.
        fill(cell_left, cell_right);
      } else {
        for (ZnBlock* run = first_run;; run = run->NextBlock()) {
          // For a run outside the selection this gives a start beyond the end, and the test
          // further down skips it. A run of 0 to 5 with a selection of 8 to 10 gives 8 and 5.
          const int32_t from = std::max(run->GetStart(), s), to = std::min(run->GetEnd(), e);
          double left = edge + run->XOfIndex(from), right = edge + run->XOfIndex(to);
          // In a right-to-left run x falls as the index grows, so the two edges have to be put in
          // order before filling.
          if (left > right) std::swap(left, right);
          if (run == first_run && starts_before) left = cell_left;
          if (run == last_run && goes_past) right = cell_right;
          if (from <= to) fill(left, right);
          if (run == last_run) break;
        }
      }
      if (segment == last_segment) break;
    }
    // The strips between the text and the box edges are filled separately, since no segment covers
    // them.
    if (from_before || s < line_start) fill(box_x, line_x + first_segment->LeftEdge());
    if (past_line) fill(line_x + last_segment->RightEdge(), box_x + box_width);
  }
  if (to_end && last_line) {
    const int32_t space = BottomSpace() - padding;
    if (space > 0) context.FillRect(RectOf(box_x, top + height + padding, box_width, space), false);
  }
  // The context is left in the foreground colour, as the text is drawn next.
  SetColor(owner_, context, kZnColorForeground);
  if (owner_ != nullptr && last_fill.width > 0) owner_->DrawThreeDHilite(context, last_fill);
  return last_fill;
}

// ---- Found text and compositions -------------------------------------------------------------

void ZnParagraph::DrawFoundFrame(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top, int32_t height,
                                 int32_t found_start, int32_t found_end) {
  const int32_t line_start = LineStart(line), line_end = LineEnd(line);
  const bool last_line = line->NextLine() == lines_;
  // Text found at the very end of a line is framed on the line where it continues. On the last
  // line there is no such line, so it is framed there.
  if (found_end <= line_start || found_start > line_end || (found_start == line_end && !last_line)) return;
  const bool starts_here = found_start >= line_start;
  const bool ends_here = found_end <= line_end;
  const double left = line_x + line->XOfIndex(std::max(found_start, line_start), true);
  const double right = line_x + line->XOfIndex(std::min(found_end, line_end), false);
  SetColor(owner_, context, kZnColorForeground);
  // Text found within one line gets a closed frame. Over several lines each one gets the top and
  // bottom edges, the left edge is drawn just where the text starts and the right edge just where
  // it ends, so the frame stays open at the breaks.
  if (starts_here && ends_here) {
    context.DrawRect(RectOf(left, top, right - left, height), false);
    return;
  }
  context.FillRect(RectOf(left, top, right - left, 1), false);
  context.FillRect(RectOf(left, top + height - 1, right - left, 1), false);
  if (starts_here) context.FillRect(RectOf(left, top, 1, height), false);
  if (ends_here) context.FillRect(RectOf(right - 1, top, 1, height), false);
}

void ZnParagraph::DrawCompositionUnderline(ZnDrawingContext& context, ZnLine* line, float line_x, int32_t top,
                                           int32_t height, int32_t composition_start, int32_t composition_end,
                                           int32_t converting_start, int32_t converting_end) {
  const int32_t line_start = LineStart(line), line_end = LineEnd(line);
  // Cut down to this line. A line that the composition does not touch ends up with an empty range
  // and draws nothing.
  const int32_t from = std::max(composition_start, line_start), to = std::min(composition_end, line_end);
  if (from >= to) return;
  uint16_t lw = 0, ls = 0, lc = 0, lj = 0;
  // The line attributes are read so that the end of the method can put them back after the width
  // has been changed.
  context.GetLineAttributes(&lw, &ls, &lc, &lj);
  // The composition and converting colours are the field's text colour.
  SetColor(owner_, context, kZnColorForeground);
  const double left = line_x + line->XOfIndex(from, true), right = line_x + line->XOfIndex(to, false);
  const int16_t y = Clamp16(top + height - 1);
  context.FillRect(RectOf(left, y, right - left, 1), false);
  if (converting_start < converting_end) {
    // The converting range counts from the start of the composition, not of the paragraph. A
    // composition at 10 with a converting part of 2 to 5 covers 12 to 15.
    const int32_t c_from = std::max(composition_start + converting_start, from);
    const int32_t c_to = std::min(composition_start + converting_end, to);
    if (c_from < c_to) {
      const double c_left = line_x + line->XOfIndex(c_from, true), c_right = line_x + line->XOfIndex(c_to, false);
      context.SetLineAttributes(2, ls, lc, lj);
      // Two pixels high and ending on the same bottom row as the thin underline, so it thickens
      // that line and does not add a second one.
      context.FillRect(RectOf(c_left, top + height - 2, c_right - c_left, 2), false);
    }
  }
  context.SetLineAttributes(lw, ls, lc, lj);
  SetColor(owner_, context, kZnColorForeground);
}

// ---- The paragraph ----------------------------------------------------------------------------

void ZnParagraph::Draw(ZnDrawingContext& context, const ZnParagraphDrawInfo& info) {
  // The paragraph must be laid out before it can be drawn, as without lines nothing is done, not
  // even the background.
  if (lines_ == nullptr || IsHidden()) return;
  const ZnRectangle clip = context.GetClip();
  context.Save();
  const bool list = owner_ != nullptr && owner_->HasFlag(kZnFieldFlagListBehavior);
  int32_t box_x = info.x;
  int32_t box_width = std::max(info.wrap_width, GetWidth());
  if (list && owner_ != nullptr) {
    const int32_t border = owner_->GetBorderWidth();
    // In a list the selection runs across the field's margins. With x at 20, margins of 10 and a
    // border of 2, the box starts at 10, and a width of 200 grows to 220.
    box_x = info.x - owner_->GetLeftMargin() + border - 2;
    box_width = box_width + owner_->GetLeftMargin() + owner_->GetRightMargin() + 4 - 2 * border;
  }
  ZnTextRect text_rect = {}, border_rect = {};
  GetBoxRects(info.x, info.y, info.wrap_width, GetWidth(), info.height, &text_rect, &border_rect);
  const int32_t cell_padding = GetCellPadding(), padding = GetPadding();
  // This is the text with its padding. It is the area of the background and also the inner edge of
  // the border, so the border is what lies between it and the border rectangle.
  ZnTextRect back_rect = {text_rect.x - cell_padding, text_rect.y - padding, text_rect.width + 2 * cell_padding,
                          text_rect.height + 2 * padding};
  // Done before the background is filled, so that background, border and grid agree on the row's
  // width. The text rectangle keeps its width, and the lines are placed by that.
  if (GetFixedGridWidth() != 0) ApplyFixedGridWidth(&back_rect, &border_rect);

  if (HasOwnAttr(kZnParagraphAttrBackgroundColor)) {
    context.SetForeground(Unpack(attrs_->background_color));
    context.FillRect(RectOf(back_rect), false);
    SetColor(owner_, context, kZnColorForeground);
  }

  // A result of 0 means no fixed height, and each line then uses its own height and ascent.
  const uint16_t fixed_height = static_cast<uint16_t>(info.fixed_ascent + info.fixed_descent);
  const int32_t clip_top = clip.y, clip_bottom = clip.y + clip.height;
  int32_t top = info.y + TopSpace();
  const bool selection = HasSelection();
  for (ZnLine* line = lines_;; line = line->NextLine()) {
    const int32_t height = fixed_height != 0 ? fixed_height : static_cast<int32_t>(line->HeightRounded());
    // Lines that merely touch the clip are skipped: a line of 0 to 15 is not drawn in a clip
    // starting at 15.
    if (top < clip_bottom && top + height > clip_top) {
      const float line_x = static_cast<float>(text_rect.x + LineOffset(text_rect.width, line));
      const float ascent = fixed_height != 0 ? info.fixed_ascent : line->GetAscent();
      // The baseline is rounded up after taking off one pixel: a top of 20 with an ascent of 11.3
      // gives 31.
      const int16_t baseline = Clamp16(std::ceil(top + ascent - 1));
      // The fills go first, as they would otherwise cover the label and the text.
      if (selection) DrawLineSelection(context, line, line_x, top, height, box_x, box_width, info.y);
      const uint32_t list_style = GetListStyle();
      // The label stands beside the first line only, so a wrapped item is not labelled again.
      if (line == lines_ && list_style != kZnListStyleNone && list_style != kZnListStyleSkip) {
        ZnStringRef label = nullptr;
        // The label is worked out from the head of the ring, since its number depends on the items
        // before it. The returned reference belongs to this method, which releases it after
        // drawing.
        if (ListLabel(owner_ != nullptr ? owner_->GetView() : this, &label) && label != nullptr) {
          // A label on a filled background takes the background colour. With the Macintosh look
          // and no auto-arm it keeps the foreground colour, unless that matches the highlight and
          // the label would vanish into it.
          bool in_background = (state_ & kZnParagraphWholeFromStart) != 0 && !IsFieldFirst();
          if (in_background && owner_ != nullptr && Znlookandfeel == kLookMacintosh &&
              !owner_->HasFlag(kZnFieldFlagAutoArm)) {
            ZnColor foreground = {}, hilite = {};
            owner_->GetEffectiveColor(kZnColorForeground, &foreground);
            owner_->GetEffectiveColor(kZnColorHilite, &hilite);
            if (!SameColor(foreground, hilite)) in_background = false;
          }
          SetColor(owner_, context, in_background ? kZnColorBackground : kZnColorForeground);
          // For a list LineOffset has moved the line right by the label indent. Taking the same
          // amount off puts the label in the room left for it.
          context.DrawText(line_x - GetLabelIndent(), baseline, label, owner_ != nullptr ? owner_->GetFont() : nullptr,
                           false, 0, 0);
          SetColor(owner_, context, kZnColorForeground);
          ZnValueRelease(label);
        }
      }
      int32_t s = 0, e = 0;
      GetSelectionRange(&s, &e);
      line->Draw(context, line_x, baseline, s, e, info.default_style);
      if (info.found_start < info.found_end)
        DrawFoundFrame(context, line, line_x, top, height, info.found_start, info.found_end);
      if (info.composition_start < info.composition_end)
        DrawCompositionUnderline(context, line, line_x, top, height, info.composition_start, info.composition_end,
                                 info.converting_start, info.converting_end);
    }
    // Skipped lines count as well, otherwise the lines after them would be drawn too high.
    top += height;
    if (line->NextLine() == lines_) break;
  }
  // Balances the Save at the start. The early return stands before that Save, so the two stay
  // paired.
  context.Restore();
  DrawBorderAndGrid(context, info, back_rect, border_rect);
  SetColor(owner_, context, kZnColorForeground);
}

void ZnParagraph::DrawBorderAndGrid(ZnDrawingContext& context, const ZnParagraphDrawInfo& info,
                                    const ZnTextRect& back_rect, const ZnTextRect& border_rect) {
  const bool hgrid = GetHGrid(), vgrid = GetVGrid();
  // Equal rectangles mean that the border has no thickness, so without a grid nothing is left to
  // draw.
  const bool same = back_rect.x == border_rect.x && back_rect.y == border_rect.y &&
                    back_rect.width == border_rect.width && back_rect.height == border_rect.height;
  if (same && !hgrid && !vgrid) return;
  if (HasOwnAttr(kZnParagraphAttrBorderColor)) context.SetForeground(Unpack(attrs_->border_color));
  else SetColor(owner_, context, kZnColorBorder);
  const int32_t back_right = back_rect.x + back_rect.width, back_bottom = back_rect.y + back_rect.height;
  const int32_t border_right = border_rect.x + border_rect.width, border_bottom = border_rect.y + border_rect.height;
  const auto fill = [&](int32_t x, int32_t y, int32_t width, int32_t height) {
    if (width > 0 && height > 0) context.FillRect(RectOf(x, y, width, height), false);
  };
  // The side bands are just as high as the background. The corners are covered by the top and
  // bottom bands, which run the full width of the border.
  const auto sides = [&]() {
    fill(border_rect.x, back_rect.y, back_rect.x - border_rect.x, back_rect.height);
    fill(back_right, back_rect.y, border_right - back_right, back_rect.height);
  };
  // When hGrid comes from the field and there is no border, the grid line runs across the whole
  // field under the paragraph, not just as wide as the text.
  if (!HasOwnAttr(kZnParagraphAttrHGrid) && owner_ != nullptr && owner_->HasFlag(kZnFieldFlagHGrid) &&
      GetBorderWidth() == 0) {
    sides();
    const ZnRectangle& field_rect = owner_->GetRect();
    fill(field_rect.x, back_bottom, field_rect.width, 1);
  } else if (!same || hgrid) {
    // Under hGrid a paragraph that follows another with hGrid shares one
    // line with it: its top edge spans both, the other's bottom is left out.
    ZnParagraph* previous = PrevParagraph();
    // A neighbour counts as joined here by its hGrid alone. Spaces and border widths, which the
    // box code also compares, play no part.
    const bool joins_previous = hgrid && !IsFieldFirst() && previous != nullptr && previous->GetHGrid();
    ZnParagraph* next = NextParagraph();
    const bool joins_next = hgrid && !IsFieldLast() && next != nullptr && next->GetHGrid();
    int32_t top_left = border_rect.x, top_right = border_right;
    if (joins_previous && previous->GetLines() != nullptr) {
      ZnTextRect other_text = {}, other_border = {};
      // The neighbour's box is computed at y 0 because only its x and width are needed. With the
      // neighbour at 0 to 90 and this paragraph at 10 to 110, the shared line runs from 0 to 110.
      previous->GetBoxRects(info.x, 0, info.wrap_width, previous->GetWidth(),
                            static_cast<int32_t>(previous->GetHeight(0)), &other_text, &other_border);
      top_left = std::min(top_left, other_border.x);
      top_right = std::max(top_right, other_border.x + other_border.width);
    }
    const int32_t top_height = std::max(back_rect.y - border_rect.y, hgrid ? 1 : 0);
    fill(top_left, border_rect.y, top_right - top_left, top_height);
    sides();
    int32_t bottom_height = border_bottom - back_bottom;
    // A paragraph with no bottom band still needs a closing line under hGrid, unless the next one
    // draws it as its own top edge.
    if (bottom_height == 0 && hgrid && !joins_next) bottom_height = 1;
    fill(border_rect.x, back_bottom, border_rect.width, bottom_height);
  }
  if (vgrid && lines_ != nullptr) {
    uint16_t count = 0, fallback = 0;
    bool cells = false;
    const uint16_t* stops = GetTabStops(&count, &cells, &fallback);
    if (stops != nullptr && count > 0) {
      const int32_t origin = back_rect.x + LineOffset(back_rect.width, lines_) - 1;
      const int32_t right_edge = owner_ != nullptr ? owner_->GetRect().x + owner_->GetRect().width : back_right;
      for (uint16_t i = 0; i < count; ++i) fill(origin + stops[i], back_rect.y, 1, back_rect.height);
      // After the last stop the grid goes on at the last interval. Stops of 50 and 120 repeat
      // every 70, at 190, 260 and so on up to the field's right edge. A single stop repeats at its
      // own distance. Two equal stops at the end give 0, so a row of fixed width ends there, and
      // the test also keeps the loop from running for ever.
      const int32_t interval = count == 1 ? stops[0] : stops[count - 1] - stops[count - 2];
      if (interval > 0) {
        for (int32_t x = origin + stops[count - 1] + interval; x < right_edge; x += interval)
          fill(x, back_rect.y, 1, back_rect.height);
      }
    }
  }
}
