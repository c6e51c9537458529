// Drawing the laid-out text: a line draws its segments, a segment places
// itself in its cell by its alignment and draws its runs (with the red
// dashed underline of flagged runs), and a run draws its characters in its
// colours, with the selected stretch in the selected text colour, its
// decorations (underline, strikeout, box, 3-D box) and its link area.
#include <algorithm>
#include <cmath>

#include "engine/engine_globals.h"
#include "objects/field.h"
#include "objects/font.h"
#include "objects/image.h"
#include "objects/looks.h"
#include "objects/paragraph.h"
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

// These bits mark a run's style word, and the same values serve as the decoration mask that
// ZnBlock::Draw hands to ZnBlock::DrawText, so the two uses must stay in step.
constexpr uint16_t kStyleBox = 0x400;
constexpr uint16_t kStyleThreeDBox = 0x800;
constexpr uint16_t kStyleUnderline = 0x1000;
constexpr uint16_t kStyleStrikeout = 0x2000;
constexpr uint16_t kStyleLink = 0x4000;

// The colour indices of text drawing.
constexpr uint32_t kText = 8;
// Used in place of kSelectedText when Znlookandfeel is kLookMacintosh.
constexpr uint32_t kSelectedTextLook4 = 10;
constexpr uint32_t kSelectedText = 11;
constexpr uint32_t kHiliteText = 12;

ZnColor ColorOf(const ZnRunColor& run) { return ZnColor{run.red, run.green, run.blue, 0}; }
ZnColor ColorOf(const ZnEngineColor& engine) { return ZnColor{engine.red, engine.green, engine.blue, 0}; }

// A run's own style replaces the default whole; the two are not merged. With a default of 0x1000
// and a run style of 0x2000 the run is struck out but not underlined.
uint16_t StyleOf(const ZnBlock& block, uint16_t default_style) {
  uint16_t style = 0;
  return block.GetTextStyle(&style) ? style : default_style;
}

// The clamp comes before the cast because casting an out-of-range double to int16_t is undefined.
// The fraction is cut towards zero: 10.9 gives 10, -10.9 gives -10, and 40000 gives 32767.
int16_t Clamp16(double value) {
  return static_cast<int16_t>(std::clamp(value, -32768.0, 32767.0));
}
// A negative size becomes 0 rather than wrapping to a huge unsigned width, so a range whose right
// edge lies left of its left edge ends up empty.
uint16_t ClampSize(double value) { return static_cast<uint16_t>(std::clamp(value, 0.0, 65535.0)); }

// The field whose colours the run draws in.
const ZnField* FieldOf(const ZnBlock& block) {
  // Null when the run has no paragraph or the paragraph has no owner, so callers test the result
  // before use.
  const ZnParagraph* paragraph = block.GetParagraph();
  return paragraph != nullptr ? paragraph->GetOwner() : nullptr;
}

void SetFieldColor(const ZnBlock& block, ZnDrawingContext& context, uint32_t index) {
  if (const ZnField* field = FieldOf(block)) field->SetDrawingColor(context, index, false);
  else context.SetForeground(context.GetBlack());
}

// The stack's link colours, else the engine's.
struct LinkColors {
  ZnColor link;
  ZnColor hilite;
  ZnColor visited;
  bool underline;
};
LinkColors LinkColorsOf(const ZnBlock& block) {
  // Starts from the engine's values; a stack with its own link colours then replaces all four
  // together, the underline setting included.
  LinkColors colors = {ColorOf(Znlinkcolor), ColorOf(Znlinkhilitecolor), ColorOf(Znlinkvisitedcolor),
                       Znunderlinelinks};
  const ZnField* field = FieldOf(block);
  const ZnStack* stack = field != nullptr ? ZnStack::From(const_cast<ZnField*>(field)->GetStackObject()) : nullptr;
  if (stack != nullptr && stack->GetLinkColors() != nullptr) {
    const ZnStackLinkColors* own = stack->GetLinkColors();
    colors = {own->link, own->hilite, own->visited, own->underline};
  }
  return colors;
}

// Whether two colours are the same at 8 bits a channel.
bool SameColor(const ZnColor& a, const ZnColor& b) {
  // The low byte of each channel is ignored, so 0xFF00 and 0xFFFF count as equal.
  return (a.red >> 8) == (b.red >> 8) && (a.green >> 8) == (b.green >> 8) && (a.blue >> 8) == (b.blue >> 8);
}

}  // namespace

// ---- Colours ---------------------------------------------------------------------------------

void ZnBlock::SetTextColor(ZnDrawingContext& context, const ZnColor* color) const {
  // The order of choice is the colour passed in, then the run's own colour, then the field's text
  // colour.
  ZnRunColor own = {};
  if (color != nullptr) context.SetForeground(*color);
  else if (GetTextColor(&own)) context.SetForeground(ColorOf(own));
  else SetFieldColor(*this, context, kText);
}

void ZnBlock::SetSelectedTextColor(ZnDrawingContext& context, const ZnColor* color) const {
  // Same order as SetTextColor, so a run with its own colour keeps it while selected; only the
  // last fallback differs.
  ZnRunColor own = {};
  if (color != nullptr) context.SetForeground(*color);
  else if (GetTextColor(&own)) context.SetForeground(ColorOf(own));
  else SetFieldColor(*this, context, Znlookandfeel == kLookMacintosh ? kSelectedTextLook4 : kSelectedText);
}

void ZnBlock::SetHiliteColor(ZnDrawingContext& context) const { SetFieldColor(*this, context, kHiliteText); }

// ---- Characters and decorations -------------------------------------------------------------

void ZnBlock::DrawText(ZnDrawingContext& context, float x, int16_t y, float cell_left, float cell_right, int32_t start,
                       int32_t length, bool background, uint32_t decorations) const {
  // Here y is the baseline. The thickness t of the decoration lines grows with the ascent and is
  // rounded up: an ascent of 12 gives 1, an ascent of 20 gives 2.
  const float a = Ascent(), d = Descent();
  const float w = ZnFontGetAverageCharWidth(font_);
  const float t = std::ceil(a / 16);
  const ZnParagraph* paragraph = GetParagraph();
  const bool in_cells = paragraph != nullptr && paragraph->GetVGrid();
  ZnStringRef text = paragraph != nullptr ? paragraph->GetTextRef() : nullptr;
  int32_t n = length;
  if (text != nullptr && n > 0) {
    // A final line separator and then a final tab are not drawn (inside
    // cells only the tab).
    ZnChar last = ZnStringGetCharAtIndex(text, static_cast<uint32_t>(start + n - 1));
    // The character before the separator is fetched so that the tab test below sees the new end.
    // Outside cells, a run of 5 characters ending in a tab and then 0x2028 is drawn with n = 3.
    // The n > 0 guards keep a run of one separator from reading before its start.
    if (!in_cells && (last == 0x000B || last == 0x2028)) {
      n -= 1;
      if (n > 0) last = ZnStringGetCharAtIndex(text, static_cast<uint32_t>(start + n - 1));
    }
    if (n > 0 && last == '\t') n -= 1;
  }
  const uint32_t direction = IsRightToLeft() ? 1 : 0;
  const bool measure = in_cells || (decorations & (kStyleUnderline | kStyleStrikeout)) != 0;
  // Measured over the full length, not the shortened n, so underline and strikeout also span a
  // final tab that is not drawn. The measuring is skipped when nothing below needs the width.
  const float width = measure ? MeasureRange(start, length) : 0;
  // Both lines are filled in the current foreground, so the caller must set the text colour first.
  // With y = 100, t = 2 and w = 8 the underline's top is at 102 and the strikeout's at 95, half an
  // average character width above the baseline less half its thickness.
  const auto decorate = [&]() {
    if ((decorations & kStyleUnderline) != 0)
      context.FillRect({Clamp16(x), Clamp16(y + t), ClampSize(width), ClampSize(t)}, false);
    if ((decorations & kStyleStrikeout) != 0)
      context.FillRect({Clamp16(x), Clamp16(y - w / 2 - t / 2), ClampSize(width), ClampSize(t)}, false);
  };
  if (in_cells) {
    context.Save();
    const float left = cell_left + origin_ - 1;
    const float right = cell_right - 2 * (segment_ != nullptr ? segment_->GetCellPadding() : 0);
    // Only the horizontal limits matter here: the clip starts 16384 above the baseline and is
    // 32767 high, which leaves the text's height free. It keeps text and frames from running into
    // the next cell.
    context.ClipToRect({Clamp16(left), Clamp16(y - 32768.0 / 2), ClampSize(right - left), 32767});
    if (n > 0) context.DrawTextSubstring(x, y, text, uint32_t(start), uint32_t(n), font_, background, 0, direction);
    decorate();
    if ((decorations & kStyleBox) != 0) {
      const ZnField* field = FieldOf(*this);
      SetFieldColor(*this, context, kZnColorBorder);
      // Inside cells the frame is drawn here, under the cell's clip; ZnBlock::Draw adds frames
      // only for runs outside cells.
      const ZnRectangle box = {Clamp16(x - 1), Clamp16(y - a), ClampSize(width + 3), ClampSize(a + d)};
      context.DrawRect(box, false);
      if (field != nullptr) SetTextColor(context, nullptr);
    }
    if ((decorations & kStyleThreeDBox) != 0) {
      if (const ZnField* field = FieldOf(*this))
        field->Draw3DBorder(context, {Clamp16(x - 1), Clamp16(y - a), ClampSize(width + 2), ClampSize(a + d)}, 0, 1);
    }
    context.Restore();
    return;
  }
  if (n > 0) context.DrawTextSubstring(x, y, text, uint32_t(start), uint32_t(n), font_, background, 0, direction);
  decorate();
}

// ---- One run ------------------------------------------------------------------------------------

void ZnBlock::Draw(ZnDrawingContext& context, float x, float cell_left, float cell_right, int16_t baseline,
                   int32_t selection_start, int32_t selection_end, uint16_t default_style, uint32_t edges) {
  int16_t shift = 0;
  // The shift is added in 32 bits and clamped afterwards, so a large shift cannot wrap the 16-bit
  // baseline. Positive shifts move the run down.
  int32_t y = baseline;
  if (GetShift(&shift)) y += shift;
  const int16_t y16 = Clamp16(y);
  if (HasImageSource()) {
    if (ZnImage* image = ZnImage::From(GetImage())) {
      // The stored position is the image's left edge and its baseline, while the drawing call
      // wants the centre. An image 20 wide and 10 high at x = 50, y = 100 is centred on 60, 95, so
      // its bottom rests on the baseline.
      attrs_->image_x = Clamp16(x);
      attrs_->image_y = y16;
      const int32_t iw = GetImageWidth(), ih = GetImageHeight();
      image->DrawCenteredAt(context, Clamp16(x + iw / 2), Clamp16(y - ih / 2), false);
    }
    // An image run ends here even if no image was found, so it gets no text, frame or link area.
    return;
  }
  const uint16_t style = StyleOf(*this, default_style);
  const bool link = (style & kStyleLink) != 0;
  ZnRunColor own_text = {};
  const bool has_own_text = GetTextColor(&own_text);
  ZnColor link_color = {};
  bool has_link_color = false;
  bool underline = (style & kStyleUnderline) != 0;
  if (link) {
    const LinkColors colors = LinkColorsOf(*this);
    // Visited wins over pressed, and pressed over the plain link colour.
    link_color = HasFlag(kZnBlockFlagVisited) ? colors.visited
                 : HasFlag(kZnBlockFlagLinkPressed) ? colors.hilite
                                                    : colors.link;
    // A run's own text colour takes precedence over the link colours, but the link underline below
    // is still added.
    has_link_color = !has_own_text;
    underline = underline || colors.underline;
  }
  ZnRunColor own_back = {};
  const bool has_back = GetBackColor(&own_back);
  if (has_back) context.SetBackground(ColorOf(own_back));
  // Null lets SetTextColor fall through to the run's own colour or the field's.
  const ZnColor* run_color = has_link_color ? &link_color : nullptr;
  uint32_t decorations = (underline ? kStyleUnderline : 0) | (style & (kStyleStrikeout | kStyleBox | kStyleThreeDBox));
  const ZnParagraph* paragraph = GetParagraph();
  const bool in_cells = paragraph != nullptr && paragraph->GetVGrid();
  const float width = GetWidth();
  const float ascent = Ascent(), descent = Descent();
  const ZnField* field = FieldOf(*this);

  const int32_t start = start_, end = start_ + length_;
  // Both ranges are half open. A run covering 10 to 20 is untouched by a selection of 20 to 25,
  // and an empty selection selects nothing.
  const bool selected = selection_start < selection_end && selection_start < end && selection_end > start;
  if (!selected) {
    SetTextColor(context, run_color);
    DrawText(context, x, y16, cell_left, cell_right, start, length_, has_back, decorations);
  } else {
    const int32_t from = std::max(start, selection_start), to = std::min(end, selection_end);
    // Both edges are measured from the start of the run, so they are offsets into the run as it is
    // drawn whole.
    float x_from = x + MeasureRange(start, from - start), x_to = x + MeasureRange(start, to - start);
    // Right-to-left text advances from the run's right edge. With x = 100, width 50 and measured
    // widths of 10 and 30, the edges come out as 140 and 120; the swap makes x_from the left one
    // again.
    if (IsRightToLeft()) {
      x_from = x + width - MeasureRange(start, from - start);
      x_to = x + width - MeasureRange(start, to - start);
      std::swap(x_from, x_to);
    }
    const int16_t top = Clamp16(y - 32768.0 / 2);
    const auto clip_between = [&](float left, float right) {
      // Rounds outwards so that no partly covered pixel column is lost: 10.4 to 20.2 becomes 10 to
      // 21.
      context.ClipToRect({Clamp16(std::floor(left)), top, ClampSize(std::ceil(right) - std::floor(left)), 32767});
    };
    const float run_left = x, run_right = x + width;
    // The part before the selection and the part after it, each clipped.
    if (start < selection_start) {
      // Each pass draws the whole run and lets the clip choose the visible part, so the characters
      // stand in the same place in every pass.
      context.Save();
      // In right-to-left text the characters before the selection lie to its right.
      if (IsRightToLeft()) clip_between(x_to, run_right);
      else clip_between(run_left, x_from);
      SetTextColor(context, run_color);
      DrawText(context, x, y16, cell_left, cell_right, start, length_, has_back, decorations);
      context.Restore();
    }
    if (end > selection_end) {
      context.Save();
      if (IsRightToLeft()) clip_between(run_left, x_from);
      else clip_between(x_to, run_right);
      SetTextColor(context, run_color);
      DrawText(context, x, y16, cell_left, cell_right, start, length_, has_back, decorations);
      context.Restore();
    }
    context.Save();
    clip_between(x_from, x_to);
    if (has_own_text) {
      SetTextColor(context, nullptr);
    } else if (Znlookandfeel == kLookMacintosh && field != nullptr && !field->HasFlag(kZnFieldFlagAutoArm)) {
      ZnColor foreground = {}, hilite = {};
      field->GetEffectiveColor(kZnColorForeground, &foreground);
      field->GetEffectiveColor(kZnColorHilite, &hilite);
      // When the field's foreground and hilite colours match, the selected text takes the
      // background colour instead.
      if (SameColor(foreground, hilite)) SetFieldColor(*this, context, kZnColorBackground);
      else SetSelectedTextColor(context, nullptr);
    } else {
      // A link colour, if there is one, wins over the selected text colour here.
      SetSelectedTextColor(context, run_color);
    }
    DrawText(context, x, y16, cell_left, cell_right, start, length_, has_back, decorations);
    context.Restore();
  }
  // Puts back the context's background so that this run's colour does not carry over to the next.
  if (has_back) context.SetBackground(context.GetBackgroundColor());
  if (has_own_text || has_link_color) SetFieldColor(*this, context, kZnColorForeground);

  // Box frames outside cells: the clip leaves out the sides that join a
  // neighbour with the same frame, so adjoining runs show one frame.
  if (!in_cells && (style & (kStyleBox | kStyleThreeDBox)) != 0) {
    context.Save();
    const ZnRectangle clip = context.GetClip();
    int32_t left = clip.x, right = clip.x + clip.width;
    // The frame starts one pixel left of x, so clipping at x hides its left side. For a run at x =
    // 100 with width 50 and edges of 0, the clip spans 100 to 150 while the frame runs from 99 to
    // 151, leaving just the top and bottom.
    if ((edges & 1) == 0) left = std::max<int32_t>(left, static_cast<int32_t>(std::floor(x)));
    if ((edges & 2) == 0) right = std::min<int32_t>(right, static_cast<int32_t>(std::ceil(x + width)));
    context.ClipToRect({Clamp16(left), clip.y, ClampSize(right - left), clip.height});
    const ZnRectangle frame = {Clamp16(x - 1), Clamp16(y - ascent), ClampSize(width + 2), ClampSize(ascent + descent)};
    // The plain box takes precedence when both frame bits are set.
    if ((style & kStyleBox) != 0) {
      SetFieldColor(*this, context, kZnColorBorder);
      context.DrawRect(frame, false);
    } else if (field != nullptr) {
      field->Draw3DBorder(context, frame, 0, 1);
    }
    context.Restore();
    SetFieldColor(*this, context, kZnColorForeground);
  }
  ZnStringRef link_text = GetLinkText();
  // The link area covers the full run, selected or not, and is recorded only when the run has link
  // text.
  if (link && link_text != nullptr)
    context.DrawLink(link_text, {Clamp16(x - 1), Clamp16(y - ascent), ClampSize(width + 3), ClampSize(ascent + descent)});
}

// ---- Segments and lines ------------------------------------------------------------------------

void ZnSegment::Draw(ZnDrawingContext& context, float line_x, int16_t baseline, int32_t selection_start,
                     int32_t selection_end, uint16_t default_style) {
  if (alignment_ > 3 || first_block_ == nullptr) return;
  // The runs stand where hit testing finds them: at the segment's left
  // edge in its cell.
  const float x = line_x + LeftEdge();
  // The cell's edges are kept relative to the line, and runs use them only for clipping inside
  // cells.
  const float cell_left = line_x + left_, cell_right = line_x + right_;
  float flagged_from = 0;
  bool in_flagged = false;
  const auto draw_flagged = [&](float to) {
    const ZnField* field = line_ != nullptr && line_->GetParagraph() != nullptr ? line_->GetParagraph()->GetOwner()
                                                                                : nullptr;
    uint16_t lw = 0, ls = 0, lc = 0, lj = 0;
    // The cap and join are read first because they are passed back below once the dashed line is
    // drawn.
    context.GetLineAttributes(&lw, &ls, &lc, &lj);
    context.SetForeground(ZnColor{0xFF00, 0, 0, 0});
    context.SetAntialias(1);
    const uint8_t dashes[2] = {3, 2};
    context.SetDashes(0, dashes, 2);
    context.SetLineAttributes(2, 1, 0, lj);
    const int16_t y = Clamp16(baseline + 1);
    // The ends are rounded outwards so the line covers the whole stretch of flagged runs, one
    // pixel below the baseline.
    context.DrawLine(Clamp16(std::floor(flagged_from)), y, Clamp16(std::ceil(to)), y);
    context.SetLineAttributes(0, 0, lc, lj);
    context.SetDashes(0, nullptr, 0);
    context.SetAntialias(0);
    // Replaces the red, which would otherwise stay as the foreground for later drawing.
    if (field != nullptr) field->SetDrawingColor(context, kZnColorForeground, false);
  };
  // The loop stops at last_block_, tested after the body, rather than at a null pointer, so a
  // segment of one run is drawn once.
  for (ZnBlock* block = first_block_;; block = block->NextBlock()) {
    const uint16_t style = StyleOf(*block, default_style) & (kStyleBox | kStyleThreeDBox);
    uint32_t edges = 0;
    if (style != 0) {
      // Bit 1 keeps the frame's left side and bit 2 its right. Three adjoining boxed runs get 1, 0
      // and 2, and a lone one gets 3. The first and last tests come before the neighbour is read,
      // so runs of other segments do not count.
      if (block == first_block_ || (StyleOf(*block->PrevBlock(), default_style) & style) == 0) edges |= 1;
      if (block == last_block_ || (StyleOf(*block->NextBlock(), default_style) & style) == 0) edges |= 2;
    }
    const float run_x = x + block->GetOrigin();
    block->Draw(context, run_x, cell_left, cell_right, baseline, selection_start, selection_end, default_style, edges);
    if (block->HasFlag(kZnBlockFlagFlagged)) {
      // Adjoining flagged runs share one line: the start is kept from the first, and the line is
      // drawn at the first unflagged run or, if the segment ends flagged, at its last run.
      if (!in_flagged) flagged_from = run_x;
      in_flagged = true;
      if (block == last_block_) draw_flagged(run_x + block->GetWidth());
    } else if (in_flagged) {
      in_flagged = false;
      // The line ends where the previous run ends. That run lies in this segment, since in_flagged
      // is set only by an earlier pass of this loop.
      const ZnBlock* previous = block->PrevBlock();
      draw_flagged(x + previous->GetOrigin() + const_cast<ZnBlock*>(previous)->GetWidth());
    }
    if (block == last_block_) break;
  }
}

void ZnLine::Draw(ZnDrawingContext& context, float x, int16_t baseline, int32_t selection_start, int32_t selection_end,
                  uint16_t default_style) {
  if (first_segment_ == nullptr) return;
  // Every segment gets the same line position and selection; each adds its own left edge, and each
  // run works out its overlap with the selection.
  for (ZnSegment* segment = first_segment_;; segment = segment->NextSegment()) {
    segment->Draw(context, x, baseline, selection_start, selection_end, default_style);
    if (segment == last_segment_) break;
  }
}
