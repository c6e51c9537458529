// The name forms of objects, behavior references, and the handlers of a
// behavior chain on the message path.
#include <string>

#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::NameText;
using objects_test::ObjectsTest;

// The tests work on the path that ObjectsTest provides: stack "x", its card 1002 and the button
// 1003, which has no name until a test gives it one. Name forms are read through NameText, and
// messages sent by a rename are read from what the button's script writes into gLog.
class ObjectNamesTest : public ObjectsTest {};

TEST_F(ObjectNamesTest, TheNameForms) {
  ZnStack* sub = path().AddStack("sub", "", path().stack);
  // A substack with neither a name nor a file has nothing to be written by, and its row below
  // expects an empty long id.
  ZnStack* unnamed_sub = path().AddStack("", "", path().stack);
  ZnCard* sub_card = path().AddCard(sub, 2002, "");
  fixture::Control* ok = path().AddControl(path().card, 1005, "");
  ok->SetNameFromCString("OK");
  ZnGroup* group = path().AddGroup(path().card, 1006, "");
  fixture::Control* grouped = path().AddControl(group, 1007, "");
  // This control is put on no card and in no group, and both of its long forms come out as "the
  // templateButton".
  fixture::Control template_button;
  struct Row {
    ZnObject* object;
    uint32_t form;
    const char* text;
  };
  // A long form climbs from the object through its owners to the main stack, so the grouped button
  // lists group, card and stack, and a card of the substack ends in "of stack "sub" of stack "x"".
  // The short name is the bare text without type or quotes.
  const Row rows[] = {
      {path().stack, kZnPropertyLongId, "stack \"x\""},
      {path().stack, kZnPropertyLongName, "stack \"x\""},
      {path().card, kZnPropertyLongId, "card id 1002 of stack \"x\""},
      {path().button, kZnPropertyLongId, "button id 1003 of card id 1002 of stack \"x\""},
      // Unnamed: the long name falls back to the long id, the name and the
      // short name to the abbreviated id.
      {path().button, kZnPropertyLongName, "button id 1003 of card id 1002 of stack \"x\""},
      {path().button, kZnPropertyName, "button id 1003"},
      {path().button, kZnPropertyShortName, "button id 1003"},
      {path().button, kZnPropertyId, "1003"},
      {path().button, kZnPropertyShortId, "1003"},
      {path().button, kZnPropertyAbbreviatedId, "button id 1003"},
      {ok, kZnPropertyName, "button \"OK\""},
      {ok, kZnPropertyAbbreviatedName, "button \"OK\""},
      {ok, kZnPropertyShortName, "OK"},
      {ok, kZnPropertyLongName, "button \"OK\" of card id 1002 of stack \"x\""},
      {grouped, kZnPropertyLongId, "button id 1007 of group id 1006 of card id 1002 of stack \"x\""},
      {sub, kZnPropertyLongId, "stack \"sub\" of stack \"x\""},
      {sub_card, kZnPropertyLongId, "card id 2002 of stack \"sub\" of stack \"x\""},
      {unnamed_sub, kZnPropertyLongId, ""},
      {&template_button, kZnPropertyLongId, "the templateButton"},
      {&template_button, kZnPropertyLongName, "the templateButton"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(NameText(row.object, row.form), row.text);
  }
  // A value that is not a name form is refused through the return value.
  ZnStringRef text = nullptr;
  EXPECT_FALSE(path().button->FormatName(224, &text));
}

TEST_F(ObjectNamesTest, AStackSavedToAFileIsNamedByItsFile) {
  Held file(MakeString("/home/me/x.stack"));
  // The file path replaces the name in the long id of the stack and in the tail of the long ids
  // below it. The plain name form goes on using the name.
  path().stack->SetFileName(file.get());
  EXPECT_EQ(NameText(path().stack, kZnPropertyLongId), "stack \"/home/me/x.stack\"");
  EXPECT_EQ(NameText(path().button, kZnPropertyLongId), "button id 1003 of card id 1002 of stack \"/home/me/x.stack\"");
  EXPECT_EQ(NameText(path().stack, kZnPropertyName), "stack \"x\"");
}

TEST_F(ObjectNamesTest, HcAddressingNamesCardAndBackgroundControls) {
  // With this flag the short forms tell the layer: a button directly on the card is a "card
  // button", one inside a background group a "bkgnd button".
  path().stack->SetFlagBits(true, kZnStackFlagHcAddressing);
  ZnGroup* background = path().AddBackground(path().card, 1010, "");
  fixture::Control* bkgnd_button = path().AddControl(background, 1011, "");
  EXPECT_EQ(NameText(path().button, kZnPropertyAbbreviatedId), "card button id 1003");
  EXPECT_EQ(NameText(bkgnd_button, kZnPropertyAbbreviatedId), "bkgnd button id 1011");
  // Groups and cards keep their own words.
  EXPECT_EQ(NameText(background, kZnPropertyAbbreviatedId), "group id 1010");
}

TEST_F(ObjectNamesTest, NamesCompareWithoutCase) {
  path().button->SetNameFromCString("Next");
  // Comparing ignores case, but the stored name keeps the spelling it was given, as the C string
  // below shows.
  Held next(MakeName("NEXT"));
  EXPECT_TRUE(path().button->HasName(static_cast<ZnNameRef>(next.get())));
  // The call hands over a C string that the caller must free with ZnMemoryDeallocate.
  char* text = nullptr;
  ASSERT_TRUE(path().button->GetNameAsCString(&text));
  EXPECT_STREQ(text, "Next");
  ZnMemoryDeallocate(text);
}

// Each rename sends nameChanged with the old and the new name, no matter
// how often, and again once the objects have been shut down and started;
// the same name again sends nothing.
TEST_F(ObjectNamesTest, RenamesSendNameChangedAcrossARestartOfTheObjects) {
  // The handler appends "old to new;" for every message, so the log gives the number and the order
  // of the messages as well as the names.
  fixture::SetScript(path().button, Logged("on nameChanged pOld, pNew\n"
                                           "  put pOld && \"to\" && pNew & \";\" after gLog\n"
                                           "end nameChanged\n"));
  // The starting name is set before the log is cleared, so that the log begins with the first
  // rename through the property.
  path().button->SetNameFromCString("start");
  // Each rename gets a new context, so nothing is carried from one to the next in it.
  auto rename = [&](ZnStringRef text) {
    ZnExecContext context(path().button, nullptr, nullptr);
    path().button->SetNameProp(context, text);
  };
  auto rename_to = [&](const char* text) {
    Held string(MakeString(text));
    rename(static_cast<ZnStringRef>(string.get()));
  };
  ClearLog();
  rename_to("1");
  rename_to("2");
  rename_to("2");
  // A line break cannot stay in a name and becomes an underscore. The second "2" above leaves no
  // entry, so four renames give three messages.
  rename_to("Two\nlines");
  EXPECT_EQ(Log(), "start to 1;1 to 2;2 to Two_lines;");

  // The objects layer is taken down and started again while the button lives on. Its name must
  // survive that, since the next message has to report "Two_lines" as the old name.
  ZnObjectsFinalize();
  ZnObjectsInitialize();
  ClearLog();
  // This name differs from the current one in case alone, and that counts as a change, although
  // HasName would call the two equal.
  rename_to("two_lines");
  // The characters outside ASCII are checked on the name itself, with an exact comparison. The log
  // is then compared at its start and end only, which leaves out the part where this name is
  // written.
  Held unicode(MakeUnicodeString(u"Zo\u00EB \u4E2D"));
  rename(static_cast<ZnStringRef>(unicode.get()));
  EXPECT_TRUE(ZnStringIsEqualTo(ZnNameGetString(path().button->GetName()), static_cast<ZnStringRef>(unicode.get()),
                                kZnStringOptionExact));
  rename_to("3");
  std::string log = Log();
  EXPECT_EQ(log.substr(0, std::string("Two_lines to two_lines;two_lines to ").size()),
            "Two_lines to two_lines;two_lines to ");
  // The text " to 3;" has six characters, hence the 6.
  EXPECT_EQ(log.substr(log.size() - 6), " to 3;");
  EXPECT_EQ(NameText(path().button, kZnPropertyShortName), "3");
}

// A name set by the property is the same name value however it is reached
// afterwards: looked up, compared, read in its forms, or replaced by a name
// set directly.
TEST_F(ObjectNamesTest, ANameSetByThePropertyIsTheNameOfItsText) {
  ZnObject* button = path().button;
  ZnExecContext context(button, nullptr, nullptr);
  // The last two texts differ in case alone, so the short name "twelve" shows that the later
  // spelling replaced the earlier one.
  for (const char* text : {"12", "Twelve", "twelve"}) {
    Held string(MakeString(text));
    button->SetNameProp(context, static_cast<ZnStringRef>(string.get()));
  }
  EXPECT_EQ(NameText(button, kZnPropertyShortName), "twelve");
  EXPECT_EQ(NameText(button, kZnPropertyAbbreviatedName), "button \"twelve\"");
  // Names with the same text are one value, so GetName can be compared by pointer with a name made
  // separately. A name in another case is a different value, and HasName is needed to match it.
  Held same(MakeName("twelve"));
  Held other_case(MakeName("TWELVE"));
  EXPECT_EQ(button->GetName(), static_cast<ZnNameRef>(same.get()));
  // Reading the name twice must give the same value, whatever the first read had to do to produce
  // it.
  EXPECT_EQ(button->GetName(), button->GetName());
  EXPECT_TRUE(button->HasName(static_cast<ZnNameRef>(other_case.get())));

  // The name has been read several times by now; a new text must still replace what those reads
  // returned.
  Held next(MakeString("next"));
  button->SetNameProp(context, static_cast<ZnStringRef>(next.get()));
  char* text = nullptr;
  ASSERT_TRUE(button->GetNameAsCString(&text));
  EXPECT_STREQ(text, "next");
  ZnMemoryDeallocate(text);

  // A name set directly replaces a text set by the property.
  Held later(MakeString("later"));
  button->SetNameProp(context, static_cast<ZnStringRef>(later.get()));
  button->SetNameFromCString("direct");
  EXPECT_EQ(NameText(button, kZnPropertyShortName), "direct");
  // Setting an empty text removes the name: GetName gives kZnEmptyName, and the short name falls
  // back to the abbreviated id as it does for a button that was never named.
  Held empty(MakeString(""));
  button->SetNameProp(context, static_cast<ZnStringRef>(empty.get()));
  EXPECT_EQ(button->GetName(), kZnEmptyName);
  EXPECT_EQ(NameText(button, kZnPropertyShortName), "button id 1003");
}

// ---- Behaviors -----------------------------------------------------------------

class BehaviorTest : public ObjectsTest {
 protected:
  // The base class comes first because it builds the path used here. The button 1003 gets control
  // 1020 as its behavior by id and stack name; setting the reference and resolving it are separate
  // steps. A fatal failure here keeps the test body from running.
  void SetUp() override {
    ObjectsTest::SetUp();
    behavior_ = path().AddControl(path().card, 1020, "");
    Held stack_name(MakeName("x"));
    ASSERT_TRUE(path().button->SetBehaviorReference(1020, static_cast<ZnNameRef>(stack_name.get())));
    ASSERT_TRUE(path().button->ResolveBehavior());
  }
  // Set in SetUp and not freed by this class.
  fixture::Control* behavior_ = nullptr;
};

TEST_F(BehaviorTest, ABehaviorIsResolvedOnceAndNotToItself) {
  ASSERT_NE(path().button->GetParentScript(), nullptr);
  EXPECT_EQ(path().button->GetParentScript()->GetObject(), behavior_);
  // Resolving also marks the object that serves as the behavior, not just the one that uses it.
  EXPECT_NE(behavior_->GetInternalBits() & kZnObjectInternalIsBehavior, 0);
  // A button that cannot be found is marked and not looked for again.
  fixture::Control* other = path().AddControl(path().card, 1021, "");
  Held stack_name(MakeName("x"));
  // Both calls succeed although no object 4242 exists. The failure shows in IsUnresolvable and in
  // the null object, so a true result from ResolveBehavior does not mean that there is a behavior.
  ASSERT_TRUE(other->SetBehaviorReference(4242, static_cast<ZnNameRef>(stack_name.get())));
  EXPECT_TRUE(other->ResolveBehavior());
  EXPECT_TRUE(other->GetParentScript()->IsUnresolvable());
  EXPECT_EQ(other->GetParentScript()->GetObject(), nullptr);
  // An object is not its own behavior.
  ASSERT_TRUE(other->SetBehaviorReference(1021, static_cast<ZnNameRef>(stack_name.get())));
  EXPECT_TRUE(other->ResolveBehavior());
  EXPECT_EQ(other->GetParentScript()->GetObject(), nullptr);
}

TEST_F(BehaviorTest, BeforeOwnBehaviorAndAfterHandlers) {
  struct Row {
    const char* own;
    const char* behavior;
    const char* log;
    int32_t status;
  };
  // These two handlers stand in the behavior's script in every row, yet they run around the
  // handler of the button.
  const char* const kAround =
      "before mouseUp\n  put \"before \" after gLog\nend mouseUp\n"
      "after mouseUp\n  put \"after \" after gLog\nend mouseUp\n";
  // The button's own handler ends the message unless it passes it, and then the behavior's "on"
  // handler follows. The last row shows that before and after handlers do not count as handling:
  // both run, and the status is still kZnExecStatusNotHandled.
  const Row rows[] = {
      {"on mouseUp\n  put \"own \" after gLog\nend mouseUp\n", "", "before own after ", kZnExecStatusNormal},
      {"on mouseUp\n  put \"own \" after gLog\n  pass mouseUp\nend mouseUp\n",
       "on mouseUp\n  put \"behavior \" after gLog\nend mouseUp\n", "before own behavior after ", kZnExecStatusNormal},
      {"", "on mouseUp\n  put \"behavior \" after gLog\nend mouseUp\n", "before behavior after ", kZnExecStatusNormal},
      {"", "", "before after ", kZnExecStatusNotHandled},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.log);
    fixture::SetScript(path().button, Logged(row.own));
    fixture::SetScript(behavior_, Logged(std::string(kAround) + row.behavior));
    // Both scripts are replaced in each row and parsed again before the message is sent, so no
    // handler of the row before can answer.
    path().button->ParseScript(false, true);
    behavior_->ParseScript(false, true);
    ClearLog();
    EXPECT_EQ(Send(path().button, "mouseUp"), row.status);
    EXPECT_EQ(Log(), row.log);
  }
}

TEST_F(BehaviorTest, AFailingBeforeHandlerStopsEverything) {
  Znnoui = false;
  fixture::SetScript(path().button, Logged("on mouseUp\n  put \"own \" after gLog\nend mouseUp\n"));
  // The command does not exist, so the handler fails when it runs. The empty log below shows that
  // the button's own handler was not reached.
  fixture::SetScript(behavior_, "before mouseUp\n  nosuchcommand\nend mouseUp\n");
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(path().button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false),
            kZnExecStatusError);
  EXPECT_EQ(Log(), "");
  // The failure is placed in the behavior's script.
  std::string errors = objects_test::ErrorText(Znexecerrors);
  // The error entry carries the long id of control 1020, where the failing line stands, although
  // the message went to button 1003.
  EXPECT_NE(errors.find("353,0,0,button id 1020 of card id 1002 of stack \"x\""), std::string::npos) << errors;
}

TEST_F(BehaviorTest, ABehaviorHandlerRunsForTheObjectAndFindsItsOwnPrivateHandlers) {
  // The handler runs for the button, yet "helper" is private to the behavior's script. Finding it
  // shows that names are looked up in the script the handler stands in.
  fixture::SetScript(behavior_, Logged("on mouseUp\n  helper\nend mouseUp\n"
                                       "private command helper\n  put \"helped\" into gLog\nend helper\n"));
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "helped");
}

TEST_F(BehaviorTest, TheChainCountsForFrequentMessages) {
  // The button has no mouseWithin handler of its own. A check that looked at its own script alone
  // would drop the message, so the handler bit and the chain lookup must both take in the
  // behavior.
  fixture::SetScript(behavior_, Logged("on mouseWithin\n  put \"within\" into gLog\nend mouseWithin\n"));
  Held name(MakeName("mouseWithin"));
  EXPECT_EQ(path().button->SendMessageIfHandled(kZnHandlerBitMouseWithin, static_cast<ZnNameRef>(name.get())),
            kZnExecStatusNormal);
  EXPECT_EQ(Log(), "within");
  EXPECT_TRUE(ZnObjectHasHandlerInChain(path().button, static_cast<ZnNameRef>(name.get())));
}

}  // namespace
