// The natives of the text modules: whole strings, code units and chars
// (grapheme clusters). Comparisons are exact unless said otherwise.
#include "modules/native_support.h"

namespace {

bool MakeSubstring(ZnStringRef string, ZnRange range, ZnValueRef* r_value) {
  return ZnStringCopySubstring(string, range.start, range.count, r_value);
}

// The target with the range replaced by the value, swapped into the slot.
bool ReplaceRange(ZnValueRef* x_target, ZnRange range, ZnStringRef value) {
  ZnStringRef copy;
  if (!ZnStringMutableCopy(*x_target, &copy)) return false;
  ZnStringRef immutable = nullptr;
  if (!ZnStringReplace(copy, range, value) || !ZnStringCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  ZnNativeSwap(x_target, immutable);
  return true;
}

// The element of a sequence of units or chars as a unit range.
enum class Unit { kCodeunit, kChar };

uint32_t CountOf(Unit unit, ZnStringRef string) {
  return unit == Unit::kCodeunit ? ZnStringGetLength(string) : ZnNativeCharCount(string);
}

bool ToUnits(Unit unit, ZnStringRef string, ZnRange range, ZnRange* r_units) {
  if (unit == Unit::kCodeunit) {
    *r_units = range;
    return true;
  }
  return ZnNativeCharsToUnits(string, range, r_units);
}

bool IndexRange(Unit unit, ZnStringRef string, int32_t index, ZnRange* r_units) {
  uint32_t position;
  if (!ZnNativeResolveIndex(index, CountOf(unit, string), false, false, &position)) return ZnNativeFailChunk();
  return ToUnits(unit, string, ZnRange{position, 1}, r_units);
}

bool RangeUnits(Unit unit, ZnStringRef string, int32_t start, int32_t finish, ZnRange* r_units) {
  ZnRange range;
  if (!ZnNativeResolveRange(start, finish, CountOf(unit, string), &range)) return ZnNativeFailChunk();
  return ToUnits(unit, string, range, r_units);
}

bool Fetch(Unit unit, ZnStringRef string, int32_t index, ZnValueRef* r_value) {
  ZnRange units = {};
  return IndexRange(unit, string, index, &units) && MakeSubstring(string, units, r_value);
}

bool FetchRange(Unit unit, ZnStringRef string, int32_t start, int32_t finish, ZnValueRef* r_value) {
  ZnRange units = {};
  return RangeUnits(unit, string, start, finish, &units) && MakeSubstring(string, units, r_value);
}

bool Store(Unit unit, ZnStringRef value, int32_t index, ZnValueRef* x_target) {
  ZnRange units;
  return IndexRange(unit, *x_target, index, &units) && ReplaceRange(x_target, units, value);
}

bool StoreRange(Unit unit, ZnStringRef value, int32_t start, int32_t finish, ZnValueRef* x_target) {
  ZnRange units;
  return RangeUnits(unit, *x_target, start, finish, &units) && ReplaceRange(x_target, units, value);
}

// The 1-based position of the found unit offset: for code units counted
// from the start of the searched range, for chars in the whole string.
uint32_t Position(Unit unit, ZnStringRef string, uint32_t found, uint32_t range_start) {
  if (unit == Unit::kCodeunit) return found - range_start + 1;
  ZnRange chars{0, 0};
  ZnStringUnmapGraphemeIndices(string, ZnRange{0, found}, &chars);
  return chars.count + 1;
}

uint32_t Find(Unit unit, ZnStringRef needle, ZnStringRef target, ZnRange units, bool last) {
  if (ZnStringGetLength(needle) == 0) return 0;
  uint32_t found = 0;
  bool hit = last ? ZnStringLastIndexOfStringInRange(target, needle, units, kZnStringOptionExact, &found)
                  : ZnStringFirstIndexOfStringInRange(target, needle, units, kZnStringOptionExact, &found);
  return hit ? Position(unit, target, found, units.start) : 0;
}

bool OffsetAfter(Unit unit, bool is_last, ZnStringRef needle, int32_t after, ZnStringRef target, uint32_t* r_offset) {
  uint32_t count = CountOf(unit, target);
  uint32_t position;
  if (!ZnNativeResolveIndex(after, count, true, false, &position)) return ZnNativeFailChunk();
  // Index 0 stands before the first element: the search starts there.
  int64_t converted = after < 0 ? static_cast<int64_t>(count) + after + 1 : after;
  uint32_t first = converted == 0 ? 0 : position + 1;
  ZnRange units;
  if (!ToUnits(unit, target, ZnRange{first, count - first}, &units)) return false;
  *r_offset = Find(unit, needle, target, units, is_last);
  return true;
}

bool OffsetBefore(Unit unit, bool is_last, ZnStringRef needle, int32_t before, ZnStringRef target, uint32_t* r_offset) {
  uint32_t count = CountOf(unit, target);
  uint32_t position;
  if (!ZnNativeResolveIndex(before, count, false, true, &position)) return ZnNativeFailChunk();
  ZnRange units;
  if (!ToUnits(unit, target, ZnRange{0, position}, &units)) return false;
  // Before the index, "last" is inverted: the nearest occurrence unless
  // the first is asked for.
  *r_offset = Find(unit, needle, target, units, !is_last);
  return true;
}

bool OffsetInRange(Unit unit, bool is_last, ZnStringRef needle, int32_t start, int32_t finish, ZnStringRef target,
                   uint32_t* r_offset) {
  ZnRange units;
  if (!RangeUnits(unit, target, start, finish, &units)) return false;
  *r_offset = Find(unit, needle, target, units, is_last);
  return true;
}

// The iterator slot holds the next unit offset plus one (null: not started).
bool Next(Unit unit, void** x_iterator, ZnValueRef* r_element, ZnStringRef target) {
  auto next = reinterpret_cast<uintptr_t>(*x_iterator);
  uint32_t offset = next == 0 ? 0 : static_cast<uint32_t>(next - 1);
  uint32_t length = ZnStringGetLength(target);
  if (offset >= length) {
    *x_iterator = nullptr;
    return false;
  }
  uint32_t end = unit == Unit::kCodeunit ? offset + 1 : ZnChunkNextGraphemeBoundary(target, offset);
  if (end <= offset) end = offset + 1;
  if (!ZnStringCopySubstring(target, offset, end - offset, r_element)) return false;
  *x_iterator = reinterpret_cast<void*>(static_cast<uintptr_t>(end) + 1);
  return true;
}

ZnStringRef Concatenated(ZnStringRef left, ZnStringRef right, bool space) {
  ZnStringRef result = nullptr;
  if (space)
    ZnStringCreateWithStringsAndSeparator(&result, ' ', left, right);
  else
    ZnStringCreateWithStrings(&result, left, right);
  return result;
}

bool Put(ZnStringRef source, ZnValueRef* x_target, bool before) {
  ZnStringRef target = ZnValueGetTypeCode(*x_target) == kZnValueTypeCodeString ? *x_target : kZnEmptyString;
  ZnStringRef result = before ? Concatenated(source, target, false) : Concatenated(target, source, false);
  if (result == nullptr) return false;
  ZnNativeSwap(x_target, result);
  return true;
}

}  // namespace

// ---- Whole strings --------------------------------------------------------------------

ZN_API void ZnStringEvalConcatenate(ZnStringRef left, ZnStringRef right, ZnValueRef* r_result) {
  if (ZnStringRef result = Concatenated(left, right, false)) *r_result = result;
}
ZN_API void ZnStringEvalConcatenateWithSpace(ZnStringRef left, ZnStringRef right, ZnValueRef* r_result) {
  if (ZnStringRef result = Concatenated(left, right, true)) *r_result = result;
}
ZN_API void ZnStringEvalIsEqualTo(ZnStringRef left, ZnStringRef right, bool* r_result) {
  *r_result = ZnStringIsEqualTo(left, right, kZnStringOptionExact);
}
ZN_API void ZnStringEvalIsNotEqualTo(ZnStringRef left, ZnStringRef right, bool* r_result) {
  *r_result = !ZnStringIsEqualTo(left, right, kZnStringOptionExact);
}
ZN_API void ZnStringEvalIsLessThan(ZnStringRef left, ZnStringRef right, bool* r_result) {
  *r_result = ZnStringCompareTo(left, right, kZnStringOptionExact) < 0;
}
ZN_API void ZnStringEvalIsGreaterThan(ZnStringRef left, ZnStringRef right, bool* r_result) {
  *r_result = ZnStringCompareTo(left, right, kZnStringOptionExact) > 0;
}
ZN_API void ZnStringEvalEmpty(ZnValueRef* r_result) { *r_result = ZnValueRetain(kZnEmptyString); }
ZN_API void ZnStringExecPutStringBefore(ZnStringRef source, ZnValueRef* x_target) { Put(source, x_target, true); }
ZN_API void ZnStringExecPutStringAfter(ZnStringRef source, ZnValueRef* x_target) { Put(source, x_target, false); }
ZN_API void ZnStringExecReplace(ZnStringRef pattern, ZnStringRef replacement, ZnValueRef* x_target) {
  ZnStringRef copy;
  if (!ZnStringMutableCopy(*x_target, &copy)) return;
  ZnStringRef result = nullptr;
  if (!ZnStringFindAndReplace(copy, pattern, replacement, kZnStringOptionExact) ||
      !ZnStringCopyAndRelease(copy, &result)) {
    ZnValueRelease(copy);
    return;
  }
  ZnNativeSwap(x_target, result);
}

namespace {
void CaseMapped(ZnStringRef source, bool upper, ZnValueRef* r_result) {
  ZnStringRef copy;
  if (!ZnStringMutableCopy(source, &copy)) return;
  ZnStringRef result = nullptr;
  bool mapped = upper ? ZnStringUppercase(copy, nullptr) : ZnStringLowercase(copy, nullptr);
  if (!mapped || !ZnStringCopyAndRelease(copy, &result)) {
    ZnValueRelease(copy);
    return;
  }
  *r_result = result;
}
}  // namespace

ZN_API void ZnStringEvalLowercaseOf(ZnStringRef source, ZnValueRef* r_result) { CaseMapped(source, false, r_result); }
ZN_API void ZnStringEvalUppercaseOf(ZnStringRef source, ZnValueRef* r_result) { CaseMapped(source, true, r_result); }

ZN_API void ZnStringEvalCodeOfChar(ZnStringRef text, uint32_t* r_code) {
  uint32_t length = ZnStringGetLength(text);
  if (length == 1) {
    *r_code = ZnStringGetCharAtIndex(text, 0);
    return;
  }
  if (length == 2 && ZnStringIsValidSurrogatePair(text, 0)) {
    *r_code = ZnStringGetCodepointAtIndex(text, 0);
    return;
  }
  ZnNativeFail("not a single code character");
}

ZN_API void ZnStringEvalCharWithCode(uint32_t code, ZnValueRef* r_char) {
  // Surrogates and codes beyond the last code point are not characters.
  if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    ZnNativeFail("code out of range");
    return;
  }
  ZnChar units[2];
  uint32_t count = ZnStringCodepointToSurrogates(code, units);
  ZnStringCreateWithChars(units, count, r_char);
}

ZN_API void ZnCharEvalNewlineCharacter(ZnValueRef* r_char) { ZnStringCreateWithCString("\n", r_char); }

// ---- Code units and chars -----------------------------------------------------------------

#define ZN_TEXT_UNIT(Prefix, Name, unit)                                                                            \
  ZN_API void Zn##Prefix##EvalOffsetOf##Name##s(bool is_last, ZnStringRef needle, ZnStringRef target,                \
                                              uint32_t* r_offset) {                                                  \
    *r_offset = Find(unit, needle, target, ZnRange{0, ZnStringGetLength(target)}, is_last);                           \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##EvalOffsetOf##Name##sAfter(bool is_last, ZnStringRef needle, int32_t after,                 \
                                                   ZnStringRef target, uint32_t* r_offset) {                         \
    OffsetAfter(unit, is_last, needle, after, target, r_offset);                                                     \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##EvalOffsetOf##Name##sBefore(bool is_last, ZnStringRef needle, int32_t before,               \
                                                    ZnStringRef target, uint32_t* r_offset) {                        \
    OffsetBefore(unit, is_last, needle, before, target, r_offset);                                                   \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##EvalOffsetOf##Name##sInRange(bool is_last, ZnStringRef needle, int32_t start,               \
                                                     int32_t finish, ZnStringRef target, uint32_t* r_offset) {       \
    OffsetInRange(unit, is_last, needle, start, finish, target, r_offset);                                           \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##Fetch##Name##Of(int32_t index, ZnStringRef target, ZnValueRef* r_value) {                  \
    Fetch(unit, target, index, r_value);                                                                             \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##Fetch##Name##RangeOf(int32_t start, int32_t finish, ZnStringRef target,                    \
                                              ZnValueRef* r_value) {                                                 \
    FetchRange(unit, target, start, finish, r_value);                                                                \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##FetchFirst##Name##Of(ZnStringRef target, ZnValueRef* r_value) {                             \
    Fetch(unit, target, 1, r_value);                                                                                 \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##FetchLast##Name##Of(ZnStringRef target, ZnValueRef* r_value) {                              \
    Fetch(unit, target, -1, r_value);                                                                                \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##Store##Name##Of(ZnStringRef value, int32_t index, ZnValueRef* x_target) {                  \
    Store(unit, value, index, x_target);                                                                             \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##Store##Name##RangeOf(ZnStringRef value, int32_t start, int32_t finish,                     \
                                              ZnValueRef* x_target) {                                                \
    StoreRange(unit, value, start, finish, x_target);                                                                \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##StoreFirst##Name##Of(ZnStringRef value, ZnValueRef* x_target) {                             \
    Store(unit, value, 1, x_target);                                                                                 \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##StoreLast##Name##Of(ZnStringRef value, ZnValueRef* x_target) {                              \
    Store(unit, value, -1, x_target);                                                                                \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##ExecDelete##Name##Of(int32_t index, ZnValueRef* x_target) {                                 \
    Store(unit, kZnEmptyString, index, x_target);                                                                    \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##ExecDelete##Name##RangeOf(int32_t start, int32_t finish, ZnValueRef* x_target) {            \
    StoreRange(unit, kZnEmptyString, start, finish, x_target);                                                       \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##ExecDeleteFirst##Name##Of(ZnValueRef* x_target) { Store(unit, kZnEmptyString, 1, x_target); } \
  ZN_API void Zn##Prefix##ExecDeleteLast##Name##Of(ZnValueRef* x_target) { Store(unit, kZnEmptyString, -1, x_target); } \
  ZN_API void Zn##Prefix##EvalContains(ZnStringRef needle, ZnStringRef target, bool* r_result) {                      \
    *r_result = ZnStringGetLength(needle) == 0 || ZnStringContains(target, needle, kZnStringOptionExact);             \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##EvalBeginsWith(ZnStringRef needle, ZnStringRef target, bool* r_result) {                    \
    *r_result = ZnStringBeginsWith(target, needle, kZnStringOptionExact, nullptr);                                   \
  }                                                                                                                  \
  ZN_API void Zn##Prefix##EvalEndsWith(ZnStringRef needle, ZnStringRef target, bool* r_result) {                      \
    *r_result = ZnStringEndsWith(target, needle, kZnStringOptionExact, nullptr);                                     \
  }                                                                                                                  \
  ZN_API bool Zn##Prefix##RepeatForEach##Name(void** x_iterator, ZnValueRef* r_element, ZnStringRef target) {         \
    return Next(unit, x_iterator, r_element, target);                                                                \
  }

ZN_TEXT_UNIT(Codeunit, Codeunit, Unit::kCodeunit)
ZN_TEXT_UNIT(Char, Char, Unit::kChar)
#undef ZN_TEXT_UNIT

ZN_API void ZnCodeunitEvalNumberOfCodeunitsIn(ZnStringRef target, uint32_t* r_count) {
  *r_count = ZnStringGetLength(target);
}
ZN_API void ZnCharEvalNumberOfCharsIn(ZnStringRef target, int32_t* r_count) {
  *r_count = static_cast<int32_t>(ZnNativeCharCount(target));
}

ZN_API void ZnCodeunitEvalIsAmongTheCodeunitsOf(ZnStringRef needle, ZnStringRef target, bool* r_result) {
  if (ZnStringGetLength(needle) != 1) {
    ZnNativeFail("needle must be a single char");
    return;
  }
  uint32_t offset;
  *r_result = ZnStringFirstIndexOfChar(target, ZnStringGetCharAtIndex(needle, 0), 0, kZnStringOptionExact, &offset);
}

ZN_API void ZnCharEvalIsAmongTheCharsOf(ZnStringRef needle, ZnStringRef target, bool* r_result) {
  if (ZnNativeCharCount(needle) != 1) {
    ZnNativeFail("needle must be a single char");
    return;
  }
  uint32_t length = ZnStringGetLength(target);
  for (uint32_t offset = 0; offset < length;) {
    uint32_t end = ZnChunkNextGraphemeBoundary(target, offset);
    if (end <= offset) end = offset + 1;
    if (ZnStringSubstringIsEqualTo(target, ZnRange{offset, end - offset}, needle, kZnStringOptionExact)) {
      *r_result = true;
      return;
    }
    offset = end;
  }
  *r_result = false;
}
