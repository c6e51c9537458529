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
constexpr uint8_t kZnBidiClassL = 0;
constexpr uint8_t kZnBidiClassR = 1;
constexpr uint8_t kZnBidiClassEN = 2;
constexpr uint8_t kZnBidiClassES = 3;
constexpr uint8_t kZnBidiClassET = 4;
constexpr uint8_t kZnBidiClassAN = 5;
constexpr uint8_t kZnBidiClassCS = 6;
constexpr uint8_t kZnBidiClassB = 7;
constexpr uint8_t kZnBidiClassS = 8;
constexpr uint8_t kZnBidiClassWS = 9;
constexpr uint8_t kZnBidiClassON = 10;
constexpr uint8_t kZnBidiClassLRE = 11;
constexpr uint8_t kZnBidiClassLRO = 12;
constexpr uint8_t kZnBidiClassAL = 13;
constexpr uint8_t kZnBidiClassRLE = 14;
constexpr uint8_t kZnBidiClassRLO = 15;
constexpr uint8_t kZnBidiClassPDF = 16;
constexpr uint8_t kZnBidiClassNSM = 17;
constexpr uint8_t kZnBidiClassBN = 18;
constexpr uint8_t kZnBidiClassFSI = 19;
constexpr uint8_t kZnBidiClassLRI = 20;
constexpr uint8_t kZnBidiClassRLI = 21;
constexpr uint8_t kZnBidiClassPDI = 22;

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
