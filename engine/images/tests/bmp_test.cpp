// BMP: files made by ppmtobmp and by hand (every header size, bit fields,
// RLE4 and RLE8, OS/2, top-down rows, the data offset) decoded and compared
// with bmptopnm's decode; our files read back by bmptopnm.
#include "foundation/value.h"
#include "image_test_support.h"
#include "images/bmp.h"
#include "peer_tools.h"

namespace {

// Builds small BMP files, decodes them with our loaders and compares the pixels with values worked
// out by hand and, where bmptopnm can follow, with its decode. MakeBmp turns a BmpFields into the
// bytes of a file, writing numbers low byte first through Put16 and Put32. Theirs runs bmptopnm on
// the same bytes by way of a scratch file. For writing the path is reversed: WriteBmp stores a
// bitmap in memory, and both decoders must read it back.
void Put16(Bytes* out, uint32_t v) {
  out->push_back(uint8_t(v));
  out->push_back(uint8_t(v >> 8));
}
// The low half goes first, so 0x01020304 is stored as 04 03 02 01.
void Put32(Bytes* out, uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// A BMP of the given header size and fields, the colour table (blue, green,
// red entries) and the pixel data, with the data offset right after the
// table unless one is given.
struct BmpFields {
  // The defaults describe a plain 24-bit file, so a case sets just what it is about. A size of 12
  // selects the OS/2 layout; other sizes get the 40-byte fields, then masks and zeros up to the
  // size.
  uint32_t header_size = 40;
  int32_t width = 0;
  // Negative for rows stored top down; otherwise the first row in the data is the bottom one.
  int32_t height = 0;
  uint32_t bits = 24;
  uint32_t compression = 0;
  uint32_t colors_used = 0;
  // In the order red, green, blue, alpha.
  uint32_t masks[4] = {0, 0, 0, 0};
  // For a 40-byte header, which has no room for masks: three of them follow it and are not counted
  // in header_size.
  bool masks_after_header = false;
  std::vector<uint32_t> table;
  Bytes data;
  uint32_t gap = 0;  // bytes between the table and the data
  // Stored in the file header between the file size and the data offset.
  int16_t hot_x = 0, hot_y = 0;
};

// The info header and the table are put together first, because the data offset in the file header
// depends on their length. Nothing is checked, so the tests can also make files that must be
// refused.
Bytes MakeBmp(const BmpFields& fields) {
  const bool os2 = fields.header_size == 12;
  Bytes info;
  Put32(&info, fields.header_size);
  if (os2) {
    // The OS/2 header has 16-bit sizes and ends after the bit depth: 4 + 4 × 2 = 12 bytes.
    Put16(&info, uint32_t(fields.width));
    Put16(&info, uint32_t(fields.height));
    Put16(&info, 1);
    Put16(&info, fields.bits);
  } else {
    Put32(&info, uint32_t(fields.width));
    Put32(&info, uint32_t(fields.height));
    Put16(&info, 1);
    Put16(&info, fields.bits);
    Put32(&info, fields.compression);
    Put32(&info, uint32_t(fields.data.size()));
    Put32(&info, 2835);
    Put32(&info, 2835);
    Put32(&info, fields.colors_used);
    Put32(&info, 0);
    // Writes as many masks as the header has room for: none at 40 bytes, three at 52, and the
    // fourth, for alpha, from 56 on.
    for (int i = 0; i < 4 && 40 + 4 * uint32_t(i) < fields.header_size; ++i) Put32(&info, fields.masks[i]);
    while (info.size() < fields.header_size) info.push_back(0);
    if (fields.masks_after_header) {
      for (int i = 0; i < 3; ++i) Put32(&info, fields.masks[i]);
    }
  }
  for (uint32_t color : fields.table) {
    info.push_back(uint8_t(color));
    info.push_back(uint8_t(color >> 8));
    info.push_back(uint8_t(color >> 16));
    // OS/2 entries have three bytes, the others a fourth that is 0.
    if (!os2) info.push_back(0);
  }
  // 14 is the length of the file header. A 24-bit file with a 40-byte header and no table has its
  // data at 54.
  const uint32_t offset = 14 + uint32_t(info.size()) + fields.gap;
  Bytes file = {'B', 'M'};
  Put32(&file, offset + uint32_t(fields.data.size()));
  Put16(&file, uint16_t(fields.hot_x));
  Put16(&file, uint16_t(fields.hot_y));
  Put32(&file, offset);
  file.insert(file.end(), info.begin(), info.end());
  // The filler is not zero, so a decoder that ignores the data offset shows wrong pixels.
  for (uint32_t i = 0; i < fields.gap; ++i) file.push_back(0xEE);
  file.insert(file.end(), fields.data.begin(), fields.data.end());
  return file;
}

// Each call overwrites the same peer.bmp, so a picture has to be taken in before the next call, as
// the returned value does.
PeerPicture Theirs(const ScratchFolder& folder, const Bytes& bmp) {
  EXPECT_TRUE(WriteFileBytes(folder / "peer.bmp", bmp));
  PeerPicture picture = ParseNetpbm(PeerOutput("bmptopnm -quiet " + (folder / "peer.bmp")));
  EXPECT_TRUE(picture.ok);
  return picture;
}

// A binary PPM: a text header, then red, green and blue for each pixel. The alpha is dropped, so
// it suits opaque pixels.
Bytes PpmOf(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
  Bytes bytes = BytesOf("P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n");
  for (uint32_t pixel : pixels) {
    bytes.push_back(uint8_t(pixel >> 16));
    bytes.push_back(uint8_t(pixel >> 8));
    bytes.push_back(uint8_t(pixel));
  }
  return bytes;
}

TEST(BMPReading, PpmtobmpFilesMatchBmptopnm) {
  ScratchFolder folder;
  struct Case {
    const char* options;
    uint32_t colours;  // 0: many
  } cases[] = {{"-bpp=1", 2}, {"-bpp=4", 16}, {"-bpp=8", 200}, {"-bpp=24", 0}, {"-os2 -bpp=4", 9}, {"-os2 -bpp=8", 100},
               {"-os2 -bpp=24", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    std::vector<uint32_t> pixels;
    // 21 pixels do not fill a multiple of four bytes at any of these depths, so every row is
    // padded: 3 bytes to 4, 11 to 12, 21 to 24 and 63 to 64.
    for (uint32_t i = 0; i < 21 * 13; ++i) {
      uint32_t k = c.colours != 0 ? i % c.colours : i;
      // The factor is odd, so different k stay different in the low 24 bits. A case has exactly
      // its number of colours, and with 0 all 273 pixels differ, too many for a table.
      pixels.push_back(Opaque(k * 0x0A0B0D & 0xFFFFFF));
    }
    ASSERT_TRUE(WriteFileBytes(folder / "in.ppm", PpmOf(21, 13, pixels)));
    Bytes bmp = PeerOutput(std::string("ppmtobmp -quiet ") + c.options + " " + (folder / "in.ppm"));
    OurPicture ours = DecodeWithLoaders(bmp);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.format, kZnImageFormatBMP);
    EXPECT_EQ(ours.frames[0], pixels);
    EXPECT_TRUE(SamePixels(ours.frames[0], Theirs(folder, bmp).pixels));
  }
}

TEST(BMPReading, HandMadeHeadersDepthsAndBitFields) {
  ScratchFolder folder;
  struct Case {
    const char* name;
    BmpFields fields;
    std::vector<uint32_t> expected;
    bool peer;  // bmptopnm reads it too
  };
  std::vector<Case> cases;
  {
    // 1 bit, colours used 0: a two-entry table; a set bit takes entry 1.
    BmpFields s;
    s.width = 3;
    s.height = 1;
    s.bits = 1;
    s.table = {0x000000, 0x00FF00};
    // The leftmost pixel is the highest bit: 0xA0 begins 101, which gives green, black, green. The
    // zeros pad the row to four bytes.
    s.data = {0xA0, 0, 0, 0};
    cases.push_back({"1-bit", s, {Opaque(0x00FF00), Opaque(0), Opaque(0x00FF00)}, true});
  }
  {
    BmpFields s;  // 2 bits, four entries
    s.width = 4;
    s.height = 1;
    s.bits = 2;
    s.table = {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF};
    // 0x1B is 00 01 10 11, the four entries in order.
    s.data = {0x1B, 0, 0, 0};
    cases.push_back({"2-bit", s, {Opaque(0x0000FF), Opaque(0x00FF00), Opaque(0xFF0000), Opaque(0xFFFFFF)}, false});
  }
  {
    BmpFields s;  // 8 bits, an index past a table of two
    s.width = 3;
    s.height = 1;
    s.bits = 8;
    s.colors_used = 2;
    s.table = {0x0000FF, 0x00FF00};
    // Index 7 has no entry and comes out as transparent black, while the two pixels beside it stay
    // opaque.
    s.data = {1, 0, 7, 0};
    cases.push_back({"8-bit beyond the table", s, {Opaque(0x00FF00), Opaque(0x0000FF), 0}, false});
  }
  {
    BmpFields s;  // 16 bits, compression 0: 5-5-5
    s.width = 2;
    s.height = 1;
    s.bits = 16;
    // The words are 0x7FFF and 0x001F. Five bits scale up to the full range, so 31 becomes 255.
    s.data = {0xFF, 0x7F, 0x1F, 0x00};
    cases.push_back({"16-bit 5-5-5", s, {Opaque(0xFFFFFF), Opaque(0x0000FF)}, true});
  }
  {
    BmpFields s;  // 16 bits, 5-6-5 masks after a 40-byte header
    s.width = 2;
    s.height = 1;
    s.bits = 16;
    s.compression = 3;
    s.masks[0] = 0xF800;
    s.masks[1] = 0x07E0;
    s.masks[2] = 0x001F;
    s.masks_after_header = true;
    // 0x07E0 fills the green mask and 0xF800 the red one. Read as 5-5-5 the colours would differ,
    // so this shows that the masks are used.
    s.data = {0xE0, 0x07, 0x00, 0xF8};
    // bmptopnm takes 16-bit bit fields of a 40-byte header as 5-5-5.
    cases.push_back({"16-bit 5-6-5", s, {Opaque(0x00FF00), Opaque(0xFF0000)}, false});
  }
  {
    BmpFields s;  // 32 bits, masks and an alpha mask in a 56-byte header
    s.header_size = 56;
    s.width = 2;
    s.height = 1;
    s.bits = 32;
    s.compression = 3;
    s.masks[0] = 0x00FF0000;
    s.masks[1] = 0x0000FF00;
    s.masks[2] = 0x000000FF;
    s.masks[3] = 0xFF000000;
    // The bytes run blue, green, red, alpha. The second pixel has alpha 0 and still keeps its
    // white colour bits.
    s.data = {0x30, 0x20, 0x10, 0x80, 0xFF, 0xFF, 0xFF, 0x00};
    cases.push_back({"32-bit with alpha", s, {Argb(0x80, 0x10, 0x20, 0x30), 0x00FFFFFF}, false});
  }
  {
    BmpFields s;  // 32 bits, bit fields without an alpha mask: opaque
    s.header_size = 52;
    s.width = 1;
    s.height = 1;
    s.bits = 32;
    s.compression = 3;
    s.masks[0] = 0x00FF0000;
    s.masks[1] = 0x0000FF00;
    s.masks[2] = 0x000000FF;
    // The fourth byte is 0 as alpha would be, but no mask claims it, so the pixel must stay
    // opaque.
    s.data = {0x30, 0x20, 0x10, 0x00};
    cases.push_back({"32-bit without alpha", s, {Opaque(0x102030)}, true});
  }
  {
    BmpFields s;  // 32 bits, ten-bit masks scaled to 8 bits
    s.header_size = 108;
    s.width = 1;
    s.height = 1;
    s.bits = 32;
    s.compression = 3;
    s.masks[0] = 0x3FF00000;
    s.masks[1] = 0x000FFC00;
    s.masks[2] = 0x000003FF;
    // Red 1023 becomes 255. Green 512 × 255 / 1023 is 127.6 and is rounded down to 0x7F; dropping
    // the two low bits instead would give 0x80.
    const uint32_t value = 0x3FF00000 | (512u << 10) | 0;
    s.data = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24)};
    cases.push_back({"10-bit masks", s, {Opaque(0xFF7F00)}, false});
  }
  {
    BmpFields s;  // 24 bits, top down, a 124-byte header
    s.header_size = 124;
    s.width = 1;
    s.height = -2;
    s.bits = 24;
    // Two rows of three bytes and one of padding. The first in the file, blue, is the top one
    // because the height is negative.
    s.data = {0xFF, 0, 0, 0, 0, 0xFF, 0, 0};
    cases.push_back({"top down", s, {Opaque(0x0000FF), Opaque(0x00FF00)}, true});
  }
  {
    BmpFields s;  // 32 bits, compression 0: the fourth byte is ignored
    s.width = 1;
    s.height = 2;
    s.bits = 32;
    // The same order with a positive height: the row stored first, 1 2 3, ends up at the bottom as
    // 0x030201.
    s.data = {1, 2, 3, 0, 4, 5, 6, 0};
    cases.push_back({"32-bit plain, bottom up", s, {Opaque(0x060504), Opaque(0x030201)}, true});
  }
  {
    BmpFields s;  // the data offset is honoured
    s.width = 1;
    s.height = 1;
    s.bits = 24;
    s.gap = 10;
    s.data = {0x11, 0x22, 0x33, 0};
    cases.push_back({"data offset", s, {Opaque(0x332211)}, true});
  }
  {
    BmpFields s;  // OS/2: 3-byte table entries
    s.header_size = 12;
    s.width = 2;
    s.height = 1;
    s.bits = 4;
    // The table is filled to all 16 entries, as the pixel data would otherwise start too early for
    // a reader that expects a full one.
    s.table = std::vector<uint32_t>(16, 0);
    s.table[1] = 0xFF0000;
    s.table[15] = 0x00FF00;
    // The high nibble is the left pixel, so 0x1F takes entries 1 and 15.
    s.data = {0x1F, 0, 0, 0};
    cases.push_back({"OS/2", s, {Opaque(0xFF0000), Opaque(0x00FF00)}, true});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes bmp = MakeBmp(c.fields);
    OurPicture ours = DecodeWithLoaders(bmp);
    ASSERT_TRUE(ours.ok);
    // A top-down file reports its height as a positive number.
    EXPECT_EQ(ours.height, uint32_t(std::abs(c.fields.height)));
    EXPECT_EQ(ours.frames[0], c.expected);
    if (c.peer) {
      EXPECT_TRUE(SamePixels(ours.frames[0], Theirs(folder, bmp).pixels));
    }
  }
}

TEST(BMPReading, RunLengthRecords) {
  ScratchFolder folder;
  const std::vector<uint32_t> table = {0x000000, 0x0000FF, 0x00FF00, 0xFF0000};
  {
    // RLE8, 4 × 3: a run, an absolute run of 3 (padded), a line end, a
    // delta, then the end of the bitmap before the last row (bmptopnm
    // takes no deltas).
    BmpFields s;
    s.width = 4;
    s.height = 3;
    s.bits = 8;
    s.compression = 1;
    s.colors_used = 4;
    s.table = table;
    // 4 1 draws four pixels of entry 1 and 0 0 ends the line. 0 3 announces three literal indices,
    // 2 3 1, and a 0 keeps the count of bytes even. 0 2 0 0 is a delta that moves nowhere, and 0 1
    // ends the bitmap with the top row untouched.
    s.data = {4, 1, 0, 0, 0, 3, 2, 3, 1, 0, 0, 2, 0, 0, 0, 1};
    Bytes bmp = MakeBmp(s);
    OurPicture ours = DecodeWithLoaders(bmp);
    ASSERT_TRUE(ours.ok);
    // Rows from the bottom: row 0 all 1, row 1 "2 3 1 ." ; the last row
    // stays transparent black.
    EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{0, 0, 0, 0, Opaque(0x00FF00), Opaque(0xFF0000), Opaque(0x0000FF), 0,
                                                     Opaque(0xFF), Opaque(0xFF), Opaque(0xFF), Opaque(0xFF)}));
    EXPECT_TRUE(ours.has_transparency[0]);
  }
  {
    // A delta beyond the bitmap draws nothing further there.
    BmpFields s;
    s.width = 2;
    s.height = 1;
    s.bits = 8;
    s.compression = 1;
    s.colors_used = 4;
    s.table = table;
    // One pixel of entry 2, a delta of 5 to the right, then a run of three that lies wholly past
    // the width of 2. The second pixel must stay transparent, with no wrapping into the row.
    s.data = {1, 2, 0, 2, 5, 0, 3, 3, 0, 1};
    OurPicture ours = DecodeWithLoaders(MakeBmp(s));
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{Opaque(0x00FF00), 0}));
  }
  {
    // RLE4: an encoded run alternates the nibbles, an absolute run of 5
    // takes 4 bytes.
    BmpFields s;
    s.width = 8;
    s.height = 1;
    s.bits = 4;
    s.compression = 2;
    s.colors_used = 4;
    s.table = table;
    // 3 0x12 gives entries 1 2 1. The absolute run holds 3 1 2 3 1 in five nibbles, which take
    // three bytes, and a fourth makes the length even.
    s.data = {3, 0x12, 0, 5, 0x31, 0x23, 0x10, 0x00, 0, 1};
    Bytes bmp = MakeBmp(s);
    OurPicture ours = DecodeWithLoaders(bmp);
    ASSERT_TRUE(ours.ok);
    EXPECT_EQ(ours.frames[0], (std::vector<uint32_t>{Opaque(0xFF), Opaque(0xFF00), Opaque(0xFF), Opaque(0xFF0000),
                                                     Opaque(0xFF), Opaque(0xFF00), Opaque(0xFF0000), Opaque(0xFF)}));
    EXPECT_TRUE(SamePixels(ours.frames[0], Theirs(folder, bmp).pixels));
  }
}

TEST(BMPReading, RejectedFiles) {
  BmpFields base;
  base.width = 1;
  base.height = 1;
  base.data = {0, 0, 0, 0};
  Bytes good = MakeBmp(base);
  // The unchanged file must decode first; otherwise the refusals below could have another cause
  // than the byte changed.
  ASSERT_TRUE(DecodeWithLoaders(good).ok);
  // Copies the good file and replaces one byte, so each refusal starts from the same bytes.
  // Numbers are stored low byte first, so a small value needs just the byte at its field's start:
  // 14 header size, 26 planes, 28 bits, 30 compression.
  auto with = [&](size_t at, uint8_t value) {
    Bytes bmp = good;
    bmp[at] = value;
    return bmp;
  };
  EXPECT_FALSE(DecodeWithLoaders(with(14, 41)).ok) << "header size 41";
  EXPECT_FALSE(DecodeWithLoaders(with(26, 2)).ok) << "two planes";
  EXPECT_FALSE(DecodeWithLoaders(with(30, 4)).ok) << "compression 4";
  EXPECT_FALSE(DecodeWithLoaders(with(28, 7)).ok) << "7 bits a pixel";
  BmpFields negative = base;
  negative.width = -1;
  EXPECT_FALSE(DecodeWithLoaders(MakeBmp(negative)).ok) << "a width must be positive";
  // The row is three bytes of pixel and one of padding. Losing two cuts into the pixel itself, not
  // just the padding.
  Bytes short_data(good.begin(), good.end() - 2);
  EXPECT_FALSE(DecodeWithLoaders(short_data).ok);
  BmpFields huge = base;
  huge.width = 60000;
  huge.height = 60000;
  EXPECT_FALSE(DecodeWithLoaders(MakeBmp(huge)).ok) << "over the pixel limit";
  BmpFields hot = base;
  hot.hot_x = 3;
  hot.hot_y = -2;
  Bytes with_hot = MakeBmp(hot);
  ZnSystemFileHandle* stream = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForData(with_hot.data(), uint32_t(with_hot.size()), &stream));
  ZnImageLoader* loader = nullptr;
  ASSERT_TRUE(ZnImageLoaderCreateForStream(stream, &loader));
  int32_t x = 0, y = 0;
  // The hot spot comes from the file header and is signed: -2 is stored as 0xFFFE and must not
  // come back as 65534.
  ASSERT_TRUE(loader->GetHotSpot(&x, &y));
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, -2);
  // The loader goes before the stream it was created on.
  delete loader;
  ZnSHandleClose(stream);
}

// Writes the bitmap to a memory stream and returns the bytes, checking that the count reported by
// the writer is the real length.
Bytes WriteBmp(const ZnImageBitmap* bitmap) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  EXPECT_TRUE(ZnBMPWriteBitmap(bitmap, stream, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  // This call closes the stream too and hands its buffer over, which is then freed here once
  // copied.
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(count, length);
  Bytes bmp(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + length);
  ZnMemoryDeallocate(bytes);
  return bmp;
}

TEST(BMPWriting, BmptopnmReadsWhatWeWrite) {
  ScratchFolder folder;
  struct Case {
    uint32_t width;
    uint32_t colours;
    uint32_t bits;
    uint32_t row_bytes;
  } cases[] = {{9, 3, 4, 8}, {13, 2, 1, 4}, {7, 17, 8, 8}, {100, 0, 24, 300}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bits);
    std::vector<uint32_t> pixels;
    for (uint32_t i = 0; i < c.width * 3; ++i) pixels.push_back(Opaque((c.colours != 0 ? i % c.colours : i) * 0x050403));
    BitmapHolder bitmap(MakeBitmap(c.width, 3, pixels));
    Bytes bmp = WriteBmp(bitmap.bitmap);
    // Bytes 28 and 46 are the low bytes of the bit depth and the number of colours used, enough
    // for these small values.
    EXPECT_EQ(bmp[28], c.bits);
    EXPECT_EQ(bmp[46], c.colours) << "a table of the colours used";
    // 54 bytes of headers, four for each table entry and three rows: the first case gives 54 + 12
    // + 24 = 90.
    EXPECT_EQ(bmp.size(), 54 + 4 * c.colours + 3 * c.row_bytes);
    EXPECT_TRUE(SamePixels(Theirs(folder, bmp).pixels, pixels));
    OurPicture back = DecodeWithLoaders(bmp);
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.frames[0], pixels);
  }
  // A transparent pixel becomes the white entry, an ordinary colour.
  BitmapHolder holes(MakeBitmap(2, 1, {0, Opaque(0x123456)}));
  Bytes bmp = WriteBmp(holes.bitmap);
  OurPicture back = DecodeWithLoaders(bmp);
  ASSERT_TRUE(back.ok);
  EXPECT_EQ(back.frames[0], (std::vector<uint32_t>{Opaque(0xFFFFFF), Opaque(0x123456)}));
}

}  // namespace
