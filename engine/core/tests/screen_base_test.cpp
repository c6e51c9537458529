// The base screen: every platform operation answers its default.
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "engine/color_names.h"
#include "engine/engine_globals.h"
#include "engine/notify_queue.h"
#include "engine/objects_hooks.h"
#include "engine/screen.h"
#include "engine/screen_hooks.h"
#include "screen_test_support.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// Checks what a ZnScreen answers by itself, with no platform class overriding it: fixed constants,
// null pointers, untouched coordinates and silent operations, then the parts with behaviour of
// their own, such as break callbacks, pixel colours, the menu bar refresh and the wait. Much of
// this runs through globals: building a ZnScreen writes the engine colours and installs the colour
// name lookup, while tests set modifiers, menu bars and hook tables. The fixture puts the lookup,
// modifiers, menu bars and hooks back after each test but leaves the colours, so a test that reads
// pen or brush first sets them or builds a screen.
class ScreenBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken before the test body runs, because constructing a ZnScreen replaces the lookup with
    // ZnColorLookupName.
    saved_lookup_ = ZnColorGetNameLookup();
    Znmodifiers = 0;
  }
  // The test body's locals are gone by now, so a menu bar global may still refer to a destroyed
  // stack object and has to be cleared. The hooks must go too: RecordRefresh writes through
  // g_refreshed, which is null between tests.
  void TearDown() override {
    Znmenubar.Set(nullptr);
    Zndefaultmenubar.Set(nullptr);
    Znmodifiers = 0;
    ZnEngineSetScreenHooks(nullptr);
    ZnEngineSetObjectsHooks(nullptr);
    ZnColorSetNameLookup(saved_lookup_);
  }

 private:
  ZnColorNameLookup saved_lookup_ = nullptr;
};

// Compares the three colour channels only; a difference in the fourth member of ZnColor goes
// unnoticed.
bool Same(const ZnColor& a, const ZnColor& b) { return a.red == b.red && a.green == b.green && a.blue == b.blue; }

bool IsEmptyString(ZnStringRef string) { return ZnStringIsEqualToCString(string, "", kZnStringOptionExact); }

TEST_F(ScreenBaseTest, ConstructionSetsColoursAndGlobals) {
  // Values unlike the expected ones, so the checks below can't pass on what an earlier screen left
  // in these globals.
  Znpencolor = ZnColor{1, 2, 3, 0};
  Znbrushcolor = ZnColor{1, 2, 3, 0};
  Znhilitecolor = ZnEngineColor{1, 2, 3};
  ZnColorSetNameLookup(nullptr);
  ZnScreen screen;
  EXPECT_TRUE(Same(screen.GetWhite(), ZnColor{65535, 65535, 65535, 0}));
  EXPECT_TRUE(Same(screen.GetBlack(), ZnColor{0, 0, 0, 0}));
  // Channels have 16 bits, and an 8-bit level is widened by repeating its byte: 0x80 becomes
  // 0x8080, 0xC0 becomes 0xC0C0 and 0xFF becomes 65535.
  EXPECT_TRUE(Same(screen.GetGray(), ZnColor{0x8080, 0x8080, 0x8080, 0}));
  EXPECT_TRUE(Same(screen.GetLightGray(), ZnColor{0xC0C0, 0xC0C0, 0xC0C0, 0}));
  EXPECT_TRUE(Same(Znpencolor, ZnColor{0, 0, 0, 0}));
  EXPECT_TRUE(Same(Znselectioncolor, ZnColor{0, 0, 0, 0}));
  EXPECT_TRUE(Same(Znbrushcolor, ZnColor{65535, 65535, 65535, 0}));
  // This global is a ZnEngineColor, not the ZnColor that Same takes, so its channels are compared
  // one at a time.
  EXPECT_EQ(Znhilitecolor.red, 0);
  EXPECT_EQ(Znhilitecolor.green, 0);
  EXPECT_EQ(Znhilitecolor.blue, 0x8080);
  EXPECT_TRUE(Same(Znaccentcolor, ZnColor{0, 0, 0x8080, 0}));
  EXPECT_EQ(ZnColorGetNameLookup(), &ZnColorLookupName);
  EXPECT_FALSE(screen.GetInputSimulated());
  EXPECT_EQ(screen.GetBreakCallbacks(), nullptr);
}

TEST_F(ScreenBaseTest, OpenAndCloseAnswerTrue) {
  ZnScreen screen;
  EXPECT_TRUE(screen.Open());
  EXPECT_TRUE(screen.Close(false));
  EXPECT_TRUE(screen.Close(true));
}

TEST_F(ScreenBaseTest, ConstantAnswers) {
  ZnScreen screen;
  ZnWindow window = ZnScreenBaseWindow();
  // One row per operation. Booleans and numbers are both held as uint32_t, so false reads as 0 and
  // true as 1.
  struct Row {
    const char* operation;
    uint32_t answer;
    uint32_t expected;
  };
  // The calls run while the table is built, in row order; the loop below only compares the stored
  // answers.
  const Row rows[] = {
      {"HasFeature(1)", screen.HasFeature(1), 0},
      {"HasFeature(2)", screen.HasFeature(2), 0},
      {"HasFeature(3)", screen.HasFeature(3), 0},
      {"HasFeature(5)", screen.HasFeature(5), 0},
      {"GetWidthMM", screen.GetWidthMM(), 1},
      {"GetHeightMM", screen.GetHeightMM(), 1},
      {"GetMaxPoints", screen.GetMaxPoints(), 1},
      {"GetVisualClass", screen.GetVisualClass(), 1},
      {"GetDepth", screen.GetDepth(), 0},
      {"ReservedB", screen.ReservedB(), 0},
      {"CanCacheDisplays", screen.CanCacheDisplays(), 0},
      {"GetWidth", screen.GetWidth(), 1},
      {"GetHeight", screen.GetHeight(), 1},
      {"QueryWidth", screen.QueryWidth(), 1},
      {"QueryHeight", screen.QueryHeight(), 1},
      {"GetNativeDisplay", screen.GetNativeDisplay(nullptr), 0},
      {"IsFullscreenOnly", screen.IsFullscreenOnly(), 0},
      {"TransformImageColors", screen.TransformImageColors(nullptr, nullptr), 0},
      {"GetNativeWindowId", screen.GetNativeWindowId(window), 1},
      {"GetImageDepth", screen.GetImageDepth(), 32},
      {"PollAbortKey", screen.PollAbortKey(), 0},
      {"GetModifierState", screen.GetModifierState(), 0},
      {"Wait", screen.Wait(0.0, false, false), 0},
      {"IsTripleClick", screen.IsTripleClick(), 0},
      {"GetFontCharset", screen.GetFontCharset(nullptr), 0},
      {"ReservedE", screen.ReservedE(), 0},
      {"DoDragDrop", static_cast<uint32_t>(screen.DoDragDrop(window, 1, nullptr, nullptr)), 0},
      {"ReservedI", screen.ReservedI(1, 2, 3, 4, 5, 6), 0},
      {"ReservedJ", screen.ReservedJ(1, 2, 3, 4, 5, 6), 0},
      {"LoadFont", screen.LoadFont(nullptr, true, 0), 0},
      {"UnloadFont", screen.UnloadFont(nullptr, false, 0), 0},
  };
  // All rows share this one line, so the operation's name is what identifies a failing row.
  for (const Row& row : rows) EXPECT_EQ(row.answer, row.expected) << row.operation;
}

TEST_F(ScreenBaseTest, NullAnswers) {
  ZnScreen screen;
  ZnWindow window = ZnScreenBaseWindow();
  EXPECT_EQ(screen.GetStackAt(10, 10), nullptr);
  EXPECT_EQ(screen.QueryStackAt(-5, 7), nullptr);
  EXPECT_EQ(screen.CreateColorTransform(nullptr), nullptr);
  EXPECT_EQ(screen.CreateCursor(nullptr, 0, 0), nullptr);
  EXPECT_EQ(screen.GetNativeView(window), nullptr);
  EXPECT_EQ(screen.Snapshot(ZnRectangleSet(0, 0, 1, 1), 0, nullptr, nullptr), nullptr);
  EXPECT_EQ(screen.GetSystemColors(), nullptr);
  EXPECT_EQ(screen.CreateScriptEnvironment(nullptr), nullptr);
  EXPECT_EQ(screen.GetRootWindow(), window);
  // The base window is the number 1 in the form of a handle: it differs from null, but there is no
  // object behind it to dereference.
  EXPECT_EQ(reinterpret_cast<uintptr_t>(window), uintptr_t{1});
  EXPECT_EQ(screen.GetDisplayName(), kZnEmptyName);
  EXPECT_EQ(screen.GetVendorName(), kZnEmptyName);
}

TEST_F(ScreenBaseTest, WindowsAndPointsWithoutAUserInterface) {
  ZnScreen screen;
  // Starts with values other than the answer, so the checks prove that each member was written.
  ZnRectangle rect{1, 2, 3, 4};
  EXPECT_TRUE(screen.GetWindowGeometry(nullptr, &rect));
  EXPECT_EQ(rect.x, 0);
  EXPECT_EQ(rect.y, 0);
  EXPECT_EQ(rect.width, 32);
  EXPECT_EQ(rect.height, 32);
  // Filled again, or the second call could pass on the 32 left by the first.
  rect = ZnRectangle{1, 2, 3, 4};
  EXPECT_TRUE(screen.QueryWindowGeometry(ZnScreenBaseWindow(), &rect));
  EXPECT_EQ(rect.width, 32);

  int16_t x = 9, y = 9;
  screen.QueryMouse(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  x = 9, y = 9;
  // The base screen keeps no mouse position: after moving to 40, 50 the query still answers 0, 0.
  screen.SetMousePosition(40, 50);
  screen.QueryMousePosition(&x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  ZnPoint point{0, 0};
  // The result goes to the first argument and the source is the second. Logical and screen
  // coordinates are the same here, so negative values come through unchanged as well.
  screen.LogicalToScreenPoint(&point, ZnPoint{-3, 7});
  EXPECT_EQ(point.x, -3);
  EXPECT_EQ(point.y, 7);
  screen.ScreenToLogicalPoint(&point, ZnPoint{11, -12});
  EXPECT_EQ(point.x, 11);
  EXPECT_EQ(point.y, -12);
  ZnRectangle out{0, 0, 0, 0};
  screen.LogicalToScreenRect(&out, ZnRectangle{5, 6, 7, 8});
  EXPECT_EQ(out.x, 5);
  EXPECT_EQ(out.height, 8);
  screen.ScreenToLogicalRect(&out, ZnRectangle{-5, -6, 70, 80});
  EXPECT_EQ(out.y, -6);
  EXPECT_EQ(out.width, 70);

  // This rectangle is both input and output, and without a user interface nothing constrains it,
  // so it comes back as it was.
  ZnRectangle constrained{10, 20, 30, 40};
  screen.QueryConstrainedWindowRect(&constrained, true, 0);
  EXPECT_EQ(constrained.x, 10);
  EXPECT_EQ(constrained.height, 40);

  // The two rectangles differ in y (2 against 22) and height (200 against 180), so the checks
  // below show that the fullscreen answer comes from the first.
  ZnDisplayInfo display{0, ZnRectangle{1, 2, 300, 200}, ZnRectangle{1, 22, 300, 180}, 1.0f};
  screen.GetDisplayFullscreenRect(&out, display);
  EXPECT_EQ(out.y, 2);
  EXPECT_EQ(out.height, 200);

  ZnWindow made = nullptr;
  // The native id does not matter to the base screen; 1234 yields the same window as
  // ZnScreenBaseWindow.
  EXPECT_TRUE(screen.CreateWindowFromNativeId(1234, &made));
  EXPECT_EQ(made, ZnScreenBaseWindow());
}

TEST_F(ScreenBaseTest, ListDisplaysFails) {
  ZnScreen screen;
  // Both out values start stale. The failing call must still overwrite them with null and 0, so
  // that a caller who ignores the result doesn't walk an old array.
  ZnDisplayInfo stale{};
  ZnDisplayInfo* displays = &stale;
  uint32_t count = 7;
  EXPECT_FALSE(screen.ListDisplays(false, &displays, &count));
  EXPECT_EQ(displays, nullptr);
  EXPECT_EQ(count, 0u);
  EXPECT_FALSE(screen.ListDisplays(true, &displays, &count));
}

TEST_F(ScreenBaseTest, InputAnswers) {
  ZnScreen screen;
  // Starts true, so reading false afterwards proves that the call wrote it.
  bool aborted = true;
  EXPECT_FALSE(screen.GetMouseButtonState(1, &aborted));
  EXPECT_FALSE(aborted);
  aborted = true;
  EXPECT_FALSE(screen.GetMouseClick(0, &aborted));
  EXPECT_FALSE(aborted);

  Held keys;
  // No keys down is a success with an empty list, not a failure. The assertion ends the test if
  // the call fails, before the list is read.
  ASSERT_TRUE(screen.ListKeysDown(reinterpret_cast<ZnListRef*>(keys.out())));
  EXPECT_TRUE(ZnListIsEmpty(static_cast<ZnListRef>(keys.get())));
  Held text;
  ASSERT_TRUE(ZnListCopyAsString(static_cast<ZnListRef>(keys.get()), reinterpret_cast<ZnStringRef*>(text.out())));
  EXPECT_TRUE(IsEmptyString(static_cast<ZnStringRef>(text.get())));

  int32_t value = 5;
  for (uint32_t property : {kZnBeepLoudness, kZnBeepPitch, kZnBeepDuration}) {
    screen.SetBeepProperty(property, 99);
    // Set back to 5 in every round, so the 0 must come from the getter. The 99 stored just before
    // is not kept.
    value = 5;
    screen.GetBeepProperty(property, &value);
    EXPECT_EQ(value, 0) << property;
  }
}

// The operations that do nothing can be called in any order with any
// window and leave the screen's answers as they were.
TEST_F(ScreenBaseTest, SilentOperations) {
  ZnScreen screen;
  ZnWindow window = ZnScreenBaseWindow();
  // DestroyWindow takes the address of a handle, so it gets a copy of its own. The base screen
  // must leave that copy alone, which is checked at the end.
  ZnWindow destroyed = window;
  screen.ReservedA(1);
  screen.ResetCursors();
  screen.SetCursor(window, nullptr);
  screen.GrabPointer(window);
  screen.UngrabPointer();
  screen.ShowWindow(window, true);
  screen.HideWindow(window);
  screen.DestroyWindow(&destroyed);
  screen.RaiseWindow(nullptr);
  screen.IconifyWindow(window);
  screen.UniconifyWindow(window);
  screen.SetWindowTitle(window, kZnEmptyString);
  screen.NotifyStackOpened(nullptr);
  screen.Flush(window);
  screen.BeforeSendMessage(window);
  screen.Beep();
  screen.SetInputFocus(window);
  screen.SetGraphicsExposures(true, window);
  screen.CopyArea(window, window, 0, 0, 10, 10, 5, 5, 0, 0);
  screen.FreeColorTransform(nullptr);
  screen.FreeCursor(nullptr);
  screen.ShowBackdrop(0);
  screen.HideBackdrop(0);
  screen.ConfigureBackdrop(nullptr, 0, nullptr);
  screen.ApplyWindowMode(3, window);
  screen.HideMenuBar();
  screen.HideTaskBar();
  screen.ShowMenuBar();
  screen.ShowTaskBar();
  screen.ProcessPaintEvents();
  screen.WindowRaised(window);
  screen.WindowOpened(window);
  screen.InputFocusSet();
  screen.AddMessageAt(nullptr, nullptr, 1.0, nullptr);
  screen.AddMessage(nullptr, nullptr, nullptr, nullptr);
  screen.FlushEvents(nullptr);
  screen.CancelComposition(window);
  screen.SetCompositionPosition(1, 2);
  screen.ReservedC();
  screen.SetTextInputActive(true);
  screen.ReservedD();
  screen.SetApplicationIcon(1);
  screen.SetIconMenu(kZnEmptyString);
  screen.ConfigureStatusIcon(0, kZnEmptyString, kZnEmptyString);
  screen.SetRaiseWindows();
  screen.ReservedF(1);
  screen.ReservedG(1, 2, 3, 4);
  screen.ReservedH();
  screen.ControlFocused(nullptr, nullptr);
  screen.ControlUnfocused(nullptr, nullptr);
  screen.WillInsertText();
  EXPECT_EQ(destroyed, window);
  // Left uninitialised, which is fine because GetWindowGeometry fills it in.
  ZnRectangle rect;
  EXPECT_TRUE(screen.GetWindowGeometry(window, &rect));
  EXPECT_EQ(rect.width, 32);
}

TEST_F(ScreenBaseTest, BeepSound) {
  ZnScreen screen;
  Held sound;
  // A new screen starts with the "system" sound.
  ASSERT_TRUE(screen.GetBeepSound(reinterpret_cast<ZnStringRef*>(sound.out())));
  EXPECT_TRUE(ZnStringIsEqualToCString(static_cast<ZnStringRef>(sound.get()), "system", kZnStringOptionExact));

  struct Row {
    const char* name;
    bool accepted;
    const char* after;
  };
  // The order of the rows matters, since each starts from the sound the previous one left. Names
  // match without regard to case and are kept in lower case: "INTERNAL" reads back as "internal",
  // and the refused "beep" and "" leave it so. "internal " with its trailing space is refused as
  // well, so names are not trimmed.
  const Row rows[] = {
      {"INTERNAL", true, "internal"}, {"beep", false, "internal"}, {"", false, "internal"},
      {"System", true, "system"},     {"internal ", false, "system"}, {"internal", true, "internal"},
  };
  for (const Row& row : rows) {
    Held name(MakeString(row.name));
    EXPECT_EQ(screen.SetBeepSound(static_cast<ZnStringRef>(name.get())), row.accepted) << row.name;
    Held now;
    ASSERT_TRUE(screen.GetBeepSound(reinterpret_cast<ZnStringRef*>(now.out())));
    EXPECT_TRUE(ZnStringIsEqualToCString(static_cast<ZnStringRef>(now.get()), row.after, kZnStringOptionExact))
        << row.name;
  }
}

TEST_F(ScreenBaseTest, NullPrinter) {
  ZnScreen screen;
  ZnPrinter* printer = screen.CreatePrinter();
  // An assertion rather than an expectation, because everything below goes through this pointer.
  ASSERT_NE(printer, nullptr);
  EXPECT_NE(dynamic_cast<ZnNullPrinter*>(printer), nullptr);
  printer->ResetToDefaults();
  printer->ResetSettings();
  EXPECT_FALSE(printer->SetDeviceName(""));
  EXPECT_FALSE(printer->SetDeviceSettings(nullptr, 0));
  EXPECT_STREQ(printer->GetDeviceName(), "");
  // The screen's address serves only as a non-null start value, so that finding null shows the
  // call wrote it. It is not read through.
  uint8_t* data = reinterpret_cast<uint8_t*>(&screen);
  uint32_t size = 9;
  printer->GetDeviceSettings(&data, &size);
  EXPECT_EQ(data, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(printer->ShowPrinterSetupDialog(ZnScreenBaseWindow()), 2);
  EXPECT_EQ(printer->ShowPageSetupDialog(nullptr), 2);
  ZnPrinterDevice* device = reinterpret_cast<ZnPrinterDevice*>(&screen);
  EXPECT_EQ(printer->BeginPrinting("", &device), 3);
  EXPECT_EQ(device, nullptr);
  EXPECT_EQ(printer->EndPrinting(nullptr), 3);
  // CreatePrinter hands ownership to the caller, who deletes the printer through the base type.
  delete printer;

  Held printers;
  // Having no printers is a success with an empty string.
  ASSERT_TRUE(screen.ListPrinters(reinterpret_cast<ZnStringRef*>(printers.out())));
  EXPECT_TRUE(IsEmptyString(static_cast<ZnStringRef>(printers.get())));
}

// RecordBreak gets nothing but an integer, so it finds its log through this global. It points at a
// vector local to the running test and is null otherwise.
std::vector<uintptr_t>* g_break_calls = nullptr;

void RecordBreak(uintptr_t user_data) { g_break_calls->push_back(user_data); }

// New callbacks go to the front of the list, so pushing 1, 2, 3 runs as 3, 2, 1.
TEST_F(ScreenBaseTest, BreakCallbacksRunInListOrder) {
  std::vector<uintptr_t> calls;
  g_break_calls = &calls;
  {
    // The screen has a scope of its own, so it is destroyed while the log that g_break_calls
    // points at still exists.
    ZnScreen screen;
    screen.RunBreakCallbacks();
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(screen.PushBreakCallback(RecordBreak, 1));
    ASSERT_TRUE(screen.PushBreakCallback(RecordBreak, 2));
    ASSERT_TRUE(screen.PushBreakCallback(RecordBreak, 3));
    const ZnBreakCallbackNode* head = screen.GetBreakCallbacks();
    ASSERT_NE(head, nullptr);
    EXPECT_EQ(head->user_data, 3u);
    EXPECT_FALSE(head->fired);
    screen.RunBreakCallbacks();
    EXPECT_EQ(calls, (std::vector<uintptr_t>{3, 2, 1}));
    for (const ZnBreakCallbackNode* node = screen.GetBreakCallbacks(); node != nullptr; node = node->next) {
      EXPECT_TRUE(node->fired);
    }
    // Pop removes the newest entry, 3, and the next push puts 4 in its place, giving 4, 2, 1.
    screen.PopBreakCallback();
    ASSERT_TRUE(screen.PushBreakCallback(RecordBreak, 4));
    EXPECT_FALSE(screen.GetBreakCallbacks()->fired);
    calls.clear();
    screen.RunBreakCallbacks();
    // Entries 2 and 1 run a second time, although the first run had marked them as fired.
    EXPECT_EQ(calls, (std::vector<uintptr_t>{4, 2, 1}));
    // The destructor frees what is left.
  }
  ZnScreen empty;
  // Popping an empty list does nothing.
  empty.PopBreakCallback();
  EXPECT_EQ(empty.GetBreakCallbacks(), nullptr);
  g_break_calls = nullptr;
}

TEST_F(ScreenBaseTest, PingWaitSetsTheWakeEvent) {
  ZnScreen screen;
  // Uses up a wake that an earlier test may have left, so the first check below can only see the
  // one from PingWait. Consuming also clears the event, hence false the second time.
  ZnNotifyConsumeWake();
  screen.PingWait();
  EXPECT_TRUE(ZnNotifyConsumeWake());
  EXPECT_FALSE(ZnNotifyConsumeWake());
}

TEST_F(ScreenBaseTest, QueryPixelColorWithoutSnapshot) {
  ZnScreen screen;
  ZnColor color{1, 2, 3, 0};
  // The base Snapshot answers null, and the colour then falls back to black instead of keeping its
  // old value, with or without a window.
  screen.QueryPixelColor(nullptr, 5, 5, &color);
  EXPECT_TRUE(Same(color, screen.GetBlack()));
  color = ZnColor{1, 2, 3, 0};
  screen.QueryPixelColor(ZnScreenBaseWindow(), 5, 5, &color);
  EXPECT_TRUE(Same(color, screen.GetBlack()));

  // Without an out colour and without a snapshot, pen and brush stay.
  Znpencolor = ZnColor{7, 7, 7, 0};
  Znbrushcolor = ZnColor{8, 8, 8, 0};
  screen.QueryPixelColor(nullptr, 0, 0, nullptr);
  EXPECT_TRUE(Same(Znpencolor, ZnColor{7, 7, 7, 0}));
  EXPECT_TRUE(Same(Znbrushcolor, ZnColor{8, 8, 8, 0}));
}

// A screen that has a display: its one-pixel snapshot is taken where the
// point lies on the screen.
class SnapshotScreen : public ZnScreen {
 public:
  // Hands out the address of the pixel member in the guise of a bitmap. Only the hooks in
  // kSnapshots may take it: they cast it back, and since the memory belongs to the screen their
  // free function just counts.
  ZnImageBitmap* Snapshot(const ZnRectangle& area, uint32_t, ZnNameRef, const ZnPoint*) override {
    last_area = area;
    return reinterpret_cast<ZnImageBitmap*>(&pixel);
  }
  // Puts every window at 100, 200, so that an offset added to the point shows up in last_area.
  bool GetWindowGeometry(ZnWindow, ZnRectangle* r_rect) override {
    *r_rect = ZnRectangle{100, 200, 50, 50};
    return true;
  }
  uint32_t pixel = 0xFF102030;
  ZnRectangle last_area{};
};

// Global because the hooks are plain function pointers and their lambdas can't capture anything.
uint32_t g_freed_snapshots = 0;

// The screen library reads and frees the snapshots its screen makes.
const ZnEngineScreenHooks kSnapshots = {
    .read_snapshot_pixel = [](ZnImageBitmap* snapshot) { return *reinterpret_cast<uint32_t*>(snapshot); },
    .free_snapshot = [](ZnImageBitmap*) { g_freed_snapshots += 1; },
};

TEST_F(ScreenBaseTest, QueryPixelColorReadsTheSnapshot) {
  ZnEngineSetScreenHooks(&kSnapshots);
  g_freed_snapshots = 0;
  SnapshotScreen screen;
  ZnColor color{};
  screen.QueryPixelColor(ZnScreenBaseWindow(), 3, 4, &color);
  // The point is relative to the window: 100 + 3 = 103 across and 200 + 4 = 204 down.
  EXPECT_EQ(screen.last_area.x, 103);
  EXPECT_EQ(screen.last_area.y, 204);
  EXPECT_EQ(screen.last_area.width, 1);
  EXPECT_EQ(screen.last_area.height, 1);
  // The pixel 0xFF102030 holds red, green and blue in its lower three bytes, each doubled to 16
  // bits: 0x10 becomes 0x1010. The top byte does not reach the colour.
  EXPECT_TRUE(Same(color, ZnColor{0x1010, 0x2020, 0x3030, 0}));
  // Without a window the point is already in screen coordinates, so x stays 3.
  screen.QueryPixelColor(nullptr, 3, 4, &color);
  EXPECT_EQ(screen.last_area.x, 3);

  screen.pixel = 0xFF0000FF;
  // With no out colour the result goes to the pen. The brush still has the white that the screen's
  // constructor gave it.
  screen.QueryPixelColor(nullptr, 0, 0, nullptr);
  EXPECT_TRUE(Same(Znpencolor, ZnColor{0, 0, 65535, 0}));
  EXPECT_TRUE(Same(Znbrushcolor, ZnColor{65535, 65535, 65535, 0}));
  // With control held the brush takes the colour.
  Znmodifiers = 1u << 1;
  screen.pixel = 0xFF00FF00;
  screen.QueryPixelColor(nullptr, 0, 0, nullptr);
  EXPECT_TRUE(Same(Znbrushcolor, ZnColor{0, 65535, 0, 0}));
  EXPECT_TRUE(Same(Znpencolor, ZnColor{0, 0, 65535, 0}));
  // One snapshot is freed for each of the four queries, whether or not an out colour was passed.
  EXPECT_EQ(g_freed_snapshots, 4u);
}

// A menu bar object for the refresh.
class MenuBar : public ZnObjectBase {};

// The refresh hook has no user data, so it too logs through a global that points at the running
// test's vector.
std::vector<ZnObjectBase*>* g_refreshed = nullptr;

void RecordRefresh(ZnObjectBase* menubar) { g_refreshed->push_back(menubar); }

// The object model refreshes the menu bar's menus.
const ZnEngineObjectsHooks kMenus = {.refresh_menubar = RecordRefresh};

TEST_F(ScreenBaseTest, UpdateMenuBar) {
  std::vector<ZnObjectBase*> refreshed;
  g_refreshed = &refreshed;
  ZnEngineSetObjectsHooks(&kMenus);
  ZnScreen screen;

  // No menu bar: nothing happens.
  screen.UpdateMenuBar(false);
  EXPECT_TRUE(refreshed.empty());

  MenuBar current;
  // On the heap because it is deleted halfway through the test, while the global still refers to
  // it.
  auto* fallback = new MenuBar;
  Znmenubar.Set(&current);
  Zndefaultmenubar.Set(fallback);
  screen.UpdateMenuBar(true);
  // Only the current menu bar is refreshed; a live default is neither refreshed nor replaced.
  EXPECT_EQ(refreshed, std::vector<ZnObjectBase*>{&current});
  EXPECT_EQ(Zndefaultmenubar.GetHandle(), fallback->GetHandle());

  // The default menu bar goes: it is replaced by the current one.
  ZnObjectHandle* gone = Zndefaultmenubar.GetHandle();
  delete fallback;
  // The handle outlives its object, since Zndefaultmenubar still refers to it, so it can be asked
  // after the delete. The next update replaces that reference, so gone is not used again.
  EXPECT_FALSE(gone->IsValid());
  screen.UpdateMenuBar(false);
  EXPECT_EQ(Zndefaultmenubar.GetHandle(), current.GetHandle());
  // One reference for the object itself and one for each of the two globals make 3.
  EXPECT_EQ(current.GetHandle()->count, 3u);
  EXPECT_EQ(refreshed.size(), 2u);

  // Without a current menu bar the default one is refreshed.
  Znmenubar.Set(nullptr);
  // A default that is still live stays.
  screen.UpdateMenuBar(false);
  EXPECT_EQ(refreshed.size(), 3u);
  // The default global has referred to current since the previous update, so the fallback path
  // reaches the same object.
  EXPECT_EQ(refreshed.back(), &current);
  // Cleared before the vector goes out of scope.
  g_refreshed = nullptr;
}

}  // namespace

namespace {

// The test sets the time by hand; it stays at 50.0 however long the test takes.
double s_screen_now = 0.0;
double ScreenTestClock(void*) { return s_screen_now; }

// The screen's wait is the base wait over the screen's own pending messages:
// a message queued through the screen is delivered by its Wait.
TEST(ScreenBaseWait, DeliversPendingMessagesQueuedThroughTheScreen) {
  // This test runs without the fixture, so it resets the shared state itself, here and at its end.
  ResetScreenTestState();
  s_screen_now = 50.0;
  ZnScreenSetClock(&ScreenTestClock, nullptr);
  {
    ZnScreen screen;
    ScreenObjectDouble object;
    ZnObjectHandle* handle = object.GetHandle();
    // A message without a target is refused and not queued, which is why the count below is 1 and
    // not 2.
    EXPECT_FALSE(screen.AddMessageAt(nullptr, ZnNAME("nobody"), 50.0, nullptr));
    ASSERT_TRUE(screen.AddMessageAt(handle, ZnNAME("ping"), 50.0, nullptr));
    EXPECT_EQ(screen.PendingMessages().Count(), 1u);
    // The message is due at 50.0 and the clock reads 50.0, so a wait of no length is enough to
    // deliver it.
    screen.Wait(0.0, true, true);
    EXPECT_EQ(screen.PendingMessages().Count(), 0u);
    // Must hold before calls[0] is read.
    ASSERT_GE(g_screen_object_log.call_count, 1u);
    EXPECT_EQ(g_screen_object_log.calls[0].operation, ScreenObjectOperation::kDeliverPendingMessage);
    EXPECT_EQ(g_screen_object_log.calls[0].target, &object);
  }
  ZnScreenSetClock(nullptr, nullptr);
  ResetScreenTestState();
}

}  // namespace
