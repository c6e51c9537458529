// Hash functions shared by every value type.
#include <cmath>

#include "foundation/value.h"

namespace {

// Turns raw bytes, integers, reals and pointers into 32-bit hashes. Byte runs are folded one byte
// at a time through a shared step, while numbers and pointers are multiplied by one odd constant.
// The integer and real hashes must stay in step, because an integer and a real of the same value
// compare equal as numbers.
constexpr uint32_t kZnGoldenRatio = 0x9E3779B1;
// 2^32 - 0x9E3779B1: subtracting i × this equals adding i × kZnGoldenRatio,
// so an integral real hashes like the integer of the same magnitude.
constexpr uint32_t kZnGoldenRatioComplement = 0x61C8864F;

// The top four bits are folded back into bits 4 to 7 and then cleared, so the result stays below
// 2^28 and the next shift loses nothing.
inline uint32_t ZnElfStep(uint32_t h, uint8_t byte) {
  h = (h << 4) + byte;
  uint32_t g = h & 0xF0000000u;
  if (g != 0) h ^= g >> 24;
  return h & ~g;
}

}  // namespace

uint32_t ZnHashBytes(const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t h = 0;
  for (size_t i = 0; i < length; ++i) h = ZnElfStep(h, p[i]);
  return h;
}

uint32_t ZnHashBytesStream(uint32_t seed, const void* bytes, size_t length) {
  const uint8_t* p = static_cast<const uint8_t*>(bytes);
  uint32_t h = seed;
  size_t whole = length / 4 * 4;
  for (size_t i = 0; i < whole; ++i) h = ZnElfStep(h, p[i]);
  return h;
}

uint32_t ZnHashDouble(double value) {
  if (!std::isfinite(value)) return 0;
  double a = std::fabs(value);
  // Rounding to the nearest integer makes f signed: 2.5 gives r = 3 and a fraction of -0.5.
  double r = std::floor(a + 0.5);
  double i = std::fmod(r, 4294967295.0);
  double f = (a - r) * 4294967295.0;
  // Going through int64_t keeps a negative f defined; a direct cast to an unsigned type would not
  // be.
  uint32_t fi = static_cast<uint32_t>(static_cast<int64_t>(f));
  uint32_t ii = static_cast<uint32_t>(static_cast<int64_t>(i));
  return fi - ii * kZnGoldenRatioComplement;
}

uint32_t ZnHashInteger(int32_t value) {
  // Negating as unsigned lets INT32_MIN become 0x80000000 without signed overflow.
  uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  return magnitude * kZnGoldenRatio;
}

uint32_t ZnHashSize(int32_t value) { return ZnHashInteger(value); }

uint32_t ZnHashUInteger(uint32_t value) { return value * kZnGoldenRatio; }

uint32_t ZnHashUSize(uint32_t value) { return ZnHashUInteger(value); }

uint32_t ZnHashPointer(const void* pointer) {
  uint64_t address = reinterpret_cast<uintptr_t>(pointer);
  return ZnHashUInteger(static_cast<uint32_t>(address ^ (address >> 32)));
}
