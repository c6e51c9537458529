// Showing and hiding objects and groups, and runs of cards.
#include "runtime/interface_show_hide.h"

#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "frame/runtime_throw.h"
#include "script/exec_value.h"
#include "script/navigation_interface.h"
#include "script/object_access.h"
#include "script/object_interface.h"

namespace {

constexpr uint32_t kPropertyLoc = 258;
constexpr uint32_t kPropertyVisible = 272;
constexpr uint32_t kTypeCard = 46;
constexpr uint32_t kTypeMarkedCard = 47;

// Whether groups show their outlines (the "showGroups" property).
bool g_show_groups = false;

bool SetVisible(ZnExecContext& context, ZnObjectBase* object, uint32_t part, bool visible) {
  ZnObjectAccess* access = ZnScriptGetObjectAccess();
  if (access == nullptr) return false;
  ZnExecValue value = ZnExecValueMakeNone();
  value.type = kZnExecTypeBool;
  value.bool_value = visible ? 1 : 0;
  return access->SetProperty(context, object, part, kPropertyVisible, nullptr, false, value);
}

void ShowCards(ZnExecContext& context, uint32_t count, bool marked_only) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) {
    ZnRuntimeFail(context);
    return;
  }
  navigation->ShowCards(navigation->DefaultStack(), count, marked_only);
}

uint32_t CountDefaultStackCards(uint32_t type) {
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* stack = Zndefaultstack.Get();
  return objects == nullptr || stack == nullptr ? 0 : objects->CountObjects(stack, type, 0);
}

}  // namespace

void ZnInterfaceExecShowObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part, bool has_point,
                               int32_t x, int32_t y) {
  if (has_point) {
    ZnObjectAccess* access = ZnScriptGetObjectAccess();
    ZnExecValue value = ZnExecValueMakeNone();
    value.type = kZnExecTypePoint;
    value.point = ZnPoint{static_cast<int16_t>(x), static_cast<int16_t>(y)};
    if (access == nullptr || !access->SetProperty(context, object, part, kPropertyLoc, nullptr, false, value)) {
      if (context.status != kZnExecStatusError) ZnRuntimeFail(context);
      return;
    }
  }
  if (!SetVisible(context, object, part, true)) {
    if (context.status != kZnExecStatusError) ZnRuntimeFail(context);
    return;
  }
  context.status = kZnExecStatusNormal;
}

void ZnInterfaceExecHideObject(ZnExecContext& context, ZnObjectBase* object, uint32_t part) {
  if (!SetVisible(context, object, part, false) && context.status != kZnExecStatusError) ZnRuntimeFail(context);
}

void ZnInterfaceExecShowGroups(ZnExecContext&) { g_show_groups = true; }
void ZnInterfaceExecHideGroups(ZnExecContext&) { g_show_groups = false; }
void ZnInterfaceGetShowGroups(ZnExecContext&, bool* r_value) { *r_value = g_show_groups; }
void ZnInterfaceSetShowGroups(ZnExecContext&, bool value) { g_show_groups = value; }

// Linux desktops keep their own panels: these leave them alone.
void ZnInterfaceExecShowMenuBar(ZnExecContext&) {}
void ZnInterfaceExecHideMenuBar(ZnExecContext&) {}
void ZnInterfaceExecShowTaskBar(ZnExecContext&) {}
void ZnInterfaceExecHideTaskBar(ZnExecContext&) {}

void ZnInterfaceExecShowCards(ZnExecContext& context, uint32_t count) { ShowCards(context, count, false); }

void ZnInterfaceExecShowAllCards(ZnExecContext& context) {
  ShowCards(context, CountDefaultStackCards(kTypeCard), false);
}

void ZnInterfaceExecShowMarkedCards(ZnExecContext& context) {
  ShowCards(context, CountDefaultStackCards(kTypeMarkedCard), true);
}
