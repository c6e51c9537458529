// Point lists: moving them, hit tests against polylines and polygons, the
// outline of ovals, arcs and rounded rectangles, and point lists read from
// text.
#include <algorithm>
#include <cstring>

#include "engine/geometry.h"
#include "engine/number_parse.h"
#include "engine/random_math.h"
#include "foundation/error.h"
#include "foundation/string.h"
#include "foundation/string_convert.h"
#include "foundation/value.h"
#include "geometry_private.h"

namespace {

// Room for one outline: one point per degree and one more.
constexpr uint32_t kZnOvalCapacity = 361;
constexpr int64_t kZnTableOne = 32767;

bool ZnPointsEqual(const ZnPoint& a, const ZnPoint& b) { return a.x == b.x && a.y == b.y; }

// A growing array of points from the foundation's allocator; what it holds
// at the end is either handed out or freed.
class ZnPointBuffer {
 public:
  ZnPointBuffer() = default;
  ZnPointBuffer(const ZnPointBuffer&) = delete;
  ZnPointBuffer& operator=(const ZnPointBuffer&) = delete;
  ~ZnPointBuffer() { ZnMemoryDeallocate(points_); }

  bool Reserve(uint32_t capacity) {
    if (capacity <= capacity_) return true;
    void* block;
    if (!ZnMemoryReallocate(points_, size_t{capacity} * sizeof(ZnPoint), &block)) return false;
    points_ = static_cast<ZnPoint*>(block);
    capacity_ = capacity;
    return true;
  }

  bool Append(const ZnPoint& point) {
    if (count_ == capacity_) {
      if (capacity_ > UINT32_MAX / 2) return ZnErrorThrowOutOfMemory();
      if (!Reserve(capacity_ < 16 ? 16 : capacity_ * 2)) return false;
    }
    points_[count_++] = point;
    return true;
  }

  uint32_t count() const { return count_; }
  const ZnPoint& last() const { return points_[count_ - 1]; }

  // Shrinks the array to the count and hands it over (null for no points).
  bool Finish(ZnPoint** r_points, uint32_t* r_count) {
    if (count_ == 0) {
      ZnMemoryDeallocate(points_);
      points_ = nullptr;
    } else if (count_ < capacity_) {
      void* block;
      if (!ZnMemoryReallocate(points_, size_t{count_} * sizeof(ZnPoint), &block)) return false;
      points_ = static_cast<ZnPoint*>(block);
    }
    *r_points = points_;
    *r_count = count_;
    points_ = nullptr;
    capacity_ = count_ = 0;
    return true;
  }

 private:
  ZnPoint* points_ = nullptr;
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
};

bool ZnIsPairStart(ZnNativeChar c) { return (c >= '0' && c <= '9') || c == '-' || c == '+'; }

}  // namespace

void ZnPointArrayOffset(ZnPoint* x_points, uint32_t count, int32_t dx, int32_t dy) {
  for (uint32_t i = 0; i < count; ++i) {
    ZnPoint& point = x_points[i];
    if (ZnPointIsGap(point)) continue;
    // Held to ±32767, so a moved point never turns into a gap marker.
    point.x = ZnClampCoordinate(int64_t{point.x} + dx);
    point.y = ZnClampCoordinate(int64_t{point.y} + dy);
  }
}

bool ZnUtilPolylineHit(const ZnPoint* points, uint32_t count, int16_t px, int16_t py, uint16_t width) {
  if (points == nullptr || count < 2) return false;
  // Wide arithmetic: a 16-bit threshold would wrap for lines of 512 pixels
  // and more.
  int64_t half = width >> 1;
  int64_t limit = half * half + 16;
  for (uint32_t i = 0; i + 1 < count; ++i) {
    const ZnPoint& a = points[i];
    const ZnPoint& b = points[i + 1];
    // A gap marker ends one polyline; it is no vertex to measure to.
    if (ZnPointIsGap(a) || ZnPointIsGap(b)) continue;
    int64_t dx = int64_t{b.x} - a.x;
    int64_t dy = int64_t{b.y} - a.y;
    int64_t nearest_x = a.x;
    int64_t nearest_y = a.y;
    if (dx != 0 || dy != 0) {
      double t = static_cast<double>((int64_t{px} - a.x) * dx + (int64_t{py} - a.y) * dy) /
                 static_cast<double>(dx * dx + dy * dy);
      if (t >= 1) {
        nearest_x = b.x;
        nearest_y = b.y;
      } else if (t > 0) {
        nearest_x = static_cast<int64_t>(a.x + t * static_cast<double>(dx));
        nearest_y = static_cast<int64_t>(a.y + t * static_cast<double>(dy));
      }
    }
    int64_t ex = px - nearest_x;
    int64_t ey = py - nearest_y;
    if (ex * ex + ey * ey < limit) return true;
  }
  return false;
}

bool ZnUtilPolygonContains(const ZnPoint* points, uint32_t count, int16_t px, int16_t py) {
  if (points == nullptr || count < 2) return false;
  // The test point moves instead of the polygon, in wide arithmetic: the
  // polygon stays untouched and no sum wraps in 16 bits.
  uint32_t crossings = 0;
  bool have_previous = false;
  bool previous_positive = false;
  int64_t x1 = 0;
  int64_t y1 = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (ZnPointIsGap(points[i])) {
      // The next run starts afresh; no edge leads across the gap.
      have_previous = false;
      continue;
    }
    int64_t x2 = int64_t{points[i].x} - px;
    int64_t y2 = int64_t{points[i].y} - py;
    bool positive = y2 >= 0;
    if (have_previous && positive != previous_positive) {
      if (x1 >= 1 && x2 >= 1) {
        ++crossings;
      } else if (x1 >= 1 || x2 >= 1) {
        if (x1 - (x2 - x1) * y1 / (y2 - y1) >= 1) ++crossings;
      }
    }
    x1 = x2;
    y1 = y2;
    previous_positive = positive;
    have_previous = true;
  }
  return (crossings & 1) != 0;
}

bool ZnUtilMakeOvalPoints(ZnPoint** r_points, uint32_t* r_count, const ZnRectangle& rect, int32_t radius,
                          int32_t start, int32_t arc, uint32_t flags) {
  ZnPointBuffer buffer;
  if (!buffer.Reserve(kZnOvalCapacity)) return false;
  int64_t x = rect.x;
  int64_t y = rect.y;
  int64_t right = x + rect.width - 1;
  int64_t bottom = y + rect.height - 1;
  // (size - 1) >> 1 on a signed value: an empty side gives -1, not a huge
  // radius.
  int64_t rx = std::min<int64_t>(radius, (int32_t{rect.width} - 1) >> 1);
  int64_t ry = std::min<int64_t>(radius, (int32_t{rect.height} - 1) >> 1);
  int64_t last_step = int64_t{start} + arc;
  int64_t overlap = last_step - 360;
  for (int32_t i = 0; i < 360; ++i) {
    bool used;
    if (arc == 0) {
      used = true;
    } else if (overlap <= 0) {
      used = i >= start && i <= last_step;
    } else {
      used = i <= overlap || i >= start;
    }
    int64_t px;
    int64_t py;
    if (used) {
      // Each quarter walks the table from its own end; entry 0 is never
      // used, so the exact top and bottom points are not produced.
      if (i < 90) {
        const ZnQuarterCirclePoint& t = ZnQuarterCircle[90 - i];
        px = right - rx + rx * t.x / kZnTableOne;
        py = y + ry * t.y / kZnTableOne;
      } else if (i < 180) {
        const ZnQuarterCirclePoint& t = ZnQuarterCircle[i - 89];
        px = x + rx - rx * t.x / kZnTableOne;
        py = y + ry * t.y / kZnTableOne;
      } else if (i < 270) {
        const ZnQuarterCirclePoint& t = ZnQuarterCircle[270 - i];
        px = x + rx - rx * t.x / kZnTableOne;
        py = bottom - ry * t.y / kZnTableOne;
      } else {
        const ZnQuarterCirclePoint& t = ZnQuarterCircle[i - 269];
        px = right - rx + rx * t.x / kZnTableOne;
        py = bottom - ry * t.y / kZnTableOne;
      }
    } else if ((flags & kZnOvalPieWedge) != 0) {
      px = x + rx;
      py = y + ry;
    } else {
      continue;
    }
    ZnPoint point{ZnClampCoordinate(px), ZnClampCoordinate(py)};
    if (buffer.count() > 0 && ZnPointsEqual(buffer.last(), point)) continue;
    // Within the reserved room: this cannot fail.
    buffer.Append(point);
  }
  return buffer.Finish(r_points, r_count);
}

bool ZnUtilStringToPointList(ZnStringRef text, ZnPoint** r_points, uint32_t* r_count) {
  uint32_t length = 0;
  const ZnNativeChar* chars = ZnStringGetNativeCharPtrAndLength(text, &length);
  ZnNativeChar* owned = nullptr;
  if (chars == nullptr) {
    if (!ZnStringConvertToNative(text, &owned, &length)) return false;
    chars = owned;
  }
  struct Owned {
    ZnNativeChar* chars;
    ~Owned() { ZnMemoryDeallocate(chars); }
  } owned_guard{owned};

  // The text is read as a C string: it ends at its first NUL.
  if (const void* nul = std::memchr(chars, '\0', length); nul != nullptr) {
    length = static_cast<uint32_t>(static_cast<const ZnNativeChar*>(nul) - chars);
  }

  constexpr ZnPoint kGapPoint{kZnPointGap, kZnPointGap};
  ZnPointBuffer buffer;
  bool complete = true;
  const ZnNativeChar* p = chars;
  uint32_t remaining = length;
  while (remaining > 0) {
    const ZnNativeChar* pair_start = p;
    bool ok = false;
    int32_t x = ZnUtilParseInteger(&p, &remaining, ',', &ok, true, false);
    int32_t y = 0;
    if (ok) y = ZnUtilParseInteger(&p, &remaining, ',', &ok, true, false);
    ZnPoint point = kGapPoint;
    if (ok) {
      // Held to the coordinate range: a value in the text can neither wrap
      // nor pose as a gap marker.
      point = ZnPoint{ZnClampCoordinate(x), ZnClampCoordinate(y)};
    } else {
      complete = false;
    }
    if (!buffer.Append(point)) return false;
    // A scan that took nothing must still move on.
    if (p == pair_start && remaining > 0) ++p, --remaining;
    while (remaining > 0 && !ZnIsPairStart(*p)) ++p, --remaining;
    if (p - chars >= 2 && p[-1] == '\n' && p[-2] == '\n') {
      if (!buffer.Append(kGapPoint)) return false;
      complete = false;
    }
  }
  if (!buffer.Finish(r_points, r_count)) return false;
  return complete;
}
