// Paragraphs: construction, copying and the ring, the text and its
// insertions, the runs (finding the run of an index, resetting, merging,
// removing empty runs, flags), opening and closing, and the character,
// word and unit queries.
#include "objects/paragraph.h"

#include <new>

#include "engine/engine_globals.h"
#include "fonts/text_units.h"
#include "foundation/foundation.h"
#include "objects/font.h"
#include "objects/object_visitor.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

// A mutable empty string, or null when memory runs out.
ZnStringRef NewMutableText() {
  ZnStringRef text = nullptr;
  if (!ZnStringCreateMutable(0, &text)) {
    // The error is dropped because a paragraph can go on with a null text: GetLength and IsNative
    // treat it as empty.
    ZnExecDropPendingError();
    return nullptr;
  }
  return text;
}

// The locale of word moves: en_US, or the engine's system locale.
ZnLocaleRef WordLocale(bool system) {
  ZnLocaleRef locale = system ? Znsystemlocale : Znenglishlocale;
  return locale != nullptr ? locale : kZnDefaultLocale;
}

// Finds the word boundary after or before index. Any failure, and a search that finds nothing,
// ends at the edge of the text: length when moving forward, 0 when moving back. Callers therefore
// get a usable index and no pending error.
int32_t WordBoundary(ZnStringRef text, int32_t index, bool next, bool system) {
  const int32_t length = static_cast<int32_t>(ZnStringGetLength(text));
  ZnBreakIteratorRef iterator = nullptr;
  if (!ZnLocaleBreakIteratorCreate(WordLocale(system), kZnBreakIteratorKindWord, &iterator)) {
    ZnExecDropPendingError();
    return next ? length : 0;
  }
  int32_t boundary = kZnBreakIteratorDone;
  if (ZnBreakIteratorSetText(iterator, text)) {
    if (next) {
      // The index is clamped before the cast to unsigned, as a negative one would turn into a huge
      // offset. At or past the end there is nothing to look for.
      boundary = index >= length ? kZnBreakIteratorDone : ZnBreakIteratorFollowing(iterator, static_cast<uint32_t>(index < 0 ? 0 : index));
    } else {
      boundary = index <= 0 ? kZnBreakIteratorDone
                            : ZnBreakIteratorPreceding(iterator, static_cast<uint32_t>(index > length ? length : index));
    }
  } else {
    ZnExecDropPendingError();
  }
  ZnBreakIteratorRelease(iterator);
  if (boundary == kZnBreakIteratorDone) return next ? length : 0;
  return boundary;
}

}  // namespace

bool ZnIsPunctuation(ZnCodepoint c) { return ZnUnicodeIsPunctuation(c); }

// ---- Construction -----------------------------------------------------------------------

ZnParagraph::ZnParagraph() : text_(NewMutableText()) {}

// Takes the owner, the text, the runs and the attributes of the source. Lines, marks and the open
// count are not taken over. When the text can't be copied the paragraph starts with an empty one.
ZnParagraph::ZnParagraph(const ZnParagraph& source) : ZnListNode(), owner_(source.owner_) {
  if (source.text_ == nullptr || !ZnStringMutableCopy(source.text_, &text_)) {
    ZnExecDropPendingError();
    text_ = NewMutableText();
  }
  ZnBlock* block = source.blocks_;
  if (block != nullptr) {
    do {
      auto* copy = new (std::nothrow) ZnBlock(*block);
      if (copy == nullptr) break;
      // The copied run must point at this paragraph, not at the one it came from.
      copy->SetParagraph(this);
      copy->AppendTo(blocks_);
      block = block->NextBlock();
    } while (block != source.blocks_);
  }
  if (source.attrs_ != nullptr) attrs_ = ZnParagraphAttrsCopy(*source.attrs_);
}

ZnParagraph::~ZnParagraph() {
  while (open_count_ > 0) Close();
  DeleteBlocks();
  DiscardLines();
  ClearAttrs();
  ZnValueRelease(text_);
}

// Visits the paragraph before its runs, or after them with kZnVisitAfterChildren. The first
// callback that returns false ends the walk, and that false is passed on.
bool ZnParagraph::Visit(uint32_t flags, ZnObjectVisitor& visitor) {
  const bool after = (flags & kZnVisitAfterChildren) != 0;
  if (!after && !visitor.OnParagraph(this)) return false;
  ZnBlock* block = blocks_;
  if (block != nullptr) {
    do {
      if (!visitor.OnBlock(block)) return false;
      // The next run is read after the callback, so a visitor must leave the current run alive and
      // in the ring.
      block = block->NextBlock();
    } while (block != blocks_);
  }
  return !after || visitor.OnParagraph(this);
}

// Takes the head out of the ring before deleting it. RemoveFrom moves the caller's pointer on, so
// that pointer is null at the end.
void ZnParagraphRingDelete(ZnParagraph*& ring) {
  while (ring != nullptr) {
    ZnParagraph* paragraph = ring;
    paragraph->RemoveFrom(ring);
    delete paragraph;
  }
}

// Copies the whole ring in order and gives each copy the new owner, or copies nothing: when one
// allocation fails, the copies made so far are deleted. Null is also the result for an empty ring.
ZnParagraph* ZnParagraphRingCopy(const ZnParagraph* ring, ZnField* owner) {
  ZnParagraph* copies = nullptr;
  const ZnParagraph* paragraph = ring;
  if (paragraph == nullptr) return nullptr;
  do {
    auto* copy = new (std::nothrow) ZnParagraph(*paragraph);
    if (copy == nullptr) {
      ZnParagraphRingDelete(copies);
      return nullptr;
    }
    copy->SetOwner(owner);
    copy->AppendTo(copies);
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  return copies;
}

// ---- Text ---------------------------------------------------------------------------------

bool ZnParagraph::GetText(ZnStringRef* r_text) const {
  return ZnStringCopy(text_ != nullptr ? text_ : kZnEmptyString, r_text);
}

int32_t ZnParagraph::GetLength() const {
  return text_ == nullptr ? 0 : static_cast<int32_t>(ZnStringGetLength(text_));
}

bool ZnParagraph::IsNative() const { return text_ == nullptr || ZnStringIsNative(text_); }

// Replaces the text and puts a single plain run over it, so the attributes of the old runs are
// lost. Null counts as empty text.
bool ZnParagraph::SetText(ZnStringRef text) {
  ZnStringRef copy = nullptr;
  // Copying comes first: on failure the paragraph is unchanged, and the caller may even pass this
  // paragraph's own text, which is released further down. Unlike in InsertText, the pending error
  // is left for the caller.
  if (!ZnStringMutableCopy(text != nullptr ? text : kZnEmptyString, &copy)) return false;
  DiscardLines();
  DeleteBlocks();
  ZnValueRelease(text_);
  text_ = copy;
  ResetBlocks();
  return true;
}

// Adds text at the end in a run of its own and returns that run. An empty last run is reused;
// otherwise a new one is added. With one run over 0-5, appending 3 units makes a run at 5-5 that
// then grows to 5-8.
ZnBlock* ZnParagraph::AppendText(ZnStringRef text) {
  ZnBlock* last = EnsureBlocks();
  if (last == nullptr) return nullptr;
  // The runs form a ring, so the one before the head is the last.
  last = last->PrevBlock();
  const int32_t length = GetLength();
  if (last->GetLength() != 0) {
    ZnBlock* block = NewPlainBlock(length, 0);
    if (block == nullptr) return nullptr;
    AppendBlock(block);
    last = block;
  }
  uint32_t count = ZnStringGetLength(text);
  // Text that would take the paragraph past kZnParagraphMaxLength is cut off without an error.
  if (count > static_cast<uint32_t>(kZnParagraphMaxLength - length))
    count = static_cast<uint32_t>(kZnParagraphMaxLength - length);
  if (count > 0 && !ZnStringAppendSubstring(text_, text, {0, count})) {
    ZnExecDropPendingError();
    return nullptr;
  }
  last->MoveBy(0, static_cast<int32_t>(count));
  SetStateBits(true, kZnParagraphLinesStale);
  layout_needed_ = 1;
  return last;
}

// Inserts count units of string, from first on, at the caret and moves the caret behind them. What
// doesn't fit in kZnParagraphMaxLength is cut off, and having no room left still returns true.
bool ZnParagraph::InsertText(ZnStringRef string, uint32_t first, uint32_t count) {
  const int32_t length = GetLength();
  if (count > static_cast<uint32_t>(kZnParagraphMaxLength - length))
    count = static_cast<uint32_t>(kZnParagraphMaxLength - length);
  if (caret_ < 0) caret_ = 0;
  if (caret_ > length) caret_ = length;
  // The run is looked up before the text changes, because the lookup relies on run ranges that
  // match the old text.
  ZnBlock* target = BlockAtIndex(caret_, true, false);
  if (target == nullptr) return false;
  if (count == 0) return true;
  if (!ZnStringInsertSubstring(text_, static_cast<uint32_t>(caret_), string, first, count)) {
    ZnExecDropPendingError();
    return false;
  }
  // The runs must go on covering the text without gaps: the target grows and the runs after it
  // shift. With runs 0-5 and 5-8, two units typed at 5 give 0-7 and 7-10, and the caret goes to 7.
  target->MoveBy(0, static_cast<int32_t>(count));
  for (ZnBlock* block = target->NextBlock(); block != blocks_; block = block->NextBlock())
    block->MoveBy(static_cast<int32_t>(count), 0);
  caret_ += static_cast<int32_t>(count);
  layout_needed_ = 1;
  return true;
}

// Inserts the string piece by piece and splits the paragraph at each separator, going on in the
// new paragraph. Returns whether a split was made. A string that ends in a separator still makes a
// last paragraph, with an empty piece put into it.
bool ZnParagraph::InsertTextWithBreaks(ZnStringRef string) {
  // Read before inserting, since BlockAtIndex may set the stale bit on the way.
  const bool lines_valid = (state_ & kZnParagraphLinesStale) == 0;
  ZnTextUnits units(string);
  const uint32_t total = units.length();
  const int32_t start_caret = caret_;
  ZnParagraph* paragraph = this;
  bool split = false;
  uint32_t position = 0;
  for (;;) {
    uint32_t k = position;
    while (k < total) {
      uint32_t step = 0;
      ZnCodepoint c = units.CodepointAt(k, &step);
      if (ZnIsParagraphSeparator(c)) break;
      // Steps by whole code points, so the two halves of a surrogate pair are not tested one by
      // one.
      k += step;
    }
    if (k >= total) {
      paragraph->InsertText(string, position, total - position);
      break;
    }
    paragraph->InsertText(string, position, k - position);
    ZnParagraph* next = paragraph->SplitAt(paragraph->caret_);
    if (next == nullptr) break;
    paragraph = next;
    split = true;
    // The separator itself is one unit and is not inserted, as the split stands for it.
    position = k + 1;
  }
  // Lines the insertion reached are redrawn whole (stale lines are not
  // used at all).
  ZnLine* line = lines_valid ? lines_ : nullptr;
  if (line != nullptr) {
    do {
      int32_t line_start = 0;
      int32_t line_length = 0;
      line->GetRange(&line_start, &line_length);
      // Both ends count as touched: a line that ends exactly at the old caret is marked too, as is
      // one that starts where the insertion ends.
      if (line_start <= start_caret + static_cast<int32_t>(total) && start_caret <= line_start + line_length)
        line->MarkDirty();
      line = line->NextLine();
    } while (line != lines_);
  }
  // The marks collapse to the caret in the paragraph that took the last piece. After a split the
  // first paragraph gives up its marks, so only one of the two shows a caret.
  paragraph->SetMarks(paragraph->caret_, paragraph->caret_, paragraph->caret_);
  if (split) {
    SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
    caret_ = 0;
  }
  // The other state bits go; the lines stay stale until laid out again.
  state_ &= kZnParagraphWholeFromStart | kZnParagraphWholeToEnd | kZnParagraphLinesStale;
  return split;
}

// ---- Runs ------------------------------------------------------------------------------------

void ZnParagraph::DeleteBlocks() {
  while (blocks_ != nullptr) {
    ZnBlock* block = blocks_;
    block->RemoveFrom(blocks_);
    delete block;
  }
}

// The new run is not in the ring yet; the caller links it in. In an open paragraph it is opened
// here, because Close later closes each run of the ring.
ZnBlock* ZnParagraph::NewPlainBlock(int32_t start, int32_t length) {
  auto* block = new (std::nothrow) ZnBlock;
  if (block == nullptr) return nullptr;
  block->SetParagraph(this);
  block->SetRange(start, length);
  if (IsOpen()) block->Open(zn_field_values::Font(owner_));
  return block;
}

void ZnParagraph::AppendBlock(ZnBlock* block) {
  block->SetParagraph(this);
  block->AppendTo(blocks_);
}

// Runs are made on demand, so code that needs one calls this first. Null means that memory ran
// out.
ZnBlock* ZnParagraph::EnsureBlocks() {
  if (blocks_ == nullptr) ResetBlocks();
  return blocks_;
}

// Drops the runs with their attributes and puts one plain run over the whole text. If that run
// can't be allocated, the ring stays empty.
void ZnParagraph::ResetBlocks() {
  DiscardLines();
  DeleteBlocks();
  ZnBlock* block = NewPlainBlock(0, GetLength());
  if (block != nullptr) block->AppendTo(blocks_);
  state_ |= kZnParagraphLinesStale;
  layout_needed_ = 1;
}

// Finds the run for an index that lies between two runs as well as inside one. With runs 0-5 and
// 5-8, a query at 5 gives the second run, or the first when navigating with forward_ set. An
// insertion at 5 gives the first, so typed text continues the run before the caret. An index
// outside the runs gives the last one.
ZnBlock* ZnParagraph::BlockAtIndex(int32_t index, bool insertion, bool navigation) {
  if (EnsureBlocks() == nullptr) return nullptr;
  ZnBlock* last = blocks_->PrevBlock();
  if (!insertion) {
    if (index == kZnTextNone) index = 0;
    ZnBlock* block = blocks_;
    do {
      if (block->GetStart() <= index && index <= block->GetEnd()) {
        if (index == block->GetEnd() && block != last && !(navigation && forward_ != 0)) return block->NextBlock();
        return block;
      }
      block = block->NextBlock();
    } while (block != blocks_);
    return last;
  }
  ZnBlock* chosen = nullptr;
  ZnBlock* block = blocks_;
  do {
    if (block->GetStart() <= index && index < block->GetEnd()) {
      chosen = block;
      break;
    }
    // An empty run after this one is preferred: with runs 0-5, 5-5 and 5-8, the first is passed
    // over and the empty run takes the text typed at 5.
    if (index == block->GetEnd() && (block == last || block->NextBlock()->GetLength() != 0)) {
      chosen = block;
      break;
    }
    block = block->NextBlock();
  } while (block != blocks_);
  if (chosen == nullptr) chosen = last;
  if (!chosen->HasImageSource()) return chosen;
  // An image run never takes typed text.
  if (index == chosen->GetStart()) {
    // The caret stands before the image, so the text goes into the run before it. When there is
    // none, an empty run with the image's other attributes is put in front. If that can't be
    // allocated, the image run itself is returned.
    if (chosen != blocks_) return chosen->PrevBlock();
    auto* copy = new (std::nothrow) ZnBlock(*chosen);
    if (copy == nullptr) return chosen;
    copy->SetImageSourceValue(kZnEmptyString);
    copy->SetRange(chosen->GetStart(), 0);
    if (IsOpen()) copy->Open(zn_field_values::Font(owner_));
    copy->PushFront(blocks_);
    state_ |= kZnParagraphLinesStale;
    return copy;
  }
  // Behind the image the text goes to the next run, or to a new empty run at the end when the
  // image is last.
  if (chosen != last) return chosen->NextBlock();
  auto* copy = new (std::nothrow) ZnBlock(*chosen);
  if (copy == nullptr) return chosen;
  copy->SetImageSourceValue(kZnEmptyString);
  copy->SetRange(chosen->GetEnd(), 0);
  if (IsOpen()) copy->Open(zn_field_values::Font(owner_));
  copy->AppendTo(blocks_);
  state_ |= kZnParagraphLinesStale;
  return copy;
}

// Joins neighbours with the same attributes; the left run survives and takes over the length of
// the right one.
void ZnParagraph::MergeLikeBlocks() {
  if (blocks_ == nullptr) return;
  bool merged = false;
  ZnBlock* block = blocks_;
  for (;;) {
    ZnBlock* next = block->NextBlock();
    if (next == blocks_) break;
    if (block->SameAttributes(*next, false)) {
      block->MoveBy(0, next->GetLength());
      next->RemoveFrom(blocks_);
      delete next;
      merged = true;
      // The grown run stays current and is compared with its new neighbour, so a row of like runs
      // collapses in one pass: lengths 3, 2 and 4 become one run of 9.
      continue;
    }
    block = next;
  }
  if (merged) RunsRemoved();
}

// Removes runs of length 0 from the given run, or from the head when it is null, up to the last
// one. One run is left in any case, even if it is empty, so that an empty paragraph keeps its
// attributes.
void ZnParagraph::RemoveEmptyBlocks(ZnBlock* from) {
  if (blocks_ == nullptr || blocks_->Next() == blocks_) return;
  ZnBlock* last = blocks_->PrevBlock();
  ZnBlock* block = from != nullptr ? from : blocks_;
  bool removed = false;
  for (;;) {
    // Both the end test and the next run are taken before the current run may be deleted.
    const bool at_end = block == last;
    ZnBlock* next = block->NextBlock();
    if (block->GetLength() == 0 && blocks_->Next() != blocks_) {
      block->RemoveFrom(blocks_);
      delete block;
      removed = true;
    }
    if (at_end) break;
    block = next;
  }
  if (removed) RunsRemoved();
}

void ZnParagraph::RunsRemoved() {
  // Lines and segments point at runs: those of runs that are gone go with
  // them, and the paragraph is laid out again.
  DiscardLines();
  state_ |= kZnParagraphLinesStale;
  layout_needed_ = 1;
}

// Deletes the segments and lines and clears each run's segment pointer, which would otherwise
// point at freed memory. The ring must hold only live runs when this is called.
void ZnParagraph::DiscardLines() {
  while (segments_ != nullptr) {
    ZnSegment* segment = segments_;
    segment->RemoveFrom(segments_);
    delete segment;
  }
  while (lines_ != nullptr) {
    ZnLine* line = lines_;
    line->RemoveFrom(lines_);
    delete line;
  }
  ZnBlock* block = blocks_;
  if (block != nullptr) {
    do {
      block->SetSegment(nullptr);
      block = block->NextBlock();
    } while (block != blocks_);
  }
  layout_needed_ = 1;
}

bool ZnParagraph::FontChanged(ZnFont* field_font) {
  bool changed = false;
  ZnBlock* block = blocks_;
  if (block != nullptr) {
    do {
      // The loop doesn't stop at the first change, as each run has to refresh its own font.
      if (block->RefreshFont(field_font)) changed = true;
      block = block->NextBlock();
    } while (block != blocks_);
  }
  if (changed) layout_needed_ = 1;
  return changed;
}

// Tells whether a run shows the image. With forget set, the runs that show it also close it;
// otherwise nothing changes. A null image matches no run.
bool ZnParagraph::ForgetImage(ZnObject* image, bool forget) {
  bool shows = false;
  ZnBlock* block = blocks_;
  if (block != nullptr) {
    do {
      if (block->HasImageSource() && block->GetImage() == image && image != nullptr) {
        shows = true;
        if (forget) block->CloseImage();
      }
      block = block->NextBlock();
    } while (block != blocks_);
  }
  return shows;
}

// Makes a run border at index and returns the run from there on. On an existing border nothing is
// cut, and the end of the text gives the last run.
ZnBlock* ZnParagraph::SplitBlockAt(int32_t index) {
  ZnBlock* block = BlockAtIndex(index, false, false);
  if (block == nullptr) return nullptr;
  if (index > block->GetStart() && index < block->GetEnd()) return block->SplitAt(index);
  if (index == block->GetEnd() && block != blocks_->PrevBlock()) return block->NextBlock();
  return block;
}

void ZnParagraph::SetRangeFlagged(int32_t start, int32_t end, bool flagged) {
  const int32_t length = GetLength();
  if (start < 0) start = 0;
  if (end > length) end = length;
  if (EnsureBlocks() == nullptr || start >= end) return;
  // The end is cut first, so the run then found for start already stops at the range's end. For
  // 2-6 in a single run 0-8, the cuts give 0-2, 2-6 and 6-8, and only the middle one is changed.
  SplitBlockAt(end);
  ZnBlock* block = SplitBlockAt(start);
  while (block != nullptr) {
    if (block->GetStart() >= end) break;
    if (block->GetLength() > 0) block->SetFlagged(flagged);
    block = block->NextBlock();
    // Back at the head means the range reached the last run; without this test the walk would go
    // round the ring again.
    if (block == blocks_) break;
  }
  state_ |= kZnParagraphLinesStale;
}

// Reports the flagged parts of a range through add, with neighbouring flagged runs joined and
// clipped to the range. With 2-4 and 4-6 flagged and 6-9 not, the range 3-8 gives one call with 3
// and 6.
void ZnParagraph::GetFlaggedUnitRanges(int32_t start, int32_t end, void (*add)(int32_t, int32_t, void*),
                                       void* data) const {
  const int32_t length = GetLength();
  if (end > length) end = length;
  if (blocks_ == nullptr || length == 0) return;
  if (start == end) {
    // An empty range inside (or at the start of) a flagged run.
    const ZnBlock* block = blocks_;
    do {
      // The end of a run is outside it: with 2-6 flagged, an empty range at 2 or 5 is reported,
      // one at 6 is not.
      if (block->GetLength() > 0 && block->HasFlag(kZnBlockFlagFlagged) && block->GetStart() <= start &&
          start <= block->GetEnd() && (start < block->GetEnd() || start == block->GetStart())) {
        add(start, start, data);
        return;
      }
      block = block->NextBlock();
    } while (block != blocks_);
    return;
  }
  int32_t stretch_start = -1;
  int32_t stretch_end = -1;
  const ZnBlock* block = blocks_;
  do {
    const bool flagged = block->GetLength() > 0 && block->HasFlag(kZnBlockFlagFlagged);
    if (flagged) {
      if (stretch_start < 0) stretch_start = block->GetStart();
      stretch_end = block->GetEnd();
    } else if (block->GetLength() > 0 && stretch_start >= 0) {
      if (stretch_end > start && stretch_start < end)
        add(stretch_start > start ? stretch_start : start, stretch_end < end ? stretch_end : end, data);
      stretch_start = -1;
    }
    block = block->NextBlock();
  } while (block != blocks_);
  // A stretch that reaches the last run has no plain run after it to report it, so it is reported
  // here.
  if (stretch_start >= 0 && stretch_end > start && stretch_start < end)
    add(stretch_start > start ? stretch_start : start, stretch_end < end ? stretch_end : end, data);
}

// ---- Opening --------------------------------------------------------------------------------

void ZnParagraph::Open(ZnFont* field_font) {
  open_count_ += 1;
  // Opens nest: only the first one resets the state and opens the runs, and further ones just
  // count.
  if (open_count_ != 1) return;
  state_ = 0;
  if (EnsureBlocks() == nullptr) return;
  ZnBlock* block = blocks_;
  do {
    block->Open(field_font);
    block = block->NextBlock();
  } while (block != blocks_);
}

void ZnParagraph::Close() {
  if (open_count_ == 0) return;
  open_count_ -= 1;
  // Only the Close that matches the first Open does the work. An extra Close on a closed paragraph
  // returns early, so the count can't wrap below zero.
  if (open_count_ != 0) return;
  // Merging comes before the loop below, so that only the surviving runs are closed.
  MergeLikeBlocks();
  DiscardLines();
  SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
  ZnBlock* block = blocks_;
  if (block == nullptr) return;
  do {
    block->Close();
    block = block->NextBlock();
  } while (block != blocks_);
}

// ---- Characters -------------------------------------------------------------------------

int32_t ZnParagraph::NextCharIndex(int32_t index) const {
  const int32_t length = GetLength();
  if (index >= length) return length;
  if (index < 0) index = 0;
  // In a native string each unit is taken as a character. Other text moves by grapheme cluster, so
  // a letter and its combining mark are passed in one step.
  if (IsNative()) return index + 1;
  return static_cast<int32_t>(ZnChunkNextGraphemeBoundary(text_, static_cast<uint32_t>(index)));
}

int32_t ZnParagraph::PrevCharIndex(int32_t index) const {
  if (index <= 0) return 0;
  const int32_t length = GetLength();
  if (index > length) index = length;
  if (IsNative()) return index - 1;
  // Walks back until a cluster starts. With a letter at 4 and its combining mark at 5, going back
  // from 6 skips 5 and returns 4. Index 0 needs no test, as the text starts there.
  for (int32_t at = index - 1; at > 0; --at)
    if (ZnStringIsGraphemeClusterBoundary(text_, static_cast<uint32_t>(at))) return at;
  return 0;
}

int32_t ZnParagraph::NextWordIndex(int32_t index) const { return WordBoundary(text_, index, true, false); }

int32_t ZnParagraph::PrevWordIndex(int32_t index) const { return WordBoundary(text_, index, false, false); }

int32_t ZnParagraph::NextLocaleWordIndex(int32_t index) const { return WordBoundary(text_, index, true, true); }

int32_t ZnParagraph::PrevLocaleWordIndex(int32_t index) const { return WordBoundary(text_, index, false, true); }

ZnCodepoint ZnParagraph::CodepointAt(int32_t index) const {
  if (index < 0) return 0;
  return ZnTextUnits(text_).CodepointAt(static_cast<uint32_t>(index));
}

// Moves by code point, not by grapheme cluster as NextCharIndex does.
int32_t ZnParagraph::NextUnitIndex(int32_t index) const {
  if (index < 0) return 0;
  const int32_t length = GetLength();
  if (index < length) {
    ZnChar unit = ZnStringGetCharAtIndex(text_, static_cast<uint32_t>(index));
    // A high surrogate takes its partner along, so from 3 the result is 5. If it is the last unit,
    // the result is held at length.
    if (unit >= 0xD800 && unit < 0xDC00) return index + 2 > length ? length : index + 2;
  }
  return index + 1;
}

int32_t ZnParagraph::PrevUnitIndex(int32_t index) const {
  if (index <= 0) return 0;
  ZnChar unit = ZnStringGetCharAtIndex(text_, static_cast<uint32_t>(index - 1));
  // The unit before index is a low surrogate, so its partner is passed as well: from 5 the result
  // is 3. The lower limit covers a low surrogate at index 0.
  if (unit >= 0xDC00 && unit < 0xE000) return index - 2 < 0 ? 0 : index - 2;
  return index - 1;
}
