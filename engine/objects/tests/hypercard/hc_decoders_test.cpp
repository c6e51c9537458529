// The bitmap decompressor, BinHex decoding and the text conversions.
#include <gtest/gtest.h>

#include <vector>

#include "hypercard/hc_binhex.h"
#include "hypercard/hc_bitmap.h"
#include "hypercard/hc_status.h"
#include "hypercard/hc_text.h"

namespace {

// Small hand-written byte streams and strings go through the decoders, and the tests compare the
// resulting bytes and the import status text. Decode clears the status, which is shared between
// calls, and starts with fresh pattern bytes, so each result depends on its own stream alone. Row
// then cuts one line out of the packed image. Tests that need pattern bytes to survive from one
// image to the next call ZnHCDecodeBitmap themselves with a shared ZnHCPatternBytes.
ZnHCBits Decode(int32_t width, int32_t height, const std::vector<uint8_t>& stream) {
  ZnHCPatternBytes patterns;
  ZnHCImportStatusReset();
  return ZnHCDecodeBitmap(width, height, {stream.data(), stream.size()}, patterns);
}

std::vector<uint8_t> Row(const ZnHCBits& bits, int32_t row) {
  auto start = bits.bits.begin() + row * int32_t(bits.row_bytes);
  return std::vector<uint8_t>(start, start + int32_t(bits.row_bytes));
}

TEST(HCBitmapDecoder, RepeatCountAndBlackRows) {
  // 0xA3 repeats the following opcode three times, and 0x82 makes a black row. At 32 pixels a row
  // takes 4 bytes, so three rows make 12.
  ZnHCBits bits = Decode(32, 3, {0xA3, 0x82});
  ASSERT_EQ(bits.row_bytes, 4u);
  ASSERT_EQ(bits.bits.size(), 12u);
  for (uint8_t byte : bits.bits) EXPECT_EQ(byte, 0xFF);
  EXPECT_EQ(ZnHCImportStatusText(), "");
}

TEST(HCBitmapDecoder, PatternByteStoredThenNextPattern) {
  ZnHCBits bits = Decode(32, 2, {0x83, 0x0F, 0x84});
  EXPECT_EQ(Row(bits, 0), std::vector<uint8_t>(4, 0x0F));
  // The byte given with 0x83 is kept for its own row position only. Row 1 asks for a stored
  // pattern with 0x84 and still finds its initial 0x55.
  EXPECT_EQ(Row(bits, 1), std::vector<uint8_t>(4, 0x55));
}

TEST(HCBitmapDecoder, PatternBytesCarryOverWithinOneImportOnly) {
  ZnHCPatternBytes patterns;
  std::vector<uint8_t> store = {0x83, 0x3C}, use = {0x84};
  ZnHCDecodeBitmap(32, 1, {store.data(), store.size()}, patterns);
  ZnHCBits carried = ZnHCDecodeBitmap(32, 1, {use.data(), use.size()}, patterns);
  EXPECT_EQ(Row(carried, 0), std::vector<uint8_t>(4, 0x3C));
  ZnHCPatternBytes fresh;
  ZnHCBits reset = ZnHCDecodeBitmap(32, 1, {use.data(), use.size()}, fresh);
  // With fresh pattern bytes row 0 gives the initial 0xAA, which shows that 0x3C was carried by
  // the shared object and not by the decoder.
  EXPECT_EQ(Row(reset, 0), std::vector<uint8_t>(4, 0xAA));
}

TEST(HCBitmapDecoder, RowMode88LeavesTheFirstRow) {
  // Two rows of 01 02 03 04 copied with opcode 0x40 (four data bytes).
  ZnHCBits bits = Decode(32, 2, {0x88, 0x40, 1, 2, 3, 4, 0x40, 1, 2, 3, 4});
  EXPECT_EQ(Row(bits, 0), (std::vector<uint8_t>{1, 2, 3, 4}));
  // From the second row on, each byte is combined by exclusive or with the byte two places to its
  // left. The first two have no such neighbour and stay as they are.
  EXPECT_EQ(Row(bits, 1), (std::vector<uint8_t>{1, 2, 3 ^ 1, 4 ^ 2}));
}

TEST(HCBitmapDecoder, RowModes) {
  struct Case {
    uint8_t mode;
    std::vector<uint8_t> second_row;
  };
  // First row 80 00 00 01, second row 01 00 00 80.
  const Case cases[] = {
      {0x89, {0x01, 0x00, 0x00, 0x80}},
      {0x8A, {0x81, 0x00, 0x00, 0x81}},
      {0x8F, {0x01, 0x01, 0x01, 0x81}},
      {0x8C, {0x01, 0xFF, 0xFF, 0x00}},
  };
  for (const Case& c : cases) {
    ZnHCBits bits = Decode(32, 2, {0x89, 0x40, 0x80, 0, 0, 1, c.mode, 0x40, 0x01, 0, 0, 0x80});
    EXPECT_EQ(Row(bits, 1), c.second_row) << std::hex << int(c.mode);
  }
}

TEST(HCBitmapDecoder, CopiesTheRowAboveWithZeroesBeforeTheFirst) {
  ZnHCBits bits = Decode(32, 3, {0x85, 0x40, 9, 8, 7, 6, 0x85});
  // The first row has nothing above it, so copying from above gives zeroes instead of reading
  // before the buffer.
  EXPECT_EQ(Row(bits, 0), std::vector<uint8_t>(4, 0));
  EXPECT_EQ(Row(bits, 1), (std::vector<uint8_t>{9, 8, 7, 6}));
  EXPECT_EQ(Row(bits, 2), (std::vector<uint8_t>{9, 8, 7, 6}));
}

TEST(HCBitmapDecoder, UnknownOpcodesStopWithTheirReport) {
  for (uint8_t op : {uint8_t(0x87), uint8_t(0x90), uint8_t(0x95), uint8_t(0x9F)}) {
    ZnHCBits bits = Decode(32, 2, {0x82, op, 0x82});
    char expected[80];
    std::snprintf(expected, sizeof expected, "Unknown BMAP opcode %x at offset 2, line 1", op);
    // The offset counts the bytes already read, including the bad opcode, so the second byte is
    // reported as 2. Lines count from 0. The 0x82 after it is not carried out, which leaves row 1
    // zero.
    EXPECT_EQ(ZnHCImportStatusText(), expected);
    EXPECT_EQ(Row(bits, 0), std::vector<uint8_t>(4, 0xFF));
    EXPECT_EQ(Row(bits, 1), std::vector<uint8_t>(4, 0x00));  // kept as far as it got
  }
}

TEST(HCBitmapDecoder, RunningOffTheEndOfTheImageIsReported) {
  ZnHCBits bits = Decode(32, 1, {0xA3, 0x82});
  // All three repeats are carried out before the check, so the line reported is 3 although the
  // image has one.
  EXPECT_EQ(ZnHCImportStatusText(), "Error: ran off end of image at offset 2 line 3");
  EXPECT_EQ(Row(bits, 0), std::vector<uint8_t>(4, 0xFF));
}

TEST(HCBitmapDecoder, StopsAtTheEndOfItsData) {
  ZnHCBits bits = Decode(32, 2, {0x82, 0x20, 0x11});
  // The stream stops after three bytes, before the second row is complete. The finished black row
  // is kept.
  EXPECT_EQ(ZnHCImportStatusText(), "Error: BMAP data ends at offset 3, line 1");
  EXPECT_EQ(Row(bits, 0), std::vector<uint8_t>(4, 0xFF));
}

TEST(HCBitmapDecoder, WideWritesStayInsideTheBuffer) {
  // 0xFF writes 496 zero bytes into an image of 4 bytes and 64 spare rows of 4.
  ZnHCBits bits = Decode(32, 1, {0xFF});
  EXPECT_EQ(bits.bits.size(), 4u);
  // The position still advances over everything the opcode covers, 496 / 4 = 124 rows, which is
  // more than the 65 the buffer holds. The result is cut back to the image's own 4 bytes.
  EXPECT_EQ(ZnHCImportStatusText(), "Error: ran off end of image at offset 1 line 124");
}

TEST(HCBinHex, RunLengths) {
  // The count after 0x90 is the total length of the run, including the byte already written. A
  // count of 0 stands for a literal 0x90, which can itself be repeated. A marker with nothing
  // before it, or without its count, adds nothing.
  EXPECT_EQ(ZnHCExpandBinHexRuns({0x41, 0x90, 0x03}), (std::vector<uint8_t>{0x41, 0x41, 0x41}));
  EXPECT_EQ(ZnHCExpandBinHexRuns({0x90, 0x00, 0x90, 0x05}), std::vector<uint8_t>(5, 0x90));
  EXPECT_EQ(ZnHCExpandBinHexRuns({0x90, 0x04}), std::vector<uint8_t>{});
  EXPECT_EQ(ZnHCExpandBinHexRuns({0x41, 0x90}), std::vector<uint8_t>{0x41});
}

TEST(HCBinHex, AlphabetGroupsAndLineEnds) {
  std::vector<uint8_t> bytes;
  // "!" is 0 and "r" 63: "!!!r" gives 00 00 3F; the incomplete "!!" is dropped.
  const char text[] = "!!\r\n!r!!:ignored";
  // Four characters of 6 bits make 3 bytes. Line ends inside a group are skipped and the colon
  // ends the data. The length leaves out the terminating zero of the array.
  ASSERT_TRUE(ZnHCDecodeBinHexCharacters(reinterpret_cast<const uint8_t*>(text), sizeof text - 1, bytes));
  EXPECT_EQ(bytes, (std::vector<uint8_t>{0x00, 0x00, 0x3F}));
  const char bad[] = "!!!o";
  EXPECT_FALSE(ZnHCDecodeBinHexCharacters(reinterpret_cast<const uint8_t*>(bad), 4, bytes));
}

TEST(HCText, ScriptSignsAndLineEnds) {
  // The space after each code matters: a hex escape takes in every hex digit that follows, so \xAD
  // directly before b would be read as one longer number.
  EXPECT_EQ(ZnHCConvertScript("a \xAD b \xB2 c \xB3 d \xC2\re"), "a <> b <= c >= d \\\ne");
  // In text the same bytes go through the character table alone.
  EXPECT_EQ(ZnHCConvertText("\xAD\r"), "\x0E\n");
}

TEST(HCText, MacRomanTable) {
  struct Case {
    char mac;
    char native;
  };
  // None of these characters is one of the signs that scripts spell out, so both conversions have
  // to give the same byte.
  const Case cases[] = {{'A', 'A'}, {'\x80', '\xC4'}, {'\x8E', '\xE9'}, {'\xA5', '\x95'},
                        {'\xD2', '\x93'}, {'\xCA', '\xA0'}, {'\x87', '\xE1'}};
  for (const Case& c : cases) {
    EXPECT_EQ(ZnHCConvertText(std::string(1, c.mac)), std::string(1, c.native)) << int(uint8_t(c.mac));
    EXPECT_EQ(ZnHCConvertScript(std::string(1, c.mac)), std::string(1, c.native)) << int(uint8_t(c.mac));
  }
}

TEST(HCText, TextStyles) {
  struct Case {
    uint16_t hc, engine;
  };
  // 0xFFFF gives the plain style like 0 and is not read as every bit set. The other bits add up:
  // 0x700 gives 0x55 + 0x2 + 0x100 + 0x1000 = 0x1157.
  const Case cases[] = {{0xFFFF, 0x55}, {0, 0x55}, {0x100, 0x57}, {0x200, 0x155}, {0x400, 0x1055},
                        {0x8000, 0x4055}, {0x700, 0x1157}};
  for (const Case& c : cases) EXPECT_EQ(ZnHCConvertTextStyle(c.hc), c.engine) << std::hex << c.hc;
}

}  // namespace
