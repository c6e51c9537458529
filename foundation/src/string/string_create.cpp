// Creation of strings from the kinds of buffer the system holds, and access
// to their characters.
#include <cstring>

#include "string_private.h"

namespace {

// The length limit counts elements without the terminator, so length + 1 is at most 0x7FFFFFFF and
// still fits in 32 bits. The buffer sizes and terminator indexes computed below rely on this.
constexpr uint32_t kMaximumLength = 0x7FFFFFFEu;

bool IsHighSurrogate(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A new immutable cell that takes over a zero-terminated buffer.
bool AdoptBuffer(void* buffer, uint32_t length, uint32_t flags, ZnStringRef* r_string) {
  ZnStringCell* cell;
  if (!ZnStringAllocateCell(flags, &cell)) return false;
  cell->buffer = buffer;
  cell->length = length;
  *r_string = cell;
  return true;
}

// Lengths beyond what a string may hold fail as out of memory.
bool CheckLength(size_t length) { return length <= kMaximumLength ? true : ZnErrorThrowOutOfMemory(); }

}  // namespace

// Tries the compact form first: units are converted one by one into a byte buffer, and the first
// one without a native character stops the loop. Only when i reaches count is the byte buffer
// kept; otherwise it is freed and the source is copied again from its start as UTF-16. The caller
// keeps its own buffer either way.
bool ZnStringCreateWithChars(const ZnChar* chars, uint32_t count, ZnStringRef* r_string) {
  if (count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (!CheckLength(count)) return false;
  void* block;
  if (!ZnMemoryAllocate(size_t{count} + 1, &block)) return false;
  ZnNativeChar* bytes = static_cast<ZnNativeChar*>(block);
  uint32_t i = 0;
  while (i < count && ZnUnicodeUnitToNative(chars[i], &bytes[i])) ++i;
  if (i == count) {
    bytes[count] = 0;
    if (AdoptBuffer(bytes, count, 0, r_string)) return true;
    ZnMemoryDeallocate(bytes);
    return false;
  }
  // A unit outside the native set: keep the text as UTF-16.
  ZnMemoryDeallocate(bytes);
  if (!ZnMemoryAllocate((size_t{count} + 1) * sizeof(ZnChar), &block)) return false;
  ZnChar* units = static_cast<ZnChar*>(block);
  std::memcpy(units, chars, size_t{count} * sizeof(ZnChar));
  units[count] = 0;
  if (AdoptBuffer(units, count, kZnStringFlagUnicode, r_string)) return true;
  ZnMemoryDeallocate(units);
  return false;
}

// The text is copied before chars is freed. After a failure the caller still owns chars and has to
// free it.
bool ZnStringCreateWithCharsAndRelease(ZnChar* chars, uint32_t count, ZnStringRef* r_string) {
  if (!ZnStringCreateWithChars(chars, count, r_string)) return false;
  ZnMemoryDeallocate(chars);
  return true;
}

bool ZnStringCreateWithWString(const ZnChar* wstring, ZnStringRef* r_string) {
  size_t count = 0;
  // A null pointer leaves count at zero, and the call below then returns the shared empty string
  // without reading the pointer.
  if (wstring != nullptr) {
    while (wstring[count] != 0) ++count;
  }
  // The length has to be checked while it is still a size_t. Narrowed first, a length of
  // 0x100000003 would turn into 3 and pass as a short string.
  if (!CheckLength(count)) return false;
  return ZnStringCreateWithChars(wstring, static_cast<uint32_t>(count), r_string);
}

bool ZnStringCreateWithWStringAndRelease(ZnChar* wstring, ZnStringRef* r_string) {
  if (!ZnStringCreateWithWString(wstring, r_string)) return false;
  ZnMemoryDeallocate(wstring);
  return true;
}

// A null pointer gives the empty string whatever the count. Short text goes inside the cell and so
// needs no second allocation; longer text gets a block of its own.
bool ZnStringCreateWithNativeChars(const ZnNativeChar* chars, uint32_t count, ZnStringRef* r_string) {
  if (chars == nullptr || count == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (!CheckLength(count)) return false;
  if (count <= kZnStringInlineMaximum) {
    ZnStringCell* cell;
    if (!ZnStringAllocateCell(0, &cell)) return false;
    std::memcpy(cell->inline_text, chars, count);
    cell->inline_text[count] = 0;
    // The buffer points into its own cell. This equality marks inline storage, and
    // ZnStringReplaceWithNativeChars tests it before writing in place.
    cell->buffer = cell->inline_text;
    cell->length = count;
    *r_string = cell;
    return true;
  }
  void* block;
  if (!ZnMemoryAllocate(size_t{count} + 1, &block)) return false;
  ZnNativeChar* bytes = static_cast<ZnNativeChar*>(block);
  std::memcpy(bytes, chars, count);
  bytes[count] = 0;
  if (AdoptBuffer(bytes, count, 0, r_string)) return true;
  ZnMemoryDeallocate(bytes);
  return false;
}

// Overwrites the text inside the existing cell when nobody else can see the change, which saves an
// allocation; otherwise it puts a new string in the caller's variable and releases the old one.
bool ZnStringReplaceWithNativeChars(ZnStringRef* x_string, const ZnNativeChar* chars, uint32_t count) {
  ZnStringCell* cell = *x_string != nullptr ? ZnStringCellOf(*x_string) : nullptr;
  // Shared, interned, held by the literal registry, mutable, indirect,
  // UTF-16 or with storage besides its cell: a new string.
  constexpr uint32_t kKeepsItsText = kZnValueFlagInterned | kZnStringFlagLiteral | kZnStringFlagMutable |
                                     kZnStringFlagIndirect | kZnStringFlagUnicode | kZnStringFlagSideLossy;
  // A reference count other than one means another holder would see its text change. A zero count
  // also goes this way, so that the result is the shared empty string and not a private empty
  // cell.
  if (cell == nullptr || cell->references != 1 || (cell->flags & kKeepsItsText) != 0 ||
      cell->buffer != cell->inline_text || cell->side != nullptr || count == 0 || count > kZnStringInlineMaximum) {
    ZnStringRef made;
    // The new string is made before the old one is released: a failure leaves *x_string as it was,
    // and chars may point into the old text while it is copied.
    if (!ZnStringCreateWithNativeChars(chars, count, &made)) return false;
    ZnValueRelease(*x_string);
    *x_string = made;
    return true;
  }
  std::memcpy(cell->inline_text, chars, count);
  cell->inline_text[count] = 0;
  cell->length = count;
  // What is known of the old text goes with it: the bits of a new cell.
  cell->flags &= ~(kZnStringEditedBits | kZnStringPropertyBits);
  // The cached number belongs to the old text and would be wrong for the new one.
  cell->numeric_value = 0;
  return true;
}

// Passing count as the buffer size says that there is no room for the terminator, so a non-empty
// buffer is reallocated to count + 1 bytes.
bool ZnStringCreateWithNativeCharsAndRelease(ZnNativeChar* chars, uint32_t count, ZnStringRef* r_string) {
  return ZnStringCreateWithNativeCharBufferAndRelease(chars, count, count, r_string);
}

// Takes over the caller's buffer instead of copying it. Ownership moves only on success, and an
// empty text counts as success: its buffer is freed at once.
bool ZnStringCreateWithNativeCharBufferAndRelease(ZnNativeChar* buffer, uint32_t count, uint32_t buffer_size,
                                                  ZnStringRef* r_string) {
  if (count == 0) {
    ZnMemoryDeallocate(buffer);
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  if (!CheckLength(count)) return false;
  // The cell first: once the buffer is reallocated the caller's pointer is
  // gone, so nothing may fail after that.
  ZnStringCell* cell;
  if (!ZnStringAllocateCell(0, &cell)) return false;
  // With count 5, a buffer of 5 bytes is grown to 6, while one of 6 or more is used as it is.
  if (buffer_size < count + 1) {
    void* grown;
    if (!ZnMemoryReallocate(buffer, size_t{count} + 1, &grown)) {
      // The cell has no buffer yet, so only the cell is given back; the text stays with the
      // caller.
      ZnStringFreeCell(cell);
      return false;
    }
    buffer = static_cast<ZnNativeChar*>(grown);
  }
  buffer[count] = 0;
  cell->buffer = buffer;
  cell->length = count;
  *r_string = cell;
  return true;
}

bool ZnStringCreateWithCString(const char* cstring, ZnStringRef* r_string) {
  if (cstring == nullptr) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  size_t length = std::strlen(cstring);
  if (!CheckLength(length)) return false;
  return ZnStringCreateWithNativeChars(cstring, static_cast<uint32_t>(length), r_string);
}

bool ZnStringCreateWithCStringAndRelease(char* cstring, ZnStringRef* r_string) {
  if (!ZnStringCreateWithCString(cstring, r_string)) return false;
  ZnMemoryDeallocate(cstring);
  return true;
}

bool ZnStringCreateWithPascalString(const uint8_t* pstring, ZnStringRef* r_string) {
  // Only the empty form is accepted.
  if (pstring == nullptr || pstring[0] != 0) return false;
  *r_string = ZnValueRetain(kZnEmptyString);
  return true;
}

// The string starts out empty and native, since the Unicode flag is not set; the first element is
// zeroed to terminate it. For example, a capacity of 0 or 63 gives 64 elements and a stored
// capacity of 63, and 64 gives 128 elements and 127.
bool ZnStringCreateMutable(uint32_t initial_capacity, ZnStringRef* r_string) {
  if (!CheckLength(initial_capacity)) return false;
  // The growth rule's step: a multiple of 64 elements, one of them the
  // terminator.
  size_t elements = (size_t{initial_capacity} + 64) & ~size_t{63};
  void* buffer;
  if (!ZnMemoryAllocate(elements, &buffer)) return false;
  static_cast<ZnNativeChar*>(buffer)[0] = 0;
  ZnStringCell* cell;
  if (!ZnStringAllocateCell(kZnStringFlagMutable, &cell)) {
    ZnMemoryDeallocate(buffer);
    return false;
  }
  cell->buffer = buffer;
  cell->capacity = static_cast<uint32_t>(elements - 1);
  *r_string = cell;
  return true;
}

namespace {

// Concatenation of first, the separator unit when has_separator, and second.
bool Concatenate(ZnStringRef* r_string, bool has_separator, ZnChar separator, ZnStringRef first,
                 ZnStringRef second) {
  ZnStringCell* a = ZnStringResolved(first);
  ZnStringCell* b = ZnStringResolved(second);
  ZnNativeChar native_separator = 0;
  // Without a separator the test passes at once, so the unused unit cannot force the result to
  // UTF-16.
  bool separator_native = !has_separator || ZnUnicodeUnitToNative(separator, &native_separator);
  size_t length = size_t{a->length} + b->length + (has_separator ? 1 : 0);
  if (!CheckLength(length)) return false;
  if (length == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  bool native = ZnStringCellIsNative(a) && ZnStringCellIsNative(b) && separator_native;
  // No scan is run here: a UTF-16 part counts only if its flag is already set. Otherwise the new
  // string starts with no property bits.
  bool can_be_native = separator_native && (ZnStringCellIsNative(a) || (a->flags & kZnStringFlagCanBeNative)) &&
                       (ZnStringCellIsNative(b) || (b->flags & kZnStringFlagCanBeNative));
  uint32_t flags = (native ? 0 : kZnStringFlagUnicode) | (can_be_native ? kZnStringPropertyBits : 0);
  void* block;
  if (!ZnMemoryAllocate((length + 1) * (native ? 1 : sizeof(ZnChar)), &block)) return false;
  if (native) {
    ZnNativeChar* out = static_cast<ZnNativeChar*>(block);
    std::memcpy(out, a->native_chars, a->length);
    out += a->length;
    if (has_separator) *out++ = native_separator;
    std::memcpy(out, b->native_chars, b->length);
    out[b->length] = 0;
  } else {
    ZnChar* out = static_cast<ZnChar*>(block);
    // By position, not by cell: both parts may be the same string.
    for (int index = 0; index < 2; ++index) {
      ZnStringCell* part = index == 0 ? a : b;
      if (ZnStringCellIsNative(part)) {
        ZnUnicodeNativeToUnits(part->native_chars, part->length, out);
      } else {
        std::memcpy(out, part->chars, size_t{part->length} * sizeof(ZnChar));
      }
      out += part->length;
      if (index == 0 && has_separator) *out++ = separator;
    }
    *out = 0;
  }
  if (AdoptBuffer(block, static_cast<uint32_t>(length), flags, r_string)) return true;
  ZnMemoryDeallocate(block);
  return false;
}

}  // namespace

bool ZnStringCreateWithStrings(ZnStringRef* r_string, ZnStringRef first, ZnStringRef second) {
  return Concatenate(r_string, false, 0, first, second);
}

bool ZnStringCreateWithStringsAndSeparator(ZnStringRef* r_string, ZnChar separator, ZnStringRef first,
                                           ZnStringRef second) {
  return Concatenate(r_string, true, separator, first, second);
}

// ---------------------------------------------------------------------------
// Character access.

uint32_t ZnStringGetLength(ZnStringRef string) { return ZnStringResolved(string)->length; }

// Null counts as empty here.
bool ZnStringIsEmpty(ZnStringRef string) { return string == nullptr || ZnStringResolved(string)->length == 0; }

// The index is not clamped, unlike in the range readers below: the caller has to keep it under the
// length. The same holds for the two functions that follow.
ZnChar ZnStringGetCharAtIndex(ZnStringRef string, uint32_t index) {
  ZnStringCell* cell = ZnStringResolved(string);
  return ZnStringCellIsNative(cell) ? ZnUnicodeNativeToUnit(cell->native_chars[index]) : cell->chars[index];
}

ZnNativeChar ZnStringGetNativeCharAtIndex(ZnStringRef string, uint32_t index) {
  ZnStringCell* cell = ZnStringResolved(string);
  return ZnStringCellIsNative(cell) ? cell->native_chars[index] : ZnUnicodeUnitToNativeOrQuestion(cell->chars[index]);
}

ZnCodepoint ZnStringGetCodepointAtIndex(ZnStringRef string, uint32_t index) {
  ZnStringCell* cell = ZnStringResolved(string);
  if (ZnStringCellIsNative(cell)) return ZnUnicodeNativeToUnit(cell->native_chars[index]);
  ZnChar unit = cell->chars[index];
  // The length test comes before the read of the next unit. A high surrogate at the end, or one
  // without a low surrogate after it, is returned as it stands, and so is a low surrogate when
  // index points at the second half of a pair.
  if (IsHighSurrogate(unit) && index + 1 < cell->length && IsLowSurrogate(cell->chars[index + 1]))
    return ZnStringSurrogatesToCodepoint(unit, cell->chars[index + 1]);
  return unit;
}

// Returns the count left after clamping, which may be smaller than the one asked for. No
// terminator is written, so callers that need one must provide it, as the zero-filled buffers of
// the conversions do.
uint32_t ZnStringGetChars(ZnStringRef string, uint32_t start, uint32_t count, ZnChar* r_chars) {
  ZnStringCell* cell = ZnStringResolved(string);
  ZnStringClampRange(cell->length, start, count, &start, &count);
  if (ZnStringCellIsNative(cell)) {
    ZnUnicodeNativeToUnits(cell->native_chars + start, count, r_chars);
  } else {
    std::memcpy(r_chars, cell->chars + start, size_t{count} * sizeof(ZnChar));
  }
  return count;
}

uint32_t ZnStringGetNativeChars(ZnStringRef string, uint32_t start, uint32_t count, ZnNativeChar* r_chars) {
  ZnStringCell* cell = ZnStringResolved(string);
  ZnStringClampRange(cell->length, start, count, &start, &count);
  if (ZnStringCellIsNative(cell)) {
    std::memcpy(r_chars, cell->native_chars + start, count);
  } else {
    uint32_t written;
    ZnUnicodeUnitsToNative(cell->chars + start, count, r_chars, &written, '?');
  }
  return count;
}

bool ZnStringIsValidSurrogatePair(ZnStringRef string, uint32_t index) {
  ZnStringCell* cell = ZnStringResolved(string);
  // The length is tested first because length - 2 is unsigned and would wrap for shorter strings.
  // With length 3 the last index accepted is 1.
  if (ZnStringCellIsNative(cell) || cell->length < 2 || index > cell->length - 2) return false;
  return IsHighSurrogate(cell->chars[index]) && IsLowSurrogate(cell->chars[index + 1]);
}

// Adding 0x40 before the shift adds the 0x10000 offset of the supplementary planes. For 0xD83D and
// 0xDE00: 0x3D + 0x40 = 0x7D, shifted to 0x1F400, and with 0x200 gives 0x1F600. The units are not
// checked, so the caller must pass a real pair.
ZnCodepoint ZnStringSurrogatesToCodepoint(ZnChar high, ZnChar low) {
  return ((high & 0x3FFu) + 0x40u) << 10 | (low & 0x3FFu);
}

// Returns the number of units written, so r_units needs room for two. Values under 0x10000 pass
// unchanged, lone surrogates included.
uint32_t ZnStringCodepointToSurrogates(ZnCodepoint codepoint, ZnChar* r_units) {
  if (codepoint < 0x10000) {
    r_units[0] = static_cast<ZnChar>(codepoint);
    return 1;
  }
  // 0xD7C0 is 0xD800 less 0x40, which takes the 0x10000 offset off again: 0x1F600 >> 10 is 0x7D,
  // giving 0xD83D, and the low ten bits, 0x200, give 0xDE00.
  r_units[0] = static_cast<ZnChar>((codepoint >> 10) + 0xD7C0);
  r_units[1] = static_cast<ZnChar>(0xDC00 | (codepoint & 0x3FF));
  return 2;
}
