// The paint tools that work through a coverage mask: the brush, eraser
// and spray stamp their shape along the mouse's path, the bucket floods
// the region of one colour; the mask then fills with the brush paint or
// clears the pixels under it.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "foundation/foundation.h"
#include "images/bitmap_edits.h"
#include "objects/editable_image_rep.h"
#include "objects/image.h"
#include "paint_state.h"
#include "script/exec_context_ops.h"

namespace {

// The ids the brush, eraser and spray settings start with: the engine's
// own shapes.
constexpr uint32_t kFirstBuiltInShape = 101;
// Ids from 101 to 136 name built-in shapes; an id outside that range is looked up as an image in
// ZnPaintToolShape.
constexpr uint32_t kLastBuiltInShape = 136;

// A built-in shape: a disc for the brush settings, a square for the
// eraser's, and a scatter of dots for the spray's; the hot spot is the
// middle (counted from 1, as images count theirs).
bool MakeBuiltInShape(uint32_t tool, ZnGImageRef* r_shape, int32_t* r_hot_x, int32_t* r_hot_y) {
  const uint32_t side = tool == kZnPaintToolBrush ? 8 : 16;
  ZnImageBitmap* bitmap = nullptr;
  if (!ZnImageBitmapCreate(side, side, &bitmap)) return false;
  ZnImageBitmapClear(bitmap);
  // A fixed seed gives the spray the same scatter of dots each time the shape is made.
  uint32_t seed = 0x2545F491;
  for (uint32_t y = 0; y < side; ++y) {
    for (uint32_t x = 0; x < side; ++x) {
      bool on = true;
      if (tool == kZnPaintToolBrush) {
        const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
        // Measured from pixel centres against the squared radius. For side 8 the limit is 16:
        // pixel (0,0) lies 3.5 off both ways, 24.5, and stays clear, while (2,0) gives 2.25 +
        // 12.25 = 14.5 and is set.
        on = dx * dx + dy * dy <= side * side / 4.0;
      } else if (tool == kZnPaintToolSpray) {
        // Advances for every pixel, also outside the disc, and relies on unsigned wrap-around. The
        // test below keeps about one in five of the pixels inside the disc.
        seed = seed * 1103515245 + 12345;
        const double dx = x + 0.5 - side / 2.0, dy = y + 0.5 - side / 2.0;
        on = dx * dx + dy * dy <= side * side / 4.0 && (seed >> 16) % 5 == 0;
      }
      if (on) ZnImageBitmapSetPixel(bitmap, x, y, 0xFF000000);
    }
  }
  ZnImageBitmapCheckTransparency(bitmap);
  const bool made = ZnImageBitmapCopyAsGImage(bitmap, false, r_shape);
  ZnImageBitmapDestroy(bitmap);
  *r_hot_x = static_cast<int32_t>(side / 2);
  *r_hot_y = static_cast<int32_t>(side / 2);
  return made;
}

// The alpha of a shape pixel.
uint8_t ShapeAlpha(const ZnGRaster& raster, uint32_t x, uint32_t y) {
  const auto* row = static_cast<const uint8_t*>(raster.pixels) + size_t(raster.stride) * y;
  // This format has no alpha, so its pixels count as fully covered. Formats not named here are
  // read as one byte of alpha for each pixel.
  if (raster.format == kZnGRasterFormatxRGB) return 255;
  if (raster.format == kZnGRasterFormatARGB || raster.format == kZnGRasterFormatUnpremultipliedARGB)
    return static_cast<uint8_t>(reinterpret_cast<const uint32_t*>(row)[x] >> 24);
  return row[x];
}

}  // namespace

// Finds the shape for a tool: the image with the set id if it can be found and drawn, else the
// built-in one. On success the caller must release the shape. On failure no script error is left
// pending.
bool ZnPaintToolShape(uint32_t tool, ZnImage* seen_from, ZnGImageRef* r_shape, int32_t* r_hot_x, int32_t* r_hot_y) {
  *r_shape = nullptr;
  const uint32_t id = tool == kZnPaintToolEraser ? Zneraser : tool == kZnPaintToolSpray ? Znspray : Znbrush;
  if ((id < kFirstBuiltInShape || id > kLastBuiltInShape) && seen_from != nullptr) {
    ZnImage* image = ZnImage::From(seen_from->FindImageById(id));
    if (image != nullptr && image->GetFirstFrameImage(r_shape)) {
      *r_hot_x = image->GetHotSpotX();
      *r_hot_y = image->GetHotSpotY();
      return true;
    }
  }
  if (MakeBuiltInShape(tool, r_shape, r_hot_x, r_hot_y)) return true;
  ZnExecDropPendingError();
  return false;
}

// ---- The mask -------------------------------------------------------------------------------------

bool ZnEditableImageRep::InitMask() {
  // Any earlier mask is dropped first. The new one has one byte for each bitmap pixel, rows
  // without padding, and starts at 0, meaning not covered.
  FreeMask();
  if (bitmap_ == nullptr) return false;
  mask_ = new (std::nothrow) uint8_t[size_t(bitmap_->width) * bitmap_->height];
  if (mask_ == nullptr) return false;
  std::memset(mask_, 0, size_t(bitmap_->width) * bitmap_->height);
  return true;
}

void ZnEditableImageRep::FreeMask() {
  delete[] mask_;
  // Nulling the pointer makes a second call harmless and turns StampMask and ApplyMask into
  // no-ops.
  mask_ = nullptr;
}

// The shape drawn into the mask over what it holds (source over).
void ZnEditableImageRep::StampMask(ZnGImageRef shape, int32_t x, int32_t y) {
  ZnGRaster raster = {};
  if (mask_ == nullptr || !ZnGImageGetRaster(shape, &raster)) return;
  const auto width = int32_t(bitmap_->width), height = int32_t(bitmap_->height);
  for (uint32_t sy = 0; sy < raster.height; ++sy) {
    const int32_t my = y + int32_t(sy);
    // Shapes may hang over the edges; the parts outside are left out pixel by pixel, so negative
    // positions are fine.
    if (my < 0 || my >= height) continue;
    for (uint32_t sx = 0; sx < raster.width; ++sx) {
      const int32_t mx = x + int32_t(sx);
      if (mx < 0 || mx >= width) continue;
      const uint32_t alpha = ShapeAlpha(raster, sx, sy);
      uint8_t& cell = mask_[size_t(my) * bitmap_->width + mx];
      // The 127 rounds to the nearest value. Alpha 128 over a cell of 128 gives 128 + 16383 / 255
      // = 192, and the result cannot pass 255.
      cell = static_cast<uint8_t>(alpha + (cell * (255 - alpha) + 127) / 255);
    }
  }
}

// Under the eraser (or the right button) the covered pixels lose colour and
// alpha in proportion to the mask; otherwise the mask fills with the brush
// paint.
void ZnEditableImageRep::ApplyMask() {
  if (mask_ == nullptr || bitmap_ == nullptr) return;
  if (Tool() == kZnPaintToolEraser || ZnPaintGetState().erasing) {
    for (uint32_t y = 0; y < bitmap_->height; ++y) {
      uint32_t* row = ZnImageBitmapRow(bitmap_, y);
      const uint8_t* coverage = mask_ + size_t(y) * bitmap_->width;
      for (uint32_t x = 0; x < bitmap_->width; ++x) {
        const uint32_t keep = 255u - coverage[x];
        if (keep == 255) continue;
        const uint32_t pixel = row[x];
        uint32_t cleared = 0;
        // Scales all four bytes alike, so alpha falls along with colour. Coverage 128 keeps 127 of
        // 255, and a channel of 200 becomes 100.
        for (uint32_t shift = 0; shift < 32; shift += 8)
          cleared |= (((pixel >> shift) & 0xFF) * keep + 127) / 255 << shift;
        row[x] = cleared;
      }
    }
  } else {
    ZnGContextRef context = BitmapContext();
    if (context == nullptr) return;
    SetFillPaint(context);
    // Hands the mask over as an alpha-only raster whose stride is the bitmap's width, which is why
    // the mask rows must stay unpadded.
    const ZnGRaster raster = {kZnGRasterFormatA, bitmap_->width, bitmap_->height, bitmap_->width, mask_};
    ZnGContextDrawPixels(context, raster, {0, 0, float(bitmap_->width), float(bitmap_->height)},
                         static_cast<ZnGImageFilter>(0));
    ZnGContextRelease(context);
  }
  // Either branch may have changed the alpha values, so the bitmap's transparency is worked out
  // again.
  ZnImageBitmapCheckTransparency(bitmap_);
}

// Stamps one mouse move into the mask, applies the mask and returns the touched area in card
// coordinates. It does not make the mask: without an earlier InitMask nothing is painted.
ZnRectangle ZnEditableImageRep::PaintBrushStroke(uint32_t tool) {
  ZnGImageRef shape = nullptr;
  int32_t hot_x = 0, hot_y = 0;
  if (!ZnPaintToolShape(tool, owner_, &shape, &hot_x, &hot_y)) return {0, 0, 0, 0};
  const int32_t x1 = BitmapX(previous_x_), y1 = BitmapY(previous_y_);
  const int32_t x2 = BitmapX(current_x_), y2 = BitmapY(current_y_);
  ZnRectangle shape_rect;
  // Hot spots count from 1, hence the added 1: with hot spot 4, a stamp at x = 10 starts at 7, and
  // the shape's fourth column lands on 10.
  auto stamp = [&](int32_t x, int32_t y) { StampMask(shape, x + 1 - hot_x, y + 1 - hot_y); };
  if (tool == kZnPaintToolSpray) {
    // The spray marks just the current point, without joining it to the previous one.
    stamp(x2, y2);
    shape_rect = {static_cast<int16_t>(x2), static_cast<int16_t>(y2), 1, 1};
  } else {
    // Bresenham's line from the left end, both ends stamped.
    int32_t x = x1, y = y1, end_x = x2, end_y = y2;
    // Both coordinates are swapped together, so x never falls along the walk and only y needs a
    // signed step.
    if (x2 < x1) {
      std::swap(x, end_x);
      std::swap(y, end_y);
    }
    const int32_t dx = end_x - x, dy = std::abs(end_y - y), step_y = end_y < y ? -1 : 1;
    const bool steep = dy > dx;
    const int32_t long_axis = steep ? dy : dx, short_axis = steep ? dx : dy;
    // Above zero means a step along the short axis is due. From (0,0) to (4,2) the stamps fall on
    // (0,0), (1,0), (2,1), (3,1) and (4,2).
    int32_t error = 2 * short_axis - long_axis;
    for (int32_t i = 0; i <= long_axis; ++i) {
      stamp(x, y);
      if (error > 0) {
        if (steep) {
          x += 1;
        } else {
          y += step_y;
        }
        error += 2 * short_axis - 2 * long_axis;
      } else {
        error += 2 * short_axis;
      }
      if (steep) {
        y += step_y;
      } else {
        x += 1;
      }
    }
    shape_rect = {static_cast<int16_t>(std::min(x1, x2)), static_cast<int16_t>(std::min(y1, y2)),
                  static_cast<uint16_t>(std::abs(x2 - x1) + 1), static_cast<uint16_t>(std::abs(y2 - y1) + 1)};
  }
  ZnGRaster raster = {};
  ZnGImageGetRaster(shape, &raster);
  // The stamps begin one pixel further right and down than this, because of the hot spot's count
  // from 1; the area so has a spare row and column at the top left and still ends where the last
  // stamp ends.
  ZnRectangle touched = {static_cast<int16_t>(shape_rect.x - hot_x), static_cast<int16_t>(shape_rect.y - hot_y),
                         static_cast<uint16_t>(shape_rect.width + raster.width),
                         static_cast<uint16_t>(shape_rect.height + raster.height)};
  // Limits the area to the image before it is turned into card coordinates.
  touched = ZnRectangleIntersect(touched, {0, 0, width_, height_});
  ZnGImageRelease(shape);
  ApplyMask();
  return ToCard(touched);
}

void ZnEditableImageRep::BucketFill() {
  ZnObjectBase* stack = owner_->GetStackObject();
  ZnEngineShowBusyCursor(stack, true);
  const int32_t x = BitmapX(current_x_), y = BitmapY(current_y_);
  // The colour under the mouse picks the region, so it is read before any paint goes down.
  const uint32_t target = ZnImageBitmapGetPixel(bitmap_, uint32_t(x), uint32_t(y));
  // The fill uses a fresh mask of its own, replacing one that may exist. If it cannot be made
  // nothing is painted, but the busy cursor is still taken down below.
  if (InitMask()) {
    ZnImageBitmapFloodFillMask(bitmap_, target, mask_, x, y);
    ApplyMask();
  }
  FreeMask();
  ZnEngineHideBusyCursor(stack, true);
}
