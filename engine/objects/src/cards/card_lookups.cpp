// Finding and counting the controls of a card: by chunk ordinal, number, id
// and name, on the background or the card layer, and the card's own
// matches for card lookups.
#include "cards/pointed_controls.h"
#include "engine/cstring_utilities.h"
#include "engine/number_parse.h"
#include "foundation/foundation.h"
#include "model/counted_ordinal.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"

namespace {

// Menus are buttons addressed as menus.
constexpr uint32_t kTypeMenu = 51;

// The card the object lies on: the first card among its parents.
ZnObject* NearestCard(ZnObject* object) {
  for (ZnObject* walk = object; walk != nullptr; walk = walk->GetParent()) {
    if (walk->GetType() == kZnObjectTypeCard) return walk;
  }
  return nullptr;
}

}  // namespace

bool ZnCard::PassesLayer(ZnControl* control, uint32_t type, uint32_t layer) {
  // Groups are always considered when groups are wanted.
  if (type == kZnObjectTypeGroup && control->GetType() == kZnObjectTypeGroup) return true;
  if (layer == kZnLayerBackground) return ZnGroupIsBackground(control);
  if (layer == kZnLayerCard) return !ZnGroupIsBackground(control);
  return true;
}

uint32_t ZnCard::HcLayer(uint32_t type, uint32_t layer) {
  ZnStack* stack = GetOwnStack();
  if (stack == nullptr || !stack->IsHcAddressing() || layer != kZnLayerNone || type == kZnObjectTypeAnyControl ||
      type == kTypeMenu)
    return layer;
  return type == kZnObjectTypeField ? kZnLayerBackground : kZnLayerCard;
}

// The control placed on the card itself is given the card as parent while
// it is searched (a closed card's controls have their stack as parent).
template <typename Ask>
ZnControl* ZnCard::FindOnLayer(uint32_t type, uint32_t layer, Ask ask) {
  ZnControl* hit = nullptr;
  ZnFirstPointedControl(pointers_, [&](ZnControl* control) {
    if (!PassesLayer(control, type, layer)) return false;
    if (!IsOpen()) control->SetParent(this);
    hit = ask(control);
    return hit != nullptr;
  });
  return hit;
}

ZnControl* ZnCard::FindByIndex(uint32_t type, uint16_t index, uint32_t layer) {
  uint16_t counter = index;
  return FindOnLayer(type, layer, [&](ZnControl* control) { return control->FindByNumber(type, counter); });
}

ZnControl* ZnCard::FindControlByChunk(uint32_t ordinal, ZnNameRef value, uint32_t type, uint32_t layer) {
  if (type <= kZnObjectTypeCard) return nullptr;
  layer = HcLayer(type, layer);
  if (ordinal == kZnOrdinalId) {
    uint32_t id = 0;
    if (value == nullptr || !ZnUtilStringToUInt32(ZnNameGetString(value), &id)) return nullptr;
    return FindControlById(type, id, layer);
  }
  ZnCardPointerWalk walk(this);
  ZnControl* found = nullptr;
  if (ordinal >= kZnOrdinalFirst && ordinal <= kZnOrdinalTenth) {
    found = FindByIndex(type, static_cast<uint16_t>(ordinal - kZnOrdinalFirst), layer);
  } else if (ordinal == kZnOrdinalLast || ordinal == kZnOrdinalMiddle || ordinal == kZnOrdinalAny) {
    uint32_t index = 0;
    auto count = [&] {
      uint16_t on_layer = 0;
      CountControls(type, layer, nullptr, &on_layer, false);
      return uint32_t{on_layer};
    };
    if (!ZnCountedOrdinalIndex(ordinal, count, &index)) return nullptr;
    found = FindByIndex(type, static_cast<uint16_t>(index), layer);
  } else if (ordinal == kZnOrdinalName) {
    if (value == nullptr) return nullptr;
    uint16_t number = 0;
    if (ZnUtilStringToUInt16(ZnNameGetString(value), &number)) return FindControlByNumber(type, number, layer);
    return FindControlByName(type, value, layer);
  }
  return found;
}

ZnControl* ZnCard::FindControlByChunkId(uint32_t id, uint32_t type, uint32_t layer) {
  if (type <= kZnObjectTypeCard) return nullptr;
  return FindControlById(type, id, HcLayer(type, layer));
}

ZnControl* ZnCard::FindControlByNumber(uint32_t type, uint16_t number, uint32_t layer) {
  if (number == 0) return nullptr;
  ZnCardPointerWalk walk(this);
  return FindByIndex(type, static_cast<uint16_t>(number - 1), layer);
}

ZnControl* ZnCard::FindControlById(uint32_t type, uint32_t id, uint32_t layer) {
  ZnStack* stack = GetOwnStack();
  ZnObject* cached = stack == nullptr ? nullptr : stack->FindCachedObject(id);
  if (ZnControl* control = CachedControlHere(ZnControl::From(cached), type, layer)) return control;
  ZnCardPointerWalk walk(this);
  ZnControl* hit = FindOnLayer(type, layer, [&](ZnControl* control) { return control->FindById(type, id, true); });
  // Background editing, which swaps the stack's card and control lists,
  // does not exist yet: the card's own pointers are all there is.
  if (hit != nullptr && stack != nullptr) stack->CacheObject(hit);
  if (hit != nullptr && ZnStack::From(hit->GetParent()) != nullptr) hit->SetParent(this);
  return hit;
}

// The control the stack's id cache holds, when it lies on this card: under
// the card, or itself or the outermost group round it named by one of the
// card's pointers (a closed card's controls have the stack as parent). The
// pointers are not walked, so that a lookup by id does not grow with the
// card; a closed card keeps no pointer resolved, as after a walk.
ZnControl* ZnCard::CachedControlHere(ZnControl* control, uint32_t type, uint32_t layer) {
  if (control == nullptr || !control->HasType(type)) return nullptr;
  ZnControl* holder = control;
  while (ZnGroup* group = ZnGroup::From(holder->GetParent())) holder = group;
  if (NearestCard(control) != this) {
    ZnObjectPtr* pointer = ZnStack::From(holder->GetParent()) != nullptr ? FindPointer(holder) : nullptr;
    if (pointer == nullptr) return nullptr;
    if (!IsOpen()) pointer->ClearCache();
    holder->SetParent(this);
  }
  return PassesLayer(holder, type, layer) ? control : nullptr;
}

ZnControl* ZnCard::FindControlByName(uint32_t type, ZnNameRef name, uint32_t layer) {
  ZnCardPointerWalk walk(this);
  return FindOnLayer(type, layer, [&](ZnControl* control) { return control->FindByName(type, name); });
}

ZnControl* ZnCard::FindControlByOrdinal(uint32_t ordinal, uint32_t type, uint32_t layer) {
  return FindControlByChunk(ordinal, nullptr, type, layer);
}

bool ZnCard::CountControls(uint32_t type, uint32_t layer, ZnObject* up_to, uint16_t* r_count, bool hc_defaults) {
  ZnCardPointerWalk walk(this);
  if (hc_defaults) layer = HcLayer(type, layer);
  uint16_t count = 0;
  bool reached = ZnFirstPointedControl(pointers_, [&](ZnControl* control) {
                   return PassesLayer(control, type, layer) && control->CountUpTo(type, up_to, count);
                 }) != nullptr;
  *r_count = count;
  return reached;
}

ZnControl* ZnCard::FindControlAtNumber(uint32_t number) {
  if (number == 0 || number > 65535) return nullptr;
  ZnCardPointerWalk walk(this);
  uint16_t counter = static_cast<uint16_t>(number - 1);
  ZnControl* hit = nullptr;
  ZnFirstPointedControl(pointers_, [&](ZnControl* control) {
    hit = control->FindByNumber(kZnObjectTypeAnyControl, counter);
    return hit != nullptr;
  });
  return hit;
}

bool ZnCard::GetHilitedButtonOfFamily(uint16_t family, bool background, ZnStringRef* r_button) {
  const uint32_t layer = background ? kZnLayerBackground : kZnLayerCard;
  // The buttons in layer order; a button's number is its place among the
  // buttons of its layer.
  for (uint32_t place = 1; place <= UINT16_MAX; ++place) {
    ZnControl* control = FindControlByNumber(kZnObjectTypeButton, static_cast<uint16_t>(place), kZnLayerNone);
    if (control == nullptr) break;
    ZnButton* button = ZnButton::From(control);
    uint16_t number = 0;
    if (button == nullptr || button->GetFamily() != family ||
        !CountControls(kZnObjectTypeButton, layer, button, &number, false) || !button->GetHilite(GetId()))
      continue;
    return ZnStringFormat(r_button, background ? "bkgnd button %d" : "card button %d", static_cast<int>(number));
  }
  return ZnStringCopy(kZnEmptyString, r_button);
}

bool ZnCard::MatchesFilter(ZnControl* background, bool marked_only) const {
  if (marked_only && !IsMarked()) return false;
  return background == nullptr || FindPointer(background) != nullptr;
}

ZnCard* ZnCard::MatchesId(uint32_t type, uint32_t id, bool alternate_too) {
  if (type != kZnObjectTypeCard) return nullptr;
  return GetId() == id || (alternate_too && HasAltId(id)) ? this : nullptr;
}

ZnCard* ZnCard::MatchesName(uint32_t type, ZnNameRef name) {
  return type == kZnObjectTypeCard && ZnUtilNameMatchesQuoted(name, kZnObjectTypeCard, GetName()) ? this : nullptr;
}
