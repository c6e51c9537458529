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
#include "script/object_interface.h"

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

// The viewport or working area of the display, as the screen lists them;
// the screen without displays (headless) gives a rectangle of zeros.
ZnRectangle DisplayRect(const ZnDisplayInfo& display, bool working) {
  return working ? display.workarea : display.viewport;
}

uint32_t ListedDisplays(bool effective, const ZnDisplayInfo** r_displays) {
  *r_displays = nullptr;
  return Znscreen != nullptr ? Znscreen->GetDisplays(r_displays, effective) : 0;
}

bool AppendRect(ZnStringRef text, const ZnRectangle& rect) {
  return ZnStringAppendFormat(text, "%d,%d,%d,%d", rect.x, rect.y, rect.x + rect.width, rect.y + rect.height);
}

// One line per display, "0,0,0,0" alone when there is none.
void FormatDisplayRects(ZnExecContext& context, bool working, bool effective, ZnStringRef* r_rects) {
  const ZnDisplayInfo* displays = nullptr;
  const uint32_t count = ListedDisplays(effective, &displays);
  ZnStringRef text = nullptr;
  bool made = ZnStringCreateMutable(0, &text);
  for (uint32_t index = 0; made && index < count; ++index)
    made = (index == 0 || ZnStringAppendFormat(text, "\n")) && AppendRect(text, DisplayRect(displays[index], working));
  if (made && count == 0) made = AppendRect(text, ZnRectangle{0, 0, 0, 0});
  if (!made || !ZnStringCopyAndRelease(text, r_rects)) {
    if (!made && text != nullptr) ZnValueRelease(text);
    *r_rects = nullptr;
    Fail(context);
  }
}

// The screen's mouse position in the default stack's coordinates (those of
// its window's content); as the screen gives it without a default stack.
ZnPoint MouseInDefaultStack() {
  int16_t x = 0;
  int16_t y = 0;
  if (Znscreen != nullptr) Znscreen->QueryMousePosition(&x, &y);
  ZnObjectInterface* objects = ZnScriptGetObjectInterface();
  ZnObjectBase* stack = Zndefaultstack.Get();
  if (objects != nullptr && stack != nullptr) {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    objects->GetRect(stack, &left, &top, &width, &height);
    x = static_cast<int16_t>(x - left);
    y = static_cast<int16_t>(y - top);
  }
  return {x, y};
}

}  // namespace

void ZnInterfaceEvalScreenRect(ZnExecContext& context, uint32_t display, bool plural, uint32_t working,
                               ZnStringRef* r_rect) {
  if (plural) {
    FormatDisplayRects(context, working != 0, false, r_rect);
    return;
  }
  ZnRectangle rect = {0, 0, 0, 0};
  ZnInterfaceGetScreenRectOf(context, display, working != 0, false, &rect);
  if (!ZnStringFormat(r_rect, "%d,%d,%d,%d", rect.x, rect.y, rect.x + rect.width, rect.y + rect.height)) {
    *r_rect = nullptr;
    Fail(context);
  }
}

void ZnInterfaceGetScreenRectOf(ZnExecContext&, uint32_t display, bool working, bool effective,
                                ZnRectangle* r_rect) {
  const ZnDisplayInfo* displays = nullptr;
  const uint32_t count = ListedDisplays(effective, &displays);
  *r_rect = display < count ? DisplayRect(displays[display], working) : ZnRectangle{0, 0, 0, 0};
}

void ZnInterfaceGetScreenRect(ZnExecContext& context, bool working, bool effective, ZnRectangle* r_rect) {
  ZnInterfaceGetScreenRectOf(context, 0, working, effective, r_rect);
}

void ZnInterfaceEvalScreenRects(ZnExecContext& context, bool working, bool effective, ZnStringRef* r_rects) {
  FormatDisplayRects(context, working, effective, r_rects);
}

void ZnInterfaceEvalMouseH(ZnExecContext&, int32_t* r_h) { *r_h = MouseInDefaultStack().x; }

void ZnInterfaceEvalMouseV(ZnExecContext&, int32_t* r_v) { *r_v = MouseInDefaultStack().y; }

void ZnInterfaceEvalMouseLoc(ZnExecContext& context, ZnValueRef* r_loc) {
  const ZnPoint point = MouseInDefaultStack();
  if (!ZnStringFormat(r_loc, "%d,%d", point.x, point.y)) {
    *r_loc = nullptr;
    Fail(context);
  }
}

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
