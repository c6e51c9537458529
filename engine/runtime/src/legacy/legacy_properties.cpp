// The global properties that older stacks set and read: plain stored
// values that nothing else reads, and those with fixed answers.
#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "runtime/legacy_ops.h"
#include "script/exec_context_ops.h"
#include "script/object_access.h"

namespace {

constexpr uint32_t kNameFormLongName = 219;

// These values last for the whole process and are not tied to a stack or a context. They start as
// zero, false or null until a script sets them.
uint32_t g_quo_runtime_behaviour = 0;
uint16_t g_script_text_size = 0;
// Holds its own reference once set; null means never set and reads as the empty string.
ZnStringRef g_vc_player = nullptr;
bool g_long_window_titles = false;
bool g_low_resolution_timers = false;
bool g_vc_shared_memory = false;
bool g_multiple = false;
uint16_t g_sound_channel = 0;

// Limits a value to 16 bits by saturating: 70000 becomes 65535, where a bare cast would wrap it to
// 4464.
uint16_t Clamp16(uint32_t value) { return value > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(value); }

// Hands out a new reference that the caller must release. A slot that is still null reads as the
// empty string, so getters never answer null.
void Retained(ZnStringRef stored, ZnStringRef* r_value) {
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(stored != nullptr ? stored : kZnEmptyString));
}

// Setting a string to the value it holds does nothing.
void Store(ZnStringRef* x_stored, ZnStringRef value) {
  if (*x_stored == value) return;
  // The slot takes its new reference before the old one is let go, so it never points at a string
  // it has already released.
  ZnStringRef old = *x_stored;
  *x_stored = static_cast<ZnStringRef>(ZnValueRetain(value));
  if (old != nullptr) ZnValueRelease(old);
}

// Used by getters that have nothing to report; the caller still receives a reference to release,
// as with a stored string.
void Empty(ZnStringRef* r_value) { Retained(nullptr, r_value); }

}  // namespace

// This value keeps its full 32 bits, unlike the numeric settings below, which pass through
// Clamp16.
void ZnLegacyGetQuoRuntimeBehaviour(ZnExecContext&, uint32_t* r_value) { *r_value = g_quo_runtime_behaviour; }
void ZnLegacySetQuoRuntimeBehaviour(ZnExecContext&, uint32_t value) { g_quo_runtime_behaviour = value; }
void ZnLegacyGetScriptTextSize(ZnExecContext&, uint32_t* r_value) { *r_value = g_script_text_size; }
// The setter takes 32 bits but stores 16, so setting 80000 reads back as 65535 and raises no
// error.
void ZnLegacySetScriptTextSize(ZnExecContext&, uint32_t value) { g_script_text_size = Clamp16(value); }
void ZnLegacyGetScriptTextFont(ZnExecContext&, ZnStringRef* r_value) { Retained(Znscripttextfont, r_value); }
// The slot is an engine global rather than a static here. Going through Store keeps its reference
// count right; a plain assignment would leave the new string unretained and the old one
// unreleased.
void ZnLegacySetScriptTextFont(ZnExecContext&, ZnStringRef value) { Store(&Znscripttextfont, value); }
void ZnLegacyGetVcPlayer(ZnExecContext&, ZnStringRef* r_value) { Retained(g_vc_player, r_value); }
void ZnLegacySetVcPlayer(ZnExecContext&, ZnStringRef value) { Store(&g_vc_player, value); }
void ZnLegacyGetUserLevel(ZnExecContext&, uint32_t* r_value) { *r_value = Znuserlevel; }
// Only the 16-bit limit is applied; no narrower range of levels is enforced here.
void ZnLegacySetUserLevel(ZnExecContext&, uint32_t value) { Znuserlevel = Clamp16(value); }
void ZnLegacyGetLongWindowTitles(ZnExecContext&, bool* r_value) { *r_value = g_long_window_titles; }
void ZnLegacySetLongWindowTitles(ZnExecContext&, bool value) { g_long_window_titles = value; }
void ZnLegacyGetBlindTyping(ZnExecContext&, bool* r_value) { *r_value = Znblindtyping; }
// This flag and the next three (power keys, text arrows, no pixmaps) are engine globals, so a
// change here is visible outside the legacy module.
void ZnLegacySetBlindTyping(ZnExecContext&, bool value) { Znblindtyping = value; }
void ZnLegacyGetPowerKeys(ZnExecContext&, bool* r_value) { *r_value = Znpowerkeys; }
void ZnLegacySetPowerKeys(ZnExecContext&, bool value) { Znpowerkeys = value; }
void ZnLegacyGetTextArrows(ZnExecContext&, bool* r_value) { *r_value = Zntextarrows; }
void ZnLegacySetTextArrows(ZnExecContext&, bool value) { Zntextarrows = value; }
void ZnLegacyGetNoPixmaps(ZnExecContext&, bool* r_value) { *r_value = Znnopixmaps; }
void ZnLegacySetNoPixmaps(ZnExecContext&, bool value) { Znnopixmaps = value; }
void ZnLegacyGetLowResolutionTimers(ZnExecContext&, bool* r_value) { *r_value = g_low_resolution_timers; }
void ZnLegacySetLowResolutionTimers(ZnExecContext&, bool value) { g_low_resolution_timers = value; }
void ZnLegacyGetVcSharedMemory(ZnExecContext&, bool* r_value) { *r_value = g_vc_shared_memory; }
void ZnLegacySetVcSharedMemory(ZnExecContext&, bool value) { g_vc_shared_memory = value; }
void ZnLegacyGetMultiple(ZnExecContext&, bool* r_value) { *r_value = g_multiple; }
void ZnLegacySetMultiple(ZnExecContext&, bool value) { g_multiple = value; }
void ZnLegacyGetSoundChannel(ZnExecContext&, uint32_t* r_value) { *r_value = g_sound_channel; }
void ZnLegacySetSoundChannel(ZnExecContext&, uint32_t value) { g_sound_channel = Clamp16(value); }
void ZnLegacyGetMultiSpace(ZnExecContext&, uint32_t* r_value) { *r_value = Znmultispace; }
void ZnLegacySetMultiSpace(ZnExecContext&, uint32_t value) { Znmultispace = Clamp16(value); }

void ZnLegacyGetUserModify(ZnExecContext&, bool* r_value) { *r_value = Znusermodify; }
// The argument is ignored: setting false also leaves the flag true.
void ZnLegacySetUserModify(ZnExecContext&, bool) { Znusermodify = true; }

// From here on come properties with fixed answers. Their setters accept any value and drop it, so
// a script that assigns one carries on without an error but reads back the same answer as before.
void ZnLegacyGetEditMenus(ZnExecContext&, bool* r_value) { *r_value = true; }
void ZnLegacySetEditMenus(ZnExecContext&, bool) {}
// The constant string is retained because the caller releases what a getter gives it.
void ZnLegacyGetBufferMode(ZnExecContext&, ZnStringRef* r_value) {
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(ZnSTR("millions")));
}
void ZnLegacySetBufferMode(ZnExecContext&, ZnStringRef) {}
void ZnLegacyGetMultiEffect(ZnExecContext&, bool* r_value) { *r_value = false; }
void ZnLegacySetMultiEffect(ZnExecContext&, bool) {}
void ZnLegacyGetColormap(ZnExecContext&, ZnStringRef* r_value) {
  *r_value = static_cast<ZnStringRef>(ZnValueRetain(ZnSTR("fixed")));
}
void ZnLegacySetColormap(ZnExecContext&, ZnStringRef) {}
void ZnLegacyGetStackFiles(ZnExecContext&, ZnStringRef* r_value) { Empty(r_value); }
void ZnLegacySetStackFiles(ZnExecContext&, ZnStringRef) {}

// Answers the long name of the current menu bar group, worked out at each read.
void ZnLegacyGetMenuBar(ZnExecContext&, ZnStringRef* r_value) {
  ZnObjectBase* group = Znmenubar.Get();
  if (group == nullptr || !ZnScriptFormatObjectName(group, kNameFormLongName, r_value)) {
    // Having no group and failing to format its name both end as the empty string. The pending
    // error is dropped so that reading the property does not fail the script.
    ZnExecDropPendingError();
    Empty(r_value);
  }
}
// Assigning does not change the group that the getter reports.
void ZnLegacySetMenuBar(ZnExecContext&, ZnStringRef) {}

// The five text getters answer a general value rather than a string, and it is the empty string
// each time.
void ZnLegacyGetTextAlign(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }
void ZnLegacyGetTextFont(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }
void ZnLegacyGetTextHeight(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }
void ZnLegacyGetTextSize(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }
void ZnLegacyGetTextStyle(ZnExecContext&, ZnValueRef* r_value) { *r_value = ZnValueRetain(kZnEmptyString); }
void ZnLegacySetPrintTextAlign(ZnExecContext&, ZnValueRef) {}
void ZnLegacySetTextFont(ZnExecContext&, ZnValueRef) {}
void ZnLegacySetTextHeight(ZnExecContext&, ZnValueRef) {}
void ZnLegacySetTextSize(ZnExecContext&, ZnValueRef) {}
void ZnLegacySetTextStyle(ZnExecContext&, ZnValueRef) {}
