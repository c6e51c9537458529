// Printing 100 cards of 300 × 200 with images to a PDF file beside cairo
// drawing the same marks straight onto a PDF surface, in one run: each card
// is its back colour, four coloured rectangles and a 200 × 120 picture of
// partial transparency (a different one on each card), laid out two to a
// page at 72,72 and 72,308. The engine's side records every card through
// the printer's device and renders the recording through the PDF writer;
// cairo's side makes the same calls itself. Prints the best time of each of
// five rounds, the ratio and the size of each file.
#include <cairo-pdf.h>
#include <cairo.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/printer.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "render/drawing_context.h"
#include "windows/custom_printer.h"

namespace {

constexpr int kCards = 100;
constexpr int kRounds = 5;
constexpr uint32_t kImageWidth = 200;
constexpr uint32_t kImageHeight = 120;

// The steady clock is monotonic, so a change of the system's time during a job cannot distort the
// result.
double Seconds(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double Best(const std::function<void()>& job) {
  // Starts far above any real time, so the first round always replaces it. Every round repeats the
  // whole job on the same path, so the file measured afterwards is the last round's.
  double best = 1e30;
  for (int round = 0; round < kRounds; round++) best = std::min(best, Seconds(job));
  return best;
}

long FileSize(const std::string& path) {
  struct stat info {};
  // A file that cannot be examined gives -1, which the report then prints as its size.
  return stat(path.c_str(), &info) == 0 ? long(info.st_size) : -1;
}

// Premultiplied pixels of card n's picture: a gradient whose alpha falls
// from left to right.
std::vector<uint32_t> Picture(int n) {
  std::vector<uint32_t> pixels(kImageWidth * kImageHeight);
  for (uint32_t y = 0; y < kImageHeight; ++y)
    for (uint32_t x = 0; x < kImageWidth; ++x) {
      // Alpha runs from 255 at x = 0 down to 56 at x = 199, so no pixel is fully transparent.
      const uint32_t a = 255 - x * 200 / kImageWidth;
      // Each colour is wrapped to 0..255 and then scaled by a / 255, so none exceeds its alpha, as
      // premultiplied pixels require. On card 1 at x = 100, a is 155 and red is 107 * 155 / 255 =
      // 65.
      const uint32_t r = (x + uint32_t(n) * 7) % 256 * a / 255, g = y * 2 % 256 * a / 255, b = uint32_t(n) * 2 % 256 * a / 255;
      pixels[y * kImageWidth + x] = a << 24 | r << 16 | g << 8 | b;
    }
  return pixels;
}

// Colours are 16 bits a channel. The picture's rows are packed without padding, so both printing
// functions pass a stride of kImageWidth * 4.
struct Card {
  uint16_t back[3];
  ZnRectangle rects[4];
  uint16_t colors[4][3];
  std::vector<uint32_t> picture;
};

std::vector<Card> MakeCards() {
  std::vector<Card> cards(kCards);
  for (int n = 0; n < kCards; ++n) {
    Card& card = cards[n];
    card.back[0] = uint16_t(n * 613 % 65536);
    card.back[1] = uint16_t(n * 1231 % 65536);
    card.back[2] = 0xC000;
    for (int i = 0; i < 4; ++i) {
      // The rectangles step 70 to the right and 10 up while growing 5 taller: the first is at
      // 10,150 and 40 high, the last at 220,120 and 55 high. The last two reach under the picture,
      // which spans 50,20 to 250,140, so its transparency blends with them as well as with the
      // back.
      card.rects[i] = {int16_t(10 + i * 70), int16_t(150 - i * 10), 60, uint16_t(40 + i * 5)};
      for (int c = 0; c < 3; ++c) card.colors[i][c] = uint16_t((n + i * 3 + c * 5) * 4099 % 65536);
    }
    card.picture = Picture(n);
  }
  return cards;
}

void PrintThroughEngine(const std::vector<Card>& cards, const std::string& path) {
  ZnPrinter* printer = ZnCustomPrinterCreateForDestination("pdf", path.c_str(), nullptr);
  if (printer == nullptr) {
    std::fprintf(stderr, "bench-printing: cairo did not load\n");
    std::exit(1);
  }
  // The global printer is replaced only for this run.
  ZnPrinter* saved = Znprinter;
  Znprinter = printer;
  ZnPrinterDevice* device = nullptr;
  printer->BeginPrinting("bench", &device);
  for (int n = 0; n < kCards; ++n) {
    const Card& card = cards[n];
    const double top = n % 2 == 0 ? 72 : 308;
    // The break comes before each even card but the first: card 2 opens the second page, and 100
    // cards make 49 breaks for 50 pages.
    if (n > 0 && n % 2 == 0) device->ShowPage();
    ZnDrawingContext* context = nullptr;
    // Source and destination are both 300 by 200, so nothing is scaled. The destination is given
    // by its corners, where cairo's side gives a width and height.
    device->Begin({0, 0, 300, 200}, {72, top, 372, top + 200}, &context);
    context->SetForeground({card.back[0], card.back[1], card.back[2], 0});
    context->FillRect({0, 0, 300, 200}, false);
    for (int i = 0; i < 4; ++i) {
      context->SetForeground({card.colors[i][0], card.colors[i][1], card.colors[i][2], 0});
      context->FillRect(card.rects[i], false);
    }
    ZnGImageRef image = nullptr;
    ZnGImageCreateWithRasterCopy(
        {kZnGRasterFormatARGB, kImageWidth, kImageHeight, kImageWidth * 4, const_cast<uint32_t*>(card.picture.data())},
        &image);
    ZnImageDescriptor info = {};
    info.x_scale = info.y_scale = 1;
    info.image = image;
    context->DrawImage(info, 0, 0, kImageWidth, kImageHeight, 50, 20);
    ZnGImageRelease(image);
    device->End(context);
  }
  printer->EndPrinting(device);
  // Restored before the delete, so that the global does not point at a destroyed printer.
  Znprinter = saved;
  delete printer;
}

void PrintThroughCairo(const std::vector<Card>& cards, const std::string& path) {
  cairo_surface_t* surface = cairo_pdf_surface_create(path.c_str(), 612, 792);
  cairo_t* cr = cairo_create(surface);
  for (int n = 0; n < kCards; ++n) {
    const Card& card = cards[n];
    const double top = n % 2 == 0 ? 72 : 308;
    if (n > 0 && n % 2 == 0) cairo_show_page(cr);
    // Clip and translation last for one card. Without the matching restore, the next card's clip
    // would be intersected with this one's and its offset added to it.
    cairo_save(cr);
    cairo_rectangle(cr, 72, top, 300, 200);
    cairo_clip(cr);
    cairo_translate(cr, 72, top);
    cairo_set_source_rgb(cr, card.back[0] / 65535.0, card.back[1] / 65535.0, card.back[2] / 65535.0);
    cairo_rectangle(cr, 0, 0, 300, 200);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {
      cairo_set_source_rgb(cr, card.colors[i][0] / 65535.0, card.colors[i][1] / 65535.0, card.colors[i][2] / 65535.0);
      cairo_rectangle(cr, card.rects[i].x, card.rects[i].y, card.rects[i].width, card.rects[i].height);
      cairo_fill(cr);
    }
    // Cairo uses these pixels in place without copying them, so the cards must outlive the
    // surface; the caller holds them through all rounds.
    cairo_surface_t* image = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(card.picture.data())), CAIRO_FORMAT_ARGB32,
        kImageWidth, kImageHeight, kImageWidth * 4);
    cairo_set_source_surface(cr, image, 50, 20);
    // Paints the whole clip, but the source is transparent outside the picture, so only its 200 by
    // 120 area changes.
    cairo_paint(cr);
    cairo_surface_destroy(image);
    cairo_restore(cr);
  }
  // Emits the last page, which no later card in the loop would end.
  cairo_show_page(cr);
  cairo_destroy(cr);
  // Finishing completes the PDF within the timed job, before its size is read.
  cairo_surface_finish(surface);
  cairo_surface_destroy(surface);
}

}  // namespace

int main() {
  if (!ZnInitialize() || !ZnGInitialize()) {
    std::fprintf(stderr, "bench-printing: the libraries did not start\n");
    return 1;
  }
  // Built once and outside the timing, so both sides draw identical data and neither pays for
  // making it.
  const std::vector<Card> cards = MakeCards();
  const std::string folder = "/tmp/bench-printing-" + std::to_string(getpid());
  mkdir(folder.c_str(), 0700);
  const std::string ours = folder + "/engine.pdf";
  const std::string theirs = folder + "/cairo.pdf";
  const double engine = Best([&] { PrintThroughEngine(cards, ours); });
  const double peer = Best([&] { PrintThroughCairo(cards, theirs); });
  std::printf("100 cards with images to PDF\n");
  std::printf("  engine (record, render through the PDF writer): %8.2f ms  %8ld bytes\n", engine * 1000, FileSize(ours));
  std::printf("  cairo (the same marks on a PDF surface):        %8.2f ms  %8ld bytes\n", peer * 1000, FileSize(theirs));
  std::printf("  ratio engine/cairo: %.2f\n", engine / peer);
  unlink(ours.c_str());
  unlink(theirs.c_str());
  // Removes only an empty folder, hence after both files are unlinked.
  rmdir(folder.c_str());
  ZnGFinalize();
  ZnFinalize();
  return 0;
}
