// The engine's side of the system services: the one system object and its
// making, the forwarders (ZnS + noun + verb) through which every other part
// of the engine calls it, the open-file and open-process tables, the
// whole-file helpers and the wait between polls of a child process.
//
// Paths given to the forwarders are engine paths (forward slashes); each
// helper resolves the path (ZnSPathResolve), converts it to native form and
// calls the interface. Without a system object (a program that registered
// no platform) the forwarders fail.
#pragma once

#include <atomic>
#include <cstdint>

#include "engine/stream_handle.h"
#include "engine/system_interface.h"
#include "foundation/api.h"

// ---- The system object ------------------------------------------------------------------

// Makes the instance (when there is none, through the platform's hooks,
// system_services_hooks.h) and initialises it. True also without a
// platform: the engine then runs without system services.
bool ZnSSystemEnsureInitialized();
// Closes the open files, ends the started processes and finalises the
// instance. The instance itself lives on (it is made once per run): a later
// ZnSSystemEnsureInitialized starts it again.
void ZnSSystemFinalize();
extern ZnSystemInterface* Znsystem;

// The standard stream handles, made by the system's start-up (null when a
// stream is not open).
extern ZnSystemFileHandle* Znstdinhandle;
extern ZnSystemFileHandle* Znstdouthandle;
extern ZnSystemFileHandle* Znstderrhandle;

// Set by the alarm's timer (SetAlarm) on its own thread; whoever polls for
// an interrupt clears it.
extern std::atomic<uint8_t> Znalarmfired;

// ---- Plain forwarders ---------------------------------------------------------------------

uint32_t ZnSProcessGetId();
// The engine clock (the system object's; the wall clock without one).
double ZnSTimeGetCurrent();
bool ZnSEnvironmentGetVariable(const char* name, ZnStringRef* r_value);
bool ZnSEnvironmentSetVariable(const char* name, ZnStringRef value);
bool ZnSEnvironmentUnsetVariable(const char* name);
void ZnSSleepFor(double seconds);
bool ZnSSystemGetVersion(ZnStringRef* r_version);
bool ZnSSystemGetMachine(ZnStringRef* r_machine);
bool ZnSSystemGetProcessor(ZnNameRef* r_processor);
bool ZnSSystemGetAddress(ZnStringRef* r_address);
int32_t ZnSSystemGetLastError();
void ZnSAlternateLanguageRun(ZnStringRef script, ZnStringRef language);
bool ZnSAlternateLanguageList(ZnStringRef* r_list);
bool ZnSDnsServersList(ZnStringRef* r_list);
void ZnSMessageDialogShow(ZnStringRef title, ZnStringRef message);
bool ZnSLocaleGetSystemFormats(ZnDateLocale* r_locale);
bool ZnSTextConvertCodePage(uint32_t code_page, const void* input, uint32_t length, void* r_output,
                            uint32_t* x_size, uint32_t* r_produced);
// The wait of the screen: the sockets' and the extra descriptors' (a poll
// of the extra descriptors alone without a system object).
bool ZnSSocketsWait(double seconds, const int* extra_descriptors, uint32_t extra_count, uint32_t* r_ready);

// ---- Service forwarders (the Windows services, service 1) --------------------------------------

// Without the service the error text is "not supported".
bool ZnSRegistryQuery(ZnStringRef key, ZnValueRef* r_value, ZnStringRef* r_type, const char** r_error);
bool ZnSRegistrySet(ZnStringRef key, ZnValueRef value, uint32_t type, const char** r_error);
bool ZnSRegistryDelete(ZnStringRef key, const char** r_error);
bool ZnSRegistryList(ZnStringRef key, ZnStringRef* r_list, const char** r_error);
// False without the service.
bool ZnSRegistryCanDeleteKey(ZnStringRef key);
// Without the service the reply is "not supported", an error.
bool ZnSMciSendString(ZnStringRef command, ZnStringRef* r_reply, bool* r_error);
void ZnSTimeResync();
void ZnSErrnoSet(int32_t error);
int32_t ZnSErrnoGet();
uint32_t ZnSFileSetUMask(uint32_t mask);
// The mask, without changing it.
uint32_t ZnSFileGetUMask();
double ZnSDiskGetFreeSpace();
bool ZnSDrivesList(ZnStringRef* r_list);
bool ZnSDriverNamesList(ZnStringRef* r_list);
bool ZnSFileGetTemporaryName(ZnStringRef* r_path);
bool ZnSIsATTY(int32_t descriptor);
// The running program's path in engine form (the empty string when it
// cannot be had).
bool ZnSEngineGetExecutablePath(ZnStringRef* r_path);

// ---- Paths, files and folders (engine paths) ------------------------------------------------

bool ZnSPathToNative(ZnStringRef path, ZnStringRef* r_native);
bool ZnSPathFromNative(ZnStringRef native, ZnStringRef* r_path);
// The absolute engine path, with "/./", doubled slashes and "x/.." folded.
bool ZnSPathResolve(ZnStringRef path, ZnStringRef* r_absolute);
// A file (file flag) or a folder at the path; the empty path is neither.
bool ZnSPathExists(ZnStringRef path, bool file);
bool ZnSFileIsFolderOrReadOnly(ZnStringRef path);
bool ZnSFolderCreate(ZnStringRef path);
bool ZnSFolderDelete(ZnStringRef path);
bool ZnSFileDeleteAtPath(ZnStringRef path);
bool ZnSFileRename(ZnStringRef from, ZnStringRef to);
bool ZnSFileBackup(ZnStringRef from, ZnStringRef to);
bool ZnSFileUnbackup(ZnStringRef from, ZnStringRef to);
bool ZnSShortcutCreate(ZnStringRef target, ZnStringRef shortcut);
bool ZnSShortcutResolve(ZnStringRef shortcut, ZnStringRef* r_target, const char** r_failure);
// The current folder; the empty string when it cannot be read.
void ZnSFolderGetCurrent(ZnStringRef* r_path);
bool ZnSFolderSetCurrent(ZnStringRef path);
bool ZnSFolderGetSpecial(ZnStringRef name, ZnStringRef* r_path);
bool ZnSPathGetLong(ZnStringRef path, ZnStringRef* r_long);
bool ZnSPathGetShort(ZnStringRef path, ZnStringRef* r_short);
// The entries of the folder (null: the current one) as lines: names, or
// detailed lines "name,size,,created,modified,accessed,,,,permissions,"
// (the name NFC-normalised and URL-encoded from its native bytes). Folder
// listings begin with ".."; the system's own ".." is never listed twice.
bool ZnSFolderList(ZnStringRef folder, bool files, bool detailed, ZnStringRef* r_list);
// The file's text encoding from its byte-order mark (native when there is
// none, and for anything that is not a regular file).
uint32_t ZnSFileDetectEncoding(ZnStringRef path);
bool ZnSFileChangePermissions(ZnStringRef path, uint32_t mode);
// Carries a file's attributes other than its permissions over to another
// file: this system has no such attributes, so there is nothing to carry.
void ZnSFileCopyAttributes(ZnStringRef old_path, ZnStringRef new_path);

// ---- Stream handles over files ---------------------------------------------------------------

// Opens the file at the engine path in a mode of system_interface.h.
// Append moves to the end; otherwise a start offset other than 0 is moved
// to. The failure text, when the system gives one, goes to *r_failure
// (which may be null).
bool ZnSFileOpen(ZnStringRef path, uint32_t mode, bool map_if_read_only, bool force_map, uint32_t start_offset,
                 ZnSystemFileHandle** r_handle, const char** r_failure = nullptr);
// The stack-file layer's form: read (0) or write (1), no mapping.
inline bool ZnSFileOpen(ZnStringRef path, uint32_t mode, ZnSystemFileHandle** r_handle) {
  return ZnSFileOpen(path, mode, false, false, 0, r_handle);
}

// ---- Whole files --------------------------------------------------------------------------

// Each refuses with "can't open file" while the secure mode forbids disk
// access, and answers false with the failure text ("can't open file",
// "error reading file", "error writing file") in *r_failure.
// The bytes of the file.
bool ZnSFileReadAllData(ZnStringRef path, ZnDataRef* r_data, const char** r_failure);
// The file's text: a byte-order mark picks the encoding (native without
// one) and every line ending becomes a line feed.
bool ZnSFileReadAllText(ZnStringRef path, ZnStringRef* r_text, const char** r_failure);
// The text as native characters, every line feed written as return and
// line feed; the bytes as they are. The file is created or emptied.
bool ZnSFileWriteAllText(ZnStringRef path, ZnStringRef text, const char** r_failure);
bool ZnSFileWriteAllData(ZnStringRef path, ZnDataRef data, const char** r_failure);
// The named file's resource fork: files have none on this platform, so the
// write fails with "not supported".
bool ZnSFileWriteResourceFork(ZnStringRef path, ZnDataRef data, const char** r_failure);
// The text of a text file's bytes, as ZnSFileReadAllText makes it: the
// byte-order mark picks the encoding, every line ending becomes a line
// feed. False when memory runs out (error pending).
bool ZnSTextDecodeFileBytes(const uint8_t* bytes, uint32_t count, ZnStringRef* r_text);

// ---- The open-file table ------------------------------------------------------------------

struct ZnOpenFileRecord {
  ZnNameRef name = nullptr;
  uint32_t mode = 0;
  uint32_t encoding = 0;
  ZnSystemFileHandle* read = nullptr;
  ZnSystemFileHandle* write = nullptr;
  // A code point that a read of characters took beyond its last one and
  // keeps for the next read (-1 none).
  int32_t pending = -1;
};

uint32_t ZnOpenFileTableCount();
ZnOpenFileRecord& ZnOpenFileTableAt(uint32_t index);
// The newest record of the name (case matters).
bool ZnOpenFileTableFind(ZnNameRef name, uint32_t* r_index);
// Appends the record (its name is retained; the handles pass to the table).
bool ZnOpenFileTableAdd(const ZnOpenFileRecord& record);
// Closes the record's read handle, or its write handle when it has none,
// and removes it. False when no record has the name.
bool ZnOpenFileTableClose(ZnNameRef name);
// Closes every record (engine shutdown).
void ZnOpenFileTableCloseAll();

// ---- The open-process table ---------------------------------------------------------------

struct ZnOpenProcessRecord {
  ZnNameRef name = nullptr;
  // The script's open mode: 0 append, 1 neither, 3 read, 4 write, 5 update.
  uint32_t mode = 0;
  uint32_t encoding = 0;
  // The parent's end of the child's output, and of its input.
  ZnSystemFileHandle* read = nullptr;
  ZnSystemFileHandle* write = nullptr;
  // 0 once the process has ended or was given up.
  uint32_t process_id = 0;
  int32_t exit_code = 0;
  // What the platform keeps of the process (null once it has ended).
  void* platform = nullptr;
  // As in the open-file record.
  int32_t pending = -1;
};

uint32_t ZnProcessTableCount();
ZnOpenProcessRecord& ZnProcessTableAt(uint32_t index);
// Appends a record (name retained, handles taken over).
bool ZnProcessTableAdd(const ZnOpenProcessRecord& record);
// Removes the record: its handles are closed, its name released.
void ZnProcessTableRemove(uint32_t index);
// Checks the processes, then removes every record whose process has ended
// and which has nothing left to read.
void ZnProcessTablePurgeFinished();
// The newest record of the name (case matters), after purging.
bool ZnProcessTableFind(ZnNameRef name, uint32_t* r_index);

// Processes through the system object.
bool ZnSProcessStart(ZnNameRef name, ZnStringRef arguments, uint32_t mode, bool elevated, const char** r_failure);
void ZnSProcessClose(uint32_t index);
void ZnSProcessesCheck();
bool ZnSProcessKill(uint32_t process_id, int32_t signal);
void ZnSProcessAbandon(uint32_t index);
void ZnSProcessesKillAll();
// The shell command's output and exit code; false when it cannot run.
bool ZnSShell(ZnStringRef command, ZnDataRef* r_output, int32_t* r_exit_code, bool* r_aborted);
const char* ZnSLaunchDocument(ZnStringRef document);
const char* ZnSLaunchUrl(ZnStringRef url);

// ---- Character sets and native libraries ---------------------------------------------------

// Through the system object (0 bytes, and no library, without one).
uint32_t ZnSCharsetConvert(const void* source, uint32_t length, void* r_destination, uint32_t capacity,
                           uint32_t from_charset, uint32_t to_charset);
void* ZnSLibraryLoad(ZnStringRef path);
void* ZnSLibraryResolveSymbol(void* library, const char* name);
void ZnSLibraryUnload(void* library);

// ---- Waiting ------------------------------------------------------------------------------

// Waits the seconds between two polls of a process or a shell command,
// letting notifications from other threads run; true when the wait was
// aborted (the engine is quitting or the user interrupted).
bool ZnSWait(double seconds);
