// Files and folders: existence, creating, deleting and moving, shortcuts,
// the current, special and temporary folders, disk space, drives, folder
// listings and the byte-order-mark probe.
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "winapi/file_system.h"
#include "winapi/shell.h"

namespace {

constexpr size_t kPathBytes = 4096;

// The layer's call on one converted path.
template <typename Call>
bool OnUtf8(ZnStringRef path, Call call) {
  ZnUtf8Path utf8;
  if (!utf8.Convert(path)) return false;
  return call(utf8.get()) || ZnWin32Fail();
}

template <typename Call>
bool OnUtf8Pair(ZnStringRef from, ZnStringRef to, Call call) {
  ZnUtf8Path first;
  ZnUtf8Path second;
  if (!first.Convert(from) || !second.Convert(to)) return false;
  return call(first.get(), second.get()) || ZnWin32Fail();
}

// The path's attributes, a trailing "/" dropped (but not from "/").
DWORD AttributesOf(ZnStringRef path) {
  ZnUtf8Path utf8;
  if (ZnStringIsEmpty(path) || !utf8.Convert(path)) return INVALID_FILE_ATTRIBUTES;
  std::string text = utf8.get();
  while (text.size() > 1 && text.back() == '/') text.pop_back();
  return GetFileAttributesA(text.c_str());
}

bool EmptyString(ZnStringRef* r_string) {
  *r_string = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  return true;
}

// Seconds since 1970 from a file time, kept to 32 bits as the listing line
// shows them.
int32_t UnixSeconds(const FILETIME& time) {
  auto seconds = (static_cast<int64_t>(time.value) - static_cast<int64_t>(kZnFileTimeUnixEpoch)) / 10000000;
  return static_cast<int32_t>(static_cast<uint32_t>(seconds));
}

struct SpecialFolderRow {
  const char* name;
  int folder;
};
constexpr SpecialFolderRow kSpecialFolders[] = {
    {"desktop", CSIDL_DESKTOP}, {"fonts", CSIDL_FONTS},   {"documents", CSIDL_PERSONAL}, {"start", CSIDL_STARTMENU},
    {"system", CSIDL_WINDOWS},  {"home", CSIDL_PROFILE}, {"support", CSIDL_APPDATA},
};

// The name as a folder number: a whole number, or a name of the table.
bool FolderNumber(ZnStringRef name, int* r_folder) {
  char* text = nullptr;
  if (!ZnStringConvertToCString(name, &text)) {
    ZnWin32DropPendingError();
    return false;
  }
  char* end = nullptr;
  long number = std::strtol(text, &end, 10);
  bool numeric = text[0] != '\0' && *end == '\0' && number >= 0 && number <= 0xFFFF;
  ZnMemoryDeallocate(text);
  if (numeric) {
    *r_folder = static_cast<int>(number);
    return true;
  }
  for (const SpecialFolderRow& row : kSpecialFolders) {
    if (!ZnStringIsEqualToCString(name, row.name, kZnStringOptionCaseless)) continue;
    *r_folder = row.folder;
    return true;
  }
  return false;
}

}  // namespace

bool ZnWin32System::CreateFolder(ZnStringRef path) {
  return OnUtf8(path, [](const char* p) { return CreateDirectoryA(p); });
}

bool ZnWin32System::DeleteFolder(ZnStringRef path) {
  return OnUtf8(path, [](const char* p) { return RemoveDirectoryA(p); });
}

bool ZnWin32System::RemoveFile(ZnStringRef path) {
  return OnUtf8(path, [](const char* p) { return DeleteFileA(p); });
}

bool ZnWin32System::RenameFile(ZnStringRef from, ZnStringRef to) {
  return OnUtf8Pair(from, to, [](const char* a, const char* b) {
    return MoveFileExA(a, b, MOVEFILE_COPY_ALLOWED | MOVEFILE_WRITE_THROUGH);
  });
}

bool ZnWin32System::BackupFile(ZnStringRef from, ZnStringRef to) { return RenameFile(from, to); }

bool ZnWin32System::UnbackupFile(ZnStringRef from, ZnStringRef to) { return ZnSFileRename(from, to); }

bool ZnWin32System::CreateShortcut(ZnStringRef target, ZnStringRef shortcut) {
  return OnUtf8Pair(target, shortcut, [](const char* t, const char* s) { return ShellLinkCreateA(t, s); });
}

bool ZnWin32System::ResolveShortcut(ZnStringRef shortcut, ZnStringRef* r_target, const char** r_failure) {
  ZnStringRef absolute = nullptr;
  if (!ResolvePath(shortcut, &absolute)) return false;
  char target[kPathBytes];
  bool resolved = OnUtf8(absolute, [&](const char* p) { return ShellLinkResolveA(p, target); });
  ZnValueRelease(absolute);
  if (resolved && ZnWin32StringFromUtf8(target, r_target)) return true;
  *r_failure = "can't get";
  return false;
}

bool ZnWin32System::GetCurrentFolder(ZnStringRef* r_path) {
  char path[kPathBytes];
  DWORD length = GetCurrentDirectoryA(sizeof path, path);
  if (length == 0 || length >= sizeof path) return ZnWin32Fail();
  return ZnWin32StringFromUtf8(path, r_path);
}

bool ZnWin32System::SetCurrentFolder(ZnStringRef path) {
  return OnUtf8(path, [](const char* p) { return SetCurrentDirectoryA(p); });
}

bool ZnWin32System::GetSpecialFolder(ZnStringRef name, ZnStringRef* r_path) {
  char path[kPathBytes];
  if (ZnStringIsEqualToCString(name, "temporary", kZnStringOptionCaseless)) {
    DWORD length = GetTempPathA(sizeof path, path);
    if (length == 0 || length >= sizeof path) return EmptyString(r_path);
    ZnStringRef folder = nullptr;
    if (!ZnWin32StringFromUtf8(path, &folder)) return false;
    // The long form drops the trailing "/"; a folder that does not exist
    // keeps its name.
    bool found = GetLongFilePath(folder, r_path);
    if (found) {
      ZnValueRelease(folder);
      return true;
    }
    if (length > 1) path[length - 1] = '\0';
    ZnValueRelease(folder);
    return ZnWin32StringFromUtf8(path, r_path);
  }
  if (ZnStringIsEqualToCString(name, "engine", kZnStringOptionCaseless) ||
      ZnStringIsEqualToCString(name, "resources", kZnStringOptionCaseless)) {
    DWORD length = GetModuleFileNameA(sizeof path, path);
    if (length == 0 || length >= sizeof path) return EmptyString(r_path);
    char* slash = std::strrchr(path, '/');
    if (slash != nullptr) *(slash == path ? slash + 1 : slash) = '\0';
    return ZnWin32StringFromUtf8(path, r_path);
  }
  int folder = 0;
  if (!FolderNumber(name, &folder) || !SHGetFolderPathA(folder, path)) return EmptyString(r_path);
  ZnStringRef found = nullptr;
  if (!ZnWin32StringFromUtf8(path, &found)) return false;
  bool long_form = GetLongFilePath(found, r_path);
  if (long_form) {
    ZnValueRelease(found);
  } else {
    *r_path = found;
  }
  return true;
}

double ZnWin32System::GetFreeDiskSpace() {
  uint64_t free_bytes = 0;
  if (!GetDiskFreeSpaceExA(".", &free_bytes)) {
    ZnWin32Fail();
    return 0;
  }
  return static_cast<double>(free_bytes);
}

bool ZnWin32System::ListDriverNames(ZnStringRef* r_list) { return EmptyString(r_list); }

// One file system root here.
bool ZnWin32System::ListDrives(ZnStringRef* r_list) { return ZnWin32StringFromUtf8("/", r_list); }

bool ZnWin32System::FileExists(ZnStringRef path) {
  DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool ZnWin32System::FolderExists(ZnStringRef path) {
  DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool ZnWin32System::IsFolderOrReadOnly(ZnStringRef path) {
  DWORD attributes = AttributesOf(path);
  return attributes != INVALID_FILE_ATTRIBUTES &&
         (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) != 0;
}

bool ZnWin32System::ChangePermissions(ZnStringRef path, uint32_t mode) {
  ZnUtf8Path utf8;
  return utf8.Convert(path) && chmod(utf8.get(), static_cast<mode_t>(mode & 0777)) == 0;
}

uint32_t ZnWin32System::DetectFileEncoding(ZnStringRef path) {
  ZnUtf8Path utf8;
  struct stat status;
  // A FIFO or a terminal would wait for its first bytes: only regular files
  // are probed.
  if (!utf8.Convert(path) || stat(utf8.get(), &status) != 0 || !S_ISREG(status.st_mode))
    return kZnFileEncodingNative;
  HANDLE file = CreateFileA(utf8.get(), GENERIC_READ, OPEN_EXISTING);
  if (file == nullptr) return kZnFileEncodingNative;
  uint8_t bytes[4];
  DWORD count = 0;
  bool read = ReadFile(file, bytes, sizeof bytes, &count);
  CloseHandle(file);
  uint32_t header = 0;
  return read ? ZnSTextDetectBOM(bytes, count, &header) : kZnFileEncodingNative;
}

bool ZnWin32System::GetTemporaryFileName(ZnStringRef* r_path) {
  char folder[kPathBytes];
  DWORD length = GetTempPathA(sizeof folder, folder);
  char path[kPathBytes];
  if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "tmp", path)) {
    ZnWin32Fail();
    return EmptyString(r_path);
  }
  // The folder in its long form, then "/" and the file's name.
  char* slash = std::strrchr(path, '/');
  ZnStringRef folder_part = nullptr;
  ZnStringRef long_folder = nullptr;
  *slash = '\0';
  bool ok = ZnWin32StringFromUtf8(path[0] != '\0' ? path : "/", &folder_part) &&
            GetLongFilePath(folder_part, &long_folder);
  ok = ok && ZnStringFormat(r_path, ZnStringIsEqualToCString(long_folder, "/", kZnStringOptionExact) ? "%@%s" : "%@/%s",
                            long_folder, slash + 1);
  ZnValueRelease(long_folder);
  ZnValueRelease(folder_part);
  if (ok) return true;
  ZnWin32DropPendingError();
  return EmptyString(r_path);
}

bool ZnWin32System::ListFolderEntries(ZnStringRef folder, ZnFolderEntryCallback callback, void* context) {
  std::string pattern;
  if (folder == nullptr) {
    pattern = ".";
  } else {
    ZnUtf8Path utf8;
    if (!utf8.Convert(folder)) return true;
    pattern = utf8.get();
  }
  if (pattern.empty() || pattern.back() != '/') pattern += '/';
  pattern += '*';
  WIN32_FIND_DATAA data;
  HANDLE find = FindFirstFileA(pattern.c_str(), &data);
  // A folder that cannot be read has no entries.
  if (find == nullptr) return true;
  do {
    if (std::strcmp(data.name, ".") == 0) continue;
    ZnFolderEntry entry;
    if (!ZnWin32StringFromUtf8(data.name, &entry.name)) continue;
    entry.size = data.size;
    entry.creation_time = UnixSeconds(data.creation_time);
    entry.modification_time = UnixSeconds(data.last_write_time);
    entry.access_time = UnixSeconds(data.last_access_time);
    entry.permissions = (data.attributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0555 : 0777;
    entry.is_folder = (data.attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    callback(context, entry);
    ZnValueRelease(entry.name);
  } while (FindNextFileA(find, &data));
  FindClose(find);
  return true;
}
