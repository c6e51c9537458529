// The shell's services over the host desktop: see winapi/shell.h.
#include "winapi/shell.h"

#include <limits.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kernel/kernel_object.h"

extern char** environ;

namespace {

constexpr size_t kPathBytes = 4096;
// How long xdg-open may take to say whether it could open the document.
constexpr DWORD kLaunchReportMilliseconds = 3000;

bool IsFolder(const char* path) {
  struct stat status;
  return stat(path, &status) == 0 && S_ISDIR(status.st_mode);
}

// The variable when set and absolute, else $HOME followed by the fallback.
bool FromEnvironment(const char* variable, const char* fallback, char* r_path) {
  const char* value = variable != nullptr ? std::getenv(variable) : nullptr;
  if (value != nullptr && value[0] == '/') {
    if (std::strlen(value) >= kPathBytes) return ZnKernelFail(ENAMETOOLONG);
    std::strcpy(r_path, value);
    return true;
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return ZnKernelFail(ENOENT);
  int written = std::snprintf(r_path, kPathBytes, "%s%s", home, fallback);
  if (written < 0 || static_cast<size_t>(written) >= kPathBytes) return ZnKernelFail(ENAMETOOLONG);
  return true;
}

// The data folder, and a folder below it.
bool DataFolder(const char* below, char* r_path) {
  char base[kPathBytes];
  if (!FromEnvironment("XDG_DATA_HOME", "/.local/share", base)) return false;
  int written = std::snprintf(r_path, kPathBytes, "%s%s", base, below);
  if (written < 0 || static_cast<size_t>(written) >= kPathBytes) return ZnKernelFail(ENAMETOOLONG);
  return true;
}

void DropTrailingSlashes(char* path) {
  size_t length = std::strlen(path);
  while (length > 1 && path[length - 1] == '/') path[--length] = '\0';
}

}  // namespace

bool SHGetFolderPathA(int folder, char* r_path) {
  r_path[0] = '\0';
  bool found;
  switch (folder) {
    case CSIDL_DESKTOP:
      found = FromEnvironment("XDG_DESKTOP_DIR", "/Desktop", r_path);
      break;
    case CSIDL_PERSONAL:
      found = FromEnvironment("XDG_DOCUMENTS_DIR", "/Documents", r_path);
      break;
    case CSIDL_STARTMENU:
      found = DataFolder("/applications", r_path);
      break;
    case CSIDL_FONTS:
      found = DataFolder("/fonts", r_path);
      break;
    case CSIDL_APPDATA:
      found = DataFolder("", r_path);
      break;
    case CSIDL_WINDOWS:
      std::strcpy(r_path, "/usr");
      found = true;
      break;
    case CSIDL_PROFILE:
      found = FromEnvironment(nullptr, "", r_path);
      break;
    default:
      return ZnKernelFail(EINVAL);
  }
  if (!found) return false;
  DropTrailingSlashes(r_path);
  if (!IsFolder(r_path)) {
    r_path[0] = '\0';
    return ZnKernelFail(ENOENT);
  }
  return true;
}

int ShellExecuteOpenA(const char* file) {
  if (file == nullptr) return SE_ERR_FILE_NOT_FOUND;
  char program[] = "xdg-open";
  char* arguments[] = {program, const_cast<char*>(file), nullptr};
  posix_spawnattr_t attributes;
  ZnKernelInitSpawnAttributes(&attributes);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program, nullptr, &attributes, arguments, environ);
  posix_spawnattr_destroy(&attributes);
  if (error == ENOENT) return SE_ERR_NOASSOC;
  if (error == ENOMEM) return SE_ERR_OUT_OF_MEMORY;
  if (error != 0) return SE_ERR_ACCESS_DENIED;

  ZnKernelObject process;
  process.kind = ZnKernelKind::kProcess;
  process.pid = pid;
  if (WaitForSingleObject(&process, kLaunchReportMilliseconds) != WAIT_OBJECT_0) {
    // Still busy: it goes on by itself and is reaped when it ends.
    ZnKernelAdoptOrphan(pid);
    return SE_SUCCESS;
  }
  switch (process.exit_code) {
    case 0:
      return SE_SUCCESS;
    case 2:
      return SE_ERR_FILE_NOT_FOUND;
    case 3:
      return SE_ERR_NOASSOC;
    default:
      return SE_ERR_DDEFAIL;
  }
}

bool ShellLinkCreateA(const char* target, const char* shortcut) {
  if (symlink(target, shortcut) != 0) return ZnKernelFail();
  return true;
}

bool ShellLinkResolveA(const char* shortcut, char* r_target) {
  char target[kPathBytes];
  ssize_t length = readlink(shortcut, target, sizeof target - 1);
  if (length < 0) return ZnKernelFail();
  target[length] = '\0';
  if (target[0] == '/') {
    std::memcpy(r_target, target, static_cast<size_t>(length) + 1);
    return true;
  }
  // A relative target counts from the folder that holds the link.
  const char* slash = std::strrchr(shortcut, '/');
  size_t folder_length = slash != nullptr ? static_cast<size_t>(slash - shortcut) : 0;
  char folder[kPathBytes];
  if (slash == nullptr) {
    if (getcwd(folder, sizeof folder) == nullptr) return ZnKernelFail();
  } else {
    if (folder_length >= sizeof folder) return ZnKernelFail(ENAMETOOLONG);
    std::memcpy(folder, shortcut, folder_length);
    folder[folder_length] = '\0';
    if (folder_length == 0) std::strcpy(folder, "");
  }
  int written = std::snprintf(r_target, kPathBytes, "%s/%s", folder, target);
  if (written < 0 || static_cast<size_t>(written) >= kPathBytes) return ZnKernelFail(ENAMETOOLONG);
  return true;
}
