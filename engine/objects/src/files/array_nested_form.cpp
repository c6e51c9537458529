// The nested array form: arrays with arrays in them, written on an object
// stream (custom property sets that the flat form cannot hold, and the
// array encodings of the arrays module).
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/object_streams.h"

namespace {

// The native length of a text value (names, strings and data, whose bytes
// count as native characters).
uint32_t TextLength(ZnValueRef value) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeName:
      return ZnStringGetLength(ZnNameGetString(value));
    case kZnValueTypeCodeString:
      return ZnStringGetLength(value);
    default:
      return ZnDataGetLength(value);
  }
}

// Proper lists, which the form has no kind for, are written as the arrays
// they stand for: element i under the key i (from 1), as a script sees them.
bool IsNested(ZnValueRef value) {
  uint32_t code = ZnValueGetTypeCode(value);
  return code == kZnValueTypeCodeArray || code == kZnValueTypeCodeProperList;
}

bool IsEmptyNested(ZnValueRef value) {
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeArray ? ZnArrayIsEmpty(value) : ZnProperListIsEmpty(value);
}

// The elements of an array or a proper list in writing order, with their
// keys.
class Elements {
 public:
  explicit Elements(ZnValueRef container)
      : container_(container), is_list_(ZnValueGetTypeCode(container) == kZnValueTypeCodeProperList) {}

  uint32_t Count() const {
    return is_list_ ? ZnProperListGetLength(container_) : ZnArrayGetCount(container_);
  }

  bool Next(ZnValueRef* r_value) {
    if (!is_list_) return ZnArrayIterate(container_, &position_, &key_, r_value);
    if (position_ >= ZnProperListGetLength(container_)) return false;
    *r_value = ZnProperListFetchElementAtIndex(container_, position_++);
    return true;
  }

  // The native length of the current element's key.
  uint64_t KeyLength() const {
    if (!is_list_) return ZnStringGetLength(ZnNameGetString(key_));
    uint64_t digits = 1;
    for (uint32_t index = position_; index >= 10; index /= 10) digits += 1;
    return digits;
  }

  // The current element's key as a string, retained.
  bool CopyKey(ZnStringRef* r_key) const {
    if (is_list_) return ZnStringFormat(r_key, "%u", position_);
    *r_key = ZnValueRetain(ZnNameGetString(key_));
    return true;
  }

 private:
  ZnValueRef container_;
  bool is_list_;
  uint32_t position_ = 0;
  ZnNameRef key_ = nullptr;
};

uint64_t ArrayBytes(ZnValueRef container, bool nested_only, bool exact);

// What an element takes after its kind byte, for a key of k native bytes:
// the value of its size field, or (exact) the bytes really written. The two
// differ only for an empty nested array, written as an empty text, whose
// size field counts one byte more: stored files hold that count and readers
// skip it.
uint64_t EntrySize(uint64_t k, ZnValueRef value, bool exact) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeBoolean:
      return k + (value == kZnTrue ? 13 : 14);
    case kZnValueTypeCodeNumber:
      return k + 13;
    case kZnValueTypeCodeName:
    case kZnValueTypeCodeString:
    case kZnValueTypeCodeData:
      return k + TextLength(value) + 9;
    case kZnValueTypeCodeArray:
    case kZnValueTypeCodeProperList:
      if (IsEmptyNested(value)) return exact ? k + 9 : k + 10;
      return k + 5 + ArrayBytes(value, false, exact);
    default:
      return k + 5;
  }
}

bool IsWritten(ZnValueRef value, bool nested_only) { return !nested_only || IsNested(value); }

// The count, each element written with its kind byte, and the end byte.
uint64_t ArrayBytes(ZnValueRef container, bool nested_only, bool exact) {
  uint64_t total = 5;
  Elements elements(container);
  ZnValueRef value;
  while (elements.Next(&value)) {
    if (IsWritten(value, nested_only)) total += 1 + EntrySize(elements.KeyLength(), value, exact);
  }
  return total;
}

// A text body: the u32 count and the native characters.
int32_t WriteText(ZnObjectOutputStream& stream, const char* chars, uint32_t count) {
  int32_t status = stream.WriteUInt32(count);
  if (status == kZnIOStatusOk) status = stream.Write(chars, count);
  return status;
}

int32_t WriteTextValue(ZnObjectOutputStream& stream, ZnValueRef value) {
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeData)
    return WriteText(stream, reinterpret_cast<const char*>(ZnDataGetBytePtr(value)), ZnDataGetLength(value));
  ZnStringRef string = ZnValueGetTypeCode(value) == kZnValueTypeCodeName ? ZnNameGetString(value) : value;
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToNative(string, &chars, &count)) return kZnIOStatusError;
  int32_t status = WriteText(stream, chars, count);
  ZnMemoryDeallocate(chars);
  return status;
}

uint8_t KindOf(ZnValueRef value) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      return kZnArrayKindEmpty;
    case kZnValueTypeCodeBoolean:
    case kZnValueTypeCodeName:
    case kZnValueTypeCodeString:
    case kZnValueTypeCodeData:
      return kZnArrayKindString;
    case kZnValueTypeCodeNumber:
      return kZnArrayKindNumber;
    case kZnValueTypeCodeArray:
    case kZnValueTypeCodeProperList:
      return IsEmptyNested(value) ? kZnArrayKindString : kZnArrayKindArray;
    default:
      return kZnArrayKindEnd;
  }
}

int32_t WriteElements(ZnValueRef container, bool nested_only, ZnObjectOutputStream& stream);

int32_t WriteEntry(ZnObjectOutputStream& stream, const Elements& elements, ZnValueRef value) {
  uint8_t kind = KindOf(value);
  if (kind == kZnArrayKindEnd) return kZnIOStatusError;
  uint64_t size = EntrySize(elements.KeyLength(), value, false);
  ZnOwnedValue key_text;
  if (!elements.CopyKey(key_text.out())) return kZnIOStatusError;
  int32_t status = stream.WriteUInt8(kind);
  if (status == kZnIOStatusOk) status = stream.WriteUInt32(size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size));
  if (status == kZnIOStatusOk) status = stream.WriteString(key_text.get(), false);
  if (status != kZnIOStatusOk) return status;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      return kZnIOStatusOk;
    case kZnValueTypeCodeBoolean:
      return value == kZnTrue ? WriteText(stream, "true", 4) : WriteText(stream, "false", 5);
    case kZnValueTypeCodeNumber:
      return stream.WriteFloat64(ZnNumberFetchAsReal(value));
    case kZnValueTypeCodeArray:
    case kZnValueTypeCodeProperList:
      if (IsEmptyNested(value)) return WriteText(stream, nullptr, 0);
      return WriteElements(value, false, stream);
    default:
      return WriteTextValue(stream, value);
  }
}

int32_t WriteElements(ZnValueRef container, bool nested_only, ZnObjectOutputStream& stream) {
  Elements elements(container);
  int32_t status = stream.WriteUInt32(elements.Count());
  ZnValueRef value;
  while (status == kZnIOStatusOk && elements.Next(&value)) {
    if (IsWritten(value, nested_only)) status = WriteEntry(stream, elements, value);
  }
  if (status == kZnIOStatusOk) status = stream.WriteUInt8(kZnArrayKindEnd);
  return status;
}

int32_t LoadNested(ZnArrayRef array, ZnObjectInputStream& stream, uint32_t depth);

int32_t ReadEntryValue(uint8_t kind, ZnObjectInputStream& stream, uint32_t depth, ZnValueRef* r_value) {
  switch (kind) {
    case kZnArrayKindEmpty:
      *r_value = ZnValueRetain(kZnEmptyString);
      return kZnIOStatusOk;
    case kZnArrayKindString: {
      uint32_t count;
      int32_t status = stream.ReadUInt32(&count);
      if (status != kZnIOStatusOk) return status;
      if (count > stream.GetAvailable()) return kZnIOStatusEnd;
      void* block = nullptr;
      if (count > 0 && !ZnMemoryAllocate(count, &block)) return kZnIOStatusError;
      auto* chars = static_cast<char*>(block);
      status = stream.Read(chars, count);
      bool made = status == kZnIOStatusOk && ZnStringCreateWithNativeChars(chars, count, r_value);
      ZnMemoryDeallocate(chars);
      if (status != kZnIOStatusOk) return status;
      return made ? kZnIOStatusOk : kZnIOStatusError;
    }
    case kZnArrayKindNumber:
    case kZnArrayKindNumberAlternative: {
      double number;
      int32_t status = stream.ReadFloat64(&number);
      if (status != kZnIOStatusOk) return status;
      return ZnNumberCreateWithReal(number, r_value) ? kZnIOStatusOk : kZnIOStatusError;
    }
    case kZnArrayKindArray: {
      if (depth + 1 >= kZnIOValueDepthLimit) return kZnIOStatusError;
      ZnOwnedValue nested;
      if (!ZnArrayCreateMutable(nested.out())) return kZnIOStatusError;
      int32_t status = LoadNested(nested.get(), stream, depth + 1);
      if (status != kZnIOStatusOk) return status;
      ZnValueRef built = nested.take();
      if (ZnArrayCopyAndRelease(built, r_value)) return kZnIOStatusOk;
      ZnValueRelease(built);
      return kZnIOStatusError;
    }
    default:
      return kZnIOStatusError;
  }
}

int32_t LoadNested(ZnArrayRef array, ZnObjectInputStream& stream, uint32_t depth) {
  // The count is not needed: the entries end at the kind byte 0.
  uint32_t count;
  int32_t status = stream.ReadUInt32(&count);
  while (status == kZnIOStatusOk) {
    uint8_t kind;
    status = stream.ReadUInt8(&kind);
    if (status != kZnIOStatusOk || kind == kZnArrayKindEnd) break;
    uint32_t size;
    status = stream.ReadUInt32(&size);
    ZnOwnedValue key;
    if (status == kZnIOStatusOk) status = stream.ReadName(key.out(), false);
    ZnOwnedValue value;
    if (status == kZnIOStatusOk) status = ReadEntryValue(kind, stream, depth, value.out());
    if (status == kZnIOStatusOk && !ZnArrayStoreValue(array, true, key.get(), value.get())) status = kZnIOStatusError;
  }
  return status;
}

}  // namespace

int32_t ZnArraySave(ZnArrayRef array, bool nested_only, ZnObjectOutputStream& stream) {
  return WriteElements(array, nested_only, stream);
}

int32_t ZnArrayLoad(ZnArrayRef array, ZnObjectInputStream& stream) { return LoadNested(array, stream, 0); }

uint64_t ZnArrayMeasure(ZnArrayRef array, bool nested_only) { return ArrayBytes(array, nested_only, true); }
