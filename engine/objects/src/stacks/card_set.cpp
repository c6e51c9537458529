// Adding and deleting cards: a new card goes after the current one and the
// stack goes to it; a card that leaves takes the stack to the next card
// first, and a stack never stays without a card (a fresh one is made from
// the template card). The recent and pushed cards forget a card that left.
#include "engine/engine_globals.h"
#include <new>

#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "objects/stack_children.h"
#include "model/object_message_names.h"
#include "model/rings.h"
#include "script/exec_context_ops.h"

namespace {

ZnObject* NextCard(ZnObject* card) { return static_cast<ZnObject*>(card->Next()); }

}  // namespace

// A card like the template card (a plain card of the card class while the
// engine has no template), with no id yet.
ZnCard* ZnStack::CardLikeTemplate() {
  if (const ZnCard* model = ZnCard::From(Zntemplates[kZnTemplateCard])) return new (std::nothrow) ZnCard(*model);
  const ZnStackChildClass* card_class = ZnStackFindChildClassByType(kZnObjectTypeCard);
  return card_class == nullptr ? nullptr : ZnCard::From(card_class->create());
}

void ZnStack::AddCard(ZnObject* card) {
  card->SetParent(this);
  if (cards_ == nullptr) {
    card->AppendTo(cards_);
    current_card_ = card;
  } else {
    ZnObject* after = current_card_ != nullptr ? current_card_ : cards_;
    if (NextCard(after) == cards_) {
      card->AppendTo(cards_);
    } else {
      card->InsertBefore(NextCard(after));
    }
    SetCard(card, true, false);
  }
  card->SendMessage(ZnObjectsMessageName(ZnObjectsMessage::kNewCard));
}

ZnCard* ZnStack::NewCardFromTemplate(bool share_backgrounds) {
  ZnCard* card = CardLikeTemplate();
  if (card == nullptr) return nullptr;
  // A new card shows the backgrounds of the card it is made on.
  ZnCard* current = ZnCard::From(current_card_);
  if (share_backgrounds && current != nullptr) {
    ZnCardPointerWalk walk(current);
    ZnRingEach(current->GetPointers(), [&](ZnObjectPtr* pointer) {
      ZnControl* control = pointer->GetObject();
      if (control != nullptr && ZnGroupIsBackground(control) && card->AppendPointer(control->GetId()) == nullptr)
        ZnExecDropPendingError();
      return true;
    });
  }
  card->SetId(NewObjectId());
  AddCard(card);
  return card;
}

void ZnStack::DeleteCard(ZnObject* card) {
  if (!ZnRingHolds(cards_, card)) return;
  if ((GetState() & kZnStackStateClosing) != 0) {
    if (current_card_ == card) current_card_ = NextCard(card) == card ? nullptr : NextCard(card);
    card->RemoveFrom(cards_);
    if (cards_ == nullptr) {
      ZnCard* fresh = CardLikeTemplate();
      if (fresh != nullptr) {
        fresh->SetId(NewObjectId());
        AppendCard(fresh);
        current_card_ = fresh;
      }
    }
  } else {
    if (current_card_ == card) {
      SetCard(NextCard(card), true, false);
      // The go failed, or this is the only card: a fresh card takes its
      // place.
      if (current_card_ == card) {
        ZnCard* fresh = CardLikeTemplate();
        if (fresh != nullptr) {
          fresh->SetId(NewObjectId());
          AppendCard(fresh);
          SetCard(fresh, true, false);
        }
      }
    }
    if (current_card_ == card) current_card_ = NextCard(card) == card ? nullptr : NextCard(card);
    card->RemoveFrom(cards_);
    SetStateBits(true, kZnStackStateTitleChanged);
  }
  if (Znrecentcards != nullptr) Znrecentcards->RemoveCard(card);
  if (Znpushedcards != nullptr) Znpushedcards->RemoveCard(card);
}
