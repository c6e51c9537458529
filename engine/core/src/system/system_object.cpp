// The one system object, its making and finishing, the plain forwarders
// and the wait between polls of a child process.
#include <poll.h>
#include <time.h>

#include <cerrno>
#include <climits>
#include <cmath>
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
std::atomic<uint8_t> Znalarmfired{0};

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

double ZnSTimeGetCurrent() {
  if (Znsystem != nullptr) return Znsystem->GetClockTime();
  timespec now;
  clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

bool ZnSEnvironmentGetVariable(const char* name, ZnStringRef* r_value) {
  return Znsystem != nullptr && Znsystem->GetEnv(name, r_value);
}

bool ZnSEnvironmentSetVariable(const char* name, ZnStringRef value) {
  return Znsystem != nullptr && value != nullptr && Znsystem->SetEnv(name, value);
}

bool ZnSEnvironmentUnsetVariable(const char* name) { return Znsystem != nullptr && Znsystem->SetEnv(name, nullptr); }

void ZnSSleepFor(double seconds) {
  if (Znsystem != nullptr) Znsystem->SleepFor(seconds);
}

bool ZnSSystemGetVersion(ZnStringRef* r_version) {
  return Znsystem != nullptr && Znsystem->GetSystemVersion(r_version);
}

bool ZnSSystemGetMachine(ZnStringRef* r_machine) { return Znsystem != nullptr && Znsystem->GetMachine(r_machine); }

bool ZnSSystemGetProcessor(ZnNameRef* r_processor) {
  return Znsystem != nullptr && Znsystem->GetProcessor(r_processor);
}

bool ZnSSystemGetAddress(ZnStringRef* r_address) { return Znsystem != nullptr && Znsystem->GetAddress(r_address); }

int32_t ZnSSystemGetLastError() { return Znsystem != nullptr ? Znsystem->GetLastSystemError() : 0; }

void ZnSAlternateLanguageRun(ZnStringRef script, ZnStringRef language) {
  if (Znsystem != nullptr) Znsystem->DoAlternateLanguage(script, language);
}

bool ZnSAlternateLanguageList(ZnStringRef* r_list) {
  return Znsystem != nullptr && Znsystem->ListAlternateLanguages(r_list);
}

bool ZnSDnsServersList(ZnStringRef* r_list) { return Znsystem != nullptr && Znsystem->GetDNSServers(r_list); }

void ZnSMessageDialogShow(ZnStringRef title, ZnStringRef message) {
  if (Znsystem != nullptr) Znsystem->ShowMessageDialog(title, message);
}

bool ZnSLocaleGetSystemFormats(ZnDateLocale* r_locale) {
  return Znsystem != nullptr && Znsystem->GetLocaleFormats(r_locale);
}

bool ZnSTextConvertCodePage(uint32_t code_page, const void* input, uint32_t length, void* r_output,
                            uint32_t* x_size, uint32_t* r_produced) {
  if (Znsystem == nullptr) {
    *r_produced = 0;
    return false;
  }
  return Znsystem->ConvertCodePage(code_page, input, length, r_output, x_size, r_produced);
}

bool ZnSSocketsWait(double seconds, const int* extra_descriptors, uint32_t extra_count, uint32_t* r_ready) {
  if (Znsystem != nullptr) return Znsystem->WaitForSockets(seconds, extra_descriptors, extra_count, r_ready);
  *r_ready = 0;
  pollfd probes[32];
  uint32_t count = extra_count < 32 ? extra_count : 32;
  for (uint32_t i = 0; i < count; ++i) probes[i] = {extra_descriptors[i], POLLIN, 0};
  double milliseconds = seconds > 0 ? std::ceil(seconds * 1000.0) : 0.0;
  int timeout = milliseconds >= static_cast<double>(INT_MAX) ? INT_MAX : static_cast<int>(milliseconds);
  if (poll(probes, count, timeout) > 0) {
    for (uint32_t i = 0; i < count; ++i)
      if (probes[i].fd >= 0 && (probes[i].revents & POLLIN) != 0) *r_ready |= 1u << i;
  }
  return false;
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
