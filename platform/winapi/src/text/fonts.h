// The record behind a font handle, and what the font calls share.
#pragma once

#include <string>

#include "text/font_libraries.h"
#include "winapi/text.h"

struct ZnTextFont {
  LOGFONTW request{};
  // The face GetTextFaceW answers: the requested face when present, else
  // the family of fontconfig's nearest font.
  std::u16string face;
  FT_Face ft = nullptr;
  // The font file the face was read from and the face's index in it.
  std::string file;
  int index = 0;
  hb_font_t* hb = nullptr;
  // The em in pixels the face is sized to.
  double em_pixels = 0;
  TEXTMETRICW metrics{};
};

// The context's font, or null.
ZnTextFont* ZnTextFontOf(HDC dc);

// UTF-16 and UTF-8 for fontconfig's names (a lone surrogate becomes U+FFFD).
std::string ZnTextToUtf8(const char16_t* units, size_t count);
std::u16string ZnTextFromUtf8(const char* bytes);
// Equal without regard to the case of ASCII letters.
bool ZnTextEqualNoCase(const std::u16string& a, const std::u16string& b);

// The metric twin standing for a usual Windows face ("Arial" gives
// "Liberation Sans"), or null when the face is none of them.
const char* ZnTextTwinOf(const std::u16string& face);
// The Windows faces that stand on a twin, in the order of the table, with
// their twins.
struct ZnTextTwin {
  const char16_t* face;
  const char* twin;
};
extern const ZnTextTwin kZnTextTwins[];
extern const size_t kZnTextTwinCount;

// fontconfig's weight for a GDI weight (0 is normal).
int ZnTextFontconfigWeight(LONG weight);
