// The differ behind mkpatch: finds long approximate matches of the new
// file in the old one through a suffix array over the old file (the
// method of the classic binary differs) and writes them as a patch of the
// form the installer's patch applier reads (see installer/patch.h).
//
// The patch is not compressed: where the files agree the diff block holds
// zero bytes, so the patch shrinks to a small fraction of the file once the
// payload deflates it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// False with a reason when a file is 2 GiB or more (the patch counts in
// signed 32 bits) or the patch would not fit its own length fields.
bool MakeBinaryPatch(const uint8_t* old_bytes, size_t old_size, const uint8_t* new_bytes, size_t new_size,
                     std::vector<uint8_t>* r_patch, std::string* r_error);
