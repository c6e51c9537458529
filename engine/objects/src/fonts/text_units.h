// Reading the UTF-16 units and code points of a string without changing its
// form: a native string is read byte by byte (each byte one unit of the
// native character set), any other string through its unit storage. The
// view is valid until the string is edited or released.
#pragma once

#include <cstdint>

#include "foundation/foundation.h"

class ZnTextUnits {
 public:
  explicit ZnTextUnits(ZnStringRef string) {
    length_ = ZnStringGetLength(string);
    native_ = ZnStringGetNativeCharPtr(string);
    if (native_ == nullptr) units_ = ZnStringGetCharPtr(string);
    if (native_ == nullptr && units_ == nullptr) length_ = 0;
  }

  uint32_t length() const { return length_; }
  bool IsNative() const { return native_ != nullptr; }
  ZnChar At(uint32_t index) const { return native_ != nullptr ? ZnUnicodeNativeToUnit(native_[index]) : units_[index]; }
  // The code point at the index (a valid surrogate pair joined) and the
  // units it takes; past the end 0 and 0.
  ZnCodepoint CodepointAt(uint32_t index, uint32_t* r_units = nullptr) const {
    if (index >= length_) {
      if (r_units != nullptr) *r_units = 0;
      return 0;
    }
    ZnChar unit = At(index);
    if (unit >= 0xD800 && unit < 0xDC00 && index + 1 < length_) {
      ZnChar low = At(index + 1);
      if (low >= 0xDC00 && low < 0xE000) {
        if (r_units != nullptr) *r_units = 2;
        return 0x10000 + ((ZnCodepoint{unit} - 0xD800) << 10) + (ZnCodepoint{low} - 0xDC00);
      }
    }
    if (r_units != nullptr) *r_units = 1;
    return unit;
  }
  // The code point that ends just before the index (a pair joined) and its
  // units; at 0 it is 0 and 0.
  ZnCodepoint CodepointBefore(uint32_t index, uint32_t* r_units = nullptr) const {
    if (index == 0 || index > length_) {
      if (r_units != nullptr) *r_units = 0;
      return 0;
    }
    ZnChar unit = At(index - 1);
    if (unit >= 0xDC00 && unit < 0xE000 && index >= 2) {
      ZnChar high = At(index - 2);
      if (high >= 0xD800 && high < 0xDC00) {
        if (r_units != nullptr) *r_units = 2;
        return 0x10000 + ((ZnCodepoint{high} - 0xD800) << 10) + (ZnCodepoint{unit} - 0xDC00);
      }
    }
    if (r_units != nullptr) *r_units = 1;
    return unit;
  }
  // Copies units [start, start + count) into the buffer.
  void Copy(uint32_t start, uint32_t count, ZnChar* r_units) const {
    for (uint32_t i = 0; i < count; ++i) r_units[i] = At(start + i);
  }
  // Units [start, start + count) as stored: a pointer into the storage for
  // UTF-16 text, null for native text (which must be copied).
  const ZnChar* Pointer(uint32_t start) const { return units_ != nullptr ? units_ + start : nullptr; }

 private:
  const ZnNativeChar* native_ = nullptr;
  const ZnChar* units_ = nullptr;
  uint32_t length_ = 0;
};
