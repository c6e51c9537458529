// The object model's side of the interface operations.
#include "interface/object_interface.h"

#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/object_drawing.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/button.h"
#include "script/exec_context_ops.h"
#include "model/rings.h"

namespace {

constexpr uint16_t kErrorMarkCondition = 298;
constexpr uint16_t kErrorRelayerInto = 767;
constexpr uint16_t kErrorRelayerNotControl = 770;
constexpr uint16_t kErrorRelayerAcross = 771;
constexpr uint16_t kErrorRelayerBeside = 774;
constexpr uint16_t kErrorRelayerIntoItself = 775;
constexpr uint16_t kErrorRelayerVanished = 776;

ZnObject* AsObject(ZnObjectBase* object) { return ZnObject::From(object); }

// The card a control is seen on: the card of its part, else its own.
ZnObject* CardOf(ZnObject* object, uint32_t part) {
  if (object == nullptr) return nullptr;
  if (ZnCard::From(object) != nullptr) return object;
  ZnObject* card = ZnObject::From(part != 0 ? object->GetCard(part) : nullptr);
  if (card != nullptr) return card;
  for (ZnObject* up = object->GetParent(); up != nullptr; up = up->GetParent())
    if (ZnCard::From(up) != nullptr) return up;
  ZnStack* stack = ZnStack::From(object->GetStackObject());
  return stack != nullptr ? stack->GetCurrentCard() : nullptr;
}

// The control after this one in its owner's layers, or null when it is the
// last (the front).
ZnControl* NextInOwner(ZnControl* control) {
  ZnObject* owner = control->GetParent();
  if (ZnGroup* group = ZnGroup::From(owner)) {
    auto* next = static_cast<ZnControl*>(control->Next());
    return next == group->GetChildren() ? nullptr : next;
  }
  ZnCard* card = ZnCard::From(owner);
  ZnObjectPtr* pointer = card != nullptr ? card->FindPointer(control) : nullptr;
  if (pointer == nullptr) return nullptr;
  ZnObjectPtr* next = pointer->NextPointer();
  return next == card->GetPointers() ? nullptr : next->GetObject();
}

// The first control (the back) of a card or group, or null.
ZnControl* FirstInOwner(ZnObject* owner) {
  if (ZnGroup* group = ZnGroup::From(owner)) return group->GetChildren();
  ZnCard* card = ZnCard::From(owner);
  return card != nullptr && card->GetPointers() != nullptr ? card->GetPointers()->GetObject() : nullptr;
}

}  // namespace

// ---- Text containers ------------------------------------------------------------------

bool ZnObjectsInterface::CopyText(ZnObjectBase* object, uint32_t part, ZnStringRef* r_text) {
  if (ZnField* field = ZnField::From(object)) {
    if (field->ExportPlainText(part, 0, kZnTextNone, r_text)) return true;
    ZnExecDropPendingError();
    return false;
  }
  // A button's text is its menu text.
  ZnButton* holder = ZnButton::From(object);
  if (holder == nullptr) return false;
  *r_text = static_cast<ZnStringRef>(ZnValueRetain(holder->GetMenuString()));
  return true;
}

bool ZnObjectsInterface::TakesText(ZnObjectBase* object) {
  return ZnField::From(object) != nullptr || ZnButton::From(object) != nullptr;
}

bool ZnObjectsInterface::ReplaceText(ZnObjectBase* object, uint32_t part, uint32_t start, uint32_t end,
                                     ZnStringRef text) {
  if (ZnField* field = ZnField::From(object)) {
    constexpr uint32_t kWholeText = 2147483647;
    // The whole text replaced makes the paragraphs afresh; a range keeps
    // the styles of the runs around it.
    if (start == 0 && end == kWholeText) return field->SetText(part, text, kZnFieldTextLines);
    const auto first = static_cast<int32_t>(start > kWholeText ? kWholeText : start);
    const auto last = static_cast<int32_t>(end > kWholeText ? kWholeText : end);
    return field->ReplaceTextRange(part, first, last, text, false, true);
  }
  ZnButton* holder = ZnButton::From(object);
  if (holder == nullptr) return false;
  ZnStringRef old = holder->GetMenuString();
  const uint32_t length = ZnStringGetLength(old);
  if (end > length) end = length;
  if (start > end) start = end;
  ZnStringRef changed = nullptr;
  ZnStringRef fixed = nullptr;
  if (!ZnStringMutableCopy(old, &changed)) return false;
  if (!ZnStringReplace(changed, ZnRange{start, end - start}, text) || !ZnStringCopyAndRelease(changed, &fixed)) {
    ZnValueRelease(changed);
    return false;
  }
  holder->SetMenuText(fixed);
  ZnValueRelease(fixed);
  return true;
}

bool ZnObjectsInterface::KeepsLines(ZnObjectBase* object) { return ZnField::From(object) != nullptr; }

bool ZnObjectsInterface::CopyLines(ZnObjectBase* object, uint32_t part, uint32_t first, uint32_t last,
                                   ZnStringRef* r_text) {
  ZnField* field = ZnField::From(object);
  if (field == nullptr) return false;
  if (field->CopyLines(part, first, last, r_text)) return true;
  ZnExecDropPendingError();
  return false;
}

uint32_t ZnObjectsInterface::CountSortableLines(ZnObjectBase* object, uint32_t part) {
  ZnField* field = ZnField::From(object);
  return field != nullptr ? field->CountParagraphsForSort(part) : 0;
}

bool ZnObjectsInterface::ReorderLines(ZnObjectBase* object, uint32_t part, const uint32_t* order, uint32_t count) {
  ZnField* field = ZnField::From(object);
  return field != nullptr && field->SortParagraphs(part, order, count);
}

// ---- Counting ---------------------------------------------------------------------------

uint32_t ZnObjectsInterface::CountObjects(ZnObjectBase* object, uint32_t type, uint32_t layer) {
  constexpr uint32_t kMarkedCards = 47;
  if (type == kMarkedCards) {
    // Cards counted while the stack passes only marked cards.
    ZnStack* stack = ZnStack::From(AsObject(object)->GetStackObject());
    if (stack == nullptr) return 0;
    const bool was_marked_only = (stack->GetState() & kZnStackStateMarkedCardsOnly) != 0;
    stack->SetMarkedCardsOnly();
    uint32_t count = CountObjects(object, kZnObjectTypeCard, layer);
    if (!was_marked_only) stack->ClearMarkedCardsOnly();
    return count;
  }
  if (ZnStack* stack = ZnStack::From(object)) {
    // Controls are counted on the current card, in the layer asked for.
    if (type < kZnObjectTypeGroup || layer == kZnLayerNone) return stack->CountObjects(type, nullptr);
    object = stack->GetCurrentCard();
  }
  if (ZnCard* card = ZnCard::From(object)) {
    uint16_t count = 0;
    card->CountControls(type, layer, nullptr, &count, false);
    return count;
  }
  if (ZnGroup* group = ZnGroup::From(object)) {
    uint16_t count = 0;
    group->CountUpTo(type, nullptr, count);
    // The group answers for itself among groups and controls.
    if ((type == kZnObjectTypeGroup || type == kZnObjectTypeAnyControl) && count > 0) count -= 1;
    return count;
  }
  return 0;
}

// ---- Cards --------------------------------------------------------------------------------

bool ZnObjectsInterface::SetCardMark(ZnObjectBase* card, bool mark) {
  ZnCard* marked = ZnCard::From(card);
  if (marked == nullptr) return false;
  marked->SetMarked(mark);
  return true;
}

bool ZnObjectsInterface::MarkCardsWhere(ZnExecContext& context, ZnObjectBase* stack_object, ZnExpression* condition,
                                        bool mark) {
  ZnStack* stack = ZnStack::From(stack_object);
  if (stack == nullptr) return true;
  ZnObject* cards = stack->GetCards();
  if (condition == nullptr) {
    ZnRingFirst(cards, [&](ZnObject* card) {
      SetCardMark(card, mark);
      return false;
    });
    return true;
  }
  // Each card is the current card while the condition is asked; the
  // current card comes back afterwards. The condition may run handlers that
  // delete cards or the stack, so each is held by its handle.
  uint32_t count = 0;
  ZnRingEach(cards, [&](ZnObject*) {
    count += 1;
    return true;
  });
  auto* held = new (std::nothrow) ZnObjectRef[count + 2];
  if (held == nullptr) {
    context.status = kZnExecStatusError;
    return false;
  }
  ZnObjectRef& held_stack = held[count];
  ZnObjectRef& current = held[count + 1];
  held_stack.Set(stack);
  current.Set(stack->GetCurrentCard());
  uint32_t index = 0;
  ZnRingEach(cards, [&](ZnObject* card) {
    held[index++].Set(card);
    return true;
  });
  bool done = true;
  Znerrorsuppressdepth += 1;
  for (uint32_t i = 0; done && i < count && held_stack.Get() != nullptr; ++i) {
    ZnObject* card = ZnObject::From(held[i].Get());
    if (card == nullptr) continue;
    stack->SetCurrentCard(card);
    bool holds = false;
    done = ZnExecContextEvalExprAsBool(context, condition, kErrorMarkCondition, &holds);
    if (done && holds && held[i].Get() != nullptr) SetCardMark(card, mark);
  }
  Znerrorsuppressdepth -= 1;
  if (held_stack.Get() != nullptr) {
    ZnObject* back = ZnObject::From(current.Get());
    stack->SetCurrentCard(back != nullptr ? back : stack->GetCards());
  }
  delete[] held;
  return done;
}

// ---- Layers -----------------------------------------------------------------------------------

uint16_t ZnObjectsInterface::Relayer(ZnObjectBase* object_base, uint32_t part, uint32_t relation,
                                     ZnObjectBase* target_base, uint32_t target_part) {
  ZnControl* control = ZnControl::From(object_base);
  if (control == nullptr) return kErrorRelayerNotControl;
  ZnObject* target = AsObject(target_base != nullptr ? target_base : control->GetParent());
  if (target == nullptr) return kErrorRelayerInto;
  const bool into = relation == kZnRelayerFront || relation == kZnRelayerBack;
  if (into && ZnCard::From(target) == nullptr && ZnGroup::From(target) == nullptr) return kErrorRelayerInto;
  if (!into && ZnControl::From(target) == nullptr) return kErrorRelayerBeside;
  if (target_base == nullptr) target_part = part;
  ZnObject* card = CardOf(control, part);
  if (card == nullptr || card != CardOf(target, target_part) ||
      control->GetStackObject() != target->GetStackObject())
    return kErrorRelayerAcross;

  ZnObject* owner = into ? target : target->GetParent();
  ZnControl* before = nullptr;
  if (relation == kZnRelayerBack) {
    before = FirstInOwner(owner);
  } else if (relation == kZnRelayerBefore) {
    before = ZnControl::From(target);
  } else if (relation == kZnRelayerAfter) {
    before = NextInOwner(ZnControl::From(target));
  }
  if (ZnGroup::From(owner) != nullptr) {
    for (ZnObject* up = owner; up != nullptr && ZnCard::From(up) == nullptr; up = up->GetParent())
      if (up == control) return kErrorRelayerIntoItself;
  }
  if (before == control) return 0;
  ZnObject* old_owner = control->GetParent();
  if (owner == old_owner) {
    if (before == nullptr && NextInOwner(control) == nullptr) return 0;
    owner->RelayerChild(control, before);
    // The native layers within follow the new order.
    owner->NotifyLayerRestack();
    return 0;
  }
  // Into another owner: the objects are held across the removal, which may
  // let go of them.
  ZnObjectRef held_control, held_owner, held_before;
  held_control.Set(control);
  held_owner.Set(owner);
  held_before.Set(before);
  if (old_owner != nullptr) old_owner->RemoveChild(control);
  if (held_control.Get() == nullptr || held_owner.Get() == nullptr ||
      (before != nullptr && (held_before.Get() == nullptr || before->GetParent() != owner)))
    return kErrorRelayerVanished;
  if (ZnGroup* group = ZnGroup::From(owner)) {
    control->SetParent(group);
    group->AddChild(control, before);
  } else {
    owner->AddChild(control, before);
  }
  // The native layers of the new owner follow the new order.
  owner->NotifyLayerRestack();
  return 0;
}

ZnObjectBase* ZnObjectsInterface::ControlAtLayer(ZnObjectBase* object, uint32_t part, uint32_t layer) {
  ZnCard* card = ZnCard::From(CardOf(AsObject(object), part));
  if (card == nullptr || layer == 0 || layer > 65535) return nullptr;
  return card->FindControlAtNumber(layer);
}

// ---- Geometry -------------------------------------------------------------------------------------

void ZnObjectsInterface::GetRect(ZnObjectBase* object, int32_t* r_left, int32_t* r_top, int32_t* r_width,
                                 int32_t* r_height) {
  const ZnRectangle rect = AsObject(object)->GetRect();
  *r_left = rect.x;
  *r_top = rect.y;
  *r_width = rect.width;
  *r_height = rect.height;
}

bool ZnObjectsInterface::IsWithin(ZnObjectBase* object, int32_t x, int32_t y) {
  ZnObject* within = AsObject(object);
  if (ZnControl::From(within) != nullptr && !within->IsVisible(false)) return false;
  const ZnRectangle rect = within->GetRect();
  return x >= rect.x && y >= rect.y && x < rect.x + rect.width && y < rect.y + rect.height;
}

bool ZnObjectsInterface::Intersects(ZnObjectBase* object, ZnObjectBase* other, uint32_t threshold) {
  return ZnObjectIntersect(AsObject(object), AsObject(other), threshold);
}

bool ZnObjectsInterface::CopySelectedChunk(ZnObjectBase* object, uint32_t, ZnStringRef* r_chunk) {
  // A field answers while it holds the text selection.
  if (ZnField* field = ZnField::From(object)) {
    if (field->GetSelectedChunk(r_chunk)) return true;
    ZnExecDropPendingError();
    return false;
  }
  ZnButton* button = ZnButton::From(object);
  if (button == nullptr) return false;
  if (!button->GetSelectedChunkText(r_chunk)) {
    ZnExecDropPendingError();
    return false;
  }
  return true;
}

bool ZnObjectsInterface::CopySelectedLine(ZnObjectBase* object, uint32_t, ZnStringRef* r_line) {
  if (ZnField* field = ZnField::From(object)) {
    int32_t start = 0;
    int32_t end = 0;
    if (!field->IsOpen() || !field->GetSelectionRange(false, &start, &end, false, false)) return false;
    ZnParagraph* first = nullptr;
    ZnParagraph* last = nullptr;
    uint32_t first_number = 0;
    uint32_t last_number = 0;
    field->FindParagraphRange(start, end, &first, &first_number, &last, &last_number);
    return field->FormatLineChunk(first_number, last_number, r_line);
  }
  ZnButton* button = ZnButton::From(object);
  if (button == nullptr) return false;
  if (!button->GetSelectedLineText(r_line)) {
    ZnExecDropPendingError();
    return false;
  }
  return true;
}

bool ZnObjectsInterface::CopySelectedText(ZnObjectBase* object, uint32_t, ZnStringRef* r_text) {
  if (ZnField* field = ZnField::From(object)) {
    if (field->GetSelectedText(r_text)) return true;
    ZnExecDropPendingError();
    return false;
  }
  ZnButton* button = ZnButton::From(object);
  if (button == nullptr) return false;
  if (!button->GetMenuItemText(r_text)) {
    ZnExecDropPendingError();
    return false;
  }
  return true;
}

bool ZnObjectsInterface::CopySelectedLoc(ZnObjectBase* object, ZnStringRef* r_loc) {
  ZnField* field = ZnField::From(object);
  int32_t start = 0;
  int32_t end = 0;
  if (field == nullptr || !field->IsOpen() || !field->GetSelectionRange(false, &start, &end, false, false))
    return false;
  return field->GetCharLocation(start, r_loc);
}

ZnObjectBase* ZnObjectsInterface::ControlAtPoint(int32_t x, int32_t y) {
  ZnStack* stack = ZnStack::From(Zndefaultstack.Get());
  ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
  if (card == nullptr) return nullptr;
  // The frontmost control that holds the point.
  ZnObjectBase* hit = nullptr;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnControl* control = pointer->GetObject();
    if (control != nullptr && IsWithin(control, x, y)) hit = control;
    return true;
  });
  return hit;
}

uint32_t ZnObjectsInterface::LayerOf(ZnObjectBase* control) {
  ZnExecContext context;
  uint32_t layer = 0;
  AsObject(control)->GetLayer(context, 0, &layer);
  return layer;
}

ZnObjectBase* ZnObjectsInterface::TopStack() { return Zntopstack.Get(); }

ZnObjectBase* ZnObjectsInterface::OpenStackAt(uint32_t index) {
  return Znopenstacks != nullptr && index >= 1 ? Znopenstacks->GetStackByNumber(index) : nullptr;
}

ZnObjectBase* ZnObjectsInterface::FindImageById(ZnObjectBase* object, uint32_t id) {
  ZnObject* from = AsObject(object);
  return from != nullptr ? from->FindImageById(id) : nullptr;
}

ZnObjectBase* ZnObjectsInterface::FindImageByName(ZnObjectBase* object, ZnNameRef name) {
  ZnObject* from = AsObject(object);
  return from != nullptr ? from->FindImageByName(name) : nullptr;
}
