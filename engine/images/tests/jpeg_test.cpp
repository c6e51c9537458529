// JPEG: baseline and progressive files made by cjpeg and jpegtran decoded
// and compared with djpeg's decode; EXIF orientations set by exiftool; ICC
// profiles split over APP2 markers; CMYK with and without an Adobe marker;
// our files read back by djpeg with their quality and density.
#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "colour_test_support.h"
#include "engine/engine_globals.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/color_transform.h"
#include "images/jpeg.h"
#include "peer_tools.h"

namespace {

// Writes a binary PPM for cjpeg: a text header, then red, green and blue for each pixel. Alpha is
// dropped, so the pixels should be opaque if they are to be compared later.
Bytes PpmOf(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  Bytes bytes = BytesOf("P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
  for (uint32_t pixel : pixels) {
    bytes.push_back(uint8_t(pixel >> 16));
    bytes.push_back(uint8_t(pixel >> 8));
    bytes.push_back(uint8_t(pixel));
  }
  return bytes;
}

// Red grows to the right and green downwards over a constant blue of 0x40, so mirrored, turned or
// shifted results all differ. Dividing by the width keeps the top below 255: with 37 columns the
// last red is 36 × 255 / 37 = 248.
std::vector<uint32_t> Gradient(uint32_t width, uint32_t height) {
  std::vector<uint32_t> pixels;
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) pixels.push_back(Opaque((x * 255 / width) << 16 | (y * 255 / height) << 8 | 0x40));
  }
  return pixels;
}

class JPEGTest : public testing::Test {
 protected:
  // A JPEG made by cjpeg from the pixels.
  Bytes Make(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels, const std::string& options = "") {
    // The same in.ppm is overwritten on each call, so the JPEG bytes have to be collected before
    // the next one, as the return below does.
    EXPECT_TRUE(WriteFileBytes(folder_ / "in.ppm", PpmOf(width, height, pixels)));
    return PeerOutput("cjpeg " + options + " " + (folder_ / "in.ppm"));
  }
  // djpeg's decode, transformed by pamflip when asked.
  PeerPicture Theirs(const Bytes& jpeg, const std::string& flip = "") {
    EXPECT_TRUE(WriteFileBytes(folder_ / "peer.jpg", jpeg));
    std::string command = "djpeg -pnm " + (folder_ / "peer.jpg");
    // The flip runs on decoded pixels in a pipe behind djpeg, so the peer's picture is never
    // compressed a second time.
    if (!flip.empty()) command += " | pamflip " + flip;
    PeerPicture picture = ParseNetpbm(PeerOutput(command));
    EXPECT_TRUE(picture.ok);
    return picture;
  }

  ScratchFolder folder_;
};

TEST_F(JPEGTest, BaselineProgressiveAndGreyMatchDjpeg) {
  // Neither 37 nor 23 is a multiple of 8, so the last blocks in both directions are only partly
  // picture and a decoder has to cut them off.
  const std::vector<uint32_t> pixels = Gradient(37, 23);
  Bytes baseline = Make(37, 23, pixels, "-quality 85");
  ASSERT_TRUE(WriteFileBytes(folder_ / "baseline.jpg", baseline));
  // jpegtran rearranges the stored coefficients without decoding them, so this file holds the same
  // picture as the baseline one in progressive scans.
  Bytes progressive = PeerOutput("jpegtran -progressive " + (folder_ / "baseline.jpg"));
  // Sampling 1x1 keeps colour at full resolution, a case the files made with the default options
  // do not cover.
  Bytes made_progressive = Make(37, 23, pixels, "-quality 60 -progressive -sample 1x1");
  Bytes grey = Make(37, 23, pixels, "-grayscale");
  for (const Bytes* jpeg : {&baseline, &progressive, &made_progressive, &grey}) {
    OurPicture ours = DecodeWithLoaders(*jpeg);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatJPEG);
    ASSERT_EQ(ours.frames.size(), 1u);
    EXPECT_EQ(ours.width, 37u);
    EXPECT_FALSE(ours.has_transparency[0]);
    PeerPicture theirs = Theirs(*jpeg);
    EXPECT_TRUE(SamePixels(ours.frames[0], theirs.pixels));
  }
  // Makes sure that jpegtran produced something different, as otherwise the progressive case would
  // only repeat the baseline one.
  EXPECT_NE(progressive, baseline);
}

// The -n option makes exiftool take the orientation as a number, and the file is changed in place
// without a backup copy. A failed ASSERT here returns from this helper only: the test that called
// it goes on.
void SetOrientation(const ScratchFolder& folder, const std::string& file, int orientation) {
  ASSERT_EQ(RunPeer("exiftool -q -n -overwrite_original -Orientation=" + std::to_string(orientation) + " " +
                    (folder / file)),
            0);
}

TEST_F(JPEGTest, EveryEXIFOrientation) {
  // Indexed by the orientation value itself, so entry 0 is there only as padding and entry 1 means
  // no change. The steps apply from left to right: for 6 the rows are reversed first and the
  // result transposed, which together make a quarter turn clockwise.
  const char* flips[9] = {"",
                          "",
                          "-xform=leftright",
                          "-xform=leftright,topbottom",
                          "-xform=topbottom",
                          "-xform=transpose",
                          "-xform=topbottom,transpose",
                          "-xform=leftright,topbottom,transpose",
                          "-xform=leftright,transpose"};
  const Bytes plain = Make(16, 8, Gradient(16, 8), "-quality 95");
  for (int orientation = 1; orientation <= 8; ++orientation) {
    SCOPED_TRACE(orientation);
    ASSERT_TRUE(WriteFileBytes(folder_ / "o.jpg", plain));
    SetOrientation(folder_, "o.jpg", orientation);
    Bytes oriented = ReadFileBytes(folder_ / "o.jpg");
    OurPicture ours = DecodeWithLoaders(oriented);
    ASSERT_TRUE(ours.ok);
    // Values 5 to 8 include a transpose, so width and height change places and 16 × 8 becomes 8 ×
    // 16.
    bool turned = orientation >= 5;
    EXPECT_EQ(ours.width, turned ? 8u : 16u);
    EXPECT_EQ(ours.height, turned ? 16u : 8u);
    // The peer decodes the file without the orientation tag and pamflip then moves the pixels, so
    // the expected picture does not depend on how djpeg treats EXIF.
    PeerPicture theirs = Theirs(plain, flips[orientation]);
    EXPECT_EQ(theirs.width, ours.width);
    EXPECT_TRUE(SamePixels(ours.frames[0], theirs.pixels));
  }
}

TEST_F(JPEGTest, OrientationSixTurnsAQuarterClockwise) {
  // White all over except for a black square of 8 × 8 pixels in rows 42 to 49 at the left edge,
  // which shows where that corner ends up.
  std::vector<uint32_t> pixels(100 * 50, Opaque(0xFFFFFF));
  for (uint32_t x = 0; x < 8; ++x) {
    for (uint32_t y = 42; y < 50; ++y) pixels[y * 100 + x] = Opaque(0);  // bottom-left corner black
  }
  ASSERT_TRUE(WriteFileBytes(folder_ / "six.jpg", Make(100, 50, pixels, "-quality 95")));
  SetOrientation(folder_, "six.jpg", 6);
  OurPicture ours = DecodeWithLoaders(ReadFileBytes(folder_ / "six.jpg"));
  ASSERT_TRUE(ours.ok);
  EXPECT_EQ(ours.width, 50u);
  EXPECT_EQ(ours.height, 100u);
  // The sample lies at row 2, column 2 of the turned picture, which is 50 wide, inside the black
  // square and away from its edges. Column 47 of the same row must be white. The bounds 40 and 200
  // leave room for JPEG losses.
  EXPECT_LT(ours.frames[0][2 * 50 + 2] & 0xFF, 40u) << "the bottom-left corner went to the top left";
  EXPECT_GT(ours.frames[0][2 * 50 + 47] & 0xFF, 200u);
}

// The JPEG with a marker inserted right after its start-of-image.
Bytes WithMarker(const Bytes& jpeg, uint8_t marker, const Bytes& body) {
  // The start-of-image marker is the first two bytes and has to stay in front, so the new marker
  // goes in after them.
  Bytes out(jpeg.begin(), jpeg.begin() + 2);
  out.push_back(0xFF);
  out.push_back(marker);
  // A marker's length includes its own two bytes, so a body of 14 is written as 16. The field has
  // 16 bits, which limits a body to 65533 bytes.
  const size_t length = body.size() + 2;
  out.push_back(uint8_t(length >> 8));
  out.push_back(uint8_t(length));
  for (uint8_t b : body) out.push_back(b);
  for (size_t i = 2; i < jpeg.size(); ++i) out.push_back(jpeg[i]);
  return out;
}

TEST_F(JPEGTest, AnXMPMarkerBeforeTheEXIFOneHidesTheOrientation) {
  ASSERT_TRUE(WriteFileBytes(folder_ / "x.jpg", Make(16, 8, Gradient(16, 8))));
  SetOrientation(folder_, "x.jpg", 6);
  // The terminating zero belongs to the identifier, and it has to be added to a std::string
  // because a plain literal would end before it.
  Bytes xmp = BytesOf(std::string("http://ns.adobe.com/xap/1.0/") + '\0' + "<x:xmpmeta/>");
  // The new marker lands directly after the start and so comes before the EXIF marker that
  // exiftool wrote.
  OurPicture ours = DecodeWithLoaders(WithMarker(ReadFileBytes(folder_ / "x.jpg"), 0xE1, xmp));
  ASSERT_TRUE(ours.ok);
  // Applying orientation 6 would have made the picture 8 wide.
  EXPECT_EQ(ours.width, 16u) << "only the first APP1 marker is examined";
  // A damaged EXIF block is ignored; the picture still loads.
  Bytes damaged = BytesOf(std::string("Exif\0\0MM\0\x2A\0\0\0\x7F", 14));
  // The damaged block names offset 0x7F, 127, for its directory, but the TIFF part is only 8 bytes
  // long.
  OurPicture still = DecodeWithLoaders(WithMarker(Make(16, 8, Gradient(16, 8)), 0xE1, damaged));
  ASSERT_TRUE(still.ok);
  EXPECT_EQ(still.width, 16u);
}

// The body of an ICC marker is the name with its zero, the sequence number counted from 1, the
// number of parts, and then this part's bytes.
Bytes ICCMarker(uint8_t sequence, uint8_t count, const Bytes& part) {
  Bytes body = BytesOf(std::string("ICC_PROFILE") + '\0');
  body.push_back(sequence);
  body.push_back(count);
  for (uint8_t b : part) body.push_back(b);
  return body;
}

TEST_F(JPEGTest, AProfileSplitOverThreeMarkersIsJoinedInSequence) {
  const char* failure = nullptr;
  // The comparison needs colour management to be working, so the test stops here with the reason
  // if it is not.
  ASSERT_TRUE(ZnColorManagementIsAvailable(&failure)) << failure;
  const Bytes plain = Make(16, 8, Gradient(16, 8), "-quality 95");
  const Bytes profile = LinearProfile();
  // The division rounds down. The third part runs to the end of the profile and so takes up any
  // remainder.
  const size_t third = profile.size() / 3;
  const Bytes parts[3] = {Bytes(profile.begin(), profile.begin() + long(third)),
                          Bytes(profile.begin() + long(third), profile.begin() + long(2 * third)),
                          Bytes(profile.begin() + long(2 * third), profile.end())};
  // Inserted after the start, so that they come in the order 2, 1, 3.
  Bytes jpeg = WithMarker(WithMarker(WithMarker(plain, 0xE2, ICCMarker(3, 3, parts[2])), 0xE2, ICCMarker(1, 3, parts[0])),
                          0xE2, ICCMarker(2, 3, parts[1]));
  OurPicture ours = DecodeWithLoaders(jpeg);
  ASSERT_TRUE(ours.ok);
  PeerPicture theirs = Theirs(plain);
  // The expected pixels are djpeg's decode sent through the whole profile, so the parts must have
  // been joined in the order 1, 2, 3.
  EXPECT_TRUE(SamePixels(ours.frames[0], ThroughProfile(profile, theirs.pixels)));
  // Shows that the profile really changes this picture by more than 2. Otherwise the check above
  // could pass with the profile ignored.
  EXPECT_FALSE(SamePixels(ours.frames[0], theirs.pixels, 2));

  // The second part is labelled 1 again, so the sequence numbers are 1, 1, 3 and number 2 is
  // absent although the count says three.
  Bytes duplicated = WithMarker(WithMarker(WithMarker(plain, 0xE2, ICCMarker(3, 3, parts[2])), 0xE2,
                                           ICCMarker(1, 3, parts[0])),
                                0xE2, ICCMarker(1, 3, parts[1]));
  OurPicture unmanaged = DecodeWithLoaders(duplicated);
  ASSERT_TRUE(unmanaged.ok);
  EXPECT_TRUE(SamePixels(unmanaged.frames[0], theirs.pixels)) << "a duplicated sequence number drops the profile";
}

TEST(JPEGMarkers, TheEXIFReaderChecksEveryOffset) {
  // Puts the six-byte EXIF identifier in front of a TIFF block. The length is given because the
  // literal contains zeros, and offsets inside the block count from after this identifier.
  auto exif = [](std::vector<uint8_t> tiff) {
    Bytes data = BytesOf(std::string("Exif\0\0", 6));
    data.insert(data.end(), tiff.begin(), tiff.end());
    return data;
  };
  uint32_t orientation = 0;
  // Big-endian, one IFD at 8 with two entries: 0x0100, then 0x0112 = 3.
  Bytes good = exif({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 2, 1, 0, 0, 3, 0, 0, 0, 1, 0, 9, 0, 0,
                     1, 0x12, 0, 3, 0, 0, 0, 1, 0, 3, 0, 0});
  ASSERT_TRUE(ZnJPEGReadExifOrientation({good.data(), uint32_t(good.size())}, &orientation));
  // The reader has to step over the first entry, whose value is 9, and take the 3 from the entry
  // with tag 0x0112.
  EXPECT_EQ(orientation, 3u);
  // The same structure with the low byte first: a single entry, tag 0x0112, with the value 6.
  Bytes little = exif({'I', 'I', 42, 0, 8, 0, 0, 0, 1, 0, 0x12, 1, 3, 0, 1, 0, 0, 0, 6, 0, 0, 0});
  ASSERT_TRUE(ZnJPEGReadExifOrientation({little.data(), uint32_t(little.size())}, &orientation));
  EXPECT_EQ(orientation, 6u);
  // Two entries need 24 bytes after the count and now only 21 are left, so the second one would be
  // read past the end.
  Bytes cut(good.begin(), good.end() - 3);
  EXPECT_FALSE(ZnJPEGReadExifOrientation({cut.data(), uint32_t(cut.size())}, &orientation)) << "entries past the end";
  // The directory offset is 0xFFFFFFF0. Adding 16 to it in 32 bits gives 0, so a bounds check that
  // adds first would accept it.
  Bytes far = exif({'M', 'M', 0, 42, 0xFF, 0xFF, 0xFF, 0xF0, 0, 0, 0, 0});
  EXPECT_FALSE(ZnJPEGReadExifOrientation({far.data(), uint32_t(far.size())}, &orientation)) << "no wrap-around";
  // The TIFF header must carry 42 after the byte order mark, and 43 is refused even though the
  // rest is well formed.
  Bytes not_42 = exif({'M', 'M', 0, 43, 0, 0, 0, 8, 0, 0});
  EXPECT_FALSE(ZnJPEGReadExifOrientation({not_42.data(), uint32_t(not_42.size())}, &orientation));
  // A valid directory with no entries has no orientation to report, so the result is false here
  // too.
  Bytes none = exif({'M', 'M', 0, 42, 0, 0, 0, 8, 0, 0});
  EXPECT_FALSE(ZnJPEGReadExifOrientation({none.data(), uint32_t(none.size())}, &orientation));
}

// A CMYK JPEG of one value in all four channels, with or without the Adobe
// marker, written through libjpeg.
Bytes CMYKOf(uint8_t value, bool adobe) {
  jpeg_compress_struct info = {};
  jpeg_error_mgr errors;
  // The error handler has to be set before jpeg_create_compress, which may already report errors
  // through it.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  // Starting with a null pointer and size 0 makes libjpeg allocate the output buffer itself, and
  // the caller then has to free it.
  unsigned char* bytes = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&info, &bytes, &size);
  info.image_width = 8;
  info.image_height = 8;
  info.input_components = 4;
  info.in_color_space = JCS_CMYK;
  // The defaults depend on in_color_space, so they come after it is set.
  jpeg_set_defaults(&info);
  jpeg_set_colorspace(&info, JCS_CMYK);
  // Choosing the CMYK colour space switches the Adobe marker on, so the setting has to be
  // overridden after that call and not before.
  info.write_Adobe_marker = adobe ? TRUE : FALSE;
  jpeg_set_quality(&info, 100, TRUE);
  jpeg_start_compress(&info, TRUE);
  // One row of 8 pixels with 4 samples serves for all 8 lines. libjpeg expects as many lines as
  // image_height before it can finish.
  std::vector<JSAMPLE> row(8 * 4, value);
  for (int y = 0; y < 8; ++y) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&info, rows, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  // The pointer and size are final only after jpeg_finish_compress. The bytes are copied before
  // the buffer is freed.
  Bytes jpeg(bytes, bytes + size);
  free(bytes);
  return jpeg;
}

TEST(JPEGReading, CMYKWithAndWithoutAnAdobeMarker) {
  // With an Adobe marker the samples are taken as inverted, so 255 means no ink and gives white.
  // Without it 255 is full ink and gives black, and 0 is the other way round in both cases.
  struct Case {
    uint8_t stored;
    bool adobe;
    uint32_t pixel;
  } cases[] = {{255, true, Opaque(0xFFFFFF)}, {0, true, Opaque(0)}, {255, false, Opaque(0)}, {0, false, Opaque(0xFFFFFF)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.stored) << (c.adobe ? " with" : " without") << " the Adobe marker");
    OurPicture ours = DecodeWithLoaders(CMYKOf(c.stored, c.adobe));
    ASSERT_TRUE(ours.ok);
    EXPECT_TRUE(SamePixels(ours.frames[0], std::vector<uint32_t>(64, c.pixel), 1));
  }
}

TEST(JPEGReading, ATruncatedFileDecodesWhatItHasAndDamageFails) {
  ScratchFolder folder;
  // Noise, so that the scan is most of the file.
  std::vector<uint32_t> noise;
  // The product wraps around at 32 bits and the shift keeps its upper 24, which scatters
  // neighbouring pixels over all colours while giving the same picture on each run.
  for (uint32_t i = 0; i < 64 * 64; ++i) noise.push_back(Opaque((i * 2654435761u) >> 8));
  ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", PpmOf(64, 64, noise)));
  Bytes jpeg = PeerOutput("cjpeg " + (folder / "in.ppm"));
  // Noise compresses badly, so half of the bytes ends well inside the scan, after the headers that
  // give the size.
  Bytes truncated(jpeg.begin(), jpeg.begin() + long(jpeg.size() / 2));
  OurPicture half = DecodeWithLoaders(truncated);
  ASSERT_TRUE(half.ok);
  // The frame keeps its full 64 × 64 size even though the data for part of it is absent.
  EXPECT_EQ(half.frames[0].size(), 64u * 64u);
  // Twenty bytes hold the start marker and the JFIF block (2 + 18) but no frame header, so no size
  // is known and decoding has to fail.
  Bytes header_only(jpeg.begin(), jpeg.begin() + 20);
  EXPECT_FALSE(DecodeWithLoaders(header_only).ok);
  EXPECT_FALSE(DecodeWithLoaders(Bytes{0xFF, 0xD8, 0xFF, 0xC9, 0, 2, 0, 0, 0, 0}).ok) << "an arithmetic-coding frame";
}

// Writes through a memory stream and returns a copy of the result. metadata may be null, which is
// used for files without a density.
Bytes WriteJPEG(const ZnImageBitmap* bitmap, const ZnImageMetadata* metadata) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnJPEGWriteBitmap(bitmap, metadata, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  // Taking the buffer also closes the stream, so there is no separate close. The buffer now
  // belongs to this function, which copies it and then frees it.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(count, length);
  Bytes jpeg(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return jpeg;
}

// The quantisation tables of a JPEG (the bodies of its DQT markers).
Bytes Tables(const Bytes& jpeg) {
  Bytes tables;
  // Walks from marker to marker, starting after the two bytes of start-of-image. It stops when a
  // position does not hold 0xFF or fewer than four bytes are left.
  for (size_t at = 2; at + 4 <= jpeg.size() && jpeg[at] == 0xFF;) {
    uint8_t marker = jpeg[at + 1];
    size_t length = size_t(jpeg[at + 2]) << 8 | jpeg[at + 3];
    // The body starts four bytes after the marker, behind its two length bytes. It ends at at + 2
    // + length, since the length counts itself but not the marker.
    if (marker == 0xDB) tables.insert(tables.end(), jpeg.begin() + long(at) + 4, jpeg.begin() + long(at + 2 + length));
    // After the start-of-scan marker comes compressed data, which has no lengths to step by.
    if (marker == 0xDA) break;
    at += 2 + length;
  }
  return tables;
}

TEST_F(JPEGTest, DjpegReadsOursAtTheQualityAndDensity) {
  const std::vector<uint32_t> pixels = Gradient(40, 30);
  BitmapHolder bitmap(MakeBitmap(40, 30, pixels));
  // The quality is an engine global that other tests also write with, so it is saved here and put
  // back further down.
  const uint16_t saved = Znjpegquality;
  Znjpegquality = 60;
  // JFIF holds densities as whole numbers, so 300.7 is cut to 300 in the header bytes, and the
  // decoder below reports 300.0.
  ZnImageMetadata metadata = {kZnImageMetadataHasDensity, 300.7};
  Bytes jpeg = WriteJPEG(bitmap.bitmap, &metadata);
  // The JFIF header: units 1 (dots per inch), 300 across and down.
  ASSERT_GT(jpeg.size(), 20u);
  EXPECT_EQ(std::memcmp(jpeg.data() + 6, "JFIF", 5), 0);
  EXPECT_EQ(jpeg[13], 1);
  EXPECT_EQ(jpeg[14] << 8 | jpeg[15], 300);
  EXPECT_EQ(jpeg[16] << 8 | jpeg[17], 300);
  // cjpeg at quality 60 gives the reference, so equal tables show that the engine's quality number
  // means the same as libjpeg's.
  EXPECT_EQ(Tables(jpeg), Tables(Make(40, 30, pixels, "-quality 60 -baseline"))) << "the tables of quality 60";
  PeerPicture theirs = Theirs(jpeg);
  EXPECT_TRUE(SamePixels(theirs.pixels, pixels, 16));
  OurPicture back = DecodeWithLoaders(jpeg);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.metadata.density, 300.0);
  EXPECT_TRUE(SamePixels(back.frames[0], theirs.pixels));

  // Quality 0 goes to the library as 0, which takes it as its lowest.
  Znjpegquality = 0;
  Bytes zero = WriteJPEG(bitmap.bitmap, nullptr);
  Znjpegquality = 1;
  // The whole files must be equal, which shows that quality 0 gives the same result as 1.
  EXPECT_EQ(zero, WriteJPEG(bitmap.bitmap, nullptr));
  Znjpegquality = saved;

  // 0.5 dpi truncates to 0: no density is written.
  ZnImageMetadata half = {kZnImageMetadataHasDensity, 0.5};
  Bytes none = WriteJPEG(bitmap.bitmap, &half);
  // Unit 0 in JFIF means that no real density is known, only an aspect ratio, so the decoder below
  // sets no metadata flag.
  EXPECT_EQ(none[13], 0);
  OurPicture unknown = DecodeWithLoaders(none);
  ASSERT_TRUE(unknown.ok);
  EXPECT_EQ(unknown.metadata.flags, 0u);
}

TEST(Orientation, EachValueTurnsOrMirrors) {
  // 3 × 2: 1 2 3 / 4 5 6.
  struct Case {
    uint32_t orientation;
    uint32_t width;
    std::vector<uint32_t> pixels;
  } cases[] = {{1, 3, {1, 2, 3, 4, 5, 6}}, {2, 3, {3, 2, 1, 6, 5, 4}}, {3, 3, {6, 5, 4, 3, 2, 1}},
               {4, 3, {4, 5, 6, 1, 2, 3}}, {5, 2, {1, 4, 2, 5, 3, 6}}, {6, 2, {4, 1, 5, 2, 6, 3}},
               {7, 2, {6, 3, 5, 2, 4, 1}}, {8, 2, {3, 6, 2, 5, 1, 4}}, {9, 3, {1, 2, 3, 4, 5, 6}}};
  for (const Case& c : cases) {
    // The orientation is applied to the bitmap in place, so each case starts from a new one.
    BitmapHolder bitmap(MakeBitmap(3, 2, {Opaque(1), Opaque(2), Opaque(3), Opaque(4), Opaque(5), Opaque(6)}));
    ASSERT_TRUE(ZnImageBitmapApplyOrientation(c.orientation, bitmap.bitmap));
    EXPECT_EQ(bitmap->width, c.width) << c.orientation;
    // The stride has to follow the new width: for a turned picture it goes from 3 × 4 = 12 to 2 ×
    // 4 = 8 bytes, and rows would be read from the wrong place if it stayed.
    EXPECT_EQ(bitmap->stride, c.width * 4);
    std::vector<uint32_t> expected;
    for (uint32_t v : c.pixels) expected.push_back(Opaque(v));
    EXPECT_EQ(PixelsOf(bitmap.bitmap), expected) << c.orientation;
  }
}

}  // namespace
