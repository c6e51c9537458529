// Undoing the deletion of a control: the deleted control stays with its
// record (it let go of its handle when it was deleted), so a copy of it
// with its id goes back onto its card at its old layer. Undoing again
// deletes that copy, and the next undo brings it back once more.
#include "editing/deleted_control_record.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"

void ZnControl::Undo(void* data) {
  auto* record = static_cast<ZnUndoRecord*>(data);
  if (record == nullptr || record->kind != kZnUndoDeletedControl) return;
  auto* deleted = static_cast<ZnDeletedControlRecord*>(record);
  if (auto* back = ZnControl::From(deleted->restored.Get())) {
    if (back->Delete()) back->DeferDelete(false);
    deleted->restored.Set(nullptr);
    return;
  }
  ZnCard* card = ZnCard::From(deleted->card.Get());
  ZnStack* stack = card != nullptr ? ZnStack::From(card->GetStackObject()) : nullptr;
  if (stack == nullptr) return;
  ZnControl* copy = Clone(false, kZnPlaceAsIs, false);
  if (copy == nullptr) return;
  copy->SetId(GetId());
  copy->SetParent(card);
  stack->AddControl(copy);
  card->AppendControl(copy);
  card->SetControlLayer(copy, deleted->layer);
  deleted->restored.Set(copy);
}
