// JPEG through libjpeg: the header with its density, orientation and ICC
// profile, then one frame of opaque pixels (CMYK converted through the
// profile, else by formula), turned as the orientation asks.
//
// libjpeg reports errors by a long jump back to the setjmp of the function
// that called it: those functions keep only plain data in their frames.
#include <new>
#include <utility>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/color_transform.h"
#include "images/jpeg.h"
#include "loaders/format_loaders.h"
#include "loaders/jpeg_stream.h"

namespace {

// Decodes a JPEG in two steps on one libjpeg state kept in the loader: LoadHeader opens the
// stream, picks the output format and gathers the saved markers, and LoadFrames later reads the
// scanlines from where the header ended. HeaderFacts carries what the first step learned over to
// the second. CMYK pictures are first stored as packed samples and then converted in place, while
// other pictures decode straight into BGRA pixels. The orientation is applied last, but the size
// reported by the header is already that of the turned picture.
struct HeaderFacts {
  bool has_density;
  double density;
  bool cmyk;
  bool adobe;
  uint32_t components;
};

bool ReadHeader(jpeg_decompress_struct* info, ZnJPEGErrorManager* errors, HeaderFacts* facts) {
  // Every function here that calls into libjpeg sets the jump anew, because a long jump into a
  // function that has already returned is undefined.
  if (setjmp(errors->jump)) return false;
  // APP1 (EXIF) and APP2 (ICC) must be asked for before the header is read, as libjpeg otherwise
  // skips their contents. The limit of 0xFFFF keeps even the longest marker whole.
  jpeg_save_markers(info, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(info, JPEG_APP0 + 2, 0xFFFF);
  jpeg_read_header(info, TRUE);
  facts->cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  // RGB output in the bitmap's own byte order (blue, green, red and an
  // alpha of 255), so that rows decode straight into it.
  info->out_color_space = facts->cmyk ? JCS_CMYK : JCS_EXT_BGRA;
  // Works out the output size and component count without starting the decompression, so that
  // LoadFrames can allocate before the first row is read.
  jpeg_calc_output_dimensions(info);
  if (info->density_unit == 1) {
    facts->has_density = true;
    facts->density = info->X_density;
  } else if (info->density_unit != 0) {
    facts->has_density = true;
    // Dots per centimetre become dots per inch, rounded to a whole number: 118 gives 299.72 + 0.5,
    // cut to 300.
    facts->density = double(uint64_t(info->X_density * 2.54 + 0.5));
  }
  facts->adobe = info->saw_Adobe_marker != 0;
  facts->components = uint32_t(info->output_components);
  return true;
}

// Reads every scanline into the bitmap: CMYK samples packed as they are
// (inverted after an Adobe marker), RGB straight into the rows.
bool ReadRows(jpeg_decompress_struct* info, ZnJPEGErrorManager* errors, ZnImageBitmap* bitmap, JSAMPLE* row,
              const HeaderFacts* facts) {
  if (setjmp(errors->jump)) return false;
  jpeg_start_decompress(info);
  // The bitmap and the row buffer were sized from the header's numbers; a decoder that now
  // disagrees would write past their ends.
  if (info->output_width != bitmap->width || info->output_height != bitmap->height ||
      uint32_t(info->output_components) != facts->components) {
    return false;
  }
  while (info->output_scanline < info->output_height) {
    const uint32_t y = info->output_scanline;
    if (!facts->cmyk) {
      JSAMPROW rows[1] = {reinterpret_cast<JSAMPROW>(ZnImageBitmapRow(bitmap, y))};
      if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
      continue;
    }
    JSAMPROW rows[1] = {row};
    if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
    uint32_t* out = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const JSAMPLE* sample = row + size_t(x) * 4;
      uint32_t pixel = uint32_t(sample[0]) | uint32_t(sample[1]) << 8 | uint32_t(sample[2]) << 16 |
                       uint32_t(sample[3]) << 24;
      // The complement flips all four samples at once, so an inverted sample of 255 becomes 0.
      out[x] = facts->adobe ? ~pixel : pixel;
    }
  }
  return true;
}

bool Finish(jpeg_decompress_struct* info, ZnJPEGErrorManager* errors) {
  if (setjmp(errors->jump)) return false;
  jpeg_finish_decompress(info);
  return true;
}

// Packed CMYK to RGB without a profile.
void ConvertCMYK(ZnImageBitmap* bitmap) {
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t pixel = row[x];
      // Here k is the light that the black ink lets through, not the ink itself. A black byte of
      // 55 gives k = 200, and with a cyan byte of 51 red becomes 204 * 200 / 255 = 160.
      const uint32_t c = pixel & 0xFF, m = (pixel >> 8) & 0xFF, yellow = (pixel >> 16) & 0xFF, k = 255 - (pixel >> 24);
      row[x] = ZnImagePixelMake(255, (255 - c) * k / 255, (255 - m) * k / 255, (255 - yellow) * k / 255);
    }
  }
}

// The libjpeg state points at errors_ and source_ in the same object, so a loader must stay at its
// address from LoadHeader until it is destroyed.
class ZnJPEGImageLoader : public ZnImageLoader {
 public:
  using ZnImageLoader::ZnImageLoader;
  ~ZnJPEGImageLoader() override {
    if (created_) jpeg_destroy_decompress(&info_);
    ZnMemoryDeallocate(profile_);
  }

  uint32_t GetFormatId() override { return kZnImageFormatJPEG; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata* x_metadata) override {
    ZnJPEGInitErrorManager(&errors_);
    info_.err = &errors_.manager;
    // Covers jpeg_create_decompress, which can itself fail; ReadHeader then puts its own jump in
    // place.
    if (setjmp(errors_.jump)) return false;
    jpeg_create_decompress(&info_);
    // Set only once the state exists, so that the destructor never destroys one that was not made.
    created_ = true;
    ZnJPEGInitSource(&source_, stream_);
    info_.src = &source_.manager;
    if (!ReadHeader(&info_, &errors_, &facts_)) return false;
    if (facts_.has_density) {
      x_metadata->flags |= kZnImageMetadataHasDensity;
      x_metadata->density = facts_.density;
    }
    ReadMarkers();
    uint32_t width = info_.output_width, height = info_.output_height;
    // Orientations 5 to 8 exchange the axes: a 640 x 480 picture with orientation 6 is reported as
    // 480 x 640.
    if (orientation_ >= 5 && orientation_ <= 8) std::swap(width, height);
    *r_width = width;
    *r_height = height;
    *r_hot_x = *r_hot_y = 0;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    if (!EnsureHeader()) return false;
    ZnImageFrame* frames = nullptr;
    void* row = nullptr;
    // The decoder's own size, not width_ and height_, which may already be exchanged for the
    // turned picture.
    if (!ZnImageSingleFrameCreate(info_.output_width, info_.output_height, &frames)) return false;
    // Only CMYK rows pass through this buffer. It is allocated and freed here rather than in
    // ReadRows, where a long jump would skip the release.
    if (!ZnMemoryAllocate(size_t(facts_.components) * info_.output_width + 1, &row)) {
      ZnImageBitmapArrayFree(frames, 1);
      return false;
    }
    ZnImageBitmap* bitmap = frames[0].bitmap;
    bool read = ReadRows(&info_, &errors_, bitmap, static_cast<JSAMPLE*>(row), &facts_);
    ZnMemoryDeallocate(row);
    bool transformed = false;
    if (read && profile_ != nullptr) {
      ZnColorSpaceInfo space = {};
      space.kind = kZnColorSpaceICC;
      space.profile = profile_;
      space.profile_length = profile_length_;
      ZnColorTransform* transform = ZnColorTransformCreate(space);
      transformed = transform != nullptr && ZnColorTransformApply(transform, bitmap);
      ZnColorTransformDestroy(transform);
    }
    // An RGB picture without a working profile keeps its decoded colours, but a CMYK one still
    // needs the formula to turn its ink samples into pixels.
    if (read && facts_.cmyk && !transformed) ConvertCMYK(bitmap);
    read = read && Finish(&info_, &errors_);
    if (read && orientation_ != 0) read = ZnImageBitmapApplyOrientation(orientation_, bitmap);
    return ZnImageSingleFrameHandOut(frames, read, r_frames, r_count);
  }

 private:
  void ReadMarkers() {
    // These entries point into libjpeg's saved markers and are used only within this method.
    // Markers beyond the 64th are left out, so a profile split into more parts is found incomplete
    // and ignored.
    ZnJPEGMarker app2[64];
    uint32_t app2_count = 0;
    bool first_app1 = true;
    for (jpeg_saved_marker_ptr marker = info_.marker_list; marker != nullptr; marker = marker->next) {
      ZnJPEGMarker bytes = {marker->data, marker->data_length};
      if (marker->marker == JPEG_APP0 + 1 && first_app1) {
        // Only the first APP1 marker is looked at.
        first_app1 = false;
        // Zero stands for no orientation, and LoadFrames then turns nothing.
        if (!ZnJPEGReadExifOrientation(bytes, &orientation_)) orientation_ = 0;
      } else if (marker->marker == JPEG_APP0 + 2 && app2_count < 64) {
        app2[app2_count++] = bytes;
      }
    }
    if (!ZnJPEGReadICCProfile(app2, app2_count, &profile_, &profile_length_)) {
      profile_ = nullptr;
      profile_length_ = 0;
    }
  }

  jpeg_decompress_struct info_ = {};
  ZnJPEGErrorManager errors_;
  ZnJPEGStreamSource source_;
  bool created_ = false;
  HeaderFacts facts_ = {};
  uint32_t orientation_ = 0;
  uint8_t* profile_ = nullptr;
  uint32_t profile_length_ = 0;
};

}  // namespace

ZnImageLoader* ZnJPEGImageLoaderCreate(ZnSystemFileHandle* stream) {
  return new (std::nothrow) ZnJPEGImageLoader(stream);
}
