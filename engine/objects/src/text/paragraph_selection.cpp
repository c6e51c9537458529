// The paragraph side of selection and editing: the marks, caret geometry,
// range extents, the line queries of the field and the page computations,
// links, locating the character or word at a point, caret movement by edit
// code, click and drag selection, and deletion by unit. The field redraws
// what these mark dirty.
#include <new>

#include "fonts/text_units.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

bool IsWhite(ZnCodepoint c) { return ZnUnicodeIsWhitespace(c); }

// Shift extends a drag selection from its anchor (the engine's modifier
// word, bit 0).
bool ShiftHeld() { return (Znmodifiers & 0x1) != 0; }

int32_t LineHeight(const ZnLine* line, uint16_t fixed_height) {
  return fixed_height != 0 ? fixed_height : static_cast<int32_t>(line->HeightRounded());
}

int32_t LineEnd(const ZnLine* line) {
  int32_t start = 0;
  int32_t length = 0;
  line->GetRange(&start, &length);
  return start + length;
}

int32_t LineStart(const ZnLine* line) {
  int32_t start = 0;
  int32_t length = 0;
  line->GetRange(&start, &length);
  return start;
}

bool HasLink(const ZnBlock* block) {
  uint16_t style = 0;
  return block->GetTextStyle(&style) && (style & kZnFontStyleLink) != 0;
}

}  // namespace

// ---- Marks -----------------------------------------------------------------------------------

void ZnParagraph::SetSelection(int32_t start, int32_t end, bool whole_from_start, bool whole_to_end) {
  // The lines are marked twice, for the old marks and again for the new ones, so that the old
  // highlight is taken away and the new one drawn. kZnTextNone as the end leaves the caret where
  // it was.
  MarkLinesDirty(start_mark_, end_mark_);
  start_mark_ = anchor_ = start;
  end_mark_ = end;
  if (end != kZnTextNone) caret_ = end;
  SetStateBits(whole_from_start, kZnParagraphWholeFromStart);
  SetStateBits(whole_to_end, kZnParagraphWholeToEnd);
  MarkLinesDirty(start_mark_, end_mark_);
}

void ZnParagraph::SwapAnchor() { anchor_ = anchor_ == start_mark_ ? end_mark_ : start_mark_; }

void ZnParagraph::SetWholeSelected(bool on) {
  const uint8_t bits = kZnParagraphWholeFromStart | kZnParagraphWholeToEnd;
  const uint8_t old = state_;
  // The two state bits alone stand for a whole selection, so the marks are cleared whether it is
  // turned on or off. Only the first line is marked dirty, and only if the state changed.
  SetStateBits(on, bits);
  start_mark_ = end_mark_ = kZnTextNone;
  if (old != state_ && lines_ != nullptr) lines_->MarkDirty();
}

// Does nothing without lines, without both marks, or while the lines are stale and their ranges
// may no longer match the text. The walk also stops at the last line of the ring, so marks in the
// wrong order cannot make it go round for ever.
void ZnParagraph::MarkLinesDirty(int32_t start, int32_t end) {
  if (lines_ == nullptr || start == kZnTextNone || end == kZnTextNone || (state_ & kZnParagraphLinesStale) != 0)
    return;
  ZnLine* first = LineContaining(start);
  ZnLine* last = LineContaining(end);
  for (ZnLine* line = first;; line = line->NextLine()) {
    line->MarkDirty();
    if (line == last || line->NextLine() == lines_) break;
  }
}

void ZnParagraph::MarkLinesClean() {
  ZnLine* line = lines_;
  if (line == nullptr) return;
  do {
    line->MarkClean();
    line = line->NextLine();
  } while (line != lines_);
}

// A state bit takes the place of the mark on its side. In a text of 20, the from-start bit with an
// end mark of 5 gives 0 to 5, and the to-end bit with a start mark of 12 gives 12 to 20. Without a
// bit, equal marks mean no selection, and both results are the caret.
void ZnParagraph::GetSelectionRange(int32_t* r_start, int32_t* r_end) const {
  const uint8_t both = kZnParagraphWholeFromStart | kZnParagraphWholeToEnd;
  if ((state_ & both) == both) {
    *r_start = 0;
    *r_end = GetLength();
  } else if ((start_mark_ != end_mark_ && start_mark_ != kZnTextNone) || (state_ & both) != 0) {
    *r_start = (state_ & kZnParagraphWholeFromStart) != 0 ? 0 : start_mark_;
    *r_end = (state_ & kZnParagraphWholeToEnd) != 0 ? GetLength() : end_mark_;
    if (*r_start == kZnTextNone) *r_start = 0;
    if (*r_end == kZnTextNone) *r_end = GetLength();
  } else {
    *r_start = *r_end = caret_;
  }
}

bool ZnParagraph::HasSelection() const {
  return (start_mark_ != end_mark_ && start_mark_ != kZnTextNone) || IsWholeSelected();
}

// ---- Caret geometry ---------------------------------------------------------------------------

ZnTextRect ZnParagraph::GetCaretRect(int32_t index, uint16_t fixed_height, bool whole_paragraph, uint32_t kind) {
  // Kind 1 gives the upper half of the caret, kind 2 the lower half, and another kind all of it. A
  // negative index stands for the caret's own position. The rectangle leaves one pixel free at the
  // top and bottom of the line, unless whole_paragraph widens it over the space above the first
  // and below the last line.
  if (lines_ == nullptr) Layout(true, false);
  if (index < 0) index = caret_;
  ZnTextRect rect = {0, TopSpace() + 1, 1, 0};
  if (lines_ == nullptr) return rect;
  ZnLine* line = lines_;
  for (;; line = line->NextLine()) {
    if (LineEnd(line) > index || line->NextLine() == lines_) break;
    rect.y += LineHeight(line, fixed_height);
  }
  rect.height = LineHeight(line, fixed_height) - 2;
  const bool after = kind == 2 ? forward_ != 0 : forward_ == 0;
  rect.x = static_cast<int32_t>(line->XOfIndex(index, after));
  if (!GetVGrid()) rect.x += FirstLineOffset(line);
  if (whole_paragraph) {
    if (line == lines_) {
      rect.y -= TopSpace();
      rect.height += TopSpace();
    }
    if (line->NextLine() == lines_) rect.height += BottomSpace();
  }
  if (kind == 1) rect.height /= 2;
  if (kind == 2) {
    rect.y += rect.height / 2;
    rect.height -= rect.height / 2;
  }
  return rect;
}

void ZnParagraph::GetCaretPoint(int32_t index, uint16_t fixed_height, int32_t* r_x, int32_t* r_y) {
  if (lines_ == nullptr) Layout(true, false);
  int32_t y = TopSpace();
  int32_t x = 0;
  if (lines_ != nullptr) {
    ZnLine* line = lines_;
    for (;; line = line->NextLine()) {
      if (LineEnd(line) > index || line->NextLine() == lines_) break;
      y += LineHeight(line, fixed_height);
    }
    x = static_cast<int32_t>(line->XOfIndex(index, forward_ == 0));
    if (!GetVGrid()) x += FirstLineOffset(line);
  }
  *r_x = x;
  *r_y = y;
}

// Works through a range one paragraph at a time. The range is in and out: after the walk both ends
// drop by the length plus one for the paragraph break, so 4 to 15 in a text of 10 goes on as -7 to
// 4. x_min and x_max carry the extent found so far.
void ZnParagraph::GetRangeExtents(int32_t* x_start, int32_t* x_end, int32_t* x_min, int32_t* x_max) {
  const int32_t length = GetLength();
  if (lines_ == nullptr) {
    *x_min = *x_max = 0;
    return;
  }
  const bool vgrid = GetVGrid();
  ZnTextUnits units(text_);
  ZnLine* line = lines_;
  do {
    const int32_t line_start = LineStart(line);
    const int32_t line_end = LineEnd(line);
    const int32_t offset = vgrid ? 0 : FirstLineOffset(line);
    if (*x_start < line_start) {
      int32_t x = static_cast<int32_t>(line->XOfIndex(line_start, forward_ == 0)) + offset;
      if (line == lines_ && IsList()) x -= GetLabelIndent();
      if (x < *x_min) *x_min = x;
    } else if (*x_start <= line_end) {
      int32_t x = static_cast<int32_t>(line->XOfIndex(*x_start, forward_ == 0)) + offset;
      *x_max = x;
      *x_min = *x_start == 0 && IsList() ? x - GetLabelIndent() : x;
    }
    if (*x_end > line_end && line->NextLine() != lines_) {
      int32_t back = line_end;
      while (back > line_start && IsWhite(units.CodepointBefore(static_cast<uint32_t>(back)))) back -= 1;
      int32_t x = static_cast<int32_t>(line->XOfIndex(back, forward_ == 0)) + offset;
      if (x > *x_max) *x_max = x;
    } else if (*x_end >= line_start) {
      int32_t x = static_cast<int32_t>(line->XOfIndex(*x_end, forward_ == 0)) + offset;
      if (x > *x_max) *x_max = x;
      break;
    }
    line = line->NextLine();
  } while (line != lines_);
  *x_start -= length + 1;
  *x_end -= length + 1;
}

int32_t ZnParagraph::LineBottomAt(int32_t index, uint16_t fixed_height) const {
  int32_t y = TopSpace();
  ZnLine* line = lines_;
  if (line == nullptr) return static_cast<int32_t>(GetHeight(fixed_height));
  do {
    y += LineHeight(line, fixed_height);
    if (LineEnd(line) >= index) return y;
    line = line->NextLine();
  } while (line != lines_);
  return static_cast<int32_t>(GetHeight(fixed_height));
}

void ZnParagraph::LineRangeAt(int32_t index, int32_t* r_start, int32_t* r_end) const {
  *r_start = *r_end = 0;
  ZnLine* line = lines_;
  if (line == nullptr) return;
  do {
    if (line->Contains(index)) {
      *r_start = LineStart(line);
      *r_end = LineEnd(line);
      return;
    }
    line = line->NextLine();
  } while (line != lines_);
}

uint32_t ZnParagraph::LineHeightAt(int32_t index, uint16_t fixed_height) const {
  ZnLine* line = lines_;
  if (line == nullptr) return 0;
  do {
    if (line->Contains(index)) return static_cast<uint32_t>(LineHeight(line, fixed_height));
    line = line->NextLine();
  } while (line != lines_);
  return 0;
}

bool ZnParagraph::LineAtOffset(uint16_t fixed_height, int32_t* x_offset, ZnLine** x_line) const {
  int32_t count = 0;
  return LineAtOffsetCounting(fixed_height, x_offset, x_line, &count);
}

// Returns false when a line was found, with the offset now relative to that line's top, and true
// when the offset lies below or there is no line to search. With a top space of 2 and lines of 10,
// offset 15 ends as 3 in the second line. A line passed in resumes the walk there, so the top
// space is not taken off again. x_count gains the characters of the lines passed.
bool ZnParagraph::LineAtOffsetCounting(uint16_t fixed_height, int32_t* x_offset, ZnLine** x_line,
                                       int32_t* x_count) const {
  if (IsHidden() || lines_ == nullptr) {
    *x_line = nullptr;
    return true;
  }
  ZnLine* line = *x_line;
  if (line == nullptr) {
    line = lines_;
    *x_offset -= TopSpace();
  }
  for (;;) {
    const int32_t height = LineHeight(line, fixed_height);
    if (*x_offset < height) {
      *x_line = line;
      return false;
    }
    *x_offset -= height;
    int32_t start = 0;
    int32_t length = 0;
    line->GetRange(&start, &length);
    *x_count += length;
    line = line->NextLine();
    if (line == lines_) break;
  }
  *x_offset -= BottomSpace();
  // An offset inside the bottom space would go negative here; it becomes 0, so a walk that carries
  // it into the next paragraph starts at its top.
  if (*x_offset < 0) *x_offset = 0;
  *x_line = nullptr;
  return true;
}

ZnTextRect ZnParagraph::GetDirtyRect(uint16_t fixed_height) {
  if (lines_ == nullptr && layout_needed_ != 0) Layout(false, false);
  ZnTextRect rect = {0, 0, 0, 0};
  ZnLine* line = lines_;
  if (line == nullptr) return rect;
  int32_t y = TopSpace();
  bool any = false;
  int32_t bottom = 0;
  int32_t right = 0;
  do {
    const int32_t height = LineHeight(line, fixed_height);
    if (line->GetDirtyWidth() != 0) {
      const int32_t offset = GetVGrid() ? 0 : FirstLineOffset(line);
      // Rounds up, so a part pixel is redrawn too: 12.3 gives 13, while 12.0 stays 12.
      const int32_t width = static_cast<int32_t>(line->GetDirtyWidth() + 0.999f);
      if (!any) {
        rect.x = offset;
        rect.y = y;
        any = true;
      }
      if (offset < rect.x) rect.x = offset;
      if (offset + width > right) right = offset + width;
      bottom = y + height;
    }
    y += height;
    line = line->NextLine();
  } while (line != lines_);
  if (any) {
    rect.width = right - rect.x;
    rect.height = bottom - rect.y;
  }
  return rect;
}

// ---- Links and locating -------------------------------------------------------------------

ZnBlock* ZnParagraph::LinkStart(ZnBlock* block, int32_t* r_start) const {
  // A link can be spread over several runs. Link texts are compared as pointers, which relies on
  // equal ones being the same interned string. The walk stops at blocks_, since going back from
  // there would wrap round to the last run.
  ZnStringRef link = block->GetLinkText();
  while (block != blocks_) {
    ZnBlock* previous = block->PrevBlock();
    if (!HasLink(previous) || previous->GetLinkText() != link) break;
    block = previous;
  }
  *r_start = block->GetStart();
  return block;
}

ZnBlock* ZnParagraph::LinkEnd(ZnBlock* block, int32_t* r_end) const {
  ZnStringRef link = block->GetLinkText();
  while (block->NextBlock() != blocks_) {
    ZnBlock* next = block->NextBlock();
    if (!HasLink(next) || next->GetLinkText() != link) break;
    block = next;
  }
  *r_end = block->GetEnd();
  return block;
}

void ZnParagraph::LocateAtPoint(int32_t x, int32_t y, uint16_t fixed_height, bool word, bool chunk,
                                int32_t* r_start, int32_t* r_end) {
  *r_start = *r_end = 0;
  if (lines_ == nullptr) return;
  ZnLine* line = lines_;
  int32_t bottom = TopSpace();
  for (;;) {
    bottom += LineHeight(line, fixed_height);
    if (bottom > y || line->NextLine() == lines_) break;
    line = line->NextLine();
  }
  if (!GetVGrid()) x -= FirstLineOffset(line);
  int32_t start = line->IndexAtX(static_cast<float>(x), chunk, true);
  int32_t end = start;
  if (x < 0 || x >= line->WidthRounded()) {
    if (chunk || x < 0) {
      *r_start = *r_end = 0;
      return;
    }
    end = LineEnd(line);
  }
  if (word) {
    ZnBlock* block = BlockAtIndex(start, false, false);
    ZnTextUnits units(text_);
    if (block != nullptr && HasLink(block) && block->GetLinkText() != nullptr) {
      LinkStart(block, &start);
      LinkEnd(block, &end);
    } else if (IsWhite(units.CodepointAt(static_cast<uint32_t>(start)))) {
      end = start;
    } else {
      // Go back only from inside a word. In "one two", index 4 follows a space and is already the
      // start of its word; going back from there could reach the word before.
      if (start > 0 && !IsWhite(units.CodepointBefore(static_cast<uint32_t>(start))))
        start = PrevLocaleWordIndex(start);
      end = NextLocaleWordIndex(start);
    }
  } else {
    end = NextCharIndex(start);
  }
  *r_start = start;
  *r_end = end;
}

// ---- Caret movement ----------------------------------------------------------------------------

uint32_t ZnParagraph::MoveCaret(uint32_t code, bool recursive) {
  // Returns 0 when the move was made here; otherwise a code which says that the caret already
  // stood where the move would have taken it. A word move at the edge of the text returns the
  // plain character code.
  const bool visual_code = code == kZnEditCharLeft || code == kZnEditWordLeft || code == kZnEditCharRight ||
                           code == kZnEditWordRight;
  if (visual_code && !recursive && zn_field_values::VisualCursorMovement(owner_)) return MoveCaretVisually(code);
  if (visual_code) {
    ZnBlock* block = BlockAtIndex(caret_, false, true);
    const bool rtl = block != nullptr && block->IsRightToLeft();
    if (code == kZnEditCharLeft || code == kZnEditWordLeft) {
      moving_left_ = rtl ? 0 : 1;
      code = code == kZnEditCharLeft ? kZnEditCharBack : kZnEditWordBack;
    } else {
      moving_left_ = rtl ? 1 : 0;
      code = code == kZnEditCharRight ? kZnEditCharForward : kZnEditWordForward;
    }
  }
  const int32_t length = GetLength();
  ZnTextUnits units(text_);
  auto white_at = [&](int32_t index) { return index < length && IsWhite(units.CodepointAt(static_cast<uint32_t>(index))); };
  switch (code) {
    case kZnEditCharBack:
      forward_ = 0;
      if (caret_ == 0) return kZnEditCharBack;
      caret_ = PrevCharIndex(caret_);
      return 0;
    case kZnEditWordBack: {
      forward_ = 0;
      if (caret_ == 0) return kZnEditCharBack;
      // Step over white space first, then find the start of the word. The search starts one
      // character after the one reached, since in "a b" with the caret at 3 a search from 2 could
      // pass over the b.
      int32_t at = PrevCharIndex(caret_);
      while (at > 0 && white_at(at)) at = PrevCharIndex(at);
      // The word boundary at or before that character.
      caret_ = PrevWordIndex(NextCharIndex(at));
      return 0;
    }
    case kZnEditParagraphStart:
      if (caret_ == 0) return kZnEditParagraphStart;
      caret_ = 0;
      return 0;
    case kZnEditToStart:
      caret_ = 0;
      return 0;
    case kZnEditCharForward:
      forward_ = 1;
      if (caret_ >= length) return kZnEditCharForward;
      caret_ = NextCharIndex(caret_);
      return 0;
    case kZnEditWordForward: {
      forward_ = 1;
      if (caret_ >= length) return kZnEditCharForward;
      int32_t at = NextCharIndex(caret_);
      while (at < length && white_at(at)) at = NextCharIndex(at);
      caret_ = at >= length ? length : NextWordIndex(at);
      return 0;
    }
    case kZnEditParagraphEnd:
      if (caret_ >= length) return kZnEditParagraphEnd;
      caret_ = length;
      return 0;
    case kZnEditBackToStartOverSpace: {
      const int32_t before = caret_;
      int32_t at = caret_ > 0 ? PrevUnitIndex(caret_) : 0;
      while (at > 0 && white_at(at)) at = PrevUnitIndex(at);
      at = 0;
      while (at < length && white_at(at)) at = NextCharIndex(at);
      caret_ = at;
      return caret_ == before ? uint32_t{kZnEditBackToStartOverSpace} : 0u;
    }
    case kZnEditForwardToEnd: {
      const int32_t before = caret_;
      caret_ = length;
      return caret_ == before ? uint32_t{kZnEditForwardToEnd} : 0u;
    }
    case kZnEditNoMove:
      caret_ = length;
      return 0;
    default:
      return 0;
  }
}

namespace {

// The neighbouring run in visual order inside the block's segment, among
// the segment's runs but its last in text order: visual index one less
// (left) or one more (right), and not empty.
ZnBlock* VisualNeighbour(const ZnBlock* block, bool left) {
  ZnSegment* segment = block->GetSegment();
  if (segment == nullptr) return nullptr;
  const int32_t wanted = static_cast<int32_t>(block->GetVisualIndex()) + (left ? -1 : 1);
  for (ZnBlock* run = segment->GetFirstBlock(); run != segment->GetLastBlock(); run = run->NextBlock()) {
    if (run->GetLength() > 0 && static_cast<int32_t>(run->GetVisualIndex()) == wanted) return run;
  }
  return nullptr;
}

}  // namespace

uint32_t ZnParagraph::MoveCaretVisually(uint32_t code) {
  const bool left = code == kZnEditCharLeft || code == kZnEditWordLeft;
  moving_left_ = left ? 1 : 0;
  ZnBlock* block = BlockAtIndex(caret_, false, true);
  const bool character = code == kZnEditCharLeft || code == kZnEditCharRight;
  const bool rtl = block != nullptr && block->IsRightToLeft();
  if (character && block != nullptr) {
    // The edge that the caret leaves by depends on the run's direction: moving left, it is the
    // start of a left-to-right run but the end of a right-to-left one.
    const int32_t edge = left ? (rtl ? block->GetEnd() : block->GetStart()) : (rtl ? block->GetStart() : block->GetEnd());
    if (caret_ == edge) {
      ZnBlock* neighbour = VisualNeighbour(block, left);
      if (neighbour != nullptr) {
        const bool neighbour_rtl = neighbour->IsRightToLeft();
        // From its near visual edge, one grapheme in.
        const bool from_right = left;
        // The near edge of the neighbour is the same place on the screen, so the caret goes one
        // grapheme further in. Moving left into a run of 4 to 8 gives 7 if it reads left to right
        // and 5 if right to left, with graphemes of one unit.
        if (!neighbour_rtl) {
          caret_ = from_right ? PrevCharIndex(neighbour->GetEnd()) : NextCharIndex(neighbour->GetStart());
        } else {
          caret_ = from_right ? NextCharIndex(neighbour->GetStart()) : PrevCharIndex(neighbour->GetEnd());
        }
        forward_ = (left && !neighbour_rtl) || (!left && neighbour_rtl) ? 1 : 0;
        return 0;
      }
    }
  }
  // Within a run the screen direction is turned into a text direction: left means forward in a
  // right-to-left run. The true argument stops MoveCaret from calling back here.
  uint32_t logical;
  if (left) {
    logical = rtl ? (character ? kZnEditCharForward : kZnEditWordForward) : (character ? kZnEditCharBack : kZnEditWordBack);
  } else {
    logical = rtl ? (character ? kZnEditCharBack : kZnEditWordBack) : (character ? kZnEditCharForward : kZnEditWordForward);
  }
  return MoveCaret(logical, true);
}

// ---- Click and drag ---------------------------------------------------------------------------

int32_t ZnParagraph::SetCaretFromPoint(int32_t x, int32_t y, uint16_t fixed_height, bool extend, bool word,
                                       bool line_selection, int32_t previous, bool first, bool last,
                                       bool replace_hilites) {
  // Returns -1 when the point is above this paragraph, 1 when it is below, and 0 when it was dealt
  // with here. A negative previous makes a selection that enters this paragraph run from the caret
  // to its end; any other value makes it run from its start to the caret.
  const int32_t length = GetLength();
  ZnTextUnits units(text_);
  auto white_at = [&](int32_t index) { return index < length && IsWhite(units.CodepointAt(static_cast<uint32_t>(index))); };
  auto redraw = [&]() { MarkLinesDirty(start_mark_, end_mark_); };
  const uint8_t from_start = kZnParagraphWholeFromStart;
  const uint8_t to_end = kZnParagraphWholeToEnd;
  if (y < 0) {
    if (!extend) {
      if (replace_hilites) {
        SetStateBits(false, from_start | to_end);
        // Has to come before SetMarks: once the marks are kZnTextNone, MarkLinesDirty no longer
        // finds the lines to redraw.
        if (start_mark_ != end_mark_) redraw();
        SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
      }
      if (first) {
        caret_ = 0;
        return 0;
      }
      return -1;
    }
    // The selection already reaches up past the start, so a point above takes this paragraph out
    // of it again. The first paragraph has nothing above it and keeps its selection.
    if ((state_ & from_start) != 0) {
      if (first) return 0;
      SetStateBits(false, from_start | to_end);
      redraw();
      SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
      return -1;
    }
    if (anchor_ == kZnTextNone) {
      anchor_ = length;
      SetStateBits(true, to_end);
    } else if (anchor_ != length) {
      SetStateBits(false, to_end);
      if (line_selection) {
        anchor_ = length;
      } else if (word && caret_ >= anchor_ && anchor_ < length && !white_at(anchor_)) {
        // Moves the anchor to the end of its word, so the word the drag began in stays selected
        // now that the drag runs the other way.
        anchor_ = NextLocaleWordIndex(anchor_);
      }
    }
    SetStateBits(true, from_start);
    start_mark_ = 0;
    caret_ = 0;
    end_mark_ = anchor_;
    redraw();
    return -1;
  }
  // The mirror image of the part above: a missing anchor falls back to 0, and the selection runs
  // from the anchor to the end. y equal to the height is already outside.
  if (y >= static_cast<int32_t>(GetHeight(fixed_height))) {
    if (!extend) {
      if (replace_hilites) {
        SetStateBits(false, from_start | to_end);
        if (start_mark_ != end_mark_) redraw();
        if (last) {
          caret_ = length;
          SetMarks(length, length, length);
        } else {
          SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
        }
      }
      return last ? 0 : 1;
    }
    if ((state_ & to_end) != 0) {
      if (last) return 0;
      SetStateBits(false, from_start | to_end);
      redraw();
      SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
      return 1;
    }
    if (anchor_ == kZnTextNone) {
      anchor_ = 0;
      SetStateBits(true, from_start);
    } else if (anchor_ != 0) {
      SetStateBits(false, from_start);
      if (line_selection) {
        anchor_ = 0;
      } else if (word && caret_ < anchor_) {
        anchor_ = PrevLocaleWordIndex(anchor_);
      }
    }
    SetStateBits(true, to_end);
    start_mark_ = anchor_;
    end_mark_ = caret_ = length;
    redraw();
    return 1;
  }
  // Inside: the line under y, the caret at x on it.
  if (lines_ == nullptr) Layout(true, false);
  ZnLine* line = lines_;
  if (line != nullptr) {
    int32_t bottom = TopSpace();
    for (;;) {
      bottom += LineHeight(line, fixed_height);
      if (bottom > y || line->NextLine() == lines_) break;
      line = line->NextLine();
    }
    if (!GetVGrid()) x -= FirstLineOffset(line);
    if (x < 0) x = 0;
    caret_ = line->IndexAtX(static_cast<float>(x), false, forward_ != 0);
  } else {
    caret_ = 0;
  }
  if (extend) {
    if (anchor_ == kZnTextNone) {
      // The selection enters from another paragraph. In a text of 12 with the caret at 5, a
      // negative previous selects 5 to 12 and any other 0 to 5; the state bit marks the side on
      // which it goes on.
      if (previous < 0) {
        anchor_ = length;
        start_mark_ = caret_;
        end_mark_ = length;
        SetStateBits(true, to_end);
      } else {
        anchor_ = 0;
        start_mark_ = 0;
        end_mark_ = caret_;
        SetStateBits(true, from_start);
      }
      redraw();
      return 0;
    }
    // Marks the lines of the old selection before the marks move; the call at the end does the
    // same for the new one.
    redraw();
    if (caret_ < anchor_) {
      if (word) {
        if (end_mark_ != kZnTextNone && end_mark_ > anchor_) anchor_ = end_mark_;
        caret_ = white_at(caret_) ? caret_ : PrevLocaleWordIndex(NextCharIndex(caret_));
      }
      if (previous > 0 || first) SetStateBits(false, from_start);
      if (line_selection) {
        caret_ = start_mark_ = 0;
        anchor_ = end_mark_ = length;
      } else {
        start_mark_ = caret_;
        if (end_mark_ < anchor_ || (!ShiftHeld())) end_mark_ = anchor_;
      }
      if (end_mark_ != length || previous < 0) SetStateBits(false, to_end);
    } else {
      if (word) {
        if (!white_at(caret_)) caret_ = NextLocaleWordIndex(caret_);
        if (anchor_ != start_mark_) anchor_ = PrevLocaleWordIndex(NextCharIndex(anchor_));
      }
      if (previous < 0 || last) SetStateBits(false, to_end);
      if (line_selection) {
        caret_ = start_mark_ = 0;
        anchor_ = end_mark_ = length;
      } else {
        if (anchor_ < start_mark_ || start_mark_ == kZnTextNone || !ShiftHeld()) {
          start_mark_ = anchor_;
          if (word && (state_ & to_end) != 0) anchor_ = end_mark_;
        }
        end_mark_ = caret_;
        if (start_mark_ > end_mark_) start_mark_ = end_mark_;
      }
      if (start_mark_ != 0 || previous > 0) SetStateBits(false, from_start);
    }
    redraw();
    return 0;
  }
  if (start_mark_ != end_mark_) redraw();
  start_mark_ = end_mark_ = anchor_ = caret_;
  // Selects the whole paragraph, not just the laid-out line under the point; the caret stays at
  // the point.
  if (line_selection) {
    start_mark_ = anchor_ = 0;
    end_mark_ = length;
  } else if (word) {
    int32_t start = caret_;
    // A click at the end of the text or on white space looks for the word before it. In "one two"
    // a click at 7 searches from 6 and finds the word at 4.
    if (start != 0 && (start >= length || white_at(start))) start = PrevUnitIndex(start);
    start = PrevLocaleWordIndex(start);
    if (white_at(start)) start = NextCharIndex(start);
    anchor_ = start_mark_ = start;
    caret_ = end_mark_ = NextLocaleWordIndex(caret_);
    if (start_mark_ > end_mark_) start_mark_ = end_mark_;
    if (start_mark_ != end_mark_) redraw();
  }
  return 0;
}

// ---- Deleting by unit ---------------------------------------------------------------------

int32_t ZnParagraph::DeleteByUnit(uint32_t unit, ZnParagraph** r_deleted) {
  *r_deleted = nullptr;
  // Returns -1 when a deletion backwards starts at the beginning of the text, 1 when one forwards
  // starts at its end, and 0 otherwise. *r_deleted gets a copy of what was removed and stays null
  // when nothing was.
  const int32_t length = GetLength();
  ZnTextUnits units(text_);
  auto white_at = [&](int32_t index) { return index < length && IsWhite(units.CodepointAt(static_cast<uint32_t>(index))); };
  int32_t start = caret_;
  int32_t end = caret_;
  switch (unit) {
    case kZnDeletePreviousChar:
      if (caret_ == 0) return -1;
      start = PrevCharIndex(caret_);
      break;
    case kZnDeletePreviousCharDecomposed: {
      if (caret_ == 0) return -1;
      // Splits the cluster before the caret into base and marks, so that only the last mark goes.
      // For an e with acute accent stored as the one character 0xE9 at 4, with the caret at 5, the
      // decomposed form has two characters: grown is 1, the caret moves to 6, and 5 to 6 is
      // deleted, which leaves the plain e.
      const int32_t cluster = PrevCharIndex(caret_);
      ZnStringRef piece = nullptr;
      ZnStringRef decomposed = nullptr;
      if (ZnStringCopySubstring(text_, static_cast<uint32_t>(cluster), static_cast<uint32_t>(caret_ - cluster), &piece) &&
          ZnStringNormalizedCopyNFD(piece, &decomposed)) {
        const int32_t grown = static_cast<int32_t>(ZnStringGetLength(decomposed)) - (caret_ - cluster);
        if (grown != 0 && ZnStringReplace(text_, {static_cast<uint32_t>(cluster), static_cast<uint32_t>(caret_ - cluster)},
                                          decomposed)) {
          ZnBlock* holder = BlockAtIndex(cluster, false, false);
          if (holder != nullptr) {
            // The run that holds the cluster grows and every later run moves by the same amount,
            // so the runs still cover the text without gaps.
            holder->MoveBy(0, grown);
            for (ZnBlock* block = holder->NextBlock(); block != blocks_; block = block->NextBlock())
              block->MoveBy(grown, 0);
          }
          caret_ += grown;
          if (start_mark_ != kZnTextNone && start_mark_ >= cluster) start_mark_ += grown;
          if (end_mark_ != kZnTextNone && end_mark_ >= cluster) end_mark_ += grown;
        }
      } else {
        ZnExecDropPendingError();
      }
      ZnValueRelease(piece);
      ZnValueRelease(decomposed);
      start = PrevUnitIndex(caret_);
      end = caret_;
      break;
    }
    case kZnDeletePreviousWord: {
      if (caret_ == 0) return -1;
      int32_t at = PrevUnitIndex(caret_);
      while (at > 0 && white_at(at)) at = PrevUnitIndex(at);
      start = PrevWordIndex(NextCharIndex(at));
      if (start > at) start = at;
      break;
    }
    case kZnDeleteNextChar:
      if (caret_ >= length) return 1;
      end = NextCharIndex(caret_);
      break;
    case kZnDeleteNextWord: {
      if (caret_ >= length) return 1;
      int32_t at = NextUnitIndex(caret_);
      while (at < length && white_at(at)) at = NextUnitIndex(at);
      end = at >= length ? length : NextWordIndex(at);
      break;
    }
    case kZnDeleteToLineStart: {
      int32_t line_start = 0;
      int32_t line_end = 0;
      LineRangeAt(caret_ >= length && caret_ > 0 ? caret_ - 1 : caret_, &line_start, &line_end);
      start = line_start;
      break;
    }
    case kZnDeleteToParagraphEnd:
      end = length;
      break;
    default:
      return 0;
  }
  if (start >= end) return 0;
  *r_deleted = CopyRange(start, end);
  DeleteRange(start, end, kZnDeleteNothingAtCut);
  caret_ = start;
  // Stale lines are left alone, because their ranges may no longer fit the text.
  if ((state_ & kZnParagraphLinesStale) == 0 && lines_ != nullptr) LineContaining(caret_)->MarkDirty();
  return 0;
}
