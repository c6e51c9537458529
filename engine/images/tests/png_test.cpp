// PNG: every colour type and depth, with and without tRNS, gAMA, iCCP and
// pHYs, made by pnmtopng and pamtopng and compared pixel for pixel with
// pngtopam's decode; our files read back by pngtopam.
#include <zlib.h>

#include <cmath>
#include <cstring>

#include "foundation/data.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/png.h"
#include "images/color_transform.h"
#include "engine/engine_globals.h"
#include "colour_test_support.h"
#include "peer_tools.h"

namespace {

// A netpbm file of the pixels: a PAM with alpha, a PGM when grey, else PPM.
Bytes NetpbmOf(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, uint32_t maxval, bool alpha,
               bool grey) {
  // Samples per pixel: grey 1, grey with alpha 2, RGB 3, RGB with alpha 4.
  uint32_t depth = (grey ? 1 : 3) + (alpha ? 1 : 0);
  std::string header;
  // P5 and P6 have no place for alpha, so alpha needs the P7 form with its named header fields.
  if (alpha) {
    header = "P7\nWIDTH " + std::to_string(width) + "\nHEIGHT " + std::to_string(height) + "\nDEPTH " +
             std::to_string(depth) + "\nMAXVAL " + std::to_string(maxval) + "\nTUPLTYPE " +
             (grey ? "GRAYSCALE_ALPHA" : "RGB_ALPHA") + "\nENDHDR\n";
  } else {
    header = std::string(grey ? "P5\n" : "P6\n") + std::to_string(width) + " " + std::to_string(height) + "\n" +
             std::to_string(maxval) + "\n";
  }
  Bytes bytes = BytesOf(header);
  for (uint32_t pixel : pixels) {
    uint32_t samples[4] = {(pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF, pixel >> 24};
    std::vector<uint32_t> out;
    if (grey) out.push_back(samples[0]);
    else out.insert(out.end(), samples, samples + 3);
    if (alpha) out.push_back(samples[3]);
    for (uint32_t v : out) {
      // 8-bit values widened exactly (v × 257) when the maxval is 16-bit,
      // or cut to the smaller maxval.
      uint32_t scaled = maxval == 65535 ? v * 257 : v * maxval / 255;
      // Netpbm stores 16-bit samples high byte first. Since v × 257 repeats v in both bytes, 8
      // becomes 08 08.
      if (maxval > 255) bytes.push_back(uint8_t(scaled >> 8));
      bytes.push_back(uint8_t(scaled));
    }
  }
  return bytes;
}

// Pixels whose samples survive every depth: the levels the maxval can hold.
std::vector<uint32_t> TestPixels(uint32_t count, uint32_t maxval, bool grey, bool alpha, uint32_t colours = 0) {
  std::vector<uint32_t> pixels;
  for (uint32_t i = 0; i < count; ++i) {
    // With a colour limit the sequence repeats after that many pixels. Up to 256 steps of k stay
    // distinct at maxval 255, because the factor 7 is odd and red therefore does not repeat.
    uint32_t k = colours != 0 ? i % colours : i;
    // Gives an 8-bit value that NetpbmOf turns back into the same level: with maxval 15, v = 20
    // gives 20 % 16 = 4, then 4 × 255 / 15 = 68, and later 68 × 15 / 255 = 4. This is exact
    // because 1, 3, 15 and 255 all divide 255.
    auto level = [&](uint32_t v) { return (v % (maxval + 1)) * 255 / maxval; };
    uint32_t r = level(k * 7 + 1), g = grey ? r : level(k * 3 + 2), b = grey ? r : level(k * 5);
    // The first pixel has alpha 0 and the second 37, so an alpha picture has both a hole and
    // partial alpha.
    uint32_t a = alpha ? (k * 37) % 256 : 255;
    pixels.push_back(a << 24 | r << 16 | g << 8 | b);
  }
  return pixels;
}

struct PngFacts {
  uint32_t depth;
  uint32_t color_type;
  uint32_t interlace;
  std::vector<std::string> chunks;
};

// Reads the header fields and chunk names straight from the file, so that the tests do not depend
// on our own reader for them.
PngFacts FactsOf(const Bytes& png) {
  // IHDR comes first: 8 bytes of signature, 4 of length, 4 of type, then width and height, which
  // puts the bit depth at 24, the colour type at 25 and the interlace method at 28. at() throws on
  // a shorter file.
  PngFacts facts = {png.at(24), png.at(25), png.at(28), {}};
  for (size_t at = 8; at + 8 <= png.size();) {
    uint32_t length = uint32_t(png[at]) << 24 | png[at + 1] << 16 | png[at + 2] << 8 | png[at + 3];
    facts.chunks.emplace_back(png.begin() + long(at) + 4, png.begin() + long(at) + 8);
    // A chunk is its body plus 12 bytes: length, type and CRC. An empty chunk therefore still
    // moves the walk on.
    at += 12 + length;
  }
  return facts;
}

bool HasChunk(const PngFacts& facts, const char* name) {
  return std::find(facts.chunks.begin(), facts.chunks.end(), name) != facts.chunks.end();
}

TEST(PNGReading, EveryColourTypeAndDepthMatchesThePeer) {
  ScratchFolder folder;
  // The table holds what the peer should produce as well as what we should decode. depth and
  // color_type check that the peer really made the intended kind of file; otherwise a row could
  // pass while testing another one. In the palette rows the depth follows from the colours: 2, 4,
  // 16 and 200 of them need 1, 2, 4 and 8 bits.
  struct Case {
    const char* name;
    uint32_t maxval;
    bool grey;
    bool alpha;
    uint32_t colours;  // a palette of this many colours, else 0
    const char* maker;
    uint32_t depth, color_type;
    bool transparency, partial;
  } cases[] = {
      {"grey 1", 1, true, false, 0, "pnmtopng", 1, 0, false, false},
      {"grey 2", 3, true, false, 0, "pnmtopng", 2, 0, false, false},
      {"grey 4", 15, true, false, 0, "pnmtopng", 4, 0, false, false},
      {"grey 8", 255, true, false, 0, "pnmtopng -force", 8, 0, false, false},
      {"grey 16", 65535, true, false, 0, "pnmtopng -force", 16, 0, false, false},
      {"grey 8 + tRNS", 255, true, false, 0, "pnmtopng -force -transparent=rgb:08/08/08", 8, 0, true, false},
      {"grey 16 + tRNS", 65535, true, false, 0, "pnmtopng -force -transparent=rgb:08/08/08", 16, 0, true, false},
      {"grey alpha 8", 255, true, true, 0, "pamtopng", 8, 4, true, true},
      {"grey alpha 16", 65535, true, true, 0, "pamtopng", 16, 4, true, true},
      {"rgb 8", 255, false, false, 0, "pnmtopng -force", 8, 2, false, false},
      {"rgb 16", 65535, false, false, 0, "pnmtopng -force", 16, 2, false, false},
      {"rgb 8 + tRNS", 255, false, false, 0, "pnmtopng -force -transparent=rgb:08/0b/00", 8, 2, true, false},
      {"rgba 8", 255, false, true, 0, "pamtopng", 8, 6, true, true},
      {"rgba 16", 65535, false, true, 0, "pamtopng", 16, 6, true, true},
      {"palette 1", 255, false, false, 2, "pnmtopng", 1, 3, false, false},
      {"palette 2", 255, false, false, 4, "pnmtopng", 2, 3, false, false},
      {"palette 4", 255, false, false, 16, "pnmtopng", 4, 3, false, false},
      {"palette 8", 255, false, false, 200, "pnmtopng", 8, 3, false, false},
      {"palette + tRNS", 255, false, false, 16, "pnmtopng -transparent=rgb:08/0b/00", 4, 3, true, false},
      {"interlaced rgb", 255, false, false, 0, "pnmtopng -force -interlace", 8, 2, false, false},
      {"interlaced palette", 255, false, false, 16, "pnmtopng -interlace", 4, 3, false, false},
      {"interlaced rgba", 255, false, true, 0, "pamtopng -interlace", 8, 6, true, true},
  };
  // A width of 13 makes rows of low depth end inside a byte: at 1 bit, 13 pixels take 2 bytes with
  // 3 bits to spare. The 143 pixels also stay below the 256 steps after which TestPixels repeats.
  const uint32_t width = 13, height = 11;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The 16-bit rows use 8-bit levels that NetpbmOf widens. Both bytes of a sample are then
    // equal, so rounding to 8 bits and dropping the low byte give the same result.
    std::vector<uint32_t> pixels = TestPixels(width * height, c.maxval > 255 ? 255 : c.maxval, c.grey, c.alpha, c.colours);
    ASSERT_TRUE(WriteFileBytes(folder / "in.pam", NetpbmOf(width, height, pixels, c.maxval, c.alpha, c.grey)));
    ASSERT_EQ(RunPeer(std::string(c.maker) + " " + (folder / "in.pam") + " > " + (folder / "test.png")), 0);
    Bytes png = ReadFileBytes(folder / "test.png");
    PngFacts facts = FactsOf(png);
    EXPECT_EQ(facts.depth, c.depth);
    EXPECT_EQ(facts.color_type, c.color_type);
    // The alpha rows have transparency too, but carry it in their own channel, so tRNS is expected
    // just where a colour was declared transparent.
    EXPECT_EQ(HasChunk(facts, "tRNS"), c.transparency && !c.alpha);

    // With -alphapam the peer puts alpha into the same output, so the holes are compared along
    // with the colours.
    PeerPicture theirs = ParseNetpbm(PeerOutput("pngtopam -alphapam " + (folder / "test.png")));
    ASSERT_TRUE(theirs.ok);
    OurPicture ours = DecodeWithLoaders(png);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatPNG);
    ASSERT_EQ(ours.frames.size(), 1u);
    EXPECT_EQ(ours.width, theirs.width);
    EXPECT_EQ(ours.height, theirs.height);
    // No tolerance here: none of these files asks for a colour correction, so the values have to
    // match exactly.
    EXPECT_TRUE(SamePixels(ours.frames[0], theirs.pixels));
    EXPECT_EQ(ours.has_transparency[0], c.transparency);
    // A tRNS colour makes pixels fully transparent, which sets has_transparency but not has_alpha;
    // the latter stands for partial alpha.
    EXPECT_EQ(ours.has_alpha[0], c.partial);
    EXPECT_EQ(ours.metadata.flags, 0u);
  }
}

TEST(PNGReading, DensityFromPHYsInMetres) {
  ScratchFolder folder;
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", NetpbmOf(2, 1, {Opaque(1), Opaque(2)}, 255, false, false)));
  // The three numbers are pixels per unit across and down, then the unit, 1 for the metre and 0
  // for unknown. The quotes keep them one argument in the shell.
  ASSERT_EQ(RunPeer("pnmtopng -size='2834 2834 1' " + (folder / "in.ppm") + " > " + (folder / "m.png")), 0);
  OurPicture metres = DecodeWithLoaders(ReadFileBytes(folder / "m.png"));
  ASSERT_TRUE(metres.ok);
  EXPECT_EQ(metres.metadata.flags, kZnImageMetadataHasDensity);
  // 2834 pixels a metre × 0.0254 is 71.98 dpi; the exact comparison demands that the reader rounds
  // this to a whole 72.
  EXPECT_EQ(metres.metadata.density, 72.0);
  ASSERT_EQ(RunPeer("pnmtopng -size='2834 2834 0' " + (folder / "in.ppm") + " > " + (folder / "u.png")), 0);
  OurPicture unknown = DecodeWithLoaders(ReadFileBytes(folder / "u.png"));
  ASSERT_TRUE(unknown.ok);
  EXPECT_EQ(unknown.metadata.flags, 0u) << "no unit, no density";
}

uint32_t Corrected(uint32_t value, double exponent) {
  // Rounds to nearest, with 0 and 255 staying fixed. For 128 and the exponent 1 / 2.2: 255 ×
  // 0.502^0.4545 is about 186.4, so 186.
  return uint32_t(std::floor(255.0 * std::pow(value / 255.0, exponent) + 0.5));
}

TEST(PNGReading, GammaIsCorrectedAgainstTheScreenGamma) {
  ScratchFolder folder;
  std::vector<uint32_t> pixels;
  // One pixel for each grey level, so the whole correction curve is covered.
  for (uint32_t v = 0; v < 256; ++v) pixels.push_back(Opaque(v * 0x010101));
  ASSERT_TRUE(WriteFileBytes(folder / "ramp.ppm", NetpbmOf(256, 1, pixels, 255, false, false)));
  // Without gAMA the file gamma is 0.45, within libpng's threshold of the
  // screen's 2.2: nothing visible changes. With gAMA 1.0 the ramp is
  // corrected by 1 / (1.0 × 2.2).
  struct Case {
    const char* option;
    double exponent;
  } cases[] = {{"", 1.0}, {"-gamma=0.45455", 1.0}, {"-gamma=1.0", 1 / 2.2}};
  // The order of the cases matters: the last one leaves a ramp.png with gamma 1.0 in the folder,
  // and the check after the loop decodes that file.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    ASSERT_EQ(RunPeer(std::string("pnmtopng -force ") + c.option + " " + (folder / "ramp.ppm") + " > " +
                      (folder / "ramp.png")),
              0);
    OurPicture ours = DecodeWithLoaders(ReadFileBytes(folder / "ramp.png"));
    ASSERT_TRUE(ours.ok);
    std::vector<uint32_t> expected;
    for (uint32_t v = 0; v < 256; ++v) expected.push_back(Opaque(Corrected(v, c.exponent) * 0x010101));
    // One step of tolerance leaves room for a different rounding in the decoder's gamma
    // arithmetic.
    EXPECT_TRUE(SamePixels(ours.frames[0], expected, 1));
  }
  double saved = Znscreengamma;
  Znscreengamma = 1.0;
  OurPicture linear = DecodeWithLoaders(ReadFileBytes(folder / "ramp.png"));
  // The screen gamma is a global shared with the other tests, so it is put back before an ASSERT
  // can leave this one.
  Znscreengamma = saved;
  ASSERT_TRUE(linear.ok);
  EXPECT_TRUE(SamePixels(linear.frames[0], pixels, 1)) << "a file of gamma 1.0 on a screen of gamma 1.0";
}

// The PNG with a chunk inserted after IHDR.
Bytes WithChunk(const Bytes& png, const std::string& type, const Bytes& body) {
  Bytes chunk;
  // The length counts the body alone, high byte first, without the type or the CRC.
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(body.size() >> shift));
  for (char c : type) chunk.push_back(uint8_t(c));
  for (uint8_t b : body) chunk.push_back(b);
  // The CRC covers type and body but not the length, so it starts 4 bytes in. With a wrong CRC the
  // decoder could reject the chunk and the test would not reach the profile.
  uLong crc = crc32(0, chunk.data() + 4, uInt(chunk.size() - 4));
  for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(uint8_t(crc >> shift));
  Bytes out;
  out.reserve(png.size() + chunk.size());
  for (size_t i = 0; i < png.size(); ++i) {
    // IHDR ends at byte 33: 8 of signature, 4 of length, 4 of type, 13 of body and 4 of CRC. An
    // iCCP chunk has to stand before the palette and the image data, which this place ensures.
    if (i == 33) {
      for (uint8_t b : chunk) out.push_back(b);
    }
    out.push_back(png[i]);
  }
  return out;
}

Bytes ICCPChunkBody(const Bytes& profile) {
  // The body starts with the profile's name, a zero that ends it and a zero for the compression
  // method. They are appended as characters because a C string literal would end at the first
  // zero.
  Bytes body = BytesOf(std::string("linear") + '\0' + '\0');
  uLongf size = compressBound(uLong(profile.size()));
  Bytes compressed(size);
  EXPECT_EQ(compress(compressed.data(), &size, profile.data(), uLong(profile.size())), Z_OK);
  // compressBound gave an upper limit; compress has since set size to the real length, and just
  // that part belongs in the chunk.
  body.insert(body.end(), compressed.begin(), compressed.begin() + long(size));
  return body;
}

TEST(PNGReading, AnICCProfileIsAppliedInsteadOfGamma) {
  const char* failure = nullptr;
  // Without colour management the decoder could not apply the profile, and the comparisons below
  // would fail for an unclear reason; this stops first with the cause.
  ASSERT_TRUE(ZnColorManagementIsAvailable(&failure)) << failure;
  ScratchFolder folder;
  std::vector<uint32_t> pixels;
  // Red rises, green falls and blue rises at half the speed, so swapped channels would show: v =
  // 63 gives 252, 3, 126.
  for (uint32_t v = 0; v < 64; ++v) pixels.push_back(Opaque(v * 4 << 16 | (255 - v * 4) << 8 | v * 2));
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", NetpbmOf(64, 1, pixels, 255, false, false)));
  // gAMA 1.0 would brighten the picture; the profile wins over it.
  ASSERT_EQ(RunPeer("pnmtopng -force -gamma=1.0 " + (folder / "in.ppm") + " > " + (folder / "plain.png")), 0);
  Bytes profile = LinearProfile();
  Bytes png = WithChunk(ReadFileBytes(folder / "plain.png"), "iCCP", ICCPChunkBody(profile));
  EXPECT_TRUE(HasChunk(FactsOf(png), "iCCP"));
  OurPicture ours = DecodeWithLoaders(png);
  ASSERT_TRUE(ours.ok);
  EXPECT_TRUE(SamePixels(ours.frames[0], ThroughProfile(profile, pixels)));
  // Guards the check above, which would also pass if the profile changed nothing and the decoder
  // ignored it.
  EXPECT_FALSE(SamePixels(ours.frames[0], pixels, 2)) << "the linear profile changes the picture";

  // A damaged profile gives no transform: gamma correction again.
  Bytes damaged = profile;
  // An ICC header alone is 128 bytes, so 40 cannot form a profile. The chunk around it is built
  // afresh with a valid CRC and compression, which leaves the profile as the one damaged part.
  damaged.resize(40);
  OurPicture fallback = DecodeWithLoaders(WithChunk(ReadFileBytes(folder / "plain.png"), "iCCP", ICCPChunkBody(damaged)));
  ASSERT_TRUE(fallback.ok);
  std::vector<uint32_t> corrected;
  for (uint32_t pixel : pixels) {
    corrected.push_back(Opaque(Corrected((pixel >> 16) & 0xFF, 1 / 2.2) << 16 | Corrected((pixel >> 8) & 0xFF, 1 / 2.2) << 8 |
                               Corrected(pixel & 0xFF, 1 / 2.2)));
  }
  EXPECT_TRUE(SamePixels(fallback.frames[0], corrected, 1));
}

TEST(PNGReading, AnSRGBChunkKeepsThePixels) {
  ScratchFolder folder;
  std::vector<uint32_t> pixels = TestPixels(40, 255, false, false);
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", NetpbmOf(8, 5, pixels, 255, false, false)));
  ASSERT_EQ(RunPeer("pnmtopng -force -srgbintent=perceptual " + (folder / "in.ppm") + " > " + (folder / "s.png")), 0);
  Bytes png = ReadFileBytes(folder / "s.png");
  EXPECT_TRUE(HasChunk(FactsOf(png), "sRGB"));
  OurPicture ours = DecodeWithLoaders(png);
  ASSERT_TRUE(ours.ok);
  // sRGB stands for a file gamma of about 1 / 2.2, which cancels against a screen gamma of 2.2, so
  // the pixels come back within rounding.
  EXPECT_TRUE(SamePixels(ours.frames[0], pixels, 1));
}

Bytes WriteWith(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnPNGWriteBitmap(bitmap, metadata, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  // Taking the buffer also closes the stream and hands the memory to this function, which copies
  // it and then frees it with ZnMemoryDeallocate.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  // The byte count reported by the writer has to agree with what really arrived in the stream.
  EXPECT_EQ(count, length);
  Bytes png(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return png;
}

TEST(PNGWriting, ThePeerReadsWhatWeWrite) {
  ScratchFolder folder;
  // The expected colour type follows from the pixels: up to 256 entries, a hole included, give a
  // palette (3), more opaque colours give RGB (2), and partial alpha gives RGBA (6), which needs
  // no tRNS.
  struct Case {
    const char* name;
    std::vector<uint32_t> pixels;
    uint32_t color_type;
    bool trns;
  } cases[] = {
      {"200 opaque colours: a palette", TestPixels(400, 255, false, false, 200), 3, false},
      {"256 colours and a hole", [] {
         auto p = TestPixels(400, 255, false, false, 255);
         // Pixel 5 becomes the hole, but its colour comes back at pixel 260, so 255 colours and
         // the hole fill the 256 entries exactly.
         p[5] = 0;
         return p;
       }(), 3, true},
      {"400 colours: RGB", [] {
         std::vector<uint32_t> p;
         // The factor is odd, so the 400 products differ in their low 24 bits: too many colours
         // for a palette.
         for (uint32_t i = 0; i < 400; ++i) p.push_back(Opaque(i * 0x010307));
         return p;
       }(), 2, false},
      {"partial alpha: RGBA", TestPixels(400, 255, false, true), 6, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BitmapHolder bitmap(MakeBitmap(20, 20, c.pixels));
    ZnImageMetadata metadata = {kZnImageMetadataHasDensity, 72.0};
    Bytes png = WriteWith(bitmap.bitmap, &metadata);
    PngFacts facts = FactsOf(png);
    EXPECT_EQ(facts.color_type, c.color_type);
    EXPECT_EQ(facts.depth, 8u);
    EXPECT_EQ(HasChunk(facts, "tRNS"), c.trns);
    EXPECT_TRUE(HasChunk(facts, "gAMA"));
    ASSERT_TRUE(HasChunk(facts, "pHYs"));
    ASSERT_TRUE(WriteFileBytes(folder / "ours.png", png));
    PeerPicture theirs = ParseNetpbm(PeerOutput("pngtopam -alphapam " + (folder / "ours.png")));
    ASSERT_TRUE(theirs.ok);
    // Exact for the colours, while the hole may come back with a colour of the peer's choosing,
    // since SamePixels skips it.
    EXPECT_TRUE(SamePixels(c.pixels, theirs.pixels));
    // 72 dpi is written as 2834 pixels a metre and read back as 72.
    OurPicture back = DecodeWithLoaders(png);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.metadata.density, 72.0);
    EXPECT_TRUE(SamePixels(back.frames[0], c.pixels));
  }
  BitmapHolder bitmap(MakeBitmap(1, 1, {Opaque(0)}));
  // The metadata may be null; the picture is then written without a density.
  Bytes png = WriteWith(bitmap.bitmap, nullptr);
  EXPECT_FALSE(HasChunk(FactsOf(png), "pHYs")) << "no metadata, no density";
  auto at = std::search(png.begin(), png.end(), "pHYs", "pHYs" + 4);
  EXPECT_EQ(at, png.end());
}

TEST(PNGWriting, ThePHYsValueAndTheDataForm) {
  BitmapHolder bitmap(MakeBitmap(3, 1, {Opaque(1), Opaque(2), Opaque(3)}));
  ZnImageMetadata metadata = {kZnImageMetadataHasDensity, 72.0};
  Bytes png = WriteWith(bitmap.bitmap, &metadata);
  auto at = std::search(png.begin(), png.end(), "pHYs", "pHYs" + 4) + 4;
  // The chunk's body starts with the horizontal density, high byte first. 72 / 0.0254 is 2834.6,
  // and the test expects it cut to 2834, not rounded up.
  uint32_t per_metre = uint32_t(at[0]) << 24 | at[1] << 16 | at[2] << 8 | at[3];
  EXPECT_EQ(per_metre, 2834u);
  ZnDataRef data = nullptr;
  // On success the caller owns the data object and releases it as a value, unlike the raw buffer
  // in WriteWith.
  ASSERT_TRUE(ZnImageBitmapEncodePNG(bitmap.bitmap, &data));
  EXPECT_GT(ZnDataGetLength(data), 8u);
  EXPECT_EQ(std::memcmp(ZnDataGetBytePtr(data), "\x89PNG", 4), 0);
  ZnValueRelease(data);
}

}  // namespace
