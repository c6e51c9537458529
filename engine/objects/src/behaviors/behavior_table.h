// The behavior table: one entry for every distinct behavior reference (the
// id of a button, or 0 for a whole stack, and the name of the stack that
// holds it), resolved lazily to the object, and for every object that
// inherits through it a use. A use links the inheriting object into the
// entry, carries the chain to the behavior's own behaviors (each link a use
// for the same inheriting object) and holds that object's own copies of the
// behavior script's script locals.
//
// The table is engine-wide: a bucket array of entries (a power of two, 1024
// from the first acquire on), doubled when it fills and halved when it is
// sparse again, never below 1024.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnObject;
class ZnParentScriptUse;
class ZnVariable;

class ZnParentScript {
 public:
  // A new use of the entry of (button id, stack name) for the object (the
  // entry made when the table has none; names that differ only in case
  // share one). The caller stores it as the object's behavior use. Null when
  // memory runs out: the error is pending and nothing is kept.
  static ZnParentScriptUse* Acquire(ZnObject* object, uint32_t button_id, ZnNameRef stack_name);

  // Records the object the reference resolved to: it is marked as serving as
  // a behavior, and its stack (and that stack's main stack) as holding
  // behaviors. Nothing happens when it is the entry's object already.
  void Resolve(ZnObject* object);
  // Forgets the object and frees the script locals of every use.
  void Unresolve();
  // Rebuilds the chain of every use (the behavior's own behavior changed);
  // false when memory ran out.
  bool RebuildChains();

  uint32_t GetId() const { return button_id_; }
  // The stack's name as given (not retained).
  ZnNameRef GetStackName() const { return stack_name_; }
  // The resolved object while it exists, else null.
  ZnObject* GetObject() const;
  bool IsUnresolvable() const { return unresolvable_; }
  void MarkUnresolvable() { unresolvable_ = true; }
  ZnParentScriptUse* GetFirstUse() const { return first_use_; }

 private:
  friend class ZnParentScriptUse;
  friend struct ZnParentScriptTable;

  ZnParentScript(uint32_t hash, uint32_t button_id, ZnNameRef stack_name);
  ~ZnParentScript();
  ZnParentScript(const ZnParentScript&) = delete;
  ZnParentScript& operator=(const ZnParentScript&) = delete;

  void LinkUse(ZnParentScriptUse* use);
  void UnlinkUse(ZnParentScriptUse* use);

  ZnParentScript* next_ = nullptr;
  uint32_t hash_;
  uint32_t button_id_;
  ZnNameRef stack_name_;
  // Held by handle, so that an object that goes without telling the table
  // is simply no longer found.
  ZnObjectRef object_;
  bool unresolvable_ = false;
  ZnParentScriptUse* first_use_ = nullptr;
  ZnParentScriptUse* last_use_ = nullptr;
};

class ZnParentScriptUse {
 public:
  // Undoes the acquire for the whole chain: the use leaves its entry (an
  // entry left without uses leaves the table), its locals and its parent use
  // go, and the use is freed.
  void Release();
  // Unlinks only this use from its entry; the use itself survives.
  void Detach();
  // Drops the rest of the chain and, when the entry is resolved and its
  // object has a behavior of its own, links a use of that behavior for the
  // same inheriting object (its chain rebuilt first). False when memory ran
  // out (nothing half-made is kept).
  bool RebuildChain();
  // The same chain for another object (copying an object); null when memory
  // runs out.
  ZnParentScriptUse* Clone(ZnObject* object) const;

  // The script local of that index of the behavior's script, as this
  // inheriting object holds it: the locals are made on first access, each
  // with its declared initial value. Null when the behavior is unresolved,
  // has no such local or memory ran out.
  ZnVariable* GetVariable(uint16_t index);
  // After the behavior's script was parsed again: the locals that survive
  // move to their new index (map[old] is the new index, or -1), the others
  // go, and the new ones start with their initial values. Nothing when no
  // local was made yet.
  void RemapVariables(const int32_t* map, uint32_t old_count, const ZnValueRef* initial_values, uint32_t new_count);
  void ClearVariables();
  bool HasVariables() const { return locals_ != nullptr; }

  ZnParentScript* GetParentScript() const { return entry_; }
  ZnParentScriptUse* GetParentUse() const { return parent_use_; }
  // The inheriting object.
  ZnObject* GetObject() const { return object_; }
  ZnParentScriptUse* GetNextUse() const { return next_; }

 private:
  friend class ZnParentScript;

  ZnParentScriptUse(ZnParentScript* entry, ZnObject* object) : entry_(entry), object_(object) {}
  ~ZnParentScriptUse();
  ZnParentScriptUse(const ZnParentScriptUse&) = delete;
  ZnParentScriptUse& operator=(const ZnParentScriptUse&) = delete;

  void FreeVariables();

  ZnParentScriptUse* next_ = nullptr;
  ZnParentScriptUse* previous_ = nullptr;
  ZnParentScriptUse* parent_use_ = nullptr;
  ZnParentScript* entry_;
  ZnObject* object_;
  uint32_t local_count_ = 0;
  ZnVariable** locals_ = nullptr;
};

// Jenkins' one-at-a-time hash of the four bytes of the button id (least
// significant first) and the four bytes of a stable identity of the stack
// name's caseless key, each byte taken as a signed 8-bit value.
uint32_t ZnParentScriptHash(uint32_t button_id, ZnNameRef stack_name);

// Unresolves every entry that resolved to the object (it is being removed
// or destroyed).
void ZnParentScriptUnresolveObject(ZnObject* object);
// Unresolves every entry whose object lives in the stack (it is closed or
// deleted).
void ZnParentScriptUnresolveStack(ZnObject* stack);
// Applies RemapVariables, or ClearVariables, to every use of the entries
// that resolved to the behavior object (its script was parsed again).
void ZnParentScriptRemapVariables(ZnObject* behavior, const int32_t* map, uint32_t old_count,
                                  const ZnValueRef* initial_values, uint32_t new_count);
void ZnParentScriptClearVariables(ZnObject* behavior);
// Calls the function for every use of the entries that resolved to the
// object (nothing when the object serves as no behavior).
void ZnParentScriptForEachUseOf(ZnObject* behavior, void (*visit)(ZnParentScriptUse* use, void* data), void* data);
// Rebuilds the chains of the objects that inherit from the object (its own
// behavior changed); false when memory ran out.
bool ZnParentScriptRebuildChainsOf(ZnObject* behavior);
// Engine shutdown: the bucket array goes and the counts are reset.
void ZnParentScriptTableFinalize();

// The table's size, for the tests and the benchmarks.
uint32_t ZnParentScriptTableBucketCount();
uint32_t ZnParentScriptTableEntryCount();
