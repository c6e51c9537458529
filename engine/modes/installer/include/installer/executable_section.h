// Named sections of an ELF file: the installer's ".project" and ".payload"
// sections, which the packer adds to a copy of the engine. Each holds a u32
// little-endian length word that counts itself, then its data.
#pragma once

#include <cstdint>

// Walks the section headers of the ELF image in memory (64-bit, little
// endian) and finds the first section named exactly `name` that has bytes
// in the file. Every offset and size is checked against the image; false
// when there is no such section or the headers do not hold together.
bool ZnElfFindSection(const uint8_t* image, uint64_t image_size, const char* name, const uint8_t** r_bytes,
                      uint64_t* r_size);

// The same over the running executable, which is mapped read-only (whole,
// once, for the rest of the process) on the first call.
bool ZnModeFindExecutableSection(const char* name, const uint8_t** r_bytes, uint64_t* r_size);

// The section's length word (the section's bytes may lie at any alignment);
// false when the section is shorter than the word.
bool ZnSectionReadLengthWord(const uint8_t* bytes, uint64_t size, uint32_t* r_word);
