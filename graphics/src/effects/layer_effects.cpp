// Effects layers: the begin sizes the layer so that every visible effect
// pixel can be computed from it, and the end draws each effect from the
// layer's coverage (spread, blurred, moved, cut by the shape) in one colour
// through its blend mode, shadows and glows under the content, inner
// effects and the overlay over it.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "context/context_private.h"
#include "effects/effect_mask.h"
#include "foundation/value.h"

using namespace zn_context;

namespace {

// Edge rectangles in wide arithmetic: unions and intersections of far
// offsets never overflow; no test for emptiness, as the sizing needs.
struct Edges {
  int64_t left, top, right, bottom;
};

// Ranges that do not meet come out crossed, not empty: 0..100 and 105..150 give left 105, right
// 100. The sizing relies on this, since growing by 10 gives 95..110, which meets 105..150 in
// 105..110, the strip whose blur reaches the visible side.
Edges Intersect(const Edges& a, const Edges& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}
Edges Unite(const Edges& a, const Edges& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}
Edges Move(const Edges& r, int64_t dx, int64_t dy) { return {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
Edges Grow(const Edges& r, int64_t gx, int64_t gy) { return {r.left - gx, r.top - gy, r.right + gx, r.bottom + gy}; }
bool IsEmpty(const Edges& r) { return r.left >= r.right || r.top >= r.bottom; }
Edges FromEdges(const ZnGEdgeRectangle& e) { return {e.left, e.top, e.right, e.bottom}; }

// A float held to a range that device offsets can use (NaN as 0).
double Held(double v) {
  if (!(v == v)) return 0;
  return std::clamp(v, -double(kZnGEffectMaskMaxExtent), double(kZnGEffectMaskMaxExtent));
}

// Shape pixels an effect of size s and offset (dx, dy) needs, as the
// begin adds them up.
struct EffectReach {
  int64_t grow_x, grow_y;
  // Both roundings of the offset are kept because the drawing truncates it: 2.5 is drawn as 2, the
  // floor, and -2.5 as -2, the ceiling.
  int64_t ceil_x, ceil_y, floor_x, floor_y;
};

EffectReach Reach(const ZnGAffineTransform& t, float size, float dx, float dy) {
  ZnGSize s = ZnGAffineTransformApplyToSize({size, size}, t);
  ZnGSize d = ZnGAffineTransformApplyToSize({dx, dy}, t);
  double ox = Held(d.width), oy = Held(d.height);
  return {int64_t(std::ceil(std::fabs(Held(s.width)))), int64_t(std::ceil(std::fabs(Held(s.height)))),
          int64_t(std::ceil(ox)),
          int64_t(std::ceil(oy)),
          int64_t(std::floor(ox)),
          int64_t(std::floor(oy))};
}

// Makes pixels for the device area l, 4 bytes each with no gap between rows. r_canvas is written
// only on success, and the caller then has to Unref the canvas if no layer takes it.
bool MakeLayerCanvas(kit::Canvas& parent, const Edges& l, kit::Canvas** r_canvas) {
  kit::Bitmap bitmap;
  kit::ImageInfo info;
  info.width = uint32_t(l.right - l.left);
  info.height = uint32_t(l.bottom - l.top);
  bitmap.SetInfo(info, size_t(info.width) * 4);
  kit::Canvas* canvas = nullptr;
  if (!bitmap.AllocatePixels() || (canvas = kit::Canvas::Make(bitmap)) == nullptr) return false;
  // The parent's clip is not replayed: the effects need pixels beyond it.
  canvas->Translate(-float(l.left), -float(l.top));
  // The order matters: the parent's matrix gives the device position and the shift follows it.
  // With l.left 100, a point at device x 130 lands in layer column 30.
  canvas->Concat(parent.TotalMatrix());
  if (!canvas->Save()) {
    canvas->Unref();
    return false;
  }
  *r_canvas = canvas;
  return true;
}

// With m the shape's coverage and b its blurred, moved copy, both read as 0 to 1, kPlain paints b,
// kCentre b * m, kInner (1 - b) * m and kKnockout b * (1 - m).
enum EffectMode { kPlain = 0, kCentre = 1, kInner = 2, kKnockout = 3 };

// x and y are device coordinates and must lie inside mask.bounds, as no range is tested. For
// bounds starting at (10, 20) and a row length of 64, (12, 21) is byte 1 * 64 + 2 = 66.
uint8_t ByteAt(const ZnGEffectMask& mask, int64_t x, int64_t y) {
  return mask.buffer[size_t(y - mask.bounds.top) * mask.row_length + size_t(x - mask.bounds.left)];
}
uint8_t& ByteAt(ZnGEffectMask& mask, int64_t x, int64_t y) {
  return mask.buffer[size_t(y - mask.bounds.top) * mask.row_length + size_t(x - mask.bounds.left)];
}

// Paints the mask at its device bounds in colour (opaque: the opacity is in
// the mask) through the blend mode.
bool PaintMask(ZnGContextRef context, const uint8_t* bytes, const ZnGEdgeRectangle& bounds, uint32_t row_length,
               uint32_t colour, int32_t blend_mode) {
  int64_t width = int64_t(bounds.right) - bounds.left, height = int64_t(bounds.bottom) - bounds.top;
  // An empty mask counts as success, so the caller does not mark the context invalid when there is
  // nothing to paint.
  if (width <= 0 || height <= 0) return true;
  kit::Bitmap bitmap;
  kit::ImageInfo info;
  info.color_type = kit::ColorType::kAlpha8;
  info.width = uint32_t(width);
  info.height = uint32_t(height);
  bitmap.SetInfo(info, row_length);
  if (!bitmap.InstallPixels(const_cast<uint8_t*>(bytes))) return false;
  kit::Paint paint;
  paint.color = colour | 0xff000000u;
  paint.xfermode = TransferMode(blend_mode);
  return TopCanvas(context).DrawSprite(bitmap, bounds.left, bounds.top, paint);
}

// One effect from the coverage mask m.
void DrawLayerEffect(ZnGContextRef context, const ZnGEffectMask& m, ZnGSize size, ZnGSize offset, float spread,
                     int32_t mode, uint32_t colour, int32_t blend_mode) {
  ZnGAffineTransform t = ZnGContextGetDeviceTransform(context);
  ZnGSize s = ZnGAffineTransformApplyToSize(size, t);
  ZnGSize d = ZnGAffineTransformApplyToSize(offset, t);
  ZnGEffectMask b;
  // A failed blur drops this one effect and leaves the context valid, unlike a failed paint below.
  if (!ZnGBlurMask(m, s.width, s.height, spread, spread, &b)) return;
  int64_t dx = int64_t(std::trunc(Held(d.width))), dy = int64_t(std::trunc(Held(d.height)));
  Edges moved = Move(FromEdges(b.bounds), dx, dy);
  if (moved.left < INT32_MIN || moved.top < INT32_MIN || moved.right > INT32_MAX || moved.bottom > INT32_MAX) {
    ZnGEffectMaskFree(b.buffer);
    return;
  }
  // Only the bounds shift, not the bytes. From here on ByteAt takes the same device coordinates
  // for b and m.
  b.bounds = {int32_t(moved.left), int32_t(moved.top), int32_t(moved.right), int32_t(moved.bottom)};
  Edges mb = FromEdges(m.bounds);
  Edges i = Intersect(mb, moved);
  bool overlap = !IsEmpty(mb) && !IsEmpty(moved) && !IsEmpty(i);
  if (mode == kKnockout && !overlap) mode = kPlain;
  // A factor of 1 to 256 lets >> 8 replace a division by 255 and keeps both ends exact: alpha 255
  // gives v * 256 >> 8 = v, alpha 0 gives v >> 8 = 0. Alpha 127 turns 200 into 200 * 128 >> 8 =
  // 100.
  uint32_t o = (colour >> 24) + 1;
  const uint8_t* bytes = b.buffer;
  ZnGEdgeRectangle bounds = b.bounds;
  uint32_t row_length = b.row_length;
  uint8_t* inner = nullptr;
  switch (mode) {
    case kCentre:
      if (!overlap) {
        ZnGEffectMaskFree(b.buffer);
        return;
      }
      for (int64_t y = i.top; y < i.bottom; ++y) {
        for (int64_t x = i.left; x < i.right; ++x) {
          uint8_t& v = ByteAt(b, x, y);
          v = uint8_t((((uint32_t(ByteAt(m, x, y)) + 1) * v >> 8) * o) >> 8);
        }
      }
      // The painted area shrinks to the overlap, but the bytes stay in b's buffer, so the start
      // moves to the overlap's first byte while row_length remains that of b.
      bounds = {int32_t(i.left), int32_t(i.top), int32_t(i.right), int32_t(i.bottom)};
      bytes = &ByteAt(b, i.left, i.top);
      break;
    case kInner: {
      int64_t w = mb.right - mb.left, h = mb.bottom - mb.top;
      // The result covers the whole of m, also where b has no pixels, so it needs its own buffer.
      // Rows are m.row_length apart, and w * h bytes suffice because m is packed, as
      // ApplyLayerEffects makes it.
      inner = ZnGEffectMaskAllocate(uint64_t(w) * uint64_t(h));
      if (inner == nullptr) {
        ZnGEffectMaskFree(b.buffer);
        return;
      }
      ZnGEffectMask n = {inner, m.bounds, m.row_length};
      for (int64_t y = mb.top; y < mb.bottom; ++y) {
        for (int64_t x = mb.left; x < mb.right; ++x) {
          bool in = overlap && x >= i.left && x < i.right && y >= i.top && y < i.bottom;
          // Outside b the blur counts as 0, which leaves full strength: 256 * 200 >> 8 = 200.
          // Where b is 255, 1 * 200 >> 8 = 0 is left.
          uint32_t bv = in ? ByteAt(b, x, y) : 0;
          ByteAt(n, x, y) = uint8_t((((256 - bv) * ByteAt(m, x, y) >> 8) * o) >> 8);
        }
      }
      bytes = inner;
      bounds = m.bounds;
      row_length = m.row_length;
      break;
    }
    case kKnockout:
      for (int64_t y = moved.top; y < moved.bottom; ++y) {
        for (int64_t x = moved.left; x < moved.right; ++x) {
          uint8_t& v = ByteAt(b, x, y);
          bool in = x >= i.left && x < i.right && y >= i.top && y < i.bottom;
          // Under solid coverage the effect vanishes, as m 255 leaves 1 * v >> 8 = 0. With m 128,
          // v 200 and an opaque colour the result is 128 * 200 >> 8 = 100.
          v = in ? uint8_t((((256 - uint32_t(ByteAt(m, x, y))) * v >> 8) * o) >> 8) : uint8_t(v * o >> 8);
        }
      }
      break;
    default: {
      size_t count = size_t(b.row_length) * size_t(moved.bottom - moved.top);
      for (size_t k = 0; k < count; ++k) b.buffer[k] = uint8_t(b.buffer[k] * o >> 8);
      break;
    }
  }
  // bytes points into inner or into b's buffer, so both are freed only after the painting.
  if (!PaintMask(context, bytes, bounds, row_length, colour, blend_mode)) context->valid = false;
  ZnGEffectMaskFree(inner);
  ZnGEffectMaskFree(b.buffer);
}

void DrawShadow(ZnGContextRef context, const ZnGEffectMask& m, const ZnGShadowEffect& e, int32_t mode) {
  DrawLayerEffect(context, m, {e.size, e.size}, {e.x_offset, e.y_offset}, e.spread, mode, e.color, e.blend_mode);
}

void DrawGlow(ZnGContextRef context, const ZnGEffectMask& m, const ZnGGlowEffect& e, int32_t mode) {
  DrawLayerEffect(context, m, {e.size, e.size}, {0, 0}, e.spread, mode, e.color, e.blend_mode);
}

}  // namespace

// Pushes one layer together with one copied state, or pushes neither and either counts a skip or
// marks the context invalid. Every step that can fail comes before the two stacks change.
void ZnGContextBeginLayerWithEffects(ZnGContextRef context, const ZnGRectangle& rectangle,
                                     const ZnGBitmapEffects& effects) {
  if (!IsUsable(context)) return;
  ZnGLayer* top = context->layer;
  kit::Canvas& parent = *top->canvas;
  ZnGAffineTransform t = ZnGContextGetDeviceTransform(context);
  Edges c = FromEdges(ZnGRectangleGetIntegerEdges(ZnGContextGetDeviceBounds(context)));
  Edges s = FromEdges(ZnGRectangleGetIntegerEdges(ZnGRectangleApplyAffineTransformNormalised(rectangle, t)));
  Edges in = Intersect(c, s);
  if (effects.flags & kZnGBitmapEffectDropShadow) {
    const ZnGShadowEffect& e = effects.drop_shadow;
    EffectReach r = Reach(t, e.size, e.x_offset, e.y_offset);
    // On one axis, with the view 0..100, the shape -50..-10 and an offset of 30, the moved shape
    // shows at 0..20, which comes from -30..-10. A growth of 5 makes that -35..-5, cut by the
    // shape to -35..-10, so hidden pixels that cast a visible shadow get into the layer.
    Edges u = Unite(Move(Intersect(c, Move(s, r.ceil_x, r.ceil_y)), -r.ceil_x, -r.ceil_y),
                    Move(Intersect(c, Move(s, r.floor_x, r.floor_y)), -r.floor_x, -r.floor_y));
    in = Unite(in, Intersect(s, Grow(u, r.grow_x, r.grow_y)));
  }
  if (effects.flags & kZnGBitmapEffectInnerShadow) {
    const ZnGShadowEffect& e = effects.inner_shadow;
    EffectReach r = Reach(t, e.size, e.x_offset, e.y_offset);
    Edges k = Intersect(c, s);
    // An inner shadow shows only inside the shape, so the visible area k stays put and its pixels
    // look back by the offset to the coverage that shades them.
    Edges u = Unite(Move(k, -r.ceil_x, -r.ceil_y), Move(k, -r.floor_x, -r.floor_y));
    in = Unite(in, Intersect(s, Grow(u, r.grow_x, r.grow_y)));
  }
  for (uint8_t flag : {kZnGBitmapEffectOuterGlow, kZnGBitmapEffectInnerGlow}) {
    if (!(effects.flags & flag)) continue;
    const ZnGGlowEffect& e = flag == kZnGBitmapEffectOuterGlow ? effects.outer_glow : effects.inner_glow;
    EffectReach r = Reach(t, e.size, 0, 0);
    in = Unite(in, Intersect(s, Grow(Intersect(c, s), r.grow_x, r.grow_y)));
  }
  Edges l = Intersect(in, s);
  if (IsEmpty(l)) {
    // Nothing visible: only counted.
    top->skip_count += 1;
    return;
  }
  // L lies within S, whose edges are 32-bit; a layer larger than a bitmap
  // can hold fails as any allocation does.
  if (l.right - l.left > INT32_MAX || l.bottom - l.top > INT32_MAX) {
    context->valid = false;
    return;
  }
  kit::Canvas* canvas = nullptr;
  if (!MakeLayerCanvas(parent, l, &canvas)) {
    context->valid = false;
    return;
  }
  ZnGState* copy = CopyState(*context->state);
  ZnGLayer* layer = copy != nullptr ? NewLayer(canvas, int32_t(l.left), int32_t(l.top)) : nullptr;
  if (layer == nullptr) {
    if (copy != nullptr) FreeState(copy);
    canvas->Unref();
    context->valid = false;
    return;
  }
  layer->has_effects = true;
  layer->effects = effects;
  // The mark goes on the outer state after the copy was taken, so the copy does not pick it up
  // from this call.
  context->state->layer_mark = true;
  // Content inside the layer starts at full opacity with source-over; the outer values stay in the
  // state that previous points to.
  copy->opacity = 1.0f;
  copy->blend_mode = kZnGBlendModeSourceOver;
  copy->previous = context->state;
  context->state = copy;
  layer->next = top;
  context->layer = layer;
}

// Content is read from layer->canvas and drawn through TopCanvas(context), so the two must be
// different canvases. The coverage is taken once, before any drawing, and is the common source of
// all the effects.
void zn_context::ApplyLayerEffects(ZnGContextRef context, ZnGLayer* layer) {
  const kit::Bitmap& content = layer->canvas->Device();
  const ZnGBitmapEffects& e = layer->effects;
  uint32_t width = content.Width(), height = content.Height();
  kit::Paint plain;
  uint8_t* coverage = ZnGEffectMaskAllocate(uint64_t(width) * height);
  if (coverage == nullptr) {
    // Without a mask the content is still laid down, without its effects.
    if (!TopCanvas(context).DrawSprite(content, layer->x, layer->y, plain)) context->valid = false;
    return;
  }
  for (uint32_t y = 0; y < height; ++y) {
    const uint32_t* row =
        reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(content.Pixels()) + size_t(y) * content.RowBytes());
    for (uint32_t x = 0; x < width; ++x) coverage[size_t(y) * width + x] = uint8_t(row[x] >> 24);
  }
  ZnGEffectMask m = {coverage,
                     {layer->x, layer->y, int32_t(int64_t(layer->x) + width), int32_t(int64_t(layer->y) + height)},
                     width};
  if (e.flags & kZnGBitmapEffectDropShadow) {
    // A plain shadow shows through half-transparent content laid over it; knockout cuts it away
    // there.
    DrawShadow(context, m, e.drop_shadow, e.drop_shadow.knockout ? kKnockout : kPlain);
  }
  if (e.flags & kZnGBitmapEffectOuterGlow) DrawGlow(context, m, e.outer_glow, kPlain);
  if (!TopCanvas(context).DrawSprite(content, layer->x, layer->y, plain)) context->valid = false;
  if (e.flags & kZnGBitmapEffectInnerShadow) DrawShadow(context, m, e.inner_shadow, kInner);
  if (e.flags & kZnGBitmapEffectInnerGlow) DrawGlow(context, m, e.inner_glow, e.inner_glow.inverted ? kInner : kCentre);
  if (e.flags & kZnGBitmapEffectColorOverlay) {
    uint32_t o = (e.layer.color >> 24) + 1;
    size_t count = size_t(width) * height;
    // This overwrites the mask in place, so the overlay has to stay last: an effect drawn after it
    // would start from weakened coverage.
    for (size_t k = 0; k < count; ++k) coverage[k] = uint8_t(coverage[k] * o >> 8);
    if (!PaintMask(context, coverage, m.bounds, width, e.layer.color, e.layer.blend_mode)) context->valid = false;
  }
  ZnGEffectMaskFree(coverage);
}
