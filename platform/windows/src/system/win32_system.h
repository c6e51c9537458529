// The system object of this platform and the pieces its operations share.
#pragma once

#include <string>

#include "engine/system_interface.h"
#include "winapi/kernel.h"

class ZnWin32System : public ZnSystemInterface {
 public:
  bool Initialize() override;
  void Finalize() override;
  uint32_t GetOwnProcessId() override;
  bool GetEnv(const char* name, ZnStringRef* r_value) override;

  bool CreateFolder(ZnStringRef path) override;
  bool DeleteFolder(ZnStringRef path) override;
  bool RemoveFile(ZnStringRef path) override;
  bool RenameFile(ZnStringRef from, ZnStringRef to) override;
  bool BackupFile(ZnStringRef from, ZnStringRef to) override;
  bool UnbackupFile(ZnStringRef from, ZnStringRef to) override;
  bool CreateShortcut(ZnStringRef target, ZnStringRef shortcut) override;
  bool ResolveShortcut(ZnStringRef shortcut, ZnStringRef* r_target, const char** r_failure) override;
  bool GetCurrentFolder(ZnStringRef* r_path) override;
  bool SetCurrentFolder(ZnStringRef path) override;
  bool GetSpecialFolder(ZnStringRef name, ZnStringRef* r_path) override;
  double GetFreeDiskSpace() override;
  bool ListDriverNames(ZnStringRef* r_list) override;
  bool ListDrives(ZnStringRef* r_list) override;
  bool FileExists(ZnStringRef path) override;
  bool FolderExists(ZnStringRef path) override;
  bool IsFolderOrReadOnly(ZnStringRef path) override;
  bool ChangePermissions(ZnStringRef path, uint32_t mode) override;
  uint32_t SetUMask(uint32_t mask) override;
  uint32_t GetUMask() override;
  uint32_t DetectFileEncoding(ZnStringRef path) override;

  ZnSystemFileHandle* OpenFileOrDevice(ZnStringRef path, uint32_t mode, bool map, const char** r_failure) override;
  ZnSystemFileHandle* OpenStdHandle(int32_t which) override;
  bool IsATTY(int32_t descriptor) override;

  bool GetTemporaryFileName(ZnStringRef* r_path) override;
  bool ListFolderEntries(ZnStringRef folder, ZnFolderEntryCallback callback, void* context) override;
  bool GetExecutablePath(ZnStringRef* r_path) override;

  bool PathToNative(ZnStringRef path, ZnStringRef* r_native) override;
  bool PathFromNative(ZnStringRef native, ZnStringRef* r_path) override;
  bool ResolvePath(ZnStringRef path, ZnStringRef* r_absolute) override;
  bool GetLongFilePath(ZnStringRef path, ZnStringRef* r_long) override;
  bool GetShortFilePath(ZnStringRef path, ZnStringRef* r_short) override;

  bool Shell(ZnStringRef command, ZnDataRef* r_output, int32_t* r_exit_code, bool* r_aborted) override;
  void CheckProcesses() override;
  bool StartProcess(ZnNameRef name, ZnStringRef arguments, uint32_t mode, bool elevated,
                    const char** r_failure) override;
  void CloseProcess(uint32_t index) override;
  bool KillProcess(uint32_t process_id, int32_t signal) override;
  void AbandonProcess(uint32_t index) override;
  void KillAllProcesses() override;
  const char* LaunchDocument(ZnStringRef document) override;
  const char* LaunchUrl(ZnStringRef url) override;

  int32_t GetErrno() override { return errno_; }
  void SetErrno(int32_t error) override { errno_ = error; }

  uint32_t ConvertCharset(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                          uint32_t from_charset, uint32_t to_charset) override;

  void* LoadLibrary(ZnStringRef path) override;
  void* ResolveSymbol(void* library, const char* name) override;
  void UnloadLibrary(void* library) override;

 private:
  int32_t errno_ = 0;
};

// A path string as UTF-8 for the layer below (the holder frees it). False
// for a path that has no native form (empty, or holding a zero), with the
// system error set and nothing pending.
class ZnUtf8Path {
 public:
  ZnUtf8Path() = default;
  ZnUtf8Path(const ZnUtf8Path&) = delete;
  ZnUtf8Path& operator=(const ZnUtf8Path&) = delete;
  ~ZnUtf8Path();
  bool Convert(ZnStringRef path);
  const char* get() const { return bytes_; }

 private:
  char* bytes_ = nullptr;
};

// A new string of the UTF-8 text; false (nothing pending) when it cannot
// be made.
bool ZnWin32StringFromUtf8(const char* text, ZnStringRef* r_string);
// Stores the layer's last error as the system error and answers false.
bool ZnWin32Fail();
// Drops the foundation's pending error, if any.
void ZnWin32DropPendingError();

// Stream handles over the layer's handles (win32_file_handle.cpp).
// A handle over the object (taken over); the pipe flag makes reads take only
// what waits.
ZnSystemFileHandle* ZnWin32FileHandleCreate(HANDLE handle, bool pipe);
// Bytes are waiting to be read (or put back) on a pipe handle.
bool ZnWin32FileHandleHasUnreadBytes(ZnSystemFileHandle* handle);
