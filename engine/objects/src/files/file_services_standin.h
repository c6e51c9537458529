// Waits for the system services.
// Stands in for the file-system services that loading and saving stacks use
// until the system services exist: paths made absolute, existence and
// permission tests, deleting and moving files, permissions and the
// file-creation mask, the byte-order marks of text, the environment and the
// current folder. Paths are in engine form; each answers whether it
// succeeded and leaves no error pending.
#pragma once

#include <cstdint>

#include "foundation/api.h"

// The path made absolute: a relative path is taken from the current folder;
// "." and ".." segments are folded away as far as the text allows (links
// are not followed). False for an empty path or one the system cannot name.
bool ZnSPathResolve(ZnStringRef path, ZnStringRef* r_absolute);
// The path names an existing file (file_flag) or folder (!file_flag).
bool ZnSPathExists(ZnStringRef path, bool file_flag);
// A folder, or a file that cannot be written: one without any write bit
// (whoever runs the engine) or that the process may not write.
bool ZnSPathIsFolderOrReadOnly(ZnStringRef path);
bool ZnSFileDeleteAtPath(ZnStringRef path);
// Moves the file at the path to the backup path (replacing a file there),
// and back.
bool ZnSFileBackup(ZnStringRef path, ZnStringRef backup_path);
bool ZnSFileRestore(ZnStringRef backup_path, ZnStringRef path);
// The permission bits (the low nine) of the file.
bool ZnSFileSetPermissions(ZnStringRef path, uint32_t mode);
// The process's file-creation mask (reading it leaves it unchanged).
uint32_t ZnSFileGetUMask();
uint32_t ZnSFileSetUMask(uint32_t mask);
// Carries a file's attributes over to another file: this system keeps
// nothing beyond the permissions, so there is nothing to carry.
void ZnSFileCopyAttributes(ZnStringRef old_path, ZnStringRef new_path);
// The current folder in engine form.
bool ZnSFolderGetCurrent(ZnStringRef* r_folder);
// An environment variable's text (UTF-8 decoded); false when it is not set.
bool ZnSGetEnvironment(const char* name, ZnStringRef* r_text);

// The encodings a byte-order mark announces.
enum : uint32_t {
  kZnSTextEncodingNone = 0,
  kZnSTextEncodingUTF8 = 1,
  kZnSTextEncodingUTF16BE = 2,
  kZnSTextEncodingUTF16LE = 3,
  kZnSTextEncodingUTF32BE = 4,
  kZnSTextEncodingUTF32LE = 5,
};
// The encoding of the byte-order mark the bytes begin with (UTF-32 marks
// are tried before UTF-16 ones, whose first two bytes they share), and the
// mark's length; none and 0 without a mark.
uint32_t ZnSTextDetectEncoding(const uint8_t* bytes, uint32_t length, uint32_t* r_mark_length);
