// Visual effects over a stack's window: the card shown before a change is
// kept as the before image; after the change the queued effects play from
// it to the new card, each frame drawn by the window's own paint (the
// stack's render draws the frame instead of the card while one plays), and
// the window is drawn again from the card at the end.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "render/visual_effects.h"
#include "engine/exec_context.h"
#include "script/exec_context_ops.h"
#include "script/media_interface.h"
#include "stacks/visual_effect_queue.h"

namespace {

float PixelScale() { return Znscreen != nullptr ? Znscreen->GetSystemPixelScale() : 1.0f; }

// The card drawn as the window draws it, into a new opaque image of the
// window's device size; with colour, that colour over it instead (black,
// gray, white), or inverted.
ZnGImageRef RenderCard(ZnCard* card, const ZnRectangle& rect, int32_t scroll, uint32_t image) {
  const float scale = PixelScale();
  const uint32_t width = static_cast<uint32_t>(std::ceil(rect.width * scale));
  const uint32_t height = static_cast<uint32_t>(std::ceil(rect.height * scale));
  if (width == 0 || height == 0) return nullptr;
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreate(width, height, false, &context)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  const ZnGRectangle all = {0, 0, float(width), float(height)};
  auto fill = [&](float level, int32_t blend) {
    ZnGContextSetBlendMode(context, blend);
    ZnGContextSetFillRGBAColor(context, level, level, level, 1);
    ZnGContextAddRectangle(context, all);
    ZnGContextFill(context);
    ZnGContextSetBlendMode(context, kZnGBlendModeSourceOver);
  };
  switch (image) {
    case kZnVisualEffectBlack: fill(0, kZnGBlendModeSourceOver); break;
    case kZnVisualEffectGray: fill(0.5f, kZnGBlendModeSourceOver); break;
    case kZnVisualEffectWhite: fill(1, kZnGBlendModeSourceOver); break;
    default:
      if (card != nullptr) {
        ZnGContextSave(context);
        ZnGContextScaleCTM(context, scale, scale);
        ZnGContextTranslateCTM(context, 0.0f, static_cast<float>(-scroll));
        card->Render(context, ZnRectangle{0, static_cast<int16_t>(scroll), rect.width, rect.height});
        ZnGContextRestore(context);
      }
      if (image == kZnVisualEffectInverse) fill(1, kZnGBlendModeDifference);
      break;
  }
  ZnGImageRef copy = nullptr;
  if (!ZnGContextCopyImage(context, &copy)) {
    ZnExecDropPendingError();
    copy = nullptr;
  }
  ZnGContextRelease(context);
  return copy;
}

// The window of a stack playing its effects: frames through its paint, the
// screen's clock and waits.
class ZnStackEffectHost final : public ZnVisualEffectHost {
 public:
  ZnStackEffectHost(ZnStack& stack, ZnCard* card, const ZnRectangle& rect, int32_t scroll)
      : stack_(stack), card_(card), rect_(rect), scroll_(scroll) {}

  ZnGImageRef MakeAfterImage(const ZnVisualEffect& effect) override {
    return RenderCard(card_, rect_, scroll_, effect.image);
  }
  void Present(const ZnVisualEffectFrame& frame, bool first) override { stack_.PresentEffectFrame(frame, first); }
  // The stack's audio clip of that name, else the sound file of that name,
  // played as "play" plays a clip; a sound that is neither plays nothing.
  void PlaySound(const std::string& sound) override {
    ZnMediaInterface* media = ZnScriptGetMediaInterface();
    ZnStringRef name = nullptr;
    if (media == nullptr ||
        !ZnStringCreateWithNativeChars(sound.data(), static_cast<uint32_t>(sound.size()), &name)) {
      ZnExecDropPendingError();
      return;
    }
    ZnExecContext context;
    media->PlayAudioClip(context, &stack_, kZnMediaSelectorName, name, false);
    ZnValueRelease(name);
    ZnExecDropPendingError();
  }
  double Now() override {
    using Clock = std::chrono::steady_clock;
    return std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  }
  bool Wait(double seconds, bool any_event) override {
    if (Znscreen == nullptr) return false;
    return Znscreen->Wait(std::max(seconds, 0.0), false, any_event);
  }
  void GetOpacities(uint32_t* r_shown, uint32_t* r_target) override {
    *r_shown = stack_.GetAppliedOpacity();
    *r_target = stack_.GetOpacity();
  }
  void SetWindowAlpha(uint8_t alpha) override { stack_.ApplyWindowAlpha(alpha); }

 private:
  ZnStack& stack_;
  ZnCard* card_;
  ZnRectangle rect_;
  int32_t scroll_;
};

}  // namespace

void ZnStack::CaptureEffectImage() {
  DropVisualEffects();
  if (!IsOpen() || window_ == nullptr) return;
  effect_image_ = RenderCard(ZnCard::From(current_card_), GetRect(), vertical_scroll_, kZnVisualEffectCard);
}

void ZnStack::DropVisualEffects() {
  ZnGImageRelease(effect_image_);
  effect_image_ = nullptr;
}

void ZnStack::PresentEffectFrame(const ZnVisualEffectFrame& frame, bool first) {
  if (Znscreen == nullptr || window_ == nullptr) return;
  effect_frame_ = &frame;
  effect_first_frame_ = first;
  const ZnRectangle& rect = GetRect();
  ZnGRegionRef region = nullptr;
  if (ZnGRegionCreate(&region) && ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, rect.width, rect.height})) {
    Znscreen->RedrawStackWindow(window_, region, PixelScale());
    Znscreen->Flush(window_);
  } else {
    ZnExecDropPendingError();
  }
  if (region != nullptr) ZnGRegionDestroy(region);
  effect_frame_ = nullptr;
}

bool ZnStack::DrawEffectFrame(ZnStackSurface* surface) {
  if (effect_frame_ == nullptr) return false;
  const ZnGIntegerRectangle& area = effect_frame_->area;
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  if (!surface->LockGraphics(area, &context, &raster)) return true;
  // The surface's context has its origin at the area's corner.
  ZnGContextTranslateCTM(context, float(-area.x), float(-area.y));
  if (effect_first_frame_) {
    ZnVisualEffectDrawBefore(context, *effect_frame_);
  } else {
    ZnVisualEffectStep(context, *effect_frame_);
  }
  surface->UnlockGraphics(area, context, raster);
  return true;
}

void ZnStack::RunVisualEffects() {
  std::vector<ZnVisualEffect> effects = ZnVisualEffectQueueTake();
  ZnGImageRef before = effect_image_;
  effect_image_ = nullptr;
  if (effects.empty() || before == nullptr || !IsOpen() || window_ == nullptr || Znscreen == nullptr ||
      effect_running_) {
    ZnGImageRelease(before);
    return;
  }
  const ZnRectangle& rect = GetRect();
  const float scale = PixelScale();
  const ZnGIntegerRectangle area = {0, 0, static_cast<int32_t>(std::ceil(rect.width * scale)),
                                    static_cast<int32_t>(std::ceil(rect.height * scale))};
  effect_running_ = true;
  Znlockscreen += 1;
  ZnStackEffectHost host(*this, ZnCard::From(current_card_), rect, vertical_scroll_);
  bool aborted = false;
  ZnGImageRef last = ZnVisualEffectsPlay(host, effects.data(), static_cast<uint32_t>(effects.size()), before, area,
                                         Zneffectrate, std::max<uint32_t>(Znsyncrate, 1), &aborted);
  ZnGImageRelease(last);
  if (Znlockscreen > 0) Znlockscreen -= 1;
  effect_running_ = false;
  // The window ends at the stack's opacity, ramped or not.
  if (applied_opacity_ != GetOpacity()) {
    ApplyWindowAlpha(static_cast<uint8_t>(GetOpacity() * 255 / 100));
    applied_opacity_ = GetOpacity();
  }
  // The card itself replaces the last frame.
  DirtyAll();
}
