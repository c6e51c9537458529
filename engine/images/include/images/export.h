// The export of pictures by format id (the values of the export format
// keywords): 4 GIF, 5 JPEG, 7 PNG, 18 to 21 raw pixels in that byte order,
// 26 indexed raw, 27 BMP, and P6 netpbm for any other id (6 "paint" and
// 17 "raw" among them). Each writer reports the bytes it wrote; on failure
// the stream holds whatever the writer left in it.
#pragma once

#include <cstdint>

#include "engine/stream_handle.h"
#include "images/bitmap.h"
#include "images/indexed.h"
#include "images/quantise.h"

bool ZnImageExportBitmap(const ZnImageBitmap* bitmap, uint32_t format, bool dither, const ZnImageMetadata* metadata,
                         ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// GIF, PNG and indexed raw write the palette image as it is; any other
// format takes it as a bitmap, undithered.
bool ZnImageExportIndexed(const ZnImageIndexed* image, uint32_t format, const ZnImageMetadata* metadata,
                          ZnSystemFileHandle* stream, uint32_t* r_byte_count);
// With a palette request (kind not none) the bitmap is reduced first, GIF
// and PNG keeping its transparency, and exported as a palette image;
// otherwise as it is. After a successful export with a mask stream, the
// bitmap's mask goes to it as PBM P4.
bool ZnImageExportWithPalette(const ZnImageBitmap* bitmap, uint32_t format, const ZnImagePaletteSettings* palette,
                              bool dither, const ZnImageMetadata* metadata, ZnSystemFileHandle* stream,
                              ZnSystemFileHandle* mask_stream, uint32_t* r_byte_count);
// 17 to 21 and 26.
bool ZnImageExportFormatIsRaw(uint32_t format);
