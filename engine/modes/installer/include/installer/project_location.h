// Where an installer's project stream lies: the ".project" section of the
// engine's executable holds a u32 little-endian length word that counts
// itself, then the compressed project. With bit 31 of the word set the
// project is instead the whole file named after the engine path with
// ".dat" appended, and the rest of the word is not used.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnProjectStream;

struct ZnProjectLocation {
  // The project is the side file "<engine path>.dat".
  bool in_side_file = false;
  // Otherwise the section's bytes after the length word.
  const uint8_t* data = nullptr;
  uint32_t size = 0;
};

// Reads the section's length word. Without bit 31 a word of 16 or less, or
// one that claims more than the section holds, is refused. On failure the
// result is "installer corrupted".
bool ZnProjectFindInSection(const uint8_t* section, uint64_t section_size, ZnProjectLocation* r_location);
// The same for the ".project" section of the running executable; a missing
// section is "installer corrupted" too.
bool ZnProjectFindInExecutable(ZnProjectLocation* r_location);

// Queues the project as the stream's one, final, input: the side file from
// its start (false when it cannot be opened), or the section's data as a
// borrowed block.
bool ZnProjectStreamAddLocation(ZnProjectStream* stream, const ZnProjectLocation& location, ZnStringRef engine_path);
