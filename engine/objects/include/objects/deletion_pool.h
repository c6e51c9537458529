// Deletion pools: objects deleted while messages that could still touch them
// run are parked in a pool and freed when the pool is drained.
//
// Pools form a chain from the current pool up to the root. The screen's wait
// pushes a pool on entry and pops it on exit, so objects deleted inside a
// nested wait are freed when that wait ends; the main loop drains the
// current pool. A pool that left the chain (popped) lives on while objects
// or child pools still count in it.
#pragma once

#include <cstdint>

#include "engine/list_node.h"

class ZnDeletionPool {
 public:
  // Objects that refer to the pool plus child pools whose parent it is.
  uint32_t count = 0;
  ZnDeletionPool* parent = nullptr;
  // The objects scheduled for deletion, a ring of their own list links.
  ZnListNode* scheduled = nullptr;
  // Left the chain.
  bool popped = false;
};

// The root pool, the current pool (engine globals), and the one spare record
// kept for reuse.
extern ZnDeletionPool* Znrootpool;
extern ZnDeletionPool* Zncurrentpool;

// The root pool (count 2) and the first current pool, a child of the root.
bool ZnDeletionPoolsInitialize();
// The spare record cleared, or a new one; false when memory runs out.
bool ZnDeletionPoolAllocate(ZnDeletionPool** r_pool);
// Lowers the parent's count; keeps the record as the spare when there is
// none, else frees it.
void ZnDeletionPoolFree(ZnDeletionPool* pool);
// Deletes the objects scheduled in the current pool.
void ZnDeletionPoolDrain();
// With active false nothing; else drains the current pool and makes a new
// child of it current (nothing more when no record can be had).
void ZnDeletionPoolPush(bool active);
// With active false nothing; else drains the current pool, makes its parent
// current, marks the old pool popped (freed when nothing counts in it any
// more) and drains the new current pool.
void ZnDeletionPoolPop(bool active);
// Engine shutdown: drains and pops every pool down to the root, drains the
// root and frees the root and the spare.
void ZnDeletionPoolsDrainAll();
