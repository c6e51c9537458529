// The controller bar at the bottom of a player: the volume button, the
// play button, the well with the loaded and played portions, the selection
// and its markers, the playhead knob and the two step buttons. Its parts
// are worked out from the player's rectangle and state each time; a press
// remembers only the part it began on.
#include "media/player_controller.h"

#include <algorithm>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/effects.h"
#include "media/player_popups.h"
#include "objects/player.h"
#include "render/drawing_context.h"

namespace player_controller {

// The walk starts at the object itself, so the nearest owner that has the colour wins. The
// fallbacks are reached after the whole chain has failed; an index other than background or hilite
// is then left to GetEffectiveColor.
ZnColor ControllerColor(const ZnObject& object, uint32_t index) {
  ZnColor color = {0, 0, 0, 0};
  for (const ZnObject* node = &object; node != nullptr; node = node->GetParent())
    if (node->GetColor(index, &color)) return color;
  if (index == kZnColorBackground) return ZnColor{0xFFFF, 0xFFFF, 0xFFFF, 0};
  if (index == kZnColorHilite) return ZnColor{0, 0, 0x8080, 0};
  object.GetEffectiveColor(index, &color);
  return color;
}

void SetFill(ZnGContextRef context, const ZnColor& color) {
  // Channels are 16 bits wide and the canvas takes 0 to 1, so 0x8080 becomes about 0.5. The fourth
  // field of the colour is not used and the fill is opaque.
  ZnGContextSetFillRGBAColor(context, color.red / 65535.0f, color.green / 65535.0f, color.blue / 65535.0f, 1.0f);
}

void SetFillGrey(ZnGContextRef context, float grey) { ZnGContextSetFillRGBAColor(context, grey, grey, grey, 1.0f); }

void FillRect(ZnGContextRef context, float x, float y, float width, float height) {
  ZnGContextBeginPath(context);
  ZnGContextAddRectangle(context, ZnGRectangle{x, y, width, height});
  ZnGContextFill(context);
}

void FillRoundRect(ZnGContextRef context, float x, float y, float width, float height, float radius) {
  // Callers subtract margins from widths they have not checked, and the played and loaded bars
  // have no width at time 0. Such shapes are skipped here, so callers need no test of their own.
  if (width <= 0 || height <= 0) return;
  ZnGContextBeginPath(context);
  ZnGContextAddRoundedRectangle(context, ZnGRectangle{x, y, width, height}, ZnGSize{radius, radius});
  ZnGContextFill(context);
}

void FillKnob(ZnGContextRef context, ZnGPoint centre, ZnGSize radii, float x, float bottom, float top) {
  const float stops[3] = {0.0f, 0.5f, 1.0f};
  const uint32_t colours[3] = {0xFFB7B7B7u, 0xFFFFFFFFu, 0xFFB7B7B7u};
  // Linear along the first axis, from the bottom up to the top.
  const float rise = top - bottom;
  // The transform carries (0, 0) to (x, bottom) and (1, 0) to (x, top), which puts stop 0 at the
  // bottom and stop 1 at the top. For the playhead the rise is 7 - 18 = -11, since Y grows
  // downwards.
  const ZnGAffineTransform axis = {0.0f, rise, rise == 0 ? 1.0f : -rise, 0.0f, x, bottom};
  ZnGContextSetFillGradient(context, 0, stops, colours, 3, false, false, 1, axis, 0);
  ZnGContextBeginPath(context);
  ZnGContextAddEllipse(context, centre, radii, 0.0f);
  ZnGContextFill(context);
}

void BeginShadowLayer(ZnGContextRef context, const ZnRectangle& area, uint32_t shadow, float dx, float dy) {
  // Starting from zero leaves every effect but the one flagged below switched off, and the
  // shadow's remaining fields at 0.
  ZnGBitmapEffects effects = {};
  effects.flags = kZnGBitmapEffectInnerShadow;
  effects.inner_shadow.color = shadow;
  effects.inner_shadow.blend_mode = kZnGBlendModeSourceOver;
  effects.inner_shadow.x_offset = dx;
  effects.inner_shadow.y_offset = dy;
  ZnGContextBeginLayerWithEffects(
      context, ZnGRectangle{float(area.x), float(area.y), float(area.width), float(area.height)}, effects);
}

uint16_t LoudnessAt(const ZnRectangle& track, int32_t y) {
  // For a track 58 high, a point at its bottom edge gives 0, one 29 above it gives 50 and one at
  // the top 100. The max keeps a track without height from dividing by zero; points beyond either
  // end are clamped on the next line.
  const int64_t level = (int64_t{track.y} + track.height - y) * 100 / std::max<int32_t>(track.height, 1);
  return static_cast<uint16_t>(std::clamp<int64_t>(level, 0, 100));
}

}  // namespace player_controller

namespace {

using namespace player_controller;

// The bar is laid out in these squares: 78 is three of them and 156 is six. The narrowest bar with
// a well therefore leaves it 26, and the narrowest with step buttons leaves it 52. Change the
// sizes together.
constexpr int32_t kButton = 26;
constexpr int32_t kKnobWidth = 13;
constexpr int32_t kVolumeArea = 78;
// Below these widths of the bar the step buttons, then the well, go.
constexpr int32_t kStepsWidth = 156;
constexpr int32_t kWellWidth = 78;

int16_t Clamp16(int64_t value) { return static_cast<int16_t>(std::clamp<int64_t>(value, -32768, 32767)); }

// Part rectangles are computed in 64 bits and narrowed here. A negative width becomes 0 instead of
// wrapping to a huge unsigned one, which the selection bar relies on when its end lies before its
// start.
ZnRectangle R(int64_t x, int64_t y, int64_t width, int64_t height) {
  return ZnRectangle{Clamp16(x), Clamp16(y), static_cast<uint16_t>(std::clamp<int64_t>(width, 0, 65535)),
                     static_cast<uint16_t>(std::clamp<int64_t>(height, 0, 65535))};
}

constexpr ZnRectangle kAbsent = {0, 0, 0, 0};

// All four fields must be 0. A part that merely has no width, such as the played bar at time 0,
// still has its place and height and does not count as absent.
bool IsAbsent(const ZnRectangle& r) { return r.width == 0 && r.height == 0 && r.x == 0 && r.y == 0; }

bool Contains(const ZnRectangle& r, int32_t x, int32_t y) {
  // A mouse position outside the 16-bit range is pinned to its edge; a plain cast would wrap it
  // round to some other place, possibly inside the part.
  return ZnRectangleContainsPoint(r, Clamp16(x), Clamp16(y));
}

// (span × time) / duration in 64 bits, truncated; 0 without a duration.
int64_t Along(int64_t span, uint64_t time, uint64_t duration) {
  // The span must be tested before the cast below, because a negative one would turn into an
  // enormous unsigned number.
  if (duration == 0 || span <= 0) return 0;
  // Multiplying before dividing keeps the precision: a span of 187 at time 500 of 1000 gives 93.
  // Dividing first would give 0 for every time short of the duration.
  return static_cast<int64_t>(static_cast<uint64_t>(span) * time / duration);
}

bool IsEmpty(ZnStringRef text) { return text == nullptr || ZnStringGetLength(text) == 0; }

// The screen's modifier state is used when there is a screen, and the global one otherwise.
uint16_t Modifiers() { return Znscreen != nullptr ? Znscreen->GetModifierState() : Znmodifiers; }
constexpr uint16_t kControlKey = 0x02;
constexpr uint16_t kAltKey = 0x04;

}  // namespace

// ---- Geometry --------------------------------------------------------------------------------

void ZnPlayer::SelectionOffsets(const ZnRectangle& well, int64_t* r_start, int64_t* r_end) const {
  const uint64_t duration = GetDuration();
  // The markers travel the well's width less the knob's width, as the knob does, so equal times
  // line up. With a well of 200 and a knob of 13 the span is 187; times 250 and 750 of 1000 then
  // give offsets 46 and 140. Without a duration the selection covers the whole span.
  const int64_t span = int64_t{well.width} - GetControllerPartRect(kZnPlayerPartKnob).width;
  *r_start = duration == 0 ? 0 : Along(span, start_time_, duration);
  *r_end = duration == 0 ? span : Along(span, end_time_, duration);
}

uint64_t ZnPlayer::TimeAtWellX(int32_t x) const {
  const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
  // Points at or left of the well's edge mean time 0. The test also keeps the difference below
  // from being negative when it is cast to unsigned, and the width from being a zero divisor.
  if (well.width == 0 || x <= well.x) return 0;
  // In a well 200 wide, a point 50 in gives 250 of a duration of 1000. A point beyond the right
  // edge would give more than the duration, so ControllerDrag clamps X to the well before it calls
  // this.
  return GetDuration() * static_cast<uint64_t>(x - well.x) / well.width;
}

// Parts are derived from one another by calling this method again: the volume parts from the area
// above the bar, the knob from the well, the selection and the bars from well and knob. Keep these
// dependencies free of cycles, or the calls never end.
ZnRectangle ZnPlayer::GetControllerPartRect(uint32_t part) const {
  const ZnRectangle c = GetControllerRect();
  switch (part) {
    case kZnPlayerPartVolumeButton:
      return R(c.x, c.y, kButton, kButton);
    case kZnPlayerPartVolumeArea:
      // This area lies above the controller rectangle, not in it, so redrawing the bar alone does
      // not cover it.
      return R(c.x, c.y - kVolumeArea, kButton, kVolumeArea);
    case kZnPlayerPartVolumeTrack: {
      const ZnRectangle area = GetControllerPartRect(kZnPlayerPartVolumeArea);
      // The margin is 10, which centres the 6 wide track in the 26 wide button (10 + 6 + 10) and,
      // used above and below as well, leaves a track 58 high.
      const int32_t i = (kButton - 6) / 2;
      return R(area.x + i, area.y + i, 6, kVolumeArea - 2 * i);
    }
    case kZnPlayerPartVolumeKnob: {
      const ZnRectangle track = GetControllerPartRect(kZnPlayerPartVolumeTrack);
      const int64_t travel = int64_t{track.height} - kKnobWidth;
      // The travel is 58 - 13 = 45. Loudness 0 puts the knob's top 45 below the track's top, 100
      // puts it at the top, and 50 puts it 23 below, as 22.5 is truncated to 22.
      return R(c.x + 6, track.y + track.height - kKnobWidth - travel * loudness_ / 100, kKnobWidth, kKnobWidth);
    }
    case kZnPlayerPartVolumeLevel: {
      const ZnRectangle track = GetControllerPartRect(kZnPlayerPartVolumeTrack);
      const ZnRectangle knob = GetControllerPartRect(kZnPlayerPartVolumeKnob);
      return R(track.x, knob.y + 2, track.width, int64_t{track.y} + track.height - knob.y);
    }
    case kZnPlayerPartPlay:
      return R(c.x + kButton, c.y, kButton, kButton);
    case kZnPlayerPartStepBackward:
      return c.width < kStepsWidth ? kAbsent : R(c.x + c.width - 2 * kButton, c.y, kButton, kButton);
    case kZnPlayerPartStepForward:
      return c.width < kStepsWidth ? kAbsent : R(c.x + c.width - kButton, c.y, kButton, kButton);
    case kZnPlayerPartWell:
      if (c.width < kWellWidth) return kAbsent;
      // The well takes what the buttons leave: a bar 100 wide has two buttons and a well of 48,
      // one 200 wide has four buttons and a well of 96.
      return R(c.x + 2 * kButton, c.y, c.width < kStepsWidth ? c.width - 2 * kButton : c.width - 4 * kButton, kButton);
    case kZnPlayerPartKnob: {
      // Without a well there is nothing for the knob to travel along.
      const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
      if (platform_ == nullptr || IsAbsent(well)) return kAbsent;
      const uint64_t duration = GetDuration();
      // A current time past the duration is held at the duration, so the knob stops at the end of
      // its travel.
      const int64_t p = Along(int64_t{well.width} - kKnobWidth, std::min(GetCurrentTime(), duration), duration);
      return R(well.x + p + 2, well.y, kKnobWidth, well.height);
    }
    case kZnPlayerPartSelectionStart:
    case kZnPlayerPartSelectionEnd:
    case kZnPlayerPartSelectionBar: {
      const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
      if (IsAbsent(well)) return kAbsent;
      int64_t s = 0, e = 0;
      SelectionOffsets(well, &s, &e);
      if (part == kZnPlayerPartSelectionStart) return R(well.x + s, well.y, kKnobWidth, well.height);
      if (part == kZnPlayerPartSelectionEnd) return R(well.x + e, well.y, kKnobWidth, well.height);
      // Half a knob is added so that the bar runs from the middle of the start marker to the
      // middle of the end marker.
      const int32_t half = GetControllerPartRect(kZnPlayerPartKnob).width / 2;
      return R(well.x + half + s, well.y, e - s, well.height);
    }
    case kZnPlayerPartPlayedBar: {
      const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
      if (IsAbsent(well)) return kAbsent;
      const uint64_t duration = GetDuration();
      // Equal start and end times count as no selection. DrawController makes the same test; the
      // two must agree, or the played bar would start somewhere other than the drawn selection.
      const bool selection = (GetFlags() & kZnPlayerFlagShowSelection) != 0 && start_time_ != kZnPlayerNoTime &&
                             end_time_ != kZnPlayerNoTime && start_time_ != end_time_;
      const uint64_t lo = selection ? start_time_ : 0;
      const uint64_t hi = selection ? end_time_ : duration;
      uint64_t t = GetCurrentTime();
      if (t == 0) t = lo;
      // std::clamp needs its lower bound not to exceed its upper one, and the two times may be in
      // either order, hence the min and max.
      t = std::clamp(t, std::min(lo, hi), std::max(lo, hi));
      const int32_t knob = GetControllerPartRect(kZnPlayerPartKnob).width;
      const int64_t span = int64_t{well.width} - knob;
      const int64_t a = Along(span, lo, duration);
      const int64_t b = Along(span, t, duration);
      // With a span of 187, a selection from 200 to 600 of 1000 and the time at 400, the offsets
      // are 37 and 74, so the bar is 37 long. Past 600 it stays at 112 - 37 = 75.
      return R(well.x + knob / 2 + a, well.y, b - a, well.height);
    }
    case kZnPlayerPartLoadedBar: {
      const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
      if (IsAbsent(well)) return kAbsent;
      const int32_t knob = GetControllerPartRect(kZnPlayerPartKnob).width;
      const uint64_t duration = GetDuration();
      // The bar starts at the middle of the knob's width, like the played bar, and reaches the
      // full travel when the loaded time equals the duration.
      return R(well.x + knob / 2, well.y, Along(int64_t{well.width} - knob, GetLoadedTime(), duration), well.height);
    }
    default:
      return kAbsent;
  }
}

uint32_t ZnPlayer::HitTestController(int32_t x, int32_t y) const {
  if ((GetFlags() & kZnPlayerFlagShowController) == 0) return kZnPlayerPartNone;
  const ZnRectangle knob = GetControllerPartRect(kZnPlayerPartKnob);
  if (Contains(knob, x, y)) {
    // Where the knob overlaps a marker, only its grip picks the knob.
    const ZnRectangle grip = R(knob.x, knob.y + 7, 8, 11);
    // The start marker is asked first, so it wins where both markers lie under the point. Outside
    // the grip the marker is chosen, which keeps a marker reachable while the playhead stands on
    // it.
    for (uint32_t marker : {kZnPlayerPartSelectionStart, kZnPlayerPartSelectionEnd})
      if (Contains(GetControllerPartRect(marker), x, y)) return Contains(grip, x, y) ? kZnPlayerPartKnob : marker;
  }
  // The first hit wins, so parts that lie on others come before them: the knob and the markers
  // before the well, the volume knob before its track and the track before the area.
  static constexpr uint32_t kOrder[] = {kZnPlayerPartPlay,           kZnPlayerPartVolumeButton,
                                        kZnPlayerPartStepBackward,   kZnPlayerPartStepForward,
                                        kZnPlayerPartKnob,           kZnPlayerPartSelectionStart,
                                        kZnPlayerPartSelectionEnd,   kZnPlayerPartWell,
                                        kZnPlayerPartVolumeKnob,     kZnPlayerPartVolumeTrack,
                                        kZnPlayerPartVolumeArea};
  // Whether the volume is showing plays no part in this search, so ControllerClick checks that
  // itself before it acts on a volume part.
  for (uint32_t part : kOrder)
    if (Contains(GetControllerPartRect(part), x, y)) return part;
  return kZnPlayerPartNone;
}

// ---- The mouse -------------------------------------------------------------------------------

void ZnPlayer::PressPlay() {
  // Starting or resuming goes back to normal speed; pausing leaves the rate as it is. This must be
  // decided before the calls below change the paused state.
  if (!IsPrepared() || IsPaused()) play_rate_ = 1.0;
  if (!IsPrepared())
    PlayMovie();
  else
    SetPaused(!IsPaused());
  RedrawIfVisible(GetControllerPartRect(kZnPlayerPartPlay));
}

void ZnPlayer::StartSelectionRecording() {
  recording_selection_ = true;
  const uint64_t now = GetCurrentTime();
  // A missing or empty selection is collapsed onto the current time, from where it can grow. An
  // existing one keeps its start and end.
  if (start_time_ == kZnPlayerNoTime || end_time_ == kZnPlayerNoTime || start_time_ == end_time_)
    start_time_ = end_time_ = now;
  if (IsEmpty(file_name_)) return;
  PressPlay();
  // PressPlay toggles, so it may have paused a playing movie. In that case the recording ends
  // here, at the time reached.
  if (IsPaused()) end_time_ = GetCurrentTime();
  SyncSelection(true);
}

void ZnPlayer::StepPress(uint32_t part) {
  const bool backward = part == kZnPlayerPartStepBackward;
  // Control is tested before Alt, so it wins when both are down. Without a file neither has an
  // effect and the press is a plain step.
  const uint16_t modifiers = Modifiers();
  if (!IsEmpty(file_name_) && (modifiers & kControlKey) != 0) {
    // Plays at normal speed in that direction; the playrate stays.
    double rate = backward ? -1.0 : 1.0;
    if (platform_ != nullptr) platform_->SetProperty(kZnPlatformPlayerPlayRate, kZnPlatformPlayerTypeDouble, &rate);
    return;
  }
  if (!IsEmpty(file_name_) && (modifiers & kAltKey) != 0) {
    // This jumps to the very beginning or end. Like the Control case it returns without touching
    // pressed_part_, so no held step follows from it.
    SetCurrentTime(backward ? 0 : GetDuration(), true);
    return;
  }
  SetPlayerFlag(backward ? kZnPlayerStepBackwardHeld : kZnPlayerStepForwardHeld, true);
  const bool was_paused = IsPaused();
  // The state from before the press is stored, because the step and the toggle below may change
  // it; ControllerMouseUp gives it back on release.
  SetPlayerFlag(kZnPlayerPausedAtStep, was_paused);
  if (backward)
    StepBackward();
  else
    StepForward();
  if (!was_paused) SetPaused(!IsPaused());
  // From here on ContinueStep, ControllerDrag and ControllerMouseUp treat the button as held.
  pressed_part_ = part;
  RedrawIfVisible(GetControllerPartRect(part));
}

void ZnPlayer::ControllerClick() {
  if ((GetFlags() & kZnPlayerFlagShowController) == 0) return;
  // A press begins with the mouse over its part. ControllerDrag updates the flag when the mouse
  // leaves or re-enters a held step button, and ContinueStep reads it.
  SetPlayerFlag(kZnPlayerStepUnderMouse, true);
  const int32_t x = GetMouseX();
  const int32_t y = GetMouseY();
  const uint32_t part = HitTestController(x, y);
  const bool volume_shown = (player_flags_ & kZnPlayerVolumePopupShown) != 0;
  switch (part) {
    case kZnPlayerPartVolumeButton:
      // volume_shown holds the state from before this toggle, so the branch below opens the popup
      // when it was false.
      SetPlayerFlag(kZnPlayerVolumePopupShown, !volume_shown);
      if (!volume_shown) {
        ZnPlayerVolumePopup::OpenFor(this);
      } else {
        ZnPlayerVolumePopup::CloseFor(this);
      }
      RedrawIfVisible(GetControllerPartRect(kZnPlayerPartVolumeArea));
      RedrawIfVisible(GetControllerPartRect(kZnPlayerPartVolumeButton));
      RedrawAll();
      break;
    case kZnPlayerPartVolumeArea:
    case kZnPlayerPartVolumeTrack: {
      // The hit test reports this area even while the volume is hidden; without this check a click
      // above the bar would change the loudness.
      if (!volume_shown) break;
      loudness_ = LoudnessAt(GetControllerPartRect(kZnPlayerPartVolumeTrack), y);
      ApplyLoudness();
      RedrawAll();
      break;
    }
    case kZnPlayerPartVolumeKnob:
      // The bar's own volume slider moves only while the volume is shown.
      if (volume_shown) pressed_part_ = part;
      break;
    case kZnPlayerPartKnob:
    case kZnPlayerPartSelectionStart:
    case kZnPlayerPartSelectionEnd:
      // The press only notes the part. Its time changes once ControllerDrag is called.
      pressed_part_ = part;
      break;
    case kZnPlayerPartPlay:
      PressPlay();
      break;
    case kZnPlayerPartStepBackward:
    case kZnPlayerPartStepForward:
      StepPress(part);
      break;
    case kZnPlayerPartWell: {
      // A plain click in the well empties the selection by moving its end to its start, before the
      // playhead is moved.
      end_time_ = start_time_;
      SyncSelection(true);
      uint64_t t = TimeAtWellX(x);
      // While a selection is being played, a click before its start goes to the start: with a
      // start of 400, a click at 250 seeks to 400. When paused it seeks to 250.
      if (!IsPaused() && (GetFlags() & kZnPlayerFlagPlaySelection) != 0 && start_time_ != kZnPlayerNoTime &&
          t < start_time_)
        t = start_time_;
      SetCurrentTime(t, true);
      RedrawAll();
      RedrawIfVisible(GetControllerPartRect(kZnPlayerPartKnob));
      break;
    }
    default:
      break;
  }
}

void ZnPlayer::ControllerShiftClick() {
  if ((GetFlags() & kZnPlayerFlagShowController) == 0) return;
  const int32_t x = GetMouseX();
  const uint32_t part = HitTestController(x, GetMouseY());
  const bool show_selection = (GetFlags() & kZnPlayerFlagShowSelection) != 0;
  switch (part) {
    case kZnPlayerPartPlay:
      // Recording needs the selection to be shown; otherwise a shift click on this button acts as
      // a plain one.
      if (show_selection)
        StartSelectionRecording();
      else
        ControllerClick();
      break;
    case kZnPlayerPartStepBackward:
    case kZnPlayerPartStepForward:
      ZnPlayerRatePopup::OpenFor(this);
      RedrawAll();
      break;
    case kZnPlayerPartKnob:
    case kZnPlayerPartWell: {
      if (!show_selection) {
        ControllerClick();
        break;
      }
      const uint64_t now = GetCurrentTime();
      const uint64_t t = TimeAtWellX(x);
      // With no selection yet, one is begun at the playhead. The midpoint used below is then the
      // current time, so a click before it moves the start and a click after it moves the end.
      if (start_time_ == kZnPlayerNoTime || end_time_ == kZnPlayerNoTime || start_time_ == end_time_)
        start_time_ = end_time_ = now;
      if (part == kZnPlayerPartKnob) {
        const ZnRectangle knob = GetControllerPartRect(kZnPlayerPartKnob);
        // The knob's left half takes hold of the start and its right half of the end: for a knob
        // at 100 and 13 wide, X 105 gives the start and 106 the end.
        pressed_part_ = x < knob.x + knob.width / 2 ? kZnPlayerPartSelectionStart : kZnPlayerPartSelectionEnd;
      } else if (t <= (start_time_ + end_time_) / 2) {
        // The click moves the nearer end. In a selection from 200 to 600 the midpoint is 400, so a
        // click at 300 moves the start and one at 500 the end. The marker also becomes the pressed
        // part, so a drag carries on with it.
        start_time_ = t;
        pressed_part_ = kZnPlayerPartSelectionStart;
      } else {
        end_time_ = t;
        pressed_part_ = kZnPlayerPartSelectionEnd;
      }
      if (!IsEmpty(file_name_)) SyncSelection(true);
      RedrawController();
      break;
    }
    default:
      break;
  }
}

void ZnPlayer::ControllerDrag(int32_t x, int32_t y) {
  const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
  // A drag that leaves the well sideways is held at its nearer edge, so the knob and the markers
  // stop at the ends.
  const int32_t along = std::clamp<int32_t>(x, well.x, well.x + well.width);
  switch (pressed_part_) {
    case kZnPlayerPartVolumeKnob: {
      // The mouse may be far above or below the track; LoudnessAt holds the result between 0 and
      // 100.
      loudness_ = LoudnessAt(GetControllerPartRect(kZnPlayerPartVolumeTrack), y);
      ApplyLoudness();
      RedrawAll();
      break;
    }
    case kZnPlayerPartStepBackward:
    case kZnPlayerPartStepForward:
      // The button stays the pressed part when the mouse leaves it, so moving back resumes the
      // step.
      SetPlayerFlag(kZnPlayerStepUnderMouse, Contains(GetControllerPartRect(pressed_part_), x, y));
      break;
    case kZnPlayerPartKnob:
      SetCurrentTime(TimeAtWellX(along), true);
      RedrawAll();
      RedrawIfVisible(GetControllerPartRect(kZnPlayerPartKnob));
      break;
    case kZnPlayerPartSelectionStart:
      // The start cannot pass the end: with an end of 600, dragging to 700 leaves the start at
      // 600.
      start_time_ = std::min({TimeAtWellX(along), end_time_, GetDuration()});
      SyncSelection(true);
      RedrawController();
      break;
    case kZnPlayerPartSelectionEnd:
      // The end is held at the start or later, then at the duration or earlier. With a start of
      // 200, dragging to 100 gives 200.
      end_time_ = std::min(std::max(TimeAtWellX(along), start_time_), GetDuration());
      SyncSelection(true);
      RedrawController();
      break;
    default:
      break;
  }
}

void ZnPlayer::ControllerMouseUp() {
  switch (pressed_part_) {
    case kZnPlayerPartStepBackward:
    case kZnPlayerPartStepForward:
      SetPlayerFlag(pressed_part_ == kZnPlayerPartStepBackward ? kZnPlayerStepBackwardHeld : kZnPlayerStepForwardHeld,
                    false);
      // The part is cleared before the paused state is restored, so a ContinueStep from then on
      // finds no held button and sets no rate.
      pressed_part_ = kZnPlayerPartNone;
      SetPaused((player_flags_ & kZnPlayerPausedAtStep) != 0);
      RedrawAll();
      break;
    case kZnPlayerPartSelectionStart:
    case kZnPlayerPartSelectionEnd:
      pressed_part_ = kZnPlayerPartNone;
      SyncSelection(true);
      RedrawController();
      break;
    default:
      break;
  }
  // This also releases the playhead and the volume knob, which need no other work at the end of a
  // drag.
  pressed_part_ = kZnPlayerPartNone;
}

// While a step button is held the movie runs at twice normal speed in its direction, and stands
// still at rate 0 while the mouse is off the button. The rate goes straight to the platform
// player, so play_rate_ keeps its value.
void ZnPlayer::ContinueStep() {
  double rate = 0;
  const bool under = (player_flags_ & kZnPlayerStepUnderMouse) != 0;
  if (pressed_part_ == kZnPlayerPartStepBackward)
    rate = under ? -2.0 : 0.0;
  else if (pressed_part_ == kZnPlayerPartStepForward)
    rate = under ? 2.0 : 0.0;
  else
    return;
  if (HasMovie()) platform_->SetProperty(kZnPlatformPlayerPlayRate, kZnPlatformPlayerTypeDouble, &rate);
}

// ---- Drawing ---------------------------------------------------------------------------------

namespace {

// A closed polygon of points given as fractions of the part rectangle.
void FillFractions(ZnGContextRef context, const ZnRectangle& r, std::initializer_list<ZnGPoint> fractions) {
  // There is room for eight points and the longest list passed, the speaker's, has six. A shape
  // with more than eight needs a larger array.
  ZnGPoint points[8];
  uint32_t count = 0;
  for (const ZnGPoint& f : fractions) points[count++] = ZnGPoint{r.x + f.x * r.width, r.y + f.y * r.height};
  ZnGContextBeginPath(context);
  ZnGContextAddPolygon(context, points, count);
  ZnGContextFill(context);
}

void FillFractionRect(ZnGContextRef context, const ZnRectangle& r, float x, float y, float width, float height) {
  FillRect(context, r.x + x * r.width, r.y + y * r.height, width * r.width, height * r.height);
}

}  // namespace

// Parts are painted from back to front, so the order of the numbered steps decides what covers
// what: the playhead comes last and lies over the bars and markers.
void ZnPlayer::DrawController(ZnDrawingContext& context) {
  const ZnRectangle c = GetControllerRect();
  const ZnColor fore = ControllerColor(*this, kZnColorForeground);
  const ZnColor back = ControllerColor(*this, kZnColorBackground);
  const ZnColor hilite = ControllerColor(*this, kZnColorHilite);
  ZnGContextRef g = nullptr;
  context.Save();
  // Save has already been called, so this early way out must call Restore too.
  if (!context.LockGContext(&g) || g == nullptr) {
    context.Restore();
    return;
  }
  // The background begins one unit left of and above the controller and is one larger each way, so
  // its right and bottom edges stay on the controller's own.
  const ZnGRectangle bar = {float(c.x - 1), float(c.y - 1), float(c.width + 1), float(kZnPlayerControllerHeight + 1)};
  ZnGContextClipToRect(g, bar);
  ZnGContextSetShouldAntialias(g, true);
  SetFillGrey(g, kBarGrey);
  FillRect(g, bar.x, bar.y, bar.width, bar.height);

  // 1. The volume button: the speaker and up to three waves.
  const ZnRectangle volume = GetControllerPartRect(kZnPlayerPartVolumeButton);
  if ((player_flags_ & kZnPlayerVolumePopupShown) != 0) {
    SetFill(g, hilite);
    FillRect(g, volume.x, volume.y, volume.width, volume.height);
  }
  SetFill(g, back);
  FillFractions(g, volume, {{0.28f, 0.4f}, {0.28f, 0.6f}, {0.4f, 0.6f}, {0.5f, 0.7f}, {0.5f, 0.3f}, {0.4f, 0.4f}});
  ZnGContextSetStrokeRGBAColor(g, back.red / 65535.0f, back.green / 65535.0f, back.blue / 65535.0f, 1.0f);
  ZnGContextSetStrokeWidth(g, volume.width / 20.0f);
  const struct {
    uint16_t above;
    float x, top, bottom;
  } waves[] = {{30, 0.6f, 0.4f, 0.6f}, {60, 0.7f, 0.35f, 0.65f}, {95, 0.8f, 0.3f, 0.7f}};
  for (const auto& wave : waves) {
    // The comparison is strict: loudness 30 shows no wave, 50 one, 70 two and 100 all three.
    if (loudness_ <= wave.above) continue;
    ZnGContextBeginPath(g);
    ZnGContextAddLine(g, ZnGPoint{volume.x + wave.x * volume.width, volume.y + wave.top * volume.height},
                      ZnGPoint{volume.x + wave.x * volume.width, volume.y + wave.bottom * volume.height});
    ZnGContextStroke(g);
  }

  // 2. Play or pause.
  const ZnRectangle play = GetControllerPartRect(kZnPlayerPartPlay);
  SetFill(g, back);
  // The icon shows what a press would do: the triangle while paused, two bars while playing.
  if (IsPaused()) {
    FillFractions(g, play, {{0.35f, 0.3f}, {0.35f, 0.7f}, {0.68f, 0.5f}});
  } else {
    FillFractionRect(g, play, 0.3f, 0.3f, 0.15f, 0.4f);
    FillFractionRect(g, play, 0.55f, 0.3f, 0.15f, 0.4f);
  }

  // 3. The well's groove.
  const ZnRectangle well = GetControllerPartRect(kZnPlayerPartWell);
  if (!IsAbsent(well)) {
    BeginShadowLayer(g, well, 0x38383838u, 0.0f, -1.0f);
    SetFillGrey(g, 0.0f);
    FillRoundRect(g, well.x + 4, well.y + 10, well.width - 10, 5, 10);
    SetFillGrey(g, kGrooveGrey);
    FillRoundRect(g, well.x + 5, well.y + 13, well.width - 12, 2, 10);
    // The layer ends before the loaded portion is drawn; otherwise that bar would get the groove's
    // inner shadow as well.
    ZnGContextEndLayer(g);

    // 4. What is loaded.
    const ZnRectangle loaded = GetControllerPartRect(kZnPlayerPartLoadedBar);
    SetFillGrey(g, 0.24124514f);
    FillRoundRect(g, loaded.x - 1, loaded.y + 11, loaded.width, 3, 30);
  }

  // 5. The selection.
  const bool selection = (GetFlags() & kZnPlayerFlagShowSelection) != 0 && start_time_ != kZnPlayerNoTime &&
                         end_time_ != kZnPlayerNoTime && start_time_ != end_time_ && !IsAbsent(well);
  if (selection) {
    const ZnRectangle bar_rect = GetControllerPartRect(kZnPlayerPartSelectionBar);
    SetFill(g, fore);
    // The bars for loaded, selected and played share this line, 11 below the well's top and 3
    // high, so each later one covers the earlier where they overlap.
    FillRect(g, bar_rect.x, bar_rect.y + 11, bar_rect.width, 3);
  }

  // 6.-7. The step buttons.
  const ZnRectangle forward = GetControllerPartRect(kZnPlayerPartStepForward);
  if (!IsAbsent(forward)) {
    if ((player_flags_ & kZnPlayerStepForwardHeld) != 0) {
      SetFill(g, hilite);
      FillRect(g, forward.x, forward.y, forward.width, forward.height);
    }
    // The fill may still be the hilite or the selection's colour from above, so it is set again
    // before the icon.
    SetFill(g, back);
    FillFractionRect(g, forward, 0.3f, 0.3f, 0.15f, 0.4f);
    FillFractions(g, forward, {{0.55f, 0.3f}, {0.55f, 0.7f}, {0.75f, 0.5f}});
  }
  const ZnRectangle backward = GetControllerPartRect(kZnPlayerPartStepBackward);
  if (!IsAbsent(backward)) {
    if ((player_flags_ & kZnPlayerStepBackwardHeld) != 0) {
      SetFill(g, hilite);
      FillRect(g, backward.x, backward.y, backward.width, backward.height);
    }
    SetFill(g, back);
    FillFractions(g, backward, {{0.2f, 0.5f}, {0.4f, 0.3f}, {0.4f, 0.7f}});
    FillFractionRect(g, backward, 0.5f, 0.3f, 0.15f, 0.4f);
  }

  if (!IsAbsent(well)) {
    // 8. What has played.
    const ZnRectangle played = GetControllerPartRect(kZnPlayerPartPlayedBar);
    SetFill(g, hilite);
    FillRoundRect(g, played.x - 1, played.y + 11, played.width, 3, 30);

    // 9. The markers, a notch at the top and one at the bottom.
    if (selection) {
      SetFill(g, back);
      for (uint32_t marker : {kZnPlayerPartSelectionStart, kZnPlayerPartSelectionEnd}) {
        const ZnRectangle m = GetControllerPartRect(marker);
        FillFractions(g, m, {{0.3f, 0.05f}, {0.7f, 0.05f}, {0.7f, 0.1f}, {0.5f, 0.25f}, {0.3f, 0.1f}});
        FillFractions(g, m, {{0.3f, 0.93f}, {0.7f, 0.93f}, {0.7f, 0.88f}, {0.5f, 0.73f}, {0.3f, 0.88f}});
      }
    }

    // 10. The playhead.
    const ZnRectangle knob = GetControllerPartRect(kZnPlayerPartKnob);
    // The knob is absent without a platform player. Its gradient runs from 7 to 18 below the top,
    // the same 11 units as the grip in HitTestController; move the two together.
    if (!IsAbsent(knob))
      FillKnob(g, ZnGPoint{knob.x + 4.0f, knob.y + 12.5f}, ZnGSize{9.6f, 8.8f}, knob.x + 4.0f, knob.y + 18.0f,
               knob.y + 7.0f);
  }
  // The canvas is given back before Restore, in the reverse order of Save and LockGContext.
  context.UnlockGContext(g);
  context.Restore();
}
