// Copies of objects: as clipboard blobs (copy, cut and paste) and straight
// into another stack, card or group (copy and cut with a destination).
#include <new>
#include <vector>

#include "editing/object_editing.h"
#include "engine/engine_globals.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/object_blobs.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Carries objects through clipboard blobs, or clones them straight into a destination. Writing a
// blob and deleting what was cut are separate steps, so the blob has to be taken before the
// deletion. Reading a blob gives a list of objects that are pasted one by one, and those that end
// up without a parent are discarded. The direct route checks every type against the destination in
// a first pass and clones in a second.
enum : uint16_t {
  kErrorWrongDestination = 124,
  kErrorCantCopy = 126,
};

// A stack leaves the stack list before it goes.
bool DeleteOne(ZnObject* object) {
  // A refused deletion ends here, with a stack still on the stack list and nothing scheduled for
  // deletion.
  if (!object->Delete()) return false;
  if (ZnStack* stack = ZnStack::From(object)) {
    if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->RemoveStack(stack);
  }
  object->DeferDelete(false);
  return true;
}

// The range test depends on the order of the type constants; groups and buttons are named apart
// from it, and the magnifier is taken out.
bool IsCopiedControl(uint32_t type) {
  return type == kZnObjectTypeGroup || type == kZnObjectTypeButton ||
         (type >= kZnObjectTypeScrollbar && type <= kZnObjectTypeField && type != kZnObjectTypeMagnifier);
}

// The background being edited has lent its members to the editing card:
// a copy of it would come out empty.
bool IsEditedGroup(ZnObject* object) {
  const ZnStack* stack = ZnStack::From(object->GetStackObject());
  return stack != nullptr && stack->GetEditedGroup() == object;
}

}  // namespace

bool ZnObjectsEditing::ObjectsToBlob(const ZnObjectPart* objects, uint32_t count, ZnDataRef* r_blob) {
  ZnObjectsWriter writer(true);
  if (!writer.IsValid() || count == 0) return false;
  for (uint32_t i = 0; i < count; ++i) writer.Write(ZnObject::From(objects[i].object), objects[i].part);
  // Write failures are gathered by the writer and tested once after the loop, so the data is taken
  // only when every object was written.
  return !writer.HasFailed() && writer.TakeData(r_blob);
}

bool ZnObjectsEditing::SelectionToBlob(ZnDataRef* r_blob) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr || selection->IsEmpty()) return false;
  ZnObjectsWriter writer(true);
  if (!writer.IsValid()) return false;
  for (ZnObject* object : selection->SortedByLayer()) {
    // Each is written as seen on its stack's current card.
    ZnObject* card = ZnObject::From(object->GetCard(0));
    // An object without a card is written with card id 0.
    writer.Write(object, card != nullptr ? card->GetId() : 0);
  }
  return !writer.HasFailed() && writer.TakeData(r_blob);
}

// A refusal does not stop the loop: if the second of three objects cannot be deleted, the first
// and third still go and the result is false.
bool ZnObjectsEditing::DeleteCutObjects(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  bool all = true;
  for (uint32_t i = 0; i < count; ++i) {
    ZnObject* object = ZnObject::From(objects[i].object);
    if (!object->CheckDeletable(context, true) || !DeleteOne(object)) all = false;
  }
  return all;
}

void ZnObjectsEditing::DeleteCutSelection(ZnExecContext& context) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr) return;
  ZnObject* first = selection->GetFirst();
  // Fetched before the deletions, because the closing message goes to this stack when the selected
  // objects may be gone.
  ZnObject* stack = first != nullptr ? first->GetStackObject() : nullptr;
  std::vector<ZnObject*> objects = selection->SortedByLayer();
  // Deleting one object can take another with it, so each is held by a reference that is asked
  // again before use instead of by a plain pointer.
  std::vector<ZnObjectRef> held(objects.size());
  for (size_t i = 0; i < objects.size(); ++i) held[i].Set(objects[i]);
  // The selection lets go of the objects before they are deleted, so it does not list objects on
  // their way out.
  selection->Clear(false);
  for (ZnObjectRef& ref : held) {
    ZnObject* object = ZnObject::From(ref.Get());
    if (object != nullptr && object->CheckDeletable(context, true)) DeleteOne(object);
  }
  if (stack != nullptr) stack->SendMessage(ZnNAME("selectedObjectChanged"));
}

ZnObjectBase* ZnObjectsEditing::PasteBlob(ZnExecContext&, ZnDataRef blob, bool force) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  if (stack == nullptr || blob == nullptr) return nullptr;
  // Unless forced, pasting needs the pointer tool; otherwise null comes back with no error.
  if (!force && stack->GetEffectiveTool(nullptr) != kZnToolPointer) return nullptr;
  std::vector<ZnObject*> objects =
      ZnObjectsFromData(ZnDataGetBytePtr(blob), ZnDataGetLength(blob), stack);
  return PasteObjects(objects);
}

ZnObjectBase* ZnObjectsEditing::PasteObjects(std::vector<ZnObject*>& objects) {
  if (objects.empty()) return nullptr;
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection != nullptr) {
    selection->Clear(true);
    // Locked after the clearing and unlocked once the loop is done, so the lock spans every paste.
    selection->SetLocked(true);
  }
  // Held by reference because later pastes may delete an object pasted earlier; the result is then
  // null instead of a stale pointer.
  ZnObjectRef last;
  for (ZnObject* object : objects) {
    object->Paste();
    // A behavior that cannot be resolved does not undo the paste: its error is dropped and the
    // object stays.
    if (!object->ResolveBehavior()) ZnExecDropPendingError();
    // Having a parent is the sign that the paste found a place for the object.
    if (object->GetParent() != nullptr) {
      last.Set(object);
    } else {
      ZnObjectsDeleteUnpasted(object);
    }
  }
  if (selection != nullptr) selection->SetLocked(false);
  return last.Get();
}

ZnObjectBase* ZnObjectsEditing::CopyObjectsToContainer(ZnExecContext& context, const ZnObjectPart* objects,
                                                       uint32_t count, ZnObjectBase* target, uint32_t,
                                                       bool cut) {
  ZnObject* destination = ZnObject::From(target);
  const uint32_t destination_type = destination->GetType();
  // Every object is checked before anything changes.
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t type = objects[i].object->GetType();
    // Types up to the card need a stack as destination, while later types also fit a card or a
    // group. A card sent to a group therefore throws before anything is copied.
    const bool fits = type <= kZnObjectTypeCard ? destination_type == kZnObjectTypeStack
                                                : destination_type == kZnObjectTypeStack ||
                                                      destination_type == kZnObjectTypeCard ||
                                                      destination_type == kZnObjectTypeGroup;
    if (!fits) {
      ZnExecContextThrow(context, kErrorWrongDestination, nullptr);
      return nullptr;
    }
  }
  ZnObjectRef last;
  for (uint32_t i = 0; i < count; ++i) {
    ZnObject* object = ZnObject::From(objects[i].object);
    const uint32_t type = object->GetType();
    if (type == kZnObjectTypeCard) {
      if (cut) continue;
      ZnStack* stack = ZnStack::From(destination);
      ZnObjectRef held_default;
      held_default.Set(Zndefaultstack.Get());
      // Cloning a card adds it to the default stack, so the destination is made the default for
      // that call. The former default returns only if it still exists.
      Zndefaultstack.Set(stack);
      ZnObjectBase* copy = Clone(context, object, 0, nullptr, false);
      if (ZnObjectBase* previous = held_default.Get()) Zndefaultstack.Set(previous);
      if (copy != nullptr) last.Set(copy);
      continue;
    }
    // This check runs within the second pass: copies made from earlier objects stay, and the last
    // of them is still returned along with the error.
    if (!IsCopiedControl(type) || IsEditedGroup(object)) {
      ZnExecContextThrow(context, kErrorCantCopy, nullptr);
      break;
    }
    if (cut) continue;
    ZnObject* owner = destination;
    // A stack cannot hold the copy directly, so its current card does; with no current card the
    // object is passed over.
    if (ZnStack* stack = ZnStack::From(destination)) owner = stack->GetCurrentCard();
    if (owner == nullptr) continue;
    auto* control = ZnControl::From(object);
    ZnObject* parent = control->GetParent();
    // The source is lent to the new owner so that its clone is made there, then handed back to its
    // real parent.
    control->SetParent(owner);
    ZnControl* copy = control->Clone(true, kZnPlaceAsIs, false);
    control->SetParent(parent);
    if (copy != nullptr) last.Set(copy);
  }
  return last.Get();
}
