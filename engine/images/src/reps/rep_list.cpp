// The list of representations (most recently used first), the cache's
// limit and usage, trimming, and the reference counts.
#include "foundation/string_compare.h"
#include "reps/listed_rep.h"

namespace {

// Keeps the representations in a doubly linked list with the most recently used at the head, and
// counts the bytes of decoded frames against a limit. Constructing a listed one links it in,
// MoveToHead renews it, and its destructor unlinks it. When a trim finds the usage over the limit,
// flushing starts at the tail, so the least recently used lose their frames first. A flush
// concerns frames only; the representation itself is deleted by its last release.
ZnListedImageRep* g_head = nullptr;
ZnListedImageRep* g_tail = nullptr;
uint64_t g_usage = 0;
uint64_t g_limit = kZnImageCacheDefaultLimit;

void InsertAtHead(ZnListedImageRep* rep) {
  rep->previous_ = nullptr;
  rep->next_ = g_head;
  if (g_head != nullptr) g_head->previous_ = rep;
  g_head = rep;
  if (g_tail == nullptr) g_tail = rep;
}

// A representation that is not in the list has null links and is neither head nor tail, so
// unlinking it again changes nothing. That lets one dropped by ZnImageRepCacheInitialize be
// destroyed later.
void Unlink(ZnListedImageRep* rep) {
  if (rep->previous_ != nullptr) rep->previous_->next_ = rep->next_;
  else if (g_head == rep) g_head = rep->next_;
  if (rep->next_ != nullptr) rep->next_->previous_ = rep->previous_;
  else if (g_tail == rep) g_tail = rep->previous_;
  rep->next_ = rep->previous_ = nullptr;
}

// From the tail toward the head until the usage fits (or, for a full
// flush, over the whole list).
void FlushFromTail(bool all) {
  for (ZnListedImageRep* rep = g_tail; rep != nullptr && (all || g_usage > g_limit);) {
    // Read before the flush, so the walk does not depend on the links afterwards.
    ZnListedImageRep* toward_head = rep->previous_;
    rep->FlushFrames();
    rep = toward_head;
  }
}

}  // namespace

ZnListedImageRep::ZnListedImageRep() { InsertAtHead(this); }

ZnListedImageRep::~ZnListedImageRep() { Unlink(this); }

void ZnListedImageRep::MoveToHead() {
  if (g_head == this) return;
  Unlink(this);
  InsertAtHead(this);
}

void ZnImageRepCacheAddUsage(uint64_t bytes) { g_usage += bytes; }
// Stops at 0 instead of wrapping: with 200 counted, subtracting 300 gives 0. A wrapped value would
// be huge and send each trim through the whole list.
void ZnImageRepCacheSubtractUsage(uint64_t bytes) { g_usage = bytes > g_usage ? 0 : g_usage - bytes; }
void ZnImageRepCacheTrim() {
  if (g_usage > g_limit) FlushFromTail(false);
}

void ZnImageRepCacheInitialize() {
  // Representations still alive (none at start-up) leave the list.
  while (g_head != nullptr) Unlink(g_head);
  g_usage = 0;
  g_limit = kZnImageCacheDefaultLimit;
}

uint64_t ZnImageRepCacheGetLimit() { return g_limit; }
// Frees nothing by itself; the new limit takes effect at the next trim.
void ZnImageRepCacheSetLimit(uint64_t limit) { g_limit = limit; }
uint64_t ZnImageRepCacheGetUsage() { return g_usage; }
void ZnImageRepCacheFlushAll() { FlushFromTail(true); }

ZnImageRep* ZnImageRepRetain(ZnImageRep* rep) {
  if (rep != nullptr) ++rep->references_;
  return rep;
}

void ZnImageRepRelease(ZnImageRep* rep) {
  if (rep == nullptr || --rep->references_ != 0) return;
  delete rep;
}

// Walks from the head, so of two with the same key the more recently used one is found. It neither
// retains the result nor moves it to the head.
bool ZnImageRepFind(ZnStringRef key, ZnImageRep** r_rep) {
  for (ZnListedImageRep* rep = g_head; rep != nullptr; rep = rep->next_) {
    ZnStringRef rep_key = rep->GetSearchKey();
    if (rep_key != nullptr && ZnStringIsEqualTo(rep_key, key, kZnStringOptionExact)) {
      *r_rep = rep;
      return true;
    }
  }
  return false;
}

bool ZnImageRepGetGeometry(ZnImageRep* rep, uint32_t* r_width, uint32_t* r_height) {
  return rep->GetGeometry(r_width, r_height);
}
bool ZnImageRepLockFrame(ZnImageRep* rep, uint32_t index, double density, ZnGImageFrame* r_frame) {
  return rep->LockImageFrame(index, density, r_frame);
}
void ZnImageRepUnlockFrame(ZnImageRep* rep, uint32_t index, ZnGImageFrame* frame) {
  rep->UnlockImageFrame(index, frame);
}
bool ZnImageRepLockBitmap(ZnImageRep* rep, uint32_t index, double density, ZnImageBitmap** r_bitmap) {
  return rep->LockBitmapFrame(index, density, r_bitmap);
}
void ZnImageRepUnlockBitmap(ZnImageRep* rep, uint32_t index, ZnImageBitmap* bitmap) {
  rep->UnlockBitmapFrame(index, bitmap);
}
bool ZnImageRepGetFrameDuration(ZnImageRep* rep, uint32_t index, uint32_t* r_milliseconds) {
  if (index >= rep->GetFrameCount()) return false;
  return rep->GetFrameDuration(index, r_milliseconds);
}
