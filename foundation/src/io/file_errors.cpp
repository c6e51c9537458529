// The file error types of the system layer and the functions that raise
// file and stream errors from system error numbers.
//
// On this platform the system's error codes are the C run time's error
// numbers (errno), so the system and C forms raise the same information:
// "description" is the system's text for the number and "error_code" the
// number itself.
#include <cstring>

#include "foundation/error.h"
#include "foundation/file.h"
#include "foundation/name.h"
#include "foundation/number.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/typeinfo.h"
#include "value/value_private.h"

ZnTypeInfoRef kZnSFileIOErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnSFileEndOfFileErrorTypeInfo = nullptr;
ZnTypeInfoRef kZnSFileInvalidPathErrorTypeInfo = nullptr;

namespace {

struct ZnErrorTypeRow {
  ZnTypeInfoRef* type;
  const char* name;
  const char* message;
};

constexpr ZnErrorTypeRow kZnFileErrorTypes[] = {
    {&kZnSFileIOErrorTypeInfo, "kestrova.lang.FileIOError", "File input/output error for '%{path}': %{description}"},
    {&kZnSFileEndOfFileErrorTypeInfo, "kestrova.lang.EndOfFileError", "End of file '%{path}'"},
    {&kZnSFileInvalidPathErrorTypeInfo, "kestrova.lang.InvalidFilenameError",
     "No valid native path representation for path '%{path}'"},
};

bool CreateDescription(int code, ZnStringRef* r_description) {
  if (code == 0) return ZnStringCreateWithCString("Unknown error", r_description);
  char buffer[256];
  // The GNU form: the result may or may not be the buffer.
  const char* text = strerror_r(code, buffer, sizeof(buffer));
  // A number the system has no text for reads "Unknown error <number>".
  if (std::strncmp(text, "Unknown error", 13) == 0) text = "Unknown error";
  return ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(text), static_cast<uint32_t>(std::strlen(text)),
                                 kZnStringEncodingUTF8, false, r_description);
}

// Raises `type` with the message and the keys that are given: the paths (null:
// left out), and "description" with "error_code" always.
bool ThrowWithCode(ZnTypeInfoRef type, const char* message, int code, const char* native_path,
                   const char* native_temp_path, bool empty_path) {
  ZnStringRef template_string = ZnSTR(message);
  if (template_string == nullptr) return ZnErrorThrowOutOfMemory();
  ZnStringRef path = nullptr;
  ZnStringRef temp_path = nullptr;
  ZnStringRef description = nullptr;
  ZnNumberRef error_code = nullptr;
  bool made = true;
  if (native_path != nullptr) {
    made = ZnSFilePathFromNative(native_path, &path);
  } else if (empty_path) {
    path = ZnValueRetain(kZnEmptyString);
  }
  if (made && native_temp_path != nullptr) made = ZnSFilePathFromNative(native_temp_path, &temp_path);
  if (made) made = CreateDescription(code, &description);
  if (made) made = ZnNumberCreateWithInteger(code, &error_code);
  if (made) {
    ZnErrorCreateAndThrowWithMessage(type, template_string, "path", path, "temp_path", temp_path, "description",
                                     description, "error_code", error_code, nullptr);
  }
  ZnValueRelease(path);
  ZnValueRelease(temp_path);
  ZnValueRelease(description);
  ZnValueRelease(error_code);
  return false;
}

}  // namespace

bool ZnSFileThrowSystemError(const char* message, int code, const char* native_path) {
  return ThrowWithCode(kZnSFileIOErrorTypeInfo, message, code, native_path, nullptr, true);
}

bool ZnSFileThrowCError(const char* message, int error_number, const char* native_path) {
  return ZnSFileThrowSystemError(message, error_number, native_path);
}

bool ZnSFileThrowErrorWithTempPath(const char* message, int code, const char* native_path,
                                   const char* native_temp_path) {
  return ThrowWithCode(kZnSFileIOErrorTypeInfo, message, code, native_path, native_temp_path, true);
}

bool ZnSFileThrowInvalidPath(ZnStringRef path) {
  return ZnErrorCreateAndThrow(kZnSFileInvalidPathErrorTypeInfo, "path", static_cast<ZnValueRef>(path), nullptr);
}

bool ZnSStreamThrowCError(const char* message, int error_number) {
  return ThrowWithCode(kZnSStreamIOErrorTypeInfo, message, error_number, nullptr, nullptr, false);
}

bool ZnSFileInitialize() {
  ZnNameRef domain = ZnNAME("file");
  if (domain == nullptr) return ZnErrorThrowOutOfMemory();
  for (const ZnErrorTypeRow& row : kZnFileErrorTypes) {
    ZnNameRef name = ZnNAME(row.name);
    ZnStringRef message = ZnSTR(row.message);
    if (name == nullptr || message == nullptr || !ZnNamedErrorTypeInfoCreate(name, domain, message, row.type)) {
      if (name == nullptr || message == nullptr) ZnErrorThrowOutOfMemory();
      ZnSFileFinalize();
      return false;
    }
  }
  return true;
}

void ZnSFileFinalize() {
  for (const ZnErrorTypeRow& row : kZnFileErrorTypes) {
    ZnValueRelease(*row.type);
    *row.type = nullptr;
  }
}
