// bench-graphics-context: the graphics context beside cairo, the same job
// drawn by each into a 1024 x 1024 premultiplied frame in one run: a
// 1,000-vertex polygon fill, 10,000 small rectangles, a 1-pixel and a
// 5-pixel stroke of a 1,000-segment path, and a scaled image draw, all
// anti-aliased (bilinear for the image). Prints the best time of several
// rounds of each and the ratio ours / cairo; nothing is asserted about
// the times.
//
// This program has its own main: the jobs are timed side by side in one
// table. Arguments are ignored.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "foundation/foundation.h"
#include "graphics/context.h"

namespace {

constexpr int kSize = 1024;
// Each drawing is repeated this many times for each library, and the fastest round is reported.
constexpr int kRounds = 7;

// The target both libraries draw into: one 32-bit pixel each, rows without padding, hence the
// stride of kSize * 4 bytes in main. The fill value is opaque white, which is the same
// premultiplied or not.
struct Frame {
  std::vector<uint32_t> pixels = std::vector<uint32_t>(size_t(kSize) * kSize, 0xffffffffu);
  void Clear() { std::fill(pixels.begin(), pixels.end(), 0xffffffffu); }
};

// Runs setup before each round but outside the clock, and returns the shortest time of job. The
// minimum is used because interruptions by other processes only add time.
double BestSeconds(const std::function<void()>& setup, const std::function<void()>& job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    setup();
    auto start = std::chrono::steady_clock::now();
    job();
    std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    best = std::min(best, elapsed.count());
  }
  return best;
}

// The angle grows evenly while the radius varies, so the outline is jagged but never crosses
// itself, and the fill rule makes no difference to the area. With radii up to 480 around 512,
// coordinates stay within about 32 to 992, inside the frame.
std::vector<ZnGPoint> Polygon(int vertices, uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<float> radius(150, 480);
  std::vector<ZnGPoint> points;
  for (int i = 0; i < vertices; ++i) {
    float angle = 6.2831853f * float(i) / float(vertices);
    float r = radius(engine);
    points.push_back({512 + r * std::cos(angle), 512 + r * std::sin(angle)});
  }
  return points;
}

// A random walk from the centre that returns segments + 1 points. Each coordinate is clamped to 8
// to 1016, so a step of 40 from 1000 stops at 1016.
std::vector<ZnGPoint> Polyline(int segments, uint32_t seed) {
  std::mt19937 engine(seed);
  std::uniform_real_distribution<float> step(-60, 60);
  std::vector<ZnGPoint> points = {{512, 512}};
  for (int i = 0; i < segments; ++i) {
    ZnGPoint p = points.back();
    p.x = std::clamp(p.x + step(engine), 8.0f, 1016.0f);
    p.y = std::clamp(p.y + step(engine), 8.0f, 1016.0f);
    points.push_back(p);
  }
  return points;
}

// One drawing expressed for each library. Each round gets a new context, so a job may leave
// colours, widths and joins changed.
struct Job {
  const char* name;
  std::function<void(ZnGContextRef)> ours;
  std::function<void(cairo_t*)> theirs;
};

// Needs at least one point, since points[0] is read unconditionally. The path is left open: the
// polygon job closes it itself, and the stroke jobs must not.
void CairoPoints(cairo_t* cr, const std::vector<ZnGPoint>& points) {
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
}

std::vector<Job> Jobs() {
  // The shapes are static because the lambdas below use them without capturing them, and they run
  // after this function has returned.
  static const std::vector<ZnGPoint> polygon = Polygon(1000, 1);
  static const std::vector<ZnGPoint> polyline = Polyline(1000, 2);
  static std::vector<ZnGRectangle> rectangles;
  if (rectangles.empty()) {
    std::mt19937 engine(3);
    std::uniform_real_distribution<float> at(0, 1000);
    // Positions go up to 1000 and sizes are below 10, so each rectangle fits in the frame.
    // Fractional positions and sizes leave partly covered pixels at the edges for anti-aliasing.
    for (int i = 0; i < 10000; ++i) rectangles.push_back({at(engine), at(engine), 9.5f, 6.25f});
  }
  static std::vector<uint32_t> image(256 * 256);
  // The multiplication scatters the colours so that neighbouring pixels differ; index 1 gives
  // 0xff9e3779. Alpha is forced to 255, so the values are valid premultiplied pixels.
  for (size_t i = 0; i < image.size(); ++i) image[i] = 0xff000000u | uint32_t(i * 2654435761u >> 8);
  std::vector<Job> jobs;
  jobs.push_back({"polygon fill, 1,000 vertices",
                  [](ZnGContextRef c) {
                    ZnGContextSetFillRGBAColor(c, 0.2f, 0.4f, 0.8f, 0.9f);
                    ZnGContextAddPolygon(c, polygon.data(), uint32_t(polygon.size()));
                    ZnGContextFill(c);
                  },
                  [](cairo_t* cr) {
                    cairo_set_source_rgba(cr, 0.2, 0.4, 0.8, 0.9);
                    CairoPoints(cr, polygon);
                    cairo_close_path(cr);
                    cairo_fill(cr);
                  }});
  jobs.push_back({"10,000 small rectangles",
                  [](ZnGContextRef c) {
                    ZnGContextSetFillRGBAColor(c, 0.8f, 0.3f, 0.1f, 1);
                    for (const ZnGRectangle& r : rectangles) {
                      ZnGContextAddRectangle(c, r);
                      // Filling inside the loop makes this 10,000 separate fills, not one fill of
                      // a large path. The cairo side does the same.
                      ZnGContextFill(c);
                    }
                  },
                  [](cairo_t* cr) {
                    cairo_set_source_rgba(cr, 0.8, 0.3, 0.1, 1);
                    for (const ZnGRectangle& r : rectangles) {
                      cairo_rectangle(cr, r.x, r.y, r.width, r.height);
                      cairo_fill(cr);
                    }
                  }});
  for (float width : {1.0f, 5.0f}) {
    // The lambdas capture width by value because the loop variable is gone by the time they run.
    jobs.push_back({width == 1.0f ? "1-pixel stroke, 1,000 segments" : "5-pixel stroke, 1,000 segments",
                    [width](ZnGContextRef c) {
                      ZnGContextSetStrokeRGBAColor(c, 0.1f, 0.1f, 0.1f, 1);
                      ZnGContextSetStrokeWidth(c, width == 1.0f ? 1.01f : width);
                      ZnGContextSetStrokeJoinStyle(c, kZnGJoinStyleMiter);
                      // Both sides set the same limit, as cairo's default is 10. At 4, cairo
                      // bevels corners sharper than about 29 degrees instead of drawing a long
                      // spike.
                      ZnGContextSetStrokeMiterLimit(c, 4);
                      ZnGContextAddPolyline(c, polyline.data(), uint32_t(polyline.size()));
                      ZnGContextStroke(c);
                    },
                    [width](cairo_t* cr) {
                      cairo_set_source_rgba(cr, 0.1, 0.1, 0.1, 1);
                      cairo_set_line_width(cr, width == 1.0f ? 1.01 : width);
                      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                      cairo_set_miter_limit(cr, 4);
                      CairoPoints(cr, polyline);
                      cairo_stroke(cr);
                    }});
  }
  jobs.push_back({"scaled image, 256 to 700 pixels",
                  [](ZnGContextRef c) {
                    // The 1024 is the row length in bytes: 256 pixels of 4 bytes.
                    ZnGRaster raster = {kZnGRasterFormatARGB, 256, 256, 1024, image.data()};
                    ZnGContextDrawPixels(c, raster, {100, 100, 700, 700}, 1);
                  },
                  [](cairo_t* cr) {
                    // The surface uses the image's memory directly and does not copy it, so the
                    // static array must outlive it.
                    cairo_surface_t* source = cairo_image_surface_create_for_data(
                        reinterpret_cast<unsigned char*>(image.data()), CAIRO_FORMAT_ARGB32, 256, 256, 1024);
                    cairo_save(cr);
                    // Translating before scaling keeps the offset at 100 frame pixels. The other
                    // way round it would be multiplied by 700/256 and become about 273.
                    cairo_translate(cr, 100, 100);
                    cairo_scale(cr, 700.0 / 256, 700.0 / 256);
                    cairo_set_source_surface(cr, source, 0, 0);
                    // Filter and extend belong to the source pattern, and setting a source surface
                    // creates a new one, so they must come after it. Padding repeats the border
                    // pixels, so the edges do not blend with transparency.
                    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
                    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
                    // In scaled units, 256 by 256 covers the 700 by 700 pixels that the other side
                    // draws.
                    cairo_rectangle(cr, 0, 0, 256, 256);
                    cairo_fill(cr);
                    cairo_restore(cr);
                    cairo_surface_destroy(source);
                  }});
  return jobs;
}

}  // namespace

int main() {
  if (!ZnInitialize() || !ZnGInitialize()) {
    std::fprintf(stderr, "the graphics library failed to start\n");
    return 2;
  }
  Frame ours, theirs;
  std::printf("%-34s %12s %12s %8s\n", "job (1024 x 1024, anti-aliased)", "ours ms", "cairo ms", "ratio");
  for (const Job& job : Jobs()) {
    ZnGContextRef context = nullptr;
    // Clearing is the untimed setup. It gives each round the same white background, which matters
    // for the translucent polygon fill.
    double our_time = BestSeconds([&] { ours.Clear(); },
                                  [&] {
                                    // Creating and releasing the context is part of the measured
                                    // time, just as creating and destroying the surface and
                                    // cairo_t is on the other side.
                                    ZnGContextCreateWithPixels(kSize, kSize, kSize * 4, ours.pixels.data(), true, &context);
                                    ZnGContextSetShouldAntialias(context, true);
                                    job.ours(context);
                                    ZnGContextRelease(context);
                                  });
    double their_time = BestSeconds([&] { theirs.Clear(); },
                                    [&] {
                                      cairo_surface_t* surface = cairo_image_surface_create_for_data(
                                          reinterpret_cast<unsigned char*>(theirs.pixels.data()), CAIRO_FORMAT_ARGB32,
                                          kSize, kSize, kSize * 4);
                                      cairo_t* cr = cairo_create(surface);
                                      job.theirs(cr);
                                      cairo_destroy(cr);
                                      // Makes cairo finish any pending drawing into the pixels
                                      // before the clock stops.
                                      cairo_surface_flush(surface);
                                      cairo_surface_destroy(surface);
                                    });
    // Seconds become milliseconds. A ratio below 1 means ours was faster: 2 ms against 4 ms prints
    // 0.50.
    std::printf("%-34s %12.3f %12.3f %8.2f\n", job.name, our_time * 1e3, their_time * 1e3, our_time / their_time);
  }
  // Shut down in the reverse order of starting, after the loop has released its contexts.
  ZnGFinalize();
  ZnFinalize();
  return 0;
}
