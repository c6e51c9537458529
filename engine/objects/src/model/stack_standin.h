// Waits for stacks, cards, groups and stack files.
// Stands in for what the object model asks of an object's stack until stacks
// exist: its type and name forms, the tool in effect for an object, new
// object ids and the highest one, the stack's file name and hcaddressing
// flag, whether it holds behaviors, and the lookups of cards, controls,
// images and other stacks. A stack derives from it; the
// answers here are those of a stack without cards or controls. Message
// handling belongs to the stack itself (its HandleMessage).
#pragma once

#include <cstdint>

#include "objects/object.h"

class ZnObjectsStackStandIn : public ZnObject {
 public:
  ZnObjectsStackStandIn() = default;

  uint32_t GetType() const override { return kZnObjectTypeStack; }
  const char* GetTypeName() const override { return "stack"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override;
  // A stack is its own stack.
  ZnObjectHandle* GetStack() override;

  // The tool in effect for an object of the stack (1 browse).
  virtual uint32_t GetEffectiveTool(ZnObject* object);
  // The stack's object id counter, raised by one.
  virtual uint32_t NewObjectId() { return ++next_object_id_; }
  // The highest object id handed out, and raising it to an id given to an
  // object by hand.
  virtual uint32_t GetHighestObjectId() { return next_object_id_; }
  virtual void RaiseHighestObjectId(uint32_t id) {
    if (id > next_object_id_) next_object_id_ = id;
  }
  // The file the stack was loaded from (not retained), or null.
  virtual ZnStringRef GetFileName() { return nullptr; }
  // Stack flag bit 22: object references name controls as card or bkgnd
  // controls.
  virtual bool HasHcAddressing() { return false; }
  // Stack flag 0x800000: some object of the stack serves as a behavior.
  virtual bool HoldsBehaviors() { return holds_behaviors_; }
  virtual void SetHoldsBehaviors() { holds_behaviors_ = true; }
  // The card shown (id 0) or the card of that id.
  virtual ZnObject* GetCurrentCard() { return nullptr; }
  virtual ZnObject* FindCardById(uint32_t id) {
    (void)id;
    return nullptr;
  }
  // A substack of that name, else any loaded stack of that name.
  virtual ZnObject* FindStackByName(ZnNameRef name);
  // The control of that type (49: any) and id, in groups too when asked.
  virtual ZnObject* FindControlById(uint32_t type, uint32_t id, bool search_groups) {
    (void)type;
    (void)id;
    (void)search_groups;
    return nullptr;
  }
  // An object of that type by id or by name (images fall back to any
  // loaded stack).
  virtual ZnObject* FindObjectById(uint32_t type, uint32_t id) {
    (void)type;
    (void)id;
    return nullptr;
  }
  virtual ZnObject* FindObjectByName(uint32_t type, ZnNameRef name) {
    (void)type;
    (void)name;
    return nullptr;
  }

 protected:
  uint32_t next_object_id_ = 1000;
  bool holds_behaviors_ = false;
};

// The object as a stack, or null when it is not one.
ZnObjectsStackStandIn* ZnObjectAsStack(ZnObject* object);
