// Brushes, pens and the shapes they draw into a DIB section: filled
// rectangles within the clip, ellipses, arcs between their rays and pie
// slices, and the lives of brushes and pens selected into contexts.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "winapi/gdi.h"
#include "winapi/text.h"

namespace {

constexpr uint32_t kGrey = 0x80808080;
constexpr uint32_t kBlack = 0x00000000;
constexpr uint32_t kWhite = 0x00FFFFFF;

// A grey 32-bit canvas in a memory context.
class Canvas {
 public:
  Canvas(int width, int height) : width_(width) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    pixels_ = static_cast<uint32_t*>(bits);
    std::fill(pixels_, pixels_ + width * height, kGrey);
    dc_ = CreateCompatibleDC(nullptr);
    SelectObject(dc_, bitmap_);
  }
  ~Canvas() {
    DeleteDC(dc_);
    DeleteObject(bitmap_);
  }
  HDC dc() const { return dc_; }
  uint32_t At(int x, int y) const { return pixels_[y * width_ + x]; }

 private:
  int width_;
  uint32_t* pixels_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HDC dc_ = nullptr;
};

TEST(GdiShapesTest, FillRectPaintsTheRectangleWithinTheClipInTheBrush) {
  Canvas canvas(20, 20);
  HBRUSH brush = CreateSolidBrush(RGB(10, 20, 30));
  ASSERT_NE(brush, nullptr);
  const RECT rect = {2, 3, 6, 8};
  EXPECT_EQ(FillRect(canvas.dc(), &rect, brush), 1);
  EXPECT_EQ(canvas.At(2, 3), 0x000A141Eu);
  EXPECT_EQ(canvas.At(5, 7), 0x000A141Eu);
  EXPECT_EQ(canvas.At(6, 7), kGrey);
  EXPECT_EQ(canvas.At(5, 8), kGrey);
  // The clip holds it back; the null brush paints nothing.
  HRGN clip = CreateRectRgn(10, 0, 12, 20);
  SelectClipRgn(canvas.dc(), clip);
  DeleteObject(clip);
  const RECT wide = {8, 0, 16, 2};
  EXPECT_EQ(FillRect(canvas.dc(), &wide, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 1);
  EXPECT_EQ(canvas.At(9, 0), kGrey);
  EXPECT_EQ(canvas.At(10, 0), kBlack);
  EXPECT_EQ(canvas.At(12, 0), kGrey);
  SelectClipRgn(canvas.dc(), nullptr);
  const RECT all = {0, 0, 20, 20};
  EXPECT_EQ(FillRect(canvas.dc(), &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 1);
  EXPECT_EQ(canvas.At(0, 19), kGrey);
  EXPECT_EQ(FillRect(canvas.dc(), &all, nullptr), 0);
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiShapesTest, AnEllipseIsFilledInTheBrushAndEdgedInThePen) {
  // The stock white brush and black pen a context starts with.
  Canvas canvas(30, 30);
  ASSERT_TRUE(Ellipse(canvas.dc(), 0, 0, 20, 20));
  EXPECT_EQ(canvas.At(10, 10), kWhite);
  EXPECT_EQ(canvas.At(0, 10), kBlack);
  EXPECT_EQ(canvas.At(19, 10), kBlack);
  EXPECT_EQ(canvas.At(10, 0), kBlack);
  EXPECT_EQ(canvas.At(1, 10), kWhite);
  EXPECT_EQ(canvas.At(0, 0), kGrey);
  EXPECT_EQ(canvas.At(20, 10), kGrey);
  // A wider pen, a null brush.
  HPEN pen = CreatePen(PS_SOLID, 3, RGB(0, 0, 255));
  HGDIOBJ old_pen = SelectObject(canvas.dc(), pen);
  EXPECT_EQ(old_pen, GetStockObject(BLACK_PEN));
  SelectObject(canvas.dc(), GetStockObject(NULL_BRUSH));
  Canvas wide(30, 30);
  SelectObject(wide.dc(), pen);
  SelectObject(wide.dc(), GetStockObject(NULL_BRUSH));
  ASSERT_TRUE(Ellipse(wide.dc(), 0, 0, 20, 20));
  EXPECT_EQ(wide.At(2, 10), 0x000000FFu);
  EXPECT_EQ(wide.At(3, 10), kGrey);
  EXPECT_EQ(wide.At(10, 10), kGrey);
  // A pen in use is not freed; once let go it is.
  EXPECT_FALSE(DeleteObject(pen));
  SelectObject(canvas.dc(), old_pen);
  SelectObject(wide.dc(), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(pen));
  EXPECT_FALSE(DeleteObject(GetStockObject(BLACK_PEN)));
  EXPECT_EQ(CreatePen(2, 1, 0), nullptr);
}

TEST(GdiShapesTest, ArcsRunCounterClockwiseBetweenTheirRaysAndPiesFillTheSlice) {
  // From three o'clock to twelve: the upper right quarter of the edge.
  Canvas quarter(30, 30);
  ASSERT_TRUE(Arc(quarter.dc(), 0, 0, 20, 20, 20, 10, 10, 0));
  EXPECT_EQ(quarter.At(19, 9), kBlack);
  EXPECT_EQ(quarter.At(10, 0), kBlack);
  EXPECT_EQ(quarter.At(0, 10), kGrey);
  EXPECT_EQ(quarter.At(10, 19), kGrey);
  EXPECT_EQ(quarter.At(10, 10), kGrey);
  // The other way round: the other three quarters.
  Canvas rest(30, 30);
  ASSERT_TRUE(Arc(rest.dc(), 0, 0, 20, 20, 10, 0, 20, 10));
  EXPECT_EQ(rest.At(19, 9), kGrey);
  EXPECT_EQ(rest.At(0, 10), kBlack);
  EXPECT_EQ(rest.At(10, 19), kBlack);
  // Coinciding rays: the whole edge.
  Canvas whole(30, 30);
  ASSERT_TRUE(Arc(whole.dc(), 0, 0, 20, 20, 25, 10, 25, 10));
  const int edge[4][2] = {{19, 9}, {10, 0}, {0, 10}, {10, 19}};
  for (const auto& point : edge) EXPECT_EQ(whole.At(point[0], point[1]), kBlack) << point[0] << "," << point[1];
  EXPECT_EQ(whole.At(10, 10), kGrey);
  // A pie: the slice filled, its radii drawn, the rest left.
  Canvas pie(30, 30);
  ASSERT_TRUE(Pie(pie.dc(), 0, 0, 20, 20, 20, 10, 10, 0));
  EXPECT_EQ(pie.At(14, 6), kWhite);
  EXPECT_EQ(pie.At(6, 14), kGrey);
  EXPECT_EQ(pie.At(15, 10), kBlack);
  EXPECT_EQ(pie.At(10, 5), kBlack);
}

}  // namespace
