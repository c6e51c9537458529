// The object model's side of the script library (script/object_access.h),
// installed at its start-up.
#pragma once

#include "script/object_access.h"

// Implements the script library's ZnObjectAccess interface on top of the object model, so calls
// made through the base class reach cards, controls and stacks. The class has no fields: one
// instance can serve all callers, and the object to work on comes with the call or from the
// engine's globals. The finds return null when nothing matches, and the property calls report
// failure through their bool result and take the context along.
class ZnObjectsAccess : public ZnObjectAccess {
 public:
  uint32_t IdOfObject(ZnObjectBase* object) override;
  ZnObjectBase* StackOfObject(ZnObjectBase* object) override;
  // Null is a normal answer here, given for a main stack.
  ZnObjectBase* OwnerOfObject(ZnObjectBase* object) override;
  ZnObjectBase* FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) override;
  // The ordinal for the recent card is answered from the recent cards list, and the stack and both
  // filters are then ignored.
  ZnObjectBase* FindCard(ZnObjectBase* stack, const ZnObjectKey& key, bool marked, ZnObjectBase* background) override;
  ZnObjectBase* FindThisCard(ZnObjectBase* object) override;
  ZnObjectBase* FindBackground(ZnObjectBase* stack, const ZnObjectKey& key) override;
  ZnObjectBase* FindClip(ZnObjectBase* stack, uint32_t type, const ZnObjectKey& key) override;
  // The layer counts only when the container is a card; the lookups in a group do not take it.
  ZnObjectBase* FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer, const ZnObjectKey& key,
                            bool whole_stack) override;
  // r_stack_file must not be null, since it is written on each call.
  ZnObjectBase* StackFromText(ZnStringRef text, bool* r_stack_file) override;
  bool IsStackNamedExactly(ZnObjectBase* stack, const ZnNativeChar* chars, uint32_t length) override;
  ZnObjectBase* TopStack() override;
  // The focused control, else the current card of the default stack; null without a default stack
  // or current card.
  ZnObjectBase* FocusedObject() override;

  bool GetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property, ZnNameRef index,
                   bool effective, ZnExecValue& r_value) override;
  bool SetProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, uint32_t property, ZnNameRef index,
                   bool effective, const ZnExecValue& value) override;
  bool GetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                         ZnExecValue& r_value) override;
  bool SetCustomProperty(ZnExecContext& context, ZnObjectBase* object, ZnNameRef set_name, ZnNameRef key,
                         const ZnExecValue& value) override;
  bool GetTextRangeProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, const ZnTextChunkRef& chunk,
                            uint32_t property, ZnNameRef index, bool effective, ZnExecValue& r_value) override;
  bool SetTextRangeProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part, const ZnTextChunkRef& chunk,
                            uint32_t property, ZnNameRef index, bool effective, const ZnExecValue& value) override;
  ZnNameRef GetCurrentPropertySetName(ZnObjectBase* object) override;
  void NotePropertyChanged(ZnObjectBase* object, uint32_t property) override;
  bool GetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                     ZnExecValue& r_value) override;
  // changed is the property number passed to NotePropertyChanged once the value is set.
  bool SetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                     const ZnExecValue& value, uint32_t changed) override;

  // Null when the behavior has no object or its handler list is not the given one, so callers must
  // test the result.
  ZnVariable* GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) override;
  ZnObjectBase* GetScriptObject(const ZnExecContext& context) override;

  int32_t SendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters, bool change_target,
                      bool send) override;
  int32_t SendMessageAsTarget(ZnObjectBase* object, uint8_t kind, ZnNameRef name, ZnParameter* parameters) override;
  bool HasPrivateHandler(ZnObjectBase* object, uint8_t kind, ZnNameRef name) override;
  bool ExecuteMessageText(ZnObjectBase* object, ZnStringRef text, bool clear_errors) override;
  bool ParseScript(ZnObjectBase* object) override;
  bool FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) override;
};
