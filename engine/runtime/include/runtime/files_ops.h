// The Files module: stream input and output for files, drivers, processes
// and the standard streams; files, folders, processes and the shell; URL
// reads of local files; and the module's global properties. Each operation
// follows the calling shape of runtime_frame.h: failures of the platform
// are result texts, script-level failures numbered errors.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "foundation/api.h"

// Open modes of the open command.
enum : uint32_t {
  kZnFilesModeAppend = 0,
  kZnFilesModeNeither = 1,
  kZnFilesModeRead = 3,
  kZnFilesModeWrite = 4,
  kZnFilesModeUpdate = 5,
};

// Time units of the read command's time-out (keyword ids).
enum : uint32_t {
  kZnFilesTimeMilliseconds = 129,
  kZnFilesTimeTicks = 236,
};

// Errors of the module.
enum : uint16_t {
  kZnExecErrorFilesSeekFailed = 522,
  kZnExecErrorFilesSeekNotOpen = 523,
  kZnExecErrorFilesNotANumber = 222,
  kZnExecErrorFilesInterrupted = 470,
  kZnExecErrorFilesKillInterrupted = 538,
  kZnExecErrorFilesShellFailed = 539,
  kZnExecErrorFilesShellForbidden = 541,
};

// ---- Opening and closing --------------------------------------------------------------

void ZnFilesExecOpenFile(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding);
void ZnFilesExecOpenDriver(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding);
void ZnFilesExecOpenProcess(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding);
void ZnFilesExecOpenElevatedProcess(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding);
void ZnFilesExecCloseFile(ZnExecContext& context, ZnNameRef name);
void ZnFilesExecCloseDriver(ZnExecContext& context, ZnNameRef name);
void ZnFilesExecCloseProcess(ZnExecContext& context, ZnNameRef name);

// ---- Reading (into "it") --------------------------------------------------------------

// The time-out and its unit end every read's arguments; positions are byte
// offsets from the start (At) or back from the end (AtEnd, 0 or negative).
void ZnFilesExecReadFromFileOrDriverFor(ZnExecContext& context, bool driver, ZnNameRef name, uint32_t count,
                                        uint32_t unit, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverUntil(ZnExecContext& context, bool driver, ZnNameRef name, ZnStringRef sentinel,
                                          double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtFor(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                          uint32_t count, uint32_t unit, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtUntil(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                            ZnStringRef sentinel, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtEndFor(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                             uint32_t count, uint32_t unit, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtEndUntil(ZnExecContext& context, bool driver, ZnNameRef name,
                                               int64_t position, ZnStringRef sentinel, double timeout,
                                               uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtEndForLegacy(ZnExecContext& context, bool driver, ZnNameRef name,
                                                   uint32_t count, uint32_t unit, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromFileOrDriverAtEndUntilLegacy(ZnExecContext& context, bool driver, ZnNameRef name,
                                                     ZnStringRef sentinel, double timeout, uint32_t time_unit);
void ZnFilesExecReadFromProcessFor(ZnExecContext& context, ZnNameRef name, uint32_t count, uint32_t unit,
                                   double timeout, uint32_t time_unit);
void ZnFilesExecReadFromProcessUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef sentinel, double timeout,
                                     uint32_t time_unit);
void ZnFilesExecReadFromStdinFor(ZnExecContext& context, uint32_t count, uint32_t unit, double timeout,
                                 uint32_t time_unit);
void ZnFilesExecReadFromStdinUntil(ZnExecContext& context, ZnStringRef sentinel, double timeout, uint32_t time_unit);

// ---- Writing -----------------------------------------------------------------------------

void ZnFilesExecWriteToFileOrDriver(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit);
// A negative position counts back from the end.
void ZnFilesExecWriteToFileOrDriverAt(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit,
                                      int64_t position);
void ZnFilesExecWriteToFileOrDriverAtEnd(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit);
void ZnFilesExecWriteToFileOrDriverAtEndLegacy(ZnExecContext& context, ZnNameRef name, ZnStringRef text,
                                               uint32_t unit);
void ZnFilesExecWriteToProcess(ZnExecContext& context, ZnNameRef name, ZnStringRef text, uint32_t unit);
// Text goes out as UTF-8, data as its bytes.
void ZnFilesExecWriteToStdout(ZnExecContext& context, ZnValueRef text, uint32_t unit);
void ZnFilesExecWriteToStderr(ZnExecContext& context, ZnValueRef text, uint32_t unit);

// ---- Positioning ---------------------------------------------------------------------------

void ZnFilesExecSeekToEofInFile(ZnExecContext& context, ZnNameRef name);
void ZnFilesExecSeekToEofInFileLegacy(ZnExecContext& context, ZnNameRef name);
// A negative position counts back from the end.
void ZnFilesExecSeekAbsoluteInFile(ZnExecContext& context, ZnNameRef name, int64_t position);
void ZnFilesExecSeekRelativeInFile(ZnExecContext& context, ZnNameRef name, int64_t offset);

// ---- Tests and facts -------------------------------------------------------------------------

void ZnFilesEvalThereIsAFile(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsNotAFile(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsNotAFolder(ZnExecContext& context, ZnStringRef path, bool* r_result);
void ZnFilesEvalThereIsAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result);
void ZnFilesEvalThereIsNotAProcess(ZnExecContext& context, ZnStringRef name, bool* r_result);
void ZnFilesEvalDiskSpace(ZnExecContext& context, double* r_bytes);
void ZnFilesEvalDrives(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalDriverNames(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalTempName(ZnExecContext& context, ZnStringRef* r_path);

// The registry (files_registry.cpp): error 682 when the secure mode forbids
// reading (query, list) or writing (set, delete); a refusal of the registry
// becomes the result, and the value is then empty (or false).
void ZnFilesEvalQueryRegistry(ZnExecContext& context, ZnStringRef key, ZnValueRef* r_value);
void ZnFilesEvalQueryRegistryWithType(ZnExecContext& context, ZnStringRef key, ZnValueRef* r_value,
                                      ZnStringRef* r_type);
void ZnFilesEvalListRegistry(ZnExecContext& context, ZnValueRef key, ZnValueRef* r_list);
// A missing or unknown type name writes a string.
void ZnFilesEvalSetRegistry(ZnExecContext& context, ZnStringRef key, ZnStringRef value, bool* r_set);
void ZnFilesEvalSetRegistryWithType(ZnExecContext& context, ZnStringRef key, ZnStringRef value, ZnStringRef type_name,
                                    bool* r_set);
void ZnFilesEvalDeleteRegistry(ZnExecContext& context, ZnValueRef key, bool* r_deleted);

// Resource forks (files_resources.cpp): error 679 when the secure mode
// forbids disk access; with no resource service on this system the value
// is empty and the result "not supported".
void ZnFilesEvalGetResource(ZnExecContext& context, ZnStringRef file, ZnStringRef type, ZnStringRef id_or_name,
                            ZnStringRef* r_value);
void ZnFilesEvalGetResources(ZnExecContext& context, ZnStringRef file, ZnStringRef* r_list);
void ZnFilesEvalGetResourcesWithType(ZnExecContext& context, ZnStringRef file, ZnStringRef type, ZnStringRef* r_list);
void ZnFilesEvalSetResource(ZnExecContext& context, ZnStringRef file, ZnStringRef type, ZnStringRef id,
                            ZnStringRef name, ZnStringRef flags, ZnStringRef data, ZnStringRef* r_value);
void ZnFilesEvalCopyResource(ZnExecContext& context, ZnStringRef source, ZnStringRef destination, ZnStringRef type,
                             ZnStringRef name, ZnStringRef* r_value);
void ZnFilesEvalCopyResourceWithNewId(ZnExecContext& context, ZnStringRef source, ZnStringRef destination,
                                      ZnStringRef type, ZnStringRef name, ZnStringRef new_id, ZnStringRef* r_value);
void ZnFilesEvalDeleteResource(ZnExecContext& context, ZnStringRef file, ZnStringRef type, ZnStringRef id_or_name,
                               ZnStringRef* r_value);
void ZnFilesEvalProcessId(ZnExecContext& context, int32_t* r_id);
void ZnFilesEvalOpenFiles(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalOpenProcesses(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalOpenProcessesIds(ZnExecContext& context, ZnStringRef* r_list);

// ---- Listings ----------------------------------------------------------------------------------

void ZnFilesEvalFiles(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalFilesOfDirectory(ZnExecContext& context, ZnStringRef folder, ZnStringRef* r_list);
void ZnFilesEvalFolders(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesEvalDirectoriesOfDirectory(ZnExecContext& context, ZnStringRef folder, ZnStringRef* r_list);
// The detailed listings of the current folder (the "detailed files" and
// "detailed folders" properties).
void ZnFilesGetDetailedFiles(ZnExecContext& context, ZnStringRef* r_list);
void ZnFilesGetDetailedFolders(ZnExecContext& context, ZnStringRef* r_list);

// ---- Creating, deleting, renaming ----------------------------------------------------------------

void ZnFilesExecCreateFolder(ZnExecContext& context, ZnStringRef path);
void ZnFilesExecCreateAlias(ZnExecContext& context, ZnStringRef alias, ZnStringRef target);
void ZnFilesEvalAliasReference(ZnExecContext& context, ZnStringRef alias, ZnStringRef* r_target);
void ZnFilesExecDeleteFile(ZnExecContext& context, ZnStringRef path);
void ZnFilesExecRename(ZnExecContext& context, ZnStringRef from, ZnStringRef to);

// ---- Paths and special folders -----------------------------------------------------------------

void ZnFilesEvalSpecialFolderPath(ZnExecContext& context, ZnStringRef name, ZnStringRef* r_path);
void ZnFilesEvalLongFilePath(ZnExecContext& context, ZnStringRef path, ZnStringRef* r_path);
void ZnFilesEvalShortFilePath(ZnExecContext& context, ZnStringRef path, ZnStringRef* r_path);
void ZnFilesGetEngineFolder(ZnExecContext& context, ZnStringRef* r_path);
void ZnFilesGetHomeFolder(ZnExecContext& context, ZnStringRef* r_path);
void ZnFilesGetDocumentsFolder(ZnExecContext& context, ZnStringRef* r_path);
void ZnFilesGetDesktopFolder(ZnExecContext& context, ZnStringRef* r_path);
void ZnFilesGetTemporaryFolder(ZnExecContext& context, ZnStringRef* r_path);
// "defaultfolder".
void ZnFilesGetCurrentFolder(ZnExecContext& context, ZnStringRef* r_path);
void ZnFilesSetCurrentFolder(ZnExecContext& context, ZnStringRef path);

// ---- Processes and commands ----------------------------------------------------------------------

void ZnFilesExecLaunchDocument(ZnExecContext& context, ZnStringRef document);
// The document may be null.
void ZnFilesExecLaunchApp(ZnExecContext& context, ZnNameRef application, ZnStringRef document);
void ZnFilesExecLaunchUrl(ZnExecContext& context, ZnStringRef url);
void ZnFilesEvalShell(ZnExecContext& context, ZnStringRef command, ZnStringRef* r_output);
// The signal may be null (15).
void ZnFilesExecKillProcess(ZnExecContext& context, ZnNameRef name, ZnStringRef signal);

// ---- Global properties ------------------------------------------------------------------------------

void ZnFilesGetUMask(ZnExecContext& context, uint32_t* r_mask);
void ZnFilesSetUMask(ZnExecContext& context, uint32_t mask);
void ZnFilesGetFileType(ZnExecContext& context, ZnStringRef* r_type);
void ZnFilesSetFileType(ZnExecContext& context, ZnStringRef type);
void ZnFilesGetSerialControlString(ZnExecContext& context, ZnStringRef* r_control);
void ZnFilesSetSerialControlString(ZnExecContext& context, ZnStringRef control);
void ZnFilesGetHideConsoleWindows(ZnExecContext& context, bool* r_hide);
void ZnFilesSetHideConsoleWindows(ZnExecContext& context, bool hide);
void ZnFilesGetShellCommand(ZnExecContext& context, ZnStringRef* r_command);
void ZnFilesSetShellCommand(ZnExecContext& context, ZnStringRef command);

// ---- URL reads --------------------------------------------------------------------------------------

// The value of a URL container: "file:" a text file, "binfile:" its bytes,
// "resfile:" its resource fork (none here); any other URL with a scheme is
// offered to the scripts as "getURL" and the value is the URL result
// variable's; anything else is refused in the result. Always a value (empty
// when nothing was read).
void ZnEngineFetchUrl(ZnExecContext& context, ZnStringRef url, ZnValueRef* r_value);
