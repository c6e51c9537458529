// What the widget tests share: the engine's libraries and the extension
// language started around each test, the recording widget module of
// tests/widgets/recorder.kmod loaded, widget controls standing alone (the
// browse tool is in effect without a stack) and the log a widget keeps.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "extension/extension_language.h"
#include "extension/loaded_extensions.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "kmod/assembler.h"
#include "objects/deletion_pool.h"
#include "objects/objects_startup.h"
#include "runtime/runtime_startup.h"
#include "script/context_stack.h"
#include "script/exec_context_ops.h"
#include "script/script_startup.h"
#include "test_values.h"

namespace widget_test {

// The machine and its modules (widget_test_vm.cpp: the machine's start has
// the name of the script library's).
bool StartExtensionLanguage();
void StopExtensionLanguage();

constexpr const char* kRecorder = "test.widget.recorder";

inline std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The module assembled from text and loaded as an extension.
inline void LoadModuleText(const std::string& text) {
  std::string bytes, error;
  ASSERT_TRUE(ZnKmodAssemble(text, "test.kmod", &bytes, &error)) << error;
  Held data;
  ASSERT_TRUE(ZnDataCreateWithBytes(bytes.data(), static_cast<uint32_t>(bytes.size()),
                                    reinterpret_cast<ZnDataRef*>(data.out())));
  ZnExecContext context;
  ZnEngineLoadExtensionFromData(context, static_cast<ZnDataRef>(data.get()), nullptr);
  ASSERT_FALSE(context.IsFailedStatus());
}

// The text of a log entry: names and strings as they are, numbers in the
// shortest form, booleans as words.
inline std::string EntryText(ZnValueRef value) {
  if (value == kZnTrue) return "true";
  if (value == kZnFalse) return "false";
  if (value == nullptr || value == kZnNull) return "null";
  if (ZnValueGetTypeCode(value) == kZnValueTypeCodeNumber) {
    std::ostringstream out;
    out << ZnNumberFetchAsReal(static_cast<ZnNumberRef>(value));
    return out.str();
  }
  return Utf8Text(value);
}

class WidgetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ZnEngineClearGlobals();
    ZnRuntimeInitialize();
    ZnObjectsInitialize();
    ASSERT_TRUE(ZnDeletionPoolsInitialize());
    ASSERT_TRUE(ZnScriptInitialize());
    ASSERT_TRUE(StartExtensionLanguage());
    Znnoui = true;
    Zneventtime = 100000;
    LoadModuleText(ReadFile(KESTROVA_WIDGET_RECORDER));
  }
  void TearDown() override {
    DeleteControls();
    StopExtensionLanguage();
    ZnScriptFinalize();
    ZnDeletionPoolsDrainAll();
    ZnObjectsFinalize();
    ZnExecContextStackReset();
    ZnEngineClearGlobals();
  }

  // A widget control at the rectangle bound to the kind, opened.
  ZnWidget* MakeControl(const char* kind = kRecorder, ZnRectangle rect = {0, 0, 100, 100}, bool open = true) {
    auto* control = new ZnWidget;
    controls_.push_back(control);
    control->SetRect(rect);
    control->Bind(ZnNAME(kind), nullptr);
    if (open) control->Open();
    return control;
  }

  void DeleteControls() {
    for (ZnWidget* control : controls_) delete control;
    controls_.clear();
  }

  static ZnWidgetBase* Root(ZnWidget* control) { return ZnWidgetGetBase(control->GetWidget()); }

  // A child of the recorder placed frontmost in the owner at the frame.
  static ZnWidgetRef PlaceChild(ZnWidgetBase* owner, float x, float y, float width, float height) {
    ZnWidgetRef child = nullptr;
    EXPECT_TRUE(ZnWidgetCreateChild(ZnNAME(kRecorder), &child));
    auto* base = static_cast<ZnWidgetChild*>(ZnWidgetGetBase(child));
    base->SetFrame(x, y, width, height);
    EXPECT_TRUE(owner->Place(child, nullptr, false));
    ZnValueRelease(child);
    return child;
  }

  // The widget's log as comma-separated entries, emptied after reading.
  static std::string TakeLog(ZnWidgetBase* widget) {
    Held log;
    if (!widget->GetProperty(ZnNAME("log"), log.out())) return "<no log>";
    std::string text;
    const uint32_t count = ZnProperListGetLength(static_cast<ZnProperListRef>(log.get()));
    for (uint32_t i = 0; i < count; ++i) {
      if (!text.empty()) text += ",";
      text += EntryText(ZnProperListFetchElementAtIndex(static_cast<ZnProperListRef>(log.get()), i));
    }
    EXPECT_TRUE(widget->SetProperty(ZnNAME("log"), kZnEmptyProperList));
    return text;
  }

 private:
  std::vector<ZnWidget*> controls_;
};

}  // namespace widget_test
