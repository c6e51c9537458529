// The object model's side of the syntax nodes (script/object_access.h),
// installed at its start-up.
#pragma once

#include "script/object_access.h"

class ZnObjectsAccess : public ZnObjectAccess {
 public:
  uint32_t IdOfObject(ZnObjectBase* object) override;
  ZnObjectBase* StackOfObject(ZnObjectBase* object) override;
  ZnObjectBase* OwnerOfObject(ZnObjectBase* object) override;
  ZnObjectBase* FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) override;
  ZnObjectBase* FindCard(ZnObjectBase* stack, const ZnObjectKey* key) override;
  ZnObjectBase* FindBackground(ZnObjectBase* stack, const ZnObjectKey& key) override;
  ZnObjectBase* FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer, const ZnObjectKey& key,
                            bool whole_stack) override;

  bool GetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property, ZnNameRef index,
                   bool effective, ZnExecValue& r_value) override;
  bool SetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property, ZnNameRef index,
                   bool effective, const ZnExecValue& value) override;
  bool GetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                         ZnExecValue& r_value) override;
  bool SetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                         const ZnExecValue& value) override;
  ZnNameRef GetCurrentPropertySetName(ZnObjectBase* object) override;
  void NotePropertyChanged(ZnObjectBase* object, uint32_t property) override;

  ZnVariable* GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) override;
};
