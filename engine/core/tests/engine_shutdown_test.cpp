// Engine shutdown through the hooks of the libraries above the core: the
// order in which it closes the open stacks, lets the mode and the object
// model go and deletes the script's variables; and start-up and shutdown
// with no library above the core at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "doubles/objects_double.h"
#include "doubles/script_double.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/mode_hooks.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "test_values.h"

namespace {

// The engine started headless on the program's path and the given
// arguments.
bool StartHeadless(std::vector<const char*> arguments) {
  std::vector<ZnStringRef> argv = {MakeString("/opt/kestrova/kestrova"), MakeString("-u")};
  for (const char* argument : arguments) argv.push_back(MakeString(argument));
  ZnStringRef envp[] = {nullptr};
  bool started = ZnEngineInitialize(static_cast<int32_t>(argv.size()), argv.data(), envp);
  for (ZnStringRef string : argv) ZnValueRelease(string);
  return started;
}

// The mode's calls go into the order of the object model's.
int32_t StartProject() {
  ObjectsDoubleNote("mode start project");
  return 0;
}

void StopProject() { ObjectsDoubleNote("mode stop project"); }

void Finalize() { ObjectsDoubleNote("mode finalize"); }

const ZnEngineModeHooks kLoggingMode = {.start_project = StartProject, .stop_project = StopProject, .finalize = Finalize};

class EngineShutdownTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ScriptDoubleInstall(&script_);
    ObjectsDoubleInstall(&objects_);
    ZnEngineSetModeHooks(&kLoggingMode);
    main_.current_card = &main_card_;
    helper_.current_card = &helper_card_;
  }
  void TearDown() override {
    ZnEngineSetModeHooks(nullptr);
    ObjectsDoubleRemove();
    ScriptDoubleRemove();
  }

  ScriptDouble script_;
  ObjectsDouble objects_;
  StackDouble main_{"Main"};
  StackDouble main_card_{"main card"};
  StackDouble helper_{"Helper"};
  StackDouble helper_card_{"helper card"};
};

TEST_F(EngineShutdownTest, StartUpMakesTheObjectsBeforeTheProjectOpens) {
  ASSERT_TRUE(StartHeadless({}));
  EXPECT_EQ(objects_.calls, (std::vector<std::string>{"initialize pools", "create stack lists", "create dispatcher",
                                                      "mode start project"}));
  EXPECT_TRUE(script_.engine_variables);
  ZnEngineShutdown();
}

TEST_F(EngineShutdownTest, OpenStacksCloseWithTheirMessagesBeforeAnythingElseGoes) {
  ASSERT_TRUE(StartHeadless({}));
  objects_.calls.clear();
  objects_.messages.clear();
  // The front stack first.
  objects_.open_stacks = {&main_, &helper_};
  Znexitcode = 4;
  EXPECT_EQ(ZnEngineShutdown(), 4);
  EXPECT_EQ(objects_.calls,
            (std::vector<std::string>{"close Main", "close Helper", "clear selection", "clear undo",
                                      "mode stop project", "delete dispatcher", "delete stack lists",
                                      "mode finalize", "drain all pools"}));
  // The stacks were told while messages still went out.
  ASSERT_EQ(objects_.messages.size(), 2u);
  EXPECT_EQ(objects_.messages[0].target, &main_card_);
  EXPECT_EQ(objects_.messages[0].message, "closeStack");
  EXPECT_EQ(objects_.messages[1].target, &helper_card_);
  EXPECT_EQ(main_.closes, 1u);
  EXPECT_EQ(helper_.closes, 1u);
  // The script's variables and globals went after the pools.
  EXPECT_FALSE(script_.engine_variables);
  EXPECT_TRUE(script_.globals.empty());
  EXPECT_EQ(Zndispatcher, nullptr);
}

// With nothing above the core there are no scripts and no objects: no
// global exists (so "-h" asks for the usage), start-up makes no dispatcher
// and opens no project, and shutdown has nothing to close.
TEST(EngineWithoutLibrariesTest, StartsAndStopsWithNothingAbove) {
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StartHeadless({"-h"}));
  std::string usage = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(usage.find("Usage: "), std::string::npos) << usage;
  ZnEngineReleaseAfterFailedStartup();

  ASSERT_TRUE(StartHeadless({"stack"}));
  EXPECT_EQ(Zndispatcher, nullptr);
  EXPECT_NE(Znscreen, nullptr);
  EXPECT_EQ(Znstartstackcount, 2);
  EXPECT_EQ(ZnEngineShutdown(), 0);
  EXPECT_EQ(Znscreen, nullptr);
  ZnErrorRef error;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

}  // namespace
