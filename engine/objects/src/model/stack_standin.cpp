// Waits for stacks, cards, groups and stack files.
#include "model/stack_standin.h"

#include "engine/engine_globals.h"
#include "objects/object_visitor.h"

bool ZnObjectsStackStandIn::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnStack(this); }

ZnObjectHandle* ZnObjectsStackStandIn::GetStack() {
  ZnObjectHandle* handle = GetHandle();
  if (handle != nullptr) handle->Retain();
  return handle;
}

uint32_t ZnObjectsStackStandIn::GetEffectiveTool(ZnObject* object) {
  (void)object;
  // The help tool applies everywhere; a stack that is not being edited
  // shows everything under the browse tool.
  return Zntool == 10 ? 10 : 1;
}

ZnObject* ZnObjectsStackStandIn::FindStackByName(ZnNameRef name) { return HasName(name) ? this : nullptr; }

ZnObjectsStackStandIn* ZnObjectAsStack(ZnObject* object) {
  if (object == nullptr || object->GetType() != kZnObjectTypeStack) return nullptr;
  return static_cast<ZnObjectsStackStandIn*>(object);
}
