/*
 * Drives ZnEngineChooseTool by name and by number and checks what a change of tool sets off. A
 * given name is looked up in the tool table; a null name makes the number count. The fixture's
 * context points to a card whose stack is a second double, so the tests can tell which of the two
 * is addressed. The doubles record messages, errors and clears, while the chosen tool itself is a
 * global that each test has to start from a known value.
 */
#include "engine/tool_selection.h"

#include <gtest/gtest.h>

#include "doubles/objects_double.h"
#include "doubles/script_double.h"
#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "test_values.h"

namespace {

class ToolSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    ObjectsDoubleInstall(&objects_);
    ScriptDoubleInstall(&script_);
    Zntool = 1;
    Znlockmessages = false;
    card_.stack = &stack_;
    context_.object = &card_;
  }
  // The tool and the stack under the mouse are globals that outlive the fixture, so they are put
  // back for the next test.
  void TearDown() override {
    Zntool = 1;
    Znmousestack.Set(nullptr);
    ScriptDoubleRemove();
    ObjectsDoubleRemove();
  }

  // Chooses by name; returns the tool afterwards.
  uint32_t ChooseByName(const char* name) {
    Held text(MakeString(name));
    // Drops the error that an earlier name in the same loop may have left in the context.
    context_.status = kZnExecStatusNormal;
    ZnEngineChooseTool(context_, static_cast<ZnStringRef>(text.get()), 0);
    return Zntool;
  }

  ObjectsDouble objects_;
  ScriptDouble script_;
  StackDouble stack_{"Main"};
  StackDouble card_{"card"};
  ZnExecContext context_;
};

TEST_F(ToolSelectionTest, NamesMatchByTheirFirstThreeCharactersInTableOrder) {
  struct Case {
    const char* name;
    uint32_t tool;
  };
  const Case cases[] = {{"pointer", 16}, {"bro", 1},  {"browser", 1}, {"rec", 18}, {"reg", 19},
                        {"rou", 20},     {"sel", 24}, {"spr", 25},    {"text", 26}};
  for (const Case& c : cases) {
    // Tool 9 is not the answer of any row, so an unchanged tool can't pass for a match.
    Zntool = 9;
    EXPECT_EQ(ChooseByName(c.name), c.tool) << c.name;
    EXPECT_EQ(context_.status, kZnExecStatusNormal) << c.name;
  }
}

TEST_F(ToolSelectionTest, ShortOrUnknownNamesRaiseError61) {
  // "undefined" (tool 0) is no tool to choose.
  const char* names[] = {"br", "", "Bro", "xyz", "und"};
  for (const char* name : names) {
    Zntool = 9;
    EXPECT_EQ(ChooseByName(name), 9u) << name;
    EXPECT_EQ(context_.status, kZnExecStatusError) << name;
    EXPECT_EQ(script_.last_error, 61u);
  }
  EXPECT_EQ(script_.errors, 5u);
  EXPECT_TRUE(objects_.messages.empty());
}

TEST_F(ToolSelectionTest, WithoutScriptsAnErrorOnlyFailsTheContext) {
  ScriptDoubleRemove();
  Zntool = 9;
  EXPECT_EQ(ChooseByName("xyz"), 9u);
  EXPECT_EQ(context_.status, kZnExecStatusError);
  // Puts the script double back, since TearDown removes it once more.
  ScriptDoubleInstall(&script_);
}

TEST_F(ToolSelectionTest, ChoosingByNumberSendsNewToolWithItsName) {
  Zntool = 1;
  ZnEngineChooseTool(context_, nullptr, 23);
  EXPECT_EQ(Zntool, 23u);
  EXPECT_EQ(Znoldtool, 1u);
  ASSERT_EQ(objects_.messages.size(), 1u);
  // The message goes to the context's object, the card, not to its stack.
  EXPECT_EQ(objects_.messages[0].target, &card_);
  EXPECT_EQ(objects_.messages[0].message, "newTool");
  // Tool 23 goes with the word "browser", although choosing by that name gives tool 1, as the
  // table of names above shows.
  EXPECT_EQ(objects_.messages[0].parameter, "browser");
}

TEST_F(ToolSelectionTest, TheCurrentToolAgainSendsNothing) {
  Zntool = 16;
  ZnEngineChooseTool(context_, nullptr, 16);
  EXPECT_TRUE(objects_.messages.empty());
  EXPECT_EQ(objects_.undo_clears, 0u);
}

TEST_F(ToolSelectionTest, OnlyThePointerKeepsTheSelection) {
  ZnEngineChooseTool(context_, nullptr, 16);
  EXPECT_EQ(objects_.selection_clears, 0u);
  // The undo record is cleared on both changes, the selection just on the second. The counters add
  // up over the test.
  EXPECT_EQ(objects_.undo_clears, 1u);
  ZnEngineChooseTool(context_, nullptr, 2);
  EXPECT_EQ(objects_.selection_clears, 1u);
  EXPECT_EQ(objects_.undo_clears, 2u);
}

TEST_F(ToolSelectionTest, TheStacksHearOfTheNewTool) {
  StackDouble mouse{"Mouse"};
  StackDouble other{"Other"};
  objects_.open_stacks = {&mouse, &other};
  Znmousestack.Set(&mouse);
  // A stack under the mouse that still browses keeps its edit.
  mouse.effective_tool = 1;
  ZnEngineChooseTool(context_, nullptr, 16);
  EXPECT_EQ(mouse.edit_resets, 0u);
  // One that no longer browses ends it.
  mouse.effective_tool = 16;
  ZnEngineChooseTool(context_, nullptr, 4);
  EXPECT_EQ(mouse.edit_resets, 1u);
  // The context object's stack shows its cursor; every open stack is told.
  EXPECT_EQ(stack_.cursor_resets, 2u);
  // The context's object is the card, but the cursor is reset on the stack that the card points
  // to.
  EXPECT_EQ(card_.cursor_resets, 0u);
  EXPECT_EQ(mouse.tool_changes, 2u);
  EXPECT_EQ(other.tool_changes, 2u);
  // The list points to stacks local to this test, so it is emptied before they go.
  objects_.open_stacks.clear();
}

// A name's place in the table is its tool number, so moving an entry would renumber the tools
// after it.
TEST(ToolNamesTest, TableHasTwentySevenNames) {
  EXPECT_STREQ(kZnToolNames[0], "undefined");
  EXPECT_STREQ(kZnToolNames[16], "pointer");
  EXPECT_STREQ(kZnToolNames[26], "text");
}

}  // namespace
