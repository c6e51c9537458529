// Waits for the behavior table.
// Stands in for what the object model and the message path ask of the
// behavior (parent script) table until it exists: an entry {button id,
// stack name, resolved object, looked-up flag} and the use through which an
// object refers to it. Here every use has an entry of its own; the entry
// holds its object weakly, so an object that goes is simply no longer found.
// The per-object copies of a behavior's script locals are not kept.
#pragma once

#include <cstdint>

#include "engine/object_handle.h"
#include "foundation/api.h"

class ZnObject;

class ZnParentScript {
 public:
  ZnParentScript(uint32_t button_id, ZnNameRef stack_name);
  ~ZnParentScript();
  ZnParentScript(const ZnParentScript&) = delete;
  ZnParentScript& operator=(const ZnParentScript&) = delete;

  uint32_t GetButtonId() const { return button_id_; }
  // The stack's name (not retained).
  ZnNameRef GetStackName() const { return stack_name_; }
  // The resolved behavior object while it exists, else null.
  ZnObject* GetObject() const;
  // Records the resolved object and marks it as serving as a behavior.
  void SetObject(ZnObject* object);
  bool IsLookedUp() const { return looked_up_; }
  void SetLookedUp() { looked_up_ = true; }

 private:
  uint32_t button_id_;
  ZnNameRef stack_name_;
  ZnObjectRef object_;
  bool looked_up_ = false;
};

class ZnParentScriptUse {
 public:
  // Null when memory runs out (the error pending).
  static ZnParentScriptUse* Create(uint32_t button_id, ZnNameRef stack_name);
  // A use of the same behavior for a copied object.
  ZnParentScriptUse* Copy() const;
  ~ZnParentScriptUse() = default;
  ZnParentScriptUse(const ZnParentScriptUse&) = delete;
  ZnParentScriptUse& operator=(const ZnParentScriptUse&) = delete;

  ZnParentScript* GetParentScript() { return &entry_; }

 private:
  ZnParentScriptUse(uint32_t button_id, ZnNameRef stack_name) : entry_(button_id, stack_name) {}
  ZnParentScript entry_;
};
