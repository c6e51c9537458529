// PNG through libpng: the header with its density, then one frame turned
// into 32-bit straight pixels (palettes expanded, grey made RGB, tRNS made
// alpha, 16 bits cut to 8, blue first), colour managed from iCCP, sRGB or
// cHRM with gAMA, else gamma corrected against the screen gamma.
//
// libpng reports errors by a long jump back to the setjmp of the function
// that called it: the functions that hold a setjmp keep only plain data in
// their frames, and everything with a destructor lives outside them.
#include <png.h>

#include <new>

#include "foundation/string.h"
#include "foundation/value.h"
#include "images/color_transform.h"
#include "images/limits.h"
#include "engine/engine_globals.h"
#include "loaders/format_loaders.h"

namespace {

// Decodes a PNG stream into one frame in two steps that share the libpng structures held by the
// loader. LoadHeader creates them and reads up to the pixel data; LoadFrames then requests the
// pixel conversions, chooses a colour transform, reads the rows and applies the transform to the
// finished bitmap. The conversions must be requested before ReadRows updates the info. Any libpng
// error lands in the setjmp of the helper then running, which returns false.
void ReadData(png_structp png, png_bytep data, size_t length) {
  auto* stream = static_cast<ZnSystemFileHandle*>(png_get_io_ptr(png));
  // A short read must not return to libpng, which would take the buffer as filled; png_error ends
  // in SilentError's long jump.
  if (length > UINT32_MAX || ZnSHandleReadExactly(data, uint32_t(length), stream) != kZnSHandleStatusOk) {
    png_error(png, "pnglib read error");
  }
}

// Errors go back to the caller's setjmp without a word; warnings are
// dropped.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

struct HeaderFacts {
  png_uint_32 width;
  png_uint_32 height;
  int bit_depth;
  int color_type;
  bool has_density;
  double density;
};

bool ReadHeader(png_structp png, png_infop info, ZnSystemFileHandle* stream, HeaderFacts* facts) {
  // Each helper sets its own jump target before its other libpng calls, since a target left by a
  // function that has returned must not be jumped to.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_read_fn(png, stream, ReadData);
  // Set before png_read_info, so that an oversized header is refused while it is being read.
  png_set_user_limits(png, kZnImageMaxSide, kZnImageMaxSide);
  png_read_info(png, info);
  int interlace = 0, compression = 0, filter = 0;
  png_get_IHDR(png, info, &facts->width, &facts->height, &facts->bit_depth, &facts->color_type, &interlace,
               &compression, &filter);
  png_uint_32 x_resolution = 0, y_resolution = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x_resolution, &y_resolution, &unit) != 0 && unit == PNG_RESOLUTION_METER) {
    facts->has_density = true;
    // Pixels a metre to whole pixels an inch, from the horizontal value alone: 2835 * 0.0254 + 0.5
    // = 72.509, cut to 72.
    facts->density = double(uint64_t(x_resolution * 0.0254 + 0.5));
  }
  return true;
}

// What the frame step learns before the rows: the passes, the alpha flags
// and the colour space.
struct FrameFacts {
  // 1 for a plain picture, 7 for an interlaced one.
  int passes;
  bool has_transparency;
  // Set for an alpha channel without looking at its pixels, and for a palette only when an entry
  // is partly transparent. A single transparent colour sets has_transparency alone.
  bool has_alpha;
  // The profile pointer refers to memory owned by the libpng info structure, so it is good only
  // until that is destroyed.
  ZnColorSpaceInfo icc;
  ZnColorSpaceInfo srgb;
  ZnColorSpaceInfo calibrated;
  bool has_icc;
  bool has_srgb;
  bool has_calibrated;
  double file_gamma;
};

bool SetUpTransforms(png_structp png, png_infop info, int color_type, int bit_depth, FrameFacts* facts) {
  if (setjmp(png_jmpbuf(png))) return false;
  facts->passes = png_set_interlace_handling(png);
  if (color_type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (color_type == PNG_COLOR_TYPE_GRAY || color_type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
  bool has_trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
  if (has_trns) {
    png_set_tRNS_to_alpha(png);
    facts->has_transparency = true;
    // A palette's tRNS may hold partial alphas.
    png_bytep alphas = nullptr;
    int count = 0;
    png_color_16p grey = nullptr;
    if (color_type == PNG_COLOR_TYPE_PALETTE && png_get_tRNS(png, info, &alphas, &count, &grey) != 0) {
      // Entries of 0 and 255 alone leave has_alpha false; one of 128 sets it.
      for (int i = 0; i < count; ++i) facts->has_alpha = facts->has_alpha || (alphas[i] != 0 && alphas[i] != 255);
    }
  }
  if ((color_type & PNG_COLOR_MASK_ALPHA) != 0) {
    facts->has_transparency = facts->has_alpha = true;
  } else if (!has_trns) {
    // The bitmap takes four bytes a pixel, so a picture without alpha gets an opaque fourth byte.
    // With tRNS the conversion above already supplies it.
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  }
  if (bit_depth == 16) png_set_strip_16(png);
  png_set_bgr(png);

  png_charp name = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profile_length = 0;
  if (png_get_valid(png, info, PNG_INFO_iCCP) != 0 &&
      png_get_iCCP(png, info, &name, &compression, &profile, &profile_length) != 0) {
    facts->has_icc = true;
    facts->icc.kind = kZnColorSpaceICC;
    facts->icc.profile = profile;
    facts->icc.profile_length = profile_length;
  }
  int intent = 0;
  if (png_get_valid(png, info, PNG_INFO_sRGB) != 0 && png_get_sRGB(png, info, &intent) != 0) {
    facts->has_srgb = true;
    facts->srgb.kind = kZnColorSpaceSRGB;
    facts->srgb.intent = uint32_t(intent);
  }
  double gamma = 0;
  bool has_gamma = png_get_valid(png, info, PNG_INFO_gAMA) != 0 && png_get_gAMA(png, info, &gamma) != 0;
  // Used only when ReadRows corrects the gamma; 0.45 stands for a file that gives none.
  facts->file_gamma = has_gamma ? gamma : 0.45;
  ZnColorSpaceInfo& c = facts->calibrated;
  // Chromaticities count only together with a gamma, because the calibrated space needs both.
  if (has_gamma && png_get_valid(png, info, PNG_INFO_cHRM) != 0 &&
      png_get_cHRM(png, info, &c.white_x, &c.white_y, &c.red_x, &c.red_y, &c.green_x, &c.green_y, &c.blue_x,
                   &c.blue_y) != 0) {
    facts->has_calibrated = true;
    c.kind = kZnColorSpaceCalibrated;
    c.gamma = gamma;
  }
  return true;
}

bool ReadRows(png_structp png, png_infop info, png_infop end_info, ZnImageBitmap* bitmap, const FrameFacts* facts,
              bool correct_gamma) {
  if (setjmp(png_jmpbuf(png))) return false;
  // Skipped when a colour transform follows, or the colours would be corrected twice. It must come
  // before the info update, which fixes the conversions for the rows.
  if (correct_gamma) png_set_gamma(png, Znscreengamma, facts->file_gamma);
  png_read_update_info(png, info);
  // Each pass of an interlaced picture goes over all rows again and adds its pixels to those
  // already there, so the bitmap must keep its contents between passes.
  for (int pass = 0; pass < facts->passes; ++pass) {
    for (uint32_t y = 0; y < bitmap->height; ++y) {
      png_read_row(png, reinterpret_cast<png_bytep>(ZnImageBitmapRow(bitmap, y)), nullptr);
    }
  }
  // Reads the chunks after the pixels; an error there fails the whole read, even with the rows
  // complete.
  png_read_end(png, end_info);
  return true;
}

class ZnPNGImageLoader : public ZnImageLoader {
 public:
  using ZnImageLoader::ZnImageLoader;
  ~ZnPNGImageLoader() override {
    // Also cleans up after a LoadHeader that failed halfway, so its early returns free nothing
    // themselves.
    if (png_ != nullptr) png_destroy_read_struct(&png_, &info_, &end_info_);
  }

  uint32_t GetFormatId() override { return kZnImageFormatPNG; }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, int32_t* r_hot_x, int32_t* r_hot_y, ZnStringRef* r_name,
                  uint32_t* r_frame_count, ZnImageMetadata* x_metadata) override {
    png_ = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
    if (png_ == nullptr) return false;
    info_ = png_create_info_struct(png_);
    end_info_ = png_create_info_struct(png_);
    if (info_ == nullptr || end_info_ == nullptr) return false;
    HeaderFacts facts = {};
    if (!ReadHeader(png_, info_, stream_, &facts)) return false;
    bit_depth_ = facts.bit_depth;
    color_type_ = facts.color_type;
    if (facts.has_density) {
      x_metadata->flags |= kZnImageMetadataHasDensity;
      x_metadata->density = facts.density;
    }
    *r_width = facts.width;
    *r_height = facts.height;
    *r_hot_x = *r_hot_y = 0;
    *r_name = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    *r_frame_count = 1;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count) override {
    uint32_t width = 0, height = 0;
    if (!GetGeometry(&width, &height)) return false;
    ZnImageFrame* frames = nullptr;
    if (!ZnImageSingleFrameCreate(width, height, &frames)) return false;
    ZnImageBitmap* bitmap = frames[0].bitmap;
    // Zeroed, so that chunks the file lacks leave their flags false, and kept outside the helpers,
    // so a long jump does not disturb it.
    FrameFacts facts = {};
    ZnColorTransform* transform = nullptr;
    bool read = SetUpTransforms(png_, info_, color_type_, bit_depth_, &facts);
    if (read) {
      // The first colour space that gives a transform wins.
      if (facts.has_icc) transform = ZnColorTransformCreate(facts.icc);
      // The presence of a chunk decides, not the success of its transform: with an iCCP profile
      // that gives no transform, sRGB and cHRM are not tried, and ReadRows corrects the gamma
      // instead.
      if (transform == nullptr && !facts.has_icc && facts.has_srgb) transform = ZnColorTransformCreate(facts.srgb);
      if (transform == nullptr && !facts.has_icc && !facts.has_srgb && facts.has_calibrated) {
        transform = ZnColorTransformCreate(facts.calibrated);
      }
      read = ReadRows(png_, info_, end_info_, bitmap, &facts, transform == nullptr);
    }
    if (read && transform != nullptr) ZnColorTransformApply(transform, bitmap);
    ZnColorTransformDestroy(transform);
    bitmap->has_transparency = facts.has_transparency;
    bitmap->has_alpha = facts.has_alpha;
    return ZnImageSingleFrameHandOut(frames, read, r_frames, r_count);
  }

 private:
  png_structp png_ = nullptr;
  png_infop info_ = nullptr;
  png_infop end_info_ = nullptr;
  // Kept from the header because SetUpTransforms chooses the conversions by depth and colour type.
  int bit_depth_ = 0;
  int color_type_ = 0;
};

}  // namespace

ZnImageLoader* ZnPNGImageLoaderCreate(ZnSystemFileHandle* stream) {
  return new (std::nothrow) ZnPNGImageLoader(stream);
}
