// A field under a drag of text: while it is the drop target the pending
// "internal2" comes every "syncrate" milliseconds and, with the pointer on
// the border beyond the text, moves the drop caret there, which scrolls the
// field; the drag leaving or dropping and the field going end it.
#include <string>

#include "engine/clipboard.h"
#include "engine/engine_globals.h"
#include "engine/pending_messages.h"
#include "engine/screen.h"
#include "objects/control.h"
#include "fields_test_support.h"
#include "message_path_fixture.h"

namespace {

using fields_test::OpenFieldTest;

class FieldDropTest : public OpenFieldTest {
 protected:
  void SetUp() override {
    OpenFieldTest::SetUp();
    Znnoui = false;
    MakeScreen();
    Zndragboard = ZnClipboard::CreateDragboard();
    field_->SetFlagBits(false, kZnFieldFlagLockText);
    // A border of 6 pixels around the text, and more lines than the field
    // shows.
    field_->SetBorderWidthRaw(6);
    std::u16string lines;
    for (int line = 0; line < 40; ++line) lines += u"line " + std::u16string(1, u'a' + line % 26) + u"\n";
    Show(lines);
  }
  void TearDown() override {
    Zndragboard->Release();
    Zndragboard = nullptr;
    OpenFieldTest::TearDown();
  }

  // How many "internal2" wait for the object.
  size_t PendingInternal2(ZnObjectBase* object) {
    ZnPendingMessages& pending = Znscreen->PendingMessages();
    size_t found = 0;
    for (uint32_t index = 0; index < pending.Count(); ++index) {
      ZnPendingMessageInfo info = {};
      if (pending.GetInfo(index, &info) && info.target == object && ZnNameIsEqualToCaseless(info.name, ZnNAME("internal2")))
        ++found;
    }
    return found;
  }
  void Internal2() { field_->DeliverPendingMessage(ZnNAME("internal2"), nullptr); }
};

TEST_F(FieldDropTest, TheDropCaretScrollsTheFieldWhileThePointerIsBelowTheText) {
  field_->SetMousePosition(50, 50);
  field_->StartDropTarget(50, 50);
  ASSERT_TRUE(field_->IsDropTarget());
  EXPECT_EQ(PendingInternal2(field_), 1u);
  // Over the text nothing scrolls; the message comes again.
  Internal2();
  EXPECT_EQ(field_->GetVScroll(), 0);
  EXPECT_EQ(PendingInternal2(field_), 1u);
  // On the border below the text each message scrolls further down.
  field_->SetMousePosition(50, 97);
  Internal2();
  const int32_t first = field_->GetVScroll();
  EXPECT_GT(first, 0);
  Internal2();
  EXPECT_GT(field_->GetVScroll(), first);
  EXPECT_EQ(PendingInternal2(field_), 1u);
  // The border above brings it back up.
  field_->SetMousePosition(50, 2);
  const int32_t low = field_->GetVScroll();
  Internal2();
  EXPECT_LT(field_->GetVScroll(), low);
}

TEST_F(FieldDropTest, TheDropCaretStandsWhereACaretWouldForThePoint) {
  // Past the end of the first line ("line a"): at its end.
  field_->StartDropTarget(180, 10);
  EXPECT_EQ(field_->GetDropPosition(), 6);
  // Within the text the caret goes between the characters under the point.
  field_->TrackDropTarget(7, 10);
  EXPECT_EQ(field_->GetDropPosition(), 0);
  field_->TrackDropTarget(20, 10);
  EXPECT_GT(field_->GetDropPosition(), 0);
  EXPECT_LT(field_->GetDropPosition(), 6);
  field_->EndDropTarget();
}

TEST_F(FieldDropTest, LeavingOrDroppingEndsTheAutoscroll) {
  field_->SetMousePosition(50, 50);
  field_->StartDropTarget(50, 50);
  ASSERT_EQ(PendingInternal2(field_), 1u);
  field_->EndDropTarget();
  EXPECT_FALSE(field_->IsDropTarget());
  EXPECT_EQ(PendingInternal2(field_), 0u);
  // A stray one left over stops by itself and scrolls nothing.
  field_->SetMousePosition(50, 97);
  Internal2();
  EXPECT_EQ(field_->GetVScroll(), 0);
  EXPECT_EQ(PendingInternal2(field_), 0u);
}

TEST_F(FieldDropTest, AFieldDeletedUnderTheDragLeavesNoAutoscrollBehind) {
  field_->SetMousePosition(50, 50);
  Zndragdestination.Set(field_);
  field_->StartDropTarget(50, 50);
  ASSERT_EQ(PendingInternal2(field_), 1u);
  ZnField* gone = field_;
  ASSERT_TRUE(gone->Delete());
  // The drag lets go of it: no destination, no drop state, no autoscroll.
  EXPECT_EQ(Zndragdestination.Get(), nullptr);
  EXPECT_FALSE(gone->IsDropTarget());
  EXPECT_EQ(PendingInternal2(gone), 0u);
  gone->DeferDelete(false);
  field_ = nullptr;
}

}  // namespace
