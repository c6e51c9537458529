#include "engine/tool_selection.h"

#include <gtest/gtest.h>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "start/objects_standin.h"
#include "start/script_standin.h"
#include "test_values.h"

namespace {

class ToolSelectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    Zntool = 1;
    Znlockmessages = false;
    ZnSentMessagesStandInClear();
    context_.object = &object_;
  }
  void TearDown() override { Zntool = 1; }

  // Chooses by name; returns the tool afterwards.
  uint32_t ChooseByName(const char* name) {
    Held text(MakeString(name));
    context_.status = kZnExecStatusNormal;
    ZnEngineChooseTool(context_, static_cast<ZnStringRef>(text.get()), 0);
    return Zntool;
  }

  ZnStackStandIn object_;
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
    EXPECT_EQ(ZnExecErrorStandInLast(), 61u);
  }
  EXPECT_EQ(ZnSentMessagesStandInCount(), 0u);
}

TEST_F(ToolSelectionTest, ChoosingByNumberSendsNewToolWithItsName) {
  Zntool = 1;
  ZnEngineChooseTool(context_, nullptr, 23);
  EXPECT_EQ(Zntool, 23u);
  EXPECT_EQ(Znoldtool, 1u);
  ASSERT_EQ(ZnSentMessagesStandInCount(), 1u);
  EXPECT_EQ(ZnSentMessageStandInAt(0).target, &object_);
  EXPECT_STREQ(ZnSentMessageStandInAt(0).message, "newTool");
  EXPECT_STREQ(ZnSentMessageStandInAt(0).parameter, "browser");
}

TEST_F(ToolSelectionTest, TheCurrentToolAgainSendsNothing) {
  Zntool = 16;
  ZnEngineChooseTool(context_, nullptr, 16);
  EXPECT_EQ(ZnSentMessagesStandInCount(), 0u);
}

TEST_F(ToolSelectionTest, OnlyThePointerKeepsTheSelection) {
  uint32_t clears = Znselectionclearsstandin;
  ZnEngineChooseTool(context_, nullptr, 16);
  EXPECT_EQ(Znselectionclearsstandin, clears);
  ZnEngineChooseTool(context_, nullptr, 2);
  EXPECT_EQ(Znselectionclearsstandin, clears + 1);
}

TEST(ToolNamesTest, TableHasTwentySevenNames) {
  EXPECT_STREQ(kZnToolNames[0], "undefined");
  EXPECT_STREQ(kZnToolNames[16], "pointer");
  EXPECT_STREQ(kZnToolNames[26], "text");
}

}  // namespace
