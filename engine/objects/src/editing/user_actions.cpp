// Simulated input: the default stack's window receives the mouse and the
// keys through the dispatcher, as the screen delivers real input, with the
// engine's modifier, button and mouse globals standing in for the user's
// for the length of the command.
#include "editing/user_actions.h"

#include <cmath>

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/editable_image_rep.h"
#include "objects/stack.h"
#include "objects/stack_list.h"

namespace {

constexpr double kClickHoldSeconds = 0.2;
constexpr uint32_t kToolPolygon = 17;
// A graphic, or an image under the polygon tool, that is drawing a polygon.
constexpr uint32_t kGraphicFlagPolygonDrawn = 1u << 13;
constexpr uint32_t kImageFlagPolygonDrawn = 1u << 17;

ZnStack* DefaultStack() { return ZnStack::From(Zndefaultstack.Get()); }

ZnWindow DefaultWindow() {
  ZnStack* stack = DefaultStack();
  return stack != nullptr && stack->IsOpen() ? stack->GetWindow() : nullptr;
}

uint32_t ButtonBit(uint32_t button) { return button >= 1 && button <= 16 ? 1u << (button - 1) : 0; }

// A wait of the command; true when the user aborted it.
bool Wait(double seconds) { return Znscreen != nullptr && Znscreen->Wait(seconds, false, false); }

// The globals a simulation replaces, put back as it ends.
class SimulatedInput {
 public:
  explicit SimulatedInput(uint16_t modifiers)
      : modifiers_(Znmodifiers), buttons_(Znbuttonstate), mouse_(Znmouseloc) {
    Znmodifiers = modifiers;
    if (Znscreen != nullptr) {
      simulated_ = Znscreen->GetInputSimulated();
      Znscreen->SetInputSimulated(true);
    }
  }
  ~SimulatedInput() {
    Znmodifiers = modifiers_;
    Znbuttonstate = buttons_;
    Znmouseloc = mouse_;
    if (Znscreen != nullptr) Znscreen->SetInputSimulated(simulated_);
  }
  SimulatedInput(const SimulatedInput&) = delete;
  SimulatedInput& operator=(const SimulatedInput&) = delete;

 private:
  uint16_t modifiers_;
  uint32_t buttons_;
  ZnPoint mouse_;
  bool simulated_ = false;
};

void MouseMove(ZnDispatch* dispatch, ZnWindow window, int32_t x, int32_t y) {
  Znmouseloc.x = static_cast<int16_t>(x);
  Znmouseloc.y = static_cast<int16_t>(y);
  dispatch->OnMouseMove(window, x, y);
}

// The press is the last click: its stack and where it went down.
void RecordClick(ZnWindow window, int32_t x, int32_t y) {
  ZnDispatch* dispatch = ZnDispatch::Get();
  Znclickstack.Set(dispatch != nullptr ? dispatch->FindStackByWindow(window) : nullptr);
  Znclickloc.x = static_cast<int16_t>(x);
  Znclickloc.y = static_cast<int16_t>(y);
}

// A polygon being drawn in the focused control ends, as a double click
// would end it.
void EndPolygon(ZnStack* stack, uint32_t button) {
  ZnCard* card = ZnCard::From(stack->GetCurrentCard());
  ZnObjectPtr* focus = card != nullptr ? card->GetKeyFocus() : nullptr;
  ZnControl* control = focus != nullptr ? focus->GetObject() : nullptr;
  if (control == nullptr) return;
  const uint32_t type = control->GetType();
  const bool drawing = (type == kZnObjectTypeGraphic && (control->GetFlags() & kGraphicFlagPolygonDrawn) != 0) ||
                       (type == kZnObjectTypeImage && (control->GetFlags() & kImageFlagPolygonDrawn) != 0 &&
                        stack->GetEffectiveTool(control) == kToolPolygon);
  if (drawing) control->MouseDoubleUp(button);
}

}  // namespace

bool ZnObjectsUserActions::DefaultStackHasWindow() { return DefaultWindow() != nullptr; }

bool ZnObjectsUserActions::Click(uint32_t button, ZnPoint point, uint16_t modifiers) {
  ZnWindow window = DefaultWindow();
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (window == nullptr || dispatch == nullptr) return true;
  // Where the user's mouse is: it goes back there once the click is over.
  ZnObjectRef mouse_stack;
  mouse_stack.Set(Znmousestack.Get());
  const ZnPoint mouse = Znmouseloc;
  bool aborted = false;
  {
    SimulatedInput simulation(modifiers);
    Znbuttonstate |= ButtonBit(button);
    MouseMove(dispatch, window, point.x, point.y);
    RecordClick(window, point.x, point.y);
    dispatch->OnMouseDown(window, button);
    aborted = Wait(kClickHoldSeconds);
    Znbuttonstate &= ~ButtonBit(button);
    // The window may have gone with a handler of the press.
    if (DefaultWindow() == window) {
      dispatch->OnMouseUp(window, button);
      EndPolygon(DefaultStack(), button);
    }
  }
  ZnStack* back = ZnStack::From(mouse_stack.Get());
  if (back != nullptr && back->IsOpen() && back->GetWindow() != nullptr)
    dispatch->OnMouseMove(back->GetWindow(), mouse.x, mouse.y);
  return !aborted;
}

bool ZnObjectsUserActions::Drag(uint32_t button, ZnPoint start, ZnPoint end, uint16_t modifiers) {
  ZnWindow window = DefaultWindow();
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (window == nullptr || dispatch == nullptr) return true;
  SimulatedInput simulation(modifiers);
  Znbuttonstate = ButtonBit(button);
  MouseMove(dispatch, window, start.x, start.y);
  RecordClick(window, start.x, start.y);
  dispatch->OnMouseDown(window, button);
  bool aborted = false;
  // Stepped at a drag speed, the paint tools' previews stay unwiped.
  Znpaintscripteddrag = Zndragspeed != 0;
  if (start.x != end.x || start.y != end.y) {
    if (Zndragspeed == 0) {
      MouseMove(dispatch, window, end.x, end.y);
    } else {
      const double dx = end.x - start.x;
      const double dy = end.y - start.y;
      const double total = std::sqrt(dx * dx + dy * dy) / Zndragspeed;
      const double began = ZnScreenGetCurrentTime();
      int32_t x = start.x;
      int32_t y = start.y;
      while (x != end.x || y != end.y) {
        if (Wait(Znsyncrate / 1000.0)) {
          aborted = true;
          break;
        }
        if (DefaultWindow() != window) break;
        const double done = std::fmin(1.0, (ZnScreenGetCurrentTime() - began) / total);
        const auto nx = static_cast<int32_t>(std::lround(start.x + dx * done));
        const auto ny = static_cast<int32_t>(std::lround(start.y + dy * done));
        if (nx == x && ny == y) continue;
        x = nx;
        y = ny;
        MouseMove(dispatch, window, x, y);
      }
    }
  }
  Znbuttonstate = 0;
  if (DefaultWindow() == window) dispatch->OnMouseUp(window, button);
  Znpaintscripteddrag = false;
  return !aborted;
}

bool ZnObjectsUserActions::Type(ZnStringRef text, uint16_t modifiers) {
  ZnWindow window = DefaultWindow();
  ZnDispatch* dispatch = ZnDispatch::Get();
  ZnStack* stack = DefaultStack();
  if (stack == nullptr || dispatch == nullptr) return true;
  SimulatedInput simulation(modifiers);
  stack->FocusIn();
  bool aborted = false;
  const double began = ZnScreenGetCurrentTime();
  const uint32_t length = ZnStringGetLength(text);
  uint32_t typed = 0;
  for (uint32_t index = 0; index < length;) {
    const ZnCodepoint codepoint = ZnStringGetCodepointAtIndex(text, index);
    const uint32_t units = codepoint > 0xFFFF ? 2 : 1;
    ZnStringRef key_text = nullptr;
    uint32_t code = 0;
    bool made = false;
    if (codepoint < 32 || codepoint == 255) {
      // Control characters go as the keys that make them, a line feed as
      // return.
      code = 0xFF00 + (codepoint == '\n' ? '\r' : codepoint);
      made = ZnStringCreateWithChars(nullptr, 0, &key_text);
    } else {
      ZnChar chars[2] = {ZnStringGetCharAtIndex(text, index), 0};
      if (units == 2) chars[1] = ZnStringGetCharAtIndex(text, index + 1);
      ZnNativeChar native = 0;
      const bool has_native = units == 1 && ZnUnicodeUnitToNative(chars[0], &native);
      code = has_native ? native : 0x1000000 + codepoint;
      made = ZnStringCreateWithChars(chars, units, &key_text);
    }
    index += units;
    if (!made) break;
    // Keys go to the stack that has the window, or to the stack itself when
    // it has none (a headless run).
    ZnWindow current = DefaultWindow();
    if (current != nullptr && current == window) {
      dispatch->OnKeyDown(window, key_text, code);
      dispatch->OnKeyUp(window, key_text, code);
    } else if (ZnStack* target = DefaultStack()) {
      target->KeyDown(key_text, code);
      target->KeyUp(key_text, code);
    }
    ZnValueRelease(key_text);
    ++typed;
    const double due = began + typed * (Zntypingrate / 1000.0);
    const double left = due - ZnScreenGetCurrentTime();
    if (left > 0 && Wait(left)) aborted = true;
  }
  return !aborted;
}

void ZnObjectsUserActions::Grab(ZnObjectBase* control) {
  if (ZnControl* grabbed = ZnControl::From(control)) grabbed->BeginGrab();
}

bool ZnObjectsUserActions::FocusOn(ZnObjectBase* object) {
  ZnControl* control = ZnControl::From(object);
  if (control == nullptr || (control->GetFlags() & kZnObjectFlagTraversalOn) == 0) return false;
  ZnStack* stack = ZnStack::From(control->GetStackObject());
  ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
  if (card != nullptr) card->FocusOnControl(control);
  return true;
}

void ZnObjectsUserActions::FocusOnNothing() {
  // The active stack: the one with the keyboard, else the top one.
  ZnStack* stack = ZnStack::From(Znfocusedstack.Get());
  if (stack == nullptr) stack = ZnStack::From(Zntopstack.Get());
  if (stack == nullptr) stack = DefaultStack();
  ZnCard* card = stack == nullptr ? nullptr : ZnCard::From(stack->GetCurrentCard());
  if (card != nullptr) card->FocusOut();
}
