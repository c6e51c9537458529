// A graphic and the mouse, driven by injected input: the hit test of every
// style (a stroke band of its line size, ovals, polylines, filled
// polygons), shapes made by the graphic tools (a line by press, drag and
// release; a polygon by clicks, its segments held to steps of 22.5 degrees
// with Shift; a freehand curve), and the edit tools' handles (vertices, a
// closed sub-path's pair, the gradient's points turning together).
#include <cmath>
#include <memory>
#include <string>

#include "engine/engine_globals.h"
#include "engine/random_math.h"
#include "objects/graphic.h"
#include "objects_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

// The tests put one graphic on a card, call its mouse methods or change its geometry directly, and
// read back points, rectangles, gradient points or a script's log. Hit asks about a single pixel,
// which an unfilled shape judges more strictly than a larger rectangle. The creation tests share
// an order: set the style, place a one-pixel rectangle at the starting point, call BeginCreation,
// then move and press. The edit tests choose an edit mode first and take the tool from the graphic
// afterwards, since the mode decides whether there is a tool. Positions depend on the globals
// Zngrid and Znmodifiers, which the fixture puts back after each test.
bool Hit(ZnGraphic* graphic, int16_t x, int16_t y) { return graphic->IntersectsRect({x, y, 1, 1}); }

class GraphicInputTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    // Zngrid is global and outlives the test, so its value is kept here for TearDown. The base
    // SetUp has to run first because path() is used below.
    grid_ = Zngrid;
    Zngrid = false;
    graphic_ = new ZnGraphic;
    graphic_->SetId(2000);
    // The graphic is handed to the card here; nothing in this fixture deletes it.
    fixture::Place(path().card, graphic_);
  }
  void TearDown() override {
    Zngrid = grid_;
    // A test that sets a modifier leaves it set, so clearing it here keeps the next test from
    // running with Shift down.
    Znmodifiers = 0;
    ObjectsTest::TearDown();
  }
  ZnGraphic* graphic_ = nullptr;
  bool grid_ = true;
};

TEST_F(GraphicInputTest, AnUnfilledRectangleIsHitOnlyInTheBandOfItsStroke) {
  graphic_->SetRectRaw({10, 10, 50, 50});
  graphic_->SetLineSize(2);
  // The rectangle covers columns 10 to 59. With a line size of 2, columns 10 and 11 belong to the
  // left stroke, 13 is already inside, and 5 lies outside altogether.
  EXPECT_TRUE(Hit(graphic_, 10, 30));
  EXPECT_TRUE(Hit(graphic_, 11, 30));
  EXPECT_FALSE(Hit(graphic_, 13, 30));
  EXPECT_FALSE(Hit(graphic_, 35, 35));
  EXPECT_FALSE(Hit(graphic_, 5, 30));
  // A filled one is hit everywhere; a marquee meets it anywhere.
  ASSERT_TRUE(graphic_->SetFilled(true));
  EXPECT_TRUE(Hit(graphic_, 35, 35));
  ASSERT_TRUE(graphic_->SetFilled(false));
  // This 5 by 5 rectangle lies wholly in the empty interior and touches no stroke, yet it counts
  // as a meeting, unlike the single pixel at 35,35.
  EXPECT_TRUE(graphic_->IntersectsRect({30, 30, 5, 5}));
  // A hidden graphic is never hit.
  graphic_->SetFlagBits(false, kZnObjectFlagVisible);
  EXPECT_FALSE(Hit(graphic_, 10, 30));
}

// The ring is checked at its leftmost part, at the centre and at a corner. The corner 1,1 is
// inside the bounding rectangle but outside the oval, so a test of the rectangle alone would
// wrongly accept it.
TEST_F(GraphicInputTest, OvalsAreHitOnTheirRingAndNarrowOnesEverywhere) {
  graphic_->SetScriptStyle(kZnGraphicStyleOval);
  graphic_->SetRectRaw({0, 0, 100, 60});
  graphic_->SetLineSize(1);
  EXPECT_TRUE(Hit(graphic_, 1, 31));
  EXPECT_FALSE(Hit(graphic_, 50, 30));
  EXPECT_FALSE(Hit(graphic_, 1, 1));
  ASSERT_TRUE(graphic_->SetFilled(true));
  EXPECT_TRUE(Hit(graphic_, 50, 30));
  ASSERT_TRUE(graphic_->SetFilled(false));
  graphic_->SetRectRaw({0, 0, 4, 60});
  // At a width of 4 the whole row counts as hit although the oval is unfilled, even at x 0 and 3
  // near its tip, where a true ring would leave the corners out.
  for (int16_t x = 0; x < 4; ++x) EXPECT_TRUE(Hit(graphic_, x, 1)) << x;
}

TEST_F(GraphicInputTest, LinesAndPolygonsAreHitNearTheirSegmentsOrInside) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  const ZnPoint line[] = {{10, 10}, {90, 10}};
  ASSERT_TRUE(graphic_->SetPoints(line, 2));
  EXPECT_TRUE(Hit(graphic_, 50, 10));
  EXPECT_FALSE(Hit(graphic_, 50, 20));
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  // The triangle is given as three points without repeating the first, and still has an inside
  // once it is filled.
  const ZnPoint triangle[] = {{10, 10}, {90, 10}, {50, 90}};
  ASSERT_TRUE(graphic_->SetPoints(triangle, 3));
  EXPECT_FALSE(Hit(graphic_, 50, 40));
  ASSERT_TRUE(graphic_->SetFilled(true));
  EXPECT_TRUE(Hit(graphic_, 50, 40));
  // This point is in the bounding box but outside the shape: at y 80 the sides have closed in to x
  // 45 on the left and 55 on the right.
  EXPECT_FALSE(Hit(graphic_, 15, 80));
}

// ---- Creation ------------------------------------------------------------------------------

TEST_F(GraphicInputTest, ALineIsMadeByAPressADragAndARelease) {
  fixture::SetScript(graphic_, Logged("on mouseMove x, y\n  put x & \",\" & y & \";\" after gLog\nend mouseMove"));
  // The script is parsed before the first move so that its mouseMove handler can log what the
  // graphic sends while it is being placed.
  ASSERT_TRUE(graphic_->ParseScript(false, true));
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  // The corner of this rectangle becomes the line's first point, which is why the finished line
  // starts at x 20 without any press there.
  graphic_->SetRectRaw({20, 20, 1, 1});
  graphic_->BeginCreation();
  EXPECT_TRUE(graphic_->MouseMove(30, 25));
  EXPECT_TRUE(graphic_->IsPlacing());
  EXPECT_TRUE(graphic_->MouseMove(80, 60));
  // Placing a shape does not swallow the messages: each move reaches the script with its own
  // coordinates.
  EXPECT_EQ(Log(), "30,25;80,60;");
  EXPECT_TRUE(graphic_->MouseUp(1, 0));
  EXPECT_FALSE(graphic_->IsPlacing());
  ASSERT_EQ(graphic_->GetPointCount(), 2u);
  EXPECT_EQ(graphic_->GetPoints()[0].x, 20);
  EXPECT_EQ(graphic_->GetPoints()[1].x, 80);
  EXPECT_EQ(graphic_->GetPoints()[1].y, 60);
  // The rectangle holds the stroke around the points.
  EXPECT_EQ(graphic_->GetRect().x, 19);
  // Starting at column 19, a width of 62 runs through column 80, so the end point at x 80 is still
  // inside.
  EXPECT_EQ(graphic_->GetRect().width, 62);
}

// While a polygon is being placed, its last point follows the mouse and a press fixes it. Unlike a
// line, a release does not finish it; a press on the first point does.
TEST_F(GraphicInputTest, APolygonTakesAVertexPerClickAndEndsOnItsFirstPoint) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetRectRaw({10, 10, 1, 1});
  graphic_->BeginCreation();
  graphic_->MouseMove(50, 10);
  EXPECT_TRUE(graphic_->MouseDown(1));
  EXPECT_TRUE(graphic_->MouseUp(1, 0));
  EXPECT_TRUE(graphic_->IsPlacing());
  graphic_->MouseMove(50, 50);
  graphic_->MouseDown(1);
  graphic_->MouseMove(10, 10);
  // The four points are the start, the two fixed by presses, and the one still following the mouse
  // at 10,10.
  EXPECT_EQ(graphic_->GetPointCount(), 4u);
  graphic_->MouseDown(1);
  EXPECT_FALSE(graphic_->IsPlacing());
  const ZnPoint* p = graphic_->GetPoints();
  // The closing press adds no further vertex. The moving point stays as the fourth, so the
  // finished polygon repeats its first point at the end.
  ASSERT_EQ(graphic_->GetPointCount(), 4u);
  EXPECT_EQ(p[0].x, 10);
  EXPECT_EQ(p[1].x, 50);
  EXPECT_EQ(p[2].y, 50);
  EXPECT_EQ(p[3].x, 10);
  EXPECT_EQ(p[3].y, 10);
}

TEST_F(GraphicInputTest, ADoubleClickEndsAPolygonWithoutItsExtraVertex) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetRectRaw({10, 10, 1, 1});
  graphic_->BeginCreation();
  graphic_->MouseMove(50, 10);
  graphic_->MouseDown(1);
  graphic_->MouseMove(50, 50);
  graphic_->MouseDown(1);
  // The second press has fixed 50,50 and left another moving point on the same spot. The double
  // click drops that duplicate, leaving 10,10, 50,10 and 50,50.
  EXPECT_TRUE(graphic_->MouseDoubleUp(1));
  EXPECT_FALSE(graphic_->IsPlacing());
  EXPECT_EQ(graphic_->GetPointCount(), 3u);
}

TEST_F(GraphicInputTest, ShiftHoldsASegmentToStepsOfTheSlices) {
  // The 22.5 used below is 360 / 16, so the test holds only for this number of slices.
  ASSERT_EQ(Znslices, 16);
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  graphic_->SetRectRaw({20, 20, 1, 1});
  graphic_->BeginCreation();
  // The value 1 is read as Shift by the graphic. It is set after BeginCreation and stays on for
  // the whole loop.
  Znmodifiers = 1;
  // No press comes between the moves, so each one repositions the same moving end around the fixed
  // start at 20,20. The position 60,52, for example, lies at about 38.7 degrees, or 1.72 steps,
  // and has to be pulled to a whole step.
  for (const auto& [x, y] : {std::pair{60, 37}, std::pair{60, 52}, std::pair{21, 70}, std::pair{-15, 12}}) {
    graphic_->MouseMove(x, y);
    const ZnPoint& last = graphic_->GetPoints()[graphic_->GetPointCount() - 1];
    const double degrees = std::atan2(last.y - 20.0, last.x - 20.0) * 180 / M_PI;
    const double steps = degrees / 22.5;
    // Points have whole coordinates, so a held angle is rarely exact. The tolerance of 0.05 step
    // allows about 1.1 degrees of rounding.
    EXPECT_NEAR(steps, std::round(steps), 0.05) << x << "," << y << " gives " << last.x << "," << last.y;
  }
}

TEST_F(GraphicInputTest, AFreehandCurveKeepsEveryPosition) {
  graphic_->SetScriptStyle(kZnGraphicStyleCurve);
  graphic_->SetRectRaw({5, 5, 1, 1});
  graphic_->BeginCreation();
  for (int i = 0; i < 10; ++i) graphic_->MouseMove(10 + i, 20 + i * i);
  graphic_->MouseUp(1, 0);
  // The count equals the number of moves, so the starting rectangle contributes no extra point.
  // The last move has i = 9 and y = 20 + 81 = 101.
  ASSERT_EQ(graphic_->GetPointCount(), 10u);
  EXPECT_EQ(graphic_->GetPoints()[9].y, 101);
}

// ---- Edit tools ----------------------------------------------------------------------------

TEST_F(GraphicInputTest, AHandleIsTheHandleSizeCentredOnItsPoint) {
  ASSERT_EQ(Znhandlesize, 8);
  const ZnRectangle handle = ZnGraphicEditTool::HandleRect({100, 100});
  // Half of the size 8 is taken off the centre, giving pixels 96 to 103. An even size cannot be
  // symmetric: four pixels lie before the point and three after it.
  EXPECT_EQ(handle.x, 96);
  EXPECT_EQ(handle.x + handle.width - 1, 103);
  EXPECT_EQ(handle.y, 96);
}

TEST_F(GraphicInputTest, DraggingTheFirstVertexOfAClosedPolygonMovesItsLastToo) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  // The polygon counts as closed because its fifth point equals its first. Both sit under one
  // handle, and moving just one would open the shape.
  const ZnPoint square[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}, {10, 10}};
  ASSERT_TRUE(graphic_->SetPoints(square, 5));
  graphic_->SetEditMode(kZnGraphicEditPolygon);
  ZnGraphicEditTool* tool = graphic_->GetEditTool();
  ASSERT_NE(tool, nullptr);
  EXPECT_EQ(graphic_->GetEditMode(), kZnGraphicEditPolygon);
  // Between handles nothing is taken.
  EXPECT_FALSE(tool->MouseDown(30, 30, 1));
  EXPECT_EQ(tool->HitTest(30, 30), -1);
  // The press is off the vertex by 1,2 but within its handle, which spans 6 to 13. The drag
  // applies the mouse's travel of 10,20 to the vertex, giving 20,30, instead of putting the vertex
  // under the mouse.
  EXPECT_TRUE(tool->MouseDown(11, 12, 1));
  EXPECT_TRUE(tool->MouseMove(21, 32));
  EXPECT_TRUE(tool->MouseUp(21, 32, 1));
  const ZnPoint* p = graphic_->GetPoints();
  EXPECT_EQ(p[0].x, 20);
  EXPECT_EQ(p[0].y, 30);
  EXPECT_EQ(p[4].x, 20);
  EXPECT_EQ(p[4].y, 30);
  EXPECT_EQ(p[1].x, 50);
  // The handles make the tool's rectangle and widen the visible one.
  const ZnRectangle handles = tool->GetRect();
  EXPECT_EQ(handles.x, 6);
  EXPECT_EQ(handles.y, 6);
  // The rightmost vertices are at x 50, so their handles start at 46 and end before 54. On the
  // left, the vertex at x 10 gives 6.
  EXPECT_EQ(handles.x + handles.width, 54);
  EXPECT_LE(graphic_->GetVisibleRect().x, 6);
  // A mode without a gradient makes no tool.
  graphic_->SetEditMode(kZnGraphicEditFillGradient);
  EXPECT_EQ(graphic_->GetEditTool(), nullptr);
}

TEST_F(GraphicInputTest, TurningTheToHandleTurnsViaWithItUnlessShiftIsDown) {
  graphic_->SetRectRaw({0, 0, 200, 200});
  bool made = false;
  ZnGradient* gradient = graphic_->EnsureGradient(true, &made);
  // The gradient belongs to the graphic and is changed through this pointer, so the tool made
  // below works on these same points.
  gradient->from = {100, 100};
  gradient->to = {150, 100};
  gradient->via = {100, 130};
  graphic_->SetEditMode(kZnGraphicEditFillGradient);
  ZnGraphicEditTool* tool = graphic_->GetEditTool();
  ASSERT_NE(tool, nullptr);
  // The handle numbers are 0 for from, 1 for to and 2 for via.
  EXPECT_EQ(tool->HitTest(150, 100), 1);
  EXPECT_EQ(tool->HitTest(100, 130), 2);
  EXPECT_EQ(tool->HitTest(100, 100), 0);
  ASSERT_TRUE(tool->MouseDown(150, 100, 1));
  // Moving to from 150,100 to 100,150 is a quarter turn around from. The offset of via, 0,30,
  // becomes -30,0 in the same turn, which puts it at 70,100.
  EXPECT_TRUE(tool->MouseMove(100, 150));
  EXPECT_TRUE(tool->MouseUp(100, 150, 1));
  EXPECT_EQ(gradient->to.x, 100);
  EXPECT_EQ(gradient->to.y, 150);
  EXPECT_EQ(gradient->via.x, 70);
  EXPECT_EQ(gradient->via.y, 100);
  // With Shift only the to point moves.
  Znmodifiers = 1;
  ASSERT_TRUE(tool->MouseDown(100, 150, 1));
  tool->MouseMove(150, 100);
  tool->MouseUp(150, 100, 1);
  EXPECT_EQ(gradient->to.x, 150);
  EXPECT_EQ(gradient->via.x, 70);
  EXPECT_EQ(gradient->via.y, 100);
  // The from handle moves the whole gradient.
  Znmodifiers = 0;
  ASSERT_TRUE(tool->MouseDown(100, 100, 1));
  // The travel of 10,5 is added to all three points, leaving from at 110,105, to at 160,105 and
  // via at 80,105.
  tool->MouseMove(110, 105);
  tool->MouseUp(110, 105, 1);
  EXPECT_EQ(gradient->to.x, 160);
  EXPECT_EQ(gradient->via.y, 105);
  // Three points on one row bound no area.
  EXPECT_EQ(tool->GetGradientRect().x, kZnPointGap);
  gradient->via = {110, 140};
  const ZnRectangle box = tool->GetGradientRect();
  // The box spans the extremes of the points: x from 110 to 160 and y from 105 to 140.
  EXPECT_EQ(box.x, 110);
  EXPECT_EQ(box.width, 50);
  EXPECT_EQ(box.height, 35);
  // Removing the gradient takes its tool with it.
  graphic_->RemoveGradient(true);
  EXPECT_EQ(graphic_->GetEditTool(), nullptr);
}

// ---- The browse tool, resizing and flips --------------------------------------------------

TEST_F(GraphicInputTest, UnderTheBrowseToolAClickSendsItsMessagesAndTheToolSeesUnhandledPresses) {
  fixture::SetScript(graphic_, Logged("on mouseDown b\n  put \"down \" & b & \";\" after gLog\nend mouseDown\n"
                                      "on mouseUp b\n  put \"up \" & b & \";\" after gLog\nend mouseUp\n"
                                      "on mouseRelease b\n  put \"release \" & b & \";\" after gLog\nend mouseRelease"));
  ASSERT_TRUE(graphic_->ParseScript(false, true));
  graphic_->SetRectRaw({10, 10, 50, 50});
  // The click at 20,20 is well inside the stroke, so without the fill it would miss the graphic.
  ASSERT_TRUE(graphic_->SetFilled(true));
  graphic_->MouseMove(20, 20);
  EXPECT_TRUE(graphic_->MouseDown(1));
  EXPECT_TRUE(graphic_->MouseUp(1, 0));
  graphic_->MouseDown(3);
  // Leaving the graphic with the button down changes the message of the release: mouseRelease is
  // sent in place of mouseUp.
  graphic_->MouseMove(200, 200);
  graphic_->MouseUp(3, 0);
  EXPECT_EQ(Log(), "down 1;up 1;down 3;release 3;");
}

TEST_F(GraphicInputTest, TheEffectivePointsOfAnOvalFollowItsArc) {
  ZnEngineInitializeMath();
  graphic_->SetScriptStyle(kZnGraphicStyleOval);
  graphic_->SetRectRaw({0, 0, 100, 100});
  const std::vector<ZnPoint> whole = graphic_->GetEffectivePoints();
  EXPECT_GT(whole.size(), 100u);
  for (const ZnPoint& p : whole) {
    EXPECT_GE(p.x, 0);
    EXPECT_LE(p.x, 100);
  }
  // With a quarter arc the points stay in the upper half: the centre row is 50, and the limit of
  // 51 leaves a pixel for rounding.
  graphic_->SetArcAngle(90);
  const std::vector<ZnPoint> quarter = graphic_->GetEffectivePoints();
  EXPECT_LT(quarter.size(), whole.size());
  for (const ZnPoint& p : quarter) EXPECT_LE(p.y, 51);
}

TEST_F(GraphicInputTest, GradientsFollowTheRectangleFromTheirReference) {
  graphic_->SetRectRaw({0, 0, 102, 102});
  bool made = false;
  ZnGradient* gradient = graphic_->EnsureGradient(true, &made);
  gradient->from = {1, 1};
  gradient->to = {101, 1};
  gradient->via = {1, 51};
  // A move moves the points.
  graphic_->SetRectRaw({10, 20, 102, 102});
  EXPECT_EQ(gradient->from.x, 11);
  EXPECT_EQ(gradient->via.y, 71);
  // Two resizes scale from the one reference.
  graphic_->SetRectRaw({10, 20, 202, 52});
  ASSERT_TRUE(gradient->HasReference());
  // Scaling works on the rectangle less one pixel at each edge. The width goes from 102 to 202, so
  // 100 becomes 200 and to lands 200 right of from. The height goes from 102 to 52, so the offset
  // 50 of via becomes 25.
  EXPECT_EQ(gradient->to.x, 11 + 200);
  EXPECT_EQ(gradient->via.y, 21 + 25);
  graphic_->SetRectRaw({10, 20, 102, 102});
  // Going back to the old size gives exactly the old points, because they are computed from the
  // reference and not from the already scaled values.
  EXPECT_EQ(gradient->to.x, 111);
  EXPECT_EQ(gradient->via.y, 71);
}

TEST_F(GraphicInputTest, AFlipMirrorsTheReferenceSoTheShapeTurnsOver) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  const ZnPoint points[] = {{10, 10}, {50, 30}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  ZnRectangle rect = graphic_->GetRect();
  // Without a reference a flip does nothing.
  graphic_->FlipHorizontal();
  EXPECT_EQ(graphic_->GetPoints()[0].x, 10);
  rect.width = static_cast<uint16_t>(rect.width + 40);
  // This first resize creates the reference that the flips below need. The 40 between the points
  // doubles to 80, so the second point moves from x 50 to 90.
  graphic_->SetRectRaw(rect);
  EXPECT_EQ(graphic_->GetPoints()[1].x, 90);
  // The resize after a flip scales from the mirrored reference.
  graphic_->FlipHorizontal();
  rect.width = static_cast<uint16_t>(rect.width + 2);
  graphic_->SetRectRaw(rect);
  // After the mirror the first point is at the right end. The span has grown by the 2 added to the
  // width, from 80 to 82, giving 10 + 82 = 92.
  EXPECT_EQ(graphic_->GetPoints()[0].x, 92);
  EXPECT_EQ(graphic_->GetPoints()[1].x, 10);
  EXPECT_EQ(graphic_->GetPoints()[0].y, 10);
  graphic_->FlipVertical();
  rect.height = static_cast<uint16_t>(rect.height + 2);
  graphic_->SetRectRaw(rect);
  // The same holds vertically: the span of 20 grows to 22, and the first point goes to the bottom
  // at 10 + 22 = 32.
  EXPECT_EQ(graphic_->GetPoints()[0].y, 32);
  EXPECT_EQ(graphic_->GetPoints()[1].y, 10);
}

}  // namespace
