// Reading HyperCard stack files: any bytes, in whichever container they look
// like (a bare data fork, MacBinary or BinHex text), either fail or give a
// description whose pictures, icons, cursors and sounds have the sizes
// they claim, without reading outside the input.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "hypercard/hc_importer.h"

namespace {

constexpr size_t kMaximumInput = 1 << 18;

void CheckBits(const ZnHCBits& bits) {
  FuzzCheck(bits.bits.size() == size_t(bits.row_bytes) * size_t(bits.height > 0 ? bits.height : 0),
            "a picture holds its rows");
  FuzzCheck(bits.width <= 8192 && bits.height <= 8192, "a picture is never larger than the bound");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > kMaximumInput) return 0;
  ZnHCStack stack;
  if (ZnHCReadStackFile("fuzz", data, size, stack) != 0) return 0;
  FuzzCheck(stack.version == 1 || stack.version == 2, "only versions 1 and 2 are read");
  for (const ZnHCBitmapRecord& bitmap : stack.bitmaps) {
    if (bitmap.has_mask) CheckBits(bitmap.mask);
    if (bitmap.has_image) CheckBits(bitmap.image);
  }
  for (const ZnHCIconResource& icon : stack.icons) FuzzCheck(icon.bits.size() == 128, "an icon is 32 x 32");
  for (const ZnHCCursorResource& cursor : stack.cursors)
    FuzzCheck(cursor.bits.size() == 32 && cursor.mask.size() == 32, "a cursor is 16 x 16 with its mask");
  for (const ZnHCSoundResource& sound : stack.sounds) FuzzCheck(sound.samples.size() <= size * 2, "samples come from the input");
  return 0;
}
