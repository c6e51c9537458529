// Making fonts: the face through fontconfig's match, the sizes and metrics
// from the face's own tables, and the handle's life as a GDI object.
#include "text/fonts.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "gdi/gdi_objects.h"

// Turns a LOGFONTW into a usable font and answers questions about the one a device context holds.
// CreateFontIndirectW maps the requested face through the table below, has Match pick a file,
// opens it with FreeType, lets Measure fix the size and metrics, and then builds the HarfBuzz font
// on the sized face. The result hangs on a ZnGdiObject as a ZnTextFont, which ZnTextFontOf finds
// again from a device context. The text converters carry names between GDI's UTF-16 and
// fontconfig's UTF-8.
const ZnTextTwin kZnTextTwins[] = {
    {u"Arial", "Liberation Sans"},        {u"Times New Roman", "Liberation Serif"},
    {u"Courier New", "Liberation Mono"},  {u"Lucida Console", "DejaVu Sans Mono"},
    {u"MS Sans Serif", "DejaVu Sans"},    {u"Tahoma", "DejaVu Sans"},
    {u"Segoe UI", "DejaVu Sans"},
};
const size_t kZnTextTwinCount = sizeof(kZnTextTwins) / sizeof(kZnTextTwins[0]);

namespace {

// The em of a request with lfHeight 0.
constexpr double kDefaultEmPixels = 12;

LONG RoundToLong(double value) { return static_cast<LONG>(std::lround(value)); }

// Encodes one code point as UTF-8, choosing one to four bytes by its size. U+00E9 takes two: 0xC0
// | 3 gives C3 and 0x80 | 0x29 gives A9.
void Append(std::string* out, char32_t c) {
  if (c < 0x80) {
    out->push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out->push_back(static_cast<char>(0xC0 | c >> 6));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out->push_back(static_cast<char>(0xE0 | c >> 12));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out->push_back(static_cast<char>(0xF0 | c >> 18));
    out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
    out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

// The face of the request up to its terminator.
std::u16string RequestedFace(const LOGFONTW& logfont) {
  size_t length = 0;
  while (length < LF_FACESIZE && logfont.lfFaceName[length] != 0) length++;
  return std::u16string(logfont.lfFaceName, length);
}

// A font may list several family names, for instance one per language, so they are tried in turn
// until fontconfig reports no value at that index.
bool FamilyAmong(FcPattern* match, const std::string& family) {
  const std::u16string wanted = ZnTextFromUtf8(family.c_str());
  FcChar8* value = nullptr;
  for (int i = 0; Znfc.FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; i++) {
    if (ZnTextEqualNoCase(ZnTextFromUtf8(reinterpret_cast<const char*>(value)), wanted)) return true;
  }
  return false;
}

// fontconfig's nearest font to the family, weight and slant; null when
// there is none (fontconfig without a single font).
FcPattern* Match(const std::string& family, const LOGFONTW& logfont) {
  FcPattern* pattern = Znfc.FcPatternCreate();
  if (pattern == nullptr) return nullptr;
  if (!family.empty()) Znfc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  Znfc.FcPatternAddInteger(pattern, FC_WEIGHT, ZnTextFontconfigWeight(logfont.lfWeight));
  Znfc.FcPatternAddInteger(pattern, FC_SLANT, logfont.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Both substitutions have to come before FcFontMatch, which expects a pattern completed by them.
  Znfc.FcConfigSubstitute(ZnFontConfig(), pattern, FcMatchPattern);
  Znfc.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = Znfc.FcFontMatch(ZnFontConfig(), pattern, &result);
  Znfc.FcPatternDestroy(pattern);
  return match;
}

// Sizes the face and fills the metrics from its Windows ascent and descent.
void Measure(ZnTextFont* font) {
  FT_Face ft = font->ft;
  const double units_per_em = ft->units_per_EM != 0 ? ft->units_per_EM : 2048;
  auto* os2 = static_cast<TT_OS2*>(Znft.FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
  auto* hhea = static_cast<TT_HoriHeader*>(Znft.FT_Get_Sfnt_Table(ft, FT_SFNT_HHEA));
  const double win_ascent = os2 != nullptr ? os2->usWinAscent : ft->ascender;
  const double win_descent = os2 != nullptr ? os2->usWinDescent : -ft->descender;
  // Guards the division below against a font whose ascent and descent add up to nothing.
  const double cell = win_ascent + win_descent > 0 ? win_ascent + win_descent : units_per_em;
  const LONG height = font->request.lfHeight;
  // A positive height asks for the whole cell, a negative one for the em alone. With 2048 units
  // per em and a cell of 2560, a height of 20 gives an em of 20 * 2048 / 2560 = 16 pixels, and -20
  // gives 20.
  if (height > 0) {
    font->em_pixels = height * units_per_em / cell;
  } else if (height < 0) {
    font->em_pixels = -static_cast<double>(height);
  } else {
    font->em_pixels = kDefaultEmPixels;
  }
  // At 72 dpi a point is a pixel, so the em goes in directly as 26.6 fixed point: 16 pixels are
  // 1024.
  Znft.FT_Set_Char_Size(ft, 0, static_cast<FT_F26Dot6>(std::lround(font->em_pixels * 64)), 72, 72);
  const double scale = font->em_pixels / units_per_em;

  TEXTMETRICW& m = font->metrics;
  m.tmAscent = RoundToLong(win_ascent * scale);
  m.tmDescent = RoundToLong(win_descent * scale);
  // Summed from the rounded parts so that ascent and descent add up to the height; it may
  // therefore differ by a pixel from the height requested.
  m.tmHeight = m.tmAscent + m.tmDescent;
  m.tmInternalLeading = m.tmHeight - RoundToLong(font->em_pixels);
  if (m.tmInternalLeading < 0) m.tmInternalLeading = 0;
  // The line gap beyond what the Windows cell already holds.
  double gap = 0;
  // Descender is negative below the baseline, so subtracting it yields hhea's full height. A line
  // gap of 100 with a cell of 2560 and an hhea height of 2400 leaves 100 - 160 = -60, which
  // becomes 0.
  if (hhea != nullptr) gap = hhea->Line_Gap - (cell - (hhea->Ascender - hhea->Descender));
  m.tmExternalLeading = gap > 0 ? RoundToLong(gap * scale) : 0;
  m.tmAveCharWidth = RoundToLong((os2 != nullptr && os2->xAvgCharWidth > 0 ? os2->xAvgCharWidth : units_per_em / 2) * scale);
  m.tmMaxCharWidth = RoundToLong((ft->bbox.xMax - ft->bbox.xMin) * scale);
  m.tmWeight = os2 != nullptr ? os2->usWeightClass : (font->request.lfWeight != 0 ? font->request.lfWeight : FW_NORMAL);
  m.tmDigitizedAspectX = 96;
  m.tmDigitizedAspectY = 96;
  m.tmFirstChar = 0x20;
  m.tmLastChar = 0xFFFC;
  m.tmDefaultChar = 0x1F;
  m.tmBreakChar = 0x20;
  m.tmItalic = (ft->style_flags & FT_STYLE_FLAG_ITALIC) != 0 ? 1 : 0;
  m.tmPitchAndFamily = static_cast<BYTE>((FT_IS_FIXED_WIDTH(ft) ? 0 : TMPF_FIXED_PITCH) |
                                         (FT_IS_SCALABLE(ft) ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
  m.tmCharSet = font->request.lfCharSet;
}

// Releases what has been made so far, so CreateFontIndirectW can also use it when a later step
// fails. HarfBuzz gives up its own reference to the face, and FT_Done_Face drops the one from
// FT_New_Face.
void Destroy(ZnTextFont* font) {
  if (font->hb != nullptr) Znhb.hb_font_destroy(font->hb);
  if (font->ft != nullptr) Znft.FT_Done_Face(font->ft);
  delete font;
}

}  // namespace

std::string ZnTextToUtf8(const char16_t* units, size_t count) {
  std::string out;
  for (size_t i = 0; i < count; i++) {
    char32_t c = units[i];
    // Joins a surrogate pair: D83D DE00 becomes 0x10000 + 0xF400 + 0x200 = U+1F600. The i + 1 test
    // keeps the look-ahead inside count.
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
      i++;
    } else if (c >= 0xD800 && c < 0xE000) {
      c = 0xFFFD;
    }
    Append(&out, c);
  }
  return out;
}

std::u16string ZnTextFromUtf8(const char* bytes) {
  std::u16string out;
  const auto* p = reinterpret_cast<const unsigned char*>(bytes);
  while (*p != 0) {
    char32_t c = *p;
    int more = c < 0x80 ? 0 : c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (more < 0) {
      out.push_back(u'\uFFFD');
      p++;
      continue;
    }
    c &= more == 0 ? 0x7F : 0x3F >> more;
    p++;
    for (int i = 0; i < more; i++) {
      // The byte that breaks the sequence is not consumed, so decoding resumes with it. The
      // terminator fails this test as well, which keeps a cut-off sequence from running past the
      // end.
      if ((*p & 0xC0) != 0x80) {
        c = 0xFFFD;
        break;
      }
      c = c << 6 | (*p++ & 0x3F);
    }
    if (c >= 0x10000) {
      out.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
  }
  return out;
}

bool ZnTextEqualNoCase(const std::u16string& a, const std::u16string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    // Folds ASCII letters alone; other characters must be equal unit for unit.
    char16_t x = a[i] >= u'A' && a[i] <= u'Z' ? a[i] + 32 : a[i];
    char16_t y = b[i] >= u'A' && b[i] <= u'Z' ? b[i] + 32 : b[i];
    if (x != y) return false;
  }
  return true;
}

const char* ZnTextTwinOf(const std::u16string& face) {
  for (const ZnTextTwin& twin : kZnTextTwins) {
    if (ZnTextEqualNoCase(face, twin.face)) return twin.twin;
  }
  return nullptr;
}

// Rounds to the nearest hundred and clamps the step to 1..9: 449 gives 4, regular, 450 gives 5,
// medium, and 1000 is held at 9, black. Zero, with which GDI states no preference, and negative
// weights mean regular.
int ZnTextFontconfigWeight(LONG weight) {
  static const int kWeights[] = {FC_WEIGHT_THIN,     FC_WEIGHT_EXTRALIGHT, FC_WEIGHT_LIGHT,
                                 FC_WEIGHT_REGULAR,  FC_WEIGHT_MEDIUM,     FC_WEIGHT_DEMIBOLD,
                                 FC_WEIGHT_BOLD,     FC_WEIGHT_EXTRABOLD,  FC_WEIGHT_BLACK};
  if (weight <= 0) return FC_WEIGHT_REGULAR;
  LONG step = (weight + 50) / 100;
  if (step < 1) step = 1;
  if (step > 9) step = 9;
  return kWeights[step - 1];
}

ZnTextFont* ZnTextFontOf(HDC dc) { return dc != nullptr && dc->font != nullptr ? dc->font->font : nullptr; }

void ZnTextFreeFont(ZnTextFont* font) {
  if (font != nullptr) Destroy(font);
}

bool ZnTextLoadLibraries(std::string* r_failure) { return ZnFontLibrariesLoad(r_failure); }

HFONT CreateFontIndirectW(const LOGFONTW* logfont) {
  if (logfont == nullptr || !ZnFontLibrariesLoad(nullptr)) return nullptr;
  auto* font = new (std::nothrow) ZnTextFont();
  if (font == nullptr) return nullptr;
  font->request = *logfont;
  const std::u16string requested = RequestedFace(*logfont);
  const char* twin = ZnTextTwinOf(requested);
  const std::string family = twin != nullptr ? twin : ZnTextToUtf8(requested.data(), requested.size());
  FcPattern* match = Match(family, *logfont);
  FcChar8* file = nullptr;
  int index = 0;
  if (match == nullptr || Znfc.FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) {
    if (match != nullptr) Znfc.FcPatternDestroy(match);
    delete font;
    return nullptr;
  }
  Znfc.FcPatternGetInteger(match, FC_INDEX, 0, &index);
  // Keeps the requested name when the match really is that family or its twin: Arial served by
  // Liberation Sans still reports Arial. Otherwise the face is the name of what fontconfig chose.
  if (!family.empty() && FamilyAmong(match, family)) {
    font->face = requested;
  } else {
    FcChar8* matched = nullptr;
    if (Znfc.FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch)
      font->face = ZnTextFromUtf8(reinterpret_cast<const char*>(matched));
  }
  font->file = reinterpret_cast<const char*>(file);
  font->index = index;
  const FT_Error error = Znft.FT_New_Face(ZnFreeTypeLibrary(), reinterpret_cast<const char*>(file), index, &font->ft);
  // The file string points into match, so the pattern is destroyed after FreeType has read the
  // path.
  Znfc.FcPatternDestroy(match);
  if (error != 0) {
    // Destroy would pass a non-null ft to FT_Done_Face, and no face was opened.
    font->ft = nullptr;
    Destroy(font);
    return nullptr;
  }
  Measure(font);
  // Comes after Measure because HarfBuzz takes its scale from the size set on the face at this
  // moment.
  font->hb = Znhb.hb_ft_font_create_referenced(font->ft);
  Znhb.hb_ft_font_set_load_flags(font->hb, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT);
  auto* object = new (std::nothrow) ZnGdiObject();
  if (object == nullptr) {
    Destroy(font);
    return nullptr;
  }
  object->kind = ZnGdiKind::kFont;
  object->font = font;
  return object;
}

HGDIOBJ GetStockObject(int which) {
  if (which != SYSTEM_FONT) return ZnGdiStockBrushOrPen(which);
  static ZnGdiObject stock_font = [] {
    ZnGdiObject object;
    object.kind = ZnGdiKind::kFont;
    object.stock = true;
    return object;
  }();
  return &stock_font;
}

int GetObjectW(HGDIOBJ object, int size, void* r_description) {
  if (object == nullptr || object->kind != ZnGdiKind::kFont) return GetObjectA(object, size, r_description);
  if (object->font == nullptr) return 0;
  if (r_description == nullptr || size < static_cast<int>(sizeof(LOGFONTW))) return 0;
  *static_cast<LOGFONTW*>(r_description) = object->font->request;
  return sizeof(LOGFONTW);
}

int GetTextFaceW(HDC dc, int count, char16_t* r_face) {
  ZnTextFont* font = ZnTextFontOf(dc);
  if (font == nullptr || r_face == nullptr || count <= 0) return 0;
  // Room for the terminator is set aside first: with a count of 4, Arial comes back as Ari and the
  // result is 3, which leaves the terminator out.
  const size_t length = std::min(font->face.size(), static_cast<size_t>(count - 1));
  font->face.copy(r_face, length);
  r_face[length] = 0;
  return static_cast<int>(length);
}

bool GetTextMetricsW(HDC dc, TEXTMETRICW* r_metrics) {
  ZnTextFont* font = ZnTextFontOf(dc);
  if (font == nullptr || r_metrics == nullptr) return false;
  *r_metrics = font->metrics;
  return true;
}
