// Calls of command and function handlers through the message path: private
// handlers first, the rest of the path after them, and the errors of calls
// that fail or that nobody handles.
#include <string>

#include "objects_test_support.h"
#include "script/script_call.h"

namespace {

using objects_test::ErrorText;
using objects_test::Logged;
using objects_test::ObjectsTest;

class HandlerCallTest : public ObjectsTest {
 protected:
  // Runs mouseUp of the button as a script's send does, so that a failure
  // stays in the error list.
  int32_t Click() {
    Held name(MakeName("mouseUp"));
    return path().button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false);
  }
  void SetUp() override {
    ObjectsTest::SetUp();
    Znnoui = false;
  }
};

TEST_F(HandlerCallTest, ACommandTravelsThePathToWhoeverHandlesIt) {
  struct Row {
    const char* where;
    const char* log;
  };
  const Row rows[] = {{"card", "card"}, {"stack", "stack"}, {"library", "library"}, {"back", "back"}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.where);
    fixture::MessagePath objects;
    std::string tell = Logged(std::string("on tell what\n  put \"") + row.where + "\" && what into gLog\nend tell\n");
    fixture::SetScript(objects.button, "on mouseUp\n  tell \"hello\"\nend mouseUp\n");
    std::string where = row.where;
    if (where == "card") fixture::SetScript(objects.card, tell);
    if (where == "stack") fixture::SetScript(objects.stack, tell);
    if (where == "library") objects.AddLibrary("lib", tell);
    if (where == "back") objects.InsertBackScript(objects.AddControl(objects.card, 1010, tell));
    ClearLog();
    Held name(MakeName("mouseUp"));
    EXPECT_EQ(objects.button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false),
              kZnExecStatusNormal);
    EXPECT_EQ(Log(), std::string(row.log) + " hello");
  }
}

TEST_F(HandlerCallTest, APrivateHandlerOfTheScriptComesFirst) {
  fixture::Control* front =
      path().AddControl(path().card, 1010, Logged("on greet\n  put \"front \" after gLog\nend greet\n"));
  path().InsertFrontScript(front);
  fixture::SetScript(path().card, Logged("on greet\n  put \"card \" after gLog\nend greet\n"));
  fixture::SetScript(path().button, Logged("on mouseUp\n  greet\nend mouseUp\n"
                                           "private command greet\n  put \"private \" after gLog\nend greet\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "private ");
  // A message never reaches a private handler: the front script and then
  // the card answer it.
  ClearLog();
  EXPECT_EQ(Send(path().button, "greet"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "front ");
}

TEST_F(HandlerCallTest, AFunctionOfTheCardAnswersTheButtonsCall) {
  fixture::SetScript(path().card, "function twice x\n  return x * 2\nend twice\n");
  fixture::SetScript(path().button, Logged("on mouseUp\n  put twice(21) into gLog\nend mouseUp\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "42");
}

TEST_F(HandlerCallTest, ACommandNobodyHandlesIs573WithItsName) {
  fixture::SetScript(path().button, "on mouseUp\n  nosuchcommand 1, 2\nend mouseUp\n");
  EXPECT_EQ(Click(), kZnExecStatusError);
  EXPECT_EQ(ErrorText(Znexecerrors),
            "573,2,1,nosuchcommand\n241,2,1,mouseUp\n353,0,0,button id 1003 of card id 1002 of stack \"x\"");
}

// A private handler that fails makes the call fail with its name ("pass"
// cannot stand in a private handler, so failing is the only way).
TEST_F(HandlerCallTest, APrivateHandlerThatFailsFailsTheCall) {
  struct Row {
    const char* script;
    const char* call_error;
  };
  const char* const kFailing = "  put \"a\" into v\n  add 1 to v\n";
  const Row rows[] = {
      {"on mouseUp\n  greet\nend mouseUp\nprivate command greet\n%send greet\n", "573,2,1,greet"},
      {"on mouseUp\n  get twice()\nend mouseUp\nprivate function twice\n%send twice\n", "219,2,7,twice"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.script);
    Znexecerrors->Clear();
    std::string script = row.script;
    script.replace(script.find("%s"), 2, kFailing);
    fixture::SetScript(path().button, script);
    path().button->ParseScript(false, true);
    EXPECT_EQ(Click(), kZnExecStatusError);
    EXPECT_NE(ErrorText(Znexecerrors).find(row.call_error), std::string::npos) << ErrorText(Znexecerrors);
  }
}

// A function that a front script passes and nobody else handles is not
// handled: the caller raises 219 instead of taking whatever the result holds.
TEST_F(HandlerCallTest, AFunctionTheFrontScriptsPassAndNobodyHandlesFails) {
  fixture::Control* front = path().AddControl(
      path().card, 1010, Logged("function twice x\n  put \"front \" after gLog\n  pass twice\nend twice\n"));
  path().InsertFrontScript(front);
  fixture::SetScript(path().button, Logged("on mouseUp\n  try\n    put twice(2) into x\n  catch e\n"
                                           "    put e after gLog\n  end try\nend mouseUp\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  std::string log = Log();
  EXPECT_EQ(log.substr(0, log.find('\n')), "front 219,4,9,twice");
}

TEST_F(HandlerCallTest, AFunctionHandlerThatPassesStillGivesTheResult) {
  fixture::SetScript(path().card, "function twice x\n  return x * 2\nend twice\n");
  fixture::SetScript(path().button, Logged("on mouseUp\n  put twice(5) into gLog\nend mouseUp\n"
                                           "function twice x\n  pass twice\nend twice\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "10");
}

TEST_F(HandlerCallTest, ACommandsReturnedValueGoesIntoIt) {
  fixture::SetScript(path().stack, "on compute\n  return \"from the stack\" for value\nend compute\n");
  fixture::SetScript(path().button, Logged("on mouseUp\n  compute\n  put it into gLog\nend mouseUp\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "from the stack");
}

TEST_F(HandlerCallTest, ParametersByReferenceReachTheCallersVariable) {
  fixture::SetScript(path().card, "on bump @v\n  add 1 to v\nend bump\n");
  fixture::SetScript(path().button, Logged("on mouseUp\n  put 1 into n[\"a\"]\n  bump n[\"a\"]\n"
                                           "  put n[\"a\"] into gLog\nend mouseUp\n"));
  EXPECT_EQ(Click(), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "2");
}

TEST_F(HandlerCallTest, CallingAFunctionClearsAPendingExitToTop) {
  fixture::SetScript(path().card, Logged("function f\n  put \"ran\" into gLog\n  return 1\nend f\n"));
  ZnExecContext context(path().button, nullptr, nullptr);
  Held name(MakeName("f"));
  Znexittotop = true;
  ZnExecCallHandler(context, false, nullptr, nullptr, static_cast<ZnNameRef>(name.get()), 1, 1, false, true);
  EXPECT_FALSE(Znexittotop);
  EXPECT_EQ(context.status, kZnExecStatusNormal);
  EXPECT_EQ(Log(), "ran");
}

// A call site keeps the handler it found between calls; a script set in
// between (as "set the script" sets it), or emptied, is the one its next
// call reaches.
TEST_F(HandlerCallTest, ACallSiteReachesTheScriptSetSinceItsLastCall) {
  fixture::SetScript(path().card, Logged("function f\n  put \"card\" after gLog\n  return 1\nend f\n"));
  struct Row {
    const char* button_script;
    const char* log;
  };
  const Row rows[] = {
      {"function f\n  put \"one\" after gLog\n  return 1\nend f\n", "one"},
      {"function f\n  put \"two\" after gLog\n  return 1\nend f\n", "two"},
      {"", "card"},
      {"private function f\n  put \"private\" after gLog\n  return 1\nend f\n", "private"},
      {"function g\n  return 1\nend g\n", "card"},
      {"function f\n  put \"three\" after gLog\n  return 1\nend f\n", "three"},
  };
  ZnHandlerCallCache cache;
  Held name(MakeName("f"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.button_script);
    std::string script = row.button_script[0] == '\0' ? "" : Logged(row.button_script);
    ZnStringRef text = nullptr;
    ASSERT_TRUE(ZnStringCreateWithBytes(reinterpret_cast<const uint8_t*>(script.data()),
                                        static_cast<uint32_t>(script.size()), kZnStringEncodingUTF8, false, &text));
    ZnExecContext setting(path().button, nullptr, nullptr);
    path().button->SetScript(setting, text);
    ZnValueRelease(text);
    ASSERT_EQ(setting.status, kZnExecStatusNormal);
    for (int call = 0; call < 2; ++call) {
      ClearLog();
      ZnExecContext context(path().button, nullptr, nullptr);
      ZnExecCallHandler(context, false, nullptr, nullptr, static_cast<ZnNameRef>(name.get()), 1, 1, false, true,
                        &cache);
      EXPECT_EQ(context.status, kZnExecStatusNormal);
      EXPECT_EQ(Log(), row.log);
    }
  }
}

// A call whose handler is in the calling object's own script: what the
// handler passes goes on along the path with the same parameters, as does
// what it passes after giving its object a behavior; a group's own handler
// passes to its card; and the same holds on the second call of a site.
TEST_F(HandlerCallTest, AnOwnHandlerThatPassesSendsTheCallOnWithItsParameters) {
  struct Row {
    const char* name;
    bool in_group;
    const char* own;
    const char* log;
  };
  const Row rows[] = {
      {"pass", false, "on tell a, b\n  put \"own\" && the paramCount && b && the params & \"/\" after gLog\n"
                      "  pass tell\nend tell\n",
       "own 2 y tell \"x\",\"y\"/card x/own 2 y tell \"x\",\"y\"/card x/"},
      {"handled", false, "on tell a, b\n  put \"own\" && param(1) & \"/\" after gLog\nend tell\n", "own x/own x/"},
      {"group", true, "on tell a, b\n  put \"group\" && a & \"/\" after gLog\n  pass tell\nend tell\n",
       "group x/card x/group x/card x/"},
      {"behavior", false, "on tell a, b\n  put \"own\" & \"/\" after gLog\n"
                          "  if the behavior of me is empty then set the behavior of me to the long id of button id 1010\n"
                          "  pass tell\nend tell\n",
       "own/behavior x/card x/own/behavior x/card x/"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    fixture::MessagePath objects;
    fixture::SetScript(objects.card, Logged("on tell a\n  put \"card\" && a & \"/\" after gLog\nend tell\n"));
    objects.AddControl(objects.card, 1010,
                       Logged("on tell a\n  put \"behavior\" && a & \"/\" after gLog\n  pass tell\nend tell\n"));
    std::string script = Logged(std::string("on mouseUp\n  repeat 2\n    tell \"x\", \"y\"\n  end repeat\n"
                                            "end mouseUp\n") + row.own);
    ZnObject* caller = objects.button;
    if (row.in_group) {
      caller = objects.AddGroup(objects.card, 1011, script);
    } else {
      fixture::SetScript(objects.button, script);
    }
    ClearLog();
    Held name(MakeName("mouseUp"));
    EXPECT_EQ(caller->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false), kZnExecStatusNormal);
    EXPECT_EQ(Log(), row.log);
  }
}

// A failure in the calling object's own handler fails the call, names that
// object and lists the handler's failure under the caller's.
TEST_F(HandlerCallTest, AnOwnHandlerThatFailsNamesItsObject) {
  fixture::SetScript(path().button, "on mouseUp\n  tell\nend mouseUp\non tell\n  put 1 + \"a\" into x\nend tell\n");
  Znerrorobject.Set(nullptr);
  EXPECT_EQ(Click(), kZnExecStatusError);
  EXPECT_EQ(ZnObject::From(Znerrorobject.Get()), path().button);
  EXPECT_EQ(ErrorText(Znexecerrors),
            "395,5,1\n465,5,1\n241,5,1,tell\n353,0,0,button id 1003 of card id 1002 of stack \"x\"\n"
            "573,2,1,tell\n241,2,1,mouseUp\n353,0,0,button id 1003 of card id 1002 of stack \"x\"");
}

TEST_F(HandlerCallTest, RecursionPastTheLimitIsError2) {
  fixture::SetScript(path().button, "on mouseUp\n  dive\nend mouseUp\non dive\n  dive\nend dive\n");
  EXPECT_EQ(Click(), kZnExecStatusError);
  std::string errors = ErrorText(Znexecerrors);
  EXPECT_EQ(errors.substr(0, errors.find('\n')), "2,0,0");
  EXPECT_NE(errors.find("573,5,1,dive"), std::string::npos);
}

}  // namespace
