// Resolving object references where a script alone can't set the scene:
// hcAddressing, the recent cards, the card filters left off after a
// lookup, objects deleted while a reference is being resolved, a
// variable's text reparsed with its text parts, and a reference to a
// control by its id read again after the scene changed under it. The table
// of reference forms is the script test objects/resolution.
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "objects/card.h"
#include "objects/card_ref_list.h"
#include "objects/group.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects_test_support.h"
#include "script/chunk.h"
#include "script/object_access.h"
#include "script/script_cursor.h"
#include "script/written_object_text.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// The stacks of the script test objects/resolution: stack "x" (the path's
// own, its button 1003 on card 1002) with three cards,
//   card 1002 "alpha" (marked): button 1003; background 1010 "bg"
//   card 1004 "beta": background 1010 "bg" (shared), button 1005 "b1",
//     field 1006 "f1", group 1007 "grp" (button 1008 "inner", group 1011
//     "nest" with field 1012 "deep"), button 1013 "b2"
//   card 1009 "gamma" (marked): field 1014 "f1"
// background 1010 holding field 1015 "notes", and the substack "sub" (card
// 2002 "subcard" with button 2003 "sb"); stack "other" (card 3002 with
// button 3003 "ob") is a second main stack.
class ObjectResolutionTest : public ObjectsTest {
 protected:
  // The order of these calls makes the numbers that the references use: "card 2" is beta because
  // it is added second, and "field 1 of card 2" is "notes" because the shared background joins
  // beta before the card gets its own controls. The default stack comes last, so that references
  // which name no stack start from stack "x".
  void SetUp() override {
    ObjectsTest::SetUp();
    fixture::MessagePath& objects = path();
    ZnCard* alpha = objects.card;
    alpha->SetNameFromCString("alpha");
    alpha->SetMarked(true);
    ZnGroup* background = objects.AddBackground(alpha, 1010, "");
    background->SetNameFromCString("bg");
    objects.AddField(background, 1015, "notes");
    ZnCard* beta = objects.AddCard(Stack(), 1004, "");
    beta->SetNameFromCString("beta");
    // The same group object is put on a second card, not a copy, so field 1015 is found from both
    // cards.
    beta->AppendControl(background);
    objects.AddButton(beta, 1005, "b1");
    objects.AddField(beta, 1006, "f1");
    ZnGroup* group = objects.AddGroup(beta, 1007, "");
    group->SetNameFromCString("grp");
    objects.AddButton(group, 1008, "inner");
    ZnGroup* nest = objects.AddGroup(group, 1011, "");
    nest->SetNameFromCString("nest");
    objects.AddField(nest, 1012, "deep");
    objects.AddButton(beta, 1013, "b2");
    ZnCard* gamma = objects.AddCard(Stack(), 1009, "");
    gamma->SetNameFromCString("gamma");
    gamma->SetMarked(true);
    objects.AddField(gamma, 1014, "f1");
    ZnStack* sub = objects.AddStack("sub", "", Stack());
    objects.AddCard(sub, 2002, "")->SetNameFromCString("subcard");
    objects.AddButton(sub->GetCards(), 2003, "sb");
    ZnStack* other = objects.AddStack("other", "");
    objects.AddButton(objects.AddCard(other, 3002, ""), 3003, "ob");
    Zndefaultstack.Set(Stack());
  }
  void TearDown() override {
    // Cleared before the base class takes its objects down, so that the global does not outlast
    // the stack it points to.
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }

  // Runs the body as the handler "run" of the object: what it put into gLog,
  // with "error N" for the first error of a failure.
  std::string RunIn(ZnObject* object, const std::string& body) {
    fixture::SetScript(object, Logged("on run\n  try\n" + body + "\n  catch e\n    put \"error \" & item 1 of line 1 of "
                                                                 "e after gLog\n  end try\nend run\n"));
    // A body that does not parse is reported here, rather than as a puzzling empty log.
    EXPECT_TRUE(object->ParseScript(false, true));
    ClearLog();
    Send(object, "run");
    return Log();
  }
  std::string Run(const std::string& body) { return RunIn(path().button, body); }
  // Resolves the reference from the script of button 1003 and gives the name form of what was
  // found, or "error N".
  std::string NameOf(const std::string& reference) { return Run("put the name of " + reference + " after gLog"); }

  ZnStack* Stack() { return path().stack; }
  // Looks in stack "x" alone and gives null when nothing has the id.
  ZnObject* Card(uint32_t id) { return Stack()->FindCardById(id); }
  // Also reaches controls inside groups, such as 1012 two groups down. The tests use a null result
  // to see that a control is gone.
  ZnObject* Control(uint32_t id) { return Stack()->FindControlById(kZnObjectTypeAnyControl, id, true); }
};

TEST_F(ObjectResolutionTest, HcAddressingNamesFieldsInTheBackgroundAndOtherControlsOnTheCard) {
  // A button in the background, below the card's own buttons.
  path().AddButton(Control(1010), 1020, "bb");
  // Without the flag the layers are counted together from the bottom, so the button in the
  // background comes before "b1".
  EXPECT_EQ(NameOf("button 1 of card 2"), "button \"bb\"");
  EXPECT_EQ(NameOf("field \"f1\" of card 2"), "field \"f1\"");
  // The names say the layer too.
  Stack()->SetFlagBits(true, kZnStackFlagHcAddressing);
  // With the flag a button without a layer means one on the card and a field means one in the
  // background. So button 1 is now "b1", field 1 is "notes", and "f1", which lies on the card
  // itself, is no longer found.
  EXPECT_EQ(NameOf("button 1 of card 2"), "card button \"b1\"");
  EXPECT_EQ(NameOf("field 1 of card 2"), "bkgnd field \"notes\"");
  EXPECT_EQ(NameOf("field \"f1\" of card 2"), "error 89");
  // A layer given stands.
  EXPECT_EQ(NameOf("card field \"f1\" of card 2"), "card field \"f1\"");
  EXPECT_EQ(NameOf("background button 1 of card 2"), "bkgnd button \"bb\"");
}

TEST_F(ObjectResolutionTest, TheRecentCardIsThePreviousCardVisitedWhateverItsStack) {
  // Nothing has been visited yet, and the reference fails as a card that cannot be found.
  EXPECT_EQ(NameOf("the recent card"), "error 88");
  ZnStack* other = ZnStack::From(ZnScriptFindStackByName(ZnSTR("other")));
  ASSERT_NE(other, nullptr);
  // The last card pushed is the one being visited, so the recent card is the one before it, 3002
  // of the other stack. Naming a stack in the reference does not narrow the choice.
  ASSERT_TRUE(Znrecentcards->Push(Card(1009)));
  ASSERT_TRUE(Znrecentcards->Push(other->GetCards()));
  ASSERT_TRUE(Znrecentcards->Push(Card(1002)));
  EXPECT_EQ(NameOf("the recent card"), "card id 3002");
  EXPECT_EQ(NameOf("the recent card of stack \"sub\""), "card id 3002");
}

TEST_F(ObjectResolutionTest, TheTopAndMouseStacksAreObjectsWhileThereAreAny) {
  // Both globals are empty at the start, which gives the error for no object rather than the one
  // for a stack.
  EXPECT_EQ(NameOf("the topStack"), "error 92");
  EXPECT_EQ(NameOf("the mouseStack"), "error 92");
  ZnStack* sub = ZnStack::From(ZnScriptFindStackByName(ZnSTR("sub")));
  Zntopstack.Set(sub);
  Znmousestack.Set(Stack());
  EXPECT_EQ(NameOf("the topStack"), "stack \"sub\"");
  // No card is given, so the button is looked for on the current card of the top stack.
  EXPECT_EQ(NameOf("button 1 of the topStack"), "button \"sb\"");
  EXPECT_EQ(NameOf("the mouseStack"), "stack \"x\"");
  // Both globals are emptied so that they do not point to stacks the teardown takes away.
  Zntopstack.Set(nullptr);
  Znmousestack.Set(nullptr);
}

TEST_F(ObjectResolutionTest, TheCardFiltersAreOffAgainAfterALookup) {
  // Two cards are marked and two carry the background, so the third of either does not exist, and
  // "beta" is not marked. The list thus has lookups that succeed and lookups that fail, and a
  // filter must be off after both.
  for (const char* reference : {"the second marked card", "the third marked card", "card 2 of background \"bg\"",
                                "card 3 of background \"bg\"", "marked card \"beta\""}) {
    SCOPED_TRACE(reference);
    // The answer does not matter here, just the state the lookup leaves behind.
    NameOf(reference);
    EXPECT_EQ(Stack()->GetState() & kZnStackStateMarkedCardsOnly, 0u);
    // An unmarked card, and a card without the background, pass.
    EXPECT_TRUE(Stack()->CardPassesFilter(Card(1004)));
    EXPECT_TRUE(Stack()->CardPassesFilter(Card(1009)));
  }
}

TEST_F(ObjectResolutionTest, AnObjectDeletedWhileItsReferenceResolvesIsNoObject) {
  // The key of the button deletes the group that the reference has reached.
  ZnObject* group = Control(1007);
  // The function deletes the group and then returns a usable number, so the lookup goes on with a
  // key that is fine and a container that is gone.
  fixture::SetScript(group, "function zap\n  deleteMe\n  return 1\nend zap\n");
  ASSERT_TRUE(group->ParseScript(false, true));
  // The script runs in button 1008 because that lies in the group, and a call to zap from there
  // passes on to the group's script. The result must be the error for no object, not a use of the
  // deleted group.
  EXPECT_EQ(RunIn(Control(1008), "put the name of button (zap()) of group \"grp\" of card 2 after gLog"), "error 92");
  EXPECT_EQ(Control(1007), nullptr);
  // Read afresh, the first reference fails at the group and the second at the button, since the
  // button went with its group.
  EXPECT_EQ(NameOf("button \"inner\" of group \"grp\" of card 2"), "error 87");
  EXPECT_EQ(NameOf("button id 1008"), "error 89");

  // A card key that deletes the background whose cards it counts.
  ZnObject* background = Control(1010);
  fixture::SetScript(background, "function zap\n  deleteMe\n  return 2\nend zap\n");
  ASSERT_TRUE(background->ParseScript(false, true));
  // Field 1015 lies in the background, so its script reaches zap in the same way.
  EXPECT_EQ(RunIn(Control(1015), "put the name of card (zap()) of background \"bg\" after gLog"), "error 92");

  // "me" and the target, once deleted.
  EXPECT_EQ(Run("deleteMe\n  put the name of me after gLog"), "error 92");
  EXPECT_EQ(RunIn(Control(1013), "deleteMe\n  put the name of the target after gLog"), "error 92");
}

TEST_F(ObjectResolutionTest, AVariablesTextNamesTheObjectAndBringsItsTextParts) {
  ZnExecContext context(path().button, nullptr, nullptr);
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  // The caller owns the chunk that comes back. The object is the field, the part is the id of the
  // card it was found on, and the line stays behind in the chunk as its text part.
  ZnChunk* named = ZnChunk::ParseObjectText(context, ZnSTR("line 2 of field \"f1\" of card 2"), &object, &part);
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(object, Control(1006));
  EXPECT_EQ(part, 1004u);
  EXPECT_EQ(named->GetTextChunkType(), kZnChunkTypeLine);
  delete named;
  // Through a variable the chunk takes the line part over: it names a
  // range of the field's text, which no object property reads.
  EXPECT_EQ(Run("put \"field\" && quote & \"f1\" & quote && \"of card 2\" into tField\n"
                "  put the name of tField after gLog"),
            "field \"f1\"");
  // The exact outcome is left open; what counts is that the line part is not silently dropped,
  // which would give the name of the field.
  EXPECT_NE(Run("put \"line 2 of field\" && quote & \"f1\" & quote && \"of card 2\" into tLine\n"
                "  put the name of tLine after gLog"),
            "field \"f1\"");
  // The parts a text brought hold for that run only: the next text that
  // the same reference reads brings its own.
  EXPECT_EQ(Run("put \"line 2 of field 1 of card 2\" & return & \"field 1 of card 2\" & return & \"card 2\" into tRefs\n"
                "  repeat for each line tRef in tRefs\n"
                "    try\n"
                "      put the short name of tRef & \",\" after gLog\n"
                "    catch tError\n"
                "      put \"range,\" after gLog\n"
                "    end try\n"
                "  end repeat"),
            "range,notes,beta,");
}

TEST_F(ObjectResolutionTest, AnIdOfZeroNamesNothingThoughEveryObjectWithoutAnAlternateIdHasZeroThere) {
  // An object without an alternate id holds 0 in that place. A lookup that compared alternate ids
  // without leaving out 0 would find the first such object, so each kind of lookup is asked for 0.
  ZnCard* beta = ZnCard::From(Card(1004));
  ZnGroup* group = ZnGroup::From(Control(1007));
  ASSERT_NE(beta, nullptr);
  ASSERT_NE(group, nullptr);
  ZnNameRef zero = nullptr;
  // The lookups by chunk take the id as a name, so 0 is passed to them as the text "0".
  ASSERT_TRUE(ZnNameCreate(ZnSTR("0"), &zero));
  EXPECT_EQ(Stack()->FindControlById(kZnObjectTypeAnyControl, 0, true), nullptr);
  EXPECT_EQ(Stack()->FindControlById(kZnObjectTypeButton, 0, false), nullptr);
  EXPECT_EQ(Stack()->FindObjectById(kZnObjectTypeAnyControl, 0), nullptr);
  EXPECT_EQ(Stack()->FindCardById(0), nullptr);
  EXPECT_EQ(Stack()->FindCardByIdCached(0), nullptr);
  EXPECT_EQ(Stack()->FindOriginalCardById(0), nullptr);
  EXPECT_EQ(Stack()->FindCardByChunk(kZnOrdinalId, zero, kZnObjectTypeCard), nullptr);
  EXPECT_EQ(Stack()->FindBackgroundById(0), nullptr);
  EXPECT_EQ(Stack()->FindBackgroundByChunk(kZnOrdinalId, zero, kZnObjectTypeGroup), nullptr);
  EXPECT_EQ(Stack()->FindClipById(kZnObjectTypeAudioClip, 0), nullptr);
  EXPECT_EQ(beta->FindControlById(kZnObjectTypeAnyControl, 0, kZnLayerNone), nullptr);
  EXPECT_EQ(beta->FindControlByChunk(kZnOrdinalId, zero, kZnObjectTypeButton, kZnLayerNone), nullptr);
  EXPECT_EQ(group->FindControlById(0, kZnObjectTypeAnyControl), nullptr);
  ZnValueRelease(zero);
  // The number of the error tells what was not found: 89 a control, 88 a card, 87 a background or
  // group.
  const struct {
    const char* reference;
    const char* error;
  } kReferences[] = {{"button id 0", "error 89"},          {"control id 0 of card 2", "error 89"},
                     {"button id 0 of group \"grp\" of card 2", "error 89"},
                     {"card id 0", "error 88"},            {"background id 0", "error 87"},
                     {"group id 0 of card 2", "error 87"}};
  for (const auto& row : kReferences) {
    SCOPED_TRACE(row.reference);
    EXPECT_EQ(NameOf(row.reference), row.error);
  }
  // An alternate id that is set still names its object where alternate
  // ids count: a control on a card, the current card.
  Control(1005)->SetAltIdRaw(5);
  Card(1002)->SetAltIdRaw(9);
  EXPECT_EQ(beta->FindControlById(kZnObjectTypeButton, 5, kZnLayerNone), Control(1005));
  EXPECT_EQ(Stack()->FindCardById(9), Card(1002));
}

TEST_F(ObjectResolutionTest, AnAlternateIdNamesItsObjectWhereAlternateIdsCountAndZeroNeverDoes) {
  ZnControl* b1 = ZnControl::From(Control(1005));
  ZnControl* inner = ZnControl::From(Control(1008));
  ZnGroup* group = ZnGroup::From(Control(1007));
  ZnCard* alpha = ZnCard::From(Card(1002));
  ZnCard* beta = ZnCard::From(Card(1004));
  ZnStack* sub = Stack()->FindSubstackByName(ZnNAME("sub"));
  ZnStack* other = ZnStack::From(ZnScriptFindStackByName(ZnSTR("other")));
  // The pointers are checked together before the lines below use them to set ids.
  ASSERT_TRUE(b1 != nullptr && inner != nullptr && group != nullptr && alpha != nullptr && beta != nullptr);
  ASSERT_TRUE(sub != nullptr && other != nullptr);
  // The six alternate ids differ from each other and from the own ids of the scene, so a hit can
  // come from one object only.
  b1->SetAltIdRaw(5);
  inner->SetAltIdRaw(8);
  group->SetAltIdRaw(7);
  alpha->SetAltIdRaw(9);
  sub->SetAltIdRaw(12);
  other->SetAltIdRaw(13);
  ZnDispatch* dispatch = ZnDispatch::Get();
  ASSERT_NE(dispatch, nullptr);
  // The lookups run while the table is built, with the alternate ids as set above. The second
  // column asks for 0 and must be null throughout; rows without such a lookup hold a plain null.
  const struct {
    const char* lookup;
    const ZnObject* by_alternate;
    const ZnObject* by_zero;
  } kLookups[] = {
      {"control, alternate ids asked", b1->FindById(kZnObjectTypeButton, 5, true),
       ZnControl::From(Control(1013))->FindById(kZnObjectTypeButton, 0, true)},
      {"control, own id only", b1->FindById(kZnObjectTypeButton, 5, false), nullptr},
      {"group itself, deep", group->FindById(kZnObjectTypeGroup, 7, true),
       ZnControl::From(Control(1011))->FindById(kZnObjectTypeAnyControl, 0, true)},
      {"group itself, not deep", group->FindById(kZnObjectTypeGroup, 7, false), nullptr},
      {"member of a group", group->FindControlById(8, kZnObjectTypeButton),
       group->FindControlById(0, kZnObjectTypeAnyControl)},
      {"control on a card", beta->FindControlById(kZnObjectTypeButton, 5, kZnLayerNone),
       beta->FindControlById(kZnObjectTypeAnyControl, 0, kZnLayerNone)},
      {"group on a card", beta->FindControlById(kZnObjectTypeGroup, 7, kZnLayerNone),
       beta->FindControlById(kZnObjectTypeGroup, 0, kZnLayerNone)},
      {"card, alternate id asked", alpha->MatchesId(kZnObjectTypeCard, 9, true),
       beta->MatchesId(kZnObjectTypeCard, 0, true)},
      {"card, own id only", alpha->MatchesId(kZnObjectTypeCard, 9, false), nullptr},
      {"current card", Stack()->FindCardById(9), nullptr},
      {"substack", Stack()->FindSubstackById(12), nullptr},
      {"substack from a substack", sub->FindSubstackById(12), nullptr},
      {"stack of the loaded stacks", Stack()->FindStackById(13), Stack()->FindStackById(0)},
      {"dispatcher's stack", dispatch->FindStackById(13), dispatch->FindStackById(0)},
  };
  // Matched to the lookups by position. The static_assert below catches a row added to one table
  // alone, but not two rows that have changed places.
  const ZnObject* kExpected[] = {b1, nullptr, group, nullptr, inner, b1, group, alpha, nullptr, alpha, sub, sub, other, other};
  static_assert(std::size(kExpected) == std::size(kLookups));
  for (size_t i = 0; i < std::size(kLookups); ++i) {
    SCOPED_TRACE(kLookups[i].lookup);
    EXPECT_EQ(kLookups[i].by_alternate, kExpected[i]);
    EXPECT_EQ(kLookups[i].by_zero, nullptr);
  }
  // Another card has its own id only; an alternate id set back to 0 names
  // nothing, and 0 names no object that has none.
  beta->SetAltIdRaw(10);
  EXPECT_EQ(Stack()->FindCardById(10), nullptr);
  b1->SetAltIdRaw(0);
  EXPECT_EQ(beta->FindControlById(kZnObjectTypeButton, 5, kZnLayerNone), nullptr);
  EXPECT_EQ(beta->FindControlById(kZnObjectTypeButton, 0, kZnLayerNone), nullptr);
  sub->SetAltIdRaw(0);
  EXPECT_EQ(Stack()->FindSubstackById(12), nullptr);
  // The references are read after the resets above: id 5 fails because b1 is back to 0, while 7,
  // 8, 9 and 13 are still set and name their objects.
  const struct {
    const char* reference;
    const char* name;
  } kReferences[] = {{"button id 5 of card 2", "error 89"},
                     {"button id 8 of group \"grp\" of card 2", "button \"inner\""},
                     {"group id 7 of card 2", "group \"grp\""},
                     {"card id 9", "card \"alpha\""},
                     {"stack id 13", "stack \"other\""},
                     {"stack id 0 of stack \"x\"", "error 91"}};
  for (const auto& row : kReferences) {
    SCOPED_TRACE(row.reference);
    EXPECT_EQ(NameOf(row.reference), row.name);
  }
}

// What a chunk answers: the object and the card it is seen on, or the
// first error raised ("failed" when it fails without one).
std::string Describe(bool resolved, ZnObjectBase* object, uint32_t part) {
  // The part is the id of the card, so an answer reads "button "b1" on 1002".
  if (resolved && object != nullptr)
    return objects_test::NameText(ZnObject::From(object), kZnPropertyName) + " on " + std::to_string(part);
  // The order of the checks matters: an error on the list comes before the plain "nothing" or
  // "failed", which are for runs that raised none.
  if (Znexecerrors == nullptr || Znexecerrors->Count() == 0) return resolved ? "nothing" : "failed";
  const std::string errors = objects_test::ErrorText(Znexecerrors);
  // The text of the errors begins with the number of the first one, so what stands before the
  // first comma is that number.
  return "error " + errors.substr(0, errors.find(','));
}

std::string ResolveChunk(ZnExecContext& context, ZnChunk& chunk) {
  // Cleared before resolving so that an older error is not taken for this one's, and again
  // afterwards so that this one is not left for the next caller. Znexecerrors must exist here,
  // although Describe would accept null.
  Znexecerrors->Clear();
  ZnObjectBase* object = nullptr;
  uint32_t part = 0;
  const bool resolved = chunk.ResolveObject(context, true, &object, &part);
  std::string answer = Describe(resolved, object, part);
  Znexecerrors->Clear();
  return answer;
}

ZnChunk* ParseChunk(ZnExecContext& context, const char* text) {
  // The caller owns the chunk. It is returned even when parsing fails; the EXPECT records the
  // failure and the test goes on.
  auto* chunk = new ZnChunk(false);
  ZnScriptCursor cursor(context, ZnSTR(text));
  EXPECT_EQ(chunk->Parse(cursor, false), kZnParseNormal) << text;
  return chunk;
}

TEST_F(ObjectResolutionTest, AControlByIdReadAgainAnswersAsAFreshReferenceWhateverChangedBetweenTheReads) {
  ZnStack* sub = Stack()->FindSubstackByName(ZnNAME("sub"));
  ZnStack* other = ZnStack::From(ZnScriptFindStackByName(ZnSTR("other")));
  ASSERT_TRUE(sub != nullptr && other != nullptr);
  // Kept so that the row that takes the object access away can be undone after each run.
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  ASSERT_NE(access, nullptr);
  // An id held as a number in a variable is read again at every read.
  EXPECT_EQ(Run("put 1005 + 0 into tId\n"
                "  repeat with i = 1 to 4\n"
                "    put the short name of button id tId & \",\" after gLog\n"
                "    if i = 2 then put 1013 + 0 into tId\n"
                "  end repeat"),
            "b1,b1,b2,b2,");
  // One context serves the rows. Two of them change its flags or status, which is why both are put
  // back at the end of the loop.
  ZnExecContext context(path().button, nullptr, nullptr);
  auto nothing = [] {};
  // The functions run inside the loop, not when the table is built, so each changes the scene at
  // the moment its row needs it.
  struct Row {
    const char* change;
    const char* reference;
    // Before the first read and between the two reads.
    std::function<void()> before;
    std::function<void()> between;
    const char* first;
    const char* second;
  };
  // A control found by id is reported on the current card even when it lies on another: "b1"
  // belongs to card 1004 and is answered "on 1002" or "on 1009". Without a current card the answer
  // falls back to 1002, the first card. A change of the default stack turns a found control into
  // error 89, and having no default stack gives 91.
  const Row rows[] = {
      {"nothing", "button id 1005", nothing, nothing, "button \"b1\" on 1002", "button \"b1\" on 1002"},
      {"another current card", "field id 1015", nothing, [&] { Stack()->SetCurrentCard(Card(1004)); },
       "field \"notes\" on 1002", "field \"notes\" on 1004"},
      {"back to the first card", "field id 1015", [&] { Stack()->SetCurrentCard(Card(1004)); },
       [&] { Stack()->SetCurrentCard(Card(1002)); }, "field \"notes\" on 1004", "field \"notes\" on 1002"},
      {"no current card", "button id 1005", [&] { Stack()->SetCurrentCard(Card(1009)); },
       [&] { Stack()->SetCurrentCard(nullptr); }, "button \"b1\" on 1009", "button \"b1\" on 1002"},
      {"a card without the background", "field id 1015", nothing, [&] { Stack()->SetCurrentCard(Card(1009)); },
       "field \"notes\" on 1002", "field \"notes\" on 1009"},
      {"another default stack", "button id 1005", nothing, [&] { Zndefaultstack.Set(other); },
       "button \"b1\" on 1002", "error 89"},
      {"a substack as the default stack", "button id 1005", nothing, [&] { Zndefaultstack.Set(sub); },
       "button \"b1\" on 1002", "error 89"},
      {"no default stack", "button id 1005", nothing, [&] { Zndefaultstack.Set(nullptr); },
       "button \"b1\" on 1002", "error 91"},
      {"the default stack back", "button id 3003", [&] { Zndefaultstack.Set(other); },
       [&] { Zndefaultstack.Set(Stack()); }, "button \"ob\" on 3002", "error 89"},
      {"no object access", "button id 1005", nothing, [&] { ZnScriptSetObjectAccess(nullptr); },
       "button \"b1\" on 1002", "error 91"},
      {"octals converting", "button id 1005", nothing, [&] { context.flags |= kZnExecFlagConvertOctals; },
       "button \"b1\" on 1002", "button \"b1\" on 1002"},
      {"a failed status", "button id 1005", nothing, [&] { context.status = kZnExecStatusError; },
       "button \"b1\" on 1002", "failed"},
      {"the control deleted", "button id 1013", nothing,
       [&] { path().DeleteControl(ZnControl::From(Control(1013))); }, "button \"b2\" on 1002", "error 89"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.change);
    // Rows change the current card, so each starts again from card 1002, before its own "before"
    // step runs.
    Stack()->SetCurrentCard(Card(1002));
    row.before();
    // This chunk is read twice, with the change in between. Whatever it keeps from the first read
    // must not show in the second.
    std::unique_ptr<ZnChunk> kept(ParseChunk(context, row.reference));
    EXPECT_EQ(ResolveChunk(context, *kept), row.first);
    row.between();
    const std::string again = ResolveChunk(context, *kept);
    // Parsed after the change and before the scene is put back, so it answers from the same scene
    // as the second read of the kept chunk. The literal text is compared as well, in case both
    // were wrong in the same way.
    std::unique_ptr<ZnChunk> fresh(ParseChunk(context, row.reference));
    EXPECT_EQ(again, ResolveChunk(context, *fresh));
    EXPECT_EQ(again, row.second);
    // Undoes the changes to globals and context. The deletion in the last row cannot be undone,
    // and no other row uses control 1013.
    ZnScriptSetObjectAccess(access);
    Zndefaultstack.Set(Stack());
    context.flags &= ~kZnExecFlagConvertOctals;
    context.status = kZnExecStatusNormal;
  }
  Stack()->SetCurrentCard(Card(1002));
}

// Resolves the text both by the parser's chunk and by the reader of the
// forms the engine writes: the reader either leaves the text to the parser
// or finds what the parser's chunk finds. True when the reader took it.
struct BothWays {
  // The starting values stand for nothing found. The parts are the ids of the cards the objects
  // are seen on.
  ZnObjectBase* parsed = nullptr;
  uint32_t parsed_part = 0;
  ZnObjectBase* read = nullptr;
  uint32_t read_part = 0;
  bool taken = false;
};

BothWays ResolveBothWays(ZnExecContext& context, const std::string& text) {
  BothWays both;
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text.data()),
                                            static_cast<uint32_t>(text.size()), &string));
  // The chunk itself is not needed, only the object and part it finds. Deleting a null pointer
  // does nothing, so a text that does not parse needs no check here.
  delete ZnChunk::ParseObjectText(context, string, &both.parsed, &both.parsed_part);
  // Taken after the parser has run, so the comparison below speaks of the reader alone: it must
  // leave the status as it was, whether it takes the text or not.
  const int32_t status = context.status;
  both.taken = ZnFindObjectByWrittenText(context, string, &both.read, &both.read_part);
  EXPECT_EQ(context.status, status) << text;
  ZnValueRelease(string);
  if (both.taken) {
    EXPECT_EQ(both.read, both.parsed) << text;
    EXPECT_EQ(both.read_part, both.parsed_part) << text;
  } else {
    // When the reader declines, it must leave the results untouched, so that a caller can go on to
    // the parser with them.
    EXPECT_EQ(both.read, nullptr) << text;
    EXPECT_EQ(both.read_part, 0u) << text;
  }
  return both;
}

TEST_F(ObjectResolutionTest, TheFormsTheEngineWritesFindWhatTheParsedChunkFinds) {
  ZnNameRef sub_name = nullptr;
  ASSERT_TRUE(ZnNameCreate(ZnSTR("sub"), &sub_name));
  ZnStack* sub = Stack()->FindSubstackByName(sub_name);
  ZnValueRelease(sub_name);
  ASSERT_NE(sub, nullptr);
  ZnCard* sub_card = ZnCard::From(sub->GetCards());
  ASSERT_NE(sub_card, nullptr);
  // The objects of stack "x" and of its substack, among them controls in nested groups and in the
  // shared background.
  ZnObject* objects[] = {Stack(),       sub,           Card(1002),    Card(1004),    Card(1009),    Control(1003),
                         Control(1005), Control(1006), Control(1007), Control(1008), Control(1010), Control(1011),
                         Control(1012), Control(1013), Control(1014), Control(1015), sub_card,
                         sub_card->FindControlById(kZnObjectTypeAnyControl, 2003, 0)};
  // Two long forms, which carry the whole path, and two short ones, whose meaning depends on the
  // current card.
  const uint32_t forms[] = {kZnPropertyLongId, kZnPropertyLongName, kZnPropertyAbbreviatedId, kZnPropertyName};
  ZnExecContext context(path().button, nullptr, nullptr);
  // From each card in turn: the short forms name what is on the current card.
  for (uint32_t card_id : {1002u, 1004u, 1009u}) {
    Stack()->SetCurrentCard(Card(card_id));
    uint32_t taken_long_ids = 0;
    for (ZnObject* object : objects) {
      ASSERT_NE(object, nullptr);
      for (uint32_t form : forms) {
        ZnStringRef text = nullptr;
        ASSERT_TRUE(object->FormatName(form, &text));
        char* chars = nullptr;
        // The converted text and the string are both owned here. They are freed once the
        // std::string has its copy.
        ASSERT_TRUE(ZnStringConvertToCString(text, &chars));
        const std::string written(chars);
        ZnMemoryDeallocate(chars);
        ZnValueRelease(text);
        BothWays both = ResolveBothWays(context, written);
        // Other forms are only required to agree with the parser. A name such as "field "f1"" fits
        // two fields, 1006 and 1014, so it need not lead back to the object it came from.
        if (form == kZnPropertyLongId) {
          // Every long id names its object, and is read without the parser.
          EXPECT_EQ(both.parsed, object) << written;
          if (both.taken) taken_long_ids += 1;
        }
      }
    }
    // This rules out a reader that passes by declining: from each of the three cards it must take
    // the long id of each object listed.
    EXPECT_EQ(taken_long_ids, std::size(objects));
  }
  // The rows without a card, such as "button "b1"", look on the current card, so it is set to beta
  // here.
  Stack()->SetCurrentCard(Card(1004));

  struct Row {
    const char* text;
    bool taken;
  };
  // The second value says whether the reader takes the text; ResolveBothWays checks the result
  // itself. Quoted names match in any case, but the type word must be written as the engine writes
  // it, so "Button id 1005" is left to the parser. The id 4294967295 is the largest that fits in
  // 32 bits, and 4294967296 is one more, which must not wrap round to 0.
  const Row rows[] = {
      {"button id 1005", true},
      {"button id 1005 of card id 1004", true},
      {"button id 1005 of card id 1002", false},
      {"button id 1005 of stack \"x\"", true},
      {"button id 1008 of card id 1004 of stack \"x\"", true},
      {"button \"b1\"", true},
      {"button \"B1\" of card \"BETA\" of stack \"X\"", true},
      {"button \"2\" of card \"beta\"", true},
      {"field \"f1\" of card \"gamma\"", true},
      {"field \"f1\" of card id 1009 of stack \"x\"", true},
      {"field \"deep\" of group \"nest\" of group \"grp\" of card \"beta\"", true},
      {"field id 1012 of group id 1011 of group id 1007 of card id 1004 of stack \"x\"", true},
      {"group id 1011 of stack \"x\"", true},
      {"group id 1011 of card id 1004", true},
      {"group \"nest\" of group \"grp\"", true},
      {"card \"beta\"", true},
      {"card id 1009", true},
      {"card \"3\" of stack \"x\"", true},
      {"card \"window\" of stack \"x\"", true},
      {"card \"subcard\" of stack \"sub\" of stack \"x\"", true},
      {"button \"sb\" of card id 2002 of stack \"sub\" of stack \"x\"", true},
      {"button \"sb\" of card id 2002 of stack \"sub\"", true},
      {"stack \"sub\"", true},
      {"stack \"other\"", true},
      {"button id 3003 of card id 3002 of stack \"other\"", true},
      {"stack \"x\" of stack \"sub\"", false},
      {"stack \"sub\" of stack \"other\"", false},
      {"stack \"nowhere\"", false},
      {"card id 99999", false},
      {"button id 4294967295", false},
      {"button id 4294967296", false},
      {"button id 0", false},
      // Forms left to the parser, whatever they find.
      {"button id 01005", false},
      {"button id 1005 ", false},
      {"button  id 1005", false},
      {"Button id 1005", false},
      {"btn id 1005", false},
      {"button 1 of card 2", false},
      {"button id 1005 of this card", false},
      {"button id 1005 of card id 1004 of stack \"x\" of stack \"x\" of stack \"x\"", false},
      {"line 2 of field \"f1\" of card 2", false},
      {"field \"f1\" of button id 1005", false},
      {"card id 1004 of card id 1004", false},
      {"stack \"x\" of card id 1004", false},
      {"button \"b1", false},
      {"button \"\"", false},
      {"button \"a\\b\"", false},
      {"button id 1005 and more", false},
      {"bkgnd id 1010 of stack \"x\"", false},
      {"me", false},
      {"", false},
  };
  for (const Row& row : rows) EXPECT_EQ(ResolveBothWays(context, row.text).taken, row.taken) << row.text;

  // A stack with a file is written by its path, found in any case; its
  // name still finds it.
  Stack()->SetFileName(ZnSTR("/tmp/Stacks/x.kst"));
  // The last path belongs to no loaded stack, so the reader declines it.
  const Row file_rows[] = {
      {"button id 1005 of card id 1004 of stack \"/tmp/Stacks/x.kst\"", true},
      {"button id 1005 of card id 1004 of stack \"/tmp/stacks/X.KST\"", true},
      {"card \"beta\" of stack \"x\"", true},
      {"stack \"/tmp/Stacks/x.kst\"", true},
      {"stack \"sub\" of stack \"/tmp/Stacks/x.kst\"", true},
      {"stack \"/tmp/Stacks/other.kst\"", false},
  };
  for (const Row& row : file_rows) EXPECT_EQ(ResolveBothWays(context, row.text).taken, row.taken) << row.text;
  // Agreement with the parser would not show which object was found, so the path is checked
  // against the stack itself.
  EXPECT_EQ(ResolveBothWays(context, "stack \"/tmp/Stacks/x.kst\"").read, Stack());
  // From a substack as the default stack its own stack is asked first.
  Zndefaultstack.Set(sub);
  EXPECT_TRUE(ResolveBothWays(context, "card id 2002 of stack \"sub\"").taken);
  EXPECT_TRUE(ResolveBothWays(context, "card id 1004 of stack \"/tmp/Stacks/x.kst\"").taken);
  // Whether the reader takes this one is left open; the call checks that it agrees with the parser
  // if it does.
  ResolveBothWays(context, "button id 2003");
  // Put back because the last checks name button 1005 without a stack.
  Zndefaultstack.Set(Stack());

  // While octals convert, or after an error, the parser answers alone.
  context.flags |= kZnExecFlagConvertOctals;
  EXPECT_FALSE(ResolveBothWays(context, "button id 1005").taken);
  context.flags &= ~kZnExecFlagConvertOctals;
  EXPECT_TRUE(ResolveBothWays(context, "button id 1005").taken);
}

}  // namespace
