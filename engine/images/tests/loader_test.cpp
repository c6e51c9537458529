// Sniffing formats, the loader base's steps, and streams that cannot move.
#include <cstring>

#include "foundation/string.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/loader.h"
#include "images/png.h"
#include "peer_tools.h"

namespace {

// Runs the sniffer over a copy of the bytes in a data stream and returns the format. A failed
// sniff comes back as 99, and r_sniffed tells the two outcomes apart. The stream position is
// checked on success but not after a failure.
uint32_t SniffBytes(const Bytes& bytes, bool* r_sniffed = nullptr) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForData(bytes.data(), uint32_t(bytes.size()), &stream));
  uint32_t format = 99;
  bool sniffed = ZnImageLoaderSniff(stream, &format);
  if (r_sniffed != nullptr) *r_sniffed = sniffed;
  // The stream stands where it stood.
  if (sniffed) {
    EXPECT_EQ(ZnSHandleTell(stream), 0);
  }
  ZnSHandleClose(stream);
  return sniffed ? format : 99;
}

// Pads with 'x' up to size and never cuts, since the larger of the two lengths wins. The default
// of 64 gives a short signature enough bytes for the picture test to run as well.
Bytes Padded(std::string text, size_t size = 64) {
  text.resize(std::max(text.size(), size), 'x');
  return BytesOf(text);
}

TEST(Sniffing, TheTableInItsOrder) {
  struct Case {
    Bytes bytes;
    uint32_t format;
  } cases[] = {
      {Padded("GIF87a"), kZnImageFormatGIF},
      {Padded("GIF89a"), kZnImageFormatGIF},
      {Padded("GIF88a"), kZnImageFormatUnknown},
      {Padded("\x89PNG\r\n\x1a\n"), kZnImageFormatPNG},
      {Padded("\xFF\xD8\xFF\xE0"), kZnImageFormatJPEG},
      {Padded("BM"), kZnImageFormatBMP},
      {Padded("#define x_width 3"), kZnImageFormatXBM},
      {Padded("#default"), kZnImageFormatUnknown},
      {Padded("/* XPM */"), kZnImageFormatXPM},
      {Padded("/* XBM */"), kZnImageFormatUnknown},
      {Padded("P1\n"), kZnImageFormatNetPBM},
      {Padded("P6\n"), kZnImageFormatNetPBM},
      {Padded("P7\n"), kZnImageFormatUnknown},
      {Padded("P0\n"), kZnImageFormatUnknown},
      {Padded("hello"), kZnImageFormatUnknown},
      // 8 to 43 bytes: no picture test can succeed.
      {BytesOf("BMxxxxxxxx"), kZnImageFormatBMP},
  };
  for (const Case& c : cases) {
    // The message copies the first 8 bytes, so a case added to the table must hold at least 8.
    EXPECT_EQ(SniffBytes(c.bytes), c.format) << std::string(c.bytes.begin(), c.bytes.begin() + 8);
  }
  bool sniffed = true;
  // The signature is a good GIF89a, but with 7 bytes the sniff itself fails instead of reporting
  // an unknown format.
  SniffBytes(BytesOf("GIF89a!"), &sniffed);
  EXPECT_FALSE(sniffed) << "fewer than 8 bytes";
}

TEST(Sniffing, ThePictureTestRunsBeforeBMP) {
  // These bytes carry both signatures, BM at 0 and EMF at 40, so the result depends purely on
  // which test runs first.
  Bytes emf = Padded("BM", 80);
  std::memcpy(emf.data() + 40, " EMF", 4);
  emf[72] = 100;
  emf[76] = 50;
  EXPECT_EQ(SniffBytes(emf), kZnImageFormatPicture);

  Bytes placeable = Padded("", 64);
  // The 16-bit fields are little-endian: 100 at offset 10, 50 at offset 12 and 144 units an inch
  // at offset 14. In points that is 100 × 72 / 144 = 50 wide and 50 × 72 / 144 = 25 high.
  const uint8_t header[16] = {0xD7, 0xCD, 0xC6, 0x9A, 0, 0, 0, 0, 0, 0, 100, 0, 50, 0, 144, 0};
  std::memcpy(placeable.data(), header, sizeof header);
  EXPECT_EQ(SniffBytes(placeable), kZnImageFormatPicture);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(placeable.data(), uint32_t(placeable.size()), &stream));
  uint32_t width = 0, height = 0;
  ASSERT_TRUE(ZnImageLoaderIsMetafile(stream, &width, &height));
  EXPECT_EQ(width, 50u) << "100 units at 144 a inch are 50 points";
  EXPECT_EQ(height, 25u);
  EXPECT_EQ(ZnSHandleTell(stream), 0);
  ZnSHandleClose(stream);

  // A PICT after a 512-byte header: the test leaves the stream after it.
  Bytes pict(600, 0);
  // These fields are big-endian and the height comes before the width: 20 at offset 6, 30 at
  // offset 8.
  const uint8_t frame[14] = {0, 0, 0, 0, 0, 0, 0, 20, 0, 30, 0x00, 0x11, 0x02, 0xFF};
  std::memcpy(pict.data() + 512, frame, sizeof frame);
  ASSERT_TRUE(ZnSHandleCreateForData(pict.data(), uint32_t(pict.size()), &stream));
  ASSERT_TRUE(ZnImageLoaderIsMetafile(stream, &width, &height));
  EXPECT_EQ(width, 30u);
  EXPECT_EQ(height, 20u);
  EXPECT_EQ(ZnSHandleTell(stream), 512);
  ZnSHandleClose(stream);
  // SniffBytes also expects the stream at 0 afterwards, so the sniffer has to undo the move to 512
  // that the picture test makes when called directly.
  EXPECT_EQ(SniffBytes(pict), kZnImageFormatPicture);
}

// Encodes a 2 by 2 picture whose last pixel is fully transparent, so the tests that decode it can
// check alpha as well as colour.
Bytes SmallPNG() {
  BitmapHolder bitmap(MakeBitmap(2, 2, {Opaque(0xFF0000), Opaque(0x00FF00), Opaque(0x0000FF), 0}));
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnPNGWriteBitmap(bitmap.bitmap, nullptr, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  // Taking the buffer also ends the stream, so no close follows. The buffer now belongs to the
  // caller, who copies it and frees it with ZnMemoryDeallocate.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(length, count);
  Bytes png(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return png;
}

TEST(Loaders, SniffingLeavesTheBytesToReadAgainAndFramesAreTakenOnce) {
  Bytes png = SmallPNG();
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(png.data(), uint32_t(png.size()), &stream));
  uint32_t format = 0;
  ASSERT_TRUE(ZnImageLoaderSniff(stream, &format));
  uint8_t first[8];
  ASSERT_EQ(ZnSHandleReadExactly(first, 8, stream), kZnSHandleStatusOk);
  EXPECT_EQ(std::memcmp(first, png.data(), 8), 0);
  // The read above moved the stream past the signature. Without going back, the loader's own sniff
  // would start at byte 8 and miss it.
  ASSERT_EQ(ZnSHandleSeekAbsolute(stream, 0), kZnSHandleStatusOk);

  ZnImageLoader* loader = nullptr;
  ASSERT_TRUE(ZnImageLoaderCreateForStream(stream, &loader));
  EXPECT_EQ(loader->GetFormatId(), kZnImageFormatPNG);
  EXPECT_EQ(loader->GetStream(), stream);
  uint32_t width = 0, height = 0, count = 0;
  ASSERT_TRUE(loader->GetGeometry(&width, &height));
  EXPECT_EQ(width, 2u);
  ASSERT_TRUE(loader->GetFrameCount(&count));
  EXPECT_EQ(count, 1u);
  ZnStringRef name = nullptr;
  ASSERT_TRUE(loader->GetName(&name));
  // A PNG without a name still succeeds and hands out an empty string, which the caller must
  // release like any other.
  EXPECT_EQ(ZnStringGetLength(name), 0u);
  ZnValueRelease(name);
  // Starting from -1 shows that the call really writes 0 and does not just leave the outputs
  // alone.
  int32_t hot_x = -1, hot_y = -1;
  ASSERT_TRUE(loader->GetHotSpot(&hot_x, &hot_y));
  EXPECT_EQ(hot_x, 0);

  ZnImageFrame* frames = nullptr;
  ASSERT_TRUE(loader->TakeFrames(&frames, &count));
  ASSERT_EQ(count, 1u);
  // Pixel 3 is row 1, column 1 of the 2 by 2 picture, and the top byte of a pixel is its alpha.
  EXPECT_EQ(frames[0].bitmap->pixels[3] >> 24, 0u) << "the hole is transparent";
  EXPECT_EQ(frames[0].duration, 0u);
  ZnImageBitmapArrayFree(frames, count);
  // The second take decodes nothing and hands over nothing.
  ASSERT_TRUE(loader->TakeFrames(&frames, &count));
  // The variable still held the array freed above, so null here proves that the second take
  // overwrote its outputs.
  EXPECT_EQ(frames, nullptr);
  EXPECT_EQ(count, 0u);
  // The loader still refers to the stream and does not own it, so it goes first and the test
  // closes the stream itself.
  delete loader;
  ZnSHandleClose(stream);
}

TEST(Loaders, AFailedStepIsFinal) {
  Bytes png = SmallPNG();
  // Half the file keeps the signature, so creating the loader succeeds and the failure appears
  // when the frames are decoded.
  png.resize(png.size() / 2);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(png.data(), uint32_t(png.size()), &stream));
  ZnImageLoader* loader = nullptr;
  ASSERT_TRUE(ZnImageLoaderCreateForStream(stream, &loader));
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  EXPECT_FALSE(loader->TakeFrames(&frames, &count));
  int64_t where = ZnSHandleTell(stream);
  EXPECT_FALSE(loader->TakeFrames(&frames, &count));
  EXPECT_EQ(ZnSHandleTell(stream), where) << "an invalid loader does not read again";
  delete loader;
  ZnSHandleClose(stream);

  Bytes picture = Padded("", 64);
  const uint8_t key[4] = {0xD7, 0xCD, 0xC6, 0x9A};
  std::memcpy(picture.data(), key, 4);
  ASSERT_TRUE(ZnSHandleCreateForData(picture.data(), uint32_t(picture.size()), &stream));
  // The four key bytes make this sniff as a picture, a known format for which creation still
  // fails. The stream stays with the caller, who closes it below.
  EXPECT_FALSE(ZnImageLoaderCreateForStream(stream, &loader)) << "pictures have no loader";
  EXPECT_FALSE(ZnImageLoaderCreate(stream, 42, &loader));
  ZnSHandleClose(stream);
}

// A stream that reads forward only, like a pipe.
struct ForwardOnly {
  // Borrowed: the bytes must outlive the stream that reads through this struct.
  const Bytes* bytes;
  size_t at = 0;
};

// Copies what is left, up to size. With 4 bytes left, a read of 10 delivers 4 and reports the end;
// a read of exactly 4 reports Ok, and the next one delivers 0 with the end.
int32_t ForwardRead(void* context, void* buffer, uint32_t size, uint32_t* r_count) {
  auto* forward = static_cast<ForwardOnly*>(context);
  size_t count = std::min<size_t>(size, forward->bytes->size() - forward->at);
  std::memcpy(buffer, forward->bytes->data() + forward->at, count);
  forward->at += count;
  *r_count = uint32_t(count);
  return count < size ? kZnSHandleStatusEnd : kZnSHandleStatusOk;
}
int64_t ForwardTell(void* context) { return int64_t(static_cast<ForwardOnly*>(context)->at); }
int32_t CannotSeek(void*, int64_t) { return 2; }

TEST(Loaders, AStreamThatCannotMoveGetsItsBytesPutBack) {
  Bytes png = SmallPNG();
  ForwardOnly forward = {&png};
  static const ZnSHandleCallbacks kCallbacks = {ForwardRead, ForwardTell, CannotSeek, CannotSeek};
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&kCallbacks, &forward, &stream));
  ZnImageLoader* loader = nullptr;
  // Creating the loader sniffs first, which uses up bytes that this stream cannot seek back to.
  // Decoding works only if those bytes are served again.
  ASSERT_TRUE(ZnImageLoaderCreateForStream(stream, &loader));
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(loader->TakeFrames(&frames, &count));
  EXPECT_EQ(frames[0].bitmap->pixels[0], Opaque(0xFF0000));
  ZnImageBitmapArrayFree(frames, count);
  delete loader;
  ZnSHandleClose(stream);
}

}  // namespace
