// The view transforms of an image control: turned, stretched and flipped
// drawing of its representation.
#include "images/rotate.h"

namespace {

// Works out how a control's picture is drawn in its rectangle, from the view state alone. The
// transforms are built by chaining steps with Then: for a turn or flip, the picture's centre is
// moved to the origin, the turn and mirror are done there, and the result is moved back; any
// scaling comes last. A false result means that no transform is needed. The rotation function also
// gives the rectangle to use, while the stretch and flip functions give only a transform.
bool Flipped(const ZnImageViewState& state) { return state.flip_horizontally || state.flip_vertically; }

// About the centre of a w × h picture: the mirror of the flips set.
ZnGAffineTransform Mirror(const ZnImageViewState& state) {
  return ZnGAffineTransformMakeScale(state.flip_horizontally ? -1.0f : 1.0f, state.flip_vertically ? -1.0f : 1.0f);
}

// T then step (step applied after what T does).
ZnGAffineTransform Then(const ZnGAffineTransform& t, const ZnGAffineTransform& step) {
  return ZnGAffineTransformConcat(step, t);
}

// A new size around the old centre, in integer arithmetic; an odd old size
// that becomes even moves one more.
int32_t Recentred(int32_t origin, int32_t old_size, int32_t new_size) {
  // The division cuts toward zero. With origin 10, a size going from 5 to 8 moves by -3 / 2 = -1
  // and then by 1, back to 10; going from 8 to 4 it moves by 2, to 12.
  int32_t moved = origin + (old_size - new_size) / 2;
  if (old_size % 2 == 1 && new_size % 2 == 0) moved += 1;
  return moved;
}

}  // namespace

bool ZnImageComputeRotationTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform,
                                     ZnRectangle* r_rectangle) {
  const float w = float(state.rep_width), h = float(state.rep_height);
  const uint32_t W = state.rectangle.width, H = state.rectangle.height;
  bool present = state.angle != 0 || (state.lock_location && (state.rep_width != W || state.rep_height != H)) ||
                 Flipped(state);
  uint32_t wanted_width = state.rep_width, wanted_height = state.rep_height;
  *r_transform = ZnGAffineTransformMakeIdentity();
  if (present) {
    uint32_t turned_width = 0, turned_height = 0;
    ZnImageComputeRotatedSize(state.rep_width, state.rep_height, state.angle, &turned_width, &turned_height);
    ZnGAffineTransform t = ZnGAffineTransformMakeTranslation(-w / 2, -h / 2);
    t = Then(t, ZnGAffineTransformMakeRotation(float(-state.angle)));
    if (Flipped(state)) t = Then(t, Mirror(state));
    // The turned box has a centre of its own: 100 × 50 at 90 degrees is moved by (-50, -25) first
    // and by (25, 50) here, which puts the box's corner at the origin.
    t = Then(t, ZnGAffineTransformMakeTranslation(float(turned_width) / 2, float(turned_height) / 2));
    if (state.lock_location) {
      // Fits the turned box, not the unturned picture, to the rectangle: a 50 × 100 box in a 100 ×
      // 100 rectangle is scaled by 2 across and 1 down.
      t = Then(t, ZnGAffineTransformMakeScale(float(W) / float(turned_width), float(H) / float(turned_height)));
      wanted_width = W;
      wanted_height = H;
    } else {
      wanted_width = turned_width;
      wanted_height = turned_height;
    }
    *r_transform = t;
  }
  *r_rectangle = state.rectangle;
  // Matters without a transform too: an unlocked control whose size differs from its picture's
  // takes the picture's size. A locked one keeps its rectangle.
  if (wanted_width != W || wanted_height != H) {
    r_rectangle->x = int16_t(Recentred(state.rectangle.x, int32_t(W), int32_t(wanted_width)));
    r_rectangle->y = int16_t(Recentred(state.rectangle.y, int32_t(H), int32_t(wanted_height)));
    r_rectangle->width = uint16_t(wanted_width);
    r_rectangle->height = uint16_t(wanted_height);
  }
  return present;
}

bool ZnImageComputeStretchTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform) {
  const float w = float(state.rep_width), h = float(state.rep_height);
  const float W = state.rectangle.width, H = state.rectangle.height;
  // Returns without writing r_transform, unlike the rotation function, which sets the identity
  // first.
  if (state.rep_width == state.rectangle.width && state.rep_height == state.rectangle.height && !Flipped(state)) {
    return false;
  }
  ZnGAffineTransform t = ZnGAffineTransformMakeIdentity();
  if (Flipped(state)) {
    t = ZnGAffineTransformMakeTranslation(-w / 2, -h / 2);
    t = Then(t, Mirror(state));
    t = Then(t, ZnGAffineTransformMakeTranslation(w / 2, h / 2));
  }
  *r_transform = Then(t, ZnGAffineTransformMakeScale(w > 0 ? W / w : 1, h > 0 ? H / h : 1));
  return true;
}

bool ZnImageComputeFlipTransform(const ZnImageViewState& state, ZnGAffineTransform* r_transform) {
  if (!Flipped(state)) return false;
  const float w = float(state.rep_width), h = float(state.rep_height);
  // Mirrors about the picture's centre: at width 100 with a horizontal flip, x = 10 goes to -40,
  // then 40, then 90.
  ZnGAffineTransform t = ZnGAffineTransformMakeTranslation(-w / 2, -h / 2);
  t = Then(t, Mirror(state));
  *r_transform = Then(t, ZnGAffineTransformMakeTranslation(w / 2, h / 2));
  return true;
}
