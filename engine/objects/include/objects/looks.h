// The looks that Znlookandfeel names, which choose how controls draw,
// measure and answer the keyboard.
#pragma once

#include <cstdint>

constexpr uint16_t kLookAppearanceManager = 1;
constexpr uint16_t kLookMotif = 2;
constexpr uint16_t kLookMacintosh = 4;
constexpr uint16_t kLookWindows95 = 5;
