// The deletion-pool operations that the object model installs.
#include "engine/deletion_pool_hooks.h"

namespace {

// Passes deletion-pool calls to an installed table and does nothing without one; the table is not
// copied, so it must outlive its use.
const ZnDeletionPoolHooks* g_hooks = nullptr;

}  // namespace

void ZnEngineSetDeletionPoolHooks(const ZnDeletionPoolHooks* hooks) { g_hooks = hooks; }

void ZnEngineDeletionPoolsInitialize() {
  // Only the table is tested, so an installed one needs every entry filled in.
  if (g_hooks != nullptr) g_hooks->initialize();
}

void ZnEngineDeletionPoolDrain() {
  if (g_hooks != nullptr) g_hooks->drain();
}

void ZnEngineDeletionPoolsDrainAll() {
  if (g_hooks != nullptr) g_hooks->drain_all();
}

void ZnEngineDeletionPoolPush(bool active) {
  if (g_hooks != nullptr) g_hooks->push(active);
}

void ZnEngineDeletionPoolPop(bool active) {
  if (g_hooks != nullptr) g_hooks->pop(active);
}
