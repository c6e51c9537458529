// Drops from other programs over XDND.
#include "user/x11_drop_targets.h"

#include <X11/Xatom.h>

#include <algorithm>

#include "user/x11_library.h"
#include "user/x11_xdnd.h"

namespace {

// What a source may list at most.
constexpr long kMaximumAtoms = 1024;

}  // namespace

// Only stores its arguments and interns the atoms. A window takes part in drags once Register has
// marked it.
ZnX11DropTargets::ZnX11DropTargets(Display* display, Window root, std::function<HWND(Window)> handle_of)
    : display_(display), root_(root), handle_of_(std::move(handle_of)) {
  auto intern = [&](const char* name) { return Znx11.XInternAtom(display_, name, False); };
  aware_ = intern("XdndAware");
  enter_ = intern("XdndEnter");
  position_ = intern("XdndPosition");
  status_ = intern("XdndStatus");
  leave_ = intern("XdndLeave");
  drop_ = intern("XdndDrop");
  finished_ = intern("XdndFinished");
  type_list_ = intern("XdndTypeList");
  action_list_ = intern("XdndActionList");
  copy_ = intern("XdndActionCopy");
  move_ = intern("XdndActionMove");
  link_ = intern("XdndActionLink");
  ask_ = intern("XdndActionAsk");
  private_ = intern("XdndActionPrivate");
}

// The target is kept as a plain pointer, so it has to live until Revoke. Revoking first keeps one
// entry per window: a second registration replaces the first and drops a drag in progress over
// that window.
bool ZnX11DropTargets::Register(Window window, ZnDesktopDropTarget* target) {
  if (window == None || target == nullptr) return false;
  Revoke(window);
  registered_.push_back({window, target});
  // A long, since Xlib takes items of format 32 from longs. The property is what sources look for.
  const long version = kZnXdndVersion;
  Znx11.XChangeProperty(display_, window, aware_, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&version), 1);
  Znx11.XFlush(display_);
  return true;
}

// A window that was not registered is left alone, its property included.
void ZnX11DropTargets::Revoke(Window window) {
  const auto gone = std::remove_if(registered_.begin(), registered_.end(),
                                   [&](const Registered& entry) { return entry.window == window; });
  if (gone == registered_.end()) return;
  registered_.erase(gone, registered_.end());
  // The drag is forgotten without a DragLeave, and the source's further messages no longer match
  // it.
  if (drag_.window == window) drag_ = Drag();
  Znx11.XDeleteProperty(display_, window, aware_);
}

ZnDesktopDropTarget* ZnX11DropTargets::TargetOf(Window window) const {
  for (const Registered& entry : registered_)
    if (entry.window == window) return entry.target;
  return nullptr;
}

// False leaves the event to the caller. A drag message to a registered window returns true even
// when it is ignored because it comes from another source.
bool ZnX11DropTargets::Handle(XEvent& event) {
  if (event.type != ClientMessage || event.xclient.format != 32) return false;
  const XClientMessageEvent& message = event.xclient;
  const Atom type = message.message_type;
  if (type != enter_ && type != position_ && type != leave_ && type != drop_) return false;
  ZnDesktopDropTarget* target = TargetOf(message.window);
  if (target == nullptr) return false;
  const auto source = static_cast<Window>(message.data.l[0]);
  if (type == enter_) {
    // An enter on another window can come while the last drag is still open. The old target gets
    // its DragLeave first, because Enter overwrites drag_.
    if (drag_.entered && drag_.window != message.window) Leave(TargetOf(drag_.window));
    Enter(message);
    return true;
  }
  // Only the source whose drag entered this window is heard.
  if (source != drag_.source || message.window != drag_.window) return true;
  if (type == position_) {
    Position(message, target);
  } else if (type == leave_) {
    Leave(target);
  } else {
    Drop(target);
  }
  return true;
}

// Only records the offer. The target is not called yet, as the point and the action arrive with
// the first position.
void ZnX11DropTargets::Enter(const XClientMessageEvent& message) {
  drag_ = Drag();
  drag_.source = static_cast<Window>(message.data.l[0]);
  drag_.window = message.window;
  // The version is the top byte of a 32-bit value: 0x05000001 is version 5 with bit 0 set, which
  // sends the next step to the source's type list instead of the three slots.
  drag_.version = static_cast<uint32_t>(static_cast<unsigned long>(message.data.l[1]) >> 24);
  std::vector<Atom> atoms;
  if ((message.data.l[1] & 1) != 0) {
    atoms = AtomList(drag_.source, type_list_);
  } else {
    for (int i = 2; i < 5; ++i)
      if (message.data.l[i] != None) atoms.push_back(static_cast<Atom>(message.data.l[i]));
  }
  // The names keep the source's order. An atom without a name is skipped, and each name is copied
  // into a string before it is freed.
  for (Atom atom : atoms) {
    char* name = Znx11.XGetAtomName(display_, atom);
    if (name == nullptr) continue;
    drag_.targets.emplace_back(name);
    Znx11.XFree(name);
  }
}

void ZnX11DropTargets::Position(const XClientMessageEvent& message, ZnDesktopDropTarget* target) {
  const auto packed = static_cast<unsigned long>(message.data.l[2]);
  // Each half passes through int16_t so that points left of or above the origin stay negative:
  // 0xFFF60014 is x -10, y 20.
  drag_.point = {static_cast<LONG>(static_cast<int16_t>(packed >> 16)),
                 static_cast<LONG>(static_cast<int16_t>(packed))};
  drag_.allowed = AllowedEffects(static_cast<Atom>(message.data.l[4]));
  HWND window = handle_of_(drag_.window);
  const uint32_t keys = KeyState();
  // The first position after an enter makes both calls, DragEnter and then DragOver, and it is
  // DragOver's effect that is answered.
  if (!drag_.entered) {
    drag_.entered = true;
    drag_.effect = target->DragEnter(window, drag_.targets, keys, drag_.point, drag_.allowed);
  }
  // The target may have gone while its scripts ran.
  if (TargetOf(drag_.window) != target) return;
  drag_.effect = target->DragOver(window, keys, drag_.point, drag_.allowed);
  // Bit 0 accepts and bit 1 asks for positions on every move, so the flags are 3 for a yes and 2
  // for a no. The empty rectangle names no area in which the source could stay silent.
  Send(status_, (drag_.effect != DROPEFFECT_NONE ? 1 : 0) | 2, 0, 0,
       static_cast<long>(drag_.effect != DROPEFFECT_NONE ? ActionOf(drag_.effect) : None));
}

// Takes what it needs and clears drag_ before the call, so code that runs inside DragLeave already
// finds no drag. A target that never had a DragEnter gets no DragLeave.
void ZnX11DropTargets::Leave(ZnDesktopDropTarget* target) {
  const bool entered = drag_.entered;
  HWND window = handle_of_(drag_.window);
  drag_ = Drag();
  if (entered && target != nullptr) target->DragLeave(window);
}

// A drop without any position before it does not reach the target, but the source still gets its
// finish, with a refusal.
void ZnX11DropTargets::Drop(ZnDesktopDropTarget* target) {
  uint32_t effect = DROPEFFECT_NONE;
  Drag drag = drag_;
  if (drag.entered) effect = target->Drop(handle_of_(drag.window), KeyState(), drag.point, drag.allowed);
  // The target's Drop may change drag_, for example by revoking its window. The copy is put back
  // because Send takes the source and the window from drag_.
  drag_ = drag;
  Send(finished_, effect != DROPEFFECT_NONE ? 1 : 0,
       static_cast<long>(effect != DROPEFFECT_NONE && drag.version >= 2 ? ActionOf(effect) : None), 0, 0);
  drag_ = Drag();
}

// The first slot names the window that answers, and the source compares it with its target. Call
// it before drag_ is cleared, as both ends come from there.
void ZnX11DropTargets::Send(Atom type, long l1, long l2, long l3, long l4) {
  XEvent reply = {};
  reply.xclient.type = ClientMessage;
  reply.xclient.display = display_;
  reply.xclient.window = drag_.source;
  reply.xclient.message_type = type;
  reply.xclient.format = 32;
  reply.xclient.data.l[0] = static_cast<long>(drag_.window);
  reply.xclient.data.l[1] = l1;
  reply.xclient.data.l[2] = l2;
  reply.xclient.data.l[3] = l3;
  reply.xclient.data.l[4] = l4;
  Znx11.XSendEvent(display_, drag_.source, False, NoEventMask, &reply);
  Znx11.XFlush(display_);
}

// Asks the server for the buttons and modifiers of this moment. When the pointer is not on the
// root's screen the query fails and the state is 0.
uint32_t ZnX11DropTargets::KeyState() {
  Window root = None, child = None;
  int root_x = 0, root_y = 0, x = 0, y = 0;
  unsigned int mask = 0;
  if (!Znx11.XQueryPointer(display_, root_, &root, &child, &root_x, &root_y, &x, &y, &mask)) return 0;
  return ZnXdndKeyState(mask);
}

uint32_t ZnX11DropTargets::EffectOf(Atom action) const {
  if (action == copy_) return DROPEFFECT_COPY;
  if (action == move_) return DROPEFFECT_MOVE;
  if (action == link_) return DROPEFFECT_LINK;
  return DROPEFFECT_NONE;
}

// Move is taken before copy here, unlike in the drag source: DROPEFFECT_COPY | DROPEFFECT_MOVE
// gives move_.
Atom ZnX11DropTargets::ActionOf(uint32_t effect) const {
  if ((effect & DROPEFFECT_MOVE) != 0) return move_;
  if ((effect & DROPEFFECT_COPY) != 0) return copy_;
  if ((effect & DROPEFFECT_LINK) != 0) return link_;
  return None;
}

// The ask action itself maps to no effect, so its set comes from the source's list alone: copy and
// link listed give DROPEFFECT_COPY | DROPEFFECT_LINK. An unknown action allows nothing.
uint32_t ZnX11DropTargets::AllowedEffects(Atom action) {
  uint32_t allowed = EffectOf(action);
  if (action == ask_)
    for (Atom listed : AtomList(drag_.source, action_list_)) allowed |= EffectOf(listed);
  // A private action is the source's own: taken as a copy.
  if (action == private_) allowed |= DROPEFFECT_COPY;
  return allowed;
}

// Reads at most kMaximumAtoms items from another client's window. A missing property or one of
// another type or format gives an empty list, and None entries are left out.
std::vector<Atom> ZnX11DropTargets::AtomList(Window window, Atom property) {
  std::vector<Atom> atoms;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  if (Znx11.XGetWindowProperty(display_, window, property, 0, kMaximumAtoms, False, XA_ATOM, &type, &format, &count,
                               &after, &data) == Success &&
      type == XA_ATOM && format == 32 && data != nullptr) {
    // Items of 32 bits come as longs.
    const auto* items = reinterpret_cast<const long*>(data);
    for (unsigned long i = 0; i < count; ++i)
      if (items[i] != None) atoms.push_back(static_cast<Atom>(items[i]));
  }
  // Outside the check, because data of an unexpected type is allocated as well.
  if (data != nullptr) Znx11.XFree(data);
  return atoms;
}
