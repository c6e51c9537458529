// The behavior table: the engine-wide buckets of entries, acquiring and
// releasing uses, resolving entries, behavior chains and their copies.
#include "behaviors/behavior_table.h"

#include <new>

#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/variable.h"

// The buckets: a power of two of them, never fewer than 1024 once made.
struct ZnParentScriptTable {
  static constexpr uint32_t kMinimumBuckets = 1024;

  // Null until the first Make and again after finalizing. ForEach copes with that because
  // bucket_count is then 0, but IndexOf and Find need the array to exist.
  ZnParentScript** buckets = nullptr;
  uint32_t bucket_count = 0;
  uint32_t entry_count = 0;

  bool Make();
  // The mask stands in for a modulo only while bucket_count is a power of two: with 1024 buckets
  // the mask is 0x3FF, and hash 0x12345 falls into bucket 0x345.
  uint32_t IndexOf(uint32_t hash) const { return hash & (bucket_count - 1); }
  // Moves every entry into a new array of that many buckets; false (the old
  // array kept) when it cannot be had.
  bool Rehash(uint32_t count);
  void Insert(ZnParentScript* entry);
  void Remove(ZnParentScript* entry);
  ZnParentScript* Find(uint32_t hash, uint32_t button_id, ZnNameRef stack_name) const;
  // Calls the function for every entry (which may not leave the table).
  template <typename Function>
  void ForEach(Function function) const {
    for (uint32_t i = 0; i < bucket_count; ++i)
      for (ZnParentScript* entry = buckets[i]; entry != nullptr; entry = entry->next_) function(entry);
  }
};

namespace {

ZnParentScriptTable g_table;

// The walk along a chain stops here: chains are short, a longer one leads
// back into itself.
constexpr uint32_t kMaximumChainDepth = 1024;

// Because of the sign extension, byte 0xFF adds 0xFFFFFFFF, which is the same as subtracting 1,
// and 0x80 adds 0xFFFFFF80.
void MixByte(uint32_t& hash, uint8_t byte) {
  // The byte counts as a signed value.
  hash += static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(byte)));
  hash += hash << 10;
  hash ^= hash >> 6;
}

// Feeds the low byte first whatever the machine's byte order: 0x01020304 goes in as 04, 03, 02,
// 01.
void MixWord(uint32_t& hash, uint32_t word) {
  for (int shift = 0; shift < 32; shift += 8) MixByte(hash, static_cast<uint8_t>(word >> shift));
}

}  // namespace

uint32_t ZnParentScriptHash(uint32_t button_id, ZnNameRef stack_name) {
  // Names that differ only in case share their caseless key, whose hash
  // depends on its text alone.
  ZnNameRef key = stack_name != nullptr ? ZnNameGetCaselessSearchKey(stack_name) : nullptr;
  // The hash must agree with Find, which compares names caselessly; hashing the name as written
  // would put "Main" and "main" in different buckets and make two entries for one reference.
  uint32_t identity = key != nullptr ? ZnValueHash(key) : 0;
  uint32_t hash = 0;
  MixWord(hash, button_id);
  MixWord(hash, identity);
  hash += hash << 3;
  hash ^= hash >> 11;
  hash += hash << 15;
  return hash;
}

// ---- The buckets ------------------------------------------------------------------

bool ZnParentScriptTable::Make() {
  if (buckets != nullptr) return true;
  buckets = new (std::nothrow) ZnParentScript*[kMinimumBuckets]();
  // The "&& false" makes the result false whatever the throwing call returns.
  if (buckets == nullptr) return ZnErrorThrowOutOfMemory() && false;
  bucket_count = kMinimumBuckets;
  entry_count = 0;
  return true;
}

// The count must be a power of two, as the new index is a mask as well. Entries are relinked, not
// copied, so pointers to them held by uses stay valid; the stored hash saves computing it again.
bool ZnParentScriptTable::Rehash(uint32_t count) {
  auto* grown = new (std::nothrow) ZnParentScript*[count]();
  if (grown == nullptr) return false;
  for (uint32_t i = 0; i < bucket_count; ++i) {
    for (ZnParentScript* entry = buckets[i]; entry != nullptr;) {
      // Read before the entry is pushed onto its new bucket, which overwrites next_.
      ZnParentScript* next = entry->next_;
      uint32_t index = entry->hash_ & (count - 1);
      entry->next_ = grown[index];
      grown[index] = entry;
      entry = next;
    }
  }
  delete[] buckets;
  buckets = grown;
  bucket_count = count;
  return true;
}

void ZnParentScriptTable::Insert(ZnParentScript* entry) {
  // A full table doubles; when the larger array cannot be had the old one
  // simply fills further.
  if (entry_count == bucket_count) Rehash(bucket_count * 2);
  // Computed after the possible doubling, since a larger array changes the mask and with it the
  // bucket.
  uint32_t index = IndexOf(entry->hash_);
  entry->next_ = buckets[index];
  buckets[index] = entry;
  entry_count += 1;
}

void ZnParentScriptTable::Remove(ZnParentScript* entry) {
  // After finalizing there is no array, yet uses may still be released; with bucket_count 0 the
  // index below would be meaningless.
  if (buckets == nullptr) return;
  // Walks the links rather than the entries, so that removing the first entry of a bucket needs no
  // special case.
  for (ZnParentScript** link = &buckets[IndexOf(entry->hash_)]; *link != nullptr; link = &(*link)->next_) {
    if (*link != entry) continue;
    *link = entry->next_;
    entry->next_ = nullptr;
    entry_count -= 1;
    // Halves once fewer than 5/16 of the buckets are used. With 2048 buckets, 640 entries give 5
    // and nothing happens, while 639 give 4 in integer division and the table returns to 1024.
    // Doubling only at a full table keeps the two limits apart, so that a few changes do not
    // resize it back and forth.
    if (bucket_count > kMinimumBuckets && entry_count * 16 / bucket_count < 5) Rehash(bucket_count / 2);
    return;
  }
}

ZnParentScript* ZnParentScriptTable::Find(uint32_t hash, uint32_t button_id, ZnNameRef stack_name) const {
  for (ZnParentScript* entry = buckets[IndexOf(hash)]; entry != nullptr; entry = entry->next_) {
    // The hash is compared first as the cheap test; the id and name still decide, since different
    // references can share a hash.
    if (entry->hash_ == hash && entry->button_id_ == button_id &&
        ZnNameIsEqualToCaseless(entry->stack_name_, stack_name))
      return entry;
  }
  return nullptr;
}

void ZnParentScriptTableFinalize() {
  // Frees the array alone. Entries belong to their uses and are deleted when the last of those is
  // released.
  delete[] g_table.buckets;
  g_table.buckets = nullptr;
  g_table.bucket_count = 0;
  g_table.entry_count = 0;
}

uint32_t ZnParentScriptTableBucketCount() { return g_table.bucket_count; }

uint32_t ZnParentScriptTableEntryCount() { return g_table.entry_count; }

// ---- Entries --------------------------------------------------------------------------

ZnParentScript::ZnParentScript(uint32_t hash, uint32_t button_id, ZnNameRef stack_name)
    : hash_(hash), button_id_(button_id), stack_name_(static_cast<ZnNameRef>(ZnValueRetain(stack_name))) {}

ZnParentScript::~ZnParentScript() { ZnValueRelease(stack_name_); }

ZnObject* ZnParentScript::GetObject() const { return ZnObject::From(object_.Get()); }

// New uses go to the front, so walks from first_use_ meet the newest first, and a use linked
// during a walk is not visited by it.
void ZnParentScript::LinkUse(ZnParentScriptUse* use) {
  use->previous_ = nullptr;
  use->next_ = first_use_;
  if (first_use_ != nullptr) first_use_->previous_ = use;
  first_use_ = use;
  if (last_use_ == nullptr) last_use_ = use;
}

void ZnParentScript::UnlinkUse(ZnParentScriptUse* use) {
  if (use->previous_ != nullptr) use->previous_->next_ = use->next_;
  if (use->next_ != nullptr) use->next_->previous_ = use->previous_;
  if (first_use_ == use) first_use_ = use->next_;
  if (last_use_ == use) last_use_ = use->previous_;
  // Clearing both links makes a second unlink of the same use leave the list as it is.
  use->next_ = nullptr;
  use->previous_ = nullptr;
}

ZnParentScriptUse* ZnParentScript::Acquire(ZnObject* object, uint32_t button_id, ZnNameRef stack_name) {
  if (stack_name == nullptr) stack_name = kZnEmptyName;
  if (!g_table.Make()) return nullptr;
  uint32_t hash = ZnParentScriptHash(button_id, stack_name);
  ZnParentScript* entry = g_table.Find(hash, button_id, stack_name);
  bool made = entry == nullptr;
  if (made) {
    entry = new (std::nothrow) ZnParentScript(hash, button_id, stack_name);
    if (entry == nullptr) {
      ZnErrorThrowOutOfMemory();
      return nullptr;
    }
  }
  // The use is allocated before a new entry enters the table. A failure then only has to delete
  // the entry made here, while one that was found belongs to its other uses and must stay.
  auto* use = new (std::nothrow) ZnParentScriptUse(entry, object);
  if (use == nullptr) {
    if (made) delete entry;
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  if (made) g_table.Insert(entry);
  entry->LinkUse(use);
  return use;
}

void ZnParentScript::Resolve(ZnObject* object) {
  if (object == nullptr || GetObject() == object) return;
  object_.Set(object);
  unresolvable_ = false;
  object->SetInternalBits(true, kZnObjectInternalIsBehavior);
  ZnStack* stack = ZnStack::From(object->GetStackObject());
  // The flag on the stack implies that its main stack was handled along with it, so the work is
  // done once per stack.
  if (stack == nullptr || stack->HoldsBehaviors()) return;
  stack->ChangeStackExtraFlags(true, kZnStackExtraBehaviorHolder);
  if (stack->IsSubstack()) stack->GetMainStack()->ChangeStackExtraFlags(true, kZnStackExtraBehaviorHolder);
}

void ZnParentScript::Unresolve() {
  object_.Set(nullptr);
  // The locals are laid out by the script of the object just forgotten, so they cannot outlive it.
  // The uses themselves stay linked, and the reference can be resolved again later.
  for (ZnParentScriptUse* use = first_use_; use != nullptr; use = use->next_) use->FreeVariables();
}

bool ZnParentScript::RebuildChains() {
  bool rebuilt = true;
  // RebuildChain stands to the left of && so that it runs for every use even after one has failed.
  for (ZnParentScriptUse* use = first_use_; use != nullptr; use = use->next_) rebuilt = use->RebuildChain() && rebuilt;
  return rebuilt;
}

void ZnParentScriptUnresolveObject(ZnObject* object) {
  if (object == nullptr) return;
  // Unresolving leaves the entry in its bucket, which is what ForEach requires of its function.
  g_table.ForEach([object](ZnParentScript* entry) {
    if (entry->GetObject() == object) entry->Unresolve();
  });
}

void ZnParentScriptUnresolveStack(ZnObject* stack) {
  if (stack == nullptr) return;
  g_table.ForEach([stack](ZnParentScript* entry) {
    ZnObject* object = entry->GetObject();
    if (object != nullptr && object->GetStackObject() == stack) entry->Unresolve();
  });
}

void ZnParentScriptForEachUseOf(ZnObject* behavior, void (*visit)(ZnParentScriptUse* use, void* data), void* data) {
  // The internal bit spares ordinary objects a walk over the whole table. The visitor must not
  // release or unlink the use it is given, because its next link is read after the visit.
  if (behavior == nullptr || (behavior->GetInternalBits() & kZnObjectInternalIsBehavior) == 0) return;
  g_table.ForEach([&](ZnParentScript* entry) {
    if (entry->GetObject() != behavior) return;
    for (ZnParentScriptUse* use = entry->GetFirstUse(); use != nullptr; use = use->GetNextUse()) visit(use, data);
  });
}

bool ZnParentScriptRebuildChainsOf(ZnObject* behavior) {
  // Rebuilding releases links, and entries left without uses leave the
  // table: the entries are gathered before any of that happens.
  uint32_t count = 0;
  // Several entries can resolve to one behavior, for instance when its stack is referred to by
  // different names, so they are counted first and gathered in a second pass.
  g_table.ForEach([&](ZnParentScript* entry) { count += entry->GetObject() == behavior ? 1 : 0; });
  if (count == 0) return true;
  auto* entries = new (std::nothrow) ZnParentScript*[count];
  if (entries == nullptr) return ZnErrorThrowOutOfMemory() && false;
  uint32_t gathered = 0;
  g_table.ForEach([&](ZnParentScript* entry) {
    if (entry->GetObject() == behavior && gathered < count) entries[gathered++] = entry;
  });
  bool rebuilt = true;
  for (uint32_t i = 0; i < gathered; ++i) rebuilt = entries[i]->RebuildChains() && rebuilt;
  delete[] entries;
  return rebuilt;
}

// ---- Uses -----------------------------------------------------------------------------

ZnParentScriptUse::~ZnParentScriptUse() { FreeVariables(); }

void ZnParentScriptUse::Detach() {
  // The entry stays in the table even if this was its last use; only Release removes entries.
  if (entry_ != nullptr) entry_->UnlinkUse(this);
}

void ZnParentScriptUse::Release() {
  ZnParentScriptUse* use = this;
  for (uint32_t depth = 0; use != nullptr && depth < kMaximumChainDepth; ++depth) {
    ZnParentScript* entry = use->entry_;
    entry->UnlinkUse(use);
    if (entry->first_use_ == nullptr) {
      // Taken out before the scan below, so that a match found there must come from a different
      // entry.
      g_table.Remove(entry);
      // Another entry may still resolve to the same object (a stack named by
      // its name and by its file): the object stays a behavior then.
      ZnObject* object = entry->GetObject();
      entry->object_.Set(nullptr);
      if (object != nullptr) {
        bool still_used = false;
        g_table.ForEach([&](ZnParentScript* other) { still_used = still_used || other->GetObject() == object; });
        if (!still_used) object->SetInternalBits(false, kZnObjectInternalIsBehavior);
      }
      delete entry;
    }
    // Read before the use is deleted. The chain is released in this loop, as the destructor frees
    // only the locals and does not follow parent_use_.
    ZnParentScriptUse* parent = use->parent_use_;
    use->parent_use_ = nullptr;
    delete use;
    use = parent;
  }
}

bool ZnParentScriptUse::RebuildChain() {
  if (parent_use_ != nullptr) {
    parent_use_->Release();
    parent_use_ = nullptr;
  }
  // A chain that leads back into itself is cut where it would repeat.
  ZnParentScriptUse* tail = this;
  for (uint32_t depth = 0; depth < kMaximumChainDepth; ++depth) {
    ZnObject* behavior = tail->entry_->GetObject();
    // Only the entry of the behavior's direct use is taken, so the behavior's own chain need not
    // be up to date. An unresolved behavior ends the chain here with success, and whatever lies
    // beyond it is linked only by a later rebuild.
    ZnParentScriptUse* next_link = behavior != nullptr ? behavior->GetBehaviorUse() : nullptr;
    if (next_link == nullptr) return true;
    // If A inherits from B and B from A, an object using A gets the links A and B; the next would
    // be A again, which is already in the chain, so the walk stops.
    for (ZnParentScriptUse* seen = this; seen != nullptr; seen = seen->parent_use_)
      if (seen->entry_ == next_link->entry_) return true;
    ZnParentScript* entry = next_link->entry_;
    // The link is made for the inheriting object, not for the behavior, so each object gets
    // separate script locals at every level of its chain.
    auto* link = new (std::nothrow) ZnParentScriptUse(entry, object_);
    if (link == nullptr) {
      // Releasing the first link takes down every link made so far, and the use is left with its
      // own entry only.
      if (parent_use_ != nullptr) parent_use_->Release();
      parent_use_ = nullptr;
      return ZnErrorThrowOutOfMemory() && false;
    }
    entry->LinkUse(link);
    tail->parent_use_ = link;
    tail = link;
  }
  return true;
}

ZnParentScriptUse* ZnParentScriptUse::Clone(ZnObject* object) const {
  ZnParentScriptUse* head = nullptr;
  ZnParentScriptUse* tail = nullptr;
  const ZnParentScriptUse* from = this;
  for (uint32_t depth = 0; from != nullptr && depth < kMaximumChainDepth; ++depth, from = from->parent_use_) {
    // The copy shares the entries but not the locals: those start out null and are made from the
    // initial values when the new object first touches one.
    auto* copy = new (std::nothrow) ZnParentScriptUse(from->entry_, object);
    if (copy == nullptr) {
      // Releasing the copies does not remove the entries, because the uses being copied are still
      // linked to them.
      if (head != nullptr) head->Release();
      ZnErrorThrowOutOfMemory();
      return nullptr;
    }
    from->entry_->LinkUse(copy);
    if (tail == nullptr) {
      head = copy;
    } else {
      tail->parent_use_ = copy;
    }
    tail = copy;
  }
  return head;
}
