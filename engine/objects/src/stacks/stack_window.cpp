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
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "objects/stack_list.h"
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
  ZnStackWindowTraits traits;
  GetWindowTraits(&traits);
  ZnWindow window = nullptr;
  if (!Znscreen->CreateStackWindow(this, traits, &window)) return false;
  window_ = window;
  return true;
}

void ZnStack::DestroyWindow() {
  if (window_ == nullptr) return;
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
  // The window's own report of its new geometry must not come back as a
  // move of the stack while the stack places it.
  SetStateBits(true, kZnStackStateIgnoreMoves);
  Znscreen->SetStackWindowRect(window_, traits, GetRect(), &placed);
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
  if (rect.x != old.x || rect.y != old.y) SetStateBits(true, kZnStackStatePositionSet);
  ZnObject::SetRectRaw(rect);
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
    card->SetSize(rect.width, height);
    card->NotePropertyChanged(kPropertyRectangle);
    NotePropertyChanged(kPropertyRectangle);
    DirtyAll();
    card->SendMessageWith4Numbers(ZnNAME("resizeStack"), rect.width, height, old_width, old_height);
  }
  ZnScreenUnlock();
}

void ZnStack::OnWindowMoved(bool notify) {
  if (ZnScreenIsLocked() || (GetState() & kZnStackStateIgnoreMoves) != 0 || !IsOpen() || window_ == nullptr ||
      Znscreen == nullptr)
    return;
  ZnRectangle now;
  if (!Znscreen->GetStackWindowRect(window_, &now)) return;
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
  if (!changed || held.Get() == nullptr) return;
  // Stacks attached to this one follow it.
  if (Znopenstacks == nullptr) return;
  ZnRingEach(Znopenstacks->GetNodes(), [&](ZnStackNode* node) {
    ZnStack* other = node->GetStack();
    if (other != this && other->attached_to_.Get() == this) other->OnWindowMoved(true);
  });
}

void ZnStack::DirtyAll() {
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
    ZnStackWindowTraits traits;
    GetWindowTraits(&traits);
    Znscreen->ApplyWindowAlpha(window_, traits, static_cast<uint8_t>(opacity * 255 / 100));
  }
  const ZnRectangle dirty = dirty_rect_;
  dirty_rect_ = ZnRectangle{0, 0, 0, 0};
  if ((redraw_pending_ || (dirty.width != 0 && dirty.height != 0)) && IsOpen()) {
    const ZnRectangle& rect = GetRect();
    ZnGIntegerRectangle area = redraw_pending_ ? ZnGIntegerRectangle{0, 0, rect.width, rect.height}
                                               : ZnGIntegerRectangle{dirty.x, dirty.y, dirty.width, dirty.height};
    redraw_pending_ = false;
    ZnGRegionRef region = nullptr;
    if (ZnGRegionCreate(&region) && ZnGRegionSetRect(region, area)) {
      Znscreen->RedrawStackWindow(window_, region, Znscreen->GetSystemPixelScale());
    }
    if (region != nullptr) ZnGRegionDestroy(region);
  }
}

void ZnStack::RenderToSurface(ZnStackSurface* surface, ZnGRegion*) {
  ZnCard* card = ZnCard::From(current_card_);
  if (surface == nullptr || DrawEffectFrame(surface) || card == nullptr) return;
  float scale = Znscreen != nullptr ? Znscreen->GetSystemPixelScale() : 1.0f;
  const ZnRectangle& rect = GetRect();
  ZnGIntegerRectangle area = {0, 0, static_cast<int32_t>(std::ceil(rect.width * scale)),
                              static_cast<int32_t>(std::ceil(rect.height * scale))};
  ZnGContextRef context = nullptr;
  ZnGRaster raster;
  if (!surface->LockGraphics(area, &context, &raster)) return;
  // The card draws in stack coordinates: scaled to the window's pixels and
  // moved by the vertical scroll.
  ZnGContextScaleCTM(context, scale, scale);
  ZnGContextTranslateCTM(context, 0.0f, static_cast<float>(-vertical_scroll_));
  card->Render(context, ZnRectangle{0, static_cast<int16_t>(vertical_scroll_), rect.width, rect.height});
  surface->UnlockGraphics(area, context, raster);
}

void ZnStack::EnterWindow() {
  if (current_card_ != nullptr) current_card_->SendMessage(ZnNAME("mouseEnter"));
}

void ZnStack::Iconify() {
  if (IsIconic()) return;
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
