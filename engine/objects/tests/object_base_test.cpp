// The base object: its defaults, opening and closing, copies, flag words
// and colours, and the walk of the tree with visitors.
#include <string>
#include <vector>

#include "objects/object_visitor.h"
#include "objects/text_block.h"
#include "objects_test_support.h"

namespace {

using objects_test::ObjectsTest;

// Checks the base object through two kinds of subject: the ready tree of path(), in which the
// stack holds card 1002 and the card holds button 1003, and local fixture::Control objects, which
// start without an owner. Tests that depend on owners, ids or cards use the tree, and the loose
// controls show what an object does on its own. Several tests also read or set process-wide state
// such as Znobjectgeneration, Znpropertieschanged, Zndefaultstack and Znfrontscripts, so the order
// of the steps inside a test matters.
class ObjectBaseTest : public ObjectsTest {};

TEST_F(ObjectBaseTest, ANewObjectHasTheDefaults) {
  fixture::Control object;
  EXPECT_EQ(object.GetFlags(), 0x960u);
  EXPECT_TRUE(object.IsVisible(false));
  EXPECT_EQ(object.GetBorderWidth(), 2);
  EXPECT_EQ(object.GetShadowOffset(), 4);
  EXPECT_EQ(object.GetInk(), 3);
  EXPECT_EQ(object.GetOpacity(), 100);
  EXPECT_EQ(object.GetId(), 0u);
  EXPECT_TRUE(ZnNameIsEmpty(object.GetName()));
  EXPECT_EQ(ZnStringGetLength(object.GetScript()), 0u);
  EXPECT_EQ(ZnStringGetLength(object.GetTooltip()), 0u);
  EXPECT_EQ(object.GetState(), 0u);
  EXPECT_EQ(object.GetHandlerList(), nullptr);
  EXPECT_EQ(object.GetVersionNeeded(), 2400u);
  ASSERT_NE(object.GetHandle(), nullptr);
  EXPECT_EQ(object.GetHandle()->count, 1u);
  EXPECT_EQ(object.GetPool(), Zncurrentpool);
  // The base class is of type 0.
  struct Plain : ZnObject {
    // Only VisitSelf is defined here, so the type 0 read below is the answer of ZnObject itself
    // and not of a fixture class.
    bool VisitSelf(ZnObjectVisitor& visitor) override { return visitor.OnObject(this); }
  } base;
  EXPECT_EQ(base.GetType(), 0u);
}

TEST_F(ObjectBaseTest, OpeningCountsAndTheIdComesAtTheFirstOpen) {
  // Created with id 0, so that an id can only come from opening it.
  fixture::Control* fresh = path().AddControl(path().card, 0, "");
  // A close without an open must not take the count below 0; otherwise the next Open would leave
  // the object closed.
  fresh->Close();
  EXPECT_EQ(fresh->GetOpenCount(), 0);
  fresh->Open();
  uint32_t id = fresh->GetId();
  EXPECT_NE(id, 0u);
  fresh->Open();
  // The count has gone 0, 1, 2 and is now 1, so one close after two opens leaves the object open.
  // The second open must not issue another id either.
  fresh->Close();
  EXPECT_TRUE(fresh->IsOpen());
  EXPECT_EQ(fresh->GetId(), id);
  fresh->Close();
  EXPECT_FALSE(fresh->IsOpen());
  // Without a live owner no id is given.
  fixture::Control orphan;
  orphan.Open();
  EXPECT_EQ(orphan.GetId(), 0u);
  orphan.Close();
}

TEST_F(ObjectBaseTest, ClosingDropsTheParsedScript) {
  fixture::SetScript(path().button, "on mouseUp\nend mouseUp\n");
  // The object has to be open first: it is the close that brings the count back to 0 that throws
  // the handler list away.
  path().button->Open();
  ASSERT_TRUE(path().button->ParseScript(false, false));
  EXPECT_NE(path().button->GetHandlerList(), nullptr);
  path().button->Close();
  EXPECT_EQ(path().button->GetHandlerList(), nullptr);
}

TEST_F(ObjectBaseTest, ACopyKeepsTheLookButNotTheIdentity) {
  fixture::Control* source = path().button;
  source->SetNameFromCString("OK");
  fixture::SetScript(source, "on mouseUp\nend mouseUp\n");
  ASSERT_TRUE(source->ParseScript(false, false));
  source->SetRect({10, 20, 30, 40});
  // The source is selected here, parsed above and opened below, so that the checks on the copy can
  // tell state that is left behind from state that was never there.
  source->Select();
  ASSERT_TRUE(source->SetColor(3, {0x1100, 0x2200, 0x3300, 0}, nullptr));
  ASSERT_TRUE(source->SetPatternId(1, 77));
  Held font(MakeName("Courier"));
  ASSERT_TRUE(source->SetTextAttributes(static_cast<ZnNameRef>(font.get()), 0, 12,
                                        kZnObjectTextFontSet | kZnObjectTextSizeSet));
  ASSERT_TRUE(source->SetBehaviorReference(1005, static_cast<ZnNameRef>(font.get())));
  source->Open();

  fixture::Control copy(*source);
  EXPECT_EQ(copy.GetId(), 0u);
  EXPECT_EQ(copy.GetHandlerList(), nullptr);
  EXPECT_EQ(copy.GetState() & kZnObjectStateSelected, 0u);
  EXPECT_FALSE(copy.IsOpen());
  // The owner does carry over, although id, selection, open count and parsed handlers do not. Only
  // the script text is copied, so the copy has to be parsed again before it has handlers.
  EXPECT_EQ(copy.GetParent(), path().card);
  EXPECT_TRUE(copy.HasName(source->GetName()));
  // The rectangle is given as x, y, width, height, so {10, 20, 30, 40} has the width 30.
  EXPECT_EQ(copy.GetRect().width, 30);
  EXPECT_EQ(copy.GetScript(), source->GetScript());
  ZnColor color;
  ASSERT_TRUE(copy.GetColor(3, &color));
  EXPECT_EQ(color.green, 0x2200);
  // Only colour 3 was set on the source. An index without a colour of its own answers false, so
  // the result says whether the out value may be used.
  EXPECT_FALSE(copy.GetColor(2, &color));
  uint32_t pattern = 0;
  ASSERT_TRUE(copy.GetPatternId(1, &pattern));
  EXPECT_EQ(pattern, 77u);
  ASSERT_NE(copy.GetTextAttributes(), nullptr);
  EXPECT_EQ(copy.GetTextAttributes()->size, 12);
  EXPECT_EQ(copy.GetTextAttributeFlags(), kZnObjectTextFontSet | kZnObjectTextSizeSet);
  ASSERT_NE(copy.GetBehaviorUse(), nullptr);
  // Each object needs its own record of using the behavior, while both records lead to the same
  // behavior id, 1005.
  EXPECT_NE(copy.GetBehaviorUse(), source->GetBehaviorUse());
  EXPECT_EQ(copy.GetParentScript()->GetId(), 1005u);
  EXPECT_NE(copy.GetHandle(), source->GetHandle());
  source->Close();
}

TEST_F(ObjectBaseTest, AnOrphanCopyBelongsToTheDefaultStack) {
  fixture::Control orphan;
  // The default stack has to be set before the copy is made, because the copy constructor takes it
  // as the owner when the source has none.
  Zndefaultstack.Set(path().stack);
  fixture::Control copy(orphan);
  EXPECT_EQ(copy.GetParent(), path().stack);
}

TEST_F(ObjectBaseTest, TheArrangementMovesOnWhenAnObjectGoesOrTakesAnotherIdOrOwner) {
  fixture::Control parent;
  // On the heap, because the test deletes it while the parent still lives and compares the counter
  // on both sides of that.
  auto* child = new fixture::Control();
  // The counter is only compared with an earlier reading, never with a fixed number: other objects
  // move it too, and one change may raise it by more than one.
  uint64_t before = Znobjectgeneration;
  child->SetParent(&parent);
  EXPECT_GT(Znobjectgeneration, before);
  // The same owner again, or the same id, changes nothing.
  before = Znobjectgeneration;
  child->SetParent(&parent);
  child->SetId(child->GetId());
  EXPECT_EQ(Znobjectgeneration, before);
  child->SetId(2001);
  EXPECT_GT(Znobjectgeneration, before);
  before = Znobjectgeneration;
  delete child;
  EXPECT_GT(Znobjectgeneration, before);
}

TEST_F(ObjectBaseTest, FlagChangesSayWhetherABitChanged) {
  fixture::Control object;
  EXPECT_TRUE(object.ChangeFlags(true, kZnObjectFlagDisabled));
  EXPECT_FALSE(object.ChangeFlags(true, kZnObjectFlagDisabled));
  EXPECT_TRUE(object.IsDisabled());
  // With several bits in the mask, one answer covers them all. Disabled was set above and visible
  // is a default, so both are cleared here.
  EXPECT_TRUE(object.ChangeFlags(false, kZnObjectFlagDisabled | kZnObjectFlagVisible));
  EXPECT_FALSE(object.IsVisible(false));
  EXPECT_TRUE(object.ChangeStateBits(true, kZnObjectStateFocused));
  // This bit was not set, so clearing it changes nothing and the answer is false.
  EXPECT_FALSE(object.ChangeExtraFlags(false, kZnObjectExtraCantSelect));
  // The stored bit has the opposite sense: false sets kZnObjectStateNoMessages.
  object.SetReceivesMessages(false);
  EXPECT_NE(object.GetState() & kZnObjectStateNoMessages, 0u);
}

TEST_F(ObjectBaseTest, VisibilityAndSelectabilityLookAtTheEnclosingGroups) {
  ZnGroup* group = path().AddGroup(path().card, 1020, "");
  fixture::Control* inner = path().AddControl(group, 1021, "");
  EXPECT_TRUE(inner->IsVisible(true));
  group->SetFlagBits(false, kZnObjectFlagVisible);
  // The argument decides whether the owners count: false asks about the object's own flag alone,
  // so a control in a hidden group still answers true.
  EXPECT_TRUE(inner->IsVisible(false));
  EXPECT_FALSE(inner->IsVisible(true));
  EXPECT_TRUE(inner->CanSelect(true));
  // The flag is put on the card, two levels above the control, so the check has to go on past the
  // group to find it.
  path().card->SetExtraFlagBits(true, kZnObjectExtraCantSelect);
  EXPECT_TRUE(inner->CanSelect(false));
  EXPECT_FALSE(inner->CanSelect(true));
}

TEST_F(ObjectBaseTest, FocusNeedsTraversalVisibilityAndTheObjectEnabled) {
  fixture::Control object;
  EXPECT_FALSE(object.FocusNext(0));
  object.SetFlagBits(true, kZnObjectFlagTraversalOn);
  EXPECT_TRUE(object.FocusNext(0));
  EXPECT_TRUE(object.FocusPrevious(0));
  // From here each condition is broken alone. An object that already has the focus declines it,
  // and the bit is cleared again so that the disabled flag is the only reason for the last
  // refusal.
  object.SetStateBits(true, kZnObjectStateFocused);
  EXPECT_FALSE(object.FocusNext(0));
  object.SetStateBits(false, kZnObjectStateFocused);
  object.SetFlagBits(true, kZnObjectFlagDisabled);
  EXPECT_FALSE(object.FocusNext(0));
}

TEST_F(ObjectBaseTest, OnlyWatchedObjectsNoteTheirChanges) {
  fixture::Control object;
  object.NotePropertyChanged(kZnPropertyName);
  EXPECT_FALSE(Znpropertieschanged);
  object.SetWatchBits(kZnObjectWatched);
  // Even a watched object does not raise the flag for this property. The check must come before
  // the change of name, which sets the global flag for the rest of the test.
  object.NotePropertyChanged(kZnPropertyCustomPropertySet);
  EXPECT_FALSE(Znpropertieschanged);
  object.NotePropertyChanged(kZnPropertyName);
  EXPECT_TRUE(Znpropertieschanged);
  // The value passed is not stored as it is: after 0x41 the watch bits hold 0x02 beside
  // kZnObjectWatched.
  object.NoteChanges(0x41);
  EXPECT_EQ(object.GetWatchBits(), kZnObjectWatched | 0x02);
}

TEST_F(ObjectBaseTest, TheEffectiveRectangleOfTheBaseIsTheRect) {
  fixture::Control object;
  object.SetRect({5, 6, 7, 8});
  ZnRectangle effective = object.GetRectangle(true);
  EXPECT_EQ(effective.x, 5);
  EXPECT_EQ(effective.height, 8);
}

TEST_F(ObjectBaseTest, TheCardOfAnObjectIsFoundInItsStack) {
  // Card id 0 asks for no particular card and gets the stack's card 1002. An id that no card has
  // gives null, and so does 0 when the object has no stack to search.
  EXPECT_EQ(path().button->GetCard(0), path().card);
  EXPECT_EQ(path().button->GetCard(1002), path().card);
  EXPECT_EQ(path().button->GetCard(9), nullptr);
  fixture::Control orphan;
  EXPECT_EQ(orphan.GetCard(0), nullptr);
}

// Controls, cards and stacks paste and undo; the base (here the
// dispatcher's) only complains.
TEST_F(ObjectBaseTest, PasteAndUndoOfTheBaseOnlyComplain) {
  // Both complaints go into one capture, and paste must run first: its text is required at the
  // very start, that of undo after a line break.
  testing::internal::CaptureStderr();
  path().dispatcher->Paste();
  path().dispatcher->Undo(nullptr);
  const std::string complaints = testing::internal::GetCapturedStderr();
  EXPECT_EQ(complaints.rfind("Object: ERROR tried to paste ", 0), 0u) << complaints;
  EXPECT_NE(complaints.find("\nObject: ERROR tried to undo "), std::string::npos) << complaints;
}

TEST_F(ObjectBaseTest, RemovingReferencesDisablesScriptListEntriesAndPendingMessages) {
  ZnScreen* screen = MakeScreen();
  Held name(MakeName("later"));
  ASSERT_TRUE(
      screen->PendingMessages().AddMessage(path().button, static_cast<ZnNameRef>(name.get()), nullptr, nullptr));
  path().InsertFrontScript(path().button);
  path().button->RemoveReferences();
  // The entry stays in the list and is only marked as disabled, so code that goes through the list
  // must look at the flag. The pending message, by contrast, is really removed.
  EXPECT_TRUE(static_cast<ZnScriptListEntry*>(Znfrontscripts)->disabled);
  EXPECT_EQ(screen->PendingMessages().Count(), 0u);
  EXPECT_EQ(path().button->GetHandle(), nullptr);
}

// ---- Visitors ------------------------------------------------------------------

struct Recorder : ZnObjectVisitor {
  std::vector<std::string> seen;
  uint32_t stop_after = 1000;
  // The object is recorded before the limit is tested, so a visitor with stop_after 1 sees one
  // object and then returns false, which ends the walk.
  bool Note(ZnObject* object) {
    seen.push_back(objects_test::NameText(object, kZnPropertyAbbreviatedId));
    return seen.size() < stop_after;
  }
  bool OnObject(ZnObject* object) override { return Note(object); }
};

TEST_F(ObjectBaseTest, VisitingBeforeOrAfterTheChildren) {
  path().AddControl(path().card, 1004, "");
  Recorder before;
  path().stack->Visit(kZnVisitChildren, 0, before);
  // A stack's id is the last id issued in it.
  EXPECT_EQ(before.seen,
            (std::vector<std::string>{"stack id 1004", "card id 1002", "button id 1003", "button id 1004"}));
  // kZnVisitAfterChildren only moves the object behind its children; kZnVisitChildren is still
  // needed to reach them. With neither flag the card is visited alone.
  Recorder after;
  path().card->Visit(kZnVisitChildren | kZnVisitAfterChildren, 0, after);
  EXPECT_EQ(after.seen, (std::vector<std::string>{"button id 1003", "button id 1004", "card id 1002"}));
  Recorder alone;
  path().card->Visit(0, 0, alone);
  EXPECT_EQ(alone.seen.size(), 1u);
  Recorder first_only;
  first_only.stop_after = 1;
  // The stop requested at the stack has to come back as the result of the whole walk, with no card
  // or button visited.
  EXPECT_FALSE(path().stack->Visit(kZnVisitChildren, 0, first_only));
  EXPECT_EQ(first_only.seen.size(), 1u);
}

TEST_F(ObjectBaseTest, TheSaveVersionIsTheHighestAnyObjectNeeds) {
  EXPECT_EQ(path().stack->GetSaveVersionNeeded(), 2400u);
  fixture::Control* widget = path().AddControl(path().card, 1030, "", kZnObjectTypeWidget);
  widget->version_needed = 8000;
  EXPECT_EQ(path().stack->GetSaveVersionNeeded(), 8000u);
  // A run that needs the newest format ends the walk at once.
  ZnSaveVersionVisitor visitor;
  ZnBlock block;
  block.SetRange(40000, 1);
  EXPECT_FALSE(visitor.OnBlock(&block));
  EXPECT_EQ(visitor.GetVersion(), 8100u);
  // The widget needs only 8000, yet the answer is false: once 8100 is reached, no later object can
  // change the result.
  EXPECT_FALSE(visitor.OnObject(widget));
}

}  // namespace
