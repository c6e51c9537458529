// bench-widget-paint: a widget painting through the canvas module beside a
// C program drawing the same with cairo, and the widget event manager's
// routing of pointer moves.
//
// The widget (bench/programs/widget/paint_frame.kmod, assembled at build
// time) is made by a stack's script on the offscreen desktop; each frame
// its "OnPaint" fills 10,000 small triangles (paths made from instruction
// text) and 1,000 texts into a 1024 x 768 buffer cleared to white. The
// peer, widget-paint-cairo-peer (programs/widget/paint_frame.c), draws the same frame
// into a cairo image surface. Prints frames per second of each and the
// ratio of cairo's to ours.
//
// Then 10^5 moves over the widget, whose root holds two children, go
// through the control to the event manager (hit test, enter and leave,
// "OnMouseMove" offered up the owners); printed as moves per second beside
// 10^5 direct calls of the root's "OnMouseMove", the cost of one handler
// call. Nothing is asserted about the times.
//
// Arguments: "--frames=N" (10 by default); others are ignored.
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paths.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "extension/widget_event_manager.h"
#include "foundation/foundation.h"
#include "graphics/context.h"
#include "kestrova/program_libraries.h"
#include "objects/dispatch.h"
#include "objects/stack.h"
#include "windows/win32_screen.h"
#include "offscreen_stack_bench.h"

namespace {

constexpr int kWidth = 1024, kHeight = 768;
constexpr int kPaths = 10000, kTexts = 1000;
constexpr int kMoves = 100000;
constexpr int kRounds = 5;

std::string g_folder;
ZnStack* g_stack = nullptr;

const char kStack[] = "script \"WidgetPaint\"\n"
                      "on preOpenStack\n"
                      "  set the rect of this stack to 0,0,1024,768\n"
                      "  load extension from file \"" KESTROVA_BENCH_WIDGET_MODULE "\"\n"
                      "  choose browse tool\n"
                      "  create widget \"Bench\" as \"bench.widget.paint\"\n"
                      "  set the rect of widget \"Bench\" to 0,0,1024,768\n"
                      "end preOpenStack\n";

int32_t OpenStack() { return ZnBenchOpenStackFile(g_folder + "/WidgetPaint.kscript", &g_stack); }

double Best(const std::function<void()>& job) {
  double best = 1e30;
  for (int round = 0; round < kRounds; ++round) best = std::min(best, ZnBenchSeconds(job));
  return best;
}

ZnStringRef MakeText(const std::string& text) {
  ZnStringRef string = nullptr;
  ZnStringCreateWithCString(text.c_str(), &string);
  return string;
}

// The scene, as paint_frame.c draws it: triangle i at ((37 i) mod 1000 + 4,
// (91 i) mod 740 + 4), text j at ((53 j) mod 940, 14 + (29 j) mod 750).
bool SetScene(ZnWidgetBase* root) {
  std::vector<ZnValueRef> paths, places;
  bool made = true;
  for (int i = 0; i < kPaths && made; ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "M%d %d l10 0 l-5 9 Z", (i * 37) % 1000 + 4, (i * 91) % 740 + 4);
    ZnStringRef instructions = MakeText(text);
    ZnValueRef path = nullptr;
    ZnCanvasPathMakeWithInstructionsAsString(instructions, &path);
    ZnValueRelease(instructions);
    made = path != nullptr;
    if (made) paths.push_back(path);
  }
  for (int j = 0; j < kTexts && made; ++j) {
    ZnValueRef point = nullptr;
    ZnCanvasPointMake(float((j * 53) % 940), float(14 + (j * 29) % 750), &point);
    made = point != nullptr;
    if (made) places.push_back(point);
  }
  ZnProperListRef path_list = nullptr, place_list = nullptr;
  made = made && ZnProperListCreate(paths.data(), uint32_t(paths.size()), &path_list) &&
         ZnProperListCreate(places.data(), uint32_t(places.size()), &place_list);
  ZnStringRef label = MakeText("Widget text");
  made = made && root->SetProperty(ZnNAME("paths"), path_list) && root->SetProperty(ZnNAME("places"), place_list) &&
         root->SetProperty(ZnNAME("label"), label);
  for (ZnValueRef value : paths) ZnValueRelease(value);
  for (ZnValueRef value : places) ZnValueRelease(value);
  ZnValueRelease(path_list);
  ZnValueRelease(place_list);
  ZnValueRelease(label);
  return made;
}

// Frames per second of the cairo peer, or 0 when it did not run.
double CairoFramesPerSecond(int frames) {
  const std::string command = std::string("'") + KESTROVA_BENCH_CAIRO_PEER + "' " + std::to_string(frames);
  double best = 0;
  for (int round = 0; round < kRounds; ++round) {
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return 0;
    int drawn = 0;
    double seconds = 0;
    const bool read = std::fscanf(pipe, "%d %lf", &drawn, &seconds) == 2;
    if (pclose(pipe) != 0 || !read || seconds <= 0) return 0;
    best = std::max(best, drawn / seconds);
  }
  return best;
}

void PlaceChild(ZnWidgetBase* root, float x, float y, float width, float height) {
  ZnWidgetRef child = nullptr;
  if (!ZnWidgetCreateChild(ZnNAME("bench.widget.paint"), &child)) return;
  static_cast<ZnWidgetChild*>(ZnWidgetGetBase(child))->SetFrame(x, y, width, height);
  root->Place(child, nullptr, false);
  ZnValueRelease(child);
}

}  // namespace

int main(int argc, char** argv) {
  int frames = 10;
  for (int i = 1; i < argc; ++i)
    if (std::strncmp(argv[i], "--frames=", 9) == 0) frames = std::max(1, std::atoi(argv[i] + 9));
  setenv("FONTCONFIG_FILE", KESTROVA_TEST_FONTCONFIG, 0);
  if (!ZnInitialize()) {
    std::fprintf(stderr, "bench-widget-paint: the foundation did not start\n");
    return 1;
  }
  char pattern[] = "/tmp/kestrova-widget-paint-XXXXXX";
  if (mkdtemp(pattern) == nullptr) return 1;
  g_folder = pattern;
  std::ofstream(g_folder + "/WidgetPaint.kscript") << kStack;

  ZnEngineModeHooks hooks = {.start_project = OpenStack};
  const bool started = ZnBenchStartOffscreenEngine(&hooks);
  ZnWidget* control = nullptr;
  if (started && g_stack != nullptr)
    control = dynamic_cast<ZnWidget*>(g_stack->FindControlByName(kZnObjectTypeWidget, ZnNAME("Bench")));
  ZnWidgetBase* root = control != nullptr ? ZnWidgetGetBase(control->GetWidget()) : nullptr;
  int status = 0;
  if (root == nullptr || !SetScene(root)) {
    std::fprintf(stderr, "bench-widget-paint: the engine did not make the widget\n");
    status = 1;
  }

  if (status == 0) {
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    ZnGContextRef context = nullptr;
    ZnGContextCreateWithPixels(kWidth, kHeight, kWidth * 4, pixels.data(), true, &context);
    bool painted = true;
    const auto frame = [&]() {
      std::fill(pixels.begin(), pixels.end(), 0xFFFFFFFFu);
      if (!Znwidgetevents->Paint(control, context)) painted = false;
    };
    frame();
    // Some pixel of the first triangle is coloured, and the texts' dark
    // grey (green below a quarter) shows somewhere.
    const bool texts = std::any_of(pixels.begin(), pixels.end(), [](uint32_t p) { return (p >> 8 & 0xFF) < 0x40; });
    const bool drawn = pixels[size_t(8) * kWidth + 9] != 0xFFFFFFFFu && texts;
    const double ours = Best([&]() {
      for (int i = 0; i < frames; ++i) frame();
    });
    ZnGContextRelease(context);
    const double ours_fps = frames / ours;
    const double cairo_fps = CairoFramesPerSecond(frames);
    std::printf("bench-widget-paint: %d x %d, %d paths and %d texts a frame, best of %d rounds of %d frames\n",
                kWidth, kHeight, kPaths, kTexts, kRounds, frames);
    std::printf("  widget through the canvas module  %8.2f frames/s%s\n", ours_fps,
                painted && drawn ? "" : "  (the paint failed)");
    if (cairo_fps > 0)
      std::printf("  cairo image surface (C program)   %8.2f frames/s   ratio cairo / widget %.2f\n", cairo_fps,
                  cairo_fps / ours_fps);
    else
      std::printf("  cairo image surface (C program)   did not run\n");

    // Moves: across the root and two children, each step changing the
    // widget under the pointer every few moves.
    PlaceChild(root, 100, 100, 200, 200);
    PlaceChild(root, 400, 100, 200, 200);
    const int16_t xs[] = {50, 150, 160, 450, 460, 700, 250, 500};
    const double routed = Best([&]() {
      for (int i = 0; i < kMoves; ++i) control->MouseMove(xs[i % 8] + int16_t(i % 3), int16_t(150 + i % 5));
    });
    // The last move left the pointer over the root's second child.
    float mouse_x = 0, mouse_y = 0;
    Znwidgetevents->GetMousePosition(&mouse_x, &mouse_y);
    const bool routed_ok = Znwidgetevents->GetHoverWidget() == root->GetChildren().back() && mouse_x >= 500;
    const double direct = Best([&]() {
      for (int i = 0; i < kMoves; ++i) root->CallInContext(ZnNAME("OnMouseMove"), nullptr, 0, nullptr);
    });
    std::printf("  %d moves routed by the event manager  %.3f s  (%.0f moves/s)%s\n", kMoves, routed, kMoves / routed,
                routed_ok ? "" : "  (the moves did not reach the widgets)");
    std::printf("  %d direct calls of OnMouseMove        %.3f s  ratio routed / direct %.2f\n", kMoves, direct,
                routed / direct);
  }

  if (started) ZnEngineShutdown();
  ZnEngineFinalizeLibraries();
  ZnProgramRemoveLibraries();
  ZnWin32Screen::UseOffscreenDesktop(false);
  ZnFinalize();
  std::error_code ignored;
  std::filesystem::remove_all(g_folder, ignored);
  return status;
}
