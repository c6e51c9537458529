// The canvas: save and restore, layers, clips and drawing.
#include "kit/canvas.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "kit/stroke.h"
#include "paint/blitter.h"
#include "raster/flatten.h"

namespace kit {

namespace {

// Collects coverage into a mask over its bounds.
class MaskSink : public SpanSink {
 public:
  // Stores coverage, overwriting what was there, and does no bounds check: spans must lie inside
  // the mask's bounds. ApplyClip ensures this by filling through a clip of exactly those bounds.
  explicit MaskSink(Mask* mask) : mask_(mask) {}
  void BlitSolid(int32_t x, int32_t y, int32_t count) override {
    if (uint8_t* row = At(x, y)) std::fill(row, row + count, uint8_t(255));
  }
  void BlitCoverage(int32_t x, int32_t y, int32_t count, const uint8_t* coverage) override {
    if (uint8_t* row = At(x, y)) std::copy(coverage, coverage + count, row);
  }

 private:
  uint8_t* At(int32_t x, int32_t y) {
    const IRect& b = mask_->bounds;
    return &mask_->alpha[size_t(y - b.top) * size_t(b.right - b.left) + size_t(x - b.left)];
  }
  Mask* mask_;
};

// Product of two coverages over 255, rounded without a division. 255 leaves the other value
// unchanged, and 128 with 128 gives 16384 + 128 = 16512, then (16512 + 64) >> 8 = 64.
uint8_t MulCoverage(uint32_t a, uint32_t b) {
  uint32_t t = a * b + 128;
  return uint8_t((t + (t >> 8)) >> 8);
}

// The smallest whole-pixel rectangle around r: (0.2, 1.5, 3.1, 4) becomes (0, 1, 4, 4). Values are
// clamped first because converting a float beyond the int32_t range is undefined.
IRect RoundOut(const Rect& r) {
  auto clamp = [](float v) { return std::clamp(v, -kLargestCoordinate, kLargestCoordinate); };
  return {int32_t(std::floor(clamp(r.left))), int32_t(std::floor(clamp(r.top))), int32_t(std::ceil(clamp(r.right))),
          int32_t(std::ceil(clamp(r.bottom)))};
}

// Disjoint inputs give edges in the wrong order, so the result has to be tested with IsEmpty
// before its width or height is used.
IRect Intersect(const IRect& a, const IRect& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
}

// A rectangle without anti-aliasing: the pixels whose centres it holds.
IRect CentrePixels(const Rect& r) {
  // An edge exactly on a centre rounds down to that pixel: left 0.5 gives 0 and keeps pixel 0,
  // while right 2.5 gives 2 and, being exclusive, leaves pixel 2 out.
  auto centre = [](float v) {
    return int32_t(std::ceil(double(std::clamp(v, -kLargestCoordinate, kLargestCoordinate)) - 0.5));
  };
  return {centre(r.left), centre(r.top), centre(r.right), centre(r.bottom)};
}

bool IsWhole(float v) { return v == std::floor(v); }

}  // namespace

Canvas* Canvas::Make(const Bitmap& device) {
  Canvas* canvas = new (std::nothrow) Canvas;
  if (canvas == nullptr) return nullptr;
  try {
    // The device is the bottom layer at offset (0, 0). DeviceBounds reads it, so it must be in
    // place before the clip is set.
    canvas->layers_.push_back({device, 0, 0});
  } catch (const std::bad_alloc&) {
    delete canvas;
    return nullptr;
  }
  if (!canvas->clip_.region.SetRect(canvas->DeviceBounds())) {
    delete canvas;
    return nullptr;
  }
  return canvas;
}

Canvas::~Canvas() = default;

// Reads the bottom layer, not the current one, because clips stay in device coordinates inside a
// layer too. The cap of 2^30 keeps unsigned sizes within int32_t.
IRect Canvas::DeviceBounds() const {
  const Bitmap& device = layers_.front().bitmap;
  return {0, 0, int32_t(std::min<uint32_t>(device.Width(), 1u << 30)),
          int32_t(std::min<uint32_t>(device.Height(), 1u << 30))};
}

bool Canvas::Save() {
  try {
    // Only the number of clip elements is saved, since the list just grows until Restore cuts it
    // back to this length.
    saves_.push_back({matrix_, clip_, clip_elements_.size(), false, Paint()});
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Canvas::SaveLayer(const Paint* paint) {
  if (!Save()) return false;
  IRect bounds = DeviceClipBounds();
  // With nothing visible no layer is made, but the save record stays with its layer flag false, so
  // the matching Restore pops no layer.
  if (bounds.IsEmpty()) return true;
  DeviceTarget layer;
  ImageInfo info;
  info.width = uint32_t(bounds.right - bounds.left);
  info.height = uint32_t(bounds.bottom - bounds.top);
  layer.bitmap.SetInfo(info, size_t(info.width) * 4);
  if (!layer.bitmap.AllocatePixels()) return false;
  // The layer covers just the clip bounds; this offset says where its first pixel lies on the
  // device, and Restore draws it back there.
  layer.x = bounds.left;
  layer.y = bounds.top;
  try {
    layers_.push_back(layer);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Set only once the layer is on the stack, so that Restore never pops a layer that was not
  // pushed.
  saves_.back().layer = true;
  if (paint != nullptr) saves_.back().layer_paint = *paint;
  return true;
}

void Canvas::Restore() {
  if (saves_.empty()) return;
  SaveRecord record = std::move(saves_.back());
  saves_.pop_back();
  matrix_ = record.matrix;
  // The outer clip and matrix come back before the layer is drawn, so the layer is composited
  // under the clip that held before SaveLayer.
  clip_ = std::move(record.clip);
  clip_elements_.resize(record.clip_elements);
  if (record.layer) {
    // This copy shares the pixel store and keeps it alive after the pop. The pop must come before
    // DrawSprite, which draws into the top layer and would otherwise draw the layer into itself.
    DeviceTarget layer = layers_.back();
    layers_.pop_back();
    DrawSprite(layer.bitmap, layer.x, layer.y, record.layer_paint);
  }
}

// Replays the elements in the order they were applied. Their shapes were mapped when they were
// added, so the visitor gets device coordinates whatever the matrix is now.
void Canvas::VisitClipStack(ClipVisitor* visitor) const {
  for (const ClipElement& e : clip_elements_) {
    if (e.is_rect) {
      visitor->ClipRect(e.rect, e.op, e.antialias);
    } else {
      visitor->ClipPath(e.path, e.op, e.antialias);
    }
  }
}

bool Canvas::ClipRect(const Rect& rect, ClipOp op, bool antialias) {
  try {
    ClipElement element{true, {}, Path(), op, antialias};
    if (matrix_.RectStaysRect()) {
      element.rect = matrix_.MapRect(rect.Sorted());
    } else {
      // Under a matrix that turns or skews, the rectangle no longer has axis-aligned edges, so it
      // is clipped as a path.
      element.is_rect = false;
      if (!element.path.AddRect(rect)) return false;
      element.path.Transform(matrix_);
    }
    if (!ApplyClip(element)) return false;
    clip_elements_.push_back(std::move(element));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

bool Canvas::ClipPath(const Path& path, ClipOp op, bool antialias) {
  try {
    ClipElement element{false, {}, Path(), op, antialias};
    if (!element.path.AddPath(path, matrix_)) return false;
    // AddPath brings over segments only; without this an even-odd path would clip by the default
    // winding rule.
    element.path.SetFillRule(path.GetFillRule());
    if (!ApplyClip(element)) return false;
    clip_elements_.push_back(std::move(element));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// The region is already in device pixels, so it ignores the matrix and is combined directly,
// without scan conversion. The boundary path is made only for VisitClipStack.
bool Canvas::ClipDeviceRegion(const Region& region, ClipOp op) {
  try {
    ClipElement element{false, {}, Path(), op, false};
    if (!region.GetBoundaryPath(&element.path)) return false;
    // The new clip is built aside and moved in at the end, so a failed combine leaves the current
    // one intact. Replacing starts without a mask, while the other case copies the existing one.
    Clip next;
    if (op == ClipOp::kReplace) {
      if (!next.region.SetRect(DeviceBounds()) || !next.region.Combine(region, Region::Op::kIntersect)) return false;
    } else {
      next = clip_;
      if (!next.region.Combine(region, Region::Op::kIntersect)) return false;
    }
    clip_ = std::move(next);
    clip_elements_.push_back(std::move(element));
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Multiplies the current mask into the new one, then installs the result and leaves the argument
// moved from. A fresh Mask is installed because saved clips may share the old one. Narrowing the
// region to the mask's bounds matters, as Mask::At answers 0 outside them.
bool Canvas::IntersectWithMask(Mask* mask) {
  if (clip_.mask != nullptr) {
    const IRect& b = mask->bounds;
    size_t width = size_t(b.right - b.left);
    for (int32_t y = b.top; y < b.bottom; ++y) {
      for (int32_t x = b.left; x < b.right; ++x) {
        uint8_t& m = mask->alpha[size_t(y - b.top) * width + size_t(x - b.left)];
        m = MulCoverage(m, clip_.mask->At(x, y));
      }
    }
  }
  if (!clip_.region.Combine(mask->bounds, Region::Op::kIntersect)) return false;
  clip_.mask = std::shared_ptr<const Mask>(new Mask(std::move(*mask)));
  return true;
}

bool Canvas::ApplyClip(const ClipElement& e) {
  // Replacing means starting again from the whole device with no mask; the shape is then
  // intersected as for the other operations.
  if (e.op == ClipOp::kReplace) {
    Clip whole;
    if (!whole.region.SetRect(DeviceBounds())) return false;
    clip_ = std::move(whole);
  }
  // Rectangles on whole pixels, and anything without anti-aliasing, only
  // take pixels away.
  if (e.is_rect && (!e.antialias || (IsWhole(e.rect.left) && IsWhole(e.rect.top) && IsWhole(e.rect.right) &&
                                     IsWhole(e.rect.bottom)))) {
    // Only the region shrinks here; an existing mask stays and still thins the remaining pixels.
    return clip_.region.Combine(CentrePixels(e.rect), Region::Op::kIntersect);
  }
  IRect bounds = clip_.Bounds();
  // Only paths get this far without anti-aliasing, since such rectangles were handled above.
  if (!e.antialias) {
    Region shape;
    if (!shape.SetPath(e.path, bounds)) return false;
    return clip_.region.Combine(shape, Region::Op::kIntersect);
  }
  // Anti-aliased: the coverage becomes (part of) the clip's mask.
  Rect shape_bounds = e.is_rect ? e.rect : e.path.Bounds();
  Mask mask;
  mask.bounds = Intersect(bounds, RoundOut(shape_bounds));
  if (mask.bounds.IsEmpty()) {
    clip_.region.SetEmpty();
    clip_.mask = nullptr;
    return true;
  }
  // Pixels that no span reaches must read as 0. They stay in the clip's region, so a clip can be
  // non-empty and still let nothing through.
  mask.alpha.assign(size_t(mask.bounds.right - mask.bounds.left) * size_t(mask.bounds.bottom - mask.bounds.top), 0);
  // This clip carries no mask on purpose: the old mask is multiplied in once, by
  // IntersectWithMask.
  Clip area;
  if (!area.region.SetRect(mask.bounds)) return false;
  MaskSink sink(&mask);
  if (e.is_rect) {
    FillRect(e.rect, true, area, &sink);
  } else if (!FillPath(e.path, Matrix(), true, area, &sink)) {
    return false;
  }
  return IntersectWithMask(&mask);
}

// Draws into the top layer, and an empty clip or a Prepare that answers false counts as success
// with nothing drawn. Paths that are still rectangles after mapping go to FillRect, which measures
// exact area instead of sampling sub-rows.
bool Canvas::Fill(const Path& path, const Matrix& matrix, const Paint& paint, Shader* coverage_shader) {
  if (clip_.IsEmpty()) return true;
  try {
    PaintBlitter blitter(layers_.back(), paint, coverage_shader);
    if (!blitter.Prepare(matrix)) return true;
    Rect rect;
    if (matrix.RectStaysRect() && path.IsRect(&rect)) {
      FillRect(matrix.MapRect(rect), paint.antialias, clip_, &blitter);
      return true;
    }
    return FillPath(path, matrix, paint.antialias, clip_, &blitter);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool Canvas::DrawPath(const Path& path, const Paint& paint) {
  if (clip_.IsEmpty()) return true;
  if (paint.style == Paint::Style::kFill) return Fill(path, matrix_, paint, nullptr);
  try {
    // The tolerance is converted to path units because dashing and stroking happen before the
    // matrix: at scale 4 it is a quarter of the device tolerance. The lower bound avoids dividing
    // by zero when the matrix collapses everything.
    float scale = std::max(matrix_.MaxScale(), 1e-6f);
    float tolerance = kDeviceTolerance / scale;
    Path dashed;
    const Path* source = &path;
    if (paint.dash) {
      if (!paint.dash->Apply(path, tolerance, &dashed)) return false;
      source = &dashed;
    }
    Path outline;
    if (paint.stroke_width > 0) {
      StrokeStyle style{paint.stroke_width, paint.join, paint.cap, paint.miter_limit};
      if (!StrokePath(*source, style, tolerance, &outline)) return false;
      // The outline is mapped after stroking, so the matrix scales and skews the pen as well as
      // the path.
      return Fill(outline, matrix_, paint, nullptr);
    }
    // A hairline: one device pixel wide whatever the matrix.
    if (!paint.antialias) {
      PaintBlitter blitter(layers_.back(), paint);
      if (!blitter.Prepare(matrix_)) return true;
      return HairlinePath(*source, matrix_, clip_, &blitter);
    }
    // Mapping first and stroking at width 1 afterwards keeps the line one pixel wide. FillPath
    // then gets the identity, since matrix_ would map the outline twice, while Prepare still gets
    // the drawing matrix.
    Path device;
    if (!device.AddPath(*source, matrix_)) return false;
    StrokeStyle style{1.0f, Join::kMiter, Cap::kButt, 4.0f};
    if (!StrokePath(device, style, kDeviceTolerance, &outline)) return false;
    PaintBlitter blitter(layers_.back(), paint);
    if (!blitter.Prepare(matrix_)) return true;
    return FillPath(outline, Matrix(), true, clip_, &blitter);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool Canvas::DrawRect(const Rect& rect, const Paint& paint) {
  try {
    Path path;
    if (!path.AddRect(rect)) return false;
    return DrawPath(path, paint);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

// Fills the dst rectangle with a shader that maps src onto it. Empty rectangles succeed without
// drawing, which DrawBitmapNine relies on for cells of no size.
bool Canvas::DrawBitmapWithMatrix(const Bitmap& bitmap, const Rect& src, const Rect& dst, const Paint& paint,
                                  const Matrix& matrix) {
  if (clip_.IsEmpty() || src.IsEmpty() || dst.IsEmpty() || bitmap.Pixels() == nullptr) return true;
  try {
    Matrix local;
    local.SetRectToRect(src, dst);
    IRect area = RoundOut(src);
    RefPtr<Shader> sampler = MakeBitmapShader(bitmap, TileMode::kClamp, TileMode::kClamp, local, &area);
    if (!sampler) return false;
    Path path;
    if (!path.AddRect(dst)) return false;
    // An alpha-only bitmap has no colours, so it acts as coverage and the paint supplies the
    // colour. Other bitmaps replace the shader in a copy of the paint.
    if (bitmap.Info().color_type == ColorType::kAlpha8) return Fill(path, matrix, paint, sampler.get());
    Paint image_paint = paint;
    image_paint.shader = sampler;
    image_paint.mask_filter = nullptr;
    return Fill(path, matrix, image_paint, nullptr);
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool Canvas::DrawBitmapRect(const Bitmap& bitmap, const Rect* src, const Rect& dst, const Paint& paint) {
  Rect whole = {0, 0, float(bitmap.Width()), float(bitmap.Height())};
  return DrawBitmapWithMatrix(bitmap, src != nullptr ? *src : whole, dst, paint, matrix_);
}

// Places the bitmap in device pixels, ignoring matrix_ but not the clip. At (10, 20), a 30 by 40
// bitmap fills (10, 20, 40, 60), one bitmap pixel to each device pixel, so filtering and
// anti-aliasing are switched off.
bool Canvas::DrawSprite(const Bitmap& bitmap, int32_t x, int32_t y, const Paint& paint) {
  Rect whole = {0, 0, float(bitmap.Width()), float(bitmap.Height())};
  Rect at = {float(x), float(y), float(x) + float(bitmap.Width()), float(y) + float(bitmap.Height())};
  Paint sprite = paint;
  sprite.antialias = false;
  sprite.filter = FilterLevel::kNone;
  return DrawBitmapWithMatrix(bitmap, whole, at, sprite, Matrix());
}

bool Canvas::DrawBitmapNine(const Bitmap& bitmap, const IRect& centre, const Rect& dst, const Paint& paint) {
  float w = float(bitmap.Width()), h = float(bitmap.Height());
  IRect c = {std::clamp<int32_t>(centre.left, 0, int32_t(w)), std::clamp<int32_t>(centre.top, 0, int32_t(h)),
             std::clamp<int32_t>(centre.right, 0, int32_t(w)), std::clamp<int32_t>(centre.bottom, 0, int32_t(h))};
  // A centre with reversed edges collapses to zero width or height, so the divisions never run
  // backwards in the source.
  c.right = std::max(c.right, c.left);
  c.bottom = std::max(c.bottom, c.top);
  // Source and destination divisions along one axis; corners that don't
  // fit the destination shrink in proportion.
  auto divide = [](float size, int32_t lo, int32_t hi, float d0, float d1, float* src, float* out) {
    // For size 30 and centre 10 to 20, a destination of 0 to 100 divides at 0, 10, 90, 100. A
    // destination of 0 to 10 has room for half of the 20 fixed pixels, so scale is 0.5 and it
    // divides at 0, 5, 5, 10, leaving the middle empty.
    float fixed_before = float(lo), fixed_after = size - float(hi);
    float room = d1 - d0;
    float scale = fixed_before + fixed_after > room && fixed_before + fixed_after > 0
                      ? room / (fixed_before + fixed_after)
                      : 1.0f;
    src[0] = 0;
    src[1] = float(lo);
    src[2] = float(hi);
    src[3] = size;
    out[0] = d0;
    out[1] = d0 + fixed_before * scale;
    out[2] = d1 - fixed_after * scale;
    out[3] = d1;
  };
  float sx[4], sy[4], dx[4], dy[4];
  divide(w, c.left, c.right, dst.left, dst.right, sx, dx);
  divide(h, c.top, c.bottom, dst.top, dst.bottom, sy, dy);
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      Rect s = {sx[col], sy[row], sx[col + 1], sy[row + 1]};
      Rect d = {dx[col], dy[row], dx[col + 1], dy[row + 1]};
      // The first failure stops the loop, and cells already drawn remain.
      if (!DrawBitmapWithMatrix(bitmap, s, d, paint, matrix_)) return false;
    }
  }
  return true;
}

}  // namespace kit
