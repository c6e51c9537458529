// A widget in a stack window on an X server of the test's own (DISPLAY,
// from run_with_xvfb.sh): the clock face of tests/widgets/clock_face.kmod,
// loaded by the stack's script and made on its card. What the server shows
// of it equals, within 1 per channel, the same canvas calls drawn offscreen
// into white pixels (both go into a test card); clicks through xdotool
// reach its "OnMouseDown", "OnMouseUp" and "OnClick", and the card hears
// the "clicked" that "OnMouseUp" posts to the widget's script object; a
// child that the module makes and places inside the root hears the clicks
// on it and the root does not.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/process_entry.h"
#include "engine/exec_context.h"
#include "extension/canvas_drawing.h"
#include "extension/canvas_geometry.h"
#include "extension/canvas_paints.h"
#include "extension/canvas_paths.h"
#include "extension/widget.h"
#include "extension/widget_control.h"
#include "graphics/context.h"
#include "objects/card.h"
#include "objects/stack.h"
#include "desktop_widget_support.h"
#include "offscreen_desktop_support.h"
#include "script/exec_context_ops.h"
#include "script/variable.h"
#include "test_card_png.h"
#include "test_values.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "x11_input_support.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// The widget's rectangle on the card.
constexpr int kLeft = 40, kTop = 30, kSize = 120;

const char kStack[] = "script \"ClockWindow\"\n"
                      "on preOpenStack\n"
                      "  set the rect of this stack to 100,100,400,300\n"
                      "  set the backColor of this card to \"255,255,255\"\n"
                      "  load extension from file \"" KESTROVA_CLOCK_FACE_MODULE "\"\n"
                      "  choose browse tool\n"
                      "  create widget \"Clock\" as \"test.widget.clockface\"\n"
                      "  set the rect of widget \"Clock\" to 40,30,160,150\n"
                      "  set the picture of widget \"Clock\" to \"" KESTROVA_CLOCK_FACE_PICTURE "\"\n"
                      "  set the announce of widget \"Clock\" to true\n"
                      "  set the script of this card to \"on clicked\" & return & \"global gLog\" & return & "
                      "\"put word 1 of the name of me && the short name of the target & \" & quote & \";\" & quote "
                      "& \" after gLog\" & return & \"end clicked\"\n"
                      "  set the visible of this stack to true\n"
                      "end preOpenStack\n"
                      "on errorDialog pError\n"
                      "  global gLog\n"
                      "  put \"error \" & line 2 of pError & \";\" after gLog\n"
                      "end errorDialog\n";

std::string ReadBytes(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The pixel words 0xAARRGGBB of white pixels of the widget's size with the
// clock face drawn by the canvas calls its "OnPaint" makes, in the graphics
// context as a paint leaves it: clipped to the frame, its origin at the
// frame's.
std::vector<uint32_t> DrawReference() {
  std::vector<uint32_t> pixels(size_t(kSize) * kSize, 0xFFFFFFFFu);
  ZnGContextRef context = nullptr;
  EXPECT_TRUE(ZnGContextCreateWithPixels(kSize, kSize, kSize * 4, pixels.data(), false, &context));
  if (context == nullptr) return pixels;
  ZnGContextSave(context);
  ZnGContextClipToRect(context, ZnGRectangle{0, 0, float(kSize), float(kSize)});
  ZnCanvasRef canvas = nullptr;
  EXPECT_TRUE(ZnCanvasCreate(context, &canvas));
  auto point = [](float x, float y) {
    ZnValueRef made = nullptr;
    ZnCanvasPointMake(x, y, &made);
    return made;
  };
  auto color = [](float red, float green, float blue) {
    ZnValueRef made = nullptr;
    ZnCanvasColorMakeRGBA(red, green, blue, 1, &made);
    return made;
  };
  // The face.
  Held white(color(1, 1, 1)), blue(color(0.2f, 0.4f, 1));
  Held inner, outer;
  ZnCanvasGradientStopMake(0, white.get(), inner.out());
  ZnCanvasGradientStopMake(1, blue.get(), outer.out());
  ZnValueRef stops[] = {inner.get(), outer.get()};
  Held ramp, gradient;
  EXPECT_TRUE(ZnProperListCreate(stops, 2, reinterpret_cast<ZnProperListRef*>(ramp.out())));
  ZnCanvasGradientMakeWithRamp(1, ramp.get(), gradient.out());
  Held centre(point(60, 60)), right(point(110, 60)), below(point(60, 110));
  ZnValueRef slot = ZnValueRetain(gradient.get());
  ZnCanvasGradientSetFrom(centre.get(), &slot);
  ZnCanvasGradientSetTo(right.get(), &slot);
  ZnCanvasGradientSetVia(below.get(), &slot);
  Held placed(slot);
  ZnCanvasSetPaint(placed.get(), canvas);
  Held circle;
  ZnCanvasPathMakeWithCircle(centre.get(), 50, circle.out());
  ZnCanvasFillPath(circle.get(), canvas);
  // The hands.
  Held black(color(0, 0, 0)), ink;
  ZnCanvasSolidPaintMakeWithColor(black.get(), ink.out());
  ZnCanvasSetPaint(ink.get(), canvas);
  ZnCanvasSetStrokeWidth(3, canvas);
  Held dial_text(MakeString("M60 60 L60 22 M60 60 L88 60")), dial;
  ZnCanvasPathMakeWithInstructionsAsString(dial_text.get(), dial.out());
  ZnCanvasStrokePath(dial.get(), canvas);
  // The picture, from the same file's bytes.
  const std::string bytes = ReadBytes(KESTROVA_CLOCK_FACE_PICTURE);
  Held data, image, where;
  EXPECT_TRUE(ZnDataCreateWithBytes(bytes.data(), uint32_t(bytes.size()), reinterpret_cast<ZnDataRef*>(data.out())));
  ZnCanvasImageMakeWithData(data.get(), image.out());
  ZnCanvasRectangleMakeWithLTRB(14, 14, 38, 38, where.out());
  ZnCanvasDrawImage(image.get(), where.get(), canvas);
  // The numeral.
  Held numeral(MakeString("12")), at(point(52, 30));
  ZnCanvasFillText(numeral.get(), at.get(), canvas);
  EXPECT_FALSE(ZnErrorIsPending()) << TakePendingErrorMessage();
  ZnValueRelease(canvas);
  ZnGContextRestore(context);
  ZnGContextRelease(context);
  return pixels;
}

class WidgetClockFaceX11Test : public StackWindowTest {
 protected:
  WidgetClockFaceX11Test() : StackWindowTest("ClockWindow", kStack) { offscreen_desktop_ = false; }
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
    ASSERT_NO_FATAL_FAILURE(DesktopTestFindBoundWidget("Clock", &clock_));
    Settle();
    window_ = ZnDesktopX11Window(g_stack->GetWindow()->Window());
    ASSERT_NE(window_, 0u);
  }

  void Settle() { DesktopTestSettleX11(); }
  void ClickAt(int x, int y) {
    DesktopTestXdotool({"mousemove", "--window", std::to_string(window_), std::to_string(x), std::to_string(y)});
    DesktopTestXdotool({"mousedown", "1"});
    DesktopTestXdotool({"mouseup", "1"});
  }

  // The server's pixels of the window's rectangle, as 0xFFRRGGBB.
  std::vector<uint32_t> ServerPixels(int x, int y, int width, int height) {
    std::vector<uint32_t> pixels(size_t(width) * height, 0);
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    XImage* image = XGetImage(display, window_, x, y, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
    if (image == nullptr) return pixels;
    for (int row = 0; row < height; ++row)
      for (int column = 0; column < width; ++column)
        pixels[size_t(row) * width + column] = 0xFF000000u | (XGetPixel(image, column, row) & 0xFFFFFFu);
    XDestroyImage(image);
    return pixels;
  }

  // The widget's log as comma-separated names, emptied after reading.
  static std::string TakeLog(ZnWidgetBase* widget) {
    Held log;
    if (!widget->GetProperty(ZnNAME("log"), log.out())) return "<no log>";
    std::string text;
    auto* list = static_cast<ZnProperListRef>(log.get());
    for (uint32_t i = 0; i < ZnProperListGetLength(list); ++i) {
      if (i > 0) text.push_back(',');
      text.append(Utf8Text(ZnProperListFetchElementAtIndex(list, i)));
    }
    EXPECT_TRUE(widget->SetProperty(ZnNAME("log"), kZnEmptyProperList));
    return text;
  }
  static std::string ScriptLog() { return OffscreenTestGlobalText(); }

  ZnWidget* clock_ = nullptr;
  unsigned long window_ = 0;
};

TEST_F(WidgetClockFaceX11Test, TheServerShowsTheFaceAsTheCanvasDrawsItOffscreen) {
  const std::vector<uint32_t> shown = ServerPixels(kLeft, kTop, kSize, kSize);
  const std::vector<uint32_t> reference = DrawReference();
  std::vector<uint32_t> card(size_t(kSize) * 2 * kSize);
  for (int row = 0; row < kSize; ++row)
    for (int column = 0; column < kSize; ++column) {
      card[size_t(row) * 2 * kSize + column] = shown[size_t(row) * kSize + column];
      card[size_t(row) * 2 * kSize + kSize + column] = reference[size_t(row) * kSize + column];
    }
  std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
  EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/widget-clock-face.png", card, 2 * kSize, kSize));
  int differing = 0;
  for (size_t i = 0; i < shown.size(); ++i) {
    for (int shift = 0; shift < 24; shift += 8) {
      const int a = int(shown[i] >> shift & 0xFF), b = int(reference[i] >> shift & 0xFF);
      if (std::abs(a - b) > 1) {
        if (differing++ < 8)
          ADD_FAILURE() << "pixel " << i % kSize << "," << i / kSize << ": shown " << std::hex << shown[i]
                        << ", drawn " << reference[i];
        break;
      }
    }
  }
  EXPECT_EQ(differing, 0);
  // Each of the four parts is there: the face's white centre and blue rim,
  // a hand, the picture's red quarter and the numeral's dark pixels.
  auto at = [&](int x, int y) { return reference[size_t(y) * kSize + x] & 0xFFFFFFu; };
  EXPECT_EQ(at(1, 1), 0xFFFFFFu) << "outside the face";
  EXPECT_GT(at(60, 104) & 0xFFu, at(60, 104) >> 16 & 0xFFu) << "the rim is blue";
  EXPECT_EQ(at(60, 40), 0x000000u) << "the hour hand";
  EXPECT_EQ(at(80, 60), 0x000000u) << "the minute hand";
  EXPECT_EQ(at(18, 18), 0xDC1E1Eu) << "the picture's red quarter";
  int dark = 0;
  for (int y = 15; y < 32; ++y)
    for (int x = 50; x < 70; ++x) dark += (at(x, y) & 0xFFu) < 0x80u ? 1 : 0;
  EXPECT_GT(dark, 10) << "the numeral";
  EXPECT_EQ(ScriptLog(), "") << "painting reported no error";
}

TEST_F(WidgetClockFaceX11Test, ClicksReachTheWidgetAndItsChildByHitTest) {
  ZnWidgetBase* root = ZnWidgetGetBase(clock_->GetWidget());
  TakeLog(root);
  ClickAt(kLeft + 30, kTop + 70);
  EXPECT_EQ(TakeLog(root), "OnMouseDown,OnMouseUp,OnClick");
  Settle();
  EXPECT_EQ(ScriptLog(), "card Clock;");
  // The module makes a child at (80,80) in the root, 30 wide and high,
  // and places it; the child does not announce.
  std::vector<Held> edges;
  for (int edge : {80, 80, 110, 110}) {
    edges.emplace_back();
    ASSERT_TRUE(ZnNumberCreateWithInteger(edge, reinterpret_cast<ZnNumberRef*>(edges.back().out())));
  }
  ZnValueRef edge_values[] = {edges[0].get(), edges[1].get(), edges[2].get(), edges[3].get()};
  Held rect;
  ASSERT_TRUE(ZnProperListCreate(edge_values, 4, reinterpret_cast<ZnProperListRef*>(rect.out())));
  ASSERT_TRUE(root->SetProperty(ZnNAME("child"), rect.get())) << TakePendingErrorMessage();
  ASSERT_EQ(root->GetChildren().size(), 1u) << "the module placed no child";
  ZnWidgetBase* inner = ZnWidgetGetBase(root->GetChildren()[0]);
  ASSERT_NE(inner, nullptr);
  const ZnWidgetFrame frame = inner->GetFrame();
  EXPECT_EQ(frame.x, 80);
  EXPECT_EQ(frame.y, 80);
  EXPECT_EQ(frame.width, 30);
  EXPECT_EQ(frame.height, 30);
  Settle();
  TakeLog(inner);
  ClickAt(kLeft + 95, kTop + 95);
  EXPECT_EQ(TakeLog(inner), "OnMouseDown,OnMouseUp,OnClick");
  EXPECT_EQ(TakeLog(root), "");
  // Beside the child the root has the clicks again.
  ClickAt(kLeft + 75, kTop + 95);
  EXPECT_EQ(TakeLog(root), "OnMouseDown,OnMouseUp,OnClick");
  EXPECT_EQ(TakeLog(inner), "");
  Settle();
  EXPECT_EQ(ScriptLog(), "card Clock;card Clock;");
}

}  // namespace
