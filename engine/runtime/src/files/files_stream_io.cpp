// Opening and closing files, drivers and processes, reading from them and
// from standard input into "it", and moving the position in files.
#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "files/files_buffered_handle.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "runtime/files_ops.h"
#include "runtime/files_stream_reader.h"
#include "script/exec_context_ops.h"

namespace {

// Carries out the script commands that open, close, read from and seek in files, drivers and
// processes, and read standard input. Files and drivers share one table of open entries and
// processes have another, both keyed by name. A read command packs its arguments into a request, a
// source function finds the handle and describes the stream, and one common step reads and stores
// the outcome in the result and "it". A character read too far waits between reads in a pending
// slot, -1 when empty: in the entry for named streams, here for standard input.
int32_t s_stdin_pending = -1;

// ---- Opening --------------------------------------------------------------------------

void OpenFileOrDriver(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding, bool driver) {
  // Access is checked before the table is touched, so a refused open leaves an earlier entry of
  // that name as it was. An open that fails later has already closed it.
  if (!ZnExecContextEnsureDiskAccessIsAllowed(context)) return;
  // Opening a name again replaces its entry.
  ZnOpenFileTableClose(name);
  ZnStringRef path = ZnNameGetString(name);
  // Only the generic text encoding is settled here, and before the open below; an explicit
  // encoding is kept. A driver gets native text, as detection works on a file's path.
  if (encoding == kZnFileEncodingText)
    encoding = driver ? kZnFileEncodingNative : ZnSFileDetectEncoding(path);
  uint32_t system_mode = 0;
  bool reads = false;
  bool writes = false;
  switch (mode) {
    case kZnFilesModeAppend:
      system_mode = kZnSFileModeAppend;
      writes = true;
      break;
    case kZnFilesModeRead:
      system_mode = kZnSFileModeRead;
      reads = true;
      break;
    case kZnFilesModeWrite:
      system_mode = kZnSFileModeWrite;
      writes = true;
      break;
    case kZnFilesModeUpdate:
      system_mode = kZnSFileModeUpdate;
      reads = writes = true;
      break;
    default:
      ZnResultSetToCString("can't open that file");
      return;
  }
  ZnSystemFileHandle* handle = nullptr;
  if (!ZnSFileOpen(path, system_mode, false, false, 0, &handle)) {
    ZnResultSetToCString("can't open that file");
    return;
  }
  // Files are read ahead; a device gives what it has when it is asked.
  if (!driver && (handle = ZnFilesBufferedHandleCreate(handle)) == nullptr) {
    ZnFilesFailed(context);
    return;
  }
  // In update mode both fields hold the same handle, so reads and writes share one position. In
  // the other modes one field stays null, and that null is how a read later learns that the entry
  // is not open for reading.
  ZnOpenFileRecord record;
  record.name = name;
  record.mode = mode;
  record.encoding = encoding;
  record.read = reads ? handle : nullptr;
  record.write = writes ? handle : nullptr;
  if (!ZnOpenFileTableAdd(record)) {
    // The table did not take the entry, so the handle is still owned here. It is closed once
    // through the local variable, since in update mode both fields of the record name it.
    ZnSHandleClose(handle);
    ZnFilesFailed(context);
  }
}

// Unlike a file, a name that is already open is refused and not replaced, so a running process is
// never dropped by opening it again.
void OpenProcess(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding, bool elevated) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  uint32_t index = 0;
  if (ZnProcessTableFind(name, &index)) {
    ZnResultSetToCString("process is already open");
    return;
  }
  const char* failure = nullptr;
  // The start enters the process in the table, so its entry has to be looked up by name again
  // afterwards to receive the encoding. When the start fails without giving a reason, the result
  // falls back to "not opened".
  if (!ZnSProcessStart(name, nullptr, mode, elevated, &failure)) {
    ZnResultSetToCString(failure != nullptr ? failure : "not opened");
    return;
  }
  // Without an encoding the process's output is read as the system's text
  // (UTF-8 here) and what is written to it as native text.
  if (ZnProcessTableFind(name, &index)) ZnProcessTableAt(index).encoding = encoding;
  ZnResultClear();
}

// ---- Reading --------------------------------------------------------------------------

double TimeoutInSeconds(double timeout, uint32_t time_unit) {
  // 500 milliseconds become 0.5 and 90 ticks, at 60 to the second, become 1.5. Any other unit is
  // taken as seconds already.
  if (time_unit == kZnFilesTimeMilliseconds) return timeout / 1000.0;
  if (time_unit == kZnFilesTimeTicks) return timeout / 60.0;
  return timeout;
}

// What the count or the terminator of one read is.
struct ReadRequest {
  // Chooses the reader: true stops at the sentinel and ignores unit, false counts units and
  // ignores sentinel.
  bool until;
  // Units to read, or for a terminator read the number of terminators to pass, which is 1 here.
  uint32_t count;
  uint32_t unit;
  // Borrowed from the caller and not retained, so the request must not outlive the command that
  // built it.
  ZnStringRef sentinel;
  // In seconds. Only a process is waited for; a file, driver or standard input that runs short
  // ends at once with "eof", however long the time-out.
  double timeout;
};

ReadRequest ForRequest(uint32_t count, uint32_t unit, double timeout, uint32_t time_unit) {
  return {false, count, unit, nullptr, TimeoutInSeconds(timeout, time_unit)};
}

ReadRequest UntilRequest(ZnStringRef sentinel, double timeout, uint32_t time_unit) {
  // No terminator at all reads to "end".
  return {true, 1, 0, sentinel != nullptr ? sentinel : ZnSTR("end"), TimeoutInSeconds(timeout, time_unit)};
}

// Reads, then sets the result from how the read ended and "it" from what
// came.
void Read(ZnExecContext& context, ZnFilesReadSource& source, const ReadRequest& request) {
  ZnFilesReadResult result;
  bool ok = request.until ? ZnFilesReadUntil(source, request.sentinel, request.count, request.timeout, &result)
                          : ZnFilesReadFor(source, request.count, request.unit, request.timeout, &result);
  // False means the value could not be made, for instance for lack of memory. A failed stream read
  // returns true instead, with an error status and whatever came before it.
  if (!ok) {
    ZnValueRelease(result.value);
    ZnFilesFailed(context);
    return;
  }
  // The status covers ends that still deliver a value: a file with 3 bytes left, asked for 10,
  // gives those 3 in "it" and "eof" in the result.
  switch (result.status) {
    case kZnFilesReadError:
      ZnResultSetToCString("error reading file");
      break;
    case kZnFilesReadEnd:
      ZnResultSetToCString("eof");
      break;
    case kZnFilesReadTimedOut:
      ZnResultSetToCString("timed out");
      break;
    default:
      ZnResultClear();
      break;
  }
  ZnFilesSetIt(context, result.value);
  // Thrown last, so the partial text is already in "it". An interrupted wait also carries the
  // error status, so the result reads "error reading file".
  if (result.interrupted) ZnExecContextThrow(context, kZnExecErrorFilesInterrupted, nullptr);
}

// Where a file read starts.
enum class Place { kCurrent, kFromStart, kFromEnd };

// Finds the entry, puts the handle in place, then reads. When the entry or the position fails,
// only the result is set and "it" keeps its old value.
void ReadFileOrDriver(ZnExecContext& context, bool driver, ZnNameRef name, Place place, int64_t position,
                      const ReadRequest& request) {
  uint32_t index = 0;
  if (!ZnOpenFileTableFind(name, &index) || ZnOpenFileTableAt(index).read == nullptr) {
    ZnResultSetToCString("file is not open for read");
    return;
  }
  ZnOpenFileRecord& record = ZnOpenFileTableAt(index);
  // Reading on from the current place only syncs the handle, which keeps the pending character
  // valid. The other two places seek, with the position passed on unchanged.
  int32_t placed = place == Place::kCurrent     ? ZnSHandleSync(record.read)
                   : place == Place::kFromStart ? ZnSHandleSeekAbsolute(record.read, position)
                                                : ZnSHandleSeekFromEnd(record.read, position);
  // A file that moved keeps no character of an earlier read.
  if (place != Place::kCurrent) record.pending = -1;
  // Devices do not seek: their position is where they are.
  if (placed != kZnSHandleStatusOk && !(driver && place == Place::kCurrent)) {
    // A driver gets here only when a position was asked for; its failed sync at the current place
    // is let through. The pending character has been dropped by now even though the seek failed.
    ZnResultSetToCString("error seeking in file");
    return;
  }
  ZnFilesReadSource source;
  source.handle = record.read;
  source.encoding = record.encoding;
  // Makes the reader take single bytes. From a file it takes blocks and seeks back over what it
  // did not use, which a device cannot do.
  source.device = driver;
  // Points into the table entry, so a character that could not be given back to the stream is
  // there for the next read of this name.
  source.pending = &record.pending;
  Read(context, source, request);
}

// Handed to the reader as an opaque context, so that its callback can find the process again in
// the table.
struct ProcessWatch {
  uint32_t index;
};

// Asked each time the read runs short. The processes are checked first, so that the id looked at
// is current; an id of 0, or an index past the end of the table, counts as ended and the read
// finishes with "eof".
bool ProcessAlive(void* context) {
  ZnSProcessesCheck();
  auto* watch = static_cast<ProcessWatch*>(context);
  return watch->index < ZnProcessTableCount() && ZnProcessTableAt(watch->index).process_id != 0;
}

bool WaitForProcess(void*, double seconds) { return ZnFilesWaitBetweenPolls(seconds); }

void ReadProcess(ZnExecContext& context, ZnNameRef name, const ReadRequest& request) {
  uint32_t index = 0;
  if (!ZnProcessTableFind(name, &index)) {
    ZnResultSetToCString("process is not open for read");
    return;
  }
  ZnOpenProcessRecord& record = ZnProcessTableAt(index);
  // Read and update are the modes that pass. The handle is tested as well, since the mode alone
  // does not prove that there is an output to read.
  if (record.mode == kZnFilesModeAppend || record.mode == kZnFilesModeNeither || record.mode == kZnFilesModeWrite ||
      record.read == nullptr) {
    ZnResultSetToCString("process is not open for read");
    return;
  }
  ProcessWatch watch = {index};
  ZnFilesReadSource source;
  source.handle = record.read;
  // Both settings are needed: system_text sends characters, words and terminators through the code
  // point readers, while the native encoding keeps reads of bytes and numbers on the fixed-size
  // path.
  source.system_text = record.encoding == kZnFileEncodingText;
  source.encoding = source.system_text ? kZnFileEncodingNative : record.encoding;
  // Without this flag the first short read would end with "eof" even though the process may still
  // be about to write.
  source.process = true;
  source.device = true;
  source.pending = &record.pending;
  source.alive = ProcessAlive;
  source.wait = WaitForProcess;
  // The address of a local is enough, because the read is over before this function returns.
  source.context = &watch;
  Read(context, source, request);
}

void ReadStdin(ZnExecContext& context, const ReadRequest& request) {
  // A terminal with a user interface is not the script's to read.
  if (Znstdinhandle == nullptr || (!Znnoui && ZnSIsATTY(0))) {
    // Answers like a stream that is already at its end, so "it" is emptied too, where a file or
    // process that is not open leaves it alone.
    ZnResultSetToCString("eof");
    ZnExecContextSetItToEmpty(context);
    return;
  }
  ZnFilesReadSource source;
  source.handle = Znstdinhandle;
  source.encoding = kZnFileEncodingNative;
  // Keeps a terminator of the single character 4 from switching to the read that takes everything
  // in one go; it is looked for in the input like any other.
  source.standard_input = true;
  source.pending = &s_stdin_pending;
  Read(context, source, request);
}

// ---- Positioning ------------------------------------------------------------------------

using SeekOperation = int32_t (*)(ZnSystemFileHandle*, int64_t);

// Unlike a read, which reports through the result, a seek throws when the name is not open or the
// move fails.
void Seek(ZnExecContext& context, ZnNameRef name, SeekOperation operation, int64_t offset) {
  uint32_t index = 0;
  ZnSystemFileHandle* handle = nullptr;
  if (ZnOpenFileTableFind(name, &index)) {
    ZnOpenFileRecord& record = ZnOpenFileTableAt(index);
    // Either handle will do in update mode, where they are the same; a file open only for writing
    // or appending has just the second.
    handle = record.read != nullptr ? record.read : record.write;
    // The pending character belongs to the old position and would otherwise turn up at the start
    // of the next read.
    record.pending = -1;
  }
  if (handle == nullptr) {
    ZnExecContextThrow(context, kZnExecErrorFilesSeekNotOpen, nullptr);
    return;
  }
  if (operation(handle, offset) != kZnSHandleStatusOk) ZnExecContextThrow(context, kZnExecErrorFilesSeekFailed, nullptr);
}

// The sign picks the origin: 10 is ten bytes after the start, -10 ten bytes before the end. 0 is
// the start, so the end itself needs the separate seek to eof.
int32_t SeekFromStartOrEnd(ZnSystemFileHandle* handle, int64_t position) {
  return position < 0 ? ZnSHandleSeekFromEnd(handle, position) : ZnSHandleSeekAbsolute(handle, position);
}

}  // namespace

void ZnFilesExecOpenFile(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding) {
  OpenFileOrDriver(context, name, mode, encoding, false);
}

void ZnFilesExecOpenDriver(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding) {
  OpenFileOrDriver(context, name, mode, encoding, true);
}

void ZnFilesExecOpenProcess(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding) {
  OpenProcess(context, name, mode, encoding, false);
}

void ZnFilesExecOpenElevatedProcess(ZnExecContext& context, ZnNameRef name, uint32_t mode, uint32_t encoding) {
  OpenProcess(context, name, mode, encoding, true);
}

void ZnFilesExecCloseFile(ZnExecContext&, ZnNameRef name) {
  if (ZnOpenFileTableClose(name)) {
    ZnResultClear();
  } else {
    ZnResultSetToCString("file is not open");
  }
}

// Drivers live in the same table as files, so closing is the same and either command closes either
// kind.
void ZnFilesExecCloseDriver(ZnExecContext& context, ZnNameRef name) { ZnFilesExecCloseFile(context, name); }

void ZnFilesExecCloseProcess(ZnExecContext&, ZnNameRef name) {
  uint32_t index = 0;
  if (!ZnProcessTableFind(name, &index)) {
    ZnResultSetToCString("process is not open");
    return;
  }
  ZnSProcessClose(index);
}

// The position of 0 is a filler, as a read at the current place does not use it.
void ZnFilesExecReadFromFileOrDriverFor(ZnExecContext& context, bool driver, ZnNameRef name, uint32_t count,
                                        uint32_t unit, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kCurrent, 0, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromFileOrDriverUntil(ZnExecContext& context, bool driver, ZnNameRef name, ZnStringRef sentinel,
                                          double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kCurrent, 0, UntilRequest(sentinel, timeout, time_unit));
}

// The position goes straight to the absolute seek; the rule that a negative one counts from the
// end applies to the seek command, not here.
void ZnFilesExecReadFromFileOrDriverAtFor(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                          uint32_t count, uint32_t unit, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromStart, position, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromFileOrDriverAtUntil(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                            ZnStringRef sentinel, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromStart, position, UntilRequest(sentinel, timeout, time_unit));
}

void ZnFilesExecReadFromFileOrDriverAtEndFor(ZnExecContext& context, bool driver, ZnNameRef name, int64_t position,
                                             uint32_t count, uint32_t unit, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromEnd, position, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromFileOrDriverAtEndUntil(ZnExecContext& context, bool driver, ZnNameRef name,
                                               int64_t position, ZnStringRef sentinel, double timeout,
                                               uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromEnd, position, UntilRequest(sentinel, timeout, time_unit));
}

// This form has no position and starts exactly at the end, so on a plain file it normally finds
// nothing and ends with "eof" and an empty "it".
void ZnFilesExecReadFromFileOrDriverAtEndForLegacy(ZnExecContext& context, bool driver, ZnNameRef name,
                                                   uint32_t count, uint32_t unit, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromEnd, 0, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromFileOrDriverAtEndUntilLegacy(ZnExecContext& context, bool driver, ZnNameRef name,
                                                     ZnStringRef sentinel, double timeout, uint32_t time_unit) {
  ReadFileOrDriver(context, driver, name, Place::kFromEnd, 0, UntilRequest(sentinel, timeout, time_unit));
}

void ZnFilesExecReadFromProcessFor(ZnExecContext& context, ZnNameRef name, uint32_t count, uint32_t unit,
                                   double timeout, uint32_t time_unit) {
  ReadProcess(context, name, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromProcessUntil(ZnExecContext& context, ZnNameRef name, ZnStringRef sentinel, double timeout,
                                     uint32_t time_unit) {
  ReadProcess(context, name, UntilRequest(sentinel, timeout, time_unit));
}

void ZnFilesExecReadFromStdinFor(ZnExecContext& context, uint32_t count, uint32_t unit, double timeout,
                                 uint32_t time_unit) {
  ReadStdin(context, ForRequest(count, unit, timeout, time_unit));
}

void ZnFilesExecReadFromStdinUntil(ZnExecContext& context, ZnStringRef sentinel, double timeout, uint32_t time_unit) {
  ReadStdin(context, UntilRequest(sentinel, timeout, time_unit));
}

void ZnFilesExecSeekToEofInFile(ZnExecContext& context, ZnNameRef name) {
  Seek(context, name, ZnSHandleSeekFromEnd, 0);
}

void ZnFilesExecSeekToEofInFileLegacy(ZnExecContext& context, ZnNameRef name) {
  Seek(context, name, ZnSHandleSeekFromEnd, 0);
}

void ZnFilesExecSeekAbsoluteInFile(ZnExecContext& context, ZnNameRef name, int64_t position) {
  Seek(context, name, SeekFromStartOrEnd, position);
}

// The offset counts from where the handle stands, which is already past the bytes of any pending
// character that the seek drops.
void ZnFilesExecSeekRelativeInFile(ZnExecContext& context, ZnNameRef name, int64_t offset) {
  Seek(context, name, ZnSHandleSeekRelative, offset);
}
