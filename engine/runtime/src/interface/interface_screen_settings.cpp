// The interface globals kept with the screen and the platform. The screen
// the engine made answers for the mouse, the beep and the displays; the
// headless one keeps the mouse at 0,0, has no beep and no displays.
#include "runtime/interface_screen_settings.h"

#include "engine/engine_globals.h"
#include "engine/pixel_scale.h"
#include "engine/screen.h"
#include "engine/screen_hooks.h"
#include "foundation/foundation.h"
#include "frame/runtime_throw.h"
#include "script/chunk.h"
#include "script/exec_context_ops.h"
#include "script/navigation_interface.h"
#include "script/object_access.h"

namespace {

constexpr uint32_t kNameFormLongName = 219;
// A background group found by its name.
constexpr uint32_t kFindByName = 28;

void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

struct ScreenSettings {
  ZnValueRef dialog_data = nullptr;
  uint32_t icon = 0;
  ZnStringRef icon_menu = nullptr;
  uint32_t status_icon = 0;
  ZnStringRef status_icon_menu = nullptr;
  ZnStringRef status_icon_tooltip = nullptr;
};

ScreenSettings& TheSettings() {
  static ScreenSettings settings;
  return settings;
}

template <typename T>
void Keep(T*& x_slot, T* value) {
  T* kept = value != nullptr ? static_cast<T*>(ZnValueRetain(value)) : nullptr;
  if (x_slot != nullptr) ZnValueRelease(x_slot);
  x_slot = kept;
}

void CopyText(ZnExecContext& context, ZnStringRef text, ZnStringRef* r_text) {
  if (!ZnStringCopy(text != nullptr ? text : kZnEmptyString, r_text)) {
    *r_text = nullptr;
    Fail(context);
  }
}

void ConfigureStatusIcon() {
  const ScreenSettings& settings = TheSettings();
  if (Znscreen == nullptr) return;
  Znscreen->ConfigureStatusIcon(settings.status_icon,
                                settings.status_icon_menu != nullptr ? settings.status_icon_menu : kZnEmptyString,
                                settings.status_icon_tooltip != nullptr ? settings.status_icon_tooltip
                                                                         : kZnEmptyString);
}

int32_t BeepProperty(uint32_t property) {
  int32_t value = 0;
  if (Znscreen != nullptr) Znscreen->GetBeepProperty(property, &value);
  return value;
}

}  // namespace

// ---- Dialog data and the mouse ------------------------------------------------------------------

void ZnInterfaceGetDialogData(ZnExecContext&, ZnValueRef* r_value) {
  ZnValueRef data = TheSettings().dialog_data;
  *r_value = ZnValueRetain(data != nullptr ? data : kZnEmptyString);
}

void ZnInterfaceSetDialogData(ZnExecContext&, ZnValueRef value) { Keep(TheSettings().dialog_data, value); }

void ZnInterfaceGetScreenMouseLoc(ZnExecContext&, ZnPoint* r_point) {
  int16_t x = 0;
  int16_t y = 0;
  if (Znscreen != nullptr) Znscreen->QueryMousePosition(&x, &y);
  *r_point = {x, y};
}

void ZnInterfaceSetScreenMouseLoc(ZnExecContext&, ZnPoint point) {
  if (Znscreen != nullptr) Znscreen->SetMousePosition(point.x, point.y);
}

// ---- The icons ------------------------------------------------------------------------------------

void ZnInterfaceGetIcon(ZnExecContext&, uint32_t* r_icon) { *r_icon = TheSettings().icon; }

void ZnInterfaceSetIcon(ZnExecContext&, uint32_t icon) {
  TheSettings().icon = icon;
  if (Znscreen != nullptr) Znscreen->SetApplicationIcon(icon);
}

void ZnInterfaceGetIconMenu(ZnExecContext& context, ZnStringRef* r_menu) {
  CopyText(context, TheSettings().icon_menu, r_menu);
}

void ZnInterfaceSetIconMenu(ZnExecContext&, ZnStringRef menu) {
  Keep(TheSettings().icon_menu, menu);
  if (Znscreen != nullptr) Znscreen->SetIconMenu(menu != nullptr ? menu : kZnEmptyString);
}

void ZnInterfaceGetStatusIcon(ZnExecContext&, uint32_t* r_icon) { *r_icon = TheSettings().status_icon; }

void ZnInterfaceSetStatusIcon(ZnExecContext&, uint32_t icon) {
  if (icon == TheSettings().status_icon) return;
  TheSettings().status_icon = icon;
  ConfigureStatusIcon();
}

void ZnInterfaceGetStatusIconMenu(ZnExecContext& context, ZnStringRef* r_menu) {
  CopyText(context, TheSettings().status_icon_menu, r_menu);
}

void ZnInterfaceSetStatusIconMenu(ZnExecContext&, ZnStringRef menu) {
  Keep(TheSettings().status_icon_menu, menu);
  ConfigureStatusIcon();
}

void ZnInterfaceGetStatusIconToolTip(ZnExecContext& context, ZnStringRef* r_tooltip) {
  CopyText(context, TheSettings().status_icon_tooltip, r_tooltip);
}

void ZnInterfaceSetStatusIconToolTip(ZnExecContext&, ZnStringRef tooltip) {
  Keep(TheSettings().status_icon_tooltip, tooltip);
  ConfigureStatusIcon();
}

// ---- The process type -----------------------------------------------------------------------------

// A process with a user interface runs in the foreground, a headless one
// in the background; the desktop offers no way to move a process between
// the two, so only the type it has can be set.
void ZnInterfaceGetProcessType(ZnExecContext&, uint32_t* r_type) { *r_type = Znnoui ? 0 : 1; }

void ZnInterfaceSetProcessType(ZnExecContext& context, uint32_t type) {
  if (type != (Znnoui ? 0u : 1u)) ZnRuntimeThrow(context, kZnExecErrorProcessType);
}

// ---- The default menu bar ------------------------------------------------------------------------

void ZnInterfaceGetDefaultMenubar(ZnExecContext& context, ZnNameRef* r_name) {
  ZnObjectBase* group = Zndefaultmenubar.Get();
  ZnStringRef text = nullptr;
  if (group == nullptr || !ZnScriptFormatObjectName(group, kNameFormLongName, &text)) {
    *r_name = static_cast<ZnNameRef>(ZnValueRetain(kZnEmptyName));
    return;
  }
  const bool made = ZnNameCreate(text, r_name);
  ZnValueRelease(text);
  if (!made) {
    *r_name = nullptr;
    Fail(context);
  }
}

void ZnInterfaceSetDefaultMenubar(ZnExecContext& context, ZnNameRef name) {
  ZnStringRef text = name != nullptr ? ZnNameGetString(name) : kZnEmptyString;
  ZnNavigation* navigation = ZnScriptGetNavigation();
  ZnObjectBase* stack = navigation != nullptr ? navigation->DefaultStack() : nullptr;
  ZnObjectBase* group =
      stack != nullptr && navigation != nullptr ? navigation->FindBackground(stack, kFindByName, text) : nullptr;
  if (group == nullptr) {
    group = ZnScriptResolveObjectText(context, text);
    if (group != nullptr && group->GetType() != kZnChunkTypeGroup) group = nullptr;
  }
  if (group == nullptr) {
    ZnRuntimeThrow(context, kZnExecErrorDefaultMenubar);
    return;
  }
  Zndefaultmenubar.Set(group);
  if (Znscreen != nullptr) Znscreen->UpdateMenuBar(true);
}

// ---- The beep -------------------------------------------------------------------------------------

void ZnInterfaceGetBeepLoudness(ZnExecContext&, int32_t* r_value) { *r_value = BeepProperty(kZnBeepLoudness); }
void ZnInterfaceSetBeepLoudness(ZnExecContext&, int32_t value) {
  if (Znscreen != nullptr) Znscreen->SetBeepProperty(kZnBeepLoudness, value);
}
void ZnInterfaceGetBeepPitch(ZnExecContext&, int32_t* r_value) { *r_value = BeepProperty(kZnBeepPitch); }
void ZnInterfaceSetBeepPitch(ZnExecContext&, int32_t value) {
  if (Znscreen != nullptr) Znscreen->SetBeepProperty(kZnBeepPitch, value);
}
void ZnInterfaceGetBeepDuration(ZnExecContext&, int32_t* r_value) { *r_value = BeepProperty(kZnBeepDuration); }
void ZnInterfaceSetBeepDuration(ZnExecContext&, int32_t value) {
  if (Znscreen != nullptr) Znscreen->SetBeepProperty(kZnBeepDuration, value);
}

void ZnInterfaceGetBeepSound(ZnExecContext& context, ZnStringRef* r_sound) {
  ZnStringRef sound = nullptr;
  if (Znscreen == nullptr || !Znscreen->GetBeepSound(&sound)) sound = nullptr;
  CopyText(context, sound, r_sound);
  if (sound != nullptr) ZnValueRelease(sound);
}

void ZnInterfaceSetBeepSound(ZnExecContext& context, ZnStringRef sound) {
  if (Znscreen == nullptr || !Znscreen->SetBeepSound(sound != nullptr ? sound : kZnEmptyString)) Fail(context);
}

// ---- Pixel scales ---------------------------------------------------------------------------------

void ZnInterfaceGetPixelScale(ZnExecContext&, double* r_scale) { *r_scale = ZnGetPixelScale(); }

void ZnInterfaceSetPixelScale(ZnExecContext& context, double scale) {
  if (!(scale > 0)) {
    ZnRuntimeThrow(context, kZnExecErrorPixelScaleRange);
    return;
  }
  if (!ZnEngineScreenCanSetPixelScale()) {
    ZnRuntimeThrow(context, kZnExecErrorPixelScaleFixed);
    return;
  }
  ZnSetPixelScale(static_cast<float>(scale));
}

void ZnInterfaceGetSystemPixelScale(ZnExecContext&, double* r_scale) {
  *r_scale = Znscreen != nullptr ? Znscreen->GetSystemPixelScale() : 1.0;
}

void ZnInterfaceGetUsePixelScaling(ZnExecContext&, bool* r_use) { *r_use = ZnGetUsePixelScaling(); }

void ZnInterfaceSetUsePixelScaling(ZnExecContext& context, bool use) {
  if (!ZnEngineScreenCanSwitchPixelScaling()) {
    ZnRuntimeThrow(context, kZnExecErrorPixelScalingFixed);
    return;
  }
  ZnSetUsePixelScaling(use);
}

void ZnInterfaceGetScreenPixelScale(ZnExecContext& context, double* r_scale) {
  double* scales = nullptr;
  uint32_t count = 0;
  *r_scale = 1.0;
  if (Znscreen == nullptr) return;
  if (!Znscreen->ListPixelScales(false, &scales, &count)) {
    Fail(context);
    return;
  }
  if (count > 0) *r_scale = scales[0];
  if (scales != nullptr) ZnMemoryDeallocate(scales);
}

void ZnInterfaceGetScreenPixelScales(ZnExecContext& context, uint32_t* r_count, double** r_scales) {
  *r_count = 0;
  *r_scales = nullptr;
  if (Znscreen != nullptr && !Znscreen->ListPixelScales(true, r_scales, r_count)) Fail(context);
}
