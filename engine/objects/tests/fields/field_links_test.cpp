// Link runs clicked in an open field, headless: a locked field sends
// "linkClicked" with the run's link text (or the text the link covers)
// between "mouseDown" and "mouseUp", a handled one keeps "mouseUp" back, a
// press dragged off the link clicks nothing; an unlocked field clicks its
// links only with command held, and otherwise places the caret.
#include <string>

#include "engine/engine_globals.h"
#include "fields_test_support.h"
#include "message_path_fixture.h"
#include "objects/font.h"
#include "objects/text_block.h"
#include "script/variable.h"

namespace {

using fields_test::OpenFieldTest;
using objects_test::Logged;

constexpr uint16_t kCommand = 0x02;

class FieldLinksTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    Znmodifiers = 0;
    fixture::SetScript(field_, Logged("global gHandle\n"
                                      "on mouseDown b\n  put \"mouseDown:\" & b & \";\" after gLog\nend mouseDown\n"
                                      "on mouseUp b\n  put \"mouseUp:\" & b & \";\" after gLog\nend mouseUp\n"
                                      "on linkClicked t\n  put \"linkClicked:\" & t & \";\" after gLog\n"
                                      "  if gHandle is not true then pass linkClicked\nend linkClicked\n"));
  }
  void TearDown() override {
    Znmodifiers = 0;
    OpenFieldTest::TearDown();
  }
  // "here now" with "here" a link run, its link text LINK unless empty.
  ZnBlock* ShowLink(const char* link) {
    ZnParagraph* ring = fields_test::MakeParagraph({"here", " now"});
    ZnBlock* run = ring->GetBlocks();
    run->SetTextStyleValue(kZnFontStyleLink | kZnFontStylePlain);
    Held text(MakeString(link));
    run->SetLinkTextValue(static_cast<ZnStringRef>(text.get()));
    EXPECT_TRUE(field_->SetTextParagraphs(ring, 0, false));
    field_->RecomputeLayout(true);
    return field_->GetView()->GetBlocks();
  }
  // A press at character PRESSED (7 pixels each, the text at x -2), the
  // pointer moved to character RELEASED, released there.
  void Click(int pressed, int released) {
    field_->SetMousePosition(7 * pressed + 1, 5);
    field_->MouseDown(1);
    field_->MouseMove(7 * released + 1, 5);
    field_->SetMousePosition(7 * released + 1, 5);
    field_->MouseUp(1, 0);
  }
};

TEST_F(FieldLinksTest, ALockedFieldSendsLinkClickedWithTheLinkTextOrTheTextItCovers) {
  field_->SetFlagBits(true, kZnFieldFlagLockText);
  for (const char* link : {"dest", ""}) {
    ShowLink(link);
    ClearLog();
    Click(1, 2);
    EXPECT_EQ(Log(), std::string("mouseDown:1;linkClicked:") + (*link != '\0' ? link : "here") + ";mouseUp:1;");
    const ZnBlock* run = field_->GetView()->GetBlocks();
    EXPECT_TRUE(run->HasFlag(kZnBlockFlagVisited));
    EXPECT_FALSE(run->HasFlag(kZnBlockFlagLinkPressed));
  }
  // Outside the link a click is a plain one.
  ClearLog();
  Click(6, 6);
  EXPECT_EQ(Log(), "mouseDown:1;mouseUp:1;");
}

TEST_F(FieldLinksTest, AHandledLinkClickKeepsMouseUpBackAndAPressDraggedOffClicksNothing) {
  field_->SetFlagBits(true, kZnFieldFlagLockText);
  ShowLink("dest");
  ZnVariable* handle = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("gHandle"), &handle));
  handle->SetValue(kZnTrue);
  ClearLog();
  Click(0, 3);
  EXPECT_EQ(Log(), "mouseDown:1;linkClicked:dest;");
  ClearLog();
  Click(1, 6);
  EXPECT_EQ(Log(), "mouseDown:1;mouseUp:1;");
}

TEST_F(FieldLinksTest, AnUnlockedFieldClicksItsLinksOnlyWithCommandHeld) {
  field_->SetFlagBits(true, kZnObjectFlagTraversalOn);
  field_->SetFlagBits(false, kZnFieldFlagLockText);
  ShowLink("dest");
  field_->SelectRange(0, 0, true, false);
  ClearLog();
  Click(2, 2);
  EXPECT_EQ(Log(), "");
  int32_t start = 0, end = 0;
  field_->GetSelectionRange(false, &start, &end, true, false);
  EXPECT_EQ(start, 2);
  EXPECT_EQ(end, 2);
  Znmodifiers = kCommand;
  ClearLog();
  Click(2, 2);
  EXPECT_EQ(Log(), "mouseDown:1;linkClicked:dest;mouseUp:1;");
}

}  // namespace
