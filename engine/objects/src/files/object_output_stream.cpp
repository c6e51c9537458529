// The buffered big-endian writer of object records.
#include <bit>
#include <cstring>
#include <new>

#include "foundation/error.h"
#include "foundation/name.h"
#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/string_search.h"
#include "foundation/value.h"
#include "objects/io_handle_standin.h"
#include "objects/object_streams.h"

namespace {

// The UTF-8 byte count of the string, as the foundation's conversion makes
// it, counted through a small window of its units without converting.
uint32_t MeasureUTF8(ZnStringRef string) {
  uint32_t length = ZnStringGetLength(string);
  uint32_t bytes = 0;
  ZnChar units[256];
  uint32_t start = 0;
  while (start < length) {
    // With 300 units and a high surrogate at index 255, the first window shrinks to 255 units and
    // the second takes the remaining 45, so the pair is counted as one character.
    uint32_t count = length - start < 256 ? length - start : 256;
    ZnStringGetChars(string, start, count, units);
    // A pair is measured whole: a high surrogate that ends the window waits
    // for the next one.
    if (count > 1 && start + count < length && units[count - 1] >= 0xD800 && units[count - 1] <= 0xDBFF) --count;
    bytes += ZnUnicodeUnitsToUTF8(units, count, nullptr, 0);
    start += count;
  }
  return bytes;
}

}  // namespace

// The constructor cannot report a failed buffer allocation, so it is checked here before the
// stream is handed out. *r_stream is set only on success, and the caller then owns the stream.
bool ZnObjectOutputStream::Create(ZnIOHandle* handle, ZnObjectOutputStream** r_stream) {
  auto* stream = new (std::nothrow) ZnObjectOutputStream(handle);
  if (stream == nullptr) return ZnErrorThrowOutOfMemory();
  if (!stream->HasBuffer()) {
    delete stream;
    return false;
  }
  *r_stream = stream;
  return true;
}

ZnObjectOutputStream::ZnObjectOutputStream(ZnIOHandle* handle) : handle_(handle), buffer_(nullptr) {
  void* block;
  if (ZnMemoryAllocate(kZnObjectStreamBufferSize, &block)) buffer_ = static_cast<uint8_t*>(block);
}

// Frees the buffer without flushing it. The user of the stream must call Flush after the last
// write, or the bytes still held here do not reach the handle.
ZnObjectOutputStream::~ZnObjectOutputStream() { ZnMemoryDeallocate(buffer_); }

int32_t ZnObjectOutputStream::Flush() {
  if (fill_ == 0) return kZnIOStatusOk;
  if (ZnSHandleWrite(buffer_, fill_, 1, handle_) != kZnIOStatusOk) return kZnIOStatusError;
  fill_ = 0;
  return kZnIOStatusOk;
}

// Success means the bytes were buffered, not that they reached the handle. A full buffer is
// flushed only when a further byte arrives, so a write that exactly fills it leaves it full.
int32_t ZnObjectOutputStream::Write(const void* bytes, uint32_t n) {
  if (buffer_ == nullptr) return kZnIOStatusError;
  auto* in = static_cast<const uint8_t*>(bytes);
  while (n > 0) {
    if (fill_ == kZnObjectStreamBufferSize) {
      int32_t status = Flush();
      if (status != kZnIOStatusOk) return status;
    }
    uint32_t room = kZnObjectStreamBufferSize - fill_;
    uint32_t take = n < room ? n : room;
    std::memcpy(buffer_ + fill_, in, take);
    fill_ += take;
    in += take;
    n -= take;
  }
  return kZnIOStatusOk;
}

template <typename T>
int32_t ZnObjectOutputStream::WriteBigEndian(T value) {
  uint8_t bytes[sizeof(T)];
  // The highest byte goes first: 0x1234 as a 16-bit value is shifted by 8 for 0x12, then by 0 for
  // 0x34.
  for (size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<uint8_t>(value >> (8 * (sizeof(T) - 1 - i)));
  return Write(bytes, sizeof(T));
}

int32_t ZnObjectOutputStream::WriteUInt8(uint8_t value) { return Write(&value, 1); }
int32_t ZnObjectOutputStream::WriteUInt16(uint16_t value) { return WriteBigEndian(value); }
int32_t ZnObjectOutputStream::WriteUInt32(uint32_t value) { return WriteBigEndian(value); }
int32_t ZnObjectOutputStream::WriteUInt64(uint64_t value) { return WriteBigEndian(value); }
int32_t ZnObjectOutputStream::WriteFloat32(float value) { return WriteBigEndian(std::bit_cast<uint32_t>(value)); }
int32_t ZnObjectOutputStream::WriteFloat64(double value) { return WriteBigEndian(std::bit_cast<uint64_t>(value)); }

int32_t ZnObjectOutputStream::WriteColor(const ZnColor& color) {
  int32_t status = WriteUInt16(color.red);
  if (status == kZnIOStatusOk) status = WriteUInt16(color.green);
  if (status == kZnIOStatusOk) status = WriteUInt16(color.blue);
  return status;
}

// Writes the header that ReadTag takes apart. The one-word form needs a tag below 256 and a length
// below 2^23, because its top bit must stay clear: the reader takes a set bit as the sign of a
// second word.
int32_t ZnObjectOutputStream::WriteTag(uint32_t tag, uint32_t length) {
  if (ZnObjectStreamTagSize(tag, length) == 4) return WriteUInt32((length << 8) | tag);
  // Tag 0x205 with length 8388609 becomes 0x80000105, then 0x01000002. Only 31 bits of length are
  // stored.
  int32_t status = WriteUInt32(0x80000000u | ((length & 0x7FFFFF) << 8) | (tag & 0xFF));
  if (status == kZnIOStatusOk) status = WriteUInt32(((length >> 23) & 0xFF) << 24 | (tag >> 8));
  return status;
}

int32_t ZnObjectOutputStream::WriteString(ZnStringRef string, bool unicode) {
  if (!unicode) {
    // An empty native string is just its terminator. The unicode form below writes a zero count of
    // 4 bytes instead.
    if (string == nullptr || ZnStringIsEmpty(string)) return WriteUInt8(0);
    ZnNativeChar* chars = nullptr;
    uint32_t count = 0;
    if (!ZnStringConvertToNative(string, &chars, &count)) return kZnIOStatusError;
    // The conversion's buffer ends in a zero: it is the string's NUL. A
    // text holding a NUL of its own is written up to it, as readers would
    // read it: anything after it would be taken for the record's next field.
    count = static_cast<uint32_t>(strnlen(chars, count));
    int32_t status = Write(chars, count + 1);
    ZnMemoryDeallocate(chars);
    return status;
  }
  if (string == nullptr) return WriteUInt32(0);
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) return kZnIOStatusError;
  // The count goes first because the reader sizes its block from it. It counts UTF-8 bytes, not
  // characters, and a NUL inside the text is kept in this form.
  int32_t status = WriteUInt32(count);
  if (status == kZnIOStatusOk) status = Write(bytes, count);
  ZnMemoryDeallocate(bytes);
  return status;
}

int32_t ZnObjectOutputStream::WriteName(ZnNameRef name, bool unicode) {
  return WriteString(name == nullptr ? nullptr : ZnNameGetString(name), unicode);
}

// Must agree with what WriteString writes, since the extension block's length is written ahead of
// its contents. A native string of 5 units with a NUL at index 2 measures 3: two characters and
// the terminator. The unicode form is the 4-byte count plus the UTF-8 bytes.
uint32_t ZnObjectOutputStream::MeasureString(ZnStringRef string, bool unicode) {
  if (!unicode) {
    if (string == nullptr) return 1;
    uint32_t nul = 0;
    bool cut = ZnStringFirstIndexOfChar(string, 0, 0, kZnStringOptionExact, &nul);
    return (cut ? nul : ZnStringGetLength(string)) + 1;
  }
  return string == nullptr ? 4 : MeasureUTF8(string) + 4;
}
