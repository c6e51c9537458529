// Handlers and handler lists: parse errors, the handler tables, parameter
// binding and calls between handlers of one script.
#include "script/handler.h"

#include <string>
#include <vector>

#include "script_test_support.h"

namespace {

using script_test::ErrorText;
using script_test::g_probed;
using script_test::ValueText;

// "probeparams" records the running "tally" handler's parameters, from 0
// (its name) to 4, through the handler itself.
ZnHandlerList* g_list = nullptr;

bool HandlesProbeParams(ZnNameRef name) { return ValueText(name) == "probeparams"; }

bool CallProbeParams(ZnNameRef name, ZnParameter* parameters, int32_t* r_status) {
  ZnHandler* tally = nullptr;
  if (g_list->FindHandler(kZnHandlerKindMessage, ZnNAME("tally"), &tally) == 1) {
    std::string line = std::to_string(tally->GetActualParameterCount()) + ":";
    for (uint16_t n = 0; n <= 4; ++n) line += ValueText(tally->GetParameter(n)) + "|";
    g_probed.push_back(line);
  }
  return script_test::CallProbe(name, parameters, r_status);
}

const ZnExtensionHandlerCallbacks kProbeParams = {HandlesProbeParams, CallProbeParams};

class HandlerTest : public script_test::ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kProbeParams));
    g_list = &list_;
  }
  void TearDown() override {
    ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kProbeParams);
    ScriptTest::TearDown();
  }
  bool Parse(const char* text) { return Load(text); }
};

TEST_F(HandlerTest, ParseErrorsNameTheirCause) {
  struct Case {
    const char* script;
    const char* first_error;
  } cases[] = {
      {"private getprop p\nend p\n", "165,1,9"},
      {"on f\nend g\n", "167,2,5"},
      {"on put\nend put\n", "169,1,4"},
      {"on abs\nend abs\n", "169,1,4"},
      {"on f 1\nend f\n", "170,1,6"},
      {"on f", "171"},
      {"on f\n  \"x\"\nend f\n", "173,2,"},
      {"on f\nend\n", "174"},
      {"on\n", "175"},
      {"on f\n  else\nend f\n", "176,2,3"},
      {"on f a, a\nend f\n", "493,1,9"},
      // Past the first sixteen parameters names are kept in a set: letter
      // case still does not make a name new.
      {"on f p1, p2, p3, p4, p5, p6, p7, p8, p9, p10, p11, p12, p13, p14, p15, p16, p17, P3\nend f\n",
       "493,1,82"},
      {"on f\n  on g\nend f\n", "166,2,3"},
      // A statement's own error comes first, then the statement's.
      {"on f\n  encrypt x using \"aes\"\nend f\n", "461,2,24\n166,2,24"},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Parse(c.script)) << c.script;
    std::string errors = ErrorText(Znparseerrors);
    EXPECT_EQ(errors.compare(0, std::string(c.first_error).size(), c.first_error), 0) << c.script << errors;
    // The script reports that its handler did not parse.
    EXPECT_NE(errors.find("165,"), std::string::npos) << c.script << errors;
  }
}

// Long headers and long scripts: every parameter is bound, and the first of
// many definitions of a name is the one that counts.
TEST_F(HandlerTest, ManyParametersAndHandlers) {
  std::string script = "on many";
  for (int i = 0; i < 300; ++i) script += (i == 0 ? " p" : ", p") + std::to_string(i);
  script += "\n  probe p0, p17, p299\nend many\n";
  for (int i = 0; i < 3; ++i) script += "on many\n  probe \"again\"\nend many\n";
  script += "on t\n  many 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22\nend t\n";
  ASSERT_TRUE(Parse(script.c_str())) << ErrorText(Znparseerrors);
  EXPECT_EQ(Run("t"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"5", "22", ""}));
}

TEST_F(HandlerTest, TablesKeepTheFirstDefinitionPerKind) {
  ASSERT_TRUE(Parse("on f\n  probe \"first\"\nend f\n"
                    "-- anything between handlers is skipped\nstray words here\n"
                    "on f\n  probe \"second\"\nend f\n"
                    "function f\nend f\n"
                    "private command g\nend g\n"));
  EXPECT_EQ(Znparseerrors->Count(), 0);
  EXPECT_EQ(Run("f"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"first"});
  ZnHandler* function = nullptr;
  EXPECT_EQ(list_.FindHandler(kZnHandlerKindFunction, ZnNAME("F"), &function), 1);
  EXPECT_EQ(function->Kind(), kZnHandlerKindFunction);

  ZnStringRef* lines = nullptr;
  uint32_t count = 0;
  ASSERT_TRUE(list_.EnumerateHandlers(nullptr, false, false, &lines, &count));
  ASSERT_EQ(count, 2u);
  EXPECT_EQ(AsciiText(lines[0]), "M f 1 3");
  EXPECT_EQ(AsciiText(lines[1]), "F f 9 10");
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(lines[i]);
  delete[] lines;
  ASSERT_TRUE(list_.EnumerateHandlers(nullptr, true, false, &lines, &count));
  ASSERT_EQ(count, 3u);
  // Within a kind the order is that of the search keys, not of the text.
  std::vector<std::string> texts;
  for (uint32_t i = 0; i < count; ++i) texts.push_back(AsciiText(lines[i]));
  EXPECT_EQ(texts[2], "F f 9 10");
  EXPECT_TRUE((texts[0] == "PM g 11 12" && texts[1] == "M f 1 3") ||
              (texts[0] == "M f 1 3" && texts[1] == "PM g 11 12"));
  for (uint32_t i = 0; i < count; ++i) ZnValueRelease(lines[i]);
  delete[] lines;
}

TEST_F(HandlerTest, EveryHandlerIsFoundInAnyCaseAndNoOtherName) {
  // More handlers than a table keeps bits for: names share bits.
  std::string script;
  for (int i = 0; i < 200; ++i) script += "on h" + std::to_string(i) + "\nend h" + std::to_string(i) + "\n";
  script += "function f1\nend f1\n";
  ASSERT_TRUE(Parse(script.c_str())) << ErrorText(Znparseerrors);
  ZnHandler* handler = nullptr;
  auto find = [&](uint8_t kind, const std::string& text) {
    Held name(MakeName(text));
    return list_.FindHandler(kind, static_cast<ZnNameRef>(name.get()), &handler);
  };
  for (int i = 0; i < 200; ++i) {
    std::string name = std::string("h").append(std::to_string(i));
    EXPECT_EQ(find(kZnHandlerKindMessage, std::string("H").append(std::to_string(i))), 1) << name;
    EXPECT_EQ(find(kZnHandlerKindMessage, name), 1) << name;
    EXPECT_EQ(ValueText(handler->Name()), name);
    EXPECT_EQ(find(kZnHandlerKindMessage, std::string("x").append(std::to_string(i))), 11) << name;
  }
  // Each kind keeps its own names.
  EXPECT_EQ(find(kZnHandlerKindFunction, "h1"), 11);
  EXPECT_EQ(find(kZnHandlerKindMessage, "f1"), 11);
  EXPECT_EQ(find(kZnHandlerKindFunction, "F1"), 1);
  // A script parsed again keeps none of the names it had.
  ASSERT_TRUE(Parse("on other\nend other\n"));
  EXPECT_EQ(find(kZnHandlerKindMessage, "h1"), 11);
  EXPECT_EQ(find(kZnHandlerKindMessage, "Other"), 1);
}

TEST_F(HandlerTest, DroppedDuplicateIsNotAskedForConstantsLater) {
  // The second "f" is destroyed after its parse; the script-level local
  // after it looks its initial value up as a constant without it.
  ASSERT_TRUE(Parse("on f\n  constant k = 1\nend f\non f\n  constant k = 2\nend f\nlocal x = k\n"
                    "on main\n  probe x\nend main\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"k"});
}

TEST_F(HandlerTest, GlobalsAreSharedBetweenScripts) {
  ASSERT_TRUE(Parse("global gShared\non main\n  put \"from the first\" into gShared\nend main\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  ZnHandlerList second;
  Held text(MakeString("on main\n  global gShared\n  probe gShared\n  put \"back\" into gShared\nend main\n"));
  ASSERT_TRUE(second.Parse(nullptr, static_cast<ZnStringRef>(text.get())));
  ZnHandler* handler = nullptr;
  ASSERT_EQ(second.FindHandler(kZnHandlerKindMessage, ZnNAME("main"), &handler), 1);
  ZnExecContext context(nullptr, &second, handler);
  EXPECT_EQ(handler->Execute(context, nullptr), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, std::vector<std::string>{"from the first"});
  EXPECT_EQ(GlobalText("gShared"), "back");
}

TEST_F(HandlerTest, PreservedScriptLocalsKeepTheirValuesAcrossAParse) {
  Znpreservevariables = true;
  Held first(MakeString("local kept = 1, dropped = 1\non main\n  put 5 into kept\n  put 6 into dropped\nend main\n"));
  ASSERT_TRUE(list_.Parse(nullptr, static_cast<ZnStringRef>(first.get())));
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  // Parsed again: "kept" is declared again and keeps 5 (not its initial 1);
  // "dropped" is gone and "fresh" is new.
  Held second(MakeString("local kept = 1, fresh = \"new\"\non main\n  probe kept, fresh\nend main\n"));
  ASSERT_TRUE(list_.Parse(nullptr, static_cast<ZnStringRef>(second.get())));
  Znpreservevariables = false;
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"5", "new"}));
}

TEST_F(HandlerTest, ExtraActualParametersGetUnnamedSlots) {
  ASSERT_TRUE(Parse("on main\n  tally 1, 2 + 3, \"c\"\n  tally\nend main\n"
                    "on tally a\n  probeparams a\nend tally\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  ASSERT_EQ(g_probed.size(), 4u);
  EXPECT_EQ(g_probed[0], "3:tally|1|5|c||");
  EXPECT_EQ(g_probed[1], "1");
  // Without actual parameters the declared one is empty.
  EXPECT_EQ(g_probed[2], "0:tally|||||");
  EXPECT_EQ(g_probed[3], "");
}

TEST_F(HandlerTest, OmittedByReferenceParameterRunsNothing) {
  ASSERT_TRUE(Parse("on main\n  need\nend main\n\non need @v\n  probe \"ran\"\nend need\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusError);
  EXPECT_TRUE(g_probed.empty());
  EXPECT_EQ(ErrorText(Znexecerrors), "242,4,1,need\n573,2,1,need\n241,2,1,main");
}

TEST_F(HandlerTest, UnhandledCommandAndUnassignedLocal) {
  ASSERT_TRUE(Parse("on main\n  probe x\n  nosuchcommand\nend main\n"));
  EXPECT_EQ(Run("main"), kZnExecStatusError);
  // A name used without a value reads as itself.
  EXPECT_EQ(g_probed, std::vector<std::string>{"x"});
  EXPECT_EQ(ErrorText(Znexecerrors), "573,3,1,nosuchcommand\n241,3,1,main");
}

TEST_F(HandlerTest, RecursionKeepsEachInvocationsParameters) {
  ASSERT_TRUE(Parse("on main\n  down 3\nend main\n"
                    "on down n\n  probe n\n  if n > 1 then down n - 1\n  probe n\nend down\n"));
  ASSERT_EQ(Znparseerrors->Count(), 0u);
  EXPECT_EQ(Run("main"), kZnExecStatusNormal);
  EXPECT_EQ(g_probed, (std::vector<std::string>{"3", "2", "1", "1", "2", "3"}));
}

}  // namespace
