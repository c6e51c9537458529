// Values as text without a context, arrays joined and measured for the
// stack-file encodings, list appends, length-prefixed buffer reads and the
// engine's raw allocation helpers.
#include "engine/value_utilities.h"

#include <cstring>

#include "engine/array_keys.h"
#include "engine/number_format.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/list.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

// The longest text the legacy encoding's 16-bit lengths can hold.
constexpr uint32_t kZnLegacyTextLimit = 65535;

// The size of one entry of the legacy array encoding: the key, its
// terminator and the entry's head, then the value by its type.
uint64_t ZnLegacyArraySize(ZnArrayRef array, bool nested_only);

// The fixed 6 covers the key's terminator and the head. A key "ab" with a number takes 2 + 6 + 8 =
// 16 bytes, and with the string "xyz" it takes 2 + 6 + 3 + 4 = 15.
uint64_t ZnLegacyEntrySize(ZnNameRef key, ZnValueRef value) {
  uint64_t size = uint64_t{ZnStringGetLength(ZnNameGetString(key))} + 6;
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeBoolean:
      // The two sizes equal what text of four and of five characters would take, 4 + 4 and 5 + 4.
      return size + (value == kZnTrue ? 8 : 9);
    case kZnValueTypeCodeNumber:
      return size + 8;
    case kZnValueTypeCodeName:
      return size + ZnStringGetLength(ZnNameGetString(value)) + 4;
    case kZnValueTypeCodeString:
      return size + ZnStringGetLength(value) + 4;
    case kZnValueTypeCodeData:
      return size + ZnDataGetLength(value) + 4;
    case kZnValueTypeCodeArray:
      // Below the top level everything counts, so a nested array is measured with all its entries
      // even when the outer call asked for nested arrays only.
      return size + ZnLegacyArraySize(value, false);
    default:
      // Any other type adds nothing beyond its key and head.
      return size;
  }
}

// Sums in 64 bits so that ZnArrayMeasureLegacy can see a total too large for 32. With "a" a number
// and "b" an empty array, the full size is 15 + 12 + 5 = 32, and with nested_only it is 12 + 5 =
// 17.
uint64_t ZnLegacyArraySize(ZnArrayRef array, bool nested_only) {
  uint64_t total = 0;
  bool any = false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (nested_only && ZnValueGetTypeCode(value) != kZnValueTypeCodeArray) continue;
    any = true;
    total += ZnLegacyEntrySize(key, value);
  }
  // Without a nested array there is nothing to write, not even the 5 fixed bytes. An empty array
  // measured in full still takes those 5.
  if (nested_only && !any) return 0;
  return total + 5;
}

}  // namespace

// On success the caller owns a reference to the string. Null and arrays give the empty string
// rather than a failure, while a type without a case returns false and leaves r_string alone.
bool ZnValueConvertToString(ZnValueRef value, ZnStringRef* r_string) {
  switch (ZnValueGetTypeCode(value)) {
    case kZnValueTypeCodeNull:
    case kZnValueTypeCodeArray:
      *r_string = ZnValueRetain(kZnEmptyString);
      return true;
    case kZnValueTypeCodeBoolean:
      *r_string = ZnValueRetain(value == kZnTrue ? kZnTrueString : kZnFalseString);
      return true;
    case kZnValueTypeCodeNumber:
      // With no context to ask for a number format, the default width, trailing and forced digits
      // apply.
      return ZnUtilFormatReal(ZnNumberFetchAsReal(value), kZnNumberFormatDefaultWidth,
                              kZnNumberFormatDefaultTrailing, kZnNumberFormatDefaultForced, r_string);
    case kZnValueTypeCodeName:
      *r_string = ZnValueRetain(ZnNameGetString(value));
      return true;
    case kZnValueTypeCodeString:
      return ZnStringCopy(value, r_string);
    case kZnValueTypeCodeData:
      // The bytes are taken one for one as native characters, with no decoding.
      return ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(ZnDataGetBytePtr(value)),
                                           ZnDataGetLength(value), r_string);
    default:
      return false;
  }
}

bool ZnValueCopyToOut(ZnValueRef value, ZnValueRef* r_out) {
  *r_out = ZnValueRetain(value);
  return true;
}

// The list is a temporary owned here. The final copy consumes it only when it succeeds, so both
// failure paths have to release it.
bool ZnArrayJoinElements(ZnArrayRef array, char delimiter, ZnStringRef* r_string) {
  ZnListRef list;
  if (!ZnListCreateMutable(delimiter, &list)) return false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (!ZnListAppend(list, value)) {
      ZnValueRelease(list);
      return false;
    }
  }
  if (ZnListCopyAsStringAndRelease(list, r_string)) return true;
  ZnValueRelease(list);
  return false;
}

bool ZnArrayIsSequence(ZnArrayRef array) {
  int32_t lowest;
  // Keys 2 and 3 form a gapless run but start at 2, so they are no sequence.
  if (!ZnArrayIsContiguousRange(array, &lowest) || lowest != 1) return false;
  // A key whose string carries a cached number counts as that number
  // whatever its text; a sequence is written element by element from 1 to
  // the count, so each index must be there exactly or an element would be
  // lost.
  uint32_t count = ZnArrayGetCount(array);
  ZnValueRef value;
  for (uint32_t index = 1; index <= count; ++index) {
    if (!ZnArrayFetchValueAtIndex(array, static_cast<int32_t>(index), &value)) return false;
  }
  return true;
}

// Looks at the direct elements only and stops at the first array. An empty array gives true.
bool ZnArrayHasNoNestedArrays(ZnArrayRef array) {
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    if (ZnValueGetTypeCode(value) == kZnValueTypeCodeArray) return false;
  }
  return true;
}

uint32_t ZnArrayMeasureLegacy(ZnArrayRef array, bool nested_only) {
  uint64_t size = ZnLegacyArraySize(array, nested_only);
  // A size beyond 32 bits is reported as the maximum instead of wrapping to a small number, so
  // UINT32_MAX means that much or more.
  return size > UINT32_MAX ? UINT32_MAX : static_cast<uint32_t>(size);
}

// Counts the elements that are neither arrays nor property lists. An overlong one sets the flag
// but is still counted; 65535 characters or bytes still fit, 65536 do not.
void ZnArrayLegacyCensus(ZnArrayRef array, uint32_t* r_count, bool* r_too_long) {
  uint32_t count = 0;
  bool too_long = false;
  uint32_t position = 0;
  ZnNameRef key;
  ZnValueRef value;
  while (ZnArrayIterate(array, &position, &key, &value)) {
    switch (ZnValueGetTypeCode(value)) {
      case kZnValueTypeCodeArray:
      case kZnValueTypeCodeProperList:
        // This goes on with the loop, past the increment below, whereas the breaks only leave the
        // switch.
        continue;
      case kZnValueTypeCodeString:
        too_long = too_long || ZnStringGetLength(value) > kZnLegacyTextLimit;
        break;
      case kZnValueTypeCodeName:
        too_long = too_long || ZnStringGetLength(ZnNameGetString(value)) > kZnLegacyTextLimit;
        break;
      case kZnValueTypeCodeData:
        too_long = too_long || ZnDataGetLength(value) > kZnLegacyTextLimit;
        break;
      default:
        break;
    }
    ++count;
  }
  *r_count = count;
  *r_too_long = too_long;
}

bool ZnListAppendCString(ZnListRef list, const char* s) {
  // A null pointer is passed on as zero characters, because strlen may not be given null.
  if (s == nullptr) return ZnListAppendNativeChars(list, "", 0);
  return ZnListAppendNativeChars(list, s, static_cast<uint32_t>(std::strlen(s)));
}

bool ZnListAppendInteger(ZnListRef list, int32_t n) { return ZnListAppendFormat(list, "%d", n); }

bool ZnListAppendUnsigned(ZnListRef list, uint32_t n) { return ZnListAppendFormat(list, "%u", n); }

bool ZnBufferReadUInt32(const uint8_t* bytes, uint32_t length, uint32_t* x_offset, uint32_t* r_value) {
  uint32_t offset = *x_offset;
  // The first test keeps the subtraction from wrapping, and adding 4 to the offset is avoided
  // because that could overflow. With length 10 and offset 7 only 3 bytes remain, so the read
  // fails.
  if (offset > length || length - offset < 4) return false;
  // A copy works at any alignment, and the value is read in the machine's byte order.
  std::memcpy(r_value, bytes + offset, 4);
  *x_offset = offset + 4;
  return true;
}

// Reads a 32-bit length and then that many bytes. With a null *x_buffer a block is allocated that
// the caller must free; otherwise *x_size gives the room on entry. The work is done on a local
// offset, so a failure leaves the caller's offset at the length prefix.
bool ZnBufferReadBlock(const uint8_t* bytes, uint32_t length, uint32_t* x_offset, uint8_t** x_buffer,
                       uint32_t* x_size) {
  uint32_t offset = *x_offset;
  uint32_t count;
  if (!ZnBufferReadUInt32(bytes, length, &offset, &count)) return false;
  // The length comes from the buffer: check it against what remains before
  // anything is allocated or copied.
  if (length - offset < count) return false;
  // An empty block succeeds without touching *x_buffer, which may therefore still be null.
  if (count == 0) {
    *x_size = 0;
    *x_offset = offset;
    return true;
  }
  uint8_t* target = *x_buffer;
  if (target != nullptr) {
    if (*x_size < count) return false;
  } else {
    void* block;
    if (!ZnMemoryAllocate(count, &block)) return false;
    target = static_cast<uint8_t*>(block);
  }
  std::memcpy(target, bytes + offset, count);
  *x_buffer = target;
  *x_size = count;
  *x_offset = offset + count;
  return true;
}

// The new block is obtained before the old one is freed, so on failure the caller keeps the old
// block intact. Growing from 4 to 6 elements copies 4 and does not fill in the last 2 here;
// shrinking copies only what fits.
bool ZnUtilReallocateArray(void** x_block, uint32_t old_count, uint32_t new_count, uint32_t element_size) {
  void* block;
  if (!ZnMemoryAllocate(size_t{new_count} * element_size, &block)) return false;
  uint32_t kept = old_count < new_count ? old_count : new_count;
  if (*x_block != nullptr && kept > 0) std::memcpy(block, *x_block, size_t{kept} * element_size);
  ZnMemoryDeallocate(*x_block);
  *x_block = block;
  return true;
}

bool ZnMemoryNewUInt16Array(uint32_t count, uint16_t** r_array) {
  // The allocator fills in a void pointer, so a separate variable is used and converted afterwards
  // rather than casting r_array itself.
  void* block;
  if (!ZnMemoryNewArray(count, sizeof(uint16_t), &block)) return false;
  *r_array = static_cast<uint16_t*>(block);
  return true;
}
