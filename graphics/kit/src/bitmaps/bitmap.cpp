/*
 * Keeps pixel memory alive through atomic reference counts: a Bitmap pairs its info and row stride
 * with a counted PixelStore, which may in turn hold a counted DataBlock. Copying a Bitmap shares
 * the pixels instead of duplicating them. Each way of making a store sets different fields, and
 * those fields decide how the last Release disposes of the memory. Bitmap changes its store
 * through SetPixelStore, which keeps the counts balanced.
 */
#include "kit/bitmap.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace kit {

DataBlock* DataBlock::MakeCopy(const void* bytes, size_t size) {
  DataBlock* block = new (std::nothrow) DataBlock;
  if (block == nullptr) return nullptr;
  // malloc(0) may return null, which would look like running out of memory, so an empty block
  // still gets one byte while size_ stays 0.
  block->bytes_ = std::malloc(size > 0 ? size : 1);
  if (block->bytes_ == nullptr) {
    delete block;
    return nullptr;
  }
  if (size > 0) std::memcpy(block->bytes_, bytes, size);
  block->size_ = size;
  return block;
}

void DataBlock::Release() {
  if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  std::free(bytes_);
  delete this;
}

PixelStore* PixelStore::Allocate(size_t size) {
  // calloc zeroes the pixels, so a new store never shows stale memory.
  void* pixels = std::calloc(size > 0 ? size : 1, 1);
  if (pixels == nullptr) return nullptr;
  PixelStore* store = new (std::nothrow) PixelStore;
  if (store == nullptr) {
    std::free(pixels);
    return nullptr;
  }
  store->pixels_ = pixels;
  store->owned_ = true;
  return store;
}

PixelStore* PixelStore::Borrow(void* pixels) {
  PixelStore* store = new (std::nothrow) PixelStore;
  if (store != nullptr) store->pixels_ = pixels;
  return store;
}

PixelStore* PixelStore::OverBlock(DataBlock* block) {
  PixelStore* store = new (std::nothrow) PixelStore;
  if (store == nullptr) return nullptr;
  // The store's own reference keeps the block's bytes alive after the caller lets go; Release
  // gives it back.
  block->Retain();
  store->block_ = block;
  store->pixels_ = block->MutableBytes();
  return store;
}

// On null the callback has not run, so the pixels still belong to the caller.
PixelStore* PixelStore::Adopt(void* pixels, void (*release)(void* pixels)) {
  PixelStore* store = new (std::nothrow) PixelStore;
  if (store == nullptr) return nullptr;
  store->pixels_ = pixels;
  store->release_ = release;
  return store;
}

void PixelStore::Release() {
  if (count_.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (owned_) std::free(pixels_);
  if (release_ != nullptr) release_(pixels_);
  if (block_ != nullptr) block_->Release();
  delete this;
}

Bitmap::Bitmap(const Bitmap& other) : info_(other.info_), row_bytes_(other.row_bytes_), store_(other.store_) {
  if (store_ != nullptr) store_->Retain();
}

Bitmap& Bitmap::operator=(const Bitmap& other) {
  if (this != &other) {
    info_ = other.info_;
    row_bytes_ = other.row_bytes_;
    SetPixelStore(other.store_);
  }
  return *this;
}

Bitmap::~Bitmap() { SetPixelStore(nullptr); }

void Bitmap::SetInfo(const ImageInfo& info, size_t row_bytes) {
  info_ = info;
  row_bytes_ = row_bytes;
}

bool Bitmap::InstallPixels(void* pixels) {
  PixelStore* store = PixelStore::Borrow(pixels);
  if (store == nullptr) return false;
  SetPixelStore(store);
  // SetPixelStore took its own reference, so the one from creation is dropped here.
  store->Release();
  return true;
}

bool Bitmap::AllocatePixels() {
  PixelStore* store = PixelStore::Allocate(ByteSize());
  if (store == nullptr) return false;
  SetPixelStore(store);
  store->Release();
  return true;
}

void Bitmap::SetPixelStore(PixelStore* store) {
  // Retaining first matters when store is already store_: releasing its last reference first would
  // free it.
  if (store != nullptr) store->Retain();
  if (store_ != nullptr) store_->Release();
  store_ = store;
}

void Bitmap::LockPixels() {
  if (store_ != nullptr) store_->Lock();
}

void Bitmap::UnlockPixels() {
  if (store_ != nullptr) store_->Unlock();
}

}  // namespace kit
