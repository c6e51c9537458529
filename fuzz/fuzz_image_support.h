// What the image fuzz targets share: the foundation and the colour names
// started once, and a decode over a memory stream under a pixel cap, after
// which every frame must be whole.
#pragma once

#include <cstdint>

#include "engine/color_names.h"
#include "engine/engine_globals.h"
#include "fuzz_support.h"
#include "images/limits.h"
#include "images/loader.h"

inline void FuzzStartImages() {
  static const bool started = [] {
    FuzzStartFoundation();
    ZnEngineClearGlobals();
    ZnEngineInitializeColorNames();
    return true;
  }();
  (void)started;
}

// Pictures larger than this are not decoded (the readers' own limits are
// far larger; a fuzzer should not spend its memory on them).
constexpr uint64_t kFuzzImagePixelCap = uint64_t{1} << 20;

// The loader of the format over the bytes: the header, then, when the
// picture is under the cap, every frame.
inline void FuzzDecodeImage(const uint8_t* data, size_t size, uint32_t format) {
  FuzzStartImages();
  if (size > (1u << 22)) return;
  ZnSystemFileHandle* stream = nullptr;
  if (!ZnSHandleCreateForData(data, uint32_t(size), &stream)) return;
  ZnImageLoader* loader = nullptr;
  if (ZnImageLoaderCreate(stream, format, &loader)) {
    uint32_t width = 0, height = 0;
    if (loader->GetGeometry(&width, &height)) {
      FuzzCheck(ZnImageSizeIsWithinLimits(width, height), "the header keeps to the limits");
      if (uint64_t{width} * height <= kFuzzImagePixelCap) {
        ZnImageFrame* frames = nullptr;
        uint32_t count = 0;
        if (loader->TakeFrames(&frames, &count)) {
          for (uint32_t i = 0; i < count; ++i) {
            const ZnImageBitmap* bitmap = frames[i].bitmap;
            FuzzCheck(bitmap != nullptr && bitmap->stride == bitmap->width * 4, "each frame is a whole bitmap");
            // Touch every pixel, so that the sanitizers see a short buffer.
            uint32_t sum = 0;
            for (uint32_t y = 0; y < bitmap->height; ++y) {
              for (uint32_t x = 0; x < bitmap->width; ++x) sum += ZnImageBitmapRow(bitmap, y)[x];
            }
            (void)sum;
          }
          ZnImageBitmapArrayFree(frames, count);
        }
      }
    }
    delete loader;
  }
  ZnSHandleClose(stream);
  FuzzDropPendingError();
}
