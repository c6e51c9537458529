// GIF writing through giflib: one image with its colour map and, for a
// transparent entry, a graphics control extension.
#include <gif_lib.h>

#include "images/gif.h"

namespace {

// Writes a palette image as a single-frame GIF, with giflib sending its output through a callback
// to the stream. The stream and a running byte count reach the callback through the user pointer,
// so the target must live until the file is closed. Bitmaps are converted to a palette first and
// then take the same path.
struct WriteTarget {
  ZnSystemFileHandle* stream;
  uint32_t count;
};

// giflib takes any result other than the length asked for as a failed write, so 0 reports an
// error. Only bytes that were written are counted.
int WriteData(GifFileType* gif, const GifByteType* bytes, int length) {
  auto* target = static_cast<WriteTarget*>(gif->UserData);
  if (length <= 0) return 0;
  if (ZnSHandleWrite(bytes, uint32_t(length), 1, target->stream) != kZnSHandleStatusOk) return 0;
  target->count += uint32_t(length);
  return length;
}

}  // namespace

bool ZnGIFWriteIndexed(const ZnImageIndexed* image, ZnSystemFileHandle* stream, uint32_t* r_byte_count) {
  // Finds the smallest depth that holds the colours, at least 1: 5 colours give 3 bits and a map
  // of 8. giflib accepts only map sizes that are powers of two.
  int bits = 1;
  while (bits < 8 && (1u << bits) < image->color_count) ++bits;
  const int map_size = 1 << bits;
  ColorMapObject* map = GifMakeMapObject(map_size, nullptr);
  if (map == nullptr) return false;
  for (int i = 0; i < map_size; ++i) {
    // Slots beyond the image's colours are filled with black.
    map->Colors[i] = {0, 0, 0};
    if (uint32_t(i) < image->color_count) {
      map->Colors[i] = {ZnImageChannel8(image->colors[i].red), ZnImageChannel8(image->colors[i].green),
                        ZnImageChannel8(image->colors[i].blue)};
    }
  }
  const bool transparent = ZnImageIndexedHasTransparency(image);
  if (transparent) map->Colors[image->transparent_index] = {255, 255, 255};

  WriteTarget target = {stream, 0};
  int error = 0;
  GifFileType* gif = EGifOpen(&target, WriteData, &error);
  if (gif == nullptr) {
    GifFreeMapObject(map);
    return false;
  }
  // A graphics control extension needs the 89a stamp.
  EGifSetGifVersion(gif, transparent);
  bool ok = EGifPutScreenDesc(gif, int(image->width), int(image->height), bits, 0, map) != GIF_ERROR;
  if (ok && transparent) {
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, int(image->transparent_index)};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    // The extension applies to the image that follows it, so it must come before the image
    // descriptor.
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension) != GIF_ERROR;
  }
  // No local colour map is given, so the image uses the screen's.
  ok = ok && EGifPutImageDesc(gif, 0, 0, int(image->width), int(image->height), false, nullptr) != GIF_ERROR;
  for (uint32_t y = 0; ok && y < image->height; ++y) {
    ok = EGifPutLine(gif, image->indices + size_t(image->stride) * y, int(image->width)) != GIF_ERROR;
  }
  // Closing comes first in the expression so that it runs even after a failure, since it also
  // frees giflib's state. It writes the trailer too, so the count is complete only afterwards.
  ok = EGifCloseFile(gif, &error) != GIF_ERROR && ok;
  GifFreeMapObject(map);
  if (ok) *r_byte_count = target.count;
  return ok;
}

// The palette image belongs to this function and is freed whatever the result of the writing.
bool ZnGIFWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, bool dither, uint32_t* r_byte_count) {
  ZnImageIndexed* image = nullptr;
  if (!ZnImageIndexedFromBitmap(bitmap, dither, &image)) return false;
  bool written = ZnGIFWriteIndexed(image, stream, r_byte_count);
  ZnImageIndexedFree(image);
  return written;
}
