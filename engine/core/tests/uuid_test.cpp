// UUIDs: text form and parser, network order, versions 3, 4 and 5.
#include "engine/uuid.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <set>
#include <string>

#include "foundation/error.h"

namespace {

// The DNS namespace of RFC 4122 appendix C.
constexpr const char* kDnsNamespace = "6ba7b810-9dad-11d1-80b4-00c04fd430c8";

std::string Text(const ZnUuid& uuid) {
  char text[kZnUuidTextSize];
  // The 'x' fill gives the terminator check its force: a NUL at index 36, right after the 36
  // characters of text, can only be there because ZnUuidFormat wrote it.
  std::memset(text, 'x', sizeof text);
  ZnUuidFormat(&uuid, text);
  EXPECT_EQ(text[36], '\0');
  return text;
}

// A text that fails to parse is reported but does not stop the test, and the UUID starts zeroed so
// the caller still gets a defined value.
ZnUuid Parsed(const char* text) {
  ZnUuid uuid{};
  EXPECT_TRUE(ZnUuidParse(text, &uuid)) << text;
  return uuid;
}

TEST(Uuid, FormatWritesEveryFieldInLowerCase) {
  // The fields hold different values and no multi-byte field reads the same backwards, so swapped
  // fields or reversed bytes would show in the text.
  const ZnUuid uuid = {0xFEDCBA98, 0x7654, 0x3210, 0xAB, 0xCD, {0x01, 0x23, 0x45, 0x67, 0x89, 0xEF}};
  EXPECT_EQ(Text(uuid), "fedcba98-7654-3210-abcd-0123456789ef");
  // Leading zeros are kept in every field, the 32-bit one included.
  const ZnUuid small = {0x1, 0x2, 0x3, 0x4, 0x5, {0, 0, 0, 0, 0, 6}};
  EXPECT_EQ(Text(small), "00000001-0002-0003-0405-000000000006");
  const ZnUuid ones = {0xFFFFFFFF, 0xFFFF, 0xFFFF, 0xFF, 0xFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}};
  EXPECT_EQ(Text(ones), "ffffffff-ffff-ffff-ffff-ffffffffffff");
}

TEST(Uuid, ParseReadsTheFields) {
  // Digits of both cases are accepted, even mixed within one field, while the text written back is
  // lower case throughout.
  const ZnUuid uuid = Parsed("FEDCBA98-7654-3210-aBcD-0123456789Ef");
  EXPECT_EQ(uuid.time_low, 0xFEDCBA98u);
  EXPECT_EQ(uuid.time_mid, 0x7654u);
  EXPECT_EQ(uuid.time_hi_and_version, 0x3210u);
  EXPECT_EQ(uuid.clock_seq_hi_and_reserved, 0xABu);
  EXPECT_EQ(uuid.clock_seq_low, 0xCDu);
  const uint8_t node[6] = {0x01, 0x23, 0x45, 0x67, 0x89, 0xEF};
  EXPECT_EQ(std::memcmp(uuid.node, node, 6), 0);
  EXPECT_EQ(Text(uuid), "fedcba98-7654-3210-abcd-0123456789ef");
}

TEST(Uuid, ParseThenFormatRoundTrips) {
  for (const char* text : {"00000000-0000-0000-0000-000000000000", "6ba7b810-9dad-11d1-80b4-00c04fd430c8",
                           "6BA7B811-9DAD-11D1-80B4-00C04FD430C8", "ffffffff-ffff-ffff-ffff-ffffffffffff"}) {
    std::string lower = text;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values
    // other than EOF, and plain char may be signed.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(Text(Parsed(text)), lower);
  }
}

TEST(Uuid, ParseRejectsMalformedText) {
  const char* const failures[] = {
      "",
      "6ba7b810-9dad-11d1-80b4-00c04fd430c",    // 35 characters
      "6ba7b810-9dad-11d1-80b4-00c04fd430c80",  // 37 characters
      "6ba7b8100-9dad-11d1-80b4-00c04fd430c",   // no "-" at 8
      "6ba7b810x9dad-11d1-80b4-00c04fd430c8",   // something else at 8
      "6ba7b810-9dad+11d1-80b4-00c04fd430c8",   // not "-" at 13
      "6ba7b810-9dad-11d1080b4-00c04fd430c8",   // not "-" at 18
      "6ba7b810-9dad-11d1-80b4_00c04fd430c8",   // not "-" at 23
      "6ba7b810-9dad-11d1-80b4-00c04fd430cg",   // "g" is not a digit
      "6ba7b81G-9dad-11d1-80b4-00c04fd430c8",
      " ba7b810-9dad-11d1-80b4-00c04fd430c8",   // a blank is not a digit
      "+ba7b810-9dad-11d1-80b4-00c04fd430c8",   // nor a sign
      "0xa7b810-9dad-11d1-80b4-00c04fd430c8",   // nor a prefix
      "6ba7b810-9dad-11d1--0b4-00c04fd430c8",   // "-" inside a field
      "6ba7b810-9dad-11d1-80b4-00c04fd430c\xC8",
      "{6ba7b810-9dad-11d1-80b4-00c04fd430c8}",
      "6ba7b8109dad11d180b400c04fd430c8",       // no dashes at all
  };
  for (const char* text : failures) {
    // The fields start with known non-zero values so that a parser storing fields before it has
    // checked the whole text would be caught through time_low.
    ZnUuid uuid = {1, 2, 3, 4, 5, {6, 7, 8, 9, 10, 11}};
    EXPECT_FALSE(ZnUuidParse(text, &uuid)) << '"' << text << '"';
    EXPECT_EQ(uuid.time_low, 1u) << "a failed parse leaves the result alone";
    // Malformed text is an ordinary outcome, told by the false result alone, with no error left
    // pending for the caller to clear.
    EXPECT_FALSE(ZnErrorIsPending());
  }
  ZnUuid uuid;
  EXPECT_FALSE(ZnUuidParse(nullptr, &uuid));
  // A NUL inside the 36 characters ends the text early.
  std::string embedded = kDnsNamespace;
  // Index 18 is the third dash, so a reader of c_str() sees only "6ba7b810-9dad-11d1", although
  // the std::string still has 36 characters.
  embedded[18] = '\0';
  EXPECT_FALSE(ZnUuidParse(embedded.c_str(), &uuid));
}

TEST(Uuid, NetworkBytesAreBigEndianFields) {
  const ZnUuid uuid = Parsed(kDnsNamespace);
  uint8_t bytes[16];
  ZnUuidToNetworkBytes(&uuid, bytes);
  // The first field, 0x6ba7b810, must come out as 6b a7 b8 10; copying the struct's memory on a
  // little-endian host would give 10 b8 a7 6b.
  const uint8_t expected[16] = {0x6b, 0xa7, 0xb8, 0x10, 0x9d, 0xad, 0x11, 0xd1,
                                0x80, 0xb4, 0x00, 0xc0, 0x4f, 0xd4, 0x30, 0xc8};
  EXPECT_EQ(std::memcmp(bytes, expected, 16), 0);
  ZnUuid back;
  ZnUuidFromNetworkBytes(bytes, &back);
  EXPECT_EQ(Text(back), kDnsNamespace);
}

// RFC 9562 appendix A.2 and A.4 (RFC 4122's own version 3 example is wrong).
TEST(Uuid, NameBasedMatchesTheRfcVectors) {
  const ZnUuid dns = Parsed(kDnsNamespace);
  const char name[] = "www.example.com";
  ZnUuid uuid;
  // The length leaves out the literal's NUL, so 15 bytes are hashed; including the NUL would give
  // a different UUID.
  ZnUuidGenerateMD5(&dns, name, sizeof name - 1, &uuid);
  EXPECT_EQ(Text(uuid), "5df41881-3aed-3515-88a7-2f4a814cf09e");
  ZnUuidGenerateSHA1(&dns, name, sizeof name - 1, &uuid);
  EXPECT_EQ(Text(uuid), "2ed6657d-e927-568b-95e1-2665a8aea6a2");
}

TEST(Uuid, NameBasedIsStableAndDependsOnBothInputs) {
  const ZnUuid dns = Parsed(kDnsNamespace);
  // This namespace differs from the DNS one in a single bit, the last of time_low (6ba7b811
  // against 6ba7b810).
  const ZnUuid url = Parsed("6ba7b811-9dad-11d1-80b4-00c04fd430c8");
  ZnUuid first, second, other_space, other_name, empty;
  ZnUuidGenerateSHA1(&dns, "python.org", 10, &first);
  ZnUuidGenerateSHA1(&dns, "python.org", 10, &second);
  ZnUuidGenerateSHA1(&url, "python.org", 10, &other_space);
  // The changed name has the same length, so only its content can make the result differ.
  ZnUuidGenerateSHA1(&dns, "python.orh", 10, &other_name);
  // A null name is accepted with length 0; the check below looks only at index 14, the version
  // digit.
  ZnUuidGenerateSHA1(&dns, nullptr, 0, &empty);
  EXPECT_EQ(Text(first), Text(second));
  EXPECT_EQ(Text(first), "886313e1-3b8a-5372-9b90-0c9aee199e5d");
  EXPECT_NE(Text(first), Text(other_space));
  EXPECT_NE(Text(first), Text(other_name));
  EXPECT_EQ(Text(empty)[14], '5');

  ZnUuidGenerateMD5(&dns, "python.org", 10, &first);
  EXPECT_EQ(Text(first), "6fa459ea-ee8a-3ca4-894e-db77e160355e");
}

TEST(Uuid, RandomHasVersionFourAndTheVariantBits) {
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    ZnUuid uuid;
    // The assertion ends the test on failure, since the checks below would otherwise read an unset
    // UUID.
    ASSERT_TRUE(ZnUuidGenerateRandom(&uuid));
    EXPECT_EQ(uuid.time_hi_and_version >> 12, 4);
    // The top two bits must be binary 10, which puts the byte between 0x80 and 0xBF; its first
    // digit, at index 19 of the text, is therefore 8, 9, a or b.
    EXPECT_EQ(uuid.clock_seq_hi_and_reserved >> 6, 2);
    const std::string text = Text(uuid);
    EXPECT_EQ(text[14], '4') << text;
    EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
    EXPECT_TRUE(seen.insert(text).second) << "repeated " << text;
    EXPECT_EQ(Text(Parsed(text.c_str())), text);
  }
}

}  // namespace
