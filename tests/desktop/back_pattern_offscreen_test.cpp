// A field and a button whose back pattern names an image, in a stack
// window on the offscreen desktop: their background is the image tiled,
// two colours alternating every two pixels as the 4 by 4 image has them,
// in place of their back colour; without the pattern the back colour fills
// the field again.
#include <gtest/gtest.h>

#include <string>

#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "engine/engine_globals.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "objects/stack.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

namespace {

const char kStack[] = R"(script "Patterned"
on preOpenStack
  set the rect of this stack to 100,100,300,250
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create image "tile"
  set the rect of image "tile" to 0,0,4,4
  set the visible of image "tile" to false
  repeat with y = 1 to 4
    repeat with x = 1 to 4
      if x <= 2 then
        put "00ff0000" after tPixels
      else
        put "000000ff" after tPixels
      end if
    end repeat
  end repeat
  set the imageData of image "tile" to binaryEncode("H*", tPixels)
  create field "Tiled"
  set the rect of it to 20,20,120,80
  set the opaque of it to true
  set the showBorder of it to false
  set the backColor of it to "0,255,0"
  create button "Brick"
  set the rect of it to 140,20,190,60
  set the opaque of it to true
  set the showBorder of it to false
  set the backColor of it to "0,255,0"
end preOpenStack
on patterned
  set the backPattern of field "Tiled" to the id of image "tile"
  set the backPattern of button "Brick" to the id of image "tile"
end patterned
on plain
  set the backColor of field "Tiled" to "0,255,0"
end plain
)";

class BackPatternOffscreenTest : public StackWindowTest {
 protected:
  BackPatternOffscreenTest() : StackWindowTest("Patterned", kStack) {}
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(StackWindowTest::SetUp());
    Pump();
  }
};

TEST_F(BackPatternOffscreenTest, TheBackPatternIsTiledOverAFieldsAndAButtonsBackground) {
  constexpr uint32_t kGreen = 0x00FF00u;
  EXPECT_EQ(Pixel(60, 50), kGreen);
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("patterned"));
  Pump();
  // Along a row: two pixels of one colour, two of the other, again and
  // again, with the field's left edge on a tile's edge.
  const uint32_t first = Pixel(40, 50);
  const uint32_t second = Pixel(42, 50);
  EXPECT_NE(first, kGreen);
  EXPECT_NE(second, kGreen);
  EXPECT_NE(first, second);
  for (int x = 40; x < 100; ++x) EXPECT_EQ(Pixel(x, 50), (x - 20) % 4 < 2 ? first : second) << x;
  // The same down a column.
  for (int y = 30; y < 70; ++y) EXPECT_EQ(Pixel(60, y), first) << y;
  // The button's face above its label, tiled from its corner.
  for (int x = 150; x < 180; ++x) EXPECT_EQ(Pixel(x, 25), (x - 140) % 4 < 2 ? first : second) << x;
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("plain"));
  Pump();
  EXPECT_EQ(Pixel(60, 50), kGreen);
  EXPECT_EQ(Pixel(62, 50), kGreen);
}

}  // namespace
