// EPS objects on the card: none of the PostScript is drawn, only the
// background when opaque (inside the border), the border over the whole
// rectangle, the focus border, and while the object is moved or resized a
// dashed cross from corner to corner; a preview read from the record is
// kept, saved and copied but not drawn; and its clicks by tool.
#include <memory>
#include <string>
#include <vector>

#include <algorithm>

#include "engine/engine_globals.h"
#include "images/image_test_support.h"
#include "objects/eps.h"
#include "objects/stack_file.h"
#include "objects_test_support.h"
#include "recording_drawing_context.h"
#include "stack_file_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;
using objects_test::RecordingDrawingContext;

constexpr uint32_t kToolBrowse = 1, kToolHelp = 10;

class EpsDrawingTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    saved_tool_ = Zntool;
    Zntool = kToolBrowse;
    eps_ = new ZnEps;
    eps_->SetRectRaw({10, 20, 100, 60});
    eps_->SetBorderWidthRaw(2);
    eps_->SetFlagBits(false, kZnObjectFlagThreeD);
    fixture::Place(path().card, eps_);
  }
  void TearDown() override {
    Zntool = saved_tool_;
    ObjectsTest::TearDown();
  }
  std::vector<std::string> Drawn() {
    RecordingDrawingContext context;
    eps_->Draw(context, {0, 0, 400, 400}, false, false);
    return context.calls;
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    for (const std::string& made : calls)
      if (made == call) return true;
    return false;
  }
  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    int count = 0;
    for (const std::string& made : calls) count += made.compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
    return count;
  }

  ZnEps* eps_ = nullptr;
  uint32_t saved_tool_ = 0;
};

TEST_F(EpsDrawingTest, ItShowsItsBackgroundAndBorderAndNoneOfThePostScript) {
  const std::string text = "%!PS\n%%BoundingBox: 0 0 72 72\n0 0 moveto 72 72 lineto stroke showpage\n";
  Held name(MakeString("box.eps"));
  ASSERT_TRUE(eps_->Import(static_cast<ZnStringRef>(name.get()), reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<uint32_t>(text.size())));
  eps_->SetRectRaw({10, 20, 100, 60});
  eps_->SetFlagBits(true, kZnObjectFlagOpaque | kZnObjectFlagShowBorder);
  const std::vector<std::string> calls = Drawn();
  // The background inside the border, the border over the whole rectangle.
  EXPECT_TRUE(Has(calls, "FillRect 12,22,96,56"));
  EXPECT_TRUE(Has(calls, "DrawRect 10,20,100,60 inside"));
  EXPECT_EQ(Count(calls, "DrawSegments"), 0) << "no cross while it stays in place";
  EXPECT_EQ(Count(calls, "DrawImage"), 0);
  EXPECT_EQ(Count(calls, "DrawText"), 0);
  EXPECT_EQ(Count(calls, "FillRects"), 0) << "no focus border while unfocused";
}

TEST_F(EpsDrawingTest, WithoutBorderTheBackgroundFillsTheRectangleAndTransparentDrawsNothing) {
  eps_->SetFlagBits(true, kZnObjectFlagOpaque);
  eps_->SetFlagBits(false, kZnObjectFlagShowBorder);
  std::vector<std::string> calls = Drawn();
  EXPECT_TRUE(Has(calls, "FillRect 10,20,100,60"));
  EXPECT_EQ(Count(calls, "DrawRect"), 0);
  eps_->SetFlagBits(false, kZnObjectFlagOpaque);
  calls = Drawn();
  EXPECT_EQ(Count(calls, "FillRect"), 0);
  EXPECT_EQ(Count(calls, "Draw"), 0);
}

TEST_F(EpsDrawingTest, WhileMovedOrResizedADashedCrossMarksIt) {
  eps_->SetFlagBits(false, kZnObjectFlagOpaque | kZnObjectFlagShowBorder);
  for (uint32_t drag : {kZnControlStateMoving, kZnControlStateResizeLeft, kZnControlStateResizeBottom}) {
    SCOPED_TRACE(drag);
    eps_->SetStateBits(true, drag);
    const std::vector<std::string> calls = Drawn();
    eps_->SetStateBits(false, drag);
    // Double dashes of 4 on and 4 off, then solid lines again.
    const std::vector<std::string> expected = {"SetLineAttributes 0 2 1 2", "SetForeground 0,0,0", "SetDashes 0 4 4",
                                               "DrawSegments", "SetLineAttributes 0 0 1 2"};
    std::vector<std::string> kept;
    for (const std::string& call : calls)
      if (call.rfind("SetLine", 0) == 0 || call.rfind("SetForeground", 0) == 0 || call.rfind("SetDashes", 0) == 0 ||
          call.rfind("Draw", 0) == 0)
        kept.push_back(call);
    EXPECT_EQ(kept, expected);
  }
}

TEST_F(EpsDrawingTest, AFocusedEpsDrawsTheFocusBorder) {
  eps_->SetFlagBits(false, kZnObjectFlagOpaque);
  eps_->SetStateBits(true, kZnObjectStateFocused);
  EXPECT_EQ(Count(Drawn(), "FillRects"), 1);
  eps_->SetStateBits(false, kZnObjectStateFocused);
}

TEST_F(EpsDrawingTest, ClicksSendTheirMessagesByTool) {
  fixture::SetScript(eps_, Logged("on mouseDown b\n  put \"down \" & b & \";\" after gLog\nend mouseDown\n"
                                  "on mouseUp b\n  put \"up \" & b & \";\" after gLog\nend mouseUp\n"
                                  "on mouseRelease b\n  put \"release \" & b & \";\" after gLog\nend mouseRelease\n"
                                  "on help\n  put \"help;\" after gLog\nend help\n"));
  ASSERT_TRUE(eps_->ParseScript(false, true));
  eps_->SetMousePosition(50, 50);
  EXPECT_TRUE(eps_->MouseDown(1));
  EXPECT_FALSE(eps_->MouseDown(1)) << "a second press while one is recorded";
  EXPECT_TRUE(eps_->MouseUp(1, 0));
  EXPECT_FALSE(eps_->MouseUp(1, 0)) << "no press recorded";
  // Released outside, or let go of: "mouseRelease".
  EXPECT_TRUE(eps_->MouseDown(3));
  eps_->SetMousePosition(300, 300);
  EXPECT_TRUE(eps_->MouseUp(3, 0));
  eps_->SetMousePosition(50, 50);
  EXPECT_TRUE(eps_->MouseDown(1));
  EXPECT_TRUE(eps_->MouseUp(1, 1));
  EXPECT_EQ(Log(), "down 1;up 1;down 3;release 3;down 1;release 1;");
  ClearLog();
  // The help tool: nothing on the press, "help" on the release.
  Zntool = kToolHelp;
  EXPECT_TRUE(eps_->MouseDown(1));
  EXPECT_TRUE(eps_->MouseUp(1, 0));
  EXPECT_EQ(Log(), "help;");
}

// An EPS record whose flags say a preview follows: the preview is an image
// record of its own after the bounding box. It comes back from the record,
// is saved again byte for byte, goes with a copy, and is never drawn.
class EpsPreviewTest : public image_test::ImageTest {};

TEST_F(EpsPreviewTest, APreviewComesBackWithTheRecordAndIsNotDrawn) {
  ZnEps plain;
  const std::string text = "%!PS\n%%BoundingBox: 10 20 110 220\nshowpage\n";
  Held name(MakeString("logo.eps"));
  ASSERT_TRUE(plain.Import(static_cast<ZnStringRef>(name.get()), reinterpret_cast<const uint8_t*>(text.data()),
                           static_cast<uint32_t>(text.size())));
  WriteHandle plain_out;
  ASSERT_EQ(plain.Save(plain_out.get(), false, false, 8100), kZnIOStatusOk);
  Bytes bytes = plain_out.Take();

  ZnImage picture;
  picture.SetRectRaw({0, 0, 2, 1});
  ZnImageBitmap* bitmap = nullptr;
  ASSERT_TRUE(ZnImageBitmapCreate(2, 1, &bitmap));
  ZnImageBitmapSetPixel(bitmap, 0, 0, 0xFFFF0000u);
  ZnImageBitmapSetPixel(bitmap, 1, 0, 0xFF0000FFu);
  ZnImageBitmapCheckTransparency(bitmap);
  ASSERT_TRUE(picture.SetBitmap(bitmap, false));
  ZnImageBitmapDestroy(bitmap);
  WriteHandle picture_out;
  ASSERT_EQ(picture.Save(picture_out.get(), false, false, 8100), kZnIOStatusOk);
  const Bytes preview = picture_out.Take();
  ASSERT_EQ(preview[0], kZnStackFileTagImage);

  // The same object marked as having a preview writes its record up to
  // the preview, and stops there for want of one: the picture's record goes
  // in there, and the rest of the plain record follows.
  plain.SetFlagBits(true, kZnEpsFlagPreview);
  WriteHandle marked_out;
  EXPECT_NE(plain.Save(marked_out.get(), false, false, 8100), kZnIOStatusOk);
  const Bytes marked = marked_out.Take();
  ASSERT_LT(marked.size(), bytes.size());
  bytes = Concat({marked, preview, Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(marked.size()), bytes.end())});

  // What follows a record in a file (here one byte) is left for the next.
  ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("ee")}));
  ZnEps eps;
  ASSERT_EQ(eps.Load(in.get(), 8100), kZnIOStatusOk);
  EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u);
  EXPECT_NE(eps.GetFlags() & kZnEpsFlagPreview, 0u);
  WriteHandle again;
  ASSERT_EQ(eps.Save(again.get(), false, false, 8100), kZnIOStatusOk);
  EXPECT_EQ(again.Take(), bytes);
  std::unique_ptr<ZnControl> copy(eps.Clone(false, 0, false));
  ASSERT_NE(copy, nullptr);
  WriteHandle copied;
  ASSERT_EQ(copy->Save(copied.get(), false, false, 8100), kZnIOStatusOk);
  EXPECT_EQ(copied.Take().size(), bytes.size());

  RecordingDrawingContext context;
  eps.Draw(context, {-100, -100, 1000, 1000}, false, false);
  for (const std::string& call : context.calls) EXPECT_NE(call, "DrawImage");
}

}  // namespace
