// Object names and their forms, behavior references and the image lookup.
#include <cctype>
#include <charconv>
#include <cstring>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "messages/message_path_generation.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"

namespace {

// Behavior chains are short; a longer walk means a chain that leads back
// into itself.
constexpr uint32_t kMaximumBehaviorDepth = 1024;

// Resolving a behavior resolves the behavior's own behavior first; behaviors
// that lead back to each other end the nesting here.
constexpr uint32_t kMaximumResolveNesting = 64;
uint32_t g_resolve_nesting = 0;

}  // namespace

bool ZnObject::HasName(ZnNameRef name) const { return ZnNameIsEqualToCaseless(GetName(), name); }

void ZnObject::SetName(ZnNameRef name) {
  if (name == nullptr) name = kZnEmptyName;
  ZnValueRetain(name);
  ZnValueRelease(name_);
  name_ = name;
  ZnValueRelease(pending_name_);
  pending_name_ = nullptr;
}

ZnNameRef ZnObject::MakePendingName() const {
  ZnNameRef made = nullptr;
  if (!ZnNameCreate(pending_name_, &made)) {
    ZnExecDropPendingError();
    return kZnEmptyName;
  }
  ZnValueRelease(pending_name_);
  pending_name_ = nullptr;
  name_ = made;
  return made;
}

ZnStringRef ZnObject::GetNameText() const {
  if (pending_name_ != nullptr) return pending_name_;
  return name_ != nullptr ? ZnNameGetString(name_) : kZnEmptyString;
}

bool ZnObject::SetNameFromCString(const char* text) {
  ZnNameRef name = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text),
                                   static_cast<uint32_t>(std::strlen(text)), &name))
    return false;
  SetName(name);
  ZnValueRelease(name);
  return true;
}

bool ZnObject::GetNameAsCString(char** r_text) const {
  return ZnStringConvertToCString(GetNameText(), r_text);
}

namespace {

// The text of a name or id being made: one-byte pieces go into a local
// buffer; a piece that needs more, or more than the buffer holds, turns it
// into a string of the foundation's own that the rest is appended to.
class NameText {
 public:
  NameText() = default;
  NameText(const NameText&) = delete;
  NameText& operator=(const NameText&) = delete;
  ~NameText() { ZnValueRelease(string_); }

  // Inline, so that a piece of known length is copied in place; only a
  // piece beyond the buffer takes the call.
  bool Add(const char* chars, size_t count) {
    if (string_ == nullptr && count <= sizeof buffer_ - length_) [[likely]] {
      std::memcpy(buffer_ + length_, chars, count);
      length_ += static_cast<uint32_t>(count);
      return true;
    }
    return AddToString(chars, count);
  }
  bool Add(const char* text) { return Add(text, std::strlen(text)); }
  bool Add(char one) { return Add(&one, 1); }
  bool Add(ZnStringRef text) {
    uint32_t count = 0;
    const ZnNativeChar* chars = string_ == nullptr && ZnStringIsNative(text)
                                    ? ZnStringGetNativeCharPtrAndLength(text, &count)
                                    : nullptr;
    if (chars != nullptr) return Add(chars, count);
    return BecomeString() && ZnStringAppend(string_, text);
  }
  bool AddQuoted(ZnStringRef text) { return Add('"') && Add(text) && Add('"'); }
  template <typename Number>
  bool AddNumber(Number number) {
    char digits[16];
    std::to_chars_result written = std::to_chars(digits, digits + sizeof digits, number);
    return Add(digits, static_cast<size_t>(written.ptr - digits));
  }

  bool Take(ZnStringRef* r_string) {
    if (string_ == nullptr) return ZnStringCreateWithNativeChars(buffer_, length_, r_string);
    ZnStringRef string = string_;
    string_ = nullptr;
    return ZnStringCopyAndRelease(string, r_string);
  }

 private:
  [[gnu::noinline]] bool AddToString(const char* chars, size_t count) {
    return BecomeString() && ZnStringAppendNativeChars(string_, chars, static_cast<uint32_t>(count));
  }
  bool BecomeString() {
    return string_ != nullptr || (ZnStringCreateMutable(2 * sizeof buffer_, &string_) &&
                                  ZnStringAppendNativeChars(string_, buffer_, length_));
  }

  char buffer_[240];
  uint32_t length_ = 0;
  ZnStringRef string_ = nullptr;
};

// The word a reference to the object starts with: its type's name, and
// under card-and-background addressing "card" or "bkgnd" before it.
const char* TypeWordPrefix(ZnObject* object) {
  ZnObject* parent = object->GetParent();
  if (object->GetType() < kZnObjectTypeButton || parent == nullptr) return nullptr;
  ZnStack* stack = ZnStack::From(object->GetStackObject());
  if (stack == nullptr || !stack->IsHcAddressing()) return nullptr;
  return parent->GetType() == kZnObjectTypeGroup ? "bkgnd " : "card ";
}

bool AddTypeWord(ZnObject* object, NameText& text) {
  const char* prefix = TypeWordPrefix(object);
  return (prefix == nullptr || text.Add(prefix)) && text.Add(object->GetTypeName());
}

// Adds the long name or long id of the object: its own part, then " of "
// and its owner's, up to its stack.
bool AddLongForm(ZnObject* object, uint32_t form, NameText& text) {
  // The forms read the name's text: a name kept as its text is not made for them.
  ZnStringRef name_text = object->GetNameText();
  bool unnamed = ZnStringIsEmpty(name_text);
  if (object->GetType() == kZnObjectTypeStack) {
    ZnStack* stack = ZnStack::From(object);
    ZnStringRef file = stack->GetFileName();
    if (file != nullptr && ZnStringGetLength(file) > 0) return text.Add("stack ") && text.AddQuoted(file);
    if (unnamed) return true;
    if (!stack->IsSubstack()) return text.Add("stack ") && text.AddQuoted(name_text);
    // A named substack reads as its long name within its main stack.
    form = kZnPropertyLongName;
  } else if (form == kZnPropertyLongName && unnamed) {
    form = kZnPropertyLongId;
  }

  ZnObject* parent = object->GetParent();
  if (parent == nullptr) {
    // Templates have no owner: "the template" and the type's name with its
    // first letter in upper case.
    const char* word = object->GetTypeName();
    char first = word[0] != 0 ? static_cast<char>(std::toupper(static_cast<unsigned char>(word[0]))) : ' ';
    return text.Add("the template") && text.Add(first) && text.Add(word[0] != 0 ? word + 1 : word);
  }
  bool made = object->GetType() == kZnObjectTypeGroup && parent->GetType() == kZnObjectTypeStack
                  ? text.Add("bkgnd")
                  : AddTypeWord(object, text);
  if (!made) return false;
  made = form == kZnPropertyLongId ? text.Add(" id ") && text.AddNumber(static_cast<int32_t>(object->GetId()))
                                   : text.Add(' ') && text.AddQuoted(name_text);
  return made && text.Add(" of ") && AddLongForm(parent, form, text);
}

}  // namespace

bool ZnObject::FormatTypeWord(ZnStringRef* r_word) {
  NameText text;
  return AddTypeWord(this, text) && text.Take(r_word);
}

bool ZnObject::FormatName(uint32_t form, ZnStringRef* r_string) {
  ZnStringRef name_text = GetNameText();
  bool unnamed = ZnStringIsEmpty(name_text);
  NameText text;
  switch (form) {
    case kZnPropertyName:
    case kZnPropertyAbbreviatedName:
      if (unnamed) return FormatName(kZnPropertyAbbreviatedId, r_string);
      return AddTypeWord(this, text) && text.Add(' ') && text.AddQuoted(name_text) &&
             text.Take(r_string);
    case kZnPropertyShortName:
      if (unnamed) return FormatName(kZnPropertyAbbreviatedId, r_string);
      return ZnStringCopy(name_text, r_string);
    case kZnPropertyId:
    case kZnPropertyShortId:
      return text.AddNumber(id_) && text.Take(r_string);
    case kZnPropertyAbbreviatedId:
      return AddTypeWord(this, text) && text.Add(" id ") && text.AddNumber(static_cast<int32_t>(id_)) &&
             text.Take(r_string);
    case kZnPropertyLongName:
    case kZnPropertyLongId:
      return AddLongForm(this, form, text) && text.Take(r_string);
    default:
      return false;
  }
}

// ---- Behaviors -------------------------------------------------------------------

bool ZnObject::SetBehaviorReference(uint32_t button_id, ZnNameRef stack_name) {
  ZnParentScriptUse* use = ZnParentScript::Acquire(this, button_id, stack_name);
  if (use == nullptr) return false;
  ReplaceBehaviorUse(use);
  return true;
}

void ZnObject::ReplaceBehaviorUse(ZnParentScriptUse* use) {
  ZnParentScriptUse* old_use = behavior_use_;
  behavior_use_ = use;
  ZnMessagePathChanged();
  if (old_use != nullptr) old_use->Release();
  Znbehaviorschanged = true;
}

ZnParentScript* ZnObject::GetParentScript() const {
  return behavior_use_ == nullptr ? nullptr : behavior_use_->GetParentScript();
}

bool ZnObject::ResolveBehavior() {
  ZnParentScript* entry = GetParentScript();
  if (entry == nullptr) return true;
  ZnObject* target = entry->GetObject();
  if (target == nullptr) {
    if (entry->IsUnresolvable()) return true;
    ZnStack* own_stack = ZnStack::From(GetStackObject());
    ZnStack* stack = own_stack == nullptr ? nullptr : own_stack->FindStackByName(entry->GetStackName());
    if (stack != nullptr) {
      target = entry->GetId() != 0 ? stack->FindControlById(kZnObjectTypeButton, entry->GetId(), true)
                                   : static_cast<ZnObject*>(stack);
    }
    if (target == nullptr || target == this) {
      // Not searched again until the behavior is set anew.
      entry->MarkUnresolvable();
      return true;
    }
    entry->Resolve(target);
  }
  // The behavior resolves its own behavior first, so that the chain can be
  // linked through it.
  if (g_resolve_nesting < kMaximumResolveNesting) {
    g_resolve_nesting += 1;
    bool resolved = target->EnsureBehaviorChain();
    g_resolve_nesting -= 1;
    if (!resolved) return false;
  }
  return behavior_use_->RebuildChain();
}

bool ZnObject::BehaviorChainIsComplete() const {
  uint32_t depth = 0;
  for (ZnParentScriptUse* use = behavior_use_; use != nullptr && depth < kMaximumBehaviorDepth; ++depth) {
    ZnParentScript* entry = use->GetParentScript();
    ZnObject* behavior = entry->GetObject();
    if (behavior == nullptr) return entry->IsUnresolvable();
    ZnParentScriptUse* own = behavior->behavior_use_;
    if (own == nullptr) return true;
    if (use->GetParentUse() == nullptr) {
      // A chain is cut where it would come back to an entry it holds.
      for (ZnParentScriptUse* seen = behavior_use_; seen != nullptr; seen = seen->GetParentUse())
        if (seen->GetParentScript() == own->GetParentScript()) return true;
      return false;
    }
    use = use->GetParentUse();
  }
  return true;
}

bool ZnObject::EnsureBehaviorChain() {
  if (behavior_use_ == nullptr || BehaviorChainIsComplete()) return true;
  return ResolveBehavior();
}

ZnObject* ZnObject::FindImageById(uint32_t id) { return FindImage(nullptr, id); }

ZnObject* ZnObject::FindImageByName(ZnNameRef name) { return FindImage(name, 0); }

ZnObject* ZnObject::FindImage(ZnNameRef name, uint32_t id) {
  auto search = [&](ZnObject* in) -> ZnObject* {
    ZnStack* stack = ZnStack::From(in == nullptr ? nullptr : in->GetStackObject());
    if (stack == nullptr) return nullptr;
    return name != nullptr ? stack->FindObjectByName(kZnObjectTypeImage, name)
                           : stack->FindObjectById(kZnObjectTypeImage, id);
  };
  for (ZnObject* object = this; object != nullptr; object = object->GetParent()) {
    uint32_t depth = 0;
    for (ZnParentScriptUse* use = object->behavior_use_; use != nullptr && depth < kMaximumBehaviorDepth;
         ++depth, use = use->GetParentUse()) {
      ZnObject* behavior = use->GetParentScript()->GetObject();
      if (behavior == nullptr) break;
      ZnObject* found = search(behavior);
      if (found != nullptr) return found;
    }
    if (object->GetType() == kZnObjectTypeStack) break;
  }
  return search(this);
}

bool ZnObject::IsInGroup(ZnObject* object) const {
  for (ZnObject* walk = object; walk != nullptr; walk = walk->GetParent()) {
    if (walk == this) return true;
    if (GetType() != kZnObjectTypeGroup) return false;
  }
  return false;
}

bool ZnHandlerListHasMessageHandler(ZnHandlerList* list, ZnNameRef name) {
  if (list == nullptr) return false;
  ZnHandler* handler = nullptr;
  if (list->FindHandler(kZnHandlerKindMessage, name, &handler) == 1 && !handler->IsPrivate()) return true;
  return list->FindHandler(kZnHandlerKindBefore, name, &handler) == 1 ||
         list->FindHandler(kZnHandlerKindAfter, name, &handler) == 1;
}

bool ZnObjectHasHandlerInChain(ZnObject* object, ZnNameRef name) {
  if (ZnHandlerListHasMessageHandler(object->GetHandlerList(), name)) return true;
  uint32_t depth = 0;
  for (ZnParentScriptUse* use = object->GetBehaviorUse(); use != nullptr && depth < kMaximumBehaviorDepth;
       ++depth, use = use->GetParentUse()) {
    ZnObject* behavior = use->GetParentScript()->GetObject();
    if (behavior == nullptr) return false;
    if (ZnHandlerListHasMessageHandler(behavior->GetHandlerList(), name)) return true;
  }
  return false;
}
