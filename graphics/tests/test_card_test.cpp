// Test cards: the same scene drawn anti-aliased by the context and by cairo
// (the oracle), compared within 2 per channel and written side by side as
// PNG files under the build folder (ours left, cairo's right). And the
// rule that coverage does not depend on how a drawing is cut into tiles.
#include <cmath>

#include "context_test_support.h"

namespace {

using TestCards = GraphicsTest;

// Draws the same scenes through the context and through cairo, and requires the pixels to agree
// within a small tolerance. Cards lists pairs of drawing functions, and RunCard runs a pair on
// equal backgrounds, writes both pictures and then compares them. Paths built by the helpers are
// replayed into cairo segment by segment, so both sides get the same curves. The blend test copies
// our backdrop into cairo first, so that the operators alone can differ. The tiling test needs no
// cairo: it draws Scene whole and in nine tiles and requires identical pixels.
constexpr int kSize = 128;
// Used for the star corners and to convert angles: the context takes degrees and cairo radians, so
// 25 on one side is 25 * kPi / 180 on the other.
constexpr double kPi = 3.14159265358979323846;

// The two functions must make the same steps in the same order. The name is used for the written
// picture and in failure messages. Cards are filled by position, so the order of the fields
// matters; a card that stops after the two functions gets the defaults.
struct Card {
  const char* name;
  std::function<void(ZnGContextRef)> ours;
  std::function<void(cairo_t*)> theirs;
  // The largest difference allowed in a single channel of a single pixel.
  int tolerance = 2;
  int supersample = 16;
  // Compare only the pixels both drew (the image card compares sampled
  // colours; outlines are compared on the other cards).
  bool only_where_both_drew = false;
};

void CairoColour(cairo_t* cr, double r, double g, double b, double a) { cairo_set_source_rgba(cr, r, g, b, a); }

// The same curves for cairo: a path's segments replayed, so that the cards
// compare the rasterisers and not two ways of making ellipses from cubics.
bool ReplaySegment(void* context, uint32_t command, const ZnGPoint* p, uint32_t) {
  cairo_t* cr = static_cast<cairo_t*>(context);
  // Quadratic segments fall through to the default and would be left out without notice, so the
  // paths replayed here must consist of lines and cubics. The end command also lands there and
  // needs no drawing.
  switch (command) {
    case kZnGPathCommandMoveTo: cairo_move_to(cr, p[0].x, p[0].y); break;
    case kZnGPathCommandLineTo: cairo_line_to(cr, p[0].x, p[0].y); break;
    // The first two points are the controls and the third is the end; the start is cairo's current
    // point.
    case kZnGPathCommandCubicTo: cairo_curve_to(cr, p[0].x, p[0].y, p[1].x, p[1].y, p[2].x, p[2].y); break;
    case kZnGPathCommandCloseSubpath: cairo_close_path(cr); break;
    default: break;
  }
  return true;
}

// Builds a path with the given steps; both sides draw it.
ZnGPathRef MakePath(const std::function<void(ZnGPathRef)>& build) {
  ZnGPathRef path = nullptr;
  // The non-fatal form is needed because the fatal assertions return without a value and so work
  // in void functions only. The caller owns the returned path, and AddPathTo takes that reference
  // over.
  EXPECT_TRUE(ZnGPathCreateMutable(&path));
  build(path);
  EXPECT_TRUE(ZnGPathIsValid(path));
  return path;
}

// Releases the path after adding it, so a freshly made path can be passed straight in. The release
// comes before the fill, so the context has to hold what it needs by then.
void AddPathTo(ZnGContextRef c, ZnGPathRef path) {
  ZnGContextAddPath(c, path);
  ZnGPathRelease(path);
}

// The overload for cairo keeps the same rule: the path is consumed, and its segments are already
// in cairo's current path when it is released.
void AddPathTo(cairo_t* cr, ZnGPathRef path) {
  ZnGPathIterate(path, ReplaySegment, cr);
  ZnGPathRelease(path);
}

// These functions build a new path for every call, so our side and cairo's side each have their
// own to release.
ZnGPathRef RotatedEllipse() { return MakePath([](ZnGPathRef p) { ZnGPathAddEllipse(p, {40, 40}, {30, 18}, 30); }); }
// The fractional centre and radius place the edge at different parts of a pixel all the way round,
// which gives many levels of coverage.
ZnGPathRef Circle() { return MakePath([](ZnGPathRef p) { ZnGPathAddEllipse(p, {86.3f, 84.6f}, {30.2f, 30.2f}, 0); }); }
ZnGPathRef Sector() { return MakePath([](ZnGPathRef p) { ZnGPathAddSector(p, {28, 102}, {21, 21}, 0, 20, 250); }); }
ZnGPathRef RoundedRectangle() {
  return MakePath([](ZnGPathRef p) { ZnGPathAddRoundedRectangle(p, 70.5f, 8.25f, 50, 30, 9, 6); });
}
ZnGPathRef ClipCircle() { return MakePath([](ZnGPathRef p) { ZnGPathAddEllipse(p, {92.4f, 88.7f}, {30.3f, 30.3f}, 0); }); }

std::vector<ZnGPoint> Star(double cx, double cy, double outer, double inner, int points) {
  std::vector<ZnGPoint> star;
  // Even corners lie on the outer radius and odd ones on the inner, kPi / points apart. With 9
  // points that makes 18 corners, 20 degrees apart, starting straight up at -90 degrees.
  for (int i = 0; i < points * 2; ++i) {
    double r = i % 2 == 0 ? outer : inner;
    double a = kPi * i / points - kPi / 2;
    // Computed in double and narrowed to float once, so both sides get identical corners.
    star.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  return star;
}

// A five-pointed star drawn in one stroke: its middle is wound twice.
std::vector<ZnGPoint> Pentagram(double cx, double cy, double r) {
  std::vector<ZnGPoint> points;
  for (int i = 0; i < 5; ++i) {
    // A step of 4/5 kPi is 144 degrees, which skips a corner each time. Five steps make 720
    // degrees, two full turns, which is why the middle has winding number 2.
    double a = 4 * kPi * i / 5 - kPi / 2;
    points.push_back({float(cx + r * std::cos(a)), float(cy + r * std::sin(a))});
  }
  return points;
}

// The list must not be empty, since the first point is read without a check.
void CairoPolygon(cairo_t* cr, const std::vector<ZnGPoint>& points) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
}

// Neighbouring pixels differ by at most about 40 in any channel: pixman's
// bilinear weights have 7 bits, truncated, so one step of a weight (which
// a rounding difference in the two matrices can cause) moves a sample by
// a 128th of the difference between neighbours.
std::vector<uint32_t> TestImage() {
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      // The alpha takes the values 255, 235 and 215, so the picture is translucent in places
      // without large steps between neighbours.
      uint32_t a = 255 - uint32_t((x * y) % 3) * 20;
      uint32_t r = uint32_t(x * 16), g = uint32_t(y * 16), b = uint32_t((x + y) * 8);
      // The colours are multiplied by the alpha, the form in which cairo's ARGB32 surfaces hold
      // pixels; both sides are given these same bytes.
      pixels[y * 16 + x] = Argb(a, r * a / 255, g * a / 255, b * a / 255);
    }
  }
  return pixels;
}

// Sets width, join, cap and miter limit anew for each stroke, so the order of the strokes does not
// matter. Colour and matrix are left to the caller.
void Stroke(ZnGContextRef c, float width, int32_t join, int32_t cap, const std::vector<ZnGPoint>& points) {
  ZnGContextSetStrokeWidth(c, width);
  ZnGContextSetStrokeJoinStyle(c, join);
  ZnGContextSetStrokeCapStyle(c, cap);
  ZnGContextSetStrokeMiterLimit(c, 10);
  // An open polyline, so the caps show at both ends; a closed one would have joins there instead.
  ZnGContextAddPolyline(c, points.data(), uint32_t(points.size()));
  EXPECT_TRUE(ZnGContextStroke(c));
}

void CairoStroke(cairo_t* cr, double width, cairo_line_join_t join, cairo_line_cap_t cap,
                 const std::vector<ZnGPoint>& points) {
  cairo_set_line_width(cr, width);
  cairo_set_line_join(cr, join);
  cairo_set_line_cap(cr, cap);
  // The same limit as on our side: where the two limits differed, one side could cut off a sharp
  // corner that the other keeps pointed.
  cairo_set_miter_limit(cr, 10);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  // Stroking clears cairo's current path, so the next call starts afresh.
  cairo_stroke(cr);
}

// The strokes card draws this at vertical offsets 0, 40, 80 and 90. The lowest point then lies at
// 34 + 90 = 124, still inside the 128 rows.
const std::vector<ZnGPoint> kZigzag = {{12, 30}, {40, 10}, {60, 34}, {85, 12}, {116, 28}};

std::vector<Card> Cards() {
  std::vector<Card> cards;
  cards.push_back({"polygons",
                   [](ZnGContextRef c) {
                     auto star = Star(40, 44, 36, 14, 9);
                     ZnGContextSetFillRGBAColor(c, 0.9f, 0.2f, 0.1f, 1);
                     ZnGContextAddPolygon(c, star.data(), uint32_t(star.size()));
                     ZnGContextFill(c);
                     auto penta = Pentagram(92, 92, 32);
                     ZnGContextSetFillRGBAColor(c, 0.1f, 0.3f, 0.9f, 0.8f);
                     // Under the even-odd rule the twice-wound middle counts as outside, so this
                     // star has a hole.
                     ZnGContextSetFillRule(c, kZnGFillRuleEvenOdd);
                     ZnGContextAddPolygon(c, penta.data(), 5);
                     ZnGContextFill(c);
                     // Back to non-zero for the third star, whose middle is therefore filled. It
                     // keeps the translucent blue set above, and a middle painted twice would show
                     // up darker.
                     ZnGContextSetFillRule(c, kZnGFillRuleNonZero);
                     auto small = Pentagram(30, 100, 22);
                     ZnGContextAddPolygon(c, small.data(), 5);
                     ZnGContextFill(c);
                   },
                   [](cairo_t* cr) {
                     CairoColour(cr, 0.9 * 255 / 255, 0.2, 0.1, 1);
                     CairoPolygon(cr, Star(40, 44, 36, 14, 9));
                     cairo_fill(cr);
                     CairoColour(cr, 0.1, 0.3, 0.9, 0.8);
                     cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
                     CairoPolygon(cr, Pentagram(92, 92, 32));
                     cairo_fill(cr);
                     // Winding is cairo's name for the non-zero rule.
                     cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
                     CairoPolygon(cr, Pentagram(30, 100, 22));
                     cairo_fill(cr);
                   }});
  cards.push_back({"ovals-and-arcs",
                   [](ZnGContextRef c) {
                     ZnGContextSetFillRGBAColor(c, 0.2f, 0.7f, 0.3f, 1);
                     AddPathTo(c, RotatedEllipse());
                     ZnGContextFill(c);
                     ZnGContextSetFillRGBAColor(c, 0.8f, 0.5f, 0.1f, 0.6f);
                     AddPathTo(c, Circle());
                     ZnGContextFill(c);
                     ZnGContextSetFillRGBAColor(c, 0.3f, 0.1f, 0.6f, 1);
                     AddPathTo(c, Sector());
                     ZnGContextFill(c);
                     // The rounded rectangle takes the colour set for the sector, on both sides.
                     AddPathTo(c, RoundedRectangle());
                     ZnGContextFill(c);
                   },
                   [](cairo_t* cr) {
                     CairoColour(cr, 0.2, 0.7, 0.3, 1);
                     AddPathTo(cr, RotatedEllipse());
                     cairo_fill(cr);
                     CairoColour(cr, 0.8, 0.5, 0.1, 0.6);
                     AddPathTo(cr, Circle());
                     cairo_fill(cr);
                     CairoColour(cr, 0.3, 0.1, 0.6, 1);
                     AddPathTo(cr, Sector());
                     cairo_fill(cr);
                     AddPathTo(cr, RoundedRectangle());
                     cairo_fill(cr);
                   }});
  cards.push_back({"strokes",
                   [](ZnGContextRef c) {
                     ZnGContextSetStrokeRGBAColor(c, 0.1f, 0.1f, 0.5f, 1);
                     Stroke(c, 9, kZnGJoinStyleMiter, kZnGCapStyleButt, kZigzag);
                     // Translations add up: the following strokes sit 40, then 80, then 90 rows
                     // below the first.
                     ZnGContextTranslateCTM(c, 0, 40);
                     ZnGContextSetStrokeRGBAColor(c, 0.6f, 0.1f, 0.1f, 0.8f);
                     Stroke(c, 9, kZnGJoinStyleRound, kZnGCapStyleRound, kZigzag);
                     ZnGContextTranslateCTM(c, 0, 40);
                     ZnGContextSetStrokeRGBAColor(c, 0.1f, 0.5f, 0.1f, 1);
                     Stroke(c, 9, kZnGJoinStyleBevel, kZnGCapStyleSquare, kZigzag);
                     ZnGContextTranslateCTM(c, 0, 10);
                     ZnGContextSetStrokeRGBAColor(c, 0, 0, 0, 1);
                     Stroke(c, 1.5f, kZnGJoinStyleMiter, kZnGCapStyleButt, kZigzag);
                   },
                   [](cairo_t* cr) {
                     CairoColour(cr, 0.1, 0.1, 0.5, 1);
                     CairoStroke(cr, 9, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_BUTT, kZigzag);
                     cairo_translate(cr, 0, 40);
                     CairoColour(cr, 0.6, 0.1, 0.1, 0.8);
                     CairoStroke(cr, 9, CAIRO_LINE_JOIN_ROUND, CAIRO_LINE_CAP_ROUND, kZigzag);
                     cairo_translate(cr, 0, 40);
                     CairoColour(cr, 0.1, 0.5, 0.1, 1);
                     CairoStroke(cr, 9, CAIRO_LINE_JOIN_BEVEL, CAIRO_LINE_CAP_SQUARE, kZigzag);
                     cairo_translate(cr, 0, 10);
                     CairoColour(cr, 0, 0, 0, 1);
                     CairoStroke(cr, 1.5, CAIRO_LINE_JOIN_MITER, CAIRO_LINE_CAP_BUTT, kZigzag);
                   }});
  cards.push_back({"stroke-widths-and-dashes",
                   [](ZnGContextRef c) {
                     ZnGContextSetStrokeRGBAColor(c, 0, 0, 0, 1);
                     float widths[] = {0.5f, 2, 3.3f, 6, 12};
                     for (int i = 0; i < 5; ++i) {
                       ZnGContextSetStrokeWidth(c, widths[i]);
                       // The lines fall 10 rows over 108 columns, so their edges cross pixel rows
                       // at a shallow slope. They start 14 rows apart, and even the widest two
                       // reach just 6 + 3 = 9 rows towards each other, so they do not overlap.
                       ZnGContextAddLine(c, {10, 10.0f + i * 14}, {118, 20.0f + i * 14});
                       ZnGContextStroke(c);
                     }
                     // Three lengths are an odd number, so the second round swaps dashes and gaps:
                     // 10 on, 4 off, 2 on, then 10 off, 4 on, 2 off.
                     float dashes[] = {10, 4, 2};
                     ZnGContextSetStrokeDashes(c, 3, dashes, 3);
                     ZnGContextSetStrokeWidth(c, 3);
                     ZnGContextSetStrokeCapStyle(c, kZnGCapStyleRound);
                     ZnGPoint zigzag[] = {{8, 86}, {40, 120}, {72, 88}, {120, 118}};
                     ZnGContextAddPolyline(c, zigzag, 4);
                     ZnGContextStroke(c);
                   },
                   [](cairo_t* cr) {
                     CairoColour(cr, 0, 0, 0, 1);
                     double widths[] = {0.5, 2, 3.3, 6, 12};
                     // Our side sets no cap for these five lines, so they match as long as the
                     // context starts out with butt caps.
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
                     for (int i = 0; i < 5; ++i) {
                       cairo_set_line_width(cr, widths[i]);
                       cairo_move_to(cr, 10, 10 + i * 14);
                       cairo_line_to(cr, 118, 20 + i * 14);
                       cairo_stroke(cr);
                     }
                     // Both rounds of the odd pattern are written out, which gives a period of 32.
                     double dashes[] = {10, 4, 2, 10, 4, 2};
                     // The last argument is the offset: the pattern starts 3 units in, so 7 of the
                     // first dash's 10 are left.
                     cairo_set_dash(cr, dashes, 6, 3);
                     cairo_set_line_width(cr, 3);
                     cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
                     cairo_move_to(cr, 8, 86);
                     cairo_line_to(cr, 40, 120);
                     cairo_line_to(cr, 72, 88);
                     cairo_line_to(cr, 120, 118);
                     cairo_stroke(cr);
                   }});
  // Clip edges never cross a drawn edge or each other in one pixel here:
  // there coverage masks multiply where cairo intersects outlines.
  cards.push_back({"antialiased-clips",
                   [](ZnGContextRef c) {
                     // A further clip can only shrink the one in force, so the first two clips are
                     // each enclosed in a save and a restore. The last needs none, as nothing is
                     // drawn after it.
                     ZnGContextSave(c);
                     ZnGContextTranslateCTM(c, 40, 40);
                     ZnGContextRotateCTM(c, 25);
                     ZnGContextClipToRect(c, {-28, -20, 56, 40});
                     // The clip was placed under the rotated matrix and stays where it is. The
                     // reset makes the 128 by 128 rectangle cover the whole surface, so the clip
                     // alone shapes the result.
                     ZnGContextResetCTM(c);
                     ZnGContextSetFillRGBAColor(c, 0.9f, 0.6f, 0.1f, 1);
                     ZnGContextAddRectangle(c, {0, 0, 128, 128});
                     ZnGContextFill(c);
                     ZnGContextRestore(c);
                     ZnGContextSave(c);
                     AddPathTo(c, ClipCircle());
                     ZnGContextClipToPath(c);
                     ZnGContextSetFillRGBAColor(c, 0.2f, 0.7f, 0.5f, 0.9f);
                     ZnGContextAddRectangle(c, {0, 0, 128, 128});
                     ZnGContextFill(c);
                     ZnGContextRestore(c);
                     ZnGContextClipToRect(c, {10.5f, 100.25f, 30.5f, 20.5f});
                     ZnGContextSetFillRGBAColor(c, 0.1f, 0.2f, 0.8f, 1);
                     ZnGContextAddRectangle(c, {0, 0, 128, 128});
                     ZnGContextFill(c);
                   },
                   [](cairo_t* cr) {
                     cairo_save(cr);
                     // A second save for the matrix alone, so that the rotation can be undone
                     // while the clip is still to be set.
                     cairo_save(cr);
                     cairo_translate(cr, 40, 40);
                     cairo_rotate(cr, 25 * kPi / 180);
                     cairo_rectangle(cr, -28, -20, 56, 40);
                     // Restoring brings the matrix back but keeps the path, which is not part of
                     // cairo's saved state and stays where the rotation put it. The clip after it
                     // therefore belongs to the outer save.
                     cairo_restore(cr);
                     cairo_clip(cr);
                     CairoColour(cr, 0.9, 0.6, 0.1, 1);
                     // Painting covers the whole clip, which matches the surface-sized rectangle
                     // that our side fills.
                     cairo_paint(cr);
                     cairo_restore(cr);
                     cairo_save(cr);
                     AddPathTo(cr, ClipCircle());
                     cairo_clip(cr);
                     CairoColour(cr, 0.2, 0.7, 0.5, 0.9);
                     cairo_paint(cr);
                     cairo_restore(cr);
                     cairo_rectangle(cr, 10.5, 100.25, 30.5, 20.5);
                     cairo_clip(cr);
                     CairoColour(cr, 0.1, 0.2, 0.8, 1);
                     cairo_paint(cr);
                   }});
  cards.push_back({"scaled-and-rotated-images",
                   [](ZnGContextRef c) {
                     std::vector<uint32_t> pixels = TestImage();
                     // A row holds 16 pixels of 4 bytes, hence the 64.
                     ZnGRaster raster = {kZnGRasterFormatARGB, 16, 16, 64, pixels.data()};
                     ZnGImageRef image = nullptr;
                     // A fatal failure leaves this drawing function but not RunCard, which goes on
                     // and compares what was drawn.
                     ASSERT_TRUE(ZnGImageCreateWithRasterCopy(raster, &image));
                     ZnGContextDrawImage(c, image, {4, 4, 68, 68}, 1);
                     ZnGContextTranslateCTM(c, 92, 88);
                     ZnGContextRotateCTM(c, 30);
                     // Centred on the origin, so the rotation turns the picture about its middle
                     // at (92, 88).
                     ZnGContextDrawImage(c, image, {-16, -16, 32, 32}, 1);
                     ZnGImageRelease(image);
                   },
                   [](cairo_t* cr) {
                     std::vector<uint32_t> pixels = TestImage();
                     // The surface reads the vector in place without copying it, so the pixels
                     // must live until the surface is destroyed at the end of this function.
                     cairo_surface_t* image = cairo_image_surface_create_for_data(
                         reinterpret_cast<unsigned char*>(pixels.data()), CAIRO_FORMAT_ARGB32, 16, 16, 64);
                     // The context names a target rectangle where cairo needs a scale. Saving and
                     // restoring undoes the scale, the antialias mode and the source, so the
                     // second call starts from the caller's matrix.
                     auto draw = [&](double x, double y, double scale) {
                       cairo_save(cr);
                       // Filter 1 draws the image's outline without anti-aliasing.
                       cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
                       cairo_translate(cr, x, y);
                       cairo_scale(cr, scale, scale);
                       // Cairo fixes a source to the matrix in force at this call, so the
                       // translation and the scale must come before it.
                       cairo_set_source_surface(cr, image, 0, 0);
                       cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                       // Repeats the border pixels outwards; otherwise bilinear samples near the
                       // outline would mix in transparent black.
                       cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                       cairo_rectangle(cr, 0, 0, 16, 16);
                       cairo_fill(cr);
                       cairo_restore(cr);
                     };
                     // 68 / 16 = 4.25 stretches 16 pixels to the 68 of our target rectangle; the
                     // scale of 2 below gives the 32 of the rotated one.
                     draw(4, 4, 68.0 / 16);
                     cairo_translate(cr, 92, 88);
                     cairo_rotate(cr, 30 * kPi / 180);
                     draw(-16, -16, 2);
                     cairo_surface_destroy(image);
                   },
                   2, 1, true});
  return cards;
}

void RunCard(const Card& card, uint32_t background) {
  Surface ours(kSize, kSize, background);
  // Set before the card runs, so it holds for each drawing step in it.
  ZnGContextSetShouldAntialias(*ours, true);
  card.ours(*ours);
  EXPECT_TRUE(ZnGContextIsValid(*ours)) << card.name;
  CairoSurface theirs(kSize, kSize, background, card.supersample);
  card.theirs(*theirs);
  std::vector<uint32_t> cairo_pixels = theirs.Pixels();
  // Written before the comparison, so a failing card leaves its pictures, and before the masking
  // below, so cairo's picture is the one it really drew.
  WriteTestCard(card.name, ours.Pixels(), cairo_pixels, kSize, kSize);
  if (card.only_where_both_drew) {
    for (size_t i = 0; i < cairo_pixels.size(); ++i) {
      // Copying our pixel over cairo's makes their difference 0. A pixel that was drawn but came
      // out in exactly the background colour is passed over as well.
      if (ours.Pixels()[i] == background || cairo_pixels[i] == background) cairo_pixels[i] = ours.Pixels()[i];
    }
  }
  EXPECT_LE(MaxChannelDifference(ours.Pixels(), cairo_pixels), card.tolerance)
      << card.name << ", " << WorstPixel(ours.Pixels(), cairo_pixels, kSize);
}

TEST_F(TestCards, AntialiasedDrawingMatchesCairo) {
  // The background is opaque white. The check in RunCard is non-fatal, so one differing card does
  // not keep the others from running.
  for (const Card& card : Cards()) RunCard(card, 0xffffffffu);
}

TEST_F(TestCards, BlendModesMatchCairosOperators) {
  struct Pair {
    int32_t blend;
    cairo_operator_t op;
  } pairs[] = {
      {kZnGBlendModeClear, CAIRO_OPERATOR_CLEAR},        {kZnGBlendModeSourceIn, CAIRO_OPERATOR_IN},
      {kZnGBlendModeSourceOut, CAIRO_OPERATOR_OUT},      {kZnGBlendModeSourceAtop, CAIRO_OPERATOR_ATOP},
      {kZnGBlendModeDestinationOver, CAIRO_OPERATOR_DEST_OVER},
      {kZnGBlendModeDestinationIn, CAIRO_OPERATOR_DEST_IN},
      {kZnGBlendModeDestinationOut, CAIRO_OPERATOR_DEST_OUT},
      {kZnGBlendModeDestinationAtop, CAIRO_OPERATOR_DEST_ATOP},
      {kZnGBlendModeXor, CAIRO_OPERATOR_XOR},            {kZnGBlendModePlusLighter, CAIRO_OPERATOR_ADD},
      {kZnGBlendModeMultiply, CAIRO_OPERATOR_MULTIPLY},  {kZnGBlendModeScreen, CAIRO_OPERATOR_SCREEN},
      {kZnGBlendModeOverlay, CAIRO_OPERATOR_OVERLAY},    {kZnGBlendModeDarken, CAIRO_OPERATOR_DARKEN},
      {kZnGBlendModeLighten, CAIRO_OPERATOR_LIGHTEN},    {kZnGBlendModeColorDodge, CAIRO_OPERATOR_COLOR_DODGE},
      {kZnGBlendModeColorBurn, CAIRO_OPERATOR_COLOR_BURN}, {kZnGBlendModeSoftLight, CAIRO_OPERATOR_SOFT_LIGHT},
      {kZnGBlendModeHardLight, CAIRO_OPERATOR_HARD_LIGHT}, {kZnGBlendModeDifference, CAIRO_OPERATOR_DIFFERENCE},
      {kZnGBlendModeExclusion, CAIRO_OPERATOR_EXCLUSION},
  };
  // A backdrop of bars of many colours and alphas, and a source of four
  // translucent colours over it, each on whole pixels.
  const double bar_colours[6][4] = {{1, 0, 0, 1}, {0, 0.8, 0.2, 0.5}, {0.1, 0.1, 0.9, 0.9},
                                    {1, 1, 0.2, 0.3}, {0.5, 0.5, 0.5, 1}, {0, 0, 0, 0}};
  // Four bands of 16 rows cross six bars of 16 columns, so each mode is tried on 24 pairs of
  // source and backdrop, among them a fully transparent backdrop.
  const double source_colours[4][4] = {{0.9, 0.4, 0.1, 1}, {0.2, 0.6, 1, 0.6}, {1, 1, 1, 0.4}, {0.3, 0.0, 0.5, 0.85}};
  // Truncates instead of rounding: 0.9 x 255 is about 229.5 and becomes 229. The bytes made here
  // have to equal those the context derives from the same colour, or the comparison would measure
  // the conversion too.
  auto byte = [](double c) { return uint32_t(float(c) * 255.0f); };
  for (const Pair& pair : pairs) {
    Surface ours(96, 64);
    for (int i = 0; i < 6; ++i) {
      const double* k = bar_colours[i];
      // The bars are drawn before the blend mode is changed, so the backdrop does not depend on
      // the mode under test.
      ZnGContextSetFillRGBAColor(*ours, float(k[0]), float(k[1]), float(k[2]), float(k[3]));
      ZnGContextAddRectangle(*ours, {float(i * 16), 0, 16, 64});
      ZnGContextFill(*ours);
    }
    // cairo starts from the same pixels and paints the same premultiplied
    // source bytes, so only the operators are compared.
    CairoSurface theirs(96, 64);
    theirs.SetPixels(ours.Pixels());
    // From here on both sides combine with the operator under test, starting from equal pixels.
    ZnGContextSetBlendMode(*ours, pair.blend);
    cairo_set_operator(*theirs, pair.op);
    for (int j = 0; j < 4; ++j) {
      const double* k = source_colours[j];
      ZnGContextSetFillRGBAColor(*ours, float(k[0]), float(k[1]), float(k[2]), float(k[3]));
      ZnGContextAddRectangle(*ours, {0, float(j * 16), 96, 16});
      ZnGContextFill(*ours);
      // Cairo expects premultiplied pixels, so the colour is converted before it becomes a source.
      uint32_t pixel = ZnGPixelPremultiply(Argb(byte(k[3]), byte(k[0]), byte(k[1]), byte(k[2])));
      // A surface of one pixel that reads the local variable in place; it is destroyed before the
      // variable goes out of scope.
      cairo_surface_t* source =
          cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(&pixel), CAIRO_FORMAT_ARGB32, 1, 1, 4);
      cairo_save(*theirs);
      cairo_rectangle(*theirs, 0, j * 16, 96, 16);
      // Several operators, such as IN and DEST_IN, also clear the destination outside the source.
      // The clip keeps that inside this band, so the bands drawn before it survive.
      cairo_clip(*theirs);
      cairo_set_source_surface(*theirs, source, 0, 0);
      // Repeating spreads the single pixel over the whole band.
      cairo_pattern_set_extend(cairo_get_source(*theirs), CAIRO_EXTEND_REPEAT);
      cairo_paint(*theirs);
      cairo_restore(*theirs);
      cairo_surface_destroy(source);
    }
    std::vector<uint32_t> cairo_pixels = theirs.Pixels();
    WriteTestCard("blend-" + std::to_string(pair.blend), ours.Pixels(), cairo_pixels, 96, 64);
    // The tolerance absorbs rounding in the blend formulas. The check is non-fatal, so the
    // remaining modes are still tried.
    EXPECT_LE(MaxChannelDifference(ours.Pixels(), cairo_pixels), 2)
        << "blend mode " << pair.blend << ", " << WorstPixel(ours.Pixels(), cairo_pixels, 96);
  }
}

// One scene, drawn whole and in tiles of a shared pixel buffer.
void Scene(ZnGContextRef c) {
  // Antialiasing is set here and not taken from the context, so a surface and a tile draw alike.
  // The matrix, by contrast, is only added to and never reset, because a tile's offset is already
  // in it.
  ZnGContextSetShouldAntialias(c, true);
  auto star = Star(50, 50, 45, 18, 7);
  ZnGContextSetFillRGBAColor(c, 0.8f, 0.2f, 0.3f, 0.9f);
  ZnGContextAddPolygon(c, star.data(), uint32_t(star.size()));
  ZnGContextFill(c);
  ZnGContextSetStrokeRGBAColor(c, 0.1f, 0.2f, 0.7f, 1);
  ZnGContextSetStrokeWidth(c, 4.5f);
  ZnGContextSetStrokeJoinStyle(c, kZnGJoinStyleRound);
  ZnGContextAddEllipse(c, {48.3f, 52.1f}, {33, 21}, 17);
  ZnGContextStroke(c);
  // The line and the picture are drawn without antialiasing, so the scene covers both ways of
  // finding the pixels to paint.
  ZnGContextSetShouldAntialias(c, false);
  ZnGContextSetStrokeWidth(c, 0);
  ZnGContextAddLine(c, {3.2f, 90.7f}, {95.1f, 7.3f});
  ZnGContextStroke(c);
  std::vector<uint32_t> pixels = TestImage();
  ZnGRaster raster = {kZnGRasterFormatARGB, 16, 16, 64, pixels.data()};
  // The rotation comes last, as it would turn whatever followed. It is not undone, so a second run
  // on the same context would draw a different scene.
  ZnGContextRotateCTM(c, 11);
  ZnGContextDrawPixels(c, raster, {40.3f, 20.7f, 37, 29}, 3);
}

TEST_F(TestCards, CoverageDoesNotDependOnTiling) {
  constexpr uint32_t kWhole = 96;
  Surface whole(kWhole, kWhole, 0xffffffffu);
  Scene(*whole);
  std::vector<uint32_t> tiled(kWhole * kWhole, 0xffffffffu);
  // 96 / 32 gives three steps each way, nine tiles without overlap, so no pixel is blended twice.
  for (uint32_t ty = 0; ty < kWhole; ty += 32) {
    for (uint32_t tx = 0; tx < kWhole; tx += 32) {
      ZnGContextRef tile = nullptr;
      // The tile writes straight into the shared buffer: it starts at its own first pixel, for tx
      // = 64 and ty = 32 at index 32 x 96 + 64 = 3136, and the row length of the whole picture
      // leads from one of its rows to the next.
      ASSERT_TRUE(ZnGContextCreateWithPixels(32, 32, kWhole * 4, &tiled[ty * kWhole + tx], true, &tile));
      // Shifts the scene so that the tile's corner becomes its origin. The shift is a whole number
      // of pixels, so edges keep their position within a pixel.
      ZnGContextTranslateCTM(tile, -float(tx), -float(ty));
      Scene(tile);
      EXPECT_TRUE(ZnGContextIsValid(tile));
      ZnGContextRelease(tile);
    }
  }
  WriteTestCard("tiling", whole.Pixels(), tiled, kWhole, kWhole);
  // Exact equality with no tolerance: a rounding that depended on the tile's origin or its clip
  // would show as a seam between tiles.
  EXPECT_EQ(whole.Pixels(), tiled);
}

}  // namespace
