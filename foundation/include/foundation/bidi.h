// Bidirectional embedding levels of one paragraph held in a string, and the
// direction of a text's first strong character. The resolution follows the
// bidirectional algorithm up to its implicit rules (explicit levels with
// isolates and a depth of 125, weak, neutral and implicit rules over each
// run of equal level); bracket pairs and the line rules are left out, and
// reordering for display is the caller's business. Both are internal to the
// program (no C export).
#pragma once

#include "foundation/api.h"

// Bidirectional classes (ICU's numbering).
enum : uint8_t {
  kZnBidiClassL = 0,
  kZnBidiClassR = 1,
  kZnBidiClassEN = 2,
  kZnBidiClassES = 3,
  kZnBidiClassET = 4,
  kZnBidiClassAN = 5,
  kZnBidiClassCS = 6,
  kZnBidiClassB = 7,
  kZnBidiClassS = 8,
  kZnBidiClassWS = 9,
  kZnBidiClassON = 10,
  kZnBidiClassLRE = 11,
  kZnBidiClassLRO = 12,
  kZnBidiClassAL = 13,
  kZnBidiClassRLE = 14,
  kZnBidiClassRLO = 15,
  kZnBidiClassPDF = 16,
  kZnBidiClassNSM = 17,
  kZnBidiClassBN = 18,
  kZnBidiClassFSI = 19,
  kZnBidiClassLRI = 20,
  kZnBidiClassRLI = 21,
  kZnBidiClassPDI = 22,
};

// The base level argument that picks the paragraph level from the text.
constexpr int32_t kZnBidiLevelAutomatic = -1;

// Resolves the embedding level of every UTF-16 unit of the string as one
// paragraph. base_level is 0, 1 or kZnBidiLevelAutomatic (1 when the first
// strong character is right-to-left, else 0). r_levels gets one byte per
// unit, allocated with ZnMemoryAllocate and owned by the caller; r_count the
// string's length. False with the out-of-memory error pending when the
// working state cannot be allocated (nothing is handed out).
bool ZnStringComputeBidiLevels(ZnStringRef string, int32_t base_level, uint8_t** r_levels, uint32_t* r_count);

// True when the first strong character from the start index (skipping the
// contents of LRI/RLI ... PDI isolates) is R or AL; false when it is L or
// when the text ends first.
bool ZnStringIsFirstStrongRightToLeft(ZnStringRef string, uint32_t start);
