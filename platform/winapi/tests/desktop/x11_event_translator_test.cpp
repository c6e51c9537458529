// X11 events as Windows input, without a server.
// gtest goes first: X's headers define None and the like as macros.
#include <gtest/gtest.h>

#include <vector>

#include "user/x11_event_translator.h"

#include <X11/keysym.h>

#include <vector>

namespace {

// The text is kept as a string of its own, so the checks after the call do not depend on the
// pointer given to Key.
struct KeySeen {
  UINT message;
  int key;
  LPARAM lparam;
  std::u16string text;
};

// Takes the translator's calls and boils each kind down to a few values in a vector, so a test can
// compare the whole sequence at once, including calls that should not have come.
class Recorder : public ZnX11InputSink {
 public:
  void MouseMove(unsigned long, POINT point) override { moves.push_back(point); }
  void Button(unsigned long, POINT, int button, bool down, unsigned long time) override {
    // Buttons count from 1, so the sign can tell a press from a release: 3 is button 3 going down,
    // -1 is button 1 coming up.
    buttons.push_back(down ? button : -button);
    button_times.push_back(time);
  }
  // A horizontal turn is stored tenfold, 1200 for a delta of 120, so it cannot pass for a vertical
  // one.
  void Wheel(POINT, int delta, bool horizontal) override { wheels.push_back(horizontal ? delta * 10 : delta); }
  void Key(UINT message, int key, LPARAM lparam, const char16_t* text, size_t length, bool) override {
    // Null text becomes an empty string and must come with a length of 0, since the length is used
    // either way.
    keys.push_back({message, key, lparam, std::u16string(text == nullptr ? u"" : text, length)});
  }
  void Configure(unsigned long, int x, int, int width, int, bool root) override {
    // Only a position on the root window is kept, as the right edge; one that is not leaves -1.
    configures.push_back(root ? x + width : -1);
  }
  void Close(unsigned long window) override { closed.push_back(window); }
  void Exposed(unsigned long, const RECT& rect) override { exposed.push_back(rect.right); }
  void Focus(unsigned long, bool gained) override { focus.push_back(gained); }
  void Mapped(unsigned long, bool) override {}

  std::vector<POINT> moves;
  std::vector<int> buttons;
  std::vector<unsigned long> button_times;
  std::vector<int> wheels;
  std::vector<KeySeen> keys;
  std::vector<int> configures;
  std::vector<unsigned long> closed;
  std::vector<LONG> exposed;
  std::vector<bool> focus;
};

// With no server to hand out atoms, the translator is told these numbers in its constructor. They
// must differ from each other and from the 55 used below as an unrelated protocol.
constexpr Atom kProtocols = 100;
constexpr Atom kDelete = 101;

// All key events share window 7, so a press and a release differ only in what the test passes.
XEvent KeyEvent(int type, unsigned keycode, unsigned state, Time time) {
  XEvent event = {};
  event.type = type;
  event.xkey.keycode = keycode;
  event.xkey.state = state;
  event.xkey.time = time;
  event.xkey.window = 7;
  return event;
}

// The base is the key's symbol without its modifiers, such as XK_a for a shifted A. Null text
// leaves the length 0; other text is copied without its terminator and must fit the lookup's own
// buffer.
ZnX11KeyLookup Lookup(unsigned long keysym, unsigned long base, const char16_t* text) {
  ZnX11KeyLookup lookup = {};
  lookup.keysym = keysym;
  lookup.base_keysym = base;
  for (size_t i = 0; text != nullptr && text[i] != 0; ++i) lookup.text[lookup.length++] = text[i];
  return lookup;
}

// The lookups are for key events; others pass none. Next is the event that follows in the queue,
// and used tells whether the translator consumed it together with the first.
void Translate(ZnX11EventTranslator& translator, Recorder& recorder, const XEvent& event,
               const ZnX11KeyLookup* lookup = nullptr, const XEvent* next = nullptr,
               const ZnX11KeyLookup* next_lookup = nullptr, bool* r_used = nullptr) {
  bool used = false;
  translator.Translate(event, lookup, next, next_lookup, recorder, &used);
  if (r_used != nullptr) *r_used = used;
}

TEST(X11EventTranslatorTest, KeysBecomeVirtualKeysWithTheirFlags) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  Recorder recorder;
  ZnX11KeyLookup a = Lookup(XK_A, XK_a, u"A");
  Translate(translator, recorder, KeyEvent(KeyPress, 38, ShiftMask, 10), &a);
  ZnX11KeyLookup enter = Lookup(XK_KP_Enter, XK_KP_Enter, u"\r");
  Translate(translator, recorder, KeyEvent(KeyPress, 104, 0, 11), &enter);
  ZnX11KeyLookup control = Lookup(XK_Control_R, XK_Control_R, nullptr);
  Translate(translator, recorder, KeyEvent(KeyPress, 105, 0, 12), &control);
  ZnX11KeyLookup f4 = Lookup(XK_F4, XK_F4, nullptr);
  Translate(translator, recorder, KeyEvent(KeyPress, 70, Mod1Mask, 13), &f4);
  // With Num Lock, held in Mod2Mask here, the symbol is the digit while the base is still Home.
  ZnX11KeyLookup seven = Lookup(XK_KP_7, XK_KP_Home, u"7");
  Translate(translator, recorder, KeyEvent(KeyPress, 79, Mod2Mask, 14), &seven);
  Translate(translator, recorder, KeyEvent(KeyRelease, 38, ShiftMask, 15), &a);
  ASSERT_EQ(recorder.keys.size(), 6u);
  EXPECT_EQ(recorder.keys[0].message, WM_KEYDOWN);
  EXPECT_EQ(recorder.keys[0].key, 'A');
  // The low word is the repeat count of 1, and the keycode stands in the scan code bits: 38 is
  // 0x26, giving 0x00260001.
  EXPECT_EQ(recorder.keys[0].lparam, 1 | (38 << 16));
  EXPECT_EQ(recorder.keys[0].text, u"A");
  EXPECT_EQ(recorder.keys[1].key, VK_RETURN);
  // Bit 24 marks an extended key. It tells the keypad's Enter from the main one and, below, the
  // right Control from the left.
  EXPECT_NE(recorder.keys[1].lparam & (1 << 24), 0);
  EXPECT_EQ(recorder.keys[2].key, VK_CONTROL);
  EXPECT_NE(recorder.keys[2].lparam & (1 << 24), 0);
  // Alt without control makes the system messages.
  EXPECT_EQ(recorder.keys[3].message, WM_SYSKEYDOWN);
  EXPECT_EQ(recorder.keys[3].key, VK_F1 + 3);
  // The keypad's digits follow Num Lock.
  EXPECT_EQ(recorder.keys[4].key, VK_NUMPAD0 + 7);
  // A release: the previous state and the transition bits, and no text.
  EXPECT_EQ(recorder.keys[5].message, WM_KEYUP);
  // Bits 30 and 31 together are 0xC0000000. The cast drops any sign extension of a wider LPARAM
  // before the comparison.
  EXPECT_EQ(static_cast<uint32_t>(recorder.keys[5].lparam) & 0xC0000000u, 0xC0000000u);
  // The release was given the same lookup as the press, with its "A", so it is the translator that
  // must leave the text out.
  EXPECT_EQ(recorder.keys[5].text, u"");
}

TEST(X11EventTranslatorTest, AltGrArrivesAsControlThenAltWithOnlyTheExtendedBit) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  Recorder recorder;
  ZnX11KeyLookup altgr = Lookup(XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, nullptr);
  Translate(translator, recorder, KeyEvent(KeyPress, 108, 0, 1), &altgr);
  // One press of the X key makes two key messages, Control first, so that Alt arrives with Control
  // already down.
  ASSERT_EQ(recorder.keys.size(), 2u);
  EXPECT_EQ(recorder.keys[0].key, VK_CONTROL);
  EXPECT_EQ(recorder.keys[0].lparam & (1 << 24), 0);
  EXPECT_EQ(recorder.keys[1].key, VK_MENU);
  // An exact value: neither the repeat count of 1 nor the keycode 108 is in it, unlike the
  // ordinary press of A above.
  EXPECT_EQ(recorder.keys[1].lparam, 0x01000000);
  // Alt together with Control makes the plain message, not WM_SYSKEYDOWN.
  EXPECT_EQ(recorder.keys[1].message, WM_KEYDOWN);
}

TEST(X11EventTranslatorTest, AutoRepeatPairsBecomeRepeatedPresses) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  Recorder recorder;
  ZnX11KeyLookup left = Lookup(XK_Left, XK_Left, nullptr);
  Translate(translator, recorder, KeyEvent(KeyPress, 113, 0, 100), &left);
  // X reports a held key as a release and a press with the same keycode and time, here 130.
  XEvent release = KeyEvent(KeyRelease, 113, 0, 130);
  XEvent again = KeyEvent(KeyPress, 113, 0, 130);
  bool used = false;
  // The pair becomes one repeated press. As the second event is used up with the first, a caller
  // must not translate it again.
  Translate(translator, recorder, release, &left, &again, &left, &used);
  EXPECT_TRUE(used);
  // A release followed by another key's press is a release.
  XEvent other = KeyEvent(KeyPress, 114, 0, 140);
  // The time of 140 and the lookup are the same for both events, so the keycode, 113 against 114,
  // is what keeps them apart.
  Translate(translator, recorder, KeyEvent(KeyRelease, 113, 0, 140), &left, &other, &left, &used);
  EXPECT_FALSE(used);
  // The press at 100, the repeat at 130 and the release at 140; the press of 114 was only looked
  // at.
  ASSERT_EQ(recorder.keys.size(), 3u);
  EXPECT_EQ(recorder.keys[0].lparam & (1 << 30), 0);
  EXPECT_EQ(recorder.keys[1].message, WM_KEYDOWN);
  // Bit 30 says the key was already down, which sets the repeat apart from the first press.
  EXPECT_NE(recorder.keys[1].lparam & (1 << 30), 0);
  EXPECT_EQ(recorder.keys[2].message, WM_KEYUP);
}

TEST(X11EventTranslatorTest, PointerWindowAndFocusEvents) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  Recorder recorder;
  XEvent event = {};
  event.type = ButtonPress;
  event.xbutton.button = Button3;
  event.xbutton.x_root = 5;
  event.xbutton.time = 4000;
  Translate(translator, recorder, event);
  // X has no wheel event: buttons 4 and 5 are its vertical notches, and a press of 5 is one notch
  // down, -120. It must not show up among the buttons or their times.
  event.xbutton.button = Button5;
  Translate(translator, recorder, event);
  event.type = ButtonRelease;
  Translate(translator, recorder, event);  // the wheel's release is nothing
  event.xbutton.button = Button1;
  event.xbutton.time = 4120;
  Translate(translator, recorder, event);
  EXPECT_EQ(recorder.buttons, (std::vector<int>{3, -1}));
  EXPECT_EQ(recorder.button_times, (std::vector<unsigned long>{4000, 4120})) << "the server's times go with them";
  EXPECT_EQ(recorder.wheels, std::vector<int>{-WHEEL_DELTA});

  XEvent close = {};
  close.type = ClientMessage;
  close.xclient.window = 9;
  close.xclient.message_type = kProtocols;
  close.xclient.format = 32;
  // A window manager asks for a close with a message of the protocols type whose first value is
  // the delete atom.
  close.xclient.data.l[0] = kDelete;
  Translate(translator, recorder, close);
  // The type still matches but the protocol is another one, so no second close may be recorded.
  close.xclient.data.l[0] = 55;
  Translate(translator, recorder, close);
  EXPECT_EQ(recorder.closed, std::vector<unsigned long>{9});

  XEvent configure = {};
  configure.type = ConfigureNotify;
  configure.xconfigure.x = 10;
  configure.xconfigure.width = 20;
  Translate(translator, recorder, configure);
  // A configure event sent by the window manager holds root coordinates, while the server's own
  // are relative to the parent. Hence -1 for the first and 10 + 20 for the second.
  configure.xconfigure.send_event = True;
  Translate(translator, recorder, configure);
  EXPECT_EQ(recorder.configures, (std::vector<int>{-1, 30}));

  XEvent focus = {};
  focus.type = FocusIn;
  focus.xfocus.mode = NotifyNormal;
  // The focus passed between the window and one of its children, so it did not enter from outside
  // and nothing is reported.
  focus.xfocus.detail = NotifyInferior;
  Translate(translator, recorder, focus);
  focus.xfocus.detail = NotifyNonlinear;
  Translate(translator, recorder, focus);
  focus.type = FocusOut;
  Translate(translator, recorder, focus);
  EXPECT_EQ(recorder.focus, (std::vector<bool>{true, false}));
}

TEST(X11EventTranslatorTest, AnExposedRectangleEndsAtItsStartPlusItsSizeWithinTheLongRange) {
  ZnX11EventTranslator translator(kProtocols, kDelete);
  Recorder recorder;
  XEvent expose = {};
  expose.type = Expose;
  expose.xexpose.x = 10;
  expose.xexpose.width = 20;
  expose.xexpose.height = 5;
  Translate(translator, recorder, expose);
  // The server sends 16-bit fields; an event record may hold any int.
  expose.xexpose.x = 1852730990;
  // The sum, 3705461980, does not fit in 32 bits, so the edge stops at 2147483647 instead of
  // wrapping to a negative number.
  expose.xexpose.width = 1852730990;
  Translate(translator, recorder, expose);
  expose.xexpose.x = -2147483647;
  // At the other end of the range the sum still fits: -2147483647 + 1 is -2147483646.
  expose.xexpose.width = 1;
  Translate(translator, recorder, expose);
  // An empty rectangle exposes nothing, so four events leave three entries.
  expose.xexpose.width = 0;
  Translate(translator, recorder, expose);
  EXPECT_EQ(recorder.exposed, (std::vector<LONG>{30, 2147483647, -2147483646}));
}

}  // namespace
