// A module that uses the browser binding module: its handlers, installed as
// a browser's JavaScript and request callbacks, receive a page script's
// call (arguments converted with browserListToKTBList) and a navigation's
// events in order.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "browser/browser.h"
#include "browser/browser_object.h"
#include "engine/notify_queue.h"
#include "extension/extension_language.h"
#include "foundation/foreign.h"
#include "foundation/foundation.h"
#include "vm/interpreter.h"
#include "vm/module.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"
#include "vm_test_support.h"

namespace {

const char* const kUser = R"(use com.kestrova.extensions.libbrowser
import type ZStringUTF8 from com.kestrova.foreign
import handler ZnBrowserSetJavaScriptHandler from com.kestrova.extensions.libbrowser
import handler ZnBrowserSetRequestHandler from com.kestrova.extensions.libbrowser
import handler browserListToKTBList from com.kestrova.extensions.libbrowser
import handler ZnListExecPushSingleElementOnto from com.kestrova.list
use com.kestrova.list
group SetJavaScriptHandler of ZnBrowserSetJavaScriptHandler
group SetRequestHandler of ZnBrowserSetRequestHandler
group ToList of browserListToKTBList
group Push of ZnListExecPushSingleElementOnto
private variable mCalls as List
private variable mEvents as List
handler OnRequest(in pContext as optional Pointer, in pBrowser as Pointer, in pType as Int32, in pState as Int32, in pFrame as CBool, in pUrl as ZStringUTF8, in pError as optional ZStringUTF8) returns nothing
  local tEvents as List
  local tEvent as List
  fetch tEvents mEvents
  assign_list tEvent pType pState pUrl
  assign_constant %0 false
  invoke Push %1 tEvent %0 tEvents
  store tEvents mEvents
  return
end handler
handler Events() returns optional any
  fetch %0 mEvents
  return %0
end handler
handler OnCall(in pContext as optional Pointer, in pBrowser as Pointer, in pHandler as ZStringUTF8, in pParams as Pointer) returns nothing
  local tArguments as List
  local tOk as Boolean
  local tCalls as List
  invoke ToList tOk pParams tArguments
  assign_list tCalls pHandler tArguments
  store tCalls mCalls
  return
end handler
handler Install(in pBrowser as Pointer) returns Boolean
  local tOk as CBool
  local tEvents as List
  assign_list tEvents
  store tEvents mEvents
  fetch %0 OnCall
  assign_constant %1 null
  invoke SetJavaScriptHandler tOk pBrowser %0 %1
  jump_if_false tOk Done
  fetch %2 OnRequest
  invoke SetRequestHandler tOk pBrowser %2 %1
Done:
  return tOk
end handler
handler Calls() returns optional any
  fetch %0 mCalls
  return %0
end handler
)";

std::string Describe(ZnValueRef value) {
  ZnStringRef description = nullptr;
  std::string text;
  if (value != nullptr && ZnValueCopyDescription(value, &description)) {
    char* chars = nullptr;
    if (ZnStringConvertToUTF8String(description, &chars)) text = chars;
    ZnMemoryDeallocate(chars);
    ZnValueRelease(description);
  }
  return text;
}

TEST(LibbrowserCallbacks, PageCallsAndLoadEventsReachTheModulesHandlers) {
  ZnNotifyInitialize();
  ZnExtensionLanguageInstall();
  ASSERT_TRUE(ZnScriptModulesInitialize());
  ASSERT_TRUE(ZnScriptInitialize());
  ZnScriptModuleRef module = LoadBytes(Assemble(TestModule("test.browser.user", kUser)));
  ASSERT_NE(module, nullptr) << TakeErrorMessage();
  ASSERT_TRUE(ZnScriptModuleMakeUsable(module)) << TakeErrorMessage();
  ZnScriptInstanceRef instance = nullptr;
  ASSERT_TRUE(ZnScriptInstanceCreate(module, &instance)) << TakeErrorMessage();

  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser));
  void* pointer = browser;
  ZnForeignValueRef argument = nullptr;
  ASSERT_TRUE(ZnForeignValueCreate(ZnForeignPointerTypeInfo(), &pointer, &argument));
  ZnValueRef arguments[1] = {argument};
  ZnValueRef installed = nullptr;
  ASSERT_TRUE(ZnScriptInstanceCallHandler(instance, ZnNAME("Install"), arguments, 1, &installed))
      << TakeErrorMessage();
  EXPECT_EQ(installed, kZnTrue);
  ZnValueRelease(installed);
  ZnValueRelease(argument);

  ASSERT_TRUE(ZnBrowserSetStringProperty(browser, kZnBrowserPropertyJavaScriptHandlers, "report"));
  char* result = nullptr;
  ASSERT_TRUE(ZnBrowserEvaluateJavaScript(browser, "report('x', {k: [1, 2]}), 0", &result));
  ZnMemoryDeallocate(result);
  std::string calls;
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (calls.empty() && std::chrono::steady_clock::now() < deadline) {
    ZnBrowserWaitOnce();
    ZnValueRef value = nullptr;
    ASSERT_TRUE(ZnScriptInstanceCallHandler(instance, ZnNAME("Calls"), nullptr, 0, &value)) << TakeErrorMessage();
    if (value != kZnNull) calls = Describe(value);
    ZnValueRelease(value);
  }
  EXPECT_EQ(calls, "[\"report\", [\"x\", {k: [1, 2]}]]");

  // The request callback: the events of a navigation, in order.
  std::string url = "data:text/html,<p>hi</p>";
  ASSERT_TRUE(ZnBrowserGoToURL(browser, url.c_str()));
  std::string events;
  deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (events.find("0, 1,") == std::string::npos && std::chrono::steady_clock::now() < deadline) {
    ZnBrowserWaitOnce();
    ZnValueRef value = nullptr;
    ASSERT_TRUE(ZnScriptInstanceCallHandler(instance, ZnNAME("Events"), nullptr, 0, &value)) << TakeErrorMessage();
    events = Describe(value);
    ZnValueRelease(value);
  }
  EXPECT_EQ(events, "[[0, 0, \"" + url + "\"], [1, 0, \"" + url + "\"], [1, 1, \"" + url + "\"], [0, 1, \"" + url +
                        "\"]]");
  ZnBrowserRelease(browser);
  ZnBrowserLibraryFinalize();
  ZnScriptInstanceRelease(instance);
  ZnScriptModuleRelease(module);
  ZnScriptFinalize();
  ZnScriptModulesFinalize();
  ZnExtensionLanguageRemove();
}

}  // namespace
