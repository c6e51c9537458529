// The widget module: what widget code reaches of itself and of the engine
// through the natives of com.kestrova.widget (redraws, timers, geometry,
// the pointer, child widgets, messages, native layers and popups). Nearly
// every native acts on the current widget and throws "No current
// widget." without one.
#pragma once

#include <cstdint>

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

// ---- The natives of com.kestrova.widget --------------------------------------------

ZN_API void ZnWidgetExecRedrawAll();
ZN_API void ZnWidgetExecScheduleTimerIn(double seconds);
ZN_API void ZnWidgetExecCancelTimer();
ZN_API void ZnWidgetEvalInEditMode(bool* r_in_edit_mode);
ZN_API void ZnWidgetGetMyScriptObject(ZnValueRef* r_object);
ZN_API ZnValueRef ZnWidgetExecSendWithArguments(bool is_function, ZnStringRef message, ZnValueRef arguments);
ZN_API ZnValueRef ZnWidgetExecSend(bool is_function, ZnStringRef message);
ZN_API void ZnWidgetExecPostWithArguments(ZnStringRef message, ZnValueRef arguments);
ZN_API void ZnWidgetExecPost(ZnStringRef message);
ZN_API void ZnWidgetGetMyBounds(ZnValueRef* r_rect);
ZN_API void ZnWidgetGetMyRectangle(ZnValueRef* r_rect);
ZN_API void ZnWidgetGetMyWidth(ZnValueRef* r_width);
ZN_API void ZnWidgetGetMyHeight(ZnValueRef* r_height);
ZN_API void ZnWidgetGetMyEnabled(bool* r_enabled);
ZN_API void ZnWidgetGetMyDisabled(bool* r_disabled);
ZN_API void ZnWidgetGetMyName(ZnValueRef* r_name);
ZN_API void ZnWidgetGetMyFont(ZnValueRef* r_font);
ZN_API void ZnWidgetGetMyPaint(uint32_t index, ZnValueRef* r_paint);
ZN_API void ZnWidgetGetMousePosition(bool current, ZnValueRef* r_point);
ZN_API void ZnWidgetGetClickPosition(bool current, ZnValueRef* r_point);
ZN_API void ZnWidgetGetClickButton(bool current, uint32_t* r_button);
ZN_API void ZnWidgetGetClickCount(bool current, uint32_t* r_count);
ZN_API void ZnWidgetGetMouseButtonState();
ZN_API void ZnWidgetEvalIsPointWithinRect(ZnValueRef point, ZnValueRef rect, bool* r_within);
ZN_API void ZnWidgetEvalIsPointNotWithinRect(ZnValueRef point, ZnValueRef rect, bool* r_within);
ZN_API void ZnWidgetEvalTheTarget(ZnValueRef* r_target);
ZN_API void ZnWidgetEvalMyChildren(ZnValueRef* r_children);
ZN_API void ZnWidgetEvalANewWidget(ZnStringRef kind, ZnValueRef* r_widget);
ZN_API void ZnWidgetExecPlaceWidget(ZnValueRef child);
ZN_API void ZnWidgetExecPlaceWidgetAt(ZnValueRef child, bool at_back);
ZN_API void ZnWidgetExecPlaceWidgetRelative(ZnValueRef child, bool behind, ZnValueRef relative);
ZN_API void ZnWidgetExecUnplaceWidget(ZnValueRef child);
ZN_API void ZnWidgetGetRectangleOfWidget(ZnValueRef of, ZnValueRef* r_rect);
ZN_API void ZnWidgetSetRectangleOfWidget(ZnValueRef rect, ZnValueRef of);
ZN_API void ZnWidgetGetWidthOfWidget(ZnValueRef of, float* r_width);
ZN_API void ZnWidgetGetHeightOfWidget(ZnValueRef of, float* r_height);
ZN_API void ZnWidgetSetWidthOfWidget(float width, ZnValueRef of);
ZN_API void ZnWidgetSetHeightOfWidget(float height, ZnValueRef of);
ZN_API void ZnWidgetGetLocationOfWidget(ZnValueRef of, ZnValueRef* r_point);
ZN_API void ZnWidgetSetLocationOfWidget(ZnValueRef point, ZnValueRef of);
ZN_API void ZnWidgetGetEnabledOfWidget(ZnValueRef of, bool* r_enabled);
ZN_API void ZnWidgetGetDisabledOfWidget(ZnValueRef of, bool* r_disabled);
ZN_API void ZnWidgetSetDisabledOfWidget(bool disabled, ZnValueRef of);
ZN_API void ZnWidgetSetEnabledOfWidget(bool enabled, ZnValueRef of);
ZN_API void ZnWidgetGetPropertyOfWidget(ZnStringRef property, ZnValueRef of, ZnValueRef* r_value);
ZN_API void ZnWidgetSetPropertyOfWidget(ZnValueRef value, ZnStringRef property, ZnValueRef of);
ZN_API void ZnWidgetGetAnnotationOfWidget(ZnStringRef annotation, ZnValueRef of, ZnValueRef* r_value);
ZN_API void ZnWidgetSetAnnotationOfWidget(ZnValueRef value, ZnStringRef annotation, ZnValueRef of);
ZN_API void ZnWidgetGetNativeLayerOfWidget(ZnValueRef of, void** r_layer);
ZN_API void ZnWidgetSetNativeLayerOfWidget(void* layer, ZnValueRef of);
ZN_API void ZnWidgetGetNativeLayerCanRenderToContext(ZnValueRef of, bool* r_can_render);
ZN_API void ZnWidgetSetNativeLayerCanRenderToContext(bool can_render, ZnValueRef of);
ZN_API void ZnWidgetGetStackNativeViewOfWidget(ZnValueRef of, void** r_view);
ZN_API void ZnWidgetGetStackNativeDisplayOfWidget(ZnValueRef of, void** r_display);
ZN_API void ZnWidgetGetMyNativeLayer(void** r_layer);
ZN_API void ZnWidgetSetMyNativeLayer(void* layer);
ZN_API void ZnWidgetGetMyNativeLayerCanRenderToContext(bool* r_can_render);
ZN_API void ZnWidgetSetMyNativeLayerCanRenderToContext(bool can_render);
ZN_API void ZnWidgetGetMyStackNativeView(void** r_view);
ZN_API void ZnWidgetGetMyStackNativeDisplay(void** r_display);
ZN_API void ZnWidgetEvalIsPopup(bool* r_is_popup);
ZN_API void ZnWidgetExecClosePopupWithResult(ZnValueRef result);
ZN_API void ZnWidgetExecClosePopup();
ZN_API ZnValueRef ZnWidgetExecPopupAtLocationWithProperties(ZnStringRef kind, ZnValueRef point, ZnValueRef properties);
ZN_API ZnValueRef ZnWidgetExecPopupAtLocation(ZnStringRef kind, ZnValueRef point);
ZN_API ZnValueRef ZnWidgetExecPopupMenuAtLocation(ZnStringRef menu, ZnValueRef point);
