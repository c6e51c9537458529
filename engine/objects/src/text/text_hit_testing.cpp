// Hit testing of runs and lines: the x of an index and the index at an x,
// over the visual placement line layout gave the runs (right-to-left runs
// measure from their right end).
#include <cmath>

#include "foundation/foundation.h"
#include "objects/paragraph.h"

namespace {

constexpr ZnChar kTab = 0x09;

// An image run whose image was not found is measured and hit as ordinary text.
bool IsImageRun(const ZnBlock* block) { return block->HasImageSource() && block->GetImage() != nullptr; }

// The index counts from the start of the paragraph, so index 5 reads unit 4. Zero stands for no
// unit before the index.
ZnChar UnitBefore(const ZnBlock* block, int32_t index) {
  const ZnParagraph* paragraph = block->GetParagraph();
  if (paragraph == nullptr || index <= 0 || index > paragraph->GetLength()) return 0;
  return ZnStringGetCharAtIndex(paragraph->GetTextRef(), static_cast<uint32_t>(index - 1));
}

}  // namespace

float ZnBlock::XOfIndex(int32_t index) const {
  int32_t n = index - start_;
  // An index outside the run is clamped to its nearer end, which ZnLine::XOfIndex relies on when
  // it falls back to the last run.
  if (n > length_) n = length_;
  if (n < 0) n = 0;
  ZnSegment* segment = segment_;
  // When the run closes its segment with a tab, the position behind the tab comes from the
  // segment's edges instead of measured text.
  if (length_ > 0 && n == length_ && index > 0 && UnitBefore(this, index) == kTab && segment != nullptr &&
      segment->GetLastBlock() == this)
    return static_cast<float>(segment->GetRight() - segment->GetLeft()) - origin_;
  const float width = IsImageRun(this) ? GetImageWidth() : (width_ != 0 ? width_ : MeasureRange(start_, length_));
  // With origin 10, width 50 and 20 for the first n characters, a right-to-left run gives 40 where
  // a left-to-right one gives 30.
  if (IsRightToLeft()) return origin_ + width - MeasureRange(start_, n);
  return MeasureRange(start_, n) + origin_;
}

int32_t ZnBlock::IndexAtX(float x, bool exact, bool at_line_end, bool prefer_later) const {
  const float e = x - origin_;
  // An image counts as one character split at its middle: at width 40, an offset of 19 gives the
  // start and 20 the index after it. An exact hit always gives the start.
  if (IsImageRun(this)) return exact || e < GetImageWidth() / 2.0f ? start_ : start_ + 1;
  const ZnParagraph* paragraph = paragraph_;
  const bool rtl = IsRightToLeft();
  const float width = width_ != 0 ? width_ : MeasureRange(start_, length_);
  int32_t current = start_;
  // The walk starts at the edge where the text begins, which is the right end for a right-to-left
  // run.
  float previous = rtl ? width : 0;
  int32_t answer = GetEnd();
  bool reached_end = true;
  int32_t at = start_;
  while (at < GetEnd() && paragraph != nullptr) {
    int32_t next = paragraph->NextCharIndex(at);
    // Clamping to the run's end also guarantees progress if the paragraph returns no later index.
    if (next > GetEnd() || next <= at) next = GetEnd();
    const float d = XOfIndex(next) - origin_;
    // For a character from 10 to 20, the nearest boundary changes at 15, so an offset of 16 gives
    // the index behind it. An exact hit compares with 20 and still gives the character itself.
    const float value = exact || d == previous ? d : (d + previous) / 2;
    // In a right-to-left run x falls as the index rises, so the test is reversed.
    if (rtl ? value <= e : value > e) {
      answer = current;
      reached_end = false;
      break;
    }
    current = next;
    previous = d;
    at = next;
  }
  if (!reached_end && paragraph != nullptr) {
    // Boundaries that share one x (zero-width characters).
    const float here = XOfIndex(answer);
    // Moves on to the last boundary at this x, while the other branch goes back to the first.
    // Neither leaves the run.
    if (prefer_later) {
      for (int32_t next = paragraph->NextCharIndex(answer); next <= GetEnd() && next > answer;
           next = paragraph->NextCharIndex(answer)) {
        if (XOfIndex(next) != here) break;
        answer = next;
        if (answer >= GetEnd()) break;
      }
    } else {
      while (answer > start_) {
        const int32_t previous_index = paragraph->PrevCharIndex(answer);
        if (previous_index < start_ || XOfIndex(previous_index) != here) break;
        answer = previous_index;
      }
    }
  }
  // The end of a line that is not the paragraph's last is also the start of the next line.
  // Stepping back one character keeps the answer on this line.
  if (answer == GetEnd() && at_line_end && paragraph != nullptr && GetEnd() < paragraph->GetLength())
    answer = paragraph->PrevCharIndex(answer);
  return answer;
}

float ZnLine::XOfIndex(int32_t index, bool after) const {
  ZnSegment* segment = first_segment_;
  const ZnBlock* found = nullptr;
  for (ZnBlock* block = first_block_; block != nullptr; block = block->NextBlock()) {
    // The segment is advanced along with the runs, so that its left edge belongs to the run being
    // tested.
    if (segment != nullptr && segment != last_segment_ && block == segment->NextSegment()->GetFirstBlock())
      segment = segment->NextSegment();
    const bool visually_last = segment != nullptr && segment->GetLastVisual() == block;
    // Two runs share the index between them. With runs 0 to 5 and 5 to 9, index 5 belongs to the
    // first, unless after is set or the first run is visually last in its segment.
    const bool contains = block->GetStart() <= index &&
                          (after || visually_last ? index < block->GetEnd() : index <= block->GetEnd());
    if (contains) {
      found = block;
      break;
    }
    if (block == last_block_) break;
  }
  if (found == nullptr) {
    found = last_block_;
    segment = last_segment_;
  }
  if (found == nullptr || segment == nullptr) return 0;
  return segment->LeftEdge() + found->XOfIndex(index);
}

int32_t ZnLine::IndexAtX(float x, bool exact, bool prefer_later) const {
  if (first_segment_ == nullptr) return first_block_ != nullptr ? first_block_->GetStart() : 0;
  ZnSegment* chosen_segment = nullptr;
  const ZnBlock* chosen = nullptr;
  for (ZnSegment* segment = first_segment_; chosen == nullptr; segment = segment->NextSegment()) {
    const float edge = segment->LeftEdge();
    for (ZnBlock* block = segment->GetFirstBlock();; block = block->NextBlock()) {
      const float start = edge + block->GetOrigin();
      // Both edges count, so a point on a shared edge goes to the run that comes first in the
      // list.
      if (x >= start && x <= start + block->GetWidth()) {
        chosen = block;
        chosen_segment = segment;
        break;
      }
      if (block == segment->GetLastBlock()) break;
    }
    // The point lies in the segment but on none of its runs, as in the space that alignment leaves
    // beside the text.
    if (chosen == nullptr && x >= segment->GetLeft() && x < segment->GetRight()) {
      const float runs_start = edge;
      const float runs_end = edge + segment->GetWidth();
      if (x < runs_start) {
        ZnSegment* previous = segment != first_segment_ ? segment->PrevSegment() : nullptr;
        // The gap between two segments' text is divided at its middle. If the previous text ends
        // at 40 and this one begins at 100, an x below 70 goes to the previous segment.
        if (previous != nullptr && x < (previous->RightEdge() + segment->LeftEdge()) / 2) {
          chosen = previous->GetLastVisual();
          chosen_segment = previous;
        } else {
          chosen = segment->GetFirstVisual();
          chosen_segment = segment;
        }
      } else if (x > runs_end) {
        ZnSegment* next = segment != last_segment_ ? segment->NextSegment() : nullptr;
        if (next != nullptr && x >= (segment->RightEdge() + next->LeftEdge()) / 2) {
          chosen = next->GetFirstVisual();
          chosen_segment = next;
        } else {
          chosen = segment->GetLastVisual();
          chosen_segment = segment;
        }
      }
    }
    if (segment == last_segment_) break;
  }
  // An x that no run or segment claimed goes to the line's last run.
  if (chosen == nullptr) {
    chosen = last_segment_->GetLastBlock();
    chosen_segment = last_segment_;
  }
  // Run positions are relative to the segment's left edge, so that edge is subtracted first. Only
  // the line's last run may step back from its end.
  return chosen->IndexAtX(x - chosen_segment->LeftEdge(), exact, chosen == last_block_, prefer_later);
}
