// String conversions: the encoding byte table in both directions with the
// unmappable cases, the buffer conversions, UTF-32, the normalised copies,
// native and Unicode copies, nativizing, system and terminal strings, and
// encoding with data values.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/data.h"
#include "foundation/foundation.h"
#include "string/string_private.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Reads the text back as UTF-16 whatever the storage, so tests can compare content apart from
// form. The buffer holds exactly the string's length, with no terminator, and the oversized count
// asks for everything up to the end.
std::u16string Units(ZnStringRef string) {
  std::u16string units(ZnStringGetLength(string), u'\0');
  ZnStringGetChars(string, 0, UINT32_MAX, units.data());
  return units;
}

// The storage of the result depends on the text: units that all have native characters are stored
// natively, others as UTF-16. The caller owns the returned reference.
ZnStringRef MakeUnits(const std::u16string& units) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(units.data(), static_cast<uint32_t>(units.size()), &string));
  return string;
}

// The explicit size keeps NUL bytes inside the text. The caller owns the returned reference.
ZnStringRef MakeNative(const std::string& bytes) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithNativeChars(bytes.data(), static_cast<uint32_t>(bytes.size()), &string));
  return string;
}

// An immutable UTF-16 string whatever its text (creation from units would
// store native-only text natively).
ZnStringRef MakeUnicode(const std::u16string& units) {
  ZnStringRef made = MakeUnits(units);
  ZnStringRef copy = nullptr;
  EXPECT_TRUE(ZnStringUnicodeCopy(made, &copy));
  // When the text already needed UTF-16, the copy is the same string with one more reference, so
  // releasing the first reference is right in both cases.
  ZnValueRelease(made);
  return copy;
}

// True when the last failure left no error behind. A caught error belongs to this function, which
// releases it before reporting false.
bool NothingPending() {
  ZnErrorRef error = nullptr;
  if (!ZnErrorCatch(&error)) return true;
  ZnValueRelease(error);
  return false;
}

// ---------------------------------------------------------------------------
// The encoding table.

struct EncodingRow {
  // Shown by SCOPED_TRACE, so a failure inside a loop names its row.
  const char* label;
  std::u16string text;
  // The codes in use are 0 for ASCII, 1 for native, 4 for UTF-8, 5 and 6 for UTF-16 low and high
  // byte first, 7 and 8 for UTF-32 likewise. The rows for 9 (UTF-16) and 10 (UTF-32) expect the
  // low byte first.
  uint32_t encoding;
  // The exact output: no byte order mark and no terminator is expected.
  Bytes bytes;
  // Whether decoding the bytes gives the text back.
  bool round_trip;
};

// One table serves both directions. Replacement works per UTF-16 unit: U+1F600 less 0x10000 is
// 0xF600, which splits into 0x3D and 0x200, giving the pair D83D DE00. Encoded as ASCII or native
// it therefore becomes two '?', while UTF-8 and UTF-32 join the pair into one code point.
const std::vector<EncodingRow>& EncodingRows() {
  // Built on the first call and kept, so the returned reference stays valid for every test that
  // uses it.
  static const std::vector<EncodingRow> rows = {
      {"euro ascii", u"\u20AC", 0, {'?'}, false},
      {"euro native", u"\u20AC", 1, {0x80}, true},
      {"euro utf8", u"\u20AC", 4, {0xE2, 0x82, 0xAC}, true},
      {"euro utf16", u"\u20AC", 9, {0xAC, 0x20}, true},
      {"euro utf32", u"\u20AC", 10, {0xAC, 0x20, 0x00, 0x00}, true},
      {"ab utf16le", u"ab", 5, {0x61, 0x00, 0x62, 0x00}, true},
      {"ab utf16be", u"ab", 6, {0x00, 0x61, 0x00, 0x62}, true},
      {"ab utf32le", u"ab", 7, {0x61, 0, 0, 0, 0x62, 0, 0, 0}, true},
      {"ab utf32be", u"ab", 8, {0, 0, 0, 0x61, 0, 0, 0, 0x62}, true},
      {"e-acute ascii", u"\u00E9", 0, {'?'}, false},
      {"e-acute native", u"\u00E9", 1, {0xE9}, true},
      {"e-acute utf8", u"\u00E9", 4, {0xC3, 0xA9}, true},
      {"cjk ascii", u"x\u4E00", 0, {'x', '?'}, false},
      {"cjk native", u"x\u4E00", 1, {'x', '?'}, false},
      {"cjk utf8", u"\u4E00", 4, {0xE4, 0xB8, 0x80}, true},
      {"cjk utf16le", u"\u4E00", 5, {0x00, 0x4E}, true},
      {"cjk utf16be", u"\u4E00", 6, {0x4E, 0x00}, true},
      {"emoji ascii", u"\U0001F600", 0, {'?', '?'}, false},
      {"emoji native", u"\U0001F600", 1, {'?', '?'}, false},
      {"emoji utf8", u"\U0001F600", 4, {0xF0, 0x9F, 0x98, 0x80}, true},
      {"emoji utf16be", u"\U0001F600", 6, {0xD8, 0x3D, 0xDE, 0x00}, true},
      {"emoji utf32le", u"\U0001F600", 7, {0x00, 0xF6, 0x01, 0x00}, true},
      {"emoji utf32be", u"\U0001F600", 8, {0x00, 0x01, 0xF6, 0x00}, true},
      {"emoji utf32", u"\U0001F600", 10, {0x00, 0xF6, 0x01, 0x00}, true},
      {"decomposed native", u"e\u0301", 1, {'e', '?'}, false},
      {"decomposed utf8", u"e\u0301", 4, {'e', 0xCC, 0x81}, true},
      {"empty utf16", u"", 9, {}, true},
      {"empty utf32be", u"", 8, {}, true},
  };
  return rows;
}

TEST(StringConvertEncodingTest, EncodesEveryRowToItsBytes) {
  for (const EncodingRow& row : EncodingRows()) {
    SCOPED_TRACE(row.label);
    ZnStringRef string = MakeUnits(row.text);
    uint8_t* bytes = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(ZnStringConvertToBytes(string, row.encoding, false, &bytes, &count));
    // Comparing whole vectors checks the count along with the bytes, and also works for the rows
    // with no bytes.
    EXPECT_EQ(Bytes(bytes, bytes + count), row.bytes);
    // The conversion hands over a new buffer, which the caller must free; it does not depend on
    // the string afterwards.
    ZnMemoryDeallocate(bytes);
    ZnValueRelease(string);
  }
}

TEST(StringConvertEncodingTest, EncodesNativeAndUnicodeStorageAlike) {
  // The same text held natively and as UTF-16 gives the same bytes.
  for (const EncodingRow& row : EncodingRows()) {
    SCOPED_TRACE(row.label);
    // Stored natively only where the text allows it. For a row such as U+4E00 both strings are
    // UTF-16, and the comparison still has to hold.
    ZnStringRef native = MakeUnits(row.text);
    ZnStringRef unicode = MakeUnicode(row.text);
    uint8_t* left = nullptr;
    uint8_t* right = nullptr;
    uint32_t left_count = 0, right_count = 0;
    ASSERT_TRUE(ZnStringConvertToBytes(native, row.encoding, true, &left, &left_count));
    ASSERT_TRUE(ZnStringConvertToBytes(unicode, row.encoding, true, &right, &right_count));
    // The two outputs are compared with each other rather than with the table, so any difference
    // comes from the storage alone.
    EXPECT_EQ(Bytes(left, left + left_count), Bytes(right, right + right_count));
    ZnMemoryDeallocate(left);
    ZnMemoryDeallocate(right);
    ZnValueRelease(native);
    ZnValueRelease(unicode);
  }
}

TEST(StringConvertEncodingTest, DecodesEveryLosslessRowBack) {
  for (const EncodingRow& row : EncodingRows()) {
    // A '?' written for a character that could not be encoded decodes as a plain '?', so those
    // rows cannot give their text back.
    if (!row.round_trip) continue;
    SCOPED_TRACE(row.label);
    ZnStringRef string = nullptr;
    ASSERT_TRUE(ZnStringCreateWithBytes(row.bytes.data(), static_cast<uint32_t>(row.bytes.size()), row.encoding,
                                        false, &string));
    EXPECT_EQ(Units(string), row.text);
    ZnValueRelease(string);
  }
}

TEST(StringConvertEncodingTest, UnsupportedCodesFailWithNothingPending) {
  ZnStringRef string = MakeUnits(u"ab");
  const uint8_t bytes[] = {'a', 'b'};
  // 2 and 3 fall in the gap between the supported codes, 11 is just past the last one, and the
  // final value is the largest a uint32_t holds.
  for (uint32_t encoding : {2u, 3u, 11u, 0xFFFFFFFFu}) {
    SCOPED_TRACE(encoding);
    uint8_t* out = nullptr;
    uint32_t count = 0;
    EXPECT_FALSE(ZnStringConvertToBytes(string, encoding, false, &out, &count));
    // An unsupported code is reported by the return value alone, so callers must test the result
    // and cannot rely on a pending error.
    EXPECT_TRUE(NothingPending());
    ZnStringRef decoded = nullptr;
    EXPECT_FALSE(ZnStringCreateWithBytes(bytes, 2, encoding, false, &decoded));
    EXPECT_TRUE(NothingPending());
    // The code is checked even when there are no bytes to decode; an empty input does not turn a
    // bad code into success.
    EXPECT_FALSE(ZnStringCreateWithBytes(bytes, 0, encoding, false, &decoded));
    EXPECT_TRUE(NothingPending());
    ZnDataRef data = nullptr;
    EXPECT_FALSE(ZnStringEncode(string, encoding, false, &data));
    EXPECT_TRUE(NothingPending());
    // The output still holds the null it was given, so there is nothing to release after the
    // failure.
    EXPECT_EQ(data, nullptr);
  }
  ZnValueRelease(string);
}

// Separate from EncodingRow because these bytes are irregular or lossy: encoding the text again
// would not always give them back.
struct DecodeRow {
  const char* label;
  Bytes bytes;
  uint32_t encoding;
  std::u16string text;
  // The storage expected for the result, checked along with the text.
  bool native;
};

TEST(StringConvertEncodingTest, DecodesTheEdgeCases) {
  // Incomplete trailing UTF-16 or UTF-32 units are dropped, while bad values become U+FFFD. The
  // bytes 00 00 11 00, low byte first, make 0x110000, one past the last code point 0x10FFFF, so
  // they are replaced; FF FF 10 00 is exactly 0x10FFFF and is kept. In UTF-8 a stray FF and a
  // cut-off C3 each give one U+FFFD.
  const std::vector<DecodeRow> rows = {
      {"odd utf16le byte ignored", {0x61, 0x00, 0x62}, 5, u"a", true},
      {"utf16be", {0x00, 0x61, 0x4E, 0x00}, 6, u"a\u4E00", false},
      {"utf32 pair", {0x00, 0xF6, 0x01, 0x00}, 10, u"\U0001F600", false},
      {"partial utf32 value ignored", {0x61, 0, 0, 0, 0x62}, 7, u"a", true},
      {"utf32 beyond the last code point", {0x00, 0x00, 0x11, 0x00}, 7, u"\uFFFD", false},
      {"utf32be largest value", {0xFF, 0xFF, 0xFF, 0xFF}, 8, u"\uFFFD", false},
      {"utf32 last code point", {0xFF, 0xFF, 0x10, 0x00}, 7, u"\U0010FFFF", false},
      {"malformed utf8 as U+FFFD", {0x61, 0xFF, 0x62, 0xC3}, 4, u"a\uFFFDb\uFFFD", false},
      {"utf8 to native", {0xC3, 0xA9}, 4, u"\u00E9", true},
      {"only malformed utf8", {0xFF, 0xFE}, 4, u"\uFFFD\uFFFD", false},
      {"ascii keeps high bytes", {0x80, 0x41}, 0, u"\u20ACA", true},
      {"native", {0xE9}, 1, u"\u00E9", true},
  };
  for (const DecodeRow& row : rows) {
    SCOPED_TRACE(row.label);
    ZnStringRef string = nullptr;
    ASSERT_TRUE(ZnStringCreateWithBytes(row.bytes.data(), static_cast<uint32_t>(row.bytes.size()), row.encoding,
                                        false, &string));
    EXPECT_EQ(Units(string), row.text);
    // Storage follows the decoded text, not the encoding: UTF-8 C3 A9 ends up native, whereas a
    // single U+FFFD forces UTF-16.
    EXPECT_EQ(ZnStringIsNative(string), row.native);
    ZnValueRelease(string);
  }
}

TEST(StringConvertEncodingTest, EmptyInputGivesTheEmptyString) {
  ZnStringRef string = nullptr;
  // A null pointer is accepted when the count is 0.
  ASSERT_TRUE(ZnStringCreateWithBytes(nullptr, 0, 4, false, &string));
  // Compares identity, not content: the shared constant itself comes back. It still carries a
  // reference that the caller releases.
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
}

TEST(StringConvertEncodingTest, DecodesUnalignedUnits) {
  // Bytes at an odd address, as inside a stream.
  alignas(4) uint8_t buffer[] = {0, 0x61, 0x00, 0x00, 0x4E};
  ZnStringRef string = nullptr;
  // The array is aligned to 4, so one byte further is certain to be an odd address. The four bytes
  // 61 00 00 4E give the units 0061 and 4E00, and decoding must not depend on the alignment of its
  // input.
  ASSERT_TRUE(ZnStringCreateWithBytes(buffer + 1, 4, 9, false, &string));
  EXPECT_EQ(Units(string), u"a\u4E00");
  ZnValueRelease(string);
}

TEST(StringConvertEncodingTest, CreateWithBytesAndReleaseTakesTheBuffer) {
  for (uint32_t encoding : {0u, 1u, 4u, 9u}) {
    SCOPED_TRACE(encoding);
    void* block = nullptr;
    // The block has to come from ZnMemoryAllocate, because the string takes it over.
    ASSERT_TRUE(ZnMemoryAllocate(4, &block));
    std::memcpy(block, "a\0b\0", 4);
    ZnStringRef string = nullptr;
    // After success the block is no longer the caller's, so the test releases just the string.
    ASSERT_TRUE(ZnStringCreateWithBytesAndRelease(static_cast<uint8_t*>(block), 4, encoding, false, &string));
    // As UTF-16 the four bytes make two units; in the single-byte encodings and UTF-8 they make
    // four, with the NULs kept as characters.
    EXPECT_EQ(Units(string), encoding == 9 ? std::u16string(u"ab") : std::u16string(u"a\0b\0", 4));
    ZnValueRelease(string);
  }
  // Failure leaves the buffer with the caller; a count of 0 frees it.
  void* block = nullptr;
  ASSERT_TRUE(ZnMemoryAllocate(2, &block));
  ZnStringRef string = nullptr;
  // Code 2 is not supported, so the call fails and the same block can be passed to the next call.
  EXPECT_FALSE(ZnStringCreateWithBytesAndRelease(static_cast<uint8_t*>(block), 2, 2, false, &string));
  EXPECT_TRUE(NothingPending());
  // This call ends the caller's ownership of the block, which is why no deallocation follows.
  ASSERT_TRUE(ZnStringCreateWithBytesAndRelease(static_cast<uint8_t*>(block), 0, 5, false, &string));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
}

// ---------------------------------------------------------------------------
// Buffers.

TEST(StringConvertBufferTest, NativeAndAsciiReplaceWhatTheyCannotHold) {
  // One character of each kind: native but not ASCII, in neither set, native outside Latin-1, and
  // plain ASCII.
  ZnStringRef string = MakeUnits(u"\u00E9\u4E00\u20ACa");
  ZnNativeChar* native = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(ZnStringConvertToNative(string, &native, &count));
  // Reading count + 1 characters shows that a NUL follows the text and is not counted. The literal
  // is split after \x80 because the hex escape would otherwise take in the "a" as another digit.
  EXPECT_EQ(std::string(native, count + 1), std::string("\xE9?\x80" "a\0", 5));
  ZnMemoryDeallocate(native);
  char* ascii = nullptr;
  ASSERT_TRUE(ZnStringConvertToAscii(string, &ascii, &count));
  // The first three characters have no ASCII form and each becomes one '?', so the count stays 4.
  EXPECT_EQ(std::string(ascii, count + 1), std::string("???a\0", 5));
  ZnMemoryDeallocate(ascii);
  char* cstring = nullptr;
  ASSERT_TRUE(ZnStringConvertToCString(string, &cstring));
  EXPECT_STREQ(cstring, "\xE9?\x80" "a");
  ZnMemoryDeallocate(cstring);
  // The string keeps its storage and text.
  EXPECT_FALSE(ZnStringIsNative(string));
  EXPECT_EQ(Units(string), u"\u00E9\u4E00\u20ACa");
  ZnValueRelease(string);
}

TEST(StringConvertBufferTest, UnicodeAndWideStringsAreTerminated) {
  ZnStringRef string = MakeNative("\x80" "b");
  ZnChar* units = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(ZnStringConvertToUnicode(string, &units, &count));
  // The byte 0x80 widens to U+20AC, not to U+0080. The third unit is the terminator, which lies
  // outside the count of 2.
  EXPECT_EQ(std::u16string(units, count + 1), std::u16string(u"\u20ACb\0", 3));
  ZnMemoryDeallocate(units);
  ZnChar* wide = nullptr;
  // This form reports no length; the reader depends on the terminator.
  ASSERT_TRUE(ZnStringConvertToWString(string, &wide));
  EXPECT_EQ(std::u16string(wide), u"\u20ACb");
  ZnMemoryDeallocate(wide);
  // Converting to another form must leave the string's own storage as it was.
  EXPECT_TRUE(ZnStringIsNative(string));
  ZnValueRelease(string);
}

TEST(StringConvertBufferTest, UTF8OfNativeAndUnicodeText) {
  struct Row {
    std::u16string text;
    std::string utf8;
  };
  const std::vector<Row> rows = {
      {u"", ""},
      {u"abc", "abc"},
      {u"\u00E9\u20AC", "\xC3\xA9\xE2\x82\xAC"},
      {u"\u4E00\U0001F600", "\xE4\xB8\x80\xF0\x9F\x98\x80"},
  };
  for (const Row& row : rows) {
    ZnStringRef string = MakeUnits(row.text);
    char* bytes = nullptr;
    uint32_t count = 0;
    // The count is in bytes, not units: the two characters U+00E9 and U+20AC take 2 + 3 = 5 bytes,
    // and U+4E00 with U+1F600 takes 3 + 4 = 7.
    ASSERT_TRUE(ZnStringConvertToUTF8(string, &bytes, &count));
    EXPECT_EQ(std::string(bytes, count), row.utf8);
    // The terminator sits just after the counted bytes, also for empty text, so the buffer holds
    // at least one byte.
    EXPECT_EQ(bytes[count], 0);
    ZnMemoryDeallocate(bytes);
    ASSERT_TRUE(ZnStringConvertToUTF8String(string, &bytes));
    EXPECT_EQ(std::string(bytes), row.utf8);
    ZnMemoryDeallocate(bytes);
    ZnValueRelease(string);
  }
}

// Shows which unpaired surrogates are tolerated. A lead at the very end and a trail without a lead
// pass through as their own values, but a lead followed by something other than a trail makes the
// whole conversion fail.
TEST(StringConvertBufferTest, UTF32PairsSurrogatesAndRejectsABrokenPair) {
  struct Row {
    std::u16string text;
    // False where the conversion must fail; the expected values are then empty and unused.
    bool converts;
    std::vector<ZnCodepoint> values;
  };
  const std::vector<Row> rows = {
      {u"a\U0001F600", true, {0x61, 0x1F600}},
      {std::u16string{u'a', char16_t(0xD83D)}, true, {0x61, 0xD83D}},
      {std::u16string{char16_t(0xDE00), u'a'}, true, {0xDE00, 0x61}},
      {std::u16string{char16_t(0xD83D), u'a'}, false, {}},
      {u"\u4E00", true, {0x4E00}},
  };
  for (const Row& row : rows) {
    ZnStringRef string = MakeUnits(row.text);
    ZnCodepoint* values = nullptr;
    uint32_t count = 0;
    // EXPECT rather than ASSERT, since failing is the right outcome for one of the rows.
    EXPECT_EQ(ZnStringConvertToUTF32(string, &values, &count), row.converts);
    if (row.converts) {
      // The count is in code points: 'a' and a surrogate pair are three units but two values.
      EXPECT_EQ(std::vector<ZnCodepoint>(values, values + count), row.values);
      EXPECT_EQ(values[count], 0u);
      ZnMemoryDeallocate(values);
    } else {
      // A broken pair is reported by the return value only, and no buffer is handed over to be
      // freed.
      EXPECT_TRUE(NothingPending());
    }
    ZnValueRelease(string);
  }
  // Takes the path for native storage, where each byte is mapped to its code point: 0x80 gives
  // 0x20AC.
  ZnStringRef native = MakeNative("\x80" "a");
  ZnCodepoint* values = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(ZnStringConvertToUTF32(native, &values, &count));
  EXPECT_EQ(std::vector<ZnCodepoint>(values, values + count), (std::vector<ZnCodepoint>{0x20AC, 0x61}));
  ZnMemoryDeallocate(values);
  ZnValueRelease(native);
}

// ---------------------------------------------------------------------------
// System and terminal strings.

TEST(StringConvertSystemTest, SystemStringEndsAtTheFirstNul) {
  // The first text fits native storage and the second needs UTF-16, so the cut at the NUL is
  // checked for both forms.
  const std::u16string texts[] = {std::u16string(u"a\0b", 3), std::u16string(u"a\0\u4E00", 3)};
  for (const std::u16string& text : texts) {
    ZnStringRef string = MakeUnits(text);
    ZnChar* bstr = nullptr;
    ASSERT_TRUE(ZnStringConvertToBSTR(string, &bstr));
    // Built from the pointer alone, so the comparison reads up to the first NUL; the buffer must
    // be terminated.
    EXPECT_EQ(std::u16string(bstr), u"a");
    ZnMemoryDeallocate(bstr);
    ZnValueRelease(string);
  }
  ZnStringRef string = MakeUnits(u"\u00E9\U0001F600");
  ZnChar* bstr = nullptr;
  ASSERT_TRUE(ZnStringConvertToBSTR(string, &bstr));
  // Without a NUL in the text all of it comes through, including both halves of the surrogate
  // pair.
  EXPECT_EQ(std::u16string(bstr), u"\u00E9\U0001F600");
  ZnMemoryDeallocate(bstr);
  ZnValueRelease(string);
}

TEST(StringConvertSystemTest, TerminalTextIsUTF8) {
  struct Row {
    std::u16string text;
    std::string bytes;
  };
  // Each unpaired surrogate becomes the three bytes of U+FFFD. DE00, D83D, 'b' has its halves in
  // the wrong order, so it gives 3 + 3 + 1 = 7 bytes. Unlike the UTF-32 conversion, which fails on
  // a lead followed by another character, this one always produces output for these rows.
  const std::vector<Row> rows = {
      {u"plain", "plain"},
      {u"caf\u00E9 \u20AC", "caf\xC3\xA9 \xE2\x82\xAC"},
      {u"\u4E00\U0001F600", "\xE4\xB8\x80\xF0\x9F\x98\x80"},
      {u"", ""},
      // Unpaired surrogates have no UTF-8 form.
      {std::u16string{u'a', char16_t(0xD83D)}, "a\xEF\xBF\xBD"},
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D), u'b'}, "\xEF\xBF\xBD\xEF\xBF\xBD" "b"},
  };
  for (const Row& row : rows) {
    ZnStringRef string = MakeUnits(row.text);
    char* bytes = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(ZnStringConvertToSysString(string, &bytes, &count));
    // The count leaves out the terminator that the next comparison relies on.
    EXPECT_EQ(count, row.bytes.size());
    EXPECT_STREQ(bytes, row.bytes.c_str());
    ZnMemoryDeallocate(bytes);
    ZnValueRelease(string);
  }
}

// ---------------------------------------------------------------------------
// Normalised copies.

TEST(StringConvertNormalizeTest, NFDDecomposesNativeTextAndNFCComposesBack) {
  ZnStringRef source = MakeNative("\xE9");
  ZnStringRef decomposed = nullptr;
  ASSERT_TRUE(ZnStringNormalizedCopyNFD(source, &decomposed));
  // U+0301 has no native character, so the decomposed text has to be stored as UTF-16.
  EXPECT_FALSE(ZnStringIsNative(decomposed));
  EXPECT_EQ(Units(decomposed), u"e\u0301");
  // The source keeps its native storage.
  EXPECT_NE(ZnStringGetNativeCharPtr(source), nullptr);
  EXPECT_EQ(Units(source), u"\u00E9");
  ZnStringRef composed = nullptr;
  ASSERT_TRUE(ZnStringNormalizedCopyNFC(decomposed, &composed));
  // Composing gives text that fits the native set again, and the result returns to native storage
  // without being asked to.
  EXPECT_TRUE(ZnStringIsNative(composed));
  EXPECT_EQ(Units(composed), u"\u00E9");
  ZnValueRelease(composed);
  ZnValueRelease(decomposed);
  ZnValueRelease(source);
}

TEST(StringConvertNormalizeTest, TheFourFormsOfUnicodeText) {
  using Copier = bool (*)(ZnStringRef, ZnStringRef*);
  struct Row {
    const char* label;
    // The four functions share one signature, so a row can name the one it tests.
    Copier copy;
    std::u16string text;
    std::u16string result;
    bool native;
  };
  // NFC and NFD keep compatibility characters such as the ligature U+FB01, while NFKC and NFKD
  // split it into "fi". The expected storage follows the result: "fi" is native, but 1, U+2044, 2
  // is not, since U+2044 has no native character.
  const std::vector<Row> rows = {
      {"nfc composes", ZnStringNormalizedCopyNFC, u"e\u0301", u"\u00E9", true},
      {"nfc keeps the ligature", ZnStringNormalizedCopyNFC, u"\uFB01", u"\uFB01", false},
      {"nfkc splits the ligature", ZnStringNormalizedCopyNFKC, u"\uFB01", u"fi", true},
      {"nfkc composes", ZnStringNormalizedCopyNFKC, u"e\u0301\u4E00", u"\u00E9\u4E00", false},
      {"nfd decomposes", ZnStringNormalizedCopyNFD, u"\u00C5\u4E00", u"A\u030A\u4E00", false},
      {"nfkd splits and decomposes", ZnStringNormalizedCopyNFKD, u"\uFB01\u00E9", u"fie\u0301", false},
      {"nfkd of native text", ZnStringNormalizedCopyNFKD, u"\u00BD", u"1\u20442", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.label);
    ZnStringRef string = MakeUnits(row.text);
    ZnStringRef copy = nullptr;
    ASSERT_TRUE(row.copy(string, &copy));
    EXPECT_EQ(Units(copy), row.result);
    EXPECT_EQ(ZnStringIsNative(copy), row.native);
    ZnValueRelease(copy);
    ZnValueRelease(string);
  }
}

TEST(StringConvertNormalizeTest, ComposedFormsOfNativeTextAreTheStringItself) {
  // Native text counts as composed: the one-half sign is not expanded.
  ZnStringRef string = MakeNative("\xBD");
  // Both composing functions hand native text back as it is, in contrast to NFKD, which splits
  // this same character in the table above.
  for (auto copier : {ZnStringNormalizedCopyNFC, ZnStringNormalizedCopyNFKC}) {
    ZnStringRef copy = nullptr;
    ASSERT_TRUE(copier(string, &copy));
    // The same object is returned with a reference of its own, so copy and string are each
    // released once.
    EXPECT_EQ(copy, string);
    ZnValueRelease(copy);
  }
  EXPECT_TRUE(ZnStringIsNative(string));
  ZnValueRelease(string);
}

TEST(StringConvertNormalizeTest, NormalizeAndConvertComposesFirst) {
  // The first two units compose to one native character, "x" is unaffected, and U+4E00 stays
  // unmappable even after composing.
  ZnStringRef string = MakeUnits(u"e\u0301x\u4E00");
  ZnNativeChar* plain = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(ZnStringConvertToNative(string, &plain, &count));
  // Without composing, the accent is a unit of its own with no native form: four units give four
  // characters, two of them '?'.
  EXPECT_EQ(std::string(plain, count), "e?x?");
  ZnMemoryDeallocate(plain);
  ZnNativeChar* chars = nullptr;
  ASSERT_TRUE(ZnStringNormalizeAndConvertToNative(string, &chars, &count));
  // Composing first shortens the result to three characters and saves the accent; what has no
  // native form even then is still replaced.
  EXPECT_EQ(std::string(chars, count), "\xE9x?");
  ZnMemoryDeallocate(chars);
  char* cstring = nullptr;
  ASSERT_TRUE(ZnStringNormalizeAndConvertToCString(string, &cstring));
  EXPECT_STREQ(cstring, "\xE9x?");
  ZnMemoryDeallocate(cstring);
  ZnValueRelease(string);
}

// ---------------------------------------------------------------------------
// Copies in a chosen storage form, and nativizing.

TEST(StringConvertCopyTest, NativeCopyIsLossyAndLeavesTheSourceAlone) {
  // Unlike the plain buffer conversion, this copy composes first, so "e" with U+0301 becomes the
  // single byte E9. A surrogate pair also counts as one character here and gives one '?', where
  // encoding it as native gives two.
  struct Row {
    std::u16string text;
    std::string native;
  };
  const std::vector<Row> rows = {
      {u"e\u0301", "\xE9"},
      {u"\u4E00", "?"},
      {u"a\U0001F600b", "a?b"},
  };
  for (const Row& row : rows) {
    ZnStringRef string = MakeUnits(row.text);
    ZnStringRef copy = nullptr;
    ASSERT_TRUE(ZnStringNativeCopy(string, &copy));
    EXPECT_TRUE(ZnStringIsNative(copy));
    EXPECT_FALSE(ZnStringIsMutable(copy));
    uint32_t length = 0;
    // The pointer belongs to the copy, so it is read before the copy is released and is not freed.
    const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(copy, &length);
    EXPECT_EQ(std::string(chars, length), row.native);
    EXPECT_EQ(Units(string), row.text);
    ZnValueRelease(copy);
    ZnValueRelease(string);
  }
  // Native text is copied as ZnStringCopy does.
  ZnStringRef native = MakeNative("abc");
  ZnStringRef copy = nullptr;
  ASSERT_TRUE(ZnStringNativeCopy(native, &copy));
  // An immutable native string needs no new storage, so the same object comes back with another
  // reference.
  EXPECT_EQ(copy, native);
  ZnValueRelease(copy);
  ZnValueRelease(native);
}

TEST(StringConvertCopyTest, UnicodeCopyWidensACopy) {
  ZnStringRef native = MakeNative("ab\xE9");
  ZnStringRef copy = nullptr;
  ASSERT_TRUE(ZnStringUnicodeCopy(native, &copy));
  // The source may have other holders that expect native storage, so widening it requires a
  // separate string.
  EXPECT_NE(copy, native);
  EXPECT_FALSE(ZnStringIsNative(copy));
  EXPECT_FALSE(ZnStringIsMutable(copy));
  // Only the storage differs; the text is the same three characters, with the byte E9 held as
  // U+00E9.
  EXPECT_EQ(Units(copy), u"ab\u00E9");
  EXPECT_TRUE(ZnStringIsNative(native));
  // A UTF-16 string is its own Unicode copy; its native copy is native again.
  ZnStringRef again = nullptr;
  ASSERT_TRUE(ZnStringUnicodeCopy(copy, &again));
  EXPECT_EQ(again, copy);
  ZnValueRelease(again);
  // The variable is reused for a new result, so the reference it held had to be released first.
  ASSERT_TRUE(ZnStringNativeCopy(copy, &again));
  EXPECT_TRUE(ZnStringIsNative(again));
  EXPECT_EQ(Units(again), u"ab\u00E9");
  ZnValueRelease(again);
  ZnValueRelease(copy);
  ZnValueRelease(native);
}

// A mutable source cannot be shared the way an immutable one can: later edits would show through,
// so the copy needs its own characters.
TEST(StringConvertCopyTest, CopiesOfAMutableSourceLeaveItEditable) {
  ZnStringRef mutable_string = nullptr;
  ASSERT_TRUE(ZnStringCreateMutable(0, &mutable_string));
  ASSERT_TRUE(ZnStringAppendChars(mutable_string, u"x\u4E00", 2));
  ZnStringRef copy = nullptr;
  ASSERT_TRUE(ZnStringNativeCopy(mutable_string, &copy));
  // Comes after the copy on purpose. The edit must appear in the source and leave the copy at
  // "x?".
  ASSERT_TRUE(ZnStringAppendChar(mutable_string, u'y'));
  EXPECT_EQ(Units(mutable_string), u"x\u4E00y");
  EXPECT_EQ(Units(copy), u"x?");
  ZnValueRelease(copy);
  ZnValueRelease(mutable_string);
}

TEST(StringConvertCopyTest, NativizeRewritesAMutableString) {
  ZnStringRef string = nullptr;
  ASSERT_TRUE(ZnStringCreateMutable(0, &string));
  ASSERT_TRUE(ZnStringAppendChars(string, u"e\u0301\u4E00", 3));
  // On a mutable string the loss is permanent: "e" and U+0301 compose to one character, U+4E00
  // becomes '?', and three units turn into two.
  ASSERT_TRUE(ZnStringNativize(string));
  EXPECT_TRUE(ZnStringIsNative(string));
  EXPECT_EQ(Units(string), u"\u00E9?");
  ZnValueRelease(string);
}

TEST(StringConvertCopyTest, NativizeKeepsTheTextOfASharedImmutableString) {
  ZnStringRef string = MakeUnits(u"x\u4E00");
  // A second reference to the same string stands in for another holder, whose view of the text
  // must not change.
  ZnStringRef other = ZnValueRetain(string);
  ASSERT_TRUE(ZnStringNativize(string));
  // Other holders still read the whole text; the lossy form is there for
  // the native pointer operations.
  EXPECT_EQ(Units(other), u"x\u4E00");
  // The returned pointer belongs to the string, so it is not freed here and must not be used after
  // the last release.
  EXPECT_STREQ(ZnStringGetCString(string), "x?");
  ZnValueRelease(other);
  ZnValueRelease(string);
  // Text that loses nothing changes storage in place.
  ZnStringRef lossless = MakeUnicode(u"ab");
  // MakeUnicode is needed for this case, since MakeUnits would have stored "ab" natively and left
  // nothing to change.
  ASSERT_TRUE(ZnStringNativize(lossless));
  EXPECT_TRUE(ZnStringIsNative(lossless));
  EXPECT_EQ(Units(lossless), u"ab");
  ZnValueRelease(lossless);
}

// ---------------------------------------------------------------------------
// Data values.

TEST(StringConvertDataTest, EncodeAndDecodeThroughData) {
  ZnStringRef string = MakeUnits(u"a\u4E00");
  ZnDataRef data = nullptr;
  // Code 6 puts the high byte first, so the two units 0061 and 4E00 become 00 61 4E 00.
  ASSERT_TRUE(ZnStringEncode(string, 6, false, &data));
  // ASSERT stops the test here on a wrong length, because the next line reads four bytes through
  // the raw pointer.
  ASSERT_EQ(ZnDataGetLength(data), 4u);
  EXPECT_EQ(Bytes(ZnDataGetBytePtr(data), ZnDataGetBytePtr(data) + 4), (Bytes{0x00, 0x61, 0x4E, 0x00}));
  ZnStringRef decoded = nullptr;
  ASSERT_TRUE(ZnStringDecode(data, 6, false, &decoded));
  EXPECT_EQ(Units(decoded), u"a\u4E00");
  ZnValueRelease(decoded);
  // The AndRelease forms consume their argument.
  ZnDataRef utf8 = nullptr;
  // On success the reference held in string is gone, so the test does not use or release it after
  // this line.
  ASSERT_TRUE(ZnStringEncodeAndRelease(string, 4, false, &utf8));
  // The data made by the line before is consumed in turn, which leaves just the decoded string to
  // release.
  ASSERT_TRUE(ZnStringDecodeAndRelease(utf8, 4, false, &decoded));
  EXPECT_EQ(Units(decoded), u"a\u4E00");
  ZnValueRelease(decoded);
  ZnValueRelease(data);
  // Failure keeps the argument.
  ZnStringRef kept = MakeUnits(u"k");
  ZnDataRef none = nullptr;
  // Code 3 is not supported, so the caller still owns the string, can read its text and has to
  // release it.
  EXPECT_FALSE(ZnStringEncodeAndRelease(kept, 3, false, &none));
  EXPECT_TRUE(NothingPending());
  EXPECT_EQ(Units(kept), u"k");
  ZnValueRelease(kept);
}

TEST(StringConvertDataTest, DataAsCharsIsUnicodeText) {
  // Tells widening apart from native decoding: each byte becomes the unit of the same value, so
  // 0x80 gives U+0080, whereas native decoding gives U+20AC.
  const uint8_t bytes[] = {0x41, 0xE9, 0x80, 0x00};
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes, 4, &data));
  ZnStringRef string = nullptr;
  ASSERT_TRUE(ZnStringCreateWithDataAsChars(data, &string));
  // The result is UTF-16 whatever the bytes are, unlike creation from units, which picks native
  // storage when it can.
  EXPECT_FALSE(ZnStringIsNative(string));
  // The explicit length of 4 keeps the final NUL in the comparison; it is a character of the text,
  // not a terminator.
  EXPECT_EQ(Units(string), std::u16string(u"A\u00E9\u0080\0", 4));
  ZnValueRelease(string);
  ZnValueRelease(data);
  // Empty data is the exception to the UTF-16 result: it gives the shared empty string, which is
  // released like any other.
  ASSERT_TRUE(ZnStringCreateWithDataAsChars(kZnEmptyData, &string));
  EXPECT_EQ(string, kZnEmptyString);
  ZnValueRelease(string);
}

}  // namespace
