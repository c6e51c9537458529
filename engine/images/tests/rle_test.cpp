// The run-length form of stored pictures: the codes, the layouts chosen by
// the number of colours, the mask, and the way back.
#include <cstring>

#include "foundation/value.h"
#include "image_test_support.h"
#include "images/rle.h"

namespace {

// The encoder hands back a block that the caller must free. The bytes are copied into a vector
// first, so the tests can compare results without owning anything.
std::vector<uint8_t> EncodeBytes(const std::vector<uint8_t>& bytes) {
  uint8_t* data = nullptr;
  uint32_t size = 0;
  EXPECT_TRUE(ZnRLEEncodeBytes(bytes.data(), uint32_t(bytes.size()), &data, &size));
  std::vector<uint8_t> coded(data, data + size);
  ZnMemoryDeallocate(data);
  return coded;
}

std::vector<uint8_t> DecodeBytes(const std::vector<uint8_t>& coded, uint32_t capacity, bool* r_ok) {
  // One byte more than the capacity given to the decoder, so out.data() points at real storage
  // even when the capacity is 0.
  std::vector<uint8_t> out(capacity + 1);
  uint32_t length = 0;
  *r_ok = ZnRLEDecodeBytes(coded.data(), uint32_t(coded.size()), out.data(), capacity, &length);
  out.resize(*r_ok ? length : 0);
  return out;
}

TEST(RunLengthCodes, TheByteExamples) {
  // A run is 0x80 plus its length, then the byte; a literal is its length, then the bytes. Three
  // fives give 0x83 05, and the pair 7, 8 gives 02 07 08.
  EXPECT_EQ(EncodeBytes({5, 5, 5, 7, 8}), (std::vector<uint8_t>{0x83, 0x05, 0x02, 0x07, 0x08}));
  // The length has seven bits, so a run ends at 127: 130 nines become 127 (0xFF) and 3 (0x83).
  EXPECT_EQ(EncodeBytes(std::vector<uint8_t>(130, 9)), (std::vector<uint8_t>{0xFF, 9, 0x83, 9}));
  EXPECT_EQ(EncodeBytes({1}), (std::vector<uint8_t>{1, 1}));
  EXPECT_TRUE(EncodeBytes({}).empty());
  // A literal stops at 127 bytes and before the next equal pair.
  std::vector<uint8_t> literal;
  // The input is 0 to 129 with 129 repeated, 131 bytes. It codes as a literal of 127 at offset 0,
  // a literal of 2 (127 and 128) at offset 128, and a run of two at offset 131.
  for (int i = 0; i < 130; ++i) literal.push_back(uint8_t(i));
  literal.push_back(129);
  std::vector<uint8_t> coded = EncodeBytes(literal);
  EXPECT_EQ(coded[0], 127);
  EXPECT_EQ(coded[128], 2);
  EXPECT_EQ(coded[131], 0x82);
  bool ok = false;
  // The capacity is exactly the decoded length, so an exact fit must be accepted.
  EXPECT_EQ(DecodeBytes(coded, 131, &ok), literal);
  EXPECT_TRUE(ok);
}

TEST(RunLengthCodes, DecodersStopAtTheCapacityAndAtTornRecords) {
  bool ok = true;
  DecodeBytes({0x83, 5}, 2, &ok);
  EXPECT_FALSE(ok) << "a run past the capacity";
  DecodeBytes({0x83}, 10, &ok);
  EXPECT_FALSE(ok) << "the repeated byte is missing";
  DecodeBytes({3, 1, 2}, 10, &ok);
  EXPECT_FALSE(ok) << "a literal cut short";

  // Counts are in words, not bytes: the run of three takes 1 + 4 bytes and the literal of two
  // takes 1 + 8, 14 in all.
  const uint32_t words[5] = {0xAABBCCDD, 0xAABBCCDD, 0xAABBCCDD, 1, 2};
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(ZnRLEEncodeWords(words, 5, &data, &size));
  const uint8_t expected[] = {0x83, 0xAA, 0xBB, 0xCC, 0xDD, 2, 0, 0, 0, 1, 0, 0, 0, 2};
  ASSERT_EQ(size, sizeof expected);
  EXPECT_EQ(std::memcmp(data, expected, size), 0) << "words are stored most significant byte first";
  uint32_t back[5] = {};
  uint32_t count = 0;
  ASSERT_TRUE(ZnRLEDecodeWords(data, size, back, 5, &count));
  EXPECT_EQ(count, 5u);
  EXPECT_EQ(std::memcmp(back, words, sizeof words), 0);
  // One word of room too few, then one coded byte too few: both must fail rather than return a
  // shorter result.
  EXPECT_FALSE(ZnRLEDecodeWords(data, size, back, 4, &count));
  EXPECT_FALSE(ZnRLEDecodeWords(data, size - 1, back, 5, &count));
  ZnMemoryDeallocate(data);
}

TEST(RunLengthCodes, RowsArePaddedToFourAndStrippedAgain) {
  const uint8_t rows[6] = {1, 2, 3, 4, 5, 6};
  uint8_t* data = nullptr;
  uint32_t size = 0;
  ASSERT_TRUE(ZnRLEEncodeRows(rows, 3, 2, &data, &size));
  uint8_t padded[8] = {};
  uint32_t length = 0;
  // Decoding as plain bytes leaves the padding visible: two rows of 3 take 8 bytes.
  // ZnRLEDecodeRows, given the same width and height, drops it again.
  ASSERT_TRUE(ZnRLEDecodeBytes(data, size, padded, 8, &length));
  const uint8_t expected[8] = {1, 2, 3, 0, 4, 5, 6, 0};
  EXPECT_EQ(length, 8u);
  EXPECT_EQ(std::memcmp(padded, expected, 8), 0);
  uint8_t back[6] = {};
  ASSERT_TRUE(ZnRLEDecodeRows(data, size, 3, 2, back, 6));
  EXPECT_EQ(std::memcmp(back, rows, 6), 0);
  EXPECT_FALSE(ZnRLEDecodeRows(data, size, 3, 2, back, 5)) << "the capacity must hold every row";
  ZnMemoryDeallocate(data);
}

// The caller owns the returned bitmap. It also owns the record if it asked for it through
// r_record; otherwise the record is freed here.
ZnImageBitmap* RoundTrip(const ZnImageBitmap* bitmap, ZnImageCompressed** r_record = nullptr) {
  ZnImageCompressed* record = nullptr;
  EXPECT_TRUE(ZnImageCompressBitmapRLE(bitmap, &record));
  ZnImageBitmap* back = nullptr;
  EXPECT_TRUE(ZnImageDecompressRLE(record, &back));
  if (r_record != nullptr) {
    *r_record = record;
  } else {
    ZnImageCompressedFree(record);
  }
  return back;
}

TEST(RunLengthImages, TheLayoutFollowsTheNumberOfColours) {
  struct Case {
    // Counts the transparent colour when there is a hole. That colour goes to the mask and not to
    // the table, so 9 colours with a hole store 8 and still get planes, while 9 opaque ones do
    // not.
    uint32_t colours;
    bool hole;
    uint32_t stored;
    bool planes, mask;
  } cases[] = {
      {1, false, 1, true, false},  {2, true, 1, true, true},     {8, false, 8, true, false},
      {9, true, 8, true, true},    {9, false, 9, false, false},  {12, false, 12, false, false},
      {16, true, 15, false, true}, {17, false, 17, false, false}, {200, true, 199, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.colours << " colours" << (c.hole ? " with transparency" : ""));
    std::vector<uint32_t> pixels;
    const uint32_t opaque = c.hole ? c.colours - 1 : c.colours;
    // The 252 pixels go round the colours, so even 199 of them all appear.
    for (uint32_t i = 0; i < 21 * 12; ++i) pixels.push_back(Opaque((i % opaque) * 0x030507 + 1));
    // Clearing these two pixels must not remove a colour, or the stored count would be wrong. With
    // 199 colours, numbers 10 and 20 come back at pixels 209 and 219. Pixel 20 also falls in the
    // third byte of a mask row, which 21 pixels fill only in part.
    if (c.hole) pixels[10] = pixels[20] = 0;
    BitmapHolder bitmap(MakeBitmap(21, 12, pixels));
    ZnImageCompressed* record = nullptr;
    BitmapHolder back(RoundTrip(bitmap.bitmap, &record));
    EXPECT_EQ(record->compression, kZnImageCompressionRLE);
    EXPECT_EQ(record->depth, 8u);
    EXPECT_EQ(record->color_count, c.stored);
    EXPECT_EQ(record->planes != nullptr, c.planes);
    EXPECT_EQ(record->mask != nullptr, c.mask);
    EXPECT_EQ(PixelsOf(back.bitmap), pixels);
    EXPECT_EQ(back->has_transparency, c.hole);
    ZnImageCompressedFree(record);
  }
}

TEST(RunLengthImages, FullColourKeepsVisibilityNotPartialAlpha) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < 300; ++i) pixels.push_back(Opaque(i * 0x010203));
  pixels[7] = Argb(128, 10, 20, 30);
  pixels[8] = 0x00112233;
  BitmapHolder bitmap(MakeBitmap(20, 15, pixels));
  ZnImageCompressed* record = nullptr;
  BitmapHolder back(RoundTrip(bitmap.bitmap, &record));
  // A record without a colour table says so with a count of 0 and a depth of 32.
  EXPECT_EQ(record->color_count, 0u);
  EXPECT_EQ(record->depth, 32u);
  EXPECT_NE(record->mask, nullptr);
  // The channels 10, 20, 30 are kept as they are and only the alpha becomes 255. The invisible
  // pixel after it loses its colour too and comes back as 0.
  pixels[7] = Opaque(0x0A141E);
  pixels[8] = 0;
  EXPECT_EQ(PixelsOf(back.bitmap), pixels) << "the partial pixel comes back opaque";
  ZnImageCompressedFree(record);

  // Opaque full colour has no mask.
  for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
  BitmapHolder opaque(MakeBitmap(20, 15, pixels));
  BitmapHolder opaque_back(RoundTrip(opaque.bitmap, &record));
  EXPECT_EQ(record->mask, nullptr);
  EXPECT_EQ(PixelsOf(opaque_back.bitmap), pixels);
  ZnImageCompressedFree(record);
}

TEST(RunLengthImages, TwoColoursWithATransparentOneStoreOneColourOnePlaneAndAMask) {
  ZnImageIndexed* image = nullptr;
  ASSERT_TRUE(ZnImageIndexedCreate(3, 1, &image));
  image->color_count = 2;
  image->colors[0] = {0xFFFF, 0xFFFF, 0xFFFF};
  image->colors[1] = {0xFFFF, 0, 0};
  image->transparent_index = 0;
  image->indices[0] = 1;
  image->indices[1] = 0;
  image->indices[2] = 1;
  ZnImageCompressed* record = nullptr;
  // Dropping the transparent entry 0 leaves a gap that red, the last entry, fills. Pixels of index
  // 1 must then be treated as index 0.
  ASSERT_TRUE(ZnImageCompressIndexedRLE(image, &record));
  EXPECT_EQ(record->color_count, 1u);
  EXPECT_EQ(record->colors[0].green, 0) << "the last colour moved into the transparent slot";
  ASSERT_NE(record->mask, nullptr);
  uint8_t mask[4] = {};
  ASSERT_TRUE(ZnRLEDecodeRows(record->mask, record->mask_size, 1, 1, mask, 4));
  // 0xA0 is 1010 0000: the first pixel is the top bit, and a set bit means visible.
  EXPECT_EQ(mask[0], 0xA0);
  uint8_t plane[4] = {};
  ASSERT_TRUE(ZnRLEDecodeRows(record->planes[0], record->plane_sizes[0], 1, 1, plane, 4));
  // A plane marks the pixels of one colour and does not hold a bit of the index: the red pixels
  // have index 0 after the move, yet their bits are set.
  EXPECT_EQ(plane[0], 0xA0);
  BitmapHolder back;
  ASSERT_TRUE(ZnImageDecompressRLE(record, &back));
  EXPECT_EQ(PixelsOf(back.bitmap), (std::vector<uint32_t>{Opaque(0xFF0000), 0, Opaque(0xFF0000)}));
  ZnImageCompressedFree(record);

  // Only the transparent colour: an empty plane and an empty mask.
  image->color_count = 1;
  image->indices[0] = image->indices[2] = 0;
  ASSERT_TRUE(ZnImageCompressIndexedRLE(image, &record));
  // The count stays 1 although no pixel is visible, since 0 would mean a full-colour record.
  EXPECT_EQ(record->color_count, 1u);
  BitmapHolder empty;
  ASSERT_TRUE(ZnImageDecompressRLE(record, &empty));
  EXPECT_EQ(PixelsOf(empty.bitmap), (std::vector<uint32_t>{0, 0, 0}));
  ZnImageCompressedFree(record);
  ZnImageIndexedFree(image);
}

TEST(RunLengthImages, TwelveColoursOfWidthFiveCodeThreeByteRows) {
  std::vector<uint32_t> pixels;
  // Fifteen pixels of twelve colours: too many colours for planes, few enough for two pixels to a
  // byte. A row of 5 needs 3 bytes, its last one half used.
  for (uint32_t i = 0; i < 15; ++i) pixels.push_back(Opaque(i % 12 * 0x111111 + 1));
  BitmapHolder bitmap(MakeBitmap(5, 3, pixels));
  ZnImageCompressed* record = nullptr;
  BitmapHolder back(RoundTrip(bitmap.bitmap, &record));
  EXPECT_EQ(record->color_count, 12u);
  uint8_t padded[12] = {};
  uint32_t length = 0;
  ASSERT_TRUE(ZnRLEDecodeBytes(record->data, record->data_size, padded, 12, &length));
  EXPECT_EQ(length, 12u) << "three rows of 3 bytes, each padded to 4";
  EXPECT_EQ(padded[3], 0);
  // Pixel 0 has index 0 and pixel 1 has index 1, which sits in the high nibble.
  EXPECT_EQ(padded[0], 0x10) << "the first pixel in the low nibble";
  EXPECT_EQ(PixelsOf(back.bitmap), pixels);
  ZnImageCompressedFree(record);
}

TEST(RunLengthImages, DamagedRecordsFail) {
  BitmapHolder bitmap(MakeBitmap(4, 4, {Opaque(1), Opaque(2), Opaque(3)}));
  ZnImageCompressed* record = nullptr;
  ASSERT_TRUE(ZnImageCompressBitmapRLE(bitmap.bitmap, &record));
  ZnImageBitmap* back = nullptr;
  // Only the stated size shrinks. The one byte left announces 127 literal bytes, and the decoder
  // must go by the size and not read on into the block.
  record->plane_sizes[0] = 1;
  record->planes[0][0] = 0x7F;
  EXPECT_FALSE(ZnImageDecompressRLE(record, &back)) << "a literal past the end of its plane";
  record->color_count = 300;
  EXPECT_FALSE(ZnImageDecompressRLE(record, &back));
  record->color_count = 3;
  record->width = 70000;
  EXPECT_FALSE(ZnImageDecompressRLE(record, &back)) << "over the size limit";
  ZnImageCompressedFree(record);
}

}  // namespace
