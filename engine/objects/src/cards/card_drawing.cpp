// The card draws itself: its background in the effective back colour (the
// card's, else its stack's, else the engine's default), then its controls
// in layer order through the drawing context, then the handles of the
// selected controls.
#include "cards/pointed_controls.h"
#include "graphics/context.h"
#include "objects/card.h"
#include "objects/control.h"
#include "render/drawing_context.h"

namespace {

constexpr uint32_t kBackColorIndex = 1;

}  // namespace

void ZnCard::Render(ZnGContextRef context, const ZnRectangle& dirty) {
  if (context == nullptr) return;
  RenderBackground(context, dirty);
  ZnGraphicsContext drawing(context);
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) { control->DrawClipped(drawing, dirty); });
  drawing.Save();
  drawing.ClipToRect(dirty);
  DrawSelectionHandles(drawing);
  drawing.Restore();
}

void ZnCard::RenderBackground(ZnGContextRef context, const ZnRectangle& dirty) {
  ZnColor color = {0xFFFF, 0xFFFF, 0xFFFF, 0};
  GetEffectiveColor(kBackColorIndex, &color);
  ZnGContextSave(context);
  ZnGContextSetFillRGBAColor(context, color.red / 65535.0f, color.green / 65535.0f, color.blue / 65535.0f, 1.0f);
  ZnGContextAddRectangle(context, ZnGRectangle{static_cast<float>(dirty.x), static_cast<float>(dirty.y),
                                               static_cast<float>(dirty.width), static_cast<float>(dirty.height)});
  ZnGContextFill(context);
  ZnGContextRestore(context);
}

void ZnCard::Render(ZnDrawingContext& context, const ZnRectangle& dirty) {
  ZnColor color = {0xFFFF, 0xFFFF, 0xFFFF, 0};
  GetEffectiveColor(kBackColorIndex, &color);
  context.SetForeground(color);
  context.SetFillStyle(0, nullptr, 0, 0);
  context.FillRect(dirty, false);
  ZnEachPointedControl(GetPointers(), [&](ZnControl* control) { control->DrawClipped(context, dirty); });
  context.Save();
  context.ClipToRect(dirty);
  DrawSelectionHandles(context);
  context.Restore();
}
