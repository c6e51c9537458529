// Spread and blur of coverage masks. The blur runs three box passes per
// axis, all along rows (the third of each axis writes transposed), with a
// running sum and a fixed-point reciprocal of the kernel width.
#include "effects/effect_mask.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "foundation/value.h"

namespace {

// A float's magnitude, NaN as 0, held below the mask extent.
double Magnitude(float f) {
  double m = std::fabs(double(f));
  if (!(m == m)) return 0;
  return std::min(m, double(kZnGEffectMaskMaxExtent));
}

// The three radii of one axis: they add up to the blur radius.
void SplitRadius(int32_t blur, int32_t r[3]) {
  r[0] = (blur + 2) / 3;
  r[1] = (blur - r[0] + 1) / 2;
  r[2] = blur - r[0] - r[1];
}

}  // namespace

uint8_t* ZnGEffectMaskAllocate(uint64_t size) {
  if (size == 0 || size > uint64_t(1) << 31) return nullptr;
  void* block = nullptr;
  if (!ZnMemoryNew(size_t(size), &block)) return nullptr;
  return static_cast<uint8_t*>(block);
}

void ZnGEffectMaskFree(uint8_t* buffer) {
  if (buffer != nullptr) ZnMemoryDelete(buffer);
}

namespace {

// One row of a box pass: the window source x - diameter .. x, bytes outside
// the row counting 0, the sum grown, slid and shrunk in three runs.
void BoxRow(const uint8_t* in, uint8_t* out, int32_t width, int32_t diameter, uint32_t scale) {
  int32_t out_width = width + diameter;
  uint32_t sum = 0;
  int32_t x = 0;
  int32_t grow_end = std::min(width, diameter + 1);
  for (; x < grow_end; ++x) {
    sum += in[x];
    out[x] = uint8_t((sum * scale) >> 24);
  }
  if (width > diameter + 1) {
    for (; x < width; ++x) {
      sum += in[x];
      sum -= in[x - diameter - 1];
      out[x] = uint8_t((sum * scale) >> 24);
    }
  } else {
    // The window reaches past both ends: the whole row, held.
    for (; x < diameter + 1; ++x) out[x] = uint8_t((sum * scale) >> 24);
  }
  for (; x < out_width; ++x) {
    sum -= in[x - diameter - 1];
    out[x] = uint8_t((sum * scale) >> 24);
  }
}

}  // namespace

int32_t ZnGBoxBlurPass(int32_t radius, const uint8_t* source, uint32_t source_row_length, uint8_t* destination,
                       int32_t width, int32_t height, bool transpose) {
  int32_t diameter = 2 * radius;
  int32_t out_width = width + diameter;
  uint32_t scale = (uint32_t(1) << 24) / uint32_t(diameter + 1);
  if (!transpose) {
    for (int32_t y = 0; y < height; ++y) {
      BoxRow(source + size_t(y) * source_row_length, destination + size_t(y) * size_t(out_width), width, diameter,
             scale);
    }
    return out_width;
  }
  // Transposed, rows go in blocks through a scratch tile so that each
  // output column of the block is written as one run of bytes.
  constexpr int32_t kBlock = 16;
  std::vector<uint8_t> tile(size_t(kBlock) * size_t(out_width));
  for (int32_t y0 = 0; y0 < height; y0 += kBlock) {
    int32_t rows = std::min(kBlock, height - y0);
    for (int32_t j = 0; j < rows; ++j) {
      BoxRow(source + size_t(y0 + j) * source_row_length, tile.data() + size_t(j) * size_t(out_width), width,
             diameter, scale);
    }
    for (int32_t x = 0; x < out_width; ++x) {
      uint8_t* out = destination + size_t(x) * size_t(height) + size_t(y0);
      for (int32_t j = 0; j < rows; ++j) out[j] = tile[size_t(j) * size_t(out_width) + size_t(x)];
    }
  }
  return out_width;
}

void ZnGSpreadMask(const uint8_t* source, uint32_t source_row_length, uint8_t* destination, int32_t radius_x,
                   int32_t radius_y, int32_t width, int32_t height, int32_t* r_out_width, int32_t* r_out_height) {
  int32_t out_width = width + 2 * radius_x, out_height = height + 2 * radius_y;
  *r_out_width = out_width;
  *r_out_height = out_height;
  size_t area = size_t(out_width) * size_t(out_height);
  uint8_t* distance = ZnGEffectMaskAllocate(area);
  if (distance == nullptr) {
    // Without room for the distances, the source is placed undilated.
    std::memset(destination, 0, area);
    for (int32_t j = 0; j < height; ++j) {
      std::memcpy(destination + size_t(j + radius_y) * out_width + radius_x, source + size_t(j) * source_row_length,
                  size_t(width));
    }
    return;
  }
  std::memset(distance, 255, area);
  // Horizontal distance to the nearest covered pixel of the same row.
  for (int32_t j = 0; j < height; ++j) {
    const uint8_t* in = source + size_t(j) * source_row_length;
    uint8_t* out = distance + size_t(j + radius_y) * out_width;
    int64_t last = INT64_MIN / 2;
    for (int32_t x = 0; x < out_width; ++x) {
      int32_t i = x - radius_x;
      if (i >= 0 && i < width && in[i] != 0) last = x;
      out[x] = uint8_t(std::min<int64_t>(int64_t(x) - last, 255));
    }
    last = INT64_MAX / 2;
    for (int32_t x = out_width - 1; x >= 0; --x) {
      int32_t i = x - radius_x;
      if (i >= 0 && i < width && in[i] != 0) last = x;
      out[x] = uint8_t(std::min<int64_t>({int64_t(out[x]), last - x, 255}));
    }
  }
  if (radius_x == 0 || radius_y == 0) {
    // A flat ellipse: within the other radius along its own axis.
    for (int32_t y = 0; y < out_height; ++y) {
      for (int32_t x = 0; x < out_width; ++x) {
        bool set = false;
        if (radius_y == 0) {
          set = distance[size_t(y) * out_width + x] < radius_x;
        } else {
          for (int32_t k = -radius_y + 1; k < radius_y && !set; ++k) {
            int32_t row = y + k;
            set = row >= 0 && row < out_height && distance[size_t(row) * out_width + x] == 0;
          }
        }
        destination[size_t(y) * out_width + x] = set ? 255 : 0;
      }
    }
    ZnGEffectMaskFree(distance);
    return;
  }
  uint32_t qx[256], qy[256];
  uint64_t rx2 = uint64_t(radius_x) * radius_x, ry2 = uint64_t(radius_y) * radius_y;
  for (uint32_t k = 0; k < 256; ++k) {
    qx[k] = uint32_t(ry2 * k * k);
    qy[k] = uint32_t(rx2 * k * k);
  }
  qx[255] = UINT32_MAX;
  qy[255] = UINT32_MAX;
  uint64_t limit = rx2 * ry2;
  for (int32_t y = 0; y < out_height; ++y) {
    for (int32_t x = 0; x < out_width; ++x) {
      bool set = false;
      for (int32_t k = std::max(-radius_y + 1, -y); k < radius_y && y + k < out_height && !set; ++k) {
        uint32_t h = distance[size_t(y + k) * out_width + x];
        uint32_t ak = uint32_t(k < 0 ? -k : k);
        uint64_t total = uint64_t(qx[h]) + (ak < 255 ? qy[ak] : UINT32_MAX);
        set = qx[h] != UINT32_MAX && ak < 255 && total < limit;
      }
      destination[size_t(y) * out_width + x] = set ? 255 : 0;
    }
  }
  ZnGEffectMaskFree(distance);
}

bool ZnGBlurMask(const ZnGEffectMask& source, float size_x, float size_y, float spread_x, float spread_y,
                 ZnGEffectMask* r_result) {
  double sx = Magnitude(size_x), sy = Magnitude(size_y);
  double fx = std::min(Magnitude(spread_x), 1.0), fy = std::min(Magnitude(spread_y), 1.0);
  int32_t spread_radius_x = int32_t(std::min(std::floor(float(sx) * float(fx)), 254.0f));
  int32_t spread_radius_y = int32_t(std::min(std::floor(float(sy) * float(fy)), 254.0f));
  int32_t blur_x = int32_t(std::ceil(float(sx) - float(spread_radius_x)));
  int32_t blur_y = int32_t(std::ceil(float(sy) - float(spread_radius_y)));
  int64_t grow_x = int64_t(spread_radius_x) + blur_x, grow_y = int64_t(spread_radius_y) + blur_y;
  int64_t left = int64_t(source.bounds.left) - grow_x, top = int64_t(source.bounds.top) - grow_y;
  int64_t right = int64_t(source.bounds.right) + grow_x, bottom = int64_t(source.bounds.bottom) + grow_y;
  int64_t width = right - left, height = bottom - top;
  if (left < INT32_MIN || top < INT32_MIN || right > INT32_MAX || bottom > INT32_MAX) return false;
  *r_result = {nullptr, {int32_t(left), int32_t(top), int32_t(right), int32_t(bottom)}, uint32_t(std::max<int64_t>(width, 0))};
  if (source.buffer == nullptr) return true;
  int64_t source_width = int64_t(source.bounds.right) - source.bounds.left;
  int64_t source_height = int64_t(source.bounds.bottom) - source.bounds.top;
  if (source_width <= 0 || source_height <= 0 || width > kZnGEffectMaskMaxExtent ||
      height > kZnGEffectMaskMaxExtent) {
    return false;
  }
  uint64_t area = uint64_t(width) * uint64_t(height);
  uint8_t* first = ZnGEffectMaskAllocate(area);
  uint8_t* second = first != nullptr ? ZnGEffectMaskAllocate(area) : nullptr;
  if (second == nullptr) {
    ZnGEffectMaskFree(first);
    return false;
  }
  const uint8_t* input = source.buffer;
  uint32_t input_row = source.row_length;
  int32_t w = int32_t(source_width), h = int32_t(source_height);
  if (spread_radius_x != 0 || spread_radius_y != 0) {
    ZnGSpreadMask(source.buffer, source.row_length, first, spread_radius_x, spread_radius_y, w, h, &w, &h);
    input = first;
    input_row = uint32_t(w);
  }
  int32_t r[3];
  SplitRadius(blur_x, r);
  w = ZnGBoxBlurPass(r[0], input, input_row, second, w, h, false);
  w = ZnGBoxBlurPass(r[1], second, uint32_t(w), first, w, h, false);
  w = ZnGBoxBlurPass(r[2], first, uint32_t(w), second, w, h, true);
  // The image is now h bytes wide and w rows tall.
  SplitRadius(blur_y, r);
  h = ZnGBoxBlurPass(r[0], second, uint32_t(h), first, h, w, false);
  h = ZnGBoxBlurPass(r[1], first, uint32_t(h), second, h, w, false);
  ZnGBoxBlurPass(r[2], second, uint32_t(h), first, h, w, true);
  ZnGEffectMaskFree(second);
  r_result->buffer = first;
  return true;
}
