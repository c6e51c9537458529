// Listing the installed fonts (fontconfig's list, with the usual Windows
// faces wherever their twins are installed), adding font files for this
// process and taking them back, and the system's non-client fonts.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "text/fonts.h"

namespace {

void CopyFace(const std::u16string& face, char16_t* out, size_t capacity) {
  // One unit is kept for the terminator, so capacity must be at least 1. With LF_FACESIZE, 32, a
  // name of 40 units is cut to 31.
  const size_t length = std::min(face.size(), capacity - 1);
  std::memset(out, 0, capacity * sizeof(char16_t));
  face.copy(out, length);
}

struct ListedFont {
  std::u16string family;
  std::u16string style;
  // The defaults stand in for properties that a font's pattern lacks, since the fontconfig getters
  // leave their output alone then.
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  bool outline = true;
  bool mono = false;
};

std::vector<ListedFont> ListAll() {
  std::vector<ListedFont> fonts;
  // A pattern with no properties matches every font.
  FcPattern* pattern = Znfc.FcPatternCreate();
  FcObjectSet* objects = Znfc.FcObjectSetCreate();
  if (pattern == nullptr || objects == nullptr) {
    if (pattern != nullptr) Znfc.FcPatternDestroy(pattern);
    if (objects != nullptr) Znfc.FcObjectSetDestroy(objects);
    return fonts;
  }
  // The listed patterns carry just these properties, so one that is read below has to be named
  // here or it would keep its default.
  for (const char* name : {FC_FAMILY, FC_STYLE, FC_WEIGHT, FC_SLANT, FC_OUTLINE, FC_SPACING}) Znfc.FcObjectSetAdd(objects, name);
  FcFontSet* set = Znfc.FcFontList(ZnFontConfig(), pattern, objects);
  Znfc.FcObjectSetDestroy(objects);
  Znfc.FcPatternDestroy(pattern);
  if (set == nullptr) return fonts;
  for (int i = 0; i < set->nfont; i++) {
    FcPattern* font = set->fonts[i];
    FcChar8* value = nullptr;
    if (Znfc.FcPatternGetString(font, FC_FAMILY, 0, &value) != FcResultMatch) continue;
    ListedFont listed;
    listed.family = ZnTextFromUtf8(reinterpret_cast<const char*>(value));
    if (Znfc.FcPatternGetString(font, FC_STYLE, 0, &value) == FcResultMatch)
      listed.style = ZnTextFromUtf8(reinterpret_cast<const char*>(value));
    Znfc.FcPatternGetInteger(font, FC_WEIGHT, 0, &listed.weight);
    Znfc.FcPatternGetInteger(font, FC_SLANT, 0, &listed.slant);
    FcBool outline = FcTrue;
    Znfc.FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
    listed.outline = outline != FcFalse;
    int spacing = FC_PROPORTIONAL;
    Znfc.FcPatternGetInteger(font, FC_SPACING, 0, &spacing);
    listed.mono = spacing == FC_MONO;
    fonts.push_back(listed);
  }
  // This frees the patterns and the strings inside them; the names have been converted to UTF-16
  // by now.
  Znfc.FcFontSetDestroy(set);
  return fonts;
}

// GDI's weight for fontconfig's.
LONG GdiWeight(int weight) {
  // Tested from the heaviest down, so a weight between two steps takes the lower one: 190, between
  // demibold's 180 and bold's 200, gives 600.
  if (weight >= FC_WEIGHT_BLACK) return 900;
  if (weight >= FC_WEIGHT_EXTRABOLD) return 800;
  if (weight >= FC_WEIGHT_BOLD) return 700;
  if (weight >= FC_WEIGHT_DEMIBOLD) return 600;
  if (weight >= FC_WEIGHT_MEDIUM) return 500;
  if (weight >= FC_WEIGHT_REGULAR) return 400;
  if (weight >= FC_WEIGHT_LIGHT) return 300;
  if (weight >= FC_WEIGHT_EXTRALIGHT) return 200;
  return 100;
}


// The UTF-8 path of a terminated UTF-16 path.
std::string Utf8Path(const char16_t* path) {
  size_t length = 0;
  while (path[length] != 0) length++;
  return ZnTextToUtf8(path, length);
}

// The font files added for this process, in the order they came.
std::vector<std::string>& AddedFontFiles() {
  // A path added twice is held twice, and a removal takes out one of them.
  static std::vector<std::string> files;
  return files;
}

}  // namespace

int EnumFontFamiliesExW(HDC, LOGFONTW* logfont, FONTENUMPROCW callback, LPARAM data, DWORD) {
  if (logfont == nullptr || callback == nullptr || !ZnFontLibrariesLoad(nullptr)) return 0;
  size_t length = 0;
  while (length < LF_FACESIZE && logfont->lfFaceName[length] != 0) length++;
  const std::u16string wanted(logfont->lfFaceName, length);
  // The list is copied before the callback runs, so a callback that adds or removes fonts does not
  // disturb the loop.
  const std::vector<ListedFont> installed = ListAll();
  // Every installed font under its own family, then under each Windows face
  // that stands on its family.
  std::vector<ListedFont> reported;
  for (const ListedFont& font : installed) reported.push_back(font);
  // A twin can serve several faces: an installed DejaVu Sans style is reported again as MS Sans
  // Serif, Tahoma and Segoe UI.
  for (size_t t = 0; t < kZnTextTwinCount; t++) {
    const std::u16string twin = ZnTextFromUtf8(kZnTextTwins[t].twin);
    for (const ListedFont& font : installed) {
      if (!ZnTextEqualNoCase(font.family, twin)) continue;
      ListedFont stand_in = font;
      stand_in.family = kZnTextTwins[t].face;
      reported.push_back(stand_in);
    }
  }
  int answer = 1;
  for (const ListedFont& font : reported) {
    if (!wanted.empty() && !ZnTextEqualNoCase(font.family, wanted)) continue;
    ENUMLOGFONTEXW described{};
    LOGFONTW& lf = described.elfLogFont;
    lf.lfHeight = -12;
    lf.lfWeight = GdiWeight(font.weight);
    lf.lfItalic = font.slant != FC_SLANT_ROMAN ? 1 : 0;
    lf.lfCharSet = logfont->lfCharSet == DEFAULT_CHARSET ? static_cast<BYTE>(ANSI_CHARSET) : logfont->lfCharSet;
    lf.lfPitchAndFamily = font.mono ? FIXED_PITCH : VARIABLE_PITCH;
    CopyFace(font.family, lf.lfFaceName, LF_FACESIZE);
    CopyFace(font.family + u" " + font.style, described.elfFullName, LF_FULLFACESIZE);
    CopyFace(font.style, described.elfStyle, LF_FACESIZE);
    CopyFace(u"Western", described.elfScript, LF_FACESIZE);
    NEWTEXTMETRICEXW metrics{};
    TEXTMETRICW& tm = metrics.ntmTm.metrics;
    tm.tmWeight = lf.lfWeight;
    tm.tmItalic = lf.lfItalic;
    // GDI's TMPF_FIXED_PITCH bit has the reverse sense of its name: it is set for variable pitch.
    tm.tmPitchAndFamily = static_cast<BYTE>((font.mono ? 0 : TMPF_FIXED_PITCH) | (font.outline ? TMPF_VECTOR | TMPF_TRUETYPE : 0));
    tm.tmCharSet = lf.lfCharSet;
    metrics.ntmTm.ntmSizeEM = 2048;
    // Both structures live for this one round, so the callback must copy what it keeps. Its 0 ends
    // the listing and becomes the result.
    answer = callback(&lf, &tm, font.outline ? TRUETYPE_FONTTYPE : RASTER_FONTTYPE, data);
    if (answer == 0) break;
  }
  return answer;
}

int AddFontResourceExW(const char16_t* path, DWORD, void*) {
  if (path == nullptr || !ZnFontLibrariesLoad(nullptr)) return 0;
  const std::string file = Utf8Path(path);
  // The fonts the file holds (a face index of -1 only counts them).
  FT_Face probe = nullptr;
  if (Znft.FT_New_Face(ZnFreeTypeLibrary(), file.c_str(), -1, &probe) != 0) return 0;
  const int count = static_cast<int>(probe->num_faces);
  Znft.FT_Done_Face(probe);
  if (count <= 0) return 0;
  if (!Znfc.FcConfigAppFontAddFile(ZnFontConfig(), reinterpret_cast<const FcChar8*>(file.c_str()))) return 0;
  // Recorded after fontconfig has accepted the file, so a refused file is not offered again when a
  // removal rebuilds the set.
  AddedFontFiles().push_back(file);
  return count;
}

bool RemoveFontResourceExW(const char16_t* path, DWORD, void*) {
  if (path == nullptr || !ZnFontLibrariesLoad(nullptr)) return false;
  std::vector<std::string>& added = AddedFontFiles();
  // Compared as exact UTF-8 text, so the path has to be spelled as it was when added.
  auto found = std::find(added.begin(), added.end(), Utf8Path(path));
  if (found == added.end()) return false;
  added.erase(found);
  // fontconfig takes back application fonts only all at once: the files
  // still added go back in.
  Znfc.FcConfigAppFontClear(ZnFontConfig());
  for (const std::string& file : added)
    Znfc.FcConfigAppFontAddFile(ZnFontConfig(), reinterpret_cast<const FcChar8*>(file.c_str()));
  return true;
}

bool SystemParametersInfoW(UINT action, UINT, void* data, UINT) {
  if (action != SPI_GETNONCLIENTMETRICS || data == nullptr) return false;
  auto* metrics = static_cast<NONCLIENTMETRICSW*>(data);
  const UINT size = metrics->cbSize;
  // The size that callers pass when their structure ends before iPaddedBorderWidth.
  constexpr UINT kWithoutPadding = offsetof(NONCLIENTMETRICSW, iPaddedBorderWidth);
  if (size != sizeof(NONCLIENTMETRICSW) && size != kWithoutPadding) return false;
  NONCLIENTMETRICSW filled{};
  filled.cbSize = size;
  filled.iBorderWidth = 1;
  filled.iScrollWidth = 17;
  filled.iScrollHeight = 17;
  filled.iCaptionWidth = 18;
  filled.iCaptionHeight = 18;
  filled.iSmCaptionWidth = 12;
  filled.iSmCaptionHeight = 15;
  filled.iMenuWidth = 18;
  filled.iMenuHeight = 18;
  LOGFONTW system{};
  system.lfHeight = -12;
  system.lfWeight = FW_NORMAL;
  system.lfCharSet = DEFAULT_CHARSET;
  CopyFace(u"DejaVu Sans", system.lfFaceName, LF_FACESIZE);
  filled.lfCaptionFont = system;
  filled.lfSmCaptionFont = system;
  filled.lfMenuFont = system;
  filled.lfStatusFont = system;
  filled.lfMessageFont = system;
  // Copies no more than the caller's own size, so the shorter structure is not overrun; cbSize
  // comes back unchanged.
  std::memcpy(metrics, &filled, size);
  return true;
}
