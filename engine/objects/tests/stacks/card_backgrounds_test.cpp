// Backgrounds: one background shared by two cards, one background on each
// card alone, a plain group and nested groups; the messages of entering and
// leaving cards in the order a change of cards sends them, and a message
// offered to the backgrounds of a card on its way to the stack.
#include <gtest/gtest.h>

#include <string>

#include "cards_test_support.h"

namespace {

using cards_test::LoggingScript;
using objects_test::Logged;

// A new script for an object whose script may have been parsed already.
void Rescript(ZnObject* object, const std::string& script) {
  fixture::SetScript(object, script);
  object->ParseScript(false, true);
}

const std::initializer_list<const char*> kCardMessages = {"preOpenBackground", "openBackground", "closeBackground",
                                                          "preOpenCard",       "openCard",       "closeCard"};
const std::initializer_list<const char*> kGroupMessages = {"preOpenControl", "openControl", "closeControl"};

class CardBackgroundsTest : public cards_test::CardsTest {
 protected:
  // Card a (1002): shared (1010, holding nested 1011, holding 1012), only_a
  // (1020) and the plain group plain (1030). Card b (2002): shared and only_b
  // (2020).
  void SetUp() override {
    CardsTest::SetUp();
    a_ = path().card;
    b_ = path().AddCard(path().stack, 2002, "");
    fixture::SetScript(a_, LoggingScript("a", kCardMessages));
    fixture::SetScript(b_, LoggingScript("b", kCardMessages));
    shared_ = path().AddBackground(a_, 1010, LoggingScript("shared", kGroupMessages));
    b_->AppendPointer(shared_->GetId());
    nested_ = path().AddGroup(shared_, 1011, LoggingScript("nested", kGroupMessages));
    inner_ = path().AddGroup(nested_, 1012, LoggingScript("inner", kGroupMessages));
    only_a_ = path().AddBackground(a_, 1020, LoggingScript("only_a", kGroupMessages));
    plain_ = path().AddGroup(a_, 1030, LoggingScript("plain", kGroupMessages));
    only_b_ = path().AddBackground(b_, 2020, LoggingScript("only_b", kGroupMessages));
  }

  // The messages of a change of cards, in the order the stack sends them:
  // the old card's groups, "closeCard", its backgrounds that the new card
  // does not show; then the new card's backgrounds that the old one did not
  // show, "preOpenCard", its groups; and the same again in the open form.
  static bool Change(ZnCard* from, ZnCard* to) {
    if (from != nullptr) {
      if (!from->CloseGroups() || from->SendMessage(ZnNAME("closeCard")) == kZnExecStatusError ||
          !from->CloseBackgrounds(to))
        return false;
    }
    return to->OpenBackgrounds(true, from) && to->SendMessage(ZnNAME("preOpenCard")) != kZnExecStatusError &&
           to->OpenGroups(true) && to->OpenBackgrounds(false, from) &&
           to->SendMessage(ZnNAME("openCard")) != kZnExecStatusError && to->OpenGroups(false);
  }

  ZnCard* a_ = nullptr;
  ZnCard* b_ = nullptr;
  ZnGroup* shared_ = nullptr;
  ZnGroup* nested_ = nullptr;
  ZnGroup* inner_ = nullptr;
  ZnGroup* only_a_ = nullptr;
  ZnGroup* only_b_ = nullptr;
  ZnGroup* plain_ = nullptr;
};

TEST_F(CardBackgroundsTest, ABackgroundSharedByBothCardsHearsNothingWhenTheCardChanges) {
  ASSERT_TRUE(Change(a_, b_));
  EXPECT_EQ(Log(),
            "plain:closeControl |a:closeCard |only_a:closeControl |a:closeBackground 1020|"
            "b:preOpenBackground 2020|only_b:preOpenControl |b:preOpenCard |"
            "b:openBackground 2020|only_b:openControl |b:openCard |");
  ClearLog();
  ASSERT_TRUE(Change(b_, a_));
  EXPECT_EQ(Log(),
            "b:closeCard |only_b:closeControl |b:closeBackground 2020|"
            "a:preOpenBackground 1020|only_a:preOpenControl |a:preOpenCard |plain:preOpenControl |"
            "a:openBackground 1020|only_a:openControl |a:openCard |plain:openControl |");
}

TEST_F(CardBackgroundsTest, EnteringAndLeavingEveryBackgroundReachesTheNestedGroups) {
  ASSERT_TRUE(a_->OpenBackgrounds(false, nullptr));
  // Layer order; nested groups depth first after their group.
  EXPECT_EQ(Log(),
            "a:openBackground 1010|shared:openControl |nested:openControl |inner:openControl |"
            "a:openBackground 1020|only_a:openControl |");
  ClearLog();
  ASSERT_TRUE(a_->CloseBackgrounds(nullptr));
  // The innermost groups first, then the background, then the card.
  EXPECT_EQ(Log(),
            "inner:closeControl |nested:closeControl |shared:closeControl |a:closeBackground 1010|"
            "only_a:closeControl |a:closeBackground 1020|");
  // A card without backgrounds sends nothing.
  ClearLog();
  ZnCard* bare = path().AddCard(path().stack, 3002, LoggingScript("bare", kCardMessages));
  EXPECT_TRUE(bare->OpenBackgrounds(true, a_));
  EXPECT_TRUE(bare->CloseBackgrounds(a_));
  EXPECT_EQ(Log(), "");
}

TEST_F(CardBackgroundsTest, ControlMessagesGoOnlyToGroupsThatHandleThem) {
  Rescript(shared_, "-- no handlers");
  Rescript(nested_, LoggingScript("nested", {"openControl"}));
  Rescript(inner_, "-- no handlers");
  ASSERT_TRUE(a_->OpenBackgrounds(true, nullptr));
  // Not even to the card: "preOpenControl" would have reached it through
  // the shared background's parent had it been sent to the group.
  EXPECT_EQ(Log(), "a:preOpenBackground 1010|a:preOpenBackground 1020|only_a:preOpenControl |");
  ClearLog();
  ASSERT_TRUE(a_->OpenBackgrounds(false, nullptr));
  EXPECT_EQ(Log(), "a:openBackground 1010|nested:openControl |a:openBackground 1020|only_a:openControl |");
}

TEST_F(CardBackgroundsTest, AMessageThatEndsInAnErrorStopsTheWalk) {
  Rescript(nested_, Logged("on openControl\n  put \"nested \" after gLog\n  put 1 / \"x\" into y\n"
                                     "end openControl\n"));
  EXPECT_FALSE(a_->OpenBackgrounds(false, nullptr));
  EXPECT_EQ(Log(), "a:openBackground 1010|shared:openControl |nested ");
  ClearLog();
  Znexecerrors->Clear();
  Rescript(b_, Logged("on closeBackground\n  get 1 / \"x\"\nend closeBackground\n"));
  EXPECT_FALSE(b_->CloseBackgrounds(a_));
  EXPECT_EQ(Log(), "only_b:closeControl |");
  ClearLog();
  Rescript(plain_, Logged("on closeControl\n  get 1 / \"x\"\nend closeControl\n"));
  EXPECT_FALSE(a_->CloseGroups());
  Znexecerrors->Clear();
}

// A mouseUp handler that logs the station and passes the message on ('p')
// or handles it ('h').
std::string Station(char how, const char* station) {
  std::string script = "on mouseUp\n  put \"" + std::string(station) + " \" after gLog\n";
  if (how == 'p') script += "  pass mouseUp\n";
  return Logged(script + "end mouseUp\n");
}

TEST_F(CardBackgroundsTest, ACardOffersAMessageToItsBackgroundsFromTheTopLayerDown) {
  Rescript(a_, Station('p', "a"));
  Rescript(shared_, Station('p', "shared"));
  Rescript(only_a_, Station('p', "only_a"));
  Rescript(plain_, Station('p', "plain"));
  Rescript(path().stack, Station('p', "stack"));
  // From the card's own button: every background, the top one first; the
  // plain group is not a background.
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(Log(), "a only_a shared stack ");
  // From a member of a background: that background is not asked again.
  ClearLog();
  fixture::Control* member = path().AddControl(inner_, 1013, Station('p', "member"));
  EXPECT_EQ(Send(member, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(Log(), "member shared a only_a stack ");
  // A background that handles it ends the walk there.
  ClearLog();
  Rescript(only_a_, Station('h', "only_a"));
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "a only_a ");
  // Passed by a background and handled by nobody after it: passed.
  ClearLog();
  Rescript(a_, "-- no handlers");
  Rescript(only_a_, "-- no handlers");
  Rescript(path().stack, "-- no handlers");
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(Log(), "shared ");
  // Without passing the card's script is all.
  ClearLog();
  Rescript(a_, Station('p', "a"));
  EXPECT_EQ(a_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, nullptr), kZnExecStatusPass);
  EXPECT_EQ(Log(), "a ");
}

TEST_F(CardBackgroundsTest, ACardWhoseHandlerFailsIsTheErrorObject) {
  Rescript(a_, "on mouseUp\n  get 1 / \"x\"\nend mouseUp\n");
  Znerrorobject.Set(nullptr);
  EXPECT_EQ(a_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, path().button), kZnExecStatusError);
  EXPECT_EQ(Znerrorobject.Get(), a_);
  Znexecerrors->Clear();
}

TEST_F(CardBackgroundsTest, ANewIdFollowsTheControlOntoEveryCardThatShowsIt) {
  ZnExecContext context;
  shared_->SetId(context, 5000);
  path().button->SetId(context, 5001);
  ASSERT_EQ(context.status, kZnExecStatusNormal);
  // Each card resolves its pointers anew: none lost its controls.
  for (ZnCard* card : {a_, b_}) {
    card->ResolvePointers();
    EXPECT_FALSE(card->HasControlId(1010));
    EXPECT_TRUE(card->HasControl(shared_));
  }
  EXPECT_TRUE(a_->HasControl(path().button));
  EXPECT_EQ(a_->FindControlById(kZnObjectTypeGroup, 5000, kZnLayerNone), shared_);
  EXPECT_EQ(b_->FindControlById(kZnObjectTypeGroup, 5000, kZnLayerNone), shared_);
}

TEST_F(CardBackgroundsTest, StoredCardsMarkTheSharedBackground) {
  // Read from a file, a background on two cards and one on no card are
  // shared; a group on one card is not.
  const uint32_t kShared = kZnGroupFlagShared;
  for (ZnGroup* group : {shared_, only_a_, only_b_, plain_}) group->SetFlagBits(false, kShared);
  only_a_->SetFlagBits(true, kZnGroupFlagNotBackground);
  a_->RemoveControl(only_a_, false);
  // The fixture's button is a double without a record of its own.
  path().DeleteControl(path().button);
  std::unique_ptr<ZnStack> back = stacks_test::LoadStack(stacks_test::SaveStack(*path().stack, 8100), 8100);
  ASSERT_NE(back, nullptr);
  ZnStackMarkSharedGroups(back.get());
  auto* read_a = static_cast<ZnCard*>(back->GetCards());
  ZnControl* read_shared = read_a->GetPointers()->GetObject();
  ASSERT_NE(read_shared, nullptr);
  EXPECT_EQ(read_shared->GetId(), 1010u);
  EXPECT_EQ(ZnGroup::From(read_shared)->GetChildren()->GetId(), 1011u);
  std::vector<uint32_t> shared;
  ZnObject* control = back->GetControls();
  do {
    if ((control->GetFlags() & kShared) != 0) shared.push_back(control->GetId());
    control = static_cast<ZnObject*>(control->Next());
  } while (control != back->GetControls());
  // only_b is a background: loading a background makes it shared.
  EXPECT_EQ(shared, (std::vector<uint32_t>{1010, 1020, 2020}));
}

}  // namespace
