// The drawing operations every class shares, against a recording drawing
// context: 3D and plain borders, drop shadows, the marquee; and placing
// objects beside each other and their overlap.
#include <string>
#include <vector>

#include "objects/object_drawing.h"
#include "objects_test_support.h"
#include "recording_drawing_context.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::RecordingDrawingContext;
using Lines = std::vector<std::string>;

// The tests draw through a control into a RecordingDrawingContext and compare the call texts it
// gathers, so the order of the drawing calls counts as much as their coordinates. Colour gives the
// control distinct grey levels, which makes a band in the wrong colour visible in the text. The
// look is a global that the border tests set for themselves before they draw.
class ObjectDrawingTest : public ObjectsTest {
 protected:
  // A control whose border colours are its own: top 200, bottom 100,
  // border 50, shadow 30, background 150 (grey levels).
  void Colour(fixture::Control& control) {
    // Multiplying by 257 spreads an 8-bit level over 16 bits: 200 becomes 51400, which is 0xC8C8,
    // and 255 would become 65535. The recorded texts show the level as 200 again.
    auto grey = [](uint16_t level) {
      uint16_t v = static_cast<uint16_t>(level * 257);
      return ZnColor{v, v, v, 0};
    };
    // A failing ASSERT leaves this helper but not the test that called it, so the drawing checks
    // would still run, with the colours set up to that point.
    ASSERT_TRUE(control.SetColor(4, grey(200), nullptr));
    ASSERT_TRUE(control.SetColor(5, grey(100), nullptr));
    ASSERT_TRUE(control.SetColor(3, grey(50), nullptr));
    ASSERT_TRUE(control.SetColor(6, grey(30), nullptr));
    ASSERT_TRUE(control.SetColor(1, grey(150), nullptr));
  }
  void TearDown() override {
    // The look is a global. Left at 1, 2 or 3 it would change the borders drawn by a later test.
    Znlookandfeel = 0;
    ObjectsTest::TearDown();
  }
};

TEST_F(ObjectDrawingTest, AThreeDBorderWiderThanHalfTheHeightDrawsBandsOfHalfTheHeight) {
  fixture::Control control;
  Colour(control);
  Znlookandfeel = 2;
  RecordingDrawingContext raised;
  // The width of 10 is cut to 6 / 2 = 3, which puts the inner corners at 13,23 and 47,23. The
  // first band has square ends; the second is laid over them and cuts the corners diagonally, so
  // the two cannot change places. The point 47,23 comes twice because 20 + 3 and 26 - 3 are the
  // same height.
  control.Draw3DBorder(raised, ZnRectangle{10, 20, 40, 6}, 1, 10);
  EXPECT_EQ(raised.calls, (Lines{"SetForeground 200,200,200", "FillPolygon 10,20 50,20 50,23 13,23 13,26 10,26",
                                 "SetForeground 100,100,100", "FillPolygon 50,26 10,26 13,23 47,23 47,23 50,20"}));
  // Pressed types swap the top and bottom colours.
  RecordingDrawingContext pressed;
  control.Draw3DBorder(pressed, ZnRectangle{10, 20, 40, 6}, 2, 10);
  EXPECT_EQ(pressed.Calls("SetForeground"), (Lines{"SetForeground 100,100,100", "SetForeground 200,200,200"}));
  // The bevelled looks with more than two pixels draw the same two bands.
  Znlookandfeel = 1;
  RecordingDrawingContext motif;
  control.Draw3DBorder(motif, ZnRectangle{0, 0, 20, 20}, 0, 4);
  EXPECT_EQ(motif.Calls("FillPolygon").size(), 2u);
  // A width of 0, a rectangle 1 high, or another look: nothing.
  RecordingDrawingContext none;
  // One context takes these three calls, so the single check for an empty list covers them
  // together. Half of a height of 1 rounds down to 0, which is why the width of 3 leaves nothing
  // to draw there.
  control.Draw3DBorder(none, ZnRectangle{0, 0, 20, 20}, 1, 0);
  control.Draw3DBorder(none, ZnRectangle{0, 0, 20, 1}, 1, 3);
  Znlookandfeel = 3;
  control.Draw3DBorder(none, ZnRectangle{0, 0, 20, 20}, 1, 3);
  EXPECT_TRUE(none.calls.empty());
}

TEST_F(ObjectDrawingTest, ATwoPixelBevelIsFourOnePixelBandsByType) {
  fixture::Control control;
  Colour(control);
  Znlookandfeel = 1;
  const ZnRectangle rect = {0, 0, 10, 10};
  // Without the opaque flag the outer top-left band takes the background colour, 150.
  control.ChangeFlags(false, kZnObjectFlagOpaque);
  RecordingDrawingContext raised;
  control.Draw3DBorder(raised, rect, 1, 2);
  // The top-left bands stop at 9 and leave the last row and column to the bottom-right band, which
  // runs from 10,10 to 10,0. The bands come in the order outer top-left, inner top-left, inner
  // bottom-right, outer bottom-right.
  EXPECT_EQ(raised.calls,
            (Lines{"SetForeground 150,150,150", "FillPolygon 0,0 9,0 9,1 1,1 1,9 0,9",  // outer: background
                   "SetForeground 200,200,200", "FillPolygon 1,1 8,1 8,2 2,2 2,8 1,8",  // inner: top
                   "SetForeground 100,100,100", "FillPolygon 9,9 1,9 2,8 8,8 8,2 9,1",  // inner: bottom
                   "SetForeground 0,0,0", "FillPolygon 10,10 0,10 1,9 9,9 9,1 10,0"}));
  // Opaque and raised: the outer top-left is grey.
  control.ChangeFlags(true, kZnObjectFlagOpaque);
  RecordingDrawingContext opaque;
  control.Draw3DBorder(opaque, rect, 1, 2);
  EXPECT_EQ(opaque.calls[0], "SetForeground 128,128,128");
  // Pressed and raised: black, hilited top, background, top.
  RecordingDrawingContext pressed;
  // The opaque flag is still set here and in the lowered case below.
  control.Draw3DBorder(pressed, rect, 3, 2);
  EXPECT_EQ(pressed.Calls("SetForeground"), (Lines{"SetForeground 0,0,0", "SetForeground 100,100,100",
                                                   "SetForeground 150,150,150", "SetForeground 200,200,200"}));
  // A lowered type 2 under Motif skips the inner bottom-right band.
  RecordingDrawingContext lowered;
  control.Draw3DBorder(lowered, rect, 2, 2);
  EXPECT_EQ(lowered.Calls("FillPolygon").size(), 3u);
  EXPECT_EQ(lowered.Calls("SetForeground"),
            (Lines{"SetForeground 100,100,100", "SetForeground 0,0,0", "SetForeground 200,200,200"}));
}

TEST_F(ObjectDrawingTest, DropShadowsFillTwoStripsAndAnOffsetOfZeroFillsNothingVisible) {
  fixture::Control control;
  Colour(control);
  struct Case {
    int16_t offset;
    Lines fills;
  };
  // The rectangle spans 10 to 50 and 20 to 26 and includes the shadow. With offset 4 the bottom
  // strip starts at 10 + 4 and 26 - 4 and is 40 - 4 wide; the right strip starts at 50 - 4 and 20
  // + 4 and is 6 - 4 high. With offset -2 the strips move to the top and left, and the left one is
  // 6 - 2 - 2 = 2 high. An offset of 0 still makes both calls, with a height or width of 0.
  const Case cases[] = {
      {0, {"FillRect 10,26,40,0", "FillRect 50,20,0,6"}},
      {4, {"FillRect 14,22,36,4", "FillRect 46,24,4,2"}},
      {-2, {"FillRect 10,20,38,2", "FillRect 10,22,2,2"}},
  };
  for (const Case& test : cases) {
    RecordingDrawingContext context;
    control.DrawDropShadow(context, ZnRectangle{10, 20, 40, 6}, test.offset);
    EXPECT_EQ(context.Calls("SetForeground"), (Lines{"SetForeground 30,30,30"})) << test.offset;
    EXPECT_EQ(context.Calls("FillRect"), test.fills) << test.offset;
  }
}

TEST_F(ObjectDrawingTest, APlainBorderOutlinesInsideAndPutsTheLineBack) {
  fixture::Control control;
  Colour(control);
  RecordingDrawingContext none;
  // A width of 0 returns before even the colour is set.
  control.DrawBorder(none, ZnRectangle{0, 0, 20, 20}, 0);
  EXPECT_TRUE(none.calls.empty());
  RecordingDrawingContext context;
  // The line gets a state of its own first, so that putting it back can be told from setting some
  // default. Clearing the list afterwards keeps these two calls out of the comparison. The border
  // changes the width and the last value and keeps the 1 and 2 between them; the miter limit is
  // recorded in tenths, so 4.0 reads 40/10.
  context.SetLineAttributes(1, 1, 2, 0);
  context.SetMiterLimit(4.0);
  context.calls.clear();
  control.DrawBorder(context, ZnRectangle{0, 0, 20, 20}, 3);
  EXPECT_EQ(context.calls,
            (Lines{"SetForeground 50,50,50", "SetLineAttributes 3 1 2 1", "SetMiterLimit 20/10",
                   "DrawRect 0,0,20,20 inside", "SetLineAttributes 1 1 2 0", "SetMiterLimit 40/10"}));
}

TEST_F(ObjectDrawingTest, TheMarqueeIsBlackThenWhiteDashesAndResetsTheLine) {
  RecordingDrawingContext context;
  // Both passes outline the same rectangle. The white dashes start 4 further on, one dash length,
  // so they fall into the gaps the black ones leave.
  ZnDrawMarqueeRect(context, ZnRectangle{5, 6, 30, 20});
  EXPECT_EQ(context.calls, (Lines{"SetForeground 0,0,0", "SetLineAttributes 0 1 1 1", "SetDashes 0 4 4",
                                  "DrawRect 5,6,30,20", "SetForeground 255,255,255", "SetDashes 4 4 4",
                                  "DrawRect 5,6,30,20", "SetLineAttributes 0 0 1 2"}));
}

TEST_F(ObjectDrawingTest, PlacingBesideAReferenceAndOverlapThresholds) {
  fixture::Control control;
  control.SetRectRaw(ZnRectangle{0, 0, 20, 10});
  // The odd sizes make the rounding of the centred position visible: 100 + 11 = 111 and 50 + 11 =
  // 61.
  const ZnRectangle reference = {100, 50, 41, 31};
  struct Case {
    uint32_t horizontal;
    uint32_t vertical;
    int16_t x;
    int16_t y;
  };
  // Codes 1 to 5 place the control horizontally and 6 to 10 vertically: before the reference, at
  // its near edge, centred, at its far edge and after it. The last row relies on the row before
  // it: 0 and 11 move nothing, so the control stays at 141,81.
  const Case cases[] = {{1, 6, 80, 40},  {2, 7, 100, 50}, {3, 8, 111, 61},
                        {4, 9, 121, 71}, {5, 10, 141, 81}, {0, 11, 141, 81}};
  // Centring halves by shifting: (20 - 41) >> 1 is -11.
  for (const Case& test : cases) {
    control.PlaceRelativeTo(reference, test.horizontal, test.vertical);
    EXPECT_EQ(control.GetRect().x, test.x) << test.horizontal;
    EXPECT_EQ(control.GetRect().y, test.y) << test.vertical;
    EXPECT_EQ(control.GetRect().width, 20);
  }

  fixture::Control a;
  fixture::Control b;
  fixture::Control far;
  a.SetRectRaw(ZnRectangle{0, 0, 20, 20});
  // The rectangles a and b share the single pixel 19,19. That is enough for thresholds up to 255
  // and too little for 256.
  b.SetRectRaw(ZnRectangle{19, 19, 5, 5});
  // This one starts at 20, just past the last column of a, so objects that merely touch do not
  // intersect.
  far.SetRectRaw(ZnRectangle{20, 0, 5, 5});
  EXPECT_TRUE(ZnObjectIntersect(&a, &b, 0));
  EXPECT_TRUE(ZnObjectIntersect(&a, &b, 255));
  EXPECT_FALSE(ZnObjectIntersect(&a, &b, 256));
  EXPECT_FALSE(ZnObjectIntersect(&a, &far, 0));
}

}  // namespace
