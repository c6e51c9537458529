// The engine's command-line queries answer what start-up kept: the
// program's name and its arguments (run-handler keeps none, so the script
// tests see them empty).
#include "runtime/engine_queries.h"

#include <gtest/gtest.h>

#include "engine/engine_globals.h"
#include "runtime_test_support.h"
#include "test_values.h"

namespace {

// Checks the command-line queries against two globals that the fixture fills by hand in place of
// start-up: the program name and an array of arguments. SetUp creates both and TearDown releases
// them, so a test that drops them early must also set them to null. The queries report a bad index
// through the shared context, which makes the order of the checks matter.
class EngineQueriesTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    Zncommandname = MakeString("/opt/kestrova/bin/setup");
    ASSERT_TRUE(ZnArrayCreateMutable(&Zncommandarguments));
    Held first(MakeString("-u"));
    Held second(MakeString("payload.zip"));
    // Arguments are numbered from 1; the program's name is kept apart and takes no slot in the
    // array.
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(Zncommandarguments, 1, first.get()));
    ASSERT_TRUE(ZnArrayStoreValueAtIndex(Zncommandarguments, 2, second.get()));
  }
  // The second test arrives here with both globals already null, so the releases then get null.
  void TearDown() override {
    ZnValueRelease(Zncommandname);
    ZnValueRelease(Zncommandarguments);
    Zncommandname = nullptr;
    Zncommandarguments = nullptr;
    RuntimeTest::TearDown();
  }

  // Gives only the text. An error raised by the query stays on the context for the caller to
  // check.
  std::string Argument(uint32_t index) {
    Held argument;
    ZnEngineEvalCommandArgumentAtIndex(context, index, argument.out());
    return AsciiText(argument.get());
  }
};

TEST_F(EngineQueriesTest, TheCommandLineAsStartUpKeptIt) {
  Held name;
  ZnEngineEvalCommandName(context, name.out());
  EXPECT_EQ(AsciiText(name.get()), "/opt/kestrova/bin/setup");
  Held arguments;
  ZnEngineEvalCommandArguments(context, arguments.out());
  EXPECT_EQ(ZnArrayGetCount(arguments.get()), 2u);
  EXPECT_EQ(Argument(1), "-u");
  EXPECT_EQ(Argument(2), "payload.zip");
  // One past the last argument is empty and raises no error, unlike index 0 below.
  EXPECT_EQ(Argument(3), "");
  // Has to come before the query for index 0, whose error stays on the context.
  EXPECT_EQ(FirstErrorNumber(), 0);
  Held none;
  ZnEngineEvalCommandArgumentAtIndex(context, 0, none.out());
  EXPECT_EQ(none.get(), nullptr);
  EXPECT_EQ(FirstErrorNumber(), kZnExecErrorCommandArgumentIndex);
  EXPECT_TRUE(context.IsFailedStatus());
}

TEST_F(EngineQueriesTest, WithoutACommandLineBothAreEmpty) {
  // Released first, then set to null, so that TearDown does not release the same values a second
  // time.
  ZnValueRelease(Zncommandname);
  ZnValueRelease(Zncommandarguments);
  Zncommandname = nullptr;
  Zncommandarguments = nullptr;
  Held name;
  ZnEngineEvalCommandName(context, name.out());
  EXPECT_EQ(AsciiText(name.get()), "");
  Held arguments;
  ZnEngineEvalCommandArguments(context, arguments.out());
  // With no array kept, the query still hands back an array, an empty one.
  EXPECT_TRUE(ZnArrayIsEmpty(arguments.get()));
  EXPECT_EQ(Argument(1), "");
}

}  // namespace
