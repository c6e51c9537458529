// How a button answers the pointer, the keys and the focus, and its
// activation without the pointer (the space key, accelerators, the default
// button): the hilite it shows while pressed, the 0.2 second flash of a
// push button, check boxes and radio families, and the messages "mouseDown",
// "mouseUp", "mouseRelease" and "menuPick".
#include "engine/cstring_utilities.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "model/rings.h"
#include "objects/button.h"
#include "objects/button_menu.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/group.h"
#include "objects/looks.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint32_t kSpace = 0x20;
constexpr uint32_t kReturn = 0xFF0D;
constexpr uint32_t kEnter = 0xFF8D;
constexpr uint32_t kDown = 0xFF54;
constexpr uint32_t kRight = 0xFF53;
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr double kFlashSeconds = 0.2;

// Without a screen object, as when running headless, the modifier bits come from the global
// Znmodifiers.
uint16_t Modifiers() { return Znscreen != nullptr ? Znscreen->GetModifierState() : Znmodifiers; }

bool AltHeld() { return (Modifiers() & kZnModifierOption) != 0; }

// A group with radioBehavior keeps its radio buttons exclusive on the
// current card.
void RadioBehavior(ZnButton* button) {
  // Does nothing unless the button's direct parent is a group. Without a stack the group is handed
  // a null card.
  ZnGroup* group = ZnGroup::From(button->GetParent());
  if (group == nullptr) return;
  ZnStack* stack = ZnStack::From(button->GetStackObject());
  group->ApplyRadioBehavior(stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr, button);
}

}  // namespace

// ---- Messages ---------------------------------------------------------------------------------------

void ZnButton::SendMouseMessage(const char* name, uint32_t button) {
  // The name is created here and released after the send. If it can't be created, the pending
  // error is dropped and the message is skipped, so callers carry on as if it had been sent.
  ZnNameRef message = nullptr;
  if (!ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(name),
                                   static_cast<uint32_t>(__builtin_strlen(name)), &message)) {
    ZnExecDropPendingError();
    return;
  }
  SendMessageWithNumber(message, static_cast<int32_t>(button));
  ZnValueRelease(message);
}

// Tests the stored mouse position, not the coordinates of an event, so MouseUpInBrowse can use it
// although a release brings none.
bool ZnButton::IsPointerInside() const { return ZnRectangleContainsPoint(GetRect(), GetMouseX(), GetMouseY()); }

// ---- Activation -----------------------------------------------------------------------------------------

void ZnButton::Flash() {
  // The pressed look is shown while the mouse button reads down, then the
  // hilite goes back and the screen waits without dispatching: timers and
  // pending messages wait for the flash to end.
  const uint32_t saved = Znbuttonstate;
  // Bit 0 is forced on only for the redraw and put back right after, so code that reads the global
  // later sees the real button state.
  Znbuttonstate |= 1;
  RedrawAllIfOpen();
  Znbuttonstate = saved;
  // Undoes the toggle that Activate made just before the call. Nothing is redrawn here, so the
  // pressed look stays on screen through the wait until Activate redraws.
  SetStateBits(!HasState(kZnButtonStateHilited), kZnButtonStateHilited);
  if (Znscreen != nullptr) Znscreen->Wait(kFlashSeconds, false, false);
}

void ZnButton::Activate(uint32_t key) {
  // A disabled button sends nothing and keeps its hilite. A button with a menu looks the key up
  // there and returns; any other button goes through its hilite change and ends in "mouseUp".
  if (IsDisabled()) return;
  if (FindMenu(true)) {
    // The item of the key's accelerator, in the menu or its submenus.
    ZnStack* stack = GetMenuStack();
    ZnStringRef pick = nullptr;
    bool disabled = false;
    if (stack != nullptr) stack->FindMenuItemByKey(key, &pick, &disabled);
    if (!ZnStringIsEmpty(pick) && !disabled) {
      // An enabled item is picked without opening the menu. If a disabled item is found, pick is
      // not empty, so neither branch runs and the key has no effect.
      SendMenuPickWithOld(pick, nullptr);
    } else if (ZnStringIsEmpty(pick) && AltHeld()) {
      // Menus open with a window only.
      SendMouseMessage("mouseDown", menu_mouse_button_);
    }
    ZnValueRelease(pick);
    return;
  }
  if (HasFlag(kZnButtonFlagAutoHilite)) {
    if (GetStyleCode() == kZnButtonStyleRadio) {
      // The button is hilited first, then the group and the family are told, so both settle their
      // other members against a button that is already on. Activating a radio button that is on
      // leaves it on.
      SetHilite(0, kZnHiliteTrue);
      RadioBehavior(this);
      UnhiliteFamily();
    } else {
      SetStateBits(!HasState(kZnButtonStateHilited), kZnButtonStateHilited);
      if (GetStyleCode() == kZnButtonStyleCheckBox) {
        SetHilite(0, HasState(kZnButtonStateHilited) ? kZnHiliteTrue : kZnHiliteFalse);
        if (!IsOpen()) SetHilite(0, GetHilite(0) ? kZnHiliteFalse : kZnHiliteTrue);
      } else {
        // Reached by styles other than radio and check box. From unhilited, the toggle above turns
        // the hilite on, Flash shows it and turns it off again, so the button ends as it began.
        Flash();
      }
    }
    SetStateBits(true, kZnButtonStateVisited);
    RedrawAllIfOpen();
  }
  // Sent with or without autoHilite, and carrying "1" like a click with the first mouse button. No
  // "mouseDown" comes before it on this path.
  SendMessageWithValue(ZnNAME("mouseUp"), ZnSTR("1"));
}

// ---- Keys and focus ------------------------------------------------------------------------------------

bool ZnButton::KeyDown(ZnStringRef text, uint32_t code) {
  // Keys are offered in a fixed order: the open menu, the entry field, the ZnObject handler,
  // opening the menu, and last activation. A button with an entry field returns the field's
  // answer, so its keys never reach Activate from here.
  if (HasState(kZnButtonStateMenuOpen)) return KeyDownWithMenuOpen(text, code);
  if (entry_field_ != nullptr) return entry_field_->KeyDown(text, code);
  if (ZnObject::KeyDown(text, code)) return true;
  const bool cascade_or_option = menu_mode_ == kZnMenuModeCascade || menu_mode_ == kZnMenuModeOption;
  // Down opens menus in modes other than cascade; cascade and option menus also open on right,
  // space, return and enter. A combo box opens on down but not on space, and a cascade on right
  // but not on down.
  const bool opens = (cascade_or_option && (code == kRight || code == kSpace || code == kReturn || code == kEnter)) ||
                     (code == kDown && menu_mode_ != kZnMenuModeCascade);
  // The menu opens with the pointer grabbed; opening needs a window, so
  // headless the key is used and nothing opens.
  if (IsMenuButton() && opens && HasState(kZnButtonStateFocused) && FindMenu(true)) {
    ZnStack* stack = ZnStack::From(GetStackObject());
    if (stack != nullptr && stack->GetWindow() != nullptr) OpenMenu(true);
    return true;
  }
  if (code != kSpace && code != kReturn && code != kEnter) return false;
  // Space activates unconditionally here, while return and enter need the default look or the
  // armed state. FocusIn sets armed, so a button with the focus answers return too.
  if (code != kSpace && !HasState(kZnButtonStateDefaultLook) && !HasState(kZnButtonStateArmed)) return false;
  if (AltHeld()) return false;
  Activate(code);
  return true;
}

bool ZnButton::KeyUp(ZnStringRef text, uint32_t code) {
  // Unlike KeyDown, this doesn't look at the open menu first: with an entry field, the release
  // goes to the field even while the menu is up.
  if (entry_field_ != nullptr) return entry_field_->KeyUp(text, code);
  return ZnControl::KeyUp(text, code);
}

bool ZnButton::AcceptsFocus() const {
  // In the Macintosh look only three kinds of button take the focus: those with the default look,
  // those with autoArm and those with an entry field. FocusIn applies the same rule.
  if (Znlookandfeel == kLookMacintosh && !HasState(kZnButtonStateDefaultLook) && !HasFlag(kZnButtonFlagAutoArm) &&
      entry_field_ == nullptr)
    return false;
  // Asks whether the button can gain the focus now, so one that already has it answers false.
  return IsVisible(false) && HasFlag(kZnObjectFlagTraversalOn) && !HasState(kZnButtonStateFocused) && !IsDisabled();
}

void ZnButton::FocusIn() {
  if (Znlookandfeel == kLookMacintosh && !HasState(kZnButtonStateDefaultLook) && !HasFlag(kZnButtonFlagAutoArm) &&
      entry_field_ == nullptr)
    return;
  // A second call while focused stops here, so "focusIn" is sent once for each gain of focus.
  if (!HasFlag(kZnObjectFlagTraversalOn) || HasState(kZnButtonStateFocused)) return;
  // The bits are set before the field is focused and the message goes out, so a "focusIn" handler
  // already finds the button focused and armed.
  SetStateBits(true, kZnButtonStateFocused | kZnButtonStateArmed);
  if (entry_field_ != nullptr) entry_field_->FocusIn();
  RedrawAllIfOpen();
  SendMessage(ZnNAME("focusIn"));
}

void ZnButton::FocusOut() {
  if (!HasState(kZnButtonStateFocused)) return;
  // This must come before the next statement, which clears the armed bit it tests. While a menu is
  // open the pressed bit is kept, as the press still belongs to that menu.
  if (HasFlag(kZnButtonFlagAutoArm) && HasState(kZnButtonStateArmed) && !HasState(kZnButtonStateMenuOpen))
    SetStateBits(false, kZnButtonStatePressed);
  SetStateBits(false, kZnButtonStateFocused | kZnButtonStateArmed);
  if (entry_field_ != nullptr) {
    entry_field_->FocusOut();
    entry_field_->Unselect();
  }
  // The default look can be held without the default flag; in that case it goes with the focus. A
  // button that has the flag keeps its look.
  if (HasState(kZnButtonStateDefaultLook) && !HasFlag(kZnButtonFlagDefault))
    SetStateBits(false, kZnButtonStateDefaultLook);
  RedrawAllIfOpen();
  SendMessage(ZnNAME("focusOut"));
}

uint16_t ZnButton::GetFocusBorderWidth() const {
  // The default look decides the width before focus is considered: 1 in the Windows 95 look, 4 in
  // the others. Otherwise only a focused button in the Motif look can have a border.
  if (HasState(kZnButtonStateDefaultLook)) return Znlookandfeel == kLookWindows95 ? 1 : 4;
  if (Znlookandfeel == kLookMotif && HasState(kZnButtonStateFocused) &&
      (HasFlag(kZnObjectFlagShowBorder) || !HasFlag(kZnButtonFlagAutoArm)) &&
      (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0 && menu_mode_ != kZnMenuModeTabbed)
    return kZnControlFocusBorderWidth;
  return 0;
}

void ZnButton::RegisterMnemonic() {
  // Leaves without registering when the button is closed, disabled or has no mnemonic, as 0 means
  // none.
  if (!IsOpen() || mnemonic_ == 0 || IsDisabled()) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  ZnStringRef text = CopyLabelText();
  const uint32_t length = ZnStringGetLength(text);
  // mnemonic_ counts characters from 1. With the label "Save", 1 gives "S", registered as "s"; 5
  // is past the length of 4, gives key 0 and registers nothing.
  const uint32_t key = mnemonic_ <= length ? ZnKeyCodeLowercase(ZnStringGetCharAtIndex(text, mnemonic_ - 1u)) : 0;
  ZnValueRelease(text);
  if (key == 0) return;
  if (stack != nullptr && !stack->AddMnemonic(this, key)) ZnExecDropPendingError();
  // A menu button also opens its menu on alt with the key, from any stack.
  const bool has_menu = !ZnStringIsEmpty(menu_string_) || !ZnStringIsEmpty(ZnNameGetString(menu_name_));
  if (has_menu && Znopenstacks != nullptr && !Znopenstacks->AddMenuShortcut(this, key)) ZnExecDropPendingError();
}

void ZnButton::UnregisterMnemonic() {
  // Removal repeats none of RegisterMnemonic's tests, so a button that has since been closed,
  // disabled or relabelled is still taken out of both places.
  if (ZnStack* stack = ZnStack::From(GetStackObject())) stack->RemoveMnemonic(this);
  if (Znopenstacks != nullptr) Znopenstacks->RemoveMenuShortcut(this);
}

// ---- The pointer ---------------------------------------------------------------------------------------

bool ZnButton::MouseDown(uint32_t button) {
  ZnStack* stack = ZnStack::From(GetStackObject());
  const uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : kToolBrowse;
  // A menu_mouse_button_ of 0 lets any mouse button work the menu. The same test decides below
  // whether a press counts as a menu press.
  if (HasState(kZnButtonStateMenuOpen) && (menu_mouse_button_ == 0 || button == menu_mouse_button_)) {
    // A press while the menu is up tracks it like a move.
    SetStateBits(true, kZnButtonStatePressed);
    TrackMenuPointer(GetMouseX(), GetMouseY());
    return true;
  }
  if (HasState(kZnButtonStatePressed)) {
    // MouseMove sets the pressed bit of an autoArm button as the pointer enters, so the real press
    // arrives here. It sends its message but changes no hilite; that is left to the release.
    if (HasFlag(kZnButtonFlagAutoArm)) SendMouseMessage("mouseDown", button);
    return false;
  }
  SetStateBits(true, kZnButtonStatePressed);
  // Must be saved before the toggle further down. MouseRelease uses it to put a check box or radio
  // button back when the press is abandoned.
  hilite_before_press_ = HasState(kZnButtonStateHilited);
  const bool menu_press = (!ZnStringIsEmpty(ZnNameGetString(menu_name_)) || IsMenuButton()) &&
                          (menu_mouse_button_ == 0 || button == menu_mouse_button_) &&
                          (tool == kToolBrowse || tool == kToolHelp);
  if (menu_press) {
    // The message goes out before FindMenu, so a handler runs before the menu is looked up.
    SendMouseMessage("mouseDown", button);
    if (menu_mode_ == kZnMenuModeTabbed) {
      PressTab();
      return true;
    }
    // The menu is made ready; it opens where the button's stack has a
    // window to show it from.
    if (FindMenu(true) && stack != nullptr && stack->GetWindow() != nullptr) OpenMenu(true);
    return true;
  }
  if (button != 1) {
    SendMouseMessage("mouseDown", button);
    return true;
  }
  if (tool != kToolBrowse) {
    // With a tool other than browse the press isn't the button's own, so the bit set above is
    // taken back. The help tool still claims the press; other tools leave it to ZnControl.
    SetStateBits(false, kZnButtonStatePressed);
    return tool == kToolHelp || ZnControl::MouseDown(button);
  }
  if (HasFlag(kZnButtonFlagAutoHilite) || family_ != 0) {
    const uint32_t style = GetStyleCode();
    // Tells buttons that change hilite at the press from those that wait for the release. Check
    // boxes and radio buttons wait, unless the look is Motif or they show an icon.
    const bool plain_press = Znlookandfeel == kLookMotif || HasFlag(kZnButtonFlagShowIcon) ||
                             (style != kZnButtonStyleCheckBox && style != kZnButtonStyleRadio);
    if (plain_press) {
      if (style == kZnButtonStyleRadio && HasState(kZnButtonStateHilited)) {
        // Pressing a radio button that is on must not turn it off, so its hilite is left alone.
        // The 0 tells MouseMove and MouseUp that this press turned nothing on.
        ZnButtonPressHilite = 0;
      } else {
        SetStateBits(!HasState(kZnButtonStateHilited), kZnButtonStateHilited);
        // Records what the press changed the hilite to: an unhilited push button gives 1, a Motif
        // check box that was on gives 0. MouseMove and a grabbed release derive the opposite state
        // from it.
        ZnButtonPressHilite = HasState(kZnButtonStateHilited) ? 1 : 0;
        SetHilite(0, ZnButtonPressHilite);
      }
    } else {
      ZnButtonPressHilite = 1;
    }
    RedrawAllIfOpen();
  }
  SendMouseMessage("mouseDown", 1);
  return true;
}

bool ZnButton::MouseUpInBrowse(uint32_t button, uint32_t flag) {
  const uint32_t style = GetStyleCode();
  const bool check_or_radio = style == kZnButtonStyleCheckBox || style == kZnButtonStyleRadio;
  // Taken before any hilite change or redraw; it decides both the native check box change and
  // which message is sent.
  const bool inside = IsPointerInside();
  const bool native_tab = IsMenuButton() && menu_mode_ == kZnMenuModeTabbed && UsesNativeTabs();
  if (native_tab) {
    ReleaseTab();
  } else if (Znlookandfeel == kLookMotif || !HasFlag(kZnButtonFlagAutoHilite) || HasFlag(kZnButtonFlagShowIcon) ||
      HasFlag(kZnButtonFlagAutoArm) || !check_or_radio) {
    const bool hilited = HasState(kZnButtonStateHilited);
    const bool armed = HasState(kZnButtonStateArmed);
    if ((hilited && (HasFlag(kZnButtonFlagAutoHilite) || family_ != 0)) ||
        (armed && HasFlag(kZnButtonFlagAutoArm))) {
      const bool both = HasFlag(kZnButtonFlagAutoArm) && HasFlag(kZnButtonFlagAutoHilite);
      // An armed check box with both flags had its press answered early by MouseDown, without a
      // toggle, so the toggle happens here. Without autoArm the press already made the change and
      // it is kept.
      if (style == kZnButtonStyleCheckBox && both && armed) {
        SetStateBits(!hilited, kZnButtonStateHilited);
      } else if (style == kZnButtonStyleRadio) {
        if (both && armed) SetStateBits(true, kZnButtonStateHilited);
      } else if (style != kZnButtonStyleCheckBox) {
        // Push buttons and other plain styles lose their hilite on release.
        SetStateBits(false, kZnButtonStateHilited);
      }
      SetStateBits(false, kZnButtonStateArmed);
      RedrawAllIfOpen();
    }
  } else if (inside) {
    // Check boxes and radio buttons that waited at the press change here, and only with the
    // pointer inside. A check box toggles; a radio button is set, so clicking one that is on
    // leaves it on.
    if (style == kZnButtonStyleCheckBox) SetStateBits(!HasState(kZnButtonStateHilited), kZnButtonStateHilited);
    else SetStateBits(true, kZnButtonStateHilited);
    RedrawAllIfOpen();
  }
  if (!native_tab) {
    // Passes the final state bit to SetHilite. The group and family are told afterwards, and only
    // if the button ended up on.
    SetHilite(0, HasState(kZnButtonStateHilited) ? kZnHiliteTrue : kZnHiliteFalse);
    if (HasState(kZnButtonStateHilited)) {
      if (style == kZnButtonStyleRadio) RadioBehavior(this);
      UnhiliteFamily();
    }
  }
  // "mouseUp" needs both a zero flag and the pointer inside; otherwise the release is reported as
  // "mouseRelease" and the button isn't marked visited.
  if (flag == 0 && inside) {
    SetStateBits(true, kZnButtonStateVisited);
    SendMouseMessage("mouseUp", button);
  } else {
    SendMouseMessage("mouseRelease", button);
  }
  return true;
}

bool ZnButton::MouseUp(uint32_t button, uint32_t flag) {
  if (HasState(kZnButtonStateMenuOpen) && (menu_mouse_button_ == 0 || button == menu_mouse_button_ || button == 0))
    return MouseUpWithMenuOpen(button);
  if (!HasState(kZnButtonStatePressed)) {
    if (HasFlag(kZnButtonFlagAutoHilite) && SetHilite(0, kZnHiliteFalse)) RedrawAllIfOpen();
    return false;
  }
  ZnStack* stack = ZnStack::From(GetStackObject());
  const uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : kToolBrowse;
  bool handled = true;
  // Button 0 ends the press quietly: no message is sent and the release work further down is
  // skipped.
  if (button == 0) {
    SetStateBits(false, kZnButtonStatePressed);
    if (HasFlag(kZnButtonFlagAutoHilite)) SetStateBits(!HasState(kZnButtonStateHilited), kZnButtonStateHilited);
    RedrawAllIfOpen();
    return true;
  }
  if (HasState(kZnControlStateGrabbed)) {
    // The press that grabbed the button ends; the pressed bit goes with it
    // so that the next press is taken.
    SetStateBits(ZnButtonPressHilite == 0, kZnButtonStateHilited);
    // The hilite becomes the reverse of what the press recorded. A press that turned it on (1)
    // ends off; a radio button that was already on (0) stays on.
    SetHilite(0, ZnButtonPressHilite == 0 ? kZnHiliteTrue : kZnHiliteFalse);
    SetStateBits(false, kZnButtonStatePressed);
    SendMouseUpAfterGrab(button);
    return true;
  }
  const bool menu_press = (!ZnStringIsEmpty(ZnNameGetString(menu_name_)) || IsMenuButton()) &&
                          (menu_mouse_button_ == 0 || button == menu_mouse_button_) &&
                          (tool == kToolBrowse || tool == kToolHelp);
  // Tabbed buttons pass on to MouseUpInBrowse, which lets go of the tab if it is a native one.
  if (menu_press && menu_mode_ != kZnMenuModeTabbed) {
    // No menu was shown, so the release ends the press.
    SetStateBits(false, kZnButtonStatePressed);
    return true;
  }
  if (button == 1) {
    if (tool == kToolBrowse) handled = MouseUpInBrowse(button, flag);
    else if (tool == kToolHelp) SendHelpMessage();
    else handled = ZnControl::MouseUp(button, flag);
  } else {
    if (flag == 0 && IsPointerInside()) {
      SetStateBits(true, kZnButtonStateVisited);
      SendMouseMessage("mouseUp", button);
    } else {
      SendMouseMessage("mouseRelease", button);
    }
  }
  // Armed outlasts the release only while the button has the focus.
  if (HasState(kZnButtonStateArmed) && !HasState(kZnButtonStateFocused)) SetStateBits(false, kZnButtonStateArmed);
  // An autoArm button stays pressed after the release, as it was before the click; MouseMove
  // clears the bit when the pointer leaves.
  if (!HasFlag(kZnButtonFlagAutoArm)) SetStateBits(false, kZnButtonStatePressed);
  return handled;
}

bool ZnButton::MouseMove(int32_t x, int32_t y) {
  if (HasState(kZnButtonStateMenuOpen)) return TrackMenuPointer(x, y);
  ZnStack* stack = ZnStack::From(GetStackObject());
  const uint32_t tool = stack != nullptr ? stack->GetEffectiveTool(this) : kToolBrowse;
  if (!IsVisible(false)) return false;
  // Disabled buttons ignore moves in the browse tool only, so the help tool still tracks over
  // them.
  if (IsDisabled() && tool == kToolBrowse) return false;
  if (tool != kToolBrowse && tool != kToolHelp) return ZnControl::MouseMove(x, y);
  const bool inside = ZnRectangleContainsPoint(GetRect(), static_cast<int16_t>(x), static_cast<int16_t>(y));
  if (HasFlag(kZnButtonFlagAutoArm)) {
    if (inside && !HasState(kZnButtonStateArmed)) {
      // A cascade item opens its submenu as it arms.
      if (IsAutoArmedCascade() && FindMenu(true)) {
        ZnObjectRef self;
        self.Set(this);
        // Must run before the pressed bit is set below, or MouseDown would return early and open
        // nothing. Its message can run a script that deletes the button, so self is checked before
        // any member is touched again.
        MouseDown(menu_mouse_button_ != 0 ? menu_mouse_button_ : 1);
        if (self.Get() == nullptr) return true;
      }
      SetStateBits(true, kZnButtonStateArmed | kZnButtonStatePressed);
      // The armed button holds its card's keyboard: the keys of a menu go
      // on from the item under the pointer.
      ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
      // Skipped when the button already has the card's key focus, so further moves don't send
      // focus messages again.
      if (card != nullptr && (card->GetKeyFocus() == nullptr || card->GetKeyFocus()->GetObject() != this)) {
        ZnObjectRef self;
        self.Set(this);
        card->FocusOnControl(this);
        if (self.Get() == nullptr) return true;
        // Moving the focus can run handlers that change the button's state, so both bits are set
        // again.
        SetStateBits(true, kZnButtonStateArmed | kZnButtonStatePressed);
      }
    } else if (!inside && HasState(kZnButtonStateArmed)) {
      SetStateBits(false, kZnButtonStateArmed | kZnButtonStatePressed | kZnButtonStateFocused);
      hovering_ = false;
      // Left by the pointer, it no longer holds the keyboard.
      if (ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr)
        card->ReleaseKeyFocusOf(this);
    }
  }
  if ((Znbuttonstate & 1) != 0 && HasState(kZnButtonStatePressed) && HasFlag(kZnButtonFlagAutoHilite) &&
      menu_mode_ != kZnMenuModeTabbed) {
    const uint32_t style = GetStyleCode();
    const bool tracks_only = Znlookandfeel != kLookMotif && !HasFlag(kZnButtonFlagShowIcon) &&
                             (style == kZnButtonStyleCheckBox || style == kZnButtonStyleRadio);
    if (tracks_only) {
      // The visible hilite stays as it is during the drag; only the record follows the pointer, 1
      // inside and 0 outside.
      ZnButtonPressHilite = inside ? 1 : 0;
    } else {
      // Inside shows the pressed state and outside the state before it. A push button with record
      // 1 is hilited inside and plain outside; a check box turned off by the press (0) is off
      // inside and on outside.
      const bool wanted = inside ? ZnButtonPressHilite != 0 : ZnButtonPressHilite == 0;
      // Keeps a radio button that was already on from being switched off: its record is 0, so
      // inside would otherwise want no hilite.
      if (!(style == kZnButtonStyleRadio && !wanted && ZnButtonPressHilite == 0)) {
        SetStateBits(wanted, kZnButtonStateHilited);
        SetHilite(0, wanted ? kZnHiliteTrue : kZnHiliteFalse);
      }
    }
  }
  return ZnControl::MouseMove(x, y);
}

void ZnButton::MouseRelease() {
  if (HasFlag(kZnButtonFlagAutoArm)) {
    SetStateBits(false, kZnButtonStateArmed);
    hovering_ = false;
  } else {
    hovering_ = false;
  }
  if (HasState(kZnButtonStatePressed)) {
    if (HasFlag(kZnButtonFlagAutoHilite)) {
      // A press that left the button leaves its hilite as it was before
      // the press: push buttons unhilited, check boxes and radio buttons
      // as they were.
      const uint32_t style = GetStyleCode();
      // A check box that was on before the press gives true and is hilited again; a push button
      // gives false whatever was saved.
      const bool keep = (style == kZnButtonStyleCheckBox || style == kZnButtonStyleRadio) && hilite_before_press_;
      SetStateBits(keep, kZnButtonStateHilited);
      if (SetHilite(0, keep ? kZnHiliteTrue : kZnHiliteFalse)) RedrawAllIfOpen();
    }
    // Cleared so that the record of this press doesn't carry over, as ZnButtonPressHilite isn't
    // kept per button.
    ZnButtonPressHilite = 0;
  }
  ZnControl::MouseRelease();
}
