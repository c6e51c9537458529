// Fonts in the manner of GDI, over fontconfig (which font file a face is),
// FreeType (the face's metrics and glyphs) and HarfBuzz (shaping), all three
// loaded by soname the first time a font is made or listed: a program that
// never makes a font never loads them.
//
// A face counts as present when fontconfig's match carries that family, or
// when it is one of the usual Windows faces, which stand on their metric
// twins: Arial on Liberation Sans, Times New Roman on Liberation Serif,
// Courier New on Liberation Mono, Lucida Console on DejaVu Sans Mono, and MS
// Sans Serif, Tahoma and Segoe UI on DejaVu Sans. Any other face gets
// fontconfig's nearest font, and GetTextFaceW then names that font's family,
// so callers can see that the face they asked for is not there.
//
// Sizes: a negative lfHeight is the em in pixels, a positive one the cell
// height (ascent plus descent), 0 the em of 12 pixels. Ascent and descent
// are the font's Windows ascent and descent. Widths are whole-pixel advances
// of the lightly hinted glyphs, with kerning and ligatures off and the
// shaping that complex scripts need on.
#pragma once

#include <cstdint>
#include <string>

#include "winapi/gdi.h"
#include "winapi/user.h"

using HFONT = ZnGdiObject*;

constexpr int LF_FACESIZE = 32;
constexpr int LF_FULLFACESIZE = 64;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;   // tenths of a degree, counter-clockwise
  LONG lfOrientation;
  LONG lfWeight;       // 0 (normal) or 100 .. 900
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char16_t lfFaceName[LF_FACESIZE];
};

enum : BYTE {
  ANSI_CHARSET = 0,
  DEFAULT_CHARSET = 1,
};
enum : BYTE {
  OUT_DEFAULT_PRECIS = 0,
  OUT_TT_ONLY_PRECIS = 7,
};
enum : BYTE {
  DEFAULT_PITCH = 0,
  FIXED_PITCH = 1,
  VARIABLE_PITCH = 2,
};
enum : LONG {
  FW_DONTCARE = 0,
  FW_NORMAL = 400,
  FW_BOLD = 700,
};

// A font for the request; null when the font libraries cannot be loaded
// (ZnTextLoadLibraries tells why). Fonts are GDI objects: selected into a
// device context with SelectObject, freed with DeleteObject.
HFONT CreateFontIndirectW(const LOGFONTW* logfont);
// The request the font was made from.
int GetObjectW(HGDIOBJ object, int size, void* r_description);

// The face of the context's font, cut to fit `count` units with its
// terminator; the units written without it (0 without a font).
int GetTextFaceW(HDC dc, int count, char16_t* r_face);

struct TEXTMETRICW {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  char16_t tmFirstChar;
  char16_t tmLastChar;
  char16_t tmDefaultChar;
  char16_t tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};
// tmPitchAndFamily's bits (TMPF_FIXED_PITCH set means variable pitch).
enum : BYTE {
  TMPF_FIXED_PITCH = 0x01,
  TMPF_VECTOR = 0x02,
  TMPF_TRUETYPE = 0x04,
};
bool GetTextMetricsW(HDC dc, TEXTMETRICW* r_metrics);

struct SIZE {
  LONG cx;
  LONG cy;
};
// The advance of the text in the context's font and its cell height.
bool GetTextExtentPoint32W(HDC dc, const char16_t* text, int count, SIZE* r_size);

struct ABCFLOAT {
  float abcfA;  // from the pen to the glyph's left edge (may be negative)
  float abcfB;  // the glyph's width
  float abcfC;  // from its right edge to the next pen position
};
// The spacing of each character from `first` to `last` (inclusive).
bool GetCharABCWidthsFloatW(HDC dc, UINT first, UINT last, ABCFLOAT* r_widths);

// ---- Listing and adding fonts -------------------------------------------------------

struct ENUMLOGFONTEXW {
  LOGFONTW elfLogFont;
  char16_t elfFullName[LF_FULLFACESIZE];
  char16_t elfStyle[LF_FACESIZE];
  char16_t elfScript[LF_FACESIZE];
};
struct NEWTEXTMETRICW {
  TEXTMETRICW metrics;
  DWORD ntmFlags;
  UINT ntmSizeEM;
  UINT ntmCellHeight;
  UINT ntmAvgWidth;
};
struct NEWTEXTMETRICEXW {
  NEWTEXTMETRICW ntmTm;
  DWORD ntmFontSig[6];
};
constexpr DWORD RASTER_FONTTYPE = 0x0001;
constexpr DWORD TRUETYPE_FONTTYPE = 0x0004;
using FONTENUMPROCW = int (*)(const LOGFONTW* logfont, const TEXTMETRICW* metrics, DWORD font_type, LPARAM data);

// Calls `callback` for every style of every installed family (an empty
// lfFaceName) or of the named family, until it answers 0. The last answer
// of the callback; 1 when nothing was reported; 0 when the font libraries
// cannot be loaded. The logfont passed is an ENUMLOGFONTEXW, the metrics a
// NEWTEXTMETRICEXW (of a 12-pixel em).
int EnumFontFamiliesExW(HDC dc, LOGFONTW* logfont, FONTENUMPROCW callback, LPARAM data, DWORD flags);

constexpr DWORD FR_PRIVATE = 0x10;
constexpr DWORD FR_NOT_ENUM = 0x20;
// Makes the fonts of a font file available to this process: the number of
// fonts in the file, 0 when it holds none or cannot be read.
int AddFontResourceExW(const char16_t* path, DWORD flags, void* reserved);

// ---- The system's fonts -----------------------------------------------------------

struct NONCLIENTMETRICSW {
  UINT cbSize;
  int iBorderWidth;
  int iScrollWidth;
  int iScrollHeight;
  int iCaptionWidth;
  int iCaptionHeight;
  LOGFONTW lfCaptionFont;
  int iSmCaptionWidth;
  int iSmCaptionHeight;
  LOGFONTW lfSmCaptionFont;
  int iMenuWidth;
  int iMenuHeight;
  LOGFONTW lfMenuFont;
  LOGFONTW lfStatusFont;
  LOGFONTW lfMessageFont;
  int iPaddedBorderWidth;
};
constexpr UINT SPI_GETNONCLIENTMETRICS = 0x0029;
// SPI_GETNONCLIENTMETRICS with cbSize the size of the record with or
// without iPaddedBorderWidth (504 or 500): the caption, menu, status and
// message fonts are DejaVu Sans with an em of 12 pixels. Needs no font
// library. False for any other action or size.
bool SystemParametersInfoW(UINT action, UINT parameter, void* data, UINT flags);

// ---- Beyond GDI -------------------------------------------------------------------------

// Loads fontconfig, FreeType and HarfBuzz (once); false with the loader's
// reason when one of them is missing.
bool ZnTextLoadLibraries(std::string* r_failure);
