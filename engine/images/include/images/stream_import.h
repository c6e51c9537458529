// Turning a byte stream into an image's content: the formats kept as their
// compressed bytes (GIF, PNG, JPEG and pictures) go into a compressed-image
// record as they are, every other format is decoded by its loader, and a
// netpbm picture may come with a separate mask file.
//
// Nothing here leaves a message; a failed read, a format without a loader,
// a loader's failure or a full memory answers false.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "foundation/api.h"
#include "images/bitmap.h"
#include "images/compressed.h"

// The compression a format is kept with: GIF 0x20000, PNG 0x60000, JPEG
// 0x40000, picture 0x400000; false for every other format.
bool ZnImageCompressionForFormat(uint32_t format, uint32_t* r_compression);

// Reads from the current position to the end into a new block the caller
// frees with ZnMemoryDeallocate (null for no bytes). A stream that knows
// its size is read in one piece; one that does not (a pipe) block by
// block. False on a failed read, a full memory or more than 4 GiB - 1.
bool ZnSHandleReadRemaining(ZnSystemFileHandle* stream, uint8_t** r_data, uint32_t* r_length);

// The frames of the stream's picture through the loader of its sniffed
// format (freed with ZnImageBitmapArrayFree). Pictures (format 4) have no
// loader and fail.
bool ZnImageLoadFramesFromStream(ZnSystemFileHandle* stream, ZnImageFrame** r_frames, uint32_t* r_count);
// The same over bytes in memory.
bool ZnImageLoadFramesFromData(const void* data, uint32_t length, ZnImageFrame** r_frames, uint32_t* r_count);

// Applies a mask read from a netpbm file: false unless the two have the same
// width and height. The mask's black pixels are the visible ones (the form
// the mask writer of exports gives), so every pixel whose mask pixel is
// opaque white becomes fully transparent; the bitmap's transparency flags
// are recomputed.
bool ZnImageBitmapApplyMask(ZnImageBitmap* bitmap, const ZnImageBitmap* mask);

// Imports the picture from the stream's current position. Formats kept
// compressed answer the record (a picture's size from the picture probe,
// measured before the bytes are read, and a PICT's 512-byte file header
// left out) and no bitmap; the others answer the first frame's bitmap and
// no record, with the loader's hot spot and name. With a mask stream, a
// netpbm picture takes the mask (one of another size fails the import);
// other formats ignore it. On success the caller owns the name (retained),
// the record (ZnImageCompressedFree) or the bitmap (ZnImageBitmapDestroy);
// on failure nothing is answered but the empty name.
bool ZnImageImportFromStream(ZnSystemFileHandle* stream, ZnSystemFileHandle* mask_stream, int32_t* r_hot_x,
                             int32_t* r_hot_y, ZnStringRef* r_name, ZnImageCompressed** r_record,
                             ZnImageBitmap** r_bitmap);
