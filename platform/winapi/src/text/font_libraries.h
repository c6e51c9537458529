// What the fonts call of fontconfig, FreeType and HarfBuzz, loaded by
// soname through the library loader the first time a font is needed: the
// program is never linked with them (their headers are used for the types).
#pragma once

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H
#include <hb-ft.h>
#include <hb.h>

#include <string>

// Gives the font code typed slots for the library functions it calls, one struct per library, with
// the instances Znfc, Znft and Znhb shared across source files. The slots are filled through void
// pointers, so the compiler cannot compare these signatures with the real functions: they have to
// be kept in step with the libraries' own headers by hand. ZnFontLibrariesLoad comes first, and
// the slots and both handles are ready for use once it has returned true.
struct ZnFontconfigFunctions {
  FcConfig* (*FcInitLoadConfigAndFonts)();
  FcPattern* (*FcPatternCreate)();
  void (*FcPatternDestroy)(FcPattern*);
  FcBool (*FcPatternAddString)(FcPattern*, const char*, const FcChar8*);
  FcBool (*FcPatternAddInteger)(FcPattern*, const char*, int);
  // The string handed back belongs to the pattern: the caller does not free it and must copy or
  // use it before the pattern is destroyed.
  FcResult (*FcPatternGetString)(const FcPattern*, const char*, int, FcChar8**);
  FcResult (*FcPatternGetInteger)(const FcPattern*, const char*, int, int*);
  FcBool (*FcPatternGetBool)(const FcPattern*, const char*, int, FcBool*);
  FcBool (*FcConfigSubstitute)(FcConfig*, FcPattern*, FcMatchKind);
  void (*FcDefaultSubstitute)(FcPattern*);
  FcPattern* (*FcFontMatch)(FcConfig*, FcPattern*, FcResult*);
  FcObjectSet* (*FcObjectSetCreate)();
  FcBool (*FcObjectSetAdd)(FcObjectSet*, const char*);
  void (*FcObjectSetDestroy)(FcObjectSet*);
  FcFontSet* (*FcFontList)(FcConfig*, FcPattern*, FcObjectSet*);
  void (*FcFontSetDestroy)(FcFontSet*);
  FcBool (*FcConfigAppFontAddFile)(FcConfig*, const FcChar8*);
  void (*FcConfigAppFontClear)(FcConfig*);
  FcCharSet* (*FcCharSetCreate)();
  FcBool (*FcCharSetAddChar)(FcCharSet*, FcChar32);
  void (*FcCharSetDestroy)(FcCharSet*);
  FcBool (*FcCharSetHasChar)(const FcCharSet*, FcChar32);
  FcBool (*FcPatternAddCharSet)(FcPattern*, const char*, const FcCharSet*);
  // As with strings, the set stays the pattern's own and is not passed to FcCharSetDestroy.
  FcResult (*FcPatternGetCharSet)(const FcPattern*, const char*, int, FcCharSet**);
};

struct ZnFreeTypeFunctions {
  FT_Error (*FT_Init_FreeType)(FT_Library*);
  FT_Error (*FT_New_Face)(FT_Library, const char*, FT_Long, FT_Face*);
  FT_Error (*FT_Done_Face)(FT_Face);
  // Sizes are 26.6 fixed point, so 12 is passed as 768.
  FT_Error (*FT_Set_Char_Size)(FT_Face, FT_F26Dot6, FT_F26Dot6, FT_UInt, FT_UInt);
  void* (*FT_Get_Sfnt_Table)(FT_Face, FT_Sfnt_Tag);
  FT_UInt (*FT_Get_Char_Index)(FT_Face, FT_ULong);
  FT_Error (*FT_Load_Glyph)(FT_Face, FT_UInt, FT_Int32);
  void (*FT_Set_Transform)(FT_Face, FT_Matrix*, FT_Vector*);
  FT_Error (*FT_Outline_Decompose)(FT_Outline*, const FT_Outline_Funcs*, void*);
};

struct ZnHarfBuzzFunctions {
  // The new font takes its own reference to the face, so both hb_font_destroy and FT_Done_Face are
  // needed to let it go.
  hb_font_t* (*hb_ft_font_create_referenced)(FT_Face);
  void (*hb_ft_font_set_load_flags)(hb_font_t*, int);
  void (*hb_font_destroy)(hb_font_t*);
  hb_buffer_t* (*hb_buffer_create)();
  void (*hb_buffer_destroy)(hb_buffer_t*);
  void (*hb_buffer_add_utf16)(hb_buffer_t*, const uint16_t*, int, unsigned int, int);
  void (*hb_buffer_guess_segment_properties)(hb_buffer_t*);
  hb_bool_t (*hb_buffer_allocation_successful)(hb_buffer_t*);
  void (*hb_shape)(hb_font_t*, hb_buffer_t*, const hb_feature_t*, unsigned int);
  hb_glyph_position_t* (*hb_buffer_get_glyph_positions)(hb_buffer_t*, unsigned int*);
  hb_glyph_info_t* (*hb_buffer_get_glyph_infos)(hb_buffer_t*, unsigned int*);
  void (*hb_buffer_set_direction)(hb_buffer_t*, hb_direction_t);
  void (*hb_buffer_set_script)(hb_buffer_t*, hb_script_t);
  hb_direction_t (*hb_buffer_get_direction)(hb_buffer_t*);
  void (*hb_buffer_set_cluster_level)(hb_buffer_t*, hb_buffer_cluster_level_t);
  hb_unicode_funcs_t* (*hb_unicode_funcs_get_default)();
  hb_script_t (*hb_unicode_script)(hb_unicode_funcs_t*, hb_codepoint_t);
};

// Defined in font_libraries.cpp with null slots until the loader fills them; a call before that
// would go through a null pointer.
extern ZnFontconfigFunctions Znfc;
extern ZnFreeTypeFunctions Znft;
extern ZnHarfBuzzFunctions Znhb;

// The three libraries, fontconfig's configuration (FONTCONFIG_FILE when
// set) and FreeType's library handle, made once; false with the reason.
bool ZnFontLibrariesLoad(std::string* r_failure);
// Null before the load. The configuration is shared, so application fonts added to it are seen by
// later matches and lists alike.
FcConfig* ZnFontConfig();
FT_Library ZnFreeTypeLibrary();
