// Waits for the system services.
// Stands in for the file services that loading and saving stacks use and
// the system services do not have yet: setting permissions, carrying a
// file's attributes over, the byte-order marks of text and the environment.
// Paths are in engine form; each answers whether it succeeded and leaves no
// error pending.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The permission bits (the low nine) of the file.
bool ZnSFileSetPermissions(ZnStringRef path, uint32_t mode);
// Carries a file's attributes over to another file: this system keeps
// nothing beyond the permissions, so there is nothing to carry.
void ZnSFileCopyAttributes(ZnStringRef old_path, ZnStringRef new_path);
// An environment variable's text (UTF-8 decoded); false when it is not set.
bool ZnSGetEnvironment(const char* name, ZnStringRef* r_text);

// The encodings a byte-order mark announces.
enum : uint32_t {
  kZnSTextEncodingNone = 0,
  kZnSTextEncodingUTF8 = 1,
  kZnSTextEncodingUTF16BE = 2,
  kZnSTextEncodingUTF16LE = 3,
  kZnSTextEncodingUTF32BE = 4,
  kZnSTextEncodingUTF32LE = 5,
};
// The encoding of the byte-order mark the bytes begin with (UTF-32 marks
// are tried before UTF-16 ones, whose first two bytes they share), and the
// mark's length; none and 0 without a mark.
uint32_t ZnSTextDetectEncoding(const uint8_t* bytes, uint32_t length, uint32_t* r_mark_length);
