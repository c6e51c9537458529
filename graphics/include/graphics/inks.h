// The engine's 50 inks and what each does to one pixel.
//
// Pixels are packed 32-bit words, alpha in bits 24-31, red 16-23, green 8-15
// and blue 0-7, premultiplied (no colour channel above the alpha). Every
// operation takes the destination and the source pixel and returns the
// result; they are pure, keep no state and round exactly as documented in
// ink_operations.cpp, so that every caller (the legacy blend modes, the blit
// kernels) gets the same pixels bit for bit.
#pragma once

#include <cstdint>

// Ink numbers, in the order the names are stored.
enum ZnInk : uint8_t {
  kZnInkClear = 0,
  kZnInkSrcAnd = 1,
  kZnInkSrcAndReverse = 2,
  kZnInkSrcCopy = 3,
  kZnInkNotSrcAnd = 4,
  kZnInkNoop = 5,
  kZnInkSrcXor = 6,
  kZnInkSrcOr = 7,
  kZnInkNotSrcAndReverse = 8,
  kZnInkNotSrcXor = 9,
  kZnInkReverse = 10,
  kZnInkSrcOrReverse = 11,
  kZnInkNotSrcCopy = 12,
  kZnInkNotSrcOr = 13,
  kZnInkNotSrcOrReverse = 14,
  kZnInkSet = 15,
  kZnInkSrcBic = 16,
  kZnInkNotSrcBic = 17,
  kZnInkBlend = 18,
  kZnInkAddPin = 19,
  kZnInkAddOver = 20,
  kZnInkSubPin = 21,
  kZnInkTransparent = 22,
  kZnInkAddMax = 23,
  kZnInkSubOver = 24,
  kZnInkAdMin = 25,
  kZnInkBlendClear = 26,
  kZnInkBlendSrc = 27,
  kZnInkBlendDst = 28,
  kZnInkBlendSrcOver = 29,
  kZnInkBlendDstOver = 30,
  kZnInkBlendSrcIn = 31,
  kZnInkBlendDstIn = 32,
  kZnInkBlendSrcOut = 33,
  kZnInkBlendDstOut = 34,
  kZnInkBlendSrcAtop = 35,
  kZnInkBlendDstAtop = 36,
  kZnInkBlendXor = 37,
  kZnInkBlendPlus = 38,
  kZnInkBlendMultiply = 39,
  kZnInkBlendScreen = 40,
  kZnInkBlendOverlay = 41,
  kZnInkBlendDarken = 42,
  kZnInkBlendLighten = 43,
  kZnInkBlendDodge = 44,
  kZnInkBlendBurn = 45,
  kZnInkBlendHardLight = 46,
  kZnInkBlendSoftLight = 47,
  kZnInkBlendDifference = 48,
  kZnInkBlendExclusion = 49,
};

constexpr unsigned kZnInkCount = 50;

// The ink names by number ("clear", "srcAnd", ... "blendExclusion").
extern const char* const kZnInkNames[kZnInkCount];

// One per-pixel operation: (destination, source) -> result.
using ZnInkOperation = uint32_t (*)(uint32_t dst, uint32_t src);

// Operation numbers: 0-23 the legacy inks (ink k for k <= 15, ink k + 2 for
// 16 <= k <= 23; entry 3 is source over), 24-27 clear, source, destination
// and source over, 28-47 the blend inks 30-49 in ink order.
constexpr unsigned kZnInkOperationCount = 48;
extern const ZnInkOperation ZnInkOperationTable[kZnInkOperationCount];

// Operation numbers that are not a legacy ink.
enum ZnInkOperationNumber : uint8_t {
  kZnInkOpClear = 24,
  kZnInkOpSource = 25,
  kZnInkOpDestination = 26,
  kZnInkOpSourceOver = 27,
  kZnInkOpDestinationOver = 28,
  kZnInkOpSourceIn = 29,
  kZnInkOpDestinationIn = 30,
  kZnInkOpSourceOut = 31,
  kZnInkOpDestinationOut = 32,
  kZnInkOpSourceAtop = 33,
  kZnInkOpDestinationAtop = 34,
  kZnInkOpXor = 35,
  kZnInkOpPlus = 36,
  kZnInkOpMultiply = 37,
  kZnInkOpScreen = 38,
  kZnInkOpOverlay = 39,
  kZnInkOpDarken = 40,
  kZnInkOpLighten = 41,
  kZnInkOpColorDodge = 42,
  kZnInkOpColorBurn = 43,
  kZnInkOpHardLight = 44,
  kZnInkOpSoftLight = 45,
  kZnInkOpDifference = 46,
  kZnInkOpExclusion = 47,
};

// 1024 entries, entry i = round(2048 * sqrt(i)) (4.11 fixed point).
extern const uint16_t kZnSqrtTable[1024];

// The key the "transparent" ink compares with the unpremultiplied source.
constexpr uint32_t kZnTransparentKey = 0;
