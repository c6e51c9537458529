// A button's menu shown as a stack window: opened at the button with the
// pointer grabbed, tracking the pointer mapped into the menu's window,
// closed by a pick, a release outside, Escape or the button's closing; the
// pick sent as "menuPick" (new and old for option menus), followed by
// "mouseUp" when no handler took it; an option menu's first release within
// 250 ms and a popup's release within 4 pixels of where it opened keep the
// menu open; Left and Right move between the pulldowns of a card.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/region.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/looks.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr double kOptionReleaseSeconds = 0.25;
constexpr int32_t kDragThreshold = 4;
constexpr uint32_t kEscape = 0xFF1B;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kEnter = 0xFF8D;
constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kLeft = 0xFF51;
constexpr uint32_t kUp = 0xFF52;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kTab = 0xFF09;

// When the last menu opened (engine seconds).
double g_opened_at = 0;

ZnStack* StackOf(ZnObject* object) { return ZnStack::From(object->GetStackObject()); }

bool GoesOn(int32_t status) { return ZnMessageGoesOn(status); }

}  // namespace

bool ZnButton::IsMenuOpen() const {
  ZnStack* menu = GetMenuStack();
  return HasState(kZnButtonStateMenuOpen) && menu != nullptr && menu->IsOpen();
}

void ZnButton::OpenMenu(bool grab) {
  ZnStack* stack = StackOf(this);
  ZnStack* menu = GetMenuStack();
  if (!IsOpen() || stack == nullptr || menu == nullptr || HasState(kZnButtonStateMenuOpen)) return;
  SetStateBits(true, kZnButtonStateArmed | kZnButtonStateMenuOpen | kZnObjectStatePopupMenuOpen);
  if (Znmenuobject.Get() == nullptr) Znmenuobject.Set(this);
  Znmenustack.Set(menu);
  Znmenudepth = static_cast<uint8_t>(Znmenudepth + 1);
  menu_depth_ = Znmenudepth;
  ZnDispatch* dispatch = ZnDispatch::Get();
  if (dispatch != nullptr && !dispatch->IsMenuStack(menu) && !dispatch->AddMenuStack(menu)) ZnExecDropPendingError();
  if (grab && Znscreen != nullptr) Znscreen->GrabPointer(stack->GetWindow());
  // The anchor: the button on the screen.
  const ZnRectangle& own = GetRect();
  const ZnRectangle& window = stack->GetRect();
  ZnRectangle anchor = {static_cast<int16_t>(own.x + window.x), static_cast<int16_t>(own.y + window.y), own.width,
                        own.height};
  if (menu_mode_ == kZnMenuModeOption && Znlookandfeel != kLookWindows95) {
    if (Znlookandfeel == kLookMotif) {
      if (anchor.width > 24) anchor.width = static_cast<uint16_t>(anchor.width - 24);
    } else if (anchor.height < anchor.width) {
      anchor.width = static_cast<uint16_t>(anchor.width - anchor.height);
      anchor.x = static_cast<int16_t>(anchor.x + 2);
    }
    anchor.x = static_cast<int16_t>(anchor.x + label_width_);
    anchor.width = static_cast<uint16_t>(anchor.width > label_width_ ? anchor.width - label_width_ : 0);
    // The chosen item lies over the button.
    uint32_t item_id = 0;
    uint32_t number = 0;
    if (ZnCard* card = ZnCard::From(menu->GetCards())) {
      ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
        number += 1;
        if (number != menu_history_ || pointer->GetObject() == nullptr) return true;
        item_id = pointer->GetObject()->GetId();
        return false;
      });
    }
    menu->SetCurrentItemCentre(item_id, static_cast<int16_t>(own.height / 2));
  }
  ZnObjectRef self;
  self.Set(this);
  if (menu->OpenInRect(anchor, menu_mode_ == kZnMenuModeNone ? kZnMenuModePopup : menu_mode_, nullptr, 0, 0) != 1 ||
      self.Get() == nullptr) {
    if (self.Get() != nullptr) CloseMenu(false, true);
    return;
  }
  // The menu's window shows its items at once.
  if (Znscreen != nullptr && menu->GetWindow() != nullptr) {
    ZnGRegionRef region = nullptr;
    const ZnRectangle& shown = menu->GetRect();
    if (ZnGRegionCreate(&region) && ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, shown.width, shown.height}))
      Znscreen->RedrawStackWindow(menu->GetWindow(), region, Znscreen->GetSystemPixelScale());
    if (region != nullptr) ZnGRegionDestroy(region);
  }
  g_opened_at = ZnScreenGetCurrentTime();
  Znmenustartx = GetMouseX();
  Znmenustarty = GetMouseY();
  TrackMenuPointer(GetMouseX(), GetMouseY());
  RedrawAllIfOpen();
}

void ZnButton::CloseMenu(bool, bool disarm) {
  if (!HasState(kZnButtonStateMenuOpen)) {
    ZnObject::CloseMenu(false, false);
    return;
  }
  if (Znscreen != nullptr) Znscreen->UngrabPointer();
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->ClearMenuStack();
  if (disarm) {
    SetStateBits(false, kZnButtonStateArmed);
    hovering_ = false;
  }
  ZnStack* menu = GetMenuStack();
  SetStateBits(false, kZnButtonStateMenuOpen | kZnButtonStatePulldownKept);
  if (menu != nullptr && menu->IsOpen()) menu->Close();
  if (Znmenudepth > 0 && Znmenuobject.Get() != this) Znmenudepth -= 1;
  if (Znmenustack.Get() == menu) Znmenustack.Set(nullptr);
  ZnObject::CloseMenu(false, false);
  RedrawAllIfOpen();
}

bool ZnButton::TrackMenuPointer(int32_t x, int32_t y) {
  SetMousePosition(x, y);
  ZnStack* stack = StackOf(this);
  ZnStack* menu = GetMenuStack();
  if (stack == nullptr || menu == nullptr || !menu->IsOpen()) return false;
  // Card coordinates of the button's window, mapped into the menu's.
  const ZnRectangle& from = stack->GetRect();
  const ZnRectangle& to = menu->GetRect();
  menu->MouseMove(x + from.x - to.x, y + from.y - to.y);
  return true;
}

int32_t ZnButton::SendMenuPick(ZnStringRef pick) {
  const int32_t status = SendMessageWithValue(ZnNAME("menuPick"), pick);
  if (GoesOn(status)) SendMouseMessage("mouseUp", menu_mouse_button_);
  return status;
}

void ZnButton::PickMenuItem(ZnStringRef pick, uint32_t number) {
  CloseMenu(true, true);
  if (menu_mode_ == kZnMenuModeOption || menu_mode_ == kZnMenuModeComboBox) {
    // The new and the old line: the label follows the pick.
    uint32_t start = 0, length = 0;
    GetMenuItemRange(&start, &length);
    ZnStringRef old = nullptr;
    if (!ZnStringCopySubstring(menu_string_, start, length, &old)) {
      ZnExecDropPendingError();
      return;
    }
    if (number != 0) menu_history_ = static_cast<uint16_t>(number);
    SetLabel(pick);
    if (entry_field_ != nullptr) ShowLabelInEntryField();
    const int32_t status = SendMenuPickWithOld(pick, old);
    ZnValueRelease(old);
    if (GoesOn(status)) SendMouseMessage("mouseUp", menu_mouse_button_);
    RedrawAllIfOpen();
    return;
  }
  if (number != 0) menu_history_ = static_cast<uint16_t>(number);
  SendMenuPick(pick);
}

bool ZnButton::MouseUpWithMenuOpen(uint32_t button) {
  SetStateBits(false, kZnButtonStatePressed);
  ZnStack* menu = GetMenuStack();
  if (menu == nullptr || !menu->IsOpen()) return false;
  if (menu_depth_ < Znmenudepth) {
    menu->MouseUp(button, 0);
    return true;
  }
  if ((menu_mode_ == kZnMenuModeOption || menu_mode_ == kZnMenuModeComboBox) &&
      ZnScreenGetCurrentTime() - g_opened_at < kOptionReleaseSeconds)
    return true;
  ZnStack* stack = StackOf(this);
  const bool over_button = IsPointerInside();
  if (menu_mode_ == kZnMenuModePulldown && over_button) {
    if (!HasState(kZnButtonStatePulldownKept)) {
      SetStateBits(true, kZnButtonStatePulldownKept);
      return true;
    }
    CloseMenu(true, true);
    SetStateBits(true, kZnButtonStateVisited);
    SendMouseMessage("mouseUp", button);
    return true;
  }
  if (menu_mode_ == kZnMenuModePopup && std::abs(GetMouseX() - Znmenustartx) <= kDragThreshold &&
      std::abs(GetMouseY() - Znmenustarty) <= kDragThreshold)
    return true;
  // The item under the pointer (the menu's card holds it).
  const ZnRectangle& to = menu->GetRect();
  const ZnRectangle& from = stack != nullptr ? stack->GetRect() : to;
  const int32_t mx = GetMouseX() + from.x - to.x, my = GetMouseY() + from.y - to.y;
  const bool over_menu = mx >= 0 && my >= 0 && mx < to.width && my < to.height;
  ZnStringRef pick = nullptr;
  uint32_t number = 0;
  ZnObjectRef self;
  self.Set(this);
  if (over_menu) menu->MenuMouseUp(button, &pick, &number);
  if (self.Get() == nullptr) {
    ZnValueRelease(pick);
    return true;
  }
  if (pick != nullptr && !ZnStringIsEmpty(pick)) {
    PickMenuItem(pick, number);
  } else {
    const int32_t status = SendMessageWithNumber(ZnNAME("mouseRelease"), static_cast<int32_t>(button));
    if (!(over_button && GoesOn(status))) CloseMenu(true, true);
  }
  ZnValueRelease(pick);
  if (Znmenuobject.Get() == this) Znmenuobject.Set(nullptr);
  return true;
}

bool ZnButton::KeyDownWithMenuOpen(ZnStringRef text, uint32_t code) {
  ZnStack* menu = GetMenuStack();
  if (menu == nullptr) return false;
  if (code == kEscape) {
    CloseMenu(true, true);
    return true;
  }
  if (code == kReturn || code == kEnter || code == kSpace) {
    ZnStringRef pick = nullptr;
    uint32_t number = 0;
    menu->MenuKeyDown(text, code, &pick, &number);
    if (pick != nullptr && !ZnStringIsEmpty(pick)) {
      PickMenuItem(pick, number);
    } else {
      CloseMenu(true, true);
      SendMouseMessage("mouseRelease", menu_mouse_button_);
    }
    ZnValueRelease(pick);
    if (Znmenuobject.Get() == this) Znmenuobject.Set(nullptr);
    return true;
  }
  if (code == kUp || code == kDown) {
    if (!menu->KeyDown(text, code)) {
      if (code == kUp) menu->FocusPrevious(0);
      else menu->FocusNext(0);
    }
    return true;
  }
  if ((code == kLeft || code == kRight || code == kTab) && !menu->KeyDown(text, code)) {
    if (menu_mode_ != kZnMenuModePulldown) return false;
    ZnButton* next = NextPulldown(code == kLeft);
    if (next == nullptr) return true;
    CloseMenu(true, true);
    if (Znmenuobject.Get() == this) Znmenuobject.Set(nullptr);
    next->SendMouseMessage("mouseDown", next->menu_mouse_button_);
    if (next->FindMenu(true)) next->OpenMenu(true);
    return true;
  }
  return true;
}

ZnButton* ZnButton::NextPulldown(bool backwards) {
  ZnCard* card = ZnCard::From(StackOf(this) != nullptr ? StackOf(this)->GetCurrentCard() : nullptr);
  if (card == nullptr) return nullptr;
  std::vector<ZnButton*> pulldowns;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnButton* button = ZnButton::From(pointer->GetObject());
    if (button != nullptr && button->IsPulldownMenu() && button->GetParent() == GetParent() &&
        (button == this || (button->menu_mouse_button_ == menu_mouse_button_ && button->IsVisible(true) &&
                            !button->IsDisabled())))
      pulldowns.push_back(button);
  });
  const size_t count = pulldowns.size();
  size_t at = 0;
  while (at < count && pulldowns[at] != this) ++at;
  if (at == count || count < 2) return nullptr;
  const size_t next = backwards ? (at + count - 1) % count : (at + 1) % count;
  return pulldowns[next] == this ? nullptr : pulldowns[next];
}
