// A menu too tall for its display scrolls while the pointer rests in one
// of its arrow zones: 8 pixels at the top of a scrolled menu, 16 at the
// bottom of one that goes on below the window. Each step moves the items
// by the height of the first, slowly ("repeatRate") inside the window and
// fast ("syncRate") beyond it, and stops at the top and at the last item.
// Moving the keyboard focus scrolls the focused item clear of the zones;
// closing undoes the scroll.
#include "cards/pointed_controls.h"
#include "engine/engine_globals.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint8_t kIdle = 0;
constexpr uint8_t kUpSlowly = 3;
constexpr uint8_t kDownSlowly = 4;
constexpr uint8_t kUpFast = 5;
constexpr uint8_t kDownFast = 6;
// A key-focus item with this flag keeps the menu from scrolling while the
// pointer is right of it.
constexpr uint32_t kSubmenuOpenFlag = 0x4000;
// The height of the arrow zones that the focused item keeps clear of.
constexpr int32_t kArrowZone = 16;

}  // namespace

void ZnStack::ScrollMenu(int16_t dy, bool redraw) {
  ZnCard* card = ZnCard::From(current_card_);
  if (card != nullptr) {
    ZnEachPointedControl(card->GetPointers(), [&](ZnControl* control) {
      ZnRectangle rect = control->GetRect();
      rect.y = static_cast<int16_t>(rect.y + dy);
      control->SetRect(rect);
    });
  }
  menu_scroll_offset_ = static_cast<int16_t>(menu_scroll_offset_ + dy);
  if (redraw) DirtyAll();
}

bool ZnStack::TrackMenuScrolling(int32_t x, int32_t y) {
  const int32_t height = GetRect().height;
  if (!menu_stack_ || menu_height_ == 0 || (menu_scroll_offset_ == 0 && height >= menu_height_)) return false;
  ZnCard* card = ZnCard::From(current_card_);
  ZnObjectPtr* focus = card != nullptr ? card->GetKeyFocus() : nullptr;
  ZnControl* item = focus != nullptr ? focus->GetObject() : nullptr;
  if (x >= GetRect().width && item != nullptr && (item->GetFlags() & kSubmenuOpenFlag) != 0) return false;
  uint8_t state = kIdle;
  if (menu_scroll_offset_ < 0 && y < 8) {
    state = y < 0 ? kUpFast : kUpSlowly;
  } else if (height < menu_height_ + menu_scroll_offset_ && y > height - 16) {
    state = y >= height ? kDownFast : kDownSlowly;
  }
  if (state == kIdle) {
    if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal"), nullptr);
    menu_scroll_state_ = kIdle;
    return false;
  }
  const bool running = menu_scroll_state_ != kIdle;
  menu_scroll_state_ = state;
  if (!running) StepMenuScroll();
  return true;
}

void ZnStack::StepMenuScroll() {
  ZnCard* card = ZnCard::From(current_card_);
  ZnControl* first = nullptr;
  if (card != nullptr) first = ZnFirstPointedControl(card->GetPointers(), [](ZnControl*) { return true; });
  const int32_t step = first != nullptr ? first->GetRect().height : 0;
  const int32_t height = GetRect().height;
  if (step <= 0) {
    menu_scroll_state_ = kIdle;
    return;
  }
  if (menu_scroll_state_ == kUpSlowly || menu_scroll_state_ == kUpFast) {
    // The items come down, never past the top.
    const int32_t dy = menu_scroll_offset_ + step >= 0 ? -menu_scroll_offset_ : step;
    ScrollMenu(static_cast<int16_t>(dy), true);
    if (menu_scroll_offset_ == 0) menu_scroll_state_ = kIdle;
  } else if (menu_scroll_state_ == kDownSlowly || menu_scroll_state_ == kDownFast) {
    // The items go up, never past the last one's bottom at the window's.
    const int32_t rest = menu_height_ + menu_scroll_offset_ - height;
    const int32_t dy = rest <= step ? rest : step;
    if (dy > 0) ScrollMenu(static_cast<int16_t>(-dy), true);
    if (menu_height_ + menu_scroll_offset_ <= height) menu_scroll_state_ = kIdle;
  }
  if (menu_scroll_state_ == kIdle || Znscreen == nullptr) return;
  const uint32_t delay = menu_scroll_state_ == kUpSlowly || menu_scroll_state_ == kDownSlowly ? Znrepeatrate : Znsyncrate;
  if (!Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal"), delay)) ZnExecDropPendingError();
}

void ZnStack::ScrollToFocusedItem() {
  ZnCard* card = ZnCard::From(current_card_);
  ZnObjectPtr* focus = card != nullptr ? card->GetKeyFocus() : nullptr;
  ZnControl* item = focus != nullptr ? focus->GetObject() : nullptr;
  if (!menu_stack_ || item == nullptr) return;
  const int32_t height = GetRect().height;
  const int32_t bottom = item->GetRect().y + item->GetRect().height;
  const int32_t below = menu_height_ + menu_scroll_offset_ - height;
  if (below > 0 && bottom > height - kArrowZone) {
    const int32_t up = bottom - (height - kArrowZone);
    ScrollMenu(static_cast<int16_t>(-(up < below ? up : below)), true);
  }
  const int32_t top = item->GetRect().y;
  if (menu_scroll_offset_ < 0 && top < kArrowZone) {
    const int32_t down = kArrowZone - top;
    ScrollMenu(static_cast<int16_t>(down < -menu_scroll_offset_ ? down : -menu_scroll_offset_), true);
  }
}

void ZnStack::UndoMenuScroll() {
  if (!menu_stack_) return;
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal"), nullptr);
  menu_scroll_state_ = kIdle;
  const bool shortened = menu_height_ != 0 && GetRect().height != menu_height_;
  if (menu_scroll_offset_ == 0 && !shortened) return;
  if (menu_scroll_offset_ != 0) ScrollMenu(static_cast<int16_t>(-menu_scroll_offset_), false);
  if (menu_height_ == 0) return;
  // The window is going: only the stack's own rect changes.
  ZnRectangle rect = GetRect();
  rect.height = menu_height_;
  ZnObject::SetRectRaw(rect);
  SetSavedRect(rect);
  uint16_t min_width = 0;
  uint16_t min_height = 0;
  uint16_t max_width = 0;
  uint16_t max_height = 0;
  GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
  SetSizeLimits(min_width, menu_height_, max_width, menu_height_);
}

void ZnStack::DeliverPendingMessage(ZnNameRef name, ZnMessageParameter* parameters) {
  if (menu_stack_ && ZnNameIsEqualToCaseless(name, ZnNAME("internal"))) {
    StepMenuScroll();
    return;
  }
  ZnObject::DeliverPendingMessage(name, parameters);
}
