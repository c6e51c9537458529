// The message path: the order of the stations, passing and not handling,
// the refusals, and the state a send saves and restores.
#include <string>
#include <vector>

#include "engine/call_extras.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// A handler that logs the station's name and passes the message on ('p')
// or handles it ('h'); '-' for no handler.
std::string StationScript(char how, const char* station) {
  if (how == '-') return "";
  std::string script = "on mouseUp\n  put \"" + std::string(station) + " \" after gLog\n";
  if (how == 'p') script += "  pass mouseUp\n";
  return Logged(script + "end mouseUp\n");
}

class MessagePathTest : public ObjectsTest {};

TEST_F(MessagePathTest, StationsInOrderWithPassAndNotHandled) {
  // The stations, in the order a message meets them: a front script, the
  // button, its card, the card's background group, the button's stack (a
  // substack), the main stack, a library stack and a back script.
  const char* const kStations[] = {"front", "button", "card", "background", "sub", "x", "lib", "back"};
  struct Row {
    const char* handlers;  // one of '-', 'p', 'h' per station
    const char* log;
    int32_t status;
  };
  const Row rows[] = {
      {"--------", "", kZnExecStatusNotHandled},
      // Passed, then nobody else handles it: passed.
      {"-p------", "button ", kZnExecStatusPass},
      {"-h------", "button ", kZnExecStatusNormal},
      {"p-------", "front ", kZnExecStatusPass},
      {"ph------", "front button ", kZnExecStatusNormal},
      // A front script that handles it stops it before the object sees it.
      {"hh------", "front ", kZnExecStatusNormal},
      {"pppppppp", "front button card background sub x lib back ", kZnExecStatusPass},
      {"--hp----", "card ", kZnExecStatusNormal},
      {"-p-hp---", "button background ", kZnExecStatusNormal},
      {"----pphh", "sub x lib ", kZnExecStatusNormal},
      {"------ph", "lib back ", kZnExecStatusNormal},
      {"-p-----p", "button back ", kZnExecStatusPass},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.handlers);
    fixture::MessagePath objects;
    objects_test::g_path = &objects;
    fixture::Control* front = objects.AddControl(objects.card, 1010, StationScript(row.handlers[0], kStations[0]));
    ZnStack* sub = objects.AddStack("sub", StationScript(row.handlers[4], kStations[4]), objects.stack);
    ZnCard* card = objects.AddCard(sub, 2002, StationScript(row.handlers[2], kStations[2]));
    objects.AddBackground(card, 2004, StationScript(row.handlers[3], kStations[3]));
    fixture::Control* button = objects.AddControl(card, 2003, StationScript(row.handlers[1], kStations[1]));
    fixture::SetScript(objects.stack, StationScript(row.handlers[5], kStations[5]));
    objects.AddLibrary("lib", StationScript(row.handlers[6], kStations[6]));
    fixture::Control* back = objects.AddControl(objects.card, 1011, StationScript(row.handlers[7], kStations[7]));
    objects.InsertFrontScript(front);
    objects.InsertBackScript(back);
    ClearLog();
    EXPECT_EQ(Send(button, "mouseUp"), row.status);
    EXPECT_EQ(Log(), row.log);
    objects_test::g_path = &path();
  }
}

TEST_F(MessagePathTest, DisabledFrontAndBackScriptsAreSkipped) {
  fixture::Control* front = path().AddControl(path().card, 1010, StationScript('h', "front"));
  fixture::Control* back = path().AddControl(path().card, 1011, StationScript('h', "back"));
  path().InsertFrontScript(front);
  path().InsertBackScript(back);
  static_cast<ZnScriptListEntry*>(Znfrontscripts)->disabled = true;
  static_cast<ZnScriptListEntry*>(Znbackscripts)->disabled = true;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "");
}

// The refusals: nothing runs, the status is 10, and the result is left as
// it was. Only a disabled object under the browse tool is still reached by
// a script's send and by a forced send.
TEST_F(MessagePathTest, Refusals) {
  enum Condition { kLockMessages, kExitToTop, kNoMessages, kDisabledBrowsing, kNoParent };
  struct Row {
    const char* what;
    Condition condition;
    bool send;
    bool force;
    bool reached;
  };
  const Row rows[] = {
      {"lock messages", kLockMessages, false, false, false},
      {"lock messages, send", kLockMessages, true, false, false},
      {"lock messages, forced", kLockMessages, false, true, false},
      {"exit to top", kExitToTop, false, false, false},
      {"exit to top, send", kExitToTop, true, false, false},
      {"exit to top, forced", kExitToTop, false, true, false},
      {"receives no messages", kNoMessages, true, true, false},
      {"disabled under browse", kDisabledBrowsing, false, false, false},
      {"disabled under browse, send", kDisabledBrowsing, true, false, true},
      {"disabled under browse, forced", kDisabledBrowsing, false, true, true},
      {"no parent", kNoParent, true, true, false},
  };
  fixture::SetScript(path().button, Logged("on mouseUp\n  put \"ran\" into gLog\nend mouseUp\n"));
  Held name(MakeName("mouseUp"));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ClearLog();
    ZnResultSetToCString("kept");
    fixture::Control* button = path().button;
    switch (row.condition) {
      case kLockMessages:
        Znlockmessages = true;
        break;
      case kExitToTop:
        Znexittotop = true;
        break;
      case kNoMessages:
        button->SetReceivesMessages(false);
        break;
      case kDisabledBrowsing:
        button->SetFlagBits(true, kZnObjectFlagDisabled);
        break;
      case kNoParent:
        button->SetParent(nullptr);
        break;
    }
    int32_t status = button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, row.send, row.force);
    EXPECT_EQ(status, row.reached ? kZnExecStatusNormal : kZnExecStatusNotHandled);
    EXPECT_EQ(Log(), row.reached ? "ran" : "");
    if (!row.reached) {
      EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "kept");
    }
    Znlockmessages = Znexittotop = false;
    button->SetReceivesMessages(true);
    button->SetFlagBits(false, kZnObjectFlagDisabled);
    button->SetParent(path().card);
  }
}

TEST_F(MessagePathTest, ADisabledObjectUnderAnotherToolGetsEngineMessages) {
  fixture::SetScript(path().button, StationScript('h', "button"));
  path().button->SetFlagBits(true, kZnObjectFlagDisabled);
  // The pointer is the tool of a stack open for editing.
  path().stack->Open();
  path().stack->SetMode(1);
  Zntool = 16;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "button ");
}

// What the handlers see and what a send leaves behind: the target and the
// default stack while the message travels, and the result afterwards.
std::vector<std::string> g_seen;

bool HandlesNote(ZnNameRef name) {
  return ZnNameIsEqualToCaseless(name, ZnNAME("note")) || ZnNameIsEqualToCaseless(name, ZnNAME("chooseStack"));
}

bool CallNote(ZnNameRef name, ZnParameter*, int32_t* r_status) {
  if (ZnNameIsEqualToCaseless(name, ZnNAME("chooseStack"))) {
    // As "set the defaultStack" does: the main stack of the fixture.
    Zndefaultstack.Set(objects_test::g_path->stack);
  } else {
    ZnObject* target = ZnObject::From(Zntarget.Get());
    ZnObject* stack = ZnObject::From(Zndefaultstack.Get());
    g_seen.push_back((target == nullptr ? "none" : objects_test::NameText(target, kZnPropertyName)) + " in " +
                     (stack == nullptr ? "none" : objects_test::NameText(stack, kZnPropertyName)));
  }
  *r_status = kZnExecStatusNormal;
  return true;
}

const ZnExtensionHandlerCallbacks kNote = {HandlesNote, CallNote};

class SendStateTest : public MessagePathTest {
 protected:
  void SetUp() override {
    MessagePathTest::SetUp();
    ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kNote));
    g_seen.clear();
    other_ = path().AddStack("other", "");
    other_card_ = path().AddCard(other_, 3002, "");
    other_button_ = path().AddControl(other_card_, 3003, "");
  }
  void TearDown() override {
    ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kNote);
    MessagePathTest::TearDown();
  }
  ZnStack* other_ = nullptr;
  ZnCard* other_card_ = nullptr;
  fixture::Control* other_button_ = nullptr;
};

TEST_F(SendStateTest, AnEngineSendMakesTheObjectTheTargetAndPutsEverythingBack) {
  fixture::SetScript(other_button_, "on mouseUp\n  note\n  return \"left\"\nend mouseUp\n");
  Zndefaultstack.Set(path().stack);
  Zntarget.Set(path().button, 0);
  EXPECT_EQ(Send(other_button_, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"button id 3003 in stack \"other\""}));
  EXPECT_EQ(Zndefaultstack.Get(), path().stack);
  EXPECT_EQ(Zntarget.Get(), path().button);
  // An engine-originated message leaves the result empty.
  EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "");
}

TEST_F(SendStateTest, AScriptSendKeepsTheResultAndTheStackTheHandlerChose) {
  fixture::SetScript(other_button_, "on mouseUp\n  chooseStack\n  return \"left\"\nend mouseUp\n");
  Zndefaultstack.Set(other_);
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(other_button_->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false),
            kZnExecStatusNormal);
  EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "left");
  EXPECT_EQ(Zndefaultstack.Get(), path().stack);
}

TEST_F(SendStateTest, ACallKeepsTheCallersTargetAndStack) {
  fixture::SetScript(other_button_, "on mouseUp\n  note\nend mouseUp\n");
  Zndefaultstack.Set(path().stack);
  Zntarget.Set(path().button, 0);
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(other_button_->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, false, true, false),
            kZnExecStatusNormal);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"button id 1003 in stack \"x\""}));
}

TEST_F(SendStateTest, TheSendOfTheExternalsDeliversWithoutRefusals) {
  fixture::SetScript(other_button_, "on mouseUp\n  note\nend mouseUp\n");
  Znlockmessages = true;
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(other_button_->SendMessageAsTarget(kZnHandlerKindMessage, static_cast<ZnNameRef>(name.get()), nullptr),
            kZnExecStatusNormal);
  EXPECT_EQ(g_seen, (std::vector<std::string>{"button id 3003 in stack \"other\""}));
  EXPECT_EQ(Zntarget.Get(), nullptr);
}

TEST_F(MessagePathTest, TheParameterFamilyBuildsItsParameters) {
  fixture::SetScript(path().button, Logged("on m a, b, c, d\n  put a & \"|\" & b & \"|\" & c & \"|\" & d into gLog\n"
                                           "end m\n"));
  Held name(MakeName("m"));
  ZnNameRef m = static_cast<ZnNameRef>(name.get());
  Held one(MakeString("1"));
  Held two(MakeString("2"));
  path().button->SendMessageWithValue(m, one.get());
  EXPECT_EQ(Log(), "1|||");
  path().button->SendMessageWith4Values(m, one.get(), two.get(), one.get(), two.get());
  EXPECT_EQ(Log(), "1|2|1|2");
  path().button->SendMessageWith3Numbers(m, 7, -3, 5);
  EXPECT_EQ(Log(), "7|-3|5|");
  path().button->SendMessageWithNumbers(m, 4, 2);
  EXPECT_EQ(Log(), "4|2||");
}

TEST_F(MessagePathTest, TheMessageWatcherHearsOfHandlersAndOfMessagesNobodyHandles) {
  fixture::SetScript(path().button,
                     Logged("on mouseUp\n  return \"kept\"\nend mouseUp\n"
                            "on messageHandled how, what\n  put how && what & \"|\" after gLog\nend messageHandled\n"
                            "on messageNotHandled how, what\n  put \"not\" && how && what & \"|\" after gLog\n"
                            "end messageNotHandled\n"));
  ZnSetMessageMessages(true);
  Held name(MakeName("mouseUp"));
  EXPECT_EQ(path().button->SendMessage(static_cast<ZnNameRef>(name.get()), nullptr, true, true, false),
            kZnExecStatusNormal);
  EXPECT_EQ(Log(), "message mouseUp|");
  // The watcher's own messages leave the result as the handler left it.
  EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "kept");
  ClearLog();
  EXPECT_EQ(Send(path().button, "mouseDown"), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "not message mouseDown|");
  EXPECT_TRUE(Znmessagemessages);
}

TEST_F(MessagePathTest, TheMessageWatcherHearsCallsOfTheScriptsOwnHandlersWhileItIsOpen) {
  // Calls of the button's own handlers: the watcher, opened and closed by
  // the running handler, hears exactly those made while it is open.
  fixture::SetScript(path().button,
                     Logged("on mouseUp\n  step 1\n  set the messageMessages to true\n  step 2\n"
                            "  put twice(3) & \"|\" after gLog\n  set the messageMessages to false\n  step 3\n"
                            "  put twice(4) & \"|\" after gLog\nend mouseUp\n"
                            "on step n\n  put n & \"|\" after gLog\nend step\n"
                            "function twice n\n  return n * 2\nend twice\n"
                            "on messageHandled how, what\n  put how && what & \"|\" after gLog\nend messageHandled\n"));
  for (int round = 0; round < 2; ++round) {
    ClearLog();
    EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
    EXPECT_EQ(Log(), "1|message step|2|function twice|6|3|8|");
    EXPECT_FALSE(Znmessagemessages);
  }
}

TEST_F(MessagePathTest, FrequentMessagesAreSentOnlyWhenAScriptHandlesThem) {
  fixture::SetScript(path().card, StationScript('h', "card"));
  Held name(MakeName("mouseWithin"));
  // The button has no handler: nothing is sent, not even to its card.
  EXPECT_EQ(path().button->SendMessageIfHandled(kZnHandlerBitMouseWithin, static_cast<ZnNameRef>(name.get())),
            kZnExecStatusNormal);
  EXPECT_EQ(Log(), "");
  fixture::SetScript(path().button, Logged("on mouseWithin\n  put \"within\" into gLog\nend mouseWithin\n"
                                           "private command mouseStillDown\nend mouseStillDown\n"));
  EXPECT_EQ(path().button->SendMessageIfHandled(kZnHandlerBitMouseWithin, static_cast<ZnNameRef>(name.get())),
            kZnExecStatusNormal);
  EXPECT_EQ(Log(), "within");
  // A private handler does not count.
  EXPECT_EQ(path().button->GetHandlerBits() & kZnHandlerBitMouseStillDown, 0);
}

// A message that nobody on the path handles ends without being sent; the
// next one after a station gained a handler (a script parsed when the
// message comes, a behavior, a library, a back or front script) reaches it
// with its parameters.
TEST_F(MessagePathTest, AMessageNobodyHandlesReachesAStationThatGainsAHandler) {
  const char* const kStations[] = {"button", "card", "background", "sub", "main", "behavior", "lib", "back", "front"};
  for (const char* station : kStations) {
    SCOPED_TRACE(station);
    fixture::MessagePath objects;
    objects_test::g_path = &objects;
    ZnStack* sub = objects.AddStack("sub", "", objects.stack);
    ZnCard* card = objects.AddCard(sub, 2002, "");
    fixture::Control* button = objects.AddControl(card, 2003, "");
    Held name(MakeName("m"));
    ZnNameRef m = static_cast<ZnNameRef>(name.get());
    Held one(MakeString("1"));
    Held two(MakeString("2"));
    Held kept(MakeString("kept"));
    // Nobody handles it: the result is cleared as by any engine send.
    ClearLog();
    ZnResultSetToValue(kept.get());
    EXPECT_EQ(button->SendMessageWithValues(m, one.get(), two.get()), kZnExecStatusNotHandled);
    EXPECT_EQ(objects_test::ValueText(ZnResultGetValue()), "");
    EXPECT_EQ(Log(), "");
    const std::string script = Logged("on m a, b\n  put \"" + std::string(station) +
                                      " \" & a & b after gLog\nend m\n");
    const std::string name_of = station;
    if (name_of == "button") fixture::SetScript(button, script);
    if (name_of == "card") fixture::SetScript(card, script);
    if (name_of == "background") objects.AddBackground(card, 2004, script);
    if (name_of == "sub") fixture::SetScript(sub, script);
    if (name_of == "main") fixture::SetScript(objects.stack, script);
    if (name_of == "behavior") {
      objects.AddControl(objects.card, 1020, script);
      Held stack_name(MakeName("x"));
      ASSERT_TRUE(button->SetBehaviorReference(1020, static_cast<ZnNameRef>(stack_name.get())));
      ASSERT_TRUE(button->ResolveBehavior());
    }
    if (name_of == "lib") objects.AddLibrary("lib", script);
    if (name_of == "back") objects.InsertBackScript(objects.AddControl(objects.card, 1011, script));
    if (name_of == "front") objects.InsertFrontScript(objects.AddControl(objects.card, 1010, script));
    EXPECT_EQ(button->SendMessageWithValues(m, one.get(), two.get()), kZnExecStatusNormal);
    EXPECT_EQ(Log(), std::string(station) + " 12");
    // The same send by numbers.
    ClearLog();
    EXPECT_EQ(button->SendMessageWithNumbers(m, 3, 4), kZnExecStatusNormal);
    EXPECT_EQ(Log(), std::string(station) + " 34");
    objects_test::g_path = &path();
  }
}

// A script that does not parse is reported when the first message comes,
// whether or not anything else on the path handles it.
TEST_F(MessagePathTest, AScriptThatDoesNotParseIsReportedByTheFirstMessage) {
  fixture::SetScript(path().card, Logged("on scriptParsingError\n  put \"reported\" after gLog\n"
                                         "end scriptParsingError\n"));
  fixture::SetScript(path().button, "on m\n  put (\nend m\n");
  EXPECT_EQ(Send(path().button, "m"), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "reported");
  // Not parsed again: the next message goes by.
  ClearLog();
  EXPECT_EQ(Send(path().button, "m"), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "");
}

}  // namespace
