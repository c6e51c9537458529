// The resource fork of a HyperCard stack: its icons, cursors and sounds.
#pragma once

#include "hypercard/hc_bytes.h"
#include "hypercard/hc_stack.h"

// Reads the fork's ICON, CURS and "snd " resources into r_stack and reports
// the others; false when its header or map lies beyond the fork.
bool ZnHCParseResourceFork(ZnHCBytes fork, ZnHCStack& r_stack);

// The audio clip of a "snd " resource's data; false when it cannot be converted.
bool ZnHCParseSound(ZnHCBytes data, ZnHCSoundResource& r_sound);
