// X window dumps: 25 big-endian header words, the window name, the colour
// entries, then the image; pixels of 1, 4 and 8 bits through the colour
// entries, of 16 and 32 bits through the channel masks.
#include <algorithm>
#include <new>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "loaders/format_loaders.h"
#include "loaders/stream_bytes.h"

namespace {

// Reads an X window dump in stream order and turns it into one 32-bit frame. LoadHeader keeps the
// header words in header_, indexed by the values below, and reads past the window name, so that
// the stream stands at the colour entries. LoadFrames then checks the sizes against the remaining
// data, reads colours and image into memory and converts row by row. Pixels of 1 bit become black
// or white, those of 4 and 8 bits go through the colour entries, and wider ones through a Channel
// for each mask.
enum Word : uint32_t {
  kHeaderSize = 0,
  kVersion = 1,
  kDepth = 3,
  kWidth = 4,
  kHeight = 5,
  kByteOrder = 7,
  kBitsPerPixel = 11,
  kBytesPerLine = 12,
  kRedMask = 14,
  kGreenMask = 15,
  kBlueMask = 16,
  kColorCount = 19,
  kWordCount = 25,
};

// A channel's mask: its first bit and its number of contiguous bits, and
// the channel as 8 bits.
struct Channel {
  uint32_t mask, shift = 0, bits = 0;
  explicit Channel(uint32_t m) : mask(m) {
    // A zero mask has no first set bit to search for; shift and bits stay 0 and Of gives 0.
    if (mask == 0) return;
    while (((mask >> shift) & 1) == 0) ++shift;
    while (shift + bits < 32 && ((mask >> (shift + bits)) & 1) != 0) ++bits;
  }
  // Scales by shifting alone. The mask 0xF800 has shift 11 and 5 bits, so a full channel of 31
  // becomes 31 << 3 = 248, not 255. Channels wider than 8 bits lose their low bits.
  uint32_t Of(uint32_t value) const {
    uint32_t v = (value & mask) >> shift;
    return (bits >= 8 ? v >> (bits - 8) : v << (8 - bits)) & 0xFF;
  }
};

class ZnXWDImageLoader : public ZnImageLoader {
 public:
  using ZnImageLoader::ZnImageLoader;

  uint32_t GetFormatId() override { return kZnImageFormatXWD; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    uint8_t bytes[kWordCount * 4];
    if (!ZnImageReadBytes(stream_, bytes, sizeof bytes)) return false;
    for (uint32_t i = 0; i < kWordCount; ++i) header_[i] = ZnImageBE32(bytes + 4 * i);
    const uint32_t header_size = header_[kHeaderSize];
    // The header size covers the 100 bytes of the 25 words and the name, so these bounds leave a
    // name of 0 to 256 bytes, which is what the name buffer holds.
    if (header_[kVersion] != 7 || header_[kColorCount] > 256 || header_size < 100 || header_size > 356) return false;
    uint8_t name[256];
    const uint32_t name_length = header_size - 100;
    // The whole name field is read, even past its terminating zero, because the colour entries
    // begin after it.
    if (!ZnImageReadBytes(stream_, name, name_length)) return false;
    uint32_t length = 0;
    while (length < name_length && name[length] != 0) ++length;
    ZnStringRef string = nullptr;
    if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(name), length, &string)) return false;
    *r_width = header_[kWidth];
    *r_height = header_[kHeight];
    *r_hot_x = *r_hot_y = 0;
    *r_name = string;
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    // Must come first: header_ is all zeros until LoadHeader has filled it.
    if (!EnsureHeader()) return false;
    const uint32_t bits = header_[kBitsPerPixel];
    // The depth matters only for the plane count of 1-bit dumps, where 24 counts as 32.
    const uint32_t depth = header_[kDepth] == 24 ? 32 : header_[kDepth];
    const uint64_t per_line = header_[kBytesPerLine];
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 32) return false;
    // A line must hold its pixels rounded up to whole bytes: 10 pixels of 1 bit need (10 + 7) / 8
    // = 2. The conversion below relies on this to stay within the line; padding beyond it is
    // allowed.
    if (per_line < (uint64_t{width_} * bits + 7) / 8) return false;
    // A bitmap dump holds a plane for each bit of depth (at least the one
    // that is read).
    const uint64_t image_bytes = per_line * height_ * (bits == 1 && depth > 1 ? depth : 1);
    // At most 256 * 12 = 3072 bytes, so the 32-bit cast of the read below loses nothing.
    const uint64_t entry_bytes = uint64_t{header_[kColorCount]} * 12;
    if (entry_bytes + image_bytes > ZnImageStreamRemaining(stream_) || image_bytes > SIZE_MAX / 2) return false;
    std::vector<uint32_t> colors;
    std::vector<uint8_t> image;
    try {
      // The extra byte keeps the vector from being empty when there are no colour entries, as
      // data() may then be null.
      std::vector<uint8_t> entries(size_t(entry_bytes) + 1);
      if (!ZnImageReadBytes(stream_, entries.data(), uint32_t(entry_bytes))) return false;
      for (uint32_t i = 0; i < header_[kColorCount]; ++i) {
        const uint8_t* e = entries.data() + 12 * i;
        // An entry is a 4-byte pixel value and three 16-bit big-endian channels; bytes 4, 6 and 8
        // are the high bytes of red, green and blue.
        colors.push_back(ZnImagePixelMake(255, e[4], e[6], e[8]));
      }
      image.resize(size_t(image_bytes) + 1);
    } catch (const std::bad_alloc&) {
      return false;
    }
    for (uint64_t at = 0; at < image_bytes;) {
      // The read's count has 32 bits, so larger images come in steps of at most 1 GiB.
      const uint32_t step = uint32_t(std::min<uint64_t>(image_bytes - at, 1u << 30));
      if (!ZnImageReadBytes(stream_, image.data() + at, step)) return false;
      at += step;
    }
    // Created only after the data has been read, so the failures above have no frame to give back.
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width_, height_, &frames)) return false;
    const Channel red(header_[kRedMask]), green(header_[kGreenMask]), blue(header_[kBlueMask]);
    const bool msb_first = header_[kByteOrder] != 0;
    // An index beyond the colour entries gives opaque black instead of reading past the vector.
    auto color = [&](uint32_t index) { return index < colors.size() ? colors[index] : 0xFF000000u; };
    for (uint32_t y = 0; y < height_; ++y) {
      const uint8_t* line = image.data() + size_t(per_line) * y;
      uint32_t* out = ZnImageBitmapRow(frames[0].bitmap, y);
      for (uint32_t x = 0; x < width_; ++x) {
        switch (bits) {
          case 1:
            // The leftmost pixel is the highest bit. Only the first plane is converted, and the
            // colour entries are not used.
            out[x] = (line[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
            break;
          case 4:
            // The even pixel is in the low half: the byte 0x21 gives index 1, then index 2.
            out[x] = color(x % 2 == 0 ? line[x / 2] & 0x0F : line[x / 2] >> 4);
            break;
          case 8:
            out[x] = color(line[x]);
            break;
          case 16: {
            const uint32_t value = ZnImageLE16(line + 2 * size_t(x));
            out[x] = ZnImagePixelMake(255, red.Of(value), green.Of(value), blue.Of(value));
            break;
          }
          default: {
            // By the dump's byte order and masks.
            const uint8_t* p = line + 4 * size_t(x);
            const uint32_t value = msb_first ? ZnImageBE32(p) : ZnImageLE32(p);
            out[x] = ZnImagePixelMake(255, red.Of(value), green.Of(value), blue.Of(value));
            break;
          }
        }
      }
    }
    return ZnImageSingleFrameHandOut(frames, true, r_frames, r_count);
  }

 private:
  uint32_t header_[kWordCount] = {};
};

}  // namespace

ZnImageLoader* ZnXWDImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnXWDImageLoader(stream); }
