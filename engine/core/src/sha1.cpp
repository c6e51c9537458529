// SHA-1 as FIPS 180-1 (RFC 3174) defines it. Whole 64-byte blocks are
// transformed straight from the caller's bytes; only a partial block is
// copied into the buffer.
#include <cstring>

#include "engine/digest.h"

namespace {

// Computes a message digest piece by piece: Init, then Update as often as needed, then Final. The
// context carries the five state words, the message length in bits as two words with the low one
// first, and the bytes of an unfinished block. The length also tells how many bytes are waiting in
// the buffer. Final wipes the context, so Init must run before it is used again.
constexpr uint32_t kInitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

// n must lie between 1 and 31, because a shift by 32 is undefined; the rounds use 1, 5 and 30.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadBig(const uint8_t* p) {
  // Building the word byte by byte works on any host byte order and alignment: 61 62 63 80 becomes
  // 0x61626380. The casts come before the shifts so that a high first byte is not shifted into the
  // sign of an int.
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

inline void StoreBig(uint32_t x, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x >> 24);
  p[1] = static_cast<uint8_t>(x >> 16);
  p[2] = static_cast<uint8_t>(x >> 8);
  p[3] = static_cast<uint8_t>(x);
}

void Transform(uint32_t state[5], const uint8_t* block) {
  // The message schedule is kept as a ring of 16 words.
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBig(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

  // Each round is a loop of its own so that the function and constant are
  // fixed inside it.
#define ZN_SHA1_ROUND(first, last, f, k)                                                          \
  for (int t = first; t < last; ++t) {                                                           \
    uint32_t word;                                                                               \
    if (t < 16) {                                                                                \
      word = w[t];                                                                               \
    } else {                                                                                     \
      word = RotateLeft(w[(t + 13) & 15] ^ w[(t + 8) & 15] ^ w[(t + 2) & 15] ^ w[t & 15], 1);  \
      w[t & 15] = word;                                                                          \
    }                                                                                            \
    const uint32_t temp = RotateLeft(a, 5) + (f) + e + (k) + word;                               \
    e = d;                                                                                       \
    d = c;                                                                                       \
    c = RotateLeft(b, 30);                                                                       \
    b = a;                                                                                       \
    a = temp;                                                                                    \
  }
  // From t = 16 on, the ring supplies words t-3, t-8, t-14 and t-16: for t = 16 these are slots
  // 13, 8, 2 and 0. Slot t & 15 holds the oldest word, which is not needed again, so the new one
  // may replace it.
  ZN_SHA1_ROUND(0, 20, d ^ (b & (c ^ d)), 0x5A827999)
  ZN_SHA1_ROUND(20, 40, b ^ c ^ d, 0x6ED9EBA1)
  ZN_SHA1_ROUND(40, 60, (b & c) | (d & (b | c)), 0x8F1BBCDC)
  ZN_SHA1_ROUND(60, 80, b ^ c ^ d, 0xCA62C1D6)
#undef ZN_SHA1_ROUND

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

}  // namespace

void ZnSHA1Init(ZnSHA1Context* context) {
  std::memcpy(context->state, kInitialState, sizeof kInitialState);
  context->bits[0] = 0;
  context->bits[1] = 0;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void ZnSHA1Update(ZnSHA1Context* context, const void* bytes, uint32_t length) {
  if (length == 0) return;
  const auto* input = static_cast<const uint8_t*>(bytes);

  // Read before the length is advanced. After 70 bytes, bits[0] is 560, and 560 >> 3 is 70, which
  // leaves 6 bytes in the buffer.
  uint32_t buffered = (context->bits[0] >> 3) & 0x3F;
  const uint32_t low = context->bits[0] + (length << 3);
  // An unsigned sum smaller than one of its terms has wrapped, so one is carried into the high
  // word.
  if (low < context->bits[0]) ++context->bits[1];
  context->bits[0] = low;
  // Adds the three bits that length << 3 pushed out: 0x20000000 bytes add 0 to the low word and 1
  // here.
  context->bits[1] += length >> 29;

  if (buffered != 0) {
    const uint32_t room = 64 - buffered;
    if (length < room) {
      std::memcpy(context->buffer + buffered, input, length);
      return;
    }
    std::memcpy(context->buffer + buffered, input, room);
    Transform(context->state, context->buffer);
    input += room;
    length -= room;
  }
  for (; length >= 64; input += 64, length -= 64) Transform(context->state, input);
  // Fewer than 64 bytes are left and any earlier partial block has been used up, so the rest
  // starts at the front of the buffer.
  if (length != 0) std::memcpy(context->buffer, input, length);
}

void ZnSHA1Final(ZnSHA1Context* context, uint8_t r_digest[kZnSHA1DigestSize]) {
  uint8_t count[8];
  // The length is saved first because the padding goes through ZnSHA1Update, which adds to bits.
  StoreBig(context->bits[1], count);
  StoreBig(context->bits[0], count + 4);

  // One 0x80 byte, then zeros up to 56 bytes modulo 64, then the bit count.
  static constexpr uint8_t kPadding[64] = {0x80};
  const uint32_t buffered = (context->bits[0] >> 3) & 0x3F;
  // With 3 bytes buffered, 53 are added, and 3 + 53 + 8 fills one block. With 60, there is no room
  // for the length, so 60 are added and 60 + 60 + 8 fills two. The result runs from 1 to 64, so
  // the 0x80 byte is always included and kPadding is long enough.
  const uint32_t pad = buffered < 56 ? 56 - buffered : 120 - buffered;
  ZnSHA1Update(context, kPadding, pad);
  // These eight bytes complete the block, so the last Transform has run before the state is read.
  ZnSHA1Update(context, count, 8);

  for (int i = 0; i < 5; ++i) StoreBig(context->state[i], r_digest + 4 * i);
  // The context holds nothing of the message any more.
  std::memset(context, 0, sizeof *context);
}
