// The frames of an animated image: the frame shown, the step to the next
// one (forwards, backwards for palindromes, counting the loops left) and
// the "internal" timer that drives the steps on the engine clock.
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/image_rep.h"
#include "objects/image.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

// The state bit a stack holds while a visual effect runs.
constexpr uint32_t kStackStateVisualEffect = 0x20000000;

}  // namespace

uint32_t ZnImage::GetFrameCount() { return rep_ == nullptr ? 0 : rep_->GetFrameCount(); }

void ZnImage::SetCurrentFrame(int32_t index) {
  ZnObject* stack = GetStackObject();
  if (stack != nullptr && (stack->GetState() & kStackStateVisualEffect) != 0) return;
  const uint32_t count = GetFrameCount();
  if (count < 2) {
    current_frame_ = 0;
    return;
  }
  if (index < 0) index = 0;
  if (index > static_cast<int32_t>(count) - 1) index = static_cast<int32_t>(count) - 1;
  if (index == current_frame_) return;
  current_frame_ = static_cast<int16_t>(index);
  NotifyUsers(false);
  if (GetParent() != nullptr) RedrawAll();
}

void ZnImage::AdvanceFrame() {
  const int32_t count = static_cast<int32_t>(GetFrameCount());
  if (count < 2) return;
  const bool backwards = (GetState() & kZnImageStateBackwards) != 0;
  int32_t next = current_frame_ + (backwards ? -1 : 1);
  if (next < 0 || next >= count) {
    // A loop ends: one fewer is left, and the last one still wraps round
    // to where the animation then rests.
    if (repeat_counter_ == 0) return;
    if (repeat_counter_ > 0) repeat_counter_ -= 1;
    if ((GetFlags() & kZnImageFlagPalindrome) != 0) {
      SetStateBits(!backwards, kZnImageStateBackwards);
      next = backwards ? 1 : count - 2;
    } else {
      next = backwards ? count - 1 : 0;
    }
  }
  SetCurrentFrame(next);
}

void ZnImage::ScheduleNextFrame() {
  if (Znscreen == nullptr || rep_ == nullptr) return;
  uint32_t delay = 0;
  if (!ZnImageRepGetFrameDuration(rep_, static_cast<uint32_t>(current_frame_), &delay)) delay = 0;
  if (Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal"), delay))
    frame_pending_ = true;
  else
    ZnExecDropPendingError();
}

void ZnImage::SetRepeatCount(int32_t count) {
  SetFlagBits(count >= 0, kZnImageFlagRepeatCountSet);
  repeat_count_ = static_cast<int16_t>(count);
  repeat_counter_ = repeat_count_;
  if (!IsOpen() || GetFrameCount() < 2 || count == 0) return;
  const int32_t frames = static_cast<int32_t>(GetFrameCount());
  SetCurrentFrame(current_frame_ + 1 >= frames ? 0 : current_frame_ + 1);
  ScheduleNextFrame();
}

void ZnImage::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    const bool shown = IsVisible(true) || CountUsers() > 0;
    if (shown && repeat_counter_ != 0 && GetFrameCount() > 1) {
      frame_pending_ = false;
      AdvanceFrame();
      if (repeat_counter_ != 0) ScheduleNextFrame();
    }
    return;
  }
  if (ZnNameIsEqualToCaseless(name, ZnNAME("internal2"))) {
    MagnifierTick();
    return;
  }
  ZnControl::DeliverPendingMessage(name, parameters);
}
