// The engine's fonts on this platform: a (name, size in points, text style
// word, printer flag) request becomes a GDI font with its metrics, kept in
// one table so that the same request is answered from it; the special
// names ("(Text)", "(Menu)", "(Tooltip)" and the others) stand for the
// system's own fonts, faces of other systems ("Helvetica", "Geneva" ...)
// are substituted by Windows faces when they are not installed, and the
// lists of font names, sizes and styles and the themed controls' fonts are
// answered here.
//
// Without a user interface (Znnoui) fonts have no GDI font and zero
// metrics, and the lists are empty: nothing loads the font libraries.
#pragma once

#include <cstdint>

#include "foundation/api.h"
#include "winapi/text.h"

struct ZnWin32PlatformFont {
  // Null without a user interface or when no font could be made.
  HFONT font;
  uint16_t size;
  uint8_t printer_flag;
  float ascent;   // tmAscent + (tmInternalLeading + 1) / 2
  float descent;  // tmDescent + tmInternalLeading / 2
  float leading;  // tmExternalLeading
  float average_width;
  // The font's number in the table, unique for the process: measuring
  // caches key fonts by it, never by an address.
  uint32_t id;
};

struct ZnWin32FontTable;

// The process's table, made empty at the first request; ZnWin32FontsFinalize
// destroys it.
ZnWin32FontTable* ZnWin32Fonts();
void ZnWin32FontsFinalize();

bool ZnWin32FontTableCreate(ZnWin32FontTable** r_table);
void ZnWin32FontTableDestroy(ZnWin32FontTable* table);
// The first entry of the name (without regard to case) and printer flag
// whose size and style equal the request's (any size and style for a
// size of 0); else a new entry, appended. Null only when memory runs out.
ZnWin32PlatformFont* ZnWin32FontTableGetFont(ZnWin32FontTable* table, ZnNameRef name, uint16_t size, uint16_t style,
                                             uint8_t printer_flag);
// The request of the entry that owns the font; false when none does.
bool ZnWin32FontTableFind(ZnWin32FontTable* table, const ZnWin32PlatformFont* font, ZnNameRef* r_name,
                          uint16_t* r_size, uint16_t* r_style, uint8_t* r_printer_flag);
// Destroys every entry (their GDI fonts with them).
void ZnWin32FontTableClear(ZnWin32FontTable* table);
uint32_t ZnWin32FontTableCount(ZnWin32FontTable* table);
// The request the GDI font of a table font was made from; false without one.
bool ZnWin32FontTableGetRequest(const ZnWin32PlatformFont* font, LOGFONTW* r_logfont);

// The engine holds fonts through its own table of requests: each request it
// makes takes a use of the entry, and the entry goes when the last use is
// given back (so that the engine's re-making of every font after a display
// change makes them afresh).
ZnWin32PlatformFont* ZnWin32FontTableTakeFont(ZnWin32FontTable* table, ZnNameRef name, uint16_t size, uint16_t style,
                                              uint8_t printer_flag);
void ZnWin32FontTableGiveBack(ZnWin32FontTable* table, ZnWin32PlatformFont* font);

// MulDiv: a × b ÷ c rounded to the nearest (halves away from zero); -1 for
// c = 0 or a result beyond 32 bits.
int32_t ZnWin32MulDiv(int32_t a, int32_t b, int32_t c);
// The lfHeight of a size in points: MulDiv(MulDiv(size, 7, 8), 96, 72).
LONG ZnWin32FontHeightOfSize(uint16_t size);
// The size listed for a raster font of the cell height.
uint16_t ZnWin32FontSizeOfCellHeight(LONG cell_height);

// Lists delimited by line feeds: the installed font names ("printer" or
// any other `which`: there is no printer here, both list the screen's),
// the sizes of a face ("0" for scalable faces), and its styles.
bool ZnWin32ListFontNames(ZnStringRef which, ZnListRef* r_list);
bool ZnWin32ListFontSizes(ZnStringRef face, ZnListRef* r_list);
bool ZnWin32ListFontStyles(ZnStringRef face, uint16_t size, ZnListRef* r_list);

// The system font of a themed control type: the menu font for the menu
// types (9, 10, 11, 12 and 14), the status font for tooltips (20), else the
// message font; false when the system cannot say.
bool ZnWin32GetNonClientFont(uint32_t control_type, LOGFONTW* r_logfont);
// Property 2 (the font's size in points at the screen's resolution) and
// property 0 (the font: its face, which the caller releases, and size, which
// the caller makes into a font handle); false for any other property. The
// part is not read; a state with bit 31 set asks for the fallback font.
bool ZnWin32GetThemeFontSize(uint32_t control_type, int32_t part, uint32_t state, int32_t property, int32_t* r_size);
bool ZnWin32GetThemeFont(uint32_t control_type, int32_t part, uint32_t state, int32_t property, ZnNameRef* r_face,
                         int32_t* r_size);
