// The keyed dictionary and its "QDCT" block: exact bytes written, blocks
// read back, and every kind of malformed block rejected.
#include "engine/keyed_block.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/value.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The first letter lands in the top byte, as Keys() shows by reading shift 24 first and getting
// "NMEA" back.
constexpr uint32_t kNMEA = ZnDictionaryKey('N', 'M', 'E', 'A');
constexpr uint32_t kW32A = ZnDictionaryKey('W', '3', '2', 'A');

// A dictionary that is finalised when the test ends.
struct Dictionary {
  // Keeps initialise and finalise paired around each test body, even when an ASSERT returns from
  // it early.
  Dictionary() { ZnDictionaryInitialize(&dict); }
  ~Dictionary() { ZnDictionaryFinalize(&dict); }
  // A copy would share the entries behind head, and both destructors would then finalise them.
  Dictionary(const Dictionary&) = delete;
  Dictionary& operator=(const Dictionary&) = delete;

  // Length is passed on its own, so data holding zero bytes is stored whole. ASSERT_TRUE returns
  // only from this helper; the test that called it carries on.
  void Set(uint32_t key, const std::string& text) {
    ASSERT_TRUE(ZnDictionarySet(&dict, key, text.data(), static_cast<uint32_t>(text.size())));
  }
  std::string Get(uint32_t key) const {
    const uint8_t* bytes = nullptr;
    uint32_t length = 0;
    if (!ZnDictionaryGet(&dict, key, &bytes, &length)) return "<none>";
    return std::string(reinterpret_cast<const char*>(bytes), length);
  }
  // The keys head first, as four letters each.
  std::string Keys() const {
    std::string keys;
    for (const ZnDictionaryEntry* entry = dict.head; entry != nullptr; entry = entry->next) {
      if (!keys.empty()) keys += ' ';
      // The cast drops all but the low eight bits, so no mask is needed after the shift.
      for (int shift = 24; shift >= 0; shift -= 8) keys += static_cast<char>(entry->key >> shift);
    }
    return keys;
  }
  // The block comes back as an allocation that the caller owns, so it is copied into a vector and
  // freed here. EXPECT is used because ASSERT cannot appear in a function that returns a value.
  Bytes Pickle() const {
    uint8_t* block = nullptr;
    uint32_t length = 0;
    EXPECT_TRUE(ZnDictionaryPickle(&dict, &block, &length));
    Bytes bytes(block, block + length);
    ZnMemoryDeallocate(block);
    return bytes;
  }
  // Merges the block into whatever the dictionary already holds; nothing is cleared first. A false
  // result may still leave earlier entries of the block stored.
  bool Unpickle(const Bytes& bytes) {
    return ZnDictionaryUnpickle(&dict, bytes.data(), static_cast<uint32_t>(bytes.size()));
  }

  ZnDictionary dict;
};

// Overwrites four existing bytes with the highest byte first, so 0x18 becomes 00 00 00 18. The
// vector must already reach at + 4.
void PutBig(Bytes& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<uint8_t>(value >> (24 - 8 * i));
}

// A block around the given entry bytes, with a right length and checksum.
Bytes Seal(const Bytes& entries) {
  // Twelve header bytes come first: magic at 0, total length at 4, checksum at 8.
  Bytes block(12 + entries.size());
  block[0] = 'Q';
  block[1] = 'D';
  block[2] = 'C';
  block[3] = 'T';
  std::copy(entries.begin(), entries.end(), block.begin() + 12);
  // The stored length counts the header too, so a block without entries stores 12.
  PutBig(block, 4, static_cast<uint32_t>(block.size()));
  // Only the bytes after the header are summed, so the entries have to be in place by now. A wrong
  // magic or length does not disturb the checksum and must be caught by a check of its own.
  PutBig(block, 8, ZnDictionaryChecksum(block.data() + 12, static_cast<uint32_t>(block.size() - 12)));
  return block;
}

// One entry's bytes: key, length, data and padding to `padded_to` bytes of
// data (the real padding unless a test wants a wrong one).
Bytes Entry(const char key[4], uint32_t declared, const std::string& data, size_t padded_to) {
  // Room for the larger of the two sizes lets the copy below fit even if padded_to is shorter than
  // the data; the resize then cuts or keeps the requested size.
  Bytes bytes(8 + std::max(padded_to, data.size()), 0);
  std::copy(key, key + 4, bytes.begin());
  // The declared length is written as given and may disagree with the data, which is how the
  // malformed entries are made.
  PutBig(bytes, 4, declared);
  std::copy(data.begin(), data.end(), bytes.begin() + 8);
  bytes.resize(8 + padded_to);
  return bytes;
}

Bytes Entry(const char key[4], const std::string& data) {
  // Rounds the data up to a multiple of four: 0 stays 0, 3 becomes 4 and 5 becomes 8.
  return Entry(key, static_cast<uint32_t>(data.size()), data, (data.size() + 3) / 4 * 4);
}

Bytes Join(const Bytes& first, const Bytes& second) {
  Bytes joined = first;
  joined.insert(joined.end(), second.begin(), second.end());
  return joined;
}

TEST(KeyedBlock, ChecksumIsAdler32) {
  // Adler-32 starts with a = 1 and b = 0, so no bytes give 1, and a null pointer is fine with
  // length 0.
  EXPECT_EQ(ZnDictionaryChecksum(nullptr, 0), 1u);
  EXPECT_EQ(ZnDictionaryChecksum(reinterpret_cast<const uint8_t*>("Wikipedia"), 9), 0x11E60398u);
  // Long runs of high bytes, where the sums must be reduced in time.
  Bytes ones(100000, 0xFF);
  uint32_t a = 1, b = 0;
  // A plain reference that reduces after each byte. Without any reduction b would grow to about
  // 1.3e12 over this input, far beyond 32 bits, so a checksum that reduces too late gives another
  // value.
  for (uint8_t byte : ones) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  EXPECT_EQ(ZnDictionaryChecksum(ones.data(), static_cast<uint32_t>(ones.size())), b << 16 | a);
}

TEST(KeyedBlock, EmptyDictionaryPicklesToTwelveBytes) {
  Dictionary dict;
  EXPECT_EQ(dict.Pickle(), (Bytes{'Q', 'D', 'C', 'T', 0, 0, 0, 0x0C, 0, 0, 0, 1}));
}

TEST(KeyedBlock, OneEntryPicklesExactly) {
  Dictionary dict;
  // Three data bytes take one of padding, so the block is 12 + 8 + 4 = 24 (0x18) bytes. The stored
  // length stays 3, while the padding byte is part of the checksum.
  dict.Set(kNMEA, "abc");
  const Bytes expected = {'Q', 'D', 'C', 'T', 0,   0,   0,   0x18, 0x0F, 0x7D, 0x02, 0x4B,
                          'N', 'M', 'E', 'A', 0,   0,   0,   3,    'a',  'b',  'c',  0};
  EXPECT_EQ(dict.Pickle(), expected);
}

TEST(KeyedBlock, EntriesArePickledNewestFirst) {
  Dictionary dict;
  dict.Set(kNMEA, "abc");
  // Five bytes are padded to eight, giving 12 + (8 + 8) + (8 + 4) = 40 bytes in all.
  dict.Set(kW32A, std::string("\x01\x02\x03\x04\x05", 5));
  EXPECT_EQ(dict.Keys(), "W32A NMEA");
  const Bytes expected = {'Q',  'D',  'C',  'T',  0,   0,   0,   40,  0x2B, 0x4C, 0x03, 0x5C, 'W', '3',
                          '2',  'A',  0,    0,    0,   5,   1,   2,   3,    4,    5,    0,    0,   0,
                          'N',  'M',  'E',  'A',  0,   0,   0,   3,   'a',  'b',  'c',  0};
  EXPECT_EQ(dict.Pickle(), expected);
}

TEST(KeyedBlock, SetReplacesInPlace) {
  Dictionary dict;
  dict.Set(kNMEA, "first");
  dict.Set(kW32A, "device");
  dict.Set(kNMEA, "second printer");
  EXPECT_EQ(dict.Keys(), "W32A NMEA") << "the replaced entry keeps its place";
  EXPECT_EQ(dict.Get(kNMEA), "second printer");
  EXPECT_EQ(dict.Get(kW32A), "device");
  EXPECT_EQ(dict.Get(ZnDictionaryKey('N', 'O', 'N', 'E')), "<none>");
  EXPECT_EQ(ZnDictionaryFind(&dict.dict, ZnDictionaryKey('N', 'O', 'N', 'E')), nullptr);
  EXPECT_EQ(ZnDictionaryFind(&dict.dict, kW32A), dict.dict.head);

  // An entry's own bytes may be the new data.
  const ZnDictionaryEntry* entry = ZnDictionaryFind(&dict.dict, kNMEA);
  // Skips the seven characters of "second " and passes the seven of "printer". The source lies
  // inside the entry being replaced, so the old bytes must last until the new ones are copied.
  ASSERT_TRUE(ZnDictionarySet(&dict.dict, kNMEA, entry->data + 7, 7));
  EXPECT_EQ(dict.Get(kNMEA), "printer");

  dict.Set(kW32A, "");
  EXPECT_EQ(dict.Get(kW32A), "");
  // Header, then W32A with no data, then NMEA with seven bytes padded to eight: 36 in total.
  EXPECT_EQ(dict.Pickle().size(), 12u + 8u + 0u + 8u + 8u);
}

TEST(KeyedBlock, PickleAndUnpickleRoundTrip) {
  Dictionary written;
  // Lengths 0 to 9 meet every remainder modulo four, so each amount of padding from none to three
  // bytes is written and read.
  for (size_t length = 0; length < 10; ++length)
    written.Set(ZnDictionaryKey('K', 'E', 'Y', static_cast<char>('0' + length)), std::string(length, 'x'));
  const Bytes block = written.Pickle();
  EXPECT_EQ(block.size() % 4, 0u);

  Dictionary read;
  ASSERT_TRUE(read.Unpickle(block));
  for (size_t length = 0; length < 10; ++length)
    EXPECT_EQ(read.Get(ZnDictionaryKey('K', 'E', 'Y', static_cast<char>('0' + length))), std::string(length, 'x'));
  // Setting each entry in block order puts the oldest first, so the block
  // read back and written again lists the entries the other way round.
  EXPECT_EQ(read.Keys(), "KEY0 KEY1 KEY2 KEY3 KEY4 KEY5 KEY6 KEY7 KEY8 KEY9");
}

TEST(KeyedBlock, UnpickleKeepsOtherEntriesAndLaterKeysWin) {
  Dictionary dict;
  dict.Set(kNMEA, "old name");
  dict.Set(ZnDictionaryKey('K', 'E', 'E', 'P'), "kept");
  // NMEA appears twice. Entries are set in block order, so "two" replaces both "old name" and
  // "one".
  const Bytes block = Seal(Join(Join(Entry("NMEA", "one"), Entry("W32A", "dev")), Entry("NMEA", "two")));
  ASSERT_TRUE(dict.Unpickle(block));
  EXPECT_EQ(dict.Get(kNMEA), "two");
  EXPECT_EQ(dict.Get(kW32A), "dev");
  EXPECT_EQ(dict.Get(ZnDictionaryKey('K', 'E', 'E', 'P')), "kept");

  Dictionary empty;
  // A bare header of 12 bytes is a valid block that adds nothing.
  EXPECT_TRUE(empty.Unpickle(Seal({})));
  EXPECT_EQ(empty.dict.head, nullptr);
}

TEST(KeyedBlock, RejectsMalformedBlocks) {
  const Bytes good = Seal(Join(Entry("NMEA", "abc"), Entry("W32A", "12345")));
  Bytes bad_magic = good;
  bad_magic[3] = 'X';
  Bytes long_length = good;
  // The block is 40 bytes, so the stored length becomes 44 here and 36 below, while the checksum
  // still matches.
  PutBig(long_length, 4, static_cast<uint32_t>(good.size() + 4));
  Bytes short_length = good;
  PutBig(short_length, 4, static_cast<uint32_t>(good.size() - 4));
  Bytes bad_checksum = good;
  bad_checksum[11] ^= 1;
  Bytes trailing = good;
  trailing.insert(trailing.end(), {0, 0, 0, 0});
  Bytes odd_byte = good;
  odd_byte.push_back(0);
  // Dropping the old header and sealing again gives a right length and checksum, so the leftover
  // byte is the only fault. The same is done for the four trailing bytes.
  odd_byte = Seal(Bytes(odd_byte.begin() + 12, odd_byte.end()));
  trailing = Seal(Bytes(trailing.begin() + 12, trailing.end()));

  struct Case {
    // More than a label: the loop below searches it for "trailing" to choose what must be left in
    // the dictionary, so renaming a case can change its expectation.
    const char* what;
    Bytes block;
  } cases[] = {
      {"no bytes", {}},
      {"shorter than the header", Bytes(good.begin(), good.begin() + 11)},
      {"truncated", Bytes(good.begin(), good.end() - 4)},
      {"bad magic", bad_magic},
      {"stored length too long", long_length},
      {"stored length too short", short_length},
      {"bad checksum", bad_checksum},
      {"trailing bytes after the last entry", trailing},
      {"one trailing byte", odd_byte},
      {"a head of fewer than 8 bytes", Seal(Join(Entry("NMEA", "abc"), Bytes{'W', '3', '2', 'A'}))},
      {"data past the end", Seal(Entry("NMEA", 9, "abcd", 4))},
      {"a length near 4 GB", Seal(Entry("NMEA", 0xFFFFFFFF, "abcd", 4))},
      {"a length that wraps when padded", Seal(Entry("NMEA", 0xFFFFFFFD, "abcd", 4))},
      {"padding past the end", Seal(Entry("NMEA", 1, "a", 1))},
  };
  for (const Case& c : cases) {
    Dictionary dict;
    EXPECT_FALSE(dict.Unpickle(c.block)) << c.what;
    // Rejection is reported by the return value alone and raises no error.
    EXPECT_FALSE(ZnErrorIsPending()) << c.what;
    // Only the trailing-byte blocks fault after whole entries, which stay.
    if (std::string(c.what).find("trailing") == std::string::npos)
      EXPECT_EQ(dict.Get(kW32A), "<none>") << c.what;
    else
      EXPECT_EQ(dict.Get(kW32A), "12345") << c.what;
  }
  // The unmodified block is accepted, so each failure above comes from the one thing changed.
  Dictionary dict;
  EXPECT_TRUE(dict.Unpickle(good));
}

TEST(KeyedBlock, AnyChangedByteMakesTheBlockUnreadable) {
  Dictionary written;
  written.Set(kNMEA, "printer");
  written.Set(kW32A, std::string(37, '\x7f'));
  const Bytes good = written.Pickle();
  for (size_t at = 0; at < good.size(); ++at) {
    Bytes changed = good;
    // Flips one bit. In an entry it moves the first Adler sum by 32, which is never 0 modulo
    // 65521, so the checksum differs; in the header it breaks the magic, the length or the stored
    // checksum.
    changed[at] ^= 0x20;
    Dictionary dict;
    EXPECT_FALSE(dict.Unpickle(changed)) << "byte " << at;
  }
}

TEST(KeyedBlock, RejectedPartWayKeepsTheEntriesBeforeTheFault) {
  // The second entry claims more bytes than remain.
  const Bytes block = Seal(Join(Join(Entry("NMEA", "abc"), Entry("W32A", 100, "dev", 4)), Entry("LAST", "x")));
  Dictionary dict;
  // Length and checksum are right, so the fault appears only once entries are being stored. After
  // the W32A head 16 bytes remain, fewer than the 100 claimed, and the well-formed LAST entry
  // behind it is never reached.
  EXPECT_FALSE(dict.Unpickle(block));
  EXPECT_EQ(dict.Get(kNMEA), "abc");
  EXPECT_EQ(dict.Get(kW32A), "<none>") << "the entry that does not fit is not stored";
  EXPECT_EQ(dict.Get(ZnDictionaryKey('L', 'A', 'S', 'T')), "<none>");
}

}  // namespace
