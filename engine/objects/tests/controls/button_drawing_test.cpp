// Buttons drawn offscreen: push buttons, check boxes and radio buttons in
// the Windows 95, Motif and Macintosh looks, read back pixel by pixel away
// from the label's glyphs; the frame every control's Draw shares (its
// effects layer, and the context state each control starts from); and the
// sizes a button's label, marks and tabs need.
#include <memory>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "fixed_test_font.h"
#include "objects/button.h"
#include "objects_test_support.h"
#include "recording_drawing_context.h"
#include "render/bitmap_effects.h"
#include "render/drawing_context.h"

namespace {

using objects_test::ObjectsTest;
using objects_test::RecordingDrawingContext;

constexpr int kWidth = 100;
constexpr int kHeight = 50;

// Packed as 0xAARRGGBB.
uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

const uint32_t kWhite = Rgb(255, 255, 255);
const uint32_t kBlack = Rgb(0, 0, 0);
const uint32_t kGray = Rgb(128, 128, 128);
const uint32_t kFace = Rgb(200, 200, 200);
const uint32_t kTopColour = Rgb(240, 240, 240);
const uint32_t kBottomColour = Rgb(100, 100, 100);
const uint32_t kHiliteColour = Rgb(0, 0, 200);
const uint32_t kFocusColour = Rgb(0, 160, 0);

// A drawing context over a 100 × 50 buffer cleared to opaque white.
class Canvas {
 public:
  Canvas() : pixels_(kWidth * kHeight, kWhite), context_(kWidth, kHeight, kWidth * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * kWidth + x]; }
  // Whether any pixel of the rectangle has the colour.
  bool Holds(int x, int y, int w, int h, uint32_t colour) const {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i)
        if (At(i, j) == colour) return true;
    return false;
  }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

class ButtonDrawingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    font_ = std::make_unique<fixture::FixedTestFontScope>();
    ObjectsTest::SetUp();
    Znlookandfeel = 5;
  }
  void TearDown() override {
    Znlookandfeel = 2;
    ObjectsTest::TearDown();
    font_.reset();
  }
  // A button of its own colours at 10,10 60 × 24 on the open card.
  ZnButton* AddButton(const char* name, uint32_t style) {
    ZnButton* button = path().AddButton(path().card, next_id_++, name);
    button->SetStyle(style);
    button->SetRectRaw({10, 10, 60, 24});
    auto colour = [&](uint32_t index, uint32_t rgb) {
      const ZnColor c = {static_cast<uint16_t>((rgb >> 16 & 0xFF) * 257), static_cast<uint16_t>((rgb >> 8 & 0xFF) * 257),
                         static_cast<uint16_t>((rgb & 0xFF) * 257), 0};
      ASSERT_TRUE(button->SetColor(index, c, nullptr));
    };
    colour(0, kBlack);
    colour(1, kFace);
    colour(2, kHiliteColour);
    colour(3, kBlack);
    colour(4, kTopColour);
    colour(5, kBottomColour);
    colour(7, kFocusColour);
    return button;
  }
  uint32_t next_id_ = 1200;

 private:
  std::unique_ptr<fixture::FixedTestFontScope> font_;
};

// A standard button in the Windows 95 look: a 2-pixel bevel (grey and the
// top colour at the top left, the bottom colour and black at the bottom
// right) around its face; held down with the pointer inside, the bevel is
// lowered and the face takes the hilite colour.
TEST_F(ButtonDrawingTest, AStandardButtonIsABevelledFaceThatLowersAndHilitesWhenPressed) {
  ZnButton* button = AddButton("OK", kZnButtonStyleStandard);
  button->SetFlagBits(true, kZnObjectFlagOpaque | kZnObjectFlagThreeD | kZnObjectFlagShowBorder);
  button->SetBorderWidthRaw(2);
  path().card->Open();
  Canvas up;
  button->DrawClipped(up.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(up.At(9, 9), kWhite);
  EXPECT_EQ(up.At(10, 20), kGray);         // outer top-left: grey (opaque)
  EXPECT_EQ(up.At(11, 20), kTopColour);    // inner top-left
  EXPECT_EQ(up.At(68, 20), kBottomColour); // inner bottom-right
  EXPECT_EQ(up.At(69, 20), kBlack);        // outer bottom-right
  EXPECT_EQ(up.At(14, 14), kFace);
  EXPECT_EQ(up.At(70, 20), kWhite);
  button->SetFlagBits(true, kZnButtonFlagAutoHilite);
  button->SetStateBits(true, kZnButtonStateHilited | kZnButtonStatePressed);
  Canvas down;
  button->DrawClipped(down.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(down.At(10, 20), kBottomColour);  // lowered: the top colour looked up pressed
  EXPECT_EQ(down.At(11, 20), kBlack);
  EXPECT_EQ(down.At(14, 14), kHiliteColour);
  path().card->Close();
}

// The default button of the Windows 95 look has a one-pixel black ring just
// outside its rectangle; a focused one a dotted rectangle three pixels in.
TEST_F(ButtonDrawingTest, TheDefaultButtonHasARingOutsideAndTheFocusedOneADottedRectangle) {
  ZnButton* button = AddButton("OK", kZnButtonStyleStandard);
  button->SetFlagBits(true, kZnObjectFlagOpaque | kZnObjectFlagThreeD | kZnObjectFlagShowBorder);
  button->SetFlagBits(false, kZnButtonFlagAutoArm);
  button->SetBorderWidthRaw(2);
  path().card->Open();
  button->SetStateBits(true, kZnButtonStateDefaultLook);
  Canvas canvas;
  button->Draw(canvas.context(), {0, 0, kWidth, kHeight}, false, false);
  EXPECT_EQ(canvas.At(9, 20), kBlack);
  EXPECT_EQ(canvas.At(70, 20), kBlack);
  EXPECT_EQ(canvas.At(30, 9), kBlack);
  EXPECT_EQ(canvas.At(8, 20), kWhite);
  button->SetStateBits(false, kZnButtonStateDefaultLook);
  button->SetStateBits(true, kZnButtonStateFocused);
  Canvas focused;
  button->Draw(focused.context(), {0, 0, kWidth, kHeight}, false, false);
  // The left side of the focus rectangle at x 13, dots of one pixel.
  int dots = 0;
  for (int y = 14; y < 30; ++y) dots += focused.At(13, y) != kFace ? 1 : 0;
  EXPECT_GE(dots, 6);
  EXPECT_LE(dots, 10);
  EXPECT_EQ(focused.At(12, 20), kFace);
  path().card->Close();
}

// A check box's mark is a 13 × 13 lowered square with a white face two
// pixels in, at the left margin less 2, centred vertically; hilited it
// holds a black tick. A radio button's is a round mark with a black dot.
TEST_F(ButtonDrawingTest, CheckBoxAndRadioMarksShowTheirHilite) {
  ZnButton* check = AddButton("Check", kZnButtonStyleCheckBox);
  ZnButton* radio = AddButton("Radio", kZnButtonStyleRadio);
  radio->SetRectRaw({10, 10, 60, 24});
  path().card->Open();
  // The box: x 12..24, y 15..27.
  Canvas off;
  check->DrawClipped(off.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(off.At(12, 20), kBottomColour);
  EXPECT_EQ(off.At(16, 20), kWhite);
  EXPECT_FALSE(off.Holds(15, 18, 7, 7, kBlack));
  check->SetStateBits(true, kZnButtonStateHilited);
  Canvas on;
  check->DrawClipped(on.context(), {0, 0, kWidth, kHeight});
  EXPECT_TRUE(on.Holds(15, 18, 7, 7, kBlack));
  // The radio mark.
  Canvas plain;
  radio->DrawClipped(plain.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(plain.At(18, 21), kWhite);
  radio->SetStateBits(true, kZnButtonStateHilited);
  Canvas dot;
  radio->DrawClipped(dot.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(dot.At(18, 21), kBlack);
  // Under the Macintosh look the mark is drawn as a 16 × 16 picture in the
  // same place, in its four states.
  Znlookandfeel = 4;
  for (uint32_t state : {0u, kZnButtonStatePressed, kZnButtonStateHilited,
                         kZnButtonStateHilited | kZnButtonStatePressed}) {
    radio->SetStateBits(false, kZnButtonStateHilited | kZnButtonStatePressed);
    radio->SetStateBits(true, state);
    radio->SetMousePosition(20, 20);
    Canvas mac;
    radio->DrawClipped(mac.context(), {0, 0, kWidth, kHeight});
    const bool hilited = (state & kZnButtonStateHilited) != 0;
    EXPECT_EQ(mac.At(17, 21) == kBlack, hilited) << state;
    EXPECT_TRUE(mac.Holds(11, 14, 16, 16, kBlack)) << state;
    const bool pressed = (state & kZnButtonStatePressed) != 0;
    EXPECT_EQ(mac.At(14, 21) == kWhite, !pressed) << state;
  }
  path().card->Close();
}

// The other looks: Motif draws the focus border in the focus colour two
// pixels outside a focused button; the Macintosh look a rounded ring
// three pixels outside the default button.
TEST_F(ButtonDrawingTest, MotifHasAFocusBorderAndTheMacintoshLookARoundedDefaultRing) {
  ZnButton* button = AddButton("OK", kZnButtonStyleStandard);
  button->SetFlagBits(true, kZnObjectFlagOpaque | kZnObjectFlagThreeD | kZnObjectFlagShowBorder);
  button->SetBorderWidthRaw(2);
  path().card->Open();
  Znlookandfeel = 2;
  button->SetStateBits(true, kZnButtonStateFocused);
  Canvas motif;
  button->DrawClipped(motif.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(motif.At(8, 20), kFocusColour);
  EXPECT_EQ(motif.At(9, 20), kFocusColour);
  EXPECT_EQ(motif.At(71, 20), kFocusColour);
  EXPECT_EQ(motif.At(7, 20), kWhite);
  button->SetStateBits(false, kZnButtonStateFocused);
  Znlookandfeel = 4;
  button->SetStateBits(true, kZnButtonStateDefaultLook);
  Canvas mac;
  button->DrawClipped(mac.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(mac.At(7, 22), kBlack);
  EXPECT_EQ(mac.At(72, 22), kBlack);
  // The ring's corners are round.
  EXPECT_EQ(mac.At(7, 7), kWhite);
  path().card->Close();
}

// A control whose effects layer cannot be made draws nothing.
class RefusingContext : public RecordingDrawingContext {
 public:
  bool BeginLayerWithEffects(const ZnBitmapEffects*, const ZnRectangle&) override { return false; }
};

TEST_F(ButtonDrawingTest, AButtonDrawsInsideItsLayerAndNothingWhenItsEffectsLayerFails) {
  ZnButton* button = AddButton("OK", kZnButtonStyleStandard);
  button->SetFlagBits(true, kZnObjectFlagOpaque);
  path().card->Open();
  RecordingDrawingContext plain;
  button->Draw(plain, {0, 0, kWidth, kHeight}, false, false);
  ASSERT_FALSE(plain.calls.empty());
  EXPECT_EQ(plain.calls.front(), "BeginLayer");
  EXPECT_EQ(plain.calls.back(), "EndLayer");
  // Isolated: the caller holds the layer.
  RecordingDrawingContext isolated;
  button->Draw(isolated, {0, 0, kWidth, kHeight}, true, false);
  EXPECT_TRUE(isolated.Calls("BeginLayer").empty());
  ZnExecContext context;
  Held key(MakeName("color"));
  Held colour(MakeString("255,0,0"));
  button->SetBitmapEffect(context, 657, static_cast<ZnNameRef>(key.get()), colour.get());
  ASSERT_NE(button->GetBitmapEffects(), nullptr);
  RefusingContext refusing;
  button->Draw(refusing, {0, 0, kWidth, kHeight}, false, false);
  EXPECT_TRUE(refusing.calls.empty());
  path().card->Close();
}

// A control that leaves the line dashed and wide behind it.
class DashingButton : public ZnButton {
 public:
  void Draw(ZnDrawingContext& context, const ZnRectangle&, bool, bool) override {
    static const uint8_t kDashes[2] = {2, 2};
    context.SetLineAttributes(3, 1, 2, 0);
    context.SetDashes(0, kDashes, 2);
  }
};

// One control's line attributes and dashes never reach the next one drawn
// on the same context.
TEST_F(ButtonDrawingTest, EachControlStartsFromTheLineAttributesItWasGiven) {
  Canvas canvas;
  ZnDrawingContext& context = canvas.context();
  context.SetLineAttributes(0, 0, 1, 2);
  context.Save();
  static const uint8_t kDashes[2] = {3, 1};
  context.SetLineAttributes(5, 1, 2, 0);
  context.SetDashes(0, kDashes, 2);
  context.SetMiterLimit(7.0);
  context.SetInk(10);
  context.SetOpacity(40);
  context.Restore();
  uint16_t width, style, cap, join;
  context.GetLineAttributes(&width, &style, &cap, &join);
  EXPECT_EQ(width, 0);
  EXPECT_EQ(style, 0);
  EXPECT_EQ(cap, 1);
  EXPECT_EQ(join, 2);
  EXPECT_EQ(context.GetInk(), 3);
  EXPECT_EQ(context.GetOpacity(), 255);
  EXPECT_EQ(context.GetMiterLimit(), 0.0);
  // Drawn through the card: a control that leaves dashes and a wide line
  // set; the button after it draws its one-pixel plain border solid.
  auto* dashing = new DashingButton;
  dashing->SetId(next_id_++);
  dashing->SetRectRaw({10, 10, 60, 20});
  fixture::Place(path().card, dashing);
  ZnButton* solid = AddButton("second", kZnButtonStyleRectangle);
  solid->SetRectRaw({10, 36, 60, 10});
  solid->SetFlagBits(false, kZnObjectFlagThreeD | kZnObjectFlagOpaque);
  solid->SetFlagBits(true, kZnObjectFlagShowBorder);
  solid->SetBorderWidthRaw(1);
  path().card->Open();
  Canvas card;
  dashing->DrawClipped(card.context(), {0, 0, kWidth, kHeight});
  solid->DrawClipped(card.context(), {0, 0, kWidth, kHeight});
  for (int x = 10; x < 70; ++x) ASSERT_EQ(card.At(x, 36), kBlack) << x;
  path().card->Close();
}

// In the test font (7 pixels a unit, ascent 10, descent 3): the label and
// the margins, the mark and the left margin again for check boxes, 18 more
// for option menus, the tab row for tabbed buttons; 0 while closed.
TEST_F(ButtonDrawingTest, TheFormattedSizesFitTheLabelMarksAndTabs) {
  ZnButton* push = AddButton("OK", kZnButtonStyleStandard);
  ZnButton* check = AddButton("Hi", kZnButtonStyleCheckBox);
  ZnButton* option = AddButton("opt", kZnButtonStyleMenu);
  option->SetMenuMode(kZnMenuModeOption);
  option->SetMenuText(ZnSTR("ab\ncdef"));
  ZnButton* tabs = AddButton("tabs", kZnButtonStyleMenu);
  tabs->SetMenuMode(kZnMenuModeTabbed);
  tabs->SetMenuText(ZnSTR("One\n(Two\nThree"));
  ZnButton* lines = AddButton("x", kZnButtonStyleStandard);
  lines->SetLabel(ZnSTR("a\nlonger"));
  EXPECT_EQ(push->FormattedWidth(), 0);
  EXPECT_EQ(push->FormattedHeight(), 0);
  path().card->Open();
  EXPECT_EQ(push->FormattedWidth(), 14 + 8);
  EXPECT_EQ(push->FormattedHeight(), 13 + 8);
  EXPECT_EQ(check->FormattedWidth(), 14 + 8 + 13 + 4);
  EXPECT_EQ(check->FormattedHeight(), 21);
  EXPECT_EQ(option->FormattedWidth(), 14 + 8 + 18);  // the label is line 1, "ab"
  EXPECT_EQ(tabs->FormattedWidth(), 3 * 12 + 7 * (3 + 3 + 5));
  EXPECT_EQ(tabs->FormattedHeight(), 21 + 8);
  EXPECT_EQ(lines->FormattedWidth(), 42 + 8);
  path().card->Close();
}

}  // namespace
