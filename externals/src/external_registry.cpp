/*
 * Holds the registered externals in a linked list and counts their references. An external is
 * prepared once, on registration, initialized when its count leaves zero and finalized when it
 * returns there, so it can go through several such rounds.
 */
#include "externals/external.h"

namespace {

// Newest first.
ZnExternal* registry = nullptr;

}  // namespace

ZnExternal* ZnExternalFind(void* library) {
  for (ZnExternal* external = registry; external != nullptr; external = external->next)
    if (external->library == library) return external;
  return nullptr;
}

ZnExternal* ZnExternalRegister(ZnExternal* external, void* library) {
  // Must precede Prepare, which may look up symbols in the library.
  external->library = library;
  external->references = 0;
  external->next = registry;
  registry = external;
  external->prepared = external->Prepare();
  return external->prepared ? external : nullptr;
}

bool ZnExternalRetain(ZnExternal* external) {
  if (!external->prepared) return false;
  if (external->references == 0 && !external->Initialize()) return false;
  external->references += 1;
  return true;
}

void ZnExternalRelease(ZnExternal* external) {
  if (external->references == 0) return;
  external->references -= 1;
  if (external->references == 0) external->Finalize();
}

void ZnExternalUnloadAll() {
  while (registry != nullptr) {
    ZnExternal* external = registry;
    // Moves on before the delete, as next lies in the deleted object.
    registry = external->next;
    delete external;
  }
}
