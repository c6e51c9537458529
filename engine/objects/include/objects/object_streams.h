// The object streams: buffered big-endian readers and writers over a stream
// handle. They carry the tagged extension records that end each object's
// common record, the nested array form of custom property sets and the
// array encodings of the arrays module.
//
// Every operation answers a status of io_status.h. An input stream reads a
// record of a known byte count: asking for more than the record holds gives
// 3. Lengths read from the record are checked against the bytes it still
// holds before anything is allocated for them.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "foundation/api.h"
#include "objects/io_status.h"

class ZnIOHandle;

// The buffer of both streams.
constexpr uint32_t kZnObjectStreamBufferSize = 16384;

class ZnObjectInputStream {
 public:
  // A stream over the next byte_count bytes of the handle (not owned). The
  // version-7000 flag tells the record's readers whether its strings use the
  // forms of file version 7000 and later. No buffer is allocated until the
  // first read.
  ZnObjectInputStream(ZnIOHandle* handle, uint32_t byte_count, bool version7000);
  virtual ~ZnObjectInputStream();
  ZnObjectInputStream(const ZnObjectInputStream&) = delete;
  ZnObjectInputStream& operator=(const ZnObjectInputStream&) = delete;

  // Moves the unread bytes to the front of the buffer and pulls as many more
  // from the handle as fit and the record still holds: 3 when it holds no
  // more, 2 when the buffer cannot be allocated or the handle fails.
  virtual int32_t Fill();

  bool IsVersion7000() const { return version7000_; }
  // The bytes of the record not yet read (buffered or still in the handle).
  uint64_t GetAvailable() const { return uint64_t{limit_ - position_} + remaining_; }

  // The next n bytes into the destination, or skipped without one.
  int32_t Read(void* destination, uint32_t n);
  // Remembers the position for one Skip.
  void Mark();
  // Moves to the mark plus n: 2 when that lies behind the position (or no
  // mark was set); the mark is used up.
  int32_t Skip(uint32_t n);
  // Reads and drops what the stream has not yet pulled from its handle.
  int32_t SkipRest();

  int32_t ReadUInt8(uint8_t* r_value);
  int32_t ReadInt8(int8_t* r_value);
  int32_t ReadUInt16(uint16_t* r_value);
  int32_t ReadInt16(int16_t* r_value);
  int32_t ReadUInt32(uint32_t* r_value);
  int32_t ReadInt32(int32_t* r_value);
  int32_t ReadUInt64(uint64_t* r_value);
  int32_t ReadFloat32(float* r_value);
  int32_t ReadFloat64(double* r_value);
  int32_t ReadColor(ZnColor* r_color);
  // A tagged record's header: its tag, the length of its body and the size
  // of the header itself (4 or 8).
  int32_t ReadTag(uint32_t* r_tag, uint32_t* r_length, uint32_t* r_header_size);
  // With unicode: a u32 byte count and that many UTF-8 bytes. Without:
  // native characters up to a NUL, which is consumed and not kept.
  int32_t ReadString(ZnStringRef* r_string, bool unicode);
  int32_t ReadName(ZnNameRef* r_name, bool unicode);
  // A native string, translated from Mac OS Roman while the
  // foreign-character-set switch is on.
  int32_t ReadNativeString(ZnStringRef* r_string);

 private:
  template <typename T>
  int32_t ReadBigEndian(T* r_value);
  int32_t ReadNativeChars(char** r_chars, uint32_t* r_count);
  int32_t ReadNativeText(ZnStringRef* r_string, bool translate);

  ZnIOHandle* handle_;
  uint8_t* buffer_ = nullptr;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  uint32_t remaining_;
  // Record offset of the buffer's first byte, and of the mark (-1: none).
  uint64_t buffer_offset_ = 0;
  int64_t mark_ = -1;
  bool version7000_;
};

class ZnObjectOutputStream {
 public:
  // A stream writing to the handle (not owned); false when its buffer cannot
  // be allocated (the out-of-memory error is then pending).
  static bool Create(ZnIOHandle* handle, ZnObjectOutputStream** r_stream);
  explicit ZnObjectOutputStream(ZnIOHandle* handle);
  // Does not flush: every writer calls Flush before it lets the stream go.
  virtual ~ZnObjectOutputStream();
  ZnObjectOutputStream(const ZnObjectOutputStream&) = delete;
  ZnObjectOutputStream& operator=(const ZnObjectOutputStream&) = delete;

  bool HasBuffer() const { return buffer_ != nullptr; }

  // Hands every buffered byte to the handle and empties the buffer.
  virtual int32_t Flush();

  int32_t Write(const void* bytes, uint32_t n);
  int32_t WriteUInt8(uint8_t value);
  int32_t WriteUInt16(uint16_t value);
  int32_t WriteUInt32(uint32_t value);
  int32_t WriteUInt64(uint64_t value);
  int32_t WriteFloat32(float value);
  int32_t WriteFloat64(double value);
  int32_t WriteColor(const ZnColor& color);
  // Four bytes when the tag is below 256 and the length below 2^23, else
  // eight (lengths are at most 31 bits).
  int32_t WriteTag(uint32_t tag, uint32_t length);
  // With unicode: a u32 UTF-8 byte count and the bytes. Without: the native
  // characters and a NUL; an empty or missing string is the single byte 0.
  int32_t WriteString(ZnStringRef string, bool unicode);
  int32_t WriteName(ZnNameRef name, bool unicode);
  // The bytes WriteString will write: native length + 1, or UTF-8 length +
  // 4. Writers of tagged records add these up for the header's length.
  static uint32_t MeasureString(ZnStringRef string, bool unicode);

 private:
  template <typename T>
  int32_t WriteBigEndian(T value);

  ZnIOHandle* handle_;
  uint8_t* buffer_;
  uint32_t fill_ = 0;
};

// The size of a tagged record's header.
inline uint32_t ZnObjectStreamTagSize(uint32_t tag, uint32_t length) {
  return tag < 256 && length < (1u << 23) ? 4 : 8;
}
