// X11 events as Windows input.
#include "user/x11_event_translator.h"

#include <X11/keysym.h>

#include <algorithm>
#include <cstdint>

namespace {

// Bit 24 of a key message's lParam: the key is one of the extended ones, such as the right Control
// or the arrows beside the keypad.
constexpr LPARAM kExtended = LPARAM{1} << 24;

// The far edge of a span that an event gives by its start and its length.
// The server sends both in 16 bits, but an event record holds ints (a sent
// event's, or one made up), so the sum is taken wide and kept to a LONG.
LONG EdgeOf(int start, int length) {
  // A start of 2147483647 and a length of 1 would overflow an int. In 64 bits the sum is exact,
  // and it is then held at 2147483647.
  const int64_t edge = int64_t{start} + length;
  return static_cast<LONG>(std::clamp<int64_t>(edge, INT32_MIN, INT32_MAX));
}
// Bit 30 says the key was down before this message and bit 31 that it is being released. A release
// carries both.
constexpr LPARAM kPreviousDown = LPARAM{1} << 30;
constexpr LPARAM kReleasing = LPARAM{1} << 31;

// The extended flag tells apart keys that share a virtual key: Return and the keypad's Enter are
// both VK_RETURN, and only the latter is extended. Shifted symbols have rows of their own that
// name the key they sit on, by the US layout.
struct KeyRow {
  unsigned long keysym;
  int virtual_key;
  bool extended;
};

// Keys whose virtual key is not a letter's or a digit's.
constexpr KeyRow kKeys[] = {
    {XK_BackSpace, VK_BACK, false},     {XK_Tab, VK_TAB, false},
    {XK_ISO_Left_Tab, VK_TAB, false},   {XK_Clear, VK_CLEAR, false},
    {XK_Return, VK_RETURN, false},      {XK_KP_Enter, VK_RETURN, true},
    {XK_Pause, VK_PAUSE, false},        {XK_Scroll_Lock, VK_SCROLL, false},
    {XK_Escape, VK_ESCAPE, false},      {XK_Delete, VK_DELETE, true},
    {XK_Home, VK_HOME, true},           {XK_Left, VK_LEFT, true},
    {XK_Up, VK_UP, true},               {XK_Right, VK_RIGHT, true},
    {XK_Down, VK_DOWN, true},           {XK_Prior, VK_PRIOR, true},
    {XK_Next, VK_NEXT, true},           {XK_End, VK_END, true},
    {XK_Begin, VK_CLEAR, false},        {XK_Select, VK_SELECT, false},
    {XK_Print, VK_SNAPSHOT, true},      {XK_Execute, VK_EXECUTE, false},
    {XK_Insert, VK_INSERT, true},       {XK_Menu, VK_APPS, true},
    {XK_Help, VK_HELP, false},          {XK_Break, VK_CANCEL, true},
    {XK_Num_Lock, VK_NUMLOCK, true},    {XK_KP_Space, VK_SPACE, false},
    {XK_KP_Tab, VK_TAB, false},         {XK_KP_Home, VK_HOME, false},
    {XK_KP_Left, VK_LEFT, false},       {XK_KP_Up, VK_UP, false},
    {XK_KP_Right, VK_RIGHT, false},     {XK_KP_Down, VK_DOWN, false},
    {XK_KP_Prior, VK_PRIOR, false},     {XK_KP_Next, VK_NEXT, false},
    {XK_KP_End, VK_END, false},         {XK_KP_Begin, VK_CLEAR, false},
    {XK_KP_Insert, VK_INSERT, false},   {XK_KP_Delete, VK_DELETE, false},
    {XK_KP_Multiply, VK_MULTIPLY, false}, {XK_KP_Add, VK_ADD, false},
    {XK_KP_Separator, VK_SEPARATOR, false}, {XK_KP_Subtract, VK_SUBTRACT, false},
    {XK_KP_Decimal, VK_DECIMAL, false}, {XK_KP_Divide, VK_DIVIDE, true},
    {XK_Shift_L, VK_SHIFT, false},      {XK_Shift_R, VK_SHIFT, false},
    {XK_Control_L, VK_CONTROL, false},  {XK_Control_R, VK_CONTROL, true},
    {XK_Caps_Lock, VK_CAPITAL, false},  {XK_Alt_L, VK_MENU, false},
    {XK_Alt_R, VK_MENU, true},          {XK_Meta_L, VK_MENU, false},
    {XK_Meta_R, VK_MENU, true},         {XK_Super_L, VK_LWIN, true},
    {XK_Super_R, VK_RWIN, true},        {XK_space, VK_SPACE, false},
    {XK_semicolon, VK_OEM_1, false},    {XK_colon, VK_OEM_1, false},
    {XK_equal, VK_OEM_PLUS, false},     {XK_plus, VK_OEM_PLUS, false},
    {XK_comma, VK_OEM_COMMA, false},    {XK_less, VK_OEM_COMMA, false},
    {XK_minus, VK_OEM_MINUS, false},    {XK_underscore, VK_OEM_MINUS, false},
    {XK_period, VK_OEM_PERIOD, false},  {XK_greater, VK_OEM_PERIOD, false},
    {XK_slash, VK_OEM_2, false},        {XK_question, VK_OEM_2, false},
    {XK_grave, VK_OEM_3, false},        {XK_asciitilde, VK_OEM_3, false},
    {XK_bracketleft, VK_OEM_4, false},  {XK_braceleft, VK_OEM_4, false},
    {XK_backslash, VK_OEM_5, false},    {XK_bar, VK_OEM_5, false},
    {XK_bracketright, VK_OEM_6, false}, {XK_braceright, VK_OEM_6, false},
    {XK_apostrophe, VK_OEM_7, false},   {XK_quotedbl, VK_OEM_7, false},
    {XK_exclam, '1', false},            {XK_at, '2', false},
    {XK_numbersign, '3', false},        {XK_dollar, '4', false},
    {XK_percent, '5', false},           {XK_asciicircum, '6', false},
    {XK_ampersand, '7', false},         {XK_asterisk, '8', false},
    {XK_parenleft, '9', false},         {XK_parenright, '0', false},
};

// Returns 0 for a keysym it does not know. The ranges are computed and never extended; the rest is
// searched in kKeys, where the first match counts.
int TableKey(unsigned long keysym, bool* r_extended) {
  *r_extended = false;
  // Letters of either case give the capital's code, which is the virtual key: XK_c becomes 'C'.
  // Capitals and digits already have that value and pass through unchanged.
  if (keysym >= XK_a && keysym <= XK_z) return static_cast<int>('A' + (keysym - XK_a));
  if (keysym >= XK_A && keysym <= XK_Z) return static_cast<int>(keysym);
  if (keysym >= XK_0 && keysym <= XK_9) return static_cast<int>(keysym);
  // Both sets number these keys in sequence, so the offset carries over: XK_KP_7 becomes
  // VK_NUMPAD0 + 7. The function keys below work the same way.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return VK_NUMPAD0 + static_cast<int>(keysym - XK_KP_0);
  if (keysym >= XK_F1 && keysym <= XK_F24) return VK_F1 + static_cast<int>(keysym - XK_F1);
  for (const KeyRow& row : kKeys) {
    if (row.keysym == keysym) {
      *r_extended = row.extended;
      return row.virtual_key;
    }
  }
  return 0;
}

POINT RootPoint(int x, int y) { return POINT{x, y}; }

}  // namespace

// With Shift and the 1 key the keysym is XK_exclam but the base is XK_1, so the key stays '1'
// whatever the modifiers are.
int ZnX11EventTranslator::VirtualKeyOf(unsigned long keysym, unsigned long base_keysym, bool* r_extended) {
  // The keypad's digits follow Num Lock, which the lookup applied; every
  // other key is known by its unshifted keysym.
  if (keysym >= XK_KP_0 && keysym <= XK_KP_9) return TableKey(keysym, r_extended);
  // The actual keysym is only the fallback for a base that the table lacks. The second lookup then
  // sets *r_extended anew, so the flag belongs to the key returned.
  int key = TableKey(base_keysym, r_extended);
  return key != 0 ? key : TableKey(keysym, r_extended);
}

// Records the key's state, then makes one message of it, or two for AltGr. Without a lookup the
// state is still recorded, but both keysyms are 0, no key is found and nothing is sent.
void ZnX11EventTranslator::TranslateKey(const XKeyEvent& key, const ZnX11KeyLookup* lookup, bool down, bool repeat,
                                        ZnX11InputSink& sink) {
  unsigned long keysym = lookup == nullptr ? 0 : lookup->keysym;
  unsigned long base = lookup == nullptr ? 0 : lookup->base_keysym;
  unsigned int code = key.keycode & 0xFF;
  // Read before it is overwritten: a press of a key already held counts as a repeat even if the
  // caller did not mark it as one.
  bool was_down = down_[code];
  down_[code] = down;
  // The X keycode itself stands in the scan code's place, bits 16 to 23: keycode 38 gives
  // 0x00260000.
  LPARAM scan = static_cast<LPARAM>(code & 0xFF) << 16;
  // A first press adds nothing, a repeat adds 0x40000000 and a release 0xC0000000.
  LPARAM transition = down ? (repeat || was_down ? kPreviousDown : 0) : kPreviousDown | kReleasing;

  // AltGr: the left control (not extended) and then the right alt with
  // nothing in lParam but the extended bit, as a Windows keyboard driver
  // sends them.
  if (base == XK_ISO_Level3_Shift || keysym == XK_ISO_Level3_Shift) {
    // Returns before the Alt test below, so AltGr comes as plain key messages and not as system
    // ones.
    UINT message = down ? WM_KEYDOWN : WM_KEYUP;
    sink.Key(message, VK_CONTROL, 1 | scan | transition, nullptr, 0, false);
    sink.Key(message, VK_MENU, down ? kExtended : kExtended | kPreviousDown | kReleasing, nullptr, 0, false);
    return;
  }

  bool extended = false;
  int virtual_key = VirtualKeyOf(keysym, base, &extended);
  // An X event's state holds the modifiers from just before it, so the press of Alt itself is not
  // in it and has to be known by its key. The same goes for Control.
  bool alt = (key.state & Mod1Mask) != 0 || virtual_key == VK_MENU;
  bool control = (key.state & ControlMask) != 0 || virtual_key == VK_CONTROL;
  // Alt+F4 is a system key, while Control+Alt+F4 is not. F10 is one with or without modifiers.
  bool system = (alt && !control) || virtual_key == VK_F10;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  // The low word is a repeat count of 1, as repeats come one by one. A first press of the right
  // arrow at keycode 114 gives 0x01720001.
  LPARAM lparam = 1 | scan | (extended ? kExtended : 0) | transition;
  const char16_t* text = nullptr;
  size_t length = 0;
  bool dead = false;
  // Text goes with presses only; a release passes null and length 0. The pointer leads into the
  // caller's lookup and is not copied here.
  if (down && lookup != nullptr) {
    dead = lookup->dead;
    length = lookup->length > 8 ? 8 : lookup->length;
    // Delete types nothing on Windows, nor does a lone DEL from the lookup.
    if (length == 1 && lookup->text[0] == 0x7F) length = 0;
    text = length > 0 ? lookup->text : nullptr;
  }
  // A key without a virtual key still goes out when it types something or is a dead key, so
  // characters outside the table are not lost.
  if (virtual_key == 0 && length == 0 && !dead) return;
  sink.Key(message, virtual_key, lparam, text, length, dead);
}

// Turns one event into calls on the sink, or none for events it does not use. The next event is
// only looked at, to recognise a repeat; when *r_used_next comes back true it has been translated
// too, and the caller must not pass it in again.
void ZnX11EventTranslator::Translate(const XEvent& event, const ZnX11KeyLookup* lookup, const XEvent* next,
                                     const ZnX11KeyLookup* next_lookup, ZnX11InputSink& sink, bool* r_used_next) {
  *r_used_next = false;
  switch (event.type) {
    case MotionNotify:
      // Pointer events give root coordinates, not the window's own.
      sink.MouseMove(event.xmotion.window, RootPoint(event.xmotion.x_root, event.xmotion.y_root));
      break;
    case ButtonPress:
    case ButtonRelease: {
      const XButtonEvent& button = event.xbutton;
      POINT point = RootPoint(button.x_root, button.y_root);
      bool down = event.type == ButtonPress;
      switch (button.button) {
        case Button1:
          // The numbers stay X's: 1 left, 2 middle, 3 right. The time is the server's, in
          // milliseconds.
          sink.Button(button.window, point, 1, down, button.time);
          break;
        case Button2:
          sink.Button(button.window, point, 2, down, button.time);
          break;
        case Button3:
          sink.Button(button.window, point, 3, down, button.time);
          break;
        case Button4:
        // X reports a wheel notch as a press and a release of a button. Only the press counts,
        // otherwise each notch would scroll twice.
        case Button5:
          // One notch of the wheel per press.
          if (down) sink.Wheel(point, button.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, false);
          break;
        case 6:
        case 7:
          // The horizontal wheel: 7 is to the right, which is positive on Windows, and 6 to the
          // left.
          if (down) sink.Wheel(point, button.button == 7 ? WHEEL_DELTA : -WHEEL_DELTA, true);
          break;
        default:
          break;
      }
      break;
    }
    case KeyPress:
      TranslateKey(event.xkey, lookup, true, false, sink);
      break;
    case KeyRelease:
      // A held key arrives as a release and a press with the same keycode and the same time. Both
      // at 5000 make one repeated key down and no key up; a press at a later time is a new stroke,
      // and the release is sent.
      if (next != nullptr && next->type == KeyPress && next->xkey.keycode == event.xkey.keycode &&
          next->xkey.time == event.xkey.time) {
        // X's auto-repeat: the key stays down and repeats.
        *r_used_next = true;
        // The press and its own lookup are used, as the text to repeat belongs to it and not to
        // the release.
        TranslateKey(next->xkey, next_lookup, true, true, sink);
        break;
      }
      TranslateKey(event.xkey, lookup, false, false, sink);
      break;
    case ConfigureNotify: {
      const XConfigureEvent& configure = event.xconfigure;
      // The flag tells a sent event from the server's own: a window manager sends positions
      // relative to the root, while the server gives them relative to the parent.
      sink.Configure(configure.window, configure.x, configure.y, configure.width, configure.height,
                     configure.send_event != 0);
      break;
    }
    case Expose: {
      const XExposeEvent& expose = event.xexpose;
      // X gives a start and a size, a RECT wants edges: x 10 and width 30 make left 10 and right
      // 40. An area without width or height is not passed on.
      RECT rect = {expose.x, expose.y, EdgeOf(expose.x, expose.width), EdgeOf(expose.y, expose.height)};
      if (expose.width > 0 && expose.height > 0) sink.Exposed(expose.window, rect);
      break;
    }
    case ClientMessage: {
      const XClientMessageEvent& client = event.xclient;
      // The first slot names the protocol, so other messages of the same type are passed over.
      if (client.message_type == protocols_ && client.format == 32 &&
          static_cast<Atom>(client.data.l[0]) == delete_window_)
        sink.Close(client.window);
      break;
    }
    case FocusIn:
    case FocusOut: {
      const XFocusChangeEvent& focus = event.xfocus;
      // Only the focus of the window itself: not what moves among its
      // inferiors or follows the pointer.
      if (focus.detail == NotifyInferior || focus.detail == NotifyPointer || focus.detail == NotifyPointerRoot ||
          focus.detail == NotifyDetailNone)
        break;
      // A keyboard grab moves the focus only for as long as it lasts, so its events are not
      // reported as a change of focus.
      if (focus.mode == NotifyGrab || focus.mode == NotifyUngrab) break;
      sink.Focus(focus.window, event.type == FocusIn);
      break;
    }
    case MapNotify:
      sink.Mapped(event.xmap.window, true);
      break;
    case UnmapNotify:
      sink.Mapped(event.xunmap.window, false);
      break;
    default:
      break;
  }
}
