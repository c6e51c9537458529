// The two array encodings of arrayEncode and arrayDecode, on the handles,
// the object streams and the tagged values of the byte layer.
#include "engine/stream_handle.h"
#include "files/owned_value.h"
#include "foundation/array.h"
#include "foundation/data.h"
#include "foundation/value.h"
#include "objects/array_forms.h"
#include "objects/byte_layer.h"
#include "objects/object_streams.h"

namespace {

// Packs an array into a block of bytes whose first byte tells the form, and unpacks it again.
// Encoding writes to a memory handle and turns its buffer into the data value; decoding opens a
// handle on the data's bytes and chooses by the first one. A 2 stands for the empty array, any
// other value below 6 leads to the nested form, and the rest to a tagged value.
constexpr uint8_t kEmptyArrayByte = 2;
constexpr uint8_t kNestedFormByte = 5;
constexpr uint8_t kValueFormByte = 6;

// The flush comes before the delete and its status is returned, so a failed flush fails the
// encoding. The stream is deleted on either outcome; the handle stays open for the caller.
int32_t WriteNestedForm(ZnArrayRef array, ZnIOHandle* handle) {
  ZnObjectOutputStream* stream = nullptr;
  if (!ZnObjectOutputStream::Create(handle, &stream)) return kZnIOStatusError;
  int32_t status = stream->WriteUInt8(kNestedFormByte);
  if (status == kZnIOStatusOk) status = ZnArraySave(array, false, *stream);
  if (status == kZnIOStatusOk) status = stream->Flush();
  delete stream;
  return status;
}

int32_t ReadNestedForm(ZnIOHandle* handle, uint32_t length, ZnValueRef* r_array) {
  ZnObjectInputStream stream(handle, length, false);
  // The caller has put the form byte back, so it is read past here; its value was already judged
  // there.
  uint8_t first = 0;
  int32_t status = stream.ReadUInt8(&first);
  ZnOwnedValue array;
  if (status == kZnIOStatusOk && !ZnArrayCreateMutable(array.out())) status = kZnIOStatusError;
  if (status == kZnIOStatusOk) status = ZnArrayLoad(array.get(), stream);
  if (status != kZnIOStatusOk) return status;
  ZnValueRef built = array.take();
  if (ZnArrayCopyAndRelease(built, r_array)) return kZnIOStatusOk;
  // take() ended the holder's ownership, so a failed copy leaves the mutable array to be released
  // by hand.
  ZnValueRelease(built);
  return kZnIOStatusError;
}

}  // namespace

bool ZnArrayEncodeAsData(ZnArrayRef array, bool value_form, ZnDataRef* r_data) {
  ZnIOHandle* handle = nullptr;
  if (!ZnSHandleCreateForMemory(&handle)) return false;
  int32_t status = value_form ? ZnIOWriteUInt8(kValueFormByte, handle) : WriteNestedForm(array, handle);
  if (status == kZnIOStatusOk && value_form) status = ZnIOWriteValue(array, handle);
  void* bytes = nullptr;
  uint32_t length = 0;
  // The take stands first in the condition so that it runs, and closes the handle, even when the
  // writing has failed.
  if (ZnSHandleTakeBufferAndClose(handle, &bytes, &length) != kZnIOStatusOk || status != kZnIOStatusOk) {
    ZnMemoryDeallocate(bytes);
    return false;
  }
  if (ZnDataCreateWithBytesAndRelease(bytes, length, r_data)) return true;
  // The data value takes over the buffer only on success.
  ZnMemoryDeallocate(bytes);
  return false;
}

bool ZnArrayDecodeData(ZnDataRef data, ZnArrayRef* r_array) {
  const uint32_t length = ZnDataGetLength(data);
  ZnIOHandle* handle = nullptr;
  if (!ZnSHandleCreateForData(ZnDataGetBytePtr(data), length, &handle)) return false;
  uint8_t first = 0;
  int32_t status = ZnIOReadUInt8(&first, handle);
  ZnOwnedValue decoded;
  if (status == kZnIOStatusOk) {
    if (first == kEmptyArrayByte) {
      *decoded.out() = ZnValueRetain(kZnEmptyArray);
    } else if (first < kValueFormByte) {
      // ReadNestedForm expects the whole block, form byte included, and its length limit counts
      // that byte too.
      status = ZnSHandlePutBack(first, handle);
      if (status == kZnIOStatusOk) status = ReadNestedForm(handle, length, decoded.out());
    } else {
      status = ZnIOReadValue(decoded.out(), handle);
      // A tagged value can be of another type, which is refused here.
      if (status == kZnIOStatusOk && ZnValueGetTypeCode(decoded.get()) != kZnValueTypeCodeArray)
        status = kZnIOStatusError;
    }
  }
  ZnSHandleClose(handle);
  if (status != kZnIOStatusOk) return false;
  *r_array = decoded.take();
  return true;
}
