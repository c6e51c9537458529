// Stream handles over memory and over a caller's callbacks, the free
// functions with result codes that every caller uses, and the byte-order
// mark probe.
#include <cstring>
#include <new>

#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

constexpr uint32_t kMemoryStep = 4096;

// Bytes in memory: a fixed buffer that the caller keeps (capacity 0), and
// that release frees at the close when it is given, or a growing one of the
// handle's own.
class ZnMemoryFileHandle : public ZnSystemFileHandle {
 public:
  ZnMemoryFileHandle(const void* bytes, uint32_t length, void (*release)(void*) = nullptr,
                     void* release_context = nullptr)
      : bytes_(static_cast<uint8_t*>(const_cast<void*>(bytes))),
        length_(length),
        release_(release),
        release_context_(release_context) {}
  ZnMemoryFileHandle() = default;

  void Close() override {
    if (capacity_ != 0) ZnMemoryDeallocate(bytes_);
    if (release_ != nullptr) release_(release_context_);
    delete this;
  }
  bool IsExhausted() override { return exhausted_; }
  bool Read(void* buffer, uint32_t size, uint32_t* r_count) override {
    uint32_t available = length_ - position_;
    uint32_t count = size;
    exhausted_ = available < size;
    if (exhausted_) count = available;
    if (count > 0) std::memcpy(buffer, bytes_ + position_, count);
    position_ += count;
    *r_count = count;
    return true;
  }
  bool Write(const void* bytes, uint32_t size) override {
    if (capacity_ == 0 && bytes_ != nullptr) return false;
    uint64_t needed = uint64_t{position_} + size;
    if (needed > capacity_) {
      uint64_t capacity = (needed + kMemoryStep) / kMemoryStep * kMemoryStep;
      if (capacity > UINT32_MAX) return false;
      void* grown = bytes_;
      if (!ZnMemoryReallocate(bytes_, capacity, &grown)) {
        ZnErrorRef error = nullptr;
        if (ZnErrorCatch(&error)) ZnValueRelease(error);
        return false;
      }
      bytes_ = static_cast<uint8_t*>(grown);
      capacity_ = static_cast<uint32_t>(capacity);
    }
    if (size > 0) std::memcpy(bytes_ + position_, bytes, size);
    position_ += size;
    if (position_ > length_) length_ = position_;
    exhausted_ = false;
    return true;
  }
  bool Seek(int64_t offset, int32_t origin) override {
    int64_t base = origin == kZnSeekFromCurrent ? position_ : origin == kZnSeekFromStart ? 0 : length_;
    int64_t target = base + offset;
    if (target < 0 || target > length_) return false;
    position_ = static_cast<uint32_t>(target);
    exhausted_ = false;
    return true;
  }
  bool Truncate() override {
    if (capacity_ == 0) return false;
    length_ = position_;
    return true;
  }
  bool Sync() override { return true; }
  bool Flush() override { return true; }
  bool PutBack(uint8_t) override {
    if (position_ == 0) return false;
    position_ -= 1;
    return true;
  }
  int64_t Tell() override { return position_; }
  void* GetOSHandle() override { return bytes_; }
  int64_t GetFileSize() override { return length_; }
  bool TakeBuffer(void** r_bytes, uint32_t* r_length) override {
    // A caller's fixed buffer is never handed over.
    if (capacity_ == 0 && bytes_ != nullptr) return false;
    if (bytes_ != nullptr && length_ < capacity_) {
      void* shrunk = bytes_;
      if (length_ > 0 && ZnMemoryReallocate(bytes_, length_, &shrunk)) bytes_ = static_cast<uint8_t*>(shrunk);
    }
    if (length_ == 0 && bytes_ != nullptr) {
      ZnMemoryDeallocate(bytes_);
      bytes_ = nullptr;
    }
    *r_bytes = bytes_;
    *r_length = length_;
    bytes_ = nullptr;
    position_ = length_ = capacity_ = 0;
    return true;
  }

 private:
  uint8_t* bytes_ = nullptr;
  uint32_t position_ = 0;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  void (*release_)(void*) = nullptr;
  void* release_context_ = nullptr;
  bool exhausted_ = false;
};

// A caller's stream: reads and seeks through its callbacks, with a few
// bytes put back held here.
class ZnCallbackFileHandle : public ZnSystemFileHandle {
 public:
  ZnCallbackFileHandle(const ZnSHandleCallbacks* callbacks, void* context)
      : callbacks_(callbacks), context_(context) {}

  void Close() override { delete this; }
  bool IsExhausted() override { return exhausted_; }
  bool Read(void* buffer, uint32_t size, uint32_t* r_count) override {
    auto* bytes = static_cast<uint8_t*>(buffer);
    uint32_t count = 0;
    while (count < size && put_back_count_ > 0) bytes[count++] = put_back_[--put_back_count_];
    exhausted_ = false;
    *r_count = count;
    if (count == size) return true;
    uint32_t got = 0;
    int32_t status = callbacks_->read(context_, bytes + count, size - count, &got);
    *r_count = count + got;
    exhausted_ = status == kZnSHandleStatusEnd;
    return status == kZnSHandleStatusOk || exhausted_;
  }
  bool Write(const void*, uint32_t) override { return false; }
  bool Seek(int64_t offset, int32_t origin) override {
    if (origin == kZnSeekFromCurrent) {
      // The stream stands past the bytes put back.
      offset -= put_back_count_;
      put_back_count_ = 0;
      exhausted_ = false;
      return offset == 0 || callbacks_->seek_relative(context_, offset) == 0;
    }
    if (origin != kZnSeekFromStart) return false;
    put_back_count_ = 0;
    exhausted_ = false;
    return callbacks_->seek_absolute(context_, offset) == 0;
  }
  bool Truncate() override { return false; }
  bool Sync() override { return true; }
  bool Flush() override { return true; }
  bool PutBack(uint8_t byte) override {
    if (put_back_count_ == sizeof put_back_) return false;
    put_back_[put_back_count_++] = byte;
    exhausted_ = false;
    return true;
  }
  int64_t Tell() override {
    int64_t position = callbacks_->tell(context_);
    return position < 0 ? position : position - put_back_count_;
  }
  void* GetOSHandle() override { return nullptr; }
  int64_t GetFileSize() override { return callbacks_->size != nullptr ? callbacks_->size(context_) : -1; }
  bool TakeBuffer(void**, uint32_t*) override { return false; }

 private:
  const ZnSHandleCallbacks* callbacks_;
  void* context_;
  // Room for the 8 bytes an image sniffer reads from a stream that cannot
  // move back.
  uint8_t put_back_[8] = {};
  uint32_t put_back_count_ = 0;
  bool exhausted_ = false;
};

int32_t StatusOf(bool ok) { return ok ? kZnSHandleStatusOk : kZnSHandleStatusError; }

}  // namespace

bool ZnSHandleCreateForData(const void* bytes, uint32_t length, ZnSystemFileHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnMemoryFileHandle(bytes, length);
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

bool ZnSHandleCreateForDataWithRelease(const void* bytes, uint32_t length, void (*release)(void* context),
                                       void* context, ZnSystemFileHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnMemoryFileHandle(bytes, length, release, context);
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

bool ZnSHandleCreateForMemory(ZnSystemFileHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnMemoryFileHandle();
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

bool ZnSHandleCreateForCallbacks(const ZnSHandleCallbacks* callbacks, void* context, ZnSystemFileHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnCallbackFileHandle(callbacks, context);
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

void ZnSHandleClose(ZnSystemFileHandle* handle) {
  if (handle != nullptr) handle->Close();
}

int32_t ZnSHandleRead(void* buffer, uint32_t size, ZnSystemFileHandle* handle, uint32_t* r_count) {
  *r_count = 0;
  // Nothing to read needs no buffer.
  if ((buffer == nullptr && size > 0) || handle == nullptr) return kZnSHandleStatusError;
  bool ok = handle->Read(buffer, size, r_count);
  if (handle->IsExhausted()) return kZnSHandleStatusEnd;
  return StatusOf(ok);
}

int32_t ZnSHandleReadExactly(void* buffer, uint32_t size, ZnSystemFileHandle* handle) {
  if ((buffer == nullptr && size > 0) || handle == nullptr) return kZnSHandleStatusError;
  uint32_t count = 0;
  return StatusOf(handle->Read(buffer, size, &count) && count == size);
}

int32_t ZnSHandleWrite(const void* bytes, uint32_t size, uint32_t count, ZnSystemFileHandle* handle) {
  if (handle == nullptr) return kZnSHandleStatusError;
  if (handle == Znstdinhandle) return kZnSHandleStatusOk;
  uint64_t total = uint64_t{size} * count;
  if (total > UINT32_MAX) return kZnSHandleStatusError;
  return StatusOf(handle->Write(bytes, static_cast<uint32_t>(total)));
}

int32_t ZnSHandleWriteAt(const void* bytes, uint32_t size, uint32_t offset, ZnSystemFileHandle* handle) {
  if (handle == nullptr) return kZnSHandleStatusError;
  int64_t position = handle->Tell();
  bool written = handle->Seek(offset, kZnSeekFromStart) && handle->Write(bytes, size);
  bool back = handle->Seek(position, kZnSeekFromStart);
  return StatusOf(written && back);
}

int32_t ZnSHandlePutBack(uint8_t byte, ZnSystemFileHandle* handle) {
  return StatusOf(handle != nullptr && handle->PutBack(byte));
}

int32_t ZnSHandleSeekRelative(ZnSystemFileHandle* handle, int64_t offset) {
  return StatusOf(handle != nullptr && handle->Seek(offset, kZnSeekFromCurrent));
}

int32_t ZnSHandleSeekAbsolute(ZnSystemFileHandle* handle, int64_t offset) {
  return StatusOf(handle != nullptr && handle->Seek(offset, kZnSeekFromStart));
}

int32_t ZnSHandleSeekFromEnd(ZnSystemFileHandle* handle, int64_t offset) {
  return StatusOf(handle != nullptr && handle->Seek(offset, kZnSeekFromEnd));
}

int32_t ZnSHandleSync(ZnSystemFileHandle* handle) { return StatusOf(handle != nullptr && handle->Sync()); }

int64_t ZnSHandleTell(ZnSystemFileHandle* handle) { return handle != nullptr ? handle->Tell() : 0; }

int64_t ZnSHandleGetFileSize(ZnSystemFileHandle* handle) { return handle != nullptr ? handle->GetFileSize() : 0; }

bool ZnSHandleIsAtEnd(ZnSystemFileHandle* handle) {
  return handle != nullptr && handle->GetFileSize() == handle->Tell();
}

int32_t ZnSHandleTakeBufferAndClose(ZnSystemFileHandle* handle, void** r_bytes, uint32_t* r_length) {
  *r_bytes = nullptr;
  *r_length = 0;
  if (handle == nullptr) return kZnSHandleStatusError;
  bool taken = handle->TakeBuffer(r_bytes, r_length);
  handle->Close();
  return StatusOf(taken);
}

uint32_t ZnSTextDetectBOM(const uint8_t* bytes, uint32_t length, uint32_t* r_header_length) {
  *r_header_length = 0;
  if (bytes == nullptr) return kZnFileEncodingNative;
  auto starts = [&](std::initializer_list<uint8_t> mark) {
    if (length < mark.size()) return false;
    return std::memcmp(bytes, mark.begin(), mark.size()) == 0;
  };
  struct Mark {
    std::initializer_list<uint8_t> bytes;
    uint32_t encoding;
  };
  // The longer marks first: FF FE 00 00 is UTF-32, not UTF-16 and a zero.
  const Mark marks[] = {
      {{0xFF, 0xFE, 0x00, 0x00}, kZnFileEncodingUTF32LE}, {{0x00, 0x00, 0xFE, 0xFF}, kZnFileEncodingUTF32BE},
      {{0xFE, 0xFF}, kZnFileEncodingUTF16BE},             {{0xFF, 0xFE}, kZnFileEncodingUTF16LE},
      {{0xEF, 0xBB, 0xBF}, kZnFileEncodingUTF8},
  };
  for (const Mark& mark : marks) {
    if (!starts(mark.bytes)) continue;
    *r_header_length = static_cast<uint32_t>(mark.bytes.size());
    return mark.encoding;
  }
  return kZnFileEncodingNative;
}

uint32_t ZnSHandleDetectEncoding(ZnSystemFileHandle* handle, uint32_t* r_header_length) {
  *r_header_length = 0;
  if (handle == nullptr) return kZnFileEncodingNative;
  int64_t position = handle->Tell();
  int64_t size = handle->GetFileSize();
  uint8_t bytes[4] = {};
  uint32_t count = 0;
  uint32_t wanted = size < 4 ? static_cast<uint32_t>(size < 0 ? 0 : size) : 4;
  uint32_t encoding = kZnFileEncodingNative;
  if (handle->Seek(0, kZnSeekFromStart) && handle->Read(bytes, wanted, &count))
    encoding = ZnSTextDetectBOM(bytes, count, r_header_length);
  handle->Seek(position, kZnSeekFromStart);
  return encoding;
}

uint32_t ZnFileEncodingToStringEncoding(uint32_t file_encoding) {
  switch (file_encoding) {
    case kZnFileEncodingUTF8:
      return kZnStringEncodingUTF8;
    case kZnFileEncodingUTF16:
      return kZnStringEncodingUTF16;
    case kZnFileEncodingUTF16LE:
      return kZnStringEncodingUTF16LE;
    case kZnFileEncodingUTF16BE:
      return kZnStringEncodingUTF16BE;
    case kZnFileEncodingUTF32:
      return kZnStringEncodingUTF32;
    case kZnFileEncodingUTF32LE:
      return kZnStringEncodingUTF32LE;
    case kZnFileEncodingUTF32BE:
      return kZnStringEncodingUTF32BE;
    default:
      return kZnStringEncodingNative;
  }
}
