// The named colours and the default palette.
//
// The table of 552 colour names is sorted by the names' ASCII lower-case
// form, so that a bisection with a caseless comparison finds a name. The
// default palette is the 256-entry palette that the colour palette control
// and indexed images show.
#pragma once

#include <cstdint>

#include "engine/color.h"
#include "foundation/api.h"

struct ZnColorNameRow {
  const char* name;
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

constexpr uint32_t kZnColorNameCount = 552;

// The table, in its sorted order.
extern const ZnColorNameRow kZnColorNames[kZnColorNameCount];

// Finds the name (compared without regard to ASCII case, exact length) by
// bisection; true with the row's channels × 257 (flags 0). The signature is
// that of the colour-name hook: the caller has removed white space already.
bool ZnColorLookupName(const ZnNativeChar* name, uint32_t length, ZnColor* r_color);

// Installs ZnColorLookupName as the lookup that colour parsing uses.
void ZnEngineInitializeColorNames();

// All 552 names in table order, one a line (line feeds between them).
bool ZnColorListNames(ZnStringRef* r_names);

constexpr uint32_t kZnDefaultPaletteSize = 256;

// The default palette row: red in bits 16-23, green 8-15, blue 0-7. An index
// of 256 or more gives 0 (black).
uint32_t ZnColorGetDefaultPaletteEntry(uint32_t index);
// The same row as a colour with 16-bit channels.
ZnColor ZnColorGetDefaultPaletteColor(uint32_t index);
