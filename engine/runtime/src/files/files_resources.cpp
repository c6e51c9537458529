// Resource forks from scripts: getting, listing, setting, copying and
// deleting resources of a file. Each needs the secure mode's disk access;
// the paths are resolved, and the system offers no resource service here,
// so every operation answers empty with the result "not supported".
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"

namespace {

constexpr const char* kNoResourceService = "not supported";

// The paths resolved, as the service would take them; false (status
// error) when disk access is forbidden or a path cannot be had.
bool Prepare(ZnExecContext& context, ZnStringRef first, ZnStringRef second) {
  if (!ZnSecureCheckDisk(context.line, context.column)) {
    context.status = kZnExecStatusError;
    return false;
  }
  for (ZnStringRef path : {first, second}) {
    if (path == nullptr) continue;
    ZnStringRef resolved = nullptr;
    if (!ZnSPathResolve(path, &resolved)) {
      ZnExecDropPendingError();
      context.status = kZnExecStatusError;
      return false;
    }
    ZnValueRelease(resolved);
  }
  return true;
}

// No service: an empty value and the result "not supported".
void Unsupported(ZnStringRef* r_value) {
  ZnResultSetToCString(kNoResourceService);
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

}  // namespace

void ZnFilesEvalGetResource(ZnExecContext& context, ZnStringRef file, ZnStringRef, ZnStringRef, ZnStringRef* r_value) {
  if (Prepare(context, file, nullptr)) Unsupported(r_value);
}

void ZnFilesEvalGetResources(ZnExecContext& context, ZnStringRef file, ZnStringRef* r_list) {
  if (Prepare(context, file, nullptr)) Unsupported(r_list);
}

void ZnFilesEvalGetResourcesWithType(ZnExecContext& context, ZnStringRef file, ZnStringRef, ZnStringRef* r_list) {
  if (Prepare(context, file, nullptr)) Unsupported(r_list);
}

void ZnFilesEvalSetResource(ZnExecContext& context, ZnStringRef file, ZnStringRef, ZnStringRef, ZnStringRef,
                            ZnStringRef, ZnStringRef, ZnStringRef* r_value) {
  if (Prepare(context, file, nullptr)) Unsupported(r_value);
}

void ZnFilesEvalCopyResource(ZnExecContext& context, ZnStringRef source, ZnStringRef destination, ZnStringRef,
                             ZnStringRef, ZnStringRef* r_value) {
  if (Prepare(context, source, destination)) Unsupported(r_value);
}

void ZnFilesEvalCopyResourceWithNewId(ZnExecContext& context, ZnStringRef source, ZnStringRef destination,
                                      ZnStringRef, ZnStringRef, ZnStringRef, ZnStringRef* r_value) {
  if (Prepare(context, source, destination)) Unsupported(r_value);
}

void ZnFilesEvalDeleteResource(ZnExecContext& context, ZnStringRef file, ZnStringRef, ZnStringRef,
                               ZnStringRef* r_value) {
  if (Prepare(context, file, nullptr)) Unsupported(r_value);
}
