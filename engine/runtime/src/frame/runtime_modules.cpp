// The modules this build of the runtime library holds.
#include "runtime/pasteboard.h"
#include "runtime/runtime_frame.h"

// Gathers the addresses of the module records, which start-up binds in one call before it looks up
// operations by name.
const ZnRuntimeModule* const kZnRuntimeModules[] = {
    &kZnArraysModule,
    &kZnDateTimeModule,
    &kZnDebuggingModule,
    &kZnDialogModule,
    &kZnEngineModule,
    &kZnFilesModule,
    &kZnFiltersModule,
    &kZnGraphicsModule,
    &kZnIdeModule,
    &kZnInterfaceModule,
    &kZnLegacyModule,
    &kZnLogicModule,
    &kZnMathModule,
    &kZnMultimediaModule,
    &kZnNetworkModule,
    &kZnPasteboardModule,
    &kZnPrinterModule,
    &kZnPrintingModule,
    &kZnScriptingModule,
    &kZnSecurityModule,
    &kZnStringsModule,
    &kZnTextModule,
};
// Worked out from the array, so it follows entries added or removed above.
const uint32_t kZnRuntimeModuleCount = sizeof kZnRuntimeModules / sizeof kZnRuntimeModules[0];
