// The syntax node bases: positions from the cursor, the base operations,
// typed evaluation, tree and list deletion, and the constructors of the
// operator and function classes.
#include <gtest/gtest.h>

#include <string>

#include "engine/exec_context.h"
#include "script/expression.h"
#include "script/expression_classes.h"
#include "script/statement.h"
#include "test_values.h"

namespace {

// Counts destructions so that tests can see each node go exactly once.
int g_expressions_destroyed = 0;
// Tests that read a counter set it to zero first, because both counters live for the whole run of
// the program.
int g_statements_destroyed = 0;

class CountedExpression : public ZnExpression {
 public:
  // The count rises only if the node is deleted through a virtual destructor, so it also shows
  // that deletion through a base pointer reaches the derived class.
  ~CountedExpression() override { ++g_expressions_destroyed; }
};

class CountedStatement : public ZnStatement {
 public:
  ~CountedStatement() override { ++g_statements_destroyed; }
};

// Evaluates to a fixed status, storing a double unless the status failed.
class StatusExpression : public ZnExpression {
 public:
  explicit StatusExpression(int32_t status) : status_(status) {}
  // The record is filled whatever the status is. A caller that took the result after a failed
  // status would therefore end up with a visible 2.5.
  void Eval(ZnExecContext& context, ZnExecValue& r_value) override {
    context.status = status_;
    r_value.bits = 0;
    r_value.double_value = 2.5;
    r_value.type = kZnExecTypeDouble;
  }

 private:
  int32_t status_;
};

struct PositionCase {
  const char* text;
  // Tokens read (across lines) before the node records its position.
  int tokens;
  // The expected position, which belongs to the token before the last one read, unless the last
  // one is the first on its line.
  uint16_t line;
  uint16_t column;
};

// Each case is run for an expression and a statement alike, so the two base Parse methods cannot
// drift apart.
class NodePositionTest : public testing::TestWithParam<PositionCase> {};

TEST_P(NodePositionTest, ExpressionAndStatementRecordTheSamePosition) {
  const PositionCase& c = GetParam();
  Held text(MakeString(c.text));
  ZnScriptCursor cursor(nullptr, nullptr, text.get());
  // The loop leaves the cursor just after the token that starts the node, which is the state Parse
  // expects. For "put x into y" with three tokens, "into" has been read and column 5, that of "x",
  // is recorded.
  for (int i = 0; i < c.tokens; ++i) {
    uint32_t type;
    ASSERT_EQ(cursor.NextTokenAcrossLines(&type), kZnParseNormal) << c.text << " token " << i;
  }
  ZnExpression expression;
  EXPECT_EQ(expression.Parse(cursor, false), kZnParseNormal);
  EXPECT_EQ(expression.line, c.line) << c.text;
  EXPECT_EQ(expression.column, c.column) << c.text;
  // The statement is parsed from the same cursor with no token read in between. Equal positions
  // thus also show that the base Parse of the expression consumed nothing.
  ZnStatement statement;
  EXPECT_EQ(statement.Parse(cursor), kZnParseNormal);
  EXPECT_EQ(statement.line, c.line) << c.text;
  EXPECT_EQ(statement.column, c.column) << c.text;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NodePositionTest,
    testing::Values(
        // The first token of the text.
        PositionCase{"put x into y", 1, 1, 1},
        // Later tokens record the column of the token before them.
        PositionCase{"put x into y", 2, 1, 1}, PositionCase{"put x into y", 3, 1, 5},
        PositionCase{"put x into y", 4, 1, 7},
        // A statement after "then" records the column of "then".
        PositionCase{"if a then put b", 4, 1, 6},
        // After a line change the first token of the line records column 1,
        // indented or not.
        PositionCase{"put a\nput b", 3, 2, 1}, PositionCase{"put a\n    put b", 3, 2, 1},
        PositionCase{"put a\r\n\tput b", 3, 2, 1}, PositionCase{"put a\n\n  go next", 3, 3, 1},
        PositionCase{"put a\n\n  go next", 4, 3, 3},
        // A continued line: the token after the backslash lies on the next
        // line, the token before it on an earlier one.
        PositionCase{"put 1 + \\\n  2", 4, 2, 1}));

// The links must start as null because deleting a node also deletes its left and right children.
TEST(ExpressionBaseTest, ConstructorDefaults) {
  ZnExpression expression;
  EXPECT_EQ(expression.line, 0);
  EXPECT_EQ(expression.column, 0);
  EXPECT_EQ(expression.rank, kZnExpressionRankOperand);
  EXPECT_EQ(expression.parent, nullptr);
  EXPECT_EQ(expression.left, nullptr);
  EXPECT_EQ(expression.right, nullptr);
  ZnStatement statement;
  EXPECT_EQ(statement.line, 0);
  EXPECT_EQ(statement.column, 0);
  EXPECT_EQ(statement.next, nullptr);
}

TEST(ExpressionBaseTest, BaseOperations) {
  ZnExecContext context;
  ZnExpression expression;
  ZnContainer* container = nullptr;
  EXPECT_FALSE(expression.EvalContainer(context, container));
  EXPECT_EQ(expression.EvalVariable(context), nullptr);
  EXPECT_EQ(expression.GetRootVariableRef(), nullptr);

  // The base evaluation produces nothing and says so through the status.
  testing::internal::CaptureStderr();
  ZnExecValue value = ZnExecValueMakeNone();
  expression.Eval(context, value);
  // Reading the captured text also ends the capture, which must happen before the second capture
  // below can begin.
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: eval method for expression not implemented properly\n");
  EXPECT_EQ(context.status, kZnExecStatusError);
  EXPECT_EQ(value.type, kZnExecTypeNone);

  // The base execution leaves the status as it was.
  context.status = kZnExecStatusNormal;
  ZnStatement statement;
  testing::internal::CaptureStderr();
  statement.Exec(context);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "ERROR: exec method for statement not implemented properly\n");
  // Unlike Eval, the base Exec reports only on stderr, so a caller cannot learn from the status
  // that nothing was executed.
  EXPECT_EQ(context.status, kZnExecStatusNormal);
}

TEST(ExpressionBaseTest, EvalAsTypeStopsAfterAFailedStatus) {
  for (int32_t status : {kZnExecStatusError, kZnExecStatusNotHandled, kZnExecStatusNotHandledOther}) {
    ZnExecContext context;
    StatusExpression expression(status);
    ZnExecValue out;
    // The record is given a recognisable content, 77 as unsigned. StatusExpression stores 2.5 even
    // when it fails, so an unchanged record shows that EvalAsType checked the status before it
    // delivered anything.
    out.bits = 0;
    out.uint_value = 77;
    out.type = kZnExecTypeUInt;
    expression.EvalAsType(context, kZnExecTypeInt, out);
    EXPECT_EQ(context.status, status);
    EXPECT_EQ(out.type, kZnExecTypeUInt) << status;
    EXPECT_EQ(out.uint_value, 77u) << status;
  }
}

TEST(ExpressionBaseTest, EvalAsTypeConvertsAfterSuccess) {
  // Return is not a failure either, so the conversion takes place and the status is still Return
  // afterwards.
  for (int32_t status : {kZnExecStatusNormal, kZnExecStatusReturn}) {
    ZnExecContext context;
    StatusExpression expression(status);
    ZnExecValue out = ZnExecValueMakeNone();
    expression.EvalAsType(context, kZnExecTypeInt, out);
    EXPECT_EQ(context.status, status);
    ASSERT_EQ(out.type, kZnExecTypeInt);
    EXPECT_EQ(out.int_value, 3);  // 2.5 rounds away from zero
  }
}

TEST(ExpressionBaseTest, DeletingTheRootDeletesTheTreeOnce) {
  g_expressions_destroyed = 0;
  // A tree of 15 nodes, 4 levels deep.
  auto* root = new CountedExpression;
  // Eight entries are just enough for the last level of 1, 2, 4 and 8 nodes. A deeper tree would
  // need larger arrays here and for next.
  ZnExpression* level[8] = {root};
  int count = 1, created = 1;
  for (int depth = 0; depth < 3; ++depth) {
    ZnExpression* next[8];
    int next_count = 0;
    for (int i = 0; i < count; ++i) {
      level[i]->left = new CountedExpression;
      level[i]->right = new CountedExpression;
      // Parent links point back up the tree and do not own anything. If deletion followed them,
      // nodes would be destroyed more than once.
      level[i]->left->parent = level[i];
      level[i]->right->parent = level[i];
      next[next_count++] = level[i]->left;
      next[next_count++] = level[i]->right;
      created += 2;
    }
    for (int i = 0; i < next_count; ++i) level[i] = next[i];
    count = next_count;
  }
  delete root;
  // A smaller count would mean leaked nodes, a larger one nodes destroyed twice.
  EXPECT_EQ(g_expressions_destroyed, created);
  EXPECT_EQ(created, 15);
}

TEST(StatementListTest, DeletesAMillionStatementsWithoutRecursing) {
  g_statements_destroyed = 0;
  // One nested destructor call per statement would exhaust an ordinary stack at this length, so
  // the list has to be deleted in a loop.
  constexpr int kCount = 1000000;
  ZnStatement* first = nullptr;
  for (int i = 0; i < kCount; ++i) {
    auto* statement = new CountedStatement;
    // Each statement is put in front of the list, which keeps building it linear without a pointer
    // to the end.
    statement->next = first;
    first = statement;
  }
  ZnStatementDeleteList(first);
  EXPECT_EQ(g_statements_destroyed, kCount);
  // An empty list is allowed and destroys nothing.
  ZnStatementDeleteList(nullptr);
  EXPECT_EQ(g_statements_destroyed, kCount);
}

TEST(StatementListTest, DestroyingOneStatementLeavesTheRestOfTheList) {
  g_statements_destroyed = 0;
  auto* first = new CountedStatement;
  auto* second = new CountedStatement;
  first->next = second;
  // A statement does not own its successor. Whoever deletes a single one must keep hold of the
  // rest, as second does here, or the remaining list is lost.
  delete first;
  EXPECT_EQ(g_statements_destroyed, 1);
  ZnStatementDeleteList(second);
  EXPECT_EQ(g_statements_destroyed, 2);
}

TEST(ExpressionConstructorsTest, OperatorRanksAndDefaults) {
  ZnOpGroup group;
  ZnOpThereIs there;
  ZnOpConcat concat;
  ZnOpIs is;
  ZnOpAnd op_and;
  ZnOpOr op_or;
  ZnOpComma comma;
  // The nodes are reached through base pointers, so one loop can check the shared fields of all
  // the classes. The ranks are written as plain numbers so that a changed constant shows up as a
  // failure.
  struct {
    const ZnExpression* node;
    uint32_t rank;
  } rows[] = {{&group, 1}, {&there, 13}, {&concat, 9}, {&is, 7}, {&op_and, 3}, {&op_or, 2}, {&comma, 9}};
  for (const auto& row : rows) {
    EXPECT_EQ(row.node->rank, row.rank);
    EXPECT_EQ(row.node->line, 0);
    EXPECT_EQ(row.node->left, nullptr);
    EXPECT_EQ(row.node->right, nullptr);
  }
  EXPECT_EQ(there.form, 3u);
  EXPECT_EQ(there.object, nullptr);
  EXPECT_EQ(there.kind, 0u);
  EXPECT_EQ(is.form, 3u);
  EXPECT_EQ(is.type_test, 0u);
  EXPECT_EQ(is.chunk_type, 0u);
}

TEST(ExpressionConstructorsTest, OperatorsDestroyTheirOwnFields) {
  g_expressions_destroyed = 0;
  auto* is = new ZnOpIs;
  is->left = new CountedExpression;
  is->right = new CountedExpression;
  delete is;
  // Both operands go with the operator. The counter is not reset after this, so the next check
  // expects 2 + 1 = 3.
  EXPECT_EQ(g_expressions_destroyed, 2);
  auto* there = new ZnOpThereIs;
  // The object is a field of its own beside left and right, so the class has to delete it in
  // addition to what the base deletes.
  there->object = new CountedExpression;
  delete there;
  EXPECT_EQ(g_expressions_destroyed, 3);
}

// Takes ownership of the node and deletes it, so callers pass a new one and keep no pointer to it.
template <typename T>
void ExpectFunctionNode(T* node, uint32_t parameters) {
  EXPECT_EQ(node->rank, kZnExpressionRankOperand);
  EXPECT_EQ(T::kParameterCount, parameters);
  for (ZnExpression* parameter : node->parameters) EXPECT_EQ(parameter, nullptr);
  // Fill every other field: each filled one goes once, empty ones are skipped.
  g_expressions_destroyed = 0;
  int filled = 0;
  // With five parameters, fields 0, 2 and 4 are filled, which makes 3, and the left child brings
  // the expected count to 4. With no parameters only the left child is counted.
  for (uint32_t i = 0; i < T::kParameterCount; i += 2) {
    node->parameters[i] = new CountedExpression;
    ++filled;
  }
  // The base child is filled as well, to show that deleting the parameters does not replace the
  // deletion done by the base class.
  node->left = new CountedExpression;
  delete node;
  EXPECT_EQ(g_expressions_destroyed, filled + 1);
}

// The second argument repeats the parameter count by hand, so adding a parameter to one of these
// classes means changing its line here too.
TEST(ExpressionConstructorsTest, FunctionParameterFields) {
  ExpectFunctionNode(new ZnFuncBaseConvert, 3);
  ExpectFunctionNode(new ZnFuncBinaryEncode, 1);
  ExpectFunctionNode(new ZnFuncFontStyles, 2);
  ExpectFunctionNode(new ZnFuncIntersect, 3);
  ExpectFunctionNode(new ZnFuncCopyResource, 5);
  ExpectFunctionNode(new ZnFuncSetResource, 6);
  ExpectFunctionNode(new ZnFuncUuid, 3);
  ExpectFunctionNode(new ZnFuncValue, 2);
  ExpectFunctionNode(new ZnFuncScripts(true), 0);
  ExpectFunctionNode(new ZnFuncScreenRects(false), 0);
  ExpectFunctionNode(new ZnFuncControlAtLoc(true), 1);
  ExpectFunctionNode(new ZnFuncMeasureText(true), 3);
  ExpectFunctionNode(new ZnFuncChunkOffset(kZnChunkOffsetChar), 3);
  ExpectFunctionNode(new ZnFuncSelectedButton, 2);
}

TEST(ExpressionConstructorsTest, FlagsAndChunkTypes) {
  EXPECT_TRUE(ZnFuncScripts(true).front);
  EXPECT_TRUE(ZnFuncMatch(true).chunk);
  EXPECT_FALSE(ZnFuncMatch(false).chunk);
  EXPECT_FALSE(ZnFuncSelectedButton().flag);
  EXPECT_TRUE(ZnFuncScreenRects(true).plural);
  EXPECT_FALSE(ZnFuncControlAtLoc(false).screen);
  EXPECT_TRUE(ZnFuncMeasureText(true).unicode);

  // "segmentoffset" and "wordoffset" share type 65, so a type does not lead back to a single word.
  // Words that are not found, the empty one included, give 0.
  struct {
    const char* word;
    uint8_t type;
  } rows[] = {{"lineoffset", 61},     {"paragraphoffset", 62}, {"sentenceoffset", 63}, {"itemoffset", 64},
              {"segmentoffset", 65},  {"wordoffset", 65},      {"truewordoffset", 66}, {"tokenoffset", 67},
              {"offset", 68},         {"codepointoffset", 69}, {"codeunitoffset", 70}, {"byteoffset", 71},
              {"charoffset", 0},      {"", 0}};
  for (const auto& row : rows) {
    EXPECT_EQ(ZnChunkOffsetTypeForWord(row.word), row.type) << row.word;
    // Zero means that the word has no type, so no node is built for it.
    if (row.type != 0) {
      EXPECT_EQ(ZnFuncChunkOffset(ZnChunkOffsetTypeForWord(row.word)).chunk_type, row.type);
    }
  }
  // Each word must be strictly greater than the one before it, which rules out duplicates as well
  // as a wrong order. The conversion to std::string makes this compare the characters and not the
  // pointers.
  for (uint32_t i = 1; i < kZnChunkOffsetWordCount; ++i)
    EXPECT_LT(std::string(kZnChunkOffsetWords[i - 1].word), std::string(kZnChunkOffsetWords[i].word));
}

}  // namespace
