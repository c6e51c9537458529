// The stack's window: the screen makes it from the stack's description,
// the window follows the stack's rect and the stack follows the window's
// geometry, redraws and title changes wait for the engine's deferred stack
// update, and the window paints the current card. Headless the screen makes
// no window and all of this does nothing.
#include <cmath>

#include "engine/engine_globals.h"
#include "engine/exec_context.h"
#include "engine/screen.h"
#include "engine/screen_lock.h"
#include "compositor/tile_cache.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/image.h"
#include "objects/player.h"
#include "render/drawing_context.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
#include "objects/tooltip.h"
#include "model/rings.h"
#include "script/exec_context_ops.h"

namespace {

void Retain(ZnStringRef& slot, ZnStringRef value) {
  if (value != nullptr) ZnValueRetain(value);
  if (slot != nullptr) ZnValueRelease(slot);
  slot = value;
}

// Menu modes (7 and above) keep their windows apart.
constexpr uint32_t kModeTopLevel = 1;
constexpr uint32_t kModeBrowseOnly = 2;
// The "rectangle" property, whose changes are noted.
constexpr uint32_t kPropertyRectangle = 263;

// The title of an open stack's window.
bool ComputeTitle(ZnStack& stack, ZnStringRef* r_title) {
  ZnStringRef label = stack.GetLabel();
  bool labelled = label != nullptr && !ZnStringIsEmpty(label);
  ZnStringRef base = labelled ? label : ZnNameGetString(stack.GetName());
  uint32_t mode = stack.GetMode();
  if (labelled || (mode != kModeTopLevel && mode != kModeBrowseOnly)) return ZnStringCopy(base, r_title);
  // The card number counts the cards that pass the card filter up to the
  // current one.
  uint32_t cards = 0;
  uint32_t number = 0;
  ZnObject* ring = stack.GetCards();
  for (ZnObject* card = ring; card != nullptr;) {
    if (stack.CardPassesFilter(card)) {
      cards += 1;
      if (card == stack.GetCurrentCard()) number = cards;
    }
    card = static_cast<ZnObject*>(card->Next());
    if (card == ring) break;
  }
  const char* star = mode == kModeTopLevel ? " *" : "";
  if (cards <= 1) return ZnStringFormat(r_title, "%@%s", base, star);
  return ZnStringFormat(r_title, "%@ (%d)%s", base, static_cast<int>(number), star);
}

}  // namespace

void ZnStack::GetWindowTraits(ZnStackWindowTraits* r_traits) {
  ZnStackWindowTraits traits;
  traits.mode = GetMode() != 0 ? GetMode() : ResolveOpenMode(16);
  traits.flags = GetFlags();
  traits.decorations = GetDecorations();
  traits.opacity = GetAppliedOpacity();
  traits.alpha_shape = window_shape_ != 0 && alpha_shape_;
  traits.ignore_mouse_events = (GetStackExtraFlags() & kZnStackExtraIgnoreMouseEvents) != 0;
  traits.placed_before = (GetState() & kZnStackStatePositionSet) != 0;
  GetSizeLimits(&traits.min_width, &traits.min_height, &traits.max_width, &traits.max_height);
  traits.rect = GetRect();
  traits.title = window_title_ != nullptr ? window_title_ : GetLabel();
  if (traits.title == nullptr || ZnStringIsEmpty(traits.title)) traits.title = ZnNameGetString(GetName());
  traits.name = ZnNameGetString(GetName());
  ZnStack* owner = ZnStack::From(attached_to_.Get());
  traits.owner = owner != nullptr && owner->IsOpen() && !owner->IsIconic() ? owner->GetWindow() : nullptr;
  *r_traits = traits;
}

bool ZnStack::EnsureWindow() {
  if (window_ != nullptr) return true;
  if (Znscreen == nullptr || Znnoui) return false;
  // A shape of partial alpha makes a layered window from the start.
  if (window_shape_ != 0) WithShapeBitmap([this](const ZnImageBitmap* bitmap) {
      alpha_shape_ = bitmap != nullptr && bitmap->has_transparency && bitmap->has_alpha;
    });
  ZnStackWindowTraits traits;
  GetWindowTraits(&traits);
  ZnWindow window = nullptr;
  if (!Znscreen->CreateStackWindow(this, traits, &window)) return false;
  window_ = window;
  SetPixelScale(Znscreen->GetSystemPixelScale());
  NotifyLayerAttach();
  if (window_shape_ != 0) LoadWindowShape();
  return true;
}

template <typename Use>
bool ZnStack::WithShapeBitmap(Use use) {
  ZnImage* image = window_shape_ == 0 ? nullptr : ZnImage::From(FindImageById(window_shape_));
  if (image == nullptr) return false;
  const float scale = GetScaleFactor() > 0 ? GetScaleFactor() : 1.0f;
  const uint32_t size[2] = {static_cast<uint32_t>(std::lround(image->GetRect().width * scale)),
                            static_cast<uint32_t>(std::lround(image->GetRect().height * scale))};
  ZnImageBitmap* bitmap = nullptr;
  if (!image->LockBitmap(false, true, size, &bitmap)) {
    use(nullptr);
    return true;
  }
  use(bitmap);
  image->UnlockBitmap();
  return true;
}

bool ZnStack::LoadWindowShape() {
  if (window_shape_ == 0 || FindImageById(window_shape_) == nullptr) return false;
  if (window_ == nullptr || Znscreen == nullptr) return true;
  return WithShapeBitmap([this](const ZnImageBitmap* bitmap) {
    alpha_shape_ = bitmap != nullptr && bitmap->has_transparency && bitmap->has_alpha;
    Znscreen->SetStackWindowShape(window_, bitmap);
  });
}

void ZnStack::DestroyWindow() {
  if (window_ == nullptr) return;
  NotifyLayerDetach();
  if (Znscreen != nullptr) Znscreen->DestroyWindow(&window_);
  window_ = nullptr;
  Retain(window_title_, nullptr);
  window_update_pending_ = false;
}

void ZnStack::UpdateWindowRect() {
  if (window_ == nullptr || Znscreen == nullptr) return;
  ZnStackWindowTraits traits;
  GetWindowTraits(&traits);
  ZnRectangle placed;
  SyncView();
  traits.rect = window_rect_;
  // The window's own report of its new geometry must not come back as a
  // move of the stack while the stack places it.
  SetStateBits(true, kZnStackStateIgnoreMoves);
  Znscreen->SetStackWindowRect(window_, traits, window_rect_, &placed);
  SetStateBits(false, kZnStackStateIgnoreMoves);
  window_update_pending_ = false;
}

void ZnStack::ShowWindow() {
  if (window_ == nullptr || Znscreen == nullptr || !IsVisible(false)) return;
  UpdateWindowRect();
  if ((GetState() & kZnStackStateTitleChanged) != 0) RunStackUpdate();
  Znscreen->ShowWindow(window_, false);
  DirtyAll();
}

void ZnStack::SetRectRaw(const ZnRectangle& rect) {
  const ZnRectangle old = GetRect();
  // The view gives the stack rect in effect (a full-screen stack may take
  // its display's) and the window's.
  requested_rect_ = rect;
  const ZnRectangle stack = UpdateView(false);
  if (stack.x != old.x || stack.y != old.y) SetStateBits(true, kZnStackStatePositionSet);
  ZnObject::SetRectRaw(stack);
  SetSavedRect(rect);
  menu_scroll_offset_ = 0;
  if (IsOpen() && window_ != nullptr) {
    if (ZnScreenIsLocked()) {
      window_update_pending_ = true;
      Zndeferredwork |= kZnDeferredStackUpdates;
    } else {
      UpdateWindowRect();
    }
  }
  // The card takes the size once it is open (opening sizes it itself).
  if (current_card_ != nullptr && IsOpen() && current_card_->IsOpen()) NotifyResized(old.width, old.height);
}

void ZnStack::NotifyResized(uint16_t old_width, uint16_t old_height) {
  ZnCard* card = ZnCard::From(current_card_);
  if (card == nullptr) return;
  ZnScreenLock();
  const ZnRectangle& rect = GetRect();
  uint16_t height = static_cast<uint16_t>(rect.height + vertical_scroll_);
  const ZnRectangle& card_rect = card->GetRect();
  if (card_rect.width != rect.width || card_rect.height != height) {
    card->ResizeAndDirty(rect.width, height);
    card->NotePropertyChanged(kPropertyRectangle);
    NotePropertyChanged(kPropertyRectangle);
    card->SendMessageWith4Numbers(ZnNAME("resizeStack"), rect.width, height, old_width, old_height);
  }
  ZnScreenUnlock();
}

void ZnStack::OnWindowMoved(bool notify) {
  if (ZnScreenIsLocked() || (GetState() & kZnStackStateIgnoreMoves) != 0 || !IsOpen() || window_ == nullptr ||
      Znscreen == nullptr)
    return;
  ZnRectangle window;
  if (!Znscreen->GetStackWindowRect(window_, &window)) return;
  ZnRectangle now = window;
  const bool moved_only = window.width == window_rect_.width && window.height == window_rect_.height;
  window_rect_ = window;
  if (IsFullScreenEffective()) {
    now = UpdateView(false);
  } else if (!ZnGAffineTransformIsIdentity(view_transform_)) {
    // The window in the stack's terms: through the view, keeping the
    // stack's size when the window only moved.
    ZnGAffineTransform inverse;
    if (ZnGAffineTransformInvert(view_transform_, &inverse)) {
      const ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(
          ZnGRectangle{float(window.x), float(window.y), float(window.width), float(window.height)}, inverse);
      now = ZnRectangle{int16_t(std::nearbyint(mapped.x)), int16_t(std::nearbyint(mapped.y)),
                        uint16_t(std::nearbyint(mapped.width)), uint16_t(std::nearbyint(mapped.height))};
    }
    if (moved_only) {
      now.width = GetRect().width;
      now.height = GetRect().height;
    }
  }
  ZnObjectRef held;
  held.Set(this);
  ZnRectangle rect = GetRect();
  bool changed = false;
  if (now.width != 0 && now.height != 0 && (now.width != rect.width || now.height != rect.height)) {
    uint16_t old_width = rect.width;
    uint16_t old_height = static_cast<uint16_t>(rect.height + vertical_scroll_);
    rect.width = now.width;
    rect.height = now.height;
    ZnObject::SetRectRaw(rect);
    SetSavedRect(rect);
    NotifyResized(old_width, old_height);
    changed = true;
  }
  if (held.Get() == nullptr || !IsOpen()) return;
  rect = GetRect();
  if (!(now.x == -1 && now.y == -1) && (now.x != rect.x || now.y != rect.y)) {
    rect.x = now.x;
    rect.y = now.y;
    ZnObject::SetRectRaw(rect);
    SetSavedRect(rect);
    changed = true;
    if (notify && current_card_ != nullptr) {
      SetStateBits(true, kZnStackStatePositionSet);
      NotePropertyChanged(kPropertyRectangle);
      current_card_->SendMessageWithNumbers(ZnNAME("moveStack"), rect.x, rect.y);
    }
  }
  if (held.Get() != nullptr) {
    requested_rect_ = GetRect();
    view_stack_rect_ = GetRect();
  }
  if (!changed || held.Get() == nullptr) return;
  // Stacks attached to this one follow it.
  if (Znopenstacks == nullptr) return;
  ZnRingEach(Znopenstacks->GetNodes(), [&](ZnStackNode* node) {
    ZnStack* other = node->GetStack();
    if (other != this && other->attached_to_.Get() == this) other->OnWindowMoved(true);
  });
}

void ZnStack::DirtyAll() {
  // The whole card is drawn again: whatever changed was not reported to
  // the tile cache layer by layer, so none of its tiles can be trusted.
  if (tile_cache_ != nullptr) ZnTileCacheFlush(tile_cache_);
  if (!IsOpen() || window_ == nullptr || current_card_ == nullptr) return;
  redraw_pending_ = true;
  ZnScreenRequestRedraw();
}

void ZnStack::DirtyRect(const ZnRectangle& rect) {
  if (!IsOpen() || window_ == nullptr || current_card_ == nullptr || !IsVisible(false)) return;
  const ZnRectangle& window = GetRect();
  ZnRectangle moved = ZnRectangleOffset(rect, 0, -vertical_scroll_);
  ZnRectangle clipped = ZnRectangleIntersect(moved, ZnRectangle{0, 0, window.width, window.height});
  if (clipped.width == 0 || clipped.height == 0) return;
  dirty_rect_ = dirty_rect_.width == 0 || dirty_rect_.height == 0 ? clipped : ZnRectangleUnion(dirty_rect_, clipped);
  ZnScreenRequestRedraw();
}

void ZnStack::MarkTitleChanged() {
  SetStateBits(true, kZnStackStateTitleChanged);
  Retain(window_title_, nullptr);
  Zndeferredwork |= kZnDeferredStackUpdates;
}

void ZnStack::ApplyWindowAlpha(uint8_t alpha) {
  if (window_ == nullptr || Znscreen == nullptr) return;
  ZnStackWindowTraits traits;
  GetWindowTraits(&traits);
  Znscreen->ApplyWindowAlpha(window_, traits, alpha);
}

void ZnStack::RunStackUpdate() {
  if (window_ == nullptr || Znscreen == nullptr) return;
  if ((GetState() & kZnStackStateTitleChanged) != 0 && IsOpen()) {
    SetStateBits(false, kZnStackStateTitleChanged);
    ZnStringRef title = nullptr;
    if (ComputeTitle(*this, &title)) {
      if (window_title_ == nullptr || !ZnStringIsEqualTo(title, window_title_, kZnStringOptionExact)) {
        Retain(window_title_, title);
        Znscreen->SetWindowTitle(window_, title);
      }
      ZnValueRelease(title);
    } else {
      ZnExecDropPendingError();
    }
  }
  uint8_t opacity = GetOpacity();
  if (opacity != applied_opacity_) {
    applied_opacity_ = opacity;
    ApplyWindowAlpha(static_cast<uint8_t>(opacity * 255 / 100));
  }
  const ZnRectangle dirty = dirty_rect_;
  dirty_rect_ = ZnRectangle{0, 0, 0, 0};
  if ((redraw_pending_ || (dirty.width != 0 && dirty.height != 0)) && IsOpen()) {
    // The dirty rect is the stack's: the window redraws it through the view.
    SyncView();
    ZnGIntegerRectangle area = {0, 0, window_rect_.width, window_rect_.height};
    if (!redraw_pending_) {
      const ZnGRectangle mapped = ZnGRectangleApplyAffineTransform(
          ZnGRectangle{float(dirty.x), float(dirty.y), float(dirty.width), float(dirty.height)}, view_transform_);
      const int32_t left = int32_t(std::floor(mapped.x));
      const int32_t top = int32_t(std::floor(mapped.y));
      area = ZnGIntegerRectangle{left, top, int32_t(std::ceil(double(mapped.x) + mapped.width)) - left,
                                 int32_t(std::ceil(double(mapped.y) + mapped.height)) - top};
    }
    redraw_pending_ = false;
    ZnGRegionRef region = nullptr;
    if (ZnGRegionCreate(&region) && ZnGRegionSetRect(region, area)) {
      Znscreen->RedrawStackWindow(window_, region, pixel_scale_);
    }
    if (region != nullptr) ZnGRegionDestroy(region);
  }
}

void ZnStack::RenderToSurface(ZnStackSurface* surface, ZnGRegion*) {
  ZnCard* card = ZnCard::From(current_card_);
  if (surface == nullptr || card == nullptr) return;
  SyncView();
  // Players choose between their own view and frames drawn with the card.
  ZnPlayerListSyncWithStack(this, nullptr);
  if (DrawEffectFrame(surface)) return;
  const float scale = pixel_scale_;
  const ZnRectangle& rect = GetRect();
  ZnGIntegerRectangle area = {0, 0, static_cast<int32_t>(std::ceil(window_rect_.width * scale)),
                              static_cast<int32_t>(std::ceil(window_rect_.height * scale))};
  // Through the tile cache: the card's layers make a frame, and the frame
  // goes onto the surface; a cache that could not keep up is drawn past.
  if (tile_cache_ != nullptr) {
    UpdateTileCacheViewport();
    // Another card's layers share no ids with this one's, and tiles drawn
    // through another device transform (the view, the pixel scale, the
    // vertical scroll) show another picture.
    const ZnGAffineTransform device = GetDeviceTransform();
    const bool same_device = ZnGAffineTransformIsEqual(device, tile_cache_transform_);
    if (!ZnTileCacheIsValid(tile_cache_) || tile_cache_card_ != card || !same_device) ZnTileCacheFlush(tile_cache_);
    tile_cache_card_ = card;
    tile_cache_transform_ = device;
    ZnTileCacheBeginFrame(tile_cache_);
    card->RegisterLayers();
    AddTileCacheBackground();
    ZnTileCacheEndFrame(tile_cache_);
    if (ZnTileCacheIsValid(tile_cache_) &&
        ZnTileCacheComposite(tile_cache_, surface, ZnGEdgeRectangle{0, 0, area.width, area.height}))
      return;
  }
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  if (!surface->LockGraphics(area, &context, &raster)) return;
  // The card draws in stack coordinates: through the view to the window's
  // pixels, and moved by the vertical scroll. In full screen what the view
  // leaves of the window is black.
  ZnGContextScaleCTM(context, scale, scale);
  ZnRectangle shown = {0, 0, rect.width, rect.height};
  if (IsFullScreenEffective()) {
    ZnGContextSetFillRGBAColor(context, 0, 0, 0, 1);
    ZnGContextAddRectangle(context, ZnGRectangle{0, 0, float(window_rect_.width), float(window_rect_.height)});
    ZnGContextFill(context);
    shown = view_visible_rect_;
  }
  ZnGContextConcatCTM(context, view_transform_);
  ZnGContextClipToRect(context, ZnGRectangle{float(shown.x), float(shown.y), float(shown.width), float(shown.height)});
  // A scrolled or clipped menu draws its arrow zones; the card goes between.
  if (menu_stack_ && (menu_scroll_offset_ < 0 || rect.height < menu_height_)) {
    ZnGraphicsContext drawing(context);
    shown = DrawMenuArrows(drawing, shown);
  }
  ZnGContextTranslateCTM(context, 0.0f, static_cast<float>(-vertical_scroll_));
  card->Render(context, ZnRectangle{shown.x, static_cast<int16_t>(shown.y + vertical_scroll_), shown.width, shown.height});
  surface->UnlockGraphics(area, context, raster);
}

void ZnStack::EnterWindow() {
  if (current_card_ != nullptr) current_card_->SendMessage(ZnNAME("mouseEnter"));
}

void ZnStack::Iconify() {
  if (IsIconic()) return;
  if (ZnTooltip* tooltip = ZnTooltipGet()) tooltip->ClearTip();
  SetIconic(true);
  if (current_card_ != nullptr) current_card_->SendMessage(ZnNAME("iconifyStack"));
}

void ZnStack::Uniconify() {
  if (!IsIconic()) return;
  SetIconic(false);
  if (Znopenstacks != nullptr) Znopenstacks->MoveToTop(this);
  if (current_card_ != nullptr) current_card_->SendMessage(ZnNAME("uniconifyStack"));
  MarkTitleChanged();
  DirtyAll();
}
