// The behavior table: its hash, entries shared by references that differ
// only in case, the buckets growing and shrinking, the serves-as-a-behavior
// bit, entries that lose their object, copies of chains, and the script
// locals that every inheriting object keeps for itself.
#include <vector>

#include "objects_test_support.h"
#include "script/handler_list.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

class BehaviorTableTest : public ObjectsTest {
 protected:
  // A button on the card that serves as the behavior of the fixture's
  // button, resolved.
  fixture::Control* AddBehavior(uint32_t id, const std::string& script) {
    fixture::Control* behavior = path().AddControl(path().card, id, Logged(script));
    Held stack_name(MakeName("x"));
    EXPECT_TRUE(path().button->SetBehaviorReference(id, static_cast<ZnNameRef>(stack_name.get())));
    EXPECT_TRUE(path().button->ResolveBehavior());
    return behavior;
  }
};

TEST_F(BehaviorTableTest, TheHashTakesEveryByteAsSigned) {
  // Jenkins' one-at-a-time over 80 FF 00 00 and a null name's identity 0,
  // with 0x80 and 0xFF added as -128 and -1; as unsigned bytes the hash
  // would be 0xF1D20023.
  EXPECT_EQ(ZnParentScriptHash(0xFF80, nullptr), 0x7F7CE0B4u);
  Held main(MakeName("Main"));
  Held upper(MakeName("MAIN"));
  EXPECT_EQ(ZnParentScriptHash(5, static_cast<ZnNameRef>(main.get())),
            ZnParentScriptHash(5, static_cast<ZnNameRef>(upper.get())));
  EXPECT_NE(ZnParentScriptHash(5, static_cast<ZnNameRef>(main.get())),
            ZnParentScriptHash(6, static_cast<ZnNameRef>(main.get())));
}

TEST_F(BehaviorTableTest, ReferencesThatDifferOnlyInCaseShareOneEntry) {
  Held main(MakeName("Main"));
  Held upper(MakeName("MAIN"));
  const uint32_t before = ZnParentScriptTableEntryCount();
  ZnParentScriptUse* first = ZnParentScript::Acquire(path().button, 7, static_cast<ZnNameRef>(main.get()));
  ZnParentScriptUse* second = ZnParentScript::Acquire(path().card, 7, static_cast<ZnNameRef>(upper.get()));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetParentScript(), second->GetParentScript());
  EXPECT_EQ(ZnParentScriptTableEntryCount(), before + 1);
  first->Release();
  EXPECT_EQ(ZnParentScriptTableEntryCount(), before + 1);
  second->Release();
  EXPECT_EQ(ZnParentScriptTableEntryCount(), before);
}

TEST_F(BehaviorTableTest, TheBucketsDoubleWhenFullAndHalveBackToNoFewerThan1024) {
  Held stack_name(MakeName("x"));
  std::vector<ZnParentScriptUse*> uses;
  for (uint32_t id = 1; id <= 1025; ++id) {
    uses.push_back(ZnParentScript::Acquire(path().button, id, static_cast<ZnNameRef>(stack_name.get())));
    ASSERT_NE(uses.back(), nullptr);
    if (id == 1024) {
      EXPECT_EQ(ZnParentScriptTableBucketCount(), 1024u);
    }
  }
  EXPECT_EQ(ZnParentScriptTableEntryCount(), 1025u);
  EXPECT_EQ(ZnParentScriptTableBucketCount(), 2048u);
  // Entries stay findable across the change of size.
  ZnParentScriptUse* again = ZnParentScript::Acquire(path().card, 512, static_cast<ZnNameRef>(stack_name.get()));
  EXPECT_EQ(again->GetParentScript(), uses[511]->GetParentScript());
  again->Release();
  // Halved once fewer than 5/16 of the buckets hold entries (639 of 2048).
  for (uint32_t i = 0; i < 1025; ++i) {
    uses[i]->Release();
    const uint32_t left = 1024 - i;
    EXPECT_EQ(ZnParentScriptTableBucketCount(), left * 16 / 2048 < 5 ? 1024u : 2048u) << left;
  }
  EXPECT_EQ(ZnParentScriptTableEntryCount(), 0u);
  EXPECT_EQ(ZnParentScriptTableBucketCount(), 1024u);
}

TEST_F(BehaviorTableTest, TheLastUseOfAnEntryClearsItsObjectsBehaviorBit) {
  fixture::Control* behavior = AddBehavior(1020, "");
  EXPECT_NE(behavior->GetInternalBits() & kZnObjectInternalIsBehavior, 0);
  // A second user keeps it a behavior.
  fixture::Control* other = path().AddControl(path().card, 1021, "");
  Held stack_name(MakeName("X"));
  ASSERT_TRUE(other->SetBehaviorReference(1020, static_cast<ZnNameRef>(stack_name.get())));
  path().button->ReplaceBehaviorUse(nullptr);
  EXPECT_NE(behavior->GetInternalBits() & kZnObjectInternalIsBehavior, 0);
  other->ReplaceBehaviorUse(nullptr);
  EXPECT_EQ(behavior->GetInternalBits() & kZnObjectInternalIsBehavior, 0);
}

TEST_F(BehaviorTableTest, ADeletedBehaviorStopsTheWalkUntilTheBehaviorIsSetAgain) {
  const char* const kScript = "on mouseUp\n  put \"behavior \" after gLog\nend mouseUp\n";
  fixture::Control* behavior = AddBehavior(1020, kScript);
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "behavior ");
  ZnParentScript* entry = path().button->GetParentScript();
  path().DeleteControl(behavior);
  ZnDeletionPoolDrain();
  EXPECT_EQ(entry->GetObject(), nullptr);
  ClearLog();
  // The object keeps its use; the walk finds nothing and marks the entry.
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  EXPECT_EQ(path().button->GetParentScript(), entry);
  EXPECT_TRUE(entry->IsUnresolvable());
  // A new button with that id is not looked for, until the behavior is set
  // again.
  path().AddControl(path().card, 1020, Logged(kScript));
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  Zndefaultstack.Set(path().stack);
  ZnExecContext context;
  Held text(MakeString("button id 1020 of stack \"x\""));
  path().button->SetBehavior(context, static_cast<ZnStringRef>(text.get()));
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_EQ(path().button->GetParentScript(), entry);
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "behavior ");
  Zndefaultstack.Set(nullptr);
}

TEST_F(BehaviorTableTest, TheReferenceNamesTheBehaviorsOwnStack) {
  // A behavior in another stack is named by that stack, so that it is found
  // there again once its entry lost the object.
  ZnStack* library = path().AddStack("library", "");
  fixture::Card* library_card = path().AddCard(library, 3002, "");
  fixture::Control* behavior =
      path().AddControl(library_card, 3003, Logged("on mouseUp\n  put \"library \" after gLog\nend mouseUp\n"));
  Zndefaultstack.Set(path().stack);
  ZnExecContext context;
  Held text(MakeString("button id 3003 of stack \"library\""));
  path().button->SetBehavior(context, static_cast<ZnStringRef>(text.get()));
  ASSERT_EQ(context.status, kZnExecStatusNormal);
  ZnStringRef reference = nullptr;
  path().button->GetBehavior(context, &reference);
  EXPECT_EQ(AsciiText(reference), "button id 3003 of stack \"library\"");
  ZnValueRelease(reference);
  ZnParentScriptUnresolveObject(behavior);
  EXPECT_EQ(path().button->GetParentScript()->GetObject(), nullptr);
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "library ");
  Zndefaultstack.Set(nullptr);
}

TEST_F(BehaviorTableTest, ACopyHasAChainOfItsOwn) {
  AddBehavior(1020, "on mouseUp\n  put \"behavior \" after gLog\nend mouseUp\n");
  fixture::Control copy(*path().button);
  ASSERT_NE(copy.GetBehaviorUse(), nullptr);
  EXPECT_NE(copy.GetBehaviorUse(), path().button->GetBehaviorUse());
  EXPECT_EQ(copy.GetParentScript(), path().button->GetParentScript());
  EXPECT_EQ(copy.GetBehaviorUse()->GetObject(), &copy);
}

TEST_F(BehaviorTableTest, EveryInheritingObjectKeepsItsOwnScriptLocals) {
  fixture::Control* behavior =
      AddBehavior(1020, "local sCount = 1\non bump\n  add 1 to sCount\n  put sCount & \" \" after gLog\nend bump\n");
  fixture::Control* other = path().AddControl(path().card, 1021, "");
  Held stack_name(MakeName("x"));
  ASSERT_TRUE(other->SetBehaviorReference(1020, static_cast<ZnNameRef>(stack_name.get())));
  Send(path().button, "bump");
  Send(path().button, "bump");
  Send(other, "bump");
  EXPECT_EQ(Log(), "2 3 2 ");
  // The behavior's own copy is untouched.
  ASSERT_NE(behavior->GetHandlerList(), nullptr);
  EXPECT_EQ(objects_test::ValueText(behavior->GetHandlerList()->GetScriptLocal(0)->GetValue()), "1");

  // A new script keeps the values of the locals that remain, by name, and
  // gives the new ones their initial values.
  ClearLog();
  ZnExecContext context;
  Held script(MakeString(Logged("local sNew = 10\nlocal sCount = 1\non bump\n  add 1 to sCount\n  add 1 to sNew\n"
                                "  put sCount & \",\" & sNew & \" \" after gLog\nend bump\n")));
  behavior->SetScript(context, static_cast<ZnStringRef>(script.get()));
  ASSERT_EQ(context.status, kZnExecStatusNormal);
  Send(path().button, "bump");
  Send(other, "bump");
  EXPECT_EQ(Log(), "4,11 3,11 ");
}

}  // namespace
