// The common dialogs' filters, where a file dialog starts, the custom
// colours, and, on the offscreen desktop (no display), that the screen
// offers no system dialogs, that the dialogs answer "Cancel" at once and
// that GTK is never loaded.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "windows/common_dialogs.h"
#include "windows/win32_screen.h"
#include "winapi/common_dialogs.h"
#include "winapi/desktop.h"

namespace {

// Checks the filter, path and colour helpers by value, and the dialogs by what they answer without
// a display. A filter is one UTF-16 string of descriptions and patterns in turn, each ended by a
// NUL; some functions build it and others read it back. Nuls takes a count because a plain literal
// would stop at its first NUL. The custom colours and the offscreen switch outlive a single test,
// so the tests that set them also reset them.
std::u16string Nuls(const char16_t* text, size_t count) { return std::u16string(text, count); }

std::u16string Chars(ZnStringRef string) {
  std::u16string chars(ZnStringGetLength(string), u'\0');
  if (!chars.empty()) ZnStringGetChars(string, 0, static_cast<uint32_t>(chars.size()), chars.data());
  return chars;
}

ZnStringRef String(const std::u16string& chars) {
  ZnStringRef string = nullptr;
  EXPECT_TRUE(ZnStringCreateWithChars(chars.data(), static_cast<uint32_t>(chars.size()), &string));
  return string;
}

// Widens byte by byte, which is right for ASCII alone, as the temporary folder's name is.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

TEST(CommonDialogsFilterTest, AFilterTextGivesItsPairs) {
  struct Case {
    const char* name;
    std::u16string text;
    std::u16string filter;
  } cases[] = {
      {"empty", u"", Nuls(u"All Files (*.*)\0*.*\0", 20)},
      {"a single pattern is its own description", u"*.txt", Nuls(u"*.txt\0*.txt\0", 12)},
      {"a description and a pattern", u"Text,*.txt", Nuls(u"Text\0*.txt\0", 11)},
      {"two lines give two pairs", u"Text,*.txt\nPictures,*.png;*.jpg",
       Nuls(u"Text\0*.txt\0Pictures\0*.png;*.jpg\0", 32)},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnWin32FilterFromText(c.text), c.filter) << c.name;
  // 15 characters, a NUL, 3 characters and a NUL make 20: this default has no second NUL at its
  // end, unlike the 15-unit default for an empty type list.
  EXPECT_EQ(ZnWin32FilterFromText(u"").size(), 20u);
}

TEST(CommonDialogsFilterTest, ATypeListGivesItsPairs) {
  struct Case {
    const char* name;
    std::vector<std::u16string> types;
    std::u16string filter;
  } cases[] = {
      {"no type", {}, Nuls(u"All Files\0*.*\0\0", 15)},
      {"only empty types", {u""}, Nuls(u"All Files\0*.*\0\0", 15)},
      {"extensions joined by semicolons", {u"Pictures|png,jpg"}, Nuls(u"Pictures\0*.png;*.jpg\0", 21)},
      {"an empty extension list is every file", {u"Any|"}, Nuls(u"Any\0*.*\0", 8)},
      {"a description alone is every file", {u"Any"}, Nuls(u"Any\0*.*\0", 8)},
      {"two types, an empty one skipped",
       {u"Text|txt", u"", u"Pictures|png,jpg"},
       Nuls(u"Text\0*.txt\0Pictures\0*.png;*.jpg\0", 32)},
  };
  for (const Case& c : cases) EXPECT_EQ(ZnWin32FilterFromTypes(c.types), c.filter) << c.name;
}

TEST(CommonDialogsFilterTest, TheFiltersStringsPairUpAndADanglingNameHasNoPattern) {
  using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;
  EXPECT_EQ(ZnWin32FilterPairs(ZnWin32FilterFromText(u"")), (Pairs{{u"All Files (*.*)", u"*.*"}}));
  EXPECT_EQ(ZnWin32FilterPairs(Nuls(u"Text\0*.txt\0Pictures\0*.png;*.jpg\0", 32)),
            (Pairs{{u"Text", u"*.txt"}, {u"Pictures", u"*.png;*.jpg"}}));
  // "Text,*.txt,Odd" makes three strings.
  EXPECT_EQ(ZnWin32FilterPairs(ZnWin32FilterFromText(u"Text,*.txt,Odd")),
            (Pairs{{u"Text", u"*.txt"}, {u"Odd", u""}}));
  // Nothing after the double NUL counts.
  EXPECT_EQ(ZnWin32FilterPairs(Nuls(u"A\0*.a\0\0B\0*.b\0", 13)), (Pairs{{u"A", u"*.a"}}));
  EXPECT_TRUE(ZnWin32FilterPairs(std::u16string()).empty());
}

TEST(CommonDialogsFilterTest, TheChosenTypeIsItsDescription) {
  const std::u16string filter = ZnWin32FilterFromTypes({u"Text|txt", u"Pictures|png,jpg"});
  EXPECT_EQ(ZnWin32FilterTypeDescription(filter, 1), u"Text");
  EXPECT_EQ(ZnWin32FilterTypeDescription(filter, 2), u"Pictures");
  // Types count from 1, so with two pairs 0, 3 and a number far past the end all give an empty
  // string.
  EXPECT_EQ(ZnWin32FilterTypeDescription(filter, 3), u"");
  EXPECT_EQ(ZnWin32FilterTypeDescription(filter, 0), u"");
  EXPECT_EQ(ZnWin32FilterTypeDescription(filter, 4000000000u), u"");
}

class CommonDialogsPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the final name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kestrova-dialogs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
  }
  // rmdir removes only an empty folder, so a test that creates a file in it must delete that file
  // first.
  void TearDown() override { rmdir(folder_.c_str()); }
  std::string folder_;
};

TEST_F(CommonDialogsPathTest, TheInitialPathGivesTheFolderAndTheFileNameByWhatExists) {
  const std::u16string folder = Wide(folder_);
  // A path that is itself a folder is the start folder. Otherwise the part before the last slash
  // counts only if it exists, and the name after it is kept only for saving: /missing/new.txt
  // gives no folder but still "new.txt" on save, and nothing on open. The root stays "/" instead
  // of becoming empty.
  struct Case {
    const char* name;
    std::u16string path;
    bool save;
    std::u16string folder;
    std::u16string file_name;
  } cases[] = {
      {"an existing folder, open", folder, false, folder, u""},
      {"an existing folder, save", folder, true, folder, u""},
      {"a file in an existing folder, save", folder + u"/new.txt", true, folder, u"new.txt"},
      {"a file in an existing folder, open", folder + u"/new.txt", false, folder, u""},
      {"a file in a missing folder, save: the name alone", folder + u"/missing/new.txt", true, u"", u"new.txt"},
      {"a file in a missing folder, open: nothing", folder + u"/missing/new.txt", false, u"", u""},
      {"a bare name, save", u"new.txt", true, u"", u"new.txt"},
      {"a bare name, open", u"new.txt", false, u"", u""},
      {"a slash at the end, save", folder + u"/missing/", true, u"", u""},
      {"a file at the top of the tree", u"/kestrova-no-such-file.txt", true, u"/", u"kestrova-no-such-file.txt"},
      {"nothing", u"", true, u"", u""},
  };
  for (const Case& c : cases) {
    // Both outputs start as "x", so an expected empty string passes only if the function really
    // clears it.
    std::u16string start_folder = u"x";
    std::u16string file_name = u"x";
    ZnWin32SplitInitialPath(c.path, c.save, &start_folder, &file_name);
    EXPECT_EQ(start_folder, c.folder) << c.name;
    EXPECT_EQ(file_name, c.file_name) << c.name;
  }
}

TEST(CommonDialogsColorTest, TheCustomColoursKeepTheHighBytesForTheWholeRun) {
  ZnColor colors[16] = {};
  for (int i = 0; i < 16; ++i)
    colors[i] = ZnColor{static_cast<uint16_t>(i * 0x1000 + 0xFF), static_cast<uint16_t>(0x8000 + i), 0xFFFF, 0};
  ZnWin32SetCustomColors(colors);
  ZnColor read[16] = {};
  ZnWin32GetCustomColors(read);
  // Only the high byte of each 16-bit channel is kept, and it is read back without being scaled
  // up: for i = 3, red goes in as 0x30FF and comes out as 0x30.
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(read[i].red, static_cast<uint16_t>((i * 0x1000) >> 8)) << i;
    EXPECT_EQ(read[i].green, 0x80) << i;
    EXPECT_EQ(read[i].blue, 0xFF) << i;
  }
  // The colours belong to the process and not to this test, so black is stored to leave no trace
  // for later tests.
  const ZnColor black[16] = {};
  ZnWin32SetCustomColors(black);
  ZnWin32GetCustomColors(read);
  EXPECT_EQ(read[15].red + read[15].green + read[15].blue, 0);
}

// On the offscreen desktop there is no display for GTK: the screen has no
// system dialogs (the dialog stacks serve), and a dialog asked for anyway
// ends at once as cancelled, without GTK ever being loaded.
class CommonDialogsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The switch has to be set before Open; TearDown clears it only after the screen and the
    // desktop are closed.
    ZnWin32Screen::UseOffscreenDesktop(true);
    ASSERT_TRUE(screen_.Open());
  }
  void TearDown() override {
    screen_.Close(true);
    ZnDesktopClose();
    ZnWin32Screen::UseOffscreenDesktop(false);
  }
  ZnWin32Screen screen_;
};

TEST_F(CommonDialogsScreenTest, WithoutADisplayThereAreNoSystemDialogsAndEachAnswersCancel) {
  // Feature 0 holds even here, which shows that the refusals below do not come from a screen that
  // denies everything.
  EXPECT_TRUE(screen_.HasFeature(0));
  for (uint32_t feature : {1u, 2u, 3u}) EXPECT_FALSE(screen_.HasFeature(feature)) << feature;
  EXPECT_FALSE(screen_.HasFeature(5));
  EXPECT_FALSE(ZnCommonDialogsAvailable());
  std::string failure;
  EXPECT_FALSE(ZnCommonDialogsLoad(&failure));
  EXPECT_EQ(failure, "no X11 desktop");

  ZnStringRef prompt = String(u"Pick");
  ZnStringRef filter = String(u"Text,*.txt");
  ZnStringRef value = nullptr;
  ZnStringRef result = nullptr;
  EXPECT_EQ(ZnWin32AnswerFile(nullptr, prompt, filter, nullptr, 0, &value, &result),
            static_cast<uint32_t>(kZnDialogFailed));
  EXPECT_EQ(value, nullptr);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Chars(result), u"Cancel");
  ZnValueRelease(result);
  // Cleared after the release so that the next null check sees a string from the next call and not
  // the old pointer.
  result = nullptr;
  EXPECT_NE(ZnWin32AnswerFolder(nullptr, prompt, nullptr, 0, &value, &result), 0u);
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(Chars(result), u"Cancel");
  ZnValueRelease(result);
  result = nullptr;
  EXPECT_NE(ZnWin32AskFile(nullptr, prompt, nullptr, nullptr, 0, &value, &result), 0u);
  ZnValueRelease(result);
  EXPECT_EQ(value, nullptr);

  ZnColor color = {0x1234, 0x5678, 0x9ABC, 0};
  // The flag starts true and the colour holds distinct values, so the checks show that a cancelled
  // dialog writes false and leaves the colour alone, without copying in the initial red. The
  // return value is true all the same: the choice has to be read from the flag.
  bool chosen = true;
  EXPECT_TRUE(ZnWin32AnswerColor(nullptr, ZnColor{65535, 0, 0, 0}, 0, &chosen, &color));
  EXPECT_FALSE(chosen);
  EXPECT_EQ(color.red, 0x1234);
  EXPECT_EQ(color.blue, 0x9ABC);

  // RTLD_NOLOAD loads nothing and gives a handle only for a library already in the process. The
  // check must stay after the dialog calls, or it could not tell whether one of them brought GTK
  // in.
  EXPECT_EQ(dlopen("libgtk-3.so.0", RTLD_NOW | RTLD_NOLOAD), nullptr) << "GTK was loaded";
  ZnValueRelease(prompt);
  ZnValueRelease(filter);
}

}  // namespace
