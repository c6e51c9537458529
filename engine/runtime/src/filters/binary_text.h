// What the binary encoder and decoder share about the texts of "u" and "U".
#pragma once

#include <cstdint>

// The bytes of one space in the encoding (host order is little-endian) and
// their count.
uint32_t ZnBinaryEncodedSpace(uint32_t encoding, uint8_t r_bytes[4]);
// For a text conversion that failed: makes sure an error is pending (the
// foundation recognises Mac Roman and ISO-8859-1 but converts neither, and
// says so with nothing pending). Always false.
bool ZnBinaryEncodingNotConverted();
