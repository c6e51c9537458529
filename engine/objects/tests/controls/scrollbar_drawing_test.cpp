// Scrollbars drawn offscreen: a progress bar's blocks up to its value, the
// trough and arrows of a plain bar, the grips of the Macintosh thumb, a
// border; and the auto-repeat of a held arrow on the engine clock (250 ms,
// then every 50 ms).
#include <memory>
#include <vector>

#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "objects/scrollbar.h"
#include "objects_test_support.h"
#include "render/drawing_context.h"

namespace {

using objects_test::ObjectsTest;

constexpr int kWidth = 120;
constexpr int kHeight = 40;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kRed = 0xFFC80000u;

class Canvas {
 public:
  Canvas() : pixels_(kWidth * kHeight, kWhite), context_(kWidth, kHeight, kWidth * 4, pixels_.data(), true) {}
  ZnDrawingContext& context() { return context_; }
  uint32_t At(int x, int y) const { return pixels_[y * kWidth + x]; }

 private:
  std::vector<uint32_t> pixels_;
  ZnGraphicsContext context_;
};

class ScrollbarDrawingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    Znlookandfeel = 5;
    bar_ = path().AddScrollbar(path().card, 2000, "s");
  }
  void TearDown() override {
    Znlookandfeel = 2;
    ObjectsTest::TearDown();
  }
  void Range(const char* start, const char* end) {
    Held from(MakeString(start));
    Held to(MakeString(end));
    ASSERT_TRUE(bar_->SetRange(static_cast<ZnStringRef>(from.get()), static_cast<ZnStringRef>(to.get())));
  }
  ZnScrollbar* bar_ = nullptr;
};

// Start 50, end 100: at 50 nothing is filled; at 75 the blocks (12 wide,
// 2 apart, from x 1) stop at the first block starting at or past the
// middle of the 100 pixels inside the bar, x 51.
TEST_F(ScrollbarDrawingTest, AProgressBarFillsBlocksUpToItsValue) {
  bar_->SetStyle(kZnScrollbarStyleProgress);
  bar_->SetRectRaw({0, 0, 102, 20});
  ASSERT_TRUE(bar_->SetColor(2, ZnColor{0xC8C8, 0, 0, 0}, nullptr));
  Range("50", "100");
  path().card->Open();
  bar_->SetFlagBits(false, kZnObjectFlagShowBorder);
  bar_->SetBorderWidthRaw(0);
  bar_->SetThumbPosition(50);
  Canvas empty;
  bar_->DrawClipped(empty.context(), {0, 0, kWidth, kHeight});
  for (int x = 1; x < 101; ++x) ASSERT_NE(empty.At(x, 10), kRed) << x;
  bar_->SetThumbPosition(75);
  Canvas half;
  bar_->DrawClipped(half.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(half.At(1, 10), kRed);
  EXPECT_EQ(half.At(12, 10), kRed);
  EXPECT_NE(half.At(13, 10), kRed);  // the gap
  EXPECT_EQ(half.At(15, 10), kRed);
  EXPECT_EQ(half.At(54, 10), kRed);  // the last block, begun before 51
  for (int x = 55; x < 101; ++x) ASSERT_NE(half.At(x, 10), kRed) << x;
  // A vertical bar fills from left to right in the same way.
  bar_->SetRectRaw({0, 0, 30, 38});
  Canvas vertical;
  bar_->DrawClipped(vertical.context(), {0, 0, kWidth, kHeight});
  EXPECT_EQ(vertical.At(1, 20), kRed);
  EXPECT_NE(vertical.At(29, 20), kRed);
  path().card->Close();
}

// A plain bar in the Windows 95 look: arrow buttons at both ends, the
// trough between them a stipple of grey on white.
TEST_F(ScrollbarDrawingTest, APlainBarHasArrowsAndAStippledTrough) {
  bar_->SetRectRaw({0, 0, 100, 20});
  path().card->Open();
  Canvas canvas;
  bar_->DrawClipped(canvas.context(), {0, 0, kWidth, kHeight});
  // The trough: grey and white alternate along a row.
  const uint32_t a = canvas.At(50, 10), b = canvas.At(51, 10);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == 0xFF808080u && b == kWhite) || (a == kWhite && b == 0xFF808080u)) << std::hex << a << " " << b;
  // Each arrow's triangle is black in its square.
  int black_left = 0, black_right = 0;
  for (int y = 2; y < 18; ++y)
    for (int x = 2; x < 18; ++x) {
      black_left += canvas.At(x, y) == 0xFF000000u ? 1 : 0;
      black_right += canvas.At(99 - x, y) == 0xFF000000u ? 1 : 0;
    }
  EXPECT_GT(black_left, 3);
  EXPECT_GT(black_right, 3);
  path().card->Close();
}

// The Macintosh thumb's grip pairs by its length: 16 or more four, 15
// three, 10 one, 7 none; a vertical thumb has 4 pixels less to spare.
TEST_F(ScrollbarDrawingTest, TheMacintoshThumbHasGripsByItsLength) {
  EXPECT_EQ(ZnScrollbar::MacGripCount(16, true), 4);
  EXPECT_EQ(ZnScrollbar::MacGripCount(40, true), 4);
  EXPECT_EQ(ZnScrollbar::MacGripCount(15, true), 3);
  EXPECT_EQ(ZnScrollbar::MacGripCount(10, true), 1);
  EXPECT_EQ(ZnScrollbar::MacGripCount(7, true), 0);
  EXPECT_EQ(ZnScrollbar::MacGripCount(14, false), 4);
  EXPECT_EQ(ZnScrollbar::MacGripCount(6, false), 0);
  // Drawn: the grips show the ramp's lightest entry inside the thumb.
  Znlookandfeel = 4;
  bar_->SetRectRaw({0, 0, 118, 20});
  path().card->Open();
  bar_->SetValues(0, 16384, 512, 65535);
  Canvas canvas;
  bar_->DrawClipped(canvas.context(), {0, 0, kWidth, kHeight});
  int32_t start = 0, length = 0;
  bar_->GetThumbExtent(0, &start, &length);
  ASSERT_GE(length, 16);
  int light = 0;
  for (int x = start; x < start + length; ++x)
    for (int y = 1; y < 19; ++y) light += canvas.At(x, y) == 0xFFCCCCFFu ? 1 : 0;
  EXPECT_GT(light, 8);
  path().card->Close();
}

double g_clock = 0;
double Clock(void*) { return g_clock; }

class HeldScreen : public ZnScreen {
 public:
  bool GetMouseButtonState(uint16_t button, bool* r_aborted) override {
    *r_aborted = false;
    return button == 1 && held;
  }
  bool held = true;
};

// A press on the arrow steps at once, again 250 ms later and then every
// 50 ms while the button stays down.
TEST_F(ScrollbarDrawingTest, AHeldArrowRepeatsAfter250MillisecondsAndThenEvery50) {
  HeldScreen screen;
  Znscreen = &screen;
  ZnScreenSetClock(Clock, nullptr);
  g_clock = 1000;
  bar_->SetRectRaw({0, 0, 20, 200});
  path().card->Open();
  bar_->MouseMove(10, 195);
  ASSERT_TRUE(bar_->MouseDown(1));
  EXPECT_EQ(bar_->GetThumbPosition(), 512);
  auto due = [&]() {
    ZnPendingMessageInfo info = {};
    for (uint32_t i = 0; i < screen.PendingMessages().Count(); ++i)
      if (screen.PendingMessages().GetInfo(i, &info) && info.target == bar_) return info.time;
    return -1.0;
  };
  EXPECT_NEAR(due() - g_clock, 0.25, 1e-9);
  g_clock += 0.25;
  double now = g_clock;
  double next = 1e9;
  screen.PendingMessages().HandlePendingMessages(&now, &next, true);
  EXPECT_EQ(bar_->GetThumbPosition(), 1024);
  EXPECT_NEAR(due() - g_clock, 0.05, 1e-9);
  g_clock += 0.05;
  now = g_clock;
  screen.PendingMessages().HandlePendingMessages(&now, &next, true);
  EXPECT_EQ(bar_->GetThumbPosition(), 1536);
  // Let go: the next tick ends the press and repeats no more.
  screen.held = false;
  g_clock += 0.05;
  now = g_clock;
  screen.PendingMessages().HandlePendingMessages(&now, &next, true);
  EXPECT_EQ(bar_->GetThumbPosition(), 1536);
  EXPECT_LT(due(), 0);
  path().card->Close();
  ZnScreenSetClock(nullptr, nullptr);
  Znscreen = nullptr;
}

}  // namespace
