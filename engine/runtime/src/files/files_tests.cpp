// "there is a file", "there is a folder" and "there is a process".
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"

namespace {

// The type of what the path names (links followed), or 0 when nothing is
// there.
uint32_t TypeAt(ZnStringRef path) {
  if (ZnStringGetLength(path) == 0) return 0;
  uint32_t type = 0;
  if (!ZnSFileGetType(path, true, &type)) {
    ZnExecDropPendingError();
    return 0;
  }
  return type;
}

void TestPath(ZnExecContext& context, ZnStringRef path, uint32_t wanted, bool negated, bool* r_result) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  *r_result = (TypeAt(path) == wanted) != negated;
}

// No script can open a process yet, so the table of open processes is
// empty.
void TestProcess(ZnExecContext& context, bool negated, bool* r_result) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  *r_result = negated;
}

}  // namespace

void ZnFilesEvalThereIsAFile(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  TestPath(context, path, kZnSFileTypeRegular, false, r_result);
}
void ZnFilesEvalThereIsNotAFile(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  TestPath(context, path, kZnSFileTypeRegular, true, r_result);
}
void ZnFilesEvalThereIsAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  TestPath(context, path, kZnSFileTypeDirectory, false, r_result);
}
void ZnFilesEvalThereIsNotAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result) {
  TestPath(context, path, kZnSFileTypeDirectory, true, r_result);
}
void ZnFilesEvalThereIsAProcess(ZnExecContext& context, ZnStringRef, bool* r_result) {
  TestProcess(context, false, r_result);
}
void ZnFilesEvalThereIsNotAProcess(ZnExecContext& context, ZnStringRef, bool* r_result) {
  TestProcess(context, true, r_result);
}
