// The status icon: the items and pick paths of its menu text, disabled
// items, nesting, the tool tip's cut, the mouse notices (a double-click's
// button-up sends nothing), and the screen sending them to the default
// card.
#include "windows/status_icon.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/objects_hooks.h"
#include "foundation/foundation.h"
#include "winapi/desktop.h"
#include "winapi/gdi.h"
#include "winapi/menus.h"
#include "winapi/notify_icon.h"
#include "windows/gdi_utilities.h"
#include "windows/win32_screen.h"

namespace {

// Passes the length along with the pointer, as the reader takes a counted text.
ZnStatusMenu Read(const std::u16string& text) {
  return ZnStatusMenuRead(text.data(), static_cast<uint32_t>(text.size()));
}

// Takes an item's id, which is its index plus one. The check is an EXPECT because a function that
// returns a value can't use ASSERT; on failure the id is printed and the test goes on.
std::u16string PathOf(const ZnStatusMenu& menu, uint32_t id) {
  std::u16string path;
  EXPECT_TRUE(menu.PathOf(id, &path)) << id;
  return path;
}

// Takes the parent's index in items, not its id, with -1 for the top level. ItemsOf answers
// indexes too, in the order of the lines.
std::vector<std::u16string> LabelsOf(const ZnStatusMenu& menu, int32_t parent) {
  std::vector<std::u16string> labels;
  for (uint32_t index : menu.ItemsOf(parent)) labels.push_back(menu.items[index].label);
  return labels;
}

// Indexes 0 to 5 are Open, the separator, Recent, File A, File B and Quit. The two files are
// children of index 2; Open and File A carry a tag after the bar.
const std::u16string kSixLines = u"Open|open\n-\nRecent\n\tFile A|a\n\tFile B\nQuit";

TEST(StatusMenu, SixLinesGiveTheItemsASubMenuAndThePickPaths) {
  const ZnStatusMenu menu = Read(kSixLines);
  ASSERT_EQ(menu.items.size(), 6u);
  EXPECT_EQ(LabelsOf(menu, -1), (std::vector<std::u16string>{u"Open", u"-", u"Recent", u"Quit"}));
  EXPECT_EQ(LabelsOf(menu, 2), (std::vector<std::u16string>{u"File A", u"File B"}));
  // Ids start at 1, which leaves 0 free to mean that nothing was picked.
  for (uint32_t i = 0; i < 6; i += 1) EXPECT_EQ(menu.items[i].id, i + 1);
  EXPECT_TRUE(menu.items[1].separator);
  EXPECT_FALSE(menu.items[0].separator);
  EXPECT_EQ(menu.items[3].depth, 1u);
  // Id 5 is index 4, File B. It has no tag, so its label ends the path, after the label of its
  // parent and a bar.
  EXPECT_EQ(PathOf(menu, 5), u"Recent|File B");
  // File A has the tag a, which takes the place of its label in the path.
  EXPECT_EQ(PathOf(menu, 4), u"Recent|a");
  EXPECT_EQ(PathOf(menu, 1), u"open");
  EXPECT_EQ(PathOf(menu, 6), u"Quit");
  // Filled beforehand to show that a failed lookup leaves the output alone. The ids tried lie just
  // outside the valid range of 1 to 6.
  std::u16string unchanged = u"x";
  EXPECT_FALSE(menu.PathOf(0, &unchanged));
  EXPECT_FALSE(menu.PathOf(7, &unchanged));
  EXPECT_EQ(unchanged, u"x");
}

TEST(StatusMenu, OneOpeningParenthesisDisablesAndStaysTwoKeepTheItemEnabled) {
  struct Case {
    std::u16string line;
    std::u16string label;
    bool disabled;
  };
  const Case cases[] = {
      {u"(Gone", u"(Gone", true},
      {u"((Kept", u"((Kept", false},
      {u"(", u"(", true},
      {u"Not (this", u"Not (this", false},
      {u"\t(Sub|tag", u"(Sub", true},
      {u"(|tag", u"(", true},
  };
  for (const Case& c : cases) {
    // The line put in front gives the tabbed case a parent to nest under, and makes the item under
    // test index 1 in each case.
    const ZnStatusMenu menu = Read(u"Top\n" + c.line);
    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[1].label, c.label);
    EXPECT_EQ(menu.items[1].disabled, c.disabled) << std::string(c.line.begin(), c.line.end());
  }
}

TEST(StatusMenu, LinesSplitIntoLabelsAndTagsAndNestByTheFirstDeeperItem) {
  // The tag runs to the line's end, bars and all; an empty tag reports the
  // label, an empty label its tag.
  const ZnStatusMenu tags = Read(u"a|b|c\nplain|\n|only tag\n\n");
  // The text ends in two line feeds. The empty line between them counts as an item with an empty
  // label, but nothing is added after the last one, which makes four.
  ASSERT_EQ(tags.items.size(), 4u);
  EXPECT_EQ(tags.items[0].label, u"a");
  EXPECT_EQ(tags.items[0].data, u"b|c");
  EXPECT_EQ(tags.items[1].data, u"plain");
  EXPECT_EQ(tags.items[2].label, u"");
  EXPECT_EQ(tags.items[2].data, u"only tag");
  EXPECT_EQ(tags.items[3].label, u"");

  // A sub-menu takes the items at least as deep as its first one: a
  // shallower item after it goes back to the menu above, even when it is
  // deeper than the holder.
  const ZnStatusMenu nested = Read(u"A\n\t\tB\n\t\t\tC\n\t\tD\n\tE\nF\n\tG");
  ASSERT_EQ(nested.items.size(), 7u);
  // B, at depth 2, sets the level of A's sub-menu, and D at depth 2 joins it. E at depth 1 is
  // below that level, so it lands at the top beside A, although A is at depth 0.
  EXPECT_EQ(LabelsOf(nested, -1), (std::vector<std::u16string>{u"A", u"E", u"F"}));
  EXPECT_EQ(LabelsOf(nested, 0), (std::vector<std::u16string>{u"B", u"D"}));
  EXPECT_EQ(LabelsOf(nested, 1), (std::vector<std::u16string>{u"C"}));
  EXPECT_EQ(LabelsOf(nested, 5), (std::vector<std::u16string>{u"G"}));
  // Id 3 is C, two levels down: each holder's label comes first, from the outermost in.
  EXPECT_EQ(PathOf(nested, 3), u"A|B|C");
  EXPECT_EQ(PathOf(nested, 5), u"E");

  EXPECT_TRUE(Read(u"").items.empty());
  // A null pointer gives an empty menu even with a length of 4, so the length alone must not lead
  // to a read.
  EXPECT_TRUE(ZnStatusMenuRead(nullptr, 4).items.empty());
}

// Line n starts with n tabs, about 50 million tabs in all, or some 100 MB of text. Code that
// called itself once per level could run out of stack at this depth, both when reading the lines
// and when building a path.
TEST(StatusMenu, AMenuNestedTenThousandDeepReadsWithoutRecursing) {
  std::u16string text;
  for (uint32_t depth = 0; depth < 10000; depth += 1) text += std::u16string(depth, u'\t') + u"x\n";
  const ZnStatusMenu menu = Read(text);
  ASSERT_EQ(menu.items.size(), 10000u);
  // Each item hangs under the one before it, and parent holds an index: item 9999 has parent 9998.
  EXPECT_EQ(menu.items[9999].parent, 9998);
  std::u16string path;
  ASSERT_TRUE(menu.PathOf(10000, &path));
  // 10000 labels of one unit each with 9999 bars between them make 19999 units.
  EXPECT_EQ(path.size(), 10000u * 2 - 1);
}

TEST(StatusIconToolTip, IsCutToItsFirst127Units) {
  const std::u16string long_tip(200, u'w');
  // The cases lie on both sides of the limit: 200 units are cut to 127, exactly 127 stay whole,
  // and a null text gives an empty tip whatever length comes with it.
  EXPECT_EQ(ZnStatusIconToolTip(long_tip.data(), 200), std::u16string(127, u'w'));
  EXPECT_EQ(ZnStatusIconToolTip(long_tip.data(), 127).size(), 127u);
  EXPECT_EQ(ZnStatusIconToolTip(u"Hello", 5), u"Hello");
  EXPECT_EQ(ZnStatusIconToolTip(nullptr, 9), u"");
}

TEST(StatusIconMouse, NoticesGiveClicksDoubleClicksAndTheMenu) {
  using Kind = ZnStatusIconNotice::Kind;
  struct Step {
    UINT message;
    // Whether the icon has a menu at the time of the notice. It decides what a right button-down
    // gives: kMenu with one, kNothing without.
    bool has_menu;
    Kind kind;
    int32_t button;
  };
  // The order of the rows matters, because a double-click changes what the next button-up gives.
  // Buttons are reported as 1 for left, 2 for right and 3 for middle, and a click on the balloon
  // counts as 3 as well.
  const Step steps[] = {
      {WM_LBUTTONUP, false, Kind::kClick, 1},
      {WM_RBUTTONUP, false, Kind::kClick, 2},
      {WM_MBUTTONUP, false, Kind::kClick, 3},
      {kZnStatusIconBalloonClick, false, Kind::kClick, 3},
      // A double-click's button-up sends nothing, the next one a click.
      {WM_LBUTTONDBLCLK, false, Kind::kDoubleClick, 1},
      {WM_LBUTTONUP, false, Kind::kNothing, 0},
      {WM_LBUTTONUP, false, Kind::kClick, 1},
      {WM_RBUTTONDBLCLK, false, Kind::kDoubleClick, 2},
      {WM_MBUTTONDBLCLK, false, Kind::kDoubleClick, 3},
      {WM_MBUTTONUP, false, Kind::kNothing, 0},
      {WM_RBUTTONDOWN, true, Kind::kMenu, 0},
      {WM_RBUTTONDOWN, false, Kind::kNothing, 0},
      {WM_LBUTTONDOWN, true, Kind::kNothing, 0},
      {WM_MBUTTONDOWN, true, Kind::kNothing, 0},
      {WM_MOUSEMOVE, true, Kind::kNothing, 0},
  };
  // One object takes all the steps, since it must remember a double-click until the button-up that
  // follows it.
  ZnStatusIconMouse mouse;
  int step_number = 0;
  for (const Step& step : steps) {
    const ZnStatusIconNotice notice = mouse.Translate(step.message, step.has_menu);
    EXPECT_EQ(notice.kind, step.kind) << "step " << step_number;
    EXPECT_EQ(notice.button, step.button) << "step " << step_number;
    // Counted by hand for the failure text, as the same message occurs in several rows.
    step_number += 1;
  }
}

// The default stack's current card, which writes down what it is sent.
struct RecordingCard : ZnObjectBase {
  // One entry for each message in the order of arrival: the name, then a space and the argument
  // when there is one, such as "statusIconClick 2".
  std::vector<std::string> sent;
  static std::string Text(ZnStringRef string) {
    std::string text;
    for (uint32_t i = 0; i < ZnStringGetLength(string); i += 1) {
      // Keeps only the low byte of each unit, which is enough for the ASCII names and paths these
      // tests use.
      text += static_cast<char>(ZnStringGetCharAtIndex(string, i));
    }
    return text;
  }
  static std::string NameOf(ZnNameRef name) { return Text(ZnNameGetString(name)); }
  int32_t SendMessage(ZnNameRef name) override {
    sent.push_back(NameOf(name));
    return 0;
  }
  int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) override {
    sent.push_back(NameOf(name) + " " + std::to_string(number));
    return 0;
  }
  int32_t SendMessageWithValue(ZnNameRef name, ZnValueRef value) override {
    // The cast is unchecked, so this card may be sent only string values. The one message here
    // that carries a value is statusIconMenuPick, with its path.
    sent.push_back(NameOf(name) + " " + Text(static_cast<ZnStringRef>(value)));
    return 0;
  }
};

// Answers id 0 with the card and every other id with null. It only borrows the card, which the
// fixture holds as a member beside it.
struct StackOfCard : ZnObjectBase {
  ZnObjectBase* card = nullptr;
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? card : nullptr; }
};

// The caller gets a reference of its own and has to give it back with ZnValueRelease.
ZnStringRef MakeString(const std::u16string& text) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(text.data(), static_cast<uint32_t>(text.size()), &string));
  return string;
}

// Images 1 and 2 make a 4 by 4 icon of one opaque colour (red, then
// blue); image 3 is there but makes no icon; every other id names no image.
ZnObjectBase g_image;
// The id FindImage last accepted. One object stands for all three images, so MakeIcon can't tell
// them apart by its argument and reads this instead; the lookup has to come right before the
// making.
uint32_t g_image_id = 0;

// Refuses ids outside 1 to 3 before it touches g_image_id, so a failed lookup leaves the last
// accepted id in place.
ZnObjectBase* FindImage(uint32_t id) {
  if (id < 1 || id > 3) return nullptr;
  g_image_id = id;
  return &g_image;
}

// Ignores the image it is given and chooses by g_image_id. A null result means the image exists
// but can't become an icon.
ZnCursorRecord* MakeIcon(ZnObjectBase*) {
  if (g_image_id == 3) return nullptr;
  HBITMAP colour = nullptr;
  void* bits = nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (!ZnWin32CreateDIBSection32(dc, 4, 4, &colour, &bits)) return nullptr;
  auto* pixels = static_cast<uint32_t*>(bits);
  // 16 pixels are the 4 by 4 square. Each is written as 0xAARRGGBB with full alpha: 0xFFFF0000 is
  // red, 0xFF0000FF blue.
  for (int i = 0; i < 16; i += 1) pixels[i] = g_image_id == 1 ? 0xFFFF0000u : 0xFF0000FFu;
  HBITMAP mask = CreateBitmap(4, 4, 1, 1, nullptr);
  // The leading true asks for an icon and not a cursor; the system then ignores the hot spot given
  // as 0, 0.
  const ICONINFO info = {true, 0, 0, mask, colour};
  HICON icon = CreateIconIndirect(&info);
  // CreateIconIndirect copies both bitmaps into the icon, so they are still this function's to
  // delete, and deleting them does not harm the icon.
  DeleteObject(mask);
  DeleteObject(colour);
  DeleteDC(dc);
  // The icon's handle travels in the record as an integer. Nothing here keeps the record or the
  // handle after the return.
  return new ZnCursorRecord{2, reinterpret_cast<uintptr_t>(icon)};
}

// Only the two hooks these tests need are given; the members not named get their default values.
const ZnEngineObjectsHooks kImages = {.find_image_by_id = FindImage, .make_image_cursor = MakeIcon};

// Opens a screen on the offscreen desktop, with the image hooks above and a default stack whose
// card records. A test drives the icon through Notice or Click and then reads card_.sent.
class StatusIconScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    ZnEngineSetObjectsHooks(&kImages);
    // Has to come before Open, so that the screen's windows are made on the offscreen desktop and
    // not on a real one.
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
    // Znscreen is global: the old value is put back in TearDown so that later tests don't see a
    // screen that is gone.
    saved_screen_ = Znscreen;
    Znscreen = &screen_;
    // The card is set before the stack becomes the default one, so a message can't find a stack
    // without its card.
    stack_.card = &card_;
    Zndefaultstack.Set(&stack_);
  }
  void TearDown() override {
    // Goes first, so that nothing sent while the screen closes reaches the card. The fixture owns
    // both the stack and the card, and the global must not outlive them.
    Zndefaultstack.Set(nullptr);
    screen_.Close(true);
    Znscreen = saved_screen_;
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
    // The tray is a global setting that some tests make. Clearing it lets each test start without
    // one.
    ZnOffscreenSetTray(nullptr);
    ZnEngineSetObjectsHooks(nullptr);
    ZnEngineFinalizeConstantNames();
  }
  // Takes and dispatches what is queued, as the engine's wait does.
  void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  // A press and release of the button (1 left, 3 right) on the screen
  // point.
  void Click(int x, int y, int button) {
    // The pointer moves first because the button events carry no position of their own. The
    // desktop counts the right button as 3, while the card is told 2.
    ZnOffscreenMoveMouse(x, y);
    ZnOffscreenButton(button, true);
    ZnOffscreenButton(button, false);
    Pump();
  }
  // A notice as the notification area sends it to the dummy window.
  void Notice(UINT message) {
    // SendMessageW returns after the window has handled the notice, so the card can be read
    // without a Pump. The 1 is the icon's id, the same one the ZnDesktopNotifyIcon calls take, and
    // the mouse message travels in lParam.
    SendMessageW(screen_.GetDummyWindow(), kZnStatusIconCallbackMessage, 1, static_cast<LPARAM>(message));
  }

  ZnWin32Screen screen_;
  ZnScreen* saved_screen_ = nullptr;
  RecordingCard card_;
  StackOfCard stack_;
};

TEST_F(StatusIconScreenTest, TheIconSendsItsNoticesAndPicksToTheDefaultCard) {
  ZnStringRef menu = MakeString(kSixLines);
  ZnStringRef tip = MakeString(std::u16string(200, u't'));
  screen_.ConfigureStatusIcon(1, menu, tip);
  EXPECT_TRUE(screen_.IsStatusIconShown());
  EXPECT_EQ(screen_.GetStatusIconToolTip(), std::u16string(127, u't'));
  EXPECT_EQ(screen_.GetStatusMenu().items.size(), 6u);

  // The tracker holds this by reference, so the test changes the pick between notices without
  // setting a new tracker.
  uint32_t pick = 5;
  screen_.SetStatusMenuTracker([&pick](const ZnStatusMenu& shown) {
    EXPECT_EQ(shown.items.size(), 6u);
    return pick;
  });
  Notice(WM_LBUTTONDBLCLK);
  // The button-up that belongs to the double-click before it: it adds no entry to the list
  // expected below.
  Notice(WM_LBUTTONUP);
  Notice(WM_RBUTTONUP);
  Notice(WM_RBUTTONDOWN);
  pick = 4;
  Notice(WM_RBUTTONDOWN);
  // Id 0 stands for a menu closed without a choice: the opening is still sent, but no pick follows
  // it.
  pick = 0;
  Notice(WM_RBUTTONDOWN);
  // A left button-down sends nothing even though the icon has a menu.
  Notice(WM_LBUTTONDOWN);
  EXPECT_EQ(card_.sent, (std::vector<std::string>{"statusIconDoubleClick 1", "statusIconClick 2",
                                                   "statusIconMenuOpening", "statusIconMenuPick Recent|File B",
                                                   "statusIconMenuOpening", "statusIconMenuPick Recent|a",
                                                   "statusIconMenuOpening"}));

  // Without a menu text the right button only clicks; icon 0 removes the
  // icon and its menu.
  card_.sent.clear();
  // The null menu and tip replace those set earlier; they are not a request to keep them.
  screen_.ConfigureStatusIcon(2, nullptr, nullptr);
  EXPECT_TRUE(screen_.IsStatusIconShown());
  EXPECT_EQ(screen_.GetStatusIconToolTip(), u"");
  Notice(WM_RBUTTONDOWN);
  EXPECT_TRUE(card_.sent.empty());
  screen_.ConfigureStatusIcon(1, menu, tip);
  // The id 0 decides alone: a menu and a tip passed along with it are not kept.
  screen_.ConfigureStatusIcon(0, menu, tip);
  EXPECT_FALSE(screen_.IsStatusIconShown());
  EXPECT_TRUE(screen_.GetStatusMenu().items.empty());

  // Without a default stack nothing is sent.
  Zndefaultstack.Set(nullptr);
  // The icon can still be configured with no stack to tell; only the messages are dropped.
  screen_.ConfigureStatusIcon(1, menu, tip);
  Notice(WM_LBUTTONUP);
  EXPECT_TRUE(card_.sent.empty());
  ZnValueRelease(menu);
  ZnValueRelease(tip);
}

TEST_F(StatusIconScreenTest, AnImageThatMakesNoIconRemovesTheIcon) {
  ZnStringRef menu = MakeString(kSixLines);
  screen_.ConfigureStatusIcon(1, menu, nullptr);
  EXPECT_TRUE(screen_.IsStatusIconShown());
  EXPECT_NE(ZnDesktopNotifyIconWindow(screen_.GetDummyWindow(), 1), nullptr);
  // Three ways to have no icon: image 3 is found but makes none, 9 is not found, and 0 asks for
  // removal.
  for (uint32_t image : {3u, 9u, 0u}) {
    // Shows the icon again in each round, since the round before removed it and the next call
    // would otherwise have nothing to take away.
    screen_.ConfigureStatusIcon(1, menu, nullptr);
    screen_.ConfigureStatusIcon(image, menu, nullptr);
    EXPECT_FALSE(screen_.IsStatusIconShown()) << image;
    EXPECT_TRUE(screen_.GetStatusMenu().items.empty()) << image;
    EXPECT_EQ(ZnDesktopNotifyIconWindow(screen_.GetDummyWindow(), 1), nullptr) << image;
  }
  ZnValueRelease(menu);
}

TEST_F(StatusIconScreenTest, WithoutATrayTheIconAnswersWithoutShowing) {
  ZnOffscreenSetTray(nullptr);
  screen_.ConfigureStatusIcon(1, nullptr, nullptr);
  // This answers whether an icon is set, not whether a user can see it. The checks below find its
  // window made but hidden.
  EXPECT_TRUE(screen_.IsStatusIconShown());
  HWND window = ZnDesktopNotifyIconWindow(screen_.GetDummyWindow(), 1);
  ASSERT_NE(window, nullptr);
  EXPECT_FALSE(ZnDesktopNotifyIconShown(screen_.GetDummyWindow(), 1));
  EXPECT_FALSE(IsWindowVisible(window));
  // The handle was fetched before the removal, so the check after it tells that the window itself
  // was destroyed and not merely hidden.
  screen_.ConfigureStatusIcon(0, nullptr, nullptr);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(StatusIconScreenTest, ATrayShowsTheIconWithItsTipAndItsClicksReachTheCard) {
  const RECT tray = {1000, 0, 1024, 24};
  ZnOffscreenSetTray(&tray);
  ZnStringRef tip = MakeString(std::u16string(200, u'x'));
  screen_.ConfigureStatusIcon(1, nullptr, tip);
  HWND owner = screen_.GetDummyWindow();
  HWND window = ZnDesktopNotifyIconWindow(owner, 1);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(ZnDesktopNotifyIconShown(owner, 1));
  EXPECT_TRUE(IsWindowVisible(window));
  RECT place = {};
  ASSERT_TRUE(GetWindowRect(window, &place));
  // The icon's window sits in the tray's rectangle: its left edge at 1000 and its bottom at 24.
  EXPECT_EQ(place.left, 1000);
  EXPECT_EQ(place.bottom, 24);
  // Room for all 200 units, so a result of 127 shows the tip's own cut and not the end of this
  // buffer.
  char16_t shown_tip[200] = {};
  ASSERT_TRUE(ZnDesktopNotifyIconToolTip(owner, 1, shown_tip, 200));
  EXPECT_EQ(std::u16string(shown_tip), std::u16string(127, u'x'));

  // The icon's pixels show: red, then blue once the icon changes.
  Pump();
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  size_t stride = 0;
  ASSERT_TRUE(ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride));
  // The mask drops the top byte, so only the colour is compared.
  EXPECT_EQ(pixels[0] & 0xFFFFFF, 0xFF0000u);
  screen_.ConfigureStatusIcon(2, nullptr, tip);
  // A new image changes the icon in place: the window keeps its handle, so window stays valid for
  // the reads below.
  EXPECT_EQ(ZnDesktopNotifyIconWindow(owner, 1), window);
  Pump();
  // Fetched again after the Pump, since the pointer and sizes from the first read describe the
  // picture before the change.
  ASSERT_TRUE(ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride));
  EXPECT_EQ(pixels[width * height / 2] & 0xFFFFFF, 0x0000FFu);

  // A click, then a double-click: one statusIconClick for the first
  // button-up, the double-click, and nothing for the button-up after it.
  ZnOffscreenUseFakeClock(true, 10000);
  // What opening the screen queued is taken already.
  card_.sent.clear();
  // The fake clock starts at 10000 ms, so the left clicks fall at 10000, 11100 and 11200. The
  // first two are 1100 ms apart and count as single clicks; the third comes 100 ms after the
  // second and makes the double-click.
  Click(1010, 10, 1);
  ZnOffscreenAdvanceClock(100);
  ZnOffscreenAdvanceClock(1000);
  Click(1010, 10, 1);
  ZnOffscreenAdvanceClock(100);
  Click(1010, 10, 1);
  ZnOffscreenAdvanceClock(1000);
  // Comes 1000 ms later and with the other button, so it is a plain click, reported to the card as
  // 2.
  Click(1012, 12, 3);
  // Back to the real clock, a global setting that the tests after this one share.
  ZnOffscreenUseFakeClock(false, 0);
  EXPECT_EQ(card_.sent, (std::vector<std::string>{"statusIconClick 1", "statusIconClick 1", "statusIconDoubleClick 1",
                                                   "statusIconClick 2"}));

  // The right button opens the menu when there is one.
  ZnStringRef menu = MakeString(kSixLines);
  screen_.ConfigureStatusIcon(2, menu, tip);
  screen_.SetStatusMenuTracker([](const ZnStatusMenu&) { return 5u; });
  card_.sent.clear();
  // The press opens the menu, and the tracker answers at once without showing one. The release
  // therefore still lands on the icon and adds the click that ends the list.
  Click(1010, 10, 3);
  EXPECT_EQ(card_.sent, (std::vector<std::string>{"statusIconMenuOpening", "statusIconMenuPick Recent|File B",
                                                   "statusIconClick 2"}));
  ZnValueRelease(menu);
  ZnValueRelease(tip);
}

TEST(StatusMenu, BuildsPopUpMenusOfItsLevels) {
  const ZnStatusMenu menu = Read(u"Open|open\n-\nRecent\n\tFile A|a\n\t(File B\nQuit");
  HMENU top = ZnStatusMenuBuild(menu);
  ASSERT_NE(top, nullptr);
  // Only the top level is counted: Open, the separator, Recent and Quit. The two files are in
  // Recent's own menu.
  EXPECT_EQ(GetMenuItemCount(top), 4);
  char16_t label[16] = {};
  MENUITEMINFOW info = {};
  info.cbSize = sizeof info;
  info.fMask = MIIM_STATE | MIIM_ID | MIIM_SUBMENU | MIIM_FTYPE | MIIM_STRING;
  info.dwTypeData = label;
  info.cch = 16;
  // The true asks by position, counted from 0, so 1 is the separator and 2 below is Recent.
  ASSERT_TRUE(GetMenuItemInfoW(top, 1, true, &info));
  EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
  // cch comes back as the label's length: it is set again before each read.
  info.cch = 16;
  // A separator uses up an id like any other item, which keeps ids equal to the index plus one.
  EXPECT_EQ(info.wID, 2u);
  ASSERT_TRUE(GetMenuItemInfoW(top, 2, true, &info));
  EXPECT_EQ(std::u16string(label), u"Recent");
  HMENU recent = info.hSubMenu;
  ASSERT_NE(recent, nullptr);
  EXPECT_EQ(GetMenuItemCount(recent), 2);
  info.cch = 16;
  ASSERT_TRUE(GetMenuItemInfoW(recent, 1, true, &info));
  EXPECT_EQ(std::u16string(label), u"(File B");
  // The built menu carries the ids of the read one, so a picked command can be handed straight to
  // PathOf.
  EXPECT_EQ(info.wID, 5u);
  // The opening parenthesis grays the item and also stays in its label.
  EXPECT_EQ(info.fState, static_cast<UINT>(MFS_GRAYED));
  EXPECT_EQ(info.hSubMenu, nullptr);
  // DestroyMenu takes the sub-menus with it, so recent is no longer a menu and its count comes
  // back as -1. It must not be destroyed separately.
  EXPECT_TRUE(DestroyMenu(top));
  EXPECT_EQ(GetMenuItemCount(recent), -1);
}

// The user of the offscreen desktop picks from the shown menu: onto
// Recent, onto File B in its sub-menu, a click.
int g_menu_step = 0;
// Does one step for each call, with g_menu_step telling which. The step moves on even when the
// menu it needs is not up yet, so a step is not tried again and the pick expected by the test
// would fail to arrive.
DWORD PickFileB(void*) {
  HWND shown[4] = {};
  const int count = ZnDesktopShownMenus(shown, 4);
  RECT rect = {};
  switch (g_menu_step++) {
    case 0:
      if (count < 1) return 0;
      GetWindowRect(shown[0], &rect);
      // Recent is the third item, so its row starts one item and one separator below the menu's
      // top; 5 more lands inside the row.
      ZnOffscreenMoveMouse(rect.left + 10, rect.top + kZnMenuItemHeight + kZnMenuSeparatorHeight + 5);
      return 0;
    case 1:
      if (count < 2) return 0;
      GetWindowRect(shown[1], &rect);
      // The second menu shown is Recent's. File B is its second row, one item height down.
      ZnOffscreenMoveMouse(rect.left + 10, rect.top + kZnMenuItemHeight + 5);
      return 0;
    case 2:
      // Clicks where the step before left the pointer, on File B.
      ZnOffscreenButton(1, true);
      ZnOffscreenButton(1, false);
      return 0;
    default:
      return INFINITE;
  }
}

TEST_F(StatusIconScreenTest, WithoutATrackerTheRightButtonShowsTheMenuAtThePointer) {
  const RECT tray = {1000, 0, 1024, 24};
  ZnOffscreenSetTray(&tray);
  ZnStringRef menu = MakeString(kSixLines);
  screen_.ConfigureStatusIcon(1, menu, nullptr);
  Pump();
  card_.sent.clear();
  // Set back here because the counter is global and would otherwise go on from an earlier run of
  // this test.
  g_menu_step = 0;
  // Has to be in place before the press: the menu is opened while Pump dispatches it, and the user
  // must act during that time.
  ZnOffscreenSetUser(&PickFileB, nullptr);
  ZnOffscreenMoveMouse(1010, 10);
  ZnOffscreenButton(3, true);
  // Both the opening and the three steps of the pick happen within this call, as the user is taken
  // away right after it.
  Pump();
  ZnOffscreenSetUser(nullptr, nullptr);
  ZnOffscreenButton(3, false);
  Pump();
  // Exactly three calls were made, so the menu closed on the click and asked for no further step.
  EXPECT_EQ(g_menu_step, 3);
  // The button-up lands where the menu was, away from the icon.
  EXPECT_EQ(card_.sent, (std::vector<std::string>{"statusIconMenuOpening", "statusIconMenuPick Recent|File B"}));
  // With no array to fill, the call only counts, and no menu may be left on the desktop.
  EXPECT_EQ(ZnDesktopShownMenus(nullptr, 0), 0);
  ZnValueRelease(menu);
}

}  // namespace

