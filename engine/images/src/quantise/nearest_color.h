// The table of squared differences and the search that uses it.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "images/quantise.h"

// Entry [a × 256 + b] is (a − b)²; null when it cannot be made (the
// out-of-memory error is then pending).
const uint32_t* ZnImageSquaredDifferences();
uint32_t ZnImageNearestWithTable(const uint32_t* squares, uint32_t red, uint32_t green, uint32_t blue,
                                 const ZnImageIndexedColor* colors, uint32_t count);

// The nearest entries of one palette, each colour searched once: a table
// of 65536 answers (index + 1, 0 while unknown) per blue value, made when
// that blue first comes (a colour whose table cannot be made is searched
// every time). Pictures repeat their colours many times over.
class ZnImageNearestCache {
 public:
  ZnImageNearestCache(const uint32_t* squares, const ZnImageIndexedColor* colors, uint32_t count)
      : squares_(squares), colors_(colors), count_(count) {}
  uint32_t Find(uint32_t red, uint32_t green, uint32_t blue) {
    std::unique_ptr<uint16_t[]>& block = blocks_[blue];
    if (block == nullptr) block.reset(new (std::nothrow) uint16_t[65536]());
    if (block == nullptr) return ZnImageNearestWithTable(squares_, red, green, blue, colors_, count_);
    uint16_t& known = block[green << 8 | red];
    if (known == 0) known = uint16_t(ZnImageNearestWithTable(squares_, red, green, blue, colors_, count_) + 1);
    return known - 1u;
  }

 private:
  const uint32_t* squares_;
  const ZnImageIndexedColor* colors_;
  uint32_t count_;
  std::unique_ptr<uint16_t[]> blocks_[256];
};
