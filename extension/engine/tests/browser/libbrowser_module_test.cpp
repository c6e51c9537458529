// The embedded browser binding module's handlers, run by the machine over
// browser lists and dictionaries made by the browser library.
#include <gtest/gtest.h>

#include <string>

#include "browser/browser.h"
#include "engine/screen.h"
#include "extension/extension_language.h"
#include "foundation/foreign.h"
#include "foundation/foundation.h"
#include "vm/interpreter.h"
#include "vm/module.h"
#include "vm/standard_modules.h"
#include "vm/vm_startup.h"

namespace {

std::string TakeError() {
  ZnErrorRef error = nullptr;
  std::string text;
  if (ZnErrorCatch(&error)) {
    char* chars = nullptr;
    if (ZnStringConvertToCString(ZnErrorGetMessage(error), &chars)) text = chars;
    ZnMemoryDeallocate(chars);
    ZnValueRelease(error);
  }
  return text;
}

ZnValueRef PointerValue(void* pointer) {
  ZnForeignValueRef value = nullptr;
  return ZnForeignValueCreate(ZnForeignPointerTypeInfo(), &pointer, &value) ? value : nullptr;
}

class LibbrowserModule : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnExtensionLanguageInstall();
    ASSERT_TRUE(ZnScriptModulesInitialize());
    ASSERT_TRUE(ZnScriptInitialize());
    ZnScriptModuleRef module = nullptr;
    ASSERT_TRUE(ZnScriptModuleFind(ZnNAME("com.kestrova.extensions.libbrowser"), &module));
    ASSERT_TRUE(ZnScriptModuleMakeUsable(module)) << TakeError();
    ASSERT_TRUE(ZnScriptInstanceCreate(module, &instance_)) << TakeError();
  }
  void TearDown() override {
    ZnScriptInstanceRelease(instance_);
    ZnScriptFinalize();
    ZnScriptModulesFinalize();
    ZnExtensionLanguageRemove();
  }

  // Calls a conversion handler; answers its result and its out value.
  bool Convert(const char* handler, void* container, ZnValueRef* r_out) {
    ZnValueRef arguments[2] = {PointerValue(container), nullptr};
    ZnValueRef result = nullptr;
    bool called = ZnScriptInstanceCallHandler(instance_, ZnNAME(handler), arguments, 2, &result);
    EXPECT_TRUE(called) << TakeError();
    bool answer = called && result == kZnTrue;
    ZnValueRelease(result);
    ZnValueRelease(arguments[0]);
    *r_out = arguments[1];
    return answer;
  }

  ZnScriptInstanceRef instance_ = nullptr;
};

TEST_F(LibbrowserModule, ListOfSixKindsConvertsToMatchingElements) {
  ZnBrowserListRef list = nullptr, inner = nullptr;
  ZnBrowserDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 0));
  ASSERT_TRUE(ZnBrowserListCreate(&inner, 0));
  ASSERT_TRUE(ZnBrowserDictionaryCreate(&dictionary, 0));
  ASSERT_TRUE(ZnBrowserListAppendInteger(inner, 3));
  ASSERT_TRUE(ZnBrowserDictionarySetInteger(dictionary, "k", 4));
  ASSERT_TRUE(ZnBrowserListAppendBoolean(list, true));
  ASSERT_TRUE(ZnBrowserListAppendInteger(list, 2));
  ASSERT_TRUE(ZnBrowserListAppendDouble(list, 1.5));
  ASSERT_TRUE(ZnBrowserListAppendUTF8String(list, "a"));
  ASSERT_TRUE(ZnBrowserListAppendList(list, inner));
  ASSERT_TRUE(ZnBrowserListAppendDictionary(list, dictionary));
  ZnValueRef out = nullptr;
  ASSERT_TRUE(Convert("browserListToKTBList", list, &out));
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(ZnValueGetTypeCode(out), kZnValueTypeCodeProperList);
  auto* converted = static_cast<ZnProperListRef>(out);
  ASSERT_EQ(ZnProperListGetLength(converted), 6u);
  const ZnValueTypeCode kinds[] = {kZnValueTypeCodeBoolean, kZnValueTypeCodeNumber, kZnValueTypeCodeNumber,
                                   kZnValueTypeCodeString, kZnValueTypeCodeProperList, kZnValueTypeCodeArray};
  for (uint32_t i = 0; i < 6; ++i)
    EXPECT_EQ(ZnValueGetTypeCode(ZnProperListFetchElementAtIndex(converted, i)), kinds[i]) << i;
  EXPECT_EQ(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(ZnProperListFetchElementAtIndex(converted, 2))), 1.5);
  auto* nested = static_cast<ZnProperListRef>(ZnProperListFetchElementAtIndex(converted, 4));
  EXPECT_EQ(ZnProperListGetLength(nested), 1u);
  EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(ZnProperListFetchElementAtIndex(converted, 5))), 1u);
  ZnValueRelease(out);
  ZnBrowserListRelease(list);
  ZnBrowserListRelease(inner);
  ZnBrowserDictionaryRelease(dictionary);
}

TEST_F(LibbrowserModule, AnItemOfTypeNoneFailsTheConversion) {
  ZnBrowserListRef list = nullptr;
  ASSERT_TRUE(ZnBrowserListCreate(&list, 1));
  ZnValueRef out = nullptr;
  EXPECT_FALSE(Convert("browserListToKTBList", list, &out));
  ASSERT_NE(out, nullptr);
  EXPECT_EQ(ZnProperListGetLength(static_cast<ZnProperListRef>(out)), 0u);  // the partial list is dropped
  ZnValueRelease(out);
  ZnBrowserListRelease(list);
}

TEST_F(LibbrowserModule, KeysDifferingInCaseEndAsOneElement) {
  ZnBrowserDictionaryRef dictionary = nullptr;
  ASSERT_TRUE(ZnBrowserDictionaryCreate(&dictionary, 0));
  ASSERT_TRUE(ZnBrowserDictionarySetInteger(dictionary, "A", 1));
  ASSERT_TRUE(ZnBrowserDictionarySetInteger(dictionary, "a", 2));
  ASSERT_TRUE(ZnBrowserDictionarySetUTF8String(dictionary, "text", "t"));
  ZnValueRef out = nullptr;
  ASSERT_TRUE(Convert("browserDictionaryToKTBArray", dictionary, &out));
  ASSERT_EQ(ZnValueGetTypeCode(out), kZnValueTypeCodeArray);
  EXPECT_EQ(ZnArrayGetCount(static_cast<ZnArrayRef>(out)), 2u);
  ZnValueRef element = nullptr;
  ASSERT_TRUE(ZnArrayFetchValue(static_cast<ZnArrayRef>(out), false, ZnNAME("a"), &element));
  EXPECT_EQ(ZnNumberFetchAsReal(static_cast<ZnNumberRef>(element)), 2.0);
  ZnValueRelease(out);
  ZnBrowserDictionaryRelease(dictionary);
}

TEST_F(LibbrowserModule, UnknownPropertyNameThrows) {
  ZnValueRef arguments[2] = {PointerValue(nullptr), nullptr};
  ZnStringCreateWithCString("nope", reinterpret_cast<ZnStringRef*>(&arguments[1]));
  ZnValueRef result = nullptr;
  EXPECT_FALSE(ZnScriptInstanceCallHandler(instance_, ZnNAME("browserGetProperty"), arguments, 2, &result));
  EXPECT_EQ(TakeError(), "Unknown property: nope");
  ZnValueRelease(arguments[0]);
  ZnValueRelease(arguments[1]);
}

ZnValueRef Text(const char* chars) {
  ZnStringRef string = nullptr;
  return ZnStringCreateWithCString(chars, &string) ? string : nullptr;
}

std::string Native(ZnValueRef value) {
  char* chars = nullptr;
  std::string text = "<not a string>";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeString &&
      ZnStringConvertToCString(static_cast<ZnStringRef>(value), &chars))
    text = chars;
  ZnMemoryDeallocate(chars);
  return text;
}

TEST_F(LibbrowserModule, PropertiesByNameOnABrowser) {
  ZnBrowserFactoryRef factory = nullptr;
  ZnBrowserRef browser = nullptr;
  ASSERT_TRUE(ZnBrowserFactoryGet("CEF", &factory));
  ASSERT_TRUE(ZnBrowserFactoryCreateBrowser(factory, nullptr, nullptr, &browser));
  auto get = [&](const char* name) {
    ZnValueRef arguments[2] = {PointerValue(browser), Text(name)};
    ZnValueRef result = nullptr;
    EXPECT_TRUE(ZnScriptInstanceCallHandler(instance_, ZnNAME("browserGetProperty"), arguments, 2, &result))
        << TakeError();
    for (ZnValueRef value : arguments) ZnValueRelease(value);
    return result;
  };
  auto set = [&](const char* name, ZnValueRef value) {
    ZnValueRef arguments[3] = {PointerValue(browser), Text(name), value};
    ZnValueRef result = nullptr;
    EXPECT_TRUE(ZnScriptInstanceCallHandler(instance_, ZnNAME("browserSetProperty"), arguments, 3, &result))
        << TakeError();
    for (ZnValueRef argument : arguments) ZnValueRelease(argument);
    ZnValueRelease(result);
  };
  ZnValueRef url = get("url");
  EXPECT_EQ(Native(url), "about:blank");
  ZnValueRelease(url);
  set("userAgent", Text("ModuleAgent/2"));
  ZnValueRef agent = get("userAgent");
  EXPECT_EQ(Native(agent), "ModuleAgent/2");
  ZnValueRelease(agent);
  set("htmlText", Text("<html><body>x</body></html>"));
  set("verticalScrollbarEnabled", ZnValueRetain(kZnFalse));
  ZnValueRef shown = get("verticalScrollbarEnabled");
  EXPECT_EQ(shown, kZnFalse);
  ZnValueRelease(shown);
  set("allowNewWindows", ZnValueRetain(kZnTrue));
  ZnValueRef allowed = get("allowNewWindows");
  EXPECT_EQ(allowed, kZnTrue);
  ZnValueRelease(allowed);
  ZnBrowserRelease(browser);
  ZnBrowserLibraryFinalize();
}

// With a screen the start registers the library's run-loop callback as
// a run-loop action; a second start registers nothing more.
TEST_F(LibbrowserModule, InitialisingTwiceRegistersOneRunloopAction) {
  ZnScreen screen;
  Znscreen = &screen;
  ZnValueRef result = nullptr;
  for (int i = 0; i < 2; ++i) {
    ASSERT_TRUE(ZnScriptInstanceCallHandler(instance_, ZnNAME("libbrowserInit"), nullptr, 0, &result))
        << TakeError();
    ZnValueRelease(result);
  }
  ZnBrowserRunloopCallback callback = nullptr;
  void* context = nullptr;
  ASSERT_TRUE(ZnBrowserLibraryGetRunloopCallback(&callback, &context));
  uint32_t nodes = 0;
  for (ZnRunloopAction* action = screen.RunloopActions().Head(); action != nullptr; action = action->next) {
    nodes += 1;
    EXPECT_EQ(reinterpret_cast<void*>(action->callback), reinterpret_cast<void*>(callback));
    EXPECT_EQ(action->use_count, 1u);
  }
  EXPECT_EQ(nodes, 1u);
  Znscreen = nullptr;
  ZnBrowserLibrarySetWaitFunction(nullptr);
  ZnBrowserLibrarySetBreakWaitFunction(nullptr);
}

TEST_F(LibbrowserModule, InitialisingTwiceIsHarmless) {
  ZnValueRef result = nullptr;
  ASSERT_TRUE(ZnScriptInstanceCallHandler(instance_, ZnNAME("libbrowserInit"), nullptr, 0, &result)) << TakeError();
  ZnValueRelease(result);
  ASSERT_TRUE(ZnScriptInstanceCallHandler(instance_, ZnNAME("libbrowserInit"), nullptr, 0, &result)) << TakeError();
  ZnValueRelease(result);
  ZnBrowserLibrarySetWaitFunction(nullptr);
  ZnBrowserLibrarySetBreakWaitFunction(nullptr);
}

}  // namespace
