// Engine paths: one block holding the header, the command bytes and the
// point values; the shape makers; the reusable blocks of the frequent
// shapes; and the conversion to a graphics path.
#include "render/engine_path.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "paths/arc_pieces.h"

namespace {

// The handle length of a quarter circle over its radius, in 1/65536.
constexpr int64_t kQuarterHandle = 36195;

// Rounds down to a multiple of four and adds four, so the result is above the capacity and keeps
// the int32 points behind the bytes aligned: 3 gives 4, 4 gives 8 and 10 gives 12.
size_t CommandArea(uint32_t capacity) { return (capacity & ~3u) + 4; }

// Takes one zeroed block and lays it out as header, command bytes, then points of two int32 values
// each. The command capacity must count the closing kZnPathEnd. The new path carries one
// reference, which belongs to the caller, and a failed allocation answers null.
ZnPath* Allocate(uint32_t command_capacity, uint32_t point_capacity) {
  size_t commands = CommandArea(command_capacity);
  size_t size = sizeof(ZnPath) + commands + static_cast<size_t>(point_capacity) * 8;
  auto* path = static_cast<ZnPath*>(std::calloc(1, size));
  if (path == nullptr) return nullptr;
  path->references_ = 1;
  // Both arrays point into the block itself, so freeing the header frees them too and neither may
  // be freed alone.
  path->commands_ = reinterpret_cast<uint8_t*>(path + 1);
  path->points_ = reinterpret_cast<int32_t*>(path->commands_ + commands);
  path->command_capacity_ = static_cast<uint32_t>(commands);
  path->point_capacity_ = point_capacity;
  return path;
}

// Appends commands and points to a block made large enough by its maker.
class Writer {
 public:
  // Borrows the path without taking a reference and writes from its beginning, so a reused block
  // is overwritten rather than extended.
  explicit Writer(ZnPath* path) : path_(path) {}
  // A value already on the doubled grid.
  void Point(int64_t x2, int64_t y2) {
    // One step of the doubled grid is half a pixel, and stored values are in 1/256 pixel, hence
    // 128: the doubled value 21 is stored as 2688, which is 10.5 pixels.
    path_->points_[points_++] = static_cast<int32_t>(x2 * 128);
    path_->points_[points_++] = static_cast<int32_t>(y2 * 128);
  }
  // Stores values already in 1/256 pixel, for positions finer than the half-pixel grid.
  void Raw(int32_t x, int32_t y) {
    path_->points_[points_++] = x;
    path_->points_[points_++] = y;
  }
  // No capacity is checked here or in the point writers. Whoever allocates must count the commands
  // and points of the largest shape it will write.
  void Command(uint8_t command) { path_->commands_[commands_++] = command; }
  void Move(int64_t x2, int64_t y2) {
    Command(kZnPathMove);
    Point(x2, y2);
  }
  void Line(int64_t x2, int64_t y2) {
    Command(kZnPathLine);
    Point(x2, y2);
  }
  void Cubic(int64_t c1x, int64_t c1y, int64_t c2x, int64_t c2y, int64_t x, int64_t y) {
    Command(kZnPathCubic);
    Point(c1x, c1y);
    Point(c2x, c2y);
    Point(x, y);
  }
  void Close() { Command(kZnPathClose); }
  // Must come last, because the loops that read a path stop at kZnPathEnd and not at a count. The
  // byte takes one place of the command capacity.
  ZnPath* Finish() {
    path_->commands_[commands_] = kZnPathEnd;
    return path_;
  }

 private:
  ZnPath* path_;
  uint32_t commands_ = 0;
  uint32_t points_ = 0;
};

// A coordinate of engine geometry on the doubled grid.
int64_t Doubled(int32_t coordinate, uint32_t half) { return 2 * static_cast<int64_t>(coordinate) + half; }

// One reusable block per kind, with the room its largest shape needs. Each
// holds a reference of its own for the whole run.
struct Reusable {
  ZnPath* block;
  uint32_t commands;
  uint32_t points;
};

// The order has to match the rows of the table in ReusableOf, and kReusableKinds stays last
// because it sizes that table.
enum ReusableKind { kLine, kDot, kRectangle, kRoundRectangle, kArc, kPie, kReusableKinds };

Reusable& ReusableOf(ReusableKind kind) {
  // The command numbers include the end command that the row comments leave out. A round rectangle
  // takes 1 + 4 + 3 + 1 commands and the end, which is 10, and 1 + 12 + 3 points, which is 16.
  static Reusable blocks[kReusableKinds] = {
      {nullptr, 3, 2},    // move, line
      {nullptr, 3, 2},    // move, line
      {nullptr, 6, 4},    // move, three lines, close
      {nullptr, 10, 16},  // move, four cubics and three lines, close
      {nullptr, 8, 16},   // move, five cubics, close
      {nullptr, 9, 17},   // move, five cubics, line, close
  };
  return blocks[kind];
}

// The block of the kind to fill again, with one more reference for the
// caller; a new one when the previous answer is still held.
ZnPath* Acquire(ReusableKind kind) {
  Reusable& reusable = ReusableOf(kind);
  // A count of 1 means only the table still holds the block, so it may be overwritten. A count of
  // 2 or more means a caller still reads the previous shape.
  if (reusable.block == nullptr || reusable.block->references_ != 1) {
    // The new block is allocated before the old one is let go, so a failure leaves the table as it
    // was.
    ZnPath* fresh = Allocate(reusable.commands, reusable.points);
    if (fresh == nullptr) return nullptr;
    // This drops only the table's own reference; the old block lives on until its last holder
    // releases it.
    if (reusable.block != nullptr) reusable.block->Release();
    reusable.block = fresh;
  }
  // Clears the commands of the previous shape. The points may stay, since a reader takes only as
  // many as the new commands name.
  std::memset(reusable.block->commands_, 0, reusable.block->command_capacity_);
  // The caller's reference comes on top of the table's. Once the caller releases it, the next
  // shape of this kind may overwrite the block, so the contents hold only as long as the
  // reference.
  return reusable.block->Retain();
}

// Shared by polylines and polygons. Each point yields at most one command, and the two extra
// places are for the close and the end. A count of 0 gives a path with the end command alone.
ZnPath* Poly(const ZnPoint* points, uint16_t count, uint32_t half, bool close, bool gaps) {
  uint32_t commands = static_cast<uint32_t>(count) + 2;
  ZnPath* path = Allocate(commands, count);
  if (path == nullptr) return nullptr;
  Writer writer(path);
  bool start = true;
  for (uint16_t i = 0; i < count; ++i) {
    if (gaps && ZnPointIsGap(points[i])) {
      // A gap writes nothing itself but makes the next real point start a new subpath. The points
      // A, B, gap, C, D become move A, line B, move C, line D.
      start = true;
      continue;
    }
    int64_t x = Doubled(points[i].x, half);
    int64_t y = Doubled(points[i].y, half);
    if (start) {
      writer.Move(x, y);
      start = false;
    } else {
      writer.Line(x, y);
    }
  }
  // One close is written, after the last point, so in the example with a gap it joins D to C and
  // leaves A to B open.
  if (close && count > 0) writer.Close();
  return writer.Finish();
}

// Turns the pieces from ZnArcPieces into cubics, in a block that has room for five of them.
// Rectangles without area and angles of 0 share the empty path and leave the reusable block alone.
ZnPath* Arc(ReusableKind kind, const ZnRectangle& rect, uint16_t start, uint16_t angle, uint32_t half) {
  if (rect.width == 0 || rect.height == 0 || angle == 0) return ZnPathCreateEmpty();
  ZnPath* path = Acquire(kind);
  if (path == nullptr) return nullptr;
  // The doubled centre is 2x + width, which stays whole for odd widths. The doubled radius is the
  // width itself, less 1 when half is 1. With x 10, width 20 and half 1 the centre is 40 and the
  // radius 19, so the arc spans 21 to 59, or 10.5 to 29.5 pixels.
  int64_t cx = 2 * static_cast<int64_t>(rect.x) + rect.width;
  int64_t cy = 2 * static_cast<int64_t>(rect.y) + rect.height;
  int64_t rx = static_cast<int64_t>(rect.width) - half;
  int64_t ry = static_cast<int64_t>(rect.height) - half;
  ZnArcPiece pieces[5];
  uint32_t count = ZnArcPieces(cx, cy, rx, ry, start, angle, pieces);
  Writer writer(path);
  for (uint32_t i = 0; i < count; ++i) {
    const ZnArcPiece& piece = pieces[i];
    // Only the first piece needs its start written, as a cubic begins at the point where the
    // previous command ended.
    if (i == 0) writer.Move(piece.p0.x, piece.p0.y);
    writer.Cubic(piece.c1.x, piece.c1.y, piece.c2.x, piece.c2.y, piece.p3.x, piece.p3.y);
  }
  // A pie goes through the centre and closes for every angle, while a plain arc closes only after
  // a full turn and otherwise stays open.
  if (kind == kPie) {
    writer.Line(cx, cy);
    writer.Close();
  } else if (angle >= 360) {
    writer.Close();
  }
  return writer.Finish();
}

}  // namespace

ZnPath* ZnPath::Retain() {
  ++references_;
  return this;
}

// The holder that brings the count to 0 frees the block, commands and points included. Reusable
// blocks do not get there while the table keeps its reference.
void ZnPath::Release() {
  if (--references_ == 0) std::free(this);
}

// Counts the end command as well, so the results can go straight to Allocate. Points are pairs of
// values: a rectangle gives 6 commands and 4 points.
void ZnPath::CountCommandsAndPoints(uint32_t* r_commands, uint32_t* r_points) const {
  uint32_t commands = 0;
  uint32_t points = 0;
  for (const uint8_t* command = commands_; *command != kZnPathEnd; ++command) {
    ++commands;
    if (*command == kZnPathMove || *command == kZnPathLine) points += 1;
    if (*command == kZnPathCubic) points += 3;
    if (*command == kZnPathQuadratic) points += 2;
  }
  *r_commands = commands + 1;
  *r_points = points;
}

// Copies only what the commands use, not the spare capacity. The end command comes along because
// the count includes it.
ZnPath* ZnPath::CopyScaled(int32_t factor) const {
  uint32_t commands = 0;
  uint32_t points = 0;
  CountCommandsAndPoints(&commands, &points);
  ZnPath* copy = Allocate(commands, points);
  if (copy == nullptr) return nullptr;
  std::memcpy(copy->commands_, commands_, commands);
  // Every point has two values. The product is formed in 64 bits and then narrowed to the stored
  // 32.
  for (uint32_t i = 0; i < points * 2; ++i)
    copy->points_[i] = static_cast<int32_t>(static_cast<int64_t>(points_[i]) * factor);
  // Allocate set the count to 1. It goes back to 0 here, so the first Retain makes its caller the
  // sole holder.
  copy->references_ = 0;
  return copy;
}

// Replays the commands into a new graphics path, which the caller has to release. Null means that
// the path could not be created or did not turn out valid.
ZnGPathRef ZnPath::ToGPath() const {
  ZnGPathRef path = nullptr;
  if (!ZnGPathCreateMutable(&path)) return nullptr;
  // The shift goes back to the doubled grid, rounding down, and the factor makes pixels: 2688
  // becomes 21 and then 10.5. Finer positions are lost, so 2687 becomes 10.0.
  auto value = [](int32_t v) { return static_cast<float>(v >> 7) * 0.5f; };
  // The cursor must move by exactly the values each command owns, or all later points would be
  // read from the wrong place.
  const int32_t* p = points_;
  for (const uint8_t* command = commands_; *command != kZnPathEnd; ++command) {
    switch (*command) {
      case kZnPathMove:
        ZnGPathMoveTo(path, value(p[0]), value(p[1]));
        p += 2;
        break;
      case kZnPathLine:
        ZnGPathLineTo(path, value(p[0]), value(p[1]));
        p += 2;
        break;
      case kZnPathCubic:
        ZnGPathCubicTo(path, value(p[0]), value(p[1]), value(p[2]), value(p[3]), value(p[4]), value(p[5]));
        p += 6;
        break;
      case kZnPathQuadratic:
        ZnGPathQuadraticTo(path, value(p[0]), value(p[1]), value(p[2]), value(p[3]));
        p += 4;
        break;
      case kZnPathClose:
        ZnGPathCloseSubpath(path);
        break;
      default:
        break;
    }
  }
  if (!ZnGPathIsValid(path)) {
    ZnGPathRelease(path);
    return nullptr;
  }
  return path;
}

ZnPath* ZnPathCreate(uint32_t command_capacity, uint32_t point_capacity) {
  return Allocate(command_capacity, point_capacity);
}

ZnPath* ZnPathCreateWithData(const uint8_t* commands, uint32_t command_count, const int32_t* values,
                             uint32_t value_count) {
  // The walks of a path take the points its commands name on trust: data
  // that names more than it holds, or an unknown command, makes no path.
  uint64_t needed = 0;
  // The check stops at the first end command, as the walks do, so bytes behind it need no points.
  // A move and a line need 4 values, and with 3 no path is made.
  for (uint32_t i = 0; i < command_count && commands[i] != kZnPathEnd; ++i) {
    switch (commands[i]) {
      case kZnPathMove:
      case kZnPathLine: needed += 2; break;
      case kZnPathCubic: needed += 6; break;
      case kZnPathQuadratic: needed += 4; break;
      case kZnPathClose: break;
      default: return nullptr;
    }
  }
  // Surplus values are accepted and copied along; the walks never reach them.
  if (needed > value_count) return nullptr;
  // The extra command is for the end written below, and an odd number of values rounds up to a
  // whole point, so 5 values take 3 points.
  ZnPath* path = Allocate(command_count + 1, (value_count + 1) / 2);
  if (path == nullptr) return nullptr;
  if (command_count > 0) std::memcpy(path->commands_, commands, command_count);
  // Ends the path even when the data brought no end command of its own.
  path->commands_[command_count] = kZnPathEnd;
  if (value_count > 0) std::memcpy(path->points_, values, static_cast<size_t>(value_count) * 4);
  return path;
}

ZnPath* ZnPathCreatePolyline(const ZnPoint* points, uint16_t count, uint32_t half) {
  return Poly(points, count, half, false, false);
}

ZnPath* ZnPathCreatePolygon(const ZnPoint* points, uint16_t count, uint32_t half) {
  return Poly(points, count, half, true, false);
}

ZnPath* ZnPathCreatePolygonWithGaps(const ZnPoint* points, uint16_t count, uint32_t half) {
  return Poly(points, count, half, true, true);
}

// Each segment is a subpath of its own, with a move and a line, so neighbours are not joined even
// where they share a point.
ZnPath* ZnPathCreateSegments(const int16_t (*segments)[4], uint16_t count, uint32_t half) {
  ZnPath* path = Allocate(2 * static_cast<uint32_t>(count) + 1, 2 * static_cast<uint32_t>(count));
  if (path == nullptr) return nullptr;
  Writer writer(path);
  for (uint16_t i = 0; i < count; ++i) {
    writer.Move(Doubled(segments[i][0], half), Doubled(segments[i][1], half));
    writer.Line(Doubled(segments[i][2], half), Doubled(segments[i][3], half));
  }
  return writer.Finish();
}

ZnPath* ZnPathCreateLine(int16_t x1, int16_t y1, int16_t x2, int16_t y2, uint32_t half) {
  ZnPath* path = Acquire(kLine);
  if (path == nullptr) return nullptr;
  Writer writer(path);
  writer.Move(Doubled(x1, half), Doubled(y1, half));
  writer.Line(Doubled(x2, half), Doubled(y2, half));
  return writer.Finish();
}

ZnPath* ZnPathCreateDot(int16_t x, int16_t y) {
  ZnPath* path = Acquire(kDot);
  if (path == nullptr) return nullptr;
  Writer writer(path);
  // A line 2/256 pixel long across the pixel's centre.
  writer.Command(kZnPathMove);
  // For x 10 the values are 2687 and 2689. ToGPath rounds them down to 10.0 and 10.5, so the ends
  // stay apart and the line keeps a length there too.
  writer.Raw(256 * x + 127, 256 * y + 128);
  writer.Command(kZnPathLine);
  writer.Raw(256 * x + 129, 256 * y + 128);
  return writer.Finish();
}

// One block serves all empty paths, and its static reference keeps it for the whole run. No
// command is written, so the zero byte from the allocation has to read as kZnPathEnd. After a
// failed allocation the next call tries again.
ZnPath* ZnPathCreateEmpty() {
  static ZnPath* empty = nullptr;
  if (empty == nullptr) empty = Allocate(1, 0);
  return empty == nullptr ? nullptr : empty->Retain();
}

ZnPath* ZnPathCreateRectangle(const ZnRectangle& rect, uint32_t half) {
  if (rect.width == 0 || rect.height == 0) return ZnPathCreateEmpty();
  ZnPath* path = Acquire(kRectangle);
  if (path == nullptr) return nullptr;
  // With half set, the outline runs through pixel centres and ends one pixel earlier. With x 10
  // and width 20, w is 19 and the edges lie at 10.5 and 29.5.
  int32_t w = rect.width - static_cast<int32_t>(half);
  int32_t h = rect.height - static_cast<int32_t>(half);
  Writer writer(path);
  writer.Move(Doubled(rect.x, half), Doubled(rect.y, half));
  writer.Line(Doubled(rect.x + w, half), Doubled(rect.y, half));
  writer.Line(Doubled(rect.x + w, half), Doubled(rect.y + h, half));
  writer.Line(Doubled(rect.x, half), Doubled(rect.y + h, half));
  writer.Close();
  return writer.Finish();
}

ZnPath* ZnPathCreateRoundRectangle(const ZnRectangle& rect, uint16_t radius, uint32_t half) {
  if (rect.width == 0 || rect.height == 0) return ZnPathCreateEmpty();
  // An outline between pixel centres has no extent across a width or height of 1, so nothing is
  // drawn here, whereas ZnPathCreateRectangle still makes a flat path.
  if (half != 0 && (rect.width == 1 || rect.height == 1)) return ZnPathCreateEmpty();
  if (radius == 0) return ZnPathCreateRectangle(rect, half);
  // The doubled extents of the outline, shortened by half a pixel at either end when half is set.
  int64_t l = 2 * static_cast<int64_t>(rect.width) - (half != 0 ? 2 : 0);
  int64_t t = 2 * static_cast<int64_t>(rect.height) - (half != 0 ? 2 : 0);
  int64_t x0 = Doubled(rect.x, half);
  int64_t y0 = Doubled(rect.y, half);
  // A corner may take at most half of its side, so two corners never overlap. The two radii are
  // limited separately and can differ.
  int64_t rx = std::min<int64_t>(2 * static_cast<int64_t>(radius), l / 2);
  int64_t ry = std::min<int64_t>(2 * static_cast<int64_t>(radius), t / 2);
  int64_t kx = rx * kQuarterHandle / 65536;
  int64_t ky = ry * kQuarterHandle / 65536;
  // Whole-number division leaves no handle for a radius of 1 on the doubled grid. A 1 by 1
  // rectangle without half has l 2, rx 1 and kx 0, and is drawn with plain corners.
  if (kx == 0 && ky == 0) return ZnPathCreateRectangle(rect, half);
  ZnPath* path = Acquire(kRoundRectangle);
  if (path == nullptr) return nullptr;
  Writer writer(path);
  // Starts at the right end of the top edge and runs right, bottom, left. The top edge has no line
  // of its own: the close draws it, which is why the table counts three lines.
  writer.Move(x0 + l - rx, y0);
  writer.Cubic(x0 + l - rx + kx, y0, x0 + l, y0 + ry - ky, x0 + l, y0 + ry);
  writer.Line(x0 + l, y0 + t - ry);
  writer.Cubic(x0 + l, y0 + t - ry + ky, x0 + l - rx + kx, y0 + t, x0 + l - rx, y0 + t);
  writer.Line(x0 + rx, y0 + t);
  writer.Cubic(x0 + rx - kx, y0 + t, x0, y0 + t - ry + ky, x0, y0 + t - ry);
  writer.Line(x0, y0 + ry);
  writer.Cubic(x0, y0 + ry - ky, x0 + rx - kx, y0, x0 + rx, y0);
  writer.Close();
  return writer.Finish();
}

ZnPath* ZnPathCreateArc(const ZnRectangle& rect, uint16_t start, uint16_t angle, uint32_t half) {
  return Arc(kArc, rect, start, angle, half);
}

ZnPath* ZnPathCreatePie(const ZnRectangle& rect, uint16_t start, uint16_t angle, uint32_t half) {
  return Arc(kPie, rect, start, angle, half);
}
