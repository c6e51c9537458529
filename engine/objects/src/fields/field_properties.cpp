// The field's property table (the rows that address the whole field), the
// value types of its rows, the procedures its setters run (style, lock,
// shared text, list behaviour, tab stops), and the field's overrides of the
// common setters, each followed by a relayout that keeps the scroll.
#include <cstring>
#include <new>

#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "fields/field_range_properties.h"
#include "fields/formats/format_properties.h"
#include "objects/field.h"
#include "objects/per_card_data.h"
#include "objects/scrollbar.h"
#include "properties/property_rows.h"
#include "properties/property_table.h"
#include "properties/property_types.h"
#include "script/exec_context_ops.h"
#include "script/property_descriptors.h"

namespace {

using namespace zn_property_rows;

constexpr uint32_t kPropertyText = 568;

// The adapters below call straight through the result without a null check, so these rows may only
// run on a target whose object is a field.
ZnField* Of(const ZnPropertyTarget& target) { return ZnField::From(target.object); }

// A block of count items for a list the property road frees.
template <typename T>
T* AllocateItems(size_t count) {
  // Failure comes back as a null pointer and the context is left alone. The caller has to report
  // it, either by calling Failed itself or, as StoreRanges does, by returning false to a caller
  // that calls it.
  void* block = nullptr;
  return ZnMemoryAllocate(count * sizeof(T), &block) ? static_cast<T*>(block) : nullptr;
}

// Turns a failed step into a plain error status. The pending error is dropped first, so the status
// set here is what the caller is left with.
void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// Hands out the text a format operation built (mutable), or fails when
// building it did.
bool HandOutText(ZnExecContext& context, bool ok, ZnStringRef text, ZnValueRef* r_value) {
  // Takes over text in the failing case too: when building went wrong, the copy is skipped by the
  // short circuit and the half-built string, if there is one, is released here. Callers must not
  // touch text afterwards. The caller's r_value is written only on success.
  ZnStringRef result = nullptr;
  if (!ok || !ZnStringCopyAndRelease(text, &result)) {
    if (!ok && text != nullptr) ZnValueRelease(text);
    Failed(context);
    return false;
  }
  *r_value = result;
  return true;
}

// The free operation of a counted list record: its array goes, and the
// record is left empty.
template <typename Record, int32_t* Record::*kItems>
void FreeListRecord(ZnExecContext&, void* record) {
  // The record arrives as untyped memory, so it is copied into a real Record and back rather than
  // accessed through a cast pointer. Writing the emptied value back means that a second free of
  // the same record finds a null array and does nothing.
  Record value;
  std::memcpy(&value, record, sizeof value);
  if (value.*kItems != nullptr) ZnMemoryDeallocate(value.*kItems);
  value = {0, nullptr};
  std::memcpy(record, &value, sizeof value);
}

// ---- Value types -------------------------------------------------------------------------------

constexpr ZnExecEnumEntry kFieldStyleEntries[] = {{"scrolling", 0, false},
                                                  {"rectangle", 1, false},
                                                  {"transparent", 2, false},
                                                  {"shadow", 3, false},
                                                  {"opaque", 4, false}};
// The 5 has to match the number of entries above. The entry numbers are the ones ZnField::GetStyle
// answers and ZnField::SetStyle tests for, so the three must change together.
const ZnExecEnumTypeInfo kFieldStyleType = {"Interface.FieldStyle", 5, kFieldStyleEntries};

constexpr ZnExecEnumEntry kCursorMovementEntries[] = {
    {"default", 0, false}, {"visual", 1, false}, {"logical", 2, false}};
const ZnExecEnumTypeInfo kCursorMovementType = {"Interface.CursorMovement", 3, kCursorMovementEntries};

// The direction is a signed number in the field but travels as an unsigned enum value. "auto" is
// -1, carried as 4294967295; GetTextDirection makes the same cast, and SetTextDirection casts back
// to -1 before storing it.
constexpr ZnExecEnumEntry kTextDirectionEntries[] = {
    {"auto", static_cast<uint32_t>(-1), false}, {"rtl", 1, false}, {"ltr", 0, false}};
const ZnExecEnumTypeInfo kTextDirectionType = {"Interface.TextDirection", 3, kTextDirectionEntries};

// "Interface.FieldRanges": pairs of numbers, one pair a line. The record
// owns its array (freed by the type's free operation).
struct FieldRanges {
  // Counts pairs, not integers: the array holds twice as many numbers. Two ranges give count 2 and
  // four integers.
  uint32_t count;
  int32_t* pairs;
};

// Flattens the ranges into a newly allocated array that the record then owns. For example (3,7)
// and (10,12) become 3, 7, 10, 12 with count 2. No ranges give count 0 and a null array, with
// nothing allocated. When allocation fails the record is not written, and the caller must report
// the error.
bool StoreRanges(const std::vector<std::pair<int32_t, int32_t>>& ranges, void* r_record) {
  FieldRanges value = {0, nullptr};
  if (!ranges.empty()) {
    value.pairs = AllocateItems<int32_t>(ranges.size() * 2);
    if (value.pairs == nullptr) return false;
    for (size_t i = 0; i < ranges.size(); ++i) {
      value.pairs[2 * i] = ranges[i].first;
      value.pairs[2 * i + 1] = ranges[i].second;
    }
    value.count = static_cast<uint32_t>(ranges.size());
  }
  std::memcpy(r_record, &value, sizeof value);
  return true;
}

// Reads one "first,second" pair from each line. "3,7\n\n10,12" gives (3,7) and (10,12). The pairs
// are gathered in a vector first, so a bad line part way through fails the whole text with no
// array allocated and the record untouched.
bool ParseRanges(ZnExecContext& context, ZnStringRef text, void* r_record) {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  const uint32_t length = ZnStringGetLength(text);
  uint32_t from = 0;
  while (from < length) {
    uint32_t to = from;
    while (to < length && ZnStringGetCharAtIndex(text, to) != '\n') to += 1;
    // An empty line is skipped rather than refused, so a trailing newline or a blank line between
    // pairs does no harm.
    if (to > from) {
      uint32_t comma = from;
      while (comma < to && ZnStringGetCharAtIndex(text, comma) != ',') comma += 1;
      // Both start as null because the chain below stops at its first failure. The releases after
      // it then free only the substrings that were really made.
      ZnStringRef first = nullptr;
      ZnStringRef second = nullptr;
      int32_t a = 0;
      int32_t b = 0;
      // A line without a comma fails here, before any substring is made. For "10,12" starting at
      // 0, comma is 2 and to is 5, so the first part has length 2 and the second starts at 3 with
      // length 5 - 2 - 1 = 2. Only the first comma splits the line; whatever follows it must parse
      // as one number.
      const bool ok = comma < to && ZnStringCopySubstring(text, from, comma - from, &first) &&
                      ZnStringCopySubstring(text, comma + 1, to - comma - 1, &second) &&
                      ZnUtilStringToInt32(first, &a) && ZnUtilStringToInt32(second, &b);
      if (first != nullptr) ZnValueRelease(first);
      if (second != nullptr) ZnValueRelease(second);
      if (!ok) {
        Failed(context);
        return false;
      }
      ranges.emplace_back(a, b);
    }
    // Steps over the newline. On the last line to equals length, so from ends up past the end and
    // the loop stops.
    from = to + 1;
  }
  if (!StoreRanges(ranges, r_record)) {
    Failed(context);
    return false;
  }
  return true;
}

// Writes the form ParseRanges reads, so a value that is fetched can be set again. An empty record
// gives an empty string.
bool FormatRanges(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  FieldRanges value;
  std::memcpy(&value, record, sizeof value);
  ZnStringRef text = nullptr;
  bool ok = ZnStringCreateMutable(0, &text);
  // The newline goes in front of each pair but the first, which leaves none at the end. A failed
  // step clears ok and ends the loop, and HandOutText then cleans up the unfinished string.
  for (uint32_t i = 0; ok && i < value.count; ++i) {
    ZnStringRef line = nullptr;
    ok = ZnStringFormat(&line, i == 0 ? "%d,%d" : "\n%d,%d", value.pairs[2 * i], value.pairs[2 * i + 1]) &&
         ZnStringAppend(text, line);
    // Released on each pass, also when the append failed, since the text built so far does not
    // depend on this reference.
    if (line != nullptr) ZnValueRelease(line);
  }
  return HandOutText(context, ok, text, r_value);
}

// The size given here is that of the record alone. The array behind it is a separate block, which
// is why the type needs a free operation.
const ZnExecCustomTypeInfo kFieldRangesType = {"Interface.FieldRanges", sizeof(FieldRanges), ParseRanges,
                                               FormatRanges, FreeListRecord<FieldRanges, &FieldRanges::pairs>};

// "Interface.FieldTabAlignments": the names of the codes, joined by commas.
struct TabAlignments {
  // Here one count stands for one code, unlike FieldRanges, where it stands for two numbers.
  uint32_t count;
  int32_t* codes;
};

// The position in this array is the code that is stored, so the order must not change: "center" is
// 1 both when read and when written.
constexpr const char* kAlignmentNames[] = {"left", "center", "right", "justify"};

// Turns names separated by commas into codes, ignoring case: "Left,right" gives 0 and 2. One
// unknown name fails the whole list, and the record is written only at the very end, once all the
// names are known and the array is allocated.
bool ParseAlignments(ZnExecContext& context, ZnStringRef text, void* r_record) {
  std::vector<int32_t> codes;
  const uint32_t length = ZnStringGetLength(text);
  uint32_t from = 0;
  while (from < length) {
    uint32_t to = from;
    while (to < length && ZnStringGetCharAtIndex(text, to) != ',') to += 1;
    // -1 means that no name has matched yet. The loop condition also tests it, so the search stops
    // at the first match.
    int32_t code = -1;
    for (int32_t i = 0; i < 3 && code < 0; ++i) {
      if (ZnStringSubstringIsEqualTo(text, {from, to - from}, ZnSTR(kAlignmentNames[i]), kZnStringOptionCaseless))
        code = i;
    }
    // An empty piece between two commas matches no name and fails here, as in "left,,right". A
    // single comma at the very end is accepted, because from then equals length and the loop ends
    // before an empty piece is looked at.
    if (code < 0) {
      Failed(context);
      return false;
    }
    codes.push_back(code);
    from = to + 1;
  }
  TabAlignments value = {0, nullptr};
  // An empty text never reaches the allocation: it yields count 0 and a null array, the same empty
  // record that GetTabAlign makes for a field without alignments.
  if (!codes.empty()) {
    value.codes = AllocateItems<int32_t>(codes.size());
    if (value.codes == nullptr) {
      Failed(context);
      return false;
    }
    std::memcpy(value.codes, codes.data(), codes.size() * sizeof(int32_t));
    value.count = static_cast<uint32_t>(codes.size());
  }
  std::memcpy(r_record, &value, sizeof value);
  return true;
}

bool FormatAlignments(ZnExecContext& context, const void* record, ZnValueRef* r_value) {
  TabAlignments value;
  std::memcpy(&value, record, sizeof value);
  ZnStringRef text = nullptr;
  bool ok = ZnStringCreateMutable(0, &text);
  for (uint32_t i = 0; ok && i < value.count; ++i) {
    const int32_t code = value.codes[i];
    // Guards the array lookup below against codes outside the four names. This exit does not pass
    // through HandOutText, so it has to release the text itself.
    if (code < 0 || code > 3) {
      ZnValueRelease(text);
      context.status = kZnExecStatusError;
      return false;
    }
    // The comma is added before each name but the first, so codes 0, 2 come out as "left,right".
    ok = (i == 0 || ZnStringAppendChar(text, ',')) && ZnStringAppend(text, ZnSTR(kAlignmentNames[code]));
  }
  return HandOutText(context, ok, text, r_value);
}

const ZnExecCustomTypeInfo kTabAlignmentsType = {"Interface.FieldTabAlignments", sizeof(TabAlignments),
                                                 ParseAlignments, FormatAlignments,
                                                 FreeListRecord<TabAlignments, &TabAlignments::codes>};

// ---- Text formats ------------------------------------------------------------------------------

template <bool Effective>
void GetHtmlText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  // These rows address the whole field, so the range runs from 0 to kZnTextNone, as in the other
  // text getters here. Effective is fixed by the template argument, which lets one body serve both
  // the plain and the effective row.
  ZnFieldGetHtmlText(context, Of(target), target.part, 0, kZnTextNone, Effective, r_value);
}
void GetRtfText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnFieldGetRtfText(context, Of(target), target.part, 0, kZnTextNone, r_value);
}
template <bool Formatted, bool Effective>
void GetStyledText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef* r_value) {
  ZnFieldGetStyledText(context, Of(target), target.part, 0, kZnTextNone, Formatted, Effective, r_value);
}
template <ZnTextFormat Format>
void SetFormatText(ZnExecContext& context, const ZnPropertyTarget& target, ZnValueRef value) {
  // The format is a template argument, so the HTML, RTF and styled rows share this setter and
  // differ only in which instance they name.
  ZnFieldSetFormattedText(context, Of(target), target.part, true, 0, 0, Format, value);
}

// ---- Adapters ----------------------------------------------------------------------------------

template <uint32_t Bit>
void GetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->HasFlag(Bit);
}
// A flag whose change needs nothing else, or the given relayout.
template <uint32_t Bit, ZnField::RelayoutKind Kind>
void SetFlag(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  // The result, whether the bit changed, is not needed here. Rows with R::kNone only store the
  // flag; the others relayout, and only when the bit really changed.
  Of(target)->ChangeFlagAndRelayout(Bit, on, Kind);
}
// For flags whose setter has more to do than change one bit, such as forcing another flag or
// swapping text. Those members run their own relayout, so none is added here.
template <void (ZnField::*Set)(bool)>
void SetWith(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  (Of(target)->*Set)(on);
}

void GetDontWrap(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->HasFlag(kZnFieldFlagDontWrap);
}
void SetLockText(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  // Goes through SetLockFlag rather than ChangeFlagAndRelayout, because locking also has to deal
  // with the text cursor, the focus and the scrollbars.
  Of(target)->SetLockFlag(kZnFieldFlagLockText, on);
}

void GetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_style) { *r_style = Of(target)->GetStyle(); }
void SetStyle(ZnExecContext&, const ZnPropertyTarget& target, uint32_t style) { Of(target)->SetStyle(style); }

// The field stores the opposite of this property: the bit means no auto hilite. Getter and setter
// each negate, so a field without the bit answers true.
void GetAutoHilite(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = !Of(target)->HasFlag(kZnFieldFlagNoAutoHilite);
}
void SetAutoHilite(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->SetFlagBits(!on, kZnFieldFlagNoAutoHilite);
}

void GetFirstIndent(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_indent) {
  *r_indent = Of(target)->GetFirstIndent();
}
void SetFirstIndent(ZnExecContext&, const ZnPropertyTarget& target, int32_t indent) {
  // The cast narrows to the 16 bits the field stores. The table row is declared kInt16 to match,
  // and the two should stay in step.
  Of(target)->SetFirstIndentAndRelayout(static_cast<int16_t>(indent));
}

void GetWideMargins(ZnExecContext&, const ZnPropertyTarget& target, bool* r_on) {
  *r_on = Of(target)->GetWideMargins();
}

void GetHScroll(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_scroll) {
  *r_scroll = Of(target)->GetHScroll();
}
void SetHScroll(ZnExecContext& context, const ZnPropertyTarget& target, int32_t scroll) {
  Of(target)->SetHScrollProperty(context, scroll);
}
void GetVScroll(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_scroll) {
  *r_scroll = Of(target)->GetVScroll();
}
void SetVScroll(ZnExecContext& context, const ZnPropertyTarget& target, int32_t scroll) {
  Of(target)->SetVScrollProperty(context, scroll);
}

// The getter of these rows just reads a flag, but the setter has to go through SetScrollbarFlag,
// since the scrollbar is an object of its own that comes and goes with the flag.
template <bool Horizontal>
void SetScrollbar(ZnExecContext&, const ZnPropertyTarget& target, bool on) {
  Of(target)->SetScrollbarFlag(Horizontal, on);
}

void GetScrollbarWidth(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_width) {
  *r_width = Of(target)->GetScrollbarWidth();
}
void SetScrollbarWidth(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t width) {
  // The field stores the width in 16 bits, which is why the row is declared kUInt16.
  Of(target)->SetScrollbarWidthAndRelayout(context, static_cast<uint16_t>(width));
}

void GetFormattedWidth(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_width) {
  *r_width = Of(target)->GetFormattedWidth();
}
void GetFormattedHeight(ZnExecContext&, const ZnPropertyTarget& target, int32_t* r_height) {
  *r_height = Of(target)->GetFormattedHeight();
}

void GetCursorMovement(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_movement) {
  *r_movement = static_cast<uint32_t>(Of(target)->GetCursorMovement());
}
void SetCursorMovement(ZnExecContext&, const ZnPropertyTarget& target, uint32_t movement) {
  Of(target)->SetCursorMovement(static_cast<int32_t>(movement));
}

void GetTextDirection(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_direction) {
  *r_direction = static_cast<uint32_t>(Of(target)->GetTextDirection());
}
void SetTextDirection(ZnExecContext&, const ZnPropertyTarget& target, uint32_t direction) {
  // The field's own setter only gets the value here; the relayout is added by this adapter. It
  // goes to the top instead of keeping the scroll, as the alignment setters below do.
  ZnField* field = Of(target);
  field->SetTextDirection(static_cast<int32_t>(direction));
  field->RelayoutIfOpen(ZnField::RelayoutKind::kToTop);
}

// The card's text through one of the exports.
using Export = bool (ZnField::*)(uint32_t, int32_t, int32_t, ZnStringRef*);

template <Export Text>
void GetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_text) {
  // The export is chosen at compile time through the template argument, so plain, labelled and
  // formatted text share this one getter and the UTF-16 one below.
  if (!(Of(target)->*Text)(target.part, 0, kZnTextNone, r_text)) Failed(context);
}

template <Export Text>
void GetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef* r_data) {
  ZnStringRef text = nullptr;
  if (!(Of(target)->*Text)(target.part, 0, kZnTextNone, &text)) {
    Failed(context);
    return;
  }
  // The exported string is only a step on the way to the data, so it is released before the result
  // is checked and is freed on both outcomes.
  const bool encoded = ZnStringEncode(text, kZnStringEncodingUTF16, false, r_data);
  ZnValueRelease(text);
  if (!encoded) Failed(context);
}

void SetText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  // Passes the text in as lines (kZnFieldTextLines). SetFormattedText below uses
  // kZnFieldTextParagraphs and adds a relayout, so the two are not interchangeable.
  if (!Of(target)->SetText(target.part, text, kZnFieldTextLines)) Failed(context);
}

void SetUnicodeText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = nullptr;
  // A null value is refused before decoding and reported like data that cannot be decoded; the
  // field's text is then left as it was.
  if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    Failed(context);
    return;
  }
  // SetText reports its own failure in the context, so the decoded string is released afterwards
  // without looking at the outcome.
  SetText(context, target, text);
  ZnValueRelease(text);
}

void SetFormattedText(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef text) {
  ZnField* field = Of(target);
  if (!field->SetText(target.part, text, kZnFieldTextParagraphs)) {
    Failed(context);
    return;
  }
  field->RelayoutIfOpen(ZnField::RelayoutKind::kKeepingScroll);
}

void SetUnicodeFormattedText(ZnExecContext& context, const ZnPropertyTarget& target, ZnDataRef data) {
  ZnStringRef text = nullptr;
  if (data == nullptr || !ZnStringDecode(data, kZnStringEncodingUTF16, false, &text)) {
    Failed(context);
    return;
  }
  // Shares SetFormattedText with the string row, so the UTF-16 form gets the same paragraph
  // handling and the same relayout.
  SetFormattedText(context, target, text);
  ZnValueRelease(text);
}

void GetLabel(ZnExecContext& context, const ZnPropertyTarget& target, ZnStringRef* r_label) {
  if (!ZnStringCopy(Of(target)->GetLabel(), r_label)) Failed(context);
}
void SetLabel(ZnExecContext&, const ZnPropertyTarget& target, ZnStringRef label) { Of(target)->SetLabel(label); }

void GetEncoding(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_encoding) {
  *r_encoding = Of(target)->GetEncoding();
}

void GetHilitedLines(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, int32_t** r_items) {
  // Copies the line numbers into a block of signed integers for the property road. The count and
  // pointer are cleared before the first possible exit, so an empty result and a failed allocation
  // both leave a valid empty list.
  const std::vector<uint32_t> lines = Of(target)->SaveHilitedLines();
  *r_count = 0;
  *r_items = nullptr;
  if (lines.empty()) return;
  auto* items = AllocateItems<int32_t>(lines.size());
  if (items == nullptr) {
    Failed(context);
    return;
  }
  for (size_t i = 0; i < lines.size(); ++i) items[i] = static_cast<int32_t>(lines[i]);
  *r_count = static_cast<uint32_t>(lines.size());
  *r_items = items;
}

void SetHilitedLines(ZnExecContext&, const ZnPropertyTarget& target, uint32_t count, const int32_t* items) {
  ZnField* field = Of(target);
  // Line hilites belong to open fields with list behaviour. On another field the request is
  // ignored without an error.
  if (!field->IsOpen() || !field->HasFlag(kZnFieldFlagListBehavior)) return;
  std::vector<uint32_t> numbers;
  // Negative numbers become 0 before the conversion to unsigned, since -1 would otherwise turn
  // into 4294967295. A list of 3, -2 is passed on as 3, 0, with the count unchanged.
  for (uint32_t i = 0; i < count; ++i) numbers.push_back(items[i] > 0 ? static_cast<uint32_t>(items[i]) : 0);
  field->SetHilitedLines(numbers.data(), count, true);
  field->RedrawAll();
}

void GetFlaggedRanges(ZnExecContext& context, const ZnPropertyTarget& target, void* r_record) {
  std::vector<std::pair<int32_t, int32_t>> ranges;
  ZnField* field = Of(target);
  // The target's part is resolved to a card id first, because the flagged ranges belong to the
  // text of one card. SetFlaggedRanges resolves it the same way.
  field->GetFlaggedRanges(field->ResolveCardId(target.part), &ranges);
  if (!StoreRanges(ranges, r_record)) Failed(context);
}

void SetFlaggedRanges(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  FieldRanges value;
  std::memcpy(&value, record, sizeof value);
  std::vector<std::pair<int32_t, int32_t>> ranges;
  // The pairs are copied into the vector and the record is only read, so its array stays with the
  // caller, to be freed by the type's free operation.
  for (uint32_t i = 0; i < value.count; ++i) ranges.emplace_back(value.pairs[2 * i], value.pairs[2 * i + 1]);
  ZnField* field = Of(target);
  field->SetFlaggedRanges(field->ResolveCardId(target.part), ranges);
}

template <bool Widths>
void GetTabList(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, int32_t** r_items) {
  uint16_t count = 0;
  // The field keeps stops as positions measured from the left. tabstops hands them out as they
  // are, tabwidths as the distance from one stop to the next.
  const uint16_t* stops = Of(target)->GetOwnTabStops(&count);
  *r_count = 0;
  *r_items = nullptr;
  if (count == 0 || stops == nullptr) return;
  auto* items = AllocateItems<int32_t>(count);
  if (items == nullptr) {
    Failed(context);
    return;
  }
  // Starting from 0 makes the first width equal to the first stop. Stops 50, 120, 200 give the
  // widths 50, 70, 80.
  int32_t previous = 0;
  for (uint16_t i = 0; i < count; ++i) {
    items[i] = Widths ? stops[i] - previous : stops[i];
    previous = stops[i];
  }
  *r_count = count;
  *r_items = items;
}

template <bool Widths>
void SetTabList(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t count, const int32_t* items) {
  // Widths tells the field how to read the numbers. Turning them into positions is left to
  // SetTabList, which both rows share.
  Of(target)->SetTabList(context, Widths, items, count);
}

void GetTabAlign(ZnExecContext& context, const ZnPropertyTarget& target, void* r_record) {
  uint16_t count = 0;
  // The codes belong to the field, so they are copied into a block that the record can own and
  // free without touching the field. If the allocation fails, the function leaves before the
  // record is written.
  const int32_t* codes = Of(target)->GetTabAlignments(&count);
  TabAlignments value = {0, nullptr};
  if (count > 0 && codes != nullptr) {
    value.codes = AllocateItems<int32_t>(count);
    if (value.codes == nullptr) {
      Failed(context);
      return;
    }
    std::memcpy(value.codes, codes, count * sizeof(int32_t));
    value.count = count;
  }
  std::memcpy(r_record, &value, sizeof value);
}

void SetTabAlign(ZnExecContext&, const ZnPropertyTarget& target, const void* record) {
  TabAlignments value;
  std::memcpy(&value, record, sizeof value);
  ZnField* field = Of(target);
  // The count is limited to 65535 before the cast. Without the limit, a count of 65536 would wrap
  // to 0.
  field->SetTabAlignments(value.codes, static_cast<uint16_t>(value.count > 65535 ? 65535 : value.count));
  field->RelayoutIfOpen(ZnField::RelayoutKind::kToTop);
}

void GetPageHeights(ZnExecContext& context, const ZnPropertyTarget& target, uint32_t* r_count, int32_t** r_items) {
  const std::vector<int32_t> heights = Of(target)->GetPageHeights();
  *r_count = 0;
  *r_items = nullptr;
  if (heights.empty()) return;
  auto* items = AllocateItems<int32_t>(heights.size());
  if (items == nullptr) {
    Failed(context);
    return;
  }
  std::memcpy(items, heights.data(), heights.size() * sizeof(int32_t));
  *r_count = static_cast<uint32_t>(heights.size());
  *r_items = items;
}

void GetPageRanges(ZnExecContext& context, const ZnPropertyTarget& target, void* r_record) {
  if (!StoreRanges(Of(target)->GetPageRanges(), r_record)) Failed(context);
}

// Writes through the pointer it is given and leaves that pointer in place, so the optional value
// is always present: a field reports an alignment even if none was set by script.
void GetTextAlignPlain(ZnExecContext&, const ZnPropertyTarget& target, uint32_t** x_align) {
  **x_align = Of(target)->GetFlags() & kZnObjectFlagTextAlign;
}
void GetTextAlignEffective(ZnExecContext&, const ZnPropertyTarget& target, uint32_t* r_align) {
  *r_align = Of(target)->GetFlags() & kZnObjectFlagTextAlign;
}
// The pointer is handed on as it comes, so what a missing value means is decided by the field's
// SetTextAlign. The relayout goes to the top and runs whether or not the alignment changed.
void SetTextAlign(ZnExecContext& context, const ZnPropertyTarget& target, const uint32_t* align) {
  ZnField* field = Of(target);
  field->SetTextAlign(context, align);
  field->RelayoutIfOpen(ZnField::RelayoutKind::kToTop);
}

using R = ZnField::RelayoutKind;

// Each row ties a property number and a value type to its getter and setter. Both serves the plain
// and the effective form alike; where the two differ, as for 570, 572, 573 and 296, there is one
// Plain and one Effective row with the same number. The value type must fit the adapter's
// parameters, and kReadOnly takes the place of the setter.
const ZnObjectPropertyInfo kFieldRows[] = {
    Both(546, kBool, nullptr, Op<&GetFlag<kZnFieldFlagAutoTab>>("Field.AutoTab"),
         Op<&SetFlag<kZnFieldFlagAutoTab, R::kNone>>("Field.SetAutoTab"), "autotab"),
    Both(547, kBool, nullptr, Op<&GetFlag<kZnFieldFlagDontSearch>>("Field.DontSearch"),
         Op<&SetFlag<kZnFieldFlagDontSearch, R::kNone>>("Field.SetDontSearch"), "dontsearch"),
    Both(548, kBool, nullptr, Op<&GetDontWrap>("Field.DontWrap"), Op<&SetWith<&ZnField::SetDontWrap>>("Field.SetDontWrap"),
         "dontwrap"),
    Both(549, kBool, nullptr, Op<&GetFlag<kZnFieldFlagFixedLineHeight>>("Field.FixedLineHeight"),
         Op<&SetFlag<kZnFieldFlagFixedLineHeight, R::kKeepingScroll>>("Field.SetFixedLineHeight"), "fixedlineheight"),
    Both(552, kBool, nullptr, Op<&GetFlag<kZnFieldFlagLockText>>("Field.LockText"), Op<&SetLockText>("Field.SetLockText"),
         "locktext"),
    Both(553, kBool, nullptr, Op<&GetFlag<kZnFieldFlagSharedText>>("Field.SharedText"),
         Op<&SetWith<&ZnField::SetSharedText>>("Field.SetSharedText"), "sharedtext"),
    Both(554, kBool, nullptr, Op<&GetFlag<kZnFieldFlagShowLines>>("Field.ShowLines"),
         Op<&SetFlag<kZnFieldFlagShowLines, R::kLight>>("Field.SetShowLines"), "showlines"),
    Both(585, kBool, nullptr, Op<&GetFlag<kZnFieldFlagHGrid>>("Field.HGrid"),
         Op<&SetFlag<kZnFieldFlagHGrid, R::kKeepingScroll>>("Field.SetHGrid"), "hgrid"),
    Both(586, kBool, nullptr, Op<&GetFlag<kZnFieldFlagVGrid>>("Field.VGrid"), Op<&SetWith<&ZnField::SetVGrid>>("Field.SetVGrid"),
         "vgrid"),
    Both(456, kEnum, &kFieldStyleType, Op<&GetStyle>("Field.Style"), Op<&SetStyle>("Field.SetStyle"), "style"),
    Both(460, kBool, nullptr, Op<&GetAutoHilite>("Field.AutoHilite"), Op<&SetAutoHilite>("Field.SetAutoHilite"),
         "autohilite"),
    Both(459, kBool, nullptr, Op<&GetFlag<kZnFieldFlagAutoArm>>("Field.AutoArm"),
         Op<&SetFlag<kZnFieldFlagAutoArm, R::kNone>>("Field.SetAutoArm"), "autoarm"),
    Both(551, kInt16, nullptr, Op<&GetFirstIndent>("Field.FirstIndent"), Op<&SetFirstIndent>("Field.SetFirstIndent"),
         "firstindent"),
    Both(550, kBool, nullptr, Op<&GetWideMargins>("Field.WideMargins"),
         Op<&SetWith<&ZnField::SetWideMargins>>("Field.SetWideMargins"), "widemargins"),
    Both(560, kInt32, nullptr, Op<&GetHScroll>("Field.HScroll"), Op<&SetHScroll>("Field.SetHScroll"), "hscroll"),
    Both(561, kInt32, nullptr, Op<&GetVScroll>("Field.VScroll"), Op<&SetVScroll>("Field.SetVScroll"), "vscroll"),
    Both(562, kBool, nullptr, Op<&GetFlag<kZnControlFlagHScrollbar>>("Field.HScrollbar"),
         Op<&SetScrollbar<true>>("Field.SetHScrollbar"), "hscrollbar"),
    Both(563, kBool, nullptr, Op<&GetFlag<kZnControlFlagVScrollbar>>("Field.VScrollbar"),
         Op<&SetScrollbar<false>>("Field.SetVScrollbar"), "vscrollbar"),
    Both(566, kUInt16, nullptr, Op<&GetScrollbarWidth>("Field.ScrollbarWidth"),
         Op<&SetScrollbarWidth>("Field.SetScrollbarWidth"), "scrollbarwidth"),
    Both(557, kInt16, nullptr, Op<&GetFormattedWidth>("Field.FormattedWidth"), kReadOnly, "formattedwidth"),
    Both(558, kInt16, nullptr, Op<&GetFormattedHeight>("Field.FormattedHeight"), kReadOnly, "formattedheight"),
    Both(567, kBool, nullptr, Op<&GetFlag<kZnFieldFlagListBehavior>>("Field.ListBehavior"),
         Op<&SetWith<&ZnField::SetListBehavior>>("Field.SetListBehavior"), "listbehavior"),
    Both(578, kBool, nullptr, Op<&GetFlag<kZnFieldFlagMultipleHilites>>("Field.MultipleHilites"),
         Op<&SetFlag<kZnFieldFlagMultipleHilites, R::kNone>>("Field.SetMultipleHilites"), "multiplehilites"),
    Both(579, kBool, nullptr, Op<&GetFlag<kZnFieldFlagNoncontiguousHilites>>("Field.NoncontiguousHilites"),
         Op<&SetFlag<kZnFieldFlagNoncontiguousHilites, R::kNone>>("Field.SetNoncontiguousHilites"),
         "noncontiguoushilites"),
    Both(641, kEnum, &kCursorMovementType, Op<&GetCursorMovement>("Field.CursorMovement"),
         Op<&SetCursorMovement>("Field.SetCursorMovement"), "cursorMovement"),
    Both(642, kEnum, &kTextDirectionType, Op<&GetTextDirection>("Field.TextDirection"),
         Op<&SetTextDirection>("Field.SetTextDirection"), "textdirection"),
    Both(kPropertyText, kString, nullptr, Op<&GetText<&ZnField::ExportPlainText>>("Field.Text"),
         Op<&SetText>("Field.SetText"), "text"),
    Both(569, kData, nullptr, Op<&GetUnicodeText<&ZnField::ExportPlainText>>("Field.UnicodeText"),
         Op<&SetUnicodeText>("Field.SetUnicodeText"), "unicodetext"),
    Both(574, kString, nullptr, Op<&GetText<&ZnField::ExportLabelledText>>("Field.PlainText"), kReadOnly,
         "plaintext"),
    Both(575, kData, nullptr, Op<&GetUnicodeText<&ZnField::ExportLabelledText>>("Field.UnicodePlainText"), kReadOnly,
         "unicodeplaintext"),
    Both(576, kString, nullptr, Op<&GetText<&ZnField::ExportFormattedText>>("Field.FormattedText"),
         Op<&SetFormattedText>("Field.SetFormattedText"), "formattedtext"),
    Both(577, kData, nullptr, Op<&GetUnicodeText<&ZnField::ExportFormattedText>>("Field.UnicodeFormattedText"),
         Op<&SetUnicodeFormattedText>("Field.SetUnicodeFormattedText"), "unicodeformattedtext"),
    Plain(570, kAny, nullptr, Op<&GetHtmlText<false>>("Field.HtmlText"),
          Op<&SetFormatText<ZnTextFormat::kHtml>>("Field.SetHtmlText"), "htmltext"),
    Effective(570, kAny, nullptr, Op<&GetHtmlText<true>>("Field.EffectiveHtmlText"),
              Op<&SetFormatText<ZnTextFormat::kHtml>>("Field.SetHtmlText"), "htmltext"),
    Both(571, kAny, nullptr, Op<&GetRtfText>("Field.RtfText"), Op<&SetFormatText<ZnTextFormat::kRtf>>("Field.SetRtfText"),
         "rtftext"),
    Plain(572, kAny, nullptr, Op<&GetStyledText<false, false>>("Field.StyledText"),
          Op<&SetFormatText<ZnTextFormat::kStyled>>("Field.SetStyledText"), "styledtext"),
    Effective(572, kAny, nullptr, Op<&GetStyledText<false, true>>("Field.EffectiveStyledText"),
              Op<&SetFormatText<ZnTextFormat::kStyled>>("Field.SetStyledText"), "styledtext"),
    Plain(573, kAny, nullptr, Op<&GetStyledText<true, false>>("Field.FormattedStyledText"), kReadOnly,
          "formattedstyledtext"),
    Effective(573, kAny, nullptr, Op<&GetStyledText<true, true>>("Field.EffectiveFormattedStyledText"), kReadOnly,
              "formattedstyledtext"),
    Both(493, kString, nullptr, Op<&GetLabel>("Field.Label"), Op<&SetLabel>("Field.SetLabel"), "label"),
    Both(582, kBool, nullptr, Op<&GetFlag<kZnFieldFlagToggleHilites>>("Field.ToggleHilites"),
         Op<&SetFlag<kZnFieldFlagToggleHilites, R::kNone>>("Field.SetToggleHilites"), "togglehilites"),
    Both(583, kBool, nullptr, Op<&GetFlag<kZnFieldFlagThreeDHilite>>("Field.ThreeDHilite"),
         Op<&SetFlag<kZnFieldFlagThreeDHilite, R::kLight>>("Field.SetThreeDHilite"), "threedhilite"),
    Both(607, kEnum, &kZnEncodingType, Op<&GetEncoding>("Field.Encoding"), kReadOnly, "encoding"),
    Both(580, kIntegerItems, nullptr, Op<&GetHilitedLines>("Field.HilitedLines"),
         Op<&SetHilitedLines>("Field.SetHilitedLines"), "hilitedline"),
    Both(604, kCustom, &kFieldRangesType, Op<&GetFlaggedRanges>("Field.FlaggedRanges"),
         Op<&SetFlaggedRanges>("Field.SetFlaggedRanges"), "flaggedranges"),
    Both(581, kIntegerItems, nullptr, Op<&GetTabList<false>>("Field.TabStops"), Op<&SetTabList<false>>("Field.SetTabStops"),
         "tabstops"),
    Both(605, kCustom, &kTabAlignmentsType, Op<&GetTabAlign>("Field.TabAlign"), Op<&SetTabAlign>("Field.SetTabAlign"),
         "tabalign"),
    Both(606, kIntegerItems, nullptr, Op<&GetTabList<true>>("Field.TabWidths"),
         Op<&SetTabList<true>>("Field.SetTabWidths"), "tabwidths"),
    Both(587, kIntegerLines, nullptr, Op<&GetPageHeights>("Field.PageHeights"), kReadOnly, "pageheights"),
    Both(588, kCustom, &kFieldRangesType, Op<&GetPageRanges>("Field.PageRanges"), kReadOnly, "pageranges"),
    Plain(296, kOptEnum, &kZnTextAlignType, Op<&GetTextAlignPlain>("Field.TextAlign"),
          Op<&SetTextAlign>("Field.SetTextAlign"), "textalign"),
    Effective(296, kEnum, &kZnTextAlignType, Op<&GetTextAlignEffective>("Field.EffectiveTextAlign"), kReadOnly,
              "textalign"),
};

}  // namespace

// The first member links to the table for ranges of the field's text. The row count is computed
// from the array, so a new row needs no other change here.
const ZnPropertyTable kZnFieldPropertyTable = {&kZnFieldRangePropertyTable, sizeof kFieldRows / sizeof kFieldRows[0],
                                               kFieldRows};

const ZnPropertyTable* ZnField::GetPropertyTable() const { return &kZnFieldPropertyTable; }

// ---- Procedures --------------------------------------------------------------------------------

void ZnField::RelayoutIfOpen(RelayoutKind relayout) {
  // A closed field has no layout to renew, so the new value is just stored. Callers can therefore
  // change a property first and call this without checking the state themselves.
  if (!IsOpen()) return;
  switch (relayout) {
    case RelayoutKind::kNone:
      break;
    case RelayoutKind::kKeepingScroll:
      RelayoutKeepingScroll();
      break;
    case RelayoutKind::kToTop:
      RelayoutToTop();
      break;
    case RelayoutKind::kLight:
      LightRelayout();
      break;
  }
}

// Returns whether the bit changed, not whether a relayout ran: on a closed field a real change
// still answers true. Setting a flag to the value it already has costs no relayout.
bool ZnField::ChangeFlagAndRelayout(uint32_t bit, bool on, RelayoutKind relayout) {
  if (!ChangeFlags(on, bit)) return false;
  RelayoutIfOpen(relayout);
  return true;
}

void ZnField::SetDontWrap(bool on) {
  bool changed = ChangeFlags(on, kZnFieldFlagDontWrap);
  // Lists and vGrid fields never wrap.
  if (HasFlag(kZnFieldFlagListBehavior) || HasFlag(kZnFieldFlagVGrid)) {
    // Undoes a request to wrap on such fields: with on false, the first call clears the bit and
    // this one sets it again.
    if (ChangeFlags(true, kZnFieldFlagDontWrap)) changed = true;
    else if (!on) changed = false;
  }
  if (changed) RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}

void ZnField::SetVGrid(bool on) {
  bool changed = ChangeFlags(on, kZnFieldFlagVGrid);
  // The grid brings the no-wrap flag with it. Turning the grid off does not clear that flag, so
  // the field stays unwrapped until dontWrap is set to false.
  if (HasFlag(kZnFieldFlagVGrid) && ChangeFlags(true, kZnFieldFlagDontWrap)) changed = true;
  if (changed) RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}

uint32_t ZnField::GetStyle() const {
  // The style is not stored but worked out from the flags, and the order of the tests matters. A
  // vertical scrollbar wins over everything else. Shadow is tested before border because SetStyle
  // sets both for the shadow style: opaque, border and shadow give 3, while opaque and border
  // alone give 1.
  if (HasFlag(kZnControlFlagVScrollbar)) return 0;
  if (!HasFlag(kZnObjectFlagOpaque)) return 2;
  if (HasFlag(kZnObjectFlagShadow)) return 3;
  if (HasFlag(kZnObjectFlagShowBorder)) return 1;
  return 4;
}

void ZnField::SetStyle(uint32_t style) {
  constexpr uint32_t kScrolling = 0;
  constexpr uint32_t kTransparent = 2;
  constexpr uint32_t kShadow = 3;
  constexpr uint32_t kOpaque = 4;
  // Kept to compare with at the end. The flags are cleared and rebuilt on the way, so only the net
  // result tells whether the style really changed.
  const uint32_t old = GetFlags();
  // The scroll position is noted before any scrollbar is added or removed, so that the relayout at
  // the end gets the position the user was at.
  const int32_t dh = hscroll_;
  const int32_t dv = vscroll_;
  // Starts each style from the same state, so the branches below need only set what they want.
  // Without this, going from shadow to opaque would leave the border and the shadow on.
  SetFlagBits(false, kZnObjectFlagShowBorder | kZnObjectFlagOpaque | kZnObjectFlagShadow);
  if (style == kScrolling) {
    // A scrollbar that already exists is kept as it is. A horizontal one is left alone too; only
    // the other styles remove it.
    if (vscrollbar_ == nullptr) ChangeScrollbar(kZnControlFlagVScrollbar, true, &scrollbar_width_, &vscrollbar_);
    SetFlagBits(true, kZnObjectFlagShowBorder | kZnObjectFlagOpaque);
  } else {
    if (hscrollbar_ != nullptr) ChangeScrollbar(kZnControlFlagHScrollbar, false, &scrollbar_width_, &hscrollbar_);
    if (vscrollbar_ != nullptr) ChangeScrollbar(kZnControlFlagVScrollbar, false, &scrollbar_width_, &vscrollbar_);
    // Clears the bits also where there was no scrollbar object to remove. A leftover vertical bit
    // would make GetStyle keep answering scrolling.
    SetFlagBits(false, kZnControlFlagHScrollbar | kZnControlFlagVScrollbar);
    if (style == kTransparent) {
      SetFlagBits(true, kZnObjectFlagThreeD);
    } else if (style == kShadow) {
      SetFlagBits(true, kZnObjectFlagShowBorder | kZnObjectFlagOpaque | kZnObjectFlagShadow);
    } else if (style == kOpaque) {
      SetFlagBits(true, kZnObjectFlagOpaque);
    } else {
      // Rectangle, and any number not named above, ends up here.
      SetFlagBits(true, kZnObjectFlagShowBorder | kZnObjectFlagOpaque);
    }
  }
  // Setting the style a field already has normally rebuilds the same flags, and then neither the
  // layer is marked nor the text laid out again.
  if (GetFlags() != old) {
    MarkLayerChanged();
    if (IsOpen()) Relayout(true, dh, dv);
  }
}

void ZnField::SetLockFlag(uint32_t bit, bool on) {
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  const bool was_locked = list || HasFlag(kZnFieldFlagLockText);
  const bool changed = ChangeFlags(on, bit);
  // A list field goes on even when the bit did not change, so the cursor and focus are still put
  // in order; other fields stop here.
  if (!changed && !list) return;
  DropTextCursor();
  // A field that holds the focus but may no longer be reached by the keyboard gives it up. The
  // selection is dropped first, then the card is asked to release the key focus, if there is a
  // card.
  if ((GetState() & kZnObjectStateFocused) != 0 && !HasFlag(kZnObjectFlagTraversalOn)) {
    Unselect();
    if (ZnCard* card = ZnCard::From(GetCard(0))) card->ReleaseKeyFocusOf(this);
  }
  (void)was_locked;
  // Either pointer may be null, as a field can have none, one or both scrollbars. Their traversal
  // flag is cleared whichever way the lock was changed.
  for (ZnScrollbar* bar : {vscrollbar_, hscrollbar_})
    if (bar != nullptr) bar->SetFlagBits(false, kZnObjectFlagTraversalOn);
  RelayoutIfOpen(RelayoutKind::kLight);
}

// Changes which record the shown text is kept in. The flag changes first; a closed field needs no
// more than that, since it has no view to move.
void ZnField::SetSharedText(bool on) {
  if (!ChangeFlags(on, kZnFieldFlagSharedText) || !IsOpen()) return;
  const int32_t dh = hscroll_;
  const int32_t dv = vscroll_;
  // Shared text is looked up under card id 0, text of a single card under the id of the current
  // card.
  const uint32_t card_id = on ? 0 : CurrentCardId();
  // The view is written back before the records are searched and swapped, so the head record holds
  // the text as it now stands.
  StoreViewInHeadRecord();
  // Read before MoveToFront is given card_data_ below, so head still means the record that was
  // first when the swap began.
  ZnPerCardData* head = card_data_;
  ZnPerCardData* record = FindCardData(card_data_, card_id, true);
  if (record == nullptr || head == nullptr) return;
  if (record != head && view_ != nullptr) {
    // The text shown stays and now belongs to the record it is shown
    // from; the head record takes the found record's text.
    ZnParagraph* other = record->GetParagraphs();
    if (other == nullptr) return;
    // Both records let go of their paragraphs before either is given new ones. For a head holding
    // A and a found record holding B, the end state is B in the old head and A, the text in view,
    // in the found record, which then moves to the front.
    record->TakeParagraphs();
    head->TakeParagraphs();
    ZnParagraph* paragraph = other;
    // The paragraphs form a ring, so the loop runs its body first and stops on coming back to the
    // start. A plain while loop with the same test would never enter.
    do {
      paragraph->SetOwner(this);
      paragraph = paragraph->NextParagraph();
    } while (paragraph != other);
    head->SetParagraphs(other);
    record->SetParagraphs(view_);
    record->MoveToFront(card_data_);
  }
  NoteTextEdited();
  Relayout(true, dh, dv);
}

void ZnField::SetListBehavior(bool on) {
  // The selection is cleared before the flag is looked at, so setting listBehavior to the value it
  // already has still deselects the lines of an open field.
  if (IsOpen() && view_ != nullptr) {
    ZnParagraph* paragraph = view_;
    do {
      paragraph->SetWholeSelected(false);
      paragraph = paragraph->NextParagraph();
    } while (paragraph != view_);
  }
  if (!ChangeFlags(on, kZnFieldFlagListBehavior)) return;
  // A list is locked and does not wrap. Turning the behaviour off leaves both flags set, so they
  // have to be cleared separately.
  if (on) SetFlagBits(true, kZnFieldFlagLockText | kZnFieldFlagDontWrap);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}

void ZnField::SetWideMargins(bool on) {
  const int16_t margin = on ? kZnFieldWideMargin : kZnFieldMargin;
  // The left margin stands for all four in this test: when it already has the wanted value,
  // nothing is written and no relayout runs.
  if (GetLeftMargin() == margin) return;
  // Writes the raw values on purpose: the field's overrides SetMargins and SetMarginsEach would
  // each run a relayout of their own, on top of the one below.
  SetMarginsRaw(margin, margin, margin, margin);
  RelayoutIfOpen(RelayoutKind::kLight);
}

void ZnField::SetFirstIndentAndRelayout(int16_t indent) {
  // Stored without comparing, so setting the same indent again still causes a light relayout on an
  // open field.
  first_indent_ = indent;
  RelayoutIfOpen(RelayoutKind::kLight);
}

void ZnField::SetScrollbarFlag(bool horizontal, bool on) {
  if (horizontal) {
    // Adds or removes the scrollbar object and its flag together; a false result means there was
    // nothing to lay out again. The horizontal bar gets by with a light relayout, the vertical one
    // needs the fuller kind below.
    if (!ChangeScrollbar(kZnControlFlagHScrollbar, on, &scrollbar_width_, &hscrollbar_)) return;
    RelayoutIfOpen(RelayoutKind::kLight);
  } else {
    if (!ChangeScrollbar(kZnControlFlagVScrollbar, on, &scrollbar_width_, &vscrollbar_)) return;
    RelayoutIfOpen(RelayoutKind::kKeepingScroll);
  }
}

void ZnField::SetScrollbarWidthAndRelayout(ZnExecContext& context, uint16_t width) {
  // The same width again does nothing, which spares the open field a relayout.
  if (width == scrollbar_width_) return;
  SetScrollbarWidth(context, &scrollbar_width_, width);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}

bool ZnField::SetTabList(ZnExecContext& context, bool widths, const int32_t* numbers, uint32_t count) {
  const int32_t dh = hscroll_;
  const int32_t dv = vscroll_;
  std::vector<uint16_t> stops;
  // Builds the positions in a local list first. If that fails, the method returns before the
  // field's stops, flag or layout are touched.
  if (!ZnInterfaceMakeTabStops(context, widths, numbers, count, &stops)) return false;
  SetTabStops(stops.data(), static_cast<uint16_t>(stops.size() > 65535 ? 65535 : stops.size()));
  // The flag follows the list: an empty one clears it, which is how a script takes a field's own
  // tab stops away.
  SetFlagBits(!stops.empty(), kZnFieldFlagTabStops);
  if (IsOpen()) Relayout(true, dh, dv);
  return true;
}

uint32_t ZnField::GetEncoding() const {
  // Paragraphs that differ (and a closed field, which shows none) answer
  // "unicode".
  if (view_ == nullptr) return 1;
  // The paragraphs form a ring, so the walk ends on returning to view_. One paragraph that is not
  // native settles the answer at once; 0 needs all of them to be native.
  const ZnParagraph* paragraph = view_;
  do {
    if (!paragraph->IsNative()) return 1;
    paragraph = paragraph->NextParagraph();
  } while (paragraph != view_);
  return 0;
}

// ---- Overrides of the common setters -------------------------------------------------------------

void ZnField::SetTextHeight(ZnExecContext& context, const uint32_t* height) {
  // This and the overrides below share one order: the common setter stores the value, then the
  // relayout runs. Swapped round, the text would be laid out with the old value. On a closed field
  // only the first step has an effect.
  ZnControl::SetTextHeight(context, height);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetTextFont(ZnExecContext& context, ZnStringRef font) {
  ZnControl::SetTextFont(context, font);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetTextSize(ZnExecContext& context, const uint32_t* size) {
  ZnControl::SetTextSize(context, size);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetTextStyle(ZnExecContext& context, uint16_t style) {
  ZnControl::SetTextStyle(context, style);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetShowBorder(ZnExecContext& context, bool on) {
  // The frame settings, from the border to the shadow, go through the same relayout as the text
  // settings.
  ZnControl::SetShowBorder(context, on);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetPenWidth(ZnExecContext& context, uint32_t width) {
  ZnControl::SetPenWidth(context, width);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetOpaque(ZnExecContext& context, bool on) {
  ZnControl::SetOpaque(context, on);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetShadow(ZnExecContext& context, const ZnShadowValue& shadow) {
  ZnControl::SetShadow(context, shadow);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetThreeD(ZnExecContext& context, bool on) {
  ZnControl::SetThreeD(context, on);
  // The scrollbars are objects with flags of their own, so a change to the field's look or enabled
  // state has to be carried over to them. This comes after the common setter, so the field's new
  // flags are in place, and before the relayout.
  SyncScrollbarFlags();
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetEnabled(ZnExecContext& context, uint32_t part, bool on) {
  ZnControl::SetEnabled(context, part, on);
  // Enabling and disabling are separate setters, and each must bring the scrollbars along, or they
  // would stay out of step with the field.
  SyncScrollbarFlags();
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetDisabled(ZnExecContext& context, uint32_t part, bool on) {
  ZnControl::SetDisabled(context, part, on);
  SyncScrollbarFlags();
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetWidth(ZnExecContext& context, uint32_t width) {
  // Width and height changes come in by six setters, counting the effective forms and the
  // rectangles. Each needs its own relayout, since the lines have to fit the new size whichever
  // way it was set.
  ZnControl::SetWidth(context, width);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetEffectiveWidth(ZnExecContext& context, uint32_t width) {
  ZnControl::SetEffectiveWidth(context, width);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetHeight(ZnExecContext& context, uint32_t height) {
  ZnControl::SetHeight(context, height);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetEffectiveHeight(ZnExecContext& context, uint32_t height) {
  ZnControl::SetEffectiveHeight(context, height);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetRectangle(ZnExecContext& context, const ZnRectangle& rect) {
  ZnControl::SetRectangle(context, rect);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetEffectiveRectangle(ZnExecContext& context, const ZnRectangle& rect) {
  ZnControl::SetEffectiveRectangle(context, rect);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetLeftMargin(int16_t margin) {
  // The margin setters take no context, so they have no way to report an error; they store the
  // value and lay the text out again.
  ZnControl::SetLeftMargin(margin);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetRightMargin(int16_t margin) {
  ZnControl::SetRightMargin(margin);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetTopMargin(int16_t margin) {
  ZnControl::SetTopMargin(margin);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetBottomMargin(int16_t margin) {
  ZnControl::SetBottomMargin(margin);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetMargins(int16_t margin) {
  ZnControl::SetMargins(margin);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
void ZnField::SetMarginsEach(int16_t left, int16_t top, int16_t right, int16_t bottom) {
  // Sets all four margins in one call, so there is one relayout instead of the four that the
  // single setters would cause. Note the order: left, top, right, bottom.
  ZnControl::SetMarginsEach(left, top, right, bottom);
  RelayoutIfOpen(RelayoutKind::kKeepingScroll);
}
