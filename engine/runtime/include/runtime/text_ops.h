// The Text module: the font lists, the language of a font, font files that
// scripts load, and text measured in an object's font.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

class ZnObjectBase;

// The seven meta-font names, then the font table's names of the kind.
void ZnTextEvalFontNames(ZnExecContext& context, ZnStringRef kind, ZnStringRef* r_names);
// The language of the font (the name before the first comma) from the
// screen's script number; empty for a number without a name.
void ZnTextEvalFontLanguage(ZnExecContext& context, ZnValueRef font, ZnValueRef* r_language);
// The sizes of the font (before the first comma), and its styles at a size.
void ZnTextEvalFontSizes(ZnExecContext& context, ZnValueRef font, ZnValueRef* r_sizes);
void ZnTextEvalFontStyles(ZnExecContext& context, ZnStringRef font, uint32_t size, ZnStringRef* r_styles);
// The path resolved and the font file loaded or unloaded: the result is
// cleared, or "can't load font file" / "can't unload font file".
void ZnTextExecStartUsingFont(ZnExecContext& context, ZnStringRef path, bool globally);
void ZnTextExecStopUsingFont(ZnExecContext& context, ZnStringRef path);
// "fontfilesinuse": the loaded paths in load order.
void ZnEngineGetFontfilesInUse(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_paths);
// The width ("width" or no mode), "width,height" ("size") or
// "left,top,right,bottom" with the top at minus the ascent ("bounds") of
// the text in the object's font; the Unicode form takes the text as UTF-16
// bytes. Any other mode ends with status 0.
void ZnTextEvalMeasureText(ZnExecContext& context, ZnObjectBase* object, ZnStringRef text, ZnStringRef mode,
                           bool unicode, ZnStringRef* r_measured);
