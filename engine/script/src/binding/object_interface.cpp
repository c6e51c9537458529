// The object model's interface operations as the script library holds them.
#include "script/object_interface.h"

namespace {

ZnObjectInterface* g_objects = nullptr;

}  // namespace

void ZnScriptSetObjectInterface(ZnObjectInterface* objects) { g_objects = objects; }

ZnObjectInterface* ZnScriptGetObjectInterface() { return g_objects; }
