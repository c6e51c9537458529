// The arithmetic statements add, subtract, multiply and divide.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "put_test_support.h"
#include "script/arithmetic_runtime.h"

namespace {

using put_test::g_probed;

// Runs short statement texts and judges them by what probe recorded in g_probed, by the returned
// status and by the codes in Znexecerrors or Znparseerrors. Most error tests walk a table with one
// row for each of the four statements, since each statement has codes of its own, and clear the
// handler list and the error list between rows. The last two tests exchange the global table of
// arithmetic operations and have to put a working one back before they end.
class ArithmeticStatementTest : public put_test::ScriptFixture {};

// The results run 10 + 5 = 15, 15 - 1 = 14, 14 * 2 = 28 and 28 / 4 = 7. Only subtract and divide
// show the order of the operands here; the sum and the product would be the same either way round.
TEST_F(ArithmeticStatementTest, EachOperationKeepsTheDestinationOnTheLeft) {
  EXPECT_EQ(Run("put 10 into x\nadd 5 to x\nprobe x\n"
                "subtract 1 from x\nprobe x\n"
                "multiply x by 2\nprobe x\n"
                "divide x by 4\nprobe x"),
            kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"15", "14", "28", "7"}));
}

TEST_F(ArithmeticStatementTest, ThePrepositionMayBeLeftOut) {
  EXPECT_EQ(Run("put 5 into x\nadd 1 x\nprobe x\nmultiply x 3\nprobe x"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"6", "18"}));
}

// The two variables reach zero differently: v was never given a value, while w was explicitly made
// empty. Subtracting 3 from w therefore gives -3.
TEST_F(ArithmeticStatementTest, EmptyDestinationCountsAsZero) {
  EXPECT_EQ(Run("add 2 to v\nprobe v\nput empty into w\nsubtract 3 from w\nprobe w"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"2", "-3"}));
}

TEST_F(ArithmeticStatementTest, TextDestinationRaisesAndKeepsItsValue) {
  struct Case {
    const char* statement;
    int code;
  } cases[] = {
      {"add 2 to v", 9},
      {"subtract 2 from v", 578},
      {"multiply v by 2", 333},
      {"divide v by 2", 148},
  };
  for (const Case& c : cases) {
    list_.Clear();
    g_probed.clear();
    Znexecerrors->Clear();
    // Uncaught, the error ends the handler before its probe. The list of probed texts is not
    // cleared before the second run, so the single "abc" expected below also proves that this run
    // recorded nothing.
    EXPECT_EQ(Run(std::string("put \"abc\" into v\n") + c.statement + "\nprobe v"), kZnExecStatusError);
    EXPECT_EQ(FirstCode(Znexecerrors), c.code) << c.statement << "\n" << ListText(Znexecerrors);
    list_.Clear();
    // Catching the error lets the handler go on to the probe, which shows that the failed
    // statement left the destination as it was.
    EXPECT_EQ(Run(std::string("put \"abc\" into v\ntry\n") + c.statement + "\ncatch e\nend try\nprobe v"),
              kZnExecStatusNormal);
    EXPECT_EQ(g_probed, std::vector<std::string>{"abc"}) << c.statement;
  }
}

TEST_F(ArithmeticStatementTest, BadSourceRaisesTheSourceCode) {
  struct Case {
    const char* text_source;
    const char* failing_source;
    const char* code;
  } cases[] = {
      {"add y to x", "add 1 / 0 to x", "10"},
      {"subtract y from x", "subtract 1 / 0 from x", "579"},
      {"multiply x by y", "multiply x by 1 / 0", "334"},
      {"divide x by y", "divide x by 1 / 0", "149"},
  };
  for (const Case& c : cases) {
    const std::string code = std::string(c.code) + ",";
    // A source that does not convert to a number: the code once.
    list_.Clear();
    Znexecerrors->Clear();
    EXPECT_EQ(Run(std::string("put 1 into x\nput \"abc\" into y\n") + c.text_source), kZnExecStatusError);
    std::string errors = ListText(Znexecerrors);
    // The code has to open the list, and the search from index 1 then makes sure that it does not
    // occur a second time.
    EXPECT_EQ(errors.compare(0, code.size(), code), 0) << errors;
    EXPECT_EQ(errors.find(code, 1), std::string::npos) << errors;
    // A source whose evaluation fails: the evaluation adds the code and the
    // statement raises it again.
    list_.Clear();
    Znexecerrors->Clear();
    EXPECT_EQ(Run(std::string("put 1 into x\n") + c.failing_source + "\nprobe x"), kZnExecStatusError);
    errors = ListText(Znexecerrors);
    // Here the code need not come first, because the failed division may report its own error
    // before it. Searching again from first + 1 finds the second occurrence.
    size_t first = errors.find(code);
    ASSERT_NE(first, std::string::npos) << errors;
    EXPECT_NE(errors.find(code, first + 1), std::string::npos) << errors;
  }
}

// Putting a value into a[1] makes a an array while b stays the number 5. This mismatch has its own
// codes: add gives 12 here, but 9 for a text destination and 10 for a bad source.
TEST_F(ArithmeticStatementTest, ArraySourceNeedsAnArrayDestination) {
  struct Case {
    const char* statement;
    int code;
  } cases[] = {
      {"add a to b", 12},
      {"subtract a from b", 581},
      {"multiply b by a", 336},
      {"divide b by a", 151},
  };
  for (const Case& c : cases) {
    list_.Clear();
    Znexecerrors->Clear();
    EXPECT_EQ(Run(std::string("put 1 into a[1]\nput 5 into b\n") + c.statement), kZnExecStatusError);
    EXPECT_EQ(FirstCode(Znexecerrors), c.code) << c.statement << "\n" << ListText(Znexecerrors);
  }
}

TEST_F(ArithmeticStatementTest, ArraysCombineElementByElement) {
  // A single number is applied to every element, so 2 and 3 become 20 and 30. Two arrays are
  // combined key by key: adding 1 and 2 gives 21 and 32, and subtracting them returns to 20 and
  // 30.
  EXPECT_EQ(Run("put 2 into x[1]\nput 3 into x[2]\nmultiply x by 10\nprobe x[1], x[2]\n"
                "put 1 into y[1]\nput 2 into y[2]\nadd y to x\nprobe x[1], x[2]\n"
                "subtract y from x\nprobe x[1], x[2]"),
            kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"20", "30", "21", "32", "20", "30"}));
}

TEST_F(ArithmeticStatementTest, DivisionByZeroKeepsTheValue) {
  EXPECT_EQ(Run("put 7 into x\ndivide x by 0"), kZnExecStatusError);
  EXPECT_EQ(FirstCode(Znexecerrors), 379) << ListText(Znexecerrors);
  list_.Clear();
  // The error list still holds the lines of the first run, which does no harm because only the
  // status and the probed value are looked at from here on.
  EXPECT_EQ(Run("put 7 into x\ntry\ndivide x by 0\ncatch e\nend try\nprobe x"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"7"});
}

TEST_F(ArithmeticStatementTest, AnElementChangesAlone) {
  // The variable k holds the text "k", so x[k] and x["k"] are the same element and 1 becomes 2.
  // The element "j" keeps its 5, and the missing "new" counts as zero and becomes 1.
  EXPECT_EQ(Run("put \"k\" into k\nput 1 into x[k]\nput 5 into x[\"j\"]\nadd 1 to x[k]\nadd 1 to x[\"new\"]\n"
                "probe x[\"k\"], x[\"j\"], x[\"new\"]"),
            kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"2", "5", "1"}));
}

TEST_F(ArithmeticStatementTest, PlainNumbersStayPlain) {
  EXPECT_EQ(Run("global t\nput 0 into t\nrepeat with i = 1 to 100\nadd i to t\nend repeat"), kZnExecStatusNormal);
  ASSERT_NE(Global("t"), nullptr);
  // The sum of 1 to 100 is 100 * 101 / 2 = 5050, which a double holds exactly, so the comparison
  // needs no tolerance. The type is compared as well because double_value only means something
  // while the value is stored as a plain double.
  EXPECT_EQ(Global("t")->value.type, kZnExecTypeDouble);
  EXPECT_EQ(Global("t")->value.double_value, 5050);
}

TEST_F(ArithmeticStatementTest, ParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"add", 7},         {"add 1 to", 6},       {"add 1 to 2", 6},      {"subtract", 405},
      {"subtract 1", 406}, {"multiply", 252},    {"multiply x by", 253}, {"divide 3 by 1", 80},
  };
  for (const Case& c : cases) {
    list_.Clear();
    Znparseerrors->Clear();
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    std::string errors = ListText(Znparseerrors);
    EXPECT_NE(errors.find(std::to_string(c.code) + ","), std::string::npos) << c.body << "\n" << errors;
  }
}

// An operation bound in place of the runtime's plain one is the one called.
TEST_F(ArithmeticStatementTest, AnOperationBoundInPlaceOfThePlainOneIsCalled) {
  const ZnArithmeticRuntime* original = ZnArithmeticRuntimeGet();
  ASSERT_NE(original, nullptr);
  ZnArithmeticRuntime replaced = *original;
  // The function is deliberately not symmetric, so it shows which operand arrives on the left. The
  // flag for the plain operation is cleared together with it, since the entry no longer is the
  // plain addition.
  replaced.add.number_number = [](ZnExecContext&, double left, double right, double* r_result) {
    *r_result = left * 10 + right;
  };
  replaced.add.plain_number_number = false;
  replaced.divide.number_number = [](ZnExecContext&, double, double, double* r_result) { *r_result = 7; };
  replaced.divide.plain_number_number = false;
  ZnArithmeticRuntimeSet(&replaced);
  // Add passes its source as the left operand: 2 * 10 + 1 = 21, then 21 * 10 + 3 = 213. Dividing
  // by 0 raises nothing because the bound function answers 7 without looking at its operands.
  // Subtract was copied unchanged, so 7 - 1 = 6.
  EXPECT_EQ(Run("put 1 into x\nadd 2 to x\nprobe x\nput 3 into y\nadd x to y\nprobe y\n"
                "divide y by 0\nprobe y\nsubtract 1 from y\nprobe y"),
            kZnExecStatusNormal);
  // The table in use is a local of this test, so the former one must be set again before it goes
  // out of scope.
  ZnArithmeticRuntimeSet(original);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"21", "213", "7", "6"}));
}

TEST_F(ArithmeticStatementTest, WithoutTheRuntimeOperationsTheStatementFails) {
  ZnArithmeticRuntimeSet(nullptr);
  EXPECT_EQ(Run("put 1 into x\nadd 1 to x\nprobe x"), kZnExecStatusError);
  EXPECT_EQ(FirstCode(Znexecerrors), 1);
  // The missing table would carry over into later tests, so the runtime is initialized again here.
  ZnRuntimeInitialize();
}

}  // namespace
