// Grouping controls into a new group, dissolving a group into the current
// card, and placing a group on a card or removing it from one.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "editing/object_editing.h"
#include "editing/templates.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Turns sibling controls into a group and back again, and decides which cards a shared group
// stands on. Both ways of grouping first check that the controls have one owner and that none is a
// shared group, then pass the list to one helper that detaches them into a ring and gives the ring
// to a clone of the group template. Dissolving runs the other way: the group leaves the card, its
// members are detached, and each is registered with the stack and the card at consecutive layers.
// Refusals are thrown into the context before any control has moved.
enum : uint16_t {
  kErrorPlaceHeld = 386,
  kErrorPlaceOwner = 389,
  kErrorEditUnmodifiable = 569,
  kErrorUngroupNotAGroup = 607,
  kErrorRemoveNested = 721,
  kErrorGroupShared = 723,
  kErrorGroupCards = 782,
  kErrorGroupNotOnCard = 796,
};

// The layer is asked for with a context of its own, so an error raised by the query does not reach
// the caller's context. The result stays 0 when the query stores nothing.
uint32_t LayerOf(ZnObject* object) {
  ZnExecContext context;
  uint32_t layer = 0;
  object->GetLayer(context, 0, &layer);
  return layer;
}

bool IsSharedGroup(ZnObject* object) {
  ZnGroup* group = ZnGroup::From(object);
  return group != nullptr && group->IsShared();
}

// The controls, in layer order, taken off their owner into a ring that a
// new group of the template takes in their former owner.
ZnGroup* GroupInto(std::vector<ZnControl*> controls, ZnObject* owner) {
  // Looked up before any control is detached, so a missing template leaves the card as it was.
  auto* model = ZnGroup::From(ZnObjectsTemplate(kZnTemplateGroup));
  if (model == nullptr) return nullptr;
  // Layers are compared while the controls still stand on their owner, so the sort has to come
  // before the loop that detaches them. Controls at layers 5, 2 and 9 enter the ring as 2, 5, 9.
  std::stable_sort(controls.begin(), controls.end(),
                   [](ZnControl* a, ZnControl* b) { return LayerOf(a) < LayerOf(b); });
  ZnStack* stack = ZnStack::From(owner->GetStackObject());
  ZnControl* ring = nullptr;
  for (ZnControl* control : controls) {
    // A control on a card is also listed by the stack and has to leave both; a child of a group
    // only leaves that group.
    if (ZnCard* card = ZnCard::From(control->GetParent())) {
      card->RemoveControl(control, false);
      if (stack != nullptr) stack->RemoveControl(control);
    } else if (ZnGroup* group = ZnGroup::From(control->GetParent())) {
      group->DetachChild(control, true);
    }
    control->AppendTo(ring);
  }
  ZnObject* parent = model->GetParent();
  // The template is lent to the owner for the one clone and gets its former parent back before the
  // result is tested, so it never stays tied to a card.
  model->SetParent(owner);
  auto* made = ZnGroup::From(model->Clone(false, kZnPlaceAsIs, false));
  model->SetParent(parent);
  if (made == nullptr) return nullptr;
  made->MoveToOwner(ring, owner);
  return made;
}

}  // namespace

// Every object must be a control. The loop only checks and collects; grouping starts after it, so
// a throw at a later object leaves the earlier ones in place.
ZnObjectBase* ZnObjectsEditing::GroupControls(ZnExecContext& context, const ZnObjectPart* objects, uint32_t count) {
  std::vector<ZnControl*> controls;
  ZnObject* owner = nullptr;
  for (uint32_t i = 0; i < count; ++i) {
    auto* control = ZnControl::From(objects[i].object);
    ZnObject* parent = control->GetParent();
    if (ZnCard::From(parent) == nullptr) {
      ZnExecContextThrow(context, kErrorGroupNotOnCard, nullptr);
      return nullptr;
    }
    if (IsSharedGroup(control)) {
      ZnExecContextThrow(context, kErrorGroupShared, nullptr);
      return nullptr;
    }
    // The first control fixes the owner for the rest: with two controls on one card and a third on
    // another, the third throws.
    if (owner != nullptr && parent != owner) {
      ZnExecContextThrow(context, kErrorGroupCards, nullptr);
      return nullptr;
    }
    owner = parent;
    // A control given twice is kept once, since it can be detached and appended to the ring only
    // once.
    if (std::find(controls.begin(), controls.end(), control) == controls.end()) controls.push_back(control);
  }
  // Reached with a count of zero: null comes back with no error thrown.
  if (owner == nullptr) return nullptr;
  return GroupInto(controls, owner);
}

ZnObjectBase* ZnObjectsEditing::GroupSelection(ZnExecContext& context) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection == nullptr) return nullptr;
  ZnResultClear();
  ZnObject* first = selection->GetFirst();
  // The range test relies on the order of the type constants, group first and field last. An empty
  // selection or another type of object gives null without an error.
  if (first == nullptr || first->GetType() < kZnObjectTypeGroup || first->GetType() > kZnObjectTypeField)
    return nullptr;
  ZnObject* owner = first->GetParent();
  std::vector<ZnControl*> controls;
  for (ZnObject* object : selection->SortedByLayer()) {
    if (object->GetParent() != owner) {
      ZnExecContextThrow(context, kErrorGroupCards, nullptr);
      return nullptr;
    }
    if (IsSharedGroup(object)) {
      ZnExecContextThrow(context, kErrorGroupShared, nullptr);
      return nullptr;
    }
    controls.push_back(ZnControl::From(object));
  }
  // Cleared only after all checks have passed, so a refused grouping keeps the selection. The
  // vector still holds the controls for the helper.
  selection->Clear(false);
  ZnGroup* group = GroupInto(controls, owner);
  if (group != nullptr) {
    selection->SelectOnly(group);
    group->SendMessage(ZnNAME("selectedObjectChanged"));
  }
  return group;
}

// The members go to the current card of the group's stack. With no group, stack or current card
// the result is false and the selection is untouched.
bool ZnObjectsEditing::Ungroup(ZnExecContext&, ZnObjectBase* target) {
  ZnGroup* group = ZnGroup::From(target);
  ZnStack* stack = group != nullptr ? ZnStack::From(group->GetStackObject()) : nullptr;
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (card == nullptr) return false;
  ZnSelectionList* selection = ZnSelectionList::Get();
  if (selection != nullptr) selection->Clear(true);
  // Read before the group leaves the card, because its members take over from this layer: a group
  // at layer 4 with three members gives them 4, 5 and 6.
  const uint32_t layer = LayerOf(group);
  std::vector<ZnControl*> members;
  // The members are copied out first, since detaching them would change the ring during the walk.
  ZnRingEach(group->GetChildren(), [&](ZnControl* child) {
    members.push_back(child);
    return true;
  });
  // If the card does not give up the group, the members are still inside it and nothing has to be
  // put back.
  if (!card->RemoveControl(group, false)) return false;
  for (ZnControl* member : members) group->DetachChild(member, true);
  uint32_t at = layer;
  for (ZnControl* member : members) {
    // Uncached before the lookup by id, so that a match stands for another control and not for
    // this member's own entry.
    stack->UncacheObject(member);
    if (stack->FindControlById(member->GetType(), member->GetId(), true) != nullptr) {
      std::fprintf(stderr, "ERROR: found duplicate id %d\n", static_cast<int32_t>(member->GetId()));
      // The new id has to be set before the member is added to the stack, where ids tell controls
      // apart.
      member->SetId(stack->NewObjectId());
    }
    member->SetParent(card);
    stack->AddControl(member);
    card->AppendControl(member);
    card->SetControlLayer(member, static_cast<uint16_t>(at++));
    if (selection != nullptr) selection->Add(member, false);
  }
  // The emptied group goes last, once every member has its new parent.
  stack->RemoveControl(group);
  group->RemoveReferences();
  group->DeferDelete(false);
  return true;
}

bool ZnObjectsEditing::UngroupSelection(ZnExecContext& context) {
  ZnSelectionList* selection = ZnSelectionList::Get();
  ZnObject* first = selection != nullptr ? selection->GetFirst() : nullptr;
  if (ZnGroup::From(first) == nullptr) {
    ZnExecContextThrow(context, kErrorUngroupNotAGroup, nullptr);
    return false;
  }
  return Ungroup(context, first);
}

void ZnObjectsEditing::PlaceGroupOnCard(ZnExecContext& context, ZnObjectBase* target, ZnObjectBase* card_target) {
  ZnGroup* group = ZnGroup::From(target);
  ZnCard* card = ZnCard::From(card_target);
  ZnObject* owner = group->GetParent();
  // A group nested in another group is refused here; only one held directly by a card or a stack
  // can be placed.
  if (ZnCard::From(owner) == nullptr && ZnStack::From(owner) == nullptr) {
    ZnExecContextThrow(context, kErrorPlaceOwner, nullptr);
    return;
  }
  // The background being edited already stands on every card it is on.
  const ZnStack* stack = ZnStack::From(group->GetStackObject());
  const bool edited = stack != nullptr && stack->GetEditedGroup() == group;
  if (card->GetStackObject() != group->GetStackObject() || card->HasControl(group) || edited) {
    ZnExecContextThrow(context, kErrorPlaceHeld, nullptr);
    return;
  }
  // The first extra placement turns the group into a shared one; a group already shared keeps its
  // flags.
  if (!group->IsShared()) {
    group->SetFlagBits(false, kZnGroupFlagNotBackground);
    group->SetFlagBits(true, kZnGroupFlagShared);
  }
  card->AppendControl(group);
}

void ZnObjectsEditing::StartEditingGroup(ZnExecContext& context, ZnObjectBase* target) {
  ZnGroup* group = ZnGroup::From(target);
  ZnStack* stack = group != nullptr ? ZnStack::From(group->GetStackObject()) : nullptr;
  if (stack == nullptr) return;
  if (stack->IsCantModify()) {
    ZnExecContextThrow(context, kErrorEditUnmodifiable, nullptr);
    return;
  }
  stack->StartEditingGroup(group);
}

// Without an object the default stack is the one that stops editing.
void ZnObjectsEditing::StopEditingGroup(ZnObjectBase* object) {
  ZnObject* from = object != nullptr ? ZnObject::From(object) : nullptr;
  ZnStack* stack = ZnStack::From(from != nullptr ? from->GetStackObject() : Zndefaultstack.Get());
  if (stack != nullptr) stack->StopEditingGroup();
}

void ZnObjectsEditing::CompactStack(ZnObjectBase* object) {
  if (ZnStack* stack = ZnStack::From(object)) stack->CompactFamily();
}

void ZnObjectsEditing::RemoveGroupFromCard(ZnExecContext& context, ZnObjectBase* target, ZnObjectBase* card_target) {
  ZnGroup* group = ZnGroup::From(target);
  ZnCard* card = ZnCard::From(card_target);
  if (ZnGroup::From(group->GetParent()) != nullptr) {
    ZnExecContextThrow(context, kErrorRemoveNested, nullptr);
    return;
  }
  // The flag is set only when the card really gave up the group. The group is not taken off the
  // stack's list, so it outlives its removal from this card.
  if (card->RemoveControl(group, false)) group->SetFlagBits(true, kZnGroupFlagShared);
}
