// The modifier keys of the event being handled are the event queue's, not
// the screen's; the busy cursor steps through its frames while it reads
// back as 6; an event class is matched without case and an unknown one
// flushes nothing.
#include "runtime/interface_screen_state.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "runtime/interface_settings.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Keeps the names it is asked to flush, in order, and reports no modifier key as down.
class FlushRecordingScreen : public ZnScreen {
 public:
  void FlushEvents(ZnNameRef name) override { flushed.push_back(AsciiText(ZnNameGetString(name))); }
  // With no key down here, a "down" in the tests can only have come from `Znmodifiers`.
  uint16_t GetModifierState() override { return 0; }
  std::vector<std::string> flushed;
};

class InterfaceScreenStateTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    saved_screen_ = Znscreen;
    Znscreen = &screen;
  }
  void TearDown() override {
    // `screen` is a member of the fixture, so the global must stop pointing at it before the
    // fixture is destroyed.
    Znscreen = saved_screen_;
    Znmodifiers = 0;
    RuntimeTest::TearDown();
  }
  // Works for the key functions that share this signature; the text is copied out before the name
  // is let go.
  std::string Text(void (*eval)(ZnExecContext&, ZnValueRef*)) {
    Held value;
    eval(context, value.out());
    return AsciiText(ZnNameGetString(value.get()));
  }

  FlushRecordingScreen screen;
  ZnScreen* saved_screen_ = nullptr;
};

TEST_F(InterfaceScreenStateTest, EventKeysComeFromTheEventAndKeysFromTheScreen) {
  Znmodifiers = 0x01 | 0x04;
  EXPECT_EQ(Text(ZnInterfaceEvalEventShiftKey), "down");
  EXPECT_EQ(Text(ZnInterfaceEvalEventOptionKey), "down");
  EXPECT_EQ(Text(ZnInterfaceEvalEventCommandKey), "up");
  EXPECT_EQ(Text(ZnInterfaceEvalEventCapsLockKey), "up");
  // The same key reads "down" for the event and "up" for the screen, so the two sources are not
  // mixed.
  EXPECT_EQ(Text(ZnInterfaceEvalShiftKey), "up");
}

TEST_F(InterfaceScreenStateTest, EventClassesMatchWithoutCase) {
  for (const char* name : {"MouseUp", "mouseup", "KEYDOWN", "nothing"}) {
    Held result;
    ZnInterfaceExecFlushEvents(context, ZnNAME(name), result.out());
    EXPECT_EQ(AsciiText(result.get()), "");
  }
  // Four names went in and three came out: "nothing" is dropped, and the others arrive in their
  // standard spelling whatever case was used.
  EXPECT_EQ(screen.flushed, (std::vector<std::string>{"mouseUp", "mouseUp", "keyDown"}));
}

TEST_F(InterfaceScreenStateTest, TheBusyCursorStepsThroughItsFrames) {
  std::vector<uint32_t> frames;
  const uint32_t busy = 6;
  // There are eight frames, 16 to 23, so the ninth call shows the step back to 16.
  for (int i = 0; i < 9; ++i) {
    ZnInterfaceSetCursor(context, &busy);
    frames.push_back(Znscriptcursor);
  }
  EXPECT_EQ(frames, (std::vector<uint32_t>{16, 17, 18, 19, 20, 21, 22, 23, 16}));
  uint32_t value = 0;
  uint32_t* read = &value;
  ZnInterfaceGetCursor(context, &read);
  // The getter is handed the address of the pointer and may change it, so it is checked before it
  // is read.
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(*read, 6u);
  const uint32_t unknown = 4000;
  ZnInterfaceSetCursor(context, &unknown);
  EXPECT_EQ(FirstErrorNumber(), 451);
  Znlockcursor = false;
}

}  // namespace
