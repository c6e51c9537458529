// BinHex 4.0 text: the six-bit alphabet and the run-length expansion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Decodes the characters of text up to the next ":" or its end, skipping
// carriage returns and line feeds; an incomplete last group of four is
// dropped. False on a character outside the alphabet.
bool ZnHCDecodeBinHexCharacters(const uint8_t* text, size_t length, std::vector<uint8_t>& r_bytes);

// Expands the runs: 0x90 0 is one 0x90, 0x90 n repeats the byte before it so
// that it occurs n times in all. The output grows only with the input.
std::vector<uint8_t> ZnHCExpandBinHexRuns(const std::vector<uint8_t>& bytes);
