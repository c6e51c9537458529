// Loading a library by soname with the table of symbols a feature needs.
#include "winapi/library_loader.h"

#include <dlfcn.h>

#include <cstring>
#include <mutex>

namespace {

// Loading and letting go are serialised: two threads that start the same
// feature at once load its library once.
std::mutex g_loading;

void ClearSlots(const ZnLibraryImports& imports) {
  for (size_t i = 0; i < imports.symbol_count; ++i) *imports.symbols[i].slot = nullptr;
}

void SetFailure(std::string* r_failure, std::string text) {
  if (r_failure != nullptr) *r_failure = std::move(text);
}

// The reason dlopen gave, in the loader's words. The system's message for
// a library that is not there starts with the name asked for; one for a
// library that it needs in turn starts with that library's name instead.
std::string OpenFailure(const char* soname, const char* system_text) {
  if (system_text == nullptr) return std::string(soname) + " cannot be loaded";
  const std::string missing = std::string(soname) + ": cannot open shared object file";
  if (std::strncmp(system_text, missing.c_str(), missing.size()) == 0) return std::string(soname) + " not found";
  return std::string(soname) + " cannot be loaded: " + system_text;
}

}  // namespace

bool ZnLibraryImportsLoad(ZnLibraryImports* imports, std::string* r_failure) {
  std::lock_guard<std::mutex> lock(g_loading);
  if (imports->handle != nullptr) return true;
  ClearSlots(*imports);
  void* handle = dlopen(imports->soname, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    SetFailure(r_failure, OpenFailure(imports->soname, dlerror()));
    return false;
  }
  for (size_t i = 0; i < imports->symbol_count; ++i) {
    const ZnLibrarySymbol& symbol = imports->symbols[i];
    dlerror();
    void* address = dlsym(handle, symbol.name);
    if (address == nullptr) {
      // All or nothing: a feature never runs with half its table.
      ClearSlots(*imports);
      dlclose(handle);
      SetFailure(r_failure, std::string(symbol.name) + " not found in " + imports->soname);
      return false;
    }
    *symbol.slot = address;
  }
  imports->handle = handle;
  return true;
}

void ZnLibraryImportsUnload(ZnLibraryImports* imports) {
  std::lock_guard<std::mutex> lock(g_loading);
  ClearSlots(*imports);
  if (imports->handle == nullptr) return;
  dlclose(imports->handle);
  imports->handle = nullptr;
}
