// The export dispatch: a bitmap or a palette image to the writer of the
// format id a script names.
#include "images/export.h"

#include "images/bmp.h"
#include "images/gif.h"
#include "images/jpeg.h"
#include "images/netpbm.h"
#include "images/png.h"

namespace {

// Routes an export to its writer by a numeric format id. An export with a palette first reduces
// the bitmap and goes through the indexed route; that route falls back to the bitmap route for
// formats without an indexed writer. The four channel-order ids are passed on unchanged to the raw
// writer, so they must keep the values it tests for. The writers report success and the byte count
// straight back to the caller.
enum : uint32_t {
  kFormatGIF = 4,
  kFormatJPEG = 5,
  kFormatPNG = 7,
  kFormatRaw = 17,
  kFormatARGB = 18,
  kFormatABGR = 19,
  kFormatRGBA = 20,
  kFormatBGRA = 21,
  kFormatIndexedRaw = 26,
  kFormatBMP = 27,
};

}  // namespace

// Only GIF looks at dither, and only JPEG and PNG at the metadata. An id without a case of its own
// is written as PPM, not refused.
bool ZnImageExportBitmap(const ZnImageBitmap* bitmap, uint32_t format, bool dither, const ZnImageMetadata* metadata,
                         ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  switch (format) {
    case kFormatGIF:
      return ZnGIFWriteBitmap(bitmap, stream, dither, r_byte_count);
    case kFormatJPEG:
      return ZnJPEGWriteBitmap(bitmap, metadata, stream, r_byte_count);
    case kFormatPNG:
      return ZnPNGWriteBitmap(bitmap, metadata, stream, r_byte_count);
    case kFormatARGB:
    case kFormatABGR:
    case kFormatRGBA:
    case kFormatBGRA:
      return ZnRawWriteBitmap(bitmap, stream, format, r_byte_count);
    case kFormatIndexedRaw:
      return ZnRawWriteBitmapIndexed(bitmap, stream, r_byte_count);
    case kFormatBMP:
      return ZnBMPWriteBitmap(bitmap, stream, r_byte_count);
    default:
      return ZnPPMWriteBitmap(bitmap, stream, r_byte_count);
  }
}

// GIF, PNG and packed indices are written from the palette image as it is; other formats get a
// temporary bitmap, freed here whether or not the writing succeeds. Passing false for dither loses
// nothing, as GIF has already been dealt with.
bool ZnImageExportIndexed(const ZnImageIndexed* image, uint32_t format, const ZnImageMetadata* metadata,
                          ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  if (format == kFormatGIF) return ZnGIFWriteIndexed(image, stream, r_byte_count);
  if (format == kFormatPNG) return ZnPNGWriteIndexed(image, metadata, stream, r_byte_count);
  if (format == kFormatIndexedRaw) return ZnRawWriteIndexed(image, stream, r_byte_count);
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageIndexedToBitmap(image, &bitmap)) return false;
  const bool written = ZnImageExportBitmap(bitmap, format, false, metadata, stream, r_byte_count);
  ZnImageBitmapDestroy(bitmap);
  return written;
}

bool ZnImageExportWithPalette(const ZnImageBitmap* bitmap, uint32_t format, const ZnImagePaletteSettings* palette,
                              bool dither, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                              ZnSystemFileHandle* mask_stream, uint32_t* r_byte_count) {
  bool written = false;
  if (palette != nullptr && palette->kind != kZnImagePaletteNone) {
    ZnImageIndexed* image = nullptr;
    // The flag is true for GIF and PNG, whose indexed writers record a transparent entry. If the
    // reduction fails, nothing is exported.
    written = ZnImageReduceToPalette(bitmap, *palette, dither, format == kFormatGIF || format == kFormatPNG, &image) &&
              ZnImageExportIndexed(image, format, metadata, stream, r_byte_count);
    ZnImageIndexedFree(image);
  } else {
    written = ZnImageExportBitmap(bitmap, format, dither, metadata, stream, r_byte_count);
  }
  // The mask is taken from the source bitmap, not the reduced image, and its size is not added to
  // r_byte_count. If it fails, the whole export reports failure although the picture is already
  // written.
  if (written && mask_stream != nullptr) {
    uint32_t mask_count = 0;
    written = ZnPBMWriteMask(bitmap, mask_stream, &mask_count);
  }
  return written;
}

// The first test covers 17 to 21 as one range, so an id added between them would count as raw too;
// 26 stands apart and is tested alone.
bool ZnImageExportFormatIsRaw(uint32_t format) {
  return (format >= kFormatRaw && format <= kFormatBGRA) || format == kFormatIndexedRaw;
}
