// Statements whose target is a widget control hand their work to the
// control's root widget: go back and forward, launch a URL and do a script
// call its "OnGoBack", "OnGoForward", "OnLaunchUrl" and "OnDo" handlers.
// A control without a module-side widget (its module is not loaded) does
// nothing; a module without the handler succeeds silently.
#include "extension/widget_statements.h"

#include "engine/exec_context.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "foundation/foundation.h"

namespace {

void CallRoot(ZnObjectBase* target, const char* handler, ZnValueRef argument) {
  ZnWidget* control = ZnWidget::From(target);
  ZnWidgetBase* root = control != nullptr ? ZnWidgetGetBase(control->GetWidget()) : nullptr;
  if (root == nullptr) return;
  ZnProperListRef arguments = nullptr;
  if (argument == nullptr) {
    arguments = static_cast<ZnProperListRef>(ZnValueRetain(kZnEmptyProperList));
  } else if (!ZnProperListCreate(&argument, 1, &arguments)) {
    ZnErrorRef error = nullptr;
    if (ZnErrorCatch(&error)) ZnValueRelease(error);
    return;
  }
  // The root is held for the call: a handler may delete its control.
  ZnWidgetRef widget = ZnValueRetain(root->GetValue());
  root->CallInContextWithList(ZnNAME(handler), arguments);
  ZnValueRelease(widget);
  ZnValueRelease(arguments);
}

}  // namespace

void ZnInterfaceExecGoBackInWidget(ZnExecContext&, ZnObjectBase* widget) { CallRoot(widget, "OnGoBack", nullptr); }

void ZnInterfaceExecGoForwardInWidget(ZnExecContext&, ZnObjectBase* widget) {
  CallRoot(widget, "OnGoForward", nullptr);
}

void ZnInterfaceExecLaunchUrlInWidget(ZnExecContext&, ZnStringRef url, ZnObjectBase* widget) {
  CallRoot(widget, "OnLaunchUrl", url != nullptr ? url : kZnEmptyString);
}

void ZnInterfaceExecDoInWidget(ZnExecContext&, ZnStringRef script, ZnObjectBase* widget) {
  CallRoot(widget, "OnDo", script != nullptr ? script : kZnEmptyString);
}
