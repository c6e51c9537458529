/* The peer of bench-widget-paint: the same frame drawn with cairo into an
 * image surface of 1024 x 768 (premultiplied ARGB), cleared to white each
 * time: 10,000 small triangles filled in one colour, then 1,000 texts in
 * Helvetica 12 (the same face that fontconfig gives the canvas's default
 * font). Prints the frames drawn and the seconds they took.
 *
 *   widget-paint-cairo-peer FRAMES
 */
#include <cairo.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

enum { kWidth = 1024, kHeight = 768, kPaths = 10000, kTexts = 1000 };

static double Now(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return (double)now.tv_sec + (double)now.tv_nsec / 1e9;
}

static void DrawFrame(cairo_t* cr) {
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  cairo_set_source_rgb(cr, 0.1, 0.5, 0.8);
  for (int i = 0; i < kPaths; ++i) {
    /* The triangle of path i, as bench-widget-paint writes it. */
    cairo_move_to(cr, (i * 37) % 1000 + 4, (i * 91) % 740 + 4);
    cairo_rel_line_to(cr, 10, 0);
    cairo_rel_line_to(cr, -5, 9);
    cairo_close_path(cr);
    cairo_fill(cr);
  }
  cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
  for (int j = 0; j < kTexts; ++j) {
    cairo_move_to(cr, (j * 53) % 940, 14 + (j * 29) % 750);
    cairo_show_text(cr, "Widget text");
  }
}

int main(int argc, char** argv) {
  const int frames = argc > 1 ? atoi(argv[1]) : 10;
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
  cairo_t* cr = cairo_create(surface);
  cairo_select_font_face(cr, "Helvetica", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, 12);
  DrawFrame(cr); /* warm the caches */
  const double start = Now();
  for (int frame = 0; frame < frames; ++frame) DrawFrame(cr);
  cairo_surface_flush(surface);
  const double seconds = Now() - start;
  printf("%d %.6f\n", frames, seconds);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  return 0;
}
