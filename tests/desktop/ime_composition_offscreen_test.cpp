// Input-method compositions in a stack window on the offscreen desktop:
// the window's input context holds what the input method composes, and
// WM_IME_COMPOSITION shows it in the field being edited (underlined, with
// its cursor), inserts the committed result, and with inline input off
// leaves the result to the system, which gives it as WM_IME_CHAR key
// presses. The
// candidate windows open below the composed text.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "test_card_png.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "graphics/region.h"
#include "installer/mode_hooks.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "screen/window_surface.h"
#include "winapi/desktop.h"
#include "winapi/imm.h"
#include "windows/win32_screen.h"

extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so.1\n";
}

namespace {

const char kStack[] = R"(script "Compose"
on preOpenStack
  set the lookAndFeel to "Motif"
  set the rect of this stack to 40,40,340,240
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create field "Text"
  set the rect of it to 20,20,220,120
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the backColor of it to "255,255,255"
  set the foreColor of it to "0,0,0"
  set the threeD of it to false
  set the text of it to "Hello world"
end preOpenStack
on focusOther
  create field "Other"
  set the rect of it to 20,130,220,160
  set the text of it to "other"
  select after char 5 of it
end focusOther
on goSecond
  create card "Second"
end goSecond
on goFirst
  go to card 1
end goFirst
on deleteText
  delete field "Text"
end deleteText
on keyDown pKey
  global gTyped
  put pKey after gTyped
end keyDown
on reportTyped
  global gTyped
  set the text of field "Text" to gTyped
end reportTyped
on typeSame
  set the text of field "Text" to "Hellommm world"
end typeSame
on restoreText
  set the text of field "Text" to "Hello world"
  select after char 5 of field "Text"
end restoreText
on editField
  select after char 5 of field "Text"
end editField
on fillLines
  repeat with i = 1 to 12
    put "line" && i & return after tLines
  end repeat
  set the text of field "Text" to tLines & "last"
  select after char 3 of line 12 of field "Text"
end fillLines
on selectWorld
  select char 7 to 11 of field "Text"
end selectWorld
)";

// The windows whose input method was told to cancel its composition.
std::vector<HWND> g_cancelled;

void NoteCancel(HWND window) { g_cancelled.push_back(window); }

class ImeCompositionOffscreenTest : public StackWindowTest {
 protected:
  ImeCompositionOffscreenTest() : StackWindowTest("Compose", kStack) { keep_paint_records_ = true; }
  void SetUp() override {
    g_cancelled.clear();
    ZnImmSetCancelHandler(&NoteCancel);
    // The installer's own composition hook: a composition the field ends is
    // cancelled in the window's input method.
    project_.update_text_composition = ZnModeUpdateTextComposition;
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    window_ = g_stack->GetWindow()->Window();
    // The composition is the process's own: a test that left one open
    // must not leave it to the next.
    Zncomposition = ZnFieldComposition{};
    Znallowinlineinput = true;
    g_stack->GetCurrentCard()->SendMessage(ZnNAME("editField"));
    OffscreenTestSettle();
    ASSERT_EQ(Znfocusedfield.Get(), Field());
  }
  void TearDown() override {
    Znallowinlineinput = true;
    EXPECT_EQ(ZnImmOutstandingContexts(), 0u);
    StackWindowTest::TearDown();
    ZnImmSetCancelHandler(nullptr);
  }

  ZnField* Field() {
    return ZnField::From(ZnCard::From(g_stack->GetCurrentCard())->FindControlByName(kZnObjectTypeField, ZnNAME("Text"), 0));
  }

  std::u16string Text() {
    ZnStringRef text = nullptr;
    if (!Field()->ExportPlainText(0, 0, kZnTextNone, &text)) return u"<none>";
    std::u16string result;
    for (uint32_t i = 0; i < ZnStringGetLength(text); ++i) result += ZnStringGetCharAtIndex(text, i);
    ZnValueRelease(text);
    return result;
  }

  // What the card's keyDown handler heard (put into the field).
  std::u16string Typed() {
    g_stack->GetCurrentCard()->SendMessage(ZnNAME("reportTyped"));
    OffscreenTestSettle();
    return Text();
  }

  void Compose(const std::u16string& text, uint32_t cursor, LPARAM flags) {
    ZnImmSetComposition(window_, text.data(), text.size(), cursor);
    ASSERT_TRUE(PostMessageW(window_, WM_IME_COMPOSITION, 0, flags));
    OffscreenTestSettle();
  }

  void Commit(const std::u16string& text) {
    ZnImmSetResult(window_, text.data(), text.size());
    ZnImmSetComposition(window_, nullptr, 0, 0);
    ASSERT_TRUE(PostMessageW(window_, WM_IME_COMPOSITION, 0, GCS_RESULTSTR));
    OffscreenTestSettle();
  }

  std::vector<uint32_t> Paint(const char* card_name) {
    OffscreenTestSettle();
    const ZnRectangle& rect = g_stack->GetViewWindowRect();
    ZnGRegionRef region = nullptr;
    EXPECT_TRUE(ZnGRegionCreate(&region));
    EXPECT_TRUE(ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, rect.width, rect.height}));
    Znscreen->RedrawStackWindow(g_stack->GetWindow(), region, Znscreen->GetSystemPixelScale());
    ZnGRegionDestroy(region);
    OffscreenTestSettle();
    ZnWin32PaintRecord record;
    EXPECT_TRUE(ZnWin32GetPaintRecord(window_, &record));
    width_ = uint32_t(record.bounds.width);
    std::vector<uint32_t> pixels(record.pixels, record.pixels + size_t(record.bounds.width) * record.bounds.height);
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
    EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + card_name + ".png", pixels, width_,
                         uint32_t(record.bounds.height)));
    return pixels;
  }

  HWND window_ = nullptr;
  uint32_t width_ = 0;
};

TEST_F(ImeCompositionOffscreenTest, TheComposedTextStandsInTheFieldWithItsCursor) {
  PostMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  Compose(u"xyz", 2, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Text(), u"Helloxyz world");
  EXPECT_TRUE(Zncomposition.composing);
  EXPECT_EQ(Zncomposition.start, 5);
  EXPECT_EQ(Zncomposition.length, 3);
  EXPECT_EQ(Zncomposition.cursor, 2);
  int32_t start = 0, end = 0;
  EXPECT_TRUE(Field()->GetCompositionRange(&start, &end));
  EXPECT_EQ(start, 5);
  EXPECT_EQ(end, 8);
  // A longer composition takes the shorter one's place.
  Compose(u"xyzw", 4, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Text(), u"Helloxyzw world");
  EXPECT_EQ(Zncomposition.cursor, 4);
  // The cursor alone moves.
  ZnImmSetComposition(window_, u"xyzw", 4, 1);
  PostMessageW(window_, WM_IME_COMPOSITION, 0, GCS_CURSORPOS);
  OffscreenTestSettle();
  EXPECT_EQ(Zncomposition.cursor, 1);
  EXPECT_EQ(Text(), u"Helloxyzw world");
}

TEST_F(ImeCompositionOffscreenTest, TheComposedTextIsUnderlinedWhereTypedTextIsNot) {
  // The same text, typed: only the underline (and the caret) differ.
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("typeSame"));
  EXPECT_EQ(Text(), u"Hellommm world");
  const std::vector<uint32_t> typed = Paint("ime-typed");
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("restoreText"));
  OffscreenTestSettle();
  Compose(u"mmm", 3, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Text(), u"Hellommm world");
  const std::vector<uint32_t> composed = Paint("ime-composed");
  ASSERT_EQ(composed.size(), typed.size());
  int differing_rows = 0, widest = 0;
  for (size_t y = 0; y < composed.size() / width_; ++y) {
    int run = 0;
    for (uint32_t x = 0; x < width_; ++x) {
      // The caret is away from the composed text's bottom in both paints
      // only as a thin column; a horizontal run shows the underline.
      if (composed[y * width_ + x] != typed[y * width_ + x]) ++run;
    }
    if (run > 0) ++differing_rows;
    widest = std::max(widest, run);
  }
  EXPECT_GE(widest, 10) << "no underline below the composed text";
  EXPECT_LE(differing_rows, 20);
}

TEST_F(ImeCompositionOffscreenTest, TheResultEndsTheCompositionAndIsInserted) {
  PostMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  Compose(u"nihon", 5, GCS_COMPSTR | GCS_CURSORPOS);
  ASSERT_TRUE(Zncomposition.composing);
  Commit(u"\u65e5\u672c");
  PostMessageW(window_, WM_IME_ENDCOMPOSITION, 0, 0);
  OffscreenTestSettle();
  EXPECT_EQ(Text(), u"Hello\u65e5\u672c world");
  EXPECT_FALSE(Zncomposition.composing);
  // A result and the next composition in one message.
  Compose(u"ab", 1, GCS_COMPSTR | GCS_CURSORPOS);
  ZnImmSetResult(window_, u"A", 1);
  ZnImmSetComposition(window_, u"b", 1, 1);
  PostMessageW(window_, WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR | GCS_CURSORPOS);
  OffscreenTestSettle();
  EXPECT_EQ(Text(), u"Hello\u65e5\u672cAb world");
  EXPECT_TRUE(Zncomposition.composing);
  EXPECT_EQ(Zncomposition.length, 1);
  // An emptied composition takes its text away.
  Compose(u"", 0, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Text(), u"Hello\u65e5\u672cA world");
  EXPECT_FALSE(Zncomposition.composing);
}

TEST_F(ImeCompositionOffscreenTest, WithoutInlineInputTheSystemTypesTheResult) {
  Znallowinlineinput = false;
  PostMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  Compose(u"qq", 2, GCS_COMPSTR | GCS_CURSORPOS);
  // The composition stays with the input method.
  EXPECT_EQ(Text(), u"Hello world");
  EXPECT_FALSE(Zncomposition.composing);
  Commit(u"Q\u00e9");
  PostMessageW(window_, WM_IME_ENDCOMPOSITION, 0, 0);
  OffscreenTestSettle();
  // Each unit of the result comes as a typed character.
  EXPECT_EQ(Text(), u"Hello world");
  EXPECT_EQ(Typed(), u"Q\u00e9");
}

TEST_F(ImeCompositionOffscreenTest, TheCandidateWindowsOpenBelowTheComposedText) {
  Compose(u"kana", 4, GCS_COMPSTR | GCS_CURSORPOS);
  PostMessageW(window_, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1);
  OffscreenTestSettle();
  const ZnRectangle32 rect = Field()->GetCompositionRect();
  EXPECT_GT(rect.width, 0);
  EXPECT_GT(rect.height, 0);
  // Inside the field, at the composed text.
  EXPECT_GE(rect.x, 20);
  EXPECT_LT(rect.x, 220);
  EXPECT_GE(rect.y, 20);
  EXPECT_LT(rect.y, 120);
  for (DWORD index = 0; index < 4; ++index) {
    CANDIDATEFORM form = {};
    ASSERT_TRUE(ZnImmGetCandidateForm(window_, index, &form)) << index;
    EXPECT_EQ(form.dwIndex, index);
    EXPECT_EQ(form.dwStyle, CFS_CANDIDATEPOS);
    EXPECT_EQ(form.ptCurrentPos.x, rect.x);
    EXPECT_EQ(form.ptCurrentPos.y, rect.y + rect.height + 32);
  }
  PostMessageW(window_, WM_IME_NOTIFY, IMN_SETOPENSTATUS, 0);
  OffscreenTestSettle();
  COMPOSITIONFORM form = {};
  form.dwStyle = 0xFF;
  ASSERT_TRUE(ZnImmGetCompositionForm(window_, &form));
  EXPECT_EQ(form.dwStyle, CFS_DEFAULT);
}

}  // namespace

namespace {

TEST_F(ImeCompositionOffscreenTest, ACommitAfterAPaintGoesWhereTheCompositionIs) {
  PostMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  Compose(u"ab", 2, GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-paint-1");
  // The caret blinks off and on, and the window paints as the system asks.
  Field()->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  Field()->DeliverPendingMessage(ZnNAME("internal"), nullptr);
  InvalidateRect(window_, nullptr, false);
  UpdateWindow(window_);
  OffscreenTestSettle();
  Compose(u"abc", 1, GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-paint-2");
  InvalidateRect(window_, nullptr, false);
  UpdateWindow(window_);
  EXPECT_EQ(Text(), u"Helloabc world");
  Commit(u"XYZ");
  PostMessageW(window_, WM_IME_ENDCOMPOSITION, 0, 0);
  OffscreenTestSettle();
  EXPECT_EQ(Text(), u"HelloXYZ world");
}

TEST_F(ImeCompositionOffscreenTest, ACommitInAScrolledFieldGoesWhereTheCompositionIs) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("fillLines"));
  OffscreenTestSettle();
  Paint("ime-scrolled-0");
  Compose(u"ab", 2, GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-scrolled-1");
  Compose(u"abc", 3, GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-scrolled-2");
  Commit(u"Q");
  const std::u16string text = Text();
  EXPECT_EQ(text.substr(text.find(u"line 11")), u"line 11\nlinQe 12\nlast");
  EXPECT_EQ(text.substr(0, 14), u"line 1\nline 2\n");
}

TEST_F(ImeCompositionOffscreenTest, TheCompositionRectIsOnTheLineOfItsOffsetWhenTheComposedTextWraps) {
  // Wider than the field: the composed text wraps onto a second line.
  const std::u16string composed = u"abc def ghi jkl mno pqr stu vwx";
  Compose(composed, uint32_t(composed.size()), GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-wrapped");
  const int32_t length = int32_t(composed.size());
  ZnRectangle32 first = {}, last = {}, caret = {};
  ASSERT_TRUE(Field()->GetCompositionRect(0, &first));
  ASSERT_TRUE(Field()->GetCompositionRect(length, &last));
  ASSERT_TRUE(Field()->GetCompositionRect(-1, &caret));
  // The start on the first line after "Hello", the end a line lower.
  EXPECT_GT(first.x, 20);
  EXPECT_GE(last.y, first.y + first.height);
  EXPECT_EQ(caret.y, last.y);
  EXPECT_EQ(caret.x, last.x);
  EXPECT_EQ(caret.height, first.height);
  EXPECT_EQ(caret.width, 1);
  // Where the field shows its caret (which it grows by a pixel each way).
  EXPECT_EQ(Zncaret.primary.x, caret.x);
  EXPECT_EQ(Zncaret.primary.y, caret.y - 1);
  EXPECT_EQ(Zncaret.primary.height, caret.height + 2);
  // The candidate windows open below the last line of the composed text.
  PostMessageW(window_, WM_IME_NOTIFY, IMN_OPENCANDIDATE, 1);
  OffscreenTestSettle();
  CANDIDATEFORM form = {};
  ASSERT_TRUE(ZnImmGetCandidateForm(window_, 0, &form));
  EXPECT_EQ(form.ptCurrentPos.y, last.y + last.height + 32);
  EXPECT_EQ(form.ptCurrentPos.x, caret.x);
  // Past the composed text, and without a composition, there is none.
  ZnRectangle32 none = {};
  EXPECT_FALSE(Field()->GetCompositionRect(length + 1, &none));
  Commit(u"x");
  EXPECT_FALSE(Zncomposition.composing);
  EXPECT_FALSE(Field()->GetCompositionRect(-1, &none));
  EXPECT_FALSE(Field()->GetCompositionRect(0, &none));
}

// What ends the field's part in a composition midway: the composed text
// stays as typed text and the field composes no more.
TEST_F(ImeCompositionOffscreenTest, LosingTheFocusMidwayEndsTheCompositionKeepingItsText) {
  struct Case {
    const char* what;
    const char* handler;  // sent to the card; the window's focus goes when null
  };
  const Case cases[] = {
      {"another field takes the focus", "focusOther"},
      {"the window loses the focus", nullptr},
      {"the card goes", "goSecond"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The window holds the focus, the field the card's.
    SetFocus(window_);
    OffscreenTestSettle();
    g_stack->GetCurrentCard()->SendMessage(ZnNAME("editField"));
    OffscreenTestSettle();
    ASSERT_EQ(Znfocusedfield.Get(), Field());
    g_cancelled.clear();
    Compose(u"kan", 3, GCS_COMPSTR | GCS_CURSORPOS);
    ASSERT_TRUE(Zncomposition.composing);
    if (c.handler != nullptr) {
      g_stack->GetCurrentCard()->SendMessage(ZnNAME(c.handler));
    } else {
      SetFocus(nullptr);
    }
    OffscreenTestSettle();
    EXPECT_FALSE(Zncomposition.composing);
    EXPECT_EQ(Zncomposition.length, 0);
    // The window's input method was told, and composes nothing now.
    EXPECT_EQ(g_cancelled, std::vector<HWND>{window_});
    HIMC context = ImmGetContext(window_);
    EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
    ImmReleaseContext(window_, context);
    // A composition the input method goes on with no longer lands here.
    Compose(u"kana", 4, GCS_COMPSTR | GCS_CURSORPOS);
    g_stack->GetCurrentCard()->SendMessage(ZnNAME("goFirst"));
    OffscreenTestSettle();
    EXPECT_EQ(Text(), u"Hellokan world");
    // Whatever the input method composed meanwhile, in another field,
    // ends as the text is put back.
    g_stack->GetCurrentCard()->SendMessage(ZnNAME("restoreText"));
    OffscreenTestSettle();
    EXPECT_FALSE(Zncomposition.composing);
  }
}

TEST_F(ImeCompositionOffscreenTest, TheModeCancelsTheCompositionOfTheStacksWindowOnly) {
  Compose(u"kan", 3, GCS_COMPSTR | GCS_CURSORPOS);
  // Moving the composition window is nothing: the field shows the text.
  ZnModeUpdateTextComposition(g_stack, true, 10, 20);
  EXPECT_TRUE(g_cancelled.empty());
  ZnModeUpdateTextComposition(nullptr, false, 0, 0);
  EXPECT_TRUE(g_cancelled.empty());
  ZnModeUpdateTextComposition(g_stack, false, 0, 0);
  EXPECT_EQ(g_cancelled, std::vector<HWND>{window_});
  HIMC context = ImmGetContext(window_);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_COMPSTR, nullptr, 0), 0);
  EXPECT_EQ(ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0), 0);
  // Only the composition string's cancel is an action of the input method.
  EXPECT_FALSE(ImmNotifyIME(context, NI_COMPOSITIONSTR, 1, 0));
  EXPECT_FALSE(ImmNotifyIME(context, 0x11, CPS_CANCEL, 0));
  EXPECT_FALSE(ImmNotifyIME(nullptr, NI_COMPOSITIONSTR, CPS_CANCEL, 0));
  ImmReleaseContext(window_, context);
  EXPECT_EQ(g_cancelled.size(), 1u);
}

TEST_F(ImeCompositionOffscreenTest, ADeletedFieldLeavesNoComposition) {
  Compose(u"kan", 3, GCS_COMPSTR | GCS_CURSORPOS);
  ASSERT_TRUE(Zncomposition.composing);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("deleteText"));
  OffscreenTestSettle();
  EXPECT_FALSE(Zncomposition.composing);
}

TEST_F(ImeCompositionOffscreenTest, ShutdownEndsAComposition) {
  Compose(u"kan", 3, GCS_COMPSTR | GCS_CURSORPOS);
  ASSERT_TRUE(Zncomposition.composing);
  StopEngine();
  EXPECT_FALSE(Zncomposition.composing);
  EXPECT_EQ(Zncomposition.length, 0);
  EXPECT_EQ(Zncomposition.start, 0);
}

TEST_F(ImeCompositionOffscreenTest, ACompositionOverASelectionTakesItsPlaceOnceAcrossPaints) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("selectWorld"));
  OffscreenTestSettle();
  Paint("ime-selection-0");
  PostMessageW(window_, WM_IME_STARTCOMPOSITION, 0, 0);
  Compose(u"a", 1, GCS_COMPSTR | GCS_CURSORPOS);
  EXPECT_EQ(Text(), u"Hello a");
  Paint("ime-selection-1");
  Compose(u"ab", 2, GCS_COMPSTR | GCS_CURSORPOS);
  Paint("ime-selection-2");
  EXPECT_EQ(Text(), u"Hello ab");
  ZnImmSetResult(window_, u"AB", 2);
  ZnImmSetComposition(window_, nullptr, 0, 0);
  PostMessageW(window_, WM_IME_COMPOSITION, 0, GCS_RESULTSTR | GCS_COMPSTR | GCS_CURSORPOS);
  OffscreenTestSettle();
  EXPECT_EQ(Text(), u"Hello AB");
}

}  // namespace
