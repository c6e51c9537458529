// The dispatcher's own plug-ins: made by the first load, offered what the
// library stacks and back scripts leave, with the pass and deleted-target
// rules of the other stations, and let go with the dispatcher.
#include <strings.h>

#include <string>
#include <vector>

#include "engine/externals_hooks.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// A handler list double: its one handler is named by the path it loaded,
// and it answers the status that the test gives it.
struct ListDouble {
  // Empty until the first load, which is what is_empty reports; each further load replaces the
  // name.
  std::string handler;
  int32_t answer = kZnExecStatusNormal;
  // When set, a matching call also deletes the fixture's button before the answer is returned.
  bool delete_target = false;
  std::vector<std::string> calls;
};

// The hooks capture nothing, so they reach the running test's double through this pointer, which
// is null between tests.
ListDouble* g_list = nullptr;
int g_lists_made = 0;
int g_lists_deleted = 0;

std::string Text(ZnStringRef string) { return objects_test::ValueText(string); }

// The engine sees the list only as an opaque pointer: create_list casts the double to that type
// and the other hooks cast it back, so a ZnEngineExternalList is never really accessed here.
const ZnEngineExternalsHooks kHooks = [] {
  ZnEngineExternalsHooks hooks;
  hooks.create_list = []() -> ZnEngineExternalList* {
    g_lists_made += 1;
    return reinterpret_cast<ZnEngineExternalList*>(g_list);
  };
  // Only counts, since the double is a member of the fixture and must not be freed through the
  // hook.
  hooks.delete_list = [](ZnEngineExternalList*) { g_lists_deleted += 1; };
  // The name is stored before the result is decided, so a load of "missing" fails and still leaves
  // the list non-empty.
  hooks.load = [](ZnEngineExternalList* list, ZnStringRef path, ZnStringRef) {
    reinterpret_cast<ListDouble*>(list)->handler = Text(path);
    return Text(path) != "missing";
  };
  hooks.is_empty = [](ZnEngineExternalList* list) { return reinterpret_cast<ListDouble*>(list)->handler.empty(); };
  hooks.handle = [](ZnEngineExternalList* list, ZnObjectBase*, uint32_t type, ZnNameRef name,
                    ZnParameter*) -> int32_t {
    auto* double_list = reinterpret_cast<ListDouble*>(list);
    const std::string called = Text(name);
    // Names match without regard to case. A mismatch returns before anything is recorded, so calls
    // holds only messages meant for this handler.
    if (strcasecmp(called.c_str(), double_list->handler.c_str()) != 0) return kZnExecStatusNotHandled;
    // A call of type 2 is logged with "()" after its name, so an expected plain "mouseUp" also
    // proves that the type was another one.
    double_list->calls.push_back(called + (type == 2 ? "()" : ""));
    if (double_list->delete_target) objects_test::g_path->DeleteControl(objects_test::g_path->button);
    return double_list->answer;
  };
  return hooks;
}();

class DispatchExternalsTest : public ObjectsTest {
 protected:
  // The counters are globals and would otherwise carry over from the test before.
  void SetUp() override {
    ObjectsTest::SetUp();
    g_list = &list_;
    g_lists_made = 0;
    g_lists_deleted = 0;
    ZnEngineSetExternalsHooks(&kHooks);
  }
  // The hooks stay installed through the base teardown, so that a dispatcher destroyed there can
  // still reach delete_list.
  void TearDown() override {
    ObjectsTest::TearDown();
    ZnEngineSetExternalsHooks(nullptr);
    g_list = nullptr;
  }
  bool Load(const char* path) {
    Held text(MakeString(path));
    return path_->dispatcher->LoadExternal(static_cast<ZnStringRef>(text.get()));
  }

  ListDouble list_;
};

TEST_F(DispatchExternalsTest, TheListIsMadeByTheFirstLoadAndGoesWithTheDispatcher) {
  EXPECT_EQ(path().dispatcher->GetExternals(), nullptr);
  // The failed load already makes the list, and the dispatcher keeps it: the second load leaves
  // the count at 1.
  EXPECT_FALSE(Load("missing"));
  EXPECT_EQ(g_lists_made, 1);
  EXPECT_TRUE(Load("xDispatched"));
  EXPECT_EQ(g_lists_made, 1);
  EXPECT_NE(path().dispatcher->GetExternals(), nullptr);
  // Destroying the path early takes the dispatcher with it while the hooks are still set. The
  // global pointer is then cleared by hand so that it does not dangle.
  path_.reset();
  objects_test::g_path = nullptr;
  EXPECT_EQ(g_lists_deleted, 1);
}

TEST_F(DispatchExternalsTest, OfferedWhatNobodyHandledWithItsAnswer) {
  ASSERT_TRUE(Load("mouseUp"));
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_EQ(list_.calls, std::vector<std::string>{"mouseUp"});
  // Its error ends the path.
  list_.answer = kZnExecStatusError;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusError);
  // Other messages are not its.
  EXPECT_EQ(Send(path().button, "mouseDown"), kZnExecStatusNotHandled);
}

TEST_F(DispatchExternalsTest, ABackScriptThatHandlesTheMessageKeepsItFromThePlugIn) {
  ASSERT_TRUE(Load("mouseUp"));
  fixture::Control* back =
      path().AddControl(path().card, 1011, Logged("on mouseUp\n  put \"back \" after gLog\nend mouseUp\n"));
  path().InsertBackScript(back);
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
  EXPECT_TRUE(list_.calls.empty());
  EXPECT_EQ(Log(), "back ");
}

TEST_F(DispatchExternalsTest, APassBeforeItStaysAPassWhenThePlugInDoesNotHandleIt) {
  ASSERT_TRUE(Load("mouseUp"));
  fixture::Control* back = path().AddControl(
      path().card, 1011, Logged("on mouseUp\n  put \"passed \" after gLog\n  pass mouseUp\nend mouseUp\n"));
  path().InsertBackScript(back);
  // The plug-in is still called and logs the message, but its "not handled" must not overwrite the
  // pass from the back script.
  list_.answer = kZnExecStatusNotHandled;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusPass);
  EXPECT_EQ(list_.calls, std::vector<std::string>{"mouseUp"});
  EXPECT_EQ(Log(), "passed ");
  // Handled by the plug-in after the pass: handled.
  list_.answer = kZnExecStatusNormal;
  EXPECT_EQ(Send(path().button, "mouseUp"), kZnExecStatusNormal);
}

TEST_F(DispatchExternalsTest, ATargetItsHandlerDeletedCountsAsHandled) {
  ASSERT_TRUE(Load("mouseUp"));
  // A pass alone would come back as a pass; the expected normal status can therefore only come
  // from the deletion of the target.
  list_.answer = kZnExecStatusPass;
  list_.delete_target = true;
  // The dispatcher is called directly here, without Send, so the test sets the target itself.
  Zntarget.Set(path().button, 0);
  EXPECT_EQ(path().dispatcher->HandleMessage(kZnHandlerKindMessage, ZnNAME("mouseUp"), nullptr, nullptr),
            kZnExecStatusNormal);
}

}  // namespace
