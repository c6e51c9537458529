// String values: the cell, its storage forms, copy on write, growth,
// widening and nativizing, the property scan, hashing, the value-core entries
// and the shared constants.
#include <array>
#include <cstring>

#include "foundation/string_compare.h"
#include "foundation/unicode.h"
#include "string_private.h"

// Implements strings whose text is held either as one-byte native characters or as UTF-16 units,
// with an optional side buffer that keeps the other form so that a later switch can be a swap
// instead of a conversion. Copying a mutable string moves its text into an immutable cell and
// leaves the mutable one indirect to it; resolving that link before an edit takes the storage over
// if nobody else holds it and duplicates it otherwise. An edit in place therefore goes through
// ZnStringPrepareEdit first, then ZnStringMakeRoom or ZnStringRemoveRoom. ZnStringsInitialize
// registers the type operations with the value core and builds the constants below;
// ZnStringsFinalize releases those and the literals that ZnSTR registered.
ZnStringRef kZnEmptyString = nullptr;
ZnStringRef kZnTrueString = nullptr;
ZnStringRef kZnFalseString = nullptr;
ZnStringRef kZnMixedString = nullptr;
ZnStringRef kZnCommaString = nullptr;
ZnStringRef kZnLineEndString = nullptr;
ZnStringRef kZnTabString = nullptr;
ZnStringRef kZnNulString = nullptr;

namespace {

constexpr uint32_t kFnvOffsetBasis = 0x811C9DC5u;
constexpr uint32_t kFnvPrime = 16777619u;
// The longest text either storage form may hold.
constexpr uint32_t kMaximumLength = 0x7FFFFFFEu;
// The length from which a mutable text grows geometrically.
constexpr size_t kGeometricGrowthFrom = 4096;

// Bytes per element of the current storage form. Buffer sizes and offsets are element counts times
// this, so it has to be read again after a switch of form.
size_t ElementSize(const ZnStringCell* cell) { return ZnStringCellIsNative(cell) ? 1 : sizeof(ZnChar); }

// Only a high unit directly followed by a low one forms a pair: D83D DE00 is the single code point
// U+1F600. The callers treat a lone surrogate as a code point of its own.
bool IsHighSurrogate(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Swaps the text with the side buffer, which holds the same text in the
// other storage form.
void SwapWithSide(ZnStringCell* cell) {
  // The length is left alone because a lossless native form has one character for each UTF-16
  // unit. A caller that swaps in a lossy side has to correct the length itself, as
  // ZnStringNativizeInPlace does.
  void* buffer = cell->buffer;
  cell->buffer = cell->side;
  cell->side = buffer;
  uint32_t capacity = cell->capacity;
  cell->capacity = cell->side_capacity;
  cell->side_capacity = capacity;
  // Exactly one of the two buffers is UTF-16, so toggling the bit keeps the flag in step with the
  // swapped pointers.
  cell->flags ^= kZnStringFlagUnicode;
}

void StringDestroy(ZnValueRef value) {
  ZnStringCell* cell = ZnStringCellOf(value);
  if ((cell->flags & kZnStringFlagIndirect) != 0) {
    ZnValueRelease(cell->target);
  } else {
    ZnStringFreeBlock(cell, cell->buffer);
  }
  // This runs for indirect cells too, so whoever makes a cell indirect has to clear the side
  // pointer once the block belongs to another cell.
  ZnStringFreeBlock(cell, cell->side);
}

// Hashing and equality both use the exact option. They have to stay paired: two strings that
// compare equal must also hash alike, whichever storage form each is in.
uint32_t StringHashOp(ZnValueRef value) { return ZnStringHash(value, kZnStringOptionExact); }

bool StringEqualOp(ZnValueRef left, ZnValueRef right) {
  return ZnStringIsEqualTo(left, right, kZnStringOptionExact);
}

bool StringDescribeOp(ZnValueRef value, ZnStringRef* r_description) {
  return ZnStringFormat(r_description, "\"%@\"", value);
}

// With release set, a successful copy also consumes the caller's reference; when the copy fails
// the caller still owns it.
bool StringCopyOp(ZnValueRef value, bool release, ZnValueRef* r_copy) {
  return release ? ZnStringCopyAndRelease(value, r_copy) : ZnStringCopy(value, r_copy);
}

bool StringIsEmptyOp(ZnValueRef value) { return ZnStringResolved(value)->length == 0; }

constexpr ZnValueTypeOps kStringTypeOps = {
    StringDestroy, StringHashOp, StringEqualOp, StringDescribeOp, StringCopyOp, StringIsEmptyOp, nullptr,
};

// Freezes a direct mutable string: a new immutable cell takes over the text
// and the mutable cell becomes indirect to it.
bool Freeze(ZnStringCell* cell, ZnStringRef* r_copy) {
  // The new cell is allocated before anything is changed, so a failure leaves the mutable string
  // as it was. On success two references to the frozen cell exist, one in cell->target and one for
  // the caller. While the caller keeps its own, the next edit has to duplicate the text.
  ZnStringCell* frozen;
  // Empty text needs no new cell: the shared empty constant becomes the target, and the blocks of
  // the mutable cell are freed here since nothing takes them over.
  if (cell->length == 0) {
    frozen = ZnStringCellOf(ZnValueRetain(kZnEmptyString));
    ZnStringFreeBlock(cell, cell->buffer);
    ZnStringFreeBlock(cell, cell->side);
  } else {
    // The storage form and the scan results describe the text, so they travel with it. The lossy
    // flag describes the side buffer, which moves too.
    if (!ZnStringAllocateCell(cell->flags & (kZnStringFlagUnicode | kZnStringPropertyBits | kZnStringFlagScanned |
                                             kZnStringFlagSideLossy),
                              &frozen))
      return false;
    void* shrunk;
    // A failed shrink keeps the larger buffer, which is just as good.
    if (cell->capacity != cell->length && cell->buffer != cell->inline_text &&
        ZnMemoryReallocate(cell->buffer, (size_t{cell->length} + 1) * ElementSize(cell), &shrunk))
      cell->buffer = shrunk;
    // The pointer can't simply be copied across, because inline text lies inside the old cell.
    frozen->buffer = ZnStringMoveBlock(cell, frozen, cell->buffer);
    frozen->length = cell->length;
    // The side buffer serves the frozen text just as well.
    frozen->side = ZnStringMoveBlock(cell, frozen, cell->side);
    frozen->side_length = cell->side_length;
  }
  // The mutable flag is kept, so the cell is still editable; everything that described its own
  // text goes, since the target now answers for it.
  cell->flags &= ~(kZnStringFlagUnicode | kZnStringPropertyBits | kZnStringEditedBits | kZnStringFlagSideLossy);
  cell->flags |= kZnStringFlagIndirect;
  cell->target = frozen;
  // Both blocks now belong to the frozen cell or are already freed. A pointer left here would be
  // freed a second time or used after the text has gone.
  cell->buffer = nullptr;
  cell->side = nullptr;
  cell->length = cell->capacity = cell->side_capacity = cell->side_length = 0;
  *r_copy = ZnValueRetain(frozen);
  return true;
}

// The literal registry: one reference to each distinct ZnSTR value.
struct {
  // The array grows by doubling from 64 entries. An entry's value carries kZnStringFlagLiteral,
  // which lets ZnSTR recognise a registered value without searching the array.
  ZnStringRef* values = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
} s_literals;

bool MakeConstant(const char* chars, uint32_t count, ZnStringRef* r_constant) {
  // Zero-length text is built by hand with a one-byte native buffer for the terminator, so that
  // code reading the buffer of the empty constant finds valid storage.
  if (count == 0) {
    ZnStringCell* cell;
    void* buffer;
    if (!ZnMemoryNew(1, &buffer)) return false;
    if (!ZnStringAllocateCell(0, &cell)) {
      ZnMemoryDeallocate(buffer);
      return false;
    }
    cell->buffer = buffer;
    *r_constant = cell;
    return true;
  }
  return ZnStringCreateWithNativeChars(chars, count, r_constant);
}

}  // namespace

// ---------------------------------------------------------------------------
// Cells and storage.

bool ZnStringAllocateCell(uint32_t string_flags, ZnStringCell** r_cell) {
  // The cell starts with one reference, owned by the caller, and has no text yet; the caller
  // attaches a buffer or a target next.
  ZnValueRef cell;
  if (!ZnValueAllocateCell(kZnValueTypeCodeString, sizeof(ZnStringCell), &cell)) return false;
  cell->flags |= string_flags;
  *r_cell = ZnStringCellOf(cell);
  return true;
}

void ZnStringFreeCell(ZnStringCell* cell) { ZnValueRelease(cell); }

bool ZnStringReallocateBuffer(ZnStringCell* cell, size_t size, void** r_block) {
  // Inline text is part of the cell and was never a heap block, so it can't be reallocated; it is
  // copied into a new block instead. In both cases the caller must store the returned block in
  // cell->buffer, because the old heap pointer may no longer be valid.
  if (cell->buffer != cell->inline_text) return ZnMemoryReallocate(cell->buffer, size, r_block);
  void* block;
  if (!ZnMemoryAllocate(size, &block)) return false;
  // Copies no more than the smaller of the two sizes, so neither the inline array is overread nor
  // a smaller new block overrun.
  std::memcpy(block, cell->inline_text, size < sizeof cell->inline_text ? size : sizeof cell->inline_text);
  *r_block = block;
  return true;
}

void ZnStringDropSide(ZnStringCell* cell) {
  ZnStringFreeBlock(cell, cell->side);
  cell->side = nullptr;
  cell->side_capacity = cell->side_length = 0;
  cell->flags &= ~kZnStringFlagSideLossy;
}

// Gives an indirect cell a buffer of its own; a direct cell passes straight through. If the
// allocation fails the cell stays indirect and its text is unchanged.
bool ZnStringResolveIndirect(ZnStringCell* cell) {
  if ((cell->flags & kZnStringFlagIndirect) == 0) return true;
  ZnStringCell* target = cell->target;
  constexpr uint32_t kTaken = kZnStringFlagUnicode | kZnStringPropertyBits | kZnStringFlagScanned;
  // An interned target is never emptied, even with a single reference left, because the uniquing
  // table still finds it by its text.
  if (target->references == 1 && (target->flags & kZnValueFlagInterned) == 0) {
    // The only holder: take the storage over instead of copying it.
    cell->buffer = ZnStringMoveBlock(target, cell, target->buffer);
    cell->length = target->length;
    cell->capacity = target->capacity;
    cell->side = ZnStringMoveBlock(target, cell, target->side);
    cell->side_capacity = target->side_capacity;
    cell->side_length = target->side_length;
    cell->flags = (cell->flags & ~(kTaken | kZnStringFlagSideLossy)) |
                  (target->flags & (kTaken | kZnStringFlagSideLossy));
    // The target is released below, and its destroy operation would free these blocks if it still
    // pointed at them.
    target->buffer = nullptr;
    target->side = nullptr;
    target->length = 0;
  } else {
    // The extra element is the terminator: five UTF-16 units need (5 + 1) * 2 = 12 bytes, five
    // native characters need 6.
    size_t size = (size_t{target->length} + 1) * ElementSize(target);
    void* buffer;
    if (!ZnMemoryAllocateCopy(target->buffer, size, &buffer)) return false;
    cell->buffer = buffer;
    cell->length = target->length;
    cell->capacity = target->length;
    // The duplicate has no side buffer, so the lossy flag must not survive. Of the scan results
    // only the native-capable one is carried over; a later ZnStringScan can work out the others.
    cell->flags &= ~(kTaken | kZnStringFlagSideLossy);
    cell->flags |= target->flags & kZnStringFlagUnicode;
    if ((target->flags & kZnStringFlagCanBeNative) != 0) ZnStringCellSetCanBeNative(cell);
  }
  cell->flags &= ~kZnStringFlagIndirect;
  cell->target = nullptr;
  ZnValueRelease(target);
  return true;
}

// Has to succeed before the text is changed in place. Without the resolve, the edit would have no
// buffer of its own to work on.
bool ZnStringPrepareEdit(ZnStringCell* cell) {
  if (!ZnStringResolveIndirect(cell)) return false;
  // The side buffer holds the text from before the edit. If it were kept, a later switch of form
  // would bring the old text back.
  if (cell->side != nullptr) ZnStringDropSide(cell);
  return true;
}

// Testing n first keeps the subtraction from wrapping. With a length of 0x7FFFFFF0, an n of 14
// just fits, while 15 is refused as out of memory.
bool ZnStringCanGrowBy(const ZnStringCell* cell, uint32_t n) {
  // Both storage forms stop at 0x7FFFFFFE units, which also keeps the byte
  // size of a UTF-16 buffer in range.
  if (n > kMaximumLength || cell->length > kMaximumLength - n) return ZnErrorThrowOutOfMemory();
  return true;
}

// Opens a gap of n elements at index, which must not exceed the length. The gap holds leftover
// data until the caller fills it. The cell must already own its buffer, and a failure leaves text
// and length untouched.
bool ZnStringMakeRoom(ZnStringCell* cell, uint32_t index, uint32_t n) {
  if (!ZnStringCanGrowBy(cell, n)) return false;
  size_t element = ElementSize(cell);
  uint32_t length = cell->length;
  // A capacity of 0 means that no spare room is recorded, as in a cell that was immutable, so the
  // first growth always reallocates.
  if (cell->capacity == 0 || length + n > cell->capacity) {
    size_t needed = size_t{length} + n;
    // Small texts grow in steps of 64 elements. Past that a long text grows
    // by half again, so that appending to it costs amortised constant time
    // instead of a reallocation, and a copy, every few appends.
    if (needed > kGeometricGrowthFrom) needed += needed / 2;
    // Rounds up to a multiple of 64 with room for the terminator. A needed length of 15 gives 79 &
    // ~63 = 64 elements, capacity 63; a needed length of 64 gives 128, capacity 127. For 5000 the
    // growth step makes it 7500 first, then 7552 elements.
    size_t elements = (needed + 64) & ~size_t{63};
    // Never beyond what the length may become (plus the terminator).
    if (elements > size_t{kMaximumLength} + 1) elements = size_t{length} + n + 1;
    void* buffer;
    if (!ZnStringReallocateBuffer(cell, elements * element, &buffer)) return false;
    cell->buffer = buffer;
    cell->capacity = static_cast<uint32_t>(elements - 1);
  }
  char* base = static_cast<char*>(cell->buffer);
  // The count includes the terminator, so the text stays terminated after the move. The regions
  // may overlap, hence memmove.
  std::memmove(base + (size_t{index} + n) * element, base + size_t{index} * element,
               (size_t{length} - index + 1) * element);
  cell->length = length + n;
  return true;
}

// Closes a gap of n elements at index; index + n must not pass the length, or the move count would
// wrap. The terminator moves along with the tail and the capacity stays, so later growth can reuse
// the room.
void ZnStringRemoveRoom(ZnStringCell* cell, uint32_t index, uint32_t n) {
  size_t element = ElementSize(cell);
  char* base = static_cast<char*>(cell->buffer);
  std::memmove(base + size_t{index} * element, base + (size_t{index} + n) * element,
               (size_t{cell->length} - index - n + 1) * element);
  cell->length -= n;
}

// Reads the cell itself without resolving it. A string that was just copied therefore reports 0,
// since Freeze handed its buffer to the target.
uint32_t ZnStringGetCapacity(ZnStringRef string) { return ZnStringCellOf(string)->capacity; }

// Converts the text to UTF-16 in place without changing its length. This is allowed for immutable
// strings too, because the characters stay the same.
bool ZnStringWiden(ZnStringCell* cell) {
  if (!ZnStringResolveIndirect(cell)) return false;
  if (!ZnStringCellIsNative(cell)) return true;
  if (cell->side != nullptr) {
    // The side buffer already holds the same text as UTF-16.
    SwapWithSide(cell);
  } else {
    // The new buffer gets the same room as the old one, so a mutable string doesn't lose spare
    // capacity by being widened. Capacity 63 with 10 characters in use gives 64 units.
    uint32_t room = cell->capacity != 0 ? cell->capacity : cell->length;
    void* units;
    if (!ZnMemoryAllocate((size_t{room} + 1) * sizeof(ZnChar), &units)) return false;
    ZnUnicodeNativeToUnits(cell->native_chars, cell->length, static_cast<ZnChar*>(units));
    static_cast<ZnChar*>(units)[cell->length] = 0;
    // Pointers to the bytes stay valid: the old buffer becomes the side.
    cell->side = cell->buffer;
    cell->side_capacity = cell->capacity;
    cell->buffer = units;
    // Immutable cells record no capacity, which makes ZnStringMakeRoom reallocate should the cell
    // be turned mutable later.
    cell->capacity = ZnStringCellIsMutable(cell) ? cell->capacity : 0;
    cell->flags |= kZnStringFlagUnicode;
  }
  cell->flags &= ~kZnStringEditedBits;
  // Text that came from native characters has all the properties by construction, so no scan is
  // needed.
  cell->flags |= kZnStringPropertyBits;
  return true;
}

// The lossy conversion: normalises to NFC, then writes one byte for each grapheme. A letter
// followed by a combining accent can thus survive as one accented character, while an emoji made
// of a surrogate pair becomes a single '?', not two. The result may be shorter than the input, and
// the caller owns the returned block.
bool ZnStringMakeNativeBytes(const ZnChar* chars, uint32_t count, ZnNativeChar** r_bytes, uint32_t* r_length) {
  ZnChar* nfc;
  uint32_t nfc_count;
  if (!ZnUnicodeNormalizeNFC(chars, count, &nfc, &nfc_count)) return ZnErrorThrowOutOfMemory();
  void* block;
  // No grapheme is shorter than one unit, so nfc_count bytes plus the terminator are always
  // enough.
  if (!ZnMemoryAllocate(size_t{nfc_count} + 1, &block)) {
    ZnMemoryDeallocate(nfc);
    return false;
  }
  ZnNativeChar* bytes = static_cast<ZnNativeChar*>(block);
  uint32_t length = 0;
  uint32_t i = 0;
  while (i < nfc_count) {
    // One grapheme: code points up to the next boundary.
    uint32_t start = i;
    ZnCodepoint left = 0;
    for (;;) {
      uint32_t size = 1;
      left = nfc[i];
      if (IsHighSurrogate(nfc[i]) && i + 1 < nfc_count && IsLowSurrogate(nfc[i + 1])) {
        left = ZnUnicodeSurrogatesToCodepoint(nfc[i], nfc[i + 1]);
        size = 2;
      }
      i += size;
      if (i >= nfc_count) break;
      ZnCodepoint right = nfc[i];
      if (IsHighSurrogate(nfc[i]) && i + 1 < nfc_count && IsLowSurrogate(nfc[i + 1]))
        right = ZnUnicodeSurrogatesToCodepoint(nfc[i], nfc[i + 1]);
      // The break test sees only the two neighbouring code points, so left has to be the code
      // point just consumed, which the loop reads afresh each time round.
      if (ZnUnicodeIsGraphemeBreak(left, right)) break;
    }
    ZnNativeChar nchar;
    // Only a grapheme of exactly one unit can have a native counterpart. After normalising, a
    // longer one has no composed form and is replaced as a whole.
    if (i - start != 1 || !ZnUnicodeUnitToNative(nfc[start], &nchar)) nchar = '?';
    bytes[length++] = nchar;
  }
  bytes[length] = 0;
  ZnMemoryDeallocate(nfc);
  *r_bytes = bytes;
  *r_length = length;
  return true;
}

// May change the text itself when some of it has no native form, so ZnStringGetNativeForm calls it
// only for mutable strings.
bool ZnStringNativizeInPlace(ZnStringCell* cell) {
  if (ZnStringCellIsNative(cell)) return true;
  if (cell->side != nullptr) {
    bool lossy = (cell->flags & kZnStringFlagSideLossy) != 0;
    uint32_t side_length = cell->side_length;
    SwapWithSide(cell);
    if (lossy) {
      // The lossy form becomes the text; the units no longer match it.
      cell->length = side_length;
      // Only the length of a lossy side was recorded, not spare room, so the capacity is set to
      // what is known to be in use.
      cell->capacity = side_length;
      ZnStringDropSide(cell);
    }
  } else {
    void* block;
    if (!ZnMemoryAllocate(size_t{cell->length} + 1, &block)) return false;
    ZnNativeChar* bytes = static_cast<ZnNativeChar*>(block);
    uint32_t count;
    if (ZnUnicodeUnitsToNative(cell->chars, cell->length, bytes, &count, '?')) {
      bytes[count] = 0;
      // Same text: the units stay alive as the side buffer.
      cell->side = cell->buffer;
      cell->side_capacity = cell->capacity;
      cell->buffer = bytes;
      cell->capacity = cell->length;
    } else {
      ZnMemoryDeallocate(bytes);
      uint32_t length;
      // The direct conversion failed, so the normalising one runs. It reads cell->chars, which is
      // why the old buffer is freed only after it has succeeded.
      if (!ZnStringMakeNativeBytes(cell->chars, cell->length, &bytes, &length)) return false;
      ZnStringFreeBlock(cell, cell->buffer);
      cell->buffer = bytes;
      cell->length = length;
      cell->capacity = length;
    }
    cell->flags &= ~kZnStringFlagUnicode;
  }
  cell->flags &= ~(kZnStringEditedBits | kZnStringFlagUnicode);
  cell->flags |= kZnStringPropertyBits;
  return true;
}

// Returned pointers belong to the string and must not be freed by the caller. A mutable string is
// converted for good. An immutable one keeps its text and hands out a side buffer, whose length
// can differ from the string's own when the conversion was lossy.
bool ZnStringGetNativeForm(ZnStringRef string, const ZnNativeChar** r_chars, uint32_t* r_length) {
  ZnStringCell* cell = ZnStringCellOf(string);
  if (!ZnStringResolveIndirect(cell)) return false;
  if (!ZnStringCellIsNative(cell) && ZnStringCellIsMutable(cell)) {
    if (!ZnStringNativizeInPlace(cell)) return false;
  } else if (!ZnStringCellIsNative(cell)) {
    // An immutable string: others may hold it, its hash may be stored, and
    // pointers to its units may be in use, so its text never changes.
    if (cell->side == nullptr) {
      void* block;
      if (!ZnMemoryAllocate(size_t{cell->length} + 1, &block)) return false;
      ZnNativeChar* bytes = static_cast<ZnNativeChar*>(block);
      uint32_t count;
      if (ZnUnicodeUnitsToNative(cell->chars, cell->length, bytes, &count, '?')) {
        bytes[count] = 0;
        cell->side = bytes;
        cell->side_capacity = 0;
      } else {
        ZnMemoryDeallocate(bytes);
        uint32_t length;
        if (!ZnStringMakeNativeBytes(cell->chars, cell->length, &bytes, &length)) return false;
        cell->side = bytes;
        cell->side_length = length;
        // The flag tells later calls that the side is an approximation, so it is handed out as it
        // is and never swapped in as the text of an immutable string.
        cell->flags |= kZnStringFlagSideLossy;
      }
    }
    if ((cell->flags & kZnStringFlagSideLossy) != 0) {
      *r_chars = static_cast<const ZnNativeChar*>(cell->side);
      *r_length = cell->side_length;
      return true;
    }
    // Lossless: switch to the native form, the units stay as the side.
    SwapWithSide(cell);
    cell->flags &= ~kZnStringEditedBits;
    cell->flags |= kZnStringPropertyBits;
  }
  *r_chars = cell->native_chars;
  *r_length = cell->length;
  return true;
}

// Records what kind of UTF-16 text this is, stopping at the first unit that settles it. The result
// is cached in the flags, so whoever edits the text has to invalidate them.
void ZnStringScan(ZnStringCell* cell) {
  if (ZnStringCellIsNative(cell) || (cell->flags & (kZnStringFlagScanned | kZnStringFlagCanBeNative)) != 0) return;
  const ZnChar* chars = cell->chars;
  uint32_t length = cell->length;
  for (uint32_t i = 0; i < length; ++i) {
    if (IsHighSurrogate(chars[i]) && i + 1 < length && IsLowSurrogate(chars[i + 1])) {
      // A surrogate pair rules out all the properties at once.
      cell->flags &= ~kZnStringPropertyBits;
      cell->flags |= kZnStringFlagScanned;
      return;
    }
    // The unit after the last is the terminator.
    if (!ZnUnicodeIsGraphemeBreak(chars[i], chars[i + 1])) {
      // Two units that belong to one grapheme rule out the trivial and native-capable properties
      // only; the basic bit is left as it stands.
      cell->flags &= ~(kZnStringFlagTrivial | kZnStringFlagCanBeNative);
      cell->flags |= kZnStringFlagScanned;
      return;
    }
    ZnNativeChar nchar;
    if (!ZnUnicodeUnitToNative(chars[i], &nchar)) {
      cell->flags |= kZnStringFlagScanned;
      return;
    }
  }
  cell->flags |= kZnStringPropertyBits | kZnStringFlagScanned;
}

// ---------------------------------------------------------------------------
// Properties, hashing and the cached number.

bool ZnStringIsMutable(ZnStringRef string) { return ZnStringCellIsMutable(ZnStringCellOf(string)); }

bool ZnStringIsNative(ZnStringRef string) { return ZnStringCellIsNative(ZnStringResolved(string)); }

// Reads the flag as it stands and runs no scan, so false can also mean that the answer isn't known
// yet. ZnStringIsBasic and ZnStringIsTrivial scan first.
bool ZnStringCanBeNative(ZnStringRef string) {
  ZnStringCell* cell = ZnStringResolved(string);
  return ZnStringCellIsNative(cell) || (cell->flags & kZnStringFlagCanBeNative) != 0;
}

bool ZnStringIsBasic(ZnStringRef string) {
  ZnStringCell* cell = ZnStringResolved(string);
  ZnStringScan(cell);
  return ZnStringCellIsNative(cell) || (cell->flags & kZnStringFlagBasic) != 0;
}

bool ZnStringIsTrivial(ZnStringRef string) {
  ZnStringCell* cell = ZnStringResolved(string);
  ZnStringScan(cell);
  return ZnStringCellIsNative(cell) || (cell->flags & kZnStringFlagTrivial) != 0;
}

bool ZnStringCantBeEqualToNative(ZnStringRef string, uint32_t option) {
  ZnStringCell* cell = ZnStringResolved(string);
  if (ZnStringCellIsNative(cell) || (cell->flags & kZnStringFlagCanBeNative) != 0 || option > 3) return false;
  if (option == kZnStringOptionExact || option == kZnStringOptionCaseless) return true;
  // Normalising options: only a scanned, trivial text is known to stay
  // outside the native set. A clear basic bit decides nothing (the scan
  // stops early), so results never depend on whether a scan ran.
  return (cell->flags & kZnStringFlagScanned) != 0 && (cell->flags & kZnStringFlagTrivial) != 0;
}

namespace {

// The UTF-16 unit that each native character hashes as: as it is, or
// folded. Names hash every text caselessly, so this runs for every name
// looked up; the tables spare the conversions per character.
struct NativeHashUnits {
  // Both tables are indexed by the native character taken as an unsigned byte.
  std::array<ZnChar, 256> exact;
  std::array<ZnChar, 256> folded;
};

const NativeHashUnits& HashUnits() {
  // Built once, on first use, and constant from then on.
  static const NativeHashUnits units = [] {
    NativeHashUnits made{};
    // The counter is an int because a byte-sized one would wrap before reaching 256 and the loop
    // would never end.
    for (int c = 0; c < 256; ++c) {
      ZnNativeChar nchar = static_cast<ZnNativeChar>(c);
      made.exact[c] = ZnUnicodeNativeToUnit(nchar);
      ZnChar unit = ZnUnicodeNativeToUnit(static_cast<ZnNativeChar>(ZnNativeToLower(nchar)));
      // The one native character whose Unicode case fold is not its native
      // lower case: MICRO SIGN folds to GREEK SMALL LETTER MU, as UTF-16
      // text that compares equal to it hashes.
      if (unit == 0x00B5) unit = 0x03BC;
      made.folded[c] = unit;
    }
    return made;
  }();
  return units;
}

}  // namespace

// Runs FNV-1a over each character's UTF-16 unit, low byte first, rather than over the native byte.
// 'A' contributes 0x41 and then 0x00. That lets native text hash like the same text stored as
// UTF-16.
uint32_t ZnStringHashNativeChars(const ZnNativeChar* chars, uint32_t count, uint32_t option) {
  bool fold = option == kZnStringOptionCaseless || option == kZnStringOptionCaselessNormalized;
  const std::array<ZnChar, 256>& table = fold ? HashUnits().folded : HashUnits().exact;
  uint32_t hash = kFnvOffsetBasis;
  for (uint32_t i = 0; i < count; ++i) {
    // Native characters are plain char, which may be signed. Without the cast 0xE9 could become
    // index -23 instead of 233.
    ZnChar unit = table[static_cast<uint8_t>(chars[i])];
    hash = (hash ^ (unit & 0xFFu)) * kFnvPrime;
    hash = (hash ^ (unit >> 8)) * kFnvPrime;
  }
  return hash;
}

// The storage form can change during a string's life, so both branches have to give the same value
// for the same text.
uint32_t ZnStringHash(ZnStringRef string, uint32_t option) {
  ZnStringCell* cell = ZnStringResolved(string);
  if (!ZnStringCellIsNative(cell)) return ZnUnicodeHash(cell->chars, cell->length, option);
  return ZnStringHashNativeChars(cell->native_chars, cell->length, option);
}

// Refused for mutable strings, whose text could change and leave the cached number wrong. The
// caller vouches that the number matches the text.
bool ZnStringSetNumericValue(ZnStringRef string, double number) {
  ZnStringCell* cell = ZnStringCellOf(string);
  if (ZnStringCellIsMutable(cell)) return false;
  cell->numeric_value = number;
  cell->flags |= kZnStringFlagCachedNumber;
  return true;
}

bool ZnStringHasUnchangedMark(ZnStringRef string) {
  return (ZnStringCellOf(string)->flags & kZnStringFlagUnchangedMark) != 0;
}

void ZnStringSetUnchangedMark(ZnStringRef string) { ZnStringCellOf(string)->flags |= kZnStringFlagUnchangedMark; }

bool ZnStringGetNumericValue(ZnStringRef string, double* r_number) {
  ZnStringCell* cell = ZnStringResolved(string);
  if ((cell->flags & kZnStringFlagCachedNumber) == 0) return false;
  *r_number = cell->numeric_value;
  return true;
}

// ---------------------------------------------------------------------------
// Pointers.

const ZnChar* ZnStringGetCharPtr(ZnStringRef string) {
  // Leaves the string itself in UTF-16 form, so the call can allocate, and null means that this
  // failed. A mutable copy that still shares its text gets its own storage here.
  ZnStringCell* cell = ZnStringCellOf(string);
  if (!ZnStringWiden(cell)) return nullptr;
  return cell->chars;
}

// Never converts. Null means either that the text is stored as UTF-16 or that resolving failed, so
// a caller has to be ready to take another route.
const ZnNativeChar* ZnStringGetNativeCharPtr(ZnStringRef string) {
  ZnStringCell* cell = ZnStringCellOf(string);
  if (!ZnStringResolveIndirect(cell)) return nullptr;
  return ZnStringCellIsNative(cell) ? cell->native_chars : nullptr;
}

const ZnNativeChar* ZnStringGetNativeCharPtrAndLength(ZnStringRef string, uint32_t* r_length) {
  const ZnNativeChar* chars;
  uint32_t length;
  if (!ZnStringGetNativeForm(string, &chars, &length)) return nullptr;
  *r_length = length;
  return chars;
}

// Gives no length, so a reader that stops at the first NUL sees only part of a text containing
// one. Characters without a native form show up as '?'.
const char* ZnStringGetCString(ZnStringRef string) {
  if (string == nullptr) return nullptr;
  const ZnNativeChar* chars;
  uint32_t length;
  if (!ZnStringGetNativeForm(string, &chars, &length)) return nullptr;
  return chars;
}

// ---------------------------------------------------------------------------
// Copies.

bool ZnStringCopy(ZnStringRef string, ZnStringRef* r_copy) {
  // The result is always immutable, and usually no text is copied: an immutable string gains a
  // reference, an indirect one shares its target, and a direct mutable one is frozen.
  ZnStringCell* cell = ZnStringCellOf(string);
  if (!ZnStringCellIsMutable(cell)) {
    *r_copy = ZnValueRetain(cell);
    return true;
  }
  if ((cell->flags & kZnStringFlagIndirect) != 0) {
    *r_copy = ZnValueRetain(cell->target);
    return true;
  }
  return Freeze(cell, r_copy);
}

// Consumes the caller's reference on success only. An immutable string is handed straight back,
// with the caller's reference becoming the result's.
bool ZnStringCopyAndRelease(ZnStringRef string, ZnStringRef* r_copy) {
  ZnStringCell* cell = ZnStringCellOf(string);
  if (!ZnStringCellIsMutable(cell)) {
    *r_copy = cell;
    return true;
  }
  if ((cell->flags & kZnStringFlagIndirect) == 0 && cell->references == 1) {
    if (cell->length == 0) {
      *r_copy = ZnValueRetain(kZnEmptyString);
      ZnValueRelease(cell);
      return true;
    }
    // Held only by the caller: becomes immutable in place.
    void* shrunk;
    if (cell->capacity != cell->length && cell->buffer != cell->inline_text &&
        ZnMemoryReallocate(cell->buffer, (size_t{cell->length} + 1) * ElementSize(cell), &shrunk))
      cell->buffer = shrunk;
    // From here on the cell follows the rule for immutable strings, which record no spare room.
    cell->capacity = 0;
    cell->side_capacity = 0;
    cell->flags &= ~(kZnStringFlagMutable | kZnStringFlagCachedNumber);
    *r_copy = cell;
    return true;
  }
  if (!ZnStringCopy(cell, r_copy)) return false;
  ZnValueRelease(cell);
  return true;
}

// Copies no text yet: the new cell only points at an immutable copy, and the first edit of either
// string separates them. A mutable source becomes indirect as well, through ZnStringCopy.
bool ZnStringMutableCopy(ZnStringRef string, ZnStringRef* r_copy) {
  ZnStringRef target;
  if (!ZnStringCopy(string, &target)) return false;
  ZnStringCell* cell;
  if (!ZnStringAllocateCell(kZnStringFlagMutable | kZnStringFlagIndirect, &cell)) {
    ZnValueRelease(target);
    return false;
  }
  // The reference obtained from ZnStringCopy passes to the new cell, so it isn't released here.
  cell->target = ZnStringCellOf(target);
  *r_copy = cell;
  return true;
}

bool ZnStringMutableCopyAndRelease(ZnStringRef string, ZnStringRef* r_copy) {
  ZnStringCell* cell = ZnStringCellOf(string);
  // An interned string stays immutable: the uniquing table keys it by text.
  if (cell->references == 1 && (cell->flags & kZnValueFlagInterned) == 0) {
    cell->flags |= kZnStringFlagMutable;
    *r_copy = cell;
    return true;
  }
  if (!ZnStringMutableCopy(cell, r_copy)) return false;
  ZnValueRelease(cell);
  return true;
}

bool ZnStringCopySubstring(ZnStringRef string, uint32_t start, uint32_t count, ZnStringRef* r_copy) {
  ZnStringCell* cell = ZnStringResolved(string);
  // A count beyond the end, starting at 0, asks for the whole string, which can be shared instead
  // of copied.
  if (start == 0 && count > cell->length) return ZnStringCopy(string, r_copy);
  ZnStringClampRange(cell->length, start, count, &start, &count);
  if (ZnStringCellIsNative(cell)) return ZnStringCreateWithNativeChars(cell->native_chars + start, count, r_copy);
  return ZnStringCreateWithChars(cell->chars + start, count, r_copy);
}

bool ZnStringCopySubstringAndRelease(ZnStringRef string, uint32_t start, uint32_t count, ZnStringRef* r_copy) {
  if (!ZnStringCopySubstring(string, start, count, r_copy)) return false;
  ZnValueRelease(string);
  return true;
}

// Copies the range into its own buffer at once instead of going through an indirect cell, since
// the shared text would hold more than the range.
bool ZnStringMutableCopySubstring(ZnStringRef string, uint32_t start, uint32_t count, ZnStringRef* r_copy) {
  ZnStringCell* source = ZnStringResolved(string);
  ZnStringClampRange(source->length, start, count, &start, &count);
  size_t element = ElementSize(source);
  void* buffer;
  if (!ZnMemoryAllocate((size_t{count} + 1) * element, &buffer)) return false;
  ZnStringCell* cell;
  // Only the storage form is inherited. The property bits describe the whole source and may not
  // fit the part, so they are left for a later scan.
  if (!ZnStringAllocateCell(kZnStringFlagMutable | (source->flags & kZnStringFlagUnicode), &cell)) {
    ZnMemoryDeallocate(buffer);
    return false;
  }
  std::memcpy(buffer, static_cast<const char*>(source->buffer) + size_t{start} * element, size_t{count} * element);
  // Clears a full element, so the terminator is right in either form: one byte for native text,
  // two for UTF-16.
  std::memset(static_cast<char*>(buffer) + size_t{count} * element, 0, element);
  cell->buffer = buffer;
  cell->length = count;
  cell->capacity = count;
  *r_copy = cell;
  return true;
}

bool ZnStringMutableCopySubstringAndRelease(ZnStringRef string, uint32_t start, uint32_t count,
                                            ZnStringRef* r_copy) {
  if (!ZnStringMutableCopySubstring(string, start, count, r_copy)) return false;
  ZnValueRelease(string);
  return true;
}

// ---------------------------------------------------------------------------
// Literals.

ZnStringRef ZnSTR(const char* literal) {
  // Equal literals yield the same pointer. The result is borrowed from the registry, so callers
  // must not release it, and it stays valid until ZnStringReleaseLiterals. Null means an
  // allocation failed.
  ZnStringRef string;
  if (!ZnStringCreateWithCString(literal, &string)) return nullptr;
  ZnValueRef unique;
  if (!ZnValueInterAndRelease(string, &unique)) {
    ZnValueRelease(string);
    return nullptr;
  }
  if ((unique->flags & kZnStringFlagLiteral) != 0) {
    // Already registered: the registry's reference keeps it alive.
    ZnValueRelease(unique);
    return unique;
  }
  if (s_literals.count == s_literals.capacity) {
    uint32_t capacity = s_literals.capacity == 0 ? 64 : s_literals.capacity * 2;
    void* values;
    if (!ZnMemoryReallocate(s_literals.values, size_t{capacity} * sizeof(ZnStringRef), &values)) {
      ZnValueRelease(unique);
      return nullptr;
    }
    s_literals.values = static_cast<ZnStringRef*>(values);
    s_literals.capacity = capacity;
  }
  // The reference from interning now belongs to the registry. The flag is set only once the array
  // has room, so a failed growth leaves no value marked but unregistered.
  unique->flags |= kZnStringFlagLiteral;
  s_literals.values[s_literals.count++] = unique;
  return unique;
}

void ZnStringReleaseLiterals() {
  for (uint32_t i = 0; i < s_literals.count; ++i) {
    // A value that others still hold outlives the registry. With the flag left on, a later ZnSTR
    // would take it for registered and drop the reference it had just obtained.
    s_literals.values[i]->flags &= ~kZnStringFlagLiteral;
    ZnValueRelease(s_literals.values[i]);
  }
  ZnMemoryDeallocate(s_literals.values);
  // A null pointer with zero counts is the starting state, so ZnSTR can fill the registry again
  // afterwards.
  s_literals.values = nullptr;
  s_literals.count = s_literals.capacity = 0;
}

// ---------------------------------------------------------------------------
// Start and stop.

bool ZnStringsInitialize() {
  // Registered before the first constant is made, because the constants are themselves cells of
  // this type.
  ZnValueRegisterTypeOps(kZnValueTypeCodeString, &kStringTypeOps);
  if (kZnEmptyString != nullptr) {
    ZnValueRetain(kZnEmptyString);
    return true;
  }
  // The empty constant has to exist before strings are copied: Freeze and ZnStringCopyAndRelease
  // hand it out for any text of length zero.
  if (!MakeConstant("", 0, &kZnEmptyString)) return false;
  struct {
    ZnStringRef* constant;
    const char* chars;
    // The count is explicit so that a text may contain a NUL, at which a C string length would
    // stop.
    uint32_t count;
  } constants[] = {
      {&kZnTrueString, "true", 4}, {&kZnFalseString, "false", 5}, {&kZnMixedString, "mixed", 5},
      {&kZnCommaString, ",", 1},   {&kZnLineEndString, "\n", 1},  {&kZnTabString, "\t", 1},
      {&kZnNulString, "", 1},
  };
  for (auto& constant : constants) {
    if (!MakeConstant(constant.chars, constant.count, constant.constant)) {
      ZnStringsFinalize();
      return false;
    }
  }
  return true;
}

void ZnStringsFinalize() {
  ZnStringReleaseLiterals();
  ZnStringRef* constants[] = {&kZnFalseString, &kZnTrueString, &kZnEmptyString, &kZnMixedString,
                              &kZnCommaString, &kZnLineEndString, &kZnTabString, &kZnNulString};
  for (ZnStringRef* constant : constants) {
    // Drops only the reference held here, so a constant retained elsewhere lives on. Clearing the
    // pointer makes a later ZnStringsInitialize build the constants anew.
    ZnValueRelease(*constant);
    *constant = nullptr;
  }
}
