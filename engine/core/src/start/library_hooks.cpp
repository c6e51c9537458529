// The hooks of the libraries above the engine core.
#include "engine/library_hooks.h"

namespace {

const ZnEngineLibraryHooks* g_hooks = nullptr;

}  // namespace

void ZnEngineSetLibraryHooks(const ZnEngineLibraryHooks* hooks) { g_hooks = hooks; }

const ZnEngineLibraryHooks* ZnEngineGetLibraryHooks() { return g_hooks; }
