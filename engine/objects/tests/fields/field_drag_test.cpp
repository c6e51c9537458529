// A press on a field's selection, headless: released without a drag it
// places the caret at the press point; a drag started from it sends
// "dragStart" and, unless a handler takes that, puts the selected styled
// text on the drag board; an unlocked field pressed outside its selection
// starts no drag of its own.
#include <string>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "fields_test_support.h"
#include "message_path_fixture.h"
#include "script/variable.h"

namespace {

using fields_test::OpenFieldTest;
using objects_test::Logged;

class FieldDragTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    Znmodifiers = 0;
    field_->SetFlagBits(true, kZnObjectFlagTraversalOn);
    field_->SetFlagBits(false, kZnFieldFlagLockText);
    Zndragboard = ZnClipboard::CreateDragboard();
    fixture::SetScript(field_, Logged("global gTake\n"
                                      "on dragStart\n  put \"dragStart;\" after gLog\n"
                                      "  if gTake is not true then pass dragStart\nend dragStart\n"));
    ASSERT_TRUE(field_->SetTextParagraphs(fields_test::MakeParagraph({"plain ", "*bold"}), 0, false));
    field_->RecomputeLayout(true);
    field_->SelectRange(0, 0, true, false);
    field_->SelectUnits(6, 10);
  }
  void TearDown() override {
    Zndragsource.Set(nullptr);
    Zndragboard->Release();
    Zndragboard = nullptr;
    OpenFieldTest::TearDown();
  }
  // A press at character AT (7 pixels each, the text at x -2).
  void Press(int at) {
    field_->SetMousePosition(7 * at + 1, 5);
    field_->MouseDown(1);
  }
  std::pair<int32_t, int32_t> Selection() {
    int32_t start = 0, end = 0;
    field_->GetSelectionRange(false, &start, &end, true, false);
    return {start, end};
  }
};

TEST_F(FieldDragTest, APressOnTheSelectionReleasedWithoutADragPlacesTheCaretThere) {
  Press(8);
  EXPECT_EQ(Selection(), std::make_pair(6, 10));
  field_->MouseUp(1, 0);
  EXPECT_EQ(Selection(), std::make_pair(8, 8));
}

TEST_F(FieldDragTest, ADragFromTheSelectionSendsDragStartAndCarriesItsStyledText) {
  Press(7);
  ClearLog();
  field_->BeginDrag();
  EXPECT_EQ(Log(), "dragStart;");
  EXPECT_EQ(Zndragsource.Get(), field_);
  ASSERT_TRUE(Zndragboard->Lock());
  EXPECT_TRUE(Zndragboard->HasStyledTextData());
  ASSERT_TRUE(Zndragboard->Unlock());
  // The release after the drag leaves the selection.
  field_->MouseUp(1, 0);
  EXPECT_EQ(Selection(), std::make_pair(6, 10));
}

TEST_F(FieldDragTest, AHandledDragStartCarriesNothingAndAPressOutsideStartsNoDrag) {
  ZnVariable* take = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("gTake"), &take));
  take->SetValue(kZnTrue);
  Press(7);
  ClearLog();
  field_->BeginDrag();
  EXPECT_EQ(Log(), "dragStart;");
  ASSERT_TRUE(Zndragboard->Lock());
  EXPECT_FALSE(Zndragboard->HasStyledTextData());
  ASSERT_TRUE(Zndragboard->Unlock());
  field_->MouseUp(1, 0);
  field_->MouseRelease();
  // Outside the selection the press selects; no drag of the field starts.
  field_->SelectUnits(6, 10);
  Press(2);
  ClearLog();
  field_->BeginDrag();
  EXPECT_EQ(Log(), "");
  field_->MouseUp(1, 0);
  EXPECT_EQ(Selection(), std::make_pair(2, 2));
}

}  // namespace
