// The group: construction, copy and destruction, opening and closing with
// its children, the management of its children, deletion, copies placed
// as new controls, the messages of its nested groups and the operations it
// passes on to its children.
#include "model/rings.h"
#include "objects/group.h"

#include <new>

#include "objects/per_card_data.h"
#include "foundation/foundation.h"
#include "model/held_objects.h"
#include "objects/card.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The nested groups among the children, held while their messages run.
void HoldNestedGroups(ZnControl* ring, ZnHeldObjects& held) {
  // Children that are not groups return true to keep the walk going; an Add that returns false
  // ends it early.
  ZnRingEach(ring, [&held](ZnControl* child) { return ZnGroup::From(child) == nullptr || held.Add(child); });
}

// Only the error status counts as failure; any other outcome of a message lets the walk go on.
bool Failed(int32_t status) { return status == kZnExecStatusError; }

// An own scrollbar: it takes no messages and follows the group's disabled
// bit.
void AdoptScrollbar(ZnControl* scrollbar, ZnGroup* group) {
  scrollbar->SetParent(group);
  scrollbar->SetReceivesMessages(false);
  scrollbar->SetFlagBits(group->IsDisabled(), kZnObjectFlagDisabled);
}

}  // namespace

// The flag is a negative one: a group is a background when the bit is clear. Null and other object
// types give false.
bool ZnGroupIsBackground(const ZnObject* control) {
  return control != nullptr && control->GetType() == kZnObjectTypeGroup &&
         (control->GetFlags() & kZnGroupFlagNotBackground) == 0;
}

// ---- Construction ------------------------------------------------------------------

ZnGroup::ZnGroup() {
  SetFlagBits(false, kZnGroupFlagShowBorder | kZnGroupFlagOpaque);
  // With the not-background bit set, a new group is an ordinary one until that bit is cleared.
  SetFlagBits(true, kZnGroupFlagTraversalOn | kZnGroupFlagRadioBehavior | kZnGroupFlagNotBackground);
}

// A deep copy: children and scrollbars are duplicated, and the label is shared by taking another
// reference. Of the group bits only the clipping one is carried over. The focus and mouse children
// are not taken from the source, since they would point into its ring.
ZnGroup::ZnGroup(const ZnGroup& source, bool keep_ids)
    : ZnControl(source),
      hscroll_(source.hscroll_),
      vscroll_(source.vscroll_),
      scrollbar_width_(source.scrollbar_width_),
      label_(source.label_ == nullptr ? nullptr : static_cast<ZnStringRef>(ZnValueRetain(source.label_))),
      children_box_(source.children_box_),
      group_bits_(static_cast<uint8_t>(source.group_bits_ & kZnGroupBitClipsToRect)) {
  ZnRingEach(source.children_, [&](ZnControl* child) {
    ZnGroup* nested = From(child);
    // Nested groups are copied through this constructor and not through Clone, which passes false
    // for keep_ids; that way the choice reaches every depth.
    ZnControl* copy = nested != nullptr ? new (std::nothrow) ZnGroup(*nested, keep_ids) : child->Clone(false, 0, false);
    if (copy == nullptr) return;
    if (keep_ids) copy->SetId(child->GetId());
    copy->AppendTo(children_);
    copy->SetParent(this);
  });
  // Scrollbars live in their own slots outside the ring, so the walk above does not reach them. A
  // slot that is null in the source is skipped.
  for (ZnControl* ZnGroup::*slot : {&ZnGroup::vscrollbar_, &ZnGroup::hscrollbar_}) {
    ZnControl* scrollbar = source.*slot;
    ZnControl* copy = scrollbar == nullptr ? nullptr : scrollbar->Clone(false, 0, false);
    if (copy == nullptr) continue;
    AdoptScrollbar(copy, this);
    this->*slot = copy;
  }
}

ZnGroup::~ZnGroup() {
  SetLabel(nullptr);
  DeleteRing();
  // The ring does not hold the scrollbars, so DeleteRing leaves them for the group to delete
  // itself.
  delete vscrollbar_;
  delete hscrollbar_;
  vscrollbar_ = hscrollbar_ = nullptr;
  mouse_child_.Set(nullptr);
}

void ZnGroup::DeleteRing() {
  while (children_ != nullptr) {
    ZnControl* child = children_;
    // Unlinking moves children_ on to the next child, or to null after the last one, which is what
    // ends the loop. It comes before the delete so the ring never holds a dead child.
    child->RemoveFrom(children_);
    delete child;
  }
}

// The checked cast used throughout: null and objects of other types give null, so callers can pass
// a parent or child without testing it first.
ZnGroup* ZnGroup::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() != kZnObjectTypeGroup ? nullptr : static_cast<ZnGroup*>(object);
}

void ZnGroup::SetLabel(ZnStringRef label) {
  // The new string is retained before the old one is released, so setting the label it already has
  // cannot free it.
  if (label != nullptr) ZnValueRetain(label);
  if (label_ != nullptr) ZnValueRelease(label_);
  label_ = label;
}

// Only stores the values; the children are not moved here.
void ZnGroup::SetScroll(int32_t hscroll, int32_t vscroll) {
  hscroll_ = hscroll;
  vscroll_ = vscroll;
}

// For example, setting bit 4 on a value of 1 gives 5, and clearing it again gives 1. Other bits
// are left alone.
void ZnGroup::SetGroupBits(bool set, uint8_t bits) {
  group_bits_ = static_cast<uint8_t>(set ? group_bits_ | bits : group_bits_ & ~bits);
}

// Climbs through the enclosing groups and intersects at each level; the first parent that is not a
// group ends it. A group spanning x 0 to 100 inside one clipped to 50 to 200 is left with 50 to
// 100.
ZnRectangle ZnGroup::GetClippedRect() const {
  ZnGroup* parent = From(GetParent());
  return parent == nullptr ? GetRect() : ZnRectangleIntersect(GetRect(), parent->GetClippedRect());
}

// ---- The walk of the tree ------------------------------------------------------------

bool ZnGroup::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnGroup(this); }

// The first child whose visit returns false ends the walk, and that false is passed up.
bool ZnGroup::VisitChildren(uint32_t flags, uint32_t part, ZnObjectVisitor& visitor) {
  return ZnRingEach(children_, [&](ZnControl* child) { return child->Visit(flags, part, visitor); });
}

// ---- Opening and closing ---------------------------------------------------------------

void ZnGroup::Open() {
  ZnControl::Open();
  ZnRingEach(children_, [](ZnControl* child) { child->Open(); });
  if (hscrollbar_ != nullptr) {
    hscrollbar_->Open();
    // The thickness of a scrollbar is its height when horizontal and its width when vertical. With
    // both present the vertical one decides, as it is handled last.
    scrollbar_width_ = hscrollbar_->GetRect().height;
  }
  if (vscrollbar_ != nullptr) {
    vscrollbar_->Open();
    scrollbar_width_ = vscrollbar_->GetRect().width;
  }
  // Opens are counted. The focus state is reset only on the first, so opening the group a second
  // time does not drop the focus in use.
  if (GetOpenCount() != 1) return;
  mouse_grab_ = 0;
  focused_child_ = remembered_focus_ = key_child_ = nullptr;
  ComputeMinRect(false);
}

void ZnGroup::Close() {
  // A close without a matching open is ignored. Otherwise the order of Open is reversed: children
  // and scrollbars close while the group itself is still open.
  if (!IsOpen()) return;
  ZnRingEach(children_, [](ZnControl* child) { child->Close(); });
  if (vscrollbar_ != nullptr) vscrollbar_->Close();
  if (hscrollbar_ != nullptr) hscrollbar_->Close();
  ZnControl::Close();
}

// ---- Children ------------------------------------------------------------------------------

void ZnGroup::AddChild(ZnObject* child, ZnObject* before) {
  // Nothing here unlinks the control from a ring it is already in; RelayerChild takes it out
  // before calling. The child is not opened either, unlike in AppendChild.
  ZnControl* control = ZnControl::From(child);
  if (control == nullptr) return;
  control->SetParent(this);
  // A position that is not in this group's ring counts as none, so the cast only ever meets one of
  // the group's own controls.
  ZnControl* in_front = before != nullptr && ZnRingHolds(children_, before) ? static_cast<ZnControl*>(before) : nullptr;
  ZnRingInsertBefore(children_, control, in_front);
  // The redraw of the child waits for the drawing code.
  ComputeMinRect(false);
}

void ZnGroup::RelayerChild(ZnObject* child, ZnObject* before) {
  ZnControl* control = ZnControl::From(child);
  // A child placed before itself is refused, because once it is unlinked its own position could no
  // longer be found.
  if (control == nullptr || child == before || !ZnRingHolds(children_, control)) return;
  // A child already in the wanted place is left alone, which saves the unlinking and a new minimum
  // rect.
  if (ZnRingStandsBefore(children_, control, before)) return;
  control->RemoveFrom(children_);
  AddChild(control, before);
}

// Only unlinks: the child keeps this group as its parent and is not closed. DetachChild does those
// steps too.
void ZnGroup::RemoveChild(ZnObject* child) {
  if (!ZnRingHolds(children_, child)) return;
  child->RemoveFrom(children_);
  ComputeMinRect(false);
}

// Replaces the ring without deleting the children that were there, so the caller has to have dealt
// with them.
void ZnGroup::SetChildren(ZnControl* ring) {
  children_ = ring;
  // The children's native layers wait for the drawing code.
  ZnRingEach(children_, [this](ZnControl* child) { child->SetParent(this); });
}

void ZnGroup::AppendChild(ZnControl* child) {
  child->SetParent(this);
  child->AppendTo(children_);
  // The child is opened as often as the group is, so that later closes balance. In a group opened
  // twice it is opened twice; in a closed one, not at all.
  for (int32_t i = 0; i < GetOpenCount(); ++i) child->Open();
}

// With forget false, the focus and mouse pointers to the child stay as they are. In a closed group
// the focus pointers are not touched either; Open resets them when the count reaches 1.
void ZnGroup::DetachChild(ZnControl* child, bool forget) {
  if (!ZnRingHolds(children_, child)) return;
  child->RemoveFrom(children_);
  if (IsOpen()) {
    child->Close();
    if (forget) ForgetChild(child);
  }
  child->SetParent(GetStackObject());
  ComputeMinRect(false);
}

void ZnGroup::ForgetChild(ZnControl* child) {
  if (mouse_child_.Get() == child) {
    mouse_child_.Set(nullptr);
    mouse_grab_ = 0;
  }
  if (remembered_focus_ == child) remembered_focus_ = nullptr;
  if (key_child_ == child) key_child_ = nullptr;
  if (focused_child_ != child) return;
  // The focus leaves the group too, up to the card.
  focused_child_ = nullptr;
  // Climbs as long as each outer group has the inner one as its focused child. If the focus lies
  // in A and A is the focused child of B, both lose the focused state; an outer group focused on
  // something else is left untouched.
  for (ZnGroup* group = this; group != nullptr;) {
    group->SetStateBits(false, kZnObjectStateFocused);
    ZnObject* parent = group->GetParent();
    if (ZnCard* card = ZnCard::From(parent)) card->ReleaseKeyFocusOf(group);
    ZnGroup* outer = From(parent);
    if (outer == nullptr || outer->focused_child_ != group) break;
    outer->focused_child_ = nullptr;
    group = outer;
  }
}

// Ids already given are kept; only 0 is replaced. Nested groups are entered even when they have an
// id, as their own members may still lack one. Without a stack to issue ids nothing happens.
void ZnGroup::AssignMissingIds() {
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack == nullptr) return;
  ZnRingEach(children_, [stack](ZnControl* child) {
    if (child->GetId() == 0) child->SetId(stack->NewObjectId());
    if (ZnGroup* nested = From(child)) nested->AssignMissingIds();
  });
}

// More than a getter: it also records the group's layer on the current card in layer_number_,
// which MoveToOwner uses later to restore the position. If there is no card or the count fails,
// the earlier number stays.
ZnControl* ZnGroup::GetFirstChildNotingLayer() {
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
  uint16_t number = 0;
  if (card != nullptr && card->CountControls(kZnObjectTypeAnyControl, kZnLayerNone, this, &number, false))
    layer_number_ = static_cast<int16_t>(number);
  return children_;
}

bool ZnGroup::SelectedChildrenRect(ZnRectangle* r_rect) {
  bool found = false;
  ZnRectangle bounds = {0, 0, 0, 0};
  ZnRingEach(children_, [&](ZnControl* child) { UniteSelectedRects(child, bounds, found); });
  // The caller's rect is written only when something was selected, so it must not be read after a
  // false result.
  if (found) *r_rect = bounds;
  return found;
}

void ZnGroup::UniteSelectedRects(ZnControl* control, ZnRectangle& bounds, bool& found) {
  auto take = [&](const ZnRectangle& rect) {
    // The first rect replaces the bounds instead of being united with them; otherwise the initial
    // rect at 0, 0 could stretch the result to the origin.
    bounds = found ? ZnRectangleUnion(bounds, rect) : rect;
    found = true;
  };
  if ((control->GetState() & kZnObjectStateSelected) != 0) take(control->GetVisibleRect());
  ZnRectangle inside;
  ZnGroup* group = From(control);
  // A group can count twice, for itself and for the selected controls inside it. The two methods
  // call each other, so any depth of nesting is covered.
  if (group != nullptr && group->SelectedChildrenRect(&inside)) take(inside);
}

// ---- Messages of the nested groups ----------------------------------------------------------

bool ZnGroup::SendOpenControl(bool pre_open) {
  ZnHeldObjects nested;
  // Handlers may delete or move children while the messages run, so the loop goes over a held list
  // and not over the ring.
  HoldNestedGroups(children_, nested);
  ZnNameRef message = pre_open ? ZnNAME("preOpenControl") : ZnNAME("openControl");
  uint8_t bit = pre_open ? kZnHandlerBitPreOpenControl : kZnHandlerBitOpenControl;
  for (uint32_t i = 0; i < nested.Count(); ++i) {
    ZnGroup* group = From(nested.At(i));
    if (group == nullptr) continue;
    // Outer groups hear the message before the groups inside them. This group's own message is not
    // sent here, only those of its nested groups.
    if (Failed(group->SendMessageIfHandled(bit, message))) return false;
    // Looked up again because the handler that just ran may have deleted the group; null then
    // skips it.
    group = From(nested.At(i));
    if (group != nullptr && !group->SendOpenControl(pre_open)) return false;
  }
  return true;
}

bool ZnGroup::SendCloseControl() {
  ZnHeldObjects nested;
  HoldNestedGroups(children_, nested);
  for (uint32_t i = 0; i < nested.Count(); ++i) {
    ZnGroup* group = From(nested.At(i));
    if (group == nullptr) continue;
    // Closing runs from the inside out, the reverse of opening: the inner groups get their message
    // before the group that holds them.
    if (!group->SendCloseControl()) return false;
    group = From(nested.At(i));
    if (group != nullptr && Failed(group->SendMessageIfHandled(kZnHandlerBitCloseControl, ZnNAME("closeControl"))))
      return false;
  }
  return true;
}

// ---- Deletion ------------------------------------------------------------------------------

bool ZnGroup::CheckDeletable(ZnExecContext& context, bool strict) {
  // The background being edited lends its members to the editing card.
  const ZnStack* stack = ZnStack::From(GetStackObject());
  // Refused for a group with no parent, with a handler running, or being edited as the stack's
  // background. The can't-delete flag counts only in a strict check.
  bool refused = GetParent() == nullptr || GetRunningHandlers() > 0 ||
                 (strict && (GetFlags() & kZnGroupFlagCantDelete) != 0) ||
                 (stack != nullptr && stack->GetEditedGroup() == this);
  if (refused) return RefuseDeletion(context);
  // One member that refuses is enough to refuse the whole group, and strict is passed down to
  // every level.
  return ZnRingEach(children_, [&](ZnControl* child) { return child->CheckDeletable(context, strict); });
}

bool ZnGroup::Delete() { return ZnControl::Delete(); }

void ZnGroup::RemoveReferences() {
  // No group serves as a menu bar until the desktop code exists.
  ZnRingEach(children_, [](ZnControl* child) { child->RemoveReferences(); });
  ZnControl::RemoveReferences();
}

void ZnGroup::DeferDelete(bool keep) {
  if (keep) return;
  // The members go with the group, which owns them. A member that a
  // message is being delivered to keeps the whole group out of the pool
  // that may be drained while the message runs.
  if (HoldsGuardedMember()) SetInternalBits(true, kZnObjectInternalDeletionGuard);
  ScheduleDeletion();
}

bool ZnGroup::HoldsGuardedMember() const {
  // The walk stops at the first guarded member and returns false, which is negated into true. An
  // empty group holds none. Nested groups are searched as well, so a guarded control at any depth
  // is found.
  return !ZnRingEach(children_, [](ZnControl* child) {
    ZnGroup* nested = From(child);
    return (child->GetInternalBits() & kZnObjectInternalDeletionGuard) == 0 &&
           (nested == nullptr || !nested->HoldsGuardedMember());
  });
}

// ---- What the group passes on to its children ---------------------------------------------

void ZnGroup::Recompute() {
  ZnRingEach(children_, [](ZnControl* child) { child->Recompute(); });
}

bool ZnGroup::ResolveBehavior() {
  // The group's own behavior is resolved first; the first failure stops the rest and is returned.
  if (!ZnControl::ResolveBehavior()) return false;
  return ZnRingEach(children_, [](ZnControl* child) { return child->ResolveBehavior(); });
}

// Not a plain test, since it changes focus state. On a hit, remembered_focus_ becomes the direct
// child that is or contains the object, not the object itself. On a miss, a group with children
// calls FocusOut, and so does each nested group asked along the way. Only the group itself as
// object returns without a change.
bool ZnGroup::IsOrContains(ZnObject* object) {
  if (object == this) return true;
  ZnControl* holder = nullptr;
  ZnRingEach(children_, [&](ZnControl* child) {
    if (child->IsOrContains(object)) holder = child;
    return holder == nullptr;
  });
  if (holder != nullptr) {
    remembered_focus_ = holder;
    return true;
  }
  if (children_ != nullptr) FocusOut();
  return false;
}

void ZnGroup::InstallAccelerators(ZnStack* stack) {
  ZnRingEach(children_, [stack](ZnControl* child) { child->InstallAccelerators(stack); });
}

void ZnGroup::RemoveAccelerators(ZnStack* stack) {
  ZnRingEach(children_, [stack](ZnControl* child) { child->RemoveAccelerators(stack); });
}

ZnPerCardData* ZnGroup::TakeCardData(uint32_t card_id, bool copying) {
  // Stays null when no child has data for the card, so the caller must expect an empty list.
  ZnPerCardData* list = nullptr;
  ZnRingEach(children_, [&](ZnControl* child) {
    ZnPerCardData* data = child->TakeCardData(card_id, copying);
    if (data != nullptr) data->AppendTo(list);
  });
  return list;
}

void ZnGroup::PutCardData(ZnPerCardData*& list, uint32_t card_id) {
  // The list is passed by reference, so a child can take its entries off before the next child
  // sees it. The children are walked in the same order as in TakeCardData.
  ZnRingEach(children_, [&](ZnControl* child) { child->PutCardData(list, card_id); });
}

void ZnGroup::ClearCardData() {
  ZnRingEach(children_, [](ZnControl* child) { child->ClearCardData(); });
}

void ZnGroup::KeepCurrentCardData(uint32_t card_id) {
  ZnRingEach(children_, [card_id](ZnControl* child) { child->KeepCurrentCardData(card_id); });
}

// ---- Margins -----------------------------------------------------------------------------

void ZnGroup::NoteMargins() {
  bool plain = GetLeftMargin() == kZnControlDefaultMargin && GetRightMargin() == kZnControlDefaultMargin &&
               GetTopMargin() == kZnControlDefaultMargin && GetBottomMargin() == kZnControlDefaultMargin;
  // The flag is worked out afresh each time, so setting the last unusual margin back to the
  // default clears it.
  SetFlagBits(!plain, kZnGroupFlagMarginsSaved);
  // The rect that follows the children, the scrollbars and the redraw
  // come with the group's layout.
  ComputeMinRect(false);
}

void ZnGroup::SetLeftMargin(int16_t margin) {
  // The control's setter comes first because NoteMargins reads the stored margins back; the other
  // margin setters keep this order too.
  ZnControl::SetLeftMargin(margin);
  NoteMargins();
}

void ZnGroup::SetRightMargin(int16_t margin) {
  ZnControl::SetRightMargin(margin);
  NoteMargins();
}

void ZnGroup::SetTopMargin(int16_t margin) {
  ZnControl::SetTopMargin(margin);
  NoteMargins();
}

void ZnGroup::SetBottomMargin(int16_t margin) {
  ZnControl::SetBottomMargin(margin);
  NoteMargins();
}

void ZnGroup::SetMargins(int16_t margin) {
  ZnControl::SetMargins(margin);
  NoteMargins();
}

// ---- Copies and new owners ------------------------------------------------------------------

ZnControl* ZnGroup::Clone(bool attach, uint32_t placement, bool invisible) {
  return CloneWithPlacing(attach, placement, false, invisible);
}

ZnGroup* ZnGroup::CloneWithPlacing(bool place, uint32_t placement, bool keep_ids, bool invisible) {
  auto* copy = new (std::nothrow) ZnGroup(*this, keep_ids);
  // Without placing, the copy is returned unattached and no message is sent. A failed allocation
  // returns null.
  if (copy == nullptr || !place) return copy;
  copy->PlaceNewControl(placement, invisible);
  // The stack is looked up through the copy, so the copy must be placed first; the message goes to
  // that stack's current card.
  ZnStack* stack = ZnStack::From(copy->GetStackObject());
  ZnObject* card = stack == nullptr ? nullptr : stack->GetCurrentCard();
  if (card != nullptr) card->SendMessage(ZnNAME("newBackground"));
  return copy;
}

void ZnGroup::MoveToOwner(ZnControl* ring, ZnObject* new_parent) {
  ZnStack* old_stack = ZnStack::From(GetStackObject());
  ZnStack* new_stack = ZnStack::From(new_parent == nullptr ? nullptr : new_parent->GetStackObject());
  // Ids are issued by a stack, so a move to another one needs a new id. Within the same stack the
  // id is kept. The old stack is read above, before SetParent changes the owner.
  if (new_stack != nullptr && new_stack != old_stack) SetId(new_stack->NewObjectId());
  SetParent(new_parent);
  SetChildren(ring);
  ComputeMinRect(false);
  PlaceNewControl(kZnPlaceAsIs, false);
  ZnCard* card = ZnCard::From(new_parent);
  // Puts the group back on the layer noted by GetFirstChildNotingLayer. A number of 0 or less
  // means there is no layer to restore, and the place given by PlaceNewControl stands.
  if (card != nullptr && layer_number_ > 0) card->SetControlLayer(this, static_cast<uint16_t>(layer_number_));
}
