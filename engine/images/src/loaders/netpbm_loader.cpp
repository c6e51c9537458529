// Netpbm: P1 to P6 with their tokens (comments anywhere), raw rows of
// bytes, 16-bit samples or bits, samples scaled to 8 bits.
#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "bitmaps/rgb_rows.h"
#include "images/netpbm.h"
#include "loaders/format_loaders.h"
#include "loaders/text_lines.h"

namespace {

// Decodes netpbm pictures into a single frame of opaque 32-bit pixels. LoadHeader takes the magic,
// the size and the largest sample value through Token and Number, and LoadFrames goes on from the
// same reader position, so the header must be read first. Plain kinds get their samples as tokens
// in ReadPlain, raw kinds come in blocks of rows in ReadRaw. ZnNetPBMReadBitmap runs a loader for
// callers that want only the bitmap.
bool IsSpace(int c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

class ZnNetPBMImageLoader : public ZnImageLoader {
 public:
  explicit ZnNetPBMImageLoader(ZnSystemFileHandle* stream) : ZnImageLoader(stream), reader_(stream) {}

  uint32_t GetFormatId() override { return kZnImageFormatNetPBM; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    std::string magic;
    if (!Token(&magic) || magic.size() != 2 || magic[0] != 'P' || magic[1] < '1' || magic[1] > '6') return false;
    kind_ = uint32_t(magic[1] - '0');
    uint32_t width = 0, height = 0;
    if (!Number(&width) || !Number(&height)) return false;
    // P1 and P4 carry no maxval, so maxval_ keeps its initial 1, the largest value of a bit.
    if (kind_ != 1 && kind_ != 4 && !Number(&maxval_)) return false;
    // A maxval of 0 would divide by zero.
    if (width == 0 || height == 0 || maxval_ == 0 || maxval_ >= 65536) return false;
    *r_width = width;
    *r_height = height;
    *r_hot_x = *r_hot_y = 0;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    if (!EnsureHeader()) return false;
    const bool raw = kind_ >= 4;
    const uint32_t samples_per_pixel = (kind_ == 3 || kind_ == 6) ? 3 : 1;
    const uint32_t bits = kind_ == 4 ? 1 : (kind_ == 1 || maxval_ < 256) ? 8 : 16;
    // Rows are padded to whole bytes: a P4 row of 10 pixels takes (10 + 7) / 8 = 2 bytes.
    const uint64_t row_length = (uint64_t{bits} * width_ * samples_per_pixel + 7) / 8;
    // The data must be there before anything is made for it: whole rows of
    // raw data, or a character a sample of plain data.
    const uint64_t needed = raw ? row_length * height_ + 1 : uint64_t{width_} * height_ * samples_per_pixel;
    if (needed > reader_.Remaining()) return false;
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width_, height_, &frames)) return false;
    bool ok = false;
    // The buffers can throw, and unwinding would leak frames; caught here, a failed allocation
    // still reaches the hand-out as ok = false.
    try {
      ok = raw ? ReadRaw(frames[0].bitmap, bits, samples_per_pixel, size_t(row_length))
               : ReadPlain(frames[0].bitmap, samples_per_pixel);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    return ZnImageSingleFrameHandOut(frames, ok, r_frames, r_count);
  }

 private:
  // Blanks, tabs, returns and line feeds separate tokens; a '#' drops the
  // rest of its line. An empty token (the end of the data) fails.
  bool Token(std::string* r_token) {
    r_token->clear();
    for (;;) {
      int c = reader_.Peek();
      if (c < 0) return !r_token->empty();
      if (c == '#') {
        while (reader_.Peek() >= 0 && reader_.Peek() != '\n') reader_.Get();
        continue;
      }
      if (IsSpace(c)) {
        // The separator stays unread. ReadRaw relies on this: it takes that one byte itself, and
        // the next is the first of the rows.
        if (!r_token->empty()) return true;
        reader_.Get();
        continue;
      }
      r_token->push_back(char(reader_.Get()));
      // A 17th character fails, which bounds the string on data that is not text and keeps
      // Number's sum within 64 bits.
      if (r_token->size() > 16) return false;
    }
  }

  // Reads a token as an unsigned decimal. A sign or other non-digit fails, and so does a value
  // over 32 bits, which the cast would wrap: 4294967296 would become 0.
  bool Number(uint32_t* r_value) {
    std::string token;
    if (!Token(&token)) return false;
    uint64_t value = 0;
    for (char c : token) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + uint64_t(c - '0');
    }
    if (value > UINT32_MAX) return false;
    *r_value = uint32_t(value);
    return true;
  }

  // Maps a sample to 0 to 255, rounding down: with a maxval of 15, 7 gives 1785 / 15 = 119. In the
  // bit kinds 1 is black, so 1 gives 0 and 0 gives 255. The value must not exceed maxval_, or 1 -
  // v would wrap.
  uint32_t Scaled(uint32_t v) const {
    if (kind_ == 1 || kind_ == 4) return (1 - v) * 255;
    return v * 255 / maxval_;
  }

  void Put(uint32_t* row, uint32_t x, const uint32_t* samples, uint32_t samples_per_pixel) const {
    if (samples_per_pixel == 3) {
      row[x] = ZnImagePixelMake(255, Scaled(samples[0]), Scaled(samples[1]), Scaled(samples[2]));
    } else {
      const uint32_t grey = Scaled(samples[0]);
      row[x] = ZnImagePixelMake(255, grey, grey, grey);
    }
  }

  bool ReadRaw(ZnImageBitmap* bitmap, uint32_t bits, uint32_t samples_per_pixel, size_t row_length) {
    // Exactly one byte ends the header.
    if (reader_.Get() < 0) return false;
    // Every sample value's 8-bit form, looked up rather than divided.
    std::vector<uint8_t> scaled(bits == 16 ? 65536 : 256);
    // A raw sample above maxval_ counts as maxval_, where ReadPlain refuses it: with a maxval of
    // 100, a byte of 200 becomes 255.
    for (uint32_t v = 0; v < scaled.size(); ++v) scaled[v] = uint8_t(Scaled(v > maxval_ ? maxval_ : v));
    // A block of rows a read.
    const uint32_t rows_a_block = uint32_t(std::clamp<size_t>((size_t(1) << 18) / row_length, 1, height_));
    std::vector<uint8_t> block(row_length * rows_a_block);
    for (uint32_t y = 0; y < height_; ++y) {
      const uint32_t in_block = y % rows_a_block;
      if (in_block == 0 && !reader_.ReadBytes(block.data(), row_length * std::min(rows_a_block, height_ - y))) {
        return false;
      }
      uint32_t* out = ZnImageBitmapRow(bitmap, y);
      const uint8_t* in = block.data() + row_length * in_block;
      if (bits == 1) {
        for (uint32_t x = 0; x < width_; ++x) {
          // The leftmost pixel is the highest bit: x = 10 is in byte 1, shifted down by 5.
          const uint32_t grey = ((in[x / 8] >> (7 - x % 8)) & 1) != 0 ? 0 : 255;
          out[x] = ZnImagePixelMake(255, grey, grey, grey);
        }
      } else if (bits == 8 && samples_per_pixel == 3 && maxval_ == 255) {
        // At a maxval of 255 scaling changes nothing, so the table is not needed.
        ZnImageRowFromRGB(in, width_, out);
      } else if (bits == 8 && samples_per_pixel == 3) {
        for (uint32_t x = 0; x < width_; ++x, in += 3) {
          out[x] = ZnImagePixelMake(255, scaled[in[0]], scaled[in[1]], scaled[in[2]]);
        }
      } else if (bits == 8) {
        for (uint32_t x = 0; x < width_; ++x) {
          const uint32_t grey = scaled[in[x]];
          out[x] = ZnImagePixelMake(255, grey, grey, grey);
        }
      } else {
        // The high byte comes first: 0x01 0x00 is entry 256.
        auto sample = [&](size_t i) { return scaled[uint32_t(in[2 * i]) << 8 | in[2 * i + 1]]; };
        for (uint32_t x = 0; x < width_; ++x) {
          const size_t i = size_t(x) * samples_per_pixel;
          out[x] = samples_per_pixel == 3 ? ZnImagePixelMake(255, sample(i), sample(i + 1), sample(i + 2))
                                          : ZnImagePixelMake(255, sample(i), sample(i), sample(i));
        }
      }
    }
    return true;
  }

  bool ReadPlain(ZnImageBitmap* bitmap, uint32_t samples_per_pixel) {
    const uint32_t maxval = kind_ == 1 ? 1 : maxval_;
    for (uint32_t y = 0; y < height_; ++y) {
      uint32_t* out = ZnImageBitmapRow(bitmap, y);
      for (uint32_t x = 0; x < width_; ++x) {
        uint32_t samples[3] = {};
        for (uint32_t s = 0; s < samples_per_pixel; ++s) {
          if (!Number(&samples[s]) || samples[s] > maxval) return false;
        }
        Put(out, x, samples, samples_per_pixel);
      }
    }
    return true;
  }

  ZnImageTextReader reader_;
  // The digit of the magic: 1 to 3 are plain text, 4 to 6 the raw forms.
  uint32_t kind_ = 0;
  uint32_t maxval_ = 1;
};

}  // namespace

ZnImageLoader* ZnNetPBMImageLoaderCreate(ZnSystemFileHandle* stream) {
  return new (std::nothrow) ZnNetPBMImageLoader(stream);
}

// On failure r_bitmap is left untouched, so a caller that looks at it regardless must set it
// beforehand.
bool ZnNetPBMReadBitmap(ZnSystemFileHandle* stream, ZnImageBitmap** r_bitmap) {
  ZnImageLoader* loader = ZnNetPBMImageLoaderCreate(stream);
  if (loader == nullptr) return false;
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  bool read = loader->TakeFrames(&frames, &count) && count > 0;
  if (read) {
    *r_bitmap = frames[0].bitmap;
    // The caller owns the bitmap now; clearing the pointer keeps it out of the freeing of the
    // frames.
    frames[0].bitmap = nullptr;
  }
  ZnImageBitmapArrayFree(frames, count);
  delete loader;
  return read;
}
