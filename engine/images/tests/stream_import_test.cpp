// Importing pictures from streams: the formats kept as their compressed
// bytes (a picture measured before its bytes are read, a PICT's file header
// left out), the decoded formats with their hot spot and name, a netpbm
// picture's mask, streams that cannot move, and the failures.
#include <cstring>
#include <string>
#include <vector>

#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/gif.h"
#include "images/loader.h"
#include "images/netpbm.h"
#include "images/png.h"
#include "images/stream_import.h"
#include "peer_tools.h"

namespace {

// A failed import can leave an error pending. Catching hands over a reference that must be
// released; left alone, the error would still be pending in the next case.
void DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

Bytes PngBytes(uint32_t width, uint32_t height) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  // Scattered colours keep the PNG from compressing to almost nothing. The pipe test needs far
  // more bytes than one read gives.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = Opaque(uint32_t(i * 2654435761u) & 0xFFFFFF);
  BitmapHolder bitmap(MakeBitmap(width, height, pixels));
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnPNGWriteBitmap(bitmap.bitmap, nullptr, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  // This hands over the buffer and closes the stream in one step, so there is no separate close,
  // and the buffer is freed below.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  Bytes png(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return png;
}

// A 1 × 1 GIF of two frames.
Bytes TwoFrameGif() {
  Bytes gif = BytesOf("GIF89a");
  const uint8_t rest[] = {0x01, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00,
                          0x21, 0xf9, 0x04, 0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00,
                          0x01, 0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x21, 0xf9, 0x04,
                          0x00, 0x0a, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01,
                          0x00, 0x00, 0x02, 0x02, 0x4c, 0x01, 0x00, 0x3b};
  gif.insert(gif.end(), rest, rest + sizeof rest);
  return gif;
}

// A placeable metafile header: the box and the units per inch, padded to 64.
Bytes Placeable(int16_t left, int16_t top, int16_t right, int16_t bottom, uint16_t inch) {
  Bytes bytes(64, 0);
  const uint8_t key[4] = {0xD7, 0xCD, 0xC6, 0x9A};
  std::memcpy(bytes.data(), key, 4);
  // Values go in low byte first.
  auto put16 = [&](size_t at, uint16_t value) {
    bytes[at] = uint8_t(value);
    bytes[at + 1] = uint8_t(value >> 8);
  };
  // The box is left, top, right, bottom from offset 6, with the units per inch at 14. The casts
  // keep the bit pattern of negative coordinates, such as the -10 used below.
  put16(6, uint16_t(left));
  put16(8, uint16_t(top));
  put16(10, uint16_t(right));
  put16(12, uint16_t(bottom));
  put16(14, inch);
  return bytes;
}

Bytes Emf(uint32_t width, uint32_t height) {
  Bytes bytes(96, 0);
  bytes[0] = 1;
  std::memcpy(bytes.data() + 40, " EMF", 4);
  // Width at 72 and height at 76, four bytes each, low byte first. The height ends at byte 80,
  // which is why a copy cut to 79 bytes must fail.
  for (int i = 0; i < 4; ++i) {
    bytes[72 + i] = uint8_t(width >> (8 * i));
    bytes[76 + i] = uint8_t(height >> (8 * i));
  }
  return bytes;
}

// A PICT version 2 frame of top 0, left 0 and the size, with or without the
// 512-byte file header of zeros.
Bytes Pict(uint16_t width, uint16_t height, bool with_header) {
  // The filler is not zero, so bytes of the file header left in by mistake would show up in the
  // comparison.
  Bytes frame(60, 0xAB);
  // Unlike the metafiles, the sizes here are stored high byte first.
  const uint8_t head[14] = {0x00, 0x40, 0, 0, 0, 0, uint8_t(height >> 8), uint8_t(height), uint8_t(width >> 8),
                            uint8_t(width), 0x00, 0x11, 0x02, 0xFF};
  std::memcpy(frame.data(), head, sizeof head);
  if (!with_header) return frame;
  Bytes bytes(512, 0);
  bytes.insert(bytes.end(), frame.begin(), frame.end());
  return bytes;
}

const char kMaskedPpm[] = "P3\n3 1\n255\n255 0 0  0 255 0  0 0 255\n";

// What one import answered.
struct Imported {
  bool ok = false;
  uint32_t compression = 0xFFFFFFFF;  // no record
  Bytes data;
  uint32_t width = 0, height = 0;  // the record's or the bitmap's
  std::vector<uint32_t> pixels;
  // The -7 marks a hot spot the import did not set: kept pictures and failures leave it, while
  // decoded formats write 0 or their own value.
  int32_t hot_x = -7, hot_y = -7;
  std::string name;
  int64_t position = -1;
};

std::string Text(ZnStringRef string) {
  char* bytes = nullptr;
  // A missing string reads differently from an empty one, so the table can tell them apart.
  if (string == nullptr || !ZnStringConvertToCString(string, &bytes)) return "<none>";
  std::string text(bytes);
  ZnMemoryDeallocate(bytes);
  return text;
}

Imported ImportFrom(ZnSystemFileHandle* stream, ZnSystemFileHandle* mask) {
  Imported out;
  ZnStringRef name = nullptr;
  ZnImageCompressed* record = nullptr;
  ZnImageBitmap* bitmap = nullptr;
  out.ok = ZnImageImportFromStream(stream, mask, &out.hot_x, &out.hot_y, &name, &record, &bitmap);
  out.name = Text(name);
  ZnValueRelease(name);
  if (record != nullptr) {
    // A successful import answers with a record or a bitmap, not both. On failure both stay null.
    EXPECT_EQ(bitmap, nullptr);
    out.compression = record->compression;
    out.data.assign(record->data, record->data + record->data_size);
    out.width = record->width;
    out.height = record->height;
  }
  if (bitmap != nullptr) {
    out.width = bitmap->width;
    out.height = bitmap->height;
    out.pixels = PixelsOf(bitmap);
  }
  if (!out.ok) {
    EXPECT_EQ(record, nullptr);
    EXPECT_EQ(bitmap, nullptr);
  }
  // The position is taken before the caller closes the stream.
  out.position = ZnSHandleTell(stream);
  // At least one of the two is null here, so both release calls have to accept null.
  ZnImageCompressedFree(record);
  ZnImageBitmapDestroy(bitmap);
  DropPendingError();
  return out;
}

// The start is where the stream stands when the import begins, so a picture can be read from the
// middle of other bytes.
Imported ImportBytes(const Bytes& bytes, const Bytes* mask = nullptr, uint32_t start = 0) {
  ZnSystemFileHandle* stream = nullptr;
  ZnSystemFileHandle* mask_stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForData(bytes.data(), uint32_t(bytes.size()), &stream));
  if (mask != nullptr) {
    EXPECT_TRUE(ZnSHandleCreateForData(mask->data(), uint32_t(mask->size()), &mask_stream));
  }
  EXPECT_EQ(ZnSHandleSeekAbsolute(stream, start), kZnSHandleStatusOk);
  Imported out = ImportFrom(stream, mask_stream);
  ZnSHandleClose(stream);
  ZnSHandleClose(mask_stream);
  return out;
}

// The same value as the default in Imported: the import gave no record.
constexpr uint32_t kNoRecord = 0xFFFFFFFF;

TEST(StreamImport, TheCasesOfTheTable) {
  const Bytes png = PngBytes(3, 2);
  const Bytes gif = TwoFrameGif();
  // Only the opening bytes look like a JPEG. The import must keep such data without trying to
  // decode it.
  const Bytes jpeg = BytesOf("\xFF\xD8\xFF\xE0 not decoded here, only kept");
  // At 72 points an inch, 2880 units of 1440 to the inch are 144 wide and 1440 units are 72 high.
  const Bytes wmf = Placeable(0, 0, 2880, 1440, 1440);
  // 105 units at 144 to the inch are 52.5 points, and one unit is half a point: both round up, to
  // 53 and 1.
  const Bytes wmf_odd = Placeable(-10, 5, 95, 6, 144);
  const Bytes emf = Emf(320, 200);
  const Bytes pict = Pict(30, 20, false);
  const Bytes pict_file = Pict(40, 10, true);
  const Bytes emf_short(emf.begin(), emf.begin() + 79);
  // The leading bytes with the frame are still there, so the refusal comes from the length alone.
  const Bytes pict_short(pict_file.begin(), pict_file.begin() + 512 + 43);
  const Bytes ppm = BytesOf(kMaskedPpm);
  // In a PBM 1 is black and 0 is white, so the middle pixel becomes transparent. Its colour stays:
  // green is expected as 0x0000FF00 and not as 0.
  const Bytes mask_fits = BytesOf("P1\n3 1\n1 0 1\n");
  const Bytes mask_wide = BytesOf("P1\n4 1\n1 0 1 1\n");
  const Bytes mask_tall = BytesOf("P1\n3 2\n1 0 1 1 1 1\n");
  // Two bits where the size asks for three.
  const Bytes mask_broken = BytesOf("P1\n3 1\n1 0\n");
  // Nine bytes in all; started at 5, four are left, too few to recognise a format.
  const Bytes bmp_mask = BytesOf("P1\n1 1\n0\n");
  // The name is the part before _width, and the hot spot comes from the two _hot lines.
  const Bytes xbm = BytesOf(
      "#define arrow_width 4\n#define arrow_height 2\n#define arrow_x_hot 3\n#define arrow_y_hot 1\n"
      "static char arrow_bits[] = {\n 0x05,0x0b};\n");
  // Read from the start these bytes match no format; read from the prefix on they are the
  // placeable metafile.
  Bytes prefixed = BytesOf("junk before the picture");
  const uint32_t prefix = uint32_t(prefixed.size());
  prefixed.insert(prefixed.end(), wmf.begin(), wmf.end());

  const uint32_t red = Opaque(0xFF0000), green = Opaque(0x00FF00), blue = Opaque(0x0000FF);
  struct Case {
    const char* what;
    const Bytes* bytes;
    const Bytes* mask;
    uint32_t start;
    bool ok;
    uint32_t compression;
    Bytes data;  // the record's bytes
    uint32_t width, height;
    // Left empty, the pixels are not compared; the size still is.
    std::vector<uint32_t> pixels;
    int32_t hot_x, hot_y;
    std::string name;
  } cases[] = {
      // Kept compressed: the bytes as they are, no size but a picture's.
      {"png", &png, nullptr, 0, true, kZnImageCompressionPNG, png, 0, 0, {}, -7, -7, ""},
      {"gif", &gif, nullptr, 0, true, kZnImageCompressionGIF, gif, 0, 0, {}, -7, -7, ""},
      {"jpeg", &jpeg, nullptr, 0, true, kZnImageCompressionJPEG, jpeg, 0, 0, {}, -7, -7, ""},
      // A mask is only for netpbm pictures.
      {"png with a mask", &png, &mask_wide, 0, true, kZnImageCompressionPNG, png, 0, 0, {}, -7, -7, ""},
      // Pictures are measured before their bytes are taken.
      {"placeable 2880 units at 1440 an inch", &wmf, nullptr, 0, true, kZnImageCompressionPICT, wmf, 144, 72, {},
       -7, -7, ""},
      {"placeable rounded up", &wmf_odd, nullptr, 0, true, kZnImageCompressionPICT, wmf_odd, 53, 1, {}, -7, -7, ""},
      {"enhanced metafile", &emf, nullptr, 0, true, kZnImageCompressionPICT, emf, 320, 200, {}, -7, -7, ""},
      {"pict", &pict, nullptr, 0, true, kZnImageCompressionPICT, pict, 30, 20, {}, -7, -7, ""},
      {"pict file without its header", &pict_file, nullptr, 0, true, kZnImageCompressionPICT,
       Bytes(pict_file.begin() + 512, pict_file.end()), 40, 10, {}, -7, -7, ""},
      {"picture after other bytes", &prefixed, nullptr, prefix, true, kZnImageCompressionPICT, wmf, 144, 72, {}, -7,
       -7, ""},
      // Decoded: the first frame, the loader's hot spot and name.
      {"ppm", &ppm, nullptr, 0, true, kNoRecord, {}, 3, 1, {red, green, blue}, 0, 0, ""},
      {"ppm and a mask: white is transparent", &ppm, &mask_fits, 0, true, kNoRecord, {}, 3, 1, {red, 0x0000FF00, blue},
       0, 0, ""},
      {"xbm", &xbm, nullptr, 0, true, kNoRecord, {}, 4, 2, {}, 3, 1, "arrow"},
      {"xbm ignores a mask", &xbm, &mask_wide, 0, true, kNoRecord, {}, 4, 2, {}, 3, 1, "arrow"},
      // Failures.
      {"mask too wide", &ppm, &mask_wide, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"mask too tall", &ppm, &mask_tall, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"mask unreadable", &ppm, &mask_broken, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"mask that is no netpbm", &ppm, &png, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"netpbm cut short", &mask_broken, nullptr, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"fewer than 8 bytes", &bmp_mask, nullptr, 5, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"unknown bytes", &prefixed, nullptr, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
      {"enhanced metafile without its device size", &emf_short, nullptr, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7,
       ""},
      {"pict file cut short after its header", &pict_short, nullptr, 0, false, kNoRecord, {}, 0, 0, {}, -7, -7, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Imported got = ImportBytes(*c.bytes, c.mask, c.start);
    EXPECT_EQ(got.ok, c.ok);
    EXPECT_EQ(got.compression, c.compression);
    EXPECT_EQ(got.data, c.data);
    EXPECT_EQ(got.width, c.width);
    EXPECT_EQ(got.height, c.height);
    if (!c.pixels.empty()) {
      EXPECT_EQ(got.pixels, c.pixels);
    }
    EXPECT_EQ(got.hot_x, c.hot_x);
    EXPECT_EQ(got.hot_y, c.hot_y);
    EXPECT_EQ(got.name, c.name);
    // The bytes kept are the rest of the stream.
    if (c.ok && c.compression != kNoRecord) {
      // A kept picture takes the stream to its end, also when it started after other bytes or left
      // a file header out.
      EXPECT_EQ(got.position, int64_t(c.bytes->size()));
    }
  }
}

TEST(StreamImport, AMaskTheExportWroteComesBackAsTheSameTransparency) {
  // Visible pixels are black in the mask file an export writes; reading it
  // back keeps exactly those visible.
  BitmapHolder source(MakeBitmap(9, 2, {Opaque(1), 0, Opaque(3), Opaque(4), 0, 0, Opaque(7), Opaque(8), Opaque(9),
                                        0, Opaque(11), 0, 0, Opaque(14), Opaque(15), 0, Opaque(17), 0}));
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  // The width of 9 is no multiple of eight, so a row packed into bits would spill into a second
  // byte.
  ASSERT_TRUE(ZnPBMWriteMask(source.bitmap, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  Bytes mask_file(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);

  // Taking the buffer closed the first stream, so the variable is free to hold the new one.
  ASSERT_TRUE(ZnSHandleCreateForData(mask_file.data(), uint32_t(mask_file.size()), &stream));
  BitmapHolder mask;
  ASSERT_TRUE(ZnNetPBMReadBitmap(stream, &mask.bitmap));
  ZnSHandleClose(stream);
  // One grey for all pixels, so a change of colour can be told from a change of alpha.
  BitmapHolder target(MakeBitmap(9, 2, std::vector<uint32_t>(18, Opaque(0x808080))));
  ASSERT_TRUE(ZnImageBitmapApplyMask(target.bitmap, mask.bitmap));
  std::vector<uint32_t> pixels = PixelsOf(target.bitmap);
  std::vector<uint32_t> expected = PixelsOf(source.bitmap);
  for (size_t i = 0; i < pixels.size(); ++i) {
    // Only alpha is compared with the source, because a mask file carries no colours.
    EXPECT_EQ(ZnImagePixelAlpha(pixels[i]), ZnImagePixelAlpha(expected[i])) << "pixel " << i;
    EXPECT_EQ(pixels[i] & 0xFFFFFF, 0x808080u) << "colour kept at " << i;
  }
  EXPECT_TRUE(target->has_transparency);

  // Masks of another size are refused and change nothing.
  BitmapHolder small(MakeBitmap(1, 2, {Opaque(0xFFFFFF), Opaque(0xFFFFFF)}));
  // An all-white mask would make whatever it touched transparent, so even a partly applied one
  // would show in the pixels.
  EXPECT_FALSE(ZnImageBitmapApplyMask(target.bitmap, small.bitmap));
  EXPECT_EQ(PixelsOf(target.bitmap), pixels);
}

TEST(StreamImport, CompressionsOfTheFormats) {
  // Indexed by the format number. A 0 stands for a format that is not kept compressed; for those
  // the function answers false and leaves its output as it was.
  const uint32_t expected[] = {0, kZnImageCompressionGIF, kZnImageCompressionPNG, kZnImageCompressionJPEG,
                               kZnImageCompressionPICT, 0, 0, 0, 0, 0, 0};
  for (uint32_t format = 0; format < sizeof expected / sizeof expected[0]; ++format) {
    uint32_t compression = 12345;
    EXPECT_EQ(ZnImageCompressionForFormat(format, &compression), expected[format] != 0) << format;
    EXPECT_EQ(compression, expected[format] != 0 ? expected[format] : 12345u) << format;
  }
  // The numbers are pinned as well as the names, so renumbering a constant fails here.
  EXPECT_EQ(kZnImageCompressionGIF, 0x20000u);
  EXPECT_EQ(kZnImageCompressionPNG, 0x60000u);
  EXPECT_EQ(kZnImageCompressionJPEG, 0x40000u);
  EXPECT_EQ(kZnImageCompressionPICT, 0x400000u);
}

// A stream of callbacks over bytes that cannot move and does not know its
// size: reads come in pieces of at most 16 bytes.
struct Pipe {
  Bytes bytes;
  size_t at = 0;
};
int32_t PipeRead(void* context, void* buffer, uint32_t size, uint32_t* r_count) {
  Pipe* pipe = static_cast<Pipe*>(context);
  // A read gives the least of what is asked, 16 bytes and what is left, so a reader has to loop.
  uint32_t count = uint32_t(std::min<size_t>({size, 16, pipe->bytes.size() - pipe->at}));
  // With nothing to copy the vector's pointer may be null, which memcpy must not be given.
  if (count > 0) std::memcpy(buffer, pipe->bytes.data() + pipe->at, count);
  pipe->at += count;
  *r_count = count;
  // The end is reported together with the last bytes and not on the read after them: 40 bytes come
  // as 16, 16 and then 8 with the end status. A reader must use the count before it acts on the
  // status.
  return pipe->at == pipe->bytes.size() ? kZnSHandleStatusEnd : kZnSHandleStatusOk;
}
int64_t PipeTell(void* context) { return int64_t(static_cast<Pipe*>(context)->at); }
// Serves both seek slots, so neither way of moving works and the import cannot go back after
// sniffing the format.
int32_t PipeSeek(void*, int64_t) { return kZnSHandleStatusError; }

TEST(StreamImport, StreamsThatCannotMoveAreReadToTheirEnd) {
  const ZnSHandleCallbacks callbacks = {&PipeRead, &PipeTell, &PipeSeek, &PipeSeek, nullptr};
  // The stream holds a pointer to this object as its context, so the pipe must outlive the stream.
  Pipe pipe;
  pipe.bytes = PngBytes(70, 90);
  // Guards the test itself: a picture that fitted in one read of 16 bytes would not show whether
  // the pieces are joined.
  ASSERT_GT(pipe.bytes.size(), 100u);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&callbacks, &pipe, &stream));
  Imported got = ImportFrom(stream, nullptr);
  ZnSHandleClose(stream);
  EXPECT_TRUE(got.ok);
  EXPECT_EQ(got.compression, kZnImageCompressionPNG);
  EXPECT_EQ(got.data, pipe.bytes) << "the sniffed bytes were put back";

  // An empty rest reads as no bytes; a failing read fails.
  Pipe empty;
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&callbacks, &empty, &stream));
  // A pointer and a length that cannot be right: the call must overwrite both even when there is
  // nothing to read.
  uint8_t* data = reinterpret_cast<uint8_t*>(1);
  uint32_t length = 99;
  ASSERT_TRUE(ZnSHandleReadRemaining(stream, &data, &length));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);
  ZnSHandleClose(stream);

  // A lambda without captures converts to the plain function pointer the table needs. It gives an
  // error at once, with no bytes, which must not be taken for an empty rest.
  const ZnSHandleCallbacks failing = {[](void*, void*, uint32_t, uint32_t* r_count) -> int32_t {
                                        *r_count = 0;
                                        return kZnSHandleStatusError;
                                      },
                                      &PipeTell, &PipeSeek, &PipeSeek, nullptr};
  ASSERT_TRUE(ZnSHandleCreateForCallbacks(&failing, &empty, &stream));
  EXPECT_FALSE(ZnSHandleReadRemaining(stream, &data, &length));
  ZnSHandleClose(stream);
}

TEST(StreamImport, ReadingTheRestOfAStreamThatKnowsItsSize) {
  const Bytes bytes = BytesOf("0123456789");
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(bytes.data(), uint32_t(bytes.size()), &stream));
  // Six of the ten bytes are left from here. Reading them moves the stream to 10.
  ASSERT_EQ(ZnSHandleSeekAbsolute(stream, 4), kZnSHandleStatusOk);
  uint8_t* data = nullptr;
  uint32_t length = 0;
  ASSERT_TRUE(ZnSHandleReadRemaining(stream, &data, &length));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), length), "456789");
  // The caller frees the bytes. When nothing is left the pointer is null and there is nothing to
  // free.
  ZnMemoryDeallocate(data);
  EXPECT_EQ(ZnSHandleTell(stream), 10);
  // At the end a second read still succeeds, with null and 0. A null stream is a failure instead.
  ASSERT_TRUE(ZnSHandleReadRemaining(stream, &data, &length));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(length, 0u);
  ZnSHandleClose(stream);
  EXPECT_FALSE(ZnSHandleReadRemaining(nullptr, &data, &length));
}

TEST(StreamImport, FramesFromStreamsAndFromData) {
  const Bytes gif = TwoFrameGif();
  ZnImageFrame* frames = nullptr;
  uint32_t count = 0;
  // Unlike the import, which keeps a GIF as its bytes, loading frames decodes it and gives both.
  ASSERT_TRUE(ZnImageLoadFramesFromData(gif.data(), uint32_t(gif.size()), &frames, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(PixelsOf(frames[0].bitmap), std::vector<uint32_t>{Opaque(0xFFFFFF)});
  EXPECT_EQ(PixelsOf(frames[1].bitmap), std::vector<uint32_t>{Opaque(0x000000)});
  // Frees the array together with the bitmaps of its frames, so the same variables can take the
  // next result.
  ZnImageBitmapArrayFree(frames, count);

  const Bytes ppm = BytesOf(kMaskedPpm);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(ppm.data(), uint32_t(ppm.size()), &stream));
  ASSERT_TRUE(ZnImageLoadFramesFromStream(stream, &frames, &count));
  ZnSHandleClose(stream);
  ASSERT_EQ(count, 1u);
  EXPECT_EQ(frames[0].bitmap->width, 3u);
  ZnImageBitmapArrayFree(frames, count);

  // Pictures have no loader; nor has data too short to sniff.
  const Bytes wmf = Placeable(0, 0, 72, 72, 72);
  EXPECT_FALSE(ZnImageLoadFramesFromData(wmf.data(), uint32_t(wmf.size()), &frames, &count));
  // The two bytes begin like a netpbm file, but recognising a format takes 8.
  EXPECT_FALSE(ZnImageLoadFramesFromData("P1", 2, &frames, &count));
  DropPendingError();
}

}  // namespace
