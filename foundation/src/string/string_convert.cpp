// Conversions of strings to buffers (ASCII, native, C strings, UTF-16, UTF-8,
// UTF-32), the normalised copies, and copies in a chosen storage form.
#include <bit>
#include <cstring>

#include "foundation/string_convert.h"
#include "foundation/unicode.h"
#include "string_private.h"

namespace {

bool IsHighSurrogate(ZnChar unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(ZnChar unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// A zero-filled buffer of count + 1 elements.
template <typename T>
bool NewBuffer(size_t count, T** r_buffer) {
  void* block;
  if (!ZnMemoryNew((count + 1) * sizeof(T), &block)) return false;
  *r_buffer = static_cast<T*>(block);
  return true;
}

// The UTF-16 units of a string without changing its storage: a UTF-16
// string lends its buffer, a native one is converted into a buffer of our own.
class Units {
 public:
  ~Units() { ZnMemoryDeallocate(owned_); }
  bool Take(ZnStringRef string) {
    ZnStringCell* cell = ZnStringResolved(string);
    count_ = cell->length;
    if (!ZnStringCellIsNative(cell)) {
      units_ = cell->chars;
      return true;
    }
    if (!NewBuffer(count_, &owned_)) return false;
    ZnUnicodeNativeToUnits(cell->native_chars, count_, owned_);
    units_ = owned_;
    return true;
  }
  const ZnChar* units() const { return units_; }
  uint32_t count() const { return count_; }

 private:
  const ZnChar* units_ = nullptr;
  ZnChar* owned_ = nullptr;
  uint32_t count_ = 0;
};

using Normalizer = bool (*)(const ZnChar*, uint32_t, ZnChar**, uint32_t*);

// Normalises UTF-16 text into a new string (native when every unit of the
// result has a native character).
bool NormalizeUnits(Normalizer normalize, const ZnChar* chars, uint32_t count, ZnStringRef* r_copy) {
  ZnChar* normalized;
  uint32_t normalized_count;
  // The normalisers leave nothing pending; their only failure here is memory.
  if (!normalize(chars, count, &normalized, &normalized_count)) return ZnErrorThrowOutOfMemory();
  if (!ZnStringCreateWithChars(normalized, normalized_count, r_copy)) {
    ZnMemoryDeallocate(normalized);
    return false;
  }
  ZnMemoryDeallocate(normalized);
  return true;
}

// NFC and NFKC: native text is already in every composed form we keep.
bool ComposedCopy(Normalizer normalize, ZnStringRef string, ZnStringRef* r_copy) {
  ZnStringCell* cell = ZnStringResolved(string);
  if (ZnStringCellIsNative(cell)) return ZnStringCopy(string, r_copy);
  return NormalizeUnits(normalize, cell->chars, cell->length, r_copy);
}

// NFD and NFKD: native text is taken as UTF-16 too, so accented native
// letters come back decomposed. The source is not widened in place: other
// holders of a shared native string (the constants, interned literals) rely
// on its native buffer.
bool DecomposedCopy(Normalizer normalize, ZnStringRef string, ZnStringRef* r_copy) {
  Units units;
  if (!units.Take(string)) return false;
  return NormalizeUnits(normalize, units.units(), units.count(), r_copy);
}

}  // namespace

// ---------------------------------------------------------------------------
// Buffers.

bool ZnStringConvertToNative(ZnStringRef string, ZnNativeChar** r_chars, uint32_t* r_count) {
  uint32_t length = ZnStringGetLength(string);
  ZnNativeChar* chars;
  if (!NewBuffer(length, &chars)) return false;
  ZnStringGetNativeChars(string, 0, length, chars);
  *r_chars = chars;
  *r_count = length;
  return true;
}

bool ZnStringConvertToAscii(ZnStringRef string, char** r_chars, uint32_t* r_count) {
  ZnNativeChar* chars;
  uint32_t count;
  if (!ZnStringConvertToNative(string, &chars, &count)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    if (static_cast<uint8_t>(chars[i]) >= 0x80) chars[i] = '?';
  }
  *r_chars = chars;
  *r_count = count;
  return true;
}

bool ZnStringConvertToCString(ZnStringRef string, char** r_cstring) {
  uint32_t count;
  return ZnStringConvertToNative(string, r_cstring, &count);
}

bool ZnStringConvertToUnicode(ZnStringRef string, ZnChar** r_chars, uint32_t* r_count) {
  uint32_t length = ZnStringGetLength(string);
  ZnChar* chars;
  if (!NewBuffer(length, &chars)) return false;
  ZnStringGetChars(string, 0, length, chars);
  *r_chars = chars;
  *r_count = length;
  return true;
}

bool ZnStringConvertToWString(ZnStringRef string, ZnChar** r_wstring) {
  uint32_t count;
  return ZnStringConvertToUnicode(string, r_wstring, &count);
}

bool ZnStringConvertToUTF8(ZnStringRef string, char** r_bytes, uint32_t* r_count) {
  Units units;
  if (!units.Take(string)) return false;
  // A unit takes at most three bytes (a pair four for two units); keep the
  // measured size inside 32 bits.
  if (units.count() > (UINT32_MAX - 1) / 3) return ZnErrorThrowOutOfMemory();
  uint32_t size = units.count() == 0 ? 0 : ZnUnicodeUnitsToUTF8(units.units(), units.count(), nullptr, 0);
  char* bytes;
  if (!NewBuffer(size, &bytes)) return false;
  if (size != 0) ZnUnicodeUnitsToUTF8(units.units(), units.count(), bytes, size);
  *r_bytes = bytes;
  *r_count = size;
  return true;
}

bool ZnStringConvertToUTF8String(ZnStringRef string, char** r_bytes) {
  uint32_t count;
  return ZnStringConvertToUTF8(string, r_bytes, &count);
}

bool ZnStringConvertToUTF32(ZnStringRef string, ZnCodepoint** r_codepoints, uint32_t* r_count) {
  ZnStringCell* cell = ZnStringResolved(string);
  uint32_t length = cell->length;
  ZnCodepoint* values;
  if (!NewBuffer(length, &values)) return false;
  uint32_t count = 0;
  if (ZnStringCellIsNative(cell)) {
    for (uint32_t i = 0; i < length; ++i) values[count++] = ZnUnicodeNativeToUnit(cell->native_chars[i]);
  } else {
    const ZnChar* chars = cell->chars;
    uint32_t i = 0;
    while (i < length) {
      ZnChar unit = chars[i];
      // The last unit stands alone, even a high surrogate.
      if (!IsHighSurrogate(unit) || i + 1 == length) {
        values[count++] = unit;
        ++i;
      } else if (IsLowSurrogate(chars[i + 1])) {
        values[count++] = ZnUnicodeSurrogatesToCodepoint(unit, chars[i + 1]);
        i += 2;
      } else {
        // An unpaired high surrogate inside the text: the caller reports it.
        ZnMemoryDeallocate(values);
        return false;
      }
    }
    void* shrunk;
    // A failed shrink keeps the larger buffer, which is just as good.
    if (count != length && ZnMemoryReallocate(values, (size_t{count} + 1) * sizeof(ZnCodepoint), &shrunk))
      values = static_cast<ZnCodepoint*>(shrunk);
  }
  values[count] = 0;
  *r_codepoints = values;
  *r_count = count;
  return true;
}

bool ZnStringConvertToBytes(ZnStringRef string, uint32_t encoding, bool, uint8_t** r_bytes, uint32_t* r_count) {
  switch (encoding) {
    case kZnStringEncodingASCII:
      return ZnStringConvertToAscii(string, reinterpret_cast<char**>(r_bytes), r_count);
    case kZnStringEncodingNative:
      return ZnStringConvertToNative(string, reinterpret_cast<ZnNativeChar**>(r_bytes), r_count);
    case kZnStringEncodingUTF8:
      return ZnStringConvertToUTF8(string, reinterpret_cast<char**>(r_bytes), r_count);
    case kZnStringEncodingUTF16LE:
    case kZnStringEncodingUTF16BE:
    case kZnStringEncodingUTF16: {
      ZnChar* units;
      uint32_t count;
      if (!ZnStringConvertToUnicode(string, &units, &count)) return false;
      // Lengths stop below 0x7FFFFFFF, so the byte count fits.
      uint32_t byte_count = count * 2;
      uint8_t* bytes = reinterpret_cast<uint8_t*>(units);
      // Units are held in the machine's (little-endian) order; big-endian
      // swaps each of them in the buffer.
      bool swap = encoding == (std::endian::native == std::endian::little ? kZnStringEncodingUTF16BE
                                                                          : kZnStringEncodingUTF16LE);
      if (swap) {
        for (uint32_t i = 0; i < count; ++i) units[i] = static_cast<ZnChar>(units[i] << 8 | units[i] >> 8);
      }
      *r_bytes = bytes;
      *r_count = byte_count;
      return true;
    }
    case kZnStringEncodingUTF32LE:
    case kZnStringEncodingUTF32BE:
    case kZnStringEncodingUTF32: {
      ZnCodepoint* values;
      uint32_t count;
      if (!ZnStringConvertToUTF32(string, &values, &count)) return false;
      if (count > UINT32_MAX / 4) {
        ZnMemoryDeallocate(values);
        return ZnErrorThrowOutOfMemory();
      }
      bool swap = encoding == (std::endian::native == std::endian::little ? kZnStringEncodingUTF32BE
                                                                          : kZnStringEncodingUTF32LE);
      if (swap) {
        for (uint32_t i = 0; i < count; ++i) values[i] = __builtin_bswap32(values[i]);
      }
      *r_bytes = reinterpret_cast<uint8_t*>(values);
      *r_count = count * 4;
      return true;
    }
    default:
      // Mac Roman, ISO-8859-1 and unknown codes are not converted.
      return false;
  }
}

// ---------------------------------------------------------------------------
// Normalised and converted copies.

bool ZnStringNormalizedCopyNFC(ZnStringRef string, ZnStringRef* r_copy) {
  return ComposedCopy(ZnUnicodeNormalizeNFC, string, r_copy);
}

bool ZnStringNormalizedCopyNFKC(ZnStringRef string, ZnStringRef* r_copy) {
  return ComposedCopy(ZnUnicodeNormalizeNFKC, string, r_copy);
}

bool ZnStringNormalizedCopyNFD(ZnStringRef string, ZnStringRef* r_copy) {
  return DecomposedCopy(ZnUnicodeNormalizeNFD, string, r_copy);
}

bool ZnStringNormalizedCopyNFKD(ZnStringRef string, ZnStringRef* r_copy) {
  return DecomposedCopy(ZnUnicodeNormalizeNFKD, string, r_copy);
}

bool ZnStringNormalizeAndConvertToNative(ZnStringRef string, ZnNativeChar** r_chars, uint32_t* r_count) {
  ZnStringRef normalized;
  if (!ZnStringNormalizedCopyNFC(string, &normalized)) return false;
  bool converted = ZnStringConvertToNative(normalized, r_chars, r_count);
  ZnValueRelease(normalized);
  return converted;
}

bool ZnStringNormalizeAndConvertToCString(ZnStringRef string, char** r_cstring) {
  uint32_t count;
  return ZnStringNormalizeAndConvertToNative(string, r_cstring, &count);
}

bool ZnStringNativeCopy(ZnStringRef string, ZnStringRef* r_copy) {
  if (ZnStringIsNative(string)) return ZnStringCopy(string, r_copy);
  // A mutable copy of our own is nativized, so the source keeps its text.
  ZnStringRef copy;
  if (!ZnStringMutableCopy(string, &copy)) return false;
  ZnStringCell* cell = ZnStringCellOf(copy);
  if (!ZnStringResolveIndirect(cell) || !ZnStringNativizeInPlace(cell)) {
    ZnValueRelease(copy);
    return false;
  }
  // The units kept beside a lossless result are not needed by a native copy.
  ZnStringDropSide(cell);
  if (ZnStringCopyAndRelease(copy, r_copy)) return true;
  ZnValueRelease(copy);
  return false;
}

bool ZnStringUnicodeCopy(ZnStringRef string, ZnStringRef* r_copy) {
  if (!ZnStringIsNative(string)) return ZnStringCopy(string, r_copy);
  ZnStringRef copy;
  if (!ZnStringMutableCopy(string, &copy)) return false;
  ZnStringCell* cell = ZnStringCellOf(copy);
  if (!ZnStringWiden(cell)) {
    ZnValueRelease(copy);
    return false;
  }
  ZnStringDropSide(cell);
  if (ZnStringCopyAndRelease(copy, r_copy)) return true;
  ZnValueRelease(copy);
  return false;
}

bool ZnStringNativize(ZnStringRef string) {
  const ZnNativeChar* chars;
  uint32_t length;
  return ZnStringGetNativeForm(string, &chars, &length);
}
