// The stack on the message path: where a stack passes a message (its main
// stack, the dispatcher past the home stack), the dynamic path, externals
// attached before a closed stack's scripts run, the error object and the
// tool in effect.
#include <gtest/gtest.h>

#include <string>

#include "script/secure_mode.h"
#include "engine/call_extras.h"
#include "engine/externals_hooks.h"
#include "stacks_test_support.h"

namespace {

using objects_test::Logged;

// Plug-in lists that count the libraries asked for and keep a list only
// when a path is "keep.so"; the kept list answers every message with
// `answer`.
struct FakeExternals {
  static inline uint32_t loads = 0;
  static inline int32_t answer = 10;
  static inline uint32_t offered = 0;
  struct List {
    bool kept = false;
  };
  static ZnEngineExternalList* Create() { return reinterpret_cast<ZnEngineExternalList*>(new List); }
  static void Delete(ZnEngineExternalList* list) { delete reinterpret_cast<List*>(list); }
  static bool Load(ZnEngineExternalList* list, ZnStringRef path, ZnStringRef) {
    loads += 1;
    const bool keep = ZnStringIsEqualToCString(path, "keep.so", kZnStringOptionExact);
    if (keep) reinterpret_cast<List*>(list)->kept = true;
    return keep;
  }
  static bool IsEmpty(ZnEngineExternalList* list) { return !reinterpret_cast<List*>(list)->kept; }
  static int32_t Handle(ZnEngineExternalList*, ZnObjectBase*, uint32_t, ZnNameRef, ZnParameter*) {
    offered += 1;
    return answer;
  }
  static const ZnEngineExternalsHooks* Hooks() {
    static ZnEngineExternalsHooks hooks;
    hooks.create_list = Create;
    hooks.delete_list = Delete;
    hooks.load = Load;
    hooks.is_empty = IsEmpty;
    hooks.handle = Handle;
    return &hooks;
  }
};

// A mouseUp handler that logs the station and passes the message on.
std::string Passing(const char* station) {
  return Logged("on mouseUp\n  put \"" + std::string(station) + " \" after gLog\n  pass mouseUp\nend mouseUp\n");
}

class StackMessagesTest : public stacks_test::StacksTest {
 protected:
  // A main stack after the home stack, with a card and a button.
  void SetUp() override {
    StacksTest::SetUp();
    other_ = path().AddStack("other", Passing("other"));
    other_card_ = path().AddCard(other_, 3002, "");
    other_button_ = path().AddControl(other_card_, 3003, "");
    fixture::SetScript(path().stack, Passing("home"));
    path().InsertBackScript(back_ = path().AddControl(path().card, 1020, Passing("back")));
  }
  ZnStack* other_ = nullptr;
  ZnCard* other_card_ = nullptr;
  fixture::Control* other_button_ = nullptr;
  fixture::Control* back_ = nullptr;
};

TEST_F(StackMessagesTest, MainStacksPassToTheDispatcherPastTheHomeStack) {
  EXPECT_EQ(Send(other_button_, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(Log(), "other back ");
  ClearLog();
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(Log(), "home back ");
}

TEST_F(StackMessagesTest, SubstacksPassToTheirMainStack) {
  for (ZnStack* main_stack : {path().stack, other_}) {
    ClearLog();
    ZnStack* sub = path().AddStack("sub", Passing("sub"), main_stack);
    ZnCard* card = path().AddCard(sub, 4002, "");
    fixture::Control* button = path().AddControl(card, 4003, "");
    EXPECT_EQ(Send(button, "mouseUp"), kZnExecStatusPass);
    EXPECT_EQ(Log(), main_stack == other_ ? "sub other back " : "sub home back ");
  }
}

TEST_F(StackMessagesTest, AStackThatHandlesAMessageEndsIt) {
  fixture::SetScript(other_, Logged("on mouseUp\n  put \"other \" after gLog\nend mouseUp\n"));
  EXPECT_EQ(Send(other_button_, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "other ");
  // Without passing the stack's script is all.
  ClearLog();
  EXPECT_EQ(path().stack->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, nullptr), kZnExecStatusPass);
  EXPECT_EQ(Log(), "home ");
}

TEST_F(StackMessagesTest, TheDynamicPathHandsAPassedMessageToItsCard) {
  fixture::SetScript(path().card, Passing("card of x"));
  ZnSetDynamicCard(path().card);
  ZnSetDynamicPath(true);
  EXPECT_EQ(other_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, other_card_), kZnExecStatusPass);
  // The card goes on along its own path; the stack's own script is not run.
  EXPECT_EQ(Log(), "card of x home back ");
  EXPECT_FALSE(Zndynamicpath);
  // Without passing the stack skips its own script.
  ClearLog();
  ZnSetDynamicPath(true);
  EXPECT_EQ(other_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, nullptr), kZnExecStatusNotHandled);
  EXPECT_EQ(Log(), "");
  // A dynamic card of the stack itself changes nothing.
  ZnSetDynamicCard(other_card_);
  EXPECT_EQ(other_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, nullptr), kZnExecStatusPass);
  EXPECT_EQ(Log(), "other ");
  ZnSetDynamicPath(false);
}

TEST_F(StackMessagesTest, AClosedStackAttachesItsExternalsBeforeItsScriptRuns) {
  ZnEngineSetExternalsHooks(FakeExternals::Hooks());
  Held externals(MakeString("one.so\ntwo.so"));
  other_->SetExternals(externals.get());
  uint32_t& loads = FakeExternals::loads;
  uint32_t before = loads;
  Send(other_button_, "mouseUp");
  EXPECT_EQ(loads, before + 2);
  // Nothing loads, so nothing is kept, and the message went on as usual.
  EXPECT_FALSE(other_->HasLoadedExternals());
  EXPECT_EQ(Log(), "other back ");
  // Not for "startUp", not for one being deleted.
  before = loads;
  other_->HandleMessage(kZnHandlerKindMessage, ZnNAME("startUp"), nullptr, nullptr);
  other_->SetStateBits(true, kZnStackStateBeingDeleted);
  Send(other_button_, "mouseUp");
  other_->SetStateBits(false, kZnStackStateBeingDeleted);
  EXPECT_EQ(loads, before);
  // Opening loads them where the window is made; an open stack's messages
  // do not load them again.
  other_->Open();
  EXPECT_EQ(loads, before + 2);
  Send(other_button_, "mouseUp");
  other_->Close();
  before = loads;
  EXPECT_EQ(loads, before);
  // Nor when the security policy refuses externals.
  Znsecurityflags |= kZnSecureExternal;
  Send(other_button_, "mouseUp");
  EXPECT_EQ(loads, before);
  Znsecurityflags &= ~kZnSecureExternal;
  ZnEngineSetExternalsHooks(nullptr);
}

TEST_F(StackMessagesTest, AKeptListIsOfferedWhatTheScriptLeftAndKeepsAPass) {
  ZnEngineSetExternalsHooks(FakeExternals::Hooks());
  Held externals(MakeString("none.so\nkeep.so"));
  other_->SetExternals(externals.get());
  // The script passes; a list that does not know the message keeps the pass.
  FakeExternals::answer = 10;
  uint32_t offered = FakeExternals::offered;
  EXPECT_EQ(Send(other_button_, "mouseUp"), kZnExecStatusPass);
  EXPECT_TRUE(other_->HasLoadedExternals());
  EXPECT_EQ(FakeExternals::offered, offered + 1);
  EXPECT_EQ(Log(), "other back ");
  // A list that handles it ends the message at the stack.
  ClearLog();
  FakeExternals::answer = 1;
  EXPECT_EQ(Send(other_button_, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(Log(), "other ");
  other_->DetachExternals();
  EXPECT_FALSE(other_->HasLoadedExternals());
  FakeExternals::answer = 10;
  ZnEngineSetExternalsHooks(nullptr);
}

TEST_F(StackMessagesTest, AStackWhoseHandlerFailsIsTheErrorObject) {
  fixture::SetScript(other_, "on mouseUp\n  put 1 / \"x\" into y\nend mouseUp\n");
  Znerrorobject.Set(nullptr);
  EXPECT_EQ(other_->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, other_card_), kZnExecStatusError);
  EXPECT_EQ(Znerrorobject.Get(), other_);
}

TEST_F(StackMessagesTest, TheToolInEffect) {
  Zntool = 16;
  // Browse while the stack is not open for editing.
  EXPECT_EQ(other_->GetEffectiveTool(other_button_), 1u);
  other_->Open();
  other_->SetMode(3);
  EXPECT_EQ(other_->GetEffectiveTool(other_button_), 1u);
  other_->SetMode(1);
  EXPECT_EQ(other_->GetEffectiveTool(other_button_), 16u);
  Zntool = 10;
  EXPECT_EQ(other_->GetEffectiveTool(other_button_), 10u);
  other_->Close();
  EXPECT_EQ(other_->GetEffectiveTool(other_button_), 10u);
  Zntool = 1;
}

}  // namespace
