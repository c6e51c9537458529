// The start and stop of the standard modules and of the modules of the
// libraries above the machine (canvas, engine, widget, browser), which
// install their initialisers before the process starts the machine.
#pragma once

#include "foundation/api.h"

struct ZnScriptModuleLibraryHooks {
  bool (*canvas_initialize)() = nullptr;
  void (*canvas_finalize)() = nullptr;
  bool (*engine_initialize)() = nullptr;
  void (*engine_finalize)() = nullptr;
  bool (*widget_initialize)() = nullptr;
  void (*widget_finalize)() = nullptr;
  bool (*browser_initialize)() = nullptr;
  void (*browser_finalize)() = nullptr;
};

// The caller's table (it must outlive its use); null removes it.
void ZnScriptSetModuleLibraryHooks(const ZnScriptModuleLibraryHooks* hooks);

// In order: the foreign string types, the canvas, engine and widget
// modules, the standard modules, the browser library, the math module's
// error type; false at the first that fails.
ZN_API bool ZnScriptModulesInitialize();
// The exact reverse.
ZN_API void ZnScriptModulesFinalize();

ZN_API ZnTypeInfoRef ZnNativeCStringTypeInfo();
ZN_API ZnTypeInfoRef ZnWStringTypeInfo();
ZN_API ZnTypeInfoRef ZnUTF8StringTypeInfo();
