// The combine and split statements over values that do not convert: the
// statement ends silently and the variable keeps its value. Scripts cannot
// make such a value (a set), so the test stores one into a global.
#include "put_test_support.h"

namespace {

class ArrayStatementTest : public put_test::ScriptFixture {};

TEST_F(ArrayStatementTest, AValueThatDoesNotConvertStaysInTheVariable) {
  for (const char* statement : {"split g by comma", "combine g with comma", "split g by column",
                                "combine g by row", "split g with comma as set"}) {
    ASSERT_TRUE(ParseMain(std::string("global g\nput 1 into g\n") + "probe 0\n"));
    ASSERT_EQ(RunMain(), kZnExecStatusNormal);
    ZnSetRef set = nullptr;
    ASSERT_TRUE(ZnSetCreateSingleton(3, &set));
    ASSERT_TRUE(Global("g")->SetValue(set));
    ASSERT_TRUE(ParseMain(std::string("global g\n") + statement + "\nprobe 1"));
    put_test::g_probed.clear();
    EXPECT_EQ(RunMain(), kZnExecStatusNormal) << statement;
    EXPECT_EQ(put_test::g_probed, std::vector<std::string>{"1"}) << statement;
    EXPECT_EQ(ZnValueGetTypeCode(Global("g")->GetValue()), kZnValueTypeCodeSet) << statement;
    EXPECT_EQ(Znexecerrors->Count(), 0u) << statement;
    ZnValueRelease(set);
  }
}

}  // namespace
