// Fonts: the shared handles through which every text is measured and drawn,
// the 16-bit text style word with its vocabulary, measuring and drawing in
// pieces through the platform seam (font_platform.h), the font files that
// scripts load, and the text-style property operations of styled-text
// arrays.
//
// A handle stands for one (name, font flags, size) combination; all handles
// sit on one list, newest first, and a combination in use exists once. A
// handle owns nothing but its name: its platform font belongs to the
// dispatcher's font table.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"
#include "objects/font_platform.h"

// Font flags, derived from a style word.
enum : uint32_t {
  kZnFontFlagBold = 0x01,
  kZnFontFlagItalic = 0x02,
  kZnFontFlagOblique = 0x04,
  kZnFontFlagExpanded = 0x08,
  kZnFontFlagCondensed = 0x10,
  // Added by the object that maps the font, never derived from a style.
  kZnFontFlagPrinterMetrics = 0x20,
};

// The text style word: weight in bits 0-3, width in bits 4-7, then these.
enum : uint16_t {
  kZnFontStyleItalic = 0x100,
  kZnFontStyleOblique = 0x200,
  kZnFontStyleBox = 0x400,
  kZnFontStyleThreeDBox = 0x800,
  kZnFontStyleUnderline = 0x1000,
  kZnFontStyleStrikeout = 0x2000,
  kZnFontStyleLink = 0x4000,
  // Weight 5 and width 5 with no other bit; 0 means "not set".
  kZnFontStylePlain = 85,
  kZnFontWeightNormal = 5,
  kZnFontWeightBold = 7,
  kZnFontWidthNormal = 5,
  kZnFontWidthCondensed = 3,
  kZnFontWidthExpanded = 7,
};

// The style indexes of ZnFontStyleParse.
enum : uint32_t {
  kZnFontStyleIndexBold = 1,
  kZnFontStyleIndexCondensed = 2,
  kZnFontStyleIndexExpanded = 3,
  kZnFontStyleIndexItalic = 4,
  kZnFontStyleIndexOblique = 5,
  kZnFontStyleIndexBox = 6,
  kZnFontStyleIndexThreeDBox = 7,
  kZnFontStyleIndexUnderline = 8,
  kZnFontStyleIndexStrikeout = 9,
  kZnFontStyleIndexLink = 10,
};

// Execution error of an unknown style word.
constexpr uint16_t kZnExecErrorTextStyleWord = 346;
// The property ids the text-style operations tell apart.
constexpr uint32_t kZnPropertyTextAlign = 296;
constexpr uint32_t kZnPropertyTextStyle = 658;

struct ZnFont {
  uint32_t count;
  ZnFont* next;
  ZnNameRef name;
  uint32_t flags;
  uint32_t size;
  uint16_t fixed_advance;
  ZnPlatformFont* platform_font;
};
using ZnFontRef = ZnFont*;

// ---- Lifetime and lookup ----------------------------------------------------------

// Engine start and end: the handle list and the loaded font files start
// empty; finalising does nothing further.
void ZnFontInitialize();
void ZnFontFinalize();
// The shared handle for the combination (the caller owns one count); false
// only when memory runs out.
bool ZnFontCreate(ZnNameRef name, uint32_t flags, uint32_t size, ZnFontRef* r_font);
// A handle for a platform font: the one that already holds it (whatever its
// own combination), else a new one with its fixed advance probed.
bool ZnFontCreateWithPlatformFont(ZnNameRef name, uint32_t flags, uint32_t size, ZnPlatformFont* platform_font,
                                  ZnFontRef* r_font);
ZnFontRef ZnFontRetain(ZnFontRef font);
// Null is ignored; the last release unlinks the handle and frees it.
void ZnFontRelease(ZnFontRef font);
// After font files changed: the font table is deleted and every handle gets
// a new platform font for its combination (handles keep their identity).
void ZnFontRecreateAll();
// The number of handles on the list.
uint32_t ZnFontCountHandles();
// Every handle forgets its platform font (the font table is being deleted).
void ZnFontDetachPlatformFonts();

ZnNameRef ZnFontGetName(ZnFontRef font);
uint32_t ZnFontGetFlags(ZnFontRef font);
uint32_t ZnFontGetSize(ZnFontRef font);
ZnPlatformFont* ZnFontGetPlatformFont(ZnFontRef font);
bool ZnFontHasPrinterMetrics(ZnFontRef font);
// 0 for a null handle or a null platform font.
float ZnFontGetAscent(ZnFontRef font);
float ZnFontGetDescent(ZnFontRef font);
float ZnFontGetLeading(ZnFontRef font);
float ZnFontGetAverageCharWidth(ZnFontRef font);

// ---- Measuring and drawing in pieces ------------------------------------------------

// Start and length count UTF-16 code units of the string.
float ZnFontMeasureSubstringFloat(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                                  const ZnGAffineTransform& transform);
int32_t ZnFontMeasureSubstring(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                               const ZnGAffineTransform& transform);
float ZnFontMeasureTextFloat(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform);
int32_t ZnFontMeasureText(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform);
bool ZnFontMeasureSubstringBounds(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                                  const ZnGAffineTransform& transform, ZnGRectangle* r_bounds);
bool ZnFontMeasureTextBounds(ZnFontRef font, ZnStringRef string, const ZnGAffineTransform& transform,
                             ZnGRectangle* r_bounds);
void ZnFontDrawSubstring(ZnGContextRef context, float x, float y, ZnStringRef string, uint32_t start, uint32_t length,
                         ZnFontRef font, bool right_to_left, bool piecewise);
void ZnFontDrawText(ZnGContextRef context, float x, float y, ZnStringRef string, ZnFontRef font, bool right_to_left,
                    bool piecewise);

// Called once per piece with a string of exactly the piece's units.
using ZnFontPieceCallback = void (*)(ZnFontRef font, ZnStringRef piece, uint32_t start, uint32_t length,
                                     void* user_data);
// Cuts the range into the pieces that go to the platform one at a time
// (forward, or from the end with backwards). Nothing for a null font or
// platform font or an empty range.
void ZnFontSplitForPlatform(ZnFontRef font, ZnStringRef string, uint32_t start, uint32_t length,
                            ZnFontPieceCallback callback, void* user_data, bool backwards);
// The length of the next piece of units[0, remaining) when forwards, or of
// the last piece when backwards: the cut rule of ZnFontSplitForPlatform.
uint32_t ZnFontNextPieceLength(const ZnChar* units, uint32_t remaining, bool backwards);

// ---- Text style words --------------------------------------------------------------

uint32_t ZnFontComputeFlagsFromStyle(uint16_t style);
uint16_t ZnFontStyleFromFlags(uint32_t flags);
uint16_t ZnFontStyleGetWeight(uint16_t style);
// The nibble's name; "undefined" for a nibble above 9.
const char* ZnFontStyleGetWeightName(uint16_t style);
// Caseless match against the ten names, setting only that nibble.
bool ZnFontStyleParseWeight(uint16_t* x_style, ZnStringRef name);
uint16_t ZnFontStyleGetWidth(uint16_t style);
const char* ZnFontStyleGetWidthName(uint16_t style);
bool ZnFontStyleParseWidth(uint16_t* x_style, ZnStringRef name);
// "italic", else "oblique", else "".
const char* ZnFontStyleGetSlantName(uint16_t style);
// The style index of a keyword (caseless), or false.
bool ZnFontStyleLookupIndex(ZnStringRef word, uint32_t* r_index);
// The same; any other word raises error 346 with the word as hint.
bool ZnFontStyleParse(ZnExecContext& context, ZnStringRef word, uint32_t* r_index);
bool ZnFontStyleHasIndex(uint16_t style, uint32_t index);
void ZnFontStyleSetIndex(uint16_t* x_style, uint32_t index, bool value);

// Applies the comma-separated words of a textStyle text to the style in
// order (leading white space of each word skipped): a weight or width name
// sets its nibble, "italic", "oblique", "underline", "strikeout", "link" or
// "group" add their bit, "box" and "threedbox" set theirs and clear the
// other, "plain" or "mixed" reset to plain. False at the first other word
// (the words before it have taken effect).
bool ZnFontStyleApplyWords(ZnStringRef text, uint16_t* x_style);
// "plain" for 85, else the names of the parts that are set, joined by
// commas: the weight (unless normal), the slant, box, threedbox, underline,
// strikeout, link, the width (unless normal).
bool ZnFontStyleFormat(uint16_t style, ZnStringRef* r_text);

// The textStyle (658) text as a style word; empty gives 0. An unknown word
// raises 346 with the whole value as hint (the words before it have taken
// effect in *r_style).
bool ZnTextStylePropertySet(ZnExecContext& context, uint32_t property, ZnStringRef value, uint16_t* r_style);
// textAlign (296) from the alignment bits 0x600, or textStyle (658) from the
// style word.
bool ZnTextStylePropertyGet(ZnExecContext& context, uint32_t property, uint32_t alignment, uint16_t style,
                            ZnStringRef* r_value);

// Advances the index while the unit there is white space.
void ZnTextSkipWhitespace(ZnStringRef string, uint32_t* x_index);

// ---- Font files -----------------------------------------------------------------

// Loading a path that is loaded already with the same scope succeeds at
// once; with the other scope it is unloaded first. The screen loads the
// file; every font is then made again and every open stack maps its fonts
// again.
bool ZnFontLoadFile(ZnStringRef path, bool globally);
// A path that was never loaded succeeds without doing anything.
bool ZnFontUnloadFile(ZnStringRef path);
// The paths, most recently loaded first, each retained; the array comes
// from ZnMemoryAllocate.
bool ZnFontListLoadedFiles(uint32_t* r_count, ZnStringRef** r_paths);

