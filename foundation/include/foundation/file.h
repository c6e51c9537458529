// The system layer's file services: whole-file get and set, file streams,
// deletion, directories, listings and file types, and streams over the C run
// time's standard input, output and error.
//
// Paths are string values in the engine's form (forward slashes); they are
// handed to the operating system as UTF-8. Every failure raises a typed error
// whose information holds "path" (engine form), "description" (the system's
// text) and "error_code" (a number), and sometimes "temp_path".
#pragma once

#include <cstdio>

#include "foundation/api.h"

// The file error types ("file" domain).
ZN_API ZnTypeInfoRef kZnSFileIOErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnSFileEndOfFileErrorTypeInfo;
ZN_API ZnTypeInfoRef kZnSFileInvalidPathErrorTypeInfo;

// Internal: the stream error types ("stdio" domain).
extern ZnTypeInfoRef kZnSStreamIOErrorTypeInfo;
extern ZnTypeInfoRef kZnSStreamEndOfFileErrorTypeInfo;

// What ZnSFileGetType gives.
enum : uint32_t {
  kZnSFileTypeRegular = 1,
  kZnSFileTypeDirectory = 2,
  kZnSFileTypeSymbolicLink = 32,
};

// Open modes of ZnSFileCreateStream, a bit set.
enum : uint32_t {
  kZnSFileOpenModeRead = 1,
  kZnSFileOpenModeWrite = 2,
  kZnSFileOpenModeAppend = 4,
  kZnSFileOpenModeCreateNew = 8,
};

// The cached stream over stdout, stdin or stderr (unbuffered), with one more
// reference for the caller.
ZN_API bool ZnSStreamGetStandardOutput(ZnStreamRef* r_stream);
ZN_API bool ZnSStreamGetStandardInput(ZnStreamRef* r_stream);
ZN_API bool ZnSStreamGetStandardError(ZnStreamRef* r_stream);

ZN_API bool ZnSFileGetContents(ZnStringRef path, ZnDataRef* r_data);
// Replaces the file whole and atomically: the bytes go to a temporary beside
// the target, which is flushed to disk and renamed over it.
ZN_API bool ZnSFileSetContents(ZnStringRef path, ZnDataRef data);
// Neither the read nor the write bit: false with nothing pending.
ZN_API bool ZnSFileCreateStream(ZnStringRef path, uint32_t mode, ZnStreamRef* r_stream);
ZN_API bool ZnSFileDelete(ZnStringRef path);
ZN_API bool ZnSFileCreateDirectory(ZnStringRef path);
ZN_API bool ZnSFileDeleteDirectory(ZnStringRef path);
// The entries' names in the order the system gives them, without "." and "..".
ZN_API bool ZnSFileGetDirectoryEntries(ZnStringRef path, ZnProperListRef* r_entries);
ZN_API bool ZnSFileGetType(ZnStringRef path, bool follow_links, uint32_t* r_type);

// Internal: path conversion at the operating system's edge. The native path
// is a zero-terminated UTF-8 block that the caller frees with
// ZnMemoryDeallocate.
bool ZnSFilePathToNative(ZnStringRef path, char** r_native);
bool ZnSFilePathFromNative(const char* native, ZnStringRef* r_path);

// Internal: raising the typed errors. The message is a template over the
// keys; the native paths (either may be null) become "path" and "temp_path".
// A code of 0 gives "Unknown error".
bool ZnSFileThrowSystemError(const char* message, int code, const char* native_path);
bool ZnSFileThrowCError(const char* message, int error_number, const char* native_path);
bool ZnSFileThrowErrorWithTempPath(const char* message, int code, const char* native_path,
                                   const char* native_temp_path);
bool ZnSFileThrowInvalidPath(ZnStringRef path);
bool ZnSStreamThrowCError(const char* message, int error_number);

// Internal: a stream that owns the C stream and closes it when destroyed.
bool ZnSCStreamCreate(FILE* file, ZnStreamRef* r_stream);
// The C stream of such a stream, or null once it was taken or closed.
FILE* ZnSCStreamGetFile(ZnStreamRef stream);
// Hands the C stream to the caller; the stream no longer closes it.
FILE* ZnSCStreamTakeFile(ZnStreamRef stream);
