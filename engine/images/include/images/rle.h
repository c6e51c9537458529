// The engine's own run-length form of stored pictures (paint compression
// "rle"), kept in a ZnImageCompressed record: full colour (no colour
// table: the word code of every pixel), 1 to 8 colours (one bit plane per
// colour), 9 to 16 colours (4-bit index rows) or 17 to 256 (8-bit rows),
// with an optional mask whose set bits are the visible pixels.
//
// The byte code is a sequence of records, each a control byte c and data:
// with bit 7 set, one byte repeated c & 0x7F times; without, c literal
// bytes. The word code is the same over 32-bit words stored most
// significant byte first. Rows of planes, masks and indices are padded to
// a multiple of 4 bytes before they are coded.
#pragma once

#include <cstdint>

#include "images/compressed.h"

// The codes: newly allocated data trimmed to the coded size (an empty
// input codes to an empty block).
bool ZnRLEEncodeBytes(const uint8_t* bytes, uint32_t length, uint8_t** r_data, uint32_t* r_size);
bool ZnRLEEncodeWords(const uint32_t* words, uint32_t count, uint8_t** r_data, uint32_t* r_size);
// Decoders: false when a record would pass the capacity or the input ends
// inside a record; the decoded length on success.
bool ZnRLEDecodeBytes(const uint8_t* data, uint32_t size, uint8_t* buffer, uint32_t capacity, uint32_t* r_length);
bool ZnRLEDecodeWords(const uint8_t* data, uint32_t size, uint32_t* words, uint32_t capacity, uint32_t* r_count);
// The byte code over rows of row_length bytes, each padded to a multiple of
// 4; the decoder needs a capacity of row_length × row_count and strips the
// padding again.
bool ZnRLEEncodeRows(const uint8_t* rows, uint32_t row_length, uint32_t row_count, uint8_t** r_data, uint32_t* r_size);
bool ZnRLEDecodeRows(const uint8_t* data, uint32_t size, uint32_t row_length, uint32_t row_count, uint8_t* buffer,
                     uint32_t capacity);

// Stores a bitmap: through its exact palette when it has one, else in full
// colour with a mask of the pixels whose alpha is above 0.
bool ZnImageCompressBitmapRLE(const ZnImageBitmap* bitmap, ZnImageCompressed** r_record);
bool ZnImageCompressIndexedRLE(const ZnImageIndexed* image, ZnImageCompressed** r_record);
// The picture of a run-length record.
bool ZnImageDecompressRLE(const ZnImageCompressed* record, ZnImageBitmap** r_bitmap);
// Every pixel whose bit is set (rows of row_length bytes, most significant
// bit first) becomes the colour.
void ZnImageBitmapFillPlane(ZnImageBitmap* bitmap, const uint8_t* rows, uint32_t row_length, uint32_t color);
