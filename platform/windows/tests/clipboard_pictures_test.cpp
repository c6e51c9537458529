// A picture put on a clipboard brings its first frame as a version 5
// device-independent bitmap: a 124-byte RGB header with its masks and
// straight alpha, rows from the bottom up; bytes that do not decode go
// alone and the add answers false.
#include <gtest/gtest.h>

#include <string>

#include "engine/engine_globals.h"
#include "engine/raw_clipboard.h"
#include "foundation/foundation.h"
#include "windows/desktop_clipboard.h"

namespace {

// A 2 × 1 PNG: opaque red, then blue at alpha 128.
const std::string kPng(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00\x00\x01\x08\x06\x00"
    "\x00\x00\xf4\x22\x7f\x8a\x00\x00\x00\x0e\x49\x44\x41\x54\x78\x9c\x63\xf8\xcf\xc0\x00\x42\x0d\x00\x0f\x7a\x03"
    "\x7e\x77\xe9\x7f\x97\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42\x60\x82",
    71);

ZnDataRef Data(const std::string& bytes) {
  ZnDataRef data = nullptr;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), &data));
  return data;
}

uint32_t Word(const std::string& bytes, size_t at) {
  return uint8_t(bytes[at]) | uint32_t(uint8_t(bytes[at + 1])) << 8 | uint32_t(uint8_t(bytes[at + 2])) << 16 |
         uint32_t(uint8_t(bytes[at + 3])) << 24;
}

// The engine's screen gamma, which the PNG reader corrects to.
class ClipboardPicturesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Znscreengamma;
    Znscreengamma = 2.2;
  }
  void TearDown() override { Znscreengamma = saved_; }
  double saved_ = 0;
};

TEST_F(ClipboardPicturesTest, APngBecomesAVersion5BitmapWithStraightAlpha) {
  ZnDataRef png = Data(kPng);
  ZnDataRef dib = nullptr;
  ASSERT_TRUE(ZnClipboardPictureToDib(png, &dib));
  const std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(dib)), ZnDataGetLength(dib));
  ZnValueRelease(dib);
  ZnValueRelease(png);
  ASSERT_EQ(bytes.size(), 124u + 8u);
  EXPECT_EQ(Word(bytes, 0), 124u);
  EXPECT_EQ(Word(bytes, 4), 2u);
  EXPECT_EQ(Word(bytes, 8), 1u);
  EXPECT_EQ(Word(bytes, 16), 0u);
  EXPECT_EQ(Word(bytes, 52), 0xFF000000u);
  EXPECT_EQ(Word(bytes, 56), 0x57696e20u);
  EXPECT_EQ(Word(bytes, 124), 0xFFFF0000u);
  EXPECT_EQ(Word(bytes, 128), 0x800000FFu);
}

// A 2 × 1 GIF of opaque red and a transparent pixel (no partial alpha):
// the transparent pixel stays transparent in the bitmap.
TEST_F(ClipboardPicturesTest, AGifsTransparentPixelStaysTransparent) {
  const std::string gif(
      "GIF89a\x02\x00\x01\x00\x80\x00\x00\xff\x00\x00\x00\x00\xff"
      "\x21\xf9\x04\x01\x00\x00\x01\x00\x2c\x00\x00\x00\x00\x02\x00\x01\x00\x00"
      "\x02\x02\x44\x0a\x00\x3b",
      43);
  ZnDataRef picture = Data(gif);
  ZnDataRef dib = nullptr;
  ASSERT_TRUE(ZnClipboardPictureToDib(picture, &dib));
  const std::string bytes(reinterpret_cast<const char*>(ZnDataGetBytePtr(dib)), ZnDataGetLength(dib));
  ZnValueRelease(dib);
  ZnValueRelease(picture);
  ASSERT_EQ(bytes.size(), 124u + 8u);
  EXPECT_EQ(Word(bytes, 124), 0xFFFF0000u);
  EXPECT_EQ(Word(bytes, 128) >> 24, 0u);
}

TEST_F(ClipboardPicturesTest, AnItemAddsTheBitmapBesideAPictureOnce) {
  ZnRawClipboardSetPictureDecoder(ZnClipboardPictureToDib);
  auto* raw = new ZnPrivateRawClipboard();
  ZnRawClipboardItem* item = raw->CreateNewItem();
  ASSERT_NE(item, nullptr);
  ZnDataRef png = Data(kPng);
  ZnDataRef damaged = Data("\x89PNG\r\n\x1a\n and nothing more");
  EXPECT_FALSE(item->AddRepresentation("GIF", damaged));
  EXPECT_TRUE(item->HasRepresentation("GIF"));
  EXPECT_FALSE(item->HasRepresentation("CF_DIBV5"));
  EXPECT_TRUE(item->AddRepresentation("PNG", png));
  EXPECT_TRUE(item->HasRepresentation("CF_DIBV5"));
  EXPECT_EQ(item->GetRepresentationCount(), 3u);
  EXPECT_FALSE(item->AddRepresentation("JFIF", damaged));
  EXPECT_EQ(item->GetRepresentationCount(), 4u);
  ZnValueRelease(png);
  ZnValueRelease(damaged);
  item->Release();
  raw->Release();
  ZnRawClipboardSetPictureDecoder(nullptr);
}

}  // namespace
