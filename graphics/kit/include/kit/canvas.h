// A canvas draws into a bitmap through a matrix and a clip, both saved and
// restored as a stack. Clips are kept twice: as the set of pixels (and
// mask) that drawing may touch, and as the list of clip operations that
// made it, in device space, which a visitor can replay elsewhere.
#pragma once

#include <cstdint>
#include <vector>

#include "kit/bitmap.h"
#include "kit/matrix.h"
#include "kit/paint.h"
#include "kit/path.h"
#include "kit/ref_counted.h"
#include "kit/region.h"
#include "kit/scan.h"

namespace kit {

enum class ClipOp : uint8_t { kIntersect, kReplace };

// A bitmap that holds the device pixels from (x, y) on.
struct DeviceTarget {
  Bitmap bitmap;
  int32_t x = 0;
  int32_t y = 0;
};

// Receives the clip operations of a canvas in the order they were made,
// in device coordinates.
class ClipVisitor {
 public:
  virtual ~ClipVisitor() = default;
  virtual void ClipRect(const Rect& rect, ClipOp op, bool antialias) = 0;
  virtual void ClipPath(const Path& path, ClipOp op, bool antialias) = 0;
};

class Canvas : public RefCounted {
 public:
  // A canvas drawing into device's pixels (32-bit), which it shares; null
  // when memory runs out.
  static Canvas* Make(const Bitmap& device);
  ~Canvas() override;

  // The bitmap the canvas was made over, whatever layers are open.
  const Bitmap& Device() const { return layers_.front().bitmap; }

  // Saves matrix and clip; false (nothing saved) when memory runs out.
  bool Save();
  // Saves, and draws into a transparent layer over the clip bounds until
  // the matching restore composites it with the paint (source over at full
  // strength when none). False when the layer can't be made (the save
  // stands all the same, so restores still pair).
  bool SaveLayer(const Paint* paint);
  // Back to the last save; does nothing without one.
  void Restore();
  int32_t SaveCount() const { return int32_t(saves_.size()); }

  const Matrix& TotalMatrix() const { return matrix_; }
  void Concat(const Matrix& matrix) { matrix_.PreConcat(matrix); }
  void SetMatrix(const Matrix& matrix) { matrix_ = matrix; }
  void Translate(float dx, float dy) { matrix_.PreTranslate(dx, dy); }

  // User-space rectangles and paths, a device-space region. Replace keeps
  // to the device's bounds. False when memory runs out.
  bool ClipRect(const Rect& rect, ClipOp op, bool antialias);
  bool ClipPath(const Path& path, ClipOp op, bool antialias);
  bool ClipDeviceRegion(const Region& region, ClipOp op);
  IRect DeviceClipBounds() const { return clip_.Bounds(); }
  const Clip& CurrentClip() const { return clip_; }
  void VisitClipStack(ClipVisitor* visitor) const;

  // Drawing; false only when memory runs out.
  bool DrawPath(const Path& path, const Paint& paint);
  bool DrawRect(const Rect& rect, const Paint& paint);
  // The part src of the bitmap (all of it when null) into dst, through the
  // matrix. A 32-bit bitmap gives the colours, thinned by the paint's
  // alpha; an 8-bit alpha bitmap is a mask painted with the paint.
  bool DrawBitmapRect(const Bitmap& bitmap, const Rect* src, const Rect& dst, const Paint& paint);
  // Nine pieces: corners unscaled, edges stretched one way, the centre both.
  bool DrawBitmapNine(const Bitmap& bitmap, const IRect& centre, const Rect& dst, const Paint& paint);
  // The bitmap at device pixel (x, y), without the matrix.
  bool DrawSprite(const Bitmap& bitmap, int32_t x, int32_t y, const Paint& paint);

 private:
  Canvas() = default;

  struct ClipElement {
    bool is_rect;
    Rect rect;
    Path path;
    ClipOp op;
    bool antialias;
  };
  struct SaveRecord {
    Matrix matrix;
    Clip clip;
    size_t clip_elements;
    bool layer;
    Paint layer_paint;
  };

  bool ApplyClip(const ClipElement& element);
  bool IntersectWithMask(Mask* mask);
  bool Fill(const Path& path, const Matrix& matrix, const Paint& paint, Shader* coverage_shader);
  bool DrawBitmapWithMatrix(const Bitmap& bitmap, const Rect& src, const Rect& dst, const Paint& paint,
                            const Matrix& matrix);
  IRect DeviceBounds() const;

  // The canvas's own bitmap first, then the layers of SaveLayer.
  std::vector<DeviceTarget> layers_;
  std::vector<SaveRecord> saves_;
  std::vector<ClipElement> clip_elements_;
  Matrix matrix_;
  Clip clip_;
};

}  // namespace kit
