// Going from card to card: the closing messages of the card left, the
// switch, the opening messages of the card entered, in their fixed order.
// Any handler may close the stack or go to another card while the messages
// run, so each step checks again that the stack is still open on the card
// it began with. The screen stays locked from before the first closing
// message until the preOpen messages are done, and "lock messages" is set
// between the preOpen and the open messages, so that redrawing in between
// sends no script messages.
#include "engine/call_extras.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/stack.h"
#include "model/object_message_names.h"
#include "model/rings.h"
#include "script/exec_context_ops.h"
#include "stacks/visual_effect_queue.h"

namespace {

bool Failed(int32_t status) { return status == kZnExecStatusError; }

constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeBrowseOnly = 2;

ZnObject* NextCard(ZnObject* card) { return static_cast<ZnObject*>(card->Next()); }

}  // namespace

int32_t ZnStack::SetCard(ZnObject* card, bool record, bool dynamic_path) {
  // 1. Nothing to say while closing; a stack that is not open only moves.
  if ((GetState() & kZnStackStateClosing) != 0) return 1;
  if (!IsOpen()) {
    current_card_ = card;
    return 1;
  }
  ZnObject* old_card = current_card_;
  ZnCard* leaving = ZnCard::From(old_card);
  ZnCard* entering = ZnCard::From(card);

  // 2. The effects queued play once the screen unlocks; the screen stays
  // locked meanwhile.
  Znlockscreen += 1;
  const bool old_lock_messages = Znlockmessages;
  auto unlock = []() {
    if (Znlockscreen > 0) Znlockscreen -= 1;
  };

  if (card != old_card) {
    // 4. Closing the card left.
    auto still_on_old = [&]() { return IsOpen() && current_card_ == old_card; };
    bool ok = true;
    if (old_card != nullptr) {
      if (leaving != nullptr) ok = leaving->CloseGroups();
      if (ok && still_on_old()) ok = !Failed(old_card->SendMessage(ZnObjectsMessageName(ZnObjectsMessage::kCloseCard)));
      if (ok && still_on_old() && leaving != nullptr) ok = leaving->CloseBackgrounds(entering);
    }
    if (!ok || !still_on_old()) {
      unlock();
      return still_on_old() ? 0 : 1;
    }

    // 5. The switch; effects waiting start from the window as it shows now.
    if (ZnVisualEffectQueueCount() > 0) CaptureEffectImage();
    if (dynamic_path && (GetFlags() & kZnStackFlagDynamicPaths) != 0) ZnSetDynamicCard(card);
    current_card_ = card;
    if (card != nullptr) card->Open();
    if (old_card != nullptr) old_card->Close();
    if (entering != nullptr) entering->SetSize(GetRect().width, static_cast<uint16_t>(GetRect().height + vertical_scroll_));

    // 6. The preOpen messages of the card entered.
    auto still_on_new = [&]() { return IsOpen() && current_card_ == card; };
    ok = true;
    if (entering != nullptr) ok = entering->OpenBackgrounds(true, leaving);
    if (ok && still_on_new() && card != nullptr) ok = !Failed(card->SendMessage(ZnObjectsMessageName(ZnObjectsMessage::kPreOpenCard)));
    if (ok && still_on_new() && entering != nullptr) ok = entering->OpenGroups(true);
    if (!ok || !still_on_new()) {
      unlock();
      if (!still_on_new()) return 1;
      SetStateBits(true, kZnStackStateTitleChanged);
      return 0;
    }

    // 7. Messages stay locked until the open phase; top-level windows
    // record the card among the recent ones.
    Znlockmessages = true;
    if (mode_ == kModeTopLevel || mode_ == kModeBrowseOnly) {
      SetStateBits(true, kZnStackStateTitleChanged);
      if (record && Znrecentcards != nullptr && !Znrecentcards->Push(card)) ZnExecDropPendingError();
    }
  }

  // 8. The queued effects play when this unlock frees the screen; under a
  // lock that goes on they are dropped.
  unlock();
  if (Znlockscreen == 0) {
    RunVisualEffects();
    Znlockmessages = old_lock_messages;
    if (card == old_card) return 1;
  } else {
    ZnVisualEffectQueueDiscard();
    DropVisualEffects();
    Znlockmessages = old_lock_messages;
    if (card == old_card) return 1;
  }

  // 9. The open messages of the card entered.
  auto still_on_new = [&]() { return IsOpen() && current_card_ == card; };
  bool ok = true;
  if (entering != nullptr) ok = entering->OpenBackgrounds(false, leaving);
  if (ok && still_on_new() && card != nullptr) ok = !Failed(card->SendMessage(ZnObjectsMessageName(ZnObjectsMessage::kOpenCard)));
  if (ok && still_on_new() && entering != nullptr) ok = entering->OpenGroups(false);
  if (!ok) return still_on_new() ? 0 : 1;
  return 1;
}

void ZnStack::SetCardNumber(ZnObject* card, int32_t n) {
  if (!ZnRingHolds(cards_, card)) return;
  card->RemoveFrom(cards_);
  if (cards_ == nullptr) {
    card->AppendTo(cards_);
  } else if (n <= 1) {
    card->PushFront(cards_);
  } else {
    // After the (n - 1)-th card, or after the last one.
    ZnObject* after = cards_;
    for (int32_t i = 2; i < n && NextCard(after) != cards_; ++i) after = NextCard(after);
    if (NextCard(after) == cards_) {
      card->AppendTo(cards_);
    } else {
      card->InsertBefore(NextCard(after));
    }
  }
  SetStateBits(true, kZnStackStateTitleChanged);
}

void ZnStack::ShowCards(uint32_t count) {
  if (count == 0 || cards_ == nullptr) return;
  // The card lookups see every card meanwhile; the marked-only filter as
  // it was decides which cards are shown.
  const bool marked_only = (GetState() & kZnStackStateMarkedCardsOnly) != 0;
  const uint32_t filter = background_filter_;
  ClearMarkedCardsOnly();
  background_filter_ = 0;
  ZnObject* card = current_card_ != nullptr ? current_card_ : cards_;
  auto passes = [&](ZnObject* candidate) { return !marked_only || (candidate->GetFlags() & kZnCardFlagMarked) != 0; };
  // Without a card to show the steps would never end.
  if (ZnRingFirst(cards_, passes) != nullptr) {
    for (uint32_t shown = 0; shown < count && cards_ != nullptr;) {
      card = NextCard(card);
      if (!passes(card)) continue;
      SetCard(card, true, false);
      shown += 1;
      // A handler that deleted the card ends the walk.
      if (!ZnRingHolds(cards_, card)) break;
    }
  }
  if (marked_only) SetMarkedCardsOnly();
  background_filter_ = filter;
}
