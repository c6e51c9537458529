// The module reader: module bytes read through ZnScriptCreateModuleFromData,
// made usable (imports, types, the bytecode validator) and released. The
// machine runs with its standard and embedded modules, so that inputs
// derived from the embedded modules' bytes reach the validator.
#include <cstdint>
#include <cstring>
#include <memory>

#include <cstdio>
#include <cstdlib>

#include "foundation/foundation.h"
#include "vm/module.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"

namespace {

// (fuzz_support.h starts the script library, whose start shares the
// machine's name.)
void FuzzCheck(bool holds, const char* what) {
  if (!holds) {
    std::fprintf(stderr, "fuzz: check failed: %s\n", what);
    std::abort();
  }
}

void FuzzDropPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

void FuzzStartFoundation() {
  static const bool started = ZnInitialize();
  FuzzCheck(started, "the foundation starts");
}

constexpr size_t kMaximumInput = 1 << 18;

void StartMachine() {
  static const bool started = [] {
    FuzzStartFoundation();
    return ZnScriptModulesInitialize() && ZnScriptInitialize();
  }();
  FuzzCheck(started, "the machine starts");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  StartMachine();
  if (size == 0 || size > kMaximumInput) return 0;
  std::unique_ptr<uint8_t[]> bytes(new uint8_t[size]);
  std::memcpy(bytes.get(), data, size);
  ZnDataRef input = nullptr;
  FuzzCheck(ZnDataCreateWithBytes(bytes.get(), static_cast<uint32_t>(size), &input), "the input as data");
  ZnScriptModuleRef module = nullptr;
  if (!ZnScriptCreateModuleFromData(input, &module)) {
    FuzzCheck(ZnErrorIsPending(), "a refused module says why");
  } else {
    if (ZnScriptModuleMakeUsable(module)) {
      ZnScriptInstanceRef instance = nullptr;
      if (ZnScriptInstanceCreate(module, &instance)) ZnScriptInstanceRelease(instance);
    }
    ZnScriptModuleRelease(module);
  }
  FuzzDropPendingError();
  ZnValueRelease(input);
  return 0;
}
