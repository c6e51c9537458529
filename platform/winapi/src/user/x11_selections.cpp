// Owning, serving and reading the X11 selections.
#include "user/x11_selections.h"

#include <X11/Xatom.h>
#include <poll.h>
#include <time.h>

#include <algorithm>
#include <climits>
#include <string>

#include "user/x11_library.h"

namespace {

// What another program may hand over at most (the bounds of a file read).
constexpr size_t kMaximumSelectionBytes = size_t{256} << 20;

// Uses the monotonic clock, so that setting the system's time neither stretches nor cuts a wait. 1
// s and 250000000 ns give 1250.
int64_t NowMilliseconds() {
  timespec now = {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1000000;
}

}  // namespace

// The display is borrowed: the destructor destroys the window but does not close the connection.
// Events that turn up during a wait and do not concern the selections go to `dispatch`, so it has
// to be ready to run inside any call that waits.
ZnX11Selections::ZnX11Selections(Display* display, Window root, std::function<void(XEvent&)> dispatch)
    : display_(display), dispatch_(std::move(dispatch)) {
  XSetWindowAttributes attributes = {};
  // Without this mask neither Now nor a read in pieces would see the property changes they wait
  // for.
  attributes.event_mask = PropertyChangeMask;
  // A window that is never shown and only serves as owner and requestor. InputOnly windows need
  // depth 0 and border 0.
  window_ = Znx11.XCreateWindow(display_, root, -10, -10, 1, 1, 0, 0, InputOnly, nullptr, CWEventMask, &attributes);
  clipboard_ = Znx11.XInternAtom(display_, "CLIPBOARD", False);
  primary_ = XA_PRIMARY;
  drag_ = Znx11.XInternAtom(display_, "XdndSelection", False);
  targets_atom_ = Znx11.XInternAtom(display_, "TARGETS", False);
  timestamp_atom_ = Znx11.XInternAtom(display_, "TIMESTAMP", False);
  incr_atom_ = Znx11.XInternAtom(display_, "INCR", False);
  atom_atom_ = XA_ATOM;
  // Each read asks into a property of its own, so that a late answer to a
  // read that gave up is never taken for the answer to a later one.
  for (size_t i = 0; i < sizeof properties_ / sizeof properties_[0]; ++i) {
    const std::string name = "KESTROVA_SELECTION_" + std::to_string(i);
    properties_[i] = Znx11.XInternAtom(display_, name.c_str(), False);
  }
  // Pieces well below the largest request the server takes.
  const long request = Znx11.XMaxRequestSize(display_) * 4;
  // With a largest request of 65535 units, 262140 bytes, a piece is 65535 bytes. The clamp keeps
  // it between 4 KiB and 256 KiB whatever the server reports.
  chunk_ = static_cast<size_t>(std::clamp<long>(request / 4, 4096, 256 * 1024));
}

ZnX11Selections::~ZnX11Selections() {
  // The server gives up the selections of a destroyed window by itself. The display must still be
  // open here.
  if (window_ != 0) Znx11.XDestroyWindow(display_, window_);
}

Atom ZnX11Selections::AtomOf(ZnDesktopSelection selection) const {
  switch (selection) {
    case ZnDesktopSelection::kClipboard:
      return clipboard_;
    case ZnDesktopSelection::kPrimary:
      return primary_;
    case ZnDesktopSelection::kDrag:
      return drag_;
  }
  // Reached only by a value outside the enumeration.
  return primary_;
}

ZnX11Selections::Offer& ZnX11Selections::OfferOf(Atom selection) {
  if (selection == clipboard_) return clipboard_offer_;
  // An atom that is none of the three also ends up at the primary offer, which is why Serve
  // compares the selection itself before it answers.
  return selection == drag_ ? drag_offer_ : primary_offer_;
}

// ---- Owning ----------------------------------------------------------------------------------------

Time ZnX11Selections::Now() {
  // A property change on the window brings the server's time back.
  Atom stamp = Znx11.XInternAtom(display_, "KESTROVA_TIME", False);
  // Appending nothing leaves the value unchanged but still causes a PropertyNotify, and that event
  // carries the server's time.
  Znx11.XChangeProperty(display_, window_, stamp, XA_STRING, 8, PropModeAppend, nullptr, 0);
  XEvent event;
  auto accept = [&](XEvent& e) {
    return e.type == PropertyNotify && e.xproperty.window == window_ && e.xproperty.atom == stamp;
  };
  // When no answer comes in time, CurrentTime stands in, and Serve then skips its comparison of
  // times.
  return WaitFor(accept, &event) ? event.xproperty.time : CurrentTime;
}

bool ZnX11Selections::Own(ZnDesktopSelection selection, std::vector<ZnSelectionTarget> targets) {
  if (window_ == 0) return false;
  const Atom atom = AtomOf(selection);
  Offer& offer = OfferOf(atom);
  // A selection that is already owned just gets new targets; its time of ownership stays the same.
  if (!offer.owned) {
    // (Waiting for the time may handle an old clear: the targets come after.)
    const Time time = Now();
    Znx11.XSetSelectionOwner(display_, atom, window_, time);
    // XSetSelectionOwner reports nothing back, and the server ignores a request older than the
    // last change of owner, so the owner is asked for.
    offer.owned = Znx11.XGetSelectionOwner(display_, atom) == window_;
    offer.time = time;
  }
  offer.targets = std::move(targets);
  Znx11.XFlush(display_);
  return offer.owned;
}

void ZnX11Selections::Disown(ZnDesktopSelection selection) {
  const Atom atom = AtomOf(selection);
  Offer& offer = OfferOf(atom);
  // Another program may have taken the selection while its clear event is still queued. Asking the
  // server first avoids acting on a flag that is out of date.
  if (offer.owned && Znx11.XGetSelectionOwner(display_, atom) == window_)
    Znx11.XSetSelectionOwner(display_, atom, None, offer.time);
  offer.owned = false;
  offer.targets.clear();
  Znx11.XFlush(display_);
}

bool ZnX11Selections::Owns(ZnDesktopSelection selection) { return OfferOf(AtomOf(selection)).owned; }

bool ZnX11Selections::HasOwner(ZnDesktopSelection selection) {
  // The program's own window counts as an owner too; Owns tells the two cases apart.
  return Znx11.XGetSelectionOwner(display_, AtomOf(selection)) != None;
}

// ---- Serving ------------------------------------------------------------------------------------------

bool ZnX11Selections::Handle(XEvent& event) {
  // True means the event is used up; WaitFor passes to the dispatcher only those for which the
  // answer is false.
  switch (event.type) {
    case SelectionRequest:
      if (event.xselectionrequest.owner != window_) return false;
      Answer(event.xselectionrequest);
      return true;
    case SelectionClear: {
      if (event.xselectionclear.window != window_) return false;
      // A clear that our own giving up caused can arrive after the window
      // took the selection again: only the server's owner counts.
      const Atom selection = event.xselectionclear.selection;
      if (Znx11.XGetSelectionOwner(display_, selection) != window_) {
        OfferOf(selection).owned = false;
        OfferOf(selection).targets.clear();
      }
      return true;
    }
    case SelectionNotify:
      // An answer that came after its read gave up.
      return event.xselection.requestor == window_;
    case PropertyNotify:
      // The changes that matter on the own window are picked out by WaitFor before they get here;
      // what is left is a by-product of the program's own writes and deletes.
      if (event.xproperty.window == window_) return true;
      // A requestor deletes the property once it has read a piece, and that deletion is the signal
      // to send the next one.
      if (event.xproperty.state == PropertyDelete) {
        for (const Outgoing& outgoing : outgoing_) {
          if (outgoing.requestor == event.xproperty.window && outgoing.property == event.xproperty.atom) {
            Continue(event.xproperty);
            return true;
          }
        }
      }
      return false;
    default:
      return false;
  }
}

void ZnX11Selections::Answer(const XSelectionRequestEvent& request) {
  // Old clients name no property: the target is the property.
  const Atom property = request.property != None ? request.property : request.target;
  // The property has to be written before the reply goes out, since the requestor reads it as soon
  // as it is notified.
  const bool served = Serve(request, request.target, property);
  XEvent reply = {};
  reply.xselection.type = SelectionNotify;
  reply.xselection.display = display_;
  reply.xselection.requestor = request.requestor;
  reply.xselection.selection = request.selection;
  reply.xselection.target = request.target;
  // None tells the requestor that the conversion was refused; without any reply it would wait
  // until its own timeout.
  reply.xselection.property = served ? property : None;
  reply.xselection.time = request.time;
  Znx11.XSendEvent(display_, request.requestor, False, 0, &reply);
  Znx11.XFlush(display_);
}

bool ZnX11Selections::Serve(const XSelectionRequestEvent& request, Atom target, Atom property) {
  Offer& offer = OfferOf(request.selection);
  if (!offer.owned || (request.selection != clipboard_ && request.selection != primary_ && request.selection != drag_))
    return false;
  // A request stamped before the ownership began was meant for the previous owner, so it is
  // refused. With offer.time 5000, a request at 4990 fails and one at 5000 is served. CurrentTime
  // on either side allows no comparison.
  if (request.time != CurrentTime && offer.time != CurrentTime && request.time < offer.time) return false;
  if (target == targets_atom_) {
    // The list is of long because Xlib expects that for format 32. TARGETS and TIMESTAMP come
    // first, as they are answered for each owned selection whatever was offered.
    std::vector<long> atoms = {static_cast<long>(targets_atom_), static_cast<long>(timestamp_atom_)};
    for (const ZnSelectionTarget& offered : offer.targets)
      atoms.push_back(static_cast<long>(Znx11.XInternAtom(display_, offered.name.c_str(), False)));
    Znx11.XChangeProperty(display_, request.requestor, property, atom_atom_, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
    return true;
  }
  // Tells when the ownership began, which lets a requestor notice that the contents have a new
  // owner.
  if (target == timestamp_atom_) {
    const long stamp = static_cast<long>(offer.time);
    Znx11.XChangeProperty(display_, request.requestor, property, XA_INTEGER, 32, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(&stamp), 1);
    return true;
  }
  for (const ZnSelectionTarget& offered : offer.targets) {
    // Names are compared as atoms, since the request carries only an atom; the first offer that
    // matches is used.
    if (Znx11.XInternAtom(display_, offered.name.c_str(), False) != target) continue;
    // "TEXT" asks for any text type: it gets the Latin bytes as STRING.
    const Atom type = offered.name == "TEXT" ? XA_STRING : target;
    if (offered.bytes.size() > chunk_) {
      // Selected before the property is written, so that the requestor's first deletion cannot be
      // missed. That deletion is what makes Handle call Continue.
      Znx11.XSelectInput(display_, request.requestor, PropertyChangeMask);
      const long size = static_cast<long>(offered.bytes.size());
      // The INCR value announces the size and holds no data. With pieces of 65535 bytes, 150000
      // bytes then go as 65535, 65535, 18930 and an empty piece that marks the end.
      Znx11.XChangeProperty(display_, request.requestor, property, incr_atom_, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(&size), 1);
      // The transfer is remembered by window and property, the two values that a PropertyNotify
      // brings back; the 0 is the count of bytes sent so far.
      outgoing_.push_back({request.requestor, property, type, offered.bytes, 0});
      return true;
    }
    Znx11.XChangeProperty(display_, request.requestor, property, type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(offered.bytes.data()),
                          static_cast<int>(offered.bytes.size()));
    return true;
  }
  return false;
}

void ZnX11Selections::Continue(const XPropertyEvent& event) {
  for (size_t i = 0; i < outgoing_.size(); ++i) {
    Outgoing& outgoing = outgoing_[i];
    if (outgoing.requestor != event.window || outgoing.property != event.atom) continue;
    // The requestor took the last piece: the next, or an empty one to end.
    const size_t count = std::min(chunk_, outgoing.bytes.size() - outgoing.sent);
    Znx11.XChangeProperty(display_, outgoing.requestor, outgoing.property, outgoing.type, 8, PropModeReplace,
                          reinterpret_cast<const unsigned char*>(outgoing.bytes.data() + outgoing.sent),
                          static_cast<int>(count));
    outgoing.sent += count;
    // A count of 0 means that the empty piece has just been written, so the transfer is over and
    // the requestor is no longer watched.
    if (count == 0) {
      Znx11.XSelectInput(display_, outgoing.requestor, NoEventMask);
      // The erase ends the life of the `outgoing` reference, so nothing below may use it, and the
      // loop is left at once.
      outgoing_.erase(outgoing_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    Znx11.XFlush(display_);
    return;
  }
}

// ---- Reading ---------------------------------------------------------------------------------------------

bool ZnX11Selections::WaitFor(const std::function<bool(XEvent&)>& accept, XEvent* r_event) {
  // One deadline for the whole wait, so that a stream of unrelated events cannot keep extending
  // it.
  const int64_t deadline = NowMilliseconds() + timeout_ms_;
  for (;;) {
    // The queue is emptied before the time is checked, so an answer that has already arrived is
    // accepted even when no time is left.
    while (Znx11.XPending(display_) > 0) {
      XEvent event;
      Znx11.XNextEvent(display_, &event);
      if (accept(event)) {
        *r_event = event;
        return true;
      }
      // Requests are still served during a wait. Reading a selection that this same window owns
      // depends on it: the request comes back through this loop and Handle answers it.
      if (!Handle(event)) dispatch_(event);
    }
    Znx11.XFlush(display_);
    const int64_t left = deadline - NowMilliseconds();
    if (left <= 0) return false;
    // Waiting on the descriptor is right only now that XPending has found Xlib's own queue empty.
    pollfd descriptor = {Znx11.XConnectionNumber(display_), POLLIN, 0};
    // The result is not needed: after data, a timeout or a signal the loop looks at the queue and
    // the clock again.
    poll(&descriptor, 1, static_cast<int>(left));
  }
}

bool ZnX11Selections::TakeProperty(Atom property, Atom* r_type, std::string* r_bytes) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  // The True deletes the property once all of it has been read. In a transfer in pieces that
  // deletion asks the owner for the next piece. The length is in units of four bytes, hence the
  // division.
  if (Znx11.XGetWindowProperty(display_, window_, property, 0, LONG_MAX / 4, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) != Success) {
    return false;
  }
  r_bytes->clear();
  // Type None means that there is no such property; bytes left over mean that the value was not
  // read whole, and then it was not deleted either.
  bool ok = type != None && after == 0;
  if (ok && format == 32) {
    // Items of 32 bits come as longs: each becomes four bytes, low first.
    const long* items = reinterpret_cast<const long*>(data);
    // Checked before the loop so that an oversized list is not copied at all: the limit is
    // 67108864 items, which make 256 MiB.
    ok = count <= kMaximumSelectionBytes / 4;
    for (unsigned long i = 0; ok && i < count; ++i)
      for (int shift = 0; shift < 32; shift += 8) r_bytes->push_back(static_cast<char>(items[i] >> shift));
  } else if (ok) {
    // Format 8 gives one byte per item and format 16 gives two.
    const size_t length = count * static_cast<size_t>(format / 8);
    ok = length <= kMaximumSelectionBytes;
    if (ok && data != nullptr) r_bytes->assign(reinterpret_cast<const char*>(data), length);
  }
  if (data != nullptr) Znx11.XFree(data);
  *r_type = type;
  return ok;
}

bool ZnX11Selections::Convert(Atom selection, Atom target, Atom* r_type, std::string* r_bytes) {
  // Without an owner there is nothing to wait for, so the read fails at once.
  if (window_ == 0 || Znx11.XGetSelectionOwner(display_, selection) == None) return false;
  const Atom property = properties_[next_property_++ % (sizeof properties_ / sizeof properties_[0])];
  // Removes what an abandoned read may have left in this property when its turn comes round again.
  Znx11.XDeleteProperty(display_, window_, property);
  Znx11.XConvertSelection(display_, selection, target, property, window_, CurrentTime);
  XEvent event;
  // A refusal has the property None, so it is accepted here as well; otherwise a refused read
  // would last until the timeout.
  auto answered = [&](XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == window_ && e.xselection.selection == selection &&
           e.xselection.target == target && (e.xselection.property == property || e.xselection.property == None);
  };
  if (!WaitFor(answered, &event) || event.xselection.property == None) return false;
  if (!TakeProperty(event.xselection.property, r_type, r_bytes)) return false;
  // TakeProperty has just deleted the INCR value, which is the owner's signal to start sending.
  if (*r_type != incr_atom_) return true;
  // In pieces: each new value is taken (which asks for the next) until an
  // empty one.
  std::string whole;
  for (;;) {
    // Only new values count: the deletions made by TakeProperty raise PropertyNotify events on the
    // same property.
    auto piece = [&](XEvent& e) {
      return e.type == PropertyNotify && e.xproperty.window == window_ && e.xproperty.atom == property &&
             e.xproperty.state == PropertyNewValue;
    };
    std::string bytes;
    // Each piece gets a fresh timeout, so a long transfer may take longer than one timeout as long
    // as it keeps moving.
    if (!WaitFor(piece, &event) || !TakeProperty(property, r_type, &bytes)) return false;
    if (bytes.empty()) break;
    // TakeProperty limits a single piece; this limits their sum.
    if (whole.size() + bytes.size() > kMaximumSelectionBytes) return false;
    whole += bytes;
  }
  *r_bytes = std::move(whole);
  return true;
}

bool ZnX11Selections::Targets(ZnDesktopSelection selection, std::vector<std::string>* r_targets) {
  Atom type = None;
  std::string bytes;
  if (!Convert(AtomOf(selection), targets_atom_, &type, &bytes) || type != atom_atom_) return false;
  r_targets->clear();
  // TakeProperty turned each 32-bit atom into four bytes, low first, so 23 01 00 00 is atom 0x123.
  // A remainder of fewer than four bytes is ignored.
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    // The casts to uint8_t stop a byte of 0x80 or more from being extended with its sign, and the
    // top byte is widened to Atom before its shift for the same reason.
    const Atom atom = static_cast<uint8_t>(bytes[at]) | static_cast<uint8_t>(bytes[at + 1]) << 8 |
                      static_cast<uint8_t>(bytes[at + 2]) << 16 | static_cast<Atom>(static_cast<uint8_t>(bytes[at + 3])) << 24;
    if (atom == None) continue;
    char* name = Znx11.XGetAtomName(display_, atom);
    if (name == nullptr) continue;
    r_targets->emplace_back(name);
    Znx11.XFree(name);
  }
  return true;
}

// Asks the clipboard manager to take over the contents so that they outlast this program. It works
// only while the selection is owned and has targets, and it returns after the manager's answer or
// the timeout.
bool ZnX11Selections::SaveToManager(ZnDesktopSelection selection) {
  const Atom atom = AtomOf(selection);
  const Offer& offer = OfferOf(atom);
  if (window_ == 0 || !offer.owned || offer.targets.empty()) return false;
  const Atom manager = Znx11.XInternAtom(display_, "CLIPBOARD_MANAGER", False);
  if (Znx11.XGetSelectionOwner(display_, manager) == None) return false;
  const Atom save = Znx11.XInternAtom(display_, "SAVE_TARGETS", False);
  // The targets to keep go in the property the request names.
  std::vector<long> atoms;
  for (const ZnSelectionTarget& offered : offer.targets)
    atoms.push_back(static_cast<long>(Znx11.XInternAtom(display_, offered.name.c_str(), False)));
  const Atom property = properties_[next_property_++ % (sizeof properties_ / sizeof properties_[0])];
  Znx11.XChangeProperty(display_, window_, property, atom_atom_, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  // Now runs the event loop and may handle a clear that empties the offer; the atoms were
  // collected and stored before it.
  Znx11.XConvertSelection(display_, manager, save, property, window_, Now());
  XEvent event;
  auto answered = [&](XEvent& e) {
    return e.type == SelectionNotify && e.xselection.requestor == window_ && e.xselection.selection == manager &&
           e.xselection.target == save;
  };
  // During this wait the manager requests the targets one after another, and Handle serves them
  // from the offer. Its own answer, with a property other than None, reports success.
  const bool saved = WaitFor(answered, &event) && event.xselection.property != None;
  // Deleted whatever the outcome, since the property is one of those that reads take in turn.
  Znx11.XDeleteProperty(display_, window_, property);
  return saved;
}

bool ZnX11Selections::Read(ZnDesktopSelection selection, const std::string& target, std::string* r_bytes) {
  Atom type = None;
  // The type that the owner reported is dropped, so the caller gets the bytes without learning
  // whether they came under another type than the target. False covers no owner, a refusal, a
  // timeout and a value over the limit.
  return Convert(AtomOf(selection), Znx11.XInternAtom(display_, target.c_str(), False), &type, r_bytes);
}
