// The object model's user-action side as the script library holds it.
#include "script/user_actions.h"

namespace {

ZnUserActions* g_actions = nullptr;

}  // namespace

void ZnScriptSetUserActions(ZnUserActions* actions) { g_actions = actions; }

ZnUserActions* ZnScriptGetUserActions() { return g_actions; }
