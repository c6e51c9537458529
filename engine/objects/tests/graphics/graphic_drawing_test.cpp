// Graphics drawn offscreen through the drawing context, each beside the
// same shape drawn by cairo (the oracle) on the context's pixel grid
// (strokes through pixel centres, fills inset by half the line, polygons
// a quarter pixel in): rectangles, rounded rectangles, ovals and arcs,
// regular polygons, polygons with gaps and markers, lines and curves with
// arrowheads and caps, dashes and a linear gradient. cairo draws at 16
// times the size (exact coverage, as the context computes it) and every
// pixel must match within a few levels.
#include <cairo.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "objects/graphic.h"
#include "fixed_test_font.h"
#include "objects_test_support.h"
#include "recording_drawing_context.h"
#include "paths/arc_pieces.h"
#include "render/drawing_context.h"

namespace {

using objects_test::ObjectsTest;

constexpr int kSize = 120;
constexpr uint32_t kWhite = 0xFFFFFFFFu;

struct Rgb {
  double r, g, b;
};
constexpr Rgb kRed = {1, 0, 0};
constexpr Rgb kBlue = {0, 0, 1};
constexpr Rgb kBlack = {0, 0, 0};

// The colours the graphic is given, as the object's 16-bit channels.
ZnColor Colour16(const Rgb& c) {
  return {static_cast<uint16_t>(c.r * 65535), static_cast<uint16_t>(c.g * 65535), static_cast<uint16_t>(c.b * 65535),
          0};
}

// cairo drawing at 16 times the size, each pixel the mean of its 256
// samples: the exact coverage that the context's rasteriser computes.
class Oracle {
 public:
  Oracle() {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize * kFactor, kSize * kFactor);
    cr_ = cairo_create(surface_);
    cairo_set_tolerance(cr_, 0.001);
    cairo_scale(cr_, kFactor, kFactor);
    cairo_set_source_rgb(cr_, 1, 1, 1);
    cairo_paint(cr_);
  }
  ~Oracle() {
    cairo_destroy(cr_);
    cairo_surface_destroy(surface_);
  }
  cairo_t* cr() { return cr_; }
  std::vector<uint32_t> Pixels() {
    cairo_surface_flush(surface_);
    std::vector<uint32_t> out(kSize * kSize);
    const uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        uint32_t sums[4] = {0, 0, 0, 0};
        for (int j = 0; j < kFactor; ++j) {
          const auto* row = reinterpret_cast<const uint32_t*>(data + size_t(y * kFactor + j) * stride);
          for (int i = 0; i < kFactor; ++i)
            for (int c = 0; c < 4; ++c) sums[c] += (row[x * kFactor + i] >> (c * 8)) & 0xFF;
        }
        uint32_t pixel = 0;
        for (int c = 0; c < 4; ++c) pixel |= ((sums[c] + kFactor * kFactor / 2) / (kFactor * kFactor)) << (c * 8);
        out[size_t(y) * kSize + x] = pixel;
      }
    }
    return out;
  }
  void Colour(const Rgb& c) { cairo_set_source_rgb(cr_, c.r, c.g, c.b); }
  // What is drawn so far becomes whole pixels, as the context composites
  // each shape over the pixels before it: the next shape's coverage of a
  // pixel mixes with the pixel, not with the samples under it.
  void Flatten() {
    const std::vector<uint32_t> pixels = Pixels();
    uint8_t* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    for (int y = 0; y < kSize * kFactor; ++y) {
      auto* row = reinterpret_cast<uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < kSize * kFactor; ++x) row[x] = pixels[size_t(y / kFactor) * kSize + x / kFactor];
    }
    cairo_surface_mark_dirty(surface_);
  }

 private:
  static constexpr int kFactor = 16;
  cairo_surface_t* surface_;
  cairo_t* cr_;
};

int ChannelDifference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift = 0; shift < 32; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

// Pixels further apart than the tolerance, and how many pixels either drew.
struct Comparison {
  int differing = 0;
  int inked = 0;
  int worst = 0;
};

Comparison Compare(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs, int tolerance) {
  Comparison result;
  for (size_t i = 0; i < ours.size(); ++i) {
    if (ours[i] != kWhite || theirs[i] != kWhite) result.inked += 1;
    const int d = ChannelDifference(ours[i], theirs[i]);
    result.worst = std::max(result.worst, d);
    if (d > tolerance) result.differing += 1;
  }
  return result;
}

// Every pixel within the tolerance of the kit's own cards (2), and one more
// for the rounding of each shape composited over the pixels of the last.
void ExpectSame(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& theirs, const char* what,
                int tolerance = 3) {
  const Comparison c = Compare(ours, theirs, tolerance);
  EXPECT_GT(c.inked, 0) << what;
  EXPECT_EQ(c.differing, 0) << what << ": " << c.differing << " of " << c.inked << " differ, worst " << c.worst;
  int shown = 0;
  for (size_t i = 0; i < ours.size() && shown < 12; ++i)
    if (ChannelDifference(ours[i], theirs[i]) > tolerance) {
      printf("  %zu,%zu ours %08x theirs %08x\n", i % kSize, i / kSize, ours[i], theirs[i]);
      ++shown;
    }
}

class GraphicDrawingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    graphic_ = new ZnGraphic;
    graphic_->SetId(2000);
    fixture::Place(path().card, graphic_);
    ASSERT_TRUE(graphic_->SetColor(0, Colour16(kBlue), nullptr));
    ASSERT_TRUE(graphic_->SetColor(1, Colour16(kRed), nullptr));
  }
  std::vector<uint32_t> Draw() {
    std::vector<uint32_t> pixels(kSize * kSize, kWhite);
    {
      ZnGraphicsContext context(kSize, kSize, kSize * 4, pixels.data(), true);
      graphic_->Draw(context, {0, 0, kSize, kSize}, false, false);
    }
    return pixels;
  }
  ZnGraphic* graphic_ = nullptr;
};

void Polyline(cairo_t* cr, const std::vector<ZnPoint>& points, double offset, bool closed) {
  cairo_new_path(cr);
  for (size_t i = 0; i < points.size(); ++i) {
    if (i == 0) cairo_move_to(cr, points[i].x + offset, points[i].y + offset);
    else cairo_line_to(cr, points[i].x + offset, points[i].y + offset);
  }
  if (closed) cairo_close_path(cr);
}

// The arc of a rectangle as the context cuts it: cubic pieces on the
// doubled grid, so that the cards compare the rasterisers and not two ways
// of making ellipses.
void Arc(cairo_t* cr, double x, double y, double w, double h, uint32_t start, uint32_t angle, bool pie) {
  const auto cx2 = static_cast<int64_t>(2 * x + w), cy2 = static_cast<int64_t>(2 * y + h);
  ZnArcPiece pieces[5];
  const uint32_t count = ZnArcPieces(cx2, cy2, static_cast<int64_t>(w), static_cast<int64_t>(h), start, angle, pieces);
  cairo_new_path(cr);
  for (uint32_t i = 0; i < count; ++i) {
    const ZnArcPiece& p = pieces[i];
    if (i == 0) cairo_move_to(cr, p.p0.x / 2.0, p.p0.y / 2.0);
    cairo_curve_to(cr, p.c1.x / 2.0, p.c1.y / 2.0, p.c2.x / 2.0, p.c2.y / 2.0, p.p3.x / 2.0, p.p3.y / 2.0);
  }
  if (pie) cairo_line_to(cr, cx2 / 2.0, cy2 / 2.0);
  if (pie || angle >= 360) cairo_close_path(cr);
}

void Ellipse(cairo_t* cr, double x, double y, double w, double h) { Arc(cr, x, y, w, h, 0, 360, false); }

TEST_F(GraphicDrawingTest, AFilledRectangleMeetsTheMiddleOfItsStroke) {
  graphic_->SetRectRaw({10, 10, 60, 40});
  graphic_->SetLineSize(4);
  ASSERT_TRUE(graphic_->SetFilled(true));
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kRed);
  cairo_rectangle(cr, 12, 12, 56, 36);
  cairo_fill(cr);
  oracle.Flatten();
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 4);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
  cairo_rectangle(cr, 12, 12, 56, 36);
  cairo_stroke(cr);
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "rectangle");
  // The inside is the back colour, the edge the fore colour.
  EXPECT_EQ(ours[30 * kSize + 40], 0xFFFF0000u);
  EXPECT_EQ(ours[11 * kSize + 40], 0xFF0000FFu);
}

TEST_F(GraphicDrawingTest, AnUnfilledOvalIsARingInsideItsRectangle) {
  graphic_->SetScriptStyle(kZnGraphicStyleOval);
  graphic_->SetRectRaw({10, 10, 100, 60});
  graphic_->SetLineSize(3);
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 3);
  Ellipse(cr, 11.5, 11.5, 97, 57);
  cairo_stroke(cr);
  const std::vector<uint32_t> ours = Draw();
  const std::vector<uint32_t> theirs = oracle.Pixels();
  ExpectSame(ours, theirs, "oval");
  EXPECT_EQ(ours[40 * kSize + 60], kWhite);
}

TEST_F(GraphicDrawingTest, AFilledArcIsAPieWedge) {
  graphic_->SetScriptStyle(kZnGraphicStyleOval);
  graphic_->SetRectRaw({10, 10, 100, 100});
  graphic_->SetLineSize(0);
  graphic_->SetStartAngle(0);
  graphic_->SetArcAngle(90);
  ASSERT_TRUE(graphic_->SetFilled(true));
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kRed);
  Arc(cr, 10, 10, 100, 100, 0, 90, true);
  cairo_fill(cr);
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "arc");
  // Angles turn counter-clockwise: the wedge is the top right quarter.
  EXPECT_EQ(ours[40 * kSize + 80], 0xFFFF0000u);
  EXPECT_EQ(ours[80 * kSize + 80], kWhite);
}

TEST_F(GraphicDrawingTest, ARoundedRectangleAndARegularPolygon) {
  graphic_->SetScriptStyle(kZnGraphicStyleRegular);
  graphic_->SetRectRaw({10, 10, 100, 100});
  graphic_->SetPolySides(6);
  graphic_->SetLineSize(2);
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  Polyline(cr, graphic_->GetRegularPoints(), 0.5, true);
  cairo_stroke(cr);
  ExpectSame(Draw(), oracle.Pixels(), "regular");

  graphic_->SetScriptStyle(kZnGraphicStyleRoundRect);
  graphic_->SetRectRaw({10, 20, 100, 60});
  graphic_->SetRoundRadius(40);
  ASSERT_TRUE(graphic_->SetFilled(true));
  Oracle rounded;
  cr = rounded.cr();
  // A corner radius counts half pixels.
  rounded.Colour(kRed);
  // The corners as the context makes them: quarter circles of the radius
  // on the doubled grid, their handles 36195/65536 of it.
  cairo_new_path(cr);
  const double l = 22, t = 42, w = 196, h = 116, r = 40, k = std::trunc(40 * 36195 / 65536.0);
  auto at = [&](double px, double py) { return std::pair{px / 2, py / 2}; };
  auto curve = [&](double x1, double y1, double x2, double y2, double x3, double y3) {
    const auto [a, b] = at(x1, y1);
    const auto [c, d] = at(x2, y2);
    const auto [e, f] = at(x3, y3);
    cairo_curve_to(cr, a, b, c, d, e, f);
  };
  cairo_move_to(cr, (l + w - r) / 2, t / 2);
  curve(l + w - r + k, t, l + w, t + r - k, l + w, t + r);
  cairo_line_to(cr, (l + w) / 2, (t + h - r) / 2);
  curve(l + w, t + h - r + k, l + w - r + k, t + h, l + w - r, t + h);
  cairo_line_to(cr, (l + r) / 2, (t + h) / 2);
  curve(l + r - k, t + h, l, t + h - r + k, l, t + h - r);
  cairo_line_to(cr, l / 2, (t + r) / 2);
  curve(l, t + r - k, l + r - k, t, l + r, t);
  cairo_close_path(cr);
  cairo_fill_preserve(cr);
  rounded.Flatten();
  rounded.Colour(kBlue);
  cairo_set_line_width(cr, 2);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
  cairo_stroke(cr);
  ExpectSame(Draw(), rounded.Pixels(), "rounded rectangle");
}

TEST_F(GraphicDrawingTest, APolygonWithAGapFillsEachClosedPart) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetLineSize(1);
  const ZnPoint points[] = {{10, 10}, {50, 10}, {30, 50}, {kZnPointGap, kZnPointGap}, {60, 60}, {110, 60}, {110, 110}};
  ASSERT_TRUE(graphic_->SetPoints(points, 7));
  ASSERT_TRUE(graphic_->SetFilled(true));
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  const std::vector<ZnPoint> first = {{10, 10}, {50, 10}, {30, 50}, {10, 10}};
  const std::vector<ZnPoint> second = {{60, 60}, {110, 60}, {110, 110}, {60, 60}};
  oracle.Colour(kRed);
  for (const auto* part : {&first, &second}) {
    Polyline(cr, *part, 0.25, true);
    cairo_fill(cr);
    oracle.Flatten();
  }
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const auto* part : {&first, &second}) {
    Polyline(cr, std::vector<ZnPoint>(part->begin(), part->end() - 1), 0.5, true);
    cairo_stroke(cr);
    oracle.Flatten();
  }
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "polygon");
  // Nothing joins the two parts across the gap.
  EXPECT_EQ(ours[55 * kSize + 55], kWhite);
}

TEST_F(GraphicDrawingTest, ALineWithAnEndArrowAndSquareCaps) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  graphic_->SetLineSize(3);
  graphic_->SetCapStyle(kZnGraphicCapSquare);
  const ZnPoint points[] = {{10, 60}, {90, 60}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  graphic_->SetFlagRecomputing(kZnGraphicFlagEndArrow, true);
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 3);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  Polyline(cr, {{10, 60}, {90, 60}}, 0.5, false);
  cairo_stroke(cr);
  oracle.Flatten();
  // The head: size trunc(3 × 11 / 8) + 3 + 2 = 9, 3π/4 to each side.
  const double s = 9;
  std::vector<ZnPoint> head;
  for (double a : {0.0, 2.356194490192345, -2.356194490192345})
    head.push_back({static_cast<int16_t>(90 + std::trunc(s * std::cos(a))),
                    static_cast<int16_t>(60 + std::trunc(s * std::sin(a)))});
  Polyline(cr, head, 0.25, true);
  cairo_fill(cr);
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "arrow");
  EXPECT_EQ(head[0].x, 99);
  EXPECT_EQ(head[1].x, 84);
  EXPECT_EQ(head[1].y, 66);
  EXPECT_EQ(ours[60 * kSize + 96], 0xFF0000FFu);
}

TEST_F(GraphicDrawingTest, DashesBreakTheStroke) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  graphic_->SetLineSize(2);
  graphic_->SetCapStyle(kZnGraphicCapButt);
  const ZnPoint points[] = {{10, 30}, {110, 30}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  const int32_t dashes[] = {10, 5};
  ASSERT_TRUE(graphic_->SetDashes(dashes, 2));
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  oracle.Colour(kBlue);
  cairo_set_line_width(cr, 2);
  const double lengths[] = {10, 5};
  cairo_set_dash(cr, lengths, 2, 0);
  Polyline(cr, {{10, 30}, {110, 30}}, 0.5, false);
  cairo_stroke(cr);
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "dashes");
  EXPECT_NE(ours[30 * kSize + 15], kWhite);
  EXPECT_EQ(ours[30 * kSize + 23], kWhite);
}

TEST_F(GraphicDrawingTest, MarkersAreDrawnAtEveryVertex) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetLineSize(0);
  const ZnPoint points[] = {{30, 30}, {90, 30}, {kZnPointGap, kZnPointGap}, {60, 90}};
  ASSERT_TRUE(graphic_->SetPoints(points, 4));
  const ZnPoint marker[] = {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}, {-4, -4}};
  ASSERT_TRUE(graphic_->SetMarkerPoints(marker, 5));
  ASSERT_TRUE(graphic_->SetMarkerFilled(true));
  ASSERT_TRUE(graphic_->SetColor(2, Colour16(kBlack), nullptr));
  ASSERT_TRUE(graphic_->SetColor(3, Colour16(kRed), nullptr));
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  cairo_set_line_width(cr, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  for (const ZnPoint& v : {ZnPoint{30, 30}, ZnPoint{90, 30}, ZnPoint{60, 90}}) {
    std::vector<ZnPoint> square;
    for (const ZnPoint& m : marker) square.push_back({static_cast<int16_t>(v.x + m.x), static_cast<int16_t>(v.y + m.y)});
    oracle.Colour(kRed);
    Polyline(cr, square, 0.25, true);
    cairo_fill(cr);
    oracle.Flatten();
    oracle.Colour(kBlack);
    Polyline(cr, std::vector<ZnPoint>(square.begin(), square.end() - 1), 0.5, true);
    cairo_stroke(cr);
    oracle.Flatten();
  }
  const std::vector<uint32_t> ours = Draw();
  ExpectSame(ours, oracle.Pixels(), "markers");
  EXPECT_EQ(ours[90 * kSize + 60], 0xFFFF0000u);
}

TEST_F(GraphicDrawingTest, ALinearGradientFillsFromItsOriginToItsEnd) {
  graphic_->SetRectRaw({10, 10, 100, 40});
  graphic_->SetLineSize(0);
  ASSERT_TRUE(graphic_->SetFilled(true));
  bool made = false;
  ZnGradient* gradient = graphic_->EnsureGradient(true, &made);
  gradient->from = {10, 10};
  gradient->to = {110, 10};
  gradient->via = {10, 50};
  graphic_->GradientChanged(true);
  Oracle oracle;
  cairo_t* cr = oracle.cr();
  cairo_pattern_t* pattern = cairo_pattern_create_linear(10, 10, 110, 10);
  cairo_pattern_add_color_stop_rgb(pattern, 0, 0, 0, 0);
  cairo_pattern_add_color_stop_rgb(pattern, 1, 1, 1, 1);
  cairo_set_source(cr, pattern);
  cairo_rectangle(cr, 10, 10, 100, 40);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  const std::vector<uint32_t> ours = Draw();
  const Comparison c = Compare(ours, oracle.Pixels(), 4);
  EXPECT_EQ(c.differing, 0) << "worst " << c.worst;
  // The gradient took the place of the back colour; without it a back
  // colour set again fills.
  ZnColor back = {};
  EXPECT_FALSE(graphic_->GetColor(1, &back));
  graphic_->RemoveGradient(true);
  ASSERT_TRUE(graphic_->SetColor(1, Colour16(kRed), nullptr));
  EXPECT_EQ(Draw()[30 * kSize + 60], 0xFFFF0000u);
}

TEST_F(GraphicDrawingTest, ASinglePointShowsOnlyWithACapThatIsNotButt) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetLineSize(6);
  const ZnPoint point[] = {{60, 60}, {60, 60}};
  ASSERT_TRUE(graphic_->SetPoints(point, 2));
  graphic_->SetCapStyle(kZnGraphicCapButt);
  std::vector<uint32_t> butt = Draw();
  for (uint32_t pixel : butt) ASSERT_EQ(pixel, kWhite);
  graphic_->SetCapStyle(kZnGraphicCapRound);
  EXPECT_EQ(Draw()[60 * kSize + 60], 0xFF0000FFu);
}

}  // namespace

namespace {

// Where the label's lines are drawn, with the fixed-advance test font
// (7 pixels a character, ascent 10, descent 3, leading 2).
class TextPlaces : public objects_test::RecordingDrawingContext {
 public:
  std::vector<std::pair<int, int>> places;
  void DrawText(float x, int16_t y, ZnStringRef, ZnFont*, bool, uint32_t, uint32_t) override {
    places.emplace_back(static_cast<int>(x), y);
  }
};

class GraphicLabelTest : public ObjectsTest {
 protected:
  void SetUp() override {
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ObjectsTest::SetUp();
    graphic_ = new ZnGraphic;
    graphic_->SetId(2000);
    fixture::Place(path().card, graphic_);
    graphic_->SetRectRaw({0, 0, 100, 100});
    graphic_->SetMarginsEach(0, 0, 0, 0);
    graphic_->SetLineSize(0);
    graphic_->SetFlagBits(true, kZnGraphicFlagShowName);
    path().card->Open();
  }
  void TearDown() override {
    ObjectsTest::TearDown();
    font_.reset();
  }
  std::vector<std::pair<int, int>> Places(const char* label) {
    Held text(MakeString(label));
    graphic_->SetLabel(static_cast<ZnStringRef>(text.get()));
    TextPlaces context;
    graphic_->Draw(context, {0, 0, 100, 100}, false, false);
    return context.places;
  }
  ZnGraphic* graphic_ = nullptr;
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

TEST_F(GraphicLabelTest, ThreeLinesStartHalfTheirHeightAboveTheCentre) {
  // 50 - 3 × 15 / 2 + 2 / 2 + 10, then a line height lower each.
  const auto places = Places("abc\ndef\nghi");
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0], std::make_pair(40, 39));
  EXPECT_EQ(places[1], std::make_pair(40, 54));
  EXPECT_EQ(places[2], std::make_pair(40, 69));
}

TEST_F(GraphicLabelTest, OneLineSitsAcrossTheCentreAndAlignmentMovesIt) {
  // round((10 - 3) / 2 + 50) = 54 (a half away from zero).
  auto places = Places("abcd");
  ASSERT_EQ(places.size(), 1u);
  EXPECT_EQ(places[0], std::make_pair(36, 54));
  graphic_->SetFlagBits(false, kZnObjectFlagTextAlign);
  EXPECT_EQ(Places("abcd")[0].first, -2);
  graphic_->SetFlagBits(true, 0x400);
  EXPECT_EQ(Places("abcd")[0].first, 100 - 28 + 2);
  // Without a label the name is drawn; without either nothing.
  graphic_->SetNameFromCString("nm");
  EXPECT_EQ(Places("").size(), 1u);
  graphic_->SetNameFromCString("");
  EXPECT_TRUE(Places("").empty());
}

// A stroke gradient is painted in a layer of its own; so is a fill
// gradient while the context records, and nothing else forces one.
class Layers : public objects_test::RecordingDrawingContext {
 public:
  std::vector<bool> forced;
  void BeginLayer(bool force) override { forced.push_back(force); }
};

TEST_F(GraphicLabelTest, GradientsForceALayerWhereTheyNeedOne) {
  graphic_->SetLineSize(1);
  ASSERT_TRUE(graphic_->SetFilled(true));
  auto layers = [&] {
    Layers context;
    graphic_->Draw(context, {0, 0, 100, 100}, false, false);
    return context.forced;
  };
  EXPECT_EQ(layers(), std::vector<bool>{false});
  bool made = false;
  graphic_->EnsureGradient(true, &made);
  EXPECT_EQ(layers(), std::vector<bool>{true});
  graphic_->RemoveGradient(true);
  graphic_->EnsureGradient(false, &made);
  EXPECT_EQ(layers(), std::vector<bool>{true});
}

}  // namespace

namespace {

// The outline of a focused graphic's label: around its one line, a pixel
// wider on each side from the top of the ascent, or the rectangle inset by
// 3 for several lines.
class Outlines : public objects_test::RecordingDrawingContext {
 public:
  std::vector<ZnRectangle> rects;
  void DrawRect(const ZnRectangle& rect, bool) override { rects.push_back(rect); }
};

TEST_F(GraphicLabelTest, AFocusedGraphicOutlinesItsLabel) {
  Held text(MakeString("abcd"));
  graphic_->SetLabel(static_cast<ZnStringRef>(text.get()));
  Outlines unfocused;
  graphic_->Draw(unfocused, {0, 0, 100, 100}, false, false);
  EXPECT_TRUE(unfocused.rects.empty());
  graphic_->SetStateBits(true, kZnObjectStateFocused);
  Outlines one;
  graphic_->Draw(one, {0, 0, 100, 100}, false, false);
  ASSERT_EQ(one.rects.size(), 1u);
  EXPECT_EQ(one.rects[0].x, 35);
  EXPECT_EQ(one.rects[0].y, 44);
  EXPECT_EQ(one.rects[0].width, 30);
  EXPECT_EQ(one.rects[0].height, 13);
  Held lines(MakeString("ab\ncd"));
  graphic_->SetLabel(static_cast<ZnStringRef>(lines.get()));
  Outlines several;
  graphic_->Draw(several, {0, 0, 100, 100}, false, false);
  ASSERT_EQ(several.rects.size(), 1u);
  EXPECT_EQ(several.rects[0].x, 3);
  EXPECT_EQ(several.rects[0].width, 94);
  graphic_->SetStateBits(false, kZnObjectStateFocused);
}

}  // namespace
