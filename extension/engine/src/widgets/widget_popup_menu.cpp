// The widget module's popup menu: a menu of lines of text popped up at a
// point of the current widget, answering the chosen line.
#include "extension/widget.h"
#include "foundation/foundation.h"
#include "widget_module_private.h"

ZN_API ZnValueRef ZnWidgetExecPopupMenuAtLocation(ZnStringRef, ZnValueRef) {
  ZnWidgetModuleCurrent();
  return nullptr;
}
