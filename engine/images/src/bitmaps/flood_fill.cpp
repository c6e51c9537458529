// The bucket's scanline fill: spans of target-coloured pixels are marked
// row by row, the pending ones kept in a fixed table taken round-robin.
#include <cstring>
#include <new>

#include "foundation/foundation.h"
#include "images/bitmap_edits.h"

namespace {

constexpr int16_t kFree = 0x7FFF;
constexpr uint32_t kEntries = 4096;

struct Entry {
  int16_t row;
  int16_t left;
  int16_t right;
  int16_t direction;
};

class Fill {
 public:
  Fill(const ZnImageBitmap* bitmap, uint32_t target, uint8_t* mask, Entry* table)
      : bitmap_(bitmap), target_(target), mask_(mask), table_(table) {}

  // The maximal run of target pixels through (x, row).
  bool FindSpan(int32_t x, int32_t row, int32_t* r_left, int32_t* r_right) const {
    if (row < 0 || x < 0 || row >= int32_t(bitmap_->height) || x >= int32_t(bitmap_->width)) return false;
    const uint32_t* pixels = ZnImageBitmapRow(bitmap_, uint32_t(row));
    if (pixels[x] != target_) return false;
    int32_t left = x, right = x;
    while (left > 0 && pixels[left - 1] == target_) --left;
    while (right < int32_t(bitmap_->width) - 1 && pixels[right + 1] == target_) ++right;
    *r_left = left;
    *r_right = right;
    return true;
  }

  void Mark(int32_t row, int32_t left, int32_t right) {
    std::memset(mask_ + size_t(row) * bitmap_->width + left, 255, size_t(right - left + 1));
  }

  void FreeEntry(uint32_t index) {
    table_[index].row = kFree;
    while (count_ > 0 && table_[count_ - 1].row == kFree) --count_;
    if (cursor_ >= count_) cursor_ = 0;
  }

  // Queues the span through (x, row) unless it is already pending (then it
  // is marked and dropped) or already marked; *r_right is its right end.
  bool Queue(int32_t x, int32_t row, int32_t direction, int32_t* r_left, int32_t* r_right) {
    int32_t left = 0, right = 0;
    if (!FindSpan(x, row, &left, &right)) return false;
    *r_left = left;
    *r_right = right;
    // A span already marked has been processed (or met from both sides).
    if (mask_[size_t(row) * bitmap_->width + left] == 255) return true;
    uint32_t free_slot = kEntries;
    for (uint32_t i = 0; i < count_; ++i) {
      if (table_[i].row == row && table_[i].left == left) {
        Mark(row, left, right);
        FreeEntry(i);
        return true;
      }
      if (table_[i].row == kFree && free_slot == kEntries) free_slot = i;
    }
    if (free_slot == kEntries) {
      if (count_ >= kEntries) return true;
      free_slot = count_++;
    }
    table_[free_slot] = {int16_t(row), int16_t(left), int16_t(right), int16_t(direction)};
    return true;
  }

  void ScanRow(int32_t row, int32_t from, int32_t to, int32_t direction) {
    for (int32_t x = from; x <= to;) {
      int32_t left = 0, right = 0;
      if (Queue(x, row, direction, &left, &right)) {
        x = right + 1;
      } else {
        x += 1;
      }
    }
  }

  void Process(int32_t row, int32_t left, int32_t right, int32_t direction) {
    const int32_t next = row + direction;
    for (int32_t x = left; x <= right;) {
      int32_t span_left = 0, span_right = 0;
      if (!Queue(x, next, direction, &span_left, &span_right)) {
        x += 1;
        continue;
      }
      // Where the neighbour reaches past this span, this row may hold
      // more of the region beyond its ends.
      if (span_left < left - 1) ScanRow(row, span_left, left - 2, -direction);
      if (span_right > right + 1) ScanRow(row, right + 2, span_right, -direction);
      x = span_right + 1;
    }
  }

  void Run(int32_t x, int32_t y) {
    int32_t left = 0, right = 0;
    if (!FindSpan(x, y, &left, &right)) return;
    Queue(x, y, 1, &left, &right);
    Mark(y, left, right);
    Process(y, left, right, -1);
    while (count_ > 0) {
      uint32_t index = cursor_;
      while (table_[index].row == kFree) {
        index += 1;
        if (index >= count_) index = 0;
      }
      const Entry entry = table_[index];
      FreeEntry(index);
      cursor_ = index + 1;
      if (cursor_ >= count_) cursor_ = 0;
      Mark(entry.row, entry.left, entry.right);
      Process(entry.row, entry.left, entry.right, entry.direction);
    }
  }

 private:
  const ZnImageBitmap* bitmap_;
  uint32_t target_;
  uint8_t* mask_;
  Entry* table_;
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
};

}  // namespace

bool ZnImageBitmapFloodFillMask(const ZnImageBitmap* bitmap, uint32_t target, uint8_t* mask, int32_t x, int32_t y) {
  auto* table = new (std::nothrow) Entry[kEntries];
  if (table == nullptr) return false;
  for (uint32_t i = 0; i < kEntries; ++i) table[i].row = kFree;
  Fill(bitmap, target, mask, table).Run(x, y);
  delete[] table;
  return true;
}
