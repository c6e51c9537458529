// Fonts of the canvas module: values over shared font handles, their
// properties, and text bounds through the fixed-advance test font (7 a
// code unit, ascent 10, descent 3).
#include <gtest/gtest.h>

#include "canvas_test_support.h"
#include "extension/canvas_drawing.h"
#include "objects/font.h"

namespace {

// Makes font values through the canvas font calls, reads their parts back and measures text with
// them. The makers and setters write their result into the slot of a Held, and the getters then
// fill plain variables that are checked against the request. Pointer comparisons separate two
// notions of sameness: the value in the slot and the font handle behind it. The text tests unpack
// the returned bounds through this helper to get at the position and size.
ZnGRectangle RectangleOf(ZnValueRef rectangle) { return ZnCanvasRectangleGet(rectangle); }

}  // namespace

TEST(CanvasFonts, MakersAndProperties) {
  Held name(TestString("Arial"));
  Held plain, styled, sized;
  ZnCanvasFontMake(name, plain.slot());
  ZnCanvasFontMakeWithStyle(name, true, false, styled.slot());
  ZnCanvasFontMakeWithSize(name, false, true, 20, sized.slot());
  ASSERT_NE(plain.get(), nullptr);
  ASSERT_NE(styled.get(), nullptr);
  ASSERT_NE(sized.get(), nullptr);
  struct Row {
    ZnValueRef font;
    bool bold;
    bool italic;
    uint32_t size;
  };
  // Bold comes before italic in the makers' arguments, and the styled and sized rows set opposite
  // flags, so a swap of the two would show. The makers that take no size are expected to give 12.
  for (const Row& row : {Row{plain, false, false, 12}, Row{styled, true, false, 12}, Row{sized, false, true, 20}}) {
    Held got_name;
    // The starting values are the opposite of what the row expects, so a getter that writes
    // nothing fails the test.
    bool bold = !row.bold, italic = !row.italic;
    uint32_t size = 0;
    ZnCanvasFontGetName(row.font, got_name.slot());
    ZnCanvasFontGetBold(row.font, &bold);
    ZnCanvasFontGetItalic(row.font, &italic);
    ZnCanvasFontGetSize(row.font, &size);
    EXPECT_EQ(TestNative(static_cast<ZnStringRef>(got_name.get())), "Arial");
    EXPECT_EQ(bold, row.bold);
    EXPECT_EQ(italic, row.italic);
    EXPECT_EQ(size, row.size);
  }
  EXPECT_NE(ZnCanvasFontGetFont(plain), ZnCanvasFontGetFont(styled));
}

TEST(CanvasFonts, EqualRequestsShareOneHandleInTwoValues) {
  Held name(TestString("Times"));
  Held first, second;
  ZnCanvasFontMakeWithSize(name, true, true, 14, first.slot());
  ZnCanvasFontMakeWithSize(name, true, true, 14, second.slot());
  ASSERT_NE(first.get(), nullptr);
  // Two equal requests still give two values, so comparing value pointers does not tell whether
  // two fonts are the same; comparing handles does.
  EXPECT_NE(first.get(), second.get());
  EXPECT_EQ(ZnCanvasFontGetFont(first), ZnCanvasFontGetFont(second));

  // The size is already 14, yet the setter puts another value in the slot, while the handle behind
  // it stays the same. The old pointer is kept for comparison and not read through.
  ZnValueRef before = first.get();
  ZnFont* handle = ZnCanvasFontGetFont(first);
  ZnCanvasFontSetSize(14, first.slot());
  EXPECT_NE(first.get(), before);
  EXPECT_EQ(ZnCanvasFontGetFont(first), handle);
}

TEST(CanvasFonts, SettersKeepTheOtherParts) {
  Held name(TestString("Courier")), other(TestString("Georgia"));
  Held font;
  ZnCanvasFontMakeWithSize(name, false, false, 9, font.slot());
  // Bold is set first and has to survive the four calls after it. Italic goes on and off again,
  // which shows that a flag can be cleared as well as set.
  ZnCanvasFontSetBold(true, font.slot());
  ZnCanvasFontSetItalic(true, font.slot());
  ZnCanvasFontSetName(other, font.slot());
  ZnCanvasFontSetSize(30, font.slot());
  ZnCanvasFontSetItalic(false, font.slot());
  Held got;
  bool bold = false, italic = true;
  uint32_t size = 0;
  ZnCanvasFontGetName(font, got.slot());
  ZnCanvasFontGetBold(font, &bold);
  ZnCanvasFontGetItalic(font, &italic);
  ZnCanvasFontGetSize(font, &size);
  EXPECT_EQ(TestNative(static_cast<ZnStringRef>(got.get())), "Georgia");
  EXPECT_TRUE(bold);
  EXPECT_FALSE(italic);
  EXPECT_EQ(size, 30u);
}

TEST(CanvasFonts, TheDefaultFontIsHelveticaTwelve) {
  ZnValueRef font = ZnCanvasDefaultFont();
  ASSERT_NE(font, nullptr);
  // The default font is one shared value: a second call gives the same pointer. The test keeps it
  // as a bare reference and does not release it.
  EXPECT_EQ(ZnCanvasDefaultFont(), font);
  Held name;
  uint32_t size = 0;
  ZnCanvasFontGetName(font, name.slot());
  ZnCanvasFontGetSize(font, &size);
  EXPECT_EQ(TestNative(static_cast<ZnStringRef>(name.get())), "Helvetica");
  EXPECT_EQ(size, 12u);
}

TEST(CanvasFonts, TextBounds) {
  Held name(TestString("Arial"));
  Held font;
  ZnCanvasFontMake(name, font.slot());
  struct Row {
    const char* text;
    float width;
  };
  // Three code units of 7 make 21. Empty text still gives a rectangle, with width 0 and the full
  // height of 10 + 3 = 13. The top is at -10 because y is measured from the baseline.
  for (const Row& row : {Row{"", 0}, Row{"abc", 21}}) {
    Held text(TestString(row.text));
    Held layout, image;
    ZnCanvasFontMeasureTextTypographicBounds(text, font, layout.slot());
    ZnCanvasFontMeasureTextImageBounds(text, font, image.slot());
    ASSERT_NE(layout.get(), nullptr);
    ZnGRectangle r = RectangleOf(layout);
    EXPECT_EQ(r.x, 0.0f);
    EXPECT_EQ(r.y, -10.0f);
    EXPECT_EQ(r.width, row.width);
    EXPECT_EQ(r.height, 13.0f);
    ASSERT_NE(image.get(), nullptr);
    EXPECT_EQ(RectangleOf(image).width, row.width);
  }
}

TEST(CanvasFonts, TextBoundsOnACanvasUseItsFont) {
  Held size(TestNumberList({10, 10}));
  Held canvas;
  ZnCanvasNewCanvasWithSize(size, canvas.slot());
  ASSERT_NE(canvas.get(), nullptr) << TestTakeError();
  // No font is set on the canvas, so the one it starts with is used. Four code units make 28,
  // wider than the canvas of 10, so the bounds are not cut to its size.
  Held text(TestString("abcd"));
  Held layout, image;
  ZnCanvasFontMeasureTextTypographicBoundsOnCanvas(text, canvas, layout.slot());
  ZnCanvasFontMeasureTextImageBoundsOnCanvas(text, canvas, image.slot());
  ASSERT_NE(layout.get(), nullptr);
  ASSERT_NE(image.get(), nullptr);
  EXPECT_EQ(RectangleOf(layout).width, 28.0f);
  EXPECT_EQ(RectangleOf(image).height, 13.0f);
  // This call returns its rectangle instead of writing it to a slot, and the Held takes over the
  // returned reference.
  Held measured(ZnCanvasMeasureText(text, canvas));
  ASSERT_NE(measured.get(), nullptr);
  EXPECT_EQ(RectangleOf(measured).y, -10.0f);
  EXPECT_EQ(RectangleOf(measured).width, 28.0f);
}
