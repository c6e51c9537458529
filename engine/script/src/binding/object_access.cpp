// The object model's side of the syntax nodes, installed at its start-up.
#include "script/object_access.h"

namespace {

ZnObjectAccess* g_access = nullptr;

}  // namespace

void ZnScriptSetObjectAccess(ZnObjectAccess* access) { g_access = access; }

ZnObjectAccess* ZnScriptGetObjectAccess() { return g_access; }
