// The deletion pools as the engine core drives them: made at start-up,
// pushed and popped around nested event waits, drained by the main loop's
// deferred work and drained down to the root at shutdown. The pools belong
// to the object model, which installs its operations here at its start-up
// (ZnEngineSetDeletionPoolHooks); until then, and after they are removed
// again, each call does nothing.
#pragma once

struct ZnDeletionPoolHooks {
  void (*initialize)();
  void (*drain)();
  void (*drain_all)();
  void (*push)(bool active);
  void (*pop)(bool active);
};

// Installs the hooks (the table is the caller's and must outlive its use);
// null removes them.
void ZnEngineSetDeletionPoolHooks(const ZnDeletionPoolHooks* hooks);

void ZnEngineDeletionPoolsInitialize();
void ZnEngineDeletionPoolDrain();
void ZnEngineDeletionPoolsDrainAll();
void ZnEngineDeletionPoolPush(bool active);
void ZnEngineDeletionPoolPop(bool active);
