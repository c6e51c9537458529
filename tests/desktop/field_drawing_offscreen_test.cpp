// Fields in a stack window on the offscreen desktop, in the pinned fonts:
// the text's ink stands inside the boxes the field's own measures give
// (glyph pixels differ between FreeType builds, so only ink boxes are
// compared), the selection's hilite covers exactly the selected
// characters, a scrolled field shows its later lines, and the glyph-free
// parts of the field (background, border) are exact. The paints go into
// test cards.
#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/engine_startup.h"
#include "engine/process_entry.h"
#include "offscreen_desktop_support.h"
#include "test_card_png.h"
#include "engine/main_loop.h"
#include "engine/screen.h"
#include "graphics/region.h"
#include "objects/card.h"
#include "objects/field.h"
#include "objects/stack.h"
#include "screen/window_surface.h"
#include "winapi/desktop.h"
#include "windows/win32_screen.h"

// Cards make the engine's fonts, and fontconfig loses a little of what it
// allocates while it scans them: the sanitizers leave that unreported.
extern "C" __attribute__((visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so.1\n";
}

namespace {

const char kStack[] = R"(script "Fields"
on preOpenStack
  set the lookAndFeel to "Motif"
  set the rect of this stack to 40,40,340,240
  set the backColor of this card to "255,255,255"
  set the visible of this stack to true
  create field "Text"
  set the rect of it to 20,20,220,120
  set the textFont of it to "DejaVu Sans"
  set the textSize of it to 12
  set the fixedLineHeight of it to false
  set the backColor of it to "255,255,255"
  set the borderColor of it to "255,0,0"
  set the hiliteColor of it to "0,0,255"
  set the foreColor of it to "0,0,0"
  set the threeD of it to false
  set the text of it to "Hello world" & return & "second line" & return & "3" & return & "4" & return & "5" & return & "6" & return & "7" & return & "8" & return & "last"
end preOpenStack
on selectWorld
  select char 7 to 11 of field "Text"
end selectWorld
on scrollDown
  set the vScroll of field "Text" to 40
end scrollDown
)";

// The smallest box around the pixels inside `area` that pass the test;
// empty when none does.
template <typename Test>
ZnRectangle InkBox(const std::vector<uint32_t>& pixels, uint32_t width, const ZnRectangle& area, Test test) {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  for (int y = area.y; y < area.y + area.height; ++y) {
    for (int x = area.x; x < area.x + area.width; ++x) {
      if (!test(pixels[size_t(y) * width + x])) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  if (right < 0) return ZnRectangle{0, 0, 0, 0};
  return ZnRectangle{int16_t(left), int16_t(top), uint16_t(right - left + 1), uint16_t(bottom - top + 1)};
}

bool IsDark(uint32_t pixel) {
  return ((pixel >> 16) & 0xFF) < 128 && ((pixel >> 8) & 0xFF) < 128 && (pixel & 0xFF) < 128;
}
bool IsHilite(uint32_t pixel) { return (pixel & 0xFFFFFF) == 0x0000FF; }

class FieldDrawingOffscreenTest : public StackWindowTest {
 protected:
  FieldDrawingOffscreenTest() : StackWindowTest("Fields", kStack) { keep_paint_records_ = true; }

  // The whole client area painted again: its pixels, written to a test
  // card of the name.
  std::vector<uint32_t> Paint(const char* card_name) {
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
    std::filesystem::create_directories(KESTROVA_TEST_CARD_DIR);
    EXPECT_TRUE(WritePng(std::string(KESTROVA_TEST_CARD_DIR) + "/" + card_name + ".png", pixels, width_, height_));
    return pixels;
  }

  ZnField* Field() {
    ZnField* field = ZnField::From(ZnCard::From(g_stack->GetCurrentCard())->FindControlByName(kZnObjectTypeField, ZnNAME("Text"), 0));
    EXPECT_NE(field, nullptr);
    return field;
  }

  uint32_t At(const std::vector<uint32_t>& pixels, int x, int y) const { return pixels[size_t(y) * width_ + x] & 0xFFFFFF; }

  uint32_t width_ = 0;
  uint32_t height_ = 0;
};

TEST_F(FieldDrawingOffscreenTest, TheTextsInkStandsInsideItsLinesAndTheFrameIsExact) {
  const std::vector<uint32_t> pixels = Paint("field-text");
  ZnField* field = Field();
  ASSERT_NE(field, nullptr);
  // The border of 2 in red, the white inside.
  EXPECT_EQ(At(pixels, 20, 70), 0xFF0000u);
  EXPECT_EQ(At(pixels, 21, 70), 0xFF0000u);
  EXPECT_EQ(At(pixels, 22, 70), 0xFFFFFFu);
  EXPECT_EQ(At(pixels, 219, 70), 0xFF0000u);
  EXPECT_EQ(At(pixels, 100, 20), 0xFF0000u);
  EXPECT_EQ(At(pixels, 100, 119), 0xFF0000u);
  EXPECT_EQ(At(pixels, 100, 118), 0xFF0000u);
  EXPECT_EQ(At(pixels, 100, 117), 0xFFFFFFu);
  // The first line's ink: from the content origin, as wide as the line is
  // measured, between the line's top and bottom.
  ZnParagraph* first = field->GetView();
  ZnLine* line = first->GetLines();
  ASSERT_NE(line, nullptr);
  const int32_t origin_x = field->GetContentOriginX();
  const int32_t top = field->GetContentOriginY() + field->GetParagraphTop(first);
  const int32_t height = static_cast<int32_t>(line->HeightRounded());
  const ZnRectangle ink = InkBox(pixels, width_, ZnRectangle{22, int16_t(top), 196, uint16_t(height)}, IsDark);
  ASSERT_GT(ink.width, 0);
  EXPECT_GE(ink.x, origin_x);
  EXPECT_LE(ink.x, origin_x + 2);
  EXPECT_NEAR(ink.x + ink.width, origin_x + line->GetWidth(), 2.0);
  EXPECT_GE(ink.y, top);
  EXPECT_LE(ink.y + ink.height, top + height);
  // Nothing dark over the left margin; outside the field only the focus
  // border of 2 (the card gave the field the focus; the look is Motif).
  EXPECT_EQ(InkBox(pixels, width_, ZnRectangle{22, 22, 4, 96}, IsDark).width, 0);
  EXPECT_EQ(At(pixels, 19, 70), 0u);
  EXPECT_EQ(At(pixels, 18, 70), 0u);
  EXPECT_EQ(InkBox(pixels, width_, ZnRectangle{0, 0, 18, 200}, IsDark).width, 0);
}

TEST_F(FieldDrawingOffscreenTest, TheHiliteCoversTheSelectedCharactersAndTheirInk) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("selectWorld"));
  const std::vector<uint32_t> pixels = Paint("field-selection");
  ZnField* field = Field();
  ZnParagraph* first = field->GetView();
  ZnLine* line = first->GetLines();
  const int32_t origin_x = field->GetContentOriginX();
  const int32_t top = field->GetContentOriginY() + field->GetParagraphTop(first);
  const ZnRectangle hilite = InkBox(pixels, width_, ZnRectangle{22, 22, 196, 96}, IsHilite);
  // "world" is units 6..11 of the first line: exactly its measured run.
  EXPECT_EQ(hilite.x, static_cast<int32_t>(std::floor(origin_x + line->XOfIndex(6, true))));
  EXPECT_EQ(hilite.x + hilite.width, static_cast<int32_t>(std::ceil(origin_x + line->XOfIndex(11, false))));
  EXPECT_EQ(hilite.y, top);
  EXPECT_EQ(hilite.height, line->HeightRounded());
  // The selected text is drawn in the selected text colour (not dark) and
  // the unselected "Hello" stays dark before it; the caret stands just
  // after the selection.
  const int16_t caret_x = int16_t(hilite.x + hilite.width - 1);
  const ZnRectangle dark =
      InkBox(pixels, width_, ZnRectangle{22, int16_t(top), uint16_t(caret_x - 22), uint16_t(hilite.height)}, IsDark);
  ASSERT_GT(dark.width, 0);
  EXPECT_LE(dark.x + dark.width, hilite.x + 1);
}

TEST_F(FieldDrawingOffscreenTest, AScrolledFieldShowsItsLaterLinesClippedToItsTextArea) {
  g_stack->GetCurrentCard()->SendMessage(ZnNAME("scrollDown"));
  const std::vector<uint32_t> pixels = Paint("field-scrolled");
  ZnField* field = Field();
  EXPECT_EQ(field->GetVScroll(), 40);
  // The first line is above the text area now: no ink above the top
  // border's inside, the border itself intact.
  EXPECT_EQ(At(pixels, 100, 21), 0xFF0000u);
  EXPECT_EQ(InkBox(pixels, width_, ZnRectangle{22, 0, 196, 18}, IsDark).width, 0);
  EXPECT_EQ(InkBox(pixels, width_, ZnRectangle{22, 20, 196, 2}, IsDark).width, 0);
  // The last line's ink is shown lower down.
  const ZnRectangle ink = InkBox(pixels, width_, ZnRectangle{22, 22, 196, 96}, IsDark);
  EXPECT_GT(ink.height, 40);
}

}  // namespace
