// What the files of the Windows screen share.
#pragma once

#include <cstdint>

#include "windows/win32_screen.h"

// The Windows version the screen answers for (major × 256 + minor): every
// version test takes its newest path.
constexpr uint32_t kZnWin32OSVersion = 0x0A00;

// The engine's modifier bits (shift, control, alt, caps lock).
constexpr uint16_t kZnModifierShiftBit = 0x01;
constexpr uint16_t kZnModifierControlBit = 0x02;
constexpr uint16_t kZnModifierAltBit = 0x04;
constexpr uint16_t kZnModifierCapsLockBit = 0x80;

// The Windows screen when it is the engine's screen, else null.
ZnWin32Screen* ZnWin32ScreenGet();

// The z-order rule of a window's position change: the stack windows in the
// order of the stack list, a shown backdrop behind them all. The stack is
// null for the backdrop window itself.
void ZnWin32PlaceInStackOrder(HWND window, ZnObjectBase* stack, WINDOWPOS* x_position);
