// "there is a file", "there is a folder" and "there is a process", and
// their negations.
#include "engine/system_services.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"

namespace {

void Exists(ZnExecContext& context, ZnStringRef path, bool file, bool wanted, bool* r_result) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  *r_result = ZnSPathExists(path, file) == wanted;
}

void ProcessExists(ZnExecContext& context, ZnStringRef name, bool wanted, bool* r_result) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  ZnNameRef key = nullptr;
  if (!ZnNameCreate(name, &key)) {
    ZnFilesFailed(context);
    return;
  }
  uint32_t index = 0;
  *r_result = ZnProcessTableFind(key, &index) == wanted;
  ZnValueRelease(key);
}

}  // namespace

void ZnFilesEvalThereIsAFile(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  Exists(context, path, true, true, r_result);
}

void ZnFilesEvalThereIsNotAFile(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  Exists(context, path, true, false, r_result);
}

void ZnFilesEvalThereIsAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  Exists(context, path, false, true, r_result);
}

void ZnFilesEvalThereIsNotAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  Exists(context, path, false, false, r_result);
}

void ZnFilesEvalThereIsAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result) {
  ProcessExists(context, name, true, r_result);
}

void ZnFilesEvalThereIsNotAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result) {
  ProcessExists(context, name, false, r_result);
}
