// Two fields in a stack window on an X server of the test's own (DISPLAY,
// from run_with_xvfb.sh), worked through xdotool: text selected with
// Shift and the arrows is copied (Control+C) or cut (Control+X) from one
// field and pasted (Control+V) into the other, keeping its bold run; and
// an input method's composition, fed to the focused field as the window's
// input method does, is underlined in the window until a click outside it
// ends the composition, which the mode's composition hook hears as a
// cancel. While xdotool runs, the engine's screen waits and dispatches.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/process_entry.h"
#include "desktop_stack_support.h"
#include "x11_input_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/paragraph.h"
#include "objects/stack.h"
#include "objects/text_block.h"
#include "user/x11_preedit.h"
#include "winapi/desktop.h"
#include "winapi/imm.h"
#include "windows/win32_screen.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace {

// The fields' text lines are 17 pixels high (DejaVu Sans 12) below the
// default margin of 8.
const char kStack[] = R"(script "FieldWindow"
on preOpenStack
  set the rect of this stack to 100,100,420,300
  set the label of this stack to "Kestrova Field Window"
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create field "First"
  set the rect of it to 20,20,300,60
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the text of it to "plain bold"
  set the textStyle of word 2 of it to "bold"
  create field "Second"
  set the rect of it to 20,80,300,120
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the text of it to "xyz"
end preOpenStack
)";

// 74 characters: more than the 64 bytes a key lookup starts with. The
// compose file is read in the C locale, as Latin-1: the two accented
// letters are one byte each there and two in the UTF-8 of the commit.
const char kLongCommit[] = "The quick brown fox jumps over the lazy dog \xe9\xe8 and then, once again";

std::string g_folder;
ZnStack* g_stack = nullptr;
std::string g_composition_calls;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/FieldWindow.kscript", &g_stack); }

// What the window's input method hears from the engine.
void NoteComposition(ZnObjectBase*, bool flag, int32_t, int32_t) { g_composition_calls += flag ? "move;" : "cancel;"; }

class FieldWindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-field-window-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/FieldWindow.kscript") << kStack;
    g_composition_calls.clear();
    // The input method is Xlib's own, whose compose table gives one long
    // sequence: Multi_key a b commits more than a key's lookup buffer holds.
    std::ofstream(g_folder + "/Compose") << "<Multi_key> <a> <b> : \"" << kLongCommit << "\"\n";
    setenv("XCOMPOSEFILE", (g_folder + "/Compose").c_str(), 1);
    setenv("XMODIFIERS", "@im=none", 1);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_NE(g_stack, nullptr);
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    ASSERT_NE(card, nullptr);
    first_ = ZnField::From(card->FindControlByName(kZnObjectTypeField, ZnNAME("First"), 0));
    second_ = ZnField::From(card->FindControlByName(kZnObjectTypeField, ZnNAME("Second"), 0));
    ASSERT_NE(first_, nullptr);
    ASSERT_NE(second_, nullptr);
    Settle();
    handle_ = g_stack->GetWindow()->Window();
    window_ = ZnDesktopX11Window(handle_);
    ASSERT_NE(window_, 0u);
  }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    Zncomposition = ZnFieldComposition();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  void Settle() { DesktopTestSettleX11(); }
  void Xdotool(std::vector<std::string> arguments) { DesktopTestXdotool(std::move(arguments)); }
  void Click(int x, int y) {
    Xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y), "click", "1"});
  }
  void Keys(std::initializer_list<const char*> keys) {
    std::vector<std::string> arguments = {"key", "--window", std::to_string(window_), "--delay", "60"};
    for (const char* key : keys) arguments.push_back(key);
    Xdotool(arguments);
  }

  // What the input method composes, drawn as its pre-edit callback is.
  void Preedit(const char* text, int replaced) {
    XIMText ximtext = {};
    ximtext.string.multi_byte = const_cast<char*>(text);
    ximtext.length = static_cast<unsigned short>(std::strlen(text));
    XIMPreeditDrawCallbackStruct draw = {ximtext.length, 0, replaced, &ximtext};
    ZnX11PreeditDraw(handle_, &draw);
  }

  static std::u16string Units(ZnField* field) {
    ZnStringRef text = nullptr;
    if (!field->ExportPlainText(0, 0, kZnTextNone, &text)) return u"<none>";
    std::u16string result;
    for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) result += ZnStringGetCharAtIndex(text, i);
    ZnValueRelease(text);
    return result;
  }

  static std::string Text(ZnField* field) {
    ZnStringRef text = nullptr;
    if (!field->ExportPlainText(0, 0, kZnTextNone, &text)) return "<none>";
    std::string result;
    for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) result += char(ZnStringGetCharAtIndex(text, i) & 0x7F);
    ZnValueRelease(text);
    return result;
  }
  // The runs of the field's first paragraph, "*" after a styled one.
  static std::string Runs(ZnField* field) {
    const ZnParagraph* paragraph = field->GetView();
    std::string runs;
    ZnBlock* first = paragraph->GetBlocks();
    ZnBlock* block = first;
    do {
      if (block != first) runs += "|";
      for (int32_t i = block->GetStart(); i < block->GetEnd(); ++i)
        runs += char(ZnStringGetCharAtIndex(paragraph->GetTextRef(), uint32_t(i)) & 0x7F);
      uint16_t style = 0;
      if (block->GetTextStyle(&style)) runs += "*";
      block = block->NextBlock();
    } while (block != first);
    return runs;
  }

  // The card x of the character at the offset.
  static int CharX(ZnField* field, int32_t offset) {
    ZnStringRef point = nullptr;
    if (!field->GetCharLocation(offset, &point)) return -1;
    std::string text;
    for (uint32_t i = 0; i < ZnStringGetLength(point); ++i) text += char(ZnStringGetCharAtIndex(point, i) & 0x7F);
    ZnValueRelease(point);
    return std::stoi(text);
  }

  // The rows between TOP and BOTTOM (window coordinates) where at least
  // nine tenths of the pixels from LEFT to RIGHT are dark: a solid line
  // under text, which glyphs alone never draw.
  std::vector<int> SolidDarkRows(int left, int right, int top, int bottom) {
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    const int width = right - left, height = bottom - top;
    std::vector<int> rows;
    if (width <= 0 || height <= 0) {
      ADD_FAILURE() << "no columns between " << left << " and " << right;
      return rows;
    }
    XImage* image = XGetImage(display, window_, left, top, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) {
      ADD_FAILURE() << "XGetImage failed";
      return rows;
    }
    for (int y = 0; y < height; ++y) {
      int count = 0;
      for (int x = 0; x < width; ++x) {
        const unsigned long pixel = XGetPixel(image, x, y);
        if (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 96) ++count;
      }
      if (count * 10 >= width * 9) rows.push_back(top + y);
    }
    XDestroyImage(image);
    return rows;
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack, .update_text_composition = NoteComposition};
  bool started_ = false;
  ZnField* first_ = nullptr;
  ZnField* second_ = nullptr;
  unsigned long window_ = 0;
  HWND handle_ = nullptr;
};

TEST_F(FieldWindowX11Test, CopyCutAndPasteBetweenTwoFieldsKeepTheBoldRun) {
  // The caret after "plain bold", then "bold" selected and copied.
  Click(290, 34);
  Keys({"shift+Left", "shift+Left", "shift+Left", "shift+Left"});
  int32_t start = 0, end = 0;
  ASSERT_TRUE(first_->GetSelectionRange(false, &start, &end, true, false));
  EXPECT_EQ(start, 6);
  EXPECT_EQ(end, 10);
  Keys({"ctrl+c"});
  // Pasted after "xyz" in the second field, still bold.
  Click(290, 94);
  Keys({"ctrl+v"});
  EXPECT_EQ(Text(second_), "xyzbold");
  EXPECT_EQ(Runs(second_), "xyz|bold*");
  EXPECT_EQ(Text(first_), "plain bold");
  // Cut from the second field: the text goes and comes back into the
  // first, at its start, bold.
  Keys({"shift+Left", "shift+Left", "shift+Left", "shift+Left", "ctrl+x"});
  EXPECT_EQ(Text(second_), "xyz");
  Click(23, 34);
  Keys({"Home", "ctrl+v"});
  EXPECT_EQ(Text(first_), "boldplain bold");
  EXPECT_EQ(Runs(first_), "bold*|plain |bold*");
}

TEST_F(FieldWindowX11Test, ACompositionIsUnderlinedUntilAClickOutsideCancelsIt) {
  // Into the second field before "xyz": the focus tells the input method
  // where to compose.
  g_composition_calls.clear();
  Click(23, 94);
  EXPECT_EQ(g_composition_calls, "move;");
  ASSERT_EQ(ZnField::From(Znfocusedfield.Get()), second_);
  // The input method composes "k", then "ka".
  second_->StartComposition();
  for (const char* composed : {"k", "ka"}) {
    ZnStringRef text = DesktopTestString(composed);
    second_->InsertText(text);
    ZnValueRelease(text);
  }
  Settle();
  EXPECT_EQ(Text(second_), "kaxyz");
  int32_t start = 0, end = 0;
  ASSERT_TRUE(second_->GetCompositionRange(&start, &end));
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 2);
  // Under "ka", inside the field's text rectangle.
  const int left = CharX(second_, 0) + 1, right = CharX(second_, 2) - 1;
  EXPECT_FALSE(SolidDarkRows(left, right, 80 + 3, 120 - 3).empty()) << "no underline under the composition";
  // A click after "xyz" is outside the composition: it ends, the input
  // method hears a cancel, the composed text stays without its line.
  Click(290, 94);
  EXPECT_FALSE(Zncomposition.composing);
  EXPECT_EQ(g_composition_calls, "move;cancel;");
  EXPECT_EQ(Text(second_), "kaxyz");
  EXPECT_TRUE(SolidDarkRows(left, right, 80 + 3, 120 - 3).empty()) << "the underline stayed";
}

TEST_F(FieldWindowX11Test, ACommitAfterPaintsBetweenPreeditStepsGoesWhereTheCompositionWas) {
  // After "xyz" in the second field; the window paints after every step.
  Click(290, 94);
  ASSERT_EQ(ZnField::From(Znfocusedfield.Get()), second_);
  ZnX11PreeditStart(handle_);
  Settle();
  Preedit("k", 0);
  Settle();
  Preedit("ka", 1);
  Settle();
  EXPECT_EQ(Text(second_), "xyzka");
  ASSERT_TRUE(ZnX11PreeditCommit(handle_, "KA", 2));
  Settle();
  ZnX11PreeditDone(handle_);
  Settle();
  EXPECT_EQ(Text(second_), "xyzKA");
  EXPECT_FALSE(Zncomposition.composing);
}

TEST_F(FieldWindowX11Test, ACommitLongerThanTheLookupBufferArrivesWhole) {
  Click(290, 94);
  ASSERT_EQ(ZnField::From(Znfocusedfield.Get()), second_);
  Keys({"Multi_key", "a", "b"});
  const std::u16string expected = u"xyzThe quick brown fox jumps over the lazy dog \u00e9\u00e8 and then, once again";
  EXPECT_EQ(Units(second_), expected);
}

TEST_F(FieldWindowX11Test, ACancelledCompositionIsDroppedByTheWindowsInputContext) {
  Click(290, 94);
  ZnX11PreeditStart(handle_);
  Preedit("ka", 0);
  Settle();
  EXPECT_EQ(Text(second_), "xyzka");
  // What the field's end of a composition asks of the screen.
  Znscreen->CancelComposition(g_stack->GetWindow());
  EXPECT_FALSE(ZnX11PreeditComposing(handle_));
  HIMC context = ImmGetContext(handle_);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
  ImmReleaseContext(handle_, context);
  // Typing goes on as usual in the reset context.
  Keys({"q"});
  EXPECT_EQ(Text(second_), "xyzkaq");
}

}  // namespace
