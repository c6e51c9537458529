// The keys of an open field: "rawKeyDown" and "returnInField" or
// "enterInField" first, then the key tables that map a key and its
// modifiers to an edit function (the standard table, or the alternative
// one while "emacskeybindings" is on), and the functions: typing,
// deleting, return, undo, cut, copy, paste, tab, caret movement with and
// without shift, select all and the wheel's scrolling. A locked field
// answers only select all, help, tab, movement and scrolling.
#include <algorithm>
#include <cstdio>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "objects/undo_list.h"

namespace {

// Turns a key press into an edit, a caret movement, a scroll or a focus change. KeyDown lets
// scripts and the base object take the key first, asks ZnFieldKeyFunction for a function code,
// filters that code for locked fields and dispatches it. Caret movement either aims at a point,
// which MoveCaretToPoint resolves to a paragraph and offset, or steps within the focused paragraph
// and crosses to its neighbour; list fields go through MoveListFocus instead. These paths share
// focused_ and focused_top_, which have to change together because later geometry adds one to
// positions measured in the other. Movement with shift also keeps extend_anchor_ and extend_caret_
// from one key to the next.
constexpr uint32_t kKeyHome = 0xFF50;
// The four arrow values must stay contiguous, because KeyDown recognises an arrow by the range
// from kKeyLeft to kKeyDown.
constexpr uint32_t kKeyLeft = 0xFF51;
constexpr uint32_t kKeyUp = 0xFF52;
constexpr uint32_t kKeyRight = 0xFF53;
constexpr uint32_t kKeyDown = 0xFF54;
constexpr uint32_t kKeyPrior = 0xFF55;
constexpr uint32_t kKeyNext = 0xFF56;
constexpr uint32_t kKeyEnd = 0xFF57;
constexpr uint32_t kKeySelect = 0xFF60;
constexpr uint32_t kKeyInsert = 0xFF63;
constexpr uint32_t kKeyBackSpace = 0xFF08;
constexpr uint32_t kKeyDelete = 0xFFFF;
constexpr uint32_t kKeyTab = 0xFF09;
constexpr uint32_t kKeyKeypadTab = 0xFF89;
constexpr uint32_t kKeyReturn = 0xFF0D;
constexpr uint32_t kKeyEnter = 0xFF8D;
constexpr uint32_t kKeyEscape = 0xFF1B;
// The wheel values must stay contiguous as well, with down first and left last, for the range test
// in IsWheelKey.
constexpr uint32_t kKeyWheelDown = 0xFF1C;
constexpr uint32_t kKeyWheelUp = 0xFF1D;
constexpr uint32_t kKeyWheelRight = 0xFF1E;
constexpr uint32_t kKeyWheelLeft = 0xFF1F;
constexpr uint32_t kKeyOsfCopy = 0x1004FF02;
constexpr uint32_t kKeyOsfCut = 0x1004FF03;
constexpr uint32_t kKeyOsfPaste = 0x1004FF04;
constexpr uint32_t kKeyOsfUndo = 0x1004FF65;
constexpr uint32_t kKeyOsfHelp = 0x1004FF6A;
// Shift holds the lowest bit so that halving the modifiers drops it and leaves command and option
// as a table index.
constexpr uint16_t kShift = 0x01, kCommand = 0x02, kOption = 0x04;
constexpr uint32_t kPropertyHilitedLine = 580;

// One key with its function codes for both tables. A code of 0 means the key has no function
// there, which lets KeyDown treat it as typing. Letter rows are written in lower case because the
// lookup folds capitals before comparing.
struct KeyRow {
  uint32_t key;
  uint8_t standard[4];
  uint8_t alternative[4];
  bool in_standard;
  bool in_alternative;
};

// Entries per modifier index: none, command, option, both.
constexpr KeyRow kKeyRows[] = {
    {kKeyHome, {39, 42, 42, 17}, {37, 17, 37, 17}, true, true},
    {kKeyLeft, {23, 25, 23, 20}, {23, 25, 23, 20}, true, true},
    {kKeyUp, {33, 42, 33, 20}, {33, 20, 33, 20}, true, true},
    {kKeyRight, {28, 30, 28, 19}, {28, 30, 28, 19}, true, true},
    {kKeyDown, {34, 46, 34, 19}, {34, 19, 34, 19}, true, true},
    {kKeyPrior, {35, 35, 35, 35}, {35, 35, 35, 35}, true, true},
    {kKeyNext, {36, 36, 36, 36}, {36, 36, 36, 36}, true, true},
    {kKeySelect, {38, 18, 38, 18}, {38, 18, 38, 18}, true, true},
    {kKeyEnd, {43, 46, 46, 18}, {38, 18, 38, 18}, true, true},
    {kKeyBackSpace, {1, 3, 11, 0}, {1, 3, 11, 0}, true, true},
    {kKeyDelete, {4, 5, 11, 0}, {1, 3, 11, 0}, true, true},
    {kKeyInsert, {0, 14, 0, 0}, {0, 14, 0, 0}, true, true},
    {kKeyTab, {16, 16, 16, 16}, {16, 16, 16, 16}, true, true},
    {kKeyKeypadTab, {0, 0, 0, 0}, {16, 16, 16, 16}, false, true},
    {kKeyReturn, {21, 19, 21, 19}, {21, 19, 21, 19}, true, true},
    {kKeyEnter, {21, 19, 21, 19}, {21, 19, 21, 19}, true, true},
    {'a', {0, 58, 0, 0}, {0, 39, 40, 27}, true, true},
    {'b', {0, 0, 0, 0}, {0, 23, 0, 25}, false, true},
    {'c', {0, 14, 0, 0}, {0, 0, 0, 0}, true, false},
    {'d', {0, 0, 0, 0}, {0, 4, 5, 0}, false, true},
    {'e', {0, 0, 0, 0}, {0, 43, 44, 32}, false, true},
    {'f', {0, 0, 0, 0}, {0, 28, 0, 30}, false, true},
    {'h', {0, 0, 0, 0}, {0, 1, 0, 3}, false, true},
    {'k', {0, 0, 0, 0}, {0, 13, 0, 0}, false, true},
    {'l', {0, 0, 0, 0}, {0, 47, 0, 0}, false, true},
    {'n', {0, 0, 0, 0}, {0, 34, 0, 34}, false, true},
    {'p', {0, 0, 0, 0}, {0, 33, 0, 33}, false, true},
    {'v', {0, 15, 0, 0}, {0, 36, 35, 42}, true, true},
    {'x', {0, 12, 0, 0}, {0, 0, 0, 0}, true, false},
    {'y', {0, 0, 0, 0}, {0, 15, 0, 0}, false, true},
    {'z', {0, 11, 0, 0}, {0, 0, 0, 0}, true, false},
    {'[', {0, 0, 0, 0}, {0, 39, 27, 42}, false, true},
    {']', {0, 0, 0, 0}, {0, 43, 32, 46}, false, true},
    {kKeyOsfHelp, {10, 10, 10, 10}, {10, 10, 10, 10}, true, true},
    {kKeyOsfCopy, {14, 14, 14, 14}, {14, 14, 14, 14}, true, true},
    {kKeyOsfCut, {12, 12, 12, 12}, {12, 12, 12, 12}, true, true},
    {kKeyOsfPaste, {15, 15, 15, 15}, {15, 15, 15, 15}, true, true},
    {kKeyOsfUndo, {11, 11, 11, 11}, {11, 11, 11, 11}, true, true},
    {kKeyWheelUp, {49, 0, 0, 0}, {49, 0, 0, 0}, true, true},
    {kKeyWheelDown, {50, 0, 0, 0}, {50, 0, 0, 0}, true, true},
    {kKeyWheelRight, {51, 0, 0, 0}, {51, 0, 0, 0}, true, true},
    {kKeyWheelLeft, {52, 0, 0, 0}, {52, 0, 0, 0}, true, true},
};

bool IsWheelKey(uint32_t key) { return key >= kKeyWheelDown && key <= kKeyWheelLeft; }

// Only a normal end counts as handled; an error does not, so a caller that must stop on errors has
// to test for them itself, as KeyDown does.
bool Handled(int32_t status) { return status == kZnExecStatusNormal; }

// Sends the number as decimal text. Sixteen bytes hold the ten digits of the largest 32-bit value
// and the terminator, and the string created here is released once the message returns.
bool SendNumber(ZnObject& object, const char* message, uint32_t number) {
  char text[16];
  std::snprintf(text, sizeof text, "%u", number);
  ZnStringRef value = nullptr;
  if (!ZnStringCreateWithCString(text, &value)) return false;
  const bool handled = Handled(object.SendMessageWithValue(ZnNAME(message), value));
  ZnValueRelease(value);
  return handled;
}

// The codes that work in a locked field too.
bool WorksWhenLocked(uint32_t code) {
  // Code 0 is outside these ranges, so typed text is refused too, as are the deletions 1 to 9,
  // undo, cut, paste and the return codes 21 and 22.
  return code == 10 || (code >= 16 && code <= 20) || (code >= 23 && code <= 58);
}

ZnCard* CardOf(ZnField& field) {
  ZnStack* stack = ZnStack::From(field.GetStackObject());
  return stack != nullptr ? ZnCard::From(stack->GetCurrentCard()) : nullptr;
}

}  // namespace

// Shift is ignored except with Insert, which becomes paste before the table is read. Shift,
// command and 'Z' give modifiers 3, index 3 / 2 = 1 and the lower case row, so the standard table
// answers 11, the undo code.
uint32_t ZnFieldKeyFunction(uint32_t key, uint16_t modifiers, bool alternative) {
  if (key == kKeyInsert && (modifiers & kShift) != 0) return 15;
  // Letters are found by their lower case.
  if (key >= 'A' && key <= 'Z') key += 'a' - 'A';
  // The remainder keeps the index within the four columns even when higher modifier bits are set.
  const uint32_t index = (modifiers / 2) % 4;
  for (const KeyRow& row : kKeyRows) {
    if (row.key != key) continue;
    if (alternative ? !row.in_alternative : !row.in_standard) return 0;
    return alternative ? row.alternative[index] : row.standard[index];
  }
  return 0;
}

// True means the key is used up, even where nothing visible happened; false leaves it to the
// caller. The field is held through an object reference because a script run by any of the
// messages may delete it, and true is returned at once when that has happened.
bool ZnField::KeyDown(ZnStringRef text, uint32_t key) {
  if ((GetState() & 0x2) != 0) return false;
  ZnObjectRef self;
  self.Set(this);
  // These three keys bypass the ZnObject::KeyDown call further down, so their "rawKeyDown" has to
  // be sent here.
  if (key == kKeyReturn || key == kKeyEnter || key == kKeyTab) {
    if (SendNumber(*this, "rawKeyDown", key)) return true;
    if (self.Get() == nullptr) return true;
  }
  if (key == kKeyReturn || key == kKeyEnter) {
    const int32_t status = SendMessage(ZnNAME(key == kKeyReturn ? "returnInField" : "enterInField"));
    // An error in the handler also ends the key, so a failing script does not insert a return.
    // Only an unhandled message goes on to the tables.
    if (Handled(status) || status == kZnExecStatusError || self.Get() == nullptr) return true;
  } else if (key >= kKeyLeft && key <= kKeyDown && !Zntextarrows) {
    // With Zntextarrows off the arrows belong to the base object alone, and the caret stays put
    // whatever it answers.
    return ZnObject::KeyDown(text, key);
  } else if (key != kKeyTab) {
    if (ZnObject::KeyDown(text, key)) return true;
    if (self.Get() == nullptr) return true;
  }
  // The wheel may scroll a field that has no focus. Other keys need this field to be the focused
  // one with a paragraph for the caret, unless it is a list or its state says it takes keys.
  if (!IsWheelKey(key)) {
    const bool keys_without_focus =
        (GetState() & kZnFieldStateTakesKeys) != 0 || HasFlag(kZnFieldFlagListBehavior);
    if (!keys_without_focus && (Znfocusedfield.Get() != this || focused_ == nullptr)) return false;
  }
  const uint16_t modifiers = Znmodifiers;
  const uint32_t code = ZnFieldKeyFunction(key, modifiers, Znemacskeybindings);
  const bool has_text = text != nullptr && !ZnStringIsEmpty(text);
  if (code == 0 && !has_text) return false;
  // Text that arrives with command or option but without a function is not typed; the caller gets
  // the key back.
  if (code == 0 && (modifiers & (kCommand | kOption)) != 0) return false;
  if (key == kKeyEscape) return false;
  // Composition ends before any function runs, with its text kept, so that edits and movements do
  // not work on a range still being composed.
  if (Zncomposition.composing) StopComposition(false, true);
  const bool locked = HasFlag(kZnFieldFlagLockText);
  // A refused key still answers true, so it goes no further than the locked field.
  if (locked && !WorksWhenLocked(code)) return true;
  switch (code) {
    case 0:
      InsertText(text);
      break;
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
      DeleteByFunction(code);
      break;
    case 10:
      SendMessage(ZnNAME("help"));
      break;
    case 11:
      if (ZnUndoList* list = ZnUndoList::Get()) list->Undo();
      break;
    case 12:
      CutSelection();
      break;
    case 13:
      break;
    case 14:
      CopySelection();
      break;
    case 15:
      PasteClipboard();
      break;
    case 16:
      DoTab(text);
      break;
    case 17:
    case 19:
      if (ZnCard* card = CardOf(*this)) card->FocusNext(code == 17 ? 1 : 0);
      break;
    case 18:
    case 20:
      if (ZnCard* card = CardOf(*this)) card->FocusPrevious(code == 18 ? 1 : 0);
      break;
    case 21:
    case 22:
      DoReturn(code);
      break;
    case 47:
      CenterCaretLine();
      break;
    case 58:
      SelectAllText();
      break;
    default:
      // Codes 49 to 56 scroll and leave the caret where it is; what remains here, such as 23 to
      // 46, moves it.
      if (code >= 49 && code <= 56) ScrollByFunction(code);
      else MoveCaretByFunction(code);
      break;
  }
  return true;
}

// A script's "tabKey" handler comes first. Otherwise an unlocked field with tab stops of its own
// takes a tab character, and all other fields pass the focus on, backwards with shift.
void ZnField::DoTab(ZnStringRef text) {
  if (Handled(SendMessageWithValue(ZnNAME("tabKey"), text != nullptr ? text : ZnSTR("\t")))) return;
  uint16_t count = 0;
  if (GetOwnTabStops(&count) != nullptr && count > 0 && !HasFlag(kZnFieldFlagLockText)) {
    InsertText(ZnSTR("\t"));
    return;
  }
  ZnCard* card = CardOf(*this);
  if (card == nullptr) return;
  if ((Znmodifiers & kShift) != 0) card->FocusPrevious(0);
  else card->FocusNext(0);
}

// The wheel codes 49 to 52 move by 15 percent of the visible size: with 200 visible, code 50 gives
// 200 * 1 * 15 / 100 = 30 and code 49 gives -30. The codes from 53 on move vertically to an end or
// by a page.
void ZnField::ScrollByFunction(uint32_t code) {
  bool vertical = true;
  int32_t delta = 0;
  if (code >= 49 && code <= 52) {
    if ((code <= 50 && !HasFlag(kZnControlFlagVScrollbar)) || (code >= 51 && !HasFlag(kZnControlFlagHScrollbar)))
      return;
    const int32_t direction = code == 50 || code == 51 ? 1 : -1;
    vertical = code <= 50;
    if ((Znmodifiers & kShift) != 0) vertical = !vertical;
    const int32_t size = vertical ? GetVisibleHeight() : GetVisibleWidth();
    delta = size * direction * 15 / 100;
  } else {
    // A page is one line short of the visible height, so a line of the old view stays in sight.
    // The deltas need not be exact, since VScroll clamps the result.
    const int32_t page = GetVisibleHeight() - GetEffectiveTextHeight();
    switch (code) {
      case 53: delta = -vscroll_; break;
      case 54: delta = -page; break;
      case 55: delta = text_height_ - vscroll_; break;
      case 56: delta = page; break;
      default: break;
    }
  }
  if (vertical) VScroll(delta, true);
  else HScroll(delta, true);
  UpdateScrollbars(true);
  // The offset is read back after clamping rather than computed from delta; clamping keeps it at
  // zero or above, so the unsigned cast preserves it.
  SendNumber(*this, "scrollbarDrag", static_cast<uint32_t>(vertical ? vscroll_ : hscroll_));
}

void ZnField::CenterCaretLine() {
  if (focused_ == nullptr) return;
  const ZnTextRect caret = focused_->GetCaretRect(-1, fixed_height_, false, 0);
  const int32_t visible = GetVisibleHeight();
  // VScroll takes a distance, not a position. With caret.y 10, focused_top_ 190 and 100 visible,
  // the delta is 200 - 50 = 150, which brings the line to 50 unless clamping stops it earlier.
  VScroll(caret.y + focused_top_ - (visible == 0 ? 0 : visible / 2), true);
  UpdateScrollbars(true);
}

void ZnField::SelectAllText() {
  if (view_ == nullptr) return;
  HideCaret();
  SelectUnits(0, GetTextLength(view_) - 1);
  // The anchor goes to the start of the text, so a shift movement that follows still selects from
  // there.
  extend_anchor_ = 0;
  RedrawAll();
  ShowCaret(false, true);
  NotePropertyChanged(kPropertyHilitedLine);
  SendMessage(ZnNAME("selectionChanged"));
}

void ZnField::MoveCaretByFunction(uint32_t code) {
  if (focused_ == nullptr || view_ == nullptr) return;
  HideCaret();
  if (HasFlag(kZnFieldFlagListBehavior)) {
    MoveListFocus(code);
    return;
  }
  const bool shift = (Znmodifiers & kShift) != 0;
  int32_t start = 0, end = 0;
  GetSelectionRange(false, &start, &end, true, false);
  const bool selected = start != end;
  if (shift) {
    // A new extension starts at the caret when none is under way or the old selection has
    // collapsed.
    if (extend_anchor_ < 0 || !selected) {
      extend_anchor_ = GetCaretOffset();
      extend_caret_ = extend_anchor_;
    }
    // Movement resumes from the moving end, not from whichever edge the selection left the caret
    // at. With anchor 10 and moving end 8, another step left reaches 7 and selects 7 to 10.
    PlaceCaretAtOffset(extend_caret_);
  } else {
    extend_anchor_ = -1;
    // Without shift, left and right only collapse the selection to the matching edge and take no
    // further step.
    if (selected && (code == kZnEditCharLeft || code == kZnEditCharRight)) {
      PlaceCaretAtOffset(code == kZnEditCharLeft ? start : end);
      RedrawAll();
      ShowCaret(true, true);
      NotePropertyChanged(kPropertyHilitedLine);
      SendMessage(ZnNAME("selectionChanged"));
      return;
    }
    if (selected) {
      PlaceCaretAtOffset(GetCaretOffset());
      RedrawAll();
    }
  }
  switch (code) {
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 38:
    case 43:
    case 42:
    case 46: {
      const ZnTextRect caret = focused_->GetCaretRect(-1, fixed_height_, false, 0);
      const int32_t line = GetEffectiveTextHeight();
      // Vertical moves aim at the remembered x rather than the caret's own, so the column survives
      // a pass through shorter lines.
      int32_t x = Zncaret.remembered_x, y = caret.y;
      switch (code) {
        // Four units past the caret's edge land in the neighbouring line: a caret at y 20 with
        // height 12 aims at 16 for up and 36 for down.
        case 33: y = caret.y - 4; break;
        case 34: y = caret.y + caret.height + 4; break;
        case 35: y = caret.y + line - GetVisibleHeight(); break;
        case 36: y = caret.y + GetVisibleHeight() - line; break;
        case 37:
        case 39: x = std::min<int32_t>(first_indent_, 0) - hscroll_; break;
        case 38:
        case 43: x = first_indent_ + text_width_ + GetLeftMargin() + GetRect().width; break;
        case 42:
          x = -(hscroll_ + GetRect().width);
          // Subtracting focused_top_ cancels the one added in the call below, leaving a point
          // above the whole text, where MoveCaretToPoint picks offset 0 of the first paragraph.
          y = -(vscroll_ + GetRect().height) - focused_top_;
          break;
        case 46:
          x = text_width_ + GetLeftMargin();
          // This ends at or below the bottom of the last paragraph, where MoveCaretToPoint picks
          // that paragraph's length.
          y = text_height_ + GetTopMargin() - focused_top_;
          break;
        default: break;
      }
      // From the paragraph's own point to card coordinates.
      MoveCaretToPoint(GetContentOriginX() + x, GetContentOriginY() + focused_top_ + y);
      break;
    }
    default: {
      // A paragraph moves the caret only within itself; the answers listed below ask for the rest
      // of the move in a neighbour. For 24 and 29 arriving at the neighbour's near end completes
      // the step, while the other answers are run again there.
      uint32_t answer = focused_->MoveCaret(code, false);
      // The paragraphs form a ring starting at view_, so this test keeps the caret from wrapping
      // from the first paragraph to the last; the forward branch guards the other end.
      if ((answer == 24 || answer == 26 || answer == 27 || answer == 40) && focused_ != view_) {
        ZnParagraph* previous = focused_->PrevParagraph();
        previous->SetCaret(previous->GetLength());
        focused_ = previous;
        if (answer != 24) focused_->MoveCaret(answer, false);
      } else if ((answer == 29 || answer == 31 || answer == 32 || answer == 44) && focused_->NextParagraph() != view_) {
        ZnParagraph* next = focused_->NextParagraph();
        next->SetCaret(0);
        focused_ = next;
        if (answer != 29) focused_->MoveCaret(answer, false);
      }
      const int32_t caret = focused_->GetCaret();
      focused_->SetMarks(caret, caret, caret);
      // The paragraph may have changed, so its top is found again before anything uses it for
      // geometry.
      focused_top_ = GetParagraphTop(focused_);
      break;
    }
  }
  if (shift) {
    extend_caret_ = GetCaretOffset();
    // The anchor may lie on either side of the moving end, so the two are put in order first.
    SelectUnits(std::min(extend_anchor_, extend_caret_), std::max(extend_anchor_, extend_caret_));
    RedrawAll();
  }
  ShowCaret(true, code != 33 && code != 34);
  NotePropertyChanged(kPropertyHilitedLine);
  SendMessage(ZnNAME("selectionChanged"));
}

void ZnField::MoveCaretToPoint(int32_t x, int32_t y) {
  // The paragraph holding y from the top of the text, and the point in it.
  const int32_t content_x = x - GetContentOriginX();
  int32_t content_y = y - GetContentOriginY();
  // The search starts at the first visible paragraph, whose top is already known, and falls back
  // to the start of the text.
  ZnParagraph* paragraph = first_visible_ != nullptr ? first_visible_ : view_;
  int32_t top = first_visible_ != nullptr ? first_visible_top_ : GetTopMargin() - vscroll_;
  // Back over paragraphs above the first visible one.
  while (content_y < top && paragraph != view_) {
    paragraph = paragraph->PrevParagraph();
    top -= static_cast<int32_t>(paragraph->GetHeight(fixed_height_));
  }
  for (;;) {
    const int32_t height = static_cast<int32_t>(paragraph->GetHeight(fixed_height_));
    if (content_y < top + height || paragraph->NextParagraph() == view_) break;
    top += height;
    paragraph = paragraph->NextParagraph();
  }
  int32_t start = 0, end = 0;
  // The bound is at least 0 even for a paragraph of no height, since std::clamp requires its
  // limits in order.
  const int32_t inside_y = std::clamp(content_y - top, 0, std::max<int32_t>(paragraph->GetHeight(fixed_height_), 1) - 1);
  paragraph->LocateAtPoint(content_x, inside_y, fixed_height_, false, false, &start, &end);
  // Outside the text the column found by x is overridden: above gives the paragraph's start, below
  // its end. In a last paragraph at top 0 with height 30, y 45 is looked up at 29 but ends at the
  // paragraph's length.
  if (content_y < top) start = 0;
  if (content_y >= top + static_cast<int32_t>(paragraph->GetHeight(fixed_height_))) start = paragraph->GetLength();
  paragraph->SetCaret(start);
  paragraph->SetMarks(start, start, start);
  focused_ = paragraph;
  focused_top_ = top;
}

void ZnField::MoveListFocus(uint32_t code) {
  // The lines of a list move by whole paragraphs; a page moves to the line
  // a visible height less one line away from the focused one.
  ZnParagraph* target = focused_;
  switch (code) {
    case 35:
    case 36: {
      const int32_t line = GetEffectiveTextHeight();
      const int32_t page = GetVisibleHeight() - line;
      MoveCaretToPoint(GetContentOriginX(), GetContentOriginY() + focused_top_ + (code == 35 ? -page : page));
      // MoveCaretToPoint has already replaced focused_, and that paragraph becomes the one to
      // select.
      target = focused_;
      break;
    }
    case 23:
    case 33:
      if (focused_ != view_) target = focused_->PrevParagraph();
      break;
    case 28:
    case 34:
      if (focused_->NextParagraph() != view_) target = focused_->NextParagraph();
      break;
    case 37:
      target = view_;
      break;
    case 38:
      // In a ring the paragraph before the first is the last.
      target = view_->PrevParagraph();
      break;
    default:
      return;
  }
  // All lines are cleared before one is set, so a movement leaves a single line selected even if
  // several were before.
  ZnParagraphRingEach(view_, [](ZnParagraph* each) { each->SetWholeSelected(false); });
  target->SetWholeSelected(true);
  focused_ = selection_start_ = selection_end_ = target;
  focused_top_ = selection_start_top_ = GetParagraphTop(target);
  RedrawAll();
  ShowCaret(true, false);
  NotePropertyChanged(kPropertyHilitedLine);
  SendMessage(ZnNAME("selectionChanged"));
}
