// The screen's state as functions answer it: where the screen is and how
// deep its colours go, the modifier keys now and in the event being
// handled, the keys held down, clicks, the colour under the mouse, the
// depth of waits, coordinates between the default stack and the screen,
// and the flushing of pending events by class.
#include <cstring>

#include "engine/color.h"
#include "engine/engine_globals.h"
#include "engine/geometry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "runtime/interface_screen_state.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint16_t kErrorAborted = 624;

enum : uint16_t {
  kModifierShift = 0x01,
  kModifierCommand = 0x02,
  kModifierControl = 0x02,
  kModifierOption = 0x04,
  kModifierCapsLock = 0x80,
};

void Fail(ZnExecContext& context) {
  ZnExecDropPendingError();
  context.status = kZnExecStatusError;
}

void UpOrDown(bool down, ZnValueRef* r_value) {
  *r_value = ZnValueRetain(down ? ZnNAME("down") : ZnNAME("up"));
}

uint16_t ScreenModifiers() { return Znscreen != nullptr ? Znscreen->GetModifierState() : 0; }

// The event classes in the order the flush matches them.
constexpr const char* kEventClasses[] = {"all",      "mouseDown", "mouseUp",  "keyDown",   "keyUp",
                                         "autokey",  "disk",      "activate", "highlevel", "system"};

}  // namespace

void ZnInterfaceEvalScreenLoc(ZnExecContext& context, ZnValueRef* r_loc) {
  ZnDisplayInfo* displays = nullptr;
  uint32_t count = 0;
  ZnPoint centre = {0, 0};
  if (Znscreen != nullptr && Znscreen->ListDisplays(false, &displays, &count) && count > 0) {
    const ZnRectangle& viewport = displays[0].viewport;
    centre = {static_cast<int16_t>(viewport.x + viewport.width / 2),
              static_cast<int16_t>(viewport.y + viewport.height / 2)};
  }
  if (displays != nullptr) ZnMemoryDeallocate(displays);
  if (!ZnStringFormat(r_loc, "%d,%d", centre.x, centre.y)) Fail(context);
}

void ZnInterfaceEvalScreenDepth(ZnExecContext&, int32_t* r_depth) {
  *r_depth = Znscreen != nullptr ? Znscreen->GetDepth() : 0;
}

// 2 to the power of the depth, by repeated squaring.
void ZnInterfaceEvalScreenColors(ZnExecContext&, double* r_colors) {
  uint32_t depth = Znscreen != nullptr ? Znscreen->GetDepth() : 0;
  long double result = 1;
  long double base = 2;
  for (; depth != 0; depth >>= 1) {
    if ((depth & 1) != 0) result *= base;
    base *= base;
  }
  *r_colors = static_cast<double>(result);
}

void ZnInterfaceEvalScreenName(ZnExecContext&, ZnValueRef* r_name) {
  ZnNameRef name = Znscreen != nullptr ? Znscreen->GetDisplayName() : nullptr;
  *r_name = ZnValueRetain(name != nullptr ? name : kZnEmptyName);
}

void ZnInterfaceEvalWaitDepth(ZnExecContext&, int32_t* r_depth) { *r_depth = static_cast<int32_t>(Znwaitdepth); }

#define ZN_MODIFIER_FUNCTIONS(Name, Bit)                                                                   \
  void ZnInterfaceEval##Name(ZnExecContext&, ZnValueRef* r_state) { UpOrDown((ScreenModifiers() & Bit) != 0, r_state); } \
  void ZnInterfaceEvalEvent##Name(ZnExecContext&, ZnValueRef* r_state) { UpOrDown((Znmodifiers & Bit) != 0, r_state); }

ZN_MODIFIER_FUNCTIONS(ShiftKey, kModifierShift)
ZN_MODIFIER_FUNCTIONS(CommandKey, kModifierCommand)
ZN_MODIFIER_FUNCTIONS(ControlKey, kModifierControl)
ZN_MODIFIER_FUNCTIONS(OptionKey, kModifierOption)
ZN_MODIFIER_FUNCTIONS(CapsLockKey, kModifierCapsLock)

void ZnInterfaceEvalKeysDown(ZnExecContext& context, ZnValueRef* r_keys) {
  ZnListRef list = nullptr;
  ZnStringRef text = nullptr;
  if (Znscreen == nullptr || !Znscreen->ListKeysDown(&list)) {
    *r_keys = ZnValueRetain(kZnEmptyString);
    return;
  }
  if (!ZnListCopyAsString(list, &text)) {
    ZnValueRelease(list);
    Fail(context);
    return;
  }
  ZnValueRelease(list);
  *r_keys = text;
}

void ZnInterfaceEvalMouseClick(ZnExecContext& context, bool* r_click) {
  bool aborted = false;
  *r_click = Znscreen != nullptr && Znscreen->GetMouseClick(0, &aborted);
  if (aborted) ZnExecContextThrow(context, kErrorAborted, nullptr);
}

// No pixels are read back headless: the colour under the mouse is black.
void ZnInterfaceEvalMouseColor(ZnExecContext&, ZnColor* r_color) { *r_color = {0, 0, 0, 0}; }

void ZnInterfaceEvalMovingControls(ZnExecContext&, ZnValueRef* r_controls) {
  *r_controls = ZnValueRetain(kZnEmptyString);
}

// An unknown class flushes nothing; the result is empty either way.
void ZnInterfaceExecFlushEvents(ZnExecContext&, ZnValueRef name, ZnValueRef* r_result) {
  *r_result = ZnValueRetain(kZnEmptyString);
  if (Znscreen == nullptr || name == nullptr) return;
  for (const char* event_class : kEventClasses) {
    if (ZnStringIsEqualToCString(ZnNameGetString(name), event_class, kZnStringOptionCaseless)) {
      Znscreen->FlushEvents(ZnNAME(event_class));
      return;
    }
  }
}
