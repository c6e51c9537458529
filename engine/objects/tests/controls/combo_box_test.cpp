// The combo box's entry field: made on open, placed inside the button, the
// label shown in it and read back from it, picks and new labels written
// into it, and the label kept when it goes.
#include <string>

#include "objects/button.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::ValueText;

// The exported string comes back as a reference this helper owns, so it is copied out and then
// released. A failed export gives "<failed>", which matches no expected text and so shows up in
// the comparison.
std::string FieldText(ZnField* field) {
  ZnStringRef text = nullptr;
  if (!field->ExportPlainText(0, 0, kZnTextNone, &text)) return "<failed>";
  std::string result = ValueText(text);
  ZnValueRelease(text);
  return result;
}

// Takes over the reference passed in and releases it. It suits strings handed out to the caller,
// as by GetMenuItemText and CopyLabelText; the result of GetLabel is read with plain ValueText
// instead and not released.
std::string Text(ZnStringRef text) {
  std::string result = ValueText(text);
  ZnValueRelease(text);
  return result;
}

// Typing stands for what the keys put in the field.
void Type(ZnField* field, const char* text) { ASSERT_TRUE(field->SetText(0, ZnSTR(text), kZnFieldTextLines)); }

class ComboBoxTest : public ObjectsTest {
 protected:
  // The button is set up before any test opens the card, so it has no entry field yet. The name
  // "combo" matters as well: it is the label text when the field is empty.
  ZnButton* AddComboBox(const std::string& script = "") {
    ZnButton* combo = path().AddButton(path().card, 1400, "combo", script);
    combo->SetStyle(kZnButtonStyleMenu);
    combo->SetMenuMode(kZnMenuModeComboBox);
    combo->SetMenuStringRaw(ZnSTR("red\ngreen\nblue"));
    combo->SetLabel(ZnSTR("green"));
    combo->SetRect({10, 20, 120, 24});
    return combo;
  }
};

// "readLabel" and "menuPick" report through gLog, while "writeLabel" only changes the label and is
// checked by reading the field. The && puts a space between its parts, so picking blue logs "pick
// blue;".
const char* const kLabelScript =
    "on readLabel\n  put the label of me & \";\" after gLog\nend readLabel\n"
    "on writeLabel\n  set the label of me to \"plum\"\nend writeLabel\n"
    "on menuPick p\n  put \"pick\" && p & \";\" after gLog\nend menuPick\n";

TEST_F(ComboBoxTest, AnOpenComboBoxShowsItsLabelInAFieldPlacedLeftOfTheArrow) {
  ZnButton* combo = AddComboBox();
  EXPECT_EQ(combo->GetEntryField(), nullptr);
  path().card->Open();
  ZnField* field = combo->GetEntryField();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(FieldText(field), "green");
  const int border = combo->GetBorderWidth();
  ZnRectangle placed = field->GetRect();
  EXPECT_EQ(placed.x, 10 + border);
  EXPECT_EQ(placed.y, 20 + border);
  // The field loses the border on both sides and then a square for the arrow, as wide as the
  // button is high: 24 here, and 20 after the button shrinks to 100 by 20.
  EXPECT_EQ(placed.width, 120 - 2 * border - 24);
  EXPECT_EQ(placed.height, 24 - 2 * border);
  // The field follows the button.
  combo->SetRect({0, 0, 100, 20});
  placed = field->GetRect();
  EXPECT_EQ(placed.x, border);
  EXPECT_EQ(placed.width, 100 - 2 * border - 20);
  EXPECT_EQ(placed.height, 20 - 2 * border);
  path().card->Close();
  EXPECT_EQ(combo->GetEntryField(), nullptr);
}

TEST_F(ComboBoxTest, TheLabelIsWhatWasTypedAndNewLabelsAndPicksAreWrittenIntoTheField) {
  ZnButton* combo = AddComboBox(Logged(kLabelScript));
  path().card->Open();
  ZnField* field = combo->GetEntryField();
  ASSERT_NE(field, nullptr);
  Type(field, "teal");
  // "teal" was typed only and never set as a label, so the script can have it only from the field.
  Send(combo, "readLabel");
  EXPECT_EQ(Log(), "teal;");
  ZnStringRef item = nullptr;
  // The item text is the typed text too, even though "teal" is none of the three menu lines.
  ASSERT_TRUE(combo->GetMenuItemText(&item));
  EXPECT_EQ(Text(item), "teal");
  Send(combo, "writeLabel");
  EXPECT_EQ(FieldText(field), "plum");
  // A pick of a line: "menuPick" with it, and the line shows in the field.
  ClearLog();
  // Lines count from 1, so 3 is "blue". The field still shows "plum" before the pick, which proves
  // that the pick rewrites it.
  combo->SetMenuHistory(3);
  EXPECT_EQ(Log(), "pick blue;");
  EXPECT_EQ(FieldText(field), "blue");
  EXPECT_EQ(Text(combo->CopyLabelText()), "blue");
  // An emptied field shows the name as the label text.
  Type(field, "");
  EXPECT_EQ(Text(combo->CopyLabelText()), "combo");
  // The mnemonic is the character of what was typed.
  Type(field, "cyan");
  // Position 2 counts from 1 as well: the second character of "cyan" is 'y', and the stack finds
  // the button under it.
  combo->SetMnemonic(2);
  EXPECT_EQ(path().stack->FindAccelerator('y'), combo);
  // Closing keeps what was typed as the label.
  Type(field, "final");
  // From here on the field pointer must not be used. The typed text has to be read from the
  // button's own label, which the close fills in.
  path().card->Close();
  EXPECT_EQ(combo->GetEntryField(), nullptr);
  EXPECT_EQ(ValueText(combo->GetLabel()), "final");
  EXPECT_TRUE(combo->HasFlag(kZnButtonFlagHasLabel));
}

TEST_F(ComboBoxTest, KeysAndTheFocusGoToTheEntryField) {
  // The handler sits in the button's script but logs the kind of object the message was sent to.
  // "field x;" therefore shows that the key went to the entry field first and reached the button
  // from there.
  ZnButton* combo = AddComboBox(
      Logged("on keyDown k\n  put word 1 of the name of the target && k & \";\" after gLog\nend keyDown\n"));
  combo->SetFlagBits(true, kZnObjectFlagTraversalOn);
  path().card->Open();
  ZnField* field = combo->GetEntryField();
  ASSERT_NE(field, nullptr);
  ClearLog();
  Held x(MakeString("x"));
  EXPECT_TRUE(combo->KeyDown(static_cast<ZnStringRef>(x.get()), 'x'));
  EXPECT_EQ(Log(), "field x;");
  // One call on the button marks both the button and its field as focused, and FocusOut has to
  // take the mark off the field again.
  combo->FocusIn();
  EXPECT_TRUE(combo->HasState(kZnButtonStateFocused));
  EXPECT_TRUE((field->GetState() & kZnObjectStateFocused) != 0);
  combo->FocusOut();
  EXPECT_FALSE((field->GetState() & kZnObjectStateFocused) != 0);
  path().card->Close();
}

TEST_F(ComboBoxTest, OtherModesAndStylesTakeTheFieldAwayAndKeepItsText) {
  ZnButton* combo = AddComboBox(
      "on checkMe\n  set the style of me to \"checkbox\"\nend checkMe\n"
      "on menuMe\n  set the style of me to \"menu\"\nend menuMe\n");
  path().card->Open();
  ASSERT_NE(combo->GetEntryField(), nullptr);
  Type(combo->GetEntryField(), "typed");
  // Leaving combo box mode moves the typed text into the label before the field goes. Coming back
  // fills a field from that label, so the field must be fetched anew after each switch.
  combo->SetMenuMode(kZnMenuModeOption);
  EXPECT_EQ(combo->GetEntryField(), nullptr);
  EXPECT_EQ(ValueText(combo->GetLabel()), "typed");
  combo->SetMenuMode(kZnMenuModeComboBox);
  ASSERT_NE(combo->GetEntryField(), nullptr);
  EXPECT_EQ(FieldText(combo->GetEntryField()), "typed");
  Type(combo->GetEntryField(), "again");
  // Here only the style changes. The menu mode stays at combo box meanwhile, which is why setting
  // the style back to "menu" is enough to bring the field back.
  Send(combo, "checkMe");
  EXPECT_EQ(combo->GetEntryField(), nullptr);
  EXPECT_EQ(ValueText(combo->GetLabel()), "again");
  Send(combo, "menuMe");
  ASSERT_NE(combo->GetEntryField(), nullptr);
  EXPECT_EQ(FieldText(combo->GetEntryField()), "again");
  path().card->Close();
}

}  // namespace
