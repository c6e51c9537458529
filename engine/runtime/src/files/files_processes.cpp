// Processes and commands: launching documents, applications and URLs,
// the shell function and kill.
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "files/files_buffer.h"
#include "files/files_common.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"
#include "runtime/files_ops.h"
#include "runtime/files_system_text.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"

namespace {

constexpr int32_t kSignalTerminate = 15;
constexpr int32_t kSignalKill = 9;
// How often and how long kill waits for the process to end.
constexpr uint32_t kKillWaits = 19;
constexpr double kKillWaitStep = 0.05;

void ReportLaunch(const char* failure) {
  if (failure == nullptr) {
    ZnResultClear();
  } else if (failure[0] != '\0') {
    ZnResultSetToCString(failure);
  }
}

// The URL with every byte of its UTF-8 form that is not a letter, a digit
// or one of the URL's own characters written as "%XX".
bool EncodeUrl(ZnStringRef url, ZnStringRef* r_encoded) {
  static const char kKept[] = "$-_.+!*'%(),;/?:@&=#";
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(url, &bytes, &count)) return false;
  ZnFilesBuffer<char> encoded;
  bool ok = true;
  for (uint32_t i = 0; ok && i < count; ++i) {
    auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte < 0x80 && (std::isalnum(byte) || (byte != 0 && std::strchr(kKept, byte) != nullptr))) {
      ok = encoded.Push(static_cast<char>(byte));
      continue;
    }
    static const char kHex[] = "0123456789ABCDEF";
    char escape[3] = {'%', kHex[byte >> 4], kHex[byte & 0xF]};
    ok = encoded.Append(escape, 3);
  }
  ZnMemoryDeallocate(bytes);
  return ok && ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(encoded.data()), encoded.size(),
                                       kZnStringEncodingUTF8, false, r_encoded);
}

// The signal's number: 15 when none is given, a number's absolute value,
// "xfsz" 1, any other name 15.
int32_t SignalNumber(ZnExecContext& context, ZnStringRef signal) {
  if (signal == nullptr || ZnStringIsEmpty(signal)) return kSignalTerminate;
  double number = 0;
  if (ZnExecConvertToReal(context, signal, &number)) return static_cast<int32_t>(number < 0 ? -number : number);
  ZnExecDropPendingError();
  return ZnStringIsEqualToCString(signal, "xfsz", kZnStringOptionCaseless) ? 1 : kSignalTerminate;
}

// The record's index for the process id, when it is still in the table.
bool IndexOfProcess(uint32_t process_id, uint32_t* r_index) {
  for (uint32_t i = 0; i < ZnProcessTableCount(); ++i) {
    if (ZnProcessTableAt(i).process_id != process_id) continue;
    *r_index = i;
    return true;
  }
  return false;
}

void KillListedProcess(ZnExecContext& context, uint32_t index, int32_t signal) {
  uint32_t process_id = ZnProcessTableAt(index).process_id;
  bool ends = signal == kSignalTerminate || signal == kSignalKill;
  if (ends) ZnSProcessClose(index);
  ZnSProcessKill(process_id, signal);
  if (!ends) return;
  for (uint32_t i = 0; i < kKillWaits; ++i) {
    ZnSProcessesCheck();
    if (!IndexOfProcess(process_id, &index) || process_id == 0) break;
    if (ZnFilesWaitBetweenPolls(kKillWaitStep)) {
      ZnExecContextThrow(context, kZnExecErrorFilesKillInterrupted, nullptr);
      return;
    }
  }
  ZnSProcessesCheck();
  if (process_id != 0 && IndexOfProcess(process_id, &index)) {
    // It goes on by itself: the engine stops waiting for it and reaps it
    // when it ends.
    ZnResultSetToCString("process didn't die");
    ZnSProcessAbandon(index);
  }
  ZnProcessTablePurgeFinished();
}

// A whole number: its value.
bool WholeNumber(ZnStringRef text, int64_t* r_value) {
  char* bytes = nullptr;
  if (!ZnStringConvertToCString(text, &bytes)) {
    ZnExecDropPendingError();
    return false;
  }
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(bytes, &end, 10);
  bool whole = bytes[0] != '\0' && *end == '\0' && errno == 0;
  ZnMemoryDeallocate(bytes);
  if (whole) *r_value = value;
  return whole;
}

}  // namespace

void ZnFilesExecLaunchDocument(ZnExecContext& context, ZnStringRef document) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  ReportLaunch(ZnSLaunchDocument(document));
}

void ZnFilesExecLaunchApp(ZnExecContext& context, ZnNameRef application, ZnStringRef document) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  uint32_t index = 0;
  if (ZnProcessTableFind(application, &index)) {
    ZnResultSetToCString("process is already open");
    return;
  }
  const char* failure = nullptr;
  const bool started = ZnSProcessStart(application, document, kZnFilesModeNeither, false, &failure);
  ZnFilesReportOutcome(started, failure != nullptr ? failure : "not opened");
}

void ZnFilesExecLaunchUrl(ZnExecContext& context, ZnStringRef url) {
  ZnStringRef encoded = nullptr;
  bool local = ZnStringBeginsWithCString(url, "file:", kZnStringOptionCaseless);
  if (local) {
    encoded = static_cast<ZnStringRef>(ZnValueRetain(url));
  } else if (!EncodeUrl(url, &encoded)) {
    ZnFilesFailed(context);
    return;
  }
  if (ZnExecContextEnsureProcessIsAllowed(context)) {
    ZnResultClear();
    ReportLaunch(ZnSLaunchUrl(encoded));
  }
  ZnValueRelease(encoded);
}

void ZnFilesEvalShell(ZnExecContext& context, ZnStringRef command, ZnStringRef* r_output) {
  if ((Znsecurityflags & kZnSecureProcess) != 0) {
    Znexecerrors->Add(kZnExecErrorFilesShellForbidden, context.line, context.column, command);
    context.status = kZnExecStatusError;
    return;
  }
  ZnDataRef output = nullptr;
  int32_t code = 0;
  bool aborted = false;
  if (!ZnSShell(command, &output, &code, &aborted)) {
    ZnExecDropPendingError();
    Znexecerrors->Add(aborted ? kZnExecErrorFilesKillInterrupted : kZnExecErrorFilesShellFailed, context.line,
                      context.column, command);
    context.status = kZnExecStatusError;
    return;
  }
  if (code != 0) {
    ZnResultSetToNumber(code);
  } else {
    ZnResultClear();
  }
  // The output is the system's text, with its line endings made line feeds.
  ZnStringRef raw = nullptr;
  ZnStringRef text = nullptr;
  bool ok = ZnSystemTextToString(ZnDataGetBytePtr(output), ZnDataGetLength(output), &raw) &&
            ZnStringNormalizeLineEndings(raw, &text);
  ZnValueRelease(raw);
  ZnValueRelease(output);
  if (!ok) ZnExecDropPendingError();
  ZnFilesDeliverString(text, r_output);
}

void ZnFilesExecKillProcess(ZnExecContext& context, ZnNameRef name, ZnStringRef signal_text) {
  if (!ZnExecContextEnsureProcessIsAllowed(context)) return;
  int32_t signal = SignalNumber(context, signal_text);
  uint32_t index = 0;
  if (ZnProcessTableFind(name, &index)) {
    KillListedProcess(context, index, signal);
    return;
  }
  // Only the engine's own children are signalled by id: the system service
  // acts on an id of its process table alone.
  int64_t process_id = 0;
  if (WholeNumber(ZnNameGetString(name), &process_id) && process_id > 0 && process_id <= UINT32_MAX &&
      process_id != ZnSProcessGetId())
    ZnSProcessKill(static_cast<uint32_t>(process_id), signal);
}
