// The installer's utility verbs: which processes have a file mapped (so that
// the installer can ask for them to be closed before replacing the file),
// whether a file or a registry key could be deleted, and the notification
// balloon, which a headless installer writes to standard error.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/exec_context.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "script/exec_context_ops.h"
#include "verbs/verbs.h"

namespace {

// The title and text of a balloon are cut to what its record holds.
constexpr uint32_t kBalloonTitleUnits = 63;
constexpr uint32_t kBalloonTextUnits = 255;

void SetBooleanResult(bool answer) { ZnResultSetToCString(answer ? "true" : "false"); }

// Native (UTF-8) bytes as a string; null when they cannot be made.
ZnStringRef StringFromNative(const std::string& native) {
  ZnStringRef string = nullptr;
  if (ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(native.data()), static_cast<uint32_t>(native.size()),
                              kZnStringEncodingUTF8, false, &string))
    return string;
  ZnExecDropPendingError();
  return nullptr;
}

// The running processes' ids in ascending order.
std::vector<long> ProcessIds() {
  std::vector<long> ids;
  DIR* folder = opendir("/proc");
  if (folder == nullptr) return ids;
  while (const dirent* entry = readdir(folder)) {
    const char* name = entry->d_name;
    if (*name == '\0' || std::strspn(name, "0123456789") != std::strlen(name)) continue;
    ids.push_back(std::strtol(name, nullptr, 10));
  }
  closedir(folder);
  std::sort(ids.begin(), ids.end());
  return ids;
}

// The target of a symbolic link, read into a buffer that grows until the
// name fits; false when it cannot be read.
bool ReadLink(const std::string& link, std::string* r_target) {
  std::string buffer(256, '\0');
  for (;;) {
    const ssize_t length = readlink(link.c_str(), buffer.data(), buffer.size());
    if (length < 0) return false;
    if (static_cast<size_t>(length) < buffer.size()) {
      buffer.resize(static_cast<size_t>(length));
      *r_target = std::move(buffer);
      return true;
    }
    buffer.resize(buffer.size() + 256);
  }
}

// The path field of a line of /proc/PID/maps (the sixth field, which may
// hold blanks), or empty for an anonymous mapping.
std::string MappedPath(const char* line) {
  const char* cursor = line;
  for (int field = 0; field < 5; ++field) {
    cursor += std::strspn(cursor, " \t");
    cursor += std::strcspn(cursor, " \t\n");
  }
  cursor += std::strspn(cursor, " \t");
  if (*cursor != '/') return {};
  std::string path(cursor);
  if (!path.empty() && path.back() == '\n') path.pop_back();
  return path;
}

// Whether the process maps a file whose path equals the wanted one without
// regard to case; false when its mappings cannot be read.
bool MapsModule(long id, ZnStringRef wanted) {
  FILE* maps = std::fopen(("/proc/" + std::to_string(id) + "/maps").c_str(), "re");
  if (maps == nullptr) return false;
  char* line = nullptr;
  size_t capacity = 0;
  std::string previous;
  bool found = false;
  while (!found && getline(&line, &capacity, maps) >= 0) {
    std::string path = MappedPath(line);
    // A module's mappings come one after another: each path is compared once.
    if (path.empty() || path == previous) continue;
    previous = path;
    ZnStringRef candidate = StringFromNative(path);
    found = candidate != nullptr && ZnStringIsEqualTo(candidate, wanted, kZnStringOptionCaseless);
    ZnValueRelease(candidate);
  }
  std::free(line);
  std::fclose(maps);
  return found;
}

// The string cut to at most `units` code units.
ZnStringRef Truncated(ZnStringRef string, uint32_t units) {
  ZnStringRef copy = nullptr;
  const uint32_t length = std::min(ZnStringGetLength(string), units);
  if (ZnStringCopySubstring(string, 0, length, &copy)) return copy;
  ZnExecDropPendingError();
  return nullptr;
}

void WriteToStandardError(ZnStringRef text) {
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  if (text == nullptr || !ZnStringConvertToBytes(text, kZnStringEncodingUTF8, false, &bytes, &count)) {
    ZnExecDropPendingError();
    return;
  }
  std::fwrite(bytes, 1, count, stderr);
  ZnMemoryDeallocate(bytes);
}

}  // namespace

void ZnVerbListTasksWithModule(ZnExecContext&, ZnStringRef path) {
  ZnStringRef answer = nullptr;
  if (!ZnStringCreateMutable(0, &answer)) {
    ZnExecDropPendingError();
    return;
  }
  for (long id : ProcessIds()) {
    std::string executable;
    // A process whose executable cannot be read is one we may not query.
    if (!ReadLink("/proc/" + std::to_string(id) + "/exe", &executable) || !MapsModule(id, path)) continue;
    ZnStringRef main_module = StringFromNative(executable);
    if (main_module == nullptr) continue;
    // The line is "path,description"; executables here carry no
    // description.
    const bool appended = (ZnStringIsEmpty(answer) || ZnStringAppendNativeChar(answer, '\n')) &&
                          ZnStringAppend(answer, main_module) && ZnStringAppendNativeChar(answer, ',');
    ZnValueRelease(main_module);
    if (!appended) ZnExecDropPendingError();
  }
  ZnResultSetToValue(answer);
  ZnValueRelease(answer);
}

void ZnVerbCanDeleteKey(ZnExecContext&, ZnStringRef key) {
  static const char* const kRoots[] = {"HKCU", "HKCR", "HKLM"};
  static const char* const kRootNames[] = {"HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_LOCAL_MACHINE"};
  constexpr uint32_t kPrefixLength = 5;
  // The key starts with a root and a backslash, in any case.
  const char* root = nullptr;
  ZnStringRef prefix = nullptr;
  if (ZnStringGetLength(key) >= kPrefixLength && ZnStringCopySubstring(key, 0, kPrefixLength, &prefix)) {
    for (size_t i = 0; i < sizeof kRoots / sizeof kRoots[0]; ++i) {
      const std::string wanted = std::string(kRoots[i]) + "\\";
      if (ZnStringIsEqualToCString(prefix, wanted.c_str(), kZnStringOptionCaseless)) {
        root = kRootNames[i];
        break;
      }
    }
    ZnValueRelease(prefix);
  }
  ZnStringRef sub_key = nullptr;
  if (root == nullptr ||
      !ZnStringCopySubstring(key, kPrefixLength, ZnStringGetLength(key) - kPrefixLength, &sub_key)) {
    ZnExecDropPendingError();
    SetBooleanResult(false);
    return;
  }
  // The registry's own path of the key: the root's full name, a backslash
  // and the sub-key.
  ZnStringRef path = nullptr;
  if (!ZnStringFormat(&path, "%s\\%@", root, sub_key)) {
    ZnExecDropPendingError();
    ZnValueRelease(sub_key);
    SetBooleanResult(false);
    return;
  }
  SetBooleanResult(ZnSRegistryCanDeleteKey(path));
  ZnValueRelease(path);
  ZnValueRelease(sub_key);
}

void ZnVerbCanDeleteFile(ZnExecContext&, ZnStringRef path) {
  char* native = ZnVerbNativePath(path);
  bool answer = false;
  struct stat file;
  // An existing file (not a folder): deleting it takes the right to write
  // into its folder and to search it; in a sticky folder only the owner of
  // the file or of the folder may delete it.
  if (native != nullptr && *native != '\0' && lstat(native, &file) == 0 && !S_ISDIR(file.st_mode)) {
    std::string folder(native);
    const size_t slash = folder.find_last_of('/');
    folder = slash == std::string::npos ? "." : (slash == 0 ? "/" : folder.substr(0, slash));
    struct stat folder_status;
    if (access(folder.c_str(), W_OK | X_OK) == 0 && stat(folder.c_str(), &folder_status) == 0) {
      const uid_t user = geteuid();
      answer = (folder_status.st_mode & S_ISVTX) == 0 || user == 0 || user == file.st_uid ||
               user == folder_status.st_uid;
    }
  }
  ZnMemoryDeallocate(native);
  SetBooleanResult(answer);
}

void ZnVerbShowBalloon(ZnExecContext&, ZnStringRef title, ZnStringRef text) {
  // No notification area here: the balloon's title and text go to
  // standard error, one line.
  ZnStringRef shown_title = Truncated(title, kBalloonTitleUnits);
  ZnStringRef shown_text = Truncated(text, kBalloonTextUnits);
  if (shown_title != nullptr && shown_text != nullptr) {
    WriteToStandardError(shown_title);
    std::fputs(": ", stderr);
    WriteToStandardError(shown_text);
    std::fputc('\n', stderr);
    std::fflush(stderr);
  }
  ZnValueRelease(shown_text);
  ZnValueRelease(shown_title);
}
