// fontconfig, FreeType and HarfBuzz by soname, and the state the fonts
// share: one fontconfig configuration and one FreeType library.
#include "text/font_libraries.h"

#include <mutex>

#include "winapi/library_loader.h"

// Fills three tables of function pointers at run time and holds the two handles that the font code
// shares. The symbol arrays pair a function's name with the address of its slot in Znfc, Znft or
// Znhb, and the loader receives them through the import records. LoadOnce brings in the libraries
// first and makes the handles after, through the slots just filled. ZnFontLibrariesLoad runs it a
// single time and from then on reports the stored outcome.
ZnFontconfigFunctions Znfc;
ZnFreeTypeFunctions Znft;
ZnHarfBuzzFunctions Znhb;

namespace {

// The member's name doubles as the symbol's name, so a slot must be spelled exactly as the library
// exports it. A new function needs a member in the header's struct and a row here.
#define ZN_SYMBOL(table, name) {#name, reinterpret_cast<void**>(&table.name)}

const ZnLibrarySymbol kFontconfigSymbols[] = {
    ZN_SYMBOL(Znfc, FcInitLoadConfigAndFonts), ZN_SYMBOL(Znfc, FcPatternCreate),
    ZN_SYMBOL(Znfc, FcPatternDestroy),         ZN_SYMBOL(Znfc, FcPatternAddString),
    ZN_SYMBOL(Znfc, FcPatternAddInteger),      ZN_SYMBOL(Znfc, FcPatternGetString),
    ZN_SYMBOL(Znfc, FcPatternGetInteger),      ZN_SYMBOL(Znfc, FcPatternGetBool),
    ZN_SYMBOL(Znfc, FcConfigSubstitute),       ZN_SYMBOL(Znfc, FcDefaultSubstitute),
    ZN_SYMBOL(Znfc, FcFontMatch),              ZN_SYMBOL(Znfc, FcObjectSetCreate),
    ZN_SYMBOL(Znfc, FcObjectSetAdd),           ZN_SYMBOL(Znfc, FcObjectSetDestroy),
    ZN_SYMBOL(Znfc, FcFontList),               ZN_SYMBOL(Znfc, FcFontSetDestroy),
    ZN_SYMBOL(Znfc, FcConfigAppFontAddFile),   ZN_SYMBOL(Znfc, FcCharSetCreate),
    ZN_SYMBOL(Znfc, FcCharSetAddChar),         ZN_SYMBOL(Znfc, FcCharSetDestroy),
    ZN_SYMBOL(Znfc, FcCharSetHasChar),         ZN_SYMBOL(Znfc, FcPatternAddCharSet),
    ZN_SYMBOL(Znfc, FcPatternGetCharSet),       ZN_SYMBOL(Znfc, FcConfigAppFontClear),
};

const ZnLibrarySymbol kFreeTypeSymbols[] = {
    ZN_SYMBOL(Znft, FT_Init_FreeType),  ZN_SYMBOL(Znft, FT_New_Face),       ZN_SYMBOL(Znft, FT_Done_Face),
    ZN_SYMBOL(Znft, FT_Set_Char_Size),  ZN_SYMBOL(Znft, FT_Get_Sfnt_Table), ZN_SYMBOL(Znft, FT_Get_Char_Index),
    ZN_SYMBOL(Znft, FT_Load_Glyph),     ZN_SYMBOL(Znft, FT_Set_Transform),  ZN_SYMBOL(Znft, FT_Outline_Decompose),
};

const ZnLibrarySymbol kHarfBuzzSymbols[] = {
    ZN_SYMBOL(Znhb, hb_ft_font_create_referenced),
    ZN_SYMBOL(Znhb, hb_ft_font_set_load_flags),
    ZN_SYMBOL(Znhb, hb_font_destroy),
    ZN_SYMBOL(Znhb, hb_buffer_create),
    ZN_SYMBOL(Znhb, hb_buffer_destroy),
    ZN_SYMBOL(Znhb, hb_buffer_add_utf16),
    ZN_SYMBOL(Znhb, hb_buffer_guess_segment_properties),
    ZN_SYMBOL(Znhb, hb_buffer_allocation_successful),
    ZN_SYMBOL(Znhb, hb_shape),
    ZN_SYMBOL(Znhb, hb_buffer_get_glyph_positions),
    ZN_SYMBOL(Znhb, hb_buffer_get_glyph_infos),
    ZN_SYMBOL(Znhb, hb_buffer_set_direction),
    ZN_SYMBOL(Znhb, hb_buffer_set_script),
    ZN_SYMBOL(Znhb, hb_buffer_get_direction),
    ZN_SYMBOL(Znhb, hb_buffer_set_cluster_level),
    ZN_SYMBOL(Znhb, hb_unicode_funcs_get_default),
    ZN_SYMBOL(Znhb, hb_unicode_script),
};

#undef ZN_SYMBOL

template <size_t N>
ZnLibraryImports Imports(const char* soname, const ZnLibrarySymbol (&symbols)[N]) {
  // N is deduced from the array, so the count handed to the loader follows the rows without
  // upkeep.
  return ZnLibraryImports{soname, symbols, N, nullptr};
}

// The sonames that the libraries' runtime packages install.
ZnLibraryImports g_fontconfig = Imports("libfontconfig.so.1", kFontconfigSymbols);
ZnLibraryImports g_freetype = Imports("libfreetype.so.6", kFreeTypeSymbols);
ZnLibraryImports g_harfbuzz = Imports("libharfbuzz.so.0", kHarfBuzzSymbols);

std::once_flag g_once;
// Set as the last step of LoadOnce, so it stays false after a partial start even if g_config is
// already made.
bool g_loaded = false;
std::string g_failure;
FcConfig* g_config = nullptr;
FT_Library g_library = nullptr;

void LoadOnce() {
  // The chain stops at the first library that fails. All three must be in before the calls below,
  // which go through the slots of Znfc and Znft.
  if (!ZnLibraryImportsLoad(&g_freetype, &g_failure) || !ZnLibraryImportsLoad(&g_fontconfig, &g_failure) ||
      !ZnLibraryImportsLoad(&g_harfbuzz, &g_failure))
    return;
  g_config = Znfc.FcInitLoadConfigAndFonts();
  if (g_config == nullptr) {
    g_failure = "fontconfig has no configuration";
    return;
  }
  if (Znft.FT_Init_FreeType(&g_library) != 0) {
    g_failure = "FreeType cannot start";
    return;
  }
  g_loaded = true;
}

}  // namespace

bool ZnFontLibrariesLoad(std::string* r_failure) {
  // Concurrent first callers wait here until LoadOnce returns. A failure is a normal return, so it
  // counts as done: later calls repeat the same false and reason without another attempt.
  std::call_once(g_once, LoadOnce);
  if (!g_loaded && r_failure != nullptr) *r_failure = g_failure;
  return g_loaded;
}

FcConfig* ZnFontConfig() { return g_config; }

FT_Library ZnFreeTypeLibrary() { return g_library; }
