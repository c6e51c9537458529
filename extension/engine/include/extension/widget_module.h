// The widget module: what widget code reaches of itself and of the engine
// through the natives of com.kestrova.widget (redraws, timers, geometry,
// the pointer, child widgets, messages, native layers and popups). Nearly
// every native acts on the current widget and throws "No current
// widget." without one.
#pragma once

#include "engine/geometry.h"
#include "foundation/api.h"

// The module's start and stop, among the standard modules': the error
// types, the widget value type and the popups' state.
bool ZnWidgetModuleInitialize();
void ZnWidgetModuleFinalize();

ZnTypeInfoRef ZnWidgetNoCurrentWidgetErrorTypeInfo();
ZnTypeInfoRef ZnWidgetSizeFormatErrorTypeInfo();

// Shows a widget of the kind in a popup at the card point (of the stack
// under the mouse), with the properties set on its control, and waits
// until it closes: the result is what the widget closed it with (the null
// value when a click outside closed it). False with the error pending when
// the popup cannot open.
bool ZnWidgetPopupWidget(ZnNameRef kind, ZnPoint at, ZnArrayRef properties, ZnValueRef* r_result);
