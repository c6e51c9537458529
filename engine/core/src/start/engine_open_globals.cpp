// The engine's global objects, made in a fixed order at the end of start-up,
// and the import of the environment.
#include <new>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/exec_context.h"
#include "engine/mode_hooks.h"
#include "engine/objects_hooks.h"
#include "engine/pixel_scale.h"
#include "engine/random_math.h"
#include "engine/screen.h"
#include "engine/screen_hooks.h"
#include "engine/script_hooks.h"
#include "foundation/foundation.h"
#include "stack_lists.h"

namespace {

bool g_made_stack_lists = false;

bool ReplaceString(ZnStringRef* x_slot, const char* text) {
  ZnStringRef string;
  if (!ZnStringCreateWithCString(text, &string)) return false;
  if (*x_slot != nullptr) ZnValueRelease(*x_slot);
  *x_slot = string;
  return true;
}

// "ZnRDMSTK" when the engine's file name begins with "quo", else "QuorRSTK".
const char* StackFileType() {
  uint32_t length = ZnStringGetLength(Znenginepath);
  uint32_t slash = 0;
  uint32_t start = ZnStringLastIndexOfChar(Znenginepath, '/', length, kZnStringOptionExact, &slash) ? slash + 1 : 0;
  ZnStringRef file;
  if (!ZnStringCopySubstring(Znenginepath, start, length - start, &file)) return nullptr;
  bool quo = ZnStringBeginsWithCString(file, "quo", kZnStringOptionExact);
  ZnValueRelease(file);
  return quo ? "ZnRDMSTK" : "QuorRSTK";
}

bool SetCommandArguments(int32_t argc, const ZnStringRef* argv) {
  Zncommandname = static_cast<ZnStringRef>(ZnValueRetain(argv[0]));
  if (!ZnArrayCreateMutable(&Zncommandarguments)) {
    Zncommandarguments = nullptr;
    return false;
  }
  for (int32_t i = 1; i < argc; ++i) {
    if (!ZnArrayStoreValueAtIndex(Zncommandarguments, i, argv[i])) return false;
  }
  return true;
}

bool ValueBeginsWithZero(ZnValueRef value) {
  if (value == nullptr || ZnValueGetTypeCode(value) != kZnValueTypeCodeString) return false;
  return ZnStringBeginsWithCString(static_cast<ZnStringRef>(value), "0", kZnStringOptionExact);
}

}  // namespace

bool ZnEngineCreateStackLists() {
  g_made_stack_lists = ZnEngineObjectsCreateStackLists();
  return g_made_stack_lists;
}

void ZnEngineDeleteStackLists() {
  if (g_made_stack_lists) ZnEngineObjectsDeleteStackLists();
  g_made_stack_lists = false;
}

bool ZnUtilIsSingleToken(ZnStringRef text) {
  // The lexer records no parse error while it only answers a question.
  Znerrorsuppressdepth += 1;
  bool single = ZnEngineScriptIsSingleToken(text);
  Znerrorsuppressdepth -= 1;
  return single;
}

bool ZnEngineDefineEnvironmentVariable(ZnStringRef name_text, ZnArrayRef env, ZnStringRef value, bool make_global) {
  ZnNameRef name;
  if (!ZnNameCreate(name_text, &name)) return false;
  ZnValueRef existing;
  if (ZnArrayFetchValue(env, false, name, &existing)) {
    // The first occurrence of a name wins.
    ZnValueRelease(name);
    return true;
  }
  bool ok = ZnArrayStoreValue(env, false, name, value);
  ZnValueRelease(name);
  if (!ok) return false;

  if (!make_global || ZnStringGetLength(name_text) == 0) return true;
  ZnNativeChar first = ZnStringGetNativeCharAtIndex(name_text, 0);
  if (first == '#' || (first >= '0' && first <= '9') || !ZnUtilIsSingleToken(name_text)) return true;
  ZnStringRef global_text;
  if (!ZnStringFormat(&global_text, "$%@", name_text)) return false;
  ZnNameRef global_name;
  if (!ZnNameCreateAndRelease(global_text, &global_name)) {
    ZnValueRelease(global_text);
    return false;
  }
  ok = ZnEngineScriptSetGlobal(global_name, value);
  ZnValueRelease(global_name);
  return ok;
}

bool ZnEngineImportEnvironment(const ZnStringRef* envp) {
  if (envp == nullptr || !ZnEngineModeShouldExposeEnvironment()) return true;
  ZnArrayRef env;
  if (!ZnArrayCreateMutableWithOptions(&env, false, false)) return false;
  ZnProperListRef bare;
  if (!ZnProperListCreateMutable(&bare)) {
    ZnValueRelease(env);
    return false;
  }
  bool ok = true;
  for (const ZnStringRef* entry = envp; ok && *entry != nullptr; ++entry) {
    uint32_t equals;
    if (!ZnStringFirstIndexOfChar(*entry, '=', 0, kZnStringOptionExact, &equals)) {
      ok = ZnProperListPushElementOntoBack(bare, *entry);
      continue;
    }
    ZnStringRef name = nullptr;
    ZnStringRef value = nullptr;
    uint32_t length = ZnStringGetLength(*entry);
    ok = ZnStringCopySubstring(*entry, 0, equals, &name) &&
         ZnStringCopySubstring(*entry, equals + 1, length - equals - 1, &value) &&
         ZnEngineDefineEnvironmentVariable(name, env, value, true);
    if (name != nullptr) ZnValueRelease(name);
    if (value != nullptr) ZnValueRelease(value);
  }
  uint32_t count = ZnProperListGetLength(bare);
  for (uint32_t i = 0; ok && i < count; ++i) {
    ZnStringRef entry = static_cast<ZnStringRef>(ZnProperListFetchElementAtIndex(bare, i));
    ok = ZnEngineDefineEnvironmentVariable(entry, env, kZnEmptyString, false);
  }
  ZnValueRelease(bare);
  if (!ok) {
    ZnValueRelease(env);
    return false;
  }
  ZnArrayRef copy;
  if (!ZnArrayCopyAndRelease(env, &copy)) {
    ZnValueRelease(env);
    return false;
  }
  if (Znenvironment != nullptr) ZnValueRelease(Znenvironment);
  Znenvironment = copy;
  return true;
}

bool ZnEngineOpenGlobals(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp) {
  // The error lists, the result variables, "msg" and "each".
  if (!ZnEngineScriptCreateEngineVariables()) return false;
  ZnEngineInitializeMath();

  if (!ZnEngineImportEnvironment(envp)) return false;
  // Secure mode from the environment, checked once its globals exist.
  ZnNameRef nofiles = ZnNAME("ZnNOFILES");
  ZnValueRef nofiles_value;
  if (Znenvironment != nullptr && nofiles != nullptr &&
      ZnArrayFetchValue(Znenvironment, false, nofiles, &nofiles_value) && !ValueBeginsWithZero(nofiles_value)) {
    Znsecuremode = true;
    Znsecurityflags = kZnSecurityFlagsAll;
  }

  if (ZnEngineModeShouldKeepArguments()) {
    if (!SetCommandArguments(argc, argv)) return false;
  } else {
    Zncommandname = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    Zncommandarguments = static_cast<ZnArrayRef>(ZnValueRetain(kZnEmptyArray));
  }

  ZnEngineDeletionPoolsInitialize();

  // The open stacks, those waiting for deletion and the card lists.
  if (!ZnEngineCreateStackLists()) return false;

  const char* stack_file_type = StackFileType();
  if (stack_file_type == nullptr || !ReplaceString(&Znvideoclipplayer, "") ||
      !ReplaceString(&Znfiletype, "ttxtTEXT") || !ReplaceString(&Znstackfiletype, stack_file_type) ||
      !ReplaceString(&Znserialcontrolstring, "baud=9600 parity=N data=8 stop=1")) {
    return false;
  }

  // The dispatcher, the root of the object model's tree (none without one).
  Zndispatcher = ZnEngineObjectsCreateDispatcher();
  if (Zndispatcher == nullptr && ZnErrorIsPending()) return false;
  // The system clipboard, the drag board and the selection clipboard.
  if (!ZnEngineCreateClipboards()) return false;
  // The templates of the object types, the selection and the undo list.
  if (!ZnEngineObjectsCreateEditingGlobals()) return false;
  // The tooltip, whose card comes from the card template.
  if (!ZnEngineObjectsCreateTooltip()) return false;

  // Without a user interface the base screen, which is never opened; with
  // one the screen library's, which must open its display (its reason goes
  // to the result when it cannot).
  ZnInitializePixelScaling();
  Znscreen = Znnoui ? new (std::nothrow) ZnScreen() : ZnEngineScreenCreate();
  if (Znscreen == nullptr) return ZnErrorThrowOutOfMemory() && false;
  if (!Znnoui && !Znscreen->Open()) return false;

  ZnExecContext context;
  Znsystemfileselector = Znscreen->HasFeature(1);
  Znsystemcolorselector = Znscreen->HasFeature(2);
  Znsystemprintselector = Znscreen->HasFeature(3);

  // No native theme on this host: the look and feel stays as it is.
  Znprinter = Znscreen->CreatePrinter();
  if (Znprinter == nullptr) return false;
  Znprinter->ResetToDefaults();
  Znsystemprinter = Znprinter;

  ZnEngineScriptSetResult(nullptr);
  // The mode's start-up opens its project; a plain program has none.
  return ZnEngineModeStartProject() == 0;
}
