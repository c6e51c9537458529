// The engine's global objects, made in a fixed order at the end of start-up,
// and the import of the environment.
#include <new>

#include "engine/deletion_pool_hooks.h"
#include "engine/display_check.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/exec_context.h"
#include "engine/library_hooks.h"
#include "engine/mode_questions.h"
#include "engine/random_math.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects_standin.h"
#include "script_standin.h"
#include "startup_globals.h"

namespace {

// A global object: allocation failure makes start-up fail (with the
// out-of-memory error pending) instead of leaving a null global behind.
template <typename T, typename... Args>
bool Make(T** r_object, Args... args) {
  *r_object = new (std::nothrow) T(args...);
  if (*r_object == nullptr) return ZnErrorThrowOutOfMemory() && false;
  return true;
}

bool MakeNamedVariable(const char* text, ZnVariableStandIn** r_variable) {
  ZnNameRef name = ZnNAME(text);
  return name != nullptr && ZnVariableStandInCreate(name, r_variable);
}

bool FindOrCreateGlobal(const char* text, ZnVariableStandIn** r_variable) {
  ZnNameRef name = ZnNAME(text);
  return name != nullptr && ZnGlobalVariableFindOrCreateStandIn(name, r_variable);
}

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

bool ZnUtilIsSingleToken(ZnStringRef text) {
  // The lexer records no parse error while it only answers a question.
  Znerrorsuppressdepth += 1;
  bool single = ZnScriptLexerStandInIsOneToken(text);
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
  ok = ZnEngineSetStartupGlobal(global_name, value);
  ZnValueRelease(global_name);
  return ok;
}

bool ZnEngineImportEnvironment(const ZnStringRef* envp) {
  if (envp == nullptr || !ZnEngineGetModeQuestions().should_expose_environment()) return true;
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
  // Error lists and the result variables.
  if (!ZnErrorListsStandInCreate() || !MakeNamedVariable("Znresult", &Znresult) ||
      !MakeNamedVariable("Znurlresult", &Znurlresult) || !MakeNamedVariable("Zndialogdata", &Zndialogdata)) {
    return false;
  }
  ZnEngineInitializeMath();

  if (!Make(&Zncolortable) || !FindOrCreateGlobal("msg", &Znmsgvariable) ||
      !FindOrCreateGlobal("each", &Zneachvariable)) {
    return false;
  }
  Znmsgvariable->flags |= 1u;

  if (!ZnEngineImportEnvironment(envp)) return false;
  // Secure mode from the environment, checked once its globals exist.
  ZnNameRef nofiles = ZnNAME("ZnNOFILES");
  ZnValueRef nofiles_value;
  if (Znenvironment != nullptr && nofiles != nullptr &&
      ZnArrayFetchValue(Znenvironment, false, nofiles, &nofiles_value) && !ValueBeginsWithZero(nofiles_value)) {
    Znsecuremode = true;
    Znsecurityflags = kZnSecurityFlagsAll;
  }

  if (ZnEngineGetModeQuestions().should_keep_arguments()) {
    if (!SetCommandArguments(argc, argv)) return false;
  } else {
    Zncommandname = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
    Zncommandarguments = static_cast<ZnArrayRef>(ZnValueRetain(kZnEmptyArray));
  }

  ZnEngineDeletionPoolsInitialize();

  // Templates, in order, the EPS one after the screen; then the tooltip.
  for (uint32_t i = kZnTemplateStack; i < kZnTemplateEps; ++i) {
    if (!Make(&Zntemplates[i])) return false;
  }
  ZnStackStandIn* tooltip;
  if (!Make(&tooltip)) return false;
  Zntooltip.Set(tooltip);

  if (!Make(&Znclipboard) || !Make(&Zndragboard) || !Make(&Znselectionclipboard) || !Make(&Znundolist) ||
      !Make(&Znselected) || !Make(&Znopenstacksstandin, true) || !Make(&Zndeletedstacksstandin, false)) {
    return false;
  }

  const char* stack_file_type = StackFileType();
  if (stack_file_type == nullptr || !ReplaceString(&Znvideoclipplayer, "") ||
      !ReplaceString(&Znfiletype, "ttxtTEXT") || !ReplaceString(&Znstackfiletype, stack_file_type) ||
      !ReplaceString(&Znserialcontrolstring, "baud=9600 parity=N data=8 stop=1")) {
    return false;
  }

  if (!Make(&Zndispatcher)) return false;

  // Without a user interface the base screen, which cannot fail to open;
  // with one, the display must open first.
  if (!Make(&Znscreen)) return false;
  if (!Znnoui && (!ZnEngineCheckDisplay() || !Znscreen->Open())) return false;

  ZnExecContext context;
  if (!Make(&Zntemplates[kZnTemplateEps])) return false;
  Znsystemfileselector = Znscreen->HasFeature(1);
  Znsystemcolorselector = Znscreen->HasFeature(2);
  Znsystemprintselector = Znscreen->HasFeature(3);

  // No native theme on this host: the look and feel stays as it is.
  if (!Make(&Znprinter)) return false;
  Znsystemprinter = Znprinter;
  if (!Make(&Znwidgeteventmanager)) return false;

  ZnVariableStandInClear(Znresult);
  // The mode's start-up opens its project; without a mode above the engine
  // there is none to open.
  const ZnEngineLibraryHooks* libraries = ZnEngineGetLibraryHooks();
  return libraries == nullptr || libraries->start_project == nullptr || libraries->start_project() == 0;
}
