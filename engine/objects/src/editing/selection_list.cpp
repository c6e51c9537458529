// The engine-wide selection list: adding, removing and clearing entries,
// the long ids of the selection, and deleting what is selected with the
// undo records that bring it back.
#include "objects/selection_list.h"

#include <algorithm>
#include <new>

#include "editing/control_undo_records.h"
#include "editing/deleted_control_record.h"
#include "engine/geometry.h"
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/undo_list.h"

namespace {

constexpr uint32_t kFirstControlType = 48;

// Reads the type straight from the object, so a null must be ruled out first, as DeleteSelected
// does when it gathers the layers.
bool IsControl(ZnObject* object) { return object->GetType() >= kFirstControlType; }

// Holds a far drag at the edge of the 16-bit range instead of letting it wrap: 40000 becomes
// 32767, where a bare cast would give -25536.
int16_t Coordinate(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

// Null is allowed because Clear passes a null stack when nothing was selected.
void SendChanged(ZnObject* object) {
  if (object != nullptr) object->SendMessage(ZnNAME("selectedObjectChanged"));
}

// The layer starts at 0, so a lookup that sets nothing counts as the lowest layer.
uint32_t LayerOf(ZnObject* object) {
  ZnExecContext context;
  uint32_t layer = 0;
  object->GetLayer(context, 0, &layer);
  return layer;
}

}  // namespace

// An entry's lifetime is the object's selected state: making it selects the object and destroying
// it deselects it. The object must not be null.
ZnSelectionList::Entry::Entry(ZnObject* selected) {
  object.Set(selected);
  selected->Select();
}

// The reference reads null once the object is gone, and then there is nothing to deselect.
ZnSelectionList::Entry::~Entry() {
  if (ZnObject* selected = ZnObject::From(object.Get())) selected->Deselect();
}

// Cleared in the body so that the objects are deselected while the list's other members still
// exist.
ZnSelectionList::~ZnSelectionList() { entries_.clear(); }

ZnSelectionList* ZnSelectionList::Get() { return Znselected; }

// Calling it again keeps the existing list and its entries; false means the allocation failed.
bool ZnSelectionList::Create() {
  if (Znselected == nullptr) Znselected = new (std::nothrow) ZnSelectionList;
  return Znselected != nullptr;
}

// The global is reset after the delete, so Get still returns the list while its entries deselect
// their objects.
void ZnSelectionList::Destroy() {
  delete Znselected;
  Znselected = nullptr;
}

// Objects can be deleted while selected, which leaves entries whose reference reads null. Methods
// that walk entries_ purge first, which lets GetLongIds and CheckDeletable use each object without
// a null test.
void ZnSelectionList::Purge() {
  std::erase_if(entries_, [](const std::unique_ptr<Entry>& entry) { return entry->object.Get() == nullptr; });
}

uint32_t ZnSelectionList::CountLive() {
  Purge();
  return static_cast<uint32_t>(entries_.size());
}

ZnObject* ZnSelectionList::GetFirst() {
  Purge();
  return entries_.empty() ? nullptr : ZnObject::From(entries_.front()->object.Get());
}

// The front entry is the one MoveTo aligns to the grid, so this chooses the anchor of a drag. The
// others keep their order, and an object that is not selected changes nothing.
void ZnSelectionList::MoveToFront(ZnObject* object) {
  Purge();
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [object](const std::unique_ptr<Entry>& entry) { return entry->object.Get() == object; });
  if (at == entries_.end() || at == entries_.begin()) return;
  // The entry is moved out before its slot is erased; erasing it in place would destroy it and
  // deselect the object.
  std::unique_ptr<Entry> entry = std::move(*at);
  entries_.erase(at);
  entries_.insert(entries_.begin(), std::move(entry));
}

// ---- Dragging the selection ---------------------------------------------------------------

void ZnSelectionList::SetDragStart(int16_t x, int16_t y, bool duplicate) {
  if (CountLive() == 0) return;
  // Start and current point begin equal, which makes the distance applied so far zero.
  drag_start_x_ = drag_x_ = x;
  drag_start_y_ = drag_y_ = y;
  duplicate_on_move_ = duplicate;
}

// Works from the drag's start rather than the last step, so grid rounding does not pile up. Drag
// start 100, control at 40, pointer at 107: the wanted left is 47. If the grid makes that 48, dx
// becomes 8 and drag_x_ 108. At pointer 112 the origin is again 48 - 8 = 40 and the wanted left
// 52.
void ZnSelectionList::MoveTo(int32_t x, int32_t y) {
  Purge();
  if (entries_.empty()) return;
  ZnControl* first = ZnControl::From(entries_.front()->object.Get());
  // What the drag has applied so far, and what it applies now.
  const int32_t moved_x = drag_x_ - drag_start_x_;
  const int32_t moved_y = drag_y_ - drag_start_y_;
  int32_t dx = x - drag_start_x_;
  int32_t dy = y - drag_start_y_;
  if (first != nullptr) {
    // The first control lands on the grid; the others keep their places
    // relative to it.
    const ZnRectangle& rect = first->GetRect();
    // Where the control stood before the drag: its present place less what the drag has already
    // applied.
    const int32_t origin_x = rect.x - moved_x;
    const int32_t origin_y = rect.y - moved_y;
    int16_t left = Coordinate(int64_t{origin_x} + dx);
    int16_t top = Coordinate(int64_t{origin_y} + dy);
    ZnUtilSnapToGrid(&left);
    ZnUtilSnapToGrid(&top);
    dx = left - origin_x;
    dy = top - origin_y;
    // Copies are made only once the snapped position really differs, so a press without movement
    // duplicates nothing. The flag is cleared before MoveTo calls itself, which keeps that to one
    // level.
    if (duplicate_on_move_ && (left != rect.x || top != rect.y)) {
      duplicate_on_move_ = false;
      DuplicateForDrag();
      // The selection now holds the copies, while first and rect still belong to the original, so
      // the move starts over with the snapped distance.
      MoveTo(drag_start_x_ + dx, drag_start_y_ + dy);
      return;
    }
  }
  // Entries may go while the controls move (a group's handler).
  std::vector<ZnObjectRef> objects(entries_.size());
  for (size_t i = 0; i < entries_.size(); ++i) objects[i].Set(entries_[i]->object.Get());
  for (ZnObjectRef& each : objects) {
    ZnControl* control = ZnControl::From(each.Get());
    if (control == nullptr || !control->CanMove()) continue;
    const ZnRectangle& rect = control->GetRect();
    const ZnRectangle moved = {Coordinate(int64_t{rect.x} - moved_x + dx),
                               Coordinate(int64_t{rect.y} - moved_y + dy), rect.width, rect.height};
    if (moved.x == rect.x && moved.y == rect.y) continue;
    control->ApplyNewRect(moved, false);
    // ApplyNewRect can lead to the control's deletion, so the reference is asked again before the
    // pointer is used.
    if (each.Get() != nullptr) control->NotifyParentGroup();
  }
  // Stores the snapped distance, not the pointer's position, because the next MoveTo subtracts it
  // to find the origins.
  drag_x_ = Coordinate(int64_t{drag_start_x_} + dx);
  drag_y_ = Coordinate(int64_t{drag_start_y_} + dy);
}

// Returns whether the drag moved anything, even when there is no undo list to record it. Each
// entry gets the same total distance: a drag from 100 to 108 records a dx of 8.
bool ZnSelectionList::RecordMove() {
  Purge();
  if (entries_.empty() || (drag_x_ == drag_start_x_ && drag_y_ == drag_start_y_)) return false;
  ZnUndoList* undo = ZnUndoList::Get();
  if (undo == nullptr) return true;
  undo->Clear();
  for (auto& entry : entries_) {
    ZnObject* object = ZnObject::From(entry->object.Get());
    auto* record = new (std::nothrow) ZnControlMoveRecord;
    if (record == nullptr) break;
    record->dx = static_cast<int16_t>(drag_x_ - drag_start_x_);
    record->dy = static_cast<int16_t>(drag_y_ - drag_start_y_);
    undo->Add(object, record);
  }
  return true;
}

// Replaces the selection with clones of its controls and hands the running drag to the clone of
// the front one. Sources are cloned from the lowest layer up, not in the order they were selected.
void ZnSelectionList::DuplicateForDrag() {
  ZnControl* dragged = ZnControl::From(GetFirst());
  if (dragged == nullptr) return;
  std::vector<ZnObject*> sorted = SortedByLayer();
  std::vector<ZnObjectRef> kept(sorted.size());
  // Kept as references, so a source that disappears during the cloning reads null and is skipped.
  for (size_t i = 0; i < sorted.size(); ++i) kept[i].Set(sorted[i]);
  Clear(false);
  ZnControl* dragged_copy = nullptr;
  for (ZnObjectRef& each : kept) {
    ZnControl* source = ZnControl::From(each.Get());
    if (source == nullptr) continue;
    ZnControl* copy = source->Clone(true, kZnPlaceAsIs, false);
    if (copy == nullptr) continue;
    Add(copy, false);
    if (source == dragged) dragged_copy = copy;
  }
  if (dragged_copy == nullptr) return;
  // The copies were added in layer order, so the dragged one has to be brought back to the front,
  // where MoveTo takes its anchor.
  MoveToFront(dragged_copy);
  dragged_copy->SetFlagBits(false, kZnControlFlagLockLocation);
  // The press and the move go on in the copy, which takes the mouse.
  const uint32_t drag_bits = static_cast<uint32_t>(kZnControlStateMoving) | kZnObjectStateMousePressed;
  dragged->SetStateBits(false, drag_bits);
  dragged_copy->SetStateBits(true, drag_bits);
  dragged_copy->SetMousePosition(dragged->GetMouseX(), dragged->GetMouseY());
  if (ZnObject* parent = dragged_copy->GetParent()) parent->MouseFocusChild(dragged_copy);
  dragged_copy->SendMessage(ZnNAME("selectedObjectChanged"));
}

void ZnSelectionList::Add(ZnObject* object, bool send) {
  Purge();
  if (!entries_.empty()) {
    // Controls of one stack are selected together; anything else starts
    // a new selection.
    ZnObject* first = GetFirst();
    if (!(IsControl(first) && IsControl(object) && first->GetStackObject() == object->GetStackObject()))
      Clear(false);
  }
  // If the allocation fails the constructor does not run, so the object is not marked selected
  // without an entry.
  auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry(object));
  if (entry == nullptr) return;
  entries_.push_back(std::move(entry));
  if (send) SendChanged(object);
}

// Erasing the entry deselects the object, so the message goes out after its state has changed. An
// object that is not selected gets no message.
void ZnSelectionList::Remove(ZnObject* object, bool send) {
  Purge();
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [object](const std::unique_ptr<Entry>& entry) { return entry->object.Get() == object; });
  if (at == entries_.end()) return;
  entries_.erase(at);
  if (send) SendChanged(object);
}

// A locked list ignores the call and sends nothing. The stack is looked up first, because it can
// only be found through an entry.
void ZnSelectionList::Clear(bool send) {
  if (locked_) return;
  ZnObject* first = GetFirst();
  ZnObject* stack = first != nullptr ? first->GetStackObject() : nullptr;
  std::vector<std::unique_ptr<Entry>> entries;
  // Moved to a local vector so that entries_ is already empty while the objects are being
  // deselected.
  entries.swap(entries_);
  entries.clear();
  if (send) SendChanged(stack);
}

void ZnSelectionList::SelectOnly(ZnObject* object) {
  Clear(false);
  Add(object, false);
}

// Puts a line feed between ids and none after the last; an empty selection gives an empty string.
// If an id cannot be made or appended, the partial text is released and r_text is not set.
bool ZnSelectionList::GetLongIds(ZnStringRef* r_text) {
  Purge();
  ZnStringRef text = nullptr;
  if (!ZnStringCreateMutable(0, &text)) return false;
  bool ok = true;
  for (size_t i = 0; ok && i < entries_.size(); ++i) {
    ZnStringRef id = nullptr;
    ok = ZnObject::From(entries_[i]->object.Get())->FormatName(kZnPropertyLongId, &id);
    if (!ok) break;
    if (i > 0) ok = ZnStringAppendNativeChar(text, '\n');
    if (ok) ok = ZnStringAppend(text, id);
    ZnValueRelease(id);
  }
  if (!ok) {
    ZnValueRelease(text);
    return false;
  }
  return ZnStringCopyAndRelease(text, r_text);
}

// Controls with equal layers keep their selection order. The result holds plain pointers, so a
// caller that may cause deletions has to wrap them first, as DuplicateForDrag does.
std::vector<ZnObject*> ZnSelectionList::SortedByLayer() {
  Purge();
  std::vector<ZnObject*> objects;
  objects.reserve(entries_.size());
  for (auto& entry : entries_) objects.push_back(ZnObject::From(entry->object.Get()));
  std::stable_sort(objects.begin(), objects.end(),
                   [](ZnObject* a, ZnObject* b) { return LayerOf(a) < LayerOf(b); });
  return objects;
}

// Every entry is asked, cards and stacks included, and the first refusal ends the check. An empty
// selection counts as not deletable.
bool ZnSelectionList::CheckDeletable(ZnExecContext& context) {
  Purge();
  if (entries_.empty()) return false;
  for (auto& entry : entries_)
    if (!ZnObject::From(entry->object.Get())->CheckDeletable(context, true)) return false;
  return true;
}

// Asks all the controls before touching any, so one refusal leaves the selection and the undo list
// as they were. After that each control goes on its own, and true is returned even if a single
// Delete failed.
bool ZnSelectionList::DeleteSelected(ZnExecContext& context) {
  // Only the controls go, so only they are asked: a selected card (or
  // stack) that could not be deleted stops nothing.
  Purge();
  if (entries_.empty()) return false;
  for (auto& entry : entries_) {
    ZnObject* object = ZnObject::From(entry->object.Get());
    if (IsControl(object) && !object->CheckDeletable(context, true)) return false;
  }
  ZnUndoList* undo = ZnUndoList::Get();
  if (undo != nullptr) undo->Clear();
  ZnObject* stack = GetFirst()->GetStackObject();
  std::vector<std::unique_ptr<Entry>> entries;
  // Takes the entries without looking at the lock, unlike Clear, and leaves the list empty while
  // the controls are deleted.
  entries.swap(entries_);
  // The layers as they were before anything went, so that undoing puts
  // each control back where it was.
  std::vector<uint32_t> layers;
  for (auto& entry : entries) {
    ZnObject* object = ZnObject::From(entry->object.Get());
    // Entries that are not controls get a 0 so that layers and entries share the same index.
    layers.push_back(object != nullptr && IsControl(object) ? LayerOf(object) : 0);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    std::unique_ptr<Entry>& entry = entries[i];
    ZnObject* object = ZnObject::From(entry->object.Get());
    if (object == nullptr || !IsControl(object)) continue;
    const uint32_t layer = layers[i];
    ZnObject* card = ZnCard::From(object->GetParent());
    object->Deselect();
    // A control whose Delete fails gets no record; it has already been deselected.
    if (!object->Delete()) continue;
    // The deleted control lives on in its record.
    entry->Forget();
    auto* record = new (std::nothrow) ZnDeletedControlRecord;
    if (record == nullptr || undo == nullptr) {
      delete record;
      // With no record to hold it, nothing could bring the control back, so it is given up for
      // deletion.
      object->DeferDelete(false);
      continue;
    }
    record->layer = static_cast<uint16_t>(layer);
    record->card.Set(card);
    undo->Add(object, record);
  }
  entries.clear();
  SendChanged(stack);
  return true;
}
