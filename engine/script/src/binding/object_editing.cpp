// The object model's editing side as the script library holds it.
#include "script/object_editing.h"

namespace {

ZnObjectEditing* g_editing = nullptr;

}  // namespace

void ZnScriptSetObjectEditing(ZnObjectEditing* editing) { g_editing = editing; }

ZnObjectEditing* ZnScriptGetObjectEditing() { return g_editing; }
