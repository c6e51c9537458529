// The system object of this platform: start-up and shutdown, the process
// facts, and the helpers its operations share.
#include "system/win32_system.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "engine/socket_services.h"
#include "engine/system_services_hooks.h"
#include "sockets/socket_table.h"
#include "foundation/file.h"
#include "foundation/foundation.h"
#include "windows/win32_system.h"
#include "winapi/file_system.h"

namespace {

void ReplaceGlobal(ZnStringRef& slot, ZnStringRef value) {
  ZnValueRelease(slot);
  slot = value;
}

// The mask from the process status, without changing it; false when the
// status does not show it (kernels before 4.7).
bool ReadUMask(uint32_t* r_mask) {
  FILE* status = std::fopen("/proc/self/status", "re");
  if (status == nullptr) return false;
  char line[256];
  bool found = false;
  while (!found && std::fgets(line, sizeof line, status) != nullptr) {
    unsigned int mask = 0;
    if (std::sscanf(line, "Umask: %o", &mask) == 1) {
      *r_mask = mask;
      found = true;
    }
  }
  std::fclose(status);
  return found;
}

constexpr const char* kProxySettings =
    "HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\";

// The registry value as text (a string, or the integer of a dword's
// bytes); null when it is not there.
ZnStringRef SettingText(const char* name) {
  ZnStringRef key = nullptr;
  if (!ZnStringFormat(&key, "%s%s", kProxySettings, name)) {
    ZnWin32DropPendingError();
    return nullptr;
  }
  ZnValueRef value = nullptr;
  ZnStringRef type = nullptr;
  const char* error = nullptr;
  bool queried = ZnSRegistryQuery(key, &value, &type, &error);
  ZnValueRelease(key);
  ZnValueRelease(type);
  if (!queried || error != nullptr || value == nullptr) {
    ZnValueRelease(value);
    return nullptr;
  }
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeString) return static_cast<ZnStringRef>(value);
  ZnStringRef text = nullptr;
  ZnDataRef data = static_cast<ZnDataRef>(value);
  if (ZnDataGetLength(data) == 4) {
    const uint8_t* bytes = ZnDataGetBytePtr(data);
    uint32_t number = bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
    if (!ZnStringFormat(&text, "%u", number)) ZnWin32DropPendingError();
  }
  ZnValueRelease(value);
  return text;
}

// The user's proxy, when the settings turn one on.
void ReadProxySetting() {
  // A store that is not there yet is no error of the start.
  int saved = errno;
  ZnStringRef enabled = SettingText("ProxyEnable");
  bool on = enabled != nullptr && ZnStringIsEqualToCString(enabled, "1", kZnStringOptionCaseless);
  ZnValueRelease(enabled);
  ZnStringRef server = on ? SettingText("ProxyServer") : nullptr;
  if (server != nullptr && !ZnStringIsEmpty(server)) {
    ReplaceGlobal(Znhttpproxy, server);
  } else {
    ZnValueRelease(server);
  }
  errno = saved;
}

}  // namespace

ZnUtf8Path::~ZnUtf8Path() { ZnMemoryDeallocate(bytes_); }

bool ZnUtf8Path::Convert(ZnStringRef path) {
  if (path != nullptr && ZnSFilePathToNative(path, &bytes_)) return true;
  ZnWin32DropPendingError();
  bytes_ = nullptr;
  ZnSErrnoSet(ENOENT);
  return false;
}

bool ZnWin32StringFromUtf8(const char* text, ZnStringRef* r_string) {
  if (ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                              kZnStringEncodingUTF8, false, r_string))
    return true;
  ZnWin32DropPendingError();
  return false;
}

bool ZnWin32Fail() {
  ZnSErrnoSet(static_cast<int32_t>(GetLastError()));
  return false;
}

void ZnWin32DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

bool ZnWin32System::Initialize() {
  // The standard streams, kept for the whole run (a stream that is not open
  // has none).
  if (Znstdinhandle == nullptr) Znstdinhandle = OpenStdHandle(kZnStdInput);
  if (Znstdouthandle == nullptr) Znstdouthandle = OpenStdHandle(kZnStdOutput);
  if (Znstderrhandle == nullptr) Znstderrhandle = OpenStdHandle(kZnStdError);
  // The command interpreter of the shell function: a POSIX shell here.
  ZnStringRef shell = nullptr;
  if (!ZnStringCreateWithCString("/bin/sh", &shell)) return false;
  ReplaceGlobal(Znshellcommand, shell);
  // The clock runs on the tick counter from a fresh wall-clock reading.
  ResyncTime();
  ReadProxySetting();
  return true;
}

void ZnWin32System::Finalize() {
  ZnWin32StartAlarm(0);
  for (ZnSystemFileHandle** slot : {&Znstdinhandle, &Znstdouthandle, &Znstderrhandle}) {
    ZnSHandleClose(*slot);
    *slot = nullptr;
  }
}

uint32_t ZnWin32System::GetOwnProcessId() { return GetCurrentProcessId(); }

bool ZnWin32System::GetEnv(const char* name, ZnStringRef* r_value) {
  const char* value = std::getenv(name);
  return value != nullptr && ZnWin32StringFromUtf8(value, r_value);
}

uint32_t ZnWin32System::SetUMask(uint32_t mask) { return static_cast<uint32_t>(umask(static_cast<mode_t>(mask & 0777))); }

uint32_t ZnWin32System::GetUMask() {
  uint32_t mask = 0;
  if (ReadUMask(&mask)) return mask;
  // Without the status line the mask can only be read by setting it.
  mode_t old = umask(0);
  umask(old);
  return static_cast<uint32_t>(old);
}

bool ZnWin32System::GetExecutablePath(ZnStringRef* r_path) {
  char path[4096];
  DWORD length = GetModuleFileNameA(sizeof path, path);
  if (length == 0 || length >= sizeof path) return ZnWin32Fail();
  return ZnWin32StringFromUtf8(path, r_path);
}

ZnSystemInterface* ZnWin32SystemCreate() { return new (std::nothrow) ZnWin32System; }

namespace {

void SetAlarm(double seconds) {
  if (Znsystem != nullptr) Znsystem->SetAlarm(seconds);
}

const ZnEngineSystemServicesHooks kHooks = {ZnWin32SystemCreate, ZnSocketsCount,           ZnWin32SocketsShutDown,
                                           SetAlarm,            ZnWin32ElevatedSlaveMain, ZnWin32Sockets,
                                           ZnWin32Security};

}  // namespace

void ZnWin32SystemInstall() { ZnEngineSetSystemServicesHooks(&kHooks); }

void ZnWin32SystemRemove() { ZnEngineSetSystemServicesHooks(nullptr); }
