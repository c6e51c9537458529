// Fixed-size fields read from a stream and taken apart in either byte
// order.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"

inline bool ZnImageReadBytes(ZnSystemFileHandle* stream, void* buffer, uint32_t count) {
  return ZnSHandleReadExactly(buffer, count, stream) == kZnSHandleStatusOk;
}

inline uint16_t ZnImageLE16(const uint8_t* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }
inline uint32_t ZnImageLE32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline uint16_t ZnImageBE16(const uint8_t* bytes) { return uint16_t(bytes[0] << 8 | bytes[1]); }
inline uint32_t ZnImageBE32(const uint8_t* bytes) {
  return uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | uint32_t(bytes[3]);
}

// The bytes that remain between the position and the end, or UINT64_MAX
// when the stream does not know its size.
inline uint64_t ZnImageStreamRemaining(ZnSystemFileHandle* stream) {
  int64_t size = ZnSHandleGetFileSize(stream);
  int64_t position = ZnSHandleTell(stream);
  if (size < 0 || position < 0) return UINT64_MAX;
  return size > position ? uint64_t(size - position) : 0;
}
