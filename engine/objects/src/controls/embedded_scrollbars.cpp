// The scrollbars that fields and groups own: making one (from the
// scrollbar template when there is one) with the owner's look, taking no
// messages, or deleting it, as the owner's scrollbar flag says; and the
// scroll and scrollbar-width setters the owners' properties go through.
#include <new>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/control.h"
#include "objects/scrollbar.h"

namespace {

// The returned bar belongs to the caller, which must delete it; null means the allocation failed.
ZnScrollbar* NewScrollbar(ZnControl* owner) {
  ZnScrollbar* bar = nullptr;
  if (ZnScrollbar* model = ZnScrollbar::From(Zntemplates[kZnTemplateScrollbar])) {
    bar = new (std::nothrow) ZnScrollbar(*model);
  } else {
    bar = new (std::nothrow) ZnScrollbar;
  }
  if (bar == nullptr) return nullptr;
  bar->SetParent(owner);
  bar->SetOwner(owner);
  bar->SetEmbedded();
  bar->SetReceivesMessages(false);
  bar->SetFlagBits(false, kZnObjectFlagTraversalOn);
  const uint32_t copied = kZnObjectFlagThreeD | kZnObjectFlagDisabled;
  // A copied template may carry its own values for these two bits, and setting bits only adds to
  // them, so both are cleared before the owner's are put in.
  bar->SetFlagBits(false, copied);
  bar->SetFlagBits(true, owner->GetFlags() & copied);
  return bar;
}

}  // namespace

bool ZnControl::ChangeScrollbar(uint32_t flag, bool on, uint16_t* x_width, ZnScrollbar** x_bar) {
  if (!ChangeFlags(on, flag)) return false;
  UpdateScrollbar(flag, x_width, x_bar);
  return true;
}

void ZnControl::UpdateScrollbar(uint32_t flag, uint16_t* x_width, ZnScrollbar** x_bar) {
  const bool horizontal = flag == kZnControlFlagHScrollbar;
  const bool wanted = (GetFlags() & flag) != 0;
  if (wanted && *x_bar == nullptr) {
    ZnScrollbar* bar = NewScrollbar(this);
    // With no memory the flag stays on and the slot stays null, so a later call with the flag
    // still on tries again.
    if (bar == nullptr) return;
    *x_bar = bar;
    if (IsOpen()) {
      if (horizontal) {
        HScroll(0, true);
      } else {
        VScroll(0, true);
      }
      // Opening can widen the bar, so its thickness is read into the owner only afterwards.
      bar->Open();
      *x_width = horizontal ? bar->GetRect().height : bar->GetRect().width;
      if (horizontal) {
        // Orientation follows the shape, and only a bar wider than high is horizontal. A bar 20
        // high is made 21 wide here, enough to count as horizontal when LayoutScrollbars runs.
        ZnRectangle rect = bar->GetRect();
        rect.width = static_cast<uint16_t>(rect.height + 1);
        bar->SetRect(rect);
      }
      LayoutScrollbars();
    }
  } else if (!wanted && *x_bar != nullptr) {
    SetStateBits(false, horizontal ? kZnControlStateHScrollbarGrab : kZnControlStateVScrollbarGrab);
    ZnScrollbar* bar = *x_bar;
    *x_bar = nullptr;
    // With the owner cleared, the bar's destructor does not call back into DetachScrollbar. The
    // owner's slot was already emptied above.
    bar->SetOwner(nullptr);
    while (bar->IsOpen()) bar->Close();
    delete bar;
    if (IsOpen()) LayoutScrollbars();
  }
  MarkLayerChanged();
}

void ZnControl::SetHScroll(ZnExecContext& context, int32_t current, int32_t value) {
  if (!IsOpen()) return;
  // HScroll takes a distance, not a position: going from 30 to 50 passes 20.
  if (!HScroll(value - current, true)) context.status = kZnExecStatusError;
  UpdateScrollbarValues(true);
}

void ZnControl::SetVScroll(ZnExecContext& context, int32_t current, int32_t value) {
  if (!IsOpen()) return;
  if (!VScroll(value - current, true)) context.status = kZnExecStatusError;
  UpdateScrollbarValues(true);
}

void ZnControl::SetScrollbarWidth(ZnExecContext&, uint16_t* x_width, uint16_t value) {
  *x_width = value;
  LayoutScrollbars();
}
