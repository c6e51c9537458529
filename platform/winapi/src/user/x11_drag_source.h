// The process's own drags over XDND (winapi/drag_drop.h): the selections'
// window owns XdndSelection with the targets and is the drag's source; the
// pointer is followed until the drop source drops or cancels, and the
// XdndAware window under it hears the drag.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi/drag_drop.h"

class ZnX11Selections;

class ZnX11DragSource {
 public:
  // Events that are not the drag's go to the dispatcher (the process's own
  // windows may be the target).
  ZnX11DragSource(Display* display, Window root, ZnX11Selections* selections, std::function<void(XEvent&)> dispatch);

  HRESULT Run(std::vector<ZnSelectionTarget> targets, uint32_t allowed, ZnDesktopDropSource* source,
              uint32_t* r_effect);

 private:
  // The XdndAware top-level window under the root point, and its version.
  Window AwareWindowAt(int x, int y, long* r_version);
  void Send(Window target, Atom type, long l1, long l2, long l3, long l4);
  // Reads the events there are: the target's answers, then the rest.
  void Pump();
  uint32_t EffectOf(Atom action) const;
  Atom ActionOf(uint32_t effect) const;
  bool EscapeDown();

  Display* display_;
  Window root_;
  ZnX11Selections* selections_;
  std::function<void(XEvent&)> dispatch_;
  Window source_ = None;
  Window target_ = None;
  // The target's last status, and its finish; a position sent whose status
  // has not come yet.
  bool awaiting_status_ = false;
  bool accepted_ = false;
  Atom status_action_ = None;
  bool finished_ = false;
  bool finished_accepted_ = false;
  Atom finished_action_ = None;
  Atom aware_, enter_, position_, status_, leave_, drop_, finished_atom_, type_list_, action_list_;
  Atom copy_, move_, link_, ask_;
};
