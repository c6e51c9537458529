// The flat array form of stack files below version 7000: the scalar
// elements of a custom property set as key and text pairs on a handle.
#include "engine/value_utilities.h"
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/name.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"

namespace {

// Stores the scalar elements of an array as one header word followed by key and text pairs, and
// loads them back into an array. The low 30 bits of the header count the pairs, and the bit above
// them says whether each value's length takes 4 bytes or 2; key lengths take 1 byte. Nothing marks
// the end of the pairs, so the loader relies on the count alone.
constexpr uint32_t kCountMask = 0x3FFFFFFF;
constexpr uint32_t kLongValuesBit = 0x40000000;

// Writes the string's native bytes as a C string.
int32_t WriteNativeCString(ZnStringRef string, ZnIOHandle* handle, uint32_t length_size, bool with_nul) {
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(string, &chars, &count)) return kZnIOStatusError;
  int32_t status = ZnIOWriteCString(chars, count, handle, length_size, with_nul);
  ZnMemoryDeallocate(chars);
  return status;
}

// With 2-byte lengths and big-endian order, key "ab" with text "12" becomes 03 61 62 00, then 00
// 02 31 32: the key's length counts its NUL, while the value has none.
int32_t WriteEntry(ZnNameRef key, ZnValueRef value, ZnIOHandle* handle, uint32_t length_size) {
  ZnStringRef key_text = ZnNameGetString(key);
  int32_t status;
  // An empty key still takes its NUL, so that the reader sees a key.
  if (ZnStringIsEmpty(key_text)) {
    // WriteNativeCString would store an empty text as a bare length 0, so the length 1 and the NUL
    // are written by hand.
    status = ZnIOWriteUInt8(1, handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteUInt8(0, handle);
  } else {
    status = WriteNativeCString(key_text, handle, 1, true);
  }
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue text;
  if (!ZnValueConvertToString(value, text.out())) return kZnIOStatusError;
  return WriteNativeCString(text.get(), handle, length_size, false);
}

int32_t ReadEntry(ZnArrayRef array, ZnIOHandle* handle, uint32_t length_size) {
  char* key_chars = nullptr;
  uint32_t key_length = 0;
  int32_t status = ZnIOReadCStringBlock(&key_chars, &key_length, handle, 1, true, true);
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue key;
  bool made = ZnNameCreateWithNativeChars(key_chars, key_length, key.out());
  // Each block is freed before the result is checked, so that a failed creation does not leak it.
  ZnMemoryDeallocate(key_chars);
  if (!made) return kZnIOStatusError;
  char* value_chars = nullptr;
  uint32_t value_length = 0;
  // Unlike the key, the value has no terminator and is not converted from the foreign character
  // set.
  status = ZnIOReadCStringBlock(&value_chars, &value_length, handle, length_size, false, false);
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue value;
  made = ZnStringCreateWithNativeChars(value_chars, value_length, value.out());
  ZnMemoryDeallocate(value_chars);
  if (!made || !ZnArrayStoreValue(array, true, key.get(), value.get())) return kZnIOStatusError;
  return kZnIOStatusOk;
}

}  // namespace

int32_t ZnArraySaveLegacy(ZnArrayRef array, ZnIOHandle* handle) {
  uint32_t count = 0;
  bool too_long = false;
  ZnArrayLegacyCensus(array, &count, &too_long);
  uint32_t length_size = too_long ? 4 : 2;
  // Three elements with one too long for a 2-byte length give 0x40000003.
  int32_t status = ZnIOWriteUInt32((count & kCountMask) | (too_long ? kLongValuesBit : 0), handle);
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (status == kZnIOStatusOk && ZnArrayIterate(array, &position, &key, &value)) {
    // Arrays and proper lists go in the nested form.
    uint32_t code = ZnValueGetTypeCode(value);
    // The census has to leave out the same elements, or the loader would read too many or too few
    // pairs.
    if (code == kZnValueTypeCodeArray || code == kZnValueTypeCodeProperList) continue;
    status = WriteEntry(key, value, handle, length_size);
  }
  return status;
}

int32_t ZnArrayLoadLegacy(ZnArrayRef array, ZnIOHandle* handle) {
  uint32_t header;
  int32_t status = ZnIOReadUInt32(&header, handle);
  if (status != kZnIOStatusOk) return status;
  uint32_t length_size = (header & kLongValuesBit) != 0 ? 4 : 2;
  uint32_t count = header & kCountMask;
  // The first failure ends the loop; pairs stored before it stay in the array.
  for (uint32_t i = 0; status == kZnIOStatusOk && i < count; ++i) status = ReadEntry(array, handle, length_size);
  return status;
}
