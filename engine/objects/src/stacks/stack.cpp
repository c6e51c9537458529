// The stack object: construction, copy and destruction, its rings of cards,
// controls, clips and substacks, ids and the id cache, the substack hold,
// its flags and fields, and its externals.
#include "messages/message_path_generation.h"
#include "model/rings.h"
#include "objects/stack.h"

#include <new>

#include "engine/engine_globals.h"
#include "engine/event_queue.h"
#include "engine/externals_hooks.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_id_cache.h"
#include "objects/object_visitor.h"
#include "objects/stack_children.h"
#include "script/exec_context_ops.h"
#include "script/secure_mode.h"
#include "objects/card_ref_list.h"
#include "objects/dispatch.h"
#include "objects/stack_list.h"

namespace {

// Unnamed copies are named after the second they were made in; further
// copies in the same second are numbered from 2.
int64_t g_last_copy_second = -1;
// Set to 1 by the first unnamed copy in a new second, so the next copy in the same second is
// number 2.
uint32_t g_copies_in_second = 0;

// The new value is retained before the old one is released, so passing in the value that the slot
// already holds cannot drop its last reference. A null value empties the slot, which is how the
// destructor uses it.
void Retain(ZnStringRef& slot, ZnStringRef value) {
  if (value != nullptr) ZnValueRetain(value);
  if (slot != nullptr) ZnValueRelease(slot);
  slot = value;
}

// A copy of each object of the source ring through its class, appended by
// the adder; objects of classes that are not registered cannot be copied.
template <typename Add>
void CopyRing(ZnObject* ring, Add add) {
  ZnObject* node = ring;
  if (node == nullptr) return;
  // The ring is circular, so the walk ends when it is back at its first node. The test has to come
  // after the step, because the first node is also the end mark.
  do {
    const ZnStackChildClass* child_class = ZnStackFindChildClassByType(node->GetType());
    ZnObject* copy = child_class == nullptr ? nullptr : child_class->copy(*node);
    if (copy != nullptr) {
      // The copy keeps the id of its source, because cards refer to their controls by id and would
      // otherwise lose them in the copied stack.
      copy->SetId(node->GetId());
      add(copy);
    }
    node = static_cast<ZnObject*>(node->Next());
  } while (node != ring);
}

}  // namespace

ZnStack::ZnStack() {
  SetId(kZnStackFirstId);
  // All flags are cleared first so that exactly the default set remains, whatever the base
  // constructor left.
  SetFlagBits(false, ~0u);
  SetFlagBits(true, kZnStackDefaultFlags);
  SetRect({0, 0, kZnStackDefaultSize, kZnStackDefaultSize});
}

ZnStack::ZnStack(const ZnStack& source) : ZnObject(source) {
  // The stack's id is also the counter behind NewObjectId. The copy has to go on from the source's
  // value, or it could hand out an id that one of the copied objects already has.
  SetId(source.GetId());
  // The view comes along; the tile cache does not.
  full_screen_mode_ = source.full_screen_mode_;
  scale_factor_ = source.scale_factor_;
  requested_rect_ = source.requested_rect_;
  window_rect_ = source.window_rect_;
  view_visible_rect_ = source.view_visible_rect_;
  view_stack_rect_ = source.view_stack_rect_;
  view_transform_ = source.view_transform_;
  if (ZnNameIsEmpty(GetName())) {
    auto second = static_cast<int64_t>(ZnScreenGetCurrentTime());
    bool same_second = second == g_last_copy_second;
    // Two unnamed copies made in second 5000 are called "Stack 5000" and "Stack 5000.2"; a copy in
    // second 5001 starts again at 1 and gets no suffix.
    g_copies_in_second = same_second ? g_copies_in_second + 1 : 1;
    g_last_copy_second = second;
    ZnStringRef name = nullptr;
    bool named = same_second ? ZnStringFormat(&name, "Stack %d.%d", static_cast<int32_t>(second),
                                              static_cast<int32_t>(g_copies_in_second))
                             : ZnStringFormat(&name, "Stack %d", static_cast<int32_t>(second));
    ZnNameRef made = nullptr;
    if (named && ZnNameCreateAndRelease(name, &made)) {
      SetName(made);
      ZnValueRelease(made);
    } else {
      // A copy that could not be named is still a usable stack, so the error is dropped and the
      // name stays empty.
      ZnExecDropPendingError();
    }
  }
  Retain(label_, source.label_);
  min_width_ = source.min_width_;
  min_height_ = source.min_height_;
  max_width_ = source.max_width_;
  max_height_ = source.max_height_;
  decorations_ = source.decorations_;
  Retain(externals_, source.externals_);
  window_shape_ = source.window_shape_;
  applied_opacity_ = source.GetOpacity();
  current_item_centre_ = source.current_item_centre_;
  if (!CopyStackFiles(source) || !SetLinkColors(source.link_colors_)) ZnExecDropPendingError();
  if (source.menu_bar_ != nullptr) SetMenuBar(source.menu_bar_);
  themed_background_ = source.themed_background_;
  script_only_ = source.script_only_;
  ZnRectangle rect = GetRect();
  // The source's scroll is added back to the height, and the scroll itself is not taken over: a
  // height of 380 with a scroll of 20 gives a copy 400 high.
  rect.height = static_cast<uint16_t>(rect.height + source.vertical_scroll_);
  SetRect(rect);

  // The adders make this stack the parent of each copy. AppendCard also makes the first copied
  // card current, whichever card was current in the source. Substacks are not copied.
  CopyRing(source.controls_, [this](ZnObject* control) { AddControl(control); });
  CopyRing(source.cards_, [this](ZnObject* card) { AppendCard(card); });
  CopyRing(source.audio_clips_, [this](ZnObject* clip) { AppendAudioClip(clip); });
  CopyRing(source.video_clips_, [this](ZnObject* clip) { AppendVideoClip(clip); });
}

// The order matters: the stack leaves the open stacks and loses its window while its contents
// still exist, then closes, then deletes what it owns, and clears the engine's references to it
// last.
ZnStack::~ZnStack() {
  SetFlagBits(false, kZnStackFlagDestroyStack);
  SetStateBits(true, kZnStackStateBeingDeleted);
  // The closing messages belong to deletion, before this: a stack being
  // destroyed only leaves the open stacks.
  if (IsOpen() && Znopenstacks != nullptr) Znopenstacks->Remove(this);
  DropVisualEffects();
  DestroyWindow();
  SetAcceleratedRendering(false);
  while (IsOpen()) ZnObject::Close();
  // The hold is not part of the open count, so the loop above does not end it. It is forced so
  // that it also goes when no substack is left.
  ReleaseSubstackHold(true);
  // The head is read again on each pass because RemoveFrom moves it. Each substack is off the ring
  // before its own destructor runs.
  while (substacks_ != nullptr) {
    ZnStack* substack = substacks_;
    substack->RemoveFrom(substacks_);
    delete substack;
  }
  attached_to_.Set(nullptr);
  ClearMnemonics();
  Retain(label_, nullptr);
  Retain(window_title_, nullptr);
  DestroyIdCache();
  // This has to come before the rings are deleted. During a group edit controls_ holds the members
  // of the group, while the stack's own controls and cards wait in the saved fields and would
  // otherwise never be freed.
  if (edited_group_ != nullptr) {
    // A background still edited takes its members back; the real lists go.
    static_cast<ZnGroup*>(edited_group_)->SetChildren(static_cast<ZnControl*>(controls_));
    controls_ = saved_controls_;
    DeleteRing(cards_);
    cards_ = saved_cards_;
    current_card_ = saved_current_card_;
    edited_group_ = nullptr;
  }
  DeleteRing(controls_);
  DeleteRing(audio_clips_);
  DeleteRing(video_clips_);
  // The lists of recent and pushed cards drop this stack's entries while the cards they refer to
  // still exist.
  for (ZnCardRefList* list : {Znrecentcards, Znpushedcards}) {
    if (list != nullptr) list->RemoveStack(this);
  }
  // Cleared before the ring goes, so that it never points at a deleted card.
  current_card_ = nullptr;
  DeleteRing(cards_);
  Retain(externals_, nullptr);
  ForgetEngineReferences();
  ClearStackFiles();
  ClearLinkColors();
  Retain(file_name_, nullptr);
  Retain(document_file_name_, nullptr);
  if (menu_bar_ != nullptr) ZnValueRelease(menu_bar_);
  menu_bar_ = nullptr;
  DetachExternals();
  // Events still queued for this stack would otherwise be delivered to a stack that is gone.
  ZnEventQueueFlushStack(this);
  // A stack deleted while listed must not leave the lists pointing at it.
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->ForgetStack(this);
  for (ZnStackList* list : {Znopenstacks, Zndeletedstacks}) {
    if (list != nullptr) list->Remove(this);
  }
}

// Serves as test and cast in one: null and objects of other types both give null, so callers can
// pass a parent of unknown type.
ZnStack* ZnStack::From(ZnObjectBase* object) {
  return object == nullptr || object->GetType() != kZnObjectTypeStack ? nullptr : static_cast<ZnStack*>(object);
}

// Each object is unlinked before it is deleted, so the ring never holds a dead node. RemoveFrom
// moves the head on and leaves it null after the last object, which ends the loop and leaves the
// caller's field empty.
void ZnStack::DeleteRing(ZnObject*& ring) {
  while (ring != nullptr) {
    ZnObject* object = ring;
    object->RemoveFrom(ring);
    delete object;
  }
}

// The references are repaired in this order because each falls back on the one before: the static
// default stack takes the new top stack, and the default stack then takes the static default.
void ZnStack::ForgetEngineReferences() {
  if (Zntopstack.Get() == this) {
    Zntopstack.Set(nullptr);
    // A stack being deleted is never chosen again.
    if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(nullptr);
  }
  if (Znstaticdefaultstack.Get() == this) Znstaticdefaultstack.Set(Zntopstack.Get());
  if (Zndefaultstack.Get() == this) Zndefaultstack.SetHandle(Znstaticdefaultstack.GetHandle());
}

bool ZnStack::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnStack(this); }

// The handle is retained on behalf of the caller, who has to release it. The result is null if the
// stack has no handle.
ZnObjectHandle* ZnStack::GetStack() {
  ZnObjectHandle* handle = GetHandle();
  if (handle != nullptr) handle->Retain();
  return handle;
}

void ZnStack::Recompute() {
  if (current_card_ != nullptr) current_card_->Recompute();
}

uint32_t ZnStack::GetTheme() const {
  uint32_t theme = ZnObject::GetTheme();
  // The control type of a window.
  return theme != 0 ? theme : 21;
}

// ---- Ids and the id cache ----------------------------------------------------------

uint32_t ZnStack::NewObjectId() {
  // The stack's own id is the highest number given out so far. With a stack id of 1005 the next
  // object gets 1006, and the stack's id becomes 1006 as well, so saving or copying the stack's id
  // also carries the counter along.
  uint32_t id = GetId() + 1;
  ZnObject::SetId(id);
  return id;
}

void ZnStack::CacheObject(ZnObject* object) {
  // The cache is made on first use. Failing to make it is no error, since a lookup that misses can
  // still search the ring, as FindCardByIdCached does.
  if (id_cache_ == nullptr) {
    auto* cache = new (std::nothrow) ZnObjectIdCache;
    // Without a table nothing is cached.
    if (cache == nullptr || !cache->Grow(1)) {
      delete cache;
      return;
    }
    id_cache_ = cache;
  }
  id_cache_->Add(object);
}

void ZnStack::UncacheObject(ZnObject* object) {
  // An object without an id yet is named by no pointer.
  if (object->GetId() != 0) ZnCard::NotePointedControlsChanged();
  if (id_cache_ != nullptr) id_cache_->Remove(object);
}

// Null means either that there is no cache or that the object was never cached. It does not prove
// that the stack lacks an object with this id.
ZnObject* ZnStack::FindCachedObject(uint32_t id) { return id_cache_ == nullptr ? nullptr : id_cache_->Lookup(id); }

void ZnStack::DestroyIdCache() {
  ZnCard::NotePointedControlsChanged();
  delete id_cache_;
  id_cache_ = nullptr;
}

// ---- The rings ---------------------------------------------------------------------------

void ZnStack::AppendCard(ZnObject* card) {
  card->AppendTo(cards_);
  card->SetParent(this);
  // The first card added becomes the current one; later cards leave the choice alone.
  if (current_card_ == nullptr) current_card_ = card;
}

void ZnStack::AddControl(ZnObject* control) {
  control->AppendTo(controls_);
  control->SetParent(this);
}

// Objects that are not controls, and controls already in the ring, are ignored, as linking a node
// twice would break the ring.
void ZnStack::AddChild(ZnObject* child, ZnObject* before) {
  ZnControl* control = ZnControl::From(child);
  if (control == nullptr || ZnRingHolds(controls_, control)) return;
  // A neighbour that is not in this stack's ring counts as none, so the control is never linked
  // into a ring that belongs to something else.
  ZnObject* in_front = before != nullptr && ZnRingHolds(controls_, before) ? before : nullptr;
  ZnRingInsertBefore<ZnObject>(controls_, control, in_front);
  control->SetParent(this);
}

void ZnStack::RemoveChild(ZnObject* child) { RemoveControl(child); }

void ZnStack::AppendAudioClip(ZnObject* clip) {
  clip->AppendTo(audio_clips_);
  clip->SetParent(this);
}

void ZnStack::AppendVideoClip(ZnObject* clip) {
  clip->AppendTo(video_clips_);
  clip->SetParent(this);
}

// Both steps are needed: IsSubstack asks for the parent and for membership in the parent's ring.
void ZnStack::AddSubstack(ZnStack* substack) {
  substack->AppendTo(substacks_);
  substack->SetParent(this);
}

void ZnStack::RemoveCard(ZnObject* card) {
  if (!ZnRingHolds(cards_, card)) return;
  // The successor is read before the card is unlinked, while its links still lead into the ring.
  // Removing the current last card of three makes the first one current; a lone card is its own
  // successor, so nothing stays current.
  if (current_card_ == card) current_card_ = card->Next() == card ? nullptr : static_cast<ZnObject*>(card->Next());
  card->RemoveFrom(cards_);
}

void ZnStack::RemoveControl(ZnObject* control) {
  // Unlinking a node of another ring would damage both, so membership is checked first. The
  // control is not deleted and keeps its parent; it is now the caller's to place or delete.
  if (!ZnRingHolds(controls_, control)) return;
  control->RemoveFrom(controls_);
  ZnCard::NotePointedControlsChanged();
}

void ZnStack::RemoveSubstack(ZnStack* substack) {
  // The parent stays set, but the stack no longer counts as a substack because IsSubstack looks in
  // the ring.
  if (ZnRingHolds(substacks_, substack)) substack->RemoveFrom(substacks_);
}

bool ZnStack::IsSubstack() const {
  ZnStack* main_stack = From(GetParent());
  return main_stack != nullptr && ZnRingHolds(main_stack->substacks_, this);
}

ZnStack* ZnStack::GetMainStack() { return IsSubstack() ? From(GetParent()) : this; }

// Opens the stack once and takes the open count back down, so its resources stay open for the
// substacks while IsOpen does not count the hold. The flag records that one such opening is owed a
// close.
void ZnStack::HoldForSubstacks(bool force) {
  if (substacks_ == nullptr && !force) return;
  ChangeStackExtraFlags(true, kZnStackExtraSubstackHold);
  ZnObject::Open();
  AdjustOpenCount(-1);
}

void ZnStack::ReleaseSubstackHold(bool force) {
  // Without the flag there is nothing to undo, so a second release is harmless.
  if ((extra_stack_flags_ & kZnStackExtraSubstackHold) == 0 || (substacks_ == nullptr && !force)) return;
  ChangeStackExtraFlags(false, kZnStackExtraSubstackHold);
  // The count taken off by HoldForSubstacks is put back first, so that the Close below finds the
  // opening it has to end.
  AdjustOpenCount(1);
  ZnObject::Close();
}

// ---- Flags and fields --------------------------------------------------------------------

void ZnStack::SetIconic(bool iconic) {
  // The global count of iconic stacks moves only when the state bit really changes, so setting the
  // same state twice does not count the stack twice.
  if (!ChangeStateBits(iconic, kZnStackStateIconic)) return;
  if (iconic) {
    Zniconifiedstacks += 1;
  } else if (Zniconifiedstacks > 0) {
    Zniconifiedstacks -= 1;
  }
}

// Tells whether any bit changed: setting bit 2 on flags of 1 gives 3 and true, and setting it
// again gives false.
bool ZnStack::ChangeStackExtraFlags(bool set, uint32_t bits) {
  uint32_t updated = set ? extra_stack_flags_ | bits : extra_stack_flags_ & ~bits;
  bool changed = updated != extra_stack_flags_;
  extra_stack_flags_ = updated;
  return changed;
}

void ZnStack::SetLabel(ZnStringRef label) {
  Retain(label_, label);
  MarkTitleChanged();
}

// Only the list of names changes here. AttachExternals does nothing while externals are loaded, so
// a new list takes effect after DetachExternals and another attach.
void ZnStack::SetExternals(ZnStringRef externals) {
  Retain(externals_, externals);
  ZnMessagePathChanged();
}

void ZnStack::SetFileName(ZnStringRef file_name) { Retain(file_name_, file_name); }

void ZnStack::SetMenuBar(ZnNameRef name) {
  // Retained before the old name is released, so that setting the same name again is harmless.
  if (name != nullptr) ZnValueRetain(name);
  if (menu_bar_ != nullptr) ZnValueRelease(menu_bar_);
  menu_bar_ = name;
}

void ZnStack::GetSizeLimits(uint16_t* r_min_width, uint16_t* r_min_height, uint16_t* r_max_width,
                            uint16_t* r_max_height) const {
  *r_min_width = min_width_;
  *r_min_height = min_height_;
  *r_max_width = max_width_;
  *r_max_height = max_height_;
}

void ZnStack::SetSizeLimits(uint16_t min_width, uint16_t min_height, uint16_t max_width, uint16_t max_height) {
  min_width_ = min_width;
  min_height_ = min_height;
  max_width_ = max_width;
  max_height_ = max_height;
}

void ZnStack::ClearLinkColors() {
  if (link_colors_ == nullptr) return;
  // Gives back the references that SetLinkColors took on the three names.
  for (ZnStringRef name : {link_colors_->link_name, link_colors_->hilite_name, link_colors_->visited_name}) {
    if (name != nullptr) ZnValueRelease(name);
  }
  delete link_colors_;
  link_colors_ = nullptr;
}

bool ZnStack::SetLinkColors(const ZnStackLinkColors* colors) {
  // Also covers null when no colours are set, where there is nothing to do.
  if (colors == link_colors_) return true;
  ZnStackLinkColors* copy = nullptr;
  if (colors != nullptr) {
    // The copy is complete, with its names retained, before the old colours are cleared. If memory
    // runs out the stack keeps its old colours, and names shared by both sets survive the change.
    copy = new (std::nothrow) ZnStackLinkColors(*colors);
    if (copy == nullptr) return ZnErrorThrowOutOfMemory() && false;
    for (ZnStringRef name : {copy->link_name, copy->hilite_name, copy->visited_name}) {
      if (name != nullptr) ZnValueRetain(name);
    }
  }
  ClearLinkColors();
  link_colors_ = copy;
  return true;
}

// A stack made of a script alone still gets a card. The result is false if that card could not be
// made.
bool ZnStack::InitScriptOnly(ZnStringRef script) {
  SetScriptText(script);
  script_only_ = true;
  return MakeFirstCard();
}

// Also called by the card lookups, so a stack without cards gets one when a card is first asked
// for. It fails if no card class is registered.
bool ZnStack::MakeFirstCard() {
  if (cards_ != nullptr) return true;
  const ZnStackChildClass* card_class = ZnStackFindChildClassByType(kZnObjectTypeCard);
  ZnObject* card = card_class == nullptr ? nullptr : card_class->create();
  if (card == nullptr) return false;
  // The id is taken only once the card exists, so a failed attempt does not use one up.
  card->SetId(NewObjectId());
  AppendCard(card);
  return true;
}

// ---- Externals ------------------------------------------------------------------------

void ZnStack::AttachExternals() {
  // Already loaded externals are left alone, so repeated calls do not load them twice.
  if (externals_ == nullptr || ZnStringIsEmpty(externals_) || loaded_externals_ != nullptr ||
      !ZnSecureAllowsExternals())
    return;
  ZnEngineExternalList* externals = ZnEngineExternalListCreate();
  if (externals == nullptr) {
    ZnExecDropPendingError();
    return;
  }
  // Relative paths that name a folder are looked for beside the stack's
  // file first.
  ZnStringRef folder = nullptr;
  // Ends up just past the last slash, or at 0 if there is none. For "/a/b.c" it goes from 6 to 3,
  // and the folder is the first 2 characters, "/a". Without a slash the folder stays null.
  uint32_t slash = file_name_ == nullptr ? 0 : ZnStringGetLength(file_name_);
  while (slash > 0 && ZnStringGetCharAtIndex(file_name_, slash - 1) != '/') slash -= 1;
  if (slash > 0) ZnStringCopySubstring(file_name_, 0, slash - 1, &folder);
  ZnRange* lines = nullptr;
  uint32_t count = 0;
  if (ZnStringBreakIntoChunks(externals_, '\n', kZnStringOptionExact, &lines, &count)) {
    // Each line of the list is one path. A path that fails to load does not stop the ones after
    // it, and the errors of all of them are dropped together below.
    for (uint32_t i = 0; i < count; ++i) {
      ZnStringRef path = nullptr;
      if (ZnStringCopySubstring(externals_, lines[i].start, lines[i].count, &path))
        ZnEngineExternalListLoad(externals, path, folder);
      if (path != nullptr) ZnValueRelease(path);
    }
    ZnMemoryDeallocate(lines);
  }
  if (folder != nullptr) ZnValueRelease(folder);
  ZnExecDropPendingError();
  // An empty list is not kept: loaded_externals_ stays null, so a later call may try again, and
  // the message path has not changed.
  if (ZnEngineExternalListIsEmpty(externals)) {
    ZnEngineExternalListDelete(externals);
    return;
  }
  loaded_externals_ = externals;
  ZnMessagePathChanged();
}

void ZnStack::DetachExternals() {
  ZnEngineExternalListDelete(loaded_externals_);
  // Being null again, this lets AttachExternals load a new set.
  loaded_externals_ = nullptr;
  ZnMessagePathChanged();
}

void ZnStack::SetExternalIdleCallback(ExternalIdleCallback callback) {
  external_idle_callback_ = callback;
  // Setting a callback queues an "idle" message for the stack. Clearing it queues nothing, and an
  // "idle" already pending is not cancelled here.
  if (callback != nullptr && Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("idle"), Znidlerate))
    ZnExecDropPendingError();
}
