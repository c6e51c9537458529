// The field's text operations by offsets: setting a card's text, replacing
// a range (line feeds in the new text make paragraphs), installing a ring
// of styled paragraphs, finding the paragraph of an offset, the lines of
// the text through a table of its paragraphs, counting characters, and the
// reordering of paragraphs that sorting asks for.
#include <new>
#include <vector>

#include "fonts/text_units.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "objects/per_card_data.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kPropertyText = 568;
// No piece of a text set by script reaches beyond this offset.
constexpr uint32_t kMaxPiece = 0x7ffffffd;

// A new plain paragraph of the field holding the text.
ZnParagraph* NewPlainParagraph(ZnField* field, ZnStringRef text) {
  auto* paragraph = new (std::nothrow) ZnParagraph;
  if (paragraph == nullptr) return nullptr;
  // The owner is set before the text goes in. The caller owns the result; null means that the
  // allocation or SetText failed.
  paragraph->SetOwner(field);
  if (!paragraph->SetText(text)) {
    delete paragraph;
    return nullptr;
  }
  return paragraph;
}

// The text cut into paragraphs: at every line feed, or (paragraph mode) at
// two line feeds in a row, single line feeds becoming spaces.
ZnParagraph* SplitText(ZnField* field, ZnStringRef text, uint32_t mode) {
  // Success gives at least one paragraph, so null means failure alone: an empty text makes one
  // empty paragraph, and "a" with a line feed after it makes "a" and an empty one.
  ZnTextUnits units(text);
  const uint32_t length = units.length() > kMaxPiece ? kMaxPiece : units.length();
  ZnParagraph* ring = nullptr;
  auto add = [&](uint32_t start, uint32_t end) {
    ZnStringRef piece = nullptr;
    if (!ZnStringCopySubstring(text, start, end - start, &piece)) return false;
    if (mode == kZnFieldTextParagraphs) {
      ZnStringRef spaced = nullptr;
      if (!ZnStringMutableCopy(piece, &spaced)) {
        ZnValueRelease(piece);
        return false;
      }
      ZnValueRelease(piece);
      // The pairs were cut away by the loop below, so the line feeds left in a piece are single
      // ones.
      ZnStringFindAndReplaceChar(spaced, '\n', ' ', kZnStringOptionExact);
      piece = spaced;
    }
    ZnParagraph* paragraph = NewPlainParagraph(field, piece);
    ZnValueRelease(piece);
    if (paragraph == nullptr) return false;
    paragraph->AppendTo(ring);
    return true;
  };
  uint32_t start = 0;
  bool ok = true;
  for (uint32_t i = 0; i < length && ok; ++i) {
    if (units.At(i) != '\n') continue;
    if (mode == kZnFieldTextParagraphs) {
      if (i + 1 >= length || units.At(i + 1) != '\n') continue;
      ok = add(start, i);
      // Both line feeds of the pair are stepped over, so neither joins another pair. Three in a
      // row between a and b give "a" and, from the third, " b".
      start = i + 2;
      i += 1;
    } else {
      ok = add(start, i);
      start = i + 1;
    }
  }
  // The rest after the last cut is added even when it is empty.
  if (ok) ok = add(start, length);
  if (!ok) {
    ZnExecDropPendingError();
    ZnParagraphRingDelete(ring);
    return nullptr;
  }
  return ring;
}

}  // namespace

// ---- Whole texts --------------------------------------------------------------------------------

bool ZnField::SetText(uint32_t card_id, ZnStringRef text, uint32_t mode) {
  SetStateBits(false, kZnFieldStateChanged);
  if (IsShowing(card_id)) {
    // The found range and the selection refer to the old text and are dropped before it goes.
    ClearFound();
    StoreViewInHeadRecord();
    Unselect();
  }
  // The new ring is complete before the old text is touched, so a failure here leaves the text as
  // it was.
  ZnParagraph* ring = SplitText(this, text != nullptr ? text : kZnEmptyString, mode);
  if (ring == nullptr) return false;
  if (!SetParagraphsForCard(ring, card_id, kZnFieldWholeText, kZnFieldWholeText, false)) return false;
  NotePropertyChanged(kPropertyText);
  return true;
}

// The ring belongs to this method from the call on: it ends up in the record, or is deleted on
// failure. The caller must not use it afterwards in either case.
bool ZnField::SetParagraphsForCard(ZnParagraph* ring, uint32_t card_id, int32_t start, int32_t end, bool join) {
  NoteTextEdited();
  const bool showing = IsShowing(card_id);
  ZnPerCardData* record =
      showing && card_data_ != nullptr ? card_data_ : FindCardData(card_data_, ResolveCardId(card_id), true);
  if (record == nullptr) {
    ZnParagraphRingDelete(ring);
    return false;
  }
  if (start == kZnFieldWholeText && end == kZnFieldWholeText) {
    ZnParagraph* old = record->PeekParagraphs();
    if (showing && old != nullptr) {
      // A paragraph may have been opened more than once, hence the loop. Closing comes before
      // SetParagraphs replaces the ring.
      ZnParagraphRingEach(old, [](ZnParagraph* paragraph) {
        while (paragraph->IsOpen()) paragraph->Close();
      });
    }
    // These pointers may lead into the old ring, which does not outlive SetParagraphs, so they are
    // cleared first.
    if (old == view_) view_ = nullptr;
    if (old == previous_view_) previous_view_ = nullptr;
    first_visible_ = focused_ = nullptr;
    selection_start_ = selection_end_ = nullptr;
    record->SetParagraphs(ring);
  } else {
    // A styled insertion into a range: the range goes, the ring is spliced in
    // at its start and joined to the text on both sides.
    if (!ReplaceTextRange(card_id, start, end, kZnEmptyString, true, false)) {
      ZnParagraphRingDelete(ring);
      return false;
    }
    // Fetched after the deletion. Inserting X and Y at 2 in "abcd" splits it into "ab" and "cd";
    // the splice and the two joins then give "abX" and "Ycd".
    ZnParagraph* text = record->GetParagraphs();
    int32_t relative = start;
    int32_t relative_end = start;
    uint32_t number = 0;
    ZnParagraph* at = FindParagraph(text, &relative, &relative_end, &number);
    ZnParagraph* after = at->SplitAt(relative);
    ZnParagraph* last = ring->PrevParagraph();
    ZnFont* font = GetFont();
    ZnParagraphRingEach(ring, [&](ZnParagraph* paragraph) {
      paragraph->SetOwner(this);
      // New paragraphs must be open like the one they join, or the ring would hold open and closed
      // ones side by side.
      if (at->IsOpen() && !paragraph->IsOpen()) paragraph->Open(font);
    });
    // Asked before the splice, since afterwards the ring also contains the old paragraphs.
    const bool several = ring->NextParagraph() != ring;
    // The ring goes in in its order: its last paragraph leads the splice.
    last->InsertBefore(after != nullptr ? after : at->NextParagraph());
    at->JoinNext(join);
    // The last paragraph joins the text after the range; a ring of one
    // paragraph has just become part of the first.
    if (after != nullptr) (several ? last : at)->JoinNext(true);
  }
  if (showing) {
    view_ = record->GetParagraphs();
    AttachParagraphs();
    RecomputeLayout(true);
    RedrawAll();
  }
  return true;
}

bool ZnField::ReplaceTextRange(uint32_t card_id, int32_t start, int32_t end, ZnStringRef text, bool, bool) {
  SetStateBits(false, kZnFieldStateChanged);
  NoteTextEdited();
  const bool showing = IsShowing(card_id);
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return false;
  // Done before any paragraph is changed, while the selection pointers still lead to living ones.
  if (showing && focused_ != nullptr) {
    ClearFound();
    Unselect();
  }
  const int32_t total = GetTextLength(ring);
  // The total counts an end for the last paragraph too, so total - 1 is the position behind the
  // last unit, and the text is appended.
  if (start == kZnTextNone) start = total - 1;
  if (start < 0) start = 0;
  if (end < start) end = start;
  if (end > total) end = total;
  uint32_t number = 0;
  int32_t relative = start;
  int32_t relative_end = end;
  ZnParagraph* paragraph = FindParagraph(ring, &relative, &relative_end, &number);
  // Kept to see after the edit whether the paragraph's height has changed.
  const uint32_t height = showing ? paragraph->GetHeight(fixed_height_) : 0;
  bool structure = false;
  if (relative < relative_end) {
    const int32_t length = paragraph->GetLength();
    paragraph->DeleteRange(relative, relative_end < length ? relative_end : length, kZnDeleteNothingAtCut);
    if (relative_end > length) {
      // What is left to delete behind the first paragraph's end. For "abc", "de", "fgh" and the
      // range 1..8, the first keeps "a" and 8 - 4 = 4 remain; "de" takes 3 and goes whole, "fgh"
      // loses 1, and the join gives "agh".
      int32_t remaining = relative_end - (length + 1);
      ZnParagraph* next = paragraph->NextParagraph();
      while (next != ring && remaining >= next->GetLength() + 1) {
        remaining -= next->GetLength() + 1;
        ZnParagraph* after = next->NextParagraph();
        // The field's pointers to a paragraph about to go are moved to the one that stays;
        // otherwise they would dangle.
        if (first_visible_ == next) first_visible_ = paragraph;
        if (focused_ == next) focused_ = paragraph;
        if (selection_start_ == next) selection_start_ = paragraph;
        if (selection_end_ == next) selection_end_ = paragraph;
        delete next;
        next = after;
      }
      // If the walk came back to the ring's head, the range reached the end of the text and
      // nothing is left to join.
      if (next != ring) {
        next->DeleteRange(0, remaining, kZnDeleteNothingAtCut);
        if (first_visible_ == next) first_visible_ = paragraph;
        if (focused_ == next) focused_ = paragraph;
        if (selection_start_ == next) selection_start_ = paragraph;
        if (selection_end_ == next) selection_end_ = paragraph;
        paragraph->JoinNext(false);
      }
      structure = true;
    }
  }
  paragraph->SetOwner(this);
  paragraph->SetCaret(relative);
  // The marks collapse to the insertion point before the new text goes in.
  paragraph->SetMarks(relative, relative, relative);
  if (text != nullptr && !ZnStringIsEmpty(text)) {
    if (paragraph->InsertTextWithBreaks(text)) structure = true;
  }
  if (showing) {
    // A line feed counts one unit, just as the paragraph end it turns into, so the length can be
    // added directly: three units inserted at 4, with or without a line feed, leave the caret at
    // 7.
    int32_t at = start + static_cast<int32_t>(text != nullptr ? ZnStringGetLength(text) : 0);
    int32_t at_end = at;
    uint32_t focused_number = 0;
    focused_ = FindParagraph(view_, &at, &at_end, &focused_number);
    if (first_visible_ == nullptr) first_visible_ = view_;
    // The full layout is done only if paragraphs came or went, the height differs or the paragraph
    // asks for it.
    if (structure || paragraph->GetHeight(fixed_height_) != height || paragraph->NeedsLayout()) RecomputeLayout(false);
    focused_top_ = GetParagraphTop(focused_);
  }
  NotePropertyChanged(kPropertyText);
  return true;
}

// ---- Offsets ----------------------------------------------------------------------------------

int32_t ZnField::GetTextLength(const ZnParagraph* ring) {
  // Each paragraph counts its end, the last one included: lengths 2 and 1 give 3 + 2 = 5, and one
  // empty paragraph gives 1. Only a null ring gives 0.
  int64_t length = 0;
  const ZnParagraph* paragraph = ring;
  if (paragraph == nullptr) return 0;
  do {
    length += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  return length > INT32_MAX ? INT32_MAX : static_cast<int32_t>(length);
}

// Rewrites both offsets relative to the paragraph that holds the start, and numbers paragraphs
// from 1. The end may still lie beyond that paragraph, which is how callers notice a range over
// several. With lengths 3 and 3, 5..6 becomes 1..2 in number 2.
ZnParagraph* ZnField::FindParagraph(ZnParagraph* ring, int32_t* x_start, int32_t* x_end, uint32_t* r_number) {
  ZnParagraph* paragraph = ring;
  *r_number = 1;
  if (paragraph == nullptr) return nullptr;
  for (;;) {
    const int32_t length = paragraph->GetLength();
    // An offset equal to the length is the position at this paragraph's end, not the start of the
    // next.
    if (*x_start <= length) return paragraph;
    // A start beyond the text collapses both offsets to the end of the last paragraph.
    if (paragraph->NextParagraph() == ring) {
      *x_start = *x_end = length;
      return paragraph;
    }
    *x_start -= length + 1;
    *x_end -= length + 1;
    paragraph = paragraph->NextParagraph();
    *r_number += 1;
  }
}

bool ZnField::CopyLines(uint32_t card_id, uint32_t first, uint32_t last, ZnStringRef* r_text) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return false;
  // The table spares a walk along the ring for each line asked for. The ring's head alone does not
  // show an edit, as the same paragraph may still lead it, so the generation is compared too; text
  // changes have to move it on.
  if (lines_ring_ != ring || lines_generation_ != text_generation_) {
    lines_.clear();
    ZnParagraphRingEach(ring, [&](ZnParagraph* paragraph) { lines_.push_back(paragraph); });
    lines_ring_ = ring;
    lines_generation_ = text_generation_;
  }
  // Lines outside the text give the empty string and success; a last line that is too high is cut
  // to the final one.
  if (first == 0 || first > last || first > lines_.size()) return ZnStringCopy(kZnEmptyString, r_text);
  if (last > lines_.size()) last = static_cast<uint32_t>(lines_.size());
  if (first == last) return lines_[first - 1]->GetText(r_text);
  ZnStringRef joined = nullptr;
  if (!ZnStringCreateMutable(0, &joined)) return false;
  for (uint32_t i = first; i <= last; ++i) {
    if ((i > first && !ZnStringAppendChar(joined, '\n')) || !ZnStringAppend(joined, lines_[i - 1]->GetTextRef())) {
      ZnValueRelease(joined);
      return false;
    }
  }
  return ZnStringCopyAndRelease(joined, r_text);
}

int32_t ZnField::CountChars(uint32_t card_id, int32_t from, int32_t to) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr || to <= from) return 0;
  int64_t chars = 0;
  int32_t offset = 0;
  ZnParagraph* paragraph = ring;
  do {
    const int32_t length = paragraph->GetLength();
    // Cuts the range to the paragraph. For "ab" and "cd" with 1..4, the first gives b and its end,
    // the second c, so 3 characters.
    const int32_t start = from > offset ? from - offset : 0;
    const int32_t end = to - offset < length ? to - offset : length;
    if (start < end) {
      ZnRange units = {static_cast<uint32_t>(start), static_cast<uint32_t>(end - start)};
      ZnRange counted = {0, 0};
      if (ZnStringUnmapIndices(paragraph->GetTextRef(), kZnStringIndexKindGrapheme, units, &counted))
        chars += counted.count;
    }
    // The paragraph's end is one character.
    if (from <= offset + length && offset + length < to) chars += 1;
    offset += length + 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring && offset < to);
  return chars > INT32_MAX ? INT32_MAX : static_cast<int32_t>(chars);
}

void ZnField::UnitRangeToCharRange(uint32_t card_id, int32_t* x_start, int32_t* x_end) {
  // The end is counted from the old start, so that start must still be in units; it is overwritten
  // last. If the text opens with a letter and a combining accent, units 2..4 become characters
  // 1..3.
  const int32_t start = CountChars(card_id, 0, *x_start);
  *x_end = start + CountChars(card_id, *x_start, *x_end);
  *x_start = start;
}

void ZnField::CharRangeToUnitRange(uint32_t card_id, int32_t start, int32_t length, int32_t* r_from, int32_t* r_to) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  *r_from = *r_to = 0;
  if (ring == nullptr) return;
  // Walks the characters of the text, paragraph ends counting one each.
  auto unit_of = [&](int64_t character) {
    int64_t offset = 0;
    ZnParagraph* paragraph = ring;
    do {
      const int32_t units = paragraph->GetLength();
      ZnRange all = {0, static_cast<uint32_t>(units)};
      ZnRange counted = {0, 0};
      ZnStringUnmapIndices(paragraph->GetTextRef(), kZnStringIndexKindGrapheme, all, &counted);
      const int64_t chars = counted.count;
      // A position at the paragraph's end still belongs to it, the same rule as in FindParagraph.
      if (character <= chars) {
        ZnRange wanted = {static_cast<uint32_t>(character), 0};
        ZnRange mapped = {0, 0};
        ZnStringMapIndices(paragraph->GetTextRef(), kZnStringIndexKindGrapheme, wanted, &mapped);
        return offset + mapped.start;
      }
      character -= chars + 1;
      offset += units + 1;
      paragraph = paragraph->NextParagraph();
    } while (paragraph != ring);
    // A character beyond the text maps to its full length, the last paragraph's end included.
    return offset;
  };
  if (start < 0) start = 0;
  const int64_t from = unit_of(start);
  // A length of 0 or less gives an empty range at the start, without a second walk.
  const int64_t to = length <= 0 ? from : unit_of(int64_t{start} + length);
  *r_from = from > INT32_MAX ? INT32_MAX : static_cast<int32_t>(from);
  *r_to = to > INT32_MAX ? INT32_MAX : static_cast<int32_t>(to);
}

void ZnField::NoteTextChanged() {
  NotePropertyChanged(kPropertyText);
  // A textChanged handler that edits this field comes back here. The property change is still
  // noted, but no second message is sent while the first is running.
  if ((GetState() & kZnFieldStateSendingTextChanged) != 0) return;
  SetStateBits(true, kZnFieldStateSendingTextChanged);
  SendMessage(ZnNAME("textChanged"));
  SetStateBits(false, kZnFieldStateSendingTextChanged);
}

// ---- Sorting ---------------------------------------------------------------------------------------

uint32_t ZnField::CountParagraphsForSort(uint32_t card_id) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  uint32_t count = 0;
  ZnParagraphRingEach(ring, [&](ZnParagraph*) { count += 1; });
  // An empty last paragraph is left out and stays last.
  if (count > 1 && ring->PrevParagraph()->GetLength() == 0) count -= 1;
  return count;
}

// Each entry of order is an old position counted from 0, and each of the first count paragraphs
// must appear exactly once, because a paragraph can be linked only once. The order 2, 0, 1 turns
// A, B, C into C, A, B.
bool ZnField::SortParagraphs(uint32_t card_id, const uint32_t* order, uint32_t count) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return false;
  std::vector<ZnParagraph*> paragraphs;
  ZnParagraphRingEach(ring, [&](ZnParagraph* paragraph) { paragraphs.push_back(paragraph); });
  if (count > paragraphs.size()) return false;
  // At most one paragraph is kept aside, so count must be the full number or one less, as
  // CountParagraphsForSort returns it.
  ZnParagraph* kept_last = count < paragraphs.size() ? paragraphs.back() : nullptr;
  // Unlinked one by one (each becomes a ring of one), then linked in order.
  for (ZnParagraph* paragraph : paragraphs) {
    ZnParagraph* head = paragraph;
    paragraph->RemoveFrom(head);
  }
  ZnParagraph* sorted = nullptr;
  for (uint32_t i = 0; i < count; ++i) paragraphs[order[i]]->AppendTo(sorted);
  if (kept_last != nullptr) kept_last->AppendTo(sorted);
  // Needed even though no text changed: the line table of CopyLines holds the paragraphs in their
  // old order.
  NoteTextEdited();
  const bool showing = IsShowing(card_id);
  ZnPerCardData* record = showing && card_data_ != nullptr ? card_data_ : FindCardData(card_data_, ResolveCardId(card_id), true);
  if (record == nullptr) return false;
  // The record's ring is the same paragraphs in the new order: it must not
  // delete the old ring, which they were.
  record->TakeParagraphs();
  record->SetParagraphs(sorted);
  if (showing) {
    // The head of the ring may have changed, so the view is set again, and the first visible and
    // caret paragraphs are dropped before the layout is rebuilt.
    view_ = sorted;
    first_visible_ = focused_ = nullptr;
    AttachParagraphs();
    RecomputeLayout(true);
    RedrawAll();
  }
  return true;
}
