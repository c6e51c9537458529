// The magnifier: the stack named "Magnify" shows part of one image
// enlarged, eight times at start-up. Opening it sizes that stack from the
// image, centres the magnified area on a point inside the image and starts
// the tick ("internal2", every "movespeed" milliseconds) that keeps the
// view fresh until a tool without a magnifier is chosen.
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "objects/image.h"
#include "objects/stack.h"
#include "script/exec_context_ops.h"

namespace {

ZnObjectRef g_magnified;
ZnRectangle g_area = {0, 0, 0, 0};
uint16_t g_factor = 8;

constexpr uint32_t kAreaLimit = 32;

ZnStack* MagnifyStackOf(ZnImage* image) {
  ZnStack* stack = ZnStack::From(image->GetStackObject());
  if (stack == nullptr) return nullptr;
  ZnStringRef name = nullptr;
  if (!ZnStringCreateWithCString("Magnify", &name)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnStack* magnify = stack->FindStackByString(name);
  ZnValueRelease(name);
  return magnify;
}

// Tools without a magnifier: it closes at their tick.
bool ClosesMagnifier(uint32_t tool) {
  switch (tool) {
    case 0:   // none
    case 4:   // button
    case 8:   // field
    case 9:   // graphic
    case 10:  // help
    case 21:  // scrollbar
    case 22:  // player
    case 23:  // browser
      return true;
    default:
      return false;
  }
}

int32_t Clamp(int32_t value, int32_t low, int32_t high) { return value < low ? low : value > high ? high : value; }

}  // namespace

ZnImage* ZnImageGetMagnified() { return ZnImage::From(g_magnified.Get()); }
ZnRectangle ZnImageGetMagnifiedArea() { return g_area; }

void ZnImage::OpenMagnifier(int32_t x, int32_t y) {
  ZnStack* magnify = MagnifyStackOf(this);
  if (magnify == nullptr) return;
  ZnImage* other = ZnImageGetMagnified();
  if (other != nullptr && other != this) other->CloseMagnifier(false);
  g_magnified.Set(this);
  SetStateBits(true, kZnImageStateMagnified);
  const uint32_t width = GetRect().width, height = GetRect().height;
  uint16_t min_width = 0, min_height = 0, max_width = 0, max_height = 0;
  magnify->GetSizeLimits(&min_width, &min_height, &max_width, &max_height);
  magnify->SetSizeLimits(min_width, min_height, static_cast<uint16_t>(g_factor * width),
                         static_cast<uint16_t>(g_factor * height));
  ZnRectangle window = magnify->GetRect();
  window.width = static_cast<uint16_t>(g_factor * (width < kAreaLimit ? width : kAreaLimit));
  window.height = static_cast<uint16_t>(g_factor * (height < kAreaLimit ? height : kAreaLimit));
  magnify->SetRect(window);
  // The area the window shows, centred on the point and kept inside.
  const int32_t area_width = window.width / g_factor, area_height = window.height / g_factor;
  g_area.width = static_cast<uint16_t>(area_width);
  g_area.height = static_cast<uint16_t>(area_height);
  g_area.x = static_cast<int16_t>(Clamp(x - area_width / 2, 0, static_cast<int32_t>(width) - area_width));
  g_area.y = static_cast<int16_t>(Clamp(y - area_height / 2, 0, static_cast<int32_t>(height) - area_height));
  magnify->Open();
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znmovespeed))
    ZnExecDropPendingError();
}

void ZnImage::CloseMagnifier(bool close_window) {
  SetStateBits(false, kZnImageStateMagnified);
  RedrawAll();
  if (g_magnified.Get() == this) g_magnified.Set(nullptr);
  if (Znscreen != nullptr) Znscreen->PendingMessages().CancelMessagesForObject(this, ZnNAME("internal2"), nullptr);
  if (!close_window) return;
  ZnStack* magnify = MagnifyStackOf(this);
  if (magnify != nullptr && magnify->IsOpen()) magnify->Close();
}

void ZnImage::MagnifierTick() {
  if ((GetState() & kZnImageStateMagnified) == 0) return;
  if (ClosesMagnifier(GetEffectiveTool())) {
    CloseMagnifier(true);
    return;
  }
  RedrawIfVisible({static_cast<int16_t>(GetRect().x + g_area.x - 8), static_cast<int16_t>(GetRect().y + g_area.y - 8),
                   static_cast<uint16_t>(g_area.width + 16), static_cast<uint16_t>(g_area.height + 16)});
  if (Znscreen != nullptr && !Znscreen->PendingMessages().DelayMessage(this, ZnNAME("internal2"), Znmovespeed))
    ZnExecDropPendingError();
}
