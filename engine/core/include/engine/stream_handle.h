// Stream handles: everything the engine reads or writes as a byte stream
// (files, devices, the standard streams, the pipes of child processes,
// bytes in memory, and streams a caller supplies as callbacks) is a
// ZnSystemFileHandle. The system services make the handles over the
// operating system; this file makes the memory and callback handles and
// gives every caller the same operations with uniform result codes: 0
// success, 2 error, 3 end of stream (io_status-style).
//
// A handle lives from its making until it is closed, which also deletes
// it. Handles belong to the main thread, except that the shell's reader
// thread fills the memory handle of its own process record.
#pragma once

#include <cstdint>

#include "foundation/api.h"

enum : int32_t {
  kZnSHandleStatusOk = 0,
  kZnSHandleStatusError = 2,
  kZnSHandleStatusEnd = 3,
};

// Origins of Seek.
enum : int32_t {
  kZnSeekFromCurrent = 0,
  kZnSeekFromStart = 1,
  kZnSeekFromEnd = -1,
};

class ZnSystemFileHandle {
 public:
  ZnSystemFileHandle() = default;
  ZnSystemFileHandle(const ZnSystemFileHandle&) = delete;
  ZnSystemFileHandle& operator=(const ZnSystemFileHandle&) = delete;

  // The operations, in their slot order.
  // Closes what the handle holds and deletes the handle.
  virtual void Close() = 0;
  // The last read reached the end.
  virtual bool IsExhausted() = 0;
  virtual bool Read(void* buffer, uint32_t size, uint32_t* r_count) = 0;
  virtual bool Write(const void* bytes, uint32_t size) = 0;
  virtual bool Seek(int64_t offset, int32_t origin) = 0;
  // The end moves to the current position.
  virtual bool Truncate() = 0;
  virtual bool Sync() = 0;
  virtual bool Flush() = 0;
  virtual bool PutBack(uint8_t byte) = 0;
  virtual int64_t Tell() = 0;
  // The system object underneath (for memory handles: the byte pointer).
  virtual void* GetOSHandle() = 0;
  virtual int64_t GetFileSize() = 0;
  virtual bool TakeBuffer(void** r_bytes, uint32_t* r_length) = 0;

 protected:
  // Only Close deletes a handle.
  virtual ~ZnSystemFileHandle() = default;
};

// The stack-file layer's name for a stream handle.
using ZnIOHandle = ZnSystemFileHandle;

// The callbacks of a caller's stream: read answers 0 success, 3 end of
// stream and anything else an error; the seeks answer 0 on success; size,
// when given, answers the byte count of the data (else the size is
// unknown, -1).
struct ZnSHandleCallbacks {
  int32_t (*read)(void* context, void* buffer, uint32_t size, uint32_t* r_count);
  int64_t (*tell)(void* context);
  int32_t (*seek_absolute)(void* context, int64_t offset);
  int32_t (*seek_relative)(void* context, int64_t offset);
  int64_t (*size)(void* context) = nullptr;
};

// ---- Makers -------------------------------------------------------------------------

// A read-only handle over bytes that the caller keeps alive and unchanged
// until the handle is closed (not copied, not owned).
bool ZnSHandleCreateForData(const void* bytes, uint32_t length, ZnSystemFileHandle** r_handle);
// The same over bytes that stay alive until the handle closes, when
// release(context) frees them (a mapped view of a file). When the handle
// cannot be made the bytes stay the caller's.
bool ZnSHandleCreateForDataWithRelease(const void* bytes, uint32_t length, void (*release)(void* context),
                                       void* context, ZnSystemFileHandle** r_handle);
// An empty, growing memory handle for writing.
bool ZnSHandleCreateForMemory(ZnSystemFileHandle** r_handle);
// A handle over the caller's callbacks (the context stays the caller's).
// Bytes put back are the handle's own: the next read delivers them first,
// and positions and relative seeks count them.
bool ZnSHandleCreateForCallbacks(const ZnSHandleCallbacks* callbacks, void* context, ZnSystemFileHandle** r_handle);

// ---- Operations with result codes ---------------------------------------------------

// Closes the handle (null is ignored).
void ZnSHandleClose(ZnSystemFileHandle* handle);
// Up to size bytes: 3 when the read reached the end (whether or not bytes
// came), else 0 when it succeeded and 2 when it failed. 2 at once for a
// missing buffer or handle.
int32_t ZnSHandleRead(void* buffer, uint32_t size, ZnSystemFileHandle* handle, uint32_t* r_count);
// 0 only when exactly size bytes came, else 2.
int32_t ZnSHandleReadExactly(void* buffer, uint32_t size, ZnSystemFileHandle* handle);
// size × count bytes: 0, or 2 for a missing handle or a failed or short
// write. A write to the engine's standard input succeeds without writing.
int32_t ZnSHandleWrite(const void* bytes, uint32_t size, uint32_t count, ZnSystemFileHandle* handle);
// Writes at an absolute offset and moves back to where it was: 0 when all
// three steps succeed, else 2.
int32_t ZnSHandleWriteAt(const void* bytes, uint32_t size, uint32_t offset, ZnSystemFileHandle* handle);
int32_t ZnSHandlePutBack(uint8_t byte, ZnSystemFileHandle* handle);
int32_t ZnSHandleSeekRelative(ZnSystemFileHandle* handle, int64_t offset);
int32_t ZnSHandleSeekAbsolute(ZnSystemFileHandle* handle, int64_t offset);
int32_t ZnSHandleSeekFromEnd(ZnSystemFileHandle* handle, int64_t offset);
// Brings the handle's position in line with the file (reads it and seeks
// to it again).
int32_t ZnSHandleSync(ZnSystemFileHandle* handle);
int64_t ZnSHandleTell(ZnSystemFileHandle* handle);
int64_t ZnSHandleGetFileSize(ZnSystemFileHandle* handle);
// The size equals the position.
bool ZnSHandleIsAtEnd(ZnSystemFileHandle* handle);
// Hands the bytes written to a memory handle to the caller (who frees them
// with ZnMemoryDeallocate; null when there are none) and closes the handle.
// 2 for any other kind of handle, which is closed all the same.
int32_t ZnSHandleTakeBufferAndClose(ZnSystemFileHandle* handle, void** r_bytes, uint32_t* r_length);

// ---- Byte-order marks ---------------------------------------------------------------

// File text encodings of the open-file and open-process records.
enum : uint32_t {
  kZnFileEncodingText = 0,
  kZnFileEncodingNative = 1,
  kZnFileEncodingUTF8 = 2,
  kZnFileEncodingUTF16 = 3,
  kZnFileEncodingUTF16LE = 4,
  kZnFileEncodingUTF16BE = 5,
  kZnFileEncodingUTF32 = 6,
  kZnFileEncodingUTF32LE = 7,
  kZnFileEncodingUTF32BE = 8,
  kZnFileEncodingBinary = 9,
};

// The file encoding that the leading bytes announce, and the length of the
// mark: FF FE 00 00 UTF-32LE (4), 00 00 FE FF UTF-32BE (4), FE FF UTF-16BE
// (2), FF FE UTF-16LE (2), EF BB BF UTF-8 (3); anything else native (0).
uint32_t ZnSTextDetectBOM(const uint8_t* bytes, uint32_t length, uint32_t* r_header_length);
// The same over the first bytes of the handle's data; the position is
// restored.
uint32_t ZnSHandleDetectEncoding(ZnSystemFileHandle* handle, uint32_t* r_header_length);
// The foundation string encoding for a file encoding: 2 to 8 become UTF-8,
// UTF-16, UTF-16LE, UTF-16BE, UTF-32, UTF-32LE, UTF-32BE; anything else
// native.
uint32_t ZnFileEncodingToStringEncoding(uint32_t file_encoding);
