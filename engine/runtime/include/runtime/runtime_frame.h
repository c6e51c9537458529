// The frame of the runtime library: its modules, each with the method rows
// of its operations and the type descriptors of the properties it serves.
// A module is one constant ZnRuntimeModule (script/runtime_binding.h); the
// start-up binds them all, and the syntax nodes, the statements and the
// property tables reach every operation through that binding. A new
// operation is one more row of its module's table; a new module is one more
// entry of kZnRuntimeModules.
//
// What every implementation follows (its calling shape):
// - It is a free function named Zn + module + Exec, Eval, Get or Set + the
//   operation, taking the execution context first, then its inputs, then
//   its out results (Eval: one result; Get: the value; Exec: none, or
//   results delivered into the context).
// - A result is written only on success; what it delivers belongs to the
//   caller.
// - A script-level failure raises a numbered execution error at the
//   context's line and column and leaves the status 0; a failure that only
//   a foundation call caused (memory) sets status 0 without a number of its
//   own.
// - A failure of the platform or of an outside party is not an error: the
//   result variable gets a short text and the status stays normal.
// - It never shows a message itself.
#pragma once

#include <cstdint>

#include "script/property_descriptors.h"
#include "script/runtime_binding.h"

// The modules of this build.
extern const ZnRuntimeModule kZnArraysModule;
extern const ZnRuntimeModule kZnDateTimeModule;
extern const ZnRuntimeModule kZnDebuggingModule;
extern const ZnRuntimeModule kZnDialogModule;
extern const ZnRuntimeModule kZnEngineModule;
extern const ZnRuntimeModule kZnFilesModule;
extern const ZnRuntimeModule kZnFiltersModule;
extern const ZnRuntimeModule kZnGraphicsModule;
extern const ZnRuntimeModule kZnIdeModule;
extern const ZnRuntimeModule kZnInterfaceModule;
extern const ZnRuntimeModule kZnLegacyModule;
extern const ZnRuntimeModule kZnLogicModule;
extern const ZnRuntimeModule kZnMathModule;
extern const ZnRuntimeModule kZnMultimediaModule;
extern const ZnRuntimeModule kZnNetworkModule;
extern const ZnRuntimeModule kZnPrinterModule;
extern const ZnRuntimeModule kZnPrintingModule;
extern const ZnRuntimeModule kZnScriptingModule;
extern const ZnRuntimeModule kZnSecurityModule;
extern const ZnRuntimeModule kZnStringsModule;
extern const ZnRuntimeModule kZnTextModule;

extern const ZnRuntimeModule* const kZnRuntimeModules[];
extern const uint32_t kZnRuntimeModuleCount;
