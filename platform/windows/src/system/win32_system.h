// The system object of this platform and the pieces its operations share.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>

#include "engine/system_interface.h"
#include "winapi/kernel.h"

// The Windows services of this platform: the registry over the file-backed
// store, media control (not supported) and the clock's resynchronisation.
class ZnWin32ServiceObject : public ZnWin32Service {
 public:
  explicit ZnWin32ServiceObject(class ZnWin32System* system) : system_(system) {}
  bool SendMciCommand(ZnStringRef command, ZnStringRef* r_reply, bool* r_error) override;
  bool QueryRegistry(ZnStringRef key, ZnValueRef* r_value, ZnStringRef* r_type, const char** r_error) override;
  bool SetRegistry(ZnStringRef key, ZnValueRef value, uint32_t type, const char** r_error) override;
  bool DeleteRegistry(ZnStringRef key, const char** r_error) override;
  bool ListRegistry(ZnStringRef key, ZnStringRef* r_list, const char** r_error) override;
  bool CanDeleteKey(ZnStringRef key) override;
  void ResyncTime() override;

 private:
  class ZnWin32System* system_;
};

// The clock: a base tick of the millisecond tick counter (0: none) and the
// wall-clock seconds that it stands for.
struct ZnWin32Clock {
  std::mutex lock;
  uint32_t base_tick = 0;
  double base_seconds = 0;
  double last_time = 0;
  bool no_fine_timer = false;
};

class ZnWin32System : public ZnSystemInterface {
 public:
  ZnWin32System() : service_(this) {}
  ~ZnWin32System() override;

  ZnWin32Service* GetService(int32_t number) override;
  bool Initialize() override;
  void Finalize() override;
  uint32_t GetOwnProcessId() override;

  double GetClockTime() override;
  bool GetSystemVersion(ZnStringRef* r_version) override;
  bool GetMachine(ZnStringRef* r_machine) override;
  bool GetProcessor(ZnNameRef* r_processor) override;
  bool GetAddress(ZnStringRef* r_address) override;
  void SetAlarm(double seconds) override;
  void SleepFor(double seconds) override;
  bool SetEnv(const char* name, ZnStringRef value) override;
  bool GetEnv(const char* name, ZnStringRef* r_value) override;
  int32_t GetLastSystemError() override;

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

  bool WaitForSockets(double seconds, const int* extra_descriptors, uint32_t extra_count,
                      uint32_t* r_ready) override;
  void DoAlternateLanguage(ZnStringRef script, ZnStringRef language) override;
  bool ListAlternateLanguages(ZnStringRef* r_list) override;
  bool GetDNSServers(ZnStringRef* r_list) override;
  void ShowMessageDialog(ZnStringRef title, ZnStringRef message) override;
  bool GetLocaleFormats(ZnDateLocale* r_locale) override;

  int32_t GetErrno() override { return errno_; }
  void SetErrno(int32_t error) override { errno_ = error; }

  uint32_t ConvertCharset(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                          uint32_t from_charset, uint32_t to_charset) override;
  bool ConvertCodePage(uint32_t code_page, const void* input, uint32_t length, void* r_output, uint32_t* x_size,
                       uint32_t* r_produced) override;

  void* LoadLibrary(ZnStringRef path) override;
  void* ResolveSymbol(void* library, const char* name) override;
  void UnloadLibrary(void* library) override;

  // The clock's resynchronisation (the Windows service's).
  void ResyncTime();

 private:
  int32_t errno_ = 0;
  ZnWin32ServiceObject service_;
  ZnWin32Clock clock_;
};

// The version word of the system: major × 256 + minor. This platform
// answers the newest Windows version, so that every test of it takes its
// newest road.
constexpr uint32_t kZnWin32OSVersion = 0x0A00;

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

// The NameServer value's addresses: divided at every line feed, space and
// comma (two separators in a row give an empty item), the text after the
// last separator added when there is any; one per line.
std::string ZnWin32SplitNameServers(const std::string& text);

// The elevated helper's main (the process entry's, for a command line of
// "-elevated-slave" and eight hexadecimal digits): 0 whatever happened.
int32_t ZnWin32ElevatedSlaveMain(const char* argument);

// The registry type of a type name (without regard to case); a missing or
// unknown name is a string (1).
uint32_t ZnWin32RegistryTypeOfName(const char* name);

// The system's date and time pictures in the engine's picture language.
std::u16string ZnLocaleConvertDatePicture(const std::u16string& picture);
std::u16string ZnLocaleConvertTimePicture(const std::u16string& picture);

// The sockets of this platform, and their end at engine shutdown (every
// socket closed, the resolver's workers stopped).
class ZnSecurityServices;
class ZnSocketServices;
ZnSocketServices* ZnWin32Sockets();
// The ciphers and RSA over the program's OpenSSL.
ZnSecurityServices* ZnWin32Security();
void ZnWin32SocketsShutDown();
