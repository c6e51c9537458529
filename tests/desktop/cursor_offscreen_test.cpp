// The cursor a stack window shows on the offscreen desktop as the mouse
// goes over its card: the text cursor over an unlocked field's text, the
// arrow over a locked one and over the rest of the card, the arrow over
// the selected characters of the focused field, and the cursor the tool
// names (the cross for a creation tool, the help cursor for help).
#include <gtest/gtest.h>

#include <string>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Cursors"
on preOpenStack
  set the rect of this stack to 100,100,400,300
  set the visible of this stack to true
  create field "Open"
  set the rect of it to 20,20,200,80
  set the text of it to "some words to point at"
  create field "Locked"
  set the rect of it to 20,120,200,180
  set the text of it to "locked words"
  set the lockText of it to true
end preOpenStack
)";

class CursorOffscreenTest : public StackWindowTest {
 protected:
  CursorOffscreenTest() : StackWindowTest("Cursors", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    // The installer's start-up fills the cursor table so.
    Znscreen->ResetCursors();
    Pump();
  }
  void TearDown() override {
    Zntool = 1;
    StackWindowTest::TearDown();
  }
  // The system cursor the window shows with the mouse at the card point
  // (the window stands at 100,100 of the screen).
  uintptr_t CursorAt(int x, int y) {
    ZnOffscreenMoveMouse(100 + x, 100 + y);
    Pump();
    const ZnCursorRecord* cursor = g_stack->GetCursor();
    if (cursor == nullptr) return 0;
    return cursor->kind == 1 ? cursor->value : 1;
  }

  // The card x of the character at the offset.
  static int CharX(ZnField* field, int32_t offset) {
    ZnStringRef point = nullptr;
    if (!field->GetCharLocation(offset, &point)) return -1;
    std::string text;
    for (uint32_t i = 0; i < ZnStringGetLength(point); ++i) text += char(ZnStringGetCharAtIndex(point, i) & 0x7F);
    ZnValueRelease(point);
    return std::stoi(text);
  }
};

TEST_F(CursorOffscreenTest, TheTextCursorShowsOverAnUnlockedFieldsTextOnly) {
  EXPECT_EQ(CursorAt(100, 40), IDC_IBEAM);
  EXPECT_EQ(g_stack->GetTextCursorCount(), 1);
  // Moving on inside the text raises the count no further.
  EXPECT_EQ(CursorAt(120, 50), IDC_IBEAM);
  EXPECT_EQ(g_stack->GetTextCursorCount(), 1);
  EXPECT_EQ(CursorAt(250, 100), IDC_ARROW);
  EXPECT_EQ(g_stack->GetTextCursorCount(), 0);
  EXPECT_EQ(CursorAt(100, 150), IDC_ARROW);
  EXPECT_EQ(CursorAt(100, 40), IDC_IBEAM);
  EXPECT_EQ(CursorAt(100, 150), IDC_ARROW);
  EXPECT_EQ(g_stack->GetTextCursorCount(), 0);
}

TEST_F(CursorOffscreenTest, OverTheSelectionOfTheFocusedFieldTheArrowShows) {
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ASSERT_NE(card, nullptr);
  ZnField* field = ZnField::From(card->FindControlByName(kZnObjectTypeField, ZnNAME("Open"), 0));
  ASSERT_NE(field, nullptr);
  // A click at the start of the text, then shift+End selects it all.
  ZnOffscreenMoveMouse(100 + 30, 100 + 30);
  ZnOffscreenButton(1, true);
  ZnOffscreenButton(1, false);
  Pump();
  ASSERT_EQ(ZnField::From(Znfocusedfield.Get()), field);
  field->SelectRange(0, 10, true, false);
  Pump();
  // Over the third selected character, then over the fifteenth, which is
  // not selected.
  const ZnRectangle text = field->GetTextRect();
  EXPECT_EQ(CursorAt(CharX(field, 2) + 2, text.y + 6), IDC_ARROW);
  EXPECT_EQ(CursorAt(CharX(field, 14) + 2, text.y + 6), IDC_IBEAM);
}

TEST_F(CursorOffscreenTest, TheToolNamesTheCursor) {
  Zntool = 8;  // the field tool
  EXPECT_EQ(CursorAt(250, 100), IDC_CROSS);
  EXPECT_EQ(CursorAt(100, 40), IDC_CROSS);
  Zntool = 16;  // the pointer
  EXPECT_EQ(CursorAt(110, 45), IDC_ARROW);
  Zntool = 10;  // help
  EXPECT_EQ(CursorAt(250, 100), uintptr_t{32651});
}

}  // namespace
