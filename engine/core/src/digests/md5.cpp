// MD5 as RFC 1321 defines it. Whole 64-byte blocks are transformed straight
// from the caller's bytes; only a partial block is copied into the buffer.
#include <cstring>

#include "engine/digest.h"

#include "digest_blocks.h"

namespace {

// Computes a 16-byte digest over a message fed in pieces of any size. Init loads these four words,
// Update passes bytes through the shared block buffer to Transform, and Final pads, appends the
// bit count and writes the state out. Transform folds each block into the running state, so pieces
// must arrive in message order. Final zeroes the context, so it needs Init again before another
// message.
constexpr uint32_t kInitialState[4] = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};

// The sine table of the four rounds, T[i] = floor(abs(sin(i + 1)) * 2^32).
constexpr uint32_t kSines[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

// n must lie between 1 and 31, as a shift by 32 is undefined; the steps use 4 to 23.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Building the word from bytes works for any alignment and host byte order: 01 02 03 04 gives
// 0x04030201. Each byte is widened to unsigned first, because shifting a promoted int left by 24
// could reach the sign bit.
inline uint32_t LoadLittle(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

inline void StoreLittle(uint32_t x, uint8_t* p) {
  p[0] = static_cast<uint8_t>(x);
  p[1] = static_cast<uint8_t>(x >> 8);
  p[2] = static_cast<uint8_t>(x >> 16);
  p[3] = static_cast<uint8_t>(x >> 24);
}

// Picks bit by bit: y where x is 1, z where x is 0. With x = 1, z ^ (y ^ z) leaves y.
inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return z ^ (x & (y ^ z)); }
// The same choice with z as selector: x where z is 1, y where it is 0.
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return y ^ (z & (x ^ y)); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
inline uint32_t I(uint32_t x, uint32_t y, uint32_t z) { return y ^ (x | ~z); }

// Writes only its a argument and reads the local w, so it works only inside Transform. Sums wrap
// modulo 2^32, which the algorithm relies on.
#define ZN_MD5_STEP(f, a, b, c, d, k, s, i) a = b + RotateLeft(a + f(b, c, d) + w[k] + kSines[i], s)

void Transform(uint32_t state[4], const uint8_t* block) {
  uint32_t w[16];
  for (int i = 0; i < 16; ++i) w[i] = LoadLittle(block + 4 * i);
  uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

  // Each step needs the result of the one before, so the order is fixed. The variable names rotate
  // instead of the values: a, d, c, b are updated in turn, and after four steps the roles are back
  // where they began. This round takes the words in order.
  ZN_MD5_STEP(F, a, b, c, d, 0, 7, 0);
  ZN_MD5_STEP(F, d, a, b, c, 1, 12, 1);
  ZN_MD5_STEP(F, c, d, a, b, 2, 17, 2);
  ZN_MD5_STEP(F, b, c, d, a, 3, 22, 3);
  ZN_MD5_STEP(F, a, b, c, d, 4, 7, 4);
  ZN_MD5_STEP(F, d, a, b, c, 5, 12, 5);
  ZN_MD5_STEP(F, c, d, a, b, 6, 17, 6);
  ZN_MD5_STEP(F, b, c, d, a, 7, 22, 7);
  ZN_MD5_STEP(F, a, b, c, d, 8, 7, 8);
  ZN_MD5_STEP(F, d, a, b, c, 9, 12, 9);
  ZN_MD5_STEP(F, c, d, a, b, 10, 17, 10);
  ZN_MD5_STEP(F, b, c, d, a, 11, 22, 11);
  ZN_MD5_STEP(F, a, b, c, d, 12, 7, 12);
  ZN_MD5_STEP(F, d, a, b, c, 13, 12, 13);
  ZN_MD5_STEP(F, c, d, a, b, 14, 17, 14);
  ZN_MD5_STEP(F, b, c, d, a, 15, 22, 15);

  // Word index is (5i + 1) mod 16 here: step 17 gives 86 mod 16 = 6.
  ZN_MD5_STEP(G, a, b, c, d, 1, 5, 16);
  ZN_MD5_STEP(G, d, a, b, c, 6, 9, 17);
  ZN_MD5_STEP(G, c, d, a, b, 11, 14, 18);
  ZN_MD5_STEP(G, b, c, d, a, 0, 20, 19);
  ZN_MD5_STEP(G, a, b, c, d, 5, 5, 20);
  ZN_MD5_STEP(G, d, a, b, c, 10, 9, 21);
  ZN_MD5_STEP(G, c, d, a, b, 15, 14, 22);
  ZN_MD5_STEP(G, b, c, d, a, 4, 20, 23);
  ZN_MD5_STEP(G, a, b, c, d, 9, 5, 24);
  ZN_MD5_STEP(G, d, a, b, c, 14, 9, 25);
  ZN_MD5_STEP(G, c, d, a, b, 3, 14, 26);
  ZN_MD5_STEP(G, b, c, d, a, 8, 20, 27);
  ZN_MD5_STEP(G, a, b, c, d, 13, 5, 28);
  ZN_MD5_STEP(G, d, a, b, c, 2, 9, 29);
  ZN_MD5_STEP(G, c, d, a, b, 7, 14, 30);
  ZN_MD5_STEP(G, b, c, d, a, 12, 20, 31);

  // Word index is (3i + 5) mod 16: step 33 gives 104 mod 16 = 8.
  ZN_MD5_STEP(H, a, b, c, d, 5, 4, 32);
  ZN_MD5_STEP(H, d, a, b, c, 8, 11, 33);
  ZN_MD5_STEP(H, c, d, a, b, 11, 16, 34);
  ZN_MD5_STEP(H, b, c, d, a, 14, 23, 35);
  ZN_MD5_STEP(H, a, b, c, d, 1, 4, 36);
  ZN_MD5_STEP(H, d, a, b, c, 4, 11, 37);
  ZN_MD5_STEP(H, c, d, a, b, 7, 16, 38);
  ZN_MD5_STEP(H, b, c, d, a, 10, 23, 39);
  ZN_MD5_STEP(H, a, b, c, d, 13, 4, 40);
  ZN_MD5_STEP(H, d, a, b, c, 0, 11, 41);
  ZN_MD5_STEP(H, c, d, a, b, 3, 16, 42);
  ZN_MD5_STEP(H, b, c, d, a, 6, 23, 43);
  ZN_MD5_STEP(H, a, b, c, d, 9, 4, 44);
  ZN_MD5_STEP(H, d, a, b, c, 12, 11, 45);
  ZN_MD5_STEP(H, c, d, a, b, 15, 16, 46);
  ZN_MD5_STEP(H, b, c, d, a, 2, 23, 47);

  // Word index is 7i mod 16: step 49 gives 343 mod 16 = 7.
  ZN_MD5_STEP(I, a, b, c, d, 0, 6, 48);
  ZN_MD5_STEP(I, d, a, b, c, 7, 10, 49);
  ZN_MD5_STEP(I, c, d, a, b, 14, 15, 50);
  ZN_MD5_STEP(I, b, c, d, a, 5, 21, 51);
  ZN_MD5_STEP(I, a, b, c, d, 12, 6, 52);
  ZN_MD5_STEP(I, d, a, b, c, 3, 10, 53);
  ZN_MD5_STEP(I, c, d, a, b, 10, 15, 54);
  ZN_MD5_STEP(I, b, c, d, a, 1, 21, 55);
  ZN_MD5_STEP(I, a, b, c, d, 8, 6, 56);
  ZN_MD5_STEP(I, d, a, b, c, 15, 10, 57);
  ZN_MD5_STEP(I, c, d, a, b, 6, 15, 58);
  ZN_MD5_STEP(I, b, c, d, a, 13, 21, 59);
  ZN_MD5_STEP(I, a, b, c, d, 4, 6, 60);
  ZN_MD5_STEP(I, d, a, b, c, 11, 10, 61);
  ZN_MD5_STEP(I, c, d, a, b, 2, 15, 62);
  ZN_MD5_STEP(I, b, c, d, a, 9, 21, 63);

  // Adding to the old state, not replacing it, chains this block to those before it.
  state[0] += a;
  state[1] += b;
  state[2] += c;
  state[3] += d;
}

#undef ZN_MD5_STEP

}  // namespace

void ZnMD5Init(ZnMD5Context* context) {
  context->bits[0] = 0;
  context->bits[1] = 0;
  std::memcpy(context->state, kInitialState, sizeof kInitialState);
  std::memset(context->buffer, 0, sizeof context->buffer);
}

void ZnMD5Update(ZnMD5Context* context, const void* bytes, uint32_t length) {
  ZnDigestAbsorb(context, bytes, length, Transform);
}

void ZnMD5Final(ZnMD5Context* context, uint8_t r_digest[kZnMD5DigestSize]) {
  // The count must be saved before padding, because the padding goes through ZnDigestAbsorb too
  // and would be counted as message bits.
  uint8_t count[8];
  StoreLittle(context->bits[0], count);
  StoreLittle(context->bits[1], count + 4);

  // Leaves 56 bytes in the buffer, so the 8 count bytes complete a block and trigger the last
  // transform. A 3-byte message gets 53 bytes of padding; a 60-byte one gets 60, running into a
  // second block (60 + 60 + 8 = 128).
  ZnDigestPad(context, Transform);
  ZnMD5Update(context, count, 8);

  for (int i = 0; i < 4; ++i) StoreLittle(context->state[i], r_digest + 4 * i);
  // The context holds nothing of the message any more.
  std::memset(context, 0, sizeof *context);
}

// Finishes a copy, because ZnMD5Final pads and then clears what it is given; the original can go
// on taking bytes.
void ZnMD5Peek(const ZnMD5Context* context, uint8_t r_digest[kZnMD5DigestSize]) {
  ZnMD5Context copy = *context;
  ZnMD5Final(&copy, r_digest);
}

// A zero length reads nothing from bytes and gives the digest of the empty message.
void ZnMD5Digest(const void* bytes, uint32_t length, uint8_t r_digest[kZnMD5DigestSize]) {
  ZnMD5Context context;
  ZnMD5Init(&context);
  ZnMD5Update(&context, bytes, length);
  ZnMD5Final(&context, r_digest);
}
