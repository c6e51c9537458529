// Editing a background: the stack puts its cards and controls aside and
// shows the group's members on a card of their own, as if the group were a
// card; stopping puts the members back into the group in the layer order
// they were left in. Compacting tidies the per-card data of a stack family.
#include "cards/pointed_controls.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "engine/tool_selection.h"
#include <vector>

#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr const char* kEditingCardScript =
    "This is not the card script, and all changes to this script\n"
    "will be discarded when you stop editing this background.";

void ClearSelection() {
  if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->Clear(true);
}

}  // namespace

void ZnStack::StartEditingGroup(ZnGroup* group) {
  if (group == nullptr || !IsOpen()) return;
  if (edited_group_ != nullptr) {
    StopEditingGroup();
  } else {
    ClearSelection();
    FocusOut();
  }
  ZnCard* current = ZnCard::From(current_card_);
  if (current == nullptr) return;
  auto* editing_card = new (std::nothrow) ZnCard();
  if (editing_card == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  while (current->IsOpen()) current->Close();
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(current, nullptr, nullptr);

  edited_group_ = group;
  saved_cards_ = cards_;
  saved_controls_ = controls_;
  saved_current_card_ = current_card_;
  // Other controls answer to the ids from here on.
  ZnCard::NotePointedControlsChanged();
  UncacheObject(current);
  cards_ = nullptr;
  current_card_ = nullptr;
  // The members become the stack's controls; the group keeps none.
  std::vector<ZnControl*> members;
  ZnRingEach(group->GetChildren(), [&](ZnControl* child) {
    members.push_back(child);
    return true;
  });
  controls_ = group->GetChildren();
  group->SetChildren(nullptr);
  ZnRingEach(controls_, [this](ZnObject* member) {
    member->SetParent(this);
    return true;
  });

  editing_card->SetId(saved_current_card_->GetId());
  ZnStringRef script = nullptr;
  if (ZnStringCreateWithCString(kEditingCardScript, &script)) {
    editing_card->SetScriptText(script);
    ZnValueRelease(script);
  } else {
    ZnExecDropPendingError();
  }
  AppendCard(editing_card);
  for (ZnControl* member : members) {
    member->SetParent(editing_card);
    if (editing_card->AppendControl(member) == nullptr) ZnExecDropPendingError();
  }
  editing_card->Open();
  editing_card->SetSize(GetRect().width, static_cast<uint16_t>(GetRect().height + vertical_scroll_));
  DirtyAll();
  MarkTitleChanged();
}

void ZnStack::StopEditingGroup() {
  ZnGroup* group = ZnGroup::From(edited_group_);
  if (group == nullptr) return;
  ClearSelection();
  ZnCard* editing_card = ZnCard::From(current_card_);
  if (editing_card != nullptr) {
    while (editing_card->IsOpen()) editing_card->Close();
  }

  // The members in the editing card's layer order, each taken from the
  // stack's controls.
  std::vector<ZnControl*> members;
  if (editing_card != nullptr) {
    ZnCardPointerWalk walk(editing_card);
    ZnEachPointedControl(editing_card->GetPointers(), [&](ZnControl* control) {
      if (ZnRingHolds(controls_, static_cast<ZnObject*>(control))) members.push_back(control);
    });
  }
  ZnControl* ring = nullptr;
  for (ZnControl* member : members) {
    member->RemoveFrom(controls_);
    member->AppendTo(ring);
  }
  group->SetChildren(ring);
  group->ComputeMinRect(false);

  // Controls made and then left off the editing card have no place to go
  // back to: they stay the stack's, as controls of no card.
  ZnObject* strays = controls_;
  controls_ = saved_controls_;
  while (strays != nullptr) {
    ZnObject* stray = strays;
    stray->RemoveFrom(strays);
    AddControl(stray);
  }
  if (editing_card != nullptr) editing_card->RemoveFrom(cards_);
  cards_ = saved_cards_;
  current_card_ = saved_current_card_;
  saved_cards_ = saved_controls_ = saved_current_card_ = nullptr;
  edited_group_ = nullptr;
  ZnCard::NotePointedControlsChanged();
  if (editing_card != nullptr) UncacheObject(editing_card);

  if (ZnCard* current = ZnCard::From(current_card_)) {
    current->Open();
    current->SetSize(GetRect().width, static_cast<uint16_t>(GetRect().height + vertical_scroll_));
  }
  DirtyAll();
  if (editing_card != nullptr) {
    editing_card->RemoveReferences();
    editing_card->SetParent(this);
    editing_card->DeferDelete(false);
  }
  FocusIn();
  MarkTitleChanged();
  if (Zntool == kZnToolPointer && GetMode() == 1 && !IsCantModify()) {
    if (ZnSelectionList* selection = ZnSelectionList::Get()) selection->SelectOnly(group);
  }
}

void ZnStack::CompactFamily() {
  StopEditingGroup();
  ZnRingEach(controls_, [](ZnObject* object) {
    if (ZnControl* control = ZnControl::From(object)) control->ClearCardData();
    return true;
  });
  ZnRingEach(substacks_, [](ZnObject* substack) {
    static_cast<ZnStack*>(substack)->CompactFamily();
    return true;
  });
}
