// The look of themed controls on this platform: there is no visual-styles
// library here, so the theme never loads (controls keep the engine's own
// drawing and the Windows 95 look and feel), and the colour properties that
// objects take from the theme are the system's classic colours.
#pragma once

#include <cstdint>

#include "engine/color.h"

// The look and feel that stays when the theme does not load.
constexpr uint16_t kZnWin32LookAndFeel = 5;

// Loading the theme: false, always.
bool ZnWin32ThemeLoad();

// The system colour of a colour kind for a theme control type and state
// (bit 1 disabled, bit 0x100 highlighted), each channel c stored as
// c × 257; false for the kinds that have none (2, 4 to 7, outside 1 to 11).
bool ZnWin32GetThemeColor(uint32_t control_type, uint32_t part, uint32_t state, uint32_t kind, ZnColor* r_color);
