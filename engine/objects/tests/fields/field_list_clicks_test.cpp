// Clicks in a list field, headless: a plain click hilites only its line;
// with multipleHilites, shift hilites the lines from the first hilite to
// the clicked one; command in a noncontiguous list, or any click in a
// toggling list, adds a line to the hilites or takes a hilited one away;
// the arrows move the single hilite; each click tells "selectionChanged".
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "fields_test_support.h"
#include "message_path_fixture.h"

namespace {

using fields_test::OpenFieldTest;
using objects_test::Logged;

constexpr uint16_t kShift = 0x01, kCommand = 0x02;
constexpr uint32_t kUp = 0xFF52, kDown = 0xFF54;
constexpr uint32_t kHome = 0xFF50, kPrior = 0xFF55, kNext = 0xFF56, kEnd = 0xFF57;

class FieldListClicksTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    Znmodifiers = 0;
    field_->SetFlagBits(true, kZnFieldFlagListBehavior | kZnFieldFlagLockText);
    field_->SetFlagBits(false, kZnObjectFlagTraversalOn);
    fixture::SetScript(field_, Logged("on selectionChanged\n  put \"s;\" after gLog\nend selectionChanged\n"));
    Show(u"one\ntwo\nthree\nfour\nfive");
  }
  void TearDown() override {
    Znmodifiers = 0;
    OpenFieldTest::TearDown();
  }
  // A click on line NUMBER (1-based; 15 pixels a line) with MODIFIERS.
  void Click(int number, uint16_t modifiers = 0) {
    Znmodifiers = modifiers;
    field_->SetMousePosition(5, 15 * (number - 1) + 7);
    field_->MouseDown(1);
    field_->MouseUp(1, 0);
    Znmodifiers = 0;
  }
  std::vector<uint32_t> Hilites() const { return field_->SaveHilitedLines(); }
};

using Lines = std::vector<uint32_t>;

TEST_F(FieldListClicksTest, APlainClickHilitesItsLineAloneAndShiftHilitesARangeOnlyWithMultipleHilites) {
  Click(2);
  EXPECT_EQ(Hilites(), Lines({2}));
  Click(4, kShift);
  EXPECT_EQ(Hilites(), Lines({4}));
  field_->SetFlagBits(true, kZnFieldFlagMultipleHilites);
  Click(2);
  Click(4, kShift);
  EXPECT_EQ(Hilites(), Lines({2, 3, 4}));
  Click(5);
  EXPECT_EQ(Hilites(), Lines({5}));
}

TEST_F(FieldListClicksTest, CommandInANoncontiguousListAddsAndTakesAwayHilites) {
  field_->SetFlagBits(true, kZnFieldFlagMultipleHilites | kZnFieldFlagNoncontiguousHilites);
  Click(1);
  Click(3, kCommand);
  Click(5, kCommand);
  EXPECT_EQ(Hilites(), Lines({1, 3, 5}));
  ClearLog();
  Click(3, kCommand);
  EXPECT_EQ(Hilites(), Lines({1, 5}));
  EXPECT_EQ(Log(), "s;");
  // Without command a click replaces them all.
  Click(2);
  EXPECT_EQ(Hilites(), Lines({2}));
}

TEST_F(FieldListClicksTest, AToggleHilitesListTogglesWithEveryClick) {
  field_->SetFlagBits(true, kZnFieldFlagToggleHilites);
  Click(2);
  EXPECT_EQ(Hilites(), Lines({2}));
  Click(2);
  EXPECT_EQ(Hilites(), Lines({}));
  // Without multipleHilites a new line takes the hilite from the other.
  Click(1);
  Click(4);
  EXPECT_EQ(Hilites(), Lines({4}));
  field_->SetFlagBits(true, kZnFieldFlagMultipleHilites);
  Click(2);
  EXPECT_EQ(Hilites(), Lines({2, 4}));
}

TEST_F(FieldListClicksTest, TheArrowsMoveTheSingleHiliteAndTellIt) {
  Click(2);
  ClearLog();
  field_->KeyDown(nullptr, kDown);
  field_->KeyDown(nullptr, kDown);
  EXPECT_EQ(Hilites(), Lines({4}));
  field_->KeyDown(nullptr, kUp);
  EXPECT_EQ(Hilites(), Lines({3}));
  EXPECT_EQ(Log(), "s;s;s;");
}

// A page is the visible height less the field's line height, from the top
// of the hilited line;
// Home and End of the standard keys leave a list alone.
TEST_F(FieldListClicksTest, PageKeysMoveTheHiliteByAVisibleHeightLessOneLine) {
  std::u16string lines;
  for (int i = 1; i <= 20; ++i) lines += u"line" + std::u16string(1, char16_t(u'a' + i - 1)) + u"\n";
  lines.pop_back();
  Show(lines);
  // The lines lie at the field's text height.
  const int32_t height = field_->GetEffectiveTextHeight();
  const int32_t page = field_->GetVisibleHeight() - height;
  ASSERT_GT(page, 2 * height);
  // The line holding the text y.
  auto line_at = [height](int32_t y) { return static_cast<uint32_t>(y / height + 1); };
  Click(1);
  ClearLog();
  field_->KeyDown(nullptr, kNext);
  const uint32_t second = line_at(page);
  EXPECT_EQ(Hilites(), Lines({second}));
  field_->KeyDown(nullptr, kNext);
  const uint32_t third = line_at(int32_t(second - 1) * height + page);
  EXPECT_EQ(Hilites(), Lines({third}));
  // The hilited line was scrolled into view.
  EXPECT_GT(field_->GetVScroll(), 0);
  field_->KeyDown(nullptr, kPrior);
  EXPECT_EQ(Hilites(), Lines({line_at(int32_t(third - 1) * height - page)}));
  EXPECT_EQ(Log(), "s;s;s;");
  // Past either end the first or the last line.
  for (int i = 0; i < 8; ++i) field_->KeyDown(nullptr, kNext);
  EXPECT_EQ(Hilites(), Lines({20}));
  for (int i = 0; i < 8; ++i) field_->KeyDown(nullptr, kPrior);
  EXPECT_EQ(Hilites(), Lines({1}));
  Click(4);
  field_->KeyDown(nullptr, kHome);
  EXPECT_EQ(Hilites(), Lines({4}));
  field_->KeyDown(nullptr, kEnd);
  EXPECT_EQ(Hilites(), Lines({4}));
}

// The key tables in a list: the standard Home and End (line start and end,
// text start and end) move no hilite and tell nothing; Select and the
// alternative table's Home and End go to the first or the last line.
TEST_F(FieldListClicksTest, HomeAndEndOfTheStandardTableLeaveTheHiliteAndTheAlternativeOnesGoToTheEnds) {
  constexpr uint32_t kSelect = 0xFF60;
  constexpr uint16_t kOption = 0x04;
  struct Case {
    bool emacs;
    uint32_t key;
    uint16_t modifiers;
    uint32_t line;
  };
  const Case cases[] = {
      {false, kHome, 0, 3},        {false, kEnd, 0, 3},      {false, kHome, kCommand, 3},
      {false, kEnd, kOption, 3},   {false, kSelect, 0, 5},   {true, kHome, 0, 1},
      {true, kEnd, 0, 5},          {true, kHome, kOption, 1}, {true, kSelect, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "emacs " << c.emacs << " key " << std::hex << c.key << " modifiers "
                                    << c.modifiers);
    Click(3);
    ClearLog();
    Znemacskeybindings = c.emacs;
    Znmodifiers = c.modifiers;
    field_->KeyDown(nullptr, c.key);
    Znmodifiers = 0;
    Znemacskeybindings = false;
    EXPECT_EQ(Hilites(), Lines({c.line}));
    EXPECT_EQ(Log(), c.line == 3 ? "" : "s;");
  }
}

}  // namespace
