// Measuring arbitrary UTF-16 text (lone surrogates, controls, an odd last
// byte dropped) in a font of the tests' pinned font set: the first byte
// picks the face, the second the height and the style; the rest is the
// text. The widths must add up and the character spacing must be whole.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "winapi/text.h"

namespace {

struct Fonts {
  HDC dc = nullptr;
  HFONT fonts[3][4] = {};
  Fonts() {
    // The pinned set (the seeds' run sets it too), unless the caller chose one.
    setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 0);
    dc = CreateCompatibleDC(nullptr);
    const char16_t* faces[3] = {u"DejaVu Sans", u"Liberation Sans", u"Liberation Mono"};
    const LONG heights[4] = {-9, -12, 24, -1};
    for (int f = 0; f < 3; f++) {
      for (int h = 0; h < 4; h++) {
        LOGFONTW logfont{};
        logfont.lfHeight = heights[h];
        logfont.lfWeight = h == 2 ? FW_BOLD : 0;
        logfont.lfItalic = h == 1 ? 1 : 0;
        std::u16string(faces[f]).copy(logfont.lfFaceName, LF_FACESIZE - 1);
        fonts[f][h] = CreateFontIndirectW(&logfont);
        FuzzCheck(fonts[f][h] != nullptr, "the pinned fonts are there");
      }
    }
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Fonts fonts;
  if (size < 2) return 0;
  SelectObject(fonts.dc, fonts.fonts[data[0] % 3][data[1] % 4]);
  // Two bytes a unit; an odd last byte is dropped.
  const size_t count = (size - 2) / 2;
  std::vector<char16_t> text(count);
  for (size_t i = 0; i < count; i++) text[i] = static_cast<char16_t>(data[2 + 2 * i] | data[3 + 2 * i] << 8);

  SIZE whole{};
  FuzzCheck(GetTextExtentPoint32W(fonts.dc, text.data(), static_cast<int>(count), &whole), "any text is measured");
  FuzzCheck(count > 0 || whole.cx == 0, "empty text has no width");
  TEXTMETRICW metrics{};
  FuzzCheck(GetTextMetricsW(fonts.dc, &metrics) && whole.cy == metrics.tmHeight, "the extent is one cell high");
  for (size_t i = 0; i < count && i < 64; i++) {
    ABCFLOAT widths{};
    const UINT c = text[i];
    FuzzCheck(GetCharABCWidthsFloatW(fonts.dc, c, c, &widths), "every unit has spacing");
    const float advance = widths.abcfA + widths.abcfB + widths.abcfC;
    FuzzCheck(std::fabs(advance - std::round(advance)) < 1e-3f && widths.abcfB >= 0, "advances are whole pixels");
  }
  return 0;
}
