// The widget module's popup menu: a button cloned from the template pops
// up a menu of the lines of a text at a point of the current widget (else
// at the click) and the engine runs until the menu closes; the answer is
// the chosen line, or nothing.
#include <algorithm>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/main_loop.h"
#include "engine/run_loop.h"
#include "engine/screen.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_module.h"
#include "foundation/foundation.h"
#include "objects/button.h"
#include "script/exec_context_ops.h"
#include "script/exec_value.h"
#include "script/runtime_binding.h"
#include "widget_module_private.h"

namespace {

constexpr uint32_t kButtonStyleMenu = 5;

void DiscardPendingError() {
  ZnErrorRef error = nullptr;
  if (ZnErrorCatch(&error)) ZnValueRelease(error);
}

// Where the chosen line goes.
void ReceivePick(void* context, ZnStringRef pick) {
  auto* chosen = static_cast<ZnValueRef*>(context);
  ZnValueRef text = ZnValueRetain(pick != nullptr ? pick : kZnEmptyString);
  if (*chosen != nullptr) ZnValueRelease(*chosen);
  *chosen = text;
}

// The button goes quietly once the menu is done.
void DiscardButton(ZnExecContext& context, ZnButton* button) {
  button->SetPickReceiver(nullptr, nullptr);
  Znerrorsuppressdepth += 1;
  button->SetVisible(context, 0, false);
  button->SetParent(nullptr);
  button->ScheduleDeletion();
  Znerrorsuppressdepth -= 1;
  DiscardPendingError();
}

}  // namespace

ZN_API ZnValueRef ZnWidgetExecPopupMenuAtLocation(ZnStringRef menu, ZnValueRef point) {
  ZnWidgetBase* widget = ZnWidgetModuleCurrent();
  if (widget == nullptr) return nullptr;
  ZnWidget* host = widget->GetHost();
  ZnButton* model = ZnButton::From(Zntemplates[kZnTemplateButton]);
  using Popup = void (*)(ZnExecContext&, ZnObjectBase*, bool, int32_t, int32_t);
  Popup popup = ZnRuntimeMethodCode<Popup>("Interface.PopupButton");
  if (host == nullptr || model == nullptr || popup == nullptr) return nullptr;
  ZnButton* button = ZnButton::From(model->Clone(false, kZnPlaceAsIs, false));
  if (button == nullptr) return nullptr;
  ZnValueRef chosen = nullptr;
  button->SetParent(host->GetParent());
  button->SetPickReceiver(ReceivePick, &chosen);
  button->SetStyle(kButtonStyleMenu);
  button->SetMenuMode(kZnMenuModePopup);
  button->SetMenuText(menu != nullptr ? menu : kZnEmptyString);
  const bool has_point = point != nullptr && point != kZnNull;
  const ZnPoint at = has_point ? ZnWidgetModuleCardPoint(widget, point) : ZnPoint{0, 0};
  ZnExecContext context(host, nullptr, nullptr);
  popup(context, button, has_point, at.x, at.y);
  // The engine goes on running until the menu closes; headless, a menu
  // that nothing can close any more closes without a choice.
  while (button->IsMenuOpen() && Znquit == 0 && !context.IsFailedStatus()) {
    if (Znnoui && ZnEngineNothingCanWake()) {
      button->CloseMenu(false, true);
      break;
    }
    ZnEngineResetLocks(false);
    if ((Zndeferredwork & 1u) != 0) ZnEngineRunPending(UINT32_MAX);
    ZnScreenDeliverSignals();
    if (Znscreen == nullptr) break;
    // Each event ends the wait, so that the loop sees the popup close at once.
    Znscreen->Wait(10.0, true, true);
  }
  DiscardButton(context, button);
  ZnExecDropPendingError();
  if (chosen == nullptr) return nullptr;
  ZnStringRef text = nullptr;
  if (!ZnExecConvertToString(context, chosen, &text)) {
    ZnValueRelease(chosen);
    DiscardPendingError();
    return nullptr;
  }
  ZnValueRelease(chosen);
  return text;
}
