// Editing paragraphs: deleting a range with the run rules of its three
// modes, splitting a paragraph in two, joining the next one, copying a
// range and detaching the part after the caret.
#include <new>

#include "foundation/foundation.h"
#include "objects/paragraph.h"
#include "script/exec_context_ops.h"
#include "text/field_values.h"

namespace {

// Moves the block into the other paragraph's ring (at its end), keeping it
// open exactly while that paragraph is.
void MoveBlockTo(ZnBlock* block, ZnBlock*& from_ring, ZnParagraph* to, ZnFont* font) {
  // The ring is passed by reference because its head changes when the head block leaves. JoinNext
  // depends on this, as its loop ends when the ring has become null.
  block->RemoveFrom(from_ring);
  to->AppendBlock(block);
  // A block can be open more than once, so closing is repeated until it is really shut.
  if (to->IsOpen() && !block->IsOpen()) block->Open(font);
  while (!to->IsOpen() && block->IsOpen()) block->Close();
}

}  // namespace

// Reaches into a paragraph's rings for the operations that move runs
// between paragraphs.
class ZnParagraphEditor {
 public:
  // Returns a reference to the head, so that removing a block updates the paragraph itself and not
  // a copy of the pointer.
  static ZnBlock*& Blocks(ZnParagraph* paragraph) { return paragraph->blocks_; }
  static void SetOpenCount(ZnParagraph* paragraph, uint16_t count) { paragraph->open_count_ = count; }
  // Takes over the caller's reference to the new text and releases the old one.
  static void SetText(ZnParagraph* paragraph, ZnStringRef text) {
    ZnValueRelease(paragraph->text_);
    paragraph->text_ = text;
  }
};

// A range outside the text is refused before anything changes. The runs are then adjusted first
// and the text is cut afterwards, so the positions used along the way are those of the old text.
void ZnParagraph::DeleteRange(int32_t start, int32_t end, uint32_t mode) {
  const int32_t length = GetLength();
  if (end > length || start < 0 || start > end) return;
  const int32_t d = end - start;
  ZnBlock* b1 = BlockAtIndex(start, false, false);
  ZnBlock* b2 = BlockAtIndex(end, false, false);
  if (b1 == nullptr || b2 == nullptr) return;
  // Deleting 3 to 7 takes a caret at 9 to 5 and one at 5 to 3. A caret at or before the start
  // stays.
  if (caret_ >= end) {
    caret_ -= d;
  } else if (caret_ > start) {
    caret_ = start;
  }
  SetMarks(caret_, caret_, caret_);
  ZnBlock* r = b1;
  if (mode == kZnDeleteKeepStyleAtCut) {
    // A run that begins at the cut would lose its start to the deletion. Splitting it there leaves
    // an empty run with the same style before the cut, and the deletion works on the rest.
    if (b1->GetStart() == start) {
      ZnBlock* rest = b1->SplitAt(start);
      if (rest != nullptr) {
        // If the range lay within one run, its end is now in the split-off part, so b2 has to
        // follow.
        if (b1 == b2) b2 = rest;
        r = rest;
      }
    }
  } else if (mode == kZnDeletePlainAtCut) {
    if (b1->GetStart() != start) {
      ZnBlock* rest = b1->SplitAt(start);
      if (rest != nullptr) {
        if (b1 == b2) b2 = rest;
        r = rest;
      }
    }
    ZnBlock* plain = NewPlainBlock(start, 0);
    if (plain != nullptr) {
      plain->InsertBefore(r);
      // The plain run now comes before the old head, so the ring has to start with it.
      if (r == blocks_) blocks_ = plain;
    }
  }
  bool r_deleted = false;
  if (r == b2) {
    r->MoveBy(0, -d);
  } else {
    int32_t removed = 0;
    ZnBlock* between = r->NextBlock();
    if (r->GetStart() == start) {
      removed += r->GetLength();
      r->RemoveFrom(blocks_);
      delete r;
      r_deleted = true;
    } else {
      // With runs 0 to 5, 5 to 8 and 8 to 12, deleting 3 to 10 cuts the first to 0 to 3 and counts
      // 2 removed. The middle run adds 3.
      removed += r->GetEnd() - start;
      r->SetRange(r->GetStart(), start - r->GetStart());
    }
    while (between != b2) {
      ZnBlock* next = between->NextBlock();
      removed += between->GetLength();
      between->RemoveFrom(blocks_);
      delete between;
      between = next;
    }
    // The last run moves left by what was removed before it and loses the remainder from its own
    // length. In that example 5 of 7 units are gone, so it moves by 5 and shrinks by 2, becoming 3
    // to 5.
    b2->MoveBy(-removed, removed - d);
  }
  for (ZnBlock* block = b2->NextBlock(); block != blocks_; block = block->NextBlock()) block->MoveBy(-d, 0);
  if (d > 0 && !ZnStringRemove(text_, {static_cast<uint32_t>(start), static_cast<uint32_t>(d)}))
    ZnExecDropPendingError();
  // The first run may have been freed above, and in that case b2 is passed in its place.
  RemoveEmptyBlocks(r_deleted ? b2 : r);
  if (r_deleted || r != b2) RunsRemoved();
  state_ |= kZnParagraphLinesStale;
  layout_needed_ = 1;
}

void ZnParagraph::DeleteSelection() {
  if (start_mark_ != end_mark_ && start_mark_ != kZnTextNone && end_mark_ != kZnTextNone) {
    // Putting the caret on the start mark first keeps it there, because DeleteRange leaves a caret
    // at the start of the range alone.
    caret_ = start_mark_;
    DeleteRange(start_mark_, end_mark_, kZnDeleteNothingAtCut);
  }
  state_ &= static_cast<uint8_t>(~(kZnParagraphWholeFromStart | kZnParagraphWholeToEnd));
  SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
}

ZnParagraph* ZnParagraph::SplitAt(int32_t index) {
  const int32_t length = GetLength();
  if (index < 0) index = 0;
  if (index > length) index = length;
  // A line feed at the index is dropped by the split and ends up in neither paragraph.
  const int32_t a = index < length && ZnStringGetCharAtIndex(text_, static_cast<uint32_t>(index)) == 10 ? 1 : 0;
  auto* next = new (std::nothrow) ZnParagraph;
  if (next == nullptr) return nullptr;
  next->SetOwner(owner_);
  if (attrs_ != nullptr) {
    next->attrs_ = ZnParagraphAttrsCopy(*attrs_);
    if (next->attrs_ != nullptr) {
      // The copy does not take over the list index, so an explicit number is not repeated on the
      // new item.
      next->attrs_->flags &= ~kZnParagraphAttrListIndex;
      next->attrs_->list_index = 0;
    }
  }
  ZnStringRef rest = nullptr;
  if (!ZnStringMutableCopySubstring(text_, static_cast<uint32_t>(index + a),
                                    static_cast<uint32_t>(length - index - a), &rest)) {
    ZnExecDropPendingError();
    delete next;
    return nullptr;
  }
  ZnParagraphEditor::SetText(next, rest);
  ZnBlock* b = BlockAtIndex(index, false, false);
  // The run at the index is needed on both sides, so it is copied. Up to here this paragraph is
  // unchanged, and a failure only has to delete the new one.
  ZnBlock* copy = b != nullptr ? new (std::nothrow) ZnBlock(*b) : nullptr;
  if (b == nullptr || copy == nullptr) {
    delete next;
    return nullptr;
  }
  const int32_t old_end = b->GetEnd();
  // Positions in the new paragraph: the units from the index on, less the
  // line feed that the split drops.
  auto place = [index, a](int32_t position) {
    // Splitting "abc", line feed, "def" at 3 maps the positions 3 and 4 both to 0, and the end at
    // 7 to 3.
    int32_t p = position - index;
    if (p < 0) p = 0;
    return a != 0 && p > 0 ? p - 1 : p;
  };
  b->SetRange(b->GetStart(), index - b->GetStart());
  if (!ZnStringSubstring(text_, {0, static_cast<uint32_t>(index)})) ZnExecDropPendingError();
  ZnFont* font = zn_field_values::Font(owner_);
  // Must come before any run is handed over, as the runs are opened or closed to match the new
  // paragraph.
  if (IsOpen()) ZnParagraphEditor::SetOpenCount(next, 1);
  copy->SetParagraph(next);
  copy->SetRange(0, place(old_end));
  next->AppendBlock(copy);
  if (next->IsOpen()) copy->Open(font);
  while (b->NextBlock() != blocks_) {
    ZnBlock* moved = b->NextBlock();
    // Start and end are worked out from the old positions before the run changes rings. The loop
    // stops once the split run is the last one left here.
    const int32_t start = place(moved->GetStart());
    const int32_t end = place(moved->GetEnd());
    MoveBlockTo(moved, blocks_, next, font);
    moved->SetRange(start, end - start);
  }
  // A caret at or past the cut goes with the new paragraph: with the index at 6, a caret at 9
  // becomes 3 there and 0 here.
  if (caret_ >= index) {
    next->caret_ = caret_ - index;
    caret_ = 0;
  }
  // Inserting before the next paragraph places the new one right after this one. For the last
  // paragraph the next one is the ring's head, and the same call adds at the end.
  next->InsertBefore(NextParagraph());
  DiscardLines();
  state_ |= kZnParagraphLinesStale;
  layout_needed_ = 1;
  return next;
}

bool ZnParagraph::JoinNext(bool keep_attributes) {
  ZnParagraph* next = NextParagraph();
  // A paragraph alone in its ring is its own neighbour and has nothing to join.
  if (next == this) return false;
  const int32_t length = GetLength();
  const int32_t next_length = next->GetLength();
  // Added up in 64 bits, so two long texts cannot overflow the sum before it is compared.
  if (int64_t{length} + next_length + 1 > kZnParagraphMaxJoin) return false;
  // An empty paragraph takes on the attributes of the one it absorbs, unless the caller asks to
  // keep its own.
  if (!keep_attributes && length == 0) CopyAttrs(*next);
  if (!ZnStringAppend(text_, next->text_)) {
    ZnExecDropPendingError();
    return false;
  }
  caret_ = length;
  ZnFont* font = zn_field_values::Font(owner_);
  ZnBlock*& next_blocks = ZnParagraphEditor::Blocks(next);
  while (next_blocks != nullptr) {
    ZnBlock* moved = next_blocks;
    MoveBlockTo(moved, next_blocks, this, font);
    // Positions in the joined text start after the old length: with a length of 10, a run of 0 to
    // 4 becomes 10 to 14.
    moved->MoveBy(length, 0);
  }
  delete next;
  RemoveEmptyBlocks(nullptr);
  DiscardLines();
  state_ |= kZnParagraphLinesStale;
  layout_needed_ = 1;
  return true;
}

// Works on a full copy and cuts it twice, leaving the original untouched. The tail goes first, so
// that the start still counts from the beginning of the text: taking 2 to 4 of "abcdef" gives
// "abcd" and then "cd". Limits outside the text are clamped, and kZnTextNone as the end means the
// whole rest.
ZnParagraph* ZnParagraph::CopyRange(int32_t start, int32_t end) const {
  const int32_t length = GetLength();
  if (end > length || end == kZnTextNone) end = length;
  if (start < 0) start = 0;
  if (start > end) start = end;
  auto* copy = new (std::nothrow) ZnParagraph(*this);
  if (copy == nullptr) return nullptr;
  if (end != length) {
    ZnParagraph* tail = copy->SplitAt(end);
    delete tail;
  }
  if (start != 0) {
    ZnParagraph* kept = copy->SplitAt(start);
    if (kept == nullptr) return copy;
    delete copy;
    copy = kept;
  }
  copy->caret_ = 0;
  return copy;
}

ZnParagraph* ZnParagraph::DetachAfterCaret() {
  if (caret_ >= GetLength()) return nullptr;
  ZnParagraph* detached = SplitAt(caret_);
  if (detached == nullptr) return nullptr;
  // SplitAt has linked the new paragraph in after this one. Passing a local head takes it out
  // without touching the field's own pointer. The caller then owns the result, or gets null if
  // nothing follows the caret.
  ZnParagraph* head = detached;
  detached->RemoveFrom(head);
  return detached;
}
