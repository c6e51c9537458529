// The tile cache with the software compositor: tiles kept, reused,
// retired, evicted and flushed; the display list; the composite onto a
// window surface, compared pixel for pixel with the same layers drawn
// directly.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "context_test_support.h"
#include "tile_scene.h"

namespace {

constexpr float kGrey = 0.5f;

// Holds one cache at a time, which TearDown destroys. A test that destroys it early must also set
// cache_ to null, or it would be destroyed twice.
class TileCacheTest : public GraphicsTest {
 protected:
  void TearDown() override {
    if (cache_ != nullptr) ZnTileCacheDestroy(cache_);
    GraphicsTest::TearDown();
  }
  // Overwrites cache_ without destroying an earlier cache, so loops destroy theirs first. The
  // default limit of 0x2000000 bytes has room for 8192 image tiles of 32 × 32 pixels at 4 bytes
  // each.
  ZnTileCacheRef Cache(uint16_t width, uint16_t height, uint32_t limit = 0x2000000) {
    cache_ = MakeSoftwareCache(width, height, limit);
    return cache_;
  }
  // The rendered and call counts are those of the latest frame, so they are read between one Frame
  // and the next.
  ZnTileCacheStatistics Stats() {
    ZnTileCacheStatistics statistics;
    ZnTileCacheGetStatistics(cache_, &statistics);
    return statistics;
  }
  // Composites the cache and draws the scene directly; both must agree.
  void ExpectTiledEqualsDirect(Scene& scene, uint16_t width, uint16_t height, const std::string& card = "") {
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_TRUE(ZnTileCacheIsValid(cache_));
    MemorySurface tiled(width, height, 0xFF000000);
    // Both surfaces start as the same opaque black, so a pixel that neither path paints still
    // agrees.
    MemorySurface direct(width, height, 0xFF000000);
    ASSERT_TRUE(CompositeAll(cache_, tiled));
    scene.Direct(direct);
    // The card is written before the comparison, so the pictures exist when it fails.
    if (!card.empty()) WriteTestCard(card, tiled.Pixels(), direct.Pixels(), width, height);
    // No tolerance: a difference of one step in one channel fails.
    EXPECT_EQ(MaxChannelDifference(tiled.Pixels(), direct.Pixels()), 0)
        << WorstPixel(tiled.Pixels(), direct.Pixels(), width);
  }
  ZnTileCacheRef cache_ = nullptr;
};

// Larger than the viewports used here, so it reaches each cell and closes the runs that no opaque
// layer in front has ended.
SceneLayer Background(float r, float g, float b) {
  SceneLayer layer;
  layer.bounds = {0, 0, 8192, 8192};
  layer.opaque = true;
  layer.draw = FillRect({0, 0, 8192, 8192}, r, g, b);
  return layer;
}

// The drawing uses viewport coordinates, so it normally repeats the origin of the bounds, unlike a
// sprite's.
SceneLayer Scenery(ZnRectangle32 bounds, SceneDraw draw, bool opaque = false) {
  SceneLayer layer;
  layer.bounds = bounds;
  layer.opaque = opaque;
  layer.draw = std::move(draw);
  return layer;
}

// The drawing is relative to the sprite's own top-left corner: content at (0, 0) appears at the
// origin of the bounds. The clip, in viewport coordinates, starts equal to the bounds, so a test
// that moves the sprite must change both.
SceneLayer Sprite(ZnRectangle32 bounds, SceneDraw draw, uint8_t ink = kZnInkBlendSrcOver, uint8_t opacity = 255) {
  SceneLayer layer;
  layer.sprite = true;
  layer.bounds = bounds;
  layer.clip = bounds;
  layer.ink = ink;
  layer.opacity = opacity;
  layer.draw = std::move(draw);
  return layer;
}

// Pixels that differ from their neighbours, so that no tile is one colour.
SceneDraw Checks(int left, int top, int width, int height) {
  // Values are captured by copy because the drawing runs long after this function has returned.
  // Squares are always whole: a width of 30 gives eight of them, 32 pixels across.
  return [=](ZnGContextRef context) {
    for (int y = top; y < top + height; y += 4) {
      for (int x = left; x < left + width; x += 4) {
        ZnGContextSetFillRGBAColor(context, (x % 256) / 255.0f, (y % 256) / 255.0f, ((x + y) % 7) / 7.0f, 1.0f);
        ZnGContextAddRectangle(context, ZnGRectangle{float(x), float(y), 4, 4});
        ZnGContextFill(context);
      }
    }
  };
}

SceneDraw Ellipse(ZnGPoint centre, ZnGSize radii, float r, float g, float b, bool antialias) {
  return [=](ZnGContextRef context) {
    ZnGContextSetShouldAntialias(context, antialias);
    ZnGContextSetFillRGBAColor(context, r, g, b, 1.0f);
    ZnGContextAddEllipse(context, centre, radii, 0);
    ZnGContextFill(context);
  };
}

TEST_F(TileCacheTest, AnUnchangedFrameRendersNothingAndComposesTheSame) {
  // Tiles are 32 pixels a side unless set otherwise. A width of 100 needs 4 columns and a height
  // of 70 needs 3 rows, with the last of each only partly in view.
  Cache(100, 70);
  Scene scene;
  scene.layers.push_back(Scenery({10, 5, 60, 50}, Checks(10, 5, 60, 50)));
  scene.layers.push_back(Background(0.2f, 0.4f, 0.6f));
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 12u);  // 4 × 3 cells
  ExpectTiledEqualsDirect(scene, 100, 70);
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 0u);
  EXPECT_EQ(Stats().renderer_calls, 0u);
  // Tiles that are reused still count as touched, which tells a kept frame from an empty one.
  EXPECT_EQ(Stats().tiles_touched, 12u);
  ExpectTiledEqualsDirect(scene, 100, 70);
}

TEST_F(TileCacheTest, EachLayerIsDrawnOncePerFrameWhateverTheTiles) {
  // Ten by ten cells. Rows 0 to 4 have runs starting at layer 1 and rows 5 to 9 at layer 2, so
  // half the tiles are captured after layer 2 is drawn and half after layer 1.
  Cache(320, 320);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 320, 160}, FillRect({0, 0, 320, 160}, 1, 0, 0, 0.5f)));
  scene.layers.push_back(Scenery({0, 100, 320, 220}, Checks(0, 100, 320, 220)));
  scene.layers.push_back(Background(1, 1, 1));
  scene.Frame(cache_);
  for (const SceneLayer& layer : scene.layers) EXPECT_EQ(layer.calls, 1);
  EXPECT_EQ(Stats().scenery_rendered, 100u);
}

TEST_F(TileCacheTest, LoweringTheLimitBelowTheCachedBytesFlushes) {
  Cache(64, 64);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 64, 64}, Checks(0, 0, 64, 64)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // Four tiles of 32 × 32 pixels at 4 bytes: 16384 bytes. The checks keep them from being solid,
  // which would count as nothing.
  EXPECT_EQ(ZnTileCacheGetCachedBytes(cache_), 4u * 32 * 32 * 4);
  ZnTileCacheSetCacheLimit(cache_, 4u * 32 * 32 * 4);  // not below: kept
  EXPECT_FALSE(ZnTileCacheIsFlushed(cache_));
  // One tile too few empties the whole cache rather than dropping a single tile.
  ZnTileCacheSetCacheLimit(cache_, 3u * 32 * 32 * 4);
  EXPECT_TRUE(ZnTileCacheIsFlushed(cache_));
  EXPECT_EQ(ZnTileCacheGetCachedBytes(cache_), 0u);
  EXPECT_EQ(Stats().tiles_in_use, 0u);
}

TEST_F(TileCacheTest, ATileUsedThisFrameIsNeverEvictedTheCacheGoesInvalid) {
  Cache(64, 64, 3u * 32 * 32 * 4);  // room for three of the four tiles
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 64, 64}, Checks(0, 0, 64, 64)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // The fourth capture needs room, but the three tiles that fill the limit belong to this same
  // frame, so none of them may go.
  EXPECT_FALSE(ZnTileCacheIsValid(cache_));
  // The caller draws directly meanwhile; the next frame starts flushed.
  ZnTileCacheSetCacheLimit(cache_, 4u * 32 * 32 * 4);
  // The raised limit holds all four tiles, and the new frame makes the cache valid again.
  scene.Frame(cache_);
  EXPECT_TRUE(ZnTileCacheIsValid(cache_));
  ExpectTiledEqualsDirect(scene, 64, 64);
}

TEST_F(TileCacheTest, TilesNotUsedInThisFrameAreEvictedOldestFirst) {
  Cache(64, 32, 2u * 32 * 32 * 4);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 64, 32}, Checks(0, 0, 64, 32)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  ASSERT_EQ(Stats().tiles_in_use, 2u);
  // A changed layer needs two new tiles: the two old ones make room.
  scene.layers[0].draw = Ellipse({32, 16}, {30, 14}, 1, 0, 0, true);
  // The cache cannot see that a drawing function was replaced; without this report the old tiles
  // would still match.
  ZnTileCacheUpdateScenery(cache_, scene.layers[0].id, {0, 0, 64, 32});
  scene.Frame(cache_);
  EXPECT_TRUE(ZnTileCacheIsValid(cache_));
  EXPECT_EQ(Stats().scenery_rendered, 2u);
  // The total stays at two tiles, so the old pair really was given back and not just left out of
  // the picture.
  EXPECT_EQ(ZnTileCacheGetCachedBytes(cache_), 2u * 32 * 32 * 4);
  ExpectTiledEqualsDirect(scene, 64, 32);
}

TEST_F(TileCacheTest, AGrowingViewportKeepsTheCompleteCells) {
  Cache(100, 80);  // 4 × 3 cells, 3 × 2 of them complete
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 200, 200}, Checks(0, 0, 200, 200)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 12u);
  ZnTileCacheSetViewport(cache_, ZnRectangle{0, 0, 160, 128});  // 5 × 4 cells
  scene.Frame(cache_);
  // The six complete cells keep their tiles. The six cut by the old right and bottom edges are
  // rendered again along with the eight new ones, which makes 14.
  EXPECT_EQ(Stats().scenery_rendered, 20u - 6u);
  ExpectTiledEqualsDirect(scene, 160, 128);
}

TEST_F(TileCacheTest, AnOpaqueLayerHidesWhatLiesBehindItInItsCell) {
  Cache(32, 32);
  Scene scene;
  scene.layers.push_back(Scenery({4, 4, 8, 8}, FillRect({4, 4, 8, 8}, 1, 0, 0, 0.5f)));
  // The opaque layer fills the cell, so the run is 1..2 and does not reach the background.
  scene.layers.push_back(Scenery({0, 0, 32, 32}, Checks(0, 0, 32, 32), true));
  scene.layers.push_back(Background(0, 1, 0));
  scene.Frame(cache_);
  uint32_t count = 0;
  const uint16_t* words = ZnTileCacheGetDisplayList(cache_, &count);
  ASSERT_EQ(count, 1u);
  // A zero word marks the start or end of a sprite, so a tile's word must differ from it.
  EXPECT_NE(words[0], 0u);
  // ZnTileRenderScenery starts at the highest last among the new tiles, here 2, so layer 3 is not
  // called.
  EXPECT_EQ(scene.layers[2].calls, 0);  // the background is never drawn here
  ExpectTiledEqualsDirect(scene, 32, 32);
}

TEST_F(TileCacheTest, UniformAreasBecomeSolidTilesAndTransparentOnesAreNeverComposited) {
  Cache(96, 64);
  Scene scene;
  // The front layer draws nothing over its right half: those tiles are clear.
  scene.layers.push_back(Scenery({0, 0, 96, 64}, FillRect({0, 0, 32, 64}, 0, 0, 1, 0.5f)));
  scene.layers.push_back(Sprite({0, 0, 96, 64}, FillRect({0, 0, 96, 64}, 0.25f, 0.25f, 0, 0.5f)));
  // The sprite between the two scenery layers splits each cell's scenery into a front run and a
  // back run, so a cell holds two scenery tiles.
  scene.layers.push_back(Background(kGrey, kGrey, kGrey));
  scene.Frame(cache_);
  EXPECT_EQ(ZnTileCacheGetCachedBytes(cache_), 0u);  // every tile is one colour

  uint32_t count = 0;
  ZnTileCacheGetDisplayList(cache_, &count);
  // Front run: 6 tiles, rendered after they were listed (the composite
  // skips the 4 clear ones). The sprite: a marker, 6 tiles, a header of 13
  // words and a marker. Background: 6.
  EXPECT_EQ(count, 6u + 1u + 6u + 13u + 1u + 6u);
  ExpectTiledEqualsDirect(scene, 96, 64);
  // Once known, the clear tiles are no longer listed.
  scene.Frame(cache_);
  ZnTileCacheGetDisplayList(cache_, &count);
  // Only the two tiles of the blue left column remain in the front run, and the list shrinks from
  // 33 words to 29.
  EXPECT_EQ(count, 2u + 1u + 6u + 13u + 1u + 6u);
}

TEST_F(TileCacheTest, TheDisplayListHoldsASpriteBetweenMarkersWithItsHeader) {
  Cache(64, 32);
  Scene scene;
  SceneLayer sprite = Sprite({-10, 3, 40, 20}, FillRect({0, 0, 40, 20}, 1, 0, 0), kZnInkBlendSrcOver, 200);
  // The clip is narrower than the bounds and partly outside the viewport, so the header's clip,
  // the bounds and the visible area all differ.
  sprite.clip = {-5, 4, 30, 18};
  scene.layers.push_back(sprite);
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  uint32_t count = 0;
  const uint16_t* words = ZnTileCacheGetDisplayList(cache_, &count);
  // The area 0..25 × 4..22 spans two of the sprite's cells; the background
  // two of the viewport's.
  ASSERT_EQ(count, 1u + 2u + 13u + 1u + 2u);
  EXPECT_EQ(words[0], 0u);
  EXPECT_NE(words[1], 0u);
  EXPECT_NE(words[2], 0u);
  // The first word has the ink in its low byte and the opacity in its high byte. Then come the
  // clip's height, width, y and x as 32-bit values, high word first: 0xFFFF, 0xFFFB is -5.
  const uint16_t header[9] = {uint16_t(kZnInkBlendSrcOver | (200 << 8)), 0, 18, 0, 30, 0, 4, 0xFFFF, 0xFFFB};
  for (int i = 0; i < 9; ++i) EXPECT_EQ(words[3 + i], header[i]) << i;
  // The remaining four header words are the origin of the sprite's grid, y before x, again high
  // word first.
  const int32_t origin_y = int32_t((uint32_t(words[12]) << 16) | words[13]);
  const int32_t origin_x = int32_t((uint32_t(words[14]) << 16) | words[15]);
  // The sprite's grid starts 128 cells before its bounds.
  EXPECT_EQ(origin_x, -10 - 128 * 32);
  EXPECT_EQ(origin_y, 3 - 128 * 32);
  EXPECT_EQ(words[16], 0u);
  EXPECT_NE(words[17], 0u);
  EXPECT_NE(words[18], 0u);
  ExpectTiledEqualsDirect(scene, 64, 32);
}

TEST_F(TileCacheTest, ASpriteMovedByWholePixelsKeepsItsTiles) {
  Cache(160, 128);
  Scene scene;
  scene.layers.push_back(Sprite({10, 12, 64, 48}, Checks(0, 0, 64, 48)));
  scene.layers.push_back(Scenery({0, 0, 160, 128}, Checks(0, 0, 160, 128), true));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  const uint32_t first = Stats().sprite_rendered;
  EXPECT_GT(first, 0u);
  // A move of 27 and 39 pixels, neither a multiple of the tile size. The tiles can stay because
  // their grid is tied to the sprite and not to the viewport.
  scene.layers[0].bounds = scene.layers[0].clip = {37, 51, 64, 48};
  scene.Frame(cache_);
  EXPECT_EQ(Stats().sprite_rendered, 0u);
  // The count runs over both frames, so the one call is that of the first.
  EXPECT_EQ(scene.layers[0].calls, 1);
  ExpectTiledEqualsDirect(scene, 160, 128);
}

TEST_F(TileCacheTest, ASpriteScrolledByWholePixelsRendersOnlyWhatComesIntoView) {
  Cache(128, 64);
  Scene scene;
  // The content scrolls: what the sprite draws at x lies at x - scroll.
  int32_t scroll = 0;
  SceneLayer sprite = Sprite({0, 0, 128, 64}, nullptr);
  // The scroll is captured by reference, so the same drawing follows later changes of the
  // variable.
  sprite.draw = [&scroll](ZnGContextRef context) {
    ZnGContextTranslateCTM(context, float(-scroll), 0);
    Checks(0, 0, 512, 64)(context);
  };
  scene.layers.push_back(sprite);
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  EXPECT_EQ(Stats().sprite_rendered, 8u);
  // Scrolled by a whole cell to the right: four cells are reused.
  scroll = -32;
  ZnTileCacheScrollSprite(cache_, scene.layers[0].id, 32, 0);
  scene.Frame(cache_);
  // One column of two cells comes in at the left, and the other six visible tiles are kept.
  EXPECT_EQ(Stats().sprite_rendered, 2u);
  ExpectTiledEqualsDirect(scene, 128, 64);
  // By 5 pixels: the grid moves by less than a cell, one more column shows.
  scroll = -37;
  ZnTileCacheScrollSprite(cache_, scene.layers[0].id, 5, 0);
  scene.Frame(cache_);
  // At an offset of 5 pixels the viewport's width spans five columns instead of four, and the two
  // cells of the added one are rendered.
  EXPECT_EQ(Stats().sprite_rendered, 2u);
  ExpectTiledEqualsDirect(scene, 128, 64);
}

TEST_F(TileCacheTest, PartlyClippedTilesBlitWithTheOffsetSource) {
  Cache(96, 96);
  Scene scene;
  SceneLayer sprite = Sprite({3, 5, 80, 80}, Checks(0, 0, 80, 80));
  // Within the sprite the clip runs from (10, 17) to (51, 54). It cuts all four tiles it meets,
  // and the first must be read from inside and not from its corner.
  sprite.clip = {13, 22, 41, 37};
  scene.layers.push_back(sprite);
  scene.layers.push_back(Background(0.1f, 0.2f, 0.3f));
  scene.Frame(cache_);
  ExpectTiledEqualsDirect(scene, 96, 96);
}

TEST_F(TileCacheTest, InksAndOpacitiesOfSpritesComposeAsTheirKernels) {
  for (uint8_t ink : {uint8_t(kZnInkBlendSrcOver), uint8_t(3), uint8_t(kZnInkBlendDst), uint8_t(41), uint8_t(7)}) {
    // Both ends of the opacity range and a value between them, each with its own cache and scene.
    for (uint8_t opacity : {uint8_t(255), uint8_t(128), uint8_t(0)}) {
      SCOPED_TRACE(testing::Message() << "ink " << int(ink) << " opacity " << int(opacity));
      Cache(96, 64);
      Scene scene;
      scene.layers.push_back(Scenery({60, 0, 30, 64}, Checks(60, 0, 30, 64)));
      // The sprite spans x 7 to 77 and so passes under the front layer, which starts at x 60, and
      // over the opaque one. Its ink is thus tested both below other scenery and on top of it.
      scene.layers.push_back(Sprite({7, 9, 70, 40}, Checks(0, 0, 70, 40), ink, opacity));
      scene.layers.push_back(Scenery({0, 0, 96, 64}, Checks(0, 0, 96, 64), true));
      scene.layers.push_back(Background(0, 0, 0));
      scene.Frame(cache_);
      ExpectTiledEqualsDirect(scene, 96, 64);
      // The fixture holds a single cache, so this one goes before the next round makes another.
      ZnTileCacheDestroy(cache_);
      cache_ = nullptr;
    }
  }
}

TEST_F(TileCacheTest, BlendDstLeavesTheSurface) {
  Cache(64, 64);
  Scene scene;
  // The sprite covers the whole surface, so a wrong blend would show at any pixel.
  scene.layers.push_back(Sprite({0, 0, 64, 64}, Checks(0, 0, 64, 64), kZnInkBlendDst));
  scene.layers.push_back(Background(0.5f, 0.5f, 0.5f));
  scene.Frame(cache_);
  MemorySurface tiled(64, 64, 0xFF000000);
  // Checked against a constant and not against direct drawing, so an error common to both paths
  // would show as well. The background's 0.5 becomes 0x7F.
  ASSERT_TRUE(CompositeAll(cache_, tiled));
  for (uint32_t y = 0; y < 64; ++y)
    for (uint32_t x = 0; x < 64; ++x) ASSERT_EQ(tiled.At(x, y), 0xFF7F7F7Fu);
}

TEST_F(TileCacheTest, AfterAFlushEveryLayerGetsANewId) {
  Cache(64, 64);
  Scene scene;
  scene.layers.push_back(Sprite({0, 0, 40, 40}, Checks(0, 0, 40, 40)));
  scene.layers.push_back(Scenery({0, 0, 64, 64}, Checks(0, 0, 64, 64)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // The second frame proves that the tiles were being reused, so the later counts come from the
  // flush alone.
  scene.Frame(cache_);
  EXPECT_EQ(Stats().renderer_calls, 0u);
  ZnTileCacheFlush(cache_);
  EXPECT_TRUE(ZnTileCacheIsFlushed(cache_));
  scene.Frame(cache_);
  EXPECT_FALSE(ZnTileCacheIsFlushed(cache_));
  // The 40 × 40 sprite takes 2 × 2 tiles. It lies in front of all scenery, so each of the four
  // cells has just one scenery run.
  EXPECT_EQ(Stats().sprite_rendered, 4u);
  EXPECT_EQ(Stats().scenery_rendered, 4u);
  ExpectTiledEqualsDirect(scene, 64, 64);
}

TEST_F(TileCacheTest, LayersRenumberedWhenANewOneComesInFront) {
  Cache(128, 64);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 128, 64}, Checks(0, 0, 128, 64)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // A new layer in front over the first cell only: only that cell renders.
  scene.layers.insert(scene.layers.begin(), Scenery({2, 2, 20, 20}, FillRect({2, 2, 20, 20}, 1, 1, 0)));
  scene.Frame(cache_);
  // The old run 1..2 becomes 2..3 in the seven other cells. Its length is unchanged, so
  // ZnTileRenumber keeps those tiles; the first cell now needs 1..3.
  EXPECT_EQ(Stats().scenery_rendered, 1u);
  EXPECT_EQ(scene.layers[1].id, 2u);
  ExpectTiledEqualsDirect(scene, 128, 64);
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 0u);
  // A change reported for the middle layer renders its cells again.
  scene.layers[1].draw = [](ZnGContextRef context) {
    Checks(0, 0, 128, 64)(context);
    FillRect({0, 0, 40, 10}, 0, 1, 0)(context);
  };
  // The reported area is 40 pixels wide and 10 high, so it touches the first two cells of the top
  // row.
  ZnTileCacheUpdateScenery(cache_, scene.layers[1].id, {0, 0, 40, 10});
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 2u);
  ExpectTiledEqualsDirect(scene, 128, 64);
}

TEST_F(TileCacheTest, ALayerNewInARunWhoseFirstAndLastStayStaysInLaterFrames) {
  Cache(64, 32);
  Scene scene;
  // The red line ends at x 40 and reaches into the second cell, so both cells have runs from layer
  // 1 to layer 3. The yellow layer lies in the second cell only.
  scene.layers.push_back(Scenery({0, 20, 40, 1}, FillRect({0, 20, 40, 1}, 1, 0, 0), true));
  scene.layers.push_back(Scenery({40, 0, 24, 32}, FillRect({40, 0, 24, 32}, 1, 1, 0)));
  scene.layers.push_back(Background(0, 0, 1));
  scene.Frame(cache_);
  // The second layer goes and a new one takes its place (and its number)
  // over the first cell, whose run still starts at the red layer and ends
  // at the background.
  ZnTileCacheUpdateScenery(cache_, scene.layers[1].id, scene.layers[1].bounds);
  scene.layers[1] = Scenery({0, 4, 40, 1}, FillRect({0, 4, 40, 1}, 0, 1, 0), true);
  scene.Frame(cache_);
  // The first cell's old tile also has the ends 1 and 3 but lacks the green line. Matching by the
  // ends alone would lose that line here.
  ExpectTiledEqualsDirect(scene, 64, 32);
  scene.Frame(cache_);
  // The frame after must settle on the new tile, neither drawing again nor going back to the old
  // one.
  EXPECT_EQ(Stats().scenery_rendered, 0u);
  ExpectTiledEqualsDirect(scene, 64, 32);
}

TEST_F(TileCacheTest, ARendererThatFailsMakesTheCacheInvalid) {
  Cache(64, 64);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 64, 64}, Checks(0, 0, 64, 64)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.layers[0].fail = true;
  scene.Frame(cache_);
  // One failing layer invalidates the whole cache, since the bitmap is shared and the tiles would
  // lack its pixels.
  EXPECT_FALSE(ZnTileCacheIsValid(cache_));
  MemorySurface tiled(64, 64);
  EXPECT_FALSE(CompositeAll(cache_, tiled));
  // An invalid cache is refused before the surface is locked, so the window is not disturbed.
  EXPECT_EQ(tiled.locks, 0);
  scene.layers[0].fail = false;
  // The next frame recovers by itself, with no explicit flush.
  scene.Frame(cache_);
  ExpectTiledEqualsDirect(scene, 64, 64);
}

TEST_F(TileCacheTest, TiledEqualsDirectForAntialiasedAndPlainShapes) {
  // With fractional radii the edges fall inside pixels, and they cross many cells. A tile drawn
  // with its own rounding or coverage would show a seam there.
  for (bool antialias : {false, true}) {
    Cache(160, 120);
    Scene scene;
    // The sprite's ellipse is placed within the sprite: its centre (50, 35) comes to (70, 65) on
    // the surface.
    scene.layers.push_back(Sprite({20, 30, 100, 70}, Ellipse({50, 35}, {48.3f, 33.7f}, 0.9f, 0.2f, 0.1f, antialias)));
    scene.layers.push_back(Scenery({5, 7, 150, 100}, Ellipse({80, 57}, {70.5f, 45.25f}, 0.1f, 0.3f, 0.9f, antialias)));
    scene.layers.push_back(Scenery({30, 3, 100, 110}, Ellipse({80, 58}, {40.7f, 52.2f}, 0.2f, 0.8f, 0.3f, antialias)));
    scene.layers.push_back(Background(1, 1, 0.9f));
    scene.Frame(cache_);
    ExpectTiledEqualsDirect(scene, 160, 120, antialias ? "tile-cache-antialiased" : "tile-cache-plain");
    ZnTileCacheDestroy(cache_);
    cache_ = nullptr;
  }
}

TEST_F(TileCacheTest, CompositorTypesAndTheSnapshotWithoutItsEntries) {
  Cache(64, 64);
  EXPECT_TRUE(ZnTileCacheIsCompositorTypeSupported(0));
  EXPECT_TRUE(ZnTileCacheIsCompositorTypeSupported(1));
  EXPECT_FALSE(ZnTileCacheIsCompositorTypeSupported(2));
  EXPECT_EQ(ZnTileCacheGetCompositorType(cache_), 1u);
  Scene scene;
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  ZnGImageRef image = nullptr;
  // The snapshot reports failure through its result, even after a frame has been made.
  EXPECT_FALSE(ZnTileCacheSnapshot(cache_, ZnRectangle{0, 0, 64, 64}, 64, 64, &image));
  // Type 0 has no compositor: a frame cannot keep tiles.
  EXPECT_TRUE(ZnTileCacheSetCompositorType(cache_, 0));
  scene.Frame(cache_);
  EXPECT_FALSE(ZnTileCacheIsValid(cache_));
  // Setting the software type again makes a fresh one.
  EXPECT_TRUE(ZnTileCacheSetCompositorType(cache_, 1));
  // Setting the type that is already in use must succeed as well.
  EXPECT_TRUE(ZnTileCacheSetCompositorType(cache_, 1));
  scene.Frame(cache_);
  ExpectTiledEqualsDirect(scene, 64, 64);
}

TEST_F(TileCacheTest, ASurfaceThatCannotBeLockedComposesNothing) {
  Cache(64, 64);
  Scene scene;
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // A start value that no layer paints, so pixels left alone can be told from painted ones.
  MemorySurface surface(64, 64, 0x12345678);
  EXPECT_FALSE(ZnTileCacheComposite(cache_, &surface, ZnGEdgeRectangle{100, 100, 200, 200}));
  // A lock that failed must not be followed by an unlock.
  EXPECT_EQ(surface.unlocks, 0);
  EXPECT_TRUE(ZnTileCacheComposite(cache_, &surface, ZnGEdgeRectangle{10, 10, 20, 20}));
  EXPECT_EQ(surface.unlocks, 1);
  EXPECT_EQ(surface.At(9, 9), 0x12345678u);
  // The rectangle is given by its edges, with the far ones excluded: (10, 10) is painted and (20,
  // 20) is not.
  EXPECT_EQ(surface.At(10, 10), 0xFF000000u);
  EXPECT_EQ(surface.At(20, 20), 0x12345678u);
}

TEST_F(TileCacheTest, ChangeReportsRetireTheTilesWhoseRunsTheyName) {
  // Three cells: the front layer lies in the first only, two more over all,
  // then the background. Runs: {1..4} in the first cell, {2..4} in the others.
  struct Case {
    const char* what;
    std::function<void(ZnTileCacheRef)> report;
    // How many of the three tiles the frame after the report has to render; the scene itself does
    // not change.
    uint32_t rendered;
  };
  const ZnRectangle32 all = {0, 0, 96, 32};
  const ZnRectangle32 first = {0, 0, 32, 32};
  const ZnRectangle32 last = {64, 0, 32, 32};
  // A change to a layer retires the tiles in the area whose runs contain it. A boundary n lies
  // between layers n - 1 and n and retires the runs that contain both, so 2 affects one tile, 3
  // affects three and 1 none. A move counts for the old and the new area: layer 2 is in the runs
  // of both, layer 1 in the first cell's only.
  const Case cases[] = {
      {"layer 1 changed everywhere", [&](ZnTileCacheRef c) { ZnTileCacheUpdateScenery(c, 1, all); }, 1},
      {"layer 3 changed in the last cell", [&](ZnTileCacheRef c) { ZnTileCacheUpdateScenery(c, 3, last); }, 1},
      {"between 1 and 2", [&](ZnTileCacheRef c) { ZnTileCacheUpdateSceneryBoundary(c, 2, all); }, 1},
      {"between 2 and 3", [&](ZnTileCacheRef c) { ZnTileCacheUpdateSceneryBoundary(c, 3, all); }, 3},
      {"boundary of layer 1", [&](ZnTileCacheRef c) { ZnTileCacheUpdateSceneryBoundary(c, 1, all); }, 0},
      {"layer 1 moved to the last cell", [&](ZnTileCacheRef c) { ZnTileCacheMoveScenery(c, 1, first, last); }, 1},
      {"layer 2 moved within", [&](ZnTileCacheRef c) { ZnTileCacheMoveScenery(c, 2, first, last); }, 2},
      {"below layer 3 in the middle cell",
       [&](ZnTileCacheRef c) { ZnTileCacheFlushSceneryBelow(c, 3, ZnRectangle32{32, 0, 32, 32}); }, 1},
      {"nothing while flushed",
       [&](ZnTileCacheRef c) {
         // The flush already takes all three tiles; a report that follows it must do no harm.
         ZnTileCacheFlush(c);
         ZnTileCacheUpdateScenery(c, 1, all);
       },
       3},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    Cache(96, 32);
    Scene scene;
    scene.layers.push_back(Scenery(first, FillRect({4, 4, 20, 20}, 1, 0, 0)));
    scene.layers.push_back(Scenery(all, Checks(0, 0, 96, 32)));
    scene.layers.push_back(Scenery(all, FillRect({40, 10, 50, 10}, 0, 0, 1)));
    scene.layers.push_back(Background(0, 0, 0));
    scene.Frame(cache_);
    // If the first frame did not make exactly three tiles, the counts below would mean nothing.
    ASSERT_EQ(Stats().scenery_rendered, 3u);
    test.report(cache_);
    scene.Frame(cache_);
    EXPECT_EQ(Stats().scenery_rendered, test.rendered);
    ExpectTiledEqualsDirect(scene, 96, 32);
    ZnTileCacheDestroy(cache_);
    cache_ = nullptr;
  }
}

TEST_F(TileCacheTest, CompactingDropsTheTilesTheLastFrameDidNotUse) {
  Cache(96, 32);
  Scene scene;
  scene.layers.push_back(Scenery({0, 0, 96, 32}, Checks(0, 0, 96, 32)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  // The layer changes in two cells: their old tiles are left unused.
  scene.layers[0].draw = [](ZnGContextRef context) {
    Checks(0, 0, 96, 32)(context);
    FillRect({0, 0, 64, 32}, 0, 1, 0)(context);
  };
  ZnTileCacheUpdateScenery(cache_, scene.layers[0].id, {0, 0, 64, 32});
  scene.Frame(cache_);
  EXPECT_EQ(Stats().scenery_rendered, 2u);
  // Three and not five: the two tiles that were replaced no longer count as in use.
  EXPECT_EQ(Stats().tiles_in_use, 3u);
  ZnTileCacheCompact(cache_);
  // Every tile was used by the last frame: none goes.
  EXPECT_EQ(Stats().tiles_in_use, 3u);
  ExpectTiledEqualsDirect(scene, 96, 32);
  // A new tile size flushes and renders every cell again.
  ZnTileCacheSetTileSize(cache_, 16);
  EXPECT_TRUE(ZnTileCacheIsFlushed(cache_));
  scene.Frame(cache_);
  // At 16 pixels a side the viewport has 6 × 2 cells.
  EXPECT_EQ(Stats().scenery_rendered, 12u);
  ExpectTiledEqualsDirect(scene, 96, 32);
}

TEST_F(TileCacheTest, ARemovedSpriteFreesItsSlotForTheNextNewSprite) {
  Cache(64, 64);
  Scene scene;
  scene.layers.push_back(Sprite({0, 0, 40, 40}, Checks(0, 0, 40, 40)));
  scene.layers.push_back(Background(0, 0, 0));
  scene.Frame(cache_);
  const uint32_t id = scene.layers[0].id;
  ZnTileCacheRemoveSprite(cache_, id);
  // Without an id the layer is entered as a new sprite in the next frame.
  scene.layers[0].id = 0;
  scene.layers[0].draw = FillRect({0, 0, 40, 40}, 1, 1, 0);
  scene.Frame(cache_);
  EXPECT_EQ(scene.layers[0].id, id);
  // The id is the same as before, but the removed sprite's tiles must not come back with it: all 2
  // × 2 cells are rendered with the new content.
  EXPECT_EQ(Stats().sprite_rendered, 4u);
  ExpectTiledEqualsDirect(scene, 64, 64);
}

}  // namespace
