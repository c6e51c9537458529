// The put and get statements: destinations, the message box and the
// output channels that have no channel here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "put_test_support.h"
#include "script/chunk.h"
#include "script/variable_ref.h"

namespace {

using put_test::g_probed;

class PutStatementTest : public put_test::ScriptFixture {
 protected:
  void TearDown() override {
    // Znnoui is a global that some tests here set to true. It is put back so that a later test
    // does not start with message box output on stdout.
    Znnoui = false;
    ScriptFixture::TearDown();
  }
};

TEST_F(PutStatementTest, IntoAfterAndBeforeAVariable) {
  // The variable goes from "b" to "bc" to "abc", so a single probe covers all three positions.
  EXPECT_EQ(Run("put \"b\" into x\nput \"c\" after x\nput \"a\" before x\nprobe x"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"abc"});
}

TEST_F(PutStatementTest, PlainNumbersStayPlainInAWholeVariable) {
  EXPECT_EQ(Run("global g\nput 1 + 2 into g"), kZnExecStatusNormal);
  ASSERT_NE(Global("g"), nullptr);
  // The sum has to be held as a double. Comparing the text alone would not show whether the number
  // had been turned into a string.
  EXPECT_EQ(Global("g")->value.type, kZnExecTypeDouble);
  EXPECT_EQ(Global("g")->value.double_value, 3);
}

TEST_F(PutStatementTest, AppendingGrowsTheSameStringInPlace) {
  EXPECT_EQ(Run("global s\nput \"x\" into s\nput 1 after s"), kZnExecStatusNormal);
  ZnVariable* s = Global("s");
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->value.type, kZnExecTypeStringRef);
  // The pointer is taken after the first append, when s already holds "x1". The comparison further
  // down is of identity, not of content.
  ZnStringRef before = s->value.stringref;
  // The handler list is emptied before a second body is parsed. The global survives this, so the
  // pointer s is used again after the second run.
  list_.Clear();
  EXPECT_EQ(Run("global s\nrepeat with i = 1 to 200\nput i & \",\" after s\nend repeat"), kZnExecStatusNormal);
  // Each append went into the one mutable string the variable holds.
  EXPECT_EQ(s->value.stringref, before);
  std::string text = GlobalText("s");
  // The old text "x1" is followed by "1,", "2,", "3,", which gives "x11,2,3,". The last four
  // characters show that the loop reached 200.
  EXPECT_EQ(text.substr(0, 8), "x11,2,3,");
  EXPECT_EQ(text.substr(text.size() - 4), "200,");
}

// "put a & b after v" appends the pieces one after the other: the text is
// that of the join, the variable changes once, and an unassigned name is
// still read as itself before it becomes an ordinary variable.
TEST_F(PutStatementTest, AppendingAJoinGivesTheJoinedText) {
  Znnoui = true;
  testing::internal::CaptureStdout();
  // The third statement reads v while also appending to it. With v at "1.5x34" the pieces are
  // "1.5x34" and "!", so v ends as "1.5x341.5x34!". The name w is unassigned and reads as "w", and
  // the append then leaves "w2", not "ww2".
  EXPECT_EQ(Run("put 1.5 & \"x\" after v\nput 3 & 4 after v\nput v & \"!\" after v\nput w & 2 after w\n"
                "put \"a\" & \"b\" after msg\nput \"a\" & \"b\" after e[1]\nprobe v, w, e[1]"),
            kZnExecStatusNormal);
  // The message box shows the changed text once.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ab\n");
  EXPECT_EQ(g_probed, (std::vector<std::string>{"1.5x341.5x34!", "w2", "ab"}));
  // A piece that cannot be evaluated leaves the variable as it was.
  g_probed.clear();
  list_.Clear();
  // The first piece, gv itself, can be evaluated and the second cannot. The text staying "keep"
  // shows that the first piece was not left behind in the variable.
  EXPECT_EQ(Run("global gv\nput \"keep\" into gv\nput gv & nosuch(1) after gv"), kZnExecStatusError);
  EXPECT_EQ(ListText(Znexecerrors).substr(0, 4), "219,");
  EXPECT_EQ(GlobalText("gv"), "keep");
}

TEST_F(PutStatementTest, IntoAnElementLeavesTheOthers) {
  // Appending to x["k"] gives "a!", while x["j"] must still read "b".
  EXPECT_EQ(Run("put \"a\" into x[\"k\"]\nput \"b\" into x[\"j\"]\nput \"!\" after x[\"k\"]\n"
                "probe x[\"k\"], x[\"j\"]"),
            kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"a!", "b"}));
}

TEST_F(PutStatementTest, AnUnassignedLocalStopsReadingAsItsName) {
  // The first probe gives the name "x". Storing empty counts as an assignment, so the second gives
  // "" and not the name again. For y the source is read before the store, which makes "y" & "1"
  // into "y1".
  EXPECT_EQ(Run("probe x\nput empty into x\nprobe x\nput y & \"1\" into y\nprobe y"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"x", "", "y1"}));
}

TEST_F(PutStatementTest, WithoutDestinationGoesToTheMessageBox) {
  Znnoui = true;
  testing::internal::CaptureStdout();
  // Each change writes the whole message box, so the append prints "hello world" and not just "
  // world". A newline is added unless the text already ends in one: "line" & return comes out with
  // a single newline.
  EXPECT_EQ(Run("put \"hello\"\nput \" world\" after msg\nput \"line\" & return into message box"),
            kZnExecStatusNormal);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(out, "hello\nhello world\nline\n");
  EXPECT_EQ(GlobalText("msg"), "line\n");
}

TEST_F(PutStatementTest, MessageBoxShowsNativeTextAsUtf8) {
  ZnVariable* g = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("g"), &g));
  // 0xE9 is e-acute in the native character set; U+0416 has no native form.
  Held native(MakeString("caf\xE9"));
  ASSERT_TRUE(g->SetValue(native.get()));
  Znnoui = true;
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("global g\nput g"), kZnExecStatusNormal);
  Held wide(MakeUnicodeString(u"\u0416!\n"));
  ASSERT_TRUE(g->SetValue(wide.get()));
  // RunMain runs the handler that Run parsed above, so the same "put g" now meets the new value.
  // The character without a native form comes out as "?", and the newline at the end of the text
  // is not doubled.
  EXPECT_EQ(RunMain(), kZnExecStatusNormal);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "caf\xC3\xA9\n?!\n");
}

TEST_F(PutStatementTest, WithoutUserInterfaceNothingIsWritten) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(Run("put \"quiet\""), kZnExecStatusNormal);
  // Znnoui is left false here, so stdout stays empty, yet the variable msg still takes the text.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(GlobalText("msg"), "quiet");
}

TEST_F(PutStatementTest, ParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"put unicode header \"x\"", 302},
      {"put unicode binary \"x\"", 302},
      {"put 1 at x", 302},
      {"put 1 by x", 302},
      {"put 1 2", 302},
      {"put 1 into 5", 300},
      {"put 1 into 5", 35},
      {"put 1 into pi", 44},
      {"put 1 into the x", 44},
      {"put 1 into", 300},
      {"put", 301},
  };
  // "put 1 into 5" stands in the table twice because it leaves two errors, 300 and 35, and each
  // row looks for one code. Both lists are emptied for each row so that nothing carries over from
  // the row before.
  for (const Case& c : cases) {
    list_.Clear();
    Znparseerrors->Clear();
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    std::string errors = ListText(Znparseerrors);
    EXPECT_NE(errors.find(std::to_string(c.code) + ","), std::string::npos) << c.body << "\n" << errors;
  }
}

TEST_F(PutStatementTest, OutputChannelsWithoutAChannelRaise467) {
  const char* bodies[] = {"put header \"X: 1\"", "put new header \"X: 1\"", "put content \"c\"",
                          "put markup \"m\"", "put binary \"b\"", "put unicode content \"c\""};
  for (const char* body : bodies) {
    list_.Clear();
    Znexecerrors->Clear();
    EXPECT_EQ(Run(body), kZnExecStatusError) << body;
    // These bodies parse and fail when run. The code must be the first in the list, not merely
    // somewhere in it.
    EXPECT_EQ(FirstCode(Znexecerrors), 467) << body << "\n" << ListText(Znexecerrors);
  }
}

TEST_F(PutStatementTest, CookieParsesAndGoesNowhere) {
  // The statement with all its cookie clauses has to parse and end normally; no output is checked.
  EXPECT_EQ(Run("put secure httponly cookie \"id\" for \"/\" on \"example.org\" with \"v\" until 10"),
            kZnExecStatusNormal);
  list_.Clear();
  // Without a cookie after them the words are the source.
  EXPECT_EQ(Run("put 1 into secure\nprobe secure"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"1"});
}

TEST_F(PutStatementTest, UnicodeOutputMakesTextOfUtf16Units) {
  ZnVariable* g = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("g"), &g));
  const char16_t units[] = u"hi";
  Held data;
  // The array holds three units, "h", "i" and the terminator. Four bytes cover the first two, so
  // the terminator does not become part of the text.
  ASSERT_TRUE(ZnDataCreateWithBytes(units, 4, reinterpret_cast<ZnDataRef*>(data.out())));
  ASSERT_TRUE(g->SetValue(data.get()));
  EXPECT_EQ(Run("global g\nput unicode g"), kZnExecStatusNormal);
  EXPECT_EQ(GlobalText("msg"), "hi");
}

TEST_F(PutStatementTest, SourceAndDestinationNameTheSameVariable) {
  ZnVariable* g = nullptr;
  ASSERT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME("g"), &g));
  ASSERT_TRUE(ParseMain("global g\nput g into g\nput g & 1 into g"));
  ZnHandler* handler = nullptr;
  ASSERT_EQ(list_.FindHandler(kZnHandlerKindMessage, ZnNAME("main"), &handler), 1);
  std::vector<uint8_t> flags;
  // The body is parsed but never run, so the flags must be set by the parser. The cast passes over
  // statements that are not puts. "put g into g" has the flag; "put g & 1 into g" does not, as its
  // source is more than the variable.
  for (ZnStatement* statement = handler->Statements(); statement != nullptr; statement = statement->next)
    if (auto* put = dynamic_cast<ZnPutStatement*>(statement)) flags.push_back(put->flags);
  EXPECT_EQ(flags, (std::vector<uint8_t>{kZnPutFlagSameVariable, 0}));
}

TEST_F(PutStatementTest, SourceFailureRaises465) {
  EXPECT_EQ(Run("put 1 / 0 into x"), kZnExecStatusError);
  std::string errors = ListText(Znexecerrors);
  // The put adds 465 when its source fails. The search accepts it anywhere in the list, since the
  // division may report errors of its own.
  EXPECT_NE(errors.find("465,"), std::string::npos) << errors;
}

TEST_F(PutStatementTest, GetPutsIntoIt) {
  EXPECT_EQ(Run("get 2 * 3\nprobe it\nget \"t\"\nprobe it"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"6", "t"}));
  list_.Clear();
  g_probed.clear();
  // The variable "it" also works as an ordinary destination: 5 is stored, 1 is added, and the
  // probe reads "6".
  EXPECT_EQ(Run("put 5 into it\nadd 1 to it\nprobe it"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"6"});
  list_.Clear();
  Znparseerrors->Clear();
  // A get without an expression must fail to parse and leave code 147.
  EXPECT_FALSE(ParseMain("get"));
  EXPECT_NE(ListText(Znparseerrors).find("147,"), std::string::npos);
}

}  // namespace
