// What the widget module's natives share: the preconditions, each of which
// throws the no-current-widget error when it fails.
#pragma once

#include "extension/widget.h"

// The current widget, or null with the error thrown.
ZnWidgetBase* ZnWidgetModuleCurrent();
// The current widget when it is a root, or null with the error thrown.
ZnWidgetBase* ZnWidgetModuleRoot();
// The widget when it has no owner or the current widget owns it, or null
// with the error thrown.
ZnWidgetBase* ZnWidgetModuleOfWidget(ZnValueRef widget);
bool ZnWidgetModuleThrowNoCurrentWidget();
// The widget's host, for the of-widget natives on the host's layer.
ZnWidget* ZnWidgetModuleHostOf(ZnWidgetBase* widget);
// A card point of the current widget's coordinates, limited to 16 bits
// and truncated toward zero.
ZnPoint ZnWidgetModuleCardPoint(ZnWidgetBase* widget, ZnValueRef point);

// The popups' start and stop.
bool ZnWidgetPopupsInitialize();
void ZnWidgetPopupsFinalize();
