// Layers: drawing gathered in a transparent bitmap over the clip bounds,
// then composited onto the canvas below with one opacity and blend mode.
// A layer that would change nothing is only counted.
#include <new>

#include "context/context_private.h"
#include "foundation/value.h"

using namespace zn_context;

namespace {

// Replays the parent canvas's clips into a layer's canvas, without
// anti-aliasing.
class ZnGLayerClipVisitor : public kit::ClipVisitor {
 public:
  explicit ZnGLayerClipVisitor(kit::Canvas* canvas) : canvas_(canvas) {}
  void ClipRect(const kit::Rect& rect, kit::ClipOp op, bool) override { ok_ &= canvas_->ClipRect(rect, op, false); }
  void ClipPath(const kit::Path& path, kit::ClipOp op, bool) override { ok_ &= canvas_->ClipPath(path, op, false); }
  bool Ok() const { return ok_; }

 private:
  kit::Canvas* canvas_;
  bool ok_ = true;
};

}  // namespace

void ZnGContextBeginLayer(ZnGContextRef context, bool forced) {
  if (!IsUsable(context)) return;
  ZnGLayer* top = context->layer;
  const ZnGState& state = *context->state;
  if (!forced && state.blend_mode == kZnGBlendModeSourceOver && state.opacity == 1.0f) {
    top->skip_count += 1;
    return;
  }
  kit::Canvas& parent = *top->canvas;
  kit::IRect bounds = parent.DeviceClipBounds();
  if (bounds.IsEmpty()) {
    top->skip_count += 1;
    return;
  }
  kit::Bitmap bitmap;
  kit::ImageInfo info;
  info.width = uint32_t(int64_t(bounds.right) - bounds.left);
  info.height = uint32_t(int64_t(bounds.bottom) - bounds.top);
  bitmap.SetInfo(info, size_t(info.width) * 4);
  kit::Canvas* canvas = nullptr;
  if (!bitmap.AllocatePixels() || (canvas = kit::Canvas::Make(bitmap)) == nullptr) {
    context->valid = false;
    return;
  }
  canvas->Translate(-float(bounds.left), -float(bounds.top));
  ZnGLayerClipVisitor visitor(canvas);
  parent.VisitClipStack(&visitor);
  canvas->Concat(parent.TotalMatrix());
  bool saved = canvas->Save();
  ZnGState* copy = CopyState(state);
  ZnGLayer* layer = visitor.Ok() && saved && copy != nullptr ? NewLayer(canvas, bounds.left, bounds.top) : nullptr;
  if (layer == nullptr) {
    if (copy != nullptr) FreeState(copy);
    canvas->Unref();
    context->valid = false;
    return;
  }
  context->state->layer_mark = true;
  copy->opacity = 1.0f;
  copy->blend_mode = kZnGBlendModeSourceOver;
  copy->previous = context->state;
  context->state = copy;
  layer->next = top;
  context->layer = layer;
}

void ZnGContextEndLayer(ZnGContextRef context) {
  if (!IsUsable(context)) return;
  ZnGLayer* layer = context->layer;
  if (layer->skip_count > 0) {
    layer->skip_count -= 1;
    return;
  }
  if (layer->next == nullptr) return;
  // What was saved inside the layer and not restored goes with it.
  while (!context->state->layer_mark && context->state->previous != nullptr) {
    ZnGState* below = context->state->previous;
    FreeState(context->state);
    context->state = below;
  }
  context->state->layer_mark = false;
  context->layer = layer->next;
  kit::Paint paint;
  paint.SetAlpha(OpacityAlpha(context->state->opacity));
  paint.xfermode = TransferMode(context->state->blend_mode);
  if (layer->has_effects) {
    // The effects and the content are composited together, then laid down
    // with the opacity and blend mode in force at the begin.
    bool plain = context->state->opacity == 1.0f && context->state->blend_mode == kZnGBlendModeSourceOver;
    if (!plain) TopCanvas(context).SaveLayer(&paint);
    ApplyLayerEffects(context, layer);
    if (!plain) TopCanvas(context).Restore();
  } else if (!TopCanvas(context).DrawSprite(layer->canvas->Device(), layer->x, layer->y, paint)) {
    context->valid = false;
  }
  FreeLayer(layer);
}
