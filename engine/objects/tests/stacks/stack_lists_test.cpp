// The engine's lists of stacks and cards: window order with floating and
// modal stacks, the top stack, blocking behind modal dialogs, the stacks
// waiting for deletion, accelerators and menu shortcuts, and the recent
// and pushed cards.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dispatch_test_support.h"
#include "objects/card_ref_list.h"
#include "objects/stack_list.h"

namespace {

using objects_test::Logged;
using stacks_test::Name;

ZnWindow FakeWindow(uintptr_t number) { return reinterpret_cast<ZnWindow>(number); }

class StackListsTest : public dispatch_test::DispatchTest {
 protected:
  // A loaded stack, open in the mode.
  ZnStack* Opened(const char* name, uint32_t mode) {
    ZnStack* stack = AddNamed(name);
    stack->SetMode(mode);
    stack->ZnObject::Open();
    return stack;
  }

  static std::vector<std::string> Order() {
    std::vector<std::string> names;
    for (uint32_t n = 1;; ++n) {
      ZnStack* stack = Znopenstacks->GetStackByNumber(n);
      if (stack == nullptr) break;
      names.push_back(Name(stack));
    }
    return names;
  }
};

TEST_F(StackListsTest, FloatingStacksStayAheadOfOrdinaryOnes) {
  for (bool raise : {true, false}) {
    SCOPED_TRACE(raise);
    Znraisepalettes = raise;
    ZnStack* palette = Opened(raise ? "P1" : "P2", kZnWindowModePalette);
    ZnStack* ordinary = Opened(raise ? "A1" : "A2", kZnWindowModeTopLevel);
    ASSERT_TRUE(Znopenstacks->Add(palette));
    ASSERT_TRUE(Znopenstacks->Add(ordinary));
    EXPECT_EQ(Order(), raise ? (std::vector<std::string>{"P1", "A1"}) : (std::vector<std::string>{"A2", "P2"}));
    // The top stack is the front toplevel stack, even behind a palette.
    EXPECT_EQ(Zntopstack.Get(), ordinary);
    Znopenstacks->Remove(palette);
    Znopenstacks->Remove(ordinary);
  }
}

TEST_F(StackListsTest, AModalStackOpenedAfterASheetStaysAhead) {
  ZnStack* sheet = Opened("sheet", kZnWindowModeSheet);
  ZnStack* modal = Opened("modal", kZnWindowModeModal);
  ZnStack* later = Opened("later", kZnWindowModeTopLevel);
  ASSERT_TRUE(Znopenstacks->Add(sheet));
  ASSERT_TRUE(Znopenstacks->Add(modal));
  EXPECT_EQ(Order(), (std::vector<std::string>{"modal", "sheet"}));
  ASSERT_TRUE(Znopenstacks->Add(later));
  EXPECT_EQ(Order(), (std::vector<std::string>{"modal", "sheet", "later"}));
  // A sheet opened after the modal one goes behind it.
  ZnStack* sheet2 = Opened("sheet2", kZnWindowModeSheet);
  ASSERT_TRUE(Znopenstacks->Add(sheet2));
  EXPECT_EQ(Order(), (std::vector<std::string>{"modal", "sheet2", "sheet", "later"}));
  EXPECT_EQ(Zntopstack.Get(), later);
  Znopenstacks->Remove(later);
  // Of the modes from 1 up, the first that a listed stack has.
  EXPECT_EQ(Zntopstack.Get(), modal);
  Held names;
  ASSERT_TRUE(Znopenstacks->GetNames(kZnPropertyShortName, reinterpret_cast<ZnStringRef*>(names.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(names.get())), "modal\nsheet2\nsheet");
}

TEST_F(StackListsTest, MenuAndInternalStacksAreNotCounted) {
  ZnStack* menu = Opened("menu", kZnWindowModeMenu);
  ZnStack* plain = Opened("plain", kZnWindowModeTopLevel);
  ASSERT_TRUE(dispatcher()->AddMenuStack(menu));
  ASSERT_TRUE(Znopenstacks->Add(plain));
  ASSERT_TRUE(Znopenstacks->Add(menu));
  EXPECT_EQ(Znopenstacks->GetStackByNumber(1), nullptr);
  EXPECT_EQ(Znopenstacks->GetStackByNumber(2), plain);
  EXPECT_EQ(Znopenstacks->GetStackByNumber(3), nullptr);
  Held names;
  ASSERT_TRUE(Znopenstacks->GetNames(kZnPropertyShortName, reinterpret_cast<ZnStringRef*>(names.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(names.get())), "plain");
}

TEST_F(StackListsTest, VisibleFloatingStacksComeForwardAgain) {
  Znraisepalettes = false;
  ZnStack* palette = Opened("palette", kZnWindowModePalette);
  ZnStack* ordinary = Opened("ordinary", kZnWindowModeTopLevel);
  palette->SetWindow(FakeWindow(5));
  ASSERT_TRUE(Znopenstacks->Add(palette));
  ASSERT_TRUE(Znopenstacks->Add(ordinary));
  EXPECT_EQ(Order(), (std::vector<std::string>{"ordinary", "palette"}));
  // Not while palettes are not raised.
  EXPECT_EQ(Znopenstacks->RaiseFloatingStacks(ordinary), nullptr);
  Znraisepalettes = true;
  EXPECT_EQ(Znopenstacks->RaiseFloatingStacks(ordinary), FakeWindow(5));
  EXPECT_EQ(Order(), (std::vector<std::string>{"palette", "ordinary"}));
  // A floating stack coming forward asks for nothing.
  EXPECT_EQ(Znopenstacks->RaiseFloatingStacks(palette), nullptr);
}

TEST_F(StackListsTest, AModalStackBlocksTheWindowsBehindIt) {
  ZnStack* behind = Opened("behind", kZnWindowModeTopLevel);
  ZnStack* modal = Opened("modal", kZnWindowModeModal);
  behind->SetWindow(FakeWindow(1));
  modal->SetWindow(FakeWindow(2));
  ASSERT_TRUE(Znopenstacks->Add(behind));
  ASSERT_TRUE(Znopenstacks->Add(modal));
  Znopenstacks->UpdateModalBlocking(nullptr, false);
  EXPECT_NE(behind->GetStackExtraFlags() & kZnStackExtraBlocked, 0u);
  EXPECT_EQ(modal->GetStackExtraFlags() & kZnStackExtraBlocked, 0u);
  // While the modal stack's window is ignored, nothing blocks.
  Znopenstacks->UpdateModalBlocking(FakeWindow(2), true);
  EXPECT_EQ(behind->GetStackExtraFlags() & kZnStackExtraBlocked, 0u);
  Znopenstacks->UpdateModalBlocking(nullptr, false);
  Znopenstacks->Remove(modal);
  Znopenstacks->UpdateModalBlocking(nullptr, false);
  EXPECT_EQ(behind->GetStackExtraFlags() & kZnStackExtraBlocked, 0u);
}

TEST_F(StackListsTest, StacksWaitingForDeletionAndClosingEverything) {
  ZnStack* doomed = AddNamed("doomed");
  doomed->SetFlagBits(true, kZnStackFlagDestroyStack);
  ZnObjectRef held;
  held.Set(doomed);
  // Open, or without "destroystack", a stack stays.
  doomed->Open();
  doomed->ReleaseIfDestroyable();
  EXPECT_TRUE(Zndeletedstacks->IsEmpty());
  doomed->Close();
  path().stack->SetFlagBits(true, kZnStackFlagDestroyStack);
  path().stack->ReleaseIfDestroyable();
  EXPECT_TRUE(Zndeletedstacks->IsEmpty());
  doomed->ReleaseIfDestroyable();
  EXPECT_TRUE(Zndeletedstacks->Contains(doomed));
  Zndeletedstacks->DeletePending();
  EXPECT_TRUE(Zndeletedstacks->IsEmpty());
  EXPECT_EQ(held.Get(), nullptr);
  EXPECT_FALSE(Znlockmessages);

  ZnStack* a = Opened("a", kZnWindowModeTopLevel);
  ZnStack* b = Opened("b", kZnWindowModeTopLevel);
  ASSERT_TRUE(Znopenstacks->Add(a));
  ASSERT_TRUE(Znopenstacks->Add(b));
  Znopenstacks->CloseAll();
  EXPECT_TRUE(Znopenstacks->IsEmpty());
  EXPECT_FALSE(a->IsOpen());
  EXPECT_FALSE(b->IsOpen());
  EXPECT_EQ(Zntopstack.Get(), nullptr);
}

TEST_F(StackListsTest, AcceleratorsAndMenuShortcuts) {
  ZnStack* stack = Opened("keys", kZnWindowModeTopLevel);
  ASSERT_TRUE(Znopenstacks->Add(stack));
  ZnButton* shifted = path().AddButton(stack->GetCurrentCard(), 1010, "shifted",
                                      Logged("on mouseUp\n  put \"A \" after gLog\nend mouseUp\n"));
  ZnButton* question = path().AddButton(stack->GetCurrentCard(), 1011, "question",
                                       Logged("on mouseUp\n  put \"? \" after gLog\nend mouseUp\n"));
  ASSERT_TRUE(Znopenstacks->AddAccelerator(shifted, stack, 'a', kZnModifierShift | kZnModifierCommand));
  ASSERT_TRUE(Znopenstacks->SetAccelerator(question, '?', kZnModifierCommand));
  // The shift state counts for letters, not for "?" (it is part of the
  // character); keys are compared lowered.
  EXPECT_FALSE(Znopenstacks->HandleAccelerator('a', kZnModifierCommand));
  EXPECT_TRUE(Znopenstacks->HandleAccelerator('A', kZnModifierCommand | kZnModifierShift));
  EXPECT_TRUE(Znopenstacks->HandleAccelerator('?', kZnModifierCommand | kZnModifierShift));
  EXPECT_TRUE(Znopenstacks->HandleAccelerator('?', kZnModifierCommand));
  EXPECT_FALSE(Znopenstacks->HandleAccelerator('?', 0));
  EXPECT_EQ(Log(), "A ? ? ");
  EXPECT_EQ(Znopenstacks->GetAcceleratorCount(), 2u);
  Znopenstacks->RemoveAccelerator(question, nullptr);
  EXPECT_FALSE(Znopenstacks->HandleAccelerator('?', kZnModifierCommand));
  EXPECT_EQ(Znopenstacks->GetAcceleratorCount(), 1u);
  // A stack that is not open does not take keys.
  Znopenstacks->Remove(stack);
  ASSERT_TRUE(Znopenstacks->Add(Opened("other", kZnWindowModeTopLevel)));
  EXPECT_FALSE(Znopenstacks->HandleAccelerator('a', kZnModifierCommand | kZnModifierShift));

  ASSERT_TRUE(Znopenstacks->AddMenuShortcut(shifted, 'm'));
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('m'), nullptr);
  ASSERT_TRUE(Znopenstacks->Add(stack));
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('m'), shifted);
  Znopenstacks->RemoveMenuShortcut(shifted);
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('m'), nullptr);
}

class CardListsTest : public StackListsTest {
 protected:
  // A stack of cards named c1 to cN.
  ZnStack* Cards(const char* name, uint32_t count) {
    ZnStack* stack = path().AddStack(name, "");
    for (uint32_t i = 1; i <= count; ++i) {
      ZnCard* card = path().AddCard(stack, stack->NewObjectId(), "");
      card->SetNameFromCString(std::string("c").append(std::to_string(i)).c_str());
    }
    return stack;
  }
  static ZnObject* CardAt(ZnStack* stack, uint32_t index) {
    ZnObject* card = stack->GetCards();
    for (uint32_t i = 1; i < index; ++i) card = static_cast<ZnObject*>(card->Next());
    return card;
  }
  static std::string Names(ZnCardRefList* list, ZnStack* stack = nullptr) {
    Held names;
    EXPECT_TRUE(list->ListCardNames(kZnPropertyShortName, stack, reinterpret_cast<ZnStringRef*>(names.out())));
    return AsciiText(static_cast<ZnStringRef>(names.get()));
  }
};

TEST_F(CardListsTest, TheRecentCardsKeepTheLast32NewestFirst) {
  ZnStack* stack = Cards("many", 40);
  for (uint32_t i = 1; i <= 40; ++i) ASSERT_TRUE(Znrecentcards->Push(CardAt(stack, i)));
  std::string expected;
  for (uint32_t i = 40; i > 8; --i) {
    if (!expected.empty()) expected += '\n';
    expected += 'c';
    expected += std::to_string(i);
  }
  EXPECT_EQ(Names(Znrecentcards), expected);
  EXPECT_EQ(Znrecentcards->GetCount(), 32u);
  // The same card again is not recorded twice; with lockRecent nothing is.
  ASSERT_TRUE(Znrecentcards->Push(CardAt(stack, 40)));
  Znlockrecent = true;
  ASSERT_TRUE(Znrecentcards->Push(CardAt(stack, 1)));
  Znlockrecent = false;
  EXPECT_EQ(Znrecentcards->GetCount(), 32u);
  EXPECT_EQ(Znrecentcards->GetFront(), CardAt(stack, 40));
  // Long ids for any other form, and only the cards of a stack when asked.
  ZnStack* other = Cards("other", 1);
  ASSERT_TRUE(Znrecentcards->Push(CardAt(other, 1)));
  Held ids;
  ASSERT_TRUE(Znrecentcards->ListCardNames(kZnPropertyLongId, other, reinterpret_cast<ZnStringRef*>(ids.out())));
  EXPECT_EQ(AsciiText(static_cast<ZnStringRef>(ids.get())), "card id 1002 of stack \"other\"");
  // Cards of a stack that goes leave the list.
  dispatcher()->RemoveStack(stack);
  delete stack;
  EXPECT_EQ(Names(Znrecentcards), "c1");
}

// Pushes between which nothing went keep every entry; a card that goes
// after them leaves the list at the next push, wherever it stands.
TEST_F(CardListsTest, ACardThatGoesBetweenPushesLeavesTheRecentCards) {
  ZnStack* stack = Cards("gone", 4);
  ZnObject* c1 = CardAt(stack, 1);
  ZnObject* c2 = CardAt(stack, 2);
  ZnObject* c3 = CardAt(stack, 3);
  ZnObject* c4 = CardAt(stack, 4);
  for (ZnObject* card : {c1, c2, c3, c1}) ASSERT_TRUE(Znrecentcards->Push(card));
  EXPECT_EQ(Znrecentcards->GetCount(), 4u);
  stack->RemoveCard(c2);
  delete c2;
  ASSERT_TRUE(Znrecentcards->Push(c4));
  EXPECT_EQ(Names(Znrecentcards), "c4\nc1\nc3\nc1");
  ASSERT_TRUE(Znrecentcards->Push(c3));
  EXPECT_EQ(Znrecentcards->GetCount(), 5u);
  stack->RemoveCard(c3);
  delete c3;
  ASSERT_TRUE(Znrecentcards->Push(c1));
  EXPECT_EQ(Names(Znrecentcards), "c1\nc4\nc1\nc1");
}

TEST_F(CardListsTest, GoingBackAndToTheEnds) {
  ZnStack* stack = Cards("abc", 3);
  for (uint32_t i = 1; i <= 3; ++i) ASSERT_TRUE(Znrecentcards->Push(CardAt(stack, i)));
  EXPECT_EQ(Znrecentcards->GetRelative(0), CardAt(stack, 3));
  EXPECT_EQ(Znrecentcards->GetRelative(-2), CardAt(stack, 1));
  EXPECT_EQ(Znrecentcards->GetRelative(1), CardAt(stack, 1));
  EXPECT_EQ(Znrecentcards->GetOrigin(), CardAt(stack, 1));
  Znrecentcards->GoRelative(-1);
  EXPECT_EQ(stack->GetCurrentCard(), CardAt(stack, 2));
  EXPECT_EQ(Zndefaultstack.Get(), stack);
  Znrecentcards->GoEnd(true);
  EXPECT_EQ(stack->GetCurrentCard(), CardAt(stack, 1));
  // The entry after the first recorded one is the most recent.
  Znrecentcards->GoEnd(false);
  EXPECT_EQ(stack->GetCurrentCard(), CardAt(stack, 3));
  // The origin moves on when its card goes.
  Znrecentcards->RemoveCard(CardAt(stack, 1));
  EXPECT_EQ(Znrecentcards->GetOrigin(), CardAt(stack, 3));
}

TEST_F(CardListsTest, PushedCardsPopNewestFirstThenTheHomeStacksCard) {
  ZnStack* stack = Cards("pushed", 2);
  EXPECT_EQ(Znpushedcards->Pop(), path().card);
  ASSERT_TRUE(Znpushedcards->PushFront(CardAt(stack, 1)));
  ASSERT_TRUE(Znpushedcards->PushFront(CardAt(stack, 2)));
  ASSERT_TRUE(Znpushedcards->PushFront(CardAt(stack, 2)));
  EXPECT_EQ(Znpushedcards->Pop(), CardAt(stack, 2));
  EXPECT_EQ(Znpushedcards->Pop(), CardAt(stack, 2));
  EXPECT_EQ(Znpushedcards->Pop(), CardAt(stack, 1));
  EXPECT_EQ(Znpushedcards->Pop(), path().card);
  EXPECT_EQ(Znpushedcards->GetCount(), 0u);
}

// An entry taken out serves the next card put in, and holds no card
// between the two.
TEST_F(CardListsTest, AnEntryTakenOutServesTheNextCardOnly) {
  ZnStack* stack = Cards("again", 3);
  ZnObject* c1 = CardAt(stack, 1);
  ZnObject* c2 = CardAt(stack, 2);
  ZnObject* c3 = CardAt(stack, 3);
  ASSERT_TRUE(Znpushedcards->PushFront(c1));
  EXPECT_EQ(Znpushedcards->Pop(), c1);
  ASSERT_TRUE(Znpushedcards->PushFront(c2));
  EXPECT_EQ(Znpushedcards->GetCount(), 1u);
  EXPECT_EQ(Znpushedcards->GetFront(), c2);
  EXPECT_EQ(Znpushedcards->GetOrigin(), c2);
  ASSERT_TRUE(Znpushedcards->PushFront(c3));
  EXPECT_EQ(Znpushedcards->Pop(), c3);
  EXPECT_EQ(Znpushedcards->Pop(), c2);
  EXPECT_EQ(Znpushedcards->Pop(), path().card);
  // The recent cards trim an entry at each push past 32 and record the new
  // card in it: the list reads the same as one made of fresh entries.
  for (uint32_t round = 0; round < 20; ++round)
    for (ZnObject* card : {c1, c2, c3}) ASSERT_TRUE(Znrecentcards->Push(card));
  EXPECT_EQ(Znrecentcards->GetCount(), 33u);
  std::string expected;
  for (uint32_t i = 0; i < 32; ++i) expected += std::string(i == 0 ? "" : "\n") + "c" + std::to_string(3 - i % 3);
  EXPECT_EQ(Names(Znrecentcards), expected);
  EXPECT_EQ(Znrecentcards->GetRelative(-31), c2);
}

}  // namespace
