// BMP files: the file and info headers of every size, the colour table,
// then the rows (bottom up unless the height is negative) as palette
// indices, 24 or 32-bit pixels, bit fields, or RLE8 and RLE4 records.
// Fields are little-endian. The pixels are read from the header's data
// offset.
#include <cstring>
#include <new>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "loaders/format_loaders.h"
#include "loaders/stream_bytes.h"

namespace {

// Decodes a BMP stream into a single frame. LoadHeader reads the headers into the fields, and
// LoadFrames then checks the depth, reads the colour table, moves on to the pixels and decodes
// them as plain rows or as run-length records. The stream is read forwards, so these steps must
// keep this order, and position_ counts the bytes consumed so that the data offset can be reached
// by skipping. Both decoders place rows through RowOf, which hides the file's row direction.
enum : uint32_t { kCompressionNone = 0, kCompressionRLE8 = 1, kCompressionRLE4 = 2, kCompressionBitFields = 3 };

// One channel of a bit-field mask: where it starts and its largest value,
// scaled to 8 bits whatever its width.
struct Channel {
  uint32_t mask = 0;
  uint32_t shift = 0;
  uint64_t max = 1;
  explicit Channel(uint32_t m = 0) : mask(m) {
    // An empty mask keeps max at 1, so Of gives 0 and does not divide by zero.
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    max = mask >> shift;
  }
  // For mask 0x03E0 the shift is 5 and max is 31, so a field of 16 gives 16 × 255 / 31 = 131. The
  // product needs 64 bits because a mask may be up to 32 bits wide.
  uint32_t Of(uint32_t value) const { return uint32_t(uint64_t((value & mask) >> shift) * 255 / max); }
};

class ZnBMPImageLoader : public ZnImageLoader {
 public:
  using ZnImageLoader::ZnImageLoader;

  uint32_t GetFormatId() override { return kZnImageFormatBMP; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    // The 14 bytes of the file header and the first 4 of the info header, which hold its size and
    // decide how the rest is laid out.
    uint8_t file[18];
    if (!ZnImageReadBytes(stream_, file, sizeof file)) return false;
    const int32_t hot_x = int16_t(ZnImageLE16(file + 6)), hot_y = int16_t(ZnImageLE16(file + 8));
    data_offset_ = ZnImageLE32(file + 10);
    header_size_ = ZnImageLE32(file + 14);
    position_ = 18;
    int64_t width = 0, height = 0;
    uint32_t planes = 0;
    // The 12-byte header has unsigned 16-bit sizes and no compression field, so compression_ stays
    // 0; its table entries take 3 bytes.
    if (header_size_ == 12) {
      uint8_t info[8];
      if (!Read(info, sizeof info)) return false;
      width = ZnImageLE16(info);
      height = ZnImageLE16(info + 2);
      planes = ZnImageLE16(info + 4);
      bit_count_ = ZnImageLE16(info + 6);
      os2_ = true;
    } else if (header_size_ == 40 || header_size_ == 52 || header_size_ == 56 || header_size_ == 108 ||
               header_size_ == 124) {
      uint8_t info[52];
      // The size field is already read, so offsets in info are 4 less than in the header. 52 bytes
      // reach to the end of the alpha mask; what a longer header adds is skipped.
      const uint32_t wanted = header_size_ >= 56 ? 52 : header_size_ - 4;
      if (!Read(info, wanted)) return false;
      width = int32_t(ZnImageLE32(info));
      height = int32_t(ZnImageLE32(info + 4));
      planes = ZnImageLE16(info + 8);
      bit_count_ = ZnImageLE16(info + 10);
      compression_ = ZnImageLE32(info + 12);
      colors_used_ = ZnImageLE32(info + 28);
      if (header_size_ >= 52) {
        red_ = ZnImageLE32(info + 36);
        green_ = ZnImageLE32(info + 40);
        blue_ = ZnImageLE32(info + 44);
      }
      if (header_size_ >= 56) alpha_ = ZnImageLE32(info + 48);
      if (header_size_ > 56 && !Skip(header_size_ - 56)) return false;
      // With a 40-byte header the masks follow it as 12 separate bytes. Reading them here also
      // moves position_ to the start of any colour table.
      if (compression_ == kCompressionBitFields && header_size_ == 40) {
        uint8_t masks[12];
        if (!Read(masks, sizeof masks)) return false;
        red_ = ZnImageLE32(masks);
        green_ = ZnImageLE32(masks + 4);
        blue_ = ZnImageLE32(masks + 8);
      }
      if (height < 0) {
        // The height is held in 64 bits, so negating even -2147483648 does not overflow.
        height = -height;
        top_down_ = true;
      }
    } else {
      return false;
    }
    if (planes != 1 || compression_ > kCompressionBitFields || width <= 0) return false;
    if (!ZnImageSizeIsWithinLimits(uint64_t(width), uint64_t(height))) return false;
    width_read_ = uint32_t(width);
    height_read_ = uint32_t(height);
    *r_width = width_read_;
    *r_height = height_read_;
    *r_hot_x = hot_x;
    *r_hot_y = hot_y;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    if (!EnsureHeader()) return false;
    // Compression 0 with 16 bits is 5-5-5 bit fields without alpha.
    if (compression_ == kCompressionNone && bit_count_ == 16) {
      // From here on 16-bit pixels always go the bit-field way. This must come before CheckDepth,
      // which refuses 16 bits without compression.
      compression_ = kCompressionBitFields;
      red_ = 0x7C00;
      green_ = 0x03E0;
      blue_ = 0x001F;
      alpha_ = 0;
    }
    if (!CheckDepth()) return false;
    std::vector<uint32_t> table;
    if (bit_count_ <= 8 && !ReadTable(&table)) return false;
    if (!MoveToPixels()) return false;
    // Rows are padded to 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4 words, or
    // 16 bytes.
    const uint64_t row_bytes = (uint64_t{bit_count_} * width_read_ + 31) / 32 * 4;
    // Tested before the bitmap is allocated, so a short file cannot ask for a large one.
    // Run-length data has no size known in advance and is left to fail while reading.
    if ((compression_ == kCompressionNone || compression_ == kCompressionBitFields) &&
        row_bytes * height_read_ > ZnImageStreamRemaining(stream_)) {
      return false;
    }
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width_read_, height_read_, &frames)) return false;
    ZnImageBitmap* bitmap = frames[0].bitmap;
    // Run-length records may skip pixels, and those must come out clear.
    std::memset(bitmap->pixels, 0, size_t(bitmap->stride) * bitmap->height);
    bool read = false;
    try {
      if (compression_ == kCompressionRLE8 || compression_ == kCompressionRLE4) {
        read = ReadRunLengths(bitmap, table);
        bitmap->has_transparency = true;
        ZnImageBitmapCheckTransparency(bitmap);
      } else {
        read = ReadRows(bitmap, table, uint32_t(row_bytes));
      }
    } catch (const std::bad_alloc&) {
      // Caught here because the frame already exists and still has to go through the hand-out
      // below, which is told that reading failed.
      read = false;
    }
    return ZnImageSingleFrameHandOut(frames, read, r_frames, r_count);
  }

 private:
  bool Read(void* buffer, uint32_t count) {
    if (!ZnImageReadBytes(stream_, buffer, count)) return false;
    // Counts successful reads alone; MoveToPixels works out its distance from this.
    position_ += count;
    return true;
  }
  bool Skip(uint64_t count) {
    uint8_t scratch[256];
    while (count > 0) {
      uint32_t step = uint32_t(count < sizeof scratch ? count : sizeof scratch);
      if (!Read(scratch, step)) return false;
      count -= step;
    }
    return true;
  }

  bool CheckDepth() const {
    switch (compression_) {
      case kCompressionNone:
        return bit_count_ == 1 || bit_count_ == 2 || bit_count_ == 4 || bit_count_ == 8 || bit_count_ == 24 ||
               bit_count_ == 32;
      case kCompressionRLE8:
        return bit_count_ == 8;
      case kCompressionRLE4:
        return bit_count_ == 4;
      // Just bit fields arrive here, since LoadHeader refuses larger compression values.
      default:
        return bit_count_ == 16 || bit_count_ == 32;
    }
  }

  // The colour table: "colours used" entries (at most 2^bits), or 2^bits.
  bool ReadTable(std::vector<uint32_t>* table) {
    const uint32_t full = 1u << bit_count_;
    // With 4 bits the full table has 16 entries. A count of 10 reads 10, while 0 or 300 reads 16.
    const uint32_t count = colors_used_ == 0 || colors_used_ > full ? full : colors_used_;
    const uint32_t entry = os2_ ? 3 : 4;
    if (uint64_t{count} * entry > ZnImageStreamRemaining(stream_)) return false;
    std::vector<uint8_t> bytes(size_t(count) * entry);
    if (!Read(bytes.data(), uint32_t(bytes.size()))) return false;
    for (uint32_t i = 0; i < count; ++i) {
      const uint8_t* e = bytes.data() + size_t(i) * entry;
      table->push_back(ZnImagePixelMake(255, e[2], e[1], e[0]));
    }
    return true;
  }

  // The pixels start at the header's offset; an offset inside the headers
  // (0 from careless writers) leaves them right after the table.
  bool MoveToPixels() {
    if (data_offset_ <= position_) return true;
    return Skip(data_offset_ - position_);
  }

  uint32_t* RowOf(ZnImageBitmap* bitmap, uint32_t file_row) const {
    // In a bottom-up file of height 10, file row 0 is bitmap row 9.
    return ZnImageBitmapRow(bitmap, top_down_ ? file_row : bitmap->height - 1 - file_row);
  }

  bool ReadRows(ZnImageBitmap* bitmap, const std::vector<uint32_t>& table, uint32_t row_bytes) {
    std::vector<uint8_t> row(row_bytes);
    const Channel red(red_), green(green_), blue(blue_), alpha(alpha_);
    for (uint32_t file_row = 0; file_row < bitmap->height; ++file_row) {
      if (!Read(row.data(), row_bytes)) return false;
      uint32_t* out = RowOf(bitmap, file_row);
      for (uint32_t x = 0; x < bitmap->width; ++x) {
        if (bit_count_ <= 8) {
          const uint32_t bit = x * bit_count_;
          // The leftmost pixel sits in the highest bits. With 4 bits and x = 3, bit is 12, so the
          // index is the low half of row[1], shifted by 8 - 4 - 4 = 0.
          const uint32_t index = (row[bit / 8] >> (8 - bit_count_ - bit % 8)) & ((1u << bit_count_) - 1);
          // A short table can leave indices without a colour; they become clear, which is why
          // paletted bitmaps are checked for transparency below.
          out[x] = index < table.size() ? table[index] : 0;
        } else if (compression_ == kCompressionBitFields) {
          const uint32_t value = bit_count_ == 16 ? ZnImageLE16(row.data() + 2 * x) : ZnImageLE32(row.data() + 4 * x);
          out[x] = ZnImagePixelMake(alpha_ != 0 ? alpha.Of(value) : 255, red.Of(value), green.Of(value), blue.Of(value));
        } else {
          // In 32-bit pixels without bit fields the fourth byte is ignored.
          const uint8_t* p = row.data() + size_t(x) * (bit_count_ / 8);
          out[x] = ZnImagePixelMake(255, p[2], p[1], p[0]);
        }
      }
    }
    if (bit_count_ <= 8 || (compression_ == kCompressionBitFields && alpha_ != 0)) {
      bitmap->has_transparency = true;
      ZnImageBitmapCheckTransparency(bitmap);
    }
    return true;
  }

  // RLE8 and RLE4: byte pairs of runs, line ends, deltas and absolute runs;
  // pixels that no record sets stay 0.
  bool ReadRunLengths(ZnImageBitmap* bitmap, const std::vector<uint32_t>& table) {
    const bool four = compression_ == kCompressionRLE4;
    uint64_t x = 0, row = 0;
    auto put = [&](uint32_t index) {
      // x moves on even when nothing is stored, so a run past the right edge is dropped and does
      // not spill into the next row.
      if (index < table.size() && x < bitmap->width && row < bitmap->height) RowOf(bitmap, uint32_t(row))[x] = table[index];
      ++x;
    };
    std::vector<uint8_t> absolute;
    for (;;) {
      uint8_t pair[2];
      // Data that ends before the end record counts as a failure. Each record takes at least two
      // bytes, so the loop ends with the stream at the latest.
      if (!Read(pair, 2)) return false;
      const uint32_t n = pair[0], v = pair[1];
      if (n > 0) {
        // An RLE4 run alternates the two halves of its byte: n = 5 and v = 0x37 give 3, 7, 3, 7,
        // 3.
        for (uint32_t i = 0; i < n; ++i) put(four ? (i % 2 == 0 ? v >> 4 : v & 0x0F) : v);
        continue;
      }
      if (v == 0) {
        ++row;
        x = 0;
      } else if (v == 1) {
        return true;
      } else if (v == 2) {
        uint8_t delta[2];
        if (!Read(delta, 2)) return false;
        // A delta moves right and onwards in file rows, leaving the pixels between untouched.
        x += delta[0];
        row += delta[1];
      } else {
        // v indices, padded to an even number of bytes.
        const uint32_t bytes = four ? ((v + 1) / 2 + 1) & ~1u : v + (v & 1);
        // Five indices take 6 bytes in RLE8; in RLE4 they fill 3 bytes and are padded to 4.
        absolute.resize(bytes);
        if (!Read(absolute.data(), bytes)) return false;
        for (uint32_t i = 0; i < v; ++i) put(four ? (i % 2 == 0 ? absolute[i / 2] >> 4 : absolute[i / 2] & 0x0F) : absolute[i]);
      }
    }
  }

  uint64_t position_ = 0;
  uint32_t data_offset_ = 0;
  uint32_t header_size_ = 0;
  uint32_t width_read_ = 0;
  uint32_t height_read_ = 0;
  uint32_t bit_count_ = 0;
  uint32_t compression_ = kCompressionNone;
  uint32_t colors_used_ = 0;
  // Masks as the header gives them, or the 5-5-5 set from LoadFrames. An alpha mask of 0 means
  // opaque pixels.
  uint32_t red_ = 0, green_ = 0, blue_ = 0, alpha_ = 0;
  bool top_down_ = false;
  bool os2_ = false;
};

}  // namespace

// Gives null when memory runs out.
ZnImageLoader* ZnBMPImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnBMPImageLoader(stream); }
