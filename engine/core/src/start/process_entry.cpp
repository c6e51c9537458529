// The process entry and the fibers the engine runs on.
#include "engine/process_entry.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/extension_hooks.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/objects_hooks.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "engine/system_services_hooks.h"
#include "foundation/foundation.h"
#include "winapi/fiber.h"

namespace {

constexpr size_t kCommit = 65536;

void DropPendingError() {
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// A string of UTF-8 bytes with every "\" turned into "/".
bool MakeArgument(const char* text, ZnStringRef* r_string) {
  size_t length = std::strlen(text);
  if (length > UINT32_MAX) return ZnErrorThrowOutOfMemory() && false;
  void* block;
  if (!ZnMemoryAllocate(length + 1, &block)) return false;
  char* copy = static_cast<char*>(block);
  for (size_t i = 0; i < length; ++i) copy[i] = text[i] == '\\' ? '/' : text[i];
  bool made = ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(copy), static_cast<uint32_t>(length),
                                      kZnStringEncodingUTF8, false, r_string);
  ZnMemoryDeallocate(block);
  return made;
}

// The text after the program name: the arguments joined by blanks.
bool JoinArguments(int argc, const char* const* argv, char** r_text) {
  size_t length = 1;
  for (int i = 1; i < argc; ++i) length += std::strlen(argv[i]) + 1;
  void* block;
  if (!ZnMemoryAllocate(length, &block)) return false;
  char* text = static_cast<char*>(block);
  text[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    if (i > 1) std::strcat(text, " ");
    std::strcat(text, argv[i]);
  }
  *r_text = text;
  return true;
}

void FreeStrings(ZnStringRef* strings, size_t count) {
  if (strings == nullptr) return;
  for (size_t i = 0; i < count; ++i) {
    if (strings[i] != nullptr) ZnValueRelease(strings[i]);
  }
  ZnMemoryDeleteArray(strings);
}

// Argument 0 is the program's own path, whatever the first word said; the
// others come as given, with "\" turned into "/".
bool MakeArguments(int argc, const char* const* argv, ZnStringRef** r_strings) {
  void* block;
  if (!ZnMemoryNewArray(static_cast<size_t>(argc), sizeof(ZnStringRef), &block)) return false;
  ZnStringRef* strings = static_cast<ZnStringRef*>(block);
  bool ok = ZnSEngineGetExecutablePath(&strings[0]);
  for (int i = 1; ok && i < argc; ++i) ok = MakeArgument(argv[i], &strings[i]);
  if (!ok) {
    FreeStrings(strings, static_cast<size_t>(argc));
    return false;
  }
  *r_strings = strings;
  return true;
}

// The environment, ending with a null entry.
bool MakeEnvironment(const char* const* envp, ZnStringRef** r_strings, size_t* r_count) {
  size_t count = 0;
  while (envp != nullptr && envp[count] != nullptr) ++count;
  void* block;
  if (!ZnMemoryNewArray(count + 1, sizeof(ZnStringRef), &block)) return false;
  ZnStringRef* strings = static_cast<ZnStringRef*>(block);
  for (size_t i = 0; i < count; ++i) {
    if (!ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(envp[i]),
                                 static_cast<uint32_t>(std::strlen(envp[i])), kZnStringEncodingUTF8, false,
                                 &strings[i])) {
      FreeStrings(strings, count + 1);
      return false;
    }
  }
  strings[count] = nullptr;
  *r_strings = strings;
  *r_count = count + 1;
  return true;
}

// Caps the recursion limit to the stack granted, never below the smallest
// limit with which a handler can still run.
void CapRecursionLimit() {
  uint32_t cap = Znstacksize - kZnMinimumStackSize;
  if (cap < kZnMinimumRecursionLimit) cap = kZnMinimumRecursionLimit;
  if (Znrecursionlimit > cap) Znrecursionlimit = cap;
}

}  // namespace

bool ZnEngineIsElevatedSlaveCommandLine(const char* text) {
  return std::strlen(text) == 23 && std::strncmp(text, "-elevated-slave", 15) == 0;
}

void ZnEngineStartupFiberProc(void* parameter) {
  ZnEngineStartRecord* record = static_cast<ZnEngineStartRecord*>(parameter);
  Znerrno = &errno;
  record->success = ZnEngineInitialize(record->argc, record->argv, record->envp);
  SwitchToFiber(Znmainfiber);
}

void ZnEngineMainLoopFiberProc(void*) {
  int bottom = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);
  Znerrno = &errno;
  if (Znquit == 0) {
    while (Znpendingstacksize == Znstacksize && Znquit == 0) ZnEngineMainLoopStep();
  }
  SwitchToFiber(Znmainfiber);
}

bool ZnEngineRunMainLoopFibers(uint32_t* r_fibers) {
  *r_fibers = 0;
  while (Znquit == 0) {
    if (Znpendingstacksize < kZnMinimumStackSize) Znpendingstacksize = kZnMinimumStackSize;
    void* fiber = CreateFiberEx(kCommit, Znpendingstacksize, 0, ZnEngineMainLoopFiberProc, nullptr);
    while (fiber == nullptr && Znpendingstacksize >= kZnStackSizeStep) {
      Znpendingstacksize -= kZnStackSizeStep;
      if (Znpendingstacksize < kZnMinimumStackSize) Znpendingstacksize = kZnMinimumStackSize;
      fiber = CreateFiberEx(kCommit, Znpendingstacksize, 0, ZnEngineMainLoopFiberProc, nullptr);
    }
    if (fiber == nullptr) return false;
    *r_fibers += 1;
    Znstacksize = Znpendingstacksize;
    CapRecursionLimit();
    SwitchToFiber(fiber);
    DeleteFiber(fiber);
  }
  return true;
}

bool ZnEngineInitializeLibraries() {
  if (!ZnEngineExtensionModulesInitialize()) return false;
  if (!ZnEngineExtensionScriptInitialize()) {
    ZnEngineExtensionModulesFinalize();
    return false;
  }
  if (!ZnEngineScriptInitialize()) {
    ZnEngineExtensionScriptFinalize();
    ZnEngineExtensionModulesFinalize();
    return false;
  }
  if (!ZnEngineObjectsInitialize()) {
    ZnEngineScriptFinalize();
    ZnEngineExtensionScriptFinalize();
    ZnEngineExtensionModulesFinalize();
    return false;
  }
  return true;
}

void ZnEngineFinalizeLibraries() {
  ZnEngineObjectsFinalize();
  ZnEngineScriptFinalize();
  ZnEngineExtensionScriptFinalize();
  ZnEngineExtensionModulesFinalize();
}

void ZnEngineReportStartupFailure() {
  ZnStringRef title;
  ZnStringRef message;
  if (!ZnEngineModeGetStartupError(&title, &message)) {
    DropPendingError();
    std::fputs("ERROR: Initialization Error: unknown reason\n", stderr);
    return;
  }
  // No message boxes on this host: the failure goes to standard error with
  // or without a user interface.
  char* title_text = nullptr;
  char* message_text = nullptr;
  if (ZnStringConvertToUTF8String(title, &title_text) && ZnStringConvertToUTF8String(message, &message_text)) {
    std::fprintf(stderr, "ERROR: %s: %s\n", title_text, message_text);
  } else {
    DropPendingError();
    std::fputs("ERROR: Initialization Error: unknown reason\n", stderr);
  }
  ZnMemoryDeallocate(title_text);
  ZnMemoryDeallocate(message_text);
  ZnValueRelease(title);
  ZnValueRelease(message);
}

bool ZnEngineRunOnFibers(int32_t argc, const ZnStringRef* argv, const ZnStringRef* envp, int32_t* r_exit_code) {
  Znmainfiber = ConvertThreadToFiber(nullptr);
  if (Znmainfiber == nullptr) return false;
  ZnEngineStartRecord record = {argc, argv, envp, false};
  void* startup = CreateFiberEx(kCommit, Znstacksize, 0, ZnEngineStartupFiberProc, &record);
  if (startup == nullptr) {
    ConvertFiberToThread();
    Znmainfiber = nullptr;
    return false;
  }
  SwitchToFiber(startup);
  DeleteFiber(startup);
  if (!record.success) {
    ZnEngineReportStartupFailure();
    ZnEngineReleaseAfterFailedStartup();
    ConvertFiberToThread();
    Znmainfiber = nullptr;
    return false;
  }

  uint32_t fibers;
  bool ran = ZnEngineRunMainLoopFibers(&fibers);
  ConvertFiberToThread();
  Znmainfiber = nullptr;
  if (!ran) {
    ZnEngineReleaseAfterFailedStartup();
    return false;
  }

  int bottom = 0;
  Znstackbottom = reinterpret_cast<uintptr_t>(&bottom);
  Znerrno = &errno;
  *r_exit_code = ZnEngineShutdown();
  return true;
}

int ZnEngineMain(int argc, const char* const* argv, const char* const* envp) {
  char* text = nullptr;
  // The elevated slave needs nothing of the engine, not even the libraries.
  if (argc == 2 && ZnEngineIsElevatedSlaveCommandLine(argv[1])) {
    return ZnEngineExitStatus(ZnElevatedSlaveMain(argv[1]));
  }
  ZnEngineModeAttachConsole();
  ZnEngineModePreInitialize();
  Zninstance = nullptr;

  if (!ZnInitialize()) return ZnEngineExitStatus(-1);
  if (!ZnSInitialize()) {
    ZnFinalize();
    return ZnEngineExitStatus(-1);
  }
  if (!ZnEngineInitializeLibraries()) {
    ZnSFinalize();
    ZnFinalize();
    return ZnEngineExitStatus(-1);
  }

  ZnStringRef* arguments = nullptr;
  ZnStringRef* environment = nullptr;
  size_t environment_count = 0;
  int32_t argument_count = argc < 1 ? 1 : argc;
  int32_t exit_code = -1;
  bool ok = JoinArguments(argc, argv, &text) && MakeArgument(text, &Zncommandline) &&
            MakeArguments(argument_count, argv, &arguments) &&
            MakeEnvironment(envp, &environment, &environment_count);
  ZnMemoryDeallocate(text);
  if (ok) {
    if (!ZnEngineRunOnFibers(argument_count, arguments, environment, &exit_code)) exit_code = -1;
  } else {
    DropPendingError();
  }

  if (Zncommandline != nullptr) ZnValueRelease(Zncommandline);
  Zncommandline = nullptr;
  FreeStrings(arguments, static_cast<size_t>(argument_count));
  FreeStrings(environment, environment_count);
  ZnEngineFinalizeLibraries();
  ZnSFinalize();
  ZnFinalize();
  return ZnEngineExitStatus(exit_code);
}
