// Bitmaps: a description of pixels (kind, alpha kind, size, row bytes) and a
// shared pixel store holding them. A store owns its memory, borrows a
// caller's, or sits over an immutable data block. Stores and blocks count
// their holders atomically, so bitmaps sharing a store may be dropped on
// any thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace kit {

enum class ColorType : uint8_t { kN32, kAlpha8 };  // 32-bit packed pixels; 8-bit alpha
enum class AlphaType : uint8_t { kOpaque, kPremultiplied, kUnpremultiplied };

struct ImageInfo {
  ColorType color_type = ColorType::kN32;
  AlphaType alpha_type = AlphaType::kPremultiplied;
  uint32_t width = 0;
  uint32_t height = 0;
  size_t BytesPerPixel() const { return color_type == ColorType::kN32 ? 4 : 1; }
};

// Bytes that never change once made.
class DataBlock {
 public:
  // A new block holding a copy of size bytes (null when memory runs out).
  static DataBlock* MakeCopy(const void* bytes, size_t size);
  void Retain() { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release();
  const void* Bytes() const { return bytes_; }
  // Writable only while the block is being filled, before it is shared.
  void* MutableBytes() { return bytes_; }
  size_t Size() const { return size_; }

 private:
  DataBlock() = default;
  std::atomic<int32_t> count_{1};
  void* bytes_ = nullptr;
  size_t size_ = 0;
};

class PixelStore {
 public:
  // Owned memory of size bytes, zeroed; null when memory runs out.
  static PixelStore* Allocate(size_t size);
  // The caller's pixels, which must outlive the store.
  static PixelStore* Borrow(void* pixels);
  // Over a data block, which the store retains.
  static PixelStore* OverBlock(DataBlock* block);
  // Takes over the caller's pixels: release(pixels) frees them when the
  // last holder lets the store go. Null when memory runs out (the pixels
  // then stay the caller's).
  static PixelStore* Adopt(void* pixels, void (*release)(void* pixels));
  // Hands adopted pixels back: the store no longer frees them.
  void Disown() { release_ = nullptr; }

  void Retain() { count_.fetch_add(1, std::memory_order_relaxed); }
  void Release();
  void* Pixels() const { return pixels_; }
  void Lock() { locks_.fetch_add(1, std::memory_order_relaxed); }
  void Unlock() { locks_.fetch_sub(1, std::memory_order_relaxed); }
  int32_t LockCount() const { return locks_.load(std::memory_order_relaxed); }

 private:
  PixelStore() = default;
  std::atomic<int32_t> count_{1};
  std::atomic<int32_t> locks_{0};
  void* pixels_ = nullptr;
  bool owned_ = false;
  DataBlock* block_ = nullptr;
  void (*release_)(void* pixels) = nullptr;
};

class Bitmap {
 public:
  Bitmap() = default;
  Bitmap(const Bitmap& other);
  Bitmap& operator=(const Bitmap& other);
  ~Bitmap();

  void SetInfo(const ImageInfo& info, size_t row_bytes);
  const ImageInfo& Info() const { return info_; }
  size_t RowBytes() const { return row_bytes_; }
  uint32_t Width() const { return info_.width; }
  uint32_t Height() const { return info_.height; }
  // Bytes of all rows: row bytes times height.
  size_t ByteSize() const { return row_bytes_ * info_.height; }

  // Points the bitmap at the caller's pixels.
  bool InstallPixels(void* pixels);
  // A pixel store of its own, ByteSize() bytes.
  bool AllocatePixels();
  // Takes a reference to store (which may be null).
  void SetPixelStore(PixelStore* store);
  PixelStore* GetPixelStore() const { return store_; }

  void LockPixels();
  void UnlockPixels();
  void* Pixels() const { return store_ ? store_->Pixels() : nullptr; }

 private:
  ImageInfo info_;
  size_t row_bytes_ = 0;
  PixelStore* store_ = nullptr;
};

}  // namespace kit
