// XBM and XPM: files made by pbmtoxbm and ppmtoxpm decoded and compared
// with xbmtopbm's and xpmtoppm's decode, and the edges of both readers.
#include "foundation/string.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "peer_tools.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF, kBlack = 0xFF000000;

OurPicture Decode(const std::string& text) { return DecodeWithLoaders(BytesOf(text)); }

TEST(XBMReading, PbmtoxbmFilesMatchXbmtopbm) {
  ScratchFolder folder;
  std::string pbm = "P1\n13 5\n";
  for (uint32_t i = 0; i < 13 * 5; ++i) pbm += (i * 7 % 3 == 0) ? "1 " : "0 ";
  ASSERT_TRUE(WriteFileBytes(folder / "in.pbm", BytesOf(pbm)));
  Bytes xbm = PeerOutput("pbmtoxbm " + (folder / "in.pbm"));
  ASSERT_TRUE(WriteFileBytes(folder / "peer.xbm", xbm));
  PeerPicture theirs = ParseNetpbm(PeerOutput("xbmtopbm " + (folder / "peer.xbm")));
  ASSERT_TRUE(theirs.ok);
  OurPicture ours = DecodeWithLoaders(xbm);
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.format, kZnImageFormatXBM);
  // A set bit is black in a PBM and white here.
  std::vector<uint32_t> expected;
  for (uint32_t pixel : theirs.pixels) expected.push_back(pixel == kBlack ? kWhite : kBlack);
  EXPECT_EQ(ours.frames[0], expected);
}

ZnImageLoader* LoaderFor(const Bytes& bytes, ZnSystemFileHandle** r_stream, uint32_t format = 99) {
  EXPECT_TRUE(ZnSHandleCreateForData(bytes.data(), uint32_t(bytes.size()), r_stream));
  ZnImageLoader* loader = nullptr;
  if (format == 99) {
    EXPECT_TRUE(ZnImageLoaderCreateForStream(*r_stream, &loader));
  } else {
    EXPECT_TRUE(ZnImageLoaderCreate(*r_stream, format, &loader));
  }
  return loader;
}

TEST(XBMReading, HotSpotsNamesAndRows) {
  struct Case {
    const char* text;
    int32_t hot_x, hot_y;
  } cases[] = {
      {"#define pic_width 10\n#define pic_height 2\n#define pic_x_hot 3\n#define pic_y_hot 1\n"
       "static char pic_bits[] = {\n0x01, 0x02,\n0xFF,0x03 };\n",
       3, 1},
      {"#define pic_width 10\n#define pic_height 2\nstatic unsigned char pic_bits[] = {\n 0x01,0x02,0xff,0x03};\n", 5, 1},
      // Hot spots before the size: the size sets them again.
      {"#define pic_x_hot 3\n#define pic_width 10\n#define pic_height 2\nstatic char pic_bits[] = {\n0x1,2,\nff,3};", 5, 1},
      // Another prefix's symbols are ignored; carriage returns too.
      {"#define pic_width 10\r\n#define other_width 99\r\n#define pic_height 2\r\nstatic char pic_bits[] = {\r\n"
       "0x01,0x02,0xff,0x03};\r\n",
       5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Bytes bytes = BytesOf(c.text);
    ZnSystemFileHandle* stream = nullptr;
    ZnImageLoader* loader = LoaderFor(bytes, &stream);
    ASSERT_NE(loader, nullptr);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(loader->GetHotSpot(&x, &y));
    EXPECT_EQ(x, c.hot_x);
    EXPECT_EQ(y, c.hot_y);
    ZnStringRef name = nullptr;
    ASSERT_TRUE(loader->GetName(&name));
    EXPECT_EQ(ZnStringGetLength(name), 3u);
    ZnValueRelease(name);
    const ZnImageFrame* frames = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(loader->GetFrames(&frames, &count));
    // Width 10: two bytes a row, bit 0 of the first the leftmost pixel.
    const ZnImageBitmap* bitmap = frames[0].bitmap;
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 0, 0), kWhite);
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 1, 0), kBlack);
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 9, 0), kWhite);
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 8, 0), kBlack);
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 7, 1), kWhite);
    EXPECT_EQ(ZnImageBitmapGetPixel(bitmap, 9, 1), kWhite);
    delete loader;
    ZnSHandleClose(stream);
  }
}

TEST(XBMReading, MalformedFilesFail) {
  for (const char* text : {
           "#define pic_width 10 \n#define pic_height 1\nstatic char pic_bits[] = {\n0,0};\n",  // blank after 10
           "#define pic_width 10\nstatic char pic_bits[] = {\n0,0};\n",                         // no height
           "#define pic_width 8\n#define pic_height 1\nstatic char other_bits[] = {\n0};\n",    // another prefix
           "#define pic_width 8\n#define pic_height 2\nstatic char pic_bits[] = {\n0x01};\n",  // a row short
           "#define pic_width 8\n#bogus\nstatic char pic_bits[] = {\n0x01};\n",
       }) {
    EXPECT_FALSE(Decode(text).ok) << text;
  }
}

TEST(XBMReading, NumbersAcrossLongLines) {
  std::string text = "#define long_width 400\n#define long_height 1\nstatic char long_bits[] = {\n";
  for (int i = 0; i < 50; ++i) text += i % 2 == 0 ? "0x01, " : "0x80, ";
  text += "};\n";
  OurPicture ours = Decode(text);
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.frames[0].size(), 400u);
  for (uint32_t byte = 0; byte < 50; ++byte) {
    EXPECT_EQ(ours.frames[0][byte * 8 + (byte % 2 == 0 ? 0 : 7)], kWhite) << byte;
    EXPECT_EQ(ours.frames[0][byte * 8 + 3], kBlack) << byte;
  }
}

TEST(XPMReading, PpmtoxpmFilesMatchXpmtoppm) {
  ScratchFolder folder;
  std::string ppm = "P3\n7 5\n255\n";
  for (uint32_t i = 0; i < 35; ++i) ppm += std::to_string(i * 40 % 256) + " " + std::to_string(i * 90 % 256) + " 17\n";
  std::string pgm = "P2\n7 5\n255\n";
  for (uint32_t i = 0; i < 35; ++i) pgm += i % 4 == 0 ? "0\n" : "255\n";
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", BytesOf(ppm)));
  ASSERT_TRUE(WriteFileBytes(folder / "mask.pgm", BytesOf(pgm)));
  for (bool masked : {false, true}) {
    SCOPED_TRACE(masked ? "with a mask" : "opaque");
    std::string command = "ppmtoxpm ";
    if (masked) command += "-alphamask=" + (folder / "mask.pgm") + " ";
    Bytes xpm = PeerOutput(command + (folder / "in.ppm") + " 2>/dev/null");
    ASSERT_TRUE(WriteFileBytes(folder / "peer.xpm", xpm));
    PeerPicture colours = ParseNetpbm(
        PeerOutput("xpmtoppm -alphaout=" + (folder / "alpha.pgm") + " " + (folder / "peer.xpm") + " 2>/dev/null"));
    PeerPicture alpha = ParseNetpbm(ReadFileBytes(folder / "alpha.pgm"));
    ASSERT_TRUE(colours.ok);
    for (size_t i = 0; i < colours.pixels.size(); ++i) {
      if ((alpha.pixels[i] & 0xFF) == 0) colours.pixels[i] = 0;
    }
    OurPicture ours = DecodeWithLoaders(xpm);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatXPM);
    EXPECT_TRUE(SamePixels(ours.frames[0], colours.pixels));
    EXPECT_EQ(ours.has_transparency[0], masked);
  }
}

std::string Xpm(const std::string& values, const std::vector<std::string>& colours,
                const std::vector<std::string>& rows) {
  std::string text = "/* XPM */\nstatic char *test[] = {\n/* a comment\n   over two lines */\n\"" + values + "\",\n";
  for (const std::string& colour : colours) text += "\"" + colour + "\",\n/* pixels */\n";
  text.erase(text.size() - std::string("/* pixels */\n").size());
  text += "/* pixels */\n";
  for (const std::string& row : rows) text += "\"" + row + "\",\n";
  return text + "};\n";
}

TEST(XPMReading, ColourKeysAndTheirPriorities) {
  OurPicture ours = Decode(Xpm("4 1 3 1 0 0", {"a c red m white", "b m white c none", "c g4 #00FF00 m white"},
                               {"abcz"}));
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{0xFFFF0000, 0, 0xFF00FF00, kBlack}))
      << "c wins over m; none is transparent; an unknown key is black";
  EXPECT_TRUE(ours.has_transparency[0]);

  OurPicture names = Decode(Xpm("3 1 3 2", {"aa c #123", "bb c light blue", "cc c None"}, {"aabbcc"}));
  ASSERT_TRUE(names.ok);
  EXPECT_EQ(names.frames[0][0], 0xFF112233u);
  EXPECT_EQ(names.frames[0][1], 0xFFADD8E6u) << "a name of two words";
  EXPECT_EQ(names.frames[0][2], 0u);
}

TEST(XPMReading, KeysLongerThanFourCharactersStayApart) {
  OurPicture ours = Decode(Xpm("2 1 2 5", {"abcde c #FF0000", "xbcde c #0000FF"}, {"xbcdeabcde"}));
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{0xFF0000FF, 0xFFFF0000}));
}

TEST(XPMReading, MalformedFilesFail) {
  EXPECT_FALSE(Decode(Xpm("2 1 1 1", {"a c #GG0000"}, {"aa"})).ok) << "bad hexadecimal digits";
  EXPECT_FALSE(Decode(Xpm("2 1 1 1", {"a q red"}, {"aa"})).ok) << "no colour key";
  EXPECT_FALSE(Decode(Xpm("3 1 1 1", {"a c red"}, {"aa"})).ok) << "a row too short";
  EXPECT_FALSE(Decode(Xpm("2 1", {"a c red"}, {"aa"})).ok) << "two values";
  EXPECT_FALSE(Decode(Xpm("2 1 2 1", {"a c red"}, {"aa"})).ok) << "a colour missing";
  EXPECT_FALSE(Decode("/* XPM */\nchar *x[] = {\n\"1 1 1 1\",\n\"a c red\",\n\"a\"};\n").ok) << "not static char";
  std::string wide(2100, 'a');
  EXPECT_FALSE(Decode(Xpm("2100 1 1 1", {"a c red"}, {wide})).ok) << "a row longer than 2047 characters";
  std::string fits(2000, 'a');
  EXPECT_TRUE(Decode(Xpm("2000 1 1 1", {"a c red"}, {fits})).ok);
}

TEST(XPMReading, TheDefineForm) {
  const Bytes bytes = BytesOf(
      "#define old_format 1\n#define old_width 2\n#define old_height 2\n#define old_ncolors 2\n"
      "#define old_chars_per_pixel 1\nstatic char * old_colors[] = {\n\" \" , \"#FFFFFF\",\n\".\" , \"black\"\n};\n"
      "static char * old_pixels[] = {\n\" .\",\n\". \"\n};\n");
  ZnSystemFileHandle* stream = nullptr;
  ZnImageLoader* loader = LoaderFor(bytes, &stream, kZnImageFormatXPM);
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(loader->TakeFrames(&frames, &count));
  EXPECT_EQ(frames[0].bitmap->pixels[0], kWhite);
  EXPECT_EQ(frames[0].bitmap->pixels[1], kBlack);
  EXPECT_EQ(frames[0].bitmap->pixels[2], kBlack);
  ZnImageBitmapArrayFree(frames, count);
  delete loader;
  ZnSHandleClose(stream);
}

}  // namespace
