// Making and releasing the constant names.
#include "engine/constant_names.h"

#include "constant_name_table.h"
#include "engine/cstring_utilities.h"
#include "foundation/value.h"

bool ZnEngineInitializeConstantNames() {
  // Already made: a second start-up step must not make them twice.
  if (*kZnConstantNameTable[0].global != nullptr) return true;
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) {
    if (!ZnNameCreateWithCString(entry.text, entry.global)) {
      *entry.global = nullptr;
      ZnEngineFinalizeConstantNames();
      return false;
    }
  }
  return true;
}

void ZnEngineFinalizeConstantNames() {
  for (const ZnConstantNameEntry& entry : kZnConstantNameTable) {
    ZnValueRelease(*entry.global);
    *entry.global = nullptr;
  }
}
