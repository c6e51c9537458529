// The start and stop of the standard modules, in the fixed order of the
// machine's start-up.
#include "modules/standard_modules_private.h"
#include "vm/standard_modules.h"

namespace {

const ZnScriptModuleLibraryHooks* s_hooks = nullptr;

bool Call(bool (*initialize)()) { return initialize == nullptr || initialize(); }
void Call(void (*finalize)()) {
  if (finalize != nullptr) finalize();
}

}  // namespace

void ZnScriptSetModuleLibraryHooks(const ZnScriptModuleLibraryHooks* hooks) { s_hooks = hooks; }

bool ZnScriptModulesInitialize() {
  static const ZnScriptModuleLibraryHooks kNone;
  const ZnScriptModuleLibraryHooks& hooks = s_hooks != nullptr ? *s_hooks : kNone;
  if (!ZnScriptForeignStringsInitialize()) return false;
  if (!Call(hooks.canvas_initialize)) goto canvas;
  if (!Call(hooks.engine_initialize)) goto engine;
  if (!Call(hooks.widget_initialize)) goto widget;
  // The list, logic, arithmetic, binary, string, type, array, byte, char and
  // code-unit modules have nothing to make.
  if (!Call(hooks.browser_initialize)) goto browser;
  // Neither have the bitwise, date and file modules; the math module makes
  // its error type; the rest have nothing either.
  if (!ZnScriptMathModuleInitialize()) goto math;
  return true;
math:
  Call(hooks.browser_finalize);
browser:
  Call(hooks.widget_finalize);
widget:
  Call(hooks.engine_finalize);
engine:
  Call(hooks.canvas_finalize);
canvas:
  ZnScriptForeignStringsFinalize();
  return false;
}

void ZnScriptModulesFinalize() {
  static const ZnScriptModuleLibraryHooks kNone;
  const ZnScriptModuleLibraryHooks& hooks = s_hooks != nullptr ? *s_hooks : kNone;
  ZnScriptMathModuleFinalize();
  Call(hooks.browser_finalize);
  Call(hooks.widget_finalize);
  Call(hooks.engine_finalize);
  Call(hooks.canvas_finalize);
  ZnScriptForeignStringsFinalize();
}
