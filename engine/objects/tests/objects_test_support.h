// What the object tests share: the libraries started around each test, the
// message-path fixture, a log that scripts append to ("put ... after gLog"),
// and the command "deleteMe", answered by an extension hook, with which a
// handler deletes the object it runs in.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "behaviors/behavior_table.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/extension_hooks.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "message_path_fixture.h"
#include "objects/deletion_pool.h"
#include "objects/object.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "script/context_stack.h"
#include "script/error_list.h"
#include "script/exec_context_ops.h"
#include "script/handler.h"
#include "script/script_startup.h"
#include "script/statement_list.h"
#include "script/variable.h"
#include "test_values.h"

namespace objects_test {

// The text of a value as a script shows it.
inline std::string ValueText(ZnValueRef value) {
  if (value == nullptr) return "";
  ZnExecContext context;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, value, &text)) return "<no text>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

inline std::string ErrorText(const ZnErrorList* list) {
  ZnStringRef text = nullptr;
  if (list == nullptr || !list->CopyText(&text)) return "<none>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

inline std::string NameText(ZnObject* object, uint32_t form) {
  ZnStringRef text = nullptr;
  if (!object->FormatName(form, &text)) return "<failed>";
  std::string result = AsciiText(text);
  ZnValueRelease(text);
  return result;
}

// "deleteMe": the object whose handler calls it is taken off its card and
// parked in its deletion pool, as deleting it does.
inline fixture::MessagePath* g_path = nullptr;

inline bool HandlesDeleteMe(ZnNameRef name) { return ZnNameIsEqualToCaseless(name, ZnNAME("deleteMe")); }

inline bool CallDeleteMe(ZnNameRef, ZnParameter*, int32_t* r_status) {
  uint32_t count = ZnExecContextStackCount();
  ZnExecContext* caller = count > 0 ? ZnExecContextStackAt(count - 1) : nullptr;
  auto* control = caller == nullptr ? nullptr : dynamic_cast<fixture::Control*>(ZnObject::From(caller->object));
  if (control != nullptr) g_path->DeleteControl(control);
  *r_status = kZnExecStatusNormal;
  return true;
}

inline const ZnExtensionHandlerCallbacks kDeleteMe = {HandlesDeleteMe, CallDeleteMe};

// The script with "global gLog" in front (on a line of its own).
inline std::string Logged(const std::string& script) { return "global gLog\n" + script; }

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnEngineClearGlobals();
    ZnRuntimeInitialize();
    ASSERT_TRUE(ZnScriptInitialize());
    ZnObjectsInitialize();
    ASSERT_TRUE(ZnDeletionPoolsInitialize());
    ASSERT_TRUE(ZnEngineRegisterExtensionHook(kZnExtensionHookKindHandler, &kDeleteMe));
    Znnoui = true;
    // Handler calls measure their stack depth from about here.
    char stack_marker = 0;
    Znstackbottom = reinterpret_cast<uintptr_t>(&stack_marker);
    path_ = std::make_unique<fixture::MessagePath>();
    g_path = path_.get();
  }
  void TearDown() override {
    g_path = nullptr;
    path_.reset();
    Znscreen = nullptr;
    screen_.reset();
    ZnEngineUnregisterExtensionHook(kZnExtensionHookKindHandler, &kDeleteMe);
    ZnDeletionPoolsDrainAll();
    ZnObjectsFinalize();
    ZnExecContextStackReset();
    ZnScriptFinalize();
    ZnEngineClearGlobals();
    Znstackbottom = 0;
  }

  // A screen whose pending messages the objects use.
  ZnScreen* MakeScreen() {
    screen_ = std::make_unique<ZnScreen>();
    Znscreen = screen_.get();
    return screen_.get();
  }

  // The text scripts appended to the global gLog, and a fresh start.
  static std::string Log() {
    ZnVariable* log = ZnGlobalVariableFindByCString("gLog");
    return log == nullptr ? "" : ValueText(log->GetValue());
  }
  static void ClearLog() {
    ZnVariable* log = ZnGlobalVariableFindByCString("gLog");
    if (log != nullptr) log->SetValue(kZnEmptyString);
  }

  // An engine-originated send of the message without parameters.
  static int32_t Send(ZnObject* object, const char* message) {
    Held name(MakeName(message));
    return object->SendMessage(static_cast<ZnNameRef>(name.get()));
  }

  fixture::MessagePath& path() { return *path_; }

  std::unique_ptr<fixture::MessagePath> path_;
  std::unique_ptr<ZnScreen> screen_;
};

}  // namespace objects_test
