// The backdrop on an offscreen desktop: its two requesters, the colour it
// is painted with, no repaint for the colour and pattern it already has,
// its size on a display whose task bar hides itself, and none without a
// user interface; the pattern of an image found by id, the cursor it
// shows, its place behind the stack windows, and a click bringing a stack
// window forward and telling the default card. The screen's cursor table
// takes images by id as well, and has its entries let go before it makes
// them again.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/constant_names.h"
#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/object_handle.h"
#include "engine/objects_hooks.h"
#include "engine/window_events_hooks.h"
#include "foundation/foundation.h"
#include "graphics/image.h"
#include "images/bitmap.h"
#include "render/fill_pattern.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

class BackdropTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
    saved_screen_ = Znscreen;
    saved_noui_ = Znnoui;
    Znscreen = &screen_;
    Znnoui = false;
  }
  void TearDown() override {
    screen_.Close(true);
    Znscreen = saved_screen_;
    Znnoui = saved_noui_;
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
  }
  // Paints what is waiting; the pixel at x, y of the backdrop.
  uint32_t Pixel(int x, int y) {
    HWND window = screen_.GetBackdropWindow();
    UpdateWindow(window);
    const uint32_t* pixels = nullptr;
    int width = 0, height = 0;
    size_t stride = 0;
    if (!ZnOffscreenGetPixels(window, &pixels, &width, &height, &stride) || x >= width || y >= height) return 0;
    return *reinterpret_cast<const uint32_t*>(reinterpret_cast<const uint8_t*>(pixels) + y * stride + x * 4);
  }
  bool Waiting() {
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    int kind = GetUpdateRgn(screen_.GetBackdropWindow(), update, false);
    DeleteObject(update);
    return kind != NULLREGION;
  }

  ZnWin32Screen screen_;
  ZnScreen* saved_screen_ = nullptr;
  bool saved_noui_ = false;
};

TEST_F(BackdropTest, ShowsInItsColourAndRepaintsOnlyForANewOne) {
  screen_.ShowBackdrop(0);
  HWND window = screen_.GetBackdropWindow();
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_EQ(Pixel(10, 10), 0xFFFFFFFFu) << "white until a colour is given";
  const ZnColor red = {65535, 0, 0, 0};
  screen_.ConfigureBackdrop(&red, 0, nullptr);
  EXPECT_TRUE(Waiting());
  EXPECT_EQ(Pixel(10, 10), 0xFFFF0000u);
  const uint32_t paints = screen_.GetBackdropPaintCount();
  screen_.ConfigureBackdrop(&red, 0, nullptr);
  EXPECT_FALSE(Waiting()) << "the same colour and pattern again";
  Pixel(0, 0);
  EXPECT_EQ(screen_.GetBackdropPaintCount(), paints);
  screen_.ConfigureBackdrop(&red, 3, nullptr);
  EXPECT_TRUE(Waiting()) << "another pattern";
  // A second show of the same requester leaves the window as it is.
  screen_.ShowBackdrop(0);
  EXPECT_EQ(screen_.GetBackdropWindow(), window);
}

TEST_F(BackdropTest, ShowsWhileEitherRequesterAsks) {
  screen_.ShowBackdrop(0);
  screen_.ShowBackdrop(1);
  HWND window = screen_.GetBackdropWindow();
  ASSERT_NE(window, nullptr);
  Pixel(0, 0);
  screen_.HideBackdrop(0);
  EXPECT_TRUE(IsWindowVisible(window));
  EXPECT_TRUE(Waiting()) << "hiding one of two repaints it";
  screen_.HideBackdrop(0);
  screen_.HideBackdrop(1);
  EXPECT_FALSE(IsWindowVisible(window));
  // A requester shown again makes the window anew.
  screen_.ShowBackdrop(1);
  EXPECT_TRUE(IsWindowVisible(screen_.GetBackdropWindow()));
}

TEST_F(BackdropTest, CoversTheWorkingAreaAndLeavesAStripForATaskBarThatHidesItself) {
  const ZnOffscreenMonitor bar = {{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true};
  ZnOffscreenSetMonitors(&bar, 1);
  screen_.ShowBackdrop(0);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.right - rect.left, 1280);
  EXPECT_EQ(rect.bottom - rect.top, 984);
  screen_.HideBackdrop(0);
  const ZnOffscreenMonitor hiding = {{0, 0, 1280, 1024}, {0, 0, 1280, 1024}, 96, true};
  ZnOffscreenSetMonitors(&hiding, 1);
  screen_.ShowBackdrop(0);
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.bottom - rect.top, 1022);
}

TEST_F(BackdropTest, NoneShowsWithoutAUserInterface) {
  Znnoui = true;
  screen_.ShowBackdrop(0);
  EXPECT_EQ(screen_.GetBackdropWindow(), nullptr);
}

// Images by id for the screen, as the object model answers them: id 1000
// is a 2 by 1 pattern of red and blue, id 7 an image whose cursor is made
// from 4 by 4 green pixels with its hot spot at 1,2.
ZnObjectBase g_pattern_image;
ZnObjectBase g_cursor_image;
uint32_t g_pixels[2] = {0xFFFF0000u, 0xFF0000FFu};
uint32_t g_cursor_pixels[16];

uint32_t g_font_remaps = 0;
void NoteRemap() { g_font_remaps += 1; }

ZnObjectBase* FindImage(uint32_t id) {
  if (id == 1000) return &g_pattern_image;
  if (id == 7) return &g_cursor_image;
  return nullptr;
}

ZnPattern* MakePattern(ZnObjectBase* image) {
  if (image != &g_pattern_image) return nullptr;
  ZnGImageRef picture = nullptr;
  if (!ZnGImageCreateWithRasterCopy(ZnGRaster{kZnGRasterFormatARGB, 2, 1, 8, g_pixels}, &picture)) return nullptr;
  ZnPattern* pattern = nullptr;
  const bool made = ZnPatternCreateWithImage(picture, 1.0f, 0, &pattern);
  ZnGImageRelease(picture);
  return made ? pattern : nullptr;
}

ZnCursorRecord* MakeCursor(ZnObjectBase* image) {
  if (image != &g_cursor_image || Znscreen == nullptr) return nullptr;
  for (uint32_t& pixel : g_cursor_pixels) pixel = 0xFF00C000u;
  ZnImageBitmap bitmap = {4, 4, 16, g_cursor_pixels, false, false};
  return Znscreen->CreateCursor(&bitmap, 1, 2);
}

// The default stack's current card, which notes what it is sent.
struct NotingCard : ZnObjectBase {
  std::vector<std::string> sent;
  int32_t SendMessageWithNumber(ZnNameRef name, int32_t number) override {
    std::string text;
    ZnStringRef string = ZnNameGetString(name);
    for (uint32_t i = 0; i < ZnStringGetLength(string); ++i) text += static_cast<char>(ZnStringGetCharAtIndex(string, i));
    sent.push_back(text + " " + std::to_string(number));
    return 0;
  }
};

struct StackOfCard : ZnObjectBase {
  ZnObjectBase* card = nullptr;
  ZnObjectBase* GetCard(uint32_t id) override { return id == 0 ? card : nullptr; }
};

// The open stacks, front first: a hidden one, then a shown one.
ZnWindowRecord g_hidden_record = {0, 0};
ZnWindowRecord g_shown_record = {0, 0};

void VisitStacks(ZnStackWindowVisit visit, void* context) {
  if (!visit(context, nullptr, &g_hidden_record, false, false)) return;
  visit(context, nullptr, &g_shown_record, false, true);
}

class BackdropImagesTest : public BackdropTest {
 protected:
  void SetUp() override {
    BackdropTest::SetUp();
    ASSERT_TRUE(ZnEngineInitializeConstantNames());
    objects_hooks_.find_image_by_id = FindImage;
    objects_hooks_.make_image_pattern = MakePattern;
    objects_hooks_.make_image_cursor = MakeCursor;
    objects_hooks_.remap_fonts = NoteRemap;
    g_font_remaps = 0;
    ZnEngineSetObjectsHooks(&objects_hooks_);
    window_hooks_.visit_stack_windows = VisitStacks;
    ZnEngineSetWindowEventsHooks(&window_hooks_);
    stack_.card = &card_;
    Zndefaultstack.Set(&stack_);
  }
  void TearDown() override {
    Zndefaultstack.Set(nullptr);
    ZnEngineSetWindowEventsHooks(nullptr);
    ZnEngineSetObjectsHooks(nullptr);
    Znbusycursor = false;
    Znscriptcursor = 0;
    Zndefaultcursor = nullptr;
    BackdropTest::TearDown();
  }
  // The cursor the backdrop sets when the mouse is over it.
  HCURSOR CursorShown() {
    ::SetCursor(nullptr);
    SendMessageW(screen_.GetBackdropWindow(), WM_SETCURSOR, 0, 0);
    return ::SetCursor(nullptr);
  }

  ZnEngineObjectsHooks objects_hooks_;
  ZnEngineWindowEventsHooks window_hooks_;
  NotingCard card_;
  StackOfCard stack_;
};

TEST_F(BackdropImagesTest, APatternIsTheImageOfItsIdTiledAndAMissingOneLeavesTheColour) {
  screen_.ShowBackdrop(0);
  const ZnColor white = {65535, 65535, 65535, 0};
  screen_.ConfigureBackdrop(&white, 1000, nullptr);
  EXPECT_EQ(Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(Pixel(1, 0), 0xFF0000FFu);
  EXPECT_EQ(Pixel(6, 3), 0xFFFF0000u);
  EXPECT_EQ(Pixel(7, 3), 0xFF0000FFu);
  const uint32_t paints = screen_.GetBackdropPaintCount();
  screen_.ConfigureBackdrop(&white, 1000, nullptr);
  EXPECT_FALSE(Waiting()) << "the same colour and pattern again";
  EXPECT_EQ(screen_.GetBackdropPaintCount(), paints);
  const ZnColor green = {0, 65535, 0, 0};
  screen_.ConfigureBackdrop(&green, 1001, nullptr);
  EXPECT_EQ(Pixel(0, 0), 0xFF00FF00u) << "no image of that id";
}

TEST_F(BackdropImagesTest, TheCursorIsTheBusyOneTheScriptsOrTheArrow) {
  screen_.ResetCursors();
  screen_.ShowBackdrop(0);
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_ARROW));
  Znscriptcursor = 9;
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_IBEAM));
  Znbusycursor = true;
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_WAIT));
}

// The default cursor a script set comes after the busy and the script's
// locked cursor, and before the arrow.
TEST_F(BackdropImagesTest, TheDefaultCursorShowsWhenNeitherTheBusyNorAScriptsCursorIs) {
  screen_.ResetCursors();
  screen_.ShowBackdrop(0);
  Zndefaultcursor = Zncursors[9];
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_IBEAM));
  Znscriptcursor = 13;
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_CROSS));
  Znbusycursor = true;
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_WAIT));
  Znbusycursor = false;
  Znscriptcursor = 0;
  // The cursor made from an image, as "defaultcursor" makes it.
  ZnCursorRecord* made = MakeCursor(&g_cursor_image);
  ASSERT_NE(made, nullptr);
  Zndefaultcursor = made;
  EXPECT_EQ(CursorShown(), reinterpret_cast<HCURSOR>(made->value));
  Zndefaultcursor = nullptr;
  screen_.FreeCursor(made);
  EXPECT_EQ(CursorShown(), LoadCursorA(nullptr, IDC_ARROW));
}

// Whether the window lies behind the other one in z-order.
bool IsBehind(HWND window, HWND other) {
  for (HWND next = GetWindow(other, GW_HWNDNEXT); next != nullptr; next = GetWindow(next, GW_HWNDNEXT))
    if (next == window) return true;
  return false;
}

// Shown, the backdrop goes behind the shown stack windows, and a change
// that would bring it to the front (as a click on it does) leaves it there.
TEST_F(BackdropImagesTest, TheBackdropStaysBehindTheShownStackWindows) {
  HWND hidden = CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  HWND shown = CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 100, 10, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(shown, nullptr);
  g_hidden_record.handle = reinterpret_cast<uintptr_t>(hidden);
  g_shown_record.handle = reinterpret_cast<uintptr_t>(shown);
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  screen_.ShowBackdrop(0);
  HWND backdrop = screen_.GetBackdropWindow();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_TRUE(IsWindowVisible(backdrop));
  EXPECT_TRUE(IsBehind(backdrop, shown));
  SetWindowPos(backdrop, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_TRUE(IsBehind(backdrop, shown)) << "brought forward, it stays behind";
  SetWindowPos(backdrop, HWND_TOP(), 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_TRUE(IsBehind(backdrop, shown));
  DestroyWindow(shown);
  DestroyWindow(hidden);
  g_hidden_record.handle = g_shown_record.handle = 0;
}

// Before the table is made again, the object model lets go of its entries
// (the default cursor and the stacks' stored cursors) while they are still
// the old ones.
ZnCursorRecord* g_entry_when_forgotten = nullptr;
uint32_t g_forgets = 0;
void NoteForget() {
  g_forgets += 1;
  g_entry_when_forgotten = static_cast<ZnCursorRecord*>(Zncursors[9]);
}

TEST_F(BackdropImagesTest, ResettingCursorsHasTheObjectModelForgetTheOldEntriesFirst) {
  screen_.ResetCursors();
  auto* old_entry = static_cast<ZnCursorRecord*>(Zncursors[9]);
  ASSERT_NE(old_entry, nullptr);
  objects_hooks_.forget_stock_cursors = NoteForget;
  g_forgets = 0;
  g_entry_when_forgotten = nullptr;
  screen_.ResetCursors();
  EXPECT_EQ(g_forgets, 1u);
  EXPECT_EQ(g_entry_when_forgotten, old_entry);
  ASSERT_NE(Zncursors[9], nullptr);
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[9])->value, uintptr_t{IDC_IBEAM});
}

TEST_F(BackdropImagesTest, AClickBringsTheFirstShownStackWindowForwardAndTellsTheDefaultCard) {
  HWND hidden = CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 10, 10, 50, 50, nullptr, nullptr, nullptr,
                                nullptr);
  HWND shown = CreateWindowExA(0, "ZnVideoWinClass", "", WS_POPUP, 100, 10, 50, 50, nullptr, nullptr, nullptr,
                               nullptr);
  ASSERT_NE(shown, nullptr);
  g_hidden_record.handle = reinterpret_cast<uintptr_t>(hidden);
  g_shown_record.handle = reinterpret_cast<uintptr_t>(shown);
  ShowWindow(shown, SW_SHOWNOACTIVATE);
  screen_.ShowBackdrop(0);
  HWND backdrop = screen_.GetBackdropWindow();
  ShowWindow(backdrop, SW_SHOW);
  ASSERT_NE(GetActiveWindow(), shown);
  SendMessageW(backdrop, WM_LBUTTONDOWN, 0, 0);
  EXPECT_EQ(GetActiveWindow(), shown);
  SendMessageW(backdrop, WM_LBUTTONUP, 0, 0);
  SendMessageW(backdrop, WM_RBUTTONDOWN, 0, 0);
  SendMessageW(backdrop, WM_MBUTTONUP, 0, 0);
  EXPECT_EQ(card_.sent, (std::vector<std::string>{"mouseDownInBackdrop 1", "mouseUpInBackdrop 1",
                                                  "mouseDownInBackdrop 2", "mouseUpInBackdrop 2"}));
  EXPECT_FALSE(IsWindowVisible(hidden));
  DestroyWindow(shown);
  DestroyWindow(hidden);
  g_hidden_record.handle = g_shown_record.handle = 0;
}

TEST_F(BackdropImagesTest, TheCursorTableTakesAnImageOfTheCursorsNumber) {
  screen_.ResetCursors();
  ASSERT_NE(Zncursors[7], nullptr);
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[7])->kind, 2u) << "made from the image of id 7";
  EXPECT_NE(static_cast<ZnCursorRecord*>(Zncursors[7])->value, 0u);
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[13])->kind, 1u) << "the system's cross";
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[13])->value, uintptr_t{IDC_CROSS});
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[0])->kind, 0u);
  // Without the image the system's cross comes back.
  objects_hooks_.find_image_by_id = nullptr;
  screen_.ResetCursors();
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[7])->kind, 1u);
  EXPECT_EQ(static_cast<ZnCursorRecord*>(Zncursors[7])->value, uintptr_t{IDC_CROSS});
}

// The displays changed: a shown backdrop follows the first display's
// working area, and the fonts are mapped again only when asked.
TEST_F(BackdropImagesTest, ADisplayChangeMovesTheBackdropAndRemapsFontsWhenAsked) {
  const ZnOffscreenMonitor first = {{0, 0, 1280, 1024}, {0, 0, 1280, 984}, 96, true};
  ZnOffscreenSetMonitors(&first, 1);
  screen_.HandleDisplayChange(false, false);
  screen_.ShowBackdrop(0);
  RECT rect;
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.right - rect.left, 1280);
  EXPECT_EQ(rect.bottom - rect.top, 984);
  const ZnOffscreenMonitor larger = {{0, 0, 1600, 1200}, {0, 40, 1600, 1200}, 96, true};
  ZnOffscreenSetMonitors(&larger, 1);
  screen_.HandleDisplayChange(false, true);
  ASSERT_TRUE(GetWindowRect(screen_.GetBackdropWindow(), &rect));
  EXPECT_EQ(rect.left, 0);
  EXPECT_EQ(rect.top, 40);
  EXPECT_EQ(rect.right - rect.left, 1600);
  EXPECT_EQ(rect.bottom - rect.top, 1160);
  EXPECT_EQ(g_font_remaps, 1u);
  screen_.HandleDisplayChange(false, false);
  EXPECT_EQ(g_font_remaps, 1u);
}

}  // namespace
