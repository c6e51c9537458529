// The box of a paragraph: its left and right extents, the spaces and
// borders above and below its lines (with the hGrid joins to its
// neighbours), its height and width, its text and border rectangles, the
// x of each line inside it and the fixed width of a vGrid row.
//
// Heights are 32-bit: a long unbroken text is taller than 65535 pixels, and
// a 16-bit height would wrap round.
#include "objects/paragraph.h"
#include "text/field_values.h"

namespace {

// A paragraph without an attribute block owns nothing, so the answer is false and callers fall
// back to the field's value.
bool HasOwn(const ZnParagraph& paragraph, uint32_t bit) {
  return paragraph.GetAttrs() != nullptr && (paragraph.GetAttrs()->flags & bit) != 0;
}

// Whether the paragraph joins the one before it (or, with next, after it)
// under hGrid: not at the edge of the field's text, no space between them,
// equal borders and the neighbour's hGrid on.
bool JoinsNeighbour(const ZnParagraph& paragraph, bool next) {
  const ZnParagraph* first = zn_field_values::FirstParagraph(paragraph.GetOwner());
  if (first == nullptr) return false;
  // Paragraphs form a ring, so the neighbour pointer wraps from the last paragraph to the first.
  // The edges of the text are therefore found by comparing with the field's first paragraph, not
  // by a null test.
  const ZnParagraph* other = next ? paragraph.NextParagraph() : paragraph.PrevParagraph();
  if (next ? other == first : &paragraph == first) return false;
  if (other == &paragraph) return false;
  // The gap between two paragraphs is made up of the upper one's space below and the lower one's
  // space above. Either one being non-zero keeps them apart.
  const bool spaced = next ? paragraph.GetSpaceBelow() != 0 || other->GetSpaceAbove() != 0
                            : paragraph.GetSpaceAbove() != 0 || other->GetSpaceBelow() != 0;
  if (spaced) return false;
  // The paragraph's own hGrid is not tested here. TopBorder and BottomBorder have already returned
  // by then if it is off.
  return other->GetBorderWidth() == paragraph.GetBorderWidth() && other->GetHGrid();
}

// The padding term of the extents.
int32_t PaddingTerm(const ZnParagraph& paragraph) {
  // The paragraph's own padding replaces the margin term and is not added to it. The margin counts
  // only when vGrid comes from the field: a left margin of 10 gives 7, one of 2 gives 0. A vGrid
  // attribute on the paragraph itself, on or off, gives 0.
  if (paragraph.HasPadding()) return paragraph.GetPadding();
  if (!HasOwn(paragraph, kZnParagraphAttrVGrid) && zn_field_values::VGrid(paragraph.GetOwner())) {
    const int32_t margin = zn_field_values::LeftMargin(paragraph.GetOwner());
    return margin >= 3 ? margin - 3 : 0;
  }
  return 0;
}

}  // namespace

// A negative first indent pulls the extent back, so the result marks the leftmost line. With a
// left indent of 20 and a first indent of -12 the extent starts from 8, and LineOffset pushes the
// later lines right by 12 again. A list item without a first indent of its own takes the list
// indent once per level, so 16 at depth 2 adds 32. Under vGrid the first indent is ignored.
int32_t ZnParagraph::LeftExtent() const {
  int32_t extent = GetLeftIndent();
  if (IsList()) {
    if (HasOwn(*this, kZnParagraphAttrFirstIndent)) {
      extent += attrs_->indent < 0 ? attrs_->indent : 0;
    } else {
      extent += GetListIndent() * static_cast<int32_t>(GetListDepth());
    }
  } else if (!GetVGrid()) {
    const int32_t indent = GetFirstIndent();
    extent += indent < 0 ? indent : 0;
  }
  return extent + GetBorderWidth() + PaddingTerm(*this);
}

int32_t ZnParagraph::RightExtent() const { return GetRightIndent() + GetBorderWidth() + PaddingTerm(*this); }

// Works as a pair with BottomBorder. Between joined paragraphs the shared grid line is one pixel
// high and is counted once, in the lower paragraph's top, while the upper one's bottom gives 0.
// With a fixed line height the joined top gives 0 instead. Unjoined, hGrid without a fixed line
// height needs at least one pixel, so a border of 0 becomes 1.
int32_t ZnParagraph::TopBorder() const {
  const int32_t border = GetBorderWidth();
  if (!GetHGrid()) return border;
  const bool fixed = zn_field_values::FixedLineHeight(owner_);
  if (JoinsNeighbour(*this, false)) return fixed ? 0 : 1;
  return fixed || border >= 1 ? border : 1;
}

// With a fixed line height the join is not looked at, and the plain border width is returned.
int32_t ZnParagraph::BottomBorder() const {
  const int32_t border = GetBorderWidth();
  if (!GetHGrid()) return border;
  const bool fixed = zn_field_values::FixedLineHeight(owner_);
  if (!fixed && JoinsNeighbour(*this, true)) return 0;
  return fixed || border >= 1 ? border : 1;
}

int32_t ZnParagraph::TopSpace() const { return GetSpaceAbove() + TopBorder() + GetPadding(); }

int32_t ZnParagraph::BottomSpace() const { return GetSpaceBelow() + BottomBorder() + GetPadding(); }

// A non-zero fixed_height stands in for the height of each line. The sum is kept in 64 bits and
// clamped to the 32-bit range at the end. A paragraph that has no lines yet still has its spaces
// and borders, and a hidden one takes no room at all.
uint32_t ZnParagraph::GetHeight(uint16_t fixed_height) const {
  if (IsHidden()) return 0;
  int64_t height = int64_t{TopSpace()} + BottomSpace();
  // The lines are a ring too, so the walk ends on coming back to the first one. An empty ring has
  // to be tested beforehand, because the loop body runs before its condition.
  ZnLine* line = lines_;
  if (line != nullptr) {
    do {
      height += fixed_height != 0 ? fixed_height : line->HeightRounded();
      line = line->NextLine();
    } while (line != lines_);
  }
  if (height < 0) return 0;
  return height > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(height);
}

int32_t ZnParagraph::GetWidth() const {
  const int32_t indent = GetFirstIndent();
  int32_t widest = 0;
  ZnLine* line = lines_;
  if (line != nullptr) {
    do {
      int32_t width = line->WidthRounded();
      // The first line is widened by a positive indent, the later ones by the size of a negative
      // one. With an indent of -12 and lines of 100 and 95 the widths are 100 and 107, so the
      // second line decides. LeftExtent has the matching negative term for paragraphs that are not
      // lists.
      width += line == lines_ ? (indent > 0 ? indent : 0) : -(indent < 0 ? indent : 0);
      if (width > widest) widest = width;
      line = line->NextLine();
    } while (line != lines_);
  }
  return widest + LeftExtent() + RightExtent();
}

// The search starts from 0, so the result is never negative, and a paragraph without lines gives
// 0.
float ZnParagraph::MaxAscent() const {
  float ascent = 0;
  ZnLine* line = lines_;
  if (line == nullptr) return 0;
  do {
    if (line->GetAscent() > ascent) ascent = line->GetAscent();
    line = line->NextLine();
  } while (line != lines_);
  return ascent;
}

float ZnParagraph::MaxDescent() const {
  float descent = 0;
  ZnLine* line = lines_;
  if (line == nullptr) return 0;
  do {
    if (line->GetDescent() > descent) descent = line->GetDescent();
    line = line->NextLine();
  } while (line != lines_);
  return descent;
}

void ZnParagraph::GetBoxRects(int32_t x, int32_t y, int32_t available, int32_t width, int32_t height,
                              ZnTextRect* r_text, ZnTextRect* r_border) const {
  const int32_t left = LeftExtent();
  const int32_t right = RightExtent();
  const int32_t padding = GetPadding();
  const int32_t top_border = TopBorder();
  const int32_t bottom_border = BottomBorder();
  // The height passed in is that of the whole paragraph, spaces included. With a height of 40 and,
  // on both sides, a space of 5, a border of 1 and a padding of 2, the text starts 8 below y and
  // is 24 high. The border rectangle then starts 5 below y and is 30 high.
  ZnTextRect text = {x + left, y + GetSpaceAbove() + padding + top_border,
                     (available > width ? available : width) - left - right, height - TopSpace() - BottomSpace()};
  const int32_t grow = GetBorderWidth() + GetCellPadding();
  ZnTextRect border = {text.x - grow, text.y - padding - top_border, text.width + 2 * grow,
                       text.height + padding + top_border + padding + bottom_border};
  // Text wider than the room overflows according to its alignment. With 100 available and a width
  // of 140, centred text moves left by 20 and right-aligned text by 40, while left-aligned text
  // stays and runs out on the right. Both rectangles move together.
  if (width > available) {
    int32_t shift = 0;
    switch (GetTextAlign()) {
      case kZnTextAlignCenter:
        shift = (available - width) / 2;
        break;
      case kZnTextAlignRight:
        shift = available - width;
        break;
      default:
        break;
    }
    text.x += shift;
    border.x += shift;
  }
  *r_text = text;
  *r_border = border;
}

// The available width is that of the text rectangle, and the result is relative to its left edge.
// Whatever an indent takes is also taken off the width, so that alignment shares out just the room
// that is left. A null line gets no alignment part.
int32_t ZnParagraph::LineOffset(int32_t available, const ZnLine* line) const {
  int32_t offset = 0;
  if (IsList()) {
    offset = GetLabelIndent();
    available -= offset;
  } else if (!GetVGrid()) {
    const int32_t indent = GetFirstIndent();
    if (indent > 0 && line == lines_) {
      offset = indent;
      available -= indent;
    } else if (indent < 0 && line != lines_) {
      offset = -indent;
      available += indent;
    }
  }
  // An attribute on the paragraph overrides the field even when it switches the feature off.
  const bool own_vgrid = HasOwn(*this, kZnParagraphAttrVGrid)
                             ? (attrs_->switches & kZnParagraphSwitchVGrid) != 0
                             : zn_field_values::VGrid(owner_);
  const bool own_dont_wrap = HasOwn(*this, kZnParagraphAttrDontWrap)
                                 ? (attrs_->switches & kZnParagraphSwitchDontWrap) != 0
                                 : zn_field_values::DontWrap(owner_);
  // Where lines wrap, the alignment is already stored in the line. Otherwise it is worked out
  // here: a line of 60 in a width of 100 has 40 to spare, so it moves by 20 when centred and by 40
  // when right-aligned. A line that fills or exceeds the width stays at the indent.
  if ((IsList() || !own_vgrid) && !own_dont_wrap) {
    if (line != nullptr) offset += line->GetAlignmentOffset();
  } else if (line != nullptr && line->WidthRounded() < available) {
    const int32_t spare = available - line->WidthRounded();
    switch (GetTextAlign()) {
      case kZnTextAlignCenter:
        offset += spare / 2;
        break;
      case kZnTextAlignRight:
        offset += spare;
        break;
      default:
        break;
    }
  }
  return offset;
}

int32_t ZnParagraph::FirstLineOffset(const ZnLine* line) const {
  ZnTextRect text;
  ZnTextRect border;
  // Just the x and the width of the text rectangle are used, and neither depends on the height, so
  // narrowing the height here cannot change the result.
  GetBoxRects(0, 0, zn_field_values::WrapWidth(owner_), GetWidth(), static_cast<int32_t>(GetHeight(0)), &text,
              &border);
  return text.x + LineOffset(text.width, line);
}

// Two equal stops at the end of the tab list mark a row of fixed width. Stops of 50, 120, 120 give
// 119, and a list ending in two different stops gives 0, meaning no fixed width.
int32_t ZnParagraph::GetFixedGridWidth() const {
  if (!GetVGrid()) return 0;
  uint16_t count = 0;
  bool vgrid = false;
  uint16_t default_stop = 0;
  const uint16_t* stops = GetTabStops(&count, &vgrid, &default_stop);
  if (count < 2 || stops == nullptr || stops[count - 1] != stops[count - 2]) return 0;
  return stops[count - 1] - 1;
}

void ZnParagraph::ApplyFixedGridWidth(ZnTextRect* x_inner, ZnTextRect* x_outer) const {
  const int32_t grid = GetFixedGridWidth();
  if (grid == 0) return;
  // The shift is measured with the old inner width, so it has to come before the widths change.
  const int32_t shift = LineOffset(x_inner->width, lines_);
  x_inner->x += shift;
  x_outer->x += shift;
  // The outer rectangle changes by the same amount as the inner one, which keeps the border bands
  // as wide as before. An inner width of 200 inside 204 with a grid of 119 becomes 119 inside 123.
  // The inner width must be set last, because this line still reads it.
  x_outer->width += grid - x_inner->width;
  x_inner->width = grid;
}
