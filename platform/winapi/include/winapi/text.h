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
#include <vector>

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

// The stock font: a font of no face, which contexts start with in effect.
// Selecting it lets go of the font a context held (so that the font can
// be deleted); it measures and draws nothing. Never freed.
constexpr int SYSTEM_FONT = 13;
HGDIOBJ GetStockObject(int which);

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

// ---- Drawing and outlining text -------------------------------------------------------

// Where the reference point of TextOutW and ExtTextOutW lies on the text:
// one of TA_LEFT, TA_RIGHT and TA_CENTER with one of TA_TOP, TA_BOTTOM and
// TA_BASELINE.
enum : UINT {
  TA_LEFT = 0,
  TA_TOP = 0,
  TA_RIGHT = 2,
  TA_CENTER = 6,
  TA_BOTTOM = 8,
  TA_BASELINE = 24,
};
// The old alignment; GDI_ERROR without a context.
constexpr UINT GDI_ERROR = 0xFFFFFFFF;
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);

enum : UINT {
  ETO_OPAQUE = 0x0002,    // the rectangle is filled with the background colour
  ETO_CLIPPED = 0x0004,   // nothing is drawn outside the rectangle
  ETO_RTLREADING = 0x0080,
};
// Draws the text in the context's font and text colour with its reference
// point at (x, y), through the world transform: each glyph is a grey
// coverage (never sub-pixel) placed at its exact position in device
// pixels, blended over the pixels beneath (which keep their alpha). In the
// OPAQUE background mode the text's cell is filled with the background
// colour first. `dx`, when given, holds the advance of each code unit in
// logical units. Within an open path (BeginPath) nothing is drawn: the
// glyphs' outlines are added to the path instead.
bool ExtTextOutW(HDC dc, int x, int y, UINT options, const RECT* rect, const char16_t* text, UINT count,
                 const int* dx);
bool TextOutW(HDC dc, int x, int y, const char16_t* text, int count);

// Paths of glyph outlines: BeginPath opens a new path (dropping one held
// before), text drawn while it is open becomes its figures, EndPath closes
// it, GetPath reads it and AbortPath drops it.
bool BeginPath(HDC dc);
bool EndPath(HDC dc);
bool AbortPath(HDC dc);
enum : BYTE {
  PT_CLOSEFIGURE = 0x01,  // with the last point of a figure
  PT_LINETO = 0x02,
  PT_BEZIERTO = 0x04,     // three points: two controls and the end
  PT_MOVETO = 0x06,
};
// The closed path's points in logical coordinates with their kinds; with a
// size of 0 the number of points; -1 without a closed path or when `size`
// is too small.
int GetPath(HDC dc, POINT* r_points, BYTE* r_types, int size);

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
// Takes back the fonts of a file that AddFontResourceExW made available:
// false when the file was not added.
bool RemoveFontResourceExW(const char16_t* path, DWORD flags, void* reserved);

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

// Shaping for laying out glyph runs (in place of a script processor): one
// glyph of a run in visual order, its first code unit and its placement
// in pixels of the font (offsets up and to the right).
struct ZnTextShapedGlyph {
  uint32_t index;
  uint32_t cluster;
  float advance;
  float x_offset;
  float y_offset;
};
// Shapes the units as one run of a single direction (the script guessed
// from them, or none when `unknown_script`), kerning and ligatures on as a
// layout for print has them. False without a font or when memory runs out.
bool ZnTextShapeRun(HFONT font, const char16_t* text, int count, bool right_to_left, bool unknown_script,
                    std::vector<ZnTextShapedGlyph>* r_glyphs);
// The font file a font's face was read from and the face's index in it
// (for writers that embed the font); false without a font.
bool ZnTextFontFile(HFONT font, std::string* r_path, int* r_index);
// The script of a code point (an ISO 15924 tag); common and inherited
// characters answer 0, as they go with their neighbours.
uint32_t ZnTextScriptOf(char32_t codepoint);
// The face fontconfig prefers for the code point after the font's own,
// among the fonts that hold it; false when none does.
bool ZnTextFallbackFace(HFONT font, char32_t codepoint, std::u16string* r_face);
