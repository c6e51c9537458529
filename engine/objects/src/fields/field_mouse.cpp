// The mouse of an open field: a press places the caret or starts a
// selection (with shift it extends the one there), a drag extends it, a
// double press selects words and a triple press lines; "mouseDown",
// "mouseUp" and "selectionChanged" go to the scripts as the field's state
// asks; the middle button pastes the selection clipboard's text; a link
// run pressed in a locked field (or with command) sends "linkClicked".
#include <algorithm>

#include "engine/clipboard.h"
#include "engine/drag_state.h"
#include "engine/engine_globals.h"
#include "engine/mode_hooks.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/scrollbar.h"
#include "objects/stack.h"
#include "objects/undo_list.h"
#include "script/exec_context_ops.h"

namespace {

// Set by a press and cleared by its release. MouseDown turns down a second press while it is set,
// and MouseUp ignores a release without it.
constexpr uint32_t kStatePressed = 0x20;
// Set while a press is making a selection: MouseMove then extends it, and the release ends it and
// sends "selectionChanged".
constexpr uint32_t kStateSelecting = 0x2000;
constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint16_t kShift = 0x01, kCommand = 0x02;
constexpr uint32_t kPropertyHilitedLine = 580;

// The click globals: the current click selects words or lines, extends
// the selection; lists replace their hilites.
bool g_word = false;
bool g_line = false;
bool g_extending = false;
bool g_replace_hilites = true;
// Where button 1 went down in the field under the browse tool.
int32_t g_press_x = 0, g_press_y = 0;

// These flags are shared by all fields, so they must go back to their defaults when a selection
// ends, or the next click would inherit word, line or extend mode.
void ClearClickFlags() {
  g_word = g_line = g_extending = false;
  g_replace_hilites = true;
}

}  // namespace

// Callers use Znselectionclipboard without a null test of their own once this has answered true.
bool ZnFieldScreenHasSelectionClipboard() {
  constexpr uint32_t kFeatureSelectionClipboard = 5;
  return Znselectionclipboard != nullptr && Znscreen != nullptr && Znscreen->HasFeature(kFeatureSelectionClipboard);
}

// Walks focused_ from paragraph to paragraph until it holds the point. The paragraph answers below
// zero to go up, above zero to go down, and its last answer is passed along to the next.
// focused_top_ is kept in step by adding or taking off heights.
void ZnField::SetCaretFromPoint(int32_t x, int32_t y) {
  if (focused_ == nullptr || view_ == nullptr) return;
  const int32_t cx = x - GetContentOriginX();
  const int32_t cy = y - GetContentOriginY();
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  int32_t previous = 0;
  // Each step moves to a neighbour; a ring of n paragraphs needs fewer.
  for (uint32_t guard = 0; guard < 1u << 30; ++guard) {
    const bool first = focused_ == view_, last = focused_->NextParagraph() == view_;
    const int32_t answer = focused_->SetCaretFromPoint(cx, cy - focused_top_, fixed_height_, g_extending, g_word, g_line,
                                                       previous, first, last, g_replace_hilites);
    if (answer < 0 && !first) {
      ZnParagraph* before = focused_->PrevParagraph();
      const int32_t height = static_cast<int32_t>(before->GetHeight(fixed_height_));
      // The end of the selection at which the caret stands moves along. Going up from the first
      // selected paragraph grows the selection; going up from its last one shrinks it: with
      // paragraphs 2 to 4 selected and the caret in 4, a step to 3 leaves 2 to 3.
      if (g_extending) {
        if (focused_ == selection_start_) {
          selection_start_ = before;
          selection_start_top_ -= height;
        } else {
          selection_end_ = before;
        }
      }
      focused_ = before;
      focused_top_ -= height;
    } else if (answer > 0 && !last) {
      ZnParagraph* after = focused_->NextParagraph();
      // Going down passes over the current paragraph, so its own height counts; going up it is the
      // height of the paragraph before.
      const int32_t height = static_cast<int32_t>(focused_->GetHeight(fixed_height_));
      if (g_extending) {
        if (focused_ == selection_end_) {
          selection_end_ = after;
        } else {
          selection_start_ = after;
          selection_start_top_ += height;
        }
      }
      focused_top_ += height;
      focused_ = after;
    } else {
      break;
    }
    previous = answer;
  }
  if (list) {
    // A toggling click (command in a noncontiguous list, or any click in
    // a toggling one) on a hilited line takes its hilite away.
    if (!g_replace_hilites && !g_extending && focused_->IsWholeSelected()) {
      focused_->SetWholeSelected(false);
      // Without this bit the release does not run EndSelectionDrag or send "selectionChanged", so
      // the message is sent here and the click flags are reset here. ClickAt also reads the bit to
      // see that no selection was started.
      SetStateBits(false, kStateSelecting);
      selection_start_ = selection_end_ = nullptr;
      if ((GetState() & kStatePressed) != 0) {
        NotePropertyChanged(kPropertyHilitedLine);
        SendMessage(ZnNAME("selectionChanged"));
      }
      g_word = g_line = false;
      g_replace_hilites = true;
      return;
    }
    const bool multiple = HasFlag(kZnFieldFlagMultipleHilites);
    // A plain or toggling click, and any move in a list of single hilites, makes the focused line
    // the whole of the tracked selection. Other hilites go here just for single lists; with
    // multiple hilites ClickAt has already decided whether they stay.
    if (!multiple || !g_extending || selection_start_ == nullptr || selection_end_ == nullptr) {
      if (!multiple) ZnParagraphRingEach(view_, [](ZnParagraph* each) { each->SetWholeSelected(false); });
      selection_start_ = selection_end_ = focused_;
      selection_start_top_ = focused_top_;
      focused_->SetWholeSelected(true);
    }
    // Shift in a list of multiple hilites hilites the lines between.
    if (multiple && g_extending) {
      for (ZnParagraph* each = selection_start_;; each = each->NextParagraph()) {
        each->SetWholeSelected(true);
        if (each == selection_end_ || each->NextParagraph() == view_) break;
      }
    }
  }
  // A click outside a composition ends it in the input method too.
  if (!HasFlag(kZnFieldFlagLockText) && Zncomposition.composing) {
    // Both edges belong to the composition: with start 5 and length 3, a caret at 5 to 8 keeps it
    // and one at 9 ends it.
    const int32_t at = GetCaretOffset();
    if (at < Zncomposition.start || at > Zncomposition.start + Zncomposition.length) {
      ZnEngineModeUpdateTextComposition(GetStackObject(), false, 0, 0);
      Zncomposition.length = 0;
      Zncomposition.cursor = 0;
      Zncomposition.composing = false;
    }
  }
}

void ZnField::ClickAt(int32_t x, int32_t y, bool word) {
  if (HasFlag(kZnFieldFlagNoAutoHilite) || focused_ == nullptr) return;
  HideCaret();
  g_word = word;
  g_line = Znscreen != nullptr && Znscreen->IsTripleClick();
  ZnField* other = From(Znfocusedfield.Get());
  if (other != nullptr && other != this) other->Unselect();
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  // In a list of single hilites there is nothing to extend, so shift counts as a plain click
  // there.
  const bool shift = (Znmodifiers & kShift) != 0 && (!list || HasFlag(kZnFieldFlagMultipleHilites));
  if (!shift) {
    g_extending = false;
    // A press inside the selection of the focused field may start a drag
    // of it: the selection stays until the release.
    if (!list && !word && !g_line && !HasFlag(kZnFieldFlagLockText) && Znfocusedfield.Get() == this) {
      int32_t start = 0, end = 0, at = 0, at_end = 0;
      if (GetSelectionRange(false, &start, &end, true, false) && start != end &&
          LocateAtPoint(x, y, false, false, false, false, &at, &at_end) && at >= start && at < end) {
        SetStateBits(true, kZnFieldStatePressOnSelection);
        return;
      }
    }
    // A list keeps its other hilites for a toggling click: command in a
    // noncontiguous list, any click in a toggling one.
    if (list && (((Znmodifiers & kCommand) != 0 && HasFlag(kZnFieldFlagNoncontiguousHilites)) ||
                 HasFlag(kZnFieldFlagToggleHilites))) {
      g_replace_hilites = false;
      selection_start_ = selection_end_ = nullptr;
    } else {
      Unselect();
    }
    // Set before the caret is placed, because SetCaretFromPoint clears it when the click took a
    // hilite away. The test after the call relies on this order.
    SetStateBits(true, kStateSelecting);
    SetCaretFromPoint(x, y);
    if ((GetState() & kStateSelecting) != 0) {
      selection_start_ = selection_end_ = focused_;
      selection_start_top_ = focused_top_;
    }
  } else {
    g_extending = true;
    if (selection_start_ == nullptr) {
      const int32_t caret = focused_->GetCaret();
      // With no selection yet, the old caret becomes the fixed end, so the selection runs from
      // there to the click.
      if (focused_->GetAnchor() == kZnTextNone) focused_->SetMarks(caret, caret, caret);
      selection_start_ = selection_end_ = focused_;
      selection_start_top_ = focused_top_;
    }
    SetStateBits(true, kStateSelecting);
    SetCaretFromPoint(x, y);
  }
  if (HasFlag(kZnObjectFlagTraversalOn)) Znfocusedfield.Set(this);
  RedrawAll();
  ShowCaret(true, !(list && HasFlag(kZnFieldFlagLockText)));
  if (!list && HasFlag(kZnFieldFlagLockText)) return;
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znsyncrate))
    ZnExecDropPendingError();
}

void ZnField::TrackSelectionTo(int32_t x, int32_t y) {
  if (HasFlag(kZnFieldFlagNoAutoHilite)) return;
  HideCaret();
  // A list of single hilites does not extend; there the drag carries the one hilite from line to
  // line.
  if (!HasFlag(kZnFieldFlagListBehavior) || HasFlag(kZnFieldFlagMultipleHilites)) g_extending = true;
  SetCaretFromPoint(x, y);
  RedrawAll();
  ShowCaret(true, true);
}

void ZnField::EndSelectionDrag() {
  if (HasFlag(kZnFieldFlagNoAutoHilite) || !IsOpen()) return;
  SetStateBits(false, kStateSelecting);
  // Kept aside because ClearClickFlags resets it, and it is needed below to decide whether the
  // line's end is added.
  const bool line_selection = g_line;
  ClearClickFlags();
  int32_t start = 0, end = 0;
  GetSelectionRange(false, &start, &end, true, false);
  if (start == end) {
    selection_start_ = selection_end_ = nullptr;
    return;
  }
  // A line selection takes the line's end with it.
  if (line_selection && !HasFlag(kZnFieldFlagListBehavior) && view_ != nullptr &&
      end < GetTextLength(view_) - 1)
    SelectUnits(start, end + 1);
  // Copies the finished selection to the selection clipboard, from which a middle button release
  // pastes. A failure here must not disturb the click, so its error is dropped.
  if (ZnFieldScreenHasSelectionClipboard()) {
    ZnStringRef text = nullptr;
    if (GetSelectedText(&text)) {
      if (Znselectionclipboard->Lock()) {
        Znselectionclipboard->Clear();
        Znselectionclipboard->AddText(text);
        Znselectionclipboard->Unlock();
      }
      ZnValueRelease(text);
      if (HasFlag(kZnObjectFlagTraversalOn)) Znfocusedfield.Set(this);
    }
    ZnExecDropPendingError();
  }
}

// Scrollbars get the press first, then links, then the text. The pressed bit stays set when a
// scrollbar takes the press, so that MouseUp can pass the release on to it.
bool ZnField::MouseDown(uint32_t button) {
  if ((GetState() & kStatePressed) != 0) return false;
  SetStateBits(false, kZnFieldStatePressOnSelection);
  SetStateBits(true, kStatePressed);
  if (GetEffectiveTool() == kToolBrowse && RouteMouseDownToScrollbars(button, hscrollbar_, vscrollbar_)) return true;
  const bool locked = HasFlag(kZnFieldFlagLockText) || (Znmodifiers & kCommand) != 0;
  const bool list = HasFlag(kZnFieldFlagListBehavior);
  if (button == 1 && GetEffectiveTool() == kToolBrowse) {
    Znclickedfield.Set(this);
    g_press_x = GetMouseX();
    g_press_y = GetMouseY();
    // In a list the link is marked pressed but the click goes on, so that the line under it is
    // hilited too. Elsewhere a press on a link places no caret.
    if (locked && PressLinkAt(GetMouseX(), GetMouseY()) && !list) {
      SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      return true;
    }
    if (HasFlag(kZnFieldFlagLockText) && !list) {
      SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      return true;
    }
    if (HasFlag(kZnObjectFlagTraversalOn) || (locked && list)) {
      if (HasFlag(kZnObjectFlagTraversalOn) && (GetState() & kZnObjectStateFocused) == 0) {
        ZnStack* stack = ZnStack::From(GetStackObject());
        ZnCard* card = stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
        if (card != nullptr) card->FocusOnControl(this);
        // When the card did not give the field the focus, the pressed bit is taken back, so the
        // matching release is ignored as well.
        if ((GetState() & kZnObjectStateFocused) == 0) {
          SetStateBits(false, kStatePressed);
          return false;
        }
      }
      ClickAt(GetMouseX(), GetMouseY(), false);
      // A click that edits the text of an unlocked field sends no "mouseDown"; lists and command
      // clicks do.
      if (locked || list) SendMessageWithNumber(ZnNAME("mouseDown"), 1);
      return true;
    }
    SendMessageWithNumber(ZnNAME("mouseDown"), 1);
    return true;
  }
  if (button == 1) return GetEffectiveTool() != kToolBrowse ? ZnControl::MouseDown(button) : false;
  // The paste of the middle button happens on the release, so the press is just taken here,
  // without a message.
  if (button == 2 && !HasFlag(kZnFieldFlagLockText) && GetEffectiveTool() == kToolBrowse) return true;
  if (button == 2 || button == 3) {
    Znclickedfield.Set(this);
    SendMessageWithNumber(ZnNAME("mouseDown"), static_cast<int32_t>(button));
  }
  return true;
}

bool ZnField::MouseUp(uint32_t button, uint32_t outside) {
  if ((GetState() & kStatePressed) == 0) return false;
  SetStateBits(false, kStatePressed);
  if (GetEffectiveTool() == kToolBrowse && RouteMouseUpToScrollbars(button, hscrollbar_, vscrollbar_, false))
    return true;
  if (button == 1 && GetEffectiveTool() == kToolBrowse) {
    // A press on the selection that started no drag places the caret.
    if ((GetState() & kZnFieldStatePressOnSelection) != 0) {
      SetStateBits(false, kZnFieldStatePressOnSelection);
      HideCaret();
      Unselect();
      g_extending = false;
      SetStateBits(true, kStateSelecting);
      // Uses the point of the press, not that of the release. ClickAt left the selection alone at
      // that time, so the caret it would have placed is set now.
      SetCaretFromPoint(g_press_x, g_press_y);
      selection_start_ = selection_end_ = focused_;
      selection_start_top_ = focused_top_;
      RedrawAll();
      ShowCaret(true, true);
    }
    if ((GetState() & kStateSelecting) != 0) {
      EndSelectionDrag();
      if (ZnUndoList* undo = ZnUndoList::Get()) undo->Clear();
      NotePropertyChanged(kPropertyHilitedLine);
      SendMessage(ZnNAME("selectionChanged"));
    }
    // An ordinary editing click ends here without "mouseUp". A pressed link goes on even if
    // command was let go before the button.
    if (!HasFlag(kZnFieldFlagLockText) && (Znmodifiers & kCommand) == 0 && !HasPressedLink()) return true;
    if (outside != 0) {
      ReleaseLink(false);
      SendMessageWithNumber(ZnNAME("mouseRelease"), 1);
      return true;
    }
    // The script that gets "linkClicked" may delete the field; the reference then reads null and
    // no member may be touched any more.
    ZnObjectRef self;
    self.Set(this);
    // ReleaseLink is true when a script handled "linkClicked", and "mouseUp" is then left out. An
    // unhandled one, or a release off the link, falls through to "mouseUp".
    if (ReleaseLink(true) || self.Get() == nullptr) return true;
    SendMessageWithNumber(ZnNAME("mouseUp"), 1);
    return true;
  }
  if (button == 1) {
    // The edit tools end their drag; help asks for help.
    if (GetEffectiveTool() != kToolHelp) return ZnControl::MouseUp(button, outside);
    SendHelpMessage();
    return true;
  }
  if (button == 2 && !HasFlag(kZnFieldFlagLockText) && GetEffectiveTool() == kToolBrowse &&
      ZnFieldScreenHasSelectionClipboard()) {
    ZnStringRef text = nullptr;
    if (Znselectionclipboard->Lock()) {
      if (!Znselectionclipboard->CopyAsText(&text)) text = nullptr;
      Znselectionclipboard->Unlock();
    }
    ZnExecDropPendingError();
    if (text != nullptr && !ZnStringIsEmpty(text)) {
      // The middle button moves the caret instead of extending a selection, and the text goes in
      // where the pointer is at the release.
      g_extending = false;
      SetCaretFromPoint(GetMouseX(), GetMouseY());
      PasteText(text);
    }
    ZnValueRelease(text);
    return true;
  }
  if (button == 2 || button == 3)
    SendMessageWithNumber(ZnNAME(outside != 0 ? "mouseRelease" : "mouseUp"), static_cast<int32_t>(button));
  return true;
}

bool ZnField::MouseMove(int32_t x, int32_t y) {
  if ((GetState() & 0x2) != 0) return false;
  if ((GetState() & kStateSelecting) != 0) {
    if (x != GetMouseX() || y != GetMouseY()) {
      TrackSelectionTo(x, y);
      SetMousePosition(x, y);
    }
    // While selecting in an unlocked field the move stops here, with no link tracking, cursor
    // change or move of the control. A locked list goes on to them.
    if (!HasFlag(kZnFieldFlagLockText)) return true;
  }
  TrackLinkPress(x, y);
  // A drag over the field moves its drop caret before "dragMove" is heard.
  if (IsDropTarget()) TrackDropTarget(x, y);
  // The control's move may run scripts that delete the field, so the reference is tested before
  // the field's state is used again.
  ZnObjectRef self;
  self.Set(this);
  const bool on_field = ZnControl::MouseMove(x, y);
  if (self.Get() == nullptr) return on_field;
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack == nullptr) return on_field;
  // The text cursor over the text of an unlocked field under the browse
  // tool, raised once while the pointer stays there.
  const bool over_text = on_field && GetEffectiveTool() == kToolBrowse && !HasFlag(kZnFieldFlagLockText) &&
                         ZnRectangleContainsPoint(GetTextRect(), static_cast<int16_t>(x), static_cast<int16_t>(y));
  // The state bit pairs the stack's begin and end calls: one begin when the pointer comes onto the
  // text, one end when it leaves, however many moves lie between.
  if (over_text && (GetState() & kZnFieldStateTextCursor) == 0) {
    SetStateBits(true, kZnFieldStateTextCursor);
    stack->BeginTextCursor();
  } else if (!over_text) {
    DropTextCursor();
  }
  int32_t start = 0, end = 0;
  if (over_text && Znfocusedfield.Get() == this && GetSelectionRange(false, &start, &end, false, false) &&
      start != end) {
    UpdateCursorOverSelection(x, y);
  } else {
    stack->ResetCursor(false);
  }
  return on_field;
}

// Does nothing when the cursor is not raised, so both MouseMove and MouseRelease can call it
// freely.
void ZnField::DropTextCursor() {
  if ((GetState() & kZnFieldStateTextCursor) == 0) return;
  SetStateBits(false, kZnFieldStateTextCursor);
  if (ZnStack* stack = ZnStack::From(GetStackObject())) stack->EndTextCursor();
}

void ZnField::UpdateCursorOverSelection(int32_t x, int32_t y) {
  ZnStack* stack = ZnStack::From(GetStackObject());
  if (stack == nullptr) return;
  int32_t start = 0, end = 0, at = 0, at_end = 0;
  // The end is exclusive: with 3 to 7 selected, the arrow shows over character 6 and the text
  // cursor over 7.
  const bool inside = GetSelectionRange(false, &start, &end, false, false) &&
                      LocateAtPoint(x, y, false, false, true, false, &at, &at_end) && at >= start && at < end;
  // The standard arrow and text cursors.
  constexpr uint32_t kArrow = 1, kText = 9;
  stack->SetCursor(static_cast<ZnCursorRecord*>(Zncursors[inside ? kArrow : kText]), false);
}

bool ZnField::MouseDoubleDown(uint32_t button) {
  if (button != 1 || GetEffectiveTool() != kToolBrowse) return ZnControl::MouseDoubleDown(button);
  if (RouteDoubleDownToScrollbars(button, hscrollbar_, vscrollbar_)) return true;
  Znclickedfield.Set(this);
  if (!HasFlag(kZnFieldFlagLockText) && (Znmodifiers & kCommand) == 0) {
    // A field that can take the focus but does not have it selects no word; the double press is
    // handled as for any control.
    if (HasFlag(kZnObjectFlagTraversalOn) && Znfocusedfield.Get() != this) return ZnControl::MouseDoubleDown(button);
    // A double press does not go through MouseDown, so the bit is set here. The word flag also
    // keeps ClickAt from treating a press inside the selection as the start of a drag.
    SetStateBits(true, kStatePressed);
    ClickAt(GetMouseX(), GetMouseY(), true);
    return true;
  }
  return ZnControl::MouseDoubleDown(button);
}

// Ends a word or line selection in the same steps as MouseUp; without one the control handles the
// release.
bool ZnField::MouseDoubleUp(uint32_t button) {
  if (button == 1 && GetEffectiveTool() == kToolBrowse && (GetState() & kStateSelecting) != 0) {
    SetStateBits(false, kStatePressed);
    EndSelectionDrag();
    if (ZnUndoList* undo = ZnUndoList::Get()) undo->Clear();
    NotePropertyChanged(kPropertyHilitedLine);
    SendMessage(ZnNAME("selectionChanged"));
    return true;
  }
  return ZnControl::MouseDoubleUp(button);
}

void ZnField::BeginDrag() {
  if ((GetState() & (kZnControlStateHScrollbarGrab | kZnControlStateVScrollbarGrab)) != 0) return;
  const bool on_selection = (GetState() & kZnFieldStatePressOnSelection) != 0;
  // An unlocked field starts a drag just from a press on its selection, since other drags there
  // select text. A locked field sends "dragStart" from any place outside its scrollbars.
  if (!HasFlag(kZnFieldFlagLockText) && !on_selection) return;
  ZnObjectRef self;
  self.Set(this);
  const int32_t status = SendMessage(ZnNAME("dragStart"));
  if (self.Get() == nullptr) return;
  Zndragsource.Set(this);
  // The drag now carries the selection: the release places no caret.
  SetStateBits(false, kZnFieldStatePressOnSelection);
  // A script that handled "dragStart" has decided about the drag itself, so its choice is not
  // overwritten with the selection.
  if (status == kZnExecStatusNormal || !on_selection) return;
  // The selected text may be moved or copied; nothing when it could not go.
  if (PutSelectionOnDragboard()) {
    Znallowabledragactions = kZnDragActionMove | kZnDragActionCopy;
  } else {
    Znallowabledragactions = kZnDragActionNone;
    ZnExecDropPendingError();
  }
}

void ZnField::MouseRelease() {
  DropTextCursor();
  SetStateBits(false, kStateSelecting | kZnControlStateHScrollbarGrab | kZnControlStateVScrollbarGrab);
  ClearClickFlags();
  // Takes the pressed marks off the link without marking it visited and without "linkClicked".
  ReleaseLink(false);
  ZnControl::MouseRelease();
}
