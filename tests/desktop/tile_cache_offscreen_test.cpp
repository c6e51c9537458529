// A stack whose window paints through its tile cache on the offscreen
// desktop: the paint buffer equals the same card drawn directly, pixel for
// pixel, with shapes drawn plain and anti-aliased, scenery and sprite
// controls alike; a control that changes is drawn again through the cache,
// and so are the selection's handles, controls coming into the card's
// layers and going, a scrolling group and a card that grows. Both paints go
// into a test card.
#include <gtest/gtest.h>
#include <png.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/process_entry.h"
#include "compositor/tile_cache.h"
#include "offscreen_desktop_support.h"
#include "test_card_png.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/control.h"
#include "objects/group.h"
#include "objects/object_visitor.h"
#include "objects/stack.h"
#include "render/drawing_context.h"
#include "screen/window_surface.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

// Cards make the engine's fonts, and fontconfig loses a little of what it
// allocates while it scans them: the sanitizers leave that unreported (its
// frames have no frame pointers, so it is known by the library alone).
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so.1\n"; }

namespace {

const char kStack[] = R"(script "Tiled"
on preOpenStack
  set the rect of this stack to 40,40,290,200
  set the backColor of this card to "250,245,230"
  set the visible of this stack to true
end preOpenStack
on makeCard
  create card
  set the backColor of this card to "10,20,30"
end makeCard
on backToFirst
  go card 1
end backToFirst
on recolour
  set the backColor of this card to "200,40,120"
end recolour
)";

ZnColor Colour(uint8_t red, uint8_t green, uint8_t blue) {
  return ZnColor{uint16_t(red * 257), uint16_t(green * 257), uint16_t(blue * 257), 0};
}

// Ovals, arcs and a rounded rectangle over the control's rectangle.
class ShapesControl : public ZnControl {
 public:
  ShapesControl(uint8_t quality, uint8_t red) : quality_(quality), red_(red) {}
  uint32_t GetType() const override { return kZnObjectTypeImage; }
  const char* GetTypeName() const override { return "image"; }
  bool VisitSelf(ZnObjectVisitor& visitor) override { return visitor.OnImage(this); }
  void Draw(ZnDrawingContext& context, const ZnRectangle&, bool, bool) override {
    const ZnRectangle rect = GetRect();
    // Drawn directly the controls share one context, whose line stays as
    // the control below left it: each control sets its own.
    context.SetAntialias(quality_);
    context.SetLineAttributes(1, 0, 1, 2);
    context.SetForeground(Colour(red_, 90, 160));
    context.FillArc(ZnRectangle{int16_t(rect.x + 3), int16_t(rect.y + 2), uint16_t(rect.width - 7),
                                uint16_t(rect.height - 5)},
                    0, 360, true);
    context.SetForeground(Colour(20, 30, 40));
    context.SetLineAttributes(3, 0, 1, 2);
    context.DrawArc(ZnRectangle{int16_t(rect.x + 9), int16_t(rect.y + 7), uint16_t(rect.width / 2),
                                uint16_t(rect.height / 2)},
                    30, 250, true);
    context.SetForeground(Colour(240, 200, 30));
    context.FillRoundRect(ZnRectangle{int16_t(rect.x + rect.width / 2), int16_t(rect.y + rect.height / 3),
                                      uint16_t(rect.width / 3), uint16_t(rect.height / 2)},
                          9, true);
  }
  void SetRed(uint8_t red) { red_ = red; }

 private:
  uint8_t quality_;
  uint8_t red_;
};

class TileCacheOffscreenTest : public StackWindowTest {
 protected:
  TileCacheOffscreenTest() : StackWindowTest("Tiled", kStack) { keep_paint_records_ = true; }
  void TearDown() override {
    for (ZnControl* control : controls_) {
      control->Close();
      control->GetParent()->RemoveChild(control);
      g_stack->RemoveControl(control);
      delete control;
    }
    StackWindowTest::TearDown();
  }

  // The window's whole client area painted again (as when the desktop
  // shows it again; the card itself is not redrawn): the last paint's
  // pixels.
  std::vector<uint32_t> Paint() {
    Settle();
    const ZnRectangle& rect = g_stack->GetViewWindowRect();
    ZnGRegionRef region = nullptr;
    EXPECT_TRUE(ZnGRegionCreate(&region));
    EXPECT_TRUE(ZnGRegionSetRect(region, ZnGIntegerRectangle{0, 0, rect.width, rect.height}));
    Znscreen->RedrawStackWindow(g_stack->GetWindow(), region, Znscreen->GetSystemPixelScale());
    ZnGRegionDestroy(region);
    Settle();
    ZnWin32PaintRecord record;
    EXPECT_TRUE(ZnWin32GetPaintRecord(g_stack->GetWindow()->Window(), &record));
    width_ = uint32_t(record.bounds.width);
    height_ = uint32_t(record.bounds.height);
    std::vector<uint32_t> pixels(record.pixels, record.pixels + size_t(width_) * height_);
    for (uint32_t& pixel : pixels) pixel |= 0xFF000000u;
    return pixels;
  }

  ShapesControl* Add(const ZnRectangle& rect, uint8_t quality, uint8_t red, bool dynamic) {
    ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
    auto* control = new ShapesControl(quality, red);
    control->SetRectRaw(rect);
    if (dynamic) control->SetRequestedLayerMode(kZnLayerModeDynamic);
    card->AddChild(control, nullptr);
    control->Open();
    controls_.push_back(control);
    return control;
  }

  // Equal pixel for pixel, except that inside `composed` (a sprite drawn
  // with partly covered pixels) a channel may differ by 1: the cache lays
  // the sprite's own pixels over the window, the direct drawing lays each
  // shape over it, and the two round once more and once less.
  void ExpectSame(const std::vector<uint32_t>& tiled, const std::vector<uint32_t>& direct, const char* card_name,
                  const ZnRectangle& composed = ZnRectangle{0, 0, 0, 0}) {
    ASSERT_EQ(tiled.size(), direct.size());
    int differing = 0;
    int beyond_one = 0;
    for (size_t i = 0; i < tiled.size(); ++i) {
      if (tiled[i] == direct[i]) continue;
      const int x = int(i % width_);
      const int y = int(i / width_);
      const bool inside = x >= composed.x && x < composed.x + composed.width && y >= composed.y &&
                          y < composed.y + composed.height;
      int most = 0;
      for (int shift = 0; shift < 32; shift += 8)
        most = std::max(most, std::abs(int((tiled[i] >> shift) & 0xFF) - int((direct[i] >> shift) & 0xFF)));
      if (!inside) differing += 1;
      if (most > 1) beyond_one += 1;
    }
    EXPECT_EQ(differing, 0) << card_name;
    EXPECT_EQ(beyond_one, 0) << card_name;
    std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
    std::vector<uint32_t> card(size_t(width_) * 2 * height_);
    for (uint32_t y = 0; y < height_; ++y) {
      for (uint32_t x = 0; x < width_; ++x) {
        card[size_t(y) * width_ * 2 + x] = tiled[size_t(y) * width_ + x];
        card[size_t(y) * width_ * 2 + width_ + x] = direct[size_t(y) * width_ + x];
      }
    }
    EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + card_name + ".png", card, width_ * 2, height_));
  }

  // The window painted through the tiles kept from the frames before,
  // against the card drawn directly; then the tiles are made afresh.
  void ExpectTiledAsDirect(const char* card_name, const ZnRectangle& composed = ZnRectangle{0, 0, 0, 0}) {
    SCOPED_TRACE(card_name);
    ASSERT_NE(g_stack->GetTileCache(), nullptr);
    const std::vector<uint32_t> tiled = Paint();
    EXPECT_TRUE(ZnTileCacheIsValid(g_stack->GetTileCache()));
    g_stack->SetAcceleratedRendering(false);
    const std::vector<uint32_t> direct = Paint();
    ExpectSame(tiled, direct, card_name, composed);
    g_stack->SetAcceleratedRendering(true);
    Paint();
  }

  ZnRectangle Foreground() {
    ZnRectangle bounds = {0, 0, 0, 0};
    ZnCard::From(g_stack->GetCurrentCard())->GetForegroundBounds(&bounds);
    return bounds;
  }

  ZnTileCacheStatistics Statistics() {
    ZnTileCacheStatistics statistics;
    ZnTileCacheGetStatistics(g_stack->GetTileCache(), &statistics);
    return statistics;
  }

  std::vector<ZnControl*> controls_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

TEST_F(TileCacheOffscreenTest, TheCardPaintsThroughItsTilesAsItDrawsDirectly) {
  for (uint8_t quality : {uint8_t(0), uint8_t(1)}) {
    SCOPED_TRACE(quality == 0 ? "plain" : "anti-aliased");
    Add(ZnRectangle{int16_t(13 + quality), 9, 121, 87}, quality, 200, false);
    Add(ZnRectangle{70, int16_t(51 + quality), 97, 73}, quality, 60, false);
    ShapesControl* sprite = Add(ZnRectangle{141, 23, 77, 101}, quality, 120, true);
    g_stack->SetAcceleratedRendering(false);
    const std::vector<uint32_t> direct = Paint();
    g_stack->SetAcceleratedRendering(true);
    const std::vector<uint32_t> tiled = Paint();
    ASSERT_NE(g_stack->GetTileCache(), nullptr);
    EXPECT_TRUE(ZnTileCacheIsValid(g_stack->GetTileCache()));
    EXPECT_TRUE(sprite->OwnsSprite());
    // Drawn plain, the sprite's pixels are whole: the same exactly.
    const ZnRectangle composed = quality == 0 ? ZnRectangle{0, 0, 0, 0} : sprite->GetRect();
    ExpectSame(tiled, direct, quality == 0 ? "tile-cache-card-plain" : "tile-cache-card-antialiased", composed);

    // Painted again without a change: every tile is reused.
    Paint();
    ZnTileCacheStatistics statistics;
    ZnTileCacheGetStatistics(g_stack->GetTileCache(), &statistics);
    EXPECT_EQ(statistics.renderer_calls, 0u);

    // A control that changes renders again, and only it.
    sprite->SetRed(250);
    sprite->RedrawAll();
    controls_.front()->RedrawAll();
    static_cast<ShapesControl*>(controls_.front())->SetRed(10);
    // The update of the dirty area renders the sprite again.
    Settle();
    ZnTileCacheGetStatistics(g_stack->GetTileCache(), &statistics);
    EXPECT_GT(statistics.sprite_rendered, 0u);
    EXPECT_TRUE(ZnTileCacheIsValid(g_stack->GetTileCache()));
    const std::vector<uint32_t> changed = Paint();
    g_stack->SetAcceleratedRendering(false);
    ExpectSame(changed, Paint(), quality == 0 ? "tile-cache-card-plain-changed" : "tile-cache-card-antialiased-changed",
               composed);
    for (ZnControl* control : controls_) {
      control->Close();
      control->GetParent()->RemoveChild(control);
      g_stack->RemoveControl(control);
      delete control;
    }
    controls_.clear();
  }
}

TEST_F(TileCacheOffscreenTest, AnotherCardIsNotPaintedWithTheTilesOfTheFirst) {
  Add(ZnRectangle{20, 20, 150, 100}, 1, 200, false);
  g_stack->SetAcceleratedRendering(false);
  const std::vector<uint32_t> direct = Paint();
  g_stack->SetAcceleratedRendering(true);
  ExpectSame(Paint(), direct, "tile-cache-card-first");
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("makeCard"));
  const std::vector<uint32_t> second = Paint();
  for (uint32_t pixel : second) ASSERT_EQ(pixel, 0xFF0A141Eu);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("backToFirst"));
  const std::vector<uint32_t> again = Paint();
  g_stack->SetAcceleratedRendering(false);
  ExpectSame(again, Paint(), "tile-cache-card-first-again");
  // A script's change of the card reaches the window through the tiles.
  g_stack->SetAcceleratedRendering(true);
  Paint();
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("recolour"));
  const std::vector<uint32_t> recoloured = Paint();
  EXPECT_EQ(recoloured[0], 0xFFC82878u);
  g_stack->SetAcceleratedRendering(false);
  ExpectSame(recoloured, Paint(), "tile-cache-card-recoloured");
}

TEST_F(TileCacheOffscreenTest, TheSelectionHandlesAreALayerOverTheControls) {
  ShapesControl* scenery = Add(ZnRectangle{20, 20, 90, 70}, 0, 200, false);
  ShapesControl* sprite = Add(ZnRectangle{120, 40, 80, 80}, 0, 60, true);
  g_stack->SetAcceleratedRendering(true);
  Paint();
  scenery->Select();
  ZnRectangle handles = Foreground();
  // Handles of 8 centred on the edges.
  EXPECT_EQ(handles.x, 16);
  EXPECT_EQ(handles.y, 16);
  EXPECT_EQ(handles.width, 98);
  EXPECT_EQ(handles.height, 78);
  ExpectTiledAsDirect("tile-cache-selected", handles);
  sprite->Select();
  ExpectTiledAsDirect("tile-cache-selected-two", Foreground());
  // A selected sprite that moves keeps its tiles; its handles follow it.
  const ZnRectangle before = Foreground();
  sprite->ApplyNewRect(ZnRectangle{140, 70, 80, 80}, false);
  Settle();
  EXPECT_EQ(Statistics().sprite_rendered, 0u);
  EXPECT_GT(Statistics().scenery_rendered, 0u);
  ExpectTiledAsDirect("tile-cache-selected-moved", ZnRectangleUnion(before, Foreground()));
  scenery->Deselect();
  ExpectTiledAsDirect("tile-cache-deselected-one", ZnRectangleUnion(handles, Foreground()));
  sprite->Deselect();
  ExpectTiledAsDirect("tile-cache-deselected", before);
}

TEST_F(TileCacheOffscreenTest, ControlsComingIntoTheLayersAndGoingSpoilTheirTiles) {
  ShapesControl* bottom = Add(ZnRectangle{20, 20, 110, 80}, 0, 200, false);
  ShapesControl* top = Add(ZnRectangle{70, 50, 110, 80}, 0, 60, false);
  g_stack->SetAcceleratedRendering(true);
  Paint();
  // On top of the others.
  Add(ZnRectangle{40, 30, 60, 60}, 0, 120, false);
  ExpectTiledAsDirect("tile-cache-added-on-top");
  // Between two scenery controls: it joins the layer below it.
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  auto* between = new ShapesControl(0, 250);
  between->SetRectRaw(ZnRectangle{100, 30, 90, 100});
  card->AddChild(between, top);
  EXPECT_EQ(between->GetLayerId(), bottom->GetLayerId());
  EXPECT_NE(between->GetLayerId(), 0u);
  between->Open();
  controls_.push_back(between);
  ExpectTiledAsDirect("tile-cache-inserted");
  // Going, it takes its pixels out of the tiles it shared (the window is
  // asked to show the place again, the tiles are not).
  Paint();
  g_stack->DirtyRect(between->GetVisibleRect());
  between->Close();
  card->RemoveChild(between);
  g_stack->RemoveControl(between);
  controls_.erase(std::find(controls_.begin(), controls_.end(), between));
  delete between;
  ExpectTiledAsDirect("tile-cache-removed");
}

TEST_F(TileCacheOffscreenTest, AScrollingGroupMovesItsLayerWithItsContent) {
  ZnCard* card = ZnCard::From(g_stack->GetCurrentCard());
  Add(ZnRectangle{10, 10, 200, 130}, 0, 200, false);
  // A group whose locked rect shows the top of a taller child.
  auto* group = new ZnGroup();
  group->SetFlagBits(true, kZnGroupFlagLockLocation);
  auto* tall = new ShapesControl(0, 90);
  tall->SetRectRaw(ZnRectangle{30, 20, 120, 220});
  group->AddChild(tall, nullptr);
  group->SetRectRaw(ZnRectangle{30, 20, 120, 80});
  group->ComputeChildrenBox();
  group->SetRequestedLayerMode(kZnLayerModeScrolling);
  card->AddChild(group, nullptr);
  group->Open();
  controls_.push_back(group);
  g_stack->SetAcceleratedRendering(true);
  Paint();
  EXPECT_EQ(group->ComputeLayerMode(false), uint32_t(kZnLayerModeScrolling));
  EXPECT_TRUE(group->OwnsSprite());
  const int16_t top = tall->GetRect().y;
  ASSERT_TRUE(group->VScroll(40, true));
  EXPECT_EQ(group->GetVScroll(), 40);
  EXPECT_EQ(tall->GetRect().y, top - 40);
  // The layer's tiles moved with the content: only the rows that came into
  // view are drawn (the group shows 4 rows of 32-pixel tiles).
  Settle();
  EXPECT_GT(Statistics().sprite_rendered, 0u);
  EXPECT_LE(Statistics().sprite_rendered, 2u * 5u);
  ExpectTiledAsDirect("tile-cache-group-scrolled");
  ASSERT_TRUE(group->VScroll(-25, true));
  ExpectTiledAsDirect("tile-cache-group-scrolled-back");
}

TEST_F(TileCacheOffscreenTest, ACardThatGrowsIsPaintedAsItDrawsDirectly) {
  Add(ZnRectangle{180, 90, 120, 100}, 0, 200, false);
  ShapesControl* sprite = Add(ZnRectangle{200, 20, 90, 150}, 0, 60, true);
  g_stack->SetAcceleratedRendering(true);
  Paint();
  g_stack->SetRectRaw(ZnRectangle{40, 40, 330, 240});
  EXPECT_EQ(g_stack->GetCurrentCard()->GetRect().width, 330);
  EXPECT_EQ(g_stack->GetCurrentCard()->GetRect().height, 240);
  ExpectTiledAsDirect("tile-cache-card-grown");
  EXPECT_TRUE(sprite->OwnsSprite());
  g_stack->SetRectRaw(ZnRectangle{40, 40, 260, 150});
  ExpectTiledAsDirect("tile-cache-card-shrunk");
}

}  // namespace
