// Line layout: a paragraph becomes lines at its field's wrap width. Each
// line is cut at tabs into segments placed at tab stops with their
// alignments; wrapping breaks lines at the break opportunities of the
// engine's break rule (not the Unicode line breaker), forces breaks after
// U+000B and never cuts a word; runs are measured in the pieces of the font
// code and ordered visually by their bidi levels.
#include <cmath>
#include <new>

#include "fonts/text_units.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

// The layout algorithms, with access to the rings of paragraphs, lines and
// segments.
class ZnLineLayout {
 public:
  // Hands out the ring's head by reference, so that AppendTo and RemoveFrom can change which
  // segment or line the paragraph starts with.
  static ZnSegment*& Segments(ZnParagraph* paragraph) { return paragraph->segments_; }
  static ZnLine*& Lines(ZnParagraph* paragraph) { return paragraph->lines_; }
  static void BuildSegments(ZnLine* line);
  static int32_t TabStopAt(const ZnLine* line, uint32_t n, int32_t x);
  // Places a line's segments at their tab stops. With fit set it also breaks the line at the width
  // and returns a new line with what is left over, or null when everything stayed.
  static ZnLine* Place(ZnLine* line, bool fit, float width);
  // Sets *r_moved when the whole segment went to the returned line; the caller must then not place
  // it on the old one.
  static ZnLine* Fit(ZnSegment* segment, float width, bool* r_moved);
  static void Wrapped(ZnParagraph* paragraph);
  static void Unwrapped(ZnParagraph* paragraph);
  // AddMetrics only ever raises these values, so they must be cleared before the runs of a line
  // are gathered again.
  static void ResetMetrics(ZnLine* line) { line->ascent_ = line->descent_ = line->leading_ = 0; }
  static void AddMetrics(ZnLine* line, const ZnBlock* block);
};

namespace {

constexpr ZnChar kTab = 0x09;

// Runs form a ring, so the last one is the run whose next is the paragraph's first. A run outside
// a paragraph counts as last.
bool IsLast(const ZnBlock* block) {
  const ZnParagraph* paragraph = block->GetParagraph();
  return paragraph == nullptr || block->NextBlock() == paragraph->GetBlocks();
}

ZnStringRef TextOf(const ZnBlock* block) {
  const ZnParagraph* paragraph = block->GetParagraph();
  return paragraph != nullptr && paragraph->GetTextRef() != nullptr ? paragraph->GetTextRef() : kZnEmptyString;
}

const ZnField* FieldOf(const ZnBlock* block) {
  return block->GetParagraph() != nullptr ? block->GetParagraph()->GetOwner() : nullptr;
}

// A run that names an image which can't be found is not an image run: it is measured as text.
bool IsImageRun(const ZnBlock* block) { return block->HasImageSource() && block->GetImage() != nullptr; }

// Gives 0 outside the text, so callers may ask for the unit before the first one or after the
// last.
ZnChar UnitAt(const ZnBlock* block, int32_t index) {
  ZnStringRef text = TextOf(block);
  if (index < 0 || index >= static_cast<int32_t>(ZnStringGetLength(text))) return 0;
  return ZnStringGetCharAtIndex(text, static_cast<uint32_t>(index));
}

bool EndsWithTab(const ZnBlock* block) { return block->GetLength() > 0 && UnitAt(block, block->GetEnd() - 1) == kTab; }

int32_t Ceil(float value) { return static_cast<int32_t>(std::ceil(value)); }

// Segment edges and line offsets are kept in 16 bits; a value such as 40000 is held at 32767
// instead of wrapping to a negative one.
int16_t Clamp16(int32_t value) {
  return static_cast<int16_t>(value < INT16_MIN ? INT16_MIN : value > INT16_MAX ? INT16_MAX : value);
}

// The code point of a run's text at an index, whole pairs joined.
ZnCodepoint CodepointOf(const ZnTextUnits& units, int32_t index, uint32_t* r_step) {
  return units.CodepointAt(static_cast<uint32_t>(index), r_step);
}

}  // namespace

// Takes code points, or negative values for what is not a character: -1 is the end of the
// paragraph and -2 an empty run that follows. Between plain letters, and between a space and a
// letter, the answer is no: the break of "ab cd" is found between "b" and the space, and FitWidth
// then carries it over the space.
bool ZnCanBreakBetween(int32_t before, int32_t after) {
  // The end of the paragraph always breaks.
  if (after == -1) return true;
  const bool after_space = after >= 0 && after != 0x00A0 && ZnUnicodeIsWhitespace(static_cast<ZnCodepoint>(after));
  // Only the first white space after a word is a break, so a row of spaces gives one opportunity
  // and not one for each space. The no-break space U+00A0 is kept out of this above.
  if (after_space) return before < 0 || !ZnUnicodeIsWhitespace(static_cast<ZnCodepoint>(before));
  auto complex = [](int32_t c) {
    return c > 0x0E00 && ZnUnicodeIsBreakAnywhere(static_cast<ZnCodepoint>(c));
  };
  // One break-anywhere character on either side is enough to get past this line; the restriction
  // classes of both sides then have the last word.
  if (!complex(before) && !complex(after)) return false;
  const uint32_t before_class = before >= 0 ? ZnUnicodeGetLineBreakRestriction(static_cast<ZnCodepoint>(before)) : 0;
  const uint32_t after_class = after >= 0 ? ZnUnicodeGetLineBreakRestriction(static_cast<ZnCodepoint>(after)) : 0;
  // Bit 2: no break after the character before; bit 1: none before the one
  // after.
  return (before_class & 2) == 0 && (after_class & 1) == 0;
}

// ---- Run measures -----------------------------------------------------------------------

float ZnBlock::Ascent() const {
  // A positive shift lowers the run: a font ascent of 12 and descent of 3 with a shift of 4 give 8
  // above the baseline and 7 below it. Neither value goes under 0.
  int16_t shift = 0;
  GetShift(&shift);
  if (IsImageRun(this)) {
    float ascent = static_cast<float>(GetImageHeight()) - shift + 2;
    return ascent < 0 ? 0 : ascent;
  }
  float ascent = ZnFontGetAscent(font_) - shift;
  return ascent < 0 ? 0 : ascent;
}

float ZnBlock::Descent() const {
  int16_t shift = 0;
  GetShift(&shift);
  if (IsImageRun(this)) return shift < 0 ? 0 : shift;
  float descent = ZnFontGetDescent(font_) + shift;
  return descent < 0 ? 0 : descent;
}

float ZnBlock::Leading() const { return IsImageRun(this) ? 2 : ZnFontGetLeading(font_); }

float ZnBlock::MeasureRange(int32_t start, int32_t n) const {
  if (n <= 0) return 0;
  if (IsImageRun(this)) return GetImageWidth();
  if (font_ == nullptr || ZnFontGetPlatformFont(font_) == nullptr) return 0;
  // What ends a line or a segment has no width of its own: one trailing U+000B or U+2028 is
  // dropped, then one tab before it. For "a", tab, U+000B the count goes from 3 to 2 to 1 and only
  // "a" is measured. The width of a tab comes from the tab stops.
  ZnChar last = UnitAt(this, start + n - 1);
  if (last == 0x000B || last == 0x2028) n -= 1;
  if (n > 0 && UnitAt(this, start + n - 1) == kTab) n -= 1;
  if (n <= 0) return 0;
  return ZnFontMeasureSubstringFloat(font_, TextOf(this), static_cast<uint32_t>(start), static_cast<uint32_t>(n),
                                     zn_field_values::DeviceTransform(FieldOf(this)));
}

float ZnBlock::GetWidth() {
  if (IsImageRun(this)) return GetImageWidth();
  // A cached width of 0 means not measured yet, so a run that really measures 0 is measured at
  // each call. ResetWidth must be called before a new width is wanted.
  if (width_ == 0) width_ = MeasureRange(start_, length_);
  return width_;
}

// Finds where this run can break within the room left and returns that text index. *r_fits tells
// that the run fits up to a break at its very end, *r_some that some break was found within the
// room. With letters 10 wide, a space 5 and a room of 30, "ab cd" has the pieces "ab" (20) and "
// cd" (25): the second overflows, the break at 2 moves over the space, and the result is 3 with
// *r_fits false and *r_some true.
int32_t ZnBlock::FitWidth(float, float room, bool* r_fits, bool* r_some) {
  *r_fits = false;
  *r_some = false;
  if (length_ == 0) {
    *r_fits = true;
    *r_some = IsLast(this);
    return start_;
  }
  if (IsImageRun(this)) {
    *r_fits = *r_some = room >= GetImageWidth();
    return GetEnd();
  }
  ZnTextUnits units(TextOf(this));
  const int32_t end = GetEnd();
  int32_t break_index = start_;
  bool some = false;
  // The first character of the next run, or what stands for none.
  int32_t after_run = -1;
  if (!IsLast(this)) {
    const ZnBlock* next = NextBlock();
    after_run = next->GetLength() == 0 ? -2 : static_cast<int32_t>(units.CodepointAt(static_cast<uint32_t>(end)));
  }
  // After a tab that closed the segment before, an empty first piece fits.
  ZnSegment* segment = segment_;
  if (segment != nullptr && segment->GetFirstBlock() == this && segment->GetLine() != nullptr &&
      segment->GetLine()->GetFirstSegment() != segment && UnitAt(this, start_ - 1) == kTab)
    some = true;
  float sum = 0;
  int32_t position = start_;
  // Each turn takes one piece, up to the next break opportunity or the end of the run, and
  // measures that piece alone, so that no text is measured twice here.
  while (position < end) {
    const int32_t piece_start = position;
    bool breakable = false;
    bool white = true;
    for (;;) {
      uint32_t step = 0;
      ZnCodepoint c = CodepointOf(units, position, &step);
      // A step of 0 still advances by one unit, so the scan can't stand still.
      position += static_cast<int32_t>(step == 0 ? 1 : step);
      white = white && ZnUnicodeIsWhitespace(c);
      if (position >= end) {
        position = end;
        // White space ending a run is where the line breaks before the
        // next run, as it is inside a run.
        breakable = ZnCanBreakBetween(static_cast<int32_t>(c), after_run) || (white && after_run >= 0);
        break;
      }
      uint32_t next_step = 0;
      ZnCodepoint next = CodepointOf(units, position, &next_step);
      if (ZnCanBreakBetween(static_cast<int32_t>(c), static_cast<int32_t>(next))) {
        breakable = true;
        break;
      }
    }
    const float piece = MeasureRange(piece_start, position - piece_start);
    // Once something fits, a piece that overflows is left out and the earlier break stands. Before
    // that, an overflowing piece is still taken as a whole: its end becomes the break while some
    // stays false, which is how a word too wide for the line avoids being cut.
    if (some && sum + piece > room) break;
    sum += piece;
    if (breakable) {
      break_index = position;
      if (sum <= room) {
        some = true;
        *r_fits = position >= end;
      }
    }
    if (sum >= room) break;
  }
  // The break moves over the white space that follows it in the run.
  while (break_index < end) {
    uint32_t step = 0;
    ZnCodepoint c = CodepointOf(units, break_index, &step);
    if (!ZnUnicodeIsWhitespace(c)) break;
    break_index += static_cast<int32_t>(step);
  }
  *r_some = some;
  return break_index;
}

// ---- Lines -------------------------------------------------------------------------------

uint32_t ZnLine::HeightRounded() const {
  // Rounded up, so that a fraction of a pixel still counts as a whole one.
  float height = std::ceil(Height());
  return height <= 0 ? 0 : static_cast<uint32_t>(height);
}

uint16_t ZnLine::WidthRounded() const {
  float width = std::ceil(width_);
  // Limited to the 16-bit range before the cast, since a float out of range has no defined
  // conversion.
  return width <= 0 ? 0 : width >= 65535 ? 65535 : static_cast<uint16_t>(width);
}

void ZnLine::GetRange(int32_t* r_start, int32_t* r_length) const {
  // A line without runs is the empty range at 0. Otherwise the range runs from the first run's
  // start to the last run's end, tabs and trailing white space included.
  if (first_block_ == nullptr || last_block_ == nullptr) {
    *r_start = *r_length = 0;
    return;
  }
  *r_start = first_block_->GetStart();
  *r_length = last_block_->GetEnd() - *r_start;
}

bool ZnLine::Contains(int32_t index) const {
  int32_t start = 0;
  int32_t length = 0;
  GetRange(&start, &length);
  // The end is exclusive: the index where a line ends belongs to the line after it, and an empty
  // line contains no index.
  return start <= index && index < start + length;
}

void ZnLineLayout::AddMetrics(ZnLine* line, const ZnBlock* block) {
  // The three maxima are independent: the tallest ascent and the deepest descent may come from
  // different runs.
  if (block->Ascent() > line->ascent_) line->ascent_ = block->Ascent();
  if (block->Descent() > line->descent_) line->descent_ = block->Descent();
  if (block->Leading() > line->leading_) line->leading_ = block->Leading();
}

// Cuts the line's runs into segments, each ending at a tab. "a", tab, "b" in one run is split at
// 2: the first segment gets "a" with its tab, the second gets "b". The new segments join the
// paragraph's ring in text order.
void ZnLineLayout::BuildSegments(ZnLine* line) {
  ZnParagraph* paragraph = line->paragraph_;
  ZnBlock* block = line->first_block_;
  ZnSegment* segment = nullptr;
  auto open_segment = [&]() {
    segment = new (std::nothrow) ZnSegment(line);
    if (segment == nullptr) return false;
    // The lambda holds block by reference, so a new segment starts at the run the loop has
    // reached.
    segment->first_block_ = block;
    segment->AppendTo(Segments(paragraph));
    if (line->first_segment_ == nullptr) line->first_segment_ = segment;
    line->last_segment_ = segment;
    return true;
  };
  for (;;) {
    if (segment == nullptr && !open_segment()) return;
    // A run holding a tab is cut right after its first tab, unless the tab
    // is its last unit (then only the line's last run is cut, leaving an
    // empty run for the last segment).
    ZnTextUnits units(paragraph->GetTextRef());
    for (int32_t i = block->GetStart(); i < block->GetEnd(); ++i) {
      if (units.At(static_cast<uint32_t>(i)) != kTab) continue;
      if (i + 1 < block->GetEnd() || block == line->last_block_) {
        // Only the first tab is handled per run: the rest becomes the next run and is scanned in
        // its turn. The line's last run must move to the rest before it is compared below, or the
        // loop would end at the first piece.
        ZnBlock* rest = block->SplitAt(i + 1);
        if (rest != nullptr && block == line->last_block_) line->last_block_ = rest;
      }
      break;
    }
    block->SetSegment(segment);
    segment->last_block_ = block;
    const bool last = block == line->last_block_;
    if (EndsWithTab(block) && !last) segment = nullptr;
    if (last) break;
    block = block->NextBlock();
  }
}

void ZnLine::SetBlocks(ZnBlock* first, bool reorder) {
  const float old_width = width_;
  first_block_ = first;
  // The line takes every run from first to the paragraph's end, as the run before the ring's head
  // is its last. FitBlocks hands back what is too much.
  last_block_ = paragraph_->GetBlocks()->PrevBlock();
  // Must be cleared first: BuildSegments sets the first segment only when there is none. The old
  // segments are not deleted here; that is up to the caller.
  first_segment_ = last_segment_ = nullptr;
  width_ = 0;
  ZnLineLayout::BuildSegments(this);
  if (reorder && first_segment_ != nullptr) {
    for (ZnSegment* segment = first_segment_;; segment = segment->NextSegment()) {
      segment->Reorder();
      if (segment == last_segment_) break;
    }
  }
  dirty_width_ = old_width > width_ ? old_width : width_;
  ZnLineLayout::ResetMetrics(this);
}

// The position of stop n for text that has reached x. With stops 50 and 120 the last gap, 70,
// repeats. With a vertical grid n alone counts, so n = 3 gives 120 + 70 = 190. Otherwise the next
// stop after x is taken: 30 gives 50, and 130 gives 120 + 70 * (10 / 70 + 1) = 190.
int32_t ZnLineLayout::TabStopAt(const ZnLine* line, uint32_t n, int32_t x) {
  if (n == 0) return 0;
  uint16_t count = 0;
  bool vgrid = false;
  uint16_t default_stop = 0;
  const uint16_t* stops = line->paragraph_->GetTabStops(&count, &vgrid, &default_stop);
  if (count == 0 || stops == nullptr) return x + 1;
  const int32_t last = stops[count - 1];
  // A single stop repeats at its own distance: one stop at 64 goes on at 128 and 192.
  const int32_t d = count == 1 ? stops[0] : last - stops[count - 2];
  int32_t result = 0;
  if (vgrid) {
    result = n <= count ? stops[n - 1] : last + static_cast<int32_t>(n - count) * d;
  } else if (x >= last) {
    result = d == 0 ? x : last + d * ((x - last) / d + 1);
  } else {
    result = last;
    for (uint16_t i = 0; i < count; ++i) {
      if (stops[i] > x) {
        result = stops[i];
        break;
      }
    }
  }
  // A stop equal to x would give a cell of no width, so it moves on by one; this also covers a
  // last gap of 0.
  return result == x ? x + 1 : result;
}

ZnLine* ZnLineLayout::Place(ZnLine* line, bool fit, float width) {
  ZnParagraph* paragraph = line->paragraph_;
  const bool rtl = zn_field_values::TextDirection(paragraph->GetOwner()) == 1;
  const bool vgrid = paragraph->GetVGrid();
  uint16_t alignment_count = 0;
  const int32_t* alignments = paragraph->GetTabAlignments(&alignment_count);
  float x = 0;
  line->width_ = 0;
  ZnLine* rest = nullptr;
  uint32_t n = 0;
  for (ZnSegment* segment = line->first_segment_; segment != nullptr; ++n) {
    const int32_t left = TabStopAt(line, n, Ceil(x));
    int32_t alignment = rtl ? 2 : 0;
    // Segments beyond the list take its last alignment: with {0, 2} the segments get 0, 2, 2 and
    // so on.
    if (alignment_count > 0 && alignments != nullptr)
      alignment = alignments[n < alignment_count ? n : alignment_count - 1];
    segment->alignment_ = static_cast<uint8_t>(alignment);
    segment->cell_padding_ = static_cast<int16_t>(vgrid ? paragraph->GetCellPadding() : 0);
    if (fit) {
      bool moved = false;
      rest = Fit(segment, width - static_cast<float>(left), &moved);
      // A moved segment already belongs to the rest line, so it adds nothing to this line's width
      // and gets no edges here.
      if (moved) break;
    }
    // Read after Fit, which may have cut the segment shorter.
    const float sw = segment->GetWidth();
    x = static_cast<float>(TabStopAt(line, n + 1, Ceil(sw) + left));
    // The last cell ends with its text and not at the next stop: text 30 wide from 0 with a stop
    // at 64 makes a cell of 30, so centering and right alignment go by the text. A cell aligned
    // against the reading direction keeps the stop, as its text is placed from that edge.
    if (segment == line->last_segment_ && !vgrid) {
      const ZnBlock* last_run = line->last_block_;
      if (last_run->GetLength() == 0 || !EndsWithTab(last_run)) {
        const bool keep = (rtl && alignment == 0) || (!rtl && alignment == 2);
        if (!keep) x = static_cast<float>(left) + sw;
      }
    }
    line->width_ += x - static_cast<float>(left);
    segment->left_ = Clamp16(left);
    segment->right_ = Clamp16(Ceil(x));
    // Back to where the text ends, so that the next turn asks TabStopAt with the same n and x as
    // above and starts exactly at this cell's right edge.
    x = static_cast<float>(left) + sw;
    if (rest != nullptr || segment == line->last_segment_) break;
    segment = segment->NextSegment();
  }
  // Cells were placed from the left; for right-to-left they are mirrored within the line: in a
  // line of 100 the cell from 0 to 40 becomes 60 to 100.
  if (rtl && line->first_segment_ != nullptr) {
    const int32_t line_width = Ceil(line->width_);
    for (ZnSegment* segment = line->first_segment_;; segment = segment->NextSegment()) {
      const int16_t left = segment->left_;
      segment->left_ = Clamp16(line_width - segment->right_);
      segment->right_ = Clamp16(line_width - left);
      if (segment == line->last_segment_) break;
    }
  }
  line->alignment_offset_ = 0;
  // The slack goes before the line: a width of 200 and a line of 120 give 40 for center and 80 for
  // right. Justified text gets no offset here, and neither do grid lines or lines placed without a
  // width.
  if (fit && !vgrid) {
    switch (paragraph->GetTextAlign()) {
      case kZnTextAlignCenter:
        line->alignment_offset_ = Clamp16(static_cast<int32_t>((width - line->width_) * 0.5f));
        break;
      case kZnTextAlignRight:
        line->alignment_offset_ = Clamp16(static_cast<int32_t>(width - line->width_));
        break;
      default:
        break;
    }
  }
  line->dirty_width_ = line->width_;
  // Only now is it settled which runs stay on the line. Reorder adds the metrics of each of them,
  // so a tall run that went to the rest line no longer counts.
  ResetMetrics(line);
  if (line->first_segment_ != nullptr) {
    for (ZnSegment* segment = line->first_segment_;; segment = segment->NextSegment()) {
      segment->Reorder();
      if (segment == line->last_segment_) break;
    }
  }
  return rest;
}

ZnLine* ZnLine::FitBlocks(float width) { return ZnLineLayout::Place(this, true, width); }

// Without fit the width is never read, and no line is made for a rest.
void ZnLine::PlaceBlocks() { ZnLineLayout::Place(this, false, 0); }

// ---- Segments -----------------------------------------------------------------------------

float ZnSegment::GetWidth() {
  // Here too 0 means not measured; whoever changes the segment's runs must set it back to 0.
  if (width_ != 0) return width_;
  float width = 0;
  for (ZnBlock* block = first_block_;; block = block->NextBlock()) {
    width += block->GetWidth();
    if (block == last_block_) break;
  }
  width_ = width;
  return width_;
}

// Where the text starts in its cell. In a cell from 0 to 100 with padding 4 under a vertical grid,
// text 30 wide starts at 4, at 35 centered or at 66 right-aligned. Text 120 wide would start at
// -10 centered and is held at 4, so that its beginning stays in the cell.
float ZnSegment::LeftEdge() {
  const float cell = static_cast<float>(right_ - left_);
  const float sw = GetWidth();
  const bool vgrid = line_ != nullptr && line_->GetParagraph()->GetVGrid();
  switch (alignment_) {
    case 0:
    case 3:
      return static_cast<float>(left_ + cell_padding_);
    case 1: {
      float edge = static_cast<float>(left_) + (cell - sw) / 2;
      if (vgrid && edge < left_ + cell_padding_) edge = static_cast<float>(left_ + cell_padding_);
      return edge;
    }
    case 2: {
      float edge = vgrid ? static_cast<float>(right_ - cell_padding_) - sw : static_cast<float>(right_) - sw;
      if (vgrid && edge < left_ + cell_padding_) edge = static_cast<float>(left_ + cell_padding_);
      return edge;
    }
    default:
      return 0;
  }
}

// Pairs with LeftEdge: the centered text of 30 that starts at 35 in a cell of 100 ends at 65.
// Under a vertical grid the edge stops at the padding, so text wider than its cell reports the
// cell's limit and not its real end.
float ZnSegment::RightEdge() {
  const float cell = static_cast<float>(right_ - left_);
  const float sw = GetWidth();
  const bool vgrid = line_ != nullptr && line_->GetParagraph()->GetVGrid();
  switch (alignment_) {
    case 0:
    case 3: {
      float edge = static_cast<float>(left_ + cell_padding_) + sw;
      if (vgrid && edge > right_ - cell_padding_) edge = static_cast<float>(right_ - cell_padding_);
      return edge;
    }
    case 1: {
      float edge = static_cast<float>(right_) - (cell - sw) / 2;
      if (vgrid && edge > right_ - cell_padding_) edge = static_cast<float>(right_ - cell_padding_);
      return edge;
    }
    case 2:
      return static_cast<float>(right_ - cell_padding_);
    default:
      return 0;
  }
}

// Works out the visual order, then gives each run its x, counted from the segment's start, and
// adds it to the line's metrics. Runs A B C D at levels 1 2 2 1 become A C B D at level 2, then D
// B C A at level 1, so B and C still read in their own direction.
void ZnSegment::Reorder() {
  // The runs in text order, then every maximal sequence of runs at level k
  // or above reversed, from the highest level down to the lowest odd one.
  ZnBlock* stack_runs[64];
  ZnBlock** runs = stack_runs;
  uint32_t count = 0;
  for (ZnBlock* block = first_block_;; block = block->NextBlock()) {
    count += 1;
    if (block == last_block_) break;
  }
  // Up to 64 runs need no allocation. When a larger array can't be had, the runs keep the
  // positions they had.
  if (count > 64) {
    runs = new (std::nothrow) ZnBlock*[count];
    if (runs == nullptr) return;
  }
  uint32_t i = 0;
  uint8_t highest = 0;
  uint8_t lowest = 255;
  for (ZnBlock* block = first_block_;; block = block->NextBlock()) {
    runs[i++] = block;
    if (block->GetLevel() > highest) highest = block->GetLevel();
    if (block->GetLevel() < lowest) lowest = block->GetLevel();
    if (block == last_block_) break;
  }
  // A lowest level of 0 gives 1 and one of 2 gives 3, so a segment wholly at one even level is not
  // reversed at all.
  const uint8_t lowest_odd = (lowest & 1) != 0 ? lowest : static_cast<uint8_t>(lowest + 1);
  for (int32_t k = highest; k >= lowest_odd; --k) {
    uint32_t at = 0;
    while (at < count) {
      if (runs[at]->GetLevel() < k) {
        ++at;
        continue;
      }
      uint32_t end = at;
      while (end < count && runs[end]->GetLevel() >= k) ++end;
      for (uint32_t a = at, b = end - 1; a < b; ++a, --b) {
        ZnBlock* swap = runs[a];
        runs[a] = runs[b];
        runs[b] = swap;
      }
      at = end;
    }
  }
  float x = 0;
  for (i = 0; i < count; ++i) {
    ZnBlock* block = runs[i];
    if (line_ != nullptr) ZnLineLayout::AddMetrics(line_, block);
    block->SetOrigin(x);
    block->SetVisualIndex(static_cast<uint16_t>(i));
    x += block->GetWidth();
  }
  first_visual_ = runs[0];
  last_visual_ = runs[count - 1];
  if (runs != stack_runs) delete[] runs;
}

ZnLine* ZnSegment::Fit(float width) {
  bool moved = false;
  return ZnLineLayout::Fit(this, width, &moved);
}

// Cuts a segment to the width. It looks for the last usable run and index to break at, moves that
// break over white space, lets a line separator override it, and then passes the remainder to a
// new line. The new line is not in the paragraph's ring yet: the caller appends it.
ZnLine* ZnLineLayout::Fit(ZnSegment* segment, float width, bool* r_moved) {
  *r_moved = false;
  ZnLine* line = segment->line_;
  ZnParagraph* paragraph = line->paragraph_;
  for (ZnBlock* block = segment->first_block_;; block = block->NextBlock()) {
    block->ResetWidth();
    if (block == segment->last_block_) break;
  }
  segment->width_ = 0;
  float a = 0;
  ZnBlock* candidate = nullptr;
  int32_t candidate_index = 0;
  ZnBlock* unmeasured = nullptr;
  for (ZnBlock* block = segment->first_block_;; block = block->NextBlock()) {
    bool fits = false;
    bool some = false;
    // Never negative, even when the runs so far are already wider than the width.
    const float room = width - a > 0 ? width - a : 0;
    const int32_t b = block->FitWidth(a, room, &fits, &some);
    bool stop = false;
    if (fits) {
      // The break at the end of a fitting run is remembered. An empty run counts only at the
      // paragraph's end, where it is the last place to stop.
      if (b > block->GetStart() || (block->GetLength() == 0 && IsLast(block))) {
        candidate = block;
        candidate_index = b;
      }
    } else if (b > block->GetStart()) {
      // A break past the room is taken only when there is no earlier one. After "ab " has fitted,
      // a run starting with a word that is too wide leaves the break behind "ab ".
      if (some || candidate == nullptr) {
        candidate = block;
        candidate_index = b;
      }
      stop = true;
    } else if (candidate != nullptr) {
      stop = true;
    }
    if (stop) {
      // Its width is wanted only when the line breaks after the segment:
      // measuring a long run on every line would make layout quadratic.
      unmeasured = block;
      break;
    }
    a += block->GetWidth();
    if (block == segment->last_block_) {
      // No break anywhere: the segment's end stands in for one, so the text overflows uncut.
      if (candidate == nullptr) {
        candidate = block;
        candidate_index = block->GetEnd();
      }
      break;
    }
  }
  // The break moves over white space, into the following runs too.
  ZnTextUnits units(paragraph->GetTextRef());
  for (;;) {
    while (candidate_index < candidate->GetEnd()) {
      uint32_t step = 0;
      ZnCodepoint c = units.CodepointAt(static_cast<uint32_t>(candidate_index), &step);
      if (!ZnUnicodeIsWhitespace(c)) break;
      candidate_index += static_cast<int32_t>(step);
    }
    // The break goes on into a following run only when that run starts with white space; empty
    // runs between are passed over. So the spaces at a break stay at the end of this line, even
    // where the style changes among them.
    if (candidate_index < candidate->GetEnd() || candidate == segment->last_block_) break;
    ZnBlock* next = candidate->NextBlock();
    while (next->GetLength() == 0 && next != segment->last_block_) next = next->NextBlock();
    if (next->GetLength() == 0) break;
    uint32_t step = 0;
    if (!ZnUnicodeIsWhitespace(units.CodepointAt(static_cast<uint32_t>(next->GetStart()), &step))) break;
    candidate = next;
    candidate_index = next->GetStart();
  }
  // A line separator before the break forces a break right after it.
  bool forced = false;
  for (ZnBlock* block = segment->first_block_;; block = block->NextBlock()) {
    // Text after the chosen break is not searched, and the first U+000B wins: in "ab", U+000B,
    // "cd" the break becomes 3, even when all of it would fit.
    const int32_t end = block == candidate ? candidate_index : block->GetEnd();
    for (int32_t i = block->GetStart(); i < end; ++i) {
      if (units.At(static_cast<uint32_t>(i)) == 0x000B) {
        candidate = block;
        candidate_index = i + 1;
        forced = true;
        break;
      }
    }
    if (forced || block == candidate || block == segment->last_block_) break;
  }
  if (candidate_index > candidate->GetStart() &&
      (candidate_index < candidate->GetEnd() || (forced && candidate_index == candidate->GetEnd()))) {
    // A break inside a run needs a cut there. A forced break at a run's end is cut as well,
    // leaving an empty run, so a paragraph ending in U+000B gets an empty line after it. Both
    // last-run pointers must follow the new run, or the test below would see nothing left over.
    ZnBlock* rest = candidate->SplitAt(candidate_index);
    if (rest != nullptr) {
      rest->SetSegment(segment);
      if (segment->last_block_ == candidate) segment->last_block_ = rest;
      if (line->last_block_ == candidate) line->last_block_ = rest;
    }
  }
  const bool inside = !(candidate == segment->last_block_ && candidate_index == candidate->GetEnd());
  bool move = false;
  // The segment has no break inside. It stays, unless it is too wide and follows a tab: with a
  // stop at 64 and a width of 100, a word of 50 has room for 36 and goes to the next line whole.
  if (!inside) {
    if (unmeasured != nullptr) a += unmeasured->GetWidth();
    ZnSegment* previous = segment->PrevSegment();
    // An empty segment (after a trailing tab) has nothing to move: it stays,
    // so that no line is left without text.
    move = a > width && a > 0 && segment != line->first_segment_ && EndsWithTab(previous->last_block_);
    if (!move) return nullptr;
  }
  auto* rest_line = new (std::nothrow) ZnLine(paragraph);
  // Allocation comes before the line's own pointers change, here and for the segment below. On
  // failure the line keeps all its runs and simply runs over.
  if (rest_line == nullptr) return nullptr;
  ZnSegment* rest_segment = segment;
  if (move) {
    ZnSegment* previous = segment->PrevSegment();
    rest_line->first_block_ = segment->first_block_;
    line->last_block_ = previous->last_block_;
    // The old last segment must be read before the next statement replaces it, as the segments
    // after the moved one go along to the new line.
    rest_line->last_segment_ = line->last_segment_;
    line->last_segment_ = previous;
    *r_moved = true;
  } else {
    ZnBlock* first_rest = candidate->NextBlock();
    rest_segment = new (std::nothrow) ZnSegment(rest_line);
    if (rest_segment == nullptr) {
      delete rest_line;
      return nullptr;
    }
    rest_segment->alignment_ = segment->alignment_;
    rest_segment->cell_padding_ = segment->cell_padding_;
    rest_segment->first_block_ = first_rest;
    rest_segment->last_block_ = segment->last_block_;
    // When the segment is the ring's last, the next one is the head, and inserting before the head
    // without changing it puts the new segment at the end.
    rest_segment->InsertBefore(segment->NextSegment());
    segment->last_block_ = candidate;
    segment->width_ = 0;
    rest_line->first_block_ = first_rest;
    // Later segments, when there are any, go to the rest line with this remainder.
    rest_line->last_segment_ = line->last_segment_ == segment ? rest_segment : line->last_segment_;
    line->last_block_ = candidate;
    line->last_segment_ = segment;
    for (ZnBlock* block = first_rest;; block = block->NextBlock()) {
      block->SetSegment(rest_segment);
      if (block == rest_segment->last_block_) break;
    }
  }
  rest_line->last_block_ = paragraph->GetBlocks()->PrevBlock();
  rest_line->first_segment_ = rest_segment;
  for (ZnSegment* each = rest_segment;; each = each->NextSegment()) {
    // The back pointers must be right before the new line is fitted: FitWidth uses them to tell
    // whether a segment is the first on its line.
    each->line_ = rest_line;
    if (each == rest_line->last_segment_) break;
  }
  return rest_line;
}

// ---- Paragraph layout ---------------------------------------------------------------------

void ZnParagraph::SetRunLevel(int32_t start, int32_t end, uint8_t level) {
  if (EnsureBlocks() == nullptr) return;
  // Cutting at both ends first lets the level cover whole runs: setting 2 to 5 in a run from 0 to
  // 8 leaves the runs 0 to 2, 2 to 5 and 5 to 8, and only the middle one changes.
  SplitBlockAt(end);
  for (ZnBlock* block = SplitBlockAt(start); block != nullptr && block->GetStart() < end;) {
    block->SetLevel(level);
    block = block->NextBlock();
    if (block == blocks_) break;
  }
}

void ZnParagraph::SetBidiLevels() {
  if (EnsureBlocks() == nullptr) return;
  // 1 and 0 fix the base level; otherwise the first strongly directional character decides.
  const int32_t direction = zn_field_values::TextDirection(owner_);
  int32_t base = 0;
  if (direction == 1) {
    base = 1;
  } else if (direction != 0) {
    base = ZnStringIsFirstStrongRightToLeft(text_, 0) ? 1 : 0;
  }
  const int32_t length = GetLength();
  // Native text holds no right-to-left character: at base 0 every unit is
  // at level 0.
  if (base == 0 && (IsNative() || length == 0)) {
    ZnBlock* block = blocks_;
    do {
      block->SetLevel(0);
      block = block->NextBlock();
    } while (block != blocks_);
    return;
  }
  if (length == 0) {
    ZnBlock* block = blocks_;
    do {
      block->SetLevel(static_cast<uint8_t>(base));
      block = block->NextBlock();
    } while (block != blocks_);
    return;
  }
  uint8_t* levels = nullptr;
  uint32_t count = 0;
  if (!ZnStringComputeBidiLevels(text_, base, &levels, &count)) {
    // Without levels the runs keep the ones they had, and layout goes on.
    ZnExecDropPendingError();
    return;
  }
  // Units at the same level are set together: levels 0 0 1 1 0 make the ranges 0 to 2, 2 to 4 and
  // 4 to 5.
  uint32_t at = 0;
  while (at < count) {
    uint32_t end = at;
    while (end < count && levels[end] == levels[at]) ++end;
    SetRunLevel(static_cast<int32_t>(at), static_cast<int32_t>(end), levels[at]);
    at = end;
  }
  ZnMemoryDeallocate(levels);
  // Empty runs take the level of the text before them.
  ZnBlock* block = blocks_;
  // Going in text order lets several empty runs in a row pass the level on. An empty first run has
  // no text before it and takes the base.
  do {
    if (block->GetLength() == 0) block->SetLevel(block != blocks_ ? block->PrevBlock()->GetLevel() : static_cast<uint8_t>(base));
    block = block->NextBlock();
  } while (block != blocks_);
}

// Does nothing unless layout is needed or forced. The result is true only when a report was asked
// for and the number of lines changed, not whenever layout ran.
bool ZnParagraph::Layout(bool force, bool report) {
  if (layout_needed_ == 0 && !force) return false;
  const uint32_t before = report ? CountLines() : 0;
  // Comes before the lines are made, because it cuts runs where levels change and Reorder orders
  // them by those levels.
  SetBidiLevels();
  if (GetDontWrap()) {
    ZnLineLayout::Unwrapped(this);
  } else {
    ZnLineLayout::Wrapped(this);
  }
  layout_needed_ = 0;
  return report && CountLines() != before;
}

void ZnLineLayout::Wrapped(ZnParagraph* paragraph) {
  paragraph->MergeLikeBlocks();
  const int32_t left = paragraph->LeftExtent();
  const int32_t right = paragraph->RightExtent();
  const int32_t wrap = zn_field_values::WrapWidth(paragraph->GetOwner());
  int32_t first_width = 0;
  int32_t other_width = 0;
  if (paragraph->IsList()) {
    first_width = other_width = wrap - paragraph->GetLabelIndent() - right - left;
  } else {
    // A positive indent narrows the first line, a negative one all the others: with a wrap width
    // of 200 and no margins, 20 gives 180 and 200, and -20 gives 200 and 180.
    const int32_t indent = paragraph->GetFirstIndent();
    first_width = wrap - (indent > 0 ? indent : 0) - right - left;
    other_width = wrap + (indent < 0 ? indent : 0) - right - left;
  }
  if (first_width < 1) first_width = 1;
  if (other_width < 1) other_width = 1;
  // The old lines are kept aside for their widths; segments go now.
  ZnLine* old_lines = Lines(paragraph);
  // An empty head lets the new lines form a ring of their own while the old ones are still held.
  Lines(paragraph) = nullptr;
  while (Segments(paragraph) != nullptr) {
    ZnSegment* segment = Segments(paragraph);
    segment->RemoveFrom(Segments(paragraph));
    delete segment;
  }
  // Without runs there is nothing to lay out: the old lines are deleted, and the paragraph is left
  // with none.
  if (paragraph->EnsureBlocks() == nullptr) {
    ZnLine* doomed = old_lines;
    while (doomed != nullptr) {
      ZnLine* line = doomed;
      line->RemoveFrom(doomed);
      delete line;
    }
    return;
  }
  // Matches each new line with the old one at the same place. When the widths differ, the dirty
  // width is the larger: old 120 and new 80 give 120, which still covers where the old text stood.
  // The old line is deleted here.
  auto take_old = [&](ZnLine* made) {
    if (old_lines == nullptr) return;
    ZnLine* old = old_lines;
    old->RemoveFrom(old_lines);
    if (old->GetWidth() != made->GetWidth()) made->dirty_width_ = old->GetWidth() > made->GetWidth() ? old->GetWidth() : made->GetWidth();
    delete old;
  };
  auto* line = new (std::nothrow) ZnLine(paragraph);
  if (line != nullptr) {
    line->AppendTo(Lines(paragraph));
    // No reordering yet, as FitBlocks orders the runs once it has cut them.
    line->SetBlocks(paragraph->GetBlocks(), false);
    ZnLine* rest = line->FitBlocks(static_cast<float>(first_width));
    take_old(line);
    while (rest != nullptr) {
      rest->AppendTo(Lines(paragraph));
      ZnLine* next = rest->FitBlocks(static_cast<float>(other_width));
      take_old(rest);
      rest = next;
    }
  }
  // The paragraph got shorter: old lines with no new one in their place are deleted.
  while (old_lines != nullptr) {
    ZnLine* old = old_lines;
    old->RemoveFrom(old_lines);
    delete old;
  }
  paragraph->SetStateBits(false, kZnParagraphLinesStale);
}

void ZnLineLayout::Unwrapped(ZnParagraph* paragraph) {
  paragraph->MergeLikeBlocks();
  paragraph->DiscardLines();
  if (paragraph->EnsureBlocks() == nullptr) return;
  auto* line = new (std::nothrow) ZnLine(paragraph);
  if (line == nullptr) return;
  line->AppendTo(Lines(paragraph));
  line->SetBlocks(paragraph->GetBlocks(), true);
  line->PlaceBlocks();
  const int32_t fixed = paragraph->GetFixedGridWidth();
  // A fixed grid width replaces the measured one after placing, so the cells keep their edges and
  // only the line's width changes.
  if (fixed > 0) line->width_ = static_cast<float>(fixed);
  paragraph->SetStateBits(false, kZnParagraphLinesStale);
}

ZnLine* ZnParagraph::LineContaining(int32_t index) const {
  ZnLine* line = lines_;
  if (line == nullptr) return nullptr;
  do {
    if (line->Contains(index)) return line;
    line = line->NextLine();
  } while (line != lines_);
  // An index on no line, such as the one at the paragraph's end, gets the last line, which is the
  // one before the ring's head. Null comes back only when there are no lines.
  return lines_->PrevLine();
}

uint32_t ZnParagraph::CountLines() const {
  uint32_t count = 0;
  ZnLine* line = lines_;
  // The loop ends on returning to the head, so an empty ring has to be caught before it starts.
  if (line == nullptr) return 0;
  do {
    count += 1;
    line = line->NextLine();
  } while (line != lines_);
  return count;
}
