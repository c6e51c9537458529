// The X input method's pre-editing callbacks, called as the input method
// would, against a window of the offscreen desktop: each keeps the
// window's input context (composition, cursor, result) and posts the
// input-method message that the window procedure takes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "user/x11_preedit.h"
#include "winapi/desktop.h"
#include "winapi/imm.h"
#include "winapi/user.h"

namespace {

// Adds nothing to the default handling: the tests judge the messages by reading the queue through
// Take, without dispatching them here.
LRESULT CALLBACK_Quiet(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}

// One queued message without its wParam. The defaulted equality lets whole vectors be compared, so
// a missing, extra or reordered message fails a test.
struct Posted {
  UINT message;
  LPARAM lParam;
  bool operator==(const Posted&) const = default;
};

class X11PreeditTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(ZnDesktopOpenOffscreen());
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &CALLBACK_Quiet;
    window_class.lpszClassName = u"Composer";
    ASSERT_NE(RegisterClassExW(&window_class), 0);
    window_ = CreateWindowExW(0, u"Composer", u"Compose", WS_OVERLAPPEDWINDOW, 10, 10, 200, 100, nullptr, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    // Empties the queue of anything creation left in it, so a test's first Take returns only what
    // the test caused.
    Take();
  }
  void TearDown() override {
    // The pre-edit state is keyed by the window, so it is dropped while the handle still names a
    // window.
    ZnX11PreeditForget(window_);
    DestroyWindow(window_);
    ZnDesktopClose();
  }

  // The input-method messages posted since the last call.
  std::vector<Posted> Take() {
    std::vector<Posted> posted;
    MSG message;
    // The filter is a range of message numbers. Start, end and composition are consecutive in that
    // order, so the range from start to composition takes in WM_IME_ENDCOMPOSITION as well.
    while (PeekMessageW(&message, window_, WM_IME_STARTCOMPOSITION, WM_IME_COMPOSITION, PM_REMOVE))
      posted.push_back({message.message, message.lParam});
    return posted;
  }

  // Asks for the size first, then for the text. The size is in bytes, so two UTF-16 units report
  // 4. A zero or negative answer gives an empty string, so an expected u"" does not tell an empty
  // string from an error.
  std::u16string String(DWORD index) {
    HIMC context = ImmGetContext(window_);
    const LONG size = ImmGetCompositionStringW(context, index, nullptr, 0);
    std::u16string units(size > 0 ? static_cast<size_t>(size) / 2 : 0, u'\0');
    if (size > 0) ImmGetCompositionStringW(context, index, units.data(), static_cast<DWORD>(size));
    ImmReleaseContext(window_, context);
    return units;
  }
  LONG Cursor() {
    HIMC context = ImmGetContext(window_);
    // For GCS_CURSORPOS the return value is the position itself and no buffer is filled. It counts
    // UTF-16 units, while the caret handed to Draw counts characters.
    const LONG cursor = ImmGetCompositionStringW(context, GCS_CURSORPOS, nullptr, 0);
    ImmReleaseContext(window_, context);
    return cursor;
  }

  // Plays the input method's part: replaces length characters from first with text and puts the
  // caret at caret, all counted in characters. A null text only deletes.
  void Draw(int caret, int first, int length, const char* text) {
    XIMText ximtext = {};
    ximtext.string.multi_byte = const_cast<char*>(text);
    ximtext.encoding_is_wchar = False;
    // The length counts characters: count them from the UTF-8.
    size_t characters = 0;
    // Bytes of the form 10xxxxxx continue a character and are skipped: "\xe3\x81\x8b" counts 1. A
    // stray "\xff" counts 1 too, as 0xFF & 0xC0 is 0xC0.
    for (const char* c = text; c != nullptr && *c != 0; ++c)
      if ((static_cast<unsigned char>(*c) & 0xC0) != 0x80) ++characters;
    ximtext.length = static_cast<unsigned short>(characters);
    XIMPreeditDrawCallbackStruct draw = {caret, first, length, text == nullptr ? nullptr : &ximtext};
    ZnX11PreeditDrawCallback(nullptr, reinterpret_cast<XPointer>(window_), reinterpret_cast<XPointer>(&draw));
  }

  HWND window_ = nullptr;
};

// The lParam of a change to the composed text: text and cursor are announced together in one
// message.
constexpr LPARAM kComposed = GCS_COMPSTR | GCS_CURSORPOS;

TEST_F(X11PreeditTest, AStartedCompositionIsDrawnAndEnded) {
  // In the XIM protocol the start callback returns the longest pre-edit text the client takes; -1
  // means no limit.
  EXPECT_EQ(ZnX11PreeditStartCallback(nullptr, reinterpret_cast<XPointer>(window_), nullptr), -1);
  EXPECT_TRUE(ZnX11PreeditComposing(window_));
  Draw(2, 0, 0, "ka");
  EXPECT_EQ(String(GCS_COMPSTR), u"ka");
  EXPECT_EQ(Cursor(), 2);
  // "ka" becomes "\u304b" (one character, three UTF-8 bytes).
  Draw(1, 0, 2, "\xe3\x81\x8b");
  EXPECT_EQ(String(GCS_COMPSTR), u"\u304b");
  EXPECT_EQ(Cursor(), 1);
  // A character outside the basic plane takes two units; the cursor after it counts both.
  Draw(2, 1, 0, "\xf0\x9f\x98\x80");
  EXPECT_EQ(String(GCS_COMPSTR), u"\u304b\U0001F600");
  EXPECT_EQ(Cursor(), 3);
  // A deletion: no text.
  Draw(1, 1, 1, nullptr);
  EXPECT_EQ(String(GCS_COMPSTR), u"\u304b");
  ZnX11PreeditDoneCallback(nullptr, reinterpret_cast<XPointer>(window_), nullptr);
  EXPECT_FALSE(ZnX11PreeditComposing(window_));
  EXPECT_EQ(String(GCS_COMPSTR), u"");
  EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_STARTCOMPOSITION, 0},
                                         {WM_IME_COMPOSITION, kComposed},
                                         {WM_IME_COMPOSITION, kComposed},
                                         {WM_IME_COMPOSITION, kComposed},
                                         {WM_IME_COMPOSITION, kComposed},
                                         {WM_IME_COMPOSITION, kComposed},
                                         {WM_IME_ENDCOMPOSITION, 0}}));
}

TEST_F(X11PreeditTest, ChangesOutsideTheTextAreCutToIt) {
  ZnX11PreeditStart(window_);
  // The text is still empty, so first 5 and length 40 both shrink to 0 and "abc" is simply
  // inserted. Caret 99 then stops at its end, 3.
  Draw(99, 5, 40, "abc");
  EXPECT_EQ(String(GCS_COMPSTR), u"abc");
  EXPECT_EQ(Cursor(), 3);
  // Negative first and length count as 0, so nothing is replaced and "d" goes in front; caret -4
  // becomes 0.
  Draw(-4, -1, -1, "d");
  EXPECT_EQ(String(GCS_COMPSTR), u"dabc");
  EXPECT_EQ(Cursor(), 0);
  // Bad UTF-8 stands as U+FFFD.
  Draw(0, 0, 4, "\xff");
  EXPECT_EQ(String(GCS_COMPSTR), u"\uFFFD");
}

TEST_F(X11PreeditTest, TheCaretMovesInsideTheComposedText) {
  ZnX11PreeditStart(window_);
  Draw(3, 0, 0, "abc");
  Take();
  struct Case {
    XIMCaretDirection direction;
    int position;
    int expected;
  };
  // The cases share one composition, so their order matters: each starts from the cursor the one
  // before left. From 3 it goes 2, 1, 2, 0, 0, 3, 3, 1, 3. The position passed in counts only for
  // XIMAbsolutePosition, where 9 is cut to 3.
  const Case cases[] = {{XIMBackwardChar, 0, 2}, {XIMBackwardChar, 0, 1}, {XIMForwardChar, 0, 2},
                        {XIMLineStart, 0, 0},    {XIMBackwardChar, 0, 0}, {XIMLineEnd, 0, 3},
                        {XIMForwardChar, 0, 3},  {XIMAbsolutePosition, 1, 1}, {XIMAbsolutePosition, 9, 3}};
  for (const Case& c : cases) {
    XIMPreeditCaretCallbackStruct caret = {c.position, c.direction, XIMIsPrimary};
    ZnX11PreeditCaretCallback(nullptr, reinterpret_cast<XPointer>(window_), reinterpret_cast<XPointer>(&caret));
    // The position field goes both ways: the callback writes the new caret back for the input
    // method to read.
    EXPECT_EQ(caret.position, c.expected) << c.direction;
    EXPECT_EQ(Cursor(), c.expected) << c.direction;
    // One message is expected even where the caret stays put, as with a step back from 0. The text
    // flag is absent because the text did not change.
    EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_COMPOSITION, GCS_CURSORPOS}}));
  }
}

TEST_F(X11PreeditTest, TextCommittedWhileComposingIsTheResult) {
  // Not composing: ordinary typing.
  EXPECT_FALSE(ZnX11PreeditCommit(window_, "x", 1));
  EXPECT_TRUE(Take().empty());
  ZnX11PreeditStart(window_);
  Draw(2, 0, 0, "ni");
  Take();
  // True tells the caller that the text was taken as a composition result, so it is not to be
  // typed as ordinary keys too.
  EXPECT_TRUE(ZnX11PreeditCommit(window_, "\xe6\x97\xa5", 3));
  EXPECT_EQ(String(GCS_RESULTSTR), u"\u65e5");
  EXPECT_EQ(String(GCS_COMPSTR), u"");
  // One message carries both the result and the emptied composition, so the window procedure never
  // finds the text in both places.
  EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_COMPOSITION, GCS_RESULTSTR | kComposed}}));
  // Done after the commit: nothing left composed, only the end.
  ZnX11PreeditDone(window_);
  EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_ENDCOMPOSITION, 0}}));
  // String and Cursor release each context they get, so a count above zero would mean an
  // unbalanced ImmGetContext somewhere in this test's path.
  EXPECT_EQ(ZnImmOutstandingContexts(), 0u);
}

TEST_F(X11PreeditTest, ALongCommitWithoutACompositionIsPostedAsTheResult) {
  // Null text, zero length and a null window are each refused, and none may leave a message
  // behind.
  EXPECT_FALSE(ZnX11PreeditPostResult(window_, nullptr, 4));
  EXPECT_FALSE(ZnX11PreeditPostResult(window_, "x", 0));
  EXPECT_FALSE(ZnX11PreeditPostResult(nullptr, "x", 1));
  EXPECT_TRUE(Take().empty());
  // 100 characters, two of them outside the basic plane.
  std::string utf8 = "\xf0\x9f\x98\x80";
  std::u16string units = u"\U0001F600";
  // 98 letters between two characters of four bytes each make 106 bytes of UTF-8 but 102 UTF-16
  // units, so a size taken from the wrong count would cut or pad the result.
  for (int i = 0; i < 98; ++i) {
    utf8 += char('a' + i % 26);
    units += char16_t(u'a' + i % 26);
  }
  utf8 += "\xf0\x9f\x98\x81";
  units += u"\U0001F601";
  EXPECT_TRUE(ZnX11PreeditPostResult(window_, utf8.data(), utf8.size()));
  EXPECT_FALSE(ZnX11PreeditComposing(window_));
  EXPECT_EQ(String(GCS_RESULTSTR), units);
  EXPECT_EQ(String(GCS_COMPSTR), u"");
  EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_COMPOSITION, GCS_RESULTSTR | kComposed}}));
  // While composing, the composed text gives way to it.
  ZnX11PreeditStart(window_);
  Draw(2, 0, 0, "ni");
  Take();
  EXPECT_TRUE(ZnX11PreeditPostResult(window_, "\xe6\x97\xa5", 3));
  EXPECT_EQ(String(GCS_RESULTSTR), u"\u65e5");
  EXPECT_EQ(String(GCS_COMPSTR), u"");
  // The result is posted without an end message: the composition opened above is not closed by it.
  EXPECT_EQ(Take(), (std::vector<Posted>{{WM_IME_COMPOSITION, GCS_RESULTSTR | kComposed}}));
}

}  // namespace
