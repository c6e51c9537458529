// SHA-1 as FIPS 180-1 (RFC 3174) defines it. Whole 64-byte blocks are
// transformed straight from the caller's bytes; only a partial block is
// copied into the buffer.
#include <cstring>

#include "engine/digest.h"

#include "digest_blocks.h"

namespace {

constexpr uint32_t kInitialState[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};

inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline uint32_t LoadBig(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 | static_cast<uint32_t>(p[2]) << 8 |
         static_cast<uint32_t>(p[3]);
}

inline void StoreBig(uint32_t x, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x >> 24);
  p[1] = static_cast<uint8_t>(x >> 16);
  p[2] = static_cast<uint8_t>(x >> 8);
  p[3] = static_cast<uint8_t>(x);
}

// One step: the round's function f of b, c and d, its constant k and the
// schedule word; the five variables rotate by naming, not by moves.
#define ZN_SHA1_STEP(a, b, c, d, e, f, k, word)   \
  do {                                            \
    e += RotateLeft(a, 5) + (f) + (k) + (word);   \
    b = RotateLeft(b, 30);                        \
  } while (0)

#define ZN_SHA1_F1(b, c, d) (d ^ (b & (c ^ d)))
#define ZN_SHA1_F2(b, c, d) (b ^ c ^ d)
#define ZN_SHA1_F3(b, c, d) ((b & c) | (d & (b | c)))

// The schedule is kept as a ring of 16 words.
#define ZN_SHA1_W(t) (w[(t) & 15] = RotateLeft(w[((t) + 13) & 15] ^ w[((t) + 8) & 15] ^ w[((t) + 2) & 15] ^ w[(t) & 15], 1))

// Five steps, after which the variables are back in their places.
#define ZN_SHA1_FIVE(t, F, k, W)                            \
  ZN_SHA1_STEP(a, b, c, d, e, F(b, c, d), k, W(t));        \
  ZN_SHA1_STEP(e, a, b, c, d, F(a, b, c), k, W((t) + 1));  \
  ZN_SHA1_STEP(d, e, a, b, c, F(e, a, b), k, W((t) + 2));  \
  ZN_SHA1_STEP(c, d, e, a, b, F(d, e, a), k, W((t) + 3));  \
  ZN_SHA1_STEP(b, c, d, e, a, F(c, d, e), k, W((t) + 4))

#define ZN_SHA1_LOADED(t) w[t]

void Transform(uint32_t state[5], const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadBig(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];

  ZN_SHA1_FIVE(0, ZN_SHA1_F1, 0x5A827999, ZN_SHA1_LOADED);
  ZN_SHA1_FIVE(5, ZN_SHA1_F1, 0x5A827999, ZN_SHA1_LOADED);
  ZN_SHA1_FIVE(10, ZN_SHA1_F1, 0x5A827999, ZN_SHA1_LOADED);
  ZN_SHA1_STEP(a, b, c, d, e, ZN_SHA1_F1(b, c, d), 0x5A827999, w[15]);
  ZN_SHA1_STEP(e, a, b, c, d, ZN_SHA1_F1(a, b, c), 0x5A827999, ZN_SHA1_W(16));
  ZN_SHA1_STEP(d, e, a, b, c, ZN_SHA1_F1(e, a, b), 0x5A827999, ZN_SHA1_W(17));
  ZN_SHA1_STEP(c, d, e, a, b, ZN_SHA1_F1(d, e, a), 0x5A827999, ZN_SHA1_W(18));
  ZN_SHA1_STEP(b, c, d, e, a, ZN_SHA1_F1(c, d, e), 0x5A827999, ZN_SHA1_W(19));

  ZN_SHA1_FIVE(20, ZN_SHA1_F2, 0x6ED9EBA1, ZN_SHA1_W);
  ZN_SHA1_FIVE(25, ZN_SHA1_F2, 0x6ED9EBA1, ZN_SHA1_W);
  ZN_SHA1_FIVE(30, ZN_SHA1_F2, 0x6ED9EBA1, ZN_SHA1_W);
  ZN_SHA1_FIVE(35, ZN_SHA1_F2, 0x6ED9EBA1, ZN_SHA1_W);

  ZN_SHA1_FIVE(40, ZN_SHA1_F3, 0x8F1BBCDC, ZN_SHA1_W);
  ZN_SHA1_FIVE(45, ZN_SHA1_F3, 0x8F1BBCDC, ZN_SHA1_W);
  ZN_SHA1_FIVE(50, ZN_SHA1_F3, 0x8F1BBCDC, ZN_SHA1_W);
  ZN_SHA1_FIVE(55, ZN_SHA1_F3, 0x8F1BBCDC, ZN_SHA1_W);

  ZN_SHA1_FIVE(60, ZN_SHA1_F2, 0xCA62C1D6, ZN_SHA1_W);
  ZN_SHA1_FIVE(65, ZN_SHA1_F2, 0xCA62C1D6, ZN_SHA1_W);
  ZN_SHA1_FIVE(70, ZN_SHA1_F2, 0xCA62C1D6, ZN_SHA1_W);
  ZN_SHA1_FIVE(75, ZN_SHA1_F2, 0xCA62C1D6, ZN_SHA1_W);

  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
  state[4] += e;
}

#undef ZN_SHA1_LOADED
#undef ZN_SHA1_FIVE
#undef ZN_SHA1_W
#undef ZN_SHA1_F3
#undef ZN_SHA1_F2
#undef ZN_SHA1_F1
#undef ZN_SHA1_STEP

}  // namespace

void ZnSHA1Init(ZnSHA1Context* context) {
  std::memcpy(context->state, kInitialState, sizeof kInitialState);
  context->bits[0] = 0;
  context->bits[1] = 0;
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void ZnSHA1Update(ZnSHA1Context* context, const void* bytes, uint32_t length) {
  ZnDigestAbsorb(context, bytes, length, Transform);
}

void ZnSHA1Final(ZnSHA1Context* context, uint8_t r_digest[kZnSHA1DigestSize]) {
  uint8_t count[8];
  StoreBig(context->bits[1], count);
  StoreBig(context->bits[0], count + 4);

  ZnDigestPad(context, Transform);
  ZnSHA1Update(context, count, 8);

  for (int i = 0; i < 5; ++i) StoreBig(context->state[i], r_digest + 4 * i);
  // The context holds nothing of the message any more.
  std::memset(context, 0, sizeof *context);
}
