// An object drawn offscreen into a bitmap of its own, whatever the window
// shows: a card with its whole content, a control alone with its focus
// border and, when asked, its bitmap effects. A closed object (and the
// closed cards and groups that hold it) is opened for the drawing and
// closed again afterwards.
#include <cmath>
#include <vector>

#include "engine/engine_globals.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "images/bitmap.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/object.h"
#include "objects/stack.h"
#include "render/bitmap_effects.h"
#include "render/drawing_context.h"
#include "script/exec_context_ops.h"

namespace {

constexpr uint8_t kSnapshotInk = 29;

// The card's rectangle; a card never shown yet has its stack's current
// card's, and a card of a stack never opened the stack's size.
ZnRectangle CardArea(ZnCard* card) {
  ZnRectangle rect = card->GetRect();
  ZnStack* stack = ZnStack::From(card->GetStackObject());
  if ((rect.width == 0 || rect.height == 0) && stack != nullptr && stack->GetCurrentCard() != nullptr)
    rect = stack->GetCurrentCard()->GetRect();
  if ((rect.width == 0 || rect.height == 0) && stack != nullptr)
    rect = {0, 0, stack->GetRect().width, stack->GetRect().height};
  return rect;
}

ZnRectangle Grow(const ZnRectangle& rect, int32_t by) {
  return {static_cast<int16_t>(rect.x - by), static_cast<int16_t>(rect.y - by),
          static_cast<uint16_t>(rect.width + 2 * by), static_cast<uint16_t>(rect.height + 2 * by)};
}

// Opens what is closed around the object for one drawing: a temporary
// parent for an object without one, the closed cards and groups above it
// (outermost first), then the object. The destructor closes them again,
// innermost first, and takes the temporary parent away.
class OpenForDrawing {
 public:
  explicit OpenForDrawing(ZnObject* object) : object_(object) {
    if (object->GetParent() == nullptr) {
      auto* stack = ZnStack::From(Zndefaultstack.Get());
      ZnObject* card = stack != nullptr ? stack->GetCurrentCard() : nullptr;
      if (card != nullptr) {
        object->SetParent(card);
        temporary_parent_ = true;
      }
    }
    // Stacks are not opened here: opening one opens its window.
    for (ZnObject* above = object->GetParent(); above != nullptr && !above->IsOpen() && ZnStack::From(above) == nullptr;
         above = above->GetParent())
      opened_.push_back(above);
    for (auto it = opened_.rbegin(); it != opened_.rend(); ++it) (*it)->Open();
    if (!object->IsOpen()) {
      object->Open();
      opened_object_ = true;
    }
  }
  ~OpenForDrawing() {
    if (opened_object_) object_->Close();
    for (ZnObject* above : opened_) above->Close();
    if (temporary_parent_) object_->SetParent(nullptr);
  }
  OpenForDrawing(const OpenForDrawing&) = delete;
  OpenForDrawing& operator=(const OpenForDrawing&) = delete;

 private:
  ZnObject* object_;
  std::vector<ZnObject*> opened_;
  bool opened_object_ = false;
  bool temporary_parent_ = false;
};

}  // namespace

ZnImageBitmap* ZnObject::Snapshot(const ZnRectangle* region, const ZnPoint* size, float scale, bool with_effects) {
  if (GetType() == kZnObjectTypeStack) return nullptr;
  ZnCard* card = ZnCard::From(this);
  ZnControl* control = ZnControl::From(this);
  if (card == nullptr && control == nullptr) return nullptr;

  // The area: the card's rectangle, or the control's grown by its focus
  // border and by its effects.
  ZnRectangle area = {};
  if (card != nullptr) {
    area = CardArea(card);
  } else {
    area = Grow(GetRect(), GetFocusBorderWidth());
    if (with_effects && control->GetBitmapEffects() != nullptr)
      area = ZnBitmapEffectsComputeBounds(control->GetBitmapEffects(), area);
  }
  if (region != nullptr) area = ZnRectangleIntersect(area, *region);
  if (area.width == 0 || area.height == 0) return nullptr;

  const float out_width = size != nullptr ? float(size->x) : float(area.width);
  const float out_height = size != nullptr ? float(size->y) : float(area.height);
  const float pixels_wide = std::ceil(out_width * scale);
  const float pixels_high = std::ceil(out_height * scale);
  if (!(pixels_wide >= 1.0f) || !(pixels_high >= 1.0f)) return nullptr;

  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(static_cast<uint32_t>(pixels_wide), static_cast<uint32_t>(pixels_high), &bitmap)) {
    ZnExecDropPendingError();
    return nullptr;
  }
  ZnImageBitmapClear(bitmap);
  ZnGContextRef gcontext = nullptr;
  if (!ZnGContextCreateWithPixels(bitmap->width, bitmap->height, bitmap->stride, bitmap->pixels, true, &gcontext)) {
    ZnExecDropPendingError();
    ZnImageBitmapDestroy(bitmap);
    return nullptr;
  }
  ZnGContextScaleCTM(gcontext, scale, scale);
  if (size != nullptr) ZnGContextScaleCTM(gcontext, out_width / float(area.width), out_height / float(area.height));
  ZnGContextTranslateCTM(gcontext, -float(area.x), -float(area.y));
  {
    ZnSnapshotGraphicsContext context(gcontext);
    context.ClipToRect(area);
    OpenForDrawing opened(this);
    if (card != nullptr) {
      card->Render(context, area);
    } else if (with_effects) {
      // The control's own frame: its ink, its opacity and the effects
      // layer over its rectangle.
      control->Draw(context, area, false, false);
    } else {
      context.SetOpacity(static_cast<uint8_t>(control->GetOpacity() * 255u / 100u));
      context.SetInk(kSnapshotInk);
      context.BeginLayer(false);
      control->Draw(context, area, true, false);
      context.EndLayer();
    }
  }
  ZnGContextRelease(gcontext);
  // The writers take straight colour.
  ZnImageBitmapUnpremultiply(bitmap);
  ZnImageBitmapCheckTransparency(bitmap);
  return bitmap;
}
