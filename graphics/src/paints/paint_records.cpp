// Patterns, gradients and dash patterns: plain counted records.
#include "paints/paint_records.h"

#include <cmath>
#include <cstring>
#include <new>

#include "foundation/value.h"
#include "geometry/kit_matrix.h"
#include "images/raster_bitmap.h"

namespace {

// The callers assign the whole record right after this, with a reference count of 1; on failure
// *r_record is left alone.
template <class T>
bool NewRecord(T** r_record) {
  void* block = nullptr;
  if (!ZnMemoryNew(sizeof(T), &block)) return false;
  *r_record = static_cast<T*>(block);
  return true;
}

// An empty array still gets a block of one element, and source isn't read then. On failure *r_copy
// keeps its old value, which ZnGGradientCreate relies on.
template <class T>
bool CopyArray(const T* source, uint32_t count, T** r_copy) {
  void* block = nullptr;
  if (!ZnMemoryAllocate(size_t(count > 0 ? count : 1) * sizeof(T), &block)) return false;
  if (count > 0) std::memcpy(block, source, size_t(count) * sizeof(T));
  *r_copy = static_cast<T*>(block);
  return true;
}

}  // namespace

// The image is retained only once the record exists, so a failure leaves no reference behind.
bool ZnGPatternCreate(ZnGImageRef image, const ZnGAffineTransform& transform, ZnGImageFilter filter,
                      ZnGPatternRef* r_pattern) {
  ZnGPatternRef pattern = nullptr;
  if (!NewRecord(&pattern)) return false;
  *pattern = {ZnGImageRetain(image), transform, filter, 1};
  *r_pattern = pattern;
  return true;
}

ZnGPatternRef ZnGPatternRetain(ZnGPatternRef pattern) {
  if (pattern != nullptr) pattern->references += 1;
  return pattern;
}

// The last release also gives back the reference to the image taken at creation.
void ZnGPatternRelease(ZnGPatternRef pattern) {
  if (pattern == nullptr || --pattern->references > 0) return;
  ZnGImageRelease(pattern->image);
  ZnMemoryDelete(pattern);
}

// The kind isn't checked here; an unknown one is refused when ZnGLegacyGradientCombinerCreate runs
// for a draw.
bool ZnGGradientCreate(uint32_t kind, const float* stops, const uint32_t* colours, uint32_t count, bool mirror,
                       bool wrap, uint32_t repeat, const ZnGAffineTransform& transform, ZnGImageFilter filter,
                       ZnGGradientRef* r_gradient) {
  ZnGGradientRef gradient = nullptr;
  if (!NewRecord(&gradient)) return false;
  *gradient = {kind, nullptr, nullptr, count, mirror, wrap, repeat, transform, filter, 1};
  // Colours are copied first, so on failure the stops were not allocated and only the colours, or
  // their initial null, are left to free.
  if (!CopyArray(colours, count, &gradient->colours) || !CopyArray(stops, count, &gradient->stops)) {
    ZnMemoryDeallocate(gradient->colours);
    ZnMemoryDelete(gradient);
    return false;
  }
  *r_gradient = gradient;
  return true;
}

ZnGGradientRef ZnGGradientRetain(ZnGGradientRef gradient) {
  if (gradient != nullptr) gradient->references += 1;
  return gradient;
}

void ZnGGradientRelease(ZnGGradientRef gradient) {
  if (gradient == nullptr || --gradient->references > 0) return;
  ZnMemoryDeallocate(gradient->colours);
  ZnMemoryDeallocate(gradient->stops);
  ZnMemoryDelete(gradient);
}

// Takes the lengths as they come; ZnGDashesCreatePathEffect judges whether they can be drawn.
bool ZnGDashesCreate(float phase, const float* lengths, uint32_t count, ZnGDashesRef* r_dashes) {
  ZnGDashesRef dashes = nullptr;
  if (!NewRecord(&dashes)) return false;
  *dashes = {phase, nullptr, count, 1};
  if (!CopyArray(lengths, count, &dashes->lengths)) {
    ZnMemoryDelete(dashes);
    return false;
  }
  *r_dashes = dashes;
  return true;
}

ZnGDashesRef ZnGDashesRetain(ZnGDashesRef dashes) {
  if (dashes != nullptr) dashes->references += 1;
  return dashes;
}

void ZnGDashesRelease(ZnGDashesRef dashes) {
  if (dashes == nullptr || --dashes->references > 0) return;
  ZnMemoryDeallocate(dashes->lengths);
  ZnMemoryDelete(dashes);
}

// The result is built in a local, so *r_shader stays unchanged on failure.
bool ZnGPatternCreateShader(ZnGPatternRef pattern, kit::RefPtr<kit::Shader>* r_shader) {
  const kit::Bitmap* bitmap = ZnGImageGetBitmap(pattern->image);
  if (bitmap == nullptr) return false;
  kit::RefPtr<kit::Shader> shader = kit::MakeBitmapShader(*bitmap, kit::TileMode::kRepeat, kit::TileMode::kRepeat,
                                                          zn_geometry::ToKitMatrix(pattern->transform));
  if (!shader) return false;
  *r_shader = shader;
  return true;
}

// True with a null effect means there is no dashing to apply; false is kept for failures to
// allocate or to make the effect.
bool ZnGDashesCreatePathEffect(ZnGDashesRef dashes, kit::RefPtr<kit::DashEffect>* r_effect) {
  *r_effect = nullptr;
  if (dashes == nullptr || dashes->count == 0) return true;
  // An odd list is run through twice to pair each dash with a gap: 3, 1, 2 becomes 3, 1, 2, 3, 1,
  // 2, where the second 3 is a gap.
  uint32_t n = dashes->count % 2 == 1 ? dashes->count * 2 : dashes->count;
  float* intervals = nullptr;
  if (!ZnMemoryNewArray(n, sizeof(float), reinterpret_cast<void**>(&intervals))) return false;
  bool dashable = true;
  double total = 0;
  for (uint32_t i = 0; i < n; ++i) {
    intervals[i] = dashes->lengths[i % dashes->count];
    // NaN fails the first comparison, so it rules out dashing just as a negative or infinite
    // length does.
    dashable = dashable && intervals[i] >= 0 && std::isfinite(intervals[i]);
    total += intervals[i];
  }
  // Lengths that are all zero would give a pattern that doesn't advance, so they count as no
  // dashing.
  dashable = dashable && total > 0 && std::isfinite(total) && std::isfinite(dashes->phase);
  bool ok = true;
  if (dashable) {
    kit::DashEffect* effect = kit::DashEffect::Create(intervals, int32_t(n), dashes->phase);
    ok = effect != nullptr;
    *r_effect = kit::RefPtr<kit::DashEffect>::Adopt(effect);
  }
  // Reached whether or not an effect was made, so the temporary list is freed on each path.
  ZnMemoryDeleteArray(intervals);
  return ok;
}
