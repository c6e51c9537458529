// Images of the canvas module: image representations made from a path, an
// extension's resource file, encoded data or raw pixels, with their sizes
// and their pixels read back as bytes alpha, red, green, blue.
#include <cstring>

#include "extension/canvas_drawing.h"
#include "extension/loaded_extensions.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "images/limits.h"
#include "vm/foreign.h"

namespace {

ZnCanvasImagePathResolver s_path_resolver = nullptr;

bool IsText(ZnValueRef value) {
  uint32_t code = value != nullptr ? ZnValueGetTypeCode(value) : kZnValueTypeCodeNull;
  return code == kZnValueTypeCodeString || code == kZnValueTypeCodeName;
}

ZnStringRef TextOf(ZnValueRef value) {
  return ZnValueGetTypeCode(value) == kZnValueTypeCodeName ? ZnNameGetString(static_cast<ZnNameRef>(value))
                                                           : static_cast<ZnStringRef>(value);
}

// The representation becomes the image's; the maker's own reference is
// dropped either way. A failure throws the maker's error in place of
// whatever the representation left pending.
void Wrap(bool made, ZnImageRep* rep, ZnTypeInfoRef failure, ZnValueRef* r_image) {
  if (!made || rep == nullptr) {
    ZnErrorRef pending = nullptr;
    if (ZnErrorCatch(&pending)) ZnValueRelease(pending);
    ZnImageRepRelease(rep);
    ZnCanvasThrowError(failure);
    return;
  }
  ZnValueRef image = nullptr;
  if (ZnCanvasImageCreate(rep, &image)) *r_image = image;
  ZnImageRepRelease(rep);
}

}  // namespace

void ZnCanvasSetImagePathResolver(ZnCanvasImagePathResolver resolver) { s_path_resolver = resolver; }

void ZnCanvasImageMakeWithPath(ZnValueRef path, ZnValueRef* r_image) {
  ZnImageRep* rep = nullptr;
  // Without a current widget there is no host control to resolve for.
  bool made = IsText(path) && s_path_resolver != nullptr && s_path_resolver(TextOf(path), &rep);
  Wrap(made, rep, kZnCanvasImageRepReferencedErrorTypeInfo, r_image);
}

void ZnCanvasImageMakeWithResourceFile(ZnValueRef path, ZnValueRef* r_image) {
  ZnImageRep* rep = nullptr;
  bool made = false;
  ZnScriptModuleRef module = ZnScriptGetCurrentModule();
  ZnStringRef folder = module != nullptr ? ZnExtensionGetResourceFolder(module) : nullptr;
  if (IsText(path) && folder != nullptr) {
    ZnStringRef full = nullptr;
    if (ZnStringCreateWithStringsAndSeparator(&full, '/', folder, TextOf(path))) {
      made = ZnImageRepFindOrCreateWithFile(full, &rep);
      ZnValueRelease(full);
    }
  }
  Wrap(made, rep, kZnCanvasImageRepReferencedErrorTypeInfo, r_image);
}

void ZnCanvasImageMakeWithData(ZnValueRef data, ZnValueRef* r_image) {
  ZnImageRep* rep = nullptr;
  bool made = data != nullptr && ZnValueGetTypeCode(data) == kZnValueTypeCodeData &&
              ZnImageRepCreateWithData(static_cast<ZnDataRef>(data), &rep);
  Wrap(made, rep, kZnCanvasImageRepDataErrorTypeInfo, r_image);
}

void ZnCanvasImageMakeWithPixels(int32_t width, int32_t height, ZnValueRef pixels, ZnValueRef* r_image) {
  ZnImageRep* rep = nullptr;
  // The readers' limits hold for pixels given directly too.
  bool made = width >= 0 && height >= 0 && ZnImageSizeIsWithinLimits(uint64_t(width), uint64_t(height)) &&
              pixels != nullptr && ZnValueGetTypeCode(pixels) == kZnValueTypeCodeData &&
              ZnImageRepCreateWithPixels(static_cast<ZnDataRef>(pixels), uint32_t(width), uint32_t(height),
                                         kZnImagePixelsARGB, false, &rep);
  Wrap(made, rep, kZnCanvasImageRepPixelsErrorTypeInfo, r_image);
}

void ZnCanvasImageMakeWithPixelsWithSizeAsList(ZnValueRef size, ZnValueRef pixels, ZnValueRef* r_image) {
  int32_t width = 0;
  int32_t height = 0;
  if (ZnCanvasImageSizeFromList(size, &width, &height)) ZnCanvasImageMakeWithPixels(width, height, pixels, r_image);
}

namespace {

// The image's size; a representation that cannot tell it throws the
// canvas's geometry error in place of its own.
bool ImageGeometry(ZnValueRef image, uint32_t* r_width, uint32_t* r_height) {
  if (ZnImageRepGetGeometry(ZnCanvasImageGetRep(image), r_width, r_height)) return true;
  ZnErrorRef pending = nullptr;
  if (ZnErrorCatch(&pending)) ZnValueRelease(pending);
  ZnCanvasThrowError(kZnCanvasImageRepGetGeometryErrorTypeInfo);
  return false;
}

}  // namespace

void ZnCanvasImageGetWidth(ZnValueRef image, uint32_t* r_width) {
  uint32_t width = 0;
  uint32_t height = 0;
  if (ImageGeometry(image, &width, &height)) *r_width = width;
}

void ZnCanvasImageGetHeight(ZnValueRef image, uint32_t* r_height) {
  uint32_t width = 0;
  uint32_t height = 0;
  if (ImageGeometry(image, &width, &height)) *r_height = height;
}

void ZnCanvasImageGetPixels(ZnValueRef image, ZnValueRef* r_pixels) {
  ZnImageRep* rep = ZnCanvasImageGetRep(image);
  ZnImageBitmap* bitmap = nullptr;
  ZnErrorRef pending = nullptr;
  if (!ZnImageRepLockBitmap(rep, 0, 1.0, &bitmap) || bitmap == nullptr) {
    if (ZnErrorCatch(&pending)) ZnValueRelease(pending);
    ZnCanvasThrowError(kZnCanvasImageRepLockErrorTypeInfo);
    return;
  }
  uint64_t count = uint64_t(bitmap->stride) * bitmap->height;
  void* bytes = nullptr;
  if (count > UINT32_MAX || !ZnMemoryAllocate(count > 0 ? size_t(count) : 1, &bytes)) {
    ZnImageRepUnlockBitmap(rep, 0, bitmap);
    if (!ZnErrorIsPending()) ZnErrorThrowOutOfMemory();
    return;
  }
  auto* out = static_cast<uint8_t*>(bytes);
  const auto* in = reinterpret_cast<const uint8_t*>(bitmap->pixels);
  std::memcpy(out, in, size_t(count));
  // Each pixel word, blue green red alpha in memory, reads alpha first.
  for (uint32_t y = 0; y < bitmap->height; ++y) {
    uint8_t* row = out + size_t(y) * bitmap->stride;
    for (uint32_t x = 0; x < bitmap->width && (x + 1) * 4 <= bitmap->stride; ++x) {
      uint8_t* p = row + size_t(x) * 4;
      uint8_t b0 = p[0], b1 = p[1];
      p[0] = p[3];
      p[1] = p[2];
      p[2] = b1;
      p[3] = b0;
    }
  }
  ZnDataRef data = nullptr;
  bool made = ZnDataCreateWithBytesAndRelease(bytes, uint32_t(count), &data);
  if (!made) ZnMemoryDeallocate(bytes);
  ZnImageRepUnlockBitmap(rep, 0, bitmap);
  if (made) *r_pixels = data;
}
