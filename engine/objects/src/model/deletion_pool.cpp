// Deletion pools and the objects' side of them: joining, scheduling,
// leaving, and the guard held while a message is delivered.
#include "objects/deletion_pool.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/object.h"

ZnDeletionPool* Znrootpool = nullptr;
ZnDeletionPool* Zncurrentpool = nullptr;

namespace {

ZnDeletionPool* g_spare = nullptr;

// Lowers the pool's count; while the pool has left the chain and nothing
// counts in it any more, it is freed, which lowers its parent's count in
// turn.
void ReleasePoolCount(ZnDeletionPool* pool) {
  pool->count -= 1;
  while (pool != nullptr && pool->popped && pool->count == 0) {
    ZnDeletionPool* parent = pool->parent;
    ZnDeletionPoolFree(pool);
    pool = parent;
  }
}

}  // namespace

bool ZnDeletionPoolAllocate(ZnDeletionPool** r_pool) {
  ZnDeletionPool* pool = g_spare;
  g_spare = nullptr;
  if (pool == nullptr) pool = new (std::nothrow) ZnDeletionPool;
  if (pool == nullptr) return ZnErrorThrowOutOfMemory() && false;
  *pool = ZnDeletionPool();
  *r_pool = pool;
  return true;
}

void ZnDeletionPoolFree(ZnDeletionPool* pool) {
  if (pool->parent != nullptr) pool->parent->count -= 1;
  if (g_spare == nullptr) {
    g_spare = pool;
  } else {
    delete pool;
  }
}

bool ZnDeletionPoolsInitialize() {
  // A second start-up keeps the pools it finds.
  if (Znrootpool != nullptr) return true;
  ZnDeletionPool* root = nullptr;
  ZnDeletionPool* first = nullptr;
  if (!ZnDeletionPoolAllocate(&root)) return false;
  if (!ZnDeletionPoolAllocate(&first)) {
    delete root;
    return false;
  }
  root->count = 2;
  first->parent = root;
  Znrootpool = root;
  Zncurrentpool = first;
  return true;
}

void ZnDeletionPoolDrain() {
  ZnDeletionPool* pool = Zncurrentpool;
  if (pool == nullptr) return;
  while (pool->scheduled != nullptr) {
    ZnListNode* node = pool->scheduled;
    node->RemoveFrom(pool->scheduled);
    delete static_cast<ZnObject*>(node);
  }
}

void ZnDeletionPoolPush(bool active) {
  if (!active || Zncurrentpool == nullptr) return;
  ZnDeletionPoolDrain();
  ZnDeletionPool* pool = nullptr;
  if (!ZnDeletionPoolAllocate(&pool)) {
    // The current pool simply stays current.
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  pool->parent = Zncurrentpool;
  Zncurrentpool->count += 1;
  Zncurrentpool = pool;
}

void ZnDeletionPoolPop(bool active) {
  if (!active || Zncurrentpool == nullptr || Zncurrentpool->parent == nullptr) return;
  ZnDeletionPoolDrain();
  ZnDeletionPool* old = Zncurrentpool;
  Zncurrentpool = old->parent;
  old->popped = true;
  if (old->count == 0) ZnDeletionPoolFree(old);
  ZnDeletionPoolDrain();
}

void ZnDeletionPoolsDrainAll() {
  if (Zncurrentpool == nullptr) return;
  while (Zncurrentpool->parent != nullptr) {
    ZnDeletionPoolDrain();
    ZnDeletionPoolPop(true);
    ZnDeletionPoolDrain();
  }
  ZnDeletionPoolDrain();
  // Objects still counting in the pools (never deleted) keep no pool.
  delete Zncurrentpool;
  delete g_spare;
  Zncurrentpool = Znrootpool = g_spare = nullptr;
}

void ZnObject::JoinDeletionPool() {
  internal_bits_ &= static_cast<uint8_t>(~kZnObjectInternalDeletionGuard);
  pool_ = Zncurrentpool;
  if (pool_ != nullptr) pool_->count += 1;
}

void ZnObject::ScheduleDeletion() {
  ZnDeletionPool* pool = pool_;
  if (pool == nullptr) return;
  pool_ = nullptr;
  // Under the guard of a message being delivered the object goes to the
  // enclosing pool, so that a drain of its own pool while the message runs
  // does not free it. Its count stays with the pool it joined: lowering the
  // enclosing pool's count instead would let that pool be freed while other
  // objects still count in it.
  bool guarded = (internal_bits_ & kZnObjectInternalDeletionGuard) != 0 && pool->parent != nullptr;
  ZnDeletionPool* target = guarded ? pool->parent : pool;
  if (!guarded) pool->count -= 1;
  // A pool that has left the chain is passed over for the nearest one above
  // it that is still in use; one that nothing counts in any more goes.
  while (target->popped && target->parent != nullptr) {
    ZnDeletionPool* remembered = target;
    target = target->parent;
    if (remembered->count == 0) ZnDeletionPoolFree(remembered);
  }
  AppendTo(target->scheduled);
  if (guarded) ReleasePoolCount(pool);
  if (target == Zncurrentpool) Zndeferredwork |= kZnDeferredDrainPool;
}

void ZnObject::LeaveDeletionPool() {
  ZnDeletionPool* pool = pool_;
  pool_ = nullptr;
  if (pool != nullptr) ReleasePoolCount(pool);
}

ZnDeletionPool* ZnObject::EnterDeletionGuard() {
  if ((internal_bits_ & kZnObjectInternalDeletionGuard) != 0 || pool_ == nullptr) return nullptr;
  internal_bits_ |= kZnObjectInternalDeletionGuard;
  return pool_;
}

void ZnObject::LeaveDeletionGuard(ZnDeletionPool* saved) {
  if (saved == nullptr) return;
  internal_bits_ &= static_cast<uint8_t>(~kZnObjectInternalDeletionGuard);
}
