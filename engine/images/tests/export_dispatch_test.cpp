// The export dispatch: each format id reaches its writer (the ids without
// a writer of their own, 6 and 17 among them, write P6), a palette image
// goes as it is to GIF, PNG and indexed raw and as a bitmap to the rest,
// a palette request reduces the bitmap first, and a mask stream gets P4.
#include <string>
#include <vector>

#include "engine/stream_handle.h"
#include "foundation/foundation.h"
#include "image_test_support.h"
#include "images/export.h"

namespace {

// Hands the writer a fresh memory stream and returns the bytes it wrote. The buffer is taken and
// freed before the failure return, so a writer that returns false leaves nothing behind, and
// "<failed>" can't be mistaken for the start of a real format.
std::string Written(bool (*write)(ZnSystemFileHandle*, uint32_t*)) {
  ZnSystemFileHandle* stream = nullptr;
  EXPECT_TRUE(ZnSHandleCreateForMemory(&stream));
  uint32_t count = 0;
  const bool written = write(stream, &count);
  void* bytes = nullptr;
  uint32_t length = 0;
  EXPECT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  // Built with an explicit length because image bytes contain zeros, at which a plain C string
  // would end.
  std::string text(static_cast<const char*>(bytes), length);
  ZnMemoryDeallocate(bytes);
  if (!written) return "<failed>";
  EXPECT_EQ(count, length);
  return text;
}

// Written takes a plain function pointer, which can't capture, so the image and the format id
// travel through these globals. Set both before each call of Written.
ZnImageBitmap* g_bitmap = nullptr;
uint32_t g_format = 0;

bool ExportFormat(ZnSystemFileHandle* stream, uint32_t* r_count) {
  return ZnImageExportBitmap(g_bitmap, g_format, false, nullptr, stream, r_count);
}

TEST(ImageExportDispatch, EachFormatIdReachesItsWriter) {
  g_bitmap = MakeBitmap(2, 1, {Opaque(0xFF0000), Opaque(0x0000FF)});
  struct Case {
    uint32_t format;
    std::string prefix;
  };
  // The first pixel is 0xFFFF0000. Format 18 writes it from the top byte down, FF FF 00 00, and 21
  // from the low byte up, 00 00 FF FF. Both prefixes carry their length because of the zero bytes.
  const Case cases[] = {
      {4, "GIF8"}, {5, "\xFF\xD8\xFF"}, {7, "\x89PNG"}, {27, "BM"}, {6, "P6"}, {17, "P6"}, {99, "P6"},
      {18, std::string("\xFF\xFF\x00\x00", 4)}, {21, std::string("\x00\x00\xFF\xFF", 4)},
  };
  for (const Case& each : cases) {
    g_format = each.format;
    const std::string written = Written(ExportFormat);
    EXPECT_EQ(written.substr(0, each.prefix.size()), each.prefix) << each.format;
  }
  ZnImageBitmapDestroy(g_bitmap);
  g_bitmap = nullptr;
}

TEST(ImageExportDispatch, RawFormatsAreSeventeenToTwentyOneAndTwentySix) {
  std::vector<uint32_t> raw;
  // The loop runs past 26 as well, so ids that must not count as raw are checked too.
  for (uint32_t format = 0; format < 30; ++format)
    if (ZnImageExportFormatIsRaw(format)) raw.push_back(format);
  EXPECT_EQ(raw, (std::vector<uint32_t>{17, 18, 19, 20, 21, 26}));
}

ZnImageIndexed* g_indexed = nullptr;

bool ExportIndexedFormat(ZnSystemFileHandle* stream, uint32_t* r_count) {
  return ZnImageExportIndexed(g_indexed, g_format, nullptr, stream, r_count);
}

TEST(ImageExportDispatch, APaletteImageAsJpegIsConvertedToABitmapFirst) {
  ASSERT_TRUE(ZnImageIndexedCreate(2, 1, &g_indexed));
  g_indexed->color_count = 2;
  g_indexed->colors[0] = {0xFFFF, 0, 0};
  g_indexed->colors[1] = {0, 0, 0xFFFF};
  // Only the second index is set. The first stays as created and must read as 0, since the P6
  // below starts with red.
  g_indexed->indices[1] = 1;
  g_format = 5;
  EXPECT_EQ(Written(ExportIndexedFormat).substr(0, 3), "\xFF\xD8\xFF");
  g_format = 6;
  // 17 bytes are 11 of header and two pixels of 3. The 16-bit 0xFFFF of the palette becomes 0xFF.
  EXPECT_EQ(Written(ExportIndexedFormat), std::string("P6\n2 1\n255\n\xFF\x00\x00\x00\x00\xFF", 17));
  g_format = 26;
  EXPECT_NE(Written(ExportIndexedFormat), "<failed>");
  ZnImageIndexedFree(g_indexed);
  g_indexed = nullptr;
}

TEST(ImageExportDispatch, APaletteRequestReducesAndAMaskStreamGetsP4) {
  ZnImageBitmap* bitmap = MakeBitmap(2, 1, {Opaque(0xFF0000), 0});
  ZnImageBitmapCheckTransparency(bitmap);
  ZnImagePaletteSettings palette = {kZnImagePaletteOptimal, nullptr, 4};
  ZnSystemFileHandle* stream = nullptr;
  ZnSystemFileHandle* mask = nullptr;
  ASSERT_TRUE(ZnSHandleCreateForMemory(&stream));
  ASSERT_TRUE(ZnSHandleCreateForMemory(&mask));
  uint32_t count = 0;
  EXPECT_TRUE(ZnImageExportWithPalette(bitmap, 7, &palette, false, nullptr, stream, mask, &count));
  void* bytes = nullptr;
  uint32_t length = 0;
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(stream, &bytes, &length), kZnSHandleStatusOk);
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), 4), "\x89PNG");
  // The count covers the image stream alone, not the bytes written to the mask.
  EXPECT_EQ(count, length);
  ZnMemoryDeallocate(bytes);
  ASSERT_EQ(ZnSHandleTakeBufferAndClose(mask, &bytes, &length), kZnSHandleStatusOk);
  // Opaque pixels are 1 bits: opaque then clear is 10, padded to a whole byte as 10000000, or
  // 0x80.
  EXPECT_EQ(std::string(static_cast<const char*>(bytes), length), std::string("P4\n2 1\n\x80", 8));
  ZnMemoryDeallocate(bytes);
  ZnImageBitmapDestroy(bitmap);
}

}  // namespace
