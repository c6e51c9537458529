// The tooltip stack: arming after the delay, opening near the mouse at the
// size of its lines, staying while the mouse moves over the target and
// closing once it rested for the display time.
#include "objects/tooltip.h"

#include <algorithm>

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "script/exec_context_ops.h"

namespace {

// Runs the tooltip on delayed messages. SetTip supplies the text, MouseAt the position and target;
// either can arm the opening message, and Show opens the window when it arrives. While the window
// is open, each mouse move restarts the closing message. A shown bit in the state keeps a text
// from opening again after its display, until the text changes or is cleared. The pointer below
// holds the first tooltip built, which ZnTooltipGet hands out.
ZnTooltip* g_tooltip = nullptr;

// The lines of a text split at line feeds: start and length of each.
template <typename Each>
void ForEachLine(ZnStringRef text, Each each) {
  const uint32_t length = ZnStringGetLength(text);
  uint32_t start = 0;
  // Runs one step past the last character so that the final line is reported too: "ab\n" gives (0,
  // 2) and (3, 0), and an empty text gives the single line (0, 0).
  for (uint32_t i = 0; i <= length; ++i) {
    if (i == length || ZnStringGetCharAtIndex(text, i) == '\n') {
      each(start, i - start);
      start = i + 1;
    }
  }
}

}  // namespace

ZnTooltip* ZnTooltipGet() { return g_tooltip; }

ZnTooltip::ZnTooltip() {
  SetName(ZnNAME("Tool Tip"));
  tip_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
  SetReceivesMessages(false);
  ZnCard* card = NewCardFromTemplate(false);
  if (card == nullptr) ZnExecDropPendingError();
  if (g_tooltip == nullptr) g_tooltip = this;
}

ZnTooltip::~ZnTooltip() {
  CancelPending();
  ZnFontRelease(font_);
  ZnValueRelease(tip_);
  if (g_tooltip == this) g_tooltip = nullptr;
}

uint32_t ZnTooltip::GetTheme() const {
  uint32_t theme = ZnObject::GetTheme();
  return theme != 0 ? theme : 20;
}

bool ZnTooltip::IsWindowOpen() const { return IsOpen() && (GetState() & kZnStackStateClosing) == 0; }

void ZnTooltip::CancelPending() {
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, nullptr, nullptr);
}

void ZnTooltip::Schedule(const char* message, uint32_t milliseconds) {
  if (Znscreen == nullptr) return;
  if (!Znscreen->PendingMessages().DelayMessage(this, ZnNAME(message), milliseconds)) ZnExecDropPendingError();
}

void ZnTooltip::SetTip(ZnStringRef text) {
  if (text == nullptr || ZnStringGetLength(text) == 0) {
    ClearTip();
    return;
  }
  // An unchanged text keeps its timer and its shown bit. Past this test the two strings differ, so
  // releasing the old one first cannot free the new one.
  if (ZnStringIsEqualTo(text, tip_, kZnStringOptionExact)) return;
  ZnValueRelease(tip_);
  tip_ = static_cast<ZnStringRef>(ZnValueRetain(text));
  SetStateBits(false, kZnTooltipStateShown);
  if (!IsWindowOpen()) {
    if (Zntooltipdelay != 0) Schedule("internal", Zntooltipdelay);
    return;
  }
  ZnStack::Close();
  Show();
}

void ZnTooltip::ClearTip() {
  if (ZnStringGetLength(tip_) == 0) return;
  SetStateBits(false, kZnTooltipStateShown);
  if (IsWindowOpen()) Close();
  CancelPending();
  ZnValueRelease(tip_);
  tip_ = static_cast<ZnStringRef>(ZnValueRetain(kZnEmptyString));
}

void ZnTooltip::MouseAt(int16_t x, int16_t y, ZnObject* target) {
  // Dropping the waiting message on every move makes both timers count from the last move.
  // Position and target are stored even without a text, for a later SetTip.
  CancelPending();
  x_ = x;
  y_ = y;
  target_ = target;
  if (ZnStringGetLength(tip_) == 0) return;
  if (IsWindowOpen()) {
    Schedule("internal2", display_time);
  } else if (!IsShown() && Zntooltipdelay != 0) {
    Schedule("internal", Zntooltipdelay);
  }
}

// The target is stored without a retain, so an object has to be passed here before it goes away;
// Show then finds null and opens nothing.
void ZnTooltip::ForgetTarget(ZnObject* object) {
  if (target_ == object) target_ = nullptr;
}

void ZnTooltip::Reset() {
  // With the font gone, the next Show builds one from the current font name and size.
  ZnFontRelease(font_);
  font_ = nullptr;
  CancelPending();
  if (IsWindowOpen()) Close();
}

void ZnTooltip::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter*) {
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    Show();
  } else if (IsWindowOpen()) {
    Close();
  }
}

void ZnTooltip::Close() { ZnStack::Close(); }

void ZnTooltip::Show() {
  if (ZnStringGetLength(tip_) == 0 || target_ == nullptr) return;
  if (!ZnRectangleContainsPoint(target_->GetRect(), x_, y_)) return;
  ZnStack* stack = ZnStack::From(target_->GetStackObject());
  constexpr uint32_t kModePalette = 4;
  // Palettes show tips without focus; any other stack must have it.
  if (stack == nullptr || (stack->GetMode() != kModePalette && (stack->GetState() & kZnStackStateFocused) == 0))
    return;
  // A 16-pixel square at the mouse, in the coordinates of the screen.
  const ZnRectangle& window = stack->GetRect();
  // With the window at (100, 50), the mouse at (30, 240) and a scroll of 200, the anchor is (130,
  // 90) and the tip's rectangle starts below it at (130, 106).
  ZnRectangle anchor = {static_cast<int16_t>(window.x + x_), static_cast<int16_t>(window.y + y_ - stack->GetVerticalScroll()),
                        16, 16};
  SetParent(ZnObject::From(Zndispatcher));
  SetColor(1, color, nullptr);
  if (font_ == nullptr) {
    ZnNameRef name = nullptr;
    if (ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(font_name),
                                    static_cast<uint32_t>(std::char_traits<char>::length(font_name)), &name)) {
      constexpr uint16_t kPlainStyle = 85;
      if (!ZnFontCreate(name, ZnFontComputeFlagsFromStyle(kPlainStyle), font_size, &font_)) font_ = nullptr;
      ZnValueRelease(name);
    }
    if (font_ == nullptr) ZnExecDropPendingError();
  }
  int32_t width = 0;
  int32_t height = 0;
  const int32_t line_height = font_ == nullptr ? 0 : static_cast<int32_t>(ZnFontGetAscent(font_) + ZnFontGetDescent(font_));
  ForEachLine(tip_, [&](uint32_t start, uint32_t length) {
    int32_t line_width =
        font_ == nullptr ? 0 : ZnFontMeasureSubstring(font_, tip_, start, length, ZnGAffineTransformMakeIdentity());
    width = std::max(width, line_width + 8);
    height += line_height + 3;
  });
  SetRectRaw(ZnRectangle{anchor.x, static_cast<int16_t>(anchor.y + anchor.height), static_cast<uint16_t>(width),
                         static_cast<uint16_t>(height)});
  OpenInRect(anchor, kZnStackModeTooltip, nullptr, 0, 0);
  SetStateBits(true, kZnTooltipStateShown);
}
