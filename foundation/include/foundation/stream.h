// Streams: custom values through which bytes are read or written in order,
// each carrying a table of eleven operations; typed big-endian reads and
// writes over them, readers of foundation values from the stream encoding,
// and the memory input and output streams.
#pragma once

#include "foundation/api.h"

// The operations of a stream, in this order. A null slot means the stream
// does not support the operation; every table has `destroy` (which may do
// nothing), because releasing the last reference always calls it.
struct ZnStreamCallbacks {
  void (*destroy)(ZnStreamRef stream);
  bool (*is_finished)(ZnStreamRef stream, bool* r_finished);
  bool (*get_available_for_read)(ZnStreamRef stream, uint32_t* r_amount);
  // On success exactly `size` bytes were stored.
  bool (*read)(ZnStreamRef stream, void* r_buffer, uint32_t size);
  bool (*get_available_for_write)(ZnStreamRef stream, uint32_t* r_amount);
  // On success every byte was taken.
  bool (*write)(ZnStreamRef stream, const void* buffer, uint32_t size);
  bool (*skip)(ZnStreamRef stream, uint32_t amount);
  bool (*mark)(ZnStreamRef stream, int32_t limit);
  bool (*reset)(ZnStreamRef stream);
  bool (*tell)(ZnStreamRef stream, uint64_t* r_position);
  bool (*seek)(ZnStreamRef stream, uint64_t position);
};

// "kestrova.lang.Stream": made by the streams' initialise step.
ZN_API ZnTypeInfoRef kZnStreamTypeInfo;
ZN_API ZnTypeInfoRef ZnStreamTypeInfo();

// A stream whose payload is the table pointer followed by `extra_size`
// zeroed bytes that the implementation fills after creation.
ZN_API bool ZnStreamCreate(const ZnStreamCallbacks* callbacks, uint32_t extra_size, ZnStreamRef* r_stream);
ZN_API const ZnStreamCallbacks* ZnStreamGetCallbacks(ZnStreamRef stream);
// The implementation's bytes, just after the table pointer.
ZN_API void* ZnStreamGetExtraBytesPtr(ZnStreamRef stream);

// A stream reading the block, which the caller keeps alive and unchanged for
// the stream's life.
ZN_API bool ZnMemoryInputStreamCreate(const void* bytes, uint32_t length, ZnStreamRef* r_stream);
// An empty output stream that grows in 64 KiB steps.
ZN_API bool ZnMemoryOutputStreamCreate(ZnStreamRef* r_stream);
// Hands the written bytes to the caller, who frees them with free(); the
// block may be null when the length is 0. The stream is left empty.
ZN_API bool ZnMemoryOutputStreamFinish(ZnStreamRef stream, void** r_bytes, uint32_t* r_length);

ZN_API bool ZnStreamIsReadable(ZnStreamRef stream);
ZN_API bool ZnStreamIsWritable(ZnStreamRef stream);
ZN_API bool ZnStreamIsMarkable(ZnStreamRef stream);
ZN_API bool ZnStreamIsSeekable(ZnStreamRef stream);

// Each calls the slot of the same meaning; a missing slot gives false with
// nothing pending.
ZN_API bool ZnStreamGetAvailableForRead(ZnStreamRef stream, uint32_t* r_amount);
ZN_API bool ZnStreamRead(ZnStreamRef stream, void* r_buffer, uint32_t size);
ZN_API bool ZnStreamGetAvailableForWrite(ZnStreamRef stream, uint32_t* r_amount);
ZN_API bool ZnStreamWrite(ZnStreamRef stream, const void* buffer, uint32_t size);
ZN_API bool ZnStreamMark(ZnStreamRef stream, int32_t limit);
ZN_API bool ZnStreamReset(ZnStreamRef stream);
ZN_API bool ZnStreamTell(ZnStreamRef stream, uint64_t* r_position);
ZN_API bool ZnStreamSeek(ZnStreamRef stream, uint64_t position);
// Uses `skip`, else tell and seek to position + amount, else fails.
ZN_API bool ZnStreamSkip(ZnStreamRef stream, uint32_t amount);

// Typed reads and writes, big-endian; nothing is stored on failure.
ZN_API bool ZnStreamReadUInt8(ZnStreamRef stream, uint8_t* r_value);
ZN_API bool ZnStreamReadInt8(ZnStreamRef stream, int8_t* r_value);
ZN_API bool ZnStreamReadUInt16(ZnStreamRef stream, uint16_t* r_value);
ZN_API bool ZnStreamReadInt16(ZnStreamRef stream, int16_t* r_value);
ZN_API bool ZnStreamReadUInt32(ZnStreamRef stream, uint32_t* r_value);
ZN_API bool ZnStreamReadInt32(ZnStreamRef stream, int32_t* r_value);
ZN_API bool ZnStreamReadUInt64(ZnStreamRef stream, uint64_t* r_value);
ZN_API bool ZnStreamReadInt64(ZnStreamRef stream, int64_t* r_value);
ZN_API bool ZnStreamReadDouble(ZnStreamRef stream, double* r_value);
ZN_API bool ZnStreamWriteUInt8(ZnStreamRef stream, uint8_t value);
ZN_API bool ZnStreamWriteInt8(ZnStreamRef stream, int8_t value);
ZN_API bool ZnStreamWriteUInt16(ZnStreamRef stream, uint16_t value);
ZN_API bool ZnStreamWriteInt16(ZnStreamRef stream, int16_t value);
ZN_API bool ZnStreamWriteUInt32(ZnStreamRef stream, uint32_t value);
ZN_API bool ZnStreamWriteInt32(ZnStreamRef stream, int32_t value);
ZN_API bool ZnStreamWriteUInt64(ZnStreamRef stream, uint64_t value);
ZN_API bool ZnStreamWriteInt64(ZnStreamRef stream, int64_t value);
ZN_API bool ZnStreamWriteDouble(ZnStreamRef stream, double value);

// Readers of the stream encoding; each gives a new reference. They fail when
// a read fails or the data is short (nothing pending), when memory runs out,
// or on an unknown value tag (nothing pending).
ZN_API bool ZnStreamReadBoolean(ZnStreamRef stream, ZnBooleanRef* r_boolean);
ZN_API bool ZnStreamReadNumber(ZnStreamRef stream, ZnNumberRef* r_number);
ZN_API bool ZnStreamReadString(ZnStreamRef stream, ZnStringRef* r_string);
ZN_API bool ZnStreamReadName(ZnStreamRef stream, ZnNameRef* r_name);
ZN_API bool ZnStreamReadSet(ZnStreamRef stream, ZnSetRef* r_set);
ZN_API bool ZnStreamReadValue(ZnStreamRef stream, ZnValueRef* r_value);
ZN_API bool ZnStreamReadArray(ZnStreamRef stream, ZnArrayRef* r_array);
