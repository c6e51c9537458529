// What the binary encoder and decoder share about the texts of "u" and "U".
#pragma once

#include <cstdint>

// The bytes of one space in the encoding (host order is little-endian) and
// their count.
uint32_t ZnBinaryEncodedSpace(uint32_t encoding, uint8_t r_bytes[4]);
