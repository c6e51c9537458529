// GIF through giflib: the screen size as the header, then every image
// composed onto a canvas of the screen's size (disposal, transparency,
// colour maps, delays), one full-canvas frame per image.
//
// The records are read here one by one as giflib's slurp would read them,
// so that each image's size is checked against the limits before its
// pixels are drawn, and each row goes onto the canvas as it is decoded.
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "loaders/format_loaders.h"

namespace {

// giflib asks for a byte count and then a block of at most 255 bytes at a
// time: its reads come out of a buffer of the stream's bytes, filled a
// large piece at a time.
struct BufferedInput {
  ZnSystemFileHandle* stream;
  uint32_t at;
  uint32_t count;
  bool ended;
  uint8_t bytes[32768];
};

int ReadData(GifFileType* gif, GifByteType* buffer, int length) {
  auto* input = static_cast<BufferedInput*>(gif->UserData);
  if (length <= 0) return 0;
  uint32_t done = 0;
  while (done < uint32_t(length)) {
    if (input->at == input->count) {
      if (input->ended) return 0;
      uint32_t got = 0;
      // A short or failed read is the last one.
      if (ZnSHandleRead(input->bytes, sizeof input->bytes, input->stream, &got) != kZnSHandleStatusOk || got == 0) {
        input->ended = true;
      }
      input->at = 0;
      input->count = got;
      continue;
    }
    const uint32_t part = std::min(uint32_t(length) - done, input->count - input->at);
    std::memcpy(buffer + done, input->bytes + input->at, part);
    input->at += part;
    done += part;
  }
  return length;
}

// One image of the file: its rectangle, colour map and control block.
struct SavedImage {
  int32_t left, top, width, height;
  const ColorMapObject* map;
  GraphicsControlBlock control;
};

// The number of clear pixels among `count`. A composed canvas holds only
// clear (0) and opaque pixels, so the top bit tells them apart; the sum
// has no comparison in it and runs as vector code.
uint64_t ClearPixels(const uint32_t* pixels, size_t count) {
  uint64_t clear = 0;
  for (size_t x = 0; x < count; ++x) clear += ~pixels[x] >> 31;
  return clear;
}

// The composition state: the canvas, the backup of "restore to previous",
// the previous image's disposal and rectangle, and the keep-transparent
// flag. The canvas's clear pixels are counted as they change, so that a
// frame's transparency is known without a scan of the whole canvas.
class Composer {
 public:
  // The canvas starts cleared: every pixel clear.
  Composer(ZnImageBitmap* canvas) : canvas_(canvas), clear_(uint64_t{canvas->width} * canvas->height) {}
  ~Composer() { ZnImageBitmapDestroy(backup_); }

  // Whether the canvas as it is now has a clear pixel (it never has a
  // partly clear one).
  bool HasTransparency() const { return clear_ > 0; }

  // Disposes of the previous image and readies the canvas for this one,
  // whose rows then come to DrawRow; false when memory runs out.
  bool Begin(const SavedImage& image) {
    const Area rectangle = {image.left, image.top, image.width, image.height};
    const int disposal = image.control.DisposalMode;
    switch (previous_disposal_) {
      case DISPOSE_DO_NOT:
        keep_transparent_ = true;
        break;
      case DISPOSE_BACKGROUND:
        // To transparent, not to the file's background colour.
        if (Inside(previous_)) {
          clear_ += uint64_t(previous_.width) * uint64_t(previous_.height) - ClearPixelsUnder(previous_);
          ZnImageBitmapClearRect(canvas_, uint32_t(previous_.x), uint32_t(previous_.y), uint32_t(previous_.width),
                                 uint32_t(previous_.height));
        }
        break;
      case DISPOSE_PREVIOUS:
        if (backup_ != nullptr && Inside(previous_)) Restore(previous_);
        break;
      default:
        keep_transparent_ = false;
        break;
    }
    if (disposal == DISPOSE_PREVIOUS) {
      bool same = previous_disposal_ == DISPOSE_PREVIOUS && SameRectangle(previous_, rectangle);
      if (!same || backup_ == nullptr) {
        ZnImageBitmapDestroy(backup_);
        backup_ = nullptr;
        // Only a rectangle wholly on the canvas is ever restored: one beyond
        // it (up to 65535 x 65535 pixels, whatever the screen) keeps none.
        if (Inside(rectangle) && !Backup(rectangle)) return false;
      }
    }
    drawn_ = Inside(rectangle);
    if (drawn_) Prepare(image);
    previous_ = rectangle;
    previous_disposal_ = disposal;
    return true;
  }

  // Row y of the image begun last, its indices as read; an image beyond
  // the canvas is not drawn.
  void DrawRow(int32_t y, const GifByteType* indices) {
    if (!drawn_) return;
    uint32_t* row = ZnImageBitmapRow(canvas_, uint32_t(top_ + y)) + left_;
    clear_ -= ClearPixels(row, size_t(width_));
    if (!keep_) {
      for (int32_t x = 0; x < width_; ++x) row[x] = pixels_[indices[x]];
    } else {
      // With keep-transparent the transparent pixels leave the canvas alone.
      for (int32_t x = 0; x < width_; ++x) {
        if (indices[x] != transparent_) row[x] = pixels_[indices[x]];
      }
    }
    clear_ += ClearPixels(row, size_t(width_));
  }


 private:
  // A rectangle of the screen (GIF positions and sizes take 16 bits each,
  // so they may lie far beyond it).
  struct Area {
    int64_t x, y, width, height;
  };

  bool Inside(const Area& r) const {
    return r.x >= 0 && r.y >= 0 && r.x + r.width <= canvas_->width && r.y + r.height <= canvas_->height;
  }
  static bool SameRectangle(const Area& a, const Area& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
  }
  uint32_t* CanvasRow(const Area& r, int64_t y) const { return ZnImageBitmapRow(canvas_, uint32_t(r.y + y)) + r.x; }
  uint64_t ClearPixelsUnder(const Area& r) const {
    uint64_t clear = 0;
    for (int64_t y = 0; y < r.height; ++y) clear += ClearPixels(CanvasRow(r, y), size_t(r.width));
    return clear;
  }
  // The canvas under the rectangle, which lies on it. Its rows are copied
  // here rather than through the bitmap's rectangle copy, which would scan
  // the whole destination for transparency.
  bool Backup(const Area& r) {
    if (!ZnImageBitmapCreate(uint32_t(r.width), uint32_t(r.height), &backup_)) return false;
    for (int64_t y = 0; y < r.height; ++y) {
      std::memcpy(ZnImageBitmapRow(backup_, uint32_t(y)), CanvasRow(r, y), size_t(r.width) * 4);
    }
    return true;
  }
  // The backup put back under the rectangle it was taken from.
  void Restore(const Area& r) {
    clear_ -= ClearPixelsUnder(r);
    for (int64_t y = 0; y < r.height; ++y) {
      std::memcpy(CanvasRow(r, y), ZnImageBitmapRow(backup_, uint32_t(y)), size_t(r.width) * 4);
    }
    clear_ += ClearPixelsUnder(r);
  }

  // The pixel of every index: 0 for the transparent one and for those
  // beyond the map.
  void Prepare(const SavedImage& image) {
    const int transparent = image.control.TransparentColor;
    const int colors = image.map != nullptr ? image.map->ColorCount : 0;
    for (int c = 0; c < 256; ++c) {
      const GifColorType* color = c < colors && c != transparent ? &image.map->Colors[c] : nullptr;
      pixels_[c] = color != nullptr ? ZnImagePixelMake(255, color->Red, color->Green, color->Blue) : 0;
    }
    keep_ = keep_transparent_ && transparent >= 0 && transparent < 256;
    transparent_ = transparent;
    left_ = image.left;
    top_ = image.top;
    width_ = image.width;
  }

  ZnImageBitmap* canvas_;
  ZnImageBitmap* backup_ = nullptr;
  int previous_disposal_ = DISPOSAL_UNSPECIFIED;
  Area previous_ = {0, 0, 0, 0};
  bool keep_transparent_ = false;
  // The canvas's clear pixels.
  uint64_t clear_;
  // The image being drawn.
  bool drawn_ = false;
  bool keep_ = false;
  int transparent_ = NO_TRANSPARENT_COLOR;
  int32_t left_ = 0, top_ = 0, width_ = 0;
  uint32_t pixels_[256];
};

class ZnGIFImageLoader : public ZnImageLoader {
 public:
  using ZnImageLoader::ZnImageLoader;
  ~ZnGIFImageLoader() override {
    if (gif_ != nullptr) DGifCloseFile(gif_, &error_);
  }

  uint32_t GetFormatId() override { return kZnImageFormatGIF; }

  // The number of frames is known only once they are decoded.
  bool GetFrameCount(uint32_t* r_count) override {
    if (!EnsureFrames()) return false;
    *r_count = frame_count_;
    return true;
  }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata*) override {
    input_.stream = stream_;
    gif_ = DGifOpen(&input_, ReadData, &error_);
    if (gif_ == nullptr) return false;
    *r_width = uint32_t(gif_->SWidth);
    *r_height = uint32_t(gif_->SHeight);
    *r_hot_x = *r_hot_y = 0;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 0;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    std::vector<ZnImageFrame> frames;
    bool ok = false;
    try {
      ok = Decode(&frames);
    } catch (const std::bad_alloc&) {
      ok = false;
    }
    if (!ok) {
      for (ZnImageFrame& frame : frames) ZnImageBitmapDestroy(frame.bitmap);
      return false;
    }
    ZnImageFrame* array = nullptr;
    if (!ZnMemoryNewArray(frames.size(), array)) {
      for (ZnImageFrame& frame : frames) ZnImageBitmapDestroy(frame.bitmap);
      return false;
    }
    std::copy(frames.begin(), frames.end(), array);
    *r_frames = array;
    *r_count = uint32_t(frames.size());
    return true;
  }

 private:
  // Reads the records up to the trailer, composing each image as it comes.
  // An image's frame is a copy of the canvas, taken when the next image
  // comes; the last one takes the canvas itself.
  bool Decode(std::vector<ZnImageFrame>* frames) {
    // Cleared as it is made: the pages of the parts no image draws on are
    // never touched until a frame copies them.
    ZnImageBitmap* canvas = nullptr;
    if (!ZnImageBitmapCreateCleared(width_, height_, &canvas)) return false;
    Composer composer(canvas);
    const uint64_t frame_bytes = uint64_t{width_} * height_ * 4;
    GraphicsControlBlock control = Unspecified();
    bool have_control = false, pending = false;
    uint32_t pending_duration = 0;
    uint64_t images = 0;
    bool ok = true, done = false;
    auto take_frame = [&](bool copy) {
      ZnImageBitmap* frame = canvas;
      if (copy && !ZnImageBitmapCopy(canvas, &frame)) return false;
      frame->has_transparency = composer.HasTransparency();
      frame->has_alpha = false;
      try {
        frames->push_back({frame, pending_duration, 1.0f, 1.0f});
      } catch (const std::bad_alloc&) {
        if (copy) ZnImageBitmapDestroy(frame);
        return false;
      }
      return true;
    };
    while (ok && !done) {
      GifRecordType type = UNDEFINED_RECORD_TYPE;
      if (DGifGetRecordType(gif_, &type) == GIF_ERROR) {
        ok = false;
        break;
      }
      switch (type) {
        case IMAGE_DESC_RECORD_TYPE: {
          SavedImage image;
          ok = ReadDescriptor(&image);
          if (!ok) break;
          image.control = control;
          // Each image gives a frame, a copy of the whole canvas: this one's
          // counts too, with the one still pending on the canvas.
          ok = frame_bytes * ++images <= kZnImageMaxComposedBytes;
          if (ok && pending) ok = take_frame(true);
          ok = ok && composer.Begin(image) && ReadRows(image, &composer);
          pending = ok;
          pending_duration = uint32_t(image.control.DelayTime) * 10;
          control = Unspecified();
          have_control = false;
          break;
        }
        case EXTENSION_RECORD_TYPE:
          ok = ReadExtension(&control, &have_control);
          break;
        case TERMINATE_RECORD_TYPE:
          done = true;
          break;
        default:
          break;
      }
    }
    if (ok && pending && take_frame(false)) canvas = nullptr;
    ZnImageBitmapDestroy(canvas);
    // A file without images fails as giflib's slurp does.
    return ok && !frames->empty();
  }

  static GraphicsControlBlock Unspecified() {
    GraphicsControlBlock control;
    control.DisposalMode = DISPOSAL_UNSPECIFIED;
    control.UserInputFlag = false;
    control.DelayTime = 0;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    return control;
  }

  bool ReadDescriptor(SavedImage* image) {
    if (DGifGetImageDesc(gif_) == GIF_ERROR) return false;
    const GifImageDesc& desc = gif_->Image;
    if (desc.Width <= 0 || desc.Height <= 0 || !ZnImageSizeIsWithinLimits(uint64_t(desc.Width), uint64_t(desc.Height))) {
      return false;
    }
    image->left = desc.Left;
    image->top = desc.Top;
    image->width = desc.Width;
    image->height = desc.Height;
    // The image's own map (alive until the next descriptor is read, after
    // this image is composed), else the screen's.
    image->map = desc.ColorMap != nullptr ? desc.ColorMap : gif_->SColorMap;
    return true;
  }

  // The image's rows, each drawn as it is read (interlaced ones in the
  // order of their passes).
  bool ReadRows(const SavedImage& image, Composer* composer) {
    std::unique_ptr<GifByteType[]> row(new GifByteType[size_t(image.width)]);
    auto read = [&](int y) {
      if (DGifGetLine(gif_, row.get(), image.width) == GIF_ERROR) return false;
      composer->DrawRow(y, row.get());
      return true;
    };
    if (gif_->Image.Interlace) {
      static const int kOffsets[4] = {0, 4, 2, 1};
      static const int kJumps[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int y = kOffsets[pass]; y < image.height; y += kJumps[pass]) {
          if (!read(y)) return false;
        }
      }
      return true;
    }
    for (int y = 0; y < image.height; ++y) {
      if (!read(y)) return false;
    }
    return true;
  }

  // The first graphics control extension before an image is its control
  // block; every extension's data is read through.
  bool ReadExtension(GraphicsControlBlock* control, bool* have_control) {
    int code = 0;
    GifByteType* data = nullptr;
    if (DGifGetExtension(gif_, &code, &data) == GIF_ERROR) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && data != nullptr && !*have_control) {
      *have_control = true;
      if (DGifExtensionToGCB(data[0], data + 1, control) == GIF_ERROR) *control = Unspecified();
    }
    while (data != nullptr) {
      if (DGifGetExtensionNext(gif_, &data) == GIF_ERROR) return false;
    }
    return true;
  }

  GifFileType* gif_ = nullptr;
  int error_ = 0;
  BufferedInput input_ = {nullptr, 0, 0, false, {}};
};

}  // namespace

ZnImageLoader* ZnGIFImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnGIFImageLoader(stream); }
