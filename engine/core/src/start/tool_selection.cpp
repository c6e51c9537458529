// Tool selection.
#include "engine/tool_selection.h"

#include <cstring>

#include "engine/constant_names.h"
#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/objects_hooks.h"
#include "engine/script_hooks.h"
#include "foundation/foundation.h"

bool Znselectgroupedcontrols = false;

const char* const kZnToolNames[kZnToolCount] = {
    "undefined", "browse",  "brush",     "bucket",          "button",            "curve",     "dropper",
    "eraser",    "field",   "graphic",   "help",            "image",             "lasso",     "line",
    "oval",      "pencil",  "pointer",   "polygon",         "rectangle",         "regular polygon",
    "rounded rectangle",    "scrollbar", "player",          "browser",           "select",    "spray",
    "text"};

namespace {

constexpr uint16_t kZnErrorBadTool = 61;

// The first table entry whose first three characters the name's first three
// match exactly; 0 when none does or the name is shorter. "undefined"
// (tool 0) matches as no tool.
uint32_t ToolFromName(ZnStringRef name) {
  if (name == nullptr || ZnStringGetLength(name) < 3) return 0;
  ZnNativeChar prefix[3];
  ZnStringGetNativeChars(name, 0, 3, prefix);
  for (uint32_t tool = 0; tool < kZnToolCount; ++tool) {
    if (std::memcmp(prefix, kZnToolNames[tool], 3) == 0) return tool;
  }
  return 0;
}

}  // namespace

void ZnEngineChooseTool(ZnExecContext& context, ZnStringRef name, uint32_t tool) {
  Znoldtool = Zntool;
  if (tool == 0) {
    tool = ToolFromName(name);
    if (tool == 0) {
      ZnEngineScriptThrow(context, kZnErrorBadTool);
      return;
    }
  }
  if (tool >= kZnToolCount) {
    ZnEngineScriptThrow(context, kZnErrorBadTool);
    return;
  }
  if (tool == Zntool) return;

  // The edit of the old tool and the painted image belong to libraries that
  // are not built yet; the reference to the edited object is dropped.
  Zntool = tool;
  ZnEngineObjectsClearUndo();
  if (tool != kZnToolPointer) ZnEngineObjectsClearSelection(true);
  Zneditingobject.Set(nullptr);

  // The stack under the mouse that no longer browses ends its edit; the
  // context object's stack shows its cursor; every open stack hears of the
  // change.
  ZnObjectBase* mouse = Znmousestack.Get();
  if (mouse != nullptr && ZnEngineObjectsGetEffectiveTool(mouse) != kZnToolBrowse) {
    ZnEngineObjectsResetEditState(mouse);
  }
  ZnObjectHandle* stack = context.object == nullptr ? nullptr : context.object->GetStack();
  ZnEngineObjectsResetCursor(stack == nullptr ? nullptr : stack->Get(), true);
  if (stack != nullptr) stack->Release();
  ZnEngineObjectsNotifyToolChanged();

  ZnStringRef tool_name;
  if (!ZnStringCreateWithCString(kZnToolNames[tool], &tool_name)) {
    ZnErrorRef error;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  if (context.object != nullptr && Znnewtoolname != nullptr) {
    context.object->SendMessageWithValue(Znnewtoolname, tool_name);
  }
  ZnValueRelease(tool_name);
}
