// What the fuzz targets of controls' stack-file records share: a record read
// from bytes into a fresh object, and written back to bytes.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "fuzz_support.h"
#include "objects/byte_layer.h"
#include "objects/object.h"

// Reads a record of TAG in VERSION into OBJECT, after its tag byte when
// WITH_TAG: OBJECT, or null (OBJECT deleted) when it does not read. The
// reader must stay inside the data.
template <typename Object>
Object* FuzzReadRecord(Object* object, uint8_t tag, const void* bytes, uint32_t length, uint32_t version,
                       bool with_tag) {
  ZnIOHandle* handle = nullptr;
  FuzzCheck(ZnSHandleCreateForData(bytes, length, &handle), "a read handle");
  uint8_t read_tag = tag;
  int32_t status = with_tag ? ZnIOReadUInt8(&read_tag, handle) : kZnIOStatusOk;
  if (status == kZnIOStatusOk && read_tag == tag)
    status = object->Load(handle, version);
  else
    status = kZnIOStatusError;
  FuzzCheck(ZnSHandleTell(handle) <= length, "the reader stays inside the data");
  ZnSHandleClose(handle);
  if (status == kZnIOStatusOk) return object;
  delete object;
  return nullptr;
}

// Writes OBJECT's record in VERSION into new bytes, with one byte after it
// when TRAILER (property sets end where the next record's tag begins);
// whether the write succeeded.
template <typename Object>
bool FuzzWriteRecord(Object* object, uint32_t version, bool trailer, void** r_bytes, uint32_t* r_length) {
  ZnIOHandle* out = nullptr;
  FuzzCheck(ZnSHandleCreateForMemory(&out), "a memory handle");
  Znsaveoffset = {0, 0};
  const bool written = object->Save(out, false, false, version) == kZnIOStatusOk &&
                       (!trailer || ZnIOWriteUInt8(0, out) == kZnIOStatusOk);
  FuzzCheck(ZnSHandleTakeBufferAndClose(out, r_bytes, r_length) == kZnIOStatusOk, "the bytes written");
  return written;
}
