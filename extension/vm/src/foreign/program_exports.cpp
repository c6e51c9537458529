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

namespace {

// The export lists name each type description getter "Zn<Kind>TypeInfo";
// the exported functions that read a type info given to them all have
// "Get" in their names, and the type infos exported as data begin "kZn".
bool IsTypeGetterName(const char* name) {
  const size_t length = std::strlen(name);
  constexpr size_t kSuffix = sizeof("TypeInfo") - 1;
  return length > kSuffix + 2 && std::strncmp(name, "Zn", 2) == 0 &&
         std::strcmp(name + length - kSuffix, "TypeInfo") == 0 && std::strstr(name, "Get") == nullptr;
}

}  // namespace

bool ZnScriptFindProgramTypeGetter(const char* name, void** r_address) {
  return name != nullptr && IsTypeGetterName(name) && ZnScriptFindProgramExport(name, r_address);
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
