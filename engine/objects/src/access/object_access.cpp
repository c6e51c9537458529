// The object model's side of the syntax nodes: the finds behind chunk
// resolution, the property road and the script locals of behaviors.
#include "access/object_access.h"

#include "access/object_finds.h"
#include "behaviors/behavior_table.h"
#include "objects/object.h"
#include "script/exec_value.h"

namespace {

ZnObject* Of(ZnObjectBase* object) { return ZnObject::From(object); }

}  // namespace

uint32_t ZnObjectsAccess::IdOfObject(ZnObjectBase* object) { return Of(object)->GetId(); }

ZnObjectBase* ZnObjectsAccess::StackOfObject(ZnObjectBase* object) { return Of(object)->GetStackObject(); }

ZnObjectBase* ZnObjectsAccess::OwnerOfObject(ZnObjectBase* object) {
  ZnObject* parent = Of(object)->GetParent();
  // A main stack's owner is the dispatcher, which no reference names.
  if (Of(object)->GetType() == kZnObjectTypeStack && (parent == nullptr || parent->GetType() != kZnObjectTypeStack))
    return nullptr;
  return parent;
}

ZnObjectBase* ZnObjectsAccess::FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) {
  return ZnFindStack(Of(stack), key, substack_only);
}

ZnObjectBase* ZnObjectsAccess::FindCard(ZnObjectBase* stack, const ZnObjectKey* key) {
  return ZnFindCard(Of(stack), key);
}

ZnObjectBase* ZnObjectsAccess::FindBackground(ZnObjectBase*, const ZnObjectKey&) {
  // No stack keeps background groups yet.
  return nullptr;
}

ZnObjectBase* ZnObjectsAccess::FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer,
                                           const ZnObjectKey& key, bool whole_stack) {
  return ZnFindControl(Of(container), type, layer, key, whole_stack);
}

bool ZnObjectsAccess::GetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property,
                                  ZnNameRef index, bool effective, ZnExecValue& r_value) {
  return Of(object)->GetProperty(context, part, property, index, effective, r_value);
}

bool ZnObjectsAccess::SetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property,
                                  ZnNameRef index, bool effective, const ZnExecValue& value) {
  return Of(object)->SetProperty(context, part, property, index, effective, value);
}

bool ZnObjectsAccess::GetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                                        ZnExecValue& r_value) {
  return Of(object)->GetPropertyOrCustom(context, set_name, key, nullptr, r_value);
}

bool ZnObjectsAccess::SetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                                        const ZnExecValue& value) {
  return Of(object)->SetPropertyOrCustom(context, set_name, key, nullptr, value);
}

ZnNameRef ZnObjectsAccess::GetCurrentPropertySetName(ZnObjectBase* object) {
  return Of(object)->GetCurrentPropertySetName();
}

void ZnObjectsAccess::NotePropertyChanged(ZnObjectBase* object, uint32_t property) {
  Of(object)->NotePropertyChanged(property);
}

ZnVariable* ZnObjectsAccess::GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) {
  ZnObject* behavior = use->GetParentScript()->GetObject();
  if (behavior == nullptr || behavior->GetHandlerList() != list) return nullptr;
  return use->GetVariable(index);
}
