// The shell function: a command line run by the shell command ("/bin/sh"
// here) as argv [shell, "-c", command], its output collected by a reader
// thread while the main thread waits, then its output and exit code.
#include <time.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "system/win32_system.h"
#include "windows/win32_system.h"
#include "winapi/command_line.h"

namespace {

constexpr uint32_t kReadBlock = 16384;
constexpr double kWaitStep = 0.25;

// What the reader thread and the main thread share. The thread owns the
// bytes until it has finished; the main thread reads them only afterwards.
struct ShellReader {
  HANDLE pipe = nullptr;
  std::atomic<bool> done{false};
  std::atomic<bool> stop{false};
  char* bytes = nullptr;
  size_t length = 0;
  bool failed = false;
};

bool Append(ShellReader& reader, const char* bytes, size_t count) {
  void* grown = std::realloc(reader.bytes, reader.length + count);
  if (grown == nullptr) return false;
  reader.bytes = static_cast<char*>(grown);
  std::memcpy(reader.bytes + reader.length, bytes, count);
  reader.length += count;
  return true;
}

// The notification only wakes the main thread's wait: the flag tells the
// rest (the reader may be gone by the time a notification runs).
void WakeOnly(void*) {}

// Reads what waits, up to 16 KiB at a time, until the pipe ends (every
// writer has gone) or the main thread stops it; then tells the main thread.
void ReadOutput(ShellReader* reader) {
  char* buffer = static_cast<char*>(std::malloc(kReadBlock));
  reader->failed = buffer == nullptr;
  while (!reader->failed && !reader->stop) {
    DWORD waiting = 0;
    if (!PeekNamedPipe(reader->pipe, &waiting)) break;
    if (waiting == 0) {
      // Nothing waits yet.
      struct timespec pause = {0, 100000000L};
      nanosleep(&pause, nullptr);
      continue;
    }
    DWORD got = 0;
    if (!ReadFile(reader->pipe, buffer, waiting < kReadBlock ? waiting : kReadBlock, &got) || got == 0) break;
    if (!Append(*reader, buffer, got)) reader->failed = true;
  }
  std::free(buffer);
  reader->done = true;
  ZnNotifyPush(WakeOnly, nullptr, false, false);
}

// [shell command, "-c", command] as one command line.
bool ShellCommandLine(ZnStringRef command, char** r_line) {
  char* shell = nullptr;
  char* text = nullptr;
  ZnStringRef interpreter = Znshellcommand != nullptr && !ZnStringIsEmpty(Znshellcommand) ? Znshellcommand
                                                                                         : ZnSTR("/bin/sh");
  bool ok = ZnStringConvertToUTF8String(interpreter, &shell) && ZnStringConvertToUTF8String(command, &text);
  if (ok) {
    const char* arguments[] = {shell, "-c", text};
    ok = ZnWin32JoinCommandLine(arguments, 3, r_line);
  }
  ZnWin32DropPendingError();
  ZnMemoryDeallocate(shell);
  ZnMemoryDeallocate(text);
  return ok;
}

// Ends the reader thread and drops what it collected.
void StopReader(std::thread& thread, ShellReader& reader) {
  reader.stop = true;
  if (thread.joinable()) thread.join();
}

}  // namespace

bool ZnWin32System::Shell(ZnStringRef command, ZnDataRef* r_output, int32_t* r_exit_code, bool* r_aborted) {
  *r_aborted = false;
  ZnProcessTablePurgeFinished();
  char* line = nullptr;
  HANDLE output_read = nullptr;
  HANDLE output_write = nullptr;
  if (!ShellCommandLine(command, &line)) return false;
  if (!CreatePipe(&output_read, &output_write)) {
    std::free(line);
    return ZnWin32Fail();
  }
  // The child's standard input is at its end from the start.
  STARTUPINFOA startup;
  startup.std_output = output_write;
  startup.std_error = output_write;
  PROCESS_INFORMATION info;
  bool started = CreateProcessA(line, startup, &info);
  if (!started) ZnWin32Fail();
  std::free(line);
  CloseHandle(output_write);
  if (!started) {
    CloseHandle(output_read);
    return false;
  }

  ShellReader reader;
  reader.pipe = output_read;
  std::thread thread;
  try {
    thread = std::thread(ReadOutput, &reader);
  } catch (...) {
    TerminateProcess(info.process, 0);
    CloseHandle(info.process);
    CloseHandle(output_read);
    return false;
  }
  // The record of the running command, so that the process lists show it.
  ZnOpenProcessRecord record = {};
  record.name = ZnNAME("shell");
  record.mode = 1;
  record.encoding = kZnFileEncodingNative;
  record.process_id = info.process_id;
  bool listed = ZnProcessTableAdd(record);
  if (!listed) ZnWin32DropPendingError();
  auto unlist = [&]() {
    if (!listed) return;
    for (uint32_t i = ZnProcessTableCount(); i > 0; --i) {
      if (ZnProcessTableAt(i - 1).process_id != info.process_id) continue;
      ZnProcessTableAt(i - 1).process_id = 0;
      break;
    }
  };

  // Waits in steps of 0.25 seconds until the output has ended and the
  // child with it.
  bool aborted = false;
  while (!reader.done && !aborted) aborted = ZnSWait(kWaitStep);
  while (!aborted && WaitForSingleObject(info.process, 0) != WAIT_OBJECT_0) aborted = ZnSWait(0.05);
  if (aborted) {
    TerminateProcess(info.process, 0);
    StopReader(thread, reader);
    CloseHandle(info.process);
    CloseHandle(output_read);
    std::free(reader.bytes);
    unlist();
    ZnProcessTablePurgeFinished();
    *r_aborted = true;
    return false;
  }
  StopReader(thread, reader);
  DWORD code = 0;
  GetExitCodeProcess(info.process, &code);
  CloseHandle(info.process);
  CloseHandle(output_read);
  unlist();
  ZnProcessTablePurgeFinished();
  *r_exit_code = static_cast<int32_t>(code);
  bool made = !reader.failed && ZnDataCreateWithBytes(reader.bytes, static_cast<uint32_t>(reader.length), r_output);
  std::free(reader.bytes);
  if (!made) ZnWin32DropPendingError();
  return made;
}
