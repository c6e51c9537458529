// The X11 desktop's input as Windows input: an X event record (with the
// key's lookup done beforehand, since that needs the server's keyboard
// map) becomes mouse, key, window and focus events of the desktop. The
// translator keeps only the keys it saw go down; it calls no X function,
// so a fuzz target feeds it arbitrary records.
#pragma once

#include <X11/Xlib.h>

#include <cstddef>
#include <cstdint>

#include "winapi/user.h"

// What the backend looked up for a key event: the keysym that the lookup
// gave with the modifiers (XLookupString or an input method), the keysym
// of the key without them (column 0), and the characters it types (UTF-16;
// a dead key types none and is flagged).
struct ZnX11KeyLookup {
  unsigned long keysym;
  unsigned long base_keysym;
  char16_t text[8];
  size_t length;
  bool dead;
};

// Where the translated events go. Windows are the X windows the events
// name.
class ZnX11InputSink {
 public:
  virtual ~ZnX11InputSink() = default;
  virtual void MouseMove(unsigned long window, POINT screen) = 0;
  // `time` is the server's time of the press or release, in milliseconds.
  virtual void Button(unsigned long window, POINT screen, int button, bool down, unsigned long time) = 0;
  virtual void Wheel(POINT screen, int delta, bool horizontal) = 0;
  virtual void Key(UINT message, int virtual_key, LPARAM lparam, const char16_t* text, size_t length, bool dead) = 0;
  // The window's geometry; `root` tells whether x, y are in root
  // coordinates (else the parent's, which the backend translates).
  virtual void Configure(unsigned long window, int x, int y, int width, int height, bool root) = 0;
  virtual void Close(unsigned long window) = 0;
  virtual void Exposed(unsigned long window, const RECT& rect) = 0;
  virtual void Focus(unsigned long window, bool gained) = 0;
  virtual void Mapped(unsigned long window, bool mapped) = 0;
};

class ZnX11EventTranslator {
 public:
  // The atoms of the close request (WM_PROTOCOLS carrying
  // WM_DELETE_WINDOW).
  ZnX11EventTranslator(Atom protocols, Atom delete_window) : protocols_(protocols), delete_window_(delete_window) {}

  // Translates one event. For a key release, `next` is the event after it
  // when one is queued already: a press of the same key at the same time
  // is X's auto-repeat, and the pair becomes one repeated press
  // (*r_used_next tells the caller to drop `next`). The lookup is needed
  // for key events only (null: the key types nothing).
  void Translate(const XEvent& event, const ZnX11KeyLookup* lookup, const XEvent* next,
                 const ZnX11KeyLookup* next_lookup, ZnX11InputSink& sink, bool* r_used_next);

  // The virtual key and whether lParam's extended bit goes with it.
  static int VirtualKeyOf(unsigned long keysym, unsigned long base_keysym, bool* r_extended);

 private:
  void TranslateKey(const XKeyEvent& key, const ZnX11KeyLookup* lookup, bool down, bool repeat,
                    ZnX11InputSink& sink);

  Atom protocols_;
  Atom delete_window_;
  // The keys (by keycode) that are down.
  bool down_[256] = {};
};
