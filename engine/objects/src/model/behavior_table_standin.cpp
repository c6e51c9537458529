// Waits for the behavior table.
#include "model/behavior_table_standin.h"

#include <new>

#include "foundation/foundation.h"
#include "objects/object.h"

ZnParentScript::ZnParentScript(uint32_t button_id, ZnNameRef stack_name)
    : button_id_(button_id), stack_name_(stack_name == nullptr ? nullptr : ZnValueRetain(stack_name)) {}

ZnParentScript::~ZnParentScript() {
  if (stack_name_ != nullptr) ZnValueRelease(stack_name_);
}

ZnObject* ZnParentScript::GetObject() const { return ZnObject::From(object_.Get()); }

void ZnParentScript::SetObject(ZnObject* object) {
  object_.Set(object);
  looked_up_ = true;
  if (object != nullptr) object->SetInternalBits(true, kZnObjectInternalIsBehavior);
}

ZnParentScriptUse* ZnParentScriptUse::Create(uint32_t button_id, ZnNameRef stack_name) {
  auto* use = new (std::nothrow) ZnParentScriptUse(button_id, stack_name);
  if (use == nullptr) ZnErrorThrowOutOfMemory();
  return use;
}

ZnParentScriptUse* ZnParentScriptUse::Copy() const {
  ZnParentScriptUse* use = Create(entry_.GetButtonId(), entry_.GetStackName());
  if (use != nullptr && entry_.GetObject() != nullptr) use->entry_.SetObject(entry_.GetObject());
  return use;
}
