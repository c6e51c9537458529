// Dragging the process's own offer out over XDND.
#include "user/x11_drag_source.h"

#include <X11/Xatom.h>
#include <X11/keysym.h>
#include <poll.h>
#include <time.h>

#include "user/x11_library.h"
#include "user/x11_selections.h"
#include "user/x11_xdnd.h"

namespace {

// How long a drop waits for the target to finish, and a release for the
// answer to the last position.
constexpr int64_t kFinishMilliseconds = 2000;
// Bounds only the wait after a release whose last position is still unanswered. When it runs out,
// accepted_ keeps what the last status that did come said.
constexpr int64_t kStatusMilliseconds = 1000;
// How deep the window under the pointer is looked for.
constexpr int kDepth = 8;

}  // namespace

// The display and the selections are kept as plain pointers and have to outlive this object. The
// protocol's atoms are interned once, with only-if-exists False, so each name gives an atom even
// if no other client has used it yet.
ZnX11DragSource::ZnX11DragSource(Display* display, Window root, ZnX11Selections* selections,
                                 std::function<void(XEvent&)> dispatch)
    : display_(display), root_(root), selections_(selections), dispatch_(std::move(dispatch)) {
  auto intern = [&](const char* name) { return Znx11.XInternAtom(display_, name, False); };
  aware_ = intern("XdndAware");
  enter_ = intern("XdndEnter");
  position_ = intern("XdndPosition");
  status_ = intern("XdndStatus");
  leave_ = intern("XdndLeave");
  drop_ = intern("XdndDrop");
  finished_atom_ = intern("XdndFinished");
  type_list_ = intern("XdndTypeList");
  action_list_ = intern("XdndActionList");
  copy_ = intern("XdndActionCopy");
  move_ = intern("XdndActionMove");
  link_ = intern("XdndActionLink");
  ask_ = intern("XdndActionAsk");
}

// Matches one whole atom, not a set. Anything but the three, None and the ask action included,
// becomes DROPEFFECT_NONE, so a status that accepts with such an action shows no effect.
uint32_t ZnX11DragSource::EffectOf(Atom action) const {
  if (action == copy_) return DROPEFFECT_COPY;
  if (action == move_) return DROPEFFECT_MOVE;
  if (action == link_) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

// Reduces a set of effects to one action, copy before move before link: DROPEFFECT_COPY |
// DROPEFFECT_MOVE gives copy_.
Atom ZnX11DragSource::ActionOf(uint32_t effect) const {
  if ((effect & DROPEFFECT_COPY) != 0) return copy_;
  if ((effect & DROPEFFECT_MOVE) != 0) return move_;
  if ((effect & DROPEFFECT_LINK) != 0) return link_;
  return None;
}

// Walks down from the root, one child under the point at a time, since a window manager's frame
// may lie between the root and the window that carries the property. The outermost aware window
// wins, and None comes back when there is none within kDepth levels. *r_version is written only
// when a window is found.
Window ZnX11DragSource::AwareWindowAt(int x, int y, long* r_version) {
  Window parent = root_;
  int px = x, py = y;
  for (int depth = 0; depth < kDepth; ++depth) {
    Window child = None;
    int cx = 0, cy = 0;
    // The point is always given in root coordinates and translated to the current parent, so no
    // offsets add up on the way down. A child of None means the point lies in the parent itself
    // and the search ends.
    if (!Znx11.XTranslateCoordinates(display_, root_, parent, x, y, &cx, &cy, &child) || child == None) return None;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // One item is enough for the version. A window without the property also returns Success, but
    // with type None, so the type, format and count have to be checked too.
    const bool aware = Znx11.XGetWindowProperty(display_, child, aware_, 0, 1, False, XA_ATOM, &type, &format, &count,
                                                &after, &data) == Success &&
                       type == XA_ATOM && format == 32 && count == 1 && data != nullptr;
    long version = aware ? *reinterpret_cast<const long*>(data) : 0;
    if (data != nullptr) Znx11.XFree(data);
    // A window that speaks a version below 3 is treated like one without the property, and the
    // walk goes on into its children. Otherwise the drag uses the lower of the two sides'
    // versions.
    if (aware && version >= 3) {
      *r_version = version < kZnXdndVersion ? version : kZnXdndVersion;
      return child;
    }
    parent = child;
    px = cx;
    py = cy;
  }
  (void)px;
  (void)py;
  return None;
}

// Each message to a target names source_ in the first slot, and l1 to l4 fill slots 1 to 4.
void ZnX11DragSource::Send(Window target, Atom type, long l1, long l2, long l3, long l4) {
  XEvent event = {};
  event.xclient.type = ClientMessage;
  event.xclient.display = display_;
  event.xclient.window = target;
  event.xclient.message_type = type;
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(source_);
  event.xclient.data.l[1] = l1;
  event.xclient.data.l[2] = l2;
  event.xclient.data.l[3] = l3;
  event.xclient.data.l[4] = l4;
  // With an empty event mask the server hands the event to the client that created the window. The
  // flush matters because the callers go on to poll the connection, which sends nothing that is
  // still buffered.
  Znx11.XSendEvent(display_, target, False, NoEventMask, &event);
  Znx11.XFlush(display_);
}

// Takes events only while some are pending, so it never blocks. Run calls it in its loops, and the
// answers reach Run through the status and finish fields.
void ZnX11DragSource::Pump() {
  while (Znx11.XPending(display_) > 0) {
    XEvent event;
    Znx11.XNextEvent(display_, &event);
    // An answer names the window it comes from in the first slot. A late status from a window the
    // pointer has already left no longer equals target_, so it cannot change the state of the new
    // target.
    if (event.type == ClientMessage && event.xclient.window == source_ &&
        static_cast<Window>(event.xclient.data.l[0]) == target_) {
      if (event.xclient.message_type == status_) {
        awaiting_status_ = false;
        // Bit 0 is the target's yes: 3 accepts and 2 refuses.
        accepted_ = (event.xclient.data.l[1] & 1) != 0;
        status_action_ = static_cast<Atom>(event.xclient.data.l[4]);
        continue;
      }
      if (event.xclient.message_type == finished_atom_) {
        finished_ = true;
        finished_accepted_ = (event.xclient.data.l[1] & 1) != 0;
        finished_action_ = static_cast<Atom>(event.xclient.data.l[2]);
        continue;
      }
    }
    dispatch_(event);
  }
}

// Asks for the keyboard's state instead of waiting for a key event, so it works whichever window
// has the focus. The map holds one bit per keycode: keycode 9 is byte 1, bit 1. Keycode 0 means
// that no key gives Escape.
bool ZnX11DragSource::EscapeDown() {
  const KeyCode escape = Znx11.XKeysymToKeycode(display_, XK_Escape);
  char keys[32] = {};
  Znx11.XQueryKeymap(display_, keys);
  return escape != 0 && (keys[escape / 8] & (1 << (escape % 8))) != 0;
}

// Blocks until the drag is over: it takes the selection, publishes the types and actions, follows
// the pointer, then settles the drop or the leave and gives the selection up. *r_effect stays
// DROPEFFECT_NONE unless the target finishes and accepts.
HRESULT ZnX11DragSource::Run(std::vector<ZnSelectionTarget> targets, uint32_t allowed, ZnDesktopDropSource* source,
                             uint32_t* r_effect) {
  *r_effect = DROPEFFECT_NONE;
  source_ = selections_->window();
  if (source_ == None || source == nullptr || targets.empty()) return E_FAIL;
  // Longs, because Xlib reads property data of format 32 as an array of long whatever the size of
  // long is.
  std::vector<long> atoms;
  for (const ZnSelectionTarget& target : targets)
    atoms.push_back(static_cast<long>(Znx11.XInternAtom(display_, target.name.c_str(), False)));
  // The targets are moved away here, so their names have to be interned before this call.
  if (!selections_->Own(ZnDesktopSelection::kDrag, std::move(targets))) return E_FAIL;
  // The enter message has room for three types only. The whole list stands on the source window
  // for targets that need more.
  Znx11.XChangeProperty(display_, source_, type_list_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(atoms.data()), static_cast<int>(atoms.size()));
  std::vector<long> actions;
  for (uint32_t effect : {DROPEFFECT_COPY, DROPEFFECT_MOVE, DROPEFFECT_LINK})
    if ((allowed & effect) != 0) actions.push_back(static_cast<long>(ActionOf(effect)));
  Znx11.XChangeProperty(display_, source_, action_list_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(actions.data()), static_cast<int>(actions.size()));
  // More than one action: the target may ask for any of the list.
  const Atom proposed = actions.size() > 1 ? ask_ : ActionOf(allowed);
  target_ = None;
  long version = 0;
  int last_x = -1, last_y = -1;
  HRESULT result = S_OK;
  for (;;) {
    Pump();
    Window root = None, child = None;
    int x = 0, y = 0, wx = 0, wy = 0;
    unsigned int mask = 0;
    Znx11.XQueryPointer(display_, root_, &root, &child, &x, &y, &wx, &wy, &mask);
    // Any answer but S_OK ends the loop: a drop, a cancel or an error.
    result = source->QueryContinueDrag(EscapeDown(), ZnXdndKeyState(mask));
    if (result != S_OK) break;
    long target_version = 0;
    const Window under = AwareWindowAt(x, y, &target_version);
    // The old target hears its leave before the new one hears the enter, and the old answer is
    // cleared so that its yes cannot count for the new window.
    if (under != target_) {
      if (target_ != None) Send(target_, leave_, 0, 0, 0, 0);
      target_ = under;
      version = target_version;
      awaiting_status_ = false;
      accepted_ = false;
      status_action_ = None;
      // Makes the comparison below see a move, so a new target gets a position right after its
      // enter even if the pointer rests.
      last_x = last_y = -1;
      if (target_ != None) {
        long types[3] = {None, None, None};
        for (size_t i = 0; i < 3 && i < atoms.size(); ++i) types[i] = atoms[i];
        // The version goes in the top byte, and bit 0 says that the full list has to be read from
        // the property. Version 5 with four types gives 0x05000001, with three types 0x05000000.
        Send(target_, enter_, version << 24 | (atoms.size() > 3 ? 1 : 0), types[0], types[1], types[2]);
      }
    }
    if (target_ != None && (x != last_x || y != last_y)) {
      last_x = x;
      last_y = y;
      // The root point is packed with x in the high 16 bits and y in the low: 100, 200 becomes
      // 0x006400C8. The mask keeps a negative y from spilling into x.
      Send(target_, position_, 0, static_cast<long>(x) << 16 | (y & 0xFFFF), CurrentTime, static_cast<long>(proposed));
      awaiting_status_ = true;
    }
    source->GiveFeedback(accepted_ ? EffectOf(status_action_) : DROPEFFECT_NONE);
    pollfd descriptor = {Znx11.XConnectionNumber(display_), POLLIN, 0};
    // Wakes for the connection or after 10 ms, because the pointer and the Escape key are polled
    // and need not bring an event.
    poll(&descriptor, 1, 10);
  }
  // A release while the target still weighs the last position waits for
  // its answer, which decides between a drop and a leave.
  if (result == DRAGDROP_S_DROP && target_ != None && awaiting_status_) {
    const int64_t deadline = ZnXdndNowMilliseconds() + kStatusMilliseconds;
    while (awaiting_status_ && ZnXdndNowMilliseconds() < deadline) {
      Pump();
      if (!awaiting_status_) break;
      pollfd descriptor = {Znx11.XConnectionNumber(display_), POLLIN, 0};
      poll(&descriptor, 1, 10);
    }
  }
  if (result == DRAGDROP_S_DROP && target_ != None && accepted_) {
    // The last position's answer decides; the target then finishes.
    finished_ = false;
    Send(target_, drop_, 0, CurrentTime, 0, 0);
    const int64_t deadline = ZnXdndNowMilliseconds() + kFinishMilliseconds;
    // A target that does not finish in time leaves *r_effect at DROPEFFECT_NONE, while the result
    // is still DRAGDROP_S_DROP.
    while (!finished_ && ZnXdndNowMilliseconds() < deadline) {
      Pump();
      if (finished_) break;
      pollfd descriptor = {Znx11.XConnectionNumber(display_), POLLIN, 0};
      poll(&descriptor, 1, 10);
    }
    if (finished_) {
      // The action in the finish message counts from version 5 on. Before that, or when it is
      // None, the last status's action stands.
      const Atom action = version >= 5 && finished_action_ != None ? finished_action_ : status_action_;
      *r_effect = finished_accepted_ ? EffectOf(action) : DROPEFFECT_NONE;
    }
  } else if (target_ != None) {
    // Reached by a cancel, and by a release over a target that has not accepted: both end as a
    // leave.
    Send(target_, leave_, 0, 0, 0, 0);
  }
  // An error from the drop source is reported as a cancel too.
  if (result != DRAGDROP_S_DROP) result = DRAGDROP_S_CANCEL;
  target_ = None;
  // Has to come after the wait for the finish, since the target fetches the data from the
  // selection between the drop and its finish.
  selections_->Disown(ZnDesktopSelection::kDrag);
  return result;
}
