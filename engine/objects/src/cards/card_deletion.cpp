// Deleting a card, whether it may go, and the per-card data that travels
// from the controls of a card to those of its copy.
#include "objects/per_card_data.h"
#include "cards/pointed_controls.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

bool ZnCard::CheckDeletable(ZnExecContext& context, bool strict) {
  // A stack editing a background refuses too; background editing does not
  // exist yet.
  bool refused = GetOwnStack() == nullptr || GetRunningHandlers() > 0 ||
                 (strict && (GetFlags() & kZnCardFlagCantDelete) != 0);
  if (refused) return RefuseDeletion(context);
  ZnCardPointerWalk walk(this);
  return ZnEachPointedControl(pointers_, [&](ZnControl* control) {
    ZnGroup* group = ZnGroup::From(control);
    return (group != nullptr && group->IsShared()) || control->CheckDeletable(context, strict);
  });
}

bool ZnCard::Delete() {
  ZnExecContext context;
  if (!CheckDeletable(context, true)) return false;
  ZnCardPointerWalk walk(this);
  // The selection list waits for the editing code; a selected card
  // forgets it is.
  Deselect();
  CloseGroups();
  SendMessage(ZnNAME("closeCard"));
  SendMessage(ZnNAME("deleteCard"));
  // The undo list does not exist yet, so there is nothing of it to clear.
  ZnStack* stack = GetOwnStack();
  if (stack != nullptr) {
    // The card hears nothing more while it leaves its stack.
    bool deaf = (GetState() & kZnObjectStateNoMessages) != 0;
    SetReceivesMessages(false);
    stack->DeleteCard(this);
    SetReceivesMessages(!deaf);
  }
  // The controls on the card go with it, but shared groups stay with the
  // stack (their pointers on other cards still name them).
  ZnEachPointedControl(pointers_, [&](ZnControl* control) {
    ZnGroup* group = ZnGroup::From(control);
    if (group != nullptr && group->IsShared()) {
      if (group->GetParent() == this || !group->IsOpen()) group->SetParent(stack);
      return;
    }
    control->RemoveReferences();
    if (stack != nullptr) stack->RemoveControl(control);
    control->DeferDelete(false);
  });
  RemoveReferences();
  return ZnObject::Delete();
}

// ---- Per-card data -----------------------------------------------------------------------

void ZnCard::TakeCardData(ZnCard* source) {
  if (source->saved_card_data_ != nullptr) {
    if (!ZnPerCardDataCopyRing(source->saved_card_data_, saved_card_data_)) ZnExecDropPendingError();
    return;
  }
  ZnCardPointerWalk walk(source);
  ZnEachPointedControl(source->pointers_, [&](ZnControl* control) {
    ZnPerCardData* data = control->TakeCardData(source->GetId(), true);
    if (data != nullptr) data->AppendTo(saved_card_data_);
  });
}

void ZnCard::PutCardData(ZnStack* stack) {
  ZnCardPointerWalk walk(this);
  ZnObject* shown = stack == nullptr ? nullptr : stack->GetCurrentCard();
  ZnEachPointedControl(pointers_, [&](ZnControl* control) {
    control->PutCardData(saved_card_data_, GetId());
    if (shown != nullptr) control->KeepCurrentCardData(shown->GetId());
  });
}
