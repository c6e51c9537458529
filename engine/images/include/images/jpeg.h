// JPEG, the lossy format: reading through the loader of format code 3
// (EXIF orientation, ICC profiles split over APP2 markers, JFIF density,
// CMYK with and without an Adobe marker), and writing at the global
// "jpegquality".
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"

// Baseline, RGB, at Znjpegquality; the density of the metadata (whole dots
// per inch above 0) goes into the JFIF header.
bool ZnJPEGWriteBitmap(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                       uint32_t* r_byte_count);
// Turns or mirrors the bitmap in place as an EXIF orientation (1 to 8)
// asks; false only when memory runs out (the bitmap then stays as it was).
bool ZnImageBitmapApplyOrientation(uint32_t orientation, ZnImageBitmap* bitmap);

// The marker readers, over the saved markers' bytes: the orientation of the
// first APP1 marker when it is an EXIF block, and the ICC profile joined
// from its APP2 markers (bytes from ZnMemoryAllocate).
struct ZnJPEGMarker {
  const uint8_t* data;
  uint32_t length;
};
bool ZnJPEGReadExifOrientation(const ZnJPEGMarker& first_app1, uint32_t* r_orientation);
bool ZnJPEGReadICCProfile(const ZnJPEGMarker* app2_markers, uint32_t count, uint8_t** r_bytes, uint32_t* r_length);
