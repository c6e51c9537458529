// Shaping runs for glyph layout: HarfBuzz on the font's own face, the
// script of a code point from HarfBuzz's Unicode functions, and
// fontconfig's choice of a face that holds a character the font lacks.
#include "gdi/gdi_objects.h"
#include "text/fonts.h"

namespace {

// Null for a null handle and for a handle of another GDI kind, so the callers need only one check.
ZnTextFont* FontOfHandle(HFONT font) {
  return font != nullptr && font->kind == ZnGdiKind::kFont ? font->font : nullptr;
}

}  // namespace

// False leaves both results untouched.
bool ZnTextFontFile(HFONT handle, std::string* r_path, int* r_index) {
  ZnTextFont* font = FontOfHandle(handle);
  if (font == nullptr || font->file.empty()) return false;
  *r_path = font->file;
  *r_index = font->index;
  return true;
}

// Unlike ZnTextLayoutGlyphs, this takes the direction from the caller, keeps advances in fractions
// of a pixel, leaves y offsets growing upwards, and hands back each glyph's cluster so that the
// caller can map glyphs to code units.
bool ZnTextShapeRun(HFONT handle, const char16_t* text, int count, bool right_to_left, bool unknown_script,
                    std::vector<ZnTextShapedGlyph>* r_glyphs) {
  ZnTextFont* font = FontOfHandle(handle);
  r_glyphs->clear();
  if (font == nullptr || count < 0 || (text == nullptr && count > 0)) return false;
  if (count == 0) return true;
  hb_buffer_t* buffer = Znhb.hb_buffer_create();
  Znhb.hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t*>(text), count, 0, count);
  Znhb.hb_buffer_set_direction(buffer, right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
  // Direction and script are set before the guess, which fills in only the properties still unset.
  if (unknown_script) Znhb.hb_buffer_set_script(buffer, HB_SCRIPT_UNKNOWN);
  Znhb.hb_buffer_guess_segment_properties(buffer);
  if (!Znhb.hb_buffer_allocation_successful(buffer)) {
    Znhb.hb_buffer_destroy(buffer);
    return false;
  }
  // No feature list, so HarfBuzz's default features apply, kerning and ligatures among them.
  Znhb.hb_shape(font->hb, buffer, nullptr, 0);
  unsigned int glyphs = 0;
  const hb_glyph_info_t* infos = Znhb.hb_buffer_get_glyph_infos(buffer, &glyphs);
  const hb_glyph_position_t* positions = Znhb.hb_buffer_get_glyph_positions(buffer, &glyphs);
  r_glyphs->reserve(glyphs);
  for (unsigned int i = 0; i < glyphs; i++) {
    r_glyphs->push_back({infos[i].codepoint, infos[i].cluster, positions[i].x_advance / 64.0f,
                         positions[i].x_offset / 64.0f, positions[i].y_offset / 64.0f});
  }
  // The info and position arrays belong to the buffer, so it is destroyed only after they are
  // copied.
  Znhb.hb_buffer_destroy(buffer);
  return true;
}

// Returns HarfBuzz's script value, a four-letter tag packed into 32 bits ("Latn" for A).
// Characters without a script of their own, such as spaces, digits and combining marks shared
// between scripts, give 0, as does a failed library load.
uint32_t ZnTextScriptOf(char32_t codepoint) {
  // There is no font handle here, so the call sees to the libraries itself.
  if (!ZnFontLibrariesLoad(nullptr)) return 0;
  const hb_script_t script = Znhb.hb_unicode_script(Znhb.hb_unicode_funcs_get_default(), codepoint);
  if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN) return 0;
  return static_cast<uint32_t>(script);
}

// Asks for the font's own family, weight and slant together with the character, so that the
// substitute resembles the font.
bool ZnTextFallbackFace(HFONT handle, char32_t codepoint, std::u16string* r_face) {
  ZnTextFont* font = FontOfHandle(handle);
  if (font == nullptr) return false;
  FcPattern* pattern = Znfc.FcPatternCreate();
  FcCharSet* wanted = Znfc.FcCharSetCreate();
  if (pattern == nullptr || wanted == nullptr) {
    if (pattern != nullptr) Znfc.FcPatternDestroy(pattern);
    if (wanted != nullptr) Znfc.FcCharSetDestroy(wanted);
    return false;
  }
  Znfc.FcCharSetAddChar(wanted, codepoint);
  const std::string family = ZnTextToUtf8(font->face.data(), font->face.size());
  Znfc.FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  Znfc.FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
  Znfc.FcPatternAddInteger(pattern, FC_WEIGHT, ZnTextFontconfigWeight(font->request.lfWeight));
  Znfc.FcPatternAddInteger(pattern, FC_SLANT, font->request.lfItalic != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // The configuration's rules and then the defaults must be applied before matching, as
  // FcFontMatch expects a completed pattern.
  Znfc.FcConfigSubstitute(ZnFontConfig(), pattern, FcMatchPattern);
  Znfc.FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = Znfc.FcFontMatch(ZnFontConfig(), pattern, &result);
  Znfc.FcPatternDestroy(pattern);
  Znfc.FcCharSetDestroy(wanted);
  if (match == nullptr) return false;
  FcCharSet* held = nullptr;
  FcChar8* matched = nullptr;
  bool found = false;
  // FcFontMatch gives the nearest font even when that font lacks the character, so its character
  // set is checked before its family is accepted.
  if (Znfc.FcPatternGetCharSet(match, FC_CHARSET, 0, &held) == FcResultMatch && Znfc.FcCharSetHasChar(held, codepoint) &&
      Znfc.FcPatternGetString(match, FC_FAMILY, 0, &matched) == FcResultMatch) {
    *r_face = ZnTextFromUtf8(reinterpret_cast<const char*>(matched));
    found = true;
  }
  // `held` and `matched` point into the match, so it is destroyed last, once the family has been
  // converted.
  Znfc.FcPatternDestroy(match);
  return found;
}
