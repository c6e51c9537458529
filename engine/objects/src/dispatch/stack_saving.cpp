// Saving stacks: the version a save writes, the binary stack file written
// through a "~" backup of the file it replaces, and the backup brought back
// when the write fails.
#include "dispatch/dispatch_private.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/logical_font_table.h"
#include "objects/byte_layer.h"
#include "objects/dispatch.h"
#include "engine/stream_handle.h"
#include "engine/system_services.h"
#include "objects/io_status.h"
#include "objects/stack.h"
#include "objects/stack_file.h"
#include "script/exec_context_ops.h"

const char kZnDispatchMessageInstallerStack[] = "can't save into installer";
const char kZnDispatchMessageNoFileName[] = "stack does not have a filename";
const char kZnDispatchMessageNoPermission[] = "can't open stack file, no permission";
const char kZnDispatchMessageNoBackup[] = "can't open stack backup file";
const char kZnDispatchMessageCannotOpen[] = "can't open stack file";
const char kZnDispatchMessageWriteFailed[] = "Error writing stack (disk full?)";

namespace {

// Stack files are data, not programs: they get read and write bits as the
// file-creation mask allows, never execute bits.
constexpr uint32_t kStackFileMode = 0666;

// "fileType" holds the "stackFileType" text while a stack file is created.
class FileTypeForStacks {
 public:
  FileTypeForStacks() : saved_(Znfiletype) {
    Znfiletype = Znstackfiletype != nullptr ? static_cast<ZnStringRef>(ZnValueRetain(Znstackfiletype)) : nullptr;
  }
  ~FileTypeForStacks() { Restore(); }
  FileTypeForStacks(const FileTypeForStacks&) = delete;
  FileTypeForStacks& operator=(const FileTypeForStacks&) = delete;
  void Restore() {
    if (restored_) return;
    if (Znfiletype != nullptr) ZnValueRelease(Znfiletype);
    Znfiletype = saved_;
    restored_ = true;
  }

 private:
  ZnStringRef saved_;
  bool restored_ = false;
};

int32_t Fail(const char* message) {
  ZnResultSetToCString(message);
  return kZnDispatchFailed;
}

}  // namespace

int32_t ZnDispatch::SaveStack(ZnStack* stack, ZnStringRef path, int32_t version) {
  // The real cards and controls are saved, not those of an edited background.
  stack->StopEditingGroup();
  if (stack->IsScriptOnly()) return SaveScriptOnlyStack(stack, path);
  uint32_t chosen = ZnStackFileChooseSaveVersion(version, stack->GetSaveVersionNeeded());
  int32_t status = SaveStackFile(stack, path, chosen);
  ZnLogicalFontTableClear();
  return status;
}

void ZnDispatch::RestoreBackup(ZnIOHandle* handle, ZnStringRef path, ZnStringRef backup_path) {
  ZnSHandleClose(handle);
  ZnSFileDeleteAtPath(path);
  ZnSFileUnbackup(backup_path, path);
}

int32_t ZnDispatch::SaveStackFile(ZnStack* stack, ZnStringRef path, uint32_t version) {
  if (!ZnModeCanSaveStack(stack, path)) return kZnDispatchFailed;
  ZnStringRef previous_file = stack->GetFileName();
  if (path == nullptr || ZnStringIsEmpty(path)) path = previous_file;
  if (path == nullptr || ZnStringIsEmpty(path)) return Fail(kZnDispatchMessageNoFileName);
  if (ZnSFileIsFolderOrReadOnly(path)) return Fail(kZnDispatchMessageNoPermission);

  // The path is kept while the stack's own file name may change.
  ZnStringRef target = static_cast<ZnStringRef>(ZnValueRetain(path));
  ZnStringRef backup = nullptr;
  if (!ZnStringFormat(&backup, "%@~", target)) {
    ZnExecDropPendingError();
    ZnValueRelease(target);
    return Fail(kZnDispatchMessageNoBackup);
  }
  int32_t status = kZnDispatchFailed;
  FileTypeForStacks file_type;
  ZnSFileDeleteAtPath(backup);
  ZnIOHandle* handle = nullptr;
  if (ZnSPathExists(target, true) && !ZnSFileBackup(target, backup)) {
    Fail(kZnDispatchMessageNoBackup);
  } else if (!ZnSFileOpen(target, kZnSFileModeWrite, &handle)) {
    ZnExecDropPendingError();
    RestoreBackup(nullptr, target, backup);
    Fail(kZnDispatchMessageCannotOpen);
  } else {
    file_type.Restore();
    if (ZnStackFileWriteStart(handle, version) != kZnIOStatusOk) {
      RestoreBackup(handle, target, backup);
      Fail(kZnDispatchMessageWriteFailed);
    } else {
      Znsaveoffset = {0, 0};
      ZnResultClear();
      // A full disk may show only when the buffered bytes go out.
      bool written = stack->Save(handle, false, false, version) == kZnIOStatusOk &&
                     ZnIOWriteUInt8(kZnStackFileTagEnd, handle) == kZnIOStatusOk &&
                     ZnSHandleSync(handle) == kZnIOStatusOk;
      if (!written) {
        // A message that an object left stays.
        if (!ZnDispatchResultIsSet()) ZnResultSetToCString(kZnDispatchMessageWriteFailed);
        RestoreBackup(handle, target, backup);
      } else {
        ZnSHandleClose(handle);
        ZnSFileChangePermissions(target, kStackFileMode & ~ZnSFileGetUMask());
        if (previous_file != nullptr && !ZnStringIsEmpty(previous_file)) ZnSFileCopyAttributes(previous_file, target);
        stack->SetFileName(target);
        ZnSFileDeleteAtPath(backup);
        status = kZnDispatchOk;
      }
    }
  }
  ZnValueRelease(backup);
  ZnValueRelease(target);
  return status;
}
