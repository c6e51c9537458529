// In-place edits of mutable strings: inserting native characters, units,
// code points and strings; removing, keeping and replacing a range; padding.
// A native string stays native until an edit brings in a unit without a
// native character; it is then widened once and the edit redone. The side
// buffer (the text in the other form) stays alive until the text changes,
// so caller text that points into it is still readable during the edit.
#include <cstring>

#include "string_private.h"

namespace {

bool InBlock(const void* block, size_t block_bytes, const void* chars, size_t bytes) {
  if (block == nullptr || chars == nullptr) return false;
  auto begin = reinterpret_cast<uintptr_t>(block);
  auto start = reinterpret_cast<uintptr_t>(chars);
  return start < begin + block_bytes && start + bytes > begin;
}

// True when [chars, chars + bytes) lies inside the cell's buffer, which
// growth may move, or its side buffer, which the edit frees or a widening
// swaps in. (The sizes err on the large side: a needless copy is harmless.)
bool Overlaps(const ZnStringCell* cell, const void* chars, size_t bytes) {
  size_t units = size_t{cell->capacity > cell->length ? cell->capacity : cell->length} + 1;
  size_t element = ZnStringCellIsNative(cell) ? 1 : sizeof(ZnChar);
  if (InBlock(cell->buffer, units * element, chars, bytes)) return true;
  size_t side_units = units;
  if (cell->side_capacity >= side_units) side_units = size_t{cell->side_capacity} + 1;
  if (cell->side_length >= side_units) side_units = size_t{cell->side_length} + 1;
  return InBlock(cell->side, side_units * sizeof(ZnChar), chars, bytes);
}

// Holds a private copy of caller text that points into the target itself.
struct ScratchCopy {
  void* block = nullptr;
  ~ScratchCopy() { ZnMemoryDeallocate(block); }
};

bool AllUnitsNative(const ZnChar* units, uint32_t count) {
  ZnNativeChar nchar;
  for (uint32_t i = 0; i < count; ++i)
    if (!ZnUnicodeUnitToNative(units[i], &nchar)) return false;
  return true;
}

// The text of count × repeat units at index is about to be written: makes
// room for it, or for the replacement of old units at index.
bool Resize(ZnStringCell* cell, uint32_t index, uint32_t old_count, uint32_t new_count) {
  if (new_count > old_count) return ZnStringMakeRoom(cell, index + old_count, new_count - old_count);
  if (new_count < old_count) ZnStringRemoveRoom(cell, index + new_count, old_count - new_count);
  return true;
}

// Replaces old_count units at index by repeat copies of the native text.
bool PutNative(ZnStringCell* cell, uint32_t index, uint32_t old_count, const ZnNativeChar* chars, uint32_t count,
               uint32_t repeat) {
  uint64_t total = uint64_t{count} * repeat;
  if (total > 0x7FFFFFFEu) return ZnErrorThrowOutOfMemory();
  ScratchCopy scratch;
  if (Overlaps(cell, chars, count)) {
    if (!ZnMemoryAllocateCopy(chars, count, &scratch.block)) return false;
    chars = static_cast<const ZnNativeChar*>(scratch.block);
  }
  if (!Resize(cell, index, old_count, static_cast<uint32_t>(total))) return false;
  if (ZnStringCellIsNative(cell)) {
    for (uint32_t r = 0; r < repeat; ++r) std::memcpy(cell->native_chars + index + size_t{r} * count, chars, count);
    ZnStringCellMarkEditedNative(cell);
  } else {
    for (uint32_t r = 0; r < repeat; ++r)
      ZnUnicodeNativeToUnits(chars, count, cell->chars + index + size_t{r} * count);
    // Native characters keep whatever property the text had.
    cell->flags &= ~kZnStringEditedBits;
  }
  ZnStringDropSide(cell);
  return true;
}

// Replaces old_count units at index by repeat copies of the units.
bool PutUnits(ZnStringCell* cell, uint32_t index, uint32_t old_count, const ZnChar* units, uint32_t count,
              uint32_t repeat) {
  uint64_t total = uint64_t{count} * repeat;
  if (total > 0x7FFFFFFEu) return ZnErrorThrowOutOfMemory();
  ScratchCopy scratch;
  if (Overlaps(cell, units, size_t{count} * sizeof(ZnChar))) {
    if (!ZnMemoryAllocateCopy(units, size_t{count} * sizeof(ZnChar), &scratch.block)) return false;
    units = static_cast<const ZnChar*>(scratch.block);
  }
  bool all_native = AllUnitsNative(units, count);
  if (ZnStringCellIsNative(cell)) {
    if (all_native) {
      if (!Resize(cell, index, old_count, static_cast<uint32_t>(total))) return false;
      for (uint32_t r = 0; r < repeat; ++r) {
        uint32_t written;
        ZnUnicodeUnitsToNative(units, count, cell->native_chars + index + size_t{r} * count, &written, '?');
      }
      ZnStringCellMarkEditedNative(cell);
      ZnStringDropSide(cell);
      return true;
    }
    // A unit without a native character: widen first (the text is still as
    // before, so a failure leaves it unchanged) and write units.
    if (!ZnStringWiden(cell)) return false;
  }
  bool had_can_be_native = (cell->flags & kZnStringFlagCanBeNative) != 0;
  if (!Resize(cell, index, old_count, static_cast<uint32_t>(total))) return false;
  for (uint32_t r = 0; r < repeat; ++r)
    std::memcpy(cell->chars + index + size_t{r} * count, units, size_t{count} * sizeof(ZnChar));
  cell->flags &= ~kZnStringEditedBits;
  if (had_can_be_native && all_native) {
    ZnStringCellSetCanBeNative(cell);
  } else {
    ZnStringCellClearProperties(cell);
  }
  ZnStringDropSide(cell);
  return true;
}

// Replaces old_count units at index by repeat copies of the text of a
// (resolved) source cell.
bool PutCell(ZnStringCell* cell, uint32_t index, uint32_t old_count, const ZnStringCell* source, uint32_t start,
             uint32_t count, uint32_t repeat) {
  if (ZnStringCellIsNative(source))
    return PutNative(cell, index, old_count, source->native_chars + start, count, repeat);
  return PutUnits(cell, index, old_count, source->chars + start, count, repeat);
}

// The source of an edit, looked through; when it is the target itself an
// immutable copy stands in for it so that the edit cannot disturb it.
struct EditSource {
  ZnStringRef held = nullptr;
  const ZnStringCell* cell = nullptr;
  ~EditSource() { ZnValueRelease(held); }

  bool Take(ZnStringCell* target, ZnStringRef source) {
    if (source != target && ZnStringResolved(source) != target) {
      cell = ZnStringResolved(source);
      return true;
    }
    if (!ZnStringCopy(source, &held)) return false;
    cell = ZnStringCellOf(held);
    return true;
  }
};

uint32_t ClampIndex(const ZnStringCell* cell, uint32_t index) { return index > cell->length ? cell->length : index; }

}  // namespace

// ---------------------------------------------------------------------------
// Native characters.

bool ZnStringInsertNativeChars(ZnStringRef target, uint32_t index, const ZnNativeChar* chars, uint32_t count) {
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  if (count == 0) return true;
  return PutNative(cell, ClampIndex(cell, index), 0, chars, count, 1);
}

bool ZnStringAppendNativeChars(ZnStringRef target, const ZnNativeChar* chars, uint32_t count) {
  return ZnStringInsertNativeChars(target, UINT32_MAX, chars, count);
}

bool ZnStringPrependNativeChars(ZnStringRef target, const ZnNativeChar* chars, uint32_t count) {
  return ZnStringInsertNativeChars(target, 0, chars, count);
}

bool ZnStringInsertNativeChar(ZnStringRef target, uint32_t index, ZnNativeChar nchar) {
  return ZnStringInsertNativeChars(target, index, &nchar, 1);
}

bool ZnStringAppendNativeChar(ZnStringRef target, ZnNativeChar nchar) {
  return ZnStringInsertNativeChars(target, UINT32_MAX, &nchar, 1);
}

bool ZnStringPrependNativeChar(ZnStringRef target, ZnNativeChar nchar) {
  return ZnStringInsertNativeChars(target, 0, &nchar, 1);
}

// ---------------------------------------------------------------------------
// UTF-16 units and code points.

bool ZnStringInsertChars(ZnStringRef target, uint32_t index, const ZnChar* chars, uint32_t count) {
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  if (count == 0) return true;
  return PutUnits(cell, ClampIndex(cell, index), 0, chars, count, 1);
}

bool ZnStringAppendChars(ZnStringRef target, const ZnChar* chars, uint32_t count) {
  return ZnStringInsertChars(target, UINT32_MAX, chars, count);
}

bool ZnStringPrependChars(ZnStringRef target, const ZnChar* chars, uint32_t count) {
  return ZnStringInsertChars(target, 0, chars, count);
}

bool ZnStringInsertChar(ZnStringRef target, uint32_t index, ZnChar unit) {
  return ZnStringInsertChars(target, index, &unit, 1);
}

bool ZnStringAppendChar(ZnStringRef target, ZnChar unit) { return ZnStringInsertChars(target, UINT32_MAX, &unit, 1); }

bool ZnStringPrependChar(ZnStringRef target, ZnChar unit) { return ZnStringInsertChars(target, 0, &unit, 1); }

bool ZnStringInsertCodepoint(ZnStringRef target, uint32_t index, ZnCodepoint codepoint) {
  ZnChar units[2];
  uint32_t count = ZnStringCodepointToSurrogates(codepoint, units);
  return ZnStringInsertChars(target, index, units, count);
}

bool ZnStringAppendCodepoint(ZnStringRef target, ZnCodepoint codepoint) {
  return ZnStringInsertCodepoint(target, UINT32_MAX, codepoint);
}

bool ZnStringPrependCodepoint(ZnStringRef target, ZnCodepoint codepoint) {
  return ZnStringInsertCodepoint(target, 0, codepoint);
}

// ---------------------------------------------------------------------------
// Strings and substrings.

bool ZnStringInsertSubstring(ZnStringRef target, uint32_t index, ZnStringRef source, uint32_t start,
                             uint32_t count) {
  ZnStringCell* cell = ZnStringCellOf(target);
  EditSource text;
  if (!text.Take(cell, source)) return false;
  // Callers pass a range inside the source; clamping costs nothing and keeps
  // a wrong range from reading past the text.
  ZnStringClampRange(text.cell->length, start, count, &start, &count);
  if (!ZnStringResolveIndirect(cell)) return false;
  if (count == 0) return true;
  return PutCell(cell, ClampIndex(cell, index), 0, text.cell, start, count, 1);
}

bool ZnStringInsert(ZnStringRef target, uint32_t index, ZnStringRef source) {
  return ZnStringInsertSubstring(target, index, source, 0, UINT32_MAX);
}

bool ZnStringAppend(ZnStringRef target, ZnStringRef source) {
  // The common case of a loop of appends, done at once: native text onto the
  // end of another native text that owns its buffer and has no side form.
  ZnStringCell* cell = ZnStringCellOf(target);
  const ZnStringCell* from = ZnStringResolved(source);
  if ((cell->flags & (kZnStringFlagIndirect | kZnStringFlagUnicode | kZnStringFlagMutable)) == kZnStringFlagMutable &&
      cell->side == nullptr && from != cell && ZnStringCellIsNative(from)) {
    uint32_t count = from->length;
    if (count == 0) return true;
    uint32_t length = cell->length;
    if (!ZnStringMakeRoom(cell, length, count)) return false;
    std::memcpy(cell->native_chars + length, from->native_chars, count);
    ZnStringCellMarkEditedNative(cell);
    return true;
  }
  return ZnStringInsertSubstring(target, UINT32_MAX, source, 0, UINT32_MAX);
}

bool ZnStringPrepend(ZnStringRef target, ZnStringRef source) {
  return ZnStringInsertSubstring(target, 0, source, 0, UINT32_MAX);
}

bool ZnStringAppendSubstring(ZnStringRef target, ZnStringRef source, ZnRange range) {
  return ZnStringInsertSubstring(target, UINT32_MAX, source, range.start, range.count);
}

bool ZnStringPrependSubstring(ZnStringRef target, ZnStringRef source, ZnRange range) {
  return ZnStringInsertSubstring(target, 0, source, range.start, range.count);
}

// ---------------------------------------------------------------------------
// Ranges.

bool ZnStringRemove(ZnStringRef target, ZnRange range) {
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  uint32_t start, count;
  ZnStringClampRange(cell->length, range.start, range.count, &start, &count);
  if (count == 0) return true;
  ZnStringRemoveRoom(cell, start, count);
  ZnStringDropSide(cell);
  cell->flags &= ~(kZnStringPropertyBits | kZnStringEditedBits);
  if (ZnStringCellIsNative(cell)) ZnStringCellSetCanBeNative(cell);
  return true;
}

bool ZnStringSubstring(ZnStringRef target, ZnRange range) {
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  uint32_t start, count;
  ZnStringClampRange(cell->length, range.start, range.count, &start, &count);
  if (start == 0 && count == cell->length) return true;
  size_t element = ZnStringCellIsNative(cell) ? 1 : sizeof(ZnChar);
  char* base = static_cast<char*>(cell->buffer);
  if (start != 0) std::memmove(base, base + size_t{start} * element, size_t{count} * element);
  std::memset(base + size_t{count} * element, 0, element);
  cell->length = count;
  ZnStringDropSide(cell);
  // A part keeps the properties of the whole, but a cached number or a scan
  // result no longer describes it.
  cell->flags &= ~kZnStringEditedBits;
  return true;
}

bool ZnStringReplace(ZnStringRef target, ZnRange range, ZnStringRef replacement) {
  ZnStringCell* cell = ZnStringCellOf(target);
  EditSource text;
  if (!text.Take(cell, replacement)) return false;
  if (!ZnStringResolveIndirect(cell)) return false;
  uint32_t start, count;
  ZnStringClampRange(cell->length, range.start, range.count, &start, &count);
  if (count == 0 && text.cell->length == 0) return true;
  return PutCell(cell, start, count, text.cell, 0, text.cell->length, 1);
}

bool ZnStringPad(ZnStringRef target, uint32_t index, uint32_t count, ZnStringRef pad) {
  ZnStringCell* cell = ZnStringCellOf(target);
  EditSource text;
  if (!text.Take(cell, pad)) return false;
  if (!ZnStringResolveIndirect(cell)) return false;
  if (count == 0 || text.cell->length == 0) return true;
  return PutCell(cell, ClampIndex(cell, index), 0, text.cell, 0, text.cell->length, count);
}
