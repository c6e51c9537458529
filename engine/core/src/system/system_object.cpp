// The one system object, its making and finishing, the plain forwarders
// and the wait between polls of a child process.
#include <poll.h>
#include <time.h>

#include <cerrno>
#include <new>

#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/system_services.h"
#include "engine/system_services_hooks.h"
#include "foundation/foundation.h"

ZnSystemInterface* Znsystem = nullptr;
ZnSystemFileHandle* Znstdinhandle = nullptr;
ZnSystemFileHandle* Znstdouthandle = nullptr;
ZnSystemFileHandle* Znstderrhandle = nullptr;

bool ZnSSystemEnsureInitialized() {
  if (Znsystem == nullptr && !ZnSSystemCreate(&Znsystem)) return false;
  if (Znsystem == nullptr) return true;
  if (!Znsystem->Initialize()) return false;
  ZnSErrnoSet(errno);
  return true;
}

void ZnSSystemFinalize() {
  if (Znsystem == nullptr) return;
  ZnOpenFileTableCloseAll();
  Znsystem->KillAllProcesses();
  while (ZnProcessTableCount() > 0) ZnProcessTableRemove(ZnProcessTableCount() - 1);
  Znsystem->Finalize();
}

uint32_t ZnSProcessGetId() { return Znsystem != nullptr ? Znsystem->GetOwnProcessId() : 0; }

bool ZnSEnvironmentGetVariable(const char* name, ZnStringRef* r_value) {
  return Znsystem != nullptr && Znsystem->GetEnv(name, r_value);
}

void ZnSErrnoSet(int32_t error) {
  if (Znsystem != nullptr) Znsystem->SetErrno(error);
}

int32_t ZnSErrnoGet() { return Znsystem != nullptr ? Znsystem->GetErrno() : 0; }

uint32_t ZnSFileSetUMask(uint32_t mask) { return Znsystem != nullptr ? Znsystem->SetUMask(mask) : 0; }

uint32_t ZnSFileGetUMask() { return Znsystem != nullptr ? Znsystem->GetUMask() : 0; }

double ZnSDiskGetFreeSpace() { return Znsystem != nullptr ? Znsystem->GetFreeDiskSpace() : 0.0; }

bool ZnSDrivesList(ZnStringRef* r_list) { return Znsystem != nullptr && Znsystem->ListDrives(r_list); }

bool ZnSDriverNamesList(ZnStringRef* r_list) { return Znsystem != nullptr && Znsystem->ListDriverNames(r_list); }

bool ZnSFileGetTemporaryName(ZnStringRef* r_path) {
  return Znsystem != nullptr && Znsystem->GetTemporaryFileName(r_path);
}

bool ZnSIsATTY(int32_t descriptor) { return Znsystem != nullptr && Znsystem->IsATTY(descriptor); }

bool ZnSEngineGetExecutablePath(ZnStringRef* r_path) {
  // Before the engine starts, a system object of its own answers.
  ZnSystemInterface* system = Znsystem;
  bool own = system == nullptr && ZnSSystemCreate(&system) && system != nullptr;
  bool found = system != nullptr && system->GetExecutablePath(r_path);
  if (own) delete system;
  if (found) return true;
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
  return ZnStringCreateWithCString("", r_path);
}

bool ZnSWait(double seconds) {
  if (seconds < 0) seconds = 0;
  int wake = ZnNotifyIsMainThread() ? ZnNotifyGetWakeDescriptor() : -1;
  if (wake >= 0) {
    struct pollfd probe = {wake, POLLIN, 0};
    int milliseconds = static_cast<int>(seconds * 1000.0 + 0.999);
    while (poll(&probe, 1, milliseconds) < 0 && errno == EINTR) {
    }
    ZnNotifyConsumeWake();
    ZnNotifyDispatch(false);
  } else {
    struct timespec pause;
    pause.tv_sec = static_cast<time_t>(seconds);
    pause.tv_nsec = static_cast<long>((seconds - static_cast<double>(pause.tv_sec)) * 1e9);
    while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
  }
  return Zninterrupt || Znquit != 0;
}

uint32_t ZnSCharsetConvert(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                           uint32_t from_charset, uint32_t to_charset) {
  if (Znsystem == nullptr) return 0;
  return Znsystem->ConvertCharset(source, length, r_destination, capacity, from_charset, to_charset);
}

void* ZnSLibraryLoad(ZnStringRef path) { return Znsystem != nullptr ? Znsystem->LoadLibrary(path) : nullptr; }

void* ZnSLibraryResolveSymbol(void* library, const char* name) {
  return Znsystem != nullptr ? Znsystem->ResolveSymbol(library, name) : nullptr;
}

void ZnSLibraryUnload(void* library) {
  if (Znsystem != nullptr) Znsystem->UnloadLibrary(library);
}
