// Drag and drop from other programs onto the process's windows, in the
// manner of an OLE drop target: on the X11 desktop over the XDND protocol
// (version 5). A window given a drop target is XdndAware; while another
// program drags over it the target hears the drag's entry with the targets
// the source offers, each position, the leaving and the drop, and answers
// the effect it would take. The dragged data is read through the
// XdndSelection (selections.h, ZnDesktopSelection::kDrag) while the drag is
// over the window. Without an X11 desktop nothing is ever dragged in.
//
// The process drags its own offer out with ZnDesktopDoDragDrop: it offers
// the targets on XdndSelection and follows the pointer until its drop
// source says drop or cancel, speaking XDND to the window under the
// pointer that is XdndAware (its own windows too).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "winapi/data_transfer.h"
#include "winapi/selections.h"
#include "winapi/user.h"

constexpr uint32_t DROPEFFECT_NONE = 0;
constexpr uint32_t DROPEFFECT_COPY = 1;
constexpr uint32_t DROPEFFECT_MOVE = 2;
constexpr uint32_t DROPEFFECT_LINK = 4;

// The key state of a drag: the buttons and modifier keys held.
constexpr uint32_t MK_LBUTTON_STATE = 0x0001;
constexpr uint32_t MK_SHIFT_STATE = 0x0004;
constexpr uint32_t MK_CONTROL_STATE = 0x0008;
constexpr uint32_t MK_ALT_STATE = 0x0020;

class ZnDesktopDropTarget {
 public:
  virtual ~ZnDesktopDropTarget() = default;
  // Points are in screen pixels; allowed holds the effects the source
  // allows. Each answers the effect the target would take.
  virtual uint32_t DragEnter(HWND window, const std::vector<std::string>& targets, uint32_t key_state, POINT point,
                             uint32_t allowed) = 0;
  virtual uint32_t DragOver(HWND window, uint32_t key_state, POINT point, uint32_t allowed) = 0;
  virtual void DragLeave(HWND window) = 0;
  virtual uint32_t Drop(HWND window, uint32_t key_state, POINT point, uint32_t allowed) = 0;
};

// The target serves the window until it is revoked or the window goes (the
// caller keeps it alive); false without an X11 desktop.
bool ZnDesktopRegisterDropTarget(HWND window, ZnDesktopDropTarget* target);
void ZnDesktopRevokeDropTarget(HWND window);

constexpr HRESULT DRAGDROP_S_DROP = 0x00040100;
constexpr HRESULT DRAGDROP_S_CANCEL = 0x00040101;
constexpr HRESULT DRAGDROP_S_USEDEFAULTCURSORS = 0x00040102;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005);

class ZnDesktopDropSource {
 public:
  virtual ~ZnDesktopDropSource() = default;
  // S_OK goes on, DRAGDROP_S_DROP drops, DRAGDROP_S_CANCEL cancels.
  virtual HRESULT QueryContinueDrag(bool escape_pressed, uint32_t key_state) = 0;
  virtual HRESULT GiveFeedback(uint32_t effect) = 0;
};

// Drags the targets out with the effects allowed: DRAGDROP_S_DROP with
// the effect the target took (none when it refused), DRAGDROP_S_CANCEL, or
// E_FAIL without an X11 desktop.
HRESULT ZnDesktopDoDragDrop(std::vector<ZnSelectionTarget> targets, uint32_t allowed, ZnDesktopDropSource* source,
                            uint32_t* r_effect);
