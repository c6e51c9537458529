// The readers of stack-file records. The first input byte picks a reader,
// the second a file version; the rest is the record. Each reader must stay
// inside the data, allocate no more than the data can justify, and what it
// reads must come back the same when written and read again.
#include <cstdint>
#include <cstring>

#include "foundation/array.h"
#include "foundation/number.h"
#include "foundation/proper_list.h"
#include "foundation/string.h"
#include "foundation/string_compare.h"
#include "fuzz_support.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/io_handle_standin.h"
#include "objects/object_record.h"
#include "objects/object_streams.h"
#include "objects/stack_file.h"

// The sanitizers' allocation hook, when the build has one.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

// With at most 65536 bytes, the size always fits the uint32_t it is later cast to.
constexpr size_t kMaximumInput = 1 << 16;
const uint32_t kVersions[] = {2400, 2700, 5500, 7000, 8000, 8100};

// The largest single block asked for since the entry point last set this to 0, not a running
// total.
size_t g_largest_allocation = 0;

// Runs inside the allocator, so it must do no more than compare and store: an allocation here
// would call the hook again.
void NoteAllocation(const volatile void*, size_t size) {
  if (size > g_largest_allocation) g_largest_allocation = size;
}
// Does nothing because the limit is on the largest block, which a later free does not change. The
// installer takes the two hooks as a pair.
void NoteFree(const volatile void*) {}

// Deep equality of what the readers build. The nested array form writes an
// empty array as an empty text, so there the two count as the same.
bool SameValue(ZnValueRef left, ZnValueRef right, bool empty_array_is_text = false) {
  if (ZnValueIsEqualTo(left, right)) return true;
  uint32_t type = ZnValueGetTypeCode(left);
  // Comes before the type test, which would refuse an array against a string. Only the left side
  // may be the empty array, so callers pass the value first read on the left and the one read back
  // on the right.
  if (empty_array_is_text && type == kZnValueTypeCodeArray && ZnArrayIsEmpty(left))
    return ZnValueGetTypeCode(right) == kZnValueTypeCodeString && ZnStringIsEmpty(right);
  if (type != ZnValueGetTypeCode(right)) return false;
  if (type == kZnValueTypeCodeArray) {
    // Once the counts match, finding every left key in the right array is enough: the right one
    // has no room for a key of its own.
    if (ZnArrayGetCount(left) != ZnArrayGetCount(right)) return false;
    uint32_t position = 0;
    ZnNameRef key;
    ZnValueRef value;
    while (ZnArrayIterate(left, &position, &key, &value)) {
      ZnValueRef other;
      if (!ZnArrayFetchValue(right, true, key, &other) || !SameValue(value, other, empty_array_is_text)) return false;
    }
    return true;
  }
  if (type == kZnValueTypeCodeProperList) {
    uint32_t length = ZnProperListGetLength(left);
    if (length != ZnProperListGetLength(right)) return false;
    // Elements are compared by position, so the same elements in another order count as different.
    for (uint32_t i = 0; i < length; ++i) {
      if (!SameValue(ZnProperListFetchElementAtIndex(left, i), ZnProperListFetchElementAtIndex(right, i))) return false;
    }
    return true;
  }
  // NaN is not equal to itself.
  return type == kZnValueTypeCodeNumber && ZnNumberFetchAsReal(left) != ZnNumberFetchAsReal(left) &&
         ZnNumberFetchAsReal(right) != ZnNumberFetchAsReal(right);
}

// Written to memory and handed back.
class Written {
 public:
  // Used in one order: write through handle(), call Reread() once, then read. The object owns both
  // the handle and the bytes taken from it.
  Written() { FuzzCheck(ZnSHandleCreateForMemory(&handle_), "a memory handle"); }
  // Closes whichever handle is current, and does so before freeing the bytes that the read handle
  // was made over.
  ~Written() {
    ZnSHandleClose(handle_);
    ZnMemoryDeallocate(bytes_);
  }
  ZnIOHandle* handle() const { return handle_; }
  // Closes the write handle and puts a read handle over the same bytes in its place, so a pointer
  // got earlier from handle() must not be used afterwards.
  ZnIOHandle* Reread() {
    FuzzCheck(ZnSHandleTakeBufferAndClose(handle_, &bytes_, &length_) == kZnIOStatusOk, "the bytes written");
    FuzzCheck(ZnSHandleCreateForData(bytes_, length_, &handle_), "a read handle");
    return handle_;
  }
  // Stays 0 until Reread() has taken the buffer.
  uint32_t length() const { return length_; }

 private:
  ZnIOHandle* handle_ = nullptr;
  void* bytes_ = nullptr;
  uint32_t length_ = 0;
};

// Input the reader refuses is a normal result and ends the test here. Once a value has been read,
// a failure to write it or to read it back is an error.
void FuzzValue(ZnIOHandle* handle) {
  ZnValueRef value = nullptr;
  if (ZnIOReadValue(&value, handle) != kZnIOStatusOk) return;
  Written out;
  FuzzCheck(ZnIOWriteValue(value, out.handle()) == kZnIOStatusOk, "a value read can be written");
  ZnValueRef again = nullptr;
  FuzzCheck(ZnIOReadValue(&again, out.Reread()) == kZnIOStatusOk, "a value written can be read");
  FuzzCheck(SameValue(value, again), "a value comes back the same");
  ZnValueRelease(again);
  ZnValueRelease(value);
}

void FuzzFlatArray(ZnIOHandle* handle) {
  ZnArrayRef array = nullptr;
  FuzzCheck(ZnArrayCreateMutable(&array), "an array");
  // The loader fills an array made beforehand, so the array is released below whether or not the
  // load succeeds.
  if (ZnArrayLoadLegacy(array, handle) == kZnIOStatusOk) {
    Written out;
    FuzzCheck(ZnArraySaveLegacy(array, out.handle()) == kZnIOStatusOk, "a flat array read can be written");
    ZnArrayRef again = nullptr;
    FuzzCheck(ZnArrayCreateMutable(&again), "an array");
    FuzzCheck(ZnArrayLoadLegacy(again, out.Reread()) == kZnIOStatusOk, "a flat array written can be read");
    FuzzCheck(SameValue(array, again), "a flat array comes back the same");
    ZnValueRelease(again);
  }
  ZnValueRelease(array);
}

void FuzzNestedArray(ZnIOHandle* handle, uint32_t size, bool unicode) {
  ZnObjectInputStream stream(handle, size, unicode);
  ZnArrayRef array = nullptr;
  FuzzCheck(ZnArrayCreateMutable(&array), "an array");
  if (ZnArrayLoad(array, stream) == kZnIOStatusOk) {
    Written out;
    {
      // The writer has a block of its own, so that it is flushed and destroyed before Reread()
      // closes the handle it writes to.
      ZnObjectOutputStream writer(out.handle());
      FuzzCheck(ZnArraySave(array, false, writer) == kZnIOStatusOk && writer.Flush() == kZnIOStatusOk,
                "a nested array read can be written");
    }
    ZnIOHandle* reread = out.Reread();
    // Must follow Reread(), because out.length() is still 0 before it.
    FuzzCheck(ZnArrayMeasure(array, false) == out.length(), "the measure is what is written");
    ZnObjectInputStream again_stream(reread, out.length(), unicode);
    ZnArrayRef again = nullptr;
    FuzzCheck(ZnArrayCreateMutable(&again), "an array");
    FuzzCheck(ZnArrayLoad(again, again_stream) == kZnIOStatusOk, "a nested array written can be read");
    FuzzCheck(SameValue(array, again, true), "a nested array comes back the same");
    ZnValueRelease(again);
  }
  ZnValueRelease(array);
}

void FuzzRecord(ZnIOHandle* handle, uint32_t version) {
  ZnObjectRecord record;
  if (ZnObjectRecordLoad(handle, record, version, nullptr) != kZnIOStatusOk) return;
  Written out;
  record.has_text_attributes = record.has_logical_font_index;
  FuzzCheck(ZnObjectRecordSave(out.handle(), record, false, false, version, nullptr) == kZnIOStatusOk,
            "a record read can be written");
  ZnObjectRecord again;
  FuzzCheck(ZnObjectRecordLoad(out.Reread(), again, version, nullptr) == kZnIOStatusOk,
            "a record written can be read");
  FuzzCheck(again.id == record.id && again.name == record.name && again.color_count == record.color_count &&
                again.pattern_count == record.pattern_count &&
                std::memcmp(&again.rect, &record.rect, sizeof(ZnRectangle)) == 0,
            "a record comes back the same");
  // Below 7000 a script in the extension block ends at its first NUL, as
  // the format has it.
  bool has_nul = false;
  // A script of "a", NUL, "b" saved below 7000 comes back as "a". The loop finds the NUL, and the
  // check below then passes without comparing the two texts.
  for (uint32_t i = 0; i < ZnStringGetLength(record.script); ++i) has_nul = has_nul || ZnStringGetCharAtIndex(record.script, i) == 0;
  FuzzCheck(has_nul || ZnStringIsEqualTo(again.script, record.script, kZnStringOptionExact),
            "a record's script comes back the same");
}

void FuzzExtensions(ZnIOHandle* handle, uint32_t size, uint32_t version) {
  ZnObjectInputStream stream(handle, size, version >= kZnStackFileVersionUnicode);
  ZnObjectRecord record;
  // The status is ignored and nothing is written back: this reader is judged only by the entry
  // point's checks on position, allocation and pending errors.
  ZnObjectRecordLoadExtensionBlock(stream, record, version, size);
}

void FuzzStreamFields(ZnIOHandle* handle, uint32_t size, bool unicode) {
  ZnObjectInputStream stream(handle, size, unicode);
  // Tagged records with a string each, passed over by their lengths.
  for (;;) {
    uint32_t tag;
    uint32_t length;
    uint32_t header;
    if (stream.ReadTag(&tag, &length, &header) != kZnIOStatusOk) return;
    // Marked after the header and before the string, so that Skip(length) can pass over the record
    // by its stated length however much of it the string used.
    stream.Mark();
    ZnStringRef text = nullptr;
    // The tag's lowest bit picks the string form, so that the input reaches both: tag 5 reads a
    // native string, tag 4 goes through ReadString.
    int32_t status = (tag & 1) != 0 ? stream.ReadNativeString(&text) : stream.ReadString(&text, unicode);
    // Released before the status is tested, so that the early return does not leak it.
    ZnValueRelease(text);
    if (status != kZnIOStatusOk || stream.Skip(length) != kZnIOStatusOk) return;
  }
}

void FuzzStackFileStart(ZnIOHandle* handle) {
  uint32_t version = 0;
  const char* message = nullptr;
  // The character set flag is global and outlives this input. It is put back after the read, so
  // that one input cannot change how the next is read.
  bool foreign = Znforeigncharset;
  ZnStackFileReadStart(handle, true, &version, &message);
  Znforeigncharset = foreign;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  // The hook is a weak symbol, null in a build without the sanitizers. The null test comes first
  // so that it is not called then, and hooked stays false. Being static, the hooks are installed
  // once for all inputs.
  static const bool hooked =
      __sanitizer_install_malloc_and_free_hooks != nullptr &&
      __sanitizer_install_malloc_and_free_hooks(NoteAllocation, NoteFree) != 0;
  // Two bytes are needed for the choices below; an input of exactly two gives an empty record.
  if (size < 2 || size > kMaximumInput) return 0;
  // For example, a second byte of 9 gives 9 % 6 = 3, which is version 7000.
  const uint32_t version = kVersions[data[1] % (sizeof(kVersions) / sizeof(kVersions[0]))];
  const uint8_t* bytes = data + 2;
  const auto count = static_cast<uint32_t>(size - 2);
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(bytes, count, &handle), "a read handle");
  // Reset after the handle is made, so that neither its allocations nor those of earlier inputs
  // count against this reader.
  g_largest_allocation = 0;
  // The remainder runs from 0 to 6, and 6 falls to the default: a first byte of 20 reads the start
  // of a stack file.
  switch (data[0] % 7) {
    case 0:
      FuzzValue(handle);
      break;
    case 1:
      FuzzFlatArray(handle);
      break;
    case 2:
      FuzzRecord(handle, version);
      break;
    case 3:
      FuzzNestedArray(handle, count, version >= kZnStackFileVersionUnicode);
      break;
    case 4:
      FuzzExtensions(handle, count, version);
      break;
    case 5:
      FuzzStreamFields(handle, count, version >= kZnStackFileVersionUnicode);
      break;
    default:
      FuzzStackFileStart(handle);
      break;
  }
  // Asked while the handle is still open, and after refused reads as well as successful ones.
  FuzzCheck(ZnSHandleTell(handle) <= count, "a reader stays inside the data");
  // The object stream's buffer, and blocks in proportion to the input (text
  // widened to UTF-16, hash tables of the keys read, the copies written
  // back): never a length the data only claims.
  if (hooked) {
    // For a record of 1000 bytes the limit is 16000 + 65536 = 81536 bytes above the stream
    // buffer's size. A length field claiming far more than that fails here if a reader allocates
    // it before checking.
    FuzzCheck(g_largest_allocation <= kZnObjectStreamBufferSize + 16 * size_t{count} + 65536,
              "allocations stay in proportion to the data");
  }
  ZnSHandleClose(handle);
  // The readers above return early on a failed status without looking for an error, so one left
  // behind by any of them is caught here.
  FuzzCheckNoPendingError("a failed read leaves nothing pending");
  return 0;
}
