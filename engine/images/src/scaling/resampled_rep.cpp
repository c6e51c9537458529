// The resampled representation: another representation's frames scaled at
// the best quality to a size and flipped, decoded and scaled once.
#include <algorithm>
#include <new>

#include "foundation/error.h"
#include "foundation/value.h"
#include "images/scale.h"
#include "reps/listed_rep.h"

namespace {

// Presents the frames of another representation scaled to a fixed size and optionally flipped.
// Type, compression, frame count and durations need no scaling: the type is its own, the rest come
// from the source. Pixels are made in LoadFrames, which borrows one source bitmap at a time,
// scales it into a new one and flips that. The source is retained on construction and released on
// destruction. The two functions at the end create such a representation and test whether an
// existing one already fits a request.
class ZnResampledImageRep : public ZnCachedImageRep {
 public:
  ZnResampledImageRep(uint32_t width, uint32_t height, bool flip_horizontally, bool flip_vertically, ZnImageRep* source)
      : target_width_(width),
        target_height_(height),
        flip_horizontally_(flip_horizontally),
        flip_vertically_(flip_vertically),
        source_(ZnImageRepRetain(source)) {}
  ~ZnResampledImageRep() override {
    // The cached frames go before the source does.
    FreeFrames();
    ZnImageRepRelease(source_);
  }

  uint32_t GetType() override { return kZnImageRepResampled; }
  uint32_t GetCompression() override { return source_->GetCompression(); }
  uint32_t GetFrameCount() override { return source_->GetFrameCount(); }

  bool LoadHeader(uint32_t* r_width, uint32_t* r_height, uint32_t* r_frame_count) override {
    // Nothing is decoded here: the size is the target's, and a source without frames fails the
    // load.
    uint32_t count = source_->GetFrameCount();
    if (count == 0) return false;
    *r_width = target_width_;
    *r_height = target_height_;
    *r_frame_count = count;
    return true;
  }

  bool LoadFrames(ZnImageFrame** r_frames, uint32_t* r_count, bool* r_premultiplied) override {
    uint32_t count = source_->GetFrameCount();
    uint32_t width = 0, height = 0;
    // Both sides must be nonzero because the density below divides by them.
    if (count == 0 || !source_->GetGeometry(&width, &height) || width == 0 || height == 0) return false;
    ZnImageFrame* frames = nullptr;
    if (!ZnMemoryNewArray(count, frames)) return false;
    // The more demanding axis decides the density. A 100 × 50 source going to 200 × 200 gives
    // max(2, 4) = 4.
    const double density = std::max(double(target_width_) / width, double(target_height_) / height);
    for (uint32_t i = 0; i < count; ++i) {
      ZnImageBitmap* bitmap = nullptr;
      bool scaled = source_->GetFrameDuration(i, &frames[i].duration) &&
                    source_->LockBitmapFrame(i, density, &bitmap);
      if (scaled) {
        scaled = ZnImageBitmapScale(bitmap, target_width_, target_height_, kZnImageQualityBest, &frames[i].bitmap);
        // Reached only after a successful lock, and run even if scaling failed, so each lock is
        // paired with an unlock.
        source_->UnlockBitmapFrame(i, bitmap);
      }
      if (!scaled) {
        ZnImageBitmapArrayFree(frames, count);
        return false;
      }
      // The flip works in place on the new bitmap, so the source's own pixels stay as they were.
      ZnImageBitmapFlip(frames[i].bitmap, flip_horizontally_, flip_vertically_);
      frames[i].x_scale = frames[i].y_scale = 1.0f;
    }
    *r_frames = frames;
    *r_count = count;
    *r_premultiplied = false;
    return true;
  }

  bool Matches(ZnImageRep* source, uint32_t width, uint32_t height, bool flip_horizontally, bool flip_vertically) const {
    // Sources are compared by address, which is sound because this object holds on to its source
    // for as long as it lives.
    return source_ == source && target_width_ == width && target_height_ == height &&
           flip_horizontally_ == flip_horizontally && flip_vertically_ == flip_vertically;
  }

 private:
  uint32_t target_width_;
  uint32_t target_height_;
  bool flip_horizontally_;
  bool flip_vertically_;
  ZnImageRep* source_;
};

}  // namespace

bool ZnImageRepCreateResized(uint32_t width, uint32_t height, bool flip_horizontally, bool flip_vertically,
                             ZnImageRep* source, ZnImageRep** r_rep) {
  auto* rep = new (std::nothrow) ZnResampledImageRep(width, height, flip_horizontally, flip_vertically, source);
  if (rep == nullptr) return ZnErrorThrowOutOfMemory();
  *r_rep = rep;
  return true;
}

bool ZnResampledImageRepMatches(ZnImageRep* rep, ZnImageRep* source, uint32_t width, uint32_t height,
                                bool flip_horizontally, bool flip_vertically) {
  // The type is checked before the cast; null or another kind of representation gives false.
  return rep != nullptr && rep->GetType() == kZnImageRepResampled &&
         static_cast<ZnResampledImageRep*>(rep)->Matches(source, width, height, flip_horizontally, flip_vertically);
}
