// Stands in for the stream handles of the system services (subsystem 14) until they exist.
//
// A stream handle reads and writes bytes in order over a block in memory
// (read-only over bytes the caller keeps, or growing and writable) or over a
// file. Operations answer the status codes of io_status.h; positions are
// byte offsets from the start. A handle holds at most one byte put back,
// which the next read delivers first.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "objects/io_status.h"

class ZnIOHandle;

// Open modes of ZnSFileOpen.
enum : uint32_t {
  kZnSFileModeRead = 0,
  // Creates the file, or empties it when it exists.
  kZnSFileModeWrite = 1,
};

// A read-only handle over `length` bytes that the caller keeps alive and
// unchanged until the handle is closed.
bool ZnSHandleCreateForData(const void* bytes, uint32_t length, ZnIOHandle** r_handle);
// An empty in-memory handle that grows as it is written.
bool ZnSHandleCreateForMemory(ZnIOHandle** r_handle);
// Hands the bytes written to a memory handle to the caller (who frees them
// with ZnMemoryDeallocate; null when there are none) and closes the handle.
// 2 for any other kind of handle, which is closed all the same.
int32_t ZnSHandleTakeBufferAndClose(ZnIOHandle* handle, void** r_bytes, uint32_t* r_length);
// A handle whose operations are the caller's, over its context (which the
// caller keeps alive until the handle is closed): `read` delivers up to n
// bytes and answers how many (0 at the end of the data); `tell` answers the
// position, the seeks whether they moved; a relative seek is passed on with
// its offset. `size`, when given, answers the byte count of the data (else
// the size is unknown, -1). Writes always fail.
struct ZnSHandleCallbacks {
  uint32_t (*read)(void* context, void* buffer, uint32_t n);
  int64_t (*tell)(void* context);
  bool (*seek_absolute)(void* context, int64_t offset);
  bool (*seek_relative)(void* context, int64_t offset);
  int64_t (*size)(void* context);
};
bool ZnSHandleCreateWithCallbacks(const ZnSHandleCallbacks& callbacks, void* context, ZnIOHandle** r_handle);
// Opens the file at the path (engine form). False when it cannot be opened.
bool ZnSFileOpen(ZnStringRef path, uint32_t mode, ZnIOHandle** r_handle);
// Closes the handle (a null handle is ignored).
void ZnSHandleClose(ZnIOHandle* handle);

// Up to n bytes: 0 with the count delivered (at least one), 3 at the end of
// the data with nothing delivered, 2 when reading fails.
int32_t ZnSHandleRead(void* buffer, uint32_t n, ZnIOHandle* handle, uint32_t* r_count);
// Exactly n bytes: 0 when all came, else 2.
int32_t ZnSHandleReadExactly(void* buffer, uint32_t n, ZnIOHandle* handle);
// size × count bytes: 0, or 2 (a read-only handle always fails).
int32_t ZnSHandleWrite(const void* buffer, uint32_t size, uint32_t count, ZnIOHandle* handle);
// Writes the bytes at an absolute offset and moves back to where it was.
int32_t ZnSHandleWriteAt(const void* bytes, uint32_t size, int64_t offset, ZnIOHandle* handle);
int32_t ZnSHandleSeekAbsolute(int64_t offset, ZnIOHandle* handle);
int32_t ZnSHandleSeekRelative(int64_t offset, ZnIOHandle* handle);
int64_t ZnSHandleTell(ZnIOHandle* handle);
int64_t ZnSHandleGetFileSize(ZnIOHandle* handle);
// Puts one byte back so that the next read returns it first (one at most).
int32_t ZnSHandlePutBack(uint8_t byte, ZnIOHandle* handle);
