// Script values in the byte layer: one tag byte by type and a body, arrays
// and proper lists recursively (the form custom property sets of version
// 7000 and later are stored in).
#include "engine/value_utilities.h"
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "objects/byte_layer.h"

namespace {

// Writes a script value to a handle and reads it back, one tag byte choosing the form of the body
// that follows. ZnIOWriteValue and the container writers call each other for nested elements, and
// ReadValue does the same with the container readers, so a change to the layout on one side needs
// the same change on the other. A status other than kZnIOStatusOk stops the work at every level
// and leaves the handle where it stood. Containers are built in mutable form and handed out
// immutable.
int32_t WriteTag(uint8_t tag, ZnIOHandle* handle) { return ZnIOWriteUInt8(tag, handle); }

int32_t WriteUnicodeText(ZnStringRef string, ZnIOHandle* handle) { return ZnIOWriteString(string, handle, true, 0); }

// Looks at the value's own type, not at what a container holds: elements are tested when
// ZnIOWriteValue reaches them. By then the container's tag and count are on the handle, so output
// that ends in an error is incomplete.
bool IsWritable(ZnValueRef value) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
    case kZnValueTypeCodeBoolean:
    case kZnValueTypeCodeNumber:
    case kZnValueTypeCodeName:
    case kZnValueTypeCodeString:
    case kZnValueTypeCodeData:
    case kZnValueTypeCodeArray:
    case kZnValueTypeCodeProperList:
      return true;
    default:
      return false;
  }
}

int32_t WriteArray(ZnArrayRef array, ZnIOHandle* handle) {
  uint32_t count = ZnArrayGetCount(array);
  if (count == 0) return WriteTag(kZnIOValueTagEmptyArray, handle);
  // A sequence has the keys 1 to count, so they are left out and an element's place stands for its
  // key. Three elements give the tag, the count 3 and the values for 1, 2 and 3.
  bool sequence = ZnArrayIsSequence(array);
  int32_t status = WriteTag(sequence ? kZnIOValueTagSequence : kZnIOValueTagArray, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(count, handle);
  if (sequence) {
    for (uint32_t index = 1; status == kZnIOStatusOk && index <= count; ++index) {
      ZnValueRef element = nullptr;
      if (!ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(index), &element)) return kZnIOStatusError;
      status = ZnIOWriteValue(element, handle);
    }
    return status;
  }
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef element;
  while (status == kZnIOStatusOk && ZnArrayIterate(array, &position, &key, &element)) {
    status = WriteUnicodeText(ZnNameGetString(key), handle);
    if (status == kZnIOStatusOk) status = ZnIOWriteValue(element, handle);
  }
  return status;
}

int32_t WriteProperList(ZnProperListRef list, ZnIOHandle* handle) {
  uint32_t length = ZnProperListGetLength(list);
  if (length == 0) return WriteTag(kZnIOValueTagEmptyProperList, handle);
  int32_t status = WriteTag(kZnIOValueTagProperList, handle);
  if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(length, handle);
  for (uint32_t index = 0; status == kZnIOStatusOk && index < length; ++index)
    status = ZnIOWriteValue(ZnProperListFetchElementAtIndex(list, index), handle);
  return status;
}

// A shared constant, retained.
int32_t Constant(ZnValueRef value, ZnValueRef* r_value) {
  *r_value = ZnValueRetain(value);
  return kZnIOStatusOk;
}

// Declared ahead because the container readers call it for their elements. depth is the number of
// containers around the value, 0 at the top.
int32_t ReadValue(ZnValueRef* r_value, ZnIOHandle* handle, uint32_t depth);

// A count of elements that each take at least `least` bytes: more than the
// handle holds fails before anything is built.
int32_t ReadCount(uint32_t* r_count, uint32_t least, ZnIOHandle* handle) {
  int32_t status = ZnIOReadUInt32(r_count, handle);
  // The product is taken in 64 bits: 0x60000000 pairs of at least 3 bytes make 0x120000000, which
  // 32 bits would cut to 0x20000000. With 14 bytes left, a count of 4 pairs (12 bytes) passes and
  // 5 (15 bytes) fails.
  if (status == kZnIOStatusOk && uint64_t{*r_count} * least > ZnIOGetRemaining(handle)) return kZnIOStatusError;
  return status;
}

// Last step of the container readers. is_array has to match what built holds, as it picks the copy
// function.
int32_t Immutable(ZnOwnedValue& built, bool is_array, ZnValueRef* r_value) {
  // take() ends the holder's ownership because the copy call releases the mutable value when it
  // succeeds. When it fails the value is still ours, hence the release below.
  ZnValueRef value = built.take();
  bool copied = is_array ? ZnArrayCopyAndRelease(value, r_value) : ZnProperListCopyAndRelease(value, r_value);
  if (copied) return kZnIOStatusOk;
  ZnValueRelease(value);
  return kZnIOStatusError;
}

// Indexes run from 1, as WriteArray wrote them. An early return leaves *r_value unset and the
// partly built array to its holder.
int32_t ReadSequence(ZnValueRef* r_value, ZnIOHandle* handle, uint32_t depth) {
  uint32_t count;
  int32_t status = ReadCount(&count, 1, handle);
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue array;
  if (!ZnArrayCreateMutable(array.out())) return kZnIOStatusError;
  for (uint32_t index = 1; index <= count; ++index) {
    ZnOwnedValue element;
    status = ReadValue(element.out(), handle, depth + 1);
    if (status != kZnIOStatusOk) return status;
    if (!ZnArrayStoreValueAtIndex(array.get(), static_cast<int32_t>(index), element.get())) return kZnIOStatusError;
  }
  return Immutable(array, true, r_value);
}

int32_t ReadKeyedArray(ZnValueRef* r_value, ZnIOHandle* handle, uint32_t depth) {
  uint32_t count;
  // A key takes at least its two length bytes, a value its tag.
  int32_t status = ReadCount(&count, 3, handle);
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue array;
  if (!ZnArrayCreateMutable(array.out())) return kZnIOStatusError;
  for (uint32_t index = 0; index < count; ++index) {
    ZnOwnedValue key;
    // The key comes before its value, in WriteArray's order. If it fails, the value is not tried,
    // as its tag would be read from the wrong place.
    status = ZnIOReadName(key.out(), handle, true, 0);
    ZnOwnedValue element;
    if (status == kZnIOStatusOk) status = ReadValue(element.out(), handle, depth + 1);
    if (status != kZnIOStatusOk) return status;
    if (!ZnArrayStoreValue(array.get(), true, key.get(), element.get())) return kZnIOStatusError;
  }
  return Immutable(array, true, r_value);
}

int32_t ReadProperList(ZnValueRef* r_value, ZnIOHandle* handle, uint32_t depth) {
  uint32_t count;
  int32_t status = ReadCount(&count, 1, handle);
  if (status != kZnIOStatusOk) return status;
  ZnOwnedValue list;
  if (!ZnProperListCreateMutable(list.out())) return kZnIOStatusError;
  for (uint32_t index = 0; index < count; ++index) {
    ZnOwnedValue element;
    status = ReadValue(element.out(), handle, depth + 1);
    if (status != kZnIOStatusOk) return status;
    if (!ZnProperListPushElementOntoBack(list.get(), element.get())) return kZnIOStatusError;
  }
  return Immutable(list, false, r_value);
}

// ReadCount bounds the allocation by the bytes the handle still has, so a huge count in a short
// stream is refused before memory is asked for.
int32_t ReadData(ZnValueRef* r_value, ZnIOHandle* handle) {
  uint32_t count;
  int32_t status = ReadCount(&count, 1, handle);
  if (status != kZnIOStatusOk) return status;
  void* bytes;
  if (!ZnMemoryAllocate(count, &bytes)) return kZnIOStatusError;
  status = ZnIOReadBlock(bytes, count, handle);
  // On success the data value takes over the block; after either failure it is still ours and is
  // freed below.
  if (status == kZnIOStatusOk && ZnDataCreateWithBytesAndRelease(bytes, count, r_value)) return kZnIOStatusOk;
  ZnMemoryDeallocate(bytes);
  return kZnIOStatusError;
}

int32_t ReadValue(ZnValueRef* r_value, ZnIOHandle* handle, uint32_t depth) {
  uint8_t tag;
  int32_t status = ZnIOReadUInt8(&tag, handle);
  if (status != kZnIOStatusOk) return status;
  bool nests = tag == kZnIOValueTagSequence || tag == kZnIOValueTagArray || tag == kZnIOValueTagProperList;
  // Bounds the recursion, and so the stack, on deeply nested input. With a limit of 3, containers
  // at depths 0, 1 and 2 would be read and one at depth 3 refused, while a number or an empty
  // array at depth 3 would still pass.
  if (nests && depth >= kZnIOValueDepthLimit) return kZnIOStatusError;
  switch (tag) {
    case kZnIOValueTagNull:
      return Constant(kZnNull, r_value);
    case kZnIOValueTagFalse:
      return Constant(kZnFalse, r_value);
    case kZnIOValueTagTrue:
      return Constant(kZnTrue, r_value);
    case kZnIOValueTagInteger: {
      int32_t integer;
      status = ZnIOReadInt32(&integer, handle);
      if (status != kZnIOStatusOk) return status;
      return ZnNumberCreateWithInteger(integer, r_value) ? kZnIOStatusOk : kZnIOStatusError;
    }
    case kZnIOValueTagReal: {
      double real;
      status = ZnIOReadReal(&real, handle);
      if (status != kZnIOStatusOk) return status;
      return ZnNumberCreateWithReal(real, r_value) ? kZnIOStatusOk : kZnIOStatusError;
    }
    case kZnIOValueTagEmptyName:
      return Constant(kZnEmptyName, r_value);
    case kZnIOValueTagName:
      return ZnIOReadName(r_value, handle, true, 0);
    case kZnIOValueTagEmptyString:
      return Constant(kZnEmptyString, r_value);
    case kZnIOValueTagString:
      return ZnIOReadString(r_value, handle, true, 0);
    case kZnIOValueTagEmptyData:
      return Constant(kZnEmptyData, r_value);
    case kZnIOValueTagData:
      return ReadData(r_value, handle);
    case kZnIOValueTagEmptyArray:
      return Constant(kZnEmptyArray, r_value);
    case kZnIOValueTagSequence:
      return ReadSequence(r_value, handle, depth);
    case kZnIOValueTagArray:
      return ReadKeyedArray(r_value, handle, depth);
    case kZnIOValueTagEmptyProperList:
      return Constant(kZnEmptyProperList, r_value);
    case kZnIOValueTagProperList:
      return ReadProperList(r_value, handle, depth);
    // The body length of an unknown tag cannot be told, so nothing after it could be found and the
    // whole read fails.
    default:
      return kZnIOStatusError;
  }
}

}  // namespace

int32_t ZnIOWriteValue(ZnValueRef value, ZnIOHandle* handle) {
  if (!IsWritable(value)) return kZnIOStatusError;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
      return WriteTag(kZnIOValueTagNull, handle);
    case kZnValueTypeCodeBoolean:
      // Compared by identity: a boolean other than the kZnTrue constant itself is written as
      // false.
      return WriteTag(value == kZnTrue ? kZnIOValueTagTrue : kZnIOValueTagFalse, handle);
    case kZnValueTypeCodeNumber: {
      if (ZnNumberIsInteger(value)) {
        int32_t status = WriteTag(kZnIOValueTagInteger, handle);
        return status == kZnIOStatusOk ? ZnIOWriteInt32(ZnNumberFetchAsInteger(value), handle) : status;
      }
      int32_t status = WriteTag(kZnIOValueTagReal, handle);
      return status == kZnIOStatusOk ? ZnIOWriteReal(ZnNumberFetchAsReal(value), handle) : status;
    }
    case kZnValueTypeCodeName: {
      if (ZnNameIsEmpty(value)) return WriteTag(kZnIOValueTagEmptyName, handle);
      int32_t status = WriteTag(kZnIOValueTagName, handle);
      return status == kZnIOStatusOk ? WriteUnicodeText(ZnNameGetString(value), handle) : status;
    }
    case kZnValueTypeCodeString: {
      if (ZnStringIsEmpty(value)) return WriteTag(kZnIOValueTagEmptyString, handle);
      int32_t status = WriteTag(kZnIOValueTagString, handle);
      return status == kZnIOStatusOk ? WriteUnicodeText(value, handle) : status;
    }
    case kZnValueTypeCodeData: {
      uint32_t length = ZnDataGetLength(value);
      if (length == 0) return WriteTag(kZnIOValueTagEmptyData, handle);
      int32_t status = WriteTag(kZnIOValueTagData, handle);
      if (status == kZnIOStatusOk) status = ZnIOWriteUInt32(length, handle);
      return status == kZnIOStatusOk ? ZnIOWriteBlock(ZnDataGetBytePtr(value), length, 1, handle) : status;
    }
    case kZnValueTypeCodeArray:
      return WriteArray(value, handle);
    // The proper list is the one type IsWritable lets through that has no case above. A type added
    // there needs a case here too, or it would be written as a list.
    default:
      return WriteProperList(value, handle);
  }
}

// On success the caller owns a reference to *r_value, also for the shared constants, which
// Constant retains.
int32_t ZnIOReadValue(ZnValueRef* r_value, ZnIOHandle* handle) { return ReadValue(r_value, handle, 0); }
