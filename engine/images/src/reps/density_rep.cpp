// The density representation: the variants of one file name at their
// scales, each lock served by the variant that suits the density asked
// for.
#include <new>

#include "foundation/error.h"
#include "foundation/value.h"
#include "images/file_names.h"
#include "reps/listed_rep.h"

namespace {

class ZnDensityImageRep : public ZnListedImageRep {
 public:
  // Takes over the variants array together with one reference to each representation in it, and
  // adds its own reference to the key.
  ZnDensityImageRep(ZnStringRef key, ZnImageVariant* variants, uint32_t count)
      : variants_(variants), count_(count), key_(static_cast<ZnStringRef>(ZnValueRetain(key))) {}
  ~ZnDensityImageRep() override {
    for (uint32_t i = 0; i < count_; ++i) ZnImageRepRelease(variants_[i].rep);
    ZnMemoryDeleteArray(variants_);
    ZnValueRelease(key_);
  }

  uint32_t GetType() override { return kZnImageRepFile; }
  uint32_t GetCompression() override { return Standard().GetCompression(); }
  uint32_t GetFrameCount() override { return Standard().GetFrameCount(); }
  bool GetFrameDuration(uint32_t index, uint32_t* r_milliseconds) override {
    return Standard().GetFrameDuration(index, r_milliseconds);
  }
  bool LockBitmapFrame(uint32_t index, double density, ZnImageBitmap** r_bitmap) override {
    uint32_t variant = Choose(density);
    if (!variants_[variant].rep->LockBitmapFrame(index, density, r_bitmap)) return false;
    // The unlock call carries no density, so the chosen variant is noted for it, and only once the
    // lock has succeeded.
    locked_variant_ = variant;
    locked_ = true;
    return true;
  }
  void UnlockBitmapFrame(uint32_t index, ZnImageBitmap* bitmap) override {
    if (!locked_) return;
    // Cleared before the call is passed on, so an unlock without a matching lock does nothing.
    locked_ = false;
    variants_[locked_variant_].rep->UnlockBitmapFrame(index, bitmap);
  }
  bool LockImageFrame(uint32_t index, double density, ZnGImageFrame* r_frame) override {
    uint32_t width = 0, height = 0;
    // The geometry is read before the lock, so a failure here leaves no frame to unlock.
    if (!GetGeometry(&width, &height)) return false;
    if (!variants_[Choose(density)].rep->LockImageFrame(index, density, r_frame)) return false;
    // The scales say how many pixels of the variant make a logical point.
    ZnGSize size = ZnGImageGetSize(r_frame->image);
    // With a standard variant of 100 pixels at scale 1, an image 200 pixels wide gets an x_scale
    // of 2. A width of 0 falls back to 1 rather than dividing by zero.
    r_frame->x_scale = width > 0 ? size.width / float(width) : 1.0f;
    r_frame->y_scale = height > 0 ? size.height / float(height) : 1.0f;
    return true;
  }
  // The frame's image reference is all there is to give back, so the variant it came from need not
  // be known.
  void UnlockImageFrame(uint32_t, ZnGImageFrame* frame) override { ZnGImageRelease(frame->image); }
  // The size in logical points: the standard variant's pixels over its
  // scale.
  bool GetGeometry(uint32_t* r_width, uint32_t* r_height) override {
    // Density 1 need not have a variant of its own: if the only one is 200 pixels wide at scale 2,
    // the width is 100 points. Fractions are cut off, so 101 pixels at scale 1.5 give 67.
    const ZnImageVariant& standard = variants_[Choose(1.0)];
    uint32_t width = 0, height = 0;
    if (!standard.rep->GetGeometry(&width, &height)) return false;
    *r_width = uint32_t(width / standard.scale);
    *r_height = uint32_t(height / standard.scale);
    return true;
  }
  bool GetMetadata(ZnImageMetadata* r_metadata) override { return Standard().GetMetadata(r_metadata); }
  ZnStringRef GetSearchKey() override { return key_; }

 private:
  ZnImageRep& Standard() { return *variants_[Choose(1.0)].rep; }

  // The smallest scale that reaches the density, or the largest when none
  // does (the variants are in the table's order).
  uint32_t Choose(double density) const {
    // Starting at index 0 needs at least one variant, which ZnDensityImageRepCreate ensures.
    uint32_t chosen = 0;
    for (uint32_t i = 1; i < count_; ++i) {
      const double current = variants_[chosen].scale, scale = variants_[i].scale;
      // The first half climbs while the current scale is too small, the second steps down to a
      // smaller scale that still reaches the density. With scales 1, 2 and 3, a density of 1.5
      // moves to 2 and stays there, and 4 climbs to 3. An exact match is kept.
      if ((density > current && scale > current) || (density < current && scale < current && density <= scale)) {
        chosen = i;
      }
    }
    return chosen;
  }

  ZnImageVariant* variants_;
  uint32_t count_;
  uint32_t locked_variant_ = 0;
  bool locked_ = false;
  ZnStringRef key_;
};

}  // namespace

bool ZnDensityImageRepCreate(ZnStringRef key, const ZnImageVariant* variants, uint32_t count, ZnImageRep** r_rep) {
  if (count == 0) return false;
  ZnImageVariant* copy = nullptr;
  if (!ZnMemoryNewArray(count, copy)) return false;
  // The new representation gets its own array and references, so the caller keeps its variants and
  // still has to release them.
  for (uint32_t i = 0; i < count; ++i) copy[i] = {ZnImageRepRetain(variants[i].rep), variants[i].scale};
  auto* rep = new (std::nothrow) ZnDensityImageRep(key, copy, count);
  if (rep == nullptr) {
    // No object was made to take over the copy, so its references and the array are given back
    // here.
    for (uint32_t i = 0; i < count; ++i) ZnImageRepRelease(copy[i].rep);
    ZnMemoryDeleteArray(copy);
    return ZnErrorThrowOutOfMemory();
  }
  *r_rep = rep;
  return true;
}
