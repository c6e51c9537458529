// The read-ahead buffer over a file's stream handle.
#include "files/files_buffered_handle.h"

#include <cstring>
#include <new>

#include "foundation/foundation.h"

namespace {

constexpr uint32_t kReadAhead = 65536;

class ZnBufferedFileHandle : public ZnSystemFileHandle {
 public:
  explicit ZnBufferedFileHandle(ZnSystemFileHandle* file) : file_(file) {}

  void Close() override {
    file_->Close();
    ZnMemoryDeallocate(buffer_);
    delete this;
  }
  bool IsExhausted() override { return exhausted_; }

  bool Read(void* buffer, uint32_t size, uint32_t* r_count) override {
    auto* out = static_cast<uint8_t*>(buffer);
    uint32_t count = 0;
    exhausted_ = false;
    while (count < size) {
      if (position_ == limit_ && !Fill()) {
        *r_count = count;
        return !failed_;
      }
      uint32_t held = limit_ - position_ < size - count ? limit_ - position_ : size - count;
      std::memcpy(out + count, buffer_ + position_, held);
      position_ += held;
      count += held;
    }
    *r_count = count;
    return true;
  }
  bool Write(const void* bytes, uint32_t size) override { return GiveBack() && file_->Write(bytes, size); }
  bool Seek(int64_t offset, int32_t origin) override {
    // A move within what is held needs no system call.
    if (origin == kZnSeekFromCurrent) {
      int64_t target = static_cast<int64_t>(position_) + offset;
      if (target >= 0 && target <= limit_) {
        position_ = static_cast<uint32_t>(target);
        exhausted_ = false;
        return true;
      }
      offset -= limit_ - position_;
    }
    Drop();
    return file_->Seek(offset, origin);
  }
  bool Truncate() override { return GiveBack() && file_->Truncate(); }
  // The script's position is where the buffer stands.
  bool Sync() override { return true; }
  bool Flush() override { return GiveBack() && file_->Flush(); }
  bool PutBack(uint8_t byte) override {
    if (position_ > 0 && buffer_[position_ - 1] == byte) {
      position_ -= 1;
      return true;
    }
    return GiveBack() && file_->PutBack(byte);
  }
  int64_t Tell() override { return file_->Tell() - (limit_ - position_); }
  void* GetOSHandle() override { return file_->GetOSHandle(); }
  int64_t GetFileSize() override { return file_->GetFileSize(); }
  bool TakeBuffer(void**, uint32_t*) override { return false; }

 private:
  bool Fill() {
    if (buffer_ == nullptr) {
      void* block = nullptr;
      if (!ZnMemoryAllocate(kReadAhead, &block)) {
        ZnErrorRef error = nullptr;
        if (ZnErrorCatch(&error)) ZnValueRelease(error);
        failed_ = true;
        return false;
      }
      buffer_ = static_cast<uint8_t*>(block);
    }
    position_ = limit_ = 0;
    uint32_t got = 0;
    failed_ = !file_->Read(buffer_, kReadAhead, &got);
    exhausted_ = file_->IsExhausted();
    limit_ = got;
    return got > 0;
  }
  // The file goes back to the script's position; nothing is held.
  bool GiveBack() {
    uint32_t unread = limit_ - position_;
    Drop();
    return unread == 0 || file_->Seek(-static_cast<int64_t>(unread), kZnSeekFromCurrent);
  }
  void Drop() { position_ = limit_ = 0; }

  ZnSystemFileHandle* file_;
  uint8_t* buffer_ = nullptr;
  uint32_t position_ = 0;
  uint32_t limit_ = 0;
  bool exhausted_ = false;
  bool failed_ = false;
};

}  // namespace

ZnSystemFileHandle* ZnFilesBufferedHandleCreate(ZnSystemFileHandle* file) {
  auto* handle = new (std::nothrow) ZnBufferedFileHandle(file);
  if (handle == nullptr) file->Close();
  return handle;
}
