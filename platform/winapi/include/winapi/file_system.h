// Files and folders in the manner of the Windows kernel, over POSIX:
// attributes, folder listings, creating, removing and moving, the current
// and temporary folders, temporary files, free space and the program's own
// path. Paths are host paths in UTF-8 (see kernel.h); failures leave the
// host's error number as the last error.
#pragma once

#include <cstdint>

#include "winapi/kernel.h"

// Attribute bits.
enum : DWORD {
  FILE_ATTRIBUTE_READONLY = 0x01,  // nobody may write the entry
  FILE_ATTRIBUTE_DIRECTORY = 0x10,
  FILE_ATTRIBUTE_NORMAL = 0x80,  // a file with no other attribute
  FILE_ATTRIBUTE_REPARSE_POINT = 0x400,  // a symbolic link
};
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The entry's attributes. A symbolic link has the reparse-point bit and the
// other attributes of its target (a folder's when it points to one); a link
// whose target is missing is a file. INVALID_FILE_ATTRIBUTES when there is
// no entry.
DWORD GetFileAttributesA(const char* path);

// 100-nanosecond intervals since 1 January 1601 UTC.
struct FILETIME {
  uint64_t value = 0;
};
// FILETIME of the Unix epoch.
constexpr uint64_t kZnFileTimeUnixEpoch = 116444736000000000ull;

constexpr uint32_t kZnMaximumFileNameBytes = 256;
struct WIN32_FIND_DATAA {
  DWORD attributes = 0;
  // The birth time where the file system keeps one, else the time of the
  // last status change.
  FILETIME creation_time;
  FILETIME last_access_time;
  FILETIME last_write_time;
  uint64_t size = 0;
  char name[kZnMaximumFileNameBytes] = {};
};

// Lists a folder: the pattern is the folder followed by "/*" (the only
// pattern there is). Every entry is reported, "." and ".." too, in the
// order of the host. Null when the folder cannot be read; then FindClose
// is not needed.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* r_data);
// False (with ERROR_NO_MORE_FILES, 18) after the last entry.
bool FindNextFileA(HANDLE find, WIN32_FIND_DATAA* r_data);
bool FindClose(HANDLE find);
constexpr DWORD ERROR_NO_MORE_FILES = 18;

// One folder; its parent must exist.
bool CreateDirectoryA(const char* path);
// An empty folder, or a symbolic link to a folder (the link alone goes).
bool RemoveDirectoryA(const char* path);
// One file or symbolic link; never a folder.
bool DeleteFileA(const char* path);

enum : DWORD {
  MOVEFILE_REPLACE_EXISTING = 0x1,
  MOVEFILE_COPY_ALLOWED = 0x2,  // across file systems: copied, then removed
  MOVEFILE_WRITE_THROUGH = 0x8,  // the copy reaches the disk before the move ends
};
// Moves a file or a folder. Without MOVEFILE_REPLACE_EXISTING an existing
// target makes it fail (EEXIST). Only files are copied across file systems.
bool MoveFileExA(const char* from, const char* to, DWORD flags);

// The current folder into the buffer (zero-terminated): its length, or the
// size needed (terminator included) when the buffer is too small, or 0 on
// failure.
DWORD GetCurrentDirectoryA(DWORD size, char* buffer);
bool SetCurrentDirectoryA(const char* path);

// The temporary folder, with a trailing "/": $TMPDIR when it is set, else
// "/tmp/". Same buffer rules as GetCurrentDirectoryA.
DWORD GetTempPathA(DWORD size, char* buffer);
// Creates a new, empty file of a unique name in the folder, readable and
// writable by the user alone (0600), named prefix followed by six random
// characters, and gives its path (the buffer holds at least 4096 bytes).
// Nobody else can take the name first: the file exists when this returns.
bool GetTempFileNameA(const char* folder, const char* prefix, char* r_path);

// The bytes free for the user on the file system that holds the path.
bool GetDiskFreeSpaceExA(const char* path, uint64_t* r_free_bytes);

// The running program's file (from /proc/self/exe); same buffer rules as
// GetCurrentDirectoryA.
DWORD GetModuleFileNameA(DWORD size, char* buffer);

// The long form of an existing path: the path itself (there are no short
// names here). 0 when it does not exist; same buffer rules as above.
DWORD GetLongPathNameA(const char* path, char* buffer, DWORD size);
// The short (8.3) form: the same, as the host has no short names.
DWORD GetShortPathNameA(const char* path, char* buffer, DWORD size);
