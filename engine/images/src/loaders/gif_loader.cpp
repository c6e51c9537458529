// GIF through giflib: the screen size as the header, then every image
// composed onto a canvas of the screen's size (disposal, transparency,
// colour maps, delays), one full-canvas frame per image.
//
// The records are read here one by one as giflib's slurp would read them,
// so that each image's size is checked against the limits before its
// pixels are allocated.
#include <gif_lib.h>

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/limits.h"
#include "loaders/format_loaders.h"

namespace {

int ReadData(GifFileType* gif, GifByteType* buffer, int length) {
  auto* stream = static_cast<ZnSystemFileHandle*>(gif->UserData);
  if (length <= 0) return 0;
  return ZnSHandleReadExactly(buffer, uint32_t(length), stream) == kZnSHandleStatusOk ? length : 0;
}

// One image of the file: its rectangle, colour map, control block and
// indices.
struct SavedImage {
  int32_t left, top, width, height;
  const ColorMapObject* map;
  GraphicsControlBlock control;
  std::unique_ptr<GifByteType[]> indices;
};

// The composition state: the canvas, the backup of "restore to previous",
// the previous image's disposal and rectangle, and the keep-transparent
// flag.
class Composer {
 public:
  Composer(ZnImageBitmap* canvas) : canvas_(canvas) {}
  ~Composer() { ZnImageBitmapDestroy(backup_); }

  // Composes the image; false when memory runs out.
  bool Add(const SavedImage& image) {
    switch (previous_disposal_) {
      case DISPOSE_DO_NOT:
        keep_transparent_ = true;
        break;
      case DISPOSE_BACKGROUND:
        // To transparent, not to the file's background colour.
        if (Inside(previous_)) {
          ZnImageBitmapClearRect(canvas_, uint32_t(previous_.x), uint32_t(previous_.y), uint32_t(previous_.width),
                                 uint32_t(previous_.height));
        }
        break;
      case DISPOSE_PREVIOUS:
        if (backup_ != nullptr && Inside(previous_)) {
          ZnImageBitmapCopyRect(backup_, canvas_, 0, 0, int32_t(previous_.x), int32_t(previous_.y), backup_->width,
                                backup_->height);
        }
        break;
      default:
        keep_transparent_ = false;
        break;
    }
    const Area rectangle = {image.left, image.top, image.width, image.height};
    const int disposal = image.control.DisposalMode;
    if (disposal == DISPOSE_PREVIOUS) {
      bool same = previous_disposal_ == DISPOSE_PREVIOUS && SameRectangle(previous_, rectangle);
      if (!same || backup_ == nullptr) {
        ZnImageBitmapDestroy(backup_);
        backup_ = nullptr;
        if (!Backup(rectangle)) return false;
      }
    }
    if (Inside(rectangle)) Draw(image);
    previous_ = rectangle;
    previous_disposal_ = disposal;
    return true;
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
  // The canvas under the rectangle, parts beyond the canvas 0.
  bool Backup(const Area& r) {
    if (!ZnImageBitmapCreate(uint32_t(r.width), uint32_t(r.height), &backup_)) return false;
    ZnImageBitmapClear(backup_);
    backup_->has_transparency = false;
    ZnImageBitmapCopyRect(canvas_, backup_, int32_t(r.x), int32_t(r.y), 0, 0, uint32_t(r.width), uint32_t(r.height));
    if (canvas_->has_transparency) ZnImageBitmapCheckTransparency(backup_);
    return true;
  }

  void Draw(const SavedImage& image) {
    const int transparent = image.control.TransparentColor;
    const int colors = image.map != nullptr ? image.map->ColorCount : 0;
    // The pixel of every index: 0 for the transparent one and for those
    // beyond the map.
    uint32_t pixels[256];
    for (int c = 0; c < 256; ++c) {
      const GifColorType* color = c < colors && c != transparent ? &image.map->Colors[c] : nullptr;
      pixels[c] = color != nullptr ? ZnImagePixelMake(255, color->Red, color->Green, color->Blue) : 0;
    }
    const bool keep = keep_transparent_ && transparent >= 0 && transparent < 256;
    for (int32_t y = 0; y < image.height; ++y) {
      uint32_t* row = ZnImageBitmapRow(canvas_, uint32_t(image.top + y)) + image.left;
      const GifByteType* indices = image.indices.get() + size_t(y) * size_t(image.width);
      if (!keep) {
        for (int32_t x = 0; x < image.width; ++x) row[x] = pixels[indices[x]];
        continue;
      }
      // With keep-transparent the transparent pixels leave the canvas alone.
      for (int32_t x = 0; x < image.width; ++x) {
        if (indices[x] != transparent) row[x] = pixels[indices[x]];
      }
    }
  }

  ZnImageBitmap* canvas_;
  ZnImageBitmap* backup_ = nullptr;
  int previous_disposal_ = DISPOSAL_UNSPECIFIED;
  Area previous_ = {0, 0, 0, 0};
  bool keep_transparent_ = false;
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
    gif_ = DGifOpen(stream_, ReadData, &error_);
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
    ZnImageBitmap* canvas = nullptr;
    if (!ZnImageBitmapCreate(width_, height_, &canvas)) return false;
    ZnImageBitmapClear(canvas);
    Composer composer(canvas);
    const uint64_t frame_bytes = uint64_t{width_} * height_ * 4;
    GraphicsControlBlock control = Unspecified();
    bool have_control = false, pending = false;
    uint32_t pending_duration = 0;
    bool ok = true, done = false;
    auto take_frame = [&](bool copy) {
      ZnImageBitmap* frame = canvas;
      if (copy && !ZnImageBitmapCopy(canvas, &frame)) return false;
      ZnImageBitmapCheckTransparency(frame);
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
          ok = ReadImage(&image);
          if (!ok) break;
          image.control = control;
          // Each frame is a copy of the whole canvas.
          ok = frame_bytes * (frames->size() + 1) <= kZnImageMaxComposedBytes;
          if (ok && pending) ok = take_frame(true);
          ok = ok && composer.Add(image);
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

  bool ReadImage(SavedImage* image) {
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
    // Every index is read into it: it needs no clearing first.
    image->indices.reset(new GifByteType[size_t(desc.Width) * size_t(desc.Height)]);
    GifByteType* pixels = image->indices.get();
    if (desc.Interlace) {
      static const int kOffsets[4] = {0, 4, 2, 1};
      static const int kJumps[4] = {8, 8, 4, 2};
      for (int pass = 0; pass < 4; ++pass) {
        for (int y = kOffsets[pass]; y < desc.Height; y += kJumps[pass]) {
          if (DGifGetLine(gif_, pixels + size_t(y) * size_t(desc.Width), desc.Width) == GIF_ERROR) return false;
        }
      }
      return true;
    }
    return DGifGetLine(gif_, pixels, desc.Width * desc.Height) != GIF_ERROR;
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
};

}  // namespace

ZnImageLoader* ZnGIFImageLoaderCreate(ZnSystemFileHandle* stream) { return new (std::nothrow) ZnGIFImageLoader(stream); }
