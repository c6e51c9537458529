// What the system object tells of the process and the machine: its
// services, the system's version, machine, processor and address, the
// environment, sleeping, the last error, other script languages and the
// message box of a start without a window.
#include <sys/utsname.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/script_environment.h"
#include "engine/script_hooks.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"

namespace {

constexpr size_t kHostNameLimit = 64;

bool Uname(utsname* r_name) {
  if (uname(r_name) == 0) return true;
  // Hands the C library's error number to the engine, whose own last error the callers rely on
  // when they return false.
  ZnSErrnoSet(errno);
  return false;
}

// The UTF-8 bytes of a string (the holder frees them); false without
// memory or for a string that holds a zero.
bool Utf8Of(ZnStringRef string, std::string* r_text) {
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) {
    ZnWin32DropPendingError();
    return false;
  }
  // The text later goes to C functions that stop at the first zero, so a string holding one is
  // refused instead of being cut short. On failure r_text keeps its former content.
  bool clean = std::memchr(bytes, 0, count) == nullptr;
  if (clean) r_text->assign(bytes, count);
  ZnMemoryDeallocate(bytes);
  return clean;
}

}  // namespace

ZnWin32System::~ZnWin32System() = default;

// The service is a member of this object: the pointer is valid only as long as the system object
// lives, and the caller must not delete it.
ZnWin32Service* ZnWin32System::GetService(int32_t number) { return number == 1 ? &service_ : nullptr; }

bool ZnWin32System::GetSystemVersion(ZnStringRef* r_version) {
  utsname name;
  if (!Uname(&name)) return false;
  std::string version = std::string(name.sysname) + " " + name.release;
  return ZnWin32StringFromUtf8(version.c_str(), r_version);
}

bool ZnWin32System::GetMachine(ZnStringRef* r_machine) {
  utsname name;
  return Uname(&name) && ZnWin32StringFromUtf8(name.machine, r_machine);
}

bool ZnWin32System::GetProcessor(ZnNameRef* r_processor) {
  utsname name;
  if (!Uname(&name)) return false;
  if (ZnNameCreateWithNativeChars(name.machine, static_cast<uint32_t>(std::strlen(name.machine)), r_processor))
    return true;
  ZnWin32DropPendingError();
  return false;
}

bool ZnWin32System::GetAddress(ZnStringRef* r_address) {
  // One byte more than gethostname may fill, because POSIX does not promise a terminating zero
  // when the name is cut to fit.
  char host[kHostNameLimit + 1] = {};
  if (gethostname(host, kHostNameLimit) != 0) {
    if (ZnStringCreateWithCString("unknown", r_address)) return true;
    ZnWin32DropPendingError();
    return false;
  }
  host[kHostNameLimit] = '\0';
  ZnStringRef path = nullptr;
  // Without a path the address is still made, as the host name and a colon with nothing after it.
  // The empty string is retained so that the release below balances in both cases.
  if (!GetExecutablePath(&path)) path = ZnValueRetain(kZnEmptyString);
  bool made = ZnStringFormat(r_address, "%s:%@", host, path);
  ZnValueRelease(path);
  if (!made) ZnWin32DropPendingError();
  return made;
}

void ZnWin32System::SleepFor(double seconds) {
  // Written as a negation so that NaN returns here too, together with zero and negative times.
  if (!(seconds > 0)) return;
  double milliseconds = seconds * 1000.0;
  // The cap, about 46 days, also keeps an infinite time from overflowing the integer conversion
  // below.
  if (milliseconds > 4.0e9) milliseconds = 4.0e9;
  uint64_t whole = static_cast<uint64_t>(milliseconds);
  timespec pause;
  // 1.5 seconds are 1500 milliseconds, so tv_sec is 1 and tv_nsec 500000000. Fractions of a
  // millisecond are cut off, and nanosleep needs tv_nsec below one thousand million, which the
  // remainder guarantees.
  pause.tv_sec = static_cast<time_t>(whole / 1000u);
  pause.tv_nsec = static_cast<long>(whole % 1000u) * 1000000L;
  // When a signal interrupts the sleep, nanosleep writes the time left into pause, so the next
  // round sleeps only the rest.
  while (nanosleep(&pause, &pause) != 0 && errno == EINTR) {
  }
}

bool ZnWin32System::SetEnv(const char* name, ZnStringRef value) {
  // Checked before either branch, so setting and removing refuse the same names. An "=" would make
  // the end of the name ambiguous in the environment.
  if (name == nullptr || name[0] == '\0' || std::strchr(name, '=') != nullptr) {
    SetErrno(EINVAL);
    return false;
  }
  // Null removes the variable, whereas an empty string sets it to an empty value. Removing a name
  // that is not there succeeds.
  if (value == nullptr) return unsetenv(name) == 0 || ZnWin32Fail();
  std::string text;
  if (!Utf8Of(value, &text)) {
    SetErrno(EINVAL);
    return false;
  }
  if (setenv(name, text.c_str(), 1) == 0) return true;
  SetErrno(errno);
  return false;
}

int32_t ZnWin32System::GetLastSystemError() { return static_cast<int32_t>(GetLastError()); }

void ZnWin32System::DoAlternateLanguage(ZnStringRef script, ZnStringRef language) {
  ZnScriptEnvironment* environment = Znscreen != nullptr ? Znscreen->CreateScriptEnvironment(language) : nullptr;
  if (environment == nullptr) {
    ZnEngineScriptSetResult(ZnSTR("alternate language not found"));
    return;
  }
  // The environment takes the script as a string whose native characters
  // are its UTF-8 bytes, and answers in the same form.
  char* bytes = nullptr;
  uint32_t count = 0;
  ZnStringRef text = nullptr;
  ZnStringRef answer = nullptr;
  // The steps run in order and stop at the first that fails. An environment that runs but gives no
  // answer counts as a failure as well.
  bool ran = ZnStringConvertToUTF8(script, &bytes, &count) &&
             ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(bytes), count, &text) &&
             environment->Run(text, &answer) && answer != nullptr;
  ZnMemoryDeallocate(bytes);
  ZnValueRelease(text);
  environment->Release();
  ZnNativeChar* answer_bytes = nullptr;
  uint32_t answer_count = 0;
  ZnStringRef result = nullptr;
  // Undoes the packing: an e with an acute accent comes back as two native characters, the bytes
  // C3 and A9, and is decoded here into one character.
  ran = ran && ZnStringConvertToNative(answer, &answer_bytes, &answer_count) &&
        ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(answer_bytes), answer_count, kZnStringEncodingUTF8,
                                false, &result);
  ZnMemoryDeallocate(answer_bytes);
  ZnValueRelease(answer);
  // A failure at any step, from converting the script to decoding the answer, gives the script the
  // same text as its result.
  if (!ran) {
    ZnWin32DropPendingError();
    ZnEngineScriptSetResult(ZnSTR("execution error"));
    return;
  }
  ZnEngineScriptSetResult(result);
  ZnValueRelease(result);
}

// No script language is offered (see engine/script_environment.h).
bool ZnWin32System::ListAlternateLanguages(ZnStringRef* r_list) { return ZnStringCopy(kZnEmptyString, r_list); }

void ZnWin32System::ShowMessageDialog(ZnStringRef title, ZnStringRef message) {
  // Without a window the message goes to standard error.
  std::string title_text;
  std::string message_text;
  // The results are ignored on purpose: a text that cannot be converted stays empty, and the line
  // is printed with the other one.
  Utf8Of(title, &title_text);
  Utf8Of(message, &message_text);
  std::fprintf(stderr, "%s: %s\n", title_text.c_str(), message_text.c_str());
  std::fflush(stderr);
}
