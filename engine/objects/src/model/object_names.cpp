// Object names and their forms, behavior references and the image lookup.
#include <cctype>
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

bool IsEmptyName(ZnNameRef name) { return name == nullptr || ZnNameIsEmpty(name); }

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

bool ZnObject::FormatTypeWord(ZnStringRef* r_word) {
  ZnObject* parent = GetParent();
  if (GetType() >= kZnObjectTypeButton && parent != nullptr) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    if (stack != nullptr && stack->IsHcAddressing()) {
      return ZnStringFormat(r_word, "%s %s", parent->GetType() == kZnObjectTypeGroup ? "bkgnd" : "card", GetTypeName());
    }
  }
  return ZnStringCreateWithCString(GetTypeName(), r_word);
}

bool ZnObject::FormatName(uint32_t form, ZnStringRef* r_string) {
  // The forms read the text: a pending name is not made for them.
  ZnStringRef name_text = GetNameText();
  bool unnamed = pending_name_ == nullptr && IsEmptyName(name_);
  switch (form) {
    case kZnPropertyName:
    case kZnPropertyAbbreviatedName: {
      if (unnamed) return FormatName(kZnPropertyAbbreviatedId, r_string);
      ZnStringRef word = nullptr;
      if (!FormatTypeWord(&word)) return false;
      bool made = ZnStringFormat(r_string, "%@ \"%@\"", word, name_text);
      ZnValueRelease(word);
      return made;
    }
    case kZnPropertyShortName:
      if (unnamed) return FormatName(kZnPropertyAbbreviatedId, r_string);
      return ZnStringCopy(name_text, r_string);
    case kZnPropertyId:
    case kZnPropertyShortId:
      return ZnStringFormat(r_string, "%u", id_);
    case kZnPropertyAbbreviatedId: {
      ZnStringRef word = nullptr;
      if (!FormatTypeWord(&word)) return false;
      bool made = ZnStringFormat(r_string, "%@ id %d", word, static_cast<int32_t>(id_));
      ZnValueRelease(word);
      return made;
    }
    case kZnPropertyLongName:
    case kZnPropertyLongId:
      break;
    default:
      return false;
  }

  if (GetType() == kZnObjectTypeStack) {
    ZnStack* stack = ZnStack::From(this);
    ZnStringRef file = stack->GetFileName();
    if (file != nullptr && ZnStringGetLength(file) > 0) return ZnStringFormat(r_string, "stack \"%@\"", file);
    if (unnamed) return ZnStringCopy(kZnEmptyString, r_string);
    if (!stack->IsSubstack()) return ZnStringFormat(r_string, "stack \"%@\"", name_text);
    // A named substack reads as its long name within its main stack.
    form = kZnPropertyLongName;
  } else if (form == kZnPropertyLongName && unnamed) {
    form = kZnPropertyLongId;
  }

  ZnObject* parent = GetParent();
  ZnStringRef word = nullptr;
  if (parent == nullptr) {
    // Templates have no owner.
    if (!FormatTypeWord(&word)) return false;
    uint32_t length = ZnStringGetLength(word);
    ZnNativeChar first = length > 0 ? ZnStringGetNativeCharAtIndex(word, 0) : ' ';
    ZnStringRef rest = nullptr;
    bool made = ZnStringCopySubstring(word, length > 0 ? 1 : 0, length > 0 ? length - 1 : 0, &rest) &&
                ZnStringFormat(r_string, "the template%c%@", std::toupper(static_cast<unsigned char>(first)), rest);
    ZnValueRelease(rest);
    ZnValueRelease(word);
    return made;
  }
  ZnStringRef parent_text = nullptr;
  if (!parent->FormatName(form, &parent_text)) return false;
  bool made;
  if (GetType() == kZnObjectTypeGroup && parent->GetType() == kZnObjectTypeStack) {
    made = ZnStringCreateWithCString("bkgnd", &word);
  } else {
    made = FormatTypeWord(&word);
  }
  if (made) {
    made = form == kZnPropertyLongId
               ? ZnStringFormat(r_string, "%@ id %d of %@", word, static_cast<int32_t>(id_), parent_text)
               : ZnStringFormat(r_string, "%@ \"%@\" of %@", word, name_text, parent_text);
  }
  ZnValueRelease(word);
  ZnValueRelease(parent_text);
  return made;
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
