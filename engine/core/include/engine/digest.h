// MD5 (RFC 1321) and SHA-1 (FIPS 180-1, RFC 3174) message digests.
//
// Both hash incrementally: init, any number of updates, then final. Copying
// a context copies the whole hashing state, which is how ZnMD5Peek reads the
// digest so far without ending the stream.
#pragma once

#include <cstdint>

constexpr uint32_t kZnMD5DigestSize = 16;
constexpr uint32_t kZnSHA1DigestSize = 20;

struct ZnMD5Context {
  uint32_t bits[2];  // bit count: low word, high word
  uint32_t state[4];
  uint8_t buffer[64];  // the partial block not yet transformed
};

struct ZnSHA1Context {
  uint32_t state[5];
  uint32_t bits[2];  // bit count: low word, high word
  uint8_t buffer[64];  // the partial block not yet transformed
};

// Count 0 and the standard initial state.
void ZnMD5Init(ZnMD5Context* context);
// Adds `length` bytes; a length of 0 does nothing (and `bytes` may then be
// null).
void ZnMD5Update(ZnMD5Context* context, const void* bytes, uint32_t length);
// Pads, adds the bit count and writes the 16-byte digest. The context is
// consumed: it must be initialised again before further use.
void ZnMD5Final(ZnMD5Context* context, uint8_t r_digest[kZnMD5DigestSize]);
// The digest of the data so far, computed on a copy; the context goes on
// hashing.
void ZnMD5Peek(const ZnMD5Context* context, uint8_t r_digest[kZnMD5DigestSize]);
// Init, update and final in one call.
void ZnMD5Digest(const void* bytes, uint32_t length, uint8_t r_digest[kZnMD5DigestSize]);

// The standard initial state and count 0.
void ZnSHA1Init(ZnSHA1Context* context);
// Adds `length` bytes; a length of 0 does nothing (and `bytes` may then be
// null).
void ZnSHA1Update(ZnSHA1Context* context, const void* bytes, uint32_t length);
// Pads, appends the 64-bit bit count and writes the 20-byte digest. The
// context is consumed: it must be initialised again before further use.
void ZnSHA1Final(ZnSHA1Context* context, uint8_t r_digest[kZnSHA1DigestSize]);
