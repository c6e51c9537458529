// The Text module's fonts: the lists of font names, sizes and styles from
// the screen's font table, the language a font is made for, and the font
// files that scripts load for the running engine.
#include <cstring>

#include "engine/screen.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/text_ops.h"
#include "script/exec_context_ops.h"
#include "script/object_interface.h"

namespace {

// The meta-font names that come first in every fontNames answer.
constexpr const char* kMetaFontNames = "(Default)\n(Styled Text)\n(Menu)\n(Text)\n(Message)\n(Tooltip)\n(System)";

// Answers font questions from the screen's font table and loads or unloads font files through the
// object interface. Both services may be absent: without a screen the lists fall back to empty or
// to the meta names, and without the object interface no font file can be loaded. A font given as
// name, size and style is cut down to its name before the screen is asked. Failed queries fail the
// context, whereas failed loads and unloads are told through the result.
struct ScriptName {
  const char* name;
  uint8_t script;
};

// Searched in order: the first name of a script number answers.
constexpr ScriptName kScriptNames[] = {
    {"ansi", 0},      {"arabic", 5},     {"bulgarian", 9},      {"chinese", 3},  {"english", 0},
    {"greek", 12},    {"hebrew", 6},     {"japanese", 2},       {"korean", 4},   {"lithuanian", 16},
    {"polish", 11},   {"roman", 1},      {"russian", 7},        {"simpleChinese", 13}, {"thai", 14},
    {"turkish", 8},   {"ukrainian", 10}, {"unicode", 17},       {"utf8", 18},    {"vietnamese", 15},
};

// The font name without the size and style that may follow after commas
// (a new reference).
bool FaceOf(ZnStringRef font, ZnStringRef* r_face) {
  uint32_t comma = 0;
  // Without a comma the whole string is the name; "Arial,12,bold" gives "Arial".
  if (!ZnStringFirstIndexOfChar(font, ',', 0, kZnStringOptionExact, &comma)) return ZnStringCopy(font, r_face);
  return ZnStringCopySubstring(font, 0, comma, r_face);
}

void Fail(ZnExecContext& context) { ZnRuntimeFail(context); }

}  // namespace

void ZnTextEvalFontNames(ZnExecContext& context, ZnStringRef kind, ZnStringRef* r_names) {
  ZnStringRef names = nullptr;
  if (Znscreen == nullptr) {
    if (!ZnStringCopy(kZnEmptyString, &names)) return Fail(context);
  } else if (!Znscreen->ListFontNames(kind, &names)) {
    return Fail(context);
  }
  const bool listed = ZnStringGetLength(names) != 0;
  ZnStringRef text = nullptr;
  // The line break is added only when names follow it, so the list never ends in an empty line.
  const bool made = listed ? ZnStringFormat(&text, "%s\n%@", kMetaFontNames, names)
                           : ZnStringCreateWithCString(kMetaFontNames, &text);
  // Released before the check below, so that the failing path does not leak it.
  ZnValueRelease(names);
  if (!made) return Fail(context);
  *r_names = text;
}

void ZnTextEvalFontLanguage(ZnExecContext& context, ZnValueRef font, ZnValueRef* r_language) {
  ZnStringRef face = nullptr;
  // The cast is unchecked: the caller must pass a string value.
  if (!FaceOf(static_cast<ZnStringRef>(font), &face)) return Fail(context);
  // Without a screen the script is 0, which the table answers with "ansi"; "english" has the same
  // number but stands later and is never reached.
  const uint8_t script = Znscreen != nullptr ? Znscreen->GetFontCharset(face) : 0;
  ZnValueRelease(face);
  for (const ScriptName& entry : kScriptNames) {
    if (entry.script != script) continue;
    ZnNameRef name = nullptr;
    if (!ZnNameCreateWithNativeChars(entry.name,
                                     static_cast<uint32_t>(std::strlen(entry.name)), &name))
      return Fail(context);
    *r_language = name;
    return;
  }
  *r_language = ZnValueRetain(kZnEmptyName);
}

void ZnTextEvalFontSizes(ZnExecContext& context, ZnValueRef font, ZnValueRef* r_sizes) {
  ZnStringRef face = nullptr;
  if (!FaceOf(static_cast<ZnStringRef>(font), &face)) return Fail(context);
  ZnStringRef sizes = nullptr;
  const bool listed = Znscreen != nullptr ? Znscreen->ListFontSizes(face, &sizes) : ZnStringCopy(kZnEmptyString, &sizes);
  // The face is needed by the query alone and is released whether or not that worked.
  ZnValueRelease(face);
  if (!listed) return Fail(context);
  *r_sizes = sizes;
}

void ZnTextEvalFontStyles(ZnExecContext& context, ZnStringRef font, uint32_t size, ZnStringRef* r_styles) {
  ZnStringRef face = nullptr;
  if (!FaceOf(font, &face)) return Fail(context);
  ZnStringRef styles = nullptr;
  // Clamped because a plain cast would wrap: a size of 70000 would become 4464 rather than 65535.
  const uint16_t points = size > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(size);
  const bool listed =
      Znscreen != nullptr ? Znscreen->ListFontStyles(face, points, &styles) : ZnStringCopy(kZnEmptyString, &styles);
  ZnValueRelease(face);
  if (!listed) return Fail(context);
  *r_styles = styles;
}

void ZnTextExecStartUsingFont(ZnExecContext&, ZnStringRef path, bool globally) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnStringRef resolved = nullptr;
  // The order matters: the path is resolved first, and the interface is used only once it is known
  // to exist.
  const bool loaded = ZnSPathResolve(path, &resolved) && objects != nullptr &&
                      objects->LoadFontFile(resolved, globally);
  // The path may have been resolved even though the load failed, so its release does not depend on
  // the outcome.
  if (resolved != nullptr) ZnValueRelease(resolved);
  if (loaded) {
    // Success clears the result, so that a script does not read an older message as a failure of
    // this command.
    ZnResultClear();
    return;
  }
  // The failure is reported as a result text and not as an error, so anything left pending must
  // go.
  ZnExecDropPendingError();
  ZnResultSetToCString("can't load font file");
}

void ZnTextExecStopUsingFont(ZnExecContext&, ZnStringRef path) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnStringRef resolved = nullptr;
  // The path is resolved just as it is for loading, so the same path given to both commands can
  // name the same file.
  const bool unloaded = ZnSPathResolve(path, &resolved) && objects != nullptr && objects->UnloadFontFile(resolved);
  if (resolved != nullptr) ZnValueRelease(resolved);
  if (unloaded) {
    ZnResultClear();
    return;
  }
  ZnExecDropPendingError();
  ZnResultSetToCString("can't unload font file");
}

void ZnEngineGetFontfilesInUse(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_paths) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  // With no interface there are no font files to list, which is an empty answer and not a failure.
  if (objects == nullptr) {
    *r_count = 0;
    *r_paths = nullptr;
    return;
  }
  if (!objects->ListFontFiles(r_count, r_paths)) Fail(context);
}
