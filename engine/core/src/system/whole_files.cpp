// Reading and writing whole files through stream handles.
#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/system_services.h"
#include "foundation/foundation.h"
#include "foundation/string_convert.h"

namespace {

constexpr const char* kCantOpen = "can't open file";
constexpr const char* kErrorReading = "error reading file";
constexpr const char* kErrorWriting = "error writing file";

void DropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

bool DiskAllowed(const char** r_failure) {
  if ((Znsecurityflags & 1u) == 0) return true;
  *r_failure = kCantOpen;
  return false;
}

// The whole file's bytes (ZnMemoryDeallocate frees them).
bool ReadBytes(ZnStringRef path, uint8_t** r_bytes, uint32_t* r_count, const char** r_failure) {
  *r_failure = nullptr;
  if (!DiskAllowed(r_failure)) return false;
  ZnSystemFileHandle* handle = nullptr;
  if (!ZnSFileOpen(path, kZnSFileModeRead, &handle)) {
    *r_failure = kCantOpen;
    return false;
  }
  int64_t size = ZnSHandleGetFileSize(handle);
  // The file's size is a 32-bit count.
  bool ok = size >= 0 && size <= UINT32_MAX;
  auto count = static_cast<uint32_t>(ok ? size : 0);
  void* bytes = nullptr;
  ok = ok && ZnMemoryAllocate(count != 0 ? count : 1, &bytes) &&
       ZnSHandleReadExactly(bytes, count, handle) == kZnSHandleStatusOk;
  ZnSHandleClose(handle);
  if (!ok) {
    DropPendingError();
    ZnMemoryDeallocate(bytes);
    *r_failure = kErrorReading;
    return false;
  }
  *r_bytes = static_cast<uint8_t*>(bytes);
  *r_count = count;
  return true;
}

bool WriteBytes(ZnStringRef path, const void* bytes, uint32_t count, const char** r_failure) {
  *r_failure = nullptr;
  if (!DiskAllowed(r_failure)) return false;
  ZnSystemFileHandle* handle = nullptr;
  if (!ZnSFileOpen(path, kZnSFileModeWrite, &handle)) {
    *r_failure = kCantOpen;
    return false;
  }
  bool written = ZnSHandleWrite(bytes, count, 1, handle) == kZnSHandleStatusOk;
  ZnSHandleClose(handle);
  if (!written) *r_failure = kErrorWriting;
  return written;
}

}  // namespace

bool ZnSFileReadAllData(ZnStringRef path, ZnDataRef* r_data, const char** r_failure) {
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  if (!ReadBytes(path, &bytes, &count, r_failure)) return false;
  if (ZnDataCreateWithBytesAndRelease(bytes, count, r_data)) return true;
  ZnMemoryDeallocate(bytes);
  DropPendingError();
  *r_failure = kErrorReading;
  return false;
}

bool ZnSFileReadAllText(ZnStringRef path, ZnStringRef* r_text, const char** r_failure) {
  uint8_t* bytes = nullptr;
  uint32_t count = 0;
  if (!ReadBytes(path, &bytes, &count, r_failure)) return false;
  bool ok = ZnSTextDecodeFileBytes(bytes, count, r_text);
  ZnMemoryDeallocate(bytes);
  if (ok) return true;
  DropPendingError();
  *r_failure = kErrorReading;
  return false;
}

bool ZnSTextDecodeFileBytes(const uint8_t* bytes, uint32_t count, ZnStringRef* r_text) {
  uint32_t mark = 0;
  uint32_t encoding = ZnFileEncodingToStringEncoding(ZnSTextDetectBOM(bytes, count, &mark));
  ZnStringRef decoded = nullptr;
  bool ok = ZnStringCreateWithBytes(bytes + mark, count - mark, encoding, false, &decoded) &&
            ZnStringNormalizeLineEndings(decoded, r_text);
  ZnValueRelease(decoded);
  return ok;
}

bool ZnSFileWriteAllText(ZnStringRef path, ZnStringRef text, const char** r_failure) {
  ZnStringRef crlf = nullptr;
  ZnNativeChar* chars = nullptr;
  uint32_t count = 0;
  if (!ZnCStringToCRLF(text, &crlf) || !ZnStringConvertToNative(crlf, &chars, &count)) {
    ZnValueRelease(crlf);
    DropPendingError();
    *r_failure = kErrorWriting;
    return false;
  }
  ZnValueRelease(crlf);
  bool written = WriteBytes(path, chars, count, r_failure);
  ZnMemoryDeallocate(chars);
  return written;
}

bool ZnSFileWriteAllData(ZnStringRef path, ZnDataRef data, const char** r_failure) {
  return WriteBytes(path, ZnDataGetBytePtr(data), ZnDataGetLength(data), r_failure);
}

bool ZnSFileWriteResourceFork(ZnStringRef, ZnDataRef, const char** r_failure) {
  *r_failure = "not supported";
  return false;
}
