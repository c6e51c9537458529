// A picture as a fill pattern's source: its first frame at the density
// that fits the scale.
#include <new>

#include "images/image_pattern.h"

namespace {

// Lets a fill pattern draw from a representation. The source holds one reference to the
// representation for its whole life and passes each lock and unlock on to frame 0, keeping the
// locked frame in frame_, which a second lock before the unlock would overwrite. Its own count
// starts at 0, so the creating function retains it before handing it to the pattern.
class ImageRepPatternSource final : public ZnPatternSource {
 public:
  explicit ImageRepPatternSource(ZnImageRep* rep) : rep_(ZnImageRepRetain(rep)) {}
  ~ImageRepPatternSource() override { ZnImageRepRelease(rep_); }

  void Retain() override { ++references_; }
  void Release() override {
    if (--references_ == 0) delete this;
  }
  // One frame is locked at a time: the pattern hands it back before it
  // answers.
  bool LockFrame(float scale, ZnGImageRef* r_image, float* r_x_scale, float* r_y_scale) override {
    if (!ZnImageRepLockFrame(rep_, 0, scale, &frame_)) return false;
    *r_image = ZnGImageRetain(frame_.image);
    *r_x_scale = frame_.x_scale;
    *r_y_scale = frame_.y_scale;
    return true;
  }
  void UnlockFrame(ZnGImageRef image) override {
    ZnGImageRelease(image);
    ZnImageRepUnlockFrame(rep_, 0, &frame_);
  }
  bool GetPixelSize(uint32_t* r_width, uint32_t* r_height) override {
    return ZnImageRepGetGeometry(rep_, r_width, r_height);
  }
  ZnImageRep* GetRep() const { return rep_; }

 private:
  ZnImageRep* rep_;
  ZnGImageFrame frame_ = {nullptr, 1.0f, 1.0f};
  uint32_t references_ = 0;
};

}  // namespace

bool ZnPatternCreateWithImageRep(ZnImageRep* rep, const ZnGAffineTransform& transform, uint32_t filter,
                                 ZnPattern** r_pattern) {
  if (rep == nullptr) return false;
  auto* source = new (std::nothrow) ImageRepPatternSource(rep);
  if (source == nullptr) return false;
  source->Retain();
  bool made = ZnPatternCreateWithSource(source, transform, filter, r_pattern);
  // Drops the creator's reference. If the pattern kept one, the source lives on with it; if not,
  // the count falls from 1 to 0 and the source deletes itself, releasing the representation.
  source->Release();
  return made;
}

ZnImageRep* ZnPatternGetImageRep(const ZnPattern* pattern) {
  if (pattern == nullptr) return nullptr;
  // A pattern with another kind of source gives null. The result is not retained for the caller.
  auto* source = dynamic_cast<const ImageRepPatternSource*>(pattern->source);
  return source != nullptr ? source->GetRep() : nullptr;
}
