// What the script library reaches through the object access, on real
// stacks: stacks named from other stacks and as substacks, the owner form,
// object descriptions resolved quietly, and the behavior-holder flag the
// behavior table leaves on the stacks of a behavior.
#include <string>

#include "objects/stack.h"
#include "objects_test_support.h"
#include "script/object_access.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

class ObjectAccessTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // A second main stack with a substack, each with a card and a button.
    other_ = path().AddStack("other", "");
    path().AddControl(path().AddCard(other_, 2002, ""), 2003, "");
    sub_ = path().AddStack("sub", "", other_);
    path().AddControl(path().AddCard(sub_, 3002, ""), 3003, "");
    Zndefaultstack.Set(path().stack);
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    ObjectsTest::TearDown();
  }

  // What the button's handler "run" put into gLog, or the error's number.
  std::string Run(const std::string& body) {
    fixture::SetScript(path().button,
                       Logged("on run\n  try\n" + body + "\n  catch e\n    put \"error \" & item 1 of line 1 of e "
                                                         "after gLog\n  end try\nend run\n"));
    EXPECT_TRUE(path().button->ParseScript(false, true));
    ClearLog();
    Send(path().button, "run");
    return Log();
  }

  ZnObject* Describe(const char* text) {
    ZnExecContext context(path().button, nullptr, nullptr);
    Held description(MakeString(text));
    ZnObject* object = ZnObject::From(ZnScriptResolveObjectText(context, static_cast<ZnStringRef>(description.get())));
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    return object;
  }

  ZnStack* other_ = nullptr;
  ZnStack* sub_ = nullptr;
};

TEST_F(ObjectAccessTest, StacksAreNamedFromTheDefaultStackAndAsSubstacks) {
  EXPECT_EQ(Run("put the short name of stack \"other\" after gLog"), "other");
  EXPECT_EQ(Run("put the short name of stack \"sub\" of stack \"other\" after gLog"), "sub");
  EXPECT_EQ(Run("put the short name of button id 3003 of stack \"sub\" of stack \"other\" after gLog"),
            "button id 3003");
  // A substack part is looked for only among the stack's own substacks;
  // a stack by name also among the substacks of every loaded stack.
  EXPECT_EQ(Run("put the short name of stack \"other\" of stack \"x\" after gLog"), "error 91");
  EXPECT_EQ(ZnScriptFindStackByName(ZnSTR("sub")), sub_);
  EXPECT_EQ(ZnScriptFindStackByName(ZnSTR("other")), other_);
  EXPECT_EQ(ZnScriptFindStackByName(ZnSTR("none")), nullptr);
}

TEST_F(ObjectAccessTest, AMainStackHasNoOwnerAndASubstacksOwnerIsItsMainStack) {
  EXPECT_EQ(Run("put the short name of owner of stack \"sub\" of stack \"other\" after gLog"), "other");
  // Its parent is the home stack, but a main stack belongs to no object.
  ASSERT_NE(other_->GetParent(), nullptr);
  EXPECT_EQ(Run("put the short name of owner of stack \"other\" after gLog"), "error 92");
}

TEST_F(ObjectAccessTest, DescriptionsResolveQuietly) {
  EXPECT_EQ(Describe("button id 2003 of stack \"other\""), other_->GetControls());
  EXPECT_EQ(Describe("card id 3002 of stack \"sub\" of stack \"other\""), sub_->GetCards());
  EXPECT_EQ(Describe("button id 9999 of stack \"other\""), nullptr);
  EXPECT_EQ(Describe("no such object"), nullptr);
  EXPECT_EQ(Describe(""), nullptr);
  EXPECT_EQ(Znexecerrors->Count(), 0u);
}

TEST_F(ObjectAccessTest, ABehaviorMarksItsStackAndASubstacksMainStackAsHolders) {
  // In a main stack: the home stack, its parent, holds none.
  EXPECT_EQ(Run("set the behavior of me to \"button id 2003 of stack \" & quote & \"other\" & quote\n"
                "  put the behavior of me after gLog"),
            "button id 2003 of stack \"other\"");
  ASSERT_TRUE(path().button->EnsureBehaviorChain());
  EXPECT_TRUE(other_->HoldsBehaviors());
  EXPECT_FALSE(path().stack->HoldsBehaviors());
  EXPECT_FALSE(sub_->HoldsBehaviors());
  // In a substack: the substack and its main stack.
  path().AddControl(path().card, 1004, "")->SetBehaviorReference(3003, ZnNAME("sub"));
  ZnObject* second = path().card->controls.back();
  ASSERT_TRUE(second->EnsureBehaviorChain());
  EXPECT_EQ(second->GetParentScript()->GetObject(), sub_->GetControls());
  EXPECT_TRUE(sub_->HoldsBehaviors());
  EXPECT_FALSE(path().stack->HoldsBehaviors());
}

TEST_F(ObjectAccessTest, DeletingAStackLetsGoOfTheBehaviorsInIt) {
  // A behavior inside a group, which the stack's own controls do not list.
  ZnObject* card = other_->GetCards();
  fixture::Control* group = path().AddBackground(static_cast<fixture::Card*>(card), 2004, "");
  path().AddControl(group, 2005, "");
  ASSERT_TRUE(path().button->SetBehaviorReference(2005, ZnNAME("other")));
  ASSERT_TRUE(path().button->EnsureBehaviorChain());
  ZnParentScript* entry = path().button->GetParentScript();
  ASSERT_NE(entry->GetObject(), nullptr);
  ASSERT_TRUE(other_->HoldsBehaviors());
  ASSERT_TRUE(other_->Delete());
  EXPECT_EQ(entry->GetObject(), nullptr);
  EXPECT_FALSE(other_->HoldsBehaviors());
}

}  // namespace
