// GIF: files made by pamtogif and gifbuild decoded and compared with
// giftopnm's decode; the composition of animations (disposal,
// transparency, delays, colour maps); our files read back by giftopnm;
// the gdk-pixbuf GIF suite and its damaged files.
#include <gif_lib.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "foundation/value.h"
#include "image_test_support.h"
#include "images/gif.h"
#include "images/image_rep.h"
#include "images/scale.h"
#include "peer_tools.h"

namespace {

// Each call overwrites the same description file, so one folder can serve a whole loop of cases.
Bytes GifFromText(const ScratchFolder& folder, const std::string& text) {
  EXPECT_TRUE(WriteFileBytes(folder / "description.txt", BytesOf(text)));
  return PeerOutput("gifbuild " + (folder / "description.txt"));
}

// giftopnm's decode with its alpha (from -alphaout) as transparency.
std::vector<uint32_t> PeerGif(const ScratchFolder& folder, const Bytes& gif, bool alpha) {
  EXPECT_TRUE(WriteFileBytes(folder / "peer.gif", gif));
  std::string command = "giftopnm ";
  if (alpha) command += "-alphaout=" + (folder / "alpha.pgm") + " ";
  PeerPicture colour = ParseNetpbm(PeerOutput(command + (folder / "peer.gif")));
  EXPECT_TRUE(colour.ok);
  if (alpha) {
    // giftopnm writes the alpha to a file of its own while the colours go to its output, so the
    // mask can be read only after the command has run.
    PeerPicture mask = ParseNetpbm(ReadFileBytes(folder / "alpha.pgm"));
    EXPECT_EQ(mask.pixels.size(), colour.pixels.size());
    // Bounded by both sizes because the EXPECT above doesn't stop the function when they differ.
    for (size_t i = 0; i < colour.pixels.size() && i < mask.pixels.size(); ++i) {
      // giftopnm still gives a colour for a transparent pixel. Setting the whole pixel to 0 gives
      // it the form our decoder uses for clear pixels.
      if ((mask.pixels[i] & 0xFF) == 0) colour.pixels[i] = 0;
    }
  }
  return colour.pixels;
}

// Writes red, green and blue from 0xAARRGGBB and drops the alpha, which P6 has no place for.
Bytes PpmOf(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  Bytes bytes = BytesOf("P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
  for (uint32_t pixel : pixels) {
    bytes.push_back(uint8_t(pixel >> 16));
    bytes.push_back(uint8_t(pixel >> 8));
    bytes.push_back(uint8_t(pixel));
  }
  return bytes;
}

TEST(GIFReading, PamtogifFilesMatchGiftopnm) {
  ScratchFolder folder;
  std::vector<uint32_t> pixels;
  // Since 37 and 200 share no factor, the 221 pixels take all 200 values, few enough for a GIF map
  // of 256 without any reduction. Pixels 0 and 200 come out black, the colour the -transparent
  // option names, so the transparent cases do have clear pixels.
  for (uint32_t i = 0; i < 17 * 13; ++i) pixels.push_back(Opaque(((i * 37) % 200) * 0x010203 & 0xFFFFFF));
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", PpmOf(17, 13, pixels)));
  struct Case {
    const char* options;
    const char* stamp;
    bool transparent;
  } cases[] = {{"", "GIF87a", false}, {"-interlace", "GIF87a", false}, {"-transparent=rgb:00/00/00", "GIF89a", true},
               {"-interlace -transparent=rgb:00/00/00", "GIF89a", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Bytes gif = PeerOutput(std::string("pamtogif -quiet ") + c.options + " " + (folder / "in.ppm"));
    ASSERT_GT(gif.size(), 6u);
    // A transparent colour needs a graphics control extension, which belongs to GIF89a; the files
    // without one carry the older stamp.
    EXPECT_EQ(std::string(gif.begin(), gif.begin() + 6), c.stamp);
    OurPicture ours = DecodeWithLoaders(gif);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatGIF);
    ASSERT_EQ(ours.frames.size(), 1u);
    EXPECT_EQ(ours.durations[0], 0u);
    EXPECT_TRUE(SamePixels(ours.frames[0], PeerGif(folder, gif, c.transparent)));
    EXPECT_EQ(ours.has_transparency[0], c.transparent);
    // A GIF pixel is either opaque or clear, so transparency is reported without partial alpha.
    EXPECT_FALSE(ours.has_alpha[0]);
  }
}

// A 3 × 2 screen with a four-colour map: a red, b green, c blue, d white.
const char kScreen[] =
    "screen width 3\nscreen height 2\nscreen colors 4\nscreen background 1\n"
    "screen map\n rgb 255 000 000 is a\n rgb 000 255 000 is b\n rgb 000 000 255 is c\n rgb 255 255 255 is d\nend\n";

// Describes one image with its graphics control in gifbuild's text form. The rows hold one letter
// per pixel, named by the screen map, and each row ends in a newline. The delay is in hundredths
// of a second.
std::string Image(int disposal, int delay, int transparent, int left, int top, int width, int height,
                  const std::string& rows, bool interlaced = false) {
  std::ostringstream text;
  text << "graphics control\n disposal mode " << disposal << "\n delay " << delay;
  // Index 0 is a valid transparent index, so a negative number stands for none.
  if (transparent >= 0) text << "\n transparent index " << transparent;
  text << "\nend\nimage\nimage left " << left << "\nimage top " << top << "\n";
  if (interlaced) text << "image interlaced\n";
  text << "image bits " << width << " by " << height << "\n" << rows;
  return text.str();
}

// The colours a, b, c and d of the screen map as opaque 0xAARRGGBB pixels.
constexpr uint32_t kRed = 0xFFFF0000, kGreen = 0xFF00FF00, kBlue = 0xFF0000FF, kWhite = 0xFFFFFFFF;

TEST(GIFReading, AnimationsComposeWithDisposalTransparencyAndDelays) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    // Disposal takes effect after its own image has been shown, so the mode set on the first image
    // shows up in the second frame.
    int first_disposal;
    // The second image sits at column 1 with rows dd and ad. Its only visible pixel is the a, at
    // index 4 (row 1, column 1), which is red in every case; the rest depends on the disposal.
    // Under mode 1, for example, index 5 lies below a d and keeps the red of the first frame.
    std::vector<uint32_t> second_frame;
  } cases[] = {
      // The second image (d transparent) covers the right two columns.
      // After disposal 0 keep-transparent is off: its transparent pixels
      // clear the canvas.
      {"disposal 0", 0, {kRed, 0, 0, kBlue, kRed, 0}},
      // Disposal 1: they show the first frame through.
      {"disposal 1", 1, {kRed, kGreen, kBlue, kBlue, kRed, kRed}},
      // Disposal 2: the first rectangle is cleared to transparent (not the
      // background colour) before the second image.
      {"disposal 2", 2, {0, 0, 0, 0, kRed, 0}},
      // Disposal 3: the canvas before the first image (empty) comes back.
      {"disposal 3", 3, {0, 0, 0, 0, kRed, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second image is interlaced. With two rows the interlaced order is still row 0 and then
    // row 1, so the letters read as they stand.
    std::string text = std::string(kScreen) + Image(c.first_disposal, 7, -1, 0, 0, 3, 2, "abc\ncba\n") +
                       Image(0, 0, 3, 1, 0, 2, 2, "dd\nad\n", true);
    OurPicture ours = DecodeWithLoaders(GifFromText(folder, text));
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.frames.size(), 2u);
    EXPECT_EQ(ours.durations[0], 70u) << "a delay of 7 is 70 ms";
    EXPECT_EQ(ours.durations[1], 0u);
    EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{kRed, kGreen, kBlue, kBlue, kGreen, kRed}));
    EXPECT_TRUE(SamePixels(ours.frames[1], c.second_frame));
  }
}

TEST(GIFReading, EachFrameKnowsWhetherItHasTransparency) {
  ScratchFolder folder;
  // Covers the whole screen without a transparent index, so it leaves no clear pixel behind.
  const std::string full = Image(0, 0, -1, 0, 0, 3, 2, "abc\ncba\n");
  struct Case {
    const char* name;
    std::string images;
    // One flag per frame, for the composed canvas and not for the image alone. In the last case a
    // 2 by 2 image leaves column 2 clear (true), the next fills that column (false), and its
    // disposal 3 brings the clear column back under the third image (true).
    std::vector<bool> transparency;
  } cases[] = {
      {"one image over the whole screen", full, {false}},
      {"an image smaller than the screen", Image(0, 0, -1, 0, 0, 2, 2, "ab\nba\n"), {true}},
      {"disposal 2 clears what the first image drew",
       Image(2, 0, -1, 0, 0, 3, 2, "abc\ncba\n") + Image(0, 0, -1, 0, 0, 1, 1, "a\n"), {false, true}},
      {"an image over the only clear pixels",
       Image(1, 0, -1, 0, 0, 2, 2, "ab\nba\n") + Image(0, 0, -1, 2, 0, 1, 2, "c\nc\n"), {true, false}},
      {"a transparent index clears the canvas", full + Image(0, 0, 3, 0, 0, 1, 1, "d\n"), {false, true}},
      {"restoring brings opaque pixels back",
       full + Image(3, 0, 3, 0, 0, 1, 1, "d\n") + Image(0, 0, -1, 2, 1, 1, 1, "a\n"), {false, true, false}},
      {"restoring brings clear pixels back",
       Image(0, 0, -1, 0, 0, 2, 2, "ab\nba\n") + Image(3, 0, -1, 2, 0, 1, 2, "c\nc\n") +
           Image(0, 0, -1, 0, 0, 1, 1, "a\n"),
       {true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OurPicture ours = DecodeWithLoaders(GifFromText(folder, std::string(kScreen) + c.images));
    ASSERT_TRUE(ours.ok);
    ASSERT_EQ(ours.frames.size(), c.transparency.size());
    for (size_t i = 0; i < ours.frames.size(); ++i) {
      // Clear pixels are counted in the decoded frame itself, so the table is checked against the
      // picture as well as against the flag the decoder reports.
      const bool clear = std::any_of(ours.frames[i].begin(), ours.frames[i].end(), [](uint32_t p) { return p >> 24 == 0; });
      EXPECT_EQ(clear, c.transparency[i]) << "frame " << i;
      EXPECT_EQ(ours.has_transparency[i], c.transparency[i]) << "frame " << i;
      EXPECT_FALSE(ours.has_alpha[i]) << "frame " << i;
    }
  }
}

TEST(GIFReading, TheFramesOfAllImagesTogetherStayUnderTheComposedLimit) {
  // Each of the two images gives a frame of 16385 x 8193 pixels (537 MB):
  // both together pass the limit although each alone is under it.
  ScratchFolder folder;
  // Both images are a single pixel, so the file is tiny. The memory goes into the composed frames,
  // which have the size of the screen: two of them take 1,073,938,440 bytes, just over 2^30.
  const std::string text =
      "screen width 16385\nscreen height 8193\nscreen colors 2\nscreen map\n rgb 255 000 000 is a\n"
      " rgb 000 000 255 is b\nend\n" +
      Image(0, 0, -1, 0, 0, 1, 1, "a\n") + Image(0, 0, -1, 0, 0, 1, 1, "b\n");
  EXPECT_FALSE(DecodeWithLoaders(GifFromText(folder, text)).ok);
}

TEST(GIFReading, FullScreenAnimationFramesMatchGiftopnm) {
  ScratchFolder folder;
  // Each image covers the whole screen and has no transparent index, so a composed frame equals
  // its image and can be compared with one image that giftopnm extracts.
  std::string text = std::string(kScreen) + Image(0, 10, -1, 0, 0, 3, 2, "abc\ncba\n") +
                     Image(0, 20, -1, 0, 0, 3, 2, "ddd\nabc\n") + Image(0, 30, -1, 0, 0, 3, 2, "bbb\nccc\n");
  Bytes gif = GifFromText(folder, text);
  ASSERT_TRUE(WriteFileBytes(folder / "anim.gif", gif));
  OurPicture ours = DecodeWithLoaders(gif);
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.frames.size(), 3u);
  // giftopnm numbers the images from 1 and our frames start at 0.
  for (uint32_t i = 0; i < 3; ++i) {
    PeerPicture theirs =
        ParseNetpbm(PeerOutput("giftopnm -image=" + std::to_string(i + 1) + " " + (folder / "anim.gif")));
    EXPECT_TRUE(SamePixels(ours.frames[i], theirs.pixels)) << "frame " << i;
    // Delays of 10, 20 and 30 hundredths are 100, 200 and 300 ms.
    EXPECT_EQ(ours.durations[i], (i + 1) * 100);
  }
}

TEST(GIFRepresentations, FramesScalesAndDurations) {
  ZnImageRepCacheInitialize();
  ScratchFolder folder;
  // The delay of 9 would be 90 ms in an animation; it is there to show that a single frame ignores
  // it.
  Bytes single = GifFromText(folder, std::string(kScreen) + Image(0, 9, -1, 0, 0, 3, 2, "abc\ncba\n"));
  ZnImageRep* rep = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithBytes(single.data(), uint32_t(single.size()), &rep));
  EXPECT_EQ(rep->GetCompression(), kZnImageCompressionGIF);
  ZnGImageFrame frame = {};
  ASSERT_TRUE(ZnImageRepLockFrame(rep, 0, 1.0, &frame));
  EXPECT_EQ(frame.x_scale, 1.0f);
  EXPECT_EQ(frame.y_scale, 1.0f);
  ZnImageRepUnlockFrame(rep, 0, &frame);
  // Starts at a value that is not expected, so a call that leaves it untouched is noticed.
  uint32_t duration = 99;
  ASSERT_TRUE(ZnImageRepGetFrameDuration(rep, 0, &duration));
  EXPECT_EQ(duration, 0u) << "a single frame lasts 0 whatever its delay";
  ZnImageRepRelease(rep);

  Bytes three = GifFromText(folder, std::string(kScreen) + Image(0, 10, -1, 0, 0, 3, 2, "abc\ncba\n") +
                                        Image(0, 20, -1, 0, 0, 3, 2, "ddd\nddd\n") +
                                        Image(0, 30, -1, 0, 0, 3, 2, "aaa\naaa\n"));
  ZnImageRep* source = nullptr;
  ASSERT_TRUE(ZnImageRepCreateWithBytes(three.data(), uint32_t(three.size()), &source));
  EXPECT_EQ(source->GetFrameCount(), 3u);
  ZnImageRep* resized = nullptr;
  ASSERT_TRUE(ZnImageRepCreateResized(6, 4, false, true, source, &resized));
  EXPECT_EQ(resized->GetFrameCount(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(ZnImageRepGetFrameDuration(resized, i, &duration));
    // Resizing keeps the duration of each frame.
    EXPECT_EQ(duration, (i + 1) * 100);
  }
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageRepLockBitmap(resized, 2, 1.0, &bitmap));
  EXPECT_EQ(bitmap->width, 6u);
  // The third frame is red all over, so scaling can't mix in another colour and the pixel can be
  // compared exactly.
  EXPECT_EQ(bitmap->pixels[0], kRed);
  ZnImageRepUnlockBitmap(resized, 2, bitmap);
  ZnImageRepRelease(resized);
  ZnImageRepRelease(source);
}

TEST(GIFReading, ImagesOutsideTheScreenStillGiveFrames) {
  ScratchFolder folder;
  // The second image would reach column 4 and row 3 of a 3 by 2 screen. Its pixel at column 2, row
  // 1 would fit, but the image is left out whole. Disposal 1 keeps the first picture, so the
  // second frame repeats it.
  std::string text = std::string(kScreen) + Image(1, 0, -1, 0, 0, 3, 2, "abc\ncba\n") +
                     Image(0, 0, -1, 2, 1, 2, 2, "dd\ndd\n");
  OurPicture ours = DecodeWithLoaders(GifFromText(folder, text));
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.frames.size(), 2u);
  EXPECT_EQ(ours.frames[1], ours.frames[0]) << "the image does not fit and is not drawn";
}

// As a signed 16-bit number, 39000 would turn into -26536. Drawing there, and restoring the place
// through disposal 3, shows that positions are kept wide enough in both steps.
TEST(GIFReading, PositionsBeyond32767Pixels) {
  ScratchFolder folder;
  const std::string text =
      "screen width 40000\nscreen height 1\nscreen colors 2\nscreen map\n rgb 255 000 000 is a\n"
      " rgb 000 000 255 is b\nend\n" +
      Image(3, 0, -1, 39000, 0, 2, 1, "ab\n") + Image(0, 0, -1, 0, 0, 1, 1, "b\n");
  OurPicture ours = DecodeWithLoaders(GifFromText(folder, text));
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.frames.size(), 2u);
  EXPECT_EQ(ours.frames[0][39000], kRed);
  EXPECT_EQ(ours.frames[0][39001], kBlue);
  // Nothing had been drawn before the first image, so what comes back is a clear pixel.
  EXPECT_EQ(ours.frames[1][39000], 0u) << "restored to what was under it";
  EXPECT_EQ(ours.frames[1][0], kBlue);
}

TEST(GIFReading, AnIndexBeyondALocalMapOfFourColoursIsTransparentBlack) {
  // Hand-made: no global map, a local map of four colours, LZW code size 3
  // with the codes clear, 0, 3, 5, end in 4 bits each.
  const Bytes gif = {'G', 'I', 'F', '8', '9', 'a', 3, 0, 1, 0, 0x00, 0, 0,
                     0x2C, 0, 0, 0, 0, 3, 0, 1, 0, 0x81,
                     255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 0,
                     3, 3, 0x08, 0x53, 0x09, 0, 0x3B};
  OurPicture ours = DecodeWithLoaders(gif);
  ASSERT_TRUE(ours.ok);
  ASSERT_EQ(ours.frames.size(), 1u);
  // A code size of 3 allows indices up to 7 although the map has four entries. Index 0 is red and
  // index 3 the fourth entry, yellow; index 5 has no entry and gives 0.
  EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{kRed, 0xFFFFFF00, 0}));
  // The file names no transparent index; the flag comes from the clear pixel that the missing
  // entry leaves.
  EXPECT_TRUE(ours.has_transparency[0]);
}

TEST(GIFReading, DamagedFilesFail) {
  ScratchFolder folder;
  Bytes gif = GifFromText(folder, std::string(kScreen) + Image(0, 0, -1, 0, 0, 3, 2, "abc\ncba\n"));
  // 5 cuts inside the 6-byte signature, 13 right after the screen descriptor and before the map,
  // and the last takes away the end of the image data with the trailer.
  for (size_t cut : {size_t(5), size_t(13), gif.size() - 6}) {
    Bytes truncated(gif.begin(), gif.begin() + long(cut));
    EXPECT_FALSE(DecodeWithLoaders(truncated).ok) << cut;
  }
  // A screen without any image.
  Bytes empty(gif.begin(), gif.begin() + 25);
  empty.push_back(0x3B);
  EXPECT_FALSE(DecodeWithLoaders(empty).ok);
}

// Returns the file written for a palette image and checks that the reported count is its length.
// The buffer taken from the stream is copied and then freed.
Bytes WriteIndexed(const ZnImageIndexed* image) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnGIFWriteIndexed(image, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(count, length);
  Bytes gif(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return gif;
}

TEST(GIFWriting, ThreeColoursGiveAFourEntryMap) {
  ScratchFolder folder;
  ZnImageIndexed* image = nullptr;
  ASSERT_TRUE(ZnImageIndexedCreate(3, 1, &image));
  image->color_count = 3;
  image->colors[0] = {0xFFFF, 0, 0};
  image->colors[1] = {0, 0xFFFF, 0};
  image->colors[2] = {0, 0, 0xFFFF};
  // Each pixel uses its own colour, so a wrong map entry shows up in the pixels giftopnm reads.
  for (uint8_t i = 0; i < 3; ++i) image->indices[i] = i;
  Bytes plain = WriteIndexed(image);
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + 6), "GIF87a");
  // The low three bits n of byte 10 give the size of the map. Three colours don't fit two entries,
  // so n is 1 and the map has four.
  EXPECT_EQ(plain[10] & 0x07, 1) << "a map of 2^(1 + 1) entries";
  // The map starts at byte 13, after signature and screen descriptor, so the fourth entry begins 9
  // bytes further on.
  const Bytes fourth = {plain[13 + 9], plain[13 + 10], plain[13 + 11]};
  EXPECT_EQ(fourth, (Bytes{0, 0, 0})) << "the fourth entry is black";
  EXPECT_EQ(PeerGif(folder, plain, false), (std::vector<uint32_t>{kRed, kGreen, kBlue}));

  // The same image is written again with one field changed, so the differences that follow come
  // from the transparent index alone.
  image->transparent_index = 1;
  Bytes transparent = WriteIndexed(image);
  EXPECT_EQ(std::string(transparent.begin(), transparent.begin() + 6), "GIF89a") << "it carries an extension";
  const Bytes second = {transparent[13 + 3], transparent[13 + 4], transparent[13 + 5]};
  // Entry 1 is green in the image; the writer puts white in its place in the map.
  EXPECT_EQ(second, (Bytes{255, 255, 255})) << "the transparent entry is white";
  // Byte 25 is the first after the map (13 + 12). The extension has a data size of 4, the flag for
  // a transparent colour set and a delay of 0.
  const Bytes extension = {transparent[25], transparent[26], transparent[27], transparent[28], transparent[29],
                           transparent[30]};
  EXPECT_EQ(extension, (Bytes{0x21, 0xF9, 4, 0x01, 0, 0})) << "a 4-byte graphics control extension";
  EXPECT_EQ(transparent[31], 1) << "naming index 1";
  EXPECT_EQ(PeerGif(folder, transparent, true), (std::vector<uint32_t>{kRed, 0, kBlue}));
  ZnImageIndexedFree(image);
}

TEST(GIFWriting, ThePeerReadsOurBitmapsExactAndReduced) {
  ScratchFolder folder;
  std::vector<uint32_t> few;
  // Every seventh pixel is clear and the others take five colours, one of them opaque black. The
  // six values fit a palette exactly, and black must stay apart from clear although both have zero
  // colour bytes.
  for (uint32_t i = 0; i < 100; ++i) few.push_back(i % 7 == 0 ? 0 : Opaque(i % 5 * 0x332211));
  BitmapHolder exact(MakeBitmap(10, 10, few));
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  ASSERT_TRUE(ZnGIFWriteBitmap(exact.bitmap, stream, false, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  Bytes gif(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  EXPECT_TRUE(SamePixels(PeerGif(folder, gif, true), few));
  OurPicture back = DecodeWithLoaders(gif);
  ASSERT_TRUE(back.ok);
  EXPECT_TRUE(SamePixels(back.frames[0], few));

  // Many colours go onto the default palette: every pixel becomes one of
  // its colours, and the picture stays near.
  std::vector<uint32_t> many;
  // The multiplier is odd, so the 4096 products stay different after the mask. That is far more
  // than the 256 colours a GIF map can hold, and the writer has to reduce them.
  for (uint32_t i = 0; i < 64 * 64; ++i) many.push_back(Opaque((i * 40503u) & 0xFFFFFF));
  BitmapHolder reduced(MakeBitmap(64, 64, many));
  ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
  ASSERT_TRUE(ZnGIFWriteBitmap(reduced.bitmap, stream, true, &count));
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  gif.assign(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  // All pixels are opaque, so no alpha is asked for.
  std::vector<uint32_t> theirs = PeerGif(folder, gif, false);
  ASSERT_EQ(theirs.size(), many.size());
  EXPECT_TRUE(SamePixels(theirs, many, 51)) << "within one step of the palette's colour cube";
}

// ---- The gdk-pixbuf GIF suite ------------------------------------------------------------

const char kSuite[] = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/gif-test-suite";

// frame_files and delays run in parallel, one entry per expected frame. No frame files means that
// the suite expects no picture.
struct SuiteCase {
  std::string input;
  uint32_t width = 0, height = 0;
  std::vector<std::string> frame_files;
  std::vector<uint32_t> delays;
};

// A .conf file: its input, size and frames with their pixel files and
// delays (hundredths of a second).
SuiteCase ReadConf(const std::string& path) {
  SuiteCase c;
  std::ifstream in(path);
  std::string line, section;
  // Pixel files and delays are kept under their section name and joined with the frame list only
  // at the end, so the sections may stand in any order in the file.
  std::map<std::string, std::string> files, delays;
  std::vector<std::string> frames;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      // Takes the name from between the brackets.
      section = line.substr(1, line.size() - 2);
      continue;
    }
    size_t equals = line.find(" = ");
    // A line without " = " becomes a key with an empty value.
    std::string key = line.substr(0, equals), value = equals == std::string::npos ? "" : line.substr(equals + 3);
    if (section == "config") {
      if (key == "input") c.input = value;
      if (key == "width") c.width = uint32_t(std::stoul(value));
      if (key == "height") c.height = uint32_t(std::stoul(value));
      if (key == "frames") {
        std::stringstream list(value);
        // Splits the list at its commas; the order there is the order of the expected frames.
        for (std::string frame; std::getline(list, frame, ',');) frames.push_back(frame);
      }
    } else if (key == "pixels") {
      files[section] = value;
    } else if (key == "delay") {
      delays[section] = value;
    }
  }
  for (const std::string& frame : frames) {
    c.frame_files.push_back(files[frame]);
    // A frame without a delay entry counts as 0.
    c.delays.push_back(delays.count(frame) ? uint32_t(std::stoul(delays[frame])) : 0);
  }
  return c;
}

std::vector<uint32_t> RgbaPixels(const Bytes& rgba) {
  std::vector<uint32_t> pixels;
  for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
    // The file holds R, G, B, A bytes, and the result is 0xAARRGGBB. The alpha is widened first
    // because shifting a byte of 128 or more by 24 would not fit a signed int.
    pixels.push_back(uint32_t(rgba[i + 3]) << 24 | rgba[i] << 16 | rgba[i + 1] << 8 | rgba[i + 2]);
  }
  return pixels;
}

// Where we differ from the suite's own decoder, and why.
enum class Difference { kNone, kRefusedByGiflib, kNotDrawn };

Difference KnownDifference(const std::string& input) {
  // giflib's decoder refuses images of zero width or height, a run of
  // codes that fills the table without a clear, and images without data.
  for (const char* refused : {"image-zero-width.gif", "image-zero-height.gif", "image-zero-size.gif", "max-codes.gif",
                              "no-data.gif"}) {
    // Matched by the full file name, and the test then requires the decode to fail. If the decoder
    // starts to accept such a file, the test reports it and the list has to change.
    if (input == refused) return Difference::kRefusedByGiflib;
  }
  // An image that does not lie wholly inside the screen is not drawn.
  if (input == "image-overlap-bg.gif") return Difference::kNotDrawn;
  return Difference::kNone;
}

TEST(GIFSuite, TheExpectedFramesAndDelays) {
  std::vector<std::string> confs;
  for (const auto& entry : std::filesystem::directory_iterator(kSuite)) {
    if (entry.path().extension() == ".conf") confs.push_back(entry.path());
  }
  // A directory is read in no fixed order; sorting makes failures come in the same order on each
  // run.
  std::sort(confs.begin(), confs.end());
  ASSERT_EQ(confs.size(), 83u) << "the gdk-pixbuf-tests suite is installed";
  for (const std::string& conf : confs) {
    SuiteCase c = ReadConf(conf);
    SCOPED_TRACE(c.input);
    // Decoded before the skip below, so files that the suite rejects still go through the loaders.
    OurPicture ours = DecodeWithLoaders(ReadFileBytes(std::string(kSuite) + "/" + c.input));
    // Files the suite rejects may fail or decode: only no crash counts.
    if (c.frame_files.empty()) continue;
    Difference difference = KnownDifference(c.input);
    if (difference == Difference::kRefusedByGiflib) {
      EXPECT_FALSE(ours.ok);
      continue;
    }
    ASSERT_TRUE(ours.ok) << "does not decode";
    EXPECT_EQ(ours.width, c.width);
    EXPECT_EQ(ours.height, c.height);
    if (difference == Difference::kNotDrawn) {
      // The left-out image is all that could have shown, so each frame stays clear.
      for (const auto& frame : ours.frames) EXPECT_TRUE(SamePixels(frame, std::vector<uint32_t>(frame.size(), 0)));
      continue;
    }
    // We give a frame for every image; the suite gives one for a run of
    // images shown together. Its frames are ours at the end of each run,
    // and its last frame is our last.
    size_t next = 0;
    // Each search starts after the last match, which keeps the order and uses none of our frames
    // twice. If the first expected frame matches our frame 0 and the next matches frame 3, frames
    // 1 and 2 were passed over as parts of a run.
    for (size_t i = 0; i < c.frame_files.size(); ++i) {
      std::vector<uint32_t> expected = RgbaPixels(ReadFileBytes(std::string(kSuite) + "/" + c.frame_files[i]));
      size_t found = next;
      while (found < ours.frames.size() && !SamePixels(ours.frames[found], expected)) ++found;
      if (found == ours.frames.size()) {
        // When an earlier match took our last frame, next is one past the end, and the minimum
        // steps back to a frame that can be shown in the message.
        ADD_FAILURE() << "frame " << i << " is none of ours from " << next << ": "
                      << SamePixels(ours.frames[std::min(next, ours.frames.size() - 1)], expected).message();
        break;
      }
      // The suite counts in hundredths of a second and we in milliseconds. The delay belongs to
      // the image that ends the run.
      EXPECT_EQ(ours.durations[found], c.delays[i] * 10) << "frame " << i;
      if (i + 1 == c.frame_files.size()) {
        // Without this check, extra frames after the last match would go unnoticed.
        EXPECT_EQ(found, ours.frames.size() - 1);
      }
      next = found + 1;
    }
  }
}

TEST(GIFSuite, DamagedFilesFailOrDecodeWithoutACrash) {
  const std::string root = "/usr/libexec/installed-tests/gdk-pixbuf/test-images/";
  int files = 0;
  for (const char* folder : {"fail", "randomly-modified"}) {
    for (const auto& entry : std::filesystem::directory_iterator(root + folder)) {
      // The result is ignored, because either outcome is allowed for a damaged file.
      DecodeWithLoaders(ReadFileBytes(entry.path()));
      ++files;
    }
  }
  // Guards against a pass over empty folders, where no file would have been tried.
  EXPECT_GT(files, 40);
}

}  // namespace
