// The engine run by its own start-up, main loop and shutdown over the
// program's libraries, put together as the program puts them, with two
// real script-only stacks open in place of an installer's project: a quit
// request from the event queue asks the default stack's card, shutdown
// closes the open stacks front first with their messages, and choosing a
// tool reaches the real stacks and their scripts.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/event_queue.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/objects_hooks.h"
#include "engine/process_entry.h"
#include "engine/tool_selection.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "script/error_list.h"
#include "test_values.h"

namespace {

const char kMainStack[] = R"(script "Main"
on shutDownRequest
  put "shutDownRequest to" && the short name of this stack
  pass shutDownRequest
end shutDownRequest
on shutDown
  put "shutDown"
end shutDown
on closeStack
  put "closeStack of Main"
end closeStack
on newTool pTool
  put "newTool" && pTool
end newTool
)";

const char kHelperStack[] = R"(script "Helper"
on closeStack
  put "closeStack of Helper"
end closeStack
)";

std::string g_folder;
ZnStack* g_main = nullptr;
ZnStack* g_helper = nullptr;

ZnStack* LoadStack(const char* leaf) {
  ZnStringRef path = MakeString(g_folder + "/" + leaf);
  ZnStack* stack = nullptr;
  int32_t status = ZnDispatch::Get()->LoadStackFromPath(path, &stack);
  ZnValueRelease(path);
  return status == kZnDispatchOk ? stack : nullptr;
}

// The project of these tests: the two stacks loaded through the
// dispatcher and opened, the helper first, so that the main stack is in
// front; the main stack is the default stack.
int32_t OpenTwoStacks() {
  g_helper = LoadStack("Helper.kscript");
  g_main = LoadStack("Main.kscript");
  if (g_main == nullptr || g_helper == nullptr) return kZnDispatchFailed;
  Zndefaultstack.Set(g_main);
  Znstaticdefaultstack.Set(g_main);
  g_helper->Open();
  g_main->Open();
  return kZnDispatchOk;
}

class ProgramLibrariesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kestrova-libraries-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Main.kscript") << kMainStack;
    std::ofstream(g_folder + "/Helper.kscript") << kHelperStack;

    ZnProgramInstallLibraries();
    // The installer's start-up would read the project of an installer; this
    // one opens the two stacks instead.
    ZnEngineSetModeHooks(&project_);
    ASSERT_TRUE(ZnEngineInitializeLibraries());
    ZnStringRef argv[] = {MakeString("/opt/kestrova/kestrova"), MakeString("-u")};
    ZnStringRef envp[] = {nullptr};
    started_ = ZnEngineInitialize(2, argv, envp);
    for (ZnStringRef argument : argv) ZnValueRelease(argument);
    ASSERT_TRUE(started_);
  }
  void TearDown() override {
    if (started_) ZnEngineShutdown();
    g_main = g_helper = nullptr;
    ZnEngineFinalizeLibraries();
    ZnProgramRemoveLibraries();
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // Shuts the engine down, answering what the scripts put meanwhile.
  std::string ShutDown() {
    ::testing::internal::CaptureStdout();
    ZnEngineShutdown();
    started_ = false;
    return ::testing::internal::GetCapturedStdout();
  }

  ZnEngineModeHooks project_ = {.start_project = OpenTwoStacks};
  bool started_ = false;
};

TEST_F(ProgramLibrariesTest, AQuitRequestAsksTheMainStackAndShutdownClosesItsStacksFrontFirst) {
  ASSERT_TRUE(ZnEngineObjectsHaveOpenStacks());
  ::testing::internal::CaptureStdout();
  ASSERT_TRUE(ZnEventQueuePostQuit());
  // The open stacks keep the main loop running until the request comes.
  for (int step = 0; step < 10 && Znquit == 0; ++step) ZnEngineMainLoopStep();
  std::string asked = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(Znquit, 1u);
  EXPECT_EQ(asked, "shutDownRequest to Main\nshutDown\n");
  // The step that ended reset the locks: the stacks close with their
  // messages as shutdown begins, the front one first.
  EXPECT_EQ(ShutDown(), "closeStack of Main\ncloseStack of Helper\n");
}

TEST_F(ProgramLibrariesTest, ChoosingAToolReachesTheRealStacks) {
  ZnExecContext context;
  context.object = g_main->GetCard(0);
  ::testing::internal::CaptureStdout();
  ZnEngineChooseTool(context, nullptr, kZnToolPointer);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "newTool pointer\n");
  // The open main stack is in an editable mode: the pointer is its tool.
  EXPECT_EQ(ZnEngineObjectsGetEffectiveTool(g_main), kZnToolPointer);
  EXPECT_EQ(g_main->GetEffectiveTool(nullptr), kZnToolPointer);

  // A name that is no tool raises the error into the scripts' list.
  Znexecerrors->Clear();
  Held name(MakeString("xy"));
  ZnEngineChooseTool(context, static_cast<ZnStringRef>(name.get()), 0);
  EXPECT_EQ(context.status, kZnExecStatusError);
  ZnStringRef errors = nullptr;
  ASSERT_TRUE(Znexecerrors->CopyText(&errors));
  Held held_errors(errors);
  EXPECT_TRUE(ZnStringBeginsWithCString(errors, "61,", kZnStringOptionExact));
  EXPECT_EQ(Zntool, kZnToolPointer);
  Zntool = kZnToolBrowse;
}

}  // namespace
