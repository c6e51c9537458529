// The scrollbar: its values through the stack-file record (a descending
// range keeps its sizes and steps), clamping in an ascending and a
// descending range and an empty one, and the messages of
// its steps (a line step at a limit still reports, an unhandled step is
// followed by "scrollbarDrag").
#include <memory>
#include <string>

#include "objects/scrollbar.h"
#include "objects_test_support.h"
#include "stack_file_test_support.h"

namespace {

using objects_test::Logged;
using objects_test::ObjectsTest;

class ScrollbarTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    bar_ = path().AddScrollbar(path().card, 2000, "s");
    bar_->SetRectRaw({0, 0, 200, 20});
  }
  void Range(const char* start, const char* end) {
    Held from(MakeString(start));
    Held to(MakeString(end));
    ASSERT_TRUE(bar_->SetRange(static_cast<ZnStringRef>(from.get()), static_cast<ZnStringRef>(to.get())));
  }
  // The log of a handler for every step message, each passing or not.
  void LogSteps(bool pass) {
    std::string script;
    for (const char* message : {"scrollbarLineInc", "scrollbarLineDec", "scrollbarPageInc", "scrollbarDrag"}) {
      script += std::string("on ") + message + " v\n  put \"" + message + " \" & v & \";\" after gLog\n";
      if (pass && std::string(message) != "scrollbarDrag") script += std::string("  pass ") + message + "\n";
      script += std::string("end ") + message + "\n";
    }
    fixture::SetScript(bar_, Logged(script));
    ASSERT_TRUE(bar_->ParseScript(false, true));
  }
  std::unique_ptr<ZnScrollbar> RoundTrip(uint32_t version) {
    WriteHandle out;
    EXPECT_EQ(bar_->Save(out.get(), false, false, version), kZnIOStatusOk);
    Bytes bytes = out.Take();
    // The byte after the record ends its property sets.
    ReadHandle in(Concat({Bytes(bytes.begin() + 1, bytes.end()), Hex("00")}));
    auto back = std::make_unique<ZnScrollbar>();
    EXPECT_EQ(back->Load(in.get(), version), kZnIOStatusOk);
    EXPECT_EQ(ZnIOGetRemaining(in.get()), 1u);
    return back;
  }

  ZnScrollbar* bar_ = nullptr;
};

TEST_F(ScrollbarTest, ValuesComeBackFromTheRecordScaledToSixteenBits) {
  for (const auto& [start, end, thumb] : {std::tuple{"0", "255", 51.0}, std::tuple{"100", "0", 80.0}}) {
    SCOPED_TRACE(start);
    Range(start, end);
    bar_->SetIncrements(20, 40);
    bar_->SetThumbPosition(thumb);
    for (uint32_t version : {2400u, 7000u}) {
      std::unique_ptr<ZnScrollbar> back = RoundTrip(version);
      EXPECT_DOUBLE_EQ(back->GetThumbPosition(), thumb) << version;
      EXPECT_DOUBLE_EQ(back->GetLineIncrement(), 20) << version;
      EXPECT_DOUBLE_EQ(back->GetPageIncrement(), 40) << version;
      EXPECT_DOUBLE_EQ(back->GetStartValue(), bar_->GetStartValue());
      EXPECT_DOUBLE_EQ(back->GetEndValue(), bar_->GetEndValue());
    }
  }
  // An empty range stores zeros and every value clamps to its start.
  Range("40", "40");
  bar_->Update(90, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbPosition(), 40);
  WriteHandle out;
  ASSERT_EQ(bar_->Save(out.get(), false, false, 7000), kZnIOStatusOk);
  std::unique_ptr<ZnScrollbar> back = RoundTrip(7000);
  EXPECT_EQ(back->GetThumbPosition(), 40);
  EXPECT_EQ(back->GetThumbSize(), 0);
}

TEST_F(ScrollbarTest, ClampingHoldsTheThumbInsideTheRange) {
  Range("0", "100");
  bar_->SetValues(0, 10, 1, 100);
  bar_->Update(95, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbPosition(), 90);
  bar_->Update(-5, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbPosition(), 0);
  // A descending range: 0 clamps to the end plus the thumb.
  Range("100", "0");
  bar_->Update(0, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbPosition(), 10);
  bar_->Update(150, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbPosition(), 100);
  // A thumb larger than the range shrinks to it.
  Range("0", "5");
  bar_->Update(0, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(bar_->GetThumbSize(), 5);
}

TEST_F(ScrollbarTest, StepsReportAndAnUnhandledStepIsADragToo) {
  path().card->Open();
  Range("0", "100");
  bar_->SetValues(0, 10, 5, 100);
  bar_->SetIncrements(5, 20);
  LogSteps(true);
  ClearLog();
  Held none(MakeString(""));
  ZnStringRef text = static_cast<ZnStringRef>(none.get());
  EXPECT_TRUE(bar_->KeyDown(text, 0xFF54));
  EXPECT_EQ(Log(), "scrollbarLineInc 5;scrollbarDrag 5;");
  // A handled step is not followed by a drag.
  LogSteps(false);
  ClearLog();
  EXPECT_TRUE(bar_->KeyDown(text, 0xFF54));
  EXPECT_EQ(Log(), "scrollbarLineInc 10;");
  // At the start a line step still reports, a page step does not.
  bar_->SetThumbPosition(0);
  ClearLog();
  EXPECT_TRUE(bar_->KeyDown(text, 0xFF52));
  EXPECT_EQ(Log(), "scrollbarLineDec 0;");
  bar_->SetThumbPosition(90);
  ClearLog();
  EXPECT_TRUE(bar_->KeyDown(text, 0xFF56));
  EXPECT_EQ(Log(), "");
  path().card->Close();
}

TEST_F(ScrollbarTest, AFieldsEmbeddedBarSendsNothingAndScrollsItsField) {
  ZnField* field = path().AddField(path().card, 2001, "f");
  field->SetRectRaw({0, 0, 100, 40});
  field->SetScrollbarFlag(false, true);
  fixture::SetScript(field, Logged("on scrollbarDrag v\n  put \"field \" & v & \";\" after gLog\nend scrollbarDrag\n"));
  path().card->Open();
  Held lines(MakeString("1\n2\n3\n4\n5\n6\n7\n8"));
  ASSERT_TRUE(field->SetText(0, static_cast<ZnStringRef>(lines.get()), kZnFieldTextLines));
  ZnScrollbar* embedded = field->GetVScrollbar();
  ASSERT_NE(embedded, nullptr);
  EXPECT_TRUE(embedded->IsEmbedded());
  fixture::SetScript(embedded, Logged("on scrollbarDrag v\n  put \"bar;\" after gLog\nend scrollbarDrag\n"));
  ClearLog();
  embedded->Update(36, ZnNAME("scrollbarDrag"));
  EXPECT_EQ(field->GetVScroll(), 36);
  // The field hears of its own scroll; the bar sends nothing.
  EXPECT_EQ(Log(), "field 36;");
  path().card->Close();
}

}  // namespace
