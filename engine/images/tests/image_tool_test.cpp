// kestrova-image through its command line: info, convert to every export
// format read back by the peers, scale, rotate and quantise; and what the
// engine links for the image formats.
#include "image_test_support.h"
#include "peer_tools.h"

namespace {

// The tool's path comes from a macro, so the tests run the program at that place and not one found
// by name.
const std::string kTool = KESTROVA_IMAGE_TOOL;

std::string TextOf(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

class ImageTool : public testing::Test {
 protected:
  void SetUp() override {
    // Red is the column times 12 (0 to 228), green the row times 25 (0 to 225) and blue always 60.
    // That makes 200 pixels of 200 different colours, a number the palette and packed-index tests
    // below depend on.
    std::string ppm = "P3\n20 10\n255\n";
    for (uint32_t i = 0; i < 200; ++i) ppm += std::to_string(i % 20 * 12) + " " + std::to_string(i / 20 * 25) + " 60\n";
    ASSERT_TRUE(WriteFileBytes(folder_ / "in.ppm", BytesOf(ppm)));
    // The reference pixels are parsed from the text itself, without going through the tool, so a
    // reading error in the tool cannot hide in them.
    source_ = ParseNetpbm(BytesOf(ppm)).pixels;
  }
  // Gives the exit status of the tool, 0 for success and 1 for the refusals tested here. When
  // r_output is given it receives what the tool printed.
  int Tool(const std::string& arguments, Bytes* r_output = nullptr) {
    return RunPeer(kTool + " " + arguments, r_output);
  }
  PeerPicture Peer(const std::string& command) { return ParseNetpbm(PeerOutput(command)); }

  ScratchFolder folder_;
  std::vector<uint32_t> source_;
};

TEST_F(ImageTool, InfoTellsFormatSizeFramesDurationsAndDensity) {
  // PNG stores density as whole pixels per metre, so 300 dpi is written as 11811 and info must
  // still print 300.
  ASSERT_EQ(Tool("convert " + (folder_ / "in.ppm") + " " + (folder_ / "d.png") + " --density 300"), 0);
  Bytes output;
  ASSERT_EQ(Tool("info " + (folder_ / "d.png"), &output), 0);
  EXPECT_EQ(TextOf(output), "format: 2 (PNG)\nsize: 20 x 10\nframes: 1\ndurations: 0\ndensity: 300 dpi\n");
  ASSERT_TRUE(WriteFileBytes(folder_ / "anim.txt",
                             BytesOf("screen width 2\nscreen height 1\nscreen colors 2\nscreen map\n rgb 255 0 0 is a\n"
                                     " rgb 0 0 255 is b\nend\ngraphics control\n delay 7\nend\nimage\nimage bits 2 by 1\n"
                                     "ab\ngraphics control\n delay 30\nend\nimage\nimage bits 2 by 1\nba\n")));
  ASSERT_EQ(RunPeer("gifbuild " + (folder_ / "anim.txt") + " > " + (folder_ / "anim.gif")), 0);
  ASSERT_EQ(Tool("info " + (folder_ / "anim.gif"), &output), 0);
  // GIF counts delays in hundredths of a second and info prints milliseconds, so the delays 7 and
  // 30 become 70 and 300.
  EXPECT_EQ(TextOf(output), "format: 1 (GIF)\nsize: 2 x 1\nframes: 2\ndurations: 70 300\ndensity: none\n");
  // Three separate refusals: a file that does not exist, a command without its argument and an
  // unknown command.
  EXPECT_EQ(Tool("info " + (folder_ / "missing.png")), 1);
  EXPECT_EQ(Tool("info"), 1);
  EXPECT_EQ(Tool("frobnicate x"), 1);
  ASSERT_EQ(Tool("--help", &output), 0);
  EXPECT_NE(TextOf(output).find("quantise"), std::string::npos);
}

TEST_F(ImageTool, ConvertedFilesAreReadByThePeers) {
  const std::string in = folder_ / "in.ppm";
  // Formats listed with tolerance 0 must give back the source pixels exactly, while JPEG and GIF
  // are allowed some difference. For ppm and raw the peer is plain cat, so the file itself has to
  // be something ParseNetpbm can read.
  struct Case {
    const char* format;
    const char* peer;
    uint32_t tolerance;
  } cases[] = {{"png", "pngtopam", 0}, {"jpeg", "djpeg -pnm", 24}, {"gif", "giftopnm", 40},
               {"bmp", "bmptopnm -quiet", 0}, {"ppm", "cat", 0}, {"raw", "cat", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.format);
    const std::string out = folder_ / (std::string("out.") + c.format);
    ASSERT_EQ(Tool("convert " + in + " " + out + " --format " + c.format), 0);
    PeerPicture theirs = Peer(std::string(c.peer) + " " + out);
    ASSERT_TRUE(theirs.ok);
    EXPECT_TRUE(SamePixels(theirs.pixels, source_, c.tolerance));
  }
  // The format comes from the name when no --format is given.
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "named.bmp")), 0);
  // A BMP file begins with the letters BM.
  EXPECT_EQ(ReadFileBytes(folder_ / "named.bmp")[0], 'B');
  // Without an extension or --format there is nothing to choose a format by. In the next call the
  // name ends in .png, but the unknown --format still makes the command fail.
  EXPECT_EQ(Tool("convert " + in + " " + (folder_ / "noname")), 1);
  EXPECT_EQ(Tool("convert " + in + " " + (folder_ / "x.png") + " --format tiff"), 1);
}

TEST_F(ImageTool, QualityDensityPaletteAndMaskOptions) {
  const std::string in = folder_ / "in.ppm";
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "low.jpg") + " --quality 10"), 0);
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "high.jpg") + " --quality 95 --density 150"), 0);
  EXPECT_LT(ReadFileBytes(folder_ / "low.jpg").size(), ReadFileBytes(folder_ / "high.jpg").size());
  Bytes high = ReadFileBytes(folder_ / "high.jpg");
  // Byte 13 of a JFIF file is the density unit, 1 for dots per inch, and bytes 14 and 15 hold the
  // horizontal density with the high byte first.
  EXPECT_EQ(high[13], 1);
  EXPECT_EQ(high[14] << 8 | high[15], 150);

  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "p.png") + " --palette optimal:4"), 0);
  Bytes png = ReadFileBytes(folder_ / "p.png");
  // The signature takes 8 bytes, the length and name of the first chunk 8, width and height 8 and
  // the bit depth 1. The colour type is therefore byte 25, and 3 means palette.
  EXPECT_EQ(png[25], 3) << "a palette PNG";
  PeerPicture four = Peer("pngtopam " + (folder_ / "p.png"));
  std::vector<uint32_t> distinct;
  for (uint32_t pixel : four.pixels) {
    if (std::find(distinct.begin(), distinct.end(), pixel) == distinct.end()) distinct.push_back(pixel);
  }
  EXPECT_LE(distinct.size(), 4u);

  // A custom palette is a text file with one colour per line, written as red, green and blue
  // separated by commas.
  ASSERT_TRUE(WriteFileBytes(folder_ / "palette.txt", BytesOf("0,0,0\n255,255,255\n")));
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "c.gif") + " --palette custom:" + (folder_ / "palette.txt") +
                 " --dither"),
            0);
  // Dithering may mix the two palette colours over an area, but each single pixel must still be
  // pure black or pure white.
  for (uint32_t pixel : Peer("giftopnm " + (folder_ / "c.gif")).pixels) {
    EXPECT_TRUE(pixel == 0xFF000000 || pixel == 0xFFFFFFFF);
  }
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "w.png") + " --palette websafe"), 0);

  // A mask: the picture's visible pixels black in a P4 file.
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "m.png") + " --mask " + (folder_ / "m.pbm")), 0);
  Bytes facts = PeerOutput("pamfile " + (folder_ / "m.pbm"));
  EXPECT_NE(TextOf(facts).find("PBM raw, 20 by 10"), std::string::npos);
  // A palette of 300 colours is refused, as an index of one byte reaches no further than 256.
  EXPECT_EQ(Tool("convert " + in + " " + (folder_ / "x.png") + " --palette optimal:300"), 1);
}

TEST_F(ImageTool, RawFormats) {
  const std::string in = folder_ / "in.ppm";
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "a.raw") + " --format raw-argb"), 0);
  Bytes argb = ReadFileBytes(folder_ / "a.raw");
  // 20 × 10 pixels of 4 bytes are 800, so the file has no header.
  ASSERT_EQ(argb.size(), 800u);
  EXPECT_EQ(argb[0], 255);
  // Pixel 3 starts at byte 12 and red follows alpha, at byte 13. Its value is 3 × 12 = 36. In BGRA
  // order below, red is the third byte, at 14.
  EXPECT_EQ(argb[4 * 3 + 1], 36) << "the red of pixel 3";
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "b.raw") + " --format raw-bgra"), 0);
  EXPECT_EQ(ReadFileBytes(folder_ / "b.raw")[4 * 3 + 2], 36);
  // Packed indices need an exact palette: 200 colours take 8 bits.
  ASSERT_EQ(Tool("convert " + in + " " + (folder_ / "i.raw") + " --format raw-indexed"), 0);
  // One byte for each of the 200 pixels and nothing more, so neither a header nor the palette is
  // in the file.
  EXPECT_EQ(ReadFileBytes(folder_ / "i.raw").size(), 200u);
}

TEST_F(ImageTool, ScaleRotateAndQuantise) {
  const std::string in = folder_ / "in.ppm";
  ASSERT_EQ(Tool("scale " + in + " " + (folder_ / "s.ppm") + " 40 20 --quality normal"), 0);
  PeerPicture scaled = Peer("cat " + (folder_ / "s.ppm"));
  ASSERT_EQ(scaled.width, 40u);
  EXPECT_EQ(scaled.pixels[0], source_[0]);
  // Twice the width means output columns 2 and 3 both come from source column 1.
  EXPECT_EQ(scaled.pixels[3], source_[1]) << "nearest: each pixel twice";
  EXPECT_EQ(Tool("scale " + in + " " + (folder_ / "s.ppm") + " 4 4 --quality superb"), 1);

  ASSERT_EQ(Tool("rotate " + in + " " + (folder_ / "r.ppm") + " 90"), 0);
  PeerPicture turned = Peer("cat " + (folder_ / "r.ppm"));
  EXPECT_EQ(turned.width, 10u);
  EXPECT_EQ(turned.height, 20u);
  // The turn is anticlockwise, as with pamflip -r90: the last pixel of the first row, index 19,
  // comes first and 20 × 10 becomes 10 × 20.
  EXPECT_EQ(turned.pixels[0], source_[19]) << "the top-right pixel is the top left";
  PeerPicture theirs = Peer("pamflip -r90 " + in);
  EXPECT_EQ(turned.pixels, theirs.pixels);

  ASSERT_EQ(Tool("quantise " + in + " " + (folder_ / "q.png") + " --colours 8"), 0);
  std::vector<uint32_t> distinct;
  for (uint32_t pixel : Peer("pngtopam " + (folder_ / "q.png")).pixels) {
    if (std::find(distinct.begin(), distinct.end(), pixel) == distinct.end()) distinct.push_back(pixel);
  }
  EXPECT_LE(distinct.size(), 8u);
  // The lower bound catches a quantiser that stays within 8 colours by collapsing the picture to
  // one or two.
  EXPECT_GE(distinct.size(), 4u);
  EXPECT_EQ(Tool("quantise " + in + " " + (folder_ / "q.png") + " --colours 0"), 1);
}

TEST(EngineLinking, TheImageLibrariesAddNoSharedObject) {
  Bytes dynamic = PeerOutput(std::string("readelf -d ") + KESTROVA_ENGINE_PROGRAM);
  const std::string text = TextOf(dynamic);
  // Without this check, empty output from readelf would let the loop below pass, since it only
  // looks for names that must be absent.
  EXPECT_NE(text.find("(NEEDED)"), std::string::npos);
  for (const char* library : {"libpng", "libjpeg", "libgif", "liblcms"}) {
    EXPECT_EQ(text.find(library), std::string::npos) << library;
  }
}

}  // namespace
