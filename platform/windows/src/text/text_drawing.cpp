// Measuring and drawing the engine's text with GDI for the graphics
// library: the device and ideal measures, the two compositing passes of
// drawing as pixels, the outline road of printing fonts and the ink bounds
// of outlines.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "graphics/path.h"
#include "windows/win32_text.h"
#include "winapi/text.h"

namespace {

// The height that printing fonts are measured and outlined at.
constexpr LONG kIdealHeight = 256;

struct TextContexts {
  HDC measuring = nullptr;
  HDC drawing = nullptr;
};

TextContexts g_contexts;

HDC MakeContext() {
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  SetGraphicsMode(dc, GM_ADVANCED);
  // Only the glyphs are drawn: the bitmaps are filled before each pass.
  SetBkMode(dc, TRANSPARENT);
  return dc;
}

HDC MeasuringContext() {
  if (g_contexts.measuring == nullptr) g_contexts.measuring = MakeContext();
  return g_contexts.measuring;
}

HDC DrawingContext() {
  if (g_contexts.drawing == nullptr) g_contexts.drawing = MakeContext();
  return g_contexts.drawing;
}

// Selects the stock font again, so that the engine's fonts can be deleted
// whenever their table lets them go.
void LetGo(HDC dc) {
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  const XFORM identity = {1, 0, 0, 1, 0, 0};
  SetWorldTransform(dc, &identity);
}

HFONT FontOf(const ZnGPlatformFont& font) { return static_cast<HFONT>(font.font); }

// Selects a font (SelectObject answers the font held before, which may be
// none).
bool Select(HDC dc, HFONT font) {
  if (dc == nullptr || font == nullptr) return false;
  SelectObject(dc, font);
  return true;
}

uint32_t Units(uint32_t byte_length) { return byte_length / 2; }

// A copy of the font at the ideal height; null when it cannot be made.
HFONT IdealFont(const ZnGPlatformFont& font) {
  LOGFONTW logfont{};
  if (FontOf(font) == nullptr || GetObjectW(FontOf(font), sizeof(logfont), &logfont) != sizeof(logfont)) return nullptr;
  logfont.lfHeight = -kIdealHeight;
  return CreateFontIndirectW(&logfont);
}

// x → x·c ÷ 255, rounded as the compositing has it.
inline uint32_t Scale(uint32_t x, uint32_t c) {
  const uint32_t t = x * c + 128;
  return (t + (t >> 8)) >> 8;
}

// The premultiplied fill colour at coverage c.
inline uint32_t Coverage(uint32_t color, uint32_t c) {
  const uint32_t alpha = Scale(color >> 24, c);
  return alpha << 24 | Scale(color >> 16 & 0xFF, alpha) << 16 | Scale(color >> 8 & 0xFF, alpha) << 8 |
         Scale(color & 0xFF, alpha);
}

struct Composite {
  ZnGContextRef context;
  ZnGDevicePixels device;
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
  const char16_t* text;
  UINT count;
  UINT options;
  uint32_t fill;
  uint32_t* pixels;
  HDC dc;

  uint32_t* DeviceRow(int32_t row) const {
    return reinterpret_cast<uint32_t*>(reinterpret_cast<uint8_t*>(device.pixels) + device.stride * (y + row)) + x;
  }
  uint32_t* Row(int32_t row) const { return pixels + static_cast<size_t>(width) * row; }
  bool Draw() const {
    SetTextAlign(dc, TA_BASELINE);
    const bool drawn = ExtTextOutW(dc, 0, 0, options, nullptr, text, count, nullptr);
    GdiFlush();
    return drawn;
  }

  // Grey coverage of the fill colour where the destination is not opaque;
  // true when it met an opaque pixel.
  bool MaskPass() const {
    const bool light = ZnWin32TextIsLight(fill);
    std::fill(pixels, pixels + static_cast<size_t>(width) * height, light ? 0xFF000000u : 0xFFFFFFFFu);
    SetTextColor(dc, light ? RGB(255, 255, 255) : RGB(0, 0, 0));
    Draw();
    bool opaque = false;
    for (int32_t row = 0; row < height; row++) {
      const uint32_t* under = DeviceRow(row);
      uint32_t* out = Row(row);
      for (int32_t column = 0; column < width; column++) {
        if (under[column] >> 24 == 0xFF) {
          opaque = true;
          out[column] = 0;
          continue;
        }
        const uint32_t p = out[column];
        uint32_t c = ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) / 3;
        if (!light) c = 255 - c;
        out[column] = Coverage(fill, c);
      }
    }
    ZnGContextDrawDevicePixels(context, {pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                         static_cast<size_t>(width) * 4},
                               false, x, y);
    return opaque;
  }

  // GDI's text over the real background where the destination is opaque;
  // true when it met a pixel that is not.
  bool BackgroundPass(bool first) const {
    for (int32_t row = 0; row < height; row++) std::copy(DeviceRow(row), DeviceRow(row) + width, Row(row));
    SetTextColor(dc, RGB(fill >> 16 & 0xFF, fill >> 8 & 0xFF, fill & 0xFF));
    Draw();
    bool translucent = false;
    for (int32_t row = 0; row < height; row++) {
      const uint32_t* under = DeviceRow(row);
      uint32_t* out = Row(row);
      for (int32_t column = 0; column < width; column++) {
        if (under[column] >> 24 == 0xFF) {
          out[column] |= 0xFF000000u;
        } else {
          translucent = true;
          out[column] = 0;
        }
      }
    }
    ZnGContextDrawDevicePixels(context, {pixels, static_cast<uint32_t>(width), static_cast<uint32_t>(height),
                                         static_cast<size_t>(width) * 4},
                               first && !translucent, x, y);
    return translucent;
  }
};

// Makes the bitmap of the visible box and runs the passes the destination
// needs; false when the bitmap cannot be made or selected.
bool CompositeText(Composite* composite) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = composite->width;
  info.bmiHeader.biHeight = -composite->height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(composite->dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  HGDIOBJ previous = SelectObject(composite->dc, bitmap);
  if (previous == nullptr) {
    DeleteObject(bitmap);
    return false;
  }
  composite->pixels = static_cast<uint32_t*>(bits);
  if (composite->DeviceRow(0)[0] >> 24 == 0xFF) {
    if (composite->BackgroundPass(true)) composite->MaskPass();
  } else {
    if (composite->MaskPass()) composite->BackgroundPass(false);
  }
  SelectObject(composite->dc, previous);
  DeleteObject(bitmap);
  return true;
}

void DrawAsPixels(ZnGContextRef context, const char16_t* text, UINT count, float x, float y, const ZnGPlatformFont& font,
                  bool right_to_left) {
  HDC dc = DrawingContext();
  TEXTMETRICW metrics{};
  if (dc == nullptr || FontOf(font) == nullptr || !Select(dc, FontOf(font)) ||
      !GetTextMetricsW(dc, &metrics)) {
    if (dc != nullptr) LetGo(dc);
    ZnGContextInvalidate(context);
    return;
  }
  // The overhangs of the last and first glyphs widen the box.
  ABCFLOAT last{}, first{};
  const float right = GetCharABCWidthsFloatW(dc, text[count - 1], text[count - 1], &last) ? std::fabs(last.abcfC) + 1 : 0;
  const float left = GetCharABCWidthsFloatW(dc, text[0], text[0], &first) ? first.abcfA : 0;
  const ZnGAffineTransform t = ZnGContextGetDeviceTransform(context);
  const ZnGRectangle box = {left - 1, static_cast<float>(-metrics.tmAscent),
                            ZnGContextMeasurePlatformText(context, text, count * 2, font, t) + right + std::fabs(left),
                            static_cast<float>(metrics.tmAscent + metrics.tmDescent)};
  const double px = static_cast<double>(t.a) * x + static_cast<double>(t.c) * y + t.tx;
  const double py = static_cast<double>(t.b) * x + static_cast<double>(t.d) * y + t.ty;
  if (!std::isfinite(px) || !std::isfinite(py) || std::fabs(px) > 1e9 || std::fabs(py) > 1e9) {
    LetGo(dc);
    return;
  }
  const double ix = std::floor(px), iy = std::floor(py);
  ZnGAffineTransform local = t;
  local.tx = static_cast<float>(px - ix);
  local.ty = static_cast<float>(py - iy);
  ZnGDevicePixels device{};
  if (!ZnGContextGetDevicePixels(context, &device)) {
    LetGo(dc);
    return;
  }
  // The visible part of the box, relative to the integer origin.
  ZnGRectangle visible = ZnGRectangleIntersection(
      ZnGContextGetDeviceBounds(context),
      ZnGRectangle{0, 0, static_cast<float>(device.width), static_cast<float>(device.height)});
  visible.x -= static_cast<float>(ix);
  visible.y -= static_cast<float>(iy);
  visible = ZnGRectangleIntersection(visible, ZnGRectangleApplyAffineTransform(box, local));
  if (!(visible.width > 0) || !(visible.height > 0)) {
    LetGo(dc);
    return;
  }
  const double rx = std::floor(visible.x), ry = std::floor(visible.y);
  const double rw = std::ceil(visible.x + visible.width) - rx, rh = std::ceil(visible.y + visible.height) - ry;
  const XFORM world = {t.a, t.b, t.c, t.d, static_cast<float>(local.tx - rx), static_cast<float>(local.ty - ry)};
  if (!SetWorldTransform(dc, &world)) {
    LetGo(dc);
    ZnGContextInvalidate(context);
    return;
  }
  Composite composite{context,
                      device,
                      static_cast<int32_t>(ix + rx),
                      static_cast<int32_t>(iy + ry),
                      static_cast<int32_t>(rw),
                      static_cast<int32_t>(rh),
                      text,
                      count,
                      right_to_left ? static_cast<UINT>(ETO_RTLREADING) : 0u,
                      ZnGContextGetFillColor(context),
                      nullptr,
                      dc};
  // The box never reaches outside the device's pixels.
  if (composite.x < 0 || composite.y < 0 || composite.x + composite.width > static_cast<int32_t>(device.width) ||
      composite.y + composite.height > static_cast<int32_t>(device.height)) {
    composite.width = std::min<int32_t>(composite.width, static_cast<int32_t>(device.width) - composite.x);
    composite.height = std::min<int32_t>(composite.height, static_cast<int32_t>(device.height) - composite.y);
    if (composite.x < 0 || composite.y < 0 || composite.width <= 0 || composite.height <= 0) {
      LetGo(dc);
      return;
    }
  }
  if (!CompositeText(&composite)) ZnGContextInvalidate(context);
  LetGo(dc);
}

// The outline of the text at the ideal height, scaled to the font's size;
// null when it cannot be made.
ZnGPathRef IdealOutline(const char16_t* text, UINT count, const ZnGPlatformFont& font) {
  HDC dc = CreateCompatibleDC(nullptr);
  HFONT ideal = IdealFont(font);
  ZnGPathRef result = nullptr;
  TEXTMETRICW metrics{};
  if (dc != nullptr && ideal != nullptr && Select(dc, ideal) && GetTextMetricsW(dc, &metrics)) {
    BeginPath(dc);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE);
    if (font.fixed_advance != 0 && font.size != 0) {
      std::vector<int> advances(count, font.fixed_advance * kIdealHeight / font.size);
      ExtTextOutW(dc, 0, 0, 0, nullptr, text, count, advances.data());
    } else {
      TextOutW(dc, 0, 0, text, static_cast<int>(count));
    }
    EndPath(dc);
    const int points = GetPath(dc, nullptr, nullptr, 0);
    ZnGPathRef path = nullptr;
    if (points >= 0 && ZnGPathCreateMutable(&path)) {
      std::vector<POINT> at(static_cast<size_t>(points));
      std::vector<BYTE> types(static_cast<size_t>(points));
      if (points > 0) GetPath(dc, at.data(), types.data(), points);
      const float scale = static_cast<float>(font.size) / kIdealHeight;
      for (int i = 0; i < points; i++) {
        const BYTE kind = types[i] & ~PT_CLOSEFIGURE;
        if (kind == PT_MOVETO) {
          ZnGPathMoveTo(path, at[i].x * scale, at[i].y * scale);
        } else if (kind == PT_LINETO) {
          ZnGPathLineTo(path, at[i].x * scale, at[i].y * scale);
        } else if (kind == PT_BEZIERTO && i + 2 < points) {
          ZnGPathCubicTo(path, at[i].x * scale, at[i].y * scale, at[i + 1].x * scale, at[i + 1].y * scale,
                         at[i + 2].x * scale, at[i + 2].y * scale);
          i += 2;
        }
        if ((types[i] & PT_CLOSEFIGURE) != 0) ZnGPathCloseSubpath(path);
      }
      ZnGPathCopyAndRelease(path, &result);
    }
  }
  if (dc != nullptr) DeleteDC(dc);
  if (ideal != nullptr) DeleteObject(ideal);
  return result;
}

void DrawAsOutline(ZnGContextRef context, const char16_t* text, UINT count, float x, float y,
                   const ZnGPlatformFont& font) {
  ZnGPathRef path = IdealOutline(text, count, font);
  if (path == nullptr) return;
  ZnGContextSave(context);
  ZnGContextTranslateCTM(context, x, y);
  ZnGContextBeginPath(context);
  ZnGContextAddPath(context, path);
  ZnGContextSetShouldAntialias(context, true);
  ZnGContextFill(context);
  ZnGContextRestore(context);
  ZnGPathRelease(path);
}

}  // namespace

void ZnWin32TextFinalize() {
  for (HDC* dc : {&g_contexts.measuring, &g_contexts.drawing}) {
    if (*dc != nullptr) DeleteDC(*dc);
    *dc = nullptr;
  }
}

bool ZnWin32TextIsLight(uint32_t fill_color) {
  const double red = fill_color >> 16 & 0xFF, green = fill_color >> 8 & 0xFF, blue = fill_color & 0xFF;
  return 0.3 * red + 0.59 * green + 0.11 * blue >= 127;
}

float ZnWin32MeasureText(ZnGContextRef, const char16_t* text, uint32_t byte_length, const ZnGPlatformFont& font,
                         const ZnGAffineTransform& transform) {
  const UINT count = Units(byte_length);
  if (text == nullptr || count == 0 || FontOf(font) == nullptr) return 0;
  SIZE size{};
  if ((font.flags & 1) != 0) {
    if (font.fixed_advance != 0) return static_cast<float>(count) * font.fixed_advance;
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT ideal = IdealFont(font);
    bool measured = false;
    if (dc != nullptr && ideal != nullptr) {
      SetGraphicsMode(dc, GM_ADVANCED);
      measured = Select(dc, ideal) && GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
    }
    if (dc != nullptr) DeleteDC(dc);
    if (ideal != nullptr) DeleteObject(ideal);
    return measured ? static_cast<float>(font.size) * size.cx / kIdealHeight : 0;
  }
  HDC dc = MeasuringContext();
  if (dc == nullptr || !Select(dc, FontOf(font))) return 0;
  const XFORM world = {transform.a, transform.b, transform.c, transform.d, 0, 0};
  const bool measured = SetWorldTransform(dc, &world) && GetTextExtentPoint32W(dc, text, static_cast<int>(count), &size);
  LetGo(dc);
  return measured ? static_cast<float>(size.cx) : 0;
}

void ZnWin32DrawText(ZnGContextRef context, const char16_t* text, uint32_t byte_length, float x, float y,
                     const ZnGPlatformFont& font, bool right_to_left) {
  const UINT count = Units(byte_length);
  if (!ZnGContextIsValid(context) || text == nullptr || count == 0) return;
  if ((font.flags & 1) != 0) {
    DrawAsOutline(context, text, count, x, y, font);
  } else {
    DrawAsPixels(context, text, count, x, y, font, right_to_left);
  }
}

bool ZnWin32MeasureTextBounds(ZnGContextRef, const char16_t* text, uint32_t byte_length, const ZnGPlatformFont& font,
                              const ZnGAffineTransform& scale, ZnGRectangle* r_bounds) {
  const UINT count = Units(byte_length);
  HDC dc = MeasuringContext();
  if (text == nullptr || count == 0 || dc == nullptr || FontOf(font) == nullptr) return true;
  const XFORM world = {scale.a, 0, 0, scale.d, 0, 0};
  if (!Select(dc, FontOf(font)) || !SetWorldTransform(dc, &world)) {
    LetGo(dc);
    return true;
  }
  BeginPath(dc);
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_BASELINE);
  if (font.fixed_advance != 0) {
    std::vector<int> advances(count, font.fixed_advance);
    ExtTextOutW(dc, 0, 0, 0, nullptr, text, count, advances.data());
  } else {
    TextOutW(dc, 0, 0, text, static_cast<int>(count));
  }
  EndPath(dc);
  const int points = GetPath(dc, nullptr, nullptr, 0);
  ZnGRectangle bounds = {0, 0, 0, 0};
  if (points > 0) {
    std::vector<POINT> at(static_cast<size_t>(points));
    std::vector<BYTE> types(static_cast<size_t>(points));
    GetPath(dc, at.data(), types.data(), points);
    LONG min_x = at[0].x, max_x = at[0].x, min_y = at[0].y, max_y = at[0].y;
    for (const POINT& p : at) {
      min_x = std::min(min_x, p.x);
      max_x = std::max(max_x, p.x);
      min_y = std::min(min_y, p.y);
      max_y = std::max(max_y, p.y);
    }
    bounds = {static_cast<float>(min_x), static_cast<float>(min_y), static_cast<float>(max_x - min_x),
              static_cast<float>(max_y - min_y)};
  }
  *r_bounds = bounds;
  AbortPath(dc);
  LetGo(dc);
  return true;
}
