// The graphic control: its record (tag 18) with points, gaps, markers,
// dashes, label and gradients through save and load in old and new file
// versions, the rectangle that follows the points and the points that
// follow the rectangle (inside a scrolled group too), and the gradient's
// ramp text and stored form.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "objects/graphic.h"
#include "objects/group.h"
#include "objects/stack_children.h"
#include "objects/stack_file.h"
#include "objects_test_support.h"
#include "properties/property_types.h"
#include "stack_file_test_support.h"

namespace {

using objects_test::ObjectsTest;

void ExpectRect(const ZnRectangle& rect, int x, int y, int width, int height) {
  EXPECT_EQ(rect.x, x);
  EXPECT_EQ(rect.y, y);
  EXPECT_EQ(rect.width, width);
  EXPECT_EQ(rect.height, height);
}

// Points are joined by blanks, as in "20,0 gap 40,40". A gap is told by its x alone and its y is
// not shown, so a test that cares about that y must look at the point itself.
std::string PointText(const std::vector<ZnPoint>& points) {
  std::string text;
  for (const ZnPoint& p : points) {
    if (!text.empty()) text += ' ';
    text += p.x == kZnPointGap ? std::string("gap") : std::to_string(p.x) + "," + std::to_string(p.y);
  }
  return text;
}

// Each test starts with a fresh default graphic on the path's card. The fixture keeps a bare
// pointer to it and has no delete for it.
class GraphicTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    graphic_ = new ZnGraphic;
    graphic_->SetId(2000);
    fixture::Place(path().card, graphic_);
  }
  // Saves graphic_ in the given file version and loads the record into a new graphic, which the
  // caller owns. Save writes a tag byte first and Load expects to start after it, so that byte is
  // checked and cut off. Failed EXPECT checks in here don't stop the test.
  std::unique_ptr<ZnGraphic> RoundTrip(uint32_t version) {
    WriteHandle out;
    // Save shifts the points by this global, so a leftover value would move them.
    Znsaveoffset = {0, 0};
    EXPECT_EQ(graphic_->Save(out.get(), false, false, version), kZnIOStatusOk);
    Bytes bytes = out.Take();
    EXPECT_EQ(bytes.at(0), kZnStackFileTagGraphic);
    // The byte after the record ends its property sets.
    ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("00")}));
    auto back = std::make_unique<ZnGraphic>();
    EXPECT_EQ(back->Load(in.get(), version), kZnIOStatusOk);
    // Just the appended byte may be left: none would mean that Load read past the record, more
    // that it stopped short.
    EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u);
    return back;
  }
  ZnGraphic* graphic_ = nullptr;
};

TEST_F(GraphicTest, TheConstructorsDefaults) {
  EXPECT_EQ(graphic_->GetStyle(), kZnGraphicStyleRectangle);
  EXPECT_EQ(graphic_->GetLineSize(), 1);
  EXPECT_EQ(graphic_->GetArcAngle(), 360);
  EXPECT_EQ(graphic_->GetRoundRadius(), 15);
  EXPECT_EQ(graphic_->GetArrowSize(), 3);
  EXPECT_EQ(graphic_->GetPolySides(), 4);
  EXPECT_EQ(graphic_->GetMiterLimit(), 10.0);
  EXPECT_TRUE(graphic_->HasFlag(kZnGraphicFlagAntialiased));
  EXPECT_FALSE(graphic_->HasFlag(kZnGraphicFlagFilled));
  EXPECT_FALSE(graphic_->HasFlag(kZnObjectFlagShowBorder));
  EXPECT_FALSE(graphic_->HasFlag(kZnObjectFlagTraversalOn));
  EXPECT_EQ(graphic_->GetCapStyle(), kZnGraphicCapRound);
  EXPECT_EQ(graphic_->GetJoinStyle(), kZnGraphicJoinRound);
  EXPECT_EQ(graphic_->GetFillRule(), kZnGraphicFillRuleNone);
  EXPECT_EQ(graphic_->GetFlags() & kZnObjectFlagTextAlign, 0x200u);
  EXPECT_EQ(graphic_->GetType(), 55u);
  EXPECT_STREQ(graphic_->GetTypeName(), "graphic");
  // The stack reader makes graphics for their tag.
  const ZnStackChildClass* graphic_class = ZnStackFindChildClassByTag(kZnStackFileTagGraphic);
  ASSERT_NE(graphic_class, nullptr);
  EXPECT_EQ(graphic_class->type, 55u);
}

TEST_F(GraphicTest, ALineOfSizeFourGetsItsRectangleFromItsPoints) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  graphic_->SetLineSize(4);
  const ZnPoint points[] = {{10, 10}, {50, 10}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  // Line size 4 gives a margin of 3, so the box 10, 10, 40, 0 becomes 7, 7, 46, 6. The test has
  // set no rectangle itself up to here.
  ExpectRect(graphic_->GetRect(), 7, 7, 46, 6);
  ExpectRect(graphic_->GetShapeBounds(), 10, 10, 40, 0);
  // Moving keeps the size and moves the points; resizing scales them from
  // the reference, a second time from the same one.
  graphic_->SetRectRaw({17, 27, 46, 6});
  EXPECT_EQ(PointText(graphic_->GetPointList()), "20,30 60,30");
  graphic_->SetRectRaw({17, 27, 86, 6});
  // 86 less twice the margin of 3 leaves 80, so the line now runs from 20 to 100. Going back to 46
  // restores 60 exactly, since both sizes scale from the reference and not from each other's
  // result.
  EXPECT_EQ(PointText(graphic_->GetPointList()), "20,30 100,30");
  graphic_->SetRectRaw({17, 27, 46, 6});
  EXPECT_EQ(PointText(graphic_->GetPointList()), "20,30 60,30");
}

TEST_F(GraphicTest, AVerticalTwoPointLineResizesWithoutDividingByZero) {
  graphic_->SetScriptStyle(kZnGraphicStyleLine);
  const ZnPoint points[] = {{30, 10}, {30, 50}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  ZnRectangle rect = graphic_->GetRect();
  rect.width = static_cast<uint16_t>(rect.width + 20);
  rect.height = static_cast<uint16_t>(rect.height * 2);
  graphic_->SetRectRaw(rect);
  const std::vector<ZnPoint>& scaled = graphic_->GetPointList();
  ASSERT_EQ(scaled.size(), 2u);
  // The top stays put and the far end moves down. The x values are not checked; both points start
  // with the same x, so the shape has a width of 0 that must not become a divisor.
  EXPECT_EQ(scaled[0].y, 10);
  EXPECT_GT(scaled[1].y, 50);
}

TEST_F(GraphicTest, PointsWithAGapSurviveTheRecordInEveryVersion) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  // Line size 3 and arrow size 5 differ from the defaults 1 and 3, and the marker line size 2 from
  // both, so a field that is swapped on the way shows.
  graphic_->SetLineSize(3);
  graphic_->SetArrowSize(5);
  graphic_->SetMarkerLineSize(2);
  // The gap splits the list into two sub-paths and has to come back as a gap at the same place.
  const ZnPoint points[] = {{0, 0}, {20, 0}, {kZnPointGap, kZnPointGap}, {40, 40}, {60, 40}};
  ASSERT_TRUE(graphic_->SetPoints(points, 5));
  const ZnPoint markers[] = {{-2, -2}, {2, -2}, {0, 2}};
  ASSERT_TRUE(graphic_->SetMarkerPoints(markers, 3));
  const int32_t dashes[] = {4, 2, 1};
  ASSERT_TRUE(graphic_->SetDashes(dashes, 3));
  Held label(MakeString("Label"));
  graphic_->SetLabel(static_cast<ZnStringRef>(label.get()));
  for (uint32_t version : {2400u, 5500u, 7000u, 8100u}) {
    SCOPED_TRACE(version);
    std::unique_ptr<ZnGraphic> back = RoundTrip(version);
    EXPECT_EQ(back->GetStyle(), kZnGraphicStylePolygon);
    EXPECT_EQ(PointText(back->GetPointList()), "0,0 20,0 gap 40,40 60,40");
    EXPECT_EQ(PointText(back->GetMarkerPoints()), "-2,-2 2,-2 0,2");
    EXPECT_EQ(back->GetLineSize(), 3);
    EXPECT_EQ(back->GetArrowSize(), 5);
    EXPECT_EQ(back->GetMarkerLineSize(), 2);
    EXPECT_EQ(back->GetDashes(), (std::vector<uint8_t>{4, 2, 1}));
    // The test sets neither this flag nor the marker one itself; they follow from the dashes and
    // the marker points.
    EXPECT_TRUE(back->HasFlag(kZnGraphicFlagDashes));
    EXPECT_TRUE(back->HasFlag(kZnGraphicFlagMarkerDrawn));
    EXPECT_EQ(AsciiText(back->GetLabel()), "Label");
    // Files before 2700 know no antialiasing.
    EXPECT_EQ(back->HasFlag(kZnGraphicFlagAntialiased), version >= 2700);
  }
}

TEST_F(GraphicTest, ALabelOutsideTheNativeCharactersIsMarkedAndSurvivesTheRecord) {
  const char16_t units[] = u"Gr\u00fc\u00dfe \u2603";
  ZnStringRef label = nullptr;
  ASSERT_TRUE(ZnStringCreateWithChars(reinterpret_cast<const ZnChar*>(units), 7, &label));
  graphic_->SetLabel(label);
  std::unique_ptr<ZnGraphic> back = RoundTrip(8100);
  ASSERT_NE(back->GetLabel(), nullptr);
  EXPECT_TRUE(ZnStringIsEqualTo(back->GetLabel(), label, kZnStringOptionExact));
  // The create call handed this reference to the test, which gives it back after its last use of
  // the label.
  ZnValueRelease(label);
  // Before saving, the mark that old versions write such a label in UTF-16
  // by is set; a native label clears it again.
  EXPECT_NE(graphic_->GetTextAttributeFlags() & kZnObjectTextUnicode, 0);
  Held plain(MakeString("plain"));
  graphic_->SetLabel(static_cast<ZnStringRef>(plain.get()));
  // Save updates the mark on graphic_ itself, so the flag check below reads the saved graphic and
  // not the loaded one.
  back = RoundTrip(5500);
  EXPECT_EQ(AsciiText(back->GetLabel()), "plain");
  EXPECT_EQ(graphic_->GetTextAttributeFlags() & kZnObjectTextUnicode, 0);
}

TEST_F(GraphicTest, TheSaveOffsetMovesThePointsButNotTheGaps) {
  graphic_->SetScriptStyle(kZnGraphicStyleCurve);
  // 10,10 is written as 15,5 and 30,30 as 35,25. If the offset were added to the gap too, its x
  // would no longer be the gap value and the sub-paths would join.
  const ZnPoint points[] = {{10, 10}, {kZnPointGap, kZnPointGap}, {30, 30}};
  ASSERT_TRUE(graphic_->SetPoints(points, 3));
  WriteHandle out;
  Znsaveoffset = {5, -5};
  ASSERT_EQ(graphic_->Save(out.get(), false, false, 8100), kZnIOStatusOk);
  // The offset is global, so it is put back before anything else saves.
  Znsaveoffset = {0, 0};
  Bytes bytes = out.Take();
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("00")}));
  ZnGraphic back;
  ASSERT_EQ(back.Load(in.get(), 8100), kZnIOStatusOk);
  EXPECT_EQ(PointText(back.GetPointList()), "15,5 gap 35,25");
}

TEST_F(GraphicTest, EveryStyleKeepsItsOwnFields) {
  // One row for each style tried: set changes the fields that belong to it, and check looks for
  // them in the loaded graphic. Lambdas without captures turn into these plain function pointers.
  struct Case {
    uint32_t style;
    void (*set)(ZnGraphic&);
    bool (*check)(const ZnGraphic&);
  };
  const Case cases[] = {
      {kZnGraphicStyleRoundRect, [](ZnGraphic& g) { g.SetRoundRadius(7); },
       [](const ZnGraphic& g) { return g.GetRoundRadius() == 7; }},
      {kZnGraphicStyleOval,
       [](ZnGraphic& g) {
         g.SetStartAngle(45);
         g.SetArcAngle(200);
       },
       [](const ZnGraphic& g) { return g.GetStartAngle() == 45 && g.GetArcAngle() == 200; }},
      {kZnGraphicStyleRegular, [](ZnGraphic& g) { g.SetPolySides(7); },
       [](const ZnGraphic& g) { return g.GetPolySides() == 7; }},
      {kZnGraphicStyleRectangle, [](ZnGraphic&) {}, [](const ZnGraphic& g) { return g.GetPointCount() == 0; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    graphic_->SetScriptStyle(c.style);
    // Comes before c.set, because SetAngle also changes the start angle: the oval's 45 must
    // overwrite this 33.
    graphic_->SetAngle(33);
    c.set(*graphic_);
    std::unique_ptr<ZnGraphic> back = RoundTrip(8100);
    EXPECT_EQ(back->GetStyle(), c.style);
    EXPECT_TRUE(c.check(*back));
  }
}

TEST_F(GraphicTest, GradientsMiterAndMarginsTravelInTheExtensionBlock) {
  graphic_->SetRectRaw({10, 10, 80, 40});
  bool made = false;
  // True asks for the fill gradient and false for the stroke gradient; the flag tells whether the
  // call created it.
  ZnGradient* fill = graphic_->EnsureGradient(true, &made);
  ASSERT_TRUE(made);
  fill->kind = kZnGradientRadial;
  fill->quality = 1;
  fill->mirror = true;
  fill->repeat = 3;
  const char ramp[] = "0,255,0,0\n0.5,0,255,0,128\n1,0,0,255";
  ASSERT_TRUE(ZnGradientParseRamp(ramp, sizeof ramp - 1, &fill->ramp));
  ZnGradient* stroke = graphic_->EnsureGradient(false, &made);
  stroke->wrap = true;
  graphic_->SetMiterLimit(4.5);
  graphic_->SetMarginsEach(1, 2, 3, 4);
  for (uint32_t version : {2700u, 8100u}) {
    SCOPED_TRACE(version);
    std::unique_ptr<ZnGraphic> back = RoundTrip(version);
    ASSERT_NE(back->GetFillGradient(), nullptr);
    ASSERT_NE(back->GetStrokeGradient(), nullptr);
    const ZnGradient& g = *back->GetFillGradient();
    EXPECT_EQ(g.kind, kZnGradientRadial);
    EXPECT_EQ(g.quality, 1);
    EXPECT_TRUE(g.mirror);
    EXPECT_FALSE(g.wrap);
    EXPECT_EQ(g.repeat, 3);
    // Offsets are written with five decimals. The alpha appears just where it was given, so the
    // middle stop keeps its 128 and the others have four numbers.
    EXPECT_EQ(ZnGradientFormatRamp(g.ramp), "0.00000,255,0,0\n0.50000,0,255,0,128\n1.00000,0,0,255");
    EXPECT_EQ(g.from.x, fill->from.x);
    EXPECT_EQ(g.via.y, fill->via.y);
    EXPECT_FALSE(g.HasReference());
    EXPECT_TRUE(back->GetStrokeGradient()->wrap);
    EXPECT_DOUBLE_EQ(back->GetMiterLimit(), 4.5);
    EXPECT_EQ(back->GetLeftMargin(), 1);
    EXPECT_EQ(back->GetTopMargin(), 2);
    EXPECT_EQ(back->GetRightMargin(), 3);
    EXPECT_EQ(back->GetBottomMargin(), 4);
  }
}

TEST_F(GraphicTest, AColourTakesThePlaceOfItsGradient) {
  bool made = false;
  graphic_->EnsureGradient(true, &made);
  graphic_->EnsureGradient(false, &made);
  ZnExecContext context;
  const ZnNamedColor red = {nullptr, 0xFFFF, 0, 0};
  // Index 1 removes the fill gradient and leaves the stroke's in place; index 0 then removes that
  // one.
  graphic_->SetColorAt(context, 1, red);
  EXPECT_EQ(graphic_->GetFillGradient(), nullptr);
  EXPECT_NE(graphic_->GetStrokeGradient(), nullptr);
  graphic_->SetColorAt(context, 0, red);
  EXPECT_EQ(graphic_->GetStrokeGradient(), nullptr);
}

TEST_F(GraphicTest, TooManyPointsOrAnUnclosablePolygonChangeNothing) {
  graphic_->SetScriptStyle(kZnGraphicStylePolygon);
  const ZnPoint three[] = {{0, 0}, {10, 0}, {10, 10}};
  ASSERT_TRUE(graphic_->SetPoints(three, 3));
  // 65536 is one more than a list may hold. The call fails and the three old points stay.
  std::vector<ZnPoint> many(65536, ZnPoint{1, 1});
  EXPECT_FALSE(graphic_->SetPoints(many.data(), 65536));
  EXPECT_EQ(graphic_->GetPointCount(), 3u);
  // Filled closes the polygon; 65535 open points can be stored but not
  // closed.
  ASSERT_TRUE(graphic_->SetFilled(true));
  EXPECT_EQ(PointText(graphic_->GetPointList()), "0,0 10,0 10,10 0,0");
  many.resize(65535);
  // Makes the list open. The graphic is filled by now, so the list would have to be closed with a
  // 65536th point; the call fails and the four points from before stay.
  many.back() = {5, 5};
  EXPECT_FALSE(graphic_->SetPoints(many.data(), 65535));
  EXPECT_EQ(graphic_->GetPointCount(), 4u);
  // 256 doesn't fit in a byte, and one bad length refuses the whole list, the 4 included.
  const int32_t bad[] = {4, 256};
  EXPECT_FALSE(graphic_->SetDashes(bad, 2));
  EXPECT_TRUE(graphic_->GetDashes().empty());
}

TEST_F(GraphicTest, TheStylesTextAndArcAreStoredAsRectangleAndOval) {
  graphic_->SetScriptStyle(kZnGraphicStyleText);
  EXPECT_EQ(graphic_->GetStyle(), kZnGraphicStyleRectangle);
  EXPECT_EQ(graphic_->GetScriptStyle(), kZnGraphicStyleText);
  // Text and rectangle share one stored style. Giving the graphic a line size is enough to make it
  // report rectangle again.
  graphic_->SetLineSize(1);
  EXPECT_EQ(graphic_->GetScriptStyle(), kZnGraphicStyleRectangle);
  // Arc is stored as an oval with an arc angle of 90 in place of the default 360. It is not
  // remembered as a style of its own, so reading the style gives oval.
  graphic_->SetScriptStyle(kZnGraphicStyleArc);
  EXPECT_EQ(graphic_->GetScriptStyle(), kZnGraphicStyleOval);
  EXPECT_EQ(graphic_->GetArcAngle(), 90);
  graphic_->SetAngle(-30);
  EXPECT_EQ(graphic_->GetStartAngle(), 330);
  graphic_->SetArcAngle(400);
  EXPECT_EQ(graphic_->GetArcAngle(), 360);
}

TEST_F(GraphicTest, EffectivePointsOfTheRectangleAndTheRegularPolygon) {
  graphic_->SetRectRaw({10, 20, 30, 40});
  // Four corners clockwise from the top left, with 10 + 30 = 40 and 20 + 40 = 60 and no repeated
  // first one. The regular polygon below does repeat it, so three sides give four points.
  EXPECT_EQ(PointText(graphic_->GetEffectivePoints()), "10,20 40,20 40,60 10,60");
  graphic_->SetScriptStyle(kZnGraphicStyleRegular);
  graphic_->SetPolySides(3);
  const std::vector<ZnPoint> regular = graphic_->GetEffectivePoints();
  ASSERT_EQ(regular.size(), 4u);
  EXPECT_EQ(regular.front().x, regular.back().x);
  EXPECT_EQ(regular.front().y, regular.back().y);
}

TEST_F(GraphicTest, ACopyTakesTheShapeButNotTheCaches) {
  graphic_->SetScriptStyle(kZnGraphicStyleCurve);
  const ZnPoint points[] = {{1, 2}, {3, 4}};
  ASSERT_TRUE(graphic_->SetPoints(points, 2));
  bool made = false;
  graphic_->EnsureGradient(true, &made)->repeat = 9;
  graphic_->SetRectRaw({0, 0, 100, 100});
  // The resize has to have left a reference here, or its absence in the copy would prove nothing.
  ASSERT_TRUE(graphic_->HasResizeReference());
  ZnGraphic copy(*graphic_);
  EXPECT_EQ(PointText(copy.GetPointList()), PointText(graphic_->GetPointList()));
  ASSERT_NE(copy.GetFillGradient(), nullptr);
  EXPECT_EQ(copy.GetFillGradient()->repeat, 9);
  EXPECT_FALSE(copy.HasResizeReference());
}

// ---- The ramp and the stored gradient ------------------------------------------------------

std::string RampOf(const char* text) {
  std::vector<ZnGradientRampStop> ramp;
  // Bad text becomes "<invalid>"; good text gives the stored offsets, then "|", then the ramp
  // written back, as in "32767;|0.50000,1,2,3" for "0.5,1,2,3".
  if (!ZnGradientParseRamp(text, std::strlen(text), &ramp)) return "<invalid>";
  std::string offsets;
  for (const ZnGradientRampStop& stop : ramp) offsets += std::to_string(stop.offset) + ";";
  return offsets + "|" + ZnGradientFormatRamp(ramp);
}

TEST(GradientRamp, LinesReadAndWriteInTheCLocale) {
  struct Case {
    const char* text;
    const char* expected;
  };
  // Offsets are held to 0..1 and scaled to 65535, rounded down: 0.5 is 32767 and 0.2 is 13107.
  // Colours are held to 0..255, so 300 becomes 255 and -4 becomes 0. Stops come back in order of
  // offset, blank lines are passed over, and an empty text is a valid ramp without stops. 32767
  // must print as 0.50000, though 32767 / 65535 alone would round to 0.49999.
  const Case cases[] = {
      {"0,255,0,0\n1,0,0,255", "0;65535;|0.00000,255,0,0\n1.00000,0,0,255"},
      {"0.5,1,2,3", "32767;|0.50000,1,2,3"},
      {"0.5,1,2,3\n0.2,4,5,6", "13107;32767;|0.20000,4,5,6\n0.50000,1,2,3"},
      {"0,1,2,3,128", "0;|0.00000,1,2,3,128"},
      {"2,300,-4,7", "65535;|1.00000,255,0,7"},
      {"-1,1,1,1\n\n\n1,2,2,2", "0;65535;|0.00000,1,1,1\n1.00000,2,2,2"},
      {"", "|"},
      {"0,x,0,0", "<invalid>"},
      {"abc,1,2,3", "<invalid>"},
      {"0.5", "<invalid>"},
      {"0.5,1,2", "<invalid>"},
  };
  for (const Case& c : cases) EXPECT_EQ(RampOf(c.text), c.expected) << c.text;
  // At most 255 stops are read.
  std::string many;
  for (int i = 0; i < 300; ++i) many += "0.5,1,1,1\n";
  std::vector<ZnGradientRampStop> ramp;
  ASSERT_TRUE(ZnGradientParseRamp(many.data(), many.size(), &ramp));
  // The 45 stops too many are dropped and parsing still succeeds.
  EXPECT_EQ(ramp.size(), 255u);
}

TEST(GradientRamp, StepsSpanTheDistanceToTheNextOffset) {
  std::vector<ZnGradientRampStop> ramp = {
      {0, 0, 0, 0}, {0, 0, 0, 0}, {255, 0, 0, 0}, {65535, 0, 0, 0}};
  // A step times its distance comes to 0xFF000000: 255 apart gives 16777216 and 65280 apart gives
  // 65536. A stop at the same offset as the next gets 0, which avoids a division by zero, and so
  // does the last, which has no next.
  ZnGradientComputeSteps(&ramp);
  EXPECT_EQ(ramp[0].step, 0u);
  EXPECT_EQ(ramp[1].step, 0xFF000000u / 255);
  EXPECT_EQ(ramp[2].step, 0xFF000000u / (65535 - 255));
  EXPECT_EQ(ramp[3].step, 0u);
}

TEST(GradientRecord, TheStoredFormIsCheckedAgainstItsLength) {
  ZnGradient gradient = ZnGradientMakeDefault({0, 0, 80, 40});
  EXPECT_EQ(gradient.from.x, 40);
  EXPECT_EQ(gradient.to.x, 70);
  EXPECT_EQ(gradient.via.y, 35);
  gradient.kind = kZnGradientSpiral;
  const std::vector<uint8_t> bytes = ZnGradientEncode(gradient);
  // A fixed part of 15 bytes and 6 for each of the two ramp stops make 27.
  ASSERT_EQ(bytes.size(), 15u + 6 * 2);
  // Each shorter length, from 0 to 26, must be refused, also one that ends cleanly between two
  // stops.
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    ZnGradient back;
    size_t used = 0;
    EXPECT_FALSE(ZnGradientDecode(bytes.data(), cut, &back, &used)) << cut;
  }
  ZnGradient back;
  size_t used = 0;
  ASSERT_TRUE(ZnGradientDecode(bytes.data(), bytes.size(), &back, &used));
  EXPECT_EQ(used, bytes.size());
  EXPECT_EQ(back.kind, kZnGradientSpiral);
  EXPECT_EQ(ZnGradientFormatRamp(back.ramp), "0.00000,0,0,0\n1.00000,255,255,255");
}

}  // namespace

namespace {

// Inside a scrolled group the record moves the rectangle and the points
// alike; the gap stays a gap.
TEST_F(GraphicTest, AScrolledGroupKeepsThePointsOnTheirRectangleAndTheGap) {
  ZnGroup* group = path().AddGroup(path().card, 3000, "");
  auto* inside = new ZnGraphic;
  inside->SetId(3001);
  fixture::Place(group, inside);
  inside->SetScriptStyle(kZnGraphicStyleLine);
  const ZnPoint points[] = {{10, 10}, {20, 20}, {kZnPointGap, kZnPointGap}, {30, 30}};
  ASSERT_TRUE(inside->SetPoints(points, 4));
  // Taken before the scroll, so the distances of the points from it serve as the measure for the
  // loaded graphic.
  const ZnRectangle before = inside->GetRect();
  group->SetScroll(5, 7);
  WriteHandle out;
  Znsaveoffset = {0, 0};
  ASSERT_EQ(group->Save(out.get(), false, false, 8100), kZnIOStatusOk);
  Bytes bytes = out.Take();
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("00")}));
  ZnGroup back;
  ASSERT_EQ(back.Load(in.get(), 8100), kZnIOStatusOk);
  ZnGraphic* loaded = ZnGraphic::From(back.GetChildren());
  ASSERT_NE(loaded, nullptr);
  const ZnRectangle after = loaded->GetRect();
  const std::vector<ZnPoint>& list = loaded->GetPointList();
  ASSERT_EQ(list.size(), 4u);
  EXPECT_EQ(list[2].x, kZnPointGap);
  EXPECT_EQ(list[2].y, kZnPointGap);
  // Index 2 is the gap and is left out. Distances from the rectangle's corner are compared, not
  // absolute places, so the test asks that rectangle and points move together and not where they
  // end up.
  for (size_t i : {0u, 1u, 3u}) {
    EXPECT_EQ(list[i].x - after.x, points[i].x - before.x) << i;
    EXPECT_EQ(list[i].y - after.y, points[i].y - before.y) << i;
  }
}

}  // namespace
