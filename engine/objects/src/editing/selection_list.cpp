// The engine-wide selection list: adding, removing and clearing entries,
// the long ids of the selection, and deleting what is selected with the
// undo records that bring it back.
#include "objects/selection_list.h"

#include <algorithm>
#include <new>

#include "editing/deleted_control_record.h"
#include "engine/engine_globals.h"
#include "objects/card.h"
#include "objects/control.h"
#include "foundation/foundation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "objects/undo_list.h"

namespace {

constexpr uint32_t kFirstControlType = 48;

bool IsControl(ZnObject* object) { return object->GetType() >= kFirstControlType; }

void SendChanged(ZnObject* object) {
  if (object != nullptr) object->SendMessage(ZnNAME("selectedObjectChanged"));
}

uint32_t LayerOf(ZnObject* object) {
  ZnExecContext context;
  uint32_t layer = 0;
  object->GetLayer(context, 0, &layer);
  return layer;
}

}  // namespace

ZnSelectionList::Entry::Entry(ZnObject* selected) {
  object.Set(selected);
  selected->Select();
}

ZnSelectionList::Entry::~Entry() {
  if (ZnObject* selected = ZnObject::From(object.Get())) selected->Deselect();
}

ZnSelectionList::~ZnSelectionList() { entries_.clear(); }

ZnSelectionList* ZnSelectionList::Get() { return Znselected; }

bool ZnSelectionList::Create() {
  if (Znselected == nullptr) Znselected = new (std::nothrow) ZnSelectionList;
  return Znselected != nullptr;
}

void ZnSelectionList::Destroy() {
  delete Znselected;
  Znselected = nullptr;
}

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

void ZnSelectionList::Add(ZnObject* object, bool send) {
  Purge();
  if (!entries_.empty()) {
    // Controls of one stack are selected together; anything else starts
    // a new selection.
    ZnObject* first = GetFirst();
    if (!(IsControl(first) && IsControl(object) && first->GetStackObject() == object->GetStackObject()))
      Clear(false);
  }
  auto entry = std::unique_ptr<Entry>(new (std::nothrow) Entry(object));
  if (entry == nullptr) return;
  entries_.push_back(std::move(entry));
  if (send) SendChanged(object);
}

void ZnSelectionList::Remove(ZnObject* object, bool send) {
  Purge();
  auto at = std::find_if(entries_.begin(), entries_.end(),
                         [object](const std::unique_ptr<Entry>& entry) { return entry->object.Get() == object; });
  if (at == entries_.end()) return;
  entries_.erase(at);
  if (send) SendChanged(object);
}

void ZnSelectionList::Clear(bool send) {
  if (locked_) return;
  ZnObject* first = GetFirst();
  ZnObject* stack = first != nullptr ? first->GetStackObject() : nullptr;
  std::vector<std::unique_ptr<Entry>> entries;
  entries.swap(entries_);
  entries.clear();
  if (send) SendChanged(stack);
}

void ZnSelectionList::SelectOnly(ZnObject* object) {
  Clear(false);
  Add(object, false);
}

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

std::vector<ZnObject*> ZnSelectionList::SortedByLayer() {
  Purge();
  std::vector<ZnObject*> objects;
  objects.reserve(entries_.size());
  for (auto& entry : entries_) objects.push_back(ZnObject::From(entry->object.Get()));
  std::stable_sort(objects.begin(), objects.end(),
                   [](ZnObject* a, ZnObject* b) { return LayerOf(a) < LayerOf(b); });
  return objects;
}

bool ZnSelectionList::CheckDeletable(ZnExecContext& context) {
  Purge();
  if (entries_.empty()) return false;
  for (auto& entry : entries_)
    if (!ZnObject::From(entry->object.Get())->CheckDeletable(context, true)) return false;
  return true;
}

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
  entries.swap(entries_);
  // The layers as they were before anything went, so that undoing puts
  // each control back where it was.
  std::vector<uint32_t> layers;
  for (auto& entry : entries) {
    ZnObject* object = ZnObject::From(entry->object.Get());
    layers.push_back(object != nullptr && IsControl(object) ? LayerOf(object) : 0);
  }
  for (size_t i = 0; i < entries.size(); ++i) {
    std::unique_ptr<Entry>& entry = entries[i];
    ZnObject* object = ZnObject::From(entry->object.Get());
    if (object == nullptr || !IsControl(object)) continue;
    const uint32_t layer = layers[i];
    ZnObject* card = ZnCard::From(object->GetParent());
    object->Deselect();
    if (!object->Delete()) continue;
    // The deleted control lives on in its record.
    entry->Forget();
    auto* record = new (std::nothrow) ZnDeletedControlRecord;
    if (record == nullptr || undo == nullptr) {
      delete record;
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
