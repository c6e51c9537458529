// Base64 (RFC 4648 alphabet, "=" padding) with a line feed after every 72
// characters of output, and a lenient decoder that skips what is not in the
// alphabet and stops after the first padded group.
#include <array>
#include <cstring>

#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/filter.h"
#include "foundation/string.h"
#include "foundation/value.h"

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr uint32_t kLineLength = 72;
constexpr uint64_t kMaximumLength = UINT32_MAX - 1;  // a string keeps room for its terminator

// Decoding classes: 0-63 a sextet, kPad ends the group, kSkip is ignored.
constexpr uint8_t kPad = 0xFE;
constexpr uint8_t kSkip = 0xFF;

constexpr std::array<uint8_t, 256> MakeDecodeTable() {
  std::array<uint8_t, 256> table{};
  for (auto& entry : table) entry = kSkip;
  for (uint8_t i = 0; i < 64; ++i) table[static_cast<uint8_t>(kAlphabet[i])] = i;
  table[static_cast<uint8_t>('=')] = kPad;
  table[0] = kPad;
  return table;
}
constexpr std::array<uint8_t, 256> kDecodeTable = MakeDecodeTable();

}  // namespace

bool ZnBase64Encode(ZnDataRef data, ZnStringRef* r_string) {
  const uint32_t length = ZnDataGetLength(data);
  if (length == 0) {
    *r_string = ZnValueRetain(kZnEmptyString);
    return true;
  }
  const uint8_t* in = ZnDataGetBytePtr(data);
  const uint64_t characters = (uint64_t{length} + 2) / 3 * 4;
  const uint64_t total = characters + characters / kLineLength;
  if (total > kMaximumLength) return ZnErrorThrowOutOfMemory();

  void* block;
  if (!ZnMemoryAllocate(total + 1, &block)) return false;
  char* out = static_cast<char*>(block);
  char* at = out;
  uint32_t line = 0;
  uint32_t i = 0;
  for (; length - i >= 3; i += 3) {
    const uint32_t bits = uint32_t{in[i]} << 16 | uint32_t{in[i + 1]} << 8 | in[i + 2];
    at[0] = kAlphabet[bits >> 18];
    at[1] = kAlphabet[(bits >> 12) & 63];
    at[2] = kAlphabet[(bits >> 6) & 63];
    at[3] = kAlphabet[bits & 63];
    at += 4;
    line += 4;
    if (line == kLineLength) {
      *at++ = '\n';
      line = 0;
    }
  }
  if (i < length) {
    const bool two = length - i == 2;
    const uint32_t bits = uint32_t{in[i]} << 16 | (two ? uint32_t{in[i + 1]} << 8 : 0);
    at[0] = kAlphabet[bits >> 18];
    at[1] = kAlphabet[(bits >> 12) & 63];
    at[2] = two ? kAlphabet[(bits >> 6) & 63] : '=';
    at[3] = '=';
    at += 4;
    line += 4;
    if (line == kLineLength) *at++ = '\n';
  }
  const auto count = static_cast<uint32_t>(at - out);
  *at = 0;
  if (!ZnStringCreateWithNativeCharBufferAndRelease(out, count, count + 1, r_string)) {
    ZnMemoryDeallocate(out);
    return false;
  }
  return true;
}

bool ZnBase64Decode(ZnStringRef string, ZnDataRef* r_data) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(string, &length);
  if (chars == nullptr) return false;
  if (length == 0) {
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  // Every four characters give at most three bytes, a final part group at
  // most two.
  const uint64_t capacity = uint64_t{length} / 4 * 3 + 2;
  void* block;
  if (!ZnMemoryAllocate(capacity, &block)) return false;
  uint8_t* out = static_cast<uint8_t*>(block);
  uint64_t produced = 0;

  uint32_t i = 0;
  bool padded = false;
  while (!padded) {
    // The common case first: four alphabet characters in a row.
    if (length - i >= 4) {
      const uint32_t a = kDecodeTable[static_cast<uint8_t>(chars[i])];
      const uint32_t b = kDecodeTable[static_cast<uint8_t>(chars[i + 1])];
      const uint32_t c = kDecodeTable[static_cast<uint8_t>(chars[i + 2])];
      const uint32_t d = kDecodeTable[static_cast<uint8_t>(chars[i + 3])];
      if ((a | b | c | d) < 64) {
        const uint32_t bits = a << 18 | b << 12 | c << 6 | d;
        out[produced] = static_cast<uint8_t>(bits >> 16);
        out[produced + 1] = static_cast<uint8_t>(bits >> 8);
        out[produced + 2] = static_cast<uint8_t>(bits);
        produced += 3;
        i += 4;
        if (i == length) break;
        continue;
      }
    }
    uint32_t bits = 0;
    uint32_t taken = 0;
    while (taken < 4) {
      if (i == length) break;
      const uint8_t sextet = kDecodeTable[static_cast<uint8_t>(chars[i])];
      if (sextet == kPad) break;
      ++i;
      if (sextet == kSkip) continue;
      bits = bits << 6 | sextet;
      ++taken;
    }
    if (taken < 4) {
      // Padding fills the rest of the group, and the group is the last.
      bits <<= 6 * (4 - taken);
      padded = true;
    }
    // Four sextets give three bytes; each padded position takes one away,
    // so one or no sextet gives nothing.
    const uint32_t bytes = taken >= 2 ? taken - 1 : 0;
    if (bytes >= 1) out[produced++] = static_cast<uint8_t>(bits >> 16);
    if (bytes >= 2) out[produced++] = static_cast<uint8_t>(bits >> 8);
    if (bytes >= 3) out[produced++] = static_cast<uint8_t>(bits);
    if (i == length) break;
  }

  if (produced == 0) {
    ZnMemoryDeallocate(out);
    *r_data = ZnValueRetain(kZnEmptyData);
    return true;
  }
  if (!ZnDataCreateWithBytesAndRelease(out, static_cast<uint32_t>(produced), r_data)) {
    ZnMemoryDeallocate(out);
    return false;
  }
  return true;
}
