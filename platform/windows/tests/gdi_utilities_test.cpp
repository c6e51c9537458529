// The GDI services around bitmaps: a drawing's alpha recovered from runs
// over black and white, colour and mask bitmaps for printers, arcs and
// pie slices by angle, metafiles left unplayed, and packed DIBs of
// bitmaps and of image controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/objects_hooks.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "windows/gdi_utilities.h"
#include "windows/window_regions.h"
#include "winapi/text.h"

namespace {

void FillCorner(HDC dc, void*) {
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  const RECT corner = {0, 0, 4, 4};
  FillRect(dc, &corner, brush);
  DeleteObject(brush);
}

void FillAll(HDC dc, void*) {
  const RECT all = {0, 0, 8, 8};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// Darkens what lies beneath by half: the source's grey ANDed in.
void Darken(HDC dc, void* grey) { BitBlt(dc, 0, 0, 2, 2, static_cast<HDC>(grey), 0, 0, SRCAND); }

TEST(GdiUtilitiesTest, RenderingWithAlphaTellsDrawnPixelsFromUntouchedOnes) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnWin32RenderWithAlpha(8, 8, FillCorner, nullptr, &bitmap));
  EXPECT_EQ(ZnImageBitmapRow(bitmap, 0)[0], 0xFF0A141Eu);
  EXPECT_EQ(ZnImageBitmapRow(bitmap, 3)[3], 0xFF0A141Eu);
  EXPECT_EQ(ZnImageBitmapRow(bitmap, 4)[4], 0x00000000u);
  EXPECT_TRUE(bitmap->has_transparency);
  EXPECT_FALSE(bitmap->has_alpha);
  ZnImageBitmapDestroy(bitmap);

  ASSERT_TRUE(ZnWin32RenderWithAlpha(8, 8, FillAll, nullptr, &bitmap));
  EXPECT_EQ(ZnImageBitmapRow(bitmap, 7)[7], 0xFF000000u);
  EXPECT_FALSE(bitmap->has_transparency);
  ZnImageBitmapDestroy(bitmap);

  // A drawing that depends on what lies beneath comes out translucent.
  HDC grey = CreateCompatibleDC(nullptr);
  HBITMAP grey_bits = nullptr;
  void* grey_pixels = nullptr;
  ASSERT_TRUE(ZnWin32CreateDIBSection32(grey, 2, 2, &grey_bits, &grey_pixels));
  SelectObject(grey, grey_bits);
  std::fill_n(static_cast<uint32_t*>(grey_pixels), 4, 0x00808080u);
  ASSERT_TRUE(ZnWin32RenderWithAlpha(4, 4, Darken, grey, &bitmap));
  EXPECT_EQ(ZnImageBitmapRow(bitmap, 0)[0], 0x7F000000u);
  EXPECT_TRUE(bitmap->has_alpha);
  ZnImageBitmapDestroy(bitmap);
  DeleteDC(grey);
  DeleteObject(grey_bits);

  EXPECT_FALSE(ZnWin32RenderWithAlpha(0, 4, FillAll, nullptr, &bitmap));
}

TEST(GdiUtilitiesTest, PrinterBitmapsCompositeOverWhiteAndMaskWhatIsNotClear) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(4, 1, &bitmap));
  const uint32_t source[4] = {0xFF102030, 0x80404040, 0x00000000, 0xFF000000};
  std::memcpy(bitmap->pixels, source, sizeof source);
  ZnImageBitmapCheckTransparency(bitmap);
  ASSERT_TRUE(bitmap->has_alpha);
  HBITMAP colour = nullptr, mask = nullptr;
  ASSERT_TRUE(ZnWin32CreateBitmapsFromImageBitmap(nullptr, bitmap, &colour, &mask));
  ASSERT_NE(mask, nullptr);
  BITMAP description{};
  ASSERT_EQ(GetObjectA(colour, sizeof description, &description), static_cast<int>(sizeof description));
  const auto* pixels = static_cast<const uint32_t*>(description.bmBits);
  EXPECT_EQ(pixels[0], 0xFF102030u);
  EXPECT_EQ(pixels[1], 0xFFBFBFBFu);
  EXPECT_EQ(pixels[2], 0xFFFFFFFFu);
  EXPECT_EQ(pixels[3], 0xFF000000u);
  ASSERT_EQ(GetObjectA(mask, sizeof description, &description), static_cast<int>(sizeof description));
  EXPECT_EQ(description.bmBitsPixel, 1);
  EXPECT_EQ(static_cast<const uint8_t*>(description.bmBits)[0], 0xD0);
  DeleteObject(colour);
  DeleteObject(mask);

  // Opaque: the rows as they are and no mask.
  const uint32_t opaque[4] = {0xFF102030, 0xFF405060, 0xFF000000, 0xFFFFFFFF};
  std::memcpy(bitmap->pixels, opaque, sizeof opaque);
  ZnImageBitmapCheckTransparency(bitmap);
  ASSERT_TRUE(ZnWin32CreateBitmapsFromImageBitmap(nullptr, bitmap, &colour, &mask));
  EXPECT_EQ(mask, nullptr);
  GetObjectA(colour, sizeof description, &description);
  EXPECT_EQ(std::memcmp(description.bmBits, opaque, sizeof opaque), 0);
  DeleteObject(colour);
  ZnImageBitmapDestroy(bitmap);

  // A graphics image is read through its raster.
  std::vector<uint32_t> raster_pixels = {0xFF00FF00, 0x00000000};
  ZnGImageRef image = nullptr;
  ASSERT_TRUE(ZnGImageCreateWithRasterCopy(ZnGRaster{kZnGRasterFormatARGB, 2, 1, 8, raster_pixels.data()}, &image));
  ASSERT_TRUE(ZnWin32CreateBitmapsFromGImage(nullptr, image, &colour, &mask));
  ASSERT_NE(mask, nullptr);
  GetObjectA(mask, sizeof description, &description);
  EXPECT_EQ(static_cast<const uint8_t*>(description.bmBits)[0], 0x80);
  DeleteObject(colour);
  DeleteObject(mask);
  ZnGImageRelease(image);
}

// A grey canvas in a memory context with a blue brush.
struct ArcCanvas {
  ArcCanvas() {
    dc = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(ZnWin32CreateDIBSection32(dc, 40, 40, &bitmap, reinterpret_cast<void**>(&pixels)));
    std::fill_n(pixels, 40 * 40, 0x00808080u);
    SelectObject(dc, bitmap);
    brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, brush);
  }
  ~ArcCanvas() {
    DeleteDC(dc);
    DeleteObject(bitmap);
    DeleteObject(brush);
  }
  uint32_t At(int x, int y) const { return pixels[y * 40 + x]; }
  HDC dc = nullptr;
  HBITMAP bitmap = nullptr;
  HBRUSH brush = nullptr;
  uint32_t* pixels = nullptr;
};

TEST(GdiUtilitiesTest, ArcsAreDrawnByTheirAnglesOnTheContextAndTheMask) {
  ArcCanvas same, full_arc, ellipse, quarter, pie, mask;
  ZnWin32DrawArc(same.dc, nullptr, false, 0, 0, 20, 20, 90, 90);
  EXPECT_EQ(same.At(10, 0), 0x00808080u);
  // 0 to 360: an arc whose rays coincide, the whole edge and no inside.
  ZnWin32DrawArc(full_arc.dc, nullptr, false, 0, 0, 20, 20, 0, 360);
  EXPECT_EQ(full_arc.At(0, 10), 0u);
  EXPECT_EQ(full_arc.At(19, 9), 0u);
  EXPECT_EQ(full_arc.At(10, 10), 0x00808080u);
  // 360 to 0: the ellipse, filled.
  ZnWin32DrawArc(ellipse.dc, nullptr, false, 0, 0, 20, 20, 360, 0);
  EXPECT_EQ(ellipse.At(10, 10), 0x000000FFu);
  // 0 to 90: the upper right quarter only.
  ZnWin32DrawArc(quarter.dc, nullptr, false, 0, 0, 20, 20, 0, 90);
  EXPECT_EQ(quarter.At(10, 0), 0u);
  EXPECT_EQ(quarter.At(0, 10), 0x00808080u);
  // A pie includes its right and bottom edges: the ellipse of 0 .. 21.
  ZnWin32DrawArc(pie.dc, mask.dc, true, 0, 0, 20, 20, 0, 90);
  EXPECT_EQ(pie.At(14, 6), 0x000000FFu);
  EXPECT_EQ(pie.At(6, 14), 0x00808080u);
  EXPECT_EQ(pie.At(20, 9), 0u);
  EXPECT_EQ(mask.At(14, 6), 0x000000FFu);
}

TEST(GdiUtilitiesTest, MetafilesAreNotPlayed) {
  ArcCanvas canvas;
  const uint8_t placeable[22] = {0xD7, 0xCD, 0xC6, 0x9A};
  EXPECT_FALSE(ZnWin32PlayMetafile(canvas.dc, nullptr, placeable, sizeof placeable, 0, 0, 10, 10));
  EXPECT_EQ(canvas.At(5, 5), 0x00808080u);
}

TEST(GdiUtilitiesTest, APackedDibHoldsTheVersionFourHeaderAndThePremultipliedRows) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 2, &bitmap));
  const uint32_t source[4] = {0x80404040, 0x00000000, 0xFF112233, 0xFFFFFFFF};
  std::memcpy(bitmap->pixels, source, sizeof source);
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnWin32BitmapToDIBData(bitmap, &data));
  ASSERT_EQ(ZnDataGetLength(data), 108u + 16u);
  BITMAPV4HEADER header{};
  std::memcpy(&header, ZnDataGetBytePtr(data), sizeof header);
  EXPECT_EQ(header.bV4Size, 108u);
  EXPECT_EQ(header.bV4Width, 2);
  EXPECT_EQ(header.bV4Height, -2);
  EXPECT_EQ(header.bV4Planes, 1);
  EXPECT_EQ(header.bV4BitCount, 32);
  EXPECT_EQ(header.bV4V4Compression, BI_RGB);
  EXPECT_EQ(header.bV4SizeImage, 0u);
  EXPECT_EQ(header.bV4RedMask, 0x00FF0000u);
  EXPECT_EQ(header.bV4GreenMask, 0x0000FF00u);
  EXPECT_EQ(header.bV4BlueMask, 0x000000FFu);
  EXPECT_EQ(header.bV4AlphaMask, 0xFF000000u);
  EXPECT_EQ(header.bV4CSType, 0x57696E20u);
  EXPECT_EQ(std::memcmp(ZnDataGetBytePtr(data) + 108, source, sizeof source), 0);
  ZnValueRelease(data);
  ZnImageBitmapDestroy(bitmap);
}

// Both forms of one 2 x 2 bitmap: the version 5 form is bottom-up, and
// says opaque in every alpha byte only of a bitmap without transparency.
TEST(GdiUtilitiesTest, TheVersionFiveFormRunsBottomUpAndKeepsTransparency) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 2, &bitmap));
  const uint32_t source[4] = {0x00112233, 0xFF445566, 0x00778899, 0xFFAABBCC};
  std::memcpy(bitmap->pixels, source, sizeof source);
  struct Case {
    bool has_transparency;
    uint32_t first_of_last_row;
  };
  for (const Case& c : {Case{true, 0x00112233u}, Case{false, 0xFF112233u}}) {
    bitmap->has_transparency = c.has_transparency;
    bitmap->has_alpha = false;
    ZnDataRef data = nullptr;
    ASSERT_TRUE(ZnWin32PackDIB(bitmap, ZnWin32DibForm::kBottomUpV5, &data));
    ASSERT_EQ(ZnDataGetLength(data), 124u + 16u);
    const uint8_t* bytes = ZnDataGetBytePtr(data);
    BITMAPV4HEADER header{};
    std::memcpy(&header, bytes, sizeof header);
    EXPECT_EQ(header.bV4Size, 124u);
    EXPECT_EQ(header.bV4Height, 2);
    EXPECT_EQ(header.bV4AlphaMask, 0xFF000000u);
    EXPECT_EQ(header.bV4CSType, 0x57696E20u);
    // The words past the version 4 header are 0.
    EXPECT_TRUE(std::all_of(bytes + 108, bytes + 124, [](uint8_t byte) { return byte == 0; }));
    uint32_t rows[4] = {};
    std::memcpy(rows, bytes + 124, sizeof rows);
    // The bitmap's first row is the DIB's last.
    EXPECT_EQ(rows[2], c.first_of_last_row) << c.has_transparency;
    EXPECT_EQ(rows[3], 0xFF445566u);
    EXPECT_EQ(rows[0] & 0x00FFFFFF, 0x778899u);
    ZnValueRelease(data);
  }
  ZnImageBitmapDestroy(bitmap);
}

// An image control's DIB: its pixels locked at the size it shows through
// the objects' hooks (here a stand-in that counts), packed, and unlocked.
struct ImageLocks {
  ZnImageBitmap* bitmap = nullptr;
  int locks = 0;
  int unlocks = 0;
};
ImageLocks g_locks;
ZnObjectBase* const kShownImage = reinterpret_cast<ZnObjectBase*>(&g_locks);

bool LockStandIn(ZnObjectBase* image, ZnImageBitmap** r_bitmap) {
  if (image != kShownImage) return false;
  ++g_locks.locks;
  *r_bitmap = g_locks.bitmap;
  return true;
}
void UnlockStandIn(ZnObjectBase*) { ++g_locks.unlocks; }

TEST(GdiUtilitiesTest, AnImagesDibIsItsLockedBitmapPackedTopDown) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(1, 2, &bitmap));
  const uint32_t source[2] = {0x80400000, 0xFF00FF00};
  std::memcpy(bitmap->pixels, source, sizeof source);
  g_locks = ImageLocks{bitmap};
  ZnEngineObjectsHooks hooks;
  hooks.lock_image_bitmap = LockStandIn;
  hooks.unlock_image_bitmap = UnlockStandIn;
  ZnEngineSetObjectsHooks(&hooks);
  ZnDataRef data = nullptr;
  ASSERT_TRUE(ZnWin32ImageToDIBData(kShownImage, &data));
  EXPECT_EQ(g_locks.locks, 1);
  EXPECT_EQ(g_locks.unlocks, 1);
  ZnDataRef direct = nullptr;
  ASSERT_TRUE(ZnWin32BitmapToDIBData(bitmap, &direct));
  ASSERT_EQ(ZnDataGetLength(data), 108u + 8u);
  EXPECT_EQ(std::memcmp(ZnDataGetBytePtr(data), ZnDataGetBytePtr(direct), 116), 0);
  ZnValueRelease(direct);
  ZnValueRelease(data);
  // No image, or none shown: no lock to undo and no data.
  data = nullptr;
  EXPECT_FALSE(ZnWin32ImageToDIBData(nullptr, &data));
  EXPECT_FALSE(ZnWin32ImageToDIBData(reinterpret_cast<ZnObjectBase*>(&hooks), &data));
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(g_locks.unlocks, 1);
  ZnEngineSetObjectsHooks(nullptr);
  EXPECT_FALSE(ZnWin32ImageToDIBData(kShownImage, &data));
  ZnImageBitmapDestroy(bitmap);
}

// A 5 x 2 image with a 3-pixel run and a single pixel: a region of exactly
// those; translucent pixels give a mask of rows raised to 8 bytes instead;
// an opaque image no shape.
TEST(GdiUtilitiesTest, AShapeImageGivesARegionOfItsOpaquePixelsOrAMaskOfItsAlpha) {
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(5, 2, &bitmap));
  const uint32_t opaque = 0xFF102030u;
  const uint32_t binary[10] = {0, opaque, opaque, opaque, 0, opaque, 0, 0, 0, 0};
  std::memcpy(bitmap->pixels, binary, sizeof binary);
  bitmap->has_transparency = true;
  bitmap->has_alpha = false;
  ZnWindowShape* shape = ZnWin32CreateWindowShape(bitmap);
  ASSERT_NE(shape, nullptr);
  EXPECT_TRUE(shape->is_region);
  EXPECT_EQ(shape->mask, nullptr);
  EXPECT_EQ(shape->width, 5u);
  EXPECT_EQ(shape->height, 2u);
  ASSERT_NE(shape->region, nullptr);
  std::vector<std::string> rects;
  ZnWin32RegionForEachRect(
      shape->region,
      [](void* context, const ZnRectangle& rect) {
        static_cast<std::vector<std::string>*>(context)->push_back(
            std::to_string(rect.x) + "," + std::to_string(rect.y) + "," + std::to_string(rect.width) + "," +
            std::to_string(rect.height));
        return true;
      },
      &rects);
  EXPECT_EQ(rects, (std::vector<std::string>{"1,0,3,1", "0,1,1,1"}));
  EXPECT_TRUE(PtInRegion(shape->region, 2, 0));
  EXPECT_FALSE(PtInRegion(shape->region, 4, 0));
  ZnWin32DestroyWindowShape(shape);

  const uint32_t translucent[10] = {0x80000000u, opaque, 0, 0, 0x01000000u, 0, 0, 0, 0, opaque};
  std::memcpy(bitmap->pixels, translucent, sizeof translucent);
  bitmap->has_alpha = true;
  shape = ZnWin32CreateWindowShape(bitmap);
  ASSERT_NE(shape, nullptr);
  EXPECT_FALSE(shape->is_region);
  EXPECT_EQ(shape->region, nullptr);
  EXPECT_EQ(shape->stride, 8u);
  ASSERT_NE(shape->mask, nullptr);
  EXPECT_EQ(shape->mask[0], 0x80);
  EXPECT_EQ(shape->mask[1], 0xFF);
  EXPECT_EQ(shape->mask[4], 0x01);
  EXPECT_EQ(shape->mask[8 + 4], 0xFF);
  ZnWin32DestroyWindowShape(shape);

  bitmap->has_transparency = false;
  bitmap->has_alpha = false;
  EXPECT_EQ(ZnWin32CreateWindowShape(bitmap), nullptr);
  ZnImageBitmapDestroy(bitmap);
}

}  // namespace
