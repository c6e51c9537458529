// Importing an EPS file as a new EPS object on the default stack's current
// card, with the busy cursor showing while the file is read.
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/object_handle.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "runtime/legacy_ops.h"
#include "script/exec_context_ops.h"
#include "script/object_interface.h"

namespace {

constexpr uint16_t kExecErrorImportOpen = 262;
constexpr uint16_t kExecErrorImportRead = 263;
constexpr uint16_t kExecErrorImportCantModify = 264;

// The busy cursor on the default stack for as long as it lives.
class BusyWhileImporting {
 public:
  BusyWhileImporting() : stack_(Zndefaultstack.Get()) { ZnEngineShowBusyCursor(stack_, true); }
  ~BusyWhileImporting() { ZnEngineHideBusyCursor(stack_, true); }
  BusyWhileImporting(const BusyWhileImporting&) = delete;
  BusyWhileImporting& operator=(const BusyWhileImporting&) = delete;

 private:
  ZnObjectBase* stack_;
};

}  // namespace

void ZnLegacyExecImportEps(ZnExecContext& context, ZnStringRef path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  if (objects == nullptr || !objects->CanModifyDefaultStack()) {
    ZnRuntimeThrow(context, kExecErrorImportCantModify);
    return;
  }
  BusyWhileImporting busy;
  ZnStringRef resolved = nullptr;
  ZnDataRef data = nullptr;
  const char* failure = nullptr;
  if (path == nullptr || !ZnSPathResolve(path, &resolved) || !ZnSFileReadAllData(resolved, &data, &failure)) {
    if (resolved != nullptr) ZnValueRelease(resolved);
    ZnExecDropPendingError();
    ZnRuntimeThrow(context, kExecErrorImportOpen);
    return;
  }
  const bool made = objects->ImportEps(resolved, ZnDataGetBytePtr(data), ZnDataGetLength(data));
  ZnValueRelease(data);
  ZnValueRelease(resolved);
  if (!made) ZnRuntimeThrow(context, kExecErrorImportRead);
}
