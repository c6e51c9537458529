// XBM: define lines for the size and hot spot, then the "_bits[] = {" line,
// then hexadecimal bytes, each row's bits least significant first: a set
// bit white, a clear one black.
#include <cstdlib>
#include <new>

#include "foundation/string.h"
#include "foundation/value.h"
#include "loaders/define_lines.h"
#include "loaders/format_loaders.h"
#include "loaders/text_lines.h"

namespace {

class ZnXBMImageLoader : public ZnImageLoader {
 public:
  explicit ZnXBMImageLoader(ZnSystemFileHandle* stream) : ZnImageLoader(stream), reader_(stream) {}

  uint32_t GetFormatId() override { return kZnImageFormatXBM; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    std::string line, prefix;
    bool have_prefix = false;
    int32_t width = 0, height = 0, hot_x = 0, hot_y = 0;
    for (;;) {
      if (!reader_.ReadLine(&line)) return false;
      if (line.empty() || line[0] != '#') break;
      std::string symbol_prefix;
      ZnImageDefine meaning = ZnImageDefine::kNone;
      int32_t value = 0;
      if (!ZnImageParseDefineLine(line, &symbol_prefix, &meaning, &value)) return false;
      if (meaning == ZnImageDefine::kNone) continue;
      // The first known symbol fixes the prefix.
      if (!have_prefix) {
        prefix = symbol_prefix;
        have_prefix = true;
      } else if (symbol_prefix != prefix) {
        continue;
      }
      switch (meaning) {
        case ZnImageDefine::kWidth:
          width = value;
          hot_x = value / 2;
          break;
        case ZnImageDefine::kHeight:
          height = value;
          hot_y = value / 2;
          break;
        case ZnImageDefine::kXHot:
          hot_x = value;
          break;
        case ZnImageDefine::kYHot:
          hot_y = value;
          break;
        default:
          break;
      }
    }
    if (line.find(prefix + "_bits[] = {") == std::string::npos || width <= 0 || height <= 0) return false;
    ZnStringRef name = nullptr;
    if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(prefix.data()), uint32_t(prefix.size()),
                                       &name)) {
      return false;
    }
    *r_width = uint32_t(width);
    *r_height = uint32_t(height);
    *r_hot_x = hot_x;
    *r_hot_y = hot_y;
    *r_name = name;
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    if (!EnsureHeader()) return false;
    // At least a digit and a separator a byte must remain.
    const uint64_t row_bytes = (uint64_t{width_} + 7) / 8;
    if (row_bytes * height_ > reader_.Remaining()) return false;
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width_, height_, &frames)) return false;
    ZnImageBitmap* bitmap = frames[0].bitmap;
    bool ok = true;
    try {
      for (uint32_t y = 0; ok && y < height_; ++y) {
        uint32_t* row = ZnImageBitmapRow(bitmap, y);
        for (uint64_t b = 0; ok && b < row_bytes; ++b) {
          uint8_t byte = 0;
          ok = NextByte(&byte);
          for (uint32_t bit = 0; ok && bit < 8 && b * 8 + bit < width_; ++bit) {
            row[b * 8 + bit] = (byte >> bit) & 1 ? 0xFFFFFFFFu : 0xFF000000u;
          }
        }
      }
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    return ZnImageSingleFrameHandOut(frames, ok, r_frames, r_count);
  }

 private:
  // The next hexadecimal number, reading lines until one is found; one
  // character after it (the separator) is skipped.
  bool NextByte(uint8_t* r_byte) {
    for (;;) {
      if (at_ < line_.size()) {
        const char* start = line_.c_str() + at_;
        char* end = nullptr;
        unsigned long value = std::strtoul(start, &end, 16);
        if (end != start) {
          at_ += size_t(end - start);
          if (at_ < line_.size()) ++at_;
          *r_byte = uint8_t(value);
          return true;
        }
      }
      // Whole lines, so that a number is never cut by a buffer's end.
      if (!reader_.ReadLine(&line_)) return false;
      at_ = 0;
    }
  }

  ZnImageTextReader reader_;
  std::string line_;
  size_t at_ = 0;
};

}  // namespace

ZnImageLoader* ZnXBMImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnXBMImageLoader(stream); }
