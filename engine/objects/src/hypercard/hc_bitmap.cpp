/*
 * Unpacks BMAP blocks into 1-bit pictures. ZnHCParseBitmap reads the header, charges the memory
 * both pictures need against the import's budget, and then runs ZnHCDecodeBitmap for the mask and
 * after it for the image. The decoder is a loop over opcodes that write runs of bytes or whole
 * rows to Output, with a row mode, a repeat count and a pattern index as its state. The pattern
 * bytes belong to the caller, so the order in which pictures are decoded affects the result.
 */
#include "hypercard/hc_bitmap.h"

#include "hypercard/hc_status.h"

namespace {

constexpr int32_t kLargestSide = 8192;

// Bit k of the result is the XOR of bit k and every bit above it.
uint8_t RunningXor(uint8_t x, int step) {
  // For 0x80, step 1 gives 0xFF and step 2 gives 0xAA, as only every second bit below the top one
  // then sees it.
  uint8_t result = 0;
  for (int bit = 7; bit >= 0; --bit) {
    int value = 0;
    for (int above = bit; above <= 7; above += step) value ^= (x >> above) & 1;
    result |= uint8_t(value << bit);
  }
  return result;
}

struct XorTables {
  uint8_t one[256];
  uint8_t two[256];
  XorTables() {
    for (int x = 0; x < 256; ++x) {
      one[x] = RunningXor(uint8_t(x), 1);
      two[x] = RunningXor(uint8_t(x), 2);
    }
  }
};

const XorTables& Tables() {
  static const XorTables tables;
  return tables;
}

void XorWithRow(uint8_t* row, const uint8_t* other, uint32_t row_bytes) {
  for (uint32_t i = 0; i < row_bytes; ++i) row[i] ^= other[i];
}

// Transforms the completed row number `row` by the row mode.
void TransformRow(uint8_t* buffer, uint32_t row_bytes, size_t row, uint8_t mode) {
  uint8_t* p = buffer + row * row_bytes;
  switch (mode) {
    case 0x88:
      // The first row stays as it is in this mode. Later rows change in place from left to right,
      // so each byte is combined with one that is already transformed.
      if (row > 0)
        for (uint32_t i = 2; i < row_bytes; ++i) p[i] ^= p[i - 2];
      break;
    case 0x8A:
      if (row > 0) XorWithRow(p, p - row_bytes, row_bytes);
      break;
    case 0x8B:
      if (row > 1) XorWithRow(p, p - 2 * row_bytes, row_bytes);
      break;
    case 0x8C:
    case 0x8D: {
      uint8_t carry = 0;
      for (uint32_t i = 0; i < row_bytes; ++i) {
        p[i] = Tables().one[p[i] ^ carry];
        // The last pixel of the finished byte becomes the top bit of the next lookup, which
        // carries the running XOR over the byte boundary.
        carry = uint8_t(p[i] << 7);
      }
      if (mode == 0x8D && row > 0) XorWithRow(p, p - row_bytes, row_bytes);
      break;
    }
    case 0x8E: {
      uint8_t carry = 0;
      for (uint32_t i = 0; i < row_bytes; ++i) {
        p[i] = Tables().two[p[i] ^ carry];
        // With step 2 odd and even pixels run separately, so the last two pixels carry over
        // instead of one.
        carry = uint8_t(p[i] << 6);
      }
      if (row > 1) XorWithRow(p, p - 2 * row_bytes, row_bytes);
      break;
    }
    case 0x8F:
      if (row > 0)
        for (uint32_t i = 1; i < row_bytes; ++i) p[i] ^= p[i - 1];
      break;
    default:
      break;
  }
}

// The output: room for the image and 64 rows more; writes beyond that room
// are counted but dropped, so one opcode can never write past the buffer.
class Output {
 public:
  Output(uint32_t row_bytes, int32_t height)
      : row_bytes_(row_bytes), end_(size_t(row_bytes) * size_t(height)), bytes_(size_t(row_bytes) * (size_t(height) + 64)) {}

  void Put(uint8_t byte) {
    if (position_ < bytes_.size()) bytes_[position_] = byte;
    ++position_;
  }
  // The byte `back` bytes before the output position; rows above the first are zero.
  uint8_t Before(size_t back) const {
    if (position_ < back) return 0;
    size_t at = position_ - back;
    return at < bytes_.size() ? bytes_[at] : 0;
  }
  size_t position() const { return position_; }
  size_t end() const { return end_; }
  size_t row() const { return row_bytes_ == 0 ? 0 : position_ / row_bytes_; }
  // The upper bound matters to TransformRow, which writes straight into the buffer: the row just
  // completed must lie wholly inside it.
  bool AtRowEnd() const { return row_bytes_ != 0 && position_ != 0 && position_ % row_bytes_ == 0 && position_ <= bytes_.size(); }
  std::vector<uint8_t>& bytes() { return bytes_; }

 private:
  uint32_t row_bytes_;
  size_t end_;
  size_t position_ = 0;
  std::vector<uint8_t> bytes_;
};

}  // namespace

ZnHCBits ZnHCDecodeBitmap(int32_t width, int32_t height, ZnHCBytes data, ZnHCPatternBytes& patterns) {
  ZnHCBits result;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return result;
  // Rows are padded to whole groups of four bytes: a width of 33 gives 64 / 8 = 8 bytes.
  uint32_t row_bytes = uint32_t((width + 31) / 8) & ~3u;
  result.width = width;
  result.height = height;
  result.row_bytes = row_bytes;
  Output out(row_bytes, height);

  size_t in = 0;
  auto next = [&](uint8_t& r_byte) {
    if (in >= data.size) return false;
    r_byte = data.data[in++];
    return true;
  };
  auto ran_out = [&]() { ZnHCImportReport("Error: BMAP data ends at offset %zu, line %zu", in, out.row()); };
  auto copy = [&](size_t count) {
    for (size_t i = 0; i < count; ++i) {
      uint8_t byte;
      if (!next(byte)) return false;
      out.Put(byte);
    }
    return true;
  };
  auto fill = [&](size_t count, uint8_t byte) {
    for (size_t i = 0; i < count; ++i) out.Put(byte);
  };

  uint32_t repeat = 1;
  uint8_t mode = 0x89;
  unsigned pattern = 0;
  bool stopped = false;
  while (!stopped && out.position() < out.end()) {
    uint8_t op;
    if (!next(op) || (op == 0 && !next(op))) {
      ran_out();
      break;
    }
    if (op < 0x80 || op >= 0xC0) {
      // Below 0x80 the low digit counts zeros and the high digit the literal bytes after them:
      // 0x23 writes three zeros, then copies two bytes. 0xC1 copies 8 bytes and 0xE1 writes 16
      // zeros.
      bool complete = op < 0x80 ? (fill(op & 0x0F, 0), copy(op >> 4)) : op < 0xE0 ? copy(size_t(op & 0x1F) * 8)
                                                                                  : (fill(size_t(op & 0x1F) * 16, 0), true);
      if (!complete) {
        ran_out();
        break;
      }
      if (out.AtRowEnd()) TransformRow(out.bytes().data(), row_bytes, out.row() - 1, mode);
      continue;
    }
    switch (op) {
      case 0x80:
        if (!copy(row_bytes)) {
          ran_out();
          stopped = true;
        }
        break;
      case 0x81:
        fill(size_t(repeat) * row_bytes, 0);
        break;
      case 0x82:
        fill(size_t(repeat) * row_bytes, 0xFF);
        break;
      case 0x83:
      case 0x84:
        // 0x83 replaces the current pattern byte before filling, while 0x84 uses the one already
        // there. The index moves on by one with each row written.
        if (op == 0x83 && !next(patterns.bytes[pattern])) {
          ran_out();
          stopped = true;
          break;
        }
        for (uint32_t r = 0; r < repeat; ++r) {
          fill(row_bytes, patterns.bytes[pattern]);
          pattern = (pattern + 1) & 7;
        }
        break;
      case 0x85:
      case 0x86: {
        size_t back = size_t(row_bytes) * (op == 0x85 ? 1 : 2);
        // Reading byte by byte lets later rows copy rows written by this same opcode, so 0x85 with
        // a repeat of 3 gives three copies of the row above.
        for (size_t i = 0; i < size_t(repeat) * row_bytes; ++i) out.Put(out.Before(back));
        break;
      }
      default:
        if (op == 0x87 || (op >= 0x90 && op <= 0x9F)) {
          ZnHCImportReport("Unknown BMAP opcode %x at offset %zu, line %zu", op, in, out.row());
          stopped = true;
        } else if (op >= 0x88 && op <= 0x8F) {
          mode = op;
        }
        break;
    }
    // 0xA3 sets the count to 3 for a following row opcode, and the other opcodes that get here put
    // it back to 1.
    repeat = op >= 0xA0 ? op & 0x1F : 1;
  }
  if (out.position() > out.end())
    ZnHCImportReport("Error: ran off end of image at offset %zu line %zu", in, out.row());
  // Cuts off the spare rows. Output starts out zeroed, so rows never reached after an early stop
  // are blank.
  result.bits.assign(out.bytes().begin(), out.bytes().begin() + ptrdiff_t(out.end()));
  return result;
}

namespace {

bool ReadRect(ZnHCBytes block, size_t offset, ZnHCRect& r_rect) {
  uint16_t top, left, bottom, right;
  if (!block.U16(offset, top) || !block.U16(offset + 2, left) || !block.U16(offset + 4, bottom) ||
      !block.U16(offset + 6, right))
    return false;
  r_rect = {top, left, bottom, right};
  return true;
}

// The width from the left edge rounded down to 32 pixels, rounded up to 32.
int32_t BitmapWidth(const ZnHCRect& rect) {
  // For left 40 and right 100 the left edge becomes 32 and the width 68, which rounds up to 96.
  int32_t left = rect.left & ~31;
  int32_t width = rect.right - left;
  return width <= 0 ? 0 : (width + 31) & ~31;
}

int32_t BitmapHeight(const ZnHCRect& rect) { return rect.bottom - rect.top; }

// The bytes the decoder works in for a picture of that size.
size_t DecodedBytes(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0) return 0;
  // Must match what Output allocates, spare rows included, or the import's budget would count the
  // wrong amount.
  return size_t((width + 31) / 8 & ~3) * (size_t(height) + 64);
}

}  // namespace

bool ZnHCParseBitmap(ZnHCBytes block, uint8_t version, ZnHCPatternBytes& patterns, size_t& r_bytes_left,
                     ZnHCBitmapRecord& r_bitmap) {
  // From version 2 on, the rectangles, the mask size and the picture data sit four bytes further
  // into the block.
  bool two = version >= 2;
  uint32_t mask_size;
  if (!block.U32(8, r_bitmap.id) || !ReadRect(block, two ? 32 : 28, r_bitmap.mask_rect) ||
      !ReadRect(block, two ? 40 : 36, r_bitmap.image_rect) || !block.U32(two ? 56 : 52, mask_size))
    return false;
  size_t start = two ? 64 : 60;
  if (start > block.size) return false;
  int32_t mask_width = BitmapWidth(r_bitmap.mask_rect), mask_height = BitmapHeight(r_bitmap.mask_rect);
  int32_t image_width = BitmapWidth(r_bitmap.image_rect), image_height = BitmapHeight(r_bitmap.image_rect);
  if (mask_width > kLargestSide || mask_height > kLargestSide || image_width > kLargestSide ||
      image_height > kLargestSide) {
    ZnHCImportReport("Error: bitmap %u is too large", r_bitmap.id);
    return false;
  }
  size_t needed = (mask_size != 0 ? DecodedBytes(mask_width, mask_height) : 0) + DecodedBytes(image_width, image_height);
  if (needed > r_bytes_left) {
    ZnHCImportReport("Error: bitmap %u is too large", r_bitmap.id);
    return false;
  }
  r_bytes_left -= needed;
  ZnHCBytes rest = block.Slice(start, block.size - start);
  if (mask_size != 0 && mask_width > 0 && mask_height > 0) {
    r_bitmap.has_mask = true;
    r_bitmap.mask = ZnHCDecodeBitmap(mask_width, mask_height, rest, patterns);
  }
  if (image_width > 0 && image_height > 0) {
    r_bitmap.has_image = true;
    // A mask size beyond the rest of the block leaves the image no data; the decoder then reports
    // that and returns a blank picture.
    ZnHCBytes image_data = mask_size <= rest.size ? rest.Slice(mask_size, rest.size - mask_size) : ZnHCBytes{};
    r_bitmap.image = ZnHCDecodeBitmap(image_width, image_height, image_data, patterns);
  }
  return true;
}
