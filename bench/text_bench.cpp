// Text beside cairo, in one run, over the tests' pinned font set (DejaVu
// Sans at 12 points, the same pixel size in both): measuring 10,000
// distinct words and one word 10,000 times, with the width cache cold and
// hot, against cairo_text_extents (cold: its font caches emptied first);
// and drawing 1,000 lines of text into a 1920 × 1080 buffer against
// cairo_show_text. Prints each time and the ratio to cairo's.
#include <cairo.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "foundation/foundation.h"
#include "graphics/context.h"
#include "windows/win32_fonts.h"
#include "windows/win32_text.h"

namespace {

// Two jobs draw on this list: the distinct run measures it as it is, and the drawing run takes
// eight words a line from it.
constexpr int kWords = 10000;
constexpr int kLines = 1000;
constexpr int kRounds = 5;

// A monotonic clock, so a change of the system time during a job cannot distort the result.
double Seconds(const std::function<void()>& job) {
  const auto start = std::chrono::steady_clock::now();
  job();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs prepare before every round but outside the timed span, so flushing caches or clearing the
// page is not charged to the job. The minimum is kept because outside disturbance only adds time;
// 1e30 is replaced by the first round.
double Best(const std::function<void()>& prepare, const std::function<void()>& job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; round++) {
    prepare();
    best = std::min(best, Seconds(job));
  }
  return best;
}

// The fixed seed gives the same words on every run, so figures from different runs are comparable.
std::vector<std::string> Words() {
  std::vector<std::string> words;
  uint32_t seed = 12345;
  for (int i = 0; i < kWords; i++) {
    std::string word;
    seed = seed * 1103515245u + 12345u;
    // From 3 to 10 letters. The first step of the seed gives 3554416254, whose upper half is
    // 54236; that modulo 8 is 4, so word 0 has 7 letters and then its number.
    const int length = 3 + static_cast<int>(seed >> 16) % 8;
    for (int c = 0; c < length; c++) {
      seed = seed * 1103515245u + 12345u;
      word.push_back(static_cast<char>('a' + (seed >> 16) % 26));
    }
    // Distinct by their number.
    word += std::to_string(i);
    words.push_back(word);
  }
  return words;
}

// Widens byte by byte, which is right only for ASCII; the words and lines here hold just a-z,
// digits and spaces.
std::u16string Wide(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// Takes seconds and prints milliseconds; a ratio above 1 means cairo was faster.
void Report(const char* job, double ours, double cairo) {
  std::printf("  %-44s %9.3f ms  cairo %9.3f ms  ratio %6.2f\n", job, ours * 1e3, cairo * 1e3, ours / cairo);
}

}  // namespace

int main() {
  // Comes before the libraries start and any font is looked up. The last argument, 0, keeps a
  // value already set in the environment.
  setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 0);
  if (!ZnInitialize() || !ZnGInitialize()) {
    std::fprintf(stderr, "bench-text: the libraries did not start\n");
    return 1;
  }
  ZnGSetPlatformTextMeasurer(ZnWin32MeasureText);
  ZnWin32PlatformFont* font = ZnWin32FontTableGetFont(ZnWin32Fonts(), ZnNAME("DejaVu Sans"), 12, 0, 0);
  if (font == nullptr || font->font == nullptr) {
    std::fprintf(stderr, "bench-text: no font (are fontconfig, FreeType and HarfBuzz installed?)\n");
    return 1;
  }
  const ZnGPlatformFont g = {font->font, font->id, 12, 0, font->ascent, font->descent, font->leading, 0};
  // The em in pixels GDI's cell height gives, for cairo's size.
  LOGFONTW logfont{};
  ZnWin32FontTableGetRequest(font, &logfont);
  HDC dc = CreateCompatibleDC(nullptr);
  SelectObject(dc, font->font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(dc, &metrics);
  // The font must not stay selected in a DC that is being deleted, as its handle is used for all
  // the measuring and drawing below.
  SelectObject(dc, GetStockObject(SYSTEM_FONT));
  DeleteDC(dc);
  // Cell height less internal leading is the em height: a cell of 19 with 3 of internal leading
  // would give 16.
  const double em = metrics.tmHeight - metrics.tmInternalLeading;

  const std::vector<std::string> words = Words();
  std::vector<std::u16string> wide;
  for (const std::string& word : words) wide.push_back(Wide(word));
  const ZnGAffineTransform identity = {1, 0, 0, 1, 0, 0};
  // Volatile, so the compiler cannot drop measurements whose results are otherwise unused.
  volatile float sink = 0;

  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1920, 1080);
  cairo_t* cr = nullptr;
  // A new cairo context starts with default font settings, so face and size are set again each
  // time. The jobs capture cr by reference and therefore use the replacement.
  auto fresh_cairo = [&](bool reset) {
    if (cr != nullptr) cairo_destroy(cr);
    if (reset) cairo_debug_reset_static_data();
    cr = cairo_create(surface);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, em);
  };
  // The returned job keeps a reference to the texts, so the vector must outlive it. Lengths are
  // passed in bytes: 8 units go in as 16.
  auto measure_ours = [&](const std::vector<std::u16string>& texts) {
    return [&texts, &g, &identity, &sink] {
      for (const std::u16string& text : texts)
        sink = sink + ZnGContextMeasurePlatformText(nullptr, text.data(), static_cast<uint32_t>(text.size() * 2), g,
                                                    identity);
    };
  };
  auto measure_cairo = [&](const std::vector<std::string>& texts) {
    return [&texts, &cr, &sink] {
      cairo_text_extents_t extents;
      for (const std::string& text : texts) {
        cairo_text_extents(cr, text.c_str(), &extents);
        sink = sink + static_cast<float>(extents.x_advance);
      }
    };
  };

  std::printf("text beside cairo (DejaVu Sans, %.0f-pixel em), best of %d\n", em, kRounds);
  const std::vector<std::u16string> same_wide(kWords, wide[0]);
  const std::vector<std::string> same(kWords, words[0]);
  for (int kind = 0; kind < 2; kind++) {
    const auto& ours_texts = kind == 0 ? wide : same_wide;
    const auto& cairo_texts = kind == 0 ? words : same;
    const char* name = kind == 0 ? "measure 10,000 distinct words" : "measure one word 10,000 times";
    // The flush happens once a round, so with the repeated word only the first of the 10,000 calls
    // starts from an emptied cache.
    const double ours_cold = Best([] { ZnGFlushMeasureCache(); }, measure_ours(ours_texts));
    const double cairo_cold = Best([&] { fresh_cairo(true); }, measure_cairo(cairo_texts));
    // Must follow the cold runs: nothing is prepared here, so these rounds start with the caches,
    // and the cairo context, that the cold rounds left.
    const double ours_hot = Best([] {}, measure_ours(ours_texts));
    const double cairo_hot = Best([] {}, measure_cairo(cairo_texts));
    Report((std::string(name) + ", cold").c_str(), ours_cold, cairo_cold);
    Report((std::string(name) + ", hot").c_str(), ours_hot, cairo_hot);
  }

  // 1,000 lines into 1920 × 1080, black on white, in columns of 70 lines.
  std::vector<std::string> lines;
  for (int i = 0; i < kLines; i++) {
    std::string line;
    for (int w = 0; w < 8; w++) line += words[(i * 8 + w) % kWords] + " ";
    lines.push_back(line);
  }
  std::vector<std::u16string> wide_lines;
  for (const std::string& line : lines) wide_lines.push_back(Wide(line));
  ZnGContextRef context = nullptr;
  if (!ZnGContextCreate(1920, 1080, false, &context)) {
    std::fprintf(stderr, "bench-text: no graphics context\n");
    return 1;
  }
  auto place = [](int i, float* x, float* y) {
    *x = 10.0f + static_cast<float>(i / 70) * 480.0f;
    while (*x > 1500) *x -= 1440;
    *y = 14.0f + static_cast<float>(i % 70) * 15.0f;
  };
  // Each round repaints the page white and returns to black before the clock starts.
  const double ours_draw = Best(
      [&] {
        ZnGContextSetFillRGBAColor(context, 1, 1, 1, 1);
        ZnGContextBeginPath(context);
        ZnGContextAddRectangle(context, {0, 0, 1920, 1080});
        ZnGContextFill(context);
        ZnGContextSetFillRGBAColor(context, 0, 0, 0, 1);
      },
      [&] {
        for (int i = 0; i < kLines; i++) {
          float x = 0, y = 0;
          place(i, &x, &y);
          ZnWin32DrawText(context, wide_lines[i].data(), static_cast<uint32_t>(wide_lines[i].size() * 2), x, y, g, false);
        }
      });
  const double cairo_draw = Best(
      [&] {
        // Passing false keeps cairo's font caches, so glyphs from earlier rounds can be reused.
        fresh_cairo(false);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_paint(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
      },
      [&] {
        for (int i = 0; i < kLines; i++) {
          float x = 0, y = 0;
          place(i, &x, &y);
          cairo_move_to(cr, x, y);
          cairo_show_text(cr, lines[i].c_str());
        }
        // Inside the timed job, so any drawing cairo still has pending is counted.
        cairo_surface_flush(surface);
      });
  Report("draw 1,000 lines into 1920 x 1080", ours_draw, cairo_draw);
  if (!ZnGContextIsValid(context)) std::fprintf(stderr, "bench-text: the context went invalid\n");
  ZnGContextRelease(context);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  ZnWin32TextFinalize();
  ZnWin32FontsFinalize();
  ZnGFinalize();
  return 0;
}
