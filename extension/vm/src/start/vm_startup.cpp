// The machine's start and stop: the modules compiled into the program are
// read, the "__builtin__" module is built and read back, the error types
// are made and the library resolver is cleared.
#include <cstdlib>

#include "module/module_record.h"
#include "vm/vm_startup.h"
#include "module/vm_errors.h"
#include "start/builtin_module.h"
#include "vm/foreign.h"

// The program's table, made at build time.
extern const ZnScriptEmbeddedModule kZnScriptEmbeddedModules[];
// May be zero, in which case ZnScriptInitialize allocates nothing and leaves the table null.
extern const uint32_t kZnScriptEmbeddedModuleCount;

namespace {

ZnScriptModule* s_builtin = nullptr;

// The stream is released whether or not the read succeeds. A module that was read belongs to the
// caller, and ZnScriptFinalize releases it later.
bool ReadModule(const uint8_t* bytes, uint32_t length, ZnScriptModule** r_module) {
  ZnStreamRef stream;
  if (!ZnMemoryInputStreamCreate(bytes, length, &stream)) return false;
  bool read = ZnScriptModuleReadFromStream(stream, r_module);
  ZnValueRelease(stream);
  return read;
}

}  // namespace

const ZnScriptEmbeddedModule* ZnScriptGetEmbeddedModules(uint32_t* r_count) {
  *r_count = kZnScriptEmbeddedModuleCount;
  return kZnScriptEmbeddedModules;
}

bool ZnScriptInitialize() {
  void* table = nullptr;
  if (kZnScriptEmbeddedModuleCount != 0 &&
      !ZnMemoryNew(sizeof(ZnScriptModule*) * kZnScriptEmbeddedModuleCount, &table))
    return false;
  // Table and count are set before the first read, so that when an entry fails ZnScriptFinalize
  // can find and release the modules read before it.
  Znscriptembeddedmodules = static_cast<ZnScriptModule**>(table);
  Znscriptembeddedmodulecount = kZnScriptEmbeddedModuleCount;
  for (uint32_t i = 0; i < kZnScriptEmbeddedModuleCount; ++i) {
    const ZnScriptEmbeddedModule& entry = kZnScriptEmbeddedModules[i];
    if (!ReadModule(entry.data, entry.length, &Znscriptembeddedmodules[i])) {
      ZnScriptFinalize();
      return false;
    }
  }
  void* bytes = nullptr;
  uint32_t length = 0;
  if (!ZnScriptBuildBuiltinModule(&bytes, &length) ||
      !ReadModule(static_cast<const uint8_t*>(bytes), length, &s_builtin)) {
    // If the build itself failed, bytes is still null, which free() accepts.
    std::free(bytes);
    ZnScriptFinalize();
    return false;
  }
  std::free(bytes);
  if (!ZnScriptErrorsInitialize()) {
    ZnScriptFinalize();
    return false;
  }
  ZnScriptSetLibraryResolver(nullptr);
  return true;
}

// Also the clean-up for a start that failed part way, so it has to cope with a module table or
// s_builtin that was not set yet.
void ZnScriptFinalize() {
  for (uint32_t i = 0; i < Znscriptembeddedmodulecount; ++i) {
    ZnScriptModule* module = Znscriptembeddedmodules[i];
    // The slot is cleared first, so the table does not point at a module while that module is
    // being released.
    Znscriptembeddedmodules[i] = nullptr;
    ZnScriptModuleRelease(module);
  }
  ZnMemoryDelete(Znscriptembeddedmodules);
  Znscriptembeddedmodules = nullptr;
  // With the count at zero and the pointers null, a second call finds no modules left to release.
  Znscriptembeddedmodulecount = 0;
  ZnScriptModuleRelease(s_builtin);
  s_builtin = nullptr;
  ZnScriptErrorsFinalize();
}
