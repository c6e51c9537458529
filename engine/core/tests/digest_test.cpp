// MD5 and SHA-1: the published test vectors, hashing in pieces, peeking,
// and agreement with OpenSSL's digests over many lengths.
#include "engine/digest.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// Checks the engine's MD5 and SHA-1 against fixed digests and against OpenSSL, which computes its
// own answer for inputs that have no published vector. Raw digests pass through one hex formatter,
// so comparisons are between lowercase strings and a failure prints readable text. One group of
// helpers hashes a whole string at once, another feeds the same bytes through a context in pieces.
// The later tests work on the contexts directly: peeking in mid-stream, copying a context and
// updating with no data. A context goes through Init, then any number of Updates, then Final.
std::string Hex(const uint8_t* bytes, size_t count) {
  std::string text;
  // Two hex digits and the terminator. The zero padding keeps two characters per byte: 0x0a gives
  // "0a", not "a".
  char pair[3];
  for (size_t i = 0; i < count; ++i) {
    std::snprintf(pair, sizeof pair, "%02x", bytes[i]);
    text += pair;
  }
  return text;
}

std::string MD5Hex(const std::string& text) {
  uint8_t digest[kZnMD5DigestSize];
  ZnMD5Digest(text.data(), static_cast<uint32_t>(text.size()), digest);
  return Hex(digest, sizeof digest);
}

std::string SHA1Hex(const std::string& text) {
  ZnSHA1Context context;
  ZnSHA1Init(&context);
  // The whole text goes in as one Update, so this is the unsplit result that other ways of feeding
  // the same bytes must match.
  ZnSHA1Update(&context, text.data(), static_cast<uint32_t>(text.size()));
  uint8_t digest[kZnSHA1DigestSize];
  ZnSHA1Final(&context, digest);
  return Hex(digest, sizeof digest);
}

// Hashes in pieces of `piece` bytes (the last one shorter).
template <typename Context, void (*Init)(Context*), void (*Update)(Context*, const void*, uint32_t),
          void (*Final)(Context*, uint8_t*), size_t kSize>
std::string InPieces(const std::vector<uint8_t>& bytes, size_t piece) {
  Context context;
  Init(&context);
  // `piece` must be above zero, or `at` would not advance on non-empty input. Empty input skips
  // the loop, so Final follows Init with no Update between them.
  for (size_t at = 0; at < bytes.size(); at += piece) {
    // Cuts the last piece to what is left: 1000 bytes in pieces of 63 make 15 full pieces (945
    // bytes) and one of 55.
    const size_t count = std::min(piece, bytes.size() - at);
    Update(&context, bytes.data() + at, static_cast<uint32_t>(count));
  }
  uint8_t digest[kSize];
  Final(&context, digest);
  return Hex(digest, kSize);
}

// The context type and its functions are template arguments, so one loop serves both digests and a
// function for the wrong context does not compile.
constexpr auto MD5InPieces = InPieces<ZnMD5Context, ZnMD5Init, ZnMD5Update, ZnMD5Final, kZnMD5DigestSize>;
constexpr auto SHA1InPieces = InPieces<ZnSHA1Context, ZnSHA1Init, ZnSHA1Update, ZnSHA1Final, kZnSHA1DigestSize>;

std::string OpenSSLHex(const EVP_MD* md, const std::vector<uint8_t>& bytes) {
  uint8_t digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  // EVP_Digest returns 1 on success and sets `size` to the digest's real length, 16 bytes for MD5
  // and 20 for SHA-1, so only that part of the larger buffer is formatted.
  EXPECT_EQ(EVP_Digest(bytes.data(), bytes.size(), digest, &size, md, nullptr), 1);
  return Hex(digest, size);
}

struct Vector {
  std::string input;
  const char* digest;
};

TEST(DigestMD5, RFC1321TestSuite) {
  // The 62-character input leaves no room in its 64-byte block for the padding byte and the 8-byte
  // length, so it needs a second block; the 80-digit input crosses a block with its data.
  const Vector vectors[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
  for (const Vector& vector : vectors) EXPECT_EQ(MD5Hex(vector.input), vector.digest) << '"' << vector.input << '"';
}

TEST(DigestSHA1, FIPS180Vectors) {
  // The second input is 56 bytes long, the shortest length whose padding spills into a second
  // block.
  const Vector vectors[] = {
      {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
      {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
      {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
  };
  // The message gives the size and not the text, since one input is a million characters long.
  for (const Vector& vector : vectors)
    EXPECT_EQ(SHA1Hex(vector.input), vector.digest) << "input of " << vector.input.size() << " bytes";
}

TEST(DigestSHA1, RFC3174RepeatedInput) {
  // Test 4 of RFC 3174: "0123456701234567012345670123456701234567012345670123456701234567" ten times.
  std::string text;
  // 80 times 8 characters is 640 bytes, exactly ten 64-byte blocks, so the padding takes a block
  // of its own.
  for (int i = 0; i < 80; ++i) text += "01234567";
  EXPECT_EQ(SHA1Hex(text), "dea356a2cddd90c7a7ecedc5ebb563934f460452");
}

TEST(DigestMD5, MillionA) { EXPECT_EQ(MD5Hex(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21"); }

// Lengths around the padding boundary (55, 56, 63, 64 bytes) and pieces of
// 1, 63, 64 and 65 bytes give the digest of one update.
TEST(Digest, PiecesGiveTheSameDigest) {
  std::vector<uint8_t> bytes(1000);
  // The byte values repeat only after 256 bytes, so neighbouring 64-byte blocks differ and a block
  // skipped, repeated or swapped would change the digest.
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 3);
  // 55 bytes plus the padding byte and the 8-byte length fill one block exactly, and 56 need a
  // second. 119 and 120 are the same pair one block later.
  for (size_t length : {0u, 1u, 55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
    const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(length));
    // A piece longer than the input makes a single Update, or none at length 0. The results are
    // first checked against OpenSSL, then serve as the expected values for the smaller pieces.
    const std::string md5 = MD5InPieces(part, length + 1);
    const std::string sha1 = SHA1InPieces(part, length + 1);
    EXPECT_EQ(md5, OpenSSLHex(EVP_md5(), part)) << length;
    EXPECT_EQ(sha1, OpenSSLHex(EVP_sha1(), part)) << length;
    // Against 64-byte blocks, pieces of 64 stay aligned, those of 63 fall one byte further behind
    // each time, and those of 65 run one byte further over.
    for (size_t piece : {1u, 63u, 64u, 65u}) {
      EXPECT_EQ(MD5InPieces(part, piece), md5) << "length " << length << ", pieces of " << piece;
      EXPECT_EQ(SHA1InPieces(part, piece), sha1) << "length " << length << ", pieces of " << piece;
    }
  }
}

TEST(Digest, AgreesWithOpenSSLOverRandomLengths) {
  // The fixed seed gives the same rounds on each run with the same standard library, so a failure
  // can be repeated.
  std::mt19937 random(20261221);
  std::uniform_int_distribution<size_t> lengths(0, 4096);
  std::uniform_int_distribution<int> byte(0, 255);
  for (int round = 0; round < 200; ++round) {
    std::vector<uint8_t> bytes(lengths(random));
    // The distribution draws int, because the standard does not allow it for character-sized
    // types; its range of 0 to 255 makes the cast exact.
    for (auto& b : bytes) b = static_cast<uint8_t>(byte(random));
    const std::string md5 = OpenSSLHex(EVP_md5(), bytes);
    const std::string sha1 = OpenSSLHex(EVP_sha1(), bytes);
    // The elements of the braced list must share one type, hence the explicit size_t beside
    // `bytes.size() + 1`.
    for (size_t piece : {bytes.size() + 1, size_t{1}, size_t{63}, size_t{64}, size_t{65}}) {
      EXPECT_EQ(MD5InPieces(bytes, piece), md5) << "length " << bytes.size() << ", pieces of " << piece;
      EXPECT_EQ(SHA1InPieces(bytes, piece), sha1) << "length " << bytes.size() << ", pieces of " << piece;
    }
  }
}

TEST(DigestMD5, PeekLeavesTheStreamGoing) {
  ZnMD5Context context;
  ZnMD5Init(&context);
  uint8_t digest[kZnMD5DigestSize];
  ZnMD5Peek(&context, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), "d41d8cd98f00b204e9800998ecf8427e");

  ZnMD5Update(&context, "message ", 8);
  ZnMD5Peek(&context, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), MD5Hex("message "));
  // A Peek that left padding or a changed length in the context would show here, or in the Final
  // after the next Update.
  ZnMD5Peek(&context, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), MD5Hex("message ")) << "peeking twice gives the same digest";

  ZnMD5Update(&context, "digest", 6);
  ZnMD5Final(&context, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(DigestMD5, PeekAtEveryLengthOfALongStream) {
  std::vector<uint8_t> bytes(300);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i ^ 0x5A);
  ZnMD5Context context;
  ZnMD5Init(&context);
  // One context runs through all 300 bytes, so a Peek that disturbed it would also spoil later
  // lengths. The run passes the block ends at 64, 128, 192 and 256, and ASSERT stops at the first
  // mismatch.
  for (size_t i = 0; i < bytes.size(); ++i) {
    ZnMD5Update(&context, &bytes[i], 1);
    uint8_t digest[kZnMD5DigestSize];
    ZnMD5Peek(&context, digest);
    const std::vector<uint8_t> prefix(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(i + 1));
    ASSERT_EQ(Hex(digest, sizeof digest), OpenSSLHex(EVP_md5(), prefix)) << "after " << i + 1 << " bytes";
  }
}

TEST(Digest, CopiedContextHashesOnIndependently) {
  ZnSHA1Context first;
  ZnSHA1Init(&first);
  ZnSHA1Update(&first, "ab", 2);
  // Copied with two bytes already taken in, in the middle of a block. Each copy must then keep its
  // own pending bytes: one ends as "abc", the other as "abx".
  ZnSHA1Context second = first;
  ZnSHA1Update(&first, "c", 1);
  ZnSHA1Update(&second, "x", 1);
  uint8_t digest[kZnSHA1DigestSize];
  ZnSHA1Final(&first, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), "a9993e364706816aba3e25717850c26c9cd0d89d");
  ZnSHA1Final(&second, digest);
  EXPECT_EQ(Hex(digest, sizeof digest), SHA1Hex("abx"));
}

TEST(Digest, ZeroLengthUpdateDoesNothing) {
  ZnMD5Context md5;
  ZnMD5Init(&md5);
  // A null pointer is allowed when the length is zero, both before any data and after it.
  ZnMD5Update(&md5, nullptr, 0);
  ZnMD5Update(&md5, "abc", 3);
  ZnMD5Update(&md5, nullptr, 0);
  // Sized for SHA-1 and used for both digests, so the MD5 check passes its own size instead of
  // `sizeof digest`.
  uint8_t digest[kZnSHA1DigestSize];
  ZnMD5Final(&md5, digest);
  EXPECT_EQ(Hex(digest, kZnMD5DigestSize), "900150983cd24fb0d6963f7d28e17f72");

  ZnSHA1Context sha1;
  ZnSHA1Init(&sha1);
  ZnSHA1Update(&sha1, nullptr, 0);
  ZnSHA1Update(&sha1, "abc", 3);
  ZnSHA1Final(&sha1, digest);
  EXPECT_EQ(Hex(digest, kZnSHA1DigestSize), "a9993e364706816aba3e25717850c26c9cd0d89d");
}

}  // namespace
