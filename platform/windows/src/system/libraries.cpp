// Native libraries through the layer's module calls.
#include "system/win32_system.h"

#include <cstring>

#include "foundation/foundation.h"
#include "winapi/libraries.h"

void* ZnWin32System::LoadLibrary(ZnStringRef path) {
  if (path == nullptr || ZnStringIsEmpty(path)) return nullptr;
  char* native = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(path, &native, &count)) {
    ZnWin32DropPendingError();
    return nullptr;
  }
  // A zero byte would end the path early: such a path names no file.
  void* library = std::memchr(native, 0, count) == nullptr ? LoadLibraryA(native) : nullptr;
  ZnMemoryDeallocate(native);
  return library;
}

void* ZnWin32System::ResolveSymbol(void* library, const char* name) { return GetProcAddress(library, name); }

void ZnWin32System::UnloadLibrary(void* library) { FreeLibrary(library); }
