// Child processes with pipes: starting them into the open-process table,
// noticing their end, closing, killing and giving them up, and opening
// documents and URLs with their associated programs.
#include <sched.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "elevation/elevated_parent.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "windows/win32_system.h"
#include "winapi/command_line.h"
#include "winapi/shell.h"

namespace {

// The script's open modes.
constexpr uint32_t kModeAppend = 0;
constexpr uint32_t kModeNeither = 1;
constexpr uint32_t kModeRead = 3;
constexpr uint32_t kModeWrite = 4;
constexpr uint32_t kModeUpdate = 5;

HANDLE ProcessOf(const ZnOpenProcessRecord& record) { return static_cast<HANDLE>(record.platform); }

void ForgetProcess(ZnOpenProcessRecord& record) {
  if (record.platform != nullptr) CloseHandle(ProcessOf(record));
  record.platform = nullptr;
  record.process_id = 0;
}

void CloseQuietly(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

// The command line: the name alone, or the name and the arguments in
// double quotes.
bool CommandLine(ZnNameRef name, ZnStringRef arguments, std::string* r_line) {
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(ZnNameGetString(name), &text)) {
    ZnWin32DropPendingError();
    return false;
  }
  *r_line = text;
  ZnMemoryDeallocate(text);
  if (arguments != nullptr && !ZnStringIsEmpty(arguments)) {
    if (!ZnStringConvertToUTF8String(arguments, &text)) {
      ZnWin32DropPendingError();
      return false;
    }
    *r_line += " \"";
    *r_line += text;
    *r_line += "\"";
    ZnMemoryDeallocate(text);
  }
  return true;
}

const char* LaunchFailure(int answer) {
  if (answer > 32) return nullptr;
  switch (answer) {
    case 0:
    case 8:
      return "no memory";
    case 2:
    case 3:
    case 5:
    case 11:
    case 26:
      return "can't open file";
    case 27:
    case 31:
      return "no association";
    case 28:
    case 29:
    case 30:
      return "request failed";
    default:
      return "";
  }
}

const char* Launch(ZnStringRef document) {
  char* text = nullptr;
  if (!ZnStringConvertToUTF8String(document, &text)) {
    ZnWin32DropPendingError();
    return "no memory";
  }
  const char* failure = LaunchFailure(ShellExecuteOpenA(text));
  ZnMemoryDeallocate(text);
  return failure;
}

// Adds the record of a started child with the ends the mode wants (the
// others are closed); false (all of it closed, the child ended) when the
// record cannot be added.
bool AddStartedProcess(ZnNameRef name, uint32_t mode, HANDLE output_read, HANDLE input_write,
                       const PROCESS_INFORMATION& info) {
  bool read_wanted = mode == kModeRead || mode == kModeUpdate;
  bool write_wanted = mode == kModeAppend || mode == kModeWrite || mode == kModeUpdate;
  if (!read_wanted) CloseQuietly(output_read);
  if (!write_wanted) CloseQuietly(input_write);
  ZnOpenProcessRecord record = {};
  record.name = name;
  record.mode = mode;
  record.encoding = kZnFileEncodingNative;
  record.read = output_read != nullptr ? ZnWin32FileHandleCreate(output_read, true) : nullptr;
  record.write = input_write != nullptr ? ZnWin32FileHandleCreate(input_write, true) : nullptr;
  record.process_id = info.process_id;
  record.platform = info.process;
  bool added = (record.read != nullptr) == read_wanted && (record.write != nullptr) == write_wanted &&
               ZnProcessTableAdd(record);
  if (!added) {
    ZnWin32DropPendingError();
    TerminateProcess(info.process, 0);
    CloseHandle(info.process);
    ZnSHandleClose(record.read);
    ZnSHandleClose(record.write);
  }
  return added;
}

bool g_elevate_even_as_root = false;

// A start through the elevated helper: refused by the user, "access
// denied"; any other failure, "not opened" (never a start without the
// rights asked for).
bool StartElevated(ZnNameRef name, ZnStringRef arguments, uint32_t mode, const char** r_failure) {
  std::string line;
  if (!CommandLine(name, arguments, &line)) return false;
  HANDLE input_write = nullptr;
  HANDLE output_read = nullptr;
  PROCESS_INFORMATION info;
  bool refused = false;
  if (!ZnElevatedStart(line, &input_write, &output_read, &info.process, &info.process_id, &refused)) {
    if (refused) *r_failure = "access denied";
    return false;
  }
  if (!AddStartedProcess(name, mode, output_read, input_write, info)) return false;
  *r_failure = nullptr;
  return true;
}

}  // namespace

void ZnWin32ElevateEvenAsRoot(bool always) { g_elevate_even_as_root = always; }

bool ZnWin32JoinCommandLine(const char* const* arguments, int count, char** r_line) {
  std::string line;
  for (int i = 0; i < count; ++i) {
    const char* argument = arguments[i];
    if (i == 0) {
      // The program's name takes no escapes: it cannot hold a quote.
      if (std::strchr(argument, '"') != nullptr) return false;
      line += '"';
      line += argument;
      line += '"';
      continue;
    }
    line += " \"";
    size_t slashes = 0;
    for (const char* c = argument; *c != '\0'; ++c) {
      if (*c == '\\') {
        ++slashes;
        continue;
      }
      // Backslashes before a quote double; the quote itself is escaped.
      line.append(*c == '"' ? slashes * 2 + 1 : slashes, '\\');
      slashes = 0;
      line += *c;
    }
    // Backslashes before the closing quote double too.
    line.append(slashes * 2, '\\');
    line += '"';
  }
  char* copy = static_cast<char*>(std::malloc(line.size() + 1));
  if (copy == nullptr) return false;
  std::memcpy(copy, line.c_str(), line.size() + 1);
  *r_line = copy;
  return true;
}

bool ZnWin32System::StartProcess(ZnNameRef name, ZnStringRef arguments, uint32_t mode, bool elevated,
                                 const char** r_failure) {
  *r_failure = "not opened";
  // Running as root already, an elevated start is a plain one.
  if (elevated && (geteuid() != 0 || g_elevate_even_as_root)) return StartElevated(name, arguments, mode, r_failure);
  bool read_wanted = mode == kModeRead || mode == kModeUpdate;
  bool write_wanted = mode == kModeAppend || mode == kModeWrite || mode == kModeUpdate;
  std::string line;
  if (!CommandLine(name, arguments, &line)) return false;

  // The child's output goes to the parent (its errors with it) and its
  // input comes from the parent, as far as the mode wants them; a
  // direction not wanted is /dev/null to the child.
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  HANDLE input_read = nullptr;
  HANDLE input_write = nullptr;
  bool piped = (!read_wanted || CreatePipe(&output_read, &output_write)) &&
               (!write_wanted || CreatePipe(&input_read, &input_write));
  PROCESS_INFORMATION info;
  bool started = false;
  if (piped) {
    STARTUPINFOA startup;
    startup.std_input = input_read;
    startup.std_output = output_write;
    startup.std_error = output_write;
    started = CreateProcessA(line.c_str(), startup, &info);
  }
  if (!started) ZnWin32Fail();
  // The child's ends are the child's alone now.
  CloseQuietly(output_write);
  CloseQuietly(input_read);

  if (started) {
    started = AddStartedProcess(name, mode, output_read, input_write, info);
    output_read = input_write = nullptr;
  }
  CloseQuietly(output_read);
  CloseQuietly(input_write);
  if (started) *r_failure = nullptr;
  return started;
}

void ZnWin32System::CheckProcesses() {
  for (uint32_t i = 0; i < ZnProcessTableCount(); ++i) {
    ZnOpenProcessRecord& record = ZnProcessTableAt(i);
    if (record.platform == nullptr) continue;
    if (WaitForSingleObject(ProcessOf(record), 0) != WAIT_OBJECT_0) continue;
    // An ended child whose output waits unread keeps its record, and the
    // records after it wait for the next check.
    if (ZnWin32FileHandleHasUnreadBytes(record.read)) break;
    DWORD code = 0;
    GetExitCodeProcess(ProcessOf(record), &code);
    record.exit_code = static_cast<int32_t>(code);
    ForgetProcess(record);
    sched_yield();
  }
}

void ZnWin32System::CloseProcess(uint32_t index) {
  if (index >= ZnProcessTableCount()) return;
  ZnOpenProcessRecord& record = ZnProcessTableAt(index);
  ZnSHandleClose(record.read);
  ZnSHandleClose(record.write);
  record.read = record.write = nullptr;
  record.mode = kModeNeither;
}

bool ZnWin32System::KillProcess(uint32_t process_id, int32_t signal) {
  if (process_id == 0) return false;
  for (uint32_t i = 0; i < ZnProcessTableCount(); ++i) {
    ZnOpenProcessRecord& record = ZnProcessTableAt(i);
    if (record.process_id != process_id || record.platform == nullptr) continue;
    return SignalProcess(ProcessOf(record), signal) || ZnWin32Fail();
  }
  return false;
}

void ZnWin32System::AbandonProcess(uint32_t index) {
  if (index < ZnProcessTableCount()) ForgetProcess(ZnProcessTableAt(index));
}

void ZnWin32System::KillAllProcesses() {
  for (uint32_t i = 0; i < ZnProcessTableCount(); ++i) {
    ZnOpenProcessRecord& record = ZnProcessTableAt(i);
    if (record.platform == nullptr) continue;
    if (record.read != nullptr || record.write != nullptr) {
      TerminateProcess(ProcessOf(record), 0);
      // The end of a killed child comes at once: reap it now.
      WaitForSingleObject(ProcessOf(record), 100);
    }
    ForgetProcess(record);
  }
}

const char* ZnWin32System::LaunchDocument(ZnStringRef document) { return Launch(document); }

const char* ZnWin32System::LaunchUrl(ZnStringRef url) { return Launch(url); }
