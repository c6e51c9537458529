// Waits for the project stream and installer start-up.
// Stands in for the installer's start-up, until the project stream is read
// there: the engine's global objects of the object model are made (the
// stack and card lists, the dispatcher), and the project is the file named
// after the engine with ".dat" appended (where a project that is not in the
// executable lives), read by the dispatcher as the home stack from
// script-only text (a first line 'script "<name>"', then the stack's
// script). The project is never looked for along the search path. Its stack
// becomes the default stack and "startUp" goes to its card. Without the
// file there is no project and nothing opens.
#include "start/project_startup_standin.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/dispatch.h"
#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "objects/io_status.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

ZnDispatch* g_dispatch = nullptr;
// The lists are made here unless someone else made them already.
bool g_made_lists = false;

}  // namespace

int32_t ZnProjectStartupStandIn() {
  g_made_lists = Znopenstacks == nullptr;
  if (g_made_lists && !ZnStackListsCreate()) {
    g_made_lists = false;
    return kZnDispatchFailed;
  }
  g_dispatch = new (std::nothrow) ZnDispatch();
  if (g_dispatch == nullptr) {
    ZnErrorThrowOutOfMemory();
    return kZnDispatchFailed;
  }
  ZnStringRef path = nullptr;
  if (Znenginepath == nullptr || !ZnStringFormat(&path, "%@.dat", Znenginepath)) return kZnDispatchFailed;
  ZnIOHandle* handle = nullptr;
  bool found = ZnSFileOpen(path, kZnSFileModeRead, &handle);
  ZnValueRelease(path);
  if (!found) {
    // No project beside the engine: nothing to open.
    ZnExecDropPendingError();
    return kZnDispatchOk;
  }
  int64_t size = ZnSHandleGetFileSize(handle);
  ZnStack* home = nullptr;
  int32_t status = size < 0 || size > int64_t{UINT32_MAX}
                       ? kZnDispatchFailed
                       : g_dispatch->LoadHomeScriptOnlyStack(handle, static_cast<uint32_t>(size), &home);
  ZnSHandleClose(handle);
  if (status != kZnDispatchOk) {
    ZnExecDropPendingError();
    return kZnDispatchFailed;
  }
  Zndefaultstack.Set(home);
  Znstaticdefaultstack.Set(home);
  home->HoldForSubstacks(false);
  if ((home->GetStackExtraFlags() & kZnStackExtraBehaviorsPending) != 0) {
    home->ChangeStackExtraFlags(false, kZnStackExtraBehaviorsPending);
    if (!home->ResolveBehaviors()) ZnExecDropPendingError();
  }
  g_dispatch->StartUp(true);
  return kZnDispatchOk;
}

void ZnProjectShutdownStandIn() {
  delete g_dispatch;
  g_dispatch = nullptr;
  if (g_made_lists) ZnStackListsDestroy();
  g_made_lists = false;
}
