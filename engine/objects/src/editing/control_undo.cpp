// Undoing what an edit drag or a deletion did to a control. A move goes
// back by its offset and the record's offset turns round; a resize swaps
// the rectangle with the record's; so undoing twice redoes. The deleted
// control stays with its record (it let go of its handle when it was
// deleted), so a copy of it with its id goes back onto its card at its old
// layer and is selected; undoing again deletes that copy, and the next
// undo brings it back once more.
#include <algorithm>

#include "editing/control_undo_records.h"
#include "editing/deleted_control_record.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/selection_list.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

int16_t Coordinate(int32_t value) { return static_cast<int16_t>(std::clamp<int32_t>(value, -32768, 32767)); }

}  // namespace

void ZnControl::Undo(void* data) {
  auto* record = static_cast<ZnUndoRecord*>(data);
  if (record == nullptr) return;
  if (record->kind == kZnUndoMove) {
    auto* move = static_cast<ZnControlMoveRecord*>(record);
    if (!CanMove()) return;
    const ZnRectangle& rect = GetRect();
    const ZnRectangle back = {Coordinate(rect.x - move->dx), Coordinate(rect.y - move->dy), rect.width, rect.height};
    move->dx = static_cast<int16_t>(-move->dx);
    move->dy = static_cast<int16_t>(-move->dy);
    ZnObjectRef self;
    self.Set(this);
    ApplyNewRect(back, false);
    if (self.Get() != nullptr) NotifyParentGroup();
    return;
  }
  if (record->kind == kZnUndoRect) {
    auto* resize = static_cast<ZnControlRectRecord*>(record);
    const ZnRectangle before = resize->rect;
    resize->rect = GetRect();
    ZnObjectRef self;
    self.Set(this);
    ApplyNewRect(before, true);
    if (self.Get() != nullptr) NotifyParentGroup();
    return;
  }
  if (record->kind != kZnUndoDeletedControl) return;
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
  // The control comes back selected; it hears so once the undo is done.
  if (ZnSelectionList* selection = ZnSelectionList::Get()) {
    const bool locked = Znlockmessages;
    Znlockmessages = true;
    selection->Add(copy, false);
    Znlockmessages = locked;
  }
  if (Znscreen != nullptr &&
      !Znscreen->PendingMessages().AddMessage(copy, ZnNAME("selectedObjectChanged"), nullptr, nullptr))
    ZnExecDropPendingError();
}
