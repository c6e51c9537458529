// The X11 desktop's selections (winapi/selections.h): the process owns
// CLIPBOARD or PRIMARY through a window of its own that is never shown,
// answers other programs' requests (TARGETS, TIMESTAMP and each offered
// target, in INCR pieces when large), and reads theirs by asking for a
// conversion into a property of that window and waiting for the answer.
#pragma once

#include <X11/Xlib.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "winapi/selections.h"

class ZnX11Selections {
 public:
  // Events that are not the selections' go to the dispatcher while a read
  // waits.
  ZnX11Selections(Display* display, Window root, std::function<void(XEvent&)> dispatch);
  ~ZnX11Selections();
  ZnX11Selections(const ZnX11Selections&) = delete;
  ZnX11Selections& operator=(const ZnX11Selections&) = delete;

  // The window that owns what the process offers (and is the source of
  // its drags).
  Window window() const { return window_; }

  // Handles the event when it is the selections' (true).
  bool Handle(XEvent& event);

  bool Own(ZnDesktopSelection selection, std::vector<ZnSelectionTarget> targets);
  void Disown(ZnDesktopSelection selection);
  bool Owns(ZnDesktopSelection selection);
  bool HasOwner(ZnDesktopSelection selection);
  bool Targets(ZnDesktopSelection selection, std::vector<std::string>* r_targets);
  bool Read(ZnDesktopSelection selection, const std::string& target, std::string* r_bytes);
  void SetTimeout(uint32_t milliseconds) { timeout_ms_ = milliseconds; }
  // Asks the clipboard manager (the owner of CLIPBOARD_MANAGER) to take
  // the targets offered for the selection (SAVE_TARGETS), serving its reads
  // until it answers; false when none runs, nothing is offered, or no
  // answer came within the time-out.
  bool SaveToManager(ZnDesktopSelection selection);

 private:
  struct Offer {
    bool owned = false;
    Time time = CurrentTime;
    std::vector<ZnSelectionTarget> targets;
  };
  // A large answer going to a requestor in pieces.
  struct Outgoing {
    Window requestor;
    Atom property;
    Atom type;
    std::string bytes;
    size_t sent;
  };
  // What a read waits for.
  struct Waiting {
    bool active = false;
    bool done = false;
    Atom selection = None;
    Atom target = None;
    Atom property = None;
  };

  Atom AtomOf(ZnDesktopSelection selection) const;
  Offer& OfferOf(Atom selection);
  Time Now();
  void Answer(const XSelectionRequestEvent& request);
  bool Serve(const XSelectionRequestEvent& request, Atom target, Atom property);
  void Continue(const XPropertyEvent& event);
  // Waits for the event the predicate accepts, handling and dispatching
  // the others; false after the time-out.
  bool WaitFor(const std::function<bool(XEvent&)>& accept, XEvent* r_event);
  // The property's value, deleted after reading.
  bool TakeProperty(Atom property, Atom* r_type, std::string* r_bytes);
  bool Convert(Atom selection, Atom target, Atom* r_type, std::string* r_bytes);

  Display* display_;
  Window window_;
  std::function<void(XEvent&)> dispatch_;
  Atom clipboard_;
  Atom primary_;
  Atom drag_;
  Atom targets_atom_;
  Atom timestamp_atom_;
  Atom incr_atom_;
  Atom atom_atom_;
  Atom properties_[8];
  uint32_t next_property_ = 0;
  Offer clipboard_offer_;
  Offer primary_offer_;
  Offer drag_offer_;
  std::vector<Outgoing> outgoing_;
  size_t chunk_;
  uint32_t timeout_ms_ = 2000;
};
