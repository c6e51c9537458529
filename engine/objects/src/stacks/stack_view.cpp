// The stack's view: the transform from the stack's own coordinates (the
// card area, origin at its top-left) to its window's, which carries the
// stack's scale factor and, in full screen, the fitting of the stack to its
// display; the window rect, the stack rect and the part of the stack the
// window shows follow from the rect the stack asked for.
#include <algorithm>
#include <cmath>

#include "compositor/tile_cache.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "graphics/region.h"
#include "objects/stack.h"

namespace {

constexpr uint32_t kModeDisplay = 1;
constexpr uint32_t kModeExactFit = 2;
constexpr uint32_t kModeLetterbox = 3;
constexpr uint32_t kModeNoBorder = 4;
constexpr uint32_t kModeNoScale = 5;
constexpr uint32_t kModeShowAll = 6;

ZnRectangle ShortRect(double left, double top, double right, double bottom) {
  left = std::clamp(left, -32768.0, 32767.0);
  top = std::clamp(top, -32768.0, 32767.0);
  right = std::clamp(right, left, left + 65535.0);
  bottom = std::clamp(bottom, top, top + 65535.0);
  return ZnRectangle{int16_t(left), int16_t(top), uint16_t(right - left), uint16_t(bottom - top)};
}

// Left and top rounded up, right and bottom down.
ZnRectangle RoundInwards(const ZnGRectangle& r) {
  return ShortRect(std::ceil(r.x), std::ceil(r.y), std::floor(double(r.x) + r.width),
                   std::floor(double(r.y) + r.height));
}

ZnRectangle RoundNearest(const ZnGRectangle& r) {
  const double x = std::nearbyint(r.x);
  const double y = std::nearbyint(r.y);
  return ShortRect(x, y, x + std::nearbyint(r.width), y + std::nearbyint(r.height));
}

ZnGRectangle Float(const ZnRectangle& r) {
  return ZnGRectangle{float(r.x), float(r.y), float(r.width), float(r.height)};
}

bool SameTransform(const ZnGAffineTransform& a, const ZnGAffineTransform& b) {
  return a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty;
}

bool SameRect(const ZnRectangle& a, const ZnRectangle& b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

}  // namespace

bool ZnStack::IsFullScreenEffective() const {
  return IsFullScreen() || (Znscreen != nullptr && Znscreen->IsFullscreenOnly());
}

ZnGAffineTransform ZnStack::ComputeViewTransform(uint32_t mode, const ZnRectangle& stack, const ZnRectangle& display) {
  if (stack.width == 0 || stack.height == 0) return ZnGAffineTransformMakeIdentity();
  const float sx = float(display.width) / float(stack.width);
  const float sy = float(display.height) / float(stack.height);
  auto centred = [&](float s) {
    ZnGAffineTransform t = ZnGAffineTransformMakeTranslation(-float(stack.width) / 2, -float(stack.height) / 2);
    t = ZnGAffineTransformConcat(ZnGAffineTransformMakeScale(s, s), t);
    return ZnGAffineTransformConcat(
        ZnGAffineTransformMakeTranslation(float(display.width) / 2, float(display.height) / 2), t);
  };
  switch (mode) {
    case kModeExactFit:
      return ZnGAffineTransformMakeScale(sx, sy);
    case kModeLetterbox:
    case kModeShowAll:
      return centred(std::min(sx, sy));
    case kModeNoBorder:
      return centred(std::max(sx, sy));
    case kModeNoScale:
      // Halves by an arithmetic shift: a stack larger than the display
      // lies at a negative offset.
      return ZnGAffineTransformMakeTranslation(float((int32_t(display.width) - int32_t(stack.width)) >> 1),
                                               float((int32_t(display.height) - int32_t(stack.height)) >> 1));
    default:
      return ZnGAffineTransformMakeIdentity();
  }
}

ZnRectangle ZnStack::UpdateView(bool constrain) {
  const ZnGAffineTransform scale = ZnGAffineTransformMakeScale(scale_factor_, scale_factor_);
  // The size limits are the window's to keep (a rect beyond them stays the
  // stack's as the scripts set it).
  const ZnRectangle requested = requested_rect_;
  ZnGRectangle scaled = ZnGRectangleApplyAffineTransform(Float(requested), scale);
  const bool full_screen = IsFullScreenEffective();
  ZnRectangle display_rect = {0, 0, 0, 0};
  const ZnDisplayInfo* display =
      full_screen && Znscreen != nullptr ? Znscreen->FindDisplayForRect(RoundNearest(scaled)) : nullptr;
  if (display != nullptr) {
    Znscreen->GetDisplayFullscreenRect(&display_rect, *display);
    if (full_screen_mode_ == kModeDisplay) {
      scaled = Float(display_rect);
    } else if (full_screen_mode_ == kModeNoScale) {
      scaled.x = float(display_rect.x) + float(display_rect.width) / 2 - scaled.width / 2;
      scaled.y = float(display_rect.y) + float(display_rect.height) / 2 - scaled.height / 2;
    }
  }
  const uint32_t mode = display != nullptr ? full_screen_mode_ : 0;
  ZnRectangle window = display != nullptr ? display_rect : RoundInwards(scaled);
  ZnGAffineTransform inverse_scale;
  if (!ZnGAffineTransformInvert(scale, &inverse_scale)) inverse_scale = ZnGAffineTransformMakeIdentity();
  const ZnRectangle stack = RoundNearest(ZnGRectangleApplyAffineTransform(scaled, inverse_scale));
  const ZnGAffineTransform transform =
      ZnGAffineTransformConcat(ComputeViewTransform(mode, RoundNearest(scaled), window), scale);

  // What the window's client area shows of the stack.
  ZnGAffineTransform inverse;
  if (!ZnGAffineTransformInvert(transform, &inverse)) inverse = ZnGAffineTransformMakeIdentity();
  const ZnGRectangle shown =
      ZnGRectangleApplyAffineTransform(ZnGRectangle{0, 0, float(window.width), float(window.height)}, inverse);
  ZnRectangle visible = ShortRect(std::floor(shown.x), std::floor(shown.y),
                                  std::ceil(double(shown.x) + shown.width),
                                  std::ceil(double(shown.y) + shown.height));
  if (mode == kModeLetterbox || mode == kModeNoScale)
    visible = ZnRectangleIntersect(visible, ZnRectangle{0, 0, stack.width, stack.height});
  if (!SameRect(visible, view_visible_rect_) || !SameTransform(transform, view_transform_)) {
    view_visible_rect_ = visible;
    view_transform_ = transform;
    view_changes_ += 1;
    // Tiles drawn through another transform show nothing of this one.
    FlushTileCache();
    DirtyAll();
  }

  // Kept on the display that holds it: the left or top edge wins.
  if (constrain && Znscreen != nullptr) {
    ZnRectangle bounds = {0, 0, 0, 0};
    if (const ZnDisplayInfo* holder = Znscreen->FindDisplayForRect(window)) {
      Znscreen->GetDisplayFullscreenRect(&bounds, *holder);
    }
    if (bounds.width != 0 && bounds.height != 0) {
      int32_t x = std::min<int32_t>(window.x, int32_t(bounds.x) + bounds.width - window.width);
      int32_t y = std::min<int32_t>(window.y, int32_t(bounds.y) + bounds.height - window.height);
      window.x = int16_t(std::max<int32_t>(x, bounds.x));
      window.y = int16_t(std::max<int32_t>(y, bounds.y));
    }
  }
  window_rect_ = window;
  view_stack_rect_ = stack;
  UpdateTileCacheViewport();
  return stack;
}

bool ZnStack::NeedsScaledFonts() const {
  if ((GetFlags() & kZnStackFlagFormatForPrinting) != 0) return true;
  return IsFullScreenEffective() && full_screen_mode_ != kModeDisplay && full_screen_mode_ != kModeNoScale;
}

void ZnStack::SetScaleFactor(float factor) {
  if (factor == scale_factor_ || !(factor > 0)) return;
  scale_factor_ = factor;
  ApplyView(true);
  // The shape's image is taken at the window's size.
  if (window_shape_ != 0) LoadWindowShape();
}

void ZnStack::SetPixelScale(float scale) {
  if (scale == pixel_scale_ || !(scale > 0)) return;
  pixel_scale_ = scale;
  // Tiles of another pixel size show nothing of this one; the background
  // layer is added again with the next frame.
  FlushTileCache();
  UpdateTileCacheViewport();
  if (window_shape_ != 0) LoadWindowShape();
  DirtyAll();
}

void ZnStack::SetFullScreenMode(uint32_t mode) {
  full_screen_mode_ = mode;
  ApplyView(false);
}

void ZnStack::SetFullScreen(bool on) {
  const bool was = IsFullScreenEffective();
  ChangeStackExtraFlags(on, kZnStackExtraFullScreen);
  if (IsFullScreenEffective() == was) return;
  ApplyView(false);
}

void ZnStack::ApplyView(bool constrain) {
  if (requested_rect_.width == 0 && requested_rect_.height == 0) requested_rect_ = GetRect();
  const ZnRectangle old = GetRect();
  const ZnRectangle stack = UpdateView(constrain);
  ZnObject::SetRectRaw(stack);
  if (IsOpen() && window_ != nullptr) {
    // While the screen is locked the window keeps its rect: the new one
    // waits for the lock to go.
    if (ZnScreenIsLocked() && IsVisible(false)) {
      window_update_pending_ = true;
      Zndeferredwork |= kZnDeferredStackUpdates;
    } else {
      UpdateWindowRect();
    }
  }
  if (current_card_ != nullptr && IsOpen() && current_card_->IsOpen()) NotifyResized(old.width, old.height);
}

void ZnStack::ApplyPendingWindowRect() {
  if (!window_update_pending_) return;
  UpdateWindowRect();
  DirtyAll();
}

void ZnStack::InvalidateRegion(ZnGRegion* region) {
  if (region == nullptr || window_ == nullptr || Znscreen == nullptr) return;
  // The window redraws in its own coordinates; the screen takes them on to
  // device pixels by the pixel scale.
  ZnGRegionRef mapped = nullptr;
  if (!ZnGRegionTransform(region, view_transform_, &mapped)) return;
  Znscreen->RedrawStackWindow(window_, mapped, pixel_scale_);
  ZnGRegionDestroy(mapped);
}

ZnPoint ZnStack::MapPointFromWindow(ZnPoint point) {
  if (ZnGAffineTransformIsIdentity(view_transform_)) return point;
  ZnGAffineTransform inverse;
  if (!ZnGAffineTransformInvert(view_transform_, &inverse)) return point;
  const ZnGPoint mapped = ZnGAffineTransformApplyToPoint(ZnGPoint{float(point.x), float(point.y)}, inverse);
  return ZnPoint{int16_t(std::clamp(std::floor(mapped.x), -32768.0f, 32767.0f)),
                 int16_t(std::clamp(std::floor(mapped.y), -32768.0f, 32767.0f))};
}

ZnPoint ZnStack::MapPointToWindow(ZnPoint point) {
  if (ZnGAffineTransformIsIdentity(view_transform_)) return point;
  const ZnGPoint mapped = ZnGAffineTransformApplyToPoint(ZnGPoint{float(point.x), float(point.y)}, view_transform_);
  return ZnPoint{int16_t(std::clamp(std::floor(mapped.x), -32768.0f, 32767.0f)),
                 int16_t(std::clamp(std::floor(mapped.y), -32768.0f, 32767.0f))};
}

void ZnStack::SyncView() {
  const ZnRectangle& rect = GetRect();
  if (SameRect(rect, view_stack_rect_)) return;
  requested_rect_ = rect;
  UpdateView(false);
}
