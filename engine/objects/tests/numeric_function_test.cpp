// Functions that only compute with numbers answer as their handlers' own
// runs answer: each case runs once as written and once with a statement
// the numeric form does not take after the last line of every handler (so
// that the handlers run as always), and both give the same log, status and
// errors.
#include <regex>
#include <string>

#include "objects_test_support.h"
#include "script/handler.h"
#include "script/handler_list.h"

namespace {

using objects_test::ErrorText;
using objects_test::Logged;
using objects_test::ObjectsTest;

class NumericFunctionTest : public ObjectsTest {
 protected:
  struct Outcome {
    int32_t status;
    std::string log;
    std::string errors;
  };

  // Each run has a button of its own, which runs the body as its mouseUp.
  Outcome Run(const std::string& functions, const std::string& body) {
    button_ = path().AddControl(path().card, next_id_++, Logged("on mouseUp\n" + body + "\nend mouseUp\n" + functions));
    ClearLog();
    Znexecerrors->Clear();
    Held name(MakeName("mouseUp"));
    int32_t status = button_->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false);
    // The two runs' buttons have ids of their own.
    std::string errors = std::regex_replace(ErrorText(Znexecerrors), std::regex("button id [0-9]+"), "button");
    return {status, Log(), errors};
  }

  // The functions with a statement the numeric form does not take before
  // each "end" line (after every line that counts).
  static std::string RunAsAlways(const std::string& functions) {
    std::string out;
    size_t at = 0;
    while (at < functions.size()) {
      size_t end = functions.find('\n', at);
      if (end == std::string::npos) end = functions.size();
      std::string line = functions.substr(at, end - at);
      if (line.rfind("end ", 0) == 0 && line != "end if") out += "  put 0 into tAsAlways\n";
      out += line + "\n";
      at = end + 1;
    }
    return out;
  }

  // The state of the last button's function of that name.
  ZnNumericFormSlot::State FormState(const char* function) {
    Held name(MakeName(function));
    ZnHandler* handler = nullptr;
    const ZnHandlerList* list = button_->GetHandlerList();
    if (list == nullptr || list->FindHandler(kZnHandlerKindFunction, static_cast<ZnNameRef>(name.get()), &handler) != 1)
      return ZnNumericFormSlot::kUnasked;
    return handler->NumericForm().state;
  }

  ZnObject* button_ = nullptr;
  uint32_t next_id_ = 2000;
};

const char kFunctions[] =
    "function fib n\n"
    "  if n < 2 then return n\n"
    "  return fib(n - 1) + fib(n - 2)\n"
    "end fib\n"
    "function fibOneLine n\n"
    "  if n < 2 then return n else return fibOneLine(n - 1) + fibOneLine(n - 2)\n"
    "end fibOneLine\n"
    "function fibLines n\n"
    "  if n >= 2\n"
    "  then return fibLines(n - 2) + fibLines(n - 1)\n"
    "  else return n\n"
    "end fibLines\n"
    "function sign n\n"
    "  if n < 0 then\n"
    "    return -1\n"
    "  else if n = 0 then\n"
    "    return 0\n"
    "  else\n"
    "    if n > 100 then return 100\n"
    "    return 1\n"
    "  end if\n"
    "end sign\n"
    "function fact n\n"
    "  if n <= 1 then return 1\n"
    "  return n * fact(n - 1)\n"
    "end fact\n"
    "function gcd a, b\n"
    "  if b = 0 then\n"
    "    return a\n"
    "  else\n"
    "    return gcd(b, a mod b)\n"
    "  end if\n"
    "end gcd\n"
    "function ack m, n\n"
    "  if m = 0 then return n + 1\n"
    "  if n = 0 then return ack(m - 1, 1)\n"
    "  return ack(m - 1, ack(m, n - 1))\n"
    "end ack\n"
    "function ratio a, b\n"
    "  return a / b\n"
    "end ratio\n"
    "function sumTo n\n"
    "  if n = 0 then return 0\n"
    "  return n + sumTo(n - 1)\n"
    "end sumTo\n"
    "function order a, b\n"
    "  if a < b then return 1\n"
    "  if a <= b then return 2\n"
    "  if a = b then return 3\n"
    "  if a > b then return 4\n"
    "  return 5\n"
    "end order\n"
    "function apart a, b\n"
    "  if a <> b then return 1\n"
    "  if a >= b then return 02.50\n"
    "end apart\n"
    "function positive n\n"
    "  if n > 0 then return n\n"
    "end positive\n"
    "function pick a, b\n"
    "  return a\n"
    "end pick\n"
    "function gcdTwice n\n"
    "  return gcd(n * 3, n * 2) + gcd(n * 5, n * 2)\n"
    "end gcdTwice\n"
    "function handOn n\n"
    "  return pick(007, n)\n"
    "end handOn\n";

TEST_F(NumericFunctionTest, AnswersAsTheHandlersOwnRunsAnswer) {
  const char* const bodies[] = {
      "put fib(20) & comma & fibOneLine(15) & comma & fibLines(15) into gLog",
      "repeat with i = -2 to 2\n    put sign(i * 60) & comma & sign(-i) & comma & sign(+i) & comma after gLog\n"
      "  end repeat",
      "put fib(0) & comma & fib(1) & comma & fib(2.5) into gLog",
      "put fact(10) & comma & fact(1) & comma & fact(0) & comma & fact(170) into gLog",
      // A product beyond the reals fails where the handler fails.
      "put fact(171) into gLog",
      "put gcd(1071, 462) & comma & gcd(10.5, 3) & comma & gcd(0, 0) into gLog",
      "put gcdTwice(7) & comma & gcdTwice(7) & comma & gcdTwice(2.5) & comma & gcdTwice(0) into gLog",
      "put ack(2, 3) & comma & ack(1, 0) into gLog",
      "put ratio(1, 3) & comma & ratio(-7, 2) into gLog",
      "put ratio(1, 0) into gLog",
      // Deeper than the form goes, and deeper than the recursion limit.
      "put sumTo(250) into gLog",
      "put sumTo(100000) into gLog",
      "put order(1, 2) & order(2, 2) & order(3, 2) & order(1, 1 + 1e-16) & order(0.1 + 0.2, 0.3) into gLog",
      "put apart(1, 2) & comma & apart(2, 2) into gLog",
      // The end reached without a return gives empty.
      "put \"[\" & positive(-1) & \"]\" & positive(4) into gLog",
      // Literals are given as written.
      "put fact(1) & comma & apart(5, 5) & comma & handOn(3) into gLog",
      "put fib(1) into x\n  put the result into gLog",
      // The caller's number format shows the answers.
      "set the numberFormat to \"0.00\"\n  repeat with i = 1 to 3\n"
      "    put fact(i) & comma & ratio(i, 3) & comma & apart(i, i) & comma & (fib(i + 3) + 0) & comma after gLog\n"
      "  end repeat",
      // Sites called again go straight to their handlers, and so to their
      // numeric forms.
      "repeat with i = 1 to 3\n    put apart(i, i) & comma & handOn(i) & comma & fact(i) & comma after gLog\n"
      "  end repeat\n  put the result after gLog",
      // Values that are no plain numbers.
      "put fib(\"10\") & comma & fib(\" 7\") & comma & fact(\"3.0\") into gLog",
      "put fib(\"abc\") into gLog",
      "put fib() into gLog",
      "put ack(1) into gLog",
      "put 12 into t\n  put fib(t) & comma & gcd(t, t * 2) into gLog",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    Outcome as_always = Run(RunAsAlways(kFunctions), body);
    Outcome numeric = Run(kFunctions, body);
    EXPECT_EQ(numeric.status, as_always.status);
    EXPECT_EQ(numeric.log, as_always.log);
    EXPECT_EQ(numeric.errors, as_always.errors);
  }
}

TEST_F(NumericFunctionTest, KnownAnswers) {
  Outcome outcome = Run(kFunctions,
                        "put fib(24) & comma & fact(1) & comma & gcd(1071, 462) & comma & ack(2, 3) & comma & "
                        "sumTo(80) & comma & handOn(1) & comma & apart(3, 3) & comma & gcdTwice(7) & gcdTwice(7) & comma & "
                        "fibOneLine(10) & fibLines(10) & sign(-5) & sign(5) & sign(500) & sign(0) into gLog\n"
                        "  repeat with i = 1 to 2\n    put comma & sign(-i) & sign(i - 1) after gLog\n  end repeat");
  EXPECT_EQ(outcome.status, kZnExecStatusNormal);
  EXPECT_EQ(outcome.log, "46368,1,21,9,3240,007,02.50,1414,5555-111000,-10,-11");
  // A call site goes straight to its handler once it has found it: these
  // calls were answered by the functions' numeric forms.
  for (const char* name : {"fib", "gcd", "ack", "fibOneLine", "fibLines", "sign"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(FormState(name), ZnNumericFormSlot::kMade);
  }
}

TEST_F(NumericFunctionTest, OnlyFunctionsThatComputeWithNumbersAlone) {
  const std::string functions =
      "function touches n\n"
      "  global gSeen\n"
      "  add 1 to gSeen\n"
      "  return n\n"
      "end touches\n"
      "function callsOne n\n"
      "  return touches(n) + 1\n"
      "end callsOne\n"
      "function kindOf n\n"
      "  if n < 1 then return \"none\"\n"
      "  return n\n"
      "end kindOf\n"
      "function inRange n\n"
      "  if n < 1 or n > 5 then return 0\n"
      "  return n\n"
      "end inRange\n"
      "private function quietly n\n"
      "  return n\n"
      "end quietly\n"
      "function viaQuietly n\n"
      "  return quietly(n) * 2\n"
      "end viaQuietly\n"
      "function byReference @n\n"
      "  return n\n"
      "end byReference\n";
  Outcome outcome = Run(functions,
                        "global gSeen\n  put 0 into gSeen\n  put 4 into v\n"
                        "  put callsOne(1) & callsOne(2) & kindOf(0) & inRange(9) & viaQuietly(3) & byReference(v) "
                        "& comma & gSeen into gLog");
  EXPECT_EQ(outcome.status, kZnExecStatusNormal);
  EXPECT_EQ(outcome.log, "23none064,2");
  for (const char* name : {"touches", "callsOne", "kindOf", "inRange", "viaQuietly"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(FormState(name), ZnNumericFormSlot::kMade);
  }
}

TEST_F(NumericFunctionTest, AScriptSetAgainIsTheOneThatAnswers) {
  Outcome before = Run("function twice n\n  return n * 2\nend twice\n", "put twice(4) into x\n  put twice(x) into gLog");
  EXPECT_EQ(before.log, "16");
  Outcome after = Run("function twice n\n  return n * 3\nend twice\n", "put twice(4) into x\n  put twice(x) into gLog");
  EXPECT_EQ(after.log, "36");
}

}  // namespace
