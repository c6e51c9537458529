// The interface globals that live with the screen and the platform: the
// data a dialog hands back, the mouse position on the screen, the
// application and status icons, whether the process is in the foreground,
// the default menu bar, the beep and the pixel scales.
#pragma once

#include <cstdint>

#include "engine/exec_context.h"
#include "engine/geometry.h"
#include "foundation/api.h"

// Execution errors of these settings.
enum : uint16_t {
  kZnExecErrorDefaultMenubar = 455,
  kZnExecErrorProcessType = 699,
  kZnExecErrorPixelScaleRange = 801,
  kZnExecErrorPixelScaleFixed = 803,
  kZnExecErrorPixelScalingFixed = 804,
};

void ZnInterfaceGetDialogData(ZnExecContext& context, ZnValueRef* r_value);
void ZnInterfaceSetDialogData(ZnExecContext& context, ZnValueRef value);
void ZnInterfaceGetScreenMouseLoc(ZnExecContext& context, ZnPoint* r_point);
void ZnInterfaceSetScreenMouseLoc(ZnExecContext& context, ZnPoint point);

// Stored, then handed to the screen; the status icon is configured with
// its id, menu and tooltip together whichever of them changed.
void ZnInterfaceGetIcon(ZnExecContext& context, uint32_t* r_icon);
void ZnInterfaceSetIcon(ZnExecContext& context, uint32_t icon);
void ZnInterfaceGetIconMenu(ZnExecContext& context, ZnStringRef* r_menu);
void ZnInterfaceSetIconMenu(ZnExecContext& context, ZnStringRef menu);
void ZnInterfaceGetStatusIcon(ZnExecContext& context, uint32_t* r_icon);
void ZnInterfaceSetStatusIcon(ZnExecContext& context, uint32_t icon);
void ZnInterfaceGetStatusIconMenu(ZnExecContext& context, ZnStringRef* r_menu);
void ZnInterfaceSetStatusIconMenu(ZnExecContext& context, ZnStringRef menu);
void ZnInterfaceGetStatusIconToolTip(ZnExecContext& context, ZnStringRef* r_tooltip);
void ZnInterfaceSetStatusIconToolTip(ZnExecContext& context, ZnStringRef tooltip);

// 0 background, 1 foreground.
void ZnInterfaceGetProcessType(ZnExecContext& context, uint32_t* r_type);
void ZnInterfaceSetProcessType(ZnExecContext& context, uint32_t type);

// The long name of the default menu bar group, empty without one; set
// from a group of the default stack by name or from a reference to a
// group (455 otherwise).
void ZnInterfaceGetDefaultMenubar(ZnExecContext& context, ZnNameRef* r_name);
void ZnInterfaceSetDefaultMenubar(ZnExecContext& context, ZnNameRef name);

void ZnInterfaceGetBeepLoudness(ZnExecContext& context, int32_t* r_value);
void ZnInterfaceSetBeepLoudness(ZnExecContext& context, int32_t value);
void ZnInterfaceGetBeepPitch(ZnExecContext& context, int32_t* r_value);
void ZnInterfaceSetBeepPitch(ZnExecContext& context, int32_t value);
void ZnInterfaceGetBeepDuration(ZnExecContext& context, int32_t* r_value);
void ZnInterfaceSetBeepDuration(ZnExecContext& context, int32_t value);
void ZnInterfaceGetBeepSound(ZnExecContext& context, ZnStringRef* r_sound);
void ZnInterfaceSetBeepSound(ZnExecContext& context, ZnStringRef sound);

void ZnInterfaceGetPixelScale(ZnExecContext& context, double* r_scale);
void ZnInterfaceSetPixelScale(ZnExecContext& context, double scale);
void ZnInterfaceGetSystemPixelScale(ZnExecContext& context, double* r_scale);
void ZnInterfaceGetUsePixelScaling(ZnExecContext& context, bool* r_use);
void ZnInterfaceSetUsePixelScaling(ZnExecContext& context, bool use);
void ZnInterfaceGetScreenPixelScale(ZnExecContext& context, double* r_scale);
void ZnInterfaceGetScreenPixelScales(ZnExecContext& context, uint32_t* r_count, double** r_scales);
