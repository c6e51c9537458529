// A stack opened by the engine's start-up on the X11 desktop of an X server
// of the test's own (DISPLAY, from run_with_xvfb.sh): its window is painted
// through the window surface, and what the server shows (XGetImage of the
// window) equals the surface's paint buffer in every pixel (24 bits, the
// alpha ignored), after the first paint and after a script changed the
// card's colour, and for a card whose control draws every shape, pattern,
// border and font style through the engine's drawing context. Both
// pictures go side by side into a test card.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/default_cursor.h"
#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/main_loop.h"
#include "engine/mode_hooks.h"
#include "engine/process_entry.h"
#include "engine/screen.h"
#include "foundation/foundation.h"
#include "images/bitmap.h"
#include "desktop_stack_support.h"
#include "test_card_png.h"
#include "kestrova/program_libraries.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/dispatch.h"
#include "objects/font.h"
#include "objects/object_drawing.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "render/engine_path.h"
#include "render/fill_pattern.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"
#include "screen/window_surface.h"

// libX11 last: its macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/shape.h>

namespace {

const char kStack[] = R"(script "Painted"
on preOpenStack
  set the rect of this stack to 50,60,250,180
  set the label of this stack to "Painted"
  set the backColor of this card to "30,160,90"
  set the visible of this stack to true
end preOpenStack
on changeColour
  set the backColor of this card to "200,40,120"
end changeColour
on makeShaped
  -- Opaque on the left, half clear in the middle, clear on the right.
  set the rect of this stack to 100,100,140,120
  set the backColor of this card to "200,100,50"
  create image "shape"
  set the rect of image "shape" to 0,0,40,20
  set the visible of image "shape" to false
  repeat with y = 1 to 20
    repeat with x = 1 to 40
      put "00ff0000" after tPixels
      if x <= 20 then
        put "ff" after tAlpha
      else if x <= 30 then
        put "80" after tAlpha
      else
        put "00" after tAlpha
      end if
    end repeat
  end repeat
  set the imageData of image "shape" to binaryEncode("H*", tPixels)
  set the alphaData of image "shape" to binaryEncode("H*", tAlpha)
  set the windowShape of this stack to the id of image "shape"
end makeShaped
on makeCrossImage
  -- 8 by 8, blue, hot spot 2,3; it takes the cross cursor's number.
  create image "cross"
  set the rect of image "cross" to 0,0,8,8
  set the visible of image "cross" to false
  repeat 64
    put "000000ff" after tPixels
  end repeat
  set the imageData of image "cross" to binaryEncode("H*", tPixels)
  set the hotSpot of image "cross" to 2,3
  set the id of image "cross" to 7
  reset cursors
end makeCrossImage
on lockImageCursor
  -- 12 by 10, green, hot spot 4,5, its id above the built-in numbers.
  create image "pointer"
  set the rect of image "pointer" to 0,0,12,10
  set the visible of image "pointer" to false
  repeat 120
    put "0000ff00" after tPixels
  end repeat
  set the imageData of image "pointer" to binaryEncode("H*", tPixels)
  set the hotSpot of image "pointer" to 4,5
  set the cursor to the id of image "pointer"
end lockImageCursor
on setDefaultImageCursor
  -- 6 by 6, red, hot spot 1,1.
  create image "standing"
  set the rect of image "standing" to 0,0,6,6
  set the visible of image "standing" to false
  repeat 36
    put "00ff0000" after tPixels
  end repeat
  set the imageData of image "standing" to binaryEncode("H*", tPixels)
  set the hotSpot of image "standing" to 1,1
  set the defaultCursor to the id of image "standing"
end setDefaultImageCursor
on setDefaultCursor pNumber
  set the defaultCursor to pNumber
end setDefaultCursor
on resetCursors
  reset cursors
end resetCursors
)";

// A card as large as the screen allows, for the drawing test card.
const char kDrawingStack[] = R"(script "Painted"
on preOpenStack
  set the rect of this stack to 20,20,620,460
  set the label of this stack to "Drawing"
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
end preOpenStack
)";

std::string g_folder;
ZnStack* g_stack = nullptr;

int32_t OpenStack() { return DesktopTestOpenStack(g_folder + "/Painted.kscript", &g_stack); }

class StackWindowX11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(getenv("DISPLAY"), nullptr) << "run this test through run_with_xvfb.sh";
    char pattern[] = "/tmp/kestrova-painted-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    g_folder = pattern;
    std::ofstream(g_folder + "/Painted.kscript") << Script();
    ZnWin32KeepPaintRecords(true);
    started_ = DesktopTestStartEngine(&project_);
    ASSERT_TRUE(started_);
    ASSERT_EQ(ZnDesktopGetKind(), ZnDesktopKind::kX11);
  }
  virtual const char* Script() const { return kStack; }
  void TearDown() override {
    DesktopTestStopEngine(started_);
    g_stack = nullptr;
    ZnWin32KeepPaintRecords(false);
    std::error_code ignored;
    std::filesystem::remove_all(g_folder, ignored);
  }

  // Lets the window's updates and paints run, then waits for the server.
  void Settle() {
    for (int step = 0; step < 5; ++step) {
      if ((Zndeferredwork & kZnDeferredStackUpdates) != 0) ZnEngineRunPending(kZnDeferredStackUpdates);
      Znscreen->Wait(0.05, true, true);
      Znscreen->ProcessPaintEvents();
    }
    ZnDesktopX11Sync();
  }

  // The last paint buffer of the window beside XGetImage of the same area:
  // every pixel equal (24 bits); both go into the test card.
  void ExpectServerShowsPaint(const char* card_name, uint32_t expected_colour) {
    ASSERT_NE(g_stack, nullptr);
    ZnWindow window = g_stack->GetWindow();
    ASSERT_NE(window, nullptr);
    HWND handle = window->Window();
    ZnWin32PaintRecord record;
    ASSERT_TRUE(ZnWin32GetPaintRecord(handle, &record));
    auto* display = static_cast<Display*>(ZnDesktopX11Display());
    unsigned long x_window = ZnDesktopX11Window(handle);
    ASSERT_NE(x_window, 0u);
    const int width = record.bounds.width;
    const int height = record.bounds.height;
    ASSERT_GT(width, 0);
    ASSERT_GT(height, 0);
    XImage* image = XGetImage(display, x_window, record.bounds.x, record.bounds.y, static_cast<unsigned>(width),
                              static_cast<unsigned>(height), AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    std::vector<uint32_t> ours(size_t(width) * height);
    std::vector<uint32_t> server(size_t(width) * height);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        uint32_t painted = record.pixels[size_t(y) * width + x] & 0xFFFFFF;
        uint32_t shown = static_cast<uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
        ours[size_t(y) * width + x] = painted;
        server[size_t(y) * width + x] = shown;
        if (painted != shown) ++differing;
      }
    }
    XDestroyImage(image);
    EXPECT_EQ(differing, 0) << card_name;
    EXPECT_EQ(ours[0], expected_colour) << card_name;
    std::vector<uint32_t> card(size_t(width) * 2 * height);
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        card[size_t(y) * width * 2 + x] = ours[size_t(y) * width + x];
        card[size_t(y) * width * 2 + width + x] = server[size_t(y) * width + x];
      }
    }
    std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
    EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + card_name + ".png", card, uint32_t(width) * 2,
                         uint32_t(height)));
  }

  ZnEngineModeHooks project_ = {.start_project = OpenStack};
  bool started_ = false;
};

ZnColor Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return ZnColor{static_cast<uint16_t>(red * 257), static_cast<uint16_t>(green * 257),
                 static_cast<uint16_t>(blue * 257), 0};
}

// What the drawing control draws with: an image of nine coloured cells,
// a pattern over a checkerboard, and the fonts of the text rows.
struct DrawingMaterials {
  ZnGImageRef cells = nullptr;
  ZnPattern* checks = nullptr;
  struct Face {
    const char* name;
    const char* short_name;
  };
  static constexpr Face kFaces[3] = {{"DejaVu Sans", "DejaVu"}, {"Liberation Sans", "LibSans"},
                                     {"Liberation Mono", "LibMono"}};
  static constexpr uint32_t kSizes[3] = {9, 12, 24};
  // [face][size][plain, bold, italic]
  ZnFontRef fonts[3][3][3] = {};
  std::vector<uint32_t> cell_pixels;
  std::vector<uint32_t> check_pixels;

  bool Make() {
    static const uint32_t kColours[9] = {0xFFC00000, 0xFF00A000, 0xFF0000C0, 0xFFE0C000, 0xFF00C0C0,
                                         0xFFC000C0, 0xFF800000, 0xFF008000, 0xFF000080};
    cell_pixels.resize(12 * 12);
    for (uint32_t y = 0; y < 12; ++y)
      for (uint32_t x = 0; x < 12; ++x) cell_pixels[y * 12 + x] = kColours[(y / 4) * 3 + x / 4];
    if (!ZnGImageCreateWithRasterCopy(ZnGRaster{kZnGRasterFormatARGB, 12, 12, 12 * 4, cell_pixels.data()}, &cells))
      return false;
    check_pixels.resize(8 * 8);
    for (uint32_t y = 0; y < 8; ++y)
      for (uint32_t x = 0; x < 8; ++x) check_pixels[y * 8 + x] = ((x / 4 + y / 4) % 2) != 0 ? 0xFF3060C0 : 0xFFF0D040;
    ZnGImageRef check_image = nullptr;
    if (!ZnGImageCreateWithRasterCopy(ZnGRaster{kZnGRasterFormatARGB, 8, 8, 8 * 4, check_pixels.data()}, &check_image))
      return false;
    const bool made = ZnPatternCreateWithImage(check_image, 1.0f, 0, &checks);
    ZnGImageRelease(check_image);
    if (!made) return false;
    const uint32_t kFlags[3] = {0, kZnFontFlagBold, kZnFontFlagItalic};
    for (int face = 0; face < 3; ++face)
      for (int size = 0; size < 3; ++size)
        for (int style = 0; style < 3; ++style)
          if (!ZnFontCreate(ZnNAME(kFaces[face].name), kFlags[style], kSizes[size], &fonts[face][size][style]))
            return false;
    return true;
  }
  void Release() {
    for (auto& face : fonts)
      for (auto& size : face)
        for (ZnFontRef& font : size) {
          ZnFontRelease(font);
          font = nullptr;
        }
    ZnPatternRelease(checks);
    checks = nullptr;
    if (cells != nullptr) ZnGImageRelease(cells);
    cells = nullptr;
  }
};

// A control whose look is every shape the drawing context has, the
// pattern at scales 1 and 2, a nine-slice image, the borders, a shadow,
// the marquee and the text rows.
class DrawingControl : public ZnControl {
 public:
  explicit DrawingControl(const DrawingMaterials* materials) : materials_(materials) {}
  uint32_t GetType() const override { return kZnObjectTypeImage; }
  const char* GetTypeName() const override { return "image"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override { return visitor.OnImage(this); }

  void Draw(ZnDrawingContext& context, const ZnRectangle&, bool, bool) override {
    DrawShapes(context);
    DrawPatternsAndImages(context);
    DrawBordersAndMarks(context);
    DrawTextRows(context);
  }

 private:
  void Line(ZnDrawingContext& context, uint16_t width, uint8_t red, uint8_t green, uint8_t blue) {
    context.SetLineAttributes(width, 0, 1, 2);
    context.SetForeground(Colour(red, green, blue));
  }

  void DrawShapes(ZnDrawingContext& context) {
    Line(context, 0, 0, 0, 0);
    context.DrawLine(10, 10, 60, 50);
    const ZnPoint zigzag[] = {{70, 50}, {80, 10}, {90, 50}, {100, 10}};
    context.DrawLines(zigzag, 4, false);
    const ZnPoint one[] = {{105, 30}};
    context.DrawLines(one, 1, false);
    const int16_t segments[][4] = {{110, 10, 130, 50}, {130, 10, 110, 50}};
    context.DrawSegments(segments, 2);
    Line(context, 3, 200, 30, 30);
    context.DrawRect(ZnRectangle{140, 10, 40, 40}, true);
    context.SetForeground(Colour(30, 120, 200));
    context.FillRect(ZnRectangle{190, 10, 40, 40}, false);
    const ZnRectangle pair[] = {{240, 10, 15, 15}, {255, 25, 15, 15}};
    context.FillRects(pair, 2);
    const ZnPoint triangle[] = {{280, 50}, {300, 10}, {320, 50}};
    context.SetForeground(Colour(40, 160, 60));
    context.FillPolygon(triangle, 3);
    Line(context, 2, 120, 40, 160);
    context.DrawRoundRect(ZnRectangle{330, 10, 50, 40}, 16, true);
    context.SetForeground(Colour(220, 140, 20));
    context.FillRoundRect(ZnRectangle{390, 10, 50, 40}, 16, false);
    Line(context, 1, 0, 0, 0);
    context.DrawArc(ZnRectangle{450, 10, 40, 40}, 30, 240, false);
    context.DrawSegment(ZnRectangle{500, 10, 40, 40}, 0, 135, false);
    context.SetForeground(Colour(180, 30, 120));
    context.FillArc(ZnRectangle{550, 10, 40, 40}, 90, 270, false);
    // Engine paths: a star filled by both rules and an outlined oval.
    const ZnPoint star[] = {{30, 60}, {42, 100}, {10, 75}, {50, 75}, {18, 100}};
    for (int rule = 0; rule < 2; ++rule) {
      ZnPoint moved[5];
      for (int i = 0; i < 5; ++i) moved[i] = ZnPoint{static_cast<int16_t>(star[i].x + 50 * rule), star[i].y};
      ZnPath* path = ZnPathCreatePolygon(moved, 5, 0);
      context.SetForeground(Colour(rule == 0 ? 200 : 30, 60, rule == 0 ? 30 : 200));
      context.FillPath(path, rule == 1);
      if (path != nullptr) path->Release();
    }
    ZnPath* oval = ZnPathCreateArc(ZnRectangle{110, 60, 60, 40}, 0, 360, 0);
    Line(context, 2, 0, 100, 0);
    context.DrawPath(oval);
    if (oval != nullptr) oval->Release();
  }

  void DrawPatternsAndImages(ZnDrawingContext& context) {
    context.SetFillStyle(1, materials_->checks, 180, 60);
    context.FillRect(ZnRectangle{180, 60, 60, 40}, false);
    // The same pattern on a context scaled by two.
    ZnGContextRef locked = nullptr;
    if (context.LockGContext(&locked) && locked != nullptr) {
      ZnGContextScaleCTM(locked, 2.0f, 2.0f);
      context.SetFillStyle(1, materials_->checks, 125, 30);
      context.FillRect(ZnRectangle{125, 30, 30, 20}, false);
      context.UnlockGContext(locked);
    }
    context.SetFillStyle(0, nullptr, 0, 0);
    // The image plainly and in nine slices.
    ZnImageDescriptor plain = {};
    plain.image = materials_->cells;
    context.DrawImage(plain, 0, 0, 12, 12, 320, 60);
    ZnImageDescriptor sliced = {};
    sliced.flags = ZnImageDescriptor::kHasTransform | ZnImageDescriptor::kHasCentre;
    sliced.transform = ZnGAffineTransformMakeScale(6.0f, 3.0f);
    sliced.centre = ZnGRectangle{4, 4, 4, 4};
    sliced.image = materials_->cells;
    context.DrawImage(sliced, 0, 0, 12, 12, 340, 60);
  }

  void DrawBordersAndMarks(ZnDrawingContext& context) {
    Draw3DBorder(context, ZnRectangle{420, 60, 40, 40}, 0, 3);
    Draw3DBorder(context, ZnRectangle{465, 60, 40, 40}, 2, 3);
    DrawBorder(context, ZnRectangle{510, 60, 30, 40}, 2);
    context.SetForeground(Colour(250, 250, 200));
    context.FillRect(ZnRectangle{545, 60, 40, 34}, false);
    DrawDropShadow(context, ZnRectangle{545, 60, 46, 40}, 6);
    ZnDrawMarqueeRect(context, ZnRectangle{10, 110, 580, 50});
  }

  void DrawTextRows(ZnDrawingContext& context) {
    static const char* kStyles[3] = {"plain", "bold", "italic"};
    int16_t baseline = 180;
    for (int face = 0; face < 3; ++face) {
      for (int size = 0; size < 3; ++size) {
        ZnFontRef plain = materials_->fonts[face][size][0];
        baseline = static_cast<int16_t>(baseline + ZnFontGetAscent(plain) + 1);
        float x = 10;
        context.SetForeground(Colour(0, 0, 0));
        for (int style = 0; style < 3; ++style) {
          ZnFontRef font = materials_->fonts[face][size][style];
          const std::string label = std::string(DrawingMaterials::kFaces[face].short_name) + " " +
                                    std::to_string(DrawingMaterials::kSizes[size]) + " " + kStyles[style];
          ZnStringRef text = DesktopTestString(label);
          context.DrawText(x, baseline, text, font, false, 0, 0);
          x += static_cast<float>(ZnFontMeasureText(font, text, ZnGAffineTransformMakeIdentity()) + 12);
          ZnValueRelease(text);
        }
        baseline = static_cast<int16_t>(baseline + ZnFontGetDescent(plain));
        // Turned 30 degrees up from the left, in a row below the others.
        ZnGContextRef locked = nullptr;
        if (context.LockGContext(&locked) && locked != nullptr) {
          ZnGContextTranslateCTM(locked, 10.0f + 65.0f * (face * 3 + size), 432.0f);
          ZnGContextRotateCTM(locked, -30.0f);
          context.SetForeground(Colour(150, 20, 20));
          ZnStringRef text = DesktopTestString("Tilt");
          context.DrawText(0, 0, text, plain, false, 0, 0);
          ZnValueRelease(text);
          context.UnlockGContext(locked);
        }
      }
    }
  }

  const DrawingMaterials* materials_;
};

class DrawingCardX11Test : public StackWindowX11Test {
 protected:
  const char* Script() const override { return kDrawingStack; }
};

TEST_F(DrawingCardX11Test, TheServerShowsTheCardThatEveryShapeBorderAndFontStyleWasDrawnOn) {
  Settle();
  ASSERT_NE(g_stack, nullptr);
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  ASSERT_NE(card, nullptr);
  DrawingMaterials materials;
  ASSERT_TRUE(materials.Make());
  for (const auto& face : materials.fonts) ASSERT_NE(ZnFontGetAscent(face[0][0]), 0.0f);
  auto* control = new DrawingControl(&materials);
  control->SetRectRaw(ZnRectangle{0, 0, 600, 440});
  card->AddChild(control, nullptr);
  control->Open();
  control->RedrawAll();
  Settle();
  ExpectServerShowsPaint("drawing-card-x11", 0xFFFFFF);
  // Drawn, not left white: the filled rectangle, the pattern at both
  // scales and the text.
  ZnWin32PaintRecord record;
  ASSERT_TRUE(ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record));
  auto at = [&](int x, int y) { return record.pixels[size_t(y) * record.bounds.width + x] & 0xFFFFFF; };
  EXPECT_EQ(at(210, 30), 0x1E78C8u);
  EXPECT_EQ(at(181, 61), 0xF0D040u);
  EXPECT_EQ(at(185, 61), 0x3060C0u);
  // Twice as large: eight pixels of each colour.
  EXPECT_EQ(at(251, 61), 0xF0D040u);
  EXPECT_EQ(at(257, 61), 0xF0D040u);
  EXPECT_EQ(at(259, 61), 0x3060C0u);
  int dark = 0;
  for (int y = 170; y < 440; ++y)
    for (int x = 0; x < 420; ++x) dark += at(x, y) == 0 ? 1 : 0;
  EXPECT_GT(dark, 2000);
  control->Close();
  card->RemoveChild(control);
  g_stack->RemoveControl(control);
  delete control;
  materials.Release();
}

TEST_F(StackWindowX11Test, TheServerShowsWhatTheCardPaintedBeforeAndAfterAScriptChangedItsColour) {
  Settle();
  ExpectServerShowsPaint("stack-window-x11-first-paint", 0x1EA05A);
  ASSERT_NE(g_stack->GetCurrentCard(), nullptr);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("changeColour"));
  Settle();
  ExpectServerShowsPaint("stack-window-x11-new-colour", 0xC82878);
}

// A server with a 32-bit ARGB visual gets the window on it, with the
// card's pixels premultiplied by the shape's alpha; one without cuts the
// window to the pixels above 0.
TEST_F(StackWindowX11Test, AnAlphaShapedWindowShowsItsAlphaOrItsVisiblePixels) {
  Settle();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeShaped"));
  Settle();
  ASSERT_NE(g_stack->GetWindow(), nullptr);
  HWND handle = g_stack->GetWindow()->Window();
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(handle);
  ASSERT_NE(x_window, 0u);
  XVisualInfo argb = {};
  const bool has_argb = XMatchVisualInfo(display, DefaultScreen(display), 32, TrueColor, &argb) != 0 &&
                        argb.visual->red_mask == 0xFF0000 && argb.visual->blue_mask == 0xFF;
  XWindowAttributes attributes = {};
  ASSERT_TRUE(XGetWindowAttributes(display, x_window, &attributes));
  EXPECT_EQ(attributes.width, 40);
  EXPECT_EQ(attributes.height, 20);
  if (has_argb) {
    EXPECT_EQ(attributes.depth, 32);
    XImage* image = XGetImage(display, x_window, 0, 0, 40, 20, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(XGetPixel(image, 5, 5), 0xFFC86432ul);
    EXPECT_EQ(XGetPixel(image, 25, 5), 0x80643219ul);
    EXPECT_EQ(XGetPixel(image, 35, 5), 0ul);
    XDestroyImage(image);
  } else {
    // The root shows through the clear part: its pixel there is not the
    // card's.
    EXPECT_EQ(attributes.depth, 24);
    XImage* root = XGetImage(display, DefaultRootWindow(display), 100, 100, 40, 20, AllPlanes, ZPixmap);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(XGetPixel(root, 5, 5) & 0xFFFFFF, 0xC86432ul);
    EXPECT_EQ(XGetPixel(root, 25, 5) & 0xFFFFFF, 0x643219ul);
    EXPECT_NE(XGetPixel(root, 35, 5) & 0xFFFFFF, 0xC86432ul);
    XDestroyImage(root);
  }
}

// The same stack on a desktop told to leave the 32-bit visual alone, as on
// a server that has none.
class NoArgbVisualX11Test : public StackWindowX11Test {
 protected:
  void SetUp() override {
    ZnDesktopX11AllowArgbVisual(false);
    StackWindowX11Test::SetUp();
  }
  void TearDown() override {
    StackWindowX11Test::TearDown();
    ZnDesktopX11AllowArgbVisual(true);
  }
};

// Without the visual the window is cut to its pixels whose alpha is above
// 0: its bounding shape covers the opaque and the half clear columns
// exactly, and the root shows where the image is clear.
TEST_F(NoArgbVisualX11Test, AnAlphaShapedWindowIsCutToItsPixelsWithAlphaAboveZero) {
  Settle();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeShaped"));
  Settle();
  ASSERT_NE(g_stack->GetWindow(), nullptr);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(g_stack->GetWindow()->Window());
  ASSERT_NE(x_window, 0u);
  XWindowAttributes attributes = {};
  ASSERT_TRUE(XGetWindowAttributes(display, x_window, &attributes));
  EXPECT_EQ(attributes.depth, 24);
  EXPECT_EQ(attributes.width, 40);
  EXPECT_EQ(attributes.height, 20);
  int count = 0;
  int ordering = 0;
  XRectangle* rectangles = XShapeGetRectangles(display, x_window, ShapeBounding, &count, &ordering);
  ASSERT_NE(rectangles, nullptr);
  int wrong = 0;
  for (int y = 0; y < 20; ++y) {
    for (int x = 0; x < 40; ++x) {
      bool inside = false;
      for (int i = 0; i < count && !inside; ++i)
        inside = x >= rectangles[i].x && x < rectangles[i].x + rectangles[i].width && y >= rectangles[i].y &&
                 y < rectangles[i].y + rectangles[i].height;
      if (inside != (x < 30)) ++wrong;
    }
  }
  XFree(rectangles);
  EXPECT_EQ(wrong, 0);
  XImage* root = XGetImage(display, DefaultRootWindow(display), 100, 100, 40, 20, AllPlanes, ZPixmap);
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(XGetPixel(root, 5, 5) & 0xFFFFFF, 0xC86432ul);
  EXPECT_NE(XGetPixel(root, 35, 5) & 0xFFFFFF, 0xC86432ul);
  XDestroyImage(root);
}

// A cursor made from an image reaches the server with its colours, its
// alpha (premultiplied, as cursors of full colour take it) and its hot
// spot: the server shows it over the stack's window.
TEST_F(StackWindowX11Test, ACursorMadeFromAnImageKeepsItsColoursAndAlpha) {
  Settle();
  std::vector<uint32_t> pixels(16 * 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) pixels[size_t(y) * 16 + x] = x < 8 ? 0xFFC86432u : 0x80FF0000u;
  ZnImageBitmap bitmap = {16, 16, 16 * 4, pixels.data(), true, true};
  ZnCursorRecord* cursor = Znscreen->CreateCursor(&bitmap, 3, 5);
  ASSERT_NE(cursor, nullptr);
  EXPECT_EQ(cursor->kind, 2u);
  EXPECT_NE(cursor->value, 0u);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(g_stack->GetWindow()->Window());
  int event_base = 0;
  int error_base = 0;
  ASSERT_TRUE(XFixesQueryExtension(display, &event_base, &error_base));
  XWarpPointer(display, None, x_window, 0, 0, 0, 0, 40, 30);
  Znscreen->SetCursor(g_stack->GetWindow(), cursor);
  XSync(display, False);
  XFixesCursorImage* shown = XFixesGetCursorImage(display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 16);
  EXPECT_EQ(shown->height, 16);
  EXPECT_EQ(shown->xhot, 3);
  EXPECT_EQ(shown->yhot, 5);
  EXPECT_EQ(shown->pixels[2 * 16 + 1] & 0xFFFFFFFFul, 0xFFC86432ul);
  EXPECT_EQ(shown->pixels[2 * 16 + 12] & 0xFFFFFFFFul, 0x80800000ul);
  XFree(shown);
  Znscreen->SetCursor(g_stack->GetWindow(), nullptr);
  Znscreen->FreeCursor(cursor);
}

// An image whose id is a cursor's number becomes that cursor of the
// screen's table when the cursors are reset, and the server shows its
// pixels and hot spot; the other numbers keep the system's cursors.
TEST_F(StackWindowX11Test, ResettingCursorsMakesTheCursorOfAnImageWhoseIdIsItsNumber) {
  Settle();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeCrossImage"));
  Settle();
  auto* cross = static_cast<ZnCursorRecord*>(Zncursors[7]);
  ASSERT_NE(cross, nullptr);
  EXPECT_EQ(cross->kind, 2u);
  EXPECT_NE(cross->value, 0u);
  auto* plus = static_cast<ZnCursorRecord*>(Zncursors[13]);
  ASSERT_NE(plus, nullptr);
  EXPECT_EQ(plus->kind, 1u);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(g_stack->GetWindow()->Window());
  XWarpPointer(display, None, x_window, 0, 0, 0, 0, 40, 30);
  Znscreen->SetCursor(g_stack->GetWindow(), cross);
  XSync(display, False);
  XFixesCursorImage* shown = XFixesGetCursorImage(display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 8);
  EXPECT_EQ(shown->height, 8);
  EXPECT_EQ(shown->xhot, 2);
  EXPECT_EQ(shown->yhot, 3);
  EXPECT_EQ(shown->pixels[4 * 8 + 4] & 0xFFFFFFFFul, 0xFF0000FFul);
  XFree(shown);
  Znscreen->SetCursor(g_stack->GetWindow(), nullptr);
}

// A script that sets the cursor to an image's id locks the window's cursor
// to that image: the server shows its pixels and hot spot over the window
// until the lock is let go, when the tool's cursor comes back.
TEST_F(StackWindowX11Test, TheCursorSetToAnImagesIdShowsThatImageOverTheWindow) {
  Settle();
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(g_stack->GetWindow()->Window());
  XWarpPointer(display, None, x_window, 0, 0, 0, 0, 40, 30);
  XSync(display, False);
  Settle();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("lockImageCursor"));
  Settle();
  EXPECT_TRUE(Znlockcursor);
  XFixesCursorImage* shown = XFixesGetCursorImage(display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 12);
  EXPECT_EQ(shown->height, 10);
  EXPECT_EQ(shown->xhot, 4);
  EXPECT_EQ(shown->yhot, 5);
  EXPECT_EQ(shown->pixels[5 * 12 + 6] & 0xFFFFFFFFul, 0xFF00FF00ul);
  XFree(shown);
  Znlockcursor = false;
  Znscriptcursor = 0;
  g_stack->ResetCursor(true);
  XSync(display, False);
  shown = XFixesGetCursorImage(display);
  ASSERT_NE(shown, nullptr);
  EXPECT_FALSE(shown->width == 12 && shown->height == 10) << "the browse tool's cursor again";
  XFree(shown);
}

// A default cursor made from an image stands in for the tool's cursor
// while no script locks the cursor: the server shows its pixels and hot
// spot over the window; a locked cursor goes in front of it.
TEST_F(StackWindowX11Test, ADefaultCursorOfAnImageStandsInForTheToolsCursor) {
  Settle();
  Znscreen->ResetCursors();
  ASSERT_NE(Zncursors[9], nullptr);
  auto* display = static_cast<Display*>(ZnDesktopX11Display());
  const Window x_window = ZnDesktopX11Window(g_stack->GetWindow()->Window());
  XWarpPointer(display, None, x_window, 0, 0, 0, 0, 40, 30);
  XSync(display, False);
  Settle();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("setDefaultImageCursor"));
  Settle();
  ASSERT_NE(Zndefaultcursor, nullptr);
  EXPECT_EQ(g_stack->GetCursor(), Zndefaultcursor);
  XFixesCursorImage* shown = XFixesGetCursorImage(display);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->width, 6);
  EXPECT_EQ(shown->height, 6);
  EXPECT_EQ(shown->xhot, 1);
  EXPECT_EQ(shown->yhot, 1);
  EXPECT_EQ(shown->pixels[3 * 6 + 3] & 0xFFFFFFFFul, 0xFFFF0000ul);
  XFree(shown);
  // A locked cursor of the table comes first.
  Znlockcursor = true;
  Znscriptcursor = 9;
  g_stack->ResetCursor(false);
  EXPECT_EQ(g_stack->GetCursor(), Zncursors[9]);
  Znlockcursor = false;
  Znscriptcursor = 0;
  g_stack->ResetCursor(false);
  EXPECT_EQ(g_stack->GetCursor(), Zndefaultcursor);
}

// A default cursor of the table stands in for the browse tool's arrow;
// "reset cursors" makes the table again, and the stack and the default
// cursor let go of the old entries first: the window shows the new arrow.
TEST_F(StackWindowX11Test, ADefaultCursorOfTheTableIsLetGoWhenTheCursorsAreReset) {
  Settle();
  Znscreen->ResetCursors();
  ASSERT_NE(Zncursors[1], nullptr);
  ASSERT_NE(Zncursors[9], nullptr);
  g_stack->ResetCursor(true);
  EXPECT_EQ(g_stack->GetCursor(), Zncursors[1]) << "the browse tool's arrow";
  g_stack->GetCurrentCard()->SendMessageWithNumber(ZnNAME("setDefaultCursor"), 9);
  Settle();
  EXPECT_EQ(Zndefaultcursor, Zncursors[9]);
  EXPECT_EQ(g_stack->GetCursor(), Zncursors[9]) << "the text cursor in place of the arrow";
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("resetCursors"));
  EXPECT_EQ(Zndefaultcursor, nullptr);
  EXPECT_EQ(g_stack->GetCursor(), nullptr) << "the freed entry is not kept";
  g_stack->ResetCursor(false);
  EXPECT_EQ(g_stack->GetCursor(), Zncursors[1]);
}

}  // namespace
