// How a player draws: the movie frames it renders itself when the platform
// player works offscreen (black when no frame comes), the controller bar at
// its bottom and the border; and the choice between offscreen frames and the
// platform player's own view.
#include <cmath>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "images/bitmap.h"
#include "objects/looks.h"
#include "objects/object_flags.h"
#include "objects/player.h"
#include "objects/stack.h"
#include "render/drawing_context.h"

namespace {

// A stack whose players all render offscreen (kept by the stack).
constexpr uint32_t kStackStateOffscreenPlayers = 0x20000000;
constexpr uint32_t kToolBrowse = 1;

}  // namespace

ZnRectangle ZnPlayer::GetInsetRect() const {
  if ((GetFlags() & kZnObjectFlagShowBorder) == 0) return GetRect();
  return ZnRectangleInset(GetRect(), GetBorderWidth());
}

ZnRectangle ZnPlayer::GetControllerRect() const {
  const ZnRectangle inset = GetInsetRect();
  // The bar hangs from the bottom edge inside the border. The flag that shows the controller is
  // not looked at here, so callers check it themselves.
  return ZnRectangle{inset.x, static_cast<int16_t>(inset.y + inset.height - kZnPlayerControllerHeight), inset.width,
                     kZnPlayerControllerHeight};
}

ZnRectangle ZnPlayer::GetMovieRect() const {
  // The movie gets what the controller leaves. A player lower than the controller gets height 0,
  // as the unsigned height would otherwise wrap.
  ZnRectangle movie = GetInsetRect();
  if ((GetFlags() & kZnPlayerFlagShowController) != 0)
    movie.height = static_cast<uint16_t>(movie.height > kZnPlayerControllerHeight ? movie.height - kZnPlayerControllerHeight : 0);
  return movie;
}

void ZnPlayer::RedrawController() {
  if ((GetFlags() & kZnPlayerFlagShowController) != 0) RedrawIfVisible(GetControllerRect());
}

void ZnPlayer::Select() {
  ZnControl::Select();
  // This follows the base call, so that SyncBuffering reads the selected state that call leaves.
  SyncBuffering(nullptr);
}

void ZnPlayer::Deselect() {
  ZnControl::Deselect();
  SyncBuffering(nullptr);
}

void ZnPlayer::SyncBuffering(const ZnDrawingContext* context) {
  if (platform_ == nullptr) return;
  ZnStack* stack = ZnStack::From(GetStackObject());
  // Any one of these reasons is enough for offscreen frames. Callers without a drawing context
  // pass null, and the test of the context's kind is then skipped.
  const bool offscreen = (GetState() & kZnObjectStateSelected) != 0 ||
                         (GetFlags() & kZnPlayerFlagAlwaysBuffer) != 0 ||
                         (stack != nullptr && (stack->GetState() & kStackStateOffscreenPlayers) != 0) ||
                         (context != nullptr && context->GetKind() != kZnDrawingContextGraphics) || Znnoui ||
                         OwnsSprite() || (stack != nullptr && stack->GetEffectiveTool(this) != kToolBrowse);
  SetBoolProperty(kZnPlatformPlayerOffscreen, offscreen);
}

void ZnPlayerListSyncWithStack(ZnObject* stack, const ZnDrawingContext* context) {
  ZnObjectRef next;
  for (ZnPlayer* node = ZnPlayerListFirst(); node != nullptr; node = ZnPlayer::From(next.Get())) {
    // The next player is taken before SyncBuffering runs, so the walk does not need the current
    // node afterwards.
    next.Set(ZnPlayerListNext(node));
    // A null stack means the players of every stack.
    if (stack == nullptr || node->GetStackObject() == stack) node->SyncBuffering(context);
  }
}

void ZnPlayer::Draw(ZnDrawingContext& context, const ZnRectangle& dirty, bool isolated, bool sprite) {
  if (!BeginDrawFrame(context, isolated, sprite)) return;
  if (Znlookandfeel == kLookMotif && (GetState() & kZnObjectStateFocused) != 0 &&
      (GetExtraFlags() & kZnObjectExtraNoFocusBorder) == 0)
    DrawFocusBorder(context, dirty);
  // A movie that is not buffered is not painted here at all, not even in black.
  if (HasMovie() && IsBuffered()) {
    const ZnRectangle movie = GetMovieRect();
    // The frame comes at the size the movie covers on the device.
    const ZnGAffineTransform device = context.GetDeviceTransform();
    // A movie 320 by 240 at a device scale of 2 asks for a frame of 640 by 480. The absolute value
    // covers a flipped axis, whose scale is negative.
    const auto width = static_cast<uint16_t>(std::lround(std::fabs(movie.width * device.a)));
    const auto height = static_cast<uint16_t>(std::lround(std::fabs(movie.height * device.d)));
    // The platform player hands out its frames as image bitmaps.
    void* frame = nullptr;
    // An empty size never reaches LockBitmap. That case, a failed lock and a null frame all lead
    // to the black fill below.
    if (width > 0 && height > 0 && platform_->LockBitmap(width, height, &frame) && frame != nullptr) {
      auto* bitmap = static_cast<ZnImageBitmap*>(frame);
      ZnGRaster raster = {};
      ZnImageBitmapGetRaster(bitmap, true, &raster);
      ZnGContextRef gcontext = nullptr;
      if (context.LockGContext(&gcontext)) {
        ZnGContextDrawPixels(gcontext, raster,
                             ZnGRectangle{float(movie.x), float(movie.y), float(movie.width), float(movie.height)},
                             static_cast<ZnGImageFilter>(1));
        context.UnlockGContext(gcontext);
      }
      // The frame is given back even when the canvas could not be locked, so each successful
      // LockBitmap has its unlock.
      platform_->UnlockBitmap(frame);
    } else {
      context.SetForeground(context.GetBlack());
      context.FillRect(movie, false);
    }
  }
  // The controller and then the border are drawn after the movie, so they lie on top of it.
  if ((GetFlags() & kZnPlayerFlagShowController) != 0) DrawController(context);
  if ((GetFlags() & kZnObjectFlagShowBorder) != 0) {
    if ((GetFlags() & kZnObjectFlagThreeD) != 0)
      Draw3DBorder(context, GetRect(), 0, 2);
    else
      DrawBorder(context, GetRect(), GetBorderWidth());
  }
  EndDrawFrame(context, isolated);
}
