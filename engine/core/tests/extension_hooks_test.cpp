// The list of extension hooks.
#include "engine/extension_hooks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_values.h"
#include "engine/cstring_utilities.h"

namespace {

// What the test hooks saw, in order.
std::vector<std::string> g_asked;

bool HandlesBeep(ZnNameRef name) {
  g_asked.push_back(std::string("first:") + ZnNameGetCString(name));
  return ZnNameIsEqualToCString(name, "beep", kZnStringOptionCaselessNormalized);
}
bool CallBeep(ZnNameRef name, ZnParameter*, int32_t* r_status) {
  g_asked.push_back(std::string("first call:") + ZnNameGetCString(name));
  if (!ZnNameIsEqualToCString(name, "beep", kZnStringOptionCaselessNormalized)) return false;
  *r_status = 7;
  return true;
}
bool HandlesAnything(ZnNameRef name) {
  g_asked.push_back(std::string("second:") + ZnNameGetCString(name));
  return true;
}
bool CallAnything(ZnNameRef name, ZnParameter*, int32_t* r_status) {
  g_asked.push_back(std::string("second call:") + ZnNameGetCString(name));
  *r_status = 1;
  return true;
}

const ZnExtensionHandlerCallbacks kBeepHook = {HandlesBeep, CallBeep};
const ZnExtensionHandlerCallbacks kAnythingHook = {HandlesAnything, CallAnything};
const ZnExtensionHandlerCallbacks kEmptyHook = {nullptr, nullptr};
const ZnExtensionValueCallbacks kValueHook = {};

uint32_t CountHooks() {
  uint32_t count = 0;
  for (ZnExtensionHook* hook = Znextensionhooks; hook != nullptr; hook = hook->next) ++count;
  return count;
}

class ZnExtensionHooks : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Znextensionhooks, nullptr);
    g_asked.clear();
  }
  void TearDown() override {
    ZnEngineSetExtensionLanguageHooks(nullptr);
    while (Znextensionhooks != nullptr)
      ZnEngineUnregisterExtensionHook(Znextensionhooks->kind, Znextensionhooks->callbacks);
  }
};

TEST_F(ZnExtensionHooks, WithoutHooksNothingIsClaimedOrHandled) {
  Held name(MakeName("anything"));
  EXPECT_FALSE(ZnEngineCallExtensionHooks(name.get()));
  int32_t status = 10;
  EXPECT_FALSE(ZnEngineCallExtensionHandler(name.get(), nullptr, &status));
  // The caller's not-handled status stays.
  EXPECT_EQ(status, 10);
}

TEST_F(ZnExtensionHooks, HooksAreAskedFromTheMostRecentlyRegistered) {
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kAnythingHook));
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook));
  Held beep(MakeName("Beep"));
  Held other(MakeName("other"));
  EXPECT_TRUE(ZnEngineCallExtensionHooks(beep.get()));
  EXPECT_TRUE(ZnEngineCallExtensionHooks(other.get()));
  EXPECT_EQ(g_asked, (std::vector<std::string>{"first:Beep", "first:other", "second:other"}));

  g_asked.clear();
  int32_t status = 10;
  EXPECT_TRUE(ZnEngineCallExtensionHandler(beep.get(), nullptr, &status));
  EXPECT_EQ(status, 7);
  EXPECT_TRUE(ZnEngineCallExtensionHandler(other.get(), nullptr, &status));
  EXPECT_EQ(status, 1);
  EXPECT_EQ(g_asked, (std::vector<std::string>{"first call:Beep", "first call:other", "second call:other"}));
}

TEST_F(ZnExtensionHooks, OnlyHandlerHooksAndFilledSlotsAreAsked) {
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindValue, &kValueHook));
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kEmptyHook));
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, nullptr));
  Held name(MakeName("beep"));
  EXPECT_FALSE(ZnEngineCallExtensionHooks(name.get()));
  int32_t status = 10;
  EXPECT_FALSE(ZnEngineCallExtensionHandler(name.get(), nullptr, &status));
  EXPECT_EQ(status, 10);
  EXPECT_EQ(CountHooks(), 3u);
}

TEST_F(ZnExtensionHooks, RegisteringTwiceAddsTwoNodesAndUnregisterRemovesTheNewer) {
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook));
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kAnythingHook));
  ZnExtensionHook* older = Znextensionhooks;
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kAnythingHook));
  EXPECT_EQ(CountHooks(), 3u);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kAnythingHook);
  EXPECT_EQ(CountHooks(), 2u);
  EXPECT_EQ(Znextensionhooks, older);
}

TEST_F(ZnExtensionHooks, UnregisterNeedsTheSameKindAndTable) {
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook));
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindValue, &kBeepHook);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kAnythingHook);
  EXPECT_EQ(CountHooks(), 1u);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook);
  EXPECT_EQ(Znextensionhooks, nullptr);
}

// A language whose modules come and go with a flag, and two hooks that
// claim no names at parse time (offered calls at the end of the path).
bool g_modules_loaded = false;
bool ModulesLoaded() { return g_modules_loaded; }
bool CallNothing(ZnNameRef, ZnParameter*, int32_t*) { return false; }
const ZnExtensionHandlerCallbacks kLanguageHook = {nullptr, CallNothing};
const ZnExtensionHandlerCallbacks kOtherEndHook = {nullptr, CallNothing};

TEST_F(ZnExtensionHooks, TheEndOfThePathFollowsHooksTheLanguageAndItsModules) {
  ZnEngineExtensionLanguageHooks language;
  language.handler_hook = &kLanguageHook;
  language.modules_loaded = ModulesLoaded;
  g_modules_loaded = false;
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
  // Before the language's table is set its hook answers like any other.
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kLanguageHook));
  EXPECT_TRUE(ZnEngineHasExtensionHandlerAtEndOfPath());
  ZnEngineSetExtensionLanguageHooks(&language);
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
  // Modules loaded and unloaded, as the language reports them.
  g_modules_loaded = true;
  ZnEngineExtensionModulesChanged();
  EXPECT_TRUE(ZnEngineHasExtensionHandlerAtEndOfPath());
  EXPECT_TRUE(ZnEngineHasExtensionHandlerAtEndOfPath());
  g_modules_loaded = false;
  ZnEngineExtensionModulesChanged();
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
  // Another end-of-path hook answers whatever the modules are; a hook that
  // claims names at parse time does not.
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook));
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
  ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kOtherEndHook));
  EXPECT_TRUE(ZnEngineHasExtensionHandlerAtEndOfPath());
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kOtherEndHook);
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
  // The language taken out: its hook answers again.
  ZnEngineSetExtensionLanguageHooks(nullptr);
  EXPECT_TRUE(ZnEngineHasExtensionHandlerAtEndOfPath());
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kLanguageHook);
  ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kBeepHook);
  EXPECT_FALSE(ZnEngineHasExtensionHandlerAtEndOfPath());
}

}  // namespace
