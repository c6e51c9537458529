// What the fuzz targets of controls' stack-file records share: a record read
// from bytes into a fresh object, and written back to bytes.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "fuzz_support.h"
#include "objects/byte_layer.h"
#include "objects/object.h"
#include "objects/stack_file.h"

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

// Below 2700 an ink of 25 or more is written as the default ink 3 with the
// ink's bit still set, and a record read back with ink 3 no longer sets it.
// The object is given the ink that such a file holds before its first
// write, so that the bytes written first are the ones that come back.
inline void FuzzKeepInkOfVersion(ZnObject* object, uint32_t version) {
  if (version < kZnStackFileVersion2700 && object->GetInk() >= 25) object->SetInkRaw(3);
}
