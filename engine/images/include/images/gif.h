// GIF, the animated format: reading through the loader of format code 1
// (every image composed into a full-screen frame), and writing one image.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"
#include "images/indexed.h"

// A one-image GIF of the palette image: a map of the next power of two of
// its colours (the transparent entry white, and announced by a graphics
// control extension, which makes the file GIF89a).
bool ZnGIFWriteIndexed(const ZnImageIndexed* image, ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// The bitmap through its exact palette, else reduced to the default
// palette (dithered when asked), keeping transparency.
bool ZnGIFWriteBitmap(const ZnImageBitmap* bitmap, ZnSystemFileHandle* stream, bool dither, uint32_t* r_byte_count);
