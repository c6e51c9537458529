// The system-services interface: how the engine reaches the operating
// system for files, folders, paths, stream handles, processes, shell
// commands, character sets and native libraries. One implementation exists
// per platform (the platform installs its maker before the engine starts,
// see system_services_hooks.h); engine
// initialisation makes the one instance, Znsystem. Nothing but the
// forwarders of system_services.h calls it.
//
// Paths given to the operations are native paths (PathToNative), strings
// are foundation strings, out parameters receive new references. An
// operation that fails answers false and stores the system's error number
// (ZnSErrnoSet); where scripts see a failure text, the operation hands it
// back through r_failure (a constant text) and the caller puts it into the
// result.
#pragma once

#include <cstdint>

#include "engine/date_time.h"
#include "engine/stream_handle.h"
#include "foundation/api.h"

// One entry of a folder listing.
struct ZnFolderEntry {
  ZnStringRef name;
  uint64_t size;
  // Seconds since 1970, kept to 32 bits.
  int32_t creation_time;
  int32_t modification_time;
  int32_t access_time;
  // 0555 for a read-only entry, else 0777.
  uint32_t permissions;
  bool is_folder;
};
// Called once per entry; its answer is not looked at.
using ZnFolderEntryCallback = bool (*)(void* context, const ZnFolderEntry& entry);

// Open modes of OpenFileOrDevice.
enum : uint32_t {
  kZnSFileModeRead = 0,
  // Creates the file, or empties it when it exists.
  kZnSFileModeWrite = 1,
  // Read and write; created when missing.
  kZnSFileModeUpdate = 2,
  // Write; created when missing; ZnSFileOpen moves to the end.
  kZnSFileModeAppend = 3,
  // Read and write; created, or emptied when it exists.
  kZnSFileModeReadWriteNew = 4,
};

// The standard streams of OpenStdHandle.
enum : int32_t {
  kZnStdInput = -10,
  kZnStdOutput = -11,
  kZnStdError = -12,
};

// The Windows services, service 1 of GetService: the registry, media
// control strings and the clock's resynchronisation. Registry key paths
// read root, "\\", key path, "\\", value name; an operation that ran but
// was refused hands its text back through r_error (a constant text: "bad
// key", "can't find key", ...; null when none), and answers false only when
// it could not run at all (a path it cannot split, a value of the wrong
// kind for the type, no memory).
class ZnWin32Service {
 public:
  ZnWin32Service() = default;
  ZnWin32Service(const ZnWin32Service&) = delete;
  ZnWin32Service& operator=(const ZnWin32Service&) = delete;
  virtual ~ZnWin32Service() = default;

  // The reply of a media control command, or the error's text with
  // *r_error set.
  virtual bool SendMciCommand(ZnStringRef command, ZnStringRef* r_reply, bool* r_error) = 0;
  // The value (a string, or data for the binary types; null when it has
  // no bytes) and its type name.
  virtual bool QueryRegistry(ZnStringRef key, ZnValueRef* r_value, ZnStringRef* r_type, const char** r_error) = 0;
  // Writes the value (a string for the text types, data for the others;
  // the empty string deletes the value) with that type number.
  virtual bool SetRegistry(ZnStringRef key, ZnValueRef value, uint32_t type, const char** r_error) = 0;
  // Deletes the key (root, "\\", key path) with everything under it.
  virtual bool DeleteRegistry(ZnStringRef key, const char** r_error) = 0;
  // The names of the key's subkeys, one per line.
  virtual bool ListRegistry(ZnStringRef key, ZnStringRef* r_list, const char** r_error) = 0;
  // Whether this process could delete the key (root, "\\", key path): it
  // does not exist, or it may be deleted.
  virtual bool CanDeleteKey(ZnStringRef key) = 0;
  // Takes a fresh wall-clock reading as the base of the clock.
  virtual void ResyncTime() = 0;
};

class ZnSystemInterface {
 public:
  ZnSystemInterface() = default;
  ZnSystemInterface(const ZnSystemInterface&) = delete;
  ZnSystemInterface& operator=(const ZnSystemInterface&) = delete;
  virtual ~ZnSystemInterface() = default;

  // The optional service of that number: 1 gives the Windows services;
  // every other number none.
  virtual ZnWin32Service* GetService(int32_t number) = 0;

  // Start-up (opens the standard handles, sets the shell command) and
  // shutdown.
  virtual bool Initialize() = 0;
  virtual void Finalize() = 0;
  virtual uint32_t GetOwnProcessId() = 0;

  // The clock: seconds since 1970, running on the system's millisecond
  // tick from the last wall-clock reading.
  virtual double GetClockTime() = 0;
  // The system's version, machine and processor names, and the address
  // ("host:engine path", "unknown" when sockets cannot start).
  virtual bool GetSystemVersion(ZnStringRef* r_version) = 0;
  virtual bool GetMachine(ZnStringRef* r_machine) = 0;
  virtual bool GetProcessor(ZnNameRef* r_processor) = 0;
  virtual bool GetAddress(ZnStringRef* r_address) = 0;
  // The interrupt alarm: a periodic timer that sets Znalarmfired (0 stops
  // it; a second period while one runs changes nothing). Nothing happens
  // without a user interface.
  virtual void SetAlarm(double seconds) = 0;
  // Sleeps the seconds (whole milliseconds) without looking at anything.
  virtual void SleepFor(double seconds) = 0;
  // Sets the process environment variable (UTF-8), removing it for a null
  // value.
  virtual bool SetEnv(const char* name, ZnStringRef value) = 0;
  // The process environment variable's value (UTF-8 decoded); false when it
  // is not set, or cannot be read, with no error left pending.
  virtual bool GetEnv(const char* name, ZnStringRef* r_value) = 0;
  // The calling thread's last error of the layer below.
  virtual int32_t GetLastSystemError() = 0;

  // Files and folders.
  virtual bool CreateFolder(ZnStringRef path) = 0;
  // An empty folder (or a link to one: the link goes).
  virtual bool DeleteFolder(ZnStringRef path) = 0;
  virtual bool RemoveFile(ZnStringRef path) = 0;
  // Moves a file or folder, copying across volumes; never replaces.
  virtual bool RenameFile(ZnStringRef from, ZnStringRef to) = 0;
  virtual bool BackupFile(ZnStringRef from, ZnStringRef to) = 0;
  virtual bool UnbackupFile(ZnStringRef from, ZnStringRef to) = 0;
  virtual bool CreateShortcut(ZnStringRef target, ZnStringRef shortcut) = 0;
  // The target in engine form; "can't get" as failure text.
  virtual bool ResolveShortcut(ZnStringRef shortcut, ZnStringRef* r_target, const char** r_failure) = 0;
  virtual bool GetCurrentFolder(ZnStringRef* r_path) = 0;
  virtual bool SetCurrentFolder(ZnStringRef path) = 0;
  // The special folder of that name (native form); the empty string for an
  // unknown name or a folder that does not exist.
  virtual bool GetSpecialFolder(ZnStringRef name, ZnStringRef* r_path) = 0;
  virtual double GetFreeDiskSpace() = 0;
  virtual bool ListDriverNames(ZnStringRef* r_list) = 0;
  virtual bool ListDrives(ZnStringRef* r_list) = 0;
  virtual bool FileExists(ZnStringRef path) = 0;
  virtual bool FolderExists(ZnStringRef path) = 0;
  virtual bool IsFolderOrReadOnly(ZnStringRef path) = 0;
  // Sets the file's permission bits (the low nine of the mode).
  virtual bool ChangePermissions(ZnStringRef path, uint32_t mode) = 0;
  // The file-creation mask: set (answering the previous one), and read
  // without changing it.
  virtual uint32_t SetUMask(uint32_t mask) = 0;
  virtual uint32_t GetUMask() = 0;
  // The file's text encoding from its byte-order mark (ZnSTextDetectBOM);
  // native for anything that is not a regular file, which is never opened.
  virtual uint32_t DetectFileEncoding(ZnStringRef path) = 0;

  // Stream handles.
  virtual ZnSystemFileHandle* OpenFileOrDevice(ZnStringRef path, uint32_t mode, bool map,
                                               const char** r_failure) = 0;
  virtual ZnSystemFileHandle* OpenStdHandle(int32_t which) = 0;
  virtual bool IsATTY(int32_t descriptor) = 0;

  virtual bool GetTemporaryFileName(ZnStringRef* r_path) = 0;
  // A null folder lists the current one.
  virtual bool ListFolderEntries(ZnStringRef folder, ZnFolderEntryCallback callback, void* context) = 0;
  virtual bool GetExecutablePath(ZnStringRef* r_path) = 0;

  // Paths.
  virtual bool PathToNative(ZnStringRef path, ZnStringRef* r_native) = 0;
  virtual bool PathFromNative(ZnStringRef native, ZnStringRef* r_path) = 0;
  virtual bool ResolvePath(ZnStringRef path, ZnStringRef* r_absolute) = 0;
  virtual bool GetLongFilePath(ZnStringRef path, ZnStringRef* r_long) = 0;
  virtual bool GetShortFilePath(ZnStringRef path, ZnStringRef* r_short) = 0;

  // Processes (the open-process table of system_services.h).
  // Runs the command through the shell command; its output and exit code.
  // False when the command cannot run (and, with *r_aborted, when the user
  // aborted the wait).
  virtual bool Shell(ZnStringRef command, ZnDataRef* r_output, int32_t* r_exit_code, bool* r_aborted) = 0;
  virtual void CheckProcesses() = 0;
  // Starts the process and adds its record; "not opened" or "access
  // denied" as failure text.
  virtual bool StartProcess(ZnNameRef name, ZnStringRef arguments, uint32_t mode, bool elevated,
                            const char** r_failure) = 0;
  // Closes the record's handles; the record stays until it is purged.
  virtual void CloseProcess(uint32_t index) = 0;
  // Sends the signal to the process of that id, when a record has it.
  virtual bool KillProcess(uint32_t process_id, int32_t signal) = 0;
  // Stops waiting for the record's process: its id becomes 0 and it is
  // reaped when it ends.
  virtual void AbandonProcess(uint32_t index) = 0;
  virtual void KillAllProcesses() = 0;
  // Opens the document or URL with its associated program; null on
  // success, else the failure text (empty: the result stays as it was).
  virtual const char* LaunchDocument(ZnStringRef document) = 0;
  virtual const char* LaunchUrl(ZnStringRef url) = 0;

  // Waits up to the seconds for the sockets and for the extra descriptors
  // (a -1 is skipped; the screen's wait passes the notify queue's wake),
  // handling what the sockets have; bit i of *r_ready is set when extra
  // descriptor i is readable (at most 32). True when a socket was handled.
  virtual bool WaitForSockets(double seconds, const int* extra_descriptors, uint32_t extra_count,
                              uint32_t* r_ready) = 0;

  // Other script languages: running a script of one (the result is set to
  // its answer, or to "alternate language not found" or "execution
  // error"), and their names, one per line.
  virtual void DoAlternateLanguage(ZnStringRef script, ZnStringRef language) = 0;
  virtual bool ListAlternateLanguages(ZnStringRef* r_list) = 0;
  // The DNS servers' addresses, one per line.
  virtual bool GetDNSServers(ZnStringRef* r_list) = 0;
  // A message with an OK button and no owner.
  virtual void ShowMessageDialog(ZnStringRef title, ZnStringRef message) = 0;
  // The user's day and month names, date and time formats and day-half
  // designators, in the date locale's layout (new strings).
  virtual bool GetLocaleFormats(ZnDateLocale* r_locale) = 0;

  // The system error number.
  virtual int32_t GetErrno() = 0;
  virtual void SetErrno(int32_t error) = 0;

  // Character sets: converts length bytes of text in one engine character
  // set into another (17 is Unicode as UTF-16 units), answering the bytes
  // written; a null destination or a capacity of 0 measures. A pair the
  // platform cannot convert gives nothing (0).
  virtual uint32_t ConvertCharset(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                                  uint32_t from_charset, uint32_t to_charset) = 0;

  // Text in a code page to UTF-16: from 0x10000 up the Windows code page
  // number + 0x10000; below, an engine text encoding (from 1024 the code
  // page number + 8976; below 1024 nothing is converted). *x_size holds the
  // output's capacity in bytes; too small, the answer is false with the
  // bytes needed in *x_size. The bytes produced go to *r_produced.
  virtual bool ConvertCodePage(uint32_t code_page, const void* input, uint32_t length, void* r_output,
                               uint32_t* x_size, uint32_t* r_produced) = 0;

  // Native libraries: loading one by path (one without "/" is left to the
  // system's library search), the address of one of its symbols, and
  // unloading it. Null when it does not load or the symbol is missing; a
  // null library finds no symbol and unloads nothing.
  virtual void* LoadLibrary(ZnStringRef path) = 0;
  virtual void* ResolveSymbol(void* library, const char* name) = 0;
  virtual void UnloadLibrary(void* library) = 0;
};

