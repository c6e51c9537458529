// The HyperCard bitmap decompressor and the BMAP record.
#pragma once

#include <cstdint>

#include "hypercard/hc_bytes.h"
#include "hypercard/hc_stack.h"

// The eight pattern bytes that opcodes 0x83 and 0x84 fill rows with. They
// carry over from one bitmap to the next within one import and start afresh
// with every import, so a file always decodes the same way.
struct ZnHCPatternBytes {
  uint8_t bytes[8] = {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55};
};

// Decodes width x height pixels from data. The compressed stream has no
// length of its own: reading stops at the end of data (its BMAP block) like
// a bad opcode, reported and with the bitmap kept as far as it got.
ZnHCBits ZnHCDecodeBitmap(int32_t width, int32_t height, ZnHCBytes data, ZnHCPatternBytes& patterns);

// Reads a BMAP block into r_bitmap; false when it is too short to hold its
// header or its pictures would need more than r_bytes_left (the decoded bytes
// that one import may still use), which then shrinks by what they take.
bool ZnHCParseBitmap(ZnHCBytes block, uint8_t version, ZnHCPatternBytes& patterns, size_t& r_bytes_left,
                     ZnHCBitmapRecord& r_bitmap);
