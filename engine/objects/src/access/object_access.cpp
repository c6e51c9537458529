// The object model's side of the script library: the finds behind chunk
// resolution, the property road, the script locals of behaviors, and the
// sends, scripts and names that statements and the runtime use.
#include "access/object_access.h"

#include <cstring>

#include "access/object_finds.h"
#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_value.h"
#include "script/handler.h"

namespace {

// Joins the script library to the object model: most methods turn the base pointer they get into a
// ZnObject with Of, then forward to that object or to one of the find functions. Nothing is kept
// between calls, so answers come from the arguments and from engine globals such as the top and
// default stacks. Many methods call straight through the result of Of with no null test, so the
// caller must pass an object that ZnObject::From accepts. Methods that need a stack themselves use
// ZnStack::From and test its result.
ZnObject* Of(ZnObjectBase* object) { return ZnObject::From(object); }

}  // namespace

uint32_t ZnObjectsAccess::IdOfObject(ZnObjectBase* object) { return Of(object)->GetId(); }

ZnObjectBase* ZnObjectsAccess::StackOfObject(ZnObjectBase* object) { return Of(object)->GetStackObject(); }

ZnObjectBase* ZnObjectsAccess::OwnerOfObject(ZnObjectBase* object) {
  // A main stack belongs to the dispatcher, which no reference names (its
  // parent, the home stack, is not its owner).
  ZnStack* stack = ZnStack::From(object);
  // The stack case has to come before GetParent, which would answer a main stack with the home
  // stack. A substack gives its main stack and a main stack gives null, so a walk up the owners
  // ends there.
  if (stack != nullptr) return stack->IsSubstack() ? stack->GetMainStack() : nullptr;
  return Of(object)->GetParent();
}

ZnObjectBase* ZnObjectsAccess::FindStack(ZnObjectBase* stack, const ZnObjectKey& key, bool substack_only) {
  return ZnFindStack(Of(stack), key, substack_only);
}

ZnObjectBase* ZnObjectsAccess::FindCard(ZnObjectBase* stack, const ZnObjectKey& key, bool marked,
                                        ZnObjectBase* background) {
  // A null background means no background filter and is handed on as null. The marked and
  // background filters are set on the stack for this one lookup and taken off again when it ends.
  return ZnFindCard(Of(stack), key, marked, background == nullptr ? nullptr : Of(background));
}

// A card or group answers with itself, a stack with its current card or, when none is current, the
// first of its cards; other types give null.
ZnObjectBase* ZnObjectsAccess::FindThisCard(ZnObjectBase* object) { return ZnFindThisCard(Of(object)); }

ZnObjectBase* ZnObjectsAccess::FindBackground(ZnObjectBase* stack, const ZnObjectKey& key) {
  return ZnFindBackground(Of(stack), key);
}

ZnObjectBase* ZnObjectsAccess::FindClip(ZnObjectBase* stack, uint32_t type, const ZnObjectKey& key) {
  return ZnFindClip(Of(stack), type, key);
}

ZnObjectBase* ZnObjectsAccess::FindControl(ZnObjectBase* container, uint32_t type, uint32_t layer,
                                           const ZnObjectKey& key, bool whole_stack) {
  // whole_stack matters only for a key by id that the container did not yield: the container's
  // stack is then searched. For names and ordinals it changes nothing.
  return ZnFindControl(Of(container), type, layer, key, whole_stack);
}

ZnObjectBase* ZnObjectsAccess::StackFromText(ZnStringRef text, bool* r_stack_file) {
  // The flag is set before any stack is built or looked up. Null with the flag true therefore
  // means stack file content that gave no stack; null with false means that no stack was found by
  // id or string.
  return ZnFindStackFromText(text, r_stack_file);
}

namespace {

// Compares byte for byte, so case counts: "Main" and "main" are both 4 long but differ in the
// first byte. Null text and text that is not native never match.
bool IsTextExactly(ZnStringRef text, const ZnNativeChar* chars, uint32_t length) {
  uint32_t count = 0;
  const ZnNativeChar* own = text != nullptr && ZnStringIsNative(text) ? ZnStringGetNativeCharPtrAndLength(text, &count)
                                                                       : nullptr;
  // The lengths are compared before memcmp, which keeps it from reading past the shorter text.
  // Refusing length 0 keeps a stack with an empty name from matching an empty request.
  return own != nullptr && count == length && length != 0 && std::memcmp(own, chars, length) == 0;
}

}  // namespace

bool ZnObjectsAccess::IsStackNamedExactly(ZnObjectBase* stack, const ZnNativeChar* chars, uint32_t length) {
  ZnStack* from = ZnStack::From(stack);
  // Either the name or the file name may match, and an object that is not a stack matches nothing.
  return from != nullptr && (IsTextExactly(from->GetNameText(), chars, length) ||
                             IsTextExactly(from->GetFileName(), chars, length));
}

ZnObjectBase* ZnObjectsAccess::TopStack() { return Zntopstack.Get(); }

ZnObjectBase* ZnObjectsAccess::FocusedObject() {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
  if (card == nullptr) return nullptr;
  ZnObjectPtr* focus = card->GetKeyFocus();
  // There may be no focus pointer, or its GetObject may give null; in both cases the card itself
  // is the answer.
  ZnControl* control = focus == nullptr ? nullptr : focus->GetObject();
  if (control != nullptr) return control;
  return card;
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

bool ZnObjectsAccess::GetTextRangeProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                           const ZnTextChunkRef& chunk, uint32_t property, ZnNameRef index,
                                           bool effective, ZnExecValue& r_value) {
  return Of(object)->GetTextRangeProperty(context, part, chunk, property, index, effective, r_value);
}

bool ZnObjectsAccess::SetTextRangeProperty(ZnExecContext& context, ZnObjectBase* object, uint32_t part,
                                           const ZnTextChunkRef& chunk, uint32_t property, ZnNameRef index,
                                           bool effective, const ZnExecValue& value) {
  return Of(object)->SetTextRangeProperty(context, part, chunk, property, index, effective, value);
}

ZnNameRef ZnObjectsAccess::GetCurrentPropertySetName(ZnObjectBase* object) {
  return Of(object)->GetCurrentPropertySetName();
}

void ZnObjectsAccess::NotePropertyChanged(ZnObjectBase* object, uint32_t property) {
  Of(object)->NotePropertyChanged(property);
}

bool ZnObjectsAccess::GetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                                    ZnExecValue& r_value) {
  ZnObject* owner = Of(object);
  // The set name is asked of the same object that is then read, so the lookup follows whichever
  // set is current at the time of the call.
  return owner->GetPropertyOrCustom(context, owner->GetCurrentPropertySetName(), key, nullptr, r_value);
}

bool ZnObjectsAccess::SetCustomPropertyOfCurrentSet(ZnExecContext& context, ZnObjectBase* object, ZnNameRef key,
                                                    const ZnExecValue& value, uint32_t changed) {
  ZnObject* owner = Of(object);
  // The change is noted only after the value has been stored; a failed set returns false and
  // reports no change.
  if (!owner->SetPropertyOrCustom(context, owner->GetCurrentPropertySetName(), key, nullptr, value)) return false;
  owner->NotePropertyChanged(changed);
  return true;
}

ZnVariable* ZnObjectsAccess::GetBehaviorScriptLocal(ZnParentScriptUse* use, ZnHandlerList* list, uint16_t index) {
  ZnObject* behavior = use->GetParentScript()->GetObject();
  // The index is used only while the behavior has the very list the caller holds. The lists are
  // compared by address, so another list gives null even if its contents are the same.
  if (behavior == nullptr || behavior->GetHandlerList() != list) return nullptr;
  return use->GetVariable(index);
}

ZnObjectBase* ZnObjectsAccess::GetScriptObject(const ZnExecContext& context) {
  if (context.behavior != nullptr) {
    ZnObject* behavior = context.behavior->GetParentScript()->GetObject();
    // The behavior's object comes first because the running script is its own, not that of the
    // object using it. When the behavior no longer yields an object, the context's object answers
    // instead.
    if (behavior != nullptr) return behavior;
  }
  return context.object;
}

int32_t ZnObjectsAccess::SendMessage(ZnObjectBase* object, ZnNameRef name, ZnParameter* parameters,
                                     bool change_target, bool send) {
  return Of(object)->SendMessage(name, parameters, change_target, send, false);
}

int32_t ZnObjectsAccess::SendMessageAsTarget(ZnObjectBase* object, uint8_t kind, ZnNameRef name,
                                             ZnParameter* parameters) {
  return Of(object)->SendMessageAsTarget(kind, name, parameters);
}

bool ZnObjectsAccess::HasPrivateHandler(ZnObjectBase* object, uint8_t kind, ZnNameRef name) {
  ZnHandler* handler = Of(object)->FindHandler(kind, name);
  // False covers both a missing handler and one that is not private, so it does not tell whether a
  // handler exists.
  return handler != nullptr && handler->IsPrivate();
}

bool ZnObjectsAccess::ExecuteMessageText(ZnObjectBase* object, ZnStringRef text, bool clear_errors) {
  return Of(object)->ExecuteMessageText(text, clear_errors);
}

bool ZnObjectsAccess::ParseScript(ZnObjectBase* object) { return Of(object)->ParseScript(false, false); }

bool ZnObjectsAccess::FormatName(ZnObjectBase* object, uint32_t form, ZnStringRef* r_text) {
  return Of(object)->FormatName(form, r_text);
}
