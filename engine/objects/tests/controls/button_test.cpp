// Buttons: styles, hilites per card, the record at each version, the menu
// text parser and key names, the menu history with its picks, activation
// by keys with its flash, and presses by the mouse.
#include <memory>
#include <string>

#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "fixed_test_font.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/per_card_data.h"
#include "objects/stack_list.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"
#include "stacks/stacks_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::ValueText;

// Puts buttons on the card of the shared object path. They are added closed, and each test opens
// the card when it needs them open.
class ButtonTest : public ObjectsTest {
 protected:
  ZnButton* AddButton(const char* name, const std::string& script = "") {
    ZnButton* button = path().AddButton(path().card, next_id_++, name, script);
    return button;
  }
  // Each added button takes the next id. The group, its buttons and the second card of the radio
  // test use fixed ids from 1200 up, which this count stays below.
  uint32_t next_id_ = 1100;
};

// Narrows each UTF-16 unit to one char, which is right only for the ASCII texts used in these
// tests.
std::string Units(const std::u16string& text) { return std::string(text.begin(), text.end()); }

TEST_F(ButtonTest, StylesSetTheirBitsAndReadBack) {
  ZnButton button;
  EXPECT_EQ(button.GetStyle(), kZnButtonStyleStandard);
  button.SetStyle(kZnButtonStyleCheckBox);
  EXPECT_EQ(button.GetFlags() & kZnObjectFlagTextAlign, 0u);
  EXPECT_EQ(button.GetFlags() & kZnObjectFlagShowBorder, 0u);
  // Going back to standard from a check box shows that the style sets its bits itself: the check
  // box had just cleared the alignment and the border.
  button.SetStyle(kZnButtonStyleStandard);
  EXPECT_EQ(button.GetFlags() & kZnObjectFlagTextAlign, 0x200u);
  EXPECT_TRUE(button.HasFlag(kZnObjectFlagShowBorder | kZnButtonFlagHiliteFill));
  EXPECT_TRUE(button.HasFlag(kZnButtonFlagHiliteBorder));
  EXPECT_TRUE(button.HasFlag(kZnButtonFlagSharedHilite));
  // A radio button gives up the shared hilite, so its hilite is kept for each card separately. The
  // radio group test relies on this.
  button.SetStyle(kZnButtonStyleRadio);
  EXPECT_FALSE(button.HasFlag(kZnButtonFlagSharedHilite));
  // Each style is set on top of the one before, so a bit left over from an earlier style would
  // show as a wrong style read back.
  for (uint32_t style : {kZnButtonStyleTransparent, kZnButtonStyleShadow, kZnButtonStyleOpaque, kZnButtonStyleOval}) {
    button.SetStyle(style);
    EXPECT_EQ(button.GetStyle(), style);
  }
}

TEST_F(ButtonTest, MixedShowsMixedButStoresTrueAndSharedKeepsOneRecord) {
  ZnButton* button = AddButton("b");
  // With the shared flag off the hilite belongs to the open card, and closing and opening the card
  // has to store it and fetch it again.
  button->SetFlagBits(false, kZnButtonFlagSharedHilite);
  path().card->Open();
  EXPECT_TRUE(button->SetHilite(0, kZnHiliteMixed));
  EXPECT_EQ(button->GetHiliteValue(0), kZnHiliteMixed);
  path().card->Close();
  path().card->Open();
  // The mixed value lasts only while the card stays open. What comes back from the record is a
  // plain true, so the button is hilited but no longer mixed.
  EXPECT_TRUE(button->HasState(kZnButtonStateHilited));
  EXPECT_EQ(button->GetHiliteValue(0), kZnHiliteTrue);
  button->SetFlagBits(true, kZnButtonFlagSharedHilite);
  button->SetHilite(0, kZnHiliteTrue);
  button->KeepCurrentCardData(0);
  ZnPerCardData* list = button->GetCardDataList();
  ASSERT_NE(list, nullptr);
  // The records form a ring, so a single one is its own next. A shared hilite must not add a
  // second record for the card.
  EXPECT_EQ(list->NextRecord(), list);
  // A copy of the hilite records is a value, not a pointer.
  std::unique_ptr<ZnButton> copy(new ZnButton(*button));
  ASSERT_NE(copy->GetCardDataList(), nullptr);
  EXPECT_NE(copy->GetCardDataList(), list);
  path().card->Close();
}

// A stack with one card holding buttons of every record part.
std::unique_ptr<ZnStack> ButtonStack() {
  // The ids 2000 to 2003 are how the tests find the four buttons again after loading. Each button
  // sets different fields, so that different optional parts of the record get written.
  auto stack = std::make_unique<ZnStack>();
  stack->SetNameFromCString("buttons");
  stack->SetId(3000);
  ZnCard* card = stacks_test::NewCard("card", 1002);
  stack->AppendCard(card);
  auto* plain = new ZnButton;
  plain->SetId(2000);
  plain->SetNameFromCString("plain");
  fixture::Place(card, plain);
  auto* menu = new ZnButton;
  menu->SetId(2001);
  menu->SetNameFromCString("menu");
  menu->SetStyle(kZnButtonStyleMenu);
  menu->SetMenuStringRaw(ZnSTR("ab\ncd"));
  menu->SetMenuMode(kZnMenuModeOption);
  menu->SetMenuHistoryRaw(2);
  menu->SetLabel(ZnSTR("cd"));
  const uint32_t lines = 7;
  menu->SetMenuLines(&lines);
  // The family 17 and the mouse button 19 are both too large on purpose: they are read back as 1
  // and 3, each short by 16.
  menu->SetFamily(17);
  menu->SetMenuMouseButton(19);
  menu->SetAccelerator(0xFFC2, 2);
  menu->SetAcceleratorText(ZnSTR("F5"));
  menu->SetMnemonic(1);
  menu->SetMarginsRaw(1, 2, 3, 4);
  menu->SetHilite(0, kZnHiliteTrue);
  fixture::Place(card, menu);
  auto* icons = new ZnButton;
  icons->SetId(2002);
  // This button has a hover icon and no other, while the next one has the plain icon. The two are
  // kept apart because the hover icon does not set the has-icons flag and is not read back at
  // every version.
  icons->SetIconId(kZnIconHover, 77);
  icons->SetIconGravity(9);
  icons->SetMenuMode(kZnMenuModePulldown);
  fixture::Place(card, icons);
  auto* iconic = new ZnButton;
  iconic->SetId(2003);
  iconic->SetIconId(kZnIconIcon, 5);
  iconic->SetMenuMode(3);
  fixture::Place(card, iconic);
  return stack;
}

// The callers check the result for null before using it, since a record that failed to load would
// leave its id unfound.
ZnButton* ButtonOf(ZnStack& stack, uint32_t id) {
  return ZnButton::From(stack.FindControlById(kZnObjectTypeButton, id, false));
}

TEST_F(ButtonTest, RecordsSavedReadAndSavedAgainGiveTheSameBytes) {
  // Two versions lie below 7000 and two from there on, so the record is tried both with and
  // without its extension block.
  for (uint32_t version : {2400u, 5500u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    std::unique_ptr<ZnStack> stack = ButtonStack();
    const Bytes first = stacks_test::SaveStack(*stack, version);
    std::unique_ptr<ZnStack> loaded = stacks_test::LoadStack(first, version);
    ASSERT_NE(loaded, nullptr);
    // Comparing whole files also covers fields that no getter below reads. Loading must use the
    // version of the save, as the layout depends on it.
    EXPECT_EQ(stacks_test::SaveStack(*loaded, version), first);
    ZnButton* plain = ButtonOf(*loaded, 2000);
    ZnButton* menu = ButtonOf(*loaded, 2001);
    ZnButton* icons = ButtonOf(*loaded, 2002);
    ZnButton* iconic = ButtonOf(*loaded, 2003);
    ASSERT_TRUE(plain != nullptr && menu != nullptr && icons != nullptr && iconic != nullptr);
    // This button never had margins set, so it keeps the default flag. The menu button was given
    // 1, 2, 3, 4 and has to return its second number as the right margin.
    EXPECT_TRUE(plain->HasFlag(kZnButtonFlagDefaultMargins));
    EXPECT_EQ(menu->GetFamily(), 1);
    EXPECT_EQ(menu->GetMenuMouseButton(), 3);
    EXPECT_EQ(menu->GetMenuHistory(), 2);
    EXPECT_EQ(menu->GetMenuLines(), 7);
    EXPECT_EQ(menu->GetAcceleratorKey(), 0xFFC2);
    EXPECT_EQ(menu->GetRightMargin(), 2);
    EXPECT_EQ(ValueText(menu->GetLabel()), "cd");
    EXPECT_EQ(ValueText(menu->GetMenuString()), "ab\ncd");
    EXPECT_TRUE(menu->GetHilite(0));
    EXPECT_EQ(icons->GetMenuMode(), kZnMenuModePulldown);
    EXPECT_EQ(iconic->GetMenuMode(), 3);
    // The hover icon lives in the extension block only.
    EXPECT_FALSE(icons->HasFlag(kZnButtonFlagHasIcons));
    // Files from 7000 on carry the extension block.
    if (version >= 7000) {
      // Below 7000 the hover icon and the gravity are not checked. The byte comparison still holds
      // there, because whatever the first save leaves out is missing from both files.
      EXPECT_EQ(icons->GetIconId(kZnIconHover), 77u);
      EXPECT_EQ(icons->GetIconGravity(), 9);
    }
    EXPECT_EQ(iconic->GetIconId(kZnIconIcon), 5u);
  }
}

TEST_F(ButtonTest, ThePulldownModeIsStoredOneLower) {
  std::unique_ptr<ZnStack> stack = ButtonStack();
  const Bytes bytes = stacks_test::SaveStack(*stack, 8100);
  // The mode byte of the pulldown button follows its mouse-button byte.
  bool found = false;
  // Looks for the neighbouring bytes 1 and 6 anywhere in the saved stack, so the test does not
  // depend on the record's offset. The 1 is the mouse button of a button that never set one. The
  // bound i + 1 keeps the second read inside the file.
  for (size_t i = 0; i + 1 < bytes.size(); ++i) found = found || (bytes[i] == 0x01 && bytes[i + 1] == 6);
  EXPECT_TRUE(found);
}

TEST_F(ButtonTest, TruncatedRecordsFailWithoutCrashing) {
  std::unique_ptr<ZnStack> stack = ButtonStack();
  const Bytes bytes = stacks_test::SaveStack(*stack, 8100);
  // Cuts the file at every seventh length from its half on. Each cut must give no stack at all,
  // not one holding the buttons read so far.
  for (size_t cut = bytes.size() / 2; cut < bytes.size(); cut += 7) {
    Bytes part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
    int32_t status = 0;
    std::unique_ptr<ZnStack> loaded = stacks_test::LoadStack(part, 8100, &status);
    EXPECT_EQ(loaded, nullptr) << cut;
  }
}

// ---- Menu text -----------------------------------------------------------------------------------

TEST_F(ButtonTest, MenuLinesParseAsTheGrammarSays) {
  // What one line must parse into. In "(Save/S|save" the "(" disables, "/S" gives the key S with
  // control, and "|save" gives the tag. A line without a tag has its label as tag, and "a|b" stays
  // whole because no "/" comes before the bar. "Five/shift 5" loses its shift, and an unknown key
  // name leaves neither key nor modifiers. In option mode tabs, "&" and "/" are plain text.
  struct Case {
    std::u16string line;
    uint8_t mode;
    const char* label;
    uint8_t flags;
    uint32_t key;
    uint8_t modifiers;
    const char* tag;
    uint32_t depth;
  } cases[] = {
      {u"(Save/S|save", kZnMenuModePulldown, "Save", kZnMenuItemDisabled | kZnMenuItemHasTag, 'S',
       kZnMenuModifierControl, "save", 0},
      {u"a|b", kZnMenuModePulldown, "a|b", 0, 0, 0, "a|b", 0},
      {u"((x", kZnMenuModePulldown, "(x", 0, 0, 0, "(x", 0},
      {u"a&&b", kZnMenuModePulldown, "a&b", 0, 0, 0, "a&b", 0},
      {u"a\\/b", kZnMenuModePulldown, "a/b", 0, 0, 0, "a/b", 0},
      {u"!cOne", kZnMenuModePulldown, "One", kZnMenuItemChecked, 0, 0, "One", 0},
      {u"!rR", kZnMenuModePulldown, "R", kZnMenuItemRadio | kZnMenuItemChecked, 0, 0, "R", 0},
      {u"!xR", kZnMenuModePulldown, "R", kZnMenuItemRadio, 0, 0, "R", 0},
      {u"Find/shift control F", kZnMenuModePulldown, "Find", 0, 'F',
       kZnMenuModifierShift | kZnMenuModifierControl, "Find", 0},
      {u"Five/shift 5", kZnMenuModePulldown, "Five", 0, '5', 0, "Five", 0},
      {u"Key/f5", kZnMenuModePulldown, "Key", 0, 0xFFC2, 0, "Key", 0},
      {u"Bad/cmd nosuchkey", kZnMenuModePulldown, "Bad", 0, 0, 0, "Bad", 0},
      {u"\tChild", kZnMenuModePulldown, "Child", 0, 0, 0, "Child", 1},
      {u"\tOpt", kZnMenuModeOption, "\tOpt", 0, 0, 0, "\tOpt", 0},
      {u"a&b/c", kZnMenuModeOption, "a&b/c", 0, 0, 0, "a&b/c", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(Units(c.line));
    const ZnButtonMenuItem item = ZnButtonMenuParseLine(c.line, c.mode, 1);
    EXPECT_EQ(Units(item.label), c.label);
    EXPECT_EQ(item.flags, c.flags);
    EXPECT_EQ(item.accelerator_key, c.key);
    EXPECT_EQ(item.modifiers, c.modifiers);
    EXPECT_EQ(Units(item.tag), c.tag);
    EXPECT_EQ(item.depth, c.depth);
  }
  // The modifiers are bits and carry no order, so the function itself puts Ctrl before Shift.
  EXPECT_EQ(Units(ZnMenuAcceleratorText('F', u"", kZnMenuModifierShift | kZnMenuModifierControl)), "Ctrl+Shift+F");
  // The mnemonic is a position in the label counted from 1, so the F after the "&" gives 1.
  EXPECT_EQ(ZnButtonMenuParseLine(u"&File", kZnMenuModePulldown, 1).mnemonic, 1u);
}

TEST_F(ButtonTest, MenuLineMarksDisableEnableAndCheckARangeOfLines) {
  ZnButton* button = AddButton("menu");
  button->SetStyle(kZnButtonStyleMenu);
  button->SetMenuMode(kZnMenuModeOption);
  // The five lines cover the cases: no mark, a check mark that is off, a literal "(", a radio mark
  // that is off, and a line already disabled and checked.
  Held text(MakeString("One\n!nTwo\n((Three\n!uFour\n(!cFive"));
  button->SetMenuText(static_cast<ZnStringRef>(text.get()));
  button->SetMenuHistory(2);
  button->MarkMenuLines(2, 5, ZnButton::MenuMark::kDisable);
  // Each enabled line gains one "(". The fifth had one already and does not get a second, and the
  // third, whose "((" stands for a literal bracket, becomes "(((".
  EXPECT_EQ(ValueText(button->GetMenuString()), "One\n(!nTwo\n(((Three\n(!uFour\n(!cFive");
  button->MarkMenuLines(1, 5, ZnButton::MenuMark::kHilite);
  // Hiliting turns "!n" into "!c" and "!u" into "!r". "One" and the third line have no mark to
  // change and are left as they are, inside the range or not.
  EXPECT_EQ(ValueText(button->GetMenuString()), "One\n(!cTwo\n(((Three\n(!rFour\n(!cFive");
  // A line that begins with a literal "(" ("((") reads as enabled, so
  // enabling leaves it.
  button->MarkMenuLines(3, 5, ZnButton::MenuMark::kEnable);
  // The range runs past the last line and stops at it. "!uFour" is off already, so only the fifth
  // line changes, from "!c" to "!n".
  button->MarkMenuLines(4, 9, ZnButton::MenuMark::kUnhilite);
  EXPECT_EQ(ValueText(button->GetMenuString()), "One\n(!cTwo\n(((Three\n!uFour\n!nFive");
  // The choice stays while the marks change.
  EXPECT_EQ(button->GetMenuHistory(), 2u);
  button->MarkMenuLines(0, 3, ZnButton::MenuMark::kDisable);
  button->MarkMenuLines(3, 2, ZnButton::MenuMark::kDisable);
  EXPECT_EQ(ValueText(button->GetMenuString()), "One\n(!cTwo\n(((Three\n!uFour\n!nFive");
}

TEST_F(ButtonTest, TheKeyNameTableHas132Rows) {
  EXPECT_EQ(ZnKeyNameCount(), 132u);
  // Names are found in either case. The function keys have consecutive codes: f11 below is 0xFFC8,
  // six above this one.
  EXPECT_EQ(ZnKeyNameToCode(u"F5"), 0xFFC2u);
  EXPECT_EQ(ZnKeyNameToCode(u"enter"), 0xFF8Du);
  // "enter" and "kp_enter" share a code, so going from name to code and back need not give the
  // same name.
  EXPECT_STREQ(ZnKeyCodeToName(0xFF8D), "kp_enter");
  EXPECT_STREQ(ZnKeyCodeToName(0xFFC8), "f11");
  // This code needs more than 16 bits, so key codes must be held in 32.
  EXPECT_EQ(ZnKeyNameToCode(u"help"), 0x1004FF6Au);
  EXPECT_EQ(ZnKeyNameToCode(u"nope"), 0u);
}

// Listens to the parser without building a menu, keeping only the greatest depth and the flag that
// arrives at the end.
class ItemCounter : public ZnButtonMenuCallback {
 public:
  void AddItem(const ZnButtonMenuItem& item) override { deepest = item.depth > deepest ? item.depth : deepest; }
  void Finish(bool tags) override { had_tags = tags; }
  uint32_t deepest = 0;
  bool had_tags = false;
};

TEST_F(ButtonTest, DeepCascadesParseWithoutRecursionAndBuildAtMost30Levels) {
  std::u16string text;
  // Forty lines with 0 to 39 tabs, so each line is the only child of the one before and the
  // deepest item has depth 39.
  for (int depth = 0; depth < 40; ++depth) text += std::u16string(static_cast<size_t>(depth), u'\t') + u"x\n";
  ItemCounter counter;
  ZnButtonMenuParse(text, counter, kZnMenuModePulldown);
  EXPECT_EQ(counter.deepest, 39u);
  // No line here has a "|", so the nesting alone makes the parser report tags.
  EXPECT_TRUE(counter.had_tags);
  ZnButton* button = AddButton("deep");
  button->SetStyle(kZnButtonStyleMenu);
  button->SetMenuMode(kZnMenuModePulldown);
  ZnStringRef menu = ZnStringFromUnits(text);
  button->SetMenuStringRaw(menu);
  // Gives up the test's own reference; the button goes on using the text when it builds the menu
  // below.
  ZnValueRelease(menu);
  EXPECT_TRUE(button->FindMenu(true));
  uint32_t levels = 0;
  // Walks down the cascade: from a button to its menu stack, to the first card, to the first
  // object on it, which is the button that owns the next level. It ends at an item without a menu
  // of its own, so the count is the number of stacks built: 30, though the text asks for more.
  for (ZnButton* owner = button; owner != nullptr && owner->GetMenuStack() != nullptr; ++levels) {
    ZnCard* card = ZnCard::From(owner->GetMenuStack()->GetCards());
    ZnObjectPtr* pointer = card->GetPointers();
    owner = ZnButton::From(pointer->GetObject());
  }
  EXPECT_EQ(levels, 30u);
}

TEST_F(ButtonTest, APulldownRegistersItsAcceleratorsAndAComboBoxBuildsAScrollingList) {
  ZnButton* pulldown = AddButton("file");
  pulldown->SetStyle(kZnButtonStyleMenu);
  pulldown->SetMenuMode(kZnMenuModePulldown);
  pulldown->SetMenuStringRaw(ZnSTR("Open/O\n-\n(Save/S|save\nKey/f5"));
  // The open stacks are shared by the whole engine, so the test compares with the count from
  // before the menu was built.
  const uint32_t before = Znopenstacks->GetAcceleratorCount();
  ASSERT_TRUE(pulldown->FindMenu(true));
  // Open, Save and Key each have an accelerator and the separator has none. Save counts although
  // it is disabled.
  EXPECT_EQ(Znopenstacks->GetAcceleratorCount(), before + 3);
  EXPECT_TRUE(pulldown->GetItemsNamedByTag());
  // Freeing the menu has to take its accelerators away again, or they would stay behind in the
  // shared list.
  pulldown->FreeMenu(true);
  EXPECT_EQ(Znopenstacks->GetAcceleratorCount(), before);

  ZnButton* combo = AddButton("combo");
  combo->SetStyle(kZnButtonStyleMenu);
  combo->SetMenuMode(kZnMenuModeComboBox);
  // Twelve lines are more than the five rows that the list shows, so it has to scroll.
  combo->SetMenuStringRaw(ZnSTR("1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12"));
  ASSERT_TRUE(combo->FindMenu(true));
  ZnField* list = ZnField::From(combo->GetMenuList());
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(combo->HasState(kZnButtonStateScrollingList));
  EXPECT_TRUE(list->HasFlag(kZnControlFlagVScrollbar));
  const uint16_t height = combo->GetEffectiveTextHeight();
  const int inset = Znlookandfeel == 2 ? 2 : 1;
  // Five rows of text and 4 pixels, less an inset at the top and at the bottom. With an inset of 2
  // that is just the five rows; with 1 it is 2 pixels more.
  EXPECT_EQ(list->GetRect().height, 5 * height + 4 - 2 * inset);
}

// A line marked "!c" makes every item of the built menu a check box; radio
// items between separators are one family each.
TEST_F(ButtonTest, ABuiltMenuOfCheckAndRadioItems) {
  ZnButton* pulldown = AddButton("marks");
  pulldown->SetStyle(kZnButtonStyleMenu);
  pulldown->SetMenuMode(kZnMenuModePulldown);
  pulldown->SetMenuStringRaw(ZnSTR("!cOne\nTwo\n-\n!rA\n!xB\n-\n!xC"));
  ASSERT_TRUE(pulldown->FindMenu(true));
  ZnCard* card = ZnCard::From(pulldown->GetMenuStack()->GetCards());
  std::string items;
  ZnObjectPtr* first = card->GetPointers();
  // The objects of a card form a ring, so the walk ends when it is back at the first. The null
  // test covers a card without objects.
  for (ZnObjectPtr* pointer = first; pointer != nullptr;) {
    ZnButton* item = ZnButton::From(pointer->GetObject());
    ZnStringRef label = item->CopyLabelText();
    items += ValueText(label) + ":" + std::to_string(item->GetStyleCode()) + "/" +
             std::to_string(item->GetFamily()) + "/" + (item->GetHilite(0) ? "on" : "off") + ";";
    // CopyLabelText hands over a reference, which is released once the text has been copied into
    // the result.
    ZnValueRelease(label);
    pointer = pointer->NextPointer();
    if (pointer == first) break;
  }
  // The family counter starts at 1 and each separator raises it.
  EXPECT_EQ(items, "One:3/0/on;Two:3/0/off;-:7/0/off;A:4/2/on;B:4/2/off;-:7/0/off;C:4/3/off;");
  pulldown->FreeMenu(true);
}

// ---- The menu history ---------------------------------------------------------------------------------

TEST_F(ButtonTest, MenuHistoryClampsAndPicksOnlyOnChangeButAPulldownAlwaysPicks) {
  ZnButton* option = AddButton("opt", Logged("on menuPick a, b\n  put a & \"/\" & b & \";\" after gLog\nend menuPick\n"));
  option->SetStyle(kZnButtonStyleMenu);
  option->SetMenuMode(kZnMenuModeOption);
  option->SetMenuStringRaw(ZnSTR("ab\ncd"));
  ClearLog();
  // The 0 is raised to 1, which is the current choice, so no pick is sent.
  option->SetMenuHistory(0);
  EXPECT_EQ(option->GetMenuHistory(), 1);
  EXPECT_EQ(Log(), "");
  option->SetMenuHistory(9);
  EXPECT_EQ(option->GetMenuHistory(), 2);
  // The 9 is lowered to the last line, 2. The message carries the new choice first and then the
  // old one, and the label follows the choice.
  EXPECT_EQ(Log(), "cd/ab;");
  EXPECT_EQ(ValueText(option->GetLabel()), "cd");
  ZnStringRef chunk = nullptr;
  ASSERT_TRUE(option->GetSelectedChunkText(&chunk));
  // In "ab", return, "cd" the second line starts at character 4. The button is named by its
  // number, 2, and not by its id, 1100.
  EXPECT_EQ(ValueText(chunk), "char 4 to 5 of button 2");
  ZnValueRelease(chunk);
  ZnStringRef line = nullptr;
  ASSERT_TRUE(option->GetSelectedLineText(&line));
  EXPECT_EQ(ValueText(line), "line 2 of button 2");
  ZnValueRelease(line);

  ZnButton* pulldown =
      AddButton("pull", Logged("on menuPick a\n  put a & \";\" after gLog\nend menuPick\n"));
  pulldown->SetStyle(kZnButtonStyleMenu);
  pulldown->SetMenuMode(kZnMenuModePulldown);
  pulldown->SetMenuStringRaw(ZnSTR("File\n\tOpen/|op\n\tClose"));
  ClearLog();
  pulldown->SetMenuHistory(2);
  pulldown->SetMenuHistory(2);
  // The pick names the way to the item, joined by bars: "File" has no tag and gives its label,
  // while "Open" gives its tag "op". The same line chosen twice sends two picks, where an option
  // menu would send none the second time.
  EXPECT_EQ(Log(), "File|op;File|op;");
  pulldown->SetMenuHistory(9);
  EXPECT_EQ(pulldown->GetMenuHistory(), 3);
}

// ---- Activation ---------------------------------------------------------------------------------

// A screen whose modifier keys the test sets.
class KeysScreen : public ZnScreen {
 public:
  uint16_t GetModifierState() override { return modifiers; }
  uint16_t modifiers = 0;
};

double g_clock = 0;
// Each reading moves the time on by 0.05 seconds, so code that waits by reading the clock gets
// through 0.2 seconds in four readings and the test never sleeps.
double StepClock(void*) {
  g_clock += 0.05;
  return g_clock;
}

// Each handler logs its name and the number of the mouse button. The "ping" handler is there to
// show that a waiting message was delivered.
const char* const kMouseScript =
    "on mouseUp b\n  put \"up\" && b & \";\" after gLog\nend mouseUp\n"
    "on mouseDown b\n  put \"down\" && b & \";\" after gLog\nend mouseDown\n"
    "on mouseRelease b\n  put \"release\" && b & \";\" after gLog\nend mouseRelease\n"
    "on ping\n  put \"ping;\" after gLog\nend ping\n";

TEST_F(ButtonTest, SpaceFlashesAPushButtonOnTheEngineClockAndSendsOneMouseUp) {
  KeysScreen screen;
  // The screen is a local of the test, so the global pointer has to be cleared before the test
  // returns.
  Znscreen = &screen;
  ZnScreenSetClock(StepClock, nullptr);
  g_clock = 100;
  ZnButton* button = AddButton("push", Logged(kMouseScript));
  path().card->Open();
  Held tick(MakeName("ping"));
  // This message is already waiting when the key is pressed. The log below has no "ping;", so the
  // flash must pass its time without delivering pending messages.
  ASSERT_TRUE(screen.AddMessage(button->GetHandle(), static_cast<ZnNameRef>(tick.get()), nullptr, nullptr));
  ClearLog();
  const double start = ZnScreenGetCurrentTime();
  Held space(MakeString(" "));
  EXPECT_TRUE(button->KeyDown(static_cast<ZnStringRef>(space.get()), 0x20));
  // The press returns only after the flash has run its time on the engine's clock, and by then the
  // hilite is gone again, as the check below confirms.
  EXPECT_GE(ZnScreenGetCurrentTime() - start, 0.2);
  EXPECT_EQ(Log(), "up 1;");
  EXPECT_TRUE(button->HasState(kZnButtonStateVisited));
  EXPECT_FALSE(button->HasState(kZnButtonStateHilited));
  // Return goes on unless the button is the default or armed; alt refuses.
  ClearLog();
  EXPECT_FALSE(button->KeyDown(kZnEmptyString, 0xFF0D));
  // Being armed is all that changes between the refused Return and the accepted one.
  button->SetStateBits(true, kZnButtonStateArmed);
  EXPECT_TRUE(button->KeyDown(kZnEmptyString, 0xFF0D));
  screen.modifiers = kZnModifierOption;
  EXPECT_FALSE(button->KeyDown(static_cast<ZnStringRef>(space.get()), 0x20));
  screen.modifiers = 0;
  button->SetFlagBits(true, kZnObjectFlagDisabled);
  // Called directly, past the checks in KeyDown, a disabled button still sends nothing: the log
  // holds only the "up 1;" of the armed Return.
  button->Activate(0x20);
  EXPECT_EQ(Log(), "up 1;");
  path().card->Close();
  // The clock and the screen are global, so both are put back for the tests that follow.
  ZnScreenSetClock(nullptr, nullptr);
  Znscreen = nullptr;
}

TEST_F(ButtonTest, CheckBoxesToggleAndRadioGroupsUnhiliteTheirSiblingsOnThatCardOnly) {
  ZnButton* check = AddButton("check");
  check->SetStyle(kZnButtonStyleCheckBox);
  path().card->Open();
  check->Activate(0x20);
  EXPECT_TRUE(check->GetHilite(0));
  check->Activate(0x20);
  EXPECT_FALSE(check->GetHilite(0));
  path().card->Close();

  ZnGroup* group = path().AddGroup(path().card, 1200, "");
  group->SetFlagBits(true, kZnGroupFlagRadioBehavior);
  ZnButton* one = path().AddButton(group, 1201, "one");
  ZnButton* two = path().AddButton(group, 1202, "two");
  for (ZnButton* radio : {one, two}) radio->SetStyle(kZnButtonStyleRadio);
  ZnCard* other = path().AddCard(path().stack, 1300, "");
  // Sets a hilite for a card that is not open. It must outlast what happens in the same group on
  // the open card.
  two->SetHilite(other->GetId(), kZnHiliteTrue);
  path().card->Open();
  two->Activate(0x20);
  // Hiliting the second radio button takes the hilite from the first one chosen. Card 0 in the
  // checks stands for the open card, while the record of the other card is asked for by its id.
  one->Activate(0x20);
  EXPECT_TRUE(one->GetHilite(0));
  EXPECT_FALSE(two->GetHilite(0));
  EXPECT_TRUE(two->GetHilite(other->GetId()));
  path().card->Close();
}

TEST_F(ButtonTest, PressesSendTheirButtonAndAReleaseOutsideSendsMouseRelease) {
  ZnButton* button = AddButton("b", Logged(kMouseScript));
  button->SetRect({10, 10, 50, 20});
  path().card->Open();
  ClearLog();
  // The presses carry no position of their own; the button uses the one from the last move, so the
  // pointer has to be put inside first.
  button->MouseMove(20, 20);
  EXPECT_TRUE(button->MouseDown(3));
  EXPECT_TRUE(button->MouseUp(3, 0));
  EXPECT_EQ(Log(), "down 3;up 3;");
  ClearLog();
  button->SetStyle(kZnButtonStyleCheckBox);
  EXPECT_TRUE(button->MouseDown(1));
  button->MouseRelease();
  // The release puts the pointer at 9,9, one pixel outside the button's corner at 10,10.
  EXPECT_EQ(button->GetMouseX(), 9);
  EXPECT_EQ(button->GetMouseY(), 9);
  // The button still takes the mouse up that follows, but with the pointer outside it sends no
  // "mouseUp" and the check box does not toggle.
  EXPECT_TRUE(button->MouseUp(1, 0));
  EXPECT_EQ(Log(), "down 1;release 1;");
  EXPECT_FALSE(button->GetHilite(0));
  path().card->Close();
}

// ---- Tabs ------------------------------------------------------------------------------------

const char* const kTabScript =
    "on mouseUp b\n  put \"up\" && b & \";\" after gLog\nend mouseUp\n"
    "on mouseDown b\n  put \"down\" && b & \";\" after gLog\nend mouseDown\n"
    "on menuPick a, b\n  put a & \"/\" & b & \";\" after gLog\nend menuPick\n";

ZnButton* AddTabs(ButtonTest& test, ZnButton* button) {
  // The second tab is disabled. The left edge at 10 and the width of 200 are what the positions in
  // the tab tests count from.
  button->SetStyle(kZnButtonStyleMenu);
  button->SetMenuMode(kZnMenuModeTabbed);
  button->SetMenuStringRaw(ZnSTR("One\n(Two\nThree"));
  button->SetRect({10, 10, 200, 40});
  (void)test;
  return button;
}

void Click(ZnButton* button, int32_t x) {
  // Moves first, since a press acts at the last known position. The y of 20 lies in the row of
  // tabs.
  button->MouseMove(x, 20);
  button->MouseDown(1);
  button->MouseUp(1, 0);
}

// A menu named after no stack has nothing to build: the press sends its
// "mouseDown" and the release nothing.
TEST_F(ButtonTest, AMenuNamingNoStackSendsOnlyMouseDown) {
  ZnButton* button = AddButton("named", Logged(kTabScript));
  button->SetStyle(kZnButtonStyleMenu);
  button->SetMenuMode(kZnMenuModePulldown);
  Held nowhere(MakeName("nowhere"));
  button->SetMenuName(static_cast<ZnNameRef>(nowhere.get()));
  button->SetRect({10, 10, 50, 20});
  path().card->Open();
  ClearLog();
  Click(button, 20);
  // The press has looked for the menu by now, and finding none has to leave the button without a
  // stack.
  EXPECT_EQ(button->GetMenuStack(), nullptr);
  EXPECT_EQ(Log(), "down 1;");
  path().card->Close();
}

// Without a font's metrics every tab is its margin wide: 12 pixels from
// two pixels inside the button.
TEST_F(ButtonTest, TabsOfTextWithoutMetricsAreTheirMarginWide) {
  ZnButton* tabs = AddTabs(*this, AddButton("tabs", Logged(kTabScript)));
  path().card->Open();
  ClearLog();
  tabs->MouseMove(37, 20);
  // The tabs start at 12, 24 and 36, and TabAtPoint counts from 0, so x 37 is in tab 2. Past the
  // last tab, at 48, it gives the number of tabs, 3, and left of the first it gives -1.
  EXPECT_EQ(tabs->TabAtPoint(12), 2);
  tabs->MouseMove(48, 20);
  EXPECT_EQ(tabs->TabAtPoint(12), 3);
  tabs->MouseMove(5, 20);
  EXPECT_EQ(tabs->TabAtPoint(12), -1);
  Click(tabs, 40);
  // The menu history counts from 1, so tab 2 becomes choice 3.
  EXPECT_EQ(tabs->GetMenuHistory(), 3);
  EXPECT_EQ(Log(), "down 1;Three/One;up 1;");
  path().card->Close();
}

class ButtonTabsTest : public ButtonTest {
 protected:
  void SetUp() override {
    // The font is in place before the objects are made and goes only after they are gone, so no
    // button outlives the font it measures with.
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ButtonTest::SetUp();
  }
  void TearDown() override {
    ButtonTest::TearDown();
    font_.reset();
  }

 private:
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

// In the test font (7 pixels a unit, ascent 10) the tabs "One", "(Two" and
// "Three" span 12..45, 45..78 and 78..125 of the button (the text of a
// disabled tab measured without its "("); a press chooses a tab that is
// enabled and not the current one, with "menuPick" new, old.
TEST_F(ButtonTabsTest, APressChoosesTheEnabledTabUnderThePointer) {
  ZnButton* tabs = AddTabs(*this, AddButton("tabs", Logged(kTabScript)));
  path().card->Open();
  ClearLog();
  Click(tabs, 50);  // the disabled tab
  // Each tab is 12 pixels and 7 for each letter: 33, 33 and 47. That makes 80 fall in the third
  // tab and 124 its last pixel but for the edge at 125.
  Click(tabs, 80);
  Click(tabs, 124);  // the current tab again
  Click(tabs, 130);  // past the last tab
  Click(tabs, 44);
  EXPECT_EQ(tabs->GetMenuHistory(), 1);
  // All five clicks send their "mouseDown" and "mouseUp". Only the second and the last add a pick,
  // and it comes between the two, so the choice is made on the press.
  EXPECT_EQ(Log(), "down 1;up 1;down 1;Three/One;up 1;down 1;up 1;down 1;up 1;down 1;One/Three;up 1;");
  path().card->Close();
}

// A tabbed button takes the mouse over its row of tabs only (ascent 10
// and 8: y 10 to 27), except under the pointer tool.
TEST_F(ButtonTabsTest, OnlyTheRowOfTabsTakesTheMouse) {
  ZnButton* tabs = AddTabs(*this, AddButton("tabs"));
  path().card->Open();
  EXPECT_NE(tabs->ContainsPoint(20, 27), nullptr);
  // The row is 18 pixels high from y 10, so 28 is the first line below it, though the button
  // itself reaches down to 50.
  EXPECT_EQ(tabs->ContainsPoint(20, 28), nullptr);
  Zntool = 16;
  path().stack->Open();
  // With the tool and the stack's mode set this way the whole button takes the mouse, and the same
  // point is accepted.
  path().stack->SetMode(1);
  EXPECT_NE(tabs->ContainsPoint(20, 28), nullptr);
  path().stack->Close();
  Zntool = 1;
  path().card->Close();
}

// In the Macintosh look tabs are native: 20 + the text wide (two thirds of
// ascent + 10, plus 7), chosen when the press is released on the tab it
// began on.
TEST_F(ButtonTabsTest, NativeTabsChooseOnTheReleaseOverThePressedTab) {
  ZnButton* tabs = AddTabs(*this, AddButton("tabs", Logged(kTabScript)));
  Znlookandfeel = 4;
  path().card->Open();
  ClearLog();
  tabs->MouseMove(100, 20);
  // With 20 pixels added to the text the tabs are 41, 41 and 55 wide. Counted from 12 the third
  // starts at 94, so x 100 lies in it.
  EXPECT_EQ(tabs->TabAtPoint(12), 2);
  tabs->MouseDown(1);
  EXPECT_EQ(Log(), "down 1;");
  // Here the press alone changes nothing; the pick waits for the release and then comes just
  // before "mouseUp".
  EXPECT_EQ(tabs->GetMenuHistory(), 1);
  tabs->MouseUp(1, 0);
  EXPECT_EQ(tabs->GetMenuHistory(), 3);
  EXPECT_EQ(Log(), "down 1;Three/One;up 1;");
  ClearLog();
  tabs->MouseMove(100, 20);
  tabs->MouseDown(1);
  // Moves from the third tab to the first while the button is down. The release then chooses
  // neither, and the history stays at 3.
  tabs->MouseMove(20, 20);
  tabs->MouseUp(1, 0);
  EXPECT_EQ(tabs->GetMenuHistory(), 3);
  EXPECT_EQ(Log(), "down 1;up 1;");
  path().card->Close();
}

TEST_F(ButtonTest, MnemonicsRegisterWithTheStackAndAKeyNoOneTookActivatesTheirButton) {
  ZnStack* stack = path().stack;
  ZnButton* save = AddButton("Save", Logged(kMouseScript +
                                            std::string("on relabel\n  set the label of me to \"Exit\"\nend relabel\n"
                                                        "on unlabel\n  set the label of me to empty\nend unlabel\n"
                                                        "on renameMe\n  set the name of me to \"Quit\"\nend renameMe\n")));
  // A mnemonic is a position in the label, or in the name when there is no label, counted from 1.
  // In "Save" 2 is the a, and in "Menu" 1 is the M.
  save->SetMnemonic(2);
  ZnButton* menu = AddButton("Menu");
  menu->SetMnemonic(1);
  menu->SetMenuStringRaw(ZnSTR("one\ntwo"));
  // Nothing is registered until the button opens.
  EXPECT_EQ(stack->FindAccelerator('a'), nullptr);
  stack->Open();
  EXPECT_EQ(stack->FindAccelerator('a'), save);
  // Letters are matched without regard to case, both in this lookup and in the key presses below.
  EXPECT_EQ(stack->FindAccelerator('A'), save);
  EXPECT_EQ(stack->FindAccelerator('m'), menu);
  // Only a menu button is also in the open stacks' alt table.
  ASSERT_TRUE(Znopenstacks->Add(stack));
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('m'), menu);
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('a'), nullptr);
  // Label and name changes register the character at the position again.
  Send(save, "relabel");
  EXPECT_EQ(stack->FindAccelerator('a'), nullptr);
  // The second letter of "Exit" is x. The old entry has to go as well, or the a would still lead
  // to this button.
  EXPECT_EQ(stack->FindAccelerator('x'), save);
  Send(save, "unlabel");
  // With the label empty the text is the name again, so the a of "Save" returns. Renaming to
  // "Quit" then makes it u.
  EXPECT_EQ(stack->FindAccelerator('a'), save);
  Send(save, "renameMe");
  EXPECT_EQ(stack->FindAccelerator('a'), nullptr);
  EXPECT_EQ(stack->FindAccelerator('u'), save);
  // A position past the text registers nothing; 0 is none.
  save->SetMnemonic(9);
  // "Quit" has four letters, so position 9 names none. The entry for u is still taken away and
  // nothing replaces it.
  EXPECT_EQ(stack->FindAccelerator('u'), nullptr);
  save->SetMnemonic(1);
  EXPECT_EQ(stack->FindAccelerator('q'), save);

  // A key that neither the card nor the stack takes: upper case too.
  ClearLog();
  Held upper(MakeString("Q"));
  EXPECT_TRUE(stack->KeyDown(static_cast<ZnStringRef>(upper.get()), 'Q'));
  EXPECT_EQ(Log(), "up 1;");
  Held other(MakeString("z"));
  EXPECT_FALSE(stack->KeyDown(static_cast<ZnStringRef>(other.get()), 'z'));
  // A hidden or disabled button is passed over.
  save->SetFlagBits(false, kZnObjectFlagVisible);
  // The entry stays registered while the button is hidden; the stack passes over it when the key
  // arrives.
  EXPECT_FALSE(stack->KeyDown(static_cast<ZnStringRef>(upper.get()), 'Q'));
  save->SetFlagBits(true, kZnObjectFlagVisible);
  save->SetFlagBits(true, kZnObjectFlagDisabled);
  EXPECT_FALSE(stack->KeyDown(static_cast<ZnStringRef>(upper.get()), 'Q'));
  save->SetFlagBits(false, kZnObjectFlagDisabled);
  // Still the single message from the first press, so neither the hidden nor the disabled button
  // was activated.
  EXPECT_EQ(Log(), "up 1;");

  // Closing takes both entries away.
  stack->Close();
  EXPECT_EQ(stack->FindAccelerator('q'), nullptr);
  EXPECT_EQ(stack->FindAccelerator('m'), nullptr);
  EXPECT_EQ(Znopenstacks->FindMenuShortcut('m'), nullptr);
  // The test added the stack to the global list itself and has to take it out again.
  Znopenstacks->Remove(stack);
}

TEST_F(ButtonTest, ADeletedButtonLeavesNoMnemonicToActivate) {
  ZnStack* stack = path().stack;
  auto* gone = new ZnButton;
  gone->SetNameFromCString("gone");
  ASSERT_TRUE(stack->AddMnemonic(gone, 'G'));
  ZnButton* kept = AddButton("kept", Logged(kMouseScript));
  ASSERT_TRUE(stack->AddMnemonic(kept, 'g'));
  // Two buttons hold the same letter, and the one registered first is found.
  EXPECT_EQ(stack->FindAccelerator('g'), gone);
  // Deleting the button must also remove its entry from the stack. Otherwise the key below would
  // lead to freed memory instead of the second button.
  delete gone;
  stack->Open();
  ClearLog();
  Held g(MakeString("g"));
  EXPECT_TRUE(stack->KeyDown(static_cast<ZnStringRef>(g.get()), 'g'));
  EXPECT_EQ(Log(), "up 1;");
  stack->RemoveMnemonic(kept);
  EXPECT_FALSE(stack->KeyDown(static_cast<ZnStringRef>(g.get()), 'g'));
  stack->Close();
}

TEST_F(ButtonTest, APulldownButtonIsAlsoTheFirstMenuOfItsCard) {
  ZnButton* button = AddButton("m");
  button->SetStyle(kZnButtonStyleMenu);
  button->SetMenuMode(kZnMenuModePulldown);
  // FindByNumber takes the counter by reference and works with it across a search, so it is set
  // back to 0 before each one.
  uint16_t counter = 0;
  EXPECT_EQ(button->FindByNumber(kZnObjectTypeMenu, counter), button);
  counter = 0;
  EXPECT_EQ(button->FindByNumber(kZnObjectTypeButton, counter), button);
  button->SetMenuMode(kZnMenuModeOption);
  counter = 0;
  // Only the mode has changed. An option menu is no longer found as a menu, although the same
  // button was under the pulldown mode.
  EXPECT_EQ(button->FindByNumber(kZnObjectTypeMenu, counter), nullptr);
}

}  // namespace
