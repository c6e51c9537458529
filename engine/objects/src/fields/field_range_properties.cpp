// The properties of a range of a field's text ("the textFont of word 2 of
// field 1"): the rows of character and paragraph ranges, the walks over the
// paragraphs and runs a range touches, the rule that a read over parts that
// differ gives "mixed", the effective fallback on the field's own values,
// and stores that split runs at the range's ends and merge like runs again.
#include "fields/field_range_properties.h"

#include <cmath>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "fields/formats/format_properties.h"
#include "foundation/foundation.h"
#include "objects/field.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

// Thrown by SetRunColor and SetParagraphColor when the given value does not convert to a colour.
constexpr uint16_t kErrorColor = 415;
// This index and the next pick which of the field's colours GetEffectiveColor gives; GetRunColor
// takes one or the other as the fallback for runs without a colour of their own.
constexpr uint32_t kForeColorIndex = 0;
constexpr uint32_t kBackColorIndex = 1;
// The position of a name is the stored alignment code. GetTextAlign masks the code with 0x3 before
// it looks here and SetTextAlign tries the indexes 0 to 3, so the table must keep four entries in
// this order.
constexpr const char* kAlignNames[] = {"left", "center", "right", "justify"};

// ---- The range ------------------------------------------------------------------------------------

struct Range {
  // The field is borrowed from the target. A Range is a plain value built anew for an operation,
  // so it must not be kept over an edit that could replace the paragraphs.
  ZnField* field;
  uint32_t part;
  // The first paragraph of the card's circular list, or null when the card has none.
  // EachParagraph, GetLineIndex and MeasureRange test for null before they follow it, and a
  // TextChange over a null ring leaves the view alone.
  ZnParagraph* ring;
  // Offsets in text units from the top of the card's text, with the start inclusive and the finish
  // exclusive. A paragraph takes its length plus one unit for the delimiter after it. These are
  // not character counts: rows that speak of characters convert with CountChars,
  // UnitRangeToCharRange or CharRangeToUnitRange.
  int32_t start;
  int32_t finish;
};

ZnField* Of(const ZnPropertyTarget& target) { return ZnField::From(target.object); }

// Without a chunk the range begins at 0 and has kZnTextNone as its finish. A setter must call this
// after AppendValueTail, since the ring is read from the field at the moment of the call and
// appending edits that text.
Range RangeOf(const ZnPropertyTarget& target) {
  ZnField* field = Of(target);
  Range range = {field, target.part, field->GetCardParagraphs(target.part), 0, kZnTextNone};
  if (target.chunk != nullptr) {
    range.start = target.chunk->start;
    range.finish = target.chunk->finish;
  }
  // A finish before the start becomes an empty range at the start, so the code below can rely on
  // start <= finish.
  if (range.finish < range.start) range.finish = range.start;
  return range;
}

// Ends an operation without a message of its own: the pending error is dropped and the status
// alone reports the failure. A caller that wants an error to stay pending has to set the status
// itself, as the colour setters do.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// A set first appends the delimiters that resolving the chunk added to the
// text, so that the range exists in the field too.
bool AppendValueTail(ZnExecContext& context, const ZnPropertyTarget& target) {
  // With nothing added the field already holds the range, and the store can go on. A false result
  // means the status is already set, so the caller just returns.
  const ZnTextChunkRef* chunk = target.chunk;
  if (chunk == nullptr || chunk->added <= 0) return true;
  ZnStringRef text = nullptr;
  if (chunk->text == nullptr || !ZnExecConvertToString(context, chunk->text, &text)) {
    Failed(context);
    return false;
  }
  const uint32_t length = ZnStringGetLength(text);
  // The count is held to the length because the subtraction below is unsigned and would wrap. For
  // a resolved text "a,b,," with two added delimiters, the length is 5, the copy starts at 3 and
  // the tail is ",,".
  const uint32_t added = static_cast<uint32_t>(chunk->added) < length ? static_cast<uint32_t>(chunk->added) : length;
  ZnStringRef tail = nullptr;
  // The tail goes in with kZnTextNone for both ends, in place of real offsets. The copy may fail
  // before a tail exists, which is why its release is guarded while the converted text is released
  // on both outcomes.
  const bool ok = ZnStringCopySubstring(text, length - added, added, &tail) &&
                  Of(target)->ReplaceTextRange(target.part, kZnTextNone, kZnTextNone, tail, false, true);
  ZnValueRelease(text);
  if (tail != nullptr) ZnValueRelease(tail);
  if (!ok) Failed(context);
  return ok;
}

// Each paragraph the range reaches into, with the range made relative to
// it; an empty range still touches the paragraph that holds its start. The
// walk never wraps around the ring.
template <typename Visit>
void EachParagraph(const Range& range, Visit visit) {
  // Works on copies of the range's ends, so the caller's Range stays as it was. A card without
  // paragraphs gives no visits, and the callers must have a result ready for that case.
  if (range.ring == nullptr) return;
  int32_t start = range.start;
  int32_t finish = range.finish;
  uint32_t number = 0;
  // Picks the paragraph that holds the start and rewrites both ends relative to it. From here on
  // the finish is counted from the current paragraph's beginning and may lie far past its end.
  ZnParagraph* paragraph = ZnField::FindParagraph(range.ring, &start, &finish, &number);
  for (;;) {
    // The blocks are made before the visit because EachRun and StoreRuns read them straight away.
    // The length is also taken before the visit, so a visitor may change attributes and runs but
    // not the amount of text, or the step to the next paragraph would be off.
    paragraph->EnsureBlocks();
    const int32_t length = paragraph->GetLength();
    if (!visit(paragraph, start, finish < length ? finish : length)) return;
    // The extra 1 is the delimiter. With paragraphs "abc" and "defg" and the range 2 to 6, the
    // first visit gets 2 to 3, the finish becomes 6 - 4 = 2, and the second visit gets 0 to 2.
    // With the range 2 to 4 the finish becomes 0 and the second paragraph is not visited.
    finish -= length + 1;
    start = 0;
    paragraph = paragraph->NextParagraph();
    if (finish <= 0 || paragraph == range.ring) return;
  }
}

// Each block of the run walk: from the block holding the start, empty
// blocks skipped unless last.
template <typename Visit>
void EachRun(const Range& range, Visit visit) {
  // A paragraph with blocks gives at least one visit, even when it is empty or the range is, so a
  // read at an insertion point still finds the attributes there. A false answer from the visitor
  // ends the run walk and, passed on, the paragraph walk as well.
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t start, int32_t finish) {
    ZnBlock* first = paragraph->GetBlocks();
    if (first == nullptr) return true;
    // The block whose units begin at or before the start and go past it.
    ZnBlock* block = first;
    while (block->GetEnd() <= start && block->NextBlock() != first) block = block->NextBlock();
    for (;;) {
      while (block->GetLength() == 0 && block->NextBlock() != first) block = block->NextBlock();
      if (!visit(block)) return false;
      ZnBlock* next = block->NextBlock();
      // A run that begins at or after the finish is outside. With runs 0-3, 3-3 and 3-8 and the
      // range 1 to 5, the first and the third are visited: the empty one passes this test but is
      // skipped at the top of the loop.
      if (next == first || next->GetStart() >= finish) return true;
      block = next;
    }
  });
}

// The mixed rule over runs: set values must agree; a set and an unset one
// agree only with a fallback (null for none) that the set one equals.
template <typename V, typename Get, typename Same>
bool ReadRuns(const Range& range, Get get, const V* fallback, Same same, std::optional<V>* r_value) {
  // Returns whether the runs differ and leaves the shared value in r_value. The value is filled in
  // for a mixed range too, so a caller has to look at the returned flag first.
  bool mixed = false;
  bool first_done = false;
  // The first run's answer, which may be "unset". Later runs are compared with it and not with
  // their neighbour, which suffices because one disagreement already makes the range mixed.
  std::optional<V> first;
  EachRun(range, [&](ZnBlock* block) {
    std::optional<V> value = get(block);
    if (!first_done) {
      first = value;
      first_done = true;
      return true;
    }
    bool equal = false;
    // Two unset runs agree without a look at the fallback. With a fallback of 0, an unset run and
    // a run set to 0 agree and the range reads 0; with no fallback the same two runs are mixed.
    if (first.has_value() == value.has_value()) {
      equal = !first.has_value() || same(*first, *value);
    } else if (fallback != nullptr) {
      equal = same(first.has_value() ? *first : *value, *fallback);
    }
    if (!equal) mixed = true;
    // One difference settles the answer, so the walk ends there.
    return !mixed;
  });
  if (first.has_value()) {
    *r_value = *first;
  } else if (fallback != nullptr) {
    *r_value = *fallback;
  } else {
    // Reached when the first run is unset and no fallback was given, or when no run was visited;
    // the getters turn this into an empty result.
    r_value->reset();
  }
  return mixed;
}

// The mixed rule over paragraphs: the first paragraph's value against all.
template <typename V, typename Get>
bool ReadParagraphs(const Range& range, Get get, std::optional<V>* r_value) {
  // There is no fallback here: a set and an unset paragraph differ. Effective getters therefore
  // put the inherited or default value in inside their own lambda, before the comparison is made.
  bool mixed = false;
  bool first_done = false;
  std::optional<V> first;
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t, int32_t) {
    std::optional<V> value = get(paragraph);
    if (!first_done) {
      first = value;
      first_done = true;
    } else if (first.has_value() != value.has_value() || (first.has_value() && !(*first == *value))) {
      mixed = true;
    }
    return !mixed;
  });
  *r_value = first;
  return mixed;
}

// What a store over a range brackets: a change that lays the whole field
// out again (relayout) starts from the top of its text with the selection
// taken away and ends scrolled back with the selection put back; any other
// change lays out only the paragraphs it touched. A field that is not open,
// or whose shown text is another card's, changes without either.
class TextChange {
 public:
  // The scroll offsets are captured in the initialiser list, before the body resets the view. The
  // view counts as affected if the field is open and shows the very ring that the range walks.
  TextChange(const Range& range, bool relayout)
      : field_(range.field),
        relayout_(relayout),
        affects_view_(range.field->IsOpen() && range.ring != nullptr && range.ring == range.field->GetView()),
        hscroll_(range.field->GetHScroll()),
        vscroll_(range.field->GetVScroll()) {
    if (!affects_view_ || !relayout_) return;
    // The selection is saved for a focused field only, and before Unselect takes it away. If
    // GetSelectionRange reports failure, nothing is put back at the end.
    if ((field_->GetState() & kZnObjectStateFocused) != 0)
      selection_saved_ = field_->GetSelectionRange(false, &selection_start_, &selection_end_, true, false);
    field_->Unselect();
    field_->ResetView();
  }
  // The stores declare their TextChange before the walk, so this runs after the last paragraph was
  // changed, also when a setter stopped the walk early. The edit is noted even if the field is
  // closed or shows another card.
  ~TextChange() {
    field_->NoteTextEdited();
    if (!affects_view_) return;
    if (relayout_) {
      // Relayout takes a scroll distance and not a position, hence the subtraction: a saved offset
      // of 120 with the view now at 0 passes 120. The selection is put back after the lines have
      // been made again.
      field_->Relayout(false, hscroll_ - field_->GetHScroll(), vscroll_ - field_->GetVScroll());
      if (selection_saved_) field_->SelectRange(selection_start_, selection_end_, false, false);
    } else if (height_changed_) {
      // Lines came or went: the field's text height and scroll range follow.
      field_->LightRelayout();
    } else {
      field_->RedrawAll();
    }
  }
  TextChange(const TextChange&) = delete;
  TextChange& operator=(const TextChange&) = delete;

  // A paragraph the store changed: laid out again at once unless the whole
  // field is.
  void Touched(ZnParagraph* paragraph) {
    // A full relayout at the end covers the paragraph anyway, and a paragraph out of view needs no
    // lines yet; SetLayoutNeeded has marked it by then.
    if (!affects_view_ || relayout_) return;
    // The answer of Layout is gathered over the paragraphs. One that reports a change is enough to
    // make the destructor choose LightRelayout over a bare redraw.
    if (paragraph->Layout(false, true)) height_changed_ = true;
  }

 private:
  ZnField* field_;
  bool relayout_;
  bool affects_view_;
  int32_t hscroll_;
  int32_t vscroll_;
  // Tells the destructor whether the two offsets below hold a selection to restore; they mean
  // nothing while it is false.
  bool selection_saved_ = false;
  int32_t selection_start_ = 0;
  int32_t selection_end_ = 0;
  bool height_changed_ = false;
};

// Splits the runs at the range's ends and gives each run inside it to the
// setter, then merges like runs; the setter answers false to stop.
template <typename Set>
void StoreRuns(const Range& range, bool relayout, Set set) {
  // Must come before the walk, because the constructor takes the selection and scroll state from
  // the untouched text and the destructor closes the change after the walk.
  TextChange change(range, relayout);
  bool going = true;
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t start, int32_t finish) {
    // An empty part has no runs to change. This also leaves alone the blocks of an empty paragraph
    // in the middle of a longer range.
    if (start < finish) {
      // A run 0-10 with the range 3 to 7 is cut into 0-3, 3-7 and 7-10, and the middle one alone
      // goes to the setter. The tests are strict, so an end that falls on a run's edge cuts
      // nothing. The ring is read again for each cut since the first split has altered it.
      for (int32_t cut : {start, finish}) {
        ZnBlock* first = paragraph->GetBlocks();
        ZnBlock* block = first;
        do {
          if (block->GetStart() < cut && cut < block->GetEnd()) {
            block->SplitAt(cut);
            break;
          }
          block = block->NextBlock();
        } while (block != first);
      }
      ZnBlock* first = paragraph->GetBlocks();
      ZnBlock* block = first;
      do {
        // After the cuts a run lies wholly inside or wholly outside, so comparing both of its ends
        // is enough. Once the setter has answered false the loop passes over the rest, but the
        // paragraph is still merged and marked for layout below.
        if (block->GetLength() > 0 && block->GetStart() >= start && block->GetEnd() <= finish && going) {
          going = set(block);
          // An open run is drawn with the font its attributes now ask for.
          if (block->IsOpen()) block->RefreshFont(range.field->GetFont());
        }
        block = block->NextBlock();
      } while (block != first);
      // Merging waits until the loop over the ring is done, since it may remove blocks that the
      // loop would still step through. It undoes cuts that turned out needless, for example when
      // the new value equals that of the neighbouring run.
      paragraph->MergeLikeBlocks();
      // Lines made over the old blocks are dropped and the paragraph is marked before Touched is
      // called, because Touched may lay it out at once.
      paragraph->DiscardLines();
      paragraph->SetLayoutNeeded();
      change.Touched(paragraph);
    }
    return going;
  });
}

// The counterpart of StoreRuns for paragraph attributes. An empty range still changes the
// paragraph that holds its start, and a paragraph touched in part is changed as a whole.
template <typename Set>
void StoreParagraphs(const Range& range, bool relayout, Set set) {
  TextChange change(range, relayout);
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t, int32_t) {
    paragraph->MergeLikeBlocks();
    const bool going = set(paragraph);
    // A setter that clears a value drops its flag and leaves the record in place; a record left
    // without content is freed here. A setter must not keep the record's address for later.
    paragraph->FreeAttrsIfEmpty();
    paragraph->DiscardLines();
    paragraph->SetLayoutNeeded();
    change.Touched(paragraph);
    return going;
  });
}

// Whether a store lays the whole field out again.
constexpr bool kRelayout = true;
// StoreRuns and StoreParagraphs still lay out the touched paragraphs of a shown field in this
// mode. What is left out is the pass over the whole field together with saving the selection and
// scroll position.
constexpr bool kRedraw = false;

// ---- Values -------------------------------------------------------------------------------------

ZnValueRef Text(const char* text) {
  // Returns a new string that the caller owns, or null if it could not be made; the getters pass
  // that null on as their result.
  ZnStringRef value = nullptr;
  return ZnStringCreateWithCString(text, &value) ? value : nullptr;
}
// A fresh string for each call, owned like other results, so a getter can hand it over without
// retaining it.
ZnValueRef Mixed() { return Text("mixed"); }
ZnValueRef Number(int64_t number) {
  ZnStringRef value = nullptr;
  return ZnStringFormat(&value, "%lld", static_cast<long long>(number)) ? value : nullptr;
}
ZnValueRef Boolean(bool on) { return Text(on ? "true" : "false"); }

// The test for "clear this attribute" in most setters: no value, the null value, an empty string
// or an empty name. The number 0 and false are not empty. For a border width, 0 is thus stored as
// the paragraph's own value while empty removes it.
bool IsEmptyValue(ZnValueRef value) {
  if (value == nullptr || value == kZnNull) return true;
  const uint32_t code = ZnValueGetTypeCode(value);
  if (code == kZnValueTypeCodeString) return ZnStringIsEmpty(value);
  if (code == kZnValueTypeCodeName) return ZnNameIsEmpty(value);
  return false;
}

// An integer for a setter, held to a range (error 453 outside it).
bool IntegerOf(ZnExecContext& context, ZnValueRef value, int64_t low, int64_t high, int32_t* r_number) {
  double real = 0;
  if (!ZnExecConvertToReal(context, value, &real)) {
    ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
    Failed(context);
    return false;
  }
  // The bounds are compared with the unrounded number, so 255.4 is refused where the limit is 255.
  // Since the limits are whole numbers, rounding a number between them cannot step outside.
  // Rounding goes away from zero at the half: 2.5 gives 3 and -2.5 gives -3.
  if (real < static_cast<double>(low) || real > static_cast<double>(high)) {
    ZnExecContextThrow(context, kZnExecErrorPropertyRange, nullptr);
    Failed(context);
    return false;
  }
  *r_number = static_cast<int32_t>(real < 0 ? real - 0.5 : real + 0.5);
  return true;
}

// On success the caller owns the string and has to release it on each way out; on failure the
// status is already set.
bool StringOf(ZnExecContext& context, ZnValueRef value, ZnStringRef* r_string) {
  if (!ZnExecConvertToString(context, value, r_string)) {
    Failed(context);
    return false;
  }
  return true;
}

// ---- Character rows ----------------------------------------------------------------------------

bool SameName(ZnNameRef a, ZnNameRef b) { return a == b || (a != nullptr && b != nullptr && ZnNameIsEqualToCaseless(a, b)); }

// Both forms call a range mixed when one run has a font and another has none, even if the field's
// own font is the same one. The effective form differs only where no run has a font.
template <bool Effective>
void GetTextFont(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  // Runs without a font are not compared with the field's font; the
  // effective read falls back on it when no run has one.
  std::optional<ZnNameRef> value;
  const bool mixed = ReadRuns<ZnNameRef>(
      range,
      [](ZnBlock* block) -> std::optional<ZnNameRef> {
        // A null name counts as no font. The name is borrowed from the block; the string handed
        // out at the end is retained.
        ZnNameRef name = nullptr;
        if (block->GetFontName(&name) && name != nullptr) return name;
        return std::nullopt;
      },
      nullptr, SameName, &value);
  // Not mixed and no value means that no run had a font of its own, so the field's font speaks for
  // the whole range.
  if (Effective && !mixed && !value.has_value()) {
    ZnNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
    range.field->GetFontAttrs(&name, &size, &style);
    if (name != nullptr) value = name;
  }
  if (mixed) *r_value = Mixed();
  else if (value.has_value()) *r_value = ZnValueRetain(ZnNameGetString(*value));
  else *r_value = nullptr;
}

void SetTextFont(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  if (!AppendValueTail(context, target)) return;
  ZnNameRef name = nullptr;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    // The text is handed over in this call and is not released again here, whether or not a name
    // results.
    const bool ok = ZnNameCreateAndRelease(text, &name);
    if (!ok) {
      Failed(context);
      return;
    }
  }
  // A null name, left so by an empty value, is passed on to take the runs' own font away. The
  // range is resolved here, after the tail was appended.
  StoreRuns(RangeOf(target), kRelayout, [&](ZnBlock* block) {
    block->SetTextFontValue(name);
    return true;
  });
  if (name != nullptr) ZnValueRelease(name);
}

// Follows the same rule as the font: sized and unsized runs side by side are mixed in both forms,
// and the field's size is used only when no run has one.
template <bool Effective>
void GetTextSize(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  // Unsized runs are not compared with the field's size.
  std::optional<uint16_t> value;
  const bool mixed = ReadRuns<uint16_t>(
      range,
      [](ZnBlock* block) -> std::optional<uint16_t> {
        uint16_t size = 0;
        // A stored size of 0 means no size. That matches SetTextSize, which stores 0 for an empty
        // value.
        if (block->GetTextSize(&size) && size != 0) return size;
        return std::nullopt;
      },
      nullptr, [](uint16_t a, uint16_t b) { return a == b; }, &value);
  if (mixed) {
    *r_value = Mixed();
  } else if (value.has_value()) {
    *r_value = Number(*value);
  } else if (Effective) {
    ZnNameRef name = nullptr;
    uint16_t size = 0;
    uint16_t style = 0;
    range.field->GetFontAttrs(&name, &size, &style);
    *r_value = Number(size);
  } else {
    *r_value = nullptr;
  }
}

void SetTextSize(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t size = 0;
  // The number is checked before the tail is appended, so a refused value leaves the text as it
  // was. An empty value keeps the size at 0, which reads as unset.
  if (!IsEmptyValue(value) && !IntegerOf(context, value, 0, 65535, &size)) return;
  if (!AppendValueTail(context, target)) return;
  StoreRuns(RangeOf(target), kRelayout, [&](ZnBlock* block) {
    block->SetTextSizeValue(static_cast<uint16_t>(size));
    return true;
  });
}

// Gives a usable style in all cases: a field style of 0 is replaced by the plain style. Callers
// can then compare it with a run's style without treating 0 apart.
uint16_t FieldStyle(ZnField* field) {
  ZnNameRef name = nullptr;
  uint16_t size = 0;
  uint16_t style = 0;
  field->GetFontAttrs(&name, &size, &style);
  return style != 0 ? style : kZnTextStylePlain;
}

// A style of 0 counts as unset, so the mixed rule sees "no own style" and not a value that happens
// to be 0.
std::optional<uint16_t> StyleOfBlock(ZnBlock* block) {
  uint16_t style = 0;
  if (block->GetTextStyle(&style) && style != 0) return style;
  return std::nullopt;
}

// In the effective form an unstyled run agrees with one whose style equals the field's; in the
// plain form that same pair is mixed. The fallback is passed by address, so it has to outlive the
// call to ReadRuns.
template <bool Effective>
void GetTextStyle(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  // Unstyled runs compare with the field's style.
  const uint16_t field_style = Effective ? FieldStyle(range.field) : 0;
  std::optional<uint16_t> value;
  const bool mixed = ReadRuns<uint16_t>(range, StyleOfBlock, Effective ? &field_style : nullptr,
                                        [](uint16_t a, uint16_t b) { return a == b; }, &value);
  if (mixed) {
    *r_value = Mixed();
    return;
  }
  // Happens in the plain form only, since the effective form has a fallback that fills the value
  // in.
  if (!value.has_value()) {
    *r_value = nullptr;
    return;
  }
  ZnStringRef text = nullptr;
  if (!ZnTextStyleFormat(*value, &text)) {
    Failed(context);
    return;
  }
  *r_value = text;
}

void SetTextStyle(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  uint16_t style = 0;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    const bool ok = ZnTextStyleParse(context, text, &style);
    ZnValueRelease(text);
    // The status is set directly so that an error left pending by the parser remains; Failed would
    // drop it.
    if (!ok) {
      context.status = kZnExecStatusError;
      return;
    }
  }
  if (!AppendValueTail(context, target)) return;
  // An empty value arrives here as style 0, which StyleOfBlock reads as unset.
  StoreRuns(RangeOf(target), kRedraw, [&](ZnBlock* block) {
    block->SetTextStyleValue(style);
    return true;
  });
}

// One style word: its flag, or the weight or width nibble it sets.
struct StyleWord {
  // The name is compared without regard to case. The mask covers the part of the style that the
  // word owns and the bits are what that part must hold for the word to be on.
  const char* name;
  uint16_t bits;
  uint16_t mask;
};
// Where bits and mask are equal the word is a single flag. The weight sits in the lowest four bits
// and the width in the next four, so "condensed" and "expanded" share a mask and turning one on
// replaces the other. Turning on bold in 0x0055 clears the low four bits to 0x0050 and gives
// 0x0057.
constexpr StyleWord kStyleWords[] = {
    {"bold", 0x0007, 0x000F},      {"condensed", 0x0030, 0x00F0}, {"expanded", 0x0070, 0x00F0},
    {"italic", 0x0100, 0x0100},    {"oblique", 0x0200, 0x0200},   {"box", 0x0400, 0x0400},
    {"threedbox", 0x0800, 0x0800}, {"underline", 0x1000, 0x1000}, {"strikeout", 0x2000, 0x2000},
    {"link", 0x4000, 0x4000},
};
// Turning a weight or width word off leaves the medium value.
constexpr uint16_t kMediumNibbles = 0x0055;

// The result points into the static table and needs no release. An unknown word gives null with
// the status already set, so callers return at once.
const StyleWord* FindStyleWord(ZnExecContext& context, ZnNameRef index) {
  for (const StyleWord& word : kStyleWords)
    if (ZnStringIsEqualToCString(ZnNameGetString(index), word.name, kZnStringOptionCaseless)) return &word;
  context.status = kZnExecStatusError;
  return nullptr;
}

// Compares the whole masked part and not single bits: a weight of 5 shares bits with bold's 7 but
// is not bold. With 0x0055 the width part is 0x0050, which is neither condensed (0x0030) nor
// expanded (0x0070).
bool HasWord(uint16_t style, const StyleWord& word) { return (style & word.mask) == word.bits; }

// Compares one word over the runs and not whole styles, so a bold run and a bold italic run agree
// on "bold" and are mixed on "italic".
template <bool Effective>
void GetTextStyleWord(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const StyleWord* word = FindStyleWord(context, target.index);
  if (word == nullptr) return;
  const Range range = RangeOf(target);
  const uint16_t field_style = FieldStyle(range.field);
  // The plain read counts runs without a style as without the word.
  static constexpr bool kOff = false;
  std::optional<bool> value;
  const bool mixed = ReadRuns<bool>(
      range,
      [&](ZnBlock* block) -> std::optional<bool> {
        std::optional<uint16_t> style = StyleOfBlock(block);
        // The effective form fills in the field's answer here, which is why it passes no fallback.
        // The plain form reports the run as unset and lets the fallback of false decide: an
        // unstyled run and an italic one read false for "bold" and mixed for "italic".
        if (!style.has_value()) return Effective ? std::optional<bool>(HasWord(field_style, *word)) : std::nullopt;
        return HasWord(*style, *word);
      },
      Effective ? nullptr : &kOff, [](bool a, bool b) { return a == b; }, &value);
  *r_value = mixed ? Mixed() : Boolean(value.value_or(false));
}

void SetTextStyleWord(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  const StyleWord* word = FindStyleWord(context, target.index);
  // The word and the boolean are both checked before the tail is appended, so a bad index or value
  // leaves the field unchanged.
  if (word == nullptr) return;
  bool on = false;
  if (!ZnExecConvertToBool(context, value, &on)) {
    Failed(context);
    return;
  }
  if (!AppendValueTail(context, target)) return;
  const Range range = RangeOf(target);
  const uint16_t field_style = FieldStyle(range.field);
  StoreRuns(range, kRedraw, [&](ZnBlock* block) {
    // An unstyled run starts from the field's style.
    uint16_t style = StyleOfBlock(block).value_or(field_style);
    // For a flag the off value is 0; for weight or width it is that word's part of the medium
    // value. Turning bold off in 0x0157 keeps 0x0150 and puts 5 in the low four bits, giving
    // 0x0155, so italic and width survive.
    const uint16_t off = static_cast<uint16_t>(word->mask == word->bits ? 0 : (kMediumNibbles & word->mask));
    style = static_cast<uint16_t>((style & ~word->mask) | (on ? word->bits : off));
    block->SetTextStyleValue(style);
    return true;
  });
}

// The text colour of runs (Back false) or their background colour.
template <bool Back, bool Effective>
void GetRunColor(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  // A common form for run colours and the field's colour, which come in different record types. It
  // keeps the three channels alone and gives ReadRuns something it can compare.
  struct Channels {
    uint16_t red, green, blue;
    bool operator==(const Channels&) const = default;
  };
  // Stays unset in the plain form, and also in the effective form if the field reports no colour.
  // In that last case both forms behave alike.
  std::optional<Channels> fallback;
  if (Effective) {
    ZnColor color = {};
    if (range.field->GetEffectiveColor(Back ? kBackColorIndex : kForeColorIndex, &color))
      fallback = Channels{color.red, color.green, color.blue};
  }
  std::optional<Channels> value;
  const bool mixed = ReadRuns<Channels>(
      range,
      [](ZnBlock* block) -> std::optional<Channels> {
        ZnRunColor color = {};
        if (Back ? block->GetBackColor(&color) : block->GetTextColor(&color))
          return Channels{color.red, color.green, color.blue};
        return std::nullopt;
      },
      fallback.has_value() ? &*fallback : nullptr, [](const Channels& a, const Channels& b) { return a == b; },
      &value);
  if (mixed) {
    *r_value = Mixed();
    return;
  }
  // No run has a colour and there was none to fall back on, so the property reads empty and not
  // black.
  if (!value.has_value()) {
    *r_value = nullptr;
    return;
  }
  ZnColor color = {};
  color.red = value->red;
  color.green = value->green;
  color.blue = value->blue;
  ZnStringRef text = nullptr;
  if (!ZnExecContextFormatColor(context, color, &text)) {
    Failed(context);
    return;
  }
  *r_value = text;
}

template <bool Back>
void SetRunColor(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  // Unset means "remove the runs' colour" and is passed on below as a null record.
  std::optional<ZnRunColor> color;
  if (!IsEmptyValue(value)) {
    ZnColor parsed = {};
    if (!ZnExecConvertToColor(context, value, &parsed)) {
      // The conversion's own error has to go before the colour error is thrown, and the status is
      // set by hand afterwards. Calling Failed at this point would drop the error just thrown.
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kErrorColor, nullptr);
      context.status = kZnExecStatusError;
      return;
    }
    color = ZnRunColor{parsed.red, parsed.green, parsed.blue};
  }
  if (!AppendValueTail(context, target)) return;
  StoreRuns(RangeOf(target), kRedraw, [&](ZnBlock* block) {
    // Points into the optional captured from the enclosing call, so it is good for the duration of
    // the store.
    const ZnRunColor* stored = color.has_value() ? &*color : nullptr;
    if (Back) block->SetBackColorRecord(stored);
    else block->SetTextColorRecord(stored);
    return true;
  });
}

// The strings of runs (link text, image source, metadata) read from the
// run holding the range's first character, empty runs skipped; never
// "mixed".
template <ZnStringRef (ZnBlock::*Get)() const>
void GetFirstRunString(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // Borrowed from the block and retained just before it is returned. It stays null for a card
  // without paragraphs, which then reads empty like a run without a string.
  ZnStringRef found = nullptr;
  EachRun(RangeOf(target), [&](ZnBlock* block) {
    found = (block->*Get)();
    // Ends both walks after the first run.
    return false;
  });
  *r_value = found != nullptr && !ZnStringIsEmpty(found) ? ZnValueRetain(found) : nullptr;
}

// An empty string removes the run's string.
template <void (ZnBlock::*Set)(ZnStringRef), bool Relayout>
void SetRunString(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  ZnStringRef text = nullptr;
  // For an empty value the text stays null, and that null is what the block's setter receives for
  // removal. The string is converted once and shared by the runs of the range.
  if (!IsEmptyValue(value) && !StringOf(context, value, &text)) return;
  if (!AppendValueTail(context, target)) {
    if (text != nullptr) ZnValueRelease(text);
    return;
  }
  StoreRuns(RangeOf(target), Relayout, [&](ZnBlock* block) {
    (block->*Set)(text);
    return true;
  });
  if (text != nullptr) ZnValueRelease(text);
}

// The visited mark of links: true when every run of the range has it (a
// range whose runs differ reads false).
void GetVisited(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  bool all = true;
  // Needed because "all" starts out true: with no run visited the answer must be false.
  bool any = false;
  EachRun(RangeOf(target), [&](ZnBlock* block) {
    any = true;
    all = block->HasFlag(kZnBlockFlagVisited);
    return all;
  });
  *r_value = Boolean(any && all);
}

void SetVisited(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  bool on = false;
  if (!ZnExecConvertToBool(context, value, &on)) {
    Failed(context);
    return;
  }
  if (!AppendValueTail(context, target)) return;
  StoreRuns(RangeOf(target), kRedraw, [&](ZnBlock* block) {
    // The other flags of the run are read and written back, so the flagged mark and the like are
    // kept.
    const uint32_t flags = block->GetFlags();
    block->SetFlags(on ? flags | kZnBlockFlagVisited : flags & ~kZnBlockFlagVisited);
    return true;
  });
}

// The shift of runs above (negative) or below the baseline; the effective
// read counts runs without one as 0.
template <bool Effective>
void GetTextShift(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // Static, so that its address can serve as the fallback. In the effective form a run without a
  // shift agrees with one shifted by 0, and the range reads 0; in the plain form that pair is
  // mixed.
  static constexpr int16_t kZero = 0;
  std::optional<int16_t> value;
  const bool mixed = ReadRuns<int16_t>(
      RangeOf(target),
      [](ZnBlock* block) -> std::optional<int16_t> {
        int16_t shift = 0;
        if (block->GetShift(&shift)) return shift;
        return std::nullopt;
      },
      Effective ? &kZero : nullptr, [](int16_t a, int16_t b) { return a == b; }, &value);
  if (mixed) *r_value = Mixed();
  else if (value.has_value()) *r_value = Number(*value);
  else *r_value = nullptr;
}

void SetTextShift(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t shift = 0;
  // The bounds are those of the 16-bit value the block stores, so the cast below loses nothing. An
  // empty value is stored as a shift of 0.
  if (!IsEmptyValue(value) && !IntegerOf(context, value, -32768, 32767, &shift)) return;
  if (!AppendValueTail(context, target)) return;
  StoreRuns(RangeOf(target), kRelayout, [&](ZnBlock* block) {
    block->SetShift(static_cast<int16_t>(shift));
    return true;
  });
}

void GetFlagged(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // The mark is a flag that a run has or has not, so there is no unset state and no fallback is
  // needed; false is the answer when no run was visited.
  std::optional<bool> value;
  const bool mixed = ReadRuns<bool>(
      RangeOf(target), [](ZnBlock* block) -> std::optional<bool> { return block->HasFlag(kZnBlockFlagFlagged); },
      nullptr, [](bool a, bool b) { return a == b; }, &value);
  *r_value = mixed ? Mixed() : Boolean(value.value_or(false));
}

// Does not go through StoreRuns: the paragraph takes the unit range itself. No paragraph is
// reported to Touched, so a shown field is just redrawn when the change closes. SetFlaggedRanges
// calls this once to clear and again for each usable line.
void StoreFlagged(const Range& range, bool on) {
  TextChange change(range, kRedraw);
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t start, int32_t finish) {
    if (start < finish) paragraph->SetRangeFlagged(start, finish, on);
    return true;
  });
}

void SetFlagged(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  bool on = false;
  if (!ZnExecConvertToBool(context, value, &on)) {
    Failed(context);
    return;
  }
  if (!AppendValueTail(context, target)) return;
  StoreFlagged(RangeOf(target), on);
}

void GetFlaggedRanges(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  // Pairs of characters, 1-based and inclusive, counted from the chunk's
  // first character.
  const int32_t offset = range.field->CountChars(range.part, 0, range.start);
  std::vector<std::pair<int32_t, int32_t>> units;
  // The position of the current paragraph in the card's text; -1 marks that no paragraph was
  // visited yet.
  int32_t paragraph_offset = -1;
  EachParagraph(range, [&](ZnParagraph* paragraph, int32_t start, int32_t finish) {
    // The range's start less the start relative to the paragraph gives the place where the
    // paragraph begins. With the range at 12 and a relative start of 2, that is 10.
    if (paragraph_offset < 0) paragraph_offset = range.start - start;
    // The callback gets a single untyped pointer, and its lambda may capture nothing if it is to
    // serve as a function pointer. Both the list and the offset therefore travel in this struct.
    struct Collect {
      std::vector<std::pair<int32_t, int32_t>>* units;
      int32_t offset;
    } collect = {&units, paragraph_offset};
    paragraph->GetFlaggedUnitRanges(
        start, finish,
        [](int32_t first, int32_t last, void* data) {
          auto* into = static_cast<Collect*>(data);
          into->units->emplace_back(into->offset + first, into->offset + last);
        },
        &collect);
    // One more than the length, for the delimiter, so the next paragraph's units land at their
    // place in the card's text.
    paragraph_offset += paragraph->GetLength() + 1;
    return true;
  });
  ZnStringRef text = nullptr;
  bool ok = ZnStringCreateMutable(0, &text);
  bool first_line = true;
  // Units are turned into characters before printing. With 2 characters before the range, a
  // stretch of characters 4 up to but not including 7 prints as "3,5": the start gains 1 for
  // counting from 1, while the exclusive end already equals the inclusive last one.
  for (auto [from, to] : units) {
    int32_t start = from;
    int32_t end = to;
    range.field->UnitRangeToCharRange(range.part, &start, &end);
    ZnStringRef line = nullptr;
    // After a failure no further line is made, but the loop still releases what exists. With no
    // flagged text the result is an empty string and not null.
    ok = ok && ZnStringFormat(&line, first_line ? "%d,%d" : "\n%d,%d", start + 1 - offset, end - offset) &&
         ZnStringAppend(text, line);
    if (line != nullptr) ZnValueRelease(line);
    first_line = false;
  }
  ZnStringRef result = nullptr;
  if (!ok || !ZnStringCopyAndRelease(text, &result)) {
    Failed(context);
    return;
  }
  *r_value = result;
}

void SetFlaggedRanges(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  ZnStringRef text = nullptr;
  if (!IsEmptyValue(value) && !StringOf(context, value, &text)) return;
  if (!AppendValueTail(context, target)) {
    if (text != nullptr) ZnValueRelease(text);
    return;
  }
  const Range range = RangeOf(target);
  // The old marks in the range go first, so the given pairs replace them and are not added to
  // them. An empty value ends here with the range unflagged.
  StoreFlagged(range, false);
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  const int32_t base = range.field->CountChars(range.part, 0, range.start);
  uint32_t from = 0;
  // Goes through the value line by line. Empty lines are skipped, and so is a line without a
  // comma, with a part that is not an integer, or with its first number above its last; the other
  // lines still take effect.
  while (from < length) {
    uint32_t to = from;
    while (to < length && ZnStringGetCharAtIndex(text, to) != '\n') to += 1;
    ZnStringRef line = nullptr;
    if (to > from && ZnStringCopySubstring(text, from, to - from, &line)) {
      int32_t first = 0;
      int32_t last = 0;
      uint32_t comma = 0;
      ZnStringRef a = nullptr;
      ZnStringRef b = nullptr;
      if (ZnStringFirstIndexOfChar(line, ',', 0, kZnStringOptionExact, &comma) &&
          ZnStringCopySubstring(line, 0, comma, &a) &&
          ZnStringCopySubstring(line, comma + 1, ZnStringGetLength(line) - comma - 1, &b) &&
          ZnExecConvertToInteger(context, a, &first) && ZnExecConvertToInteger(context, b, &last) && first <= last) {
        int32_t unit_from = 0;
        int32_t unit_to = 0;
        // The reverse of the getter: with base 2 the line "3,5" asks for 5 - 3 + 1 = 3 characters
        // starting at character 4, counted from 0.
        range.field->CharRangeToUnitRange(range.part, base + first - 1, last - first + 1, &unit_from, &unit_to);
        Range part = range;
        // A pair that reaches beyond the chunk marks just the part inside it, and a pair wholly
        // outside marks nothing.
        part.start = unit_from > range.start ? unit_from : range.start;
        part.finish = unit_to < range.finish ? unit_to : range.finish;
        if (part.start < part.finish) StoreFlagged(part, true);
      }
      // A line that would not convert must not leave its error for the statement as a whole. The
      // two parts are released one by one because the second may not exist if the first copy
      // failed.
      ZnExecDropPendingError();
      for (ZnValueRef each : {a, b})
        if (each != nullptr) ZnValueRelease(each);
      ZnValueRelease(line);
    }
    from = to + 1;
  }
  if (text != nullptr) ZnValueRelease(text);
}

// ---- Text forms, positions and measures --------------------------------------------------------

// The plain text of the range, with list labels, or with a line end at
// every wrap too.
using Export = bool (ZnField::*)(uint32_t, int32_t, int32_t, ZnStringRef*);

// The member function is a template argument, so the plain, labelled and formatted rows share this
// body and differ only in which export of the field is called.
template <Export Form>
void GetExport(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  ZnStringRef text = nullptr;
  if (!(range.field->*Form)(range.part, range.start, range.finish, &text)) {
    Failed(context);
    return;
  }
  *r_value = text;
}

// Builds the range itself, so its callers have to append the value's tail first. The replacement
// text stays theirs to release.
void ReplaceRange(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  const Range range = RangeOf(target);
  if (!range.field->ReplaceTextRange(range.part, range.start, range.finish, text, false, true)) Failed(context);
}

// An empty value gets no special handling: its string form replaces the range like other text.
void SetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  if (!AppendValueTail(context, target)) return;
  ZnStringRef text = nullptr;
  if (!StringOf(context, value, &text)) return;
  ReplaceRange(context, target, text);
  ZnValueRelease(text);
}

template <Export Form>
void GetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnValueRef text = nullptr;
  GetExport<Form>(context, target, &text);
  // GetExport has already set the status when it leaves the text null, so nothing more is reported
  // here.
  if (text == nullptr) return;
  ZnDataRef data = nullptr;
  const bool ok = ZnStringEncode(text, kZnStringEncodingUTF16, false, &data);
  ZnValueRelease(text);
  if (!ok) {
    Failed(context);
    return;
  }
  *r_value = data;
}

void SetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  if (!AppendValueTail(context, target)) return;
  ZnDataRef data = nullptr;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToData(context, value, &data) || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    // The data exists if the conversion worked and the decoding did not, and then it has to be
    // released on this path too.
    if (data != nullptr) ZnValueRelease(data);
    Failed(context);
    return;
  }
  ZnValueRelease(data);
  ReplaceRange(context, target, text);
  ZnValueRelease(text);
}

// Resolves the range and leaves the rest to the format's own function, which gets the context and
// r_value directly; the RTF and styled text getters below work the same way.
template <bool Effective>
void GetHtmlText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  ZnFieldGetHtmlText(context, range.field, range.part, range.start, range.finish, Effective, r_value);
}
void GetRtfText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  ZnFieldGetRtfText(context, range.field, range.part, range.start, range.finish, r_value);
}
template <bool Formatted, bool Effective>
void GetStyledText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  ZnFieldGetStyledText(context, range.field, range.part, range.start, range.finish, Formatted, Effective, r_value);
}
// The format is fixed by the row. The range is resolved after the tail was appended, so it covers
// text that the field now holds.
template <ZnTextFormat Format>
void SetFormatText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  if (!AppendValueTail(context, target)) return;
  const Range range = RangeOf(target);
  ZnFieldSetFormattedText(context, range.field, range.part, false, range.start, range.finish, Format, value);
}

void GetCharIndex(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // Characters are counted and not units, so a character made of several units moves the index by
  // one. A range at the top of the text gives 1.
  const Range range = RangeOf(target);
  *r_value = Number(1 + range.field->CountChars(range.part, 0, range.start));
}

void GetLineIndex(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  const Range range = RangeOf(target);
  int32_t start = range.start;
  int32_t finish = range.finish;
  // The result is the number that FindParagraph leaves here. It stands for a paragraph, so
  // wrapping does not change it; a card without paragraphs reads 1.
  uint32_t number = 1;
  if (range.ring != nullptr) ZnField::FindParagraph(range.ring, &start, &finish, &number);
  *r_value = Number(number);
}

void GetEncoding(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnValueRef text = nullptr;
  GetExport<&ZnField::ExportPlainText>(context, target, &text);
  if (text == nullptr) return;
  // Judged on the exported text of the whole range: a single character outside the native encoding
  // makes it "unicode".
  const bool native = ZnStringCanBeNative(text);
  ZnValueRelease(text);
  *r_value = Text(native ? "native" : "unicode");
}

// The measures of the laid-out range, in the field's content coordinates:
// 0 on a closed field.
enum class Measure { kLeft, kTop, kWidth, kHeight, kRect };

// The part of a paragraph that one laid-out line holds, in units from the paragraph's beginning,
// with the end exclusive.
struct LineRange {
  int32_t start;
  int32_t end;
};

LineRange RangeOfLine(const ZnLine* line) {
  int32_t start = 0;
  int32_t length = 0;
  line->GetRange(&start, &length);
  return {start, start + length};
}

// A fixed line height of 0 means none is set, and the measured height is then rounded up, 14.2 to
// 15. MeasureRange uses this both for the lines above the range and for those in it, so that the
// difference comes out right.
double LineHeight(const ZnField* field, const ZnLine* line) {
  const uint16_t fixed = field->GetFixedLineHeight();
  return fixed != 0 ? fixed : std::ceil(line->Height());
}

// The first line whose end passes the index, else the last.
ZnLine* LineOfIndex(const ZnParagraph* paragraph, int32_t index) {
  ZnLine* first = paragraph->GetLines();
  ZnLine* line = first;
  do {
    if (RangeOfLine(line).end > index) return line;
    line = line->NextLine();
  } while (line != first);
  return first->PrevLine();
}

// The Unicode White_Space property (none of them is outside the BMP).
bool IsWhiteSpace(ZnChar unit) {
  return (unit >= 0x09 && unit <= 0x0D) || unit == 0x20 || unit == 0x85 || unit == 0xA0 || unit == 0x1680 ||
         (unit >= 0x2000 && unit <= 0x200A) || unit == 0x2028 || unit == 0x2029 || unit == 0x202F ||
         unit == 0x205F || unit == 0x3000;
}

double XOf(const ZnParagraph* paragraph, const ZnLine* line, int32_t index) {
  double x = line->XOfIndex(index, !paragraph->GetForward());
  // On a vertical grid the line's own x is used as it is; otherwise the paragraph's offset for
  // this line is added.
  if (!paragraph->GetVGrid()) x += paragraph->FirstLineOffset(line);
  return x;
}

void MeasureRange(const Range& range, int32_t* r_left, int32_t* r_top, int32_t* r_width, int32_t* r_height) {
  *r_left = *r_top = *r_width = *r_height = 0;
  ZnField* field = range.field;
  // The four results were set to 0 above, so leaving here or at the test for lines below gives
  // zeros.
  if (!field->IsOpen() || range.ring == nullptr) return;
  int32_t start = range.start;
  int32_t finish = range.finish;
  uint32_t number = 0;
  ZnParagraph* first = ZnField::FindParagraph(range.ring, &start, &finish, &number);
  // The lines must exist before they are read, and a store may have discarded them.
  first->Layout(false, false);
  if (first->GetLines() == nullptr) return;
  // The top of the line of the start.
  double line_top = first->TopSpace();
  for (ZnLine* line = first->GetLines(); line != LineOfIndex(first, start); line = line->NextLine())
    line_top += LineHeight(field, line);
  *r_top = static_cast<int32_t>(field->GetParagraphTop(first) + field->GetContentOriginY() + line_top);
  // The horizontal extent over the lines the range covers.
  double leftmost = 1e300;
  double rightmost = -1e300;
  double height = 0;
  int32_t s = start;
  int32_t f = finish;
  ZnParagraph* paragraph = first;
  for (;;) {
    paragraph->Layout(false, false);
    ZnLine* lines = paragraph->GetLines();
    if (lines == nullptr) break;
    const int32_t length = paragraph->GetLength();
    const bool list = paragraph->IsList();
    ZnLine* line = lines;
    for (;;) {
      const LineRange extent = RangeOfLine(line);
      // Lines that end at or before the start lie outside the range.
      if (extent.end > s) {
        if (s >= extent.start) {
          double x = XOf(paragraph, line, s);
          leftmost = rightmost = x;
          if (s == 0 && list) leftmost = x - paragraph->GetLabelIndent();
        } else {
          // The line begins after the start, so its left edge is its own beginning.
          double left = XOf(paragraph, line, extent.start);
          // A list label stands to the left of the paragraph's first line and belongs to the
          // measured width there; later lines have no label.
          if (extent.start == 0 && list) left -= paragraph->GetLabelIndent();
          if (left < leftmost) leftmost = left;
        }
        double right = 0;
        // If the finish is on this line the width stops at it, and white space before it counts.
        if (f <= extent.end) {
          right = XOf(paragraph, line, f);
        } else {
          int32_t end = extent.end;
          ZnStringRef text = paragraph->GetTextRef();
          // The range goes on to a later line, so white space at the end of this one is left out
          // of the width. The walk stops at the line's start: a line of blanks alone has its right
          // edge there.
          while (end > extent.start && end > 0) {
            const ZnChar unit = ZnStringGetCharAtIndex(text, static_cast<uint32_t>(end - 1));
            if (!IsWhiteSpace(unit)) break;
            end -= 1;
          }
          right = XOf(paragraph, line, end);
        }
        if (right > rightmost) rightmost = right;
      }
      if (extent.end >= f || line->NextLine() == lines) break;
      line = line->NextLine();
    }
    // The height: top space and the lines through the one that holds the
    // finish; past the last line, all lines and the bottom space.
    height += paragraph->TopSpace();
    ZnLine* each = lines;
    bool past = true;
    for (;;) {
      height += LineHeight(field, each);
      // The second test matters when the range runs on past this paragraph: the finish is then
      // beyond its length, no line may count as the one holding it, and the bottom space is
      // included.
      if (RangeOfLine(each).end >= f && f <= length) {
        past = false;
        break;
      }
      each = each->NextLine();
      if (each == lines) break;
    }
    if (past) height += paragraph->BottomSpace();
    // Later paragraphs are covered from their beginning, and the finish is made relative to the
    // next one just as in EachParagraph.
    s = 0;
    f -= length + 1;
    paragraph = paragraph->NextParagraph();
    if (f <= 0 || paragraph == range.ring) break;
  }
  if (leftmost > rightmost) leftmost = rightmost = 0;
  *r_left = field->GetContentOriginX() + static_cast<int32_t>(std::floor(leftmost));
  *r_width = static_cast<int32_t>(std::ceil(rightmost - leftmost));
  *r_height = static_cast<int32_t>(height - line_top);
}

// One measuring pass serves the five rows, and the template argument picks the part to return. The
// rectangle is given as left, top, right and bottom: left 10, top 20, width 30 and height 15 read
// as "10,20,40,35".
template <Measure Which>
void GetMeasure(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  MeasureRange(RangeOf(target), &left, &top, &width, &height);
  switch (Which) {
    case Measure::kLeft:
      *r_value = Number(left);
      break;
    case Measure::kTop:
      *r_value = Number(top);
      break;
    case Measure::kWidth:
      *r_value = Number(width);
      break;
    case Measure::kHeight:
      *r_value = Number(height);
      break;
    case Measure::kRect: {
      ZnStringRef text = nullptr;
      *r_value = ZnStringFormat(&text, "%d,%d,%d,%d", left, top, left + width, top + height) ? text : nullptr;
      break;
    }
  }
}

// ---- Paragraph rows ----------------------------------------------------------------------------

template <bool Effective>
void GetTextAlign(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<uint32_t> value;
  const bool mixed = ReadParagraphs<uint32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<uint32_t> {
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    // The plain form reports a paragraph's alignment only if it is marked as its own. The
    // effective form takes what the paragraph answers, so it has no unset case.
    if (!Effective && (attrs == nullptr || (attrs->flags & kZnParagraphAttrTextAlign) == 0)) return std::nullopt;
    return paragraph->GetTextAlign();
  }, &value);
  if (mixed) *r_value = Mixed();
  else *r_value = value.has_value() ? Text(kAlignNames[*value & 0x3]) : nullptr;
}

void SetTextAlign(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  std::optional<uint32_t> align;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    for (uint32_t k = 0; k < 4; ++k)
      if (ZnStringIsEqualToCString(text, kAlignNames[k], kZnStringOptionCaseless)) align = k;
    ZnValueRelease(text);
    // An unknown name fails before the text or a paragraph has been changed.
    if (!align.has_value()) {
      Failed(context);
      return;
    }
  }
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    // Setting a value creates the attribute record if there is none. Clearing asks for an existing
    // one only, since a paragraph without a record has nothing to clear; the null is then a normal
    // case and the walk goes on. The other paragraph setters do the same.
    ZnParagraphAttrs* attrs = align.has_value() ? paragraph->EnsureAttrs() : paragraph->GetMutableAttrs();
    if (attrs == nullptr) return true;
    if (align.has_value()) {
      attrs->flags |= kZnParagraphAttrTextAlign;
      attrs->SetTextAlign(*align);
    } else {
      attrs->flags &= ~kZnParagraphAttrTextAlign;
      attrs->SetTextAlign(0);
    }
    return true;
  });
}

// A numeric paragraph attribute: the presence bit, the value, the store.
template <uint32_t Bit>
std::optional<int32_t> OwnNumber(ZnParagraph* paragraph, int32_t value) {
  // The value is passed in ready read, and the presence bit alone decides whether it counts as the
  // paragraph's own.
  const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
  if (attrs == nullptr || (attrs->flags & Bit) == 0) return std::nullopt;
  return value;
}

// The optional numbers of a paragraph: its own value when its presence bit
// is on; the effective rows fall back to 0.
template <uint32_t Bit, auto Own, bool Effective>
void GetParagraphNumber(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<int32_t> value;
  const bool mixed = ReadParagraphs<int32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<int32_t> {
    std::optional<int32_t> own = OwnNumber<Bit>(paragraph, (paragraph->*Own)());
    // The 0 is put in before the paragraphs are compared, so in the effective form one without the
    // number agrees with one that stores 0.
    if (Effective && !own.has_value()) return 0;
    return own;
  }, &value);
  *r_value = mixed ? Mixed() : value.has_value() ? Number(*value) : nullptr;
}

void GetListIndent(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<int32_t> value;
  const bool mixed = ReadParagraphs<int32_t>(RangeOf(target), [](ZnParagraph* paragraph) {
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    // Read as a size without its sign: a stored indent of -18 reads 18. The indent field is shared
    // with the first indent, so the list bit has to be on for it to count here.
    return OwnNumber<kZnParagraphAttrListIndent>(paragraph, attrs != nullptr ? (attrs->indent < 0 ? -attrs->indent
                                                                                                  : attrs->indent)
                                                                             : 0);
  }, &value);
  *r_value = mixed ? Mixed() : value.has_value() ? Number(*value) : nullptr;
}

void SetListIndent(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t indent = 0;
  const bool clear = IsEmptyValue(value);
  if (!clear && !IntegerOf(context, value, -32768, 32767, &indent)) return;
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    // Clearing takes the indent away and leaves the list style as it is.
    if (clear) {
      if (ZnParagraphAttrs* attrs = paragraph->GetMutableAttrs()) {
        attrs->flags &= ~kZnParagraphAttrListIndent;
        attrs->indent = 0;
      }
      return true;
    }
    // Asked before the attributes are changed, since the answer decides whether a default list
    // style has to be given.
    const bool was_list = paragraph->IsList();
    ZnParagraphAttrs* attrs = paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    attrs->indent = static_cast<int16_t>(indent);
    // Both indents use the one field, so the first indent's bit must go off when the list indent's
    // goes on; otherwise the number would read as both.
    attrs->flags = (attrs->flags | kZnParagraphAttrListIndent) & ~kZnParagraphAttrFirstIndent;
    if (!was_list) {
      // A paragraph that was no list becomes a disc list at depth 0, which reads as 1. The record
      // is fetched again after SetListStyle and not taken from the earlier pointer.
      paragraph->SetListStyle(kZnListStyleDisc);
      if (ZnParagraphAttrs* list = paragraph->GetMutableAttrs()) list->SetListDepth(0);
    }
    return true;
  });
}

void SetListIndex(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t index = 0;
  const bool clear = IsEmptyValue(value);
  if (!clear && !IntegerOf(context, value, -2147483647LL, 2147483647LL, &index)) return;
  if (!AppendValueTail(context, target)) return;
  // A number is held to 1 .. 65535.
  const uint16_t stored = static_cast<uint16_t>(clear ? 0 : index < 1 ? 1 : index > 65535 ? 65535 : index);
  // A number of 0 or less has become 1 and 70000 has become 65535, while an empty value is passed
  // on as 0. The three cases stay distinct because 0 cannot result from a number.
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    paragraph->SetListIndex(stored);
    return true;
  });
}

void SetBorderWidth(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t width = 0;
  const bool clear = IsEmptyValue(value);
  // An 8-bit value: above 255 is refused before any paragraph changes.
  if (!clear && !IntegerOf(context, value, 0, 255, &width)) return;
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    // A width of 0 is a value of the paragraph's own, with the bit on; an empty value stores 0
    // with the bit off.
    ZnParagraphAttrs* attrs = clear ? paragraph->GetMutableAttrs() : paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    attrs->border_width = static_cast<uint8_t>(width);
    if (clear) attrs->flags &= ~kZnParagraphAttrBorderWidth;
    else attrs->flags |= kZnParagraphAttrBorderWidth;
    return true;
  });
}

template <bool Widths, bool Effective>
void GetTabStops(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // The first paragraph's stops (an empty first list reads empty).
  std::vector<uint16_t> stops;
  bool first = true;
  bool mixed = false;
  EachParagraph(RangeOf(target), [&](ZnParagraph* paragraph, int32_t, int32_t) {
    std::vector<uint16_t> own;
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    if (Effective) {
      // If the paragraph has no list of stops, its fallback distance stands in as a list of one
      // entry, so the effective form has something to show for it.
      uint16_t count = 0;
      bool vgrid = false;
      uint16_t fallback = 0;
      const uint16_t* each = paragraph->GetTabStops(&count, &vgrid, &fallback);
      if (each != nullptr) own.assign(each, each + count);
      else own.push_back(fallback);
    } else if (attrs != nullptr && (attrs->flags & kZnParagraphAttrTabStops) != 0 && attrs->tab_stops != nullptr) {
      own.assign(attrs->tab_stops, attrs->tab_stops + attrs->tab_stop_count);
    }
    if (first) {
      stops = own;
      first = false;
      // With an empty first list the walk ends at once, and the paragraphs after it are not
      // compared.
      return !stops.empty();
    }
    if (own != stops) mixed = true;
    return !mixed;
  });
  if (mixed) {
    *r_value = Mixed();
    return;
  }
  // The same stops serve both properties; the flag tells the formatter whether to write them as
  // positions or as widths.
  ZnStringRef text = nullptr;
  *r_value = ZnFieldFormatTabList(Widths, stops.data(), static_cast<uint16_t>(stops.size()), &text) ? text : nullptr;
}

template <bool Widths>
void SetTabStops(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  std::vector<uint16_t> stops;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    const bool ok = ZnFieldParseTabList(context, Widths, text, &stops);
    ZnValueRelease(text);
    // The parser may have left an error, which is kept by setting just the status. No paragraph
    // has been touched yet.
    if (!ok) {
      context.status = kZnExecStatusError;
      return;
    }
  }
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = stops.empty() ? paragraph->GetMutableAttrs() : paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    // The paragraph owns its array, so the old one is freed and the pointer, count and bit are
    // reset before memory for the new one is asked for. If that fails, the paragraph is left with
    // no stops in a consistent state, and false ends the walk.
    delete[] attrs->tab_stops;
    attrs->tab_stops = nullptr;
    attrs->tab_stop_count = 0;
    attrs->flags &= ~kZnParagraphAttrTabStops;
    if (stops.empty()) return true;
    // A copy for each paragraph, since each frees its own.
    attrs->tab_stops = new (std::nothrow) uint16_t[stops.size()];
    if (attrs->tab_stops == nullptr) return false;
    std::memcpy(attrs->tab_stops, stops.data(), stops.size() * sizeof(uint16_t));
    attrs->tab_stop_count = static_cast<uint16_t>(stops.size());
    attrs->flags |= kZnParagraphAttrTabStops;
    return true;
  });
}

// Stores a number held to [Low, High] (empty clears it); the 8-bit ones
// refuse numbers outside their range instead.
template <uint32_t Bit, typename T, T ZnParagraphAttrs::*Slot, int32_t Low, int32_t High, bool Refuse>
void SetParagraphNumber(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t number = 0;
  const bool clear = IsEmptyValue(value);
  // The limits are applied here when Refuse is set, and by the clamp below otherwise. A left
  // indent of 40000 thus becomes 32767 and a space above of -5 becomes 0, while a padding of 300
  // is refused.
  if (!clear && !IntegerOf(context, value, Refuse ? Low : -2147483647LL, Refuse ? High : 2147483647LL, &number))
    return;
  number = number < Low ? Low : number > High ? High : number;
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = clear ? paragraph->GetMutableAttrs() : paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    attrs->*Slot = static_cast<T>(clear ? 0 : number);
    if (clear) attrs->flags &= ~Bit;
    else attrs->flags |= Bit;
    return true;
  });
}

// The position is the list style code, with "" for a paragraph that is no list. There are ten
// entries, which the % 10 in GetListStyle and the loop in SetListStyle both depend on.
constexpr const char* kListStyleNames[] = {"",           "disc",       "circle",     "square",     "decimal",
                                           "lower latin", "upper latin", "lower roman", "upper roman", "skip"};

void GetListStyle(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // The style of a paragraph that is no list is a value like the others, so a range over both
  // kinds is mixed and one without lists reads as an empty string.
  std::optional<uint32_t> value;
  const bool mixed = ReadParagraphs<uint32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<uint32_t> {
    return paragraph->GetListStyle();
  }, &value);
  *r_value = mixed ? Mixed() : Text(kListStyleNames[value.value_or(0) % 10]);
}

void SetListStyle(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  uint32_t style = kZnListStyleNone;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    bool known = false;
    // Starts at 1 because entry 0 is the empty name; an empty value has already been taken as "no
    // list".
    for (uint32_t k = 1; k < 10; ++k) {
      if (ZnStringIsEqualToCString(text, kListStyleNames[k], kZnStringOptionCaseless)) {
        style = k;
        known = true;
      }
    }
    ZnValueRelease(text);
    if (!known) {
      Failed(context);
      return;
    }
  }
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    paragraph->SetListStyle(style);
    return true;
  });
}

void GetListDepth(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<int32_t> value;
  const bool mixed = ReadParagraphs<int32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<int32_t> {
    // Paragraphs outside lists have no depth, so together with a list paragraph they make the
    // range mixed. The stored depth counts from 0 and the property from 1.
    if (!paragraph->IsList()) return std::nullopt;
    return static_cast<int32_t>(paragraph->GetListDepth()) + 1;
  }, &value);
  *r_value = mixed ? Mixed() : value.has_value() ? Number(*value) : nullptr;
}

void SetListDepth(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  // An empty value changes nothing, not even the text's tail.
  if (IsEmptyValue(value)) return;
  int32_t depth = 0;
  if (!IntegerOf(context, value, -2147483647LL, 2147483647LL, &depth)) return;
  // A depth outside 1 .. 16 fails without an error code.
  if (depth < 1 || depth > 16) {
    Failed(context);
    return;
  }
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    // The style is given first, so that a paragraph without attributes has a record for the depth
    // to go into. A depth of 3 is stored as 2.
    if (!paragraph->IsList()) paragraph->SetListStyle(kZnListStyleDisc);
    if (ZnParagraphAttrs* attrs = paragraph->GetMutableAttrs()) attrs->SetListDepth(static_cast<uint32_t>(depth - 1));
    return true;
  });
}

// The first indent shares its slot with the list indent; a paragraph drawn
// on a vertical grid has none.
template <bool Effective>
void GetFirstIndent(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<int32_t> value;
  const bool mixed = ReadParagraphs<int32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<int32_t> {
    if (Effective) return paragraph->GetFirstIndent();
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    if (attrs == nullptr || (attrs->flags & kZnParagraphAttrFirstIndent) == 0) return std::nullopt;
    return paragraph->GetVGrid() ? 0 : attrs->indent;
  }, &value);
  *r_value = mixed ? Mixed() : value.has_value() ? Number(*value) : nullptr;
}

void SetFirstIndent(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  int32_t indent = 0;
  const bool clear = IsEmptyValue(value);
  if (!clear && !IntegerOf(context, value, -2147483647LL, 2147483647LL, &indent)) return;
  // Numbers outside 16 bits are held to the nearest limit here and not refused, so 40000 is stored
  // as 32767 and the cast below is exact.
  indent = indent < -32768 ? -32768 : indent > 32767 ? 32767 : indent;
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = clear ? paragraph->GetMutableAttrs() : paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    attrs->indent = static_cast<int16_t>(clear ? 0 : indent);
    if (clear) attrs->flags &= ~kZnParagraphAttrFirstIndent;
    else attrs->flags |= kZnParagraphAttrFirstIndent;
    return true;
  });
}

// The tab alignment names, "left", "center" and "right", joined by commas.
constexpr const char* kTabAlignNames[] = {"left", "center", "right", "justify"};

template <bool Effective>
void GetTabAlign(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<std::vector<int32_t>> value;
  const bool mixed = ReadParagraphs<std::vector<int32_t>>(RangeOf(target), [](ZnParagraph* paragraph) {
    std::vector<int32_t> codes;
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    uint16_t count = 0;
    const int32_t* each = nullptr;
    if (Effective) {
      each = paragraph->GetTabAlignments(&count);
    } else if (attrs != nullptr && (attrs->flags & kZnParagraphAttrTabAlignments) != 0) {
      each = attrs->tab_alignments;
      count = attrs->tab_alignment_count;
    }
    if (each != nullptr) codes.assign(each, each + count);
    // The list is returned as a set value even if it has no entries. A paragraph without
    // alignments therefore differs from one with some, and a range where none has any reads as an
    // empty string.
    return std::optional<std::vector<int32_t>>(codes);
  }, &value);
  if (mixed) {
    *r_value = Mixed();
    return;
  }
  std::string text;
  for (int32_t code : value.value_or(std::vector<int32_t>{})) {
    if (!text.empty()) text += ',';
    // The mask keeps the index inside the table of four names whatever code is stored.
    text += kTabAlignNames[code & 0x3];
  }
  *r_value = Text(text.c_str());
  if (*r_value == nullptr) Failed(context);
}

void SetTabAlign(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  std::vector<int32_t> codes;
  if (!IsEmptyValue(value)) {
    ZnStringRef text = nullptr;
    if (!StringOf(context, value, &text)) return;
    const uint32_t length = ZnStringGetLength(text);
    bool ok = true;
    // Splits at the commas: "left,right" gives the codes 0 and 2. A comma at the very end adds no
    // entry, but an empty part between two commas matches no name and fails the whole value.
    // Spaces are not trimmed.
    for (uint32_t from = 0; ok && from < length;) {
      uint32_t to = from;
      while (to < length && ZnStringGetCharAtIndex(text, to) != ',') to += 1;
      int32_t code = -1;
      // Three names are tried, so "justify" is not accepted as a tab alignment although the table
      // has it.
      for (int32_t k = 0; k < 3 && code < 0; ++k)
        if (ZnStringSubstringIsEqualTo(text, {from, to - from}, ZnSTR(kTabAlignNames[k]), kZnStringOptionCaseless))
          code = k;
      ok = code >= 0;
      codes.push_back(code);
      from = to + 1;
    }
    ZnValueRelease(text);
    if (!ok) {
      Failed(context);
      return;
    }
  }
  if (!AppendValueTail(context, target)) return;
  // The list is the paragraph's own also when it is empty.
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = paragraph->EnsureAttrs();
    if (attrs == nullptr) return false;
    int32_t* copy = nullptr;
    if (!codes.empty()) {
      copy = new (std::nothrow) int32_t[codes.size()];
      // The new array is made before the old one is freed, so if memory runs out this paragraph
      // keeps its former list and the walk stops.
      if (copy == nullptr) return false;
      std::memcpy(copy, codes.data(), codes.size() * sizeof(int32_t));
    }
    delete[] attrs->tab_alignments;
    attrs->tab_alignments = copy;
    attrs->tab_alignment_count = static_cast<uint16_t>(codes.size());
    attrs->flags |= kZnParagraphAttrTabAlignments;
    return true;
  });
}

// A paragraph colour, 0xFFRRGGBB, read as 16-bit channels; a paragraph
// without one reads empty.
template <uint32_t Bit, uint32_t ZnParagraphAttrs::*Slot>
void GetParagraphColor(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<uint32_t> value;
  const bool mixed = ReadParagraphs<uint32_t>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<uint32_t> {
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    if (attrs == nullptr || (attrs->flags & Bit) == 0) return std::nullopt;
    // The top byte is dropped so that only the colour itself is compared and shown.
    return attrs->*Slot & 0xFFFFFF;
  }, &value);
  if (mixed) {
    *r_value = Mixed();
    return;
  }
  if (!value.has_value()) {
    *r_value = nullptr;
    return;
  }
  ZnColor color = {};
  // Multiplying by 257 repeats the byte in both halves: 0x80 becomes 0x8080 and 0xFF becomes
  // 0xFFFF, so full strength stays full strength.
  color.red = static_cast<uint16_t>(((*value >> 16) & 0xFF) * 257);
  color.green = static_cast<uint16_t>(((*value >> 8) & 0xFF) * 257);
  color.blue = static_cast<uint16_t>((*value & 0xFF) * 257);
  ZnStringRef text = nullptr;
  if (!ZnExecContextFormatColor(context, color, &text)) {
    Failed(context);
    return;
  }
  *r_value = text;
}

template <uint32_t Bit, uint32_t ZnParagraphAttrs::*Slot>
void SetParagraphColor(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  std::optional<uint32_t> stored;
  if (!IsEmptyValue(value)) {
    ZnColor parsed = {};
    if (!ZnExecConvertToColor(context, value, &parsed)) {
      ZnExecDropPendingError();
      ZnExecContextThrow(context, kErrorColor, nullptr);
      context.status = kZnExecStatusError;
      return;
    }
    // Keeps the high byte of each 16-bit channel, which undoes the getter's widening exactly:
    // 0x8080 goes back to 0x80. Finer shades are lost.
    stored = 0xFF000000u | (static_cast<uint32_t>(parsed.red >> 8) << 16) |
             (static_cast<uint32_t>(parsed.green >> 8) << 8) | static_cast<uint32_t>(parsed.blue >> 8);
  }
  if (!AppendValueTail(context, target)) return;
  // The background colour is stored with a redraw, while the border colour, the other one that
  // uses this setter, lays the whole field out again.
  StoreParagraphs(RangeOf(target), Bit != kZnParagraphAttrBackgroundColor, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = stored.has_value() ? paragraph->EnsureAttrs() : paragraph->GetMutableAttrs();
    if (attrs == nullptr) return true;
    attrs->*Slot = stored.value_or(0);
    if (stored.has_value()) attrs->flags |= Bit;
    else attrs->flags &= ~Bit;
    return true;
  });
}

// The grid and wrap switches: a presence bit and a switch bit each.
template <uint32_t Bit, uint8_t Switch, bool (ZnParagraph::*EffectiveOf)() const, bool Effective>
void GetParagraphSwitch(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<bool> value;
  const bool mixed = ReadParagraphs<bool>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<bool> {
    // The effective form asks the paragraph, which gives an answer in either state; the plain form
    // leaves a paragraph without the presence bit unset, and that differs from a stored false.
    if (Effective) return (paragraph->*EffectiveOf)();
    const ZnParagraphAttrs* attrs = paragraph->GetAttrs();
    if (attrs == nullptr || (attrs->flags & Bit) == 0) return std::nullopt;
    return (attrs->switches & Switch) != 0;
  }, &value);
  *r_value = mixed ? Mixed() : value.has_value() ? Boolean(*value) : nullptr;
}

template <uint32_t Bit, uint8_t Switch>
void SetParagraphSwitch(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  std::optional<bool> on;
  if (!IsEmptyValue(value)) {
    bool parsed = false;
    if (!ZnExecConvertToBool(context, value, &parsed)) {
      Failed(context);
      return;
    }
    on = parsed;
  }
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = on.has_value() ? paragraph->EnsureAttrs() : paragraph->GetMutableAttrs();
    if (attrs == nullptr) return true;
    // The two bits tell three states apart: true has both on, false has the presence bit alone,
    // and an empty value turns both off so that the paragraph no longer has a setting of its own.
    if (on.value_or(false)) attrs->switches |= Switch;
    else attrs->switches &= static_cast<uint8_t>(~Switch);
    if (on.has_value()) attrs->flags |= Bit;
    else attrs->flags &= ~Bit;
    return true;
  });
}

// Hidden paragraphs: "hidden" reads the bit, "vis" its negation.
template <bool Visible>
void GetHidden(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  std::optional<bool> value;
  const bool mixed = ReadParagraphs<bool>(RangeOf(target), [](ZnParagraph* paragraph) -> std::optional<bool> {
    // Comparing with Visible gives the bit itself for "hidden" and its opposite for "vis", so one
    // body serves both.
    return paragraph->IsHidden() != Visible;
  }, &value);
  *r_value = mixed ? Mixed() : Boolean(value.value_or(false));
}

// Takes the word of either property and works out the hidden state from it: "vis" set to false and
// "hidden" set to true both arrive as hidden. Showing a paragraph clears the switch and the
// presence bit, so that the record can be freed if nothing else is in it.
template <bool Visible>
void SetHidden(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  bool on = false;
  if (!ZnExecConvertToBool(context, value, &on)) {
    Failed(context);
    return;
  }
  const bool hidden = on != Visible;
  if (!AppendValueTail(context, target)) return;
  StoreParagraphs(RangeOf(target), kRelayout, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = hidden ? paragraph->EnsureAttrs() : paragraph->GetMutableAttrs();
    if (attrs == nullptr) return true;
    if (hidden) {
      attrs->switches |= kZnParagraphSwitchHidden;
      attrs->flags |= kZnParagraphAttrHidden;
    } else {
      attrs->switches &= static_cast<uint8_t>(~kZnParagraphSwitchHidden);
      attrs->flags &= ~kZnParagraphAttrHidden;
    }
    return true;
  });
}

// The metadata of paragraphs: their common metadata, empty when they
// differ. Any string, the empty one too, is stored as the paragraph's own.
void GetParagraphMetadata(ZnExecContext&, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnStringRef common = nullptr;
  bool differ = false;
  EachParagraph(RangeOf(target), [&](ZnParagraph* paragraph, int32_t, int32_t) {
    ZnStringRef metadata = paragraph->GetMetadata();
    if (common == nullptr) common = metadata;
    else differ = !ZnStringIsEqualTo(common, metadata, kZnStringOptionExact);
    return !differ;
  });
  *r_value = common != nullptr && !differ && !ZnStringIsEmpty(common) ? ZnValueRetain(common) : nullptr;
}

void SetParagraphMetadata(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  ZnStringRef text = nullptr;
  if (!StringOf(context, value, &text)) return;
  ZnValueRef interned = nullptr;
  // The store uses the interned copy, so paragraphs given the same text share one string. The
  // converted text is released whether or not this worked.
  const bool ok = ZnValueInter(text, &interned);
  ZnValueRelease(text);
  if (!ok) {
    Failed(context);
    return;
  }
  if (!AppendValueTail(context, target)) {
    ZnValueRelease(interned);
    return;
  }
  StoreParagraphs(RangeOf(target), kRedraw, [&](ZnParagraph* paragraph) {
    ZnParagraphAttrs* attrs = paragraph->EnsureAttrs();
    if (attrs == nullptr) return true;
    // Releasing the old string first does no harm even if it is the very same one, as the
    // reference held here keeps it alive until the walk is over.
    if (attrs->metadata != nullptr) ZnValueRelease(attrs->metadata);
    attrs->metadata = static_cast<ZnStringRef>(ZnValueRetain(interned));
    attrs->flags |= kZnParagraphAttrMetadata;
    return true;
  });
  ZnValueRelease(interned);
}

// ---- Rows ---------------------------------------------------------------------------------------

constexpr uint32_t kChars = 1;
// The target kind lets one property id have two meanings: 591 is the metadata of runs or of
// paragraphs, and 239 the background of characters or of paragraphs, depending on the kind of
// range asked for.
constexpr uint32_t kParagraphs = 2;

// Fills the fields that the rows of this table have in common; the helpers below name the usual
// combinations of the effective flags, and the indexed rows call it directly.
constexpr ZnObjectPropertyInfo RangeRow(uint32_t id, uint8_t effective, uint8_t has_effective, uint8_t indexed,
                                        ZnMethod getter, ZnMethod setter, uint32_t target_kind, const char* name) {
  return {id, effective, kAny, nullptr, nullptr, getter, setter, has_effective, indexed, target_kind, name};
}
// One row for both forms; the plain and effective rows; an indexed row.
constexpr ZnObjectPropertyInfo Any(uint32_t id, ZnMethod getter, ZnMethod setter, uint32_t kind, const char* name) {
  return RangeRow(id, 0, 0, 0, getter, setter, kind, name);
}
// Has to be paired with an EffectiveRange row of the same id and kind, since it marks the property
// as having an effective form.
constexpr ZnObjectPropertyInfo PlainRange(uint32_t id, ZnMethod getter, ZnMethod setter, uint32_t kind,
                                          const char* name) {
  return RangeRow(id, 0, 1, 0, getter, setter, kind, name);
}
// Takes a setter too: the plain and effective rows of a property name the same one, as the two
// forms differ in reading alone.
constexpr ZnObjectPropertyInfo EffectiveRange(uint32_t id, ZnMethod getter, ZnMethod setter, uint32_t kind,
                                              const char* name) {
  return RangeRow(id, 1, 1, 0, getter, setter, kind, name);
}

// Joins the functions above to property ids. A new property needs its kind to match its functions:
// kChars for those that walk runs or text, kParagraphs for those built on ReadParagraphs or
// StoreParagraphs. The paragraph colours use one getter for both forms, so their effective rows
// also read empty when no colour is set. The text style has indexed rows besides the plain ones,
// for single style words.
const ZnObjectPropertyInfo kRangeRows[] = {
    Any(568, Op<&GetExport<&ZnField::ExportPlainText>>("Field.RangeText"), Op<&SetText>("Field.SetRangeText"), kChars, "text"),
    Any(569, Op<&GetUnicodeText<&ZnField::ExportPlainText>>("Field.RangeUnicodeText"),
        Op<&SetUnicodeText>("Field.SetRangeUnicodeText"), kChars, "unicodetext"),
    Any(574, Op<&GetExport<&ZnField::ExportLabelledText>>("Field.RangePlainText"), kReadOnly, kChars, "plaintext"),
    Any(575, Op<&GetUnicodeText<&ZnField::ExportLabelledText>>("Field.RangeUnicodePlainText"), kReadOnly, kChars,
        "unicodeplaintext"),
    Any(576, Op<&GetExport<&ZnField::ExportFormattedText>>("Field.RangeFormattedText"), kReadOnly, kChars,
        "formattedtext"),
    Any(577, Op<&GetUnicodeText<&ZnField::ExportFormattedText>>("Field.RangeUnicodeFormattedText"), kReadOnly, kChars,
        "unicodeformattedtext"),
    PlainRange(570, Op<&GetHtmlText<false>>("Field.RangeHtmlText"),
               Op<&SetFormatText<ZnTextFormat::kHtml>>("Field.SetRangeHtmlText"), kChars, "htmltext"),
    EffectiveRange(570, Op<&GetHtmlText<true>>("Field.RangeEffectiveHtmlText"),
                   Op<&SetFormatText<ZnTextFormat::kHtml>>("Field.SetRangeHtmlText"), kChars, "htmltext"),
    Any(571, Op<&GetRtfText>("Field.RangeRtfText"), Op<&SetFormatText<ZnTextFormat::kRtf>>("Field.SetRangeRtfText"),
        kChars, "rtftext"),
    PlainRange(572, Op<&GetStyledText<false, false>>("Field.RangeStyledText"),
               Op<&SetFormatText<ZnTextFormat::kStyled>>("Field.SetRangeStyledText"), kChars, "styledtext"),
    EffectiveRange(572, Op<&GetStyledText<false, true>>("Field.RangeEffectiveStyledText"),
                   Op<&SetFormatText<ZnTextFormat::kStyled>>("Field.SetRangeStyledText"), kChars, "styledtext"),
    PlainRange(573, Op<&GetStyledText<true, false>>("Field.RangeFormattedStyledText"), kReadOnly, kChars,
               "formattedstyledtext"),
    EffectiveRange(573, Op<&GetStyledText<true, true>>("Field.RangeEffectiveFormattedStyledText"), kReadOnly, kChars,
                   "formattedstyledtext"),
    PlainRange(297, Op<&GetTextFont<false>>("Field.RangeTextFont"), Op<&SetTextFont>("Field.SetRangeTextFont"), kChars,
               "textfont"),
    EffectiveRange(297, Op<&GetTextFont<true>>("Field.RangeEffectiveTextFont"), Op<&SetTextFont>("Field.SetRangeTextFont"),
                   kChars, "textfont"),
    PlainRange(299, Op<&GetTextSize<false>>("Field.RangeTextSize"), Op<&SetTextSize>("Field.SetRangeTextSize"), kChars,
               "textsize"),
    EffectiveRange(299, Op<&GetTextSize<true>>("Field.RangeEffectiveTextSize"), Op<&SetTextSize>("Field.SetRangeTextSize"),
                   kChars, "textsize"),
    PlainRange(658, Op<&GetTextStyle<false>>("Field.RangeTextStyle"), Op<&SetTextStyle>("Field.SetRangeTextStyle"),
               kChars, "textstyle"),
    EffectiveRange(658, Op<&GetTextStyle<true>>("Field.RangeEffectiveTextStyle"),
                   Op<&SetTextStyle>("Field.SetRangeTextStyle"), kChars, "textstyle"),
    RangeRow(658, 0, 1, 1, Op<&GetTextStyleWord<false>>("Field.RangeTextStyleWord"),
             Op<&SetTextStyleWord>("Field.SetRangeTextStyleWord"), kChars, "textstyle"),
    RangeRow(658, 1, 1, 1, Op<&GetTextStyleWord<true>>("Field.RangeEffectiveTextStyleWord"),
             Op<&SetTextStyleWord>("Field.SetRangeTextStyleWord"), kChars, "textstyle"),
    PlainRange(238, Op<&GetRunColor<false, false>>("Field.RangeForeColor"),
               Op<&SetRunColor<false>>("Field.SetRangeForeColor"), kChars, "forecolor"),
    EffectiveRange(238, Op<&GetRunColor<false, true>>("Field.RangeEffectiveForeColor"),
                   Op<&SetRunColor<false>>("Field.SetRangeForeColor"), kChars, "forecolor"),
    PlainRange(239, Op<&GetRunColor<true, false>>("Field.RangeCharBackColor"),
               Op<&SetRunColor<true>>("Field.SetRangeCharBackColor"), kChars, "backcolor"),
    EffectiveRange(239, Op<&GetRunColor<true, true>>("Field.RangeEffectiveCharBackColor"),
                   Op<&SetRunColor<true>>("Field.SetRangeCharBackColor"), kChars, "backcolor"),
    Any(589, Op<&GetFirstRunString<&ZnBlock::GetLinkText>>("Field.RangeLinkText"),
        Op<&SetRunString<&ZnBlock::SetLinkTextValue, kRedraw>>("Field.SetRangeLinkText"), kChars, "linktext"),
    Any(590, Op<&GetFirstRunString<&ZnBlock::GetImageSource>>("Field.RangeImageSource"),
        Op<&SetRunString<&ZnBlock::SetImageSourceValue, kRelayout>>("Field.SetRangeImageSource"), kChars, "imagesource"),
    Any(591, Op<&GetFirstRunString<&ZnBlock::GetMetadata>>("Field.RangeMetadata"),
        Op<&SetRunString<&ZnBlock::SetMetadataValue, kRedraw>>("Field.SetRangeMetadata"), kChars, "metadata"),
    Any(591, Op<&GetParagraphMetadata>("Field.RangeParagraphMetadata"),
        Op<&SetParagraphMetadata>("Field.SetRangeParagraphMetadata"), kParagraphs, "metadata"),
    Any(496, Op<&GetVisited>("Field.RangeVisited"), Op<&SetVisited>("Field.SetRangeVisited"), kChars, "visited"),
    PlainRange(300, Op<&GetTextShift<false>>("Field.RangeTextShift"), Op<&SetTextShift>("Field.SetRangeTextShift"),
               kChars, "textshift"),
    EffectiveRange(300, Op<&GetTextShift<true>>("Field.RangeEffectiveTextShift"),
                   Op<&SetTextShift>("Field.SetRangeTextShift"), kChars, "textshift"),
    Any(603, Op<&GetFlagged>("Field.RangeFlagged"), Op<&SetFlagged>("Field.SetRangeFlagged"), kChars, "flagged"),
    Any(604, Op<&GetFlaggedRanges>("Field.RangeFlaggedRanges"), Op<&SetFlaggedRanges>("Field.SetRangeFlaggedRanges"),
        kChars, "flaggedranges"),
    Any(592, Op<&GetCharIndex>("Field.RangeCharIndex"), kReadOnly, kChars, "charindex"),
    Any(593, Op<&GetLineIndex>("Field.RangeLineIndex"), kReadOnly, kChars, "lineindex"),
    Any(607, Op<&GetEncoding>("Field.RangeEncoding"), kReadOnly, kChars, "encoding"),
    Any(555, Op<&GetMeasure<Measure::kLeft>>("Field.RangeFormattedLeft"), kReadOnly, kChars, "formattedleft"),
    Any(556, Op<&GetMeasure<Measure::kTop>>("Field.RangeFormattedTop"), kReadOnly, kChars, "formattedtop"),
    Any(557, Op<&GetMeasure<Measure::kWidth>>("Field.RangeFormattedWidth"), kReadOnly, kChars, "formattedwidth"),
    Any(558, Op<&GetMeasure<Measure::kHeight>>("Field.RangeFormattedHeight"), kReadOnly, kChars, "formattedheight"),
    Any(559, Op<&GetMeasure<Measure::kRect>>("Field.RangeFormattedRect"), kReadOnly, kChars, "formattedrect"),
    PlainRange(296, Op<&GetTextAlign<false>>("Field.RangeTextAlign"), Op<&SetTextAlign>("Field.SetRangeTextAlign"),
               kParagraphs, "textalign"),
    EffectiveRange(296, Op<&GetTextAlign<true>>("Field.RangeEffectiveTextAlign"),
                   Op<&SetTextAlign>("Field.SetRangeTextAlign"), kParagraphs, "textalign"),
    Any(596, Op<&GetListIndent>("Field.RangeListIndent"), Op<&SetListIndent>("Field.SetRangeListIndent"), kParagraphs,
        "listindent"),
    PlainRange(597,
               Op<&GetParagraphNumber<kZnParagraphAttrListIndex, &ZnParagraph::GetListIndex, false>>(
                   "Field.RangeListIndex"),
               Op<&SetListIndex>("Field.SetRangeListIndex"), kParagraphs, "listindex"),
    EffectiveRange(597,
                   Op<&GetParagraphNumber<kZnParagraphAttrListIndex, &ZnParagraph::GetListIndex, true>>(
                       "Field.RangeEffectiveListIndex"),
                   Op<&SetListIndex>("Field.SetRangeListIndex"), kParagraphs, "listindex"),
    PlainRange(274,
               Op<&GetParagraphNumber<kZnParagraphAttrBorderWidth, &ZnParagraph::GetBorderWidth, false>>(
                   "Field.RangeBorderWidth"),
               Op<&SetBorderWidth>("Field.SetRangeBorderWidth"), kParagraphs, "borderwidth"),
    EffectiveRange(274,
                   Op<&GetParagraphNumber<kZnParagraphAttrBorderWidth, &ZnParagraph::GetBorderWidth, true>>(
                       "Field.RangeEffectiveBorderWidth"),
                   Op<&SetBorderWidth>("Field.SetRangeBorderWidth"), kParagraphs, "borderwidth"),
    PlainRange(581, Op<&GetTabStops<false, false>>("Field.RangeTabStops"),
               Op<&SetTabStops<false>>("Field.SetRangeTabStops"), kParagraphs, "tabstops"),
    EffectiveRange(581, Op<&GetTabStops<false, true>>("Field.RangeEffectiveTabStops"),
                   Op<&SetTabStops<false>>("Field.SetRangeTabStops"), kParagraphs, "tabstops"),
    PlainRange(606, Op<&GetTabStops<true, false>>("Field.RangeTabWidths"),
               Op<&SetTabStops<true>>("Field.SetRangeTabWidths"), kParagraphs, "tabwidths"),
    EffectiveRange(606, Op<&GetTabStops<true, true>>("Field.RangeEffectiveTabWidths"),
                   Op<&SetTabStops<true>>("Field.SetRangeTabWidths"), kParagraphs, "tabwidths"),
    PlainRange(605, Op<&GetTabAlign<false>>("Field.RangeTabAlign"), Op<&SetTabAlign>("Field.SetRangeTabAlign"),
               kParagraphs, "tabalign"),
    EffectiveRange(605, Op<&GetTabAlign<true>>("Field.RangeEffectiveTabAlign"), Op<&SetTabAlign>("Field.SetRangeTabAlign"),
                   kParagraphs, "tabalign"),
    Any(594, Op<&GetListStyle>("Field.RangeListStyle"), Op<&SetListStyle>("Field.SetRangeListStyle"), kParagraphs,
        "liststyle"),
    Any(595, Op<&GetListDepth>("Field.RangeListDepth"), Op<&SetListDepth>("Field.SetRangeListDepth"), kParagraphs,
        "listdepth"),
    PlainRange(551, Op<&GetFirstIndent<false>>("Field.RangeFirstIndent"), Op<&SetFirstIndent>("Field.SetRangeFirstIndent"),
               kParagraphs, "firstindent"),
    EffectiveRange(551, Op<&GetFirstIndent<true>>("Field.RangeEffectiveFirstIndent"),
                   Op<&SetFirstIndent>("Field.SetRangeFirstIndent"), kParagraphs, "firstindent"),
    PlainRange(600, Op<&GetParagraphNumber<kZnParagraphAttrLeftIndent, &ZnParagraph::GetLeftIndent, false>>("Field.RangeLeftIndent"),
               Op<&SetParagraphNumber<kZnParagraphAttrLeftIndent, int16_t, &ZnParagraphAttrs::left_indent, -32768, 32767, false>>("Field.SetRangeLeftIndent"),
               kParagraphs, "leftindent"),
    EffectiveRange(600, Op<&GetParagraphNumber<kZnParagraphAttrLeftIndent, &ZnParagraph::GetLeftIndent, true>>("Field.RangeEffectiveLeftIndent"),
                   Op<&SetParagraphNumber<kZnParagraphAttrLeftIndent, int16_t, &ZnParagraphAttrs::left_indent, -32768, 32767, false>>("Field.SetRangeLeftIndent"),
                   kParagraphs, "leftindent"),
    PlainRange(601, Op<&GetParagraphNumber<kZnParagraphAttrRightIndent, &ZnParagraph::GetRightIndent, false>>("Field.RangeRightIndent"),
               Op<&SetParagraphNumber<kZnParagraphAttrRightIndent, int16_t, &ZnParagraphAttrs::right_indent, -32768, 32767, false>>("Field.SetRangeRightIndent"),
               kParagraphs, "rightindent"),
    EffectiveRange(601, Op<&GetParagraphNumber<kZnParagraphAttrRightIndent, &ZnParagraph::GetRightIndent, true>>("Field.RangeEffectiveRightIndent"),
                   Op<&SetParagraphNumber<kZnParagraphAttrRightIndent, int16_t, &ZnParagraphAttrs::right_indent, -32768, 32767, false>>("Field.SetRangeRightIndent"),
                   kParagraphs, "rightindent"),
    PlainRange(598, Op<&GetParagraphNumber<kZnParagraphAttrSpaceAbove, &ZnParagraph::GetSpaceAbove, false>>("Field.RangeSpaceAbove"),
               Op<&SetParagraphNumber<kZnParagraphAttrSpaceAbove, int16_t, &ZnParagraphAttrs::space_above, 0, 32767, false>>("Field.SetRangeSpaceAbove"),
               kParagraphs, "spaceabove"),
    EffectiveRange(598, Op<&GetParagraphNumber<kZnParagraphAttrSpaceAbove, &ZnParagraph::GetSpaceAbove, true>>("Field.RangeEffectiveSpaceAbove"),
                   Op<&SetParagraphNumber<kZnParagraphAttrSpaceAbove, int16_t, &ZnParagraphAttrs::space_above, 0, 32767, false>>("Field.SetRangeSpaceAbove"),
                   kParagraphs, "spaceabove"),
    PlainRange(599, Op<&GetParagraphNumber<kZnParagraphAttrSpaceBelow, &ZnParagraph::GetSpaceBelow, false>>("Field.RangeSpaceBelow"),
               Op<&SetParagraphNumber<kZnParagraphAttrSpaceBelow, int16_t, &ZnParagraphAttrs::space_below, 0, 32767, false>>("Field.SetRangeSpaceBelow"),
               kParagraphs, "spacebelow"),
    EffectiveRange(599, Op<&GetParagraphNumber<kZnParagraphAttrSpaceBelow, &ZnParagraph::GetSpaceBelow, true>>("Field.RangeEffectiveSpaceBelow"),
                   Op<&SetParagraphNumber<kZnParagraphAttrSpaceBelow, int16_t, &ZnParagraphAttrs::space_below, 0, 32767, false>>("Field.SetRangeSpaceBelow"),
                   kParagraphs, "spacebelow"),
    PlainRange(602, Op<&GetParagraphNumber<kZnParagraphAttrPadding, &ZnParagraph::GetPadding, false>>("Field.RangePadding"),
               Op<&SetParagraphNumber<kZnParagraphAttrPadding, uint8_t, &ZnParagraphAttrs::padding, 0, 255, true>>("Field.SetRangePadding"),
               kParagraphs, "padding"),
    EffectiveRange(602, Op<&GetParagraphNumber<kZnParagraphAttrPadding, &ZnParagraph::GetPadding, true>>("Field.RangeEffectivePadding"),
                   Op<&SetParagraphNumber<kZnParagraphAttrPadding, uint8_t, &ZnParagraphAttrs::padding, 0, 255, true>>("Field.SetRangePadding"),
                   kParagraphs, "padding"),
    PlainRange(239, Op<&GetParagraphColor<kZnParagraphAttrBackgroundColor, &ZnParagraphAttrs::background_color>>("Field.RangeBackColor"),
               Op<&SetParagraphColor<kZnParagraphAttrBackgroundColor, &ZnParagraphAttrs::background_color>>("Field.SetRangeBackColor"),
               kParagraphs, "backcolor"),
    EffectiveRange(239, Op<&GetParagraphColor<kZnParagraphAttrBackgroundColor, &ZnParagraphAttrs::background_color>>("Field.RangeEffectiveBackColor"),
                   Op<&SetParagraphColor<kZnParagraphAttrBackgroundColor, &ZnParagraphAttrs::background_color>>("Field.SetRangeBackColor"),
                   kParagraphs, "backcolor"),
    PlainRange(241, Op<&GetParagraphColor<kZnParagraphAttrBorderColor, &ZnParagraphAttrs::border_color>>("Field.RangeBorderColor"),
               Op<&SetParagraphColor<kZnParagraphAttrBorderColor, &ZnParagraphAttrs::border_color>>("Field.SetRangeBorderColor"),
               kParagraphs, "bordercolor"),
    EffectiveRange(241, Op<&GetParagraphColor<kZnParagraphAttrBorderColor, &ZnParagraphAttrs::border_color>>("Field.RangeEffectiveBorderColor"),
                   Op<&SetParagraphColor<kZnParagraphAttrBorderColor, &ZnParagraphAttrs::border_color>>("Field.SetRangeBorderColor"),
                   kParagraphs, "bordercolor"),
    PlainRange(585, Op<&GetParagraphSwitch<kZnParagraphAttrHGrid, kZnParagraphSwitchHGrid, &ZnParagraph::GetHGrid, false>>("Field.RangeHGrid"),
               Op<&SetParagraphSwitch<kZnParagraphAttrHGrid, kZnParagraphSwitchHGrid>>("Field.SetRangeHGrid"), kParagraphs, "hgrid"),
    EffectiveRange(585, Op<&GetParagraphSwitch<kZnParagraphAttrHGrid, kZnParagraphSwitchHGrid, &ZnParagraph::GetHGrid, true>>("Field.RangeEffectiveHGrid"),
                   Op<&SetParagraphSwitch<kZnParagraphAttrHGrid, kZnParagraphSwitchHGrid>>("Field.SetRangeHGrid"), kParagraphs, "hgrid"),
    PlainRange(586, Op<&GetParagraphSwitch<kZnParagraphAttrVGrid, kZnParagraphSwitchVGrid, &ZnParagraph::GetVGrid, false>>("Field.RangeVGrid"),
               Op<&SetParagraphSwitch<kZnParagraphAttrVGrid, kZnParagraphSwitchVGrid>>("Field.SetRangeVGrid"), kParagraphs, "vgrid"),
    EffectiveRange(586, Op<&GetParagraphSwitch<kZnParagraphAttrVGrid, kZnParagraphSwitchVGrid, &ZnParagraph::GetVGrid, true>>("Field.RangeEffectiveVGrid"),
                   Op<&SetParagraphSwitch<kZnParagraphAttrVGrid, kZnParagraphSwitchVGrid>>("Field.SetRangeVGrid"), kParagraphs, "vgrid"),
    PlainRange(548, Op<&GetParagraphSwitch<kZnParagraphAttrDontWrap, kZnParagraphSwitchDontWrap, &ZnParagraph::GetDontWrap, false>>("Field.RangeDontWrap"),
               Op<&SetParagraphSwitch<kZnParagraphAttrDontWrap, kZnParagraphSwitchDontWrap>>("Field.SetRangeDontWrap"), kParagraphs, "dontwrap"),
    EffectiveRange(548, Op<&GetParagraphSwitch<kZnParagraphAttrDontWrap, kZnParagraphSwitchDontWrap, &ZnParagraph::GetDontWrap, true>>("Field.RangeEffectiveDontWrap"),
                   Op<&SetParagraphSwitch<kZnParagraphAttrDontWrap, kZnParagraphSwitchDontWrap>>("Field.SetRangeDontWrap"), kParagraphs, "dontwrap"),
    Any(271, Op<&GetHidden<false>>("Field.RangeHidden"), Op<&SetHidden<false>>("Field.SetRangeHidden"), kParagraphs,
        "hidden"),
    Any(272, Op<&GetHidden<true>>("Field.RangeVis"), Op<&SetHidden<true>>("Field.SetRangeVis"), kParagraphs, "vis"),
};

}  // namespace

// Linked to the control's property table through its first member. The row count is computed from
// the array, so adding a row above needs no change here.
const ZnPropertyTable kZnFieldRangePropertyTable = {&kZnControlPropertyTable, sizeof kRangeRows / sizeof kRangeRows[0],
                                                    kRangeRows};
