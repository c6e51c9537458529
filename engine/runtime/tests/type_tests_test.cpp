// The tests behind "is a", "is strictly", "is within", "is among" and
// "there is": each on the values the edge cases name, and "there is" on
// real files and folders made for the test.
#include "runtime/strings_search.h"
#include "runtime/strings_unicode.h"
#include "runtime/type_tests.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "engine/date_time.h"
#include "engine/engine_globals.h"
#include "runtime/files_ops.h"
#include "runtime_test_support.h"
#include "script/secure_mode.h"
#include "test_values.h"

namespace {

using ValueTest = void (*)(ZnExecContext&, ZnValueRef, bool*);

// Runs one value test at a time on the fixture's context. Is() also expects a normal status, so a
// test that raises an error is reported even when its answer is the expected one.
class TypeTestsTest : public RuntimeTest {
 protected:
  bool Is(ValueTest test, ZnValueRef value) {
    bool result = false;
    test(context, value, &result);
    EXPECT_EQ(context.status, kZnExecStatusNormal);
    return result;
  }
  bool IsText(ValueTest test, const char* text) {
    Held value(MakeString(text));
    return Is(test, value.get());
  }
};

TEST_F(TypeTestsTest, PointsRectanglesAndColors) {
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsAPoint, "1,2"));
  EXPECT_FALSE(IsText(ZnGraphicsEvalIsAPoint, "1,2,3"));
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsNotAPoint, "x,y"));
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsARectangle, "1,2,3,4"));
  EXPECT_FALSE(IsText(ZnGraphicsEvalIsARectangle, "1,2,3"));
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsNotARectangle, ""));
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsAColor, "0,128,255"));
  EXPECT_TRUE(IsText(ZnGraphicsEvalIsAColor, "#00FF00"));
  EXPECT_FALSE(IsText(ZnGraphicsEvalIsAColor, "no colour at all"));
  // An array has no text form: it is none of them, and no error.
  EXPECT_FALSE(Is(ZnGraphicsEvalIsAPoint, kZnEmptyArray));
}

TEST_F(TypeTestsTest, WithinTakesTheRightAndBottomEdgesOut) {
  const ZnRectangle rectangle = ZnRectangleSet(0, 0, 10, 10);
  struct Case {
    int16_t x, y;
    bool within;
  };
  // With edges at 0 and 10 the last point inside is 9,9. The point 5,10 tries the bottom edge
  // alone, where 10,10 lies on both edges and could not tell which one shut it out.
  for (const Case& c : {Case{9, 9, true}, Case{10, 10, false}, Case{0, 0, true}, Case{-1, 5, false},
                        Case{5, 10, false}}) {
    bool within = false, not_within = false;
    ZnGraphicsEvalIsWithin(context, ZnPoint{c.x, c.y}, rectangle, &within);
    ZnGraphicsEvalIsNotWithin(context, ZnPoint{c.x, c.y}, rectangle, &not_within);
    EXPECT_EQ(within, c.within) << c.x << "," << c.y;
    EXPECT_NE(within, not_within);
  }
}

// No conversion takes place here: the text "1" is a string and no integer, the integer 1 is no
// real, and the text "true" is no boolean.
TEST_F(TypeTestsTest, StrictTestsLookAtTheValuesOwnType) {
  Held one(MakeString("1"));
  Held integer;
  ASSERT_TRUE(ZnNumberCreateWithInteger(1, integer.out()));
  Held real;
  ASSERT_TRUE(ZnNumberCreateWithReal(1.5, real.out()));
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes("ab", 2, data.out()));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyAString, one.get()));
  EXPECT_FALSE(Is(ZnEngineEvalIsStrictlyAnInteger, one.get()));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyAString, ZnNAME("a name")));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyAnInteger, integer.get()));
  EXPECT_FALSE(Is(ZnEngineEvalIsStrictlyAReal, integer.get()));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyAReal, real.get()));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyABoolean, kZnTrue));
  EXPECT_TRUE(Is(ZnEngineEvalIsNotStrictlyABoolean, ZnSTR("true")));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyABinaryString, data.get()));
  // The strict test accepts an array without elements, unlike ZnArraysEvalIsAnArray, which answers
  // false for the same value.
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyAnArray, kZnEmptyArray));
  EXPECT_TRUE(Is(ZnEngineEvalIsStrictlyNothing, kZnNull));
  EXPECT_TRUE(Is(ZnEngineEvalIsNotStrictlyNothing, kZnEmptyString));
}

TEST_F(TypeTestsTest, NumbersArraysAsciiAndDates) {
  EXPECT_TRUE(IsText(ZnMathEvalIsANumber, " 12.5"));
  EXPECT_FALSE(IsText(ZnMathEvalIsANumber, ""));
  // The value counts, not the spelling: 12.0 is whole and so an integer, 12.5 is not.
  EXPECT_TRUE(IsText(ZnMathEvalIsAnInteger, "12.0"));
  EXPECT_FALSE(IsText(ZnMathEvalIsAnInteger, "12.5"));
  EXPECT_TRUE(IsText(ZnMathEvalIsNotAnInteger, "twelve"));
  // An empty array is no array.
  EXPECT_FALSE(Is(ZnArraysEvalIsAnArray, kZnEmptyArray));
  EXPECT_TRUE(IsText(ZnStringsEvalIsAscii, "plain"));
  EXPECT_FALSE(IsText(ZnStringsEvalIsAscii, ""));
  EXPECT_FALSE(Is(ZnStringsEvalIsAscii, kZnEmptyArray));
  Held accented(MakeUnicodeString(u"caf\u00e9"));
  EXPECT_FALSE(Is(ZnStringsEvalIsAscii, accented.get()));
  // Dates need the date names; without them nothing is a date.
  EXPECT_FALSE(IsText(ZnDateTimeEvalIsADate, "1/1/2020"));
  // The check before this line relies on the date names not being loaded yet, and ZnDateFinalize
  // takes them away again so that they do not outlast this test.
  ASSERT_TRUE(ZnDateInitialize());
  EXPECT_TRUE(IsText(ZnDateTimeEvalIsADate, "1/1/2020"));
  EXPECT_TRUE(IsText(ZnDateTimeEvalIsNotADate, "not a date"));
  ZnDateFinalize();
}

TEST_F(TypeTestsTest, AmongTheChunksOfEachType) {
  using AmongTest = void (*)(ZnExecContext&, ZnStringRef, ZnStringRef, bool*);
  struct Case {
    AmongTest test;
    const char* needle;
    const char* text;
    bool among;
  };
  // The whole chunk must match: "b" is only part of the line "b c". An empty item lies between the
  // two commas of "a,,b". The word form keeps the quotes around "b c", the token form finds quoted
  // without them, and the true word form leaves out the full stop after b. Code units match as a
  // run, so "bc" is found in "abc".
  const Case cases[] = {
      {ZnStringsEvalIsAmongTheLinesOf, "b c", "a\nb c\nd", true},
      {ZnStringsEvalIsAmongTheLinesOf, "b", "a\nb c\nd", false},
      {ZnStringsEvalIsAmongTheParagraphsOf, "two", "one\ntwo", true},
      {ZnStringsEvalIsAmongTheSentencesOf, "Two.", "One. Two.", true},
      {ZnStringsEvalIsAmongTheItemsOf, "", "a,,b", true},
      {ZnStringsEvalIsAmongTheItemsOf, "c", "a,b", false},
      {ZnStringsEvalIsAmongTheWordsOf, "\"b c\"", "a \"b c\" d", true},
      {ZnStringsEvalIsAmongTheTrueWordsOf, "b", "a, b.", true},
      {ZnStringsEvalIsAmongTheTokensOf, "(", "f(x)", true},
      {ZnStringsEvalIsAmongTheTokensOf, "quoted", "put \"quoted\"", true},
      {ZnStringsEvalIsAmongTheTokensOf, "f(", "f(x)", false},
      {ZnStringsEvalIsAmongTheCodepointsOf, "b", "abc", true},
      {ZnStringsEvalIsAmongTheCodeunitsOf, "bc", "abc", true},
      {ZnStringsEvalIsNotAmongTheWordsOf, "x", "a b", true},
  };
  for (const Case& c : cases) {
    Held needle(MakeString(c.needle));
    Held text(MakeString(c.text));
    bool among = !c.among;
    c.test(context, needle.get(), text.get(), &among);
    EXPECT_EQ(context.status, kZnExecStatusNormal) << c.needle;
    EXPECT_EQ(among, c.among) << "\"" << c.needle << "\" in \"" << c.text << "\"";
  }
  // Under a changed item delimiter, and with the case significant.
  Held semicolon(MakeString(";"));
  context.SetItemDelimiter(semicolon.get());
  // With ; as the delimiter "a;b" has the items a and b, and "B" matches b because the context's
  // string options ignore case at this point.
  Held b(MakeString("B"));
  Held items(MakeString("a;b"));
  bool among = false;
  ZnStringsEvalIsAmongTheItemsOf(context, b.get(), items.get(), &among);
  EXPECT_TRUE(among);
  // Zero options compare exactly, so "B" no longer matches b. The flag is still true from the call
  // before, so the next call must really write false.
  context.string_options = 0;
  ZnStringsEvalIsAmongTheItemsOf(context, b.get(), items.get(), &among);
  EXPECT_FALSE(among);
}

TEST_F(TypeTestsTest, KeysAndBytes) {
  Held array;
  ASSERT_TRUE(ZnArrayCreateMutable(array.out()));
  ASSERT_TRUE(ZnArrayStoreValue(array.get(), false, ZnNAME("Key"), kZnTrue));
  bool among = false;
  // The stored key is "Key": it is found as "key" while case is ignored and missed once
  // string_options is 0.
  ZnArraysEvalIsAmongTheKeysOf(context, ZnNAME("key"), array.get(), &among);
  EXPECT_TRUE(among);
  context.string_options = 0;
  ZnArraysEvalIsAmongTheKeysOf(context, ZnNAME("key"), array.get(), &among);
  EXPECT_FALSE(among);
  ZnArraysEvalIsNotAmongTheKeysOf(context, ZnNAME("other"), kZnEmptyArray, &among);
  EXPECT_TRUE(among);
  Held needle, data;
  ASSERT_TRUE(ZnDataCreateWithBytes("bc", 2, needle.out()));
  ASSERT_TRUE(ZnDataCreateWithBytes("abcd", 4, data.out()));
  ZnStringsEvalIsAmongTheBytesOf(context, needle.get(), data.get(), &among);
  EXPECT_TRUE(among);
  // An empty needle is not among the bytes, while "bc" was found as two bytes in a row.
  ZnStringsEvalIsAmongTheBytesOf(context, kZnEmptyData, data.get(), &among);
  EXPECT_FALSE(among);
}

// Gives a test a fresh folder with an empty file and a symbolic link to it, and removes them
// afterwards.
class ThereIsTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // mkdtemp writes the unique name over the six X's, so the pattern must be a writable array.
    char pattern[] = "/tmp/kestrova-there-is-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    file_ = folder_ + "/a file.txt";
    std::FILE* file = std::fopen(file_.c_str(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    link_ = folder_ + "/link";
    ASSERT_EQ(symlink(file_.c_str(), link_.c_str()), 0);
  }
  // Runs even when SetUp stopped early; paths not set by then are empty and the calls just fail.
  // The link and the file go first because rmdir removes only an empty folder.
  void TearDown() override {
    unlink(link_.c_str());
    std::remove(file_.c_str());
    rmdir(folder_.c_str());
    // The flags are global and would otherwise carry over into later tests.
    Znsecurityflags = 0;
    RuntimeTest::TearDown();
  }
  // Unlike Is(), this leaves the status unchecked, because the secure mode test expects an error
  // there.
  bool Test(void (*test)(ZnExecContext&, ZnStringRef, bool*), const std::string& path) {
    Held text(MakeString(path));
    bool result = false;
    test(context, text.get(), &result);
    return result;
  }
  std::string folder_, file_, link_;
};

TEST_F(ThereIsTest, FilesAndFoldersOnDisk) {
  EXPECT_TRUE(Test(ZnFilesEvalThereIsAFile, file_));
  EXPECT_FALSE(Test(ZnFilesEvalThereIsAFolder, file_));
  EXPECT_TRUE(Test(ZnFilesEvalThereIsAFolder, folder_));
  EXPECT_FALSE(Test(ZnFilesEvalThereIsAFile, folder_));
  // A link is what it leads to.
  EXPECT_TRUE(Test(ZnFilesEvalThereIsAFile, link_));
  EXPECT_TRUE(Test(ZnFilesEvalThereIsNotAFile, folder_ + "/missing"));
  EXPECT_TRUE(Test(ZnFilesEvalThereIsNotAFolder, folder_ + "/missing"));
  // An empty path names neither a file nor a folder, and that is an answer rather than an error,
  // as the status check below confirms.
  EXPECT_FALSE(Test(ZnFilesEvalThereIsAFile, ""));
  EXPECT_FALSE(Test(ZnFilesEvalThereIsAFolder, ""));
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_EQ(ExecErrors(), "");
  // No process has been opened.
  EXPECT_FALSE(Test(ZnFilesEvalThereIsAProcess, "sh"));
  EXPECT_TRUE(Test(ZnFilesEvalThereIsNotAProcess, "sh"));
}

TEST_F(ThereIsTest, SecureModeRefusesTheTests) {
  Znsecurityflags = kZnSecureDisk;
  Test(ZnFilesEvalThereIsAFile, file_);
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(FirstErrorNumber(), 679);
  // The refusal left the context in the error status, which has to be cleared before the next
  // checks.
  Reset();
  // The assignment replaces the disk flag, so the folder test works again while the process test
  // is refused, with error 681 in place of 679.
  Znsecurityflags = kZnSecureProcess;
  EXPECT_TRUE(Test(ZnFilesEvalThereIsAFolder, folder_));
  Test(ZnFilesEvalThereIsAProcess, "sh");
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(FirstErrorNumber(), 681);
}

}  // namespace
