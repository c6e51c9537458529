// The card: its object pointers and their lazy resolution, construction,
// copy and destruction, opening and closing, the walk of its controls, the
// children the card holds through its pointers, and its focus fields.
#include "objects/card.h"

#include <new>

#include "messages/message_path_generation.h"
#include "objects/per_card_data.h"
#include "cards/pointed_controls.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "objects/tooltip.h"
#include "script/exec_context_ops.h"

namespace {

// A stack shown as a window (modes above are menus).
constexpr uint32_t kLastWindowMode = 6;
// The control type of a window, the theme of a card without one.
constexpr uint32_t kWindowTheme = 21;

}  // namespace

// ---- Object pointers -------------------------------------------------------------

ZnObjectPtr::ZnObjectPtr(uint32_t id, ZnCard* owner) : id_(id) { owner_.Set(owner); }

// Destroying the pointer gives back the handle it retained. It also reaches the owning card
// through owner_, whose stamp is then reset.
ZnObjectPtr::~ZnObjectPtr() { ClearCache(); }

// Renames the pointer and forgets the control it had resolved, so the next GetObject looks up the
// new id. The cache is dropped even when the id stays the same, which makes such a call a forced
// fresh lookup.
void ZnObjectPtr::SetId(uint32_t id) {
  ClearCache();
  TakeId(id);
}

// Changes the id but leaves the cached handle alone. The card's index is keyed by id_, so an
// indexed pointer must leave under its old id and come back under the new one. If id_ changed
// first, UnindexPointer would search the wrong range and leave the old entry behind.
void ZnObjectPtr::TakeId(uint32_t id) {
  if (id == id_) return;
  ZnCard* card = indexed_ ? ZnCard::From(owner_.Get()) : nullptr;
  if (card != nullptr) card->UnindexPointer(this);
  id_ = id;
  if (card != nullptr) card->IndexPointer(this);
}

// Resolves on first use: the id is looked up in the stack that is the parent of the owning card,
// and the handle found is retained. Later calls go through that handle without a search. With no
// owner or no stack nothing is cached, so the next call tries again.
ZnControl* ZnObjectPtr::GetObject() {
  if (control_ == nullptr) {
    ZnObject* owner = ZnObject::From(owner_.Get());
    ZnStack* stack = owner == nullptr ? nullptr : ZnStack::From(owner->GetParent());
    ZnObject* found = stack == nullptr ? nullptr : stack->FindControlById(kZnObjectTypeAnyControl, id_, false);
    if (found != nullptr && found->GetHandle() != nullptr) {
      control_ = found->GetHandle();
      control_->Retain();
    }
  }
  return control_ == nullptr ? nullptr : ZnControl::From(control_->Get());
}

// Takes both the id and the handle from the control, so no lookup is needed later. Null only
// empties the cache: id_ stays, and a later GetObject may resolve it again.
void ZnObjectPtr::SetObject(ZnControl* control) {
  if (control_ != nullptr) control_->Release();
  control_ = nullptr;
  if (control != nullptr) {
    TakeId(control->GetId());
    control_ = control->GetHandle();
  }
  if (control_ != nullptr) {
    control_->Retain();
  } else {
    NoteUncached();
  }
}

void ZnObjectPtr::ClearCache() {
  if (control_ == nullptr) return;
  control_->Release();
  control_ = nullptr;
  NoteUncached();
}

// The generation starts at 1, so a stamp of 0 stands for a card that is not fully resolved, and
// its next walk while closed makes the whole pass again.
void ZnObjectPtr::NoteUncached() {
  if (ZnCard* card = ZnCard::From(owner_.Get())) card->pointers_resolved_at_ = 0;
}

// An open card is taken as it is, because Open has already resolved its pointers. On a closed card
// this can delete pointers, the head of the ring included, so make the walk object before reading
// pointers_.
ZnCardPointerWalk::ZnCardPointerWalk(ZnCard* card) {
  if (!card->IsOpen()) card->ResolvePointersUnlessCurrent();
}

// ---- Construction ------------------------------------------------------------------

ZnCard::ZnCard() { SetFlagBits(false, kZnObjectFlagShowBorder); }

// The copy gets new pointers with the same ids, not the resolved controls, and these resolve later
// against the copy's own stack. If a pointer cannot be made the error is dropped, so the copy may
// hold fewer pointers than its source.
ZnCard::ZnCard(const ZnCard& source) : ZnObject(source) {
  auto copy = [this](ZnObjectPtr* pointer) { return AppendPointer(pointer->GetId()) != nullptr; };
  if (!ZnRingEach(source.pointers_, copy)) ZnExecDropPendingError();
}

// Closing comes first, since Close needs the pointers to reach the controls it has to close.
// DeletePointer takes the head off the ring each time, so the second loop ends with an empty ring.
ZnCard::~ZnCard() {
  while (IsOpen()) Close();
  while (pointers_ != nullptr) DeletePointer(pointers_);
  DeleteSavedCardData();
}

// The type is checked before the cast, so null and objects of another type both give null.
ZnCard* ZnCard::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() != kZnObjectTypeCard ? nullptr : static_cast<ZnCard*>(object);
}

ZnStack* ZnCard::GetOwnStack() { return ZnStack::From(GetParent()); }

// An answer of 0 from the base counts as no theme and is replaced, so callers never receive 0.
uint32_t ZnCard::GetTheme() const {
  uint32_t theme = ZnObject::GetTheme();
  return theme != 0 ? theme : kWindowTheme;
}

// ---- The walk of the tree ------------------------------------------------------------

bool ZnCard::Visit(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) {
  // Part 0 addresses any card, another number only the card with that id. A card that is not meant
  // returns true without visiting itself or its controls.
  if (part != 0 && part != GetId()) return true;
  return ZnObject::Visit(flags, part, visitor);
}

bool ZnCard::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnCard(this); }

bool ZnCard::VisitChildren(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) {
  return ZnEachPointedControl(pointers_, [&](ZnControl* control) { return control->Visit(flags, part, visitor); });
}

void ZnCard::Recompute() {
  ZnEachPointedControl(pointers_, [](ZnControl* control) { control->Recompute(); });
}

// ---- Opening and closing ---------------------------------------------------------------

void ZnCard::Open() {
  // Only the first opening resolves. That pass clears every cache and deletes pointers that find
  // no control, so it has to come before the walk that opens the controls.
  if (!IsOpen()) ResolvePointers();
  ZnObject::Open();
  // This runs at every Open, not just the first, to match Close, which closes each control once
  // per call. The parent is set first, so that a control opens with this card already as its
  // parent.
  ZnEachPointedControl(pointers_, [this](ZnControl* control) {
    control->SetParent(this);
    control->Open();
  });
  // Fonts are shared by the drawing code, so a shared group open on several
  // cards has nothing to map again here.
  previous_default_button_.SetHandle(default_button_.GetHandle());
  // The focus entries start empty. With both key entries null, the next FocusIn has nothing to
  // restore and searches for a control with FocusNext.
  mouse_grabbed_ = false;
  previous_key_focus_ = nullptr;
  key_focus_ = nullptr;
  mouse_focus_ = nullptr;
}

// Does nothing on a card that is not open. The focus is given up before anything is closed, while
// the controls can still be told.
void ZnCard::Close() {
  if (!IsOpen()) return;
  ZnStack* stack = GetOwnStack();
  // Modes 1 to 6 give up the focus here. Mode 0 and the menu modes, from 7 up, skip the step.
  if (stack != nullptr && stack->GetMode() != 0 && stack->GetMode() <= kLastWindowMode) FocusOut();
  ZnObject::Close();
  // The control is fetched before its cache is cleared, as the cache is the way to it. The
  // pointers stay in the ring with their ids, ready for the next Open to resolve.
  ZnRingEach(pointers_, [](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control != nullptr) control->Close();
    pointer->ClearCache();
  });
  default_button_.Set(nullptr);
  previous_default_button_.Set(nullptr);
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ForgetTarget(this);
}

// ---- The pointers ---------------------------------------------------------------------

uint32_t ZnCard::CountPointers() const {
  uint32_t count = 0;
  ZnRingEach(pointers_, [&count](ZnObjectPtr*) { count += 1; });
  return count;
}

// Adds a pointer that knows only an id, or answers null with an out-of-memory error thrown. It is
// counted in group_pointers_ whatever it turns out to name, because the id alone does not tell the
// control's type.
ZnObjectPtr* ZnCard::AppendPointer(uint32_t id) {
  auto* pointer = new (std::nothrow) ZnObjectPtr(id, this);
  if (pointer == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  // Named by its id alone, the pointer is resolved at the next walk.
  pointers_resolved_at_ = 0;
  pointer->AppendTo(pointers_);
  group_pointers_ += 1;
  ZnMessagePathChanged();
  IndexPointer(pointer);
  return pointer;
}

// Here the control is at hand, so it is cached at once and the group count grows only for a real
// group. AppendControl passes null for before to reach the top layer.
ZnObjectPtr* ZnCard::InsertPointer(ZnControl* control, ZnObjectPtr* before) {
  auto* pointer = new (std::nothrow) ZnObjectPtr(control->GetId(), this);
  if (pointer == nullptr) {
    ZnErrorThrowOutOfMemory();
    return nullptr;
  }
  pointer->SetObject(control);
  // The answer is kept in the pointer because DeletePointer subtracts by this flag, perhaps when
  // the control can no longer be resolved. Count and flag must agree, or group_pointers_ drifts.
  pointer->may_name_group_ = control->GetType() == kZnObjectTypeGroup;
  if (pointer->may_name_group_) {
    group_pointers_ += 1;
    ZnMessagePathChanged();
  }
  ZnRingInsertBefore(pointers_, pointer, before);
  IndexPointer(pointer);
  return pointer;
}

// The focus entries, the ring and the index all hold this address, so each lets go of it before
// the delete. The control itself is neither closed nor taken from the stack: that is left to the
// callers.
void ZnCard::DeletePointer(ZnObjectPtr* pointer) {
  ReplaceFocusEntry(pointer, nullptr);
  pointer->RemoveFrom(pointers_);
  if (pointer->may_name_group_) {
    group_pointers_ -= 1;
    ZnMessagePathChanged();
  }
  UnindexPointer(pointer);
  delete pointer;
}

// Before the first lookup there is no index and nothing to record. MakePointerIndex later enters
// every pointer then in the ring.
void ZnCard::IndexPointer(ZnObjectPtr* pointer) {
  if (pointer_ids_ == nullptr) return;
  pointer_ids_->emplace(pointer->id_, pointer);
  pointer->indexed_ = true;
}

// Made on the first lookup by HasControlId or FindPointer. It is a multimap because several
// pointers can carry one id, and indexed_ tells TakeId and UnindexPointer that a pointer has an
// entry to keep up to date.
void ZnCard::MakePointerIndex() const {
  pointer_ids_ = std::make_unique<std::unordered_multimap<uint32_t, ZnObjectPtr*>>();
  ZnRingEach(pointers_, [this](ZnObjectPtr* pointer) {
    pointer_ids_->emplace(pointer->id_, pointer);
    pointer->indexed_ = true;
  });
}

// Matches by address inside the id's range: when two pointers share id 1005, only the entry of
// this one goes. Since indexed_ is set only once an index exists, the early return also covers a
// card without one.
void ZnCard::UnindexPointer(ZnObjectPtr* pointer) {
  if (!pointer->indexed_) return;
  auto [first, last] = pointer_ids_->equal_range(pointer->id_);
  for (auto entry = first; entry != last; ++entry) {
    if (entry->second != pointer) continue;
    pointer_ids_->erase(entry);
    break;
  }
  pointer->indexed_ = false;
}

// On an open card the control is opened at once. On a closed one it waits for the next Open.
ZnObjectPtr* ZnCard::AppendControl(ZnControl* control) {
  ZnObjectPtr* pointer = InsertPointer(control, nullptr);
  if (pointer == nullptr) return nullptr;
  // The layer notification of the native layers waits for the drawing code.
  if (IsOpen()) {
    control->SetParent(this);
    control->Open();
  }
  return pointer;
}

// The ring closes on itself, so the head would find the top pointer below it and the top one the
// head above it. Both cases give null instead. In a ring A, B, C, asking for C gives B below and
// null above, and a lone pointer gets two nulls.
void ZnCard::NeighboursOf(ZnObjectPtr* pointer, ZnControl** r_below, ZnControl** r_above) const {
  *r_below = pointer == pointers_ ? nullptr : pointer->PreviousPointer()->GetObject();
  *r_above = pointer->NextPointer() == pointers_ ? nullptr : pointer->NextPointer()->GetObject();
}

// Call this once the pointer is in the ring, because the neighbours are read from there.
void ZnCard::NoteLayerAdded(ZnObjectPtr* pointer) {
  if (pointer == nullptr || pointer->GetObject() == nullptr) return;
  ZnControl* below = nullptr;
  ZnControl* above = nullptr;
  NeighboursOf(pointer, &below, &above);
  ControlLayerAdded(pointer->GetObject(), below, above);
}

// Call this before DeletePointer, while the pointer still has its neighbours.
void ZnCard::NoteLayerRemoved(ZnObjectPtr* pointer) {
  if (pointer == nullptr || pointer->GetObject() == nullptr) return;
  ZnControl* below = nullptr;
  ZnControl* above = nullptr;
  NeighboursOf(pointer, &below, &above);
  ControlLayerRemoved(pointer->GetObject(), below, above);
}

// Takes the control off the card but leaves it in the stack, and answers false when no pointer
// names it. With keep_focus, the roles the pointer held are saved as bits for HandFocusTo, because
// DeletePointer empties them.
bool ZnCard::RemoveControl(ZnControl* control, bool keep_focus) {
  ZnObjectPtr* pointer = FindPointer(control);
  if (pointer == nullptr) return false;
  NoteLayerRemoved(pointer);
  if (keep_focus) {
    handed_focus_ = static_cast<uint8_t>((key_focus_ == pointer ? kHandKeyFocus : 0) |
                                         (previous_key_focus_ == pointer ? kHandPreviousKeyFocus : 0) |
                                         (mouse_focus_ == pointer ? kHandMouseFocus : 0));
  } else if (mouse_focus_ == pointer) {
    // The grab goes with its holder. Left set, it would make MouseMove treat the card itself as
    // the one holding the mouse.
    mouse_grabbed_ = false;
  }
  DeletePointer(pointer);
  if (IsOpen()) {
    control->Close();
    control->SetParent(GetOwnStack());
  }
  return true;
}

// Gives the pointer the roles that RemoveControl saved, then clears the bits so that they are
// handed on once. With no bits saved, no focus changes.
void ZnCard::HandFocusTo(ZnObjectPtr* pointer) {
  if ((handed_focus_ & kHandKeyFocus) != 0) key_focus_ = pointer;
  if ((handed_focus_ & kHandPreviousKeyFocus) != 0) previous_key_focus_ = pointer;
  if ((handed_focus_ & kHandMouseFocus) != 0) mouse_focus_ = pointer;
  handed_focus_ = 0;
}

// Answers from the ids alone and resolves nothing, so an id counts even when no control can be
// found for it.
bool ZnCard::HasControlId(uint32_t id) const {
  if (pointers_ == nullptr) return false;
  if (pointer_ids_ == nullptr) MakePointerIndex();
  return pointer_ids_->count(id) != 0;
}

// Null in gives null out, so AddChild and RelayerChild can look up a missing before without a test
// of their own.
ZnObjectPtr* ZnCard::FindPointer(ZnControl* control) const {
  if (control == nullptr) return nullptr;
  // The one pointer under the control's id that names it; a pointer that
  // kept an older id, or several naming the control, take the walk, which
  // answers the first in layer order.
  ZnObjectPtr* hit = nullptr;
  if (pointer_ids_ == nullptr && pointers_ != nullptr) MakePointerIndex();
  if (pointer_ids_ != nullptr) {
    auto [first, last] = pointer_ids_->equal_range(control->GetId());
    for (auto entry = first; entry != last; ++entry) {
      if (entry->second->GetObject() != control) continue;
      if (hit != nullptr) {
        hit = nullptr;
        break;
      }
      hit = entry->second;
    }
  }
  if (hit != nullptr) return hit;
  return ZnRingFirst(pointers_, [control](ZnObjectPtr* pointer) { return pointer->GetObject() == control; });
}

// The pointer must be found before it is renamed. SetId drops the cache. If the control already
// carries the new id it is cached again at once, otherwise the next GetObject looks it up.
void ZnCard::ReplaceControlId(ZnControl* control, uint32_t new_id) {
  ZnObjectPtr* pointer = FindPointer(control);
  if (pointer == nullptr) return;
  pointer->SetId(new_id);
  if (control->GetId() == new_id) pointer->SetObject(control);
}

// Sets each pointer to the control it already names, so one that kept an older id takes the
// control's present id and moves in the index. Pointers that resolve to nothing keep their id.
void ZnCard::RefreshPointers() {
  ZnRingEach(pointers_, [](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control != nullptr) pointer->SetObject(control);
  });
}

void ZnCard::ClearPointerCaches() {
  ZnRingEach(pointers_, [](ZnObjectPtr* pointer) { pointer->ClearCache(); });
}

// The caches go first, so that GetObject searches the stack anew instead of answering from an old
// handle. The walk may delete the pointer it stands on.
void ZnCard::ResolvePointers() {
  ClearPointerCaches();
  // Without a stack nothing can be resolved, and nothing is known to be
  // gone.
  if (GetOwnStack() == nullptr) return;
  ZnRingEach(pointers_, [this](ZnObjectPtr* pointer) {
    if (pointer->GetObject() == nullptr) DeletePointer(pointer);
  });
}

// One stamp shared by all cards: when it changes, each closed card resolves again at its next
// walk.
uint64_t ZnCard::pointed_controls_generation_ = 1;

// Spares a closed card the full pass when nothing has changed. A card stamped 5 in some stack is
// skipped while the generation is 5 and the stack is the same. Generation 6, another stack, or one
// cleared cache, which sets the stamp to 0, brings the pass back.
void ZnCard::ResolvePointersUnlessCurrent() {
  ZnStack* stack = GetOwnStack();
  if (stack != nullptr && pointers_resolved_at_ == pointed_controls_generation_ && pointers_resolved_in_ == stack)
    return;
  ResolvePointers();
  if (stack == nullptr) return;
  // A control found without a handle is not cached: such a pointer is
  // resolved again at every walk.
  bool all_cached = true;
  ZnRingEach(pointers_, [&all_cached](ZnObjectPtr* pointer) {
    if (pointer->control_ == nullptr) all_cached = false;
  });
  if (!all_cached) return;
  // Written last, because clearing the caches during the pass resets the stamp to 0.
  pointers_resolved_at_ = pointed_controls_generation_;
  pointers_resolved_in_ = stack;
}

// ---- The card's children ---------------------------------------------------------------

void ZnCard::AddChild(ZnObject* child, ZnObject* before) {
  // The control goes into the stack and the card only points at it. The layer note comes last,
  // since it needs the new pointer in its place.
  ZnControl* control = ZnControl::From(child);
  if (control == nullptr) return;
  ZnObjectPtr* before_pointer = FindPointer(ZnControl::From(before));
  ZnStack* stack = GetOwnStack();
  if (stack != nullptr) stack->AddControl(control);
  control->SetParent(this);
  ZnObjectPtr* pointer = InsertPointer(control, before_pointer);
  if (pointer == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  NoteLayerAdded(pointer);
}

// Unlike RemoveControl, this also takes the control out of the stack, and it does not close it.
void ZnCard::RemoveChild(ZnObject* child) {
  ZnControl* control = ZnControl::From(child);
  ZnObjectPtr* pointer = FindPointer(control);
  if (pointer == nullptr) return;
  NoteLayerRemoved(pointer);
  if (mouse_focus_ == pointer) mouse_grabbed_ = false;
  DeletePointer(pointer);
  ZnStack* stack = GetOwnStack();
  if (stack != nullptr) stack->RemoveControl(control);
}

// Only the place in the ring changes. The same pointer object is kept, so focus entries, index and
// cache stay valid. A child equal to before must return here, or its pointer would be taken out
// and then inserted before itself.
void ZnCard::RelayerChild(ZnObject* child, ZnObject* before) {
  if (child == before) return;
  ZnObjectPtr* pointer = FindPointer(ZnControl::From(child));
  if (pointer == nullptr) return;
  ZnObjectPtr* before_pointer = FindPointer(ZnControl::From(before));
  if (ZnRingStandsBefore(pointers_, pointer, before_pointer)) return;
  pointer->RemoveFrom(pointers_);
  ZnRingInsertBefore(pointers_, pointer, before_pointer);
}

// ---- Focus and default buttons ------------------------------------------------------------

void ZnCard::ClearFocusOf(ZnControl* control) {
  ZnObjectPtr* pointer = FindPointer(control);
  if (pointer == nullptr) return;
  // Tested before ReplaceFocusEntry empties mouse_focus_, after which the holder could no longer
  // be recognised.
  if (mouse_focus_ == pointer) mouse_grabbed_ = false;
  ReplaceFocusEntry(pointer, nullptr);
}

// Drops the key focus quietly: the control gets no FocusOut and the previous entry is left as it
// was.
void ZnCard::ReleaseKeyFocusOf(ZnControl* control) {
  if (key_focus_ != nullptr && key_focus_->GetObject() == control) key_focus_ = nullptr;
}

// One pointer may hold several roles, so each is tested on its own. old_entry must not be null, or
// the empty roles would take new_entry.
void ZnCard::ReplaceFocusEntry(ZnObjectPtr* old_entry, ZnObjectPtr* new_entry) {
  if (key_focus_ == old_entry) key_focus_ = new_entry;
  if (previous_key_focus_ == old_entry) previous_key_focus_ = new_entry;
  if (mouse_focus_ == old_entry) mouse_focus_ = new_entry;
}

// Open can leave the same button in both places, so both are tested.
void ZnCard::ForgetDefaultButton(ZnObject* button) {
  if (button == nullptr) return;
  if (default_button_.Get() == button) default_button_.Set(nullptr);
  if (previous_default_button_.Get() == button) previous_default_button_.Set(nullptr);
}

// ---- Geometry, selection and accelerators --------------------------------------------------

void ZnCard::SetSize(uint16_t width, uint16_t height) { SetRect({0, 0, width, height}); }

// r_rect is written only when a selected control is found. On false it keeps what the caller put
// there.
bool ZnCard::GetSelectedBounds(ZnRectangle* r_rect) {
  ZnCardPointerWalk walk(this);
  bool found = false;
  ZnRectangle bounds = {0, 0, 0, 0};
  ZnEachPointedControl(pointers_,
                       [&](ZnControl* control) { ZnGroup::UniteSelectedRects(control, bounds, found); });
  if (found) *r_rect = bounds;
  return found;
}

void ZnCard::InstallAccelerators(ZnStack* stack) {
  ZnCardPointerWalk walk(this);
  ZnEachPointedControl(pointers_, [stack](ZnControl* control) { control->InstallAccelerators(stack); });
}

void ZnCard::RemoveAccelerators(ZnStack* stack) {
  ZnCardPointerWalk walk(this);
  ZnEachPointedControl(pointers_, [stack](ZnControl* control) { control->RemoveAccelerators(stack); });
}

void ZnCard::DeleteSavedCardData() { ZnPerCardDataDeleteRing(saved_card_data_); }
