// Setting the layer of a control on a card: the control leaves its place
// (on the card, or in its group when grouped controls may be relayered) and
// comes back at the number asked for, counted over every control of the
// card with the members of groups.
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The control of the card's layer list that holds the control: itself, or
// the outermost group around it.
ZnControl* TopLevelHolder(ZnControl* control) {
  ZnControl* holder = control;
  while (ZnGroup* group = ZnGroup::From(holder->GetParent())) holder = group;
  return holder;
}

}  // namespace

bool ZnCard::SetControlLayer(ZnControl* control, uint16_t layer) {
  ZnObject* parent = control->GetParent();
  ZnGroup* from_group = ZnGroup::From(parent);
  if (from_group != nullptr && !Znrelayergroupedcontrols) return false;
  if (ZnCard::From(parent) != nullptr && parent != this) return false;
  ZnCardPointerWalk walk(this);
  if (from_group == nullptr && !HasControl(control)) return false;

  uint16_t old_number = 0;
  CountControls(kZnObjectTypeAnyControl, kZnLayerNone, control, &old_number, false);
  // The control is closed while it moves and opened again as often as it
  // was open. (The screen lock and the redraw belong to the drawing code.)
  int32_t opens = control->GetOpenCount();
  while (control->IsOpen()) control->Close();
  ZnStack* stack = GetOwnStack();
  if (from_group != nullptr) {
    from_group->RemoveChild(control);
  } else {
    RemoveControl(control, true);
    if (stack != nullptr) stack->RemoveControl(control);
  }

  // Going down, the control goes in front of the one that now has the
  // number; going up, behind the one just below the number.
  bool down = layer < old_number;
  ZnControl* target = layer <= 1 ? nullptr : FindControlAtNumber(down ? layer : layer - 1u);
  ZnGroup* into_group = target == nullptr ? nullptr : ZnGroup::From(target->GetParent());
  if (into_group != nullptr && Znrelayergroupedcontrols) {
    ZnControl* before = down ? target : static_cast<ZnControl*>(target->Next());
    into_group->AddChild(control, before == into_group->GetChildren() && !down ? nullptr : before);
  } else {
    ZnObjectPtr* before = nullptr;
    if (layer <= 1) {
      before = pointers_;
    } else if (target != nullptr) {
      ZnObjectPtr* holder = FindPointer(TopLevelHolder(target));
      before = down || holder == nullptr ? holder : holder->NextPointer();
      if (!down && before == pointers_) before = nullptr;
    }
    if (stack != nullptr) stack->AddControl(control);
    control->SetParent(this);
    ZnObjectPtr* pointer = InsertPointer(control, before);
    if (pointer != nullptr) {
      HandFocusTo(pointer);
      NoteLayerAdded(pointer);
    } else {
      ZnExecDropPendingError();
    }
  }
  handed_focus_ = 0;
  for (int32_t i = 0; i < opens; ++i) control->Open();
  // The rect of the group that lost the control follows its children once
  // the group's layout exists; so do the layer notification and the mouse.
  return true;
}
