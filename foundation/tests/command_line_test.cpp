// The command line held by the system layer: name, arguments and file name.
#include <gtest/gtest.h>

#include <string>

#include "foundation/foundation.h"
#include "test_values.h"
#include "value/value_private.h"

namespace {

// Gives back a holder for what the getter returns, so that each test line can ask afresh and the
// reference is dropped with the holder.
Held Name() {
  Held name;
  EXPECT_TRUE(ZnSCommandLineGetName(name.out()));
  return name;
}

Held Filename() {
  Held filename;
  EXPECT_TRUE(ZnSCommandLineGetFilename(filename.out()));
  return filename;
}

Held Arguments() {
  Held arguments;
  EXPECT_TRUE(ZnSCommandLineGetArguments(arguments.out()));
  return arguments;
}

// Each test starts from a freshly started command line.
class CommandLineTest : public testing::Test {
 protected:
  // The command line is state shared by the whole process, so it is torn down before being started
  // again. Otherwise a value set by an earlier test would still be there.
  void SetUp() override {
    ZnSCommandLineFinalize();
    ASSERT_TRUE(ZnSCommandLineInitialize());
  }
  // Leaves the layer started and empty, so tests of other suites in the same program find it
  // usable.
  void TearDown() override {
    ZnSCommandLineFinalize();
    ASSERT_TRUE(ZnSCommandLineInitialize());
  }
};

// Compares pointers, not contents: an untouched command line gives out the shared empty constants
// themselves.
TEST_F(CommandLineTest, StartsEmpty) {
  EXPECT_EQ(Name().get(), kZnEmptyString);
  EXPECT_EQ(Filename().get(), kZnEmptyString);
  EXPECT_EQ(Arguments().get(), kZnEmptyProperList);
}

// The first element becomes the name and the other three become the arguments, including the empty
// one. The two bytes C3 A9 are read as UTF-8 and become one character, so that argument has length
// 4.
TEST_F(CommandLineTest, CaptureHoldsTheNameAndTheArguments) {
  const char* const argv[] = {"/usr/bin/kestrova", "-u", "caf\xC3\xA9", ""};
  ASSERT_TRUE(ZnSCommandLineCapture(4, argv));
  Held name = Name();
  Held expected_name(MakeString("/usr/bin/kestrova"));
  EXPECT_TRUE(ZnValueIsEqualTo(name.get(), expected_name.get()));

  Held arguments = Arguments();
  ASSERT_EQ(ZnProperListGetLength(arguments.get()), 3u);
  Held dash_u(MakeString("-u"));
  EXPECT_TRUE(ZnValueIsEqualTo(ZnProperListFetchElementAtIndex(arguments.get(), 0), dash_u.get()));
  // Fetched elements are borrowed from the list and not released here, so `arguments` has to stay
  // held while they are used.
  ZnStringRef accented = ZnProperListFetchElementAtIndex(arguments.get(), 1);
  ASSERT_EQ(ZnStringGetLength(accented), 4u);
  EXPECT_EQ(ZnStringGetCharAtIndex(accented, 3), u'\u00E9');
  EXPECT_EQ(ZnStringGetLength(ZnProperListFetchElementAtIndex(arguments.get(), 2)), 0u);
  // Capture leaves the file name alone.
  EXPECT_EQ(Filename().get(), kZnEmptyString);
}

// A later capture replaces the earlier one in full: "old" must not survive the capture of a single
// element. A count of 0 goes with a null array and clears the name too.
TEST_F(CommandLineTest, CaptureOfOneOrNoElements) {
  const char* const argv[] = {"prog", "old"};
  ASSERT_TRUE(ZnSCommandLineCapture(2, argv));
  ASSERT_TRUE(ZnSCommandLineCapture(1, argv));
  Held prog(MakeString("prog"));
  EXPECT_TRUE(ZnValueIsEqualTo(Name().get(), prog.get()));
  EXPECT_EQ(Arguments().get(), kZnEmptyProperList);

  ASSERT_TRUE(ZnSCommandLineCapture(0, nullptr));
  EXPECT_EQ(Name().get(), kZnEmptyString);
  EXPECT_EQ(Arguments().get(), kZnEmptyProperList);
}

// The retain counts show that the setters keep the caller's own value: 2 is the test's reference
// plus the layer's.
TEST_F(CommandLineTest, SettersKeepTheValueAndGettersCopy) {
  Held name(MakeString("engine"));
  ASSERT_TRUE(ZnSCommandLineSetName(name.get()));
  EXPECT_EQ(ZnValueGetRetainCount(name.get()), 2u);
  EXPECT_TRUE(ZnValueIsEqualTo(Name().get(), name.get()));

  Held filename(MakeString("/tmp/stack.kst"));
  ASSERT_TRUE(ZnSCommandLineSetFilename(filename.get()));
  EXPECT_TRUE(ZnValueIsEqualTo(Filename().get(), filename.get()));

  Held list;
  ASSERT_TRUE(ZnProperListCreateMutable(list.out()));
  Held first(MakeString("first"));
  ASSERT_TRUE(ZnProperListPushElementOntoBack(list.get(), first.get()));
  ASSERT_TRUE(ZnSCommandLineSetArguments(list.get()));
  EXPECT_EQ(ZnValueGetRetainCount(list.get()), 2u);
  Held copy = Arguments();
  // The layer holds the mutable list itself, so the getter must give out a separate immutable copy
  // with equal contents. Otherwise a caller could change the stored arguments through the result.
  EXPECT_NE(copy.get(), list.get());
  EXPECT_FALSE(ZnProperListIsMutable(copy.get()));
  EXPECT_TRUE(ZnProperListIsEqualTo(copy.get(), list.get()));

  // Setting again lets go of the old value.
  Held other(MakeString("other"));
  ASSERT_TRUE(ZnSCommandLineSetName(other.get()));
  EXPECT_EQ(ZnValueGetRetainCount(name.get()), 1u);
}

// The temporary holder lives until the end of the statement, long enough for the characters to be
// copied into the std::string.
TEST_F(CommandLineTest, CaptureOfTheProcessCommandLine) {
  ASSERT_TRUE(ZnSCommandLineCaptureWindows());
  // The test program's own name ends in its file name.
  const std::string name = ZnStringGetCString(Name().get());
  EXPECT_NE(name.find("foundation-tests"), std::string::npos) << name;
}

}  // namespace
