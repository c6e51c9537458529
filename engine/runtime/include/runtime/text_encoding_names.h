// The names of the text encodings that scripts give: "UTF-8", "utf16le",
// "ISO-8859-1", "native" and so on, shared by the text encoder and decoder
// and by the binary format's "u" directives.
//
// A name is first reduced: ASCII letters are lower-cased and kept, the
// digits 1 to 9 are kept, a "0" is kept only when a digit 1 to 9 was kept
// since the last letter (a character above code 128 counts as a letter
// there), and everything else is dropped. So "UTF-08", "utf 8" and "UTF8"
// all name UTF-8. The reduced name must equal one row exactly.
#pragma once

#include <cstdint>

#include "foundation/api.h"

struct ZnTextEncodingName {
  // The reduced name.
  const char* name;
  // The foundation's encoding code (foundation/string_convert.h).
  uint32_t encoding;
};

constexpr uint32_t kZnTextEncodingNameCount = 12;
extern const ZnTextEncodingName kZnTextEncodingNames[kZnTextEncodingNameCount];

// The encoding the name stands for; false when it names none.
bool ZnStringEncodingFromName(ZnStringRef name, uint32_t* r_encoding);
