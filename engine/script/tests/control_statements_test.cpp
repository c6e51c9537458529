// The control statements, tested through whole scripts: if, the six forms of
// repeat, switch, try, throw and the transfer statements exit, next, pass and
// break. Scripts record what they did in the global "out".
#include "script/control_statements.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "foundation/foundation.h"
#include "runtime/runtime_startup.h"
#include "script/core_statements.h"
#include "script/declaration_statements.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/handler_list.h"
#include "script/script_startup.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "script_test_support.h"
#include "test_values.h"

namespace {

// Small scripts are parsed and run here, and the tests compare the status, the text gathered in
// "out" and the numbers in the parse or execution error list. Main wraps a body in a handler,
// ParseScript clears both lists and loads the text, and Run finds the handler, empties "out" and
// executes it. The error lists, the script globals and Znexittotop are shared state that outlives
// a single run. Globals that a body reads are therefore set before Run, and results are read
// before the next parse clears the lists.
std::string ListText(ZnErrorList* list) { return script_test::ErrorText(list); }

// The error numbers of the list's lines, comma separated.
std::string ErrorCodes(ZnErrorList* list) {
  // Keeps what stands before the first comma of a line, so "252,3,4" and "241,1,1" on two lines
  // give "252,241". A line without a comma, such as a thrown text, is taken whole, and an empty
  // list gives an empty string.
  std::string text = ListText(list);
  std::string codes;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // The last line has no newline after it; its end is then the end of the text, and start moves
    // past the size, which ends the loop.
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    if (!codes.empty()) codes += ",";
    codes += line.substr(0, line.find(','));
    start = end + 1;
  }
  return codes;
}

bool HasError(ZnErrorList* list, int code) {
  // The added newline lets the first line match like the later ones. Searching for newline, number
  // and comma keeps 97 from matching inside "197,2,1" or as a position in "269,97,1".
  std::string text = std::string("\n").append(ListText(list));
  return text.find(std::string("\n").append(std::to_string(code)).append(",")) != std::string::npos;
}

class ControlStatementsTest : public script_test::ScriptTest {
 protected:
  // Parses the text as a whole script.
  bool ParseScript(const std::string& text) {
    // Both lists are emptied here and not in Run, so the errors a test reads come from its latest
    // parse and from the runs since then.
    Znparseerrors->Clear();
    Znexecerrors->Clear();
    return Load(text);
  }
  // The body inside "on main" with the test's globals declared (the body
  // starts on line 3).
  static std::string Main(const std::string& body) {
    return "on main\n  global out, src, sel, arr, k\n" + body + "\nend main\n";
  }
  bool ParseMain(const std::string& body) { return ParseScript(Main(body)); }

  int32_t Run(const char* name = "main") {
    ZnHandler* handler = nullptr;
    // EXPECT_EQ does not leave the function, so the null check below is still needed; -1 then
    // makes the caller's status comparison fail too.
    EXPECT_EQ(list_.FindHandler(kZnHandlerKindMessage, ZnNAME(name), &handler), 1) << name;
    if (handler == nullptr) return -1;
    // A script need not declare "out", hence the null check. Only "out" is emptied: k, src, sel
    // and arr keep what a test or an earlier run put there, which is why loop bodies that depend
    // on k set it first.
    ZnVariable* out = Global("out");
    if (out != nullptr) out->Clear();
    // An earlier "exit to top" may have left this flag set, so it is lowered before the handler
    // starts.
    Znexittotop = false;
    ZnExecContext context(nullptr, &list_, handler);
    return handler->Execute(context, nullptr);
  }
  // Parses and runs the body; -1 when it does not parse.
  int32_t RunMain(const std::string& body) {
    // Returning here keeps a body that failed to parse from being executed, and the failure
    // message carries the parse errors instead of a puzzling status.
    if (!ParseMain(body)) {
      ADD_FAILURE() << "does not parse: " << body << "\n" << ListText(Znparseerrors);
      return -1;
    }
    return Run();
  }

  // Creates the global when it does not exist yet, so a test can give it a value before loading
  // the script that declares it.
  static ZnVariable* MakeGlobal(const char* name) {
    ZnVariable* variable = nullptr;
    EXPECT_TRUE(ZnGlobalVariableFindOrCreate(ZnNAME(name), &variable));
    return variable;
  }
  static void SetGlobalText(const char* name, const std::string& text) {
    Held value(MakeString(text));
    EXPECT_TRUE(MakeGlobal(name)->SetValue(value.get()));
  }
  // An array global with the given keys, each holding its key's text
  // preceded by "v".
  static void SetGlobalArray(const char* name, const std::vector<std::string>& keys) {
    // Elements are added to whatever the variable already holds. A test that wants exactly the
    // given keys has to clear the variable first; the keys {"1", "3"} then give the elements "v1"
    // and "v3".
    ZnVariable* variable = MakeGlobal(name);
    for (const std::string& key : keys) {
      Held name_value(MakeName(key));
      Held element(MakeString("v" + key));
      ZnNameRef path[1] = {static_cast<ZnNameRef>(name_value.get())};
      EXPECT_TRUE(variable->StoreOnPath(path, 1, false, element.get()));
    }
  }
  static std::string GlobalText(const char* name) {
    ZnVariable* variable = Global(name);
    if (variable == nullptr) return "<none>";
    ZnExecContext context;
    // The conversion is given a copy, so reading the text leaves the number or string type of the
    // variable itself alone.
    ZnExecValue copy = ZnExecValueMakeNone();
    if (!ZnExecValueCopy(variable->value, copy)) return "<failed>";
    ZnValueRef value = nullptr;
    if (!ZnExecValueToValueRef(context, copy, &value)) return "<failed>";
    if (value == nullptr) return "";
    ZnStringRef text = nullptr;
    std::string result = ZnExecConvertToString(context, value, &text) ? AsciiText(text) : "<failed>";
    ZnValueRelease(text);
    ZnValueRelease(value);
    return result;
  }
  std::string Out() { return GlobalText("out"); }
};

struct OutCase {
  const char* body;
  const char* out;
};

// ---- if ------------------------------------------------------------------

TEST_F(ControlStatementsTest, IfLayouts) {
  // The letters in "out" show which statements belonged to a branch. In the "else if" row a single
  // "end if" closes the whole chain. In the last row the semicolon inside the quotes is text while
  // the one after "out" separates two statements, which gives "a;b" followed by "c".
  const OutCase cases[] = {
      {"if 1 < 2 then put \"a\" after out", "a"},
      {"if 1 > 2 then put \"a\" after out", ""},
      {"if 1 > 2 then put \"a\" after out else put \"b\" after out", "b"},
      {"if 1 > 2 then put \"a\" after out else\n  put \"b\" after out\n  put \"c\" after out", "bc"},
      {"if 1 > 2 then put \"a\" after out\n  else put \"b\" after out\n  put \"c\" after out", "bc"},
      {"if 1 < 2 then put \"a\" after out\n  put \"c\" after out", "ac"},
      {"if 1 > 2 then put \"a\" after out\n  else\n    put \"b\" after out\n    put \"c\" after out\n  end if\n"
       "  put \"d\" after out",
       "bcd"},
      {"if 1 > 2\n  then put \"a\" after out\n  put \"c\" after out", "c"},
      {"if 1 < 2\n  then\n    put \"a\" after out\n    put \"b\" after out\n  end if", "ab"},
      {"if 1 > 2 then\n    put \"a\" after out\n  else\n    put \"b\" after out\n  end if\n  put \"c\" after out",
       "bc"},
      {"if 1 > 2 then\n    put \"a\" after out\n  else put \"b\" after out\n  put \"c\" after out", "bc"},
      {"if 1 > 2 then\n    put \"a\" after out\n  else if 2 > 1 then\n    put \"b\" after out\n  end if", "b"},
      {"if 1 > 2 then\n  end if\n  put \"c\" after out", "c"},
      {"if true then\n    if false then\n      put \"a\" after out\n    else\n      put \"b\" after out\n"
       "    end if\n    put \"c\" after out\n  end if",
       "bc"},
      {"if true then put \"a;b\" after out; put \"c\" after out", "a;bc"},
  };
  for (const OutCase& c : cases) {
    EXPECT_EQ(RunMain(c.body), kZnExecStatusNormal) << c.body << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.body;
  }
}

// Error numbers are listed from the inside out: 252 for the condition, then 241 for the handler
// that failed because of it. The condition is an error and not merely false.
TEST_F(ControlStatementsTest, IfConditionThatIsNotABooleanFails) {
  ASSERT_TRUE(ParseMain("if \"abc\" then put \"a\" after out"));
  EXPECT_EQ(Run(), kZnExecStatusError);
  EXPECT_EQ(Out(), "");
  EXPECT_EQ(ErrorCodes(Znexecerrors), "252,241");
}

// The number only has to occur somewhere in the list, because an inner statement may report first.
// A bare "exit" is an error of its own, 97, and 186 is what the enclosing "if" adds for a
// statement that did not parse.
TEST_F(ControlStatementsTest, IfParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"if 1 < 2 put 1 into out", 189},
      {"if 1 < 2 then\n  put 1 after out\n  end", 190},
      {"if 1 < 2 then\n  put 1 after out\n  end repeat", 190},
      {"if 1 < 2 then\n  put 1 after out", 190},
      {"if 1 < 2 then\n  5\n  end if", 188},
      {"if 1 < 2 then\n  exit\n  end if", 186},
      {"if 1 < 2 then exit", 186},
      {"if 1 < 2 then\n  case 1\n  end if", 187},
      {"if 1 < 2 then\n  else\n  else\n  end if", 189},
      {"if (1 < 2 then put 1 after out", 184},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    EXPECT_TRUE(HasError(Znparseerrors, c.code)) << c.body << "\n" << ListText(Znparseerrors);
  }
  // The text ends where the next line is needed.
  EXPECT_FALSE(ParseScript("on main\n  if 1 < 2"));
  // Wrapped by Main, the condition would be followed by "end main" and the text would not end
  // here.
  EXPECT_TRUE(HasError(Znparseerrors, 185)) << ListText(Znparseerrors);
}

// ---- nesting -------------------------------------------------------------

TEST_F(ControlStatementsTest, DeepNestingIsAParseErrorNotACrash) {
  // With 300 blocks the nesting limit is passed. The numbers expected below are those that the
  // same blocks give for any inner statement that does not parse, as the rows with "exit" or "next
  // foo" show.
  for (const char* opener : {"if true then", "repeat 1", "switch", "try"}) {
    std::string body;
    std::string closer = std::string(opener) == "if true then" ? "end if"
                         : std::string(opener) == "repeat 1"   ? "end repeat"
                         : std::string(opener) == "switch"     ? "end switch"
                                                               : "end try";
    for (int i = 0; i < 300; ++i) body += std::string(opener) + "\n";
    for (int i = 0; i < 300; ++i) body += closer + "\n";
    EXPECT_FALSE(ParseMain(body)) << opener;
    int code = closer == "end if" ? 186 : closer == "end repeat" ? 319 : closer == "end switch" ? 411 : 425;
    EXPECT_TRUE(HasError(Znparseerrors, code)) << opener;
  }
}

TEST_F(ControlStatementsTest, NestingBelowTheLimitRuns) {
  std::string body;
  // 254 open blocks, just below the limit.
  for (int i = 0; i < 127; ++i) body += "if true then\nrepeat 1\n";
  // "repeat 1" makes one pass, so however deep the statement stands it runs once.
  body += "put \"deep\" after out\n";
  // In each pair the repeat was opened last, so it has to be closed first.
  for (int i = 0; i < 127; ++i) body += "end repeat\nend if\n";
  EXPECT_EQ(RunMain(body), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "deep");
}

// ---- repeat --------------------------------------------------------------

TEST_F(ControlStatementsTest, RepeatCountUntilWhileForever) {
  // A count of 3.7 gives four passes, while 0 and -2 give none. The conditions of "until" and
  // "while" are tested before a pass: with k at 5, "while k < 3" runs nothing. "next repeat" still
  // steps the variable, and "exit repeat" leaves only the innermost loop, so both outer passes
  // write "io".
  const OutCase cases[] = {
      {"repeat 3 times\n  put \"x\" after out\nend repeat", "xxx"},
      {"repeat 3\n  put \"x\" after out\nend repeat", "xxx"},
      {"repeat for 2 times\n  put \"x\" after out\nend repeat", "xx"},
      {"repeat for 2\n  put \"x\" after out\nend repeat", "xx"},
      {"repeat 0\n  put \"x\" after out\nend repeat", ""},
      {"repeat -2\n  put \"x\" after out\nend repeat", ""},
      {"repeat 3.7\n  put \"x\" after out\nend repeat", "xxxx"},
      {"put 0 into k\nrepeat until k = 3\n  add 1 to k\n  put k after out\nend repeat", "123"},
      {"put 0 into k\nrepeat while k < 3\n  add 1 to k\n  put k after out\nend repeat", "123"},
      {"put 5 into k\nrepeat while k < 3\n  put k after out\nend repeat", ""},
      {"put 0 into k\nrepeat forever\n  add 1 to k\n  if k > 2 then exit repeat\nend repeat\nput k after out", "3"},
      {"put 0 into k\nrepeat\n  add 1 to k\n  if k > 4 then exit repeat\nend repeat\nput k after out", "5"},
      {"repeat with k = 1 to 5\n  if k mod 2 = 0 then next repeat\n  put k after out\nend repeat", "135"},
      {"repeat 2\n  repeat 2\n    put \"i\" after out\n    exit repeat\n  end repeat\n  put \"o\" after out\nend repeat",
       "ioio"},
  };
  for (const OutCase& c : cases) {
    EXPECT_EQ(RunMain(c.body), kZnExecStatusNormal) << c.body << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.body;
  }
}

// The rows fit one rule: the variable starts one step before the first value, and while it has not
// reached the end it is stepped and the body runs. So 1 to 2.5 still steps from 2 to 3, because 2
// is below 2.5. A loop without a pass leaves the value before the start, 1 - 1 = 0 or 10 - 3 = 7.
// "down to" does not turn a given step around: step 3 counts up and 10 is already past 1.
TEST_F(ControlStatementsTest, RepeatWithBoundsAndSteps) {
  struct Case {
    const char* header;
    const char* out;
    const char* after;
  } cases[] = {
      {"repeat with k = 1 to 3", "1,2,3,", "3"},
      {"repeat with k = 1 to 0", "", "0"},
      {"repeat with k = 3 down to 1", "3,2,1,", "1"},
      {"repeat with k = 10 down to 1 step 3", "", "7"},
      {"repeat with k = 10 down to 1 step -3", "10,7,4,1,", "1"},
      {"repeat with k = 1 to 2.5", "1,2,3,", "3"},
      {"repeat with k = 0 to 1 step 0.5", "0,0.5,1,", "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunMain(std::string(c.header) + "\n  put k & \",\" after out\nend repeat"), kZnExecStatusNormal)
        << c.header << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.header;
    EXPECT_EQ(GlobalText("k"), c.after) << c.header;
  }
}

TEST_F(ControlStatementsTest, RepeatWithKeepsThePlainNumberAndRereadsIt) {
  // The body's changes to the variable are seen by the end test.
  EXPECT_EQ(RunMain("repeat with k = 1 to 10\n  put k & \",\" after out\n  add 2 to k\nend repeat"),
            kZnExecStatusNormal);
  // The body turns 1 into 3, and the step makes it 4; likewise 4 leads to 7 and 7 to 10. After the
  // last pass k is 12, which is past the end.
  EXPECT_EQ(Out(), "1,4,7,10,");
  EXPECT_EQ(RunMain("repeat with k = 1 to 3\nend repeat"), kZnExecStatusNormal);
  ZnVariable* k = Global("k");
  ASSERT_NE(k, nullptr);
  // The type is checked directly, since GlobalText would give "3" for a number and for a string
  // alike.
  EXPECT_EQ(k->value.type, kZnExecTypeDouble);
  EXPECT_EQ(k->value.double_value, 3.0);
}

TEST_F(ControlStatementsTest, RepeatWithAnEnvironmentVariableReachesTheEnvironment) {
  // Removed first, so that a value inherited from the surrounding process cannot satisfy the
  // checks below, and removed again at the end for the tests that follow.
  unsetenv("KESTROVA_LOOP_TEST");
  EXPECT_EQ(RunMain("repeat with $KESTROVA_LOOP_TEST = 1 to 2\nend repeat"), kZnExecStatusNormal)
      << ListText(Znexecerrors);
  ASSERT_NE(std::getenv("KESTROVA_LOOP_TEST"), nullptr);
  EXPECT_STREQ(std::getenv("KESTROVA_LOOP_TEST"), "2");
  unsetenv("KESTROVA_LOOP_TEST");
}

TEST_F(ControlStatementsTest, RepeatLoopVariableMayBeAnElement) {
  EXPECT_EQ(RunMain("repeat with arr[\"n\"] = 1 to 3\n  put arr[\"n\"] after out\nend repeat"),
            kZnExecStatusNormal)
      << ListText(Znexecerrors);
  EXPECT_EQ(Out(), "123");
  // The source is set before the parse, so this also depends on loading a script leaving existing
  // globals as they are. The body writes the item before it tests it, so "b" is still in the
  // result.
  SetGlobalText("src", "a,b,c");
  EXPECT_EQ(RunMain("repeat for each item arr[2] in src\n  put arr[2] after out\n  if arr[2] = \"b\" then exit repeat\n"
                    "end repeat"),
            kZnExecStatusNormal)
      << ListText(Znexecerrors);
  EXPECT_EQ(Out(), "ab");
}

// Each list starts with the cause and ends with the handler's 241; blocks in between may add a
// line. In the last row 252 is the inner condition, 490 the repeat around it and 253 the outer
// "if". A zero step is refused with the same 495 as a step that is not a number. 496 appears after
// the first pass, when the loop reads back the "z" that the body stored.
TEST_F(ControlStatementsTest, RepeatExecutionErrors) {
  struct Case {
    const char* body;
    const char* codes;
  } cases[] = {
      {"repeat with k = 1 to 3 step 0\nend repeat", "495,241"},
      {"repeat with k = 1 to 3 step \"x\"\nend repeat", "495,241"},
      {"repeat with k = \"a\" to 3\nend repeat", "494,241"},
      {"repeat with k = 1 to \"b\"\nend repeat", "494,241"},
      {"repeat with k = 1 to 3\n  put \"z\" into k\nend repeat", "496,241"},
      {"repeat \"many\"\nend repeat", "489,241"},
      {"repeat until \"perhaps\"\nend repeat", "491,241"},
      {"repeat while \"perhaps\"\nend repeat", "491,241"},
      {"repeat for each token k in \"a b\"\n  if k then put 1 after out\nend repeat", "252,490,241"},
      {"if true then\n  repeat 2\n    if \"abc\" then put 1 after out\n  end repeat\nend if", "252,490,253,241"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunMain(c.body), kZnExecStatusError) << c.body;
    EXPECT_EQ(ErrorCodes(Znexecerrors), c.codes) << c.body << "\n" << ListText(Znexecerrors);
  }
}

// The bar written after every chunk makes empty ones visible: "a,b,,c" gives "a|b||c|", so an
// empty item gets a pass too. Words differ, as leading and repeated spaces yield no empty word. An
// empty text gives no pass at all.
TEST_F(ControlStatementsTest, RepeatForEachChunk) {
  struct Case {
    const char* unit;
    const char* text;
    const char* out;
  } cases[] = {
      {"line", "a\nb\n\nc", "a|b||c|"},
      {"item", "a,b,,c", "a|b||c|"},
      {"word", " one  two three ", "one|two|three|"},
      {"segment", "one two", "one|two|"},
      {"char", "abc", "a|b|c|"},
      {"character", "xy", "x|y|"},
      {"codeunit", "ab", "a|b|"},
      {"codepoint", "ab", "a|b|"},
      {"byte", "ab", "a|b|"},
      {"token", "put x+1", "put|x|+|1|"},
      {"line", "", ""},
  };
  for (const Case& c : cases) {
    SetGlobalText("src", c.text);
    std::string body = std::string("repeat for each ") + c.unit + " k in src\n  put k & \"|\" after out\nend repeat";
    EXPECT_EQ(RunMain(body), kZnExecStatusNormal) << c.unit << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.unit;
  }
}

TEST_F(ControlStatementsTest, RepeatForEachVariableAfterTheLoop) {
  SetGlobalText("src", "a,b");
  // The loop variable holds the last chunk, or empty once the walk found no
  // further chunk.
  EXPECT_EQ(RunMain("repeat for each item k in src\n  put k after out\n"
                    "  put \"changed\" into k\nend repeat\nput \"=\" & k after out"),
            kZnExecStatusNormal)
      << ListText(Znexecerrors);
  std::string out = Out();
  // Both endings are accepted, but "ab=changed" is not: what the body stores in the loop variable
  // must not survive the loop. The "b" before the equals sign also shows that the store does not
  // disturb the walk.
  EXPECT_TRUE(out == "ab=b" || out == "ab=") << out;
}

TEST_F(ControlStatementsTest, RepeatForEachElementAndKey) {
  // The keys are stored out of order on purpose, so that "v1v2v3" can only come from walking them
  // by number.
  SetGlobalArray("arr", {"3", "1", "2"});
  EXPECT_EQ(RunMain("repeat for each element k in arr\n  put k after out\nend repeat"), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "v1v2v3");

  // Keys that are not one integer range: the array's own order.
  ParseScript("");
  Global("arr")->Clear();
  SetGlobalArray("arr", {"1", "3"});
  EXPECT_EQ(RunMain("repeat for each element k in arr\n  put k after out\nend repeat"), kZnExecStatusNormal);
  // The keys 1 and 3 leave a gap, so no order is promised and both are accepted.
  EXPECT_TRUE(Out() == "v1v3" || Out() == "v3v1") << Out();

  Global("arr")->Clear();
  SetGlobalArray("arr", {"x", "y"});
  EXPECT_EQ(RunMain("repeat for each key k in arr\n  put k after out\nend repeat"), kZnExecStatusNormal);
  EXPECT_TRUE(Out() == "xy" || Out() == "yx") << Out();

  // A value that is not an array is walked as the empty array.
  SetGlobalText("src", "abc");
  // The status stays normal: walking a plain text by element makes no pass and raises no error.
  EXPECT_EQ(RunMain("repeat for each element k in src\n  put k after out\nend repeat"), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "");
}

TEST_F(ControlStatementsTest, RepeatBadControlFormPrintsAndFails) {
  for (const char* word : {"each", "step", "times"}) {
    // The capture is started and collected once per word, before the check on the printed text, so
    // that one word's message cannot count for the next. These words have a place later in a
    // repeat header but cannot open one.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ParseMain(std::string("repeat ") + word + "\nend repeat")) << word;
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("Repeat: ERROR bad control form\n"), std::string::npos) << word;
  }
}

// 320 stands for a missing condition or for words left over after a complete header, 330 for a
// loop variable that is not a variable, such as 5, and 339 for an end that does not name the
// repeat. 319 is the line the repeat adds for an inner statement that did not parse.
TEST_F(ControlStatementsTest, RepeatParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"repeat with 5 = 1 to 3\nend repeat", 330},
      {"repeat with k 1 to 3\nend repeat", 335},
      {"repeat with k\nend repeat", 332},
      {"repeat with\nend repeat", 338},
      {"repeat with k = to 3\nend repeat", 328},
      {"repeat with k = 1 down 3\nend repeat", 331},
      {"repeat with k = 1 to\nend repeat", 327},
      {"repeat with k = 1 to 3 step\nend repeat", 328},
      {"repeat for each line k of src\nend repeat", 333},
      {"repeat for each line 7 in src\nend repeat", 330},
      {"repeat for each line k in src junk\nend repeat", 320},
      {"repeat until\nend repeat", 320},
      {"repeat while k > 1 junk\nend repeat", 320},
      {"repeat for 3 junk\nend repeat", 320},
      {"repeat for\nend repeat", 322},
      {"repeat 3\n  put 1 after out\nend", 339},
      {"repeat 3\n  put 1 after out\nend if", 339},
      {"repeat 3\n  put 1 after out\nelse\nend repeat", 325},
      {"repeat 3\n  7\nend repeat", 334},
      {"repeat 3\n  next foo\nend repeat", 319},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    EXPECT_TRUE(HasError(Znparseerrors, c.code)) << c.body << "\n" << ListText(Znparseerrors);
  }
  EXPECT_FALSE(ParseScript("on main\n  repeat"));
  EXPECT_TRUE(HasError(Znparseerrors, 321)) << ListText(Znparseerrors);
  EXPECT_FALSE(ParseScript("on main\n  repeat 3\n  put 1 after out\n"));
  // Here the text stops while the loop is open, with nothing after the last newline. Either number
  // is accepted, for the missing line or for the missing end.
  EXPECT_TRUE(HasError(Znparseerrors, 326) || HasError(Znparseerrors, 339)) << ListText(Znparseerrors);
}

// ---- switch --------------------------------------------------------------

TEST_F(ControlStatementsTest, SwitchMatchesCasesAndDefault) {
  // The script is parsed once and run for each value of sel. "case 2" has no statements and falls
  // into "case 3", which gives both values the same text. The final "." shows that "break" and
  // "exit switch" leave only the switch and not the handler.
  const char* body =
      "switch sel\n"
      "case 1\n  put \"one\" after out\n  break\n"
      "case 2\ncase 3\n  put \"two-three\" after out\n  break\n"
      "case \"abc\"\n  put \"letters\" after out\n  exit switch\n  put \"never\" after out\n"
      "default\n  put \"other\" after out\n"
      "end switch\nput \".\" after out";
  ASSERT_TRUE(ParseMain(body)) << ListText(Znparseerrors);
  const struct {
    const char* sel;
    const char* out;
  } cases[] = {
      {"1", "one."}, {"2", "two-three."}, {"3", "two-three."}, {"9", "other."}, {"ABC", "letters."},
  };
  for (const auto& c : cases) {
    // The value is stored as text, so "1" has to match the number in "case 1". "ABC" matches "abc"
    // because Run leaves the context at its default, in which letter case does not count.
    SetGlobalText("sel", c.sel);
    EXPECT_EQ(Run(), kZnExecStatusNormal) << c.sel;
    EXPECT_EQ(Out(), c.out) << c.sel;
  }
}

// Once a case has matched, later cases run without being tested, hence "ab". A default that stands
// first is used when no case matches, and then falls into the case below it, which gives "da" for
// 5. Without an expression the cases are conditions themselves. "exit repeat" passes through the
// switch and ends the loop around it, so "x" is written once.
TEST_F(ControlStatementsTest, SwitchFallsThroughAndWithoutExpressionTakesTheFirstTrueCase) {
  const OutCase cases[] = {
      {"switch 1\ncase 1\n  put \"a\" after out\ncase 2\n  put \"b\" after out\nend switch", "ab"},
      {"switch 5\ncase 1\n  put \"a\" after out\nend switch", ""},
      {"switch 5\ndefault\n  put \"d\" after out\ncase 1\n  put \"a\" after out\nend switch", "da"},
      {"switch\ncase 1 > 2\n  put \"a\" after out\ncase 2 > 1\n  put \"b\" after out\n  break\n"
       "case true\n  put \"c\" after out\nend switch",
       "b"},
      {"repeat 2\n  switch 1\n  case 1\n    put \"x\" after out\n    exit repeat\n  end switch\nend repeat", "x"},
  };
  for (const OutCase& c : cases) {
    EXPECT_EQ(RunMain(c.body), kZnExecStatusNormal) << c.body << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.body;
  }
}

// 414 covers both words left over after the expression and a missing or unnamed end. 411 is what
// the switch adds when an inner statement does not parse, and 409 marks a bad case line.
TEST_F(ControlStatementsTest, SwitchErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"switch 1 2\nend switch", 414},
      {"switch (1\nend switch", 410},
      {"switch 1\ncase\nend switch", 409},
      {"switch 1\ncase 1 2\nend switch", 409},
      {"switch 1\ncase 1\n  put 1 after out\nend", 414},
      {"switch 1\ncase 1\n  put 1 after out", 414},
      {"switch 1\ncase 1\n  exit\nend switch", 411},
      {"switch 1\ncase 1\n  \"x\"\nend switch", 413},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    EXPECT_TRUE(HasError(Znparseerrors, c.code)) << c.body << "\n" << ListText(Znparseerrors);
  }
  EXPECT_FALSE(ParseScript("on main\n  switch 1\n  case 1\n"));
  EXPECT_TRUE(HasError(Znparseerrors, 412)) << ListText(Znparseerrors);

  EXPECT_EQ(RunMain("switch 1\ncase 1\n  if \"abc\" then put 1 after out\nend switch"), kZnExecStatusError);
  // The switch adds its own 587 between the error of the inner "if" and that of the handler.
  EXPECT_EQ(ErrorCodes(Znexecerrors), "252,587,241");
}

// ---- try and throw -----------------------------------------------------------

TEST_F(ControlStatementsTest, TryCatchesThrownAndRaisedErrors) {
  EXPECT_EQ(RunMain("try\n  throw \"boom\"\n  put \"no\" after out\ncatch e\n  put e after out\nend try\n"
                    "put \".\" after out"),
            kZnExecStatusNormal);
  // The variable after "catch" receives the thrown text, the statement after the throw is skipped,
  // and the error list must be empty again once the error is caught.
  EXPECT_EQ(Out(), "boom.");
  EXPECT_EQ(Znexecerrors->Count(), 0);
  EXPECT_EQ(ListText(Znexecerrors), "");

  EXPECT_EQ(RunMain("try\n  if \"abc\" then put 1 after out\ncatch e\n  put e after out\nend try"),
            kZnExecStatusNormal);
  // The caught text holds the failing statement's error and no list code.
  EXPECT_EQ(Out().substr(0, 4), "252,") << Out();
  EXPECT_EQ(Out().find('\n'), std::string::npos) << Out();
  EXPECT_EQ(ListText(Znexecerrors), "");

  // Without a catch list the error is dropped; finally still runs.
  EXPECT_EQ(RunMain("try\n  throw \"boom\"\nfinally\n  put \"f\" after out\nend try\nput \".\" after out"),
            kZnExecStatusNormal);
  EXPECT_EQ(Out(), "f.");
  EXPECT_EQ(ListText(Znexecerrors), "");

  EXPECT_EQ(RunMain("try\n  put \"t\" after out\ncatch e\n  put \"c\" after out\nfinally\n  put \"f\" after out\n"
                    "end try"),
            kZnExecStatusNormal);
  // Without an error the catch list is skipped, while the finally list runs in both cases.
  EXPECT_EQ(Out(), "tf");
}

TEST_F(ControlStatementsTest, ThrowReplacesTheErrorList) {
  ASSERT_TRUE(ParseMain("throw \"my error\"\nput \"no\" after out"));
  EXPECT_EQ(Run(), kZnExecStatusError);
  EXPECT_EQ(Out(), "");
  // The thrown text stands alone: the handler's line is not added to it.
  EXPECT_EQ(ListText(Znexecerrors), "my error");
}

// Outside a catch list "pass main" gives the pass status; inside one it throws the caught error
// again. The rest of the catch list is skipped, but finally still writes its "f" before the
// handler fails.
TEST_F(ControlStatementsTest, PassInsideCatchRethrowsAndFinallyRuns) {
  ASSERT_TRUE(ParseMain("try\n  throw \"boom\"\ncatch e\n  put \"c\" after out\n  pass main\n"
                        "  put \"no\" after out\nfinally\n  put \"f\" after out\nend try"));
  EXPECT_EQ(Run(), kZnExecStatusError);
  EXPECT_EQ(Out(), "cf");
  std::string errors = ListText(Znexecerrors);
  // The first nine characters are the thrown text, a newline and the "603," of the try. The
  // position 3,1 checked next is that of the word "try", the first of the body, and not that of
  // the "pass".
  EXPECT_EQ(errors.substr(0, 9), "boom\n603,") << errors;
  EXPECT_NE(errors.find("603,3,1"), std::string::npos) << errors;
}

// In the second row "exit repeat" inside finally skips "x" but does not leave the loop, so "a"
// follows and both passes run: "tfa" twice. In the third, the "next repeat" from the catch list
// takes effect after finally, so "a" is skipped in both passes.
TEST_F(ControlStatementsTest, TransfersInsideTry) {
  const OutCase cases[] = {
      // A status of the try list is kept while finally runs.
      {"repeat 3\n  try\n    put \"t\" after out\n    exit repeat\n  finally\n    put \"f\" after out\n  end try\n"
       "end repeat",
       "tf"},
      // Inside finally it ends the try with status 1, the rest skipped.
      {"repeat 2\n  try\n    put \"t\" after out\n  finally\n    put \"f\" after out\n    exit repeat\n"
       "    put \"x\" after out\n  end try\n  put \"a\" after out\nend repeat",
       "tfatfa"},
      {"repeat 2\n  try\n    throw \"e\"\n  catch e\n    put \"c\" after out\n    next repeat\n  finally\n"
       "    put \"f\" after out\n  end try\n  put \"a\" after out\nend repeat",
       "cfcf"},
  };
  for (const OutCase& c : cases) {
    EXPECT_EQ(RunMain(c.body), kZnExecStatusNormal) << c.body << ListText(Znexecerrors);
    EXPECT_EQ(Out(), c.out) << c.body;
  }
  // An error inside catch stands: the try fails and finally is not run.
  EXPECT_EQ(RunMain("try\n  throw \"e\"\ncatch e\n  if \"abc\" then put 1 after out\nfinally\n"
                    "  put \"f\" after out\nend try"),
            kZnExecStatusError);
  EXPECT_EQ(Out(), "");
  // The try adds no line of its own here, unlike the "if" and repeat blocks, which add 253 and
  // 490.
  EXPECT_EQ(ErrorCodes(Znexecerrors), "252,241");
}

// 219 is given for any catch line that is repeated or does not name a plain variable: a number,
// the constant "empty" and the element e[1] are all refused. After finally neither a catch nor a
// second finally may follow, which gives 425, the number also used for an inner statement that did
// not parse.
TEST_F(ControlStatementsTest, TryParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"try 1\nend try", 428},
      {"try\nend", 428},
      {"try\nend repeat", 428},
      {"try\ncatch\nend try", 219},
      {"try\ncatch 5\nend try", 219},
      {"try\ncatch empty\nend try", 219},
      {"try\ncatch e[1]\nend try", 219},
      {"try\ncatch e\ncatch f\nend try", 219},
      {"try\nfinally\nfinally\nend try", 425},
      {"try\nfinally\ncatch e\nend try", 425},
      {"try\n  else\nend try", 425},
      {"try\n  exit\nend try", 425},
      {"try\n  \"x\"\nend try", 427},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    EXPECT_TRUE(HasError(Znparseerrors, c.code)) << c.body << "\n" << ListText(Znparseerrors);
  }
  EXPECT_FALSE(ParseScript("on main\n  try\n  put 1 after out\n"));
  EXPECT_TRUE(HasError(Znparseerrors, 426)) << ListText(Znparseerrors);
  EXPECT_FALSE(ParseMain("throw"));
  EXPECT_TRUE(HasError(Znparseerrors, 419)) << ListText(Znparseerrors);
}

// ---- exit, next, pass, break -----------------------------------------------

TEST_F(ControlStatementsTest, ExitLeavesTheHandler) {
  EXPECT_EQ(RunMain("put 1 after out\nexit main\nput 2 after out"), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "1");
  // Handler names are compared without regard to letter case.
  EXPECT_EQ(RunMain("put 1 after out\nexit MAIN\nput 2 after out"), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "1");
  // Outside a loop and a switch, "break" ends the handler with the normal status, as "exit main"
  // does.
  EXPECT_EQ(RunMain("put 1 after out\nbreak\nput 2 after out"), kZnExecStatusNormal);
  EXPECT_EQ(Out(), "1");
}

// A single "x" means that all loops stop in their first pass and that the finally list is skipped
// too, unlike with "exit repeat". The status is normal and no error is listed, so Znexittotop is
// what tells this exit from a plain one.
TEST_F(ControlStatementsTest, ExitToTopUnwindsEverything) {
  for (const char* exit : {"exit to top", "exit top", "exit to orbatine", "exit hypercard"}) {
    std::string body = std::string("repeat 3\n  repeat 3\n    try\n      repeat 3\n        put \"x\" after out\n") +
                       "        " + exit +
                       "\n        put \"y\" after out\n      end repeat\n    finally\n      put \"f\" after out\n"
                       "    end try\n  end repeat\nend repeat\nput \"z\" after out";
    EXPECT_EQ(RunMain(body), kZnExecStatusNormal) << exit;
    EXPECT_EQ(Out(), "x") << exit;
    EXPECT_TRUE(Znexittotop) << exit;
    EXPECT_EQ(ListText(Znexecerrors), "") << exit;
    Znexittotop = false;
  }
}

// These statements parse anywhere and fail only when run. They add no error line themselves, so
// the handler's 241 stands alone.
TEST_F(ControlStatementsTest, NextAndExitRepeatOutsideALoopFail) {
  EXPECT_EQ(RunMain("next repeat"), kZnExecStatusError);
  EXPECT_EQ(ErrorCodes(Znexecerrors), "241");
  EXPECT_EQ(RunMain("exit repeat"), kZnExecStatusError);
}

// The name after "pass" has to be that of the enclosing handler, so two handlers are needed here
// and Run is told which one to start.
TEST_F(ControlStatementsTest, PassGivesItsStatus) {
  ASSERT_TRUE(ParseScript("on main\n  pass main\nend main\non other\n  pass other to top\nend other\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusPass);
  EXPECT_EQ(Run("other"), kZnExecStatusPassToTop);
}

TEST_F(ControlStatementsTest, TransferParseErrors) {
  struct Case {
    const char* body;
    int code;
  } cases[] = {
      {"exit", 97},     {"exit foo", 97},       {"exit to", 98},      {"exit to foo", 97},
      {"next", 255},    {"next foo", 256},      {"pass", 269},        {"pass other", 269},
      {"pass main to", 269},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(ParseMain(c.body)) << c.body;
    EXPECT_TRUE(HasError(Znparseerrors, c.code)) << c.body << "\n" << ListText(Znparseerrors);
  }
  // The same "pass" with a matching name is accepted in a handler opened with "on"; it is the
  // private command that makes it an error.
  EXPECT_FALSE(ParseScript("private command p\n  pass p\nend p\n"));
  EXPECT_TRUE(HasError(Znparseerrors, 472)) << ListText(Znparseerrors);
}

}  // namespace
