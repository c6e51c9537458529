// A button's menu shown as a stack window: opened at the button with the
// pointer grabbed, tracking the pointer mapped into the menu's window,
// closed by a pick, a release outside, Escape or the button's closing; the
// pick sent as "menuPick" (new and old for option menus), followed by
// "mouseUp" when no handler took it; an option menu's first release within
// 250 ms and a popup's release within 4 pixels of where it opened keep the
// menu open; Left and Right move between the pulldowns of a card. A cascade
// item opens its submenu beside it when the pointer arms it; a pick there
// reaches the top button as "parent|child" once every menu has closed.
#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/region.h"
#include "messages/key_messages.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/looks.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kOptionReleaseMilliseconds = 250;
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

// The time of the event that opened the last menu (milliseconds, as the
// events carry it): a release is measured from it by its own time, not by
// when the engine came to handle it.
uint32_t g_opened_at = 0;

ZnStack* StackOf(ZnObject* object) { return ZnStack::From(object->GetStackObject()); }

bool GoesOn(int32_t status) { return ZnMessageGoesOn(status); }

// The cascade item on the menu's card whose submenu is open, or none.
ZnButton* OpenCascadeIn(ZnStack* menu) {
  ZnCard* card = menu != nullptr ? ZnCard::From(menu->GetCurrentCard()) : nullptr;
  if (card == nullptr) return nullptr;
  ZnButton* found = nullptr;
  ZnRingEach(card->GetPointers(), [&](ZnObjectPtr* pointer) {
    ZnButton* item = ZnButton::From(pointer->GetObject());
    if (item == nullptr || item->GetMenuMode() != kZnMenuModeCascade || !item->HasState(kZnButtonStateMenuOpen))
      return true;
    found = item;
    return false;
  });
  return found;
}

// The button whose open menu is the stack: the button tracking menus or one
// of the cascade items open below it.
ZnButton* OwnerOfMenu(ZnStack* menu) {
  for (ZnButton* button = ZnButton::From(Znmenuobject.Get()); button != nullptr;
       button = OpenCascadeIn(button->GetMenuStack())) {
    if (button->GetMenuStack() == menu) return button;
  }
  return nullptr;
}

// A list menu hilites the line under the pointer (the list's card
// coordinates); the text's line ends count the lines.
void HiliteListLineAt(ZnField* list, ZnStringRef text, int32_t x, int32_t y) {
  if (!ZnRectangleContainsPoint(list->GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y))) return;
  int32_t start = 0, end = 0;
  if (!list->LocateAtPoint(x, y, true, true, true, false, &start, &end)) return;
  uint32_t line = 1;
  const uint32_t length = ZnStringGetLength(text);
  for (uint32_t at = 0; at < length && at < static_cast<uint32_t>(start); ++at)
    if (ZnStringGetCharAtIndex(text, at) == '\n') line += 1;
  const std::vector<uint32_t> hilited = list->SaveHilitedLines();
  if (hilited.size() == 1 && hilited[0] == line) return;
  list->SetHilitedLines(&line, 1, false);
  list->RedrawAllIfOpen();
}

}  // namespace

bool ZnButton::IsMenuOpen() const {
  ZnStack* menu = GetMenuStack();
  return HasState(kZnButtonStateMenuOpen) && menu != nullptr && menu->IsOpen();
}

void ZnButton::OpenMenu(bool grab, const ZnPoint* at) {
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
  // A cascade's pointer stays with the button that grabbed it.
  if (grab && !IsAutoArmedCascade() && Znscreen != nullptr) Znscreen->GrabPointer(stack->GetWindow());
  // The anchor: the button on the screen.
  const ZnRectangle& own = GetRect();
  const ZnRectangle& window = stack->GetRect();
  ZnRectangle anchor = {static_cast<int16_t>(own.x + window.x), static_cast<int16_t>(own.y + window.y), own.width,
                        own.height};
  if (at != nullptr) anchor = {at->x, at->y, 0, 0};
  if (at == nullptr && menu_mode_ == kZnMenuModeOption && Znlookandfeel != kLookWindows95) {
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
  // A list opens on the chosen line.
  if (ZnField* list = ZnField::From(GetMenuList())) {
    const uint32_t line = menu_history_ != 0 ? menu_history_ : 1;
    list->SetHilitedLines(&line, 1, true);
  }
  // The menu's window shows its items at once.
  if (Znscreen != nullptr && menu->GetWindow() != nullptr) {
    ZnGRegionRef region = nullptr;
    const ZnRectangle& shown = menu->GetRect();
    if (ZnGRegionCreate(&region) && ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, shown.width, shown.height}))
      Znscreen->RedrawStackWindow(menu->GetWindow(), region, Znscreen->GetSystemPixelScale());
    if (region != nullptr) ZnGRegionDestroy(region);
  }
  g_opened_at = Zneventtime;
  Znmenustartx = GetMouseX();
  Znmenustarty = GetMouseY();
  TrackMenuPointer(GetMouseX(), GetMouseY());
  if (self.Get() == nullptr) return;
  // A menu opened from the keyboard starts on its first item.
  if (!HasState(kZnButtonStatePressed) && IsMenuOpen()) menu->FocusNext(1);
  if (self.Get() == nullptr) return;
  RedrawAllIfOpen();
}

void ZnButton::PopupMenuAt(const ZnPoint& at) {
  if (menu_mode_ != kZnMenuModePopup) {
    FreeMenu(false);
    menu_mode_ = kZnMenuModePopup;
  }
  if (!FindMenu(true)) return;
  // The pointer as this button's window sees it, for the release that
  // follows the opening.
  ZnStack* stack = StackOf(this);
  ZnStack* mouse_stack = ZnStack::From(Znmousestack.Get());
  if (stack != nullptr && mouse_stack != nullptr)
    SetMousePosition(Znmouseloc.x + mouse_stack->GetRect().x - stack->GetRect().x,
                     Znmouseloc.y + mouse_stack->GetRect().y - stack->GetRect().y);
  OpenMenu(true, &at);
}

void ZnButton::CloseMenu(bool restore_focus, bool disarm) {
  if (!HasState(kZnButtonStateMenuOpen)) {
    ZnObject::CloseMenu(false, false);
    return;
  }
  if (!IsAutoArmedCascade()) {
    if (Znscreen != nullptr) Znscreen->UngrabPointer();
    if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->ClearMenuStack();
  }
  if (disarm) {
    SetStateBits(false, kZnButtonStateArmed);
    hovering_ = false;
  }
  ZnStack* menu = GetMenuStack();
  SetStateBits(false, kZnButtonStateMenuOpen | kZnButtonStatePulldownKept);
  // A submenu open below this one closes with it.
  if (ZnButton* cascade = OpenCascadeIn(menu)) cascade->CloseMenu(false, disarm);
  const bool had_window = menu != nullptr && menu->IsOpen() && menu->GetWindow() != nullptr;
  if (menu != nullptr && menu->IsOpen()) menu->Close();
  // The window the menu came from takes the keyboard back from the menu's
  // window, so that its focused control (this button, or the item of a
  // submenu's parent menu) hears the next keys.
  ZnStack* own = StackOf(this);
  if (restore_focus && had_window && !HasState(kZnButtonStatePressed) && own != nullptr && own->IsOpen() &&
      own->GetWindow() != nullptr && Znscreen != nullptr)
    Znscreen->SetInputFocus(own->GetWindow());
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
  ZnObjectRef self;
  self.Set(this);
  const bool taken = menu->MouseMove(x + from.x - to.x, y + from.y - to.y);
  if (ZnField* list = ZnField::From(GetMenuList()); list != nullptr && self.Get() != nullptr)
    HiliteListLineAt(list, menu_string_, x + from.x - to.x, y + from.y - to.y);
  if (!IsAutoArmedCascade() || taken || self.Get() == nullptr) return true;
  // A cascade item keeps its submenu while the pointer stays level with
  // it; over another item of its own menu the submenu closes.
  const ZnRectangle& own = GetRect();
  if (y >= own.y && y < own.y + int32_t{own.height}) return true;
  const ZnObject* card = stack->GetCurrentCard();
  if (card != nullptr && ZnRectangleContainsPoint(card->GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y))) {
    CloseMenu(false, true);
    SetStateBits(false, kZnButtonStateArmed | kZnButtonStatePressed);
    RedrawAllIfOpen();
  }
  return false;
}

bool ZnButton::IsAutoArmedCascade() const {
  return menu_mode_ == kZnMenuModeCascade && HasFlag(kZnButtonFlagAutoArm);
}

int32_t ZnButton::SendMenuPick(ZnStringRef pick) {
  if (menu_mode_ == kZnMenuModeCascade && ZnStringIsEmpty(menu_string_) &&
      ZnStringIsEmpty(ZnNameGetString(menu_name_)))
    return SendCascadePick(pick);
  const int32_t status = SendMessageWithValue(ZnNAME("menuPick"), pick);
  if (GoesOn(status)) SendMouseMessage("mouseUp", menu_mouse_button_);
  return status;
}

int32_t ZnButton::SendCascadePick(ZnStringRef pick) {
  // The path: each cascade item's text in front of the pick, up to the
  // button that is no cascade item, which gets it.
  ZnStringRef path = static_cast<ZnStringRef>(ZnValueRetain(pick));
  ZnButton* owner = this;
  while (owner != nullptr && owner->GetMenuMode() == kZnMenuModeCascade && ZnStringIsEmpty(owner->menu_string_)) {
    ZnStringRef text = owner->items_named_by_tag_ && owner->GetName() != nullptr ? ZnNameGetString(owner->GetName())
                                                                                : owner->GetLabel();
    ZnStringRef joined = nullptr;
    if (!ZnStringFormat(&joined, "%@|%@", text != nullptr ? text : kZnEmptyString, path)) {
      ZnExecDropPendingError();
      ZnValueRelease(path);
      return kZnExecStatusNotHandled;
    }
    ZnValueRelease(path);
    path = joined;
    owner->SetStateBits(true, kZnButtonStatePickThroughCascade);
    owner = OwnerOfMenu(StackOf(owner));
  }
  // It arrives once the menus have closed.
  if (owner != nullptr && owner != this && Znscreen != nullptr) {
    owner->SetStateBits(true, kZnButtonStatePickThroughCascade);
    if (!Znscreen->PendingMessages().AddMessage(owner, ZnNAME("menuPick"), path, nullptr)) ZnExecDropPendingError();
  }
  ZnValueRelease(path);
  return kZnExecStatusNormal;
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
  if (pick_receiver_ != nullptr) {
    pick_receiver_(pick_receiver_context_, pick);
    return;
  }
  SendMenuPick(pick);
}

bool ZnButton::MouseUpWithMenuOpen(uint32_t button) {
  SetStateBits(false, kZnButtonStatePressed);
  ZnStack* menu = GetMenuStack();
  if (menu == nullptr || !menu->IsOpen()) return false;
  ZnObjectRef self;
  self.Set(this);
  if (menu_depth_ < Znmenudepth) {
    // The submenu below takes the release; once it has closed this menu
    // goes on.
    menu->MouseUp(button, 0);
    if (self.Get() == nullptr || menu_depth_ < Znmenudepth || !IsMenuOpen()) return true;
  }
  if ((menu_mode_ == kZnMenuModeOption || menu_mode_ == kZnMenuModeComboBox) &&
      static_cast<uint32_t>(Zneventtime - g_opened_at) < kOptionReleaseMilliseconds)
    return true;
  ZnStack* stack = StackOf(this);
  const bool over_button = IsPointerInside();
  if (menu_mode_ == kZnMenuModePulldown && over_button) {
    if (!HasState(kZnButtonStatePulldownKept)) {
      // The menu stays open for the keys, on its first item.
      SetStateBits(true, kZnButtonStatePulldownKept);
      menu->FocusNext(1);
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
  if (over_menu && !HasState(kZnButtonStatePickThroughCascade)) menu->MenuMouseUp(button, &pick, &number);
  if (self.Get() == nullptr) {
    ZnValueRelease(pick);
    return true;
  }
  if (HasState(kZnButtonStatePickThroughCascade)) {
    // A submenu's pick is on its way to this button.
    CloseMenu(true, true);
  } else if (pick != nullptr && !ZnStringIsEmpty(pick)) {
    PickMenuItem(pick, number);
  } else {
    const int32_t status = SendMessageWithNumber(ZnNAME("mouseRelease"), static_cast<int32_t>(button));
    if (!(over_button && GoesOn(status))) CloseMenu(true, true);
  }
  ZnValueRelease(pick);
  if (self.Get() == nullptr) return true;
  SetStateBits(false, kZnButtonStatePickThroughCascade);
  if (Znmenuobject.Get() == this) Znmenuobject.Set(nullptr);
  return true;
}

bool ZnButton::KeyDownWithMenuOpen(ZnStringRef text, uint32_t code) {
  ZnStack* menu = GetMenuStack();
  if (menu == nullptr) return false;
  ZnObjectRef self;
  self.Set(this);
  // The button's script hears the key first ("rawKeyDown", "keyDown" ...);
  // a key it handles is not the menu's.
  if (ZnObjectSendKeyDownMessages(*this, text, code)) return true;
  if (self.Get() == nullptr || !IsMenuOpen()) return true;
  // A submenu open below this menu takes the keys first: its arrows move in
  // it, Return picks in it, Left closes it. Escape closes every menu.
  ZnButton* cascade = code != kEscape ? OpenCascadeIn(menu) : nullptr;
  if (cascade != nullptr) {
    const bool used = cascade->KeyDownWithMenuOpen(text, code);
    if (self.Get() == nullptr) return true;
    if (HasState(kZnButtonStatePickThroughCascade)) {
      // The pick is on its way to this button: every menu closes.
      CloseMenu(true, true);
      SetStateBits(false, kZnButtonStatePickThroughCascade);
      if (Znmenuobject.Get() == this) Znmenuobject.Set(nullptr);
      return true;
    }
    if (used) return true;
    if (code != kLeft && code != kRight && code != kTab) return false;
  }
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
    if (menu_mode_ == kZnMenuModeCascade) {
      // Back to the menu this one came from; Right and Tab go on there.
      CloseMenu(true, true);
      SetStateBits(false, kZnButtonStatePressed);
      return code == kLeft;
    }
    if (menu_mode_ != kZnMenuModePulldown) return false;
    ZnButton* next = NextPulldown(code == kLeft);
    if (next == nullptr) return true;
    // The keyboard goes on to the next menu, not back to the window.
    CloseMenu(false, true);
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
