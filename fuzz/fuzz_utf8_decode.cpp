// UTF-8 decoding: the input bytes are measured and decoded to UTF-16, made
// into a string value, and encoded back to UTF-8. Checks that measuring and
// converting agree, that a short buffer is never overrun, that the string
// keeps every unit, and that UTF-16 to UTF-8 and back loses nothing.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/native_charset.h"
#include "foundation/string.h"
#include "fuzz_support.h"

namespace {

constexpr size_t kMaximumInput = 1 << 16;

// Decodes into a block of exactly `capacity` units (so that the sanitizers
// see any write past it); returns the units produced.
std::vector<ZnChar> Decode(const char* bytes, uint32_t count, uint32_t capacity) {
  std::unique_ptr<ZnChar[]> block(new ZnChar[capacity]);
  const uint32_t produced = ZnUnicodeUTF8ToUnits(bytes, count, block.get(), capacity);
  FuzzCheck(produced <= capacity, "ZnUnicodeUTF8ToUnits stays inside its capacity");
  return std::vector<ZnChar>(block.get(), block.get() + produced);
}

std::vector<char> Encode(const ZnChar* units, uint32_t count, uint32_t capacity) {
  std::unique_ptr<char[]> block(new char[capacity]);
  const uint32_t produced = ZnUnicodeUnitsToUTF8(units, count, block.get(), capacity);
  FuzzCheck(produced <= capacity, "ZnUnicodeUnitsToUTF8 stays inside its capacity");
  return std::vector<char>(block.get(), block.get() + produced);
}

// A pair the decoder made from one sequence: a high surrogate, then a low one
// (a sequence past U+10FFFF is malformed and gives no pair).
bool IsPair(const std::vector<ZnChar>& units, size_t at) {
  return at + 1 < units.size() && units[at] >= 0xD800 && units[at] <= 0xDBFF && units[at + 1] >= 0xDC00 &&
         units[at + 1] <= 0xDFFF;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzStartFoundation();
  if (size > kMaximumInput) return 0;
  const auto* bytes = reinterpret_cast<const char*>(data);
  const auto count = static_cast<uint32_t>(size);

  // Measure, then convert into exactly that much room and into more.
  const uint32_t needed = ZnUnicodeUTF8ToUnits(bytes, count, nullptr, 0);
  FuzzCheck(needed <= count, "a byte yields at most one unit");
  std::vector<ZnChar> units;
  if (needed > 0) {
    units = Decode(bytes, count, needed);
    FuzzCheck(units.size() == needed, "measuring and decoding agree");
  }
  FuzzCheck(Decode(bytes, count, needed + 1) == units, "decoding with room to spare gives the same units");

  // With half the room the decoder stops early, and never between the two
  // units of a pair.
  if (needed > 1) {
    const std::vector<ZnChar> part = Decode(bytes, count, needed / 2);
    FuzzCheck(part.size() <= needed / 2 && part.size() + 1 >= needed / 2, "a short buffer is filled");
    FuzzCheck(std::equal(part.begin(), part.end(), units.begin()), "a short decode is a prefix");
    if (part.size() < needed / 2) {
      FuzzCheck(IsPair(units, part.size()), "decoding stops short only before a pair");
    }
  }

  // The string value keeps every unit, native or not.
  ZnStringRef string;
  FuzzCheck(ZnStringCreateWithChars(units.data(), needed, &string), "ZnStringCreateWithChars");
  FuzzCheck(ZnStringGetLength(string) == needed, "the string has one character per unit");
  std::vector<ZnChar> kept(needed);
  if (ZnStringIsNative(string)) {
    if (needed > 0) {
      FuzzCheck(ZnUnicodeNativeToUnits(ZnStringGetNativeCharPtr(string), needed, kept.data()) == needed,
                "ZnUnicodeNativeToUnits count");
    }
  } else {
    std::memcpy(kept.data(), ZnStringGetCharPtr(string), needed * sizeof(ZnChar));
  }
  FuzzCheck(kept == units, "the string gives back the units it was made from");
  ZnValueRelease(string);

  // Back to UTF-8: measure, convert, and decode once more.
  const uint32_t encoded_size = ZnUnicodeUnitsToUTF8(units.data(), needed, nullptr, 0);
  FuzzCheck(encoded_size <= 3 * static_cast<uint64_t>(needed), "a unit takes at most three bytes");
  std::vector<char> encoded;
  if (encoded_size > 0) {
    encoded = Encode(units.data(), needed, encoded_size);
    FuzzCheck(encoded.size() == encoded_size, "measuring and encoding agree");
    const std::vector<char> part = Encode(units.data(), needed, encoded_size / 2 + 1);
    FuzzCheck(std::equal(part.begin(), part.end(), encoded.begin()), "a short encode is a prefix");
    FuzzCheck(part.size() + 4 > encoded_size / 2 + 1, "a short encode stops only when a sequence does not fit");
  }
  const uint32_t redecoded_size = ZnUnicodeUTF8ToUnits(encoded.data(), encoded_size, nullptr, 0);
  FuzzCheck(redecoded_size == needed, "the encoded units measure the same");
  FuzzCheck(Decode(encoded.data(), encoded_size, needed + 1) == units, "UTF-16 to UTF-8 and back loses nothing");
  return 0;
}
