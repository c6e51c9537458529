// The properties that identify an object and its script: id, name, altId,
// layer, number, owner, behavior, script, scriptStatus and the
// introspection properties quoAvailableHandlers and quoAvailableVariables.
#include <cstring>
#include <new>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/number_format.h"
#include "foundation/foundation.h"
#include "messages/message_path_generation.h"
#include "model/object_message_names.h"
#include "model/rings.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/object_access.h"

namespace {

// Errors of these properties.
enum : uint16_t {
  kErrorNoCard = 88,
  kErrorIdInUse = 257,
  kErrorRelayer = 345,
  kErrorScriptWhileRunning = 360,
  kErrorNotABehavior = 673,
  kErrorBehaviorLoop = 678,
  kErrorBehaviorRunning = 897,
};

constexpr uint32_t kMaximumChainDepth = 1024;

// A control placed on a card is named by the card's pointer: the pointer
// takes the new id. A shared group stands on other cards too, whose
// pointers would otherwise lose it: they take the new id as well.
void RenumberPointers(ZnObject* object, uint32_t old_id, uint32_t new_id) {
  ZnControl* control = ZnControl::From(object);
  ZnCard* card = ZnCard::From(object->GetParent());
  if (control == nullptr || card == nullptr) return;
  card->ReplaceControlId(control, new_id);
  ZnGroup* group = ZnGroup::From(control);
  ZnStack* stack = ZnStack::From(card->GetParent());
  if (group == nullptr || !group->IsShared() || stack == nullptr) return;
  ZnRingEach(stack->GetCards(), [&](ZnObject* other) {
    ZnCard* shows = ZnCard::From(other);
    if (shows != nullptr && shows != card && shows->HasControlId(old_id)) shows->ReplaceControlId(control, new_id);
  });
}

void Failed(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

// The object's stack as a stack, or null.
ZnStack* StackOf(ZnObject* object) { return ZnStack::From(object->GetStackObject()); }

// Lines handed to a list getter: the array from ZnMemoryAllocate that the
// fetch frees.
bool HandOver(ZnStringRef* lines, uint32_t count, uint32_t* r_count, ZnStringRef** r_lines) {
  *r_count = 0;
  *r_lines = nullptr;
  if (count == 0) return true;
  void* block = nullptr;
  if (!ZnMemoryAllocate(sizeof(ZnStringRef) * count, &block)) {
    for (uint32_t i = 0; i < count; ++i) ZnValueRelease(lines[i]);
    return false;
  }
  auto* items = static_cast<ZnStringRef*>(block);
  for (uint32_t i = 0; i < count; ++i) items[i] = lines[i];
  *r_lines = items;
  *r_count = count;
  return true;
}

// The handler list's lines for the object (its private handlers when asked)
// appended to the growing array.
bool AppendHandlerLines(ZnObject* object, bool include_private, ZnStringRef*& x_lines, uint32_t& x_count,
                        uint32_t& x_capacity) {
  ZnHandlerList* list = object->GetHandlerList();
  if (list == nullptr) return true;
  ZnStringRef* lines = nullptr;
  uint32_t count = 0;
  if (!list->EnumerateHandlers(object, include_private, true, &lines, &count)) return false;
  bool ok = true;
  if (x_count + count > x_capacity) {
    uint32_t capacity = (x_count + count) * 2;
    auto* grown = new (std::nothrow) ZnStringRef[capacity];
    ok = grown != nullptr;
    if (ok) {
      for (uint32_t i = 0; i < x_count; ++i) grown[i] = x_lines[i];
      delete[] x_lines;
      x_lines = grown;
      x_capacity = capacity;
    }
  }
  for (uint32_t i = 0; i < count; ++i) {
    if (ok) {
      x_lines[x_count++] = lines[i];
    } else {
      ZnValueRelease(lines[i]);
    }
  }
  delete[] lines;
  return ok;
}

// The names of a proper list of names, joined by commas.
bool JoinNames(ZnProperListRef names, ZnListRef into) {
  ZnListRef items = nullptr;
  if (!ZnListCreateMutable(',', &items)) return false;
  uint32_t index = 0;
  ZnValueRef name = nullptr;
  bool ok = true;
  while (ok && ZnProperListIterate(names, &index, &name)) ok = ZnListAppend(items, name);
  ZnStringRef text = nullptr;
  ok = ok && ZnListCopyAsStringAndRelease(items, &text);
  if (!ok) {
    ZnValueRelease(items);
    return false;
  }
  ok = ZnListAppend(into, text);
  ZnValueRelease(text);
  return ok;
}

// The objects of the message path, each once, in the order a message meets
// them.
class PathObjects {
 public:
  ~PathObjects() { delete[] objects_; }
  // The object and the objects of its behavior chain, up to a behavior that
  // is not found or is already listed.
  bool AddWithBehaviors(ZnObject* object) {
    if (!Add(object)) return false;
    uint32_t depth = 0;
    for (ZnParentScriptUse* use = object->GetBehaviorUse(); use != nullptr && depth < kMaximumChainDepth;
         use = use->GetParentUse(), ++depth) {
      ZnObject* behavior = use->GetParentScript()->GetObject();
      if (behavior == nullptr || Contains(behavior)) break;
      if (!Add(behavior)) return false;
    }
    return true;
  }
  // The enabled entries of a script list.
  bool AddList(ZnListNode* head) {
    ZnListNode* entry = head;
    if (entry == nullptr) return true;
    do {
      auto* script = static_cast<ZnScriptListEntry*>(entry);
      ZnObject* object = ZnObject::From(script->object.Get());
      if (!script->disabled && object != nullptr && !AddWithBehaviors(object)) return false;
      entry = entry->Next();
    } while (entry != head);
    return true;
  }
  uint32_t Count() const { return count_; }
  ZnObject* At(uint32_t i) const { return objects_[i]; }

 private:
  bool Contains(ZnObject* object) const {
    for (uint32_t i = 0; i < count_; ++i)
      if (objects_[i] == object) return true;
    return false;
  }
  bool Add(ZnObject* object) {
    if (Contains(object)) return true;
    if (count_ == capacity_) {
      uint32_t capacity = capacity_ == 0 ? 16 : capacity_ * 2;
      auto* grown = new (std::nothrow) ZnObject*[capacity];
      if (grown == nullptr) return false;
      for (uint32_t i = 0; i < count_; ++i) grown[i] = objects_[i];
      delete[] objects_;
      objects_ = grown;
      capacity_ = capacity;
    }
    object->ParseScript(false, false);
    objects_[count_++] = object;
    return true;
  }

  ZnObject** objects_ = nullptr;
  uint32_t count_ = 0;
  uint32_t capacity_ = 0;
};

}  // namespace

// ---- Id and name ------------------------------------------------------------------------

void ZnObject::SetId(ZnExecContext& context, uint32_t id) {
  if (id == id_ || id == 0 || GetParent() == nullptr) return;
  // Groups are not edited in this engine yet, so no stack is editing one.
  ZnStack* stack = StackOf(this);
  if (stack != nullptr) {
    // The stack's id is the highest id it has issued.
    if (id > stack->GetId()) {
      stack->SetId(id);
    } else if (stack->FindControlById(kZnObjectTypeAnyControl, id, true) != nullptr ||
               stack->FindCardById(id) != nullptr) {
      ZnExecContextThrowWithNumber(context, kErrorIdInUse, id);
      return;
    }
  }
  // The per-card data of fields and buttons, which names cards by id, comes
  // with those classes.
  const uint32_t old_id = id_;
  RenumberPointers(this, old_id, id);
  SetId(id);
  SendMessageWithNumbers(ZnNAME("idChanged"), static_cast<int32_t>(old_id), static_cast<int32_t>(id));
}

namespace {

bool HasLineFeed(ZnStringRef text) {
  // A native text is searched where it lies; any other through the string
  // library, which makes no copy of it.
  if (ZnStringIsNative(text)) {
    const ZnNativeChar* chars = ZnStringGetNativeCharPtr(text);
    if (chars != nullptr) return std::memchr(chars, '\n', ZnStringGetLength(text)) != nullptr;
  }
  uint32_t offset = 0;
  return ZnStringFirstIndexOfChar(text, '\n', 0, kZnStringOptionExact, &offset);
}

}  // namespace

void ZnObject::SetNameProp(ZnExecContext& context, ZnStringRef name) {
  ZnStringRef text = name != nullptr ? name : kZnEmptyString;
  ZnStringRef copy = nullptr;
  // A name is one line: line feeds become underscores (in a copy; a text
  // without them is named as it is).
  if (HasLineFeed(text)) {
    if (!ZnStringMutableCopy(text, &copy) || !ZnStringFindAndReplaceChar(copy, '\n', '_', kZnStringOptionExact)) {
      ZnValueRelease(copy);
      Failed(context);
      return;
    }
    text = copy;
  }
  // Two names are the same name exactly when their texts are equal without
  // any folding: a change of letter case is a change.
  if (!ZnStringIsEqualTo(text, GetNameText(), kZnStringOptionExact)) {
    // The object keeps the text (immutable) and makes its name when one is
    // asked for.
    ZnStringRef kept = nullptr;
    const bool kept_ok = copy != nullptr ? ZnStringCopyAndRelease(copy, &kept) : ZnStringCopy(text, &kept);
    if (kept_ok) copy = nullptr;
    if (!kept_ok) {
      ZnValueRelease(copy);
      Failed(context);
      return;
    }
    TakeNameText(kept, PathAnswer::kAsk);
  }
  ZnValueRelease(copy);
  RedrawIfOpenControl();
}

void ZnObject::TakeNameText(ZnStringRef text, PathAnswer path) {
  // The old name lives until the message that names it has been sent.
  ZnValueRef old_name = pending_name_ != nullptr ? pending_name_ : name_;
  ZnStringRef old_text = GetNameText();
  if (ZnStringIsEmpty(text)) {
    ZnValueRelease(text);
    name_ = static_cast<ZnNameRef>(ZnValueRetain(kZnEmptyName));
    pending_name_ = nullptr;
    text = ZnValueRetain(kZnEmptyString);
  } else {
    name_ = nullptr;
    pending_name_ = ZnValueRetain(text);
  }
  const ZnValueRef values[] = {old_text, text};
  SendWithValues(ZnObjectsNameChangedName(), values, 2, path);
  ZnValueRelease(text);
  ZnValueRelease(old_name);
}

void ZnObject::SetNameFromNumber(ZnExecContext& context, double number) {
  // The number's text, formatted as a number set as text is; one too long
  // for the buffer goes the way of any text.
  ZnNativeChar text[kZnNumberFormatMinimumBuffer];
  const uint32_t length =
      ZnUtilFormatRealIntoBuffer(text, sizeof text, number, context.number_format_width,
                                 context.number_format_trailing, context.number_format_forced);
  if (length == 0 || length >= sizeof text) {
    ZnStringRef formatted = nullptr;
    if (!ZnExecContextFormatReal(context, number, &formatted)) {
      context.status = kZnExecStatusError;
      return;
    }
    ZnObject::SetNameProp(context, formatted);
    ZnValueRelease(formatted);
    return;
  }
  // A number's text has no line feeds; the same text again changes nothing.
  if (!ZnStringIsEqualToNativeChars(GetNameText(), text, length, kZnStringOptionExact)) {
    // When nothing hears "nameChanged" (messages locked, or no handler on
    // the path) no one sees the old text: the new text takes its place.
    const PathAnswer path = Znlockmessages || MessageFindsNoHandler(kZnHandlerKindMessage, ZnObjectsNameChangedName())
                                ? PathAnswer::kFindsNoHandler
                                : PathAnswer::kFindsHandler;
    if (path == PathAnswer::kFindsNoHandler && pending_name_ != nullptr) {
      if (!ZnStringReplaceWithNativeChars(&pending_name_, text, length)) {
        Failed(context);
        return;
      }
      ZnStringSetNumericValue(pending_name_, number);
      SendWithValues(ZnObjectsNameChangedName(), nullptr, 0, path);
    } else {
      ZnStringRef made = nullptr;
      if (!ZnStringCreateWithNativeChars(text, length, &made)) {
        Failed(context);
        return;
      }
      ZnStringSetNumericValue(made, number);
      TakeNameText(made, path);
    }
  }
  RedrawIfOpenControl();
}

void ZnObject::SetNameFromNumberText(ZnExecContext& context, double number) {
  ZnStringRef formatted = nullptr;
  if (!ZnExecContextFormatReal(context, number, &formatted)) {
    context.status = kZnExecStatusError;
    return;
  }
  SetNameProp(context, formatted);
  ZnValueRelease(formatted);
}

void ZnObject::SetAltId(ZnExecContext&, uint32_t alt_id) { alt_id_ = static_cast<uint16_t>(alt_id); }

// ---- Layer and number --------------------------------------------------------------------

namespace {

// The object's ordinal among the card's controls of the type on the layer;
// 0 when it is not among them.
uint32_t OrdinalOnCard(ZnCard* card, ZnObject* object, uint32_t type, uint32_t layer) {
  uint16_t count = 0;
  return card->CountControls(type, layer, object, &count, false) ? count : 0;
}

}  // namespace

void ZnObject::GetLayer(ZnExecContext& context, uint32_t part, uint32_t* r_layer) {
  if (GetParent() == nullptr) {
    *r_layer = 0;
    return;
  }
  ZnCard* card = ZnCard::From(GetCard(part));
  if (card == nullptr) {
    ZnExecContextThrow(context, kErrorNoCard, nullptr);
    return;
  }
  *r_layer = OrdinalOnCard(card, this, kZnObjectTypeAnyControl, kZnLayerNone);
}

void ZnObject::SetLayer(ZnExecContext& context, uint32_t part, uint32_t layer) {
  ZnCard* card = GetParent() != nullptr ? ZnCard::From(GetCard(part)) : nullptr;
  ZnControl* control = ZnControl::From(this);
  // Layers past the last put the control at the top.
  uint16_t to = layer > UINT16_MAX ? UINT16_MAX : static_cast<uint16_t>(layer);
  if (card == nullptr || control == nullptr || !card->SetControlLayer(control, to))
    ZnExecContextThrow(context, kErrorRelayer, nullptr);
}

void ZnObject::GetNumber(ZnExecContext&, uint32_t part, uint32_t* r_number) {
  *r_number = 0;
  ZnCard* card = ZnCard::From(GetCard(part));
  if (card == nullptr) return;
  uint32_t layer = kZnLayerNone;
  ZnStack* stack = StackOf(this);
  if (stack != nullptr && stack->IsHcAddressing())
    layer = ZnCard::From(GetParent()) != nullptr ? kZnLayerCard : kZnLayerBackground;
  *r_number = OrdinalOnCard(card, this, GetType(), layer);
}

void ZnObject::GetOwnerName(ZnExecContext& context, uint32_t, uint32_t form, ZnStringRef* r_name) {
  ZnObject* parent = GetParent();
  *r_name = nullptr;
  if (parent != nullptr && !parent->FormatName(form, r_name)) Failed(context);
}

// ---- Behavior -----------------------------------------------------------------------------

void ZnObject::GetBehavior(ZnExecContext& context, ZnStringRef* r_behavior) {
  ZnParentScript* entry = GetParentScript();
  *r_behavior = nullptr;
  if (entry == nullptr) return;
  bool made = entry->GetId() != 0 ? ZnStringFormat(r_behavior, "button id %d of stack \"%@\"",
                                                   static_cast<int32_t>(entry->GetId()), entry->GetStackName())
                                  : ZnStringFormat(r_behavior, "stack \"%@\"", entry->GetStackName());
  if (!made) Failed(context);
}

void ZnObject::SetBehavior(ZnExecContext& context, ZnStringRef behavior) {
  ZnParentScript* entry = GetParentScript();
  ZnObject* current = entry != nullptr ? entry->GetObject() : nullptr;
  const bool current_runs = current != nullptr && current->GetRunningHandlers() != 0;
  if (behavior == nullptr || ZnStringIsEmpty(behavior)) {
    if (current_runs) {
      ZnExecContextThrow(context, kErrorBehaviorRunning, nullptr);
      return;
    }
    if (behavior_use_ == nullptr) return;
    ReplaceBehaviorUse(nullptr);
    if (!ZnParentScriptRebuildChainsOf(this)) Failed(context);
    return;
  }
  ZnObject* target = ZnObject::From(ZnScriptResolveObjectText(context, behavior));
  if (target != nullptr && target == current) return;
  if (current_runs) {
    ZnExecContextThrow(context, kErrorBehaviorRunning, nullptr);
    return;
  }
  if (target == nullptr || (target->GetType() != kZnObjectTypeButton && target->GetType() != kZnObjectTypeStack)) {
    ZnExecContextThrow(context, kErrorNotABehavior, nullptr);
    return;
  }
  // The new behavior may not lead back to this object.
  uint32_t depth = 0;
  for (ZnObject* walk = target; walk != nullptr && depth < kMaximumChainDepth; ++depth) {
    if (walk == this) {
      ZnExecContextThrow(context, kErrorBehaviorLoop, nullptr);
      return;
    }
    ZnParentScript* next = walk->GetParentScript();
    walk = next != nullptr ? next->GetObject() : nullptr;
  }
  // The reference names the behavior's own stack, so that it is found
  // again from there.
  ZnObject* stack = target->GetStackObject();
  ZnNameRef stack_name = stack != nullptr ? stack->GetName() : kZnEmptyName;
  uint32_t button_id = target->GetType() == kZnObjectTypeButton ? target->GetId() : 0;
  ZnParentScriptUse* use = ZnParentScript::Acquire(this, button_id, stack_name);
  if (use == nullptr) {
    Failed(context);
    return;
  }
  use->GetParentScript()->Resolve(target);
  ReplaceBehaviorUse(use);
  if (!use->RebuildChain() || !ZnParentScriptRebuildChainsOf(this)) Failed(context);
}

// ---- Script ------------------------------------------------------------------------------------

void ZnObject::GetScript(ZnExecContext& context, ZnStringRef* r_script) {
  if (!ZnStringCopy(script_, r_script)) Failed(context);
}

void ZnObject::SetScript(ZnExecContext& context, ZnStringRef script) {
  if (running_handlers_ != 0) {
    ZnExecContextThrow(context, kErrorScriptWhileRunning, nullptr);
    return;
  }
  // The copies of a behavior's script locals are made again from the new
  // script.
  if (handlers_ == nullptr || script == nullptr || ZnStringIsEmpty(script)) ZnParentScriptClearVariables(this);
  if (script == nullptr || ZnStringIsEmpty(script)) {
    DeleteHandlers();
    SetScriptText(kZnEmptyString);
    handler_bits_ = 0;
    ZnMessagePathChanged();
    return;
  }
  // The stored script ends with a line feed.
  const uint32_t length = ZnStringGetLength(script);
  ZnStringRef text = nullptr;
  bool made = ZnStringGetCharAtIndex(script, length - 1) == '\n' ? ZnStringCopy(script, &text)
                                                                 : ZnStringFormat(&text, "%@\n", script);
  if (!made) {
    Failed(context);
    return;
  }
  SetScriptText(text);
  ZnValueRelease(text);
  // The installer mode lets every object with an id run scripts.
  if (id_ == 0) return;
  handler_bits_ = 0;
  ZnMessagePathChanged();
  ParseScript(false, true);
  if (Znparseerrors->Count() == 0) {
    ZnResultClear();
    return;
  }
  ZnStringRef errors = nullptr;
  if (Znparseerrors->CopyText(&errors)) {
    ZnResultSetToValue(errors);
    ZnValueRelease(errors);
  } else {
    ZnExecDropPendingError();
  }
  Znparseerrors->Clear();
}

void ZnObject::GetScriptStatus(ZnExecContext&, uint32_t* r_status) {
  if ((handler_bits_ & kZnHandlerBitParseFailed) != 0) {
    *r_status = 3;
  } else if (handlers_ == nullptr && !ZnStringIsEmpty(script_)) {
    *r_status = 1;
  } else {
    *r_status = 0;
  }
}

// ---- Introspection --------------------------------------------------------------------------------

void ZnObject::GetAvailableHandlers(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_lines) {
  ParseScript(false, false);
  ZnStringRef* lines = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  if (!AppendHandlerLines(this, true, lines, count, capacity) || !HandOver(lines, count, r_count, r_lines))
    Failed(context);
  delete[] lines;
}

void ZnObject::GetEffectiveAvailableHandlers(ZnExecContext& context, uint32_t* r_count, ZnStringRef** r_lines) {
  // A failure while collecting stops the collection with what was found.
  PathObjects path;
  bool collected = path.AddList(Znfrontscripts);
  for (ZnObject* object = this; collected && object != nullptr; object = object->GetParent())
    collected = path.AddWithBehaviors(object);
  collected = collected && path.AddList(Znbackscripts);
  // The library stacks are the dispatcher's, which the object model cannot
  // reach yet.
  ZnExecDropPendingError();
  ZnStringRef* lines = nullptr;
  uint32_t count = 0;
  uint32_t capacity = 0;
  for (uint32_t i = 0; i < path.Count(); ++i) {
    if (!AppendHandlerLines(path.At(i), path.At(i) == this, lines, count, capacity)) {
      ZnExecDropPendingError();
      break;
    }
  }
  if (!HandOver(lines, count, r_count, r_lines)) Failed(context);
  delete[] lines;
}

void ZnObject::GetAvailableVariables(ZnExecContext& context, ZnNameRef index, ZnStringRef* r_variables) {
  *r_variables = nullptr;
  if (handlers_ == nullptr) return;
  ZnProperListRef names = nullptr;
  ZnListRef lines = nullptr;
  bool ok = ZnListCreateMutable('\n', &lines);
  if (ok && (index == nullptr || ZnNameIsEmpty(index))) {
    ok = handlers_->CopyVariableNames(&names) && JoinNames(names, lines);
    if (names != nullptr) ZnValueRelease(names);
    names = nullptr;
    ok = ok && handlers_->CopyConstantNames(&names) && JoinNames(names, lines);
  } else if (ok) {
    // "<kind letter>...,<handler name>": A after, B before, F function, G
    // getProp, S setProp, anything else a command.
    ZnStringRef text = ZnNameGetString(index);
    uint32_t comma = 0;
    if (!ZnStringFirstIndexOfChar(text, ',', 0, kZnStringOptionExact, &comma)) {
      ZnValueRelease(lines);
      return;
    }
    uint8_t kind = kZnHandlerKindMessage;
    switch (ZnStringGetCharAtIndex(text, 0)) {
      case 'A':
        kind = kZnHandlerKindAfter;
        break;
      case 'B':
        kind = kZnHandlerKindBefore;
        break;
      case 'F':
        kind = kZnHandlerKindFunction;
        break;
      case 'G':
        kind = kZnHandlerKindGetProp;
        break;
      case 'S':
        kind = kZnHandlerKindSetProp;
        break;
      default:
        break;
    }
    ZnStringRef handler_text = nullptr;
    ZnNameRef handler_name = nullptr;
    ok = ZnStringCopySubstring(text, comma + 1, ZnStringGetLength(text) - comma - 1, &handler_text) &&
         ZnNameCreate(handler_text, &handler_name);
    if (handler_text != nullptr) ZnValueRelease(handler_text);
    ZnHandler* handler = nullptr;
    if (ok && handlers_->FindHandler(kind, handler_name, &handler) == 1)
      ok = handler->CopyVariableNames(&names) && JoinNames(names, lines);
    if (handler_name != nullptr) ZnValueRelease(handler_name);
  }
  if (names != nullptr) ZnValueRelease(names);
  if (ok && ZnListCopyAsStringAndRelease(lines, r_variables)) return;
  if (lines != nullptr && !ok) ZnValueRelease(lines);
  Failed(context);
}
