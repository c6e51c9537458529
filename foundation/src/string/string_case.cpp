// Case folding and case mapping of mutable strings. Native text is mapped
// byte by byte through the native case tables, in place; UTF-16 text is
// handed to the Unicode services, whose result (which may differ in length)
// replaces the buffer.
#include <array>

#include "foundation/unicode.h"
#include "string_private.h"

namespace {

bool MapNative(ZnStringCell* cell, const std::array<uint8_t, 256>& table) {
  auto* bytes = reinterpret_cast<uint8_t*>(cell->native_chars);
  for (uint32_t i = 0; i < cell->length; ++i) bytes[i] = table[bytes[i]];
  ZnStringCellMarkEditedNative(cell);
  ZnStringDropSide(cell);
  return true;
}

// Puts the units made by a Unicode transform in place of the text.
bool AdoptUnits(ZnStringCell* cell, ZnChar* units, uint32_t length) {
  if (length > 0x7FFFFFFEu) {
    ZnMemoryDeallocate(units);
    return ZnErrorThrowOutOfMemory();
  }
  ZnStringDropSide(cell);
  ZnStringFreeBlock(cell, cell->buffer);
  cell->buffer = units;
  cell->length = length;
  cell->capacity = length;
  cell->flags &= ~kZnStringEditedBits;
  // The new text need not keep the old properties (U+00B5, a native
  // character, upper-cases to U+039C, which is not): the next scan finds
  // them again.
  ZnStringCellClearProperties(cell);
  return true;
}

// The transforms report failure without a pending error; the cause that
// remains for valid text is memory.
bool Transformed(bool made, ZnStringCell* cell, ZnChar* units, uint32_t length) {
  if (!made) return ZnErrorThrowOutOfMemory();
  return AdoptUnits(cell, units, length);
}

enum class Mapping { kLower, kUpper };

bool MapCase(ZnStringRef target, ZnLocaleRef locale, Mapping mapping) {
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  if (ZnStringCellIsNative(cell))
    return MapNative(cell, mapping == Mapping::kLower ? kZnNativeLowercaseTable : kZnNativeUppercaseTable);
  if (cell->length == 0) return true;
  ZnChar* units = nullptr;
  uint32_t length = 0;
  bool made = mapping == Mapping::kLower ? ZnUnicodeLowercase(locale, cell->chars, cell->length, &units, &length)
                                         : ZnUnicodeUppercase(locale, cell->chars, cell->length, &units, &length);
  return Transformed(made, cell, units, length);
}

}  // namespace

bool ZnStringFold(ZnStringRef target, uint32_t option) {
  if (option != kZnStringOptionCaseless && option != kZnStringOptionCaselessNormalized) return true;
  ZnStringCell* cell = ZnStringCellOf(target);
  if (!ZnStringResolveIndirect(cell)) return false;
  // Native text folds to lower case, UTF-16 text to (simple) upper case.
  if (ZnStringCellIsNative(cell)) return MapNative(cell, kZnNativeLowercaseTable);
  if (cell->length == 0) return true;
  ZnChar* units = nullptr;
  uint32_t length = 0;
  bool made = ZnUnicodeFold(cell->chars, cell->length, &units, &length);
  return Transformed(made, cell, units, length);
}

bool ZnStringLowercase(ZnStringRef target, ZnLocaleRef locale) { return MapCase(target, locale, Mapping::kLower); }

bool ZnStringUppercase(ZnStringRef target, ZnLocaleRef locale) { return MapCase(target, locale, Mapping::kUpper); }
