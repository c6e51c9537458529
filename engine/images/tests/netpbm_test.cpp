// Netpbm and XWD reading, compared with the peers' decode (netpbm's own
// tools and xwdtopnm on pnmtoxwd's dumps), and the P6, P4 and raw writers,
// read back by pamfile.
#include "foundation/string.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/netpbm.h"
#include "peer_tools.h"

namespace {

OurPicture Decode(const std::string& text) { return DecodeWithLoaders(BytesOf(text)); }

// The multiplication copies v into all three channels, so 127 gives 0x7F7F7F. Values above 255
// would carry into the next channel.
uint32_t Grey(uint32_t v) { return Opaque(v * 0x010101); }

TEST(NetpbmReading, EveryKindMatchesThePeer) {
  ScratchFolder folder;
  std::string ppm = "P3\n9 4\n255\n";
  // The three channels run at different speeds, so swapped channels or shifted pixels show up.
  // Pixel 9, the first of the second row, is 63, 261 % 256 = 5 and 246.
  for (uint32_t i = 0; i < 36; ++i) ppm += std::to_string(i * 7 % 256) + " " + std::to_string(i * 29 % 256) + " " +
                                           std::to_string(255 - i) + "\n";
  ASSERT_TRUE(WriteFileBytes(folder / "plain.ppm", BytesOf(ppm)));
  struct Case {
    const char* make;
  } cases[] = {{"cat"},
               {"pnmtopnm"},
               {"ppmtopgm"},
               {"ppmtopgm | pnmtoplainpnm"},
               {"ppmtopgm | pamditherbw -threshold | pamtopnm"},
               {"ppmtopgm | pamditherbw -threshold | pamtopnm | pnmtoplainpnm"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.make);
    Bytes file = PeerOutput(std::string(c.make) + " < " + (folder / "plain.ppm"));
    // The same bytes go to both readers, so a difference in the pixels comes from the decoding and
    // not from the input.
    PeerPicture theirs = ParseNetpbm(file);
    ASSERT_TRUE(theirs.ok);
    OurPicture ours = DecodeWithLoaders(file);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatNetPBM);
    EXPECT_EQ(ours.frames[0], theirs.pixels);
  }
}

TEST(NetpbmReading, SamplesScaleDownWithoutRounding) {
  // 16-bit samples: 65535 is 255 and 32768 is 127.
  Bytes p5 = BytesOf("P5\n2 1\n65535\n");
  // Wide samples are stored high byte first: FF FF is 65535 and 80 00 is 32768. The second gives
  // 32768 × 255 / 65535 = 127.502, which rounding would turn into 128.
  for (uint8_t b : {0xFF, 0xFF, 0x80, 0x00}) p5.push_back(b);
  OurPicture wide = DecodeWithLoaders(p5);
  ASSERT_TRUE(wide.ok);
  EXPECT_EQ(wide.frames[0], (std::vector<uint32_t>{Grey(255), Grey(127)}));
  // After the kind come width 2, height 1 and maxval 1, then the samples 1 and 0.
  OurPicture p2 = Decode("P2 2 1 1 1 0");
  ASSERT_TRUE(p2.ok);
  EXPECT_EQ(p2.frames[0], (std::vector<uint32_t>{Grey(255), Grey(0)})) << "maxval 1: 1 is white";
  // P1 has no maxval, so the two numbers after the size are already pixels. Its polarity is the
  // reverse of the P2 case above, where 1 is white.
  OurPicture p1 = Decode("P1 2 1 1 0");
  ASSERT_TRUE(p1.ok);
  EXPECT_EQ(p1.frames[0], (std::vector<uint32_t>{Grey(0), Grey(255)})) << "a P1 bit 1 is black";
  // With maxval 7 the samples 7, 3 and 0 become 255, 109 (0x6D) and 0.
  OurPicture p3 = Decode("P3 1 1 7 7 3 0");
  ASSERT_TRUE(p3.ok);
  EXPECT_EQ(p3.frames[0][0], Opaque(0xFF6D00)) << "3 × 255 / 7 = 109";
}

TEST(NetpbmReading, CommentsAnywhereAndMalformedFiles) {
  // Comments stand before the width, behind it on the same line, and on a line of their own before
  // the height. After the 255, a single newline separates the header from the binary samples.
  Bytes p6 = BytesOf("P6\n# made by hand\n2 # the width\n#and a line\n1\n255\n");
  for (uint8_t b : {1, 2, 3, 4, 5, 6}) p6.push_back(b);
  OurPicture commented = DecodeWithLoaders(p6);
  ASSERT_TRUE(commented.ok);
  EXPECT_EQ(commented.frames[0], (std::vector<uint32_t>{Opaque(0x010203), Opaque(0x040506)}));
  // The picture needs two pixels, but 01 is read as the single number 1, so the second pixel is
  // missing.
  EXPECT_TRUE(Decode("P1 2 1 01").ok == false) << "digits without blanks are one number";
  EXPECT_TRUE(Decode("P1 1 1 1").ok) << "one digit is a number";
  // In order: an unsupported kind, a zero width, a zero maxval, a maxval above 65535, a sample
  // above the maxval, a sample that is no number, no sample at all, one sample of two, three raw
  // bytes of four, and a kind that is no digit.
  for (const char* bad : {"P7 1 1 255 0", "P2 0 1 255 0", "P2 1 1 0 0", "P2 1 1 65536 0", "P2 1 1 255 256",
                          "P2 1 1 255 x", "P2 1 1 255", "P2 1 2 255 1", "P5 2 2 255\n123", "Px 1 1"}) {
    EXPECT_FALSE(Decode(bad).ok) << bad;
  }
}

TEST(NetpbmReading, AMaskFileReadsAsABitmap) {
  Bytes p4 = BytesOf("P4\n9 1\n");
  // Nine pixels take two bytes. The first byte holds eight black pixels, and the top bit of the
  // second is the ninth, which is white; the other seven bits are padding.
  p4.push_back(0xFF);
  p4.push_back(0x00);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(p4.data(), uint32_t(p4.size()), &stream));
  BitmapHolder bitmap;
  ASSERT_TRUE(ZnNetPBMReadBitmap(stream, &bitmap));
  ZnSHandleClose(stream);
  EXPECT_EQ(bitmap->width, 9u);
  // Pixels 7 and 8 sit on either side of the byte boundary, where an error in stepping to the next
  // byte would show.
  EXPECT_EQ(bitmap->pixels[7], Grey(0));
  EXPECT_EQ(bitmap->pixels[8], Grey(255));
}

TEST(XWDReading, PnmtoxwdDumpsMatchXwdtopnm) {
  ScratchFolder folder;
  std::string ppm = "P3\n6 3\n255\n";
  // Red cycles through 0, 100 and 200 and green through 0 and 255 while blue stays 9. That makes
  // six colours, each once in every row of six.
  for (uint32_t i = 0; i < 18; ++i) ppm += std::to_string(i % 3 * 100) + " " + std::to_string(i % 2 * 255) + " 9\n";
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", BytesOf(ppm)));
  for (const char* make : {"pnmtoxwd", "pnmtoxwd -directcolor", "ppmtopgm | pnmtoxwd",
                           "ppmtopgm | pamditherbw -threshold | pamtopnm | pnmtoxwd"}) {
    SCOPED_TRACE(make);
    Bytes xwd = PeerOutput(std::string(make) + " < " + (folder / "in.ppm"));
    ASSERT_TRUE(WriteFileBytes(folder / "peer.xwd", xwd));
    PeerPicture theirs = ParseNetpbm(PeerOutput("xwdtopnm -quiet " + (folder / "peer.xwd")));
    ASSERT_TRUE(theirs.ok);
    OurPicture ours = DecodeWithLoaders(xwd);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatUnknown) << "dumps have no signature: the fallback reads them";
    EXPECT_TRUE(SamePixels(ours.frames[0], theirs.pixels));
  }
}

// Builds a whole dump by hand: 25 big-endian words (100 bytes), the window name up to header_size,
// 12 bytes for each colour, and two image bytes. The defaults describe one row of two 8-bit
// pixels. Sizes out of range are written as given, so that the tests can see them refused.
Bytes XwdHeader(uint32_t version, uint32_t header_size, uint32_t colors, uint32_t depth = 8, uint32_t bits = 8,
                uint32_t per_line = 2, uint32_t height = 1) {
  Bytes bytes;
  auto put = [&](uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) bytes.push_back(uint8_t(v >> shift));
  };
  const uint32_t words[25] = {header_size, version, 2, depth, 2, height, 0, 1, 8, 1, 8, bits, per_line, 3, 0, 0, 0,
                              8, 256, colors, 2, 1, 0, 0, 0};
  for (uint32_t w : words) put(w);
  std::string name = "win";
  // The name fills whatever the header has beyond its 100 fixed bytes: a size of 104 leaves room
  // for "win" and a closing zero, and a size of 100 or less writes no name.
  for (uint32_t i = 100; i < header_size; ++i) bytes.push_back(i - 100 < name.size() ? uint8_t(name[i - 100]) : 0);
  for (uint32_t i = 0; i < colors; ++i) {
    put(i);
    for (int c = 0; c < 3; ++c) {
      // Each channel is 16 bits with the value in the high byte, so entry 1 has 80 (0x50) in all
      // three and entry 0 is black.
      bytes.push_back(uint8_t(i * 80));
      bytes.push_back(0);
    }
    bytes.push_back(7);
    bytes.push_back(0);
  }
  // As 8-bit pixels these are the colour indices 1 and 9. With two colours, the first is in the
  // map and the second is past its end.
  bytes.push_back(1);
  bytes.push_back(9);
  return bytes;
}

TEST(XWDReading, HeaderChecksAndTheWindowName) {
  OurPicture good = DecodeWithLoaders(XwdHeader(7, 104, 2));
  ASSERT_TRUE(good.ok);
  EXPECT_EQ(good.frames[0], (std::vector<uint32_t>{Opaque(0x505050), Opaque(0)})) << "beyond the entries is black";
  Bytes named = XwdHeader(7, 104, 2);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(named.data(), uint32_t(named.size()), &stream));
  ZnImageLoader* loader = nullptr;
  // The format is named outright because a dump cannot be recognised by sniffing.
  ASSERT_TRUE(ZnImageLoaderCreate(stream, kZnImageFormatXWD, &loader));
  ZnStringRef name = nullptr;
  ASSERT_TRUE(loader->GetName(&name));
  // The closing zero in the header is not counted as part of the name.
  EXPECT_EQ(ZnStringGetLength(name), 3u);
  ZnValueRelease(name);
  delete loader;
  ZnSHandleClose(stream);
  EXPECT_FALSE(DecodeWithLoaders(XwdHeader(6, 104, 2)).ok) << "version 6";
  EXPECT_FALSE(DecodeWithLoaders(XwdHeader(7, 99, 2)).ok);
  // XwdHeader really writes all 357 header bytes, and all 257 colours in the next case, so these
  // dumps are refused for the sizes they state and not for being cut short.
  EXPECT_FALSE(DecodeWithLoaders(XwdHeader(7, 357, 2)).ok);
  EXPECT_FALSE(DecodeWithLoaders(XwdHeader(7, 104, 257)).ok);
  Bytes short_image = XwdHeader(7, 104, 2);
  // One row of 2 bytes is declared, and one byte of it is now missing.
  short_image.pop_back();
  EXPECT_FALSE(DecodeWithLoaders(short_image).ok);
  // A bitmap dump of depth 0 still holds its one plane: two rows are read,
  // and a dump too short for them fails.
  Bytes bitmap = XwdHeader(7, 104, 0, 0, 1, 1, 2);
  OurPicture rows = DecodeWithLoaders(bitmap);
  ASSERT_TRUE(rows.ok);
  EXPECT_EQ(rows.frames[0], (std::vector<uint32_t>{Grey(0), Grey(0), Grey(0), Grey(0)}));
  bitmap.pop_back();
  EXPECT_FALSE(DecodeWithLoaders(bitmap).ok);
}

// Runs a writer into a memory stream and returns a copy of its output, checking that the count it
// reports equals the bytes that arrived. It suits writers that take just a bitmap, a stream and a
// count.
Bytes Written(bool (*write)(const ZnImageBitmap*, ZnSystemFileHandle*, uint32_t*), const ZnImageBitmap* bitmap) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(write(bitmap, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(count, length);
  Bytes out(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return out;
}

TEST(NetpbmWriting, PamfileReadsOurP6AndP4) {
  ScratchFolder folder;
  BitmapHolder bitmap(MakeBitmap(9, 1, std::vector<uint32_t>(9, Opaque(0x102030))));
  // The middle pixel is white with zero alpha. It tests both writers: the P6 must keep its colour,
  // the mask must leave it out.
  bitmap->pixels[4] = 0x00FFFFFF;
  Bytes p6 = Written(ZnPPMWriteBitmap, bitmap.bitmap);
  // Nine pixels at three bytes each make the 27 bytes after the header.
  EXPECT_EQ(p6.size(), std::string("P6\n9 1\n255\n").size() + 27);
  ASSERT_TRUE(WriteFileBytes(folder / "ours.ppm", p6));
  Bytes facts = PeerOutput("pamfile " + (folder / "ours.ppm"));
  EXPECT_NE(std::string(facts.begin(), facts.end()).find("PPM raw, 9 by 1  maxval 255"), std::string::npos)
      << std::string(facts.begin(), facts.end());
  OurPicture back = DecodeWithLoaders(p6);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.frames[0][0], Opaque(0x102030));
  EXPECT_EQ(back.frames[0][4], Opaque(0xFFFFFF)) << "alpha is dropped";

  BitmapHolder opaque(MakeBitmap(9, 1, std::vector<uint32_t>(9, Opaque(0))));
  Bytes p4 = Written(ZnPBMWriteMask, opaque.bitmap);
  Bytes expected = BytesOf("P4\n9 1\n");
  // Nine opaque pixels are nine set bits: a full FF, then 80 with the ninth bit on top and seven
  // zero bits of padding.
  expected.push_back(0xFF);
  expected.push_back(0x80);
  EXPECT_EQ(p4, expected);
  ASSERT_TRUE(WriteFileBytes(folder / "mask.pbm", Written(ZnPBMWriteMask, bitmap.bitmap)));
  facts = PeerOutput("pamfile " + (folder / "mask.pbm"));
  EXPECT_NE(std::string(facts.begin(), facts.end()).find("PBM raw, 9 by 1"), std::string::npos);
  PeerPicture mask = ParseNetpbm(ReadFileBytes(folder / "mask.pbm"));
  EXPECT_EQ(mask.pixels[4], Opaque(0xFFFFFF)) << "the transparent pixel is white in the mask";
  // The pixel's own colour is 0x102030, yet it is black here: the mask follows alpha and ignores
  // colour.
  EXPECT_EQ(mask.pixels[3], Opaque(0));
}

TEST(NetpbmWriting, P6RowsOfEveryWidthReadAndWriteBack) {
  // Rows are shuffled four pixels at a time and finished one by one: every
  // width from 1 to 13, the last rows of the file included, reads as its
  // bytes say and writes back the same bytes.
  for (uint32_t width = 1; width <= 13; ++width) {
    SCOPED_TRACE(width);
    const uint32_t height = 3;
    // The finished file is compared byte for byte with the writer's output, so this header must
    // match the writer's down to its blanks and newlines.
    const std::string header = "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
    Bytes file = BytesOf(header);
    std::vector<uint32_t> expected;
    for (uint32_t i = 0; i < width * height; ++i) {
      // The casts keep the low 8 bits, so the values wrap: at i = 3 green is 3 × 91 + 2 = 275,
      // stored as 19. Neighbouring pixels differ in each channel, which exposes a shuffle that
      // mixes them up.
      const uint8_t r = uint8_t(i * 37 + 1), g = uint8_t(i * 91 + 2), b = uint8_t(255 - i * 13);
      file.insert(file.end(), {r, g, b});
      expected.push_back(Opaque(uint32_t(r) << 16 | uint32_t(g) << 8 | b));
    }
    OurPicture ours = DecodeWithLoaders(file);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.frames[0], expected);
    BitmapHolder bitmap(MakeBitmap(width, height, expected));
    // Clears the top alpha bit and leaves the colour bits alone, so the output must not change.
    for (uint32_t i = 0; i < width * height; ++i) bitmap->pixels[i] &= 0x7FFFFFFF;
    EXPECT_EQ(Written(ZnPPMWriteBitmap, bitmap.bitmap), file) << "alpha takes no part";
  }
}

TEST(RawWriting, FourOrdersAndPackedIndices) {
  // Four different bytes, so that each order gives a different result and a swapped pair cannot
  // pass.
  BitmapHolder bitmap(MakeBitmap(1, 1, {Argb(0x11, 0x22, 0x33, 0x44)}));
  struct Case {
    uint32_t format;
    Bytes bytes;
  } cases[] = {{kZnImageExportRawARGB, {0x11, 0x22, 0x33, 0x44}},
               {kZnImageExportRawABGR, {0x11, 0x44, 0x33, 0x22}},
               {kZnImageExportRawRGBA, {0x22, 0x33, 0x44, 0x11}},
               {kZnImageExportRawBGRA, {0x44, 0x33, 0x22, 0x11}}};
  for (const Case& c : cases) {
    ZnSystemFileHandle* stream = nullptr;
    ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
    uint32_t count = 0;
    // This writer takes the format as an extra argument, so it cannot go through Written.
    ASSERT_TRUE(ZnRawWriteBitmap(bitmap.bitmap, stream, c.format, &count));
    EXPECT_EQ(count, 4u);
    void* bytes = nullptr;
    uint32_t length = 0;
    ASSERT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
    EXPECT_EQ(Bytes(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length), c.bytes) << c.format;
    ZnMemoryDeallocate(bytes);
  }
  // Three colours, width 5: 2 bits an index, 2 bytes a row.
  BitmapHolder three(MakeBitmap(5, 2, {Opaque(1), Opaque(2), Opaque(3), Opaque(1), Opaque(2), Opaque(3), Opaque(3),
                                       Opaque(3), Opaque(3), Opaque(3)}));
  Bytes packed = Written(ZnRawWriteBitmapIndexed, three.bitmap);
  // The colours get the indices 0, 1 and 2 in order of appearance, packed from the high bits down.
  // Row one is 0 1 2 0 1, or 00011000 01000000, which is 18 40. Row two is five times 2, or
  // 10101010 10000000, which is AA 80. Each row starts on a new byte.
  EXPECT_EQ(packed, (Bytes{0x18, 0x40, 0xAA, 0x80}));
  // An alpha of 9 is neither clear nor opaque, and the indexed writer fails on it instead of
  // approximating the colour.
  BitmapHolder partial(MakeBitmap(1, 1, {Argb(9, 1, 1, 1)}));
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_FALSE(ZnRawWriteBitmapIndexed(partial.bitmap, stream, &count)) << "no exact palette";
  // After a failed write the stream still belongs to the caller and has to be closed here, since
  // no buffer is taken from it.
  ZnSHandleClose(stream);
}

}  // namespace
