// Opening the pictures that scripts name (files beside the stack or in the
// current folder, URLs) and compressing edited or imported bitmaps for the
// stack that keeps them.
#include <string>

#include "engine/engine_globals.h"
#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "images/file_names.h"
#include "images/gif.h"
#include "images/image_rep.h"
#include "images/jpeg.h"
#include "images/png.h"
#include "images/rle.h"
#include "objects/image.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Paint compression values (export format ids).
constexpr uint16_t kPaintGIF = 4;
constexpr uint16_t kPaintJPEG = 5;
constexpr uint16_t kPaintRLE = 6;

// The reference without a leading "file:" or "binfile:" (any case).
bool WithoutPrefix(ZnStringRef reference, ZnStringRef* r_path) {
  for (const char* prefix : {"binfile:", "file:"}) {
    const uint32_t length = static_cast<uint32_t>(std::char_traits<char>::length(prefix));
    if (ZnStringBeginsWithCString(reference, prefix, kZnStringOptionCaseless))
      return ZnStringCopySubstring(reference, length, ZnStringGetLength(reference) - length, r_path);
  }
  *r_path = static_cast<ZnStringRef>(ZnValueRetain(reference));
  return true;
}

}  // namespace

// A path for the stack: absolute paths as they are, others beside the
// stack's file and then relative to the current folder.

bool ZnImageRepCreateForObject(ZnStringRef path, ZnObject* stack_object, ZnImageRep** r_rep) {
  *r_rep = nullptr;
  if (ZnPathIsAbsolute(path)) return ZnImageOpenFileWithDensities(path, r_rep);
  ZnStack* stack = ZnStack::From(stack_object);
  ZnStringRef resolved = nullptr;
  if (stack != nullptr && stack->ResolveRelativePath(path, &resolved)) {
    const bool opened = ZnImageOpenFileWithDensities(resolved, r_rep);
    ZnValueRelease(resolved);
    if (!opened) return false;
    if (*r_rep != nullptr) return true;
  } else {
    ZnExecDropPendingError();
  }
  ZnStringRef absolute = nullptr;
  if (!ZnSPathResolve(path, &absolute)) return false;
  const bool opened = ZnImageOpenFileWithDensities(absolute, r_rep);
  ZnValueRelease(absolute);
  return opened;
}

namespace {

// The bytes a writer put into a memory stream, taken over by the record.
bool WriteEncoded(const ZnImageBitmap* bitmap, uint32_t compression, bool dither, ZnImageCompressed** r_record) {
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForMemory(&stream)) return false;
  uint32_t count = 0;
  bool written = false;
  switch (compression) {
    case kZnImageCompressionGIF: written = ZnGIFWriteBitmap(bitmap, stream, dither, &count); break;
    case kZnImageCompressionJPEG: written = ZnJPEGWriteBitmap(bitmap, nullptr, stream, &count); break;
    default: written = ZnPNGWriteBitmap(bitmap, nullptr, stream, &count); break;
  }
  if (!written) {
    ZnSHandleClose(stream);
    return false;
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  if (ZnSHandleTakeBufferAndClose(stream, &bytes, &length) != kZnSHandleStatusOk) return false;
  ZnImageCompressed* record = nullptr;
  if (!ZnImageCompressedCreate(compression, &record)) {
    ZnMemoryDeallocate(bytes);
    return false;
  }
  record->data = static_cast<uint8_t*>(bytes);
  record->data_size = length;
  record->width = bitmap->width;
  record->height = bitmap->height;
  *r_record = record;
  return true;
}

}  // namespace

bool ZnImageOpenReference(ZnStringRef reference, ZnObject* stack, ZnImageRep** r_rep) {
  *r_rep = nullptr;
  ZnStringRef path = nullptr;
  if (!WithoutPrefix(reference, &path)) return false;
  bool opened = false;
  if (ZnPathIsURL(path))
    opened = ZnImageRepFindOrCreateWithFile(path, r_rep);
  else
    opened = ZnImageRepCreateForObject(path, stack, r_rep);
  ZnValueRelease(path);
  return opened;
}

bool ZnImageCompressBitmap(const ZnImageBitmap* bitmap, bool dither, ZnImageCompressed** r_record) {
  // The flags are advisory: look at the alphas themselves.
  bool has_alpha = false;
  for (uint32_t y = 0; y < bitmap->height && !has_alpha; ++y) {
    const uint32_t* row = ZnImageBitmapRow(bitmap, y);
    for (uint32_t x = 0; x < bitmap->width; ++x) {
      const uint32_t alpha = ZnImagePixelAlpha(row[x]);
      if (alpha != 0 && alpha != 255) {
        has_alpha = true;
        break;
      }
    }
  }
  if (!has_alpha && Znpaintcompression == kPaintRLE) return ZnImageCompressBitmapRLE(bitmap, r_record);
  const uint32_t compression = Znpaintcompression == kPaintGIF    ? kZnImageCompressionGIF
                               : Znpaintcompression == kPaintJPEG ? kZnImageCompressionJPEG
                                                                  : kZnImageCompressionPNG;
  return WriteEncoded(bitmap, compression, dither, r_record);
}
