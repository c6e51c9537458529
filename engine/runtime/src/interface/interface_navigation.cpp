// Going to cards, the pushed cards, and opening and closing stacks in
// window modes, through the object model's navigation.
#include "runtime/interface_navigation.h"

#include <cmath>

#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/exec_context_ops.h"
#include "script/navigation_interface.h"
#include "script/object_access.h"

namespace {

constexpr uint32_t kModeOwn = 16;
constexpr uint32_t kModeModeless = 3;
constexpr uint32_t kModeSheet = 6;
constexpr uint32_t kModeDrawer = 13;

// The navigation, or null after failing the context.
ZnNavigation* Navigation(ZnExecContext& context) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  if (navigation == nullptr) ZnRuntimeFail(context);
  return navigation;
}

// The stack of the name, seen from the running handler's stack; none after
// setting the result (when empty) to "can't find stack".
ZnObjectBase* StackByName(ZnNavigation* navigation, ZnExecContext& context, ZnStringRef name) {
  ZnObjectBase* from = navigation->StackOf(context.object);
  if (from == nullptr) from = navigation->DefaultStack();
  ZnObjectBase* stack = navigation->FindStackByString(from, name);
  if (stack == nullptr) {
    ZnValueRef result = ZnResultGetValue();
    if (result == nullptr || ZnValueIsEmpty(result)) ZnResultSetToCString("can't find stack");
  }
  return stack;
}

}  // namespace

void ZnInterfaceExecGoCardAsMode(ZnExecContext& context, ZnObjectBase* card, uint32_t mode, bool visible,
                                 bool this_window) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->GoCard(context, card, nullptr, mode, this_window, visible);
}

void ZnInterfaceExecGoCardInWindow(ZnExecContext& context, ZnObjectBase* card, ZnStringRef window, bool visible,
                                   bool this_window) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->GoCard(context, card, window, kModeModeless, this_window, visible);
}

void ZnInterfaceExecGoRecentCard(ZnExecContext& context) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->GoRecentRelative(context, -1);
}

void ZnInterfaceExecGoCardRelative(ZnExecContext& context, bool forward, double amount) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  double rounded = std::isfinite(amount) ? std::round(forward ? amount : -amount) : 0;
  // The count is kept to its low 16 bits, as a signed number.
  int64_t whole = rounded > 9e18 || rounded < -9e18 ? 0 : static_cast<int64_t>(rounded);
  navigation->GoRecentRelative(context, static_cast<int16_t>(static_cast<uint16_t>(whole & 0xFFFF)));
}

void ZnInterfaceExecGoCardEnd(ZnExecContext& context, bool first) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->GoRecentEnd(context, first);
}

void ZnInterfaceExecGoHome(ZnExecContext& context, ZnObjectBase* card) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->GoCard(context, card, nullptr, kModeOwn, false, true);
}

void ZnInterfaceExecPushCard(ZnExecContext& context, ZnObjectBase* card) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->PushCard(card);
}

void ZnInterfaceExecPushRecentCard(ZnExecContext& context) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->PushRecentCard();
}

void ZnInterfaceExecPushCurrentCard(ZnExecContext& context) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->PushCurrentCard();
}

void ZnInterfaceExecPop(ZnExecContext& context, ZnStringRef* r_long_id) {
  *r_long_id = nullptr;
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  ZnObjectBase* card = navigation->PopCard();
  if (card == nullptr) {
    if (!ZnStringCopy(ZnSTR(""), r_long_id)) ZnRuntimeFail(context);
    return;
  }
  if (!ZnScriptFormatObjectName(card, kZnObjectNameLongId, r_long_id)) ZnRuntimeFail(context);
}

void ZnInterfaceExecPopToLast(ZnExecContext& context) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  ZnObjectBase* card = navigation->PopCard();
  if (card == nullptr || !navigation->GoToPoppedCard(card)) context.status = kZnExecStatusError;
}

void ZnInterfaceExecCloseStack(ZnExecContext& context, ZnObjectBase* stack) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->CloseStack(navigation->StackOf(stack));
}

void ZnInterfaceExecCloseDefaultStack(ZnExecContext& context) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->CloseStack(navigation->DefaultStack());
}

void ZnInterfaceExecOpenStack(ZnExecContext& context, ZnObjectBase* stack, uint32_t mode) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->OpenStack(context, stack, mode);
}

void ZnInterfaceExecOpenStackByName(ZnExecContext& context, ZnStringRef name, uint32_t mode) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  ZnObjectBase* stack = StackByName(navigation, context, name);
  if (stack != nullptr) navigation->OpenStack(context, stack, mode);
}

void ZnInterfaceExecSheetStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent, bool this_stack) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->OpenStackWithParent(context, stack, parent, this_stack, 0, 3, kModeSheet);
}

void ZnInterfaceExecSheetStackByName(ZnExecContext& context, ZnStringRef name, ZnStringRef parent,
                                     bool this_stack) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  ZnObjectBase* stack = StackByName(navigation, context, name);
  if (stack != nullptr) navigation->OpenStackWithParent(context, stack, parent, this_stack, 0, 3, kModeSheet);
}

void ZnInterfaceExecDrawerStack(ZnExecContext& context, ZnObjectBase* stack, ZnStringRef parent, bool this_stack,
                                uint32_t edge, uint32_t alignment) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr)
    navigation->OpenStackWithParent(context, stack, parent, this_stack, edge, alignment, kModeDrawer);
}

void ZnInterfaceExecDrawerStackByName(ZnExecContext& context, ZnStringRef name, ZnStringRef parent,
                                      bool this_stack, uint32_t edge, uint32_t alignment) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  ZnObjectBase* stack = StackByName(navigation, context, name);
  if (stack != nullptr)
    navigation->OpenStackWithParent(context, stack, parent, this_stack, edge, alignment, kModeDrawer);
}

void ZnInterfaceExecPopupStack(ZnExecContext& context, ZnObjectBase* stack, bool has_point, int32_t x, int32_t y,
                               uint32_t mode) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->PopupStack(context, stack, has_point, x, y, mode);
}

void ZnInterfaceExecPopupStackByName(ZnExecContext& context, ZnStringRef name, bool has_point, int32_t x,
                                     int32_t y, uint32_t mode) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation == nullptr) return;
  // The click stack is asked before the name.
  ZnObjectBase* stack = StackByName(navigation, context, name);
  navigation->PopupStack(context, stack, has_point, x, y, mode);
}

void ZnInterfaceExecPopupButton(ZnExecContext& context, ZnObjectBase* button, bool has_point, int32_t x, int32_t y) {
  ZnNavigation* navigation = Navigation(context);
  if (navigation != nullptr) navigation->PopupButton(context, button, has_point, x, y);
}

namespace {

void ListStacks(ZnExecContext& context, uint32_t which, ZnStringRef* r_names) {
  ZnNavigation* navigation = ZnScriptGetNavigation();
  bool ok = navigation != nullptr ? navigation->ListStacks(which, r_names) : ZnStringCopy(ZnSTR(""), r_names);
  if (!ok) ZnRuntimeFail(context);
}

}  // namespace

void ZnInterfaceEvalOpenStacks(ZnExecContext& context, ZnStringRef* r_names) { ListStacks(context, 0, r_names); }

void ZnInterfaceEvalStacks(ZnExecContext& context, ZnStringRef* r_names) { ListStacks(context, 1, r_names); }

void ZnInterfaceEvalMainStacks(ZnExecContext& context, ZnStringRef* r_names) { ListStacks(context, 2, r_names); }
