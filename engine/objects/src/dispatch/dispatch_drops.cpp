// A drag of the engine's own, from its start ("dragStart", then the
// platform's drag of the drag board), and the end of a drag and drop over
// the engine's windows: the drop on the object under the mouse
// ("dragDrop"), the text that a field in its drop state takes when nobody
// handles it, and "dragEnd" to the drag's source, which deletes the text it
// gave away when that was a move.
#include "engine/clipboard.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// Gives null for anything but a field that is a drop target at this moment. Callers ask again
// after each message, since a handler may have deleted the field or ended its drop state.
ZnField* FieldInDropState(ZnObject* object) {
  ZnField* field = ZnField::From(object);
  return field != nullptr && field->IsDropTarget() ? field : nullptr;
}

// The field's selected range when the drag took its text from there.
bool SourceRange(ZnField* field, int32_t* r_start, int32_t* r_end) {
  *r_start = *r_end = 0;
  // An empty selection, such as 5 to 5, counts as no source range.
  return field != nullptr && field->GetSelectionRange(false, r_start, r_end, false, true) && *r_end > *r_start;
}

void LeaveDropState(ZnField* field) {
  if (field == nullptr) return;
  field->EndDropTarget();
  if (ZnObject* stack = field->GetStackObject()) ZnEngineObjectsResetCursor(stack, true);
}

}  // namespace

// Runs from OnDragDrop with drop set, and from StartDrag without it once the platform's drag has
// returned. drop_handled_ keeps the second call from sending "dragEnd" again.
void ZnDispatch::FinishDrag(bool drop) {
  ZnObjectRef source_held, destination_held;
  // Messages run scripts that may delete either object. The handles notice that, so after each
  // message the objects are looked up through them again.
  source_held.Set(Zndragsource.Get());
  destination_held.Set(Zndragdestination.Get());
  ZnObject* source = ZnObject::From(source_held.Get());
  ZnObject* destination = ZnObject::From(destination_held.Get());
  // Copied so that one action holds throughout, even if a handler starts to change the global.
  const uint32_t action = Zndragaction;

  // Nothing took the drop, so the source just hears that the drag has ended and keeps its text.
  if (!drop_handled_ && source != nullptr && (destination == nullptr || action == kZnDragActionNone)) {
    drop_handled_ = true;
    source->SendMessage(ZnNAME("dragEnd"));
    LeaveDropState(FieldInDropState(ZnObject::From(source_held.Get())));
    return;
  }
  if (!drop || destination == nullptr) return;

  ZnField* drop_field = FieldInDropState(destination);
  // The drop position and the source range are read before "dragDrop" goes out, because a handler
  // may change the selection or end the drop state.
  const int32_t position = drop_field != nullptr ? drop_field->GetDropPosition() : 0;
  ZnField* source_field = ZnField::From(source);
  int32_t start = 0, end = 0;
  const bool gave_text = SourceRange(source_field, &start, &end);

  if (drop_field != nullptr && drop_field == source_field && gave_text) {
    // Within one field: a drop inside the dragged text changes nothing.
    if (position > start && position < end) {
      // With 5 to 9 dragged, a drop at 7 lands here and leaves the text alone; a drop at 5 or 9 is
      // not inside and goes to the next branch.
      destination->SendMessage(ZnNAME("dragDrop"));
      if (ZnObject::From(source_held.Get()) != nullptr) source->SendMessage(ZnNAME("dragEnd"));
    } else if (destination->SendMessage(ZnNAME("dragDrop")) != kZnExecStatusNormal &&
               ZnObject::From(destination_held.Get()) != nullptr) {
      // A move hands the old range to DropTextAt along with the position; a copy passes 0, 0,
      // meaning no range.
      if (action == kZnDragActionMove) {
        drop_field->DropTextAt(position, start, end);
      } else {
        drop_field->DropTextAt(position, 0, 0);
      }
    }
    drop_handled_ = true;
    LeaveDropState(FieldInDropState(ZnObject::From(destination_held.Get())));
    return;
  }

  const int32_t status = destination->SendMessage(ZnNAME("dragDrop"));
  drop_field = FieldInDropState(ZnObject::From(destination_held.Get()));
  // A status other than normal means that no handler dealt with the drop, so the field takes the
  // text itself.
  if (status != kZnExecStatusNormal && drop_field != nullptr) drop_field->DropTextAt(position, 0, 0);
  LeaveDropState(drop_field);
  source = ZnObject::From(source_held.Get());
  if (source == nullptr) return;
  drop_handled_ = true;
  const int32_t ended = source->SendMessage(ZnNAME("dragEnd"));
  source_field = ZnField::From(source_held.Get());
  // The source loses its text only if no handler dealt with "dragEnd", the action was a move and a
  // range was selected at the start.
  if (ended != kZnExecStatusNormal && source_field != nullptr && gave_text && action == kZnDragActionMove) {
    ZnScreenLock();
    // Selects the range noted before the drop, as the selection may have moved since. The screen
    // lock keeps this passing selection from being shown.
    source_field->SelectUnits(start, end);
    source_field->DeleteSelection(true);
    ZnScreenUnlock();
    source_field->NoteTextChanged();
  }
}

void ZnDispatch::StartDrag(ZnWindow window) {
  ZnStack* stack = FindStackByWindow(window);
  // A drag already under way blocks a second one.
  if (stack == nullptr || dragging_) return;
  ZnObjectRef stack_held;
  stack_held.Set(stack);
  // Cleared first, so that a source found after BeginDrag was set by this drag and is not left
  // from an earlier one.
  Zndragsource.Set(nullptr);
  stack->BeginDrag();
  ZnObjectRef source_held;
  source_held.Set(Zndragsource.Get());
  ZnObject* source = ZnObject::From(source_held.Get());
  if (Zndragboard != nullptr && !Zndragboard->IsEmpty() && source != nullptr) {
    dragging_ = true;
    drop_handled_ = false;
    ZnObjectRef image_held;
    if (Zndragimage != 0) image_held.Set(source->FindImageById(Zndragimage));
    if (ZnControl* control = ZnControl::From(source)) {
      // The press that began the drag no longer holds the control.
      control->MouseRelease();
      ZnStack* own = ZnStack::From(stack_held.Get());
      if (ZnCard* card = own != nullptr ? ZnCard::From(own->GetCurrentCard()) : nullptr) card->ReleaseMouseGrab();
    }
    if (ZnStack* own = ZnStack::From(stack_held.Get())) {
      own->ResetCursor(true);
      own->MouseRelease();
    }
    // What was put on the drag board has to reach the platform before DoDragDrop starts.
    if (!Zndragboard->PushUpdates(true)) ZnExecDropPendingError();
    ZnObjectBase* image = image_held.Get();
    const ZnPoint offset = Zndragimageoffset;
    // The window is passed on only if its stack is still there after the calls above.
    ZnWindow drag_window = stack_held.Get() != nullptr ? window : nullptr;
    // Without a screen the action is none, so FinishDrag still sends "dragEnd" to the source.
    Zndragaction = Znscreen == nullptr ? kZnDragActionNone
                                       : static_cast<uint32_t>(Znscreen->DoDragDrop(
                                             drag_window, Znallowabledragactions, image,
                                             image != nullptr ? &offset : nullptr));
    FinishDrag(false);
    if (Zndragboard != nullptr) {
      if (!Zndragboard->Clear()) ZnExecDropPendingError();
      if (!Zndragboard->PushUpdates(true)) ZnExecDropPendingError();
    }
  } else if (Zndragboard != nullptr && !Zndragboard->Clear()) {
    ZnExecDropPendingError();
  }
  // Both outcomes end here, so no later drag sees this one's source or destination.
  Zndragsource.Set(nullptr);
  Zndragdestination.Set(nullptr);
  dragging_ = false;
}

uint32_t ZnDispatch::OnDragDrop(ZnWindow window) {
  if (FindStackByWindow(window) == nullptr) return kZnDragActionNone;
  // Read before FinishDrag, as this is the answer to the caller. When it is none, "dragEnd" is
  // left to StartDrag's own call of FinishDrag.
  const uint32_t action = Zndragaction;
  if (action != kZnDragActionNone) FinishDrag(true);
  drag_target_.Set(nullptr);
  // The board is cleared after FinishDrag, so its contents are still there while the handlers and
  // DropTextAt run.
  if (Zndragboard != nullptr && !Zndragboard->Clear()) ZnExecDropPendingError();
  drag_over_ = false;
  Zndragdestination.Set(nullptr);
  return action;
}
