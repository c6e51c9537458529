// The control base: the size and place of a new control, the keys that
// press a control, the focus messages and what selecting does to the
// focus.
#include <string>

#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

class ControlBaseTest : public ObjectsTest {};

TEST_F(ControlBaseTest, ANewControlIs128By32AtMinusOne) {
  fixture::Control control;
  const ZnRectangle rect = control.GetRect();
  EXPECT_EQ(rect.x, -1);
  EXPECT_EQ(rect.y, -1);
  EXPECT_EQ(rect.width, 128);
  EXPECT_EQ(rect.height, 32);
  EXPECT_EQ(control.GetLeftMargin(), kZnControlDefaultMargin);
}

TEST_F(ControlBaseTest, SpaceReturnAndEnterPressAControlThatDoesNotHandleThem) {
  ZnControl* button = path().button;
  fixture::SetScript(button, Logged("on mouseUp b\n  put \"mouseUp\" && b & \";\" after gLog\nend mouseUp\n"));
  struct Case {
    // The expected log also decides the expected result of KeyDown: a row with an empty log, like
    // the one for 'a', must return false.
    uint32_t code;
    const char* text;
    const char* log;
  };
  const Case cases[] = {
      {0x20, " ", "mouseUp 1;"}, {0xFF0D, "", "mouseUp 1;"}, {0xFF8D, "", "mouseUp 1;"}, {'a', "a", ""},
  };
  for (const Case& c : cases) {
    ClearLog();
    Held text(MakeString(c.text));
    EXPECT_EQ(button->KeyDown(static_cast<ZnStringRef>(text.get()), c.code), c.log[0] != '\0') << c.code;
    EXPECT_EQ(Log(), c.log) << c.code;
  }
  // A script that handles the key keeps the control from being pressed.
  fixture::SetScript(button, Logged("on keyDown k\nend keyDown\non mouseUp\n  put \"pressed\" after gLog\nend mouseUp\n"));
  // A script that failed to parse would leave the log empty too, so the parse is asserted before
  // the empty log is taken as proof.
  ASSERT_TRUE(button->ParseScript(false, true));
  ClearLog();
  Held space(MakeString(" "));
  // The result is still true, because the script took the key; only the press is left out.
  EXPECT_TRUE(button->KeyDown(static_cast<ZnStringRef>(space.get()), 0x20));
  EXPECT_EQ(Log(), "");
}

TEST_F(ControlBaseTest, FocusMessagesAndTheSelectionDropTheFocus) {
  ZnControl* button = path().button;
  fixture::SetScript(button, Logged("on focusIn\n  put \"in;\" after gLog\nend focusIn\n"
                                    "on focusOut\n  put \"out;\" after gLog\nend focusOut\n"));
  ClearLog();
  // Without the traversal flag, FocusIn must send no "focusIn". The flag is then set and the same
  // call repeated, so the single "in;" below belongs to the second call.
  button->SetFlagBits(false, kZnObjectFlagTraversalOn);
  button->FocusIn();
  EXPECT_EQ(Log(), "");
  button->SetFlagBits(true, kZnObjectFlagTraversalOn);
  button->FocusIn();
  EXPECT_NE(button->GetState() & kZnObjectStateFocused, 0u);
  // No FocusOut is called here: selecting the control is what sends "focusOut" and clears the
  // focused state.
  button->Select();
  EXPECT_EQ(Log(), "in;out;");
  EXPECT_EQ(button->GetState() & kZnObjectStateFocused, 0u);
  // Leaves the fixture's button unselected before the teardown.
  button->Deselect();
}

}  // namespace
