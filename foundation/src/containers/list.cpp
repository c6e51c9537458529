// Lists: a string built item by item with a delimiter between items.
#include "foundation/error.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "value/value_private.h"

// Builds delimited text one item at a time in a reference-counted cell. Each append function goes
// through BeginItem, which creates the text for the first item and puts the delimiter before later
// ones, and then adds the item's text. Only the joined text is kept, so items cannot be told apart
// again. Copying makes an immutable list, or hands the text out as a string; a sole holder's text
// is reused for that. ZnListsInitialize creates the shared empty list.
ZnListRef kZnEmptyList = nullptr;

namespace {

constexpr uint32_t kZnListFlagMutable = 1u << 0;

// A null text is what marks a list as empty. A list whose one item has no characters has a text
// and is not empty.
struct ZnListCell : ZnValue {
  // Put between items (owned).
  ZnStringRef delimiter;
  // The text built so far (owned; mutable while the list is); null before
  // the first item.
  ZnStringRef text;
};

inline ZnListCell* CellOf(ZnListRef list) { return static_cast<ZnListCell*>(list); }
inline bool IsMutable(const ZnListCell* cell) { return (cell->flags & kZnListFlagMutable) != 0; }
// For readers only; appending needs the real text, which BeginItem creates.
inline ZnStringRef TextOf(const ZnListCell* cell) { return cell->text != nullptr ? cell->text : kZnEmptyString; }

bool AllocateCell(uint32_t list_flags, ZnStringRef delimiter, ZnListCell** r_cell) {
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeList, sizeof(ZnListCell), &cell)) return false;
  cell->flags |= list_flags;
  ZnListCell* list = static_cast<ZnListCell*>(cell);
  // The list takes its own reference, so callers may release theirs. The text is left unset and is
  // relied on to start as null.
  list->delimiter = ZnValueRetain(delimiter);
  *r_cell = list;
  return true;
}

// Step 1 of appending an item: the text is made on the first item, and the
// delimiter goes before every later one.
bool BeginItem(ZnListCell* cell) {
  if (!IsMutable(cell)) return ZnErrorThrowGeneric(nullptr);
  // No delimiter here: with "," the items a, b and c add "a", ",b" and ",c".
  if (cell->text == nullptr) return ZnStringCreateMutable(0, &cell->text);
  return ZnStringAppend(cell->text, cell->delimiter);
}

// Appends a complete item text.
bool AppendItemString(ZnListCell* cell, ZnStringRef item) {
  return BeginItem(cell) && ZnStringAppend(cell->text, item);
}

bool CopyWith(ZnListRef list, bool release, ZnListRef* r_copy) {
  ZnListCell* cell = CellOf(list);
  if (!IsMutable(cell)) {
    *r_copy = release ? list : ZnValueRetain(list);
    return true;
  }
  // The sole holder's list is made immutable in place, so no second cell is needed.
  if (release && cell->references == 1) {
    // The text becomes immutable with the list.
    if (cell->text != nullptr) {
      ZnStringRef text;
      if (!ZnStringCopyAndRelease(cell->text, &text)) return false;
      cell->text = text;
    }
    cell->flags &= ~kZnListFlagMutable;
    *r_copy = list;
    return true;
  }
  ZnStringRef text = nullptr;
  if (cell->text != nullptr && !ZnStringCopy(cell->text, &text)) return false;
  ZnListCell* copy;
  if (!AllocateCell(0, cell->delimiter, &copy)) {
    // The new cell did not take the text over, so it is released here.
    ZnValueRelease(text);
    return false;
  }
  copy->text = text;
  *r_copy = copy;
  if (release) ZnValueRelease(list);
  return true;
}

void DestroyOp(ZnValueRef value) {
  ZnListCell* cell = CellOf(value);
  ZnValueRelease(cell->delimiter);
  ZnValueRelease(cell->text);
}

uint32_t HashOp(ZnValueRef value) { return ZnStringHash(TextOf(CellOf(value)), kZnStringOptionExact); }

// Compares text alone, as HashOp does. The delimiter does not count: the single item "a,b" equals
// a and b joined by ",".
bool EqualOp(ZnValueRef left, ZnValueRef right) {
  return ZnStringIsEqualTo(TextOf(CellOf(left)), TextOf(CellOf(right)), kZnStringOptionExact);
}

bool DescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  return ZnValueCopyDescription(TextOf(CellOf(value)), r_description);
}

bool CopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) { return CopyWith(value, release, r_copy); }

bool IsEmptyOp(ZnValueRef value) { return ZnListIsEmpty(value); }

constexpr ZnValueTypeOps kZnListTypeOps = {
    DestroyOp, HashOp, EqualOp, DescribeOp, CopyOp, IsEmptyOp, nullptr,
};

}  // namespace

bool ZnListCreateMutable(ZnNativeChar delimiter, ZnListRef* r_list) {
  ZnStringRef string;
  if (!ZnStringCreateWithNativeChars(&delimiter, 1, &string)) return false;
  bool ok = ZnListCreateMutableWithDelimiter(string, r_list);
  // The list holds its own reference to the delimiter by now, or creation failed; either way this
  // one is done with.
  ZnValueRelease(string);
  return ok;
}

bool ZnListCreateMutableWithDelimiter(ZnStringRef delimiter, ZnListRef* r_list) {
  ZnListCell* cell;
  if (!AllocateCell(kZnListFlagMutable, delimiter, &cell)) return false;
  *r_list = cell;
  return true;
}

bool ZnListAppend(ZnListRef list, ZnValueRef value) {
  ZnListCell* cell = CellOf(list);
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeBoolean:
      // Compared by identity: a boolean other than kZnTrue is written as false.
      return AppendItemString(cell, value == kZnTrue ? kZnTrueString : kZnFalseString);
    case kZnValueTypeCodeString:
      return AppendItemString(cell, value);
    case kZnValueTypeCodeName:
      return AppendItemString(cell, ZnNameGetString(value));
    case kZnValueTypeCodeList: {
      // A list appended to itself contributes the text it had before.
      ZnStringRef item;
      // Without the copy, BeginItem would already have put the delimiter into the source: "a,b"
      // appended to itself has to give "a,b,a,b".
      if (!ZnStringCopy(TextOf(CellOf(value)), &item)) return false;
      bool ok = AppendItemString(cell, item);
      ZnValueRelease(item);
      return ok;
    }
    default:
      // Other types are formatted straight into the text, with no temporary string.
      return BeginItem(cell) && ZnStringAppendFormat(cell->text, "%@", value);
  }
}

bool ZnListAppendNativeChars(ZnListRef list, const ZnNativeChar* chars, uint32_t count) {
  ZnListCell* cell = CellOf(list);
  // The characters form one item, even if the delimiter occurs among them.
  return BeginItem(cell) && ZnStringAppendNativeChars(cell->text, chars, count);
}

bool ZnListAppendFormat(ZnListRef list, const char* format, ...) {
  va_list args;
  va_start(args, format);
  ZnStringRef item;
  // Formatted before BeginItem, so a formatting failure leaves the list without a stray delimiter.
  bool ok = ZnStringFormatV(&item, format, args);
  va_end(args);
  if (!ok) return false;
  ok = AppendItemString(CellOf(list), item);
  ZnValueRelease(item);
  return ok;
}

bool ZnListAppendSubstring(ZnListRef list, ZnStringRef string, ZnRange range) {
  ZnListCell* cell = CellOf(list);
  return BeginItem(cell) && ZnStringAppendFormat(cell->text, "%*@", &range, string);
}

bool ZnListIsEmpty(ZnListRef list) { return CellOf(list)->text == nullptr; }

bool ZnListCopyAsString(ZnListRef list, ZnStringRef* r_string) {
  return ZnStringCopy(TextOf(CellOf(list)), r_string);
}

bool ZnListCopyAsStringAndRelease(ZnListRef list, ZnStringRef* r_string) {
  ZnListCell* cell = CellOf(list);
  // This also holds for an immutable list: with a single reference nobody else can see it lose its
  // text.
  if (cell->references == 1 && cell->text != nullptr) {
    // The only holder gives its text away instead of copying it.
    if (!ZnStringCopyAndRelease(cell->text, r_string)) return false;
    // Cleared so that DestroyOp, run by the release below, does not release the text a second
    // time.
    cell->text = nullptr;
  } else if (!ZnListCopyAsString(list, r_string)) {
    return false;
  }
  ZnValueRelease(list);
  return true;
}

bool ZnListCopy(ZnListRef list, ZnListRef* r_copy) { return CopyWith(list, false, r_copy); }

bool ZnListCopyAndRelease(ZnListRef list, ZnListRef* r_copy) { return CopyWith(list, true, r_copy); }

bool ZnListsInitialize() {
  ZnValueRegisterTypeOps(kZnValueTypeCodeList, &kZnListTypeOps);
  ZnListCell* cell;
  // Made without the mutable flag, so BeginItem refuses to append to it. kZnLineEndString has to
  // exist by now.
  if (!AllocateCell(0, kZnLineEndString, &cell)) return false;
  kZnEmptyList = cell;
  return true;
}

void ZnListsFinalize() {
  ZnValueRelease(kZnEmptyList);
  kZnEmptyList = nullptr;
}
