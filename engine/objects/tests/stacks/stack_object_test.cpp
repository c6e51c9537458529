// The stack object: its defaults and ids, copies, the order it is
// destroyed in, deletion with its substacks and refusals, pasting, counts,
// lookups and the substack hold.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/pending_messages.h"
#include "objects/deletion_pool.h"
#include "objects/dispatch.h"
#include "stacks_test_support.h"

namespace {

using stacks_test::Child;
using stacks_test::g_destroyed;
using stacks_test::Name;
using stacks_test::Names;
using stacks_test::NewCard;
using stacks_test::NewChild;

// A card that notes when it goes.
struct LoggedCard : ZnCard {
  explicit LoggedCard(const char* name) { SetNameFromCString(name); }
  // The name can still be read here because the ZnCard part is destroyed after this body. Cards
  // write to the same list as the children from NewChild, so one list shows the order between
  // cards, controls and clips.
  ~LoggedCard() override { g_destroyed.push_back(Name(this)); }
};

// The time Clock reports. A test sets it before each step, so names made from the time come out
// the same on each run.
double g_now = 0;
double Clock(void*) { return g_now; }

class StackObjectTest : public stacks_test::StacksTest {
 protected:
  // Takes the test's clock away before the base class tears down, whether or not the test
  // installed one, so Clock does not stay in place for later tests.
  void TearDown() override {
    ZnScreenSetClock(nullptr, nullptr);
    StacksTest::TearDown();
  }
  // The text of the errors gathered so far. They add up within a test, so a test with several
  // refusals clears Znexecerrors between them; otherwise a search could match an earlier error.
  static std::string Errors() { return objects_test::ErrorText(Znexecerrors); }
};

TEST_F(StackObjectTest, ANewStackAndItsIds) {
  ZnStack stack;
  EXPECT_EQ(stack.GetType(), 41u);
  EXPECT_STREQ(stack.GetTypeName(), "stack");
  EXPECT_EQ(stack.GetId(), 1001u);
  EXPECT_EQ(stack.GetFlags(), 0x1200840u);
  EXPECT_EQ(stack.GetRect().width, 256);
  EXPECT_EQ(stack.GetRect().height, 256);
  uint16_t limits[4];
  stack.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  EXPECT_EQ(limits[0], 32);
  EXPECT_EQ(limits[3], 65535);
  EXPECT_EQ(stack.GetDecorations(), 543);
  EXPECT_EQ(stack.GetAppliedOpacity(), 100);
  EXPECT_EQ(stack.GetMode(), 0u);
  EXPECT_EQ(stack.GetTheme(), 21u);
  // The first control added takes 1002, and the stack keeps the last id.
  Child* control = NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "b", 0);
  // The control is made with id 0, meaning it has none yet. By the time it has been added and
  // opened it holds the stack's next id.
  stack.AddControl(control);
  control->Open();
  EXPECT_EQ(control->GetId(), 1002u);
  // The stack's own id is the last one given out, so taking an id changes it: 1001 when new, 1002
  // after the control, 1003 after this call. Code that keeps a stack's id must expect it to move.
  EXPECT_EQ(stack.NewObjectId(), 1003u);
  EXPECT_EQ(stack.GetId(), 1003u);
  control->Close();
  // The mode counts only while the stack is open.
  stack.SetMode(1);
  // The mode set on the closed stack is kept but reads as 0. Opening the stack is enough to bring
  // it out; it is not set again.
  EXPECT_EQ(stack.GetMode(), 0u);
  stack.Open();
  EXPECT_EQ(stack.GetMode(), 1u);
  stack.Close();
}

TEST_F(StackObjectTest, TextTakesPrinterMetricsForPrintingAndForAScalingFullScreen) {
  ZnStack stack;
  EXPECT_FALSE(stack.NeedsScaledFonts());
  struct Case {
    uint32_t mode;
    bool scaled;
  };
  // Only the modes that scale the stack: not 1 (the display's size) nor 5
  // (not scaled).
  const Case cases[] = {{1, false}, {2, true}, {3, true}, {4, true}, {5, false}, {6, true}};
  stack.SetFullScreen(true);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.mode);
    stack.SetFullScreenMode(test.mode);
    EXPECT_EQ(stack.NeedsScaledFonts(), test.scaled);
  }
  // The mode is still 6 from the last case, which does scale, so the false below comes from
  // leaving full screen alone.
  stack.SetFullScreen(false);
  EXPECT_FALSE(stack.NeedsScaledFonts());
  // Formatting for printing is enough by itself: the stack is no longer full screen here.
  stack.SetFlagBits(true, kZnStackFlagFormatForPrinting);
  EXPECT_TRUE(stack.NeedsScaledFonts());
}

TEST_F(StackObjectTest, UnnamedCopiesAreNamedAfterTheSecondTheyWereMadeIn) {
  ZnScreenSetClock(Clock, nullptr);
  ZnStack source;
  std::vector<std::string> names;
  // The fraction is dropped, so the first three times all fall in second 5000. The first copy
  // takes the bare number, the next two add .2 and .3, and second 5001 starts afresh without a
  // suffix.
  for (double now : {5000.2, 5000.5, 5000.9, 5001.0}) {
    g_now = now;
    // Each copy is gone before the next is made. The suffix therefore counts the copies made in
    // that second, not the names still in use.
    ZnStack copy(source);
    names.push_back(Name(&copy));
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Stack 5000", "Stack 5000.2", "Stack 5000.3", "Stack 5001"}));
  // A source that has a name hands it on unchanged, and the clock plays no part.
  source.SetNameFromCString("Named");
  ZnStack named(source);
  EXPECT_EQ(Name(&named), "Named");
}

TEST_F(StackObjectTest, ACopyTakesTheStacksContentsWithTheirIds) {
  ZnStack source;
  source.SetNameFromCString("S");
  source.NewObjectId();
  source.SetRect({0, 0, 300, 200});
  source.SetVerticalScroll(20);
  Held label(MakeString("Label"));
  source.SetLabel(label.get());
  source.SetSizeLimits(50, 60, 700, 800);
  source.SetDecorations(99);
  Held externals(MakeString("ext"));
  source.SetExternals(externals.get());
  Held files(MakeString("A,a.zn"));
  ASSERT_TRUE(source.SetStackFiles(files.get()));
  Held file_name(MakeString("/x/s.zn"));
  source.SetFileName(file_name.get());
  ZnStackLinkColors colors = {{1, 2, 3, 0}, ZnSTR("one"), {}, nullptr, {}, nullptr, true};
  ASSERT_TRUE(source.SetLinkColors(&colors));
  source.SetScriptOnly(true);
  source.AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "ok", 1003));
  // The card refers to control 1003 by its id instead of owning it, so the id has to survive
  // copying for the copied card to find its control.
  source.AppendCard(NewCard("one", 1002, {1003}));
  source.AppendCard(NewCard("two", 1004));
  source.AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "ding", 1005));
  // The source owns this substack and destroys it with itself. It is here to show that the copy
  // goes without it.
  source.AddSubstack(new ZnStack);

  ZnStack copy(source);
  EXPECT_EQ(copy.GetId(), source.GetId());
  // The copy counts on from the source's last id. Starting again at 1001 would bring new objects
  // into conflict with the copied ones, which keep ids 1002 to 1005.
  EXPECT_EQ(copy.NewObjectId(), source.GetId() + 1);
  // The height of 200 set above and the vertical scroll of 20 add up to 220.
  EXPECT_EQ(copy.GetRect().height, 220);
  EXPECT_EQ(AsciiText(copy.GetLabel()), "Label");
  uint16_t limits[4];
  copy.GetSizeLimits(&limits[0], &limits[1], &limits[2], &limits[3]);
  EXPECT_EQ(limits[2], 700);
  EXPECT_EQ(copy.GetDecorations(), 99);
  EXPECT_EQ(AsciiText(copy.GetExternals()), "ext");
  EXPECT_EQ(copy.GetStackFileCount(), 1u);
  ASSERT_NE(copy.GetLinkColors(), nullptr);
  // The copy has a record of its own. With a shared one, a change made through one stack would
  // show in the other.
  EXPECT_NE(copy.GetLinkColors(), source.GetLinkColors());
  EXPECT_EQ(AsciiText(copy.GetLinkColors()->link_name), "one");
  EXPECT_TRUE(copy.IsScriptOnly());
  // No file, no substacks.
  EXPECT_EQ(copy.GetFileName(), nullptr);
  EXPECT_EQ(copy.GetSubstacks(), nullptr);
  // Controls, cards and clips are copies keeping their ids, in order.
  EXPECT_EQ(Names(copy.GetControls()), (std::vector<std::string>{"ok"}));
  EXPECT_NE(copy.GetControls(), source.GetControls());
  EXPECT_EQ(copy.GetControls()->GetId(), 1003u);
  EXPECT_EQ(copy.GetControls()->GetParent(), &copy);
  EXPECT_EQ(Names(copy.GetCards()), (std::vector<std::string>{"one", "two"}));
  // The current card is the copy's own first card, not a pointer back into the source.
  EXPECT_EQ(copy.GetCurrentCard(), copy.GetCards());
  EXPECT_EQ(copy.GetCards()->GetParent(), &copy);
  EXPECT_EQ(copy.GetCards()->GetId(), 1002u);
  EXPECT_EQ(static_cast<ZnCard*>(copy.GetCards())->GetPointers()->GetId(), 1003u);
  // Looking up the id the copied card holds gives the copy's control. Had the lookup led to the
  // source's button, the copy would depend on an object it does not own.
  EXPECT_EQ(copy.FindControlById(kZnObjectTypeButton, 1003, false), copy.GetControls());
  EXPECT_EQ(Names(copy.GetAudioClips()), (std::vector<std::string>{"ding"}));
}

TEST_F(StackObjectTest, AStackGoesWithItsSubstacksFirstThenControlsClipsAndCards) {
  {
    ZnStack stack;
    auto* sub = new ZnStack;
    // Only the control tells when the substack goes, since a plain ZnStack writes nothing to the
    // list.
    sub->AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "sub control", 1002));
    stack.AddSubstack(sub);
    stack.AppendCard(new LoggedCard("card 1"));
    stack.AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "control 1", 1003));
    stack.AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "audio", 1004));
    stack.AppendVideoClip(NewChild(kZnStackFileTagVideoClip, kZnObjectTypeVideoClip, "video", 1005));
    stack.AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "control 2", 1006));
    stack.AppendCard(new LoggedCard("card 2"));
    // The stack is left open on purpose of the scope's end: its destructor runs without a Close
    // before it.
    stack.Open();
  }
  // The objects were added in mixed order: card 1, control 1, audio, video, control 2, card 2.
  // They go grouped by kind, and within a kind in the order they were added, so control 2 goes
  // before card 1.
  EXPECT_EQ(g_destroyed,
            (std::vector<std::string>{"sub control", "control 1", "control 2", "audio", "video", "card 1", "card 2"}));
}

TEST_F(StackObjectTest, AControlGivenToTheStackItselfGoesWithIt) {
  {
    ZnStack stack;
    auto* card = new LoggedCard("card");
    stack.AppendCard(card);
    Child* second = NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "second", 1004);
    stack.AddChild(second, nullptr);
    // The second argument is the child to go in front of, and null means the end. So "first" lands
    // before "second" although it was added later.
    stack.AddChild(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "first", 1003), second);
    // A clip is no control: the stack does not take it.
    Child* clip = NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "clip", 1005);
    stack.AddChild(clip, nullptr);
    // The refused clip still belongs to the caller, which has to delete it.
    delete clip;
    EXPECT_EQ(Names(stack.GetControls()), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(second->GetParent(), &stack);
    // Given again, it stays once; taken away and put on the card, it is
    // one of the stack's controls once, shown by the card.
    stack.AddChild(second, nullptr);
    // One removal is enough to take it off the list, which shows that giving it a second time made
    // no second entry.
    stack.RemoveChild(second);
    EXPECT_EQ(Names(stack.GetControls()), (std::vector<std::string>{"first"}));
    // A control on a card has the card as its parent but is still listed, and owned, by the stack.
    card->AddChild(second, nullptr);
    EXPECT_EQ(Names(stack.GetControls()), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(second->GetParent(), card);
    // Deleting the clip above has already written its name. Clearing the list leaves only what the
    // stack's own destruction writes.
    g_destroyed.clear();
  }
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"first", "second", "card"}));
}

TEST_F(StackObjectTest, AControlTheFixtureAddsToAStackGoesWithIt) {
  ZnStack* other = path().AddStack("other", "");
  // The parent passed here is the stack itself, not a card, so the control must still end up on
  // the stack's list to be freed with it.
  path().AddControl(other, 3003, "");
  ASSERT_NE(other->GetControls(), nullptr);
  EXPECT_EQ(other->GetControls()->GetId(), 3003u);
  EXPECT_EQ(other->GetControls()->GetParent(), other);
}

TEST_F(StackObjectTest, DeletingAMainStackDeletesItsSubstacksFirst) {
  ZnStack* other = path().AddStack("other", "");
  path().AddCard(other, 3002,
                 objects_test::Logged("on deleteStack\n  put \"deleteStack \" after gLog\nend deleteStack\n"));
  ZnStack* sub = path().AddStack("sub", "", other);
  sub->AddControl(NewChild(kZnStackFileTagButton, kZnObjectTypeButton, "in sub", 1002));
  ZnObjectRef other_ref;
  other_ref.Set(other);
  ZnObjectRef sub_ref;
  sub_ref.Set(sub);
  Znstaticdefaultstack.Set(path().stack);
  // The default stack is the one about to be deleted, while the static default is the home stack.
  // The default must not go on naming a deleted stack, and below it reads as the home stack.
  Zndefaultstack.Set(other);

  ASSERT_TRUE(other->Delete());
  EXPECT_EQ(Log(), "deleteStack ");
  // Both have let go of their handles and left the lists; the pool frees
  // them.
  EXPECT_EQ(other_ref.Get(), nullptr);
  EXPECT_EQ(sub_ref.Get(), nullptr);
  EXPECT_FALSE(path().dispatcher->IsStack(other));
  EXPECT_EQ(Zndefaultstack.Get(), path().stack);
  // Until this call the objects still exist, though their handles already read null. After it,
  // neither `other` nor `sub` may be used, and only now does the substack's control write its
  // name.
  ZnDeletionPoolDrain();
  EXPECT_EQ(g_destroyed, (std::vector<std::string>{"in sub"}));
}

TEST_F(StackObjectTest, ASubstackThatRefusesStopsTheDeletion) {
  ZnStack* other = path().AddStack("other", "");
  ZnStack* kept = path().AddStack("kept", "", other);
  kept->SetFlagBits(true, kZnStackFlagCantDelete);
  // The refusal has to come before anything is taken apart: the main stack is still listed
  // afterwards and still has its substack.
  EXPECT_FALSE(other->Delete());
  // The error names the substack that refused, not the stack whose deletion was asked for.
  EXPECT_NE(Errors().find("347,0,0,stack \"kept\" of stack \"other\""), std::string::npos) << Errors();
  EXPECT_TRUE(path().dispatcher->IsStack(other));
  EXPECT_EQ(other->GetSubstacks(), kept);
  // The stack's own "cantdelete" stops it too; its substacks are asked
  // without it.
  Znexecerrors->Clear();
  kept->SetFlagBits(false, kZnStackFlagCantDelete);
  other->SetFlagBits(true, kZnStackFlagCantDelete);
  ZnExecContext context;
  EXPECT_FALSE(other->CheckDeletable(context, true));
  EXPECT_NE(Errors().find("347,0,0,stack \"other\""), std::string::npos) << Errors();
}

TEST_F(StackObjectTest, WhatAStackCannotDelete) {
  ZnExecContext context;
  // The home stack.
  EXPECT_FALSE(path().stack->CheckDeletable(context, true));
  EXPECT_NE(Errors().find("347,0,0,stack \"x\""), std::string::npos) << Errors();
  // A stack whose handler runs.
  Znexecerrors->Clear();
  ZnStack* other = path().AddStack("other", "");
  // Raised by hand to stand for a handler in progress. Each raise is paired with a lower, or the
  // stack would go on refusing and spoil the checks further down.
  other->RaiseRunningHandlers();
  EXPECT_FALSE(other->Delete());
  other->LowerRunningHandlers();
  // A card that refuses refuses for its stack, which adds nothing itself.
  Znexecerrors->Clear();
  ZnCard* card = path().AddCard(other, 3002, "");
  card->RaiseRunningHandlers();
  EXPECT_FALSE(other->CheckDeletable(context, true));
  // One error only: the card has reported the refusal, and a second entry from the stack would
  // hide which object caused it.
  EXPECT_EQ(Znexecerrors->Count(), 1u);
  EXPECT_NE(Errors().find("347,0,0,card id 3002 of stack \"other\""), std::string::npos) << Errors();
  card->LowerRunningHandlers();
  Znexecerrors->Clear();
  // With both counts lowered again the same stack may be deleted, so the refusals came from the
  // running handlers alone.
  EXPECT_TRUE(other->CheckDeletable(context, true));
}

TEST_F(StackObjectTest, APastedStackTakesAFreeName) {
  ZnStack* a = path().AddStack("A", "");
  path().AddStack("Copy of A", "");
  a->SetRect({100, 100, 200, 100});
  Zndefaultstack.Set(a);
  // The test owns the pasted stacks, while Paste also enters them in the dispatcher's list.
  std::vector<std::unique_ptr<ZnStack>> pasted;
  auto paste = [&](const char* name) {
    pasted.push_back(std::make_unique<ZnStack>());
    pasted.back()->SetNameFromCString(name);
    pasted.back()->SetRect({0, 0, 100, 50});
    // The name and size must be set before this call, since Paste works out the free name and the
    // centred position from them.
    pasted.back()->Paste();
    return pasted.back().get();
  };
  ZnStack* copy = paste("A");
  // "A" is taken and so is "Copy of A", so the next name tried carries a number, starting at 2.
  EXPECT_EQ(Name(copy), "Copy (2) of A");
  EXPECT_TRUE(path().dispatcher->IsStack(copy));
  EXPECT_EQ(copy->GetParent(), path().stack);
  EXPECT_TRUE(copy->IsOpen());
  // Centred on the default stack.
  EXPECT_EQ(copy->GetRect().x, 150);
  EXPECT_EQ(copy->GetRect().y, 125);
  EXPECT_EQ(Name(paste("B")), "B");
  // An empty name finds no stack, so an unnamed stack stays unnamed.
  paste("");
  EXPECT_EQ(Name(paste("")), "");
  // The stacks leave the dispatcher's list before the vector destroys them, so that the list is
  // not left pointing at freed stacks.
  for (auto& stack : pasted) path().dispatcher->RemoveStack(stack.get());
}

TEST_F(StackObjectTest, CountingSubstacksCardsBackgroundsClipsAndControls) {
  ZnStack* other = path().AddStack("other", "");
  ZnStack* first = path().AddStack("s1", "", other);
  ZnStack* second = path().AddStack("s2", "", other);
  // Given an object, the count stops at it and so gives its position from 1. Given null, it is the
  // total, as in the calls further down.
  EXPECT_EQ(other->CountObjects(kZnObjectTypeStack, first), 1u);
  EXPECT_EQ(other->CountObjects(kZnObjectTypeStack, second), 2u);
  ZnCard* one = path().AddCard(other, 3002, "");
  ZnCard* two = path().AddCard(other, 3003, "");
  EXPECT_EQ(other->CountObjects(kZnObjectTypeCard, two), 2u);
  two->SetFlagBits(true, 0x8000);
  other->SetStateBits(true, kZnStackStateMarkedCardsOnly);
  // Of the two cards only the one with the flag set above is counted while the stack is limited to
  // marked cards.
  EXPECT_EQ(other->CountObjects(kZnObjectTypeCard, nullptr), 1u);
  other->SetStateBits(false, kZnStackStateMarkedCardsOnly);
  path().AddBackground(one, 3010, "");
  path().AddControl(one, 3011, "");
  path().AddControl(one, 3012, "", kZnObjectTypeField);
  EXPECT_EQ(other->CountObjects(45, nullptr), 1u);
  EXPECT_EQ(other->CountObjects(kZnObjectTypeButton, nullptr), 1u);
  // The background counts as a control here too: with the button and the field it makes 3.
  EXPECT_EQ(other->CountObjects(kZnObjectTypeAnyControl, nullptr), 3u);
  other->AppendAudioClip(NewChild(kZnStackFileTagAudioClip, kZnObjectTypeAudioClip, "a", 3020));
  EXPECT_EQ(other->CountObjects(kZnObjectTypeAudioClip, nullptr), 1u);
  EXPECT_EQ(other->CountObjects(kZnObjectTypeVideoClip, nullptr), 0u);
}

TEST_F(StackObjectTest, StacksAndObjectsAreFoundAcrossTheFamily) {
  ZnStack* other = path().AddStack("other", "");
  ZnStack* first = path().AddStack("s1", "", other);
  ZnStack* second = path().AddStack("s2", "", other);
  Held s2(MakeName("s2"));
  Held number(MakeName("2"));
  Held nowhere(MakeName("nowhere"));
  EXPECT_EQ(first->FindStackByName(s2.get()), second);
  // A number names a substack of the stack itself, else of the first
  // loaded stack that has that many.
  EXPECT_EQ(first->FindSubstackByName(number.get()), nullptr);
  // The stack asked has no substacks, so the search by number moves on to the loaded stacks and
  // finds the second substack of "other".
  EXPECT_EQ(first->FindStackByName(number.get()), second);
  EXPECT_EQ(other->FindSubstackByName(number.get()), second);
  Held x(MakeName("x"));
  EXPECT_EQ(first->FindStackByName(x.get()), path().stack);
  EXPECT_EQ(first->FindStackByName(nowhere.get()), nullptr);
  Held file(MakeString("/data/other.zn"));
  other->SetFileName(file.get());
  Held by_file(MakeName("/data/other.zn"));
  EXPECT_EQ(path().stack->FindStackByName(by_file.get()), other);
  // An object of a sibling substack, or of another loaded stack.
  ZnCard* card = path().AddCard(second, 4002, "");
  fixture::Control* image = path().AddControl(card, 4003, "", kZnObjectTypeImage);
  image->SetNameFromCString("logo");
  EXPECT_EQ(first->FindObjectById(kZnObjectTypeImage, 4003), image);
  EXPECT_EQ(path().stack->FindObjectById(kZnObjectTypeImage, 4003), image);
  Held logo(MakeName("logo"));
  EXPECT_EQ(first->FindObjectByName(kZnObjectTypeImage, logo.get()), image);
  Held id_text(MakeName("4003"));
  // A name made of digits also works as an id: the image is named "logo", yet "4003" finds it.
  EXPECT_EQ(first->FindObjectByName(kZnObjectTypeImage, id_text.get()), image);
  // Id 0 marks an object that has not been given an id, so it must match nothing.
  EXPECT_EQ(first->FindObjectById(kZnObjectTypeImage, 0), nullptr);
  EXPECT_EQ(path().button->FindImageById(4003), image);
}

TEST_F(StackObjectTest, AMainStackWithSubstacksIsHeldOpenAtObjectLevel) {
  ZnStack* other = path().AddStack("other", "");
  other->HoldForSubstacks(false);
  EXPECT_EQ(other->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  ZnStack* sub = path().AddStack("sub", "", other);
  other->HoldForSubstacks(false);
  EXPECT_NE(other->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  // The hold does not count as opening: the flag is set, yet the stack does not report itself
  // open.
  EXPECT_FALSE(other->IsOpen());
  // Losing its last substack releases the hold.
  ASSERT_TRUE(sub->Delete());
  EXPECT_EQ(other->GetStackExtraFlags() & kZnStackExtraSubstackHold, 0u);
  // The open count is back at 0, so taking and releasing the hold balance out.
  EXPECT_EQ(other->GetOpenCount(), 0);
}

TEST_F(StackObjectTest, AScriptOnlyStackGetsItsScriptAndAFirstCard) {
  ZnStack stack;
  Held script(MakeString("on openStack\nend openStack"));
  ASSERT_TRUE(stack.InitScriptOnly(script.get()));
  EXPECT_TRUE(stack.IsScriptOnly());
  EXPECT_EQ(AsciiText(stack.GetScript()), "on openStack\nend openStack");
  ASSERT_NE(stack.GetCards(), nullptr);
  EXPECT_EQ(stack.GetCurrentCard(), stack.GetCards());
  // The first card takes the id after the stack's initial 1001.
  EXPECT_EQ(stack.GetCards()->GetId(), 1002u);
  EXPECT_EQ(stack.GetCards()->GetType(), kZnObjectTypeCard);
  // A stack with cards keeps them.
  ASSERT_TRUE(stack.InitScriptOnly(script.get()));
  // The second call finds a card already there and adds none, so the setup can be repeated.
  EXPECT_EQ(Names(stack.GetCards()).size(), 1u);
}

TEST_F(StackObjectTest, IconifiedStacksAreCounted) {
  // The count is global, so it is set to a known value before the test reads it.
  Zniconifiedstacks = 0;
  ZnStack stack;
  stack.SetIconic(true);
  stack.SetIconic(true);
  // Only a change of state moves the count. If the repeated call counted too, the single
  // SetIconic(false) below would leave it at 1.
  EXPECT_EQ(Zniconifiedstacks, 1);
  EXPECT_TRUE(stack.IsIconic());
  stack.SetIconic(false);
  EXPECT_EQ(Zniconifiedstacks, 0);
}

}  // namespace
