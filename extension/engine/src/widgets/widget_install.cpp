// Putting widget controls into the engine: the class the stack reader makes
// for their records, the maker of "create widget" and the event manager.
#include <new>

#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects/widget_hooks.h"

namespace {

// Connects widget controls to the stack and object code through two tables: a child class, which
// makes and copies controls, and a set of hooks, which makes a control for scripts and exports its
// state. The control made here is left unbound, while the copy and script paths give theirs a kind
// and state through Bind. ZnWidgetsInstall makes the shared event manager before it registers the
// tables, and ZnWidgetsRemove undoes the steps in the opposite order.
ZnObject* CreateWidgetControl() { return new (std::nothrow) ZnWidget; }

// A copied stack's widget runs "OnCreate" and takes the original's state.
ZnObject* CopyWidgetControl(const ZnObject& source) {
  const auto& widget = static_cast<const ZnWidget&>(source);
  auto* copy = new (std::nothrow) ZnWidget(widget);
  if (copy == nullptr) return nullptr;
  ZnWidgetRef root = widget.GetWidget();
  ZnValueRef rep = nullptr;
  // A live root saves its present state; without one the stored state is retained, so a copy keeps
  // its data even when no root exists. A failed save still gives a copy, bound without state.
  if (root != nullptr) {
    if (!ZnWidgetGetBase(root)->Save(&rep)) rep = nullptr;
  } else if (widget.GetStoredRep() != nullptr) {
    rep = ZnValueRetain(widget.GetStoredRep());
  }
  ZnNameRef kind = nullptr;
  widget.GetKind(&kind);
  copy->Bind(kind, rep == kZnNull ? nullptr : rep);
  ZnValueRelease(kind);
  if (rep != nullptr) ZnValueRelease(rep);
  return copy;
}

const ZnStackChildClass kWidgetClass = {kZnStackFileTagWidget, kZnObjectTypeWidget, CreateWidgetControl,
                                        CopyWidgetControl};

ZnControl* MakeForScript(ZnNameRef kind, ZnValueRef state) {
  auto* widget = new (std::nothrow) ZnWidget;
  if (widget != nullptr) widget->Bind(kind, state);
  return widget;
}

bool ExportState(ZnExecContext& context, ZnControl* control, ZnArrayRef* r_array) {
  auto* widget = static_cast<ZnWidget*>(control);
  ZnNameRef kind = nullptr;
  widget->GetKind(&kind);
  ZnValueRef state = nullptr;
  ZnArrayRef array = nullptr;
  // The calls stop at the first failure, and r_array is written just when all succeed; the array
  // then belongs to the caller.
  bool made = widget->GetState(context, &state) && ZnArrayCreateMutable(&array) &&
              ZnArrayStoreValue(array, false, ZnNAME("$kind"), ZnNameGetString(kind)) &&
              ZnArrayStoreValue(array, false, ZnNAME("$state"), state);
  ZnValueRelease(kind);
  if (state != nullptr) ZnValueRelease(state);
  if (!made) {
    if (array != nullptr) ZnValueRelease(array);
    return false;
  }
  *r_array = array;
  return true;
}

const ZnWidgetControlHooks kHooks = {MakeForScript, ExportState};

}  // namespace

bool ZnWidgetsInstall() {
  if (Znwidgetevents == nullptr) {
    Znwidgetevents = new (std::nothrow) ZnWidgetEventManager;
    if (Znwidgetevents == nullptr) return false;
  }
  ZnStackRegisterChildClass(&kWidgetClass);
  ZnObjectsSetWidgetControlHooks(&kHooks);
  return true;
}

void ZnWidgetsRemove() {
  // The hooks are cleared just when they are still this table.
  if (ZnObjectsGetWidgetControlHooks() == &kHooks) ZnObjectsSetWidgetControlHooks(nullptr);
  ZnStackUnregisterChildClass(&kWidgetClass);
  delete Znwidgetevents;
  Znwidgetevents = nullptr;
}
