// The field's selection and its "find": selecting a range of the current
// card's text, reading the selection back as offsets, text and a chunk
// description, the hilited lines of a list field, the found range and the
// search that makes it, and the flagged ranges of a card's text.
#include <new>

#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint8_t kWhole = kZnParagraphWholeFromStart | kZnParagraphWholeToEnd;

// Both bits have to be set. A paragraph selected from its start but not to its end does not count
// as hilited.
bool IsHilited(const ZnParagraph* paragraph) { return (paragraph->GetState() & kWhole) == kWhole; }

// The paragraph's length in code units, or in characters.
int32_t LengthOf(const ZnParagraph* paragraph, bool in_characters) {
  // Units need no conversion. Characters are graphemes, so a letter followed by a combining accent
  // is two units but one character. If the conversion fails, the length counts as 0.
  if (!in_characters) return paragraph->GetLength();
  ZnRange units = {0, static_cast<uint32_t>(paragraph->GetLength())};
  ZnRange counted = {0, 0};
  if (!ZnStringUnmapIndices(paragraph->GetTextRef(), kZnStringIndexKindGrapheme, units, &counted)) return 0;
  return static_cast<int32_t>(counted.count);
}

// Units start..index of the paragraph as characters.
int32_t CharsBefore(const ZnParagraph* paragraph, int32_t index) {
  if (index <= 0) return 0;
  ZnRange units = {0, static_cast<uint32_t>(index)};
  ZnRange counted = {0, 0};
  if (!ZnStringUnmapIndices(paragraph->GetTextRef(), kZnStringIndexKindGrapheme, units, &counted)) return 0;
  return static_cast<int32_t>(counted.count);
}

// The offset of the paragraph's start in its ring.
int32_t OffsetOf(const ZnParagraph* ring, const ZnParagraph* target, bool in_characters) {
  // Summed in 64 bits and cut to the 32-bit range at the end. Each paragraph passed adds its
  // length plus 1 for its end: after paragraphs of 5 and 3, the third starts at 6 + 4 = 10.
  int64_t offset = 0;
  const ZnParagraph* paragraph = ring;
  while (paragraph != target) {
    offset += LengthOf(paragraph, in_characters) + 1;
    paragraph = paragraph->NextParagraph();
    // A target that is not in the ring ends the walk after one round, with the length of the whole
    // text, instead of looping forever.
    if (paragraph == ring) break;
  }
  return offset > INT32_MAX ? INT32_MAX : static_cast<int32_t>(offset);
}

// White space or punctuation ends a word.
bool IsWordSeparator(ZnCodepoint c) { return ZnUnicodeIsWhitespace(c) || ZnUnicodeIsPunctuation(c); }

// The code point before the index of the text, surrogate pairs joined;
// none (a separator) at the start.
bool SeparatorBefore(ZnStringRef text, uint32_t index) {
  if (index == 0) return true;
  ZnChar low = ZnStringGetCharAtIndex(text, index - 1);
  ZnCodepoint c = low;
  // An index of 1 has no room for a pair, hence the test for 2. A low surrogate without its
  // partner is judged as it stands.
  if (low >= 0xDC00 && low <= 0xDFFF && index >= 2) {
    const ZnChar high = ZnStringGetCharAtIndex(text, index - 2);
    if (high >= 0xD800 && high <= 0xDBFF) c = ZnUnicodeSurrogatesToCodepoint(high, low);
  }
  return IsWordSeparator(c);
}

// The code point at the index and its length in units.
ZnCodepoint CodepointAt(ZnStringRef text, uint32_t index, uint32_t length, uint32_t* r_units) {
  const ZnChar high = ZnStringGetCharAtIndex(text, index);
  *r_units = 1;
  // The length guards the second read. A high surrogate at the end of the text, or without a low
  // one after it, is returned alone as one unit.
  if (high >= 0xD800 && high <= 0xDBFF && index + 1 < length) {
    const ZnChar low = ZnStringGetCharAtIndex(text, index + 1);
    if (low >= 0xDC00 && low <= 0xDFFF) {
      *r_units = 2;
      return ZnUnicodeSurrogatesToCodepoint(high, low);
    }
  }
  return high;
}

bool SeparatorAt(ZnStringRef text, uint32_t index, uint32_t length) {
  // The end of the text counts as a separator, as its start does in SeparatorBefore, so a word at
  // either edge of a paragraph can still be a whole word.
  if (index >= length) return true;
  uint32_t units = 0;
  return IsWordSeparator(CodepointAt(text, index, length, &units));
}

// A hit of the needle inside units from..to of the paragraph that the mode
// accepts, as the found range relative to the paragraph.
bool FindInParagraph(const ZnParagraph* paragraph, uint32_t mode, uint32_t option, ZnStringRef needle, int32_t from,
                     int32_t to, int32_t* r_start, int32_t* r_length) {
  ZnStringRef text = paragraph->GetTextRef();
  const uint32_t length = static_cast<uint32_t>(paragraph->GetLength());
  uint32_t at = from < 0 ? 0 : static_cast<uint32_t>(from);
  // A limit below 0 or beyond the text means the paragraph's end. The limit bounds the needle's
  // hit; the tests on neighbouring text below use the full length.
  const uint32_t limit = to < 0 || static_cast<uint32_t>(to) > length ? length : static_cast<uint32_t>(to);
  while (at < limit) {
    ZnRange hit = {0, 0};
    if (!ZnStringFind(text, {at, limit - at}, needle, option, &hit)) return false;
    bool accepted = true;
    uint32_t found_length = hit.count;
    switch (mode) {
      // The needle must begin a word, and the found range then grows to that word's end. In "an
      // apple pie", "app" hits at 3 after a space; end moves from 4 to 8, so the range is 5 units,
      // "apple".
      case kZnFindNormal: {
        accepted = SeparatorBefore(text, hit.start);
        if (accepted) {
          // The first code point is taken without a test, so the range is not empty even if the
          // needle starts with a separator.
          uint32_t first = 0;
          CodepointAt(text, hit.start, length, &first);
          uint32_t end = hit.start + first;
          while (end < length && !SeparatorAt(text, end, length)) {
            uint32_t units = 0;
            CodepointAt(text, end, length, &units);
            end += units;
          }
          found_length = end - hit.start;
        }
        break;
      }
      case kZnFindWhole:
      case kZnFindWord:
        // Both sides have to be separators. In "concat cat", the needle "cat" hits at 3 first and
        // is refused because of the n before it; the next hit, at 7, is accepted.
        accepted = SeparatorBefore(text, hit.start) && SeparatorAt(text, hit.start + hit.count, length);
        break;
      // Other modes take the hit as the string search returns it.
      default:
        break;
    }
    if (accepted) {
      *r_start = static_cast<int32_t>(hit.start);
      *r_length = static_cast<int32_t>(found_length);
      return true;
    }
    // One character further (a surrogate pair is one).
    uint32_t units = 0;
    CodepointAt(text, hit.start, length, &units);
    // The search resumes just after the start of the refused hit, not after its end, so an
    // overlapping hit is not missed.
    at = hit.start + units;
  }
  return false;
}

}  // namespace

// ---- Selecting ------------------------------------------------------------------------------------

void ZnField::SelectRange(int32_t start, int32_t end, bool take_focus, bool redraw_always) {
  // Selects units start to end of the text on show. Nothing happens in a closed field, or in one
  // without the traversal flag.
  if (!IsOpen() || !HasFlag(kZnObjectFlagTraversalOn) || view_ == nullptr) return;
  const bool focused = (GetState() & kZnObjectStateFocused) != 0;
  // Only one field at a time is recorded in Znfocusedfield. Another field there loses its
  // selection in any case, but the keyboard focus only if this field is to take it.
  ZnField* other = From(Znfocusedfield.Get());
  if (other != nullptr && other != this) {
    if (take_focus && !focused) other->FocusOut();
    other->Unselect();
  }
  if (focused_ != nullptr) focused_->SetMarks(kZnTextNone, kZnTextNone, kZnTextNone);
  if (take_focus && !focused) {
    // The stack's current card hands the keyboard focus to the field, so
    // that the card knows it and takes it back when the window loses the
    // focus; a field that the card does not list directly (one inside a
    // group) takes it itself.
    ZnStack* stack = ZnStack::From(GetStackObject());
    ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
    ZnObjectRef self;
    self.Set(this);
    if (card != nullptr) card->FocusOnControl(this);
    // Handing over the focus may run code that deletes the field. The reference then reads null,
    // and no member may be touched after that.
    if (self.Get() == nullptr) return;
    if ((GetState() & kZnObjectStateFocused) == 0) FocusIn();
    // If the focus was refused, the method ends before Znfocusedfield and the selection pointers
    // change.
    if ((GetState() & kZnObjectStateFocused) == 0) return;
  }
  Znfocusedfield.Set(this);
  // A negative start becomes 0 and a reversed range becomes a caret at its start. FindParagraph
  // brings a start beyond the text back to the end of the last paragraph.
  if (start < 0) start = 0;
  if (end < start) end = start;
  int32_t relative = start;
  int32_t relative_end = end;
  uint32_t number = 0;
  ZnParagraph* paragraph = FindParagraph(view_, &relative, &relative_end, &number);
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  // A list hilites whole lines, so the old hilites go first; the loop below only adds.
  if (list) ZnParagraphRingEach(view_, [](ZnParagraph* each) { each->SetWholeSelected(false); });
  selection_start_ = paragraph;
  selection_start_top_ = GetParagraphTop(paragraph);
  bool earlier = false;
  ZnParagraph* last = paragraph;
  for (;;) {
    const int32_t length = paragraph->GetLength();
    // The end lies beyond this paragraph, so the selection goes on in the next. With two
    // paragraphs of 3 units, the range 1..6 selects 1..3 in the first; subtracting 4 leaves -3..2,
    // which selects 0..2 in the second.
    const bool continues = relative_end > length;
    if (list) {
      paragraph->SetWholeSelected(true);
    } else {
      paragraph->SetSelection(relative < 0 ? 0 : relative, relative_end < length ? relative_end : length, earlier,
                              continues);
    }
    last = paragraph;
    if (!continues || paragraph->NextParagraph() == view_) break;
    relative -= length + 1;
    relative_end -= length + 1;
    earlier = true;
    paragraph = paragraph->NextParagraph();
  }
  // The caret paragraph is the last one reached, which may come before the requested end if the
  // text is shorter.
  selection_end_ = last;
  focused_ = last;
  focused_top_ = GetParagraphTop(last);
  if (take_focus || redraw_always) RedrawAll();
  // The caret stands at the new selection's end.
  if ((GetState() & kZnObjectStateFocused) != 0) ShowCaret(false, true);
}

bool ZnField::GetSelectionRange(bool whole_lines, int32_t* r_start, int32_t* r_end, bool any_field,
                                bool in_characters) {
  *r_start = *r_end = 0;
  if (view_ == nullptr) return false;
  // In a list the range is the first unbroken run of hilited lines; later runs are not covered.
  // With lines of 2 units and only the second hilited, the range is 3..5, without the line's end.
  if (HasFlag(kZnFieldFlagListBehavior)) {
    ZnParagraph* first = nullptr;
    ZnParagraph* paragraph = view_;
    do {
      if (IsHilited(paragraph)) first = paragraph;
      paragraph = paragraph->NextParagraph();
    } while (first == nullptr && paragraph != view_);
    if (first == nullptr) return false;
    ZnParagraph* last = first;
    while (last->NextParagraph() != view_ && IsHilited(last->NextParagraph())) last = last->NextParagraph();
    *r_start = OffsetOf(view_, first, in_characters);
    *r_end = OffsetOf(view_, last, in_characters) + LengthOf(last, in_characters);
    return true;
  }
  // Without any_field only the field recorded in Znfocusedfield answers, even if this one still
  // has marks.
  if (!any_field && Znfocusedfield.Get() != this) return false;
  // Where no selection paragraph is set, the caret's paragraph stands in for it.
  ZnParagraph* start_paragraph = selection_start_ != nullptr ? selection_start_ : focused_;
  ZnParagraph* end_paragraph = selection_start_ != nullptr && selection_end_ != nullptr ? selection_end_ : focused_;
  if (start_paragraph == nullptr || end_paragraph == nullptr) return false;
  int32_t mark_start = 0;
  int32_t mark_end = 0;
  start_paragraph->GetSelectionRange(&mark_start, &mark_end);
  // Equal marks within one paragraph mean a plain caret. Its position is then taken from the
  // paragraph's caret and not from the marks.
  const bool empty = start_paragraph == end_paragraph && mark_start == mark_end;
  if (empty) {
    const int32_t caret = start_paragraph->GetCaret();
    const int32_t offset = OffsetOf(view_, start_paragraph, in_characters);
    if (whole_lines) {
      *r_start = offset;
      *r_end = offset + LengthOf(start_paragraph, in_characters) + 1;
    } else {
      *r_start = *r_end = offset + (in_characters ? CharsBefore(start_paragraph, caret) : caret);
    }
    return true;
  }
  const int32_t start_offset = OffsetOf(view_, start_paragraph, in_characters);
  *r_start = whole_lines ? start_offset
                         : start_offset + (in_characters ? CharsBefore(start_paragraph, mark_start) : mark_start);
  // The last paragraph has marks of its own. Only its end mark is used, since a selection over
  // several paragraphs begins in the first.
  int32_t end_start = 0;
  int32_t end_mark = 0;
  end_paragraph->GetSelectionRange(&end_start, &end_mark);
  const int32_t end_offset = OffsetOf(view_, end_paragraph, in_characters);
  if (whole_lines) {
    *r_end = end_offset + LengthOf(end_paragraph, in_characters) + 1;
    // The last paragraph has no line feed after it, so the end moves back by one to the end of the
    // text.
    if (end_paragraph->NextParagraph() == view_) *r_end -= 1;
  } else {
    *r_end = end_offset + (in_characters ? CharsBefore(end_paragraph, end_mark) : end_mark);
  }
  return true;
}

bool ZnField::GetSelectedText(ZnStringRef* r_text) {
  // A list returns all its hilited lines joined by line feeds, also those outside the first run
  // that GetSelectionRange reports.
  if (HasFlag(kZnFieldFlagListBehavior) && view_ != nullptr) {
    ZnStringRef joined = nullptr;
    if (!ZnStringCreateMutable(0, &joined)) return false;
    bool first = true;
    bool ok = true;
    ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
      // The ring walk cannot be broken off, so after a failure the remaining calls simply return.
      if (!ok || !IsHilited(paragraph)) return;
      if (!first) ok = ZnStringAppendChar(joined, '\n');
      ok = ok && ZnStringAppend(joined, paragraph->GetTextRef());
      first = false;
    });
    if (!ok) {
      ZnValueRelease(joined);
      return false;
    }
    return ZnStringCopyAndRelease(joined, r_text);
  }
  int32_t start = 0;
  int32_t end = 0;
  // No selection, or a bare caret, gives the empty string and counts as success; false is left for
  // real failures.
  if (!GetSelectionRange(false, &start, &end, false, false) || start == end)
    return ZnStringCopy(kZnEmptyString, r_text);
  return ExportPlainText(0, start, end, r_text);
}

bool ZnField::GetSelectedChunk(ZnStringRef* r_text) {
  int32_t start = 0;
  int32_t end = 0;
  // Unlike GetSelectedText, a caret does get a description here: at offset 4 it reads "char 5 to
  // 4".
  if (!GetSelectionRange(false, &start, &end, false, false)) return ZnStringCopy(kZnEmptyString, r_text);
  return FormatCharChunk(start, end, false, r_text);
}

bool ZnField::FormatCharChunk(int32_t start, int32_t end, bool in_characters, ZnStringRef* r_text) {
  // Scripts count characters, so unit offsets are converted first. The offsets start at 0 with the
  // end after the last character, the description starts at 1 and includes its end, so only the
  // start is raised: 4..9 becomes "char 5 to 9".
  if (!in_characters) UnitRangeToCharRange(0, &start, &end);
  ZnExecContext context;
  uint32_t number = 0;
  GetNumber(context, 0, &number);
  return UsesCardFieldForm() ? ZnStringFormat(r_text, "char %d to %d of card field %d", start + 1, end,
                                              static_cast<int32_t>(number))
                             : ZnStringFormat(r_text, "char %d to %d of field %d", start + 1, end,
                                              static_cast<int32_t>(number));
}

// Line numbers already start at 1 and go into the text unchanged. A single line gets the shorter
// form.
bool ZnField::FormatLineChunk(uint32_t first, uint32_t last, ZnStringRef* r_text) {
  ZnExecContext context;
  uint32_t number = 0;
  GetNumber(context, 0, &number);
  const bool card = UsesCardFieldForm();
  const auto n = static_cast<int32_t>(number);
  if (first == last)
    return card ? ZnStringFormat(r_text, "line %d of card field %d", static_cast<int32_t>(first), n)
                : ZnStringFormat(r_text, "line %d of field %d", static_cast<int32_t>(first), n);
  return card ? ZnStringFormat(r_text, "line %d to %d of card field %d", static_cast<int32_t>(first),
                               static_cast<int32_t>(last), n)
              : ZnStringFormat(r_text, "line %d to %d of field %d", static_cast<int32_t>(first),
                               static_cast<int32_t>(last), n);
}

bool ZnField::UsesCardFieldForm() const {
  ZnStack* stack = ZnStack::From(const_cast<ZnField*>(this)->GetStackObject());
  // The parent itself must be a card. A field inside a group gets the plain "field" form, even in
  // a stack that uses this addressing.
  return stack != nullptr && stack->IsHcAddressing() && ZnCard::From(GetParent()) != nullptr;
}

// ---- Lists ---------------------------------------------------------------------------------------

std::vector<uint32_t> ZnField::SaveHilitedLines() const {
  // Numbers start at 1 and rise, in the form that SetHilitedLines takes back. A closed field or
  // one that is not a list gives an empty vector.
  std::vector<uint32_t> numbers;
  if (!IsOpen() || !HasFlag(kZnFieldFlagListBehavior) || view_ == nullptr) return numbers;
  uint32_t number = 1;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    if (IsHilited(paragraph)) numbers.push_back(number);
    number += 1;
  });
  return numbers;
}

void ZnField::SetHilitedLines(const uint32_t* numbers, uint32_t count, bool) {
  if (!HasFlag(kZnFieldFlagListBehavior) || view_ == nullptr) return;
  ZnParagraph* first_listed = nullptr;
  uint32_t number = 1;
  // Each paragraph is set either way, so lines not listed lose their hilite and a count of 0
  // clears them all. Numbers beyond the text match nothing. The method does not redraw; that is
  // left to the caller.
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    bool listed = false;
    for (uint32_t i = 0; i < count && !listed; ++i) listed = numbers[i] == number;
    paragraph->SetWholeSelected(listed);
    if (count > 0 && numbers[0] == number) first_listed = paragraph;
    number += 1;
  });
  if (first_listed != nullptr) {
    focused_ = first_listed;
    focused_top_ = GetParagraphTop(first_listed);
  }
}

uint32_t ZnField::FirstHilitedLine() const {
  uint32_t number = 0;
  uint32_t count = 0;
  ZnParagraphRingEach(view_, [&](ZnParagraph* paragraph) {
    count += 1;
    if (number == 0 && IsHilited(paragraph)) number = count;
  });
  // When nothing is hilited the answer is the number of lines, so a caller cannot tell that case
  // from a hilited last line.
  return number != 0 ? number : count;
}

// ---- Find ------------------------------------------------------------------------------------------

void ZnField::ClearFound() {
  // A length of 0 stands for no found range, and then there is nothing to redraw.
  if (found_length_ != 0 && IsOpen()) RedrawAll();
  found_start_ = 0;
  found_length_ = 0;
}

bool ZnField::FindText(uint32_t mode, uint32_t options, uint32_t card_id, ZnStringRef text, bool mark,
                       bool continue_search) {
  if (card_data_ == nullptr || HasFlag(kZnFieldFlagDontSearch) || text == nullptr || ZnStringIsEmpty(text))
    return false;
  // The search runs over the card's paragraph ring, so an open view is stored in its record first.
  if (IsOpen()) StoreViewInHeadRecord();
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return false;
  ZnParagraph* start_paragraph = ring;
  int32_t from = 0;
  int32_t offset = 0;
  // Continues behind the last hit only if this field is still the one recorded in Znfoundfield;
  // otherwise the search starts at the top of the text.
  if (continue_search && found_length_ != 0 && Znfoundfield.Get() == this) {
    int32_t relative = found_start_ + found_length_;
    int32_t relative_end = relative;
    uint32_t number = 0;
    start_paragraph = FindParagraph(ring, &relative, &relative_end, &number);
    from = relative;
    offset = OffsetOf(ring, start_paragraph, false);
  }
  ZnParagraph* paragraph = start_paragraph;
  bool wrapped = false;
  // Searches one full round. With three paragraphs and a start at unit 4 of the second, it takes
  // the second from 4 on, the third, the first, and last the second again from 0 to 4.
  for (;;) {
    // After wrapping, the start paragraph is searched up to where the
    // search began.
    const int32_t to = wrapped ? (from > 0 ? from : 0) : kZnTextNone;
    const int32_t begin = wrapped ? 0 : (paragraph == start_paragraph ? from : 0);
    int32_t hit = 0;
    int32_t length = 0;
    if (FindInParagraph(paragraph, mode, options, text, begin, to, &hit, &length)) {
      // Without mark the call is only a test: neither the found range nor Znfoundfield changes.
      if (mark) {
        ZnField* other = From(Znfoundfield.Get());
        if (other != nullptr && other != this) other->ClearFound();
        found_start_ = offset + hit;
        found_length_ = length;
        Znfoundfield.Set(this);
        if (IsOpen()) RedrawAll();
      }
      return true;
    }
    if (wrapped) return false;
    // Kept in step with the paragraph, so that a hit can be stored as an offset in the whole text;
    // at the ring's head it starts again at 0.
    offset += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
    if (paragraph == ring) offset = 0;
    if (paragraph == start_paragraph) {
      // A search that began at 0 has already covered the whole start paragraph, so no second visit
      // is needed.
      if (from == 0) return false;
      wrapped = true;
    }
  }
}

bool ZnField::GetFoundRange(bool whole_line, bool extend, int32_t* r_start, int32_t* r_end) {
  if (found_length_ == 0 || view_ == nullptr) return false;
  if (!whole_line) {
    *r_start = found_start_;
    *r_end = found_start_ + found_length_;
    return true;
  }
  int32_t relative = found_start_;
  int32_t relative_end = relative;
  uint32_t number = 0;
  // Works on copies, as FindParagraph rewrites its arguments. Only the start of the found range
  // chooses the line.
  ZnParagraph* paragraph = FindParagraph(view_, &relative, &relative_end, &number);
  *r_start = OffsetOf(view_, paragraph, false);
  *r_end = *r_start + paragraph->GetLength();
  // The line's end is added only where another paragraph follows.
  if (extend && paragraph->NextParagraph() != view_) *r_end += 1;
  return true;
}

// ---- Flagged ranges --------------------------------------------------------------------------------

void ZnField::GetFlaggedRanges(uint32_t card_id, std::vector<std::pair<int32_t, int32_t>>* r_ranges) {
  r_ranges->clear();
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return;
  // The callback cannot capture, so the vector and the current paragraph's offset reach it through
  // the data pointer.
  struct Collect {
    std::vector<std::pair<int32_t, int32_t>>* ranges;
    int32_t offset;
  } collect = {r_ranges, 0};
  ZnParagraph* paragraph = ring;
  do {
    paragraph->GetFlaggedUnitRanges(
        0, paragraph->GetLength(),
        [](int32_t first, int32_t last, void* data) {
          auto* into = static_cast<Collect*>(data);
          into->ranges->emplace_back(into->offset + first, into->offset + last);
        },
        &collect);
    collect.offset += paragraph->GetLength() + 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != ring);
  // Unit ranges (the end after the last unit) to 1-based characters, each
  // range first..last.
  for (auto& range : *r_ranges) {
    int32_t start = range.first;
    int32_t end = range.second;
    // Only the start is raised by 1 afterwards, as the end after the last unit is already the last
    // character's number. If each character is one unit, 4..7 becomes 5..7.
    UnitRangeToCharRange(card_id, &start, &end);
    range = {start + 1, end};
  }
}

void ZnField::SetFlaggedRanges(uint32_t card_id, const std::vector<std::pair<int32_t, int32_t>>& ranges) {
  ZnParagraph* ring = GetCardParagraphs(card_id);
  if (ring == nullptr) return;
  auto flag_units = [&](int32_t from, int32_t to, bool on) {
    int32_t offset = 0;
    ZnParagraph* paragraph = ring;
    do {
      const int32_t length = paragraph->GetLength();
      // Cuts the range to this paragraph. With two paragraphs of 3 units, 2..6 flags 2..3 in the
      // first and, from offset 4, 0..2 in the second; the paragraph end itself holds no flag.
      const int32_t start = from > offset ? from - offset : 0;
      const int32_t end = to - offset < length ? to - offset : length;
      if (start < end) paragraph->SetRangeFlagged(start, end, on);
      offset += length + 1;
      paragraph = paragraph->NextParagraph();
    } while (paragraph != ring && offset < to);
  };
  flag_units(0, kZnTextNone, false);
  for (const auto& range : ranges) {
    int32_t from = 0;
    int32_t to = 0;
    // Reverses the conversion of GetFlaggedRanges: characters 5..7 become start 4 and length 3,
    // and then units.
    CharRangeToUnitRange(card_id, range.first - 1, range.second - range.first + 1, &from, &to);
    if (from < 0) from = 0;
    flag_units(from, to, true);
  }
  NoteTextEdited();
  // Text of a card that is not on show changes in its record only.
  if (IsShowing(card_id)) RedrawAll();
}
