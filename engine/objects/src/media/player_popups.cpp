// The volume and rate popups of the controller bar: their geometry, their
// mouse and their pictures. They show as the dispatcher's menu stack, so
// the keys and the mouse come to them wherever they happen, and hold the
// pointer while they are up.
#include "media/player_popups.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/stack_window.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "media/player_controller.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/player.h"
#include "script/exec_context_ops.h"

namespace {

using namespace player_controller;

// Runs the two slider popups of the controller bar. OpenFor makes a popup once, OpenOver places it
// over the owner's card, makes it the menu stack and grabs the pointer, and Close undoes this.
// MouseMove notes the position that MouseDown later sorts by HitTest into knob, track, content or
// outside. SetLoudnessAt and SetRateAt turn a position into a value on the owner, and the knob is
// placed from that value, so the popups keep no copy of it.
constexpr uint32_t kEscape = 0xFF1B;
constexpr uint32_t kModePopup = 8;
constexpr int32_t kDragNone = 0;
// Marks a rate popup whose opening click is not yet released; MouseUp reads it to stay quiet that
// once.
constexpr int32_t kDragJustMade = -1;
constexpr int32_t kDragVolumeKnob = 4;
constexpr int32_t kDragRateKnob = 7;
constexpr float kShadowDegrees = 235.0f;

ZnObjectRef g_volume_popup;
ZnObjectRef g_rate_popup;

// Negative sizes become 0 before the unsigned cast; a width of -4 would otherwise turn into 65532.
// The position is narrowed without a clamp.
ZnRectangle R(int32_t x, int32_t y, int32_t width, int32_t height) {
  return ZnRectangle{static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(std::max(width, 0)),
                     static_cast<uint16_t>(std::max(height, 0))};
}

// Clamps before narrowing: 40000 becomes 32767, where a plain cast would wrap to -25536 and could
// land on the wrong side of the rectangle.
bool Contains(const ZnRectangle& r, int32_t x, int32_t y) {
  return ZnRectangleContainsPoint(r, static_cast<int16_t>(std::clamp(x, -32768, 32767)),
                                  static_cast<int16_t>(std::clamp(y, -32768, 32767)));
}

// The inner shadow of a groove falls at 235 degrees, the distance given.
void BeginGroove(ZnGContextRef context, const ZnRectangle& area, float distance) {
  // The offset is rounded to whole units. Distance 1 gives (-1, -1), and distance 8 gives (-5,
  // -7), from cosine -0.574 and sine -0.819. The layer begun here stays open, so the caller has to
  // end it with ZnGContextEndLayer.
  const float radians = kShadowDegrees * static_cast<float>(M_PI) / 180.0f;
  BeginShadowLayer(context, area, 0x38000000u, std::round(distance * std::cos(radians)),
                   std::round(distance * std::sin(radians)));
}

// The knob is filled at 70 percent of its rectangle: 13 units give 9.1. HitTest uses the full
// rectangle, so a press just beside the drawn knob still takes hold of it.
void DrawKnob(ZnGContextRef context, const ZnRectangle& knob) {
  const float cx = knob.x + knob.width / 2.0f;
  const float cy = knob.y + knob.height / 2.0f;
  FillKnob(context, ZnGPoint{cx, cy}, ZnGSize{0.7f * knob.width, 0.7f * knob.height}, cx,
           float(knob.y + knob.height), float(knob.y));
}

// Makes the popup on first use and keeps it among the internal stacks,
// which let it go with the dispatcher.
template <typename Popup>
Popup* MakeOnce(ZnObjectRef& slot) {
  // The cast is unchecked, so a slot may be used with one popup type only.
  if (auto* popup = static_cast<Popup*>(slot.Get())) return popup;
  ZnDispatch* dispatch = ZnDispatch::Get();
  // Without a dispatcher there is nothing to hold the popup, so none is made and the slot stays
  // empty for a later try.
  if (dispatch == nullptr) return nullptr;
  auto* popup = new (std::nothrow) Popup();
  if (popup == nullptr) {
    ZnExecDropPendingError();
    return nullptr;
  }
  // When the dispatcher refuses the popup it is deleted here. The slot is set only after success,
  // so it never refers to a popup that was not added.
  if (!dispatch->AddInternalStack(popup)) {
    ZnExecDropPendingError();
    delete popup;
    return nullptr;
  }
  slot.Set(popup);
  return popup;
}

}  // namespace

void ZnPlayerPopupsDelete() {
  for (ZnObjectRef* slot : {&g_volume_popup, &g_rate_popup}) {
    auto* popup = static_cast<ZnPlayerPopup*>(slot->Get());
    // The slot is emptied first, so Get answers null while the popup closes. Then the order
    // matters: close, which lets go of the menu stack and the pointer, then leave the dispatcher's
    // internal stacks, then delete.
    slot->Set(nullptr);
    if (popup == nullptr) continue;
    if (popup->IsOpen()) popup->Close();
    if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->RemoveInternalStack(popup);
    delete popup;
  }
}

// ---- Both popups --------------------------------------------------------------------------------

ZnPlayerPopup::ZnPlayerPopup(const char* name) {
  ZnNameRef made = nullptr;
  // If the name cannot be made the popup simply stays unnamed; the error is dropped and
  // construction goes on.
  if (ZnNameCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(name),
                                  static_cast<uint32_t>(__builtin_strlen(name)), &made)) {
    SetName(made);
    ZnValueRelease(made);
  } else {
    ZnExecDropPendingError();
  }
  // Messages are switched off on the stack here and on its card below; both are needed, as each is
  // an object of its own.
  SetReceivesMessages(false);
  ZnCard* card = NewCardFromTemplate(false);
  if (card == nullptr)
    ZnExecDropPendingError();
  else
    card->SetReceivesMessages(false);
}

// Looked up through the reference on each call, so it can turn null between two events once the
// player is gone; the callers here test for that.
ZnPlayer* ZnPlayerPopup::GetOwner() const { return ZnPlayer::From(owner_.Get()); }

// A stack that is closing still counts as open, so the closing bit is tested too; CloseFor relies
// on this not to close it a second time.
bool ZnPlayerPopup::IsShown() const { return IsOpen() && (GetState() & kZnStackStateClosing) == 0; }

void ZnPlayerPopup::NoteMouse(int32_t x, int32_t y) {
  mouse_x_ = static_cast<int16_t>(std::clamp(x, -32768, 32767));
  mouse_y_ = static_cast<int16_t>(std::clamp(y, -32768, 32767));
}

void ZnPlayerPopup::OpenOver(ZnPlayer* owner, const ZnRectangle& rect) {
  ZnStack* stack = ZnStack::From(owner->GetStackObject());
  if (stack == nullptr) return;
  // The card's rectangle as the screen shows it.
  const ZnPoint top_left = stack->MapPointToWindow(ZnPoint{rect.x, rect.y});
  // Both corners are mapped, not just the origin, so the size follows the stack's scale. Where the
  // mapping doubles lengths, a 26 by 80 rectangle opens at 52 by 160, and content_ and the parts
  // computed from it grow along.
  const ZnPoint bottom_right = stack->MapPointToWindow(
      ZnPoint{static_cast<int16_t>(rect.x + rect.width), static_cast<int16_t>(rect.y + rect.height)});
  const ZnRectangle& window = stack->GetRect();
  const ZnRectangle screen = R(window.x + top_left.x, window.y + top_left.y, bottom_right.x - top_left.x,
                               bottom_right.y - top_left.y);
  owner_.Set(owner);
  content_ = R(0, 0, screen.width, screen.height);
  // The drag mode is reset before the window opens, so the first event already finds it right.
  JustOpened();
  // This point lies outside the content, so a press that comes before any move hits no part
  // instead of acting on the position left from the last use.
  NoteMouse(-1, -1);
  SetParent(ZnObject::From(Zndispatcher));
  SetRectRaw(screen);
  if (ZnDispatch* dispatch = ZnDispatch::Get()) dispatch->SetMenuStack(this);
  OpenInRect(screen, kModePopup, nullptr, 0, 0);
  // The pointer stays with the popup until it closes, so a press outside
  // it comes here too.
  if (IsShown() && Znscreen != nullptr && GetWindow() != nullptr) Znscreen->GrabPointer(GetWindow());
  DirtyAll();
}

void ZnPlayerPopup::Close() {
  // Read before the base class closes the stack. A Close on a popup that is not open then leaves
  // the pointer grab alone.
  const bool was_open = IsOpen();
  ZnStack::Close();
  // Cleared only while this popup is still the menu stack, so one that has since taken its place
  // is kept.
  if (ZnDispatch* dispatch = ZnDispatch::Get(); dispatch != nullptr && dispatch->GetMenuStack() == this)
    dispatch->ClearMenuStack();
  if (was_open && Znscreen != nullptr) Znscreen->UngrabPointer();
  ZnPlayer* owner = GetOwner();
  if (owner != nullptr && (owner->GetPlayerFlags() & kZnPlayerVolumePopupShown) != 0) {
    owner->SetPlayerFlag(kZnPlayerVolumePopupShown, false);
    owner->RedrawAll();
  }
}

void ZnPlayerPopup::EndOwnerPress(uint32_t button) {
  // The press that opened the popup began on the player: its release ends
  // it there, wherever the pointer went.
  ZnPlayer* owner = GetOwner();
  // The grab brings the release to the popup, so the player would keep its pressed bit and refuse
  // its next press. MouseUp clears the bit, so later releases in the popup pass by here without
  // effect.
  if (owner != nullptr && (owner->GetState() & kZnObjectStateMousePressed) != 0) owner->MouseUp(button, 0);
}

bool ZnPlayerPopup::KeyDown(ZnStringRef, uint32_t code) {
  if (code != kEscape) return false;
  Close();
  return true;
}

bool ZnPlayerPopup::KeyUp(ZnStringRef, uint32_t) { return false; }

void ZnPlayerPopup::RenderToSurface(ZnStackSurface* surface, ZnGRegion*) {
  if (surface == nullptr) return;
  const float scale = GetPixelScale();
  const ZnRectangle& rect = GetRect();
  // Rounded up so a broken pixel at the edge is covered: 26 wide at scale 1.25 is 32.5 and locks
  // 33.
  const ZnGIntegerRectangle area = {0, 0, static_cast<int32_t>(std::ceil(rect.width * scale)),
                                    static_cast<int32_t>(std::ceil(rect.height * scale))};
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  if (!surface->LockGraphics(area, &context, &raster)) return;
  // After this scaling DrawContent works in the same units as the mouse and the part rectangles. A
  // successful lock has to be followed by the unlock below.
  ZnGContextScaleCTM(context, scale, scale);
  ZnGContextSetShouldAntialias(context, true);
  DrawContent(context);
  surface->UnlockGraphics(area, context, raster);
}

// ---- The volume popup ---------------------------------------------------------------------------

ZnPlayerVolumePopup::ZnPlayerVolumePopup() : ZnPlayerPopup("Player Volume") { content_ = R(0, 0, 26, 80); }

ZnPlayerVolumePopup* ZnPlayerVolumePopup::Get() { return static_cast<ZnPlayerVolumePopup*>(g_volume_popup.Get()); }

void ZnPlayerVolumePopup::OpenFor(ZnPlayer* player) {
  auto* popup = MakeOnce<ZnPlayerVolumePopup>(g_volume_popup);
  if (popup == nullptr || player == nullptr) return;
  const ZnRectangle inset = player->GetInsetRect();
  // Directly above the volume button.
  popup->OpenOver(player, R(inset.x, inset.y + inset.height - 107, 26, 80));
}

void ZnPlayerVolumePopup::CloseFor(ZnPlayer* player) {
  ZnPlayerVolumePopup* popup = Get();
  if (popup != nullptr && (player == nullptr || popup->GetOwner() == player) && popup->IsShown()) popup->Close();
}

ZnRectangle ZnPlayerVolumePopup::GetTrackRect() const {
  // Centres a track 5 wide and uses the same margin above and below. For 26 by 80 the margin is
  // 10, so the track starts at (10, 10) and is 60 high.
  const int32_t i = (content_.width - 5) / 2;
  return R(content_.x + i, content_.y + i, 5, content_.height - 2 * i);
}

ZnRectangle ZnPlayerVolumePopup::GetKnobRect() const {
  const ZnRectangle track = GetTrackRect();
  ZnPlayer* owner = GetOwner();
  // Without an owner the knob is drawn at full loudness. For the 26 by 80 content the knob is 13
  // in size and travels 47: its top is at 57 for loudness 0, at 34 for 50 (47 * 50 / 100 truncates
  // to 23) and at 10 for 100.
  const int32_t loudness = owner != nullptr ? owner->GetLoudness() : 100;
  const int32_t size = content_.width / 2;
  const int32_t travel = track.height - size;
  return R(content_.x + content_.width / 4, track.y + track.height - size - travel * loudness / 100, size, size);
}

ZnRectangle ZnPlayerVolumePopup::GetLevelRect() const {
  const ZnRectangle track = GetTrackRect();
  const ZnRectangle knob = GetKnobRect();
  // Starts 2 below the knob's top and ends 2 above the track's end. With the knob at 34 it runs
  // from 36 to 68, its upper part hidden under the knob.
  return R(track.x, knob.y + 2, track.width, track.y + track.height - knob.y - 4);
}

uint32_t ZnPlayerVolumePopup::HitTest(int32_t x, int32_t y) const {
  // From the smallest part to the largest, because they overlap; testing the content first would
  // hide the knob and the track.
  if (Contains(GetKnobRect(), x, y)) return 4;
  if (Contains(GetTrackRect(), x, y)) return 3;
  if (Contains(content_, x, y)) return 2;
  return 0;
}

void ZnPlayerVolumePopup::SetLoudnessAt(int32_t y) {
  ZnPlayer* owner = GetOwner();
  if (owner == nullptr) return;
  // The value is stored before it is applied. The popup is redrawn too, since its knob and level
  // are computed from the owner's loudness.
  owner->SetLoudnessValue(LoudnessAt(GetTrackRect(), y));
  owner->ApplyLoudness();
  owner->RedrawAll();
  DirtyAll();
}

bool ZnPlayerVolumePopup::MouseMove(int32_t x, int32_t y) {
  // Noted on each move because MouseDown is given no position and uses this one.
  NoteMouse(x, y);
  if (drag_mode_ == kDragVolumeKnob) SetLoudnessAt(y);
  return true;
}

bool ZnPlayerVolumePopup::MouseDown(uint32_t) {
  switch (HitTest(mouse_x_, mouse_y_)) {
    case 2:
    case 3:
      // A press beside the knob jumps to that height but starts no drag, so moving on with the
      // button down changes nothing more.
      SetLoudnessAt(mouse_y_);
      break;
    case 4:
      drag_mode_ = kDragVolumeKnob;
      break;
    default:
      // The grab brings presses outside the popup here, and they dismiss it.
      Close();
      break;
  }
  return true;
}

bool ZnPlayerVolumePopup::MouseUp(uint32_t button, uint32_t) {
  EndOwnerPress(button);
  drag_mode_ = kDragNone;
  return true;
}

void ZnPlayerVolumePopup::DrawContent(ZnGContextRef context) {
  const ZnRectangle r = content_;
  SetFillGrey(context, kBarGrey);
  FillRect(context, r.x, r.y, r.width, r.height);
  const ZnRectangle track = GetTrackRect();
  BeginGroove(context, track, 1.0f);
  SetFillGrey(context, 0.0f);
  FillRoundRect(context, track.x, track.y, track.width, track.height, 30);
  SetFillGrey(context, kGrooveGrey);
  FillRoundRect(context, track.x + 3, track.y + 1, 2, track.height - 2, 10);
  // Ended before the level and the knob are drawn, so the groove's shadow does not fall on them.
  // The knob comes last to lie on top.
  ZnGContextEndLayer(context);
  ZnColor hilite = {0, 0, 0x8080, 0};
  if (ZnPlayer* owner = GetOwner()) hilite = ControllerColor(*owner, kZnColorHilite);
  const ZnRectangle level = GetLevelRect();
  SetFill(context, hilite);
  FillRoundRect(context, level.x, level.y, level.width, level.height, 30);
  DrawKnob(context, GetKnobRect());
}

// ---- The rate popup -----------------------------------------------------------------------------

ZnPlayerRatePopup::ZnPlayerRatePopup() : ZnPlayerPopup("Player Rate") {
  content_ = R(0, 0, 52, 26);
  drag_mode_ = kDragJustMade;
}

ZnPlayerRatePopup* ZnPlayerRatePopup::Get() { return static_cast<ZnPlayerRatePopup*>(g_rate_popup.Get()); }

void ZnPlayerRatePopup::OpenFor(ZnPlayer* player) {
  auto* popup = MakeOnce<ZnPlayerRatePopup>(g_rate_popup);
  if (popup == nullptr || player == nullptr) return;
  const ZnRectangle inset = player->GetInsetRect();
  // Over the two step buttons.
  popup->OpenOver(player, R(inset.x + inset.width - 52, inset.y + inset.height - 26, 52, 26));
}

// The popup is kept between uses and a release leaves kDragNone, so the mark has to be set again
// at each opening.
void ZnPlayerRatePopup::JustOpened() { drag_mode_ = kDragJustMade; }

ZnRectangle ZnPlayerRatePopup::GetTrackRect() const {
  return R(content_.x + 5, content_.y + 10, content_.width - 10, content_.height - 20);
}

ZnRectangle ZnPlayerRatePopup::GetKnobRect() const {
  const ZnRectangle track = GetTrackRect();
  ZnPlayer* owner = GetOwner();
  // The clamp is for drawing only: a rate of 5 shows the knob at the right end, and the owner
  // keeps its 5. No owner counts as rate 1.
  const double rate = std::clamp(owner != nullptr ? owner->GetPlayRate() : 1.0, -3.0, 3.0);
  const int32_t h = content_.height;
  // For 52 by 26 each unit of rate moves the knob 6, around x 20 at rate 0: -3 gives 2, 1 gives 26
  // and 3 gives 38. With its 13 the knob then ends at 51, inside the content.
  const double x = rate * (track.width / 2 - h / 8) / 3 + track.x + track.width / 2 - h / 4;
  return R(static_cast<int32_t>(std::trunc(x)), h / 4, h / 2, h / 2);
}

uint32_t ZnPlayerRatePopup::HitTest(int32_t x, int32_t y) const {
  if (Contains(GetKnobRect(), x, y)) return 7;
  if (Contains(GetTrackRect(), x, y)) return 5;
  if (Contains(content_, x, y)) return 6;
  return 0;
}

void ZnPlayerRatePopup::SetRateAt(int32_t x) {
  ZnPlayer* owner = GetOwner();
  if (owner == nullptr) return;
  const int32_t e = (content_.width - 10) / 2;
  // The middle of the track is rate 0 and its ends are 3 either way. With a width of 52, e is 21,
  // so x 26 gives 0, x 33 gives 1 and x 47 gives 3. The test on e avoids dividing by zero in a
  // very narrow popup.
  const double rate = e == 0 ? 0.0 : double(x - e - (content_.x + 5)) * 3.0 / e;
  owner->SetPlayRate(std::clamp(rate, -3.0, 3.0));
  owner->ApplyPlayRate();
  owner->RedrawAll();
  DirtyAll();
}

bool ZnPlayerRatePopup::MouseMove(int32_t x, int32_t y) {
  NoteMouse(x, y);
  if (drag_mode_ == kDragRateKnob) SetRateAt(x);
  return true;
}

bool ZnPlayerRatePopup::MouseDown(uint32_t) {
  switch (HitTest(mouse_x_, mouse_y_)) {
    case 5:
    case 6:
      SetRateAt(mouse_x_);
      break;
    case 7:
      drag_mode_ = kDragRateKnob;
      break;
    // Unlike the volume popup, a press outside does not close this one.
    default:
      break;
  }
  return true;
}

bool ZnPlayerRatePopup::MouseUp(uint32_t button, uint32_t) {
  EndOwnerPress(button);
  // The release of the click that opened the popup tells nothing.
  ZnPlayer* owner = GetOwner();
  // Reported on the release and not during the drag, so a drag tells its result once. A release
  // after a click that changed nothing reports as well.
  if (drag_mode_ != kDragJustMade && owner != nullptr) owner->SendPlayRateChanged();
  drag_mode_ = kDragNone;
  return true;
}

void ZnPlayerRatePopup::DrawContent(ZnGContextRef context) {
  const ZnRectangle r = content_;
  const ZnColor hilite = ControllerColor(*this, kZnColorHilite);
  SetFill(context, hilite);
  FillRect(context, r.x, r.y, r.width, r.height);
  const ZnRectangle track = GetTrackRect();
  // The shadow distance follows the width: 52 gives (52 - 10) / 5 = 8. It never falls below 1,
  // however narrow the popup is.
  BeginGroove(context, track, float(std::max(1, (r.width - 10) / 5)));
  SetFillGrey(context, 0.0f);
  FillRoundRect(context, track.x, track.y, track.width, track.height, 30);
  SetFillGrey(context, kGrooveGrey);
  FillRoundRect(context, r.x + 6, r.y + r.height - 12, r.width - 12, 2, 10);
  ZnGContextEndLayer(context);
  DrawKnob(context, GetKnobRect());
}
