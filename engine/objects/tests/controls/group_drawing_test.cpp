// Groups drawn offscreen: the back colour of an opaque group, its children
// clipped to it, and its border.
#include <vector>

#include "engine/engine_globals.h"
#include "objects/button.h"
#include "objects/group.h"
#include "objects_test_support.h"
#include "render/drawing_context.h"

namespace {

using objects_test::ObjectsTest;

constexpr int kSide = 60;
constexpr uint32_t kWhite = 0xFFFFFFFFu;
constexpr uint32_t kBlack = 0xFF000000u;
constexpr uint32_t kGreen = 0xFF00C800u;
constexpr uint32_t kRed = 0xFFC80000u;

ZnColor Colour(uint32_t argb) {
  return ZnColor{static_cast<uint16_t>((argb >> 16 & 0xFF) * 257), static_cast<uint16_t>((argb >> 8 & 0xFF) * 257),
                 static_cast<uint16_t>((argb & 0xFF) * 257), 0};
}

class GroupDrawingTest : public ObjectsTest {};

// A 40 × 40 opaque group at 10,10 with a plain black border of 1 holds a
// red opaque button that reaches past its right edge: the button shows only
// inside the group's border.
TEST_F(GroupDrawingTest, AnOpaqueGroupFillsItsBackAndClipsItsChildren) {
  Znlookandfeel = 5;
  ZnGroup* group = path().AddGroup(path().card, 1300, "");
  group->SetRectRaw({10, 10, 40, 40});
  group->SetFlagBits(true, uint32_t{kZnObjectFlagOpaque} | kZnObjectFlagShowBorder | kZnControlFlagLockLocation);
  group->SetFlagBits(false, uint32_t{kZnObjectFlagThreeD} | kZnGroupFlagShowName);
  group->SetBorderWidthRaw(1);
  ASSERT_TRUE(group->SetColor(1, Colour(kGreen), nullptr));
  ASSERT_TRUE(group->SetColor(3, Colour(kBlack), nullptr));
  ZnButton* button = path().AddButton(group, 1301, "b");
  button->SetRectRaw({30, 20, 40, 10});
  button->SetFlagBits(true, kZnObjectFlagOpaque);
  button->SetFlagBits(false, kZnObjectFlagShowBorder | kZnButtonFlagShowName);
  ASSERT_TRUE(button->SetColor(1, Colour(kRed), nullptr));
  path().card->Open();
  std::vector<uint32_t> pixels(kSide * kSide, kWhite);
  ZnGraphicsContext context(kSide, kSide, kSide * 4, pixels.data(), true);
  group->DrawClipped(context, {0, 0, kSide, kSide});
  auto at = [&](int x, int y) { return pixels[y * kSide + x]; };
  EXPECT_EQ(at(9, 30), kWhite);
  EXPECT_EQ(at(10, 30), kBlack);
  EXPECT_EQ(at(15, 30), kGreen);
  EXPECT_EQ(at(35, 25), kRed);
  EXPECT_EQ(at(48, 25), kRed);
  EXPECT_EQ(at(49, 25), kBlack);
  EXPECT_EQ(at(52, 25), kWhite);
  path().card->Close();
  Znlookandfeel = 2;
}

}  // namespace
