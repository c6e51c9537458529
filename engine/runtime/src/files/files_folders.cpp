// Files and folders: listings, creating, deleting, renaming, aliases,
// paths, special folders and the disk facts.
#include "engine/system_services.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "script/exec_context_ops.h"

namespace {

void List(ZnExecContext& context, ZnStringRef folder, bool files, bool detailed, ZnStringRef* r_list) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnStringRef list = nullptr;
  if (!ZnSFolderList(folder, files, detailed, &list)) {
    ZnFilesFailed(context);
    return;
  }
  *r_list = list;
}

// A listing of the table's names or ids, one a line.
template <typename Item>
void ListTable(ZnExecContext& context, uint32_t count, Item item, ZnStringRef* r_list) {
  ZnListRef list = nullptr;
  bool ok = ZnListCreateMutable('\n', &list);
  for (uint32_t i = 0; ok && i < count; ++i) ok = item(list, i);
  ZnStringRef text = nullptr;
  ok = ok && ZnListCopyAsString(list, &text);
  ZnValueRelease(list);
  if (!ok) {
    ZnFilesFailed(context);
    return;
  }
  *r_list = text;
}

void SpecialFolder(ZnExecContext& context, const char* name, ZnStringRef* r_path) {
  ZnStringRef path = nullptr;
  if (!ZnSFolderGetSpecial(ZnSTR(name), &path)) {
    ZnFilesFailed(context);
    return;
  }
  ZnResultClear();
  *r_path = path;
}

using PathForm = bool (*)(ZnStringRef, ZnStringRef*);

void OtherForm(ZnExecContext& context, ZnStringRef path, PathForm form, ZnStringRef* r_path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnStringRef found = nullptr;
  if (form(path, &found)) {
    ZnResultClear();
    *r_path = found;
    return;
  }
  ZnExecDropPendingError();
  ZnResultSetToCString("can't get");
  ZnFilesDeliverString(nullptr, r_path);
}

}  // namespace

void ZnFilesEvalDiskSpace(ZnExecContext&, double* r_bytes) { *r_bytes = ZnSDiskGetFreeSpace(); }

void ZnFilesEvalDrives(ZnExecContext& context, ZnStringRef* r_list) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (!ZnSDrivesList(r_list)) ZnFilesFailed(context);
}

void ZnFilesEvalDriverNames(ZnExecContext& context, ZnStringRef* r_list) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (!ZnSDriverNamesList(r_list)) ZnFilesFailed(context);
}

void ZnFilesEvalTempName(ZnExecContext&, ZnStringRef* r_path) {
  ZnStringRef path = nullptr;
  if (!ZnSFileGetTemporaryName(&path)) ZnExecDropPendingError();
  ZnFilesDeliverString(path, r_path);
}

void ZnFilesEvalProcessId(ZnExecContext&, int32_t* r_id) { *r_id = static_cast<int32_t>(ZnSProcessGetId()); }

void ZnFilesEvalOpenFiles(ZnExecContext& context, ZnStringRef* r_list) {
  ListTable(
      context, ZnOpenFileTableCount(),
      [](ZnListRef list, uint32_t i) { return ZnListAppend(list, ZnOpenFileTableAt(i).name); }, r_list);
}

void ZnFilesEvalOpenProcesses(ZnExecContext& context, ZnStringRef* r_list) {
  ZnProcessTablePurgeFinished();
  ListTable(
      context, ZnProcessTableCount(),
      [](ZnListRef list, uint32_t i) { return ZnListAppend(list, ZnProcessTableAt(i).name); }, r_list);
}

void ZnFilesEvalOpenProcessesIds(ZnExecContext& context, ZnStringRef* r_list) {
  ZnProcessTablePurgeFinished();
  ListTable(
      context, ZnProcessTableCount(),
      [](ZnListRef list, uint32_t i) { return ZnListAppendFormat(list, "%u", ZnProcessTableAt(i).process_id); },
      r_list);
}

void ZnFilesEvalFiles(ZnExecContext& context, ZnStringRef* r_list) { List(context, nullptr, true, false, r_list); }

void ZnFilesEvalFilesOfDirectory(ZnExecContext& context, ZnStringRef folder, ZnStringRef* r_list) {
  List(context, folder, true, false, r_list);
}

void ZnFilesEvalFolders(ZnExecContext& context, ZnStringRef* r_list) { List(context, nullptr, false, false, r_list); }

void ZnFilesEvalDirectoriesOfDirectory(ZnExecContext& context, ZnStringRef folder, ZnStringRef* r_list) {
  List(context, folder, false, false, r_list);
}

void ZnFilesGetDetailedFiles(ZnExecContext& context, ZnStringRef* r_list) {
  List(context, nullptr, true, true, r_list);
}

void ZnFilesGetDetailedFolders(ZnExecContext& context, ZnStringRef* r_list) {
  List(context, nullptr, false, true, r_list);
}

void ZnFilesExecCreateFolder(ZnExecContext& context, ZnStringRef path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnFilesReportOutcome(ZnSFolderCreate(path), "can't create that directory");
}

void ZnFilesExecCreateAlias(ZnExecContext& context, ZnStringRef alias, ZnStringRef target) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnFilesReportOutcome(ZnSShortcutCreate(target, alias), "can't create that alias");
}

void ZnFilesEvalAliasReference(ZnExecContext& context, ZnStringRef alias, ZnStringRef* r_target) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnStringRef target = nullptr;
  const char* failure = nullptr;
  // An alias that cannot be resolved is empty; the result stays.
  if (!ZnSShortcutResolve(alias, &target, &failure)) ZnExecDropPendingError();
  ZnFilesDeliverString(target, r_target);
}

void ZnFilesExecDeleteFile(ZnExecContext& context, ZnStringRef path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  bool deleted = false;
  if (ZnSPathExists(path, true)) {
    // An open file is closed before it goes.
    ZnNameRef name = nullptr;
    if (ZnNameCreate(path, &name)) {
      ZnOpenFileTableClose(name);
      ZnValueRelease(name);
    } else {
      ZnExecDropPendingError();
    }
    deleted = ZnSFileDeleteAtPath(path);
  } else if (ZnSPathExists(path, false)) {
    // Folders go only when empty, never with what they hold.
    deleted = ZnSFolderDelete(path);
  }
  ZnFilesReportOutcome(deleted, "can't delete that file");
}

void ZnFilesExecRename(ZnExecContext& context, ZnStringRef from, ZnStringRef to) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnFilesReportOutcome(ZnSFileRename(from, to), "can't rename file");
}

void ZnFilesEvalSpecialFolderPath(ZnExecContext& context, ZnStringRef name, ZnStringRef* r_path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  // "resources" is the mode's: the system's folder of that name in this
  // build.
  ZnStringRef path = nullptr;
  if (!ZnSFolderGetSpecial(name, &path)) {
    ZnFilesFailed(context);
    return;
  }
  if (ZnStringIsEmpty(path)) {
    ZnResultSetToCString("folder not found");
  } else {
    ZnResultClear();
  }
  *r_path = path;
}

void ZnFilesEvalLongFilePath(ZnExecContext& context, ZnStringRef path, ZnStringRef* r_path) {
  OtherForm(context, path, ZnSPathGetLong, r_path);
}

void ZnFilesEvalShortFilePath(ZnExecContext& context, ZnStringRef path, ZnStringRef* r_path) {
  OtherForm(context, path, ZnSPathGetShort, r_path);
}

void ZnFilesGetEngineFolder(ZnExecContext& context, ZnStringRef* r_path) { SpecialFolder(context, "engine", r_path); }

void ZnFilesGetHomeFolder(ZnExecContext& context, ZnStringRef* r_path) { SpecialFolder(context, "home", r_path); }

void ZnFilesGetDocumentsFolder(ZnExecContext& context, ZnStringRef* r_path) {
  SpecialFolder(context, "documents", r_path);
}

void ZnFilesGetDesktopFolder(ZnExecContext& context, ZnStringRef* r_path) { SpecialFolder(context, "desktop", r_path); }

void ZnFilesGetTemporaryFolder(ZnExecContext& context, ZnStringRef* r_path) {
  SpecialFolder(context, "temporary", r_path);
}

void ZnFilesGetCurrentFolder(ZnExecContext& context, ZnStringRef* r_path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  ZnStringRef path = nullptr;
  ZnSFolderGetCurrent(&path);
  if (ZnStringIsEmpty(path)) {
    ZnValueRelease(path);
    context.status = kZnExecStatusError;
    return;
  }
  *r_path = path;
}

void ZnFilesSetCurrentFolder(ZnExecContext& context, ZnStringRef path) {
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  if (!ZnSFolderSetCurrent(path)) ZnResultSetToCString("can't open directory");
}
