// Waits for the runtime library, the installer mode and the system services.
// What URL put calls on them.
#include "url_put_standin.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "foundation/data.h"
#include "foundation/error.h"
#include "foundation/file.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"

// Keeps one global record of what URL put asked of its surroundings, and does the file writes for
// real over POSIX. Messages and built-in store requests land in the record together with their
// counts. A file write reports its outcome twice, as the bool it returns and as the result string
// it sets or clears. The text write converts line ends and characters first, then joins the data
// write in one shared routine. The record owns a reference to the values it holds, so replacing
// one pairs a retain with a release.
constinit ZnUrlGlobalsStandIn ZnEngineGlobalsForUrl;

namespace {

void SetResultCString(const char* text) { ZnResultSetStringStandIn(ZnSTR(text)); }

// Writes the bytes to the file at the native path, created or truncated.
bool WriteFile(ZnStringRef path, const void* bytes, uint32_t count) {
  char* native = nullptr;
  if (!ZnSFilePathToNative(path, &native)) {
    ZnErrorRef error = nullptr;
    // The caller learns of a bad path through the result string alone, so a pending error is taken
    // and released here and does not linger after the return.
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    SetResultCString("can't open file");
    return false;
  }
  int fd;
  do {
    fd = open(native, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  } while (fd < 0 && errno == EINTR);
  ZnMemoryDeallocate(native);
  if (fd < 0) {
    SetResultCString("can't open file");
    return false;
  }
  const uint8_t* next = static_cast<const uint8_t*>(bytes);
  uint32_t remaining = count;
  bool written = true;
  while (remaining > 0) {
    // One call may take fewer bytes than asked: if 4 of 10 are accepted, next moves on by 4 and 6
    // remain for the following round.
    ssize_t done = write(fd, next, remaining);
    if (done < 0 && errno == EINTR) continue;
    // A return of zero counts as a failure too, since retrying it could loop forever without
    // progress.
    if (done <= 0) {
      written = false;
      break;
    }
    next += done;
    remaining -= static_cast<uint32_t>(done);
  }
  // Closing can report a write error that was held back, so its failure counts even when all the
  // bytes were accepted. It also runs after a failed write, so the descriptor is not leaked.
  if (close(fd) != 0) written = false;
  if (!written) {
    SetResultCString("error writing file");
    return false;
  }
  ZnResultClearStandIn();
  return true;
}


// The stand-in's slots may hold no value at all.
ZnValueRef RetainOrNull(ZnValueRef value) { return value == nullptr ? nullptr : ZnValueRetain(value); }

}  // namespace

// The final assignment only overwrites the pointers, so the references have to be given up before
// it.
void ZnUrlGlobalsStandInReset() {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  ZnValueRelease(globals.last_message.message);
  ZnValueRelease(globals.last_message.first);
  ZnValueRelease(globals.last_message.second);
  ZnValueRelease(globals.result);
  ZnValueRelease(globals.builtin_store_url);
  ZnValueRelease(globals.builtin_store_data);
  globals = ZnUrlGlobalsStandIn{};
}

int32_t ZnUrlObjectStandIn::SendMessageWithValues(ZnNameRef message, ZnValueRef first, ZnValueRef second) {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  if (Znlockmessages) return kZnExecStatusNotHandled;
  ZnUrlMessageStandIn& last = globals.last_message;
  ZnValueRelease(last.message);
  ZnValueRelease(last.first);
  ZnValueRelease(last.second);
  last.target = this;
  last.message = RetainOrNull(message);
  last.first = RetainOrNull(first);
  last.second = RetainOrNull(second);
  last.lock_messages = Znlockmessages;
  globals.message_count += 1;
  return globals.message_status;
}

// The new string is retained before the old one is released, so setting the string that is already
// held cannot free it in between.
void ZnResultSetStringStandIn(ZnStringRef string) {
  RetainOrNull(string);
  ZnValueRelease(ZnEngineGlobalsForUrl.result);
  ZnEngineGlobalsForUrl.result = string;
}

void ZnResultClearStandIn() { ZnResultSetStringStandIn(nullptr); }

ZnStringRef ZnResultGetStandIn() {
  return ZnEngineGlobalsForUrl.result != nullptr ? ZnEngineGlobalsForUrl.result : kZnEmptyString;
}

void ZnModeStoreUrlStandIn(ZnExecContext& /*ctx*/, ZnDataRef data, ZnStringRef url) {
  ZnUrlGlobalsStandIn& globals = ZnEngineGlobalsForUrl;
  RetainOrNull(data);
  RetainOrNull(url);
  ZnValueRelease(globals.builtin_store_data);
  ZnValueRelease(globals.builtin_store_url);
  globals.builtin_store_data = data;
  globals.builtin_store_url = url;
  globals.builtin_store_count += 1;
}

bool ZnSFileWriteAllTextStandIn(ZnStringRef path, ZnStringRef text) {
  ZnStringRef crlf = nullptr;
  // Both conversions finish before the file is opened, so a failure in either leaves an existing
  // file untouched.
  if (!ZnCStringToCRLF(text, &crlf)) {
    SetResultCString("error writing file");
    return false;
  }
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  bool converted = ZnStringConvertToNative(crlf, &chars, &count);
  ZnValueRelease(crlf);
  if (!converted) {
    SetResultCString("error writing file");
    return false;
  }
  bool written = WriteFile(path, chars, count);
  ZnMemoryDeallocate(chars);
  return written;
}

bool ZnSFileWriteAllDataStandIn(ZnStringRef path, ZnDataRef data) {
  return WriteFile(path, ZnDataGetBytePtr(data), ZnDataGetLength(data));
}

bool ZnSFileWriteResourceForkStandIn(ZnStringRef /*path*/, ZnDataRef /*data*/) {
  SetResultCString("not supported");
  return false;
}
