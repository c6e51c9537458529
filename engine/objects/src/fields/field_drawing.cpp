// The field on a drawing context: its frame (plain or bevelled border, the
// drop shadow, the focus border), and its content: the background, the
// ruling of fixed-height lines, the paragraphs that meet the dirty area
// with the selection, the found text and a composition, the grid below the
// text, the caret or the list focus frame, and the embedded scrollbars.
#include <algorithm>
#include <cmath>

#include "engine/engine_globals.h"
#include "objects/button.h"
#include "objects/field.h"
#include "objects/looks.h"
#include "objects/scrollbar.h"
#include "render/drawing_context.h"

namespace {

// Paints the field from back to front: frame, content, shadow, then focus band, inside a layer
// unless the context is a snapshot. Draw first settles any pending layout, since DrawContent
// starts its walk at the first visible paragraph and its stored top. That walk also finds where
// the text ends, which decides whether and where the grid goes on below it. The caret and
// composition come from the shared Zncaret and Zncomposition records, which are only read here.
constexpr uint32_t kText = 8;

// Positions are worked out in wider integers and pinned here, so 40000 becomes 32767 instead of
// wrapping to a negative coordinate. ClampSize likewise turns a negative size into 0.
int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }
uint16_t ClampSize(int64_t value) { return static_cast<uint16_t>(std::clamp<int64_t>(value, 0, 65535)); }

bool Meets(const ZnRectangle& a, const ZnRectangle& b) {
  const ZnRectangle overlap = ZnRectangleIntersect(a, b);
  return overlap.width > 0 && overlap.height > 0;
}

// The band between the control's rect and its visible rect, in the focus
// colour.
void DrawFocusBand(const ZnField& field, ZnDrawingContext& context) {
  const ZnRectangle& inner = field.GetRect();
  const ZnRectangle outer = field.GetVisibleRect();
  if (outer.width <= inner.width && outer.height <= inner.height) return;
  field.SetDrawingColor(context, kZnColorFocus, false);
  // The four widths are measured separately, so the band may be uneven. An inner rect of {10, 10,
  // 80, 20} in an outer one of {7, 7, 86, 26} gives 3 on each side. The top and bottom strips take
  // the full outer width and so cover the corners; the side strips are only as high as the inner
  // rect.
  const int32_t left = inner.x - outer.x, top = inner.y - outer.y;
  const int32_t right = outer.x + outer.width - (inner.x + inner.width);
  const int32_t bottom = outer.y + outer.height - (inner.y + inner.height);
  if (top > 0) context.FillRect({outer.x, outer.y, outer.width, ClampSize(top)}, false);
  if (bottom > 0) context.FillRect({outer.x, Clamp16(inner.y + inner.height), outer.width, ClampSize(bottom)}, false);
  if (left > 0) context.FillRect({outer.x, inner.y, ClampSize(left), inner.height}, false);
  if (right > 0) context.FillRect({Clamp16(inner.x + inner.width), inner.y, ClampSize(right), inner.height}, false);
}

}  // namespace

void ZnField::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool, bool) {
  const bool snapshot = context.GetKind() == kZnDrawingContextSnapshot;
  if (!snapshot) {
    context.SetInk(GetInk());
    // Scales a percentage to the 0 to 255 range, rounding down: 50 becomes 127.
    context.SetOpacity(static_cast<uint8_t>(GetOpacity() * 255u / 100u));
    if (GetBitmapEffects() != nullptr) {
      // Leaves before the pending layout is touched, so relayout_pending_ survives for the next
      // draw, and without EndLayer, as no layer was begun.
      if (!context.BeginLayerWithEffects(GetBitmapEffects(), GetVisibleRect())) return;
    } else {
      context.BeginLayer(false);
    }
  }
  const bool editing = (GetState() & kZnObjectStateEditDrag) != 0;
  if (editing && (vscrollbar_ != nullptr || hscrollbar_ != nullptr)) LayoutScrollbars();
  // Must come before DrawContent, which reads the scroll and first visible paragraph that these
  // calls may change. The flag is cleared even when neither branch applies.
  if (relayout_pending_) {
    if (editing) {
      ResetView();
      RecomputeLayout(true);
    } else if ((GetState() & kZnObjectStateSelected) != 0 && (hscroll_ != 0 || vscroll_ != 0)) {
      ResetView();
      RecomputeLayout(false);
    }
    relayout_pending_ = false;
  }

  const ZnRectangle& rect = GetRect();
  const uint16_t border = GetBorderWidth();
  context.Save();
  context.ClipToRect(dirty);
  if (HasFlag(kZnObjectFlagShowBorder) && border != 0) {
    // The negative inset grows the text rect outwards by the border. Each scrollbar then extends
    // the frame by its width less one pixel, or by the full width under Motif: a width of 16 adds
    // 15 or 16.
    ZnRectangle frame = ZnRectangleInset(GetTextRect(), -static_cast<int16_t>(border));
    const int32_t extra = Znlookandfeel == kLookMotif ? 0 : 1;
    if (HasFlag(kZnControlFlagHScrollbar)) frame.height = ClampSize(frame.height + scrollbar_width_ - extra);
    if (HasFlag(kZnControlFlagVScrollbar)) frame.width = ClampSize(frame.width + scrollbar_width_ - extra);
    if (HasFlag(kZnObjectFlagThreeD)) Draw3DBorder(context, frame, 2, border);
    else DrawBorder(context, frame, border);
  }
  // Lifts the clip to the dirty area before the content, which sets its own, and before the shadow
  // and focus band, which are drawn without it.
  context.Restore();
  if (HasFlag(kZnObjectFlagOpaque)) context.ChangeOpaque(true);
  DrawContent(context, dirty);
  if (HasFlag(kZnObjectFlagOpaque)) context.ChangeOpaque(false);
  if (HasFlag(kZnObjectFlagShadow)) DrawDropShadow(context, rect, GetShadowOffset());
  if ((GetState() & kZnObjectStateFocused) != 0 && border != 0 &&
      (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0 && GetFocusBorderWidth() != 0)
    DrawFocusBand(*this, context);
  if (!snapshot) context.EndLayer();
}

void ZnField::DrawContent(ZnDrawingContext& context, const ZnRectangle& dirty) {
  ZnRectangle clip = GetTextRect();
  if (!HasFlag(kZnObjectFlagShowBorder)) clip = ZnRectangleInset(clip, -2);
  clip = ZnRectangleIntersect(clip, dirty);
  if (clip.width == 0 || clip.height == 0) return;
  context.Save();
  context.ClipToRect(clip);
  if (HasFlag(kZnObjectFlagOpaque)) {
    SetDrawingColor(context, kZnColorBackground, false);
    const ZnRectangle& rect = GetRect();
    // The pattern is given the field's origin and the scroll position. The fill style is reset
    // after the fill, or the later fills for grid and caret would carry the pattern.
    const bool patterned = DrawBackPattern(context, kZnColorBackground, rect.x, rect.y, hscroll_, vscroll_);
    context.FillRect(clip, false);
    if (patterned) context.SetFillStyle(0, nullptr, 0, 0);
  }
  const int32_t margins = GetLeftMargin() + GetRightMargin();
  ZnRectangle content = clip;
  content.x = Clamp16(clip.x + GetLeftMargin());
  content.width = clip.width > margins ? ClampSize(clip.width - margins) : 0;

  if (HasFlag(kZnFieldFlagFixedLineHeight) && fixed_height_ != 0 &&
      (HasFlag(kZnFieldFlagShowLines) || (GetState() & kZnObjectStateEditDrag) != 0)) {
    const uint8_t dashes[2] = {1, 1};
    context.SetDashes(0, dashes, 2);
    SetDrawingColor(context, kZnColorBorder, false);
    const int32_t x = content.x - hscroll_ - 2;
    const int32_t width = std::max<int32_t>(text_width_, content.width + 4);
    const int32_t top = first_visible_ != nullptr ? first_visible_top_ : GetTopMargin() - vscroll_;
    // Rules the baselines, since max_ascent_ is also the ascent given to the paragraphs. With an
    // origin of 20, top 0, ascent 12 and line height 16, the lines fall at 32, 48 and 64. Lines
    // above the clip are stepped over, not drawn, to keep the spacing.
    for (int64_t y = GetContentOriginY() + top + max_ascent_; y < clip.y + clip.height; y += fixed_height_) {
      if (y >= clip.y) context.DrawLine(Clamp16(x), Clamp16(y), Clamp16(x + width), Clamp16(y));
    }
    context.SetDashes(0, nullptr, 0);
  }
  SetDrawingColor(context, kText, false);

  // The found range and the composition, each as a paragraph and the
  // offsets inside it.
  ZnParagraph* found = nullptr;
  int32_t found_start = 0, found_end = 0;
  if (found_length_ != 0 && view_ != nullptr) {
    // Works on copies because FindParagraph rewrites the offsets in place, from field offsets to
    // offsets inside the paragraph it returns; found_start_ itself must stay as it is.
    found_start = found_start_;
    found_end = found_start_ + found_length_;
    uint32_t number = 0;
    found = FindParagraph(view_, &found_start, &found_end, &number);
  }
  ZnParagraph* composed = nullptr;
  int32_t composition_start = 0, composition_end = 0;
  if (GetCompositionRange(&composition_start, &composition_end) && composition_end > composition_start) {
    uint32_t number = 0;
    composed = FindParagraph(view_, &composition_start, &composition_end, &number);
  }

  int32_t y = GetContentOriginY() + (first_visible_ != nullptr ? first_visible_top_ : GetTopMargin() - vscroll_);
  // The field of a combo box shows its text centred in its height.
  if (GetParent() != nullptr && GetParent()->GetType() == kZnObjectTypeButton && view_ != nullptr) {
    int64_t total = 0;
    ZnParagraphRingEach(view_, [&](ZnParagraph* each) { total += each->GetHeight(fixed_height_); });
    const int32_t visible = GetVisibleHeight();
    ZnLine* line = view_->GetLines();
    // Paragraphs and lines are rings, so an element that is its own successor is the only one.
    const bool one_line = view_->NextParagraph() == view_ && line != nullptr && line->NextLine() == line;
    if (one_line) total -= static_cast<int64_t>(line->GetLeading());
    if (visible > total) {
      if (one_line)
        y += static_cast<int32_t>((line->GetAscent() - line->GetDescent()) * 0.25 + (visible - total) * 0.5);
      else
        y += static_cast<int32_t>((visible - total) * 0.5);
    }
  }
  const int32_t x = GetContentOriginX();
  const int32_t clip_bottom = clip.y + clip.height;
  ZnNameRef font_name = nullptr;
  uint16_t size = 0, style = 0;
  GetFontAttrs(&font_name, &size, &style);
  ZnParagraph* last_drawn = nullptr;
  int32_t text_bottom = y;
  if (view_ != nullptr) {
    ZnParagraph* start = first_visible_ != nullptr ? first_visible_ : view_;
    for (ZnParagraph* paragraph = start;;) {
      const int32_t height = static_cast<int32_t>(paragraph->GetHeight(fixed_height_));
      // Tested before last_drawn is updated, so a paragraph starting below the clip does not count
      // as reached. Paragraphs wholly above the clip are not drawn but still move y on.
      if (y >= clip_bottom) break;
      if (y + height > clip.y) {
        ZnParagraphDrawInfo info = {};
        info.x = x;
        info.y = y;
        if (HasFlag(kZnFieldFlagFixedLineHeight)) {
          info.fixed_ascent = max_ascent_;
          info.fixed_descent = max_descent_;
        }
        if (paragraph == found) {
          info.found_start = found_start;
          info.found_end = found_end;
        }
        if (paragraph == composed) {
          info.composition_start = composition_start;
          info.composition_end = composition_end;
          info.converting_start = Zncomposition.converting_start;
          info.converting_end = Zncomposition.converting_end;
        }
        info.wrap_width = GetWrapWidth();
        info.height = height;
        info.default_style = style;
        paragraph->Draw(context, info);
        // Sets the text colour again, so that the next paragraph starts from it whatever this one
        // left in the context.
        SetDrawingColor(context, kText, false);
      }
      y += height;
      last_drawn = paragraph;
      paragraph = paragraph->NextParagraph();
      if (paragraph == view_) {
        text_bottom = y;
        break;
      }
      text_bottom = y;
    }
  }
  // Also true when no paragraph was reached. For an empty view the grid then starts at the top; if
  // the first paragraph lay below the clip, text_bottom is already past clip_bottom and no grid is
  // drawn.
  const bool text_ended = last_drawn == nullptr || last_drawn->NextParagraph() == view_;

  if (text_ended && HasFlag(kZnFieldFlagHGrid) && text_bottom < clip_bottom) {
    int32_t step = fixed_height_;
    // Without a fixed height, the rows below repeat the height of the last paragraph, which in the
    // ring is the one before view_. A step of 0 is refused below, as the loop would never end.
    if (step == 0 && view_ != nullptr) step = static_cast<int32_t>(view_->PrevParagraph()->GetHeight(0));
    if (step > 0) {
      SetDrawingColor(context, kZnColorBorder, false);
      // Each line is on the last pixel row of its step: from a text_bottom of 100 with step 16, at
      // 115, 131 and 147.
      for (int64_t line = text_bottom + step - 1; line < clip_bottom; line += step)
        if (line >= clip.y) context.FillRect({clip.x, Clamp16(line), clip.width, 1}, false);
    }
  }
  if (text_ended && HasFlag(kZnFieldFlagVGrid) && text_bottom < clip_bottom) {
    uint16_t count = 0, fallback = 0;
    const uint16_t* stops = GetTabStops(&count, &fallback);
    if (stops != nullptr && count > 0) {
      SetDrawingColor(context, kZnColorBorder, false);
      // The lines continue those the paragraphs draw, from the text's origin.
      const int32_t origin = GetContentOriginX() - 1;
      const int32_t top = std::max<int32_t>(text_bottom, clip.y);
      const ZnRectangle band = {clip.x, Clamp16(top), clip.width, ClampSize(clip_bottom - top)};
      for (uint16_t i = 0; i < count; ++i)
        context.FillRect({Clamp16(origin + stops[i]), band.y, 1, band.height}, false);
      // Two equal stops at the end mean that the columns stop there. Otherwise the last gap
      // repeats: stops 50 and 120 go on at 190 and 260, and a single stop of 40 at 80 and 120. The
      // test for a positive interval keeps the loop finite.
      const bool ends = count > 1 && stops[count - 1] == stops[count - 2];
      const int32_t interval = count == 1 ? stops[0] : stops[count - 1] - stops[count - 2];
      if (!ends && interval > 0)
        for (int64_t at = origin + stops[count - 1] + interval; at < clip.x + clip.width; at += interval)
          context.FillRect({Clamp16(at), band.y, 1, band.height}, false);
    }
  }
  if (OwnsCaret() && Zncaret.shown) DrawCaret(context);
  context.Restore();

  // Drawn after the text clip is restored, each bar inside its own rect, since the clip of the
  // content would cut them off.
  for (ZnScrollbar* bar : {hscrollbar_, vscrollbar_}) {
    if (bar == nullptr || !Meets(bar->GetRect(), dirty)) continue;
    context.Save();
    context.ClipToRect(ZnRectangleIntersect(bar->GetRect(), dirty));
    bar->Draw(context, ZnRectangleIntersect(bar->GetRect(), dirty), false, false);
    context.Restore();
  }
}

void ZnField::DrawCaret(ZnDrawingContext& context) {
  // The caret and the focus frame are drawn in the field's text colour:
  // the context applies inks only when it composites a whole layer, so an
  // exclusive-or of a single line would leave nothing to see.
  SetDrawingColor(context, kZnColorForeground, false);
  if (!HasFlag(kZnFieldFlagListBehavior)) {
    for (const ZnRectangle& caret : {Zncaret.primary, Zncaret.secondary}) {
      // The line is one pixel wide and one shorter than its rectangle, so a height of 16 draws 15
      // and a height below 2 would leave nothing. An empty secondary is skipped here.
      if (caret.width == 0 || caret.height < 2) continue;
      context.FillRect({caret.x, caret.y, 1, ClampSize(caret.height - 1)}, false);
    }
    return;
  }
  // A list shows no frame when its focused line has no text, under the Macintosh look, or while
  // the field is in the state that takes keys.
  if (focused_ == nullptr || focused_->GetLength() == 0 || Znlookandfeel == kLookMacintosh ||
      (GetState() & kZnFieldStateTakesKeys) != 0)
    return;
  const ZnRectangle& frame = Zncaret.primary;
  if (Znlookandfeel == kLookWindows95) {
    const uint8_t dashes[2] = {1, 1};
    context.SetDashes(0, dashes, 2);
    context.DrawRect(frame, true);
    context.SetDashes(0, nullptr, 0);
  } else {
    context.DrawRect(frame, true);
  }
}

void ZnField::DrawThreeDHilite(ZnDrawingContext& context, const ZnRectangle& rect) {
  if (!HasFlag(kZnFieldFlagThreeDHilite)) return;
  const uint16_t border = GetBorderWidth();
  Draw3DBorder(context, ZnRectangleInset(rect, -static_cast<int16_t>(border)), 0, border);
  // Leaves the parent's foreground colour set in the context after the border is drawn, so that a
  // parent still drawing goes on with its own.
  if (GetParent() != nullptr) GetParent()->SetDrawingColor(context, kZnColorForeground, false);
}
