// The card on the message path, and the messages of its groups as the card
// is entered and left: a message the card's script passes or does not
// handle is offered to the card's background groups, then to its stack;
// entering a card opens the backgrounds that the previous card did not
// show, leaving it closes those the next card will not show.
#include "cards/pointed_controls.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "model/held_objects.h"
#include "objects/card.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The background groups of a card in layer order, or its plain groups,
// held while the messages run.
class HeldGroups {
 public:
  HeldGroups(ZnObjectPtr* ring, bool backgrounds) {
    ZnEachPointedControl(ring, [&](ZnControl* control) {
      ZnGroup* group = ZnGroup::From(control);
      return group == nullptr || group->IsBackground() != backgrounds || held_.Add(group);
    });
  }
  uint32_t Count() const { return held_.Count(); }
  ZnGroup* At(uint32_t index) const { return ZnGroup::From(held_.At(index)); }

 private:
  ZnHeldObjects held_;
};

bool Failed(int32_t status) { return status == kZnExecStatusError; }

}  // namespace

int32_t ZnCard::HandleMessage(uint8_t kind, ZnNameRef name, ZnParameter* parameters, ZnObject* passing_from) {
  int32_t status = HandleInScript(kind, name, parameters);
  if (passing_from != nullptr && group_pointers_ != 0 && ZnMessageGoesOn(status)) {
    // The backgrounds from the top layer down, none of them passing the
    // message on to its own parent. (The pointers are resolved once the
    // card's script has run: whatever it deleted is dropped all the same.)
    ZnCardPointerWalk walk(this);
    HeldGroups backgrounds(pointers_, true);
    bool passed = false;
    for (uint32_t i = backgrounds.Count(); i > 0; --i) {
      ZnGroup* group = backgrounds.At(i - 1);
      if (group == nullptr || group == passing_from) continue;
      int32_t answer = group->HandleMessage(kind, name, parameters, nullptr);
      if (!ZnMessageGoesOn(answer)) {
        status = answer;
        break;
      }
      passed = passed || answer == kZnExecStatusPass;
    }
    if (passed && ZnMessageGoesOn(status)) status = kZnExecStatusPass;
  }
  ZnStack* stack = GetOwnStack();
  if (passing_from != nullptr && stack != nullptr && ZnMessageGoesOn(status))
    status = ZnMessageCombine(status, stack->HandleMessage(kind, name, parameters, this));
  if (Failed(status) && Znerrorobject.Get() == nullptr) Znerrorobject.Set(this);
  return status;
}

bool ZnCard::MayActOnMessage(uint8_t kind, ZnNameRef name, ZnObject** r_next) {
  // Backgrounds are offered the message: they take the whole way.
  if (group_pointers_ != 0 || !ScriptIsQuietFor(kind, name)) return true;
  *r_next = GetOwnStack();
  return false;
}

// ---- Entering and leaving the card ----------------------------------------------------

namespace {

// An open card without controls has no group to tell of a card change.
bool HasNoGroupToTell(const ZnCard& card) { return card.GetPointers() == nullptr && card.IsOpen(); }

}  // namespace

bool ZnCard::OpenBackgrounds(bool pre_open, ZnCard* previous_card) {
  if (HasNoGroupToTell(*this)) return true;
  ZnCardPointerWalk walk(this);
  HeldGroups backgrounds(pointers_, true);
  // Most cards have no background: the messages' names are not looked up.
  if (backgrounds.Count() == 0) return true;
  ZnNameRef card_message = pre_open ? ZnNAME("preOpenBackground") : ZnNAME("openBackground");
  ZnNameRef group_message = pre_open ? ZnNAME("preOpenControl") : ZnNAME("openControl");
  uint8_t bit = pre_open ? kZnHandlerBitPreOpenControl : kZnHandlerBitOpenControl;
  for (uint32_t i = 0; i < backgrounds.Count(); ++i) {
    ZnGroup* group = backgrounds.At(i);
    if (group == nullptr || (previous_card != nullptr && previous_card->HasControlId(group->GetId()))) continue;
    if (Failed(SendMessageWithNumber(card_message, static_cast<int32_t>(group->GetId())))) return false;
    group = backgrounds.At(i);
    if (group == nullptr) continue;
    if (Failed(group->SendMessageIfHandled(bit, group_message)) || !group->SendOpenControl(pre_open)) return false;
  }
  return true;
}

bool ZnCard::CloseBackgrounds(ZnCard* next_card) {
  if (HasNoGroupToTell(*this)) return true;
  ZnCardPointerWalk walk(this);
  HeldGroups backgrounds(pointers_, true);
  for (uint32_t i = 0; i < backgrounds.Count(); ++i) {
    ZnGroup* group = backgrounds.At(i);
    if (group == nullptr || (next_card != nullptr && next_card->HasControlId(group->GetId()))) continue;
    uint32_t id = group->GetId();
    if (!group->SendCloseControl() ||
        Failed(group->SendMessageIfHandled(kZnHandlerBitCloseControl, ZnNAME("closeControl"))))
      return false;
    if (Failed(SendMessageWithNumber(ZnNAME("closeBackground"), static_cast<int32_t>(id)))) return false;
  }
  return true;
}

bool ZnCard::OpenGroups(bool pre_open) {
  if (HasNoGroupToTell(*this)) return true;
  ZnCardPointerWalk walk(this);
  HeldGroups groups(pointers_, false);
  if (groups.Count() == 0) return true;
  ZnNameRef message = pre_open ? ZnNAME("preOpenControl") : ZnNAME("openControl");
  uint8_t bit = pre_open ? kZnHandlerBitPreOpenControl : kZnHandlerBitOpenControl;
  for (uint32_t i = 0; i < groups.Count(); ++i) {
    ZnGroup* group = groups.At(i);
    if (group == nullptr) continue;
    if (Failed(group->SendMessageIfHandled(bit, message)) || !group->SendOpenControl(pre_open)) return false;
  }
  return true;
}

bool ZnCard::CloseGroups() {
  if (HasNoGroupToTell(*this)) return true;
  ZnCardPointerWalk walk(this);
  HeldGroups groups(pointers_, false);
  for (uint32_t i = groups.Count(); i > 0; --i) {
    ZnGroup* group = groups.At(i - 1);
    if (group == nullptr) continue;
    if (!group->SendCloseControl() ||
        Failed(group->SendMessageIfHandled(kZnHandlerBitCloseControl, ZnNAME("closeControl"))))
      return false;
  }
  return true;
}
