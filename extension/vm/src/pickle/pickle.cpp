// Reading, writing and releasing pickled records.
#include "vm/pickle.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/foundation.h"

namespace {

// ---- Field storage ----------------------------------------------------------

template <typename T>
T& Field(void* record, size_t offset) {
  // The offset counts bytes from the start of the record, and the caller picks T to match the
  // field's kind. Nothing here checks either, so a wrong entry in a field table reads or
  // overwrites the wrong memory.
  return *reinterpret_cast<T*>(static_cast<char*>(record) + offset);
}
// The const overload lets WriteField share the same offset arithmetic without being able to change
// the record.
template <typename T>
const T& Field(const void* record, size_t offset) {
  return *reinterpret_cast<const T*>(static_cast<const char*>(record) + offset);
}

// ---- Bounds -----------------------------------------------------------------

// Without a way to ask the stream what is left, counts are held to this.
constexpr uint32_t kUnknownRemainingLimit = 1u << 24;

// Every element of an array takes at least one byte of the stream, so a
// count beyond what is left cannot be right.
bool CountFits(ZnStreamRef stream, uint32_t count) {
  uint32_t remaining = 0;
  // The remaining count means something only when the call returns true. Callers make this check
  // before they allocate, so an absurd count fails early instead of asking for a huge block. A
  // count equal to what is left still passes.
  if (ZnStreamGetAvailableForRead(stream, &remaining)) return count <= remaining;
  return count <= kUnknownRemainingLimit;
}

// ---- Varints ------------------------------------------------------------------

bool ReadVarint(ZnStreamRef stream, uint32_t* r_value) {
  // Seven bits come from each byte, lowest group first, and a set high bit means another byte
  // follows. The bytes 0xAC 0x02 give 0x2C = 44, then 2 << 7 = 256, so 300. The result is stored
  // only on success, and a failed read leaves the caller's variable as it was.
  uint32_t value = 0;
  for (uint32_t shift = 0; shift <= 28; shift += 7) {
    uint8_t byte;
    if (!ZnStreamReadUInt8(stream, &byte)) return false;
    value |= static_cast<uint32_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) {
      *r_value = value;
      return true;
    }
  }
  // A sixth byte: no writer makes one.
  return false;
}

bool WriteVarint(ZnStreamRef stream, uint32_t value) {
  // 32 bits in groups of seven need at most five bytes, so this buffer cannot overflow.
  uint8_t bytes[5];
  uint32_t count = 0;
  // The body runs before the test, so that zero still yields one byte, 0x00. 300 yields 0xAC (low
  // bits 44 plus the continuation bit) and then 0x02.
  do {
    uint8_t byte = value & 0x7F;
    value >>= 7;
    if (value != 0) byte |= 0x80;
    bytes[count++] = byte;
  } while (value != 0);
  return ZnStreamWrite(stream, bytes, count);
}

// ---- Strings ------------------------------------------------------------------

bool ReadString(ZnStreamRef stream, ZnStringRef* r_string) {
  uint32_t length;
  if (!ReadVarint(stream, &length) || !CountFits(stream, length)) return false;
  // Empty text has no bytes to read, so the shared empty string is handed out. It is retained
  // because the caller owns, and later releases, whatever it receives on either path.
  if (length == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  std::vector<uint8_t> bytes(length);
  if (!ZnStreamRead(stream, bytes.data(), length)) return false;
  return ZnStringCreateWithBytes(bytes.data(), length, kZnStringEncodingUTF8, false, r_string);
}

bool ReadName(ZnStreamRef stream, ZnNameRef* r_name) {
  ZnStringRef string;
  if (!ReadString(stream, &string)) return false;
  // Success uses up the reference to the string. Failure leaves it with this function, which is
  // why it is released only inside this branch.
  if (!ZnNameCreateAndRelease(string, r_name)) {
    ZnValueRelease(string);
    return false;
  }
  return true;
}

bool WriteString(ZnStreamRef stream, ZnStringRef string) {
  char* bytes = nullptr;
  uint32_t length = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &length)) return false;
  // The length prefix counts UTF-8 bytes, not characters, which is what ReadString expects. The
  // result is kept in a variable so that the converted buffer is freed whether or not the write
  // worked.
  bool written = WriteVarint(stream, length) && (length == 0 || ZnStreamWrite(stream, bytes, length));
  ZnMemoryDeallocate(bytes);
  return written;
}

bool WriteName(ZnStreamRef stream, ZnNameRef name) { return WriteString(stream, ZnNameGetString(name)); }

bool ReadBytes(ZnStreamRef stream, uint32_t length, std::vector<uint8_t>* r_bytes) {
  // The check has to come before the resize, which would otherwise allocate whatever length the
  // stream claims.
  if (!CountFits(stream, length)) return false;
  r_bytes->resize(length);
  return length == 0 || ZnStreamRead(stream, r_bytes->data(), length);
}

// ---- Type descriptions ------------------------------------------------------------

enum : uint8_t {
  // These numbers are part of the stream format, so changing one makes existing streams read back
  // as something else. They start right after the last value tag, 16, which lets ReadValue tell a
  // type from any other value by its first byte. Keep the two ranges apart when adding entries to
  // either.
  kTypeCodeAlias = 17,
  kTypeCodeNamed = 18,
  kTypeCodeOptional = 19,
  // Codes 20 to 28 must stay contiguous and each be known to BuiltinOfCode, because WriteType
  // walks this range to find the code of a builtin type.
  kTypeCodeAny = 20,
  kTypeCodeNull = 21,
  kTypeCodeBoolean = 22,
  kTypeCodeNumber = 23,
  kTypeCodeName = 24,
  kTypeCodeString = 25,
  kTypeCodeData = 26,
  kTypeCodeArray = 27,
  kTypeCodeProperList = 28,
  kTypeCodeRecord = 29,
  kTypeCodeHandler = 30,
  kTypeCodeError = 31,
};

bool ReadTypeBody(ZnStreamRef stream, uint8_t code, ZnTypeInfoRef* r_type);

bool ReadType(ZnStreamRef stream, ZnTypeInfoRef* r_type) {
  uint8_t code;
  if (!ZnStreamReadUInt8(stream, &code)) return false;
  return ReadTypeBody(stream, code, r_type);
}

// Maps a code to the shared type object without retaining it; ReadTypeBody adds the reference its
// caller will own. WriteType uses the same table backwards, so both directions stay in step. Null
// means the code is not a builtin one and needs further decoding.
ZnTypeInfoRef BuiltinOfCode(uint8_t code) {
  switch (code) {
    case kTypeCodeAny: return kZnAnyTypeInfo;
    case kTypeCodeNull: return kZnNullTypeInfo;
    case kTypeCodeBoolean: return kZnBooleanTypeInfo;
    case kTypeCodeNumber: return kZnNumberTypeInfo;
    case kTypeCodeName: return kZnNameTypeInfo;
    case kTypeCodeString: return kZnStringTypeInfo;
    case kTypeCodeData: return kZnDataTypeInfo;
    case kTypeCodeArray: return kZnArrayTypeInfo;
    case kTypeCodeProperList: return kZnProperListTypeInfo;
    default: return nullptr;
  }
}

bool ReadHandlerType(ZnStreamRef stream, ZnTypeInfoRef* r_type) {
  uint32_t count = 0;
  if (!ReadVarint(stream, &count) || !CountFits(stream, count)) return false;
  // The vector value-initialises its entries, so the types start out null. The cleanup loop below
  // goes over all entries, including those never reached after a failure, and relies on that.
  std::vector<ZnHandlerTypeInfoParameter> parameters(count);
  bool ok = true;
  uint32_t read = 0;
  for (; ok && read < count; ++read) {
    uint8_t mode;
    // An out-of-range mode is refused before it can reach the type constructor. A parameter type
    // that reads back as null, as codes 29 and 31 do, also fails the whole handler.
    ok = ZnStreamReadUInt8(stream, &mode) && mode <= kZnHandlerTypeParameterModeInOut &&
         ReadType(stream, &parameters[read].type) && parameters[read].type != nullptr;
    parameters[read].mode = mode;
    if (!ok) break;
  }
  ZnTypeInfoRef return_type = nullptr;
  ok = ok && ReadType(stream, &return_type) && return_type != nullptr &&
       ZnHandlerTypeInfoCreate(parameters.data(), static_cast<int32_t>(count), return_type, r_type);
  // The references read above belong to this function and are dropped on success and failure
  // alike; only the finished handler type goes to the caller.
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(parameters[i].type);
  ZnValueRelease(return_type);
  return ok;
}

// Codes 29 and 31 read back as no type (a null description).
bool ReadTypeBody(ZnStreamRef stream, uint8_t code, ZnTypeInfoRef* r_type) {
  // Takes the code as an argument because it has already been consumed, either by ReadType or by
  // ReadValue, where it doubles as the value's tag.
  if (ZnTypeInfoRef builtin = BuiltinOfCode(code)) {
    *r_type = ZnValueRetain(builtin);
    return true;
  }
  switch (code) {
    case kTypeCodeAlias: {
      ZnNameRef name = nullptr;
      ZnTypeInfoRef target = nullptr;
      // The parts come in the order WriteType emits them: name, then target. Both locals start as
      // null so that the releases below are well defined when the chain stops early. A target of
      // code 29 or 31 gives null and makes the alias fail.
      bool ok = ReadName(stream, &name) && ReadType(stream, &target) && target != nullptr &&
                ZnAliasTypeInfoCreate(name, target, r_type);
      ZnValueRelease(name);
      ZnValueRelease(target);
      return ok;
    }
    case kTypeCodeNamed: {
      ZnNameRef name = nullptr;
      bool ok = ReadName(stream, &name) && ZnNamedTypeInfoCreate(name, r_type);
      ZnValueRelease(name);
      return ok;
    }
    case kTypeCodeOptional: {
      ZnTypeInfoRef base = nullptr;
      bool ok = ReadType(stream, &base) && base != nullptr && ZnOptionalTypeInfoCreate(base, r_type);
      ZnValueRelease(base);
      return ok;
    }
    case kTypeCodeRecord:
    case kTypeCodeError:
      *r_type = nullptr;
      return true;
    case kTypeCodeHandler:
      return ReadHandlerType(stream, r_type);
    default:
      return false;
  }
}

// Emits the code and then any parts, depth first. An optional of the any type becomes the two
// bytes 19, 20. A null type cannot be written, and a false result can leave part of a description
// in the stream.
bool WriteType(ZnStreamRef stream, ZnTypeInfoRef type) {
  if (type == nullptr) return false;
  if (ZnTypeInfoIsAlias(type)) {
    return ZnStreamWriteUInt8(stream, kTypeCodeAlias) && WriteName(stream, ZnAliasTypeInfoGetName(type)) &&
           WriteType(stream, ZnAliasTypeInfoGetTarget(type));
  }
  if (ZnTypeInfoIsNamed(type))
    return ZnStreamWriteUInt8(stream, kTypeCodeNamed) && WriteName(stream, ZnNamedTypeInfoGetName(type));
  if (ZnTypeInfoIsOptional(type))
    return ZnStreamWriteUInt8(stream, kTypeCodeOptional) && WriteType(stream, ZnOptionalTypeInfoGetBaseTypeInfo(type));
  if (ZnTypeInfoIsRecord(type)) return ZnStreamWriteUInt8(stream, kTypeCodeRecord);
  if (ZnTypeInfoIsHandler(type)) {
    // The layout is code, parameter count, a mode byte and a type for each parameter, then the
    // return type. One string parameter with a null return type gives 30, 1, the mode, 25, 21.
    // ReadHandlerType depends on exactly this order.
    uint32_t count = ZnHandlerTypeInfoGetParameterCount(type);
    if (!ZnStreamWriteUInt8(stream, kTypeCodeHandler) || !WriteVarint(stream, count)) return false;
    for (uint32_t i = 0; i < count; ++i) {
      if (!ZnStreamWriteUInt8(stream, static_cast<uint8_t>(ZnHandlerTypeInfoGetParameterMode(type, i))) ||
          !WriteType(stream, ZnHandlerTypeInfoGetParameterType(type, i)))
        return false;
    }
    return WriteType(stream, ZnHandlerTypeInfoGetReturnType(type));
  }
  if (ZnTypeInfoIsError(type)) return ZnStreamWriteUInt8(stream, kTypeCodeError);
  // Builtins are recognised by identity with the shared objects, so this comes last, once the
  // types that carry parts have been ruled out.
  for (uint8_t code = kTypeCodeAny; code <= kTypeCodeProperList; ++code) {
    if (BuiltinOfCode(code) == type) return ZnStreamWriteUInt8(stream, code);
  }
  // Foreign, custom and the other derived types have no encoding.
  return false;
}

// ---- Tagged values ------------------------------------------------------------

enum : uint8_t {
  // Stream format values, like the type codes above. The frequent numbers 0, 1 and -1 have tags of
  // their own and take a single byte.
  kTagNull = 0,
  kTagTrue = 1,
  kTagFalse = 2,
  kTagZero = 3,
  kTagOne = 4,
  kTagMinusOne = 5,
  kTagPositive = 6,
  kTagNegative = 7,
  kTagRealZero = 8,
  kTagRealOne = 9,
  kTagRealMinusOne = 10,
  kTagReal = 11,
  kTagName = 12,
  kTagString = 13,
  kTagData = 14,
  kTagArray = 15,
  kTagProperList = 16,
};

bool ReadValue(ZnStreamRef stream, ZnValueRef* r_value);

bool ReadArray(ZnStreamRef stream, ZnArrayRef* r_array) {
  uint32_t count = 0;
  if (!ReadVarint(stream, &count) || !CountFits(stream, count)) return false;
  ZnArrayRef array;
  // Elements are collected in a mutable array, since the final one cannot be filled in place. It
  // is private to this function until the copy at the end.
  if (!ZnArrayCreateMutable(&array)) return false;
  for (uint32_t i = 0; i < count; ++i) {
    ZnNameRef key = nullptr;
    ZnValueRef element = nullptr;
    // A type of code 29 or 31 reads as a null pointer, so kZnNull is stored in its place. The key
    // and element are released after the store, whatever its outcome.
    bool ok = ReadName(stream, &key) && ReadValue(stream, &element) &&
              ZnArrayStoreValue(array, true, key, element != nullptr ? element : kZnNull);
    ZnValueRelease(key);
    ZnValueRelease(element);
    if (!ok) {
      ZnValueRelease(array);
      return false;
    }
  }
  // A successful copy uses up the mutable array. When it fails, the comma expression releases the
  // array and then yields false.
  return ZnArrayCopyAndRelease(array, r_array) || (ZnValueRelease(array), false);
}

bool ReadProperList(ZnStreamRef stream, ZnProperListRef* r_list) {
  uint32_t count = 0;
  if (!ReadVarint(stream, &count) || !CountFits(stream, count)) return false;
  std::vector<ZnValueRef> elements;
  elements.reserve(count);
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnValueRef element = nullptr;
    ok = ReadValue(stream, &element);
    // Only elements that were read are added, so each entry holds a reference to release below. A
    // null pointer becomes a retained kZnNull, which keeps that rule true for every entry.
    if (ok) elements.push_back(element != nullptr ? element : ZnValueRetain(kZnNull));
  }
  ok = ok && ZnProperListCreate(elements.data(), static_cast<uint32_t>(elements.size()), r_list);
  for (ZnValueRef element : elements) ZnValueRelease(element);
  return ok;
}

// The first byte decides everything that follows. On success the caller owns a reference, or gets
// null for type codes 29 and 31. Arrays and proper lists call back into this function for their
// elements, so values nest.
bool ReadValue(ZnStreamRef stream, ZnValueRef* r_value) {
  uint8_t tag;
  if (!ZnStreamReadUInt8(stream, &tag)) return false;
  switch (tag) {
    case kTagNull: *r_value = ZnValueRetain(kZnNull); return true;
    case kTagTrue: *r_value = ZnValueRetain(kZnTrue); return true;
    case kTagFalse: *r_value = ZnValueRetain(kZnFalse); return true;
    case kTagZero:
    // The real tags share the constants of the integer ones, so a real 1.0 and an integer 1 both
    // come back as kZnOne.
    case kTagRealZero: *r_value = ZnValueRetain(kZnZero); return true;
    case kTagOne:
    case kTagRealOne: *r_value = ZnValueRetain(kZnOne); return true;
    case kTagMinusOne:
    case kTagRealMinusOne: *r_value = ZnValueRetain(kZnMinusOne); return true;
    case kTagPositive: {
      uint32_t magnitude;
      return ReadVarint(stream, &magnitude) && ZnNumberCreateWithUnsignedInteger(magnitude, r_value);
    }
    case kTagNegative: {
      uint32_t magnitude;
      if (!ReadVarint(stream, &magnitude)) return false;
      // The negation is done in 64 bits because a magnitude can exceed the 32-bit signed range.
      // 2147483648 gives INT32_MIN and stays an integer, while 3000000000 gives -3000000000 and
      // becomes a real.
      int64_t value = -static_cast<int64_t>(magnitude);
      if (value >= INT32_MIN) return ZnNumberCreateWithInteger(static_cast<int32_t>(value), r_value);
      return ZnNumberCreateWithReal(static_cast<double>(value), r_value);
    }
    case kTagReal: {
      double real;
      return ZnStreamReadDouble(stream, &real) && ZnNumberCreateWithReal(real, r_value);
    }
    case kTagName: return ReadName(stream, r_value);
    case kTagString: return ReadString(stream, r_value);
    case kTagData: {
      uint32_t length = 0;
      std::vector<uint8_t> bytes;
      return ReadVarint(stream, &length) && ReadBytes(stream, length, &bytes) &&
             ZnDataCreateWithBytes(bytes.data(), length, r_value);
    }
    case kTagArray: return ReadArray(stream, r_value);
    case kTagProperList: return ReadProperList(stream, r_value);
    default:
      // Tags 17 to 31 are type codes. The byte just read is passed along because WriteValue puts
      // no separate tag in front of a type.
      if (tag >= kTypeCodeAlias && tag <= kTypeCodeError) return ReadTypeBody(stream, tag, r_value);
      return false;
  }
}

bool WriteValue(ZnStreamRef stream, ZnValueRef value);

bool WriteNumber(ZnStreamRef stream, ZnNumberRef number) {
  if (ZnNumberIsInteger(number)) {
    int32_t integer = ZnNumberFetchAsInteger(number);
    if (integer == 0) return ZnStreamWriteUInt8(stream, kTagZero);
    if (integer == 1) return ZnStreamWriteUInt8(stream, kTagOne);
    if (integer == -1) return ZnStreamWriteUInt8(stream, kTagMinusOne);
    if (integer > 0) return ZnStreamWriteUInt8(stream, kTagPositive) && WriteVarint(stream, static_cast<uint32_t>(integer));
    // Widening first matters for INT32_MIN, whose negation does not fit in 32 bits. -300 is
    // written as tag 7 followed by 0xAC 0x02.
    uint32_t magnitude = static_cast<uint32_t>(-static_cast<int64_t>(integer));
    return ZnStreamWriteUInt8(stream, kTagNegative) && WriteVarint(stream, magnitude);
  }
  double real = ZnNumberFetchAsReal(number);
  // This is an ordinary comparison, so -0.0 matches too and takes the zero tag.
  if (real == 0.0) return ZnStreamWriteUInt8(stream, kTagRealZero);
  if (real == 1.0) return ZnStreamWriteUInt8(stream, kTagRealOne);
  if (real == -1.0) return ZnStreamWriteUInt8(stream, kTagRealMinusOne);
  return ZnStreamWriteUInt8(stream, kTagReal) && ZnStreamWriteDouble(stream, real);
}

bool WriteArray(ZnStreamRef stream, ZnArrayRef array) {
  // The count goes first because the reader uses it to know how many key and value pairs follow;
  // there is no end marker.
  if (!ZnStreamWriteUInt8(stream, kTagArray) || !WriteVarint(stream, ZnArrayGetCount(array))) return false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (ZnArrayIterate(array, &position, &key, &element)) {
    if (!WriteName(stream, key) || !WriteValue(stream, element)) return false;
  }
  // The loop stops on any false from the iterator, so a pending error has to be ruled out before
  // the array counts as fully written.
  return !ZnErrorIsPending();
}

bool WriteValue(ZnStreamRef stream, ZnValueRef value) {
  // A null pointer and kZnNull share one tag, so a null pointer comes back as kZnNull.
  if (value == nullptr) return ZnStreamWriteUInt8(stream, kTagNull);
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull: return ZnStreamWriteUInt8(stream, kTagNull);
    case kZnValueTypeCodeBoolean: return ZnStreamWriteUInt8(stream, value == kZnTrue ? kTagTrue : kTagFalse);
    case kZnValueTypeCodeNumber: return WriteNumber(stream, value);
    case kZnValueTypeCodeName: return ZnStreamWriteUInt8(stream, kTagName) && WriteName(stream, value);
    case kZnValueTypeCodeString: return ZnStreamWriteUInt8(stream, kTagString) && WriteString(stream, value);
    case kZnValueTypeCodeData: {
      uint32_t length = ZnDataGetLength(value);
      return ZnStreamWriteUInt8(stream, kTagData) && WriteVarint(stream, length) &&
             (length == 0 || ZnStreamWrite(stream, ZnDataGetBytePtr(value), length));
    }
    case kZnValueTypeCodeArray: return WriteArray(stream, value);
    case kZnValueTypeCodeProperList: {
      uint32_t count = ZnProperListGetLength(value);
      if (!ZnStreamWriteUInt8(stream, kTagProperList) || !WriteVarint(stream, count)) return false;
      for (uint32_t i = 0; i < count; ++i)
        if (!WriteValue(stream, ZnProperListFetchElementAtIndex(value, i))) return false;
      return true;
    }
    case kZnValueTypeCodeTypeInfo: return WriteType(stream, value);
    default:
      // List builders, sets, custom, record, handler, error and foreign
      // values have no tag.
      return false;
  }
}

// ---- Records ------------------------------------------------------------------

const ZnPickleRecordInfo* VariantRecord(const ZnPickleVariantInfo* variant, uint32_t selector) {
  // Case selectors are signed and -1 ends the list. Refusing everything from 2147483647 up keeps
  // large unsigned values from being compared with signed entries.
  if (selector >= 2147483647u) return nullptr;
  for (const ZnPickleVariantCase* entry = variant->cases; entry->selector != -1; ++entry)
    if (static_cast<uint32_t>(entry->selector) == selector) return entry->record;
  return nullptr;
}

bool ReadRecord(ZnStreamRef stream, const ZnPickleRecordInfo* info, void* record);
bool WriteRecord(ZnStreamRef stream, const ZnPickleRecordInfo* info, const void* record);
void ReleaseRecord(const ZnPickleRecordInfo* info, void* record);

// A zero-filled block of count elements; false (nothing pending) when the
// size overflows, the out-of-memory error when it cannot be had.
bool NewBlock(uint32_t count, size_t element_size, void** r_block) {
  if (count == 0) {
    *r_block = nullptr;
    return true;
  }
  // Dividing avoids the overflow that multiplying could cause. With a 32-bit size_t, 268435456
  // elements of 16 bytes would wrap to 0; here the count exceeds 4294967295 / 16 = 268435455 and
  // is refused.
  if (element_size != 0 && count > SIZE_MAX / element_size) return false;
  return ZnMemoryNew(static_cast<size_t>(count) * element_size, r_block);
}

// Decodes straight into the record and overwrites references and block pointers without releasing
// them, so the field must own nothing beforehand. Single values are handled in the first switch;
// the remaining kinds all start with a count.
bool ReadField(ZnStreamRef stream, const ZnPickleFieldInfo& field, void* record) {
  switch (field.kind) {
    case kZnPickleFieldKindByte:
      return ZnStreamReadUInt8(stream, &Field<uint8_t>(record, field.offset));
    case kZnPickleFieldKindUInt32:
    case kZnPickleFieldKindEnum:
      return ReadVarint(stream, &Field<uint32_t>(record, field.offset));
    case kZnPickleFieldKindValueRef:
      return ReadValue(stream, &Field<ZnValueRef>(record, field.offset));
    case kZnPickleFieldKindStringRef:
      return ReadString(stream, &Field<ZnStringRef>(record, field.offset));
    case kZnPickleFieldKindNameRef:
      return ReadName(stream, &Field<ZnNameRef>(record, field.offset));
    case kZnPickleFieldKindTypeInfoRef:
      return ReadType(stream, &Field<ZnTypeInfoRef>(record, field.offset));
    default:
      break;
  }
  uint32_t count = 0;
  if (!ReadVarint(stream, &count) || !CountFits(stream, count)) return false;
  // The count lives in a separate member of the record, but on the stream it travels with the
  // array.
  uint32_t& stored_count = Field<uint32_t>(record, field.count_offset);
  switch (field.kind) {
    case kZnPickleFieldKindByteBlock: {
      void*& block = Field<void*>(record, field.offset);
      if (!NewBlock(count, 1, &block)) return false;
      stored_count = count;
      return count == 0 || ZnStreamRead(stream, block, count);
    }
    case kZnPickleFieldKindUInt32Array: {
      void* block;
      if (!NewBlock(count, sizeof(uint32_t), &block)) return false;
      // The block and its count go into the record before any element is read. If an element
      // fails, ZnPickleRead can then find and free the block through ReleaseField.
      Field<uint32_t*>(record, field.offset) = static_cast<uint32_t*>(block);
      stored_count = count;
      for (uint32_t i = 0; i < count; ++i)
        if (!ReadVarint(stream, &static_cast<uint32_t*>(block)[i])) return false;
      return true;
    }
    case kZnPickleFieldKindValueRefArray:
    case kZnPickleFieldKindNameRefArray:
    case kZnPickleFieldKindTypeInfoRefArray: {
      void* block;
      if (!NewBlock(count, sizeof(ZnValueRef), &block)) return false;
      // The block is zero-filled, so elements not yet read are null when a partly filled array is
      // released.
      auto* elements = static_cast<ZnValueRef*>(block);
      Field<ZnValueRef*>(record, field.offset) = elements;
      stored_count = count;
      for (uint32_t i = 0; i < count; ++i) {
        bool ok = field.kind == kZnPickleFieldKindValueRefArray  ? ReadValue(stream, &elements[i])
                  : field.kind == kZnPickleFieldKindNameRefArray ? ReadName(stream, &elements[i])
                                                                 : ReadType(stream, &elements[i]);
        if (!ok) return false;
      }
      return true;
    }
    case kZnPickleFieldKindRecordArray: {
      const auto* element = static_cast<const ZnPickleRecordInfo*>(field.element);
      void* block;
      if (!NewBlock(count, element->size, &block)) return false;
      Field<void*>(record, field.offset) = block;
      stored_count = count;
      for (uint32_t i = 0; i < count; ++i)
        if (!ReadRecord(stream, element, static_cast<char*>(block) + i * element->size)) return false;
      return true;
    }
    case kZnPickleFieldKindVariantArray: {
      const auto* variant = static_cast<const ZnPickleVariantInfo*>(field.element);
      void* block;
      if (!NewBlock(count, sizeof(void*), &block)) return false;
      auto* elements = static_cast<void**>(block);
      Field<void**>(record, field.offset) = elements;
      stored_count = count;
      for (uint32_t i = 0; i < count; ++i) {
        uint32_t selector;
        if (!ReadVarint(stream, &selector)) return false;
        const ZnPickleRecordInfo* element = VariantRecord(variant, selector);
        // Unlike a record array, this one holds pointers, since each case may have its own size.
        // An unknown selector fails here, because without a description the length of the element
        // cannot be known.
        if (element == nullptr || !ZnMemoryNew(element->size, &elements[i])) return false;
        // The selector must be stored before the element's fields are read: ReleaseField looks it
        // up to choose the description when a read fails halfway.
        Field<uint32_t>(elements[i], variant->selector_offset) = selector;
        if (!ReadRecord(stream, element, elements[i])) return false;
      }
      return true;
    }
    default:
      return false;
  }
}

// Fields are read in table order up to the None entry. The stream carries neither field names nor
// kinds, so reading needs the same table order that was used for writing.
bool ReadRecord(ZnStreamRef stream, const ZnPickleRecordInfo* info, void* record) {
  for (const ZnPickleFieldInfo* field = info->fields; field->kind != kZnPickleFieldKindNone; ++field)
    if (!ReadField(stream, *field, record)) return false;
  return true;
}

bool WriteField(ZnStreamRef stream, const ZnPickleFieldInfo& field, const void* record) {
  switch (field.kind) {
    case kZnPickleFieldKindByte:
      return ZnStreamWriteUInt8(stream, Field<uint8_t>(record, field.offset));
    case kZnPickleFieldKindUInt32:
    case kZnPickleFieldKindEnum:
      return WriteVarint(stream, Field<uint32_t>(record, field.offset));
    case kZnPickleFieldKindValueRef:
      return WriteValue(stream, Field<ZnValueRef>(record, field.offset));
    case kZnPickleFieldKindStringRef: {
      ZnStringRef string = Field<ZnStringRef>(record, field.offset);
      // A null string is written as the empty one, so it reads back as an empty string and not as
      // null. The name case below does likewise.
      return WriteString(stream, string != nullptr ? string : kZnEmptyString);
    }
    case kZnPickleFieldKindNameRef: {
      ZnNameRef name = Field<ZnNameRef>(record, field.offset);
      return WriteName(stream, name != nullptr ? name : kZnEmptyName);
    }
    case kZnPickleFieldKindTypeInfoRef:
      return WriteType(stream, Field<ZnTypeInfoRef>(record, field.offset));
    default:
      break;
  }
  // From here on the layout mirrors ReadField: count first, then the elements. A byte block
  // holding 1, 2, 3 becomes 3, 1, 2, 3.
  uint32_t count = Field<uint32_t>(record, field.count_offset);
  if (!WriteVarint(stream, count)) return false;
  switch (field.kind) {
    case kZnPickleFieldKindByteBlock:
      return count == 0 || ZnStreamWrite(stream, Field<void*>(record, field.offset), count);
    case kZnPickleFieldKindUInt32Array: {
      const uint32_t* elements = Field<uint32_t*>(record, field.offset);
      for (uint32_t i = 0; i < count; ++i)
        if (!WriteVarint(stream, elements[i])) return false;
      return true;
    }
    case kZnPickleFieldKindValueRefArray:
    case kZnPickleFieldKindNameRefArray:
    case kZnPickleFieldKindTypeInfoRefArray: {
      ZnValueRef* elements = Field<ZnValueRef*>(record, field.offset);
      for (uint32_t i = 0; i < count; ++i) {
        bool ok = field.kind == kZnPickleFieldKindValueRefArray  ? WriteValue(stream, elements[i])
                  : field.kind == kZnPickleFieldKindNameRefArray ? WriteName(stream, elements[i])
                                                                 : WriteType(stream, elements[i]);
        if (!ok) return false;
      }
      return true;
    }
    case kZnPickleFieldKindRecordArray: {
      const auto* element = static_cast<const ZnPickleRecordInfo*>(field.element);
      const char* block = Field<char*>(record, field.offset);
      for (uint32_t i = 0; i < count; ++i)
        if (!WriteRecord(stream, element, block + i * element->size)) return false;
      return true;
    }
    case kZnPickleFieldKindVariantArray: {
      const auto* variant = static_cast<const ZnPickleVariantInfo*>(field.element);
      void** elements = Field<void**>(record, field.offset);
      for (uint32_t i = 0; i < count; ++i) {
        if (elements[i] == nullptr) return false;
        // The selector is taken from the element itself and written ahead of its fields, so the
        // reader can pick a description and a size before it allocates.
        uint32_t selector = Field<uint32_t>(elements[i], variant->selector_offset);
        const ZnPickleRecordInfo* element = VariantRecord(variant, selector);
        if (element == nullptr || !WriteVarint(stream, selector) || !WriteRecord(stream, element, elements[i]))
          return false;
      }
      return true;
    }
    default:
      return false;
  }
}

bool WriteRecord(ZnStreamRef stream, const ZnPickleRecordInfo* info, const void* record) {
  for (const ZnPickleFieldInfo* field = info->fields; field->kind != kZnPickleFieldKindNone; ++field)
    if (!WriteField(stream, *field, record)) return false;
  return true;
}

// Gives back what a field owns and then clears the pointer and count, so releasing the same record
// again finds nothing left. It also has to cope with fields that ReadField filled only in part.
void ReleaseField(const ZnPickleFieldInfo& field, void* record) {
  switch (field.kind) {
    case kZnPickleFieldKindValueRef:
    case kZnPickleFieldKindStringRef:
    case kZnPickleFieldKindNameRef:
    case kZnPickleFieldKindTypeInfoRef: {
      ZnValueRef& value = Field<ZnValueRef>(record, field.offset);
      ZnValueRelease(value);
      value = nullptr;
      return;
    }
    case kZnPickleFieldKindByteBlock:
    case kZnPickleFieldKindUInt32Array: {
      void*& block = Field<void*>(record, field.offset);
      ZnMemoryDelete(block);
      block = nullptr;
      Field<uint32_t>(record, field.count_offset) = 0;
      return;
    }
    case kZnPickleFieldKindValueRefArray:
    case kZnPickleFieldKindNameRefArray:
    case kZnPickleFieldKindTypeInfoRefArray: {
      ZnValueRef*& elements = Field<ZnValueRef*>(record, field.offset);
      uint32_t& count = Field<uint32_t>(record, field.count_offset);
      // The null test covers an empty array, for which NewBlock stores no block. Elements go
      // before the block that holds them.
      for (uint32_t i = 0; elements != nullptr && i < count; ++i) ZnValueRelease(elements[i]);
      ZnMemoryDelete(elements);
      elements = nullptr;
      count = 0;
      return;
    }
    case kZnPickleFieldKindRecordArray: {
      const auto* element = static_cast<const ZnPickleRecordInfo*>(field.element);
      void*& block = Field<void*>(record, field.offset);
      uint32_t& count = Field<uint32_t>(record, field.count_offset);
      for (uint32_t i = 0; block != nullptr && i < count; ++i)
        ReleaseRecord(element, static_cast<char*>(block) + i * element->size);
      ZnMemoryDelete(block);
      block = nullptr;
      count = 0;
      return;
    }
    case kZnPickleFieldKindVariantArray: {
      const auto* variant = static_cast<const ZnPickleVariantInfo*>(field.element);
      void**& elements = Field<void**>(record, field.offset);
      uint32_t& count = Field<uint32_t>(record, field.count_offset);
      for (uint32_t i = 0; elements != nullptr && i < count; ++i) {
        // Slots past the point where a read failed are still null and have no selector to look up.
        if (elements[i] == nullptr) continue;
        const ZnPickleRecordInfo* element =
            VariantRecord(variant, Field<uint32_t>(elements[i], variant->selector_offset));
        // Contents are released first, while the element's memory is still there. An element whose
        // selector matches no case has only its own block freed.
        if (element != nullptr) ReleaseRecord(element, elements[i]);
        ZnMemoryDelete(elements[i]);
      }
      ZnMemoryDelete(elements);
      elements = nullptr;
      count = 0;
      return;
    }
    default:
      return;
  }
}

void ReleaseRecord(const ZnPickleRecordInfo* info, void* record) {
  for (const ZnPickleFieldInfo* field = info->fields; field->kind != kZnPickleFieldKindNone; ++field)
    ReleaseField(*field, record);
}

}  // namespace

// The record must be zeroed, or otherwise own nothing, before the call. On failure every field in
// the table is released, including those the read never reached, so leftover pointers would be
// freed as if they were valid. After a failure the caller has nothing to release in the record.
bool ZnPickleRead(ZnStreamRef stream, const ZnPickleRecordInfo* info, void* record) {
  if (ReadRecord(stream, info, record)) return true;
  ReleaseRecord(info, record);
  return false;
}

// A false result may leave the start of the record in the stream, as nothing is rolled back. The
// record itself is not changed.
bool ZnPickleWrite(ZnStreamRef stream, const ZnPickleRecordInfo* info, const void* record) {
  return WriteRecord(stream, info, record);
}

// Frees what the record's fields own but not the memory of the record itself, which stays with the
// caller.
void ZnPickleRelease(const ZnPickleRecordInfo* info, void* record) { ReleaseRecord(info, record); }
