// PNG writing through libpng: a palette PNG when the picture converts
// exactly, else RGB or RGBA, with gAMA from the screen gamma and pHYs from
// the density. The function holding the setjmp keeps only plain data.
#include <png.h>

#include <new>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/value.h"
#include "images/png.h"
#include "engine/engine_globals.h"

namespace {

// Encodes palette images and bitmaps as PNG through libpng. Both entry points describe their
// picture in a WriteJob, RunJob sets up and tears down the libpng structures, and Write makes the
// calls that produce the stream. Output reaches the stream through WriteData, which keeps the byte
// count in the target. Errors inside Write jump back to its setjmp and come out as false.
struct WriteTarget {
  ZnSystemFileHandle* stream;
  uint32_t count;
};

void WriteData(png_structp png, png_bytep data, size_t length) {
  auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
  if (length > UINT32_MAX || ZnSHandleWrite(data, uint32_t(length), 1, target->stream) != kZnSHandleStatusOk) {
    // png_error does not return, so a failed write is never counted.
    png_error(png, "pnglib write error");
  }
  target->count += uint32_t(length);
}

// Does nothing but must be given: for a null flush function libpng installs its own, which treats
// the stream pointer as a C FILE.
void FlushData(png_structp) {}
// An error handler must not return to libpng; this one jumps without printing a message.
void SilentError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void SilentWarning(png_structp, png_const_charp) {}

// One write: the rows (bitmap rows or index rows), their colour type and
// what goes into the chunks.
struct WriteJob {
  uint32_t width;
  uint32_t height;
  // Borrowed, not copied: the image must outlive the job. The step between rows is in bytes.
  const uint8_t* rows;
  size_t row_step;
  int color_type;
  bool strip_filler;  // RGB from 32-bit pixels: the fourth byte is dropped
  bool has_density;
  uint32_t pixels_per_metre;
  png_color palette[256];
  int palette_count;
  png_byte alphas[256];
  // 0 means that no tRNS chunk is written.
  int alpha_count;
};

// Nothing changed after the setjmp is read once an error has jumped back, so no local needs to be
// volatile.
bool Write(png_structp png, png_infop info, WriteTarget* target, const WriteJob* job) {
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_write_fn(png, target, WriteData, FlushData);
  // The depth is 8 for every colour type, so palette rows go out as one index a byte, without
  // packing.
  png_set_IHDR(png, info, job->width, job->height, 8, job->color_type, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // The file gamma is the inverse of the screen's: 2.2 gives about 0.4545.
  png_set_gAMA(png, info, 1.0 / Znscreengamma);
  if (job->has_density) {
    png_set_pHYs(png, info, job->pixels_per_metre, job->pixels_per_metre, PNG_RESOLUTION_METER);
  }
  if (job->color_type == PNG_COLOR_TYPE_PALETTE) {
    png_set_PLTE(png, info, job->palette, job->palette_count);
    if (job->alpha_count > 0) png_set_tRNS(png, info, job->alphas, job->alpha_count, nullptr);
  }
  // Must come before the filler call: writing the header sets the colour type and channel count
  // that png_set_filler then adjusts.
  png_write_info(png, info);
  if (job->color_type != PNG_COLOR_TYPE_PALETTE) {
    // Takes four bytes a pixel from the row and writes three.
    if (job->strip_filler) png_set_filler(png, 0, PNG_FILLER_AFTER);
    // The bitmap's bytes run blue, green, red, while PNG wants red first.
    png_set_bgr(png);
  }
  for (uint32_t y = 0; y < job->height; ++y) {
    // libpng copies the row before transforming it, so the cast does not lead to the picture being
    // changed.
    png_write_row(png, const_cast<png_bytep>(job->rows + job->row_step * y));
  }
  png_write_end(png, info);
  return true;
}

// Written as !(density > 0), the test also turns away NaN, which density <= 0 would let through.
void SetDensity(const ZnImageMetadata* metadata, WriteJob* job) {
  if (metadata == nullptr || (metadata->flags & kZnImageMetadataHasDensity) == 0 || !(metadata->density > 0)) return;
  job->has_density = true;
  // From dots per inch to dots per metre, rounded down: 72 becomes 2834.
  job->pixels_per_metre = uint32_t(metadata->density / 0.0254);
}

bool RunJob(const WriteJob& job, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, SilentError, SilentWarning);
  if (png == nullptr) return false;
  png_infop info = png_create_info_struct(png);
  WriteTarget target = {stream, 0};
  bool written = info != nullptr && Write(png, info, &target, &job);
  // Runs on success and failure alike, including when the info structure could not be made.
  png_destroy_write_struct(&png, &info);
  if (written) *r_byte_count = target.count;
  return written;
}

}  // namespace

bool ZnPNGWriteIndexed(const ZnImageIndexed* image, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                       uint32_t* r_byte_count) {
  // The braces zero the job, so density, filler stripping and transparency are off unless set
  // below.
  auto* job = new (std::nothrow) WriteJob{};
  if (job == nullptr) return false;
  job->width = image->width;
  job->height = image->height;
  job->rows = image->indices;
  job->row_step = image->stride;
  job->color_type = PNG_COLOR_TYPE_PALETTE;
  job->palette_count = int(image->color_count);
  for (uint32_t i = 0; i < image->color_count; ++i) {
    job->palette[i] = {ZnImageChannel8(image->colors[i].red), ZnImageChannel8(image->colors[i].green),
                       ZnImageChannel8(image->colors[i].blue)};
  }
  if (ZnImageIndexedHasTransparency(image)) {
    job->alpha_count = int(image->color_count);
    // Each colour gets an alpha, 0 for the transparent entry and 255 for the rest.
    for (uint32_t i = 0; i < image->color_count; ++i) job->alphas[i] = i == image->transparent_index ? 0 : 255;
  }
  SetDensity(metadata, job);
  bool written = RunJob(*job, stream, r_byte_count);
  delete job;
  return written;
}

// Pictures with an exact palette form are passed to the indexed writer, whose result is final: a
// failed write there is not tried again in full colour.
bool ZnPNGWriteBitmap(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                      uint32_t* r_byte_count) {
  ZnImageIndexed* indexed = nullptr;
  if (ZnImageIndexedFromBitmapExact(bitmap, false, &indexed)) {
    bool written = ZnPNGWriteIndexed(indexed, metadata, stream, r_byte_count);
    ZnImageIndexedFree(indexed);
    return written;
  }
  // Too many colours or partial alpha is no failure: only memory is.
  if (ZnErrorIsPending()) return false;
  auto* job = new (std::nothrow) WriteJob{};
  if (job == nullptr) return false;
  job->width = bitmap->width;
  job->height = bitmap->height;
  job->rows = reinterpret_cast<const uint8_t*>(bitmap->pixels);
  job->row_step = bitmap->stride;
  job->color_type = bitmap->has_transparency ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB;
  // Opaque bitmaps still have four bytes a pixel in memory, so the fourth must be dropped for RGB.
  job->strip_filler = !bitmap->has_transparency;
  SetDensity(metadata, job);
  bool written = RunJob(*job, stream, r_byte_count);
  delete job;
  return written;
}

// Encodes into a memory stream with no metadata, so no density is stored.
bool ZnImageBitmapEncodePNG(const ZnImageBitmap* bitmap, ZnDataRef* r_data) {
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForMemory(&stream)) return false;
  uint32_t count = 0;
  if (!ZnPNGWriteBitmap(bitmap, nullptr, stream, &count)) {
    ZnSHandleClose(stream);
    return false;
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  // This call also closes the stream, so unlike the failure above no ZnSHandleClose follows.
  if (ZnSHandleTakeBufferAndClose(stream, &bytes, &length) != kZnSHandleStatusOk) return false;
  return ZnDataCreateWithBytesAndRelease(bytes, length, r_data);
}
