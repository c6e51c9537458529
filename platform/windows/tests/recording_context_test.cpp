// The recording drawing context: which marks a drawing makes (layers only
// where they change the result, states shared until a setter changes
// them), the replay of marks into a graphics context with the stop mark,
// and the page walk that flattens what a device cannot express.
#include "windows/recording_context.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "render/engine_path.h"

namespace {

// A device that expresses the kinds it is told and records the areas it
// is asked to flatten; its bitmaps are one pixel per card pixel.
class TestRecordingContext : public ZnRecordingContext {
 public:
  explicit TestRecordingContext(const ZnRectangle& bounds) : ZnRecordingContext(bounds) {}
  ~TestRecordingContext() override { ZnGContextRelease(raster_); }

  // Kinds the device claims to express; while it is empty, every mark is reported as one it cannot
  // render.
  std::vector<uint32_t> renderable;
  std::vector<std::string> log;
  std::vector<uint32_t> flattened_pixels;

  bool CanRenderMark(const ZnRecordingMark* mark) override {
    for (uint32_t kind : renderable)
      if (kind == mark->kind) return true;
    return false;
  }
  void RenderMark(const ZnRecordingMark* mark) override { log.push_back("render " + std::to_string(mark->kind)); }
  ZnGContextRef BeginRasterization(const ZnRectangle& area) override {
    // Logged before the bitmap is made, so the request shows up even when making it fails.
    log.push_back("raster " + std::to_string(area.x) + "," + std::to_string(area.y) + "," +
                  std::to_string(area.width) + "," + std::to_string(area.height));
    if (!ZnGContextCreate(area.width, area.height, true, &raster_)) return nullptr;
    // Marks keep page coordinates, while the bitmap covers just the area. For an area at 10,10 the
    // page point 10,10 has to land on pixel 0,0.
    ZnGContextTranslateCTM(raster_, -float(area.x), -float(area.y));
    // The size is kept because EndRasterization is told nothing about the area it ends.
    width_ = area.width;
    height_ = area.height;
    return raster_;
  }
  void EndRasterization() override {
    log.push_back("end");
    if (raster_ == nullptr) return;
    const auto* pixels = static_cast<const uint32_t*>(ZnGContextGetPixelAddress(raster_));
    // The pixels belong to the context, so they are copied before it is released. The rows are
    // read as exactly width_ pixels long, with no padding between them.
    flattened_pixels.assign(pixels, pixels + size_t(width_) * height_);
    ZnGContextRelease(raster_);
    // Cleared so that the destructor does not release the same context a second time.
    raster_ = nullptr;
  }

 private:
  ZnGContextRef raster_ = nullptr;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

const ZnRectangle kCard = {0, 0, 100, 80};

// Follows the sibling links and does not descend: a layer counts as one entry, and its contents
// are listed by passing the layer's own first_child.
std::vector<uint32_t> Kinds(const ZnRecordingMark* first) {
  std::vector<uint32_t> kinds;
  for (const ZnRecordingMark* mark = first; mark != nullptr; mark = mark->next) kinds.push_back(mark->kind);
  return kinds;
}

// A width × height image of one packed pixel (premultiplied).
ZnGImageRef SolidImage(uint32_t width, uint32_t height, uint32_t pixel) {
  std::vector<uint32_t> pixels(size_t(width) * height, pixel);
  // The top byte picks the format: 0xFF102030 is stored as xRGB, which has no alpha, and
  // 0x80400000 as ARGB. The layer tests depend on this difference. The caller owns the returned
  // image and releases it.
  const uint32_t format = (pixel >> 24) == 0xFF ? kZnGRasterFormatxRGB : kZnGRasterFormatARGB;
  ZnGRaster raster = {format, width, height, width * 4, pixels.data()};
  ZnGImageRef image = nullptr;
  EXPECT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
  return image;
}

// Starts from zeroes and sets both scales to 1, so an image is drawn at its own size. The
// descriptor takes no reference, so the image must outlive the draw call that uses it.
ZnImageDescriptor Descriptor(ZnGImageRef image) {
  ZnImageDescriptor info = {};
  info.x_scale = 1.0f;
  info.y_scale = 1.0f;
  info.image = image;
  return info;
}

TEST(RecordingContextTest, AnOpaqueImageIsOneMarkAndAtHalfOpacityALayerHoldsIt) {
  ZnGImageRef image = SolidImage(4, 4, 0xFF102030);
  TestRecordingContext context(kCard);
  context.DrawImage(Descriptor(image), 0, 0, 4, 4, 10, 10);
  // Affects what is drawn from here on; the first image is already recorded as a plain mark.
  context.SetOpacity(128);
  context.DrawImage(Descriptor(image), 0, 0, 4, 4, 20, 20);
  ZnGImageRelease(image);

  const ZnRecordingMark* first = context.GetPage()->first_child;
  ASSERT_EQ(Kinds(first), (std::vector<uint32_t>{kZnRecordingMarkImage, kZnRecordingMarkLayer}));
  // The image's clip is narrowed to where it lands.
  EXPECT_EQ(first->rectangle.x, 10);
  EXPECT_EQ(first->rectangle.width, 4);
  const auto* layer = static_cast<const ZnRecordingLayerMark*>(first->next);
  EXPECT_EQ(layer->opacity, 128);
  EXPECT_EQ(Kinds(layer->first_child), std::vector<uint32_t>{kZnRecordingMarkImage});
  // The narrowing applies to the mark alone, and the drawing's own clip still spans the card.
  EXPECT_EQ(context.GetClip().width, kCard.width);
}

TEST(RecordingContextTest, AnImageWithTransparencyOrAnotherInkIsWrappedInALayer) {
  ZnGImageRef translucent = SolidImage(2, 2, 0x80400000);
  ZnGImageRef opaque = SolidImage(2, 2, 0xFF000000);
  TestRecordingContext context(kCard);
  context.DrawImage(Descriptor(translucent), 0, 0, 2, 2, 0, 0);
  // Opacity is still full and this image is opaque, so the ink alone is the reason for the second
  // layer.
  context.SetInk(29);
  context.DrawImage(Descriptor(opaque), 0, 0, 2, 2, 0, 0);
  ZnGImageRelease(translucent);
  ZnGImageRelease(opaque);
  EXPECT_EQ(Kinds(context.GetPage()->first_child),
            (std::vector<uint32_t>{kZnRecordingMarkLayer, kZnRecordingMarkLayer}));
}

TEST(RecordingContextTest, LayersThatChangeNothingOnlyCountTheirNesting) {
  TestRecordingContext context(kCard);
  // At full opacity a layer would not change the result, so it is counted and no mark is made. The
  // matching EndLayer calls use up the count, and the three rectangles end up side by side on the
  // page.
  context.BeginLayer(false);
  context.BeginLayer(false);
  context.FillRect({1, 1, 5, 5}, false);
  context.EndLayer();
  context.FillRect({2, 2, 5, 5}, false);
  context.EndLayer();
  // Counts used up: the page itself is never popped.
  context.EndLayer();
  context.FillRect({3, 3, 5, 5}, false);
  EXPECT_EQ(Kinds(context.GetPage()->first_child),
            (std::vector<uint32_t>{kZnRecordingMarkRectangle, kZnRecordingMarkRectangle, kZnRecordingMarkRectangle}));

  // At opacity 128 a layer mark is made and the marks go into it until it ends.
  context.SetOpacity(128);
  context.BeginLayer(false);
  context.SetOpacity(255);
  // This inner layer is only counted, inside a real one. The first EndLayer below uses up that
  // count, so the rectangle at 5,5 still goes into the real layer; the second closes it, and the
  // one at 6,6 goes to the page.
  context.BeginLayer(false);
  context.FillRect({4, 4, 5, 5}, false);
  context.EndLayer();
  context.FillRect({5, 5, 5, 5}, false);
  context.EndLayer();
  context.FillRect({6, 6, 5, 5}, false);
  const ZnRecordingMark* last = context.GetPage()->last_child;
  // Checked before the cast below, which is valid for layer marks alone.
  ASSERT_EQ(last->kind, kZnRecordingMarkRectangle);
  ASSERT_EQ(last->previous->kind, kZnRecordingMarkLayer);
  EXPECT_EQ(Kinds(static_cast<const ZnRecordingLayerMark*>(last->previous)->first_child),
            (std::vector<uint32_t>{kZnRecordingMarkRectangle, kZnRecordingMarkRectangle}));
}

TEST(RecordingContextTest, StatesAreSharedUntilASetterChangesThemAndThenStartAfresh) {
  TestRecordingContext context(kCard);
  const ZnGradientStop ramp[2] = {{0, 0xFF0000FF}, {65535, 0xFFFF0000}};
  const ZnGradientRecord gradient = {3, 0, 2, {0, 0}, {10, 0}, {0, 10}, ramp};
  context.SetForeground({0xFFFF, 0, 0, 0});
  // Set after the foreground, because a foreground that differs starts a new fill state without a
  // gradient.
  context.SetGradient(&gradient);
  context.FillRect({0, 0, 10, 10}, false);
  context.SetForeground({0xFFFF, 0, 0, 0});  // equal: the state stays shared
  context.FillRect({0, 0, 10, 10}, false);
  context.SetForeground({0, 0xFFFF, 0, 0});
  context.FillRect({0, 0, 10, 10}, false);

  const ZnRecordingMark* first = context.GetPage()->first_child;
  ASSERT_NE(first->fill, nullptr);
  // The pointers are compared, not the contents: two fills with an unchanged state refer to one
  // and the same object.
  EXPECT_EQ(first->fill, first->next->fill);
  ASSERT_NE(first->fill->gradient, nullptr);
  EXPECT_EQ(first->fill->gradient->ramp[1].color, 0xFFFF0000u);
  const ZnRecordingFillState* fresh = first->next->next->fill;
  EXPECT_NE(fresh, first->fill);
  EXPECT_EQ(fresh->green, 0xFFFF);
  // The change to green dropped the gradient, while the marks made earlier keep theirs.
  EXPECT_EQ(fresh->gradient, nullptr);

  // A stroke starts as width 0, solid, butt caps, bevel joins, miter 10.
  context.DrawLine(0, 0, 5, 5);
  const ZnRecordingStrokeState* stroke = context.GetPage()->last_child->stroke;
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->line_width, 0);
  EXPECT_EQ(stroke->cap, 1);
  EXPECT_EQ(stroke->join, 2);
  EXPECT_EQ(stroke->miter_limit, 10.0);
  // A filled mark carries no stroke.
  EXPECT_EQ(first->stroke, nullptr);
}

TEST(RecordingContextTest, EmptyTextRecordsNothingAndTextKeepsItsCharacters) {
  TestRecordingContext context(kCard);
  ZnStringRef text = nullptr;
  ASSERT_TRUE(ZnStringCreateWithCString("Hello", &text));
  context.DrawText(1.75f, 10, kZnEmptyString, nullptr, false, 0, 0);
  // A count of zero records nothing, even though the string itself has text.
  context.DrawTextSubstring(1.75f, 10, text, 1, 0, nullptr, false, 0, 0);
  EXPECT_EQ(context.GetPage()->first_child, nullptr);
  context.DrawTextSubstring(1.75f, 10, text, 1, 3, nullptr, true, 0, 0);
  // Released before the mark is looked at, so the recording has to keep the characters itself.
  ZnValueRelease(text);
  const auto* mark = static_cast<const ZnRecordingTextMark*>(context.GetPage()->first_child);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->kind, kZnRecordingMarkText);
  // The position is cut to a whole number: 1.75 becomes 1.
  EXPECT_EQ(mark->x, 1);
  EXPECT_EQ(std::string(static_cast<const char*>(mark->characters), mark->length), "ell");
  EXPECT_EQ(mark->utf16, 0);
  // Drawn opaque: the background state (white by default) goes with it.
  ASSERT_NE(mark->background, nullptr);
  EXPECT_EQ(mark->background->red, 0xFFFF);
}

TEST(RecordingContextTest, ClipsAreSavedAndTheResetClipIsTheLayersArea) {
  TestRecordingContext context(kCard);
  context.Save();
  context.ClipToRect({10, 10, 20, 20});
  // Asks for more than the card, but the mark's rectangle is the clip in force, which starts at
  // 10,10.
  context.FillRect({0, 0, 100, 100}, false);
  context.Restore();
  context.Restore();  // nothing saved: nothing changes
  EXPECT_EQ(context.GetClip().width, 100);
  EXPECT_EQ(context.GetPage()->first_child->rectangle.x, 10);
  // Narrowed first so that ClearClip has something to undo: the height goes from 5 back to the
  // card's 80.
  context.SetClip({5, 5, 5, 5});
  context.ClearClip();
  EXPECT_EQ(context.GetClip().height, 80);
}

TEST(RecordingContextTest, TheArenaGrowsInBlocksOfMultiplesOf4096Bytes) {
  TestRecordingContext context(kCard);
  EXPECT_EQ(context.GetArenaSize() % 4096, 0u);
  // At two coordinates a point these take at least 6000 bytes, more than one block of 4096, so the
  // arena has to grow for a single mark. The count travels as 16 bits, which 3000 fits.
  std::vector<ZnPoint> points(3000, ZnPoint{1, 2});
  context.FillPolygon(points.data(), uint16_t(points.size()));
  EXPECT_EQ(context.GetArenaSize() % 4096, 0u);
  EXPECT_GE(context.GetArenaSize(), points.size() * sizeof(ZnPoint));
  const auto* mark = static_cast<const ZnRecordingPolygonMark*>(context.GetPage()->first_child);
  ASSERT_NE(mark, nullptr);
  EXPECT_EQ(mark->count, 3000);
  // The last point is read to show that the array arrived whole.
  EXPECT_EQ(mark->points[2999].y, 2);
}

// Packed pixels of a 1:1 graphics context.
std::vector<uint32_t> Pixels(ZnGraphicsContext& context, uint32_t width, uint32_t height) {
  const auto* pixels = static_cast<const uint32_t*>(ZnGContextGetPixelAddress(context.GetGContext()));
  return std::vector<uint32_t>(pixels, pixels + size_t(width) * height);
}

TEST(RecordingContextTest, ReplayDrawsWhatTheDrawingDrewAndStopsAtTheStopMark) {
  TestRecordingContext context(kCard);
  context.SetForeground({0xFFFF, 0, 0, 0});
  context.FillRect({0, 0, 100, 80}, false);
  context.SetForeground({0, 0, 0xFFFF, 0});
  context.FillRect({10, 10, 20, 20}, false);
  context.SetForeground({0, 0xFFFF, 0, 0});
  context.FillRect({50, 10, 20, 20}, false);

  ZnGraphicsContext direct(100, 80, true);
  direct.SetForeground({0xFFFF, 0, 0, 0});
  direct.FillRect({0, 0, 100, 80}, false);
  direct.SetForeground({0, 0, 0xFFFF, 0});
  direct.FillRect({10, 10, 20, 20}, false);

  ZnGraphicsContext replayed(100, 80, true);
  // The second of three marks. The direct drawing leaves out the third fill, so equal pixels show
  // that the stop mark itself is drawn and the one after it is not.
  const ZnRecordingMark* stop = context.GetPage()->first_child->next;
  bool reached = false;
  for (const ZnRecordingMark* mark = context.GetPage()->first_child; mark != nullptr && !reached; mark = mark->next)
    reached = ZnRecordingContext::ReplayMark(replayed, mark, stop, kCard);
  EXPECT_TRUE(reached);
  EXPECT_EQ(Pixels(replayed, 100, 80), Pixels(direct, 100, 80));
}

TEST(RecordingContextTest, AStopMarkOutsideTheClipNeitherDrawsNorStopsTheReplay) {
  TestRecordingContext context(kCard);
  // A mark's rectangle is the clip it was drawn in.
  context.SetClip({60, 60, 10, 10});
  context.FillRect({60, 60, 10, 10}, false);
  context.ClearClip();
  context.FillRect({0, 0, 10, 10}, false);
  ZnGraphicsContext target(100, 80, true);
  const ZnRectangle clip = {0, 0, 20, 20};
  const ZnRecordingMark* outside = context.GetPage()->first_child;
  // The mark is its own stop mark, yet it lies at 60 to 70 and the clip ends at 20. It is passed
  // over before the stop is considered, so a caller cannot count on reaching a stop mark outside
  // the clip.
  EXPECT_FALSE(ZnRecordingContext::ReplayMark(target, outside, outside, clip));
  EXPECT_TRUE(ZnRecordingContext::ReplayMark(target, outside->next, outside->next, clip));
  const std::vector<uint32_t> pixels = Pixels(target, 100, 80);
  // Rows are 100 pixels wide, so this is the middle of the mark that was left out, still
  // untouched. The next check is the middle of the drawn one, in opaque black.
  EXPECT_EQ(pixels[65 * 100 + 65], 0u);
  EXPECT_EQ(pixels[5 * 100 + 5], 0xFF000000u);
}

TEST(RecordingContextTest, TheSrcCopyLayerAt255RendersAsMarksAndTheOneAt128IsFlattenedOverWhatItCovers) {
  TestRecordingContext context(kCard);
  // Layers are not in the list, so a layer that cannot be replaced by plain marks has to be
  // flattened.
  context.renderable = {kZnRecordingMarkRectangle};
  context.SetForeground({0xFFFF, 0xFFFF, 0xFFFF, 0});
  context.FillRect({0, 0, 100, 80}, false);
  context.SetOpacity(128);
  // The clip bounds the layer. The fill inside it asks for the whole card, but the area to flatten
  // comes out as these 4 by 4 pixels.
  context.SetClip({10, 10, 4, 4});
  context.BeginLayer(false);
  context.SetOpacity(255);
  context.SetForeground({0, 0, 0, 0});
  context.FillRect({0, 0, 100, 80}, false);
  context.EndLayer();
  context.RenderPage();
  // The white fill is handed over as a mark, and the layer becomes a bitmap of its own area. That
  // bitmap also has to receive the white beneath, or the blend would have nothing to mix with.
  EXPECT_EQ(context.log, (std::vector<std::string>{"render 4", "raster 10,10,4,4", "end"}));
  // White beneath, black at 128 over it: 127 in every channel.
  ASSERT_EQ(context.flattened_pixels.size(), 16u);
  // White keeps 255 - 128 = 127 parts of 255 under the black, which is 0x7F.
  for (uint32_t pixel : context.flattened_pixels) EXPECT_EQ(pixel, 0xFF7F7F7Fu);
}

TEST(RecordingContextTest, LinksAndPathsKeepTheirData) {
  TestRecordingContext context(kCard);
  ZnStringRef target = nullptr;
  ASSERT_TRUE(ZnStringCreateWithCString("#top", &target));
  context.DrawLink(target, {1, 2, 3, 4});
  ZnValueRelease(target);
  ZnPath* path = ZnPathCreateRectangle({0, 0, 10, 10}, 0);
  ASSERT_NE(path, nullptr);
  context.FillPath(path, true);
  // Both the string and the path are released before the marks are read, so the marks have to
  // carry their own data.
  path->Release();
  const auto* link = static_cast<const ZnRecordingLinkMark*>(context.GetPage()->first_child);
  ASSERT_EQ(link->kind, kZnRecordingMarkLink);
  EXPECT_STREQ(link->target, "#top");
  EXPECT_EQ(link->shape.height, 4);
  const auto* shape = static_cast<const ZnRecordingPathMark*>(link->next);
  ASSERT_EQ(shape->kind, kZnRecordingMarkPath);
  EXPECT_EQ(shape->even_odd, 1);
  // A rectangle needs at least its four corners; the exact number of points is left open.
  EXPECT_GT(shape->point_count, 3u);
  EXPECT_EQ(shape->commands[0], kZnPathMove);
}

}  // namespace
