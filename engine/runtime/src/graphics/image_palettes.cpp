// The palette settings of written pictures: web-safe, optimal of a number
// of colours, or a custom list of colours that the settings keep a copy of.
#include <cstring>

#include "engine/color.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/interface_image_transfer.h"
#include "script/exec_context_ops.h"

namespace {

// Fills palette settings with a kind, an array of colours and a count. Only the custom kind owns
// an array, which ParseColors builds from text with one colour per line and
// ZnInterfaceImagePaletteSettingsFree deletes. When a count or a list is refused, an error is
// thrown and the caller's settings stay as they were.
enum : uint16_t {
  kErrorCustomPalette = 705,
  kErrorOptimalPalette = 706,
};

// The limit is inclusive: 1 and 256 are accepted, 0 and 257 throw 706.
constexpr int32_t kMostColors = 256;

// The colours of the lines of the text; false for an empty text or a line
// that is no colour (memory failures leave nothing pending).
bool ParseColors(ZnStringRef text, ZnImageTransferColor** r_colors, uint32_t* r_count) {
  const uint32_t length = text != nullptr ? ZnStringGetLength(text) : 0;
  if (length == 0) return false;
  uint32_t lines = 1;
  // One line more than there are newlines, so a trailing newline adds an empty last line that must
  // parse as well.
  for (uint32_t i = 0; i < length; ++i) lines += ZnStringGetCharAtIndex(text, i) == '\n' ? 1 : 0;
  ZnImageTransferColor* colors = nullptr;
  if (!ZnMemoryNewArray(lines, colors)) {
    ZnExecDropPendingError();
    return false;
  }
  uint32_t start = 0;
  for (uint32_t line = 0; line < lines; ++line) {
    uint32_t end = start;
    while (end < length && ZnStringGetCharAtIndex(text, end) != '\n') ++end;
    ZnStringRef part = nullptr;
    ZnColor color = {};
    const bool parsed = ZnStringCopySubstring(text, start, end - start, &part) && ZnColorParseValue(part, &color);
    // The substring is released whether or not it parsed; it is null only when the copy gave
    // nothing.
    if (part != nullptr) ZnValueRelease(part);
    if (!parsed) {
      ZnExecDropPendingError();
      ZnMemoryDeleteArray(colors);
      return false;
    }
    colors[line] = {color.red, color.green, color.blue};
    // Steps over the newline: in "red\nblue" the first line spans 0 to 3, and the second starts at
    // 4 and ends at 8.
    start = end + 1;
  }
  *r_colors = colors;
  *r_count = lines;
  return true;
}

}  // namespace

void ZnInterfaceEvalWebSafeImagePaletteSettings(ZnExecContext&, ZnImageTransferPalette* r_settings) {
  *r_settings = ZnImageTransferPalette{kZnImageTransferPaletteWebSafe, nullptr, 0};
}

void ZnInterfaceEvalOptimalImagePaletteSettings(ZnExecContext& context, int32_t count,
                                                ZnImageTransferPalette* r_settings) {
  if (count < 1 || count > kMostColors) {
    ZnRuntimeThrow(context, kErrorOptimalPalette);
    return;
  }
  *r_settings = ZnImageTransferPalette{kZnImageTransferPaletteOptimal, nullptr, static_cast<uint32_t>(count)};
}

void ZnInterfaceEvalCustomImagePaletteSettings(ZnExecContext& context, ZnStringRef colors,
                                               ZnImageTransferPalette* r_settings) {
  ZnImageTransferColor* copy = nullptr;
  uint32_t count = 0;
  // On success the array belongs to copy and passes to the settings below; on failure ParseColors
  // has already deleted it.
  if (!ParseColors(colors, &copy, &count)) {
    ZnRuntimeThrow(context, kErrorCustomPalette);
    return;
  }
  *r_settings = ZnImageTransferPalette{kZnImageTransferPaletteCustom, copy, count};
}

void ZnInterfaceImagePaletteSettingsFree(ZnImageTransferPalette& settings) {
  if (settings.kind == kZnImageTransferPaletteCustom) ZnMemoryDeleteArray(settings.colors);
  // The reset keeps the settings from pointing at the deleted array.
  settings = ZnImageTransferPalette{};
}
