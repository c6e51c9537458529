// The forwarders that take engine paths: each resolves the path, converts
// it to native form and calls the system object; paths that come back are
// converted to engine form. And the folder listings.
#include "engine/engine_globals.h"
#include "engine/path_utilities.h"
#include "engine/system_services.h"
#include "foundation/filter.h"
#include "foundation/foundation.h"
#include "foundation/list.h"
#include "foundation/string_convert.h"

namespace {

void DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// An engine path resolved and in native form (released with the holder).
class NativePath {
 public:
  NativePath() = default;
  NativePath(const NativePath&) = delete;
  NativePath& operator=(const NativePath&) = delete;
  ~NativePath() { ZnValueRelease(native_); }

  bool Resolve(ZnStringRef path) {
    ZnStringRef absolute = nullptr;
    bool ok = ZnSPathResolve(path, &absolute) && Znsystem->PathToNative(absolute, &native_);
    ZnValueRelease(absolute);
    return ok;
  }
  ZnStringRef get() const { return native_; }

 private:
  ZnStringRef native_ = nullptr;
};

// Calls the operation on the resolved native path; false without a system.
template <typename Operation>
bool OnPath(ZnStringRef path, Operation operation) {
  if (Znsystem == nullptr || path == nullptr) return false;
  NativePath native;
  if (!native.Resolve(path)) {
    DropPendingError();
    return false;
  }
  return operation(native.get());
}

template <typename Operation>
bool OnTwoPaths(ZnStringRef from, ZnStringRef to, Operation operation) {
  return OnPath(from, [&](ZnStringRef native_from) {
    return OnPath(to, [&](ZnStringRef native_to) { return operation(native_from, native_to); });
  });
}

// A native path that came back, turned into engine form.
bool FromNative(ZnStringRef native, ZnStringRef* r_path) {
  bool ok = Znsystem->PathFromNative(native, r_path);
  ZnValueRelease(native);
  return ok;
}

struct ListingState {
  ZnListRef list;
  bool files;
  bool detailed;
  bool ok;
};

// The name is URL-encoded from its native characters ("?" for one without),
// not from UTF-8, as the line format has it.
bool AppendDetailedLine(ListingState& state, const ZnFolderEntry& entry) {
  ZnNativeChar* native = nullptr;
  uint32_t count = 0;
  ZnStringRef encoded = nullptr;
  bool ok = ZnStringNormalizeAndConvertToNative(entry.name, &native, &count) &&
            ZnUrlEncodeBytes(reinterpret_cast<const uint8_t*>(native), count, &encoded) &&
            ZnListAppendFormat(state.list, "%@,%llu,,%d,%d,%d,,,,%03o,", encoded,
                               static_cast<unsigned long long>(entry.size), entry.creation_time,
                               entry.modification_time, entry.access_time, entry.permissions);
  ZnMemoryDeallocate(native);
  ZnValueRelease(encoded);
  return ok;
}

bool ListEntry(void* context, const ZnFolderEntry& entry) {
  auto& state = *static_cast<ListingState*>(context);
  if (!state.ok) return false;
  if (ZnStringIsEqualToCString(entry.name, "..", kZnStringOptionExact)) return true;
  if (entry.is_folder == state.files) return true;
  state.ok = state.detailed ? AppendDetailedLine(state, entry) : ZnListAppend(state.list, entry.name);
  return state.ok;
}

}  // namespace

bool ZnSPathToNative(ZnStringRef path, ZnStringRef* r_native) {
  return Znsystem != nullptr && Znsystem->PathToNative(path, r_native);
}

bool ZnSPathFromNative(ZnStringRef native, ZnStringRef* r_path) {
  return Znsystem != nullptr && Znsystem->PathFromNative(native, r_path);
}

bool ZnSPathResolve(ZnStringRef path, ZnStringRef* r_absolute) {
  if (Znsystem == nullptr) return false;
  ZnStringRef native = nullptr;
  ZnStringRef resolved = nullptr;
  ZnStringRef engine = nullptr;
  bool ok = Znsystem->PathToNative(path, &native) && Znsystem->ResolvePath(native, &resolved) &&
            Znsystem->PathFromNative(resolved, &engine) && ZnUtilNormalizePath(engine, r_absolute);
  ZnValueRelease(engine);
  ZnValueRelease(resolved);
  ZnValueRelease(native);
  return ok;
}

bool ZnSPathExists(ZnStringRef path, bool file) {
  if (path == nullptr || ZnStringIsEmpty(path)) return false;
  return OnPath(path, [file](ZnStringRef native) {
    return file ? Znsystem->FileExists(native) : Znsystem->FolderExists(native);
  });
}

bool ZnSFileIsFolderOrReadOnly(ZnStringRef path) {
  return OnPath(path, [](ZnStringRef native) { return Znsystem->IsFolderOrReadOnly(native); });
}

bool ZnSFolderCreate(ZnStringRef path) {
  return OnPath(path, [](ZnStringRef native) { return Znsystem->CreateFolder(native); });
}

bool ZnSFolderDelete(ZnStringRef path) {
  return OnPath(path, [](ZnStringRef native) { return Znsystem->DeleteFolder(native); });
}

bool ZnSFileDeleteAtPath(ZnStringRef path) {
  return OnPath(path, [](ZnStringRef native) { return Znsystem->RemoveFile(native); });
}

bool ZnSFileRename(ZnStringRef from, ZnStringRef to) {
  return OnTwoPaths(from, to, [](ZnStringRef a, ZnStringRef b) { return Znsystem->RenameFile(a, b); });
}

bool ZnSFileBackup(ZnStringRef from, ZnStringRef to) {
  return OnTwoPaths(from, to, [](ZnStringRef a, ZnStringRef b) { return Znsystem->BackupFile(a, b); });
}

bool ZnSFileUnbackup(ZnStringRef from, ZnStringRef to) {
  return OnTwoPaths(from, to, [](ZnStringRef a, ZnStringRef b) { return Znsystem->UnbackupFile(a, b); });
}

bool ZnSShortcutCreate(ZnStringRef target, ZnStringRef shortcut) {
  return OnTwoPaths(target, shortcut, [](ZnStringRef a, ZnStringRef b) { return Znsystem->CreateShortcut(a, b); });
}

bool ZnSShortcutResolve(ZnStringRef shortcut, ZnStringRef* r_target, const char** r_failure) {
  *r_failure = nullptr;
  return OnPath(shortcut, [&](ZnStringRef native) { return Znsystem->ResolveShortcut(native, r_target, r_failure); });
}

void ZnSFolderGetCurrent(ZnStringRef* r_path) {
  ZnStringRef native = nullptr;
  if (Znsystem != nullptr && Znsystem->GetCurrentFolder(&native) && FromNative(native, r_path)) return;
  DropPendingError();
  *r_path = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

bool ZnSFolderSetCurrent(ZnStringRef path) {
  return OnPath(path, [](ZnStringRef native) { return Znsystem->SetCurrentFolder(native); });
}

bool ZnSFolderGetSpecial(ZnStringRef name, ZnStringRef* r_path) {
  ZnStringRef native = nullptr;
  return Znsystem != nullptr && Znsystem->GetSpecialFolder(name, &native) && FromNative(native, r_path);
}

bool ZnSPathGetLong(ZnStringRef path, ZnStringRef* r_long) {
  return OnPath(path, [&](ZnStringRef native) {
    ZnStringRef found = nullptr;
    return Znsystem->GetLongFilePath(native, &found) && FromNative(found, r_long);
  });
}

bool ZnSPathGetShort(ZnStringRef path, ZnStringRef* r_short) {
  return OnPath(path, [&](ZnStringRef native) {
    ZnStringRef found = nullptr;
    return Znsystem->GetShortFilePath(native, &found) && FromNative(found, r_short);
  });
}

uint32_t ZnSFileDetectEncoding(ZnStringRef path) {
  uint32_t encoding = kZnFileEncodingNative;
  OnPath(path, [&](ZnStringRef native) {
    encoding = Znsystem->DetectFileEncoding(native);
    return true;
  });
  return encoding;
}

bool ZnSFileChangePermissions(ZnStringRef path, uint32_t mode) {
  return OnPath(path, [&](ZnStringRef native) { return Znsystem->ChangePermissions(native, mode); });
}

void ZnSFileCopyAttributes(ZnStringRef, ZnStringRef) {}

bool ZnSFolderList(ZnStringRef folder, bool files, bool detailed, ZnStringRef* r_list) {
  if (Znsystem == nullptr) return false;
  ListingState state = {nullptr, files, detailed, true};
  if (!ZnListCreateMutable('\n', &state.list)) return false;
  if (!files) state.ok = ZnListAppend(state.list, ZnSTR(".."));
  if (state.ok) {
    if (folder == nullptr) {
      Znsystem->ListFolderEntries(nullptr, ListEntry, &state);
    } else {
      OnPath(folder, [&](ZnStringRef native) { return Znsystem->ListFolderEntries(native, ListEntry, &state); });
    }
  }
  bool ok = state.ok && ZnListCopyAsString(state.list, r_list);
  ZnValueRelease(state.list);
  return ok;
}

bool ZnSFileOpen(ZnStringRef path, uint32_t mode, bool map_if_read_only, bool force_map, uint32_t start_offset,
                 ZnSystemFileHandle** r_handle, const char** r_failure) {
  const char* failure = nullptr;
  ZnSystemFileHandle* handle = nullptr;
  OnPath(path, [&](ZnStringRef native) {
    bool map = force_map || (map_if_read_only && Znmmapfiles);
    handle = Znsystem->OpenFileOrDevice(native, mode, map, &failure);
    return handle != nullptr;
  });
  if (r_failure != nullptr) *r_failure = failure;
  if (handle == nullptr) return false;
  bool placed = mode == kZnSFileModeAppend ? handle->Seek(0, kZnSeekFromEnd)
                : start_offset != 0         ? handle->Seek(start_offset, kZnSeekFromStart)
                                            : true;
  if (!placed) {
    handle->Close();
    return false;
  }
  *r_handle = handle;
  return true;
}
