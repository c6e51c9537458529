// Dashes: each contour walks the interval list from the phase, and the
// stretches that fall on an "on" interval become open contours of their own.
#include <cmath>
#include <new>

#include "kit/paint.h"
#include "raster/flatten.h"

namespace kit {

DashEffect* DashEffect::Create(const float* intervals, int32_t count, float phase) {
  // Even entries are "on" and odd ones "off", so the count must be even for the pattern to keep
  // its meaning when it wraps.
  if (count < 2 || (count & 1) != 0 || !std::isfinite(phase)) return nullptr;
  double length = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Written as a negated comparison so that NaN is refused along with negative lengths.
    if (!(intervals[i] >= 0) || !std::isfinite(intervals[i])) return nullptr;
    length += intervals[i];
  }
  // A pattern with a total length of 0 would never move Apply forward along a segment.
  if (!(length > 0) || !std::isfinite(length)) return nullptr;
  DashEffect* effect = new (std::nothrow) DashEffect;
  if (effect == nullptr) return nullptr;
  try {
    effect->intervals_.assign(intervals, intervals + count);
  } catch (const std::bad_alloc&) {
    delete effect;
    return nullptr;
  }
  // The remainder keeps the sign of the phase, so a negative one is lifted into the range: phase
  // -1 over length 6 becomes 5.
  double start = std::fmod(double(phase), length);
  if (start < 0) start += length;
  effect->phase_ = float(start);
  effect->length_ = float(length);
  return effect;
}

bool DashEffect::Apply(const Path& path, float tolerance, Path* r_dashes) const {
  r_dashes->Reset();
  try {
    Polylines lines;
    FlattenPath(path, nullptr, tolerance, false, &lines);
    if (!lines.finite) return true;
    for (const Polylines::Contour& c : lines.contours) {
      // Where the pattern stands: which interval, and how much of it is left.
      size_t index = 0;
      double left = intervals_[0];
      double skip = phase_;
      // Every contour starts again from the phase. With intervals 4, 2 and phase 5, the first
      // interval uses up 4, and the remaining 1 leaves 1 of the "off" interval.
      while (skip > 0) {
        if (skip < left) {
          left -= skip;
          break;
        }
        skip -= left;
        index = (index + 1) % intervals_.size();
        left = intervals_[index];
      }
      bool pen_down = false;
      // A closed contour has one more segment, from its last point back to the first; the modulo
      // below supplies that end point.
      size_t segments = c.closed ? c.count : c.count - 1;
      for (size_t s = 0; s < segments; ++s) {
        Point a = lines.points[c.first + s];
        Point b = lines.points[c.first + (s + 1) % c.count];
        double dx = double(b.x) - a.x, dy = double(b.y) - a.y;
        double length = std::sqrt(dx * dx + dy * dy);
        double done = 0;
        // A segment of length 0 never enters this loop, which also keeps the divisions by length
        // valid.
        while (done < length) {
          bool on = (index & 1) == 0;
          double step = std::min(left, length - done);
          if (on && step == 0 && !pen_down && intervals_[index] == 0) {
            // An "on" interval of length 0: a dot, which round or square
            // caps make visible.
            Point at = {float(a.x + dx * done / length), float(a.y + dy * done / length)};
            if (!r_dashes->MoveTo(at) || !r_dashes->LineTo(at)) return false;
          }
          if (on && step > 0) {
            Point from = {float(a.x + dx * done / length), float(a.y + dy * done / length)};
            Point to = {float(a.x + dx * (done + step) / length), float(a.y + dy * (done + step) / length)};
            // The pen stays down from one segment to the next, so a dash that turns a corner
            // remains one contour.
            if (!pen_down && !r_dashes->MoveTo(from)) return false;
            if (!r_dashes->LineTo(to)) return false;
            pen_down = true;
          }
          done += step;
          left -= step;
          // Reaching the end of an interval lifts the pen, so the next "on" stretch begins with
          // its own move.
          if (left <= 0) {
            index = (index + 1) % intervals_.size();
            left = intervals_[index];
            pen_down = false;
          }
        }
      }
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

}  // namespace kit
