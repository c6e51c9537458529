// The common dialogs on an X server of the test's own (DISPLAY, from
// run_with_xvfb.sh): the engine started on the X11 desktop asks the
// screen's dialog calls for a file, a folder or a colour, and a user played
// by xdotool on another thread answers GTK's dialog: a path put into the
// location entry, Return or Escape, a click on a custom colour. GTK is
// loaded only when the first dialog opens; while a dialog is up the
// engine's windows show their own pixels wherever the server exposes them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "x11_input_support.h"
#include "x11_dialog_user.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/string_convert.h"
#include "objects/dispatch.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/variable.h"
#include "windows/common_dialogs.h"
#include "winapi/common_dialogs.h"
#include "winapi/desktop.h"
#include "winapi/gdi.h"
#include "winapi/user.h"

// Last: its macros name words the headers above use.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

// The fixture installs this as its start_project hook. It opens no stack, so a test that needs one
// opens its own after the start.
int32_t NoProject() { return 0; }

// Turns a string into text that EXPECT_EQ can compare and print. Null and a failed conversion get
// texts of their own, so neither can pass for an empty string.
std::string Utf8(ZnStringRef string) {
  if (string == nullptr) return "<none>";
  char* bytes = nullptr;
  uint32_t count = 0;
  if (!ZnStringConvertToUTF8(string, &bytes, &count)) return "<unreadable>";
  // The copy takes its length from count rather than from a terminator, and has to be made before
  // the buffer is freed.
  std::string text(bytes, count);
  ZnMemoryDeallocate(bytes);
  return text;
}

// The caller owns the string and gives it back with ZnValueRelease.
ZnStringRef String(const std::string& text) { return DesktopTestString(text); }

// The root window's pixels of the rectangle, read on a connection of the
// test's own; 0xRRGGBB each.
std::vector<uint32_t> ScreenPixels(int x, int y, int width, int height) {
  // Stays empty if the display can't be opened or the image can't be read, so a caller that
  // expects pixels has to check the size.
  std::vector<uint32_t> pixels;
  // This also runs on the user's thread while the engine's thread sits in a dialog; a private
  // connection keeps the two threads off one Display.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return pixels;
  // X requires the whole rectangle to lie inside the root window. The image holds what is visible
  // there, including other windows on top.
  XImage* image = XGetImage(display, DefaultRootWindow(display), x, y, static_cast<unsigned>(width),
                            static_cast<unsigned>(height), AllPlanes, ZPixmap);
  if (image != nullptr) {
    // Row by row: the pixel at column c, row r lands at index r × width + c, which the search for
    // the custom colour's swatch turns back into a point.
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels.push_back(static_cast<uint32_t>(XGetPixel(image, column, row)) & 0xFFFFFF);
    XDestroyImage(image);
  }
  XCloseDisplay(display);
  return pixels;
}

// Where the window is on the screen and how large: x, y, width, height.
bool WindowGeometry(const std::string& id, int r_geometry[4]) {
  // The id is the decimal text that FindDialog gives. Callers leave early when it is empty,
  // because std::stoul throws on text without a number.
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return false;
  const Window window = std::stoul(id);
  XWindowAttributes attributes = {};
  bool ok = XGetWindowAttributes(display, window, &attributes) != 0;
  Window child = 0;
  int x = 0;
  int y = 0;
  // The attributes' own x and y are relative to the parent, which may be a window manager's frame,
  // so the window's corner 0,0 is translated to the root instead. The translation is skipped if
  // the attributes could not be read.
  ok = ok && XTranslateCoordinates(display, window, DefaultRootWindow(display), 0, 0, &x, &y, &child);
  XCloseDisplay(display);
  r_geometry[0] = x;
  r_geometry[1] = y;
  r_geometry[2] = attributes.width;
  r_geometry[3] = attributes.height;
  return ok;
}

// Starts the engine and makes a folder of known files for each test. The dialog calls hold the
// test's thread until the dialog closes, so a test first creates its User, then makes the call,
// then checks Finish and the values that came back.
class CommonDialogsX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept in a member because TearDown runs even when an assertion ends SetUp early, and it has
    // to tell DesktopTestStopEngine whether the start succeeded.
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrova-dialogs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    std::ofstream(folder_ + "/notes.txt") << "notes\n";
    std::ofstream(folder_ + "/picture.png") << "png\n";
    ASSERT_EQ(mkdir((folder_ + "/inner").c_str(), 0700), 0);
  }
  void TearDown() override {
    // The strings are released while the engine is still running, before DesktopTestStopEngine.
    for (ZnStringRef string : {value_, result_}) ZnValueRelease(string);
    value_ = result_ = nullptr;
    DesktopTestStopEngine(started_);
    // Results are ignored because not every test creates saved.txt. The last rmdir succeeds only
    // on an empty folder, so a test that adds a file of another name has to delete it itself.
    unlink((folder_ + "/notes.txt").c_str());
    unlink((folder_ + "/picture.png").c_str());
    unlink((folder_ + "/saved.txt").c_str());
    rmdir((folder_ + "/inner").c_str());
    rmdir(folder_.c_str());
  }

  // `answer file PROMPT with filter FILTER`, starting at the initial path
  // (empty: none), through the screen's dialog call.
  uint32_t AnswerFile(const std::string& prompt, const std::string& filter, const std::string& initial) {
    ZnStringRef prompt_string = String(prompt);
    // No filter and no initial path are passed as null, not as empty strings.
    ZnStringRef filter_string = filter.empty() ? nullptr : String(filter);
    ZnStringRef initial_string = initial.empty() ? nullptr : String(initial);
    // Returns once the dialog is closed. The strings it stores belong to the fixture, so a test
    // that asks twice releases value_ in between.
    const uint32_t code =
        ZnWin32AnswerFile(nullptr, prompt_string, filter_string, initial_string, 0, &value_, &result_);
    for (ZnStringRef string : {prompt_string, filter_string, initial_string}) ZnValueRelease(string);
    return code;
  }

  // Passed by address at each engine start, including the second one in the test without GTK, so
  // it lives as long as the fixture.
  ZnEngineModeHooks project_ = {.start_project = NoProject};
  bool started_ = false;
  std::string folder_;
  // "it" and the result.
  ZnStringRef value_ = nullptr;
  ZnStringRef result_ = nullptr;
};

// The first test of its own process: the engine has started on a display
// and offers the system's dialogs, but GTK is not loaded until one opens.
TEST_F(CommonDialogsX11Test, TheScreenOffersTheDialogsAndGtkIsLoadedOnlyWhenTheFirstOpens) {
  for (uint32_t feature : {1u, 2u, 3u}) EXPECT_TRUE(Znscreen->HasFeature(feature)) << feature;
  EXPECT_TRUE(Znsystemfileselector);
  EXPECT_TRUE(Znsystemcolorselector);
  EXPECT_TRUE(Znsystemprintselector);
  // RTLD_NOLOAD gives a handle only if the library is already in the process and loads nothing
  // itself. An earlier dialog in the same process would leave GTK loaded and make this fail.
  EXPECT_EQ(dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "GTK was loaded at start-up";

  // The user has to exist before the call below, which waits for someone to close the dialog. If
  // FindDialog gives no window the user stops without pressing a key, so no input goes astray.
  User user([](User& me) {
    if (me.FindDialog("Pick").empty()) return;
    me.Keys("Escape");
  });
  EXPECT_EQ(AnswerFile("Pick", "Text,*.txt", ""), static_cast<uint32_t>(kZnDialogCancelled));
  EXPECT_EQ(user.Finish(), "");
  void* gtk = dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD);
  EXPECT_NE(gtk, nullptr) << "the dialog did not load GTK";
  // The successful dlopen added a reference to the library; this gives it back.
  if (gtk != nullptr) dlclose(gtk);
  for (uint32_t feature : {1u, 2u, 3u}) EXPECT_TRUE(Znscreen->HasFeature(feature)) << feature;
}

// The first test of its own process too: the GTK that the dialogs load is
// not on the system.
TEST_F(CommonDialogsX11Test, WithoutGtkTheScreenHasNoDialogsAndADialogAnswersCancelAtOnce) {
  // The engine started already, with GTK there: it starts again without.
  DesktopTestStopEngine(started_);
  // The name changes between the stop and the new start, because the features checked below are
  // those of the newly started screen. Assigning started_ again makes TearDown stop this second
  // run.
  ZnCommonDialogsUseLibrary("libkestrova-no-such-gtk.so.0");
  started_ = DesktopTestStartEngine(&project_);
  ASSERT_TRUE(started_);
  for (uint32_t feature : {1u, 2u, 3u}) EXPECT_FALSE(Znscreen->HasFeature(feature)) << feature;
  EXPECT_FALSE(Znsystemfileselector);
  EXPECT_FALSE(Znsystemcolorselector);
  EXPECT_FALSE(Znsystemprintselector);
  // No user is needed, since no dialog opens to wait for. The code is kZnDialogFailed, not
  // kZnDialogCancelled, but the result a script would read is "Cancel" in both cases.
  EXPECT_EQ(AnswerFile("Pick", "Text,*.txt", ""), static_cast<uint32_t>(kZnDialogFailed));
  EXPECT_EQ(value_, nullptr);
  EXPECT_EQ(Utf8(result_), "Cancel");
  std::string failure;
  EXPECT_FALSE(ZnCommonDialogsLoad(&failure));
  EXPECT_EQ(failure, "libkestrova-no-such-gtk.so.0 not found");
  // Both start with values the call must treat differently: chosen has to be cleared, the colour
  // has to stay 1, 2, 3. The call returns true although nothing was chosen, so a caller has to
  // look at chosen.
  bool chosen = true;
  ZnColor color = {1, 2, 3, 0};
  EXPECT_TRUE(ZnWin32AnswerColor(nullptr, ZnColor{65535, 0, 0, 0}, 0, &chosen, &color));
  EXPECT_FALSE(chosen);
  EXPECT_EQ(color.red, 1);
}

TEST_F(CommonDialogsX11Test, AnswerFileWithAFilterGivesTheTypedPath) {
  const std::string path = folder_ + "/notes.txt";
  // The lambda refers to path on another thread, so path is declared before the user and outlives
  // it.
  User user([&](User& me) {
    if (me.FindDialog("Pick").empty()) return;
    me.ChoosePath(path);
  });
  EXPECT_EQ(AnswerFile("Pick", "Text,*.txt", ""), 0u);
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(Utf8(value_), path);
  // No type list: the result stays empty.
  EXPECT_EQ(result_, nullptr);
}

TEST_F(CommonDialogsX11Test, EscapeGivesNothingAndTheResultCancel) {
  User user([](User& me) {
    if (me.FindDialog("Pick").empty()) return;
    me.Keys("Escape");
  });
  EXPECT_EQ(AnswerFile("Pick", "Text,*.txt", ""), static_cast<uint32_t>(kZnDialogCancelled));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(value_, nullptr);
  EXPECT_EQ(Utf8(result_), "Cancel");
}

TEST_F(CommonDialogsX11Test, TheInitialFolderIsWhereANameTypedAloneIsFound) {
  // A folder, and a file in it that does not exist: the dialog starts in
  // that folder either way.
  for (const std::string& initial : {folder_, folder_ + "/missing.txt"}) {
    // Each round stores a new string, so the previous one is released first; on the first round it
    // is still null.
    ZnValueRelease(value_);
    value_ = nullptr;
    User user([](User& me) {
      if (me.FindDialog("Pick").empty()) return;
      // Only the bare name is typed. The full path expected below can come out only if the dialog
      // was already in folder_.
      me.ChoosePath("notes.txt");
    });
    EXPECT_EQ(AnswerFile("Pick", "Text,*.txt", initial), 0u) << initial;
    EXPECT_EQ(user.Finish(), "") << initial;
    EXPECT_EQ(Utf8(value_), folder_ + "/notes.txt") << initial;
  }
}

TEST_F(CommonDialogsX11Test, SeveralFilesChosenAreTheirFullPathsOnLines) {
  std::ofstream(folder_ + "/other.txt") << "other\n";
  // Only files in the folder: all of it is what the user picks.
  ASSERT_EQ(rmdir((folder_ + "/inner").c_str()), 0);
  User user([](User& me) {
    if (me.FindDialog("Pick").empty()) return;
    // Every file the filter shows, then Open by its mnemonic.
    me.Keys("ctrl+a");
    // Leaves the dialog time to take the selection before Open is pressed.
    Pause(400);
    me.Keys("alt+o");
  });
  ZnStringRef prompt = String("Pick");
  ZnStringRef filter = String("Text,*.txt");
  ZnStringRef initial = String(folder_);
  // Called directly because AnswerFile passes 0 for the flags, and several files need
  // kZnDialogFlagMultiple.
  EXPECT_EQ(ZnWin32AnswerFile(nullptr, prompt, filter, initial, kZnDialogFlagMultiple, &value_, &result_), 0u);
  EXPECT_EQ(user.Finish(), "");
  const std::string value = Utf8(value_);
  // The order of the chosen files is not fixed, so both are accepted. The paths are separated by
  // one line feed, with none after the last.
  const bool either_order = value == folder_ + "/notes.txt\n" + folder_ + "/other.txt" ||
                            value == folder_ + "/other.txt\n" + folder_ + "/notes.txt";
  EXPECT_TRUE(either_order) << value;
  for (ZnStringRef string : {prompt, filter, initial}) ZnValueRelease(string);
  // TearDown does not know other.txt and could not remove the folder with it inside. The inner
  // folder is put back as SetUp made it.
  unlink((folder_ + "/other.txt").c_str());
  mkdir((folder_ + "/inner").c_str(), 0700);
}

TEST_F(CommonDialogsX11Test, AskFileStartsInTheFolderWithTheNameFilledIn) {
  User user([](User& me) {
    if (me.FindDialog("Save as").empty()) return;
    // Nothing is typed: Return accepts the name the dialog already shows, so the path below proves
    // both the folder and the name were filled in.
    me.Keys("Return");
  });
  ZnStringRef prompt = String("Save as");
  ZnStringRef initial = String(folder_ + "/saved.txt");
  EXPECT_EQ(ZnWin32AskFile(nullptr, prompt, nullptr, initial, 0, &value_, &result_), 0u);
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(Utf8(value_), folder_ + "/saved.txt");
  ZnValueRelease(prompt);
  ZnValueRelease(initial);
}

TEST_F(CommonDialogsX11Test, AskFileInAMissingFolderFillsInOnlyTheName) {
  User user([](User& me) {
    if (me.FindDialog("Save as").empty()) return;
    me.Keys("Return");
  });
  ZnStringRef prompt = String("Save as");
  ZnStringRef initial = String(folder_ + "/missing/saved.txt");
  EXPECT_EQ(ZnWin32AskFile(nullptr, prompt, nullptr, initial, 0, &value_, &result_), 0u);
  EXPECT_EQ(user.Finish(), "");
  const std::string value = Utf8(value_);
  // Checks that the value ends in the name, which is 10 characters with its slash:
  // "/home/u/saved.txt" has 17, so the match has to be at 7. The folder itself is left open, as
  // the dialog picks one when the wanted one is missing.
  EXPECT_EQ(value.rfind("/saved.txt"), value.size() - 10) << value;
  EXPECT_EQ(value.find("/missing/"), std::string::npos) << value;
  ZnValueRelease(prompt);
  ZnValueRelease(initial);
}

TEST_F(CommonDialogsX11Test, AnswerFileWithTypesGivesTheChosenTypesDescription) {
  const std::string path = folder_ + "/picture.png";
  User user([&](User& me) {
    if (me.FindDialog("Pick").empty()) return;
    me.ChoosePath(path);
  });
  ZnStringRef prompt = String("Pick");
  // Each type is a description, a bar and its extensions. The result names the type in force when
  // the file was chosen, by the description alone: "Pictures", not "Pictures|png,jpg".
  ZnStringRef types[] = {String("Pictures|png,jpg"), String("Text|txt")};
  EXPECT_EQ(ZnWin32AnswerFileWithTypes(nullptr, prompt, types, 2, nullptr, 0, &value_, &result_), 0u);
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(Utf8(value_), path);
  EXPECT_EQ(Utf8(result_), "Pictures");
  ZnValueRelease(prompt);
  for (ZnStringRef type : types) ZnValueRelease(type);
}

TEST_F(CommonDialogsX11Test, AnswerFolderGivesTheTypedFolderAndEscapeCancels) {
  const std::string inner = folder_ + "/inner";
  User user([&](User& me) {
    if (me.FindDialog("Choose a folder").empty()) return;
    me.ChoosePath(inner);
  });
  ZnStringRef prompt = String("Choose a folder");
  ZnStringRef initial = String(folder_);
  EXPECT_EQ(ZnWin32AnswerFolder(nullptr, prompt, initial, 0, &value_, &result_), 0u);
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(Utf8(value_), inner);
  EXPECT_EQ(result_, nullptr);

  // Released and cleared so that the null check after Escape shows that a cancelled dialog stores
  // no value.
  ZnValueRelease(value_);
  value_ = nullptr;
  User escaping([](User& me) {
    if (me.FindDialog("Choose a folder").empty()) return;
    me.Keys("Escape");
  });
  EXPECT_EQ(ZnWin32AnswerFolder(nullptr, prompt, initial, 0, &value_, &result_),
            static_cast<uint32_t>(kZnDialogCancelled));
  EXPECT_EQ(escaping.Finish(), "");
  EXPECT_EQ(value_, nullptr);
  EXPECT_EQ(Utf8(result_), "Cancel");
  ZnValueRelease(prompt);
  ZnValueRelease(initial);
}

TEST_F(CommonDialogsX11Test, AnswerColorStartsAtTheColourAndEscapeLeavesItAlone) {
  User user([](User& me) {
    if (me.FindDialog("Color").empty()) return;
    // The keyboard is on the palette's first swatch: Select by its
    // mnemonic.
    me.Keys("alt+s");
  });
  bool chosen = false;
  ZnColor color = {0, 0, 0, 0};
  // The low bytes 0xFF and 0xAA show what is lost on the way: 0xC0FF goes in as 0xC0 and comes
  // back as 192 × 257 = 49344, which is 0xC0C0, not 0xC0FF.
  EXPECT_TRUE(ZnWin32AnswerColor(nullptr, ZnColor{0xC0FF, 0x4000, 0x20AA, 0}, 0, &chosen, &color));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_TRUE(chosen);
  // The high bytes went to the dialog; each comes back × 257.
  EXPECT_EQ(color.red, 0xC0 * 257);
  EXPECT_EQ(color.green, 0x40 * 257);
  EXPECT_EQ(color.blue, 0x20 * 257);

  User escaping([](User& me) {
    if (me.FindDialog("Color").empty()) return;
    me.Keys("Escape");
  });
  // Recognisable values that a cancelled call must leave alone. chosen is still true from the
  // first dialog, so the false below has to come from this call.
  color = ZnColor{1, 2, 3, 0};
  EXPECT_TRUE(ZnWin32AnswerColor(nullptr, ZnColor{65535, 0, 0, 0}, 0, &chosen, &color));
  EXPECT_EQ(escaping.Finish(), "");
  EXPECT_FALSE(chosen);
  EXPECT_EQ(color.red, 1);
  EXPECT_EQ(color.green, 2);
  EXPECT_EQ(color.blue, 3);
}

TEST_F(CommonDialogsX11Test, TheCustomColoursAreTheDialogsPaletteAndStayForTheNextDialog) {
  ZnColor custom[16] = {};
  custom[0] = ZnColor{0x12FF, 0x9A00, 0x5600, 0};
  custom[9] = ZnColor{0xE300, 0x1C00, 0x7B00, 0};
  ZnWin32SetCustomColors(custom);
  // The high bytes of the two colours as 0xRRGGBB, the form ScreenPixels returns: 0x12FF, 0x9A00,
  // 0x5600 gives 0x129A56.
  const uint32_t wanted[] = {0x129A56, 0xE31C7B};
  // A new dialog for each colour: the second round also shows that the palette outlasts the first
  // dialog.
  for (uint32_t pick : wanted) {
    User user([pick](User& me) {
      const std::string id = me.FindDialog("Color");
      if (id.empty()) return;
      int geometry[4] = {};
      if (!WindowGeometry(id, geometry)) return me.Fail("no geometry of the colour dialog");
      const std::vector<uint32_t> pixels = ScreenPixels(geometry[0], geometry[1], geometry[2], geometry[3]);
      // The middle of the custom colour's swatch: the mean of its pixels.
      long sum_x = 0;
      long sum_y = 0;
      long count = 0;
      // Turns the index back into a point of the dialog: with a width of 500, index 1203 is column
      // 203 of row 2.
      for (size_t i = 0; i < pixels.size(); ++i) {
        if (pixels[i] != pick) continue;
        sum_x += static_cast<long>(i % static_cast<size_t>(geometry[2]));
        sum_y += static_cast<long>(i / static_cast<size_t>(geometry[2]));
        count += 1;
      }
      // Asks for a real patch of colour rather than a few stray pixels, and keeps the divisions
      // below from dividing by zero.
      if (count < 20) return me.Fail("the custom colour is not in the dialog");
      const std::string x = std::to_string(sum_x / count);
      const std::string y = std::to_string(sum_y / count);
      // The means count from the dialog's own corner, where the captured rectangle began, which is
      // what mousemove expects with --window.
      if (!me.Run({"xdotool", "mousemove", "--window", id, x, y, "click", "1"}, 10000, nullptr)) return;
      // The click has to select the swatch before Select is pressed, or the dialog would return
      // its starting colour.
      Pause(500);
      me.Keys("alt+s");
    });
    bool chosen = false;
    ZnColor color = {0, 0, 0, 0};
    // Starts at white, which is neither wanted colour, so the colour that comes back must be the
    // one clicked.
    EXPECT_TRUE(ZnWin32AnswerColor(nullptr, ZnColor{65535, 65535, 65535, 0}, 0, &chosen, &color));
    EXPECT_EQ(user.Finish(), "");
    EXPECT_TRUE(chosen);
    EXPECT_EQ(color.red, ((pick >> 16) & 0xFF) * 257u);
    EXPECT_EQ(color.green, ((pick >> 8) & 0xFF) * 257u);
    EXPECT_EQ(color.blue, (pick & 0xFF) * 257u);
  }
  ZnColor kept[16] = {};
  ZnWin32GetCustomColors(kept);
  // Custom colours come back as single bytes, not widened by 257: the 0x12FF set above reads as
  // 0x12. A slot left at zero stays zero.
  EXPECT_EQ(kept[0].red, 0x12);
  EXPECT_EQ(kept[0].green, 0x9A);
  EXPECT_EQ(kept[0].blue, 0x56);
  EXPECT_EQ(kept[9].red, 0xE3);
  EXPECT_EQ(kept[1].red + kept[1].green + kept[1].blue, 0);
}

// A window of the engine's own, filled with one colour.
LRESULT Filled(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // BeginPaint and EndPaint mark the exposed area as painted; without them WM_PAINT would keep
  // coming. The rectangle is the full size the test gives its window, so any part uncovered later
  // is filled again.
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    RECT all = {0, 0, 400, 300};
    HBRUSH brush = CreateSolidBrush(RGB(0x30, 0xA0, 0x60));
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EndPaint(window, &paint);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(CommonDialogsX11Test, WhileADialogIsUpTheEnginesWindowsShowTheirPixelsAndTheirMessagesWait) {
  WNDCLASSEXW window_class = {};
  window_class.lpfnWndProc = &Filled;
  window_class.lpszClassName = u"DialogBackground";
  ASSERT_NE(RegisterClassExW(&window_class), 0);
  // A popup at 0,0 without a frame makes window points and screen points the same, so ScreenPixels
  // can use the window's coordinates.
  HWND window = CreateWindowExW(0, u"DialogBackground", u"Background", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr,
                                nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  ShowWindow(window, SW_SHOW);
  DesktopTestSettleX11();
  // Proves that the window is visible and painted before a dialog covers it. RGB(0x30, 0xA0, 0x60)
  // reads as 0x30A060 on the screen.
  ASSERT_EQ(ScreenPixels(200, 150, 1, 1), std::vector<uint32_t>{0x30A060});
  constexpr UINT kWaiting = WM_USER + 17;
  // Posted before the dialog opens. If the dialog's loop dispatched it, Filled would hand it to
  // DefWindowProcW and the PeekMessageW at the end would find nothing.
  ASSERT_TRUE(PostMessageW(window, kWaiting, 5, 6));

  std::vector<uint32_t> uncovered;
  User user([&](User& me) {
    const std::string id = me.FindDialog("Pick");
    if (id.empty()) return;
    // The dialog over the window, then away from it: what it covered is
    // shown again.
    if (!me.Run({"xdotool", "windowmove", "--sync", id, "0", "0"}, 10000, nullptr)) return;
    Pause(500);
    // 700,500 lies beyond the 400 × 300 window, so no part of it stays covered. The pause after it
    // leaves the engine time to repaint while the dialog is still open.
    if (!me.Run({"xdotool", "windowmove", "--sync", id, "700", "500"}, 10000, nullptr)) return;
    Pause(800);
    // Taken before Escape, so the pixels come from the time the dialog was up. The sample leaves a
    // margin of 20 pixels on each side of the window.
    uncovered = ScreenPixels(20, 20, 360, 260);
    me.Keys("Escape");
  });
  EXPECT_EQ(AnswerFile("Pick", "", ""), static_cast<uint32_t>(kZnDialogCancelled));
  EXPECT_EQ(user.Finish(), "");
  // A failed capture leaves the vector empty, and the count of wrong pixels would then be 0
  // without anything having been checked.
  ASSERT_EQ(uncovered.size(), 360u * 260u);
  size_t wrong = 0;
  for (uint32_t pixel : uncovered) wrong += pixel != 0x30A060;
  EXPECT_EQ(wrong, 0u) << "pixels of the window not shown again while the dialog was up";
  MSG message;
  ASSERT_TRUE(PeekMessageW(&message, window, kWaiting, kWaiting, PM_REMOVE)) << "the message did not wait";
  EXPECT_EQ(message.wParam, 5u);
  EXPECT_EQ(message.lParam, 6);
  DestroyWindow(window);
}


// ---- The answer statement in a script reaches the system's dialogs ------------------------------

// A script-only stack of the script's own in the folder, opened as the
// default stack; the card that takes the messages.
ZnObject* ScriptStackCard(const std::string& folder, const char* script) {
  const std::string path = folder + "/dialogs.kscript";
  // The temporary stream closes at the end of the statement, so the whole file is on disk before
  // the stack is opened from it.
  std::ofstream(path) << "script \"Dialog Scripts\"\n" << script;
  ZnStack* stack = nullptr;
  if (DesktopTestOpenStack(path, &stack) != kZnDispatchOk || stack == nullptr) return nullptr;
  // The stack is already loaded, and the file has to go because TearDown does not remove it.
  unlink(path.c_str());
  return stack->GetCurrentCard();
}

// The text of a script's global. A variable that does not exist and a value without text get
// markers of their own, since some tests expect a truly empty global.
std::string GlobalText(const char* name) {
  ZnVariable* variable = ZnGlobalVariableFindByCString(name);
  if (variable == nullptr) return "<none>";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, variable->GetValue(), &text)) return "<no text>";
  std::string result = Utf8(text);
  ZnValueRelease(text);
  return result;
}

// Each handler copies "it" and the result into globals, where GlobalText can read them after
// SendMessage has returned. pickWithTheStack turns the system's file selector back on when it is
// done.
const char kDialogScript[] = R"(global gIt, gResult
on pickFile
  answer file "Pick a note" with filter "Text,*.txt"
  put it into gIt
  put the result into gResult
end pickFile
on pickFolder
  answer folder "Pick a folder"
  put it into gIt
  put the result into gResult
end pickFolder
on pickColor
  answer color with "192,64,32"
  put it into gIt
  put the result into gResult
end pickColor
on pickWithTheStack
  set the systemFileSelector to false
  answer file "Pick from the stack"
  put it into gIt
  put the result into gResult
  set the systemFileSelector to true
end pickWithTheStack
on setUpPrinter
  answer printer
  put it into gIt
  put the result into gResult
end setUpPrinter
)";

TEST_F(CommonDialogsX11Test, AnswerFileInAScriptShowsTheSystemDialogAndPutsThePathIntoIt) {
  ZnObject* card = ScriptStackCard(folder_, kDialogScript);
  ASSERT_NE(card, nullptr);
  const std::string path = folder_ + "/notes.txt";
  User user([&](User& me) {
    if (me.FindDialog("Pick a note").empty()) return;
    me.ChoosePath(path);
  });
  card->SendMessage(ZnNAME("pickFile"));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(GlobalText("gIt"), path);
  EXPECT_EQ(GlobalText("gResult"), "");
}

TEST_F(CommonDialogsX11Test, AnswerFolderInAScriptThatIsCancelledEmptiesItAndSaysCancel) {
  ZnObject* card = ScriptStackCard(folder_, kDialogScript);
  ASSERT_NE(card, nullptr);
  User user([](User& me) {
    if (me.FindDialog("Pick a folder").empty()) return;
    me.Keys("Escape");
  });
  card->SendMessage(ZnNAME("pickFolder"));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(GlobalText("gIt"), "");
  EXPECT_EQ(GlobalText("gResult"), "Cancel");
}

TEST_F(CommonDialogsX11Test, AnswerColorInAScriptStartsAtItsColourAndGivesTheChosenOne) {
  ZnObject* card = ScriptStackCard(folder_, kDialogScript);
  ASSERT_NE(card, nullptr);
  User user([](User& me) {
    if (me.FindDialog("Color").empty()) return;
    // Accepts the colour the dialog starts at, so getting "192,64,32" back shows that the script's
    // colour reached the dialog and returned unchanged.
    me.Keys("alt+s");
  });
  card->SendMessage(ZnNAME("pickColor"));
  EXPECT_EQ(user.Finish(), "");
  EXPECT_EQ(GlobalText("gIt"), "192,64,32");
  EXPECT_EQ(GlobalText("gResult"), "");
}

// With systemFileSelector off the dialog stack serves, in a modal window
// of its own whose loop ends when its script closes it.
TEST_F(CommonDialogsX11Test, WithoutTheSystemFileSelectorTheFileSelectorStackAnswersInAModalWindow) {
  const std::string selector = folder_ + "/selector.kscript";
  // Stands in for the user: on opening it makes the NUL separators in the dialogData visible as
  // bars, puts its answer in the dialogData, adds its own mode and closes, which lets the waiting
  // script go on.
  std::ofstream(selector) << "script \"File Selector\"\n"
                             "on openStack\n"
                             "  put the dialogData into tData\n"
                             "  replace numToChar(0) with \"|\" in tData\n"
                             "  set the dialogData to \"from the stack: \" & tData && the mode of this stack\n"
                             "  close this stack\n"
                             "end openStack\n";
  ZnStringRef path = String(selector);
  ZnStack* stack = nullptr;
  // Only loaded here, not opened; the answer statement finds the stack and opens it.
  ASSERT_EQ(ZnDispatch::Get()->LoadStackFromPath(path, &stack), kZnDispatchOk);
  ZnValueRelease(path);
  unlink(selector.c_str());
  ZnObject* card = ScriptStackCard(folder_, kDialogScript);
  ASSERT_NE(card, nullptr);
  card->SendMessage(ZnNAME("pickWithTheStack"));
  // The bars are the separators of the request: the kind of dialog, an empty item, the prompt and
  // three more empty items. The 5 at the end is the stack's mode while it was open as a modal
  // window.
  EXPECT_EQ(GlobalText("gIt"), "from the stack: answer file||Pick from the stack||| 5");
  EXPECT_EQ(GlobalText("gResult"), "");
  EXPECT_FALSE(stack->IsOpen());
}

// The printer's own dialog: the printer has none to show, which is the
// answer, and the result says Cancel.
TEST_F(CommonDialogsX11Test, AnswerPrinterWithTheSystemPrintSelectorAsksThePrinter) {
  ZnObject* card = ScriptStackCard(folder_, kDialogScript);
  ASSERT_NE(card, nullptr);
  // No user is started, because no dialog comes up and the handler returns by itself.
  card->SendMessage(ZnNAME("setUpPrinter"));
  EXPECT_EQ(GlobalText("gIt"), "unable to open dialog");
  EXPECT_EQ(GlobalText("gResult"), "Cancel");
}

}  // namespace
