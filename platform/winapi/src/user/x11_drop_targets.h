// The X11 desktop's drop targets (winapi/drag_drop.h): the windows given a
// target carry XdndAware, and the XDND client messages of a source that
// drags over one become the target's calls, answered with XdndStatus and
// XdndFinished.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi/drag_drop.h"

class ZnX11DropTargets {
 public:
  ZnX11DropTargets(Display* display, Window root, std::function<HWND(Window)> handle_of);

  // Handles the event when it is a drag's message to a window with a
  // target (true).
  bool Handle(XEvent& event);
  bool Register(Window window, ZnDesktopDropTarget* target);
  void Revoke(Window window);

 private:
  struct Registered {
    Window window;
    ZnDesktopDropTarget* target;
  };
  // The drag over one of the windows.
  struct Drag {
    Window source = None;
    Window window = None;
    uint32_t version = 0;
    std::vector<std::string> targets;
    bool entered = false;
    POINT point = {};
    uint32_t allowed = 0;
    uint32_t effect = 0;
  };

  ZnDesktopDropTarget* TargetOf(Window window) const;
  void Enter(const XClientMessageEvent& message);
  void Position(const XClientMessageEvent& message, ZnDesktopDropTarget* target);
  void Leave(ZnDesktopDropTarget* target);
  void Drop(ZnDesktopDropTarget* target);
  void Send(Atom type, long l1, long l2, long l3, long l4);
  uint32_t KeyState();
  // The effects the source allows: the action it proposes and, for "ask",
  // its list of actions.
  uint32_t AllowedEffects(Atom action);
  uint32_t EffectOf(Atom action) const;
  Atom ActionOf(uint32_t effect) const;
  std::vector<Atom> AtomList(Window window, Atom property);

  Display* display_;
  Window root_;
  std::function<HWND(Window)> handle_of_;
  std::vector<Registered> registered_;
  Drag drag_;
  Atom aware_, enter_, position_, status_, leave_, drop_, finished_, type_list_, action_list_;
  Atom copy_, move_, link_, ask_, private_;
};
