// The base object: construction, copying and destruction, the flag words,
// opening and closing, colours and patterns, and the base behaviour of the
// virtual operations.
#include "objects/object.h"

#include <bit>
#include <cstdio>
#include <new>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "messages/message_path_generation.h"
#include "objects/card.h"
#include "objects/deletion_pool.h"
#include "objects/native_layer.h"
#include "objects/property_sets.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/handler_list.h"

namespace {

// Passes null through, so that optional values can be copied in an initializer list without a
// test.
template <typename T>
T* RetainOrNull(T* value) {
  return value == nullptr ? nullptr : static_cast<T*>(ZnValueRetain(value));
}

void ReleaseOrNull(ZnValueRef value) {
  if (value != nullptr) ZnValueRelease(value);
}

// The position of an index among the present ones of an eight-bit mask.
uint32_t Slot(uint32_t bits, uint32_t index) {
  // With bits 10110 (binary) and index 4, the bits below are 0110, so the slot is 2. For an index
  // that is not present, the result is the place where it has to be inserted.
  return static_cast<uint32_t>(std::popcount(bits & ((1u << index) - 1)));
}

// The format must take exactly one string. When the name cannot be fetched or converted nothing is
// printed, and the error is dropped so that it does not surface in a later operation.
void ReportOnStandardError(const char* format, ZnObject* object) {
  ZnStringRef name = nullptr;
  char* text = nullptr;
  if (object->FormatName(kZnPropertyName, &name) && ZnStringConvertToCString(name, &text)) {
    std::fprintf(stderr, format, text);
    ZnMemoryDeallocate(text);
  } else {
    ZnExecDropPendingError();
  }
  ReleaseOrNull(name);
}

}  // namespace

ZnObject::ZnObject()
    : name_(RetainOrNull(kZnEmptyName)), script_(RetainOrNull(kZnEmptyString)), tooltip_(RetainOrNull(kZnEmptyString)) {
  // Counts the object in the pool that is current now. That count is given back once, by
  // ScheduleDeletion or, for an object deleted directly, by LeaveDeletionPool in the destructor.
  JoinDeletionPool();
}

// Copies looks, text and script, but not the id, open count, parsed handlers or native layer.
// Shared values get a reference of their own, and each optional part that runs out of memory is
// left out with its flags adjusted to match.
ZnObject::ZnObject(const ZnObject& source)
    : ZnObjectBase(),
      flags_(source.flags_),
      name_(RetainOrNull(source.GetName())),
      rect_(source.rect_),
      script_(RetainOrNull(source.script_)),
      state_(source.state_ & ~kZnObjectStateSelected),
      text_height_(source.text_height_),
      color_pattern_bits_(source.color_pattern_bits_),
      alt_id_(source.alt_id_),
      border_width_(source.border_width_),
      shadow_offset_(source.shadow_offset_),
      ink_(source.ink_),
      extra_flags_(source.extra_flags_),
      opacity_(source.opacity_),
      text_attr_flags_(source.text_attr_flags_),
      internal_bits_(static_cast<uint8_t>(source.internal_bits_ & kZnObjectInternalKept)),
      message_bits_(static_cast<uint8_t>(source.message_bits_ & kMessageBitScriptText)),
      theme_(source.theme_),
      theme_class_(source.theme_class_),
      tooltip_(RetainOrNull(source.tooltip_)) {
  ZnObject* parent = source.GetParent();
  // A source without a parent gives a copy that belongs to the default stack.
  SetParent(parent != nullptr ? parent : From(Zndefaultstack.Get()));
  if (source.color_count_ > 0) {
    colors_ = new (std::nothrow) ZnColor[source.color_count_];
    color_names_ = new (std::nothrow) ZnStringRef[source.color_count_];
    // Both arrays are needed. If either is missing color_count_ does not take the source's count,
    // and the destructor then reads no names from an array that was never filled.
    if (colors_ != nullptr && color_names_ != nullptr) {
      color_count_ = source.color_count_;
      for (uint16_t i = 0; i < color_count_; ++i) {
        colors_[i] = source.colors_[i];
        color_names_[i] = RetainOrNull(source.color_names_[i]);
      }
    }
  }
  // The low byte of color_pattern_bits_ marks the colours present and the high byte the patterns.
  // Each byte must have as many bits set as its array has entries, because Slot turns an index
  // into an array position by counting bits. A failed copy therefore clears its whole byte.
  if (color_count_ != source.color_count_) color_pattern_bits_ &= 0xff00;
  if (source.pattern_count_ > 0) {
    patterns_ = new (std::nothrow) ZnObjectPattern[source.pattern_count_];
    if (patterns_ != nullptr) {
      pattern_count_ = source.pattern_count_;
      // Only the image id is copied. The frames start out null, the state in which Close leaves
      // them.
      for (uint16_t i = 0; i < pattern_count_; ++i) patterns_[i] = {source.patterns_[i].image_id, nullptr};
    }
  }
  if (pattern_count_ != source.pattern_count_) color_pattern_bits_ &= 0x00ff;
  if (source.text_attrs_ != nullptr) {
    // The structure copy duplicates only the pointer to the font name, so the copy takes its own
    // reference below; ReleaseTextAttributes gives back one per object.
    text_attrs_ = new (std::nothrow) ZnObjectTextAttributes(*source.text_attrs_);
    if (text_attrs_ != nullptr) {
      RetainOrNull(text_attrs_->font_name);
    } else {
      text_attr_flags_ &= static_cast<uint8_t>(~kZnObjectTextAttributesSet);
    }
  }
  if (source.behavior_use_ != nullptr) {
    behavior_use_ = source.behavior_use_->Clone(this);
    ZnMessagePathChanged();
    if (behavior_use_ == nullptr) ZnExecDropPendingError();
  }
  // Copies of objects never fail: sets that cannot be copied are left out.
  if (!source.CopyPropertySets(&property_sets_)) ZnExecDropPendingError();
  // The copy counts in the pool that is current now, which need not be the source's.
  JoinDeletionPool();
}

// Derived parts are already destroyed here, so virtual calls made from this body reach the base
// versions. The remaining opens are closed first, while the font, patterns and handlers that Close
// works on still exist.
ZnObject::~ZnObject() {
  while (open_count_ > 0) Close();
  ReleaseFont();
  ReleaseTextAttributes();
  if (behavior_use_ != nullptr) behavior_use_->Release();
  behavior_use_ = nullptr;
  ZnObjectBase* error_object = Znerrorobject.Get();
  // The second test catches a reference that still holds a handle although its object is gone; it
  // is cleared as well.
  if (error_object == this || (error_object == nullptr && Znerrorobject.GetHandle() != nullptr)) {
    Znerrorobject.Set(nullptr);
  }
  // The selection list, the sockets and the undo list do not exist yet, so
  // nothing of theirs refers to the object.
  DeleteHandlers();
  ReleaseOrNull(name_);
  ReleaseOrNull(pending_name_);
  for (uint16_t i = 0; i < color_count_; ++i) ReleaseOrNull(color_names_[i]);
  delete[] colors_;
  delete[] color_names_;
  delete[] patterns_;
  ReleaseOrNull(script_);
  DeletePropertySets();
  ReleaseOrNull(tooltip_);
  // RemoveReferences clears this bit after doing the same work, so it is done here only for an
  // object that did not go through that call.
  if ((internal_bits_ & kZnObjectInternalIsBehavior) != 0) ZnParentScriptUnresolveObject(this);
  if (native_layer_ != nullptr) ZnNativeLayerNoteHolder(-1);
  delete native_layer_;
  native_layer_ = nullptr;
  ZnCard::NotePointedControlsChanged();
  DropHandle();
  // Does nothing when ScheduleDeletion has already given up the pool; otherwise it lowers the
  // count, which may free a pool that has left the chain.
  LeaveDeletionPool();
  parent_.Set(nullptr);
}

// Close may already have dropped the handlers by the time the destructor calls this; the null
// pointer makes the second call do nothing.
void ZnObject::DeleteHandlers() {
  delete handlers_;
  handlers_ = nullptr;
}

// The set bits go together with the record, so that no flag claims a font, style or size that is
// no longer stored.
void ZnObject::ReleaseTextAttributes() {
  if (text_attrs_ != nullptr) ReleaseOrNull(text_attrs_->font_name);
  delete text_attrs_;
  text_attrs_ = nullptr;
  text_attr_flags_ &= static_cast<uint8_t>(~kZnObjectTextAttributesSet);
}

// ---- Flag words -----------------------------------------------------------------

namespace {

// Returns whether the word really changed: setting 0100 in 0101 gives false, clearing it gives
// true. The casts bring the result back to the word's width, since arithmetic on the eight-bit
// words is done in int.
template <typename T>
bool ChangeBits(T& word, bool set, T bits) {
  T updated = set ? static_cast<T>(word | bits) : static_cast<T>(word & ~bits);
  bool changed = updated != word;
  word = updated;
  return changed;
}

}  // namespace

bool ZnObject::ChangeFlags(bool set, uint32_t bits) { return ChangeBits(flags_, set, bits); }

bool ZnObject::ChangeStateBits(bool set, uint32_t bits) { return ChangeBits(state_, set, bits); }

bool ZnObject::ChangeExtraFlags(bool set, uint8_t bits) { return ChangeBits(extra_flags_, set, bits); }

void ZnObject::SetInternalBits(bool set, uint8_t bits) { ChangeBits(internal_bits_, set, bits); }

// ---- Fields ---------------------------------------------------------------------

void ZnObject::SetId(uint32_t id) {
  if (id == id_) return;
  // Cards' pointers name controls; a new control's first id names nothing
  // they could hold (a stack's id moves on as its next free id).
  if (id_ != 0 && GetType() >= kZnObjectTypeGroup) ZnCard::NotePointedControlsChanged();
  // The stack's cache has to drop the object while id_ still holds the old value and take it back
  // once the new one is in place. Objects that are not cached skip both steps.
  ZnStack* stack = (watch_bits_ & kZnObjectInIdCache) != 0 ? ZnStack::From(GetStackObject()) : nullptr;
  if (stack != nullptr) stack->UncacheObject(this);
  id_ = id;
  ZnObjectsRearranged();
  if (stack != nullptr) stack->CacheObject(this);
}

void ZnObject::SetScriptText(ZnStringRef text) {
  if (text == nullptr) text = kZnEmptyString;
  // This compares pointers, not characters: an equal text in a different string is still stored
  // and counts as a change of the message path.
  if (text == script_) return;
  ZnValueRetain(text);
  ReleaseOrNull(script_);
  script_ = text;
  // The message bit mirrors whether the script has any text, and the copy constructor carries it
  // over, so it must change along with script_.
  if (ZnStringGetLength(text) != 0) {
    message_bits_ |= kMessageBitScriptText;
  } else {
    message_bits_ &= static_cast<uint8_t>(~kMessageBitScriptText);
  }
  ZnMessagePathChanged();
}

// Creates the record on first use with an empty name and zeros, then stores only the attributes
// that which selects; the others keep their values. Returns false with an error thrown when the
// record cannot be allocated.
bool ZnObject::SetTextAttributes(ZnNameRef font_name, uint16_t style, uint16_t size, uint8_t which) {
  if (text_attrs_ == nullptr) {
    text_attrs_ = new (std::nothrow) ZnObjectTextAttributes{RetainOrNull(kZnEmptyName), 0, 0};
    if (text_attrs_ == nullptr) return ZnErrorThrowOutOfMemory() && false;
  }
  if ((which & kZnObjectTextFontSet) != 0 && font_name != nullptr) {
    ZnValueRetain(font_name);
    ReleaseOrNull(text_attrs_->font_name);
    text_attrs_->font_name = font_name;
  }
  if ((which & kZnObjectTextStyleSet) != 0) text_attrs_->style = style;
  if ((which & kZnObjectTextSizeSet) != 0) text_attrs_->size = size;
  // Masked so that only the font, style and size bits of which can reach the flags.
  text_attr_flags_ |= static_cast<uint8_t>(which & kZnObjectTextAttributesSet);
  return true;
}

void ZnObject::SetTextAttributeFlagBits(bool set, uint8_t bits) { ChangeBits(text_attr_flags_, set, bits); }

bool ZnObject::GetColor(uint32_t index, ZnColor* r_color) const {
  if (index > 7 || (color_pattern_bits_ & (1u << index)) == 0) return false;
  uint32_t slot = Slot(color_pattern_bits_ & 0xff, index);
  // Guards the array read in case the bits name more colours than are stored.
  if (slot >= color_count_) return false;
  *r_color = colors_[slot];
  return true;
}

// Replaces the colour in place when the index is present, otherwise inserts it so that the arrays
// stay in index order. An index above 7 returns false without an error; running out of memory
// throws one. The name may be null.
bool ZnObject::SetColor(uint32_t index, const ZnColor& color, ZnStringRef name) {
  if (index > 7) return false;
  uint32_t slot = Slot(color_pattern_bits_ & 0xff, index);
  if ((color_pattern_bits_ & (1u << index)) != 0) {
    colors_[slot] = color;
    // Retained before the old name is released, since both may be the same string.
    ZnStringRef kept = RetainOrNull(name);
    ReleaseOrNull(color_names_[slot]);
    color_names_[slot] = kept;
    return true;
  }
  // Both new arrays are allocated before anything changes, so a failure leaves the object's
  // colours as they were.
  auto* colors = new (std::nothrow) ZnColor[color_count_ + 1];
  auto* names = new (std::nothrow) ZnStringRef[color_count_ + 1];
  if (colors == nullptr || names == nullptr) {
    delete[] colors;
    delete[] names;
    return ZnErrorThrowOutOfMemory() && false;
  }
  // With colours 0 and 3 present, adding 2 gives slot 1: old entry 0 is copied, the new colour
  // follows, and old entry 1 moves to position 2. The references to the old names move with the
  // pointers, so they are neither retained nor released.
  for (uint32_t i = 0, from = 0; i <= color_count_; ++i) {
    if (i == slot) {
      colors[i] = color;
      names[i] = RetainOrNull(name);
    } else {
      colors[i] = colors_[from];
      names[i] = color_names_[from];
      ++from;
    }
  }
  delete[] colors_;
  delete[] color_names_;
  colors_ = colors;
  color_names_ = names;
  color_count_ += 1;
  color_pattern_bits_ |= static_cast<uint16_t>(1u << index);
  return true;
}

bool ZnObject::RemoveColor(uint32_t index) {
  if (index > 7 || (color_pattern_bits_ & (1u << index)) == 0) return false;
  uint32_t slot = Slot(color_pattern_bits_ & 0xff, index);
  ReleaseOrNull(color_names_[slot]);
  // Closes the gap so that the slots of higher indexes match the bit count again. The arrays keep
  // their size, and SetColor reads only color_count_ entries when it next grows them.
  for (uint32_t i = slot + 1; i < color_count_; ++i) {
    colors_[i - 1] = colors_[i];
    color_names_[i - 1] = color_names_[i];
  }
  color_count_ -= 1;
  color_pattern_bits_ &= static_cast<uint16_t>(~(1u << index));
  return true;
}

// Works like RemoveColor on the high byte, where index 2 is bit 0x400.
bool ZnObject::RemovePatternId(uint32_t index) {
  if (index > 7 || (color_pattern_bits_ & (0x100u << index)) == 0) return false;
  uint32_t slot = Slot(color_pattern_bits_ >> 8, index);
  for (uint32_t i = slot + 1; i < pattern_count_; ++i) patterns_[i - 1] = patterns_[i];
  pattern_count_ -= 1;
  color_pattern_bits_ &= static_cast<uint16_t>(~(0x100u << index));
  return true;
}

bool ZnObject::GetPatternId(uint32_t index, uint32_t* r_image_id) const {
  if (index > 7 || (color_pattern_bits_ & (0x100u << index)) == 0) return false;
  uint32_t slot = Slot(color_pattern_bits_ >> 8, index);
  if (slot >= pattern_count_) return false;
  *r_image_id = patterns_[slot].image_id;
  return true;
}

bool ZnObject::SetPatternId(uint32_t index, uint32_t image_id) {
  if (index > 7) return false;
  uint32_t slot = Slot(color_pattern_bits_ >> 8, index);
  if ((color_pattern_bits_ & (0x100u << index)) != 0) {
    patterns_[slot].image_id = image_id;
    return true;
  }
  auto* patterns = new (std::nothrow) ZnObjectPattern[pattern_count_ + 1];
  if (patterns == nullptr) return ZnErrorThrowOutOfMemory() && false;
  // The entries that move keep their frames; the new one starts without any.
  for (uint32_t i = 0, from = 0; i <= pattern_count_; ++i)
    patterns[i] = i == slot ? ZnObjectPattern{image_id, nullptr} : patterns_[from++];
  delete[] patterns_;
  patterns_ = patterns;
  pattern_count_ += 1;
  color_pattern_bits_ |= static_cast<uint16_t>(0x100u << index);
  return true;
}

// ---- Visibility, selection and the stack -------------------------------------------

bool ZnObject::IsVisible(bool effective) const {
  if ((flags_ & kZnObjectFlagVisible) == 0) return false;
  if (!effective) return true;
  // Only the unbroken run of groups directly above counts. The walk ends at the first parent of
  // another type, so a hidden card or stack does not make its controls invisible here.
  for (ZnObject* parent = GetParent(); parent != nullptr && parent->GetType() == kZnObjectTypeGroup;
       parent = parent->GetParent()) {
    if ((parent->flags_ & kZnObjectFlagVisible) == 0) return false;
  }
  return true;
}

bool ZnObject::CanSelect(bool effective) const {
  if ((extra_flags_ & kZnObjectExtraCantSelect) != 0) return false;
  if (!effective) return true;
  // Unlike IsVisible this climbs to the top; parents with a type below 45 are passed over and do
  // not end the walk.
  for (ZnObject* parent = GetParent(); parent != nullptr; parent = parent->GetParent()) {
    if (parent->GetType() >= 45 && (parent->extra_flags_ & kZnObjectExtraCantSelect) != 0) return false;
  }
  return true;
}

// Climbs the parents, and an object without one answers with the default stack. The handle comes
// back retained, so the caller must release it; null means there is no valid default stack.
ZnObjectHandle* ZnObject::GetStack() {
  ZnObject* parent = GetParent();
  if (parent != nullptr) return parent->GetStack();
  ZnObjectHandle* handle = Zndefaultstack.GetHandle();
  if (handle == nullptr || !handle->IsValid()) return nullptr;
  handle->Retain();
  return handle;
}

ZnObject* ZnObject::GetStackObject() {
  ZnObjectHandle* handle = GetStack();
  if (handle == nullptr) return nullptr;
  ZnObject* stack = From(handle->Get());
  // The reference is given back at once, so the returned pointer is borrowed and does not keep the
  // stack alive.
  handle->Release();
  return stack;
}

ZnObjectBase* ZnObject::GetCard(uint32_t id) {
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack == nullptr) return nullptr;
  // Id 0 asks for the stack's current card.
  return id == 0 ? stack->GetCurrentCard() : stack->FindCardById(id);
}

void ZnObject::NotePropertyChanged(uint32_t property) {
  // Only watched objects record changes, and switching the custom property set is not recorded.
  // The bit set below is the one NoteChanges uses for kind 1.
  if ((watch_bits_ & kZnObjectWatched) == 0 || property == kZnPropertyCustomPropertySet) return;
  watch_bits_ |= 0x02;
  Znpropertieschanged = true;
}

void ZnObject::NoteChanges(uint32_t kinds) {
  if ((watch_bits_ & kZnObjectWatched) == 0) return;
  // The six kinds sit one bit up in the word: kinds 0x05 become 0x0a and the highest, 0x20,
  // becomes 0x40. Bits 0 and 7 are left alone.
  watch_bits_ |= static_cast<uint8_t>((kinds & 0x3f) << 1);
  Znpropertieschanged = true;
}

// ---- Virtual operations -------------------------------------------------------------

void ZnObject::ForgetObject(ZnObject*) {}

uint32_t ZnObject::GetType() const { return 0; }

const char* ZnObject::GetTypeName() const { return "control"; }

// Opens nest, and only the first does the work; each needs a matching Close.
void ZnObject::Open() {
  open_count_ += 1;
  if (open_count_ != 1) return;
  // An object that got a parent without an id receives one from its stack now. With no parent the
  // id stays 0.
  if (id_ == 0 && GetParent() != nullptr) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    if (stack != nullptr) id_ = stack->NewObjectId();
  }
  if (font_ == nullptr) font_ = ComputeFont();
  NotifyLayerOpen();
}

void ZnObject::Close() {
  // A surplus Close is ignored, which keeps the count from going below zero.
  if (open_count_ == 0) return;
  open_count_ -= 1;
  if (open_count_ > 0) return;
  NotifyLayerClose();
  if ((state_ & kZnObjectStatePopupMenuOpen) != 0) CloseMenu(false, true);
  // The image ids stay, so the patterns themselves survive until the next opening.
  for (uint16_t i = 0; i < pattern_count_; ++i) patterns_[i].frames = nullptr;
  ReleaseFont();
  state_ &= ~kZnObjectStateSelected;
  // The script is parsed again when next needed.
  if (running_handlers_ == 0) DeleteHandlers();
}

void ZnObject::FocusIn() {}

namespace {

// Checks the object's own visible flag only, so a hidden group above does not matter here. An
// object that already has the focus is turned down.
bool CanTakeFocus(const ZnObject& object) {
  return (object.GetFlags() & kZnObjectFlagTraversalOn) != 0 && (object.GetState() & kZnObjectStateFocused) == 0 &&
         object.IsVisible(false) && !object.IsDisabled();
}

}  // namespace

bool ZnObject::FocusNext(uint32_t) { return CanTakeFocus(*this); }

bool ZnObject::FocusPrevious(uint32_t) { return CanTakeFocus(*this); }

void ZnObject::FocusOut() {}

// Popup menus are opened by the menu commands and shown by the desktop
// layer; until they exist no object has one open (state bit 31), and the
// base mouse operations have nothing to forward.
bool ZnObject::MouseMove(int32_t, int32_t) { return false; }

// Passes the control up the parents until an override handles it; with no parent left nothing
// happens.
void ZnObject::MouseFocusChild(ZnObject* control) {
  ZnObject* parent = GetParent();
  if (parent != nullptr) parent->MouseFocusChild(control);
}

void ZnObject::MouseRelease() {}

bool ZnObject::MouseDown(uint32_t) { return false; }

bool ZnObject::MouseUp(uint32_t, uint32_t) { return false; }

bool ZnObject::MouseDoubleDown(uint32_t) { return false; }

bool ZnObject::MouseDoubleUp(uint32_t) { return false; }

// The shared menu state is reset and the pointer released only if this object is the one being
// tracked; otherwise just its own state bit is cleared.
void ZnObject::CloseMenu(bool, bool) {
  state_ &= ~kZnObjectStatePopupMenuOpen;
  // The tracking this object began ends.
  if (Znmenuobject.Get() == this) {
    Znmenustack.Set(nullptr);
    Znmenuobject.Set(nullptr);
    if (Znmenudepth > 0) Znmenudepth -= 1;
    if (Znscreen != nullptr) Znscreen->UngrabPointer();
  }
}

uint16_t ZnObject::GetFocusBorderWidth() const { return 0; }

void ZnObject::SetRectRaw(const ZnRectangle& rect) { rect_ = rect; }

void ZnObject::Select() { state_ |= kZnObjectStateSelected; }

void ZnObject::Deselect() { state_ &= ~kZnObjectStateSelected; }

bool ZnObject::Delete() { return true; }

void ZnObject::Paste() { ReportOnStandardError("Object: ERROR tried to paste %s\n", this); }

void ZnObject::Undo(void*) { ReportOnStandardError("Object: ERROR tried to undo %s\n", this); }

void ZnObject::FreeUndo(void*) {}

// Cuts the ties that others have to the object without freeing it. It should run while the parents
// still lead to the right stack, because without a parent GetStackObject gives the default stack
// and the object would not be removed from its own stack's cache.
void ZnObject::RemoveReferences() {
  if ((watch_bits_ & kZnObjectInIdCache) != 0) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    if (stack != nullptr) stack->UncacheObject(this);
  }
  // The debugger's breakpoints do not hold the object here.
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, nullptr, nullptr);
  // Both lists are rings, null when empty, so each walk runs until it is back at its first entry.
  for (ZnListNode* list : {Znfrontscripts, Znbackscripts}) {
    ZnListNode* entry = list;
    if (entry == nullptr) continue;
    do {
      auto* script_entry = static_cast<ZnScriptListEntry*>(entry);
      // Entries are disabled and not unlinked, which leaves the ring intact for this walk.
      if (script_entry->object.Get() == this) script_entry->disabled = true;
      entry = entry->Next();
    } while (entry != list);
  }
  if ((internal_bits_ & kZnObjectInternalIsBehavior) != 0) ZnParentScriptUnresolveObject(this);
  // Cleared so that the destructor does not unresolve the object again.
  internal_bits_ &= static_cast<uint8_t>(~kZnObjectInternalIsBehavior);
  DropHandle();
}

void ZnObject::Recompute() {}

ZnRectangle ZnObject::GetRectangle(bool effective) const {
  // The base border width is 0; a type that overrides GetFocusBorderWidth changes the effective
  // rectangle without overriding this method.
  return effective ? ZnRectangleInset(rect_, GetFocusBorderWidth()) : rect_;
}

void ZnObject::RelayerChild(ZnObject*, ZnObject*) {}

void ZnObject::RemoveChild(ZnObject*) {}

void ZnObject::AddChild(ZnObject*, ZnObject*) {}

ZnRectangle ZnObject::MapRect(const ZnRectangle& rect) const { return rect; }

// Deletion is only scheduled here: the object is freed when its pool is drained, not during this
// call. With keep set nothing happens.
void ZnObject::DeferDelete(bool keep) {
  if (!keep) ScheduleDeletion();
}

bool ZnObject::CheckDeletable(ZnExecContext& context, bool) {
  // No object opens a popup menu yet, so neither the dispatcher's menu
  // stack nor the engine's menu object can be this one.
  return (GetParent() != nullptr && running_handlers_ == 0) || RefuseDeletion(context);
}

// Throws the error with the object's long name and returns false, so that CheckDeletable can end
// in this call. If the name cannot be built its error is dropped and the refusal is thrown with a
// null name.
bool ZnObject::RefuseDeletion(ZnExecContext& context) {
  ZnStringRef name = nullptr;
  if (!FormatName(kZnPropertyLongName, &name)) ZnExecDropPendingError();
  ZnExecContextThrow(context, kZnExecErrorNotDeletable, name);
  ReleaseOrNull(name);
  return false;
}

bool ZnObject::ImageChanged() { return false; }

uint32_t ZnObject::GetVersionNeeded() const { return kZnObjectBaseVersion; }

uint32_t ZnObject::GetTheme() const { return theme_class_; }

uint32_t ZnObject::GetThemeControlType() const { return 0; }

void ZnObject::SetTooltip(ZnStringRef tooltip) {
  ZnValueRef old = tooltip_;
  // Null is stored as the empty string. The new text is retained before the old one is released,
  // so setting the same string again does not free it.
  tooltip_ = static_cast<ZnStringRef>(ZnValueRetain(tooltip != nullptr ? tooltip : kZnEmptyString));
  ZnValueRelease(old);
}
