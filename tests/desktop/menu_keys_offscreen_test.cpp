// The keys of an open pulldown menu on the offscreen desktop: the button's
// own script hears them first; Down on the focused button opens its menu on
// the first item, Right on a cascade item opens its submenu there; in an
// open submenu the arrows move inside it, Return picks "parent|child" once
// every menu has closed, Left closes only the submenu and Escape every menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "MenuKeys"
on preOpenStack
  set the rect of this stack to 100,100,400,300
  set the visible of this stack to true
  create button "Edit"
  set the style of it to "menu"
  set the menuMode of it to "pulldown"
  set the text of it to "Cut" & cr & "More" & cr & tab & "One" & cr & tab & "Two" & cr & "Last"
  set the rect of it to 10,10,80,30
  create button "Own"
  set the style of it to "menu"
  set the menuMode of it to "pulldown"
  set the text of it to "Alpha" & cr & "Beta"
  set the rect of it to 200,10,270,30
  put "on rawKeyDown pKey" & cr into tScript
  put "  write " & quote & "rawKeyDown " & quote & " & pKey & return to stdout" & cr after tScript
  put "  if pKey is not 65364 then pass rawKeyDown" & cr after tScript
  put "end rawKeyDown" & cr after tScript
  put "on keyDown pKey" & cr after tScript
  put "  write " & quote & "keyDown " & quote & " & pKey & return to stdout" & cr after tScript
  put "end keyDown" & cr after tScript
  set the script of it to tScript
  create button "Pick"
  set the style of it to "menu"
  set the menuMode of it to "option"
  set the text of it to "Red" & cr & "Green" & cr & "Blue"
  set the rect of it to 100,40,180,60
  set the traversalOn of it to true
end preOpenStack
on menuPick pItem, pOld
  if pOld is not empty then put space & pOld after pItem
  write "menuPick" && pItem & return to stdout
end menuPick
)";

constexpr uint32_t kReturn = 0xFF0D, kEscape = 0xFF1B, kLeft = 0xFF51, kUp = 0xFF52, kRight = 0xFF53,
                   kDown = 0xFF54;

class MenuKeysOffscreenTest : public StackWindowTest {
 protected:
  MenuKeysOffscreenTest() : StackWindowTest("MenuKeys", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    edit_ = ZnButton::From(card->FindControlByName(kZnObjectTypeButton, ZnNAME("Edit"), 0));
    ASSERT_NE(edit_, nullptr);
    Pump();
  }
  void TearDown() override {
    if (edit_ != nullptr && edit_->IsMenuOpen()) edit_->CloseMenu(true, true);
    Pump();
    StackWindowTest::TearDown();
  }
  // A click on the pulldown leaves its menu open.
  void OpenByClick(int x = 40) {
    ZnOffscreenMoveMouse(100 + x, 100 + 20);
    Pump();
    ZnOffscreenButton(1, true);
    Pump();
    ZnOffscreenButton(1, false);
    Pump();
  }
  void Key(uint32_t code) {
    edit_->KeyDown(nullptr, code);
    Pump();
  }
  // A key as the window hears it, with the text it types; what the
  // scripts wrote.
  std::string WindowKey(uint32_t code, const char* typed = nullptr) {
    ZnStringRef text = typed != nullptr ? ZnSTR(typed) : nullptr;
    ::testing::internal::CaptureStdout();
    ZnDispatch::Get()->OnKeyDown(g_stack->GetWindow(), text, code);
    std::string written = ::testing::internal::GetCapturedStdout();
    return written + Pump();
  }
  ZnButton* Button(const char* name) {
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    return ZnButton::From(card->FindControlByName(kZnObjectTypeButton, ZnNAME(name), 0));
  }
  // The cascade item "More" on the menu's card.
  ZnButton* More() {
    ZnStack* menu = edit_->GetMenuStack();
    ZnCard* card = menu != nullptr ? ZnCard::From(menu->GetCurrentCard()) : nullptr;
    return card == nullptr ? nullptr
                           : ZnButton::From(card->FindControlByName(kZnObjectTypeButton, ZnNAME("More"), 0));
  }
  // The name of the item the menu's keyboard is on ("" for none).
  static std::string FocusedItem(ZnStack* menu) {
    ZnCard* card = menu != nullptr ? ZnCard::From(menu->GetCurrentCard()) : nullptr;
    ZnControl* item = card != nullptr && card->GetKeyFocus() != nullptr ? card->GetKeyFocus()->GetObject() : nullptr;
    if (item == nullptr || item->GetName() == nullptr) return "";
    ZnStringRef name = ZnNameGetString(item->GetName());
    std::string text;
    for (uint32_t i = 0; i < ZnStringGetLength(name); ++i) text += char(ZnStringGetCharAtIndex(name, i) & 0x7F);
    return text;
  }
  // The submenu of "More" opens below the open menu, as the pointer
  // resting on the item opens it.
  void OpenSubmenu() {
    OpenByClick();
    ASSERT_TRUE(edit_->IsMenuOpen());
    ZnButton* more = More();
    ASSERT_NE(more, nullptr);
    ASSERT_TRUE(more->FindMenu(true));
    more->OpenMenu(false);
    Pump();
    ASSERT_TRUE(more->IsMenuOpen());
  }

  ZnButton* edit_ = nullptr;
};

TEST_F(MenuKeysOffscreenTest, ReturnInTheSubmenuPicksParentAndChildAfterEveryMenuClosed) {
  OpenSubmenu();
  // The arrows move the keyboard inside the submenu, not in the menu.
  const std::string top_before = FocusedItem(edit_->GetMenuStack());
  Key(kDown);
  const std::string first = FocusedItem(More()->GetMenuStack());
  Key(kDown);
  const std::string second = FocusedItem(More()->GetMenuStack());
  EXPECT_NE(first, second);
  EXPECT_TRUE(second == "One" || second == "Two") << second;
  EXPECT_EQ(FocusedItem(edit_->GetMenuStack()), top_before);
  edit_->KeyDown(nullptr, kReturn);
  EXPECT_FALSE(edit_->IsMenuOpen());
  EXPECT_FALSE(More()->IsMenuOpen());
  EXPECT_EQ(Pump(), "menuPick More|" + second + "\n");
}

TEST_F(MenuKeysOffscreenTest, LeftClosesOnlyTheSubmenuAndEscapeClosesEveryMenu) {
  OpenSubmenu();
  Key(kLeft);
  EXPECT_FALSE(More()->IsMenuOpen());
  EXPECT_TRUE(edit_->IsMenuOpen());
  More()->OpenMenu(false);
  Pump();
  ASSERT_TRUE(More()->IsMenuOpen());
  // Escape closes the submenu with its menu, and nothing was picked.
  Key(kEscape);
  EXPECT_FALSE(More()->IsMenuOpen());
  EXPECT_FALSE(edit_->IsMenuOpen());
  EXPECT_EQ(Pump(), "");
}

TEST_F(MenuKeysOffscreenTest, RightOnTheFocusedCascadeItemOpensItsSubmenuOnItsFirstItem) {
  OpenByClick();
  ASSERT_TRUE(edit_->IsMenuOpen());
  // Kept open by the release over the button, the menu's keys start on
  // its first item.
  EXPECT_EQ(FocusedItem(edit_->GetMenuStack()), "Cut");
  Key(kDown);
  ASSERT_EQ(FocusedItem(edit_->GetMenuStack()), "More");
  ASSERT_FALSE(More()->IsMenuOpen());
  Key(kRight);
  ASSERT_TRUE(More()->IsMenuOpen());
  EXPECT_TRUE(edit_->IsMenuOpen());
  EXPECT_EQ(FocusedItem(More()->GetMenuStack()), "One");
  // The keys now move in the submenu; Return picks there.
  Key(kDown);
  EXPECT_EQ(FocusedItem(More()->GetMenuStack()), "Two");
  edit_->KeyDown(nullptr, kReturn);
  EXPECT_FALSE(edit_->IsMenuOpen());
  EXPECT_EQ(Pump(), "menuPick More|Two\n");
}

TEST_F(MenuKeysOffscreenTest, RightOnAPlainItemGoesToTheNextPulldownOnItsFirstItem) {
  ZnButton* own = Button("Own");
  ASSERT_NE(own, nullptr);
  OpenByClick();
  ASSERT_EQ(FocusedItem(edit_->GetMenuStack()), "Cut");
  WindowKey(kRight);
  EXPECT_FALSE(More()->IsMenuOpen());
  EXPECT_FALSE(edit_->IsMenuOpen());
  ASSERT_TRUE(own->IsMenuOpen());
  EXPECT_EQ(FocusedItem(own->GetMenuStack()), "Alpha");
  // Its script passes Left, which goes back around to the first pulldown.
  EXPECT_EQ(WindowKey(kLeft), "rawKeyDown 65361\n");
  EXPECT_FALSE(own->IsMenuOpen());
  EXPECT_TRUE(edit_->IsMenuOpen());
  EXPECT_EQ(FocusedItem(edit_->GetMenuStack()), "Cut");
}

TEST_F(MenuKeysOffscreenTest, DownOnTheFocusedPulldownOpensItsMenuOnTheFirstItem) {
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  card->FocusOnControl(edit_);
  Pump();
  ASSERT_TRUE(edit_->HasState(kZnButtonStateFocused));
  ASSERT_FALSE(edit_->IsMenuOpen());
  WindowKey(kDown);
  ASSERT_TRUE(edit_->IsMenuOpen());
  EXPECT_EQ(FocusedItem(edit_->GetMenuStack()), "Cut");
  WindowKey(kEscape);
  EXPECT_FALSE(edit_->IsMenuOpen());
  // The keyboard is back with the button: Down opens the menu again, and
  // Return there picks its first item.
  EXPECT_TRUE(edit_->HasState(kZnButtonStateFocused));
  WindowKey(kDown);
  ASSERT_TRUE(edit_->IsMenuOpen());
  EXPECT_EQ(WindowKey(kReturn), "menuPick Cut\n");
  EXPECT_TRUE(edit_->HasState(kZnButtonStateFocused));
  WindowKey(kDown);
  EXPECT_TRUE(edit_->IsMenuOpen());
}

TEST_F(MenuKeysOffscreenTest, TheButtonsScriptHearsTheKeysOfItsOpenMenuFirst) {
  ZnButton* own = Button("Own");
  ASSERT_NE(own, nullptr);
  OpenByClick(230);
  ASSERT_TRUE(own->IsMenuOpen());
  ASSERT_EQ(FocusedItem(own->GetMenuStack()), "Alpha");
  // Its handler takes Down: the menu's keyboard stays where it was.
  EXPECT_EQ(WindowKey(kDown), "rawKeyDown 65364\n");
  EXPECT_EQ(FocusedItem(own->GetMenuStack()), "Alpha");
  // Up is passed: the menu goes round to its last item.
  EXPECT_EQ(WindowKey(kUp), "rawKeyDown 65362\n");
  EXPECT_EQ(FocusedItem(own->GetMenuStack()), "Beta");
  // A typed key reaches "keyDown", which takes it: the menu does nothing.
  EXPECT_EQ(WindowKey('a', "a"), "rawKeyDown 97\nkeyDown a\n");
  EXPECT_TRUE(own->IsMenuOpen());
  // Return passed on picks the item.
  EXPECT_EQ(WindowKey(kReturn), "rawKeyDown 65293\nmenuPick Beta\n");
  EXPECT_FALSE(own->IsMenuOpen());
}

TEST_F(MenuKeysOffscreenTest, SpaceOnAFocusedOptionMenuOpensItsListAndReturnPicksTheHilitedLine) {
  ZnButton* pick = Button("Pick");
  ASSERT_NE(pick, nullptr);
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  card->FocusOnControl(pick);
  Pump();
  ASSERT_TRUE(pick->HasState(kZnButtonStateFocused));
  WindowKey(' ', " ");
  ASSERT_TRUE(pick->IsMenuOpen());
  // The Windows 95 look shows it as a list; the arrows move its hilite.
  ZnField* list = ZnField::From(pick->GetMenuList());
  ASSERT_NE(list, nullptr);
  WindowKey(kDown);
  WindowKey(kDown);
  EXPECT_EQ(list->SaveHilitedLines(), std::vector<uint32_t>{3});
  EXPECT_EQ(WindowKey(kReturn), "menuPick Blue Red\n");
  EXPECT_FALSE(pick->IsMenuOpen());
  EXPECT_EQ(pick->GetMenuHistory(), 3);
  ZnStringRef label = pick->GetLabel();
  std::string text;
  for (uint32_t i = 0; label != nullptr && i < ZnStringGetLength(label); ++i)
    text += char(ZnStringGetCharAtIndex(label, i) & 0x7F);
  EXPECT_EQ(text, "Blue");
}

TEST_F(MenuKeysOffscreenTest, TheItemUnderThePointerHoldsTheKeyboardUntilThePointerLeavesIt) {
  OpenByClick();
  ZnStack* menu = edit_->GetMenuStack();
  ASSERT_NE(menu, nullptr);
  ZnCard* card = ZnCard::From(menu->GetCurrentCard());
  ZnControl* last = card->FindControlByName(kZnObjectTypeButton, ZnNAME("Last"), 0);
  ASSERT_NE(last, nullptr);
  // The pointer on "Last" in the menu's window.
  const ZnRectangle& window = menu->GetRect();
  const ZnRectangle& item = last->GetRect();
  ZnOffscreenMoveMouse(window.x + item.x + 5, window.y + item.y + item.height / 2);
  Pump();
  EXPECT_EQ(FocusedItem(menu), "Last");
  // Up goes on from there.
  Key(kUp);
  EXPECT_EQ(FocusedItem(menu), "More");
  // With the pointer back over the button no item holds the keyboard.
  ZnOffscreenMoveMouse(100 + 40, 100 + 20);
  Pump();
  EXPECT_EQ(FocusedItem(menu), "");
  EXPECT_TRUE(edit_->IsMenuOpen());
}

}  // namespace
