// Going from card to card in a stack: the messages of the change in their
// order (a background both cards show hears nothing), a stack that is not
// open moving silently, the queued visual effects played or dropped by the
// unlock at the end of the change, renumbering cards and showing a run of
// cards.
#include <gtest/gtest.h>

#include <string>

#include "cards_test_support.h"
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card_ref_list.h"
#include "stacks/visual_effect_queue.h"

namespace {

using cards_test::LoggingScript;

const std::initializer_list<const char*> kCardMessages = {"preOpenBackground", "openBackground", "closeBackground",
                                                          "preOpenCard",       "openCard",       "closeCard"};

std::string LastPlayed() {
  ZnStringRef text = nullptr;
  if (!ZnVisualEffectQueueLastPlayed(&text)) return "?";
  std::string played = objects_test::ValueText(text);
  ZnValueRelease(text);
  return played;
}

// An effect as the command queues it, its words read from its name.
void Queue(const char* effect) {
  ZnVisualEffect words;
  ASSERT_TRUE(ZnVisualEffectParse(effect, &words)) << effect;
  ZnVisualEffectRequest request;
  ASSERT_TRUE(ZnStringCreateWithCString(effect, &request.name));
  ASSERT_TRUE(ZnStringCreateWithCString(words.sound.c_str(), &request.sound));
  request.kind = words.kind;
  request.direction = words.direction;
  request.speed = words.speed;
  request.image = words.image;
  ASSERT_TRUE(ZnVisualEffectQueueAdd(request));
  ZnValueRelease(request.name);
  ZnValueRelease(request.sound);
}

class CardChangeTest : public cards_test::CardsTest {
 protected:
  // Cards a (1002), b (2002) and c (3002); a background (1010) on a and b.
  void SetUp() override {
    CardsTest::SetUp();
    a_ = path().card;
    b_ = path().AddCard(path().stack, 2002, LoggingScript("b", kCardMessages));
    c_ = path().AddCard(path().stack, 3002, LoggingScript("c", kCardMessages));
    fixture::SetScript(a_, LoggingScript("a", kCardMessages));
    ZnGroup* shared = path().AddBackground(a_, 1010, "");
    b_->AppendPointer(shared->GetId());
    ZnVisualEffectQueueDiscard();
  }
  void TearDown() override {
    ZnVisualEffectQueueDiscard();
    if (path().stack->IsOpen()) path().stack->Close();
    Znlockscreen = 0;
    CardsTest::TearDown();
  }
  void OpenStack() {
    path().stack->Open();
    ClearLog();
  }
  std::string Order() {
    std::string order;
    ZnObject* card = path().stack->GetCards();
    do {
      order += std::to_string(card->GetId()) + " ";
      card = static_cast<ZnObject*>(card->Next());
    } while (card != path().stack->GetCards());
    return order;
  }

  ZnCard* a_ = nullptr;
  ZnCard* b_ = nullptr;
  ZnCard* c_ = nullptr;
};

TEST_F(CardChangeTest, TheCardsLeftAndEnteredHearTheirMessagesInOrder) {
  OpenStack();
  EXPECT_EQ(path().stack->SetCard(b_, true, false), 1);
  EXPECT_EQ(path().stack->GetCurrentCard(), b_);
  EXPECT_EQ(Log(), "a:closeCard |b:preOpenCard |b:openCard |");
  ClearLog();
  EXPECT_EQ(path().stack->SetCard(c_, true, false), 1);
  EXPECT_EQ(Log(), "b:closeCard |b:closeBackground 1010|c:preOpenCard |c:openCard |");
  ClearLog();
  EXPECT_EQ(path().stack->SetCard(a_, true, false), 1);
  EXPECT_EQ(Log(), "c:closeCard |a:preOpenBackground 1010|a:preOpenCard |a:openBackground 1010|a:openCard |");
  // The card change restores the locks it took.
  EXPECT_EQ(Znlockscreen, 0);
  EXPECT_FALSE(Znlockmessages);
}

TEST_F(CardChangeTest, GoingToTheCurrentCardSendsNothing) {
  OpenStack();
  EXPECT_EQ(path().stack->SetCard(a_, true, false), 1);
  EXPECT_EQ(Log(), "");
}

TEST_F(CardChangeTest, AStackThatIsNotOpenOnlyMoves) {
  EXPECT_EQ(path().stack->SetCard(c_, true, false), 1);
  EXPECT_EQ(path().stack->GetCurrentCard(), c_);
  EXPECT_EQ(Log(), "");
}

TEST_F(CardChangeTest, AFailingCloseCardKeepsTheCard) {
  fixture::SetScript(a_, "on closeCard\n  throw \"no\"\nend closeCard\n");
  a_->ParseScript(false, true);
  OpenStack();
  EXPECT_EQ(path().stack->SetCard(b_, true, false), 0);
  EXPECT_EQ(path().stack->GetCurrentCard(), a_);
  EXPECT_EQ(Log(), "");
  Znexecerrors->Clear();
}

TEST_F(CardChangeTest, QueuedEffectsPlayInOrderWhenTheChangeUnlocksTheScreen) {
  OpenStack();
  Queue("dissolve");
  Queue("wipe left");
  EXPECT_EQ(ZnVisualEffectQueueCount(), 2u);
  path().stack->SetCard(b_, true, false);
  EXPECT_EQ(ZnVisualEffectQueueCount(), 0u);
  EXPECT_EQ(LastPlayed(), "dissolve\nwipe left");
  // Going to the current card plays them too.
  Queue("iris open");
  path().stack->SetCard(b_, true, false);
  EXPECT_EQ(LastPlayed(), "iris open");
}

TEST_F(CardChangeTest, QueuedEffectsAreDroppedUnderALockThatGoesOn) {
  OpenStack();
  Queue("iris close");
  Znlockscreen = 1;
  path().stack->SetCard(c_, true, false);
  EXPECT_EQ(Znlockscreen, 1);
  EXPECT_EQ(ZnVisualEffectQueueCount(), 0u);
  EXPECT_NE(LastPlayed(), "iris close");
  // The messages are still sent.
  EXPECT_EQ(Log(), "a:closeCard |a:closeBackground 1010|c:preOpenCard |c:openCard |");
}

TEST_F(CardChangeTest, OnlyTopLevelStacksRecordTheirCards) {
  OpenStack();
  uint32_t before = Znrecentcards->GetCount();
  path().stack->SetCard(b_, true, false);
  EXPECT_EQ(Znrecentcards->GetCount(), before + 1);
  path().stack->SetCard(c_, false, false);
  EXPECT_EQ(Znrecentcards->GetCount(), before + 1);
}

TEST_F(CardChangeTest, SettingACardNumberMovesItInTheRing) {
  path().stack->SetCardNumber(c_, 0);
  EXPECT_EQ(Order(), "3002 1002 2002 ");
  path().stack->SetCardNumber(c_, 1);
  EXPECT_EQ(Order(), "3002 1002 2002 ");
  path().stack->SetCardNumber(c_, 2);
  EXPECT_EQ(Order(), "1002 3002 2002 ");
  path().stack->SetCardNumber(a_, 99);
  EXPECT_EQ(Order(), "3002 2002 1002 ");
  path().stack->SetCardNumber(a_, 3);
  EXPECT_EQ(Order(), "3002 2002 1002 ");
}

TEST_F(CardChangeTest, ShowingCardsStepsThroughThemAndCountsOnlyMarkedOnesWhenAsked) {
  OpenStack();
  path().stack->ShowCards(2);
  EXPECT_EQ(path().stack->GetCurrentCard(), c_);
  path().stack->ShowCards(0);
  EXPECT_EQ(path().stack->GetCurrentCard(), c_);
  b_->SetFlagBits(true, kZnCardFlagMarked);
  path().stack->SetMarkedCardsOnly();
  ClearLog();
  path().stack->ShowCards(2);
  // b twice round the ring; the filter stays as it was.
  EXPECT_EQ(path().stack->GetCurrentCard(), b_);
  EXPECT_TRUE(path().stack->CardPassesFilter(b_));
  EXPECT_FALSE(path().stack->CardPassesFilter(a_));
  path().stack->ClearMarkedCardsOnly();
  // No marked card: nothing is shown and the walk ends.
  b_->SetFlagBits(false, kZnCardFlagMarked);
  path().stack->SetMarkedCardsOnly();
  path().stack->ShowCards(3);
  EXPECT_EQ(path().stack->GetCurrentCard(), b_);
  path().stack->ClearMarkedCardsOnly();
}

}  // namespace
