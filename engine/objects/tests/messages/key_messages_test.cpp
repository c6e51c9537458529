// Keys, drags and the help tool as messages of the base object: every message
// the button hears is logged, and each handler passes it so that the key goes
// on to the next step.
#include "objects_test_support.h"
#include "objects/stack_list.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// Builds one handler per message that logs its name, its parameter and a semicolon, then passes it
// on. A message without a parameter leaves a space before the semicolon, as in "help ;".
std::string LoggingScript() {
  std::string script;
  for (const char* message : {"rawKeyDown", "rawKeyUp", "functionKey", "help", "backspaceKey", "undoKey", "tabKey",
                              "arrowKey", "keyDown", "keyUp", "commandKeyDown", "optionKeyDown", "copyKey",
                              "pasteKey", "cutKey", "deleteKey", "returnKey", "escapeKey", "enterKey", "dragStart"}) {
    std::string name = message;
    script += "on " + name + " pValue\n  put \"" + name + "\" && pValue & \";\" after gLog\n  pass " + name +
              "\nend " + name + "\n";
  }
  return Logged(script);
}

class KeyMessagesTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    fixture::SetScript(path().button, LoggingScript());
  }
  // The modifiers and the emacs switch are globals that the tests set, so they are put back for
  // whichever test runs next.
  void TearDown() override {
    Znmodifiers = 0;
    Znemacskeybindings = false;
    ObjectsTest::TearDown();
  }
};

TEST_F(KeyMessagesTest, KeyDownSendsTheMessagesOfTheKeyInOrder) {
  struct Case {
    uint32_t code;
    const char* text;
    uint16_t modifiers;
    bool emacs;
    const char* messages;
  };
  // Neighbouring rows mostly differ in one field, to show what decides. Code 0xFF08 is 65288 in
  // rawKeyDown; it gives backspaceKey, or undoKey with modifier 4. 'a' without text stops after
  // rawKeyDown, and the emacs switch takes copyKey away from command-c.
  const Case cases[] = {
      {0xFF08, "", 0, false, "rawKeyDown 65288;backspaceKey ;"},
      {0xFF08, "", 4, false, "rawKeyDown 65288;undoKey ;"},
      {0xFFBE, "", 0, false, "rawKeyDown 65470;functionKey 1;help ;"},
      {0xFFC0, "", 0, false, "rawKeyDown 65472;functionKey 3;"},
      {0xFF51, "", 0, false, "rawKeyDown 65361;arrowKey left;"},
      {0xFF54, "", 0, false, "rawKeyDown 65364;arrowKey down;"},
      {'a', "a", 0, false, "rawKeyDown 97;keyDown a;"},
      {'a', "", 0, false, "rawKeyDown 97;"},
      {'c', "c", 2, false, "rawKeyDown 99;commandKeyDown c;copyKey ;"},
      {'c', "c", 2, true, "rawKeyDown 99;commandKeyDown c;"},
      {'x', "x", 4, false, "rawKeyDown 120;optionKeyDown x;"},
      {0xFFFF, "", 1, false, "rawKeyDown 65535;cutKey ;"},
      {0xFFFF, "", 0, false, "rawKeyDown 65535;deleteKey ;"},
      {0xFF63, "", 1, false, "rawKeyDown 65379;pasteKey ;"},
      {0xFF63, "", 0, false, "rawKeyDown 65379;"},
      {0x1004FF02, "", 0, false, "rawKeyDown 268762882;copyKey ;"},
      {0xFF0D, "", 0, false, "rawKeyDown 65293;returnKey ;"},
      {0xFF8D, "", 0, false, "rawKeyDown 65421;enterKey ;"},
  };
  for (const Case& c : cases) {
    ClearLog();
    Znmodifiers = c.modifiers;
    Znemacskeybindings = c.emacs;
    Held text(MakeString(c.text));
    // The qualified name calls the base object's own version, past any override in the button's
    // class. The result is false because every handler passes its message, so nobody takes the
    // key.
    EXPECT_FALSE(path().button->ZnObject::KeyDown(static_cast<ZnStringRef>(text.get()), c.code));
    EXPECT_EQ(Log(), c.messages) << std::hex << c.code << " with " << c.modifiers;
  }
}

TEST_F(KeyMessagesTest, AHandledKeyStopsThere) {
  // Replaces the logging script with a handler that doesn't pass, which is enough for KeyDown to
  // report the key as taken.
  fixture::SetScript(path().button, "on rawKeyDown\nend rawKeyDown\n");
  Held text(MakeString("a"));
  EXPECT_TRUE(path().button->KeyDown(static_cast<ZnStringRef>(text.get()), 'a'));
}

TEST_F(KeyMessagesTest, KeyUpSendsKeyUpOnlyForTypedTextThatIsNoArrow) {
  struct Case {
    uint32_t code;
    const char* text;
    const char* messages;
  };
  // Only 'b' gets a keyUp. The arrow code is refused although it comes with the text "x", the
  // control character 1 is not typed text, and an empty text has nothing to send.
  const Case cases[] = {
      {'b', "b", "rawKeyUp 98;keyUp b;"},
      {0xFF51, "x", "rawKeyUp 65361;"},
      {1, "\x01", "rawKeyUp 1;"},
      {0xFF08, "", "rawKeyUp 65288;"},
  };
  for (const Case& c : cases) {
    ClearLog();
    Held text(MakeString(c.text));
    EXPECT_FALSE(path().button->KeyUp(static_cast<ZnStringRef>(text.get()), c.code));
    EXPECT_EQ(Log(), c.messages) << c.code;
  }
}

TEST_F(KeyMessagesTest, AButtonsAcceleratorTakesItsKeyWithItsModifiers) {
  ZnButton* save = path().AddButton(
      path().card, 900, "save", Logged("on mouseUp pWhich\n  put \"save\" && pWhich & \";\" after gLog\nend mouseUp\n"));
  // The accelerator is kept by the global list of open stacks, so the stack is entered there first
  // and both entries are taken out at the end.
  ASSERT_TRUE(Znopenstacks->Add(path().stack));
  ASSERT_TRUE(Znopenstacks->SetAccelerator(save, 's', kZnModifierCommand));
  Held text(MakeString("s"));
  // Without command the key is typed text and no accelerator.
  ClearLog();
  EXPECT_FALSE(path().button->KeyDown(static_cast<ZnStringRef>(text.get()), 's'));
  EXPECT_EQ(Log(), "rawKeyDown 115;keyDown s;");
  // With command the saving button is clicked; with shift as well it is not.
  ClearLog();
  Znmodifiers = kZnModifierCommand;
  EXPECT_TRUE(path().button->KeyDown(static_cast<ZnStringRef>(text.get()), 's'));
  // The accelerator has its turn only after rawKeyDown and commandKeyDown were passed on. The
  // click reaches the other button as mouseUp with 1, and KeyDown returns true.
  EXPECT_EQ(Log(), "rawKeyDown 115;commandKeyDown s;save 1;");
  ClearLog();
  // The modifiers must match exactly: command with shift contains command, yet the accelerator
  // stays quiet and the key is not taken.
  Znmodifiers = kZnModifierCommand | kZnModifierShift;
  EXPECT_FALSE(path().button->KeyDown(static_cast<ZnStringRef>(text.get()), 's'));
  EXPECT_EQ(Log(), "rawKeyDown 115;commandKeyDown s;");
  // Removed before the fixture goes, as the global list would otherwise keep pointing at this
  // test's button.
  Znopenstacks->RemoveAccelerator(save, nullptr);
  Znopenstacks->Remove(path().stack);
}

TEST_F(KeyMessagesTest, ADragMakesTheObjectTheDragSourceAndHelpRestoresTheTool) {
  path().button->BeginDrag();
  EXPECT_EQ(Log(), "dragStart ;");
  // The button becomes the drag source even though its handler passed dragStart.
  EXPECT_EQ(Zndragsource.Get(), path().button);
  // The remembered tool and the current one get different values, so a return to 1 can only come
  // from SendHelpMessage.
  Znoldtool = 1;
  Zntool = 10;
  ClearLog();
  path().button->SendHelpMessage();
  EXPECT_EQ(Log(), "help ;");
  EXPECT_EQ(Zntool, 1u);
  // A global reference to the button, cleared before the fixture is torn down.
  Zndragsource.Set(nullptr);
}

}  // namespace
