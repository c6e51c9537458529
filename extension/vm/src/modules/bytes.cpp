// The natives of the data modules: byte-indexed operations on data values
// and whole-data operations.
#include "modules/native_support.h"

namespace {

bool ReplaceRange(ZnValueRef* x_target, ZnRange range, ZnDataRef value) {
  ZnDataRef copy;
  if (!ZnDataMutableCopy(*x_target, &copy)) return false;
  ZnDataRef immutable = nullptr;
  if (!ZnDataReplace(copy, range.start, range.count, value) || !ZnDataCopyAndRelease(copy, &immutable)) {
    ZnValueRelease(copy);
    return false;
  }
  ZnNativeSwap(x_target, immutable);
  return true;
}

bool IndexRange(ZnDataRef data, int32_t index, ZnRange* r_range) {
  uint32_t position;
  if (!ZnNativeResolveIndex(index, ZnDataGetLength(data), false, false, &position)) return ZnNativeFailChunk();
  *r_range = {position, 1};
  return true;
}

bool RangeOf(ZnDataRef data, int32_t start, int32_t finish, ZnRange* r_range) {
  if (!ZnNativeResolveRange(start, finish, ZnDataGetLength(data), r_range)) return ZnNativeFailChunk();
  return true;
}

void Fetch(ZnDataRef data, int32_t index, ZnValueRef* r_value) {
  ZnRange range = {};
  if (IndexRange(data, index, &range)) ZnDataCopyRange(data, range.start, range.count, r_value);
}

void Store(ZnDataRef value, int32_t index, ZnValueRef* x_target) {
  ZnRange range = {};
  if (IndexRange(*x_target, index, &range)) ReplaceRange(x_target, range, value);
}

// The 1-based position in the whole data of the occurrence inside the
// range, 0 when there is none.
uint32_t Find(ZnDataRef needle, ZnDataRef data, ZnRange range, bool last) {
  if (ZnDataGetLength(needle) == 0) return 0;
  uint32_t offset = 0;
  bool found = last ? ZnDataLastIndexOf(data, needle, range.start, range.count, &offset)
                    : ZnDataFirstIndexOf(data, needle, range.start, range.count, &offset);
  return found ? range.start + offset + 1 : 0;
}

bool Put(ZnDataRef source, ZnValueRef* x_target, bool before) {
  ZnDataRef target = ZnValueGetTypeCode(*x_target) == kZnValueTypeCodeData ? *x_target : kZnEmptyData;
  ZnDataRef result = nullptr;
  if (!(before ? ZnDataCreateWithData(&result, source, target) : ZnDataCreateWithData(&result, target, source)))
    return false;
  ZnNativeSwap(x_target, result);
  return true;
}

}  // namespace

ZN_API void ZnByteEvalNumberOfBytesIn(ZnDataRef data, uint32_t* r_count) { *r_count = ZnDataGetLength(data); }

ZN_API void ZnByteEvalIsAmongTheBytesOf(ZnDataRef needle, ZnDataRef data, bool is_not, bool* r_result) {
  if (ZnDataGetLength(needle) != 1) {
    ZnNativeFail("needle must be a single byte");
    return;
  }
  uint8_t byte = ZnDataGetByteAtIndex(needle, 0);
  bool found = false;
  const uint8_t* bytes = ZnDataGetBytePtr(data);
  for (uint32_t i = 0; !found && i < ZnDataGetLength(data); ++i) found = bytes[i] == byte;
  *r_result = found != is_not;
}

ZN_API void ZnByteEvalContainsBytes(ZnDataRef first, ZnDataRef second, bool* r_result) {
  *r_result = ZnDataContains(first, second);
}
ZN_API void ZnByteEvalBeginsWithBytes(ZnDataRef first, ZnDataRef second, bool* r_result) {
  *r_result = ZnDataBeginsWith(first, second);
}
ZN_API void ZnByteEvalEndsWithBytes(ZnDataRef first, ZnDataRef second, bool* r_result) {
  *r_result = ZnDataEndsWith(first, second);
}

ZN_API void ZnByteFetchByteOf(int32_t index, ZnDataRef data, ZnValueRef* r_value) { Fetch(data, index, r_value); }
ZN_API void ZnByteFetchByteRangeOf(int32_t start, int32_t finish, ZnDataRef data, ZnValueRef* r_value) {
  ZnRange range;
  if (RangeOf(data, start, finish, &range)) ZnDataCopyRange(data, range.start, range.count, r_value);
}
ZN_API void ZnByteFetchFirstByteOf(ZnDataRef data, ZnValueRef* r_value) { Fetch(data, 1, r_value); }
ZN_API void ZnByteFetchLastByteOf(ZnDataRef data, ZnValueRef* r_value) { Fetch(data, -1, r_value); }

ZN_API void ZnByteStoreByteOf(ZnDataRef value, int32_t index, ZnValueRef* x_data) { Store(value, index, x_data); }
ZN_API void ZnByteStoreByteRangeOf(ZnDataRef value, int32_t start, int32_t finish, ZnValueRef* x_data) {
  ZnRange range;
  if (RangeOf(*x_data, start, finish, &range)) ReplaceRange(x_data, range, value);
}
ZN_API void ZnByteStoreFirstByteOf(ZnDataRef value, ZnValueRef* x_data) { Store(value, 1, x_data); }
ZN_API void ZnByteStoreLastByteOf(ZnDataRef value, ZnValueRef* x_data) { Store(value, -1, x_data); }
ZN_API void ZnByteExecDeleteByteOf(int32_t index, ZnValueRef* x_data) { Store(kZnEmptyData, index, x_data); }
ZN_API void ZnByteExecDeleteByteRangeOf(int32_t start, int32_t finish, ZnValueRef* x_data) {
  ZnByteStoreByteRangeOf(kZnEmptyData, start, finish, x_data);
}
ZN_API void ZnByteExecDeleteFirstByteOf(ZnValueRef* x_data) { Store(kZnEmptyData, 1, x_data); }
ZN_API void ZnByteExecDeleteLastByteOf(ZnValueRef* x_data) { Store(kZnEmptyData, -1, x_data); }

ZN_API void ZnByteEvalOffsetOfBytes(bool is_last, ZnDataRef needle, ZnDataRef data, uint32_t* r_offset) {
  *r_offset = Find(needle, data, ZnRange{0, ZnDataGetLength(data)}, is_last);
}
ZN_API void ZnByteEvalOffsetOfBytesAfter(bool is_last, ZnDataRef needle, int32_t after, ZnDataRef data,
                                         uint32_t* r_offset) {
  uint32_t count = ZnDataGetLength(data);
  uint32_t position;
  if (!ZnNativeResolveIndex(after, count, true, false, &position)) {
    ZnNativeFailChunk();
    return;
  }
  int64_t converted = after < 0 ? static_cast<int64_t>(count) + after + 1 : after;
  uint32_t first = converted == 0 ? 0 : position + 1;
  *r_offset = Find(needle, data, ZnRange{first, count - first}, is_last);
}
ZN_API void ZnByteEvalOffsetOfBytesBefore(bool is_last, ZnDataRef needle, int32_t before, ZnDataRef data,
                                          uint32_t* r_offset) {
  uint32_t count = ZnDataGetLength(data);
  uint32_t end = count;
  if (before != 0) {
    uint32_t position;
    if (!ZnNativeResolveIndex(before, count, false, true, &position)) {
      ZnNativeFailChunk();
      return;
    }
    end = position;
  }
  *r_offset = Find(needle, data, ZnRange{0, end}, !is_last);
}
ZN_API void ZnByteEvalOffsetOfBytesInRange(bool is_last, ZnDataRef needle, int32_t start, int32_t finish,
                                           ZnDataRef data, uint32_t* r_offset) {
  ZnRange range;
  if (RangeOf(data, start, finish, &range)) *r_offset = Find(needle, data, range, is_last);
}

ZN_API bool ZnByteRepeatForEachByte(void** x_iterator, ZnValueRef* r_element, ZnDataRef data) {
  auto next = reinterpret_cast<uintptr_t>(*x_iterator);
  uint32_t offset = next == 0 ? 0 : static_cast<uint32_t>(next - 1);
  if (offset >= ZnDataGetLength(data)) {
    *x_iterator = nullptr;
    return false;
  }
  if (!ZnDataCopyRange(data, offset, 1, r_element)) return false;
  *x_iterator = reinterpret_cast<void*>(static_cast<uintptr_t>(offset) + 2);
  return true;
}

ZN_API void ZnByteEvalByteWithCode(uint32_t code, ZnValueRef* r_byte) {
  if (code > 255) {
    ZnNativeFail("overflow in byte operation");
    return;
  }
  uint8_t byte = static_cast<uint8_t>(code);
  ZnDataCreateWithBytes(&byte, 1, r_byte);
}

ZN_API void ZnByteEvalCodeOfByte(ZnDataRef data, uint32_t* r_code) {
  if (ZnDataGetLength(data) != 1) {
    ZnNativeFail("not a single byte");
    return;
  }
  *r_code = ZnDataGetByteAtIndex(data, 0);
}

ZN_API void ZnDataExecRandomBytes(uint32_t count, ZnValueRef* r_data) { ZnSRandomData(count, r_data); }

ZN_API void ZnBinaryEvalIsEqualTo(ZnDataRef left, ZnDataRef right, bool* r_result) {
  *r_result = ZnDataIsEqualTo(left, right);
}
ZN_API void ZnBinaryEvalIsNotEqualTo(ZnDataRef left, ZnDataRef right, bool* r_result) {
  *r_result = !ZnDataIsEqualTo(left, right);
}
ZN_API void ZnBinaryEvalIsLessThan(ZnDataRef left, ZnDataRef right, bool* r_result) {
  *r_result = ZnDataCompareTo(left, right) < 0;
}
ZN_API void ZnBinaryEvalIsGreaterThan(ZnDataRef left, ZnDataRef right, bool* r_result) {
  *r_result = ZnDataCompareTo(left, right) > 0;
}
ZN_API void ZnDataEvalEmpty(ZnValueRef* r_data) { *r_data = ZnValueRetain(kZnEmptyData); }
ZN_API void ZnBinaryEvalConcatenateBytes(ZnDataRef left, ZnDataRef right, ZnValueRef* r_data) {
  ZnDataCreateWithData(r_data, left, right);
}
ZN_API void ZnBinaryExecPutBytesBefore(ZnDataRef source, ZnValueRef* x_target) { Put(source, x_target, true); }
ZN_API void ZnBinaryExecPutBytesAfter(ZnDataRef source, ZnValueRef* x_target) { Put(source, x_target, false); }
