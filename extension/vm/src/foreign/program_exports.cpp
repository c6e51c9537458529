// Finding the program's exported functions by name.
#include "foreign/program_exports.h"

#include <dlfcn.h>

#include <cstring>

namespace {

// The object (the running program) that this library is linked into.
const void* ProgramBase() {
  static const void* base = [] {
    Dl_info info;
    if (dladdr(reinterpret_cast<const void*>(&ZnScriptFindProgramExport), &info) == 0) return (const void*)nullptr;
    return static_cast<const void*>(info.dli_fbase);
  }();
  return base;
}

void* ProgramHandle() {
  static void* handle = dlopen(nullptr, RTLD_NOW);
  return handle;
}

}  // namespace

bool ZnScriptIsProgramExportName(const char* name) {
  uint32_t low = 0;
  uint32_t high = kZnProgramExportNameCount;
  while (low < high) {
    uint32_t middle = low + (high - low) / 2;
    int order = std::strcmp(kZnProgramExportNames[middle], name);
    if (order == 0) return true;
    if (order < 0)
      low = middle + 1;
    else
      high = middle;
  }
  return false;
}

bool ZnScriptFindProgramExport(const char* name, void** r_address) {
  if (name == nullptr || !ZnScriptIsProgramExportName(name) || ProgramHandle() == nullptr) return false;
  void* address = dlsym(ProgramHandle(), name);
  if (address == nullptr) return false;
  Dl_info info;
  if (dladdr(address, &info) == 0 || info.dli_fbase != ProgramBase()) return false;
  *r_address = address;
  return true;
}
