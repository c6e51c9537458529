// bench-field-layout: a field's text engine in the tests' pinned fonts
// (DejaVu Sans 12), in one run, beside pango-view:
// - the layout of 105 KB of text (Debian's GPL-3 three times) at a width of
//   400, a paragraph at each blank line, beside pango-view laying out and
//   rendering the same paragraphs at the same width (its time includes its
//   start and its PNG; the lines and the height of each are printed next to
//   the times);
// - one keystroke typed into the middle of the same text as one paragraph
//   of 105 KB (the paragraph laid out again), beside pango-view laying out
//   that one paragraph;
// - a full redraw of a 400 × 600 field showing the start of the text, beside
//   pango-view rendering the text that fills those 600 pixels.
// The field is on the card of a stack the engine opens on its offscreen
// desktop. The fastest of five rounds counts on each side; nothing is
// asserted about the times. This program has its own main.
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "foundation/foundation.h"
#include "kestrova/program_libraries.h"
#include "objects/card.h"
#include "objects/dispatch.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "windows/win32_screen.h"
#include "offscreen_stack_bench.h"

namespace {

constexpr int kRounds = 5;
const char kLicence[] = "/usr/share/common-licenses/GPL-3";

std::string g_folder;
ZnStack* g_stack = nullptr;

const char kStack[] = R"(script "FieldLayout"
on preOpenStack
  create field "Text"
  set the rect of it to 0,0,400,600
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the fixedLineHeight of it to false
  set the margins of it to 0
  set the borderWidth of it to 0
end preOpenStack
)";

int32_t OpenStack() { return ZnBenchOpenStackFile(g_folder + "/FieldLayout.kscript", &g_stack); }

double Best(const std::function<void()>& prepare, const std::function<void()>& job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    prepare();
    best = std::min(best, ZnBenchSeconds(job));
  }
  return best;
}

// The licence three times over, its paragraphs (at blank lines) each on one
// line, as the field's paragraph mode makes them.
std::string Paragraphs(const std::string& text) {
  std::string out, paragraph;
  std::istringstream lines(text);
  std::string line;
  const auto flush = [&]() {
    if (!paragraph.empty()) out += paragraph + "\n";
    paragraph.clear();
  };
  while (std::getline(lines, line)) {
    if (line.find_first_not_of(" \t") == std::string::npos) {
      flush();
      continue;
    }
    if (!paragraph.empty()) paragraph += ' ';
    paragraph += line;
  }
  flush();
  return out;
}

// pango-view over a file: its best time and the height of its image.
double PangoView(const std::string& file, uint32_t* r_height) {
  const std::string png = g_folder + "/pango.png";
  const std::string command = "pango-view -q --pixels --font='DejaVu Sans 12' --width=400 --wrap=word --margin=0 -o '" +
                              png + "' '" + file + "'";
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) {
    const double time = ZnBenchSeconds([&]() {
      if (std::system(command.c_str()) != 0) std::fprintf(stderr, "bench-field-layout: pango-view failed\n");
    });
    best = std::min(best, time);
  }
  // The PNG's height from its header.
  std::ifstream in(png, std::ios::binary);
  unsigned char header[24] = {};
  in.read(reinterpret_cast<char*>(header), sizeof header);
  *r_height = uint32_t(header[20]) << 24 | uint32_t(header[21]) << 16 | uint32_t(header[22]) << 8 | header[23];
  return best;
}

uint32_t CountLines(ZnField* field) {
  uint32_t lines = 0;
  ZnParagraphRingEach(field->GetView(), [&](ZnParagraph* paragraph) { lines += paragraph->CountLines(); });
  return lines;
}

ZnStringRef MakeText(const std::string& text) {
  ZnStringRef made = nullptr;
  if (!ZnStringCreateWithNativeChars(reinterpret_cast<const ZnNativeChar*>(text.data()),
                                     static_cast<uint32_t>(text.size()), &made))
    return nullptr;
  return made;
}

void Report(const char* job, double ours, double peer, const std::string& detail) {
  std::printf("  %-40s %9.3f ms  pango-view %9.3f ms  ratio %6.3f  %s\n", job, ours * 1e3, peer * 1e3, ours / peer,
              detail.c_str());
}

}  // namespace

int main() {
  setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 0);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-field-layout: the foundation did not start\n");
    return 1;
  }
  std::ifstream licence_file(kLicence);
  if (!licence_file) {
    std::fprintf(stderr, "bench-field-layout: %s is missing\n", kLicence);
    return 1;
  }
  std::stringstream licence_bytes;
  licence_bytes << licence_file.rdbuf();
  const std::string once = licence_bytes.str();
  const std::string text = Paragraphs(once + "\n" + once + "\n" + once);

  char pattern[] = "/tmp/kestrova-field-layout-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  g_folder = pattern;
  std::ofstream(g_folder + "/FieldLayout.kscript") << kStack;
  std::ofstream(g_folder + "/paragraphs.txt") << text;
  std::string one_paragraph = text;
  std::replace(one_paragraph.begin(), one_paragraph.end(), '\n', ' ');
  std::ofstream(g_folder + "/paragraph.txt") << one_paragraph;

  ZnEngineModeHooks hooks = {.start_project = OpenStack};
  const bool started = ZnBenchStartOffscreenEngine(&hooks);
  ZnField* field = nullptr;
  if (started && g_stack != nullptr) {
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    if (card != nullptr) field = ZnField::From(card->FindControlByName(kZnObjectTypeField, ZnNAME("Text"), 0));
  }
  if (field == nullptr || !field->IsOpen()) {
    std::fprintf(stderr, "bench-field-layout: the engine did not open the field\n");
    return 1;
  }
  std::printf("bench-field-layout: %zu bytes of text, width 400, DejaVu Sans 12\n", text.size());

  // Layout of the paragraphs.
  ZnStringRef paragraphs = MakeText(text);
  field->SetText(0, paragraphs, kZnFieldTextLines);
  const double layout = Best([]() {}, [&]() { field->RecomputeLayout(true); });
  uint32_t pango_height = 0;
  const double pango_layout = PangoView(g_folder + "/paragraphs.txt", &pango_height);
  Report("layout of 105 KB in paragraphs", layout, pango_layout,
         "lines " + std::to_string(CountLines(field)) + "  height " + std::to_string(field->GetTextHeight()) +
             "  (pango-view height " + std::to_string(pango_height) + ")");

  // A full redraw of the 400 × 600 field.
  std::vector<uint32_t> pixels(400 * 600);
  ZnGraphicsContext context(400, 600, 400 * 4, pixels.data(), true);
  field->ResetView();
  const double redraw = Best([]() {}, [&]() { field->Draw(context, {0, 0, 400, 600}, false, false); });
  // The paragraphs that fill the 600 pixels, for pango-view.
  {
    std::string shown;
    int32_t height = 0;
    ZnParagraphRingEach(field->GetView(), [&](ZnParagraph* paragraph) {
      if (height >= 600) return;
      height += static_cast<int32_t>(paragraph->GetHeight(0));
      ZnStringRef line = paragraph->GetTextRef();
      for (uint32_t i = 0; i < ZnStringGetLength(line); ++i) shown += char(ZnStringGetCharAtIndex(line, i) & 0x7F);
      shown += "\n";
    });
    std::ofstream(g_folder + "/shown.txt") << shown;
  }
  uint32_t shown_height = 0;
  const double pango_redraw = PangoView(g_folder + "/shown.txt", &shown_height);
  Report("full redraw of a 400 x 600 field", redraw, pango_redraw,
         "(pango-view renders " + std::to_string(shown_height) + " pixels of the same text)");

  // One keystroke into one paragraph of 105 KB.
  ZnStringRef single = MakeText(one_paragraph);
  field->SetText(0, single, kZnFieldTextLines);
  field->RecomputeLayout(true);
  field->SelectRange(static_cast<int32_t>(one_paragraph.size() / 2), static_cast<int32_t>(one_paragraph.size() / 2),
                     true, false);
  ZnStringRef key = MakeText("a");
  const double keystroke = Best([]() {}, [&]() { field->InsertText(key); });
  uint32_t single_height = 0;
  const double pango_single = PangoView(g_folder + "/paragraph.txt", &single_height);
  Report("one keystroke into a 105 KB paragraph", keystroke, pango_single,
         "lines " + std::to_string(CountLines(field)) + "  height " + std::to_string(field->GetTextHeight()) +
             "  (pango-view height " + std::to_string(single_height) + ")");

  ZnValueRelease(key);
  ZnValueRelease(single);
  ZnValueRelease(paragraphs);
  ZnEngineShutdown();
  ZnEngineFinalizeLibraries();
  ZnProgramRemoveLibraries();
  ZnWin32Screen::UseOffscreenDesktop(false);
  ZnFinalize();
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  return 0;
}
