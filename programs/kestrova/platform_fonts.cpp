// The engine's fonts over the platform's: the font handles' platform fonts
// come from the Windows font table (a use of its entry per request of the
// engine's table), and their text is measured, bounded and drawn by the
// platform's text for the graphics library, measured through its cache.
#include <new>

#include "kestrova/program_libraries.h"
#include "objects/font.h"
#include "objects/font_platform.h"
#include "windows/custom_printer.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

ZnGPlatformFont GraphicsFont(const ZnDrawFontRecord& record) {
  const auto* font = static_cast<const ZnWin32PlatformFont*>(record.handle);
  return {font != nullptr ? font->font : nullptr, font != nullptr ? font->id : 0, record.size, record.fixed_advance,
          record.ascent, record.descent, record.leading, record.flags};
}

ZnPlatformFont* CreateFont(ZnNameRef name, uint16_t* x_size, uint16_t style, bool printer_metrics) {
  ZnWin32PlatformFont* font = ZnWin32FontTableTakeFont(ZnWin32Fonts(), name, *x_size, style, printer_metrics ? 1 : 0);
  if (font == nullptr) return nullptr;
  auto* record = new (std::nothrow) ZnPlatformFont{font,          font->size,    font->printer_flag,   font->ascent,
                                                   font->descent, font->leading, font->average_width};
  if (record == nullptr) ZnWin32FontTableGiveBack(ZnWin32Fonts(), font);
  return record;
}

void DeleteFont(ZnPlatformFont* record) {
  ZnWin32FontTableGiveBack(ZnWin32Fonts(), static_cast<ZnWin32PlatformFont*>(record->handle));
  delete record;
}

float Measure(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord& font,
              const ZnGAffineTransform& transform) {
  return ZnGContextMeasurePlatformText(context, units, byte_length, GraphicsFont(font), transform);
}

bool Bounds(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, const ZnDrawFontRecord& font,
            const ZnGAffineTransform& transform, ZnGRectangle* r_bounds) {
  return ZnWin32MeasureTextBounds(context, units, byte_length, GraphicsFont(font), transform, r_bounds);
}

void Draw(ZnGContextRef context, const ZnChar* units, uint32_t byte_length, float x, float y,
          const ZnDrawFontRecord& font, bool right_to_left) {
  ZnWin32DrawText(context, units, byte_length, x, y, GraphicsFont(font), right_to_left);
}

ZnGAffineTransform DeviceTransform(ZnGContextRef context) {
  return context != nullptr ? ZnGContextGetDeviceTransform(context) : ZnGAffineTransform{1, 0, 0, 1, 0, 0};
}

// The platform font behind an engine font, for the PDF printer's glyphs.
const ZnWin32PlatformFont* PrintedFont(ZnFont* font) {
  if (font == nullptr || font->platform_font == nullptr) return nullptr;
  return static_cast<const ZnWin32PlatformFont*>(font->platform_font->handle);
}

const ZnFontPlatform kPlatformFonts = {CreateFont, DeleteFont, Measure, Bounds, Draw, DeviceTransform};

}  // namespace

void ZnProgramInstallFonts() {
  ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
  ZnFontSetPlatform(&kPlatformFonts);
  ZnCustomPrinterSetFontResolver(PrintedFont);
}

void ZnProgramRemoveFonts() {
  ZnCustomPrinterSetFontResolver(nullptr);
  ZnFontSetPlatform(nullptr);
  ZnGSetPlatformTextMeasurer(nullptr);
  ZnWin32TextFinalize();
  ZnWin32FreeTextLayoutCaches();
  ZnWin32FontsFinalize();
}
