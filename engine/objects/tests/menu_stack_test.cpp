// A stack made a menu of a ring of controls: deaf to scripts, sized as
// asked, its items numbered after its ids; the item a release, a key or an
// accelerator chooses; the keyboard focus scrolling its item clear of the
// arrow zones; closing undoing the scroll; and the arrow zones drawn into a
// recording drawing context.
#include <memory>
#include <string>
#include <vector>

#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects_test_support.h"
#include "recording_drawing_context.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::RecordingDrawingContext;
using Lines = std::vector<std::string>;

constexpr uint32_t kKeyDown = 0xFF54;
constexpr uint32_t kKeyUp = 0xFF52;

std::string Text(ZnStringRef text) {
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

// A screen whose modifier keys the test holds down.
class ModifierScreen : public ZnScreen {
 public:
  uint16_t GetModifierState() override { return modifiers; }
  uint16_t modifiers = 0;
};

class MenuStackTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    auto screen = std::make_unique<ModifierScreen>();
    modifiers_ = screen.get();
    screen_ = std::move(screen);
    Znscreen = screen_.get();
    menu_ = path().AddStack("menu", Logged("on openStack\nput \"stack;\" after gLog\nend openStack"));
  }
  void TearDown() override {
    if (menu_->IsOpen()) menu_->Close();
    Znlookandfeel = 0;
    ObjectsTest::TearDown();
  }

  // An item button 100 x 20 at y, labelled, with a script that would log.
  ZnButton* Item(ZnObject*& ring, const char* label, int16_t y) {
    auto* button = new ZnButton;
    button->SetLabel(ZnSTR(label));
    button->SetRect({0, y, 100, 20});
    button->SetFlagBits(true, kZnObjectFlagTraversalOn | kZnObjectFlagVisible);
    // As the items of built menus: no hilite flashes when a key picks one.
    button->SetFlagBits(false, kZnButtonFlagAutoHilite);
    fixture::SetScript(button, Logged("on mouseUp\nput \"item;\" after gLog\nend mouseUp"));
    button->AppendTo(ring);
    return button;
  }
  // A menu of n items 20 high, the window 50 high when clipped.
  std::vector<ZnButton*> BuildItems(uint32_t count, uint16_t height) {
    ZnObject* ring = nullptr;
    std::vector<ZnButton*> items;
    for (uint32_t i = 0; i < count; ++i) {
      const std::string label = "Item " + std::to_string(i + 1);
      items.push_back(Item(ring, label.c_str(), static_cast<int16_t>(20 * i)));
    }
    EXPECT_TRUE(menu_->BuildMenu(ring, 100, height));
    return items;
  }
  ZnCard* Card() const { return ZnCard::From(menu_->GetCurrentCard()); }

  ZnStack* menu_ = nullptr;
  ModifierScreen* modifiers_ = nullptr;
};

TEST_F(MenuStackTest, ABuiltMenuIsDeafToScriptsSizedAsAskedAndNumbersItsItemsAfterItsIds) {
  const uint32_t first_id = menu_->GetId();
  std::vector<ZnButton*> items = BuildItems(3, 60);
  EXPECT_TRUE(menu_->IsMenuStack());
  const ZnRectangle& rect = menu_->GetRect();
  EXPECT_EQ(rect.width, 100);
  EXPECT_EQ(rect.height, 60);
  uint16_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  menu_->GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
  EXPECT_EQ((std::vector<int>{min_width, min_height, max_width, max_height}), (std::vector<int>{100, 60, 100, 60}));
  EXPECT_EQ(menu_->GetFlags() & kZnStackFlagResizable, 0u);
  // One card, current, then the items in ring order, ids after the stack's.
  ASSERT_NE(Card(), nullptr);
  EXPECT_EQ(menu_->GetCards(), Card());
  EXPECT_EQ(Card()->Next(), Card());
  EXPECT_EQ(Card()->GetId(), first_id + 1);
  EXPECT_EQ(Card()->CountPointers(), 3u);
  for (uint32_t i = 0; i < 3; ++i) {
    EXPECT_EQ(items[i]->GetId(), first_id + 2 + i);
    EXPECT_EQ(items[i]->GetParent(), Card());
  }
  EXPECT_NE(Card()->GetFlags() & kZnObjectFlagShowBorder, 0u);
  // The stack, its card and its items answer at once, whatever their
  // scripts hold.
  EXPECT_EQ(Send(menu_, "openStack"), kZnExecStatusNotHandled);
  EXPECT_EQ(Send(Card(), "openStack"), kZnExecStatusNotHandled);
  EXPECT_EQ(Send(items[0], "mouseUp"), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "");
}

TEST_F(MenuStackTest, AListMenuTakesAThinPlainCardBorderExceptInTheMotifLook) {
  struct Case {
    uint16_t look;
    bool field;
    int border_width;
    bool threed;
  };
  // Card defaults: border width 2 and threeD on (the card template's).
  for (const Case& c : {Case{0, true, 1, false}, Case{2, true, -1, true}, Case{4, false, 1, false},
                        Case{0, false, -1, true}}) {
    SCOPED_TRACE(std::to_string(c.look) + (c.field ? " field" : " button"));
    ZnStack* menu = path().AddStack("list", "");
    Znlookandfeel = c.look;
    ZnObject* ring = nullptr;
    if (c.field) {
      (new ZnField)->AppendTo(ring);
    } else {
      (new ZnButton)->AppendTo(ring);
    }
    ZnCard model;
    const int default_width = model.GetBorderWidth();
    ASSERT_TRUE(menu->BuildMenu(ring, 80, 40));
    ZnCard* card = ZnCard::From(menu->GetCurrentCard());
    EXPECT_EQ(card->GetBorderWidth(), c.border_width < 0 ? default_width : c.border_width);
    EXPECT_EQ((card->GetFlags() & kZnObjectFlagThreeD) != 0, c.threed ? (model.GetFlags() & kZnObjectFlagThreeD) != 0
                                                                      : false);
  }
}

TEST_F(MenuStackTest, TheCurrentItemCentreComesFromTheButtonWithTheId) {
  std::vector<ZnButton*> items = BuildItems(3, 60);
  menu_->SetCurrentItemCentre(items[1]->GetId(), 7);
  EXPECT_EQ(menu_->GetCurrentItemCentre(), 30);
  menu_->SetCurrentItemCentre(9999, 7);
  EXPECT_EQ(menu_->GetCurrentItemCentre(), 7);
}

TEST_F(MenuStackTest, AReleaseChoosesTheItemUnderTheMouseElseTheFocusedOne) {
  std::vector<ZnButton*> items = BuildItems(3, 60);
  items[2]->SetNameFromCString("third");
  items[2]->SetFlagBits(true, kZnButtonFlagShowName);
  menu_->Open();
  ZnStringRef pick = nullptr;
  uint32_t number = 0;
  // Over the second: its label and number.
  menu_->MouseMove(50, 25);
  menu_->MenuMouseUp(1, &pick, &number);
  EXPECT_EQ(Text(pick), "Item 2");
  EXPECT_EQ(number, 2u);
  // A button showing its name gives the name.
  menu_->MouseMove(50, 45);
  menu_->MenuMouseUp(1, &pick, &number);
  EXPECT_EQ(Text(pick), "third");
  EXPECT_EQ(number, 3u);
  // Off every item: the keyboard focus's item.
  menu_->MouseMove(-5, -5);
  ASSERT_TRUE(Card()->FocusOnControl(items[0]));
  menu_->MenuMouseUp(1, &pick, &number);
  EXPECT_EQ(Text(pick), "Item 1");
  EXPECT_EQ(number, 1u);
  // A cascade item names nothing, but keeps its number.
  items[0]->SetMenuMode(kZnMenuModeCascade);
  menu_->MenuMouseUp(1, &pick, &number);
  EXPECT_EQ(Text(pick), "");
  EXPECT_EQ(number, 1u);
  // Neither: nothing chosen.
  Card()->FocusOut();
  menu_->MenuMouseUp(1, &pick, &number);
  EXPECT_EQ(Text(pick), "");
  EXPECT_EQ(number, 0u);
  EXPECT_EQ(Log(), "");
}

TEST_F(MenuStackTest, ArrowKeysMoveTheFocusAndAKeyChoosesTheFocusedItem) {
  std::vector<ZnButton*> items = BuildItems(3, 60);
  menu_->Open();
  EXPECT_TRUE(menu_->FocusNext(0));
  EXPECT_EQ(Card()->GetKeyFocus()->GetObject(), items[0]);
  menu_->FocusNext(0);
  menu_->FocusNext(0);
  EXPECT_EQ(Card()->GetKeyFocus()->GetObject(), items[2]);
  menu_->FocusPrevious(0);
  EXPECT_EQ(Card()->GetKeyFocus()->GetObject(), items[1]);
  ZnStringRef pick = nullptr;
  uint32_t number = 0;
  menu_->MenuKeyDown(ZnSTR("\r"), 0xFF0D, &pick, &number);
  EXPECT_EQ(Text(pick), "Item 2");
  EXPECT_EQ(number, 2u);
  // The card gave up the focus.
  EXPECT_EQ(Card()->GetKeyFocus(), nullptr);
  // Without a focus nothing is chosen; a stack that is no menu only passes
  // the key on.
  menu_->MenuKeyDown(ZnSTR("\r"), 0xFF0D, &pick, &number);
  EXPECT_EQ(Text(pick), "");
  menu_->FocusNext(0);
  menu_->SetMenuStack(false);
  menu_->MenuKeyDown(ZnSTR("\r"), 0xFF0D, &pick, &number);
  EXPECT_EQ(Text(pick), "");
  EXPECT_EQ(number, 0u);
  EXPECT_NE(Card()->GetKeyFocus(), nullptr);
}

TEST_F(MenuStackTest, AnAcceleratorFindsItsItemWithTheModifiersAndThroughACascade) {
  // A pulldown's built menu: "Open" with control O, "Recent" opening a
  // submenu with "Last" on control L, and a disabled "Save" on control S.
  ZnButton* file = path().AddButton(path().card, 1200, "File");
  file->SetStyle(kZnButtonStyleMenu);
  file->SetMenuMode(kZnMenuModePulldown);
  file->SetMenuStringRaw(ZnSTR("Open/O\nRecent\n\tLast/L\n(Save/S"));
  ASSERT_TRUE(file->FindMenu(true));
  ZnStack* menu = file->GetMenuStack();
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsMenuStack());
  ZnStringRef path = nullptr;
  bool disabled = true;
  modifiers_->modifiers = kZnModifierCommand;
  EXPECT_TRUE(menu->FindMenuItemByKey('o', &path, &disabled));
  EXPECT_EQ(Text(path), "Open");
  EXPECT_FALSE(disabled);
  // The key is compared in lower case.
  EXPECT_TRUE(menu->FindMenuItemByKey('O', &path, &disabled));
  EXPECT_EQ(Text(path), "Open");
  EXPECT_TRUE(menu->FindMenuItemByKey('l', &path, &disabled));
  EXPECT_EQ(Text(path), "Recent|Last");
  EXPECT_TRUE(menu->FindMenuItemByKey('s', &path, &disabled));
  EXPECT_EQ(Text(path), "Save");
  EXPECT_TRUE(disabled);
  // Other modifiers, or a key no item has: nothing.
  modifiers_->modifiers = kZnModifierCommand | kZnModifierShift;
  EXPECT_FALSE(menu->FindMenuItemByKey('o', &path, &disabled));
  EXPECT_EQ(Text(path), "");
  modifiers_->modifiers = kZnModifierCommand;
  EXPECT_FALSE(menu->FindMenuItemByKey('q', &path, &disabled));
  EXPECT_EQ(Text(path), "");
  file->FreeMenu(true);
}

class ScrolledMenuStackTest : public MenuStackTest {
 protected:
  // Ten items 20 high in a window 50 high: the menu is 200 high.
  void SetUp() override {
    MenuStackTest::SetUp();
    items_ = BuildItems(10, 50);
    menu_->SetMenuHeight(200);
    menu_->Open();
  }
  int16_t Top(uint32_t item) const { return items_[item]->GetRect().y; }
  std::vector<ZnButton*> items_;
};

TEST_F(ScrolledMenuStackTest, TheFocusScrollsItsItemSixteenPixelsClearOfTheZones) {
  menu_->FocusNext(0);
  EXPECT_EQ(menu_->GetMenuScrollOffset(), 0);
  // The second item's bottom (40) lies within 16 of the bottom (50): up by
  // 6; its top (14) then lies within 16 of the top of a scrolled menu, and
  // the top wins: down by 2.
  menu_->FocusNext(0);
  EXPECT_EQ(menu_->GetMenuScrollOffset(), -4);
  EXPECT_EQ(Top(1), 16);
  for (int i = 0; i < 8; ++i) menu_->FocusNext(0);
  // The last item: no further than the menu's end.
  EXPECT_EQ(Card()->GetKeyFocus()->GetObject(), items_[9]);
  EXPECT_EQ(menu_->GetMenuScrollOffset(), -150);
  EXPECT_EQ(Top(9) + 20, 50);
  // Back up: each item's top kept 16 below the top, down to offset 0.
  menu_->FocusPrevious(0);
  EXPECT_EQ(Top(8), 16);
  for (int i = 0; i < 8; ++i) menu_->FocusPrevious(0);
  EXPECT_EQ(Card()->GetKeyFocus()->GetObject(), items_[0]);
  EXPECT_EQ(menu_->GetMenuScrollOffset(), 0);
  EXPECT_EQ(Top(0), 0);
}

TEST_F(ScrolledMenuStackTest, ClosingUndoesTheScrollAndTheShortening) {
  for (int i = 0; i < 5; ++i) menu_->FocusNext(0);
  ASSERT_LT(menu_->GetMenuScrollOffset(), 0);
  menu_->Close();
  EXPECT_EQ(menu_->GetMenuScrollOffset(), 0);
  EXPECT_EQ(Top(0), 0);
  EXPECT_EQ(Top(9), 180);
  EXPECT_EQ(menu_->GetRect().height, 200);
  uint16_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  menu_->GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
  EXPECT_EQ(min_height, 200);
  EXPECT_EQ(max_height, 200);
}

TEST_F(ScrolledMenuStackTest, TheArrowZonesShowWhereTheMenuGoesOnAndTheCardDrawsBetween) {
  // Unscrolled: the bottom zone only.
  RecordingDrawingContext top_only;
  ZnRectangle between = menu_->DrawMenuArrows(top_only, ZnRectangle{0, 0, 100, 50});
  EXPECT_EQ(top_only.Calls("FillPolygon"), (Lines{"FillPolygon 50,46 45,41 55,41"}));
  EXPECT_EQ(top_only.Calls("FillRect"), (Lines{"FillRect 0,0,100,50", "FillRect 2,36,96,12"}));
  EXPECT_EQ(between.y, 0);
  EXPECT_EQ(between.height, 34);
  // Scrolled halfway: both zones, the up triangle in the border colour.
  menu_->ScrollMenu(-60, false);
  RecordingDrawingContext both;
  between = menu_->DrawMenuArrows(both, ZnRectangle{0, 0, 100, 50});
  EXPECT_EQ(both.Calls("FillPolygon"), (Lines{"FillPolygon 50,4 45,9 55,9", "FillPolygon 50,46 45,41 55,41"}));
  EXPECT_EQ(both.Calls("FillRect"), (Lines{"FillRect 0,0,100,50", "FillRect 2,2,96,12", "FillRect 2,36,96,12"}));
  EXPECT_EQ(between.y, 16);
  EXPECT_EQ(between.height, 18);
  // At the end: the top zone only.
  menu_->ScrollMenu(-90, false);
  RecordingDrawingContext bottom_end;
  between = menu_->DrawMenuArrows(bottom_end, ZnRectangle{0, 10, 100, 40});
  EXPECT_EQ(bottom_end.Calls("FillPolygon"), (Lines{"FillPolygon 50,4 45,9 55,9"}));
  EXPECT_EQ(between.y, 16);
  EXPECT_EQ(between.height, 34);
}

}  // namespace
