// Stands in for the stream handles of the system services (subsystem 14); see io_handle_standin.h.
#include "objects/io_handle_standin.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "foundation/error.h"
#include "foundation/file.h"
#include "foundation/value.h"

// Gives byte streams over memory, a stdio file or a set of callbacks one interface, which the free
// functions at the end drive. Those functions also keep a single put-back byte in the base class,
// which the backends know nothing of. While it is set, the backend stands one byte past the
// position the caller sees, so reads deliver that byte first, tells and relative seeks correct by
// one, and writes and absolute seeks drop it. Code that calls a backend directly has to allow for
// this itself. Closing a handle deletes it.
class ZnIOHandle {
 public:
  virtual ~ZnIOHandle() = default;

  // The backend's own reads, writes and moves; the put-back byte is kept
  // by the free functions below.
  virtual int32_t ReadSome(void* buffer, uint32_t n, uint32_t* r_count) = 0;
  virtual int32_t WriteAll(const void* bytes, uint64_t n) = 0;
  virtual int32_t SeekTo(int64_t offset) = 0;
  virtual int64_t Position() = 0;
  virtual int64_t Size() = 0;
  // A move by an offset from the backend's position.
  virtual int32_t SeekBy(int64_t offset) {
    int64_t position = Position();
    if (position < 0) return kZnIOStatusError;
    return SeekTo(position + offset);
  }

  bool has_put_back = false;
  uint8_t put_back = 0;
};

namespace {

class ZnMemoryHandle : public ZnIOHandle {
 public:
  // Borrowed bytes are read only; an owned block grows with every write.
  ZnMemoryHandle(const uint8_t* bytes, uint32_t length) : bytes_(const_cast<uint8_t*>(bytes)), length_(length) {}
  ZnMemoryHandle() : owned_(true) {}
  ~ZnMemoryHandle() override {
    if (owned_) ZnMemoryDeallocate(bytes_);
  }

  int32_t ReadSome(void* buffer, uint32_t n, uint32_t* r_count) override {
    // A seek may have left position_ past the end, where the subtraction below would wrap.
    // *r_count is not set on this path.
    if (position_ >= length_) return kZnIOStatusEnd;
    uint64_t available = length_ - position_;
    uint32_t count = available < n ? static_cast<uint32_t>(available) : n;
    std::memcpy(buffer, bytes_ + position_, count);
    position_ += count;
    *r_count = count;
    return kZnIOStatusOk;
  }

  int32_t WriteAll(const void* bytes, uint64_t n) override {
    if (!owned_) return kZnIOStatusError;
    // This sum cannot wrap: position_ stays within 32 bits, and the product of two 32-bit numbers
    // that ZnSHandleWrite passes leaves room for it in 64.
    uint64_t end = position_ + n;
    if (end > UINT32_MAX) return kZnIOStatusError;
    if (end > capacity_) {
      // Doubles from 256 until the write fits: an end of 1000 gives 256, 512, 1024. Doubling can
      // step past the 32-bit limit, so the result is cut to UINT32_MAX, which still covers end
      // after the test above.
      uint64_t capacity = capacity_ == 0 ? 256 : capacity_;
      while (capacity < end) capacity *= 2;
      if (capacity > UINT32_MAX) capacity = UINT32_MAX;
      void* block;
      if (!ZnMemoryReallocate(bytes_, capacity, &block)) return kZnIOStatusError;
      bytes_ = static_cast<uint8_t*>(block);
      capacity_ = static_cast<uint32_t>(capacity);
    }
    // A write past the end (after a seek) leaves zeros in the gap.
    if (position_ > length_) std::memset(bytes_ + length_, 0, position_ - length_);
    // An empty write may come with null pointers, which memcpy does not allow even for zero bytes.
    if (n > 0) std::memcpy(bytes_ + position_, bytes, n);
    position_ = end;
    // Overwriting earlier bytes, as ZnSHandleWriteAt does, must not shorten the block, so the
    // length only grows.
    if (end > length_) length_ = static_cast<uint32_t>(end);
    return kZnIOStatusOk;
  }

  int32_t SeekTo(int64_t offset) override {
    if (offset < 0 || offset > UINT32_MAX) return kZnIOStatusError;
    position_ = static_cast<uint64_t>(offset);
    return kZnIOStatusOk;
  }
  int64_t Position() override { return static_cast<int64_t>(position_); }
  int64_t Size() override { return length_; }

  bool IsOwned() const { return owned_; }
  // Hands the block to the caller, null when nothing was written. The fields are cleared so that
  // the destructor does not free it a second time.
  void TakeBytes(void** r_bytes, uint32_t* r_length) {
    *r_bytes = length_ == 0 ? nullptr : bytes_;
    if (length_ == 0) ZnMemoryDeallocate(bytes_);
    *r_length = length_;
    bytes_ = nullptr;
    length_ = capacity_ = 0;
  }

 private:
  uint8_t* bytes_ = nullptr;
  uint32_t length_ = 0;
  uint32_t capacity_ = 0;
  uint64_t position_ = 0;
  bool owned_ = false;
};

class ZnFileHandle : public ZnIOHandle {
 public:
  explicit ZnFileHandle(FILE* file) : file_(file) {}
  ~ZnFileHandle() override { std::fclose(file_); }

  int32_t ReadSome(void* buffer, uint32_t n, uint32_t* r_count) override {
    // fread returns 0 for an empty request as well, which the test below would take for the end of
    // the file.
    if (n == 0) {
      *r_count = 0;
      return kZnIOStatusOk;
    }
    size_t count = std::fread(buffer, 1, n, file_);
    if (count == 0) return std::ferror(file_) ? kZnIOStatusError : kZnIOStatusEnd;
    *r_count = static_cast<uint32_t>(count);
    return kZnIOStatusOk;
  }
  int32_t WriteAll(const void* bytes, uint64_t n) override {
    if (n == 0) return kZnIOStatusOk;
    return std::fwrite(bytes, 1, n, file_) == n ? kZnIOStatusOk : kZnIOStatusError;
  }
  int32_t SeekTo(int64_t offset) override {
    if (offset < 0) return kZnIOStatusError;
    return fseeko(file_, offset, SEEK_SET) == 0 ? kZnIOStatusOk : kZnIOStatusError;
  }
  int64_t Position() override { return ftello(file_); }
  // Measures by moving to the end and back, so the position is unchanged on success; -1 when a
  // step fails.
  int64_t Size() override {
    int64_t position = ftello(file_);
    if (position < 0 || fseeko(file_, 0, SEEK_END) != 0) return -1;
    int64_t size = ftello(file_);
    if (fseeko(file_, position, SEEK_SET) != 0) return -1;
    return size;
  }

 private:
  FILE* file_;
};

class ZnCallbackHandle : public ZnIOHandle {
 public:
  ZnCallbackHandle(const ZnSHandleCallbacks& callbacks, void* context) : callbacks_(callbacks), context_(context) {}

  // The read callback returns just a count, so a failure that delivers nothing looks the same as
  // the end.
  int32_t ReadSome(void* buffer, uint32_t n, uint32_t* r_count) override {
    *r_count = n == 0 ? 0 : callbacks_.read(context_, buffer, n);
    return n > 0 && *r_count == 0 ? kZnIOStatusEnd : kZnIOStatusOk;
  }
  int32_t WriteAll(const void*, uint64_t) override { return kZnIOStatusError; }
  int32_t SeekTo(int64_t offset) override {
    return callbacks_.seek_absolute(context_, offset) ? kZnIOStatusOk : kZnIOStatusError;
  }
  int32_t SeekBy(int64_t offset) override {
    return callbacks_.seek_relative(context_, offset) ? kZnIOStatusOk : kZnIOStatusError;
  }
  int64_t Position() override { return callbacks_.tell(context_); }
  // size is the one callback that may be null; the others are called without a test.
  int64_t Size() override { return callbacks_.size != nullptr ? callbacks_.size(context_) : -1; }

 private:
  ZnSHandleCallbacks callbacks_;
  void* context_;
};

int32_t ReadWithPutBack(void* buffer, uint32_t n, ZnIOHandle* handle, uint32_t* r_count) {
  if (n == 0) {
    *r_count = 0;
    return kZnIOStatusOk;
  }
  uint32_t delivered = 0;
  auto* out = static_cast<uint8_t*>(buffer);
  if (handle->has_put_back) {
    out[0] = handle->put_back;
    handle->has_put_back = false;
    delivered = 1;
    if (n == 1) {
      *r_count = 1;
      return kZnIOStatusOk;
    }
  }
  uint32_t count = 0;
  int32_t status = handle->ReadSome(out + delivered, n - delivered, &count);
  if (status != kZnIOStatusOk) {
    // A byte already delivered has to reach the caller, so the backend's end or error is held
    // back. Asking for 4 bytes at the end with one put back gives kZnIOStatusOk and a count of 1;
    // the next read reports the end.
    if (delivered == 0) return status;
    count = 0;
  }
  *r_count = delivered + count;
  return kZnIOStatusOk;
}

}  // namespace

// The bytes are borrowed, not copied, and have to outlive the handle.
bool ZnSHandleCreateForData(const void* bytes, uint32_t length, ZnIOHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnMemoryHandle(static_cast<const uint8_t*>(bytes), length);
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

bool ZnSHandleCreateForMemory(ZnIOHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnMemoryHandle();
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

// The handle is gone afterwards, also on failure. Only a handle from ZnSHandleCreateForMemory
// yields a buffer, which the caller then frees with ZnMemoryDeallocate; for others the outputs are
// left unset.
int32_t ZnSHandleTakeBufferAndClose(ZnIOHandle* handle, void** r_bytes, uint32_t* r_length) {
  auto* memory = dynamic_cast<ZnMemoryHandle*>(handle);
  int32_t status = kZnIOStatusError;
  if (memory != nullptr && memory->IsOwned()) {
    memory->TakeBytes(r_bytes, r_length);
    status = kZnIOStatusOk;
  }
  delete handle;
  return status;
}

bool ZnSHandleCreateWithCallbacks(const ZnSHandleCallbacks& callbacks, void* context, ZnIOHandle** r_handle) {
  auto* handle = new (std::nothrow) ZnCallbackHandle(callbacks, context);
  if (handle == nullptr) return ZnErrorThrowOutOfMemory();
  *r_handle = handle;
  return true;
}

// Write mode empties an existing file; other modes open it for reading. A failed open returns
// false without throwing an error here, unlike running out of memory.
bool ZnSFileOpen(ZnStringRef path, uint32_t mode, ZnIOHandle** r_handle) {
  char* native = nullptr;
  if (!ZnSFilePathToNative(path, &native)) return false;
  FILE* file = std::fopen(native, mode == kZnSFileModeWrite ? "wb" : "rb");
  ZnMemoryDeallocate(native);
  if (file == nullptr) return false;
  auto* handle = new (std::nothrow) ZnFileHandle(file);
  if (handle == nullptr) {
    std::fclose(file);
    return ZnErrorThrowOutOfMemory();
  }
  *r_handle = handle;
  return true;
}

void ZnSHandleClose(ZnIOHandle* handle) { delete handle; }

int32_t ZnSHandleRead(void* buffer, uint32_t n, ZnIOHandle* handle, uint32_t* r_count) {
  return ReadWithPutBack(buffer, n, handle, r_count);
}

// Loops because one read may deliver less than asked. Reaching the end early counts as
// kZnIOStatusError, with the buffer possibly filled in part.
int32_t ZnSHandleReadExactly(void* buffer, uint32_t n, ZnIOHandle* handle) {
  auto* out = static_cast<uint8_t*>(buffer);
  uint32_t done = 0;
  while (done < n) {
    uint32_t count = 0;
    if (ReadWithPutBack(out + done, n - done, handle, &count) != kZnIOStatusOk) return kZnIOStatusError;
    done += count;
  }
  return kZnIOStatusOk;
}

int32_t ZnSHandleWrite(const void* buffer, uint32_t size, uint32_t count, ZnIOHandle* handle) {
  handle->has_put_back = false;
  // Multiplied in 64 bits: 65536 items of 65536 bytes would come to 0 in 32.
  return handle->WriteAll(buffer, uint64_t{size} * count);
}

// Fills in bytes at an earlier place and returns to where the caller was, even when the write
// fails. The seeks drop a put-back byte, but the position from ZnSHandleTell already allows for
// it, so the next read takes that byte from the stream again.
int32_t ZnSHandleWriteAt(const void* bytes, uint32_t size, int64_t offset, ZnIOHandle* handle) {
  int64_t position = ZnSHandleTell(handle);
  if (position < 0 || ZnSHandleSeekAbsolute(offset, handle) != kZnIOStatusOk) return kZnIOStatusError;
  int32_t status = handle->WriteAll(bytes, size);
  if (ZnSHandleSeekAbsolute(position, handle) != kZnIOStatusOk) return kZnIOStatusError;
  return status;
}

int32_t ZnSHandleSeekAbsolute(int64_t offset, ZnIOHandle* handle) {
  handle->has_put_back = false;
  return handle->SeekTo(offset);
}

int32_t ZnSHandleSeekRelative(int64_t offset, ZnIOHandle* handle) {
  // The backend stands one byte past a put-back byte.
  if (handle->has_put_back) {
    handle->has_put_back = false;
    // After reading 5 bytes and putting one back, the caller is at 4 and the backend at 5. Moving
    // by 3 becomes 2 for the backend, which ends at 7, the same as 4 + 3.
    offset -= 1;
  }
  return handle->SeekBy(offset);
}

int64_t ZnSHandleTell(ZnIOHandle* handle) {
  int64_t position = handle->Position();
  if (position < 0) return -1;
  return handle->has_put_back ? position - 1 : position;
}

int64_t ZnSHandleGetFileSize(ZnIOHandle* handle) { return handle->Size(); }

int32_t ZnSHandlePutBack(uint8_t byte, ZnIOHandle* handle) {
  if (handle->has_put_back) return kZnIOStatusError;
  handle->has_put_back = true;
  handle->put_back = byte;
  return kZnIOStatusOk;
}
