// The nearest palette entry through a table of squared differences, with a
// partial-sum cut-off and a stop at an exact match.
#include "quantise/nearest_color.h"

#include "foundation/value.h"

namespace {

uint32_t* g_squares = nullptr;

}  // namespace

const uint32_t* ZnImageSquaredDifferences() {
  // The table is made on the first call and kept for later ones. A failed allocation leaves the
  // pointer null, so the next call tries again.
  if (g_squares == nullptr) {
    uint32_t* table = nullptr;
    if (!ZnMemoryNewArray(65536, table)) return nullptr;
    for (int32_t a = 0; a < 256; ++a) {
      for (int32_t b = 0; b < 256; ++b) table[a * 256 + b] = uint32_t((a - b) * (a - b));
    }
    g_squares = table;
  }
  return g_squares;
}

uint32_t ZnImageNearestWithTable(const uint32_t* squares, uint32_t red, uint32_t green, uint32_t blue,
                                 const ZnImageIndexedColor* colors, uint32_t count) {
  // Each channel picks a row of 256 squares, so all three must be 0 to 255.
  const uint32_t* r_row = squares + red * 256;
  const uint32_t* g_row = squares + green * 256;
  const uint32_t* b_row = squares + blue * 256;
  uint32_t best = 0xFFFFFFFFu, best_index = 0;
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t distance = r_row[ZnImageChannel8(colors[i].red)];
    // The sum can only grow, so an entry that has reached the best distance is dropped early: with
    // a best of 100, a red difference of 10 ends it. Comparing with >= also lets the first of
    // equally near entries win.
    if (distance >= best) continue;
    distance += g_row[ZnImageChannel8(colors[i].green)];
    if (distance >= best) continue;
    distance += b_row[ZnImageChannel8(colors[i].blue)];
    if (distance >= best) continue;
    best = distance;
    best_index = i;
    if (best == 0) break;
  }
  return best_index;
}

uint32_t ZnImageFindNearestColor(uint32_t pixel, const ZnImageIndexedColor* colors, uint32_t count) {
  const uint32_t* squares = ZnImageSquaredDifferences();
  if (squares == nullptr) return 0;
  return ZnImageNearestWithTable(squares, ZnImagePixelRed(pixel), ZnImagePixelGreen(pixel), ZnImagePixelBlue(pixel),
                                 colors, count);
}

void ZnImageQuantiseFinalize() {
  ZnMemoryDeleteArray(g_squares);
  // Clearing the pointer lets a later call build the table anew. Pointers handed out before, such
  // as the one a ZnImageNearestCache holds, end here.
  g_squares = nullptr;
}
