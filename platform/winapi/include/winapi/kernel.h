// Kernel objects in the manner of the Windows kernel, over POSIX: handles
// to files, devices, pipes, the standard streams and child processes, and
// the calls that the system services make on them. Paths are the host's
// paths (forward slashes) in UTF-8, as the "A" calls of the Windows kernel
// take paths in the process's code page, which is UTF-8 here.
//
// Every call that fails leaves the host's error number (errno) as the
// thread's last error, readable with GetLastError.
//
// File descriptors are made close-on-exec: a child process gets only the
// three standard handles it is given, never a descriptor of the engine.
#pragma once

#include <cstddef>
#include <cstdint>

using DWORD = uint32_t;

// A kernel object: a file, device, pipe end, standard stream or process.
struct ZnKernelObject;
using HANDLE = ZnKernelObject*;

// ---- Errors -----------------------------------------------------------------------

DWORD GetLastError();
void SetLastError(DWORD error);

// ---- Handles ----------------------------------------------------------------------

// Closes the object. The standard handles are the process's own and stay
// open. A process handle whose child still runs is given up without
// waiting: the child is reaped when it ends (see CreateProcessA).
bool CloseHandle(HANDLE handle);

// ---- Files and devices ---------------------------------------------------------------

enum : DWORD {
  GENERIC_READ = 0x80000000u,
  GENERIC_WRITE = 0x40000000u,
};

// How CreateFileA treats a path that exists or does not.
enum : DWORD {
  CREATE_NEW = 1,         // fails when it exists
  CREATE_ALWAYS = 2,      // created, or emptied when it exists
  OPEN_EXISTING = 3,      // fails when it does not exist
  OPEN_ALWAYS = 4,        // opened, or created when missing
  TRUNCATE_EXISTING = 5,  // emptied; fails when it does not exist
};

// Opens a file or a device. The access is GENERIC_READ, GENERIC_WRITE or
// both. Sharing is what the host allows (files are never locked). New
// files get the mode 0666 less the process's file-creation mask. Null when
// the object cannot be opened (a folder never opens).
HANDLE CreateFileA(const char* path, DWORD access, DWORD creation);

enum : DWORD {
  FILE_TYPE_UNKNOWN = 0,
  FILE_TYPE_DISK = 1,  // a regular file
  FILE_TYPE_CHAR = 2,  // a terminal or another character device
  FILE_TYPE_PIPE = 3,  // a pipe or a socket
};
DWORD GetFileType(HANDLE handle);

// Reads up to size bytes; *r_read is 0 at the end of a file, and at the end
// of a pipe whose writer has gone. Reads of pipes and terminals wait for
// data as the host does (PeekNamedPipe tells how much is there).
bool ReadFile(HANDLE handle, void* buffer, DWORD size, DWORD* r_read);
// Writes every byte (repeating short writes); a pipe whose reader has gone
// fails with EPIPE, never with a signal.
bool WriteFile(HANDLE handle, const void* bytes, DWORD size, DWORD* r_written);

enum : DWORD {
  FILE_BEGIN = 0,
  FILE_CURRENT = 1,
  FILE_END = 2,
};
// Moves the file pointer; *r_position (may be null) gets the new one.
bool SetFilePointerEx(HANDLE handle, int64_t distance, int64_t* r_position, DWORD method);
bool GetFileSizeEx(HANDLE handle, int64_t* r_size);
// The end of the file moves to the file pointer.
bool SetEndOfFile(HANDLE handle);
bool FlushFileBuffers(HANDLE handle);

// ---- Maps of files ---------------------------------------------------------------

// A read-only mapping of the whole regular file; the file handle may be
// closed afterwards (the mapping keeps the file). Null for an empty file
// and for anything that cannot be mapped.
HANDLE CreateFileMappingA(HANDLE file);
// The mapping's view of the whole file and its size. CloseHandle of the
// mapping unmaps the view.
const void* MapViewOfFile(HANDLE mapping, uint64_t* r_size);

// ---- Standard streams --------------------------------------------------------------

// The process's standard streams: -10 input, -11 output, -12 error. Null
// when the descriptor is not open. CloseHandle leaves them open.
constexpr DWORD STD_INPUT_HANDLE = static_cast<DWORD>(-10);
constexpr DWORD STD_OUTPUT_HANDLE = static_cast<DWORD>(-11);
constexpr DWORD STD_ERROR_HANDLE = static_cast<DWORD>(-12);
HANDLE GetStdHandle(DWORD which);

// ---- Pipes ----------------------------------------------------------------------------

// A new anonymous pipe: the end to read from and the end to write to.
bool CreatePipe(HANDLE* r_read, HANDLE* r_write);
// How many bytes can be read from the pipe, a terminal or a file without
// waiting (for a file: the bytes after the file pointer). Fails with EPIPE
// when nothing is left and the writer has gone (the end of the stream).
bool PeekNamedPipe(HANDLE handle, DWORD* r_available);

// ---- Processes ----------------------------------------------------------------------

struct STARTUPINFOA {
  // The child's standard input, output and error; null gives it /dev/null.
  HANDLE std_input = nullptr;
  HANDLE std_output = nullptr;
  HANDLE std_error = nullptr;
};

struct PROCESS_INFORMATION {
  HANDLE process = nullptr;
  DWORD process_id = 0;
};

// Starts a program. The command line is split into arguments by the
// Windows rules (CommandLineToArgvA); the first names the program, found
// along PATH. No shell is involved. The child gets the engine's
// environment, its current folder and the three standard handles of the
// start-up record, and the default action of every signal.
bool CreateProcessA(const char* command_line, const STARTUPINFOA& startup, PROCESS_INFORMATION* r_info);

enum : DWORD {
  WAIT_OBJECT_0 = 0,
  WAIT_TIMEOUT = 258,
  WAIT_FAILED = 0xFFFFFFFFu,
};
constexpr DWORD INFINITE = 0xFFFFFFFFu;
// Waits until the process has ended (the handle is signalled), at most the
// given milliseconds (0: only looks). An ended child is reaped here.
DWORD WaitForSingleObject(HANDLE process, DWORD milliseconds);

// While the process runs, STILL_ACTIVE; then its exit status, or 128 plus
// the signal that ended it, or the code given to TerminateProcess.
constexpr DWORD STILL_ACTIVE = 259;
bool GetExitCodeProcess(HANDLE process, DWORD* r_code);
// Ends the process at once (SIGKILL); its exit code becomes the given one.
bool TerminateProcess(HANDLE process, DWORD exit_code);
// Not in the Windows kernel, which has no signals: sends the POSIX signal
// to the process (the kill command of scripts names its signal).
bool SignalProcess(HANDLE process, int signal);
DWORD GetProcessId(HANDLE process);
DWORD GetCurrentProcessId();
