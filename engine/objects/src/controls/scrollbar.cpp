// The scrollbar control: construction, the values and their one road
// (Update), the thumb's extent along the bar, tracking a press (arrows, page
// areas with auto-repeat, the thumb), the keys that step, and opening.
#include "objects/looks.h"
#include "objects/scrollbar.h"

#include <cmath>
#include <new>

#include "engine/engine_globals.h"
#include "engine/number_format.h"
#include "engine/number_parse.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// One scrollbar is tracked at a time: what the press does, and the thumb's
// value when the thumb was pressed.
uint16_t g_tracking_mode = kZnScrollbarTrackNone;
double g_drag_origin = 0;

constexpr uint32_t kToolBrowse = 1;
constexpr uint32_t kToolHelp = 10;
constexpr uint32_t kToolPointer = 16;
constexpr uint32_t kToolScrollbar = 21;
constexpr int32_t kScaleThumb = 30;
constexpr int32_t kMinimumThumb = 8;
constexpr int32_t kFixedThumb = 17;

int32_t Trunc(double value) { return static_cast<int32_t>(value); }

ZnStringRef RetainOrNull(ZnStringRef text) {
  return text != nullptr ? static_cast<ZnStringRef>(ZnValueRetain(text)) : nullptr;
}

// Lets the auto-repeat notice a release that never reached MouseUp. Without a screen it reports no
// button down, which ends the press as well.
bool AnyMouseButtonDown() {
  if (Znscreen == nullptr) return false;
  bool aborted = false;
  for (uint16_t button = 1; button <= 3; ++button)
    if (Znscreen->GetMouseButtonState(button, &aborted)) return true;
  return false;
}

}  // namespace

ZnScrollbar::ZnScrollbar() {
  ZnRectangle rect = GetRect();
  rect.width = rect.height = kZnControlScrollbarWidth;
  SetRect(rect);
  // Set after the square rectangle is in place, because UpdateOrientation does not choose
  // horizontal for equal sides.
  SetFlagBits(true, uint32_t{kZnObjectFlagTraversalOn} | kZnScrollbarFlagHorizontal);
}

// The two range texts are retained for the copy, since each bar releases its own pair when
// destroyed.
ZnScrollbar::ZnScrollbar(const ZnScrollbar& source)
    : ZnControl(source),
      thumb_(source.thumb_),
      thumb_size_(source.thumb_size_),
      line_increment_(source.line_increment_),
      page_increment_(source.page_increment_),
      slider_thickness_(source.slider_thickness_),
      format_width_(source.format_width_),
      format_trailing_(source.format_trailing_),
      format_forced_(source.format_forced_),
      start_text_(RetainOrNull(source.start_text_)),
      end_text_(RetainOrNull(source.end_text_)),
      start_value_(source.start_value_),
      end_value_(source.end_value_) {}

ZnScrollbar::~ZnScrollbar() {
  if (ZnControl* owner = GetOwner()) owner->DetachScrollbar(this);
  ZnValueRelease(start_text_);
  ZnValueRelease(end_text_);
}

ZnScrollbar* ZnScrollbar::From(ZnObjectBase* object) {
  return object != nullptr && object->GetType() == kZnObjectTypeScrollbar ? static_cast<ZnScrollbar*>(object)
                                                                          : nullptr;
}

bool ZnScrollbar::VisitSelf(ZnObjectVisitor& visitor) { return visitor.OnScrollbar(this); }

ZnControl* ZnScrollbar::Clone(bool attach, uint32_t placement, bool invisible) {
  auto* copy = new (std::nothrow) ZnScrollbar(*this);
  if (copy != nullptr && attach) copy->PlaceNewControl(placement, invisible);
  return copy;
}

// A theme set on the control wins. Zero means none was set, and then the kind of bar decides, with
// scale tested before progress.
uint32_t ZnScrollbar::GetTheme() const {
  if (GetThemeSetting() != 0) return GetThemeSetting();
  if (IsScale()) return 18;
  if (IsProgress()) return 15;
  return 17;
}

uint16_t ZnScrollbar::GetTrackingMode() { return g_tracking_mode; }

// ---- Values ------------------------------------------------------------------------------

void ZnScrollbar::Update(double value, ZnNameRef message) {
  // Clamps the value, stores it, redraws, sends the message and syncs the owner, in that order.
  // The value is the thumb's leading edge, so a plain bar must leave room for the thumb: with a
  // range of 0 to 100 and a thumb size of 20, a request for 95 becomes 80. In a range running from
  // 100 down to 0, a request for 5 becomes 20.
  const double old = thumb_;
  const double span = std::fabs(end_value_ - start_value_);
  // The cap is stored, not just used for this call: a size of 150 over a range of 100 stays 100
  // afterwards. The thumb then fills the range, and the value can only be the start.
  if (thumb_size_ > span) thumb_size_ = span;
  const double t = IsScale() || IsProgress() ? 0 : thumb_size_;
  if (end_value_ > start_value_) {
    if (value < start_value_) {
      value = start_value_;
    } else if (value + t > end_value_) {
      value = end_value_ - t;
    }
  } else {
    if (value > start_value_) {
      value = start_value_;
    } else if (value - t < end_value_) {
      value = end_value_ + t;
    }
  }
  thumb_ = value;
  const bool changed = thumb_ != old;
  constexpr uint32_t kPropertyThumbPosition = 539;
  if (changed) NotePropertyChanged(kPropertyThumbPosition);
  // A line step at a limit still sends its message although the value stays put, so a handler can
  // react to pressing an arrow at the end.
  const bool line_step = g_tracking_mode == kZnScrollbarTrackLineDec || g_tracking_mode == kZnScrollbarTrackLineInc;
  if (!changed && !line_step) return;
  // A closed or hidden bar keeps the new value, but sends no message and leaves its owner
  // unsynced.
  if (!IsOpen() || !IsVisible(true)) return;
  if (changed) RedrawAll();
  ZnStringRef text = nullptr;
  if (!ZnUtilFormatReal(thumb_, format_width_, format_trailing_, format_forced_, &text)) {
    ZnExecDropPendingError();
    return;
  }
  const int32_t status = SendMessageWithValue(message, text);
  // When nobody handles the specific message, the general scrollbarDrag is sent with the same
  // text. The name test prevents sending scrollbarDrag twice.
  if ((status == kZnExecStatusPass || status == kZnExecStatusNotHandled) &&
      !ZnNameIsEqualToCaseless(message, ZnNAME("scrollbarDrag")))
    SendMessageWithValue(ZnNAME("scrollbarDrag"), text);
  ZnValueRelease(text);
  if (ZnControl* owner = GetOwner()) owner->SyncScrollFromScrollbars();
}

// Stores the value as given, without the clamping, messages or owner sync of Update. Callers have
// to supply a value that fits the range.
void ZnScrollbar::SetThumbPosition(double value) {
  if (value == thumb_) return;
  thumb_ = value;
  RedrawAll();
}

// The page increment is set equal to the thumb size and the range begins at 0. Nothing is clamped
// or redrawn here, so that is left to the caller.
void ZnScrollbar::SetValues(double thumb, double thumb_size, double line_increment, double end) {
  thumb_ = thumb;
  thumb_size_ = page_increment_ = thumb_size;
  line_increment_ = line_increment;
  end_value_ = end;
  start_value_ = 0;
}

bool ZnScrollbar::SetRange(ZnStringRef start, ZnStringRef end) {
  // A missing or empty limit means the default range of 0 to 65535, with both texts dropped and
  // the range no longer marked as saved.
  if (start == nullptr || end == nullptr || ZnStringIsEmpty(start) || ZnStringIsEmpty(end)) {
    ZnValueRelease(start_text_);
    ZnValueRelease(end_text_);
    start_text_ = end_text_ = nullptr;
    start_value_ = 0;
    end_value_ = 65535;
    SetFlagBits(false, kZnScrollbarFlagRangeSaved);
    return true;
  }
  // Both texts are parsed before any field changes, so a bad second number returns false with the
  // old range whole.
  double start_value = 0;
  double end_value = 0;
  if (!ZnUtilStringToReal(start, &start_value) || !ZnUtilStringToReal(end, &end_value)) return false;
  ZnValueRelease(start_text_);
  ZnValueRelease(end_text_);
  start_text_ = RetainOrNull(start);
  end_text_ = RetainOrNull(end);
  start_value_ = start_value;
  end_value_ = end_value;
  SetFlagBits(true, kZnScrollbarFlagRangeSaved | kZnScrollbarFlagValuesSaved);
  return true;
}

void ZnScrollbar::SetIncrements(double line, double page) {
  line_increment_ = line;
  page_increment_ = page;
  SetFlagBits(true, kZnScrollbarFlagValuesSaved);
}

void ZnScrollbar::SetNumberFormat(uint16_t width, uint16_t trailing, uint16_t forced) {
  format_width_ = width;
  format_trailing_ = trailing;
  format_forced_ = forced;
  SetFlagBits(true, kZnScrollbarFlagRangeSaved);
}

// Keeps the space inside the border the same by growing or shrinking the bar's thin side around
// its centre. Going from 2 to 4 on a bar at x 100, 20 wide and 200 high, gives d = 2, so x becomes
// 98 and the width 24. The old width must be read before the raw setter replaces it.
void ZnScrollbar::SetBorderWidth(uint8_t width) {
  const int32_t d = int32_t{width} - GetBorderWidth();
  SetBorderWidthRaw(width);
  ZnRectangle rect = GetRect();
  if (rect.height >= rect.width) {
    rect.x = static_cast<int16_t>(rect.x - d);
    rect.width = static_cast<uint16_t>(rect.width + 2 * d);
  } else {
    rect.y = static_cast<int16_t>(rect.y - d);
    rect.height = static_cast<uint16_t>(rect.height + 2 * d);
  }
  SetRect(rect);
}

// ---- Geometry -------------------------------------------------------------------------------

void ZnScrollbar::UpdateOrientation() {
  const ZnRectangle& rect = GetRect();
  // The orientation bits are cleared first so that no earlier choice survives. A square bar does
  // not get the horizontal flag.
  SetFlagBits(false, kZnScrollbarFlagOrientation);
  if (rect.width > rect.height) SetFlagBits(true, kZnScrollbarFlagHorizontal);
}

void ZnScrollbar::ComputeSliderThickness() {
  // Orientation comes first, because it decides which side counts as the thickness.
  UpdateOrientation();
  const ZnRectangle& rect = GetRect();
  slider_thickness_ = IsVertical() ? rect.width : rect.height;
}

// Overridden so that orientation and thickness follow the new rectangle whenever it is set this
// way.
void ZnScrollbar::SetRectRaw(const ZnRectangle& rect) {
  ZnControl::SetRectRaw(rect);
  ComputeSliderThickness();
}

// Turns the rectangle into an origin and length along the bar plus a thickness across it, so that
// callers need not care about orientation. With inset, a shown border is taken off both sides; a
// side too small for it, such as 3 with a border of 2, becomes 0 instead of wrapping round.
void ZnScrollbar::BodyAlong(bool inset, int32_t* r_origin, int32_t* r_length, int32_t* r_thickness) const {
  ZnRectangle r = GetRect();
  if (inset && (GetFlags() & kZnObjectFlagShowBorder) != 0) {
    const int32_t border = GetBorderWidth();
    r.x = static_cast<int16_t>(r.x + border);
    r.y = static_cast<int16_t>(r.y + border);
    r.width = static_cast<uint16_t>(r.width > 2 * border ? r.width - 2 * border : 0);
    r.height = static_cast<uint16_t>(r.height > 2 * border ? r.height - 2 * border : 0);
  }
  if (IsVertical()) {
    *r_origin = r.y;
    *r_length = r.height;
    *r_thickness = r.width;
  } else {
    *r_origin = r.x;
    *r_length = r.width;
    *r_thickness = r.height;
  }
}

// Gives the thumb's first pixel and length along the bar for any value, not just the current one,
// which MouseMove uses to find the ends of the travel. A length of 0 means there is no thumb: a
// plain or progress bar has no thumb size, or is not longer than three times its thickness.
void ZnScrollbar::GetThumbExtent(double value, int32_t* r_start, int32_t* r_length) const {
  int32_t origin = 0, length = 0, thickness = 0;
  BodyAlong(true, &origin, &length, &thickness);
  *r_start = origin;
  *r_length = 0;
  const double e = end_value_ - start_value_;
  const bool elongated = length > 3 * thickness;
  if (!IsScale() && (thumb_size_ == 0 || !elongated)) return;
  if (IsScale()) {
    *r_length = kScaleThumb;
    *r_start = origin + (e == 0 ? 0 : Trunc((length - kScaleThumb) * (value - start_value_) / e));
    return;
  }
  if (Znproportionalthumbs) {
    // The track lies between the two arrows, each as long as the bar is thick. For a length of
    // 200, thickness 20, range 0 to 100 and thumb size 25, the track is 161; value 50 puts the
    // thumb at 20 + 80 = 100 with a length of 40.
    const int32_t track = length - 2 * thickness + 1;
    int32_t start = origin + thickness;
    if (e == 0 || thumb_size_ == std::fabs(e)) {
      *r_start = start;
      *r_length = track - 1;
      return;
    }
    start += Trunc(track * (value - start_value_) / e);
    int32_t height = Trunc(track * thumb_size_ / std::fabs(e));
    const int32_t minimum = Znlookandfeel == kLookMacintosh ? thickness : kMinimumThumb;
    // A thumb raised to the minimum is moved back in proportion to the value, or it would run over
    // the far arrow. In that same bar, thumb size 1 at value 99 gives start 179 and length 1; with
    // a minimum of 8 the start moves back 7 to 172, and the thumb ends at 180.
    if (height < minimum) {
      start -= Trunc((value + thumb_size_ - start_value_) * (minimum - height) / std::fabs(e));
      if (start < origin + thickness) start = origin + thickness;
      height = minimum;
    }
    *r_start = start;
    *r_length = height;
    return;
  }
  // The value can travel only the range less the thumb size, so that smaller range is spread over
  // the track. With length 200, thickness 20, range 100 and thumb size 20, value 80 gives 20 + 143
  // = 163, and the 17 pixel thumb ends at 180.
  const double e_prime = e < 0 ? e + thumb_size_ : e - thumb_size_;
  *r_length = kFixedThumb;
  *r_start = origin + thickness +
             (e_prime == 0 ? 0 : Trunc((length - 2 * thickness - kFixedThumb) * (value - start_value_) / e_prime));
}

int32_t ZnScrollbar::MouseAlong() const { return IsVertical() ? GetMouseY() : GetMouseX(); }

// ---- Opening ------------------------------------------------------------------------------------

void ZnScrollbar::Open() {
  // Must be read before the base Open, after which the bar counts as open.
  const bool first = !IsOpen();
  ZnControl::Open();
  if (first && !IsScale() && !IsProgress()) {
    // The raw setter leaves the rectangle alone. The lines below then grow a side of exactly 16 to
    // 20, which makes room for a 2 pixel border on both sides; other sizes are kept.
    SetBorderWidthRaw(2);
    ZnRectangle rect = GetRect();
    if (rect.width == 16) rect.width = 20;
    if (rect.height == 16) rect.height = 20;
    SetRect(rect);
  }
  ComputeSliderThickness();
}

// ---- Keys ------------------------------------------------------------------------------------------

bool ZnScrollbar::KeyDown(ZnStringRef text, uint32_t code) {
  // The script gets the key first, unless messages are off. If it handles the key, the bar does
  // not move.
  if ((GetState() & kZnObjectStateNoMessages) == 0 && ZnObject::KeyDown(text, code)) return true;
  const char* message = nullptr;
  double value = thumb_;
  switch (code) {
    case 0xFF50:
      value = 0;
      message = "scrollbarBeginning";
      break;
    case 0xFF51:
    case 0xFF52:
      value = thumb_ - line_increment_;
      message = "scrollbarLineDec";
      break;
    case 0xFF53:
    case 0xFF54:
      value = thumb_ + line_increment_;
      message = "scrollbarLineInc";
      break;
    case 0xFF55:
      value = thumb_ - page_increment_;
      message = "scrollbarPageDec";
      break;
    case 0xFF56:
      value = thumb_ + page_increment_;
      message = "scrollbarPageInc";
      break;
    case 0xFF57:
      // Update pulls this back by the thumb size: a range of 0 to 100 with a thumb size of 20 ends
      // at 80.
      value = end_value_;
      message = "scrollbarEnd";
      break;
    default:
      return false;
  }
  // Line keys report at the limits as the arrows do.
  const uint16_t saved = g_tracking_mode;
  if (code >= 0xFF51 && code <= 0xFF54) g_tracking_mode = code <= 0xFF52 ? kZnScrollbarTrackLineDec : kZnScrollbarTrackLineInc;
  Update(value, ZnNAME(message));
  // Restored so that a key pressed during a mouse press does not change what the auto-repeat is
  // doing.
  g_tracking_mode = saved;
  SendMessageWithValue(ZnNAME("mouseUp"), ZnSTR("1"));
  return true;
}

// ---- The mouse ----------------------------------------------------------------------------------

void ZnScrollbar::SendWithButton(const char* message, uint32_t button) {
  ZnStringRef text = nullptr;
  if (!ZnStringFormat(&text, "%u", button)) {
    ZnExecDropPendingError();
    return;
  }
  SendMessageWithValue(ZnNAME(message), text);
  ZnValueRelease(text);
}

bool ZnScrollbar::MouseDown(uint32_t button) {
  // The held bit marks a press in progress, so a second button is refused until MouseUp clears it.
  if ((GetState() & kZnScrollbarStateHeld) != 0) return false;
  SetStateBits(true, kZnScrollbarStateHeld);
  ZnStack* stack = ZnStack::From(GetStackObject());
  // An embedded bar, or one without a stack, scrolls whatever tool is chosen.
  const uint32_t tool = embedded_ || stack == nullptr ? kToolBrowse : stack->GetEffectiveTool(this);
  if (button == 3) {
    SendWithButton("mouseDown", 3);
    return true;
  }
  if (button == 2) {
    SendWithButton("mouseDown", 2);
    int32_t origin = 0, length = 0, thickness = 0;
    BodyAlong(false, &origin, &length, &thickness);
    // The middle button jumps the thumb so that its centre lands under the pointer, which is why
    // the start is shifted by half the thumb size. With length 200, thickness 20, range 0 to 100
    // and thumb size 20, the margin is 19 and the room 162; a press 100 along gives -10 + 100 * 81
    // / 162 = 40, and the thumb covers 40 to 60.
    double start = start_value_;
    int32_t margin = 15;
    if (!IsScale()) {
      if (Znproportionalthumbs) {
        margin = thickness - 1;
        start = end_value_ > start_value_ ? start_value_ - thumb_size_ / 2 : start_value_ + thumb_size_ / 2;
      } else {
        margin = 8;
      }
    }
    const int32_t room = length - 2 * margin;
    if (room > 0) Update(start + (end_value_ - start_value_) * (MouseAlong() - origin - margin) / room, ZnNAME("scrollbarDrag"));
    SetStateBits(true, kZnScrollbarStateDragging);
    // Taken after Update, so the drag starts from the clamped value and not from the raw pointer
    // position.
    g_drag_origin = thumb_;
    return true;
  }
  if (tool == kToolBrowse) {
    SendWithButton("mouseDown", 1);
    if (IsProgress()) return true;
    int32_t origin = 0, length = 0, thickness = 0;
    BodyAlong(false, &origin, &length, &thickness);
    // A scale has no arrows, so its end zones are empty and the whole length is page area or
    // thumb.
    const int32_t arrow = IsScale() ? 0 : thickness - 1;
    int32_t thumb_start = 0, thumb_length = 0;
    GetThumbExtent(thumb_, &thumb_start, &thumb_length);
    const int32_t at = MouseAlong();
    const bool shift = (Znmodifiers & 0x1) != 0;
    // The zones are tested from the near end: arrow, far arrow, area before the thumb, area after
    // it. What remains is the thumb itself, and only that starts a drag.
    if (at < origin + arrow) {
      g_tracking_mode = shift ? kZnScrollbarTrackBeginning : kZnScrollbarTrackLineDec;
    } else if (at >= origin + length - arrow) {
      g_tracking_mode = shift ? kZnScrollbarTrackEnd : kZnScrollbarTrackLineInc;
    } else if (at < thumb_start) {
      g_tracking_mode = kZnScrollbarTrackPageDec;
    } else if (at >= thumb_start + thumb_length) {
      g_tracking_mode = kZnScrollbarTrackPageInc;
    } else {
      SetStateBits(true, kZnScrollbarStateDragging);
      g_drag_origin = thumb_;
      return true;
    }
    if (g_tracking_mode == kZnScrollbarTrackBeginning) {
      Update(0, ZnNAME("scrollbarBeginning"));
    } else if (g_tracking_mode == kZnScrollbarTrackEnd) {
      Update(end_value_, ZnNAME("scrollbarEnd"));
    } else {
      // Called directly for the first step, which also queues the repeat. Jumps to either end
      // above do not repeat.
      DeliverPendingMessage(ZnNAME("internal"), nullptr);
    }
    return true;
  }
  if (tool == kToolHelp) return true;
  if (tool == kToolPointer || tool == kToolScrollbar) return ZnControl::MouseDown(button);
  // No other tool uses this press, so the held bit is given back; left set, it would block the
  // next MouseDown.
  SetStateBits(false, kZnScrollbarStateHeld);
  return false;
}

void ZnScrollbar::EndDrag() {
  SetStateBits(false, kZnScrollbarStateDragging);
  // The thumb can be painted in a darker shade while dragged, so it has to be redrawn once the bit
  // is cleared.
  RedrawAll();
}

bool ZnScrollbar::MouseUp(uint32_t button, uint32_t release) {
  // A release without a press taken by this bar is refused.
  if ((GetState() & kZnScrollbarStateHeld) == 0) return false;
  SetStateBits(false, kZnScrollbarStateHeld);
  ZnStack* stack = ZnStack::From(GetStackObject());
  const uint32_t tool = embedded_ || stack == nullptr ? kToolBrowse : stack->GetEffectiveTool(this);
  const ZnRectangle& rect = GetRect();
  const bool inside = GetMouseX() >= rect.x && GetMouseX() < rect.x + rect.width && GetMouseY() >= rect.y &&
                      GetMouseY() < rect.y + rect.height;
  // The script sees mouseUp only for an ordinary release inside the bar; a forced release or one
  // outside gives mouseRelease.
  const char* message = release != 0 || !inside ? "mouseRelease" : "mouseUp";
  if (button == 1 && tool == kToolBrowse) {
    if ((GetState() & kZnScrollbarStateDragging) != 0) {
      EndDrag();
    } else {
      // This also stops the auto-repeat: a tick already queued finds no mode and queues no further
      // one.
      g_tracking_mode = kZnScrollbarTrackNone;
      RedrawAll();
    }
    SendWithButton(message, 1);
    return true;
  }
  if (button == 2 || button == 3) {
    if (button == 2 && (GetState() & kZnScrollbarStateDragging) != 0) EndDrag();
    SendWithButton(message, button);
    return true;
  }
  if (tool == kToolHelp) {
    SendHelpMessage();
    return true;
  }
  return ZnControl::MouseUp(button, release);
}

bool ZnScrollbar::MouseDoubleDown(uint32_t button) {
  // The second click of a quick pair counts as a full press, so rapid clicks on an arrow step once
  // each.
  if (button == 1) return MouseDown(button);
  return ZnControl::MouseDoubleDown(button);
}

bool ZnScrollbar::MouseDoubleUp(uint32_t button) {
  if (button == 1) return MouseUp(button, 0);
  return ZnControl::MouseDoubleUp(button);
}

bool ZnScrollbar::MouseMove(int32_t x, int32_t y) {
  const int32_t press = MouseAlong();
  // An empty range has nothing to drag over. While a drag runs, the base MouseMove is not called,
  // and later moves rely on the stored position still being that of the press.
  if ((GetState() & kZnScrollbarStateDragging) == 0 || start_value_ == end_value_) return ZnControl::MouseMove(x, y);
  // The stored mouse position is the press: the drag measures from it.
  const double span = std::fabs(end_value_ - start_value_);
  const double t = IsScale() ? 0 : (thumb_size_ < span ? thumb_size_ : span);
  const bool ascending = end_value_ > start_value_;
  // Extent a is the thumb when pressed, b at the start of the range and c at the last reachable
  // value. With length 200, thickness 20, range 0 to 100, thumb size 25 and proportional thumbs, a
  // press at value 50 gives a = 100, b = 20 and c = 140, each 40 long, so the travel is 120.
  // Moving 12 pixels puts the centre at 132, 92 past the low end of 40, and the value becomes 75 *
  // 92 / 120 = 57.5.
  int32_t a_start = 0, a_length = 0, b_start = 0, b_length = 0, c_start = 0, c_length = 0;
  GetThumbExtent(g_drag_origin, &a_start, &a_length);
  GetThumbExtent(start_value_, &b_start, &b_length);
  GetThumbExtent(ascending ? end_value_ - t : end_value_ + t, &c_start, &c_length);
  const int32_t along = IsVertical() ? y : x;
  int32_t travel = (c_start + c_length) - b_start - a_length;
  // Avoids dividing by zero when the thumb has no room to move.
  if (travel == 0) travel = 1;
  double centre = a_start + a_length / 2.0 + (along - press);
  const double low = b_start + a_length / 2.0;
  // Clamping the centre holds the thumb at an end while the pointer runs on past it.
  if (centre < low) centre = low;
  if (centre > low + travel) centre = low + travel;
  const double offset = centre - low;
  const double delta = (span - t) * offset / travel;
  Update(ascending ? start_value_ + delta : start_value_ - delta, ZnNAME("scrollbarDrag"));
  return true;
}

void ZnScrollbar::MouseRelease() {
  hot_part_ = 0;
  ZnControl::MouseRelease();
}

// ---- Auto-repeat -----------------------------------------------------------------------------

void ZnScrollbar::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  // The name internal marks the first step of a press and internal2 each repeat. The name
  // internal3 is dropped without action, and other names go to the base class.
  const bool first = ZnNameIsEqualToCaseless(name, ZnNAME("internal"));
  if (!first && !ZnNameIsEqualToCaseless(name, ZnNAME("internal2"))) {
    if (!ZnNameIsEqualToCaseless(name, ZnNAME("internal3"))) ZnControl::DeliverPendingMessage(name, parameters);
    return;
  }
  // If the button came up without a MouseUp arriving, the press is ended here; otherwise the bar
  // would go on scrolling by itself.
  if ((GetState() & kZnScrollbarStateHeld) != 0 && !AnyMouseButtonDown()) {
    MouseUp(1, 0);
    return;
  }
  if (g_tracking_mode == kZnScrollbarTrackNone) return;
  // The first repeat waits for the longer-lived delay setting and later ones for the rate. The
  // next tick is queued before this step runs.
  if (Znscreen != nullptr &&
      !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), first ? Znrepeatdelay : Znrepeatrate))
    ZnExecDropPendingError();
  const double page = IsScale() ? page_increment_ : page_increment_ - line_increment_;
  switch (g_tracking_mode) {
    case kZnScrollbarTrackLineDec:
      Update(thumb_ - line_increment_, ZnNAME("scrollbarLineDec"));
      break;
    case kZnScrollbarTrackLineInc:
      Update(thumb_ + line_increment_, ZnNAME("scrollbarLineInc"));
      break;
    case kZnScrollbarTrackPageDec:
    case kZnScrollbarTrackPageInc: {
      const bool dec = g_tracking_mode == kZnScrollbarTrackPageDec;
      Update(dec ? thumb_ - page : thumb_ + page, ZnNAME(dec ? "scrollbarPageDec" : "scrollbarPageInc"));
      int32_t thumb_start = 0, thumb_length = 0;
      GetThumbExtent(thumb_, &thumb_start, &thumb_length);
      const int32_t at = MouseAlong();
      // Paging stops once the thumb has passed the pointer, judged by its trailing edge, so it
      // does not run on to the end of the bar.
      if ((dec && thumb_start + thumb_length < at) || (!dec && thumb_start > at)) g_tracking_mode = kZnScrollbarTrackNone;
      break;
    }
    default:
      break;
  }
  // Update returns before its own sync when the value has not changed, so the owner is synced here
  // after each step too. A bar placed straight on a card has no such owner.
  ZnObject* parent = GetParent();
  if (parent != nullptr && parent->GetType() != kZnObjectTypeCard) {
    if (ZnControl* owner = ZnControl::From(parent)) owner->SyncScrollFromScrollbars();
  }
}
